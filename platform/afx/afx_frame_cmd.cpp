// CFrameWnd's commands and idle work: routing through the active view, the
// frame and the application, accelerators, command prompts in the status
// bar, menu items brought up to date when their menu opens, the idle pass
// (layout, title, menu, prompt), titles, help mode and the standard
// control-bar and indicator commands.
#include <cstring>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_bars.h"
#include "platform/afx/afx_doc.h"
#include "platform/afx/afx_frame.h"
#include "platform/afx/afx_view.h"
#include "platform/comctl/commctrl.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_ACTIVATEAPP()
  ON_WM_NCACTIVATE()
  ON_WM_ENABLE()
  ON_WM_INITMENU()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_WM_ENTERIDLE()
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_HELPPROMPTADDR, OnHelpPromptAddr)
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
  ON_MESSAGE(WM_ACTIVATETOPLEVEL, OnActivateTopLevel)
  ON_MESSAGE(WM_EXITHELPMODE, OnExitHelpMode)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
  ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
  ON_COMMAND(ID_HELP, OnHelp)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

// ---- Routing ----

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CPushRoutingFrame push(this);
  // The active view first (it passes on to its document), then the frame,
  // then the application.
  CView* pView = GetActiveView();
  if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  UINT nID = LOWORD(wParam);
  CFrameWnd* pFrameWnd = GetTopLevelFrame();
  if (!pFrameWnd) pFrameWnd = this;
  if (pFrameWnd->m_bHelpMode && !hWndCtrl && nID != ID_HELP && nID != ID_DEFAULT_HELP && nID != ID_CONTEXT_HELP) {
    // In help mode a command asks for its help instead of running.
    if (!SendMessage(WM_COMMANDHELP, 0, (LPARAM)(HID_BASE_COMMAND + nID))) SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    pFrameWnd->ExitHelpMode();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
  // A document may bring its own table.
  HACCEL hAccelTable = m_hAccelTable;
  CDocument* pDoc = GetActiveDocument();
  if (pDoc) {
    if (HACCEL hAccel = pDoc->GetDefaultAccelerator()) hAccelTable = hAccel;
  }
  return hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (m_bHelpMode || (GetTopLevelFrame() && GetTopLevelFrame()->m_bHelpMode)) {
    CFrameWnd* pTop = GetTopLevelFrame() ? GetTopLevelFrame() : this;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
      pTop->ExitHelpMode();
      return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN) {
      // The clicked window answers which help it has.
      DWORD_PTR dwContext = 0;
      for (HWND hWnd = pMsg->hwnd; hWnd && !dwContext; hWnd = ::GetParent(hWnd)) {
        POINT pt = pMsg->pt;
        ::ScreenToClient(hWnd, &pt);
        dwContext = (DWORD_PTR)::SendMessageA(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      }
      pTop->ExitHelpMode();
      if (CWinApp* pApp = AfxGetApp()) pApp->WinHelp(dwContext ? dwContext : 0, dwContext ? 0x0001 : 0x000B);
      return TRUE;
    }
  }
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = GetDefaultAccelerator();
    return hAccel && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
  }
  return FALSE;
}

// ---- Message strings ----

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  CString str;
  if (platform::AfxLoadStandardString(nID, str)) {
    int nNewLine = str.Find('\n');
    if (nNewLine >= 0) str = str.Left(nNewLine);
  }
  rMessage = str;
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT nIDLast = m_nIDLastMessage;
  m_nFlags &= ~WF_NOPOPMSG;
  CWnd* pMessageBar = GetMessageBar();
  if (pMessageBar) {
    CString strMessage;
    LPCSTR lpsz = nullptr;
    if (lParam != 0) {
      lpsz = reinterpret_cast<LPCSTR>(lParam);
    } else if (wParam != 0) {
      UINT nID = (UINT)wParam;
      if (nID >= 0xF000 && nID < 0xF1F0)
        nID = ID_COMMAND_FROM_SC(nID);  // system commands have their own prompts
      else if (nID >= AFX_IDM_FIRST_MDICHILD)
        nID = AFX_IDS_MDICHILD;  // every document window's item shares one
      GetMessageString(nID, strMessage);
      lpsz = strMessage;
    }
    pMessageBar->SetWindowText(lpsz ? lpsz : "");
    // The bar may belong to another frame (an MDI child's prompts show in
    // the main frame's bar): that frame's record follows.
    CFrameWnd* pFrameWnd = pMessageBar->GetParentFrame();
    if (pFrameWnd && pFrameWnd != this) {
      pFrameWnd->m_nIDLastMessage = (UINT)wParam;
      pFrameWnd->m_nIDTracking = (UINT)wParam;
    }
  }
  m_nIDLastMessage = (UINT)wParam;
  m_nIDTracking = (UINT)wParam;
  return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  if (m_nFlags & WF_NOPOPMSG) return 0;
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU) {
  CFrameWnd* pFrameWnd = GetTopLevelFrame();
  if (!pFrameWnd) pFrameWnd = this;
  // nFlags 0xFFFF with no menu: the menu closed.
  if (nFlags == 0xFFFF) {
    m_nFlags &= ~WF_NOPOPMSG;
    m_nIDTracking = pFrameWnd->m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
    if (CWnd* pWnd = GetMessageBar()) pWnd->UpdateWindow();
  } else {
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
      m_nIDTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
      m_nIDTracking = ID_COMMAND_FROM_SC(nItemID);
    else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
      m_nIDTracking = AFX_IDS_MDICHILD;
    else
      m_nIDTracking = nItemID;
    pFrameWnd->m_nFlags |= WF_NOPOPMSG;
  }
  // The prompt shows at the next idle moment of the menu's loop.
  if (m_nIDTracking != m_nIDLastMessage && GetParent()) PostMessage(WM_KICKIDLE);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
  CWnd::OnEnterIdle(nWhy, pWho);
  if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage) return;
  SetMessageText(m_nIDTracking);
}

// ---- Menus ----

void CFrameWnd::OnInitMenu(CMenu* pMenu) {
  // Leaving help mode's cursor behind once a menu opens.
  CWnd::OnInitMenu(pMenu);
}

void CFrameWnd::OnInitMenuPopup(CMenu*, UINT, BOOL bSysMenu) {
  if (bSysMenu) return;  // the system menu keeps its own states
  // The handle from the message itself: the menu wrapper may not exist.
  HMENU hMenu = reinterpret_cast<HMENU>(GetCurrentMessage()->wParam);
  if (!hMenu || !::IsMenu(hMenu)) return;
  CMenu* pMenu = platform::AfxMenuFromHandle(hMenu);

  CCmdUI state;
  state.m_pMenu = pMenu;
  HMENU hParentMenu = nullptr;
  if (AfxGetCurrentThreadState()->m_hMenuTracked == hMenu) {
    state.m_pParentMenu = pMenu;  // a tracked popup is its own parent
  } else {
    CWnd* pParent = GetTopLevelParent();
    if (pParent && (hParentMenu = ::GetMenu(pParent->m_hWnd)) != nullptr) {
      int nCount = ::GetMenuItemCount(hParentMenu);
      for (int i = 0; i < nCount; ++i)
        if (::GetSubMenu(hParentMenu, i) == hMenu) {
          state.m_pParentMenu = platform::AfxMenuFromHandle(hParentMenu);
          break;
        }
    }
  }

  state.m_nIndexMax = (UINT)::GetMenuItemCount(hMenu);
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = ::GetMenuItemID(hMenu, (int)state.m_nIndex);
    if (state.m_nID == 0) continue;  // separator
    if (state.m_nID == (UINT)-1) {
      // A popup item follows the first command inside it, and is never
      // disabled for want of a handler.
      HMENU hSub = ::GetSubMenu(hMenu, (int)state.m_nIndex);
      state.m_pSubMenu = hSub ? platform::AfxMenuFromHandle(hSub) : nullptr;
      if (!hSub || (state.m_nID = ::GetMenuItemID(hSub, 0)) == 0 || state.m_nID == (UINT)-1) continue;
      if (!state.m_pSubMenu) continue;  // no wrapper to mark it as a popup
      state.DoUpdate(this, TRUE);
    } else {
      state.m_pSubMenu = nullptr;
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // Handlers may have added or removed items.
    UINT nCount = (UINT)::GetMenuItemCount(hMenu);
    if (nCount < state.m_nIndexMax) {
      state.m_nIndex -= (state.m_nIndexMax - nCount);
      while (state.m_nIndex < nCount && ::GetMenuItemID(hMenu, (int)state.m_nIndex) == state.m_nID) state.m_nIndex++;
    }
    state.m_nIndexMax = nCount;
  }
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  if (!hMenuAlt) {
    if (CDocument* pDoc = GetActiveDocument()) hMenuAlt = pDoc->GetDefaultMenu();
    if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
  }
  ::SetMenu(m_hWnd, hMenuAlt);
}

// ---- Idle ----

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleMenu) {
    m_nIdleFlags &= ~idleMenu;
    OnUpdateFrameMenu(m_hMenuAlt);
  }
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleLayout) {
    RecalcLayout(m_nIdleFlags & idleNotify);
    UpdateWindow();
  }
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  m_nIdleFlags = 0;
  return 0;
}

// ---- Titles ----

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDocument = GetActiveDocument();
  if (bAddToTitle && pDocument)
    UpdateFrameTitleForDocument(pDocument->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
  CString windowText;
  char szNumber[32];
  snprintf(szNumber, sizeof szNumber, ":%d", m_nWindow);
  if (GetStyle() & FWS_PREFIXTITLE) {
    if (lpszDocName) {
      windowText += lpszDocName;
      if (m_nWindow > 0) windowText += szNumber;
      windowText += " - ";
    }
    windowText += m_strTitle;
  } else {
    windowText += m_strTitle;
    if (lpszDocName) {
      windowText += " - ";
      windowText += lpszDocName;
      if (m_nWindow > 0) windowText += szNumber;
    }
  }
  AfxSetWindowText(m_hWnd, windowText);
}

// ---- Help ----

LRESULT CFrameWnd::OnHelpPromptAddr(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&m_dwPromptContext); }

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0) {
    if (IsTracking())
      lParam = (LPARAM)(HID_BASE_COMMAND + m_nIDTracking);
    else if (m_nIDHelp != 0)
      lParam = (LPARAM)(HID_BASE_RESOURCE + m_nIDHelp);
  }
  if (lParam != 0) {
    if (CWinApp* pApp = AfxGetApp()) pApp->WinHelp((DWORD_PTR)lParam);
    return TRUE;
  }
  return FALSE;
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM) {
  return m_nIDHelp != 0 ? (LRESULT)(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

void CFrameWnd::OnContextHelpMode() {
  CFrameWnd* pTop = GetTopLevelFrame() ? GetTopLevelFrame() : this;
  if (pTop->m_bHelpMode) return;
  // Help mode: the next click asks the window under it for its help; a
  // menu command asks for the command's; Escape leaves.
  pTop->m_bHelpMode = TRUE;
  pTop->SetMessageText(AFX_IDS_HELPMODEMESSAGE);
}

void CFrameWnd::OnContextHelp() { OnContextHelpMode(); }

void CFrameWnd::ExitHelpMode() {
  if (!m_bHelpMode) return;
  m_bHelpMode = FALSE;
  SetMessageText(AFX_IDS_IDLEMESSAGE);
}

LRESULT CFrameWnd::OnExitHelpMode(WPARAM, LPARAM) {
  ExitHelpMode();
  return 0;
}

void CFrameWnd::OnHelp() {
  if (CWinApp* pApp = AfxGetApp()) pApp->OnHelp();
}

void CFrameWnd::OnSysCommand(UINT nID, LPARAM lParam) {
  CFrameWnd* pFrameWnd = GetTopLevelFrame();
  if (pFrameWnd && pFrameWnd->m_bHelpMode && (nID & 0xFFF0) != SC_KEYMENU && (nID & 0xFFF0) != SC_MOUSEMENU) {
    // In help mode a system command asks for its help.
    if (!SendMessage(WM_COMMANDHELP, 0, (LPARAM)(HID_BASE_COMMAND + ID_COMMAND_FROM_SC(nID & 0xFFF0))))
      SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    pFrameWnd->ExitHelpMode();
    return;
  }
  CWnd::OnSysCommand(nID, lParam);
}

// ---- Standard commands ----

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  if (CControlBar* pBar = GetControlBar(pCmdUI->m_nID)) {
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
    return;
  }
  pCmdUI->ContinueRouting();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  if (CControlBar* pBar = GetControlBar(nID)) {
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
  }
  return FALSE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  int nVK;
  switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: nVK = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: nVK = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: nVK = VK_SCROLL; break;
    case ID_INDICATOR_KANA: nVK = 0x15 /* VK_KANA */; break;
    default: return;
  }
  // The indicator's text shows while the key is toggled on.
  pCmdUI->Enable((::GetKeyState(nVK) & 0x0001) != 0);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  NMTTDISPINFOA* pTTT = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
  // Only tips that name a command (not a window) are answered here.
  UINT_PTR nID = pNMHDR->idFrom;
  if (pTTT->uFlags & TTF_IDISHWND) nID = (UINT_PTR)AfxGetDlgCtrlID(reinterpret_cast<HWND>(nID));
  if (nID == 0) return FALSE;
  CString strFull;
  if (!platform::AfxLoadStandardString((UINT)nID, strFull)) return FALSE;
  // The tip is the part after the prompt's '\n' (or the whole string).
  CString strTip;
  if (!AfxExtractSubString(strTip, strFull, 1, '\n')) strTip = strFull;
  snprintf(pTTT->szText, sizeof pTTT->szText, "%s", strTip.GetString());
  pTTT->lpszText = pTTT->szText;
  if (pResult) *pResult = 0;
  // The tip window stays on top of the frame's tool windows.
  ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
  return TRUE;
}
