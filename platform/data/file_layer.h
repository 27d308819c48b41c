// Reading a database file ahead while it is read in order.
//
// The engine reads a file a page at a time, each page with a read of its
// own from the system: a walk through a whole file of the earlier 1 KB
// pages (a conversion's copy) makes some hundred and sixty thousand of
// them for 160 MB, and on a virtual machine each costs more than the
// decryption of its page. Files opened through this layer of the engine's
// file system keep the last 256 KB read: a read that follows the one
// before fills it from there in one go, and the reads after it are served
// from it; a read elsewhere goes to the file as before. What is kept is
// dropped whenever the file could have changed: a write or truncation
// through the same file, and the end or the start of the connection's
// lock on it (another program writes only between its own locks).
//
// Only the main files of databases read ahead; journals and temporary
// files pass through unchanged. Everything else (locks, syncs, sizes) is
// the engine's default layer's.
#pragma once

namespace platform::data {

// The name to open a connection with (sqlite3_open_v2's last argument) so
// that its database files read ahead; null when the layer could not be
// put in place (the default one serves the connection then). Puts the
// page cache in place first (UseEnginePageCache), as the engine must not
// start before it.
const char* ReadAheadVfsName();

// How much a file keeps of what it read ahead.
constexpr int kReadAheadBytes = 256 << 10;

}  // namespace platform::data
