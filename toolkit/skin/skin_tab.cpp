// The tab control's skin object, and the dialogs' background brush: the
// face brush, or for property pages a pattern from the TAB class's body
// image, aligned across the page's controls.
#include "toolkit/skin/skin_tab.h"

#include <algorithm>

#include "platform/comctl/imagelist.h"
#include "platform/comctl/tabctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

enum { kTabNormal = 1, kTabHot = 2, kTabSelected = 3 };
// The dialog-texture mode of property pages.
constexpr DWORD kTexturePage = 6;
constexpr int kCaptionChars = 255;
// Pixels added on each side of the selected tab's face. Paint widens its band by the same amount,
// so a larger value here would be cut off there.
constexpr int kSelectedGrowth = 2;
constexpr int kFirstTabCaptionCut = 3;

enum Side { kTop, kBottom, kLeft, kRight };

// The vertical style has to be tested first, because TCS_RIGHT and TCS_BOTTOM are the same bit:
// with TCS_VERTICAL it means right, without it bottom.
Side SideOf(DWORD style) {
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? kRight : kLeft;
  return (style & TCS_BOTTOM) ? kBottom : kTop;
}

}  // namespace

// ---- The dialogs' background ----

HBRUSH CKTSkinObjectFrame::GetDialogBackgroundBrush(HDC hdc, HWND control, UINT) {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  if (!metrics) return GetSysColorBrush(COLOR_BTNFACE);
  HBRUSH face = metrics->GetBrush(COLOR_BTNFACE);
  // Outside the property page mode the face brush is returned, with the DC's text and background
  // colours set to match it.
  if (m_dwDialogTexture != kTexturePage) {
    ::SetBkColor(hdc, metrics->GetColor(COLOR_BTNFACE));
    ::SetTextColor(hdc, metrics->GetColor(COLOR_BTNTEXT));
    return face;
  }
  // The pattern brush is made on first need and kept in the metrics object, so every window that
  // uses the same metrics shares it. If the class, the file name or the image is missing, the
  // member stays null, the face brush is returned and the next call tries again.
  if (!metrics->m_brushPage) {
    CKTSkinManagerClass* tab = m_pManager ? m_pManager->GetSkinClass(this, "TAB") : nullptr;
    const CString file = tab ? tab->GetThemeString(TABP_BODY, 0, TMT_IMAGEFILE, "") : CString();
    CKTSkinImage* image = file.IsEmpty() ? nullptr : tab->GetImage(file);
    const CSize size = image ? image->GetExtent() : CSize(0, 0);
    if (size.cx > 0 && size.cy > 0) {
      HDC screen = ::GetDC(nullptr);
      HBITMAP pattern = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
      HDC memory = ::CreateCompatibleDC(screen);
      ::ReleaseDC(nullptr, screen);
      // The old bitmap is selected back before the DC is deleted, since a bitmap still selected
      // into a DC can't be made into a pattern or deleted properly.
      HGDIOBJ old = ::SelectObject(memory, pattern);
      const RECT whole = {0, 0, size.cx, size.cy};
      image->DrawImage(CDC::FromHandle(memory), whole, whole, RECT{0, 0, 0, 0}, (COLORREF)-1, ktSkinSizingStretch,
                       FALSE);
      ::SelectObject(memory, old);
      ::DeleteDC(memory);
      // The brush keeps its own copy of the pattern, so the bitmap can be deleted straight away.
      metrics->m_brushPage = ::CreatePatternBrush(pattern);
      ::DeleteObject(pattern);
    }
  }
  if (!metrics->m_brushPage) return face;
  // The brush origin is the page's top left corner in the control's coordinates. For a control at
  // (30, 40) on the page it is (-30, -40), so the control's first pixel shows the pattern's pixel
  // (30, 40), wrapped to the pattern's size. The page itself needs no shift.
  if (control && control != m_hWnd) {
    // The pattern lines up across the page's controls.
    POINT origin = {0, 0};
    ::MapWindowPoints(m_hWnd, control, &origin, 1);
    ::SetBrushOrgEx(hdc, origin.x, origin.y, nullptr);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, metrics->GetColor(COLOR_BTNTEXT));
  }
  return metrics->m_brushPage;
}

// ---- The tab control ----

CKTSkinObjectTab::CKTSkinObjectTab() { m_strClassName = "TAB"; }

// Measures the strip from the selected tab's rectangle, cutting the client rectangle on the side
// that faces the pane. DrawTabBackground starts the pane at that cut, and Paint and OnMouseAt
// limit their work to the strip.
CRect CKTSkinObjectTab::GetTabStripRect() {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  int selected = (int)::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0);
  // With no selection the first tab is measured instead. A control without tabs has no rectangle
  // to give, and the result is empty.
  if (selected < 0) selected = 0;
  CRect item;
  if (!::SendMessageA(m_hWnd, TCM_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&item))) return CRect(0, 0, 0, 0);
  switch (SideOf((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE))) {
    case kRight: client.left = std::max(client.left, item.left); break;
    case kLeft: client.right = std::min(client.right, item.right); break;
    case kBottom: client.top = std::max(client.top, item.top); break;
    default: {
      const int rows = std::max(1, (int)::SendMessageA(m_hWnd, TCM_GETROWCOUNT, 0, 0));
      // Tabs at the top are measured by rows, not by the selected tab's position. Two rows of 20
      // pixel tabs with an edge of 2 give 2 * (0 + 20) + 2 = 42.
      client.bottom = rows * (client.top + item.Height()) + ::GetSystemMetrics(SM_CYEDGE);
      break;
    }
  }
  return client;
}

// The rectangle is the area to fill and also the outer bounds of the pane, so callers pass the
// whole client rectangle even when their DC shows only a part of it.
void CKTSkinObjectTab::DrawTabBackground(CDC* pDC, const CRect& rect) {
  FillBackground(pDC->GetSafeHdc(), rect, WM_CTLCOLORSTATIC);
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  CKTSkinManagerClass* skinClass = GetSkinClass();
  // Button style tabs have no pane, and without a skin class there is nothing to draw it with; the
  // plain background remains in both cases.
  if ((style & TCS_BUTTONS) || !skinClass) return;
  const CRect strip = GetTabStripRect();
  CRect pane = rect;
  switch (SideOf(style)) {
    case kTop: pane.top = strip.bottom; break;
    case kBottom: pane.bottom = strip.top; break;
    case kLeft: pane.left = strip.right; break;
    case kRight: pane.right = strip.left; break;
  }
  skinClass->DrawThemeBackground(pDC, TABP_PANE, 0, &pane);
}

BOOL CKTSkinObjectTab::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  switch (message) {
    case WM_ERASEBKGND: {
      CRect client;
      ::GetClientRect(m_hWnd, &client);
      CKTBufferDC buffer(reinterpret_cast<HDC>(wParam), client);
      if (buffer.GetSafeHdc()) DrawTabBackground(&buffer, client);
      // A non-zero answer tells the system that the background is done, so it doesn't ask for
      // erasing again at the next paint.
      r = 1;
      return TRUE;
    }
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(this);
      // When the caller passed its own DC, the whole background is drawn here, because Paint
      // covers only the band of the tabs and would leave the pane undrawn.
      if (wParam && dc.GetSafeHdc() == reinterpret_cast<HDC>(wParam)) {
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        DrawTabBackground(&dc, client);
      }
      Paint(&dc);
      r = 0;
      return TRUE;
    }
    case WM_PRINTCLIENT:
      Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      r = 0;
      return TRUE;
    case WM_MOUSEMOVE:
      // The coordinates are taken as signed, since they are negative when the pointer is left of
      // or above the client area.
      OnMouseAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      r = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      // A point outside the client area lies on no tab, so this clears the hot tab.
      OnMouseAt(CPoint(-1, -1));
      r = 0;
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

// Finds the tab under the point, or -1, and redraws the strip only when the answer has changed, so
// moving within one tab costs no painting.
void CKTSkinObjectTab::OnMouseAt(CPoint pt) {
  int hot = -1;
  const int count = (int)::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < count && hot < 0; ++i) {
    CRect item;
    if (::SendMessageA(m_hWnd, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)) && item.PtInRect(pt)) hot = i;
  }
  if (hot == m_nHotItem) return;
  m_nHotItem = hot;
  const CRect strip = GetTabStripRect();
  ::InvalidateRect(m_hWnd, &strip, FALSE);
  // A leave request is used up once WM_MOUSELEAVE has been delivered, so it is made again each
  // time a tab becomes hot. With no hot tab there is nothing to clear and no request is needed.
  if (hot >= 0) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

// Draws the strip and a thin slice of the pane in a buffer, to avoid flicker. The rest of the pane
// comes from WM_ERASEBKGND.
void CKTSkinObjectTab::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // The band reaches 2 pixels into the pane because the selected tab's grown face overlaps the
  // pane's edge. It is then cut back to the client area, and an empty band ends the painting.
  CRect band = GetTabStripRect();
  switch (SideOf((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE))) {
    case kTop: band.bottom += 2; break;
    case kBottom: band.top -= 2; break;
    case kLeft: band.right += 2; break;
    case kRight: band.left -= 2; break;
  }
  band.IntersectRect(&band, &client);
  if (band.IsRectEmpty()) return;
  CKTBufferDC buffer(pDC->GetSafeHdc(), band);
  if (!buffer.GetSafeHdc()) return;
  // The background is drawn for the whole client rectangle, though the buffer holds just the band,
  // so that the pane's edge falls where WM_ERASEBKGND puts it.
  DrawTabBackground(&buffer, client);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
    oldFont = ::SelectObject(buffer.GetSafeHdc(), font);
  buffer.SetBkMode(TRANSPARENT);
  const int count = (int)::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0);
  const int selected = (int)::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0);
  for (int i = 0; i < count; ++i) DrawItem(&buffer, i, selected, count);
  // The selected tab is drawn once more after the others, so that its grown face lies over its
  // neighbours and isn't covered by the next tab.
  if (selected >= 0 && selected < count) DrawItem(&buffer, selected, selected, count);
  if (oldFont) ::SelectObject(buffer.GetSafeHdc(), oldFont);
}

void CKTSkinObjectTab::DrawItem(CDC* pDC, int index, int selected, int count) {
  CRect item, client;
  ::GetClientRect(m_hWnd, &client);
  if (!::SendMessageA(m_hWnd, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item))) return;
  CRect meet;
  // Tabs that lie wholly outside the client area, such as those scrolled away, are skipped.
  if (!meet.IntersectRect(&item, &client)) return;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  const bool isSelected = index == selected;
  const bool buttons = (style & TCS_BUTTONS) != 0;
  const Side side = SideOf(style);
  const bool vertical = side == kLeft || side == kRight;
  const int cxEdge = ::GetSystemMetrics(SM_CXEDGE), cyEdge = ::GetSystemMetrics(SM_CYEDGE);

  // 1. The background.
  CKTSkinManagerClass* skinClass = buttons ? (m_pManager ? m_pManager->GetSkinClass(this, "BUTTON") : nullptr)
                                           : GetSkinClass();
  if (!skinClass) return;
  int part, state;
  CRect face = item;
  if (buttons) {
    part = BP_PUSHBUTTON;
    state = isSelected ? 3 : 1;
  } else {
    if (isSelected) face.InflateRect(kSelectedGrowth, kSelectedGrowth);
    // Selected wins over hot, so the pointer doesn't change the look of the selected tab.
    state = isSelected ? kTabSelected : index == m_nHotItem ? kTabHot : kTabNormal;
    // The first tab takes the left edge part even when it is selected or the only one. The last
    // takes the right edge part only while unselected: of four tabs, number 3 gets
    // TABP_TOPTABITEMRIGHTEDGE, but TABP_TOPTABITEM once selected.
    part = index == 0 ? TABP_TOPTABITEMLEFTEDGE
                      : (index == count - 1 && !isSelected) ? TABP_TOPTABITEMRIGHTEDGE : TABP_TOPTABITEM;
  }
  skinClass->DrawThemeBackground(pDC, part, state, &face);

  // 2. The image.
  CRect content = item;
  TCITEMA info = {};
  info.mask = TCIF_IMAGE;
  HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TCM_GETIMAGELIST, 0, 0));
  // A negative index means that the tab has no image; the caption then keeps the full rectangle.
  if (images && ::SendMessageA(m_hWnd, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&info)) && info.iImage >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    POINT at;
    switch (side) {
      case kBottom: at = {item.left + 2 * cxEdge, item.top + 1}; break;
      case kLeft: at = {item.left + cxEdge, item.top + 2 * cyEdge}; break;
      case kRight: at = {item.left + 1, item.top + 2 * cyEdge}; break;
      default: at = {item.left + 2 * cxEdge, item.top + cyEdge}; break;
    }
    ImageList_Draw(images, info.iImage, pDC->GetSafeHdc(), at.x, at.y, ILD_TRANSPARENT);
    if (vertical)
      content.top += cy + cyEdge;
    else
      content.left += cx + cxEdge;
  }

  // 3. The caption.
  char text[kCaptionChars + 1] = {};
  // The structure is cleared before it is used again, so the mask and index of the image query
  // don't carry over.
  info = {};
  info.mask = TCIF_TEXT;
  info.pszText = text;
  info.cchTextMax = kCaptionChars + 1;
  ::SendMessageA(m_hWnd, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&info));
  // Makes sure that a caption cut at the buffer's size still ends.
  text[kCaptionChars] = '\0';
  const LRESULT uiState = ::SendMessageA(m_hWnd, WM_QUERYUISTATE, 0, 0);
  if (text[0]) {
    pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
    UINT format;
    if (vertical) {
      SIZE size = {0, 0};
      ::GetTextExtentPoint32A(pDC->GetSafeHdc(), text, (int)std::strlen(text), &size);
      // DrawText gets the point where the text starts. In a tab 20 wide with text 14 high, (20 -
      // 14 + 1) / 2 = 3 puts it 3 pixels from the right edge; the next line centres the text's
      // length along the tab's height. The rectangle left over is narrower than the text, hence
      // DT_NOCLIP.
      content.left = content.right - (content.Width() - size.cy + 1) / 2;
      content.top += (content.Height() - size.cx + 1) / 2;
      format = DT_NOCLIP | DT_SINGLELINE;
    } else {
      format = DT_END_ELLIPSIS | DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      if (uiState & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
      if (buttons) {
        if (!isSelected) content.OffsetRect(0, -1);
      } else {
        // The caption is centred vertically, so moving the top by -2 lifts it by 1 pixel: the
        // selected tab's caption stands slightly higher than the others.
        content.top += isSelected ? -2 : 1;
        if (index == 0) content.right -= kFirstTabCaptionCut;
      }
    }
    skinClass->DrawThemeText(pDC, part, state, CString(text), format, &content);
  }

  // 4. The focus.
  if (isSelected && ::GetFocus() == m_hWnd && !(uiState & UISF_HIDEFOCUS)) {
    CRect focus = item;
    focus.DeflateRect(cxEdge / 2, cyEdge / 2);
    ::DrawFocusRect(pDC->GetSafeHdc(), &focus);
  }
}
