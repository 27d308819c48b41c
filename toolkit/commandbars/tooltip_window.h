// The toolkit's own tooltip window. It answers the messages of the
// common-controls tooltip, so the tooltip context drives it exactly like the
// standard one, but keeps its own list of tools, decides itself when a tip
// appears and disappears, and paints the tip with the context's fonts,
// colours and background. The context makes it for kinds 2 and 5; the kinds
// in tooltip_kinds.h derive from it and replace sizing and drawing.
//
// Files (the map is tooltip_window_internal.h):
//   tooltip_window.cpp        creation, the tool list and the message map
//   tooltip_window_timing.cpp relayed events, hit test, timers, show/hide
//   tooltip_window_place.cpp  placement, the cursor's depth, the corner
//                             region and the per-process mouse hook
//   tooltip_window_paint.cpp  tool text, size and drawing
//
// Not handled: the font, maximum width, margin and colour messages the
// context also sends. The window reads those settings from its context when
// it sizes and paints.
#pragma once

#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/tooltip_context.h"

class CKTImageManagerIcon;

class CKTToolTipContextToolTip : public CWnd {
  DECLARE_DYNAMIC(CKTToolTipContextToolTip)

 public:
  // One registered tool.
  struct TOOLITEM {
    CString text;               // cached after a callback
    BOOL textCallback = FALSE;  // the text is asked of the tool's window
    UINT flags = 0;             // tool-record flags; TTF_IDISHWND is read here
    CRect rect;                 // in the tool window's client coordinates
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    UINT_PTR id = static_cast<UINT_PTR>(-1);  // -1: empty
    CRect excludeRect;  // the tip goes below it; empty: at the cursor

    void Clear();
    // Same window and id; without another record, whether this one is empty.
    BOOL IsSameTool(const TOOLITEM* pOther) const;
    void Assign(const TOOLITEM& other) { *this = other; }
    BOOL IsEmpty() const { return window == nullptr; }
  };

  explicit CKTToolTipContextToolTip(CKTToolTipContext* pContext);
  ~CKTToolTipContextToolTip() override;

  BOOL Create(CWnd* pOwner, DWORD dwStyle);

  // ---- Virtual operations, in this order after the window's own.
  // The tip's outer size; 0 x 0: nothing to show.
  virtual CSize CalcTipSize(TOOLITEM* pTool);
  virtual void DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc);
  // The base asks the context.
  virtual void DrawBackground(CDC* pDC, TOOLITEM* pTool, CRect rc);
  // After every show or hide.
  virtual void OnVisibilityChanged(BOOL bShown);

  // ---- Operations the messages and the mouse hook come to.
  void RelayEvent(const MSG* pMsg);
  TOOLITEM* ToolFromCursor();
  HWND OnWindowFromPoint(POINT ptScreen) const;
  void Activate(BOOL bActive);
  void ShowTool(TOOLITEM* pTool);
  CString GetToolText(TOOLITEM* pTool);
  // The context's maximum width; the screen's width when it has none.
  int GetMaxTipWidth() const;
  // Rows of the current cursor's visible image below its hot spot.
  static int GetCursorDepthBelowHotSpot();

  // ---- Read-back.
  CKTToolTipContext* GetContext() const { return m_pContext; }
  BOOL IsActive() const { return m_bActive; }
  const TOOLITEM& GetCurrentTool() const { return m_currentTool; }
  const CString& GetTitle() const { return m_strTitle; }
  CKTImageManagerIcon* GetIcon() const { return m_pIcon; }
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  int GetInitialDelay() const { return m_nInitialDelay; }
  int GetReshowDelay() const { return m_nReshowDelay; }
  int GetAutopopDelay() const { return m_nAutopopDelay; }
  // The window that holds the per-process mouse hook, or null.
  static HWND GetMouseHookOwner();

 protected:
  // The tool record's text: the callback marker, null or a string.
  static void TakeText(TOOLITEM& item, LPCSTR lpszText);
  TOOLITEM* FindTool(HWND hWnd, UINT_PTR nID);
  void FreeTools();
  void KillPendingTimer();
  void KillAutopopTimer();
  CRect PlaceTip(const TOOLITEM& tool, CSize sz) const;
  static void AdjustToWorkArea(CRect& rc, POINT ptCursor);
  void SetCornerRegion(CSize sz);
  void RemoveCornerRegion();
  void InstallMouseHook();
  void RemoveMouseHook();
  static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
  // Font, wrap width and margins shared by the size and the drawing.
  int MarginX() const;
  int MarginY() const;

  afx_msg LRESULT OnAddTool(WPARAM, LPARAM);
  afx_msg LRESULT OnDelTool(WPARAM, LPARAM);
  afx_msg LRESULT OnActivateMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnRelayEventMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetTitle(WPARAM, LPARAM);
  afx_msg LRESULT OnUpdateTipText(WPARAM, LPARAM);
  afx_msg LRESULT OnSetDelayTime(WPARAM, LPARAM);
  afx_msg LRESULT OnSetImage(WPARAM, LPARAM);
  afx_msg LRESULT OnWindowFromPointMsg(WPARAM, LPARAM);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  std::vector<TOOLITEM*> m_tools;  // owned, in registration order
  BOOL m_bActive = FALSE;
  CKTToolTipContext* m_pContext;  // not owned
  TOOLITEM m_currentTool;
  TOOLITEM m_suppressedTool;
  TOOLITEM m_pendingTool;
  UINT_PTR m_nPendingTimer = 0;
  DWORD m_dwLastChangeTick = 0;
  int m_nInitialDelay = 500;
  int m_nReshowDelay = 200;
  int m_nAutopopDelay = 0;
  UINT_PTR m_nAutopopTimer = 0;
  CString m_strTitle;
  CKTImageManagerIcon* m_pIcon = nullptr;  // not owned
  BOOL m_bRegionSet = FALSE;
};
