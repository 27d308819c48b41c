// The class library's global state. The module state holds what belongs to
// the program as a whole (the application object, instance and resource
// handles, the registered window classes); the per-thread states hold the
// current thread object, the window-handle maps (permanent: windows a CWnd
// attached; temporary: wrappers made by FromHandle, freed at idle), the
// window being created (hooked before its first message), the message being
// processed (m_msgHandling, for Default and reflection) and the message
// pump's own record.
#pragma once

#include <unordered_map>

#include "platform/afx/afx_tls.h"
#include "platform/user/user.h"

class CWinApp;
class CWinThread;
class CWnd;
class CMenu;
class CToolTipCtrl;
class CControlBar;

class AFX_MODULE_STATE : public CNoTrackObject {
 public:
  CWinApp* m_pAppObject;
  HINSTANCE m_hProgramInstance;
  HINSTANCE m_hResources;
  LPCSTR m_lpszAppName;
  BOOL m_bLibraryModule;
  BOOL m_bSystemModule;
  LONG m_registeredClasses;  // AFX_WND*_REG bits done
  BOOL m_bControlsHosted;    // AfxEnableControlContainer was called
  // Installed by EnableToolTips: filters each pre-translated message.
  void (*m_pfnToolTipFilter)(MSG* pMsg, CWnd* pWnd);
};

class CAfxModuleThreadState : public CNoTrackObject {
 public:
  ~CAfxModuleThreadState() override;

  CWinThread* m_pThread;
  std::unordered_map<HWND, CWnd*> m_permanentWindows;
  std::unordered_map<HWND, CWnd*> m_temporaryWindows;
  int m_temporaryLocks;  // > 0: DeleteTempMap waits (a temporary is in use)

  // Tool tips of EnableToolTips: the thread's shared tool-tip window and
  // the last tool the mouse was over.
  CToolTipCtrl* m_pToolTipCtrl;
  HWND m_hToolTipWnd;
  CWnd* m_pLastToolOwner;
  INT_PTR m_lastToolId;
  void* m_pLastToolInfo;  // TOOLINFO of the last hit
  INT_PTR m_lastStatusId;
  CControlBar* m_pLastStatusBar;
};

class CAfxThreadState : public CNoTrackObject {
 public:
  ~CAfxThreadState() override;

  CWnd* m_pWndCreating;  // the CWnd whose window is being created
  CWnd* m_pWndCreatingNext;
  DWORD m_dwCreatingStyle;
  DWORD m_dwCreatingExStyle;
  HWND m_hWndCreating;
  HHOOK m_hCreationHook;
  HHOOK m_hMessageFilterHook;

  MSG m_msgHandling;  // the message AfxWndProc is processing
  HWND m_hMenuTrackWnd;
  HMENU m_hMenuTracked;
  HWND m_hNotifyLockedOutWnd;  // its control notifications are ignored
  BOOL m_bInMessageFilter;

  MSG m_msgPumped;          // the message the pump is processing
  POINT m_ptLastMouseMove;  // last WM_MOUSEMOVE seen by IsIdleMessage
  UINT m_lastIdleCheckMsg;  // last message seen by IsIdleMessage

  void* m_pRoutingFrame;       // CFrameWnd* pushed by the frames' routing helper
  void* m_pRoutingView;
  BOOL m_bOleStartedHere;  // AfxOleInit initialised OLE on this thread
  LONG m_nWaitCursorCount;
  HCURSOR m_hcurBeforeWait;
};

AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetProgramModuleState();
CAfxModuleThreadState* AfxGetCurrentModuleThreadState();
CAfxThreadState* AfxGetCurrentThreadState();

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
CWinThread* AfxGetThread();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module holding a resource: the resource handle's, else the program's.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
LPCSTR AfxGetAppName();
// The message the thread's pump is processing (the modal loops' record).
MSG* AfxGetCurrentMessage();

// ---- Window classes ----
// A class for the style, cursor, background and icon, registered once with
// the program's instance under a generated name ("TamsClass:..."); the name is
// kept for the life of the process.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);
// Registers unless a class of that name already exists for the instance.
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);

#define AFX_CLASSES_WINDOW 0x00001
#define AFX_CLASSES_CONTROL_BAR 0x00002
#define AFX_CLASSES_MDI_FRAME 0x00004
#define AFX_CLASSES_FRAME_OR_VIEW 0x00008
#define AFX_CLASSES_COMMON_CONTROLS 0x00010  // the common controls in use
#define AFX_CLASSES_OLE_CONTROL 0x00020
#define AFX_CLASSES_CC_UPDOWN 0x00040
#define AFX_CLASSES_CC_TREEVIEW 0x00080
#define AFX_CLASSES_CC_TAB 0x00100
#define AFX_CLASSES_CC_PROGRESS 0x00200
#define AFX_CLASSES_CC_LISTVIEW 0x00400
#define AFX_CLASSES_CC_BAR 0x01000
#define AFX_CLASSES_CC_DATE 0x02000
#define AFX_CLASSES_CC_USEREX 0x04000
#define AFX_CLASSES_CC_COOL 0x08000
#define AFX_CLASSES_CC_INTERNET 0x10000
#define AFX_CLASSES_CC_ANIMATE 0x20000
#define AFX_CLASSES_CC_HOTKEY 0x40000
#define AFX_CLASSES_CC_PAGER 0x80000

BOOL AfxRegisterLibraryClasses(LONG fClass);
BOOL AfxRegisterLibraryClassesNow(LONG fToRegister);

// The library's own class names.
extern const char kLibraryWndClass[];
extern const char kLibraryControlBarClass[];
extern const char kLibraryMDIFrameClass[];
extern const char kLibraryFrameOrViewClass[];
extern const char kLibraryOleControlClass[];

// Icons the frame classes look for in the program's resources.
#define AFX_IDI_STD_MDIFRAME 1
#define AFX_IDI_STD_FRAME 2

namespace platform {
// The menu wrapper's link, installed by the file defining CMenu: the wrapper
// of a menu handle (temporary when no CMenu attached it) and a wrapper's
// handle. Until then message handlers receive a null CMenu*.
struct AfxMenuLink {
  CMenu* (*pfnFromHandle)(HMENU hMenu);
  HMENU (*pfnGetHandle)(const CMenu* pMenu);
};
// Returns the link it replaces.
AfxMenuLink SetAfxMenuLink(const AfxMenuLink& link);
CMenu* AfxMenuFromHandle(HMENU hMenu);
HMENU AfxMenuHandle(const CMenu* pMenu);

// Freeing of other libraries' temporary wrappers at idle (CMenu, image
// lists, ...): each registers its DeleteTempMap once.
void AddAfxTempMapCleaner(void (*pfnDeleteTempMap)());
void AfxDeleteAllTempMaps();

// The frames part's idle step: updates the thread's frame windows other
// than the main one (WM_IDLEUPDATECMDUI, delayed shows). Unset: nothing.
void SetAfxFrameIdleHook(void (*pfn)(CWnd* pMainWnd));
void AfxCallFrameIdleHook(CWnd* pMainWnd);
}  // namespace platform
