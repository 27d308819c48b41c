// The resize mixin on a resizable popup with a few child controls: anchors,
// accumulated registrations, fractional moves over many small resizes, a
// minimised owner, the tracking limits, the kept placement, the grip, the
// group-box treatment and the item operations; and a group box that never
// paints over the controls inside it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/tabs/resize.h"
#include "toolkit/tabs/tests/sheet_fixture.h"

namespace sheettest {
namespace {

// The expected rectangles in the layout tests are worked out by hand from this 200 x 100 client
// and the 50 x 20 control at (10, 10), so changing any of these constants means recomputing the
// literals below.
constexpr int kClientW = 200;
constexpr int kClientH = 100;
const CRect kControl(10, 10, 60, 30);

class ResizeHost : public CWnd, public CKTResize {
 public:
  // CWnd comes first in the base list, so the CWnd part of `this` is already built when its
  // pointer goes to CKTResize. The window itself does not exist until Make.
  explicit ResizeHost(UINT nFlags) : CKTResize(this, nFlags) {}
  // Starts from the wanted client rectangle and lets AdjustWindowRectEx add the frame, which
  // pushes left and top below zero. The offset then puts the outer corner at (100, 100), and the
  // client area stays 200 x 100.
  BOOL Make(CWnd* pParent) {
    CRect rc(0, 0, kClientW, kClientH);
    const DWORD dwStyle = WS_POPUP | WS_VISIBLE | WS_THICKFRAME | WS_CAPTION;
    ::AdjustWindowRectEx(rc, dwStyle, FALSE, 0);
    rc.OffsetRect(100 - rc.left, 100 - rc.top);
    return CreateEx(0, AfxRegisterWndClass(0), "缩放", dwStyle, rc, pParent, 0);
  }
  // Takes client coordinates of the host, whose window must already exist as the parent. For a
  // child window the menu argument carries the control ID, the number by which SetResize is told
  // of it.
  HWND Child(UINT nID, const char* cls = "STATIC", DWORD dwStyle = 0, CRect rc = kControl) {
    return ::CreateWindowA(cls, "", WS_CHILD | WS_VISIBLE | dwStyle, rc.left, rc.top, rc.Width(), rc.Height(), m_hWnd,
                           reinterpret_cast<HMENU>((UINT_PTR)nID), nullptr, nullptr);
  }
  CSize Min() const { return m_szMin; }

 protected:
  // SetWindowPos sends WM_SIZE before it returns, so a layout pass has run by the time
  // SetClientSize comes back and the tests can read child rectangles at once, without pumping
  // messages.
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Size();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ResizeHost, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

class ResizeTest : public SheetFixture {
 protected:
  // The window goes before its C++ object, and both before the base fixture takes down the parent
  // it was created under. The handle is checked because the table-driven tests destroy their last
  // window themselves.
  void TearDown() override {
    if (host && host->m_hWnd) host->DestroyWindow();
    host.reset();
    SheetFixture::TearDown();
  }
  // Replaces the previous ResizeHost, so a loop must destroy the old window before calling this
  // again. The fixture keeps ownership and the returned pointer is borrowed.
  ResizeHost* MakeHost(UINT nFlags = 0) {
    host = std::make_unique<ResizeHost>(nFlags);
    EXPECT_TRUE(host->Make(CWnd::FromHandle(parent)));
    return host.get();
  }
  std::unique_ptr<ResizeHost> host;
};

// An edge moves by its anchor times the growth. With the client 60 wider, a right anchor of 1
// takes 60 to 120, while 0.5 on both left and right moves 10 to 40 and 60 to 90, leaving the width
// at 50.
TEST_F(ResizeTest, AnchorsShareOutTheChangeOfTheClientSize) {
  const struct {
    CKTResizeRect anchors;
    CRect expected;  // after growing by 60 x 40
  } cases[] = {
      {{0, 0, 1, 0}, CRect(10, 10, 120, 30)},    // stretches horizontally
      {{1, 1, 1, 1}, CRect(70, 50, 120, 70)},    // follows the bottom-right corner
      {{0.5f, 0, 0.5f, 0}, CRect(40, 10, 90, 30)},  // moves by half, keeps its width
  };
  for (const auto& c : cases) {
    MakeHost(ResizeFlagNoGripper);
    // Runs while the client is still 200 x 100, which makes that the size from which the growth is
    // counted.
    host->Init();
    HWND hChild = host->Child(7);
    host->SetResize(7, c.anchors);
    SetClientSize(host->m_hWnd, kClientW + 60, kClientH + 40);
    EXPECT_EQ(ChildRect(hChild), c.expected);
    host->DestroyWindow();
  }
}

// The two registrations sum to (0, 0, 1, 1) on a single item, so the right edge goes from 60 to
// 120 and the bottom from 30 to 70. A second call that replaced the first would leave the right
// edge at 60.
TEST_F(ResizeTest, AnIdRegisteredTwiceAddsItsAnchors) {
  MakeHost(ResizeFlagNoGripper);
  host->Init();
  HWND hChild = host->Child(7);
  host->SetResize(7, CKTResizeRect(0, 0, 1, 0));
  host->SetResize(7, CKTResizePoint(0, 0), CKTResizePoint(0, 1));
  EXPECT_EQ(host->GetItemCount(), 1);
  SetClientSize(host->m_hWnd, kClientW + 60, kClientH + 40);
  EXPECT_EQ(ChildRect(hChild), CRect(10, 10, 120, 70));
}

// One pixel of growth moves the control by half a pixel. Rounding in each pass would lose or
// double that, ending 0 or 100 pixels along; keeping the fraction gives 100 x 0.5 = 50, hence 60
// to 110.
TEST_F(ResizeTest, HalfAnchorsDoNotDriftOverManySmallResizes) {
  MakeHost(ResizeFlagNoGripper);
  host->Init();
  HWND hChild = host->Child(7);
  host->SetResize(7, CKTResizeRect(0.5f, 0, 0.5f, 0));
  for (int i = 1; i <= 100; ++i) SetClientSize(host->m_hWnd, kClientW + i, kClientH);
  EXPECT_EQ(ChildRect(hChild), CRect(60, 10, 110, 30));
}

// The host first grows by 20 x 10, so its last size differs from the initial one. A pass that took
// the 0 x 0 client at face value would drag the corner-anchored child by -220 and -110 and lose
// the size to measure from later.
TEST_F(ResizeTest, AMinimisedOwnerMovesNothingAndKeepsItsLastSize) {
  MakeHost(ResizeFlagNoGripper);
  host->Init();
  HWND hChild = host->Child(7);
  host->SetResize(7, CKTResizeRect(1, 1, 1, 1));
  SetClientSize(host->m_hWnd, kClientW + 20, kClientH + 10);
  const CRect rcBefore = ChildRect(hChild);
  host->ShowWindow(SW_MINIMIZE);
  SetClientSize(host->m_hWnd, 0, 0);
  host->Size();
  EXPECT_EQ(ChildRect(hChild), rcBefore);
  EXPECT_EQ(host->GetLastSize(), CSize(kClientW + 20, kClientH + 10));
}

// Growing the client to 230 first keeps the two widths apart: the minimum must come from the
// initial 200, the fixed-width maximum from the latest 230.
TEST_F(ResizeTest, TrackingLimitsFollowTheFlags) {
  const struct {
    UINT flags;
    bool minimum;     // the initial size is the minimum
    bool fixedWidth;  // no wider than the last pass
  } cases[] = {
      {ResizeFlagNoGripper, true, false},
      {ResizeFlagNoGripper | ResizeFlagNoMinSize, false, false},
      {ResizeFlagNoGripper | ResizeFlagFixedWidth, true, true},
  };
  for (const auto& c : cases) {
    MakeHost(c.flags);
    host->Init();
    host->Child(7);
    host->SetResize(7, CKTResizeRect(0, 0, 1, 1));
    SetClientSize(host->m_hWnd, kClientW + 30, kClientH);
    CRect rcWindow, rcClient;
    host->GetWindowRect(rcWindow);
    host->GetClientRect(rcClient);
    // Track sizes describe the outer window, so the frame is measured here and added to the client
    // figures.
    const int cxFrame = rcWindow.Width() - rcClient.Width(), cyFrame = rcWindow.Height() - rcClient.Height();
    // Zero minimums and a 5000 maximum act as markers: finding them again after GetMinMaxInfo
    // shows that the limit was left alone.
    MINMAXINFO mmi{};
    mmi.ptMaxTrackSize = CPoint(5000, 5000);
    host->GetMinMaxInfo(&mmi);
    EXPECT_EQ(mmi.ptMinTrackSize.x, c.minimum ? kClientW + cxFrame : 0) << c.flags;
    EXPECT_EQ(mmi.ptMinTrackSize.y, c.minimum ? kClientH + cyFrame : 0) << c.flags;
    EXPECT_EQ(mmi.ptMaxTrackSize.x, c.fixedWidth ? kClientW + 30 + cxFrame : 5000) << c.flags;
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 5000) << c.flags;
    host->DestroyWindow();
  }
}

// Three 4-byte fields, two points of 8 and a rectangle of 16 make 44 bytes. Cutting the block at
// 40 drops the bottom of rcNormalPosition, so such an entry must be refused whole and the window
// stay put.
TEST_F(ResizeTest, APlacementIsAppliedOnlyAtFortyFourBytes) {
  MakeHost(ResizeFlagNoGripper);
  host->Init();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ASSERT_TRUE(::GetWindowPlacement(host->m_hWnd, &wp));
  const CRect rcStart = wp.rcNormalPosition;
  wp.rcNormalPosition = CRect(300, 200, 600, 420);
  // 40 bytes: ignored.
  app->WriteProfileBinary("放置", kPlacementEntry, reinterpret_cast<LPBYTE>(&wp), 40);
  EXPECT_FALSE(host->LoadPlacement("放置"));
  CRect rc;
  host->GetWindowRect(rc);
  EXPECT_EQ(rc, rcStart);
  // 44 bytes: applied.
  app->WriteProfileBinary("放置", kPlacementEntry, reinterpret_cast<LPBYTE>(&wp), 44);
  EXPECT_TRUE(host->AutoLoadPlacement("放置"));
  host->GetWindowRect(rc);
  EXPECT_EQ(rc, CRect(300, 200, 600, 420));
  // Saved back as 44 bytes.
  host->SetWindowPos(nullptr, 310, 210, 280, 200, SWP_NOZORDER);
  EXPECT_TRUE(host->SavePlacement("另存"));
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  ASSERT_TRUE(app->GetProfileBinary("另存", kPlacementEntry, &pData, &nBytes));
  EXPECT_EQ(nBytes, 44u);
  WINDOWPLACEMENT saved;
  // GetProfileBinary hands over a buffer allocated with new[], so the bytes are copied out and the
  // buffer is released with delete[] below. The 280 x 200 window at (310, 210) should read back as
  // right 590, bottom 410.
  memcpy(&saved, pData, 44);
  EXPECT_EQ(CRect(saved.rcNormalPosition), CRect(310, 210, 590, 410));
  delete[] pData;
}

// The static control covers the bottom right corner and is made before Init, so the grip has to be
// raised above it. The sizes grow and then shrink, to catch a grip that follows in one direction
// only.
TEST_F(ResizeTest, TheGripStaysInTheCornerAndOnTop) {
  MakeHost(0);
  host->Child(7, "STATIC", 0, CRect(150, 60, 200, 100));
  host->Init();
  HWND hGrip = host->GetSizeIcon().m_hWnd;
  ASSERT_NE(hGrip, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(hGrip), (int)kResizeGripId);
  const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
  for (CSize size : {CSize(kClientW, kClientH), CSize(260, 150), CSize(230, 120)}) {
    SetClientSize(host->m_hWnd, size.cx, size.cy);
    EXPECT_EQ(ChildRect(hGrip), CRect(size.cx - 1 - cx, size.cy - 1 - cy, size.cx - 1, size.cy - 1));
    // GW_CHILD returns the child at the top of the z-order.
    EXPECT_EQ(::GetWindow(host->m_hWnd, GW_CHILD), hGrip);
  }
  // Make does not ask for WS_CLIPCHILDREN, so finding it here means the resize code added it.
  EXPECT_TRUE(host->GetStyle() & WS_CLIPCHILDREN);
}

TEST_F(ResizeTest, PlainGroupBoxesAreMadeTransparent) {
  // Lives outside the loop so that it outlasts the window it is attached to. It is attached before
  // SetResize, since the result is read straight after registration, and detached before the
  // window is destroyed.
  CKTResizeGroupBox ownBox;
  const struct {
    const char* what;
    DWORD style;
    UINT flags;
    bool own;  // a CKTResizeGroupBox
    bool transparent;
  } cases[] = {
      {"group box", BS_GROUPBOX, 0, false, true},
      {"group box with tab stop", BS_GROUPBOX | WS_TABSTOP, 0, false, false},
      {"push button", BS_PUSHBUTTON, 0, false, false},
      {"own group box", BS_GROUPBOX, 0, true, false},
      {"flag keeps it", BS_GROUPBOX, ResizeFlagNoTransparentGroups, false, false},
  };
  for (const auto& c : cases) {
    MakeHost(c.flags | ResizeFlagNoGripper);
    host->Init();
    HWND hBox = host->Child(7, "Button", c.style);
    if (c.own) ownBox.SubclassWindow(hBox);
    host->SetResize(7, CKTResizeRect(0, 0, 1, 1));
    EXPECT_EQ(host->GetItem(0)->m_bTransparent != 0, c.transparent) << c.what;
    EXPECT_EQ((::GetWindowLongA(hBox, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0, c.transparent) << c.what;
    if (c.own) ownBox.UnsubclassWindow();
    host->DestroyWindow();
  }
}

// Only control 7 is still registered when the client grows by 20, so it moves to 30 while control
// 8 stays at 80. OffsetItems then moves the window at once, without a resize.
TEST_F(ResizeTest, ItemsCanBeRemovedOffsetAndReset) {
  MakeHost(ResizeFlagNoGripper);
  host->Init();
  HWND hA = host->Child(7);
  HWND hB = host->Child(8, "STATIC", 0, CRect(80, 10, 120, 30));
  host->SetResize(7, CKTResizeRect(1, 0, 1, 0));
  host->SetResize(8, CKTResizeRect(1, 0, 1, 0));
  EXPECT_TRUE(host->RemoveResize(8));
  EXPECT_FALSE(host->RemoveResize(8));
  EXPECT_FALSE(host->RemoveResize(99));
  SetClientSize(host->m_hWnd, kClientW + 20, kClientH);
  EXPECT_EQ(ChildRect(hA), CRect(30, 10, 80, 30));
  EXPECT_EQ(ChildRect(hB), CRect(80, 10, 120, 30));  // no longer registered
  host->OffsetItems(5, 7);
  EXPECT_EQ(ChildRect(hA), CRect(35, 17, 85, 37));
  // Back to the registration rectangle, laid out afresh on the next pass.
  host->ResetItems();
  // After the reset the next pass counts from the initial width again: 230 - 200 = 30 gives left
  // 40, and the vertical offset of 7 is gone. Counting from the last width of 220 would give only
  // 20.
  EXPECT_EQ(host->GetItem(0)->m_rcCurrent, CKTResizeRect(kControl));
  SetClientSize(host->m_hWnd, kClientW + 30, kClientH);
  EXPECT_EQ(ChildRect(hA), CRect(40, 10, 90, 30));
}

// The group box fills its client area but leaves the control inside it.
TEST_F(ResizeTest, AResizeGroupBoxNeverPaintsOverTheControlsInsideIt) {
  MakeHost(ResizeFlagNoGripper);
  HWND hBox = host->Child(7, "Button", BS_GROUPBOX, CRect(10, 10, 190, 90));
  CKTResizeGroupBox box;
  ASSERT_TRUE(box.SubclassWindow(hBox));
  // An edit control inside, painted white on the button-face box.
  HWND hInner = ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 40, 40, 60, 20, host->m_hWnd, nullptr, nullptr,
                                nullptr);
  ::SetWindowPos(hBox, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Lets pending paint messages run before the screen is put together.
  wmtest::Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_EQ(ScreenPixel(hInner, CPoint(30, 10)), ::GetSysColor(COLOR_WINDOW));
  // Repaint only the box: the control keeps its pixels.
  ::RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  platform::display::ComposeScreen();
  EXPECT_EQ(ScreenPixel(hInner, CPoint(30, 10)), ::GetSysColor(COLOR_WINDOW));
  // This point is (15, 70) in the host, inside the box but clear of the edit control at (40, 40)
  // to (100, 60). It shows the box really did fill its face, so the white pixel above is not due
  // to a box that drew nothing.
  EXPECT_EQ(ScreenPixel(hBox, CPoint(5, 60)), ::GetSysColor(COLOR_BTNFACE));
  // The box object ends with this test while its window lives on until TearDown, so the two must
  // be parted first.
  box.UnsubclassWindow();
}

}  // namespace
}  // namespace sheettest
