// Helpers shared by the file, find and profile functions of this folder:
// error translation, time conversion, attributes and buffer copy-out rules.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace platform {

// The last-error code for a failed Linux call on `hostPath`. ENOENT becomes
// ERROR_PATH_NOT_FOUND when the folder is missing too, as on the platform.
DWORD FileErrorFromErrno(int err, const std::string& hostPath = {});
void SetLastErrorFromErrno(int err, const std::string& hostPath = {});

FILETIME FileTimeFromTimespec(const timespec& ts);
timespec TimespecFromFileTime(const FILETIME& ft);

// Attributes of a file as the platform reports them: directory, read-only
// from the mode, hidden/system/archive from what SetFileAttributes stored,
// hidden for a dot name; FILE_ATTRIBUTE_NORMAL when nothing else applies.
DWORD AttributesOf(const std::string& hostPath, const struct stat& st);
// Stores the remembered part of the attributes (hidden, system, archive,
// temporary); false when the file system keeps no extended attributes.
bool StoreRememberedAttributes(const std::string& hostPath, DWORD attributes);
// The creation time: the birth time where the file system keeps it, else the
// last write time.
FILETIME CreationTimeOf(const std::string& hostPath, const struct stat& st);

// The platform's copy-out rule for strings: the length without the null when
// the buffer holds the text and its null, else the size needed with the null.
DWORD CopyOutA(std::string_view s, DWORD cch, LPSTR buf);
DWORD CopyOutW(std::u16string_view s, DWORD cch, LPWSTR buf);

// A narrow (GBK) copy of a wide argument; empty for null.
// Callers test for null themselves where null means something.
std::string NarrowArg(LPCWSTR s);

}  // namespace platform
