// Every data file of the program (database and template, print-layout file,
// print formats and backgrounds, skins, help) lives beside the program's
// file, wherever the program was started from.
#pragma once

#include "platform/base/cstring.h"

// The program's folder in Windows form, without a trailing backslash.
CString ProgramFolder();
// `relative` (backslashes) below the program's folder.
CString ProgramPath(const char* relative);
// Tests run the start-up over a folder of their own (Windows form, or a
// Linux path in UTF-8); null or empty restores the program's folder.
void SetProgramFolderForTesting(const char* folder);
