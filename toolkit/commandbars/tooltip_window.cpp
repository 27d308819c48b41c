// The owner-drawn tooltip window: its creation, its list of tools and the
// messages of the common-controls tooltip it answers. Timing, placement and
// drawing live in the files named in tooltip_window_internal.h.
#include "toolkit/commandbars/tooltip_window_internal.h"
#include "platform/kernel/sysinfo.h"
#include "toolkit/foundation/toolkit_messages.h"

using namespace tooltipwnd;

// Keeps the window's list of registered tools and turns each tooltip message into a change of that
// list, a setting or a call of the operation behind it. Tools are found by window handle and id
// together. The list owns its heap records, while the current, suppressed and pending tools are
// separate copies, so removing a record must also clear the copies that match it. Title, icon and
// delays are only stored here, and are read later when a tip is timed, sized or painted.
// Destruction drops the tools and the mouse hook.
IMPLEMENT_DYNAMIC(CKTToolTipContextToolTip, CWnd)

BEGIN_MESSAGE_MAP(CKTToolTipContextToolTip, CWnd)
  ON_MESSAGE(TTM_ADDTOOLA, OnAddTool)
  ON_MESSAGE(TTM_DELTOOLA, OnDelTool)
  ON_MESSAGE(TTM_ACTIVATE, OnActivateMsg)
  ON_MESSAGE(TTM_RELAYEVENT, OnRelayEventMsg)
  ON_MESSAGE(TTM_SETTITLEA, OnSetTitle)
  ON_MESSAGE(TTM_UPDATETIPTEXTA, OnUpdateTipText)
  ON_MESSAGE(TTM_SETDELAYTIME, OnSetDelayTime)
  ON_MESSAGE(WM_KT_SETTOOLTIPIMAGE, OnSetImage)
  ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPointMsg)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_MOUSEACTIVATE()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- TOOLITEM

void CKTToolTipContextToolTip::TOOLITEM::Clear() { *this = TOOLITEM(); }

// Without another record this tells whether this one is empty. Flags, text and rectangles play no
// part, so a list record still matches its copy after its text has changed.
BOOL CKTToolTipContextToolTip::TOOLITEM::IsSameTool(const TOOLITEM* pOther) const {
  if (!pOther) return window == nullptr;
  return window == pOther->window && id == pOther->id;
}

// ---- Construction and creation

CKTToolTipContextToolTip::CKTToolTipContextToolTip(CKTToolTipContext* pContext) : m_pContext(pContext) {
  ASSERT(pContext != nullptr);
}

CKTToolTipContextToolTip::~CKTToolTipContextToolTip() {
  // The window must go while the object is still of this class: in the base destructor the message
  // map would no longer lead to OnDestroy. The two calls below do nothing if OnDestroy has already
  // run.
  if (GetSafeHwnd()) DestroyWindow();
  RemoveMouseHook();
  FreeTools();
}

namespace {

// The class drop shadow needs Windows XP (5.1) or later.
BOOL IsWindowsXPOrLater() {
  // The major version is in the low byte and the minor in the next one: 5.0 fails, 5.1 and 6.0
  // pass.
  DWORD dwVersion = ::GetVersion();
  int nMajor = LOBYTE(LOWORD(dwVersion));
  int nMinor = HIBYTE(LOWORD(dwVersion));
  return nMajor > 5 || (nMajor == 5 && nMinor >= 1);
}

}  // namespace

BOOL CKTToolTipContextToolTip::Create(CWnd* pOwner, DWORD dwStyle) {
  UINT nClassStyle = kClassStyle;
  // The shadow belongs to the window class, not the window, so tips with and without it get
  // different registered classes.
  if (!(dwStyle & KT_TTS_NOCLASSSHADOW) && IsWindowsXPOrLater()) nClassStyle |= kClassDropShadow;
  LPCSTR lpszClass = AfxRegisterWndClass(nClassStyle, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
  return CreateEx(WS_EX_TOOLWINDOW, lpszClass, nullptr, dwStyle | WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr);
}

// ---- The tool list

void CKTToolTipContextToolTip::TakeText(TOOLITEM& item, LPCSTR lpszText) {
  // The marker is a special pointer value, not a string, so it must be tested before the pointer
  // is read. Passing it again drops the cached text, and GetToolText asks the window anew.
  if (lpszText == LPSTR_TEXTCALLBACKA) {
    item.textCallback = TRUE;
    item.text.Empty();
  } else {
    item.textCallback = FALSE;
    item.text = lpszText ? lpszText : "";
  }
}

CKTToolTipContextToolTip::TOOLITEM* CKTToolTipContextToolTip::FindTool(HWND hWnd, UINT_PTR nID) {
  for (TOOLITEM* pTool : m_tools)
    if (pTool->window == hWnd && pTool->id == nID) return pTool;
  return nullptr;
}

void CKTToolTipContextToolTip::FreeTools() {
  for (TOOLITEM* pTool : m_tools) delete pTool;
  m_tools.clear();
}

LRESULT CKTToolTipContextToolTip::OnAddTool(WPARAM, LPARAM lParam) {
  const auto* pTI = reinterpret_cast<const TOOLINFOA*>(lParam);
  if (!pTI) return FALSE;
  auto* pTool = new TOOLITEM;
  pTool->window = pTI->hwnd;
  pTool->flags = pTI->uFlags;
  pTool->id = pTI->uId;
  pTool->rect = pTI->rect;
  pTool->instance = pTI->hinst;
  TakeText(*pTool, pTI->lpszText);
  // The size is checked first because a shorter record may not have lParam at all. A nonzero
  // lParam must point to a CKTToolTipExtension; the rectangle is copied, so the caller need not
  // keep it.
  if (pTI->cbSize == sizeof(TOOLINFOA) && pTI->lParam) {
    pTool->excludeRect = reinterpret_cast<const CKTToolTipExtension*>(pTI->lParam)->rcExclude;
  }
  m_tools.push_back(pTool);
  return TRUE;
}

LRESULT CKTToolTipContextToolTip::OnDelTool(WPARAM, LPARAM lParam) {
  const auto* pTI = reinterpret_cast<const TOOLINFOA*>(lParam);
  if (!pTI) return 0;
  TOOLITEM* pTool = FindTool(pTI->hwnd, pTI->uId);
  if (!pTool) return 0;
  // Hide first, while the record still exists. The pending timer may keep running after its copy
  // is cleared; OnTimer then finds an empty record and shows nothing.
  if (pTool->IsSameTool(&m_currentTool)) ShowTool(nullptr);
  if (pTool->IsSameTool(&m_suppressedTool)) m_suppressedTool.Clear();
  if (pTool->IsSameTool(&m_pendingTool)) m_pendingTool.Clear();
  for (auto it = m_tools.begin(); it != m_tools.end(); ++it) {
    if (*it != pTool) continue;
    m_tools.erase(it);
    break;
  }
  delete pTool;
  return 0;
}

LRESULT CKTToolTipContextToolTip::OnUpdateTipText(WPARAM, LPARAM lParam) {
  const auto* pTI = reinterpret_cast<const TOOLINFOA*>(lParam);
  if (!pTI) return 0;
  if (TOOLITEM* pTool = FindTool(pTI->hwnd, pTI->uId)) TakeText(*pTool, pTI->lpszText);
  return 0;
}

LRESULT CKTToolTipContextToolTip::OnSetTitle(WPARAM, LPARAM lParam) {
  // The icon code in wParam is not used: the image comes with
  // WM_KT_SETTOOLTIPIMAGE.
  LPCSTR lpszTitle = reinterpret_cast<LPCSTR>(lParam);
  m_strTitle = lpszTitle ? lpszTitle : "";
  return TRUE;
}

LRESULT CKTToolTipContextToolTip::OnSetDelayTime(WPARAM wParam, LPARAM lParam) {
  // Only the low word counts, so delays run from 0 to 65535 milliseconds. With an autopop delay of
  // 0, ShowTool starts no hiding timer.
  int nTime = LOWORD(lParam);
  switch (wParam) {
    case TTDT_RESHOW: m_nReshowDelay = nTime; break;
    case TTDT_AUTOPOP: m_nAutopopDelay = nTime; break;
    case TTDT_INITIAL: m_nInitialDelay = nTime; break;
    default: break;  // other values change nothing
  }
  return 0;
}

LRESULT CKTToolTipContextToolTip::OnSetImage(WPARAM, LPARAM lParam) {
  // The pointer is kept but not owned: the icon must outlive its use here, until another image or
  // null is set or the window is destroyed.
  m_pIcon = reinterpret_cast<CKTImageManagerIcon*>(lParam);
  return 0;
}

// ---- Thin handlers

LRESULT CKTToolTipContextToolTip::OnActivateMsg(WPARAM wParam, LPARAM) {
  Activate(static_cast<BOOL>(wParam));
  return 0;
}

LRESULT CKTToolTipContextToolTip::OnRelayEventMsg(WPARAM, LPARAM lParam) {
  if (lParam) RelayEvent(reinterpret_cast<const MSG*>(lParam));
  return 0;
}

LRESULT CKTToolTipContextToolTip::OnWindowFromPointMsg(WPARAM, LPARAM lParam) {
  const auto* pPoint = reinterpret_cast<const POINT*>(lParam);
  return pPoint ? reinterpret_cast<LRESULT>(OnWindowFromPoint(*pPoint)) : 0;
}

BOOL CKTToolTipContextToolTip::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CKTToolTipContextToolTip::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

int CKTToolTipContextToolTip::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CKTToolTipContextToolTip::OnMouseMove(UINT, CPoint) { ShowTool(nullptr); }

void CKTToolTipContextToolTip::OnDestroy() {
  // With the current tool cleared first, Activate(FALSE) below finds nothing to hide and ShowTool
  // returns early. That path therefore doesn't release the hook, which is why RemoveMouseHook is
  // called separately.
  m_currentTool.Clear();
  m_suppressedTool.Clear();
  m_pendingTool.Clear();
  FreeTools();
  m_strTitle.Empty();
  m_pIcon = nullptr;
  Activate(FALSE);
  RemoveMouseHook();
  CWnd::OnDestroy();
}
