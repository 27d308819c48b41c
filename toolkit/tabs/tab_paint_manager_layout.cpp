// Laying out a strip: the control, header and client rectangles, every
// tab's rectangle, allotted and content length and row, the strip buttons
// and the scroll offset. Auto size, fixed and compressed layouts differ only
// in the lengths DrawSingleButton measures and share the single-row pass;
// size to fit shrinks the longest tabs; multi-row balances rows; rotated
// turns the tabs across the strip.
#include <algorithm>
#include <vector>

#include "toolkit/tabs/tab_internal.h"

using kttabs::AlongLength;
using kttabs::AlongStart;
using kttabs::IsVertical;

namespace {

// The static frame's room, for a top strip.
const CRect kStaticFrameMargin(2, 1, 2, 2);

}  // namespace

// Resets everything to an unlaid state first: no header, a single row, and the client equal to the
// whole control. The client must start whole each time, because AdjustClientRect cuts it in place
// and would otherwise shrink it further with every layout. It is cut last, once the appearance set
// has done its part.
void CKTTabPaintManager::RepositionTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcClient) {
  pManager->m_rcHeader.SetRectEmpty();
  pManager->m_rcControl = rcClient;
  pManager->m_rcClient = rcClient;
  pManager->m_pRowTable->SetRowCount(1);
  for (int i = 0; i < pManager->GetItemCount(); ++i) pManager->m_arrItems[i]->m_nRow = 0;
  m_pAppearanceSet->RepositionTabControl(pManager, pDC, rcClient);
  AdjustClientRect(pManager, pManager->m_rcClient);
}

// Takes the frame's room off even with no tabs; the strip's own room is taken off only when there
// is at least one.
void CKTTabPaintManager::AdjustClientRect(CKTTabManager* pManager, CRect& rcClient) {
  if (pManager->IsStaticFrame()) CAppearanceSet::DeflateRectEx(rcClient, kStaticFrameMargin, GetPosition());
  if (pManager->GetItemCount() > 0) m_pAppearanceSet->AdjustClientRect(pManager, rcClient);
}

// Starts from the full control rectangle and returns the result instead of storing it, so a layout
// can call it again after a change without shrinking the header twice. Each call also repositions
// the strip buttons.
CRect CKTTabPaintManager::AdjustHeaderRect(CKTTabManager* pManager, CRect rcControl) {
  CRect rcHeader = m_pAppearanceSet->GetHeaderRect(rcControl, pManager);
  if (IsVertical(GetPosition()))
    rcHeader.bottom -= 1;
  else
    rcHeader.right -= 1;
  for (int i = pManager->GetNavigateButtonCount() - 1; i >= 0; --i)
    pManager->GetNavigateButton(i)->Reposition(rcHeader);
  return rcHeader;
}

// Lays the strip out in a fixed order: measure the tabs, shorten them if they must fit, settle the
// header and scroll offset, then place the tabs one after another. Each step reads what the one
// before it stored. The two deflations match those in DrawTabControlFrame.
void CKTTabPaintManager::LayoutTabs(CKTTabManager* pManager, CDC* pDC, CRect rc) {
  int nPosition = GetPosition();
  if (pManager->IsStaticFrame()) CAppearanceSet::DeflateRectEx(rc, kStaticFrameMargin, nPosition);
  CAppearanceSet::DeflateRectEx(rc, m_rcControlMargin, nPosition);

  // Every tab and button rectangle is emptied, so none keeps a position from an earlier layout.
  if (!m_bShowTabs) {
    pManager->m_rcHeader.SetRectEmpty();
    for (int i = 0; i < pManager->GetItemCount(); ++i) pManager->m_arrItems[i]->SetRect(CRect(0, 0, 0, 0));
    for (int i = 0; i < pManager->GetNavigateButtonCount(); ++i)
      pManager->GetNavigateButton(i)->SetRect(CRect(0, 0, 0, 0));
    return;
  }
  if (GetLayout() == ktTabLayoutMultiRow) {
    LayoutMultiRow(pManager, pDC, rc);
    return;
  }

  int nCount = pManager->GetItemCount();
  for (int i = 0; i < nCount; ++i) {
    CKTTabManagerItem* pItem = pManager->m_arrItems[i];
    // The content length is what the tab needs and the button length what it is given. Both are
    // kept because DrawSingleButton centres the content in the difference. Hidden tabs count as 0.
    pItem->m_nContentLength = pItem->IsVisible() ? m_pAppearanceSet->GetButtonLength(pDC, pItem) : 0;
    pItem->m_nButtonLength = pItem->m_nContentLength + (pItem->IsVisible() ? m_nExtraItemLength : 0);
  }

  // Without tabs this stays the header; otherwise it is replaced below, once the buttons have been
  // placed.
  pManager->m_rcHeader = m_pAppearanceSet->GetHeaderRect(rc, pManager);
  if (nCount == 0) {
    AdjustHeaderRect(pManager, rc);  // places the buttons only
    return;
  }

  CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
  int h = m_pAppearanceSet->GetButtonHeight(pManager);
  // The band the tabs take across the strip.
  int nBandStart;
  // The header margin's top is the side away from the client. On a bottom strip ending at 100,
  // with a margin of 2 and a tab height of 20, the band runs from 78 to 98.
  switch (nPosition) {
    case ktTabPositionBottom:
      nBandStart = rc.bottom - rcMargin.top - h;
      break;
    case ktTabPositionLeft:
      nBandStart = rc.left + rcMargin.top;
      break;
    case ktTabPositionRight:
      nBandStart = rc.right - rcMargin.top - h;
      break;
    default:
      nBandStart = rc.top + rcMargin.top;
      break;
  }

  if (GetLayout() == ktTabLayoutSizeToFit) {
    int nAvailable = AlongLength(rc, nPosition) - rcMargin.left - rcMargin.right;
    for (int i = pManager->GetNavigateButtonCount() - 1; i >= 0; --i)
      pManager->GetNavigateButton(i)->AdjustWidth(nAvailable);
    // Must come before the tabs are placed, as the placing loops take m_nButtonLength as final.
    SizeToFit(pManager, nAvailable);
  }

  pManager->m_rcHeader = AdjustHeaderRect(pManager, rc);

  int nOffset = pManager->m_nScrollOffset;
  // The offset is zero or negative: scrolling moves the tabs toward the start. In a room of 200,
  // tabs 260 long at offset -100 would end at 160, so the offset becomes -60 and the last tab ends
  // at 200. If all tabs fit, it becomes 0.
  if (nOffset < 0) {
    int nRoom = AlongLength(pManager->m_rcHeader, nPosition) - rcMargin.left - rcMargin.right;
    int nItems = pManager->GetItemsLength();
    if (nOffset + nItems < nRoom) {
      // Scrolled further than needed: pull the tabs back.
      pManager->m_nScrollOffset = nRoom - nItems < 0 ? nRoom - nItems : 0;
      // The strip buttons are placed again now that the offset has changed.
      pManager->m_rcHeader = AdjustHeaderRect(pManager, rc);
    }
  }

  // A negative offset puts the first tabs before the header's start; they keep true rectangles
  // there, which EnsureVisible relies on.
  int p = AlongStart(pManager->m_rcHeader, nPosition) + pManager->m_nScrollOffset + rcMargin.left;
  CRect rcHeader = pManager->m_rcHeader;

  // Turned tabs each take h along the strip, while their measured length runs across it. They all
  // stand on the edge nearest the client and grow outward, so tabs of different lengths end
  // unevenly on the outer side.
  if (GetLayout() == ktTabLayoutRotated) {
    for (int i = 0; i < nCount; ++i) {
      CKTTabManagerItem* pItem = pManager->m_arrItems[i];
      // Each step is h whatever the tab's length, so a hidden tab has to be skipped or it would
      // leave a hole.
      if (!pItem->IsVisible()) continue;
      int n = pItem->m_nButtonLength;
      CRect rcItem;
      switch (nPosition) {
        case ktTabPositionBottom: {
          int nEdge = rcHeader.top + rcMargin.bottom;
          rcItem.SetRect(p, nEdge, p + h, nEdge + n);
          break;
        }
        case ktTabPositionLeft: {
          int nEdge = rcHeader.right - rcMargin.bottom;
          rcItem.SetRect(nEdge - n, p, nEdge, p + h);
          break;
        }
        case ktTabPositionRight: {
          int nEdge = rcHeader.left + rcMargin.bottom;
          rcItem.SetRect(nEdge, p, nEdge + n, p + h);
          break;
        }
        default: {
          int nEdge = rcHeader.bottom - rcMargin.bottom;
          rcItem.SetRect(p, nEdge - n, p + h, nEdge);
          break;
        }
      }
      pItem->SetRect(rcItem);
      p += h;
    }
    return;
  }

  // Hidden tabs need no test here: their length is 0, so they get an empty rectangle and do not
  // move p.
  for (int i = 0; i < nCount; ++i) {
    CKTTabManagerItem* pItem = pManager->m_arrItems[i];
    int n = pItem->m_nButtonLength;
    if (IsVertical(nPosition))
      pItem->SetRect(CRect(nBandStart, p, nBandStart + h, p + n));
    else
      pItem->SetRect(CRect(p, nBandStart, p + n, nBandStart + h));
    p += n;
  }
}

// Shortens the longest tabs first and leaves short ones alone. For lengths 40, 100 and 120 in a
// room of 200, three times 40 fits, so 40 stays and 160 remain. Twice 100 does not fit in 160, so
// the other two get 80 each.
void CKTTabPaintManager::SizeToFit(CKTTabManager* pManager, int nLength) {
  int nCount = pManager->GetItemCount();
  // Tabs are never lengthened here; when they fit already, nothing changes.
  if (nCount == 0 || nLength >= pManager->GetItemsLength()) return;
  if (nCount == 1) {
    pManager->m_arrItems[0]->m_nButtonLength = nLength;
    return;
  }
  std::vector<CKTTabManagerItem*> sorted(pManager->m_arrItems.GetData(), pManager->m_arrItems.GetData() + nCount);
  // Only the copied pointers are sorted, so the order of the tabs on the strip is untouched. The
  // stable sort lets equal tabs share out rounding pixels in strip order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const CKTTabManagerItem* a, const CKTTabManagerItem* b) {
    return a->m_nButtonLength < b->m_nButtonLength;
  });
  int nRemaining = nLength;
  for (int i = 0; i < nCount; ++i) {
    int c = sorted[i]->m_nButtonLength;
    if ((nCount - i) * c >= nRemaining) {
      int nLeft = nCount - i;
      for (int j = i; j < nCount; ++j, --nLeft) {
        // Dividing by the tabs still left uses up the rounding: 100 over three tabs gives 33, 33
        // and 34.
        int nShare = nRemaining / nLeft;
        sorted[j]->m_nButtonLength = nShare;
        nRemaining -= nShare;
      }
      return;
    }
    nRemaining -= c;
  }
}

// Finds the smallest number of rows by filling each in turn, then lets BalanceRows choose the real
// breaks for that number.
void CKTTabPaintManager::CalcRows(CKTTabManager* pManager, CDC* pDC, int nLength) {
  int nCount = pManager->GetItemCount();
  int nRows = 1, nRunning = 0, nSum = 0;
  for (int i = 0; i < nCount; ++i) {
    CKTTabManagerItem* pItem = pManager->m_arrItems[i];
    int n = pItem->IsVisible() ? m_pAppearanceSet->GetButtonLength(pDC, pItem) : 0;
    pItem->m_nButtonLength = pItem->m_nContentLength = n;
    nSum += n;
    // A tab longer than the whole row still gets a row, because an empty row accepts anything.
    // With a row length of 100, tabs of 60, 50 and 30 make two rows: 60, then 50 and 30.
    if (nRunning > 0 && nRunning + n > nLength) {
      nRows++;
      nRunning = n;
    } else {
      nRunning += n;
    }
  }
  CKTTabRowTable& rows = *pManager->m_pRowTable;
  rows.SetRowCount(nRows);
  if (nRows == 1) return;
  // BalanceRows begins each row at its nLast, so row 0 has to be seeded with tab 0.
  rows[0].nFirst = rows[0].nLast = 0;
  BalanceRows(pManager, nLength, 0, nSum);

  CKTTabManagerItem* pSelected = pManager->m_pSelected;
  if (!m_bKeepSelectedRow && pSelected) {
    int nRow = pSelected->m_nRow;
    if (nRow > 0 && nRow < nRows) {
      // Brings the selected tab's row next to the client. The rows trade places in the table while
      // the tabs keep their indexes, so afterwards row 0 may hold later tabs than row 1. The row
      // numbers must follow, because DrawRow stops at a tab whose number differs.
      std::swap(rows[0], rows[nRow]);
      // The tabs keep their row numbers in the table's order.
      for (int i = rows[0].nFirst; i <= rows[0].nLast && i < nCount; ++i) pManager->m_arrItems[i]->m_nRow = 0;
      for (int i = rows[nRow].nFirst; i <= rows[nRow].nLast && i < nCount; ++i)
        pManager->m_arrItems[i]->m_nRow = nRow;
    }
  }
}

// Places the tabs from rows[nRow].nLast onward into this row and the ones after it, trying breaks
// and taking them back when the rest does not fit. nRemaining is the length of all those tabs.
// FALSE tells the caller to keep one more tab in its own row and try again.
BOOL CKTTabPaintManager::BalanceRows(CKTTabManager* pManager, int nMaximum, int nRow, int nRemaining) {
  CKTTabRowTable& rows = *pManager->m_pRowTable;
  int nRows = rows.GetRowCount();
  int nTarget = nMaximum;
  // Justified rows aim at an equal share of what is left, so that stretching them later changes
  // each about as much. Otherwise a row is simply filled to the maximum.
  if (m_bJustifyRows) nTarget = std::min(nRemaining / (nRows - nRow), nMaximum);
  int e = 0;
  int nCount = pManager->GetItemCount();
  for (int i = rows[nRow].nLast; i < nCount; ++i) {
    int nItem = pManager->m_arrItems[i]->m_nButtonLength;
    int f = e + nItem;
    // The first tab with any length is always accepted, and a hidden tab never starts a new row.
    if (f > nTarget && e > 0 && nItem > 0) {
      if (nRow == nRows - 1) return FALSE;
      rows[nRow + 1].nFirst = rows[nRow + 1].nLast = i;
      // With a maximum of 100 and tabs of 50, 50 and 80 the target is 90. Breaking before the
      // second tab leaves 130 for the last row, which fails. The second tab then joins this row,
      // as 100 is still allowed, and the break before the third succeeds.
      if (BalanceRows(pManager, nMaximum, nRow + 1, nRemaining - e)) break;
      if (f > nMaximum) return FALSE;
    }
    rows[nRow].nLast = i;
    // Also overwrites the row number a failed attempt may have left on this tab.
    pManager->m_arrItems[i]->m_nRow = nRow;
    e = f;
  }
  return TRUE;
}

// Works out the header twice: first to learn the length a row may have, and again at the end when
// the number of rows is known. Several rows replace scrolling, so the offset is cleared.
void CKTTabPaintManager::LayoutMultiRow(CKTTabManager* pManager, CDC* pDC, CRect rc) {
  int nPosition = GetPosition();
  pManager->m_rcHeader = AdjustHeaderRect(pManager, rc);
  pManager->m_nScrollOffset = 0;
  int nCount = pManager->GetItemCount();
  if (nCount == 0) return;

  CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
  int h = m_pAppearanceSet->GetButtonHeight(pManager);
  int s = m_pAppearanceSet->GetRowSpacing();
  int nLength = AlongLength(pManager->m_rcHeader, nPosition) - rcMargin.left - rcMargin.right;

  CalcRows(pManager, pDC, nLength);
  int nRows = pManager->GetRowCount();

  // Row 0 lies next to the client, further rows outward.
  int nCross, nStep;
  // For a top strip starting at 0 with three rows, a height of 20, a spacing of 2 and a margin of
  // 3, row 0 starts at 47, row 1 at 25 and row 2 at 3.
  switch (nPosition) {
    case ktTabPositionBottom:
      nCross = rc.bottom - (nRows - 1) * s - nRows * h - rcMargin.top;
      nStep = h + s;
      break;
    case ktTabPositionLeft:
      nCross = rc.left + (nRows - 1) * (h + s) + rcMargin.top;
      nStep = -(h + s);
      break;
    case ktTabPositionRight:
      nCross = rc.right - (nRows - 1) * s - nRows * h - rcMargin.top;
      nStep = h + s;
      break;
    default:
      nCross = rc.top + (nRows - 1) * (h + s) + rcMargin.top;
      nStep = -(h + s);
      break;
  }
  // A single row is never stretched.
  BOOL bJustify = nRows >= 2 && m_bJustifyRows;
  int nStart = AlongStart(pManager->m_rcHeader, nPosition) + rcMargin.left;
  CKTTabRowTable& rows = *pManager->m_pRowTable;
  for (int r = 0; r < nRows; ++r) {
    int p = nStart;
    int nFree = nLength;
    int nFirst = rows[r].nFirst, nLast = std::min(rows[r].nLast, nCount - 1);
    int nUnplaced = 0;
    for (int i = nFirst; i <= nLast; ++i) nUnplaced += pManager->m_arrItems[i]->m_nButtonLength;
    for (int i = nFirst; i <= nLast; ++i) {
      CKTTabManagerItem* pItem = pManager->m_arrItems[i];
      int n = pItem->m_nButtonLength;
      if (bJustify) {
        int k = nLast - i + 1;
        // Spreads the room left over evenly on the tabs still to come. In a row of 100, tabs of 30
        // and 40 leave 30: the first gets 15 and becomes 45, the second becomes 55. A lone tab of
        // 120 gets a negative share and is cut to 100.
        int nAllotted = n + (nFree - nUnplaced) / k;
        nUnplaced -= n;
        n = nAllotted;
        // The content length stays as measured, so the drawing code can centre the content in the
        // longer tab.
        pItem->m_nButtonLength = n;
      }
      nFree -= n;
      if (IsVertical(nPosition))
        pItem->SetRect(CRect(nCross, p, nCross + h, p + n));
      else
        pItem->SetRect(CRect(p, nCross, p + n, nCross + h));
      pItem->m_nRow = r;
      p += n;
    }
    nCross += nStep;
  }
  pManager->m_rcHeader = AdjustHeaderRect(pManager, rc);
}

// Works from the rectangles of the last layout, so it does nothing for a tab or header that has
// none. Size to fit needs no scrolling, since its tabs were shortened to the room.
void CKTTabPaintManager::EnsureVisible(CKTTabManager* pManager, CKTTabManagerItem* pItem) {
  CRect rcHeader = pManager->m_rcHeader;
  CRect rcItem = pItem->GetRect();
  if (rcHeader.IsRectEmpty() || rcItem.IsRectEmpty() || GetLayout() == ktTabLayoutSizeToFit) return;
  int nPosition = GetPosition();
  int nOffset = pManager->m_nScrollOffset;
  int nHeaderStart = AlongStart(rcHeader, nPosition), nHeaderEnd = kttabs::AlongEnd(rcHeader, nPosition);
  int nItemStart = AlongStart(rcItem, nPosition), nItemEnd = kttabs::AlongEnd(rcItem, nPosition);
  // The start is tested first, so it wins for a tab that sticks out at both ends. For a header
  // from 0 to 200 with a margin of 2, a tab starting at -30 moves the offset by 32 and lands at 2;
  // a tab ending at 250 moves it by -52 and ends at 198.
  if (nItemStart < nHeaderStart)
    nOffset += m_pAppearanceSet->GetHeaderMargin().left + (nHeaderStart - nItemStart);
  else if (nItemEnd > nHeaderEnd)
    nOffset += nHeaderEnd - nItemEnd - 2;
  pManager->SetScrollOffset(nOffset);
}
