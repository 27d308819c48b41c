// Without a sound device nothing ever plays, so no call waits: a request to
// stop succeeds, every request to play reports failure at once, whatever
// the alias, file or resource names.
#include "platform/media/mmsystem.h"

#include "platform/kernel/modules.h"

namespace {

BOOL PlayNothing(bool named) {
  // A null sound stops whatever plays: with nothing playing, that succeeds.
  return named ? FALSE : TRUE;
}

}  // namespace

BOOL PlaySoundA(LPCSTR pszSound, HMODULE, DWORD) { return PlayNothing(pszSound != nullptr); }

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD) { return PlayNothing(pszSound != nullptr); }

BOOL sndPlaySoundA(LPCSTR pszSound, UINT) { return PlayNothing(pszSound != nullptr); }

BOOL sndPlaySoundW(LPCWSTR pszSound, UINT) { return PlayNothing(pszSound != nullptr); }

UINT waveOutGetNumDevs() { return 0; }

PLATFORM_EXPORT("WINMM.dll", "PlaySoundA", &PlaySoundA);
PLATFORM_EXPORT("WINMM.dll", "PlaySoundW", &PlaySoundW);
PLATFORM_EXPORT("WINMM.dll", "PlaySound", &PlaySoundA);
PLATFORM_EXPORT("WINMM.dll", "sndPlaySoundA", &sndPlaySoundA);
PLATFORM_EXPORT("WINMM.dll", "sndPlaySoundW", &sndPlaySoundW);
PLATFORM_EXPORT("WINMM.dll", "waveOutGetNumDevs", &waveOutGetNumDevs);
