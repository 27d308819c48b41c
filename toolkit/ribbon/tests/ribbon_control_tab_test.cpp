// The ribbon's control tab: selection with its notifications and veto,
// focus, keys, its IAccessible table (a child outside 1..count refused by
// every operation), copying, and a ribbon removed by the site while it is
// told of a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// Drives the tab strip by selection, focus, keys, accessibility calls, copying and the mouse, and
// compares the outcome mostly with the ribbon's selected index and the frame's record of
// notifications. MakeTabbedFrame gives the common start: three tabs with ids 1 to 3, index 0
// selected, a finished layout and an empty record. The frame can also answer back, refusing a
// change through vetoAnswer or running onNotify in the middle of one. Tab indexes start at 0,
// whereas accessible children start at 1 and child 0 is the strip itself, so child 2 is the tab at
// index 1.
class RibbonControlTabTest : public RibbonFixture {
 protected:
  // A ribbon frame with tabs 开始, 插入, 视图; nothing heard yet.
  RibbonFrame* MakeTabbedFrame() {
    RibbonFrame* pFrame = MakeRibbonFrame();
    // Null goes back to the caller, which asserts on it: the fatal assertions of the test library
    // cannot be used in a function that returns a value.
    if (!pFrame) return nullptr;
    CKTRibbonBar* pRibbon = RibbonOf(pFrame);
    pRibbon->AddTab("开始", 1);
    // The ampersand marks the access key. The accessible name is expected without it, as 插入.
    pRibbon->AddTab("插&入", 2);
    pRibbon->AddTab("视图", 3);
    pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    // Cleared last, after the first tab's selection and the layout, so that Codes() later lists
    // only what the test itself sets off.
    pFrame->notes.clear();
    return pFrame;
  }

  // Wraps a child number the way the accessibility calls take it. A VT_I4 variant owns nothing, so
  // callers need not clear it.
  static VARIANT Child(LONG n) {
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = n;
    return var;
  }
  // Turns a returned BSTR into a narrow string that can be compared with a literal. It frees the
  // BSTR, so a string may be passed in only once, and it must not be null.
  static std::string Text(BSTR bstr) {
    std::u16string wide(reinterpret_cast<const char16_t*>(bstr));
    CString s(wide.c_str());
    ::SysFreeString(bstr);
    return std::string(s);
  }
};

// The focus events a win-event hook hears: the child ids.
std::vector<LONG> g_focusChildren;

TEST_F(RibbonControlTabTest, AChangeSendsChangingChangedAndExecuteInOrderAndAFocusEvent) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  g_focusChildren.clear();
  // The hook takes a plain function pointer with no room for a context, so the lambda captures
  // nothing and writes to the global list. Giving EVENT_OBJECT_FOCUS as both ends of the range
  // keeps other events out.
  HWINEVENTHOOK hHook = ::SetWinEventHook(
      EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND, LONG, LONG idChild, DWORD, DWORD) { g_focusChildren.push_back(idChild); }, 0, 0,
      0);
  pRibbon->SelectTab(2);
  ::UnhookWinEvent(hHook);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 2);
  // -552 goes out while the change can still be refused, -551 once it has been made, and 100 last.
  // The first two carry the new tab, the third the strip as its control.
  EXPECT_EQ(pFrame->Codes(), (std::vector<int>{-552, -551, 100}));
  EXPECT_EQ(pFrame->notes[0].pTab, pRibbon->GetTab(2));
  EXPECT_EQ(pFrame->notes[1].pTab, pRibbon->GetTab(2));
  EXPECT_EQ(pFrame->notes[2].pControl, pRibbon->GetControlTab());
  // Tab index 2 is child 3, and one change raises exactly one focus event.
  EXPECT_EQ(g_focusChildren, (std::vector<LONG>{3}));

  // Reselecting sends nothing.
  pFrame->notes.clear();
  pRibbon->SelectTab(2);
  EXPECT_TRUE(pFrame->notes.empty());
}

TEST_F(RibbonControlTabTest, AVetoKeepsTheOldTab) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  // A non-zero answer to -552 refuses the change: the index stays at 0 and neither -551 nor 100
  // follows.
  pFrame->vetoAnswer = 1;
  pRibbon->SelectTab(1);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 0);
  EXPECT_EQ(pFrame->Codes(), (std::vector<int>{-552}));
}

TEST_F(RibbonControlTabTest, ASiteThatRemovesTheRibbonOnTheChangeLeavesNothingDangling) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTCommandBars* pBars = pFrame->GetCommandBars();
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  // The removal runs inside SelectTab, whose callers and locals are still on the stack. After -551
  // the selecting code must therefore not touch the ribbon, its strip or its tabs without knowing
  // that they still exist. The test itself looks only at pBars and pFrame from then on.
  pFrame->onNotify = [&](int nCode) {
    if (nCode == KT_RIBBON_NOTIFY_TAB_CHANGED) pBars->Remove(pRibbon);
  };
  pRibbon->SelectTab(1);  // the sanitizer watches what follows the removal
  EXPECT_EQ(pBars->GetMenuBar(), nullptr);
  // No 100 follows, because the strip that would have sent it went with the ribbon.
  EXPECT_EQ(pFrame->Codes(), (std::vector<int>{-552, -551}));
}

TEST_F(RibbonControlTabTest, FocusingWithoutASelectionSelectsTheFirstVisibleTab) {
  RibbonFrame* pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  pRibbon->InsertTab(1, "开始", 1);  // not at 0: nothing selected
  // The first tab landed at index 0 of the empty list and this one goes behind it. Hiding tab 0
  // then makes index 1 the first visible tab, the one that focusing has to select.
  pRibbon->InsertTab(1, "插入", 2);
  pRibbon->GetTab(0)->SetVisible(FALSE);
  ASSERT_EQ(pRibbon->GetSelectedTab(), nullptr);
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  pStrip->SetFocused(TRUE);
  EXPECT_TRUE(pStrip->IsFocused());
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 1);
  pStrip->OnExecute();  // executing focuses: already focused, nothing changes
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 1);
}

TEST_F(RibbonControlTabTest, KeysMoveAlongTheTabsAndDownLeavesTheStrip) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  EXPECT_FALSE(pStrip->OnKeyboardHookKeyDown(VK_RIGHT, 0));  // not focused
  pStrip->SetFocused(TRUE);
  EXPECT_TRUE(pStrip->OnKeyboardHookKeyDown(VK_RIGHT, 0));
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 1);
  // The return value is left open: this fails only if the strip takes the key and the selection is
  // not at 0. The && makes sure that the index is read after the key was handled. The next line
  // checks the move itself.
  EXPECT_FALSE(pStrip->OnKeyboardHookKeyDown(VK_LEFT, 0) && pRibbon->GetSelectedTabIndex() != 0);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 0);
  // FALSE means that the strip did not use the key. At the first tab VK_LEFT does not wrap round
  // to the last.
  EXPECT_FALSE(pStrip->OnKeyboardHookKeyDown(VK_LEFT, 0));  // nothing before the first
  EXPECT_FALSE(pStrip->OnKeyboardHookKeyDown(VK_UP, 0));
  EXPECT_FALSE(pStrip->OnKeyboardHookKeyDown('A', 0));
  // Down: the ribbon selects the next control after the strip.
  pRibbon->AddSystemButton(700);
  // Clears whatever hides the button, so that it can be selected. It was put in front as control 0
  // and the strip lies behind it, so the step to the next control has to wrap round.
  pRibbon->GetSystemButton()->SetHideFlags(0);
  EXPECT_TRUE(pStrip->OnKeyboardHookKeyDown(VK_DOWN, 0));
  EXPECT_EQ(pRibbon->GetSelectedIndex(), pRibbon->GetSystemButton()->GetIndex());
}

TEST_F(RibbonControlTabTest, TheAccessibleTableAnswersForTheStripAndItsTabs) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  CKTRibbonControlTab* pStrip = pRibbon->GetControlTab();
  // A hidden tab keeps its child number: the count stays 3 and the tab reports itself invisible
  // instead.
  pRibbon->GetTab(2)->SetVisible(FALSE);
  LONG nCount = 0;
  EXPECT_EQ(pStrip->get_accChildCount(&nCount), S_OK);
  EXPECT_EQ(nCount, 3);
  // Starting from a pointer that is not null shows that the call clears it. S_FALSE with null
  // tells the client that the child has no object of its own and is to be asked about through the
  // strip by number.
  IDispatch* pChild = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(pStrip->get_accChild(Child(1), &pChild), S_FALSE);
  EXPECT_EQ(pChild, nullptr);

  BSTR name = nullptr;
  ASSERT_EQ(pStrip->get_accName(Child(2), &name), S_OK);
  EXPECT_EQ(Text(name), "插入");

  // States are compared whole, so an extra bit fails as well as a missing one. The selected tab
  // reports focus although this test never focuses the strip, while the strip itself reports only
  // that it can take focus.
  struct RoleRow {
    LONG nChild;
    LONG nRole;
    LONG nState;
  } rows[] = {
      {0, ROLE_SYSTEM_PAGETABLIST, STATE_SYSTEM_FOCUSABLE},
      {1, ROLE_SYSTEM_PAGETAB,
       STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED},
      {2, ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE},
      {3, ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_INVISIBLE},
  };
  for (const RoleRow& row : rows) {
    VARIANT var;
    ASSERT_EQ(pStrip->get_accRole(Child(row.nChild), &var), S_OK);
    EXPECT_EQ(var.lVal, row.nRole) << row.nChild;
    ASSERT_EQ(pStrip->get_accState(Child(row.nChild), &var), S_OK);
    EXPECT_EQ(var.lVal, row.nState) << row.nChild;
  }
  BSTR action = nullptr;
  ASSERT_EQ(pStrip->get_accDefaultAction(Child(2), &action), S_OK);
  EXPECT_EQ(Text(action), "Switch");
  ASSERT_EQ(pStrip->get_accDefaultAction(Child(0), &action), S_OK);
  EXPECT_EQ(Text(action), "Click");

  // Screen locations and hit tests.
  CRect rcTab = pRibbon->GetTab(1)->GetRect();
  // accLocation and accHitTest use screen coordinates, while tab rectangles are relative to the
  // ribbon's client area. accLocation also returns a width and height, hence the x + cx and y + cy
  // below.
  pRibbon->ClientToScreen(&rcTab);
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ASSERT_EQ(pStrip->accLocation(&x, &y, &cx, &cy, Child(2)), S_OK);
  EXPECT_EQ(CRect(x, y, x + cx, y + cy), rcTab);
  CRect rcStrip = pStrip->GetRect();
  pRibbon->ClientToScreen(&rcStrip);
  ASSERT_EQ(pStrip->accLocation(&x, &y, &cx, &cy, Child(0)), S_OK);
  EXPECT_EQ(CRect(x, y, x + cx, y + cy), rcStrip);
  VARIANT hit;
  EXPECT_EQ(pStrip->accHitTest(rcTab.CenterPoint().x, rcTab.CenterPoint().y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 2);
  EXPECT_EQ(pStrip->accHitTest(rcStrip.right - 3, rcStrip.top + 3, &hit), S_OK);
  EXPECT_EQ(hit.lVal, 0);  // the strip, no tab
  // A point outside the strip gives S_FALSE and an empty variant, unlike child 0 for a point on
  // the strip beside the tabs.
  EXPECT_EQ(pStrip->accHitTest(-500, -500, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);

  // Selecting and the default action switch tabs.
  EXPECT_EQ(pStrip->accSelect(SELFLAG_TAKESELECTION, Child(2)), S_OK);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 1);
  EXPECT_EQ(pStrip->accDoDefaultAction(Child(1)), S_OK);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 0);
}

TEST_F(RibbonControlTabTest, EveryOperationRefusesAChildOutsideTheTabs) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonControlTab* pStrip = RibbonOf(pFrame)->GetControlTab();
  // With three tabs the valid numbers run from 0 to 3. 4 is the first past the end and would give
  // index 3, equal to the tab count; -1 checks the lower side, where testing only the upper bound
  // would let it through.
  for (LONG n : {4L, 99L, -1L}) {
    IDispatch* pChild = nullptr;
    BSTR text = nullptr;
    VARIANT var;
    LONG x, y, cx, cy;
    EXPECT_EQ(pStrip->get_accChild(Child(n), &pChild), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->get_accName(Child(n), &text), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->get_accRole(Child(n), &var), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->get_accState(Child(n), &var), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->get_accDefaultAction(Child(n), &text), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->accSelect(SELFLAG_TAKESELECTION, Child(n)), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->accLocation(&x, &y, &cx, &cy, Child(n)), E_INVALIDARG) << n;
    EXPECT_EQ(pStrip->accDoDefaultAction(Child(n)), E_INVALIDARG) << n;
  }
}

TEST_F(RibbonControlTabTest, ACopyTakesTheOtherTabsWithTheirContextsAndSelection) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  pRibbon->GetTab(2)->SetContext(ktRibbonContextGreen, "图片工具");
  pRibbon->GetTab(2)->SetTooltip("提示");
  pRibbon->SelectTab(2);
  CKTRibbonBar* pOther = new CKTRibbonBar;
  pOther->AddTab("旧", 9);
  // Copying replaces the tabs already there, so the tab with id 9 must be gone afterwards.
  pOther->GetControlTab()->Copy(pRibbon->GetControlTab());
  ASSERT_EQ(pOther->GetTabCount(), 3);
  CKTRibbonTab* pCopy = pOther->GetTab(2);
  EXPECT_STREQ(pCopy->GetCaption(), "视图");
  EXPECT_EQ(pCopy->GetId(), 3);
  EXPECT_EQ(pCopy->GetContextColor(), ktRibbonContextGreen);
  EXPECT_STREQ(pCopy->GetContextCaption(), "图片工具");
  EXPECT_STREQ(pCopy->GetStoredTooltip(), "提示");
  EXPECT_EQ(pCopy->GetRibbonBar(), pOther);
  // The selection arrives as the matching tab of the copy, not as a pointer to the source's tab;
  // the copied tabs belong to pOther.
  EXPECT_EQ(pOther->GetSelectedTab(), pCopy);
  EXPECT_EQ(pOther->FindTab(9), nullptr);
  pOther->InternalRelease();
}

TEST_F(RibbonControlTabTest, APressOnATabSelectsItAndTheMouseMakesTabsHot) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  CRect rc = pRibbon->GetTab(2)->GetRect();
  MoveTo(pRibbon->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(pRibbon->GetControlTab()->GetHighlightedItem(), pRibbon->GetTab(2));
  Click(pRibbon->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(pRibbon->GetSelectedTabIndex(), 2);
  // These are the codes of one selection, the same as for SelectTab: moving the mouse over the tab
  // beforehand sent nothing.
  EXPECT_EQ(pFrame->Codes(), (std::vector<int>{-552, -551, 100}));
}

TEST_F(RibbonControlTabTest, TheRibbonClassesFillTheirSerialSlots) {
  for (const char* pszName : {"CKTRibbonBar", "CKTRibbonTab", "CKTRibbonControlTab",
                              "CKTRibbonBarControlQuickAccessPopup", "CKTRibbonControlSystemButton",
                              "CKTRibbonSystemPopupBar", "CKTRibbonGroup", "CKTRibbonGroupOption",
                              "CKTRibbonGroupControlPopup"}) {
    // The name leads to a slot and the slot to a runtime class. Comparing the class name
    // afterwards catches a class that sits in another one's slot.
    CRuntimeClass* pClass = KTGetSerialClass(KTFindSerialClassSlot(pszName));
    ASSERT_NE(pClass, nullptr) << pszName;
    EXPECT_STREQ(pClass->m_lpszClassName, pszName);
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(pObject, nullptr) << pszName;
    // The objects are reference counted, so the one just created is released, not deleted. The
    // cast requires each class in the list to derive from CCmdTarget.
    static_cast<CCmdTarget*>(pObject)->InternalRelease();
  }
}

TEST_F(RibbonControlTabTest, AMinimisedRibbonDrawsItsSelectedTabAsNotSelected) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  CKTRibbonTab* pSelected = pRibbon->GetTab(0);
  // The state is a snapshot, so it has to be fetched again after each change to the ribbon or the
  // mouse.
  KTRibbonTabState state = KTGetRibbonTabState(pSelected);
  EXPECT_TRUE(state.bSelected);
  pRibbon->SetMinimized(TRUE);
  state = KTGetRibbonTabState(pSelected);
  EXPECT_FALSE(state.bSelected);  // its groups popup is closed
  EXPECT_FALSE(state.bHot);
  EXPECT_FALSE(state.bFocused);
  // The mouse over it makes it hot.
  CRect rc = pSelected->GetRect();
  MoveTo(pRibbon->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  state = KTGetRibbonTabState(pSelected);
  EXPECT_FALSE(state.bSelected);
  EXPECT_TRUE(state.bHot);
  // The caption colour follows: hot, not selected.
  CKTTabPaintManager::CColorSet* pColors = pRibbon->GetTabPaintManager()->GetColorSet();
  // Two distinct values let GetTextColor show which entry of the colour set was chosen. Nothing is
  // drawn, so a bare memory context is enough.
  pColors->m_clrHotText.SetStandardValue(RGB(3, 3, 3));
  pColors->m_clrSelectedText.SetStandardValue(RGB(2, 2, 2));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  pColors->SetTextColor(&dc, pSelected);
  EXPECT_EQ(dc.GetTextColor(), RGB(3, 3, 3));
  pRibbon->SetMinimized(FALSE);
  // The mouse has not moved off the tab, yet the selected colour is expected again: once the
  // ribbon is restored, selected goes before hot.
  pColors->SetTextColor(&dc, pSelected);
  EXPECT_EQ(dc.GetTextColor(), RGB(2, 2, 2));
}

TEST_F(RibbonControlTabTest, TooltipsFallBackOnTheCaption) {
  RibbonFrame* pFrame = MakeTabbedFrame();
  ASSERT_NE(pFrame, nullptr);
  CKTRibbonBar* pRibbon = RibbonOf(pFrame);
  pRibbon->GetTab(0)->SetTooltip("开始页");
  EXPECT_STREQ(pRibbon->GetControlTab()->GetItemTooltip(pRibbon->GetTab(0)), "开始页");
  // This tab has no tooltip set. The fallback belongs to GetItemTooltip; GetStoredTooltip gives an
  // empty string in such a case.
  EXPECT_STREQ(pRibbon->GetControlTab()->GetItemTooltip(pRibbon->GetTab(2)), "视图");
}

}  // namespace
}  // namespace ribbontest
