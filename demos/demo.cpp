/*
 * Shows a window with text, a hand-drawn button and a count of clicks, and can write the screen to
 * a file and quit. The window procedure and the painting share one Demo object: mouse messages
 * change it and invalidate what they affect, and the next paint draws from it. When a screenshot
 * path is set, the first paint posts a private message whose handler writes the screen and
 * destroys the window. The exit code travels in the quit message and becomes the result of
 * RunDemo.
 */
#include "demos/demo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "demos/demo_screen.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/modules.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/user.h"

namespace {

constexpr char kClassName[] = "TamsDemoWindow";
constexpr UINT kTakeScreenshot = WM_APP + 1;
constexpr RECT kButton = {170, 150, 290, 182};

struct Demo {
  int clicks = 0;
  bool pressed = false;      // the button is held down with the mouse on it
  bool tracking = false;     // the button was pressed and the mouse is captured
  std::string screenshot;    // where to write the screen, empty for none
  bool shotDone = false;
  int exitCode = 0;
};

Demo& TheDemo() {
  // Allocated once and not deleted, so the state stays valid until the process ends.
  static Demo* d = new Demo;
  return *d;
}

HFONT TextFont() {
  // A negative height asks for characters 14 units high, where a positive one would set the height
  // of the whole cell. The font is made on first use and kept for later paints.
  static HFONT f = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  return f;
}

bool OnButton(LPARAM lParam) {
  // The casts keep the sign. With the mouse captured, a point 5 pixels left of the window arrives
  // as 65531 and must be read as -5.
  POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  return PtInRect(&kButton, pt);
}

void Paint(HWND hwnd) {
  Demo& d = TheDemo();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, TextFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));

  RECT text{20, 24, client.right - 20, 60};
  DrawTextA(dc, "欢迎使用客户管理系统。", -1, &text, DT_LEFT | DT_SINGLELINE);
  text = RECT{20, 56, client.right - 20, 120};
  DrawTextA(dc, "这是屏幕与窗口管理器的演示窗口：标题栏、中文文字和一个手绘的按钮。", -1, &text,
            DT_LEFT | DT_WORDBREAK);

  RECT button = kButton;
  DrawEdge(dc, &button, d.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
  RECT label = kButton;
  // The label moves with the pressed face by one pixel each way.
  if (d.pressed) OffsetRect(&label, 1, 1);
  DrawTextA(dc, "点击我", -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  char counter[64];
  std::snprintf(counter, sizeof(counter), "已点击 %d 次", d.clicks);
  RECT count{20, 200, client.right - 20, 224};
  DrawTextA(dc, counter, -1, &count, DT_CENTER | DT_SINGLELINE);

  // The device context gets its own font back before it is released.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);

  if (!d.screenshot.empty() && !d.shotDone) {
    // Posted messages come before the next paint: the screen is composed
    // with this paint in it.
    d.shotDone = true;
    PostMessageA(hwnd, kTakeScreenshot, 0, 0);
  }
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Demo& d = TheDemo();
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      if (OnButton(lParam)) {
        d.tracking = d.pressed = true;
        SetCapture(hwnd);
        InvalidateRect(hwnd, &kButton, FALSE);
      }
      return 0;
    case WM_MOUSEMOVE:
      // Redraws only when the mouse crosses the button's border with the button held, so sliding
      // off lets it up and sliding back presses it again.
      if (d.tracking && d.pressed != OnButton(lParam)) {
        d.pressed = !d.pressed;
        InvalidateRect(hwnd, &kButton, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d.tracking) {
        bool click = OnButton(lParam);
        // The flags are cleared before the capture is released, because ReleaseCapture sends
        // WM_CAPTURECHANGED to this window at once, and its handler would otherwise take the
        // release for a cancelled press.
        d.tracking = d.pressed = false;
        ReleaseCapture();
        if (click) ++d.clicks;
        // The whole client area is redrawn, since the counter lies outside the button.
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      if (d.tracking) {
        d.tracking = d.pressed = false;
        // After WM_CAPTURECHANGED the capture has already gone, so it is released only for
        // WM_CANCELMODE. A cancelled press does not count as a click.
        if (msg == WM_CANCELMODE) ReleaseCapture();
        InvalidateRect(hwnd, &kButton, FALSE);
      }
      break;
    case kTakeScreenshot:
      // A failed write is remembered here and reported by WM_DESTROY through the quit message.
      if (!WriteDemoScreen(d.screenshot)) d.exitCode = 1;
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(d.exitCode);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int RunDemo() {
  Demo& d = TheDemo();
  d.screenshot = DemoScreenshotPath();
  HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush may be a system colour's index plus one, which keeps index 0 apart from no
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterClassA(&wc)) {
    std::fprintf(stderr, "tams: cannot register the demo window class\n");
    return 1;
  }
  RECT frame{0, 0, 460, 250};
  // 460 by 250 is the client area that the drawing coordinates assume; the call widens it by the
  // borders and the caption.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  RECT work{0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centres the window in the work area. The area's own origin is added because a taskbar at the
  // left or top moves it away from zero: from 0 to 1920 with a width of 480, the left edge is 720.
  HWND hwnd = CreateWindowExA(0, kClassName, "tams 演示", WS_OVERLAPPEDWINDOW, work.left + (work.right - work.left - w) / 2,
                              work.top + (work.bottom - work.top - h) / 2, w, h, nullptr, nullptr, inst, nullptr);
  if (!hwnd) {
    std::fprintf(stderr, "tams: cannot create the demo window\n");
    return 1;
  }
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
