// CFrameWnd's life and layout: creation from resources, the view made from
// the creation context, control bars and RecalcLayout, activation, the
// modal state, closing, and the thread's list of frames that the idle
// processing visits.
#include "platform/afx/afx_frame.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_bars.h"
#include "platform/afx/afx_doc.h"
#include "platform/afx/afx_view.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// ---- The thread's frames ----

namespace {

// Pairs each frame with the id of the thread that constructed it. The lock guards the vector
// alone, not the lifetime of the frames it points to.
struct FrameList {
  std::mutex lock;
  std::vector<std::pair<CFrameWnd*, DWORD>> frames;
};
// The list is allocated on first use and never deleted, so frames constructed or destroyed during
// static initialization and exit still find it.
FrameList& Frames() {
  static FrameList* p = new FrameList;
  return *p;
}

// Returns a copy, so the lock is free again before the caller sends messages: a frame constructed
// or destroyed by a handler takes the same non-recursive mutex. The price is that a pointer in the
// copy can go stale, hence StillAFrame.
std::vector<CFrameWnd*> FramesOfThisThread() {
  FrameList& l = Frames();
  std::lock_guard<std::mutex> guard(l.lock);
  std::vector<CFrameWnd*> out;
  DWORD tid = ::GetCurrentThreadId();
  for (auto& e : l.frames)
    if (e.second == tid) out.push_back(e.first);
  return out;
}

// Compares addresses without dereferencing p, so it may be asked about a frame that has already
// been deleted.
bool StillAFrame(CFrameWnd* p) {
  FrameList& l = Frames();
  std::lock_guard<std::mutex> guard(l.lock);
  return std::any_of(l.frames.begin(), l.frames.end(), [p](const auto& e) { return e.first == p; });
}

// The idle step for the frames other than the main window (the thread
// updates that one itself), and the show commands frames delayed.
void FrameIdle(CWnd* pMainWnd) {
  for (CFrameWnd* pFrameWnd : FramesOfThisThread()) {
    // The StillAFrame test must come first, since the other tests read the object and an earlier
    // turn of the loop may have destroyed it. Frames are listed from construction on, so one may
    // not have a window yet.
    if (!StillAFrame(pFrameWnd) || !pFrameWnd->m_hWnd || pFrameWnd == pMainWnd) continue;
    // m_nShowDelay holds -1 for nothing pending, SW_HIDE (0) for a delayed hide and a positive
    // command for a delayed show. A hide is carried out before the update, a show after it.
    if (pFrameWnd->m_nShowDelay == SW_HIDE) pFrameWnd->ShowWindow(pFrameWnd->m_nShowDelay);
    // A hidden frame about to be shown is updated too, so that it appears with its menus and bars
    // already in their current state.
    if (pFrameWnd->IsWindowVisible() || pFrameWnd->m_nShowDelay >= 0) {
      AfxCallWndProc(pFrameWnd, pFrameWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
      pFrameWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
    }
    // The update messages run arbitrary handlers, which may have destroyed the frame.
    if (!StillAFrame(pFrameWnd)) continue;
    if (pFrameWnd->m_nShowDelay > SW_HIDE) pFrameWnd->ShowWindow(pFrameWnd->m_nShowDelay);
    pFrameWnd->m_nShowDelay = -1;
  }
}

// Initializing this constant is what installs the hook, before main runs; the comma expression
// merely supplies the value true, which nothing reads.
[[maybe_unused]] const bool g_idleHookInstalled = (platform::SetAfxFrameIdleHook(&FrameIdle), true);

}  // namespace

// The previous frame is kept in the object itself, so scopes can nest as long as they end in
// reverse order and on the same thread, as they do for local variables.
CPushRoutingFrame::CPushRoutingFrame(CFrameWnd* pNewRoutingFrame) {
  m_pThreadState = AfxGetCurrentThreadState();
  m_pOldRoutingFrame = m_pThreadState->m_pRoutingFrame;
  m_pThreadState->m_pRoutingFrame = pNewRoutingFrame;
}
CPushRoutingFrame::~CPushRoutingFrame() { m_pThreadState->m_pRoutingFrame = m_pOldRoutingFrame; }

CPushRoutingView::CPushRoutingView(CView* pNewRoutingView) {
  m_pThreadState = AfxGetCurrentThreadState();
  m_pOldRoutingView = m_pThreadState->m_pRoutingView;
  m_pThreadState->m_pRoutingView = pNewRoutingView;
}
CPushRoutingView::~CPushRoutingView() { m_pThreadState->m_pRoutingView = m_pOldRoutingView; }

// A frame enters the list when it is constructed, not when its window is created, and belongs to
// the constructing thread for idle processing.
CFrameWnd::CFrameWnd() {
  FrameList& l = Frames();
  std::lock_guard<std::mutex> guard(l.lock);
  l.frames.emplace_back(this, ::GetCurrentThreadId());
}

CFrameWnd::~CFrameWnd() {
  {
    // The inner block releases the lock before the bars are visited.
    FrameList& l = Frames();
    std::lock_guard<std::mutex> guard(l.lock);
    l.frames.erase(std::remove_if(l.frames.begin(), l.frames.end(), [this](const auto& e) { return e.first == this; }),
                   l.frames.end());
  }
  // The control bars outliving the frame must not reach back to it.
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    // A bar that has since been docked in another frame keeps its site; only pointers to this
    // frame are cleared.
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar->m_pDockSite == this) pBar->m_pDockSite = nullptr;
  }
}

// ---- Creation ----

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = nullptr;
  if (lpszMenuName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, reinterpret_cast<LPCSTR>(RT_MENU));
    hMenu = ::LoadMenuA(hInst, lpszMenuName);
    if (!hMenu) {
      // A frame whose menu is missing is not created (the caller's
      // resources are incomplete).
      PostNcDestroy();
      // PostNcDestroy has deleted the object unless a derived class overrides it, so nothing may
      // touch a member from here on, and the caller must drop its pointer when Create returns
      // FALSE.
      return FALSE;
    }
  }
  // Set before the window exists, so that handlers running during creation already see the title.
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  // The default rectangle asks the system for both place and size.
  int cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  // Each size is judged by its own edge: (10, 20, 110, 70) gives 100 by 50, while rectDefault
  // passes CW_USEDEFAULT on. Subtracting there would overflow, because CW_USEDEFAULT is the
  // smallest int.
  int cy = rect.top == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  // pContext travels as the creation parameter and comes back in OnCreate as lpCreateParams, so it
  // has to stay valid only until this call returns.
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                platform::AfxHwndOf(pParentWnd), hMenu, static_cast<LPVOID>(pContext))) {
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

// Finds the class the frame would use anyway by running PreCreateWindow on an otherwise blank
// structure, then registers a variant that differs in its icon. Null means there is no icon, no
// known class or an icon that already matches; Create then leaves the choice to PreCreateWindow.
LPCSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
  HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCE(nIDResource));
  if (!hIcon) return nullptr;
  CREATESTRUCT cs{};
  cs.style = (LONG)dwDefaultStyle;
  PreCreateWindow(cs);
  WNDCLASSA wndcls{};
  if (cs.lpszClass && ::GetClassInfoA(AfxGetInstanceHandle(), cs.lpszClass, &wndcls) && wndcls.hIcon != hIcon)
    return AfxRegisterWndClass(wndcls.style, wndcls.hCursor, wndcls.hbrBackground, hIcon);
  return nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFullString;
  // Part 0 is the text before the first '\n': "Editor\nText" gives "Editor". If the string is
  // missing, the title set earlier stays.
  if (strFullString.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, strFullString, 0);
  AfxRegisterLibraryClasses(AFX_CLASSES_FRAME_OR_VIEW);
  LPCSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
  // Create assigns its window name to m_strTitle, so it is given a separate copy rather than the
  // member's own buffer.
  CString strTitle = m_strTitle;
  // The same id names the menu, so a missing menu makes the whole load fail. After a failure the
  // object may be gone, which is why no member is touched before returning.
  if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0L,
              pContext))
    return FALSE;
  // Remembered so that OnDestroy can put this menu back if another one is attached by then.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  // The result is ignored: a frame without an accelerator table still loads.
  LoadAccelTable(MAKEINTRESOURCE(nIDResource));
  // Without a creation context nobody else will start the views.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
  if (m_hAccelTable) return FALSE;  // only once
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, reinterpret_cast<LPCSTR>(RT_ACCELERATOR));
  m_hAccelTable = ::LoadAcceleratorsA(hInst, lpszResourceName);
  return m_hAccelTable != nullptr;
}

// Runs for the real creation and also for GetIconWndClass's trial structure, where only the style
// is filled in. An override must cope with both and set lpszClass if it wants its own class.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    AfxRegisterLibraryClasses(AFX_CLASSES_FRAME_OR_VIEW);
    cs.lpszClass = kLibraryFrameOrViewClass;
  }
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  // The sunken edge goes to the view when it has one (CreateView).
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// Returning -1 makes the system abandon the window, so a failed view ends in Create returning
// FALSE. The idle prompt is posted rather than sent, so it is handled only once messages are being
// dispatched again.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, pContext)) return -1;
  // The idle prompt once the frame is up, and its children in place.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) {
    // This id ties the view to the layout: RecalcLayout gives the pane with it the space the bars
    // leave, and InitialUpdateFrame looks the view up by it.
    if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* pObject = pContext->m_pNewViewClass->CreateObject();
  // Any CWnd class will do here, not just a CView. An object of another kind is deleted, and
  // deleting null is harmless.
  if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
    delete pObject;
    return nullptr;
  }
  CWnd* pView = static_cast<CWnd*>(pObject);
  if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
    // A view that failed before its window existed deletes itself only
    // when its PostNcDestroy ran; Create reported the failure either way.
    return nullptr;
  }
  // If the view has a sunken edge, the frame gives up its own, or two would be drawn.
  // SWP_FRAMECHANGED makes the system recompute the client area for the new border.
  if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return pView;
}

void CFrameWnd::PostNcDestroy() {
  // Frames are always on the heap and go with their window.
  delete this;
}

void CFrameWnd::OnDestroy() {
  // The default menu is the frame's to destroy; a shared one is not.
  if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
  if (m_cModalStack > 0) {
    // Collapses nested modal states so that one EndModalState reaches zero: a count of 3 becomes
    // 1, then 0, and the windows disabled by the frame are enabled again.
    m_cModalStack = 1;
    EndModalState();
  }
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pMainWnd == this) pApp->WinHelp(0, 0x0002 /* HELP_QUIT */);
  CWnd::OnDestroy();
}

// ---- Layout ----

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving the children can send sizes that lead back here. Such a nested call is dropped, not
  // queued.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  // The bars take their strips, and the pane gets the rest less the border space in m_rectBorder.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// For borderSet the result tells whether the space changed, not whether it was accepted. Nothing
// is laid out here, so a caller that gets TRUE still has to call RecalcLayout for the change to
// show.
BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
  switch (nBorderCmd) {
    case borderGet:
      // reposQuery only computes the free rectangle; no window moves.
      if (lpRectBorder) RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder);
      return TRUE;
    case borderRequest:
      return TRUE;
    case borderSet:
      if (!lpRectBorder) {
        if (!m_rectBorder.IsRectNull()) {
          m_rectBorder.SetRectEmpty();
          return TRUE;
        }
        return FALSE;
      }
      if (!::EqualRect(&m_rectBorder, lpRectBorder)) {
        m_rectBorder = *lpRectBorder;
        return TRUE;
      }
      return FALSE;
    default:
      return TRUE;
  }
}

void CFrameWnd::BringToTop(int nCmdShow) {
  if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA &&
      nCmdShow != SW_SHOWNOACTIVATE) {
    // With a dialog open over the frame, the dialog is raised rather than the frame beneath it.
    HWND hWndLastPop = ::GetLastActivePopup(m_hWnd);
    ::BringWindowToTop(hWndLastPop ? hWndLastPop : m_hWnd);
  }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 asks for whatever makes the frame usable: a hidden frame is shown normally, a minimized one
  // restored, and a frame already in view keeps -1, so it is raised without a ShowWindow call.
  if (nCmdShow == -1) {
    if (!IsWindowVisible())
      nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      nCmdShow = SW_RESTORE;
  }
  BringToTop(nCmdShow);
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    BringToTop(nCmdShow);
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* pView = nullptr;
  // If a view is already active, pView stays null and the activation calls below are skipped.
  if (!GetActiveView()) {
    CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
      pView = static_cast<CView*>(pWnd);
      // No notification yet: the view is told of its activation at the end, after WM_INITIALUPDATE
      // has let it prepare and the frame has been shown.
      SetActiveView(pView, FALSE);
    }
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (pView) pView->OnActivateFrame(WA_INACTIVE, this);
    // The main window shows the way the program was started, once.
    int nCmdShow = -1;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
      nCmdShow = pApp->m_nCmdShow;
      // Using up the start command keeps a later call from, say, minimizing the main window again.
      pApp->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (pView) pView->OnActivateView(TRUE, pView, pView);
  }
  if (pDoc) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

// ---- Views ----

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // Cleared while the old view is being told, so that a non-null value afterwards can only come
  // from a nested SetActiveView, whose choice then wins.
  m_pViewActive = nullptr;
  if (pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  // The old view's deactivation may have chosen another view itself.
  if (m_pViewActive) return;
  // Set before the notification, so that the handler already finds the new view through
  // GetActiveView. bNotify silences just this second call; the old view is told in either case.
  m_pViewActive = pViewNew;
  if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* pView = GetActiveView();
  return pView ? pView->GetDocument() : nullptr;
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // The active view paints all of the client area it covers.
  if (m_pViewActive) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

// ---- Control bars ----

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  // Adding a bar twice has no effect, which lets DockControlBar add it on every docking. The list
  // holds plain pointers and does not own the bars.
  if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  // A window without a control id reports 0, so a search for 0 could match an arbitrary bar.
  if (nID == 0) return nullptr;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar->m_hWnd && (UINT)AfxGetDlgCtrlID(pBar->m_hWnd) == nID) return pBar;
  }
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  // The layout to redo is that of the frame the bar sits in, which need not be this one.
  CFrameWnd* pParentFrame = pBar->GetDockingFrame();
  if (!pParentFrame) pParentFrame = this;
  if (bDelay) {
    // Nothing changes on screen yet; the show state and the layout both wait for idle time, so
    // several bars can change at the cost of one layout.
    pBar->DelayShow(bShow);
    pParentFrame->DelayRecalcLayout();
  } else {
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    pBar->DelayShow(bShow);  // clears a contradicting delayed show
    // Hiding a floating bar frees no strip in a frame, so that one case needs no layout.
    if (bShow || !pBar->IsFloating()) pParentFrame->RecalcLayout(FALSE);
  }
}

// Zero does not forbid docking: DockControlBar reads it as any side.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
  if (!pBar || !pBar->m_hWnd) return;
  DWORD dwSide = 0;
  // An explicit dock bar id decides the side without consulting the dock styles; any other id,
  // including the default 0, leaves the choice to the search below.
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: dwSide = CBRS_ALIGN_TOP; break;
    case AFX_IDW_DOCKBAR_BOTTOM: dwSide = CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: dwSide = CBRS_ALIGN_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: dwSide = CBRS_ALIGN_RIGHT; break;
    default: {
      // The first side, in the order top, bottom, left, right, that both
      // the bar and the frame accept.
      DWORD dwAllowed = pBar->m_dwDockStyle & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
      for (DWORD side : {(DWORD)CBRS_ALIGN_TOP, (DWORD)CBRS_ALIGN_BOTTOM, (DWORD)CBRS_ALIGN_LEFT,
                         (DWORD)CBRS_ALIGN_RIGHT})
        if (dwAllowed & side) {
          dwSide = side;
          break;
        }
      // With no side in common the bar keeps the side it has. For a bar that accepts left and
      // right in a frame that accepts any side, the search has already settled on left.
      if (!dwSide) dwSide = pBar->m_dwStyle & CBRS_ALIGN_ANY;
      break;
    }
  }
  if (!dwSide) return;
  // A floating bar comes back into the frame.
  if (::GetParent(pBar->m_hWnd) != m_hWnd) {
    // The old parent must be read before SetParent replaces it.
    HWND hOldParent = ::GetParent(pBar->m_hWnd);
    pBar->SetParent(this);
    CWnd* pOld = CWnd::FromHandlePermanent(hOldParent);
    // The mini frame goes only after the bar has moved out, because destroying a window destroys
    // its children with it.
    if (pOld && pOld->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) pOld->DestroyWindow();
  }
  DWORD dwOld = pBar->m_dwStyle;
  // Clears the old side and the floating bit together, so that exactly one new side remains; the
  // old style is kept for OnBarStyleChange to compare.
  pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | dwSide;
  pBar->m_pDockSite = this;
  AddControlBar(pBar);
  pBar->OnBarStyleChange(dwOld, pBar->m_dwStyle);
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (!pBar || !pBar->m_hWnd) return;
  // A small tool window holds the bar while it floats.
  CMiniFrameWnd* pFloat = new CMiniFrameWnd;
  CString strTitle;
  pBar->GetWindowText(strTitle);
  DWORD dwOld = pBar->m_dwStyle;
  // The floating style is set before measuring, so that the bar is measured in the state it is
  // going to have.
  pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING;
  CSize size = pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  // The client area is at least 40 by 16: a bar of 120 by 10 at (100, 50) gives (100, 50, 220,
  // 66), which is then enlarged by the caption and borders.
  CRect rect(point.x, point.y, point.x + std::max<int>(size.cx, 40), point.y + std::max<int>(size.cy, 16));
  ::AdjustWindowRectEx(&rect, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
  if (!pFloat->CreateEx(0, nullptr, strTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE, rect, this)) {
    pBar->m_dwStyle = dwOld;
    return;
  }
  pBar->SetParent(pFloat);
  pBar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  pBar->OnBarStyleChange(dwOld, pBar->m_dwStyle);
  pFloat->ShowWindow(SW_SHOWNA);
  // The view takes over the strip the bar has left.
  RecalcLayout();
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
  // The frame's owned tool windows follow its activation, enabling and
  // visibility.
  CWnd* pParent = (GetStyle() & WS_CHILD) ? GetTopLevelParent() : this;
  if (!pParent) return;
  HWND hParent = pParent->m_hWnd;
  if (dwFlags & (FS_DEACTIVATE | FS_ACTIVATE)) {
    // If both flags are given, deactivation wins.
    BOOL bActivate = !(dwFlags & FS_DEACTIVATE);
    BOOL bEnabled = pParent->IsWindowEnabled();
    if (bActivate && bEnabled && pParent != this) {
      pParent->m_nFlags |= WF_STAYACTIVE;
      pParent->SendMessage(WM_NCACTIVATE, TRUE);
      pParent->m_nFlags &= ~WF_STAYACTIVE;
    } else {
      // A top-level frame comes here even when it is being activated. FALSE does no harm then:
      // OnActivate has set WF_STAYACTIVE, and OnNcActivate turns the value back to TRUE while the
      // frame is enabled.
      pParent->SendMessage(WM_NCACTIVATE, FALSE);
    }
  }
  HWND hDesktop = ::GetDesktopWindow();
  for (HWND hWnd = ::GetWindow(hDesktop, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    // Only windows owned directly by the parent and wrapped by a permanent CWnd are told; other
    // programs' windows are passed over.
    if (hWnd != hParent && ::GetWindow(hWnd, GW_OWNER) == hParent && CWnd::FromHandlePermanent(hWnd))
      ::SendMessageA(hWnd, WM_FLOATSTATUS, dwFlags, 0);
  }
}

void CFrameWnd::ShowOwnedWindows(BOOL bShow) {
  HWND hDesktop = ::GetDesktopWindow();
  for (HWND hWnd = ::GetWindow(hDesktop, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (hWnd == m_hWnd || ::GetWindow(hWnd, GW_OWNER) != m_hWnd) continue;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) continue;
    // WF_TEMPHIDE marks the windows hidden by this method, so showing brings back exactly those
    // and not ones that were hidden before.
    if (bShow && (pWnd->m_nFlags & WF_TEMPHIDE)) {
      pWnd->ShowWindow(SW_SHOWNOACTIVATE);
      pWnd->m_nFlags &= ~WF_TEMPHIDE;
    } else if (!bShow && pWnd->IsWindowVisible()) {
      pWnd->ShowWindow(SW_HIDE);
      pWnd->m_nFlags |= WF_TEMPHIDE;
    }
  }
}

// ---- Activation ----

BOOL CFrameWnd::IsFrameActive() const {
  HWND hActive = ::GetActiveWindow();
  // Ownership is followed for one level only: a window owned by one of the frame's tool windows
  // does not count.
  return hActive == m_hWnd || (hActive && ::GetWindow(hActive, GW_OWNER) == m_hWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  CFrameWnd* pTopLevel = (GetStyle() & WS_CHILD) ? this : GetTopLevelFrame();
  if (!pTopLevel) pTopLevel = this;
  // The window that is active after the change: the other one when this frame loses activation,
  // this frame otherwise. It is null when no window of ours is known to take over, and the title
  // bar then goes inactive.
  CWnd* pActive = nState == WA_INACTIVE ? pWndOther : this;
  // The title bar stays active while the activation is within the frame or
  // one of its tool windows that keeps the frame active.
  BOOL bStayActive = FALSE;
  if (pActive && pActive->m_hWnd) {
    CWnd* pActiveTop = pActive->GetTopLevelFrame();
    bStayActive = pTopLevel == pActive ||
                  (pTopLevel == pActiveTop && (pActive == pTopLevel || pActive->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) != 0));
    // Accepts a tool window that answers FS_SYNCACTIVE and is owned by this top-level frame, even
    // though its own top-level frame is a different one.
    if (!bStayActive && pActive->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) != 0 &&
        ::GetWindow(pActive->m_hWnd, GW_OWNER) == pTopLevel->m_hWnd)
      bStayActive = TRUE;
  }
  pTopLevel->m_nFlags &= ~WF_STAYACTIVE;
  // The flag must be settled before NotifyFloatingWindows, whose WM_NCACTIVATE reaches
  // OnNcActivate, where it is read.
  if (bStayActive) pTopLevel->m_nFlags |= WF_STAYACTIVE;
  pTopLevel->NotifyFloatingWindows(bStayActive ? FS_ACTIVATE : FS_DEACTIVATE);

  CView* pActiveView = GetActiveView();
  if (!pActiveView) {
    CFrameWnd* pFrame = GetActiveFrame();
    if (pFrame) pActiveView = pFrame->GetActiveView();
  }
  if (pActiveView) {
    // A minimized frame does not activate its view, but the view still hears of the frame's change
    // of state below.
    if (nState != WA_INACTIVE && !bMinimized) pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    pActiveView->OnActivateFrame(nState, this);
  }
}

void CFrameWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CWnd::OnActivateApp(bActive, dwThreadID);
  // Floating tool windows hide while another program is active.
  if (!(GetStyle() & WS_CHILD)) NotifyFloatingWindows(bActive ? FS_SHOW : FS_HIDE);
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive) {
  if (m_nFlags & WF_STAYACTIVE) bActive = TRUE;
  // Tested last, so a disabled frame is drawn inactive even when WF_STAYACTIVE is set.
  if (!IsWindowEnabled()) bActive = FALSE;
  // Not through Default(): the activation drawn is the one decided here.
  return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0L);
}

void CFrameWnd::OnEnable(BOOL bEnable) {
  // Disabling again from here brings a nested call with FALSE, which takes the normal path below,
  // so this does not recurse further.
  if (bEnable && (m_nFlags & WF_STAYDISABLED)) {
    // A modal state keeps the frame disabled.
    EnableWindow(FALSE);
    ::SetFocus(nullptr);
    return;
  }
  CWnd::OnEnable(bEnable);
  if (!(GetStyle() & WS_CHILD)) {
    // While disabled the caption was drawn inactive, so it has to be redrawn when the frame is
    // enabled.
    if (bEnable && (m_nFlags & WF_STAYACTIVE)) SendMessage(WM_NCACTIVATE, TRUE);
    NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
  }
}

LRESULT CFrameWnd::OnActivateTopLevel(WPARAM wParam, LPARAM lParam) {
  CWnd::OnActivateTopLevel(wParam, lParam);
  // Leaving the program ends help mode.
  if (LOWORD(wParam) == WA_INACTIVE) ExitHelpMode();
  return 0;
}

// ---- The modal state ----

void CFrameWnd::BeginModalState() {
  // Only the outermost call disables anything; nested calls just count.
  if (m_cModalStack++ > 0) return;
  // Disable every enabled window of ours that belongs to this frame's tree,
  // remembering which, so EndModalState enables exactly those.
  CWnd* pParent = GetTopLevelParent();
  if (!pParent) pParent = this;
  // The handles are collected before any window is disabled, since disabling sends messages whose
  // handlers could disturb the walk. Windows already disabled are left out, and a nonzero answer
  // to WM_DISABLEMODAL lets a window opt out.
  std::vector<HWND> list;
  HWND hDesktop = ::GetDesktopWindow();
  for (HWND hWnd = ::GetWindow(hDesktop, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (::IsWindowEnabled(hWnd) && CWnd::FromHandlePermanent(hWnd) &&
        (hWnd == pParent->m_hWnd || AfxIsDescendant(pParent->m_hWnd, hWnd)) &&
        ::SendMessageA(hWnd, WM_DISABLEMODAL, 0, 0) == 0)
      list.push_back(hWnd);
  }
  for (HWND hWnd : list) {
    ::EnableWindow(hWnd, FALSE);
    if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) pWnd->m_nFlags |= WF_MODALDISABLE;
  }
  m_disabledByModal = std::move(list);
}

void CFrameWnd::EndModalState() {
  // A call without a matching BeginModalState is ignored. After two begins the first end takes the
  // count from 2 to 1 and returns; the second reaches 0 and enables the windows.
  if (m_cModalStack == 0 || --m_cModalStack > 0) return;
  for (HWND hWnd : m_disabledByModal) {
    // A window may have been destroyed during the modal state.
    if (!::IsWindow(hWnd)) continue;
    if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) pWnd->m_nFlags &= ~WF_MODALDISABLE;
    ::EnableWindow(hWnd, TRUE);
  }
  m_disabledByModal.clear();
}

// ---- Closing ----

void CFrameWnd::OnClose() {
  if (m_lpfnCloseProc) {
    // Closing in print preview leaves the preview.
    m_lpfnCloseProc(this);
    return;
  }
  CDocument* pDocument = GetActiveDocument();
  if (pDocument && !pDocument->CanCloseFrame(this)) return;
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pMainWnd == this) {
    // With an active document CanCloseFrame has already had its say; without one, every modified
    // document is asked about here, and a refusal keeps the program open.
    if (!pDocument && !pApp->SaveAllModified()) return;
    // The program's windows go out of sight before its documents close.
    ShowOwnedPopups(FALSE);
    ShowWindow(SW_HIDE);
    pApp->CloseAllDocuments(FALSE);
    if (!AfxOleCanExitApp()) {
      ShowWindow(SW_SHOW);
      return;
    }
    // Closing the documents may have destroyed the main window already.
    if (!pApp->m_pMainWnd) {
      // The frame itself may be deleted by now, so this path uses only the application object.
      AfxPostQuitMessage(0);
      return;
    }
  }
  // The frame being the document's last: the document closes (and with it
  // the frame).
  if (pDocument && pDocument->m_bAutoDelete) {
    // The document counts as shown elsewhere as soon as one of its views sits in another frame.
    // Then only this frame is destroyed, after PreCloseFrame has told the document.
    BOOL bOtherFrame = FALSE;
    for (POSITION pos = pDocument->GetFirstViewPosition(); pos;) {
      CView* pView = pDocument->GetNextView(pos);
      if (pView->GetParentFrame() != this) {
        bOtherFrame = TRUE;
        break;
      }
    }
    if (!bOtherFrame) {
      pDocument->OnCloseDocument();
      // Closing the document may have deleted this frame, so nothing may follow.
      return;
    }
    pDocument->PreCloseFrame(this);
  }
  DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession() {
  CWinApp* pApp = AfxGetApp();
  // Only the main window asks about saving, so the user is not asked once for every frame.
  if (pApp && pApp->m_pMainWnd == this) return pApp->SaveAllModified();
  return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding) {
  // FALSE means the session goes on after all, so nothing is closed.
  if (!bEnding) return;
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pMainWnd == this) {
    AfxOleSetUserCtrl(TRUE);
    pApp->CloseAllDocuments(TRUE);
    // Called from here because the system may end the process once this message is handled, before
    // the message loop returns.
    pApp->ExitInstance();
  }
}

// ---- Print preview ----

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
  if (!pState) return;
  // The standard bars (the first 32 ids) hide or come back.
  DWORD dwOldStates = 0;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    UINT nID = pBar->m_hWnd ? (UINT)AfxGetDlgCtrlID(pBar->m_hWnd) : 0;
    if (nID >= AFX_IDW_CONTROLBAR_FIRST && nID <= AFX_IDW_CONTROLBAR_FIRST + 31) {
      // One bit per bar: the bar with id AFX_IDW_CONTROLBAR_FIRST + 1 has mask 2, and the last, at
      // + 31, uses the top bit of the DWORD.
      DWORD dwMask = 1UL << (nID - AFX_IDW_CONTROLBAR_FIRST);
      if (pBar->IsVisible()) dwOldStates |= dwMask;
      ShowControlBar(pBar, (pState->dwStates & dwMask) != 0, TRUE);
    }
  }
  // dwStates is swapped: it comes in as the visibility wanted and goes out as the visibility
  // found. Passing the same structure when leaving preview therefore restores the bars.
  pState->dwStates = dwOldStates;
  if (bPreview) {
    m_lpfnCloseProc = pState->lpfnCloseProc;
    ShowOwnedWindows(FALSE);
    if (HWND hWnd = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane)) ::ShowWindow(hWnd, SW_HIDE);
    pState->hMenu = ::GetMenu(m_hWnd);
    if (pState->hMenu) {
      Invalidate();
      ::SetMenu(m_hWnd, nullptr);
      // Drops a pending idle menu update, which could otherwise put a menu back during preview.
      m_nIdleFlags &= ~idleMenu;
    }
    pState->hAccelTable = m_hAccelTable;
    // With no table the frame's shortcut keys are off during preview; the saved handle returns on
    // leaving.
    m_hAccelTable = nullptr;
  } else {
    m_lpfnCloseProc = nullptr;
    if (pState->hMenu) {
      Invalidate();
      ::SetMenu(m_hWnd, pState->hMenu);
    }
    // Laid out before the main pane is shown, so that it appears at its final place.
    if (!IsIconic()) RecalcLayout();
    if (HWND hWnd = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane)) ::ShowWindow(hWnd, SW_SHOW);
    m_hAccelTable = pState->hAccelTable;
    ShowOwnedWindows(TRUE);
  }
  RecalcLayout();
}
