// Limits on the counts and coordinates that stored command-bar state gives:
// a profile or an archive is outside data, and a count beyond these is taken
// as damage rather than as a reason to loop or allocate.
#pragma once

#include "platform/base/wintypes.h"

// The most items one stored list ("Count"/"Item%i", "Bars", "Bar#%d",
// enumerated sections) may hold.
inline constexpr DWORD kKTMaxStoredItems = 4096;

// The range stored positions and lengths are brought into as they are read:
// that of window coordinates, so that the layouts which add a few of them
// together cannot overflow.
inline constexpr int kKTStoredCoordMin = -32768;
inline constexpr int kKTStoredCoordMax = 32767;

inline int KTBoundStoredCoord(int n) {
  return n < kKTStoredCoordMin ? kKTStoredCoordMin : n > kKTStoredCoordMax ? kKTStoredCoordMax : n;
}
// Lengths (widths, sizes) are never negative.
inline int KTBoundStoredLength(int n) { return n < 0 ? 0 : n > kKTStoredCoordMax ? kKTStoredCoordMax : n; }
