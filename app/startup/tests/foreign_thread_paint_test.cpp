#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// The splash is drawn by the initialisation thread while the user-interface
// thread owns the window and runs its modal loop: painting through GetDC and
// updating the layered picture must work from that other thread.
TEST(ForeignThreadPaint, GetDcAndUpdateLayeredWindowFromAnotherThread) {
  std::string error;
  platform::display::DisplayOptions options;
  options.headless = true;
  ASSERT_TRUE(platform::display::Start(options, &error)) << error;
  HWND hwnd = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  std::atomic<bool> done{false};
  BOOL painted = FALSE, updated = FALSE, shown = FALSE;
  std::thread other([&] {
    shown = ShowWindow(hwnd, SW_SHOW) || IsWindowVisible(hwnd);
    HDC dc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 40, 30);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT r = {0, 0, 40, 30};
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
    painted = FillRect(mem, &r, brush) != 0;
    POINT dest = {100, 120}, src = {0, 0};
    SIZE size = {40, 30};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
    updated = UpdateLayeredWindow(hwnd, dc, &dest, &size, mem, &src, 0, &blend, ULW_ALPHA);
    SelectObject(mem, old);
    DeleteObject(brush);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(hwnd, dc);
    done = true;
  });
  // The owner keeps its loop running, as the splash's modal loop does.
  for (int i = 0; i < 2000 && !done; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  other.join();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(painted);
  EXPECT_TRUE(updated);
  RECT wr;
  GetWindowRect(hwnd, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.top, 120);
  EXPECT_EQ(wr.right - wr.left, 40);
  EXPECT_EQ(wr.bottom - wr.top, 30);
  DestroyWindow(hwnd);
}

}  // namespace
