/*
 * Runs the splitter's modal drag loop on injected input. The events are queued before Track is
 * called, because Track does not return until the drag ends and takes them from the queue itself.
 * Its result tells accepted from cancelled, and the bar rectangle passed in is moved in place.
 */
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/foundation/splitter_tracker.h"

namespace {

using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

class SplitterTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(m_hWnd, nullptr);
    ::SetForegroundWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    m_wnd.Attach(m_hWnd);
    // Empties the queue of messages left by creation and focus, so the drag loop meets the
    // injected input first.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }
  void TearDown() override {
    // Detached before the window is destroyed, so the CWnd destructor finds no handle to destroy
    // again.
    m_wnd.Detach();
    ::DestroyWindow(m_hWnd);
    wmtest::ExpectNothingHeld();
  }
  HWND m_hWnd = nullptr;
  CWnd m_wnd;
};

TEST_F(SplitterTrackerTest, DragIsPinnedToTheBoundsAndAccepted) {
  CKTSplitterDragTracker tracker(FALSE, FALSE);
  CRect bar(100, 0, 104, 300);
  InjectMouseMove(130, 50);
  InjectMouseMove(350, 60);  // beyond the bound: pinned at 200
  InjectMouseMove(351, 60);  // same pinned place
  InjectMouseButton(MouseButton::Left, false, 351, 60);
  // The grab is 2 right of the bar's left edge, so x = 350 asks for left = 348, which is pinned to
  // 200. The limit holds the left edge; the width of 4 is kept, and the right edge ends at 204.
  EXPECT_TRUE(tracker.Track(&m_wnd, CRect(50, 0, 200, 300), bar, CPoint(102, 50), TRUE));
  EXPECT_EQ(bar, CRect(200, 0, 204, 300));
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SplitterTrackerTest, EscapeCancels) {
  CKTSplitterDragTracker tracker(TRUE, FALSE);
  CRect bar(0, 100, 400, 104);
  InjectMouseMove(50, 120);
  InjectKey(VK_ESCAPE, 1, true);
  // The pointer went from y = 102 to 120, so the bar moved by 18, from 100 to 118. Cancelling does
  // not put the rectangle back, so a caller has to look at the result before using it.
  EXPECT_FALSE(tracker.Track(&m_wnd, CRect(0, 20, 400, 280), bar, CPoint(50, 102), FALSE));
  EXPECT_EQ(bar, CRect(0, 118, 400, 122));
  EXPECT_EQ(::GetCapture(), nullptr);
  InjectKey(VK_ESCAPE, 1, false);  // the key is let go after the loop ended
  wmtest::Pump();
}

}  // namespace
