// Controls and actions: captions and prompts, what a control shows (its own
// value, else its action's), selection and redraws, executing a command,
// the customise resize, copies, the popup's bar, accessibility, and the
// actions' list.
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/serial_classes.h"

namespace cbtest {
namespace {

using Control = CommandBarsFixture;

// A frame that hears the controls' notifications and may answer them.
class NotifiedFrame : public TestFrame {
 public:
  // One row for each notification, in the order heard. The control pointer is stored without a
  // reference, so once the control has been removed from its bar it is good for comparing only.
  struct Heard {
    UINT id;
    UINT code;
    CKTControl* control;
  };
  std::vector<Heard> notifications;
  // Returned to the control that notified. Zero lets the command go out; the tests use 1 to stop
  // it.
  LRESULT answer = 0;
  // Runs after the notification is recorded and before the answer is returned, so a test can
  // change the bar while the control is still in the middle of executing. Empty unless a test sets
  // it.
  std::function<void(CKTControl*)> onNotify;
  // The id comes from wParam, the code and the control from the record that lParam points to. The
  // row is stored before the hook runs, because the hook may take the control off its bar.
  LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam) {
    NMKTCONTROL* pRecord = reinterpret_cast<NMKTCONTROL*>(lParam);
    notifications.push_back({static_cast<UINT>(wParam), pRecord->hdr.code, pRecord->pControl});
    if (onNotify) onNotify(pRecord->pControl);
    return answer;
  }

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifiedFrame, TestFrame)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

// A button with a customise minimum width.
class MinWidthButton : public CKTControlButton {
  DECLARE_DYNCREATE(MinWidthButton)

 public:
  // Greater than the width of 12 that the copy test gives its source, so copying has to raise the
  // width.
  int GetCustomizeMinWidth() const override { return 30; }
};
IMPLEMENT_DYNCREATE(MinWidthButton, CKTControlButton)

TEST_F(Control, ACaptionWithATabCarriesItsShortcutAndAnEqualOneChangesNothing) {
  TestBar bar;
  CKTControl* pControl = bar.GetControls()->AddByType(ktControlButton, 0);
  bar.OnIdleUpdate(0, 0);  // no window: the layout bit stays
  struct Row {
    const char* text;
    const char* caption;
    const char* shortcut;
    bool layout;
  } rows[] = {
      {"Open\tCtrl+O", "Open", "Ctrl+O", true},
      {"Open\tCtrl+O", "Open", "Ctrl+O", false},  // the same again: no layout
      {"Open\tCtrl+P", "Open", "Ctrl+P", true},   // only the shortcut changed
      {"Close", "Close", "Ctrl+P", true},         // no tab keeps the shortcut
      {nullptr, "", "Ctrl+P", true},
  };
  // The rows share one control, so their order matters: each starts from the texts the row before
  // it left. "Close" has no tab and so still shows Ctrl+P from the third row, and a null text
  // empties the caption but not the shortcut.
  for (const Row& r : rows) {
    // Without this the second row would still find the layout bit that the first one set, and the
    // unchanged caption would seem to ask for a layout.
    bar.ClearDelayedWork();
    pControl->SetCaption(r.text);
    EXPECT_EQ(pControl->GetCaption(), CString(r.caption)) << (r.text ? r.text : "null");
    EXPECT_EQ(pControl->GetShortcutTextAuto(), CString(r.shortcut)) << (r.text ? r.text : "null");
    EXPECT_EQ((bar.GetDelayedWork() & CKTCommandBar::delayLayout) != 0, r.layout) << (r.text ? r.text : "null");
  }
}

// The parts of a prompt are split at line feeds and read as description, tooltip, caption and
// keyboard tip. A missing tooltip is taken from the description and a missing caption from the
// tooltip, so a prompt of one part fills three texts. A caption the control already has is kept,
// as the fourth row shows.
TEST_F(Control, APromptFillsTheTextsTheControlLacks) {
  struct Row {
    const char* prompt;
    const char* ownCaption;
    const char* description, *tooltip, *caption, *keyboardTip;
  } rows[] = {
      {"建立新的客户资料", "", "建立新的客户资料", "建立新的客户资料", "建立新的客户资料", ""},
      {"描述\n提示", "", "描述", "提示", "提示", ""},
      {"描述\n提示\n标题\nK", "", "描述", "提示", "标题", "K"},
      {"描述\n提示\n标题", "自己的", "描述", "提示", "自己的", ""},
      {"", "", "", "", "", ""},  // nothing changes
  };
  for (const Row& r : rows) {
    // A new control for each row: texts left by an earlier prompt would count as the control's own
    // and keep the next prompt from filling them.
    CKTControlButton control;
    control.SetCaption(r.ownCaption);
    control.SetPrompt(r.prompt);
    EXPECT_EQ(control.GetDescription(), CString(r.description)) << r.prompt;
    EXPECT_EQ(control.GetTooltip(), CString(r.tooltip)) << r.prompt;
    EXPECT_EQ(control.GetCaption(), CString(r.caption)) << r.prompt;
    EXPECT_EQ(control.GetKeyboardTip(), CString(r.keyboardTip)) << r.prompt;
  }
  // SetID takes the prompt of the id's string resource.
  CKTControlButton titled;
  titled.SetID(kFrameResource);
  EXPECT_EQ(titled.GetID(), static_cast<int>(kFrameResource));
  EXPECT_EQ(titled.GetTooltip(), CString("命令栏测试"));
}

TEST_F(Control, IconIdsAndHelpIdsTakeTheFirstThatIsSet) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  struct Row {
    const char* name;
    // Listed from the strongest source to the weakest. Zero means not set, and an actionId of zero
    // leaves the control without an action. Each of the first five rows clears one more source, so
    // the next one in line has to win.
    int custom, own, actionIcon, actionId, id;
    int icon;
  } rows[] = {
      {"custom icon", 7, 8, 9, 10, 11, 7},
      {"own icon id", 0, 8, 9, 10, 11, 8},
      {"the action's icon id", 0, 0, 9, 10, 11, 9},
      {"the action's id", 0, 0, 0, 10, 11, 10},
      {"the command id", 0, 0, 0, 0, 11, 11},
      {"a negative own id counts as none", 0, -3, 0, 0, 11, 11},
  };
  for (const Row& r : rows) {
    CKTControlButton control;
    control.SetID(r.id);
    if (r.actionId) {
      CKTControlAction* pAction = bars->CreateAction(static_cast<UINT>(r.actionId));
      // Set even when it is zero. Several rows use action id 10, and an icon id of 9 left on a
      // shared action would hide the action's own id in the fourth row.
      pAction->SetIconId(r.actionIcon);
      control.SetAction(pAction);
    }
    control.SetIconId(r.own);
    control.SetCustomIconId(r.custom);
    EXPECT_EQ(control.GetIconId(), r.icon) << r.name;
    // The action stays with the manager after this local control is gone, so the link is cut while
    // both still exist.
    control.SetAction(nullptr);
  }
  // The help id is checked from the weakest source up: the command id 12, the action's id 13, the
  // action's help id 14 and last the control's own 15. Each new value has to hide the one before
  // it.
  CKTControlButton helped;
  helped.SetID(12);
  EXPECT_EQ(helped.GetHelpId(), 12);
  CKTControlAction* pAction = bars->CreateAction(13);
  helped.SetAction(pAction);
  EXPECT_EQ(helped.GetHelpId(), 13);
  pAction->SetHelpId(14);
  EXPECT_EQ(helped.GetHelpId(), 14);
  helped.SetHelpId(15);
  EXPECT_EQ(helped.GetHelpId(), 15);
  helped.SetAction(nullptr);
}

TEST_F(Control, CaptionsShowByStyleTypeAndIcon) {
  TestBar toolbar, popup;
  popup.SetType(ktBarTypePopup);
  // The toolbar's manager gets an icon for id 100 only, so in the rows 100 stands for a button
  // with an icon and 101 for one without. The popup's manager stays empty.
  CKTImageManager* pImages = new CKTImageManager;
  toolbar.SetImageManager(pImages);
  popup.SetImageManager(new CKTImageManager);
  AddTestIcon(pImages, 100);
  struct Row {
    const char* name;
    int type;
    int style;
    int id;
    const char* caption;
    bool inPopup;
    bool visible;
  } rows[] = {
      {"in a popup always", ktControlButton, ktButtonIcon, 100, "", true, true},
      {"empty caption", ktControlButton, ktButtonCaption, 100, "", false, false},
      {"caption style", ktControlButton, ktButtonCaption, 100, "A", false, true},
      {"icon style", ktControlButton, ktButtonIcon, 101, "A", false, false},
      {"icon and caption", ktControlButton, ktButtonIconAndCaption, 100, "A", false, true},
      {"large", ktControlButton, ktButtonLarge, 100, "A", false, true},
      {"automatic button with an icon", ktControlButton, 0, 100, "A", false, false},
      {"automatic button without one", ktControlButton, 0, 101, "A", false, true},
      {"automatic split button with an icon", ktControlSplitButtonPopup, 0, 100, "A", false, false},
      {"automatic popup", ktControlPopup, 0, 100, "A", false, true},
      {"automatic label", ktControlLabel, 0, 100, "A", false, true},
      {"automatic check box", ktControlCheckBox, 0, 100, "A", false, true},
      {"automatic edit", ktControlEdit, 0, 100, "A", false, false},
  };
  for (const Row& r : rows) {
    TestBar& bar = r.inPopup ? popup : toolbar;
    CKTControl* pControl = bar.GetControls()->AddByType(ktControlButton, r.id);
    // Every control is created as a button and only its type value is changed here. The rows
    // therefore test how the type decides, not what another control class might override.
    pControl->SetType(r.type);
    pControl->SetStyle(r.style);
    pControl->SetCaption(r.caption);
    EXPECT_EQ(pControl->IsCaptionVisible(), r.visible) << r.name;
  }
  // The style: the customised one, else the own one, else the bar's default.
  CKTControl* pControl = toolbar.GetControl(0);
  // Style 0 means automatic, which lets the bar's default through. The three sources are then set
  // from weakest to strongest without clearing any, so each has to win over those before it.
  pControl->SetStyle(0);
  toolbar.SetDefaultButtonStyle(ktButtonCaption);
  EXPECT_EQ(pControl->GetStyle(), ktButtonCaption);
  pControl->SetStyle(ktButtonIcon);
  EXPECT_EQ(pControl->GetStyle(), ktButtonIcon);
  pControl->SetCustomStyle(ktButtonLarge);
  EXPECT_EQ(pControl->GetStyle(), ktButtonLarge);
}

TEST_F(Control, ADisabledControlThatBecomesHotIsNotRedrawn) {
  MakeParent(true);
  TestBar bar;
  ASSERT_TRUE(bar.Make(CWnd::FromHandle(parent), ktBarTop, CRect(0, 0, 200, 30)));
  CKTControl* pControl = bar.GetControls()->AddByType(ktControlButton, 100);
  pControl->SetRect(CRect(2, 2, 24, 24));
  wmtest::Pump();
  struct Row {
    BOOL enabled;
    int state;
    int paints;  // how many times the bar was redrawn
  } rows[] = {
      {FALSE, ktSelectedHot, 0},         {FALSE, ktSelectedNone, 1}, {FALSE, ktSelectedKeyForward, 1},
      {FALSE, ktSelectedKeyBackward, 1}, {TRUE, ktSelectedHot, 1},   {TRUE, ktSelectedNone, 1},
  };
  for (const Row& r : rows) {
    // Starts from a state other than the one under test, so that the first SetSelected below is a
    // real change: from hot for the "none" rows, from none for the others.
    pControl->SetSelected(ktSelectedNone == r.state ? ktSelectedHot : ktSelectedNone);
    pControl->SetEnabled(r.enabled);
    // Lets redraws asked for by the set-up happen before the counter is cleared; otherwise they
    // could be counted for the row.
    wmtest::Pump();
    bar.m_nRedraws = 0;
    // The result tells whether the state changed, not whether anything was redrawn: the disabled
    // control that becomes hot returns TRUE with a count of 0.
    EXPECT_TRUE(pControl->SetSelected(r.state));
    EXPECT_FALSE(pControl->SetSelected(r.state));  // unchanged: nothing
    // Read without pumping messages, so the count covers just what the two SetSelected calls did
    // themselves.
    EXPECT_EQ(bar.m_nRedraws, r.paints) << r.enabled << " " << r.state;
  }
  bar.DestroyWindow();
}

TEST_F(Control, ExecutingNotifiesTheSiteThenSendsTheCommand) {
  NotifiedFrame* frame = MakeFrame<NotifiedFrame>();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  CKTControl* pControl = bar->GetControls()->AddByType(ktControlButton, 0xE122);

  // Unanswered: code 100, then WM_COMMAND.
  pControl->OnExecute();
  ASSERT_EQ(frame->notifications.size(), 1u);
  EXPECT_EQ(frame->notifications[0].id, 0xE122u);
  EXPECT_EQ(frame->notifications[0].code, UINT(KT_CONTROL_NOTIFY_EXECUTE));
  EXPECT_EQ(frame->notifications[0].control, pControl);
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{0xE122});
  // Executing leaves the control unpressed.
  EXPECT_EQ(pControl->GetPressed(), 0);

  // Answered: no command.
  frame->answer = 1;
  pControl->OnExecute();
  // The notification is still sent and counted; only the command is held back, so the two counts
  // part here.
  EXPECT_EQ(frame->notifications.size(), 2u);
  EXPECT_EQ(frame->m_commands.size(), 1u);
  frame->answer = 0;

  // Id 0: nothing is sent.
  CKTControl* pNoCommand = bar->GetControls()->AddByType(ktControlButton, 0);
  pNoCommand->OnExecute();
  EXPECT_EQ(frame->notifications.size(), 2u);
  EXPECT_EQ(frame->m_commands.size(), 1u);

  // A popup menu shown to return the command stores the id and sends nothing.
  int nReturned = 0;
  // The bar keeps the address of this local and OnExecute writes the id through it. It is set back
  // to null below, before the variable goes out of scope.
  bar->SetReturnCmd(&nReturned);
  pControl->OnExecute();
  EXPECT_EQ(nReturned, 0xE122);
  EXPECT_EQ(frame->notifications.size(), 2u);
  EXPECT_EQ(frame->m_commands.size(), 1u);
  bar->SetReturnCmd(nullptr);

  // ExecuteTo: the same to another window.
  pControl->ExecuteTo(frame);
  // The counts run on through the whole test. The third notification and the second command both
  // come from ExecuteTo, which works again now that the return pointer is cleared.
  EXPECT_EQ(frame->notifications.size(), 3u);
  EXPECT_EQ(frame->m_commands.size(), 2u);
  bar->InternalRelease();
}

TEST_F(Control, AControlTheSiteRemovesWhileItIsHeardOfLivesUntilItIsDone) {
  NotifiedFrame* frame = MakeFrame<NotifiedFrame>();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  // The site takes the control off its bar: the collection's reference was
  // the last one.
  frame->onNotify = [bar](CKTControl* pControl) { bar->GetControls()->Remove(pControl); };
  // Pass 0 executes with the sub-menu closing on the click, pass 1 without that, and pass 2 goes
  // through ExecuteTo. Each path has to keep the control alive by itself while the site removes
  // it.
  for (int pass = 0; pass < 3; ++pass) {
    CKTControl* pControl = bar->GetControls()->AddByType(ktControlButton, 0xE122);
    pControl->SetCloseSubMenuOnClick(pass != 1);
    if (pass < 2)
      pControl->OnExecute();  // the command still goes out
    else
      pControl->ExecuteTo(frame);
    // The control may be gone by now, so only the bar is asked.
    EXPECT_EQ(bar->GetControlCount(), 0) << pass;
  }
  // One command for each pass, although the notification that comes before it had already removed
  // the control.
  EXPECT_EQ(frame->m_commands.size(), 3u);
  bar->InternalRelease();
}

TEST_F(Control, TheResizeTakesAnEdgeFollowsTheMouseAndLeavesWmQuitQueued) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestBar* bar = MakeManagedBar(frame, CRect(0, 0, 300, 30));
  ASSERT_NE(bar, nullptr);
  CKTControl* pControl = bar->GetControls()->AddByType(ktControlButton, 100);
  // The rectangle spans x from 10 up to but not including 50. That makes 10 to 12 the left edge
  // and 48 and 49 the right one, while 9 and 50 lie outside the control.
  pControl->SetRect(CRect(10, 0, 50, 22));
  EXPECT_NE(GetResourceManager()->LoadCursor(9972), nullptr);  // the resize cursor

  // Only the edges start a resize: 2 pixels in from the left, 3 from the right.
  struct Row {
    int x;
    bool edge;
  } rows[] = {{9, false}, {10, true}, {12, true}, {13, false}, {47, false}, {48, true}, {49, true}, {50, false}};
  for (const Row& r : rows) {
    ::PostQuitMessage(0);  // ends a resize that starts
    EXPECT_EQ(pControl->CustomizeStartResize(CPoint(r.x, 5)), r.edge) << r.x;
    // Empties the queue for the next row. Where no resize started, the posted WM_QUIT is still
    // waiting; where one did, the loop has posted it again.
    MSG msg;
    ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  // WM_QUIT during the loop ends it, is posted again with its exit code,
  // and changes nothing.
  ::PostQuitMessage(7);
  EXPECT_TRUE(pControl->CustomizeStartResize(CPoint(49, 5)));
  // The width is the one that was set, not that of the rectangle, so 0 means the cancelled resize
  // set none.
  EXPECT_EQ(pControl->GetWidth(), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
  // The control stays the manager's drag control after the resize, and so it has to be cleared at
  // the end of the test.
  EXPECT_EQ(bars->GetDragControl(), pControl);
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);

  // The right edge follows the mouse; releasing the button takes the width.
  bar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(70, 5));
  bar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80, 5));
  bar->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(80, 5));
  EXPECT_TRUE(pControl->CustomizeStartResize(CPoint(49, 5)));
  EXPECT_EQ(pControl->GetWidth(), 80 - 10);
  // The left edge; Escape cancels.
  bar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 5));
  bar->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  // Grabbing x = 10 takes the left edge. Escape drops the move to 0, and the width of 70 from the
  // resize before is kept.
  EXPECT_TRUE(pControl->CustomizeStartResize(CPoint(10, 5)));
  EXPECT_EQ(pControl->GetWidth(), 70);
  bar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 5));
  bar->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 5));
  EXPECT_TRUE(pControl->CustomizeStartResize(CPoint(10, 5)));
  // The rectangle is still 10 to 50, as no layout has run since. With the left edge moved to 0 the
  // width is 50 - 0, whatever width was set before.
  EXPECT_EQ(pControl->GetWidth(), 50);
  bars->SetDragControl(nullptr);
  bar->InternalRelease();
}

TEST_F(Control, ACancelledCustomiseDragKeepsTheControl) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  CKTControl* pControl = bar->GetControls()->AddByType(ktControlButton, 100);
  pControl->SetRect(CRect(10, 0, 50, 22));
  // References are compared with this starting count, so the test does not depend on how many the
  // bar holds.
  const LONG refs = pControl->m_dwRef;
  // Queued before the drag starts, since CustomizeStartDrag does not return until its tracking
  // ends.
  frame->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  pControl->CustomizeStartDrag(CPoint(30, 5));
  EXPECT_EQ(bars->GetDragControl(), pControl);
  EXPECT_EQ(pControl->m_dwRef, refs + 1);  // the manager holds it
  EXPECT_EQ(bar->GetControlCount(), 1);
  bars->SetDragControl(nullptr);
  EXPECT_EQ(pControl->m_dwRef, refs);
  bar->InternalRelease();
}

TEST_F(Control, CopiesTakeTheFieldsAndClonesTheClass) {
  CKTControlButton source;
  source.SetID(100);
  source.SetCaption("Cut\tCtrl+X");
  source.SetTooltip("tip");
  source.SetParameter("p");
  source.SetFlags(KT_CONTROLFLAG_STRETCHED);
  source.SetBeginGroup(TRUE);
  // Two kinds of bits are mixed here. The copy takes those for hidden and customised controls and
  // drops those for wrapping, scrolling and rare use.
  source.SetHideFlags(KT_HIDE_HIDDEN | KT_HIDE_WRAP | KT_HIDE_SCROLL | KT_HIDE_CUSTOMIZE | KT_HIDE_RARELY_USED);
  source.SetWidth(12);
  source.SetStyle(ktButtonCaption);
  source.GetDocTemplatesAssigned().SetAt(300, TRUE);
  CKTControl* pClone = source.Clone(FALSE);
  ASSERT_NE(pClone, nullptr);
  EXPECT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(CKTControlButton)));
  EXPECT_EQ(pClone->GetID(), 100);
  EXPECT_EQ(pClone->GetCaption(), CString("Cut"));
  EXPECT_EQ(pClone->GetShortcutText(), CString("Ctrl+X"));
  EXPECT_EQ(pClone->GetParameter(), CString("p"));
  EXPECT_EQ(pClone->GetHideFlags(), DWORD(KT_HIDE_HIDDEN | KT_HIDE_CUSTOMIZE));  // layout bits stay behind
  EXPECT_EQ(pClone->GetWidth(), 12);
  BOOL bValue;
  EXPECT_TRUE(pClone->GetDocTemplatesAssigned().Lookup(300, bValue));
  // The source still has the wrap, scroll and rarely used bits that the clone lacks, so equality
  // here also shows that Compare does not count them.
  EXPECT_TRUE(pClone->Compare(&source));
  pClone->SetCaption("Copy");
  EXPECT_FALSE(pClone->Compare(&source));
  pClone->InternalRelease();

  // A width below the customise minimum becomes the minimum.
  MinWidthButton narrow;
  narrow.Copy(&source);
  EXPECT_EQ(narrow.GetWidth(), 30);
}

TEST_F(Control, PopupsShareTheirBarOrCloneItWhenCopiedRecursively) {
  CKTControlPopup* pSource = CKTControlPopup::CreateControlPopup(ktControlButtonPopup);
  EXPECT_EQ(pSource->GetType(), ktControlButtonPopup);
  TestBar* pBar = new TestBar;
  pBar->GetControls()->AddByType(ktControlButton, 100);
  pSource->SetCommandBar(pBar);
  // One reference is the test's from new, the other the popup's. The test gives its own up next,
  // which leaves the popup as the sole holder.
  EXPECT_EQ(pBar->m_dwRef, 2);
  pBar->InternalRelease();

  CKTControl* pShared = pSource->Clone(FALSE);
  EXPECT_EQ(pShared->GetCommandBar(), pBar);
  // The source and the flat copy now hold the same bar, one reference each.
  EXPECT_EQ(pBar->m_dwRef, 2);
  CKTControl* pDeep = pSource->Clone(TRUE);
  ASSERT_NE(pDeep->GetCommandBar(), nullptr);
  EXPECT_NE(pDeep->GetCommandBar(), pBar);
  EXPECT_EQ(pDeep->GetCommandBar()->GetControlCount(), 1);
  // The recursive copy is the only holder of its new bar, so releasing the copy frees it.
  EXPECT_EQ(pDeep->GetCommandBar()->m_dwRef, 1);
  EXPECT_TRUE(pDeep->Compare(pSource));
  pDeep->GetCommandBar()->GetControl(0)->SetCaption("不同");
  EXPECT_FALSE(pDeep->Compare(pSource));  // the bars' controls differ

  // Contained: the same bar, or one reached through the bars' popups.
  CKTControlPopup* pOuter = CKTControlPopup::CreateControlPopup(ktControlPopup);
  TestBar* pOuterBar = new TestBar;
  CKTControlPopup* pInner = CKTControlPopup::CreateControlPopup(ktControlPopup);
  pInner->SetCommandBar(pBar);
  // The collection takes over the reference from creation, so pInner is not released by the test;
  // it goes together with the outer bar.
  pOuterBar->GetControls()->Append(pInner);
  pOuter->SetCommandBar(pOuterBar);
  pOuterBar->InternalRelease();
  EXPECT_TRUE(pSource->IsContainedIn(static_cast<CKTControlPopup*>(pShared)));
  EXPECT_TRUE(pSource->IsContainedIn(pOuter));
  // The check works in both directions: the outer popup's bar leads to pBar through the inner
  // popup, and it makes no difference which of the two is asked.
  EXPECT_TRUE(pOuter->IsContainedIn(pSource));
  EXPECT_FALSE(pSource->IsContainedIn(static_cast<CKTControlPopup*>(pDeep)));
  CKTControlPopup* pBarless = CKTControlPopup::CreateControlPopup(ktControlPopup);
  EXPECT_FALSE(pBarless->IsContainedIn(pSource));
  // A menu loaded into a popup without bar makes its popup bar.
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 300, "一项");
  EXPECT_TRUE(pBarless->LoadMenu(&menu));
  ASSERT_NE(pBarless->GetCommandBar(), nullptr);
  EXPECT_EQ(pBarless->GetCommandBar()->GetControlCount(), 1);

  // Releasing the source keeps the bar for the copy.
  pSource->InternalRelease();
  // It was 3 with the inner popup; the source has given up its one.
  EXPECT_EQ(pBar->m_dwRef, 2);  // the copy and the inner popup
  pShared->InternalRelease();
  pOuter->InternalRelease();
  pDeep->InternalRelease();
  pBarless->InternalRelease();
  // No TestBar is left, so every reference taken above was given back, including those held
  // through the outer popup.
  EXPECT_EQ(TestBar::live, 0);
}

TEST_F(Control, TheControlClassesFillTheirSerialSlots) {
  struct Row {
    const char* name;
    CRuntimeClass* runtime;
  } rows[] = {{"CKTControl", RUNTIME_CLASS(CKTControl)},
              {"CKTControlButton", RUNTIME_CLASS(CKTControlButton)},
              {"CKTControlPopup", RUNTIME_CLASS(CKTControlPopup)}};
  for (const Row& r : rows) {
    const int slot = KTFindSerialClassSlot(r.name);
    ASSERT_GE(slot, 0) << r.name;
    EXPECT_EQ(KTGetSerialClass(slot), r.runtime) << r.name;
    // Creates the object by its class name alone, so the class has to be registered with the
    // runtime under just this name.
    CObject* pObject = CRuntimeClass::CreateObject(r.name);
    ASSERT_NE(pObject, nullptr) << r.name;
    EXPECT_TRUE(pObject->IsKindOf(r.runtime)) << r.name;
    // Controls are reference counted, so the new object is released rather than deleted.
    static_cast<CKTControl*>(pObject)->InternalRelease();
  }
}

// ---- Actions

TEST_F(Control, ActionsStaySortedAndLookIdsUpOnlyInTheirRange) {
  CKTControlActions actions;
  // Added out of order and with 20 twice: Add puts each action in its sorted place and keeps
  // duplicates, while CreateAction below returns the existing action for an id already in the
  // list.
  for (int nId : {30, 10, 20, 20}) actions.Add(nId, new CKTControlAction);
  ASSERT_EQ(actions.GetCount(), 4);
  const int order[] = {10, 20, 20, 30};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(actions.GetAt(i)->GetId(), order[i]);
  EXPECT_EQ(actions.FindAction(10), actions.GetAt(0));
  EXPECT_EQ(actions.FindAction(30), actions.GetAt(3));
  EXPECT_EQ(actions.FindAction(15), nullptr);
  EXPECT_EQ(actions.FindAction(0), nullptr);
  EXPECT_EQ(actions.FindAction(0x0FFFFFFF), nullptr);
  EXPECT_EQ(actions.GetAt(4), nullptr);
  EXPECT_EQ(actions.CreateAction(30), actions.GetAt(3));
  EXPECT_EQ(actions.CreateAction(25)->GetId(), 25);
  // 25 goes between the second 20 and 30, which moves 30 to index 4.
  EXPECT_EQ(actions.GetAt(3)->GetId(), 25);
  actions.Remove(20);
  // Five actions before, four after: Remove takes out one of the two with id 20, not both.
  EXPECT_EQ(actions.GetCount(), 4);
  // A new action takes the prompt of its id's string resource.
  CKTControlAction* pTitled = actions.CreateAction(kFrameResource);
  EXPECT_EQ(pTitled->GetTooltip(), CString("命令栏测试"));
  EXPECT_EQ(pTitled->GetCaption(), CString("命令栏测试"));  // no caption: the tooltip
}

TEST_F(Control, LinkingShowsTheActionsValuesAndUnlinkingDoesNotGiveTheOwnOnesBack) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestBar bar;
  bar.SetCommandBars(bars);
  CKTControl* pControl = bar.GetControls()->AddByType(ktControlButton, 100);
  pControl->SetCaption("自己的");
  pControl->SetChecked(TRUE);
  CKTControlAction* pAction = bars->CreateAction(200);
  EXPECT_EQ(bars->GetAction(200), pAction);
  EXPECT_EQ(CKTCommandBars::GetAction(nullptr, 200), nullptr);

  pControl->SetAction(pAction);
  EXPECT_EQ(pControl->GetID(), 200);
  EXPECT_EQ(pControl->GetOwnCaption(), CString());
  // -1 means the control has no value of its own, so the action's is shown. The caption and the
  // check mark set above were dropped by the link.
  EXPECT_EQ(pControl->GetOwnEnabled(), -1);
  EXPECT_EQ(pControl->GetOwnCheckState(), -1);
  pAction->SetCaption("动作\tCtrl+D");
  EXPECT_EQ(pControl->GetCaption(), CString("动作"));
  pAction->SetEnabled(FALSE);
  pAction->SetChecked(TRUE);
  EXPECT_FALSE(pControl->GetEnabled());
  EXPECT_EQ(pControl->GetCheckState(), 1);
  bars->SetCustomizeMode(TRUE);
  EXPECT_TRUE(pControl->GetEnabled());  // in customise mode every action is enabled
  bars->SetCustomizeMode(FALSE);
  pAction->SetVisible(FALSE);
  EXPECT_FALSE(pControl->IsVisible());
  pAction->SetVisible(TRUE);
  EXPECT_EQ(pAction->GetControlCount(), 1);

  pControl->SetAction(nullptr);
  EXPECT_EQ(pAction->GetControlCount(), 0);
  EXPECT_TRUE(pControl->GetEnabled());
  // The check mark set before linking does not return: the control falls back to enabled,
  // unchecked and without a caption.
  EXPECT_EQ(pControl->GetCheckState(), 0);
  EXPECT_EQ(pControl->GetCaption(), CString());

  // Removing an action unlinks its controls.
  pControl->SetAction(pAction);
  // The control was linked again just above so that there is something to unlink. After this call
  // pAction must not be used, as the list has let go of it.
  bars->GetActions()->Remove(200);
  EXPECT_EQ(pControl->GetAction(), nullptr);
  EXPECT_EQ(bars->GetAction(200), nullptr);

  // A menu makes actions for its commands, and for sub-menus whose text
  // names an id after a tab.
  CMenu menu, sub;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 0xE100, "新建(&N)\tCtrl+N");
  menu.AppendMenu(MF_SEPARATOR);
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 0xE122, "复制");
  // Detach hands the sub-menu over to the menu, which destroys it with itself; otherwise both
  // CMenu objects would destroy the same handle. The 400 after the tab becomes the action's id and
  // the text before it the caption.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "编辑\t400");
  bars->GetActions()->LoadMenu(&menu);
  ASSERT_NE(bars->GetAction(0xE100), nullptr);
  EXPECT_EQ(bars->GetAction(0xE100)->GetCaption(), CString("新建(&N)"));
  EXPECT_EQ(bars->GetAction(400)->GetCaption(), CString("编辑"));
  EXPECT_NE(bars->GetAction(0xE122), nullptr);
}

// ---- Accessibility

TEST_F(Control, AControlAnswersAccessibilityClients) {
  MakeParent(true);
  TestBar bar;
  // A real window is needed here, because the location and the hit test work in screen
  // coordinates.
  ASSERT_TRUE(bar.Make(CWnd::FromHandle(parent), ktBarTop, CRect(10, 10, 210, 40)));
  CKTControl* pControl = bar.GetControls()->AddByType(ktControlButton, 100);
  pControl->SetCaption("打开(&O)\tCtrl+O");
  pControl->SetDescription("打开客户资料");
  pControl->SetRect(CRect(2, 2, 24, 24));
  IAccessible* pAccessible = &pControl->m_xAccessible;
  VARIANT self;
  ::VariantInit(&self);
  // VT_I4 with CHILDID_SELF asks about the control itself and not about a child of it.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  ASSERT_EQ(pAccessible->get_accName(self, &name), S_OK);
  // The name loses the ampersand of its mnemonic but keeps the tab and the shortcut text.
  EXPECT_EQ(std::u16string(name), u"打开(O)\tCtrl+O");
  ::SysFreeString(name);
  BSTR key = nullptr;
  ASSERT_EQ(pAccessible->get_accKeyboardShortcut(self, &key), S_OK);
  // The mnemonic letter after the ampersand, not the shortcut Ctrl+O. The caller owns each
  // returned string and has to free it.
  EXPECT_EQ(std::u16string(key), u"O");
  ::SysFreeString(key);
  BSTR action = nullptr;
  pAccessible->get_accDefaultAction(self, &action);
  EXPECT_EQ(std::u16string(action), u"Click");
  ::SysFreeString(action);

  VARIANT role;
  struct RoleRow {
    int barType;
    LONG role;
  } roles[] = {{ktBarTypeNormal, ROLE_SYSTEM_PUSHBUTTON}, {ktBarTypeMenuBar, ROLE_SYSTEM_MENUITEM},
               {ktBarTypePopup, ROLE_SYSTEM_MENUITEM}};
  // The role follows the type of the bar and not that of the control: the same button is a push
  // button on a toolbar and a menu item on a menu bar or popup.
  for (const RoleRow& r : roles) {
    bar.SetType(r.barType);
    ASSERT_EQ(pAccessible->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, r.role) << r.barType;
  }
  bar.SetType(ktBarTypeNormal);

  VARIANT state;
  pControl->SetEnabled(FALSE);
  pControl->SetChecked(TRUE);
  ASSERT_EQ(pAccessible->get_accState(self, &state), S_OK);
  // The mask leaves other state bits out of the comparison. A disabled control still reports
  // itself as focusable.
  EXPECT_EQ(state.lVal & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE),
            STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE);
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ASSERT_EQ(pAccessible->accLocation(&x, &y, &cx, &cy, self), S_OK);
  CRect rcScreen(2, 2, 24, 24);
  bar.ClientToScreen(&rcScreen);
  // accLocation gives a position and a size, so the far corner has to be added up before it is
  // compared with the control's rectangle in screen coordinates.
  EXPECT_EQ(CRect(x, y, x + cx, y + cy), rcScreen);
  VARIANT hit;
  EXPECT_EQ(pAccessible->accHitTest(rcScreen.left + 1, rcScreen.top + 1, &hit), S_OK);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  // Five pixels beyond the right side is outside the control; a miss is answered with S_FALSE,
  // which is not an error code.
  EXPECT_EQ(pAccessible->accHitTest(rcScreen.right + 5, rcScreen.top + 1, &hit), S_FALSE);
  // Starts at -1, so a call that wrote nothing would not pass for a count of zero.
  LONG children = -1;
  pAccessible->get_accChildCount(&children);
  EXPECT_EQ(children, 0);
  IDispatch* pParent = nullptr;
  ASSERT_EQ(pAccessible->get_accParent(&pParent), S_OK);
  EXPECT_EQ(pParent, static_cast<IDispatch*>(&bar.m_xAccessible));
  // get_accParent returns an interface with a reference added for the caller, which is given back
  // before the bar's window is destroyed.
  pParent->Release();
  bar.DestroyWindow();
}

}  // namespace
}  // namespace cbtest
