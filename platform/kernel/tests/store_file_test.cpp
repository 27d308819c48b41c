// What the whole-file stores of this folder promise (registry, profile
// files, copies): a kill leaves the old file or the new one and at most a
// temporary that the next writer removes, a full disk fails cleanly with
// the old file kept, and two processes changing one store lose nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/fileapi.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/store_file.h"
#include "platform/kernel/tests/file_testutil.h"
#include "platform/kernel/tests/store_testutil.h"

namespace {

using filetest::ReadHostFile;
using filetest::WriteHostFile;

class StoreFile : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    platform::ResetRegistryForTests();
    ini_ = root() + "/settings.ini";
  }
  void TearDown() override {
    platform::ResetRegistryForTests();
    ScratchDir::TearDown();
  }
  std::string Profile(const char* section, const char* key) {
    char buf[4096];
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, ini_.c_str());
    return buf;
  }
  static bool SetRegistryValue(const std::string& name, const std::string& value) {
    HKEY k = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Stores", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
      return false;
    LONG r = RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    // Closing the last open key writes the file: a failed write shows there.
    LONG closed = RegCloseKey(k);
    return r == ERROR_SUCCESS && closed == ERROR_SUCCESS;
  }
  static std::string RegistryValue(const std::string& name) {
    char buf[16384] = {};
    DWORD size = sizeof buf - 1;
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Stores", 0, KEY_READ, &k) != ERROR_SUCCESS) return "<none>";
    LONG r = RegQueryValueExA(k, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? buf : "<none>";
  }
  // Names in the folder of `file` that start with its name and a ".tmp".
  static std::vector<std::string> Temporaries(const std::string& file) {
    std::filesystem::path p(file);
    std::vector<std::string> out;
    std::string prefix = p.filename().string() + ".tmp";
    for (auto& e : std::filesystem::directory_iterator(p.parent_path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }

  std::string ini_;
};

TEST_F(StoreFile, ReplacementIsWholeOrNothing) {
  std::string file = root() + "/whole.dat";
  WriteHostFile(file, "old");
  {
    platform::ReplacementFile r(file, 0644);
    ASSERT_TRUE(r.Write("new contents", 12));
    EXPECT_EQ(ReadHostFile(file), "old");  // nothing shows before the commit
  }
  EXPECT_EQ(ReadHostFile(file), "old");  // dropped without commit
  EXPECT_TRUE(Temporaries(file).empty());
  EXPECT_TRUE(platform::ReplaceFileContents(file, "new"));
  EXPECT_EQ(ReadHostFile(file), "new");
  // Without replacing, an existing file stays and the commit says so.
  platform::ReplacementFile keep(file, 0644);
  keep.Write("other", 5);
  EXPECT_FALSE(keep.Commit(false));
  EXPECT_EQ(keep.Error(), EEXIST);
  EXPECT_EQ(ReadHostFile(file), "new");
}

// Every writer here, with the file size limited below what it writes: the
// write fails, the old file is kept whole, no temporary stays.
TEST_F(StoreFile, FullDiskFailsCleanlyAndKeepsTheOldFile) {
  const std::string big(8192, 'x');
  std::string copySource = root() + "/source.bin", copyTarget = root() + "/target.bin";
  WriteHostFile(copySource, big);
  WriteHostFile(copyTarget, "old copy");
  WritePrivateProfileStringA("Section", "Key", "old value", ini_.c_str());
  ASSERT_TRUE(SetRegistryValue("Key", "old value"));
  std::string registryFile = platform::RegistryHostPath();
  std::string plain = root() + "/plain.dat";
  WriteHostFile(plain, "old plain");

  struct Case {
    const char* store;
    std::string file;
    std::function<bool()> write;
  } cases[] = {
      {"profile", ini_, [&] { return WritePrivateProfileStringA("Section", "Key", big.c_str(), ini_.c_str()) != 0; }},
      {"registry", registryFile, [&] { return SetRegistryValue("Key", big); }},
      {"copy", copyTarget, [&] { return CopyFileA(copySource.c_str(), copyTarget.c_str(), FALSE) != 0; }},
      {"whole file", plain, [&] { return platform::ReplaceFileContents(plain, big); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.store);
    std::string before = ReadHostFile(c.file);
    bool written;
    {
      storetest::FileSizeLimit full(1024);
      if (!full.Active()) GTEST_SKIP() << "the file size cannot be limited here";
      written = c.write();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadHostFile(c.file), before);
    EXPECT_TRUE(Temporaries(c.file).empty());
  }
  platform::ResetRegistryForTests();
  EXPECT_EQ(RegistryValue("Key"), "old value");
  EXPECT_EQ(Profile("Section", "Key"), "old value");
}

// The next writer of each store removes the temporaries of writers that
// died; those of live processes, and files that only look alike, stay.
TEST_F(StoreFile, NextWriterRemovesTheTemporariesOfDeadWriters) {
  std::string copySource = root() + "/source.bin", copyTarget = root() + "/target.bin";
  WriteHostFile(copySource, "copy");
  ASSERT_TRUE(SetRegistryValue("Key", "first"));
  struct Case {
    const char* store;
    std::string file;
    std::function<void()> write;
  } cases[] = {
      {"registry", platform::RegistryHostPath(), [&] { SetRegistryValue("Key", "second"); }},
      {"profile", ini_, [&] { WritePrivateProfileStringA("Section", "Key", "v", ini_.c_str()); }},
      // Even a copy refused because the target exists tidies up.
      {"copy", copyTarget, [&] { CopyFileA(copySource.c_str(), copyTarget.c_str(), TRUE); }},
  };
  std::string dead = std::to_string(storetest::DeadPid());
  std::string live = std::to_string(getppid());
  for (auto& c : cases) {
    SCOPED_TRACE(c.store);
    std::vector<std::string> stale = {c.file + ".tmp." + dead, c.file + ".tmp" + dead};
    std::vector<std::string> kept = {c.file + ".tmp." + live, c.file + ".tmp.x" + dead, c.file + ".tmpl"};
    for (auto& f : stale) WriteHostFile(f, "half");
    for (auto& f : kept) WriteHostFile(f, "keep");
    c.write();
    for (auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (auto& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  }
}

TEST_F(StoreFile, TwoProcessesWritingOneProfileLoseNothing) {
  constexpr int kRounds = 40;
  WritePrivateProfileStringA("Shared", "start", "1", ini_.c_str());
  storetest::Child child([&](storetest::LinePipe& parent) {
    std::string go;
    parent.Hear(&go);
    int bad = 0;
    for (int i = 0; i < kRounds; ++i)
      bad |= !WritePrivateProfileStringA("Shared", ("child" + std::to_string(i)).c_str(), "c", ini_.c_str());
    return bad;
  });
  child.Tell("go");
  for (int i = 0; i < kRounds; ++i)
    ASSERT_TRUE(WritePrivateProfileStringA("Shared", ("parent" + std::to_string(i)).c_str(), "p", ini_.c_str()));
  EXPECT_EQ(child.Wait(), 0);
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(Profile("Shared", ("child" + std::to_string(i)).c_str()), "c") << i;
    EXPECT_EQ(Profile("Shared", ("parent" + std::to_string(i)).c_str()), "p") << i;
  }
}

// Writers killed at random moments: every write they acknowledged is there,
// the file reads, and the next write leaves no temporary behind.
TEST_F(StoreFile, KilledRegistryWriterLosesNoAcknowledgedValue) {
  std::vector<std::string> all;
  storetest::RunKillTrials(
      25, 6, 3000,
      [](storetest::LinePipe& parent) {
        for (int i = 0;; ++i) {
          std::string name = std::to_string(getpid()) + "-" + std::to_string(i);
          if (SetRegistryValue(name, "value " + name)) parent.Say(name);
        }
        return 0;
      },
      [&](const std::vector<std::string>& acked) {
        all.insert(all.end(), acked.begin(), acked.end());
        platform::ResetRegistryForTests();
        for (auto& name : all) ASSERT_EQ(RegistryValue(name), "value " + name);
      });
  ASSERT_TRUE(SetRegistryValue("after", "x"));
  EXPECT_TRUE(Temporaries(platform::RegistryHostPath()).empty());
}

TEST_F(StoreFile, KilledProfileWriterLosesNoAcknowledgedValue) {
  std::vector<std::string> all;
  storetest::RunKillTrials(
      25, 6, 3000,
      [&](storetest::LinePipe& parent) {
        for (int i = 0;; ++i) {
          std::string key = std::to_string(getpid()) + "-" + std::to_string(i);
          if (WritePrivateProfileStringA("Kills", key.c_str(), ("value " + key).c_str(), ini_.c_str()))
            parent.Say(key);
        }
        return 0;
      },
      [&](const std::vector<std::string>& acked) {
        all.insert(all.end(), acked.begin(), acked.end());
        for (auto& key : all) ASSERT_EQ(Profile("Kills", key.c_str()), "value " + key);
      });
  WritePrivateProfileStringA("Kills", "after", "x", ini_.c_str());
  EXPECT_TRUE(Temporaries(ini_).empty());
}

// A copy killed at any moment leaves the target whole or absent, never cut.
TEST_F(StoreFile, KilledCopyLeavesTheTargetWholeOrAbsent) {
  std::string source = root() + "/template.db", target = root() + "/data.db";
  std::string contents(4 << 20, '\0');
  std::mt19937 random(7);
  for (char& c : contents) c = static_cast<char>(random());
  WriteHostFile(source, contents);
  int whole = 0;
  storetest::RunKillTrials(
      30, 1, 20000,
      [&](storetest::LinePipe& parent) {
        for (;;) {
          DeleteFileA(target.c_str());
          if (CopyFileA(source.c_str(), target.c_str(), TRUE)) parent.Say("copied");
        }
        return 0;
      },
      [&](const std::vector<std::string>&) {
        if (!std::filesystem::exists(target)) return;
        ASSERT_EQ(std::filesystem::file_size(target), contents.size());
        ASSERT_TRUE(ReadHostFile(target) == contents);
        ++whole;
      });
  RecordProperty("whole copies found", whole);
  // The next copy puts the file in place and removes what the kills left.
  DeleteFileA(target.c_str());
  ASSERT_TRUE(CopyFileA(source.c_str(), target.c_str(), TRUE));
  EXPECT_TRUE(ReadHostFile(target) == contents);
  EXPECT_TRUE(Temporaries(target).empty());
}

// How often this process has `path` open (a thread waiting for its lock
// has it open).
int TimesOpenHere(const std::string& path) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec).string() == path) ++n;
  }
  return n;
}

// The last holder takes the lock file with it; a locker that waited on that
// file meanwhile locks the new one, so it still excludes everybody else.
TEST_F(StoreFile, LockFileGoesWithItsLastHolder) {
  const std::string store = root() + "/data.db";
  const std::string lockFile = store + ".lock";
  {
    platform::StoreLock first(store, platform::StoreLock::Mode::kShared);
    {
      platform::StoreLock second(store, platform::StoreLock::Mode::kShared);
      ASSERT_TRUE(first.Held() && second.Held());
    }
    EXPECT_TRUE(std::filesystem::exists(lockFile));  // still held by the first
  }
  EXPECT_FALSE(std::filesystem::exists(lockFile));

  auto holder = std::make_unique<platform::StoreLock>(store);
  ASSERT_TRUE(holder->Held());
  bool waiterHeld = false, othersLocked = true;
  std::thread waiter([&] {
    platform::StoreLock lock(store, platform::StoreLock::Mode::kExclusive, 60000);
    waiterHeld = lock.Held();
    othersLocked = platform::StoreLock(store, platform::StoreLock::Mode::kShared, 0).Held();
  });
  const std::string opened = std::filesystem::canonical(lockFile).string();
  while (TimesOpenHere(opened) < 2) std::this_thread::yield();
  holder.reset();  // removes the file the waiter has open
  waiter.join();
  EXPECT_TRUE(waiterHeld);
  EXPECT_FALSE(othersLocked);
  EXPECT_FALSE(std::filesystem::exists(lockFile));
}

}  // namespace
