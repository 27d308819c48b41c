// What the user has put on a list's rows, kept across a refill of the list.
// A list that is filled again (read again from the database, or filled with
// another statement's rows) loses its rows and with them the selection, the
// focused row, the row Shift extends a selection from (a report list's
// selection mark, a list box's anchor) and the first row in view. These
// classes read the marks before the refill, each row known by what
// identifies it rather than by its place, and put them back afterwards on
// the rows that carry the same keys, wherever those rows now stand (the
// focus and the row Shift extends from, when their row is gone, on the row
// nearest it):
//   - a report list's row is known by the text of one column (the pages'
//     lists and the catalogue lists hold the row's ID in sub-item 0; the
//     accounts list its user name);
//   - a list box's item by its text (the names of a catalogue);
//   - a tree item by the texts on its way from the root (a product type and
//     its product; a costume category, its area and its number).
// A text that repeats is told apart by its turn among the rows with that
// text. A chosen row that the refill no longer lists is no longer chosen.
//
// The view: a list read again keeps its first row in view on the same row,
// so that rows coming in above move nothing the user sees (when that row
// is gone, the nearest row below it that is still listed takes its place,
// else the nearest above). Rows of another statement are shown from their
// top, scrolled only as far as the focused row needs.
//
// ReportListRefill holds a report list for the length of a refill: its
// marks read at the start, its drawing held off meanwhile (it keeps the
// rows it showed on screen, and a click on it reaches nothing), and, for a
// refill that lets messages through while it runs, no key or click taken;
// at the end the marks are back before the list is drawn or takes input
// again, so that the first thing the user can act on is the list as read.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_ctrl_std.h"

// How a refill places the view.
enum class RefillView {
  kSameRows,  // the rows read again: the first row in view stays in view, at the top
  kNewRows,   // another set of rows: shown from the top, down to the focused row
  kMarksOnly  // the rows moved within the list (a sort): the view stays where it is
};

// The marks of a report list (LVS_REPORT).
class ReportListMarks {
 public:
  ReportListMarks() = default;
  // The marks of `list` as it shows them now; each row known by the text
  // of its sub-item `keyColumn`.
  static ReportListMarks Read(const CListCtrl& list, int keyColumn = 0);
  // Puts the marks back on the rows with the same keys (clearing those of
  // every other row) and places the view as `view` says.
  void PutBack(CListCtrl& list, RefillView view) const;

 private:
  // The row keys of `list`, top first, a repeated text with its turn.
  static std::vector<std::string> Keys(const CListCtrl& list, int keyColumn);
  // The row that should come first in view among `at` (the new rows' places by key).
  int FirstInView(const std::unordered_map<std::string, int>& at) const;
  // Where the row read at `old` stands now, or, when it is gone, the row
  // read nearest below it that is still listed, else the nearest above; -1
  // for none.
  int NearestListed(const std::unordered_map<std::string, int>& at, int old) const;

  int keyColumn_ = 0;
  std::vector<std::string> keys_;  // every row as read, top first
  std::unordered_set<std::string> selected_;
  int focus_ = -1;  // places in keys_, -1 for none
  int mark_ = -1;
  int top_ = 0;
  int scrollX_ = 0;
};

// The marks of a list box: the chosen items, the caret (the focused item)
// and, where several may be chosen, the anchor; the first item in view.
class ListBoxMarks {
 public:
  static ListBoxMarks Read(const CListBox& list);
  void PutBack(CListBox& list) const;

 private:
  std::vector<std::string> keys_;
  std::unordered_set<std::string> selected_;
  int caret_ = -1;
  int anchor_ = -1;
  int top_ = 0;
  bool several_ = false;
};

// The marks of a tree: the selected item, the expanded items and the first
// item in view.
class TreeMarks {
 public:
  static TreeMarks Read(const CTreeCtrl& tree);
  // True when the item that was selected is selected again.
  bool PutBack(CTreeCtrl& tree) const;

 private:
  std::unordered_set<std::string> expanded_, collapsed_;
  std::string selected_, firstVisible_;
};

// A report list's refill, from construction to End (or destruction).
class ReportListRefill {
 public:
  // holdInput: the refill lets messages through; the list takes no key or
  // click until it ends (a list that had the keyboard focus has it back).
  ReportListRefill(CListCtrl& list, RefillView view, bool holdInput = false, int keyColumn = 0);
  ~ReportListRefill();
  ReportListRefill(const ReportListRefill&) = delete;
  ReportListRefill& operator=(const ReportListRefill&) = delete;

  // The marks as they were when the refill began.
  const ReportListMarks& Marks() const { return marks_; }
  // Puts the marks back and lets the list draw and take input again; once.
  // The focus comes back to a list that had it, unless the user gave it to
  // another window since (not to a window around the list, which takes it
  // when the list gives it up): at End, or, when a window around the list
  // was still disabled then (the progress window's owner), at the
  // destruction.
  void End();

 private:
  CListCtrl& list_;
  HWND hwnd_;
  RefillView view_;
  ReportListMarks marks_;
  bool drawingHeld_ = false;
  bool inputHeld_ = false;
  bool hadFocus_ = false;
  bool ended_ = false;
};
