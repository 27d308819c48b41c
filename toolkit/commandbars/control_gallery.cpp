// The gallery's borders, items area and scroll buttons' states.
#include "toolkit/commandbars/control_gallery.h"

#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr int kShownBorder = 1;
constexpr int kFollowedBottom = 2;  // room for the separator line under the items

}  // namespace

CKTControlGallery::CKTControlGallery() {
  m_nType = ktControlGallery;
  m_nWidth = kDefaultWidth;
  m_nHeight = kDefaultHeight;
  m_dwFlags = KT_CONTROLFLAG_POPUP_TOOLTIP;
}

CWnd* CKTControlGallery::GetParentWindow() const { return GetParent(); }

CKTScrollBarPaintManager* CKTControlGallery::GetScrollBarPaintManager() const { return GetGalleryPaintManager(); }

void CKTControlGallery::GetScrollBarRect(RECT* pRect) {
  *pRect = RECT{0, 0, 0, 0};
  CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager();
  if (!m_bShowScrollBar || !pPainter) return;
  const int b = m_bShowBorders ? kShownBorder : 0;
  const int w = HasPopup() ? pPainter->m_cxScrollButtons : pPainter->m_cxVScroll;
  const CRect& rc = m_rcControl;
  *pRect = RECT{rc.right - w - b, rc.top + b, rc.right - b, rc.bottom - b - (IsItemsInPopup() ? kFollowedBottom : 0)};
}

void CKTControlGallery::GetScrollInfo(SCROLLINFO* pSI) {
  pSI->nMin = 0;
  pSI->nMax = std::max(m_nContentHeight - 1, 0);
  pSI->nPage = static_cast<UINT>(std::max(GetItemsRect().Height(), 0));
  pSI->nPos = m_nScrollPos;
}

void CKTControlGallery::DoScroll(int nCommand, int nPos) {
  int p = m_nScrollPos;
  switch (nCommand) {
    case SB_PAGEUP: p -= GetItemsRect().Height(); break;
    case SB_PAGEDOWN: p += GetItemsRect().Height(); break;
    case SB_THUMBTRACK: p = nPos; break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = m_nContentHeight; break;
    default: return;
  }
  m_nScrollPos = std::clamp(p, 0, std::max(m_nContentHeight - GetItemsRect().Height(), 0));
  RedrawScrollBar();
}

CKTControlGalleryPaintManager* CKTControlGallery::GetGalleryPaintManager() const {
  CKTPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetGalleryPaintManager() : nullptr;
}

BOOL CKTControlGallery::HasPopup() const {
  CKTCommandBar* pPopup = GetCommandBar();
  return pPopup && pPopup->GetType() == ktBarTypePopup;
}

BOOL CKTControlGallery::IsItemsInPopup() const {
  CKTCommandBar* pParent = GetParent();
  if (!pParent || pParent->GetType() != ktBarTypePopup || m_bShowBorders) return FALSE;
  CKTControls* pControls = GetControls();
  if (!pControls) return FALSE;
  for (int i = GetIndex() + 1; i < pControls->GetCount(); ++i)
    if (pControls->GetAt(i)->IsVisible()) return TRUE;
  return FALSE;
}

CRect CKTControlGallery::GetBorders() const {
  CRect rc(0, 0, 0, 0);
  if (m_bShowBorders) rc.SetRect(kShownBorder, kShownBorder, kShownBorder, kShownBorder);
  if (GetParent() && m_bShowScrollBar) {
    if (CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager())
      rc.right += HasPopup() ? pPainter->m_cxScrollButtons : pPainter->m_cxVScroll;
  }
  if (IsItemsInPopup()) rc.bottom = kFollowedBottom;
  rc.left += m_rcMargin.left;
  rc.top += m_rcMargin.top;
  rc.right += m_rcMargin.right;
  rc.bottom += m_rcMargin.bottom;
  return rc;
}

CRect CKTControlGallery::GetItemsRect() const {
  const CRect rcBorders = GetBorders();
  CRect rc = GetRect();
  rc.left += rcBorders.left;
  rc.top += rcBorders.top;
  rc.right -= rcBorders.right;
  rc.bottom -= rcBorders.bottom;
  return rc;
}

BOOL CKTControlGallery::IsScrollButtonEnabled(int nPart) const {
  if (!GetEnabled()) return FALSE;
  if (!HasPopup()) return TRUE;
  if (nPart == ktScrollPartFirstArrow) return m_nScrollPos > 0;
  if (nPart == ktScrollPartSecondArrow) return m_nScrollPos < m_nContentHeight - GetItemsRect().Height();
  return TRUE;
}
