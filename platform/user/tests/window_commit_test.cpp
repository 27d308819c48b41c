// Commits of windows' surfaces, read back from the screen as a display
// composing at every moment would show it: no frame shows a paint half
// done, a window shown or resized before its paints end, or a window
// painted without the paints of its children that the same change owed;
// drawing outside a paint shows when its DC is released, or when a paint
// still waits, once the thread finds no message or keeps drawing; and a
// window that draws without pause has every commit shown, and a drawing
// never waits for a composition under way, only for the piece of it that
// copies the window, asleep.
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/compositor_internal.h"
#include "platform/user/core.h"
#include "platform/user/tests/frame_grabber.h"
#include "platform/user/tests/screen_pixels.h"
#include "platform/user/tests/wm_fixture.h"
#include "platform/user/window_commit.h"

using namespace wmtest;

namespace {

constexpr POINT kAt{300, 200};  // the window's place on the screen
constexpr SIZE kSmall{200, 150}, kLarge{300, 250};
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The colours of the window's two schemes: its top band, and its children.
constexpr COLORREF kBand[] = {RGB(200, 0, 0), RGB(0, 0, 200)};
constexpr COLORREF kChild[] = {RGB(0, 150, 0), RGB(150, 150, 0)};
// Children in a row, each painted on its own after the parent.
constexpr int kChildren = 5;
constexpr int kChildWidth = 30, kChildStep = 36;
RECT ChildRect(int i) { return RECT{10 + i * kChildStep, 60, 10 + i * kChildStep + kChildWidth, 100}; }

// Where the frames are read, in the window's client coordinates: the band,
// the body, each child, and a place only the large window covers.
constexpr int kSamples = 3 + kChildren;
constexpr int kBandAt = 0, kBodyAt = 1, kFarAt = 2, kChildAt = 3;
POINT Sample(int i) {
  switch (i) {
    case kBandAt: return POINT{100, 20};
    case kBodyAt: return POINT{150, 120};
    case kFarAt: return POINT{250, 200};
    default: {
      const RECT c = ChildRect(i - kChildAt);
      return POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
    }
  }
}

struct Picture {
  const char* name;
  std::vector<COLORREF> colours;
};

std::string Describe(const std::vector<COLORREF>& colours) {
  std::string text;
  for (COLORREF c : colours) {
    char one[16];
    std::snprintf(one, sizeof one, "%06lx ", static_cast<unsigned long>(c));
    text += one;
  }
  return text;
}

class CommitTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    desk_ = GetSysColor(COLOR_BACKGROUND);
  }

  // A popup whose paint fills its client white and then draws a band at
  // the top, over children that fill themselves; none clips another.
  void MakeWindow() {
    top_ = Make(0, u"WmTestW", WS_POPUP, kAt.x, kAt.y, kSmall.cx, kSmall.cy, nullptr,
                [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
                  if (m != WM_PAINT) return false;
                  PAINTSTRUCT ps;
                  HDC dc = BeginPaint(h, &ps);
                  RECT rc;
                  GetClientRect(h, &rc);
                  Fill(dc, rc, kWhite);
                  Fill(dc, RECT{0, 0, rc.right, 40}, kBand[scheme_]);
                  EndPaint(h, &ps);
                  *r = 0;
                  return true;
                });
    for (int i = 0; i < kChildren; ++i) {
      const RECT c = ChildRect(i);
      children_.push_back(Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, c.left, c.top, c.right - c.left,
                               c.bottom - c.top, top_, [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
                                 if (m != WM_PAINT) return false;
                                 PAINTSTRUCT ps;
                                 HDC dc = BeginPaint(h, &ps);
                                 Fill(dc, RECT{0, 0, kChildWidth, 40}, kChild[scheme_]);
                                 EndPaint(h, &ps);
                                 *r = 0;
                                 return true;
                               }));
    }
  }

  static void Fill(HDC dc, const RECT& rc, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
  }

  // The screen at the sample points.
  std::vector<COLORREF> Read() const {
    std::vector<COLORREF> out;
    for (int i = 0; i < kSamples; ++i) out.push_back(screentest::Pixel(kAt.x + Sample(i).x, kAt.y + Sample(i).y));
    return out;
  }

  Picture Desktop() const { return {"the desktop", std::vector<COLORREF>(kSamples, desk_)}; }
  Picture Painted(int scheme, bool large) const {
    Picture p{large ? "painted large" : "painted", std::vector<COLORREF>(kSamples, kChild[scheme])};
    p.colours[kBandAt] = kBand[scheme];
    p.colours[kBodyAt] = kWhite;
    p.colours[kFarAt] = large ? kWhite : desk_;
    return p;
  }

  COLORREF desk_ = 0;
  int scheme_ = 0;
  HWND top_ = nullptr;
  std::vector<HWND> children_;
};

// Each change to the window, with the pictures a frame may show while it is
// made (before and after); any other frame shows a paint half done.
TEST_F(CommitTest, NoFrameShowsAPaintHalfDone) {
  screentest::Compose();
  MakeWindow();
  struct Step {
    const char* change;
    std::function<void()> make;
    Picture before, after;
  };
  const Step steps[] = {
      // The surface holds nothing (black) until the first paint.
      {"shown", [&] { ShowWindow(top_, SW_SHOWNA); }, Desktop(), Painted(0, false)},
      // The parent's paint covers the children; they paint after it, each
      // when the loop gets to it.
      {"repainted with its children",
       [&] {
         scheme_ = 1;
         RedrawWindow(top_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
       },
       Painted(0, false), Painted(1, false)},
      // The same painted at once, every child in the one sequence.
      {"repainted at once",
       [&] {
         scheme_ = 0;
         RedrawWindow(top_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
       },
       Painted(1, false), Painted(0, false)},
      // The new part of the surface holds nothing until painted.
      {"resized",
       [&] { SetWindowPos(top_, nullptr, 0, 0, kLarge.cx, kLarge.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
       Painted(0, false), Painted(0, true)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    std::string halfDone;
    bool sawAfter = false;
    FrameGrabber grabber([&](const RECT&) {
      const std::vector<COLORREF> seen = Read();
      const bool before = seen == step.before.colours, after = seen == step.after.colours;
      sawAfter = sawAfter || after;
      if (!before && !after && halfDone.empty()) halfDone = Describe(seen);
    });
    step.make();
    Pump();
    platform::display::ComposeCommitted();
    EXPECT_GT(grabber.Frames(), 0);
    EXPECT_EQ(halfDone, "") << "a frame between " << step.before.name << " (" << Describe(step.before.colours)
                            << ") and " << step.after.name << " (" << Describe(step.after.colours) << ")";
    EXPECT_TRUE(sawAfter) << step.after.name << " never showed";
  }
}

// A window shown over another whose change is committed and not yet on the
// screen: until the new window's first paints end, the screen shows what
// lies under it, that change included, never the pixels it showed there
// before (a hole of the old picture in the new one).
TEST_F(CommitTest, AWindowShownShowsWhatIsUnderItUntilItsFirstPaintEnds) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  constexpr COLORREF kOver = RGB(90, 90, 90);
  // Over the band and the first child.
  HWND over = Make(0, u"WmTestW", WS_POPUP, kAt.x, kAt.y, 120, 110, nullptr,
                   [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
                     if (m != WM_PAINT) return false;
                     PAINTSTRUCT ps;
                     HDC dc = BeginPaint(h, &ps);
                     RECT rc;
                     GetClientRect(h, &rc);
                     Fill(dc, rc, kOver);
                     EndPaint(h, &ps);
                     *r = 0;
                     return true;
                   });
  struct Point {
    int sample;
    COLORREF under;
  };
  const Point points[] = {{kBandAt, kBand[1]}, {kChildAt, kChild[1]}};
  std::string wrong;
  int frames = 0;
  {
    FrameGrabber grabber([&](const RECT&) {
      ++frames;
      for (const Point& p : points) {
        const COLORREF c = screentest::Pixel(kAt.x + Sample(p.sample).x, kAt.y + Sample(p.sample).y);
        if (c != p.under && c != kOver && wrong.empty()) wrong = Describe({c}) + "at sample " + std::to_string(p.sample);
      }
    });
    // Committed at once, composed with the next drawing: the new window's.
    scheme_ = 1;
    RedrawWindow(top_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ShowWindow(over, SW_SHOWNA);
    Pump();
    platform::display::ComposeCommitted();
  }
  EXPECT_GT(frames, 0);
  EXPECT_EQ(wrong, "") << "the old picture under the window shown";
  for (const Point& p : points)
    EXPECT_EQ(screentest::Pixel(kAt.x + Sample(p.sample).x, kAt.y + Sample(p.sample).y), kOver) << p.sample;
}

// Drawing through GetDC shows when the DC is released. While a paint of the
// window still waits, it shows once the thread waits for a message, or
// has ended kDrawingEndsWhileBusy drawings without looking for a paint (a
// loop that moves a bar, a drag reading the mouse alone); but a window
// not yet painted at all waits for its paint, or its thread's wait.
TEST_F(CommitTest, DrawingOutsideAPaintShowsWhenItEnds) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  const POINT band{kAt.x + Sample(kBandAt).x, kAt.y + Sample(kBandAt).y};
  ASSERT_EQ(screentest::Pixel(band.x, band.y), kBand[0]);

  COLORREF colour = RGB(1, 2, 3);
  // One drawing on the band outside a paint; the band as composed after it.
  auto draw = [&] {
    colour = RGB(GetRValue(colour) + 10, 40, 90);
    HDC dc = GetDC(top_);
    Fill(dc, RECT{0, 0, 200, 40}, colour);
    platform::display::ComposeCommitted();
    EXPECT_NE(screentest::Pixel(band.x, band.y), colour) << "shown before its DC was released";
    ReleaseDC(top_, dc);
    platform::display::ComposeCommitted();
    return screentest::Pixel(band.x, band.y);
  };
  MSG m;

  // Nothing waits: the release shows it.
  EXPECT_EQ(draw(), colour);

  // A child waits for its paint: the drawing waits with it, through a look
  // for other messages, until the thread waits for one.
  InvalidateRect(children_[0], nullptr, FALSE);
  COLORREF shown = screentest::Pixel(band.x, band.y);
  EXPECT_EQ(draw(), shown);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), shown);
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), colour);

  // Or until the thread has drawn so often without looking for a paint;
  // looks at the mouse's messages alone do not count.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(GetUpdateRect(children_[0], nullptr, FALSE));
  shown = screentest::Pixel(band.x, band.y);
  for (int i = 1; i < platform::user::kDrawingEndsWhileBusy; ++i) {
    EXPECT_EQ(draw(), shown) << "drawing " << i;
    PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
  }
  EXPECT_EQ(draw(), colour);
  Pump();

  // Shown again after a hide: not before its paint, however often drawn on.
  ShowWindow(top_, SW_HIDE);
  Pump();
  platform::display::ComposeCommitted();
  ShowWindow(top_, SW_SHOWNA);
  for (int i = 0; i <= platform::user::kDrawingEndsWhileBusy; ++i) EXPECT_EQ(draw(), desk_) << "drawing " << i;
  Pump();
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), kBand[0]);
}

// A thread that composes the screen itself to read it (a screenshot) sees
// what it drew outside a paint, waiting paints or not; a paint under way
// still shows only once it has ended.
TEST_F(CommitTest, AThreadReadingTheScreenSeesWhatItDrew) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  const POINT band{kAt.x + Sample(kBandAt).x, kAt.y + Sample(kBandAt).y};
  InvalidateRect(children_[0], nullptr, FALSE);
  HDC dc = GetDC(top_);
  Fill(dc, RECT{0, 0, 200, 40}, RGB(9, 99, 199));
  ReleaseDC(top_, dc);
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), kBand[0]) << "a display shows it before the paint that waits";
  platform::display::ComposeScreen();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), RGB(9, 99, 199));

  // Read in the middle of the band's paint: the band as it was.
  COLORREF readMidPaint = 0;
  Handlers()[top_] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC paint = BeginPaint(h, &ps);
    Fill(paint, RECT{0, 0, 200, 40}, kWhite);
    platform::display::ComposeScreen();
    readMidPaint = screentest::Pixel(band.x, band.y);
    Fill(paint, RECT{0, 0, 200, 40}, kBand[1]);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
  InvalidateRect(top_, nullptr, FALSE);
  Pump();
  EXPECT_EQ(readMidPaint, RGB(9, 99, 199));
  platform::display::ComposeScreen();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), kBand[1]);
}

// A window that repaints again and again without its thread looking at
// its messages has each of its commits shown by a display composing
// meanwhile, though every composition finds the surface held by its next
// paint: what the screen still owed of the commit was kept aside.
TEST_F(CommitTest, EveryCommitShowsWhileAWindowDrawsWithoutPause) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  FrameGrabber grabber([](const RECT&) {});
  struct Recorder : platform::display::ScreenObserver {
    std::vector<COLORREF> shown;
    void OnScreenComposed(const RECT&) override {
      const COLORREF c = screentest::Pixel(kAt.x + Sample(kChildAt).x, kAt.y + Sample(kChildAt).y);
      if (shown.empty() || shown.back() != c) shown.push_back(c);
    }
  } recorder;
  const int id = platform::display::AddScreenObserver(&recorder);
  std::vector<COLORREF> painted;
  Handlers()[children_[0]] = [&painted](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    Fill(dc, RECT{0, 0, kChildWidth, 40}, painted.back());
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
  for (int i = 0; i < 5; ++i) {
    painted.push_back(RGB(40 * i, 255 - 40 * i, 100));
    InvalidateRect(children_[0], nullptr, FALSE);
    UpdateWindow(children_[0]);
  }
  platform::display::ComposeCommitted();
  platform::display::RemoveScreenObserver(id);
  EXPECT_EQ(recorder.shown, painted);
}

// Whether `top`'s surface has a copy of its last commit kept aside.
bool KeepsACopyAside(HWND top) {
  platform::user::UserGuard g(platform::user::UserLock());
  platform::user::Wnd* w = platform::user::PeekWnd(top);
  if (!w || !w->hold) return false;
  std::lock_guard<std::mutex> hg(w->hold->lock);
  return w->hold->kept != nullptr;
}

// A drawing begun while the screen still owes the window's last commit
// keeps that commit's pixels aside, a copy of the surface's size, laid
// while the surface is held; the copy goes with the hold, rather than stay
// with the window for the run.
TEST_F(CommitTest, TheCopyKeptAsideGoesWhenTheDrawingEnds) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  ASSERT_FALSE(KeepsACopyAside(top_));
  RECT onScreen;
  GetWindowRect(top_, &onScreen);
  platform::display::InvalidateScreen(onScreen);
  HDC dc = GetDC(top_);
  Fill(dc, RECT{0, 0, 20, 20}, kBand[1]);
  EXPECT_TRUE(KeepsACopyAside(top_));
  ReleaseDC(top_, dc);
  EXPECT_FALSE(KeepsACopyAside(top_));
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(kAt.x + 5, kAt.y + 5), kBand[1]);
}

// A composition on another thread (the display's), stopped at a stage of
// its pass until the object goes.
class ComposeUnderWay {
 public:
  explicit ComposeUnderWay(platform::user::ComposeStage stopAt) : stopAt_(stopAt) {
    current() = this;
    platform::user::SetComposingHook(&Stop);
    // A pass stops only when it has something to lay.
    platform::display::InvalidateScreen(RECT{0, 0, 1, 1});
    thread_ = std::thread([] {
      composingHere = true;
      platform::display::ComposeCommitted();
    });
    std::unique_lock<std::mutex> g(lock_);
    // A bound for the failure only: the pass reaches the stage at once.
    if (!changed_.wait_for(g, std::chrono::seconds(30), [this] { return stopped_; }))
      ADD_FAILURE() << "the composition never reached the stage it was to stop at";
  }
  ~ComposeUnderWay() {
    {
      std::lock_guard<std::mutex> g(lock_);
      goOn_ = true;
    }
    changed_.notify_all();
    thread_.join();
    platform::user::SetComposingHook(nullptr);
    current() = nullptr;
  }

 private:
  static ComposeUnderWay*& current() {
    static ComposeUnderWay* c = nullptr;
    return c;
  }
  // Only the composition of the thread this makes stops, once. The thread
  // tells itself: it may reach the stage before `thread_` is assigned.
  static void Stop(platform::user::ComposeStage stage) {
    ComposeUnderWay* c = current();
    if (!c || stage != c->stopAt_ || !composingHere) return;
    std::unique_lock<std::mutex> g(c->lock_);
    if (c->stopped_) return;
    c->stopped_ = true;
    c->changed_.notify_all();
    c->changed_.wait(g, [c] { return c->goOn_; });
  }

  static thread_local bool composingHere;
  const platform::user::ComposeStage stopAt_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool stopped_ = false, goOn_ = false;
  std::thread thread_;
};

thread_local bool ComposeUnderWay::composingHere = false;

// A drawing on a thread of its own, so that one that waits for a stopped
// composition fails the test rather than hanging it: `draw` draws on
// `hwnd` and gives the window DC it draws on last, which is kept (the
// surface held) until Finish.
class DrawingOnAnotherThread {
 public:
  DrawingOnAnotherThread(HWND hwnd, std::function<HDC(HWND)> draw) {
    thread_ = std::thread([this, hwnd, draw = std::move(draw)] {
      HDC dc = draw(hwnd);
      std::unique_lock<std::mutex> g(lock_);
      drawing_ = true;
      changed_.notify_all();
      changed_.wait(g, [this] { return finish_; });
      g.unlock();
      ReleaseDC(hwnd, dc);
    });
  }
  ~DrawingOnAnotherThread() { Finish(); }
  // Whether the drawing began; a bound for the failure only, as the
  // drawing takes no time.
  bool Began() {
    std::unique_lock<std::mutex> g(lock_);
    return changed_.wait_for(g, std::chrono::seconds(30), [this] { return drawing_; });
  }
  // The drawing ends: its DC is released.
  void Finish() {
    {
      std::lock_guard<std::mutex> g(lock_);
      finish_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool drawing_ = false, finish_ = false;
  std::thread thread_;
};

// A drawing begins, ends and begins again while a composition has read
// the window: it waits for no composition, and the next one shows the last
// commit while the surface is drawn on again.
TEST_F(CommitTest, ADrawingNeverWaitsForAComposition) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  const POINT band{kAt.x + Sample(kBandAt).x, kAt.y + Sample(kBandAt).y};
  constexpr COLORREF kCommitted = RGB(10, 120, 230), kHalfDrawn = RGB(230, 120, 10);
  std::optional<DrawingOnAnotherThread> drawer;
  {
    // The composition has read the window painted with its first scheme.
    ComposeUnderWay composing(platform::user::ComposeStage::kSurfacesCopied);
    drawer.emplace(top_, [](HWND hwnd) {
      HDC dc = GetDC(hwnd);
      Fill(dc, RECT{0, 0, 200, 40}, kCommitted);
      ReleaseDC(hwnd, dc);
      dc = GetDC(hwnd);
      Fill(dc, RECT{0, 0, 200, 40}, kHalfDrawn);
      return dc;
    });
    EXPECT_TRUE(drawer->Began()) << "the drawing waited for the composition";
  }
  // The commit shows, not what is being drawn.
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), kCommitted);
  drawer->Finish();
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(band.x, band.y), kHalfDrawn);
}

// A drawing that begins while a composition is half way through copying
// the window waits for no more than the piece under way, and the rest of
// the composition lays what the window's last commit showed, not what is
// being drawn.
TEST_F(CommitTest, ADrawingBegunWhileTheWindowIsCopiedLeavesTheCopyItsCommit) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  const POINT band{kAt.x + Sample(kBandAt).x, kAt.y + Sample(kBandAt).y};
  const POINT body{kAt.x + Sample(kBodyAt).x, kAt.y + Sample(kBodyAt).y};
  constexpr COLORREF kHalfDrawn = RGB(230, 120, 10);
  // The window's rows come in two pieces or more: the body below the first.
  RECT place;
  GetWindowRect(top_, &place);
  platform::display::InvalidateScreen(place);
  std::optional<DrawingOnAnotherThread> drawer;
  {
    ComposeUnderWay composing(platform::user::ComposeStage::kPieceCopied);
    drawer.emplace(top_, [](HWND hwnd) {
      HDC dc = GetDC(hwnd);
      RECT all;
      GetClientRect(hwnd, &all);
      Fill(dc, all, kHalfDrawn);
      return dc;
    });
    EXPECT_TRUE(drawer->Began()) << "the drawing waited for the composition";
  }
  EXPECT_EQ(screentest::Pixel(band.x, band.y), kBand[0]);
  EXPECT_EQ(screentest::Pixel(body.x, body.y), kWhite) << "the copy went on from what is being drawn";
  drawer->Finish();
  platform::display::ComposeCommitted();
  EXPECT_EQ(screentest::Pixel(body.x, body.y), kHalfDrawn);
}

// The state of thread `tid` of this process as the system tells it: 'S'
// while it sleeps in the kernel, 'R' while it runs or is ready to.
char SchedulerStateOf(long tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}

// Processor time of the thread whose clock `clock` is.
std::chrono::nanoseconds ProcessorTimeOf(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A drawing that begins while the composition copies a piece of the window
// waits for that piece asleep, not spinning: its thread sleeps in the
// kernel and takes no processor time over the wait, and draws once the
// piece ends.
TEST_F(CommitTest, ADrawingWaitsForThePieceUnderWayAsleep) {
  screentest::Compose();
  MakeWindow();
  ShowWindow(top_, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  RECT place;
  GetWindowRect(top_, &place);
  platform::display::InvalidateScreen(place);
  constexpr COLORREF kDrawn = RGB(230, 120, 10);
  // Told by the drawing's thread.
  std::atomic<long> tid{0};
  std::atomic<clockid_t> clock{0};
  std::atomic<bool> drawn{false};
  std::optional<DrawingOnAnotherThread> drawer;
  {
    ComposeUnderWay composing(platform::user::ComposeStage::kPieceBeingCopied);
    drawer.emplace(top_, [&](HWND hwnd) {
      clockid_t mine;
      pthread_getcpuclockid(pthread_self(), &mine);
      clock = mine;
      tid = static_cast<long>(syscall(SYS_gettid));
      HDC dc = GetDC(hwnd);
      RECT all;
      GetClientRect(hwnd, &all);
      Fill(dc, all, kDrawn);
      drawn = true;
      return dc;
    });
    // The drawing's thread goes to sleep as it reaches the wait (nothing
    // else on its way blocks: the composition keeps no lock while it is
    // stopped). Bounded for the failure only.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((tid == 0 || SchedulerStateOf(tid) != 'S') && !drawn && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(drawn) << "the drawing went on while the piece was being copied";
    ASSERT_EQ(SchedulerStateOf(tid), 'S') << "the drawing's thread never went to sleep while it waited";
    // Asleep over the wait, not woken again and again.
    constexpr auto kWatched = std::chrono::milliseconds(200), kMostCpu = std::chrono::milliseconds(20);
    const std::chrono::nanoseconds before = ProcessorTimeOf(clock);
    const auto watchEnd = std::chrono::steady_clock::now() + kWatched;
    while (std::chrono::steady_clock::now() < watchEnd) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LT(ProcessorTimeOf(clock) - before, kMostCpu) << "the waiting thread kept a processor busy";
    EXPECT_FALSE(drawn) << "the drawing went on while the piece was being copied";
  }
  // The piece ended: the drawing goes on, and its commit shows.
  ASSERT_TRUE(drawer->Began()) << "the drawing was not woken when the piece ended";
  EXPECT_TRUE(drawn);
  drawer->Finish();
  platform::display::ComposeCommitted();
  const POINT body{kAt.x + Sample(kBodyAt).x, kAt.y + Sample(kBodyAt).y};
  EXPECT_EQ(screentest::Pixel(body.x, body.y), kDrawn);
}

}  // namespace
