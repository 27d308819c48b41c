// How the engine's connections are keyed. SQLCipher would derive the page
// key from the password on every connection; here it is derived once per
// password and file salt (see kdf.h) and handed over in SQLCipher's raw-key
// form together with the salt, which yields the very same file as keying
// with the password: any SQLCipher 3 tool opens it with the password alone.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace platform::data {

// Cipher pages of the files this layer writes, and of the files earlier
// versions wrote. A file of the earlier size still opens; the data layer
// converts it once into the current one (Database::ConvertFileFormat).
constexpr int kFilePageSize = 4096;
constexpr int kLegacyFilePageSize = 1024;

// Keys a freshly opened connection with `utf8Password`. An existing file
// gives its salt (its first 16 bytes); an empty or new file gets a fresh
// random salt. Falls back to handing SQLCipher the password itself when the
// raw form does not apply (no password, a file too short to hold a salt, a
// library whose defaults differ from the ones derived here). The file's
// pages are `pageSize` bytes.
void KeyConnection(sqlite3* db, std::string_view utf8Password, int pageSize = kFilePageSize);

// The KEY text for ATTACHing a new file under `utf8Password` (a fresh salt,
// its key derived and cached): the raw form, or the password itself when
// the raw form does not apply. Not quoted.
std::string NewFileKeyText(std::string_view utf8Password);

// Whether connections are keyed in the raw form (the linked library keeps
// the defaults the derivation assumes).
bool RawKeyingAvailable();

}  // namespace platform::data
