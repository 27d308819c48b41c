// Data exchange and validation: what each exchange accepts, and the
// library's prompts (with their limits) for what it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/afx/afx_win.h"

namespace {

// Runs single exchanges against a live dialog holding one edit box and one list box. A test hands
// the dialog a lambda of DDX and DDV calls; UpdateData(TRUE) then moves control contents into the
// test's variables and UpdateData(FALSE) moves them back. The Save helper puts text in the edit
// box, saves once and returns the prompt that came up, so a test can compare a refusal word for
// word. The lambdas capture test locals by reference, so a new one has to be installed before
// UpdateData runs for another test variable.
constexpr WORD IDC_FIELD = 1001;
constexpr WORD IDC_LIST = 1002;

const platform::AfxDlgTemplateBuilder& FieldTemplate() {
  // Built on the first call and kept for the life of the process, so the pointer from Get() stays
  // valid for later tests.
  static auto* b = [] {
    using B = platform::AfxDlgTemplateBuilder;
    auto* t = new B(WS_POPUP | WS_CAPTION, 0, 0, 0, 160, 100, "ddx");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 5, 5, 100, 12, IDC_FIELD, B::kEdit, "");
    t->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | WS_VSCROLL, 0, 5, 20, 100, 60, IDC_LIST,
               B::kListBox, "");
    return t;
  }();
  return *b;
}

// A modeless dialog whose exchange is whatever the test sets.
class ExchangeDialog : public CDialog {
 public:
  std::function<void(CDataExchange*)> m_exchange;
  void DoDataExchange(CDataExchange* pDX) override {
    // Creating the dialog already runs an exchange, before a test has set one, and calling an
    // empty std::function would throw.
    if (m_exchange) m_exchange(pDX);
  }
};

class AfxDdxTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the bodies can use the window without
  // checking it.
  void SetUp() override { ASSERT_TRUE(dlg_.CreateIndirect(FieldTemplate().Get(), nullptr)); }
  void TearDown() override { dlg_.DestroyWindow(); }
  // Saves `text` through `exchange`; the prompt shown, or "" when none.
  std::string Save(const char* text, std::function<void(CDataExchange*)> exchange, BOOL* pOK = nullptr) {
    // The recorder has to exist before UpdateData, because the prompt comes up inside that call. A
    // fresh one per Save keeps earlier prompts out of the result.
    platform::MessageBoxRecorder recorder;
    ::SetDlgItemTextA(dlg_.m_hWnd, IDC_FIELD, text);
    dlg_.m_exchange = std::move(exchange);
    BOOL ok = dlg_.UpdateData(TRUE);
    if (pOK) *pOK = ok;
    // Ties the two signs of failure together: UpdateData returns FALSE exactly when a prompt was
    // shown.
    EXPECT_EQ(ok, recorder.Calls().empty());
    return recorder.Calls().empty() ? std::string() : recorder.Calls()[0].text;
  }
  ExchangeDialog dlg_;
};

TEST_F(AfxDdxTest, NumbersParseAsTheLibraryReadsThem) {
  struct Case {
    const char* text;
    const char* prompt;  // "" accepted
  };
  // White space around a number is accepted but not inside it. 2147483647 is the largest int, so
  // the next value up is refused rather than wrapped.
  const Case ints[] = {{"12", ""},       {"  -7\t", ""},   {"2147483647", ""}, {"2147483648", "请输入一个整数。"},
                       {"", "请输入一个整数。"}, {"1 2", "请输入一个整数。"}, {"abc", "请输入一个整数。"},
                       {"0x10", "请输入一个整数。"}};
  for (const Case& c : ints) {
    int v = -1;
    EXPECT_EQ(Save(c.text, [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, v); }), c.prompt) << c.text;
  }
  int v = 0;
  Save(" -7\t", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, v); });
  EXPECT_EQ(v, -7);

  UINT u = 0;
  // A minus sign is refused for an unsigned target; wrapping would have turned -1 into 4294967295,
  // which the next line shows is a valid value of its own.
  EXPECT_EQ(Save("-1", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, u); }), "请输入一个正整数。");
  EXPECT_EQ(Save("4294967295", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, u); }), "");
  EXPECT_EQ(u, 4294967295u);

  BYTE b = 0;
  // 300 does not fit a BYTE and would become 44 if it were cut to eight bits. The prompt names the
  // type's limits, unlike the one for short below.
  EXPECT_EQ(Save("300", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, b); }),
            "请输入一个介于 0 和 255 之间的整数。");
  EXPECT_EQ(Save("255", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, b); }), "");
  EXPECT_EQ(b, 255);

  short s = 0;
  // 40000 is a valid int but lies above 32767, the largest short.
  EXPECT_EQ(Save("40000", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, s); }), "请输入一个整数。");

  double d = 0;
  EXPECT_EQ(Save("3.5e2", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, d); }), "");
  EXPECT_DOUBLE_EQ(d, 350.0);
  // The decimal separator is the point; the comma is not read as one, and the text is not cut to 3
  // either.
  EXPECT_EQ(Save("3,5", [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, d); }), "请输入一个数字。");
}

TEST_F(AfxDdxTest, ValuesAreWrittenBackInTheirShortestForm) {
  char buf[64];
  double d = 0.1;
  // A third has no finite decimal form, so the expected 0.333333 shows a float written with six
  // significant digits.
  float f = 1.0f / 3;
  int n = -42;
  for (auto& [exchange, expected] : std::initializer_list<std::pair<std::function<void(CDataExchange*)>, const char*>>{
           {[&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, d); }, "0.1"},
           {[&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, f); }, "0.333333"},
           {[&](CDataExchange* pDX) { DDX_Text(pDX, IDC_FIELD, n); }, "-42"}}) {
    dlg_.m_exchange = exchange;
    ASSERT_TRUE(dlg_.UpdateData(FALSE));
    ::GetDlgItemTextA(dlg_.m_hWnd, IDC_FIELD, buf, sizeof buf);
    EXPECT_STREQ(buf, expected);
  }
}

TEST_F(AfxDdxTest, RangeChecksNameTheirLimits) {
  int n = 0;
  EXPECT_EQ(Save("0", [&](CDataExchange* pDX) {
              // DDX_Text has to come first: it stores the parsed 0 in n, and the check then
              // compares that new value with 1 to 120.
              DDX_Text(pDX, IDC_FIELD, n);
              DDV_MinMaxInt(pDX, n, 1, 120);
            }),
            "请输入一个介于 1 和 120 之间的整数。");
  // 120 equals the upper limit and passes, so the limits belong to the range.
  EXPECT_EQ(Save("120", [&](CDataExchange* pDX) {
              DDX_Text(pDX, IDC_FIELD, n);
              DDV_MinMaxInt(pDX, n, 1, 120);
            }),
            "");
  double d = 0;
  EXPECT_EQ(Save("10.5", [&](CDataExchange* pDX) {
              DDX_Text(pDX, IDC_FIELD, d);
              DDV_MinMaxDouble(pDX, d, 0.5, 10.25);
            }),
            "请输入一个介于 0.5 和 10.25 之间的数字。");
  DWORD dw = 0;
  EXPECT_EQ(Save("5", [&](CDataExchange* pDX) {
              DDX_Text(pDX, IDC_FIELD, dw);
              // The upper limit is larger than an int can hold; formatted as signed it would read
              // -294967296 in the prompt.
              DDV_MinMaxDWord(pDX, dw, 10, 4000000000u);
            }),
            "请输入一个介于 10 和 4000000000 之间的整数。");
}

TEST_F(AfxDdxTest, MaxCharsCountsBytesAndLimitsTheEdit) {
  CString str;
  auto exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FIELD, str);
    // Acts in both directions: on saving it refuses text over 4 bytes, and on loading it sets the
    // edit box's own limit, which is read back below.
    DDV_MaxChars(pDX, str, 4);
  };
  EXPECT_EQ(Save("短信", exchange), "");  // two characters of two bytes each
  EXPECT_STREQ(str, "短信");
  EXPECT_EQ(Save("短信内容", exchange), "请输入不超过 4 个字符。");
  dlg_.m_exchange = exchange;
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(::SendDlgItemMessageA(dlg_.m_hWnd, IDC_FIELD, EM_GETLIMITTEXT, 0, 0), 4);
}

TEST_F(AfxDdxTest, OutOfRangeDataWhileLoadingIsNotTheUsersFault) {
  platform::MessageBoxRecorder recorder;
  int n = 500;
  dlg_.m_exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FIELD, n);
    DDV_MinMaxInt(pDX, n, 1, 10);
  };
  // 500 is outside 1 to 10, yet loading succeeds without a prompt, since the check refuses values
  // only when saving.
  EXPECT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(AfxDdxTest, AMissingControlFailsTheExchangeWithAReport) {
  platform::MessageBoxRecorder recorder;
  int n = 0;
  // The template has no control 4242. The failure shows up as a FALSE return and one message, not
  // as an exception reaching the test.
  dlg_.m_exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 4242, n); };
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(recorder.Calls().size(), 1u);
}

TEST_F(AfxDdxTest, ListBoxStringsAndIndexes) {
  HWND hList = ::GetDlgItem(dlg_.m_hWnd, IDC_LIST);
  // The list box has no LBS_SORT style, so the strings keep this order and the indexes 0, 1 and 2
  // used below.
  for (const char* s : {"苹果", "苹果树", "香蕉"}) ::SendMessageA(hList, LB_ADDSTRING, 0, (LPARAM)s);
  CString str = "苹果树";
  int index = -5;
  dlg_.m_exchange = [&](CDataExchange* pDX) {
    DDX_LBStringExact(pDX, IDC_LIST, str);
    DDX_LBIndex(pDX, IDC_LIST, index);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));  // index -5 then clears the selection
  ::SendMessageA(hList, LB_SETCURSEL, 1, 0);
  ASSERT_TRUE(dlg_.UpdateData(TRUE));
  EXPECT_STREQ(str, "苹果树");
  EXPECT_EQ(index, 1);

  // The index exchange is dropped here, because it runs after the string exchange and would
  // replace the selection that one makes.
  dlg_.m_exchange = [&](CDataExchange* pDX) { DDX_LBStringExact(pDX, IDC_LIST, str); };
  str = "苹果";
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(::SendMessageA(hList, LB_GETCURSEL, 0, 0), 0);  // exact, not the prefix match
  ::SendMessageA(hList, LB_SETCURSEL, (WPARAM)-1, 0);
  ASSERT_TRUE(dlg_.UpdateData(TRUE));
  // Saving with no selection empties the string instead of leaving the earlier value in it.
  EXPECT_STREQ(str, "");
}

TEST_F(AfxDdxTest, DdxControlSubclassesOnce) {
  CEdit edit;
  dlg_.m_exchange = [&](CDataExchange* pDX) { DDX_Control(pDX, IDC_FIELD, edit); };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  HWND hEdit = ::GetDlgItem(dlg_.m_hWnd, IDC_FIELD);
  EXPECT_EQ(edit.m_hWnd, hEdit);
  // The permanent map leads from the handle to this very object, which shows that the exchange
  // attached it and did not make a temporary wrapper.
  EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), &edit);
  ASSERT_TRUE(dlg_.UpdateData(FALSE));  // a second exchange leaves it alone
  EXPECT_EQ(edit.m_hWnd, hEdit);
  edit.SetWindowText("abc");
  edit.SetSel(1, 2);
  int s = 0, e = 0;
  edit.GetSel(s, e);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(e, 2);
  // edit is a local and goes away before TearDown destroys the dialog, so the control is released
  // from it while both still exist.
  EXPECT_EQ(edit.UnsubclassWindow(), hEdit);
}

}  // namespace
