// Compacting the program's database from the menu. The SMS queue window
// keeps a second connection to the file, which the compaction cannot work
// around: the window's connection is taken away and closed first, and
// reopened and given back afterwards, whatever the compaction's outcome.
// Taking it away waits for the job the queue's writer has under way (its
// commit on a slow disk may take seconds): meanwhile the progress window
// says what the compaction waits for.
//
// A compaction closes the main connection under whatever uses it: while a
// work that takes messages runs (controls/running_work.h; the compaction
// came through its pump or a dialog of it) it is refused with a word, and
// the compaction is such a work itself while it runs.
#pragma once

// The progress window's text while the queue's writer ends its job.
inline constexpr const char* kCompactionWaitsForQueue = "正在等待短信队列保存数据，之后压缩数据库";

// Compacts the file of g_pDb and says how it went in a message box on the
// main panel: "成功压缩数据库" or "压缩数据库失败!". A failed compaction
// leaves the database as it was. Returns 1 when the file was compacted, 0
// when it failed or was refused.
int CompactProgramDatabase();
