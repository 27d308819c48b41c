// How the tooltip context follows its hosts' messages. A mouse move (no
// button held) makes sure the tooltip window exists, asks the host for the
// tool under the cursor, registers a new tool with the window before the
// old one goes, and relays the event; keys and clicks cancel the tip. Also
// here: the class library's per-module filter hook, which sends the
// pre-translated messages of windows with tooltips to the module's current
// context.
//
// What the tooltip window hears for a mouse move, in order:
//   (first move, or after a setter) WM_SETFONT, TTM_SETMAXTIPWIDTH,
//     TTM_SETMARGIN, [TTM_SETTIPBKCOLOR], [TTM_SETTIPTEXTCOLOR],
//     [TTM_SETDELAYTIME reshow, initial, autopop], TTM_ACTIVATE FALSE
//   same tool, same rectangle: TTM_RELAYEVENT
//   same tool, new rectangle: TTM_DELTOOL (old), then as a new tool
//   new tool: TTM_ADDTOOL, [TTM_SETTITLE, [TTM_UPDATETIPTEXT]],
//     [WM_KT_SETTOOLTIPIMAGE], [TTM_ACTIVATE TRUE], TTM_RELAYEVENT,
//     TTM_DELTOOL (old)
//   no tool: TTM_ACTIVATE FALSE, TTM_RELAYEVENT, TTM_DELTOOL (old)
#include <cstring>

#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/commandbars/tooltip_window.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/toolkit_messages.h"

namespace {

// The class library's own filter, which InstallModuleFilter replaced; it
// takes the messages again while there is no current context.
void (*g_pfnLibraryToolTipFilter)(MSG* pMsg, CWnd* pWnd) = nullptr;

constexpr UINT kFirstKeyMessage = 0x100;  // WM_KEYDOWN
constexpr UINT kLastKeyMessage = 0x108;
constexpr UINT kFirstClientMouseMessage = 0x200;  // WM_MOUSEMOVE
constexpr UINT kLastClientMouseMessage = 0x20D;

// Messages that may move the tip to another tool.
bool IsMouseMoveClass(UINT message) {
  switch (message) {
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
      return true;
    default:
      return false;
  }
}

bool IsMouseButtonDown() {
  return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0;
}

// Keys, and presses and double clicks of the left, right and middle buttons
// in the client and non-client areas.
bool CancelsToolTip(UINT message) {
  if (message >= kFirstKeyMessage && message <= kLastKeyMessage) return true;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool HasToolTipsEnabled(HWND hWnd) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  return pWnd && (pWnd->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS));
}

// The first window from hWnd up through its parents with tooltips enabled.
HWND FirstWindowWithToolTips(HWND hWnd) {
  for (; hWnd; hWnd = ::GetParent(hWnd))
    if (HasToolTipsEnabled(hWnd)) return hWnd;
  return nullptr;
}

// Whether the walk from hWnd up through its parents meets the host before
// any other window with tooltips enabled.
bool MeetsHostFirst(HWND hWnd, HWND hWndHost) {
  for (; hWnd; hWnd = ::GetParent(hWnd)) {
    if (hWnd == hWndHost) return true;
    if (HasToolTipsEnabled(hWnd)) return false;
  }
  return false;
}

// Cuts a final "..." from texts of 4 bytes or more. The dot is never the
// trail byte of a double-byte character, so the bytes can be read as they
// come.
void CutEllipsis(LPSTR lpszText) {
  size_t nLength = strlen(lpszText);
  if (nLength >= 4 && memcmp(lpszText + nLength - 3, "...", 3) == 0) lpszText[nLength - 3] = 0;
}

LRESULT SendToTip(HWND hWndTip, UINT message, WPARAM wParam = 0, const void* lParam = nullptr) {
  return ::SendMessage(hWndTip, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

// The message as the window under its cursor position sees it, relayed.
void RelayToTip(HWND hWndTip, const MSG* pMsg) {
  MSG msg = *pMsg;
  POINT pt = pMsg->pt;
  msg.hwnd = reinterpret_cast<HWND>(SendToTip(hWndTip, TTM_WINDOWFROMPOINT, 0, &pt));
  if (msg.hwnd && msg.message >= kFirstClientMouseMessage && msg.message <= kLastClientMouseMessage)
    ::ScreenToClient(msg.hwnd, &pt);
  msg.lParam = MAKELPARAM(pt.x, pt.y);
  SendToTip(hWndTip, TTM_RELAYEVENT, 0, &msg);
}

}  // namespace

void CKTToolTipContext::FilterToolTipMessage(CWnd* pWndHost, MSG* pMsg, BOOL bForced) {
  if (!pMsg || !pWndHost || !pWndHost->GetSafeHwnd()) return;
  HWND hWndHost = pWndHost->GetSafeHwnd();
  if (!IsMouseMoveClass(pMsg->message) || IsMouseButtonDown()) {
    FilterOtherMessage(pWndHost, pMsg, bForced);
    return;
  }
  if (!bForced && FirstWindowWithToolTips(pMsg->hwnd) != hWndHost) return;

  BOOL bActive = IsTopLevelParentActive(hWndHost);
  if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_pToolTip->IsWindowVisible() && !bActive) {
    SendToTip(m_pToolTip->GetSafeHwnd(), TTM_ACTIVATE, FALSE);
    return;
  }
  if (!PrepareToolTipWindow(pWndHost)) return;
  // The sends below may reach the host, which may change the context's
  // window meanwhile: they all go to the handle of now.
  HWND hWndTip = m_pToolTip->GetSafeHwnd();

  // The tool under the cursor.
  CKTToolTipExtension ext;
  memset(&ext, 0, sizeof(ext));
  TOOLINFO ti;
  memset(&ti, 0, sizeof(ti));
  if (m_bShowTitleAndDescription || m_bShowImage) {
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.lParam = reinterpret_cast<LPARAM>(&ext);
  } else {
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
  }
  CPoint point = pMsg->pt;
  ::ScreenToClient(hWndHost, &point);
  INT_PTR nHit = OnToolHitTest(pWndHost, point, &ti);
  PrepareTexts(ti, ext);
  // The context's own flag bits never reach the window, not even in the
  // record deleted later.
  BOOL bShowWhenInactive = (ti.uFlags & KT_TTF_SHOWWHENINACTIVE) != 0;
  ti.uFlags &= ~KT_TTF_CONTEXTBITS;

  BOOL bSameTool = ti.hwnd == m_lastTool.hwnd && ti.uId == m_lastTool.uId;
  if (bSameTool) {
    if (::EqualRect(&ti.rect, &m_lastTool.rect)) {
      if (nHit != -1) RelayToTip(hWndTip, pMsg);
      FreeTexts(ti, ext);
      return;
    }
    if (m_lastTool.cbSize >= TTTOOLINFOA_V1_SIZE) SendToTip(hWndTip, TTM_DELTOOL, 0, &m_lastTool);
  }

  if (nHit == -1) {
    SendToTip(hWndTip, TTM_ACTIVATE, FALSE);
  } else {
    AddTool(hWndTip, ti, ext, nHit, bActive || bShowWhenInactive);
  }
  RelayToTip(hWndTip, pMsg);
  // Deleted only now, so that the window moves from tool to tool without
  // hiding in between.
  if (!bSameTool && m_lastTool.cbSize >= TTTOOLINFOA_V1_SIZE) SendToTip(hWndTip, TTM_DELTOOL, 0, &m_lastTool);

  FreeTexts(ti, ext);
  m_lastTool = ti;
  m_lastTool.lParam = 0;  // the extension lived on this stack
}

BOOL CKTToolTipContext::PrepareToolTipWindow(CWnd* pWndHost) {
  CWnd* pOwner = pWndHost->GetTopLevelParent();
  HWND hWndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  if (m_pToolTip && m_pToolTip->GetSafeHwnd() && ::GetWindow(m_pToolTip->GetSafeHwnd(), GW_OWNER) != hWndOwner)
    m_pToolTip->DestroyWindow();
  if (!m_pToolTip) m_pToolTip = CreateToolTip(pOwner);
  if (!m_pToolTip) return FALSE;
  if (m_pToolTip->GetSafeHwnd()) return TRUE;
  if (!CreateToolTipWindow(pOwner)) return FALSE;
  ConfigureToolTipWindow();
  return TRUE;
}

BOOL CKTToolTipContext::CreateToolTipWindow(CWnd* pOwner) {
  DWORD dwStyle = m_dwToolTipStyle | TTS_ALWAYSTIP | TTS_NOPREFIX;
  if (auto* pOwnerDrawn = DYNAMIC_DOWNCAST(CKTToolTipContextToolTip, m_pToolTip)) {
    pOwnerDrawn->Create(pOwner, dwStyle);
  } else if (auto* pStandard = DYNAMIC_DOWNCAST(CToolTipCtrl, m_pToolTip)) {
    if (m_nStyle == kindBalloon) dwStyle |= TTS_BALLOON;
    pStandard->Create(pOwner, dwStyle);
  } else {
    return FALSE;  // a window this context cannot create
  }
  if (!m_pToolTip->GetSafeHwnd()) return FALSE;
  // A new window knows no tools.
  memset(&m_lastTool, 0, sizeof(m_lastTool));
  return TRUE;
}

void CKTToolTipContext::ConfigureToolTipWindow() {
  HWND hWndTip = m_pToolTip->GetSafeHwnd();
  ::SendMessage(hWndTip, WM_SETFONT, reinterpret_cast<WPARAM>(m_fntNormal.GetSafeHandle()), TRUE);
  ::SendMessage(hWndTip, TTM_SETMAXTIPWIDTH, 0, m_nMaxTipWidth);
  SendToTip(hWndTip, TTM_SETMARGIN, 0, static_cast<LPCRECT>(m_rcMargin));
  if (m_clrBack != (COLORREF)-1) SendToTip(hWndTip, TTM_SETTIPBKCOLOR, m_clrBack);
  if (m_clrText != (COLORREF)-1) SendToTip(hWndTip, TTM_SETTIPTEXTCOLOR, m_clrText);
  const struct {
    WPARAM nDuration;
    int nTime;
  } delays[] = {{TTDT_RESHOW, m_nReshowDelay}, {TTDT_INITIAL, m_nInitialDelay}, {TTDT_AUTOPOP, m_nAutopopDelay}};
  for (const auto& delay : delays)
    if (delay.nTime != -1) ::SendMessage(hWndTip, TTM_SETDELAYTIME, delay.nDuration, delay.nTime);
  SendToTip(hWndTip, TTM_ACTIVATE, FALSE);
}

void CKTToolTipContext::PrepareTexts(TOOLINFO& ti, CKTToolTipExtension& ext) const {
  if (m_bShowTitleAndDescription && IsHeapText(ext.pszDescription) && IsHeapText(ext.pszTitle) &&
      strcmp(ext.pszDescription, ext.pszTitle) == 0) {
    FreeText(ext.pszDescription);
    ext.pszDescription = nullptr;
  }
  for (LPSTR lpszText : {ti.lpszText, ext.pszTitle}) {
    if (!IsHeapText(lpszText)) continue;
    if (!(m_dwToolTipStyle & TTS_NOPREFIX)) StripAmpersands(lpszText);
    if (m_bStripEllipsis) CutEllipsis(lpszText);
  }
}

void CKTToolTipContext::AddTool(HWND hWndTip, const TOOLINFO& ti, const CKTToolTipExtension& ext, INT_PTR nHit,
                                BOOL bActivate) {
  SendToTip(hWndTip, TTM_ADDTOOL, 0, &ti);

  // The rich-text, HTML and markup kinds show their text alone.
  BOOL bTitleKind = m_nStyle != kindRichText && m_nStyle != kindHtml && m_nStyle != kindMarkup;
  if (bTitleKind && (m_dwComCtlVersion >= kComCtlVersion580 || m_nStyle != kindStandard)) {
    if (m_bShowTitleAndDescription && IsHeapText(ext.pszDescription) && IsHeapText(ext.pszTitle)) {
      SendToTip(hWndTip, TTM_SETTITLE, static_cast<WPARAM>(m_nTitleIcon), ext.pszTitle);
      TOOLINFO description = ti;
      description.lpszText = ext.pszDescription;
      SendToTip(hWndTip, TTM_UPDATETIPTEXT, 0, &description);
    } else {
      SendToTip(hWndTip, TTM_SETTITLE, 0, nullptr);
    }
  }
  if (m_bShowImage) {
    CKTImageManagerIcon* pIcon =
        ext.pImageManager ? ext.pImageManager->GetImage(static_cast<UINT>(m_nImageBase + nHit), m_nImageWidth) : nullptr;
    SendToTip(hWndTip, WM_KT_SETTOOLTIPIMAGE, 0, pIcon);
  }
  if (bActivate) {
    SendToTip(hWndTip, TTM_ACTIVATE, TRUE);
    ::SetWindowPos(hWndTip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void CKTToolTipContext::FilterOtherMessage(CWnd* pWndHost, const MSG* pMsg, BOOL bForced) {
  if (!bForced && !MeetsHostFirst(pMsg->hwnd, pWndHost->GetSafeHwnd())) return;
  if (CancelsToolTip(pMsg->message)) CancelToolTips();
}

void CKTToolTipContext::RelayToolTipMessage(CWnd* pWndHost, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!pWndHost || !pWndHost->GetSafeHwnd()) return;
  MSG msg;
  memset(&msg, 0, sizeof(msg));
  msg.hwnd = pWndHost->GetSafeHwnd();
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(::GetMessageTime());
  ::GetCursorPos(&msg.pt);
  FilterToolTipMessage(pWndHost, &msg, TRUE);
}

void CKTToolTipContext::RelayToolTipMessage(CKTToolTipContext* pContext, CWnd* pWndHost, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (pContext) pContext->RelayToolTipMessage(pWndHost, message, wParam, lParam);
}

void CKTToolTipContext::CancelToolTips() {
  if (m_pToolTip && m_pToolTip->GetSafeHwnd()) SendToTip(m_pToolTip->GetSafeHwnd(), TTM_ACTIVATE, FALSE);
}

// ---- The class library's per-module filter

void CKTToolTipContext::InstallModuleFilter() {
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (pState->m_pfnToolTipFilter != &ModuleToolTipFilterProc) {
    g_pfnLibraryToolTipFilter = pState->m_pfnToolTipFilter;
    pState->m_pfnToolTipFilter = &ModuleToolTipFilterProc;
  }
  m_pModuleContext = this;
}

void CKTToolTipContext::ModuleToolTipFilterProc(MSG* pMsg, CWnd* pWnd) {
  if (m_pModuleContext) {
    m_pModuleContext->FilterToolTipMessage(pWnd, pMsg, FALSE);
  } else if (g_pfnLibraryToolTipFilter) {
    g_pfnLibraryToolTipFilter(pMsg, pWnd);
  }
}
