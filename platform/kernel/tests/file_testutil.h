// A scratch folder for tests that touch files: made in the temporary folder,
// with the current folder and the configuration folder pointed into it, and
// everything put back and removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace filetest {

// UTF-8 text from a u8 literal (plain literals are GBK in this build).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

inline void WriteHostFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    oldCwd_ = cwd;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    hadXdg_ = xdg != nullptr;
    if (xdg) oldXdg_ = xdg;
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override {
    if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot restore the current folder";
    if (hadXdg_) {
      setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_, oldCwd_, oldXdg_;
  bool hadXdg_ = false;
};

}  // namespace filetest
