// The program's layer over the engine's default file system, for the
// connections of this layer's databases.
//
// Reading ahead. The engine reads a file a page at a time, each page with
// a read of its own from the system: a walk through a whole file of the
// earlier 1 KB pages (a conversion's copy) makes some hundred and sixty
// thousand of them for 160 MB, and on a virtual machine each costs more
// than the decryption of its page. The main files of connections opened
// to read ahead keep the last 256 KB read: a read that follows the one
// before fills it from there in one go, and the reads after it are served
// from it; a read elsewhere goes to the file as before. What is kept is
// dropped whenever the file could have changed: a write or truncation
// through the same file, and the end or the start of the connection's
// lock on it (another program writes only between its own locks).
// Journals and temporary files pass through unchanged.
//
// Writes that wait for the disk. A file's sync and a file's removal (a
// commit's, its journal's) go through RunFileWait (database.h): on the
// user's thread they are waited for as a lock is, the thread's messages
// let through meanwhile. Tests may hold a sync back (SetFileSyncGate).
//
// Everything else (locks, sizes, the engine's other calls) is the default
// layer's.
#pragma once

namespace platform::data {

// The name to open a connection with (sqlite3_open_v2's last argument):
// `readAhead`, its database files read ahead as above. Null when the
// layer could not be put in place (the default one serves the connection
// then). Puts the page cache in place first (UseEnginePageCache), as the
// engine must not start before it.
const char* FileLayerVfsName(bool readAhead);
inline const char* ReadAheadVfsName() { return FileLayerVfsName(true); }

// How much a file keeps of what it read ahead.
constexpr int kReadAheadBytes = 256 << 10;

// The tests' hold before a sync (SetFileSyncGate), run on the thread that
// syncs.
void PassFileSyncGate();

}  // namespace platform::data
