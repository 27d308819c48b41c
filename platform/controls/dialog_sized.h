// Creating a modeless dialog from a template whose size is known, as a
// resource's is: the class library's dialogs and dialog bars create theirs
// this way, so that a template cut short in a resource module fails its
// creation instead of being read past its end.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/controls/dialog.h"

namespace platform {

// CreateDialogIndirectParamA (`ansi`) or W within `size` bytes: a template
// that does not fit them (or a size of 0) fails with
// ERROR_INVALID_PARAMETER.
HWND CreateDialogIndirectSized(HINSTANCE inst, const void* tmpl, DWORD size, HWND parent, DLGPROC proc,
                               LPARAM param, bool ansi);

}  // namespace platform
