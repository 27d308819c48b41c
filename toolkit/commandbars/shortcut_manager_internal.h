// What the files of CKTShortcutManager share, and which file holds what.
//
// ---- shortcut_manager.cpp ----
//   the accelerator and its list, construction, loading and setting the
//   list, the snapshot of defaults, the disable count, Reset.
// ---- shortcut_manager_format.cpp ----
//   the built-in key names, the driver's names, the text of a key and of a
//   shortcut, the shortcut a control shows.
// ---- shortcut_manager_keyboard.cpp ----
//   translating keys into commands with two-key sequences, the mnemonic
//   helpers.
// ---- shortcut_manager_parse.cpp ----
//   a shortcut's text back into keys, adding by text or by keys.
// ---- shortcut_manager_keyassign.cpp ----
//   the key-capture edit.
// ---- shortcut_manager_persist.cpp ----
//   the profile, settings-exchange and archive forms of the list.
#pragma once

#include "toolkit/commandbars/shortcut_manager.h"

// Enters the built-in key names into a map, in the table's order.
void KTFillBuiltInKeyNames(CMap<WORD, WORD, CString, LPCTSTR>& mapNames);
