// The manager: its look at the site's messages, the dock bar under a point,
// the options and keyboard cues, hidden and used commands, the context-menu
// list, the frame layout, the right-to-left switch, print preview, and the
// reference it holds on itself while a site handler may replace it.
#include <gtest/gtest.h>

#include "platform/kernel/replaceable.h"
#include "toolkit/commandbars/command_bars_context_menus.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/image_manager.h"

namespace cbtest {
namespace {

using CommandBarsManager = CommandBarsFixture;

// ---- OnFrameWndMsg

TEST_F(CommandBarsManager, FrameMessagesAsATable) {
  // The rows share one frame, edit and dialog, so each pass of the loop sets the whole state anew
  // and no row depends on the one before it.
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestEdit* edit = new TestEdit;
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), frame, 101));
  CWnd customizeDialog;
  // A plain popup window is enough here, since the row needs no more than a customise window set
  // in the drag tracker.
  ASSERT_TRUE(customizeDialog.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));

  // The one condition that a row adds to the neutral state; the loop below switches the other
  // conditions off.
  enum Setup { none, customizeDialogOpen, customizeMode, helpId, editFocused };
  struct Row {
    const char* name;
    Setup setup;
    UINT message;
    WPARAM wParam;
    // Whether OnFrameWndMsg answers TRUE, meaning that the message is dealt with. A message may
    // close popups and still be unconsumed, as WM_CANCELMODE does.
    bool consumed;
    // Whether the tracked popup loses its tracking. For WM_SYSCOMMAND this depends on the command:
    // SC_MINIMIZE closes popups, while SC_KEYMENU does not, nor does 0x10000, whose low word is 0.
    // Customise mode keeps them open as well.
    bool closesPopups;
    LRESULT result;       // *pResult when consumed
    LPARAM commandHelp;   // WM_COMMANDHELP's lParam, 0 when none is sent
  } rows[] = {
      {"close", none, WM_CLOSE, 0, false, false, 0, 0},
      {"close while customising", customizeDialogOpen, WM_CLOSE, 0, true, false, 0, 0},
      {"help without a help id", none, WM_COMMAND, ID_HELP, false, false, 0, 0},
      {"help with a help id", helpId, WM_COMMAND, ID_HELP, true, false, 0, 0x10000 + 1234},
      {"copy taken by the focused edit", editFocused, WM_COMMAND, kCopyCommand, true, false, 1, 0},
      {"a command the edit does not take", editFocused, WM_COMMAND, ID_FILE_NEW, false, false, 0, 0},
      {"cancel mode", none, WM_CANCELMODE, 0, false, true, 0, 0},
      {"activate app", none, WM_ACTIVATEAPP, 1, false, false, 0, 0},
      {"deactivate app", none, WM_ACTIVATEAPP, 0, false, true, 0, 0},
      {"system command", none, WM_SYSCOMMAND, SC_MINIMIZE, false, true, 0, 0},
      {"system key menu", none, WM_SYSCOMMAND, SC_KEYMENU, false, false, 0, 0},
      {"system command with zero low word", none, WM_SYSCOMMAND, 0x10000, false, false, 0, 0},
      {"system command in customise mode", customizeMode, WM_SYSCOMMAND, SC_MINIMIZE, false, false, 0, 0},
      {"idle update", none, WM_IDLEUPDATECMDUI, 1, false, false, 0, 0},
      {"anything else", none, WM_MOUSEMOVE, 0, false, false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The customise window is set or cleared for each row, since one left from an earlier row
    // would make the plain close row report a consumed message.
    bars->GetDragTracker()->SetCustomizeWindow(r.setup == customizeDialogOpen ? &customizeDialog : nullptr);
    bars->SetCustomizeMode(r.setup == customizeMode);
    bars->SetHelpId(r.setup == helpId ? 1234 : 0);
    TrackedPopup popup;  // before the focus moves: a new window takes it
    popup.Track();
    if (r.setup == editFocused)
      edit->SetFocus();
    else
      frame->SetFocus();
    // The records are cleared after the focus has moved, just before the call, so they hold what
    // this one message caused.
    frame->m_commandHelp.clear();
    edit->m_nCopies = 0;

    LRESULT result = 0;
    EXPECT_EQ(bars->OnFrameWndMsg(r.message, r.wParam, 0, &result), r.consumed);
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(popup.m_nLost, r.closesPopups ? 1 : 0);
    // One help message is expected at most, carrying the help id on top of 0x10000: id 1234 gives
    // 66770. Without an expected value the list must be empty, so a stray help message also fails
    // the row.
    EXPECT_EQ(frame->m_commandHelp, r.commandHelp ? std::vector<LPARAM>{r.commandHelp} : std::vector<LPARAM>{});
    // A result of 1 occurs in the copy row alone, so it doubles here as the sign that the edit
    // copied once. A new row that expects 1 for another reason would need its own field.
    EXPECT_EQ(edit->m_nCopies, r.result == 1 ? 1 : 0);
  }
  // The dialog is a local of this test, so the tracker must let go of it before it is destroyed.
  bars->GetDragTracker()->SetCustomizeWindow(nullptr);
  bars->SetCustomizeMode(FALSE);
  // The edit does not delete itself with its window, so the window is destroyed first and the
  // object deleted after it.
  edit->DestroyWindow();
  delete edit;
  customizeDialog.DestroyWindow();
}

TEST_F(CommandBarsManager, TheFrameStaysOpenWhileTheCustomizeDialogIs) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  frame->GetCommandBars()->GetDragTracker()->SetCustomizeWindow(&dialog);
  // The handle is kept on its own because a CFrameWnd deletes itself when its window goes, and
  // frame may not be read after the second close.
  HWND hWnd = frame->m_hWnd;
  ::SendMessage(hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(hWnd));
  // With the customise window cleared, the same WM_CLOSE goes through. This shows that the dialog
  // was what held the frame open.
  frame->GetCommandBars()->GetDragTracker()->SetCustomizeWindow(nullptr);
  dialog.DestroyWindow();
  ::SendMessage(hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(hWnd));
}

// A site handler that replaces the manager while the manager is handling
// a message: the old manager lives until its own work is done.
TEST_F(CommandBarsManager, AManagerReplacedByASiteHandlerLivesUntilItsMessageIsDone) {
  TestFrame* frame = MakeFrame(RUNTIME_CLASS(CountingCommandBars));
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* first = frame->GetCommandBars();
  first->SetHelpId(7);
  // The value -1 cannot be a count, so it shows if the handler never ran.
  int liveInHandler = -1;
  frame->m_onCommandHelp = [&] {
    // This drops the frame's reference to the manager that is still inside OnFrameWndMsg further
    // up the stack. Without a reference of its own, that manager would be deleted under its
    // running method.
    frame->InitCommandBars(RUNTIME_CLASS(CountingCommandBars));
    liveInHandler = CountingCommandBars::live;
  };
  LRESULT result = 0;
  EXPECT_TRUE(first->OnFrameWndMsg(WM_COMMAND, ID_HELP, 0, &result));
  EXPECT_EQ(liveInHandler, 2);  // the first still lived inside the handler
  // The first manager went when its call returned, which leaves the replacement.
  EXPECT_EQ(CountingCommandBars::live, 1);
  // The old pointer is compared but no longer followed. Both managers existed at once inside the
  // handler, so their addresses must differ.
  EXPECT_NE(frame->GetCommandBars(), first);

  // The same through the frame's own message handling.
  frame->GetCommandBars()->SetHelpId(7);
  // The handler is still installed and writes to this variable, so it is reset to prove that the
  // handler ran again.
  liveInHandler = -1;
  frame->SendMessage(WM_COMMAND, ID_HELP, 0);
  EXPECT_EQ(liveInHandler, 2);
  EXPECT_EQ(CountingCommandBars::live, 1);
}

// ---- The dock bar under a point

TEST_F(CommandBarsManager, CanDockTriesThePreferredDockBarThenTopBottomLeftRight) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  // The dock bars need their places along the frame's edges before distances to them mean
  // anything.
  frame->RecalcLayout();
  CRect client;
  frame->GetClientRect(&client);
  // CanDock takes screen coordinates, so the client rectangle is converted once and the lambda
  // below adds offsets to its corner.
  frame->ClientToScreen(&client);
  // The frame must be large enough for the middle of one edge to lie 20 pixels or more from the
  // other edges, or the rows for the middles and the centre would find a second dock bar.
  const int w = client.Width(), h = client.Height();
  auto at = [&](int x, int y) { return CPoint(client.left + x, client.top + y); };
  // Indexes 0 to 3 stand for top, bottom, left and right, which is also the order in which they
  // are tried.
  CKTDockBar* top = bars->GetDockBar(0);
  CKTDockBar* bottom = bars->GetDockBar(1);
  CKTDockBar* left = bars->GetDockBar(2);
  CKTDockBar* right = bars->GetDockBar(3);
  struct Row {
    const char* name;
    CPoint pt;
    CKTDockBar* preferred;
    CKTDockBar* expected;
  } rows[] = {
      {"middle of the top edge", at(w / 2, 5), nullptr, top},
      {"19 pixels below the top", at(w / 2, 19), nullptr, top},
      {"20 pixels below the top", at(w / 2, 20), nullptr, nullptr},
      {"19 pixels above the top", at(w / 2, -19), nullptr, top},
      {"middle of the bottom edge", at(w / 2, h - 5), nullptr, bottom},
      {"middle of the left edge", at(5, h / 2), nullptr, left},
      {"19 pixels right of the left edge", at(19, h / 2), nullptr, left},
      {"20 pixels right of the left edge", at(20, h / 2), nullptr, nullptr},
      {"middle of the right edge", at(w - 5, h / 2), nullptr, right},
      {"the centre", at(w / 2, h / 2), nullptr, nullptr},
      {"top-left corner: top first", at(5, 5), nullptr, top},
      {"top-left corner, left preferred", at(5, 5), left, left},
      {"bottom-right corner: bottom first", at(w - 5, h - 5), nullptr, bottom},
      {"bottom-right corner, right preferred", at(w - 5, h - 5), right, right},
      {"preferred but too far", at(w / 2, h / 2), left, nullptr},
      {"far outside", at(-100, -100), nullptr, nullptr},
  };
  // The reach is less than 20 pixels: 19 still docks, on either side of the top edge, and 20 does
  // not. At (5, 5) top and left are both within reach; top wins by order, and left wins when it is
  // preferred. The preference changes the order but not the reach, so a preferred bar that is too
  // far away gives null.
  for (const Row& r : rows) EXPECT_EQ(bars->CanDock(r.pt, r.preferred), r.expected) << r.name;
}

// ---- Options and keyboard cues

TEST_F(CommandBarsManager, OptionsStartWithTheirDefaults) {
  // This object belongs to no manager, so it shows what the options' own constructor sets, before
  // a manager adjusts anything.
  CKTCommandBarsOptions options;
  struct BoolRow {
    const char* name;
    BOOL value;
    BOOL expected;
  } bools[] = {
      {"AlwaysShowFullMenus", options.AlwaysShowFullMenus, TRUE},
      {"ShowFullAfterDelay", options.ShowFullAfterDelay, TRUE},
      {"ToolBarScreenTips", options.ToolBarScreenTips, TRUE},
      {"ToolBarAccelTips", options.ToolBarAccelTips, FALSE},
      {"LargeIcons", options.LargeIcons, FALSE},
      {"SyncFloatingBars", options.SyncFloatingBars, TRUE},
      {"ShowExpandButtonAlways", options.ShowExpandButtonAlways, TRUE},
      {"DblClickFloat", options.DblClickFloat, FALSE},
      {"ShowTextBelowIcons", options.ShowTextBelowIcons, FALSE},
      {"AltDragCustomization", options.AltDragCustomization, TRUE},
      {"AutoHideUnusedPopups", options.AutoHideUnusedPopups, TRUE},
      {"bDirty", options.bDirty, FALSE},
      {"bShowPopupBarToolTips", options.bShowPopupBarToolTips, FALSE},
      {"bAutoUpdateShortcuts", options.bAutoUpdateShortcuts, TRUE},
      {"bShowStatusText", options.bShowStatusText, TRUE},
      {"bNumPadMnemonics", options.bNumPadMnemonics, FALSE},
      {"bUseSystemSaveBitsStyle", options.bUseSystemSaveBitsStyle, TRUE},
      {"bDisableCommandIfNoHandler", options.bDisableCommandIfNoHandler, TRUE},
      {"bWrapLargePopups", options.bWrapLargePopups, FALSE},
      {"bShowKeyboardTips", options.bShowKeyboardTips, FALSE},
  };
  // The values were copied into the table with their names, so a failure names the option
  // concerned.
  for (const BoolRow& r : bools) EXPECT_EQ(r.value, r.expected) << r.name;
  EXPECT_EQ(options.bContextMenuShortcuts, 0);
  EXPECT_EQ(options.Animation, 0);
  EXPECT_EQ(options.KeyboardCuesUse, 1);
  EXPECT_EQ(options.KeyboardCuesShow, 0);
  EXPECT_EQ(options.IconsSize, CSize(0, 0));
  EXPECT_EQ(options.LargeIconsSize, CSize(0, 0));
  EXPECT_EQ(options.PopupIconsSize, CSize(0, 0));
  EXPECT_TRUE(options.HiddenCommands.IsEmpty());
  EXPECT_TRUE(options.UsedCommands.IsEmpty());
  EXPECT_EQ(options.pCommandBars, nullptr);

  CKTCommandBars* bars = new CKTCommandBars;
  EXPECT_EQ(bars->GetCommandBarsOptions()->pCommandBars, bars);
  // Options on their own start with mode 0, but a new manager moves its options to mode 2, which
  // follows the system.
  EXPECT_EQ(bars->GetCommandBarsOptions()->KeyboardCuesShow, 2);
  // The pinned system shows no cues: automatic, hidden until Alt.
  EXPECT_TRUE(bars->IsKeyboardCuesAuto());
  EXPECT_FALSE(bars->IsKeyboardCuesVisible());
  // The manager's tooltips may show "&".
  EXPECT_EQ(bars->GetToolTipContext()->GetToolTipStyle() & TTS_NOPREFIX, 0u);
  bars->InternalRelease();
}

// The system's keyboard-cues setting as a test chooses it.
BOOL g_systemCuesOn = FALSE;
// ReplaceFunction stores the earlier function here, so that the replacement can pass on the calls
// it does not answer itself.
void* g_previousSystemParametersInfo = nullptr;
// Callers reach this through the replaced entry, so its parameters and calling convention must
// match those of SystemParametersInfoA.
BOOL WINAPI TestSystemParametersInfo(UINT action, UINT param, PVOID pv, UINT winIni) {
  // Just the query for keyboard cues with a place for its answer is handled here. Other queries go
  // on to the earlier function, or metrics and fonts read through the same call would come back
  // unset.
  if (action == SPI_GETKEYBOARDCUES && pv) {
    *static_cast<BOOL*>(pv) = g_systemCuesOn;
    return TRUE;
  }
  return reinterpret_cast<BOOL (*)(UINT, UINT, PVOID, UINT)>(g_previousSystemParametersInfo)(action, param, pv,
                                                                                            winIni);
}

TEST_F(CommandBarsManager, KeyboardCueModesFollowTheSystemSetting) {
  // The third argument is the new function and the fourth receives the old one. If this fails,
  // nothing has been replaced and the test stops with nothing to restore.
  ASSERT_TRUE(platform::ReplaceFunction("user32.dll", "SystemParametersInfoA",
                                        reinterpret_cast<void*>(&TestSystemParametersInfo),
                                        &g_previousSystemParametersInfo));
  CKTCommandBars* bars = new CKTCommandBars;
  struct Row {
    int mode;
    BOOL systemOn;
    BOOL automatic;
    BOOL visible;
  } rows[] = {
      {0, FALSE, FALSE, TRUE},  {0, TRUE, FALSE, TRUE},  // always
      {1, FALSE, FALSE, FALSE}, {1, TRUE, FALSE, FALSE},  // never
      {2, FALSE, TRUE, FALSE},  {2, TRUE, FALSE, TRUE},   // the system's
  };
  for (const Row& r : rows) {
    // The system value is put in place before the mode is set, so that the mode is applied with
    // this row's value in force.
    g_systemCuesOn = r.systemOn;
    bars->GetCommandBarsOptions()->SetKeyboardCuesMode(r.mode);
    EXPECT_EQ(bars->GetCommandBarsOptions()->KeyboardCuesShow, r.mode);
    EXPECT_EQ(bars->IsKeyboardCuesAuto(), r.automatic) << r.mode << " " << r.systemOn;
    // Modes 0 and 1 give the same answers whatever the system says. In mode 2 a system that shows
    // cues makes them plainly visible and not automatic; one that hides them makes them automatic
    // and hidden for now.
    EXPECT_EQ(bars->IsKeyboardCuesVisible(), r.visible) << r.mode << " " << r.systemOn;
  }
  bars->InternalRelease();
  // The replacement holds for the whole process, so later tests would read this test's setting if
  // it were left in place.
  EXPECT_TRUE(platform::RestoreFunction("user32.dll", "SystemParametersInfoA"));
}

TEST_F(CommandBarsManager, ShowKeyboardCuesActsOnlyOnAutomaticCuesAndIsForcedOnInCustomiseMode) {
  CKTCommandBars* bars = new CKTCommandBars;
  struct Row {
    const char* name;
    BOOL automatic;
    BOOL visible;
    BOOL customize;
    BOOL show;
    BOOL visibleAfter;
  } rows[] = {
      {"automatic, shown on Alt", TRUE, FALSE, FALSE, TRUE, TRUE},
      {"automatic, hidden again", TRUE, TRUE, FALSE, FALSE, FALSE},
      {"not automatic: always shown", FALSE, TRUE, FALSE, FALSE, TRUE},
      {"not automatic, never shown", FALSE, FALSE, FALSE, TRUE, FALSE},
      {"customise mode keeps them", TRUE, TRUE, TRUE, FALSE, TRUE},
  };
  for (const Row& r : rows) {
    // The customise mode is set first because entering it shows the cues itself. Set last, it
    // would overwrite the state that the row wants to start from.
    bars->SetCustomizeMode(r.customize);
    bars->SetKeyboardCuesAuto(r.automatic);
    bars->SetKeyboardCuesVisible(r.visible);
    // The call asks for a state and may be refused: cues that are not automatic keep theirs, and
    // customise mode refuses to hide them.
    bars->ShowKeyboardCues(r.show);
    EXPECT_EQ(bars->IsKeyboardCuesVisible(), r.visibleAfter) << r.name;
  }
  bars->SetCustomizeMode(FALSE);
  bars->InternalRelease();
}

TEST_F(CommandBarsManager, AKeyUpHidesAutomaticCuesUnlessABarIsTracked) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  for (bool tracked : {false, true}) {
    // Both passes make a popup and one tracks it, so the tracking is the sole difference between
    // them.
    TrackedPopup popup;
    if (tracked) popup.Track();
    for (UINT message : {UINT(WM_KEYUP), UINT(WM_SYSKEYUP)}) {
      // The flags are set again for each message, since in the untracked pass the first key up has
      // already hidden the cues.
      bars->SetKeyboardCuesAuto(TRUE);
      bars->SetKeyboardCuesVisible(TRUE);
      MSG msg{frame->m_hWnd, message, VK_MENU, 0};
      // While a bar is tracked, WM_SYSKEYUP goes to the keyboard hook's
      // listeners and counts as handled.
      EXPECT_EQ(bars->PreTranslateFrameMessage(&msg), tracked && message == WM_SYSKEYUP) << message;
      EXPECT_EQ(bars->IsKeyboardCuesVisible(), tracked) << message;
    }
  }
  // A key down leaves them; the shortcut manager translates nothing yet.
  bars->SetKeyboardCuesVisible(TRUE);
  MSG down{frame->m_hWnd, WM_KEYDOWN, 'N', 0};
  EXPECT_FALSE(bars->PreTranslateFrameMessage(&down));
  EXPECT_TRUE(bars->IsKeyboardCuesVisible());
}

// ---- Hidden and used commands

TEST_F(CommandBarsManager, AHiddenCommandThatWasUsedShowsAgain) {
  CKTCommandBars* bars = new CKTCommandBars;
  CKTCommandBarsOptions* options = bars->GetCommandBarsOptions();
  const UINT printCommands[] = {0xE107, 0xE109};
  bars->HideCommands(printCommands, 2);
  // A null array is ignored whatever count comes with it; reading three ids from it would crash.
  bars->HideCommands(nullptr, 3);
  EXPECT_TRUE(bars->IsCommandHidden(0xE107));
  EXPECT_TRUE(bars->IsCommandHidden(0xE109));
  EXPECT_FALSE(bars->IsCommandHidden(0xE100));
  // Hiding commands does not count as a change by the user, so the options stay unmarked. Using a
  // hidden command, resetting the usage and switching the customise modes do mark them.
  EXPECT_FALSE(options->bDirty);

  bars->SetCommandUsed(0xE100);  // not hidden: nothing
  EXPECT_FALSE(options->bDirty);
  EXPECT_TRUE(options->UsedCommands.IsEmpty());

  bars->SetCommandUsed(0xE107);
  EXPECT_TRUE(options->bDirty);
  EXPECT_FALSE(bars->IsCommandHidden(0xE107));
  // The use is noted for one command at a time, so the other command hidden in the same call stays
  // hidden.
  EXPECT_TRUE(bars->IsCommandHidden(0xE109));

  options->bDirty = FALSE;
  bars->ResetUsageData();
  EXPECT_TRUE(options->bDirty);
  // The use had merely outweighed the hiding: 0xE107 stayed on the hidden list, and forgetting the
  // use hides it again.
  EXPECT_TRUE(bars->IsCommandHidden(0xE107));

  options->bDirty = FALSE;
  bars->SetCustomizeMode(TRUE);
  EXPECT_TRUE(options->bDirty);
  EXPECT_TRUE(bars->IsCustomizeMode());
  options->bDirty = FALSE;
  // Leaving quick customising leaves customise mode too, so after this call both answers are FALSE
  // although only one mode was set.
  bars->SetQuickCustomizeMode(FALSE);
  EXPECT_TRUE(options->bDirty);
  EXPECT_FALSE(bars->IsCustomizeMode());
  EXPECT_FALSE(bars->IsQuickCustomizeMode());
  bars->InternalRelease();
}

// ---- Context menus

class ContextMenus : public CommandBarsFixture {
 protected:
  // Runs even when an ASSERT ends a test early, so a swapped popup-bar class does not reach the
  // next test. The class is put back before the base fixture takes its own state down.
  void TearDown() override {
    CKTCommandBars::m_pPopupBarClass = m_pPopupBarClass;
    CommandBarsFixture::TearDown();
  }
  // Read when the fixture object is made. The test framework makes a new one for each test, so
  // this holds the class as it was before the test body could change it.
  CRuntimeClass* m_pPopupBarClass = CKTCommandBars::m_pPopupBarClass;
};

TEST_F(ContextMenus, AddingABarMarksItAContextMenuAndRemoveAllReleasesIt) {
  CKTCommandBars* bars = new CKTCommandBars;
  CKTCommandBarsContextMenus* menus = bars->GetContextMenus();
  TestBar* bar = new TestBar;
  bar->SetBarID(77);
  // A new bar has one reference and this makes two. Add takes over one of them without counting a
  // new one, so the count is still 2 below, and RemoveAll brings it to 1.
  bar->InternalAddRef();  // the test's own
  menus->Add(static_cast<CKTCommandBar*>(bar));
  EXPECT_TRUE(bar->IsContextMenu());
  EXPECT_EQ(menus->GetCount(), 1);
  EXPECT_EQ(menus->FindCommandBar(77), bar);
  EXPECT_EQ(bar->m_dwRef, 2);
  menus->RemoveAll();
  EXPECT_EQ(menus->GetCount(), 0);
  EXPECT_EQ(bar->m_dwRef, 1);
  bar->InternalRelease();
  EXPECT_EQ(TestBar::live, 0);

  // The manager's last release takes its context menus along.
  TestBar* kept = new TestBar;
  // No extra reference this time, so the list holds the last one and the bar must go with the
  // list.
  menus->Add(static_cast<CKTCommandBar*>(kept));
  // The manager owns the context-menu list, so menus may not be used after this line.
  bars->InternalRelease();
  EXPECT_EQ(TestBar::live, 0);
}

TEST_F(ContextMenus, MenusBecomePopupBarsOnlyWhenTheyLoad) {
  CKTCommandBars* bars = new CKTCommandBars;
  CKTCommandBarsContextMenus* menus = bars->GetContextMenus();

  // A popup-bar class that makes no bar: nothing can be made.
  CKTCommandBars::m_pPopupBarClass = nullptr;
  // The resource exists, so the null answer comes from the missing class. The list must not take a
  // null entry in place of the bar.
  EXPECT_EQ(menus->Add(kContextMenuResource), nullptr);
  EXPECT_EQ(menus->GetCount(), 0);

  // With TestBar as the class, the bars that Add makes are counted in TestBar::live, so a leaked
  // bar shows.
  CKTCommandBars::m_pPopupBarClass = RUNTIME_CLASS(TestBar);
  struct Row {
    const char* name;
    UINT barId;
    UINT resource;
    int subMenu;
    bool made;
  } rows[] = {
      {"a missing menu resource", 901, 599, 0, false},
      {"a missing sub-menu", 902, kContextMenuResource, 3, false},
      {"a negative sub-menu", 903, kContextMenuResource, -1, false},
      {"the sub-menu", 904, kContextMenuResource, 0, true},
  };
  int count = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CKTCommandBar* bar = menus->Add(r.barId, r.resource, r.subMenu);
    EXPECT_EQ(bar != nullptr, r.made);
    count += r.made;
    EXPECT_EQ(menus->GetCount(), count);
    // A failed row may leave neither an entry in the list nor a bar alive, whether or not a bar
    // was made before the failure came to light.
    EXPECT_EQ(TestBar::live, count);
    if (!bar) continue;
    EXPECT_EQ(bar->GetBarID(), r.barId);
    // This form of Add is given no title, so the text comes from the menu itself.
    EXPECT_EQ(bar->GetTitle(), CString("客户(K)"));
    EXPECT_TRUE(bar->IsContextMenu());
    EXPECT_EQ(bar->GetCommandBars(), bars);
    EXPECT_EQ(menus->FindCommandBar(r.barId), bar);
  }

  // Add(id) is Add(id, id, 0): with the resource id as the bar id.
  EXPECT_EQ(menus->Add(599), nullptr);
  CKTCommandBar* byId = menus->Add(kContextMenuResource);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->GetBarID(), kContextMenuResource);

  // The CMenu form refuses a missing menu, and takes a title as it is.
  EXPECT_EQ(menus->Add(905, "无", static_cast<CMenu*>(nullptr)), nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kContextMenuResource));
  CKTCommandBar* fromMenu = menus->Add(906, "右键菜单", menu.GetSubMenu(0));
  ASSERT_NE(fromMenu, nullptr);
  EXPECT_EQ(fromMenu->GetTitle(), CString("右键菜单"));
  // Three bars were made: 904, the one named by its resource id, and 906. The refused calls in
  // between added nothing.
  EXPECT_EQ(menus->GetCount(), 3);

  // The list still owns all three bars, so releasing the manager must free them, and none is
  // released by hand.
  bars->InternalRelease();
  EXPECT_EQ(TestBar::live, 0);
}

// ---- Layout

TEST_F(CommandBarsManager, FrameLayoutIsDelayedLockedOrRunAtOnce) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  // Earlier layout requests are dropped, so that the flag checked below comes from the next call.
  frame->m_nIdleFlags = 0;
  // TRUE asks for a delayed layout: the frame's idle flag is set and the work waits for idle time
  // or for FlushDelayedLayout.
  bars->RecalcFrameLayout(TRUE);
  EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout);
  // The flush runs the waiting layout now and clears the flag, so idle time does not repeat it.
  bars->FlushDelayedLayout();
  EXPECT_FALSE(frame->m_nIdleFlags & CFrameWnd::idleLayout);

  bars->LockLayout(TRUE);
  bars->RecalcFrameLayout(TRUE);
  // Under the lock the request does not even reach the idle flag. Code that locks the layout has
  // to ask for one itself after unlocking.
  EXPECT_FALSE(frame->m_nIdleFlags & CFrameWnd::idleLayout);
  bars->LockLayout(FALSE);

  // RemoveAll lays out once, delayed.
  bars->RemoveAll();
  EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout);
  // RemoveAll must leave the layout unlocked, or later requests would be dropped like the one
  // above.
  EXPECT_FALSE(bars->IsLayoutLocked());
}

TEST_F(CommandBarsManager, ASiteThatIsNoFrameLaysItselfOutOnWMSize) {
  std::vector<LPARAM> sizes;
  HWND site = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                   [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
                     if (m == WM_SIZE) sizes.push_back(l);
                     return false;
                   });
  CWnd* pSite = CWnd::FromHandle(site);
  CKTCommandBars* bars = new CKTCommandBars;
  bars->SetSite(pSite);
  // Creating the window and making it the site may already have sent sizes, and those do not count
  // here.
  sizes.clear();
  // The site has no idle flags to set, so even a delayed request is carried out at once, by
  // sending WM_SIZE.
  bars->RecalcFrameLayout(TRUE);
  bars->FlushDelayedLayout();  // nothing to flush on a dialog
  CRect client;
  ::GetClientRect(site, &client);
  // Exactly one message is expected, with the client width in the low word and the height in the
  // high word. A second entry would mean that the flush had laid the site out again.
  EXPECT_EQ(sizes, std::vector<LPARAM>{MAKELPARAM(client.Width(), client.Height())});
  EXPECT_EQ(bars->GetActiveMenuResourceId(), 0u);
  bars->InternalRelease();
}

TEST_F(CommandBarsManager, RightToLeftMirrorsTheDockBarsAndStatusBarButNotABarEdit) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CStatusBar status;
  ASSERT_TRUE(status.Create(frame));
  // The edit is placed inside the status bar, so the switch passes its parent. It must keep its
  // own direction while the parent is mirrored.
  CKTCommandBarEditCtrl* edit = new CKTCommandBarEditCtrl;
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 16), &status, 101));
  EXPECT_FALSE(bars->IsLayoutRTL());

  bars->SetLayoutRTL(TRUE);
  EXPECT_TRUE(bars->IsLayoutRTL());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(bars->GetDockBar(i)->GetExStyle() & WS_EX_LAYOUTRTL) << i;
  EXPECT_TRUE(status.GetExStyle() & WS_EX_LAYOUTRTL);
  EXPECT_FALSE(edit->GetExStyle() & WS_EX_LAYOUTRTL);
  // The frame window itself keeps its style; the direction is set on the bars inside it.
  EXPECT_FALSE(frame->GetExStyle() & WS_EX_LAYOUTRTL);
  // The images have a mirror mode of their own, so the manager must pass the switch on to its
  // image manager as well.
  EXPECT_EQ(bars->GetImageManager()->m_nMirrorMode, 2);

  bars->SetLayoutRTL(FALSE);
  EXPECT_FALSE(bars->IsLayoutRTL());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(bars->GetDockBar(i)->GetExStyle() & WS_EX_LAYOUTRTL) << i;
  EXPECT_FALSE(status.GetExStyle() & WS_EX_LAYOUTRTL);
  // The edit's window goes before its parent's, and the object is deleted by hand because it does
  // not delete itself.
  edit->DestroyWindow();
  delete edit;
  status.DestroyWindow();
}

TEST_F(CommandBarsManager, PrintPreviewTurnsShortcutsOffOnceAndBack) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTShortcutManager* shortcuts = bars->GetShortcutManager();
  bars->OnSetPreviewMode(TRUE);
  // The repeat must not disable the shortcuts a second time. The disabling is counted, so with a
  // count of 2 one return from the preview would leave them off.
  bars->OnSetPreviewMode(TRUE);
  EXPECT_TRUE(bars->IsPreviewMode());
  EXPECT_EQ(shortcuts->GetDisableCount(), 1);
  bars->OnSetPreviewMode(FALSE);
  bars->OnSetPreviewMode(FALSE);
  // The second FALSE finds the preview already off and must not take the count below 0.
  EXPECT_EQ(shortcuts->GetDisableCount(), 0);
}

TEST_F(CommandBarsManager, TheDragControlChangeGoesToTheCustomizeDialogElseTheSite) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  bars->SetDragControl(nullptr);  // unchanged: nothing
  EXPECT_TRUE(frame->m_siteMessages.empty());
  bars->SetCustomizeMode(TRUE);  // the drag control stays none
  // The frame records the messages sent to it as the site, so an empty list shows that the mode
  // switch reported no change of the drag control.
  EXPECT_TRUE(frame->m_siteMessages.empty());
  // Customise mode shows the cues even where the system setting keeps them hidden.
  EXPECT_TRUE(bars->IsKeyboardCuesVisible());
  bars->SetCustomizeMode(FALSE);
}

}  // namespace
}  // namespace cbtest
