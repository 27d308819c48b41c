// The glyphs of the main window's first screen, made behind the splash.
//
// The first screen draws some three hundred characters no window drew
// before it: the caption, the menu bar, the tabs and status texts, the
// customer page's strip, reminders and totals, the customer list's
// headers and its newest records, all in the 12-pixel 宋体 (the caption in
// its bold). Each character's glyph is made the first time it is drawn,
// which took a quarter of the login's work. Made here instead, while the
// splash shows, they are found ready: the fonts of the same face, size and
// weight share their glyphs (platform/gdi/font.h).
//
// Both run off the user-interface thread; what they make ahead changes
// nothing the screen shows, only when the glyphs are made.
#pragma once

// The program's own texts of the first screen and the printable ASCII
// characters: any thread, once the shared fonts exist.
void MakeFirstScreenGlyphs();
// The newest customer records' texts, as the customer page's first load
// shows them, and the list's headers: on the initialisation thread, after
// its work on the database (and on its connection).
void MakeNewestRecordGlyphs();
