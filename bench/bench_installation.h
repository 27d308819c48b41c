// A program folder as an installation has it, for the benchmarks that
// start the whole program: made in a folder of the benchmark's own, with
// the program's files from where the build put them and a database as its
// data/db.mdb, and the user's folders beside it; removed at exit.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/db_file.h"
#include "bench/bench_temp.h"

namespace benchinstall {

// <parent>/<prefix>-XXXXXX holding prog/ (the template database, the print
// formats, skins and help from `bin`, and `database` as data/db.mdb) and
// the user's folders. `prepare`, when given, changes the copied database
// first (its path); false from it gives "". The folder is written out to
// the disk before the program starts, as an installed database lies there:
// the copy just made would otherwise wait in the system's cache, and the
// program's first commits would wait for it with their own sync, which no
// studio's program does.
inline std::string MakeInstallation(const std::string& parent, const std::string& prefix,
                                    const std::filesystem::path& bin, const std::string& database,
                                    const std::function<bool(const std::string&)>& prepare = {}) {
  namespace fs = std::filesystem;
  const std::string root = benchtmp::MakeTempDirIn(parent, prefix);
  const std::string prog = root + "/prog";
  fs::create_directories(prog + "/data");
  fs::copy_file(bin / kDbTemplateFile, prog + "/" + kDbTemplateFile);
  for (const char* sub : {"P_FMT", "skins", "help"})
    if (fs::exists(bin / sub)) fs::copy(bin / sub, prog + "/" + sub, fs::copy_options::recursive);
  fs::copy_file(database, prog + "/data/db.mdb");
  for (const char* sub : {"config", "share", "runtime", "print"}) fs::create_directories(root + "/" + sub);
  if (prepare && !prepare(prog + "/data/db.mdb")) return "";
  if (const int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY); folder >= 0) {
    ::syncfs(folder);
    ::close(folder);
  }
  return root;
}

}  // namespace benchinstall
