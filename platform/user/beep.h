// MessageBeep makes no sound on this system (the program runs without a
// speaker of its own); every call is counted with its type instead, so a
// test can tell that a refused key or click beeped.
#pragma once

#include "platform/base/wintypes.h"

namespace platform {

// Calls of MessageBeep since the process started, from any thread.
int MessageBeepCount();
// The type of the latest call (0 before any).
UINT LastMessageBeepType();

}  // namespace platform
