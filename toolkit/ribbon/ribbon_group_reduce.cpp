// Making groups narrower when the band is too narrow, and letting one
// gallery grow when there is room.
//
// Reduction goes from the right-most group to the left-most, one step at a
// time: level 0 turns a column of large buttons into middle ones, level 1
// any column holding a large one (or lets grouped rows use three rows),
// level 2 shrinks a caption wider than its content, turns a column of
// middle buttons into small ones or a gallery into a button, level 3
// collapses a whole group into its popup button. After every step the
// search starts again at level 0 with the right-most group.
#include <algorithm>

#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_group_metrics.h"
#include "toolkit/ribbon/ribbon_internal.h"

namespace {

using LAYOUTITEM = CKTRibbonGroup::LAYOUTITEM;

BOOL IsGallery(const LAYOUTITEM& item) { return item.pControl->GetType() == ktControlGallery; }

// Scans a run from nEnd leftwards, at most nCapacity items, while pAccept
// holds; only the left-most item of a run may begin a block. Returns the
// number of items in the run and sets nStop to the last index looked at.
template <class Accept>
int ScanRun(const std::vector<LAYOUTITEM>& items, int nEnd, int nCapacity, Accept accept, int& nStop) {
  int nCount = 0;
  for (int j = nEnd; j >= 0; --j) {
    nStop = j;
    if (!accept(items[j])) return nCount;
    ++nCount;
    if (nCount == nCapacity || items[j].bBlockStart) return nCount;
  }
  return nCount;
}

// What a gallery tells about growing sideways: its resize flags (none
// while it is shown as a button or has no items), the width and number of
// its items and its borders.
struct KTGalleryGrowth {
  int nResizeFlags = 0;
  int nItemWidth = 0;
  int nItemCount = 0;
  CRect rcBorders{0, 0, 0, 0};
};

KTGalleryGrowth KTGetGalleryGrowth(CKTControl* pControl) {
  KTGalleryGrowth growth;
  CKTControlGallery* pGallery = DYNAMIC_DOWNCAST(CKTControlGallery, pControl);
  if (!pGallery) return growth;
  growth.nResizeFlags = pGallery->GetResizable();
  CKTControlGalleryItems* pItems = pGallery->GetItems();
  growth.nItemWidth = pItems ? pItems->GetItemSize().cx : 0;
  growth.nItemCount = pGallery->GetItemCount();
  growth.rcBorders = pGallery->GetBorders();
  return growth;
}

void SetRunStyle(std::vector<LAYOUTITEM>& items, int nEnd, int nCount, int nStyle) {
  for (int j = nEnd; j > nEnd - nCount; --j) items[j].pControl->SetBuiltInStyle(nStyle);
}

}  // namespace

int CKTRibbonGroups::GetTotalWidth(const std::vector<int>& widths) const {
  int nTotal = 0;
  const int nLast = static_cast<int>(widths.size()) - 1;
  for (int i = 0; i <= nLast; ++i) {
    nTotal += widths[i];
    if (widths[i] != 0 && i != nLast) nTotal += kKTRibbonGroupGap;
  }
  return nTotal;
}

void CKTRibbonGroups::ReduceGroups(CDC* pDC, std::vector<int>& widths, int nAvailable) {
  int nTotal = GetTotalWidth(widths);
  if (nTotal == nAvailable) return;
  if (nTotal < nAvailable) {
    for (int i = GetCount() - 1; i >= 0; --i) {
      if (!m_arrGroups[i]->IsVisible() || !m_arrGroups[i]->ExpandSize(nAvailable - nTotal)) continue;
      widths[i] = m_arrGroups[i]->CalcWidth(pDC);
      return;
    }
    return;
  }
  // A group's answer at a level depends on nothing but the group itself
  // (its items' styles and places, its rows and reduced state), which only
  // its own reduction changes. A level it refused is therefore not asked
  // again until the group has been reduced at some level; the search would
  // otherwise ask every group again after every step.
  static_assert(kKTRibbonLastReductionLevel < 8, "the refused levels are kept as bits of a byte");
  std::vector<BYTE> refused(static_cast<size_t>(GetCount()), 0);
  for (int i = 0; i < GetCount(); ++i)
    if (!m_arrGroups[i]->IsVisible()) refused[static_cast<size_t>(i)] = 0xFF;
  int nLevel = 0;
  while (nLevel <= kKTRibbonLastReductionLevel) {
    BOOL bReduced = FALSE;
    const BYTE levelBit = static_cast<BYTE>(1u << nLevel);
    for (int i = GetCount() - 1; i >= 0; --i) {
      BYTE& groupRefused = refused[static_cast<size_t>(i)];
      if (groupRefused & levelBit) continue;
      CKTRibbonGroup* pGroup = m_arrGroups[i];
      if (!pGroup->ReduceSize(nLevel, nTotal - nAvailable)) {
        groupRefused |= levelBit;
        continue;
      }
      groupRefused = 0;
      const int nWidth = pGroup->CalcWidth(pDC);
      nTotal += nWidth - widths[i];
      widths[i] = nWidth;
      bReduced = TRUE;
      break;
    }
    if (!bReduced) {
      ++nLevel;
      continue;
    }
    if (nTotal <= nAvailable) return;
    nLevel = 0;
  }
}

BOOL CKTRibbonGroup::ReduceSize(int nLevel, int nOverflow) {
  if (!m_pLayoutInfo) return FALSE;
  LAYOUTINFO& info = *m_pLayoutInfo;
  if (info.nCaptionWidth > info.nContentWidth) {
    if (nLevel != 2 || info.nContentWidth <= kKTRibbonMinShrinkContent) return FALSE;
    info.nCaptionWidth = std::max(info.nCaptionWidth - nOverflow, info.nContentWidth);
    return TRUE;
  }
  const KTRibbonGroupMetrics metrics = KTGetRibbonGroupMetrics(m_pRibbonBar);
  const int nCapacity = metrics.nButtonHeight > 0
                            ? (metrics.nGroupsHeight - kKTRibbonCapacityReserve - metrics.nCaptionHeight) /
                                  metrics.nButtonHeight
                            : 0;
  std::vector<LAYOUTITEM>& items = info.items;
  const int nLast = info.GetCount() - 1;
  int nStop = 0;

  switch (nLevel) {
    case 0: {
      if (m_bControlsGrouping || m_nReductionLimit <= 0 || nCapacity <= 1) return FALSE;
      auto accept = [](const LAYOUTITEM& item) {
        return item.pControl->GetBuiltInStyle() == ktButtonLarge && !IsGallery(item);
      };
      for (int i = nLast; i >= 2; --i) {
        if (items[i].bBlockStart) continue;
        if (ScanRun(items, i, nCapacity, accept, nStop) == nCapacity) {
          SetRunStyle(items, i, nCapacity, ktButtonIconAndCaption);
          return TRUE;
        }
      }
      return FALSE;
    }
    case 1: {
      if (m_bControlsGrouping) {
        if (m_nReductionLimit <= 1 || m_nRowsMode != 2) return FALSE;
        m_nRowsMode = 3;
        return TRUE;
      }
      if (m_nReductionLimit <= 1 || nCapacity <= 1) return FALSE;
      auto accept = [](const LAYOUTITEM& item) { return !IsGallery(item); };
      for (int i = nLast; i >= 2; --i) {
        if (items[i].bBlockStart) continue;
        const int nCount = ScanRun(items, i, nCapacity, accept, nStop);
        BOOL bAnyLarge = FALSE;
        for (int j = i; j > i - nCount; --j) bAnyLarge |= items[j].pControl->GetBuiltInStyle() == ktButtonLarge;
        if (nCount == nCapacity && bAnyLarge) {
          SetRunStyle(items, i, nCapacity, ktButtonIconAndCaption);
          return TRUE;
        }
        // Runs that failed are not scanned again from inside.
        i = std::min(i, nStop);
      }
      return FALSE;
    }
    case 2: {
      if (m_bControlsGrouping || m_nReductionLimit <= 2) return FALSE;
      if (nCapacity > 1 && nCapacity < GetCount()) {
        for (int i = nLast; i >= 2; --i) {
          if (items[i].bBlockStart) continue;
          const int nLeft = items[i].rcControl.left;
          auto accept = [nLeft](const LAYOUTITEM& item) {
            return !IsGallery(item) && item.pControl->GetBuiltInStyle() == ktButtonIconAndCaption &&
                   item.rcControl.left == nLeft;
          };
          if (ScanRun(items, i, nCapacity, accept, nStop) == nCapacity) {
            SetRunStyle(items, i, nCapacity, ktButtonIcon);
            return TRUE;
          }
        }
      }
      for (int i = nLast; i >= 0; --i) {
        if (!IsGallery(items[i]) || items[i].pControl->GetBuiltInStyle() == ktButtonLarge) continue;
        items[i].pControl->SetBuiltInStyle(ktButtonLarge);
        return TRUE;
      }
      return FALSE;
    }
    case 3: {
      if (info.GetCount() <= 1 || m_bReduced || m_nReductionLimit <= 3) return FALSE;
      m_bReduced = TRUE;
      for (LAYOUTITEM& item : items) item.bHidden = TRUE;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The last gallery that may grow sideways grows by whole items, never
// beyond showing all of them.
BOOL CKTRibbonGroup::ExpandSize(int nExtra) {
  if (!m_pLayoutInfo || nExtra <= 0) return FALSE;
  for (int i = m_pLayoutInfo->GetCount() - 1; i >= 0; --i) {
    LAYOUTITEM& item = m_pLayoutInfo->items[i];
    if (!IsGallery(item)) continue;
    const KTGalleryGrowth growth = KTGetGalleryGrowth(item.pControl);
    if (!(growth.nResizeFlags & KT_GALLERY_RESIZE_WIDTH)) continue;
    const int w = growth.nItemWidth;
    if (w <= 0 || w > nExtra) return FALSE;
    const int nFullWidth = w * growth.nItemCount + growth.rcBorders.left + growth.rcBorders.right;
    if (item.szControl.cx + w > nFullWidth) return FALSE;
    item.szControl.cx = std::min(nFullWidth, static_cast<int>(item.szControl.cx) + w * (nExtra / w));
    return TRUE;
  }
  return FALSE;
}
