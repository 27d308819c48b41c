// Helpers the layer's common controls share for talking to their parents:
// the parent's character set (asked with WM_NOTIFYFORMAT), WM_NOTIFY with a
// filled header, and copying texts out in either character set.
#pragma once

#include <string>
#include <string_view>

#include "platform/comctl/ccnotify.h"

namespace platform::cc {

// Asks `parent` how `self` should notify it: true for UTF-16 records. A
// parent that answers neither form is judged by its own window type.
bool AskParentUnicode(HWND self, HWND parent);

// Fills nm->hwndFrom, idFrom and code, and sends WM_NOTIFY to `parent`.
LRESULT SendNotify(HWND self, HWND parent, UINT code, NMHDR* nm);

// Text in from a caller (null stays empty).
std::u16string FromA(LPCSTR s);
std::u16string FromW(LPCWSTR s);
// Text out into a caller's buffer of `max` units, always terminated, never
// split in the middle of a double-byte character. Returns the units copied
// (without the terminator).
int CopyOutA(std::u16string_view s, LPSTR buf, int max);
int CopyOutW(std::u16string_view s, LPWSTR buf, int max);

// The height of `font` (the DC's default
// GUI font when null), from its text metrics.
int FontHeight(HFONT font);

}  // namespace platform::cc
