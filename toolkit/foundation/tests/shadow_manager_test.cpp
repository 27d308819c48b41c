/*
 * Checks the layered strip windows that a shadow manager lays along the right and bottom edges of
 * a popup. The fixture puts a 120 x 80 popup at (100, 100) over a white window, so the popup
 * covers (100, 100) to (220, 180), and the expected rectangles follow from that. Tests set the
 * options before calling SetShadow, then look at the manager's shadow list, the window rectangles
 * or the composed screen. The manager is reference counted and shared between the fixture and the
 * shadows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/foundation/shadow_manager.h"

namespace {

// Empties the message queue without waiting, so pending paints are handled before a test reads the
// screen.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}

CRect WindowRect(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

// The screen is composed anew for each read, so the pixel reflects the windows as they are now.
COLORREF ScreenPixel(int x, int y) {
  platform::display::ComposeScreen();
  auto pScreen = platform::ScreenSurface();
  return pScreen->ToColor(pScreen->Get(x, y));
}

class ShadowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A white window under everything, to see the shadows against.
    static bool registered = [] {
      // Runs once per process, as registering the same class name a second time would fail.
      WNDCLASSA wc{};
      wc.lpfnWndProc = &::DefWindowProcA;
      wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = "KTShadowTestBack";
      return ::RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    m_hWndBack = ::CreateWindowExA(0, "KTShadowTestBack", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr,
                                   nullptr, nullptr, nullptr);
    m_hWndPopup = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 120, 80, nullptr, nullptr,
                                    nullptr, nullptr);
    m_popup.Attach(m_hWndPopup);
    // Starts with one reference, the fixture's own, which TearDown gives back.
    m_pManager = new CKTShadowManager;
    Pump();
  }
  void TearDown() override {
    // The shadows go while m_popup is still attached and the fixture's reference still keeps the
    // manager alive. Detaching then stops CWnd from destroying the popup itself; a test may
    // already have destroyed it, hence the IsWindow check.
    m_pManager->RemoveShadow(&m_popup);
    m_pManager->InternalRelease();
    m_popup.Detach();
    if (::IsWindow(m_hWndPopup)) ::DestroyWindow(m_hWndPopup);
    ::DestroyWindow(m_hWndBack);
    Pump();
  }
  // Keeps the list's order, which the tests index by: bottom strip, right strip, then the corner
  // dot if there is one.
  std::vector<CKTShadowManager::CShadowWnd*> Shadows() {
    std::vector<CKTShadowManager::CShadowWnd*> out;
    POSITION pos;
    for (auto* p = m_pManager->GetShadowList()->GetFirstShadow(&m_popup, pos); p;
         p = m_pManager->GetShadowList()->GetNextShadow(&m_popup, pos))
      out.push_back(p);
    return out;
  }

  HWND m_hWndBack = nullptr;
  HWND m_hWndPopup = nullptr;
  CWnd m_popup;
  CKTShadowManager* m_pManager = nullptr;
};

TEST_F(ShadowManagerTest, WithoutTheSystemSettingOrTheAlwaysOptionNoShadowIsMade) {
  ASSERT_TRUE(m_pManager->IsAlphaShadow());
  m_pManager->SetShadow(&m_popup);  // the system's drop shadows are off
  EXPECT_EQ(m_pManager->GetShadowList()->GetCount(), 0);
  m_pManager->SetShadowRect(0, 0, 50, 50, &m_popup);  // needs both options
  EXPECT_EQ(m_pManager->GetShadowList()->GetCount(), 0);
}

TEST_F(ShadowManagerTest, TwoStripsAlongTheRightAndBottomEdges) {
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS);
  m_pManager->SetShadow(&m_popup);
  auto shadows = Shadows();
  ASSERT_EQ(shadows.size(), 2u);
  EXPECT_EQ(shadows[0]->m_nKind, CKTShadowManager::CShadowWnd::kBottom);
  // Both strips are 4 pixels thick and start 4 pixels in from the popup's corner. The bottom one
  // runs on to x = 224 and so fills the lower right corner; the right one stops at y = 180, so
  // they do not overlap.
  EXPECT_EQ(WindowRect(shadows[0]->GetSafeHwnd()), CRect(104, 180, 224, 184));
  EXPECT_EQ(shadows[1]->m_nKind, CKTShadowManager::CShadowWnd::kRight);
  EXPECT_EQ(WindowRect(shadows[1]->GetSafeHwnd()), CRect(220, 104, 224, 180));
  for (auto* p : shadows) {
    EXPECT_TRUE(::IsWindowVisible(p->GetSafeHwnd()));
    EXPECT_TRUE(::GetWindowLongA(p->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
  }
  EXPECT_NE(::GetActiveWindow(), shadows[0]->GetSafeHwnd());
}

TEST_F(ShadowManagerTest, TheAlphaRampDarkensTowardsThePopup) {
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS);  // half darkness: alpha 60 next to the popup, 15 outermost
  m_pManager->SetShadow(&m_popup);
  Pump();
  // Black over white: 255 * (255 - alpha) / 255.
  auto near = [](COLORREF c, int v) { return std::abs(GetRValue(c) - v) <= 1 && GetRValue(c) == GetBValue(c); };
  // The innermost column: 255 - 60 = 195. The outermost, x = 223, gives 255 - 15 = 240.
  EXPECT_TRUE(near(ScreenPixel(220, 150), 195)) << std::hex << ScreenPixel(220, 150);
  EXPECT_TRUE(near(ScreenPixel(223, 150), 240)) << std::hex << ScreenPixel(223, 150);
  EXPECT_TRUE(near(ScreenPixel(150, 180), 195)) << std::hex << ScreenPixel(150, 180);
  EXPECT_TRUE(near(ScreenPixel(150, 183), 240)) << std::hex << ScreenPixel(150, 183);
  EXPECT_EQ(ScreenPixel(230, 150), RGB(255, 255, 255));
}

TEST_F(ShadowManagerTest, ShadowsFollowTheirPopup) {
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS);
  m_pManager->SetShadow(&m_popup);
  auto shadows = Shadows();
  ASSERT_EQ(shadows.size(), 2u);
  // Raw handles are kept because they can still be tested with IsWindow once the popup's end has
  // taken the shadows away.
  HWND hWndBottom = shadows[0]->GetSafeHwnd(), hWndRight = shadows[1]->GetSafeHwnd();

  ::ShowWindow(m_hWndPopup, SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(hWndBottom));
  EXPECT_FALSE(::IsWindowVisible(hWndRight));
  HWND hWndActive = ::GetActiveWindow();
  ::ShowWindow(m_hWndPopup, SW_SHOWNA);
  EXPECT_TRUE(::IsWindowVisible(hWndBottom));
  EXPECT_TRUE(::IsWindowVisible(hWndRight));
  EXPECT_EQ(::GetActiveWindow(), hWndActive);

  // The popup grew by 10 and 20: the strips stretch and move along.
  ::SetWindowPos(m_hWndPopup, nullptr, 0, 0, 130, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pManager->GetShadowList()->OffsetShadows(&m_popup, 10, 20);
  // The bottom strip moves down by 20 and widens by 10; the right one moves right by 10 and
  // lengthens by 20.
  EXPECT_EQ(WindowRect(hWndBottom), CRect(104, 200, 234, 204));
  EXPECT_EQ(WindowRect(hWndRight), CRect(230, 104, 234, 200));

  ::DestroyWindow(m_hWndPopup);
  EXPECT_FALSE(::IsWindow(hWndBottom));
  EXPECT_FALSE(::IsWindow(hWndRight));
  EXPECT_EQ(m_pManager->GetShadowList()->GetCount(), 0);
}

TEST_F(ShadowManagerTest, APopupWithAComplexRegionGetsACornerDot) {
  // After SetWindowRgn the system owns the region, so the test must not delete it.
  HRGN hRgn = ::CreateRoundRectRgn(0, 0, 121, 81, 8, 8);
  ::SetWindowRgn(m_hWndPopup, hRgn, FALSE);
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS);
  m_pManager->SetShadow(&m_popup);
  auto shadows = Shadows();
  ASSERT_EQ(shadows.size(), 3u);
  EXPECT_EQ(shadows[2]->m_nKind, CKTShadowManager::CShadowWnd::kCorner);
  // One pixel, the last one inside the popup's bounding rectangle, which the rounded corner leaves
  // uncovered.
  EXPECT_EQ(WindowRect(shadows[2]->GetSafeHwnd()), CRect(219, 179, 220, 180));
}

TEST_F(ShadowManagerTest, ClicksOnAShadowReachTheWindowBelow) {
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS);
  m_pManager->SetShadow(&m_popup);
  HWND hWndRight = Shadows()[1]->GetSafeHwnd();
  EXPECT_EQ(::SendMessageA(hWndRight, WM_NCHITTEST, 0, MAKELPARAM(221, 150)), HTTRANSPARENT);
  // Follows from HTTRANSPARENT: the search passes over the strip and finds the white window under
  // it.
  EXPECT_EQ(::WindowFromPoint(CPoint(221, 150)), m_hWndBack);
}

TEST_F(ShadowManagerTest, ClippingCutsTheExcludedRectangleOut) {
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS | KT_SHADOW_CLIP);
  m_pManager->SetShadow(&m_popup, CRect(100, 178, 140, 200));
  auto shadows = Shadows();
  ASSERT_EQ(shadows.size(), 2u);
  // The excluded rectangle meets the bottom strip from x = 104 to 140. The right strip starts at x
  // = 220, out of its reach, and gets no region.
  EXPECT_TRUE(shadows[0]->m_bRegion);
  EXPECT_FALSE(shadows[1]->m_bRegion);
  CRect rcBox;
  // GetWindowRgn copies into a region that must already exist; this copy belongs to the test.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(shadows[0]->GetSafeHwnd(), hRgn), ERROR);
  EXPECT_FALSE(::PtInRegion(hRgn, 10, 1));  // screen (114, 181): cut out
  // Screen x is 104 + 60 = 164, past the cut that ends at 140.
  EXPECT_TRUE(::PtInRegion(hRgn, 60, 1));
  ::DeleteObject(hRgn);
}

TEST_F(ShadowManagerTest, TheManagerLivesAsLongAsItsShadows) {
  m_pManager->SetShadowOptions(KT_SHADOW_ALWAYS);
  m_pManager->SetShadow(&m_popup);
  // One reference from the fixture and one for each of the two strips.
  EXPECT_EQ(m_pManager->m_dwRef, 3);
  m_pManager->InternalAddRef();
  m_pManager->InternalRelease();
  m_pManager->RemoveShadow(&m_popup);
  EXPECT_EQ(m_pManager->m_dwRef, 1);
}

}  // namespace
