// A user's hand on a report list in the tests: clicks on rows and keys, with
// Shift or Ctrl held, injected as the mouse and keyboard give them (through
// the window manager's queues), and what the list then shows as chosen, by
// the IDs of its rows (sub-item 0).
#pragma once

#include <string>

#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"
#include "platform/display/inject.h"
#include "platform/user/display_port.h"

namespace listinput {

inline void Pump() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

inline void HoldModifiers(unsigned modifiers, bool down) {
  if (modifiers & platform::display::kModControl) platform::display::InjectKey(VK_CONTROL, 0x1D, down);
  if (modifiers & platform::display::kModShift) platform::display::InjectKey(VK_SHIFT, 0x2A, down);
}

// A left click in the label of a row in view, with the modifiers held.
inline void ClickRow(CListCtrl& list, int row, unsigned modifiers = 0) {
  CRect r;
  if (!list.GetItemRect(row, &r, LVIR_LABEL)) return;
  CPoint at(r.left + 4, r.CenterPoint().y);
  list.ClientToScreen(&at);
  HoldModifiers(modifiers, true);
  platform::display::ClickAt(at.x, at.y);
  HoldModifiers(modifiers, false);
  Pump();
}

// A key pressed and released with the modifiers held.
inline void Key(UINT vk, unsigned modifiers = 0) {
  platform::display::PressKey(vk, modifiers);
  Pump();
}

// The IDs of the chosen rows, top first, each followed by a blank.
inline std::string ChosenIds(const CListCtrl& list) {
  std::string ids;
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
    ids += std::string(list.GetItemText(i, 0).GetString()) + " ";
  return ids;
}

// The ID of a row, or "-" for none (-1).
inline std::string IdAt(const CListCtrl& list, int row) {
  return row >= 0 && row < list.GetItemCount() ? std::string(list.GetItemText(row, 0).GetString()) : "-";
}

inline std::string FocusedId(const CListCtrl& list) { return IdAt(list, list.GetNextItem(-1, LVNI_FOCUSED)); }
inline std::string MarkId(const CListCtrl& list) { return IdAt(list, list.GetSelectionMark()); }
inline std::string TopId(const CListCtrl& list) { return IdAt(list, list.GetTopIndex()); }

// The row showing an ID, or -1.
inline int RowOfId(const CListCtrl& list, const std::string& id) {
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (id == list.GetItemText(i, 0).GetString()) return i;
  return -1;
}

}  // namespace listinput
