// A benchmark's own folders under TMPDIR (/tmp when it is not set) or a
// folder it names, removed when the benchmark ends, however its fixtures
// are kept.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace benchtmp {

// The temporary directory the benchmarks write into.
inline std::string TempRoot() {
  const char* tmp = getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

namespace detail {

// The folders made so far; the object's end at exit removes them.
struct Made {
  std::mutex lock;
  std::vector<std::string> dirs;
  ~Made() {
    for (const std::string& d : dirs) {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
    }
  }
};

inline Made& MadeFolders() {
  static Made made;
  return made;
}

}  // namespace detail

// A new folder <parent>/<prefix>-XXXXXX, removed with everything in it
// when the process exits normally; aborts when it cannot be made.
inline std::string MakeTempDirIn(const std::string& parent, const std::string& prefix) {
  detail::Made& made = detail::MadeFolders();
  std::string tmpl = parent + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::perror(tmpl.c_str());
    abort();
  }
  std::lock_guard<std::mutex> g(made.lock);
  made.dirs.push_back(tmpl);
  return tmpl;
}

// A new folder <TMPDIR>/<prefix>-XXXXXX, as above.
inline std::string MakeTempDir(const std::string& prefix) { return MakeTempDirIn(TempRoot(), prefix); }

}  // namespace benchtmp
