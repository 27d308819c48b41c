// Threads the layer did not start (a thread library's own) get the
// thread-start observers when they first call into the window manager.
#include <atomic>
#include <thread>

#include "platform/kernel/thread.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

std::atomic<int> starts{0};
thread_local int startsHere = 0;

TEST_F(WmTest, ForeignThreadGetsStartObserversOnFirstContact) {
  starts = 0;
  int id = platform::AddThreadObserver([] {
    ++starts;
    ++startsHere;
  }, nullptr);
  struct Remove {
    int id;
    ~Remove() { platform::RemoveThreadObserver(id); }
  } remove{id};

  int seenOnThread = -1;
  std::thread t([&] {
    // Its first window-manager call: the observers run on it, once.
    HWND w = CreateWindowExW(0, u"WmTestW", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    platform::NoteForeignThreadContact();
    seenOnThread = startsHere;
    DestroyWindow(w);
  });
  t.join();
  EXPECT_EQ(seenOnThread, 1);
  EXPECT_EQ(starts.load(), 1);

  // A thread the layer starts had them at its start, and not again.
  HANDLE h = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
    HWND w = CreateWindowExW(0, u"WmTestW", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(w);
    return static_cast<DWORD>(startsHere);
  }, nullptr, 0, nullptr);
  ASSERT_NE(h, nullptr);
  WaitForSingleObject(h, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(h, &code);
  CloseHandle(h);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(starts.load(), 2);

  // The thread that started the process is not a newcomer.
  platform::NoteForeignThreadContact();
  EXPECT_EQ(starts.load(), 2);
}

}  // namespace
