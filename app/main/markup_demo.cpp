/*
 * Builds one page from markup text and either shows it in a window or, given a screenshot path,
 * draws it into a bitmap and saves that without creating a window. Both ways share g_demo and the
 * same steps: LoadPage creates the context and the element tree, DrawPage measures and renders it,
 * ReleasePage frees it. In the window, DemoProc relays mouse input to the page, whose link handler
 * changes the click count; a repaint message from the markup then leads back to DrawPage.
 */
#include "app/main/markup_demo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/kernel/cmdline.h"
#include "platform/user/user.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_text_block.h"

namespace {

// The size of the window's client area and of the saved picture, so both lay the page out alike.
constexpr int kWidth = 420, kHeight = 240;
constexpr char kClassName[] = "TamsMarkupDemo";

// UTF-16 text, passed on as LPCWSTR by a cast that relies on 16-bit wide characters. LoadPage
// depends on two names in it, OnLinkClick and count. In the right column the half-transparent bars
// are 40 high and each later one is pulled up by 20, so they start at 0, 20 and 40 and their
// colours mix where they overlap.
const char16_t kPage[] =
    u"<Grid Background='White'>"
    u"<Grid.ColumnDefinitions><ColumnDefinition Width='250'/><ColumnDefinition/></Grid.ColumnDefinitions>"
    u"<Border Margin='10' Padding='10' CornerRadius='8' BorderThickness='2' BorderBrush='#336699'>"
    u"<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>"
    u"<GradientStop Color='#FFFFFF' Offset='0'/><GradientStop Color='#BFD7EF' Offset='1'/>"
    u"</LinearGradientBrush></Border.Background>"
    u"<StackPanel>"
    u"<TextBlock TextWrapping='Wrap'>欢迎使用<Bold>婚纱摄影</Bold>管理系统。今天有三组客户预约拍摄，"
    u"<Italic>请提前准备</Italic>礼服和外景器材。</TextBlock>"
    u"<TextBlock Margin='0,10,0,0'><Hyperlink Click='OnLinkClick' ToolTip='查看今天的预约'>查看预约</Hyperlink>"
    u"</TextBlock>"
    u"<TextBlock x:Name='count' Margin='0,6,0,0' Text='点击次数: 0'/>"
    u"</StackPanel>"
    u"</Border>"
    u"<StackPanel Grid.Column='1' Margin='10'>"
    u"<Border Height='40' CornerRadius='4' Background='#80FF0000' BorderBrush='#C00000' BorderThickness='1'/>"
    u"<Border Height='40' Margin='20,-20,0,0' CornerRadius='4' Background='#8000A000'/>"
    u"<Border Height='40' Margin='40,-20,0,0' CornerRadius='4' Background='#800000FF'/>"
    u"<Border Height='30' Margin='0,10,0,0' Background='#FFD700'/>"
    u"</StackPanel>"
    u"</Grid>";

// One page at a time: the window procedure and the link handler both reach it through the global
// below, and pRoot is null until the page has been built.
struct DemoState {
  CKTMarkupContext* pContext = nullptr;
  CKTMarkupUIElement* pRoot = nullptr;
  int nClicks = 0;
};
DemoState g_demo;

// Takes the first match; a "--screenshot" that ends the command line has no path and is ignored,
// so the window opens.
std::string ScreenshotPath() {
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], "--screenshot") == 0) return __argv[i + 1];
  return std::string();
}

// The context (owned by hWnd, or by none), its link handler and the page.
bool LoadPage(HWND hWnd) {
  // The handler is registered before the text is parsed, so it is there when the page that names
  // it is built. It reads g_demo.pRoot at the time of the click, because the root does not exist
  // yet at this point.
  g_demo.pContext = KTMarkupCreateContext(hWnd);
  g_demo.pContext->SetDelegate(u"OnLinkClick", new CKTMarkupDelegate([](CKTMarkupObject*, CKTMarkupRoutedEventArgs*) {
    ++g_demo.nClicks;
    CKTMarkupTextBlock* pCount = MarkupDynamicCast<CKTMarkupTextBlock>(g_demo.pRoot->FindName(u"count"));
    if (!pCount) return;
    // Decimal digits have the same codes in UTF-16, so widening them one by one is enough; the
    // third click gives "点击次数: 3".
    const std::string digits = std::to_string(g_demo.nClicks);
    const std::u16string text = u"点击次数: " + std::u16string(digits.begin(), digits.end());
    pCount->SetText(reinterpret_cast<LPCWSTR>(text.c_str()));
  }));
  g_demo.pRoot = KTMarkupParseTextW(g_demo.pContext, reinterpret_cast<LPCWSTR>(kPage));
  if (!g_demo.pRoot) std::fprintf(stderr, "tams: the demo page does not build\n");
  return g_demo.pRoot != nullptr;
}

void ReleasePage() {
  // The elements go before the context they were built in.
  KTMarkupReleaseElement(&g_demo.pRoot);
  KTMarkupReleaseContext(&g_demo.pContext);
}

// Lays the page out in the rectangle and draws it on white.
void DrawPage(HDC hDC, const RECT& rc) {
  ::FillRect(hDC, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
  if (!g_demo.pRoot) return;
  // Measured on each draw, so a resized window or a longer count gets a new layout.
  KTMarkupMeasureElement(g_demo.pRoot, rc.right - rc.left, rc.bottom - rc.top);
  KTMarkupRenderElement(g_demo.pRoot, hDC, &rc);
}

void OnPaint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(hWnd, &ps);
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  // Drawn off screen, then copied, so a repaint does not flicker.
  HDC hMemDC = ::CreateCompatibleDC(hDC);
  // Made from the window's device context, as a new memory context holds a monochrome bitmap and
  // would give a monochrome copy. The client rectangle starts at 0, 0, so right and bottom are its
  // width and height.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rc.right, rc.bottom);
  HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
  DrawPage(hMemDC, rc);
  ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMemDC, 0, 0, SRCCOPY);
  ::SelectObject(hMemDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hMemDC);
  ::EndPaint(hWnd, &ps);
}

LRESULT CALLBACK DemoProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // With -1 the window's creation fails, and RunMarkupDemo then returns 1.
      return LoadPage(hWnd) ? 0 : -1;
    case WM_PAINT:
      OnPaint(hWnd);
      return 0;
    case WM_KT_MARKUPREPAINT:
      // The page changed (hover, the click count): lay it out and draw it again.
      ::InvalidateRect(hWnd, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_SETCURSOR:
    case WM_CAPTURECHANGED: {
      LRESULT result = 0;
      // The page may consume the message and supply its result; what it leaves goes on to
      // DefWindowProc. The null check covers messages that arrive while there is no page.
      if (g_demo.pRoot && KTMarkupRelayMessage(g_demo.pRoot, message, wParam, lParam, &result)) return result;
      break;
    }
    case WM_DESTROY:
      // Done while the window, which the context was created with, still exists.
      ReleasePage();
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

int RenderHeadless(const std::string& path) {
  if (!LoadPage(nullptr)) return 1;
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  // Made from the screen's context to get its colour format; nothing is drawn on the screen.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, kWidth, kHeight);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  DrawPage(hDC, {0, 0, kWidth, kHeight});
  // Saved while the bitmap is still selected, since the pixels are read through hDC.
  const bool bWritten = platform::SaveSurfacePng(hDC, path.c_str());
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  ReleasePage();
  if (bWritten)
    std::printf("tams: page written to %s\n", path.c_str());
  else
    std::fprintf(stderr, "tams: cannot write the page to %s\n", path.c_str());
  // Becomes the exit code, so a script can tell a failed write from a written page.
  return bWritten ? 0 : 1;
}

}  // namespace

int RunMarkupDemo() {
  const std::string path = ScreenshotPath();
  if (!path.empty()) return RenderHeadless(path);

  WNDCLASSA wc;
  // Leaves the background brush null, so the window is not erased before OnPaint covers the whole
  // client area.
  memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  ::RegisterClassA(&wc);
  // Grows the client size by borders and caption. Left and top become negative, so the width is
  // the difference: -8 to 428 would give 436.
  RECT rc = {0, 0, kWidth, kHeight};
  ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
  HWND hWnd = ::CreateWindowA(kClassName, "Markup", WS_OVERLAPPEDWINDOW, 100, 100, rc.right - rc.left,
                              rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hWnd) return 1;
  ::ShowWindow(hWnd, SW_SHOW);
  ::UpdateWindow(hWnd);
  MSG msg;
  // Ends on the quit message, which gives 0, and also on an error, which gives -1.
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 0;
}
