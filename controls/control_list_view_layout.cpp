// The grid's geometry, its vertical scroll bar and scrolling, and the places
// of the cell controls. Rows scroll by whole rows: the top row is the scroll
// position.
#include <algorithm>

#include "controls/control_list_view_internal.h"

using namespace control_list_view;

// ---- Geometry ----

CRect ControlListView::GetHeaderRect() const {
  CRect client;
  GetClientRect(&client);
  return CRect(kHeaderLeft, kHeaderTop, client.right - 1, kBodyTop);
}

CRect ControlListView::GetBodyRect() const {
  CRect client;
  GetClientRect(&client);
  return CRect(0, kBodyTop, client.right - 1, client.bottom - 1);
}

int ControlListView::GetVisibleRowCount() const {
  const CRect body = GetBodyRect();
  return std::max(body.Height() / m_nRowHeight, 0);
}

int ControlListView::GetLastPaintedRow() const {
  return std::min(m_nTopRow + GetVisibleRowCount() - 1, GetRowCount() - 1);
}

CRect ControlListView::GetRowRect(int row) const {
  const CRect body = GetBodyRect();
  const int columns = m_header.GetItemCount();
  CRect lastItem(0, 0, 0, 0);
  if (columns > 0) m_header.GetItemRect(columns - 1, &lastItem);
  const int top = body.top + (row - m_nTopRow) * m_nRowHeight;
  return CRect(1, top, std::min(lastItem.right - 1, body.right - 1), top + m_nRowHeight);
}

// Header item rectangles are taken as they are, in the header's own
// coordinates.
CRect ControlListView::GetCellRect(int row, int column) const {
  CRect item(0, 0, 0, 0);
  m_header.GetItemRect(column, &item);
  const int x = item.left + 1;
  const int y = GetBodyRect().top + (row - m_nTopRow) * m_nRowHeight;
  return CRect(x, y, x + item.Width() - 2, y + m_nRowHeight);
}

int ControlListView::HitTestRow(CPoint point) const {
  const int last = GetLastPaintedRow();
  for (int r = m_nTopRow; r <= last; ++r)
    if (GetRowRect(r).PtInRect(point)) return r;
  return -1;
}

// ---- Scroll bar and scrolling ----

void ControlListView::UpdateScrollBar() {
  const int visible = GetVisibleRowCount();
  if (visible < GetRowCount()) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = GetRowCount() - 1;
    si.nPage = static_cast<UINT>(visible);
    si.nPos = m_nTopRow;
    SetScrollInfo(SB_VERT, &si, TRUE);
    EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH);
  } else {
    // The range stays as it was; the bar stays, greyed.
    EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH);
  }
}

void ControlListView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  const int current = GetScrollPos(SB_VERT);
  int wanted = current;
  switch (nSBCode) {
    case SB_LINEUP:
      if (current >= 1) wanted = current - 1;
      break;
    case SB_LINEDOWN:
      if (current < GetRowCount() - GetVisibleRowCount()) wanted = current + 1;
      break;
    case SB_THUMBTRACK:
      wanted = static_cast<int>(nPos);
      break;
    default:  // pages, thumb release, top, bottom and the end of scrolling
      break;
  }
  bool moved = false;
  if (wanted != current) {
    SetScrollPos(SB_VERT, wanted, TRUE);
    // The bar keeps the position within its range; the rows follow it.
    m_nTopRow = GetScrollPos(SB_VERT);
    moved = true;
  }
  CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
  if (moved) {
    PlaceCellControls();
    Invalidate(FALSE);
  }
}

// ---- Cell controls ----

void ControlListView::UpdateLayout() {
  UpdateScrollBar();
  PlaceCellControls();
  Invalidate(FALSE);
}

void ControlListView::PlaceCellControls() {
  for (int r = 0; r < GetRowCount(); ++r)
    for (const auto& [column, cell] : m_rows[static_cast<size_t>(r)].cells)
      if (cell.control) PlaceCellControl(r, column);
}

// A control shows only when its whole row lies in the body: the last row
// of an exactly filled body keeps its text but hides its controls.
void ControlListView::PlaceCellControl(int row, int column) {
  const Cell* cell = FindCell(row, column);
  if (!cell || !cell->control) return;
  const CRect rc = GetCellRect(row, column);
  const CRect body = GetBodyRect();
  const bool visible = rc.top >= body.top && rc.top + m_nRowHeight < body.bottom;
  cell->control->ShowWindow(visible ? SW_SHOWNORMAL : SW_HIDE);
  if (visible) {
    const int height = cell->height ? cell->height : m_nRowHeight;
    cell->control->MoveWindow(rc.left, rc.top, rc.Width(), height, FALSE);
  }
}
