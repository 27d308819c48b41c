// Shared pieces of the status-bar tests: a bar that counts its layouts, a
// default theme that writes down the status-bar operations it is asked for
// (and then draws as the default theme does), and a fixture that makes a
// bar in the fixed-metric test face on a plain parent or on a frame with a
// sizing border.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/themes/default_theme.h"

namespace cbtest {

class CountingStatusBar : public CKTStatusBar {
 public:
  void RecalcLayout() override {
    ++m_nLayouts;
    CKTStatusBar::RecalcLayout();
  }
  int m_nLayouts = 0;
};

class StatusRecordingTheme : public CKTDefaultTheme {
 public:
  std::vector<std::string> calls;

  void FillStatusBar(CDC* pDC, CKTStatusBar* pBar) override {
    calls.push_back("Fill");
    CKTDefaultTheme::FillStatusBar(pDC, pBar);
  }
  void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) override {
    calls.push_back("Border(" + std::to_string(pPane->GetID()) + (bGripperPane ? ",last)" : ")"));
    CKTDefaultTheme::DrawStatusBarPaneBorder(pDC, rc, pPane, bGripperPane);
  }
  void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) override {
    calls.push_back("Separator(" + std::to_string(pPane->GetID()) + ")");
    CKTDefaultTheme::DrawStatusBarPaneSeparator(pDC, rc, pPane);
  }
  void DrawStatusBarPaneEntry(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) override {
    calls.push_back("Entry(" + std::to_string(pPane->GetID()) + ")");
    CKTDefaultTheme::DrawStatusBarPaneEntry(pDC, rc, pPane);
  }
  void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override {
    calls.push_back("Gripper");
    CKTDefaultTheme::DrawStatusBarGripper(pDC, rcClient);
  }
};

class StatusBarFixture : public CommandBarsFixture {
 protected:
  void TearDown() override {
    bar.reset();
    CommandBarsFixture::TearDown();
  }

  // A bar on a plain parent (no sizing border, no gripper) of a width, its
  // own font the test face at 12 pixels.
  CountingStatusBar* MakeBar(int cx = 300) {
    MakeParent();
    bar = std::make_unique<CountingStatusBar>();
    if (!bar->Create(CWnd::FromHandle(parent))) return nullptr;
    UseTestFont(bar.get());
    bar->MoveWindow(0, 0, cx, 22);
    return bar.get();
  }
  // A bar at the bottom of a frame with a sizing border.
  CountingStatusBar* MakeFrameBar(TestFrame** ppFrame = nullptr) {
    TestFrame* pFrame = MakeFrame();
    if (!pFrame) return nullptr;
    if (ppFrame) *ppFrame = pFrame;
    bar = std::make_unique<CountingStatusBar>();
    if (!bar->Create(pFrame)) return nullptr;
    UseTestFont(bar.get());
    pFrame->RecalcLayout();
    wmtest::Pump();
    return bar.get();
  }
  static void UseTestFont(CKTStatusBar* pBar, int nHeight = 12) {
    LOGFONT lf{};
    lf.lfHeight = -nHeight;
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "TamsTest");
    CFont font;
    font.CreateFontIndirect(&lf);
    pBar->SetFont(&font, FALSE);
  }
  // The width of a text in the bar's font.
  int TextWidth(const char* text) {
    CClientDC dc(bar.get());
    CFont* pOld = dc.SelectObject(bar->GetFont());
    const int cx = dc.GetTextExtent(text).cx;
    dc.SelectObject(pOld);
    return cx;
  }
  // A recording theme made current (the bar has no command bars).
  StatusRecordingTheme* UseRecordingTheme() {
    auto* pTheme = new StatusRecordingTheme;
    CKTPaintManager::SetCustomTheme(pTheme);
    return pTheme;
  }

  std::unique_ptr<CountingStatusBar> bar;
};

}  // namespace cbtest
