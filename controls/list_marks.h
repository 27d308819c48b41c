// What the user has put on a list's rows, kept across a refill of the list.
// A list that is filled again (read again from the database, or filled with
// another statement's rows) loses its rows and with them the selection, the
// focused row, the row Shift extends a selection from (a report list's
// selection mark, a list box's anchor) and the first row in view. The
// marks are read before the refill, each row known by what identifies it
// rather than by its place, and put back afterwards on the rows that carry
// the same keys, wherever those rows now stand:
//   - a report list's row is known by the text of one column (the pages'
//     lists and the catalogue lists hold the row's ID in sub-item 0; the
//     accounts list its user name);
//   - a list box's item by its text (the names of a catalogue);
//   - a tree item by the texts on its way from the root (a product type and
//     its product; a costume category, its area and its number);
//   - a row of the SMS queue's lists by its message's ID.
// A text that repeats is told apart by its turn among the rows with that
// text.
//
// One rule places them again, for every list (RowMarks): a chosen row that
// the refill no longer lists is no longer chosen; the focus, the row Shift
// extends from and the first row in view stay on their rows, and when a
// row is gone its mark passes to the nearest row read below it that is
// still listed, else the nearest above (the first row in view, with none,
// to the list's top). So rows coming in above move nothing the user sees,
// and the keys and Shift go on from where she was.
//
// Rows of another statement are a new set: they show from their first row
// with nothing chosen, as any list filled afresh.
//
// ReportListRefill holds a report list for the length of a refill: its
// marks read at the start, its drawing held off meanwhile (it keeps the
// rows it showed on screen, and a click on it reaches nothing), and, for a
// refill that lets messages through while it runs, no key or click taken;
// at the end the marks are back before the list is drawn or takes input
// again, so that the first thing the user can act on is the list as read.
#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_ctrl_std.h"

// How a refill places the view.
enum class RefillView {
  kSameRows,  // the rows read again: the first row in view stays in view, at the top
  kNewRows,   // another set of rows: shown from the top, nothing chosen
  kMarksOnly  // the rows moved within the list (a sort): the view stays where it is
};

// A row's key among the rows before it: its text, and after a text `seen`
// before, its turn among those with that text.
std::string TurnKey(std::string text, std::unordered_map<std::string, int>& seen);

// A list's marks by the places of its rows (-1 for none).
struct MarkPlaces {
  std::vector<int> chosen;  // top first
  int focus = -1;
  int mark = -1;  // the row Shift extends from
  int top = 0;    // the first row in view
};

// The keeper: a list's marks held by the keys of its rows, and the one rule
// that places them among the rows listed after a refill (see above).
template <class Key>
class RowMarks {
 public:
  RowMarks() = default;
  // `keys`: every row's key as read, top first; `at`: the marks by place.
  RowMarks(std::vector<Key> keys, const MarkPlaces& at) : keys_(std::move(keys)) {
    const int n = static_cast<int>(keys_.size());
    auto valid = [n](int i) { return i >= 0 && i < n ? i : -1; };
    for (int i : at.chosen)
      if (valid(i) >= 0) chosen_.insert(keys_[static_cast<size_t>(i)]);
    focus_ = valid(at.focus);
    mark_ = valid(at.mark);
    top_ = n > 0 ? std::max(0, std::min(at.top, n - 1)) : -1;
  }

  // Whether no row was read.
  bool Empty() const { return keys_.empty(); }
  // Whether no row was chosen, focused or marked.
  bool Unmarked() const { return chosen_.empty() && focus_ < 0 && mark_ < 0; }
  // Whether the list was at its top with no row chosen, focused or marked:
  // as it shows a set of rows afresh.
  bool AsFresh() const { return Unmarked() && top_ <= 0; }

  // The marks among the rows listed now; `now` gives each key's place.
  MarkPlaces PlaceAmong(const std::unordered_map<Key, int>& now) const {
    MarkPlaces at;
    for (const Key& key : chosen_)
      if (auto it = now.find(key); it != now.end()) at.chosen.push_back(it->second);
    std::sort(at.chosen.begin(), at.chosen.end());
    at.focus = Nearest(now, focus_);
    at.mark = Nearest(now, mark_);
    at.top = std::max(Nearest(now, top_), 0);
    return at;
  }

 private:
  // Where the row read at `old` stands now; when it is gone, the row read
  // nearest below it that is still listed, else the nearest above; -1 for
  // none.
  int Nearest(const std::unordered_map<Key, int>& now, int old) const {
    if (old < 0) return -1;
    const int n = static_cast<int>(keys_.size());
    for (int i = old; i < n; ++i)
      if (auto it = now.find(keys_[static_cast<size_t>(i)]); it != now.end()) return it->second;
    for (int i = old - 1; i >= 0; --i)
      if (auto it = now.find(keys_[static_cast<size_t>(i)]); it != now.end()) return it->second;
    return -1;
  }

  std::vector<Key> keys_;
  std::unordered_set<Key> chosen_;
  int focus_ = -1, mark_ = -1, top_ = -1;  // places in keys_
};

// Where each key stands in `keys`.
template <class Key>
std::unordered_map<Key, int> PlacesOf(const std::vector<Key>& keys) {
  std::unordered_map<Key, int> at;
  at.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) at.emplace(keys[i], static_cast<int>(i));
  return at;
}

// The marks of a report list (LVS_REPORT).
class ReportListMarks {
 public:
  ReportListMarks() = default;
  // The marks of `list` as it shows them now; each row known by the text
  // of its sub-item `keyColumn`.
  static ReportListMarks Read(const CListCtrl& list, int keyColumn = 0);
  // Puts the marks back on the rows with the same keys (clearing those of
  // every other row) and places the view as `view` says; for another set
  // of rows, clears every mark and shows the list from its top.
  void PutBack(CListCtrl& list, RefillView view) const;

 private:
  // The row keys of `list`, top first, a repeated text with its turn.
  static std::vector<std::string> Keys(const CListCtrl& list, int keyColumn);

  int keyColumn_ = 0;
  RowMarks<std::string> marks_;
  int scrollX_ = 0;
};

// The marks of a list box: the chosen items, the caret (the focused item)
// and, where several may be chosen, the anchor; the first item in view.
class ListBoxMarks {
 public:
  static ListBoxMarks Read(const CListBox& list);
  void PutBack(CListBox& list) const;

 private:
  RowMarks<std::string> marks_;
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
