// CWnd's thin wrappers that need more than one call: text into CString,
// styles, dialog items, scroll bars, menus, DCs, and the owner chain.
#include <cstdio>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"
#include "platform/afx/afx_wnd.h"

namespace {
// Handles of optional drawing objects (null pointers stand for none).
HGDIOBJ ObjOf(const CGdiObject* p) { return p ? p->m_hObject : nullptr; }
HDC DcOf(const CDC* p) { return p ? p->m_hDC : nullptr; }
}  // namespace

// Reads the text into a buffer sized from the reported length. An empty window, or a failed length
// query, gives an empty string.
void CWnd::GetWindowText(CString& rString) const {
  int nLen = ::GetWindowTextLengthA(m_hWnd);
  if (nLen <= 0) {
    rString.Empty();
    return;
  }
  std::vector<char> buf((size_t)nLen + 1);
  int n = ::GetWindowTextA(m_hWnd, buf.data(), nLen + 1);
  // Uses the count actually copied, since the reported length may be larger than the text.
  rString = CString(buf.data(), n);
}

// Sets a window's text only if it differs, which avoids a needless repaint and change notice. Null
// text counts as empty.
void AfxSetWindowText(HWND hWndCtrl, LPCSTR lpszNew) {
  if (!hWndCtrl) return;
  if (!lpszNew) lpszNew = "";
  int nNewLen = (int)strlen(lpszNew);
  // Holds 255 characters and the terminator; longer new text is set without comparing.
  char szOld[256];
  // Fast check: same length and same text means nothing to do.
  if (nNewLen > (int)sizeof szOld - 1 || ::GetWindowTextA(hWndCtrl, szOld, (int)sizeof szOld) != nNewLen ||
      strcmp(szOld, lpszNew) != 0)
    ::SetWindowTextA(hWndCtrl, lpszNew);
}

DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }

namespace {
// Shared by the four style methods; nStyleOffset chooses the normal or the extended style word.
BOOL ModifyStyleImpl(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwStyle = (DWORD)::GetWindowLongA(hWnd, nStyleOffset);
  // Bits are removed first and then added, so a bit in both masks ends up set. Example: 0x5
  // without 0x4 and with 0x2 gives 0x3.
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  // FALSE means that nothing had to change, not that the call failed.
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongA(hWnd, nStyleOffset, (LONG)dwNewStyle);
  // The extra flags, such as SWP_FRAMECHANGED, are applied by a call that neither moves, resizes
  // nor reorders the window.
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleImpl(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleImpl(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleImpl(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleImpl(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLongA(m_hWnd, GWL_ID, nID); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

// A null pWndInsertAfter is the same value as HWND_TOP, so the window goes to the top of the Z
// order unless SWP_NOZORDER is given.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// A RECT is laid out as two POINTs, so each corner is converted on its own. ScreenToClient below
// relies on the same layout.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(ObjOf(pFont)), bRedraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// ---- Painting ----

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
// The caller must give the DC back with ReleaseDC on the same window; this also holds for
// GetWindowDC and GetDCEx.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
  return CDC::FromHandle(::GetDCEx(m_hWnd, static_cast<HRGN>(ObjOf(prgnClip)), flags));
}
int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, DcOf(pDC)); }
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) {
  ::InvalidateRgn(m_hWnd, static_cast<HRGN>(ObjOf(pRgn)), bErase);
}
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, static_cast<HRGN>(ObjOf(pRgn))); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, static_cast<HRGN>(ObjOf(prgnUpdate)), flags);
}
BOOL CWnd::PrintWindow(CDC* pDC, UINT nFlags) const {
  // The window draws itself, frame and children, into the DC.
  (void)nFlags;
  ::SendMessageA(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(DcOf(pDC)),
                 PRF_CHILDREN | PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_OWNED);
  return TRUE;
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          static_cast<HRGN>(ObjOf(prgnUpdate)), lpRectUpdate, flags);
}

// Width and height are passed as 0 because a bitmap caret takes its size from the bitmap.
void CWnd::CreateCaret(CBitmap* pBitmap) {
  ::CreateCaret(m_hWnd, static_cast<HBITMAP>(ObjOf(pBitmap)), 0, 0);
}
CPoint CWnd::GetCaretPos() {
  CPoint point;
  ::GetCaretPos(&point);
  return point;
}

// ---- Dialog items (the dialog functions work on any parent window) ----

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
// Tests the IDs in ascending order, both ends included, and returns the first button with a
// nonzero check state, or 0 if there is none.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++)
    if (::IsDlgButtonChecked(m_hWnd, nID)) return nID;
  return 0;
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  return (int)::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (!hWnd) return 0;
  // A temporary around the control's handle lets GetWindowText do the work at any text length.
  CWnd wndTemp(hWnd);
  wndTemp.GetWindowText(rString);
  // The control still owns its handle, so it is detached before the temporary is destroyed.
  wndTemp.m_hWnd = nullptr;
  return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, platform::AfxHwndOf(pWndCtl), bPrevious));
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, platform::AfxHwndOf(pWndCtl), bPrevious));
}

// ---- Scroll bars: the window's own, or a sibling scroll-bar control that
// GetScrollBarCtrl names ----

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

namespace {
// The scroll-bar control standing in for bar nBar, or the window and bar.
HWND ScrollTarget(const CWnd* pWnd, int& nBar) {
  // A caller that already asks for SB_CTL means this window itself, so no substitute is looked up.
  if (nBar != SB_CTL) {
    if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar)) {
      // nBar is changed in the caller as well: a separate control is addressed as SB_CTL, not as
      // SB_HORZ or SB_VERT.
      nBar = SB_CTL;
      return reinterpret_cast<CWnd*>(pBar)->m_hWnd;
    }
  }
  return pWnd->m_hWnd;
}
}  // namespace

int CWnd::GetScrollPos(int nBar) const {
  // Needs its own statement, because ScrollTarget may change nBar. Inside the call's argument
  // list, nBar could be read before the change. The other scroll methods keep the same order.
  HWND h = ScrollTarget(this, nBar);
  return ::GetScrollPos(h, nBar);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  HWND h = ScrollTarget(this, nBar);
  ::GetScrollRange(h, nBar, lpMinPos, lpMaxPos);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  HWND h = ScrollTarget(this, nBar);
  return ::SetScrollPos(h, nBar, nPos, bRedraw);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  HWND h = ScrollTarget(this, nBar);
  ::SetScrollRange(h, nBar, nMinPos, nMaxPos, bRedraw);
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, (int)nBar, bShow); }
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  // Each direction may have its own control, so SB_BOTH is split into two calls.
  if (nBar == SB_BOTH) {
    EnableScrollBarCtrl(SB_HORZ, bEnable);
    EnableScrollBarCtrl(SB_VERT, bEnable);
    return;
  }
  // A separate control is enabled or disabled, whereas the window's own bar is shown or hidden.
  if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
    ::EnableWindow(reinterpret_cast<CWnd*>(pBar)->m_hWnd, bEnable);
  } else {
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
  }
}
BOOL CWnd::GetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, UINT nMask) {
  // The size of SCROLLINFO, seven 4-byte fields. Windows checks it, so it is set here and callers
  // need not fill it in.
  lpScrollInfo->cbSize = 28;
  lpScrollInfo->fMask = nMask;
  HWND h = ScrollTarget(this, nBar);
  return ::GetScrollInfo(h, nBar, lpScrollInfo);
}
BOOL CWnd::SetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, BOOL bRedraw) {
  lpScrollInfo->cbSize = 28;
  HWND h = ScrollTarget(this, nBar);
  ::SetScrollInfo(h, nBar, lpScrollInfo, bRedraw);
  // The Windows call returns the scroll position, which may well be 0, so it is not passed on as a
  // success flag.
  return TRUE;
}
// Returns the highest position the user can scroll to, or 0 if the bar cannot be read.
int CWnd::GetScrollLimit(int nBar) {
  SCROLLINFO info{};
  if (GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE)) {
    int nMax = info.nMax;
    // The last page must still fit in the range: a maximum of 100 with a page of 10 gives 91. A
    // page of 0 leaves the maximum as it is.
    if (info.nPage > 0) nMax -= (int)info.nPage - 1;
    return nMax;
  }
  return 0;
}
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
  return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags);
}

// ---- Menus: handles through the menu wrapper's link ----

CMenu* CWnd::GetMenu() const { return platform::AfxMenuFromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, platform::AfxMenuHandle(pMenu)); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  return platform::AfxMenuFromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
BOOL CWnd::HiliteMenuItem(CMenu* pMenu, UINT nIDHiliteItem, UINT nHilite) {
  return ::HiliteMenuItem(m_hWnd, platform::AfxMenuHandle(pMenu), nIDHiliteItem, nHilite);
}

// ---- Message boxes and help ----

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  // A null caption is replaced by the application's name before Windows can put in its own default
  // title.
  if (!lpszCaption) lpszCaption = AfxGetAppName();
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  if (CWinApp* pApp = AfxGetApp()) pApp->WinHelp(dwData, nCmd);
}

// ---- Owners and frames ----

CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

// Goes one step up the chain. A window with a CWnd answers through GetOwner, so an owner set in
// m_hWndOwner wins over the real parent; other windows give their parent if they are children,
// else their owner.
HWND AfxGetParentOwner(HWND hWnd) {
  if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) return platform::AfxHwndOf(pWnd->GetOwner());
  return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : ::GetWindow(hWnd, GW_OWNER);
}

// A window counts as its own descendant, and owned popups count too, because the climb passes
// through owners as well as parents.
BOOL AfxIsDescendant(HWND hWndParent, HWND hWndChild) {
  do {
    if (hWndParent == hWndChild) return TRUE;
    hWndChild = AfxGetParentOwner(hWndChild);
  } while (hWndChild);
  return FALSE;
}

// Compares class names without regard to case. The buffer takes names of up to 63 characters, and
// a failed query gives FALSE.
BOOL AfxIsWindowOfClass(HWND hWnd, LPCSTR lpszClassName) {
  char szTemp[64];
  if (!::GetClassNameA(hWnd, szTemp, (int)sizeof szTemp)) return FALSE;
  return ::lstrcmpiA(szTemp, lpszClassName) == 0;
}

// Climbs real parents only while the window is a child, so it stops at the first non-child window
// and does not go on to its owner.
CWnd* CWnd::GetParentOwner() const {
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
    hWndParent = hWndT;
  return FromHandle(hWndParent);
}

// Goes further than GetParentOwner: it follows owners too, until none is left. A popup owned by a
// frame therefore yields the frame, or whatever owns that.
CWnd* CWnd::GetTopLevelParent() const {
  if (!GetSafeHwnd()) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((hWndT = AfxGetParentOwner(hWndParent)) != nullptr) hWndParent = hWndT;
  return FromHandle(hWndParent);
}

// Follows only owner links. A child window has none, so it comes back itself.
CWnd* CWnd::GetTopLevelOwner() const {
  if (!GetSafeHwnd()) return nullptr;
  HWND hWndOwner = m_hWnd;
  HWND hWndT;
  while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr) hWndOwner = hWndT;
  return FromHandle(hWndOwner);
}

// CFrameWnd derives from CWnd alone, so the object address is the same;
// the frames part defines the class.
CFrameWnd* CWnd::GetParentFrame() const {
  if (!GetSafeHwnd()) return nullptr;
  // Starts at the parent, so a frame is not returned as its own parent frame.
  for (CWnd* pParentWnd = GetParent(); pParentWnd; pParentWnd = pParentWnd->GetParent())
    if (pParentWnd->IsFrameWnd()) return reinterpret_cast<CFrameWnd*>(pParentWnd);
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (!GetSafeHwnd()) return nullptr;
  // Begins with this window if it is a frame, else with the nearest one above it. The loop then
  // climbs to the outermost frame; the result is null if there is no frame at all.
  const CWnd* pFrameWnd = IsFrameWnd() ? this : reinterpret_cast<CWnd*>(GetParentFrame());
  if (pFrameWnd) {
    while (CFrameWnd* pTemp = pFrameWnd->GetParentFrame()) pFrameWnd = reinterpret_cast<CWnd*>(pTemp);
  }
  return reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(pFrameWnd));
}

// Chooses an owner for a popup. If pWndTop is given, it may also disable the top window above that
// owner and return it there, and the caller must then enable it again when the popup closes.
HWND CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop) {
  HWND hWnd = hParent;
  if (!hWnd) {
    CWnd* pRouting = static_cast<CWnd*>(AfxGetCurrentThreadState()->m_pRoutingFrame);
    // With no parent given, the routing frame of the current thread is preferred over the main
    // window.
    hWnd = pRouting ? pRouting->GetSafeHwnd() : platform::AfxHwndOf(AfxGetMainWnd());
  }
  // A popup cannot be owned by a child window.
  while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  HWND hWndTop = hWnd;
  // Climbs to the very top. GetParent gives the owner for a popup, so chains of owned windows are
  // followed too.
  for (HWND hWndTemp = hWnd; hWndTemp; hWndTemp = ::GetParent(hWndTop)) hWndTop = hWndTemp;
  // Only a default owner is replaced by its last active popup; a parent named by the caller is
  // kept.
  if (!hParent && hWnd) hWnd = ::GetLastActivePopup(hWnd);
  if (pWndTop) {
    // If the top window is the owner itself it is not disabled here, and an already disabled one
    // is not reported, so the caller will not enable it by mistake.
    if (hWndTop && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd) {
      *pWndTop = hWndTop;
      ::EnableWindow(hWndTop, FALSE);
    } else {
      *pWndTop = nullptr;
    }
  }
  return hWnd;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  return FromHandle(GetSafeOwner_(platform::AfxHwndOf(pParent), pWndTop));
}

// Centres the window over an owner or parent and then shifts it to stay within the allowed area.
// rcCenter is what to centre on and rcArea is the limit; both must be in the same coordinates as
// the final position.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = platform::AfxHwndOf(pAlternateOwner);
  if (!pAlternateOwner) {
    hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter) {
      // The owner may name another window to centre on by answering this message; 0 keeps the
      // owner.
      HWND hWndTemp = reinterpret_cast<HWND>(::SendMessageA(hWndCenter, WM_QUERYCENTERWND, 0, 0));
      if (hWndTemp) hWndCenter = hWndTemp;
    }
  }
  RECT rcDlg;
  GetWindowRect(&rcDlg);
  RECT rcArea, rcCenter;
  // Popups are placed in screen coordinates, children in the client coordinates of their parent.
  if (!(dwStyle & WS_CHILD)) {
    // Never against a hidden or minimised owner.
    if (hWndCenter) {
      DWORD dwAlternateStyle = (DWORD)::GetWindowLongA(hWndCenter, GWL_STYLE);
      if (!(dwAlternateStyle & WS_VISIBLE) || (dwAlternateStyle & WS_MINIMIZE)) hWndCenter = nullptr;
    }
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    // Without a usable owner, the work area of the main window's monitor serves as both centre and
    // limit; with no main window, the primary monitor is used.
    if (!hWndCenter) {
      HWND hwDefault = platform::AfxHwndOf(AfxGetMainWnd());
      ::GetMonitorInfoA(::MonitorFromWindow(hwDefault, MONITOR_DEFAULTTOPRIMARY), &mi);
      rcCenter = mi.rcWork;
      rcArea = mi.rcWork;
    } else {
      ::GetWindowRect(hWndCenter, &rcCenter);
      ::GetMonitorInfoA(::MonitorFromWindow(hWndCenter, MONITOR_DEFAULTTONEAREST), &mi);
      rcArea = mi.rcWork;
    }
  } else {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    // Also covers the case where no other window was chosen; the mapping after it then changes
    // nothing.
    if (!hWndCenter) hWndCenter = hWndParent;
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
  }
  // Only the size of rcDlg is used, so it does not matter that it is in screen coordinates for a
  // child.
  int cx = rcDlg.right - rcDlg.left, cy = rcDlg.bottom - rcDlg.top;
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
  // The right edge is corrected before the left one, so a window that is too wide keeps its left
  // edge visible. Width 900 centred in 0 to 800 gives -50, then -100, then 0. The vertical checks
  // work the same way.
  if (xLeft + cx > rcArea.right) xLeft = rcArea.right - cx;
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + cy > rcArea.bottom) yTop = rcArea.bottom - cy;
  if (yTop < rcArea.top) yTop = rcArea.top;
  // The size of -1 is ignored because of SWP_NOSIZE, and SWP_NOZORDER keeps the null window from
  // meaning the top.
  SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
