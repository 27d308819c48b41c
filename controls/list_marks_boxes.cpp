// List boxes and trees: their marks by item text (a tree item's by the
// texts of its way from the root), read before a refill and put back after.
#include <algorithm>
#include <functional>

#include "controls/list_marks.h"

namespace {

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
  std::vector<std::string> keys = BoxKeys(list);
  MarkPlaces at;
  marks.several_ = SeveralChosen(list);
  if (marks.several_) {
    for (int i = 0, n = static_cast<int>(keys.size()); i < n; ++i)
      if (list.GetSel(i) > 0) at.chosen.push_back(i);
    at.mark = list.GetAnchorIndex();
  } else if (const int chosen = list.GetCurSel(); chosen >= 0) {
    at.chosen.push_back(chosen);
  }
  at.focus = list.GetCaretIndex();
  at.top = list.GetTopIndex();
  marks.marks_ = RowMarks<std::string>(std::move(keys), at);
  return marks;
}

void ListBoxMarks::PutBack(CListBox& list) const {
  if (!list.GetSafeHwnd()) return;
  const MarkPlaces at = marks_.PlaceAmong(PlacesOf(BoxKeys(list)));
  if (several_) {
    list.SetSel(-1, FALSE);
    for (int item : at.chosen) list.SetSel(item, TRUE);
    if (at.mark >= 0) list.SetAnchorIndex(at.mark);
  } else {
    list.SetCurSel(at.chosen.empty() ? -1 : at.chosen.front());
  }
  if (at.focus >= 0) list.SetCaretIndex(at.focus, FALSE);
  list.SetTopIndex(at.top);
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
