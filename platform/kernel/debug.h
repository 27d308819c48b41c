// Debug output: the platform's debugger channel goes to standard error here,
// converted to UTF-8 for the terminal, when TAMS_DEBUG_OUTPUT is set (as if
// a debugger listened); otherwise it is dropped.
#pragma once

#include "platform/base/wintypes.h"

void OutputDebugStringA(LPCSTR lpOutputString);
void OutputDebugStringW(LPCWSTR lpOutputString);
#define OutputDebugString OutputDebugStringA
BOOL IsDebuggerPresent();
void DebugBreak();
