// Dialogs of the class library: the modal run on an in-memory template,
// initialisation and data exchange round trips, default buttons, ending
// from a timer and from OnInitDialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"

namespace {

// Runs dialogs from a template built in memory and from resource modules written to temporary
// files. DoModal blocks, so a modal test passes a script that DataDialog runs at its first idle
// message; the script reads or changes the controls and ends the dialog, and the test checks the
// members afterwards. Modeless tests create the window and call UpdateData themselves. Further
// dialogs end from a timer or during initialisation, and the last tests feed damaged or oversized
// templates through DialogModule, which swaps the process's resource handle while it lives.
enum : WORD {
  IDC_NAME = 1001,
  IDC_AGE = 1002,
  IDC_RATE = 1003,
  IDC_RADIO1 = 1010,
  IDC_RADIO2 = 1011,
  IDC_RADIO3 = 1012,
  IDC_COMBO = 1020,
  IDC_CHECK = 1030,
};

using Builder = platform::AfxDlgTemplateBuilder;

// A dialog with the controls the tests exchange with.
const Builder& TestTemplate() {
  // The builder is not freed, because dialogs keep only the pointer from Get() and may be
  // constructed at any point of the run.
  static Builder* b = [] {
    auto* t = new Builder(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 200, 140, "资料");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 10, 10, 80, 12, IDC_NAME, Builder::kEdit, "");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 26, 80, 12, IDC_AGE, Builder::kEdit, "");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 42, 80, 12, IDC_RATE, Builder::kEdit, "");
    // WS_GROUP on this button opens the radio group and WS_GROUP on the combo box closes it.
    // DDX_Radio starts here and counts through the group, so the three buttons have to stay
    // together and in this order.
    t->AddItem(WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 100, 10, 60, 10, IDC_RADIO1, Builder::kButton,
               "甲");
    t->AddItem(WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 100, 22, 60, 10, IDC_RADIO2, Builder::kButton, "乙");
    t->AddItem(WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 100, 34, 60, 10, IDC_RADIO3, Builder::kButton, "丙");
    // There is no CBS_SORT style, so an item's index is the order in which it was added.
    t->AddItem(WS_VISIBLE | WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 10, 60, 80, 60, IDC_COMBO,
               Builder::kComboBox, "");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 100, 60, 60, 10, IDC_CHECK, Builder::kButton, "会员");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, 120, 50, 14, IDOK, Builder::kButton, "确定");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 110, 120, 50, 14, IDCANCEL, Builder::kButton, "取消");
    return t;
  }();
  return *b;
}

std::string WindowTextOf(HWND h) {
  // The zeroed buffer gives an empty string if no text is copied; text over 255 bytes is cut.
  char buf[256] = {};
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

class DataDialog : public CDialog {
 public:
  CString m_strName = "张三";
  int m_nAge = 30;
  double m_dRate = 1.5;
  // A position counted from zero within the group, not a control id: 1 stands for IDC_RADIO2, and
  // -1 for no button checked.
  int m_nRadio = 1;
  // Index 2 is 三月, the third string added in OnInitDialog.
  int m_nCombo = 2;
  int m_nCheck = 1;
  BOOL m_bSawAttachedInInit = FALSE;
  HWND m_hFocusAfterInit = nullptr;
  // Runs once when the modal loop first goes idle (the dialog is up).
  std::function<void(DataDialog*)> m_script;
  int m_nKicks = 0;

  // This stores the template for a later DoModal and creates no window. Tests that want a modeless
  // dialog call Create or CreateIndirect on the same class.
  DataDialog() { InitModalIndirect(TestTemplate().Get()); }

  BOOL OnInitDialog() override {
    // Recorded before the base class is called, to show that the handle already leads to this
    // object when initialisation starts.
    m_bSawAttachedInInit = CWnd::FromHandlePermanent(m_hWnd) == this;
    // These come before the base call because its exchange selects item m_nCombo, which has to
    // exist by then.
    for (const char* s : {"一月", "二月", "三月", "四月"})
      SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, m_strName);
    // A check belongs directly after the exchange of its own field: it tests the value just
    // stored, and a refusal puts the focus on the control exchanged last.
    DDV_MaxChars(pDX, m_strName, 8);
    DDX_Text(pDX, IDC_AGE, m_nAge);
    DDV_MinMaxInt(pDX, m_nAge, 1, 120);
    DDX_Text(pDX, IDC_RATE, m_dRate);
    DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
    DDX_CBIndex(pDX, IDC_COMBO, m_nCombo);
    DDX_Check(pDX, IDC_CHECK, m_nCheck);
  }
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    // Counting before the script runs keeps it to one run, even if the script opens an inner modal
    // loop. The focus is noted first because the script may move it.
    if (m_nKicks++ == 0) {
      m_hFocusAfterInit = ::GetFocus();
      if (m_script) m_script(this);
    }
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DataDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class AfxDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain window outside the class library; tests that need it as a parent wrap it in a CWnd.
    owner_ = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
  }
  void TearDown() override { ::DestroyWindow(owner_); }
  HWND owner_ = nullptr;
};

TEST_F(AfxDialogTest, ModalRunLoadsTheControlsAndSavesThemOnOK) {
  CWnd ownerWnd;
  // Attach makes ownerWnd responsible for the handle, so the test ends with Detach; the window is
  // TearDown's to destroy.
  ownerWnd.Attach(owner_);
  DataDialog dlg;
  dlg.m_pParentWnd = &ownerWnd;
  BOOL bOwnerEnabledDuring = TRUE;
  std::string nameShown, ageShown, rateShown;
  dlg.m_script = [&](DataDialog* d) {
    // Has to be read inside the script, as the owner is enabled again by the time DoModal returns.
    bOwnerEnabledDuring = ::IsWindowEnabled(owner_);
    nameShown = WindowTextOf(::GetDlgItem(d->m_hWnd, IDC_NAME));
    ageShown = WindowTextOf(::GetDlgItem(d->m_hWnd, IDC_AGE));
    rateShown = WindowTextOf(::GetDlgItem(d->m_hWnd, IDC_RATE));
    EXPECT_EQ(::SendDlgItemMessageA(d->m_hWnd, IDC_RADIO2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendDlgItemMessageA(d->m_hWnd, IDC_COMBO, CB_GETCURSEL, 0, 0), 2);
    ::RedrawWindow(d->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    platform::SaveScreenForInspection("afxdlg.png");
    // The user edits and picks other values, then presses Enter.
    ::SetDlgItemTextA(d->m_hWnd, IDC_NAME, "李四");
    ::SetDlgItemTextA(d->m_hWnd, IDC_AGE, " 42 ");
    ::SetDlgItemTextA(d->m_hWnd, IDC_RATE, "2.25");
    ::CheckRadioButton(d->m_hWnd, IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
    ::SendDlgItemMessageA(d->m_hWnd, IDC_COMBO, CB_SETCURSEL, 0, 0);
    ::CheckDlgButton(d->m_hWnd, IDC_CHECK, BST_UNCHECKED);
    ::PostMessageA(d->m_hWnd, WM_COMMAND, IDOK, 0);
  };
  // The script posted IDOK, so it returns before the loop handles the command. OK then saves the
  // controls into the members, which is why they can be read below although the window is gone.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_bSawAttachedInInit);
  EXPECT_FALSE(bOwnerEnabledDuring);
  EXPECT_TRUE(::IsWindowEnabled(owner_));
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(nameShown, "张三");
  EXPECT_EQ(ageShown, "30");
  EXPECT_EQ(rateShown, "1.5");
  EXPECT_STREQ(dlg.m_strName, "李四");
  // The text was " 42 ", so the spaces around the number are ignored on saving.
  EXPECT_EQ(dlg.m_nAge, 42);
  EXPECT_DOUBLE_EQ(dlg.m_dRate, 2.25);
  // IDC_RADIO3 is the third button of the group, hence 2.
  EXPECT_EQ(dlg.m_nRadio, 2);
  EXPECT_EQ(dlg.m_nCombo, 0);
  EXPECT_EQ(dlg.m_nCheck, 0);
  // The first tab stop had the focus when the dialog came up.
  ownerWnd.Detach();
}

// A dialog run from a dialog (an input asked for by a manager window):
// when it ends, the outer dialog is active again with the focus inside it,
// so its keys (Esc, Enter, arrows) reach its controls.
TEST_F(AfxDialogTest, AnInnerDialogGivesTheOuterOneItsFocusBack) {
  CWnd ownerWnd;
  ownerWnd.Attach(owner_);
  // Both ways of closing are run, since OK passes through the data exchange and Cancel does not,
  // yet the focus must return either way.
  for (int endedBy : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(endedBy);
    DataDialog outer;
    outer.m_pParentWnd = &ownerWnd;
    HWND age = nullptr, activeAfter = nullptr, focusRoot = nullptr, outerWindow = nullptr;
    BOOL outerEnabledDuring = TRUE;
    outer.m_script = [&](DataDialog* d) {
      age = ::GetDlgItem(d->m_hWnd, IDC_AGE);
      ::SetFocus(age);
      DataDialog inner;
      inner.m_pParentWnd = d;
      inner.m_script = [&](DataDialog* i) {
        outerEnabledDuring = ::IsWindowEnabled(d->m_hWnd);
        // Ends the inner run with the code directly, without going through OnOK or OnCancel.
        i->EndDialog(endedBy);
      };
      inner.DoModal();
      // Taken between the end of the inner dialog and the end of the outer one; later the outer
      // window no longer exists.
      activeAfter = ::GetActiveWindow();
      // GA_ROOT climbs from the focused control to its top-level window, so the check holds for
      // whichever control of the outer dialog has the focus.
      focusRoot = ::GetAncestor(::GetFocus(), GA_ROOT);
      outerWindow = d->m_hWnd;
      d->EndDialog(IDCANCEL);
    };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_FALSE(outerEnabledDuring);
    EXPECT_NE(age, nullptr);
    EXPECT_EQ(activeAfter, outerWindow);
    EXPECT_EQ(focusRoot, outerWindow);
  }
  ownerWnd.Detach();
}

TEST_F(AfxDialogTest, FocusStartsOnTheFirstTabStop) {
  DataDialog dlg;
  HWND hName = nullptr;
  dlg.m_script = [&](DataDialog* d) {
    // Kept as a plain handle value for the comparison after the run, when the control itself is
    // gone.
    hName = ::GetDlgItem(d->m_hWnd, IDC_NAME);
    d->EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_hFocusAfterInit, hName);
}

TEST_F(AfxDialogTest, CancelLeavesTheMembersAlone) {
  DataDialog dlg;
  dlg.m_script = [](DataDialog* d) {
    ::SetDlgItemTextA(d->m_hWnd, IDC_AGE, "77");
    ::PostMessageA(d->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // 77 lies within 1 to 120 and would have been saved by OK, so the 30 shows that Cancel runs no
  // exchange.
  EXPECT_EQ(dlg.m_nAge, 30);
}

TEST_F(AfxDialogTest, AnInvalidValueKeepsTheDialogOpenWithTheFocusOnTheField) {
  platform::MessageBoxRecorder recorder;
  DataDialog dlg;
  int nFocusId = 0;
  // Start values that differ from the expected 0 and 2, so a selection that was not reported
  // cannot pass.
  DWORD dwSelStart = 9, dwSelEnd = 9;
  BOOL bStillOpen = FALSE;
  dlg.m_script = [&](DataDialog* d) {
    ::SetDlgItemTextA(d->m_hWnd, IDC_AGE, "4x");
    // Sent and not posted: the refusal, its prompt and the focus change are over when the next
    // line looks at them.
    d->SendMessage(WM_COMMAND, IDOK, 0);
    // A living window is not enough; the flag shows that the modal loop has not been told to stop.
    bStillOpen = ::IsWindow(d->m_hWnd) && (d->m_nFlags & WF_CONTINUEMODAL);
    nFocusId = ::GetDlgCtrlID(::GetFocus());
    ::SendMessageA(::GetFocus(), EM_GETSEL, (WPARAM)&dwSelStart, (LPARAM)&dwSelEnd);
    ::SetDlgItemTextA(d->m_hWnd, IDC_AGE, "5");
    // The second OK finds a valid 5 and ends the run, which also shows that the refusal left the
    // dialog usable.
    d->SendMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(bStillOpen);
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(recorder.Calls()[0].text, "请输入一个整数。");
  EXPECT_EQ(nFocusId, IDC_AGE);
  EXPECT_EQ(dwSelStart, 0u);  // the wrong text is selected for retyping
  // "4x" has two characters, so a selection from 0 to 2 covers the whole text.
  EXPECT_EQ(dwSelEnd, 2u);
  EXPECT_EQ(dlg.m_nAge, 5);
}

// ---- Ending ----

class TimerDialog : public CDialog {
 public:
  TimerDialog() { InitModalIndirect(TestTemplate().Get()); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(7, 500, nullptr);
    return TRUE;
  }
  void OnTimer(UINT_PTR nID) {
    // The timer is stopped before the dialog ends, so it cannot fire again while the window is
    // closing.
    KillTimer(nID);
    EndDialog(1234);
  }
  LRESULT OnKickIdle(WPARAM, LPARAM lCount) {
    // The idle count is zero at the start of an idle period, so the clock jumps once per period.
    // 600 ms is past the timer's 500, which makes it due without a real wait.
    if (lCount == 0) platform::FakeClock::Advance(600);  // time passes while the dialog waits
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TimerDialog, CDialog)
  ON_WM_TIMER()
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST_F(AfxDialogTest, AModalDialogEndsFromATimer) {
  SYSTEMTIME st{2024, 5, 0, 20, 10, 0, 0, 0};
  // Switched on before DoModal, because the timer is set while the dialog initialises and must be
  // measured on the same clock that is advanced later.
  platform::FakeClock::Enable(st);
  TimerDialog dlg;
  EXPECT_EQ(dlg.DoModal(), 1234);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  platform::FakeClock::Disable();
}

class EndsInInitDialog : public CDialog {
 public:
  EndsInInitDialog() { InitModalIndirect(TestTemplate().Get()); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Called before the modal loop has begun. The result has to be kept and the loop skipped,
    // otherwise DoModal would wait for a command nobody sends.
    EndDialog(55);
    return TRUE;
  }
};

TEST_F(AfxDialogTest, EndDialogDuringInitialisationEndsTheRunAtOnce) {
  EndsInInitDialog dlg;
  EXPECT_EQ(dlg.DoModal(), 55);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(AfxDialogTest, NoTemplateFailsWithMinusOne) {
  // Constructed without a template, so DoModal has nothing to create; the second dialog names a
  // resource id that does not exist. Both give -1, which cannot be mistaken for IDOK or IDCANCEL.
  CDialog dlg;
  EXPECT_EQ(dlg.DoModal(), -1);
  CDialog missing(54321u);
  EXPECT_EQ(missing.DoModal(), -1);
}

// A page-like dialog: Enter and Escape must not close it.
class StayOpenDialog : public DataDialog {
 public:
  int m_nOK = 0;
  // The base class is not called, so the data is not saved and the run does not end; the count
  // proves that the command arrived.
  void OnOK() override { ++m_nOK; }
};

TEST_F(AfxDialogTest, AnOnOKThatDoesNothingKeepsTheDialog) {
  StayOpenDialog dlg;
  BOOL bOpenAfterOK = FALSE;
  dlg.m_script = [&](DataDialog* d) {
    d->SendMessage(WM_COMMAND, IDOK, 0);
    bOpenAfterOK = (d->m_nFlags & WF_CONTINUEMODAL) != 0;
    // OnCancel is not overridden, so this still closes the dialog and lets DoModal return.
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(bOpenAfterOK);
  EXPECT_EQ(dlg.m_nOK, 1);
}

TEST_F(AfxDialogTest, ModelessDialogRoundTripsThroughUpdateData) {
  DataDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(TestTemplate().Get(), nullptr));
  // Creation has already loaded the members into the controls, without a call to UpdateData here.
  EXPECT_EQ(WindowTextOf(::GetDlgItem(dlg.m_hWnd, IDC_AGE)), "30");
  ::SetDlgItemTextA(dlg.m_hWnd, IDC_AGE, "65");
  ::CheckRadioButton(dlg.m_hWnd, IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_nAge, 65);
  EXPECT_EQ(dlg.m_nRadio, 0);
  dlg.m_nRadio = -1;  // none checked
  EXPECT_TRUE(dlg.UpdateData(FALSE));
  // -1 has to clear the button checked before as well, not just skip the group; saving then reads
  // the empty group back as -1.
  for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO3})
    EXPECT_EQ(::IsDlgButtonChecked(dlg.m_hWnd, id), (UINT)BST_UNCHECKED);
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_nRadio, -1);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(AfxDialogTest, DefaultButtonAndDialogUnits) {
  DataDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(TestTemplate().Get(), nullptr));
  // The reply packs two values: the button's id in the low word and a marker in the high word that
  // a default exists.
  EXPECT_EQ(LOWORD(dlg.GetDefID()), IDOK);
  EXPECT_EQ(HIWORD(dlg.GetDefID()), DC_HASDEFID);
  dlg.SetDefID(IDCANCEL);
  EXPECT_EQ(LOWORD(dlg.GetDefID()), IDCANCEL);
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height, so 4 by 8 units map to exactly one base unit each way.
  CRect rc(0, 0, 4, 8);
  dlg.MapDialogRect(&rc);
  SIZE base = platform::DialogBaseUnits(dlg.m_hWnd);
  EXPECT_EQ(rc.Width(), base.cx);
  EXPECT_EQ(rc.Height(), base.cy);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_RATE));
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_RATE);
  // The tab order leads from the rate field to the radio group, where m_nRadio = 1 has checked the
  // second button.
  dlg.NextDlgCtrl();
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_RADIO2);  // the group's checked button
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// A resource module (the .res layout) holding RT_DIALOG templates, written
// to a file of its own and loaded as data.
class DialogModule {
 public:
  // Builds the resource bytes, writes them to a temporary file, loads that as data and makes it
  // the module in which dialog ids are looked up. A failed load leaves the handle as it was and
  // get() null, so tests assert get() first.
  explicit DialogModule(const std::vector<std::pair<WORD, std::vector<BYTE>>>& dialogs) {
    std::vector<BYTE> res;
    // A .res file opens with an empty entry of type 0 and name 0; the real resources follow it.
    Append(res, 0, 0, {});
    for (const auto& d : dialogs) Append(res, 5 /* RT_DIALOG */, d.first, d.second);
    // An array and not a pointer to a literal, because mkstemp writes the unique name over the X
    // characters; path_ is copied after that.
    char name[] = "/tmp/tams_dialog_moduleXXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    if (fd >= 0) {
      EXPECT_EQ(write(fd, res.data(), res.size()), static_cast<ssize_t>(res.size()));
      close(fd);
    }
    module_ = ::LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Remembered before the switch, so the destructor can put it back.
    previous_ = AfxGetResourceHandle();
    if (module_) AfxSetResourceHandle(module_);
  }
  // The old handle is restored before the library is freed, so lookups do not go to an unloaded
  // module. Objects declared after the module are destroyed before it.
  ~DialogModule() {
    AfxSetResourceHandle(previous_);
    if (module_) ::FreeLibrary(module_);
    unlink(path_.c_str());
  }
  HMODULE get() const { return module_; }

 private:
  // Low byte first, as the format needs: 0x1030 is stored as 30 10.
  static void Put16(std::vector<BYTE>& out, WORD v) {
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
  }
  static void Put32(std::vector<BYTE>& out, DWORD v) {
    Put16(out, static_cast<WORD>(v));
    Put16(out, static_cast<WORD>(v >> 16));
  }
  // Writes one entry: sizes, type, name, fixed fields, data. The header adds up to 4 + 4 + 8 + 4 +
  // 2 + 2 + 4 + 4 = 32 bytes, the number stored in its second field, so a change to the fields
  // must change that too.
  static void Append(std::vector<BYTE>& out, WORD type, WORD name, const std::vector<BYTE>& data) {
    // The length without padding, and so the limit a reader of the template has to respect.
    Put32(out, static_cast<DWORD>(data.size()));
    Put32(out, 32);  // the header's size
    // 0xFFFF announces that a number follows in place of a string, for the type and for the name.
    for (WORD w : {WORD(0xFFFF), type, WORD(0xFFFF), name}) Put16(out, w);
    Put32(out, 0);       // data version
    Put16(out, 0x1030);  // memory flags
    Put16(out, 0);       // language
    Put32(out, 0);
    Put32(out, 0);
    // Zeros fill the entry up to a multiple of four, where the next header must start; 10 bytes of
    // data get 2 bytes of padding.
    out.insert(out.end(), data.begin(), data.end());
    while (out.size() % 4) out.push_back(0);
  }
  std::string path_;
  HMODULE module_ = nullptr;
  HINSTANCE previous_ = nullptr;
};

std::vector<BYTE> FromHex(const char* hex) {
  std::vector<BYTE> out;
  // Two digits make one byte, so "1f" gives 31; a single digit left at the end is dropped.
  for (const char* p = hex; p[0] && p[1]; p += 2) out.push_back(static_cast<BYTE>(std::stoi(std::string(p, 2), nullptr, 16)));
  return out;
}

// Templates cut short in a resource: each creation path reads the template
// within the resource's size and fails, where it read past the resource's
// end before. A whole template of the same module still works.
TEST_F(AfxDialogTest, TemplatesCutShortInTheResourceFailTheirCreation) {
  const Builder& whole = TestTemplate();
  // A copy of the template's bytes, which can be shortened without touching the builder shared by
  // the other tests.
  std::vector<BYTE> good(reinterpret_cast<const BYTE*>(whole.Get()),
                         reinterpret_cast<const BYTE*>(whole.Get()) + whole.Size());
  // An extended template whose caption runs past its 20 bytes.
  const std::vector<BYTE> extended = FromHex("0100ffffcc2d000000000065006c000000000000");
  // The whole template less its last item's end, and less all but its header.
  std::vector<BYTE> lessItem(good.begin(), good.end() - 6), header(good.begin(), good.begin() + 10);
  // The whole template sits beside the cut ones, so its success below shows that the failures come
  // from the templates and not from the module.
  DialogModule module({{700, extended}, {701, lessItem}, {702, header}, {710, good}});
  ASSERT_NE(module.get(), nullptr);
  // Each cut template goes through three routes: a modeless dialog, a modal one and a dialog bar.
  // They must fail cleanly, with no window left or with -1.
  for (UINT id : {700u, 701u, 702u}) {
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(id, nullptr)) << id;
    EXPECT_EQ(modeless.m_hWnd, nullptr) << id;
    CDialog modal(id);
    EXPECT_EQ(modal.DoModal(), -1) << id;
    // A frame window deletes itself when its window is destroyed, so it is made with new and ended
    // by DestroyWindow, without a delete.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "frame"));
    CDialogBar bar;
    EXPECT_FALSE(bar.Create(frame, id, CBRS_TOP, 0xE801)) << id;
    frame->DestroyWindow();
  }
  // DataDialog runs its full exchange on creation, so this succeeds only if the controls of the
  // whole template are there.
  DataDialog modeless;
  EXPECT_TRUE(modeless.Create(710u, nullptr));
  modeless.DestroyWindow();
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame"));
  CDialogBar bar;
  EXPECT_TRUE(bar.Create(frame, 710u, CBRS_TOP, 0xE801));
  frame->DestroyWindow();
}

// A template as large as its fields allow (32767 x 32767 dialog units,
// about 57000 pixels a side) makes a dialog kept within the platform's
// window sizes, with a bounded backing surface, not gigabytes.
TEST_F(AfxDialogTest, AHugeTemplateMakesAClampedDialog) {
  Builder huge(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 32767, 32767, "大");
  // The button lies near the far corner, reaching to 32700 units, so an item also has coordinates
  // far beyond a normal window.
  huge.AddItem(WS_VISIBLE | BS_PUSHBUTTON, 0, 32000, 32000, 700, 700, IDOK, Builder::kButton, "确定");
  std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(huge.Get()),
                          reinterpret_cast<const BYTE*>(huge.Get()) + huge.Size());
  DialogModule module({{720, bytes}});
  ASSERT_NE(module.get(), nullptr);
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(720u, nullptr));
  CRect rc;
  dlg.GetWindowRect(&rc);
  EXPECT_LE(rc.Width(), 32767);
  EXPECT_LE(rc.Height(), 32767);
  // A lower bound as well, so that a dialog collapsed to a tiny size would not count as clamped.
  EXPECT_GT(rc.Width(), 10000);
  dlg.DestroyWindow();
}

// A dialog larger than the work area (a wide record form on a small
// screen) is placed with its top-left corner on the work area, however it
// is centred: by its template's style, against its owner, or by the class
// library's centring after it is made.
TEST_F(AfxDialogTest, ADialogLargerThanTheWorkAreaKeepsItsTopLeftCornerOnIt) {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  CFrameWnd* owner = new CFrameWnd;
  ASSERT_TRUE(owner->Create(nullptr, "owner"));
  // Near the bottom right corner: the owner's centre is at right - 175 and bottom - 125, so a
  // dialog simply centred on it would not start at the work area's corner.
  owner->SetWindowPos(nullptr, work.right - 300, work.bottom - 200, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  owner->ShowWindow(SW_SHOWNA);
  struct Case {
    const char* what;
    DWORD style;
    bool withOwner;
    bool centred;
  } cases[] = {
      {"centred by its style", DS_CENTER, false, false},
      {"placed against its owner", 0, true, false},
      {"centred on its owner afterwards", 0, true, true},
      {"centred on the screen afterwards", 0, false, true},
  };
  // Goes up with each case, so a case has a resource id of its own, 730 to 733.
  UINT id = 730;
  for (const Case& c : cases) {
    // Far wider and higher than any work area at 9 points.
    Builder wide(c.style | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 40, 30, 2000, 1200, "新客");
    wide.AddItem(WS_VISIBLE | BS_PUSHBUTTON, 0, 1900, 1150, 60, 14, IDOK, Builder::kButton, "确认添加");
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(wide.Get()),
                            reinterpret_cast<const BYTE*>(wide.Get()) + wide.Size());
    // Declared before dlg and local to the loop body, so the previous resource handle is back
    // before the next case loads its module.
    DialogModule module({{id, bytes}});
    ASSERT_NE(module.get(), nullptr);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(id, c.withOwner ? owner : nullptr)) << c.what;
    // Moves a window that creation has already placed, so the corner rule is tested a second time
    // on a separate path.
    if (c.centred) dlg.CenterWindow();
    CRect rc;
    dlg.GetWindowRect(&rc);
    // Checks the premise: on a work area wider than the dialog, the corner checks below would not
    // test the oversized case.
    EXPECT_GT(rc.Width(), work.right - work.left) << c.what;
    EXPECT_EQ(rc.left, work.left) << c.what;
    EXPECT_EQ(rc.top, work.top) << c.what;
    dlg.DestroyWindow();
    ++id;
  }
  owner->DestroyWindow();
}

}  // namespace
