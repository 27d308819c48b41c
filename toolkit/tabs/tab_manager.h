// The window-less model of one tab strip: its tabs, the selected, hot and
// pressed tab, the scroll offset, the strip's navigate buttons (two scroll
// arrows and a close button) and the rectangles the layout fills in. A host
// (a tab control, a docking container, an auto-hide panel) supplies the
// window, the paint manager, redrawing and repositioning through the virtual
// slots marked "host" below, and forwards its mouse, keyboard and tooltip
// messages to PerformMouseMove, PerformClick, PerformKeyDown and
// PerformToolHitTest. Layout and drawing belong to the paint manager
// (tab_paint_manager.h). The manager holds one reference on each tab.
//
// Files: tab_manager.cpp (items, selection, scrolling, settings),
// tab_manager_item.cpp (the tab itself), tab_navigate_buttons.cpp (the
// buttons, their placement, glyphs and press loop), tab_manager_mouse.cpp
// (hot tracking, clicks, drag reordering, tooltips), tab_manager_keyboard.cpp.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/tabs/tab_paint_manager.h"

class CKTTabManager;
class CKTTabManagerItem;
class CKTTabPaintManager;
class CKTMarkupContext;
class CKTMarkupUIElement;
class CKTImageManagerIcon;

// Tab positions and layouts, as the paint manager stores them.
enum KTTabPosition { ktTabPositionTop = 0, ktTabPositionLeft = 1, ktTabPositionBottom = 2, ktTabPositionRight = 3 };
enum KTTabLayout {
  ktTabLayoutAutoSize = 0,
  ktTabLayoutSizeToFit = 1,
  ktTabLayoutFixed = 2,
  ktTabLayoutCompressed = 3,
  ktTabLayoutMultiRow = 4,
  ktTabLayoutRotated = 5
};
// When a navigate button shows.
enum KTTabNavigateButtonMode { ktNavigateButtonNone = 0, ktNavigateButtonAutomatic = 1, ktNavigateButtonAlways = 2 };
// The strip buttons' ids.
enum KTTabNavigateButtonId { ktNavigateButtonLeft = 0, ktNavigateButtonRight = 1, ktNavigateButtonClose = 2 };

// Tooltip strings of the navigate buttons (toolkit resources).
#define KT_IDS_TAB_SCROLL_LEFT 9800
#define KT_IDS_TAB_SCROLL_RIGHT 9801
#define KT_IDS_TAB_CLOSE 9802
#define KT_IDS_TAB_SCROLL_UP 9803
#define KT_IDS_TAB_SCROLL_DOWN 9804

// Item colours 0x1000000 + n (n 0..7) name entries of a palette.
#define KT_TAB_PREDEFINED_COLOR 0x1000000
#define KT_TAB_PREDEFINED_COLOR_COUNT 8
COLORREF GetPredefinedTabColor(COLORREF clr);

// What a paint manager refreshes when its options change.
class CKTTabManagerAtom {
 public:
  virtual void Refresh() { Reposition(); }
  virtual void Reposition() = 0;
  virtual ~CKTTabManagerAtom() = default;
};

// One button of a strip (scroll arrow, close) or of a tab (its close button).
class CKTTabManagerNavigateButton {
 public:
  CKTTabManagerNavigateButton(CKTTabManager* pManager, int nId, int nMode);
  virtual ~CKTTabManagerNavigateButton();
  CKTTabManagerNavigateButton(const CKTTabManagerNavigateButton&) = delete;
  CKTTabManagerNavigateButton& operator=(const CKTTabManagerNavigateButton&) = delete;

  // Takes the button's room off a length along the strip when it shows.
  virtual void AdjustWidth(int& nLength);
  virtual CSize GetSize() const;
  // The press loop: captures the mouse until release, Escape or cancel.
  virtual void PerformClick(HWND hWnd, CPoint pt);
  // Places the button at the trailing end of the header and shortens it.
  virtual void Reposition(CRect& rcHeader);
  // Draws the glyph with the DC's current pen and brush.
  virtual void DrawEntry(CDC* pDC, CRect rc) = 0;
  // TRUE on every auto-repeat tick, FALSE once on a release inside.
  virtual void OnExecute(BOOL bTick);

  void SetRect(const CRect& rc) { m_rc = rc; }
  CRect GetRect() const { return m_rc; }
  void Draw(CDC* pDC);
  CString GetTooltip() const { return m_strToolTip; }
  int GetID() const { return m_nId; }
  int GetDisplayMode() const { return m_nDisplayMode; }
  void SetDisplayMode(int nMode) { m_nDisplayMode = nMode; }
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
  BOOL IsPressed() const { return m_bPressed; }
  CKTTabManager* GetOwner() const { return m_pManager; }
  CKTTabManagerItem* GetItem() const { return m_pItem; }

 protected:
  int m_nId;
  int m_nDisplayMode;
  CKTTabManager* m_pManager;
  CRect m_rc{0, 0, 0, 0};  // empty = hidden
  BOOL m_bEnabled = TRUE;
  BOOL m_bPressed = FALSE;  // held down with the pointer inside
  CString m_strToolTip;
  CKTTabManagerItem* m_pItem = nullptr;  // the tab of a tab-close button
};

// An owning list of buttons.
class CKTTabManagerNavigateButtons {
 public:
  CKTTabManagerNavigateButtons() = default;
  ~CKTTabManagerNavigateButtons() { RemoveAll(); }
  CKTTabManagerNavigateButtons(const CKTTabManagerNavigateButtons&) = delete;
  CKTTabManagerNavigateButtons& operator=(const CKTTabManagerNavigateButtons&) = delete;

  int Add(CKTTabManagerNavigateButton* pButton) { return (int)m_arr.Add(pButton); }
  void RemoveAt(int nIndex);
  void RemoveAll();
  int GetSize() const { return (int)m_arr.GetSize(); }
  CKTTabManagerNavigateButton* GetAt(int nIndex) const { return m_arr[nIndex]; }
  CKTTabManagerNavigateButton* operator[](int nIndex) const { return m_arr[nIndex]; }

 private:
  CArray<CKTTabManagerNavigateButton*, CKTTabManagerNavigateButton*> m_arr;
};

// One tab.
class CKTTabManagerItem : public CCmdTarget {
  DECLARE_DYNAMIC(CKTTabManagerItem)

 public:
  CKTTabManagerItem();
  ~CKTTabManagerItem() override;

  virtual void SetVisible(BOOL bVisible);
  // Called by the manager just before it releases the tab.
  virtual void OnRemoved();

  void Select();
  void Remove();
  void SetIndex(int nIndex);
  int GetIndex() const { return m_nIndex; }
  void SetCaption(LPCTSTR lpszCaption);
  CString GetCaption() const;
  void SetTooltip(LPCTSTR lpszTooltip) { m_strToolTip = lpszTooltip; }
  CString GetTooltip() const;
  void SetColor(COLORREF clr);
  COLORREF GetColor() const;
  void SetEnabled(BOOL bEnabled);
  BOOL IsEnabled() const { return m_bEnabled; }
  BOOL IsVisible() const { return m_bVisible; }
  void SetRect(const CRect& rc);
  CRect GetRect() const { return m_rcItem; }
  void SetHandle(HWND hWnd) { m_hWnd = hWnd; }
  HWND GetHandle() const { return m_hWnd; }
  void SetImageIndex(int nIndex) { m_nImage = nIndex; }
  int GetImageIndex() const { return m_nImage; }
  void SetIconValue(DWORD_PTR dwIcon) { m_dwIcon = dwIcon; }
  DWORD_PTR GetIconValue() const { return m_dwIcon; }
  // A value of the tab's user, kept and never read by the manager.
  void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
  DWORD_PTR GetData() const { return m_dwData; }
  void SetClosable(BOOL bClosable) { m_bClosable = bClosable; }
  BOOL IsClosable() const { return m_bClosable; }
  int GetRow() const { return m_nRow; }
  CKTMarkupUIElement* GetMarkupElement() const { return m_pMarkupElement; }
  CKTTabManager* GetTabManager() const { return m_pManager; }
  CKTTabManagerNavigateButtons& GetNavigateButtons() { return m_buttons; }
  int GetButtonLength() const { return m_nButtonLength; }    // allotted by the layout
  int GetContentLength() const { return m_nContentLength; }  // what the content needs
  // The caption's icon for the state of the tab, turned on side strips.
  void DrawImage(CDC* pDC, CRect rc, CKTImageManagerIcon* pIcon);
  void OnChanged();

 protected:
  BOOL DrawRotatedImage(CDC* pDC, CRect rc, CKTImageManagerIcon* pIcon);

  int m_nButtonLength = 0;
  int m_nContentLength = 0;
  int m_nImage = -1;
  int m_nIndex = -1;
  BOOL m_bEnabled = TRUE;
  BOOL m_bVisible = TRUE;
  HWND m_hWnd = nullptr;
  DWORD_PTR m_dwIcon = 0;
  DWORD_PTR m_dwData = 0;
  CRect m_rcItem{0, 0, 0, 0};
  CString m_strCaption;
  CString m_strToolTip;
  COLORREF m_clrItem = 0;
  CKTTabManager* m_pManager = nullptr;
  int m_nRow = 0;
  BOOL m_bClosable = TRUE;
  CKTTabManagerNavigateButtons m_buttons;
  CKTMarkupUIElement* m_pMarkupElement = nullptr;

  friend class CKTTabManager;
  friend class CKTTabPaintManager;
};

// The rows of the multi-row layout: the first and last tab of each.
class CKTTabRowTable {
 public:
  struct Row {
    int nFirst;
    int nLast;
  };
  explicit CKTTabRowTable(CKTTabManager* pManager) : m_pManager(pManager) { SetRowCount(1); }
  ~CKTTabRowTable() { delete[] m_pRows; }
  CKTTabRowTable(const CKTTabRowTable&) = delete;
  CKTTabRowTable& operator=(const CKTTabRowTable&) = delete;

  // Resizes the table; row 0 then spans every tab.
  Row* SetRowCount(int nCount);
  int GetRowCount() const { return m_nCount; }
  Row& operator[](int nRow) {
    ASSERT(nRow >= 0 && nRow < m_nCount);
    return m_pRows[nRow];
  }

 private:
  Row* m_pRows = nullptr;
  int m_nCount = 0;
  CKTTabManager* m_pManager;
};

class CKTTabManager : public CKTTabManagerAtom {
 public:
  class CNavigateButtonArrow;
  class CNavigateButtonArrowLeft;
  class CNavigateButtonArrowRight;
  class CNavigateButtonClose;
  class CNavigateButtonTabClose;

  CKTTabManager();
  ~CKTTabManager() override;
  CKTTabManager(const CKTTabManager&) = delete;
  CKTTabManager& operator=(const CKTTabManager&) = delete;

  // ---- Slots (host: must be supplied by every host) ----
  void Reposition() override = 0;  // host
  virtual CString GetItemCaption(const CKTTabManagerItem* pItem) const;
  virtual DWORD_PTR GetItemIcon(const CKTTabManagerItem* pItem) const;
  virtual COLORREF GetItemColor(const CKTTabManagerItem* pItem) const;
  virtual CString GetItemTooltip(const CKTTabManagerItem* pItem) const;
  virtual void OnItemsChanged();
  virtual void SetSelectedItem(CKTTabManagerItem* pItem);
  virtual void OnKeyboardSelect(CKTTabManagerItem* pItem);
  virtual void GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const;
  virtual int GetItemsLength() const;
  virtual CKTTabPaintManager* GetPaintManager() const = 0;  // host
  virtual void SetPaintManager(CKTTabPaintManager* pPaintManager);
  // The whole host for a null rectangle; bAnimate when a highlight goes.
  virtual void RedrawControl(LPCRECT lpRect, BOOL bAnimate) = 0;  // host
  virtual BOOL IsAllowReorder() const { return m_bAllowReorder; }
  virtual void SetAllowReorder(BOOL bAllow) { m_bAllowReorder = bAllow; }
  virtual BOOL IsStaticFrame() const;
  // With a null item: whether icons show. Else whether the tab has one
  // (drawn when bDraw); may adjust the size.
  virtual BOOL DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const = 0;  // host
  virtual int GetPosition() const;
  virtual void OnScroll(BOOL bTowardEnd);
  virtual INT_PTR PerformToolHitTest(HWND hWnd, CPoint pt, TOOLINFO* pTI);
  virtual BOOL PerformKeyDown(HWND hWnd, UINT nChar);
  virtual BOOL DrawParentBackground(CDC* pDC, CRect rc);
  virtual CKTMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  virtual BOOL IsNavigateButtonAutoVisible(CKTTabManagerNavigateButton* pButton) const;
  virtual BOOL IsNavigateButtonVisible(CKTTabManagerNavigateButton* pButton) const;
  virtual void OnItemClick(CKTTabManagerItem* pItem);
  virtual BOOL OnBeforeItemClick(CKTTabManagerItem* pItem);
  virtual void ReOrder(HWND hWnd, CPoint pt, CKTTabManagerItem* pItem);
  virtual void OnItemsSwapped(CKTTabManagerItem* pItem, CKTTabManagerItem* pOther);
  virtual void OnItemMoved(CKTTabManagerItem* pItem, int nOldIndex, int nNewIndex);
  virtual void OnNavigateCommand(int nId);
  virtual void OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton);
  virtual BOOL IsMouseLocked() const { return FALSE; }
  virtual BOOL HasFocus() const { return FALSE; }
  // For subclasses; nothing here calls it.
  virtual void OnExtensionHook(DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

  // ---- Items ----
  CKTTabManagerItem* AddItem(int nIndex, CKTTabManagerItem* pItem = nullptr);
  BOOL DeleteItem(int nIndex);
  void DeleteAllItems();
  void MoveItem(CKTTabManagerItem* pItem, int nIndex);
  int GetItemCount() const { return (int)m_arrItems.GetSize(); }
  CKTTabManagerItem* GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
  }
  CKTTabManagerItem* FindNextVisibleItem(int nIndex, int nStep) const;

  // ---- Selection and state ----
  int GetCurSel() const;
  void SetCurSel(int nIndex);
  CKTTabManagerItem* GetSelectedItem() const { return m_pSelected; }
  CKTTabManagerItem* GetHighlightedItem() const { return m_pHighlighted; }
  CKTTabManagerItem* GetPressedItem() const { return m_pPressed; }
  CKTTabManagerNavigateButton* GetHighlightedButton() const { return m_pHighlightedButton; }
  void ClearHighlightedButton(CKTTabManagerNavigateButton* pButton) {
    if (m_pHighlightedButton == pButton) m_pHighlightedButton = nullptr;
  }
  void SetActive(BOOL bActive);
  BOOL IsActive() const { return m_bActive; }
  CKTTabManagerItem* HitTest(CPoint pt) const;

  // ---- Scrolling ----
  int GetScrollOffset() const { return m_nScrollOffset; }
  void SetScrollOffset(int nOffset);
  int GetScrollStep() const { return m_nScrollStep; }
  void EnsureVisible(CKTTabManagerItem* pItem);

  // ---- Paint-manager settings, each followed by Reposition ----
  void ShowIcons(BOOL bShow);
  void SetPosition(int nPosition);
  void SetLayout(int nLayout);
  int GetLayout() const;
  void SetItemMetrics(CSize szNormal, CSize szMin = CSize(0, 0), CSize szMax = CSize(0, 0));
  CKTTabPaintManager::CColorSet* SetColor(int nStyle);
  CKTTabPaintManager::CColorSet* SetColorSet(CKTTabPaintManager::CColorSet* pColorSet);
  CKTTabPaintManager::CAppearanceSet* SetAppearance(int nStyle);
  CKTTabPaintManager::CAppearanceSet* SetAppearanceSet(CKTTabPaintManager::CAppearanceSet* pAppearanceSet);
  BOOL IsHorizontal() const;

  // ---- Markup captions and the dialog texture ----
  void EnableMarkup(BOOL bEnable = TRUE);
  void EnableTabDialogTexture(HWND hWnd, BOOL bTab);

  // ---- Navigate buttons ----
  int GetNavigateButtonCount() const { return m_buttons.GetSize(); }
  CKTTabManagerNavigateButton* GetNavigateButton(int nIndex) const {
    return nIndex >= 0 && nIndex < m_buttons.GetSize() ? m_buttons[nIndex] : nullptr;
  }
  CKTTabManagerNavigateButton* FindNavigateButton(int nId) const;
  CKTTabManagerNavigateButton* HitTestNavigateButton(CPoint pt, BOOL bStripOnly, int* pnIndex = nullptr) const;
  void SetCloseButtonMode(int nMode) { m_nCloseButtonMode = nMode; }
  int GetCloseButtonMode() const { return m_nCloseButtonMode; }

  // ---- Input (tab_manager_mouse.cpp) ----
  void PerformMouseMove(HWND hWnd, CPoint pt);
  BOOL PerformClick(HWND hWnd, CPoint pt, BOOL bButtonsOnly = FALSE);
  void TrackClick(HWND hWnd, CPoint pt, CKTTabManagerItem* pItem);

  // ---- Rectangles the layout fills in ----
  CRect GetHeaderRect() const { return m_rcHeader; }
  CRect GetControlRect() const { return m_rcControl; }
  CRect GetClientRect() const { return m_rcClient; }
  CKTTabRowTable& GetRows() { return *m_pRowTable; }
  const CKTTabRowTable& GetRows() const { return *m_pRowTable; }
  int GetRowCount() const { return m_pRowTable->GetRowCount(); }

 protected:
  void SetHighlightedItem(CKTTabManagerItem* pItem, HWND hWnd);

  CKTTabManagerItem* m_pSelected = nullptr;
  CKTTabManagerItem* m_pHighlighted = nullptr;  // hot
  CKTTabManagerItem* m_pPressed = nullptr;
  CKTTabManagerNavigateButton* m_pHighlightedButton = nullptr;
  int m_nScrollOffset = 0;  // 0 or negative
  BOOL m_bAllowReorder = TRUE;
  BOOL m_bActive = TRUE;
  int m_nCloseButtonMode = ktNavigateButtonNone;
  CRect m_rcHeader{0, 0, 0, 0};
  CRect m_rcControl{0, 0, 0, 0};
  CRect m_rcClient{0, 0, 0, 0};
  CArray<CKTTabManagerItem*, CKTTabManagerItem*> m_arrItems;
  CKTTabManagerNavigateButtons m_buttons;
  CKTWinThemeWrapper m_themeTab;
  CKTTabRowTable* m_pRowTable;
  int m_nScrollStep = 20;
  CKTMarkupContext* m_pMarkupContext = nullptr;

  friend class CKTTabManagerItem;
  friend class CKTTabPaintManager;
};

// The two scroll arrows: shown automatically when the tabs overflow.
class CKTTabManager::CNavigateButtonArrow : public CKTTabManagerNavigateButton {
 public:
  using CKTTabManagerNavigateButton::CKTTabManagerNavigateButton;
  void AdjustWidth(int& nLength) override;
  void Reposition(CRect& rcHeader) override;
};

class CKTTabManager::CNavigateButtonArrowLeft : public CNavigateButtonArrow {
 public:
  CNavigateButtonArrowLeft(CKTTabManager* pManager, int nMode)
      : CNavigateButtonArrow(pManager, ktNavigateButtonLeft, nMode) {}
  void Reposition(CRect& rcHeader) override;
  void DrawEntry(CDC* pDC, CRect rc) override;
  void OnExecute(BOOL bTick) override;
};

class CKTTabManager::CNavigateButtonArrowRight : public CNavigateButtonArrow {
 public:
  CNavigateButtonArrowRight(CKTTabManager* pManager, int nMode)
      : CNavigateButtonArrow(pManager, ktNavigateButtonRight, nMode) {}
  void Reposition(CRect& rcHeader) override;
  void DrawEntry(CDC* pDC, CRect rc) override;
  void OnExecute(BOOL bTick) override;
};

class CKTTabManager::CNavigateButtonClose : public CKTTabManagerNavigateButton {
 public:
  CNavigateButtonClose(CKTTabManager* pManager, int nMode);
  void DrawEntry(CDC* pDC, CRect rc) override;
};

// The close button a tab carries.
class CKTTabManager::CNavigateButtonTabClose : public CNavigateButtonClose {
 public:
  CNavigateButtonTabClose(CKTTabManagerItem* pItem, int nMode);
};
