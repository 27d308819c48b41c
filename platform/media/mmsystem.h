// The sound functions of the multimedia library ("WINMM.dll"). The system
// has no sound device and no sounds assigned to its events: a request to
// play answers at once that nothing was played, and stopping always works.
#pragma once

#include "platform/base/wintypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
BOOL sndPlaySoundA(LPCSTR pszSound, UINT fuSound);
BOOL sndPlaySoundW(LPCWSTR pszSound, UINT fuSound);
// The number of wave output devices: none here.
UINT waveOutGetNumDevs();

#define PlaySound PlaySoundA
#define sndPlaySound sndPlaySoundA
