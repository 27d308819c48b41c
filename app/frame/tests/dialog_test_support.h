// What the tests of the frame's dialogs share: a headless screen, reading
// what a list shows and what the screen holds, and pressing controls as a
// user would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"
#include "platform/comctl/commctrl.h"
#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"

namespace dlgtest {

inline void StartScreen() {
  std::string error;
  platform::display::DisplayOptions options;
  options.headless = true;
  ASSERT_TRUE(platform::display::Start(options, &error)) << error;
  // As the program starts: the common controls and the control container.
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  AfxEnableControlContainer();
}

inline void Pump() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// Every row of a report list, its cells joined by '|'.
inline std::vector<std::string> Rows(const CListCtrl& list, int columns) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    std::string row;
    for (int c = 0; c < columns; ++c) {
      if (c) row += '|';
      row += list.GetItemText(i, c).GetString();
    }
    rows.push_back(row);
  }
  return rows;
}

// A left click in the middle of a list row's label, as the mouse gives it.
inline void ClickRow(CListCtrl& list, int row) {
  CRect r;
  ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_LABEL));
  LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  list.SendMessage(WM_LBUTTONUP, 0, at);
}

inline void Press(CWnd* dlg, int id) {
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->GetSafeHwnd()));
}

inline bool Enabled(CWnd* dlg, int id) { return ::IsWindowEnabled(dlg->GetDlgItem(id)->GetSafeHwnd()) != FALSE; }

inline bool Checked(CWnd* dlg, int id) {
  return ::SendMessageA(dlg->GetDlgItem(id)->GetSafeHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The screen as composed now.
inline std::shared_ptr<platform::Surface> Screen() {
  platform::display::InvalidateScreen(RECT{0, 0, 4096, 4096});
  platform::display::ComposeScreen();
  return platform::ScreenSurface();
}

// The screen composed now, saved for a person to look at (when
// TAMS_SCREENSHOT_DIR names a folder).
inline void SaveScreen(const char* name) {
  Screen();
  EXPECT_TRUE(platform::SaveScreenForInspection(name));
}

// Pixels inside a screen rectangle that are far from white (text, lines).
inline int DarkPixels(const RECT& r) {
  auto s = Screen();
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) ++n;
    }
  return n;
}

// A window's rectangle on the screen.
inline CRect ScreenRect(CWnd* wnd) {
  CRect r;
  wnd->GetWindowRect(&r);
  return r;
}

}  // namespace dlgtest
