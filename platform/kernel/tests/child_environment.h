// The environment of a second run of a test program, started by one of its
// own cases (a second instance, a probe, a process that is killed): the
// parent's environment without the test framework's options. A GTEST_
// variable is meant for the run it was given to: inherited, a repeat would
// run the child's one case twice, a shuffle or an output file would reach
// the child too. The child's own case is chosen on its command line.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace testchild {

class ChildEnvironment {
 public:
  ChildEnvironment() {
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, kFrameworkPrefix, std::strlen(kFrameworkPrefix)) != 0) entries_.emplace_back(*e);
  }

  // Adds the variable, or replaces its value.
  ChildEnvironment& Set(const std::string& name, const std::string& value) {
    Remove(name);
    entries_.push_back(name + "=" + value);
    return *this;
  }
  ChildEnvironment& Remove(const std::string& name) {
    std::erase_if(entries_, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    return *this;
  }
  // The variable's value, "" where it is not set.
  std::string Get(const std::string& name) const {
    for (const std::string& e : entries_)
      if (e.compare(0, name.size() + 1, name + "=") == 0) return e.substr(name.size() + 1);
    return "";
  }

  // The block posix_spawn takes; valid until the next change.
  char** Block() {
    block_.clear();
    for (std::string& e : entries_) block_.push_back(e.data());
    block_.push_back(nullptr);
    return block_.data();
  }

 private:
  static constexpr const char* kFrameworkPrefix = "GTEST_";
  std::vector<std::string> entries_;
  std::vector<char*> block_;
};

}  // namespace testchild
