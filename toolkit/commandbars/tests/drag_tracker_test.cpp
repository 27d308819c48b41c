// The customise drag between toolbars: the outcomes of a drag, its cursors,
// a target that goes away mid-drag, drags that cannot start, and Alt+drag
// end to end on a frame holding two toolbars.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

class DragTracker : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame<CustomizableFrame>();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    first = AddBar("工具一", 0xE850, kFirstCommand);
    second = AddBar("工具二", 0xE851, kFirstCommand + 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    tracker = bars->GetDragTracker();
    recorder = Make(0, u"WmTestW", WS_POPUP, 0, 0, 1, 1, nullptr,
                    [this](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                      if (m != WM_APP) return false;
                      cursors.push_back(::GetCursor());
                      targets.push_back(tracker->GetTarget());
                      if (onProbe) onProbe();
                      *r = 0;
                      return true;
                    });
  }

  CKTToolBar* AddBar(const char* title, UINT id, UINT firstCommand) {
    CKTToolBar* bar = bars->Add(title, id);
    if (!bar) return nullptr;
    UINT ids[3] = {firstCommand, firstCommand + 1, firstCommand + 2};
    bar->SetButtons(ids, 3);
    return bar;
  }

  // Queued drag steps, read by the tracker's loop in order. Points are in
  // screen coordinates.
  void QueueMove(CPoint pt, WPARAM keys = MK_LBUTTON) {
    frame->ScreenToClient(&pt);
    frame->PostMessage(WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y));
  }
  void QueueRelease(CPoint pt) {
    frame->ScreenToClient(&pt);
    frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }
  void QueueKey(UINT message, UINT vk) { frame->PostMessage(message, vk, 0); }
  // Records the cursor and the target at this point of the drag.
  void QueueProbe() { ::PostMessageA(recorder, WM_APP, 0, 0); }

  CPoint Centre(CKTCommandBar* bar, int index) { return ControlScreenRect(bar, index).CenterPoint(); }
  // A point of the frame's client area under no bar.
  CPoint Nowhere() {
    CRect rc;
    frame->GetClientRect(&rc);
    CPoint pt(rc.Width() / 2, rc.bottom - 20);
    frame->ClientToScreen(&pt);
    return pt;
  }

  CustomizableFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* first = nullptr;
  CKTToolBar* second = nullptr;
  CommandBarDragTracker* tracker = nullptr;
  HWND recorder = nullptr;
  std::vector<HCURSOR> cursors;
  std::vector<CKTCommandBar*> targets;
  std::function<void()> onProbe;
};

TEST_F(DragTracker, OutcomesOfADrag) {
  enum Step { kOverSecond, kOverNowhere, kRelease, kEscape, kRight, kCtrlMove, kCancelMode };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    DROPEFFECT result;
    int added;  // controls the second bar gained (a drop adds one)
  } cases[] = {
      {"moved onto the other bar", {kOverSecond, kRelease}, KT_DRAG_MOVED, 1},
      {"copied with Ctrl", {kOverSecond, kCtrlMove, kRelease}, KT_DRAG_COPIED, 1},
      {"released over no bar after moving", {kOverSecond, kOverNowhere, kRelease}, KT_DRAG_NONE, 0},
      {"never moved", {kRelease}, KT_DRAG_CANCELLED, 0},
      {"Escape", {kOverSecond, kEscape, kRelease}, KT_DRAG_CANCELLED, 0},
      {"right button", {kOverSecond, kRight, kRelease}, KT_DRAG_CANCELLED, 0},
      {"capture lost", {kOverSecond, kCancelMode, kRelease}, KT_DRAG_CANCELLED, 0},
  };
  const int firstCount = first->GetControlCount();
  const int secondCount = second->GetControlCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put the second bar back as it was.
    while (second->GetControlCount() > secondCount) second->GetControls()->Remove(second->GetControl(0));
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    const CPoint over = Centre(second, 1);
    for (Step s : c.steps) {
      switch (s) {
        case kOverSecond: QueueMove(over); break;
        case kOverNowhere: QueueMove(Nowhere()); break;
        case kRelease: QueueRelease(over); break;
        case kEscape: QueueKey(WM_KEYDOWN, VK_ESCAPE); break;
        case kRight: frame->PostMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 0); break;
        case kCtrlMove: QueueMove(over + CPoint(1, 0), MK_LBUTTON | MK_CONTROL); break;
        case kCancelMode: frame->PostMessage(WM_CANCELMODE); break;
      }
    }
    EXPECT_EQ(tracker->Track(first->GetControl(0), FALSE), c.result);
    EXPECT_EQ(second->GetControlCount(), secondCount + c.added);
    EXPECT_EQ(first->GetControlCount(), firstCount);  // the tracker itself takes nothing away
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(tracker->GetTarget(), nullptr);
    wmtest::Pump();
  }
}

TEST_F(DragTracker, TheCursorFollowsTheTargetAndTheCtrlKey) {
  const CPoint over = Centre(second, 1);
  QueueMove(Nowhere());
  QueueProbe();                       // no target
  QueueMove(over);
  QueueProbe();                       // moving
  QueueKey(WM_KEYDOWN, VK_CONTROL);
  QueueProbe();                       // copying
  QueueKey(WM_KEYUP, VK_CONTROL);
  QueueProbe();                       // moving again
  QueueKey(WM_KEYDOWN, 'A');          // swallowed
  QueueRelease(over);
  EXPECT_EQ(tracker->Track(first->GetControl(0), FALSE), static_cast<DROPEFFECT>(KT_DRAG_MOVED));
  const std::vector<HCURSOR> expected = {tracker->GetNoDropCursor(), tracker->GetMoveCursor(),
                                         tracker->GetCopyCursor(), tracker->GetMoveCursor()};
  EXPECT_EQ(cursors, expected);
  EXPECT_EQ(targets, (std::vector<CKTCommandBar*>{nullptr, second, second, second}));
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_ARROW));

  // The forced copy cursor shows over every target.
  cursors.clear();
  targets.clear();
  QueueMove(over);
  QueueProbe();
  QueueKey(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(tracker->Track(first->GetControl(0), TRUE), static_cast<DROPEFFECT>(KT_DRAG_CANCELLED));
  EXPECT_EQ(cursors, std::vector<HCURSOR>{tracker->GetCopyCursor()});
}

TEST_F(DragTracker, ATargetDestroyedDuringTheDragGetsNoDrop) {
  const int secondCount = second->GetControlCount();
  const CPoint over = Centre(second, 1);
  QueueMove(over);
  QueueProbe();
  onProbe = [this] { second->DestroyWindow(); };
  QueueProbe();
  QueueRelease(over);
  // The target went with its window: released without one after moving.
  EXPECT_EQ(tracker->Track(first->GetControl(0), FALSE), static_cast<DROPEFFECT>(KT_DRAG_NONE));
  EXPECT_EQ(targets, (std::vector<CKTCommandBar*>{second, nullptr}));
  EXPECT_FALSE(tracker->IsRegistered(second));
  EXPECT_EQ(second->GetControlCount(), secondCount);
}

TEST_F(DragTracker, AQuitMessageEndsTheDragAndStaysQueued) {
  const int secondCount = second->GetControlCount();
  QueueMove(Centre(second, 1));
  ::PostQuitMessage(3);
  EXPECT_EQ(tracker->Track(first->GetControl(0), FALSE), static_cast<DROPEFFECT>(KT_DRAG_CANCELLED));
  EXPECT_EQ(second->GetControlCount(), secondCount);
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  wmtest::Pump();
}

// A drag that cannot start leaves the control on its bar: no control, a
// manager without a site window, or a capture that another window takes
// straight back.
TEST_F(DragTracker, ADragThatCannotStartKeepsTheControl) {
  CKTControl* control = first->GetControl(0);
  const int firstCount = first->GetControlCount();
  EXPECT_EQ(tracker->Track(nullptr, FALSE), static_cast<DROPEFFECT>(KT_DRAG_CANCELLED));

  CKTCommandBars* lone = static_cast<CKTCommandBars*>(RUNTIME_CLASS(CKTCommandBars)->CreateObject());
  ASSERT_NE(lone, nullptr);
  EXPECT_EQ(lone->GetDragTracker()->Track(control, FALSE), static_cast<DROPEFFECT>(KT_DRAG_CANCELLED));
  lone->InternalRelease();

  bool grab = true;
  HWND grabber = Make(0, u"WmTestW", WS_POPUP, 0, 0, 1, 1, nullptr,
                      [&grab](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
                        if (m == WM_CAPTURECHANGED && grab) {
                          grab = false;
                          ::SetCapture(h);
                        }
                        return false;
                      });
  ::SetCapture(grabber);
  control->CustomizeStartDrag(CPoint(2, 2));
  EXPECT_EQ(::GetCapture(), grabber);
  EXPECT_FALSE(grab);
  EXPECT_EQ(first->GetControlCount(), firstCount);
  EXPECT_EQ(first->GetControl(0), control);
  ::ReleaseCapture();
}

// Alt+drag of a toolbar button moves it to the other toolbar; with Ctrl
// too it copies it.
TEST_F(DragTracker, AltDragMovesAndCtrlAltDragCopiesAButton) {
  using platform::display::InjectKey;
  using platform::display::InjectMouseButton;
  using platform::display::InjectMouseMove;
  using platform::display::MouseButton;
  ASSERT_TRUE(bars->IsCustomizeAvail());
  ASSERT_TRUE(bars->GetCommandBarsOptions()->AltDragCustomization);
  struct Case {
    bool ctrl;
    int firstCount;
    int secondCount;
  } cases[] = {{false, -1, 1}, {true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctrl ? "Ctrl+Alt" : "Alt");
    const int firstCount = first->GetControlCount();
    const int secondCount = second->GetControlCount();
    const int movedId = first->GetControl(0)->GetID();
    const CPoint from = Centre(first, 0);
    const CPoint to = Centre(second, 1);
    InjectKey(VK_MENU, 0, true);
    if (c.ctrl) InjectKey(VK_CONTROL, 0, true);
    InjectMouseMove(from.x, from.y);
    InjectMouseButton(MouseButton::Left, true, from.x, from.y);
    InjectMouseMove(from.x + 5, from.y);
    InjectMouseMove(to.x, to.y);
    InjectMouseButton(MouseButton::Left, false, to.x, to.y);
    if (c.ctrl) InjectKey(VK_CONTROL, 0, false);
    InjectKey(VK_MENU, 0, false);
    wmtest::Pump();
    EXPECT_EQ(::GetCapture(), nullptr);
    bars->RecalcFrameLayout(FALSE);
    Wait(GetDoubleClickTime() + 1);  // the next press is no double click
    if (c.ctrl) {
      // The copy lands on the second bar; the original stays on the first.
      EXPECT_EQ(first->GetControlCount(), firstCount + c.firstCount);
      EXPECT_EQ(first->GetControl(0)->GetID(), movedId);
    } else {
      EXPECT_EQ(first->GetControlCount(), firstCount + c.firstCount);
      EXPECT_NE(first->GetControl(0)->GetID(), movedId);
    }
    EXPECT_EQ(second->GetControlCount(), secondCount + c.secondCount);
    EXPECT_NE(second->GetControls()->FindControlEx(0, movedId, FALSE, FALSE), nullptr);
  }
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

// Bars are tried from the last registered: a bar inside another one is the
// target over its own area.
TEST_F(DragTracker, TheLastRegisteredBarUnderTheCursorIsTried) {
  CRect rcSecond;
  second->GetClientRect(&rcSecond);
  TestBar* inner = new TestBar;
  inner->SetCommandBars(bars);
  ASSERT_TRUE(inner->Make(second, ktBarTop, CRect(0, 0, rcSecond.Width(), rcSecond.Height())));
  ASSERT_TRUE(tracker->IsRegistered(inner));
  CPoint over = Centre(second, 1);
  QueueMove(over);
  QueueProbe();
  QueueKey(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(tracker->Track(first->GetControl(0), FALSE), static_cast<DROPEFFECT>(KT_DRAG_CANCELLED));
  EXPECT_EQ(targets, std::vector<CKTCommandBar*>{inner});
  inner->DestroyWindow();
  inner->InternalRelease();
}

}  // namespace
}  // namespace cbtest
