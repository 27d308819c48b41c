// List boxes and trees: their marks by item text (a tree item's by the
// texts of its way from the root), read before a refill and put back after.
#include <algorithm>
#include <functional>

#include "controls/list_marks.h"

namespace {

// An item's key among the items before it: its text, and after a text seen
// before, its turn among those with that text.
std::string TurnKey(std::string text, std::unordered_map<std::string, int>& seen) {
  const int turn = seen[text]++;
  if (turn > 0) text += '\x1f' + std::to_string(turn);
  return text;
}

std::vector<std::string> BoxKeys(const CListBox& list) {
  std::vector<std::string> keys;
  std::unordered_map<std::string, int> seen;
  for (int i = 0, n = list.GetCount(); i < n; ++i) {
    CString text;
    list.GetText(i, text);
    keys.push_back(TurnKey(text.GetString(), seen));
  }
  return keys;
}

bool SeveralChosen(const CListBox& list) {
  return (::GetWindowLongA(list.GetSafeHwnd(), GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// A tree item's key: the keys of its parents and its own, joined.
constexpr char kTreeStep = '\x1e';

// Calls `visit(item, key)` for every item of the tree, parents first.
void WalkTree(const CTreeCtrl& tree, HTREEITEM parent, const std::string& parentKey,
              const std::function<void(HTREEITEM, const std::string&)>& visit) {
  std::unordered_map<std::string, int> seen;
  for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
       item = tree.GetNextSiblingItem(item)) {
    const std::string key = parentKey + kTreeStep + TurnKey(tree.GetItemText(item).GetString(), seen);
    visit(item, key);
    WalkTree(tree, item, key, visit);
  }
}

}  // namespace

// ---- list boxes ----

ListBoxMarks ListBoxMarks::Read(const CListBox& list) {
  ListBoxMarks marks;
  if (!list.GetSafeHwnd()) return marks;
  marks.keys_ = BoxKeys(list);
  const int n = static_cast<int>(marks.keys_.size());
  auto valid = [n](int i) { return i >= 0 && i < n ? i : -1; };
  marks.several_ = SeveralChosen(list);
  if (marks.several_) {
    for (int i = 0; i < n; ++i)
      if (list.GetSel(i) > 0) marks.selected_.insert(marks.keys_[static_cast<size_t>(i)]);
    marks.anchor_ = valid(list.GetAnchorIndex());
  } else if (const int chosen = valid(list.GetCurSel()); chosen >= 0) {
    marks.selected_.insert(marks.keys_[static_cast<size_t>(chosen)]);
  }
  marks.caret_ = valid(list.GetCaretIndex());
  marks.top_ = std::max(0, std::min(list.GetTopIndex(), n - 1));
  return marks;
}

void ListBoxMarks::PutBack(CListBox& list) const {
  if (!list.GetSafeHwnd()) return;
  std::unordered_map<std::string, int> at;
  const std::vector<std::string> keys = BoxKeys(list);
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) at.emplace(keys[static_cast<size_t>(i)], i);
  auto placeOf = [&](int old) {
    if (old < 0) return -1;
    auto it = at.find(keys_[static_cast<size_t>(old)]);
    return it == at.end() ? -1 : it->second;
  };
  if (several_) {
    list.SetSel(-1, FALSE);
    for (const std::string& key : selected_)
      if (auto it = at.find(key); it != at.end()) list.SetSel(it->second, TRUE);
    if (const int anchor = placeOf(anchor_); anchor >= 0) list.SetAnchorIndex(anchor);
  } else {
    int chosen = -1;
    for (const std::string& key : selected_)
      if (auto it = at.find(key); it != at.end()) chosen = it->second;
    list.SetCurSel(chosen);
  }
  if (const int caret = placeOf(caret_); caret >= 0) list.SetCaretIndex(caret, FALSE);
  // The first item in view: the one that was, else the nearest still listed
  // below it, else above.
  const int n = static_cast<int>(keys_.size());
  int top = -1;
  for (int i = top_; i < n && top < 0; ++i) top = placeOf(i);
  for (int i = std::min(top_, n) - 1; i >= 0 && top < 0; --i) top = placeOf(i);
  list.SetTopIndex(std::max(top, 0));
}

// ---- trees ----

TreeMarks TreeMarks::Read(const CTreeCtrl& tree) {
  TreeMarks marks;
  if (!tree.GetSafeHwnd()) return marks;
  const HTREEITEM selected = tree.GetSelectedItem();
  const HTREEITEM first = tree.GetFirstVisibleItem();
  WalkTree(tree, nullptr, std::string(), [&](HTREEITEM item, const std::string& key) {
    if (tree.ItemHasChildren(item))
      ((tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? marks.expanded_ : marks.collapsed_).insert(key);
    if (item == selected) marks.selected_ = key;
    if (item == first) marks.firstVisible_ = key;
  });
  return marks;
}

bool TreeMarks::PutBack(CTreeCtrl& tree) const {
  if (!tree.GetSafeHwnd()) return false;
  HTREEITEM selected = nullptr, first = nullptr;
  // Items open or closed as they were; items new to the tree as the refill
  // made them.
  WalkTree(tree, nullptr, std::string(), [&](HTREEITEM item, const std::string& key) {
    if (expanded_.count(key))
      tree.Expand(item, TVE_EXPAND);
    else if (collapsed_.count(key))
      tree.Expand(item, TVE_COLLAPSE);
    if (!selected_.empty() && key == selected_) selected = item;
    if (!firstVisible_.empty() && key == firstVisible_) first = item;
  });
  if (selected) tree.SelectItem(selected);
  if (first) tree.SelectSetFirstVisible(first);
  return selected != nullptr;
}
