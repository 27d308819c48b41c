// The grid's windows, rows, cells and selection flags, what it passes on to
// its parent, and the header notifications it answers itself.
#include "controls/control_list_view_internal.h"

#include <algorithm>
#include <utility>

using namespace control_list_view;

BEGIN_MESSAGE_MAP(ControlListView, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_TIMER()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

ControlListView::~ControlListView() {
  DeleteAllRows();
  DestroyWindow();
}

BOOL ControlListView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, int nRowHeight, bool bRubberBand) {
  // A row height below one pixel would leave no room to count rows in.
  m_nRowHeight = std::max(nRowHeight, 1);
  m_bRubberBand = bRubberBand;
  // No class name: the class library's default class, with double clicks.
  // The cell controls are in the dialog's tab order, in the grid's place.
  if (!CWnd::CreateEx(kGridExStyle, nullptr, "", kGridStyle, rect, pParentWnd, nID)) return FALSE;
  if (!m_header.Create(kHeaderStyle, GetHeaderRect(), this, kHeaderId)) return FALSE;
  ShowScrollBar(SB_HORZ, FALSE);
  UpdateScrollBar();
  const WPARAM font = pParentWnd ? static_cast<WPARAM>(pParentWnd->SendMessage(WM_GETFONT)) : 0;
  m_header.SendMessage(WM_SETFONT, font, TRUE);
  SendMessage(WM_SETFONT, font, TRUE);
  return TRUE;
}

// ---- Columns and rows ----

void ControlListView::InsertColumn(int index, LPCSTR caption, int width) {
  HDITEM item{};
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  item.cxy = width;
  item.pszText = const_cast<LPSTR>(caption ? caption : "");
  item.fmt = HDF_STRING;  // left-aligned text
  m_header.InsertItem(index, &item);
}

void ControlListView::InsertRow(int index, const CStringW& text) {
  Row row;
  row.cells[0].text = text;
  if (index >= 0 && index < GetRowCount())
    m_rows.insert(m_rows.begin() + index, std::move(row));
  else
    m_rows.push_back(std::move(row));
}

// ---- Cells ----

bool ControlListView::IsCellInRange(int row, int column) const {
  return IsRowInRange(row) && column >= 0 && column < m_header.GetItemCount();
}

const ControlListView::Cell* ControlListView::FindCell(int row, int column) const {
  if (!IsCellInRange(row, column)) return nullptr;
  const auto& cells = m_rows[static_cast<size_t>(row)].cells;
  auto it = cells.find(column);
  return it == cells.end() ? nullptr : &it->second;
}

CStringW ControlListView::GetCellText(int row, int column) const {
  const Cell* cell = FindCell(row, column);
  return cell ? cell->text : CStringW();
}

void ControlListView::SetCellText(int row, int column, const CStringW& text) {
  if (!IsCellInRange(row, column)) return;
  m_rows[static_cast<size_t>(row)].cells[column].text = text;
  Invalidate(FALSE);
}

CWnd* ControlListView::GetCellControl(int row, int column) const {
  const Cell* cell = FindCell(row, column);
  return cell ? cell->control : nullptr;
}

void ControlListView::SetCellControl(int row, int column, CWnd* control, int height) {
  if (!IsCellInRange(row, column)) return;
  Cell& cell = m_rows[static_cast<size_t>(row)].cells[column];
  // Handing over the control the cell already holds must not destroy it:
  // the cell would keep a deleted object.
  if (cell.control && cell.control != control) {
    cell.control->DestroyWindow();
    delete cell.control;
  }
  cell.control = control;
  cell.height = height;
}

void ControlListView::DestroyRowControls(Row& row) {
  for (auto& [column, cell] : row.cells) {
    if (!cell.control) continue;
    cell.control->DestroyWindow();
    delete cell.control;
    cell.control = nullptr;
  }
}

// ---- Selection ----

bool ControlListView::IsRowSelected(int row) const {
  return IsRowInRange(row) && m_rows[static_cast<size_t>(row)].selected;
}

void ControlListView::SetRowSelected(int row, bool selected) {
  if (!IsRowInRange(row)) return;
  m_rows[static_cast<size_t>(row)].selected = selected;
  Invalidate(FALSE);
}

int ControlListView::GetFirstSelectedRow() const {
  auto it = std::find_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; });
  return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

int ControlListView::GetSelectedCount() const {
  return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; }));
}

void ControlListView::ClearSelectedFlags() {
  for (Row& row : m_rows) row.selected = false;
}

void ControlListView::ClearSelection() {
  ClearSelectedFlags();
  m_nAnchorRow = -1;
}

void ControlListView::SelectRange(int first, int last) {
  for (int r = std::max(first, 0); r <= last && r < GetRowCount(); ++r) m_rows[static_cast<size_t>(r)].selected = true;
}

// ---- Deleting ----

void ControlListView::DeleteSelectedRows() {
  bool removed = false;
  for (int r = GetFirstSelectedRow(); r >= 0; r = GetFirstSelectedRow()) {
    DestroyRowControls(m_rows[static_cast<size_t>(r)]);
    m_rows.erase(m_rows.begin() + r);
    removed = true;
  }
  if (!removed) return;
  // Scrolled to the end, the table moves down rather than end in blank space.
  const int lastTop = std::max(GetRowCount() - GetVisibleRowCount(), 0);
  m_nTopRow = std::min(m_nTopRow, lastTop);
  m_nAnchorRow = -1;
  PlaceCellControls();
  UpdateScrollBar();
  Invalidate();
}

void ControlListView::DeleteAllRows() {
  for (Row& row : m_rows) DestroyRowControls(row);
  m_rows.clear();
  m_nTopRow = 0;
  m_nAnchorRow = -1;
  if (::IsWindow(m_hWnd)) {
    UpdateScrollBar();
    Invalidate();
  }
}

// ---- The parent and the header ----

// Only what the grid leaves unhandled arrives here: the cell controls'
// notifications, double clicks and right-button releases go on to the
// parent before the default processing.
LRESULT ControlListView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(m_hWnd);
  if (parent) {
    switch (message) {
      case WM_COMMAND:
        ::SendMessageA(parent, WM_COMMAND, wParam, lParam);
        break;
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONUP:
        ::SendMessageA(parent, message, static_cast<WPARAM>(GetDlgCtrlID()), lParam);
        break;
      default:
        break;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// Column widths are fixed: dragging a divider and double-clicking it are
// refused.
BOOL ControlListView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  switch (header->code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
      *pResult = 1;
      return TRUE;
    default:
      return CWnd::OnNotify(wParam, lParam, pResult);
  }
}
