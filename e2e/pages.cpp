#include "e2e/pages.h"

namespace e2e {

void ClickStripTab(HWND strip, int index) {
  // The strip's tabs: 90, 90 and 140 pixels wide from x 5, each overlapping
  // the one before by 8, 18 pixels high.
  constexpr int kWidths[] = {90, 90, 140};
  int left = 5;
  for (int i = 0; i < index; ++i) left += kWidths[i] - 8;
  POINT p{left + kWidths[index] / 2, 9};
  ::ClientToScreen(strip, &p);
  ClickAt(p);
}

bool LogIn() {
  if (!WaitForTop("登陆管理", 30000)) return false;
  Key(VK_RETURN);
  HWND frame = WaitForTop(ProgramTitle().c_str(), 30000);
  Settle();
  return frame != nullptr;
}

void RightClickInList(HWND list) {
  RECT rc{};
  ::GetClientRect(list, &rc);
  POINT p{rc.left + 40, rc.bottom - 12};
  ::ClientToScreen(list, &p);
  ClickAt(p, true);
}

HWND OpenMenu() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        if (!::IsWindowVisible(w) || ClassOf(w) != "#32768") return TRUE;
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND WaitForMenu(int timeoutMs) {
  HWND menu = nullptr;
  WaitUntil([&] { return (menu = OpenMenu()) != nullptr; }, timeoutMs);
  return menu;
}

}  // namespace e2e
