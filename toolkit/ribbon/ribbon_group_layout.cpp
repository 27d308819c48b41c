// The group layout pass: measuring each group's controls, the columns and
// the grouped-rows arrangements, placing the groups side by side with the
// scroll offset, centring, and handing the results to the controls.
// Reduction and expansion are in ribbon_group_reduce.cpp.
#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_group_metrics.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

// ---- Metrics

namespace {

// The metrics of the ribbon whose groups are being laid out on this thread.
// They cannot change within one pass, which asks for them at every width it
// tries for every group; they are gathered once when the pass starts.
struct RibbonLayoutPassMetrics {
  // Serves only as the key that KTGetRibbonGroupMetrics compares; nothing is read through it.
  const CKTRibbonBar* pRibbonBar = nullptr;
  KTRibbonGroupMetrics metrics;
};
// Points into the innermost RibbonLayoutPassScope on this thread's stack and is null outside a
// pass.
thread_local RibbonLayoutPassMetrics* t_pLayoutPassMetrics = nullptr;

KTRibbonGroupMetrics GatherRibbonGroupMetrics(const CKTRibbonBar* pRibbonBar);

// Keeps a ribbon's metrics for the scope of one layout pass; a nested pass
// (another ribbon laid out meanwhile) keeps its own and restores the outer.
class RibbonLayoutPassScope {
 public:
  // The metrics are complete before the pointer is published, so a lookup cannot find a
  // half-filled record.
  explicit RibbonLayoutPassScope(const CKTRibbonBar* pRibbonBar) : m_pOuter(t_pLayoutPassMetrics) {
    m_pass.pRibbonBar = pRibbonBar;
    m_pass.metrics = GatherRibbonGroupMetrics(pRibbonBar);
    t_pLayoutPassMetrics = &m_pass;
  }
  ~RibbonLayoutPassScope() { t_pLayoutPassMetrics = m_pOuter; }
  // A copy would restore the outer pointer a second time, possibly while another pass is still
  // running.
  RibbonLayoutPassScope(const RibbonLayoutPassScope&) = delete;
  RibbonLayoutPassScope& operator=(const RibbonLayoutPassScope&) = delete;
  const KTRibbonGroupMetrics& Metrics() const { return m_pass.metrics; }

 private:
  RibbonLayoutPassMetrics m_pass;
  RibbonLayoutPassMetrics* m_pOuter;
};

}  // namespace

KTRibbonGroupMetrics KTGetRibbonGroupMetrics(const CKTRibbonBar* pRibbonBar) {
  // A null ribbon does not match even when the running pass was itself opened with a null one; it
  // gets the default metrics instead.
  if (t_pLayoutPassMetrics && pRibbonBar && t_pLayoutPassMetrics->pRibbonBar == pRibbonBar)
    return t_pLayoutPassMetrics->metrics;
  return GatherRibbonGroupMetrics(pRibbonBar);
}

namespace {

// Reads past the pass record, which lets the scope call it while opening. Without a ribbon all
// values keep their defaults; without a paint manager only the caption height, spacing and row
// height do.
KTRibbonGroupMetrics GatherRibbonGroupMetrics(const CKTRibbonBar* pRibbonBar) {
  KTRibbonGroupMetrics metrics;
  if (!pRibbonBar) return metrics;
  if (CKTRibbonPaintManager* pPainter = pRibbonBar->GetRibbonPaintManager()) {
    metrics.nCaptionHeight = pPainter->GetGroupCaptionHeight();
    metrics.nSpacing = pPainter->GetGroupSpacing();
    metrics.nRowHeight = pPainter->GetControlHeight();
  }
  metrics.nGroupsHeight = pRibbonBar->GetGroupsHeight();
  metrics.nButtonHeight = pRibbonBar->GetButtonSize().cy;
  metrics.nLargeWidth = pRibbonBar->GetLargeImageWidth();
  return metrics;
}

}  // namespace

// ---- Items

void CKTRibbonGroup::LAYOUTITEM::Init(CDC* pDC, CKTControl* pItemControl) {
  // The built-in style must be settled before this call, since the size is measured with it and
  // nMeasuredStyle records it for UpdateSize.
  pControl = pItemControl;
  rcControl = pControl->GetRect();
  szControl = pControl->GetSize(pDC);
  bBeginGroup = pControl->GetBeginGroup();
  bBlockStart = bBeginGroup || (pControl->GetFlags() & KT_CONTROLFLAG_WRAP) != 0;
  nMeasuredStyle = pControl->GetStyle();
  bHidden = FALSE;
  bRowStart = FALSE;
  nRunWidth = 0;
}

void CKTRibbonGroup::LAYOUTITEM::UpdateSize(CDC* pDC) {
  // Only a change of style triggers a new measurement; a control that changes its size for another
  // reason during the pass keeps the old one.
  if (pControl->GetStyle() == nMeasuredStyle) return;
  nMeasuredStyle = pControl->GetStyle();
  szControl = pControl->GetSize(pDC);
}

void CKTRibbonGroup::LAYOUTITEM::Apply() {
  KTSetControlHideFlag(pControl, KT_HIDE_WRAP, bHidden);
  pControl->SetRowRect(rcArea);
  // A hidden control keeps its previous rectangle, while its hide flag, area and wrap state are
  // still written.
  if (!bHidden) pControl->SetRect(rcControl);
  pControl->SetWrap(bRowStart);
}

// ---- The pass

void CKTRibbonGroups::CalcLayout(CDC* pDC, int nWidth, const CRect& rcMargins) {
  // The work goes in phases over all groups, because ReduceGroups needs every width before the
  // first group can be placed. Each phase asks IsVisible again, so visibility must stay the same
  // during the pass: only groups that were visible in the first loop have layout info.
  CKTRibbonScrollableBar* pScrollable = KTGetScrollableBar(GetLayoutBar());
  if (GetCount() == 0) {
    m_nScrollOffset = 0;
    if (pScrollable) pScrollable->ShowScrollButtons(FALSE, FALSE);
    return;
  }
  const RibbonLayoutPassScope pass(GetRibbonBar());
  const KTRibbonGroupMetrics& metrics = pass.Metrics();
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i]->IsVisible()) m_arrGroups[i]->OnBeforeCalcSize(pDC);
  std::vector<int> widths(GetCount(), 0);
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i]->IsVisible()) widths[i] = m_arrGroups[i]->CalcWidth(pDC);

  const int nAvailable = nWidth - rcMargins.left - rcMargins.right;
  ReduceGroups(pDC, widths, nAvailable);

  // Starting at minus kKTRibbonGroupGap takes back that much of what the loop adds behind the last
  // group.
  int nTotal = -kKTRibbonGroupGap;
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i]->IsVisible()) nTotal += widths[i] + kKTRibbonGroupMargin + metrics.nSpacing;
  int nOffset = 0;
  if (nTotal > nAvailable) {
    const int nRequested = pScrollable ? pScrollable->GetGroupsScrollPos() : 0;
    // Clamps the requested position to the part that overflows. With a total of 900, 700 available
    // and 350 requested, the offset becomes 200; the left button shows, and the right one does not
    // because 900 - 200 is not above 700.
    nOffset = std::max(0, std::min(nRequested, nTotal - nAvailable));
  }
  m_nScrollOffset = nOffset;
  if (pScrollable) pScrollable->ShowScrollButtons(nOffset > 0, nTotal - nOffset > nAvailable);

  int x = rcMargins.left - nOffset;
  for (int i = 0; i < GetCount(); ++i) {
    if (!m_arrGroups[i]->IsVisible()) continue;
    m_arrGroups[i]->RepositionControls(widths[i], x, rcMargins.top, rcMargins);
    // Must advance by the same amount that was summed into nTotal, or the scroll range would not
    // fit the placed groups.
    x += widths[i] + kKTRibbonGroupMargin + metrics.nSpacing;
  }
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i]->IsVisible()) m_arrGroups[i]->OnAfterCalcSize();
}

int CKTRibbonGroup::GetCaptionWidth(CDC* pDC) {
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  if (!pPainter || !pDC) return 0;
  CFont* pOldFont = pDC->SelectObject(pPainter->GetFont());
  CSize szText(0, 0);
  if (!m_strCaption.IsEmpty()) szText = pDC->GetTextExtent(m_strCaption);
  pDC->SelectObject(pOldFont);
  // Tests the option flag alone rather than IsOptionButtonVisible, because m_bReduced still holds
  // the last pass's result when OnBeforeCalcSize calls this. The button's room is reckoned as one
  // caption height.
  return szText.cx + (m_bShowOptionButton ? pPainter->GetGroupCaptionHeight() : 0);
}

void CKTRibbonGroup::OnBeforeCalcSize(CDC* pDC) {
  const KTRibbonGroupMetrics metrics = KTGetRibbonGroupMetrics(m_pRibbonBar);
  delete m_pLayoutInfo;
  m_pLayoutInfo = new LAYOUTINFO;
  m_pLayoutInfo->nCaptionWidth = GetCaptionWidth(pDC);
  // Has to be saved before m_bReduced is cleared below; OnAfterCalcSize uses it to notice a group
  // that is no longer collapsed.
  m_pLayoutInfo->bWasReduced = m_bReduced;
  int nVisible = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrControls[i]->IsVisible(KT_HIDE_WRAP)) ++nVisible;
  if (nVisible == 0) return;
  m_pLayoutInfo->items.reserve(nVisible);
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = m_arrControls[i];
    // The wrap hide flag is ignored because the last pass may have set it for a collapsed group.
    // Counting it would leave such a group without items, and it could not open up again.
    if (!pControl->IsVisible(KT_HIDE_WRAP)) continue;
    // Drops the style an earlier pass put in, so that GetStyle below does not report it. A control
    // that is still automatic then becomes large if its icon exists at the large width, else icon
    // with caption. Galleries and grouped rows stay automatic.
    pControl->SetBuiltInStyle(ktButtonAutomatic);
    if (!m_bControlsGrouping && pControl->GetStyle() == ktButtonAutomatic && pControl->GetType() != ktControlGallery) {
      const int nIconId = pControl->GetIconId();
      CKTImageManager* pImages = pControl->GetImageManager();
      const BOOL bLarge = nIconId >= 1 && pImages && pImages->HasImage(static_cast<UINT>(nIconId), metrics.nLargeWidth);
      pControl->SetBuiltInStyle(bLarge ? ktButtonLarge : ktButtonIconAndCaption);
    }
    LAYOUTITEM item;
    item.Init(pDC, pControl);
    m_pLayoutInfo->items.push_back(item);
  }
  // Every group with visible controls is first measured uncollapsed, and ReduceGroups then narrows
  // it as far as this pass needs.
  m_bReduced = FALSE;
  m_nRowsMode = 2;
}

// ---- Widths

int CKTRibbonGroup::CalcWidth(CDC* pDC) {
  if (!m_pLayoutInfo) return 0;
  if (m_bReduced) {
    // Callers add kKTRibbonGroupMargin to every group's width, so it is taken off here and the
    // placed group ends up exactly as wide as its button.
    const int nWidth = m_pPopupControl->GetSize(pDC).cx - kKTRibbonGroupMargin;
    m_pLayoutInfo->nContentWidth = nWidth;
    return nWidth;
  }
  if (m_bControlsGrouping) return CalcGroupedWidth(pDC);
  return CalcColumnsWidth(pDC);
}

// Fills columns from top to bottom in control order, measuring again whatever changed style since
// the last call, so it can be called for each width that is tried.
int CKTRibbonGroup::CalcColumnsWidth(CDC* pDC) {
  const KTRibbonGroupMetrics metrics = KTGetRibbonGroupMetrics(m_pRibbonBar);
  const int nColumnHeight = metrics.nGroupsHeight - kKTRibbonColumnReserve - metrics.nCaptionHeight;
  int x = kKTRibbonContentIndent, nColumnWidth = 0, y = 0, nRight = 0;
  for (int i = 0; i < m_pLayoutInfo->GetCount(); ++i) {
    LAYOUTITEM& item = m_pLayoutInfo->items[i];
    item.UpdateSize(pDC);
    const CSize sz = item.szControl;
    const BOOL bLarge = item.nMeasuredStyle == ktButtonLarge;
    if (i > 0 && item.bBeginGroup) x += kKTRibbonSeparatorWidth;
    // A control that just fits stays in the column. With a column height of 66 and small controls
    // 22 high, the third ends at 66 and stays, while the fourth would end at 88 and opens a new
    // column. A large control opens its own column.
    if (i == 0 || item.bBlockStart || bLarge || y + sz.cy > nColumnHeight) {
      x += nColumnWidth;
      item.rcControl.SetRect(x, 0, x + sz.cx, sz.cy);
      nColumnWidth = sz.cx;
    } else {
      item.rcControl.SetRect(x, y, x + sz.cx, y + sz.cy);
      nColumnWidth = std::max<int>(nColumnWidth, sz.cx);
    }
    // The widest control of the last column need not be its last one, so the right edge is tracked
    // over all controls.
    nRight = std::max<int>(nRight, item.rcControl.right);
    y = item.rcControl.bottom;
  }
  // Kept apart from the returned width so that RepositionControls can tell when the caption, not
  // the content, set the width.
  m_pLayoutInfo->nContentWidth = nRight + kKTRibbonContentIndent;
  return std::max(m_pLayoutInfo->nContentWidth, m_pLayoutInfo->nCaptionWidth);
}

// ---- Grouped rows

int CKTRibbonGroup::CalcGroupedWidth(CDC* pDC) {
  const KTRibbonGroupMetrics metrics = KTGetRibbonGroupMetrics(m_pRibbonBar);
  const int nAvailable = metrics.nGroupsHeight - kKTRibbonColumnReserve - metrics.nCaptionHeight;
  std::vector<LAYOUTITEM>& items = m_pLayoutInfo->items;
  int nAcc = 0;
  // Walks backwards so each item gets the width from itself to the end of its block. Widths 30, 20
  // and 40 with blocks starting at the first and third items give 50, 20 and 40.
  for (int i = m_pLayoutInfo->GetCount() - 1; i >= 0; --i) {
    items[i].UpdateSize(pDC);
    nAcc += items[i].szControl.cx;
    items[i].nRunWidth = nAcc;
    if (items[i].bBlockStart) nAcc = 0;
  }
  // Looks first for rows the controls demand through KT_CONTROLFLAG_WRAP. If there are any, they
  // are kept and the automatic choice below is skipped.
  int nRows = WrapRows(kKTRibbonNoWrapLimit, FALSE) + 1;
  if (nRows == 1) {
    const int nTotal = ArrangeRows();
    if (nAvailable < 2 * metrics.nRowHeight) {
      WrapRows(kKTRibbonNoWrapLimit, FALSE);
      nRows = 1;
    } else {
      nRows = 3;
      // Three rows need the height, rows mode 3 and a successful FitThreeRows. Otherwise WrapRows
      // overwrites any trial breaks and makes at most one, near half of the single-row width.
      if (!(nAvailable >= 3 * metrics.nRowHeight && m_nRowsMode == 3 && FitThreeRows()))
        nRows = WrapRows(nTotal / 2, FALSE) + 1;
    }
  }
  // The rectangles follow from the row starts, so they are set again after the last WrapRows.
  const int nWidth = ArrangeRows();
  // Spreads the spare height above, between and below the rows. With 70 available and two rows of
  // 22, 26 is spare: the first row moves down by 9 and the second by 9 + (26 - 9) / 2 = 17, which
  // leaves 9 below.
  const int nSpare = nAvailable - nRows * metrics.nRowHeight;
  int dy = (nSpare + 1) / (nRows + 1);
  int nRemaining = nRows;
  for (int i = 0; i < m_pLayoutInfo->GetCount(); ++i) {
    if (i > 0 && items[i].bRowStart && nRemaining > 0) {
      dy += (nSpare - dy) / nRemaining;
      --nRemaining;
    }
    items[i].rcControl.OffsetRect(0, dy);
  }
  m_pLayoutInfo->nContentWidth = nWidth;
  return std::max(nWidth, m_pLayoutInfo->nCaptionWidth);
}

// Clears and sets the row starts anew and returns the number of breaks, one less than the rows. A
// break falls only on a block start after the first item: always with the wrap flag, otherwise
// when the row so far plus the whole block reaches nLimit. Without bAllBreaks such a limit break
// happens only while there is no other. Three blocks of 40 with limit 60 break at the second (40 +
// 40 >= 60), giving rows of 40 and 80, gaps aside.
int CKTRibbonGroup::WrapRows(int nLimit, BOOL bAllBreaks) {
  if (!m_pLayoutInfo) return 0;
  int x = 0, nBreaks = 0;
  for (int i = 0; i < m_pLayoutInfo->GetCount(); ++i) {
    LAYOUTITEM& item = m_pLayoutInfo->items[i];
    item.bRowStart = FALSE;
    const int nStep = (item.bBeginGroup && i > 0 ? kKTRibbonGroupedGap : 0) + item.szControl.cx;
    BOOL bBreak = FALSE;
    if (!item.bBlockStart || i == 0)
      bBreak = FALSE;
    else if (item.pControl->GetFlags() & KT_CONTROLFLAG_WRAP)
      bBreak = TRUE;
    else if (!bAllBreaks && nBreaks > 0)
      bBreak = FALSE;
    else
      bBreak = item.nRunWidth + x >= nLimit;
    if (bBreak) {
      item.bRowStart = TRUE;
      ++nBreaks;
      x = item.szControl.cx;
    } else {
      x += nStep;
    }
  }
  return nBreaks;
}

// Turns the row starts into rectangles and returns the width of the widest row plus the row
// indent. The gap before a control that begins a group is dropped at a row start, as WrapRows
// reckons too.
int CKTRibbonGroup::ArrangeRows() {
  if (!m_pLayoutInfo) return kKTRibbonRowIndent;
  int x = 0, y = 0, nTallest = 0, nRight = 0;
  for (int i = 0; i < m_pLayoutInfo->GetCount(); ++i) {
    LAYOUTITEM& item = m_pLayoutInfo->items[i];
    if (item.bRowStart) {
      x = 0;
      // nTallest carries over from row to row, so each row moves down by the tallest control
      // placed so far.
      y += nTallest;
    } else if (item.bBeginGroup && i > 0) {
      x += kKTRibbonGroupedGap;
    }
    item.rcControl.SetRect(x + kKTRibbonContentIndent, y, x + kKTRibbonContentIndent + item.szControl.cx,
                           y + item.szControl.cy);
    x += item.szControl.cx;
    nTallest = std::max<int>(nTallest, item.szControl.cy);
    nRight = std::max(nRight, x);
  }
  return nRight + kKTRibbonRowIndent;
}

// Searches for the smallest limit that leaves at most two breaks and keeps the row starts of that
// limit in the items. Blocks of 40, 20, 20 and 40, gaps aside, break three times up to limit 40
// and twice at 41, so the search ends at 41 with three rows of 40.
BOOL CKTRibbonGroup::FitThreeRows() {
  const int nTotal = ArrangeRows();
  // Limit 0 breaks at every block start after the first item, so fewer than two breaks here means
  // three rows are impossible.
  const int nBreaks = WrapRows(0, TRUE);
  if (nBreaks < 2) return FALSE;
  if (nBreaks == 2 || nTotal <= 0) return TRUE;
  int nLow = 0, nHigh = nTotal;
  while (nHigh > nLow) {
    const int nMid = (nLow + nHigh) / 2;
    if (WrapRows(nMid, TRUE) > 2) {
      // nLow is a limit known to give too many breaks, so meeting it again means nHigh is the next
      // one up. The wrap is repeated because the last trial left the row starts of nMid.
      if (nLow == nMid) {
        WrapRows(nHigh, TRUE);
        return TRUE;
      }
      nLow = nMid;
    } else {
      nHigh = nMid;
    }
  }
  return TRUE;
}

// ---- Placement

void CKTRibbonGroup::RepositionControls(int nWidth, int x, int y, const CRect&) {
  const KTRibbonGroupMetrics metrics = KTGetRibbonGroupMetrics(m_pRibbonBar);
  const int nHeight = metrics.nGroupsHeight - kKTRibbonGroupBottomReserve;
  if (m_pLayoutInfo) {
    const BOOL bCentring = m_bControlsCentering && !m_bControlsGrouping;
    int nOffsetX = kKTRibbonContentIndent;
    // Centres the content only when the caption alone set the width. A caption of 80 over content
    // of 50 shifts the controls by 15 plus the indent.
    if (m_bControlsCentering && m_pLayoutInfo->nCaptionWidth > m_pLayoutInfo->nContentWidth &&
        nWidth == m_pLayoutInfo->nCaptionWidth)
      nOffsetX = (m_pLayoutInfo->nCaptionWidth - m_pLayoutInfo->nContentWidth) / 2 + kKTRibbonContentIndent;
    const int nColumnHeight = nHeight - metrics.nCaptionHeight - kKTRibbonCentringReserve;
    int nFirst = -1, nPrevious = -1;
    for (int i = 0; i < m_pLayoutInfo->GetCount(); ++i) {
      LAYOUTITEM& item = m_pLayoutInfo->items[i];
      if (item.bHidden) continue;
      // Taken before the offset because the previous item is already in bar coordinates; the test
      // below adds the same offset before comparing. A different left edge means a new column, so
      // the finished one is centred.
      const int nLeftBefore = item.rcControl.left;
      item.rcControl.OffsetRect(x + nOffsetX, y + kKTRibbonContentIndent);
      item.rcArea.SetRect(x, y, x + nWidth, y + nHeight - metrics.nCaptionHeight);
      if (bCentring) {
        if (nFirst < 0) {
          nFirst = i;
        } else if (nLeftBefore + x + nOffsetX != m_pLayoutInfo->items[nPrevious].rcControl.left) {
          CenterColumn(nFirst, nPrevious, nColumnHeight);
          nFirst = i;
        }
      }
      nPrevious = i;
    }
    // The loop closes a column only when the next one starts, so the last one is closed here.
    if (bCentring && nFirst >= 0) CenterColumn(nFirst, m_pLayoutInfo->GetCount() - 1, nColumnHeight);
  }
  // Runs without layout info as well. The margin that CalcWidth leaves out is added to the group's
  // rectangle here.
  SetRect(x, y, x + nWidth + kKTRibbonGroupMargin, y + nHeight);
}

// Expects the controls stacked without gaps and shares the spare height evenly. Three controls 20
// high in 90 leave 30, and 30 / 4 gives a gap of 7, so they move down by 7, 14 and 21. A column
// that already fills the height stays as it is.
void CKTRibbonGroup::CenterColumn(int nFirst, int nLast, int nHeight) {
  if (!m_pLayoutInfo || nFirst < 0 || nLast >= m_pLayoutInfo->GetCount() || nFirst > nLast) return;
  int nSum = 0;
  for (int i = nFirst; i <= nLast; ++i)
    if (!m_pLayoutInfo->items[i].bHidden) nSum += m_pLayoutInfo->items[i].rcControl.Height();
  if (nSum >= nHeight) return;
  const int nGap = (nHeight - nSum) / (nLast - nFirst + 2);
  int k = 0;
  for (int i = nFirst; i <= nLast; ++i) {
    LAYOUTITEM& item = m_pLayoutInfo->items[i];
    if (item.bHidden) continue;
    ++k;
    item.rcControl.OffsetRect(0, k * nGap);
  }
}

// Works on runs of neighbouring controls with equal left and right edges, so it needs the final
// rectangles. If a run has at least two edits or combo boxes, all of them take the widest label:
// labels of 30 and 45 both become 45. Other controls in the run do not interrupt it.
void CKTRibbonGroup::AlignLabelWidths() {
  if (!m_pLayoutInfo) return;
  std::vector<LAYOUTITEM>& items = m_pLayoutInfo->items;
  int nStart = 0;
  while (nStart < m_pLayoutInfo->GetCount()) {
    int nEnd = nStart + 1;
    while (nEnd < m_pLayoutInfo->GetCount() && items[nEnd].rcControl.left == items[nStart].rcControl.left &&
           items[nEnd].rcControl.right == items[nStart].rcControl.right)
      ++nEnd;
    int nFields = 0, nLabel = 0;
    for (int i = nStart; i < nEnd; ++i) {
      CKTControl* pControl = items[i].pControl;
      if (CKTControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTControlEdit, pControl)) {
        ++nFields;
        nLabel = std::max(nLabel, pEdit->GetLabelWidth());
      } else if (CKTControlComboBox* pCombo = DYNAMIC_DOWNCAST(CKTControlComboBox, pControl)) {
        ++nFields;
        nLabel = std::max(nLabel, pCombo->GetLabelWidth());
      }
    }
    if (nFields >= 2) {
      for (int i = nStart; i < nEnd; ++i) {
        CKTControl* pControl = items[i].pControl;
        if (CKTControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTControlEdit, pControl))
          pEdit->SetLabelWidth(nLabel);
        else if (CKTControlComboBox* pCombo = DYNAMIC_DOWNCAST(CKTControlComboBox, pControl))
          pCombo->SetLabelWidth(nLabel);
      }
    }
    nStart = nEnd;
  }
}

void CKTRibbonGroup::OnAfterCalcSize() {
  if (!m_pLayoutInfo) return;
  if (!m_bReduced && m_bAlignLabels && !m_bControlsGrouping) AlignLabelWidths();
  // WrapRows does not mark the first item, and columns mark none, so the first row start is set
  // here before Apply hands it on.
  if (m_pLayoutInfo->GetCount() > 0) m_pLayoutInfo->items[0].bRowStart = TRUE;
  for (LAYOUTITEM& item : m_pLayoutInfo->items) item.Apply();
  if (m_pLayoutInfo->bWasReduced && !m_bReduced && m_pRibbonBar) m_pRibbonBar->SetUpdateUIAfterLayout();
  // The info lives only for one pass; the layout helpers take a null pointer as a sign that none
  // is running.
  delete m_pLayoutInfo;
  m_pLayoutInfo = nullptr;
}
