// The IC card reader's library "umf.dll": a reader of contactless cards with
// 16 sectors of four 16-byte blocks, each sector guarded by the keys and
// access bits of its trailer block. Every function answers 0 on success.
#pragma once

#include "platform/base/wintypes.h"

// Results other than 0.
#define UMF_ERR_HANDLE (-1)   // no reader open under this handle
#define UMF_ERR_ARGUMENT (-2) // mode, sector, block or buffer out of range
#define UMF_ERR_NO_CARD 1     // no card in the field, or it left since selection
#define UMF_ERR_AUTH 2        // authentication failed, or the sector is not authenticated
#define UMF_ERR_ACCESS 3      // the access bits forbid the operation with this key
#define UMF_ERR_STORE 4       // the card store could not be read or written
#define UMF_ERR_NO_READER (-3) // no reader attached to the port

// Opens the reader; the handle is greater than 0, a negative value on failure.
int WINAPI fw_init(int port, DWORD baud);
int WINAPI fw_exit(int icdev);
// Beeps; the simulated reader only counts its beeps.
int WINAPI fw_beep(int icdev, unsigned int msec);
// Selects the card in the field and writes its serial. Mode 0 finds only a
// card that is not halted, mode 1 wakes a halted card as well.
int WINAPI fw_card(int icdev, unsigned char mode, DWORD* snr);
// Loads a 6-byte key into the reader for one sector: modes 0-2 are the three
// key-A sets, 4-6 the three key-B sets.
int WINAPI fw_load_key(int icdev, unsigned char mode, unsigned char secnr, const unsigned char* nkey);
// Authenticates one sector of the selected card with the loaded key of that
// mode; only one sector is authenticated at a time. A failure deselects the
// card, as a card does.
int WINAPI fw_authentication(int icdev, unsigned char mode, unsigned char secnr);
int WINAPI fw_read(int icdev, unsigned char adr, unsigned char* data);
int WINAPI fw_write(int icdev, unsigned char adr, const unsigned char* data);
// Halts the selected card: it must be selected again before further access.
int WINAPI fw_halt(int icdev);

namespace platform::umf {
// How often the reader beeped in this process: the simulated reader has no
// speaker, so tests look here.
unsigned BeepCount();
// Plugs the simulated reader in or out (in by default): while it is out,
// fw_init finds no reader and answers UMF_ERR_NO_READER; readers opened
// before stay open.
void SetReaderPlugged(bool plugged);
}  // namespace platform::umf
