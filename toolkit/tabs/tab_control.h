// A child window that is also a tab manager: it shows a tab strip and the
// page window of the selected tab, tells its owner of selection changes
// (which the owner may refuse), and switches tabs while something is
// dragged over it. The page windows belong to the caller; the control only
// shows, hides and moves them.
//
// Window and slots: tab_control.cpp; drag-over switching:
// tab_control_drop.cpp.
#pragma once

#include "platform/afx/afx_oledrop.h"
#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

class CKTImageManager;
class CKTToolTipContext;

// The selection notifications sent to the owner in WM_NOTIFY.
constexpr int kTabNotifySelChanging = -552;  // answer 1 to refuse
constexpr int kTabNotifySelChange = -551;

class CKTTabControl : public CWnd, public CKTTabManager {
 public:
  class CTabControlDropTarget;

  CKTTabControl();
  ~CKTTabControl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  CKTTabManagerItem* InsertItem(int nIndex, LPCTSTR lpszCaption, HWND hwndPage = nullptr, int nImage = -1,
                                CKTTabManagerItem* pItem = nullptr);
  void LockReposition(BOOL bLock);
  int GetLockCount() const { return m_nLockCount; }
  void SetImageManager(CKTImageManager* pImageManager);
  CKTImageManager* GetImageManager() const { return m_pImageManager; }
  void SetImageList(HIMAGELIST hImageList);
  void SetTooltipMode(int nMode);
  CKTToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  // FALSE: a window rectangle becomes the client area; TRUE the reverse.
  void AdjustRect(BOOL bLarger, LPRECT lpRect);
  HWND GetActivePage() const { return m_hwndActivePage; }
  CTabControlDropTarget* GetDropTarget() const { return m_pDropTarget; }

  // ---- Tab manager slots ----
  void Reposition() override;
  CKTTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void SetPaintManager(CKTTabPaintManager* pPaintManager) override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  BOOL DrawParentBackground(CDC* pDC, CRect rc) override;
  void SetSelectedItem(CKTTabManagerItem* pItem) override;
  void OnItemClick(CKTTabManagerItem* pItem) override;
  void OnKeyboardSelect(CKTTabManagerItem* pItem) override;
  void OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) override;
  BOOL HasFocus() const override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  // Sends a selection notification to the owner; its answer.
  LRESULT Notify(int nCode);
  BOOL CuesHidden() const;

  HWND m_hwndActivePage = nullptr;
  CKTTabPaintManager* m_pPaintManager;
  CKTImageManager* m_pImageManager;
  CTabControlDropTarget* m_pDropTarget;
  CKTToolTipContext* m_pToolTipContext;
  int m_nLockCount = 0;
};

// Selects the tab under a drag-and-drop cursor as the paint manager's
// drag-over switching asks: never, at once, or after the cursor rested.
// It never accepts a drop.
class CKTTabControl::CTabControlDropTarget : public COleDropTarget {
 public:
  explicit CTabControlDropTarget(CKTTabControl* pControl) : m_pControl(pControl) {}
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;

  // The tick the cursor came to rest; kElapsed once it rested long enough.
  static constexpr DWORD kElapsed = (DWORD)-1;
  static constexpr DWORD kRestTime = 300;
  DWORD m_dwHoverStart = 0;
  CPoint m_ptLast{-1, -1};

 private:
  CKTTabControl* m_pControl;
};
