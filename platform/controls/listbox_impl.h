// The list box's state and operations, shared by the "ListBox" class and the
// combo box's "ComboLBox" list.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/listbox.h"

namespace platform::controls {

struct LbItem {
  std::string text;  // GBK; empty for lists without strings
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;  // owner-draw variable lists
};

class ListBoxImpl {
 public:
  // Reads the styles and, for a combo box's list, the combo it serves.
  ListBoxImpl(HWND hwnd, DWORD style, HWND combo);
  ~ListBoxImpl();

  HWND hwnd() const { return hwnd_; }
  HWND combo() const { return combo_; }
  DWORD style() const { return style_; }

  // The whole message interface; `handled` false leaves it to DefWindowProc.
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp, bool* handled);

  // ---- Items ----
  int Count() const { return static_cast<int>(items_.size()); }
  bool HasStrings() const;
  bool OwnerDraw() const { return (style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool MultiSel() const { return (style_ & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  int Add(LPARAM value);
  int Insert(int index, LPARAM value);
  int Delete(int index);
  void Reset();
  int Find(int start, LPCSTR text, bool exact) const;
  const std::string& Text(int i) const { return items_[static_cast<size_t>(i)].text; }
  ULONG_PTR Data(int i) const { return items_[static_cast<size_t>(i)].data; }

  // ---- Selection ----
  int CurSel() const;
  int SetCurSel(int index);  // single selection; -1 clears
  bool IsSelected(int i) const;
  int Caret() const { return caret_; }
  void SetCaret(int index, bool scroll);
  // Sets the selection the way a click or key of a single-selection list
  // does, and notifies LBN_SELCHANGE when it changed (`notify`).
  void SelectByUser(int index, bool notify);

  // ---- Geometry ----
  int ItemHeight(int i) const;
  bool ItemRect(int i, RECT* rc) const;
  // The item under a client point; *outside when the point is not on one.
  int ItemFromPoint(POINT pt, bool* outside) const;
  int TopIndex() const { return top_; }
  void SetTopIndex(int index);
  void EnsureVisible(int index);
  int VisibleCount() const;  // whole items that fit
  // The height a drop-down list needs to show `rows` items.
  int HeightForRows(int rows) const;

  void Paint(HDC dc);
  void Redraw();
  void Notify(UINT code);

  // The combo box's list while dropped: the item under the mouse follows it.
  void TrackHover(POINT pt);

 private:
  int Compare(const LbItem& a, const LbItem& b) const;
  int SortedPosition(const LbItem& item) const;
  int InsertItem(int index, LbItem item);
  void Measure(int index);
  void UpdateScrollBars();
  void Scroll(bool vertical, WORD code, int thumb);
  void OnKey(WPARAM vk);
  void OnChar(WPARAM ch);
  void OnMouseDown(POINT pt, bool dbl);
  void OnMouseMove(POINT pt);
  void ExtendedClick(int index, bool shift, bool ctrl);
  void SelectRange(int from, int to, bool select);
  void MoveCaretByKey(int to, bool shift, bool ctrl);
  void DrawItem(HDC dc, int i, const RECT& rc, UINT action);
  void ClearAll();
  int PerColumn() const;
  int ColumnWidth() const;
  void FitIntegralHeight();
  HWND Owner() const;     // owner-draw messages and colours
  UINT CtlType() const;
  UINT CtlId() const;
  HWND ItemWindow() const;

  HWND hwnd_;
  HWND combo_;
  DWORD style_;
  bool wantV_, wantH_;
  std::vector<LbItem> items_;
  int sel_ = -1;  // single selection
  int caret_ = -1;
  int anchor_ = -1;
  int top_ = 0;
  int itemHeight_ = 16;
  int hExtent_ = 0;
  int hPos_ = 0;
  int columnWidth_ = 0;
  std::vector<INT> tabs_;
  HFONT font_ = nullptr;
  bool focused_ = false;
  bool captured_ = false;
  bool inScroll_ = false;
  bool redrawOff_ = false;
  bool anchorSelect_ = true;  // the state a Shift extension gives
  std::string typed_;
  LONG typedTime_ = 0;
  int beforeDrag_ = -1;
};

// The list object behind a "ListBox" or "ComboLBox" window, or null.
ListBoxImpl* ListBoxOf(HWND hwnd);
// The shared procedure of both list classes.
LRESULT ListBoxCommonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace platform::controls
