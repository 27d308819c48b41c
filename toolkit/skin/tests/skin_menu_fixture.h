// What the skinned-menu tests share: a package whose MENU parts and
// system colours are single colours a pixel can tell apart, drawn with the
// fixed-metric test face; an owner window that records what it is sent and
// runs a script of steps whenever a menu loop goes idle; and helpers for
// input on the fake clock.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"
#include "platform/user/menu.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/skin/skin_application_frame.h"
#include "toolkit/skin/skin_menu_tracking.h"
#include "toolkit/skin/skin_popup_menu.h"
#include "toolkit/skin/tests/skin_window_fixture.h"

namespace skintest {

// Colours of the MENU parts (border-fill parts: one colour each).
constexpr COLORREF kMenuBorders = RGB(11, 12, 13);
constexpr COLORREF kMenuBackground = RGB(21, 22, 23);
constexpr COLORREF kMenuGutter = RGB(31, 32, 33);
constexpr COLORREF kMenuItemHot = RGB(41, 42, 43);
constexpr COLORREF kMenuSeparator = RGB(51, 52, 53);
constexpr COLORREF kMenuCheckBack = RGB(61, 62, 63);
constexpr COLORREF kMenuCheck = RGB(71, 72, 73);
constexpr COLORREF kMenuSubmenu = RGB(81, 82, 83);
constexpr COLORREF kMenuSubmenuDisabled = RGB(91, 92, 93);
// System colours of the scheme.
constexpr COLORREF kClrMenu = RGB(101, 102, 103);
constexpr COLORREF kClrMenuText = RGB(1, 2, 3);
constexpr COLORREF kClrHighlight = RGB(111, 112, 113);
constexpr COLORREF kClrHighlightText = RGB(121, 122, 123);
constexpr COLORREF kClrGrayText = RGB(131, 132, 133);
constexpr COLORREF kClrShadow = RGB(141, 142, 143);
constexpr COLORREF kClrBtnHighlight = RGB(151, 152, 153);
// The scheme's menu font: TamsTest of 12 pixels, 6 per character.
constexpr int kFontHeight = 12;
constexpr int kCharWidth = 6;

inline std::string Rgb(COLORREF c) {
  return std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " + std::to_string(GetBValue(c));
}

inline std::string FillPart(const char* section, COLORREF c, bool borderSize = false) {
  std::string s = std::string("[") + section + "]\nBgType = BorderFill\nFillColor = " + Rgb(c) +
                  "\nBorderColor = " + Rgb(c) + "\n";
  s += borderSize ? "BorderSize = 1\n" : "BorderSize = 0\n";
  return s;
}

// The window scheme with the menu colours, the test font and, when themed,
// the MENU parts.
inline std::string MenuScheme(bool themed) {
  std::string scheme = WindowScheme();
  const std::string extra = "Menu = " + Rgb(kClrMenu) + "\nMenuText = " + Rgb(kClrMenuText) +
                            "\nHighlight = " + Rgb(kClrHighlight) + "\nHighlightText = " + Rgb(kClrHighlightText) +
                            "\nGrayText = " + Rgb(kClrGrayText) + "\nBtnShadow = " + Rgb(kClrShadow) +
                            "\nBtnHighlight = " + Rgb(kClrBtnHighlight) + "\nMenuFont = TamsTest, 9\n";
  scheme.insert(scheme.find('\n') + 1, extra);
  // The MDI buttons: state s is RGB(30, 160, 40 + s).
  for (const char* part : {"MDIRestoreButton", "MDIMinButton", "MDICloseButton"})
    scheme += std::string("[Window.") + part + "]\nImageFile = Button.png\nImageCount = 8\nImageLayout = Vertical\n";
  if (!themed) return scheme;
  scheme += FillPart("Menu.PopupBackground", kMenuBackground, true);
  scheme += FillPart("Menu.PopupBorders", kMenuBorders);
  scheme += FillPart("Menu.PopupGutter", kMenuGutter);
  scheme += FillPart("Menu.PopupItem(Hot)", kMenuItemHot);
  scheme += FillPart("Menu.PopupSeparator", kMenuSeparator);
  scheme += FillPart("Menu.PopupCheckBackground(Normal)", kMenuCheckBack);
  scheme += FillPart("Menu.PopupCheck(CheckmarkNormal)", kMenuCheck);
  scheme += FillPart("Menu.PopupSubmenu(Normal)", kMenuSubmenu);
  scheme += FillPart("Menu.PopupSubmenu(Disabled)", kMenuSubmenuDisabled);
  return scheme;
}

// ---- The owner and its script ----

struct MenuRec {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

inline std::vector<MenuRec>& MenuLog() {
  static std::vector<MenuRec> log;
  return log;
}
inline std::deque<std::function<void()>>& MenuSteps() {
  static std::deque<std::function<void()>> steps;
  return steps;
}
// Extra handling of the owner's messages (return TRUE with *result set to
// answer).
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& OwnerHook() {
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
  return hook;
}

inline bool IsMenuMessage(UINT m) {
  switch (m) {
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_INITMENU: case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP: case WM_MENUSELECT: case WM_COMMAND: case WM_SYSCOMMAND:
    case WM_MENUCOMMAND: case WM_MENUCHAR: case WM_MEASUREITEM: case WM_DRAWITEM: case WM_ENTERIDLE:
      return true;
    default:
      return false;
  }
}

inline void PostKey(HWND owner, UINT vk) {
  PostMessageA(owner, WM_KEYDOWN, vk, 1);
  PostMessageA(owner, WM_KEYUP, vk, 0xC0000001);
}

inline LRESULT CALLBACK MenuOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (IsMenuMessage(m)) MenuLog().push_back({m, w, l});
  if (OwnerHook()) {
    LRESULT r = 0;
    if (OwnerHook()(h, m, w, l, &r)) return r;
  }
  if (m == WM_ENTERIDLE) {
    if (!MenuSteps().empty()) {
      auto step = MenuSteps().front();
      MenuSteps().pop_front();
      step();
    } else {
      // A script that ran out ends the menu: Esc, and should that not do
      // (a press pending), the capture goes.
      static int spare = 0;
      if (++spare % 4 == 0)
        ReleaseCapture();
      else
        PostKey(h, VK_ESCAPE);
    }
    return 0;
  }
  if (m == WM_SYSCOMMAND && ((w & 0xFFF0) == SC_CLOSE || (w & 0xFFF0) == SC_MOVE)) return 0;
  return DefWindowProcA(h, m, w, l);
}

class MenuSkinTest : public LoadedSkinTest {
 protected:
  void SetUp() override {
    LoadedSkinTest::SetUp();
    package_ = WriteModule("Menu.twstyles", MenuScheme(Themed()), WindowImages());
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = &MenuOwnerProc;
      wc.lpszClassName = "SkinMenuOwner";
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      RegisterClassA(&wc);
      registered = true;
    }
    MenuLog().clear();
    MenuSteps().clear();
    OwnerHook() = nullptr;
    SYSTEMTIME st{2026, 5, 0, 20, 10, 0, 0, 0};
    platform::FakeClock::Enable(st);
  }
  void TearDown() override {
    OwnerHook() = nullptr;  // it may hold a finished test's locals
    LoadedSkinTest::TearDown();
    for (HMENU m : menus_)
      if (IsMenu(m)) DestroyMenu(m);
    MenuSteps().clear();
    OwnerHook() = nullptr;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    platform::FakeClock::Disable();
  }
  virtual bool Themed() const { return true; }

  HWND Owner(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD ex = 0, HMENU bar = nullptr) {
    HWND w = Track(CreateWindowExA(ex, "SkinMenuOwner", "Owner", style, 40, 40, 400, 300, nullptr, bar, nullptr, nullptr));
    SetForegroundWindow(w);
    Pump();
    MenuLog().clear();
    return w;
  }
  HMENU Keep(HMENU m) {
    menus_.push_back(m);
    return m;
  }
  // 打开(1), 保存(2), separator, 打印(3, grayed), 更多 -> {甲(10), 乙(11)}, 退出(4)
  HMENU Popup() {
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 10, "A&lpha");
    AppendMenuA(sub, MF_STRING, 11, "&Beta");
    HMENU m = Keep(CreatePopupMenu());
    AppendMenuA(m, MF_STRING, 1, "&Open\tCtrl+O");
    AppendMenuA(m, MF_STRING, 2, "&Save");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING | MF_GRAYED, 3, "&Print");
    AppendMenuA(m, MF_POPUP, (UINT_PTR)sub, "&More");
    AppendMenuA(m, MF_STRING, 4, "E&xit");
    return m;
  }
  std::vector<UINT> Messages(std::initializer_list<UINT> only = {}) const {
    std::vector<UINT> out;
    for (const MenuRec& r : MenuLog()) {
      if (only.size() && std::find(only.begin(), only.end(), r.msg) == only.end()) continue;
      out.push_back(r.msg);
    }
    return out;
  }
  int CountOf(UINT msg) const {
    int n = 0;
    for (const MenuRec& r : MenuLog()) n += r.msg == msg;
    return n;
  }
  // The visible skinned popups, the last opened first.
  static std::vector<HWND> Popups() {
    std::vector<HWND> out;
    HWND h = nullptr;
    while ((h = FindWindowExA(nullptr, h, kSkinMenuClassName, nullptr)))
      if (IsWindowVisible(h)) out.push_back(h);
    return out;
  }
  static void Advance(HWND owner, DWORD ms) {
    platform::FakeClock::Advance(ms);
    PostMessageA(owner, WM_NULL, 0, 0);
  }

  std::vector<HMENU> menus_;
};

}  // namespace skintest
