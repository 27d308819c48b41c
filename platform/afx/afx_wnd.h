// CWnd: a window object. It attaches to a window handle (permanently, so
// messages of that window reach the object through AfxWndProc and the
// message map) or stands in temporarily for a handle nobody attached
// (FromHandle). Messages the map does not handle go to the window's previous
// procedure (m_pfnSuper) or DefWindowProc through the platform's public
// entries. Control notifications are reflected to the control's own object
// before its parent's handlers see them.
#pragma once

#include "platform/afx/afx_cmdui.h"
#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"
#include "platform/afx/afx_state.h"
#include "platform/afx/afx_types.h"
#include "platform/base/cstring.h"
#include "platform/controls/controls.h"
#include "platform/user/menu.h"
#include "platform/user/scroll.h"
#include "platform/afx/afx_olectl_members.h"

class CFrameWnd;
class CMenu;
class CScrollBar;
class CFont;

// ---- Window-state flags (m_nFlags) -------------------------------------------------
#define WF_TOOLTIPS 0x0001          // EnableToolTips
#define WF_TEMPHIDE 0x0002          // hidden while the frame is in a special mode
#define WF_STAYDISABLED 0x0004      // stays disabled when the modal state ends
#define WF_MODALLOOP 0x0008         // in RunModalLoop
#define WF_CONTINUEMODAL 0x0010     // the modal loop goes on
#define WF_OLECTLCONTAINER 0x0100   // contains ActiveX controls
#define WF_TRACKINGTOOLTIPS 0x0400  // EnableTrackingToolTips
#define WF_STAYACTIVE 0x0020        // the title bar stays active
#define WF_NOPOPMSG 0x0040          // ignore WM_POPMESSAGESTRING
#define WF_MODALDISABLE 0x0080      // window disabled by a modal state
#define WF_KEEPMINIACTIVE 0x0200    // keep mini frames active
// A second spelling of the same bit, so testing either name gives the same answer.
#define WF_KEEPMINIACTIVATE WF_KEEPMINIACTIVE
#define WF_NOWIN32ISDIALOGMSG 0x0800
#define WF_ISWINFORMSVIEWWND 0x1000

// ---- OnCtlColor's control types (the message minus WM_CTLCOLORMSGBOX) ----
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
// WM_CTLCOLORSTATIC is 0x0138 and WM_CTLCOLORMSGBOX is 0x0132, which leaves 6.
#define CTLCOLOR_STATIC 6
// One past the last type; valid types run from 0 to 6.
#define CTLCOLOR_MAX 7

// ---- RunModalLoop flags ----
#define MLF_NOIDLEMSG 0x0001   // no WM_ENTERIDLE to the parent
#define MLF_NOKICKIDLE 0x0002  // no WM_KICKIDLE to the window
// The three flags are separate bits, so MLF_NOIDLEMSG | MLF_SHOWONIDLE gives 0x0005.
#define MLF_SHOWONIDLE 0x0004  // show the window when first idle

// ---- RepositionBars ----
// The layout record WM_SIZEPARENT carries: each bar takes its part of rect
// and shrinks it; hDWP defers the moves (null: query only).
struct AFX_SIZEPARENTPARAMS {
  // DeferWindowPos can return a different handle, so whoever defers a move has to store the result
  // back here for the next bar.
  HDWP hDWP;
  // With (0, 0, 400, 300) on entry, a bar 28 high along the top leaves (0, 28, 400, 300) for the
  // windows after it.
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};
// The remaining-area window's id when the caller names none.
#ifndef AFX_IDW_PANE_FIRST
#define AFX_IDW_PANE_FIRST 0xE900
#endif

// SetWindowPos/CenterWindow helpers' constants.
#ifndef CWP_ALL
#define CWP_ALL 0x0000
#endif

// The tool-tip request of OnToolHitTest (a TOOLINFO of the common controls)
// and the window scroll-bar record.
struct TOOLINFOA;

// afx_msg marks message handlers (it expands to nothing).
#ifndef afx_msg
#define afx_msg
#endif

// The creation context frames and views pass through CREATESTRUCT; the frames
// part defines it.
class CCreateContext;

// Ownership follows the permanent map. An object registered there by Attach, creation or
// subclassing destroys its window when it is deleted, while a temporary wrapper from FromHandle
// never does. The maps belong to the current module thread state, so use an object on the thread
// that attached it. Classes living on the heap override PostNcDestroy to delete themselves once
// the window is gone.
class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  AFX_CWND_CONTROL_CONTAINER_MEMBERS
  CWnd();
  // Stores the handle without registering it, so the window's messages do not come to this object
  // and its destructor leaves the window alone.
  explicit CWnd(HWND hWnd);
  ~CWnd() override;

  // Null before creation and again after WM_NCDESTROY. Set it through Attach and Detach, because a
  // direct write leaves the permanent map out of step and messages are routed by that map.
  HWND m_hWnd = nullptr;
  HWND m_hWndOwner = nullptr;  // for windows that are owned without being children
  UINT m_nFlags = 0;
  // Stays null when the window's class already uses AfxWndProc; DefWindowProc then ends at the
  // system's default procedure unless GetSuperWndProcAddr is overridden.
  WNDPROC m_pfnSuper = nullptr;  // the procedure this object subclassed
  int m_nModalResult = 0;        // RunModalLoop's result (EndModalLoop)

  // These stand for z-order positions and are meant for the first argument of SetWindowPos. They
  // are not windows, so no other call should be made on them.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // A null object pointer yields a null handle here and in GetSafeHwnd. The other inline wrappers
  // read m_hWnd directly and need a real object.
  operator HWND() const { return platform::AfxIsNullThis(this) ? nullptr : m_hWnd; }
  HWND GetSafeHwnd() const { return platform::AfxIsNullThis(this) ? nullptr : m_hWnd; }
  // Compares handles, not objects: a temporary wrapper equals the permanent object of the same
  // window, and two objects without a window are equal as well.
  BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

  // ---- Handle maps ----
  static CWnd* FromHandle(HWND hWnd);
  // Makes no wrapper, so a null result means that no object is attached to the window in the
  // current map.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Every temporary pointer handed out by FromHandle dangles after this call, so run it only where
  // no such pointer is still in use.
  static void DeleteTempMap();
  // Fails only for a null handle. It does not replace the window procedure, so messages reach the
  // object only if the window already uses AfxWndProc; SubclassWindow does both.
  BOOL Attach(HWND hWndNew);
  // The window lives on and the returned handle is the caller's to look after. Without a window
  // the result is null.
  HWND Detach();

  // ---- Creation and subclassing ----
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  // lpParam arrives as lpCreateParams in WM_CREATE. CView::OnCreate casts it to CCreateContext, so
  // a view must be given such a context or null. After a FALSE result a self-deleting object may
  // already be gone.
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                        LPVOID lpParam = nullptr);
  // Takes edges instead of a size and forwards to the overload above, so overriding that one
  // covers both.
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  // Returns FALSE when there is no window. For a self-deleting class the object is gone when this
  // returns, so neither its members nor a pointer to it may be used afterwards.
  virtual BOOL DestroyWindow();
  // Overrides change cs in place, and CreateEx passes the changed values to the system. Returning
  // FALSE cancels the creation and runs PostNcDestroy.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Called with m_hWnd set, both on creation and on subclassing. On creation this is before
  // WM_CREATE, so child windows do not exist yet.
  virtual void PreSubclassWindow();
  // For a window that already exists, such as a control made by a dialog template. When it returns
  // FALSE the object is left without a window.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Needs a window whose earlier procedure was saved. It puts that procedure back and returns the
  // handle of the window, which keeps running without the object.
  HWND UnsubclassWindow();
  // An override may return the address of a slot shared by a whole class. DefWindowProc looks
  // there only when m_pfnSuper is null.
  virtual WNDPROC* GetSuperWndProcAddr();
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
  // The declaration above can use adjustBorder before this line because default arguments are
  // resolved in the complete class.
  enum AdjustType { adjustBorder = 0, adjustOutside = 1 };

  // ---- Message processing ----
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE means the message was handled and *pResult is its answer. On FALSE, WindowProc ignores
  // *pResult and calls DefWindowProc.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The last call an object gets for its window, made after Detach. The base does nothing, so
  // objects on the stack or inside others survive; a heap class deletes itself here, as CView
  // does.
  virtual void PostNcDestroy();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);
  int RunModalLoop(DWORD dwFlags = 0);
  // Call it only while handling a message, since it takes the message from the thread's record.
  LRESULT Default();
  // Points into the thread's record, which changes with the next message, so copy what has to
  // outlive the handler.
  static const MSG* GetCurrentMessage();
  virtual BOOL IsFrameWnd() const { return FALSE; }
  // Destroys the window if there is one and otherwise goes straight to PostNcDestroy, so a
  // self-deleting object is released either way.
  virtual void OnFinalRelease() override;
  // An override returning FALSE keeps a dialog from being centred after WM_INITDIALOG.
  virtual BOOL CheckAutoCenter() { return TRUE; }

  // ---- Tool tips ----
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  BOOL EnableTrackingToolTips(BOOL bEnable = TRUE);
  static void CancelToolTips(BOOL bKeys = FALSE);
  void FilterToolTipMessage(MSG* pMsg);

  // ---- Command UI and layout ----
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE);
  static void SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                       BOOL bOnlyPerm);
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetTopLevelOwner() const;
  CWnd* GetParentOwner() const;
  static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
  static HWND GetSafeOwner_(HWND hWnd, HWND* pWndTop);

  // ---- Window state ----
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  CWnd* GetOwner() const;
  // Keeps the owner's handle, not its object, so the owner's CWnd may be deleted without leaving a
  // bad pointer here. Null clears the owner.
  void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr; }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int nID);
  CWnd* GetDlgItem(int nID) const;
  // Writes the raw handle without making a wrapper, so there is no temporary to expire. phWnd must
  // not be null, and it receives null when there is no such control.
  void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }

  // ---- Text ----
  void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
  // nMaxCount includes the terminating null: a buffer of 10 holds at most 9 characters, and longer
  // text is cut.
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
  }
  void GetWindowText(CString& rString) const;
  // Leaves out the terminating null, so a text of 5 characters needs a buffer of 6.
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // ---- Size and position ----
  void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
  // The origin is always (0, 0), so right and bottom are the width and height; GetWindowRect gives
  // screen coordinates instead.
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  // Takes edges and passes on a size: (20, 30, 220, 130) moves the window to 20, 30 with width 200
  // and height 100.
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
  }
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  UINT ArrangeIconicWindows() { return ::ArrangeIconicWindows(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  // The caller must set lpwndpl->length to the size of the structure first; the same holds for
  // SetWindowPlacement.
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
  void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, platform::AfxHwndOf(pwndTo), lpPoint, nCount);
  }
  // A RECT has the layout of two POINTs, left-top and right-bottom, hence the count of 2.
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, platform::AfxHwndOf(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
  }
  // On success the system owns the region, so the caller must neither use nor delete hRgn
  // afterwards.
  int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
  // hRgn must already be a valid region; it receives a copy of the window's region.
  int GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

  // ---- Painting ----
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
  // Must get the same structure that BeginPaint filled, once for each BeginPaint.
  void EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
  CDC* GetDC();
  CDC* GetWindowDC();
  CDC* GetDCEx(CRgn* prgnClip, DWORD flags);
  // Pairs with GetDC, GetWindowDC and GetDCEx; a context from BeginPaint goes back through
  // EndPaint instead.
  int ReleaseDC(CDC* pDC);
  // Sends WM_PAINT at once, ahead of queued messages, and does nothing when no part of the window
  // is invalid.
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  // Switching drawing back on does not repaint what changed in the meantime, so follow it with
  // Invalidate.
  void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
  // Only marks the whole client area; painting comes later with WM_PAINT, and repeated calls
  // before that lead to a single repaint.
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
  void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
  void ValidateRgn(CRgn* pRgn);
  // Returns whether the window was visible before, not whether the call succeeded.
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  // Also FALSE when the window has the visible style but one of its parents is hidden.
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  void ShowOwnedPopups(BOOL bShow = TRUE) { ::ShowOwnedPopups(m_hWnd, bShow); }
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
  // Passes null because just one window can be locked at a time; the call releases that lock
  // whichever object it is made on.
  void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
  BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
  BOOL AnimateWindow(DWORD dwTime, DWORD dwFlags) { return ::AnimateWindow(m_hWnd, dwTime, dwFlags); }
  BOOL PrintWindow(CDC* pDC, UINT nFlags) const;

  // ---- Timers ----
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
  }
  // A WM_TIMER already in the queue is not removed, so OnTimer can still run once after this.
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

  // ---- State ----
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  // Returns nonzero when the window was disabled before the call, not when the call succeeded.
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  // Sees only windows of the calling thread, whereas GetForegroundWindow looks across the whole
  // desktop. Like the other wrappers built on FromHandle, it may return a temporary object that
  // must not be stored.
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  // Returns the window that was active before, not this one; SetCapture and SetFocus answer in the
  // same way.
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  // The system can refuse this when the process has no right to take the foreground, so check the
  // result.
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  // Null when the focus belongs to a window of another thread.
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

  // ---- Dialog items ----
  void CheckDlgButton(int nIDButton, UINT nCheck);
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
  UINT IsDlgButtonChecked(int nIDButton) const;
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  void SetDlgItemText(int nID, LPCSTR lpszString);
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

  // ---- Scrolling ----
  int GetScrollPos(int nBar) const;
  void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
  void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
  BOOL GetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, UINT nMask = SIF_ALL);
  BOOL SetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, BOOL bRedraw = TRUE);
  int GetScrollLimit(int nBar);
  BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
  void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
  }
  int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                     LPRECT lpRectUpdate, UINT flags);

  // ---- Window tree ----
  CWnd* ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
  CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const {
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
  }
  // Expects screen coordinates, while ChildWindowFromPoint expects coordinates of this window's
  // client area.
  static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
  // Searches top-level windows only; a null class or title matches any.
  static CWnd* FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName) {
    return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
  }
  // Starts after hwndChildAfter, or with the first child when it is null. Passing the last window
  // found walks through all matches.
  static CWnd* FindWindowEx(HWND hwndParent, HWND hwndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
    return FromHandle(::FindWindowExA(hwndParent, hwndChildAfter, lpszClass, lpszWindow));
  }
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
  CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  // Gives this window itself when it owns no popup that was active more recently.
  CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
  // TRUE at any depth below this window, but FALSE for the window itself.
  BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, platform::AfxHwndOf(pWnd)); }
  // For an owned popup this returns the owner; GetAncestor with GA_PARENT gives the true parent.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  // Returns the former parent. The WS_CHILD and WS_POPUP styles are not changed, so the caller has
  // to adjust them when a window turns into a child or stops being one.
  CWnd* SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, platform::AfxHwndOf(pWndNewParent))); }
  CWnd* GetAncestor(UINT gaFlags) const { return FromHandle(::GetAncestor(m_hWnd, gaFlags)); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL IsWindowUnicode() const { return ::IsWindowUnicode(m_hWnd); }

  // ---- Menus ----
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  void DrawMenuBar();
  CMenu* GetSystemMenu(BOOL bRevert) const;
  BOOL HiliteMenuItem(CMenu* pMenu, UINT nIDHiliteItem, UINT nHilite);

  // ---- Messages ----
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  // Returns before the message is handled, so lParam must not point at data that may be gone by
  // then, such as a local variable.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  // Waits for the answer only when the window belongs to the calling thread; for another thread's
  // window it returns at once.
  BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendNotifyMessageA(m_hWnd, message, wParam, lParam);
  }
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = 0 /* MB_OK */);

  // ---- Properties, clipboard, caret, help ----
  BOOL SetProp(LPCSTR lpString, HANDLE hData) { return ::SetPropA(m_hWnd, lpString, hData); }
  HANDLE GetProp(LPCSTR lpString) const { return ::GetPropA(m_hWnd, lpString); }
  HANDLE RemoveProp(LPCSTR lpString) { return ::RemovePropA(m_hWnd, lpString); }
  // Each success must be matched by CloseClipboard, or other programs cannot open the clipboard.
  BOOL OpenClipboard() { return ::OpenClipboard(m_hWnd); }
  static CWnd* GetClipboardOwner() { return FromHandle(::GetClipboardOwner()); }
  static CWnd* GetOpenClipboardWindow() { return FromHandle(::GetOpenClipboardWindow()); }
  void CreateCaret(CBitmap* pBitmap);
  void CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
  // The value 1 is a marker the system reads as a grey caret, not a bitmap handle; null, as in
  // CreateSolidCaret, means a solid one.
  void CreateGrayCaret(int nWidth, int nHeight) {
    ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), nWidth, nHeight);
  }
  static CPoint GetCaretPos();
  static void SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
  // Hiding adds up: after two calls the caret needs two calls of ShowCaret to reappear.
  void HideCaret() { ::HideCaret(m_hWnd); }
  void ShowCaret() { ::ShowCaret(m_hWnd); }
  void DragAcceptFiles(BOOL bAccept = TRUE) { (void)bAccept; }
  BOOL SetWindowContextHelpId(DWORD dwContextHelpId) { return ::SetWindowContextHelpId(m_hWnd, dwContextHelpId); }
  DWORD GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }
  // TRUE is 1, the value of ICON_BIG, and FALSE is 0, the value of ICON_SMALL, so the flag can
  // serve as wParam directly. The previous icon is returned and not destroyed.
  HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon, reinterpret_cast<LPARAM>(hIcon)));
  }
  HICON GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon, 0));
  }
  void SetWindowContextHelpID(DWORD id) { SetWindowContextHelpId(id); }
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001 /* HELP_CONTEXT */);

  // ---- Default message handlers (also the CWnd map's entries) ----
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // These handlers are not virtual. The message map picks the derived class's function, which
  // calls the base by name, as CView::OnDestroy does.
  afx_msg void OnDestroy();
  // A derived handler must call this one, because Detach and PostNcDestroy happen here. The object
  // may be deleted when the call returns.
  afx_msg void OnNcDestroy();
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnMove(int x, int y);
  // A minimized window reports a size of 0 by 0, so a layout that divides by cx or cy must allow
  // for it.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg BOOL OnQueryEndSession();
  afx_msg BOOL OnQueryOpen();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSysColorChange();
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnWinIniChange(LPCSTR lpszSection);
  afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
  afx_msg void OnDevModeChange(LPSTR lpDeviceName);
  afx_msg void OnFontChange();
  afx_msg void OnTimeChange();
  afx_msg void OnCancelMode();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // CView passes MA_NOACTIVATE and MA_NOACTIVATEANDEAT straight back; with other answers it goes
  // on to activate the view.
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnChildActivate();
  // Can arrive before WM_CREATE, and the creation hook has attached the object by then, so an
  // override must not rely on members set in OnCreate.
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnIconEraseBkgnd(CDC* pDC);
  afx_msg void OnSpoolerStatus(UINT nStatus, UINT nJobs);
  afx_msg void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);
  afx_msg void OnDeleteItem(int nIDCtl, DELETEITEMSTRUCT* lpDeleteItemStruct);
  afx_msg int OnCompareItem(int nIDCtl, COMPAREITEMSTRUCT* lpCompareItemStruct);
  afx_msg int OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex);
  afx_msg int OnCharToItem(UINT nChar, CListBox* pListBox, UINT nIndex);
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnCompacting(UINT nCpuTime);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  // The point is in screen coordinates, as in the other non-client mouse handlers; the client
  // ones, such as OnLButtonDown, get client coordinates.
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcMButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcMButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcMButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseHover(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseLeave();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  // The system uses the low four bits of nID itself, so mask them before comparing: 0xF012 &
  // 0xFFF0 gives 0xF010, which is SC_MOVE.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  // nIDEvent is the id given to SetTimer, which tells several timers of one window apart.
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // The message carries nPos in 16 bits, so ranges beyond that need GetScrollInfo to read the
  // thumb position.
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnUnInitMenuPopup(CMenu* pPopupMenu, UINT nFlags);
  afx_msg void OnMenuRButtonUp(UINT nPos, CMenu* pMenu);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  // zDelta is signed and counts in units of 120 per wheel notch, so two notches towards the user
  // give -240. The point is in screen coordinates.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnXButtonDown(UINT nFlags, UINT nButton, CPoint point);
  afx_msg void OnXButtonUp(UINT nFlags, UINT nButton, CPoint point);
  afx_msg void OnXButtonDblClk(UINT nFlags, UINT nButton, CPoint point);
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  // Comes only after TrackMouseEvent asked for it, and each request yields a single message.
  afx_msg void OnMouseLeave();
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  afx_msg void OnEnterSizeMove();
  afx_msg void OnExitSizeMove();
  // The position is in screen coordinates, and (-1, -1) means the menu was asked for from the
  // keyboard.
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg BOOL OnHelpInfo(HELPINFO* lpHelpInfo);
  afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  // The system's default processing of this message is what sends WM_SIZE and WM_MOVE, so an
  // override that skips the base also silences OnSize and OnMove.
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  // The data is valid only during the call; copy whatever is needed later.
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  // pRect is in screen coordinates and may be changed in place to limit the size being dragged.
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg UINT OnNotifyFormat(CWnd* pWnd, UINT nCommand);
  afx_msg LRESULT OnThemeChanged();
  afx_msg void OnDisplayChange(UINT nImageDepth, int cxScreen, int cyScreen);
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg void OnPaletteIsChanging(CWnd* pRealizeWnd);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg LRESULT OnNTCtlColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM lParam);

  // The descendant with id nID (breadth first through the tree); with
  // bOnlyPerm only windows a CWnd attached.
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  static CWnd* GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm);

 protected:
  // Tool-tip filtering helper: the tool under pMsg's point.
  friend class CWinThread;
  friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  static BOOL GrayCtlColor(HDC hDC, HWND hWnd, UINT nCtlColor, HBRUSH hbrGray, COLORREF clrText);

  DECLARE_MESSAGE_MAP()
};

// Finds the permanent object for hWnd and hands over to AfxCallWndProc; a window without one gets
// the system's default processing.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
WNDPROC AfxGetAfxWndProc();
// Records the message for Default and GetCurrentMessage, runs the object's WindowProc, and turns a
// CException into a message result.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Arms the creation hook: the next window created on this thread is
// attached to pWnd before its first message. Unhook returns FALSE when no
// window was created (the hook did not fire).
void AfxHookWindowCreate(CWnd* pWnd);
// Clears only the armed object; the hook itself remains on the thread until a CreateEx that
// installed it takes it off.
BOOL AfxUnhookWindowCreate();
// Moves a window to lpRect (parent client coordinates) through the layout's
// deferred positioning; nothing when it is there already or when only
// querying (hDWP null). Without a layout, moves at once.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);
// Sets a window's text only when it differs (no flicker, no change events).
void AfxSetWindowText(HWND hWndCtrl, LPCSTR lpszNew);
// The control's id taken from the window itself.
UINT_PTR AfxGetDlgCtrlID(HWND hWnd);
// TRUE when the window's class is lpszClassName (case-insensitive).
BOOL AfxIsDescendant(HWND hWndParent, HWND hWndChild);
HWND AfxGetParentOwner(HWND hWnd);
BOOL AfxIsWindowOfClass(HWND hWnd, LPCSTR lpszClassName);
// Removes the window from the active-window bookkeeping and posts WM_QUIT
// when it was the main window.
void AfxPostQuitMessage(int nExitCode);
namespace platform {
// Removes the tools a window registered with the thread's tool-tip window.
void AfxRemoveToolsOf(HWND hWnd);
}
// The report sink for the library's exceptions.
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
// A bare literal 0 as the first argument fits both overloads equally well and does not compile, so
// give the id as a UINT.
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = (UINT)-1);
