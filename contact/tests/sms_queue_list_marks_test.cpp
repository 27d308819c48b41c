// An SMS queue list keeps its marks by the rule every list keeps them by
// (controls/tests/marks_rule_cases.h), its rows known by their messages'
// IDs, when it is read again from the table; and a fill's next page, added
// below, moves none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "contact/sms_queue_list.h"
#include "controls/tests/marks_rule_cases.h"
#include "platform/afx/afx_win.h"
#include "platform/comctl/commctrl.h"

namespace {

std::vector<SmsQueueRow> RowsOfIds(const std::vector<int>& ids) {
  std::vector<SmsQueueRow> rows(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) rows[i].id = ids[i];
  return rows;
}

// A queue list on a virtual list control of ten rows in view.
class QueueListUnderRule : public marksrule::MarkedList {
 public:
  QueueListUnderRule() {
    InitCommonControls();
    host_.CreateEx(0, AfxRegisterWndClass(0), "queue list host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                   nullptr, nullptr);
    control_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200),
                    &host_, 1);
    control_.InsertColumn(0, "ID", LVCFMT_LEFT, 60);
    rows_.Attach(&control_);
  }
  ~QueueListUnderRule() override { host_.DestroyWindow(); }

  bool Made() const { return rows_.IsAttached(); }
  SmsQueueList& Rows() { return rows_; }

  void Put(const std::vector<int>& ids) override {
    std::unordered_set<long> held;
    for (int i = 0; i < rows_.Count(); ++i) held.insert(rows_.At(i).id);
    rows_.Remove(held);
    rows_.Append(RowsOfIds(ids));
  }
  void Mark(const std::vector<int>& chosen, int focus, int mark, int top) override {
    control_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int id : chosen) control_.SetItemState(rows_.IndexOf(id), LVIS_SELECTED, LVIS_SELECTED);
    control_.SetItemState(rows_.IndexOf(focus), LVIS_FOCUSED, LVIS_FOCUSED);
    control_.SetSelectionMark(rows_.IndexOf(mark));
    CRect r;
    control_.GetItemRect(0, &r, LVIR_BOUNDS);
    control_.Scroll(CSize(0, (rows_.IndexOf(top) - control_.GetTopIndex()) * r.Height()));
  }
  // As the window does it: the table read a page at a time, the rows put
  // in place at the end.
  void ReadAgain(const std::vector<int>& ids) override {
    rows_.BeginRead();
    constexpr size_t kPage = 7;
    for (size_t from = 0; from < ids.size(); from += kPage)
      rows_.AddRead(RowsOfIds({ids.begin() + static_cast<long>(from),
                            ids.begin() + static_cast<long>(std::min(ids.size(), from + kPage))}));
    rows_.EndRead();
  }
  std::string Chosen() override {
    std::string ids;
    for (int i = control_.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = control_.GetNextItem(i, LVNI_SELECTED))
      ids += IdAt(i) + " ";
    return ids;
  }
  std::string Focus() override { return IdAt(control_.GetNextItem(-1, LVNI_FOCUSED)); }
  std::string MarkRow() override { return IdAt(control_.GetSelectionMark()); }
  std::string Top() override { return IdAt(control_.GetTopIndex()); }
  bool InView(int id) override {
    const int row = rows_.IndexOf(id);
    return row >= control_.GetTopIndex() && row < control_.GetTopIndex() + control_.GetCountPerPage();
  }

 private:
  std::string IdAt(int row) { return row >= 0 && row < rows_.Count() ? std::to_string(rows_.At(row).id) : "-"; }

  CWnd host_;
  CListCtrl control_;
  SmsQueueList rows_;
};

TEST(SmsQueueListMarks, AListReadAgainKeepsItsMarksByTheRule) {
  QueueListUnderRule list;
  ASSERT_TRUE(list.Made());
  marksrule::RunRuleCases(list);
}

TEST(SmsQueueListMarks, AFillsNextPageMovesNoMark) {
  QueueListUnderRule list;
  ASSERT_TRUE(list.Made());
  list.Put(marksrule::Ids(100, 71));
  list.Mark({95, 94, 93}, 93, 95, 96);
  list.Rows().Append(RowsOfIds(marksrule::Ids(70, 41)));
  EXPECT_EQ(list.Rows().Count(), 60);
  EXPECT_EQ(list.Chosen(), "95 94 93 ");
  EXPECT_EQ(list.Focus(), "93");
  EXPECT_EQ(list.MarkRow(), "95");
  EXPECT_EQ(list.Top(), "96");
}

}  // namespace
