// Helpers for the tests of the pages and their controls: the composed
// screen saved for a person to look at, and scripted right-button menus
// (what the tracked pop-up offered, and which command to choose).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/comctl/commctrl.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"

namespace pagetest {

// Dispatches every waiting message (timers due on the fake clock included).
inline void Pump() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// Composes the whole screen, after every window painted, and saves it as `name` in TAMS_SCREENSHOT_DIR.
// Inside a menu loop, which paints its own windows, pump is false.
inline void SaveScreen(const char* name, bool pump = true) {
  if (pump) Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection(name));
}

// The pixel the screen shows at a screen point, after composing it.
inline COLORREF ScreenPixel(int x, int y) {
  Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

// A plain window that stands for the main panel: the parent the pages and
// side windows are created on.
class PageHost {
 public:
  PageHost(int x, int y, int w, int h) {
    // As the application's start does: the classes of the main window;
    // dialogs register the rest their templates name.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    hwnd_ = ::CreateWindowExA(0, "STATIC", "main panel", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr,
                              nullptr);
    wnd_.Attach(hwnd_);
    // Painted before any page is made on it, as the shown main panel is: it
    // clips no children, so a first paint owed until after a page drew
    // itself would cover the page, and whether a test saw that would hang
    // on whether a load had pumped messages in between.
    ::UpdateWindow(hwnd_);
  }
  ~PageHost() {
    wnd_.Detach();
    ::DestroyWindow(hwnd_);
  }
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;
  CWnd* Wnd() { return &wnd_; }
  HWND Hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
  CWnd wnd_;
};

// Sends a list's notification to its parent, as the list would.
inline LRESULT Notify(CWnd& list, UINT code, int item = -1, int subItem = 0) {
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = list.m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(list.GetDlgCtrlID());
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = subItem;
  return list.GetParent()->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// What a list's header says of one column.
struct ColumnInfo {
  std::string caption;
  int width = -1;
  int format = 0;
};
inline ColumnInfo Column(const CListCtrl& list, int column) {
  char text[128] = {};
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.pszText = text;
  col.cchTextMax = sizeof text;
  if (!list.GetColumn(column, &col)) return ColumnInfo{};
  return ColumnInfo{text, col.cx, col.fmt};
}
// The captions of all columns, each followed by a blank.
inline std::string Captions(CListCtrl& list) {
  std::string s;
  for (int c = 0; c < list.GetHeaderCtrl()->GetItemCount(); ++c) s += Column(list, c).caption + " ";
  return s;
}

// The texts of a list's column, each followed by a blank.
inline std::string ColumnTexts(CListCtrl& list, int column) {
  std::string s;
  for (int r = 0; r < list.GetItemCount(); ++r) s += std::string(list.GetItemText(r, column).GetString()) + " ";
  return s;
}

// Answers the pop-up menus an owner window tracks: records each item's
// text and whether it was enabled, then ends the menu choosing `choose`
// (0: none). Installed on the owner for the object's life.
class MenuScript {
 public:
  struct Item {
    std::string text;
    bool enabled = false;
  };

  // whileOpen, when given, runs once while the pop-up is on the screen.
  MenuScript(HWND owner, UINT choose, std::function<void()> whileOpen = nullptr)
      : owner_(owner), choose_(choose), whileOpen_(std::move(whileOpen)) {
    Current() = this;
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuScript::Proc)));
  }
  ~MenuScript() {
    ::SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    Current() = nullptr;
  }
  MenuScript(const MenuScript&) = delete;
  MenuScript& operator=(const MenuScript&) = delete;

  // The items of the last pop-up shown, by command id.
  const std::map<UINT, Item>& Items() const { return items_; }
  int Shown() const { return shown_; }
  bool Enabled(UINT id) const {
    auto it = items_.find(id);
    return it != items_.end() && it->second.enabled;
  }

 private:
  static MenuScript*& Current() {
    static MenuScript* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    MenuScript* self = Current();
    if (m == WM_INITMENUPOPUP) {
      self->items_.clear();
      ++self->shown_;
      HMENU menu = reinterpret_cast<HMENU>(w);
      for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        self->items_[::GetMenuItemID(menu, i)] = Item{text, (state & (MF_GRAYED | MF_DISABLED)) == 0};
      }
      self->menu_ = menu;
    } else if (m == WM_ENTERIDLE && self->menu_) {
      HMENU menu = self->menu_;
      self->menu_ = nullptr;
      (void)menu;
      if (self->whileOpen_) self->whileOpen_();
      // The item's mnemonic chooses it.
      auto chosen = self->items_.find(self->choose_);
      const std::string text = chosen != self->items_.end() ? chosen->second.text : std::string();
      const size_t amp = text.find('&');
      if (self->Enabled(self->choose_) && amp != std::string::npos && amp + 1 < text.size())
        platform::display::InjectChar(static_cast<char16_t>(std::tolower(static_cast<unsigned char>(text[amp + 1]))));
      else
        ::EndMenu();
    }
    return ::CallWindowProcA(self->previous_, h, m, w, l);
  }

  HWND owner_;
  UINT choose_;
  std::function<void()> whileOpen_;
  WNDPROC previous_ = nullptr;
  HMENU menu_ = nullptr;
  std::map<UINT, Item> items_;
  int shown_ = 0;
};

}  // namespace pagetest
