// The start's conversion of a database of the earlier 1 KB cipher pages
// into the current format, on ten years of a studio's data
// (ten_years_db.h), as the initialisation thread runs it: the conversion
// step (ConvertDatabaseFile: the copy, the engine's check, the filter
// indexes the earlier file lacks), then the main connection opened on the
// converted file and the filter indexes looked for (made there when the
// conversion did not bring them); beside what copying the same file
// through the cipher costs (every page read, decrypted and written again
// encrypted, with the engine's own export and nothing checked).
//
//   build/bench/bench/bench_file_convert_bench --customers=100000 [--cache=DIR] [--timeline]
//       [--keep=FILE]   the converted file, as the start finds it once it is
//                       converted, copied to FILE (to start a program on it
//                       that converts nothing, beside one that does)
//
// Prints `convert <customers> <seconds> <progress calls> <last percent>`
// with the bytes it read and wrote and the file's size (with --timeline,
// each percentage and when it came first), the longest time one
// percentage stayed shown (`longest-shown <percent> <seconds>`), where the
// conversion's time went (`split <customers> export <s> check <s> indexes
// <s> write <s>`: the check and the indexes run at the same time), then
// `start-indexes <customers> <seconds>` (the main connection opened and the
// filter indexes looked for) and `first-start <customers> <seconds>` (the
// two together); `resident <customers> <converted MB> <later MB>`: how much
// the process's resident memory grew from before the conversion to the
// main connection open after it, and from before a later start's main
// connection on the converted file to the same point; then
// `cipher-copy <customers> <seconds>`.
//
// The earlier-format database (the ten-years database's name with
// -earlier: 1 KB pages and none of the filter indexes, as the versions
// before them wrote it; bench/earlier_format_db.h) is made once per size
// beside the ten-years database in the cache folder (default
// <TMPDIR>/tams-tenyears) and reused; each run converts a fresh copy of it
// in a folder of its own under TMPDIR, removed at the end.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/db_schema.h"
#include "bench/bench_temp.h"
#include "bench/earlier_format_db.h"
#include "bench/ten_years_db.h"
#include "platform/data/cipher_key.h"
#include "platform/data/database.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bytes this process has read and written through system calls so far.
struct IoBytes {
  long long read = 0, written = 0;
};
IoBytes ProcessIo() {
  IoBytes io;
  if (FILE* f = std::fopen("/proc/self/io", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "rchar: %lld", &io.read);
      std::sscanf(line, "wchar: %lld", &io.written);
    }
    std::fclose(f);
  }
  return io;
}

// The process's resident memory in MB.
double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double SecondsSince(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// What the start does on the database once it is converted: its main
// connection opened, the filter indexes looked for (made when missing).
bool OpenAsTheStartDoes(const std::string& path) {
  g_pDb = new CDbManager;
  if (!g_pDb->Open(path.c_str(), kDbPassword)) {
    std::fprintf(stderr, "file_convert_bench: the converted database does not open\n");
    return false;
  }
  EnsureFilterIndexes();
  return true;
}

void CloseTheStartsConnection() {
  delete g_pDb;
  g_pDb = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int customers = 0;
  std::string cache = benchtmp::TempRoot() + "/tams-tenyears";
  bool timeline = false;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--customers=", 0) == 0)
      customers = std::atoi(a.c_str() + 12);
    else if (a.rfind("--cache=", 0) == 0)
      cache = a.substr(8);
    else if (a == "--timeline")
      timeline = true;
    else if (a.rfind("--keep=", 0) == 0)
      keep = a.substr(7);
  }
  if (customers <= 0) {
    std::fprintf(stderr, "usage: bench_file_convert_bench --customers=N [--cache=DIR] [--timeline] [--keep=FILE]\n");
    return 2;
  }
  fs::create_directories(cache);
  setenv("TENYEARS_DIR", cache.c_str(), 1);
  const std::string earlier = earlierformat::EarlierFormatOf(tenyears::DatabaseOf(customers));
  if (earlier.empty()) return 1;

  const std::string dir = benchtmp::MakeTempDir("tams-convert");
  const std::string path = dir + "/db.mdb";
  fs::copy_file(earlier, path);
  int calls = 0, last = -1;
  const double residentBefore = ResidentMb();
  const IoBytes ioBefore = ProcessIo();
  auto start = Clock::now();
  // How long each percentage stayed on the splash: the last one until the
  // conversion returned.
  auto shownSince = start;
  int longestPercent = -1;
  double longestShown = 0;
  auto shownUntil = [&](Clock::time_point now) {
    const double shown = std::chrono::duration<double>(now - shownSince).count();
    if (shown > longestShown) {
      longestShown = shown;
      longestPercent = last;
    }
    shownSince = now;
  };
  const bool converted = ConvertDatabaseFile(path.c_str(), kDbPassword, [&](int percent) {
    shownUntil(Clock::now());
    if (timeline) std::printf("  %d %.2f\n", percent, SecondsSince(start));
    ++calls;
    last = percent;
  });
  shownUntil(Clock::now());
  const double convertSeconds = SecondsSince(start);
  if (!converted) {
    std::fprintf(stderr, "file_convert_bench: not converted\n");
    return 1;
  }
  const IoBytes ioAfter = ProcessIo();
  const auto startIndexes = Clock::now();
  if (!OpenAsTheStartDoes(path)) return 1;
  const double startIndexesSeconds = SecondsSince(startIndexes);
  const double residentConverted = ResidentMb() - residentBefore;
  std::printf("convert %d %.2f %d %d read %.0f MB written %.0f MB (file %.0f MB)\n", customers,
              convertSeconds, calls, last, (ioAfter.read - ioBefore.read) / 1e6,
              (ioAfter.written - ioBefore.written) / 1e6, static_cast<double>(fs::file_size(earlier)) / 1e6);
  const platform::data::ConvertTimes times = platform::data::Database::LastConvertTimes();
  std::printf("split %d export %.2f check %.2f indexes %.2f write %.2f\n", customers, times.exportSeconds,
              times.checkSeconds, times.additionsSeconds, times.writeSeconds);
  std::printf("longest-shown %d %.2f\n", longestPercent, longestShown);
  std::printf("start-indexes %d %.2f\n", customers, startIndexesSeconds);
  std::printf("first-start %d %.2f\n", customers, SecondsSince(start));
  CloseTheStartsConnection();
  if (!keep.empty()) fs::copy_file(path, keep, fs::copy_options::overwrite_existing);
  const double residentLaterBefore = ResidentMb();
  if (!OpenAsTheStartDoes(path)) return 1;
  std::printf("resident %d %.0f %.0f\n", customers, residentConverted, ResidentMb() - residentLaterBefore);
  CloseTheStartsConnection();

  fs::remove(path);
  fs::copy_file(earlier, path);
  start = Clock::now();
  if (!earlierformat::ExportWithPageSize(path, platform::data::kLegacyFilePageSize, dir + "/copy.mdb",
                          platform::data::kFilePageSize))
    return 1;
  std::printf("cipher-copy %d %.2f\n", customers, SecondsSince(start));
  return 0;
}
