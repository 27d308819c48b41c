// A fresh card store for each test: XDG_DATA_HOME points into a temporary
// folder, which is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/umf/card_store.h"

namespace umftest {

class ScratchStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-umf-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    const char* old = getenv("XDG_DATA_HOME");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string root_;

 private:
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace umftest
