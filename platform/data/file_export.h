// The copy that compaction and the file-format conversion write: every
// object of a connection's main database exported into a new, empty file
// attached to it, then that file checked on a connection of its own before
// it may replace anything. The export reports how far it is from the pages
// read, for a progress display; the check, which the engine makes in one
// step, only when it is done.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace platform::data {

// How far a step is, from 0 to 1; called on the working thread, often.
using StepProgress = std::function<void(double done)>;

// Rows of each table, by name (UTF-8).
using TableRows = std::map<std::string, int64_t>;

// Copies the tables (rows, indexes, autonumber counters), views and
// triggers of `db`'s main database into the empty database attached as
// `target`, in one transaction; `rows` receives what each table held.
// The engine's own export copies each table and index in key order, so
// each page of the source is read about once. An SQLite result code, with the
// engine's text in `error` (UTF-8); SQLITE_MISMATCH: the database holds an
// object this copy cannot take (a virtual table). On failure the target
// may hold a part of the copy, to be removed by the caller.
int ExportMainDatabase(sqlite3* db, const char* target, TableRows* rows, const StepProgress& progress,
                       std::string* error);

// The check reads each page once when the whole copy fits this cache, and
// some pages again when it does not.
constexpr int64_t kCheckCacheLimitBytes = 256LL << 20;

// Whether the database on `copy` is sound and holds what the export wrote:
// it opened with its password in the current format (its first page read
// and authenticated), the file holds exactly the pages its header counts,
// the engine's own check of every page, index and row passes (which reads
// the whole copy once more through the cipher), and every table holds as
// many rows as `rows` says, with no other table.
bool VerifyCopy(sqlite3* copy, const TableRows& rows);

}  // namespace platform::data
