// Where the database lives and how it is opened: the template shipped beside
// the program, the working copy below it, and the database password.
#pragma once

inline constexpr const char* kDbTemplateFile = "_data._db";     // in the program's folder
inline constexpr const char* kDbRelativePath = "data\\db.mdb";  // below the program's folder
inline constexpr const char* kDbPassword = "ferned372";
