// Path mapping between the Windows form the program sees and the Linux file
// system. The Linux root is drive Z:, separators are backslashes and names are
// GBK; every path accepted may also be relative (either separator),
// drive-relative or a plain Linux path. Existing components are matched
// case-insensitively, since the program spells its file names freely.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace platform {

// True for a GBK lead byte: the next byte belongs to the same character and
// may be 0x5C, so paths are never split by a plain byte search.
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The UTF-8 Linux path for a path in any accepted form, absolute, with "."
// and ".." collapsed and existing components resolved case-insensitively.
// Empty when the path names no place on this machine (another drive, a
// network share, an empty or null path).
std::string HostPath(LPCSTR path);
std::string HostPath(LPCWSTR path);
// As HostPath, but the last component is kept as written even when the folder
// holds it under another case (renaming to a new case, for one).
std::string HostPathKeepLast(LPCSTR path);

// The Windows form (GBK, "Z:\..." with backslashes) of a UTF-8 Linux path.
// A relative path keeps being relative, with backslashes.
std::string WindowsPath(std::string_view hostUtf8);
std::u16string WindowsPathW(std::string_view hostUtf8);

// The Windows form of a path as the platform's full-path function gives it:
// made absolute against the current folder, "." and ".." collapsed, no case
// resolution and no file-system access. Empty for an empty path.
std::string FullWindowsPath(std::string_view gbkPath);

// The running program's file, from /proc/self/exe.
std::string ProgramHostPath();
std::string ProgramWindowsPath();

// The folder for the platform's own settings (registry, win.ini and profile
// files given without a folder): $XDG_CONFIG_HOME/tams or ~/.config/tams,
// created on demand. Read from the environment on every call.
std::string ConfigHostDir();

}  // namespace platform
