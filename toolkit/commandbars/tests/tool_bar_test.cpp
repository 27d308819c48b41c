// Toolbars: the expand button's room, docking toggled by a double click,
// hiding torn-off and built-in toolbars, buttons from ids and from a
// toolbar resource, and tooltips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/mouse_manager.h"

namespace cbtest {
namespace {

class ToolBar : public CommandBarsFixture {
 protected:
  // Adds a toolbar with consecutive command ids, so three buttons get kFirstCommand to
  // kFirstCommand + 2. Returns null when the bar could not be added, which callers have to check.
  // A count of 0 is allowed and leaves the bar without buttons.
  CKTToolBar* AddToolBar(TestFrame* frame, int nButtons, BOOL bTearOff = FALSE) {
    CKTCommandBars* bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    CKTToolBar* toolBar = bars->Add("工具", 0xE850, bTearOff);
    if (!toolBar) return nullptr;
    std::vector<UINT> ids;
    for (int i = 0; i < nButtons; ++i) ids.push_back(kFirstCommand + i);
    toolBar->SetButtons(ids.data(), nButtons);
    // The layout has to run and its messages be handled before a test uses control rectangles or
    // the dock position.
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return toolBar;
  }
};

TEST_F(ToolBar, TheExpandButtonReservesElevenPixels) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTToolBar* toolBar = AddToolBar(frame, 3);
  ASSERT_NE(toolBar, nullptr);
  CKTCommandBarsOptions* options = frame->GetCommandBars()->GetCommandBarsOptions();
  // With LM_COMMIT the layout is applied to the controls and not just measured, which is why their
  // rectangles and hide flags can be checked afterwards.
  const DWORD kCommit = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
  options->ShowExpandButtonAlways = FALSE;
  // A width of 1000 is ample for three buttons, so the two sizes differ by the option alone.
  const CSize szPlain = toolBar->CalcDockingLayout(1000, kCommit);
  options->ShowExpandButtonAlways = TRUE;
  const CSize szAlways = toolBar->CalcDockingLayout(1000, kCommit);
  EXPECT_EQ(szAlways.cx, szPlain.cx + 11);
  EXPECT_EQ(szAlways.cy, szPlain.cy);
  CKTControl* expand = toolBar->FindControlById(KT_ID_TOOLBAR_EXPAND);
  ASSERT_NE(expand, nullptr);
  EXPECT_TRUE(expand->IsVisible());
  // The expand button sits at the far end, 2 pixels short of the bar's right edge.
  EXPECT_EQ(expand->GetRect().right, szAlways.cx - 2);

  // Without the option, only a layout that hid a control makes room.
  options->ShowExpandButtonAlways = FALSE;
  const CSize szShort = toolBar->CalcDockingLayout(szPlain.cx - 10, kCommit | KT_LAYOUT_HIDEWRAP);
  // Ten pixels too few push out the last of the three buttons, index 2. The wrap flag marks it as
  // hidden for lack of room and not by the user's choice.
  EXPECT_EQ(toolBar->GetControl(2)->GetHideFlags(), static_cast<DWORD>(KT_HIDE_WRAP));
  EXPECT_LE(szShort.cx, szPlain.cx - 10);

  // Measuring: the narrowest arrangement plus the button, but a single
  // control never grows for it.
  const DWORD kMeasure = LM_HORZ | LM_HORZDOCK;
  CKTToolBar* single = frame->GetCommandBars()->Add("一个", 0xE851);
  ASSERT_NE(single, nullptr);
  const UINT one = kFirstCommand;
  single->SetButtons(&one, 1);
  const CSize szOne = single->CalcDockingLayout(1000, kMeasure);
  const CSize szOneCommitted = single->CalcDockingLayout(1000, kCommit);
  // The measured and the applied width have to agree, otherwise a bar with one button would be
  // given room for an expand button that it does not show.
  EXPECT_EQ(szOne.cx, szOneCommitted.cx);
}

TEST_F(ToolBar, ADoubleClickOnEmptySpaceTogglesDocking) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTToolBar* toolBar = AddToolBar(frame, 2);
  ASSERT_NE(toolBar, nullptr);
  ASSERT_EQ(toolBar->GetPosition(), ktBarTop);
  // On a control nothing changes (the control's press ends at the queued
  // release).
  CPoint ptControl = toolBar->GetControl(0)->GetRect().CenterPoint();
  // Posted before the double click is sent, because SendMessage does not return until the press is
  // over and the press waits for this release.
  toolBar->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptControl.x, ptControl.y));
  toolBar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptControl.x, ptControl.y));
  EXPECT_EQ(toolBar->GetPosition(), ktBarTop);
  // A docked bar floats on a double click only with the option on.
  toolBar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
  // The option is still off at this point, so the same click at (2, 2) changes nothing; below,
  // with the option on, it floats the bar.
  EXPECT_EQ(toolBar->GetPosition(), ktBarTop);
  frame->GetCommandBars()->GetCommandBarsOptions()->DblClickFloat = TRUE;
  toolBar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  // A floating bar belongs to no dock bar and is a popup window of its own.
  EXPECT_EQ(toolBar->GetDockBar(), nullptr);
  EXPECT_TRUE(toolBar->GetStyle() & WS_POPUP);
  toolBar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(1, 1));
  // The second double click brings the bar back to the side it came from, into the same dock bar
  // as before.
  EXPECT_EQ(toolBar->GetPosition(), ktBarTop);
  EXPECT_EQ(toolBar->GetDockBar(), frame->GetCommandBars()->GetDockBar(ktBarTop));
}

TEST_F(ToolBar, HidingATornOffToolBarRemovesItAndABuiltInOneOnlyHides) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTToolBar* kept = AddToolBar(frame, 2);
  ASSERT_NE(kept, nullptr);
  kept->SetBuiltIn(TRUE);
  CKTToolBar* tornOff = bars->Add("撕下", 0xE852, TRUE);
  ASSERT_NE(tornOff, nullptr);
  EXPECT_EQ(tornOff->GetPosition(), ktBarFloating);
  EXPECT_TRUE(tornOff->IsTearOff());
  ASSERT_EQ(bars->GetCount(), 2);
  // Keeps the object alive through its removal, so that the count of references can still be read
  // afterwards.
  tornOff->InternalAddRef();
  // Drops the messages sent while the bars were set up, leaving those of the two hides to be
  // compared.
  frame->m_siteMessages.clear();
  tornOff->SetVisible(FALSE);
  EXPECT_EQ(bars->GetCount(), 1);
  // Looking the bar up by its id must fail too, as the manager has let go of it.
  EXPECT_EQ(bars->GetToolBar(0xE852), nullptr);
  EXPECT_EQ(tornOff->m_dwRef, 1);  // only the test's
  // This frees the toolbar, so tornOff must not be used below.
  tornOff->InternalRelease();
  kept->SetVisible(FALSE);
  EXPECT_EQ(bars->GetCount(), 1);
  EXPECT_FALSE(kept->IsVisible());
  EXPECT_FALSE(kept->IsWindowVisible());
  // One message for each hide: removing the torn-off bar tells the site just as hiding the
  // built-in one does.
  EXPECT_EQ(frame->m_siteMessages, (std::vector<UINT>{WM_KT_TOOLBARVISIBLECHANGED, WM_KT_TOOLBARVISIBLECHANGED}));
  EXPECT_TRUE(bars->GetCommandBarsOptions()->bDirty);
}

// A site that removes the toolbar while it hears of the bar's key.
class RemovingFrame : public TestFrame {
 public:
  // The message carries the toolbar in lParam. Removing it here destroys the bar while its own key
  // handler is still running, which is the case under test.
  LRESULT OnTrackedBarKey(WPARAM, LPARAM lParam) {
    GetCommandBars()->Remove(reinterpret_cast<CKTToolBar*>(lParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RemovingFrame, TestFrame)
  ON_MESSAGE(WM_KT_TRACKEDBARKEY, OnTrackedBarKey)
END_MESSAGE_MAP()

TEST_F(ToolBar, ASiteThatRemovesTheBarOverItsKeyLeavesTheKeyTaken) {
  // The message map must name this class for the handler to be reached, so the frame is created as
  // a RemovingFrame and not as the fixture's usual one.
  RemovingFrame* frame = MakeFrame<RemovingFrame>();
  ASSERT_NE(frame, nullptr);
  CKTToolBar* toolBar = AddToolBar(frame, 2);
  ASSERT_NE(toolBar, nullptr);
  // Enters tracking, which lists the bar with the mouse manager and makes it tell the site about
  // its keys.
  toolBar->SetTrackingMode(1, TRUE, TRUE);
  // The manager held the only other reference: the key ends the bar.
  EXPECT_EQ(toolBar->OnKeyboardHookKeyDown(VK_RIGHT, 0), 1);
  // toolBar dangles from here on, so the checks go through the frame and the mouse manager.
  EXPECT_EQ(frame->GetCommandBars()->GetCount(), 0);
  // An entry left behind would point to the destroyed bar and be used for the next key or mouse
  // message.
  EXPECT_EQ(GetThreadMouseManager()->GetTrackedBars().GetSize(), 0);
}

TEST_F(ToolBar, ButtonsFromIdsAndFromAToolBarResource) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTToolBar* toolBar = AddToolBar(frame, 0);
  ASSERT_NE(toolBar, nullptr);
  // An id of 0 makes no control of its own; it makes the next one begin a group. Three ids
  // therefore give two controls, with the group at the second.
  const UINT ids[] = {1, 0, 2};
  EXPECT_TRUE(toolBar->SetButtons(ids, 3));
  ASSERT_EQ(toolBar->GetControlCount(), 2);
  EXPECT_EQ(toolBar->GetControl(0)->GetID(), 1);
  EXPECT_FALSE(toolBar->GetControl(0)->GetBeginGroup());
  EXPECT_TRUE(toolBar->GetControl(1)->GetBeginGroup());
  const UINT leading[] = {0, 3};
  // Replaces the earlier buttons, so one control remains. The leading 0 marks it even though
  // nothing stands before it.
  toolBar->SetButtons(leading, 2);
  ASSERT_EQ(toolBar->GetControlCount(), 1);
  EXPECT_TRUE(toolBar->GetControl(0)->GetBeginGroup());

  EXPECT_TRUE(toolBar->LoadToolBar(kLargeToolBarResource));
  // Loading also gives the bar the id of the resource.
  EXPECT_EQ(toolBar->GetBarID(), kLargeToolBarResource);
  ASSERT_EQ(toolBar->GetControlCount(), 2);
  EXPECT_TRUE(toolBar->GetControl(1)->GetBeginGroup());
  EXPECT_EQ(toolBar->GetIconSize(), CSize(24, 24));
  // The loaded buttons are kept as the original set as well.
  EXPECT_NE(toolBar->GetControls()->GetOriginalControls(), nullptr);
  // Id 0 and a missing resource fail with an empty bar.
  EXPECT_FALSE(toolBar->LoadToolBar(0));
  EXPECT_EQ(toolBar->GetControlCount(), 0);
  EXPECT_FALSE(toolBar->LoadToolBar(999));
  EXPECT_EQ(toolBar->GetControlCount(), 0);
}

TEST_F(ToolBar, TooltipsAsTheStateAndOptionsAllow) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTToolBar* toolBar = AddToolBar(frame, 2);
  ASSERT_NE(toolBar, nullptr);
  CKTCommandBarsOptions* options = frame->GetCommandBars()->GetCommandBarsOptions();
  CKTControl* button = toolBar->GetControl(0);
  button->SetTooltip("新客户");
  button->SetShortcutText("Ctrl+N");
  const CPoint pt = button->GetRect().CenterPoint();
  // Runs the hit test at the middle of the first button and returns its result, -1 meaning no tip.
  // The text is copied before it is released, and a missing text becomes an empty string.
  auto tip = [&](CString* pText) {
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    INT_PTR nHit = toolBar->OnToolHitTest(pt, &ti);
    if (pText) *pText = ti.lpszText ? ti.lpszText : "";
    // The hit test hands over text from the C heap, which the caller frees. LPSTR_TEXTCALLBACKA is
    // a marker and not a pointer to memory, so it must not be freed.
    if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA) free(ti.lpszText);
    return nHit;
  };
  CString text;
  // A hit answers with the command id of the button.
  EXPECT_EQ(tip(&text), static_cast<INT_PTR>(kFirstCommand));
  EXPECT_STREQ(text, "新客户");
  options->ToolBarAccelTips = TRUE;
  tip(&text);
  EXPECT_STREQ(text, "新客户 (Ctrl+N)");
  options->ToolBarScreenTips = FALSE;
  EXPECT_EQ(tip(nullptr), -1);
  options->ToolBarScreenTips = TRUE;
  // Tracking mode 2 (a popup opened by the mouse): none.
  toolBar->SetTrackingMode(2, FALSE, FALSE);
  EXPECT_EQ(tip(nullptr), -1);
  // Leaving the tracking mode brings the tip back, which shows that the mode was what suppressed
  // it and keeps the lock check below meaningful.
  toolBar->SetTrackingMode(0, TRUE, FALSE);
  EXPECT_NE(tip(nullptr), -1);
  // The mouse manager locked: none.
  GetThreadMouseManager()->LockMouseMove();
  EXPECT_EQ(tip(nullptr), -1);
  // The lock belongs to the thread's mouse manager and not to this bar, so leaving it on would
  // reach the tests that follow.
  GetThreadMouseManager()->UnlockMouseMove();
}

TEST_F(ToolBar, TheExpandButtonListsWhatDidNotFitAndTheAddOrRemoveList) {
  CustomizableFrame* frame = MakeFrame<CustomizableFrame>();
  ASSERT_NE(frame, nullptr);
  CKTToolBar* toolBar = AddToolBar(frame, 8);
  ASSERT_NE(toolBar, nullptr);
  toolBar->SetBuiltIn(TRUE);
  // Records the eight buttons as the bar's original set before the layout hides some of them.
  toolBar->GetControls()->CreateOriginalControls();
  // Too narrow a frame for all eight buttons.
  frame->SetWindowPos(nullptr, 0, 0, 140, 300, SWP_NOMOVE | SWP_NOZORDER);
  frame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  int nHidden = 0;
 for (int i = 0; i < toolBar->GetControlCount(); ++i)
    if (toolBar->GetControl(i)->GetHideFlags() == KT_HIDE_WRAP) ++nHidden;
  // The exact number depends on the button widths, so the test counts the hidden buttons and works
  // from that count.
  ASSERT_GT(nHidden, 0);
  // The expand button shows, whatever did not fit.
  CKTControl* expand = toolBar->FindControlById(KT_ID_TOOLBAR_EXPAND);
  ASSERT_NE(expand, nullptr);
  EXPECT_TRUE(expand->IsVisible());
  // Opens the popup of the expand button, which is addressed by its index. The list inside it is
  // read after this call.
  ASSERT_TRUE(toolBar->SetPopupControl(expand->GetIndex(), FALSE));
  CKTPopupBar* popup = DYNAMIC_DOWNCAST(CKTPopupBar, expand->GetCommandBar());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CKTPopupToolBar)));
  // The hidden buttons, then the add-or-remove popup beginning a group.
  ASSERT_EQ(popup->GetControlCount(), nHidden + 1);
  CKTControl* addOrRemove = popup->GetControl(nHidden);
  EXPECT_EQ(addOrRemove->GetID(), KT_ID_ADDORREMOVE);
  EXPECT_TRUE(addOrRemove->GetBeginGroup());
  CKTCommandBar* rowList = addOrRemove->GetCommandBar();
  ASSERT_NE(rowList, nullptr);
  ASSERT_EQ(rowList->GetControlCount(), 2);  // the row's toolbar and Customize
  // The lists are nested: the add-or-remove popup holds an entry for each toolbar of the row, and
  // that entry's own popup holds the buttons.
  CKTCommandBar* list = rowList->GetControl(0)->GetCommandBar();
  ASSERT_NE(list, nullptr);
  // One entry per button, all checked, and the reset entry.
  ASSERT_EQ(list->GetControlCount(), 9);
  EXPECT_EQ(list->GetControl(8)->GetID(), KT_ID_RESETTOOLBAR);
  EXPECT_EQ(list->GetControl(0)->GetChecked(), TRUE);
  // An entry hides its button (flag 0x10) and back.
  toolBar->SetPopupControl(-1, FALSE);
  list->GetControl(0)->OnExecute();
  // Masked, because a button may carry other hide flags at the same time, such as the one for lack
  // of room.
  EXPECT_EQ(toolBar->GetControl(0)->GetHideFlags() & KT_HIDE_CUSTOMIZE, static_cast<DWORD>(KT_HIDE_CUSTOMIZE));
  EXPECT_EQ(list->GetControl(0)->GetChecked(), FALSE);
  list->GetControl(0)->OnExecute();
  EXPECT_EQ(toolBar->GetControl(0)->GetHideFlags() & KT_HIDE_CUSTOMIZE, 0u);
}

}  // namespace
}  // namespace cbtest
