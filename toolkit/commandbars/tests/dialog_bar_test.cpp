// The dialog bar: its size with and without the caption and the caption
// controls' places, the title standing in for an empty caption, stretches
// (refused below the minimum, floating and docked client sizes), the border
// hit test floating and on each side, the focus flag of the idle pass with
// the Office 2003 caption following it, and the hide button.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dialog_bar.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

// Builds a dialog bar in a test frame and checks it through size calculations, hit-test messages,
// injected mouse input and painted pixels. MakeDialogBar does the shared setup: frame, theme, bar,
// hosted list box, then a layout, so a test starts from a placed window. It leaves the frame and
// the list in fixture members, through which tests reach the manager and move the focus. Expected
// sizes rest on a 3-pixel border around the client area plus a caption band that GripperHeight
// measures instead of fixing as a number.
constexpr UINT kDialogBarId = 600;

class DialogBarTest : public CommandBarsFixture {
 protected:
  // The list's window goes before the base fixture is torn down. The handle check covers a test
  // whose setup returned before the list was created.
  void TearDown() override {
    if (list.GetSafeHwnd()) list.DestroyWindow();
    CommandBarsFixture::TearDown();
  }
  // A dialog bar of the frame's manager docked at a side, hosting a list.
  CKTDialogBar* MakeDialogBar(int nPosition = ktBarLeft) {
    frame = MakeFrame();
    if (!frame) return nullptr;
    CKTCommandBars* pBars = frame->GetCommandBars();
    UseTestTheme(pBars);
    // This title is also the text AnEmptyCaptionShowsTheTitle expects, so the two change together.
    // The downcast holds because the runtime class passed here is the one cast to.
    auto* pBar = static_cast<CKTDialogBar*>(
        pBars->AddToolBarOfClass("客户面板", 0x3F, RUNTIME_CLASS(CKTDialogBar)));
    if (!pBar) return nullptr;
    pBar->SetBarID(kDialogBarId);
    if (!pBar->SetPosition(nPosition)) return nullptr;
    // The list needs the bar's window as its parent, so it is created after the bar and handed
    // over with SetChild before the layout runs.
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(0, 0, 10, 10), pBar, 1);
    pBar->SetChild(&list);
    pBars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return pBar;
  }
  // Measures the caption band with the theme's own gripper routine, called with FALSE, and the
  // command bar font selected as the measuring font. The old font is put back before the DC goes
  // away.
  int GripperHeight(CKTDialogBar* pBar) {
    CClientDC dc(pBar);
    CFont* pOld = dc.SelectObject(pBar->GetPaintManager()->GetCommandBarFont(pBar));
    const int h = pBar->GetPaintManager()->DrawCommandBarGripper(&dc, pBar, FALSE).cy;
    dc.SelectObject(pOld);
    return h;
  }
  // Linear search by ID; nullptr when no control of the bar has it.
  CKTControl* Control(CKTDialogBar* pBar, UINT nID) {
    for (int i = 0; i < pBar->GetControls()->GetCount(); ++i)
      if (pBar->GetControls()->GetAt(i)->GetID() == static_cast<int>(nID)) return pBar->GetControls()->GetAt(i);
    return nullptr;
  }

  // Null until MakeDialogBar has run.
  TestFrame* frame = nullptr;
  CListBox list;
};

TEST_F(DialogBarTest, SizeWithAndWithoutTheCaptionAndTheCaptionControls) {
  CKTDialogBar* pBar = MakeDialogBar();
  ASSERT_NE(pBar, nullptr);
  const int g = GripperHeight(pBar);
  ASSERT_GE(g, 22);
  // Client size plus 3 pixels on either side, and the band on top: with g = 22, 200 x 150 becomes
  // 206 x 178.
  EXPECT_EQ(pBar->CalcSize(32000, LM_HORZ, CSize(200, 150)), CSize(206, 156 + g));
  EXPECT_EQ(pBar->GetCaptionHeight(), g + 3);
  // Centres a 16-pixel control in the band, which starts below the 3-pixel border: with g = 22, y
  // is 6 and the control spans 6 to 22 inside the band's 3 to 25.
  const int y = 3 - 8 + g / 2;
  CKTControl* pHide = Control(pBar, KT_ID_DIALOGBAR_HIDE);
  CKTControl* pCaption = Control(pBar, KT_ID_DIALOGBAR_CAPTION);
  ASSERT_TRUE(pHide && pCaption);
  EXPECT_EQ(pHide->GetRect(), CRect(206 - 3 - 16, y, 206 - 3, y + 16));
  // Starts 6 pixels inside the border and ends where the hide button begins: 9 to 187 for a bar
  // 206 wide.
  EXPECT_EQ(pCaption->GetRect(), CRect(3 + 6, y, 206 - 3 - 16, y + 16));
  // A length caps the width of a horizontal request, the height otherwise.
  EXPECT_EQ(pBar->CalcSize(120, LM_HORZ, CSize(200, 150)).cx, 120);
  EXPECT_EQ(pBar->CalcSize(120, 0, CSize(200, 150)).cy, 120);

  // Hiding the caption takes the whole band g off the height. The two controls stay in the bar
  // with empty rectangles, so the pointers fetched above remain usable.
  pBar->SetCaptionVisible(FALSE);
  EXPECT_EQ(pBar->CalcSize(32000, LM_HORZ, CSize(200, 150)), CSize(206, 156));
  EXPECT_EQ(pBar->GetCaptionHeight(), 0);
  EXPECT_TRUE(pHide->GetRect().IsRectEmpty());
  EXPECT_TRUE(pCaption->GetRect().IsRectEmpty());
  // Stretched along a side.
  EXPECT_EQ(pBar->CalcSize(300, LM_STRETCH | LM_HORZ, CSize(200, 150)), CSize(300, 156));
  EXPECT_EQ(pBar->CalcSize(300, LM_STRETCH | LM_VERTDOCK, CSize(200, 150)), CSize(206, 300));
}

TEST_F(DialogBarTest, AnEmptyCaptionShowsTheTitle) {
  CKTDialogBar* pBar = MakeDialogBar();
  ASSERT_NE(pBar, nullptr);
  pBar->CalcSize(32000, LM_HORZ, CSize(100, 100));
  EXPECT_EQ(Control(pBar, KT_ID_DIALOGBAR_CAPTION)->GetCaption(), CString("客户面板"));
  pBar->SetCaption("订单");
  pBar->CalcSize(32000, LM_HORZ, CSize(100, 100));
  EXPECT_EQ(Control(pBar, KT_ID_DIALOGBAR_CAPTION)->GetCaption(), CString("订单"));
}

TEST_F(DialogBarTest, StretchesKeepTheClientSizeOfTheStateTheBarIsIn) {
  CKTDialogBar* pBar = MakeDialogBar();
  ASSERT_NE(pBar, nullptr);
  const int g = GripperHeight(pBar);
  // Sets the docked and the floating client size together; the checks below then see them drift
  // apart.
  pBar->SetSize(CSize(200, 200));
  // Below the minimum: refused.
  pBar->MoveResize(CRect(0, 0, 49, 300), HTRIGHT);
  pBar->MoveResize(CRect(0, 0, 300, 49), HTBOTTOM);
  EXPECT_EQ(pBar->GetDockingClientSize(), CSize(200, 200));
  // Docked: the side edges change the width, the others the height.
  pBar->MoveResize(CRect(0, 0, 256, 400), HTRIGHT);
  EXPECT_EQ(pBar->GetDockingClientSize(), CSize(250, 200));
  // The frame height includes borders and band, so 306 + g leaves 300 for the client. The width of
  // 999 must be ignored for a bottom drag.
  pBar->MoveResize(CRect(0, 0, 999, 306 + g), HTBOTTOM);
  EXPECT_EQ(pBar->GetDockingClientSize(), CSize(250, 300));
  EXPECT_EQ(pBar->GetFloatingClientSize(), CSize(200, 200));

  // Floating: the top-left corner changes both floating sizes only.
  ASSERT_TRUE(frame->GetCommandBars()->FloatCommandBar(pBar));
  // Less borders and band this leaves 180 - 6 = 174 by 140 - 6 = 134.
  const CRect rcFrame(300, 200, 300 + 180, 200 + 140 + g);
  pBar->MoveResize(rcFrame, HTTOPLEFT);
  EXPECT_EQ(pBar->GetFloatingClientSize(), CSize(174, 134));
  EXPECT_EQ(pBar->GetDockingClientSize(), CSize(250, 300));
  CRect rcWindow;
  pBar->GetWindowRect(&rcWindow);
  EXPECT_EQ(rcWindow, rcFrame);
}

TEST_F(DialogBarTest, TheBorderHitTestFloatingAndOnEachSide) {
  CKTDialogBar* pBar = MakeDialogBar(ktBarTop);
  ASSERT_NE(pBar, nullptr);
  CKTCommandBars* pBars = frame->GetCommandBars();
  struct Probe {
    int dx, dy;  // -1 the left or top border, +1 the right or bottom one, 0 the middle
  };
  // Reads the window rectangle anew on each call, since docking and floating move the bar between
  // probes. Probes lie one pixel in from the edge coordinates, as right and bottom are exclusive.
  auto hit = [&](Probe p) {
    CRect rc;
    pBar->GetWindowRect(&rc);
    const int x = p.dx < 0 ? rc.left + 1 : p.dx > 0 ? rc.right - 1 : rc.CenterPoint().x;
    const int y = p.dy < 0 ? rc.top + 1 : p.dy > 0 ? rc.bottom - 1 : rc.CenterPoint().y;
    return static_cast<int>(pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)));
  };
  // A want of HTCLIENT stands for any answer that is not a border code, not for HTCLIENT itself.
  struct Row {
    int position;
    BOOL stretched;
    Probe probe;
    int want;
  } const rows[] = {
      {ktBarTop, FALSE, {0, 1}, HTBOTTOM},     {ktBarTop, FALSE, {1, 0}, HTRIGHT},
      {ktBarTop, FALSE, {0, -1}, HTCLIENT},    {ktBarTop, TRUE, {1, 0}, HTCLIENT},
      {ktBarTop, TRUE, {0, 1}, HTBOTTOM},      {ktBarBottom, FALSE, {0, -1}, HTTOP},
      {ktBarBottom, FALSE, {0, 1}, HTCLIENT},  {ktBarLeft, FALSE, {0, 1}, HTBOTTOM},
      {ktBarLeft, TRUE, {0, 1}, HTCLIENT},     {ktBarLeft, TRUE, {1, 0}, HTRIGHT},
      {ktBarRight, FALSE, {-1, 0}, HTLEFT},    {ktBarRight, FALSE, {1, 0}, HTCLIENT},
      {ktBarRight, FALSE, {0, 1}, HTBOTTOM},   {ktBarFloating, FALSE, {-1, -1}, HTTOPLEFT},
      {ktBarFloating, FALSE, {1, -1}, HTTOPRIGHT}, {ktBarFloating, FALSE, {-1, 1}, HTBOTTOMLEFT},
      {ktBarFloating, FALSE, {1, 1}, HTBOTTOMRIGHT}, {ktBarFloating, FALSE, {0, -1}, HTTOP},
      {ktBarFloating, FALSE, {0, 1}, HTBOTTOM},  {ktBarFloating, FALSE, {-1, 0}, HTLEFT},
      {ktBarFloating, FALSE, {1, 0}, HTRIGHT},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "position " << r.position << " stretched " << r.stretched << " probe "
                                    << r.probe.dx << "," << r.probe.dy);
    if (pBar->GetPosition() != r.position) {
      if (r.position == ktBarFloating)
        ASSERT_TRUE(pBars->FloatCommandBar(pBar));
      else
        ASSERT_TRUE(pBars->DockCommandBar(pBar, r.position));
      // Places the bar before hit() reads its rectangle.
      pBars->RecalcFrameLayout(FALSE);
    }
    // The first argument adds flags and the second removes them, so a row never inherits the
    // stretch flag 0x40 from the row before.
    pBar->SetFlags(r.stretched ? 0x40 : 0, r.stretched ? 0 : 0x40);
    const int nHit = hit(r.probe);
    // The eight border codes run without a gap from HTLEFT to HTBOTTOMRIGHT, so one range check
    // excludes them all.
    if (r.want == HTCLIENT)
      EXPECT_TRUE(nHit < HTLEFT || nHit > HTBOTTOMRIGHT) << nHit;
    else
      EXPECT_EQ(nHit, r.want);
  }
  // The last row left the bar floating, where this same corner answered HTTOPLEFT.
  pBar->SetResizable(FALSE);
  EXPECT_TRUE(hit({-1, -1}) < HTLEFT || hit({-1, -1}) > HTBOTTOMRIGHT);
}

TEST_F(DialogBarTest, TheFocusFlagFollowsTheFocusAndTheOffice2003CaptionFollowsIt) {
  CKTDialogBar* pBar = MakeDialogBar(ktBarLeft);
  ASSERT_NE(pBar, nullptr);
  auto* pTheme = static_cast<CKTOffice2003Theme*>(CKTPaintManager::CreateTheme(ktThemeOffice2003));
  frame->GetCommandBars()->SetPaintManager(pTheme);
  wmtest::Pump();
  frame->SetFocus();
  // Sent by hand in place of the idle loop; the flag is read only after this pass.
  pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(pBar->IsActive());

  // Paints the gripper into a memory bitmap over a marker colour and returns one pixel of the
  // band, so the result doesn't depend on what is on the screen.
  auto captionPixel = [&] {
    CRect rc;
    pBar->GetClientRect(&rc);
    CClientDC dc(pBar);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    // Made from the window's DC: a fresh memory DC holds a monochrome bitmap and would yield a
    // monochrome one.
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(rc, RGB(1, 2, 3));
    pTheme->DrawDialogBarGripper(&mem, pBar, TRUE);
    // Right of the dots, inside the band.
    const COLORREF clr = mem.GetPixel(rc.right - 8, 3 + 2);
    // bmp is destroyed before mem, and GDI won't delete a bitmap still selected into a DC.
    mem.SelectObject(pOld);
    return clr;
  };
  const COLORREF inactive = captionPixel();
  // The focus goes to the hosted list, not the bar itself, and still makes the bar active.
  list.SetFocus();
  pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(pBar->IsActive());
  const COLORREF active = captionPixel();
  EXPECT_NE(active, inactive);
  // Rules out the marker colour, which would differ from the inactive colour even if the active
  // caption painted nothing here.
  EXPECT_NE(active, RGB(1, 2, 3));
  frame->SetFocus();
  pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(pBar->IsActive());
  EXPECT_EQ(captionPixel(), inactive);
}

TEST_F(DialogBarTest, DraggingTheRightBorderWidensTheDockedBar) {
  CKTDialogBar* pBar = MakeDialogBar(ktBarLeft);
  ASSERT_NE(pBar, nullptr);
  const CSize szBefore = pBar->GetDockingClientSize();
  CRect rc;
  pBar->GetWindowRect(&rc);
  const int x = rc.right - 1, y = rc.CenterPoint().y;
  // Confirms that the press will land on the resizing border before any input is injected.
  ASSERT_EQ(pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTRIGHT);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(x, y);
  platform::display::InjectMouseButton(MouseButton::Left, true, x, y);
  // Two moves, to 20 and then 40 pixels from the press. The bar must grow by 40 in total, not by
  // the sum of both offsets.
  platform::display::InjectMouseMove(x + 20, y);
  platform::display::InjectMouseMove(x + 40, y);
  platform::display::InjectMouseButton(MouseButton::Left, false, x + 40, y);
  wmtest::Pump();
  EXPECT_EQ(pBar->GetDockingClientSize(), CSize(szBefore.cx + 40, szBefore.cy));
  EXPECT_EQ(::GetCapture(), nullptr);
  CRect rcAfter;
  pBar->GetWindowRect(&rcAfter);
  EXPECT_EQ(rcAfter.Width(), rc.Width() + 40);
}

TEST_F(DialogBarTest, TheHideButtonHidesTheBar) {
  CKTDialogBar* pBar = MakeDialogBar();
  ASSERT_NE(pBar, nullptr);
  pBar->CalcSize(32000, LM_HORZ, CSize(100, 100));
  CKTControl* pHide = Control(pBar, KT_ID_DIALOGBAR_HIDE);
  ASSERT_NE(pHide, nullptr);
  // Runs the control's command directly, without a mouse click.
  pHide->OnExecute();
  EXPECT_FALSE(pBar->IsVisible());
  EXPECT_FALSE(pBar->IsWindowVisible());
  EXPECT_EQ(pBar->MouseHitTest(CPoint(-100, -100)), -2);
}

}  // namespace
}  // namespace cbtest
