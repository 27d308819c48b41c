// Compiled alone: file-local names it shares with another file of its folder.
// The header control's skin object.
#include "toolkit/skin/skin_header.h"

#include <algorithm>

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/headerctl.h"
#include "platform/comctl/imagelist.h"
#include "platform/gdi/gdi.h"
#include "platform/user/ownerdraw.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Paints a header control's items with the skin and tracks which item the mouse is over. The
// message handler keeps two pieces of shared state, the hot item's index and the pressed flag;
// when either changes the look, the window is invalidated and the next paint turns them into a
// state per item. Painting fills a buffer, draws each visible item's background and then its
// content, and ends with the strip right of the last item. Mouse messages still go on to the
// control's default handling.
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3 };
constexpr int kCaptionChars = 255;
constexpr int kDefaultIcon = 16;
// Distances of images, arrows and captions from the item's edges.
constexpr int kNearMargin = 6;
constexpr int kFarMargin = 9;
constexpr int kArrowRoom = 12;
constexpr int kArrowHalf = 4;
constexpr int kImageRightGap = 3;

int CaptionWidth(CDC* pDC, const char* text) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(pDC->GetSafeHdc(), text, (int)std::strlen(text), &size);
  return size.cx;
}

}  // namespace

// The lower limit is applied last, so it wins in narrow items. With left 0, cxEdge 2 and a
// 40-pixel caption, x is 40 + 12 + 9 = 61 in a 100-pixel item; an 80-pixel caption gives 101, cut
// to 88; in a 10-pixel item the cut gives -2, raised to 6.
int KTSkinHeaderSortArrowX(int left, int right, int captionWidth, int cxEdge) {
  int x = left + captionWidth + 6 * cxEdge + kFarMargin;
  x = std::min(x, right - kArrowRoom);
  return std::max(x, left + kNearMargin);
}

CKTSkinObjectHeader::CKTSkinObjectHeader() { m_strClassName = "HEADER"; }

// Gives -1 for dividers and empty space as well as for points outside; callers that need to tell
// these apart read the raw hit flags.
int CKTSkinObjectHeader::HitTestItem(CPoint pt, UINT* flags) const {
  HDHITTESTINFO hit = {};
  hit.pt = pt;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (flags) *flags = hit.flags;
  return (hit.flags & HHT_ONHEADER) ? hit.iItem : -1;
}

BOOL CKTSkinObjectHeader::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  // The casts to short keep the sign: coordinates can be negative while the mouse is captured.
  const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN: {
      UINT flags = 0;
      HitTestItem(pt, &flags);
      // Set before the default handling, so a repaint during it already sees the press. A press on
      // a divider doesn't count.
      if (flags & HHT_ONHEADER) m_bPressed = TRUE;
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    }
    case WM_LBUTTONUP:
      if (m_bPressed) {
        m_bPressed = FALSE;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseAt(pt);
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    case WM_MOUSELEAVE:
      // The point (-1, -1) stands for "no mouse" and clears the hot item without a hit test.
      OnMouseAt(CPoint(-1, -1));
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(this);
      Paint(&dc);
      r = 0;
      return TRUE;
    }
    case WM_PRINTCLIENT:
      if (!(lParam & PRF_CLIENT)) {
        r = DefWindowProc(message, wParam, lParam);
        return TRUE;
      }
      Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      r = 0;
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

void CKTSkinObjectHeader::OnMouseAt(CPoint pt) {
  const int hot = (pt.x == -1 && pt.y == -1) ? -1 : HitTestItem(pt, nullptr);
  // Without this return, each mouse move within one item would repaint the header.
  if (hot == m_nHotItem) return;
  m_nHotItem = hot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (hot >= 0) {
    // A leave request is used up once WM_MOUSELEAVE is sent, so it is made again whenever another
    // item becomes hot.
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

void CKTSkinObjectHeader::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  buffer.FillSolidRect(&client, GetColor(COLOR_BTNFACE));
  const bool filterBar =
      (style & HDS_FILTERBAR) && m_pManager && m_pManager->GetComCtlVersion() >= kSkinComCtlVersionFilterBar;
  // Stays -1 without a filter bar; otherwise it is the bottom of the items' half, for example 20
  // in a client area 41 high.
  int itemBottom = -1;
  if (filterBar) {
    itemBottom = client.top + (client.Height() - 1) / 2;
    // The control draws the whole header, filters included; the skin
    // draws the items over its upper half.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
    ::SelectClipRgn(buffer.GetSafeHdc(), nullptr);
  }
  HGDIOBJ oldFont = nullptr;
  // The control's font must be selected before any item is drawn, because caption widths are
  // measured with whatever font the DC holds.
  if (HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
    oldFont = ::SelectObject(buffer.GetSafeHdc(), font);
  buffer.SetTextColor(GetColor(COLOR_BTNTEXT));
  buffer.SetBkMode(TRANSPARENT);

  CKTSkinManagerClass* skinClass = GetSkinClass();
  const int count = (int)::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0);
  int maxRight = client.left;
  for (int order = 0; skinClass && order < count; ++order) {
    // Items are walked from left to right as displayed, which differs from index order once
    // columns are rearranged. The hot item and the item messages use the index.
    const int index = (int)::SendMessageA(m_hWnd, HDM_ORDERTOINDEX, order, 0);
    CRect rect;
    if (!::SendMessageA(m_hWnd, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect))) continue;
    if (rect.right <= client.left || rect.left >= client.right) continue;
    if (itemBottom >= 0) rect.bottom = itemBottom;
    // The pressed flag belongs to the whole header, so only the item under the mouse shows it.
    const int state = index != m_nHotItem ? kStateNormal : m_bPressed ? kStatePressed : kStateHot;
    skinClass->DrawThemeBackground(&buffer, HP_HEADERITEM, state, &rect);
    DrawItemContent(&buffer, index, rect, state);
    maxRight = std::max(maxRight, (int)rect.right);
  }
  // With no items, maxRight is still client.left and the strip covers the full width.
  if (skinClass && maxRight < client.right) {
    CRect strip(maxRight, client.top, client.right, itemBottom >= 0 ? itemBottom : client.bottom);
    skinClass->DrawThemeBackground(&buffer, 0, 0, &strip);
  }
  if (oldFont) ::SelectObject(buffer.GetSafeHdc(), oldFont);
}

void CKTSkinObjectHeader::DrawItemContent(CDC* pDC, int index, CRect rect, int state) {
  char text[kCaptionChars + 1] = {};
  HDITEMA item = {};
  item.mask = HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE;
  item.pszText = text;
  item.cchTextMax = kCaptionChars + 1;
  item.fmt = HDF_STRING | HDF_IMAGE;
  if (!::SendMessageA(m_hWnd, HDM_GETITEMA, index, reinterpret_cast<LPARAM>(&item))) return;
  text[kCaptionChars] = '\0';

  if (item.fmt & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_HEADER;
    dis.CtlID = (UINT)::GetDlgCtrlID(m_hWnd);
    dis.itemID = (UINT)index;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state == kStatePressed ? ODS_SELECTED : 0;
    dis.hwndItem = m_hWnd;
    dis.hDC = pDC->GetSafeHdc();
    dis.rcItem = rect;
    dis.itemData = (ULONG_PTR)item.lParam;
    // A zero answer from the parent falls through to the normal drawing below.
    if (::SendMessageA(::GetParent(m_hWnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis))) return;
  }

  CRect textRect = rect;
  const bool pressed = state == kStatePressed;
  const int shift = pressed ? 1 : 0;
  const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
  const int captionWidth = CaptionWidth(pDC, text);

  HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, HDM_GETIMAGELIST, 0, 0));
  // An image index outside the list draws no image. The sort arrow needs HDF_IMAGE to be off, so
  // image and arrow never share an item.
  if (images && (item.fmt & HDF_IMAGE) && item.iImage >= 0 && item.iImage < ImageList_GetImageCount(images)) {
    int margin = (int)::SendMessageA(m_hWnd, HDM_GETBITMAPMARGIN, 0, 0);
    if (margin == 0) margin = 3 * cxEdge;
    int cx = kDefaultIcon, cy = kDefaultIcon;
    ImageList_GetIconSize(images, &cx, &cy);
    const int y = rect.top + (rect.Height() - cy) / 2 + shift;
    int x;
    if (item.fmt & HDF_BITMAP_ON_RIGHT) {
      x = rect.left + 2 * margin + captionWidth + kFarMargin;
      x = std::min(x, (int)rect.right - cx - kImageRightGap);
      x = std::max(x, (int)rect.left + kNearMargin) + shift;
      // The near margin added here is taken off again below for left-aligned and centred captions,
      // so their text area ends where the unpressed image begins.
      textRect.right = x + kNearMargin;
    } else {
      x = rect.left + margin + shift;
      textRect.left += margin + cx;
    }
    ImageList_Draw(images, item.iImage, pDC->GetSafeHdc(), x, y, ILD_TRANSPARENT);
  } else if (!(item.fmt & HDF_IMAGE) && (item.fmt & (HDF_SORTUP | HDF_SORTDOWN))) {
    const int x = KTSkinHeaderSortArrowX(rect.left, rect.right, captionWidth, cxEdge);
    const int y = (rect.top + rect.bottom - 2) / 2;
    const bool up = (item.fmt & HDF_SORTUP) != 0;
    // For an item from 0 to 20, y is 9: an up arrow has its tip at 7 and its base at 11, 8 pixels
    // wide.
    const POINT arrow[3] = {{x - kArrowHalf, up ? y + 2 : y - 2}, {x, up ? y - 2 : y + 2},
                            {x + kArrowHalf, up ? y + 2 : y - 2}};
    const COLORREF shadow = GetColor(COLOR_BTNSHADOW);
    HBRUSH brush = ::CreateSolidBrush(shadow);
    HPEN pen = ::CreatePen(PS_SOLID, 1, shadow);
    // The old objects are kept because a pen or brush must be out of the DC before it is deleted.
    HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), brush), oldPen = ::SelectObject(pDC->GetSafeHdc(), pen);
    ::Polygon(pDC->GetSafeHdc(), arrow, 3);
    ::SelectObject(pDC->GetSafeHdc(), oldPen);
    ::SelectObject(pDC->GetSafeHdc(), oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    textRect.right = x;
  }

  UINT format = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  // Left- and right-aligned captions get the wider margin on the side they are aligned to.
  switch (item.fmt & HDF_JUSTIFYMASK) {
    case HDF_RIGHT:
      textRect.left += kNearMargin;
      textRect.right -= kFarMargin;
      format |= DT_RIGHT;
      break;
    case HDF_CENTER:
      textRect.left += kNearMargin;
      textRect.right -= kNearMargin;
      format |= DT_CENTER;
      break;
    default:
      textRect.left += kFarMargin;
      textRect.right -= kNearMargin;
      break;
  }
  // In a narrow column the image, arrow and margins may leave no room for a caption.
  if (textRect.Width() <= 0) return;
  // Moves the caption by the same pixel as a pressed item's image.
  if (pressed) textRect.OffsetRect(1, 1);
  pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
  if (CKTSkinManagerClass* skinClass = GetSkinClass())
    skinClass->DrawThemeText(pDC, HP_HEADERITEM, state, CString(text), format, &textRect);
}
