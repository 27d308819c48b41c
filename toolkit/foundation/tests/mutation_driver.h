// A seeded mutation driver for robustness tests in the ordinary test run:
// it makes a bounded number of inputs from a corpus of real samples by byte
// flips, insertions, deletions, truncation, duplication and splices of
// given fragments and of other samples, and hands each to the test. The
// same seed gives the same inputs on every machine.
//
// Bounds: `count` inputs, stopping early after `seconds` (a few seconds
// under the sanitizers). The environment variable TAMS_MUTATION_COUNT
// raises the count for a long run by hand and lifts the time bound;
// TAMS_MUTATION_SEED replaces the seed.
//
// A failing check names the seed and the input number (a scoped trace);
// when a sanitizer stops the process, its death callback prints them and
// the input is written to $TMPDIR (or /tmp) as tams-mutation-<seed>-<n>.bin.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define TAMS_MUTATION_DEATH_CALLBACK 1
#endif

namespace mutation {

struct Options {
  uint64_t seed = 20240601;
  size_t count = 1000;
  double seconds = 5.0;
};

class Mutator {
 public:
  Mutator(uint64_t seed, std::vector<std::string> fragments) : rng_(seed), fragments_(std::move(fragments)) {}

  // One mutated copy of `input`; `others` supplies splices from other
  // samples. One to four edits are applied.
  std::string Mutate(const std::string& input, const std::vector<std::string>& others) {
    std::string s = input;
    const int edits = 1 + (int)Below(4);
    for (int i = 0; i < edits; ++i) Edit(s, others);
    return s;
  }

  uint64_t Below(uint64_t n) { return n ? rng_() % n : 0; }

 private:
  void Edit(std::string& s, const std::vector<std::string>& others) {
    switch (Below(9)) {
      case 0:  // flip a bit
        if (!s.empty()) s[Below(s.size())] ^= (char)(1u << Below(8));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[Below(s.size())] = (char)Below(256);
        break;
      case 2: {  // insert random bytes
        std::string bytes;
        for (uint64_t n = 1 + Below(8); n; --n) bytes += (char)Below(256);
        s.insert(Below(s.size() + 1), bytes);
        break;
      }
      case 3: {  // delete a range
        if (s.empty()) break;
        const size_t at = Below(s.size());
        s.erase(at, 1 + Below(std::min<size_t>(64, s.size() - at)));
        break;
      }
      case 4:  // truncate
        s.resize(Below(s.size() + 1));
        break;
      case 5: {  // duplicate a range
        if (s.empty()) break;
        const size_t at = Below(s.size());
        const std::string piece = s.substr(at, 1 + Below(64));
        s.insert(Below(s.size() + 1), piece);
        break;
      }
      case 6:
      case 7:  // splice a fragment
        if (!fragments_.empty()) s.insert(Below(s.size() + 1), fragments_[Below(fragments_.size())]);
        break;
      default: {  // splice a slice of another sample
        if (others.empty()) break;
        const std::string& other = others[Below(others.size())];
        if (other.empty()) break;
        const size_t at = Below(other.size());
        s.insert(Below(s.size() + 1), other.substr(at, 1 + Below(256)));
        break;
      }
    }
  }

  std::mt19937_64 rng_;
  std::vector<std::string> fragments_;
};

namespace detail {

struct Current {
  uint64_t seed = 0;
  size_t index = 0;
  const std::string* input = nullptr;
  bool active = false;
};

inline Current& CurrentInput() {
  static Current current;
  return current;
}

inline void ReportCurrent() {
  const Current& c = CurrentInput();
  if (!c.active) return;
  std::fprintf(stderr, "mutation driver: seed %llu, input %zu\n", (unsigned long long)c.seed, c.index);
  if (!c.input) return;
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/tams-mutation-" + std::to_string(c.seed) +
                           "-" + std::to_string(c.index) + ".bin";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(c.input->data(), 1, c.input->size(), f);
    std::fclose(f);
    std::fprintf(stderr, "mutation driver: input written to %s\n", path.c_str());
  }
}

inline void InstallDeathReport() {
#ifdef TAMS_MUTATION_DEATH_CALLBACK
  static bool installed = false;
  if (!installed) __sanitizer_set_death_callback(&ReportCurrent);
  installed = true;
#endif
}

}  // namespace detail

// Calls `test(input)` on the corpus samples themselves and then on mutated
// inputs; the corpus must not be empty.
template <class Test>
void Run(const std::vector<std::string>& corpus, const std::vector<std::string>& fragments, Options options,
         Test test) {
  ASSERT_FALSE(corpus.empty());
  bool unbounded = false;
  if (const char* count = std::getenv("TAMS_MUTATION_COUNT")) {
    options.count = std::strtoull(count, nullptr, 10);
    unbounded = true;
  }
  if (const char* seed = std::getenv("TAMS_MUTATION_SEED")) options.seed = std::strtoull(seed, nullptr, 10);
  detail::InstallDeathReport();
  detail::Current& current = detail::CurrentInput();
  current.seed = options.seed;
  current.active = true;
  Mutator mutator(options.seed, fragments);
  const auto start = std::chrono::steady_clock::now();
  const size_t total = corpus.size() + options.count;
  for (size_t i = 0; i < total; ++i) {
    if (!unbounded && i >= corpus.size() &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > options.seconds)
      break;
    const std::string input =
        i < corpus.size() ? corpus[i] : mutator.Mutate(corpus[mutator.Below(corpus.size())], corpus);
    current.index = i;
    current.input = &input;
    SCOPED_TRACE("mutation seed " + std::to_string(options.seed) + ", input " + std::to_string(i));
    test(input);
    current.input = nullptr;
    if (::testing::Test::HasFatalFailure()) break;
  }
  current.active = false;
}

}  // namespace mutation
