// The ribbon under the mouse: double clicks that minimise and restore,
// leaving the minimised state, the wheel, right clicks that ask for context
// menus (a recording ribbon), customise drops, and a context-menu handler
// that removes the ribbon.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/clock.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {

// A ribbon that writes down every control it is asked a context menu for,
// and may remove itself from its command bars while it is asked.
class RecordingRibbon : public CKTRibbonBar {
  // The frame builds its ribbon from a run-time class, so this type must be dynamically creatable:
  // SetUp passes RUNTIME_CLASS(RecordingRibbon) and never calls new itself.
  DECLARE_DYNCREATE(RecordingRibbon)

 public:
  // Both are static because the frame creates the ribbon and the tests hold it only as a
  // CKTRibbonBar pointer. The list can also still be read once the ribbon is gone. Its pointers
  // are not owned and serve only for comparison.
  static std::vector<CKTControl*> s_asked;
  static BOOL s_bRemoveWhenAsked;
  CKTPopupBar* CreateContextMenu(CKTControl* pControl) override {
    s_asked.push_back(pControl);
    if (s_bRemoveWhenAsked) {
      // Cleared before the removal, so a further request cannot remove the ribbon twice. Nothing
      // after Remove touches a member, since this object may no longer exist by then.
      s_bRemoveWhenAsked = FALSE;
      GetCommandBars()->Remove(this);
    }
    return nullptr;
  }
};

IMPLEMENT_DYNCREATE(RecordingRibbon, CKTRibbonBar)
std::vector<CKTControl*> RecordingRibbon::s_asked;
BOOL RecordingRibbon::s_bRemoveWhenAsked = FALSE;

namespace {

class FixedButton : public CKTControlButton {
 public:
  // The size ignores the device context, so positions in the layout do not depend on fonts or
  // captions.
  CSize GetSize(CDC*) override { return CSize(30, 20); }
};

// Each test starts with two tabs, pHome selected and pInsert second, on a ribbon that is already
// laid out. The pointers belong to the frame's objects; the fixture deletes none of them.
class RibbonMouseTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    // Statics outlive a test, so whatever the previous one recorded or armed has to be dropped
    // before the new ribbon exists.
    RecordingRibbon::s_asked.clear();
    RecordingRibbon::s_bRemoveWhenAsked = FALSE;
    pFrame = MakeRibbonFrame(RUNTIME_CLASS(RecordingRibbon));
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pHome = pRibbon->AddTab("开始", 1);
    pInsert = pRibbon->AddTab("插入", 2);
    // Gives the new tabs their rectangles; TabPoint reads them without doing any layout itself.
    pRibbon->RecalcLayoutNow();
  }
  void Send(UINT nMessage, CPoint pt) {
    // The wParam lists the buttons held while the message is sent: none once a button has gone up,
    // the left one for a press or a double click. The point is in the ribbon's client coordinates.
    pRibbon->SendMessage(nMessage, nMessage == WM_LBUTTONUP || nMessage == WM_RBUTTONUP ? 0 : MK_LBUTTON,
                         MAKELPARAM(pt.x, pt.y));
  }
  // Down, up, double click, up on a point, as the system sends them.
  void DoubleClick(CPoint pt) {
    Send(WM_LBUTTONDOWN, pt);
    Send(WM_LBUTTONUP, pt);
    Send(WM_LBUTTONDBLCLK, pt);
    Send(WM_LBUTTONUP, pt);
    wmtest::Pump();
  }
  // Client coordinates, ready for Send; injected input needs them converted to the screen first.
  CPoint TabPoint(CKTRibbonTab* pTab) const { return pTab->GetRect().CenterPoint(); }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTRibbonTab* pHome = nullptr;
  CKTRibbonTab* pInsert = nullptr;
};

TEST_F(RibbonMouseTest, DoubleClicksSelectMinimiseAndRestore) {
  ASSERT_EQ(pRibbon->GetSelectedTab(), pHome);
  // Another tab: the first click selects it, the double click does not
  // minimise (that click had not hit the selected tab).
  DoubleClick(TabPoint(pInsert));
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  EXPECT_FALSE(pRibbon->IsMinimized());
  // The selected tab: minimised, and the next double click restores.
  DoubleClick(TabPoint(pInsert));
  EXPECT_TRUE(pRibbon->IsMinimized());
  EXPECT_FALSE(pRibbon->IsGroupsVisible());
  DoubleClick(TabPoint(pInsert));
  EXPECT_FALSE(pRibbon->IsMinimized());
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  // One message for minimising and one for restoring; the double click that only selected a tab
  // sent none.
  EXPECT_EQ(pFrame->minimizedMessages.size(), 2u);
  // Minimising not allowed: nothing changes.
  pRibbon->AllowMinimize(FALSE);
  DoubleClick(TabPoint(pInsert));
  EXPECT_FALSE(pRibbon->IsMinimized());
  EXPECT_EQ(pFrame->minimizedMessages.size(), 2u);
}

TEST_F(RibbonMouseTest, AnInjectedDoubleClickOnTheSelectedTabMinimisesAndRestores) {
  ::SetForegroundWindow(pFrame->m_hWnd);
  // Unlike DoubleClick, this sends no WM_LBUTTONDBLCLK: two presses at one point go in as raw
  // input, and the double click has to be recognised from their timing and position.
  auto doubleClick = [&](CKTRibbonTab* pTab) {
    CPoint pt = TabPoint(pTab);
    pRibbon->ClientToScreen(&pt);
    using platform::display::MouseButton;
    platform::display::InjectMouseMove(pt.x, pt.y);
    for (int i = 0; i < 2; ++i) {
      platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
      platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
    }
    wmtest::Pump();
    // One millisecond past the double-click time, so the first press of the next call, at the same
    // point, is not joined to this pair.
    platform::FakeClock::Advance(::GetDoubleClickTime() + 1);
    wmtest::Pump();
  };
  doubleClick(pHome);
  EXPECT_TRUE(pRibbon->IsMinimized());
  doubleClick(pHome);
  EXPECT_FALSE(pRibbon->IsMinimized());
  EXPECT_EQ(pRibbon->GetSelectedTab(), pHome);
}

TEST_F(RibbonMouseTest, LeavingTheMinimisedStateWithoutASelectionSelectsTheFirstVisibleTab) {
  pRibbon->SetMinimized(TRUE);
  ASSERT_EQ(pFrame->minimizedMessages.size(), 1u);
  EXPECT_EQ(pFrame->minimizedMessages[0], reinterpret_cast<WPARAM>(pRibbon));
  pRibbon->SetMinimized(TRUE);  // unchanged: no message
  EXPECT_EQ(pFrame->minimizedMessages.size(), 1u);
  // The first tab is hidden before the selection is cleared, so restoring must skip it: the first
  // tab in order is pHome, the first visible one is pInsert.
  pHome->SetVisible(FALSE);
  pRibbon->GetControlTab()->SetSelectedItem(nullptr);
  ASSERT_EQ(pRibbon->GetSelectedTab(), nullptr);
  pRibbon->SetMinimized(FALSE);
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  EXPECT_TRUE(pRibbon->IsGroupsVisible());
  EXPECT_EQ(pFrame->minimizedMessages.size(), 2u);
}

TEST_F(RibbonMouseTest, TheWheelSwitchesTabsOverTheRibbonAndItsChildrenOnly) {
  CRect rcRibbon;
  pRibbon->GetWindowRect(&rcRibbon);
  // The real pointer is moved as well as the message filled in, because ProcessMouseWheel takes no
  // point and its answer follows where the pointer is.
  auto wheelAt = [&](CPoint ptScreen, short nDelta) {
    platform::display::InjectMouseMove(ptScreen.x, ptScreen.y);
    wmtest::Pump();
    MSG msg{};
    msg.hwnd = pRibbon->m_hWnd;
    msg.message = WM_MOUSEWHEEL;
    // The delta travels as the high word's bits: -120 becomes 65416 and reads as -120 again when
    // taken as a short. The low word, the held keys, is 0.
    msg.wParam = MAKEWPARAM(0, static_cast<WORD>(nDelta));
    msg.lParam = MAKELPARAM(ptScreen.x, ptScreen.y);
    return pFrame->GetCommandBars()->PreTranslateFrameMessage(&msg);
  };
  const CPoint ptInside(rcRibbon.left + 300, rcRibbon.bottom - 10);
  EXPECT_TRUE(wheelAt(ptInside, -120));  // forward
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  EXPECT_TRUE(wheelAt(ptInside, 120));
  EXPECT_EQ(pRibbon->GetSelectedTab(), pHome);
  // Outside the ribbon: not the ribbon's.
  platform::display::InjectMouseMove(rcRibbon.left + 300, rcRibbon.bottom + 60);
  wmtest::Pump();
  EXPECT_FALSE(pRibbon->ProcessMouseWheel(TRUE));
  // Over a child window of the ribbon: switched.
  HWND hChild = ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 250, 60, 80, 30, pRibbon->m_hWnd, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(hChild, nullptr);
  // The child starts at 250, 60 in the ribbon, so 260, 70 lies inside it, near its top left
  // corner.
  platform::display::InjectMouseMove(rcRibbon.left + 260, rcRibbon.top + 70);
  wmtest::Pump();
  EXPECT_TRUE(pRibbon->ProcessMouseWheel(TRUE));
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  ::DestroyWindow(hChild);
  // A disabled frame: nothing.
  pFrame->EnableWindow(FALSE);
  platform::display::InjectMouseMove(ptInside.x, ptInside.y);
  wmtest::Pump();
  // A step back from pInsert would select pHome, so the unchanged selection below shows that the
  // wheel did nothing.
  EXPECT_FALSE(pRibbon->ProcessMouseWheel(FALSE));
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  pFrame->EnableWindow(TRUE);
}

TEST_F(RibbonMouseTest, TheWheelsTabSwitchTakesTheShownTooltipAway) {
  ::SetForegroundWindow(pFrame->m_hWnd);
  CKTRibbonGroup* pGroup = pHome->AddGroup("剪贴板");
  CKTControl* pButton = pGroup->Add(ktControlButton, 301);
  pButton->SetTooltip("粘贴剪贴板的内容");
  pFrame->GetCommandBars()->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  pRibbon->RecalcLayoutNow();
  wmtest::Pump();
  // The tooltip window: the only visible tool window the frame owns.
  auto shownTip = [&]() -> HWND {
    // An owned popup is a top-level window, not a child of its owner, so the search walks the
    // desktop's children and compares owners.
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (::GetWindow(h, GW_OWNER) == pFrame->m_hWnd && (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
          ::IsWindowVisible(h))
        return h;
    return nullptr;
  };
  CPoint pt = pButton->GetRect().CenterPoint();
  pRibbon->ClientToScreen(&pt);
  platform::display::InjectMouseMove(pt.x, pt.y);
  wmtest::Pump();
  // The move is pumped before the clock advances, so the hover has begun when the second passes;
  // the next pump then lets the due timer show the tip.
  platform::FakeClock::Advance(1000);
  wmtest::Pump();
  ASSERT_NE(shownTip(), nullptr);
  // The wheel over the button: 插入 is selected, and the tip of 开始's
  // button does not wait for the next move to go.
  MSG msg{};
  msg.hwnd = pRibbon->m_hWnd;
  msg.message = WM_MOUSEWHEEL;
  msg.wParam = MAKEWPARAM(0, static_cast<WORD>(-120));
  msg.lParam = MAKELPARAM(pt.x, pt.y);
  EXPECT_TRUE(pFrame->GetCommandBars()->PreTranslateFrameMessage(&msg));
  wmtest::Pump();
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  // No mouse move was injected after the wheel, so only the tab switch can have taken the tip
  // away.
  EXPECT_EQ(shownTip(), nullptr);
}

TEST_F(RibbonMouseTest, RightClicksAskForTheContextMenuOfWhatIsUnderThem) {
  CKTControl* pCopy = pRibbon->GetQuickAccessControls()->Append(new FixedButton);
  pCopy->SetID(300);
  CKTRibbonGroup* pGroup = pHome->AddGroup("剪贴板");
  pGroup->Add(ktControlButton, 301);
  pRibbon->RecalcLayoutNow();
  const CRect rcQuickAccess = pRibbon->GetQuickAccessRect();
  // Without this gap the first point below, one pixel under the row's top, would hit the copy
  // instead of the empty row.
  ASSERT_LT(rcQuickAccess.top + 1, pCopy->GetRect().top);  // an empty row above the copy
  struct Row {
    const char* pszCase;
    CPoint pt;
    CKTControl* pExpected;
  } rows[] = {
      {"the empty quick-access row", CPoint(pCopy->GetRect().left + 5, rcQuickAccess.top + 1),
       pRibbon->GetControlTab()},
      {"a quick-access copy", pCopy->GetRect().CenterPoint(), pCopy},
      {"a group's caption strip", CPoint(pGroup->GetRect().left + 3, pGroup->GetRect().bottom - 3),
       pGroup->GetControlGroupPopup()},
  };
  for (const Row& row : rows) {
    RecordingRibbon::s_asked.clear();
    Send(WM_RBUTTONUP, row.pt);
    ASSERT_EQ(RecordingRibbon::s_asked.size(), 1u) << row.pszCase;
    EXPECT_EQ(RecordingRibbon::s_asked[0], row.pExpected) << row.pszCase;
  }
  // Customise mode: no menus.
  RecordingRibbon::s_asked.clear();
  pFrame->GetCommandBars()->SetCustomizeMode(TRUE);
  Send(WM_RBUTTONUP, pCopy->GetRect().CenterPoint());
  pFrame->GetCommandBars()->SetCustomizeMode(FALSE);
  EXPECT_TRUE(RecordingRibbon::s_asked.empty());
}

TEST_F(RibbonMouseTest, AContextMenuRequestThatRemovesTheRibbonEndsSafely) {
  pRibbon->GetQuickAccessControls()->Append(new FixedButton)->SetID(300);
  pRibbon->RecalcLayoutNow();
  const CPoint pt = pRibbon->GetQuickAccessControls()->GetAt(0)->GetRect().CenterPoint();
  // The point and the handle are taken beforehand, because pRibbon must not be used once the
  // request has removed the ribbon.
  const HWND hWndRibbon = pRibbon->m_hWnd;
  RecordingRibbon::s_bRemoveWhenAsked = TRUE;
  ::SendMessage(hWndRibbon, WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  wmtest::Pump();
  EXPECT_EQ(RecordingRibbon::s_asked.size(), 1u);
  EXPECT_FALSE(::IsWindow(hWndRibbon));
  EXPECT_EQ(pFrame->GetCommandBars()->GetMenuBar(), nullptr);
}

class RibbonDropTest : public RibbonMouseTest {
 protected:
  void SetUp() override {
    RibbonMouseTest::SetUp();
    pRibbon->SetCustomizable(TRUE);
  }
  CKTControl* AddTabRowControl(int nId, BOOL bRight) {
    CKTControl* pControl = pRibbon->GetControls()->AddControl(new FixedButton, nId);
    if (bRight) pControl->SetFlags(pControl->GetFlags() | KT_CONTROLFLAG_RIGHT_ALIGN);
    // Laid out after the flag is set, so callers can use the control's final rectangle at once.
    pRibbon->RecalcLayoutNow();
    return pControl;
  }
};

TEST_F(RibbonDropTest, AControlDroppedOnItselfOnlyTogglesItsGroupMark) {
  CKTControl* pControl = AddTabRowControl(400, FALSE);
  const int nCount = pRibbon->GetControlCount();
  const CPoint ptCentre = pControl->GetRect().CenterPoint();
  DROPEFFECT effect = DROPEFFECT_COPY;
  pRibbon->OnCustomizeDrop(pControl, &effect, ptCentre + CPoint(6, 0), ptCentre);
  // The effect is an output too: it went in as DROPEFFECT_COPY, which is 1, and comes back as 5.
  EXPECT_EQ(effect, 5u);
  EXPECT_TRUE(pControl->GetBeginGroup());
  EXPECT_EQ(pRibbon->GetControlCount(), nCount);
  pRibbon->OnCustomizeDrop(pControl, &effect, ptCentre - CPoint(6, 0), ptCentre);
  EXPECT_FALSE(pControl->GetBeginGroup());
  // Within 4 pixels: no change at all.
  pRibbon->OnCustomizeDrop(pControl, &effect, ptCentre + CPoint(3, 0), ptCentre);
  EXPECT_FALSE(pControl->GetBeginGroup());
  EXPECT_EQ(pRibbon->GetControlCount(), nCount);
}

TEST_F(RibbonDropTest, ACopyDroppedRightAfterTheControlTabGoesToTheRightEnd) {
  CKTControl* pRight = AddTabRowControl(401, TRUE);
  // The drop point relies on this order: just inside the left edge of pRight means directly after
  // the control tab.
  ASSERT_EQ(pRibbon->GetControl(pRight->GetIndex() - 1), pRibbon->GetControlTab());
  CKTControl* pDragged = new FixedButton;
  pDragged->SetID(402);
  DROPEFFECT effect = DROPEFFECT_COPY;
  const CPoint pt(pRight->GetRect().left + 2, pRight->GetRect().CenterPoint().y);
  pRibbon->OnCustomizeDrop(pDragged, &effect, pt, CPoint(0, 0));
  CKTControl* pCopy = pRibbon->GetControl(pRibbon->GetControlTab()->GetIndex() + 1);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->GetID(), 402);
  EXPECT_NE(pCopy, pDragged);
  // The dragged button never had this flag; the copy gains it from the place where it lands.
  EXPECT_TRUE(pCopy->GetFlags() & KT_CONTROLFLAG_RIGHT_ALIGN);
  EXPECT_EQ(pFrame->GetCommandBars()->GetDragControl(), pCopy);
  // The copy was left as the drag control, so it is cleared before the test ends. The dragged
  // original never joined a control list, and the test releases its own reference.
  pFrame->GetCommandBars()->SetDragControl(nullptr);
  pDragged->InternalRelease();
}

TEST_F(RibbonDropTest, AnEmptyPlaceInAGroupMarksTheGroupsStart) {
  CKTRibbonGroup* pGroup = pHome->AddGroup("剪贴板");
  pGroup->Add(ktControlButton, 301);
  pRibbon->RecalcLayoutNow();
  const CRect rcGroup = pGroup->GetRect();
  CRect rcMarker;
  // Both start values differ from the expected results, so an output that is never written fails
  // the test.
  int nIndex = -2;
  BOOL bAfter = TRUE;
  pRibbon->FindDropIndex(nullptr, CPoint(rcGroup.right - 3, rcGroup.top + 30), &rcMarker, &nIndex, &bAfter);
  // The marker is 6 by 20 pixels, set 2 in from the group's top left corner, although the point
  // lies at the right edge.
  EXPECT_EQ(rcMarker, CRect(rcGroup.left + 2, rcGroup.top + 2, rcGroup.left + 8, rcGroup.top + 22));
  // With bAfter false, the place is in front of the group's option control.
  EXPECT_EQ(nIndex, pGroup->GetControlGroupOption()->GetIndex());
  EXPECT_FALSE(bAfter);
}

}  // namespace
}  // namespace ribbontest
