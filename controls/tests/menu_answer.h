// Answers a window's pop-up menus in tests as a user would: from the menu's
// first idle message (WM_ENTERIDLE with MSGF_MENU) it records what the menu
// offered, then runs the test's choice (a key the user would press) or
// dismisses the menu. A choice that does not end the menu is followed by a
// dismissal, so a test never hangs in a menu.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/user/menu.h"

namespace menutest {

// What the last menu offered, and how many menus were shown.
struct MenuSeen {
  int sessions = 0;
  std::vector<std::pair<UINT, bool>> items;  // command, greyed; in menu order

  bool Grayed(UINT command) const {
    for (const auto& [id, grayed] : items)
      if (id == command) return grayed;
    return false;
  }
  std::vector<bool> GrayedInOrder() const {
    std::vector<bool> grayed;
    for (const auto& item : items) grayed.push_back(item.second);
    return grayed;
  }
};

template <class Window>
class MenuAnswering : public Window {
 public:
  std::function<void()> choose;
  MenuSeen seen;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
      if (answered_) {
        ::EndMenu();
      } else {
        answered_ = true;
        ++seen.sessions;
        HWND menuWnd = reinterpret_cast<HWND>(lParam);
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
        seen.items.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
          UINT pos = static_cast<UINT>(i);
          seen.items.emplace_back(::GetMenuItemID(menu, i), (::GetMenuState(menu, pos, MF_BYPOSITION) & MF_GRAYED) != 0);
        }
        if (choose)
          choose();
        else
          ::EndMenu();
      }
    }
    return Window::WindowProc(message, wParam, lParam);
  }

  // The next menu is answered afresh.
  void Rearm() { answered_ = false; }

 private:
  bool answered_ = false;
};

}  // namespace menutest
