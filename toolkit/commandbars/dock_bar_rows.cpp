// The dock bar's rows: inserting a bar by a drop point, docking and
// removing, stretched bars in rows of their own, a row in screen order,
// and the layout of a row (each bar at its remembered place where it fits;
// when two collide the bar inserted more recently keeps its place; an
// overflowing row shrinks bars that may shrink, then wraps its rightmost
// bars onto further visual rows).
#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/tool_bar.h"

namespace {

// Toolbar flags the dock bar reads.
constexpr DWORD kFlagHideWrap = 0x20;
// Does two things here: GetDockMode adds LM_STRETCH for the bar, and AdjustStretchedBars gives it
// a row of its own.
constexpr DWORD kFlagStretch = 0x40;
// Read only when a row is committed: the bar then widens over the gaps up to its neighbours.
constexpr DWORD kFlagFillSpace = 0x100000;
// The mode bit that lets a bar shrink in an overflowing row.
constexpr DWORD kModeHideWrap = 0x80;
// Left or right alignment or border: a vertical dock bar's bars.
constexpr DWORD kVerticalStyles = 0x5500;

// Leading edge, trailing edge and length along a row (records of vertical
// rows are swapped while worked on, so that this is always x).
int Length(const CRect& rc) { return rc.right - rc.left; }

// The four values are passed as copies, so writing into the same rectangle is fine. Swapping twice
// restores it, which LayoutRow depends on for vertical rows.
void Swap(CRect& rc) { rc.SetRect(rc.top, rc.left, rc.bottom, rc.right); }

}  // namespace

void CKTDockBar::CDockInfoArray::Sort() {
  // Stability matters for bars with equal places, such as several remembered at 0: they keep their
  // order in the row.
  std::stable_sort(GetData(), GetData() + GetSize(),
                   [](const DOCK_INFO& a, const DOCK_INFO& b) { return a.rcBar.left < b.rcBar.left; });
}

void CKTDockBar::CDockInfoArray::InvertRects() {
  for (INT_PTR i = 0; i < GetSize(); ++i) Swap(ElementAt(i).rcBar);
}

// ---- The row array

CKTToolBar* CKTDockBar::GetDockedCommandBar(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetRowEntryCount()) AfxThrowInvalidArgException();
  return m_arrBars[nIndex];
}

int CKTDockBar::GetDockedCount() const {
  int n = 0;
  for (int i = 0; i < GetRowEntryCount(); ++i)
    if (m_arrBars[i]) ++n;
  return n;
}

int CKTDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (int i = 0; i < GetRowEntryCount(); ++i)
    if (m_arrBars[i] && m_arrBars[i]->IsVisible()) ++n;
  return n;
}

int CKTDockBar::FindBar(CKTToolBar* pBar, int nIndexSkip) const {
  for (int i = 0; i < GetRowEntryCount(); ++i)
    if (m_arrBars[i] == pBar && i != nIndexSkip) return i;
  return -1;
}

// Walks the rows inward and compares the drop point with each row's far edge. With rows A (edge
// 26) and B (edge 52) on a top bar, y 10 joins A, y 40 joins B, y 26 lies exactly on the border
// and opens a row between them, and y 60 opens a last row. A bar that joins a row goes to its
// front, so inside a row a lower index means a more recent insertion.
int CKTDockBar::Insert(CKTToolBar* pBar, CRect, CPoint ptMid) {
  ASSERT(GetRowEntryCount() > 0 && m_arrBars[0] == nullptr);
  const BOOL bHorz = !IsVerticalPosition();
  const int nAcross = bHorz ? ptMid.y : ptMid.x;
  BOOL bFirstRowTakes = TRUE;
  if (m_pCommandBars && !pBar->IsRibbonBar()) {
    CKTToolBar* pMenuBar = m_pCommandBars->GetMenuBar();
    if (pMenuBar && pMenuBar->IsRibbonBar() && FindBar(pMenuBar) != -1) bFirstRowTakes = FALSE;
  }
  int nInsert = 0;
  int nFarEdge = 0;
  int nPreviousFarEdge = 0;
  for (int i = 0; i < GetRowEntryCount(); ++i) {
    CKTToolBar* pDocked = m_arrBars[i];
    if (pDocked) {
      // Hidden bars have no say in the row's edge; a row of only hidden bars keeps edge 0 and is
      // passed over by a drop point of 0 or more.
      if (pDocked->IsVisible() && pDocked->GetSafeHwnd()) {
        CRect rc;
        pDocked->GetWindowRect(&rc);
        ScreenToClient(&rc);
        nFarEdge = std::max(nFarEdge, static_cast<int>(bHorz ? rc.bottom : rc.right));
      }
      continue;
    }
    // nInsert is the index of the null in front of the row being closed, so it is 0 for the first
    // row. With a ribbon docked here, that row refuses other bars and the search goes on to the
    // next one.
    if (nAcross < nFarEdge && (bFirstRowTakes || nInsert > 1)) {
      if (i == 0 || nAcross == nPreviousFarEdge) {
        // Both inserts use the same index, so the null goes in first and ends up behind the bar,
        // closing its row.
        m_arrBars.InsertAt(nInsert + 1, static_cast<CKTToolBar*>(nullptr));
        m_arrBars.InsertAt(nInsert + 1, pBar);
        return nInsert + 1;
      }
      m_arrBars.InsertAt(nInsert + 1, pBar);
      return nInsert + 1;
    }
    nPreviousFarEdge = nFarEdge;
    nFarEdge = 0;
    nInsert = i;
  }
  m_arrBars.InsertAt(nInsert + 1, static_cast<CKTToolBar*>(nullptr));
  m_arrBars.InsertAt(nInsert + 1, pBar);
  return nInsert + 1;
}

void CKTDockBar::DockCommandBar(CKTToolBar* pBar, LPCRECT lpRect) {
  if (!pBar) return;
  CKTDockBar* pOldDock = pBar->GetDockBar();
  if (pOldDock == this) {
    // A bar already docked here is left alone without a rectangle, or when its window is already
    // at the requested one.
    if (!lpRect) return;
    if (pBar->GetSafeHwnd()) {
      CRect rcWindow;
      pBar->GetWindowRect(&rcWindow);
      if (rcWindow == *lpRect) return;
    }
  }
  int nIndex = -1;
  if (lpRect) {
    CRect rc(lpRect);
    ScreenToClient(&rc);
    CPoint ptMid(rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2);
    // For a move within this dock bar the old entry is still in the array now, so the bar is
    // listed twice for a while. nIndex names the new entry, and the removal below skips it.
    nIndex = Insert(pBar, rc, ptMid);
    // LayoutRow starts from this remembered rectangle, so the drop decides the bar's place along
    // the row.
    pBar->SetMRUDockRect(rc);
  } else {
    // The bar and its closing null are added together, which keeps a null at the end of the array.
    // The empty remembered rectangle below makes the bar start at the leading edge.
    m_arrBars.Add(pBar);
    m_arrBars.Add(static_cast<CKTToolBar*>(nullptr));
    pBar->SetMRUDockRect(CRect(0, 0, 0, 0));
  }
  if (pBar->GetSafeHwnd() && ::GetParent(pBar->GetSafeHwnd()) != m_hWnd) pBar->SetParent(this);
  if (pOldDock == this)
    RemoveCommandBar(pBar, nIndex);
  else if (pOldDock)
    pOldDock->RemoveCommandBar(pBar, -1);
  // Has to follow the removal, because RemoveCommandBar sets the bar's dock bar to null.
  pBar->SetDockBar(this);
  AdjustStretchedBars();
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(TRUE);
}

BOOL CKTDockBar::RemoveCommandBar(CKTToolBar* pBar, int nIndexSkip) {
  if (!pBar) return FALSE;
  const int nIndex = FindBar(pBar, nIndexSkip);
  if (nIndex < 1) return FALSE;
  m_arrBars.RemoveAt(nIndex);
  // Two nulls meeting at the gap mean the bar was alone in its row, so one of them goes too: null,
  // A, null shrinks to a single null.
  if (nIndex < GetRowEntryCount() && m_arrBars[nIndex - 1] == nullptr && m_arrBars[nIndex] == nullptr)
    m_arrBars.RemoveAt(nIndex);
  pBar->SetDockBar(nullptr);
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(TRUE);
  ASSERT(m_arrBars[0] == nullptr && m_arrBars[GetRowEntryCount() - 1] == nullptr);
  return TRUE;
}

// Splits rows around each stretched bar S: null, A, S, B, null becomes null, A, null, S, null, B,
// null. The ++i after the first insert keeps the index on S, which has just moved up by one.
void CKTDockBar::AdjustStretchedBars() {
  for (int i = 0; i < GetRowEntryCount(); ++i) {
    CKTToolBar* pBar = m_arrBars[i];
    if (!pBar || !(pBar->GetFlags() & kFlagStretch)) continue;
    if (i > 0 && m_arrBars[i - 1]) {
      m_arrBars.InsertAt(i, static_cast<CKTToolBar*>(nullptr));
      ++i;
    }
    if (i + 1 < GetRowEntryCount() && m_arrBars[i + 1]) m_arrBars.InsertAt(i + 1, static_cast<CKTToolBar*>(nullptr));
  }
}

// Steps back to the null in front of the row; an index that is itself a null selects the row after
// it. The bars are appended, so the caller's array is not cleared first.
void CKTDockBar::GetVisibleRow(int nIndex, CArray<CKTToolBar*, CKTToolBar*>& arrRow) const {
  if (nIndex < 0 || nIndex >= GetRowEntryCount()) return;
  int nStart = nIndex;
  while (nStart > 0 && m_arrBars[nStart]) --nStart;
  if (!m_arrBars[nIndex]) nStart = nIndex;
  CDockInfoArray infos;
  for (int i = nStart + 1; i < GetRowEntryCount() && m_arrBars[i]; ++i) {
    CKTToolBar* pBar = m_arrBars[i];
    if (!pBar->IsVisible() || !pBar->GetSafeHwnd()) continue;
    CRect rc;
    pBar->GetWindowRect(&rc);
    DOCK_INFO info(pBar, rc, i);
    infos.Add(info);
  }
  // Swapped for a vertical bar so that Sort, which looks at left, orders by top. They are not
  // swapped back because only the bar pointers are used afterwards.
  if (m_dwStyle & kVerticalStyles) infos.InvertRects();
  infos.Sort();
  for (INT_PTR i = 0; i < infos.GetSize(); ++i) arrRow.Add(infos[i].pBar);
}

DWORD CKTDockBar::GetDockMode(BOOL bHorz, CKTToolBar* pBar) const {
  DWORD dwMode = bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
  if (pBar->GetFlags() & kFlagStretch) dwMode |= LM_STRETCH;
  if (pBar->GetFlags() & kFlagHideWrap) {
    // In full customize mode bars with the hide-wrap flag are not shrunk; LayoutRow then treats
    // them like bars that cannot shrink.
    const BOOL bCustomizing =
        m_pCommandBars && m_pCommandBars->IsCustomizeMode() && !m_pCommandBars->IsQuickCustomizeMode();
    if (!bCustomizing) dwMode |= kModeHideWrap;
  }
  return dwMode;
}

// ---- Row layout

int CKTDockBar::LayoutRow(CArray<CKTToolBar*, CKTToolBar*>& arrRow, int x, int y, int nLength, BOOL bHorz,
                          AFX_SIZEPARENTPARAMS* pLayout, int& nCarryIndex) {
  // Places the bars in working records, resolves collisions, shrinks on overflow, and moves
  // windows only at the end. A return of -1 comes before any window is moved, so AdjustRow can
  // retry with fewer bars.
  CDockInfoArray infos;
  for (INT_PTR i = 0; i < arrRow.GetSize(); ++i) {
    CKTToolBar* pBar = arrRow[i];
    CSize size = pBar->CalcDockingLayout(nLength, GetDockMode(bHorz, pBar), 0);
    CRect rcMRU = pBar->GetMRUDockRect();
    CPoint ptStart = bHorz ? CPoint(rcMRU.left, y) : CPoint(x, rcMRU.top);
    DOCK_INFO info(pBar, CRect(ptStart, size), static_cast<int>(i));
    infos.Add(info);
  }
  if (!bHorz) infos.InvertRects();
  infos.Sort();
  const INT_PTR nCount = infos.GetSize();
  // Pass 1: left to right, a bar that overlaps the one before moves right
  // when that one was inserted later, or when the bar before it moved.
  int nRight = 0, nPrevIndex = -1;
  // Say A has its place at 50 to 150 and B at 120 to 220. If A is the newer one (lower nIndex),
  // this pass pushes B to 150. If B is newer, it stays here and the second pass pulls A back to 20
  // to 120. The starting values let the first bar's test pass, so a negative place is pulled to 0.
  BOOL bMoved = TRUE;
  for (INT_PTR i = 0; i < nCount; ++i) {
    DOCK_INFO& info = infos[i];
    if (info.rcBar.left < nRight && (nPrevIndex < info.nIndex || bMoved)) {
      info.rcBar.OffsetRect(nRight - info.rcBar.left, 0);
      bMoved = TRUE;
    } else {
      bMoved = FALSE;
    }
    nRight = info.rcBar.right;
    nPrevIndex = info.nIndex;
  }
  // Pass 2: right to left, a bar that passes the limit moves left.
  int nLimit = nLength;
  nPrevIndex = -1;
  bMoved = TRUE;
  for (INT_PTR i = nCount - 1; i >= 0; --i) {
    DOCK_INFO& info = infos[i];
    if (info.rcBar.right > nLimit && (nPrevIndex < info.nIndex || bMoved)) {
      info.rcBar.OffsetRect(nLimit - info.rcBar.right, 0);
      bMoved = TRUE;
    } else {
      bMoved = FALSE;
    }
    nLimit = info.rcBar.left;
    nPrevIndex = info.nIndex;
  }
  // Pass 3: left to right, no overlap at all.
  nRight = 0;
  // Repairs what the second pass pushed below 0 or left overlapping. It may push the last bar past
  // nLength, which is the overflow handled next.
  for (INT_PTR i = 0; i < nCount; ++i) {
    DOCK_INFO& info = infos[i];
    if (info.rcBar.left < nRight) info.rcBar.OffsetRect(nRight - info.rcBar.left, 0);
    nRight = info.rcBar.right;
  }
  // Overflow: shrink from the right, or give up the rightmost bar.
  if (nCount > 0 && infos[nCount - 1].rcBar.right > nLength) {
    int nTotal = 0;
    for (INT_PTR i = 0; i < nCount; ++i) {
      DOCK_INFO& info = infos[i];
      const DWORD dwMode = GetDockMode(bHorz, info.pBar);
      if (dwMode & kModeHideWrap) {
        // Asking for a length of 1 makes the bar report the smallest size it can take.
        CSize szMin = info.pBar->CalcDockingLayout(1, dwMode, 0);
        info.nMinWidth = bHorz ? szMin.cx : szMin.cy;
      } else {
        // A bar that may not shrink claims the whole row, so in an overflowing row it leaves room
        // only for bars whose minimum is 0; otherwise the rightmost bar is carried over.
        info.nMinWidth = nLength;
      }
      // The sum of the minimum lengths of the bars before this one, and so the furthest left it
      // may start without squeezing them out.
      info.nTotalWidth = nTotal;
      nTotal += info.nMinWidth;
    }
    nLimit = nLength;
    // Example with nLength 200: A is 150 long, B 100 long with preferred place 150, both with
    // minimum 40. B starts at 150 and is cut to 50, and A keeps 0 to 150. With a minimum of 60, B
    // would start at 140 and A would be cut to 140.
    for (INT_PTR i = nCount - 1; i >= 0; --i) {
      DOCK_INFO& info = infos[i];
      const int nPreferred = bHorz ? info.rcMRUPos.left : info.rcMRUPos.top;
      int nStart = std::min(nPreferred, static_cast<int>(info.rcBar.left));
      nStart = std::max(nStart, nLimit - Length(info.rcBar));
      nStart = std::max(nStart, info.nTotalWidth);
      if (nLimit - nStart < info.nMinWidth) nStart = nLimit - info.nMinWidth;
      // Gives up the last bar on screen, not the one being examined; nIndex translates it back to
      // its position in arrRow. A lone bar is kept however short the row is, which also lets the
      // retries in AdjustRow end.
      if (nStart < info.nTotalWidth && nCount > 1) {
        nCarryIndex = infos[nCount - 1].nIndex;
        return -1;
      }
      info.rcBar.right = nLimit;
      info.rcBar.left = std::max(nStart, 0);
      nLimit = info.rcBar.left;
    }
  }
  if (!bHorz) infos.InvertRects();
  int nThickness = 0;
  for (INT_PTR i = 0; i < nCount; ++i) {
    DOCK_INFO& info = infos[i];
    const int nBarLength = bHorz ? info.rcBar.Width() : info.rcBar.Height();
    // Measured again at the final length, since a shortened bar may report another thickness. The
    // row is as thick as its thickest bar.
    CSize size = info.pBar->CalcDockingLayout(nBarLength, GetDockMode(bHorz, info.pBar), 0);
    nThickness = std::max(nThickness, static_cast<int>(bHorz ? size.cy : size.cx));
  }
  if (!pLayout || !pLayout->hDWP) return nThickness;
  int nPrevTrailing = 0;
  for (INT_PTR i = 0; i < nCount; ++i) {
    DOCK_INFO& info = infos[i];
    DWORD dwMode = GetDockMode(bHorz, info.pBar) | LM_COMMIT;
    int nLead = bHorz ? info.rcBar.left : info.rcBar.top;
    int nTrail = bHorz ? info.rcBar.right : info.rcBar.bottom;
    if (info.pBar->GetFlags() & kFlagFillSpace) {
      // Reaches to the next bar, or to the end of the row for the last one. If the first bar fills
      // and the next starts at 120, it covers 0 to 120. The next record still holds its planned
      // place, as records are overwritten only in their own turn.
      nTrail = i + 1 < nCount ? (bHorz ? infos[i + 1].rcBar.left : infos[i + 1].rcBar.top) : nLength;
      nLead = i == 0 ? 0 : std::min(nLead, nPrevTrailing);
      dwMode |= LM_STRETCH;
    }
    CSize size = info.pBar->CalcDockingLayout(nTrail - nLead, dwMode, nThickness);
    // The rectangle uses the size the bar returned, which may differ from the length offered; the
    // trailing edge kept for the next bar is therefore the real one.
    CRect rc = bHorz ? CRect(nLead, y, nLead + size.cx, y + size.cy) : CRect(x, nLead, x + size.cx, nLead + size.cy);
    info.rcBar = rc;
    nPrevTrailing = bHorz ? rc.right : rc.bottom;
    info.pBar->SetMRUDockPosition(GetPosition());
    CRect rcWindow(0, 0, 0, 0);
    if (info.pBar->GetSafeHwnd()) {
      info.pBar->GetWindowRect(&rcWindow);
      ScreenToClient(&rcWindow);
    }
    // Bars already in place are neither moved nor redrawn, though they have still been through the
    // commit call above.
    if (rcWindow != rc && info.pBar->GetSafeHwnd()) {
      AfxRepositionWindow(pLayout, info.pBar->GetSafeHwnd(), &rc);
      info.pBar->Redraw(nullptr, TRUE);
    }
  }
  return nThickness;
}

int CKTDockBar::AdjustRow(CArray<CKTToolBar*, CKTToolBar*>& arrRow, int x, int y, int nLength, BOOL bHorz,
                          AFX_SIZEPARENTPARAMS* pLayout) {
  int nTotal = 0;
  CArray<CKTToolBar*, CKTToolBar*> carry;
  CArray<CKTToolBar*, CKTToolBar*> row;
  // Works on a copy, so the caller's row keeps its bars.
  row.Copy(arrRow);
  for (int nGuard = 0; nGuard < 1024 && row.GetSize() > 0; ++nGuard) {
    int nCarryIndex = -1;
    const int nThickness = LayoutRow(row, x, y, nLength, bHorz, pLayout, nCarryIndex);
    if (nThickness == -1) {
      // Refused bars are collected from the right and form the next visual row once the current
      // one fits. Each retry has one bar fewer, so the loop ends well before the guard for
      // ordinary rows.
      carry.Add(row[nCarryIndex]);
      row.RemoveAt(nCarryIndex);
      continue;
    }
    nTotal += nThickness;
    if (bHorz)
      y += nThickness;
    else
      x += nThickness;
    if (carry.GetSize() == 0) break;
    row.Copy(carry);
    carry.RemoveAll();
  }
  return nTotal;
}

void CKTDockBar::InsertRowEntry(int nIndex, CKTToolBar* pBar) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetRowEntryCount()) nIndex = GetRowEntryCount();
  // Changes the array alone: the bar's dock bar, its parent window and the layout are untouched.
  m_arrBars.InsertAt(nIndex, pBar);
}

void CKTDockBar::CompactRows() {
  // Runs backwards so that a removal does not shift entries still to be checked: null, null, A,
  // null, null becomes null, A, null. The leading null is restored below if it is absent, but a
  // closing one is not added, so the stored entries have to end with it.
  for (int i = GetRowEntryCount() - 1; i > 0; --i)
    if (!m_arrBars[i] && !m_arrBars[i - 1]) m_arrBars.RemoveAt(i);
  if (GetRowEntryCount() == 0 || m_arrBars[0]) m_arrBars.InsertAt(0, static_cast<CKTToolBar*>(nullptr));
}
