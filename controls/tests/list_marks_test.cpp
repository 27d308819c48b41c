// The marks a refill keeps: the one rule (rows coming in above, chosen
// rows, the focus, the mark and the first row in view gone) on a report
// list by row ID and on a list box by text; another statement's rows shown
// from their top with nothing chosen; repeated texts; what Shift extends
// from after a refill; a list held for a refill taking no input; a list
// box's and a tree's marks by text.
#include "controls/list_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/tests/list_input.h"
#include "controls/tests/marks_rule_cases.h"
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

using marksrule::Ids;
using marksrule::Without;

// A report list in the rule's cases, its rows known by the ID in sub-item 0.
class ReportListUnderRule : public marksrule::MarkedList {
 public:
  explicit ReportListUnderRule(CListCtrl& list) : list_(list) {}
  void Put(const std::vector<int>& ids) override {
    list_.DeleteAllItems();
    for (int id : ids) {
      const int row = list_.InsertItem(list_.GetItemCount(), std::to_string(id).c_str());
      list_.SetItemText(row, 1, ("名" + std::to_string(id)).c_str());
    }
  }
  void Mark(const std::vector<int>& chosen, int focus, int mark, int top) override {
    Choose(chosen, focus, mark);
    ScrollToTop(top);
  }
  void Choose(const std::vector<int>& chosen, int focus, int mark) {
    list_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int id : chosen) list_.SetItemState(Row(id), LVIS_SELECTED, LVIS_SELECTED);
    list_.SetItemState(Row(focus), LVIS_FOCUSED, LVIS_FOCUSED);
    list_.SetSelectionMark(Row(mark));
  }
  void ScrollToTop(int id) {
    CRect r;
    list_.GetItemRect(0, &r, LVIR_BOUNDS);
    list_.Scroll(CSize(0, (Row(id) - list_.GetTopIndex()) * r.Height()));
  }
  // As the loaders do it.
  void ReadAgain(const std::vector<int>& ids) override {
    ReportListRefill refill(list_, RefillView::kSameRows);
    Put(ids);
  }
  std::string Chosen() override { return ChosenIds(list_); }
  std::string Focus() override { return FocusedId(list_); }
  std::string MarkRow() override { return MarkId(list_); }
  std::string Top() override { return TopId(list_); }
  bool InView(int id) override {
    const int row = Row(id);
    return row >= list_.GetTopIndex() && row < list_.GetTopIndex() + list_.GetCountPerPage();
  }

 private:
  int Row(int id) { return RowOfId(list_, std::to_string(id)); }
  CListCtrl& list_;
};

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
  void Put(const std::vector<int>& ids) { ReportListUnderRule(list_).Put(ids); }
  // A refill by these IDs, as the loaders do it.
  void Refill(const std::vector<int>& ids, RefillView view, bool holdInput = false) {
    ReportListRefill refill(list_, view, holdInput);
    Put(ids);
  }
  int Row(int id) { return RowOfId(list_, std::to_string(id)); }
  void Choose(const std::vector<int>& ids, int focus, int mark) { ReportListUnderRule(list_).Choose(ids, focus, mark); }
  void ScrollToTop(int id) { ReportListUnderRule(list_).ScrollToTop(id); }

  CListCtrl list_;
};

TEST_F(ReportMarks, ARefillKeepsTheMarksByTheRule) {
  ReportListUnderRule list(list_);
  marksrule::RunRuleCases(list);
}

// Another statement's rows are a new set: shown from their first row, and
// nothing chosen before them stays chosen, focused or marked, not even a
// row they list again (here at their end, out of sight).
TEST_F(ReportMarks, AnotherStatementsRowsShowFromTheirTopWithNothingChosen) {
  Put(Ids(100, 71));
  Choose({75, 74}, 75, 75);
  ScrollToTop(80);
  Refill(Ids(200, 74), RefillView::kNewRows);
  EXPECT_EQ(TopId(list_), "200");
  EXPECT_EQ(ChosenIds(list_), "");
  EXPECT_EQ(FocusedId(list_), "-");
  EXPECT_EQ(MarkId(list_), "-");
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

// A list box where several items may be chosen, in the rule's cases: its
// items known by their text, the caret its focus and the anchor what Shift
// extends from.
class ListBoxUnderRule : public marksrule::MarkedList {
 public:
  explicit ListBoxUnderRule(CListBox& box) : box_(box) {}
  void Put(const std::vector<int>& ids) override {
    box_.ResetContent();
    for (int id : ids) box_.AddString(std::to_string(id).c_str());
  }
  void Mark(const std::vector<int>& chosen, int focus, int mark, int top) override {
    box_.SetSel(-1, FALSE);
    for (int id : chosen) box_.SetSel(Index(id), TRUE);
    box_.SetAnchorIndex(Index(mark));
    box_.SetCaretIndex(Index(focus), FALSE);
    box_.SetTopIndex(Index(top));
  }
  void ReadAgain(const std::vector<int>& ids) override {
    const ListBoxMarks marks = ListBoxMarks::Read(box_);
    Put(ids);
    marks.PutBack(box_);
  }
  std::string Chosen() override {
    std::string ids;
    for (int i = 0; i < box_.GetCount(); ++i)
      if (box_.GetSel(i) > 0) ids += Text(i) + " ";
    return ids;
  }
  std::string Focus() override { return Text(box_.GetCaretIndex()); }
  std::string MarkRow() override { return Text(box_.GetAnchorIndex()); }
  std::string Top() override { return Text(box_.GetTopIndex()); }
  bool InView(int id) override {
    CRect client;
    box_.GetClientRect(&client);
    const int shown = client.Height() / std::max(1, box_.GetItemHeight(0));
    const int at = Index(id);
    return at >= box_.GetTopIndex() && at < box_.GetTopIndex() + shown;
  }

 private:
  int Index(int id) { return box_.FindStringExact(-1, std::to_string(id).c_str()); }
  std::string Text(int i) {
    if (i < 0 || i >= box_.GetCount()) return "-";
    CString t;
    box_.GetText(i, t);
    return t.GetString();
  }
  CListBox& box_;
};

TEST_F(BoxAndTreeMarks, AListBoxOfSeveralChosenKeepsItsMarksByTheRule) {
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                         CRect(0, 120, 150, 280), MarksHost(), 4));
  ListBoxUnderRule list(box);
  marksrule::RunRuleCases(list);
  box.DestroyWindow();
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
