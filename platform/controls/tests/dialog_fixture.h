// Shared helpers of the dialog and control tests: a recording dialog
// procedure, key injection, and a message pump that gives dialogs their
// keyboard handling.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/tests/wm_fixture.h"
#include "platform/controls/tests/data/dialog_test_ids.h"

namespace dlgtest {

struct Command {
  HWND dlg;
  int id;
  int code;
  HWND ctl;
};

inline std::vector<Command>& Commands() {
  static std::vector<Command> c;
  return c;
}

// Records button clicks (WM_COMMAND with BN_CLICKED, the code Enter and
// Escape send; the edit's and combo box's notifications are left out) and
// answers nothing else: the dialog manager's defaults
// run, and IDOK/IDCANCEL leave the dialog alone.
inline INT_PTR CALLBACK RecordingProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    if (HIWORD(wp) != BN_CLICKED) return TRUE;
    Commands().push_back({dlg, LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)});
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

inline void Key(UINT vk, bool down) { platform::display::InjectKey(vk, 0, down); }
inline void Press(UINT vk) {
  Key(vk, true);
  Key(vk, false);
}
inline void WithModifier(UINT mod, UINT vk) {
  Key(mod, true);
  Press(vk);
  Key(mod, false);
}

inline void PumpDialog(HWND dlg) {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageW(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
}

inline HINSTANCE Program() { return GetModuleHandleW(nullptr); }

class DialogTest : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    Commands().clear();
  }
  void TearDown() override {
    for (HWND d : dialogs_)
      if (IsWindow(d)) DestroyWindow(d);
    WmTest::TearDown();
  }
  // A modeless dialog from the test program's resources, shown and active.
  HWND Open(int id, DLGPROC proc = RecordingProc, LPARAM param = 0) {
    HWND d = CreateDialogParamA(Program(), MAKEINTRESOURCEA(id), nullptr, proc, param);
    if (d) {
      dialogs_.push_back(d);
      ShowWindow(d, SW_SHOW);
      PumpDialog(d);
    }
    return d;
  }
  std::vector<HWND> dialogs_;
};

inline RECT RectIn(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace dlgtest
