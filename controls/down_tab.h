// A strip of overlapping tabs painted entirely from a skin image. The face
// image gives the strip's background and three looks of a tab (normal,
// under the mouse, current), each a left piece, a tiled middle piece and a
// right piece; an optional icon image gives one small icon per tab. Tab
// shapes may have transparent corners: clicks and hovering go by the
// opacity of the face pixel under the cursor, so overlapping tabs behave as
// drawn. A click on another tab makes it current and tells the parent with
// kDownTabChanged. Subclassed onto an owner-drawn button of a template; the
// button's own press behaviour does not take place.
//
// Where the face image cannot be read (the program runs without its skin
// package), the strip draws itself in the plain classic look instead: each
// tab a raised rectangle of the system's colours with its caption, the
// current one taller and over its neighbours, and a point hits the tab
// whose rectangle holds it. Before any SetSkin the strip draws nothing.
//
// Files: down_tab.cpp (skin, items, geometry, hit test, mouse and timer),
// down_tab_paint.cpp (painting).
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"

// Sent to the parent when another tab became current: wParam = its index,
// lParam = 0. The strip has already updated and invalidated itself.
constexpr UINT kDownTabChanged = WM_USER + 89;

// Where the strip's pieces lie in the face image, and how tabs are placed.
// Rectangles are x, y, width, height in face-image pixels; the owner fills
// the record, which starts all zero.
struct DownTabLayout {
  Gdiplus::Rect rcBackground;  // tiled over the whole strip
  Gdiplus::Rect rcNormalLeft, rcNormalMiddle, rcNormalRight;
  Gdiplus::Rect rcCurrentLeft, rcCurrentMiddle, rcCurrentRight;
  Gdiplus::Rect rcHotLeft, rcHotMiddle, rcHotRight;
  int nTextX = 0;       // icon and caption, from the tab's left edge
  int nTextY = 0;       // icon and caption, from the strip's top
  int nOverlap = 0;     // pixels each tab overlaps the previous one
  int nIconWidth = 0;   // one icon of the icon image (icons side by side from x 0)
  int nIconHeight = 0;
  int nFirstX = 0;      // left edge of the first tab
};

// One tab.
struct DownTabItem {
  std::u16string strCaption;
  int nWidth = 0;
  int nValue = 0;  // the owner's, not used by the strip
  int nIcon = -1;  // column of the icon image; negative: no icon
};

class DownTab : public CButton {
 public:
  DownTab();
  ~DownTab() override;

  // Replaces both images, loading them from files (relative names from the
  // current directory; an empty icon name means no icons), and copies the
  // layout. No repaint. A face file that cannot be read gives the plain
  // look; an icon file likewise gives no icons.
  void SetSkin(const WCHAR* faceFile, const DownTabLayout& layout, const WCHAR* iconFile);
  // The same from resources of type "PNG"; iconId 0 means no icons.
  void SetSkin(UINT faceId, const DownTabLayout& layout, UINT iconId);
  // Appends a tab. No repaint.
  void AddItem(const WCHAR* caption, int width, int value, int icon);

  // All painting happens in WM_PAINT.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // ---- geometry, shared by painting and the mouse ----
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // Left edge of tab i in client coordinates.
  int TabLeft(int i) const;
  // The tab under a client point: the current tab first, then the others
  // from the last to the first; -1 when none.
  int HitTest(CPoint point);
  int GetHotTab() const { return m_nHot; }
  // Whether the face image was read: false before SetSkin and in the plain
  // look.
  bool IsSkinned() const { return m_bSkinned; }

  // The current tab; 0 before any click. Read by the owner after the
  // notification.
  int m_nCurrent = 0;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The pieces of a tab's look.
  struct Pieces {
    const Gdiplus::Rect* left;
    const Gdiplus::Rect* middle;
    const Gdiplus::Rect* right;
  };
  Pieces NormalPieces() const;
  Pieces CurrentPieces() const;
  Pieces HotPieces() const;
  // Whether the opaque part of tab i (with its normal or current look)
  // lies under the client point.
  bool HitsTab(int i, CPoint point);
  // The same in the plain look: by the tab's rectangle.
  bool HitsPlainTab(int i, CPoint point) const;
  // The height of a tab: the normal left piece's, or in the plain look,
  // without one, the strip's less a line.
  int TabHeight() const;
  void FreeImages();
  // Records whether the images just loaded can be drawn.
  void NoteLoadedImages();

  // ---- painting (down_tab_paint.cpp) ----
  void PaintStrip(Gdiplus::Graphics& graphics, const CRect& client);
  void PaintTab(Gdiplus::Graphics& graphics, int i, const Pieces& pieces, bool hot);
  void PaintPlainStrip(Gdiplus::Graphics& graphics, const CRect& client);
  void PaintPlainTab(Gdiplus::Graphics& graphics, int i, bool current, bool hot);
  // The icon, when there is one, and the caption of tab i from (x, y).
  void PaintCaption(Gdiplus::Graphics& graphics, int i, int x, int y, bool hot);

  bool m_bTracking = false;
  int m_nHot = -1;
  std::vector<DownTabItem> m_items;
  Gdiplus::Bitmap* m_pFace = nullptr;
  Gdiplus::Bitmap* m_pIcons = nullptr;
  bool m_bSkinned = false;  // the face image was read
  bool m_bHasIcons = false;  // the icon image was read
  DownTabLayout m_layout;
  Gdiplus::Font* m_pFont;  // "宋体" 9 points
};
