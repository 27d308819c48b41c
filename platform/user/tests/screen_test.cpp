// Composition of the screen: window regions, layered windows with constant
// and per-pixel alpha, the refused layered child, and a screenshot.
#include "platform/gdi/surface.h"
#include "platform/user/scroll.h"
#include "platform/user/tests/screen_pixels.h"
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
  HWND child = Make(0, u"WmTestA", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 120, frame,
                    Paint(RGB(255, 255, 255)));
  HWND dlg =
      Make(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, u"WmTestA", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
           420, 260, 300, 180, frame, nullptr, u"提示");
  HWND round = Make(0, u"WmTestW", WS_POPUP, 800, 120, 220, 160, nullptr, Paint(RGB(200, 40, 40)));
  SetWindowRgn(round, CreateRoundRectRgn(0, 0, 220, 160, 40, 40), FALSE);
  ShowWindow(round, SW_SHOWNA);
  HWND glass = Make(WS_EX_LAYERED, u"WmTestW", WS_POPUP, 900, 220, 220, 160, nullptr, Paint(RGB(40, 80, 220)));
  SetLayeredWindowAttributes(glass, 0, 160, LWA_ALPHA);
  ShowWindow(glass, SW_SHOWNA);
  Pump();
  FullCompose();

  // The active window's caption holds the active caption colour and the
  // other's the inactive one, each only in its own (the left half of the
  // bar, away from the buttons and their shadows).
  HWND active = GetActiveWindow();
  ASSERT_TRUE(active == frame || active == dlg);
  HWND inactive = active == frame ? dlg : frame;
  auto captionBand = [](HWND w) {
    RECT wr;
    GetWindowRect(w, &wr);
    int edge = GetSystemMetrics(SM_CYFRAME);
    return RECT{wr.left + edge, wr.top + edge, (wr.left + wr.right) / 2,
                wr.top + edge + GetSystemMetrics(SM_CYCAPTION) - 1};
  };
  EXPECT_GT(screentest::Count(captionBand(active), GetSysColor(COLOR_ACTIVECAPTION)), 5);
  EXPECT_EQ(screentest::Count(captionBand(active), GetSysColor(COLOR_INACTIVECAPTION)), 0);
  EXPECT_GT(screentest::Count(captionBand(inactive), GetSysColor(COLOR_INACTIVECAPTION)), 5);
  EXPECT_EQ(screentest::Count(captionBand(inactive), GetSysColor(COLOR_ACTIVECAPTION)), 0);
  // The child: painted white inside its one-pixel frame.
  RECT cw;
  GetWindowRect(child, &cw);
  EXPECT_EQ(screentest::Pixel(cw.left, cw.top), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(screentest::Pixel((cw.left + cw.right) / 2, (cw.top + cw.bottom) / 2), RGB(255, 255, 255));
  // The dialog lies over the frame: where they overlap, its face shows.
  EXPECT_EQ(screentest::ClientPixel(dlg, 5, 5), GetSysColor(COLOR_BTNFACE));
  // The frame's scroll bar: a face-coloured up arrow button with its glyph.
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(frame, OBJID_VSCROLL, &sbi));
  RECT arrow = sbi.rcScrollBar;
  arrow.bottom = arrow.top + (arrow.right - arrow.left);
  int arrowArea = (arrow.right - arrow.left) * (arrow.bottom - arrow.top);
  EXPECT_GT(screentest::Count(arrow, GetSysColor(COLOR_3DFACE)), arrowArea / 2);
  EXPECT_GT(screentest::Count(arrow, GetSysColor(COLOR_BTNTEXT)), 3);
  // The rounded window is cut at its corner; the glass one lets the desktop
  // through at 160/255.
  EXPECT_NE(screentest::Pixel(801, 121), RGB(200, 40, 40));
  EXPECT_EQ(screentest::Pixel(910, 140), RGB(200, 40, 40));
  COLORREF desk = GetSysColor(COLOR_BACKGROUND);
  COLORREF mix = screentest::Pixel(1100, 360);
  EXPECT_NEAR(GetRValue(mix), (40 * 160 + GetRValue(desk) * 95) / 255, 2);
  EXPECT_NEAR(GetBValue(mix), (220 * 160 + GetBValue(desk) * 95) / 255, 2);
  EXPECT_TRUE(platform::SaveScreenForInspection("wm-screen.png"));
}

}  // namespace

// Drawing straight on the screen (a desktop DC, as drag outlines do) is shown
// at once: observers hear of the drawn part without a composition, and the
// pixels stand on the screen surface until something recomposes there.
TEST_F(WmTest, DesktopDcDrawingIsShownWithoutComposing) {
  struct Recorder : platform::display::ScreenObserver {
    std::vector<RECT> shown;
    int changes = 0;
    void OnScreenChanged() override { ++changes; }
    void OnScreenComposed(const RECT& rc) override { shown.push_back(rc); }
  } recorder;
  FullCompose();
  const int id = platform::display::AddScreenObserver(&recorder);
  HDC dc = GetDCEx(GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE);
  ASSERT_NE(dc, nullptr);
  PatBlt(dc, 50, 60, 30, 20, WHITENESS);
  ReleaseDC(GetDesktopWindow(), dc);
  platform::display::RemoveScreenObserver(id);
  ASSERT_FALSE(recorder.shown.empty());
  RECT all = recorder.shown.front();
  for (const RECT& rc : recorder.shown) UnionRect(&all, &all, &rc);
  EXPECT_LE(all.left, 50);
  EXPECT_LE(all.top, 60);
  EXPECT_GE(all.right, 80);
  EXPECT_GE(all.bottom, 80);
  EXPECT_EQ(recorder.changes, 0);  // nothing asked for a composition
  EXPECT_EQ(ScreenPixel(60, 70), RGB(255, 255, 255));
}

// A window painted but not yet composed when the desktop is locked for a drag
// outline: the lock composes it first, so inverting the outline twice leaves
// the window's own pixels, whenever the display composes afterwards.
TEST_F(WmTest, LockingTheDesktopComposesFirstSoInvertedOutlinesEraseCleanly) {
  FullCompose();
  HWND w = Make(0, u"WmTestW", WS_POPUP, 300, 300, 100, 100, nullptr, Paint(RGB(0, 128, 0)));
  ShowWindow(w, SW_SHOWNA);
  Pump();  // painted and marked dirty, not composed
  ASSERT_TRUE(LockWindowUpdate(GetDesktopWindow()));
  HDC dc = GetDCEx(GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  PatBlt(dc, 320, 320, 40, 40, DSTINVERT);
  platform::display::ComposeScreen();  // the display thread's turn
  EXPECT_EQ(ScreenPixel(330, 330), RGB(255, 127, 255));
  PatBlt(dc, 320, 320, 40, 40, DSTINVERT);
  EXPECT_EQ(ScreenPixel(330, 330), RGB(0, 128, 0));
  ReleaseDC(GetDesktopWindow(), dc);
  LockWindowUpdate(nullptr);
}

// While the desktop is locked for a drag outline, a composition (the
// display's turn, a screenshot) leaves the screen as drawn: a window moved
// or invalidated meanwhile does not cover the outline. The unlock shows the
// windows again.
TEST_F(WmTest, CompositionWaitsWhileTheDesktopIsLocked) {
  FullCompose();
  HWND w = Make(0, u"WmTestW", WS_POPUP, 300, 300, 100, 100, nullptr, Paint(RGB(0, 128, 0)));
  ShowWindow(w, SW_SHOWNA);
  Pump();
  platform::display::ComposeScreen();
  ASSERT_EQ(ScreenPixel(330, 330), RGB(0, 128, 0));
  ASSERT_TRUE(LockWindowUpdate(GetDesktopWindow()));
  HDC dc = GetDCEx(GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  PatBlt(dc, 320, 320, 40, 40, WHITENESS);
  // Something on the screen changes under the outline, and composition is
  // asked for.
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  InvalidateRect(w, nullptr, TRUE);
  Pump();
  const RECT composed = platform::display::ComposeScreen();
  EXPECT_TRUE(IsRectEmpty(&composed));
  EXPECT_EQ(ScreenPixel(330, 330), RGB(255, 255, 255));
  ReleaseDC(GetDesktopWindow(), dc);
  // The unlock puts what waited on the screen at once.
  LockWindowUpdate(nullptr);
  EXPECT_EQ(ScreenPixel(330, 330), RGB(0, 128, 0));
}

// Two windows far apart repaint a little each: the composition redoes, and
// tells the display of, those two parts, not the screen between them; the
// pixels of both are on the screen.
TEST_F(WmTest, FarApartRepaintsAreComposedAsSeparateParts) {
  struct Recorder : platform::display::ScreenObserver {
    std::vector<RECT> composed;
    void OnScreenComposed(const RECT& rc) override { composed.push_back(rc); }
  } recorder;
  COLORREF colour = RGB(0, 128, 0);
  auto paint = [&colour](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(colour);
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  };
  const RECT places[] = {{100, 100, 300, 200}, {900, 600, 1100, 700}};
  std::vector<HWND> windows;
  for (const RECT& p : places) {
    windows.push_back(Make(0, u"WmTestW", WS_POPUP, p.left, p.top, p.right - p.left, p.bottom - p.top, nullptr,
                           paint));
    ShowWindow(windows.back(), SW_SHOWNA);
  }
  Pump();
  FullCompose();
  colour = RGB(0, 0, 200);
  const RECT part{10, 10, 30, 20};
  for (HWND w : windows) InvalidateRect(w, &part, FALSE);
  Pump();
  const int id = platform::display::AddScreenObserver(&recorder);
  platform::display::ComposeScreen();
  platform::display::RemoveScreenObserver(id);
  ASSERT_EQ(recorder.composed.size(), 2u);
  std::sort(recorder.composed.begin(), recorder.composed.end(),
            [](const RECT& a, const RECT& b) { return a.left < b.left; });
  for (size_t i = 0; i < 2; ++i) {
    const RECT& place = places[i];
    RECT inside;
    EXPECT_TRUE(IntersectRect(&inside, &recorder.composed[i], &place) && EqualRect(&inside, &recorder.composed[i]))
        << "part " << i << " is not within its window";
    EXPECT_EQ(ScreenPixel(place.left + 15, place.top + 15), RGB(0, 0, 200)) << i;
    EXPECT_EQ(ScreenPixel(place.left + 50, place.top + 50), RGB(0, 128, 0)) << i;
  }
}
