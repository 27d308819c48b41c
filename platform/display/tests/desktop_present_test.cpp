// What the desktop window shows, read back from the display server ctest
// gives these tests (skipped, saying why, where none could be had): the whole screen
// at the start, then each part a window repaints, with what lies around it
// left as it was. This test binary starts itself again as the program with
// the desktop window and tells it what to paint.
// Compiled alone: the display server's headers define None, Bool and Status as macros.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/tests/desktop_test_support.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"
// After the platform's headers: the display server's define None, Bool and
// Status as macros.
#include "platform/display/tests/desktop_server_view.h"

namespace platform::display {
namespace {

constexpr char kPresentChildVariable[] = "TAMS_DESKTOP_PRESENT_CHILD";
constexpr char kPresentTitle[] = "tams-present-test";
constexpr int kPresentWidth = 640, kPresentHeight = 480;
constexpr COLORREF kPresentBase = RGB(0, 128, 0);
constexpr int kPresentWaitMs = 10000;

// The program's window: the base colour, with the parts painted so far.
struct PaintedPart {
  RECT rc;
  COLORREF colour;
};
std::vector<PaintedPart>* g_paintedParts = nullptr;

LRESULT CALLBACK PresentChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH base = CreateSolidBrush(kPresentBase);
  FillRect(dc, &rc, base);
  DeleteObject(base);
  for (const PaintedPart& p : *g_paintedParts) {
    HBRUSH b = CreateSolidBrush(p.colour);
    FillRect(dc, &p.rc, b);
    DeleteObject(b);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

void PumpPresentChild() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// The program: a window over its whole desktop window; each line
// "x y w h r g b" paints that part that colour; "quit" ends.
TEST(DesktopPresentChild, PaintOnCommand) {
  if (!std::getenv(kPresentChildVariable)) GTEST_SKIP() << "runs as the program of DesktopPresent";
  std::string error;
  if (!StartChildDesktop(kPresentTitle, kPresentWidth, kPresentHeight, &error)) GTEST_SKIP() << error;
  ASSERT_EQ(ActiveBackend(), Backend::Desktop);
  std::vector<PaintedPart> parts;
  g_paintedParts = &parts;
  WNDCLASSA wc{};
  wc.lpfnWndProc = PresentChildProc;
  wc.lpszClassName = "DesktopPresentChild";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "DesktopPresentChild", "", WS_POPUP | WS_VISIBLE, 0, 0, kPresentWidth,
                           kPresentHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  UpdateWindow(w);
  PumpPresentChild();
  std::printf("ready\n");
  std::fflush(stdout);
  char line[128];
  while (std::fgets(line, sizeof line, stdin) && std::strncmp(line, "quit", 4) != 0) {
    PaintedPart p{};
    int x, y, cx, cy, r, g, b;
    if (std::sscanf(line, "%d %d %d %d %d %d %d", &x, &y, &cx, &cy, &r, &g, &b) != 7) continue;
    p.rc = RECT{x, y, x + cx, y + cy};
    p.colour = RGB(r, g, b);
    parts.push_back(p);
    InvalidateRect(w, &p.rc, FALSE);
    UpdateWindow(w);
    PumpPresentChild();
    std::printf("painted\n");
    std::fflush(stdout);
  }
  DestroyWindow(w);
  PumpPresentChild();
  g_paintedParts = nullptr;
  Stop();
}

// The program's lines.
bool PresentChildLine(const std::string& line) {
  return line == "ready" || line == "painted" || line == "nodisplay" || line.rfind("frame ", 0) == 0;
}

TEST(DesktopPresent, ChangedPartsReachTheWindow) {
  if (const std::string why = WhyNoDisplay(); !why.empty()) GTEST_SKIP() << "no display: " << why;
  ServerView server;
  ASSERT_TRUE(server.Open()) << "the display " << std::getenv("DISPLAY") << " does not open";
  DesktopChild child(PresentChildLine, kPresentWaitMs);
  ASSERT_TRUE(child.Spawn(kPresentChildVariable, "DesktopPresentChild.PaintOnCommand"));
  ASSERT_EQ(child.Line(), "ready") << "the program's display did not open";
  ASSERT_TRUE(server.Find(kPresentTitle));
  EXPECT_EQ(server.WaitFor({{{5, 5}, kPresentBase}, {{320, 240}, kPresentBase}, {{634, 474}, kPresentBase}}),
            "");

  // A row-sized part, then one far from it: each shows, and the window
  // around them keeps what it had.
  const COLORREF blue = RGB(0, 0, 200), yellow = RGB(200, 200, 0);
  child.Say("100 100 300 20 0 0 200\n");
  ASSERT_EQ(child.Line(), "painted");
  EXPECT_EQ(server.WaitFor({{{100, 100}, blue},
                            {{399, 119}, blue},
                            {{99, 100}, kPresentBase},
                            {{100, 120}, kPresentBase},
                            {{320, 240}, kPresentBase}}),
            "");
  child.Say("600 440 30 30 200 200 0\n");
  ASSERT_EQ(child.Line(), "painted");
  EXPECT_EQ(
      server.WaitFor(
          {{{610, 450}, yellow}, {{200, 110}, blue}, {{320, 240}, kPresentBase}, {{599, 450}, kPresentBase}}),
      "");
  child.Say("quit\n");
  EXPECT_EQ(child.Wait(), 0);
}

// ---- Frames ------------------------------------------------------------------

// An overlay over the whole screen that draws nothing and, while held,
// keeps the composition that reached it waiting.
class HoldingOverlay : public ScreenOverlay {
 public:
  RECT Bounds() override { return RECT{0, 0, kPresentWidth, kPresentHeight}; }
  void Paint(HDC, const RECT&) override {
    std::unique_lock<std::mutex> g(lock_);
    if (!hold_) return;
    entered_ = true;
    changed_.notify_all();
    changed_.wait(g, [this] { return !hold_; });
  }
  void Hold() {
    std::lock_guard<std::mutex> g(lock_);
    hold_ = true;
    entered_ = false;
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> g(lock_);
    return changed_.wait_for(g, std::chrono::milliseconds(kPresentWaitMs), [this] { return entered_; });
  }
  void Release() {
    std::lock_guard<std::mutex> g(lock_);
    hold_ = false;
    changed_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool hold_ = false;
  bool entered_ = false;
};

bool WaitFramesShown(uint64_t after) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPresentWaitMs);
  for (;;) {
    const FrameProgress p = Frames();
    if (!p.owed && p.shown > after) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The program: its window painted, then on "paint" one part painted blue
// while the composition is held at the overlay, saying what the frames
// read then ("frame held <owed> <shown moved>"), and once released, when
// no frame is owed any more ("frame shown <shown moved>").
TEST(DesktopFramesChild, HoldOnCommand) {
  if (!std::getenv(kPresentChildVariable)) GTEST_SKIP() << "runs as the program of DesktopFrames";
  std::string error;
  if (!StartChildDesktop(kPresentTitle, kPresentWidth, kPresentHeight, &error)) GTEST_SKIP() << error;
  HoldingOverlay overlay;
  SetScreenOverlay(&overlay);
  std::vector<PaintedPart> parts;
  g_paintedParts = &parts;
  WNDCLASSA wc{};
  wc.lpfnWndProc = PresentChildProc;
  wc.lpszClassName = "DesktopFramesChild";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "DesktopFramesChild", "", WS_POPUP | WS_VISIBLE, 0, 0, kPresentWidth,
                           kPresentHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  UpdateWindow(w);
  PumpPresentChild();
  ASSERT_TRUE(WaitFramesShown(0));
  std::printf("ready\n");
  std::fflush(stdout);
  char line[128];
  ASSERT_TRUE(std::fgets(line, sizeof line, stdin));
  const uint64_t before = Frames().shown;
  overlay.Hold();
  parts.push_back(PaintedPart{RECT{100, 100, 400, 120}, RGB(0, 0, 200)});
  InvalidateRect(w, &parts.back().rc, FALSE);
  UpdateWindow(w);
  PumpPresentChild();
  ASSERT_TRUE(overlay.WaitEntered());
  const FrameProgress held = Frames();
  std::printf("frame held %d %d\n", held.owed ? 1 : 0, held.shown != before ? 1 : 0);
  std::fflush(stdout);
  overlay.Release();
  const bool shown = WaitFramesShown(before);
  std::printf("frame shown %d\n", shown ? 1 : 0);
  std::fflush(stdout);
  ASSERT_TRUE(std::fgets(line, sizeof line, stdin));
  SetScreenOverlay(nullptr);
  DestroyWindow(w);
  PumpPresentChild();
  g_paintedParts = nullptr;
  Stop();
}

// A frame reads as owed while it is being composed, and once none is owed
// the display server has it: the window's pixel is read once, not waited for.
TEST(DesktopFrames, OwedUntilTheServerHasIt) {
  if (const std::string why = WhyNoDisplay(); !why.empty()) GTEST_SKIP() << "no display: " << why;
  ServerView server;
  ASSERT_TRUE(server.Open()) << "the display " << std::getenv("DISPLAY") << " does not open";
  DesktopChild child(PresentChildLine, kPresentWaitMs);
  ASSERT_TRUE(child.Spawn(kPresentChildVariable, "DesktopFramesChild.HoldOnCommand"));
  ASSERT_EQ(child.Line(), "ready") << "the program's display did not open";
  ASSERT_TRUE(server.Find(kPresentTitle));
  child.Say("paint\n");
  EXPECT_EQ(child.Line(), "frame held 1 0");
  ASSERT_EQ(child.Line(), "frame shown 1");
  EXPECT_EQ(server.Pixel(200, 110), RGB(0, 0, 200));
  EXPECT_EQ(server.Pixel(200, 130), kPresentBase);
  child.Say("quit\n");
  EXPECT_EQ(child.Wait(), 0);
}

// One case after another opens the display as soon as the last one closed
// it: the server the tests run on must take that connection, not be
// resetting for the client that just left.
TEST(DesktopServer, AConnectionRightAfterTheLastClosedOpens) {
  if (const std::string why = WhyNoDisplay(); !why.empty()) GTEST_SKIP() << "no display: " << why;
  constexpr int kConnections = 1000;
  int refused = 0;
  for (int i = 0; i < kConnections; ++i) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      ++refused;
      continue;
    }
    XSync(display, False);
    XCloseDisplay(display);
  }
  EXPECT_EQ(refused, 0) << "of " << kConnections << " connections";
}

}  // namespace
}  // namespace platform::display
