// The gallery control's construction, the items it finds through its
// action, what its scroll base asks of it, its saved keys, copying and
// cloning.
#include <algorithm>

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_gallery_internal.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Ties a gallery to its item collection and to the scroll base. The items belong to the action's
// collection, so a gallery without an action counts as empty. The scroll base asks here for the
// bar's rectangle, range and part edges, and hands scroll commands to DoScroll, which works from
// the offset and content height kept in the members. Display settings are saved and copied, while
// selection, offset and preview state are not. The animation's timer runs on the parent bar's
// window, so the destructor, OnRemoved and SetParent stop it.
KT_IMPLEMENT_SERIAL(CKTControlGallery, CKTControlPopup)

namespace {

// "Resizable" is kept from this schema on.
constexpr UINT kResizableSchema = 24;

}  // namespace

CKTControlGallery::CKTControlGallery() {
  m_nType = ktControlGallery;
  m_nWidth = kDefaultWidth;
  m_nHeight = kDefaultHeight;
  m_dwFlags = KT_CONTROLFLAG_POPUP_TOOLTIP;
}

CKTControlGallery::~CKTControlGallery() { StopAnimation(); }

// ---- Items

CKTControlGalleryItems* CKTControlGallery::GetItems() const { return m_pAction ? m_pAction->GetGalleryItems() : nullptr; }

int CKTControlGallery::GetItemCount() const {
  CKTControlGalleryItems* pItems = GetItems();
  return pItems ? pItems->GetItemCount() : 0;
}

CKTControlGalleryItem* CKTControlGallery::GetItem(int nIndex) const {
  CKTControlGalleryItems* pItems = GetItems();
  return pItems ? pItems->GetItem(nIndex) : nullptr;
}

CString CKTControlGallery::GetItemCaption(int nIndex) const {
  CKTControlGalleryItem* pItem = GetItem(nIndex);
  return pItem ? pItem->GetCaption() : CString();
}

// A ribbon group that reduced the gallery gives it the large-button style.
BOOL CKTControlGallery::IsShowAsButton() const {
  return GetBuiltInStyle() == ktButtonLarge || GetStyle() == ktButtonIcon;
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
  // Starts behind the gallery's own index, so controls before it do not count, and hidden ones are
  // passed over. A gallery at index 0 with a hidden control 1 and a visible control 2 gives TRUE;
  // the last control of a popup gives FALSE.
  for (int i = GetIndex() + 1; i < pControls->GetCount(); ++i)
    if (pControls->GetAt(i)->IsVisible()) return TRUE;
  return FALSE;
}

void CKTControlGallery::OnItemsReset() {
  // The index and offset belong to the old contents, so both are reset before the new layout is
  // made.
  m_nSelectedItem = -1;
  m_nScrollPos = 0;
  RepositionItems();
  if (m_bPreview) {
    // Cleared before the notification, so a handler that asks IsPreviewing already gets FALSE.
    m_bPreview = FALSE;
    NotifyCode(KT_GALLERY_PREVIEW_CANCEL);
  }
}

void CKTControlGallery::SetAction(CKTControlAction* pAction) {
  // The base goes first because GetItems reads m_pAction; the layout below has to see the new
  // action's items.
  CKTControlPopup::SetAction(pAction);
  if (pAction) RepositionItems();
}

// ---- The scroll base's slots

CWnd* CKTControlGallery::GetParentWindow() const { return GetParent(); }

CKTControlGalleryPaintManager* CKTControlGallery::GetGalleryPaintManager() const {
  CKTPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetGalleryPaintManager() : nullptr;
}

// The gallery's painter is also a scroll bar painter, so one object draws both and supplies the
// sizes used below.
CKTScrollBarPaintManager* CKTControlGallery::GetScrollBarPaintManager() const { return GetGalleryPaintManager(); }

void CKTControlGallery::GetScrollBarRect(RECT* pRect) {
  *pRect = RECT{0, 0, 0, 0};
  CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager();
  if (!m_bShowScrollBar || !pPainter) return;
  const int b = m_bShowBorders ? kKTGalleryBorder : 0;
  // With a control of 0,0,200,100, a width of 15 and a border of 1 the result is 184,1,199,99. The
  // extra bottom strip and the border never add up, because IsItemsInPopup is FALSE while borders
  // are shown.
  const int w = HasPopup() ? pPainter->m_cxScrollButtons : pPainter->m_cxVScroll;
  const CRect& rc = m_rcControl;
  *pRect = RECT{rc.right - w - b, rc.top + b, rc.right - b,
                rc.bottom - b - (IsItemsInPopup() ? kKTGalleryFollowedBottom : 0)};
}

void CKTControlGallery::GetScrollInfo(SCROLLINFO* pSI) {
  pSI->nMin = 0;
  // nMax is inclusive, as in Win32: a content of 300 gives 0 to 299, and with a page of 100 the
  // last offset is 299 - 100 + 1 = 200. Empty content gives 0 instead of -1.
  pSI->nMax = std::max(m_nContentHeight - 1, 0);
  pSI->nPage = static_cast<UINT>(std::max(GetItemsRect().Height(), 0));
  pSI->nPos = m_nScrollPos;
}

void CKTControlGallery::DoScroll(int nCommand, int nPos) {
  // A running animation counts from its target, so quick clicks add up: with lines of 48 and a
  // scroll from 0 to 48 under way, another line down asks for 96, wherever the offset is at that
  // moment.
  int p = IsAnimating() ? m_nTargetPos : m_nScrollPos;
  CKTControlGalleryItems* pItems = GetItems();
  const int nLine = pItems ? pItems->GetItemSize().cy : CKTControlGalleryItems::kDefaultItemSize;
  switch (nCommand) {
    case SB_LINEUP: p -= nLine; break;
    case SB_LINEDOWN: p += nLine; break;
    case SB_PAGEUP: p -= GetItemsRect().Height(); break;
    case SB_PAGEDOWN: p += GetItemsRect().Height(); break;
    case SB_THUMBTRACK: p = nPos; break;
    case SB_TOP: p = 0; break;
    // No limit is applied in this switch: a line up at offset 0 gives a negative p and this case
    // gives the whole content height, and both are passed on as they are.
    case SB_BOTTOM: p = m_nContentHeight; break;
    default: break;
  }
  // SB_ENDSCROLL changes nothing in the switch, but it has to be listed here: p is then the target
  // of a running animation, and ScrollTo would jump there instead of letting it glide.
  const BOOL bAnimated = HasPopup() && (nCommand == SB_LINEUP || nCommand == SB_LINEDOWN || nCommand == SB_ENDSCROLL);
  if (bAnimated)
    AnimateScrollTo(p);
  else
    ScrollTo(p);
}

void CKTControlGallery::CalcScrollBarInfo(const RECT* pRect, SCROLLBARPOSINFO* pSPI, const SCROLLINFO* pSI) {
  if (!HasPopup()) {
    CKTScrollBase::CalcScrollBarInfo(pRect, pSPI, pSI);
    return;
  }
  CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager();
  // Without a painter both heights are 0, and the popup button takes the whole column.
  const int nUp = pPainter ? pPainter->m_cyUpButton : 0;
  const int nDown = pPainter ? pPainter->m_cyDownButton : 0;
  pSPI->rcBar = *pRect;
  pSPI->bVertical = TRUE;
  pSPI->nBarStart = pRect->top;
  pSPI->nBarEnd = pRect->bottom;
  pSPI->nCrossStart = pRect->left;
  pSPI->nCrossEnd = pRect->right;
  pSPI->nMin = pSI->nMin;
  pSPI->nMax = pSI->nMax;
  pSPI->nPage = static_cast<int>(pSI->nPage);
  pSPI->nPos = pSI->nPos;
  // Both arrow edges share one point, which leaves no track between them. For a bar from 0 to 60
  // with heights of 19 and 19, up is 0 to 19, down 19 to 38 and the popup button 38 to 60.
  pSPI->nFirstArrowEdge = pSPI->nSecondArrowEdge = pRect->top + nUp;
  pSPI->nPopupEdge = pSPI->nSecondArrowEdge + nDown;
  pSPI->nThumbLength = 0;
  pSPI->nThumbStart = pSPI->nThumbEnd = pSPI->nSecondArrowEdge;
  pSPI->nTrackStart = pSPI->nFirstArrowEdge;
  pSPI->nTrackLength = 0;
}

// The qualified name matters: a plain call would come back to this override and never end.
void CKTControlGallery::UpdateScrollBar() { CKTScrollBase::UpdateScrollBar(); }

// ---- Saved keys, copying, cloning

void CKTControlGallery::DoPropExchange(CKTPropExchange* pPX) {
  CKTControlPopup::DoPropExchange(pPX);
  // The exchange works on locals, which carry the current values out when saving. The members
  // change only in the loading branch, after every key has been read.
  BOOL bShowLabels = m_bShowLabels, bShowBorders = m_bShowBorders, bShowScrollBar = m_bShowScrollBar;
  RECT rcMargin = m_rcMargin;
  PX_Bool(pPX, "ShowLabels", bShowLabels, TRUE);
  PX_Bool(pPX, "ShowBorders", bShowBorders, TRUE);
  PX_Bool(pPX, "ShowScrollBar", bShowScrollBar, TRUE);
  PX_Rect(pPX, "GalleryMargin", rcMargin, 0, 0, 0, 0);
  LONG nResizable = m_nResizable;
  // Older data has no such key. The local then still holds the member's value, so loading leaves
  // m_nResizable as it was.
  if (pPX->GetSchema() >= kResizableSchema) PX_Long(pPX, "Resizable", nResizable, 0);
  if (pPX->IsLoading()) {
    m_bShowLabels = bShowLabels;
    m_bShowBorders = bShowBorders;
    m_bShowScrollBar = bShowScrollBar;
    // Margins enter the layout arithmetic, so stored values are bounded before they reach the
    // member.
    m_rcMargin = CRect(KTBoundStoredLength(rcMargin.left), KTBoundStoredLength(rcMargin.top),
                       KTBoundStoredLength(rcMargin.right), KTBoundStoredLength(rcMargin.bottom));
    m_nResizable = static_cast<int>(nResizable);
  }
}

void CKTControlGallery::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControlPopup::Copy(pControl, bRecursive);
  // The base part is copied from any control; the gallery's own settings need a different object
  // that is a gallery.
  if (!pControl || pControl == this || !pControl->IsKindOf(RUNTIME_CLASS(CKTControlGallery))) return;
  const CKTControlGallery* pSource = static_cast<CKTControlGallery*>(pControl);
  // These are the five settings DoPropExchange saves. A new one has to be added in both places, or
  // clones lose it.
  m_bShowLabels = pSource->m_bShowLabels;
  m_bShowBorders = pSource->m_bShowBorders;
  m_bShowScrollBar = pSource->m_bShowScrollBar;
  m_rcMargin = pSource->m_rcMargin;
  m_nResizable = pSource->m_nResizable;
}

CKTControl* CKTControlGallery::Clone(BOOL bRecursive) {
  // Creates exactly this class, so a derived gallery must override Clone to get its own type back.
  // What Copy does not carry over keeps its constructor value.
  CKTControlGallery* pClone = static_cast<CKTControlGallery*>(RUNTIME_CLASS(CKTControlGallery)->CreateObject());
  pClone->Copy(this, bRecursive);
  return pClone;
}

// ---- Leaving the bar

void CKTControlGallery::OnRemoved() {
  // Runs before the base, while the parent bar whose window holds the timer can still be reached.
  StopAnimation();
  CKTControlPopup::OnRemoved();
}

void CKTControlGallery::SetParent(CKTCommandBar* pParent) {
  // Compared before the base changes the parent, since the timer to end is on the old bar. Setting
  // the same parent again leaves the animation running.
  if (pParent != GetParent()) StopAnimation();
  CKTControlPopup::SetParent(pParent);
}
