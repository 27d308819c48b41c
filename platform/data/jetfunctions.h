// The dialect's functions as SQLite functions (jet_cdate, jet_dateadd, ...;
// the translator emits calls of them) and the text collation: NOCASE is
// replaced on our connections by one that also folds the case of non-ASCII
// letters, so text '=' and '<>' ignore case as the application expects.
#pragma once

struct sqlite3;

namespace platform::data {

// Registers every function and the collation on a connection; false on failure.
bool RegisterJetFunctions(sqlite3* db);

// The collation's comparison of two UTF-8 texts (exposed for tests).
int CompareTextNoCase(const void* a, int na, const void* b, int nb);

}  // namespace platform::data
