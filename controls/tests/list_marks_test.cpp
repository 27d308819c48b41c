// The marks a refill keeps: a report list's selection, focus, selection
// mark and view by row ID (rows coming in above, chosen rows and the first
// row in view gone, another statement's rows, repeated texts); what Shift
// extends from after a refill; a list held for a refill taking no input;
// a list box's and a tree's marks by text.
#include "controls/list_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/tests/list_input.h"
#include "platform/afx/afx_win.h"
#include "platform/comctl/commctrl.h"

namespace {

using listinput::ChosenIds;
using listinput::FocusedId;
using listinput::MarkId;
using listinput::RowOfId;
using listinput::TopId;

// The top-level window the tests' controls live in: a plain window, which
// takes a click that falls through a list (a static one would pass it on
// to whatever window lies below).
CWnd* MarksHost() {
  static CWnd* host = [] {
    InitCommonControls();
    auto* w = new CWnd;
    w->CreateEx(0, AfxRegisterWndClass(0), "marks host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                nullptr);
    return w;
  }();
  return host;
}

// IDs from `from` down to `to`, newest first as the pages list them.
std::vector<int> Ids(int from, int to) {
  std::vector<int> ids;
  for (int id = from; id >= to; --id) ids.push_back(id);
  return ids;
}

std::vector<int> Without(std::vector<int> ids, std::initializer_list<int> gone) {
  for (int g : gone) ids.erase(std::remove(ids.begin(), ids.end(), g), ids.end());
  return ids;
}

class ReportMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    ::SetForegroundWindow(MarksHost()->GetSafeHwnd());
    // Ten rows in view under the header.
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200),
                             MarksHost(), 1));
    list_.InsertColumn(0, "ID", LVCFMT_LEFT, 60);
    list_.InsertColumn(1, "名字", LVCFMT_LEFT, 100);
  }
  void TearDown() override { list_.DestroyWindow(); }

  // The list's rows, replaced by these IDs.
  void Put(const std::vector<int>& ids) {
    list_.DeleteAllItems();
    for (int id : ids) {
      const int row = list_.InsertItem(list_.GetItemCount(), std::to_string(id).c_str());
      list_.SetItemText(row, 1, ("名" + std::to_string(id)).c_str());
    }
  }
  // A refill by these IDs, as the loaders do it.
  void Refill(const std::vector<int>& ids, RefillView view, bool holdInput = false) {
    ReportListRefill refill(list_, view, holdInput);
    Put(ids);
  }
  int Row(int id) { return RowOfId(list_, std::to_string(id)); }
  void Choose(std::initializer_list<int> ids, int focus, int mark) {
    list_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int id : ids) list_.SetItemState(Row(id), LVIS_SELECTED, LVIS_SELECTED);
    list_.SetItemState(Row(focus), LVIS_FOCUSED, LVIS_FOCUSED);
    list_.SetSelectionMark(Row(mark));
  }
  void ScrollToTop(int id) {
    CRect r;
    list_.GetItemRect(0, &r, LVIR_BOUNDS);
    list_.Scroll(CSize(0, (Row(id) - list_.GetTopIndex()) * r.Height()));
  }

  CListCtrl list_;
};

// Rows 100..71 listed, 95 94 93 chosen from 95 (the mark) to 93 (the
// focus), 96 first in view; then the list is read again.
TEST_F(ReportMarks, ARefillKeepsTheMarksOnTheSameRows) {
  struct Case {
    const char* name;
    std::vector<int> after;
    RefillView view;
    std::string chosen, focus, mark;
    // The first row in view; or, when it is empty, a row in view (the
    // list's end can hold the row wanted on top no further up).
    std::string top, shown = "";
  } const cases[] = {
      {"ten rows come in above", Ids(110, 71), RefillView::kSameRows, "95 94 93 ", "93", "95", "96"},
      {"a chosen row is gone", Without(Ids(100, 71), {94}), RefillView::kSameRows, "95 93 ", "93", "95", "96"},
      {"the focus and the mark are gone: on the rows below them", Without(Ids(110, 71), {95, 93}),
       RefillView::kSameRows, "94 ", "92", "94", "96"},
      {"the first row in view is gone: the next one below", Without(Ids(110, 71), {96, 95}), RefillView::kSameRows,
       "94 93 ", "93", "94", "94"},
      {"every row from it down is gone: the nearest above", Ids(110, 97), RefillView::kSameRows, "", "97", "97", "",
       "97"},
      {"another statement's rows: from their top", Ids(96, 60), RefillView::kNewRows, "95 94 93 ", "93", "95",
       "96"},
  };
  for (const Case& c : cases) {
    Put(Ids(100, 71));
    Choose({95, 94, 93}, 93, 95);
    ScrollToTop(96);
    ASSERT_EQ(TopId(list_), "96");
    Refill(c.after, c.view);
    EXPECT_EQ(ChosenIds(list_), c.chosen) << c.name;
    EXPECT_EQ(FocusedId(list_), c.focus) << c.name;
    EXPECT_EQ(MarkId(list_), c.mark) << c.name;
    if (!c.top.empty()) {
      EXPECT_EQ(TopId(list_), c.top) << c.name;
    }
    if (!c.shown.empty()) {
      const int row = Row(std::stoi(c.shown));
      EXPECT_TRUE(row >= list_.GetTopIndex() && row < list_.GetTopIndex() + list_.GetCountPerPage()) << c.name;
    }
  }
}

// Another statement's rows are shown from their top, as far down as the
// focused row needs.
TEST_F(ReportMarks, AnotherStatementsRowsShowTheFocusedRow) {
  Put(Ids(100, 71));
  Choose({75}, 75, 75);
  Refill(Ids(200, 75), RefillView::kNewRows);
  EXPECT_EQ(ChosenIds(list_), "75 ");
  const int row = Row(75);
  EXPECT_GE(row, list_.GetTopIndex());
  EXPECT_LT(row, list_.GetTopIndex() + list_.GetCountPerPage());
}

// Rows whose key text repeats keep their own marks by their turn: the
// second of two rows reading 7 stays the one chosen.
TEST_F(ReportMarks, ARepeatedKeyKeepsItsTurn) {
  Put({9, 7, 7, 5});
  Choose({7}, 7, 7);
  list_.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list_.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list_.SetSelectionMark(2);
  Refill({9, 7, 7, 5}, RefillView::kSameRows);
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list_.GetSelectedCount(), 1u);
  EXPECT_EQ(list_.GetSelectionMark(), 2);
}

// The user clicks a row; the list is read again with rows coming in above;
// what Shift then extends reaches from the clicked row, or, when the other
// desk deleted it, from the row below it.
TEST_F(ReportMarks, ShiftExtendsFromTheClickedRowAfterARefill) {
  using platform::display::kModShift;
  struct Case {
    const char* name;
    std::function<void()> extend;
    std::string chosen;
    std::vector<int> after = Ids(110, 85);
    std::string mark = "94";
  } const cases[] = {
      {"Shift+End", [] { listinput::Key(VK_END, kModShift); }, "94 93 92 91 90 89 88 87 86 85 "},
      {"Shift+Down twice", [] { listinput::Key(VK_DOWN, kModShift), listinput::Key(VK_DOWN, kModShift); },
       "94 93 92 "},
      {"Shift+Up", [] { listinput::Key(VK_UP, kModShift); }, "95 94 "},
      {"Shift+click", [this] { listinput::ClickRow(list_, Row(91), kModShift); }, "94 93 92 91 "},
      {"Shift+click, the clicked row gone", [this] { listinput::ClickRow(list_, Row(91), kModShift); }, "93 92 91 ",
       Without(Ids(110, 85), {94}), "93"},
  };
  for (const Case& c : cases) {
    Put(Ids(100, 85));
    ScrollToTop(97);
    listinput::ClickRow(list_, Row(94));
    ASSERT_EQ(ChosenIds(list_), "94 ") << c.name;
    Refill(c.after, RefillView::kSameRows);
    EXPECT_EQ(TopId(list_), "97") << c.name;
    c.extend();
    EXPECT_EQ(ChosenIds(list_), c.chosen) << c.name;
    EXPECT_EQ(MarkId(list_), c.mark) << c.name;
  }
}

// A refill that lets messages through holds the list: a click on it then
// reaches nothing, and at the end the list has its rows, its marks, its
// focus and its input back; a hidden list stays hidden.
TEST_F(ReportMarks, AListHeldForARefillTakesNoInputAndGetsItsFocusBack) {
  Put(Ids(100, 85));
  listinput::ClickRow(list_, Row(97));
  ASSERT_EQ(::GetFocus(), list_.GetSafeHwnd());
  {
    ReportListRefill refill(list_, RefillView::kSameRows, true);
    EXPECT_FALSE(list_.IsWindowEnabled());
    EXPECT_FALSE(list_.IsWindowVisible());
    Put(Ids(110, 85));
    // A row lies where the user sees one; the click is not the list's.
    listinput::ClickRow(list_, 2);
    EXPECT_EQ(ChosenIds(list_), "");
    refill.End();
    EXPECT_TRUE(list_.IsWindowEnabled());
    EXPECT_TRUE(list_.IsWindowVisible());
    EXPECT_EQ(ChosenIds(list_), "97 ");
  }
  EXPECT_EQ(::GetFocus(), list_.GetSafeHwnd());

  list_.ShowWindow(SW_HIDE);
  Refill(Ids(111, 85), RefillView::kSameRows, true);
  EXPECT_FALSE(list_.IsWindowVisible());
  EXPECT_EQ(ChosenIds(list_), "97 ");
}

class BoxAndTreeMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(box_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                            CRect(0, 0, 150, 50), MarksHost(), 2));
    ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS,
                             CRect(160, 0, 360, 100), MarksHost(), 3));
  }
  void TearDown() override {
    box_.DestroyWindow();
    tree_.DestroyWindow();
  }
  void PutNames(const std::vector<std::string>& names) {
    box_.ResetContent();
    for (const std::string& n : names) box_.AddString(n.c_str());
  }
  std::string BoxText(int i) {
    if (i < 0) return "-";
    CString t;
    box_.GetText(i, t);
    return t.GetString();
  }
  // Types with their products, each type closed.
  void PutTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& types) {
    tree_.DeleteAllItems();
    for (const auto& [type, products] : types) {
      HTREEITEM t = tree_.InsertItem(type.c_str());
      for (const std::string& p : products) tree_.InsertItem(p.c_str(), t);
    }
  }
  HTREEITEM Find(const std::string& type, const std::string& product = "") {
    for (HTREEITEM t = tree_.GetRootItem(); t; t = tree_.GetNextSiblingItem(t)) {
      if (type != tree_.GetItemText(t).GetString()) continue;
      if (product.empty()) return t;
      for (HTREEITEM p = tree_.GetChildItem(t); p; p = tree_.GetNextSiblingItem(p))
        if (product == tree_.GetItemText(p).GetString()) return p;
    }
    return nullptr;
  }
  bool Open(const std::string& type) { return tree_.GetItemState(Find(type), TVIS_EXPANDED) & TVIS_EXPANDED; }

  CListBox box_;
  CTreeCtrl tree_;
};

// A sorted list box read again with names coming in before the chosen one:
// the chosen name and the first in view stay; a chosen name gone is no
// longer chosen.
TEST_F(BoxAndTreeMarks, AListBoxKeepsItsChoiceAndViewByName) {
  const std::vector<std::string> names = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
  PutNames(names);
  box_.SetCurSel(box_.FindStringExact(-1, "b6"));
  box_.SetTopIndex(box_.FindStringExact(-1, "b4"));
  ListBoxMarks marks = ListBoxMarks::Read(box_);
  std::vector<std::string> more = names;
  more.insert(more.end(), {"a1", "a2", "a3"});
  PutNames(more);
  marks.PutBack(box_);
  EXPECT_EQ(BoxText(box_.GetCurSel()), "b6");
  EXPECT_EQ(BoxText(box_.GetTopIndex()), "b4");

  marks = ListBoxMarks::Read(box_);
  PutNames({"a1", "b1", "b2", "b3", "b4", "b5", "b7"});
  marks.PutBack(box_);
  EXPECT_EQ(box_.GetCurSel(), -1);
  EXPECT_EQ(BoxText(box_.GetTopIndex()), "b4");
}

// A tree read again with a type coming in above: the selected product, the
// open and the closed types stay so; a selected product gone is said.
TEST_F(BoxAndTreeMarks, ATreeKeepsItsSelectionAndOpenItemsByTheirWay) {
  PutTree({{"相册", {"大相册", "小相册"}}, {"相框", {"12寸", "16寸"}}, {"摆台", {"台历"}}});
  tree_.Expand(Find("相框"), TVE_EXPAND);
  tree_.Expand(Find("相册"), TVE_EXPAND);
  tree_.Expand(Find("相册"), TVE_COLLAPSE);
  tree_.SelectItem(Find("相框", "16寸"));
  TreeMarks marks = TreeMarks::Read(tree_);
  PutTree({{"海报", {"A1"}}, {"相册", {"大相册", "小相册"}}, {"相框", {"10寸", "12寸", "16寸"}}, {"摆台", {"台历"}}});
  tree_.Expand(Find("相册"), TVE_EXPAND);  // as a refill might open it
  EXPECT_TRUE(marks.PutBack(tree_));
  EXPECT_EQ(tree_.GetSelectedItem(), Find("相框", "16寸"));
  EXPECT_TRUE(Open("相框"));
  EXPECT_FALSE(Open("相册"));

  marks = TreeMarks::Read(tree_);
  PutTree({{"海报", {"A1"}}, {"相框", {"10寸", "12寸"}}});
  EXPECT_FALSE(marks.PutBack(tree_));
  EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
  EXPECT_TRUE(Open("相框"));
}

}  // namespace
