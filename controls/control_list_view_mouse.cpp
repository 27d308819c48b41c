// Selecting rows with the mouse, when the rubber band is switched on.
//
// A left press starts a band at the press point and a 50 ms timer; the grid
// neither captures the mouse nor takes the focus. Each tick moves the band's
// corner to the cursor (kept inside the body); the first tick that finds the
// button up stops the timer and turns the band into a selection. A band
// inside one row (a plain click) selects as a click does, reading Shift and
// Ctrl then; a band across rows selects those rows. A right press selects
// the row under it unless that row is selected already, so the selection
// stays for the owner's context menu.
#include <algorithm>
#include <utility>

#include "controls/control_list_view_internal.h"

using namespace control_list_view;

namespace {

bool IsKeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

void ControlListView::OnLButtonDown(UINT, CPoint point) {
  if (!m_bRubberBand) return;
  m_rcBand = CRect(point.x, point.y, point.x, point.y);
  CClientDC dc(this);
  InvertBandOutline(&dc, m_rcBand);
  SetTimer(kBandTimer, kBandTimerPeriod, nullptr);
}

void ControlListView::OnRButtonDown(UINT, CPoint point) {
  if (!m_bRubberBand) return;
  const int hit = HitTestRow(point);
  if (hit >= 0 && IsRowSelected(hit)) return;
  ClearSelection();
  if (hit >= 0) m_rows[static_cast<size_t>(hit)].selected = true;
  Invalidate(FALSE);
}

void ControlListView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kBandTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  FollowCursorWithBand();
  if (IsKeyDown(VK_LBUTTON)) return;
  KillTimer(kBandTimer);
  FinishBand();
}

void ControlListView::FollowCursorWithBand() {
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  const CRect body = GetBodyRect();
  cursor.x = std::clamp<int>(cursor.x, body.left, std::max(body.left, body.right));
  cursor.y = std::clamp<int>(cursor.y, body.top, std::max<int>(body.top, body.bottom - 1));
  if (cursor.x == m_rcBand.right && cursor.y == m_rcBand.bottom) return;
  CClientDC dc(this);
  InvertBandOutline(&dc, m_rcBand);
  m_rcBand.right = cursor.x;
  m_rcBand.bottom = cursor.y;
  InvertBandOutline(&dc, m_rcBand);
}

// The band's outline is left on screen: the repaint that follows covers it.
void ControlListView::FinishBand() {
  const int x = std::max<int>(std::min(m_rcBand.left, m_rcBand.right), kMinBandX);
  m_rcBand.left = m_rcBand.right = x;
  if (m_rcBand.top > m_rcBand.bottom) std::swap(m_rcBand.top, m_rcBand.bottom);
  const int first = HitTestRow(CPoint(x, m_rcBand.top));
  const int last = HitTestRow(CPoint(x, m_rcBand.bottom));
  if (first == last)
    ClickSelect(CPoint(x, m_rcBand.top));
  else
    SelectByBand(first, last);
}

void ControlListView::SelectByBand(int first, int last) {
  if (last == -1) {
    // Dragged past the rows: the last painted row counts when the band
    // reaches into it.
    const int painted = GetLastPaintedRow();
    if (painted >= 0) {
      const CRect rc = GetRowRect(painted);
      if (m_rcBand.bottom > rc.top && m_rcBand.top < rc.bottom) last = painted;
    }
  }
  if (first == -1) first = last;
  ClearSelection();
  first = std::max(first, 0);
  last = std::min(last, GetRowCount() - 1);
  SelectRange(first, last);
  m_nAnchorRow = first;
  Invalidate(FALSE);
}

// Shift extends from the anchor (or toggles without one), Ctrl toggles, a
// plain click selects one row and makes it the anchor. A plain click beside
// the rows clears the selection only when a plain click or band made it.
void ControlListView::ClickSelect(CPoint point) {
  const int hit = HitTestRow(point);
  const bool shift = IsKeyDown(VK_SHIFT);
  const bool ctrl = IsKeyDown(VK_CONTROL);
  if (hit >= 0) {
    Row& row = m_rows[static_cast<size_t>(hit)];
    if (shift && m_nAnchorRow >= 0) {
      ClearSelectedFlags();
      SelectRange(std::min(m_nAnchorRow, hit), std::max(m_nAnchorRow, hit));
    } else if (shift || ctrl) {
      row.selected = !row.selected;
    } else {
      ClearSelectedFlags();
      row.selected = true;
      m_nAnchorRow = hit;
    }
  } else if (!shift && !ctrl && m_nAnchorRow >= 0) {
    ClearSelection();
  }
  Invalidate(FALSE);
}
