// Process-wide values of the application object's module that the rest of
// the program reads: the program's version and the version of the open
// database.
#pragma once

#include "platform/base/cstring.h"

// The program version: the window title, the database version check and the
// print-layout file header compare against it.
extern CString g_strVersion;
// The version of the open database, "未知版本" until the version check or an
// upgrade step sets it; the About box shows it.
extern CString g_strDbVersion;
