// Characters an ANSI window could not receive. A window whose procedure
// takes the ANSI form gets text in the code page (GBK); a character the
// code page has no code for (an emoji, a CJK extension character) arrives
// as "?", as the system's conversion gives it. Where the layer makes such a
// conversion for input meant for the window (a typed character read by
// GetMessageA / PeekMessageA, a paste into an ANSI edit), it leaves a mark
// on the window, so that the program can tell the user before it stores a
// text that was not typed as it reads.
#pragma once

#include "platform/base/wintypes.h"

namespace platform {

// Sets the mark on `hwnd` (nothing for a window that does not exist).
void MarkLostCharacters(HWND hwnd);
// Whether `hwnd` carries the mark.
bool HasLostCharacters(HWND hwnd);
// Takes the mark away.
void ClearLostCharacters(HWND hwnd);
// Whether the conversion of the UTF-16 units to the ANSI code page needs
// its default character (a lone surrogate counts).
bool LosesInAnsi(const WCHAR* text, int length);

}  // namespace platform
