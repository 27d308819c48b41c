// CKTPopupBar: the top-level window that shows the items of a menu: the
// drop-down menus of the menu bar, their sub-menus, context menus shown at
// a point, the lists toolbars open, and an MDI child's system menu. A bar of
// type 2 at the popup position whose controls stand in menu rows. It
// belongs to the popup control that opens it (which holds its reference) or
// is shown at a point by the manager's TrackPopupMenu; its window exists
// only while it is open.
//
// Opening places it beside or below its control so that it stays on the
// monitor's work area (FitPopupRect), hides rarely used commands behind an
// expand row until asked, scrolls when taller than the screen, may carry a
// tear-off gripper that drags it out as a floating toolbar, and lets a
// gallery inside it be resized. Leaving tracking destroys the window.
//
// CKTPopupToolBar is the same window with its controls laid out as a
// toolbar. popup_bar_internal.h maps the files.
#pragma once

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_button.h"

class CKTToolBar;

// Direction flags of a popup bar.
#define KT_POPUP_LEFT 0x1    // opens towards the left (or right-aligned under the control)
#define KT_POPUP_BELOW 0x2   // opens below or above the control instead of beside it
#define KT_POPUP_BOTTOM 0x4  // its bottom is at the popup point (shown above a point)

// The popup bar's own timers.
#define KT_TIMER_SCROLL_DOWN 5001
#define KT_TIMER_SCROLL_UP 5002
#define KT_TIMER_TEAROFF 5003
#define KT_TIMER_EXPAND_ROW 5004

// The expand row's command id.
#define KT_ID_POPUP_EXPAND 9150

class CKTPopupBar : public CKTCommandBar {
  DECLARE_SERIAL(CKTPopupBar)

 public:
  // The expand row: executing it expands its popup bar.
  class CControlExpandButton : public CKTControlButton {
    DECLARE_DYNCREATE(CControlExpandButton)

   public:
    CControlExpandButton();
    void OnExecute() override;
    void Draw(CDC* pDC) override;
  };

  // One arrow strip of a cut popup and its repeating timer.
  struct ScrollArea {
    CRect rc;                // empty while the arrow is not shown
    UINT_PTR nTimer = 0;     // running timer, 0 none
    UINT nTimerId = 0;       // KT_TIMER_SCROLL_DOWN or KT_TIMER_SCROLL_UP
    // Starts the 80 ms timer over the arrow, kills it elsewhere.
    void OnMouseMove(CKTPopupBar* pBar, CPoint point);
    void Stop(CKTPopupBar* pBar);
  };

  CKTPopupBar();
  ~CKTPopupBar() override;

  // ---- The command bar's operations
  // Hides and re-parents the popup's child windows to the site first, so
  // that windows hosted in the popup outlive it.
  BOOL DestroyWindow() override;
  // A popup redraws at once.
  void DelayRedraw() override;
  // After the base: the menu-popup events; leaving destroys the window,
  // closes the parent's popup and sends 0x285D.
  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  // A scrolled-out control is scrolled into view; the expand row's hover
  // timer follows the mouse selection.
  BOOL SetSelected(int nIndex, int nSelectMode = 0) override;
  BOOL Popup(CKTControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  BOOL IsVisible() const override;
  void OnRecalcLayout() override;
  // The owner control's bar; null without owner.
  CKTCommandBar* GetParentCommandBar() const override;
  BOOL IsPopupBar() const override { return TRUE; }
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  CRect GetBorders() override;
  // The command bar's keys, then the tear-off, border, shadow, gripper and
  // context-menu keys (command_bar_persist.cpp).
  void DoPropExchange(CKTPropExchange* pPX) override;
  int GetResizeMode() const override { return m_nResizeMode; }
  // Down while the expand row shows expands on Ctrl or a wrap.
  int OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void OnControlsChanged() override;
  void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;

  // ---- Its own virtual operations
  // Creates the popup window once.
  virtual BOOL Create();
  // The screen rectangle of the popup for an anchor and a size.
  virtual CRect FitPopupRect(CPoint pt, CSize size);
  // The direction flags, exclude rectangle and popup point from the owner.
  virtual void UpdatePopupDirection();
  virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
  virtual void PlayPopupAnimation();

  // ---- Not virtual
  // Opens at a screen point without owner, avoiding the rectangle.
  BOOL Popup(int x, int y, LPCRECT lpExclude);
  // Type 1 (controls laid out as a toolbar) or 2.
  void SetPopupToolBar(BOOL bToolBarType);
  // Id 0 switches tear-off off.
  void SetTearOffPopup(LPCTSTR lpszCaption, UINT nID, int nWidth = 400);
  BOOL GetTearOffInfo(CString& strCaption, UINT& nID, int& nWidth) const;
  // Shows the rarely used controls.
  void ExpandBar();
  // The index (bByPosition) or id of the first visible own default item;
  // -1 none.
  int GetDefaultItem(UINT nFlags, BOOL bByPosition) const;
  void SetDefaultItem(UINT uItem, BOOL bByPosition);
  // 2 unfold, 3 slide, 4 fade, 5 none.
  int GetAnimationType() const;
  // Lays out a cut popup so that a window of its rows shows.
  void AdjustScrolling(LPSIZE lpSize = nullptr, BOOL bFromBottom = FALSE, BOOL bRedraw = TRUE);
  // The rarely used controls and the expand row.
  void UpdateExpandingState();
  // After the gallery gripper moved.
  void ResizeInPlace();

  CKTControlPopup* GetControlPopup() const { return m_pControlPopup; }
  DWORD GetPopupFlags() const { return m_dwPopupFlags; }
  void SetPopupFlags(DWORD dwFlags) { m_dwPopupFlags = dwFlags; }
  CRect GetExcludeRect() const { return m_rcExclude; }
  CPoint GetPopupPoint() const { return m_ptPopup; }
  BOOL IsExpanded() const { return m_bExpanded; }
  BOOL IsShowExpandRow() const { return m_bShowExpandRow; }
  BOOL IsScrolling() const { return m_bScrolling; }
  int GetFirstVisible() const { return m_nFirstVisible; }
  int GetEndVisible() const { return m_nEndVisible; }
  int GetMaxHeight() const { return m_nMaxHeight; }
  void SetMaxHeight(int nHeight) { m_nMaxHeight = nHeight; }
  const ScrollArea& GetScrollArea(BOOL bTop) const { return bTop ? m_scrollTop : m_scrollBottom; }
  BOOL IsShowShadow() const { return m_bShowShadow; }
  void SetShowShadow(BOOL bShow) { m_bShowShadow = bShow; }
  void SetBorders(const CRect& rc) { m_rcBorders = rc; }
  CRect GetStoredBorders() const { return m_rcBorders; }
  BOOL IsTearOff() const { return m_bTearOffPopup; }
  CRect GetTearOffRect() const { return m_rcTearOffGripper; }
  // The toolbar shown while the tear-off gripper is dragged out.
  CKTToolBar* GetTornOffToolBar() const { return m_pTearOffBar; }
  // The animation kind the last opening chose (0 while none was chosen).
  int GetLastAnimation() const { return m_nLastAnimation; }
  // The expand row's control, null when missing.
  CKTControl* FindExpandButton() const;

 protected:
  // ---- Window messages (popup_bar_mouse.cpp)
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 protected:
  // ---- Steps (popup_bar_layout.cpp)
  // The vertical placement; TRUE when the popup was cut to scroll.
  BOOL FitVertically(const CRect& rcWork, int& x, int& y, int& cx, int& cy);
  void FitHorizontally(const CRect& rcWork, int& x, int cx);
  // The owner control's exclude rectangle in screen coordinates.
  CRect GetOwnerExcludeRect(BOOL bVertical) const;
  CKTControl* FindFirstGallery() const;
  // The borders of the layout: GetBorders plus the grippers.
  CRect GetLayoutBorders(CDC* pDC, int& nTearOffHeight);
  void PlaceExpandButton(const CSize& size, const CRect& rcBorders, int nRowHeight);
  void SetShadows();
  // ---- The loops (popup_bar_tearoff.cpp)
  void TrackTearOff();
  void ShowTearOffBar(CPoint ptCursor);
  void HideTearOffBar();
  void TrackResize();
  BOOL IsResizeGripperHit(CPoint point) const;

  CKTControlPopup* m_pControlPopup = nullptr;  // owner control, not owned
  CPoint m_ptPopup = CPoint(0, 0);       // screen anchor
  CRect m_rcExclude;                     // screen rectangle not to cover
  DWORD m_dwPopupFlags = 0;              // KT_POPUP_ bits
  BOOL m_bInLayout = FALSE;
  BOOL m_bShowExpandRow = FALSE;
  BOOL m_bExpanded = FALSE;
  BOOL m_bAnimateExpansion = FALSE;
  BOOL m_bTearOffPopup = FALSE;
  CRect m_rcTearOffGripper;
  CRect m_rcResizeGripper;
  int m_nResizeMode = 0;                 // 0 none; bit 1 width, bit 2 height
  BOOL m_bTearOffHot = FALSE;
  UINT_PTR m_nTearOffTimer = 0;
  BOOL m_bTearOffDragging = FALSE;
  CSize m_szTearOff = CSize(0, 0);
  CKTToolBar* m_pTearOffBar = nullptr;   // not owned
  CString m_strTearOffCaption;
  UINT m_nTearOffId = 0;
  int m_nTearOffWidth = 0;
  BOOL m_bShowShadow = TRUE;
  CRect m_rcBorders = CRect(2, 4, 2, 4);  // of a popup toolbar
  int m_nMaxHeight = 0;                  // 0 none
  BOOL m_bScrolling = FALSE;
  int m_nFirstVisible = 0;
  int m_nEndVisible = 0;
  ScrollArea m_scrollBottom;
  ScrollArea m_scrollTop;
  int m_nLastAnimation = 0;
};

class CKTPopupToolBar : public CKTPopupBar {
  DECLARE_SERIAL(CKTPopupToolBar)

 public:
  CKTPopupToolBar();
  // The popup bar's layout with length 0 and mode 0, whatever is asked.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;
};
