// CMiniFrameWnd: a frame with the small tool-window caption, for palettes
// and floating bars. It keeps its owner's title bar active while it has
// the focus (MFS_SYNCACTIVE) and follows the owner's activation.
#include "platform/afx/afx_frame.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
  ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
  ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;
CMiniFrameWnd::~CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_strCaption = lpWindowName ? lpWindowName : "";
  if (!lpClassName) lpClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, platform::AfxHwndOf(pParentWnd),
                        reinterpret_cast<HMENU>((UINT_PTR)nID));
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.style & (MFS_4THICKFRAME | MFS_THICKFRAME)) cs.style |= WS_THICKFRAME;
  // The small caption.
  if (cs.style & WS_CAPTION) cs.dwExStyle |= WS_EX_TOOLWINDOW;
  CFrameWnd::PreCreateWindow(cs);
  cs.dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
  cs.style &= ~(LONG)(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
  return TRUE;
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
  // FS_SYNCACTIVE asks whether this window keeps its owner active.
  LRESULT lResult = ((GetStyle() & MFS_SYNCACTIVE) && (wParam & FS_SYNCACTIVE)) ? 1 : 0;
  if (wParam & (FS_SHOW | FS_HIDE)) {
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 ((wParam & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                     SWP_NOACTIVATE);
  }
  if (wParam & (FS_ENABLE | FS_DISABLE)) EnableWindow((wParam & FS_ENABLE) != 0);
  if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) && (GetStyle() & MFS_SYNCACTIVE)) {
    // Draws its caption the way its owner's shows.
    m_nFlags &= ~WF_STAYACTIVE;
    if (wParam & FS_ACTIVATE) m_nFlags |= WF_STAYACTIVE;
    SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0);
  }
  return lResult;
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive) {
  if ((GetStyle() & MFS_SYNCACTIVE) == 0) return CFrameWnd::OnNcActivate(bActive);
  if (m_nFlags & WF_KEEPMINIACTIVE) return FALSE;
  return CFrameWnd::OnNcActivate(bActive);
}
