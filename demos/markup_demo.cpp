/*
 * Builds a page from markup text held in the program and either shows it in a window or writes it
 * to a picture. Both routes load, draw and release the page through the same three functions,
 * which share g_demo: the context, the root element and the click count. In the window, creation
 * loads the page, mouse messages are relayed to its root, and a repaint request leads to a paint
 * that measures and renders it again. The root is built in the context, so the context is made
 * first and released last.
 */
#include "demos/markup_demo.h"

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

// The size of the page itself: the window's client area at the start, and the whole picture in a
// headless run.
constexpr int kWidth = 420, kHeight = 240;
constexpr char kClassName[] = "TamsMarkupDemo";

// The names in the markup tie it to the code: 'OnLinkClick' has to match a delegate set in
// LoadPage, and 'count' the name CountClick looks up. In the second column the top margins of -20
// pull each 40-high translucent block over half of the one before, so that the blending shows.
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

// The second page ("--page controls"): shapes, a path star and curve, a
// scroll viewer around a long text, buttons, check boxes and radio buttons
// whose clicks are counted, and the about bitmap of the program.
const char16_t kControlsPage[] =
    u"<Grid Background='White'>"
    u"<Grid.ColumnDefinitions><ColumnDefinition Width='200'/><ColumnDefinition/></Grid.ColumnDefinitions>"
    u"<Grid.RowDefinitions><RowDefinition Height='90'/><RowDefinition/></Grid.RowDefinitions>"
    u"<Canvas Margin='6'>"
    u"<Rectangle Width='50' Height='34' RadiusX='6' RadiusY='6' Fill='#BFD7EF' Stroke='#336699' StrokeThickness='2'/>"
    u"<Ellipse Canvas.Left='56' Width='40' Height='34' Fill='#FFD700' Stroke='#C08000'/>"
    u"<Line Canvas.Top='44' X1='0' Y1='0' X2='96' Y2='30' Stroke='#C00000' StrokeThickness='3'/>"
    u"<Polygon Canvas.Left='104' Points='0,34 20,0 40,34' Fill='#8000A000' Stroke='Green'/>"
    u"<Path Canvas.Left='150' Data='M20,0 L26,14 40,14 29,23 33,38 20,29 7,38 11,23 0,14 14,14 Z' Fill='#FF8C00' "
    u"Stroke='#A04000'/>"
    u"<Path Canvas.Left='104' Canvas.Top='44' Data='M0,20 C10,0 30,0 40,20 S70,40 80,20' Stroke='#336699' "
    u"StrokeThickness='2'/>"
    u"</Canvas>"
    u"<ScrollViewer Grid.Row='1' Margin='6'>"
    u"<TextBlock TextWrapping='Wrap' Padding='4'>婚纱摄影管理系统记录每一位客户的预约、拍摄、选片和取件。"
    u"摄影师在拍摄前查看客户的礼服尺码和外景地点，化妆师准备造型，前台安排时间并提醒客户。"
    u"选片时客户挑选满意的照片，设计师完成相册排版，取件时核对套餐内容和付款情况。"
    u"系统保存所有记录，方便日后查询和统计每月的业绩。</TextBlock>"
    u"</ScrollViewer>"
    u"<StackPanel Grid.Column='1' Grid.RowSpan='2' Margin='6'>"
    u"<StackPanel Orientation='Horizontal'>"
    u"<Button Click='OnControlClick' Padding='4,0,4,0'>拍摄</Button>"
    u"<Button Click='OnControlClick' Margin='6,0,0,0' Padding='4,0,4,0' Background='#BFD7EF'>选片</Button>"
    u"</StackPanel>"
    u"<CheckBox Margin='0,8,0,0' Click='OnControlClick' IsChecked='True'>外景</CheckBox>"
    u"<CheckBox Click='OnControlClick' IsThreeState='True'>相册</CheckBox>"
    u"<StackPanel Orientation='Horizontal' Margin='0,4,0,0'>"
    u"<RadioButton Click='OnControlClick' IsChecked='True'>上午</RadioButton>"
    u"<RadioButton Click='OnControlClick' Margin='6,0,0,0'>下午</RadioButton>"
    u"</StackPanel>"
    u"<TextBlock x:Name='count' Margin='0,6,0,0' Text='点击次数: 0'/>"
    u"<Image Margin='0,6,0,0' Source='res://#169' Stretch='Uniform' Height='60' HorizontalAlignment='Left'/>"
    u"</StackPanel>"
    u"</Grid>";

// Both pointers stay null until LoadPage fills them. There is one state for the whole process, so
// one page can be loaded at a time.
struct DemoState {
  CKTMarkupContext* pContext = nullptr;
  CKTMarkupUIElement* pRoot = nullptr;
  int nClicks = 0;
};
DemoState g_demo;

// The page the command line asks for ("--page controls"), else the first.
const char16_t* ChosenPage() {
  // Stopping one short of __argc keeps __argv[i + 1] within the arguments. With "demo --page
  // controls" __argc is 3, so only i = 1 is tried and it reads argument 2; a trailing "--page"
  // without a value is ignored.
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], "--page") == 0 && std::strcmp(__argv[i + 1], "controls") == 0) return kControlsPage;
  return kPage;
}

// Counts a click and shows the count in the page's count line.
void CountClick(CKTMarkupObject*, CKTMarkupRoutedEventArgs*) {
  ++g_demo.nClicks;
  // The line is looked up by name on each click, so no pointer into the page has to be kept. The
  // count has already gone up if no text block is found.
  CKTMarkupTextBlock* pCount = MarkupDynamicCast<CKTMarkupTextBlock>(g_demo.pRoot->FindName(u"count"));
  if (!pCount) return;
  const std::string digits = std::to_string(g_demo.nClicks);
  // Decimal digits are ASCII, so widening each char to one char16_t is enough: 12 clicks give
  // "点击次数: 12".
  const std::u16string text = u"点击次数: " + std::u16string(digits.begin(), digits.end());
  pCount->SetText(reinterpret_cast<LPCWSTR>(text.c_str()));
}

// An empty result means no picture was asked for and selects the window. The first "--screenshot"
// that has an argument after it wins.
std::string ScreenshotPath() {
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], "--screenshot") == 0) return __argv[i + 1];
  return std::string();
}

// The context (owned by hWnd, or by none), its link handler and the page.
bool LoadPage(HWND hWnd) {
  g_demo.pContext = KTMarkupCreateContext(hWnd);
  // Both handlers are set before the page that names them is parsed, and whichever page is chosen.
  // They lead to the same function, so links and controls add to one count.
  g_demo.pContext->SetDelegate(u"OnLinkClick", new CKTMarkupDelegate(&CountClick));
  g_demo.pContext->SetDelegate(u"OnControlClick", new CKTMarkupDelegate(&CountClick));
  g_demo.pRoot = KTMarkupParseTextW(g_demo.pContext, reinterpret_cast<LPCWSTR>(ChosenPage()));
  if (!g_demo.pRoot) std::fprintf(stderr, "tams: the demo page does not build\n");
  return g_demo.pRoot != nullptr;
}

void ReleasePage() {
  KTMarkupReleaseElement(&g_demo.pRoot);
  KTMarkupReleaseContext(&g_demo.pContext);
}

// Lays the page out in the rectangle and draws it on white.
void DrawPage(HDC hDC, const RECT& rc) {
  ::FillRect(hDC, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
  // With no page the white fill is all that is drawn.
  if (!g_demo.pRoot) return;
  // Measuring on every draw makes the layout follow the current window size and any text changed
  // since the last one, such as the click count.
  KTMarkupMeasureElement(g_demo.pRoot, rc.right - rc.left, rc.bottom - rc.top);
  KTMarkupRenderElement(g_demo.pRoot, hDC, &rc);
}

// BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
void OnPaint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(hWnd, &ps);
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  // Drawn off screen, then copied, so a repaint does not flicker.
  HDC hMemDC = ::CreateCompatibleDC(hDC);
  // Made from the window's DC, not from hMemDC: a new memory DC holds a monochrome bitmap, and one
  // compatible with it would lose the colours. The client rectangle starts at 0,0, so right and
  // bottom are its width and height.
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
      // Returning -1 makes CreateWindowA yield null, and so a page that does not build ends
      // RunMarkupDemo with 1.
      return LoadPage(hWnd) ? 0 : -1;
    case WM_PAINT:
      OnPaint(hWnd);
      return 0;
    case WM_KT_MARKUPREPAINT:
      // The page changed (hover, the click count): lay it out and draw it again.
      ::InvalidateRect(hWnd, nullptr, FALSE);
      // Invalidating only marks the window, so several requests before the next WM_PAINT end in a
      // single drawing.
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
      // A message the page does not take goes on to DefWindowProcA, which for WM_SETCURSOR sets
      // the class's arrow.
      if (g_demo.pRoot && KTMarkupRelayMessage(g_demo.pRoot, message, wParam, lParam, &result)) return result;
      break;
    }
    case WM_DESTROY:
      // The context was created for this window, and during WM_DESTROY the window handle is still
      // valid.
      ReleasePage();
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

int RenderHeadless(const std::string& path) {
  if (!LoadPage(nullptr)) return 1;
  // The screen DC only lends its colour format to the memory DC and the bitmap, so it can go back
  // as soon as both exist.
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, kWidth, kHeight);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  DrawPage(hDC, {0, 0, kWidth, kHeight});
  // The pixels are read through hDC, so this has to come before the bitmap is selected out and
  // deleted.
  const bool bWritten = platform::SaveSurfacePng(hDC, path.c_str());
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  ReleasePage();
  if (bWritten)
    std::printf("tams: page written to %s\n", path.c_str());
  else
    std::fprintf(stderr, "tams: cannot write the page to %s\n", path.c_str());
  return bWritten ? 0 : 1;
}

}  // namespace

int RunMarkupDemo() {
  const std::string path = ScreenshotPath();
  if (!path.empty()) return RenderHeadless(path);

  WNDCLASSA wc;
  // The zeroed background brush means Windows does not erase the client area; DrawPage fills all
  // of it anyway.
  memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  ::RegisterClassA(&wc);
  // AdjustWindowRect grows this client rectangle by the frame and can make left and top negative,
  // hence the differences below. A frame of 8 at the sides and bottom and 31 at the top would give
  // {-8, -31, 428, 248}, a window of 436 x 279.
  RECT rc = {0, 0, kWidth, kHeight};
  ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
  HWND hWnd = ::CreateWindowA(kClassName, "Markup", WS_OVERLAPPEDWINDOW, 100, 100, rc.right - rc.left,
                              rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hWnd) return 1;
  ::ShowWindow(hWnd, SW_SHOW);
  ::UpdateWindow(hWnd);
  MSG msg;
  // GetMessageA returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop on both.
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 0;
}
