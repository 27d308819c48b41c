/*
 * Holds the library's process-wide and per-thread state and the services built on it: finding the
 * application, main window and resource module, registering window classes, and clearing temporary
 * wrapper objects. Most functions fetch the state through the accessors and fill in missing values
 * on first use. Lists shared between threads each have their own mutex. Menus, extra cleaners and
 * the frame idle work are reached through registered function pointers, which have to be set
 * before those calls have an effect.
 */
#include "platform/afx/afx_state.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_imagelist.h"
#include "platform/afx/afx_wnd.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"

namespace {

CProcessLocal<AFX_MODULE_STATE> g_moduleState;
CThreadLocal<CAfxModuleThreadState> g_moduleThreadState;
CThreadLocal<CAfxThreadState> g_threadState;

struct ClassNames {
  std::mutex lock;
  std::set<std::string> names;  // generated names, kept for the process
};
// The object is created once and never freed, so it can still be used while static objects are
// being destroyed at exit. MenuLink and Cleaners work the same way.
ClassNames& RegisteredNames() {
  static ClassNames* p = new ClassNames;
  return *p;
}

struct MenuLinkHolder {
  std::mutex lock;
  platform::AfxMenuLink link{};
};
MenuLinkHolder& MenuLink() {
  static MenuLinkHolder* p = new MenuLinkHolder;
  return *p;
}

struct TempCleaners {
  std::mutex lock;
  std::vector<void (*)()> fns;
};
TempCleaners& Cleaners() {
  static TempCleaners* p = new TempCleaners;
  return *p;
}

}  // namespace

const char kLibraryWndClass[] = "TamsWindow";
const char kLibraryControlBarClass[] = "TamsControlBar";
const char kLibraryMDIFrameClass[] = "TamsMDIFrame";
const char kLibraryFrameOrViewClass[] = "TamsFrameOrView";
const char kLibraryOleControlClass[] = "TamsOleControl";

CAfxModuleThreadState::~CAfxModuleThreadState() {
  // The thread is ending: free its temporary wrappers (never the windows).
  std::vector<CWnd*> doomed;
  for (auto& entry : m_temporaryWindows) doomed.push_back(entry.second);
  // The wrappers are copied out and the map emptied first, so a destructor that touches the map
  // cannot disturb a running iteration.
  m_temporaryWindows.clear();
  for (CWnd* p : doomed) {
    // With the handle cleared, deleting the wrapper leaves the real window alone.
    p->m_hWnd = nullptr;
    delete p;
  }
}

CAfxThreadState::~CAfxThreadState() {
  if (m_hCreationHook) ::UnhookWindowsHookEx(m_hCreationHook);
  if (m_hMessageFilterHook) ::UnhookWindowsHookEx(m_hMessageFilterHook);
}

// There is a single module state for the process, so this and AfxGetProgramModuleState return the
// same object.
AFX_MODULE_STATE* AfxGetModuleState() { return g_moduleState.GetData(); }
AFX_MODULE_STATE* AfxGetProgramModuleState() { return g_moduleState.GetData(); }
CAfxModuleThreadState* AfxGetCurrentModuleThreadState() { return g_moduleThreadState.GetData(); }
CAfxThreadState* AfxGetCurrentThreadState() { return g_threadState.GetData(); }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pAppObject; }

CWinThread* AfxGetThread() {
  CWinThread* pThread = AfxGetCurrentModuleThreadState()->m_pThread;
  return pThread;
}

// A thread without a thread object of its own falls back to the application's main window. The
// result is null when there is no application either.
CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  if (!pThread) pThread = AfxGetApp();
  return pThread ? pThread->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (!pState->m_hProgramInstance) pState->m_hProgramInstance = ::GetModuleHandleA(nullptr);
  return pState->m_hProgramInstance;
}

HINSTANCE AfxGetResourceHandle() {
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (!pState->m_hResources) return AfxGetInstanceHandle();
  return pState->m_hResources;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) { AfxGetModuleState()->m_hResources = hInstResource; }

// The resource module is tried before the program. When neither has the resource, the first is
// returned, so the caller's own load call is the one that fails.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
  HINSTANCE hInst = AfxGetResourceHandle();
  if (::FindResourceA(hInst, lpszName, lpszType)) return hInst;
  HINSTANCE hApp = AfxGetInstanceHandle();
  if (hApp != hInst && ::FindResourceA(hApp, lpszName, lpszType)) return hApp;
  return hInst;
}

LPCSTR AfxGetAppName() {
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (pState->m_lpszAppName) return pState->m_lpszAppName;
  CWinApp* pApp = pState->m_pAppObject;
  if (pApp && pApp->m_pszAppName) return pApp->m_pszAppName;
  return "";
}

// Points into the calling thread's state, so the contents change with the next message stored
// there.
MSG* AfxGetCurrentMessage() { return &AfxGetCurrentThreadState()->m_msgPumped; }

// A class already registered under this name counts as success, even if its settings differ from
// those passed in.
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass) {
  WNDCLASSA wndcls;
  if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls)) return TRUE;
  return ::RegisterClassA(lpWndClass) != 0;
}

// The name is built from the arguments, so equal arguments share one class: instance 0x400000 with
// style 3 and no handles gives "TamsClass:00400000:3". The returned pointer stays valid because it
// points into a set whose entries do not move and are never erased.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  HINSTANCE hInst = AfxGetInstanceHandle();
  char name[128];
  auto hex = [](const void* p) { return (unsigned long long)(UINT_PTR)p; };
  if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
    snprintf(name, sizeof name, "TamsClass:%08llX:%x", hex(hInst), nClassStyle);
  else
    snprintf(name, sizeof name, "TamsClass:%08llX:%x:%08llX:%08llX:%08llX", hex(hInst), nClassStyle, hex(hCursor),
             hex(hbrBackground), hex(hIcon));

  ClassNames& names = RegisteredNames();
  // Held across the registration as well; otherwise two threads with equal arguments could both
  // try to register, and the slower one would fail and throw.
  std::lock_guard<std::mutex> guard(names.lock);
  auto it = names.names.find(name);
  if (it != names.names.end()) return it->c_str();
  WNDCLASSA wndcls{};
  if (!::GetClassInfoA(hInst, name, &wndcls)) {
    wndcls.style = nClassStyle;
    wndcls.lpfnWndProc = AfxWndProc;
    wndcls.hInstance = hInst;
    wndcls.hIcon = hIcon;
    wndcls.hCursor = hCursor;
    wndcls.hbrBackground = hbrBackground;
    wndcls.lpszClassName = name;
    // Thrown before the name is stored, so a later call tries again.
    if (!::RegisterClassA(&wndcls)) AfxThrowResourceException();
  }
  return names.names.insert(name).first->c_str();
}

namespace {
BOOL RegisterWithIcon(WNDCLASSA* pWndCls, LPCSTR lpszClassName, UINT nIDIcon) {
  pWndCls->lpszClassName = lpszClassName;
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDIcon), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
  pWndCls->hIcon = ::LoadIconA(hInst, MAKEINTRESOURCE(nIDIcon));
  // When no module has the icon, the system's application icon stands in.
  if (!pWndCls->hIcon) pWndCls->hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
  return AfxRegisterClass(pWndCls);
}
}  // namespace

// The blocks share one WNDCLASSA, so their order counts. The first two rely on the brush still
// being null, and the frame classes replace the brush left by the control bar. Only classes that
// succeeded are recorded, so a failed one can be tried again.
BOOL AfxRegisterLibraryClassesNow(LONG fToRegister) {
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  WNDCLASSA wndcls{};
  wndcls.lpfnWndProc = AfxWndProc;
  wndcls.hInstance = AfxGetInstanceHandle();
  wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  LONG fRegisteredClasses = 0;

  if (fToRegister & AFX_CLASSES_WINDOW) {
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.lpszClassName = kLibraryWndClass;
    if (AfxRegisterClass(&wndcls)) fRegisteredClasses |= AFX_CLASSES_WINDOW;
  }
  if (fToRegister & AFX_CLASSES_OLE_CONTROL) {
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.lpszClassName = kLibraryOleControlClass;
    if (AfxRegisterClass(&wndcls)) fRegisteredClasses |= AFX_CLASSES_OLE_CONTROL;
  }
  if (fToRegister & AFX_CLASSES_CONTROL_BAR) {
    wndcls.style = 0;
    wndcls.lpszClassName = kLibraryControlBarClass;
    // A system colour used as a class brush is passed as its index plus one, so COLOR_BTNFACE (15)
    // becomes 16.
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (AfxRegisterClass(&wndcls)) fRegisteredClasses |= AFX_CLASSES_CONTROL_BAR;
  }
  if (fToRegister & AFX_CLASSES_MDI_FRAME) {
    wndcls.style = CS_DBLCLKS;
    wndcls.hbrBackground = nullptr;
    if (RegisterWithIcon(&wndcls, kLibraryMDIFrameClass, AFX_IDI_STD_MDIFRAME))
      fRegisteredClasses |= AFX_CLASSES_MDI_FRAME;
  }
  if (fToRegister & AFX_CLASSES_FRAME_OR_VIEW) {
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (RegisterWithIcon(&wndcls, kLibraryFrameOrViewClass, AFX_IDI_STD_FRAME))
      fRegisteredClasses |= AFX_CLASSES_FRAME_OR_VIEW;
  }
  // The common controls register themselves when their library loads.
  fRegisteredClasses |= fToRegister & ~(AFX_CLASSES_WINDOW | AFX_CLASSES_OLE_CONTROL | AFX_CLASSES_CONTROL_BAR |
                                        AFX_CLASSES_MDI_FRAME | AFX_CLASSES_FRAME_OR_VIEW);
  pState->m_registeredClasses |= fRegisteredClasses;
  // TRUE only if every requested bit succeeded: a request for 3 with only 1 registered gives
  // FALSE.
  return (fToRegister & fRegisteredClasses) == fToRegister;
}

// Registers nothing when all the requested bits are already recorded.
BOOL AfxRegisterLibraryClasses(LONG fClass) {
  if ((AfxGetModuleState()->m_registeredClasses & fClass) == fClass) return TRUE;
  return AfxRegisterLibraryClassesNow(fClass);
}

namespace platform {

// Returns the link that was replaced, so the caller can put it back.
AfxMenuLink SetAfxMenuLink(const AfxMenuLink& link) {
  MenuLinkHolder& h = MenuLink();
  std::lock_guard<std::mutex> guard(h.lock);
  AfxMenuLink previous = h.link;
  h.link = link;
  return previous;
}

// The linked function runs with the lock held and must not call back into the menu link functions,
// since std::mutex is not recursive. The same goes for AfxMenuHandle.
CMenu* AfxMenuFromHandle(HMENU hMenu) {
  MenuLinkHolder& h = MenuLink();
  std::lock_guard<std::mutex> guard(h.lock);
  return (hMenu && h.link.pfnFromHandle) ? h.link.pfnFromHandle(hMenu) : nullptr;
}

HMENU AfxMenuHandle(const CMenu* pMenu) {
  MenuLinkHolder& h = MenuLink();
  std::lock_guard<std::mutex> guard(h.lock);
  return (pMenu && h.link.pfnGetHandle) ? h.link.pfnGetHandle(pMenu) : nullptr;
}

// Adding the same function twice has no effect, so it runs once per clearing.
void AddAfxTempMapCleaner(void (*pfnDeleteTempMap)()) {
  TempCleaners& c = Cleaners();
  std::lock_guard<std::mutex> guard(c.lock);
  for (auto fn : c.fns)
    if (fn == pfnDeleteTempMap) return;
  c.fns.push_back(pfnDeleteTempMap);
}

void AfxDeleteAllTempMaps() {
  std::vector<void (*)()> fns;
  {
    TempCleaners& c = Cleaners();
    std::lock_guard<std::mutex> guard(c.lock);
    // The list is copied and the lock released before the cleaners run, so a cleaner may itself
    // call AddAfxTempMapCleaner; its addition counts from the next clearing.
    fns = c.fns;
  }
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CImageList::DeleteTempMap();
  for (auto fn : fns) fn();
}

namespace {
std::atomic<void (*)(CWnd*)> g_frameIdleHook{nullptr};
}
void SetAfxFrameIdleHook(void (*pfn)(CWnd* pMainWnd)) { g_frameIdleHook = pfn; }
void AfxCallFrameIdleHook(CWnd* pMainWnd) {
  // The pointer is read once, so the test and the call see the same value even if another thread
  // changes the hook.
  if (auto pfn = g_frameIdleHook.load()) pfn(pMainWnd);
}

}  // namespace platform
