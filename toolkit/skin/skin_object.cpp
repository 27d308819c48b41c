// The skin object base: attaching, the two message routes, default
// processing by descriptor, the window-class table and the paint context.
#include "toolkit/skin/skin_object.h"

#include <cassert>
#include <cstring>

#include "platform/user/user.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/registered_messages.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_button.h"
#include "toolkit/skin/skin_combobox.h"
#include "toolkit/skin/skin_edit.h"
#include "toolkit/skin/skin_header.h"
#include "toolkit/skin/skin_scrollbar.h"
#include "toolkit/skin/skin_spin.h"
#include "toolkit/skin/skin_statusbar.h"
#include "toolkit/skin/skin_tab.h"
#include "toolkit/skin/skin_toolbar.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_metrics.h"

namespace {

using CallWindowProcFn = LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM);

// CallWindowProcA (or W for an object installed in the wide form, whose
// messages carry wide strings) as the platform has it, never through the
// table.
CallWindowProcFn UnpatchedCallWindowProc(bool wide) {
  // The address by table index is tried first, and the lookup by name only when that gives null.
  // Callers use the result without testing it.
  CallWindowProcFn fn = KTSkinUnpatched<CallWindowProcFn>(wide ? ktApiCallWindowProcW : ktApiCallWindowProcA);
  return fn ? fn : KTSkinOriginal<CallWindowProcFn>("USER32.DLL", wide ? "CallWindowProcW" : "CallWindowProcA");
}

}  // namespace

// ---- Life ----

CKTSkinObject::CKTSkinObject() = default;

CKTSkinObject::~CKTSkinObject() {
  // Gives back the reference SetOwnSchema took on the window's own schema.
  SetOwnSchema(nullptr);
  // Never the window's permanent object: the window outlives us.
  m_hWnd = nullptr;
}

// CCmdTarget calls this when the last reference is released. The object deletes itself, so it must
// have been made with new, and nobody may touch it after a release that could be the last.
void CKTSkinObject::OnFinalRelease() {
  m_hWnd = nullptr;
  delete this;
}

void CKTSkinObject::SetOwnSchema(CKTSkinManagerSchema* schema) {
  // The new schema is referenced before the old one is released, so setting the same schema again
  // cannot destroy it in between. Null just drops the old one.
  if (schema) schema->InternalAddRef();
  if (m_pOwnSchema) m_pOwnSchema->InternalRelease();
  m_pOwnSchema = schema;
}

// ---- Attaching ----

BOOL CKTSkinObject::AttachWindow(HWND hwnd, CREATESTRUCTA* cs, BOOL fromCreationHook) {
  m_hWnd = hwnd;
  // The form of the window decides which variant of the get and set calls is used from here on.
  // Installing a procedure through the other variant would turn a wide window into an ANSI one, or
  // the reverse.
  m_bUnicode = ::IsWindowUnicode(hwnd);
  m_pfnSavedProc = reinterpret_cast<WNDPROC>(m_bUnicode ? ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)
                                                         : ::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  // This must be known before any message is routed, because IsDefWindowProcMessage chooses the
  // route by it. A window with a procedure of its own is subclassed here only if the object set
  // m_bSubclassAtAttach.
  m_bSystemProcedure = CKTSkinManagerApiHook::IsSystemProcedure(reinterpret_cast<void*>(m_pfnSavedProc));
  if (m_bSystemProcedure || m_bSubclassAtAttach) SubclassWindow();
  return OnHookAttached(cs, fromCreationHook);
}

void CKTSkinObject::SubclassWindow() {
  // A second call must do nothing: the procedure it replaced would be our own, and saving that
  // would make the object forward messages to itself.
  if (m_bSubclassed || !m_hWnd) return;
  const LONG_PTR proc = reinterpret_cast<LONG_PTR>(GetObjectProcedure());
  WNDPROC previous = reinterpret_cast<WNDPROC>(m_bUnicode ? ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, proc)
                                                          : ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, proc));
  // The exchange returns the procedure actually replaced, which is more exact than the one
  // AttachWindow read earlier. Null leaves the earlier value in place.
  if (previous) m_pfnSavedProc = previous;
  m_bSubclassed = TRUE;
}

void CKTSkinObject::UnsubclassWindow(BOOL destroying) {
  if (m_bSubclassed && m_hWnd && ::IsWindow(m_hWnd)) {
    BOOL keep = FALSE;
    // A window being destroyed is not asked. Otherwise the message carries our procedure and the
    // saved one, so that a later subclasser can tell which link of its chain is going.
    if (!destroying)
      keep = ::SendMessageA(m_hWnd, KTGetSinkRemovedMessage(), reinterpret_cast<WPARAM>(GetObjectProcedure()),
                          reinterpret_cast<LPARAM>(m_pfnSavedProc)) != 0;
    if (!keep) {
      const LONG_PTR saved = reinterpret_cast<LONG_PTR>(m_pfnSavedProc);
      if (m_bUnicode)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, saved);
      else
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, saved);
    }
  }
  m_bSubclassed = FALSE;
  // The hook runs for windows that were never subclassed too, so overrides can rely on it for
  // their cleanup.
  OnHookDetached(destroying);
}

// ---- Overridables ----

void CKTSkinObject::OnSkinChanged(BOOL, BOOL) { RefreshMetrics(); }

void CKTSkinObject::RefreshMetrics() {}

BOOL CKTSkinObject::OnHookAttached(CREATESTRUCTA*, BOOL fromCreationHook) {
  // Only a window that has a permanent CWnd in this thread is asked whether it draws itself;
  // others count as not self-drawn without a message being sent.
  m_bSelfDrawn = CWnd::FromHandlePermanent(m_hWnd) && ::SendMessageA(m_hWnd, KTGetSkinQueryStateMessage(), 0, 0) != 0;
  if (!fromCreationHook) RefreshMetrics();
  return TRUE;
}

void CKTSkinObject::OnHookDetached(BOOL) {}

// Both routes ask this first, so one message can come here twice, once from the subclass procedure
// and again from the default procedure. Anything an override does here besides answering must bear
// being repeated.
BOOL CKTSkinObject::IsIgnoredMessage(UINT msg) {
  if (msg == WM_ACTIVATE || msg == WM_SETCURSOR || msg == WM_NOTIFY || msg == WM_COMMAND) return TRUE;
  // The window announces that its state may have changed, so it is asked again. The message itself
  // is not ignored and goes on.
  if (msg == KTGetSkinUpdateStateMessage() && m_hWnd)
    m_bSelfDrawn = ::SendMessageA(m_hWnd, KTGetSkinQueryStateMessage(), 0, 0) != 0;
  return FALSE;
}

// With a system procedure nothing waits for the second route. For a window with its own procedure
// everything but WM_TIMER waits, so the window's code sees the message first and the skin acts
// only on what it passes on.
BOOL CKTSkinObject::IsDefWindowProcMessage(UINT msg) {
  if (msg == WM_TIMER || m_bSystemProcedure) return FALSE;
  return TRUE;
}

BOOL CKTSkinObject::OnHookMessage(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) {
  // FALSE here means not handled yet: the router then calls the saved procedure, and the message
  // may come back through OnHookDefWindowProc.
  if (IsIgnoredMessage(msg) || IsDefWindowProcMessage(msg)) return FALSE;
  return OnWndMsg(msg, wParam, lParam, &result);
}

BOOL CKTSkinObject::OnHookDefWindowProc(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) {
  if (IsIgnoredMessage(msg)) return FALSE;
  // A window that knows the query answers it in its own procedure. Reaching the default route
  // means it did not, and the 0 makes it count as not self-drawn.
  if (msg == KTGetSkinQueryStateMessage()) {
    result = 0;
    return TRUE;
  }
  return OnWndMsg(msg, wParam, lParam, &result);
}

BOOL CKTSkinObject::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// ---- Routes ----

LRESULT CALLBACK CKTSkinObject::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RouteSubclassMessage(hwnd, msg, wParam, lParam, false);
}

LRESULT CALLBACK CKTSkinObject::SubclassProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RouteSubclassMessage(hwnd, msg, wParam, lParam, true);
}

LRESULT CKTSkinObject::RouteSubclassMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool wide) {
  CKTSkinManager* manager = KTSkinManagerIfAny();
  CKTSkinObject* object = manager ? manager->Lookup(hwnd) : nullptr;
  // A window without an object has no saved procedure to go on to, so the answer is plain 0.
  if (!object) return 0;
  CallWindowProcFn callProc = UnpatchedCallWindowProc(wide);
  // The object lives to the end of this message even when it is removed
  // meanwhile.
  object->InternalAddRef();
  // Read before the message is handled, so that forwarding does not depend on what a removal
  // during the message does to the object.
  const WNDPROC saved = object->m_pfnSavedProc;
  LRESULT result = 0;
  if (!manager->IsEnabled()) {
    // Even with the skin off the entry must leave the window map on the last message, since the
    // handle can be used again for another window.
    if (msg == WM_NCDESTROY) manager->Remove(hwnd, TRUE);
    result = callProc(saved, hwnd, msg, wParam, lParam);
    object->InternalRelease();
    return result;
  }
  CAfxThreadState* state = AfxGetCurrentThreadState();
  // The thread's current message is saved and put back because handlers send messages that come
  // through here again. CKTSkinObjectPaintDC reads it to find a device context in wParam.
  const MSG savedMsg = state->m_msgHandling;
  state->m_msgHandling.hwnd = hwnd;
  state->m_msgHandling.message = msg;
  state->m_msgHandling.wParam = wParam;
  state->m_msgHandling.lParam = lParam;
  bool handled = false;
  if (msg == WM_NCDESTROY) {
    // The object is taken out of the map without seeing the message, and handled stays false, so
    // the saved procedure still gets its WM_NCDESTROY below.
    manager->Remove(hwnd, TRUE);
  } else if (!object->m_bSelfDrawn || msg == KTGetSkinUpdateStateMessage()) {
    // Reached by a self-drawn window only for the update message, without which it could never
    // return to being skinned. The descriptor makes DefWindowProc, called from a handler, continue
    // at the saved procedure.
    object->PushDescriptor(msg, defSubclass, nullptr, nullptr);
    // The parameters go by reference, so a handler that declines may still change what the saved
    // procedure receives.
    handled = object->OnHookMessage(msg, wParam, lParam, result) != FALSE;
    object->PopDescriptor();
  }
  if (!handled) result = callProc(saved, hwnd, msg, wParam, lParam);
  state->m_msgHandling = savedMsg;
  object->InternalRelease();
  return result;
}

LRESULT CKTSkinObject::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // With no descriptor on the stack, default processing goes to the saved procedure, as for the
  // subclass route.
  DEFWINDOW_DESCRIPTIOR head = {defSubclass, nullptr, nullptr, 0};
  {
    // The descriptor is copied and the lock let go before any procedure is called. That procedure
    // can send messages that push descriptors on this object, and the mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_descriptorLock);
    if (!m_descriptors.empty()) head = m_descriptors.back();
  }
  switch (head.kind) {
    case defSubclass:
      // Goes round the patched table, since the replacement of CallWindowProc would hand the
      // message back to this object.
      return UnpatchedCallWindowProc(m_bUnicode)(m_pfnSavedProc, m_hWnd, msg, wParam, lParam);
    case defCallWindowProc:
      // Here procedure is the CallWindowProc to use and extra is the window procedure it was asked
      // to call.
      return reinterpret_cast<CallWindowProcFn>(head.procedure)(reinterpret_cast<WNDPROC>(head.extra), m_hWnd, msg,
                                                                wParam, lParam);
    case defWindowProc:
    case defMDIChildProc:
    case defDlgProc:
      return reinterpret_cast<LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM)>(head.procedure)(m_hWnd, msg, wParam,
                                                                                             lParam);
    case defFrameProc:
      // DefFrameProc takes the MDI client as its second argument, which the descriptor carried
      // along in extra.
      return reinterpret_cast<LRESULT(WINAPI*)(HWND, HWND, UINT, WPARAM, LPARAM)>(head.procedure)(
          m_hWnd, reinterpret_cast<HWND>(head.extra), msg, wParam, lParam);
    default:
      return 0;
  }
}

LRESULT CKTSkinObject::CallSystemDefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  using Fn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
  Fn fn = KTSkinUnpatched<Fn>(m_bUnicode ? ktApiDefWindowProcW : ktApiDefWindowProcA);
  if (!fn) fn = KTSkinOriginal<Fn>("USER32.DLL", m_bUnicode ? "DefWindowProcW" : "DefWindowProcA");
  // While the system procedure runs, this message is the innermost one, so GetCurrentDefMessage
  // reports it and a nested DefWindowProc goes to the saved procedure.
  PushDescriptor(msg, defSubclass, nullptr, nullptr);
  LRESULT result = fn(m_hWnd, msg, wParam, lParam);
  PopDescriptor();
  return result;
}

// ---- The descriptor stack ----

void CKTSkinObject::PushDescriptor(UINT msg, int kind, void* procedure, void* extra) {
  // The reference belongs to the descriptor, so each push needs exactly one PopDescriptor, on
  // every path out.
  InternalAddRef();
  std::lock_guard<std::mutex> lock(m_descriptorLock);
  m_descriptors.push_back({kind, procedure, extra, msg});
}

void CKTSkinObject::PopDescriptor() {
  {
    std::lock_guard<std::mutex> lock(m_descriptorLock);
    assert(!m_descriptors.empty());
    if (!m_descriptors.empty()) m_descriptors.pop_back();
  }
  // Released outside the block, after the lock is gone: this may be the last reference, and the
  // mutex is destroyed with the object.
  InternalRelease();
}

UINT CKTSkinObject::GetCurrentDefMessage() {
  std::lock_guard<std::mutex> lock(m_descriptorLock);
  // The 0 for an empty stack equals WM_NULL, so callers cannot tell the two apart.
  return m_descriptors.empty() ? 0 : m_descriptors.back().message;
}

// ---- Reading the skin ----

CKTSkinManagerSchema* CKTSkinObject::GetSchema() const {
  // The window's own schema wins over the manager's. The result can be null, and GetMetrics passes
  // that on.
  if (m_pOwnSchema) return m_pOwnSchema;
  return m_pManager ? m_pManager->GetSchema() : nullptr;
}

CKTSkinManagerMetrics* CKTSkinObject::GetMetrics() const {
  CKTSkinManagerSchema* schema = GetSchema();
  return schema ? schema->GetMetrics() : nullptr;
}

COLORREF CKTSkinObject::GetColor(int index) const {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  if (metrics) return metrics->GetColor(index);
  // Without a schema or its metrics the toolkit's colour manager answers, so a colour is available
  // with no skin loaded.
  return GetColorManager()->GetColor((UINT)index);
}

CKTSkinManagerClass* CKTSkinObject::GetSkinClass() {
  return m_pManager ? m_pManager->GetSkinClass(this, m_strClassName) : nullptr;
}

BOOL CKTSkinObject::IsSkinEnabled() const {
  return !m_bSelfDrawn && m_hWnd && m_pManager && m_pManager->IsEnabled();
}

// ---- Class infos and the class map ----

CKTSkinObject* CKTSkinObjectClassInfo::CreateObject(LPCSTR, CREATESTRUCTA*) {
  return m_factory ? m_factory() : nullptr;
}

namespace {

// Keys are upper-cased on every way into the map, so "Edit" and "EDIT" meet in one entry. A null
// name becomes the empty key.
CString UpperName(LPCSTR name) {
  CString key(name ? name : "");
  key.MakeUpper();
  return key;
}

}  // namespace

void CKTSkinObjectClassMap::SetAt(LPCSTR name, CKTSkinObjectClassInfo* info) {
  if (!info) return;
  const CString key = UpperName(name);
  // Each name must hold one reference. An info made with new starts with one, which its first name
  // takes over; later names add their own. After FillDefaultClasses on an empty map the Edit info
  // stands under six names and has six references.
  if (!info->m_pMap)
    info->m_pMap = this;  // the first registration takes the creation reference
  else
    info->InternalAddRef();
  auto it = m_map.find(key);
  if (it != m_map.end()) {
    // The new info already has its reference by now, so putting the same info under its old name
    // again leaves the count right.
    it->second->InternalRelease();
    it->second = info;
  } else {
    m_map.emplace(key, info);
  }
}

void CKTSkinObjectClassMap::Alias(LPCSTR name, LPCSTR baseName) {
  if (Lookup(name)) return;
  if (baseName && *baseName) {
    // A base name that is not in the map registers nothing, so the base has to be entered before
    // its aliases.
    if (CKTSkinObjectClassInfo* base = Lookup(baseName)) SetAt(name, base);
    return;
  }
  // The entry has no factory, so CreateObject gives null for the class. Lookup still finds it,
  // which keeps a known class without an object apart from an unknown one.
  SetAt(name, new CKTSkinObjectClassInfo(nullptr));
}

CKTSkinObjectClassInfo* CKTSkinObjectClassMap::Lookup(LPCSTR name) const {
  auto it = m_map.find(UpperName(name));
  return it == m_map.end() ? nullptr : it->second;
}

void CKTSkinObjectClassMap::Remove(LPCSTR name) {
  auto it = m_map.find(UpperName(name));
  if (it == m_map.end()) return;
  it->second->InternalRelease();
  m_map.erase(it);
}

// Takes out every name of the info and releases one reference for each. The last release can
// destroy it, so a caller that goes on using the info needs a reference of its own.
void CKTSkinObjectClassMap::RemoveInfo(CKTSkinObjectClassInfo* info) {
  for (auto it = m_map.begin(); it != m_map.end();) {
    if (it->second == info) {
      it->second->InternalRelease();
      it = m_map.erase(it);
    } else {
      ++it;
    }
  }
}

void CKTSkinObjectClassMap::RemoveAll() {
  for (auto& entry : m_map) entry.second->InternalRelease();
  m_map.clear();
}

void CKTSkinObjectClassMap::FillDefaultClasses() {
  // Each platform class with its object, then the classes that share one.
  struct Primary {
    const char* name;
    CKTSkinObjectClassInfo::Factory factory;
  };
  // Order matters: Edit, ListBox and ScrollBar stand before the rows that are their aliases,
  // because Alias looks the base up at once.
  const Primary primaries[] = {
      {"ComboBox", &CKTSkinObjectComboBox::Create},
      {"Edit", &CKTSkinObjectEdit::Create},
      {"SysIPAddress32", nullptr},  // alias of Edit
      {"msctls_hotkey32", nullptr},  // alias of Edit
      {"SysDateTimePick32", &CKTSkinObjectDateTime::Create},
      {"SysMonthCal32", &CKTSkinObjectMonthCal::Create},
      {"ListBox", &CKTSkinObjectListBox::Create},
      {"ComboLBox", nullptr},  // alias of ListBox
      {"ScrollBar", &CKTSkinObjectScrollBar::Create},
      {"ATL:ScrollBar", nullptr},  // alias of ScrollBar
      {"SysListView32", &CKTSkinObjectListView::Create},
      {"SysHeader32", &CKTSkinObjectHeader::Create},
      {"msctls_statusbar32", &CKTSkinObjectStatusBar::Create},
      {"SysTreeView32", &CKTSkinObjectTreeView::Create},
      {"msctls_progress32", &CKTSkinObjectProgress::Create},
      {"msctls_trackbar32", &CKTSkinObjectTrackBar::Create},
      {"SysTabControl32", &CKTSkinObjectTab::Create},
      {"MDIClient", &CKTSkinObjectMDIClient::Create},
      {"msctls_updown32", &CKTSkinObjectSpin::Create},
      {"ToolbarWindow32", &CKTSkinObjectToolBar::Create},
      {"Button", &CKTSkinObjectButton::Create},
  };
  static const char* const kAliasOf[][2] = {
      {"SysIPAddress32", "Edit"}, {"msctls_hotkey32", "Edit"}, {"ComboLBox", "ListBox"},
      {"ATL:ScrollBar", "ScrollBar"},
  };
  for (const Primary& row : primaries) {
    bool alias = false;
    for (const auto& pair : kAliasOf)
      if (std::strcmp(pair[0], row.name) == 0) {
        Alias(pair[0], pair[1]);
        alias = true;
      }
    if (!alias) SetAt(row.name, new CKTSkinObjectClassInfo(row.factory));
  }
  static const char* const kOtherNames[][2] = {
      {"TButton", "Button"},           {"TEdit", "Edit"},
      {"TMemo", "Edit"},               {"TNewProgressBar", "msctls_progress32"},
      {"TRichEditViewer", "Edit"},     {"TRadioButton", "Button"},
      {"TCheckBox", "Button"},         {"TComboBox", "ComboBox"},
      {"TGroupBox", "Button"},         {"TScrollBar", "ScrollBar"},
      {"TProgressBar", "msctls_progress32"}, {"TTrackBar", "msctls_trackbar32"},
      {"TTabControl", "SysTabControl32"}, {"TTreeView", "SysTreeView32"},
      {"TListView", "SysListView32"},  {"TListBox", "ListBox"},
  };
  // These come after the primaries for the same reason. A name already in the map keeps its info.
  for (const auto& pair : kOtherNames) Alias(pair[0], pair[1]);
  // Popup menus and pagers draw themselves.
  Alias("#32768", "");
  Alias("KTSkinManagerMenu", "");
  Alias("SysPager", "");
}

// ---- The paint context ----

CKTSkinObjectPaintDC::CKTSkinObjectPaintDC(CKTSkinObject* object) : m_hWnd(object->m_hWnd) {
  const MSG& current = AfxGetCurrentThreadState()->m_msgHandling;
  // The context is taken from wParam only when the thread's current message belongs to this
  // window; for another window the value would have nothing to do with this paint.
  HDC given = current.hwnd == m_hWnd ? reinterpret_cast<HDC>(current.wParam) : nullptr;
  if (given) {
    Attach(given);
    return;
  }
  HDC dc = ::BeginPaint(m_hWnd, &m_ps);
  // On a throw nothing is attached yet and this destructor does not run, so no EndPaint follows a
  // failed BeginPaint.
  if (!dc) AfxThrowResourceException();
  m_bBeganPaint = TRUE;
  Attach(dc);
}

CKTSkinObjectPaintDC::~CKTSkinObjectPaintDC() {
  // The context must be detached before the CDC base is destroyed, which would delete it. It
  // belongs to the sender of the message or to BeginPaint.
  Detach();
  if (m_bBeganPaint) ::EndPaint(m_hWnd, &m_ps);
}
