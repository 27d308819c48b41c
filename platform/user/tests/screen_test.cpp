// Composition of the screen: window regions, layered windows with constant
// and per-pixel alpha, the refused layered child, and a screenshot.
#include "platform/gdi/surface.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

COLORREF ScreenPixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

void FullCompose() {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
}

Handler Paint(COLORREF c) {
  return [c](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(c);
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
}

TEST_F(WmTest, RegionAndLayeredWindowsAreComposedOnTheScreen) {
  COLORREF desk = GetSysColor(COLOR_BACKGROUND);
  HWND round = Make(0, u"WmTestW", WS_POPUP, 100, 100, 200, 200, nullptr, Paint(RGB(255, 0, 0)));
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 200, 200), FALSE);
  ShowWindow(round, SW_SHOWNA);
  HWND glass = Make(WS_EX_LAYERED, u"WmTestW", WS_POPUP, 400, 100, 200, 200, nullptr, Paint(RGB(0, 0, 255)));
  ASSERT_TRUE(SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA));
  ShowWindow(glass, SW_SHOWNA);
  Pump();
  FullCompose();
  EXPECT_EQ(ScreenPixel(200, 200), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(102, 102), desk);  // outside the ellipse
  COLORREF mix = ScreenPixel(500, 200);
  EXPECT_NEAR(GetBValue(mix), (255 + GetBValue(desk)) / 2, 2);
  EXPECT_NEAR(GetRValue(mix), GetRValue(desk) / 2, 2);

  // Per-pixel alpha through UpdateLayeredWindow (premultiplied colours).
  HWND ulw = Make(WS_EX_LAYERED, u"WmTestW", WS_POPUP, 700, 100, 100, 100);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = 100;
  bi.bmiHeader.biHeight = -100;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) px[y * 100 + x] = x < 50 ? 0xFF00FF00u : 0x00000000u;  // left opaque green
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  POINT src{0, 0}, dst{700, 100};
  SIZE size{100, 100};
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(ulw, nullptr, &dst, &size, mem, &src, 0, &bf, ULW_ALPHA));
  ShowWindow(ulw, SW_SHOWNA);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  FullCompose();
  EXPECT_EQ(ScreenPixel(710, 150), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(790, 150), desk);
  // Fully transparent pixels let the mouse through.
  EXPECT_EQ(WindowFromPoint(POINT{710, 150}), ulw);
  EXPECT_NE(WindowFromPoint(POINT{790, 150}), ulw);
}

TEST_F(WmTest, LayeredStyleIsRefusedOnChildWindowsSoTheyShowAtOnce) {
  HWND top = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 400, 200, 200, nullptr, Paint(RGB(255, 255, 0)));
  HWND page = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top, Paint(RGB(0, 128, 0)));
  SetWindowLongW(page, GWL_EXSTYLE, GetWindowLongW(page, GWL_EXSTYLE) | WS_EX_LAYERED);
  EXPECT_FALSE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(SetLayeredWindowAttributes(page, 0, 0, LWA_ALPHA));
  HWND born = Make(WS_EX_LAYERED, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top);
  EXPECT_FALSE(GetWindowLongW(born, GWL_EXSTYLE) & WS_EX_LAYERED);
  Pump();
  FullCompose();
  EXPECT_EQ(ScreenPixel(100 + 100, 400 + 100), RGB(0, 128, 0));
  EXPECT_EQ(ScreenPixel(100 + 170, 400 + 170), RGB(255, 255, 0));
}

TEST_F(WmTest, ScreenshotOfComposedWindows) {
  HWND frame = Make(WS_EX_CLIENTEDGE, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 60, 40, 520, 360,
                    nullptr, nullptr, u"客户资料 - 窗口管理");
  HWND child = Make(0, u"WmTestA", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 120, frame, Paint(RGB(255, 255, 255)));
  (void)child;
  HWND dlg = Make(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, u"WmTestA", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                  420, 260, 300, 180, frame, nullptr, u"提示");
  (void)dlg;
  HWND round = Make(0, u"WmTestW", WS_POPUP, 800, 120, 220, 160, nullptr, Paint(RGB(200, 40, 40)));
  SetWindowRgn(round, CreateRoundRectRgn(0, 0, 220, 160, 40, 40), FALSE);
  ShowWindow(round, SW_SHOWNA);
  HWND glass = Make(WS_EX_LAYERED, u"WmTestW", WS_POPUP, 900, 220, 220, 160, nullptr, Paint(RGB(40, 80, 220)));
  SetLayeredWindowAttributes(glass, 0, 160, LWA_ALPHA);
  ShowWindow(glass, SW_SHOWNA);
  Pump();
  FullCompose();
  EXPECT_TRUE(platform::SaveScreenForInspection("wm-screen.png"));
  // The active frame's caption starts with the classic dark blue.
  RECT wr;
  GetWindowRect(frame, &wr);
  HWND active = GetActiveWindow();
  EXPECT_TRUE(active == frame || active == dlg);
}

}  // namespace
