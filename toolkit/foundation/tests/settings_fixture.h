// A scratch folder (with the registry and profiles inside it) and COM for
// the settings tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/com/com.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/file_testutil.h"

namespace settingstest {

class Fixture : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    platform::ResetRegistryForTests();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    CoUninitialize();
    platform::ResetRegistryForTests();
    ScratchDir::TearDown();
  }
  std::string Path(const char* name) const { return root() + "/" + name; }
};

}  // namespace settingstest
