// Shared parts of the docking tests: a manager installed on a frame that
// records the notifications it hears and answers them as a test chooses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace dockingtest {

struct Heard {
  WPARAM code;
  int action;  // KTNotifyAction only
  BOOL cancelled;
  CKTDockingPane* pane;
};

// A frame window that records WM_DOCKING_NOTIFY.
class RecordingFrame : public CFrameWnd {
 public:
  std::vector<Heard> heard;
  std::function<LRESULT(WPARAM, LPARAM)> answer;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class DockingFixture : public settingstest::Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::vector<int> Actions() const;

  RecordingFrame* frame = nullptr;
  CKTDockingPaneManager* manager = nullptr;
};

}  // namespace dockingtest
