// CControlBar: the base of the strips a frame lays out along its edges
// (toolbars, status bars, rebars, dialog bars). A bar takes its strip when
// the frame's layout sends WM_SIZEPARENT, shows and hides itself at the next
// layout or idle time when asked to (DelayShow), draws the classic borders
// and gripper in its non-client area, and at idle time offers each of its
// items to the frame's command routing (OnUpdateCmdUI).
#pragma once

#include "platform/afx/afx_frame.h"

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar();
  ~CControlBar() override;

  // ---- Layout ----
  // The size the bar wants: with bStretch the full length of its side.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  // rect shrunk by the bar's borders and gripper.
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

  // ---- Styles ----
  void SetBarStyle(DWORD dwStyle);
  DWORD GetBarStyle() const { return m_dwStyle; }
  virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  void EnableDocking(DWORD dwDockStyle);
  CFrameWnd* GetDockingFrame() const;
  BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
  BOOL IsVisible() const;
  virtual BOOL IsDockBar() const { return FALSE; }
  int GetCount() const { return m_nCount; }

  // ---- Showing ----
  // Shows or hides the bar at the next layout (or idle time).
  void DelayShow(BOOL bShow);

  // ---- Command UI ----
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

  // ---- Drawing ----
  virtual void DoPaint(CDC* pDC);
  void DrawBorders(CDC* pDC, CRect& rect);
  void DrawGripper(CDC* pDC, const CRect& rect);
  void EraseNonClient();

  // ---- Overrides ----
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

  // ---- State ----
  int m_cxLeftBorder = 6;
  int m_cxRightBorder = 6;
  int m_cyTopBorder = 1;
  int m_cyBottomBorder = 1;
  int m_cxDefaultGap = 2;
  UINT m_nMRUWidth = 32767;
  int m_nCount = 0;
  void* m_pData = nullptr;  // the derived bar's item records (its own allocation)
  enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
  UINT m_nStateFlags = 0;
  DWORD m_dwStyle = 0;      // CBRS_ bits
  DWORD m_dwDockStyle = 0;  // sides it may dock at
  CFrameWnd* m_pDockSite = nullptr;
  CWnd* m_pDockBar = nullptr;
  void* m_pDockContext = nullptr;
  BOOL m_bAutoDelete = FALSE;

 protected:
  // The visibility a layout should assume: applies a pending delayed show or
  // hide when the layout really moves windows.
  DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);

  DECLARE_MESSAGE_MAP()
};

// Gripper and border metrics of the classic look.
#define AFX_CX_BORDER_GRIPPER 2
#define AFX_CY_BORDER_GRIPPER 2
#define AFX_CX_GRIPPER 3
#define AFX_CY_GRIPPER 3
