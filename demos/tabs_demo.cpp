#include "demos/tabs_demo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afx_oledrop.h"
#include "demos/demo_looks.h"
#include "demos/demo_screen.h"
#include "demos/tabs_sheet_demo.h"
#include "platform/kernel/cmdline.h"
#include "toolkit/tabs/tab_control.h"

namespace {

constexpr char kClassName[] = "TamsTabsDemo";
constexpr int kWidth = 820;
constexpr int kHeight = 560;
// Timers come after painting, so the screen shows the painted window.
constexpr UINT_PTR kScreenshotTimer = 1;
constexpr int kLabelId = 900;
// The strips of the row below the big control, and their size.
constexpr int kRowStyles[] = {2, 4, 5, 6, 7, 8};
constexpr int kStripWidth = 128;
constexpr int kStripHeight = 60;
// The main tab control's bottom and the row of strips' top; both lower by
// kSideTabsExtra when the main control's tabs stand at a side.
constexpr int kMainBottom = 260;
constexpr int kStripsTop = 280;
constexpr int kSideTabsExtra = 40;
// The label "拖动我": its size, and its gap below the row of strips, which
// it follows down.
constexpr int kLabelLeft = 520;
constexpr int kLabelWidth = 100;
constexpr int kLabelHeight = 24;
constexpr int kLabelGap = 20;

std::string Argument(const char* name) {
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], name) == 0) return __argv[i + 1];
  return std::string();
}

struct Demo {
  std::unique_ptr<CKTTabControl> control;
  std::vector<std::unique_ptr<CKTTabControl>> strips;
  HIMAGELIST images = nullptr;
  HWND label = nullptr;
};
Demo g_demo;

// A page: a child of the control with a few plain controls.
HWND MakePage(HWND hControl, const char* title, const char* button) {
  HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
  HWND hPage = ::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, hControl, nullptr, hInstance, nullptr);
  ::CreateWindowA("STATIC", title, WS_CHILD | WS_VISIBLE, 12, 12, 200, 20, hPage, nullptr, hInstance, nullptr);
  ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 12, 40, 200, 22, hPage, nullptr,
                  hInstance, nullptr);
  ::CreateWindowA("BUTTON", button, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 12, 74, 100, 26, hPage, nullptr, hInstance,
                  nullptr);
  return hPage;
}

// The first tab's 16 x 16 icon: a customer's card, a head and shoulders
// beside three lines of text, on the image list's colour key.
constexpr COLORREF kIconKey = RGB(255, 0, 255);
constexpr COLORREF kCardFace = RGB(0xEE, 0xF3, 0xFA);
constexpr COLORREF kCardEdge = RGB(0x3B, 0x61, 0x9C);
constexpr COLORREF kPortrait = RGB(0x4F, 0x8A, 0xC9);
constexpr COLORREF kCardText = RGB(0x8A, 0x9A, 0xB0);

HIMAGELIST MakeImages() {
  HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  auto fill = [hDC](int l, int t, int r, int b, COLORREF clr) {
    RECT rc = {l, t, r, b};
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
  };
  fill(0, 0, 16, 16, kIconKey);
  // The card: its edge, its face.
  fill(0, 2, 16, 14, kCardEdge);
  fill(1, 3, 15, 13, kCardFace);
  // The portrait: a head over shoulders.
  fill(4, 4, 7, 7, kPortrait);
  fill(3, 8, 8, 12, kPortrait);
  // Three lines of text.
  for (int y : {5, 8, 11}) fill(9, y, y == 11 ? 12 : 14, y + 1, kCardText);
  ::SelectObject(hDC, hOld);
  ImageList_AddMasked(hList, hBitmap, kIconKey);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  return hList;
}

void MakeControls(HWND hWnd) {
  CWnd* pParent = CWnd::FromHandle(hWnd);
  g_demo.control = std::make_unique<CKTTabControl>();
  CKTTabControl* pControl = g_demo.control.get();
  std::string appearance = Argument("--appearance"), position = Argument("--position");
  if (!appearance.empty()) {
    const int nAppearance = std::atoi(appearance.c_str());
    // The image tabs draw from the picture package.
    if (nAppearance == ktTabAppearancePropertyPage2007 || nAppearance == ktTabAppearancePropertyPageAccess2007)
      LoadDemoPicturePackage();
    pControl->GetPaintManager()->SetAppearance(nAppearance);
  }
  if (!position.empty()) pControl->GetPaintManager()->SetPosition(std::atoi(position.c_str()));
  pControl->SetCloseButtonMode(ktNavigateButtonAlways);
  // Tabs at the left or right run down the control's height: it is tall
  // enough for all three, and the row of strips and the label below it move
  // down with it.
  const int nPosition = position.empty() ? ktTabPositionTop : std::atoi(position.c_str());
  const bool bSideTabs = nPosition == ktTabPositionLeft || nPosition == ktTabPositionRight;
  const int nStripsTop = kStripsTop + (bSideTabs ? kSideTabsExtra : 0);
  pControl->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN,
                   CRect(10, 10, 500, kMainBottom + (bSideTabs ? kSideTabsExtra : 0)), pParent, 100);
  g_demo.images = MakeImages();
  pControl->SetImageList(g_demo.images);
  HWND hControl = pControl->m_hWnd;
  pControl->InsertItem(0, "客户资料", MakePage(hControl, "新人姓名与电话", "保存"), 0);
  pControl->InsertItem(1, "拍摄安排", MakePage(hControl, "拍摄日期与摄影师", "排期"));
  pControl->InsertItem(2, "相册选片", MakePage(hControl, "选片张数与加洗", "确定"));

  for (int i = 0; i < (int)(sizeof(kRowStyles) / sizeof(kRowStyles[0])); ++i) {
    auto strip = std::make_unique<CKTTabControl>();
    strip->GetPaintManager()->SetAppearance(kRowStyles[i]);
    int x = 10 + i * (kStripWidth + 6);
    strip->Create(WS_CHILD | WS_VISIBLE, CRect(x, nStripsTop, x + kStripWidth, nStripsTop + kStripHeight * 2), pParent,
                  200 + i);
    strip->LockReposition(TRUE);
    for (const char* caption : {"一", "二", "三", "四"}) strip->InsertItem(strip->GetItemCount(), caption);
    strip->SetCurSel(1);
    strip->LockReposition(FALSE);
    g_demo.strips.push_back(std::move(strip));
  }
  auto bars = std::make_unique<CKTTabControl>();
  bars->GetPaintManager()->SetAppearance(ktTabAppearanceVisio);
  bars->Create(WS_CHILD | WS_VISIBLE, CRect(520, 10, 700, 260), pParent, 300);
  bars->LockReposition(TRUE);
  for (const char* caption : {"婚纱", "写真", "儿童", "全家福", "证件照"})
    bars->InsertItem(bars->GetItemCount(), caption);
  bars->SetCurSel(2);
  bars->LockReposition(FALSE);
  g_demo.strips.push_back(std::move(bars));

  const int nLabelTop = nStripsTop + kStripHeight * 2 + kLabelGap;
  g_demo.label = ::CreateWindowA("STATIC", "拖动我", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_NOTIFY,
                                 kLabelLeft, nLabelTop, kLabelWidth, kLabelHeight, hWnd, (HMENU)(INT_PTR)kLabelId,
                                 ::GetModuleHandleA(nullptr), nullptr);
}

// A drag of a little text; the controls only switch tabs under it.
void StartDrag() {
  COleDataSource source;
  const char text[] = "tams";
  HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
  if (!hData) return;
  std::memcpy(::GlobalLock(hData), text, sizeof(text));
  ::GlobalUnlock(hData);
  source.CacheGlobalData(CF_TEXT, hData);
  source.DoDragDrop(DROPEFFECT_COPY);
}

void WriteScreenshot(HWND hWnd) {
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  WriteDemoScreen(Argument("--screenshot"));
}

LRESULT CALLBACK DemoProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      MakeControls(hWnd);
      if (!Argument("--screenshot").empty()) ::SetTimer(hWnd, kScreenshotTimer, 500, nullptr);
      return 0;
    case WM_TIMER:
      ::KillTimer(hWnd, kScreenshotTimer);
      WriteScreenshot(hWnd);
      ::DestroyWindow(hWnd);
      return 0;
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_LBUTTONDOWN) {
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        RECT rc;
        ::GetWindowRect(g_demo.label, &rc);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        if (::PtInRect(&rc, pt)) StartDrag();
      }
      return 0;
    case WM_DESTROY:
      for (auto& strip : g_demo.strips) strip->DestroyWindow();
      g_demo.strips.clear();
      if (g_demo.control) g_demo.control->DestroyWindow();
      g_demo.control.reset();
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

int RunTabsDemo() {
  const std::string sheet = Argument("--sheet");
  if (!sheet.empty()) return RunTabsSheetDemo(sheet, Argument("--screenshot"));
  CWinApp app("影楼客户管理");
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  ::RegisterClassA(&wc);
  RECT rc = {0, 0, kWidth, kHeight};
  ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
  HWND hWnd = ::CreateWindowA(kClassName, "标签页", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, rc.right - rc.left,
                              rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hWnd) return 1;
  ::ShowWindow(hWnd, SW_SHOW);
  ::UpdateWindow(hWnd);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  if (g_demo.images) ImageList_Destroy(g_demo.images);
  return 0;
}
