// A command bar with controls: the idle update's passes and their order,
// the command-UI object, painting through the paint manager, icon and
// button sizes, copies with controls, shortcut texts, menus, and the bar's
// accessibility.
#include <string>

#include "platform/access/oleacc.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/themes/tests/recording_theme.h"

namespace cbtest {
namespace {

using CommandBarControls = CommandBarsFixture;

// A manager whose active document template is resource 700.
class TemplateCommandBars : public CKTCommandBars {
  // The test hands this manager to MakeFrame as a RUNTIME_CLASS, not as an object, so the class
  // must support creation at run time.
  DECLARE_DYNCREATE(TemplateCommandBars)

 public:
  UINT GetActiveMenuResourceId() override { return 700; }
};
IMPLEMENT_DYNCREATE(TemplateCommandBars, CKTCommandBars)

// A bar that writes down its whole-bar redraws and its layouts.
class LoggingBar : public TestBar {
 public:
  // While this is null nothing is recorded. The idle test points it at the frame's own vector, so
  // entries from the bar and from the update handler land in one list and their relative order can
  // be compared.
  std::vector<std::string>* log = nullptr;
  // Only a redraw with no rectangle and no redraw lock is recorded; partial and locked ones pass
  // straight to the base class. The entry is written before the base runs.
  void Redraw(LPCRECT lpRect, BOOL bAnimate) override {
    if (log && !lpRect && !GetRedrawLock()) log->push_back("redraw");
    TestBar::Redraw(lpRect, bAnimate);
  }
  // The base class is not called, so with this bar a layout is recorded but not carried out.
  void OnRecalcLayout() override {
    if (log) log->push_back("layout");
  }
};

// A popup bar: the root of a context menu.
class PopupTestBar : public TestBar {
 public:
  BOOL IsPopupBar() const override { return TRUE; }
};

// A frame with update handlers.
class UpdateFrame : public TestFrame {
 public:
  std::vector<std::string> log;
  std::vector<UINT> updated;
  // The control whose template flag OnUpdate200 samples at the moment it runs. While it is null
  // the handler logs "update 0".
  CKTControl* watched = nullptr;
  // Logs "update 1" if the watched control already carries the template hide flag, which shows
  // whether the template pass ran before this handler. The check it sets is what the test later
  // reads back from the control, and FromUI has to lead from the command-UI object to that
  // control.
  void OnUpdate200(CCmdUI* pCmdUI) {
    log.push_back("update " + std::to_string(watched && (watched->GetHideFlags() & KT_HIDE_DOCTEMPLATE) ? 1 : 0));
    pCmdUI->SetCheck(1);
    EXPECT_EQ(CKTControl::FromUI(pCmdUI)->GetID(), 200);
  }
  // An optional hook that lets a test act in the middle of an update pass. OnUpdateRange writes
  // the id down first, so an id is recorded even if the hook removes its control.
  std::function<void(UINT)> onRange;
  void OnUpdateRange(CCmdUI* pCmdUI) {
    updated.push_back(pCmdUI->m_nID);
    if (onRange) onRange(pCmdUI->m_nID);
  }
  // Empty on purpose: the entry in the message map is what makes 402 a command with a handler. Ids
  // 401 and 403 have no entry, which the test for unhandled commands relies on.
  void OnCommand402() {}

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdateFrame, TestFrame)
  ON_UPDATE_COMMAND_UI(200, OnUpdate200)
  ON_UPDATE_COMMAND_UI_RANGE(300, 310, OnUpdateRange)
  ON_COMMAND(402, OnCommand402)
END_MESSAGE_MAP()

TEST_F(CommandBarControls, TheIdleUpdateShowsTemplatesUpdatesRedrawsThenLaysOut) {
  UpdateFrame* frame = MakeFrame<UpdateFrame>(RUNTIME_CLASS(TemplateCommandBars));
  ASSERT_NE(frame, nullptr);
  LoggingBar* bar = new LoggingBar;
  bar->SetCommandBars(frame->GetCommandBars());
  ASSERT_TRUE(bar->Make(frame, ktBarTop));
  // Four cases for active template 700: assigned only to 701 is hidden, excluded from 700 is
  // hidden, assigned to 700 stays, and a control with neither entry is there for its update
  // handler.
  CKTControl* pOtherTemplate = bar->GetControls()->AddByType(ktControlButton, 100);
  pOtherTemplate->GetDocTemplatesAssigned().SetAt(701, TRUE);
  CKTControl* pExcluded = bar->GetControls()->AddByType(ktControlButton, 101);
  pExcluded->GetDocTemplatesExcluded().SetAt(700, TRUE);
  CKTControl* pOurs = bar->GetControls()->AddByType(ktControlButton, 102);
  pOurs->GetDocTemplatesAssigned().SetAt(700, TRUE);
  CKTControl* pHandled = bar->GetControls()->AddByType(ktControlButton, 200);
  frame->watched = pOtherTemplate;
  wmtest::Pump();
  // Work left over from creating the bar and adding controls is dropped, and the log is attached
  // only afterwards, so the entries come from the idle message alone. The redraw is then requested
  // by hand; no layout is requested, so one in the log must come from the pass itself.
  bar->ClearDelayedWork();
  bar->DelayRedraw();
  bar->log = &frame->log;
  frame->log.clear();
  // Sent, not posted, so the whole pass has finished when the call returns. The parameter 1 is
  // MFC's request to disable commands that have no handler.
  bar->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  // The template pass hid the other template's control and asked for a
  // layout; the update handler saw that; the redraw and layout came last.
  EXPECT_EQ(frame->log, (std::vector<std::string>{"update 1", "redraw", "layout"}));
  EXPECT_EQ(pOtherTemplate->GetHideFlags(), DWORD(KT_HIDE_DOCTEMPLATE));
  EXPECT_EQ(pExcluded->GetHideFlags(), DWORD(KT_HIDE_DOCTEMPLATE));
  EXPECT_EQ(pOurs->GetHideFlags(), 0u);
  EXPECT_EQ(pHandled->GetChecked(), 1);
  // The pass must use up the pending work; otherwise the second message below would redraw again.
  EXPECT_EQ(bar->GetDelayedWork(), 0u);
  // Nothing changed: no layout the next time.
  frame->log.clear();
  // The watched control is still hidden, so the handler logs "update 1" again. The template flags
  // stay as they were and no redraw is pending, so nothing else may follow.
  bar->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  EXPECT_EQ(frame->log, (std::vector<std::string>{"update 1"}));
  // The log belongs to the frame, so the bar is cut off from it before its reference is given up.
  bar->log = nullptr;
  bar->InternalRelease();
}

TEST_F(CommandBarControls, TheCommandUiObjectSetsTheControlsState) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  TestBar bar;
  bar.SetCommandBars(frame->GetCommandBars());
  CKTControl* pPlain = bar.GetControls()->AddByType(ktControlButton, 100);
  CKTControl* pLinked = bar.GetControls()->AddByType(ktControlButton, 101);
  // On a control linked to an action, an own value of -1 means that the action's value applies.
  // The linked rows below therefore start from -1.
  pLinked->SetAction(frame->GetCommandBars()->CreateAction(101));
  struct Row {
    const char* name;
    CKTControl* control;
    // The check state is set directly on the control, before the command-UI object exists. With
    // setCheckFirst it is set through that object instead, and only then does it survive
    // disabling: row one goes from 1 to 0, row two ends at 1.
    int checkedBefore;
    bool setCheckFirst;
    BOOL enable;
    int enabled, checked;  // the control's own values after
  } rows[] = {
      {"disabling unchecks", pPlain, 1, false, FALSE, 0, 0},
      {"unless checked in the same pass", pPlain, 0, true, FALSE, 0, 1},
      {"enabling keeps the check", pPlain, 1, false, TRUE, 1, 1},
      {"linked: disabled", pLinked, -1, false, FALSE, 0, -1},
      {"linked: the action's", pLinked, -1, false, TRUE, -1, -1},
  };
  for (const Row& r : rows) {
    r.control->SetChecked(r.checkedBefore);
    // A new object for each row, because it remembers whether a check was set through it; reusing
    // one would carry the second row's check into the rows after it.
    CKTCommandBar::CCommandBarCmdUI ui;
    ui.m_pControl = r.control;
    ui.m_pOther = &bar;
    if (r.setCheckFirst) ui.SetCheck(1);
    ui.Enable(r.enable);
    // Holds for enabling as well as disabling, and also where the linked control's own value stays
    // at -1.
    EXPECT_TRUE(ui.m_bEnableChanged) << r.name;
    EXPECT_EQ(r.control->GetOwnEnabled(), r.enabled) << r.name;
    EXPECT_EQ(r.control->GetOwnCheckState(), r.checked) << r.name;
  }
  CKTCommandBar::CCommandBarCmdUI ui;
  ui.m_pControl = pPlain;
  // The text is split at the tab: the part before it becomes the caption, the part after it the
  // shortcut text.
  ui.SetText("另存为\tCtrl+A");
  EXPECT_EQ(pPlain->GetCaption(), CString("另存为"));
  EXPECT_EQ(pPlain->GetShortcutText(), CString("Ctrl+A"));
  ui.SetRadio(FALSE);
  EXPECT_EQ(pPlain->GetChecked(), 0);
  ui.SetRadio(TRUE);
  EXPECT_EQ(pPlain->GetChecked(), 1);
}

TEST_F(CommandBarControls, ThePassSkipsManualControlsAndLooksThroughThreeHideFlags) {
  UpdateFrame* frame = MakeFrame<UpdateFrame>();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  struct Row {
    UINT id;
    // The first value holds control flags, the second hide flags. Of the hide flags, hidden,
    // rarely used and scroll still let the update through, while wrap and document template stop
    // it, so the handler should see 300, 302, 304 and 306 in that order.
    DWORD flags, hide;
    bool updated;
  } rows[] = {
      {300, 0, 0, true},
      {301, KT_CONTROLFLAG_MANUAL_UPDATE, 0, false},
      {302, 0, KT_HIDE_HIDDEN, true},
      {303, 0, KT_HIDE_WRAP, false},
      {304, 0, KT_HIDE_RARELY_USED, true},
      {305, 0, KT_HIDE_DOCTEMPLATE, false},
      {306, 0, KT_HIDE_SCROLL, true},
  };
  for (const Row& r : rows) {
    CKTControl* pControl = bar->GetControls()->AddByType(ktControlButton, static_cast<int>(r.id));
    pControl->SetFlags(r.flags);
    pControl->SetHideFlags(r.hide);
  }
  bar->OnUpdateCmdUI();
  std::vector<UINT> expected;
  for (const Row& r : rows)
    if (r.updated) expected.push_back(r.id);
  EXPECT_EQ(frame->updated, expected);

  // The root of a popup menu shown without notifications updates nothing.
  frame->updated.clear();
  // The controls and their flags are unchanged, so the empty list can only come from this switch.
  bar->SetNoNotify(TRUE);
  bar->OnUpdateCmdUI();
  EXPECT_TRUE(frame->updated.empty());
  bar->InternalRelease();
}

TEST_F(CommandBarControls, CommandsWithoutHandlerAreDisabledAndCustomiseModeEnables) {
  UpdateFrame* frame = MakeFrame<UpdateFrame>();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  CKTControl* pUnhandled = bar->GetControls()->AddByType(ktControlButton, 401);
  CKTControl* pHandled = bar->GetControls()->AddByType(ktControlButton, 402);
  CKTControl* pLinked = bar->GetControls()->AddByType(ktControlButton, 403);
  // The action is created for the same id, 403, which has no handler either. The pass then writes
  // 0 into the control's own value in place of -1.
  pLinked->SetAction(bars->CreateAction(403));
  bar->OnUpdateCmdUI();
  EXPECT_FALSE(pUnhandled->GetEnabled());
  EXPECT_TRUE(pHandled->GetEnabled());
  EXPECT_EQ(pLinked->GetOwnEnabled(), FALSE);  // linked, no handler: 0

  // In customise mode the controls are enabled, linked ones left to the action.
  pLinked->SetEnabled(-1);
  // The linked control was put back to -1 just before, so a value written by the customise pass
  // would show. The unhandled control goes from disabled to enabled although it still has no
  // handler.
  bars->SetCustomizeMode(TRUE);
  bar->OnUpdateCmdUI();
  EXPECT_EQ(pUnhandled->GetOwnEnabled(), TRUE);
  EXPECT_EQ(pLinked->GetOwnEnabled(), -1);
  bars->SetCustomizeMode(FALSE);

  // Without the options' switch a command without handler stays as it is.
  bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  // The customise pass left 401 enabled. With the option on, this update would disable it again,
  // so its staying enabled shows that the pass left it alone.
  bar->OnUpdateCmdUI();
  EXPECT_TRUE(pUnhandled->GetEnabled());
  bar->InternalRelease();
}

TEST_F(CommandBarControls, AnUpdateHandlerMayRemoveTheControlItUpdates) {
  UpdateFrame* frame = MakeFrame<UpdateFrame>();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  bar->GetControls()->AddByType(ktControlButton, 300);
  CKTControl* pStaying = bar->GetControls()->AddByType(ktControlButton, 301);
  // The handler takes the control it updates off the bar; the collection's
  // reference was its last.
  frame->onRange = [bar](UINT nID) {
    // The control is looked up by id when the hook runs. Removing it drops the last reference
    // while the pass is still working on it, so the pass must not depend on the collection to keep
    // the control alive.
    if (nID == 300) bar->GetControls()->Remove(bar->GetControls()->FindControl(300));
  };
  bar->OnUpdateCmdUI();
  // After the removal 301 moves from index 1 to index 0 and is not reached in this pass. The next
  // pass updates it, which gives 300, 301 in the list.
  EXPECT_EQ(frame->updated, std::vector<UINT>{300});
  ASSERT_EQ(bar->GetControlCount(), 1);
  EXPECT_EQ(bar->GetControl(0), pStaying);
  // The hook holds a plain pointer to the bar, so it is cleared before the bar is released below.
  frame->onRange = nullptr;
  bar->OnUpdateCmdUI();
  EXPECT_EQ(frame->updated, (std::vector<UINT>{300, 301}));
  bar->InternalRelease();
}

TEST_F(CommandBarControls, DrawingGoesThroughThePaintManagerInIndexOrder) {
  MakeParent(true);
  TestBar bar;
  ASSERT_TRUE(bar.Make(CWnd::FromHandle(parent), ktBarTop, CRect(0, 0, 200, 26)));
  themetest::RecordingTheme* pRecorder = new themetest::RecordingTheme;
  bar.SetPaintManager(pRecorder);
  CKTControls* c = bar.GetControls();
  for (int i = 0; i < 5; ++i) {
    CKTControl* pControl = c->AddByType(ktControlButton, 100 + i);
    // The controls are 26 wide and start every 30 pixels: 4 to 30, 34 to 60, 64 to 90, 94 to 120
    // and 124 to 150. With a clip ending at 100, control 103 is cut but drawn, and 104 lies wholly
    // outside.
    pControl->SetRect(CRect(4 + 30 * i, 2, 30 + 30 * i, 24));
    // All but 101 begin a group. Control 100 still gets no separator, being the first, and the
    // hidden 102 gets neither separator nor drawing. For 104 the separator is requested although
    // the control itself is not drawn.
    pControl->SetBeginGroup(i != 1);
  }
  c->GetAt(2)->SetVisible(FALSE);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // A 32-bit bitmap in memory gives the drawing a surface whose pixels can be read back later.
  HBITMAP hBitmap = CreateBitmap32(nullptr, 200, 26, nullptr);
  HGDIOBJ hOld = dc.SelectObject(hBitmap);
  pRecorder->calls.clear();
  bar.DrawCommandBar(&dc, CRect(0, 0, 100, 26));  // the last control lies outside
  std::vector<std::string> calls;
  // Calls for rectangles and control entries are left out, so the comparison covers only the bar's
  // own sequence of background, gripper, separators and controls.
  for (const std::string& call : pRecorder->calls)
    if (call.rfind("DrawRectangle", 0) != 0 && call.rfind("DrawControlEntry", 0) != 0) calls.push_back(call);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "FillCommandBarEntry(0)", "DrawCommandBarGripper(0)", "DrawControlToolBarParent(100)",
                       "DrawControlToolBarParent(101)", "DrawCommandBarSeparator(103)", "DrawControlToolBarParent(103)",
                       "DrawCommandBarSeparator(104)"}));

  // WM_PRINTCLIENT draws the same into the DC it brings; in customise mode
  // the manager's drag control gets two black frames.
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  bar.SetCommandBars(frame->GetCommandBars());
  frame->GetCommandBars()->SetCustomizeMode(TRUE);
  frame->GetCommandBars()->SetDragControl(c->GetAt(0));
  // A colour the checks below do not expect for the frames: black pixels must have been painted by
  // the message, not left from before.
  dc.FillSolidRect(0, 0, 200, 26, RGB(1, 2, 3));
  EXPECT_EQ(bar.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.m_hDC), PRF_CLIENT), 1);
  // Row 1 lies above the controls, which start at row 2, so this pixel shows the bar's background.
  EXPECT_EQ(dc.GetPixel(50, 1), ::GetSysColor(COLOR_BTNFACE));
  // The drag control spans columns 4 to 29, as the right edge 30 is exclusive. Black at 4 and 5
  // shows two nested frames of one pixel each, and black at 29 shows the right side.
  EXPECT_EQ(dc.GetPixel(4, 10), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(5, 10), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(29, 10), RGB(0, 0, 0));
  frame->GetCommandBars()->SetCustomizeMode(FALSE);
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  dc.SelectObject(hOld);
  ::DeleteObject(hBitmap);
  bar.SetCommandBars(nullptr);
  bar.DestroyWindow();
}

TEST_F(CommandBarControls, IconAndButtonSizesComeFromTheBarTheOptionsOrThePaintManager) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBarsOptions* options = frame->GetCommandBars()->GetCommandBarsOptions();
  struct Row {
    const char* name;
    int type;
    // An empty size means not set. Without an own button size, the button is the icon plus 6 each
    // way, so 16 gives 22. An own button size of 40 is used as it is and also turns large icons
    // off, so the icon falls back to the options' 20. Popup bars look only at the popup size, or
    // else use 16, even with large icons on.
    CSize own, ownButton, icons, popupIcons, largeIcons;
    BOOL large;
    CSize icon, button;
  } rows[] = {
      {"the bar's own", ktBarTypeNormal, CSize(24, 24), CSize(0, 0), CSize(20, 20), {}, {}, FALSE, CSize(24, 24),
       CSize(30, 30)},
      {"the paint manager's default", ktBarTypeNormal, {}, {}, {}, {}, {}, FALSE, CSize(16, 16), CSize(22, 22)},
      {"the options'", ktBarTypeNormal, {}, {}, CSize(20, 20), {}, {}, FALSE, CSize(20, 20), CSize(26, 26)},
      {"large, default", ktBarTypeNormal, {}, {}, CSize(20, 20), {}, {}, TRUE, CSize(32, 32), CSize(38, 38)},
      {"large, the options'", ktBarTypeNormal, {}, {}, {}, {}, CSize(24, 24), TRUE, CSize(24, 24), CSize(30, 30)},
      {"large but an own button size", ktBarTypeNormal, {}, CSize(40, 40), CSize(20, 20), {}, {}, TRUE,
       CSize(20, 20), CSize(40, 40)},
      {"popup, default", ktBarTypePopup, {}, {}, CSize(20, 20), {}, {}, TRUE, CSize(16, 16), CSize(22, 22)},
      {"popup, the options'", ktBarTypePopup, {}, {}, {}, CSize(18, 18), {}, FALSE, CSize(18, 18), CSize(24, 24)},
  };
  for (const Row& r : rows) {
    // The bar is new for each row, but the options belong to the frame and are shared, so every
    // row writes all four of them to keep the previous row's values out.
    TestBar bar;
    bar.SetCommandBars(frame->GetCommandBars());
    bar.SetType(r.type);
    bar.SetIconSize(r.own);
    bar.SetButtonSize(r.ownButton);
    options->IconsSize = r.icons;
    options->PopupIconsSize = r.popupIcons;
    options->LargeIconsSize = r.largeIcons;
    options->LargeIcons = r.large;
    EXPECT_EQ(bar.GetIconSize(), r.icon) << r.name;
    EXPECT_EQ(bar.GetButtonSize(), r.button) << r.name;
  }
}

TEST_F(CommandBarControls, CopiesTakeTheControlsAndRecursiveOnesTheirPopupBars) {
  TestBar source;
  source.GetControls()->AddByType(ktControlButton, 100)->SetCaption("新建");
  CKTControlPopup* pPopup = static_cast<CKTControlPopup*>(source.GetControls()->AddByType(ktControlPopup, 0));
  TestBar* pSub = new TestBar;
  pSub->GetControls()->AddByType(ktControlButton, 200);
  pPopup->SetCommandBar(pSub);
  // Gives up the creator's reference; from here on the popup control keeps the sub-bar alive.
  pSub->InternalRelease();
  source.GetControls()->AddByType(ktControlButton, 101, nullptr, -1, TRUE);  // temporary: not copied

  CKTCommandBar* pShallow = source.Clone(FALSE);
  ASSERT_EQ(pShallow->GetControlCount(), 2);
  EXPECT_EQ(pShallow->GetControl(0)->GetCaption(), CString("新建"));
  EXPECT_EQ(pShallow->GetControl(0)->GetParent(), pShallow);
  // The shallow copy shares the very same popup bar, while the deep copy below must have a
  // different one with an equal control in it.
  EXPECT_EQ(pShallow->GetControl(1)->GetCommandBar(), pSub);
  CKTCommandBar* pDeep = source.Clone(TRUE);
  ASSERT_EQ(pDeep->GetControlCount(), 2);
  ASSERT_NE(pDeep->GetControl(1)->GetCommandBar(), nullptr);
  EXPECT_NE(pDeep->GetControl(1)->GetCommandBar(), pSub);
  EXPECT_EQ(pDeep->GetControl(1)->GetCommandBar()->GetControl(0)->GetID(), 200);
  // The caller owns the reference that Clone returns, so both copies are released here.
  pShallow->InternalRelease();
  pDeep->InternalRelease();
}

TEST_F(CommandBarControls, ShortcutTextsComeFromTheShortcutManagerExceptInContextMenus) {
  TestFrame* frame = MakeFrame(RUNTIME_CLASS(CKTCommandBars), true);
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestBar bar;
  bar.SetCommandBars(bars);
  CKTControl* pNew = bar.GetControls()->AddByType(ktControlButton, 0xE100);
  CKTControl* pNone = bar.GetControls()->AddByType(ktControlButton, 0xE12B);
  // The text after the tab gives the control a shortcut text of its own. The update must clear it,
  // as the manager has no shortcut for this command.
  pNone->SetCaption("撤消\t旧的");
  bar.UpdateShortcuts();
  EXPECT_EQ(pNew->GetShortcutText(), CString("Ctrl+N"));
  EXPECT_EQ(pNone->GetShortcutText(), CString());
  // Off in the options: nothing changes.
  pNew->SetShortcutTextAuto("x");
  // The marker "x" matches no real shortcut, so finding it unchanged proves that the update did
  // not write at all.
  bars->GetCommandBarsOptions()->bAutoUpdateShortcuts = FALSE;
  bar.UpdateShortcuts();
  EXPECT_EQ(pNew->GetShortcutText(), CString("x"));
  bars->GetCommandBarsOptions()->bAutoUpdateShortcuts = TRUE;

  // A context menu shows none, unless the options let it.
  PopupTestBar context;
  context.SetCommandBars(bars);
  CKTControl* pContextNew = context.GetControls()->AddByType(ktControlButton, 0xE100);
  pContextNew->SetShortcutTextAuto("x");
  // The bar reports itself as a popup, so the update empties the text instead of skipping the
  // control: the marker "x" has to disappear.
  context.UpdateShortcuts();
  EXPECT_EQ(pContextNew->GetShortcutText(), CString());
  bars->GetCommandBarsOptions()->bContextMenuShortcuts = 1;
  context.UpdateShortcuts();
  EXPECT_EQ(pContextNew->GetShortcutText(), CString("Ctrl+N"));
}

TEST_F(CommandBarControls, LoadingAMenuReplacesOrAddsControlsAndAsksTheFrameForALayout) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kFrameResource));
  EXPECT_FALSE(bar->LoadMenu(nullptr));
  // Cleared so that the notify and layout bits checked below can only have been set by loading the
  // menu.
  frame->m_nIdleFlags = 0;
  ASSERT_TRUE(bar->LoadMenu(&menu));
  EXPECT_EQ(bar->GetControlCount(), 2);  // the two titles
  EXPECT_EQ(frame->m_nIdleFlags & (CFrameWnd::idleNotify | CFrameWnd::idleLayout),
            UINT(CFrameWnd::idleNotify | CFrameWnd::idleLayout));
  EXPECT_EQ(bar->GetControl(0)->GetCaption(), CString("文件(&F)"));
  EXPECT_EQ(bar->GetControl(0)->GetType(), ktControlPopup);
  // FALSE appends: the two titles already there plus two more make 4. TRUE below empties the bar
  // first and brings it back to 2.
  ASSERT_TRUE(bar->LoadMenu(&menu, FALSE));
  EXPECT_EQ(bar->GetControlCount(), 4);
  ASSERT_TRUE(bar->LoadMenu(&menu, TRUE));
  EXPECT_EQ(bar->GetControlCount(), 2);
  // Removing the bar removes its controls.
  CKTControl* pControl = bar->GetControl(0);
  // Removal drops the bar's reference to the control. This extra one keeps the pointer valid, so
  // that its cleared parent can be checked afterwards.
  pControl->InternalAddRef();
  bar->OnRemoved();
  EXPECT_EQ(bar->GetControlCount(), 0);
  EXPECT_EQ(pControl->GetParent(), nullptr);
  pControl->InternalRelease();
  bar->InternalRelease();
}

// The accessible object a window answers for an object id.
IAccessible* AccessibleOf(HWND hWnd, LONG nObjectId) {
  LRESULT lResult = ::SendMessage(hWnd, WM_GETOBJECT, 0, nObjectId);
  IAccessible* pAccessible = nullptr;
  // A result of zero means the window offers no object for this id, and null is returned. A
  // positive one is turned into an interface pointer whose reference the caller has to release.
  if (lResult > 0) ObjectFromLresult(lResult, IID_IAccessible, 0, reinterpret_cast<void**>(&pAccessible));
  return pAccessible;
}

std::u16string NameOf(IAccessible* pAccessible, LONG nChild) {
  VARIANT child;
  ::VariantInit(&child);
  child.vt = VT_I4;
  // Child 0 stands for the object itself; a bar's controls are numbered from 1 in index order.
  child.lVal = nChild;
  BSTR name = nullptr;
  if (pAccessible->get_accName(child, &name) != S_OK) return u"<failed>";
  std::u16string out(name);
  ::SysFreeString(name);
  return out;
}

TEST_F(CommandBarControls, BarsAnswerAccessibilityClientsForThemselvesAndTheirControls) {
  MakeParent(true);
  TestBar bar;
  ASSERT_TRUE(bar.Make(CWnd::FromHandle(parent), ktBarTop, CRect(0, 0, 200, 26)));
  bar.SetTitle("标准");
  CKTControl* pOpen = bar.GetControls()->AddByType(ktControlButton, 100);
  pOpen->SetCaption("打开(&O)\tCtrl+O");
  pOpen->SetRect(CRect(2, 2, 24, 24));
  CKTControl* pCut = bar.GetControls()->AddByType(ktControlButton, 101);
  pCut->SetCaption("剪切");
  pCut->SetRect(CRect(24, 2, 46, 24));

  IAccessible* pAccessible = AccessibleOf(bar.m_hWnd, OBJID_CLIENT);
  ASSERT_NE(pAccessible, nullptr);
  LONG children = 0;
  pAccessible->get_accChildCount(&children);
  EXPECT_EQ(children, 2);
  EXPECT_EQ(NameOf(pAccessible, 0), u"标准");
  // The name loses the ampersand that marks the access key but keeps the tab and the shortcut
  // text.
  EXPECT_EQ(NameOf(pAccessible, 1), u"打开(O)\tCtrl+O");
  EXPECT_EQ(NameOf(pAccessible, 2), u"剪切");
  struct RoleRow {
    int barType;
    LONG child;
    LONG role;
  } roles[] = {{ktBarTypeMenuBar, 0, ROLE_SYSTEM_MENUBAR},   {ktBarTypePopup, 0, ROLE_SYSTEM_MENUPOPUP},
               {ktBarTypeNormal, 0, ROLE_SYSTEM_TOOLBAR},    {ktBarTypeNormal, 1, ROLE_SYSTEM_MENUITEM},
               {ktBarTypeRibbon, 0, ROLE_SYSTEM_TOOLBAR}};
  for (const RoleRow& r : roles) {
    // The same accessible object is asked again after each change of type, so the role must be
    // worked out at the time of the call. A ribbon bar reports the toolbar role, and a control
    // reports a menu item even on a normal bar.
    bar.SetType(r.barType);
    VARIANT child, role;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = r.child;
    ASSERT_EQ(pAccessible->get_accRole(child, &role), S_OK);
    EXPECT_EQ(role.lVal, r.role) << r.barType << " " << r.child;
  }
  VARIANT minus, role;
  ::VariantInit(&minus);
  minus.vt = VT_I4;
  // Neither the bar itself nor the number of a control, so the call must be refused.
  minus.lVal = -1;
  EXPECT_EQ(pAccessible->get_accRole(minus, &role), E_INVALIDARG);

  // The control under a point answers with its own object.
  CPoint pt(30, 10);
  // The client point (30, 10) falls in the second control, which spans columns 24 to 45. Hit
  // testing takes screen coordinates, hence the conversion.
  bar.ClientToScreen(&pt);
  VARIANT hit;
  ASSERT_EQ(pAccessible->accHitTest(pt.x, pt.y, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  EXPECT_EQ(hit.pdispVal, static_cast<IDispatch*>(&pCut->m_xAccessible));
  // The hit result carries a reference of its own, which must be released apart from the bar's.
  hit.pdispVal->Release();
  pAccessible->Release();

  // An object id names a command id: its first control answers.
  IAccessible* pControlAccessible = AccessibleOf(bar.m_hWnd, 101);
  ASSERT_NE(pControlAccessible, nullptr);
  EXPECT_EQ(NameOf(pControlAccessible, 0), u"剪切");
  pControlAccessible->Release();
  // No control on the bar has this id, so the window answers with no object.
  EXPECT_EQ(AccessibleOf(bar.m_hWnd, 999), nullptr);
  bar.DestroyWindow();
}

}  // namespace
}  // namespace cbtest
