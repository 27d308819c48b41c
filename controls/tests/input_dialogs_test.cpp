// The shared input dialogs, run modally on their own templates: each test
// script acts once the dialog is up, as a user would.
#include "controls/input_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/fit_to_text.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/kernel/clock.h"

namespace {

// A dialog class that runs `script` once when its modal loop first idles.
#define SCRIPTED_DIALOG(Name, Base)                      \
  class Name : public Base {                             \
   public:                                               \
    using Base::Base;                                    \
    std::function<void(Name*)> script;                   \
    LRESULT OnKickIdle(WPARAM, LPARAM) {                 \
      if (!ran_) {                                       \
        ran_ = true;                                     \
        if (script) script(this);                        \
      }                                                  \
      return FALSE;                                      \
    }                                                    \
                                                         \
   private:                                              \
    bool ran_ = false;                                   \
    DECLARE_MESSAGE_MAP()                                \
  };                                                     \
  BEGIN_MESSAGE_MAP(Name, Base)                          \
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)                  \
  END_MESSAGE_MAP()

// Each of these classes inherits its base's constructors, so BirthdayInput takes the same
// arguments as the dialog it wraps. The flag ran_ is set before the script is called, so an idle
// message that arrives while the script is still running can't start it again. One dialog object
// therefore runs its script once, and a test that needs another run creates another object.
SCRIPTED_DIALOG(TextInput, dlg_input)
SCRIPTED_DIALOG(DateInput, dlg_dateinput)
SCRIPTED_DIALOG(BirthdayInput, dlg_input_shengri)
SCRIPTED_DIALOG(ComboInput, dlg_Input_ComboBox)

std::string TextOf(CWnd* dlg, int id) {
  // The text is copied out while the controls still exist. The tests keep such copies in their own
  // locals and compare them once DoModal has returned and the windows are gone.
  CString text;
  dlg->GetDlgItemText(id, text);
  return std::string(text.GetString());
}

// IsWindowVisible also looks at the parents, so the answer means something only while the dialog
// itself is on the screen. Call it from within a script, not after DoModal.
bool Visible(CWnd* dlg, int id) { return ::IsWindowVisible(dlg->GetDlgItem(id)->GetSafeHwnd()) != FALSE; }

// SendMessage returns only after the dialog has handled the command, so the next line of a script
// already sees the outcome, be it a refusal or a closing dialog.
void Press(CWnd* dlg, int id) { dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Ending a modal dialog only clears WF_CONTINUEMODAL; the window is destroyed later, when the loop
// unwinds. Inside a script the window still exists after a successful OK, so IsWindow alone would
// report an accepted dialog as open.
bool StillOpen(CWnd* dlg) { return ::IsWindow(dlg->GetSafeHwnd()) && (dlg->m_nFlags & WF_CONTINUEMODAL); }

// Fixes the clock at 2024-03-05 for every test here. The expected fallbacks "2024-03-05" and
// "2024-03" in the date cases come from this day and must change along with it.
class InputDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    // As the program starts: the date dialogs register the picker themselves.
    const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    // ICC_WIN95_CLASSES does not cover the date and time picker, so the date tests also depend on
    // the registration done by the dialogs.
    InitCommonControlsEx(&icc);
    SYSTEMTIME now{};
    now.wYear = 2024;
    now.wMonth = 3;
    now.wDay = 5;
    now.wHour = 10;
    platform::FakeClock::Enable(now);
  }
  // The clock is global to the process, so it is released here to keep the fixed day out of tests
  // that run later.
  void TearDown() override { platform::FakeClock::Disable(); }
};

// strText works in both directions: going in, entries 0 and 1 are the prompts and entry 2 the
// caption of OK; coming out, entries 0 and 1 hold the entered texts. Entry 1 is left empty here,
// and that is what hides the second line.
TEST_F(InputDialogsTest, OneLineRequestHidesTheSecondLine) {
  TextInput dlg;
  dlg.m_request.strTitle = "添加景点";
  dlg.m_request.strText[0] = "景点名称:";
  dlg.m_request.strText[2] = "添加";
  dlg.m_request.strValue[1] = "旧值";
  std::string caption, prompt, ok;
  bool secondPrompt = true, secondEdit = true;
  dlg.script = [&](TextInput* d) {
    CString text;
    d->GetWindowText(text);
    caption = text.GetString();
    prompt = TextOf(d, IDC_INPUT_PROMPT1);
    ok = TextOf(d, IDOK);
    secondPrompt = Visible(d, IDC_INPUT_PROMPT2);
    secondEdit = Visible(d, IDC_INPUT_EDIT2);
    d->SetDlgItemText(IDC_INPUT_EDIT1, "  外滩  ");
    Press(d, IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(caption, "添加景点");
  EXPECT_EQ(prompt, "景点名称:");
  EXPECT_EQ(ok, "添加");
  EXPECT_FALSE(secondPrompt);
  EXPECT_FALSE(secondEdit);
  EXPECT_STREQ(dlg.m_request.strText[0], "外滩");
  // The hidden line hands back its initial text.
  EXPECT_STREQ(dlg.m_request.strText[1], "旧值");
}

// Masking is decided for each line from its own prompt: the second case masks the password line
// and leaves the administrator's name readable.
TEST_F(InputDialogsTest, PasswordPromptsMaskTheirLines) {
  struct Case {
    const char* first;
    const char* second;
    bool maskFirst, maskSecond;
  } const cases[] = {
      {"新密码:", "重输密码:", true, true},
      {"管理员:", "密码:", false, true},
      {"用户名:", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TextInput dlg;
    dlg.m_request.strText[0] = c.first;
    dlg.m_request.strText[1] = c.second;
    // 1 is neither '*' nor '\0', so a script that never ran would fail both expectations instead
    // of passing the unmasked case.
    char first = 1, second = 1;
    dlg.script = [&](TextInput* d) {
      first = static_cast<char>(d->SendDlgItemMessage(IDC_INPUT_EDIT1, EM_GETPASSWORDCHAR, 0, 0));
      second = static_cast<char>(d->SendDlgItemMessage(IDC_INPUT_EDIT2, EM_GETPASSWORDCHAR, 0, 0));
      Press(d, IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(first, c.maskFirst ? '*' : '\0');
    EXPECT_EQ(second, c.maskSecond ? '*' : '\0');
  }
}

// Three presses of OK: the first is refused for the first line, the second for the second line,
// and the third is accepted with an empty second line. That gives two message boxes in all.
TEST_F(InputDialogsTest, TrimsAndRefusesAnAsterisk) {
  platform::MessageBoxRecorder boxes;
  TextInput dlg;
  dlg.m_request.strText[0] = "姓名:";
  dlg.m_request.strText[1] = "电话:";
  bool openAfterFirst = false, openAfterSecond = false;
  std::string keptAfterRefusal;
  dlg.script = [&](TextInput* d) {
    d->SetDlgItemText(IDC_INPUT_EDIT1, " a*b ");
    Press(d, IDOK);
    openAfterFirst = StillOpen(d);
    // The refused text has already been trimmed and stored over the prompt in the request: " a*b "
    // is found there as "a*b".
    keptAfterRefusal = d->m_request.strText[0].GetString();
    // Only the ends are trimmed: the leading spaces and the tab go, the space inside the name
    // stays.
    d->SetDlgItemText(IDC_INPUT_EDIT1, "  张 三\t");
    d->SetDlgItemText(IDC_INPUT_EDIT2, "138*");
    Press(d, IDOK);
    openAfterSecond = StillOpen(d);
    d->SetDlgItemText(IDC_INPUT_EDIT2, "   ");
    Press(d, IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(openAfterFirst);
  EXPECT_TRUE(openAfterSecond);
  EXPECT_EQ(keptAfterRefusal, "a*b");
  ASSERT_EQ(boxes.Calls().size(), 2u);
  EXPECT_EQ(boxes.Calls()[0].text, "输入非法，不允许包含 * ");
  // The low four bits of the type hold the set of buttons; the mask drops icon and other flags,
  // which this test leaves open.
  EXPECT_EQ(boxes.Calls()[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_STREQ(dlg.m_request.strText[0], "张 三");
  EXPECT_STREQ(dlg.m_request.strText[1], "");
}

TEST_F(InputDialogsTest, EscapeLeavesTheRequestAlone) {
  TextInput dlg;
  dlg.m_request.strText[0] = "套系名称:";
  dlg.m_request.strValue[0] = "经典";
  std::string shown;
  dlg.script = [&](TextInput* d) {
    shown = TextOf(d, IDC_INPUT_EDIT1);
    d->SetDlgItemText(IDC_INPUT_EDIT1, "豪华");
    Press(d, IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(shown, "经典");
  // Entry 0 still holds the prompt, neither the initial value nor the text typed before the
  // cancel.
  EXPECT_STREQ(dlg.m_request.strText[0], "套系名称:");
}

void FillDateRequest(DateInputRequest& r, const char* value) {
  r.strTitle = "输入订单日期";
  r.strPrompt = "订单日期:";
  // The extra text is both the caption of the extra button and the value handed back when that
  // button is pressed.
  r.strExtra = "未填写";
  r.strOK = "确定";
  r.strValue = value;
}

TEST_F(InputDialogsTest, DateInputShowsTheValueAndReturnsItPadded) {
  struct Case {
    const char* value;
    const char* shown;
  } const cases[] = {
      {"2009-3-5", "2009-03-05"},
      {"未填写", "2024-03-05"},   // not a date: today
      {"2023-2-30", "2024-03-05"},  // no such day: today
      {"", "2024-03-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DateInput dlg;
    FillDateRequest(dlg.m_request, c.value);
    std::string shown, caption, prompt, extra;
    bool extraVisible = false;
    dlg.script = [&](DateInput* d) {
      shown = TextOf(d, IDC_DATEINPUT_PICKER);
      CString text;
      d->GetWindowText(text);
      caption = text.GetString();
      prompt = TextOf(d, IDC_DATEINPUT_PROMPT);
      extra = TextOf(d, IDC_DATEINPUT_EXTRA);
      extraVisible = Visible(d, IDC_DATEINPUT_EXTRA);
      Press(d, IDOK);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, c.shown);
    EXPECT_STREQ(dlg.m_request.strValue, c.shown);
    EXPECT_EQ(caption, "输入订单日期");
    EXPECT_EQ(prompt, "订单日期:");
    EXPECT_EQ(extra, "未填写");
    EXPECT_TRUE(extraVisible);
  }
}

// Today and the extra button close the dialog with IDOK by themselves, without a separate press of
// OK. Cancel leaves the value exactly as given, not even padded.
TEST_F(InputDialogsTest, DateInputButtonsTodayExtraAndCancel) {
  {
    DateInput dlg;
    FillDateRequest(dlg.m_request, "2009-3-5");
    dlg.script = [](DateInput* d) { Press(d, IDC_DATEINPUT_TODAY); };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_request.strValue, "2024-03-05");
  }
  {
    DateInput dlg;
    FillDateRequest(dlg.m_request, "2009-3-5");
    dlg.script = [](DateInput* d) { Press(d, IDC_DATEINPUT_EXTRA); };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_request.strValue, "未填写");
  }
  {
    DateInput dlg;
    FillDateRequest(dlg.m_request, "2009-3-5");
    dlg.script = [](DateInput* d) { Press(d, IDCANCEL); };
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_request.strValue, "2009-3-5");
  }
  {
    DateInput dlg;
    FillDateRequest(dlg.m_request, "2009-3-5");
    dlg.m_request.strExtra.Empty();
    // Starts as true so that the check below fails if the script never ran.
    bool extraVisible = true;
    dlg.script = [&](DateInput* d) {
      extraVisible = Visible(d, IDC_DATEINPUT_EXTRA);
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_FALSE(extraVisible);
  }
}

// A year outside 1941 to 2099 moves to the nearer end and the month is kept: 1930-6 becomes
// 1941-06. In the last case year and month fall back to today's, yet the calendar still holds day
// 30 from the constructor.
TEST_F(InputDialogsTest, BirthdayYearsAreClampedToTheCalendar) {
  struct Case {
    int year, month, day;
    bool lunar;
    const char* shown;
    int calendarYear, calendarMonth;
  } const cases[] = {
      {1930, 6, 15, false, "1941-06", 1941, 6},
      {2150, 1, 1, false, "2099-01", 2099, 1},
      {1985, 3, 20, true, "1985-03", 1985, 3},
      // Lunar 2-30 is no Gregorian date: the picker stays on today.
      {2023, 2, 30, true, "2024-03", 2024, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    BirthdayInput dlg("先生生日", c.year, c.month, c.day, c.lunar);
    std::string shown, kind;
    int calendarYear = 0, calendarMonth = 0, calendarDay = 0;
    // Seeded with the opposite of the expected value, so it must really be read from the calendar.
    bool calendarLunar = !c.lunar;
    dlg.script = [&](BirthdayInput* d) {
      shown = TextOf(d, IDC_SHENGRI_PICKER);
      kind = TextOf(d, IDC_SHENGRI_KIND);
      calendarYear = d->m_calendar.m_nYear;
      calendarMonth = d->m_calendar.m_nMonth;
      calendarDay = d->m_calendar.GetDay();
      calendarLunar = d->m_calendar.m_bLunar;
      Press(d, IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(kind, c.lunar ? "农历" : "公历");
    EXPECT_EQ(calendarYear, c.calendarYear);
    EXPECT_EQ(calendarMonth, c.calendarMonth);
    EXPECT_EQ(calendarDay, c.day);
    EXPECT_EQ(calendarLunar, c.lunar);
    EXPECT_TRUE(dlg.m_strResultDate.IsEmpty());
  }
}

TEST_F(InputDialogsTest, BirthdayOkReturnsTheShownMonthAndChosenDay) {
  BirthdayInput dlg("小姐生日", 1985, 3, 20, false);
  dlg.script = [](BirthdayInput* d) { Press(d, IDOK); };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_strResultDate, "1985-03-20");
  EXPECT_STREQ(dlg.m_strResultKind, "公历");
}

// The month picker shares its row with the kind's list, top and height,
// and stays above the calendar.
TEST_F(InputDialogsTest, BirthdayPickerSharesItsRowWithTheKindAboveTheCalendar) {
  BirthdayInput dlg("小姐生日", 1985, 3, 20, false);
  CRect picker, kind, calendar;
  dlg.script = [&](BirthdayInput* d) {
    // All three rectangles are in screen coordinates, so they can be compared without conversion.
    d->m_picker.GetWindowRect(&picker);
    d->m_comboKind.GetWindowRect(&kind);
    d->GetDlgItem(IDC_SHENGRI_CALENDAR)->GetWindowRect(&calendar);
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(picker.top, kind.top);
  EXPECT_EQ(picker.Height(), kind.Height());
  EXPECT_GT(picker.left, kind.right);
  EXPECT_LT(picker.bottom, calendar.top);
}

// Day 30 does not exist in this month, so the first OK is refused with a message box. After a
// click on a day, the second OK is accepted.
TEST_F(InputDialogsTest, BirthdayWithoutAShownDayAsksForOne) {
  platform::MessageBoxRecorder boxes;
  // Lunar 2023-1 has 29 days; it starts on a Sunday (first row, column 0).
  BirthdayInput dlg("先生生日", 2023, 1, 30, true);
  bool openAfterRefusal = false;
  dlg.script = [&](BirthdayInput* d) {
    Press(d, IDOK);
    openAfterRefusal = StillOpen(d);
    CRect rc;
    d->m_calendar.GetClientRect(&rc);
    // The middle of column 1 out of seven is (1 + 0.5) / 7 = 3/14 of the width. The multiplication
    // has to come first, since 3 / 14 in integers is 0.
    const int x = rc.Width() * 3 / 14;  // column 1
    // Likewise (1 + 0.5) / 6 = 3/12 of the height, for six rows.
    const int y = rc.Height() * 3 / 12;  // row 1
    d->m_calendar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    d->m_calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    d->m_calendar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Press(d, IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "请选择日期!");
  EXPECT_STREQ(dlg.m_strResultDate, "2023-01-02");
  EXPECT_STREQ(dlg.m_strResultKind, "农历");
}

TEST_F(InputDialogsTest, BirthdayKindChangeAndNotFilled) {
  BirthdayInput dlg("宝宝生日", 2023, 2, 1, false);
  bool lunarAfterChange = false;
  bool leapAfterChange = true;
  dlg.script = [&](BirthdayInput* d) {
    // Set by hand so that finding it cleared afterwards proves that the change of kind reset it.
    d->m_calendar.m_bLeapMonth = true;
    d->m_comboKind.SetCurSel(1);
    // SetCurSel does not notify the parent, so the message a user's choice would cause is sent
    // explicitly.
    d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SHENGRI_KIND, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(d->m_comboKind.GetSafeHwnd()));
    lunarAfterChange = d->m_calendar.m_bLunar;
    leapAfterChange = d->m_calendar.m_bLeapMonth;
    Press(d, IDC_SHENGRI_NOT_FILLED);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(lunarAfterChange);
  EXPECT_FALSE(leapAfterChange);  // every synchronisation shows the ordinary month
  // The button replaces only the date; the kind chosen before it is still returned.
  EXPECT_STREQ(dlg.m_strResultDate, "未填写");
  EXPECT_STREQ(dlg.m_strResultKind, "农历");
}

TEST_F(InputDialogsTest, ComboInputOffersItsItemsInOrder) {
  ComboInput dlg;
  dlg.m_strTitle = "选择来源";
  dlg.m_strPrompt = "客户来源:";
  dlg.m_strOK = "选定";
  dlg.m_items = {"朋友介绍", "网络", "路过"};
  dlg.m_nInitialSel = 1;
  int count = 0, selected = -1;
  std::string first, prompt, ok;
  dlg.script = [&](ComboInput* d) {
    CComboBox* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_INPUT_COMBOBOX_LIST));
    count = combo->GetCount();
    selected = combo->GetCurSel();
    CString text;
    // Entry 0 must be the first item given; a list that sorted its entries could put another one
    // there.
    combo->GetLBText(0, text);
    first = text.GetString();
    prompt = TextOf(d, IDC_INPUT_COMBOBOX_PROMPT);
    ok = TextOf(d, IDOK);
    combo->SetCurSel(2);
    Press(d, IDOK);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(first, "朋友介绍");
  EXPECT_EQ(prompt, "客户来源:");
  EXPECT_EQ(ok, "选定");
  // The result is the text of the chosen entry, not its index: entry 2, counted from zero, is the
  // third item.
  EXPECT_STREQ(dlg.m_strResult, "路过");
}

}  // namespace
