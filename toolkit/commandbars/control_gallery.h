// CKTControlGallery: the command-bar control of type 10 that shows the
// items of its action's collection (control_gallery_items.h) as a wrapped
// grid with full-width label rows, scrolled vertically by its own scroll
// bar or, when it has a popup, by up, down and popup buttons. It tracks
// the hot item and tells the site (message 0x2862) what the user is about
// to choose, so that the application can preview the item's effect:
//
//   0x1010 preview started     the hot or selected item becomes the target
//   0x1013 preview changed     the target changes (also right after 0x1010)
//   0x1011 preview cancelled   selection gone, popup opened, items changed
//   0x1012 preview applied     the gallery executes while previewing
//   0x1014 drag started        5 pixels or more from where an item was pressed
//   0x1015 selection changed   after every selection change
//
// Shown as a button (effective style 2, icon only) it is its popup base
// and nothing more. The scroll animation runs timer 23346 on
// the parent bar's window; the bar hands the ticks to the galleries it
// holds, and a gallery that leaves its bar stops its animation.
//
// control_gallery_internal.h maps the files.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/scroll_base.h"

class CKTControlGalleryPaintManager;

// Notification codes of a gallery (message 0x2862).
#define KT_GALLERY_PREVIEW_START 0x1010
#define KT_GALLERY_PREVIEW_CANCEL 0x1011
#define KT_GALLERY_PREVIEW_APPLY 0x1012
#define KT_GALLERY_PREVIEW_CHANGE 0x1013
#define KT_GALLERY_DRAG_START 0x1014
#define KT_GALLERY_SELECTION_CHANGE 0x1015

// Resizable flags of a gallery.
#define KT_GALLERY_RESIZE_WIDTH 1
#define KT_GALLERY_RESIZE_HEIGHT 2

class CKTControlGallery : public CKTControlPopup, public CKTScrollBase {
  DECLARE_SERIAL(CKTControlGallery)

 public:
  // Where an item is laid out: content coordinates (the offset not yet
  // subtracted); an empty rectangle is not shown.
  struct GALLERYITEM_POSITION {
    RECT rcItem;
    CKTControlGalleryItem* pItem;  // not referenced
    BOOL bBeginRow;
  };

  // The control's own size after construction.
  static constexpr int kDefaultWidth = 120;
  static constexpr int kDefaultHeight = 60;

  CKTControlGallery();
  ~CKTControlGallery() override;

  // ---- Items (control_gallery.cpp)
  // The action's collection; null without an action or collection.
  CKTControlGalleryItems* GetItems() const;
  int GetItemCount() const;
  CKTControlGalleryItem* GetItem(int nIndex) const;
  CString GetItemCaption(int nIndex) const;
  // Effective style 2 (icon only): the popup base alone.
  BOOL IsShowAsButton() const;
  // Its popup is a popup bar: up, down and popup buttons replace the
  // scroll bar.
  BOOL HasPopup() const;
  // In a popup bar, without borders, with a further visible control after
  // this one.
  BOOL IsItemsInPopup() const;

  // ---- Borders, layout and scrolling (control_gallery_layout.cpp)
  // Its own virtual operations, in this order.
  virtual BOOL IsItemChecked(CKTControlGalleryItem* pItem) const;
  // Widths of the frame on each side: 1 with borders shown; the scroll
  // buttons' column (with a popup) or a scroll bar's width on the right
  // while the scroll bar is shown in a bar; 2 at the bottom when controls
  // follow the items in a popup; then the margins.
  virtual CRect GetBorders() const;
  // 0x1015.
  virtual void OnSelectedItemChanged();
  // The painter's background of the control.
  virtual void FillControl(CDC* pDC, CRect rc);
  // The scroll base's geometry from the layout.
  virtual void UpdateScrollBar();

  // The control rectangle less the borders.
  CRect GetItemsRect() const;
  // Lays the items out into rows within the items area.
  void RepositionItems();
  const CArray<GALLERYITEM_POSITION, const GALLERYITEM_POSITION&>& GetPositions() const { return m_arrPositions; }
  // The item's rectangle on screen (offset subtracted) within the items
  // area; empty outside the positions.
  CRect GetItemDrawRect(int nIndex) const;
  void ScrollTo(int nOffset);
  void AnimateScrollTo(int nOffset);
  void EnsureVisible(int nIndex);
  // 0, or -1 for an index outside the items.
  int ScrollItemToTop(int nIndex);
  int GetScrollPos() const { return m_nScrollPos; }
  int GetTargetPos() const { return m_nTargetPos; }
  double GetAnimationStep() const { return m_dAnimationStep; }
  int GetContentHeight() const { return m_nContentHeight; }
  // The animation's tick (timer 23346).
  void OnScrollBarAnimationStep();
  // Clears the animation and kills its timer unless another gallery of the
  // bar still animates.
  void StopAnimation();
  // The bar's timer 23346: a step of each gallery of the bar that
  // animates; FALSE when none does (the bar then kills the timer).
  static BOOL StepBarAnimations(CKTCommandBar* pBar);
  // The bar's window goes: the animations of its galleries end.
  static void StopBarAnimations(CKTCommandBar* pBar);
  // FALSE when the control is disabled; TRUE without a popup; the up
  // button while scrolled down, the down button while content lies below
  // the items area; TRUE for any other part.
  BOOL IsScrollButtonEnabled(int nPart) const;

  void SetMargin(int nLeft, int nTop, int nRight, int nBottom) { m_rcMargin.SetRect(nLeft, nTop, nRight, nBottom); }
  CRect GetMargin() const { return m_rcMargin; }
  void SetResizable(BOOL bHorizontal = TRUE, BOOL bVertical = TRUE) {
    m_nResizable = (bHorizontal ? KT_GALLERY_RESIZE_WIDTH : 0) | (bVertical ? KT_GALLERY_RESIZE_HEIGHT : 0);
  }
  // 0 shown as a button or without items, else the flags.
  int GetResizable() const;
  BOOL IsShowLabels() const { return m_bShowLabels; }
  void ShowLabels(BOOL bShow) { m_bShowLabels = bShow; }
  BOOL IsShowBorders() const { return m_bShowBorders; }
  void SetShowBorders(BOOL bShow) { m_bShowBorders = bShow; }
  BOOL IsShowScrollBar() const { return m_bShowScrollBar; }
  void SetShowScrollBar(BOOL bShow) { m_bShowScrollBar = bShow; }
  // For tests of the painter: the scroll state without a layout.
  void SetScrollPos(int nPos) { m_nScrollPos = nPos; }
  void SetContentHeight(int nHeight) { m_nContentHeight = nHeight; }

  // ---- Selection, mouse and notifications (control_gallery_input.cpp)
  int GetSelectedItem() const { return m_nSelectedItem; }
  BOOL IsItemSelected() const { return m_nSelectedItem != -1 && !m_bHideSelection; }
  BOOL IsSelectionHidden() const { return m_bHideSelection; }
  BOOL IsKeyboardSelected() const { return m_bKeyboardSelected; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsPreviewing() const { return m_bPreview; }
  // A keyboard or program selection.
  void SetSelectedItem(int nIndex);
  void HideSelection();
  void TrackHotItem(int x, int y);
  void OnItemPressed(int x, int y);
  void OnItemReleased();
  // -1 when disabled or shown as a button; else the first enabled entry
  // whose on-screen rectangle holds the point (-1 for a label).
  int HitTestItem(int x, int y, CRect* pItemRect = nullptr) const;
  void SetCheckedItem(int nId);
  int GetCheckedItem() const { return m_nCheckedItem; }

  // ---- Keyboard and search (control_gallery_keyboard.cpp)
  int GetNextItem(int nFrom, int nDirection) const;
  int GetNextItemInRow(int nFrom, int nDirection) const;
  int GetNextItemInColumn(int nFrom, int nDirection) const;
  int GetNextItemPage(int nFrom, int nDirection) const;
  // The first caption after nStart (wrapping) equal to the text, or
  // beginning with it, without regard to case; -1 for none.
  int FindItem(int nStart, LPCTSTR lpszText, BOOL bExact) const;

  // ---- Drawing (control_gallery_paint.cpp)
  void DrawItems(CDC* pDC);
  void DrawScrollBar(CDC* pDC);

  // ---- The control's operations
  BOOL IsFocused() const override;
  void SetRect(CRect rcControl) override;
  void OnExecute() override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPropExchange* pPX) override;
  void SetAction(CKTControlAction* pAction) override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  BOOL OnHookMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void SetParent(CKTCommandBar* pParent) override;
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnLButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override;
  BOOL SetSelected(int nSelected) override;
  // The resize flags (the popup bar's gripper reads them).
  BOOL IsCustomizeResizeAllow() const override { return GetResizable(); }
  int GetCustomizeMinWidth() const override;
  int GetCustomizeMinHeight() const override;
  void OnRemoved() override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  CKTControl* Clone(BOOL bRecursive) override;
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

  // ---- Accessibility (control_gallery_access.cpp): child k is item k - 1.
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT accSelect(LONG flagsSelect, VARIANT varChild) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;
  HRESULT accDoDefaultAction(VARIANT varChild) override;

  // ---- The scroll base's owner
  BOOL IsScrollBarEnabled() const override { return GetEnabled(); }
  CWnd* GetParentWindow() const override;
  void OnAnimationStep() override { OnScrollBarAnimationStep(); }
  // The column at the right, inside the borders; empty without a scroll bar.
  void GetScrollBarRect(RECT* pRect) override;
  // 0 to the content height, a page of the items area, at the offset.
  void GetScrollInfo(SCROLLINFO* pSI) override;
  void DoScroll(int nCommand, int nPos) override;
  void RedrawScrollBar() override { RedrawParent(FALSE); }
  // With a popup: three buttons (19, 19 and the rest) and no thumb.
  void CalcScrollBarInfo(const RECT* pRect, SCROLLBARPOSINFO* pSPI, const SCROLLINFO* pSI) override;
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override;
  // The tracking loop keeps the control alive.
  CCmdTarget* GetTrackingHolder() override { return this; }

  // The effective style's painter.
  CKTControlGalleryPaintManager* GetGalleryPaintManager() const;

 protected:
  // ---- Helpers of the files
  // A redraw of a rectangle (the control's when null) through the bar.
  void RedrawGallery(const CRect* pRect, BOOL bAnimate);
  // The redraw of one item, or of the control when the collection redraws
  // whole galleries.
  void RedrawItem(int nIndex, BOOL bAnimate);
  // The scroll range's upper bound: content height less the items area.
  int GetMaxScrollPos() const;
  // Preview state changes with their notifications.
  void StartPreview();
  void CancelPreview();
  // The bar's window, or null.
  HWND GetBarHwnd() const;
  friend class CKTControlGalleryItems;
  // What a collection change does to one gallery.
  void OnItemsReset();

  int m_nCheckedItem = -1;       // items of this id are drawn checked
  int m_nSelectedItem = -1;          // the selected index
  BOOL m_bHideSelection = FALSE;
  BOOL m_bPressed = FALSE;       // the left button went down on the selected item
  CPoint m_ptPressed{0, 0};      // where, for drag detection
  int m_nScrollPos = 0;          // pixels from the top of the content
  int m_nTargetPos = 0;          // of a running animation
  double m_dAnimationStep = 0;   // pixels per tick
  BOOL m_bKeyboardSelected = FALSE;  // set by keyboard or program, not by the mouse
  int m_nContentHeight = 0;      // height of all laid-out rows
  BOOL m_bShowLabels = TRUE;
  BOOL m_bShowScrollBar = TRUE;
  BOOL m_bShowBorders = FALSE;
  CRect m_rcMargin{0, 0, 0, 0};  // extra inner margins
  BOOL m_bPreview = FALSE;       // preview notifications are running
  int m_nResizable = 0;          // KT_GALLERY_RESIZE_ bits
  CArray<GALLERYITEM_POSITION, const GALLERYITEM_POSITION&> m_arrPositions;
};

// The drop-down of a combo box whose list is a gallery: its control 0 is
// the gallery, the combo that opened it is its owner control, and the
// combo's list slots are answered from the gallery.
class CKTControlComboBoxGalleryPopupBar : public CKTControlComboBoxPopupBar {
  DECLARE_SERIAL(CKTControlComboBoxGalleryPopupBar)

 public:
  CKTControlComboBoxGalleryPopupBar();
  // A new bar of the command bars; the caller owns its reference.
  static CKTControlComboBoxGalleryPopupBar* CreateComboBoxGalleryPopupBar(CKTCommandBars* pCommandBars);

  // Control 0 when it is a gallery, else null.
  CKTControlGallery* GetGalleryItem() const;

  int GetCurSel() const override;
  int FindString(int nStartAfter, LPCTSTR lpszText) const override;
  int FindStringExact(int nStartAfter, LPCTSTR lpszText) const override;
  int SetTopIndex(int nIndex) override;
  void SetCurSel(int nIndex) override;
  void GetText(int nIndex, CString& strText) const override;

  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  int OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
