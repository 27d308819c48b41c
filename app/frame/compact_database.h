// Compacting the program's database from the menu. The SMS queue window
// keeps a second connection to the file, which the compaction cannot work
// around: the window's connection is taken away and closed first, and
// reopened and given back afterwards, whatever the compaction's outcome.
#pragma once

// Compacts the file of g_pDb and says how it went in a message box on the
// main panel: "成功压缩数据库" or "压缩数据库失败!". A failed compaction
// leaves the database as it was. Returns 1 when the file was compacted.
int CompactProgramDatabase();
