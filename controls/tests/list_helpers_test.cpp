// The shared list and text helpers: the column sort with its numeric and
// byte-order comparisons, replacing cell texts, the picker setters, the
// text marks, folder creation and the message pump.
#include "controls/list_helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/progress_dlg.h"
#include "controls/tests/list_input.h"
#include "platform/afx/afx_win.h"
#include "platform/odbc/workbook_driver.h"

namespace {

// The top-level window the tests' controls live in.
CWnd* Host() {
  static CWnd* host = [] {
    InitCommonControls();
    auto* w = new CWnd;
    w->Attach(::CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                nullptr));
    return w;
  }();
  return host;
}

class ListHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), Host(), 1));
  }
  void TearDown() override { list_.DestroyWindow(); }

  void Fill(const std::vector<std::vector<std::string>>& rows) {
    int cols = static_cast<int>(rows[0].size());
    for (int c = 0; c < cols; ++c) list_.InsertColumn(c, "c", LVCFMT_LEFT, 50);
    for (size_t r = 0; r < rows.size(); ++r) {
      list_.InsertItem(static_cast<int>(r), rows[r][0].c_str());
      list_.SetItemData(static_cast<int>(r), 100 + r);
      for (int c = 1; c < cols; ++c) list_.SetItemText(static_cast<int>(r), c, rows[r][c].c_str());
    }
  }
  std::string Column(int c) {
    std::string s;
    for (int r = 0; r < list_.GetItemCount(); ++r) s += std::string(list_.GetItemText(r, c)) + " ";
    return s;
  }
  CListCtrl list_;
};

TEST(CellTexts, CompareNumericallyOnlyWhenBothAreDigits) {
  struct Case {
    const char *a, *b;
    int result;
  } cases[] = {
      {"100", "9", 1},  {"9", "10", -1},   {"007", "7", 0},    {"", "", 0},
      {"9.5", "10", 1},  // not digits only: bytes
      {"-3", "2", -1},   {"1,000", "2", -1}, {"abc", "abd", -1}, {"b", "a", 1},
      {"张", "a", 1},    // the lead byte of a double-byte character sorts after ASCII
      {"", "0", 0},      // both digits only; the empty text reads 0
  };
  for (const Case& c : cases) EXPECT_EQ(CompareCellTexts(c.a, c.b), c.result) << c.a << " vs " << c.b;
  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("0123456789"));
  EXPECT_FALSE(IsDigitsOnly("12a"));
  EXPECT_FALSE(IsDigitsOnly("一"));
}

TEST_F(ListHelpers, SortByColumnMovesWholeRowTextsOnly) {
  Fill({{"a", "100"}, {"b", "9"}, {"c", "10"}});
  bool ascending = true;
  int last = 1;
  SortListByColumn(&list_, &ascending, &last, 1, false);
  EXPECT_EQ(Column(1), "9 10 100 ");
  EXPECT_EQ(Column(0), "b c a ");
  // Each position keeps its item data: only the texts moved.
  EXPECT_EQ(list_.GetItemData(0), 100u);

  // The same header clicked again reverses; another header keeps the direction.
  SortListByColumn(&list_, &ascending, &last, 1, true);
  EXPECT_FALSE(ascending);
  EXPECT_EQ(Column(1), "100 10 9 ");
  SortListByColumn(&list_, &ascending, &last, 0, true);
  EXPECT_FALSE(ascending);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(Column(0), "c b a ");
}

// The rows chosen before a sort are the rows chosen after it, wherever
// their texts went; so are the focused row and the selection mark.
TEST_F(ListHelpers, ASortKeepsTheChosenRowsChosen) {
  Fill({{"a", "100"}, {"b", "9"}, {"c", "10"}, {"d", "1"}});
  list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list_.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list_.SetSelectionMark(0);
  bool ascending = true;
  int last = 1;
  SortListByColumn(&list_, &ascending, &last, 1, false);
  ASSERT_EQ(Column(0), "d b c a ");
  std::string chosen;
  for (int i = list_.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list_.GetNextItem(i, LVNI_SELECTED))
    chosen += std::string(list_.GetItemText(i, 0)) + " ";
  EXPECT_EQ(chosen, "b a ");
  EXPECT_EQ(list_.GetItemText(list_.GetNextItem(-1, LVNI_FOCUSED), 0), "b");
  EXPECT_EQ(list_.GetItemText(list_.GetSelectionMark(), 0), "a");
}

TEST_F(ListHelpers, SortTextsAndEqualKeys) {
  Fill({{"10", "x"}, {"9.5", "y"}, {"10", "z"}});
  bool ascending = true;
  int last = 0;
  SortListByColumn(&list_, &ascending, &last, 0, false);
  EXPECT_EQ(Column(0), "10 10 9.5 ");
  // The first of equal keys is taken first.
  EXPECT_EQ(Column(1), "x z y ");
  // A column the list does not have changes nothing.
  SortListByColumn(&list_, &ascending, &last, 7, false);
  EXPECT_EQ(Column(1), "x z y ");
  SortListByColumn(nullptr, &ascending, &last, 0, true);
}

TEST_F(ListHelpers, ReplaceColumnTextTouchesOneColumnOnly) {
  Fill({{"金卡", "金卡"}, {"银卡", "金卡"}, {"金卡", "银卡"}});
  ReplaceColumnText(&list_, 1, "金卡", "白金卡");
  EXPECT_EQ(Column(1), "白金卡 白金卡 银卡 ");
  EXPECT_EQ(Column(0), "金卡 银卡 金卡 ");
  EXPECT_TRUE(list_.IsWindowVisible());
  ReplaceColumnText(nullptr, 1, "a", "b");
}

TEST(DateCtrl, SetsValidTextsOnly) {
  CDateTimeCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, CRect(0, 0, 120, 20), Host(), 2));
  SYSTEMTIME st{};
  SetDateCtrlText(&ctrl, "2008-5-7");
  ASSERT_EQ(ctrl.GetTime(&st), (DWORD)GDT_VALID);
  EXPECT_EQ(st.wYear, 2008);
  EXPECT_EQ(st.wMonth, 5);
  EXPECT_EQ(st.wDay, 7);
  for (const char* text : {"", "-", "--", "无", "2009-13-40", "2009-02"}) {
    SetDateCtrlText(&ctrl, text);
    ctrl.GetTime(&st);
    EXPECT_EQ(st.wYear * 10000 + st.wMonth * 100 + st.wDay, 20080507) << text;
  }

  CDateTimeCtrl time;
  ASSERT_TRUE(time.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 120, 20), Host(), 3));
  SetTimeCtrlText(&time, "14:5:9");
  ASSERT_EQ(time.GetTime(&st), (DWORD)GDT_VALID);
  EXPECT_EQ(st.wYear, 2000);
  EXPECT_EQ(st.wHour, 14);
  EXPECT_EQ(st.wMinute, 5);
  EXPECT_EQ(st.wSecond, 9);
  for (const char* text : {"", ":", "25:00:00", "x"}) {
    SetTimeCtrlText(&time, text);
    time.GetTime(&st);
    EXPECT_EQ(st.wHour * 10000 + st.wMinute * 100 + st.wSecond, 140509) << text;
  }
  SetDateCtrlText(nullptr, "2008-5-7");
  ctrl.DestroyWindow();
  time.DestroyWindow();
}

TEST(Texts, PadStarAndAsterisk) {
  struct Pad {
    const char *in, *out;
  } pads[] = {{"123", "000000123"}, {"", ""}, {"123456789", "123456789"}, {"1234567890", "1234567890"},
              {"A1", "0000000A1"}};
  for (const Pad& p : pads) {
    CString s = p.in;
    PadCardNumber(s);
    EXPECT_STREQ(s, p.out);
  }
  struct Star {
    const char* in;
    bool set;
    const char* out;
  } stars[] = {{"摄影师", true, "*摄影师"}, {"*摄影师", true, "*摄影师"}, {"*摄影师", false, "摄影师"},
               {"摄影师", false, "摄影师"}, {"", true, ""}, {"*", false, ""}};
  for (const Star& s : stars) {
    CString t = s.in;
    SetStarMark(t, s.set);
    EXPECT_STREQ(t, s.out) << s.in;
  }
  EXPECT_TRUE(ContainsAsterisk("a*b"));
  EXPECT_FALSE(ContainsAsterisk("ab"));
}

TEST(Files, CreateFolderPathAndDrivers) {
  char tmpl[] = "/tmp/tams-lh-XXXXXX";
  std::string root = mkdtemp(tmpl);
  std::string deep = root + "/a/b/c";
  EXPECT_TRUE(CreateFolderPath(deep.c_str(), false));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  // The last part is a file name: only the folders before it are made.
  std::string file = root + "\\x\\out.xls";
  EXPECT_FALSE(CreateFolderPath(file.c_str(), true));
  EXPECT_TRUE(std::filesystem::is_directory(root + "/x"));
  EXPECT_FALSE(std::filesystem::exists(root + "/x/out.xls"));
  // "昞" is 0x95 0x5C in GBK: its second byte is no separator, so no folder
  // of the lone first byte appears beside it.
  std::filesystem::path gbk = std::filesystem::path(root) / "gbk";
  EXPECT_TRUE(CreateFolderPath((gbk.string() + "\\昞\\y").c_str(), false));
  EXPECT_TRUE(std::filesystem::is_directory(gbk / std::filesystem::path(u8"昞") / "y"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(gbk)) ++entries;
  EXPECT_EQ(entries, 1);
  std::filesystem::remove_all(root);

  // The one installed driver, the workbook driver, has "Excel" in its name.
  CString driver = FindExcelDriverName();
  EXPECT_STREQ(driver, platform::odbc::workbook::kDriverName);
  EXPECT_NE(driver.Find("Excel"), -1);
}

TEST(Pump, OneMessageAtATimeAndQuitIsConsumed) {
  // What another test left waiting (a mouse move for a window of its own)
  // goes first, so that the messages counted below are this test's.
  listinput::Pump();
  EXPECT_EQ(PeekAndPump(), 1);  // nothing waiting
  static int seen = 0;
  seen = 0;
  HWND h = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto proc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_APP) ++seen;
    return ::DefWindowProcA(w, m, wp, lp);
  };
  ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+proc));
  ::PostMessageA(h, WM_APP, 0, 0);
  ::PostMessageA(h, WM_APP, 0, 0);
  EXPECT_EQ(PeekAndPump(), 1);
  EXPECT_EQ(seen, 1);
  ::PostQuitMessage(3);
  EXPECT_EQ(PeekAndPump(), 1);  // the second WM_APP
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(PeekAndPump(), 0);
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  ::DestroyWindow(h);
}

}  // namespace
