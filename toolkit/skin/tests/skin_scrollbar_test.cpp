// Skinned scroll bars: layout, thumb positions and hit codes; the press
// loop on the scroll-bar control with injected mouse input and the fake
// clock (line and page repeat, thumb drag with snap-back, Shift, WM_QUIT, a
// window destroyed meanwhile); the control's painting; and the frame's
// non-client bars.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/kernel/wait.h"
#include "platform/user/display_port.h"
#include "toolkit/skin/skin_scrollbar.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// The range is inclusive at both ends, so the last position a bar can reach is max - page + 1:
// with 0 to 99 and a page of 10 that is 90, the figure the tests below count on.
SCROLLINFO Info(int min, int max, UINT page, int pos) {
  SCROLLINFO info = {sizeof info, SIF_ALL, min, max, page, pos, 0};
  return info;
}

// Gives the pure layout function a control-style bar 21 wide without creating a window. The
// visible flag has to be set by hand, because the hit test answers 0 for a hidden bar.
SCROLLBARPOSINFO Vertical(int length, int arrow, const SCROLLINFO& info) {
  SCROLLBARPOSINFO bar = {};
  bar.vertical = TRUE;
  bar.visible = TRUE;
  bar.barKind = SB_CTL;
  KTSkinCalcScrollBarLayout(bar, RECT{0, 0, 21, length}, info, arrow);
  return bar;
}

// ---- What the scroll bar's parent hears ----

struct Heard {
  // The position is the signed high word of wParam; it carries a value for the thumb commands.
  int command, pos;
  // Holds -1 for commands other than SB_THUMBTRACK, so a stale position can't be taken for a
  // tracked one.
  int trackPos;  // GetScrollInfo's SIF_TRACKPOS while a thumb is tracked
};

// Guards g_log alone: the window procedure appends on the test's thread while a Driver step may
// read the size on its own. The two settings below are set before input starts and are read on the
// test's thread, so they need no lock.
std::mutex g_logLock;
std::vector<Heard> g_log;
// What a line or page command moves the bar by; 0 leaves it.
int g_step = 0;
// Makes the parent destroy the bar from inside its scroll message, while the press loop that sent
// it is still on the stack.
bool g_destroyOnCommand = false;

// Returns a copy, so callers can walk it after the lock is gone.
std::vector<Heard> Log() {
  std::lock_guard<std::mutex> lock(g_logLock);
  return g_log;
}
size_t LogSize() { return Log().size(); }

// Serves both kinds of bar: lParam holds the control's handle, or null when the window's own bar
// scrolls. Each command is logged first; then the bar is destroyed or moved, as the test has
// chosen.
LRESULT CALLBACK ScrollParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
    HWND bar = reinterpret_cast<HWND>(lParam);
    const int kind = bar ? SB_CTL : (msg == WM_VSCROLL ? SB_VERT : SB_HORZ);
    HWND target = bar ? bar : hwnd;
    const int command = LOWORD(wParam);
    SCROLLINFO info = {sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(target, kind, &info);
    {
      // The lock ends with this block, before DestroyWindow or SetScrollPos can run window
      // procedures. One of them logging again on this thread would otherwise lock a mutex that
      // isn't recursive.
      std::lock_guard<std::mutex> lock(g_logLock);
      g_log.push_back({command, (short)HIWORD(wParam), command == SB_THUMBTRACK ? info.nTrackPos : -1});
    }
    if (g_destroyOnCommand && bar) {
      DestroyWindow(bar);
      return 0;
    }
    // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN are 0 to 3, so this leaves out the thumb
    // commands and SB_ENDSCROLL. With a step of 10, a page down at 40 sets 50.
    if (g_step && command >= SB_LINEUP && command <= SB_PAGEDOWN) {
      const int sign = (command == SB_LINEUP || command == SB_PAGEUP) ? -1 : 1;
      SetScrollPos(target, kind, GetScrollPos(target, kind) + sign * g_step, TRUE);
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Runs steps on another thread, each once the test's thread has nothing
// left to do and waits for messages.
class Driver {
 public:
  // Has to be built on the thread that will run the press loop, since that thread's id is what Run
  // waits on. The steps may start before the constructor's caller goes on.
  explicit Driver(std::vector<std::function<void()>> steps)
      : m_threadId(GetCurrentThreadId()), m_steps(std::move(steps)), m_thread([this] { Run(); }) {}
  // Waits for the remaining steps. The tests put the Driver in an inner block, so the variables
  // that the steps capture outlive it and are read only after the join.
  ~Driver() { m_thread.join(); }

 private:
  void Run() {
    for (auto& step : m_steps) {
      // If the wait fails, the remaining steps are dropped, so a release among them won't be
      // injected.
      if (!platform::WaitUntilThreadBlocked(m_threadId)) return;
      step();
    }
  }
  DWORD m_threadId;
  std::vector<std::function<void()>> m_steps;
  // Declared last because members are initialised in this order: the thread starts at once and
  // reads the id and the steps.
  std::thread m_thread;
};

void Advance(UINT ms) { platform::FakeClock::Advance(ms); }
void MoveTo(POINT p) { platform::display::InjectMouseMove(p.x, p.y); }
// Takes screen coordinates. The move comes first, so the cursor is already at the point when the
// button goes down.
void Press(POINT p) {
  platform::display::InjectMouseMove(p.x, p.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, p.x, p.y);
}
void Release(POINT p) { platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, p.x, p.y); }

}  // namespace

// ---- Layout ----

TEST(SkinScrollBarLayout, ArrowsThumbAndTrack) {
  // With 200 pixels and arrows of 21 the track is 158 long. A page of 5 in 10 gives a thumb of 79
  // and leaves cpx, the pixels it can travel, at 79. Position 90 of 90 puts a thumb of 16 at 21 +
  // 142 = 163. In the 30 pixel bar the arrows shrink to 15 each.
  struct Row {
    const char* what;
    int length, arrow;
    SCROLLINFO info;
    int upArrow, downArrow, thumb, cpx, thumbTop, thumbBottom;
  } rows[] = {
      {"at the start", 200, 21, Info(0, 99, 10, 0), 21, 179, 16, 142, 21, 37},
      {"at the end", 200, 21, Info(0, 99, 10, 90), 21, 179, 16, 142, 163, 179},
      {"page in proportion", 200, 21, Info(0, 9, 5, 0), 21, 179, 79, 79, 21, 100},
      {"shorter than two arrows", 30, 21, Info(0, 99, 10, 0), 15, 15, 16, 0, 15, 31},
      {"page equal to the range", 200, 21, Info(0, 9, 10, 0), 21, 179, 158, 0, 20, 178},
      {"minimum thumb", 200, 21, Info(0, 999, 1, 0), 21, 179, 16, 142, 21, 37},
      {"minimum thumb of half a long arrow", 200, 40, Info(0, 999, 1, 0), 40, 160, 20, 100, 40, 60},
  };
  for (const Row& row : rows) {
    const SCROLLBARPOSINFO bar = Vertical(row.length, row.arrow, row.info);
    EXPECT_EQ(bar.pxUpArrow, row.upArrow) << row.what;
    EXPECT_EQ(bar.pxDownArrow, row.downArrow) << row.what;
    EXPECT_EQ(bar.cpxThumb, row.thumb) << row.what;
    EXPECT_EQ(bar.cpx, row.cpx) << row.what;
    EXPECT_EQ(bar.pxThumbTop, row.thumbTop) << row.what;
    EXPECT_EQ(bar.pxThumbBottom, row.thumbBottom) << row.what;
  }
}

// Maps pixels to positions over the thumb's travel: (92 - 21) * 90 / 142 = 45, and pixels outside
// the travel clamp to 0 or 90. The hit codes then check the boundaries between parts.
TEST(SkinScrollBarLayout, PositionsFromPixelsAndHitCodes) {
  const SCROLLBARPOSINFO bar = Vertical(200, 21, Info(0, 99, 10, 0));
  struct {
    int px, pos;
  } positions[] = {{0, 0}, {20, 0}, {21, 0}, {92, 45}, {162, 89}, {163, 90}, {500, 90}};
  for (const auto& row : positions) EXPECT_EQ(KTSkinScrollPosFromPixel(bar, row.px), row.pos) << row.px;
  SCROLLBARPOSINFO noPage = bar;
  // Without a page the last position is max itself, 99, and not the 100 that max - page + 1 would
  // give.
  noPage.page = 0;
  EXPECT_EQ(KTSkinScrollPosFromPixel(noPage, 500), 99);

  const SCROLLBARPOSINFO middle = Vertical(200, 21, Info(0, 99, 10, 45));  // thumb 92..108
  // Each part includes its first pixel and excludes its end: 20 is still the first arrow and 21
  // the track, 107 the thumb and 108 the track after it. The last row lies one pixel beyond the
  // width of 21 and hits nothing.
  struct {
    POINT pt;
    int hit;
  } hits[] = {{{5, 0}, 60},  {{5, 20}, 60}, {{5, 21}, 62},  {{5, 91}, 62},  {{5, 92}, 64},
              {{5, 107}, 64}, {{5, 108}, 63}, {{5, 178}, 63}, {{5, 179}, 61}, {{21, 100}, 0}};
  for (const auto& row : hits) EXPECT_EQ(KTSkinHitTestScrollBar(middle, row.pt), row.hit) << row.pt.y;
  SCROLLBARPOSINFO hidden = middle;
  hidden.visible = FALSE;
  EXPECT_EQ(KTSkinHitTestScrollBar(hidden, POINT{5, 100}), 0);
}

// ---- The control ----

class SkinScrollBarControl : public ControlSkinTest {
 protected:
  void SetUp() override {
    ControlSkinTest::SetUp();
    static bool registered = false;
    // A class name can be registered once per process, while SetUp runs for each test; the static
    // flag keeps it to the first.
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &ScrollParentProc;
      wc.lpszClassName = "SkinScrollParent";
      RegisterClassA(&wc);
      registered = true;
    }
    // No lock is needed here, as each Driver has been joined at the end of its block.
    g_log.clear();
    g_step = 0;
    g_destroyOnCommand = false;
    // Gives each test the same starting cursor position, wherever the previous one left it; Pump
    // then handles what the move causes.
    platform::display::InjectMouseMove(1200, 700);
    Pump();
  }
  // A vertical bar of 21 x 200 at (20, 20) of its parent, range 0-99,
  // page 10: arrows end at 21 and start at 179, the thumb is 16 long and
  // moves over 142 pixels.
  HWND Bar(DWORD style = SBS_VERT, int pos = 0) {
    HWND parent = Make("SkinScrollParent", WS_POPUP | WS_VISIBLE, 0, 300, 300);
    HWND bar = Track(CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | style, 20, 20, 21, 200, parent,
                                     nullptr, nullptr, nullptr));
    SCROLLINFO info = Info(0, 99, 10, pos);
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    Pump();
    return bar;
  }
  // Turns client coordinates of the bar into the screen coordinates that injected input takes.
  static POINT At(HWND bar, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(bar, &p);
    return p;
  }
  static std::vector<int> Commands() {
    std::vector<int> out;
    for (const Heard& h : Log()) out.push_back(h.command);
    return out;
  }
};

TEST_F(SkinScrollBarControl, ScrollBarControlsGetTheirObject) {
  Load();
  HWND bar = Bar();
  EXPECT_NE(dynamic_cast<CKTSkinObjectScrollBar*>(KTSkinManager()->Lookup(bar)), nullptr);
}

// Each step notes the log size before it acts, so an entry shows the result of the step before. If
// the double-click time is 500 ms, the first repeat is due at 400 ms and later ones 50 ms apart: 1
// command at once, still 1 after 399 ms, 2 after 400 and 3 after 450.
TEST_F(SkinScrollBarControl, AHeldArrowRepeatsAfterFourFifthsThenEveryTenth) {
  Load();
  HWND bar = Bar();
  const UINT dbl = GetDoubleClickTime();
  const POINT arrow = At(bar, 10, 190);
  std::vector<size_t> seen;
  {
    Driver driver({[&] { seen.push_back(LogSize()); Advance(dbl * 4 / 5 - 1); },
                   [&] { seen.push_back(LogSize()); Advance(1); },
                   [&] { seen.push_back(LogSize()); Advance(dbl / 10); },
                   [&] { seen.push_back(LogSize()); Release(arrow); }});
    Press(arrow);
    // The press loop runs inside this call, so it returns only after the Driver's last step has
    // released the button.
    Pump();
  }
  EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 2, 3}));
  EXPECT_EQ(Commands(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinScrollBarControl, PageRepeatStopsWhenTheThumbReachesTheCursor) {
  Load();
  g_step = 10;
  HWND bar = Bar();
  const UINT dbl = GetDoubleClickTime();
  const POINT track = At(bar, 10, 100);
  {
    std::vector<std::function<void()>> steps = {[&] { Advance(dbl * 4 / 5); }};
    // Six periods are more than needed: the press and the first delay give two pages, three
    // periods give the rest, and the others must pass without a command.
    for (int i = 0; i < 6; ++i) steps.push_back([&] { Advance(dbl / 10); });
    steps.push_back([&] { Release(track); });
    Driver driver(steps);
    Press(track);
    Pump();
  }
  // Pages end at 10, 20, 30, 40 and 50; at 50 the thumb (100-116) is under
  // the cursor.
  EXPECT_EQ(Commands(), (std::vector<int>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN,
                                          SB_ENDSCROLL}));
  // At 40 the thumb covers 84 to 99 and just misses the cursor at 100, so one more page is due; at
  // 50 it starts at 100 and paging stops.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
}

TEST_F(SkinScrollBarControl, DraggingTheThumbTracksSnapsBackAndResumes) {
  Load();
  HWND bar = Bar();
  // Pressed 4 pixels into the thumb (21-37).
  const POINT thumb = At(bar, 10, 25);
  {
    // The 4 pixels between the thumb's top and the press are kept during the drag: a cursor at 100
    // puts the top at 96, and (96 - 21) * 90 / 142 = 47.5 becomes 48. At 120 the top is 116 and
    // 60.2 becomes 60.
    Driver driver({[&] { MoveTo(At(bar, 10, 100)); },           // thumb at 96: position 48
                   [&] { MoveTo(At(bar, 10 + 21 * 9, 100)); },  // far off: back to 21, position 0
                   [&] { MoveTo(At(bar, 10 + 21 * 7, 120)); },  // within reach again: 116, position 60
                   [&] { Release(At(bar, 10 + 21 * 7, 120)); }});
    Press(thumb);
    Pump();
  }
  const std::vector<Heard> log = Log();
  // Stops the test on a wrong size, because the loop below indexes a table of six rows by the
  // log's length.
  ASSERT_EQ(log.size(), 6u);
  const int expected[][2] = {{SB_THUMBTRACK, 0},  {SB_THUMBTRACK, 48},   {SB_THUMBTRACK, 0},
                             {SB_THUMBTRACK, 60}, {SB_THUMBPOSITION, 60}, {SB_ENDSCROLL, 0}};
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].command, expected[i][0]) << i;
    EXPECT_EQ(log[i].pos, expected[i][1]) << i;
  }
  // GetScrollInfo reports the dragged position while the thumb is tracked.
  EXPECT_EQ(log[1].trackPos, 48);
  // The parent leaves the bar where it is, as g_step is 0, so these values come from the drag and
  // not from a stored position.
  EXPECT_EQ(log[3].trackPos, 60);
}

TEST_F(SkinScrollBarControl, ShiftOnTheTrackCentresTheThumbOnTheCursor) {
  Load();
  HWND bar = Bar();
  const POINT track = At(bar, 10, 100);
  auto* object = dynamic_cast<CKTSkinObjectScrollBar*>(KTSkinManager()->Lookup(bar));
  ASSERT_NE(object, nullptr);
  {
    // The press as the control's handler gives it, with Shift down.
    Driver driver({[&] { Release(track); }});
    // Returns once the Driver releases the button. It takes client coordinates, and the last
    // argument stands for Shift, so no key has to be injected.
    object->TrackScrollBar(10, 100, &object->GetControlBar(), TRUE);
  }
  Pump();
  // The thumb (16 long) starts 8 above the cursor: at 92, position 45.
  const std::vector<Heard> log = Log();
  // Looser than an exact count: the checks need the first two entries and the last.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0].command, SB_THUMBTRACK);
  EXPECT_EQ(log[1].command, SB_THUMBTRACK);
  EXPECT_EQ(log[1].pos, 45);
  EXPECT_EQ(log.back().command, SB_ENDSCROLL);
}

TEST_F(SkinScrollBarControl, QuitEndsTrackingAndStaysQueued) {
  Load();
  HWND bar = Bar();
  const POINT arrow = At(bar, 10, 5);
  const DWORD thread = GetCurrentThreadId();
  bool quit = false;
  WPARAM code = 0;
  {
    Driver driver({[&] { PostThreadMessageA(thread, WM_QUIT, 7, 0); }});
    Press(arrow);
    MSG msg;
    // Peeks by hand instead of calling Pump, so that the test itself takes WM_QUIT and its exit
    // code from the queue after the press loop has ended.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        code = msg.wParam;
        break;
      }
      DispatchMessageA(&msg);
    }
  }
  EXPECT_TRUE(quit);
  EXPECT_EQ(code, 7u);
  // Tracking ended by WM_QUIT sends no SB_ENDSCROLL, unlike a release.
  EXPECT_EQ(Commands(), (std::vector<int>{SB_LINEUP}));
  // The injected button is still down at this point; releasing it keeps that state out of later
  // tests.
  Release(arrow);
  Pump();
}

// No Driver is needed: the first command destroys the bar, and Pump returns only if the loop
// notices that by itself. No SB_ENDSCROLL follows, and the manager must have dropped its object
// for the handle.
TEST_F(SkinScrollBarControl, AHandlerDestroyingTheBarEndsTrackingCleanly) {
  Load();
  HWND bar = Bar();
  g_destroyOnCommand = true;
  const POINT arrow = At(bar, 10, 190);
  Press(arrow);
  Pump();
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_EQ(Commands(), (std::vector<int>{SB_LINEDOWN}));
  Release(arrow);
  Pump();
  EXPECT_EQ(KTSkinManager()->Lookup(bar), nullptr);
}

TEST_F(SkinScrollBarControl, TheControlIsPaintedFromTheSkin) {
  Load();
  HWND bar = Bar(SBS_VERT, 45);  // thumb 92..108
  Canvas canvas(21, 200);
  Print(bar, canvas);
  EXPECT_EQ(canvas.At(10, 5), PartColor(kTagScrollBar, 1, 1));     // up arrow, normal
  EXPECT_EQ(canvas.At(10, 195), PartColor(kTagScrollBar, 1, 5));   // down arrow, normal
  EXPECT_EQ(canvas.At(10, 50), PartColor(kTagScrollBar, 6, 1));    // track before the thumb
  EXPECT_EQ(canvas.At(10, 100), PartColor(kTagScrollBar, 3, 1));   // thumb
  EXPECT_EQ(canvas.At(10, 150), PartColor(kTagScrollBar, 7, 1));   // track after it
  // A hot part follows the mouse.
  SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(10, 195));
  Print(bar, canvas);
  EXPECT_EQ(canvas.At(10, 195), PartColor(kTagScrollBar, 1, 6));
  // The messages are sent straight to the control, so the real cursor plays no part; leaving must
  // put the arrow back from state 6 to 5.
  SendMessageA(bar, WM_MOUSELEAVE, 0, 0);
  Print(bar, canvas);
  EXPECT_EQ(canvas.At(10, 195), PartColor(kTagScrollBar, 1, 5));
  // Disabled: arrows disabled, no thumb.
  EnableWindow(bar, FALSE);
  Print(bar, canvas);
  EXPECT_EQ(canvas.At(10, 5), PartColor(kTagScrollBar, 1, 4));
  // The same pixel showed the thumb before. With the thumb gone, the disabled track is expected
  // there.
  EXPECT_EQ(canvas.At(10, 100), PartColor(kTagScrollBar, 7, 4));
}

// Tells two similar styles apart: SBS_SIZEGRIP paints part 10 of the skin, while SBS_SIZEBOX alone
// shows the parent's brush.
TEST_F(SkinScrollBarControl, ASizeGripShowsTheSizeBoxOnTheParentsBackground) {
  Load();
  HBRUSH brush = CreateSolidBrush(RGB(3, 4, 5));
  ParentBrush() = brush;
  HWND parent = Parent();
  HWND grip = Track(CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 0, 0, 16, 16, parent,
                                    nullptr, nullptr, nullptr));
  HWND box = Track(CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, 20, 0, 16, 16, parent,
                                   nullptr, nullptr, nullptr));
  Canvas canvas(16, 16);
  Print(grip, canvas);
  EXPECT_EQ(canvas.At(8, 8), PartColor(kTagScrollBar, 10, 1));
  Print(box, canvas);
  EXPECT_EQ(canvas.At(8, 8), RGB(3, 4, 5));
  // Cleared before the brush is deleted, so the parent is not left with a dead handle.
  ParentBrush() = nullptr;
  DeleteObject(brush);
}

// ---- The frame's non-client bars ----

TEST_F(SkinScrollBarControl, NonClientBarsAreSkinnedAndTracked) {
  Load();
  HWND w = Make("SkinScrollParent", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 200, 200);
  SCROLLINFO info = Info(0, 99, 10, 0);
  SetScrollInfo(w, SB_VERT, &info, TRUE);
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  RECT client;
  GetClientRect(w, &client);
  // The popup has no border, so the client area loses only the skin's bar width of 21.
  EXPECT_EQ(client.right, 200 - 21);
  // The bar lies outside the client area, so the pixel is read through a window DC, which has to
  // be released each time.
  auto windowPixel = [&](int x, int y) {
    HDC dc = GetWindowDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  };
  EXPECT_EQ(windowPixel(190, 195), PartColor(kTagScrollBar, 1, 5));
  EXPECT_EQ(windowPixel(190, 25), PartColor(kTagScrollBar, 3, 1));
  // A new position through the replaced function moves the skinned thumb.
  SetScrollPos(w, SB_VERT, 90, TRUE);
  // At 90 the thumb has moved to 163, so the pixel that showed it at position 0 is now track
  // before the thumb.
  EXPECT_EQ(windowPixel(190, 25), PartColor(kTagScrollBar, 6, 1));
  // A press on the second arrow scrolls the window itself.
  POINT arrow = {190, 195};
  // Works for a point in the bar because, without caption or border, the client area and the
  // window share their top left corner.
  ClientToScreen(w, &arrow);
  {
    Driver driver({[&] { Release(arrow); }});
    Press(arrow);
    Pump();
  }
  // The clock stands still between press and release, so there is no repeat.
  EXPECT_EQ(Commands(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
}
