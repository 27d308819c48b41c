// The dialog manager: templates from a resource script laid out in dialog
// units, DLGINIT data, the keyboard (Enter, Escape, Tab across groups,
// arrows in radio groups, mnemonics), the default push button, modal loops
// and the helpers that reach controls by id.
#include <string>

#include "platform/controls/tests/dialog_fixture.h"
#include "platform/kernel/clock.h"

using namespace dlgtest;

namespace {

TEST_F(DialogTest, TemplateFromScriptIsLaidOutInDialogUnits) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  // "宋体" 9 point at 96 dpi: 6 by 12 pixels per dialog base unit.
  SIZE base = platform::DialogBaseUnits(d);
  EXPECT_EQ(base.cx, 6);
  EXPECT_EQ(base.cy, 12);
  RECT client;
  GetClientRect(d, &client);
  EXPECT_EQ(client.right, 360);   // 240 units
  EXPECT_EQ(client.bottom, 225);  // 150 units
  struct Case {
    int id;
    RECT units;
  } cases[] = {{IDC_NAME, {60, 7, 160, 21}}, {IDC_CASH, {14, 57, 74, 67}}, {IDOK, {126, 129, 176, 143}},
               {IDCANCEL, {183, 129, 233, 143}}};
  for (const Case& c : cases) {
    RECT want = c.units;
    ASSERT_TRUE(MapDialogRect(d, &want));
    RECT got = RectIn(d, GetDlgItem(d, c.id));
    EXPECT_EQ(got.left, want.left) << c.id;
    EXPECT_EQ(got.top, want.top) << c.id;
    EXPECT_EQ(got.right, want.right) << c.id;
    EXPECT_EQ(got.bottom, want.bottom) << c.id;
  }
  EXPECT_EQ(RectIn(d, GetDlgItem(d, IDC_NAME)).top, 11);  // 7 units of 12/8 pixels, rounded
  char caption[32] = {};
  GetWindowTextA(d, caption, sizeof caption);
  EXPECT_STREQ(caption, "订单资料");
  // Every control got the template font.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0));
  ASSERT_TRUE(font);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(d, IDOK, WM_GETFONT, 0, 0)), font);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(d, IDC_NAME, WM_GETFONT, 0, 0)), font);
  // A window of the dialog class, with the modal frame.
  char cls[16] = {};
  GetClassNameA(d, cls, sizeof cls);
  EXPECT_STREQ(cls, "#32770");
  EXPECT_TRUE(GetWindowLongW(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(reinterpret_cast<DLGPROC>(GetWindowLongPtrW(d, DWLP_DLGPROC)), &RecordingProc);
}

TEST_F(DialogTest, DlgInitFillsTheComboBoxBeforeInitDialog) {
  static LRESULT countAtInit;
  countAtInit = -1;
  auto proc = [](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) countAtInit = SendDlgItemMessageA(d, IDC_PACKAGE, CB_GETCOUNT, 0, 0);
    return m == WM_INITDIALOG;
  };
  HWND d = Open(IDD_ORDER, proc);
  ASSERT_TRUE(d);
  EXPECT_EQ(countAtInit, 3);
  char item[32] = {};
  SendDlgItemMessageA(d, IDC_PACKAGE, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, "豪华套系");
}

TEST_F(DialogTest, InitDialogGetsTheParamAndTheFirstTabStopTakesTheFocus) {
  static LPARAM seen;
  static HWND firstArg;
  auto proc = [](HWND, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
    if (m == WM_INITDIALOG) {
      seen = l;
      firstArg = reinterpret_cast<HWND>(w);
    }
    return m == WM_INITDIALOG;
  };
  HWND d = Open(IDD_ORDER, proc, 1234);
  ASSERT_TRUE(d);
  EXPECT_EQ(seen, 1234);
  EXPECT_EQ(firstArg, GetDlgItem(d, IDC_NAME));
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_NAME));
}

TEST_F(DialogTest, EnterAndEscapeReachTheDialogAsCommands) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  struct Case {
    int focus;  // control with the focus
    UINT key;
    int id;  // command the dialog receives
  } cases[] = {{IDC_NAME, VK_RETURN, IDOK},      {IDC_NAME, VK_ESCAPE, IDCANCEL},
               {IDCANCEL, VK_RETURN, IDCANCEL},  // a focused push button answers for itself
               {IDC_URGENT, VK_RETURN, IDOK}};
  for (const Case& c : cases) {
    SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, c.focus)), TRUE);
    Commands().clear();
    Press(c.key);
    PumpDialog(d);
    ASSERT_EQ(Commands().size(), 1u) << c.focus << " " << c.key;
    EXPECT_EQ(Commands()[0].id, c.id);
    EXPECT_EQ(Commands()[0].code, BN_CLICKED);
    EXPECT_EQ(Commands()[0].ctl, GetDlgItem(d, c.id));
  }
  // The dialog ignored IDOK and IDCANCEL: it is still there.
  EXPECT_TRUE(IsWindowVisible(d));
}

TEST_F(DialogTest, WithoutButtonsEnterSendsIdokAndEscapeIdcancel) {
  HWND d = Open(IDD_BARE);
  ASSERT_TRUE(d);
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), 0);
  Press(VK_RETURN);
  Press(VK_ESCAPE);
  PumpDialog(d);
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].id, IDOK);
  EXPECT_EQ(Commands()[0].ctl, nullptr);
  EXPECT_EQ(Commands()[1].id, IDCANCEL);
  EXPECT_EQ(Commands()[1].ctl, nullptr);
}

TEST_F(DialogTest, DisabledDefaultButtonSwallowsEnter) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  EnableWindow(GetDlgItem(d, IDOK), FALSE);
  Press(VK_RETURN);
  PumpDialog(d);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, TabVisitsTheGroupsInOrderAndLandsOnTheCheckedRadio) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  CheckRadioButton(d, IDC_CASH, IDC_POINTS, IDC_CARD);
  const int order[] = {IDC_PACKAGE, IDC_CARD, IDC_URGENT, IDOK, IDCANCEL, IDC_NAME};
  ASSERT_EQ(GetFocus(), GetDlgItem(d, IDC_NAME));
  for (int id : order) {
    Press(VK_TAB);
    PumpDialog(d);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  // Backwards.
  const int back[] = {IDCANCEL, IDOK, IDC_URGENT, IDC_CARD};
  for (int id : back) {
    WithModifier(VK_SHIFT, VK_TAB);
    PumpDialog(d);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  // Tab showed the focus cues.
  EXPECT_FALSE(SendMessageW(d, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

TEST_F(DialogTest, DefaultLookFollowsTheFocusedPushButton) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  HWND ok = GetDlgItem(d, IDOK), cancel = GetDlgItem(d, IDCANCEL);
  auto type = [](HWND b) { return GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK; };
  EXPECT_EQ(type(ok), BS_DEFPUSHBUTTON);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  EXPECT_EQ(type(ok), BS_PUSHBUTTON);
  EXPECT_EQ(type(cancel), BS_DEFPUSHBUTTON);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_NAME)), TRUE);
  EXPECT_EQ(type(ok), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(cancel), BS_PUSHBUTTON);
  // DM_SETDEFID moves the default.
  SendMessageW(d, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(type(cancel), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(ok), BS_PUSHBUTTON);
  Press(VK_RETURN);
  PumpDialog(d);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].id, IDCANCEL);
}

TEST_F(DialogTest, ArrowsMoveWithinTheRadioGroupAndCheckTheAutoRadios) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  HWND cash = GetDlgItem(d, IDC_CASH), card = GetDlgItem(d, IDC_CARD), points = GetDlgItem(d, IDC_POINTS);
  EXPECT_EQ(GetNextDlgGroupItem(d, cash, FALSE), card);
  EXPECT_EQ(GetNextDlgGroupItem(d, cash, TRUE), points);  // wraps inside the group
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cash), TRUE);
  Press(VK_DOWN);
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), card);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CARD), BST_CHECKED);
  Press(VK_DOWN);
  PumpDialog(d);
  Press(VK_DOWN);
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), cash);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CASH), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CARD), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_POINTS), BST_UNCHECKED);
  // A click on an auto radio unchecks the rest of its group only.
  CheckDlgButton(d, IDC_URGENT, BST_CHECKED);
  SendMessageW(points, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_POINTS), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CASH), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_URGENT), BST_CHECKED);
  // Only the checked radio is a tab stop.
  EXPECT_TRUE(GetWindowLongW(points, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(cash, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(DialogTest, MnemonicsReachControlsAndLabelsPassTheFocusOn) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  WithModifier(VK_MENU, 'P');  // the label "套系(&P)" gives the focus to the combo box
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_PACKAGE));
  WithModifier(VK_MENU, 'K');
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_CARD));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_CARD), BST_CHECKED);
  // A plain letter works where the focused control takes no characters.
  Press('U');
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_URGENT));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_URGENT), BST_CHECKED);
  // ...and not where it does: the edit takes the letter.
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_NAME)), TRUE);
  Press('U');
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_NAME));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_URGENT), BST_CHECKED);
}

TEST_F(DialogTest, TabGoesThroughANestedControlParent) {
  HWND d = Open(IDD_NESTED);
  ASSERT_TRUE(d);
  HWND page = CreateDialogParamA(Program(), MAKEINTRESOURCEA(IDD_PAGE), d, RecordingProc, 0);
  ASSERT_TRUE(page);
  EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_FALSE(GetWindowLongW(page, GWL_STYLE) & WS_CAPTION);
  // The page sits after the dialog's own controls in z-order; put it between.
  SetWindowPos(page, GetDlgItem(d, IDC_NAME), 0, 60, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_NAME)), TRUE);
  HWND pageEdit = GetDlgItem(page, IDC_PAGE_EDIT);
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, IDC_NAME), FALSE), pageEdit);
  Press(VK_TAB);
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), pageEdit);
  Press(VK_TAB);
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_AFTER));
}

TEST_F(DialogTest, ActiveXControlsNeedTheFactory) {
  // Without a control container the control, and so the dialog, fails.
  EXPECT_EQ(CreateDialogParamA(Program(), MAKEINTRESOURCEA(IDD_ACTIVEX), nullptr, RecordingProc, 0), nullptr);
  static platform::DialogControlRequest seen;
  static std::u16string classId;
  auto factory = [](const platform::DialogControlRequest& r) -> HWND {
    seen = r;
    classId = r.classId;
    return CreateWindowExW(r.exStyle, u"Static", r.title, r.style, r.rect.left, r.rect.top,
                           r.rect.right - r.rect.left, r.rect.bottom - r.rect.top, r.dialog,
                           reinterpret_cast<HMENU>(static_cast<LONG_PTR>(r.id)), r.instance, nullptr);
  };
  auto old = platform::SetDialogControlFactory(factory);
  HWND d = Open(IDD_ACTIVEX);
  platform::SetDialogControlFactory(old);
  ASSERT_TRUE(d);
  EXPECT_EQ(classId, u"{8856F961-340A-11D0-A96B-00C04FD705A2}");
  EXPECT_EQ(seen.id, IDC_CALENDAR);
  EXPECT_EQ(seen.rect.right - seen.rect.left, 150);
  EXPECT_TRUE(GetDlgItem(d, IDC_CALENDAR));
}

TEST_F(DialogTest, ModalDialogWhoseOkDoesNothingStaysUntilCancel) {
  static int oks, idles;
  static bool ownerDisabled;
  static HWND owner;
  oks = idles = 0;
  ownerDisabled = false;
  owner = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, nullptr,
               [](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
                 if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX) {
                   ++idles;
                   ownerDisabled = !IsWindowEnabled(owner);
                   HWND dlg = reinterpret_cast<HWND>(l);
                   if (idles == 1) Press(VK_RETURN);     // OnOK does nothing
                   if (idles == 2 && IsWindow(dlg)) {   // the dialog is still there
                     SetTimer(dlg, 7, 10, nullptr);
                     platform::FakeClock::Advance(20);
                   }
                 }
                 return false;
               });
  static int timers;
  timers = 0;
  auto proc = [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_COMMAND && LOWORD(w) == IDOK) {
      ++oks;
      return TRUE;
    }
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
      EndDialog(d, 42);
      return TRUE;
    }
    if (m == WM_TIMER && w == 7) {
      ++timers;
      KillTimer(d, 7);
      Press(VK_ESCAPE);
      return TRUE;
    }
    return m == WM_INITDIALOG;
  };
  SYSTEMTIME st{2024, 5, 3, 10, 9, 0, 0, 0};
  platform::FakeClock::Enable(st);
  INT_PTR r = DialogBoxParamA(Program(), MAKEINTRESOURCEA(IDD_ORDER), owner, proc, 0);
  platform::FakeClock::Disable();
  EXPECT_EQ(r, 42);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(timers, 1);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_GE(idles, 2);
}

// A modeless dialog ended (its Cancel, say) is hidden and stays; it can be
// shown again.
TEST_F(DialogTest, EndDialogHidesAModelessDialogAndKeepsIt) {
  HWND owner = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400);
  HWND d = CreateDialogParamA(Program(), MAKEINTRESOURCEA(IDD_ORDER), owner, RecordingProc, 0);
  ASSERT_TRUE(d);
  ShowWindow(d, SW_SHOW);
  SetActiveWindow(d);
  ASSERT_TRUE(IsWindowVisible(d));
  EXPECT_TRUE(EndDialog(d, IDCANCEL));
  wmtest::Pump();
  EXPECT_TRUE(IsWindow(d));
  EXPECT_FALSE(IsWindowVisible(d));
  EXPECT_EQ(GetActiveWindow(), owner);
  ShowWindow(d, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(d));
  DestroyWindow(d);
}

// A modal dialog disables its owner before it is made: the owner hears
// WM_CANCELMODE, loses the focus (HCBT_SETFOCUS, WM_KILLFOCUS), hears
// WM_ENABLE(FALSE), and only then does the dialog get WM_INITDIALOG and
// the focus; WM_ENABLE(TRUE) when it ends, and the focus comes back. Shown
// at creation or at the first idle moment alike.
TEST_F(DialogTest, ModalDialogDisablesItsOwnerBeforeItTakesTheFocus) {
  for (int id : {IDD_ORDER, IDD_REMARKS}) {
    static HWND owner;
    owner = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, nullptr,
                 [](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
                   if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX) EndDialog(reinterpret_cast<HWND>(l), 5);
                   return false;
                 });
    SetFocus(owner);
    ASSERT_EQ(GetFocus(), owner);
    static HWND dialog;
    dialog = nullptr;
    auto proc = [](HWND d, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
      if (m == WM_INITDIALOG) {
        dialog = d;
        wmtest::Record(d, m, w, l);
      }
      return m == WM_INITDIALOG;
    };
    wmtest::CbtRecorder cbt;
    wmtest::Log().clear();
    EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(id), owner, proc, 0), 5);
    EXPECT_TRUE(wmtest::SequenceIs({{owner, WM_CANCELMODE}, {nullptr, wmtest::kCbt + HCBT_SETFOCUS},
                                    {owner, WM_KILLFOCUS}, wmtest::WithWParam(owner, WM_ENABLE, FALSE),
                                    {dialog, WM_INITDIALOG}, wmtest::WithWParam(owner, WM_ENABLE, TRUE),
                                    {owner, wmtest::kCbt + HCBT_SETFOCUS}},
                                   {owner, nullptr, dialog},
                                   {WM_CANCELMODE, wmtest::kCbt + HCBT_SETFOCUS, WM_KILLFOCUS, WM_ENABLE,
                                    WM_INITDIALOG}))
        << id;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
  }
}

// A dialog whose owner is hidden (a modeless page closed before its box
// was shown) leaves the activation to a window the user can see: the
// hidden owner never takes the keyboard, whose keys would reach its
// buttons unseen. Ended in its modal run and by EndDialog alike.
TEST_F(DialogTest, ADialogOfAHiddenOwnerLeavesTheActivationToAVisibleWindow) {
  HWND frame = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400);
  HWND page = CreateDialogParamA(Program(), MAKEINTRESOURCEA(IDD_REMARKS), frame, RecordingProc, 0);
  ASSERT_TRUE(page);
  // The page was the active window and hid itself before its box.
  ShowWindow(page, SW_SHOW);
  SetActiveWindow(page);
  ShowWindow(page, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), frame);
  // Ended once it is shown and active, as a user's answer ends it.
  auto proc = [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) SetTimer(d, 9, 1, nullptr);
    if (m == WM_TIMER && w == 9 && GetActiveWindow() == d) EndDialog(d, 3);
    return m == WM_INITDIALOG || m == WM_TIMER;
  };
  EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(IDD_ORDER), page, proc, 0), 3);
  wmtest::Pump();
  EXPECT_EQ(GetActiveWindow(), frame);
  HWND focus = GetFocus();
  EXPECT_TRUE(focus != page && !IsChild(page, focus));
  DestroyWindow(page);
}

// A multi-line edit wants every key in a dialog, with ES_WANTRETURN or not;
// what the dialog would have done with Enter, Tab and Escape it does
// itself: without ES_WANTRETURN Enter presses the default button
// (Ctrl+Enter still breaks the line), Tab moves on, Escape cancels.
TEST_F(DialogTest, MultiLineEditsTakeEveryKey) {
  HWND d = Open(IDD_REMARKS);
  ASSERT_TRUE(d);
  HWND lines = GetDlgItem(d, IDC_REMARK_LINES), plain = GetDlgItem(d, IDC_REMARK_PLAIN);
  HWND single = GetDlgItem(d, IDC_NAME);
  for (UINT vk : {UINT(VK_RETURN), UINT(VK_TAB), UINT(VK_ESCAPE), UINT('A')}) {
    MSG m{lines, WM_KEYDOWN, vk, 0, 0, {0, 0}};
    for (HWND e : {lines, plain}) {
      m.hwnd = e;
      EXPECT_EQ(SendMessageW(e, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(&m)),
                DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS)
          << vk;
    }
    m.hwnd = single;
    EXPECT_EQ(SendMessageW(single, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(&m)) & DLGC_WANTALLKEYS, 0) << vk;
  }
  EXPECT_NE(SendMessageW(plain, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);

  auto text = [](HWND e) {
    char buf[64] = {};
    GetWindowTextA(e, buf, sizeof buf);
    return std::string(buf);
  };
  ASSERT_EQ(GetFocus(), lines);
  Press('A');
  Press(VK_RETURN);
  Press('B');
  PumpDialog(d);
  EXPECT_EQ(text(lines), "a\r\nb");
  EXPECT_TRUE(Commands().empty());
  Press(VK_TAB);
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), plain);
  EXPECT_EQ(text(lines), "a\r\nb");  // no tab character
  Press('C');
  WithModifier(VK_CONTROL, VK_RETURN);
  Press('D');
  PumpDialog(d);
  EXPECT_EQ(text(plain), "c\r\nd");
  EXPECT_TRUE(Commands().empty());
  Press(VK_RETURN);
  PumpDialog(d);
  EXPECT_EQ(text(plain), "c\r\nd");
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].id, IDOK);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
  Commands().clear();
  SetFocus(lines);
  Press(VK_ESCAPE);
  PumpDialog(d);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].id, IDCANCEL);
  EXPECT_EQ(text(lines), "a\r\nb");
}

TEST_F(DialogTest, EndDialogDuringInitReturnsWithoutShowing) {
  static bool shown;
  shown = false;
  auto proc = [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_INITDIALOG) EndDialog(d, 7);
    if (m == WM_SHOWWINDOW && w) shown = true;
    return m == WM_INITDIALOG;
  };
  EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(IDD_ORDER), nullptr, proc, 0), 7);
  EXPECT_FALSE(shown);
  EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(9999), nullptr, proc, 0), -1);
}

TEST_F(DialogTest, DialogItemNumbers) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL ok;
    UINT value;
  } cases[] = {{"123", FALSE, TRUE, 123},
               {"  42  ", TRUE, TRUE, 42},
               {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
               {"-5", FALSE, FALSE, 0},
               {"12a", TRUE, FALSE, 0},
               {"", TRUE, FALSE, 0},
               {"4294967295", FALSE, TRUE, 4294967295u},
               {"4294967296", FALSE, FALSE, 0},
               {"2147483648", TRUE, FALSE, 0},
               {"-2147483648", TRUE, TRUE, 0x80000000u}};
  for (const Case& c : cases) {
    SetDlgItemTextA(d, IDC_NAME, c.text);
    BOOL ok = -1;
    UINT v = GetDlgItemInt(d, IDC_NAME, &ok, c.isSigned);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  SetDlgItemInt(d, IDC_NAME, static_cast<UINT>(-17), TRUE);
  char buf[16];
  EXPECT_EQ(GetDlgItemTextA(d, IDC_NAME, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "-17");
  SetDlgItemInt(d, IDC_NAME, 4000000000u, FALSE);
  GetDlgItemTextA(d, IDC_NAME, buf, sizeof buf);
  EXPECT_STREQ(buf, "4000000000");
  EXPECT_EQ(GetDlgItemTextA(d, 9999, buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");
}

TEST_F(DialogTest, CloseBoxPostsCancel) {
  HWND d = Open(IDD_ORDER);
  ASSERT_TRUE(d);
  SendMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpDialog(d);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].id, IDCANCEL);
}

}  // namespace
