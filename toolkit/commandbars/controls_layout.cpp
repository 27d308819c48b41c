// The layout of toolbars and menu bars (CalcDynamicSize).
//
// One pass measures every visible control once into an entry, then wraps
// the entries into rows (columns when the bar is docked vertically) for the
// width the mode asks for, positions them, aligns each row and, when the
// mode commits (0x40), pushes right-aligned controls to the far end,
// shares the free length of each row among its stretched controls, and
// applies the entries to the controls. The mode's bits: 0x01 stretch to the
// length, 0x04 use the bar's last width, 0x08 docked horizontally, 0x10
// docked vertically, 0x20 the length is a height, 0x40 commit, 0x80 hide
// what does not fit, 0x100 break rows at group starts.
//
// Wrapping breaks a row where a control passes the width, moving the break
// back to the nearest group start of the row; a control with flag 0x80
// always starts a row. Searches for a width halve the range and stop on a
// repeated bound.
#include <algorithm>

#include "toolkit/commandbars/controls_internal.h"
#include "toolkit/themes/paint_manager.h"

namespace {

BOOL IsPlaced(const KT_CONTROL_LAYOUT_ENTRY& entry) { return entry.bVisible && !entry.bHide; }

// The length of an entry along the rows.
int EntryLength(const KT_CONTROL_LAYOUT_ENTRY& entry, BOOL bVertical) { return bVertical ? entry.cy : entry.cx; }

}  // namespace

void CKTControls::CalcDynamicSize(CSize& szResult, CDC* pDC, int nLength, DWORD dwMode, const CRect& rcBorder,
                                  int nMinLength) {
  szResult = CSize(0, 0);
  CKTPaintManager* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : CKTPaintManager::GetCurrent();
  const CSize szSeparator = pPaintManager->DrawCommandBarSeparator(pDC, m_pParent, nullptr, FALSE);
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (CKTControl* pControl = GetAt(i)) pControl->OnCalcDynamicSize(dwMode);
  }
  const int nBorderX = rcBorder.left + rcBorder.right;
  const int nBorderY = rcBorder.top + rcBorder.bottom;
  if (GetVisibleCount(FALSE) == 0) {
    szResult = CSize(nBorderX + kKTEmptyBarSize.cx, nBorderY + kKTEmptyBarSize.cy);
    if (dwMode & KT_LAYOUT_HORZDOCK)
      szResult.cy = std::max(static_cast<int>(szResult.cy), nMinLength);
    else
      szResult.cx = std::max(static_cast<int>(szResult.cx), nMinLength);
    return;
  }

  KTControlLayout layout;
  layout.nSeparatorInRow = szSeparator.cx;
  layout.nSeparatorBetweenRows = szSeparator.cy;
  if (m_pParent) {
    layout.nGapInRow = m_pParent->GetControlSpacing().cx;
    layout.nGapBetweenRows = m_pParent->GetControlSpacing().cy;
  }
  layout.entries.resize(static_cast<size_t>(GetCount()));
  for (int i = 0; i < GetCount(); ++i) {
    KT_CONTROL_LAYOUT_ENTRY& entry = layout.entries[static_cast<size_t>(i)];
    CKTControl* pControl = GetAt(i);
    entry.pControl = pControl;
    entry.rcControl = pControl->GetRect();
    entry.bVisible = pControl->IsVisible(KT_HIDE_WRAP);
    entry.bBeginGroup = pControl->GetBeginGroup();
    entry.nStyle = pControl->GetStyle();
    if (entry.bVisible) {
      CSize size = pControl->GetSize(pDC);
      entry.cx = size.cx;
      entry.cy = size.cy;
    }
  }

  const int nMRUWidth = m_pParent ? m_pParent->GetMRUWidth() : 0;
  if (dwMode & KT_LAYOUT_MRUWIDTH) nLength = nMRUWidth;
  const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
  const BOOL bGroupLayout = m_pParent && (m_pParent->GetFlags() & KT_BARFLAG_GROUP_LAYOUT);
  CSize szBar;
  if (bGroupLayout) {
    szBar = CalcGroupSize(layout, pDC, nLength - (bVertical ? nBorderY : nBorderX), dwMode);
  } else if (dwMode & KT_LAYOUT_WRAPGROUPS) {
    szBar = WrapAndPosition(layout, nMRUWidth, dwMode);
    if (szBar.cy > kKTBalanceTallFactor * szBar.cx && nMRUWidth <= 0)
      szBar = BalanceRows(layout, dwMode);
    else
      szBar = WrapAndPosition(layout, szBar.cx, dwMode);
  } else if (dwMode & KT_LAYOUT_HORZDOCK) {
    szBar = WrapAndPosition(layout, nLength - nBorderX, dwMode);
  } else if (bVertical) {
    szBar = WrapAndPosition(layout, nLength - nBorderY, dwMode);
  } else {
    szBar = FitToLength(layout, nLength - ((dwMode & KT_LAYOUT_LENGTHY) ? nBorderY : nBorderX), dwMode);
  }

  if (nMinLength > 0) {
    if (dwMode & KT_LAYOUT_HORZDOCK)
      szBar.cy = std::max(static_cast<int>(szBar.cy), nMinLength - nBorderY);
    else
      szBar.cx = std::max(static_cast<int>(szBar.cx), nMinLength - nBorderX);
  }
  if (dwMode & KT_LAYOUT_STRETCH) {
    if (bVertical)
      szBar.cy = std::max(static_cast<int>(szBar.cy), nLength - nBorderY);
    else
      szBar.cx = std::max(static_cast<int>(szBar.cx), nLength - nBorderX);
  }
  AlignRows(layout, szBar, dwMode, rcBorder);

  if (dwMode & KT_LAYOUT_COMMIT) {
    if (!bGroupLayout) AdjustStretchedControls(layout, szBar, dwMode, rcBorder);
    BOOL bWrapped = FALSE;
    for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries) {
      CKTControl* pControl = entry.pControl;
      const DWORD dwFlags = pControl->GetHideFlags();
      pControl->SetHideFlags(entry.bHide ? (dwFlags | KT_HIDE_WRAP) : (dwFlags & ~static_cast<DWORD>(KT_HIDE_WRAP)));
      pControl->SetRowRect(entry.rcRow);
      if (!entry.bHide) pControl->SetRect(entry.rcControl);
      pControl->SetWrap(entry.bWrap);
      if (entry.bWrap && IsPlaced(entry)) bWrapped = TRUE;
    }
    if (m_pParent) m_pParent->SetWrappedLayout(bWrapped);
  }
  szResult = szBar;
}

int CKTControls::WrapControls(KTControlLayout& layout, int nWidth, DWORD& dwMode) const {
  std::vector<KT_CONTROL_LAYOUT_ENTRY>& entries = layout.entries;
  const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
  const int nCount = static_cast<int>(entries.size());
  for (KT_CONTROL_LAYOUT_ENTRY& entry : entries) entry.bWrap = entry.bHide = FALSE;
  int nCursor = 0;
  int nBreaks = 0;
  int nRowStart = 0;  // the entry that starts the current row
  BOOL bFirst = TRUE;
  for (int i = 0; i < nCount; ++i) {
    KT_CONTROL_LAYOUT_ENTRY& entry = entries[static_cast<size_t>(i)];
    if (!entry.bVisible) continue;
    const int nLength = EntryLength(entry, bVertical);
    int nEnd = nCursor;
    if (!bFirst) nEnd += entry.bBeginGroup ? layout.nSeparatorInRow : layout.nGapInRow;
    nEnd += nLength;
    const BOOL bWasFirst = bFirst;
    const BOOL bNeedBreak =
        nEnd > nWidth || ((dwMode & KT_LAYOUT_WRAPGROUPS) && entry.bBeginGroup && !bWasFirst);
    bFirst = FALSE;
    if (entry.pControl->GetFlags() & KT_CONTROLFLAG_WRAP) {
      entry.bWrap = TRUE;
      nCursor = nLength;
      nRowStart = i;
      ++nBreaks;
      continue;
    }
    if (!bNeedBreak) {
      nCursor = nEnd;
      continue;
    }
    if ((dwMode & KT_LAYOUT_HIDEWRAP) && !bWasFirst) {
      // What does not fit hides, up to the next control that starts a row.
      dwMode |= KT_LAYOUT_STRETCH;
      int j = i;
      while (j < nCount && !(entries[static_cast<size_t>(j)].pControl->GetFlags() & KT_CONTROLFLAG_WRAP)) {
        entries[static_cast<size_t>(j)].bHide = TRUE;
        ++j;
      }
      if (j >= nCount) return nBreaks;
      i = j - 1;  // the next step breaks there
      continue;
    }
    // Break at the nearest group start of the row, else here.
    int nBreak = i;
    for (int j = i; j > nRowStart; --j) {
      const KT_CONTROL_LAYOUT_ENTRY& candidate = entries[static_cast<size_t>(j)];
      if (candidate.bVisible && candidate.bBeginGroup) {
        nBreak = j;
        break;
      }
    }
    KT_CONTROL_LAYOUT_ENTRY& breaking = entries[static_cast<size_t>(nBreak)];
    breaking.bWrap = TRUE;
    nCursor = EntryLength(breaking, bVertical);
    nRowStart = nBreak;
    dwMode |= KT_LAYOUT_STRETCH;
    ++nBreaks;
    i = nBreak;
  }
  return nBreaks + 1;
}

CSize CKTControls::PositionControls(KTControlLayout& layout, BOOL bVertical) const {
  int x = 0, y = 0;
  int nRow = 0;  // the height of the row (the width of the column) so far
  int nRight = 0, nBottom = 0, nWidest = 0;
  BOOL bFirst = TRUE;
  for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries) {
    if (!IsPlaced(entry)) continue;
    const int nSpacingInRow = entry.bBeginGroup ? layout.nSeparatorInRow : layout.nGapInRow;
    const int nSpacingBetweenRows = entry.bBeginGroup ? layout.nSeparatorBetweenRows : layout.nGapBetweenRows;
    if (!bVertical) {
      if (entry.bWrap) {
        y += nRow + nSpacingBetweenRows;
        x = 0;
        nRow = 0;
      } else if (!bFirst) {
        x += nSpacingInRow;
      }
      entry.rcControl.SetRect(x, y, x + entry.cx, y + entry.cy);
      nRow = std::max(nRow, entry.cy);
      x += entry.cx;
    } else {
      if (entry.bWrap) {
        x -= nRow + nSpacingBetweenRows;
        y = 0;
        nRow = 0;
      } else if (!bFirst) {
        y += nSpacingInRow;
      }
      entry.rcControl.SetRect(x - entry.cx, y, x, y + entry.cy);
      nRow = std::max(nRow, entry.cx);
      y += entry.cy;
    }
    nRight = std::max(nRight, static_cast<int>(entry.rcControl.right));
    nBottom = std::max(nBottom, static_cast<int>(entry.rcControl.bottom));
    nWidest = std::max(nWidest, entry.cx);
    bFirst = FALSE;
  }
  return bVertical ? CSize(nWidest - x, nBottom) : CSize(nRight, nBottom);
}

CSize CKTControls::WrapAndPosition(KTControlLayout& layout, int nWidth, DWORD& dwMode) const {
  WrapControls(layout, nWidth, dwMode);
  return PositionControls(layout, (dwMode & KT_LAYOUT_VERTDOCK) != 0);
}

CSize CKTControls::FitToLength(KTControlLayout& layout, int nLength, DWORD& dwMode) const {
  // Trial wraps do not leave their breaks in the mode; the final one does.
  DWORD dwTrial = dwMode;
  int nWidth = nLength;
  if (!(dwMode & KT_LAYOUT_LENGTHY)) {
    const int nRows = WrapControls(layout, nLength, dwTrial);
    if (nLength > 0 && nRows != WrapControls(layout, 0, dwTrial)) {
      // The narrowest width that still gives as many rows.
      int nLow = 0, nHigh = nLength;
      for (int nStep = 0; nStep < kKTMaxHalvingSteps; ++nStep) {
        const int nMiddle = (nLow + nHigh) / 2;
        if (nMiddle == nLow) break;  // the lower bound repeats
        if (WrapControls(layout, nMiddle, dwTrial) == nRows)
          nHigh = nMiddle;
        else
          nLow = nMiddle;
      }
      nWidth = nHigh;
    }
    return WrapAndPosition(layout, nWidth, dwMode);
  }
  // The length is a height: the narrowest bar whose rows fit it.
  int nLow = WrapAndPosition(layout, 0, dwTrial).cx;
  int nHigh = WrapAndPosition(layout, kKTWideWrapWidth, dwTrial).cx;
  nWidth = nHigh;
  for (int nStep = 0; nStep < kKTMaxHalvingSteps && nLow < nHigh; ++nStep) {
    const int nMiddle = (nLow + nHigh) / 2;
    const CSize size = WrapAndPosition(layout, nMiddle, dwTrial);
    if (size.cy == nLength) {
      nWidth = nMiddle;
      break;
    }
    if (size.cy > nLength) {
      if (size.cx == nLow) break;  // the lower bound repeats
      nLow = size.cx;
    } else {
      if (size.cx >= nHigh) break;
      nHigh = nWidth = size.cx;
    }
  }
  return WrapAndPosition(layout, nWidth, dwMode);
}

CSize CKTControls::BalanceRows(KTControlLayout& layout, DWORD& dwMode) const {
  int nLow = WrapAndPosition(layout, 0, dwMode).cx;
  int nHigh = WrapAndPosition(layout, kKTWideWrapWidth, dwMode).cx;
  CSize size = WrapAndPosition(layout, nHigh, dwMode);
  for (int nStep = 0; nStep < kKTMaxHalvingSteps && nLow < nHigh; ++nStep) {
    size = WrapAndPosition(layout, (nLow + nHigh) / 2, dwMode);
    if (size.cy == size.cx) break;
    if (size.cy > size.cx) {
      if (size.cx == nLow) break;  // the lower bound repeats
      nLow = size.cx;
    } else {
      if (size.cx >= nHigh) break;
      nHigh = size.cx;
    }
  }
  return size;
}

void CKTControls::AlignRows(KTControlLayout& layout, CSize& szBar, DWORD dwMode, const CRect& rcBorder) const {
  if (dwMode & KT_LAYOUT_COMMIT) {
    const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
    const BOOL bCentre = !(m_pParent && (m_pParent->GetFlags() & KT_BARFLAG_GROUP_LAYOUT));
    std::vector<KT_CONTROL_LAYOUT_ENTRY*> placed;
    for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries) {
      if (!IsPlaced(entry)) continue;
      entry.rcControl.OffsetRect(rcBorder.left + (bVertical ? szBar.cx : 0), rcBorder.top);
      placed.push_back(&entry);
    }
    const BOOL bSingleRow =
        std::none_of(placed.begin() + (placed.empty() ? 0 : 1), placed.end(), [](const KT_CONTROL_LAYOUT_ENTRY* p) {
          return p->bWrap;
        });
    // Each row (column), from its first entry to the next with wrap.
    for (size_t nStart = 0; nStart < placed.size();) {
      size_t nEnd = nStart + 1;
      while (nEnd < placed.size() && !placed[nEnd]->bWrap) ++nEnd;
      int nThickness = 0;
      for (size_t k = nStart; k < nEnd; ++k)
        nThickness = std::max(nThickness, bVertical ? placed[k]->cx : placed[k]->cy);
      if (bSingleRow) nThickness = bVertical ? szBar.cx : szBar.cy;
      const CRect rcFirst = placed[nStart]->rcControl;  // the band, before any centring
      for (size_t k = nStart; k < nEnd; ++k) {
        KT_CONTROL_LAYOUT_ENTRY& entry = *placed[k];
        if (!bVertical) {
          entry.rcRow.SetRect(rcBorder.left, rcFirst.top, rcBorder.left + szBar.cx, rcFirst.top + nThickness);
          if (bCentre) entry.rcControl.OffsetRect(0, (nThickness - entry.cy) / 2);
        } else {
          entry.rcRow.SetRect(rcFirst.right - nThickness, rcBorder.top, rcFirst.right, rcBorder.top + szBar.cy);
          if (bCentre) entry.rcControl.OffsetRect(-(nThickness - entry.cx) / 2, 0);
        }
      }
      nStart = nEnd;
    }
  }
  szBar.cx += rcBorder.left + rcBorder.right;
  szBar.cy += rcBorder.top + rcBorder.bottom;
}

void CKTControls::AdjustStretchedControls(KTControlLayout& layout, const CSize& szBar, DWORD dwMode,
                                          const CRect& rcBorder) const {
  const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
  std::vector<KT_CONTROL_LAYOUT_ENTRY*> placed;
  for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries)
    if (IsPlaced(entry)) placed.push_back(&entry);
  if (placed.empty()) return;
  auto leading = [bVertical](const KT_CONTROL_LAYOUT_ENTRY* p) {
    return bVertical ? p->rcControl.top : p->rcControl.left;
  };
  auto trailing = [bVertical](const KT_CONTROL_LAYOUT_ENTRY* p) {
    return bVertical ? p->rcControl.bottom : p->rcControl.right;
  };
  auto shift = [bVertical](KT_CONTROL_LAYOUT_ENTRY* p, int n) {
    p->rcControl.OffsetRect(bVertical ? 0 : n, bVertical ? n : 0);
  };
  const int nFarEnd = bVertical ? szBar.cy - rcBorder.bottom : szBar.cx - rcBorder.right;
  const int nNearEnd = bVertical ? rcBorder.top : rcBorder.left;

  // 1. Right-aligned controls go end to end against the far end.
  int nEdge = nFarEnd;
  for (size_t k = placed.size(); k-- > 0;) {
    KT_CONTROL_LAYOUT_ENTRY* p = placed[k];
    if (!(p->pControl->GetFlags() & KT_CONTROLFLAG_RIGHT_ALIGN)) break;
    const int nLength = bVertical ? p->cy : p->cx;
    if (nEdge - nLength < nNearEnd) break;
    shift(p, nEdge - nLength - leading(p));
    nEdge -= nLength;
    if (p->bWrap) break;
  }

  // 2. Stretched controls share the free length of their row, from the
  // last row to the first.
  size_t nRowEnd = placed.size();
  BOOL bLastRow = TRUE;
  while (nRowEnd > 0) {
    size_t nRowStart = nRowEnd - 1;
    while (nRowStart > 0 && !placed[nRowStart]->bWrap) --nRowStart;
    int nLimit = nFarEnd;
    size_t nOthersEnd = nRowEnd;  // the entries before the right-aligned tail
    if (bLastRow) {
      for (size_t k = nRowEnd; k-- > nRowStart;) {
        KT_CONTROL_LAYOUT_ENTRY* p = placed[k];
        if (p->pControl->GetFlags() & KT_CONTROLFLAG_STRETCHED) break;
        if (!(p->pControl->GetFlags() & KT_CONTROLFLAG_RIGHT_ALIGN)) break;
        nLimit = leading(p);
        nOthersEnd = k;
      }
    }
    int nStretched = 0;
    for (size_t k = nRowStart; k < nOthersEnd; ++k)
      if (placed[k]->pControl->GetFlags() & KT_CONTROLFLAG_STRETCHED) ++nStretched;
    const int nUsed = nOthersEnd > nRowStart ? trailing(placed[nOthersEnd - 1]) : nNearEnd;
    int nFree = nLimit - nUsed;
    if (nStretched > 0 && nFree > 0) {
      int nGiven = 0;
      for (size_t k = nRowStart; k < nOthersEnd; ++k) {
        KT_CONTROL_LAYOUT_ENTRY* p = placed[k];
        shift(p, nGiven);
        if (!(p->pControl->GetFlags() & KT_CONTROLFLAG_STRETCHED)) continue;
        const int nGrow = nFree / nStretched;
        if (bVertical)
          p->rcControl.bottom += nGrow;
        else
          p->rcControl.right += nGrow;
        nGiven += nGrow;
        nFree -= nGrow;
        --nStretched;
      }
    }
    nRowEnd = nRowStart;
    bLastRow = FALSE;
  }
}
