// The headless screen: a screenshot with a window and the taskbar on it,
// a screenshot that waits until the windows have painted, input helpers
// reaching a window, and the instance channel between two
// processes (this test binary started again as the second one).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/display/instance_channel.h"
#include "platform/display/instance_windows.h"
#include "platform/display/present_queue.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/tests/child_environment.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/notifyicon.h"
#include "platform/user/taskbar.h"
#include "platform/user/user.h"
// After user.h: the port's provider methods share names with its A/W macros.
#include "platform/user/display_port.h"

namespace platform::display {
namespace {

constexpr char kChildVariable[] = "TAMS_INSTANCE_CHILD";
// A registered message: it crosses to the other process by its name.
UINT PingMessage() {
  static const UINT msg = RegisterWindowMessageA("TamsInstanceTestPing");
  return msg;
}

// One headless screen per test process, with the instance sockets in a
// folder of the test's own.
void EnsureStarted() {
  static bool started = [] {
    if (!std::getenv(kChildVariable)) {
      static std::string dir;
      char tmpl[] = "/tmp/tams-screen-XXXXXX";
      if (mkdtemp(tmpl)) dir = tmpl;
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    DisplayOptions o;
    o.headless = true;
    std::string error;
    bool ok = Start(o, &error);
    EXPECT_TRUE(ok) << error;
    if (!std::getenv(kChildVariable)) {
      std::atexit([] {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(std::getenv("XDG_RUNTIME_DIR"), ec);
      });
    }
    return ok;
  }();
  ASSERT_TRUE(started);
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// ---- A window that records what reaches it ---------------------------------------

std::vector<MSG>* g_seen = nullptr;

LRESULT CALLBACK SeenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_seen && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_CHAR || msg == WM_KEYDOWN)) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    g_seen->push_back(m);
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    FillRect(dc, &rc, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* title, int x, int y) {
  static bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SeenProc;
    wc.lpszClassName = "ScreenTestWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return RegisterClassA(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  HWND h = CreateWindowExA(0, "ScreenTestWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
  EXPECT_NE(h, nullptr);
  UpdateWindow(h);
  return h;
}

COLORREF PixelAt(const Surface& s, int x, int y) { return s.ToColor(s.Get(x, y)); }

TEST(HeadlessScreen, ScreenshotShowsWindowAndTaskbar) {
  EnsureStarted();
  EXPECT_EQ(ActiveBackend(), Backend::Headless);
  HWND h = MakeWindow("截图测试窗口", 100, 120);
  NOTIFYICONDATAA icon{};
  icon.cbSize = 508;
  icon.hWnd = h;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP;
  icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  std::snprintf(icon.szTip, sizeof(icon.szTip), "%s", "提示");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
  Pump();
  char dir[] = "/tmp/tams-shot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/screen.png";
  const char* path = file.c_str();
  ASSERT_TRUE(SaveScreenshot(path));

  HBITMAP bmp = LoadPngBitmap(path);
  ASSERT_NE(bmp, nullptr);
  std::shared_ptr<Surface> s = SurfaceOfBitmap(bmp);
  ASSERT_TRUE(s);
  SIZE screen = ScreenSize();
  EXPECT_EQ(s->width, screen.cx);
  EXPECT_EQ(s->height, screen.cy);
  POINT inside{20, 20};
  ClientToScreen(h, &inside);
  EXPECT_EQ(PixelAt(*s, inside.x, inside.y) & 0xFFFFFF, RGB(200, 0, 0));
  // The strip's grey, away from its light top edge.
  EXPECT_EQ(PixelAt(*s, 400, screen.cy - 10) & 0xFFFFFF, GetSysColor(COLOR_BTNFACE));
  DeleteObject(bmp);
  std::remove(path);
  rmdir(dir);
  Shell_NotifyIconA(NIM_DELETE, &icon);
  DestroyWindow(h);
  Pump();
}

TEST(HeadlessScreen, InjectedInputReachesTheWindow) {
  EnsureStarted();
  HWND h = MakeWindow("输入测试", 400, 300);
  Pump();
  SetForegroundWindow(h);
  Pump();
  std::vector<MSG> seen;
  g_seen = &seen;
  POINT p{30, 40};
  ClientToScreen(h, &p);
  ClickAt(p.x, p.y);
  Pump();
  // Committed characters are posted at once while keys wait in the input
  // queue: pumping in between keeps the order.
  TypeText("aB1 ");
  Pump();
  TypeText("中");
  Pump();
  g_seen = nullptr;

  std::vector<UINT> clicks;
  std::u16string typed;
  std::string bytes;
  for (const MSG& m : seen) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) {
      clicks.push_back(m.message);
      EXPECT_EQ(LOWORD(m.lParam), 30);
      EXPECT_EQ(HIWORD(m.lParam), 40);
    }
    if (m.message == WM_CHAR) bytes += static_cast<char>(m.wParam);
  }
  EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // An ANSI window gets the Chinese character as its two GBK bytes.
  EXPECT_EQ(bytes, "aB1 中");
  DestroyWindow(h);
  Pump();
}

// ---- A screenshot that waits for the windows' paints -----------------------------------

// What a test window's paint does: fills the window red at once; first black,
// then asks the test's own window (a message that thread answers only while
// it looks at its messages) and fills red after the answer; or never
// begins, leaving its update region as it was.
enum class PaintKind { Red, HeldThenRed, Never };
struct PaintingWindow {
  PaintKind kind = PaintKind::Red;
  HWND asked = nullptr;              // the window a held paint asks
  std::atomic<bool> held{false};     // a held paint is waiting for its answer
};
constexpr UINT kMayFinishPaint = WM_APP + 7;

LRESULT CALLBACK PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* how = reinterpret_cast<PaintingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE)
    SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  if (msg != WM_PAINT || !how) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (how->kind == PaintKind::Never) return 0;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (how->kind == PaintKind::HeldThenRed) {
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    how->held = true;
    SendMessageA(how->asked, kMayFinishPaint, 0, 0);
  }
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  FillRect(dc, &rc, red);
  DeleteObject(red);
  EndPaint(hwnd, &ps);
  return 0;
}

HWND MakePaintingWindow(const char* title, int x, int y, PaintingWindow* how) {
  static bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintingProc;
    wc.lpszClassName = "ScreenTestPainting";
    return RegisterClassA(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  // Shown without being activated: the activation would wait for the
  // thread of the window active now.
  HWND hwnd = CreateWindowExA(0, "ScreenTestPainting", title, WS_POPUP, x, y, 200, 120, nullptr, nullptr, nullptr, how);
  if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

// The colour a written screen shows in the middle of a window.
COLORREF ShotPixelInside(const std::string& file, HWND hwnd) {
  HBITMAP bmp = LoadPngBitmap(file.c_str());
  std::shared_ptr<Surface> s = bmp ? SurfaceOfBitmap(bmp) : nullptr;
  RECT rc;
  GetWindowRect(hwnd, &rc);
  const COLORREF c = s ? PixelAt(*s, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2) & 0xFFFFFF : CLR_INVALID;
  if (bmp) DeleteObject(bmp);
  return c;
}

class ScreenshotOncePainted : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureStarted();
    char dir[] = "/tmp/tams-shot-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    file_ = dir_ + "/screen.png";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_, file_;
};

// A window of another thread in the middle of its paint: the screen is
// written once that paint has ended, and shows what it drew.
TEST_F(ScreenshotOncePainted, WaitsForAPaintOfAnotherThreadToEnd) {
  HWND asked = MakeWindow("截图等待", 40, 40);
  Pump();
  PaintingWindow how;
  how.kind = PaintKind::HeldThenRed;
  how.asked = asked;
  std::promise<HWND> made;
  std::thread other([&] {
    const HWND own = MakePaintingWindow("另一线程的窗口", 500, 300, &how);
    made.set_value(own);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    DestroyWindow(own);
  });
  const HWND painting = made.get_future().get();
  ASSERT_NE(painting, nullptr);
  while (!how.held) std::this_thread::yield();

  std::string problem;
  EXPECT_TRUE(SaveScreenshotOncePainted(file_.c_str(), 20000, &problem)) << problem;
  EXPECT_EQ(problem, "");
  EXPECT_EQ(ShotPixelInside(file_, painting), RGB(200, 0, 0)) << "the held paint's end on the screen";
  Pump();  // a held paint's question answered, should it still be waiting
  PostThreadMessageA(GetWindowThreadProcessId(painting, nullptr), WM_QUIT, 0, 0);
  other.join();
  DestroyWindow(asked);
  Pump();
}

// The calling thread's own windows paint before the screen is written; a
// window whose paint never ends is named once the bound has passed, and the
// screen is written all the same.
TEST_F(ScreenshotOncePainted, PaintsTheCallersWindowsAndNamesOneThatNeverPaints) {
  PaintingWindow red, never;
  never.kind = PaintKind::Never;
  HWND painted = MakePaintingWindow("自己的窗口", 100, 100, &red);
  ASSERT_NE(painted, nullptr);
  std::string problem;
  EXPECT_TRUE(SaveScreenshotOncePainted(file_.c_str(), 20000, &problem)) << problem;
  EXPECT_EQ(ShotPixelInside(file_, painted), RGB(200, 0, 0)) << "painted before the shot";

  HWND stuck = MakePaintingWindow("从不绘制", 400, 100, &never);
  ASSERT_NE(stuck, nullptr);
  std::remove(file_.c_str());
  EXPECT_FALSE(SaveScreenshotOncePainted(file_.c_str(), 100, &problem));
  // The problem is told in UTF-8; the captions here are GBK.
  EXPECT_NE(problem.find("\"ScreenTestPainting\" \"" + GbkToUtf8("从不绘制") + "\""), std::string::npos) << problem;
  EXPECT_EQ(problem.find(GbkToUtf8("自己的窗口")), std::string::npos) << problem;
  EXPECT_TRUE(std::filesystem::exists(file_)) << "written all the same";
  DestroyWindow(stuck);
  DestroyWindow(painted);
  Pump();
}

// ---- Across processes ----------------------------------------------------------------

// The second process: a titled window that reports on stdout what reaches it.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == PingMessage()) {
    std::printf("ping %llu %lld\n", static_cast<unsigned long long>(wParam), static_cast<long long>(lParam));
    std::fflush(stdout);
    return 0;
  }
  switch (msg) {
    case WM_SYSCOMMAND:
      std::printf("syscommand %llx\n", static_cast<unsigned long long>(wParam & 0xFFF0));
      std::fflush(stdout);
      break;
    case WM_SHOWWINDOW:
      std::printf("show %d\n", static_cast<int>(wParam));
      std::fflush(stdout);
      break;
    case WM_CLOSE:
      std::printf("close\n");
      std::fflush(stdout);
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// What the desktop window would be handed after two windows far apart
// repaint a little each: those two parts, not the screen between them.
TEST(HeadlessScreen, PresentsOnlyTheChangedParts) {
  EnsureStarted();
  struct Forward : ScreenObserver {
    PresentQueue queue;
    void OnScreenComposed(const RECT& rc) override { queue.Note(rc); }
  } display;
  HWND left = MakeWindow("左", 100, 120);
  HWND right = MakeWindow("右", 850, 450);
  Pump();
  ComposeScreen();
  const int id = AddScreenObserver(&display);
  const RECT part{10, 10, 40, 30};
  for (HWND w : {left, right}) {
    InvalidateRect(w, &part, FALSE);
    UpdateWindow(w);
  }
  ComposeScreen();
  RemoveScreenObserver(id);
  const SIZE screen = ScreenSize();
  std::vector<RECT> presented = display.queue.Take(screen, screen);
  ASSERT_EQ(presented.size(), 2u);
  std::sort(presented.begin(), presented.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
  HWND windows[] = {left, right};
  for (int i = 0; i < 2; ++i) {
    RECT window, changed = part, within;
    GetWindowRect(windows[i], &window);
    MapWindowPoints(windows[i], nullptr, reinterpret_cast<POINT*>(&changed), 2);
    EXPECT_TRUE(IntersectRect(&within, &presented[i], &window) && EqualRect(&within, &presented[i])) << i;
    EXPECT_TRUE(IntersectRect(&within, &presented[i], &changed) && EqualRect(&within, &changed)) << i;
  }
  DestroyWindow(left);
  DestroyWindow(right);
  Pump();
}

TEST(InstanceChild, Serve) {
  const char* title = std::getenv(kChildVariable);
  if (!title) GTEST_SKIP() << "runs as the second process of InstanceChannel.AcrossProcesses";
  EnsureStarted();
  WNDCLASSA wc{};
  wc.lpfnWndProc = ChildProc;
  wc.lpszClassName = "InstanceChildWindow";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND h = CreateWindowExA(0, "InstanceChildWindow", title, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
}

class Child {
 public:
  bool Spawn(const std::string& title) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    testchild::ChildEnvironment env;
    env.Set(kChildVariable, title);
    char exe[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=InstanceChild.Serve";
    char* argv[] = {exe, filter, nullptr};
    int rc = posix_spawn(&pid_, exe, &fa, nullptr, argv, env.Block());
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    out_ = fds[0];
    return rc == 0;
  }
  // The next line the child wrote, or "" after 20 seconds.
  std::string Line() {
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        if (line.rfind("ping", 0) == 0 || line.rfind("syscommand", 0) == 0 || line.rfind("show", 0) == 0 ||
            line == "close" || line == "ready") {
          return line;
        }
        continue;  // the test framework's own output
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return "";
      char chunk[512];
      ssize_t n = read(out_, chunk, sizeof(chunk));
      if (n <= 0) return "";
      buffer_.append(chunk, n);
    }
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    close(out_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string buffer_;
};

TEST(InstanceChannel, AcrossProcesses) {
  EnsureStarted();
  std::string error;
  ASSERT_TRUE(StartInstanceWindows(&error)) << error;  // again, after the protocol tests' own host
  std::string title = "跨进程测试 " + std::to_string(getpid());
  EXPECT_EQ(FindWindowA(nullptr, title.c_str()), nullptr);

  Child child;
  ASSERT_TRUE(child.Spawn(title));
  ASSERT_EQ(child.Line(), "ready");

  HWND remote = FindWindowA(nullptr, title.c_str());
  ASSERT_NE(remote, nullptr);
  EXPECT_GE(reinterpret_cast<uintptr_t>(remote), 0x40000000u);
  EXPECT_EQ(FindWindowA("instancechildwindow", title.c_str()), remote);  // the class in any case
  EXPECT_EQ(FindWindowA("OtherClass", title.c_str()), nullptr);
  EXPECT_TRUE(IsWindow(remote));

  EXPECT_TRUE(PostMessageA(remote, PingMessage(), 42, -3));
  EXPECT_EQ(child.Line(), "ping 42 -3");
  // Messages that carry pointers do not cross.
  EXPECT_FALSE(PostMessageA(remote, WM_SETTEXT, 0, 0));

  EXPECT_TRUE(PostMessageA(remote, WM_SYSCOMMAND, SC_MAXIMIZE, 0));
  EXPECT_EQ(child.Line(), "syscommand f030");
  EXPECT_EQ(child.Line(), "show 1");  // maximising shows the hidden window
  EXPECT_TRUE(SetForegroundWindow(remote));

  EXPECT_TRUE(PostMessageA(remote, WM_CLOSE, 0, 0));
  EXPECT_EQ(child.Line(), "close");
  int code = child.Wait();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(IsWindow(remote));
  EXPECT_EQ(FindWindowA(nullptr, title.c_str()), nullptr);
}

// Another instance asks this one to show or bring forward a window while
// the window's thread is busy (here: waiting for the answer itself, looking
// at no message). The answer comes at once; the thread does the work when
// it next looks at its messages.
TEST(InstanceChannel, ABusyWindowThreadHoldsUpNoRequest) {
  EnsureStarted();
  std::string error;
  ASSERT_TRUE(StartInstanceWindows(&error)) << error;
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "InstanceBusyWindow";
    return RegisterClassA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND other = CreateWindowExA(0, "InstanceBusyWindow", "其他窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  HWND target = CreateWindowExA(0, "InstanceBusyWindow", "被请求的窗口", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(other && target);
  struct Case {
    const char* what;
    std::function<bool()> ask;
    std::function<bool()> done;
  } const cases[] = {
      {"show", [&] { return RemoteShowWindow(getpid(), reinterpret_cast<uintptr_t>(target), SW_SHOW); },
       [&] { return IsWindowVisible(target) != FALSE; }},
      {"foreground", [&] { return RemoteSetForeground(getpid(), reinterpret_cast<uintptr_t>(target)); },
       [&] { return GetForegroundWindow() == target; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetForegroundWindow(other);
    Pump();
    std::future<bool> answer = std::async(std::launch::async, c.ask);
    EXPECT_TRUE(answer.get());
    Pump();
    EXPECT_TRUE(c.done());
  }
  DestroyWindow(target);
  DestroyWindow(other);
  Pump();
}

}  // namespace
}  // namespace platform::display
