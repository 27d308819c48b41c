// The window plumbing every common control shares: registering its class,
// and the messages of the library that each control answers the same way
// (the parent's character set, the Unicode format, the version, the font).
#pragma once

#include "platform/comctl/ccnotify.h"

namespace platform::cc {

// What a control keeps to answer the shared messages: whom it notifies, in
// which character set, and the font it was given (null: the default).
struct CommonState {
  HWND notify = nullptr;
  bool unicodeParent = true;
  HFONT font = nullptr;
};

// Registers a global class whose window keeps one pointer in its extra bytes.
// Returns true so that a caller can keep it as its run-once guard.
bool RegisterControlClass(const WCHAR* name, WNDPROC proc, UINT style, int extraBytes = sizeof(void*),
                          LPCWSTR cursor = reinterpret_cast<LPCWSTR>(IDC_ARROW));

// Answers WM_NOTIFYFORMAT (NF_REQUERY asks the parent again), the Unicode
// format, the version and WM_GETFONT from `state`. Returns false for any
// other message, leaving *result alone.
bool HandleCommonMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, CommonState& state, LRESULT* result);

// The same messages for a control that always speaks UTF-16 and keeps no
// parent's character set. WM_GETFONT is not among them.
bool HandleUnicodeOnlyMessage(UINT msg, LRESULT* result);

// Keeps the font of WM_SETFONT and repaints when asked to; the answer to it.
LRESULT StoreFont(HWND hwnd, CommonState& state, WPARAM wp, LPARAM lp);

}  // namespace platform::cc
