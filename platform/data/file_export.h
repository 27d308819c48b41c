// The copy that compaction and the file-format conversion write: every
// object of a connection's main database exported into a new, empty file
// attached to it, then that file checked on a connection of its own before
// it may replace anything. Both report how far they are, from the pages
// read, for a progress display.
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
// The engine copies each table and index page by page in key order, so
// each page of the source is read once. An SQLite result code, with the
// engine's text in `error` (UTF-8); SQLITE_MISMATCH: the database holds an
// object this copy cannot take (a virtual table). On failure the target
// may hold a part of the copy, to be removed by the caller.
int ExportMainDatabase(sqlite3* db, const char* target, TableRows* rows, const StepProgress& progress,
                       std::string* error);

// How thoroughly a copy is checked. Both ask that it open with its
// password in the current format (its first page read and authenticated),
// that the file hold exactly the pages its header counts, and that every
// table hold as many rows as the export copied. kEngine adds the engine's
// own check of every page, index and row, which reads the whole copy once
// more through the cipher and costs about as much as the copy did.
enum class CopyCheck { kRows, kEngine };

// Whether the database on `copy` passes `check` against `rows`, and has no
// other table.
bool VerifyCopy(sqlite3* copy, const TableRows& rows, CopyCheck check, const StepProgress& progress);

}  // namespace platform::data
