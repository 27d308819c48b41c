// How often the registry's file is written: each commit of it through the
// store's seam (store_file.h) is one file written, synced and renamed into
// place. Counts from its construction to its destruction; one at a time.
#pragma once

#include <atomic>
#include <string>

#include "platform/kernel/registry.h"
#include "platform/kernel/store_file.h"

namespace storetest {

class RegistryWrites {
 public:
  RegistryWrites() {
    count_ = 0;
    platform::SetStoreCommitWatcher([](const std::string& path) {
      if (path == platform::RegistryHostPath()) ++count_;
    });
  }
  ~RegistryWrites() { platform::SetStoreCommitWatcher(nullptr); }
  RegistryWrites(const RegistryWrites&) = delete;
  RegistryWrites& operator=(const RegistryWrites&) = delete;

  int Count() const { return count_; }

 private:
  static inline std::atomic<int> count_{0};
};

}  // namespace storetest
