// The list view's state and the operations its message handling, input,
// layout and painting share. Rows are kept in a deque, so inserting at the
// top (as loaders that show the newest first do, row after row) costs the
// same as appending instead of moving every row below; each row packs its
// cell texts into one string with an end offset per cell, so thousands of
// rows cost two allocations each and nothing is allocated while painting.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/listview.h"
#include "platform/user/scroll.h"

namespace platform::header {
struct Header;
}

namespace platform::listview {

// The texts of one row: cell i (sub-item i) is text[begin(i), end(i)); a
// cell may instead be marked as asked of the parent (LPSTR_TEXTCALLBACK).
class Cells {
 public:
  int Count() const { return static_cast<int>(ends_.size()); }
  std::u16string_view Get(int i, bool* callback) const;
  void Set(int i, std::u16string_view s, bool callback);
  void InsertEmpty(int i);
  void Erase(int i);

 private:
  static constexpr uint32_t kCallback = 0x80000000u;
  uint32_t Begin(int i) const { return i == 0 ? 0 : (ends_[static_cast<size_t>(i - 1)] & ~kCallback); }
  std::u16string text_;
  std::vector<uint32_t> ends_;
};

struct Row {
  LPARAM lParam = 0;
  UINT state = 0;
  int image = 0;
  int indent = 0;
  Cells cells;
  std::vector<int> subImages;  // sub-item images, from sub-item 1; empty until set
};

struct Column {
  int fmt = LVCFMT_LEFT;
  int image = -1;
  int subItem = 0;
};

// What painting and the messages ask of an item (texts resolved through
// LVN_GETDISPINFO when they are callbacks).
struct ItemView {
  std::u16string_view text;
  int image = I_IMAGENONE;
  UINT state = 0;
  LPARAM lParam = 0;
  int indent = 0;
};

enum RectPart { kBounds = LVIR_BOUNDS, kIcon = LVIR_ICON, kLabel = LVIR_LABEL, kSelect = LVIR_SELECTBOUNDS };

struct ListView : cc::CommonState {
  HWND hwnd = nullptr;
  HWND header = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;

  std::deque<Row> rows;
  std::vector<uint16_t> odState;  // LVS_OWNERDATA: states kept here
  int odCount = 0;
  std::vector<Column> columns;

  COLORREF bkColor, textColor, textBkColor;
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  HIMAGELIST checkImages = nullptr;  // made for LVS_EX_CHECKBOXES
  int fontHeight = 12;
  int ownerRowHeight = -1;  // the owner's answer to WM_MEASUREITEM, -1 before asking
  int headerHeight = 0;
  SIZE iconSpacing{0, 0};
  int listColumnWidth = 0;  // LVS_LIST column width, 0 for the default
  UINT callbackMask = 0;

  int top = 0;      // first row shown (report) / first column (list)
  int scrollX = 0;  // pixels
  int scrollY = 0;  // pixels (icon views)
  int focus = -1;
  int mark = -1;
  int selected = 0;
  int hot = -1;
  int selectedColumn = -1;
  bool hasFocus = false;
  bool redraw = true;
  bool inScrollUpdate = false;
  // The largest rectangle this list invalidated in one piece that still
  // waits for its paint, at the scroll position of then: an item inside it
  // needs no invalidation of its own (a fill changes every cell of rows
  // already waiting to be drawn).
  struct PendingInvalid {
    bool valid = false;
    bool erase = false;
    RECT rc{};
    int top = 0, scrollX = 0, scrollY = 0;
  } pendingInvalid;
  SCROLLINFO lastV{}, lastH{};  // what the bars were last given
  HWND tooltips = nullptr;
  DWORD hoverTime = HOVER_DEFAULT;

  // Mouse: a button went down and its click is still to come.
  struct Press {
    bool active = false;
    bool right = false;
    int item = -1;
    int subItem = 0;
    POINT pt{};
    UINT keys = 0;
    bool wasSelectedFocused = false;
    bool onLabel = false;
    bool deferred = false;  // deselect the others when the button comes up
    // The press was aimed at rows that have moved since: it acts on
    // nothing, and its button's release goes with it.
    bool voided = false;
  } press;
  bool lastPressVoided = false;  // a double click's second press is then a first one
  // The changes that moved rows under the mouse (rows inserted or deleted,
  // the owner's count set, the rows sorted, the list scrolled by the
  // program): each with the input queued for the thread when it was made
  // and the first row it moved (moves with no input queued between them
  // merged), kept until a press queued after them is handled, the last
  // kMovesKept at the most. A button press queued by then, on a row a
  // later move moved, was aimed at a row no longer there.
  struct MoveUnderInput {
    uint64_t inputMark = 0;
    int from = 0;
  };
  static constexpr size_t kMovesKept = 32;
  std::deque<MoveUnderInput> moves;
  // Type-ahead.
  std::u16string search;
  DWORD searchTime = 0;
  // Label editing.
  HWND edit = nullptr;
  int editItem = -1;
  WNDPROC editProc = nullptr;
  bool editEnding = false;
  // A buffer for texts asked of the parent.
  std::u16string dispText;

  // ---- Basics ----
  int Count() const { return (style & LVS_OWNERDATA) ? odCount : static_cast<int>(rows.size()); }
  int View() const { return static_cast<int>(style & LVS_TYPEMASK); }
  bool Report() const { return View() == LVS_REPORT; }
  bool OwnerDraw() const { return Report() && (style & LVS_OWNERDRAWFIXED); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  UINT StateOf(int i) const;
  void StoreState(int i, UINT s);
  header::Header* Hdr() const;
  int ColumnCount() const { return static_cast<int>(columns.size()); }
  int ColumnWidth(int c) const;
  std::vector<int> ColumnOrder() const;
  int TotalWidth() const;
  int ColumnLeft(int c) const;  // in content coordinates (before scrolling)

  // ---- Items (listview_items.cpp) ----
  ItemView View(int i, int sub, UINT mask);
  // Asks the parent for the parts in `mask` (LVN_GETDISPINFO).
  void AskDispInfo(int i, int sub, UINT mask, ItemView* out);
  int Insert(const LVITEMW& item, std::u16string_view text, bool textCallback);
  bool SetItem(const LVITEMW& item, std::u16string_view text, bool textCallback, bool notify);
  bool Delete(int i);
  bool DeleteAll();
  // Changes the bits of `mask` to `state` with LVN_ITEMCHANGING (refusable)
  // and LVN_ITEMCHANGED; false when refused.
  bool SetState(int i, UINT state, UINT mask);
  void SetStateAll(UINT state, UINT mask);
  int NextItem(int start, UINT flags);
  int Find(int start, const LVFINDINFOW& info);
  bool Sort(PFNLVCOMPARE fn, LPARAM param, bool byIndex);
  int SortedPosition(std::u16string_view text);

  // ---- Columns (listview_columns.cpp) ----
  int InsertColumn(int at, const LVCOLUMNW& col, std::u16string_view text);
  bool SetColumn(int c, const LVCOLUMNW& col, std::u16string_view text);
  bool DeleteColumn(int c);
  bool SetColumnWidth(int c, int cx);
  int AutoWidth(int c, bool useHeader);

  // ---- Geometry (listview_layout.cpp) ----
  int RowHeight();
  SIZE SmallIcon() const;
  SIZE StateIcon() const;
  SIZE Spacing();
  int ListColumnWidth();
  RECT Client() const;
  int PerPage();
  int ItemsPerListColumn();
  int IconColumns();
  bool ItemRect(int i, int part, RECT* rc);
  bool SubItemRect(int i, int sub, int part, RECT* rc);
  int HitTest(POINT pt, UINT* flags, int* sub);
  void Layout();
  void UpdateScroll();
  void ScrollTo(int newTop, int newX, int newY);
  // Moves what is shown by (dx, dy) pixels and paints what that uncovers.
  void ScrollShown(int dx, int dy);
  bool EnsureVisible(int i, bool partialOk);
  void InvalidateItem(int i);
  void InvalidateFrom(int i);
  // Invalidates part of the client area, unless the pending rectangle
  // already holds it and the window still waits for its paint there.
  void InvalidateArea(const RECT& rc, bool erase);
  void EnsureMeasured();
  void StyleChanged(DWORD oldStyle);
  void SetExStyle(DWORD mask, DWORD value);

  // ---- Painting (listview_paint.cpp) ----
  void Paint(HDC dc, const RECT* clip);

  // ---- Notifications (listview_notify.cpp) ----
  LRESULT Notify(UINT code, NMHDR* nm);
  LRESULT NotifyListView(UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, POINT pt,
                         LPARAM lParam);
  LRESULT NotifyActivate(UINT code, int item, int sub, POINT pt, UINT keys);
  LRESULT NotifyDispInfo(UINT codeA, UINT codeW, LVITEMW* item, bool copyBack);
  LRESULT ForwardHeaderNotify(NMHDR* nm);

  // ---- Input (listview_input.cpp) ----
  // Rows from `from` on moved under the mouse, by the program rather than
  // by the user's own input to the list: a press queued before acts on
  // nothing, and a press under way loses its row.
  void RowsMoved(int from);
  void SelectOnly(int i);
  void SelectRange(int from, int to, bool keepOthers);
  void MoveFocus(int i);
  void ToggleCheck(int i);
};

ListView* FromHwnd(HWND hwnd);

// Input handlers (listview_input.cpp); true when the message was handled.
bool OnMouse(ListView* lv, UINT msg, WPARAM wp, LPARAM lp);
bool OnKey(ListView* lv, UINT msg, WPARAM wp, LPARAM lp);
void OnScroll(ListView* lv, UINT msg, WPARAM wp);
void OnWheel(ListView* lv, int delta);

// Label editing (listview_edit.cpp).
HWND BeginEdit(ListView* lv, int i);
void EndEdit(ListView* lv, bool cancel);

// The private timer ids.
constexpr UINT_PTR kEditTimer = 0x4C56;
constexpr UINT_PTR kSearchTimer = 0x4C57;

}  // namespace platform::listview
