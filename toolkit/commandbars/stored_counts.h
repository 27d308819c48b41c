// Limits on the counts that stored command-bar state gives: a profile or an
// archive is outside data, and a count beyond these is taken as damage
// rather than as a reason to loop or allocate.
#pragma once

#include "platform/base/wintypes.h"

// The most items one stored list ("Count"/"Item%i", "Bars", "Bar#%d",
// enumerated sections) may hold.
inline constexpr DWORD kKTMaxStoredItems = 4096;
