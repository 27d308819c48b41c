// The thread's keyboard hook of the docking panes: which manager a key
// press belongs to (the one whose site holds the focus, or whose floating
// frame does), and what Ctrl+Tab, Alt+F7, Alt+F6 and Alt+minus do there.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_window_select.h"

namespace {

// Each thread has its own object, and with it its own hook and its own map of sites to managers.
CThreadLocal<CKTDockingPaneKeyboardHook> g_threadDockingHook;

constexpr LPARAM kKeyReleased = static_cast<LPARAM>(1) << 31;
constexpr LPARAM kAltHeld = static_cast<LPARAM>(1) << 29;

// GetKeyState gives the state as of the key message being handled, not that of the keyboard at
// this instant; the high bit means down.
BOOL IsKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

}  // namespace

CKTDockingPaneKeyboardHook* CKTDockingPaneKeyboardHook::GetThreadHook() { return g_threadDockingHook.GetData(); }

// Unlike GetData, GetDataNA does not create the object, so the hook procedure can ask for it
// without making one.
CKTDockingPaneKeyboardHook* CKTDockingPaneKeyboardHook::PeekThreadHook() { return g_threadDockingHook.GetDataNA(); }

CKTDockingPaneKeyboardHook::~CKTDockingPaneKeyboardHook() { RemoveHook(); }

// The map holds plain pointers: clearing it drops the managers without deleting them.
void CKTDockingPaneKeyboardHook::RemoveHook() {
  if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
  m_hHook = nullptr;
  m_managers.clear();
}

void CKTDockingPaneKeyboardHook::SetupKeyboardHook(CKTDockingPaneManager* pManager, BOOL bEnable) {
  if (!pManager) return;
  if (!bEnable) {
    // Entries are found by manager and not by site, so removal works even when the site's window
    // is already gone. A manager must be removed before it is destroyed, as the map would keep its
    // pointer.
    for (auto it = m_managers.begin(); it != m_managers.end();) {
      if (it->second == pManager)
        it = m_managers.erase(it);
      else
        ++it;
    }
    if (m_hHook && m_managers.empty()) {
      ::UnhookWindowsHookEx(m_hHook);
      m_hHook = nullptr;
    }
    return;
  }
  CWnd* pSite = pManager->GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  HWND hSite = pSite->GetSafeHwnd();
  // The first manager registered for a site keeps it; further calls for the same window change
  // nothing.
  if (m_managers.count(hSite)) return;
  // One hook, limited to this thread, serves all the managers; it is removed with the last of
  // them.
  if (!m_hHook)
    m_hHook = ::SetWindowsHookExA(WH_KEYBOARD, &KeyboardProc, AfxGetInstanceHandle(), ::GetCurrentThreadId());
  m_managers[hSite] = pManager;
}

CKTDockingPaneManager* CKTDockingPaneKeyboardHook::FindFocusedManager() const {
  HWND hWnd = ::GetFocus();
  while (hWnd) {
    auto it = m_managers.find(hWnd);
    // The climb from the focus stops at the nearest registered site. A disabled one, as under a
    // modal dialog, gives no manager, so the keys keep their usual meaning.
    if (it != m_managers.end()) return ::IsWindowEnabled(hWnd) ? it->second : nullptr;
    const LONG_PTR nStyle = ::GetWindowLongPtrA(hWnd, GWL_STYLE);
    if (nStyle & WS_CHILD) {
      hWnd = ::GetParent(hWnd);
      continue;
    }
    // A floating frame's window belongs to its manager.
    if (!(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) return nullptr;
    for (const auto& entry : m_managers) {
      CKTDockingPaneLayout* pLayout = entry.second->GetLayout();
      if (!pLayout) continue;
      for (CKTDockingPaneBase* pNode : pLayout->GetNodes())
        if (pNode->GetType() == KTNodeFloatingFrame && pNode->GetPaneHwnd() == hWnd) return entry.second;
    }
    return nullptr;
  }
  return nullptr;
}

BOOL CKTDockingPaneKeyboardHook::RunSelector(CKTDockingPaneManager* pManager, BOOL bPanesFirst) {
  CRuntimeClass* pClass = pManager->m_pWindowSelectClass;
  CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
  // A class that is not a selector gives null here; the object is then deleted and FALSE lets the
  // key go on to its window.
  auto* pSelector = pObject ? DYNAMIC_DOWNCAST(CKTDockingPaneWindowSelect, pObject) : nullptr;
  if (!pSelector) {
    delete pObject;
    return FALSE;
  }
  pSelector->m_pManager = pManager;
  pSelector->m_bPanesFirst = bPanesFirst;
  // Set for the length of DoModal, because KeyboardProc is called during it and passes further
  // presses to this selector. It is cleared before the delete, so that no key reaches a dead
  // object.
  m_pActiveSelector = pSelector;
  BOOL bRan = pSelector->DoModal();
  m_pActiveSelector = nullptr;
  delete pSelector;
  return bRan;
}

LRESULT CALLBACK CKTDockingPaneKeyboardHook::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CKTDockingPaneKeyboardHook* pHook = PeekThreadHook();
  HHOOK hHook = pHook ? pHook->m_hHook : nullptr;
  // Only code 0 (HC_ACTION) is acted on. A message merely peeked at comes with another code and
  // will come again, so acting on it would run a command twice.
  if (nCode != 0 || !pHook || (lParam & kKeyReleased)) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  const BOOL bAlt = (lParam & kAltHeld) != 0;
  const BOOL bCtrl = IsKeyDown(VK_CONTROL), bShift = IsKeyDown(VK_SHIFT);
  const UINT nKey = static_cast<UINT>(wParam);

  auto selector = [&](DWORD dwBit, BOOL bPanesFirst) -> BOOL {
    // While a selector is open, either of its shortcuts counts as a Tab press in it and does not
    // open a second one.
    if (pHook->m_pActiveSelector) {
      pHook->m_pActiveSelector->HandleKeyDown(VK_TAB);
      return TRUE;
    }
    CKTDockingPaneManager* pManager = pHook->FindFocusedManager();
    if (!pManager || !(pManager->GetKeyboardNavigation() & dwBit)) return FALSE;
    return pHook->RunSelector(pManager, bPanesFirst);
  };
  if (nKey == VK_TAB && bCtrl && !bAlt) {
    // Returning 1 keeps the key from the focused window. If the selector did not run, the key
    // falls through to the next hook.
    if (selector(KTNavigationSelectWindows, FALSE)) return 1;
  } else if (nKey == VK_F7 && bAlt && !bCtrl) {
    if (selector(KTNavigationSelectPanes, TRUE)) return 1;
  } else if (nKey == VK_F6 && bAlt && !bCtrl) {
    CKTDockingPaneManager* pManager = pHook->FindFocusedManager();
    if (pManager && (pManager->GetKeyboardNavigation() & KTNavigationNextPane)) {
      // The command is posted, so it runs after the hook has returned; Shift reverses the
      // direction.
      pManager->PostMessage(WM_SYSCOMMAND, bShift ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
      return 1;
    }
  } else if ((nKey == VK_OEM_MINUS || nKey == VK_SUBTRACT) && bAlt && !bCtrl && !bShift) {
    CKTDockingPaneManager* pManager = pHook->FindFocusedManager();
    if (pManager && (pManager->GetKeyboardNavigation() & KTNavigationPaneMenu) && pManager->GetActivePane()) {
      CKTDockingPane* pPane = pManager->GetActivePane();
      // The key is consumed even when the active pane is closed or hidden and no menu command is
      // posted.
      if (!pPane->IsClosed() && !pPane->IsHidden()) pManager->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, '-');
      return 1;
    }
  }
  return ::CallNextHookEx(hHook, 0, wParam, lParam);
}
