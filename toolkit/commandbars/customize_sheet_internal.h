// The customise sheet's files and what they share.
//
// ---- Construction, customise mode, routing (customize_sheet.cpp)
// ---- Hooks and filters (customize_sheet_hooks.cpp)
//   One CustomizeHookState lives on the stack of DoModal; a process-wide
//   pointer names it while customise mode runs. Each hook procedure asks
//   its filter and swallows what the filter refuses.
// ---- The context menu (customize_context_menu.cpp)
#pragma once

#include "toolkit/commandbars/customize_sheet.h"

namespace ktcustomize {

struct CustomizeHookState {
  HHOOK hMouse = nullptr;
  CKTCustomizeSheet* pMouseSheet = nullptr;
  HHOOK hKeyboard = nullptr;
  CKTCustomizeSheet* pKeyboardSheet = nullptr;
  HHOOK hCallWndProc = nullptr;
  CKTCustomizeSheet* pCallWndProcSheet = nullptr;
};

// The state of the running customise mode, or null.
CustomizeHookState* CurrentHookState();
// Fills and publishes the state; the hooks are installed only with a
// parent window.
void InstallHooks(CustomizeHookState& state, CKTCustomizeSheet* pSheet, BOOL bHooks);
// Removes the hooks still installed.
void RemoveHooks(CustomizeHookState& state);
// Removes the hooks and unpublishes the state.
void ClearHookState(CustomizeHookState& state);

}  // namespace ktcustomize
