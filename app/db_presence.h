// This program's presence on its database file (platform::ProgramPresence,
// on "<file>.desks" beside it): taken by the start as it opens the main
// connection, before anything can be sent, and held until the program
// ends, so that another program on the same file (the other desk of a
// studio) knows that this one runs, and leaves alone the messages this one
// has handed over to the gateway (UnconfirmLeftoverSends).
#pragma once

#include "platform/base/cstring.h"

namespace platform {
class ProgramPresence;
}

// Null before the start took it and after the program's end let it go.
extern platform::ProgramPresence* g_pPresence;

// Takes the program's presence on the database file `path` (a program
// path, as the connection opens it), in place of one held before.
void TakeProgramPresence(const CString& path);
// Lets it go: the program's end.
void DropProgramPresence();
