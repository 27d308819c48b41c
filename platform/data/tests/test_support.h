// Shared helpers of the data tests: a private temporary folder, a fixed
// clock, and GBK conversion of the UTF-8 fixture files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/jetdate.h"

namespace platform::data::test {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/tams-data-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Literals in the sources are GBK already; fixture files are UTF-8.
inline std::string G(const std::string& utf8) { return platform::Utf8ToGbk(utf8); }

// now() and date() answer 2024-03-05 12:00:00.
inline void FixClock() {
  SetSerialDateClock([] {
    double d = 0;
    PartsToSerial({2024, 3, 5, 12, 0, 0}, &d);
    return d;
  });
}

}  // namespace platform::data::test
