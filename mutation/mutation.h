// The seeded mutation driver: valid samples of outside input, damaged a few
// bytes at a time by a generator with a fixed seed, fed to the readers that
// take such input (the SQL translator, bitmaps, icons and cursors, PNG,
// resource modules, archives). It runs under the sanitizers in CI: any
// sanitizer report, abort, single allocation above a target's bound or
// input running past its time ends the process, naming the target, the
// input's number and its bytes, so that the failure can be replayed.
// Inputs known to have broken a reader are fed first, as they are. (The
// allocation bound rests on the sanitizer's hooks: a build without the
// sanitizers runs the same inputs without it.)
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mutation {

using Bytes = std::vector<uint8_t>;

// A small generator (splitmix64): the same seed gives the same mutants on
// every machine and standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  size_t Below(size_t n) { return n ? (size_t)(Next() % n) : 0; }
  bool OneIn(size_t n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};

// One to four byte-level edits of one of the seeds: bits flipped, boundary
// values written as bytes, words and double words, ranges deleted,
// inserted, duplicated, cut off or taken from another seed.
Bytes Mutate(const std::vector<Bytes>& seeds, Random& r);
// The same over text, where an edit may also insert words of the language,
// once or many times over (deep nesting, long chains).
Bytes MutateText(const std::vector<Bytes>& seeds, const std::vector<std::string>& words, Random& r);

struct Target {
  const char* name = "";
  std::vector<Bytes> fixed;  // inputs that once broke a reader
  std::vector<Bytes> seeds;  // valid samples
  // Makes a mutant; Mutate over the seeds when empty.
  std::function<Bytes(Random&)> mutate;
  // Reads one input; damaged input may fail as the reader likes, but must
  // not crash, leak or run away.
  std::function<void(const Bytes&)> feed;
  int mutants = 2000;
  uint64_t seed = 0;
  size_t maxAllocation = 64u << 20;  // bytes in one allocation
  std::chrono::milliseconds inputTime{10000};
};

// Feeds the fixed inputs, the seeds and `mutants` mutants to the target.
// Failures end the process (see above).
void Run(const Target& target);

// Loading files: a temporary folder of the driver's own, made on first use
// and emptied at exit, and the file of a given name in it holding `bytes`.
std::string WriteTempFile(const char* name, const Bytes& bytes);
// The repository's source folder (for the samples the tests keep there).
std::string SourcePath(const char* relative);
Bytes ReadFile(const std::string& path);
Bytes FromText(const std::string& text);

}  // namespace mutation
