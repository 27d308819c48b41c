// The progress window from its own template: the cancel flag follows its
// visibility and Cancel, Enter does nothing, and its owner, the main panel,
// is disabled exactly while it shows.
#include "controls/progress_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/list_helpers.h"
#include "platform/afx/afx_win.h"

namespace {

std::string TextOf(HWND h) {
  char buf[128] = {};
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

void Drain() {
  for (int i = 0; i < 100 && PeekAndPump(); ++i) {
  }
}

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    panel_ = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                               nullptr, nullptr, nullptr, nullptr);
    panelWnd_.Attach(panel_);
  }
  // The window lives for the whole program, as in the application: each
  // test's panel takes it over and hands it back.
  void TearDown() override {
    HideProgress();
    CreateProgressWindow(nullptr);
    panelWnd_.Detach();
    ::DestroyWindow(panel_);
    Drain();
  }
  HWND panel_ = nullptr;
  CWnd panelWnd_;
};

TEST_F(ProgressWindow, CreatedHiddenFromItsTemplate) {
  // A window made afresh (an earlier test may have left one with a status
  // of its own): its status text is the template's.
  DestroyProgressWindow();
  ASSERT_EQ(g_pProgressDlg, nullptr);
  dlg_runing* dlg = CreateProgressWindow(&panelWnd_);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(g_pProgressDlg, dlg);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_nCancel, 1);
  EXPECT_EQ(::GetWindow(dlg->m_hWnd, GW_OWNER), panel_);
  EXPECT_EQ(TextOf(dlg->m_status.m_hWnd), "正在执行...");
  EXPECT_EQ(TextOf(dlg->m_btnCancel.m_hWnd), "(&Q)取消");
  int lo = -1, hi = -1;
  dlg->m_progress.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);

  // A new main panel only takes the window over.
  HWND other = ::CreateWindowExA(0, "STATIC", "panel 2", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
  CWnd otherWnd;
  otherWnd.Attach(other);
  EXPECT_EQ(CreateProgressWindow(&otherWnd), dlg);
  EXPECT_EQ(::GetWindow(dlg->m_hWnd, GW_OWNER), other);
  CreateProgressWindow(&panelWnd_);
  otherWnd.Detach();
  ::DestroyWindow(other);
}

TEST_F(ProgressWindow, ShowingClearsTheFlagAndDisablesThePanelUntilHidden) {
  dlg_runing* dlg = CreateProgressWindow(&panelWnd_);
  ASSERT_NE(dlg, nullptr);
  ShowProgress("正在读取数据...");
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_nCancel, 0);
  EXPECT_FALSE(ProgressCancelled());
  EXPECT_FALSE(::IsWindowEnabled(panel_));
  EXPECT_EQ(TextOf(dlg->m_status.m_hWnd), "正在读取数据...");
  // Centred over the panel.
  RECT p, d;
  ::GetWindowRect(panel_, &p);
  ::GetWindowRect(dlg->m_hWnd, &d);
  EXPECT_NEAR((d.left + d.right) / 2, (p.left + p.right) / 2, 1);
  EXPECT_NEAR((d.top + d.bottom) / 2, (p.top + p.bottom) / 2, 1);

  SetProgressStep(1, 4);  // 1 / 3 of the way
  EXPECT_EQ(dlg->m_progress.GetPos(), 33);
  SetProgressStep(0, 1);
  EXPECT_EQ(dlg->m_progress.GetPos(), 0);

  HideProgress();
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_nCancel, 1);
  EXPECT_TRUE(ProgressCancelled());  // a loop testing it now stops at once
  EXPECT_TRUE(::IsWindowEnabled(panel_));
}

TEST_F(ProgressWindow, CancelRaisesTheFlagEnterDoesNothing) {
  dlg_runing* dlg = CreateProgressWindow(&panelWnd_);
  ASSERT_NE(dlg, nullptr);
  ShowProgress("正在排序");

  // Enter: the hidden default button, which does nothing.
  ::SendMessageA(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(dlg->m_nCancel, 0);
  EXPECT_TRUE(dlg->IsWindowVisible());

  // The Cancel button only asks: the window stays until the operation hides it.
  ::SendMessageA(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)dlg->m_btnCancel.m_hWnd);
  EXPECT_EQ(dlg->m_nCancel, 1);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_FALSE(::IsWindowEnabled(panel_));
  HideProgress();

  // Esc reaches the window through the operation's own pump.
  ShowProgress("正在排序");
  ASSERT_EQ(dlg->m_nCancel, 0);
  ::PostMessageA(dlg->m_btnCancel.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  Drain();
  EXPECT_EQ(dlg->m_nCancel, 1);
  HideProgress();
}

TEST_F(ProgressWindow, ForbiddenCancelIsEnabledAgainOnHiding) {
  dlg_runing* dlg = CreateProgressWindow(&panelWnd_);
  ASSERT_NE(dlg, nullptr);
  ShowProgress("正在重算卡积分", false);
  EXPECT_FALSE(dlg->m_btnCancel.IsWindowEnabled());
  HideProgress();
  EXPECT_TRUE(dlg->m_btnCancel.IsWindowEnabled());
  ShowProgress("正在读取数据...");
  EXPECT_TRUE(dlg->m_btnCancel.IsWindowEnabled());
  HideProgress();
}

// Before the main panel exists, and after it went, the window works alone
// and the steps of an operation do nothing without it.
TEST_F(ProgressWindow, WithoutPanelOrWindow) {
  dlg_runing* kept = g_pProgressDlg;
  g_pProgressDlg = nullptr;
  ShowProgress("正在读取数据...");
  SetProgressPercent(50);
  EXPECT_FALSE(ProgressCancelled());
  HideProgress();
  InvalidateMainPanel();
  g_pProgressDlg = kept;

  dlg_runing* dlg = CreateProgressWindow(nullptr);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(::GetWindow(dlg->m_hWnd, GW_OWNER), nullptr);
  ShowProgress("正在统计数据...");
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_nCancel, 0);
  HideProgress();
  EXPECT_EQ(dlg->m_nCancel, 1);
  InvalidateMainPanel();
}

}  // namespace
