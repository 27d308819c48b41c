/*
 * Puts a docking manager on a live frame window and logs each docking notification the frame
 * receives, so tests can check what was announced and in what order.
 */
#include "toolkit/docking/tests/docking_fixture.h"

#include "platform/user/tests/wm_fixture.h"

namespace dockingtest {

LRESULT RecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DOCKING_NOTIFY) return CFrameWnd::WindowProc(message, wParam, lParam);
  Heard h{wParam, -1, FALSE, nullptr};
  // The code decides what lParam points to; for codes not handled here the pane stays null.
  if (wParam == KTNotifyAction) {
    auto* pAction = reinterpret_cast<DockingPaneAction*>(lParam);
    h.action = pAction->action;
    h.cancelled = pAction->bCancel;
    h.pane = pAction->pPane;
  } else if (wParam == KTNotifyPaneClosed || wParam == KTNotifyShowWindow) {
    h.pane = reinterpret_cast<CKTDockingPane*>(lParam);
  }
  // Logged before answer runs, so cancelled keeps the incoming value even if the answer sets
  // bCancel.
  heard.push_back(h);
  return answer ? answer(wParam, lParam) : 0;
}

void DockingFixture::SetUp() {
  Fixture::SetUp();
  frame = new RecordingFrame;
  ASSERT_TRUE(frame->Create(nullptr, "docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  manager = new CKTDockingPaneManager;
  ASSERT_TRUE(manager->InstallDockingPanes(frame));
}

void DockingFixture::TearDown() {
  // Goes before its frame; a derived TearDown that deleted it earlier must have nulled the
  // pointer.
  delete manager;
  if (frame) frame->DestroyWindow();  // the frame deletes itself
  wmtest::ExpectNothingHeld();
  Fixture::TearDown();
}

std::vector<int> DockingFixture::Actions() const {
  std::vector<int> list;
  for (const Heard& h : frame->heard)
    if (h.code == KTNotifyAction) list.push_back(h.action);
  return list;
}

}  // namespace dockingtest
