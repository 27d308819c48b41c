// The list in the profile ("Accelerators", "AcceleratorsVersion") and in a
// settings exchange. Not written or read yet: these do nothing, and the
// list stays as it is.
#include "toolkit/commandbars/shortcut_manager_internal.h"

void CKTShortcutManager::SaveShortcuts(LPCTSTR) {}
void CKTShortcutManager::LoadShortcuts(LPCTSTR) {}
void CKTShortcutManager::DoPropExchange(CKTPropExchange*) {}
