// A scratch home for shell tests: HOME and the XDG folders point into a
// temporary folder, put back and removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace shelltest {

// In C++20 a u8 literal consists of char8_t, which does not convert to std::string by itself.
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class ScratchHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/tams-shell-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* v = getenv(var);
      // The value is copied because setenv below may invalidate the pointer from getenv; the flag
      // tells an unset variable from an empty one.
      saved_.push_back({var, v ? v : "", v != nullptr});
    }
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.present) {
        setenv(s.name, s.value.c_str(), 1);
      } else {
        unsetenv(s.name);
      }
    }
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }
  static void Write(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
  }

 private:
  struct Saved {
    // The pointer may be kept because it refers to a string literal.
    const char* name;
    std::string value;
    bool present;
  };
  std::string root_;
  std::vector<Saved> saved_;
};

}  // namespace shelltest
