// The application frame's menu bar: layout with wrapping and right-justified
// items, painting, the hit test and hover.
#include <algorithm>

#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_application_frame.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_popup_menu.h"
#include "toolkit/skin/skin_schema.h"

using namespace skin_menu;

namespace {

// Lays out, paints and hit tests the menu bar in window coordinates. The layout pass gives each
// item a rectangle and sets the bar's height; painting and hover then only read those rectangles,
// so they depend on a layout made for the current menu and width. Hover stores the hot index in
// the bar level and repaints, and a timer runs for as long as an item stays hot.
CString WithoutAmpersands(CString text) {
  text.Remove('&');
  return text;
}

}  // namespace

void CKTSkinObjectApplicationFrame::RecalcMenuBar() {
  CKTSkinPopupMenu* bar = m_pMenuBar;
  bar->RemoveAllItems();
  bar->m_bSysMenu = FALSE;
  bar->m_hWndFrame = m_hWnd;
  bar->m_hWndOwner = m_hWnd;
  HMENU menu = ::GetMenu(m_hWnd);
  bar->m_hMenu = menu;
  // Collapses the bar first, so a window without a menu leaves here with a bar of zero height.
  m_rcMenu.bottom = m_rcMenu.top;
  if (!menu) return;
  const int h = ::GetSystemMetrics(SM_CYMENUSIZE);
  HDC dc = ::GetWindowDC(m_hWnd);
  CDC* pDC = CDC::FromHandle(dc);
  CKTSkinManagerMetrics* metrics = GetMetrics();
  HGDIOBJ oldFont = metrics && metrics->m_fntMenu.GetSafeHandle() ? ::SelectObject(dc, metrics->m_fntMenu.GetSafeHandle())
                                                                  : nullptr;
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);

  const int count = bar->GetItemCount();
  int x = m_rcMenu.left, y = m_rcMenu.top;
  for (int i = 0; i < count; ++i) {
    CKTSkinPopupMenuItem* item = bar->GetItem(i);
    int width;
    if (item->GetItemBitmap() == HBMMENU_SYSTEM)
      width = kBarSystemIconWidth;
    else if (item->IsSeparator())
      width = kBarSeparatorWidth;
    else if (item->IsMDIButton())
      width = h;
    else {
      // The caption is measured without its mnemonic marks, since an ampersand takes no room when
      // drawn.
      const CString text = WithoutAmpersands(item->GetCaption());
      width = pDC->GetTextExtent(text, text.GetLength()).cx + 2 * tm.tmAveCharWidth + 2;
    }
    // The first item never wraps, so a window narrower than one item does not get an empty row on
    // top. With a right edge at 200, an item 60 wide at x = 150 would reach 210 and moves to the
    // next row.
    if (i > 0 && x + width > m_rcMenu.right) {
      x = m_rcMenu.left;
      y += h;
    }
    item->m_rc.SetRect(x, y, x + width, y + h);
    x += width;
  }
  // Right-justified items and the MDI buttons end the last row.
  int limit = m_rcMenu.right;
  // Runs backwards and stops at the first item that is on an earlier row or is not right-aligned.
  // With a limit of 400 and two 20-pixel buttons, the last one takes 380 to 400 and the one before
  // it 360 to 380.
  for (int i = count - 1; i >= 0; --i) {
    CKTSkinPopupMenuItem* item = bar->GetItem(i);
    if (item->m_rc.top != y || !((item->GetType() & MFT_RIGHTJUSTIFY) || item->IsMDIButton())) break;
    const int width = item->m_rc.Width();
    item->m_rc.left = limit - width;
    item->m_rc.right = limit;
    limit -= width;
  }
  // The extra pixel is the line that DrawMenuBar paints under the last row. Two rows of 20 give a
  // height of 41.
  m_rcMenu.bottom = y + h + 1;
  if (oldFont) ::SelectObject(dc, oldFont);
  ::ReleaseDC(m_hWnd, dc);
}

void CKTSkinObjectApplicationFrame::DrawMenuBar(CDC* pDC) {
  CKTSkinPopupMenu* bar = m_pMenuBar;
  if (bar->m_bSysMenu) return;  // turned into the system-menu level by a run
  // The bar is composed off screen, so repainting it on each hover change does not flicker.
  CKTBufferDC dc(pDC->GetSafeHdc(), m_rcMenu);
  CRect face = m_rcMenu;
  face.bottom -= 1;
  dc.FillSolidRect(&face, GetColor(COLOR_BTNFACE));
  dc.FillSolidRect(m_rcMenu.left, m_rcMenu.bottom - 1, m_rcMenu.Width(), 1, GetColor(COLOR_WINDOW));
  CKTSkinManagerMetrics* metrics = GetMetrics();
  CFont* oldFont = metrics && metrics->m_fntMenu.GetSafeHandle() ? dc.SelectObject(&metrics->m_fntMenu) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  CKTSkinManager* manager = GetManager();
  CKTSkinManagerClass* windowClass = manager ? manager->GetSkinClass(this, CString("WINDOW")) : nullptr;
  const int count = (int)bar->GetItemCount();
  for (int i = 0; i < count; ++i) {
    CKTSkinPopupMenuItem* item = bar->GetItem(i);
    const CRect rc = item->m_rc;
    const BOOL hot = i == bar->m_nHot;
    const BOOL enabled = item->IsEnabled();
    if (item->GetItemBitmap() == HBMMENU_SYSTEM) {
      // The system icon item carries the handle of its MDI child as item data. That window may be
      // gone by now, hence the check before its icon is fetched.
      HWND child = reinterpret_cast<HWND>(item->GetItemData());
      if (child && ::IsWindow(child)) {
        if (HICON icon = CKTSkinManagerSchema::GetWindowIcon(child, TRUE))
          ::DrawIconEx(dc.GetSafeHdc(), rc.left + (rc.Width() - 16) / 2, rc.top + (rc.Height() - 16) / 2, icon, 16,
                       16, 0, nullptr, DI_NORMAL);
      }
      continue;
    }
    if (item->IsSeparator()) continue;
    if (item->IsMDIButton()) {
      const UINT id = item->GetID();
      const int part = id == SC_RESTORE ? WP_MDIRESTOREBUTTON : id == SC_MINIMIZE ? WP_MDIMINBUTTON : WP_MDICLOSEBUTTON;
      // Disabled wins over hot, so a disabled button under the mouse keeps state 4.
      const int state = !enabled ? 4 : hot ? 2 : 1;
      if (windowClass) windowClass->DrawThemeBackground(&dc, part, state, &rc);
      continue;
    }
    if (hot) dc.FillSolidRect(&rc, GetColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(GetColor(!enabled ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    CString caption = item->GetCaption();
    CRect text = rc;
    dc.DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (oldFont) dc.SelectObject(oldFont);
}

int CKTSkinObjectApplicationFrame::HitTest(int x, int y) {
  if (SkinsMenus() && !m_rcMenu.IsRectEmpty()) {
    const CPoint pt = ScreenToWindowPoint(CPoint(x, y));
    CRect wr;
    ::GetWindowRect(m_hWnd, &wr);
    // The menu rectangle can reach past a small window's borders; clipping it to the inside leaves
    // those borders to the base hit test.
    CRect inner(m_rcBorders.left, m_rcBorders.top, wr.Width() - m_rcBorders.right, wr.Height() - m_rcBorders.bottom);
    CRect bar;
    bar.IntersectRect(m_rcMenu, inner);
    // The topmost pixel row is not part of the menu and gets the base class's answer.
    bar.top += 1;
    if (bar.PtInRect(pt)) return HTMENU;
  }
  return CKTSkinObjectFrame::HitTest(x, y);
}

BOOL CKTSkinObjectApplicationFrame::HandleNcMouseMove(int x, int y) {
  if (CKTSkinObjectFrame::HandleNcMouseMove(x, y)) return TRUE;
  // While a menu run is attached to the bar, hover leaves the hot item alone.
  if (!SkinsMenus() || m_rcMenu.IsRectEmpty() || m_pMenuBar->m_pState) return FALSE;
  int index = -1;
  // The pair (-1, -1) stands for no position and clears the hot item.
  if ((x != -1 || y != -1) && HitTest(x, y) == HTMENU) {
    const CPoint pt = ScreenToWindowPoint(CPoint(x, y));
    const int count = m_pMenuBar->GetItemCount();
    for (int i = 0; i < count; ++i)
      if (m_pMenuBar->GetItem(i)->m_rc.PtInRect(pt)) index = i;
  }
  // Nothing is repainted and no timer is touched while the mouse stays on the same item.
  if (index == m_pMenuBar->m_nHot) return index >= 0;
  m_pMenuBar->m_nHot = index;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // With no client height left the whole frame is redrawn; otherwise painting just the bar is
  // enough.
  if (client.Height() <= 0) {
    RedrawFrame();
  } else if (HDC dc = ::GetWindowDC(m_hWnd)) {
    DrawMenuBar(CDC::FromHandle(dc));
    ::ReleaseDC(m_hWnd, dc);
  }
  if (index >= 0)
    ::SetTimer(m_hWnd, kSkinHoverTimer, kSkinHoverPeriod, &OnTimerProc);
  else
    ::KillTimer(m_hWnd, kSkinHoverTimer);
  return index >= 0;
}
