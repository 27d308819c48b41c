// The group layout of bars with flag 0x200000 (the ribbon's tab popup
// toolbar): controls stand in columns no taller than a large button's
// height plus the split drop-down height plus 7. A column starts at the
// first control, at a group start (6 pixels after the previous group), at a
// large control (style 4) and where the next control would pass the
// height. While the groups are longer than the bar, they are reduced from
// the last control backwards: three large controls of one group become
// icon-and-caption, else three controls of one group with a large one among
// them, else three icon-and-caption controls of one column become icons
// only; with mode 0x80 what still passes the length is hidden.
#include <algorithm>

#include "toolkit/commandbars/controls_internal.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

BOOL IsPlacedEntry(const KT_CONTROL_LAYOUT_ENTRY& entry) { return entry.bVisible && !entry.bHide; }

// Gives the entry's control a style and measures it again when it changed.
void SetEntryStyle(KT_CONTROL_LAYOUT_ENTRY& entry, int nStyle, CDC* pDC) {
  if (entry.nStyle == nStyle) return;
  entry.pControl->SetStyle(nStyle);
  entry.nStyle = nStyle;
  CSize size = entry.pControl->GetSize(pDC);
  entry.cx = size.cx;
  entry.cy = size.cy;
}

}  // namespace

CSize CKTControls::CalcGroupSize(KTControlLayout& layout, CDC* pDC, int nLength, DWORD& dwMode) const {
  const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
  const int nLargeWidth = m_pParent ? m_pParent->GetLargeIconSize().cx : 32;
  CKTImageManager* pImageManager = m_pParent ? m_pParent->GetImageManager() : ::GetImageManager();
  for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries) {
    entry.bWrap = entry.bHide = FALSE;
    if (!entry.bVisible) continue;
    const int nIconId = entry.pControl->GetIconId();
    const BOOL bLarge = nIconId > 0 && pImageManager->HasImage(static_cast<UINT>(nIconId), nLargeWidth);
    SetEntryStyle(entry, bLarge ? ktButtonLarge : ktButtonIconAndCaption, pDC);
  }
  CSize size = ArrangeGroups(layout, bVertical);
  auto longer = [bVertical, nLength](const CSize& sz) { return (bVertical ? sz.cy : sz.cx) > nLength; };
  BOOL bReduced = FALSE;
  while (longer(size) && ReduceGroups(layout, pDC)) {
    bReduced = TRUE;
    size = ArrangeGroups(layout, bVertical);
  }
  if (longer(size) && (dwMode & KT_LAYOUT_HIDEWRAP)) {
    BOOL bFirst = TRUE;
    for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries) {
      if (!IsPlacedEntry(entry)) continue;
      const int nFarEdge = bVertical ? entry.rcControl.bottom : entry.rcControl.right;
      if (!bFirst && nFarEdge > nLength) {
        SetEntryStyle(entry, ktButtonIcon, pDC);
        entry.bHide = TRUE;
      }
      bFirst = FALSE;
    }
    bReduced = TRUE;
    size = ArrangeGroups(layout, bVertical);
  }
  if (bReduced) dwMode |= KT_LAYOUT_STRETCH;
  return size;
}

CSize CKTControls::ArrangeGroups(KTControlLayout& layout, BOOL bVertical) const {
  CKTPaintManager* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : CKTPaintManager::GetCurrent();
  const int nLargeHeight = m_pParent ? m_pParent->GetLargeIconSize().cy : 32;
  const int nLimit = pPaintManager->GetSplitDropDownHeight() + nLargeHeight + kKTGroupColumnExtra;
  int x = 0, y = 0, nColumnWidth = 0, nTallest = 0;
  BOOL bFirst = TRUE;
  for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries) {
    entry.bWrap = FALSE;
    if (!IsPlacedEntry(entry)) continue;
    // Along the column and across it, in the bar's own direction.
    const int nAlong = bVertical ? entry.cx : entry.cy;
    const int nAcross = bVertical ? entry.cy : entry.cx;
    const BOOL bNewColumn = bFirst || entry.bBeginGroup || entry.nStyle == ktButtonLarge || y + nAlong > nLimit;
    if (bNewColumn) {
      if (!bFirst) x += nColumnWidth + (entry.bBeginGroup ? kKTGroupGap : 0);
      y = 0;
      nColumnWidth = 0;
      entry.bWrap = TRUE;
      nTallest = std::max(nTallest, nAlong);
    }
    if (bVertical)
      entry.rcControl.SetRect(y, x, y + nAlong, x + nAcross);
    else
      entry.rcControl.SetRect(x, y, x + nAcross, y + nAlong);
    y += nAlong;
    nColumnWidth = std::max(nColumnWidth, nAcross);
    bFirst = FALSE;
  }
  const CSize size(x + nColumnWidth, std::max(nLimit, nTallest));
  return bVertical ? CSize(size.cy, size.cx) : size;
}

BOOL CKTControls::ReduceGroups(KTControlLayout& layout, CDC* pDC) const {
  std::vector<KT_CONTROL_LAYOUT_ENTRY*> placed;
  for (KT_CONTROL_LAYOUT_ENTRY& entry : layout.entries)
    if (IsPlacedEntry(entry)) placed.push_back(&entry);
  if (placed.size() < 3) return FALSE;
  // Three neighbours of one group: only the first may start the group.
  auto oneGroup = [&placed](size_t k) { return !placed[k + 1]->bBeginGroup && !placed[k + 2]->bBeginGroup; };
  auto style = [&placed](size_t k) { return placed[k]->nStyle; };
  for (size_t k = placed.size() - 2; k-- > 0;) {
    if (oneGroup(k) && style(k) == ktButtonLarge && style(k + 1) == ktButtonLarge && style(k + 2) == ktButtonLarge) {
      for (size_t n = k; n < k + 3; ++n) SetEntryStyle(*placed[n], ktButtonIconAndCaption, pDC);
      return TRUE;
    }
  }
  for (size_t k = placed.size() - 2; k-- > 0;) {
    if (oneGroup(k) &&
        (style(k) == ktButtonLarge || style(k + 1) == ktButtonLarge || style(k + 2) == ktButtonLarge)) {
      for (size_t n = k; n < k + 3; ++n) SetEntryStyle(*placed[n], ktButtonIconAndCaption, pDC);
      return TRUE;
    }
  }
  for (size_t k = placed.size() - 2; k-- > 0;) {
    const BOOL bOneColumn = !placed[k + 1]->bWrap && !placed[k + 2]->bWrap;
    if (bOneColumn && style(k) == ktButtonIconAndCaption && style(k + 1) == ktButtonIconAndCaption &&
        style(k + 2) == ktButtonIconAndCaption) {
      for (size_t n = k; n < k + 3; ++n) SetEntryStyle(*placed[n], ktButtonIcon, pDC);
      return TRUE;
    }
  }
  return FALSE;
}
