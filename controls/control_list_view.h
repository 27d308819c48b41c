// A table under a header of fixed column widths whose cells hold either a
// line of text or a child control (drop-down lists and buttons). The grid
// paints the rows and texts itself through an off-screen buffer, places and
// hides the cell controls as the table scrolls vertically, and lets the user
// select rows with the mouse: a click selects one row, Shift and Ctrl extend
// or toggle, and a drag draws an inverted rubber band whose rows become the
// selection once the button is up.
//
// It edits nothing itself. The owner creates the cell controls as children
// of the grid (with ids from GetNextControlId), hands them over with
// SetCellControl and calls UpdateLayout after a batch of changes. The grid
// owns them from then on. Their WM_COMMAND notifications, double clicks and
// right-button releases go on to the grid's parent (see DefWindowProc).
//
// Where the code lives:
//   control_list_view.cpp         creation, rows, cells, selection flags,
//                                 forwarding to the parent, header notices
//   control_list_view_layout.cpp  geometry, scroll bar, vertical scrolling,
//                                 placing the cell controls
//   control_list_view_paint.cpp   painting and the inverted band outline
//   control_list_view_mouse.cpp   click selection and the rubber band
#pragma once

#include <map>
#include <vector>

#include "platform/afx/afx_win.h"

class ControlListView : public CWnd {
 public:
  // One cell: a control (owned by the grid once handed over; may be null),
  // the height given to the control's window (0 = the row height) and a
  // text drawn when not empty.
  struct Cell {
    CWnd* control = nullptr;
    int height = 0;
    CStringW text;
  };
  // One row: its cells by column index (columns without an entry are empty),
  // visited in ascending column order, and its selected flag.
  struct Row {
    std::map<int, Cell> cells;
    bool selected = false;
  };

  ControlListView() = default;
  ~ControlListView() override;
  ControlListView(const ControlListView&) = delete;
  ControlListView& operator=(const ControlListView&) = delete;

  // Creates the grid and its header. The parent's font goes to both.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, int nRowHeight, bool bRubberBand);

  // ---- Columns and rows ----
  // Inserts a header column before `index` with a left-aligned caption.
  void InsertColumn(int index, LPCSTR caption, int width);
  // Inserts a row before row `index` (appends when there is no such row)
  // whose column-0 cell has the text. No repaint: call UpdateLayout
  // afterwards.
  void InsertRow(int index, const CStringW& text);
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }

  // ---- Cells (indexes out of range do nothing and give the empty value) ----
  CStringW GetCellText(int row, int column) const;
  // Sets the text and repaints the grid.
  void SetCellText(int row, int column, const CStringW& text);
  CWnd* GetCellControl(int row, int column) const;
  // Hands a child control of the grid to the cell. A control the cell held
  // before is destroyed and deleted; handing the same control again only
  // changes its height. No placement: call UpdateLayout afterwards.
  void SetCellControl(int row, int column, CWnd* control, int height);
  // The id for the next cell control the owner creates: 10000, 10001, ...
  int GetNextControlId() { return m_nNextControlId++; }

  // ---- Selection ----
  bool IsRowSelected(int row) const;
  // Sets the flag and repaints; the anchor row stays.
  void SetRowSelected(int row, bool selected);
  int GetFirstSelectedRow() const;
  int GetSelectedCount() const;
  // Clears every flag and the anchor row; no repaint.
  void ClearSelection();

  // ---- Deleting ----
  // Deletes the selected rows with their controls and keeps the table from
  // ending in blank space.
  void DeleteSelectedRows();
  void DeleteAllRows();

  // ---- Layout ----
  // Updates the scroll bar, places the cell controls and repaints.
  void UpdateLayout();
  // The row whose rectangle holds the point (left and top edges inside,
  // right and bottom outside) among the painted rows, -1 for none.
  int HitTestRow(CPoint point) const;
  void UpdateScrollBar();
  void PlaceCellControls();
  // Shows a cell's control in its cell when the whole row lies inside the
  // body, hides it otherwise.
  void PlaceCellControl(int row, int column);

  // ---- Geometry and state, in client coordinates ----
  int GetRowHeight() const { return m_nRowHeight; }
  int GetTopRow() const { return m_nTopRow; }
  int GetAnchorRow() const { return m_nAnchorRow; }
  CRect GetHeaderRect() const;
  CRect GetBodyRect() const;
  int GetVisibleRowCount() const;
  // The last row with a place on screen, -1 without rows.
  int GetLastPaintedRow() const;
  CRect GetRowRect(int row) const;
  CRect GetCellRect(int row, int column) const;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsRowInRange(int row) const { return row >= 0 && row < GetRowCount(); }
  bool IsCellInRange(int row, int column) const;
  // The cell when it exists, else null.
  const Cell* FindCell(int row, int column) const;
  // Destroys and deletes every control of the row.
  static void DestroyRowControls(Row& row);
  // Clears the flags, keeping the anchor row.
  void ClearSelectedFlags();
  // Selects rows first..last inclusive.
  void SelectRange(int first, int last);

  // Painting (control_list_view_paint.cpp).
  void PaintBuffer(CDC& buffer, const CRect& client);

  // The rubber band (control_list_view_mouse.cpp).
  void FollowCursorWithBand();
  void FinishBand();
  void SelectByBand(int first, int last);
  void ClickSelect(CPoint point);

  CHeaderCtrl m_header;
  int m_nRowHeight = 1;
  int m_nTopRow = 0;
  int m_nAnchorRow = -1;  // the last plain click or band start, -1 = none
  bool m_bRubberBand = false;
  RECT m_rcBand = {0, 0, 0, 0};  // while dragged: the press point, then the cursor
  int m_nNextControlId = 10000;
  std::vector<Row> m_rows;
};
