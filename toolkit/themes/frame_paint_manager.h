// The painters of a frame whose non-client area a frame hook has taken over
// (office2007_frame_hook.h): the window region with rounded corners, the
// borders, the caption with its icon, text and caption buttons, and the
// bottom border strips beside a status bar drawn into the frame.
//
// CKTFramePaintManager draws from the named images and the [Window] colours
// of the process-wide resource images; the Office 2007 theme makes it.
// CKTRibbonSystemFrameTheme draws with the system caption colours and
// renders its caption background and caption buttons from markup; every
// other paint manager makes it. A paint manager makes its frame painter on
// the first GetFramePaintManager, refreshes it with its own RefreshMetrics
// and deletes it with itself.
//
// Where the code is: frame_paint_manager.cpp (metrics, region, the image
// frame, caption buttons, caption text, the two icon functions),
// frame_paint_manager_system.cpp (the system-colour painter and its markup).
#pragma once

#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/themes/paint_manager.h"

class CKTOffice2007FrameHook;
class CKTResourceImage;
class CKTResourceImages;
class CKTMarkupContext;

class CKTFramePaintManager {
 public:
  explicit CKTFramePaintManager(CKTPaintManager* pOwner);
  virtual ~CKTFramePaintManager();
  CKTFramePaintManager(const CKTFramePaintManager&) = delete;
  CKTFramePaintManager& operator=(const CKTFramePaintManager&) = delete;

  // ---- Virtual operations, in this order
  // The region of a window of cx by cy pixels (the caller owns it); NULL
  // for a maximized window.
  virtual HRGN CalcFrameRegion(CKTOffice2007FrameHook* pHook, int cx, int cy);
  // The whole non-client area into a window DC.
  virtual void DrawFrame(CDC* pDC, CKTOffice2007FrameHook* pHook);
  // One caption button (nId a system command) in rc.
  virtual void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                      BOOL bActive);
  // Caption height, colours and caption font again.
  virtual void RefreshMetrics();
  // The caption text of the frame window pSite in rc.
  virtual void DrawCaptionText(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive);

  // ---- The window's icons, for the frame and the ribbon
  // NULL for no window, a tool window or one without a system menu; else
  // WM_GETICON (small), the class's small icon, nothing for a dialog frame,
  // WM_QUERYDRAGICON within 100 ms, and last the stock IDI_WINLOGO.
  static HICON GetFrameSmallIcon(CWnd* pWnd);
  // WM_GETICON (big), else the class icon; NULL for no window.
  static HICON GetFrameLargeIcon(CWnd* pWnd);

  // The rectangles whose union is the region of a window of cx by cy: the
  // rounded top rows, the body, and the bottom rounded or square.
  static std::vector<RECT> GetRegionRects(int cx, int cy, BOOL bRoundBottom);

  // The process-wide resource images (not the owner theme's) and one named
  // image of them, NULL when missing.
  static CKTResourceImages* GetImages();
  static CKTResourceImage* GetImage(LPCTSTR lpszName);

  int GetCaptionHeight() const { return m_nCaptionHeight; }
  CFont* GetCaptionFont() { return &m_fontCaption; }
  CKTPaintManager* GetOwner() const { return m_pOwner; }

  // ---- Fields (colours are -1 when the package has none)
  BOOL m_bStatusBarInFrame = FALSE;  // a visible status bar is part of the frame
  BOOL m_bAlwaysRoundBottom = FALSE; // round bottom corners without a status bar too
  COLORREF m_clrActiveBorder[4];     // outermost (0) to innermost (3) border column
  COLORREF m_clrInactiveBorder[4];
  COLORREF m_clrActiveCaptionText = (COLORREF)-1;
  COLORREF m_clrInactiveCaptionText = (COLORREF)-1;
  COLORREF m_clrActiveTitle = (COLORREF)-1;  // the application-title part of an active caption
  int m_nFlatFrame = 0;                       // non-zero: the flat border layout

 protected:
  // Side and bottom borders (steps 1 to 4 of the frame); answers the
  // layout's values.
  struct FrameLayout {
    CRect rcWindow;   // at 0,0
    int nBorderCols;  // client left minus window left
    int nBottom;      // window bottom minus client bottom
    int nBorder;      // the hook's border width
    int nCaption;     // the hook's caption height with border
    int nStatusBar;   // height of a status bar in the frame, 0 none
    const COLORREF* pColors;  // the four border colours by activity
  };
  FrameLayout GetLayout(CKTOffice2007FrameHook* pHook) const;
  void DrawBorders(CDC* pDC, CKTOffice2007FrameHook* pHook, const FrameLayout& l, BOOL bFlat) const;
  // Icon, caption buttons and caption text in the caption rectangle.
  void DrawCaptionParts(CDC* pDC, CKTOffice2007FrameHook* pHook, const FrameLayout& l, CRect rcCaption);

  CKTPaintManagerFont m_fontCaption;
  int m_nCaptionHeight = 17;
  CKTPaintManager* m_pOwner;  // not owned
};

class CKTRibbonSystemFrameTheme : public CKTFramePaintManager {
 public:
  explicit CKTRibbonSystemFrameTheme(CKTPaintManager* pOwner);
  ~CKTRibbonSystemFrameTheme() override;

  void DrawFrame(CDC* pDC, CKTOffice2007FrameHook* pHook) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                              BOOL bActive) override;
  void RefreshMetrics() override;

  // Parses a markup text, renders it into rc and releases it.
  void RenderMarkup(CDC* pDC, CRect rc, LPCSTR lpszText);
  // The markup texts the painter renders: the caption background by
  // activity, a face (hot or pressed), a glyph by id and box size (NULL for
  // ids other than the four system commands).
  static LPCSTR GetCaptionMarkup(BOOL bActive);
  static LPCSTR GetFaceMarkup(BOOL bPressedAndSelected);
  static LPCSTR GetGlyphMarkup(int nId, BOOL bLarge);
  // A face or glyph markup with its caption ink given as this colour.
  static CString InkedMarkup(LPCSTR lpszMarkup, COLORREF clrInk);

 private:
  // The distinct colours of the caption face by activity, as the markup
  // renders it: its middle half, where text and glyphs go.
  std::vector<COLORREF> SampleCaptionFace(BOOL bActive);

  CKTMarkupContext* m_pMarkupContext = nullptr;
};
