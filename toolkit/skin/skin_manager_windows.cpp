// The skin manager's windows: construction and destruction, the window map
// (under its lock), the per-thread creation hook that gives every new
// window its skin object, the choice of object by class name, attaching
// existing windows, the broadcast of a skin change, and the window-event
// hook.
//
// The platform delivers window events synchronously: the reorder handler
// only starts timer 2765 on the window, whose tick recomputes the frame
// once.
#include <cstring>

#include "platform/base/crt.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/sysinfo.h"
#include "platform/kernel/thread.h"
#include "platform/user/user.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_application_frame.h"
#include "toolkit/skin/skin_popup_menu.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_combobox.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_object_frame_internal.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"

namespace {

// The longest class name the hook reads.
constexpr int kClassNameMax = 50;
// The property sheet's question for its tab control, and the wizard styles
// of its header.
constexpr UINT kPsmGetTabControl = 0x0474;
constexpr DWORD kWizardStyles = 0x1002020;
constexpr DWORD kTextureEnable = 2;
// The tab value contains the plain one's bit (6 = 4 | 2), so the code below compares whole values;
// a test of bit 2 alone could not tell the two modes apart.
constexpr DWORD kTextureEnableTab = 6;

// The calling thread's creation hook.
thread_local HHOOK t_creationHook = nullptr;

// The rest of the hook chain runs first and its result is returned unchanged, so this hook neither
// vetoes a creation nor overrides another hook's veto.
LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallNextHookEx(t_creationHook, code, wParam, lParam);
  CKTSkinManager* manager = KTSkinManagerIfAny();
  if (code == HCBT_CREATEWND && manager && manager->GetAutoApplyNewWindows()) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    // Room for 50 characters and the terminator; a longer class name arrives cut off, and the
    // comparisons in HookWindow then see the shortened form.
    char className[kClassNameMax + 1] = {};
    GetClassNameA(hwnd, className, kClassNameMax + 1);
    auto* cbt = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
    manager->HookWindow(hwnd, className, cbt ? cbt->lpcs : nullptr, TRUE);
  }
  return result;
}

// Threads get their creation hook from the thread-start observer: on every
// thread the layer starts, before its routine, while a skin is loaded and
// new threads are to be skinned; the hook goes when the thread ends.
void ObserveThreads() {
  // The function-local static registers the pair of callbacks once, however many managers are
  // constructed. Each start callback asks for the current manager anew, so no pointer to a
  // destroyed one is kept.
  static const int id = platform::AddThreadObserver(
      [] {
        CKTSkinManager* manager = KTSkinManagerIfAny();
        if (manager && manager->IsEnabled() && manager->GetAutoApplyNewThreads()) CKTSkinManager::InstallThreadHook();
      },
      [] { CKTSkinManager::RemoveThreadHook(); });
  (void)id;
}

// The exit teardown drops the hook of the thread that runs it.
[[maybe_unused]] const bool kThreadSlotSet =
    (KTSetExitSlotHandler(KTExitSkinThreadState, &CKTSkinManager::RemoveThreadHook), true);

// Whether the parent is a property sheet (not a wizard) holding this page.
bool IsPropertySheet(HWND parent) {
  // The window must answer the message before its DWLP_USER value is treated as a pointer; for a
  // parent of some other kind that slot could hold anything.
  if (!SendMessageA(parent, kPsmGetTabControl, 0, 0)) return false;
  const auto* header = reinterpret_cast<const ULONG_PTR*>(GetWindowLongPtrA(parent, DWLP_USER));
  if (!header) return false;
  // The block must begin with the sheet's own handle, a second check that it really is the sheet's
  // data before its style bits are believed.
  return reinterpret_cast<HWND>(header[0]) == parent && !(header[2] & kWizardStyles);
}

}  // namespace

// ---- Life ----

CKTSkinManager::CKTSkinManager() {
  m_mapWindows.reserve(kSkinWindowMapBuckets);
  m_pResourceFile = new CKTSkinManagerResourceFile(this);
  m_pClassMap = std::make_unique<CKTSkinObjectClassMap>();
  m_pClassMap->FillDefaultClasses();
  m_dwCommonControlsVersion = GetComCtlVersion();
  // A version of zero is replaced, so the field is nonzero once construction is over.
  if (!m_dwCommonControlsVersion) m_dwCommonControlsVersion = 0x40000;
  OSVERSIONINFOA version = {};
  // The size has to be set before the call; without it GetVersionExA fails and m_bWindows9x would
  // come out false.
  version.dwOSVersionInfoSize = sizeof version;
  m_bWindows9x = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  CKTSkinManagerApiHook::Instance();
  // Both functions are looked up by name, so the code still loads where USER32 does not export
  // them. The pointers then stay null and no event hook is set.
  HMODULE user = GetModuleHandleA("USER32");
  if (user) {
    m_pfnSetWinEventHook = reinterpret_cast<decltype(m_pfnSetWinEventHook)>(
        reinterpret_cast<void*>(GetProcAddress(user, "SetWinEventHook")));
    m_pfnUnhookWinEvent = reinterpret_cast<decltype(m_pfnUnhookWinEvent)>(
        reinterpret_cast<void*>(GetProcAddress(user, "UnhookWinEvent")));
  }
  // The hook is set when its removal function was found as well, so the destructor can take it
  // down. Both ends of the event range are the reorder event, and the process id keeps other
  // programs' windows out.
  if (m_pfnSetWinEventHook && m_pfnUnhookWinEvent)
    m_hWinEventHook = m_pfnSetWinEventHook(kSkinReorderEvent, kSkinReorderEvent, nullptr, &WinEventProc,
                                           GetCurrentProcessId(), 0, 0);
  ObserveThreads();
  // The observer covers threads that start from now on; the constructing thread is already running
  // and needs its hook directly.
  InstallThreadHook();
}

// The resource file is closed first but released after the colour filters and the schema are gone.
// The window objects follow, and the event hook goes last.
CKTSkinManager::~CKTSkinManager() {
  if (m_pResourceFile) m_pResourceFile->Close();
  RemoveColorFilters();
  ReleaseSchema();
  if (m_pResourceFile) m_pResourceFile->InternalRelease();
  m_pResourceFile = nullptr;
  m_pClassMap.reset();
  std::unordered_map<HWND, CKTSkinObject*> objects;
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    // The map is emptied under the lock and worked through outside it. Unsubclassing may lead back
    // to Lookup or Remove, which take the same non-recursive mutex and would deadlock.
    objects.swap(m_mapWindows);
  }
  for (auto& entry : objects) {
    entry.second->UnsubclassWindow(TRUE);
    entry.second->InternalRelease();
  }
  RemoveApiHooks();
  if (m_hWinEventHook && m_pfnUnhookWinEvent) m_pfnUnhookWinEvent(m_hWinEventHook);
}

// ---- Thread hooks ----

void CKTSkinManager::InstallThreadHook() {
  // The slot belongs to the thread, so a repeated call does nothing. If setting the hook fails the
  // slot stays null, and a later call tries again.
  if (t_creationHook) return;
  t_creationHook = SetWindowsHookExA(WH_CBT, &CreationHookProc, nullptr, GetCurrentThreadId());
}

// This reaches the calling thread's hook and no other, because the handle lives in a thread_local
// slot; it has to run on the thread that installed the hook.
void CKTSkinManager::RemoveThreadHook() {
  if (!t_creationHook) return;
  UnhookWindowsHookEx(t_creationHook);
  t_creationHook = nullptr;
}

BOOL CKTSkinManager::HasThreadHook() { return t_creationHook != nullptr; }

// ---- The window map ----

CKTSkinObject* CKTSkinManager::Lookup(HWND hwnd) {
  // The lock covers the search alone. The pointer comes back without a reference of its own, so a
  // caller that keeps it must add one, as the menu tracking state does with its owner's object.
  std::lock_guard<std::mutex> lock(m_mapLock);
  auto it = m_mapWindows.find(hwnd);
  return it == m_mapWindows.end() ? nullptr : it->second;
}

size_t CKTSkinManager::GetObjectCount() {
  std::lock_guard<std::mutex> lock(m_mapLock);
  return m_mapWindows.size();
}

void CKTSkinManager::Remove(HWND hwnd, BOOL destroying) {
  CKTSkinObject* object = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    auto it = m_mapWindows.find(hwnd);
    if (it == m_mapWindows.end()) return;
    object = it->second;
    // Erasing under the lock decides who gives up the map's reference: a second call for the same
    // handle finds nothing and returns, so the release happens once. The unsubclassing runs after
    // the lock is dropped.
    m_mapWindows.erase(it);
  }
  object->UnsubclassWindow(destroying);
  object->InternalRelease();
}

// ---- Choosing and attaching objects ----

CKTSkinObject* CKTSkinManager::HookWindow(HWND hwnd, LPCSTR className, CREATESTRUCTA* cs, BOOL fromCreationHook) {
  // Null means that nothing was attached, which covers bad arguments, an ignored class, a window
  // that already has an object and a class entry that makes none.
  if (!hwnd || !className) return nullptr;
  if (std::strcmp(className, "tooltips_class32") == 0) return nullptr;
  for (const char* ignored : {"IME", "CicMarshalWndClass", "MSCTFIME UI"})
    if (_stricmp(className, ignored) == 0) return nullptr;
  // Without this test the assignment into the map further down would overwrite the present object
  // and lose its reference.
  if (Lookup(hwnd)) return nullptr;

  CKTSkinObject* object = nullptr;
  const CString name(className);
  // Windows Forms wraps the native class name between dots. For "WindowsForms10.BUTTON.app" the
  // dots are at 14 and 21, so Mid(15, 6) gives "BUTTON". With fewer than two dots, second is -1
  // and no lookup is made.
  if (name.Find("WindowsForms") >= 0) {
    const int first = name.Find('.');
    const int second = first >= 0 ? name.Find('.', first + 1) : -1;
    if (second > first) {
      CKTSkinObjectClassInfo* info = m_pClassMap->Lookup(name.Mid(first + 1, second - first - 1));
      if (info) object = info->CreateObject(className, cs);
    }
    // A Windows Forms window with no usable class entry falls back to the frame object, so object
    // is not left empty for the next line.
    if (!object) object = CKTSkinObjectApplicationFrame::Create();
    object->SetWindowsForms(TRUE);
  } else if (CKTSkinObjectClassInfo* info = m_pClassMap->Lookup(className)) {
    object = info->CreateObject(className, cs);
    // Here, unlike in the Windows Forms branch, a class entry that makes no object leaves the
    // window unskinned.
    if (!object) return nullptr;
  } else {
    if (name.Find("Internet Explorer") >= 0 || name.Find("OleMainThread") >= 0) return nullptr;
    // Popup menus, skinned or the platform's, draw themselves.
    if (name == kSkinMenuClassName || name == "#32768") return nullptr;
    object = CKTSkinObjectApplicationFrame::Create();
  }

  if (std::strcmp(className, "#32770") == 0) {
    DWORD mode = kTextureEnable;
    // During creation the style and parent are taken from the creation data; without such data the
    // window itself is asked.
    const DWORD style = cs ? cs->style : (DWORD)GetWindowLongA(hwnd, GWL_STYLE);
    HWND parent = cs ? cs->hwndParent : GetParent(hwnd);
    if ((style & WS_CHILD) && (style & DS_CONTROL) && parent) {
      CKTSkinObject* parentObject = Lookup(parent);
      // A child dialog takes the tab texture if its parent's object already uses it or the parent
      // is a property sheet, so the mode passes down through nested pages.
      if ((parentObject && parentObject->GetDialogTextureMode() == kTextureEnableTab) || IsPropertySheet(parent))
        mode = kTextureEnableTab;
    }
    object->SetDialogTextureMode(mode);
  }

  object->SetManager(this);
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    m_mapWindows[hwnd] = object;
  }
  // The object has its manager and its place in the map before it is attached, so a Lookup made
  // during attachment finds it. The lock is already released, since attaching may need it.
  object->AttachWindow(hwnd, cs, fromCreationHook);
  return object;
}

void CKTSkinManager::ApplyWindow(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return;
  if (!Lookup(hwnd)) {
    // The window already exists, so a creation record is made up from its present state. Only the
    // styles and the parent are filled in; the other fields stay zero.
    CREATESTRUCTA cs = {};
    cs.dwExStyle = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
    cs.style = (LONG)GetWindowLongA(hwnd, GWL_STYLE);
    cs.hwndParent = GetParent(hwnd);
    char className[kClassNameMax + 1] = {};
    GetClassNameA(hwnd, className, kClassNameMax + 1);
    if (CKTSkinObject* object = HookWindow(hwnd, className, &cs, FALSE)) {
      // The old state is given as FALSE because the window had no object until now, so it sees a
      // change from unskinned to the manager's current state.
      object->OnSkinChanged(FALSE, m_bEnabled);
      // A combo box's drop-down list is a window of its own.
      if (object->GetClassName() == "COMBOBOX")
        if (auto* combo = dynamic_cast<CKTSkinObjectComboBox*>(object))
          if (HWND list = combo->GetListWindow()) ApplyWindow(list);
    }
  }
  // The children are visited even if this window was already known or got no object, so a skipped
  // window does not hide the windows below it.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ApplyWindow(child);
}

HRESULT CKTSkinManager::EnableThemeDialogTexture(HWND hwnd, DWORD flags) {
  CKTSkinObject* object = Lookup(hwnd);
  if (!object) return E_INVALIDARG;
  object->SetDialogTextureMode(flags);
  // The flags are stored as given, but only the exact tab value subclasses the window here.
  if (flags == kTextureEnableTab) object->SubclassWindow();
  return S_OK;
}

void CKTSkinManager::SetWindowSchema(HWND hwnd, CKTSkinManagerSchema* schema) {
  if (!hwnd) return;
  if (CKTSkinObject* object = Lookup(hwnd)) {
    object->SetOwnSchema(schema);
    // A schema of its own counts as enabled even while the manager is disabled; a null schema puts
    // the window back on the manager's state.
    object->OnSkinChanged(m_bEnabled, schema ? TRUE : m_bEnabled);
  }
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SetWindowSchema(child, schema);
}

// ---- Broadcasts ----

void CKTSkinManager::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  if (CWinThread* thread = AfxGetThread())
    if (CWnd* main = thread->m_pMainWnd; main && main->GetSafeHwnd())
      SendMessageA(main->GetSafeHwnd(), WM_SYSCOLORCHANGE, 0, 0);
  EnumWindows(
      [](HWND hwnd, LPARAM) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        // EnumWindows reports the top-level windows of other processes too, hence the process
        // check. The message is posted, so a busy window does not hold up the broadcast.
        if (pid == GetCurrentProcessId()) PostMessageA(hwnd, WM_SYSCOLORCHANGE, 0, 0);
        return TRUE;
      },
      0);
  // The handlers may create or destroy windows, which changes the map and takes its lock. The loop
  // therefore works on a copy, with a reference on each object.
  std::vector<std::pair<HWND, CKTSkinObject*>> objects;
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    for (auto& entry : m_mapWindows) {
      entry.second->InternalAddRef();
      objects.emplace_back(entry.first, entry.second);
    }
  }
  for (auto& [hwnd, object] : objects) {
    // A handler run earlier in this loop may have destroyed a later window. Remove gives up the
    // map's reference, while the copy's own keeps the object valid until the release below.
    if (IsWindow(hwnd))
      object->OnSkinChanged(prevEnabled, newEnabled);
    else
      Remove(hwnd, FALSE);
    object->InternalRelease();
  }
}

void CALLBACK CKTSkinManager::WinEventProc(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG, DWORD,
                                           DWORD) {
  if (event != kSkinReorderEvent || idObject != 0) return;
  CKTSkinManager* manager = KTSkinManagerIfAny();
  if (!manager || !manager->IsEnabled() || !manager->HasApplyOption(KTSkinBars)) return;
  if (!manager->Lookup(hwnd) || !IsWindow(hwnd)) return;
  // SetTimer with the same window and id restarts the pending timer, so a burst of reorder events
  // ends in one tick.
  if ((DWORD)GetWindowLongA(hwnd, GWL_STYLE) & skin_frame::kReorderStyleMask)
    SetTimer(hwnd, kSkinRecalcTimer, kSkinRecalcPeriod, &CKTSkinObjectFrame::OnTimerProc);
}
