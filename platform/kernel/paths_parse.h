// Lexical parsing of a path in any form the platform accepts, for the path
// and file functions of this folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ParsedPath {
  enum Kind { kRelative, kRooted, kDrive, kDriveRelative, kUnc };
  Kind kind = kRelative;
  char drive = 0;                  // upper case, for kDrive and kDriveRelative
  std::vector<std::string> parts;  // GBK components, separators dropped
  bool trailingSep = false;
};

ParsedPath ParseWindowsPath(std::string_view gbkPath);

}  // namespace platform
