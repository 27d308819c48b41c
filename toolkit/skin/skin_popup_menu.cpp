// The menu level: its items, the popup window and its class, measurement
// and placement. Painting is in skin_popup_menu_paint.cpp.
#include "toolkit/skin/skin_popup_menu.h"

#include <algorithm>
#include <cstring>

#include "platform/user/menu.h"
#include "platform/user/ownerdraw.h"
#include "platform/user/user.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_menu_tracking.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_schema.h"

using namespace skin_menu;

// ---- Items ----

BOOL CKTSkinPopupMenuItem::Query(UINT mask, MENUITEMINFOA& info) const {
  // Starts from zero so that fields the mask does not ask for are defined, and so that no text
  // buffer is offered. The lookup is by position, since separators and submenus need not have a
  // distinct ID.
  info = {};
  info.cbSize = sizeof info;
  info.fMask = mask;
  return ::GetMenuItemInfoA(m_hMenu, (UINT)m_nPosition, TRUE, &info);
}

UINT CKTSkinPopupMenuItem::GetID() const {
  MENUITEMINFOA info;
  return Query(MIIM_ID, info) ? info.wID : 0;
}

ULONG_PTR CKTSkinPopupMenuItem::GetItemData() const {
  MENUITEMINFOA info;
  return Query(MIIM_DATA, info) ? info.dwItemData : 0;
}

UINT CKTSkinPopupMenuItem::GetType() const {
  // The single item of a system-menu bar level stands for the whole menu, not for the entry at
  // position 0. Type 0, and state 0 in GetState, make it a plain enabled item instead of borrowing
  // that entry's properties.
  if (IsSystemBarLevel(m_pLevel)) return 0;
  MENUITEMINFOA info;
  // The type alone: MIIM_TYPE would also copy out the caption.
  return Query(MIIM_FTYPE, info) ? info.fType : 0;
}

UINT CKTSkinPopupMenuItem::GetState() const {
  if (IsSystemBarLevel(m_pLevel)) return 0;
  MENUITEMINFOA info;
  return Query(MIIM_STATE, info) ? info.fState : 0;
}

HMENU CKTSkinPopupMenuItem::GetSubMenu() const {
  // Opening the caption icon's item shows the level's own menu, not a submenu of its first entry.
  if (IsSystemBarLevel(m_pLevel)) return m_pLevel->m_hMenu;
  return ::GetSubMenu(m_hMenu, m_nPosition);
}

HBITMAP CKTSkinPopupMenuItem::GetItemBitmap() const {
  MENUITEMINFOA info;
  return Query(MIIM_BITMAP, info) ? ItemBitmapOf(info) : nullptr;
}

HBITMAP CKTSkinPopupMenuItem::ItemBitmapOf(const MENUITEMINFOA& info) {
  const CKTSystemVersion* version = GetSystemVersion();
  // These systems do not know the hbmpItem field, so it is not consulted there.
  if (version->IsWin95() || version->IsWinNT4()) return nullptr;
  return info.hbmpItem;
}

CString CKTSkinPopupMenuItem::GetCaption() const {
  char text[kMaxCaption + 1] = {};
  ::GetMenuStringA(m_hMenu, (UINT)m_nPosition, text, kMaxCaption, MF_BYPOSITION);
  return CString(text);
}

int CKTSkinPopupMenuItem::GetCaptionW(WCHAR* text, int size) const {
  if (!text || size <= 0) return 0;
  // Terminated before the call, so that a failure leaves an empty string with a length of 0.
  text[0] = 0;
  return std::max(0, ::GetMenuStringW(m_hMenu, (UINT)m_nPosition, text, size, MF_BYPOSITION));
}

BOOL CKTSkinPopupMenuItem::IsMDIButton() const {
  const UINT id = GetID();
  return id == SC_MINIMIZE || id == SC_RESTORE || id == SC_CLOSE;
}

CRect CKTSkinPopupMenuItem::GetScreenRect() const {
  CRect rc = m_rc;
  HWND hwnd = m_pLevel ? m_pLevel->GetLevelWindow() : nullptr;
  if (!hwnd) return rc;
  CRect wr;
  ::GetWindowRect(hwnd, &wr);
  // The stored rectangle counts from the right edge in a mirrored window. With the window from 100
  // to 500, an item from 10 to 60 lies at 440 to 490 on the screen; the vertical offset is the
  // same in both cases.
  if (::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) {
    const int width = rc.Width();
    rc.left = wr.right - m_rc.right;
    rc.right = rc.left + width;
    rc.OffsetRect(0, wr.top);
  } else {
    rc.OffsetRect(wr.left, wr.top);
  }
  return rc;
}

// ---- The level ----

CKTSkinPopupMenu::CKTSkinPopupMenu() = default;

CKTSkinPopupMenu::~CKTSkinPopupMenu() {
  // Detached before it is destroyed, so that the messages sent during destruction do not reach an
  // object already in its destructor.
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    HWND hwnd = m_hWnd;
    Detach();
    ::DestroyWindow(hwnd);
  }
}

// The last release deletes the object, so a level that is reference-counted has to be made with
// new. Destroying its window alone does not free it, as PostNcDestroy is empty.
void CKTSkinPopupMenu::OnFinalRelease() { delete this; }

BOOL CKTSkinPopupMenu::Create(HWND owner) {
  // Runs on the first call only. The drop shadow setting is read at that moment and holds for the
  // process, and a failed registration is remembered as well.
  static const BOOL registered = [] {
    UINT style = kSkinMenuClassStyle;
    BOOL shadow = FALSE;
    if (GetSystemVersion()->IsWinXPOrLater() && ::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &shadow, 0) && shadow)
      style |= CS_DROPSHADOW;
    return RegisterWndClass(::GetModuleHandleA(nullptr), kSkinMenuClassName, style);
  }();
  if (!registered) return FALSE;
  const DWORD ownerEx = owner ? (DWORD)::GetWindowLongA(owner, GWL_EXSTYLE) : 0;
  DWORD ex = WS_EX_TOOLWINDOW;
  if (ownerEx & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)) ex |= WS_EX_LAYOUTRTL;
  m_hWndOwner = owner;
  // The window starts hidden, and its size of 100 by 100 is provisional: the real one comes from
  // RecalcLayout and the placement methods.
  return CreateEx(ex, kSkinMenuClassName, "", WS_POPUP, 0, 0, 100, 100, owner, nullptr, nullptr);
}

void CKTSkinPopupMenu::SetSystemMenuLevel(HWND frame) {
  // FALSE asks for the window's own copy of the system menu and does not reset it. The frame must
  // be stored before InitSystemMenuItem, which reaches it through GetLevelWindow.
  m_hMenu = ::GetSystemMenu(frame, FALSE);
  m_hWndFrame = frame;
  m_hWndOwner = frame;
  m_bMenuBar = TRUE;
  m_bSysMenu = TRUE;
  if (m_hMenu) ::SetMenuDefaultItem(m_hMenu, SC_CLOSE, FALSE);
  m_arrItems.clear();
  InitSystemMenuItem();
}

void CKTSkinPopupMenu::InitSystemMenuItem() {
  m_arrItems.clear();
  m_arrItems.push_back(std::make_unique<CKTSkinPopupMenuItem>(this, m_hMenu, 0));
  CRect borders(0, 0, 0, 0);
  HWND frame = GetLevelWindow();
  CKTSkinManager* manager = KTSkinManagerIfAny();
  CKTSkinObject* object = manager && frame ? manager->Lookup(frame) : nullptr;
  // The skin of the frame's own object comes first and the manager's is used when the frame has
  // none. Without a schema the borders stay zero and the item's rectangle is empty.
  CKTSkinManagerSchema* schema = object ? object->GetSchema() : manager ? manager->GetSchema() : nullptr;
  if (schema && frame)
    borders = schema->CalcFrameBorders((DWORD)::GetWindowLongA(frame, GWL_STYLE),
                                       (DWORD)::GetWindowLongA(frame, GWL_EXSTYLE));
  // Makes a square at the left of the caption: borders of 4 at the left and 30 at the top give 4
  // to 30 in both directions.
  m_arrItems[0]->m_rc.SetRect(borders.left, borders.left, borders.top, borders.top);
}

int CKTSkinPopupMenu::GetItemCount() {
  if (IsSystemBarLevel(this)) {
    if (m_arrItems.size() != 1) InitSystemMenuItem();
    return 1;
  }
  const int count = m_hMenu ? std::max(0, ::GetMenuItemCount(m_hMenu)) : 0;
  // Only the number is compared, so replacing one entry by another keeps the old rectangles until
  // the next layout. A rebuild frees the items, so pointers from GetItem must not be kept across
  // this call.
  if ((size_t)count != m_arrItems.size()) RebuildItems();
  return count;
}

void CKTSkinPopupMenu::RebuildItems() {
  m_arrItems.clear();
  // New items have empty rectangles, so the style recorded for the old ones no longer applies.
  m_nLaidOutThemed = -1;
  const int count = m_hMenu ? std::max(0, ::GetMenuItemCount(m_hMenu)) : 0;
  for (int i = 0; i < count; ++i) m_arrItems.push_back(std::make_unique<CKTSkinPopupMenuItem>(this, m_hMenu, i));
}

CKTSkinPopupMenuItem* CKTSkinPopupMenu::GetItem(int index) {
  // An index out of range, such as the -1 of "no hot item", gives null.
  return index >= 0 && (size_t)index < m_arrItems.size() ? m_arrItems[(size_t)index].get() : nullptr;
}

CKTSkinManagerMetrics* CKTSkinPopupMenu::GetMetrics() const {
  // While tracking, the state decides the skin; a frame's own bar uses its object, and the manager
  // is the fallback.
  if (m_pState) return m_pState->GetMetrics();
  if (m_pSkinObject) return m_pSkinObject->GetMetrics();
  CKTSkinManager* manager = KTSkinManagerIfAny();
  return manager ? manager->GetMetrics() : nullptr;
}

CKTSkinManagerClass* CKTSkinPopupMenu::GetMenuClass() const {
  if (m_pState) return m_pState->GetMenuClass();
  CKTSkinManager* manager = KTSkinManagerIfAny();
  return manager ? manager->GetSkinClass(m_pSkinObject, CString("MENU")) : nullptr;
}

COLORREF CKTSkinPopupMenu::GetColor(int index) const {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  return metrics ? metrics->GetColor(index) : ::GetSysColor(index);
}

BOOL CKTSkinPopupMenu::IsThemedLayout() {
  CKTSkinManagerClass* menuClass = GetMenuClass();
  if (!menuClass || !menuClass->GetThemeInt(MENU_POPUPBACKGROUND, 0, TMT_BORDERSIZE, 0)) return FALSE;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i)
    if (GetItem(i)->IsOwnerDraw()) return FALSE;
  return TRUE;
}

BOOL CKTSkinPopupMenu::IsThemedPaint() {
  const int count = GetItemCount();  // rebuilt items forget their layout
  if (m_nLaidOutThemed < 0 || (size_t)count != m_arrItems.size()) return IsThemedLayout();
  // Items laid out in the classic style are painted that way even if the skin now offers themed
  // popups, because their rectangles were measured for it. The reverse is checked below: a themed
  // layout is painted themed only while the skin still has the border size.
  if (!m_nLaidOutThemed) return FALSE;
  CKTSkinManagerClass* menuClass = GetMenuClass();
  return menuClass && menuClass->GetThemeInt(MENU_POPUPBACKGROUND, 0, TMT_BORDERSIZE, 0);
}

CFont* CKTSkinPopupMenu::GetBoldFont() {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  if (!metrics || !metrics->m_fntMenu.GetSafeHandle()) return nullptr;
  LOGFONT lf = {};
  metrics->m_fntMenu.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  // The comparison is with the bold description, after the weight is set, so any change of face or
  // height in the menu font makes a new font. The returned pointer is a member, and its handle is
  // replaced then.
  if (m_fntBold.GetSafeHandle() && memcmp(&lf, &m_lfBold, sizeof lf) == 0) return &m_fntBold;
  m_fntBold.DeleteObject();
  if (!m_fntBold.CreateFontIndirect(&lf)) return nullptr;
  m_lfBold = lf;
  return &m_fntBold;
}

// ---- Measurement ----

CSize CKTSkinPopupMenu::RecalcLayout() {
  // The order matters: rebuilding clears the recorded style, the style is then chosen from the new
  // items, and it is recorded for IsThemedPaint before anything is measured.
  RebuildItems();
  const BOOL themed = IsThemedLayout();
  m_nLaidOutThemed = themed ? 1 : 0;
  const int count = GetItemCount();
  HWND hwnd = GetLevelWindow();
  HDC dc = ::GetDC(hwnd);
  CDC* pDC = CDC::FromHandle(dc);
  CKTSkinManagerMetrics* metrics = GetMetrics();
  CFont* menuFont = metrics ? &metrics->m_fntMenu : nullptr;
  CFont* bold = GetBoldFont();
  HGDIOBJ oldFont = menuFont && menuFont->GetSafeHandle() ? ::SelectObject(dc, menuFont->GetSafeHandle()) : nullptr;
  const int spaceHeight = pDC->GetTextExtent(" ", 1).cy;

  // x and y are the corner of the next item, columnStart is the first item of the open column, and
  // tallest is the lowest point reached by the columns already closed.
  int x = kPopupMargin, y = kPopupMargin, columnWidth = 0, tallest = 0, columnStart = 0;
  // The width of a column is known only after its last item, so the items are stretched to it
  // afterwards. This is also what gives separators their width, as they are measured with 0.
  auto closeColumn = [&](int end) {
    for (int k = columnStart; k < end; ++k) {
      CRect& rc = GetItem(k)->m_rc;
      rc.right = rc.left + columnWidth;
    }
  };
  for (int i = 0; i < count; ++i) {
    CKTSkinPopupMenuItem* item = GetItem(i);
    const UINT type = item->GetType();
    int w = 0, h = 0;
    if (type & MFT_OWNERDRAW) {
      MEASUREITEMSTRUCT mis = {};
      mis.CtlType = ODT_MENU;
      mis.CtlID = 0;
      mis.itemID = item->GetID();
      mis.itemWidth = 0;
      // The owner may overwrite this; if it does not answer, the item keeps the height of a text
      // line.
      mis.itemHeight = (UINT)spaceHeight;
      mis.itemData = item->GetItemData();
      ::SendMessageA(m_hWndOwner, WM_MEASUREITEM, 0, (LPARAM)&mis);
      w = (int)mis.itemWidth + kOwnerDrawExtra;
      h = (int)mis.itemHeight;
    } else if (type & MFT_SEPARATOR) {
      h = themed ? kThemedSeparatorHeight : kClassicSeparatorHeight;
    } else {
      HGDIOBJ prev = nullptr;
      // A default item is measured in bold, the wider form, so that its text is not cut off when
      // drawn.
      if (item->IsDefault() && bold) prev = ::SelectObject(dc, bold->GetSafeHandle());
      WCHAR caption[kMaxCaption + 1];
      const int length = item->GetCaptionW(caption, kMaxCaption + 1);
      // Without a tab the search ends at the end of the text and the rest is empty. "Open\tCtrl+O"
      // has a length of 11: the label takes 4 and the rest, tab included, 7.
      const WCHAR* tab = std::find(caption, caption + length, u'\t');
      // The label before the tab; the rest from the tab on.
      const int labelLength = (int)(tab - caption), restLength = length - labelLength;
      SIZE textSize = {}, restSize = {};
      ::GetTextExtentPoint32W(dc, caption, labelLength, &textSize);
      if (restLength > 0) ::GetTextExtentPoint32W(dc, tab, restLength, &restSize);
      w = textSize.cx + restSize.cx + (themed ? kThemedTextExtra : kClassicTextExtra);
      h = std::max<int>(textSize.cy, themed ? kThemedMinItemHeight : kClassicMinItemHeight);
      if (prev) ::SelectObject(dc, prev);
    }
    // The break belongs to the item that starts the new column, so the old column is closed before
    // this item is placed. A break on the very first item is ignored, which avoids an empty
    // column.
    if ((type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) && i > columnStart) {
      closeColumn(i);
      x += columnWidth + kColumnGap;
      tallest = std::max(tallest, y);
      y = kPopupMargin;
      columnWidth = 0;
      columnStart = i;
    }
    item->m_rc.SetRect(x, y, x + w, y + h);
    y += h;
    columnWidth = std::max(columnWidth, w);
  }
  closeColumn(count);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::ReleaseDC(hwnd, dc);
  // With a margin of 2 and one column of two items 90 wide and 20 high, x is 2 and y ends at 42,
  // which gives 94 by 44. An empty menu still gets its margins.
  return CSize(x + columnWidth + kPopupMargin, std::max(y, tallest) + kPopupMargin);
}

// ---- Placement ----

namespace {

CRect WorkAreaAt(CPoint pt) {
  RECT rc = {};
  GetWorkArea(&rc, (POINT)pt);
  return CRect(rc);
}

}  // namespace

CPoint CKTSkinPopupMenu::PlaceSubMenu(const CRect& item, CSize size, BOOL parentIsBar, BOOL parentLeftward) {
  const int cx = size.cx, cy = size.cy;
  int x = parentIsBar ? item.left : item.right - kSubMenuOverlap;
  int y = parentIsBar ? item.bottom : item.top - kSubMenuOverlap;
  // The work area is that of the wanted corner, so on several monitors the popup is fitted to the
  // one it would open on.
  const CRect work = WorkAreaAt(CPoint(x, y));
  if (parentIsBar) {
    // A minimised owner gets its menu above the item if there is room, otherwise below as usual.
    if (m_hWndOwner && ::IsIconic(m_hWndOwner)) {
      const int above = item.top - cy;
      if (above >= work.top) y = above;
    }
    if (m_hWndOwner && (::GetWindowLongA(m_hWndOwner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
      x = item.right - cx;
      m_bLeftward = TRUE;
    }
    x = std::min<int>(x, work.right - cx);
  } else {
    const int left = item.left - cx + kSubMenuOverlap;
    // A chain that already runs leftward goes on so while there is room; otherwise left is the
    // answer to no room at the right. For an item from 400 to 500, a width of 150 and an overlap
    // of 3, the popup would span 497 to 647; with the work area ending at 600 it moves to 253.
    if ((parentLeftward && left >= work.left) || x + cx > work.right) {
      x = left;
      m_bLeftward = TRUE;
    }
  }
  if (y + cy > work.bottom) {
    y = parentIsBar ? y - cy - ::GetSystemMetrics(SM_CYMENUSIZE) : item.bottom - cy;
    if (y < work.top || y + cy > work.bottom) y = work.bottom - cy;
  }
  // The left and top limits come last, so a popup larger than the work area keeps its first items
  // visible.
  x = std::max<int>(x, work.left);
  y = std::max<int>(y, work.top);
  CRect popup(x, y, x + cx, y + cy);
  // Shrunk by the intended overlap, so that only a popup pushed over its parent item by the limits
  // above counts as covering it. It then moves beside the item where there is room, or stays.
  popup.DeflateRect(kSubMenuOverlap, kSubMenuOverlap);
  CRect overlap;
  if (overlap.IntersectRect(popup, item)) {
    if (item.right + cx <= work.right)
      x = item.right;
    else if (item.left - cx >= work.left)
      x = item.left - cx;
  }
  return CPoint(x, y);
}

CPoint CKTSkinPopupMenu::PlaceRoot(CPoint pt, CSize size, UINT flags, const CRect* exclude) {
  const int cx = size.cx, cy = size.cy;
  const CRect work = WorkAreaAt(pt);
  CRect ex(0, 0, 0, 0);
  // Only the part inside the work area counts. Without a rectangle it stays empty, and an empty
  // one never counts as overlapped.
  if (exclude) ex.IntersectRect(*exclude, work);
  // The point is used as the top left corner; the alignment flags matter only when the popup does
  // not fit.
  int x = pt.x, y = pt.y;
  auto overlapsExclusion = [&](int px, int py) {
    CRect r(px, py, px + cx, py + cy), tmp;
    return !ex.IsRectEmpty() && tmp.IntersectRect(r, ex);
  };
  if (x + cx > work.right) {
    // Normally the popup flips to the other side of the point: at 750 with a width of 200 and a
    // right limit of 800 it moves to 550. A centred one, or one without room there, is pushed back
    // to 600 instead.
    if ((flags & TPM_CENTERALIGN) || x - cx < work.left || x > work.right)
      x = work.right - cx;
    else
      x -= cx;
    m_bLeftward = TRUE;
    if (overlapsExclusion(x, y)) x = ex.left - cx;
  }
  if (x < work.left) {
    x += cx;
    if ((flags & TPM_CENTERALIGN) || x + cx > work.right) x = work.left;
  }
  if (y + cy > work.bottom) {
    if ((flags & TPM_VCENTERALIGN) || y - cy < work.top || y > work.bottom)
      y = work.bottom - cy;
    else
      y -= cy;
    // Moving above the excluded rectangle can leave the work area at the top; the check that
    // follows brings the popup back in.
    if (overlapsExclusion(x, y)) y = ex.top - cy;
  }
  if (y < work.top) {
    y += cy;
    if ((flags & TPM_VCENTERALIGN) || y + cy > work.bottom) y = work.top;
  }
  return CPoint(x, y);
}

// ---- Messages ----

BOOL CKTSkinPopupMenu::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Painting is taken over here, before the base class looks at the message; everything else goes
  // to CWnd.
  if (message == WM_PAINT) {
    OnPaint();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}
