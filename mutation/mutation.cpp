// The driver's machinery: the generator, the edits, the watchdog and the
// report a failing input leaves on standard error.
#include "mutation/mutation.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/base/tests/allocation_watch.h"

#if ALLOCATION_WATCH_HOOKS
#include <sanitizer/common_interface_defs.h>
#endif

namespace mutation {

uint64_t Random::Next() {
  // This is SplitMix64. The state moves by a fixed odd step, so it passes through all 2^64 values
  // before repeating, and the shifts and multiplications scramble a copy of it. The same seed
  // gives the same sequence, and so the same mutants, on each run.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

// Values at the edges of what sizes, counts and offsets can hold.
const uint8_t kBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
const uint16_t kWords[] = {0x0000, 0x0001, 0x00FF, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
// 0x3FFFFFFF is the largest count that still fits 32 bits when multiplied by 4; 0x7FFFFFFF and
// 0x80000000 lie on either side of the sign change.
const uint32_t kDwords[] = {0x00000000, 0x00000001, 0x00000028, 0x00008000, 0x00010000, 0x3FFFFFFF,
                            0x7FFFFFFF, 0x80000000, 0xFFFFFFF5, 0xFFFFFFFE, 0xFFFFFFFF};
// Edits never grow an input past this.
constexpr size_t kMaxInput = 1 << 20;

void PutLe(Bytes& b, size_t at, uint64_t v, size_t n) {
  // Bytes that would fall past the end are dropped, so a write never grows the input: 0x8000 put
  // at the last byte stores just its low byte, 0.
  for (size_t i = 0; i < n && at + i < b.size(); ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// One edit; `seeds` serve for splices.
void Edit(Bytes& b, const std::vector<Bytes>& seeds, Random& r) {
  // The position may equal the size, which lets the inserting cases append and the cutting cases
  // leave the whole input.
  size_t at = r.Below(b.size() + 1);
  switch (r.Below(10)) {
    case 0:
      if (!b.empty()) b[r.Below(b.size())] ^= (uint8_t)(1u << r.Below(8));
      break;
    case 1:
      if (!b.empty()) b[r.Below(b.size())] = kBytes[r.Below(std::size(kBytes))];
      break;
    case 2:
      if (!b.empty()) PutLe(b, r.Below(b.size()), kWords[r.Below(std::size(kWords))], 2);
      break;
    case 3:
      if (!b.empty()) PutLe(b, r.Below(b.size()), kDwords[r.Below(std::size(kDwords))], 4);
      break;
    case 4:
      if (!b.empty()) PutLe(b, r.Below(b.size()), r.Next(), 1 + r.Below(4));
      break;
    case 5:
      if (at < b.size()) b.erase(b.begin() + (long)at, b.begin() + (long)std::min(b.size(), at + 1 + r.Below(16)));
      break;
    case 6: {
      Bytes noise(1 + r.Below(16));
      for (auto& c : noise) c = (uint8_t)r.Next();
      b.insert(b.begin() + (long)at, noise.begin(), noise.end());
      break;
    }
    case 7:
      if (!b.empty()) {
        size_t from = r.Below(b.size()), n = std::min(b.size() - from, 1 + r.Below(64));
        // The chunk is copied out first, because inserting a vector's own range into itself is not
        // allowed: the insertion may move the elements being read.
        Bytes chunk(b.begin() + (long)from, b.begin() + (long)(from + n));
        b.insert(b.begin() + (long)at, chunk.begin(), chunk.end());
      }
      break;
    case 8:
      b.resize(at);
      break;
    // Case 9 joins the head of this input to the tail of a seed, which may be the one it came
    // from.
    default: {
      const Bytes& other = seeds[r.Below(seeds.size())];
      size_t from = r.Below(other.size() + 1);
      b.resize(at);
      b.insert(b.end(), other.begin() + (long)from, other.end());
      break;
    }
  }
  if (b.size() > kMaxInput) b.resize(kMaxInput);
}

}  // namespace

Bytes Mutate(const std::vector<Bytes>& seeds, Random& r) {
  // There must be at least one seed to pick from. One to four edits are then applied on top of
  // each other.
  Bytes b = seeds[r.Below(seeds.size())];
  for (size_t n = 1 + r.Below(4); n > 0; --n) Edit(b, seeds, r);
  return b;
}

Bytes MutateText(const std::vector<Bytes>& seeds, const std::vector<std::string>& words, Random& r) {
  Bytes b = seeds[r.Below(seeds.size())];
  for (size_t n = 1 + r.Below(4); n > 0; --n) {
    // About a third of the steps are byte edits, so that words also meet damaged text.
    if (r.OneIn(3)) {
      Edit(b, seeds, r);
      continue;
    }
    const std::string& w = words[r.Below(words.size())];
    // Now and then a word many times over: nesting and chains far past
    // what statements hold.
    size_t times = r.OneIn(16) ? 1 + r.Below(600) : 1;
    std::string run;
    for (size_t i = 0; i < times; ++i) run += w;
    // The place is chosen by byte, so a word can land inside a tag, a number or a multi-byte
    // character.
    size_t at = r.Below(b.size() + 1);
    b.insert(b.begin() + (long)at, run.begin(), run.end());
    if (b.size() > kMaxInput) b.resize(kMaxInput);
  }
  return b;
}

// ---- The failure report

namespace {

// What is running now, for the report a dying process leaves. Written by
// the driver's thread before each input, read by whichever thread dies.
struct Current {
  const char* target = "";
  const char* kind = "";
  int number = 0;
  // The bytes are borrowed, so the input must outlive its call; Run clears this record at the end.
  const uint8_t* data = nullptr;
  size_t size = 0;
};
Current g_current;
std::atomic<bool> g_reported{false};

void Say(const char* s) {
  ssize_t ignored = write(2, s, strlen(s));
  (void)ignored;
}

// Only plain writes: the process may be in a signal handler or a sanitizer's
// death path.
void ReportCurrent() {
  // A death can come through here more than once, for instance when the watchdog reports and then
  // aborts into OnAbort. The exchange lets the first caller through and turns the rest away.
  if (g_reported.exchange(true)) return;
  char line[160];
  snprintf(line, sizeof line, "\nmutation: target \"%s\", %s input #%d, %zu bytes:\n", g_current.target,
           g_current.kind, g_current.number, g_current.size);
  Say(line);
  static const char kHex[] = "0123456789abcdef";
  // A line shows 64 bytes as two digits each, plus the terminator: 129. The cap of 8192 bytes
  // makes at most 128 lines.
  char hex[129];
  size_t shown = g_current.size < 8192 ? g_current.size : 8192;
  for (size_t i = 0; i < shown; i += 64) {
    size_t n = 0;
    for (size_t k = i; k < shown && k < i + 64; ++k) {
      hex[n++] = kHex[g_current.data[k] >> 4];
      hex[n++] = kHex[g_current.data[k] & 15];
    }
    hex[n] = 0;
    Say(hex);
    Say("\n");
  }
  if (shown < g_current.size) Say("...\n");
}

void OnAbort(int) {
  ReportCurrent();
  // With the default action restored, the second abort ends the process instead of coming back
  // here.
  signal(SIGABRT, SIG_DFL);
  abort();
}

void InstallReporters() {
  static bool done = false;
  if (done) return;
  done = true;
#if ALLOCATION_WATCH_HOOKS
  __sanitizer_set_death_callback(ReportCurrent);
#endif
  signal(SIGABRT, OnAbort);
}

// Ends the process when one input runs past its time.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Loop(); }) {}
  ~Watchdog() {
    {
      // Setting the flag under the lock means the thread cannot miss it between testing quit_ and
      // going to sleep. The join must come after the lock is let go, or Loop could not finish.
      std::lock_guard<std::mutex> g(lock_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Start(std::chrono::steady_clock::time_point deadline) {
    std::lock_guard<std::mutex> g(lock_);
    bool wasArmed = armed_;
    deadline_ = deadline;
    armed_ = true;
    // A thread already waiting on an earlier deadline needs no wake: it comes round at that time
    // and finds the later one.
    if (!wasArmed) wake_.notify_all();
  }
  void Stop() {
    std::lock_guard<std::mutex> g(lock_);
    // No wake is needed: when the old deadline passes, Loop sees armed_ is false and goes back to
    // waiting.
    armed_ = false;
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> l(lock_);
    while (!quit_) {
      if (!armed_) {
        wake_.wait(l);
        continue;
      }
      // A later deadline set meanwhile sends the wait round again.
      wake_.wait_until(l, deadline_);
      // The wait can also end through a new Start, a quit or a spurious wake, so all three
      // conditions are tested again under the lock.
      if (armed_ && !quit_ && std::chrono::steady_clock::now() >= deadline_) {
        Say("\nmutation: an input ran past its time\n");
        ReportCurrent();
        abort();
      }
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
  bool quit_ = false;
  // Declared last so that the lock, the condition and the flags exist before Loop starts using
  // them.
  std::thread thread_;
};

// An exception no reader caught would end the program: here it ends the
// run the same way, with the input that threw it.
[[noreturn]] void EscapedException(const char* what) {
  Say("\nmutation: an exception escaped the reader: ");
  Say(what);
  Say("\n");
  ReportCurrent();
  abort();
}

}  // namespace

void Run(const Target& t) {
  InstallReporters();
  Random r(t.seed);
  Watchdog watchdog;
  allocwatch::AllocationWatch watch(t.maxAllocation);
  auto feed = [&](const char* kind, int number, const Bytes& input) {
    // The record must be in place before the clock starts, since the watchdog may report it from
    // its own thread.
    g_current = Current{t.name, kind, number, input.data(), input.size()};
    watchdog.Start(std::chrono::steady_clock::now() + t.inputTime);
    try {
      t.feed(input);
    } catch (const std::exception& e) {
      EscapedException(e.what());
    } catch (...) {
      EscapedException("not a standard exception");
    }
    watchdog.Stop();
  };
  for (size_t i = 0; i < t.fixed.size(); ++i) feed("fixed", (int)i, t.fixed[i]);
  for (size_t i = 0; i < t.seeds.size(); ++i) feed("seed", (int)i, t.seeds[i]);
  for (int i = 0; i < t.mutants; ++i) {
    // The mutant lives in a local until feed returns, which keeps the recorded pointer valid for a
    // report.
    Bytes m = t.mutate ? t.mutate(r) : Mutate(t.seeds, r);
    feed("mutant", i, m);
  }
  // The last mutant is gone by now, so a later abort elsewhere must not find a pointer to it.
  g_current = Current{};
}

// ---- Files

namespace {

struct TempFolder {
  TempFolder() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. If it fails
    // the path stays empty, and the destructor then removes nothing.
    char tmpl[] = "/tmp/tams_mutation_XXXXXX";
    if (mkdtemp(tmpl)) path = tmpl;
  }
  ~TempFolder() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

std::string WriteTempFile(const char* name, const Bytes& bytes) {
  // One folder serves the whole process and is removed at normal exit. An abort skips that, so the
  // failing input's file stays behind. Calls with the same name overwrite the same file.
  static TempFolder folder;
  std::string path = folder.path + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (f) {
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  return path;
}

std::string SourcePath(const char* relative) { return std::string(TAMS_SOURCE_DIR) + "/" + relative; }

Bytes ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty result, not
  // an error.
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace mutation
