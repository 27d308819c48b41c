#include "controls/page_helpers.h"

#include <algorithm>

namespace {

constexpr int kRightMargin = 30;
constexpr int kPanelReserve = 100;  // below the list
constexpr int kPanelInset = 10;     // panel in from the page's sides
constexpr int kPanelFromBottom = 90;

// Where the next list menu opens instead of the cursor (screen), while a
// keyboard request is served.
const POINT* g_menuAt = nullptr;

}  // namespace

UINT TrackListMenu(CWnd* owner, UINT menuId, int popup, std::initializer_list<ListMenuItem> items) {
  if (!owner || !owner->GetSafeHwnd()) return 0;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return 0;
  // The menu's loop dispatches what comes meanwhile: a close of the main
  // window can destroy the owner before the menu returns.
  const HWND ownerWindow = owner->GetSafeHwnd();
  UINT command = 0;
  if (CMenu* commands = menu.GetSubMenu(popup)) {
    owner->SetForegroundWindow();
    for (const ListMenuItem& item : items)
      if (!item.enabled) commands->EnableMenuItem(item.id, MF_BYCOMMAND | MF_GRAYED);
    CPoint cursor;
    if (g_menuAt)
      cursor = *g_menuAt;
    else
      ::GetCursorPos(&cursor);
    command =
        static_cast<UINT>(commands->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, owner));
  }
  menu.DestroyMenu();
  if (!::IsWindow(ownerWindow)) return 0;
  owner->PostMessage(WM_NULL);
  return command;
}

bool OpenKeyboardListMenu(CListCtrl* list, CWnd* from, CPoint point, const std::function<void()>& open) {
  if (!list || !list->GetSafeHwnd() || !from || from->GetSafeHwnd() != list->GetSafeHwnd()) return false;
  if (point.x != -1 || point.y != -1) return false;
  CPoint at(0, 0);
  const int focused = list->GetNextItem(-1, LVNI_FOCUSED);
  CRect row, client;
  list->GetClientRect(&client);
  // A focused row scrolled out of sight leaves the menu at the corner.
  if (focused >= 0 && list->GetItemRect(focused, &row, LVIR_BOUNDS) && client.PtInRect(row.TopLeft()))
    at = CPoint(std::max(row.left, client.left), row.bottom);
  list->ClientToScreen(&at);
  const POINT* outer = g_menuAt;
  g_menuAt = &at;
  open();
  g_menuAt = outer;
  return true;
}

void DeselectRow(CListCtrl* list, int row) {
  if (list) list->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

int RemoveSelectedRows(CListCtrl* list, const std::function<bool(int row)>& keep) {
  if (!list || !list->GetSafeHwnd()) return 0;
  list->ShowWindow(SW_HIDE);
  int removed = 0;
  for (;;) {
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) break;
    const bool more = list->GetNextItem(row, LVNI_SELECTED) >= 0;
    if (keep && keep(row)) {
      DeselectRow(list, row);
      // A row that stays selected would be taken again for ever.
      if (list->GetItemState(row, LVIS_SELECTED)) break;
    } else {
      list->DeleteItem(row);
      ++removed;
    }
    if (!more) break;
  }
  list->ShowWindow(SW_SHOW);
  return removed;
}

void PlaceBesideRightEdge(CWnd* window, CWnd* owner) {
  if (!window || !owner || !owner->GetSafeHwnd()) return;
  CRect own, panel;
  window->GetWindowRect(&own);
  owner->GetWindowRect(&panel);
  const int w = own.Width(), h = own.Height();
  window->MoveWindow(panel.right - kRightMargin - w, panel.bottom / 2 + h / 2 - h, w, h);
}

void PlaceListAbovePanel(CWnd* page, CWnd* list, CWnd* panel, int panelHeight) {
  if (!page || !list || !list->GetSafeHwnd()) return;
  CRect client;
  page->GetClientRect(&client);
  if (panel && panel->GetSafeHwnd()) panel->ShowWindow(SW_SHOW);
  list->MoveWindow(client.left, client.top, client.Width(), client.Height() - kPanelReserve);
  if (panel && panel->GetSafeHwnd())
    panel->MoveWindow(client.left + kPanelInset, client.bottom - kPanelFromBottom, client.Width() - 2 * kPanelInset,
                      panelHeight);
}
