// The tree view's state, shared by its messages, items, selection and
// expansion, painting, and mouse, keyboard and label editing.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/treeview.h"

namespace platform::tree {

// One item; its address is the HTREEITEM handed out.
struct Node {
  Node* parent = nullptr;
  Node* first = nullptr;  // first child
  Node* next = nullptr;
  Node* prev = nullptr;
  std::u16string text;
  bool textCallback = false;
  int image = 0, selImage = 0;
  int children = 0;  // cChildren as set: 0, 1 or I_CHILDRENCALLBACK
  bool childrenSet = false;
  UINT state = 0;
  LPARAM lParam = 0;
  int integral = 1;
  int level = 0;
  int row = -1;  // index among the visible rows, -1 when hidden
};

inline HTREEITEM ToHandle(Node* n) { return reinterpret_cast<HTREEITEM>(n); }

// What is drawn for an item, with callbacks answered.
struct Shown {
  std::u16string text;
  int image = 0, selImage = 0;
};

// One tree view.
struct Tree : cc::CommonState {
  HWND hwnd = nullptr;
  Node root;
  std::unordered_set<Node*> live;
  size_t count = 0;
  Node* caret = nullptr;
  Node* dropHilite = nullptr;
  Node* hot = nullptr;
  std::vector<Node*> rows;  // the visible rows, in order
  bool rowsDirty = true;
  int scrollTop = 0;  // first visible row
  int scrollX = 0;    // pixels
  HIMAGELIST images = nullptr, stateImages = nullptr;
  bool ownStateImages = false;
  HFONT boldFont = nullptr;
  int customHeight = -1;
  int indent = 19;
  COLORREF bkColor = CLR_NONE, textColor = CLR_NONE, lineColor = CLR_DEFAULT, insertMarkColor = CLR_DEFAULT;
  UINT scrollTime = 50;
  HWND tooltips = nullptr;
  bool hasFocus = false;
  bool updatingScroll = false;
  bool inDelete = false;

  // Mouse.
  Node* pressItem = nullptr;
  UINT pressFlags = 0;
  POINT pressPt{};
  bool pressWasCaret = false;
  bool pressing = false;

  // Incremental search.
  std::u16string search;
  DWORD searchTick = 0;
  bool lastKeyConsumed = false;

  // Label editing.
  HWND edit = nullptr;
  Node* editItem = nullptr;
  bool ending = false;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  bool Valid(HTREEITEM h) const { return h && live.count(reinterpret_cast<Node*>(h)) != 0; }
  Node* Get(HTREEITEM h) const { return Valid(h) ? reinterpret_cast<Node*>(h) : nullptr; }

  // treeview_items.cpp
  Node* Insert(Node* parent, HTREEITEM after, Node* node);
  void Delete(Node* n);  // with TVN_DELETEITEM, moving the caret off it
  void DeleteChildren(Node* n);
  bool HasChildren(Node* n);
  Shown Query(Node* n, UINT mask);
  void Sort(Node* parent, bool recurse, PFNTVCOMPARE cmp, LPARAM lp);
  Node* NextItem(Node* n, UINT code);
  int ItemHeight() const;
  int DefaultItemHeight() const;

  // treeview_select.cpp
  LRESULT NotifyTree(UINT codeA, UINT codeW, UINT action, Node* oldItem, Node* newItem, POINT pt = POINT{0, 0});
  LRESULT NotifyDispInfo(UINT codeA, UINT codeW, TVITEMW* item, std::u16string* textOut);
  bool Select(Node* n, UINT action, bool singleExpand = true);
  bool Expand(Node* n, UINT code, bool byUser);
  bool EnsureVisible(Node* n);
  void ExpandAll(Node* n);

  // treeview_paint.cpp
  void BuildRows();
  void UpdateScroll();
  void ScrollTo(int top, int x);
  void Paint(HDC dc);
  // Rectangles and hit tests in client coordinates.
  int ItemLeft(const Node* n) const;  // where the state image (or image) starts
  bool ItemRect(Node* n, bool textOnly, RECT* rc);
  Node* HitTest(POINT pt, UINT* flags);
  int TextWidth(Node* n);
  void InvalidateItem(Node* n);
  HFONT FontFor(const Node* n);

  // treeview_input.cpp
  void OnButtonDown(UINT msg, WPARAM wp, LPARAM lp);
  void OnButtonUp(UINT msg, WPARAM wp, LPARAM lp);
  void OnMouseMove(WPARAM wp, LPARAM lp);
  void OnKeyDown(WPARAM vk, LPARAM lp);
  void OnChar(WPARAM ch);
  HWND EditLabel(Node* n);
  void EndEdit(bool cancel);
  void ToggleCheck(Node* n);
  void MakeCheckImages();
};

Tree* FromHwnd(HWND hwnd);

}  // namespace platform::tree
