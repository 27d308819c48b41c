// The Office 2007 theme (5): drawn as the Office 2003 theme draws, with
// nearly every colour and several whole operations taken from a resource-
// image package (named bitmaps of stacked state frames and an INI text of
// colours; toolkit/foundation/resource_images.h). It replaces the gallery,
// slider and progress painters with image-based ones
// (office2007_theme_painters.h) and makes the image frame painter
// (frame_paint_manager.h) on request. The program selects the Office 2003
// theme; this one is reached only when a caller asks the factory for it.
//
// A missing INI key leaves -1 (no colour) in its target; a missing image
// draws nothing for its element, and where the operation says so ends it.
//
// Where the code is: office2007_theme.cpp (construction, RefreshMetrics,
// the images, text colour, workspace, frame painter),
// office2007_theme_painters.cpp (the three sub-painters).
#pragma once

#include "toolkit/themes/office2003_theme.h"

class CKTResourceImage;
class CKTResourceImages;

class CKTOffice2007Theme : public CKTOffice2003Theme {
  DECLARE_DYNAMIC(CKTOffice2007Theme)

 public:
  // The Office 2003 construction; shadows whatever the system says, the
  // colour scheme left to the package, status bars in their visual style,
  // the spacing beside icons; the image-based sub-painters; the
  // process-wide resource images.
  CKTOffice2007Theme();
  // Empties the resource images' cache first.
  ~CKTOffice2007Theme() override;

  // ---- The package
  CKTResourceImages* GetImages() const { return m_pImages; }
  // Replaces the pointer (not owned) and refreshes nothing.
  void SetImages(CKTResourceImages* pImages) { m_pImages = pImages; }
  // Loads a package from a module and INI name ('.' read as '_'), then
  // RefreshMetrics.
  void SetImageHandle(HMODULE hModule, LPCTSTR lpszIniFileName);
  // A named bitmap of the package, NULL when it has none.
  CKTResourceImage* GetImage(LPCTSTR lpszName) const;

  // ---- Overrides, in the paint manager's order
  // The "MenuBarText" colour for an idle enabled control of a menu bar,
  // else the Office theme's rule.
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override;
  // The status bar and the message bar through the drawing below.
  void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
  void FillMessageBar(CDC* pDC, CKTMessageBar* pBar) override;
  void DrawMessageBarButton(CDC* pDC, CKTMessageBarButton* pButton) override;
  void FillStatusBar(CDC* pDC, CKTStatusBar* pBar) override;
  void RefreshMetrics() override;
  int GetBaseTheme() override { return ktThemeOffice2007; }
  // The image frame painter, made on first call.
  CKTFramePaintManager* GetFramePaintManager() override;
  // The image ribbon painter, made on first call.
  CCmdTarget* GetRibbonPaintManager() override;
  // "WORKSPACETOPLEFT" across the top, then two gradients down; nothing
  // without the image.
  void FillWorkspace(CDC* pDC, CRect rcClient, CRect rcExclude) override;

  // ---- The status bar and the message bar from the package's colours
  // (office2007_theme_status.cpp), on the bars' rectangles and button
  // states.
  // The bar's background: a shadow row, 8 rows of the upper gradient, the
  // lower gradient below.
  void FillStatusBarBackground(CDC* pDC, CRect rcClient);
  // A pane's right edge: a separator line and a white one beside it;
  // nothing beside the gripper.
  void DrawStatusBarPaneLines(CDC* pDC, CRect rc, BOOL bGripperPane);
  // Six 2x2 dots in a triangle in the bottom-right corner.
  void DrawStatusBarGripperDots(CDC* pDC, CRect rcClient);
  // The bar's face and its framed message field with the gradient.
  void FillMessageBarBackground(CDC* pDC, CRect rcClient, CRect rcMessage);
  // A button's face by state; the close button (SC_CLOSE) gets the close
  // glyph centred.
  void DrawMessageBarButtonFace(CDC* pDC, CRect rc, BOOL bPressed, BOOL bHot, UINT nId);

  // ---- Colours of the package, read by the drawing and the tests
  COLORREF m_clrMenuBarText = (COLORREF)-1;
  COLORREF m_clrStatusBarShadow = (COLORREF)-1;
  CKTPaintManagerColorGradient m_statusBarUpperGradient;
  CKTPaintManagerColorGradient m_statusBarLowerGradient;
  COLORREF m_clrWorkspaceTop = (COLORREF)-1;
  COLORREF m_clrWorkspaceMiddle = (COLORREF)-1;
  COLORREF m_clrWorkspaceBottom = (COLORREF)-1;
  CKTPaintManagerColorGradient m_messageBarGradient;
  COLORREF m_clrMessageBarFrame = (COLORREF)-1;
  COLORREF m_clrMessageBarFace = (COLORREF)-1;
  COLORREF m_clrMessageBarText = (COLORREF)-1;

 protected:
  CKTResourceImages* m_pImages = nullptr;  // not owned
};
