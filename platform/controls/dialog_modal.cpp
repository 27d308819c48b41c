// Modal dialogs: the owner disabled while the dialog runs its own message
// loop (timers and sent messages keep running, the owner hears
// WM_ENTERIDLE when the queue is empty), until EndDialog.
#include "platform/controls/dialog_internal.h"
#include "platform/kernel/modules.h"

namespace platform::dlg {
namespace {

bool GetNext(MSG* m, bool ansi, bool wait) {
  if (wait) {
    BOOL r = ansi ? GetMessageA(m, nullptr, 0, 0) : GetMessageW(m, nullptr, 0, 0);
    return r != -1;
  }
  return ansi ? PeekMessageA(m, nullptr, 0, 0, PM_REMOVE) : PeekMessageW(m, nullptr, 0, 0, PM_REMOVE);
}

// `ownerDisabled`: the owner was disabled for this dialog (before it was
// made) and is enabled again when it ends.
INT_PTR RunModal(HWND dlg, HWND owner, bool ownerDisabled) {
  DlgInfo* info = FindInfo(dlg);
  if (!info) return -1;
  bool ansi = info->ansi;
  info->modal = true;
  info->owner = owner;
  info->ownerDisabled = ownerDisabled;
  bool idleMessages = !(GetWindowLongW(dlg, GWL_STYLE) & DS_NOIDLEMSG);
  bool quit = false;
  WPARAM quitCode = 0;
  while ((info = FindInfo(dlg)) && !info->ended) {
    MSG m;
    if (!GetNext(&m, ansi, false)) {
      // The dialog shows on the first idle moment (so one that ends during
      // its initialisation never flashes up).
      if (!IsWindowVisible(dlg)) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        continue;
      }
      if (idleMessages && owner) SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
      info = FindInfo(dlg);
      if (!info || info->ended) break;
      if (!GetNext(&m, ansi, true)) break;
    }
    if (m.message == WM_QUIT) {
      quit = true;
      quitCode = m.wParam;
      break;
    }
    // The queue is empty before the dialog shows: every message taken
    // before then was queued before it appeared.
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST && info->keysOnceShown && !IsWindowVisible(dlg)) continue;
    if (!(ansi ? IsDialogMessageA(dlg, &m) : IsDialogMessageW(dlg, &m))) {
      TranslateMessage(&m);
      if (ansi)
        DispatchMessageA(&m);
      else
        DispatchMessageW(&m);
    }
  }
  INT_PTR result = -1;
  info = FindInfo(dlg);
  if (info) {
    result = info->ended ? info->result : IDCANCEL;
    if (info->ownerDisabled) {
      info->ownerDisabled = false;
      EnableWindow(owner, TRUE);
    }
  }
  // A hidden owner takes no activation: the dialog's going passes it to a
  // window the user sees.
  if (owner && IsWindow(owner) && IsWindowVisible(owner) && IsWindow(dlg) && GetActiveWindow() == dlg)
    SetActiveWindow(owner);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  // The quit message belongs to the loop outside.
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

INT_PTR Modal(HINSTANCE inst, const void* data, size_t size, HWND owner, DLGPROC proc, LPARAM param, bool ansi,
              const std::vector<res::DlgInitRecord>* init) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The owner is disabled before the dialog is made, so it has lost the
  // focus (WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE) before the dialog takes it.
  bool disabled = root && IsWindowEnabled(root);
  if (disabled) EnableWindow(root, FALSE);
  HWND dlg = CreateFromTemplate(inst, data, size, owner, proc, param, ansi, true, init);
  if (!dlg) {
    if (disabled) EnableWindow(root, TRUE);
    return -1;
  }
  return RunModal(dlg, root, disabled);
}

}  // namespace
}  // namespace platform::dlg

using platform::dlg::Modal;

INT_PTR DialogBoxIndirectParamA(HINSTANCE inst, LPCDLGTEMPLATEA tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  return Modal(inst, tmpl, 0, owner, proc, param, true, nullptr);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  return Modal(inst, tmpl, 0, owner, proc, param, false, nullptr);
}

INT_PTR DialogBoxParamA(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const BYTE* data;
  DWORD size;
  std::vector<platform::res::DlgInitRecord> init;
  if (!platform::dlg::LoadNamedTemplate(inst, name, &data, &size, &init)) return -1;
  return Modal(inst, data, size, owner, proc, param, true, &init);
}

INT_PTR DialogBoxParamW(HINSTANCE inst, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  std::string n = platform::dlg::NarrowName(name);
  LPCSTR arg = IS_INTRESOURCE(name) ? reinterpret_cast<LPCSTR>(name) : n.c_str();
  const BYTE* data;
  DWORD size;
  std::vector<platform::res::DlgInitRecord> init;
  if (!platform::dlg::LoadNamedTemplate(inst, arg, &data, &size, &init)) return -1;
  return Modal(inst, data, size, owner, proc, param, false, &init);
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
  platform::dlg::DlgInfo* info = platform::dlg::FindInfo(dlg);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = result;
  HWND owner = info->modal ? info->owner : GetWindow(dlg, GW_OWNER);
  if (info->modal && info->ownerDisabled) {
    info->ownerDisabled = false;
    EnableWindow(owner, TRUE);
  }
  // The owner is active again before the dialog goes, so the focus returns
  // to where it was. An owner still disabled (by the caller's own modal
  // run) could take no focus: whoever enables it activates it. A modeless
  // dialog ends hidden too, and lives on until its owner destroys it or
  // shows it again. A hidden owner (a page closed before its box) is passed
  // by: hiding the dialog activates a window the user sees.
  if (owner && IsWindow(owner) && IsWindowEnabled(owner) && IsWindowVisible(owner) && GetActiveWindow() == dlg)
    SetActiveWindow(owner);
  SetWindowPos(dlg, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  if (info->modal) PostMessageW(dlg, WM_NULL, 0, 0);
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "DialogBoxParamA", &DialogBoxParamA);
PLATFORM_EXPORT("USER32.dll", "DialogBoxParamW", &DialogBoxParamW);
PLATFORM_EXPORT("USER32.dll", "DialogBoxIndirectParamA", &DialogBoxIndirectParamA);
PLATFORM_EXPORT("USER32.dll", "DialogBoxIndirectParamW", &DialogBoxIndirectParamW);
PLATFORM_EXPORT("USER32.dll", "EndDialog", &EndDialog);
