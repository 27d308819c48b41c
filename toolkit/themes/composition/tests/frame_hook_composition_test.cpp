// The frame hook under desktop composition, which the platform does not
// have: stand-in "dwmapi.dll" exports are registered before the toolkit's
// wrapper first loads the library, so this executable is one of its own.
// Under composition the system draws the frame: the hook gives the window
// no region, strips nothing, leaves hit tests, painting and activation to
// the system, and extends the composition frame by nothing while the frame
// draws its caption; switching composition off and on again follows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kernel/modules.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/office2007_theme.h"

namespace {

struct Margins {
  int left, right, top, bottom;
};

BOOL g_bComposition = TRUE;
struct ExtendCall {
  HWND hWnd;
  Margins margins;
};
std::vector<ExtendCall> g_extends;

HRESULT WINAPI StandInIsCompositionEnabled(BOOL* pEnabled) {
  *pEnabled = g_bComposition;
  return S_OK;
}

HRESULT WINAPI StandInExtendFrameIntoClientArea(HWND hWnd, const Margins* pMargins) {
  g_extends.push_back({hWnd, *pMargins});
  return S_OK;
}

BOOL WINAPI StandInDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

const bool g_registered = platform::RegisterExportFn("dwmapi.dll", "DwmIsCompositionEnabled",
                                                     &StandInIsCompositionEnabled) &&
                          platform::RegisterExportFn("dwmapi.dll", "DwmExtendFrameIntoClientArea",
                                                     &StandInExtendFrameIntoClientArea) &&
                          platform::RegisterExportFn("dwmapi.dll", "DwmDefWindowProc", &StandInDefWindowProc);

constexpr UINT kCompositionChanged = 0x031E;

std::vector<UINT> g_messages;

LRESULT CALLBACK RecordingWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  g_messages.push_back(nMessage);
  return ::DefWindowProc(hWnd, nMessage, wParam, lParam);
}

class CompositionFrameHook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_registered);
    app = std::make_unique<CWinApp>("合成测试");
    g_bComposition = TRUE;
    g_extends.clear();
    static const bool classRegistered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &RecordingWindowProc;
      wc.lpszClassName = "CompositionFrameTest";
      return ::RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(classRegistered);
    theme = new CKTOffice2007Theme;
    theme->RefreshMetrics();
    window = ::CreateWindowExA(0, "CompositionFrameTest", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    hook = new CKTOffice2007FrameHook;
  }
  void TearDown() override {
    delete hook;
    ::DestroyWindow(window);
    theme->InternalRelease();
    app.reset();
  }
  bool HasRegion() {
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    const bool bRegion = ::GetWindowRgn(window, hRgn) != ERROR;
    ::DeleteObject(hRgn);
    return bRegion;
  }
  bool Handled(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    g_messages.clear();
    ::SendMessage(window, nMessage, wParam, lParam);
    for (UINT n : g_messages)
      if (n == nMessage) return false;
    return true;
  }

  std::unique_ptr<CWinApp> app;
  CKTOffice2007Theme* theme = nullptr;
  HWND window = nullptr;
  CKTOffice2007FrameHook* hook = nullptr;
};

TEST_F(CompositionFrameHook, TheSystemDrawsTheFrameAndTheHookExtendsItByNothing) {
  ASSERT_TRUE(CKTWinDwmWrapper::IsCompositionEnabled());
  hook->EnableOffice2007Frame(CWnd::FromHandle(window), theme);
  EXPECT_TRUE(hook->IsCompositionFrame());
  EXPECT_FALSE(HasRegion());
  hook->UpdateFrameRegion();
  // Not maximized: a border of 4; the frame draws its caption, so the
  // composition frame reaches nothing into the client area.
  EXPECT_EQ(hook->GetBorderWidth(), 4);
  ASSERT_FALSE(g_extends.empty());
  EXPECT_EQ(g_extends.back().hWnd, window);
  EXPECT_EQ(g_extends.back().margins.top, 0);
  EXPECT_FALSE(HasRegion());
  // Hit tests, painting, activation and the minimum size are the system's;
  // the non-client size is the window's own.
  EXPECT_FALSE(Handled(WM_NCHITTEST, 0, MAKELPARAM(10, 10)));
  EXPECT_FALSE(Handled(WM_NCPAINT, 1, 0));
  EXPECT_FALSE(Handled(WM_NCACTIVATE, FALSE, 0));
  MINMAXINFO info{};
  EXPECT_FALSE(Handled(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)));
  RECT rc = {0, 0, 400, 300};
  g_messages.clear();
  ::SendMessage(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  EXPECT_NE(std::count(g_messages.begin(), g_messages.end(), WM_NCCALCSIZE), 0);
  // Detaching gives the composition frame back.
  g_extends.clear();
  hook->DetachFrame();
  ASSERT_EQ(g_extends.size(), 1u);
  EXPECT_EQ(g_extends[0].margins.top, 0);
  EXPECT_EQ(g_extends[0].margins.left, 0);
}

TEST_F(CompositionFrameHook, SwitchingCompositionOffAndOnAgain) {
  hook->EnableOffice2007Frame(CWnd::FromHandle(window), theme);
  ASSERT_TRUE(hook->IsCompositionFrame());
  // Off: the hook draws the frame from now on and gives it a region.
  g_bComposition = FALSE;
  ::SendMessage(window, kCompositionChanged, 0, 0);
  EXPECT_FALSE(hook->IsCompositionFrame());
  EXPECT_TRUE(HasRegion());
  EXPECT_TRUE(Handled(WM_NCPAINT, 1, 0));
  // On again: the region is removed and the frame changed.
  g_bComposition = TRUE;
  ::SendMessage(window, kCompositionChanged, 0, 0);
  EXPECT_TRUE(hook->IsCompositionFrame());
  EXPECT_FALSE(HasRegion());
  // The switch that allows composition: without it the hook draws.
  CKTOffice2007FrameHook::s_bAllowComposition = FALSE;
  ::SendMessage(window, kCompositionChanged, 0, 0);
  EXPECT_FALSE(hook->IsCompositionFrame());
  CKTOffice2007FrameHook::s_bAllowComposition = TRUE;
}

TEST_F(CompositionFrameHook, AMaximizedWindowKeepsItsOwnBorder) {
  // A client edge makes the window's own border 6.
  ::SetWindowLong(window, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  hook->EnableOffice2007Frame(CWnd::FromHandle(window), theme);
  hook->UpdateFrameRegion();
  EXPECT_EQ(hook->GetBorderWidth(), 4);
  ::SetWindowLong(window, GWL_STYLE, ::GetWindowLong(window, GWL_STYLE) | WS_MAXIMIZE);
  hook->UpdateFrameRegion();
  EXPECT_EQ(hook->GetBorderWidth(), 6);
  EXPECT_FALSE(HasRegion());
}

}  // namespace
