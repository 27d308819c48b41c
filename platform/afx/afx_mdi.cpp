/*
 * Runs the multiple-document interface on top of the system's MDI client: the frame creates the
 * client window, document windows are created by messages to it, and the client alone knows which
 * one is active. MDIGetActive turns that answer into an object, and command routing, titles, menus
 * and key handling in the frame start from it. Commands and keys go to the active document window
 * before the frame. On activation a document window puts its own menu in the frame through the
 * client, and the frame's default menu returns when the last one goes. Menu handles stay shared,
 * so they are swapped here and not destroyed.
 */
#include "platform/afx/afx_mdi.h"

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_doc_template.h"
#include "platform/afx/afx_view.h"

// The runtime class data made here is what the IsKindOf checks below test against, and it lets
// CreateNewChild build a window from a CRuntimeClass alone.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_MENUCHAR()
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SIZE()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

// ---- CMDIFrameWnd ----

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A class chosen by a derived window is kept. Otherwise the library class is registered before
  // its name is used, since window creation looks the name up.
  if (!cs.lpszClass) {
    AfxRegisterLibraryClasses(AFX_CLASSES_MDI_FRAME);
    cs.lpszClass = kLibraryMDIFrameClass;
  }
  CFrameWnd::PreCreateWindow(cs);
  // The client window carries the sunken edge.
  cs.dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
  return TRUE;
}

// The default menu is read only after the base call, because the window and its menu bar do not
// exist before it. OnDestroy and OnUpdateFrameMenu later hand this same handle back to the client.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  // The menu shown while no document window is active.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  HMENU hWindowMenu = nullptr;
  if (!m_hMenuDefault) {
    // The window menu is by convention the one left of the last (Help).
    HMENU hMenu = ::GetMenu(m_hWnd);
    // With File, Edit, Window and Help the count is 4, so index 2, Window, is taken. A bar with a
    // single item gives -1, as a missing bar does, and the client then starts without a window
    // menu.
    int iMenu = hMenu ? ::GetMenuItemCount(hMenu) - 2 : -1;
    if (iMenu >= 0) hWindowMenu = ::GetSubMenu(hMenu, iMenu);
  }
  return CreateClient(lpcs, hWindowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, HMENU hWindowMenu) {
  // One client for each frame: a second call fails and leaves the existing client as it is.
  if (m_hWndMDIClient) return FALSE;
  DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
  DWORD dwExStyle = WS_EX_CLIENTEDGE;
  CLIENTCREATESTRUCT ccs;
  ccs.hWindowMenu = hWindowMenu;
  // The client numbers its document windows upwards from this id, and picking one in the window
  // menu sends that number to the frame as a WM_COMMAND. OnCommand passes such ids back to the
  // client.
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  if (lpCreateStruct && (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL))) {
    // The frame's scroll bars belong to the client.
    dwStyle |= (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL));
    // The bits are taken off the frame once the client has them, or both windows would show scroll
    // bars. SWP_FRAMECHANGED makes the system work out the frame's borders again.
    ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
  }
  platform::controls::EnsureMdiClientClass();
  // The client starts with no size, because the frame's layout gives it one later. For a child
  // window the menu argument carries the window id, here that of the first pane. The client reads
  // ccs while it is being created, so a local is enough.
  m_hWndMDIClient = ::CreateWindowExA(dwExStyle, "MDIClient", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                      reinterpret_cast<HMENU>((UINT_PTR)AFX_IDW_PANE_FIRST), AfxGetInstanceHandle(),
                                      &ccs);
  if (!m_hWndMDIClient) return FALSE;
  ::BringWindowToTop(m_hWndMDIClient);
  return TRUE;
}

// DefFrameProc needs the client's handle as well as the frame's, since it forwards some messages,
// such as menu mnemonics and the window menu's commands, to the client.
LRESULT CMDIFrameWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, nMsg, wParam, lParam);
}

void CMDIFrameWnd::OnSize(UINT nType, int, int) {
  // Not the default: it would stretch the client over the control bars.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// WM_DESTROY reaches a parent before its children are destroyed, so the client can normally still
// take the message. The IsWindow test covers a client that has gone earlier. Nothing is sent when
// the default menu is already in place.
void CMDIFrameWnd::OnDestroy() {
  // The MDI client added to the menu; it takes its additions back.
  if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault && m_hWndMDIClient && ::IsWindow(m_hWndMDIClient))
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(m_hMenuDefault), 0);
  CFrameWnd::OnDestroy();
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The active document window first.
  CMDIChildWnd* pActiveChild = MDIGetActive();
  // The message is handed to the child's window procedure directly, and a result other than zero
  // counts as handled, which keeps the frame from running the same command again.
  if (pActiveChild && AfxCallWndProc(pActiveChild, pActiveChild->m_hWnd, WM_COMMAND, wParam, lParam) != 0)
    return TRUE;
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  // The window menu's document items and the system commands of a
  // maximised document belong to the client.
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  // A null lParam means a menu or an accelerator, not a control. Ids with the top four bits set go
  // to the client: 0xFF01 masks to 0xF000 and is passed on, while 0xE130 masks to 0xE000 and is
  // reported as unhandled.
  if (!hWndCtrl && (LOWORD(wParam) & 0xF000) == 0xF000) {
    DefWindowProc(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  if (pActiveChild) {
    // The push object lives only inside this block, so its destructor has run before the frame
    // tries the command itself.
    CPushRoutingFrame push(this);
    if (pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The order decides who wins a key: the active document window's accelerators come before the
// frame's own, and the client's built-in keys come last. CWnd's version is called directly so that
// the frame's table is not tried ahead of the child's.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CMDIChildWnd* pActiveChild = MDIGetActive();
  if (pActiveChild && pActiveChild->PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    if (m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    // Ctrl+F4, Ctrl+F6 and the document window's system menu.
    if (!GetActiveView() && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
      return TRUE;
  }
  return FALSE;
}

// Null covers several cases: no client yet, no document window, a window without a permanent
// object of the right class, and a hidden window that merely remains active for the client.
// Callers have to test for it.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (!m_hWndMDIClient) {
    if (pbMaximized) *pbMaximized = FALSE;
    return nullptr;
  }
  // The client writes the maximised flag itself through the pointer sent as lParam, and accepts a
  // null pointer when the caller does not want it.
  HWND hWnd = reinterpret_cast<HWND>(
      ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
  // The permanent map is searched so that no temporary wrapper is made; a window that was not
  // created through this library gives null.
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) return nullptr;
  CMDIChildWnd* pChild = static_cast<CMDIChildWnd*>(pWnd);
  // The last document window hidden is still the client's active one.
  if (pChild->m_bPseudoInactive && (pChild->GetStyle() & WS_VISIBLE) == 0) {
    // The flag is cleared along with the result, so that ActivateFrame does not open a new window
    // maximised on account of a hidden one.
    if (pbMaximized) *pbMaximized = FALSE;
    return nullptr;
  }
  return pChild;
}

// The result is not null: without an active document window the frame stands for itself.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  return pActiveChild ? static_cast<CFrameWnd*>(pActiveChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  // A document found by the frame itself takes precedence; the active document window is asked
  // only when there is none.
  if (CDocument* pDoc = CFrameWnd::GetActiveDocument()) return pDoc;
  CMDIChildWnd* pActiveChild = MDIGetActive();
  return pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(platform::AfxHwndOf(pWndActivate)), 0);
}
void CMDIFrameWnd::MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(platform::AfxHwndOf(pWnd)), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// The nonzero lParam reverses the direction of WM_MDINEXT. The null wParam makes the client start
// from its active window, as in MDINext.
void CMDIFrameWnd::MDIPrev() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(platform::AfxHwndOf(pWnd)), 0);
}
// Gives back the frame menu that was in use before. The message does not repaint the bar, so
// DrawMenuBar has to follow, as it does in OnMDIActivate.
HMENU CMDIFrameWnd::MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu) {
  return reinterpret_cast<HMENU>(::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hFrameMenu),
                                                reinterpret_cast<LPARAM>(hWindowMenu)));
}
// The zero sent here equals MDITILE_VERTICAL, so this form places the windows side by side.
void CMDIFrameWnd::MDITile() { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, (WPARAM)nType, 0); }

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (!hMenuBar || !::IsMenu(hMenuBar)) return nullptr;
  // The popup holding one of the window commands, from the right.
  for (int iItem = ::GetMenuItemCount(hMenuBar); iItem-- > 0;) {
    HMENU hMenuPop = ::GetSubMenu(hMenuBar, iItem);
    // A bar item that is a plain command has no popup and is passed over.
    if (!hMenuPop) continue;
    int iItemMax = ::GetMenuItemCount(hMenuPop);
    for (int iItemPop = 0; iItemPop < iItemMax; iItemPop++) {
      // An item that opens a further popup reports -1 as its id, which lies above the range, so
      // nested popups do not match and are not searched.
      UINT nID = ::GetMenuItemID(hMenuPop, iItemPop);
      if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST) return hMenuPop;
    }
  }
  return nullptr;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // This style bit switches title updates on. CMDIChildWnd::DestroyWindow clears it for a while to
  // hold them back.
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CMDIChildWnd* pActiveChild = nullptr;
  // The base version is named on purpose: the override in this class would fall back to the active
  // child's document and hide the difference between the two sources.
  CDocument* pDocument = CFrameWnd::GetActiveDocument();
  // A maximised document window's name is the client's to show.
  if (bAddToTitle && (pActiveChild = MDIGetActive()) != nullptr && (pActiveChild->GetStyle() & WS_MAXIMIZE) == 0 &&
      (pDocument || (pDocument = pActiveChild->GetActiveDocument()) != nullptr)) {
    UpdateFrameTitleForDocument(pDocument->GetTitle());
  } else {
    // Reached without bAddToTitle, without an active child, with a maximised one, or without a
    // document. Since pActiveChild is assigned inside the condition above, it is still null when
    // bAddToTitle is FALSE. Only a child that is not maximised and has a title of its own supplies
    // text; the other cases pass null.
    CString strTitle;
    LPCSTR lpstrTitle = nullptr;
    if (pActiveChild && (pActiveChild->GetStyle() & WS_MAXIMIZE) == 0) {
      strTitle = pActiveChild->GetTitle();
      if (!strTitle.IsEmpty()) lpstrTitle = strTitle;
    }
    UpdateFrameTitleForDocument(lpstrTitle);
  }
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  CMDIChildWnd* pActiveWnd = MDIGetActive();
  if (pActiveWnd) {
    // The child is passed as the activated window and bActivate is TRUE, so it picks its menu just
    // as it does on a real activation.
    pActiveWnd->OnUpdateFrameMenu(TRUE, pActiveWnd, hMenuAlt);
  } else {
    // No window menu is sent along with this one, which leaves the client's current window menu
    // setting unchanged.
    if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt), 0);
  }
}

// The items are also disabled while the only document window is hidden, because MDIGetActive
// reports null for it.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    // ON_COMMAND_EX handlers return whether they took the command; FALSE lets routing go on to
    // other handlers.
    default: return FALSE;
  }
  return TRUE;
}

// Opens another window on the active document. Each step yields null when the one before it did,
// so a missing child, document or template ends in the same message as a failed creation.
void CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
  CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
  // The active child goes along as the existing window that the new one is to be modelled on.
  CFrameWnd* pFrame = pTemplate ? pTemplate->CreateNewFrame(pDocument, pActiveChild) : nullptr;
  if (!pFrame) {
    platform::AfxStandardMessageBox(AFX_IDP_COMMAND_FAILURE);
    return;
  }
  // The template is not null here, since a frame can only have come from it.
  pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

LRESULT CMDIFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
  // The mnemonic of a maximised document's system menu goes to the client.
  LRESULT lResult = CFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
  // A zero high word means the base found no match for the key. Default then sends the message
  // being handled through DefWindowProc, and so to DefFrameProc.
  if ((nFlags & MF_SYSMENU) && MDIGetActive() && HIWORD(lResult) == 0) lResult = Default();
  return lResult;
}

CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel) {
  CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
  if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
    // Covers an object of the wrong class as well as none at all, since deleting null does
    // nothing.
    delete pObject;
    return nullptr;
  }
  CMDIChildWnd* pFrame = static_cast<CMDIChildWnd*>(pObject);
  CCreateContext context;
  context.m_pCurrentFrame = this;
  // Set before LoadFrame because activation during creation already asks for the menu. LoadFrame
  // replaces both handles only if the context names a multiple-document template.
  pFrame->SetHandles(hMenu, hAccel);
  // The object is not deleted on failure: Create has already disposed of it through PostNcDestroy,
  // and pFrame must not be touched again.
  if (!pFrame->LoadFrame(nResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, &context)) return nullptr;
  pFrame->InitialUpdateFrame(nullptr, TRUE);
  return pFrame;
}

// ---- CMDIChildWnd ----

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

// The frame is two levels up, as the document window's parent is the client and the client's
// parent is the frame. The result is null when either link is missing, so callers test it.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND hWndMDIClient = ::GetParent(m_hWnd);
  CWnd* pWnd = hWndMDIClient ? CWnd::FromHandlePermanent(::GetParent(hWndMDIClient)) : nullptr;
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(pWnd) : nullptr;
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  // Without a given parent the thread's main window serves, provided it is an MDI frame.
  if (!pParentWnd) {
    CWinThread* pThread = AfxGetThread();
    CWnd* pMainWnd = pThread ? pThread->m_pMainWnd : nullptr;
    if (pMainWnd && pMainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) pParentWnd = static_cast<CMDIFrameWnd*>(pMainWnd);
  }
  if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
    // On failure the object is disposed of here, as callers such as CreateNewChild do not delete
    // it.
    PostNcDestroy();
    return FALSE;
  }
  // The client was created with no size; laying out the frame first gives it its real area before
  // it works out a default place for the new window.
  pParentWnd->RecalcLayout();

  CREATESTRUCT cs{};
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = rect.left;
  cs.y = rect.top;
  // CW_USEDEFAULT is a marker and not a coordinate, so it is passed on and not used in the
  // subtraction. A left of 10 and a right of 410 give a width of 400. Height follows the top edge
  // in the same way.
  cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  cs.cy = rect.top == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  cs.hwndParent = pParentWnd->m_hWnd;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Taken after PreCreateWindow so that a name changed there counts. OnUpdateFrameTitle uses it
  // for windows without a document.
  m_strTitle = cs.lpszName ? cs.lpszName : "";

  MDICREATESTRUCTA mcs{};
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  // The window is created hidden and not maximised. Both bits stay in cs.style and are applied
  // further down, once creation has succeeded.
  mcs.style = (DWORD)cs.style & ~(DWORD)(WS_MAXIMIZE | WS_VISIBLE);
  mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);

  // Created through the client; the creation hook attaches this object.
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  bool bInstalledHook = pThreadState->m_hCreationHook == nullptr;
  // Creations can nest: the window waiting for its handle is remembered here and put back after
  // the message, so an outer creation can carry on.
  CWnd* pOldInit = pThreadState->m_pWndCreating;
  AfxHookWindowCreate(this);
  HWND hWnd = reinterpret_cast<HWND>(
      ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  BOOL bHooked = AfxUnhookWindowCreate();
  pThreadState->m_pWndCreating = pOldInit;
  // The hook is removed only if this call found none on entry and no outer creation is still
  // waiting for it.
  if (bInstalledHook && pThreadState->m_hCreationHook && !pOldInit) {
    ::UnhookWindowsHookEx(pThreadState->m_hCreationHook);
    pThreadState->m_hCreationHook = nullptr;
  }
  if (!bHooked) {
    // No window was ever made: nothing will delete this object otherwise.
    PostNcDestroy();
    return FALSE;
  }
  // The object was already attached to a window, whose destruction has disposed of it. No member
  // may be used from here on, and a second PostNcDestroy would be wrong.
  if (!hWnd) return FALSE;

  if (cs.style & WS_VISIBLE) {
    ::BringWindowToTop(hWnd);
    if (cs.style & WS_MINIMIZE)
      ShowWindow(SW_SHOWMINIMIZED);
    else if (cs.style & WS_MAXIMIZE)
      ShowWindow(SW_SHOWMAXIMIZED);
    else
      ShowWindow(SW_SHOWNORMAL);
    // Activation follows showing, and the refresh message then makes the client rebuild its list
    // in the window menu.
    pParentWnd->MDIActivate(this);
    ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  dwDefaultStyle |= WS_CHILD;
  // The document type's menu and accelerators come from its template.
  if (pContext && pContext->m_pNewDocTemplate && pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
    CMultiDocTemplate* pTemplate = static_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate);
    // Both handles are borrowed from the template, so windows of one document type share them.
    m_hMenuShared = pTemplate->m_hMenuShared;
    m_hAccelTable = pTemplate->m_hAccelTable;
  }
  CString strFullString, strTitle;
  // The resource string has parts separated by newlines, and part 0 is the window title:
  // "Ledger\nSheet" gives "Ledger". If the string cannot be loaded the title stays empty.
  if (strFullString.LoadString(nIDResource)) AfxExtractSubString(strTitle, strFullString, 0);
  CMDIFrameWnd* pParent = nullptr;
  // A parent of another class is dropped, and Create then looks for the thread's main window.
  if (pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) pParent = static_cast<CMDIFrameWnd*>(pParentWnd);
  return Create(GetIconWndClass(dwDefaultStyle, nIDResource), strTitle, dwDefaultStyle, rectDefault, pParent,
                pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The creation context travels inside the client's MDICREATESTRUCT.
  MDICREATESTRUCTA* lpmcs = static_cast<MDICREATESTRUCTA*>(lpCreateStruct->lpCreateParams);
  CCreateContext* pContext = lpmcs ? reinterpret_cast<CCreateContext*>(lpmcs->lParam) : nullptr;
  return OnCreateHelper(lpCreateStruct, pContext);
}

// DefMDIChildProc does the work peculiar to document windows, such as keeping a maximised one
// fitted to the client, so unhandled messages must end here and not in the ordinary default
// procedure.
LRESULT CMDIChildWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcA(m_hWnd, nMsg, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // The frame's title must not flicker through the destruction.
  CMDIFrameWnd* pFrameWnd = GetMDIFrame();
  if (!pFrameWnd) return CFrameWnd::DestroyWindow();
  // The frame's handle and style are kept in locals because this object may be gone once
  // MDIDestroy returns; nothing after that call uses a member.
  HWND hWndFrame = pFrameWnd->m_hWnd;
  LONG dwStyle = ::GetWindowLongA(hWndFrame, GWL_STYLE);
  ::SetWindowLongA(hWndFrame, GWL_STYLE, dwStyle & ~(LONG)FWS_ADDTOTITLE);
  MDIDestroy();
  // The frame pointer is used again only if its window outlived the call.
  if (::IsWindow(hWndFrame)) {
    ::SetWindowLongA(hWndFrame, GWL_STYLE, dwStyle);
    // With the last document window gone the frame's own menu comes back
    // (whether or not the client told the window it lost the activation).
    if (!pFrameWnd->MDIGetActive()) {
      pFrameWnd->OnUpdateFrameMenu(nullptr);
      ::DrawMenuBar(hWndFrame);
    }
    pFrameWnd->OnUpdateFrameTitle(TRUE);
  }
  return TRUE;
}

// Destruction goes through the client so that it can activate another window and update its list.
void CMDIChildWnd::MDIDestroy() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // A document window has no menu: its accelerators act in the frame's name.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = GetDefaultAccelerator();
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The resulting WM_COMMAND goes to the frame, whose OnCommand offers it to the active document
    // window first. FALSE leaves the key to the frame's own table.
    return hAccel && pFrame && ::TranslateAcceleratorA(pFrame->m_hWnd, hAccel, pMsg);
  }
  return FALSE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  // Visibility is compared before and after, since only a real change calls for the activation
  // work at the end.
  BOOL bVisibleThen = (GetStyle() & WS_VISIBLE) != 0;
  CMDIFrameWnd* pFrameWnd = GetMDIFrame();
  // -1 means that the caller named no show state. If no rule below applies, it goes on to the base
  // unchanged.
  if (nCmdShow == -1 && pFrameWnd) {
    // A new document window opens maximised when the last one was.
    BOOL bMaximized = FALSE;
    pFrameWnd->MDIGetActive(&bMaximized);
    DWORD dwStyle = GetStyle();
    if (bMaximized || (dwStyle & WS_MAXIMIZE))
      nCmdShow = SW_SHOWMAXIMIZED;
    else if (dwStyle & WS_MINIMIZE)
      nCmdShow = SW_SHOWMINIMIZED;
  }
  CFrameWnd::ActivateFrame(nCmdShow);
  if (!pFrameWnd) return;
  if (nCmdShow != SW_HIDE && (GetStyle() & WS_VISIBLE)) pFrameWnd->MDIActivate(this);
  ::SendMessageA(pFrameWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  BOOL bVisibleNow = (GetStyle() & WS_VISIBLE) != 0;
  if (bVisibleNow == bVisibleThen) return;
  if (!bVisibleNow) {
    // Hiding the active document window: the next becomes active, or this
    // one stays the client's active window while counting as inactive.
    HWND hWnd = reinterpret_cast<HWND>(::SendMessageA(pFrameWnd->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    if (hWnd != m_hWnd) return;
    // If the client has another window to activate, that window takes over. If this one is still
    // active afterwards, there was no other.
    pFrameWnd->MDINext();
    hWnd = reinterpret_cast<HWND>(::SendMessageA(pFrameWnd->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    if (hWnd == m_hWnd) {
      OnMDIActivate(FALSE, nullptr, this);
      // Set after the call, because OnMDIActivate clears the flag on entry.
      m_bPseudoInactive = TRUE;
    }
  } else if (m_bPseudoInactive) {
    // The flag still being set means no activation message has come from the client, so the
    // handler is called directly; it also clears the flag.
    OnMDIActivate(TRUE, this, nullptr);
  }
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
  m_bPseudoInactive = FALSE;
  CView* pActiveView = GetActiveView();
  if (!bActivate && pActiveView) pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);
  // The argument is FALSE only when this window is deactivated and no other takes its place, which
  // removes the document's name from the frame's title.
  OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
  CMDIFrameWnd* pFrame = GetMDIFrame();
  // The view is activated only while the frame is the active window, so that a switch in a
  // background frame does not activate a view.
  if (bActivate && pActiveView && pFrame && pFrame->m_hWnd == ::GetActiveWindow())
    pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
  OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
  if (pFrame) ::DrawMenuBar(pFrame->m_hWnd);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
  CMDIFrameWnd* pFrame = GetMDIFrame();
  if (!pFrame) return;
  // The menu is chosen in order: the one passed in, then the document's default, then the shared
  // one. The document is asked only on activation.
  if (!hMenuAlt && bActivate) {
    if (CDocument* pDoc = GetActiveDocument()) hMenuAlt = pDoc->GetDefaultMenu();
  }
  // On deactivation this handle merely shows that the window has a menu of its own. When another
  // window is taking over, only the list is refreshed, as the newcomer sets its own menu.
  if (!hMenuAlt) hMenuAlt = m_hMenuShared;
  if (hMenuAlt && bActivate) {
    // This document type's menu, with the client's window list in it.
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                   reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenuAlt)));
  } else if (hMenuAlt && !bActivate && !pActivateWnd) {
    // The last document window went: the frame's own menu comes back.
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrame->m_hMenuDefault),
                   reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault)));
  } else {
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // The frame's title is updated whatever this window's own style says; the test below concerns
  // only its caption.
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(bAddToTitle);
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  if (!bAddToTitle) return;
  CDocument* pDocument = GetActiveDocument();
  CString strText = pDocument ? pDocument->GetTitle() : m_strTitle;
  // Numbers above zero tell several windows on one document apart: title "Report" with number 2
  // becomes "Report:2".
  if (m_nWindow > 0) {
    char szNumber[32];
    snprintf(szNumber, sizeof szNumber, ":%d", m_nWindow);
    strText += szNumber;
  }
  AfxSetWindowText(m_hWnd, strText);
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // When the base refuses activation, the refusal is passed on and the client is not asked to
  // activate this window.
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  // A click in an inactive document window activates it.
  if (CMDIFrameWnd* pFrame = GetMDIFrame())
    if (pFrame->MDIGetActive() != this) MDIActivate();
  return nResult;
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  // Maximising moves the document's name into the frame's title.
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnWindowPosChanging(WINDOWPOS* lpWndPos) { CFrameWnd::OnWindowPosChanging(lpWndPos); }

BOOL CMDIChildWnd::OnNcActivate(BOOL bActive) {
  // The client, not the frame's stay-active rule, decides a document
  // window's caption.
  return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}
