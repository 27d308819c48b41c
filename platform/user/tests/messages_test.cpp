// Message sequences, cross-thread SendMessage, hooks, nested loops with
// capture and WM_QUIT, and timers on the fake clock.
#include <atomic>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

const std::vector<UINT> kLife = {WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,
                                 WM_SIZE,          WM_MOVE,       WM_SHOWWINDOW,        WM_WINDOWPOSCHANGING,
                                 WM_ACTIVATEAPP,   WM_NCACTIVATE, WM_ACTIVATE,          WM_SETFOCUS,
                                 WM_WINDOWPOSCHANGED, WM_DESTROY, WM_NCDESTROY, WM_KILLFOCUS};

TEST_F(WmTest, CreationShowAndDestructionFollowThePlatformOrder) {
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
  ASSERT_TRUE(w);
  std::vector<UINT> got = MessagesOf(w, kLife);
  // Creation, then the show with activation inside the position change.
  std::vector<UINT> head(got.begin(), got.begin() + 6);
  EXPECT_EQ(head, (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  auto pos = [&](UINT m) { return std::find(got.begin(), got.end(), m) - got.begin(); };
  EXPECT_LT(pos(WM_MOVE), pos(WM_SHOWWINDOW));
  EXPECT_LT(pos(WM_SHOWWINDOW), pos(WM_WINDOWPOSCHANGING));
  EXPECT_LT(pos(WM_WINDOWPOSCHANGING), pos(WM_ACTIVATEAPP));
  EXPECT_LT(pos(WM_ACTIVATEAPP), pos(WM_NCACTIVATE));
  EXPECT_LT(pos(WM_NCACTIVATE), pos(WM_ACTIVATE));
  EXPECT_LT(pos(WM_ACTIVATE), pos(WM_SETFOCUS));
  EXPECT_EQ(got.back(), static_cast<UINT>(WM_WINDOWPOSCHANGED));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);

  // The client area of an overlapped window sits inside the frame and caption.
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  EXPECT_EQ(wr.left, 50);
  EXPECT_EQ(wr.right - wr.left, 300);
  EXPECT_EQ(cr.right, 300 - 8);
  EXPECT_EQ(cr.bottom, 200 - 8 - 19);

  // Destruction: WM_DESTROY parent first, WM_NCDESTROY children first.
  HWND c = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(w));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Rec& r : Log())
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.emplace_back(r.hwnd, r.msg);
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {w, WM_DESTROY}, {c, WM_DESTROY}, {c, WM_NCDESTROY}, {w, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(c));
}

TEST_F(WmTest, PositionChangesSendChangingCalcsizeChangedMoveAndSize) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  Log().clear();
  SetWindowPos(w, nullptr, 20, 30, 150, 120, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(MessagesOf(w, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  // Maximise and restore go through WM_GETMINMAXINFO and keep the normal rectangle.
  Log().clear();
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_GE(Count(w, WM_GETMINMAXINFO), 1);
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.bottom, 150);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

TEST_F(WmTest, SendMessageAcrossThreadsRunsOnTheOwnerAndNestsBack) {
  HWND mine = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10, nullptr,
                   [](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
                     if (m != WM_USER + 2) return false;
                     *r = static_cast<LRESULT>(w) * 10;
                     return true;
                   });
  std::atomic<HWND> other{nullptr};
  std::atomic<DWORD> handledOn{0};
  std::atomic<bool> stop{false};
  std::thread t([&] {
    HWND h = CreateWindowExW(0, u"WmTestW", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Handlers()[h] = [&, mine](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
      if (m != WM_USER + 1) return false;
      handledOn = GetCurrentThreadId();
      // Sending back to the waiting sender must not deadlock.
      *r = SendMessageW(mine, WM_USER + 2, w, 0) + 1;
      return true;
    };
    other = h;
    MSG m;
    while (!stop) {
      if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      else MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    DestroyWindow(h);
  });
  while (!other) std::this_thread::yield();
  EXPECT_EQ(SendMessageW(other, WM_USER + 1, 4, 0), 41);
  EXPECT_NE(handledOn.load(), GetCurrentThreadId());
  DWORD_PTR res = 0;
  EXPECT_TRUE(SendMessageTimeoutW(other, WM_USER + 1, 2, 0, SMTO_NORMAL, 1000, &res));
  EXPECT_EQ(res, 21u);
  stop = true;
  t.join();
}

// A window of another thread that runs its own loop until told to stop,
// with a handler of the test's.
class OtherThreadWindow {
 public:
  explicit OtherThreadWindow(Handler h, bool pump = true) : pump_(pump) {
    thread_ = std::thread([this, h] {
      HWND w = CreateWindowExW(0, u"WmTestW", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      Handlers()[w] = h;
      tid_ = GetCurrentThreadId();
      hwnd_ = w;
      MSG m;
      while (!stop_) {
        if (!pump_) {
          std::this_thread::yield();
          continue;
        }
        bool got = PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
        looked_ = true;
        if (got)
          DispatchMessageW(&m);
        else
          MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      }
      DestroyWindow(w);
    });
    while (!hwnd_) std::this_thread::yield();
  }
  ~OtherThreadWindow() {
    stop_ = true;
    PostThreadMessageW(tid_, WM_NULL, 0, 0);  // wakes a wait the fake clock would never end
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD tid() const { return tid_; }
  // Lets a thread that does not look at its queue start pumping, and waits
  // until it has looked once.
  void StartPumping() {
    looked_ = false;
    pump_ = true;
    while (!looked_) std::this_thread::yield();
  }

 private:
  std::atomic<bool> pump_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> looked_{false};
  std::atomic<HWND> hwnd_{nullptr};
  std::atomic<DWORD> tid_{0};
  std::thread thread_;
};

// Answers WM_USER + 1 with `answer`, counting the times it was handled.
Handler CountedAnswer(std::atomic<int>& handled, LRESULT answer) {
  return [&handled, answer](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_USER + 1) return false;
    ++handled;
    *r = answer;
    return true;
  };
}

// Messages whose parameters point at the sender's memory are never posted
// nor sent without waiting, to a window of any thread: ERROR_MESSAGE_SYNC_ONLY.
TEST_F(WmTest, PointerMessagesAreNeverPosted) {
  HWND mine = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  std::atomic<int> heard{0};
  OtherThreadWindow other([&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_SETTEXT || m == WM_USER + 5) ++heard;
    return false;
  });
  char16_t text[] = u"新标题";
  const UINT kRefused[] = {WM_SETTEXT, WM_GETTEXT, WM_CREATE, WM_WINDOWPOSCHANGED, WM_COPYDATA, WM_DRAWITEM,
                           WM_GETMINMAXINFO, WM_NCCALCSIZE, 0x0180 /* LB_ADDSTRING */, 0x0143 /* CB_ADDSTRING */,
                           0x00C2 /* EM_REPLACESEL */, 0x0189 /* LB_GETTEXT */};
  LPARAM lp = reinterpret_cast<LPARAM>(text);
  for (UINT m : kRefused) {
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(mine, m, 0, lp)) << std::hex << m;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << std::hex << m;
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(other.hwnd(), m, 0, lp)) << std::hex << m;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << std::hex << m;
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessageW(other.tid(), m, 0, lp)) << std::hex << m;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << std::hex << m;
    // The asynchronous sends, A and W, to either thread's window.
    const std::function<BOOL(HWND)> sends[] = {
        [&](HWND h) { return SendNotifyMessageW(h, m, 0, lp); },
        [&](HWND h) { return SendNotifyMessageA(h, m, 0, lp); },
        [&](HWND h) { return SendMessageCallbackW(h, m, 0, lp, nullptr, 0); },
        [&](HWND h) { return SendMessageCallbackA(h, m, 0, lp, nullptr, 0); },
    };
    for (size_t k = 0; k < std::size(sends); ++k)
      for (HWND target : {mine, other.hwnd()}) {
        SetLastError(0);
        EXPECT_FALSE(sends[k](target)) << std::hex << m << " form " << k << (target == mine ? " mine" : " other");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << std::hex << m << " form " << k;
      }
  }
  char16_t back[16] = {};
  GetWindowTextW(mine, back, 16);
  EXPECT_EQ(std::u16string(back), u"");  // never reached the window
  // The same messages are sent.
  EXPECT_TRUE(SendMessageW(mine, WM_SETTEXT, 0, lp));
  GetWindowTextW(mine, back, 16);
  EXPECT_EQ(std::u16string(back), u"新标题");
  EXPECT_TRUE(SendMessageW(other.hwnd(), WM_SETTEXT, 0, lp));
  // Messages of the application's own range carry what it likes.
  EXPECT_TRUE(PostMessageW(other.hwnd(), WM_USER + 5, 0, lp));
  EXPECT_TRUE(SendNotifyMessageW(other.hwnd(), WM_USER + 5, 0, lp));
  while (heard < 3) std::this_thread::yield();
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, mine, 0, 0, PM_REMOVE));
}

// SendMessageTimeout: a time-out of 0 sets no limit; a receiver that stopped
// responding (not looking at its queue for 5 seconds) is refused at once
// with SMTO_ABORTIFHUNG and never gets the message; a time-out that passes
// before the receiver looked withdraws the message.
TEST_F(WmTest, SendMessageTimeoutZeroWaitsAndAHungReceiverIsSkipped) {
  SYSTEMTIME st{2024, 5, 0, 20, 9, 0, 0, 0};
  platform::FakeClock::Enable(st);
  std::atomic<int> handled{0};
  std::atomic<bool> senderBack{false};
  OtherThreadWindow other(CountedAnswer(handled, 42), false);
  // The receiver does not look at its queue: 0 waits until it does.
  std::atomic<bool> sent{false};
  std::thread releaser([&] {
    // The receiver has the message waiting: ten seconds pass, then it looks.
    while (!sent) std::this_thread::yield();
    platform::FakeClock::Advance(10000);
    other.StartPumping();
  });
  DWORD_PTR res = 0;
  sent = true;
  EXPECT_TRUE(SendMessageTimeoutW(other.hwnd(), WM_USER + 1, 0, 0, SMTO_NORMAL, 0, &res));
  senderBack = true;
  releaser.join();
  EXPECT_EQ(res, 42u);
  EXPECT_EQ(handled.load(), 1);
  EXPECT_FALSE(IsHungAppWindow(other.hwnd()));
  platform::FakeClock::Disable();
}

TEST_F(WmTest, SendMessageTimeoutRefusesAHungReceiverAndWithdrawsLateOnes) {
  SYSTEMTIME st{2024, 5, 0, 20, 9, 0, 0, 0};
  platform::FakeClock::Enable(st);
  std::atomic<int> handled{0};
  OtherThreadWindow other(CountedAnswer(handled, 7), false);
  // Five seconds without a look at its queue: hung.
  platform::FakeClock::Advance(4999);
  EXPECT_FALSE(IsHungAppWindow(other.hwnd()));
  platform::FakeClock::Advance(1);
  EXPECT_TRUE(IsHungAppWindow(other.hwnd()));
  DWORD_PTR res = 99;
  SetLastError(0);
  EXPECT_FALSE(SendMessageTimeoutW(other.hwnd(), WM_USER + 1, 0, 0, SMTO_ABORTIFHUNG, 0, &res));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(res, 0u);

  // A time-out that passes before the receiver looked: the sender fails and
  // the receiver never handles the message.
  std::atomic<bool> senderBack{false};
  std::thread clock([&] {
    while (!senderBack) {
      platform::FakeClock::Advance(100);
      std::this_thread::yield();
    }
  });
  SetLastError(0);
  EXPECT_FALSE(SendMessageTimeoutW(other.hwnd(), WM_USER + 1, 0, 0, SMTO_NORMAL, 1000, &res));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  senderBack = true;
  clock.join();

  // Responsive again, it gets what is sent, ABORTIFHUNG or not.
  other.StartPumping();
  EXPECT_FALSE(IsHungAppWindow(other.hwnd()));
  EXPECT_TRUE(SendMessageTimeoutW(other.hwnd(), WM_USER + 1, 0, 0, SMTO_ABORTIFHUNG, 1000, &res));
  EXPECT_EQ(res, 7u);
  EXPECT_EQ(handled.load(), 1);  // only the last one
  platform::FakeClock::Disable();
}

TEST_F(WmTest, CbtCreateHookComesFirstAndCanVeto) {
  static std::vector<std::pair<int, HWND>> seen;
  static bool veto = false;
  static HHOOK hook;
  seen.clear();
  hook = SetWindowsHookExW(
      WH_CBT,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        if (code == HCBT_CREATEWND) {
          seen.emplace_back(code, reinterpret_cast<HWND>(wp));
          auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lp);
          EXPECT_EQ(std::u16string(cbt->lpcs->lpszClass), u"WmTestW");
          EXPECT_TRUE(Log().empty() || Log().back().hwnd != reinterpret_cast<HWND>(wp));
          if (veto) return 1;
        }
        return CallNextHookEx(hook, code, wp, lp);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  HWND w = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second, w);
  EXPECT_EQ(Log().front().hwnd, w);  // nothing reached the window before the hook
  veto = true;
  EXPECT_EQ(Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10), nullptr);
  EXPECT_FALSE(IsWindow(seen.back().second));
  veto = false;
  UnhookWindowsHookEx(hook);
}

TEST_F(WmTest, HooksRunNewestFirstAndAnEatenKeyNeverArrives) {
  static std::vector<int> order;
  static HHOOK first, second;
  order.clear();
  first = SetWindowsHookExW(
      WH_KEYBOARD, [](int c, WPARAM w, LPARAM l) -> LRESULT {
        order.push_back(1);
        return CallNextHookEx(first, c, w, l);
      },
      nullptr, GetCurrentThreadId());
  second = SetWindowsHookExW(
      WH_KEYBOARD, [](int c, WPARAM w, LPARAM l) -> LRESULT {
        order.push_back(2);
        if (w == 'Q') return 1;  // eaten
        return CallNextHookEx(second, c, w, l);
      },
      nullptr, GetCurrentThreadId());
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
  SetForegroundWindow(w);
  SetFocus(w);
  Log().clear();
  platform::display::InjectKey('A', 0, true);
  platform::display::InjectKey('A', 0, false);
  platform::display::InjectKey('Q', 0, true);
  Pump();
  EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 1, 2}));
  EXPECT_EQ(Count(w, WM_KEYDOWN), 1);
  EXPECT_EQ(Count(w, WM_CHAR), 1);
  platform::display::InjectKey('Q', 0, false);
  Pump();
  UnhookWindowsHookEx(first);
  UnhookWindowsHookEx(second);
}

TEST_F(WmTest, NestedLoopWithCaptureEndsOnClickOutsideAndPassesQuitOn) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  SetForegroundWindow(w);
  Pump();
  // A menu-like loop: capture, run until a click lands outside.
  SetCapture(w);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 600, 500);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 600, 500);
  bool outside = false;
  MSG m;
  while (GetCapture() == w && GetMessageW(&m, nullptr, 0, 0)) {
    if (m.message == WM_LBUTTONDOWN) {
      EXPECT_EQ(m.hwnd, w);  // captured: the window gets it although it is elsewhere
      POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
      RECT c;
      GetClientRect(w, &c);
      if (!PtInRect(&c, p)) {
        outside = true;
        ReleaseCapture();
      }
      continue;
    }
    DispatchMessageW(&m);
  }
  EXPECT_TRUE(outside);
  EXPECT_EQ(Count(w, WM_CAPTURECHANGED), 1);
  Pump();

  // WM_QUIT inside a nested loop ends it and is posted again for the outer one.
  PostQuitMessage(7);
  int inner = 0;
  while (GetMessageW(&m, nullptr, 0, 0)) ++inner;
  PostQuitMessage(static_cast<int>(m.wParam));
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(inner, 0);
}

TEST_F(WmTest, TimersFireInsideNestedLoopsOnTheFakeClock) {
  SYSTEMTIME st{2024, 5, 0, 20, 9, 0, 0, 0};
  platform::FakeClock::Enable(st);
  static int procCalls = 0;
  procCalls = 0;
  HWND w = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(w, 112223, 100, nullptr), 112223u);
  ASSERT_EQ(SetTimer(w, 707907, 250, [](HWND, UINT, UINT_PTR id, DWORD) {
              EXPECT_EQ(id, 707907u);
              ++procCalls;
            }),
            707907u);
  MSG m;
  auto nested = [&] {
    int timers = 0;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_TIMER) ++timers;
      DispatchMessageW(&m);
    }
    return timers;
  };
  EXPECT_EQ(nested(), 0);
  platform::FakeClock::Advance(100);
  EXPECT_EQ(nested(), 1);
  EXPECT_EQ(Count(w, WM_TIMER), 1);
  EXPECT_EQ(Log().back().wp, 112223u);
  platform::FakeClock::Advance(150);  // 250: both are due
  EXPECT_EQ(nested(), 2);
  EXPECT_EQ(procCalls, 1);
  EXPECT_EQ(Count(w, WM_TIMER), 2);  // 112223 again; the TIMERPROC one went to its procedure
  // A timer does not pile up: one WM_TIMER however long it was overdue.
  platform::FakeClock::Advance(1000);
  EXPECT_EQ(nested(), 2);
  // A blocked GetMessage wakes up when the fake clock reaches the timer.
  std::thread adv([] {
    Sleep(0);
    platform::FakeClock::Advance(100);
  });
  ASSERT_TRUE(GetMessageW(&m, nullptr, WM_TIMER, WM_TIMER));
  adv.join();
  EXPECT_TRUE(KillTimer(w, 112223));
  EXPECT_FALSE(KillTimer(w, 112223));
  KillTimer(w, 707907);
  platform::FakeClock::Disable();
}

}  // namespace
