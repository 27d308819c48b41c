// The edit control on a toolbar of a frame: text and hint, where its window
// goes, recreation, visibility and caption rules, copying and loading; the
// editing state with its notifications, Escape and Enter, the spin buttons
// with acceleration on the fake clock, the spin arithmetic at the integer
// limits, read-only mode, the buddy button; and its drawing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "toolkit/commandbars/control_custom.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/control_progress.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/foundation/toolkit_messages.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {

// A frame that records the controls' notifications and may answer them.
class NotifyFrame : public TestFrame {
 public:
  // One recorded notification. The delta is the signed step for the two spin codes and 0 for other
  // codes.
  struct Note {
    int code;
    int delta;  // spin notifications
  };
  std::vector<Note> m_notes;
  // Supplies the result that a notification returns to the control. While it is empty the answer
  // is 0, and the control carries on with its own handling.
  std::function<LRESULT(int)> m_answer;
  // Called after the note is stored and the answer worked out, so a callback finds its own note
  // last in m_notes and can no longer change the result being returned.
  std::function<void(int)> m_onNote;

  LRESULT OnControlNotify(WPARAM, LPARAM lParam) {
    auto* pRecord = reinterpret_cast<NMKTCONTROL*>(lParam);
    const int nCode = static_cast<int>(pRecord->hdr.code);
    const bool bSpin = nCode == KT_EDIT_NOTIFY_SPIN_UP || nCode == KT_EDIT_NOTIFY_SPIN_DOWN;
    // The record is read as an NMKTSPINSTEP for the two spin codes alone. Under another code
    // lParam need not point to one, so nDelta must not be touched there.
    m_notes.push_back({nCode, bSpin ? reinterpret_cast<NMKTSPINSTEP*>(lParam)->nDelta : 0});
    const LRESULT lResult = m_answer ? m_answer(nCode) : 0;
    if (m_onNote) m_onNote(nCode);
    return lResult;
  }
  // Builds a new vector on each call, in the order the notes came, so a test can compare a whole
  // sequence at once.
  std::vector<int> Codes() const {
    std::vector<int> v;
    for (const Note& n : m_notes) v.push_back(n.code);
    return v;
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotifyFrame, TestFrame)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

namespace {

using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

// The plain button on the bar gets kFirstCommand itself, so a recorded kEditCommand tells the edit
// from its neighbour.
constexpr UINT kEditCommand = kFirstCommand + 1;
constexpr UINT kIconCommand = kFirstCommand + 2;
constexpr UINT kBuddyIcon = kFirstCommand + 3;
const char* const kHint = "输入数量";

class EditControls : public CommandBarsFixture {
 protected:
  // A toolbar "编辑" with a button and an edit "数量" 140 wide.
  void MakeEditBar() {
    frame = MakeFrame<NotifyFrame>();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    toolBar = bars->Add("编辑", 0xE851);
    ASSERT_NE(toolBar, nullptr);
    toolBar->GetControls()->AddByType(ktControlButton, kFirstCommand);
    edit = static_cast<CKTControlEdit*>(toolBar->GetControls()->AddByType(ktControlEdit, kEditCommand));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsKindOf(RUNTIME_CLASS(CKTControlEdit)));
    edit->SetCaption("数量");
    edit->ShowLabel(TRUE);
    edit->SetWidth(140);
    // The edit's window is looked for only after the layout and the pumped messages below; before
    // that the control may have no rectangle to put it in.
    Layout();
    frame->SetForegroundWindow();
    wmtest::Pump();
    ASSERT_TRUE(edit->HasOwnWindow());
  }
  // Does at once what would otherwise wait for idle time: asks for a layout, runs the idle update
  // that carries it out, lets the frame place the bar, then handles the messages this caused. Call
  // it after changing the buttons, the icon or the style and before reading rectangles or the
  // window handle.
  void Layout() {
    toolBar->DelayLayout();
    toolBar->OnIdleUpdate(0, 0);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
  }
  // Reads what the window really holds, hint included. GetEditText() gives an empty text while the
  // hint shows, so the two are compared to tell a hint from a text.
  CString WindowText() {
    CString s;
    edit->GetEditCtrl()->GetWindowText(s);
    return s;
  }
  // The window's place in the bar's client coordinates, the same system as the control's
  // GetRect(), so the two can be compared directly.
  CRect WindowRectInBar() {
    CRect rc;
    edit->GetEditCtrl()->GetWindowRect(&rc);
    toolBar->ScreenToClient(&rc);
    return rc;
  }
  // Injected mouse input takes screen coordinates, while the control's rectangles are relative to
  // the bar.
  CPoint BarToScreen(CPoint pt) {
    toolBar->ClientToScreen(&pt);
    return pt;
  }
  // Counts as 0 when the thread has no mouse manager. Tests compare it with an earlier reading,
  // since the starting count need not be 0.
  int LockCount() {
    CKTMouseManager* pManager = GetThreadMouseManager();
    return pManager ? pManager->GetLockCount() : 0;
  }
  // Focus into the window as a click would.
  void Focus() {
    edit->GetEditCtrl()->SetFocus();
    wmtest::Pump();
  }

  // Plain pointers that hold no reference here. Once the bar is removed from its manager, toolBar
  // and edit must not be used again.
  NotifyFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* toolBar = nullptr;
  CKTControlEdit* edit = nullptr;
};

// ---- Text and hint

TEST_F(EditControls, TheHintShowsForAnEmptyTextAndReadsBackEmpty) {
  MakeEditBar();
  edit->SetEditHint(kHint);
  EXPECT_EQ(WindowText(), kHint);
  EXPECT_EQ(edit->GetEditText(), "");
  edit->SetEditText("12");
  EXPECT_EQ(WindowText(), "12");
  EXPECT_EQ(edit->GetEditText(), "12");
  edit->SetEditText("");
  EXPECT_EQ(WindowText(), kHint);
  EXPECT_EQ(edit->GetEditText(), "");
  // Typing the hint's very text reads back as empty.
  edit->GetEditCtrl()->SetWindowText(kHint);
  // The raw text keeps what was typed, while the edit text treats anything equal to the hint as
  // empty.
  EXPECT_EQ(edit->GetRawText(), kHint);
  EXPECT_EQ(edit->GetEditText(), "");
  // A new hint replaces the one showing; a typed text stays.
  edit->SetEditHint("新提示");
  EXPECT_EQ(WindowText(), "新提示");
  edit->SetEditText("7");
  edit->SetEditHint(kHint);
  EXPECT_EQ(WindowText(), "7");
}

TEST_F(EditControls, TextAndHintLiveWithoutAWindowToo) {
  // This control sits on no bar, so its text and hint have to live in the control itself and not
  // in a window.
  CKTControlEdit loose;
  loose.SetEditHint(kHint);
  EXPECT_EQ(loose.GetRawText(), kHint);
  EXPECT_EQ(loose.GetEditText(), "");
  loose.SetEditText("abc");
  EXPECT_EQ(loose.GetEditText(), "abc");
  EXPECT_FALSE(loose.HasOwnWindow());
}

// ---- Where the window goes

TEST_F(EditControls, TheWindowLeavesRoomForLabelIconAndButtons) {
  MakeEditBar();
  AddTestIcon(toolBar->GetImageManager(), kIconCommand);
  // Each row gives the settings and the expected gap at the right. The window stops 3 short of the
  // edge without buttons and 2 short of the leftmost button otherwise: with spin buttons starting
  // at right - 18 it ends at right - 20, and with the buddy as well, starting at right - 36, it
  // ends at right - 38.
  struct Row {
    const char* name;
    bool spin;
    int buddy;
    int icon;
    int editHeight;
    int right;  // room at the right
    int shift;  // moved down
  } rows[] = {
      {"plain", false, 0, 0, 0, 3, 0},
      {"spin", true, 0, 0, 0, 3 + 17, 0},
      {"buddy", false, static_cast<int>(kBuddyIcon), 0, 0, 21, 0},
      {"spin and buddy", true, static_cast<int>(kBuddyIcon), 0, 0, 21 + 17, 0},
      {"fixed edit height", false, 0, 0, 22, 3, 1},
      {"icon", false, 0, static_cast<int>(kIconCommand), 0, 3, 0},
  };
  CKTPaintManager* pPaintManager = toolBar->GetPaintManager();
  for (const Row& r : rows) {
    // Each row sets the height, spin, buddy and icon anew, so nothing carries over from the row
    // before; 0 or false takes a setting away again.
    pPaintManager->SetEditHeight(r.editHeight);
    edit->ShowSpinButtons(r.spin);
    edit->SetBuddyButtonId(r.buddy);
    edit->SetEditIconId(r.icon);
    Layout();
    const CRect rc = edit->GetRect();
    const CRect w = WindowRectInBar();
    // The test icon is 16 wide, with a gap of 2 before the window.
    const int nIcon = r.icon ? 16 + 2 : 0;
    EXPECT_GT(edit->GetLabelWidth(), 0) << r.name;
    EXPECT_EQ(w.left, rc.left + edit->GetLabelWidth() + 4 + nIcon) << r.name;
    EXPECT_EQ(w.top, rc.top + 3 + r.shift) << r.name;
    // Top and bottom move by the same shift, so a fixed edit height moves the window down here
    // without changing its height against the control's rectangle.
    EXPECT_EQ(w.bottom, rc.bottom - 3 + r.shift) << r.name;
    EXPECT_EQ(w.right, rc.right - r.right) << r.name;
    // The buttons: spin 18 wide at the right, the buddy 19 left of them.
    const CRect spin = edit->GetSpinButtonsRect();
    const CRect buddy = edit->GetBuddyButtonRect();
    if (r.spin) {
      EXPECT_EQ(spin, CRect(rc.right - 18, rc.top + 1, rc.right - 1, rc.bottom - 1)) << r.name;
    } else {
      EXPECT_TRUE(spin.IsRectEmpty()) << r.name;
    }
    if (r.buddy) {
      const int s = r.spin ? 17 : 0;
      // With both buttons shown they meet without a gap: the buddy ends at right - 1 - 17 = right
      // - 18, just where the spin buttons begin.
      EXPECT_EQ(buddy, CRect(rc.right - 19 - s, rc.top + 1, rc.right - 1 - s, rc.bottom - 1)) << r.name;
    } else {
      EXPECT_TRUE(buddy.IsRectEmpty()) << r.name;
    }
  }
  // The height is a setting of the paint manager and not of the edit, so it is put back by hand.
  pPaintManager->SetEditHeight(0);
}

TEST_F(EditControls, AStyleChangeRecreatesTheWindowAndKeepsTheText) {
  MakeEditBar();
  edit->SetEditText("345");
  const HWND hWndBefore = edit->GetEditCtrl()->GetSafeHwnd();
  edit->SetEditStyle(ES_CENTER);
  Layout();
  const HWND hWndAfter = edit->GetEditCtrl()->GetSafeHwnd();
  // The old window is destroyed, not hidden. Code that keeps the handle across a style change has
  // to fetch it again from GetEditCtrl().
  EXPECT_FALSE(::IsWindow(hWndBefore));
  ASSERT_TRUE(::IsWindow(hWndAfter));
  EXPECT_TRUE(edit->GetEditCtrl()->GetStyle() & ES_CENTER);
  EXPECT_EQ(WindowText(), "345");
}

TEST_F(EditControls, ALeftDockedToolbarHidesTheEdit) {
  MakeEditBar();
  ASSERT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
  // The layout mode is passed in directly, so the bar need not really be docked at the side. Both
  // the control's own visibility and its window must follow the mode, in both directions.
  edit->OnCalcDynamicSize(KT_LAYOUT_VERTDOCK);
  EXPECT_FALSE(edit->IsVisible());
  EXPECT_FALSE(edit->GetEditCtrl()->IsWindowVisible());
  edit->OnCalcDynamicSize(KT_LAYOUT_HORZDOCK);
  EXPECT_TRUE(edit->IsVisible());
  EXPECT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
}

TEST_F(EditControls, TheCaptionShowsInPopupsByStyleOrByTheLabelFlag) {
  CKTControlEdit loose;
  // An empty caption stays hidden even with the label flag. The two caption styles and the large
  // style show a caption without the flag; ktButtonAutomatic follows the flag, and ktButtonIcon
  // shows the caption when the flag is set.
  struct Row {
    const char* caption;
    int style;
    BOOL label;
    BOOL visible;
  } rows[] = {
      {"", ktButtonCaption, TRUE, FALSE},          {"数量", ktButtonCaption, FALSE, TRUE},
      {"数量", ktButtonIconAndCaption, FALSE, TRUE}, {"数量", ktButtonLarge, FALSE, TRUE},
      {"数量", ktButtonAutomatic, FALSE, FALSE},     {"数量", ktButtonAutomatic, TRUE, TRUE},
      {"数量", ktButtonIcon, TRUE, TRUE},
  };
  for (const Row& r : rows) {
    loose.SetCaption(r.caption);
    loose.SetStyle(r.style);
    loose.ShowLabel(r.label);
    EXPECT_EQ(loose.IsCaptionVisible(), r.visible) << r.caption << " " << r.style << " " << r.label;
  }
  // In a popup bar always.
  TestBar popup;
  popup.SetType(ktBarTypePopup);
  // The empty caption was hidden in the first row, so a TRUE here can only come from the popup
  // parent.
  loose.SetCaption("");
  loose.SetParent(&popup);
  EXPECT_TRUE(loose.IsCaptionVisible());
  // The popup is declared after the edit and so is destroyed first; detaching keeps the edit from
  // holding a pointer to a bar that is gone.
  loose.SetParent(nullptr);
}

TEST_F(EditControls, ACopyTakesTextHintAndButtonsButNoIcon) {
  MakeEditBar();
  edit->SetEditText("88");
  edit->SetEditHint(kHint);
  edit->ShowSpinButtons(TRUE);
  edit->SetBuddyButtonId(kBuddyIcon);
  edit->SetEditIconId(kIconCommand);
  edit->SetReadOnly(TRUE);
  edit->SetTextLimit(6);
  CKTControl* pClone = edit->Clone(FALSE);
  ASSERT_NE(pClone, nullptr);
  ASSERT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(CKTControlEdit)));
  CKTControlEdit* pCopy = static_cast<CKTControlEdit*>(pClone);
  EXPECT_EQ(pCopy->GetEditText(), "88");
  EXPECT_EQ(pCopy->GetEditHint(), kHint);
  EXPECT_TRUE(pCopy->IsSpinButtonsVisible());
  EXPECT_EQ(pCopy->GetBuddyButtonId(), static_cast<int>(kBuddyIcon));
  EXPECT_TRUE(pCopy->GetReadOnly());
  EXPECT_EQ(pCopy->GetTextLimit(), 6);
  // The icon id is the one setting made above that the copy does not take over.
  EXPECT_EQ(pCopy->GetEditIconId(), 0);
  // The icons differ here, 0 against kIconCommand, and Compare still reports a match, so it does
  // not take the icon into account.
  EXPECT_TRUE(pCopy->Compare(edit));
  // The clone was never added to a bar, so the reference that came with it has to be given back
  // here.
  pCopy->InternalRelease();
}

TEST_F(EditControls, LoadingAnOldSchemaTakesOnlyTheKeysItHad) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  // Declared before the XML objects, so its destructor runs after theirs and COM stays initialised
  // until they have let go of it.
  struct ComScope {
    ~ComScope() { CoUninitialize(); }
  } com;
  CKTControlEdit source;
  source.SetReadOnly(TRUE);
  source.SetEditHint(kHint);
  source.EnableShellAutoComplete(3);
  source.ShowSpinButtons(TRUE);
  source.SetBuddyButtonId(9);
  CKTPropExchangeXMLNode store(FALSE, nullptr, "Controls");
  CKTPropExchange* pSection = store.GetSection("Edit");
  source.DoPropExchange(pSection);
  // GetSection() hands out a reference that the caller releases. The section is finished before
  // the text is taken from the store.
  pSection->InternalRelease();
  const CString strXML = store.GetXML();

  // The same XML is read under three schema numbers. Under 7 nothing is taken, under 8 the
  // read-only flag alone, and under 38 the hint, the completion flags, the spin buttons and the
  // buddy id too. For example, under 8 the hint stays empty although the XML was written with one.
  struct Row {
    UINT schema;
    BOOL readOnly;
    const char* hint;
    BOOL spin;
    int buddy;
  } rows[] = {{8, TRUE, "", FALSE, 0}, {7, FALSE, "", FALSE, 0}, {38, TRUE, kHint, TRUE, 9}};
  for (const Row& r : rows) {
    CKTPropExchangeXMLNode load(TRUE, nullptr, "Controls");
    ASSERT_TRUE(load.LoadFromText(static_cast<LPCSTR>(strXML))) << strXML;
    // Set on the root before the section is taken from it, as the control is loaded through the
    // section.
    load.m_nSchema = r.schema;
    CKTPropExchange* pLoad = load.GetSection("Edit");
    CKTControlEdit loaded;
    loaded.DoPropExchange(pLoad);
    pLoad->InternalRelease();
    EXPECT_EQ(loaded.GetReadOnly(), r.readOnly) << r.schema;
    EXPECT_EQ(loaded.GetEditHint(), r.hint) << r.schema;
    EXPECT_EQ(loaded.GetShellAutoCompleteFlags(), r.schema > 8 ? 3u : 0u) << r.schema;
    EXPECT_EQ(loaded.IsSpinButtonsVisible(), r.spin) << r.schema;
    EXPECT_EQ(loaded.GetBuddyButtonId(), r.buddy) << r.schema;
  }
}

TEST_F(EditControls, TypesAndSavedClassesHaveTheirClasses) {
  // A class has to be found again from its name through the table of serial classes; AddByType()
  // below is a separate way to it, by control type.
  EXPECT_EQ(KTGetSerialClass(KTFindSerialClassSlot("CKTControlEdit")), RUNTIME_CLASS(CKTControlEdit));
  EXPECT_EQ(KTGetSerialClass(KTFindSerialClassSlot("CKTControlProgress")), RUNTIME_CLASS(CKTControlProgress));
  EXPECT_EQ(KTGetSerialClass(KTFindSerialClassSlot("CKTControlCustom")), RUNTIME_CLASS(CKTControlCustom));
  TestBar bar;
  CKTControl* pEdit = bar.GetControls()->AddByType(ktControlEdit, 100);
  CKTControl* pCustom = bar.GetControls()->AddByType(ktControlCustom, 101);
  ASSERT_NE(pEdit, nullptr);
  ASSERT_NE(pCustom, nullptr);
  EXPECT_TRUE(pEdit->IsKindOf(RUNTIME_CLASS(CKTControlEdit)));
  EXPECT_EQ(pEdit->GetType(), ktControlEdit);
  EXPECT_TRUE(pCustom->IsKindOf(RUNTIME_CLASS(CKTControlCustom)));
  // Its type stays a button's: it measures and draws as one.
  EXPECT_EQ(pCustom->GetType(), ktControlButton);
}

// The shell's completion as the tests provide it: the calls it had.
std::vector<std::pair<HWND, DWORD>>& AutoCompleteCalls() { return AutoCompleteStandIn::Calls(); }

TEST_F(EditControls, ShellCompletionIsAskedForWhereTheSystemHasIt) {
  MakeEditBar();
  // Without the shell's export the flags are only kept.
  edit->EnableShellAutoComplete(0x10000001);
  EXPECT_EQ(edit->GetShellAutoCompleteFlags(), 0x10000001u);
  AutoCompleteStandIn::Install();
  // The list of calls is shared and outlives a single test, so it is emptied before counting.
  AutoCompleteCalls().clear();
  // The flags are the same as before and the call is still made: the setter does not skip an
  // unchanged value.
  edit->EnableShellAutoComplete(0x10000001);
  ASSERT_EQ(AutoCompleteCalls().size(), 1u);
  EXPECT_EQ(AutoCompleteCalls()[0].first, edit->GetEditCtrl()->m_hWnd);
  EXPECT_EQ(AutoCompleteCalls()[0].second, 0x10000001u);
  // A recreated window is asked again; no flags, no call.
  edit->SetEditStyle(ES_CENTER);
  Layout();
  ASSERT_EQ(AutoCompleteCalls().size(), 2u);
  EXPECT_EQ(AutoCompleteCalls()[1].first, edit->GetEditCtrl()->m_hWnd);
  edit->EnableShellAutoComplete(0);
  EXPECT_EQ(AutoCompleteCalls().size(), 2u);
}

// ---- Editing

TEST_F(EditControls, FocusBeginsEditingAndEscapeRestoresAndLeavesTheToolbar) {
  MakeEditBar();
  edit->SetEditHint(kHint);
  edit->SetEditText("10");
  // Taken before the focus, to show that editing adds exactly one lock and that Escape gives it
  // back.
  const int nLockBefore = LockCount();
  Focus();
  EXPECT_TRUE(edit->IsFocused());
  EXPECT_EQ(frame->Codes(), std::vector<int>{EN_SETFOCUS});
  EXPECT_EQ(LockCount(), nLockBefore + 1);
  EXPECT_EQ(toolBar->GetTrackingMode(), 1);
  EXPECT_EQ(toolBar->GetSelectedIndex(), edit->GetIndex());

  platform::display::InjectChar(u'5');
  wmtest::Pump();
  // Whether the character replaces the text or joins it depends on the caret and the selection, so
  // the test asks only for a change.
  EXPECT_NE(edit->GetEditText(), "10");
  EXPECT_NE(std::find(frame->Codes().begin(), frame->Codes().end(), EN_CHANGE), frame->Codes().end());

  // Escape in a toolbar: the text comes back, and 0 lets the bar leave
  // tracking too.
  frame->m_notes.clear();
  EXPECT_EQ(edit->OnKeyboardHookKeyDown(VK_ESCAPE, 0), 0);
  EXPECT_EQ(edit->GetEditText(), "10");
  EXPECT_FALSE(edit->IsFocused());
  EXPECT_NE(::GetFocus(), edit->GetEditCtrl()->m_hWnd);
  // The focus loss is the sole note: putting the old text back sends no EN_CHANGE, so a site does
  // not take the restored text for an edit.
  EXPECT_EQ(frame->Codes(), std::vector<int>{EN_KILLFOCUS});
  EXPECT_EQ(LockCount(), nLockBefore);

  // Through the bar's keyboard hook the bar leaves tracking.
  Focus();
  // The edit answers 0 for Escape, and the bar then ends its own tracking and answers 1 for the
  // key.
  EXPECT_EQ(toolBar->OnKeyboardHookKeyDown(VK_ESCAPE, 0), 1);
  EXPECT_EQ(toolBar->GetTrackingMode(), 0);
  EXPECT_FALSE(edit->IsFocused());
  // Emptied and left, the hint comes back.
  Focus();
  // Emptied while it has the focus; the hint returns only once the focus moves to the frame.
  edit->GetEditCtrl()->SetWindowText("");
  ::SetFocus(frame->m_hWnd);
  wmtest::Pump();
  EXPECT_EQ(WindowText(), kHint);
}

TEST_F(EditControls, EscapeInAPopupIsHandled) {
  MakeEditBar();
  TestBar popup;
  ASSERT_TRUE(popup.Make(nullptr, ktBarPopup, CRect(0, 0, 200, 26), ktBarTypePopup));
  CKTControlEdit* pEdit = static_cast<CKTControlEdit*>(popup.GetControls()->AddByType(ktControlEdit, kEditCommand));
  ASSERT_NE(pEdit, nullptr);
  // No layout runs for this popup, so the rectangle is given by hand; the edit has its window from
  // then on.
  pEdit->SetRect(CRect(2, 2, 150, 24));
  ASSERT_TRUE(pEdit->HasOwnWindow());
  pEdit->SetEditText("4");
  pEdit->GetEditCtrl()->SetFocus();
  ASSERT_TRUE(pEdit->IsFocused());
  pEdit->GetEditCtrl()->SetWindowText("44");
  // The result differs from the toolbar's 0: in a popup the edit uses up the Escape itself, so the
  // key does not go on to close the popup as well.
  EXPECT_EQ(pEdit->OnKeyboardHookKeyDown(VK_ESCAPE, 0), 1);
  EXPECT_EQ(pEdit->GetEditText(), "4");
  popup.DestroyWindow();
}

TEST_F(EditControls, EnterExecutes) {
  MakeEditBar();
  Focus();
  // The key goes straight to the edit's window, as it does when the window has the focus, and must
  // lead to exactly one command.
  edit->GetEditCtrl()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kEditCommand});
  // Tab and Enter belong to the bar while it tracks.
  EXPECT_EQ(edit->OnKeyboardHookKeyDown(VK_RETURN, 0), 0);
  EXPECT_EQ(edit->OnKeyboardHookKeyDown(VK_TAB, 0), 0);
}

TEST_F(EditControls, TheEditWindowCountsAsPartOfItsBarForTooltips) {
  MakeEditBar();
  EXPECT_EQ(edit->GetEditCtrl()->SendMessage(WM_KT_TOOLTIPPARENT), 1);
}

// ---- Spinning

TEST_F(EditControls, SpinStepsHoldToTheIntegerRange) {
  MakeEditBar();
  // The step is added in the given direction, then the value is rounded the same way to a multiple
  // of the step: 12 + 5 = 17 goes up to 20, and -3 - 20 = -23 goes down to -40. The limits win
  // over the rounding, so 2147483640 + 20 ends at 2147483647 although that is no multiple of 20.
  struct Row {
    const char* text;
    int step, direction;
    const char* result;
  } rows[] = {
      {"abc", 1, +1, "1"},                    // no number: from 0
      {"12", 5, +1, "20"},                    // 17, on to a multiple of 5
      {"12", 5, -1, "5"},                     // 7, down to 5
      {"-3", 20, -1, "-40"},
      {"2147483647", 1, +1, "2147483647"},    // the top stays
      {"-2147483648", 1, -1, "-2147483648"},
      {"2147483640", 20, +1, "2147483647"},   // the rounding stops at the top
      {"99999999999", 1, +1, "2147483647"},   // read with saturation
      {"-99999999999", 5, -1, "-2147483648"},
  };
  for (const Row& r : rows) {
    edit->SetEditText(r.text);
    // Cleared after the text is set, so that only what OnSpin() sends is counted.
    frame->m_notes.clear();
    edit->OnSpin(r.step, r.direction);
    EXPECT_EQ(edit->GetEditText(), r.result) << r.text << " " << r.step << " " << r.direction;
    // Two notes come even when the value is at a limit and cannot move: first the step with its
    // signed delta, then the execute.
    ASSERT_EQ(frame->m_notes.size(), 2u) << r.text;
    EXPECT_EQ(frame->m_notes[0].code, r.direction > 0 ? KT_EDIT_NOTIFY_SPIN_UP : KT_EDIT_NOTIFY_SPIN_DOWN);
    EXPECT_EQ(frame->m_notes[0].delta, r.step * r.direction);
    EXPECT_EQ(frame->m_notes[1].code, KT_CONTROL_NOTIFY_EXECUTE);
  }
  // A site that answers the step handles it.
  frame->m_answer = [](int nCode) { return nCode == KT_EDIT_NOTIFY_SPIN_UP ? 1 : 0; };
  edit->SetEditText("3");
  frame->m_notes.clear();
  edit->OnSpin(1, +1);
  EXPECT_EQ(edit->GetEditText(), "3");
  // A nonzero answer ends the step early: the text stays and no execute follows, so the site has
  // to change the value itself.
  EXPECT_EQ(frame->Codes(), std::vector<int>{KT_EDIT_NOTIFY_SPIN_UP});
  frame->m_answer = nullptr;
}

TEST_F(EditControls, UpAndDownSpinUnlessReadOnly) {
  MakeEditBar();
  edit->ShowSpinButtons(TRUE);
  Layout();
  edit->SetEditText("5");
  Focus();
  EXPECT_EQ(edit->OnKeyboardHookKeyDown(VK_UP, 0), 1);
  EXPECT_EQ(edit->GetEditText(), "6");
  EXPECT_EQ(edit->OnKeyboardHookKeyDown(VK_DOWN, 0), 1);
  EXPECT_EQ(edit->GetEditText(), "5");

  edit->SetReadOnly(TRUE);
  EXPECT_EQ(edit->OnKeyboardHookKeyDown(VK_UP, 0), 2);  // the window's own
  const CRect spin = edit->GetSpinButtonsRect();
  // The click goes to the upper button; read-only must stop the mouse as well as the keys.
  edit->OnClick(FALSE, CPoint(spin.CenterPoint().x, spin.top + 2));
  EXPECT_EQ(edit->GetEditText(), "5");
}

TEST_F(EditControls, AHeldSpinButtonAcceleratesAndRestartsAfterLeaving) {
  MakeEditBar();
  edit->ShowSpinButtons(TRUE);
  Layout();
  edit->SetEditText("0");
  // The ticker moves the clock; its own timer, due just after the spin
  // timer, brings the cursor back.
  std::function<void()> onTick;
  // Time stands still unless this window gets a WM_USER, whose wParam is the number of
  // milliseconds to move on. Posting such messages from the notifications drives the control's own
  // message loop one tick at a time.
  HWND hWndTicker = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_USER) platform::FakeClock::Advance(w);
    if (m == WM_TIMER) {
      ::KillTimer(h, w);
      if (onTick) onTick();
    }
    return m == WM_USER || m == WM_TIMER;
  });
  const CRect spin = edit->GetSpinButtonsRect();
  const CPoint up = BarToScreen(CPoint(spin.CenterPoint().x, spin.top + 2));
  const DWORD dwStart = ::GetTickCount();
  // One executed step: how long the button had been held on the fake clock, and the text it left.
  struct Step {
    DWORD held;
    CString text;
  };
  std::vector<Step> steps;
  bool bLeft = false;
  onTick = [&] {
    InjectMouseMove(up.x, up.y);
    ::PostMessage(hWndTicker, WM_USER, 100, 0);
  };
  // Plays the user during the hold. The press is followed by a jump of 530 ms and then by jumps of
  // 100 ms, which gives ticks at 530, 630, 730 and so on. At 5230 the cursor leaves and later
  // returns, and the first step after that releases the button.
  frame->m_onNote = [&](int nCode) {
    if (nCode != KT_CONTROL_NOTIFY_EXECUTE) return;
    steps.push_back({::GetTickCount() - dwStart, edit->GetEditText()});
    const DWORD dwHeld = ::GetTickCount() - dwStart;
    if (dwHeld >= 5230 && !bLeft) {
      // Off the button for a tick, then back: the count starts again.
      bLeft = true;
      InjectMouseMove(up.x + 60, up.y);
      ::SetTimer(hWndTicker, 1, 105, nullptr);
      ::PostMessage(hWndTicker, WM_USER, 105, 0);
    } else if (bLeft) {
      // The release ends the control's loop; without it the Pump() below would not come back.
      InjectMouseButton(MouseButton::Left, false, up.x, up.y);
    } else {
      ::PostMessage(hWndTicker, WM_USER, steps.size() == 1 ? 530 : 100, 0);
    }
  };
  InjectMouseMove(up.x, up.y);
  InjectMouseButton(MouseButton::Left, true, up.x, up.y);
  // The whole hold runs inside this call, as the press is dispatched and the control keeps its own
  // loop until the release.
  wmtest::Pump();
  // The callback refers to locals of this test, so it must not outlive them.
  frame->m_onNote = nullptr;
  // Looks for a step at exactly this time. The "?" for a missing one matches no expected text, so
  // a tick that came early or late fails the check.
  auto textAt = [&](DWORD dwHeld) {
    for (const Step& s : steps)
      if (s.held == dwHeld) return s.text;
    return CString("?");
  };
  EXPECT_EQ(textAt(0), "1");       // the press
  EXPECT_EQ(textAt(530), "2");     // the first tick
  // There are 15 ticks of 1 after the 2 at 530 ms, which makes 17.
  EXPECT_EQ(textAt(2030), "17");   // steps of 1 below 2048 ms
  EXPECT_EQ(textAt(2130), "25");   // 22, on to a multiple of 5
  // From 25 at 2130 ms there are 29 more ticks of 5: 25 + 145 = 170.
  EXPECT_EQ(textAt(5030), "170");  // steps of 5 below 5120 ms
  EXPECT_EQ(textAt(5130), "200");  // 190, on to a multiple of 20
  EXPECT_EQ(textAt(5230), "220");
  // With the step of 20 kept up this would be 240; 220 + 1 shows that leaving the button resets
  // the acceleration.
  EXPECT_EQ(steps.back().text, "221");  // back at 1 after leaving
  EXPECT_EQ(edit->GetPressed(), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(toolBar->GetTrackingMode(), 0);
}

TEST_F(EditControls, TheBuddyButtonSpeaksOnlyWhenReleasedOverIt) {
  MakeEditBar();
  edit->SetBuddyButtonId(kBuddyIcon);
  Layout();
  const CPoint at = BarToScreen(edit->GetBuddyButtonRect().CenterPoint());
  // The press is on the button both times; the first release is 80 below it and must stay silent.
  struct Row {
    CPoint release;
    bool notified;
  } rows[] = {{CPoint(at.x, at.y + 80), false}, {at, true}};
  for (const Row& r : rows) {
    frame->m_notes.clear();
    InjectMouseMove(at.x, at.y);
    InjectMouseButton(MouseButton::Left, true, at.x, at.y);
    InjectMouseMove(r.release.x, r.release.y);
    InjectMouseButton(MouseButton::Left, false, r.release.x, r.release.y);
    wmtest::Pump();
    // Kept in a local so that begin() and end() below belong to the same vector.
    const std::vector<int> codes = frame->Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), KT_EDIT_NOTIFY_BUDDY), r.notified ? 1 : 0);
    // Whether or not it notifies, the release has to clear the pressed state and give up the
    // capture.
    EXPECT_EQ(edit->GetPressed(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
  }
}

TEST_F(EditControls, AQuitInTheSpinLoopIsPostedAgain) {
  MakeEditBar();
  edit->ShowSpinButtons(TRUE);
  Layout();
  edit->SetEditText("0");
  // The quit is posted during the first step, while the control's own loop is taking the messages,
  // so that loop is the one to meet it.
  frame->m_onNote = [&](int nCode) {
    if (nCode == KT_CONTROL_NOTIFY_EXECUTE) ::PostQuitMessage(4);
  };
  const CRect spin = edit->GetSpinButtonsRect();
  const CPoint up = BarToScreen(CPoint(spin.CenterPoint().x, spin.top + 2));
  InjectMouseMove(up.x, up.y);
  InjectMouseButton(MouseButton::Left, true, up.x, up.y);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    // Dispatching the press runs the spin loop to its end. Stopping right after it leaves the quit
    // in the queue for the check below; another turn would take it out here.
    if (msg.message == WM_LBUTTONDOWN) break;
  }
  frame->m_onNote = nullptr;
  EXPECT_EQ(edit->GetEditText(), "1");
  EXPECT_EQ(::GetCapture(), nullptr);
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code has to survive being posted again.
  EXPECT_EQ(msg.wParam, 4u);
  // The button is still down for the input system, so it is released before the next test.
  InjectMouseButton(MouseButton::Left, false, up.x, up.y);
  wmtest::Pump();
}

TEST_F(EditControls, TheSpinLoopEndsWhenItsBarGoesAndTouchesNothingFreed) {
  MakeEditBar();
  edit->ShowSpinButtons(TRUE);
  Layout();
  edit->SetEditText("0");
  // The bar leaves the manager while the button is held: its window goes,
  // and the manager's last reference with it.
  HWND hWndRemover = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    // Runs from a message that the spin loop dispatches, so the bar goes while that loop is still
    // on the stack.
    if (m == WM_USER) bars->Remove(toolBar);
    return m == WM_USER;
  });
  frame->m_onNote = [&](int nCode) {
    // Posted and not sent, so that the notification returns before the bar is removed.
    if (nCode == KT_CONTROL_NOTIFY_EXECUTE) ::PostMessage(hWndRemover, WM_USER, 0, 0);
  };
  const CRect spin = edit->GetSpinButtonsRect();
  const CPoint up = BarToScreen(CPoint(spin.CenterPoint().x, spin.top + 2));
  // Kept beforehand, as toolBar cannot be asked for its handle after the removal.
  const HWND hWndBar = toolBar->m_hWnd;
  InjectMouseMove(up.x, up.y);
  InjectMouseButton(MouseButton::Left, true, up.x, up.y);
  wmtest::Pump();
  frame->m_onNote = nullptr;
  EXPECT_FALSE(::IsWindow(hWndBar));
  EXPECT_EQ(::GetCapture(), nullptr);
  InjectMouseButton(MouseButton::Left, false, 150, 150);
  wmtest::Pump();
}

// ---- On the screen

COLORREF PixelOnScreen(int x, int y) {
  // Reads the screen as last composed, so call it after compose() when something was redrawn.
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

TEST_F(EditControls, OnTheScreenTheHintGoesWhenTheEditIsFocused) {
  MakeEditBar();
  edit->SetEditHint(kHint);
  edit->ShowSpinButtons(TRUE);
  Layout();
  toolBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  auto compose = [] {
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
  };
  compose();
  EXPECT_TRUE(platform::SaveScreenForInspection("edit-toolbar.png"));
  // The hint's grey text shows in the window.
  CRect rcWindow;
  edit->GetEditCtrl()->GetWindowRect(&rcWindow);
  // Text pixels: anything but the field's background, right of where the
  // caret stands.
  const COLORREF background = PixelOnScreen(rcWindow.right - 1, rcWindow.top);
  auto textPixels = [&] {
    int n = 0;
    for (int y = rcWindow.top; y < rcWindow.bottom; ++y)
      for (int x = rcWindow.left + 3; x < rcWindow.right; ++x) n += PixelOnScreen(x, y) != background;
    return n;
  };
  // A low bound, so the check does not depend on the exact shapes of the font.
  EXPECT_GT(textPixels(), 20);
  // The spin buttons: a window-coloured frame with the face inside.
  const CRect s = edit->GetSpinButtonsRect();
  const CPoint corner = BarToScreen(CPoint(s.left + 1, s.top + 1));
  const CPoint inside = BarToScreen(CPoint(s.left + 2, s.top + 2));
  CKTPaintManager* pPaintManager = toolBar->GetPaintManager();
  EXPECT_EQ(PixelOnScreen(corner.x, corner.y), pPaintManager->GetPaletteColor(COLOR_WINDOW));
  EXPECT_EQ(PixelOnScreen(inside.x, inside.y), pPaintManager->GetPaletteColor(COLOR_BTNFACE));

  Focus();
  toolBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  compose();
  EXPECT_TRUE(platform::SaveScreenForInspection("edit-focused.png"));
  // The focus takes the hint out of the window's text and not only out of the drawing.
  EXPECT_EQ(WindowText(), "");
  EXPECT_EQ(textPixels(), 0);
}

}  // namespace
}  // namespace cbtest
