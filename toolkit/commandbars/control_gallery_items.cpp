// The gallery items of an action and the items themselves: inserting,
// adding and removing (each a change every gallery of the action hears
// of), sizes and images. The items' drawing is in control_gallery_paint.cpp.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_gallery_internal.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// Icons mirror in right-to-left DCs.
constexpr int kMirrorInRightToLeft = 2;

}  // namespace

// ---- Items

CSize CKTControlGalleryItem::GetSize() {
  const CSize szDefault = m_pItems ? m_pItems->GetItemSize() : CSize(CKTControlGalleryItems::kDefaultItemSize,
                                                                     CKTControlGalleryItems::kDefaultItemSize);
  // Each side falls back on its own: an item set to 48 by 0 in a collection of 20 by 20 measures
  // 48 by 20. The constants above serve an item that is in no collection.
  return CSize(m_cx ? m_cx : szDefault.cx, m_cy ? m_cy : szDefault.cy);
}

CKTImageManagerIcon* CKTControlGalleryItem::GetImage() const {
  if (!m_pItems || !m_pItems->GetImageManager()) return nullptr;
  // Index 0 is a real image, so only a negative index falls back to the id. With index -1 and id
  // 57 the manager is asked for image 57.
  const int nImage = m_nImageIndex >= 0 ? m_nImageIndex : m_nId;
  if (nImage < 0) return nullptr;
  return m_pItems->GetImageManager()->GetImage(static_cast<UINT>(nImage), m_nImageWidth);
}

void CKTControlGalleryItem::SetEnabled(BOOL bEnabled) {
  // Both sides are negated so that two different nonzero values count as the same state: going
  // from 1 to 2 stores nothing and redraws nothing.
  if (!m_bEnabled == !bEnabled) return;
  m_bEnabled = bEnabled;
  if (m_pItems && m_pItems->GetAction()) m_pItems->GetAction()->RedrawControls();
}

// ---- The collection

CKTControlGalleryItems::CKTControlGalleryItems(CKTControlAction* pAction)
    : m_pImageManager(new CKTImageManager), m_pAction(pAction) {
  m_pImageManager->m_nMirrorMode = kMirrorInRightToLeft;
  if (m_pAction) m_pAction->SetGalleryItems(this);
}

CKTControlGalleryItems::~CKTControlGalleryItems() {
  // The action may hold another collection by now; that one must stay, so the pointer is cleared
  // only while it still names this object.
  if (m_pAction && m_pAction->GetGalleryItems() == this) m_pAction->SetGalleryItems(nullptr);
  m_pAction = nullptr;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    // An item that others still reference outlives the collection. Without its back pointer
    // GetSize and GetImage take their fallbacks instead of reaching into a destroyed object.
    m_arrItems[i]->m_pItems = nullptr;
    m_arrItems[i]->InternalRelease();
  }
  m_arrItems.RemoveAll();
  if (m_pImageManager) m_pImageManager->InternalRelease();
}

CKTControlGalleryItems* CKTControlGalleryItems::CreateItems(CKTCommandBars* pCommandBars, int nId) {
  if (!pCommandBars) return nullptr;
  CKTControlAction* pAction = pCommandBars->CreateAction(static_cast<UINT>(nId));
  if (!pAction) return nullptr;
  // No reference is added, which matches the new collection below: in both cases the action holds
  // the reference and the caller merely borrows the pointer.
  if (CKTControlGalleryItems* pItems = pAction->GetGalleryItems()) return pItems;
  return new CKTControlGalleryItems(pAction);
}

void CKTControlGalleryItems::SetImageManager(CKTImageManager* pImageManager) {
  // Setting the same manager again must stop here, because the release below could destroy the
  // object that is then stored.
  if (pImageManager == m_pImageManager) return;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
}

CKTControlGalleryItem* CKTControlGalleryItems::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
}

CKTControlGalleryItem* CKTControlGalleryItems::InsertItem(int nIndex, CKTControlGalleryItem* pItem, int nId,
                                                          int nImageIndex) {
  if (!pItem) return nullptr;
  // The count itself is a valid place, the one after the last item. With three items, -1 and 7
  // both become 3, and this is how AddItem appends.
  if (nIndex < 0 || nIndex > GetItemCount()) nIndex = GetItemCount();
  m_arrItems.InsertAt(nIndex, pItem);
  // An item's stored index must equal its place in the array, so the new item and all those pushed
  // up behind it are numbered again.
  for (int i = nIndex; i < GetItemCount(); ++i) m_arrItems[i]->m_nIndex = i;
  pItem->m_pItems = this;
  pItem->m_nImageIndex = nImageIndex;
  if (nId != -1) {
    pItem->m_nId = nId;
    CString strText;
    if (nId > 0 && GetResourceManager()->LoadString(&strText, static_cast<UINT>(nId))) {
      pItem->m_strToolTip = strText;
      pItem->m_strCaption = strText;
    }
  }
  OnItemsChanged();
  return pItem;
}

CKTControlGalleryItem* CKTControlGalleryItems::AddItem(CKTControlGalleryItem* pItem, int nId, int nImageIndex) {
  return InsertItem(-1, pItem, nId, nImageIndex);
}

CKTControlGalleryItem* CKTControlGalleryItems::AddItem(int nId, int nImageIndex) {
  return AddItem(new CKTControlGalleryItem, nId, nImageIndex);
}

CKTControlGalleryItem* CKTControlGalleryItems::AddItem(LPCTSTR lpszCaption, int nImageIndex) {
  // The id -1 skips the string lookup and leaves the new item's id at 0.
  CKTControlGalleryItem* pItem = AddItem(new CKTControlGalleryItem, -1, nImageIndex);
  pItem->SetCaption(lpszCaption);
  return pItem;
}

CKTControlGalleryItem* CKTControlGalleryItems::AddItem(LPCTSTR lpszCaption, int nId, int nImageIndex) {
  CKTControlGalleryItem* pItem = AddItem(new CKTControlGalleryItem, nId, nImageIndex);
  // The caption is set after the insertion so that it replaces a text loaded for the id. The
  // tooltip keeps the loaded text.
  pItem->SetCaption(lpszCaption);
  return pItem;
}

CKTControlGalleryItem* CKTControlGalleryItems::AddLabel(int nId) {
  CKTControlGalleryItem* pItem = AddItem(new CKTControlGalleryItem, nId, -1);
  pItem->SetLabel(TRUE);
  return pItem;
}

CKTControlGalleryItem* CKTControlGalleryItems::AddLabel(LPCTSTR lpszCaption) {
  CKTControlGalleryItem* pItem = AddItem(new CKTControlGalleryItem, -1, -1);
  pItem->SetCaption(lpszCaption);
  pItem->SetLabel(TRUE);
  return pItem;
}

void CKTControlGalleryItems::Remove(int nIndex) {
  CKTControlGalleryItem* pItem = GetItem(nIndex);
  if (!pItem) return;
  m_arrItems.RemoveAt(nIndex);
  for (int i = nIndex; i < GetItemCount(); ++i) m_arrItems[i]->m_nIndex = i;
  pItem->m_pItems = nullptr;
  pItem->m_nIndex = -1;
  // This may destroy the item, so it comes after the last write to its members. A holder of
  // another reference is left with an item that has no collection and index -1.
  pItem->InternalRelease();
  OnItemsChanged();
}

void CKTControlGalleryItems::RemoveAll() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    m_arrItems[i]->m_pItems = nullptr;
    m_arrItems[i]->m_nIndex = -1;
    m_arrItems[i]->InternalRelease();
  }
  m_arrItems.RemoveAll();
  OnItemsChanged();
}

void CKTControlGalleryItems::OnItemsChanged() {
  // Once the action is detached the collection can still be edited, but there are no galleries
  // left to tell.
  if (!m_pAction) return;
  // A reset can cancel a running preview and so reach outside code. The reference keeps the
  // collection alive until the loop is done.
  CKTSelfReference hold(this);
  for (int i = 0; i < m_pAction->GetControlCount(); ++i) {
    CKTControl* pControl = m_pAction->GetControl(i);
    if (CKTControlGallery* pGallery = DYNAMIC_DOWNCAST(CKTControlGallery, pControl)) pGallery->OnItemsReset();
  }
}

BOOL CKTControlGalleryItems::PreDrawItem(CDC*, CKTControlGallery*, CKTControlGalleryItem*, CRect, BOOL, BOOL, BOOL,
                                         BOOL) {
  return FALSE;
}
