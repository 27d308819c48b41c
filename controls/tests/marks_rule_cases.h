// The rule every list keeps its marks by (controls/list_marks.h), as cases
// any kind of list runs: rows 100..71 listed (newest first, as the pages
// and the queue's lists show them), 95 94 93 chosen from 95 (the row Shift
// extends from) to 93 (the focus), 96 first in view; then the list is read
// again as each case says, and the marks stand where the case expects.
// A kind of list takes part through MarkedList.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace marksrule {

// IDs from `from` down to `to`.
inline std::vector<int> Ids(int from, int to) {
  std::vector<int> ids;
  for (int id = from; id >= to; --id) ids.push_back(id);
  return ids;
}

inline std::vector<int> Without(std::vector<int> ids, const std::vector<int>& gone) {
  for (int g : gone) ids.erase(std::remove(ids.begin(), ids.end(), g), ids.end());
  return ids;
}

// One kind of list, its rows known by these IDs; marks and rows named by
// ID ("-" for none).
class MarkedList {
 public:
  virtual ~MarkedList() = default;
  // The list filled with these rows, nothing marked, its top in view.
  virtual void Put(const std::vector<int>& ids) = 0;
  // The marks as the user would leave them.
  virtual void Mark(const std::vector<int>& chosen, int focus, int mark, int top) = 0;
  // The list read again with these rows, through its keeper.
  virtual void ReadAgain(const std::vector<int>& ids) = 0;
  // The chosen rows' IDs top first, each followed by a blank.
  virtual std::string Chosen() = 0;
  virtual std::string Focus() = 0;
  virtual std::string MarkRow() = 0;  // the row Shift extends from
  virtual std::string Top() = 0;
  virtual bool InView(int id) = 0;
};

struct RuleCase {
  const char* name;
  std::vector<int> after;
  std::string chosen, focus, mark;
  // The first row in view; or, when it is empty, a row in view (the
  // list's end can hold the row wanted on top no further up).
  std::string top, shown = "";
};

inline const std::vector<RuleCase>& RuleCases() {
  static const std::vector<RuleCase> cases = {
      {"ten rows come in above", Ids(110, 71), "95 94 93 ", "93", "95", "96"},
      {"a chosen row is gone", Without(Ids(100, 71), {94}), "95 93 ", "93", "95", "96"},
      {"the focus and the mark are gone: on the rows below them", Without(Ids(110, 71), {95, 93}), "94 ", "92",
       "94", "96"},
      {"the first row in view is gone: the next one below", Without(Ids(110, 71), {96, 95}), "94 93 ", "93", "94",
       "94"},
      {"every row from them down is gone: the nearest above", Ids(110, 97), "", "97", "97", "", "97"},
      {"rows come in above and every marked row is gone", Without(Ids(105, 71), Ids(96, 90)), "", "89", "89",
       "89"},
  };
  return cases;
}

inline void RunRuleCases(MarkedList& list) {
  for (const RuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.name);
    list.Put(Ids(100, 71));
    list.Mark({95, 94, 93}, 93, 95, 96);
    ASSERT_EQ(list.Top(), "96");
    ASSERT_EQ(list.Chosen(), "95 94 93 ");
    list.ReadAgain(c.after);
    EXPECT_EQ(list.Chosen(), c.chosen);
    EXPECT_EQ(list.Focus(), c.focus);
    EXPECT_EQ(list.MarkRow(), c.mark);
    if (!c.top.empty()) {
      EXPECT_EQ(list.Top(), c.top);
    }
    if (!c.shown.empty()) {
      EXPECT_TRUE(list.InView(std::stoi(c.shown)));
    }
  }
}

}  // namespace marksrule
