// The data behind gallery controls: CKTControlGalleryItems, a collection of
// CKTControlGalleryItem objects with a default item size and an image
// manager of its own, bound to one command action. Every gallery whose
// action carries the collection shows the same items, and a change of the
// collection resets and re-lays out all of them (their selection and
// offset go, a running preview is cancelled with 0x1011).
//
// Both are reference counted: the collection holds one reference on each
// item, the action one on the collection. An item is a normal entry or a
// label, a full-width caption row that is never selectable.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;
class CKTControlAction;
class CKTControlGallery;
class CKTControlGalleryItems;
class CKTImageManager;
class CKTImageManagerIcon;

class CKTControlGalleryItem : public CCmdTarget {
 public:
  CKTControlGalleryItem() = default;

  // ---- Its own virtual operations, in order
  // The own width and height where set, else the collection's.
  virtual CSize GetSize();
  // A label row, or the icon and texts by the gallery's style
  // (control_gallery_paint.cpp).
  virtual void Draw(CDC* pDC, CKTControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                    BOOL bPressed, BOOL bChecked);

  // The collection's icon of the image index, or of the id while no index
  // is set, at the image width; null outside a collection.
  CKTImageManagerIcon* GetImage() const;

  int GetID() const { return m_nId; }
  int GetIndex() const { return m_nIndex; }
  int GetImageIndex() const { return m_nImageIndex; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
  CString GetToolTip() const { return m_strToolTip; }
  void SetToolTip(LPCTSTR lpszText) { m_strToolTip = lpszText ? lpszText : ""; }
  CString GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpszText) { m_strDescription = lpszText ? lpszText : ""; }
  BOOL IsLabel() const { return m_bLabel; }
  void SetLabel(BOOL bLabel) { m_bLabel = bLabel; }
  BOOL IsEnabled() const { return m_bEnabled; }
  // A change redraws every control of the collection's action.
  void SetEnabled(BOOL bEnabled);
  // 0 takes the collection's size.
  void SetSize(int cx, int cy) {
    m_cx = cx;
    m_cy = cy;
  }
  DWORD_PTR GetData() const { return m_dwData; }
  void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
  int GetImageWidth() const { return m_nImageWidth; }
  void SetImageWidth(int nWidth) { m_nImageWidth = nWidth; }
  CKTControlGalleryItems* GetItems() const { return m_pItems; }

 protected:
  friend class CKTControlGalleryItems;

  int m_nId = 0;                // also the image id while no index is set
  int m_nIndex = -1;            // position in the collection
  int m_nImageIndex = -1;       // -1: the id
  CString m_strCaption;
  CString m_strToolTip;
  CString m_strDescription;
  CKTControlGalleryItems* m_pItems = nullptr;  // not referenced
  DWORD_PTR m_dwData = 0;       // the caller's, never read here
  int m_cx = 0;                 // 0: the collection's
  int m_cy = 0;
  BOOL m_bLabel = FALSE;
  BOOL m_bEnabled = TRUE;
  int m_nImageWidth = 0;        // 0: any width
};

class CKTControlGalleryItems : public CCmdTarget {
 public:
  // The default size of an item.
  static constexpr int kDefaultItemSize = 20;

  // Stores itself as the action's gallery items (the action takes the
  // reference the object is made with).
  explicit CKTControlGalleryItems(CKTControlAction* pAction);
  // Releases the items and the image manager.
  ~CKTControlGalleryItems() override;
  CKTControlGalleryItems(const CKTControlGalleryItems&) = delete;
  CKTControlGalleryItems& operator=(const CKTControlGalleryItems&) = delete;

  // The collection of the id's action (made when missing), or a new one
  // bound to it; null without command bars. The action holds it: the
  // caller adds a reference only to keep it beyond the action.
  static CKTControlGalleryItems* CreateItems(CKTCommandBars* pCommandBars, int nId);

  // ---- Its own virtual operations, in order
  // Every gallery of the action: no selection, offset 0, laid out again; a
  // preview running there is cancelled (0x1011).
  virtual void OnItemsChanged();
  // Draws an item in place of its own drawing; FALSE: not drawn.
  virtual BOOL PreDrawItem(CDC* pDC, CKTControlGallery* pGallery, CKTControlGalleryItem* pItem, CRect rcItem,
                           BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked);

  // ---- Items. The collection takes the caller's reference on an item.
  // An index below 0 or beyond the count appends. An id other than -1 is
  // stored; above 0 with a string resource it gives caption and tooltip.
  // Null (and nothing changes) for a null item.
  CKTControlGalleryItem* InsertItem(int nIndex, CKTControlGalleryItem* pItem, int nId = -1, int nImageIndex = -1);
  CKTControlGalleryItem* AddItem(CKTControlGalleryItem* pItem, int nId = -1, int nImageIndex = -1);
  CKTControlGalleryItem* AddItem(int nId, int nImageIndex = -1);
  CKTControlGalleryItem* AddItem(LPCTSTR lpszCaption, int nImageIndex = -1);
  CKTControlGalleryItem* AddItem(LPCTSTR lpszCaption, int nId, int nImageIndex);
  CKTControlGalleryItem* AddLabel(int nId);
  CKTControlGalleryItem* AddLabel(LPCTSTR lpszCaption);
  // Nothing for an index outside the items.
  void Remove(int nIndex);
  void RemoveAll();
  int GetItemCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  // Null outside the items.
  CKTControlGalleryItem* GetItem(int nIndex) const;

  CSize GetItemSize() const { return CSize(m_cxItem, m_cyItem); }
  void SetItemSize(CSize size) {
    m_cxItem = size.cx;
    m_cyItem = size.cy;
  }
  CKTImageManager* GetImageManager() const { return m_pImageManager; }
  // Releases the old manager and keeps the given one without adding a
  // reference.
  void SetImageManager(CKTImageManager* pImageManager);
  BOOL IsRedrawItems() const { return m_bRedrawItems; }
  void SetRedrawItems(BOOL bRedraw) { m_bRedrawItems = bRedraw; }
  CKTControlAction* GetAction() const { return m_pAction; }
  // The action is going: it forgets the collection and the collection it.
  void DetachAction() { m_pAction = nullptr; }

 protected:
  int m_cxItem = kDefaultItemSize;
  int m_cyItem = kDefaultItemSize;
  CKTImageManager* m_pImageManager = nullptr;  // referenced
  BOOL m_bRedrawItems = TRUE;   // selection changes redraw only the items concerned
  CKTControlAction* m_pAction;  // not referenced; it holds this
  CArray<CKTControlGalleryItem*, CKTControlGalleryItem*> m_arrItems;  // referenced
};
