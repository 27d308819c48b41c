// The functions the skin puts into the replaceable-function table, and the
// skin's visual-style functions. Each replacement has the signature of the
// platform function it stands for; it first takes its entry's original
// (KTSkinUnpatched), and calls the platform's original directly when the
// entry is not installed, doing nothing else.
//
//   default procedures   routed into the window's skin object first
//   RegisterClassA/W     classes whose procedure is a replaced default
//                        procedure get the original instead
//   CreateThread         passes through: new threads get the creation hook
//                        from the thread-start observer (skin_manager_hooks.cpp)
//   LoadLibrary*         pass through (the table needs no per-module patching)
//   GetModuleHandleA     answers KT_SKIN_THEME_MODULE for the visual-style
//   GetProcAddress       module and hands out the skin's functions for it
//   colours, brushes     answered from the skin's metrics
//   DrawEdge, DrawFrameControl   the skinned drawing (skin_edge.h)
//   scroll-bar functions set the platform's values without its drawing
//                        and have the frame object repaint its skinned bar
//   DrawMenuBar          repaints the frame object's menu bar
//   TrackPopupMenu(Ex)   with the popup-menu option, the skinned popup menu
//   GetSystemMetrics, SystemParametersInfoA, AdjustWindowRect(Ex)
//                        the skin's sizes and fonts
#include <cstring>

#include "platform/afx/afx_win.h"
#include "platform/base/crt.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/thread.h"
#include "platform/user/uxtheme.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_edge.h"
#include "toolkit/skin/skin_menu_tracking.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Name pointers at or below this are ordinals.
constexpr ULONG_PTR kHighestOrdinal = 0xFFFE;
// The structure sizes the font answers apply to.
constexpr UINT kLogFontSize = 60;
constexpr UINT kNonClientMetricsSize = 340;
// The highest system colour index the skin answers.
constexpr int kLastSkinColor = 30;

// Callers treat null as "leave it to the platform", so a manager that exists but is disabled makes
// the replacements built on this pass straight through.
CKTSkinManager* EnabledManager() {
  CKTSkinManager* manager = KTSkinManagerIfAny();
  return manager && manager->IsEnabled() ? manager : nullptr;
}

// The metrics of a loaded skin, or null.
CKTSkinManagerMetrics* LoadedMetrics() {
  // Null has three causes here: no manager, a disabled one, or one that has no metrics to give.
  // Callers make one test and call the platform for all three.
  CKTSkinManager* manager = EnabledManager();
  return manager ? manager->GetMetrics() : nullptr;
}

// The platform function of an entry: the hook's original when installed,
// else the table's original (never a slot, which may hold us).
template <class Fn>
Fn Unpatched(int index, const char* module, const char* name) {
  // The fallback means the result says nothing about whether the entry is installed. A replacement
  // that must know this asks KTSkinUnpatched again, as the default procedures and the edge drawing
  // do.
  Fn fn = KTSkinUnpatched<Fn>(index);
  return fn ? fn : KTSkinOriginal<Fn>(module, name);
}

// ---- Default-procedure routing ----

// Hands the message to the window's skin object; TRUE with the result when
// the object handled it.
BOOL RouteToSkinObject(HWND hwnd, UINT msg, WPARAM& wParam, LPARAM& lParam, int kind, void* procedure,
                       void* extra, LRESULT& result) {
  // wParam and lParam refer to the caller's own variables, which the caller passes on to the
  // platform when this returns FALSE. The result is meaningful only on TRUE.
  CKTSkinManager* manager = EnabledManager();
  if (!manager) return FALSE;
  CKTSkinObject* object = manager->Lookup(hwnd);
  // A window without a skin object, or with one that draws itself, goes to the platform. So does a
  // message equal to the object's current default message: a handler that calls the default
  // procedure for the message it is working on then reaches the platform instead of entering
  // itself again.
  if (!object || object->IsSelfDrawn() || object->GetCurrentDefMessage() == msg) return FALSE;
  // WM_NCDESTROY is the last message a window receives, so an object that is not subclassed is
  // taken out of the manager here. FALSE is returned afterwards so that the platform's procedure
  // still sees the message; the object must not be touched after the removal.
  if (msg == WM_NCDESTROY && !object->IsSubclassed()) {
    manager->Remove(hwnd, TRUE);
    return FALSE;
  }
  // Only the CallWindowProc route can defer. With a system procedure as the target, or a message
  // the object does not count as a default-procedure message, the object is offered the message
  // now.
  if (kind == CKTSkinObject::defCallWindowProc && object->IsDefWindowProcMessage(msg) && extra &&
      !CKTSkinManagerApiHook::IsSystemProcedure(extra)) {
    // The application's procedure passes the message on to a default
    // procedure later; the object gets it there.
    return FALSE;
  }
  // The thread's record of the message in progress is replaced for the duration of the handler, so
  // code that reads it there finds this message. These calls nest when a handler sends further
  // messages, hence the whole record is saved and put back rather than cleared.
  CAfxThreadState* state = AfxGetCurrentThreadState();
  const MSG saved = state->m_msgHandling;
  state->m_msgHandling.hwnd = hwnd;
  state->m_msgHandling.message = msg;
  state->m_msgHandling.wParam = wParam;
  state->m_msgHandling.lParam = lParam;
  // The descriptor tells the object which kind of default procedure was called, with its original
  // and the extra argument. Push and pop must stay paired around the handler, since a nested
  // message pushes its own descriptor on top.
  object->PushDescriptor(msg, kind, procedure, extra);
  BOOL handled = object->OnHookDefWindowProc(msg, wParam, lParam, result);
  object->PopDescriptor();
  state->m_msgHandling = saved;
  return handled;
}

// One body serves the default procedures that share the four-argument signature. The frame
// procedures take an additional client window and have their own template below, which is why the
// assertion leaves them out.
template <int Index, int Kind>
LRESULT WINAPI RoutedDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static_assert(Index == ktApiDefWindowProcA || Index == ktApiDefWindowProcW || Index == ktApiDefMDIChildProcA ||
                Index == ktApiDefMDIChildProcW || Index == ktApiDefDlgProcA || Index == ktApiDefDlgProcW);
  using Fn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
  // The names follow the order of the entry enumeration from ktApiDefWindowProcA on, and the two
  // must change together. ktApiDefDlgProcA is 34 and ktApiDefWindowProcA is 28, so index 6 gives
  // "DefDlgProcA". The two frame names are never picked here, but they keep the later positions
  // right.
  static const char* const kNames[] = {"DefWindowProcA", "DefWindowProcW", "DefMDIChildProcA",
                                       "DefMDIChildProcW", "DefFrameProcA",  "DefFrameProcW",
                                       "DefDlgProcA",    "DefDlgProcW"};
  Fn fn = Unpatched<Fn>(Index, "USER32.DLL", kNames[Index - ktApiDefWindowProcA]);
  LRESULT result = 0;
  // fn is set even when the entry is not installed, so the hook is asked separately. Code may have
  // kept this function's address from the time the entry was installed, and such a call must go to
  // the platform without reaching a skin object.
  if (KTSkinUnpatched<Fn>(Index) &&
      RouteToSkinObject(hwnd, msg, wParam, lParam, Kind, reinterpret_cast<void*>(fn), nullptr, result))
    return result;
  return fn(hwnd, msg, wParam, lParam);
}

// Same course as RoutedDefProc, with the MDI client window carried along: it travels to the skin
// object as the descriptor's extra value, and to the platform as its own argument when the object
// does not handle the message.
template <int Index>
LRESULT WINAPI RoutedDefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
  using Fn = LRESULT(WINAPI*)(HWND, HWND, UINT, WPARAM, LPARAM);
  Fn fn = Unpatched<Fn>(Index, "USER32.DLL", Index == ktApiDefFrameProcA ? "DefFrameProcA" : "DefFrameProcW");
  LRESULT result = 0;
  if (KTSkinUnpatched<Fn>(Index) && RouteToSkinObject(hwnd, msg, wParam, lParam, CKTSkinObject::defFrameProc,
                                                      reinterpret_cast<void*>(fn), client, result))
    return result;
  return fn(hwnd, client, msg, wParam, lParam);
}

// The procedure to be called is handed over as the extra value, which RouteToSkinObject uses to
// decide whether the object gets the message now or later. The descriptor's procedure is the
// original CallWindowProc, not the target.
template <int Index>
LRESULT WINAPI RoutedCallWindowProc(WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using Fn = LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM);
  Fn fn = Unpatched<Fn>(Index, "USER32.DLL", Index == ktApiCallWindowProcA ? "CallWindowProcA" : "CallWindowProcW");
  LRESULT result = 0;
  // A null target is never routed; the platform's function decides what to do with it.
  if (previous && KTSkinUnpatched<Fn>(Index) &&
      RouteToSkinObject(hwnd, msg, wParam, lParam, CKTSkinObject::defCallWindowProc, reinterpret_cast<void*>(fn),
                        reinterpret_cast<void*>(previous), result))
    return result;
  return fn(previous, hwnd, msg, wParam, lParam);
}

// ---- Classes ----

// The original behind a replaced default procedure of the same character
// set, or null.
void* OriginalOfDefaultProc(const void* proc, bool wide) {
  // Each list holds one character set, so an ANSI registration that names a wide default procedure
  // finds no match and keeps its procedure. The same holds the other way round.
  static const int kAnsi[] = {ktApiDefWindowProcA, ktApiDefFrameProcA, ktApiDefMDIChildProcA, ktApiDefDlgProcA};
  static const int kWide[] = {ktApiDefWindowProcW, ktApiDefFrameProcW, ktApiDefMDIChildProcW, ktApiDefDlgProcW};
  // The comparison is by address, so KTSkinReplacementOf must give the very pointer that the slot
  // hands out. A match still yields null when that entry is not installed, and the class is then
  // registered unchanged.
  for (int index : wide ? kWide : kAnsi)
    if (proc && proc == KTSkinReplacementOf(index)) return CKTSkinManagerApiHook::Instance()->GetUnpatchedAddress(index);
  return nullptr;
}

// An application that fills lpfnWndProc with DefWindowProcA while the hook is in place stores the
// skin's replacement. Registering the original instead keeps the class from holding a pointer into
// the skin, which would outlast the removal of the hooks.
ATOM WINAPI SkinRegisterClassA(const WNDCLASSA* wc) {
  using Fn = ATOM(WINAPI*)(const WNDCLASSA*);
  Fn fn = Unpatched<Fn>(ktApiRegisterClassA, "USER32.DLL", "RegisterClassA");
  if (wc) {
    if (void* original = OriginalOfDefaultProc(reinterpret_cast<const void*>(wc->lpfnWndProc), false)) {
      // The caller's structure is const and stays as it is; only this local copy carries the other
      // procedure. It needs to live no longer than the call, as registration copies the class
      // data.
      WNDCLASSA copy = *wc;
      copy.lpfnWndProc = reinterpret_cast<WNDPROC>(original);
      return fn(&copy);
    }
  }
  return fn(wc);
}

// The wide counterpart compares with the wide default procedures only, and otherwise works like
// SkinRegisterClassA.
ATOM WINAPI SkinRegisterClassW(const WNDCLASSW* wc) {
  using Fn = ATOM(WINAPI*)(const WNDCLASSW*);
  Fn fn = Unpatched<Fn>(ktApiRegisterClassW, "USER32.DLL", "RegisterClassW");
  if (wc) {
    if (void* original = OriginalOfDefaultProc(reinterpret_cast<const void*>(wc->lpfnWndProc), true)) {
      WNDCLASSW copy = *wc;
      copy.lpfnWndProc = reinterpret_cast<WNDPROC>(original);
      return fn(&copy);
    }
  }
  return fn(wc);
}

// ---- Threads and modules ----

HANDLE WINAPI SkinCreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T stack, LPTHREAD_START_ROUTINE start, LPVOID param,
                               DWORD flags, LPDWORD id) {
  // Every thread the layer starts (through this function, the run time's
  // thread starts or a thread library) passes the thread-start observer,
  // which gives it the creation hook before its routine runs.
  using Fn = decltype(&::CreateThread);
  return Unpatched<Fn>(ktApiCreateThread, "KERNEL32.DLL", "CreateThread")(sa, stack, start, param, flags, id);
}

HMODULE WINAPI SkinLoadLibraryA(LPCSTR name) {
  using Fn = decltype(&::LoadLibraryA);
  HMODULE module = Unpatched<Fn>(ktApiLoadLibraryA, "KERNEL32.DLL", "LoadLibraryA")(name);
  // The hook is told after the load, with 0 for the flags this form does not have. A failed load
  // reports a null module, so HookModule must accept null.
  CKTSkinManagerApiHook::Instance()->HookModule(module, 0);
  return module;
}

HMODULE WINAPI SkinLoadLibraryW(LPCWSTR name) {
  using Fn = decltype(&::LoadLibraryW);
  HMODULE module = Unpatched<Fn>(ktApiLoadLibraryW, "KERNEL32.DLL", "LoadLibraryW")(name);
  CKTSkinManagerApiHook::Instance()->HookModule(module, 0);
  return module;
}

HMODULE WINAPI SkinLoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) {
  using Fn = decltype(&::LoadLibraryExA);
  HMODULE module = Unpatched<Fn>(ktApiLoadLibraryExA, "KERNEL32.DLL", "LoadLibraryExA")(name, file, flags);
  // The extended forms pass the caller's load flags on, so the hook can tell a plain load from one
  // made with special flags.
  CKTSkinManagerApiHook::Instance()->HookModule(module, flags);
  return module;
}

HMODULE WINAPI SkinLoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags) {
  using Fn = decltype(&::LoadLibraryExW);
  HMODULE module = Unpatched<Fn>(ktApiLoadLibraryExW, "KERNEL32.DLL", "LoadLibraryExW")(name, file, flags);
  CKTSkinManagerApiHook::Instance()->HookModule(module, flags);
  return module;
}

// The comparison ignores case and expects a bare file name with its extension: "uxtheme.dll"
// matches, while "uxtheme" or a full path does not.
bool IsThemeModuleName(const char* name) { return _stricmp(name, "UXTHEME.DLL") == 0; }

HMODULE WINAPI SkinGetModuleHandleA(LPCSTR name) {
  using Fn = decltype(&::GetModuleHandleA);
  Fn fn = Unpatched<Fn>(ktApiGetModuleHandleA, "KERNEL32.DLL", "GetModuleHandleA");
  CKTSkinManager* manager = KTSkinManagerIfAny();
  // With the colour option set, the answer is the skin's marker and the platform is not asked, so
  // it is the same whether or not the module is loaded. The marker has meaning for
  // SkinGetProcAddress, which compares against it. A null name, which asks for the program's own
  // module, goes to the platform.
  if (name && IsThemeModuleName(name) && manager && manager->HasApplyOption(KTSkinColors))
    return KT_SKIN_THEME_MODULE;
  return fn(name);
}

FARPROC WINAPI SkinGetProcAddress(HMODULE module, LPCSTR name) {
  using Fn = decltype(&::GetProcAddress);
  Fn fn = Unpatched<Fn>(ktApiGetProcAddress, "KERNEL32.DLL", "GetProcAddress");
  // Such a value is a number and not an address, so it must be sorted out before anything reads it
  // as text. A null name takes this way too.
  if (reinterpret_cast<ULONG_PTR>(name) <= kHighestOrdinal) return fn(module, name);
  bool theme = module == KT_SKIN_THEME_MODULE;
  if (!theme) {
    // The buffer is zeroed and one character longer than the size passed below, so the path is
    // terminated even when it fills the whole size.
    char path[MAX_PATH + 1] = {};
    if (GetModuleFileNameA(module, path, MAX_PATH)) {
      const char* file = std::strrchr(path, '\\');
      theme = IsThemeModuleName(file ? file + 1 : path);
    }
  }
  // A name the skin has no function for falls through to the platform's lookup.
  if (theme)
    if (void* replacement = CKTSkinManagerApiHook::Instance()->FindThemeReplacement(name))
      return reinterpret_cast<FARPROC>(replacement);
  return fn(module, name);
}

// ---- Colours and brushes ----

DWORD WINAPI SkinGetSysColor(int index) {
  using Fn = decltype(&::GetSysColor);
  Fn fn = Unpatched<Fn>(ktApiGetSysColor, "USER32.DLL", "GetSysColor");
  CKTSkinManagerMetrics* metrics = LoadedMetrics();
  if (metrics && index >= 0 && index <= kLastSkinColor) {
    COLORREF c = metrics->GetColor(index);
    // The metrics report a missing colour as all bits set. A real RGB value has a zero top byte,
    // so no colour can be mistaken for it; white is 0x00FFFFFF.
    if (c != (COLORREF)-1) return c;
  }
  return fn(index);
}

HBRUSH WINAPI SkinGetSysColorBrush(int index) {
  using Fn = decltype(&::GetSysColorBrush);
  Fn fn = Unpatched<Fn>(ktApiGetSysColorBrush, "USER32.DLL", "GetSysColorBrush");
  CKTSkinManagerMetrics* metrics = LoadedMetrics();
  // The range starts at 1, unlike the colour answer above, so the brush of index 0 comes from the
  // platform.
  if (metrics && index >= 1 && index <= kLastSkinColor)
    if (HBRUSH brush = metrics->GetBrush(index)) return brush;
  return fn(index);
}

int WINAPI SkinFillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  using Fn = decltype(&::FillRect);
  Fn fn = Unpatched<Fn>(ktApiFillRect, "USER32.DLL", "FillRect");
  // FillRect accepts a system colour index plus one in place of a brush handle. COLOR_WINDOW is 5,
  // so a caller passes 6, and the skin's brush is looked up under 6 - 1 = 5. Real handles lie
  // above the range tested below and pass unchanged, as does an index for which the skin has no
  // brush.
  const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
  CKTSkinManagerMetrics* metrics = LoadedMetrics();
  if (metrics && value >= 1 && value <= (ULONG_PTR)kLastSkinColor)
    if (HBRUSH skin = metrics->GetBrush((int)value - 1)) brush = skin;
  return fn(hdc, rc, brush);
}

BOOL WINAPI SkinDeleteObject(HGDIOBJ object) {
  using Fn = decltype(&::DeleteObject);
  Fn fn = Unpatched<Fn>(ktApiDeleteObject, "GDI32.DLL", "DeleteObject");
  // The manager is asked even while it is disabled, because its metrics still own their brushes
  // and fonts then.
  CKTSkinManager* manager = KTSkinManagerIfAny();
  CKTSkinManagerMetrics* metrics = manager ? manager->GetMetrics() : nullptr;
  // These objects are shared: SkinGetSysColorBrush hands them to any caller. A caller that deletes
  // what it was given would break later drawing, so the deletion is refused with 0 and the object
  // lives on.
  if (metrics && metrics->IsMetricsObject(object)) return 0;
  return fn(object);
}

BOOL WINAPI SkinDrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  using Fn = decltype(&::DrawEdge);
  Fn fn = Unpatched<Fn>(ktApiDrawEdge, "USER32.DLL", "DrawEdge");
  // The skin's result is final here, success or failure; the platform does not draw the edge after
  // it.
  if (KTSkinUnpatched<Fn>(ktApiDrawEdge) && LoadedMetrics()) return KTSkinDrawEdge(hdc, rc, edge, flags);
  return fn(hdc, rc, edge, flags);
}

BOOL WINAPI SkinDrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  using Fn = decltype(&::DrawFrameControl);
  Fn fn = Unpatched<Fn>(ktApiDrawFrameControl, "USER32.DLL", "DrawFrameControl");
  // Unlike the edge, a control the skin does not draw falls through to the platform, so
  // KTSkinDrawFrameControl may answer FALSE for kinds it does not cover.
  if (KTSkinUnpatched<Fn>(ktApiDrawFrameControl) && LoadedMetrics() && KTSkinDrawFrameControl(hdc, rc, type, state))
    return TRUE;
  return fn(hdc, rc, type, state);
}

// ---- Scroll bars and the menu bar ----

namespace {

// The frame object that draws the window's non-client scroll bars, or null.
CKTSkinObjectFrame* ScrollBarFrameOf(HWND hwnd) {
  // Null covers a disabled skin, missing options, a null window and a window whose object is no
  // frame. The scroll-bar functions then behave exactly as the platform's.
  CKTSkinManager* manager = EnabledManager();
  if (!manager || !manager->HasApplyOption(KTSkinBars) || !hwnd) return nullptr;
  CKTSkinObject* object = manager->Lookup(hwnd);
  return object ? object->AsFrame() : nullptr;
}

}  // namespace

int WINAPI SkinSetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  using Fn = decltype(&::SetScrollInfo);
  Fn fn = Unpatched<Fn>(ktApiSetScrollInfo, "USER32.DLL", "SetScrollInfo");
  CKTSkinObjectFrame* frame = ScrollBarFrameOf(hwnd);
  // A scroll-bar control is a window of its own and not part of the frame, and a call without
  // redraw paints nothing; both can go to the platform as they are.
  if (!frame || bar == SB_CTL || !redraw) return fn(hwnd, bar, info, redraw);
  // The platform stores the values with redraw off, because otherwise it would paint its own bar
  // over the skinned one. The frame repaints only afterwards, when the new values are in place.
  const int result = fn(hwnd, bar, info, FALSE);
  frame->RedrawScrollBar(bar);
  return result;
}

int WINAPI SkinSetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  using Fn = decltype(&::SetScrollPos);
  Fn fn = Unpatched<Fn>(ktApiSetScrollPos, "USER32.DLL", "SetScrollPos");
  CKTSkinObjectFrame* frame = ScrollBarFrameOf(hwnd);
  if (!frame) return fn(hwnd, bar, pos, redraw);
  // The platform's drawing is suppressed in every case here, and the caller's redraw wish is met
  // below. The return value is the position before the change, as callers expect from
  // SetScrollPos.
  const int previous = fn(hwnd, bar, pos, FALSE);
  if (redraw) {
    // For SB_CTL the window is the scroll bar itself, so it is invalidated as a whole, without
    // erasing, and paints itself later. The frame's own bars are repainted directly.
    if (bar == SB_CTL)
      ::InvalidateRect(hwnd, nullptr, FALSE);
    else
      frame->RedrawScrollBar(bar);
  }
  return previous;
}

BOOL WINAPI SkinGetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  using Fn = decltype(&::GetScrollInfo);
  const BOOL result = Unpatched<Fn>(ktApiGetScrollInfo, "USER32.DLL", "GetScrollInfo")(hwnd, bar, info);
  CKTSkinObjectFrame* frame = ScrollBarFrameOf(hwnd);
  if (!result || !frame || !info || !(info->fMask & SIF_TRACKPOS)) return result;
  // While the user drags a skinned thumb, the frame object keeps the tracking position. A handler
  // of SB_THUMBTRACK that asks for nTrackPos must get that value: with the vertical bar dragged to
  // 40, a query for SB_VERT gets 40, while one for SB_HORZ keeps the platform's answer.
  const SCROLLBARTRACKINFO* tracking = frame->GetScrollBarTracking();
  if (tracking && tracking->draggingThumb && tracking->barKind == bar) info->nTrackPos = tracking->newPos;
  return result;
}

BOOL WINAPI SkinEnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  using Fn = decltype(&::EnableScrollBar);
  const BOOL result = Unpatched<Fn>(ktApiEnableScrollBar, "USER32.DLL", "EnableScrollBar")(hwnd, bar, arrows);
  // The repaint follows the platform's change so that the arrows can show their new state. SB_BOTH
  // repaints both bars; SB_CTL matches neither test and repaints nothing here.
  if (CKTSkinObjectFrame* frame = ScrollBarFrameOf(hwnd)) {
    if (bar == SB_BOTH || bar == SB_HORZ) frame->RedrawScrollBar(SB_HORZ);
    if (bar == SB_BOTH || bar == SB_VERT) frame->RedrawScrollBar(SB_VERT);
  }
  return result;
}

BOOL WINAPI SkinDrawMenuBar(HWND hwnd) {
  using Fn = decltype(&::DrawMenuBar);
  Fn fn = Unpatched<Fn>(ktApiDrawMenuBar, "USER32.DLL", "DrawMenuBar");
  CKTSkinManager* manager = EnabledManager();
  CKTSkinObject* object = manager && manager->HasApplyOption(KTSkinBars) ? manager->Lookup(hwnd) : nullptr;
  if (object && object->AsFrame()) {
    // The frame's repaint takes the place of the platform's, which would draw the standard menu
    // bar over it. Success is reported without calling the platform.
    object->AsFrame()->RedrawMenuBar();
    return 1;
  }
  return fn(hwnd);
}

// ---- Popup menus ----

namespace {

// The parameter record covers its exclusion rectangle only from this size.
constexpr UINT kTrackParamsWithExclusion = sizeof(UINT) + sizeof(RECT);

// Both tracking functions use this test on each call, so switching the skin or its option takes
// effect with the next menu.
bool SkinsPopupMenus() {
  CKTSkinManager* manager = EnabledManager();
  return manager && manager->HasApplyOption(KTSkinPopupMenus);
}

}  // namespace

BOOL WINAPI SkinTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rc) {
  using Fn = decltype(&::TrackPopupMenu);
  Fn fn = Unpatched<Fn>(ktApiTrackPopupMenu, "USER32.DLL", "TrackPopupMenu");
  if (!SkinsPopupMenus()) return fn(menu, flags, x, y, reserved, hwnd, rc);
  // The skinned menu has no use for the reserved argument and drops it. The rectangle is passed on
  // as the caller gave it, and may be null.
  return KTSkinTrackPopupMenu(menu, flags, x, y, hwnd, rc);
}

BOOL WINAPI SkinTrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params) {
  using Fn = decltype(&::TrackPopupMenuEx);
  Fn fn = Unpatched<Fn>(ktApiTrackPopupMenuEx, "USER32.DLL", "TrackPopupMenuEx");
  // The skinned path below reads the exclusion rectangle only if cbSize covers it: 4 bytes for the
  // size field and 16 for the rectangle make 20. Both tracking functions then end in the same
  // skinned routine.
  if (!SkinsPopupMenus()) return fn(menu, flags, x, y, hwnd, params);
  // A record too short for its rectangle is tracked without exclusion.
  const RECT* exclude = params && params->cbSize >= kTrackParamsWithExclusion ? &params->rcExclude : nullptr;
  return KTSkinTrackPopupMenu(menu, flags, x, y, hwnd, exclude);
}

// ---- Metrics ----

// The metrics the size answers come from: a loaded skin with options 1, 2
// and 4 whose metrics are not being refreshed.
CKTSkinManagerMetrics* SizeMetrics() {
  CKTSkinManager* manager = EnabledManager();
  if (!manager || !manager->HasApplyOption(KTSkinMetrics | KTSkinBars | KTSkinColors)) return nullptr;
  CKTSkinManagerMetrics* metrics = manager->GetMetrics();
  // During a refresh the callers answer with the platform's values. A refresh that reads the
  // system's sizes through these functions would otherwise get the skin's earlier values back as
  // if they were the system's.
  return metrics && !metrics->m_bRefreshing ? metrics : nullptr;
}

int WINAPI SkinGetSystemMetrics(int index) {
  using Fn = decltype(&::GetSystemMetrics);
  // The platform is asked first in every case, so its value is at hand for indexes the skin does
  // not set and for times when the skin has no sizes to offer.
  int value = Unpatched<Fn>(ktApiGetSystemMetrics, "USER32.DLL", "GetSystemMetrics")(index);
  CKTSkinManagerMetrics* m = SizeMetrics();
  if (!m) return value;
  switch (index) {
    case SM_CXVSCROLL: return m->m_cxVScroll;
    case SM_CYHSCROLL: return m->m_cyHScroll;
    case SM_CYCAPTION: return m->m_cyCaption;
    case SM_CXBORDER: return m->m_cxBorder;
    case SM_CYBORDER: return m->m_cyBorder;
    case SM_CYVSCROLL: return m->m_cyVScroll;
    case SM_CXHSCROLL: return m->m_cxHScroll;
    case SM_CXEDGE: return m->m_cxEdge;
    case SM_CYEDGE: return m->m_cyEdge;
    case SM_CYSMCAPTION: return m->m_cySmallCaption;
    default: return value;
  }
}

// Writes the skin's font of `propertyId` over `font` when the skin has one.
void SkinFontOver(CKTSkinManagerSchema* schema, int propertyId, LOGFONTA& font) {
  // The font is not initialised and may be read only after S_OK. With any other result the font
  // the platform supplied stays in the caller's structure.
  LOGFONT lf;
  if (schema->GetFontProperty(CKTSkinManagerSchema::GetClassCode("SYSMETRICS"), 0, 0, propertyId, lf) == S_OK)
    font = lf;
}

BOOL WINAPI SkinSystemParametersInfoA(UINT action, UINT param, PVOID pv, UINT winIni) {
  using Fn = decltype(&::SystemParametersInfoA);
  // The platform fills the caller's buffer first and the skin then overwrites single fonts in it.
  // In the opposite order the platform would wipe out the skin's fonts.
  BOOL ok = Unpatched<Fn>(ktApiSystemParametersInfoA, "USER32.DLL", "SystemParametersInfoA")(action, param, pv,
                                                                                              winIni);
  // SizeMetrics succeeds only with a manager present, so the manager used on the next line cannot
  // be null.
  if (!pv || !SizeMetrics()) return ok;
  CKTSkinManagerSchema* schema = KTSkinManagerIfAny()->GetSchema();
  // The size in `param` must match exactly before the buffer is treated as the structure. A caller
  // that passes another size keeps the platform's fonts.
  if (action == SPI_GETICONTITLELOGFONT && param == kLogFontSize) {
    SkinFontOver(schema, TMT_ICONTITLEFONT, *static_cast<LOGFONTA*>(pv));
  } else if (action == SPI_GETNONCLIENTMETRICS && param == kNonClientMetricsSize) {
    // Only the menu, status and caption fonts are replaced; the remaining members, sizes included,
    // stay as the platform filled them.
    auto* ncm = static_cast<NONCLIENTMETRICSA*>(pv);
    SkinFontOver(schema, TMT_MENUFONT, ncm->lfMenuFont);
    SkinFontOver(schema, TMT_STATUSFONT, ncm->lfStatusFont);
    SkinFontOver(schema, TMT_CAPTIONFONT, ncm->lfCaptionFont);
  }
  return ok;
}

// The rectangle adjustment with the skin's borders; `child` keeps the
// skinned answer for maximised child windows.
BOOL AdjustWithSkin(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle, bool honourChild, BOOL (*platformAdjust)(LPRECT, DWORD, BOOL, DWORD), bool smallForTool) {
  CKTSkinManager* manager = EnabledManager();
  const bool options = manager && manager->HasApplyOption(KTSkinMetrics | KTSkinBars);
  CKTSkinManagerSchema* schema = manager ? manager->GetSchema() : nullptr;
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so it has to be compared as a
  // whole. A plain bit test would take a window with just a border for one with a caption.
  const DWORD kCaptionMaximize = WS_CAPTION | WS_MAXIMIZE;
  // The skin computes the frame itself only for sizable windows without a menu. A maximised window
  // with a caption is left to the platform, unless it is a child and the caller honours that.
  if (options && schema && rc && !menu && (style & WS_THICKFRAME) &&
      ((style & kCaptionMaximize) != kCaptionMaximize || (honourChild && (style & WS_CHILD)))) {
    // The borders are widths, so they move each side outwards. With borders of 4, 29, 4 and 4, a
    // client area of (0, 0, 200, 100) becomes (-4, -29, 204, 104).
    const RECT b = schema->CalcFrameBorders(style, exStyle);
    rc->left -= b.left;
    rc->top -= b.top;
    rc->right += b.right;
    rc->bottom += b.bottom;
    return TRUE;
  }
  // The platform's answer is based on the system's caption height and needs correcting below
  // wherever the window has a caption.
  BOOL ok = platformAdjust(rc, style, menu, exStyle);
  CKTSkinManagerMetrics* metrics = manager ? manager->GetMetrics() : nullptr;
  if (ok && options && metrics && rc && (style & WS_CAPTION) == WS_CAPTION) {
    // A tool window has the small caption, so both heights must come from the small pair; mixing
    // the pairs would shift the top edge by the wrong amount.
    const bool small = smallForTool && (exStyle & WS_EX_TOOLWINDOW);
    const int system = small ? metrics->m_cySystemSmallCaption : metrics->m_cySystemCaption;
    const int skin = small ? metrics->m_cySmallCaption : metrics->m_cyCaption;
    // The system's caption height is taken out and the skin's put in. With 19 for the system and
    // 25 for the skin, the top moves by -6, which makes the window 6 taller.
    rc->top += system - skin;
  }
  return ok;
}

BOOL WINAPI SkinAdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle) {
  // The lambda captures nothing and so converts to the plain function pointer that AdjustWithSkin
  // takes. The static holds only this pointer: the original is looked up inside, on each call, and
  // therefore follows installing and removing.
  static BOOL (*platformAdjust)(LPRECT, DWORD, BOOL, DWORD) = [](LPRECT r, DWORD s, BOOL m, DWORD e) -> BOOL {
    using Fn = decltype(&::AdjustWindowRectEx);
    return Unpatched<Fn>(ktApiAdjustWindowRectEx, "USER32.DLL", "AdjustWindowRectEx")(r, s, m, e);
  };
  // Both switches are on: maximised child windows get the skin's borders, and tool windows are
  // corrected by the small caption.
  return AdjustWithSkin(rc, style, menu, exStyle, true, platformAdjust, true);
}

BOOL WINAPI SkinAdjustWindowRect(LPRECT rc, DWORD style, BOOL menu) {
  // The platform's function has no extended style, so the adapter accepts that argument and drops
  // it to fit the common signature.
  static BOOL (*platformAdjust)(LPRECT, DWORD, BOOL, DWORD) = [](LPRECT r, DWORD s, BOOL m, DWORD) -> BOOL {
    using Fn = decltype(&::AdjustWindowRect);
    return Unpatched<Fn>(ktApiAdjustWindowRect, "USER32.DLL", "AdjustWindowRect")(r, s, m);
  };
  // WS_EX_WINDOWEDGE stands in for the extended style that the caller cannot give, and reaches
  // only the skin's border calculation. The tool-window and child cases are off.
  return AdjustWithSkin(rc, style, menu, WS_EX_WINDOWEDGE, false, platformAdjust, false);
}

// ---- The skin's visual-style functions ----

CKTSkinManagerClass* ValidClass(HTHEME theme) {
  // A theme handle from the skin is the address of one of its class objects. The manager is asked
  // about it before any member is used, since a caller may pass a handle that came from elsewhere
  // or belongs to a class no longer loaded.
  CKTSkinManager* manager = KTSkinManagerIfAny();
  if (!manager || !theme) return nullptr;
  return manager->IsValidClass(static_cast<CKTSkinManagerClass*>(theme));
}

// The result is a pointer to a class of the manager, handed out as a handle; the other
// visual-style functions turn it back through ValidClass. A window narrows the search through its
// skin object, and a null window is allowed.
HTHEME WINAPI SkinOpenThemeData(HWND hwnd, LPCWSTR classList) {
  CKTSkinManager* manager = EnabledManager();
  if (!manager || !classList) return nullptr;
  CKTSkinObject* object = hwnd ? manager->Lookup(hwnd) : nullptr;
  // The names of the list in turn, separated by ';'.
  CString name;
  for (const WCHAR* p = classList;; ++p) {
    // The terminator takes the same branch as a separator, so the last name is tried before the
    // loop ends. For "Explorer::Edit; Edit" the first name is looked up first, then "Edit" with
    // its blank trimmed; the first class found wins, and empty names are skipped.
    if (*p == 0 || *p == ';') {
      name.Trim();
      if (!name.IsEmpty())
        if (CKTSkinManagerClass* skinClass = manager->GetSkinClass(object, name)) return skinClass;
      name.Empty();
      // Characters from 0x80 on are left out of the name, so only its ASCII part is looked up.
      if (*p == 0) break;
    } else if (*p < 0x80) {
      name += (char)*p;
    }
  }
  return nullptr;
}

HRESULT WINAPI SkinDrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                       const RECT* clip) {
  CKTSkinManagerClass* skinClass = ValidClass(theme);
  if (!skinClass || !rect) return E_FAIL;
  // A clip equal to the rectangle is treated like none, which spares the saving and restoring of
  // the device context's region.
  const bool narrow = clip && !EqualRect(clip, rect);
  HRGN saved = nullptr;
  bool hadClip = false;
  if (narrow) {
    // GetClipRgn copies into an existing region, so an empty one is made first. Its result is 1
    // only when the context had a clip region; that is remembered because a context without one
    // must go back to having none.
    saved = CreateRectRgn(0, 0, 0, 0);
    hadClip = GetClipRgn(hdc, saved) == 1;
    IntersectClipRect(hdc, clip->left, clip->top, clip->right, clip->bottom);
  }
  BOOL drew = skinClass->DrawThemeBackground(CDC::FromHandle(hdc), part, state, rect);
  if (narrow) {
    // The caller's clipping is restored whether or not the drawing succeeded. Selecting null
    // removes the narrowed region when there was none before.
    SelectClipRgn(hdc, hadClip ? saved : nullptr);
    // The region is freed through the platform's original, so the skin's own cleanup does not pass
    // through SkinDeleteObject.
    KTSkinOriginal<decltype(&::DeleteObject)>("GDI32.DLL", "DeleteObject")(saved);
  }
  return drew ? S_OK : E_FAIL;
}

// Opening hands out a pointer to a class the manager keeps, not a new object, so there is nothing
// to free. The same handle may be in use by other callers.
HRESULT WINAPI SkinCloseThemeData(HTHEME) { return S_OK; }

HRESULT WINAPI SkinGetThemeColor(HTHEME theme, int part, int state, int propertyId, COLORREF* color) {
  CKTSkinManagerClass* skinClass = ValidClass(theme);
  if (!skinClass) return E_FAIL;
  // The default of all bits set cannot be a stored RGB colour, so one lookup is enough to tell a
  // missing property. The output pointer is optional; without it the call only tests whether the
  // colour exists.
  COLORREF c = skinClass->GetThemeColor(part, state, propertyId, (COLORREF)-1);
  if (c == (COLORREF)-1) return E_FAIL;
  if (color) *color = c;
  return S_OK;
}

HRESULT WINAPI SkinGetThemeInt(HTHEME theme, int part, int state, int propertyId, int* value) {
  CKTSkinManagerClass* skinClass = ValidClass(theme);
  if (!skinClass) return E_FAIL;
  // Two different defaults tell a missing value from a stored one.
  const int a = skinClass->GetThemeInt(part, state, propertyId, INT_MIN);
  // A missing property returns INT_MIN, then INT_MAX, and fails. A property that really stores
  // INT_MIN returns it both times and succeeds. For other values the second lookup is not made.
  if (a == INT_MIN && skinClass->GetThemeInt(part, state, propertyId, INT_MAX) == INT_MAX) return E_FAIL;
  if (value) *value = a;
  return S_OK;
}

// The answer does not depend on the manager's state: whoever was given this function is always
// told that visual styles are active.
BOOL WINAPI SkinIsThemeActive() { return TRUE; }
BOOL WINAPI SkinIsAppThemed() { return TRUE; }

// Copies `text` as UTF-16 into a buffer that must hold it with its
// terminator; FALSE (the buffer untouched) when it does not.
bool CopyWide(const CString& text, LPWSTR buffer, int size) {
  if (!buffer) return true;
  CStringW wide(text);
  // The size counts characters, and one is needed for the terminator: "metallic" has 8 and needs a
  // size of at least 9. A null buffer counts as success, since the caller did not ask for that
  // text.
  if (wide.GetLength() >= size) return false;
  std::memcpy(buffer, wide.GetString(), (wide.GetLength() + 1) * sizeof(WCHAR));
  return true;
}

// The unnamed last pair, the size name and its length, is ignored and its buffer is left
// untouched.
HRESULT WINAPI SkinGetCurrentThemeName(LPWSTR file, int fileSize, LPWSTR color, int colorSize, LPWSTR, int) {
  CKTSkinManager* manager = KTSkinManagerIfAny();
  CKTSkinManagerResourceFile* reader = manager ? manager->GetResourceFile() : nullptr;
  if (!reader) return E_FAIL;
  CString colorName = reader->GetIniName();
  colorName.MakeUpper();
  // A match at the first character keeps the name.
  if (colorName.Find("METALLIC") > 0) colorName = "metallic";
  // The search is case-sensitive and the replacement names are lower case, so a name set by one
  // line cannot match a later one. "NORMALBLUE.INI" has "BLUE" at position 6 and becomes
  // "normalcolor". A name that matches nothing is returned as the upper-case INI name.
  if (colorName.Find("BLUE") > 0) colorName = "normalcolor";
  if (colorName.Find("HOMESTEAD") > 0) colorName = "homestead";
  // A buffer too small for its name is refused rather than left unwritten
  // for a caller that then reads it.
  if (!CopyWide(reader->GetPath(), file, fileSize)) return E_INVALIDARG;
  // The path has already been written when the colour name turns out not to fit, so after
  // E_INVALIDARG the first buffer may hold a complete path.
  if (!CopyWide(colorName, color, colorSize)) return E_INVALIDARG;
  return S_OK;
}

// The theme handle is ignored, because these values belong to the whole skin and not to one class.
BOOL WINAPI SkinGetThemeSysBool(HTHEME, int boolId) {
  CKTSkinManager* manager = KTSkinManagerIfAny();
  return manager ? manager->GetThemeSysBool(boolId) : FALSE;
}

COLORREF WINAPI SkinGetThemeSysColor(HTHEME, int colorId) {
  CKTSkinManager* manager = KTSkinManagerIfAny();
  // Without a manager the answer is all bits set, the same mark for "no colour" that the rest of
  // the skin uses.
  return manager ? manager->GetThemeSysColor(colorId) : (COLORREF)-1;
}

HRESULT WINAPI SkinGetThemePartSize(HTHEME theme, HDC, int part, int state, const RECT* rect, int kind,
                                    SIZE* size) {
  // An unknown handle and a size the class cannot supply give the caller the same E_FAIL.
  CKTSkinManagerClass* skinClass = ValidClass(theme);
  if (!skinClass || !skinClass->GetThemePartSize(part, state, rect, kind, size)) return E_FAIL;
  return S_OK;
}

// The signature is lost in this conversion. Whoever calls through the pointer must cast it back to
// the exact type, WINAPI convention included, or the stack is left wrong on 32-bit systems.
template <class F>
void* Erased(F* fn) {
  return reinterpret_cast<void*>(fn);
}

}  // namespace

// The same index yields the same address on every call, which OriginalOfDefaultProc relies on. A
// new entry needs its number in the enumeration and a case here; without the case it falls to the
// default and has no replacement.
void* KTSkinReplacementOf(int index) {
  switch (index) {
    case ktApiLoadLibraryA: return Erased(&SkinLoadLibraryA);
    case ktApiLoadLibraryW: return Erased(&SkinLoadLibraryW);
    case ktApiLoadLibraryExA: return Erased(&SkinLoadLibraryExA);
    case ktApiLoadLibraryExW: return Erased(&SkinLoadLibraryExW);
    case ktApiGetProcAddress: return Erased(&SkinGetProcAddress);
    case ktApiGetModuleHandleA: return Erased(&SkinGetModuleHandleA);
    case ktApiRegisterClassA: return Erased(&SkinRegisterClassA);
    case ktApiRegisterClassW: return Erased(&SkinRegisterClassW);
    case ktApiGetSysColor: return Erased(&SkinGetSysColor);
    case ktApiGetSysColorBrush: return Erased(&SkinGetSysColorBrush);
    case ktApiDrawEdge: return Erased(&SkinDrawEdge);
    case ktApiDrawFrameControl: return Erased(&SkinDrawFrameControl);
    case ktApiSetScrollInfo: return Erased(&SkinSetScrollInfo);
    case ktApiSetScrollPos: return Erased(&SkinSetScrollPos);
    case ktApiGetScrollInfo: return Erased(&SkinGetScrollInfo);
    case ktApiEnableScrollBar: return Erased(&SkinEnableScrollBar);
    // This case and those up to the part size are the visual-style functions. They reach callers
    // through SkinGetProcAddress or a theme wrapper's table and not through a slot.
    case ktApiOpenThemeData: return Erased(&SkinOpenThemeData);
    case ktApiDrawThemeBackground: return Erased(&SkinDrawThemeBackground);
    case ktApiCloseThemeData: return Erased(&SkinCloseThemeData);
    case ktApiGetThemeColor: return Erased(&SkinGetThemeColor);
    case ktApiGetThemeInt: return Erased(&SkinGetThemeInt);
    case ktApiIsAppThemed: return Erased(&SkinIsAppThemed);
    case ktApiIsThemeActive: return Erased(&SkinIsThemeActive);
    case ktApiGetCurrentThemeName: return Erased(&SkinGetCurrentThemeName);
    case ktApiGetThemeSysBool: return Erased(&SkinGetThemeSysBool);
    case ktApiGetThemeSysColor: return Erased(&SkinGetThemeSysColor);
    case ktApiGetThemePartSize: return Erased(&SkinGetThemePartSize);
    case ktApiSystemParametersInfoA: return Erased(&SkinSystemParametersInfoA);
    // The entry number and the kind are set separately and must agree: the number selects the
    // original to call, and the kind tells the skin object which default procedure the message
    // came from.
    case ktApiDefWindowProcA: return Erased(&RoutedDefProc<ktApiDefWindowProcA, CKTSkinObject::defWindowProc>);
    case ktApiDefWindowProcW: return Erased(&RoutedDefProc<ktApiDefWindowProcW, CKTSkinObject::defWindowProc>);
    case ktApiDefMDIChildProcA:
      return Erased(&RoutedDefProc<ktApiDefMDIChildProcA, CKTSkinObject::defMDIChildProc>);
    case ktApiDefMDIChildProcW:
      return Erased(&RoutedDefProc<ktApiDefMDIChildProcW, CKTSkinObject::defMDIChildProc>);
    case ktApiDefFrameProcA: return Erased(&RoutedDefFrameProc<ktApiDefFrameProcA>);
    case ktApiDefFrameProcW: return Erased(&RoutedDefFrameProc<ktApiDefFrameProcW>);
    case ktApiDefDlgProcA: return Erased(&RoutedDefProc<ktApiDefDlgProcA, CKTSkinObject::defDlgProc>);
    case ktApiDefDlgProcW: return Erased(&RoutedDefProc<ktApiDefDlgProcW, CKTSkinObject::defDlgProc>);
    case ktApiCallWindowProcA: return Erased(&RoutedCallWindowProc<ktApiCallWindowProcA>);
    case ktApiCallWindowProcW: return Erased(&RoutedCallWindowProc<ktApiCallWindowProcW>);
    case ktApiCreateThread: return Erased(&SkinCreateThread);
    case ktApiFillRect: return Erased(&SkinFillRect);
    case ktApiDeleteObject: return Erased(&SkinDeleteObject);
    case ktApiAdjustWindowRectEx: return Erased(&SkinAdjustWindowRectEx);
    case ktApiAdjustWindowRect: return Erased(&SkinAdjustWindowRect);
    case ktApiGetSystemMetrics: return Erased(&SkinGetSystemMetrics);
    case ktApiDrawMenuBar: return Erased(&SkinDrawMenuBar);
    case ktApiTrackPopupMenu: return Erased(&SkinTrackPopupMenu);
    case ktApiTrackPopupMenuEx: return Erased(&SkinTrackPopupMenuEx);
    // Entry 47 belongs to later systems.
    default: return nullptr;
  }
}

void ProvideThemeEntries(CKTWinThemeWrapper* wrapper) {
  if (!wrapper) return;
  // The private table must exist before the entries are set, so that they go into this wrapper's
  // own table.
  wrapper->CreatePrivateTable();
  // The functions are entered directly, so the wrapper gets the skin's drawing without any hook
  // being installed. The set is the same as entries 16 to 26 above, and a function added to one
  // belongs in the other.
  wrapper->SetTableEntry(ThemeEntry::OpenThemeData, Erased(&SkinOpenThemeData));
  wrapper->SetTableEntry(ThemeEntry::DrawThemeBackground, Erased(&SkinDrawThemeBackground));
  wrapper->SetTableEntry(ThemeEntry::CloseThemeData, Erased(&SkinCloseThemeData));
  wrapper->SetTableEntry(ThemeEntry::GetThemeColor, Erased(&SkinGetThemeColor));
  wrapper->SetTableEntry(ThemeEntry::GetThemeInt, Erased(&SkinGetThemeInt));
  wrapper->SetTableEntry(ThemeEntry::IsThemeActive, Erased(&SkinIsThemeActive));
  wrapper->SetTableEntry(ThemeEntry::IsAppThemed, Erased(&SkinIsAppThemed));
  wrapper->SetTableEntry(ThemeEntry::GetCurrentThemeName, Erased(&SkinGetCurrentThemeName));
  wrapper->SetTableEntry(ThemeEntry::GetThemeSysBool, Erased(&SkinGetThemeSysBool));
  wrapper->SetTableEntry(ThemeEntry::GetThemeSysColor, Erased(&SkinGetThemeSysColor));
  wrapper->SetTableEntry(ThemeEntry::GetThemePartSize, Erased(&SkinGetThemePartSize));
}
