// The toolkit's start-up registration: before the program's entry code runs,
// its window messages and clipboard formats are registered and the exit-time
// teardown of the objects of its higher subsystems is armed, in a fixed
// order. (The serialisable classes enter the class list from their own
// units, through their fixed slots.)
#pragma once

#include "platform/base/wintypes.h"

// TRUE once the start-up registration has run.
BOOL KTIsToolkitStarted();
