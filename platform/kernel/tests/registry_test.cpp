#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/registry.h"
#include "platform/kernel/tests/child_environment.h"
#include "platform/kernel/tests/file_testutil.h"
#include "platform/kernel/tests/registry_writes.h"
#include "platform/kernel/tests/store_testutil.h"

namespace {

class RegistryTest : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    platform::ResetRegistryForTests();
  }
  void TearDown() override {
    platform::ResetRegistryForTests();
    ScratchDir::TearDown();
  }
  HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, disposition), ERROR_SUCCESS);
    return k;
  }
};

const char kApp[] = "Software\\Local AppWizard-Generated Applications\\测试";

TEST_F(RegistryTest, EveryTypeSurvivesARestart) {
  DWORD disp = 0;
  HKEY k = Create(HKEY_CURRENT_USER, kApp, &disp);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  DWORD dw = 0x12345678;
  const BYTE bin[] = {0, 1, 2, 0xFF, 0};
  const char multi[] = "一\0two\0";
  ASSERT_EQ(RegSetValueExA(k, "dw", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "sz", 0, REG_SZ, reinterpret_cast<const BYTE*>("中文"), 5), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "ex", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%TMP%\\x"), 8), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "bin", 0, REG_BINARY, bin, sizeof(bin)), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof(multi)),
            ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);

  platform::ResetRegistryForTests();  // as if the program started again

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\local appwizard-generated applications\\测试", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  BYTE buf[64];
  size = sizeof(buf);
  ASSERT_EQ(RegQueryValueExA(k, "DW", nullptr, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(memcmp(buf, &dw, 4), 0);
  size = sizeof(buf);
  ASSERT_EQ(RegQueryValueExA(k, "sz", nullptr, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "中文");
  EXPECT_EQ(size, 5u);
  size = sizeof(buf);
  ASSERT_EQ(RegQueryValueExA(k, "ex", nullptr, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "%TMP%\\x");
  size = sizeof(buf);
  ASSERT_EQ(RegQueryValueExA(k, "bin", nullptr, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof(bin));
  EXPECT_EQ(memcmp(buf, bin, sizeof(bin)), 0);
  size = sizeof(buf);
  ASSERT_EQ(RegQueryValueExA(k, "multi", nullptr, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof(multi));
  EXPECT_EQ(memcmp(buf, multi, sizeof(multi)), 0);

  // The wide form reads the same string as UTF-16.
  WCHAR w[16];
  size = sizeof(w);
  ASSERT_EQ(RegQueryValueExW(k, u"sz", nullptr, &type, reinterpret_cast<BYTE*>(w), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(w), u"中文");
  EXPECT_EQ(size, 6u);

  // Size queries and short buffers.
  size = 0;
  EXPECT_EQ(RegQueryValueExA(k, "bin", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof(bin));
  size = 2;
  EXPECT_EQ(RegQueryValueExA(k, "bin", nullptr, nullptr, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof(bin));
  EXPECT_EQ(RegQueryValueExA(k, "none", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A key opened for reading refuses changes.
  EXPECT_EQ(RegSetValueExA(k, "dw", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(k);
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, KeysEnumerateDeleteAndDefaultValues) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\T");
  for (const char* sub : {"b", "A", "c\\deep"}) RegCloseKey(Create(k, sub));
  DWORD v = 1;
  RegSetValueExA(k, "second", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  RegSetValueExA(k, "first", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);

  std::string names;
  char name[64];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof(name);
    LONG r = RegEnumKeyExA(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    EXPECT_EQ(cch, strlen(name));
    names += std::string(name) + " ";
  }
  EXPECT_EQ(names, "A b c ");
  DWORD cch = 1;
  EXPECT_EQ(RegEnumKeyExA(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = sizeof(name);
  DWORD type = 0;
  ASSERT_EQ(RegEnumValueA(k, 0, name, &cch, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "second");  // values come in the order they were set
  DWORD subKeys = 0, values = 0, maxName = 0;
  ASSERT_EQ(RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, &maxName, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 6u);

  EXPECT_EQ(RegDeleteKeyA(k, "c"), ERROR_ACCESS_DENIED);  // it has a subkey
  EXPECT_EQ(RegDeleteKeyA(k, "C\\DEEP"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(k, "c"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(k, "c"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueA(k, "SECOND"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(k, "second"), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(RegSetValueA(k, "dflt", REG_SZ, "默认", 0), ERROR_SUCCESS);
  char buf[16];
  LONG size = sizeof(buf);
  ASSERT_EQ(RegQueryValueA(k, "dflt", buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "默认");
  size = sizeof(buf);
  ASSERT_EQ(RegQueryValueA(k, "A", buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "");

  HKEY child = Create(k, "b\\x");
  EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "software\\t"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(RegSetValueExA(child, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_KEY_DELETED);
  HKEY gone;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\T", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  RegCloseKey(child);
  RegCloseKey(k);
}

TEST_F(RegistryTest, TwoProcessesWritingKeepBothValues) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Shared");
  // The key stays open: flushing puts it in the file for the other process.
  ASSERT_EQ(RegFlushKey(k), ERROR_SUCCESS);
  constexpr int kRounds = 40;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HKEY ck = nullptr;
    int bad = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_WRITE, &ck) != ERROR_SUCCESS;
    for (DWORD i = 0; i < kRounds; ++i) {
      std::string name = "child" + std::to_string(i);
      bad |= RegSetValueExA(ck, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4) != ERROR_SUCCESS;
    }
    bad |= RegCloseKey(ck) != ERROR_SUCCESS;  // its last key: the values are written
    _exit(bad);
  }
  for (DWORD i = 0; i < kRounds; ++i) {
    std::string name = "parent" + std::to_string(i);
    ASSERT_EQ(RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4), ERROR_SUCCESS);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent sees the child's values without a restart.
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 2u * kRounds);
  DWORD got = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(k, "child39", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 39u);
  RegCloseKey(k);
}

// Changes are made in memory and reach the file when the process closes the
// last key it has open, at RegFlushKey, and when it exits normally; the
// file's form is the same whenever it is written.
TEST_F(RegistryTest, ChangesReachTheFileAtTheLastCloseAtFlushAndAtExit) {
  const std::string file = platform::RegistryHostPath();
  auto inFile = [&](const std::string& line) {
    return filetest::ReadHostFile(file).find(line + "\n") != std::string::npos;
  };
  const DWORD seven = 7;
  const BYTE* data = reinterpret_cast<const BYTE*>(&seven);
  HKEY outer = Create(HKEY_CURRENT_USER, "Software\\Lazy");
  HKEY inner = Create(outer, "Inner");
  ASSERT_EQ(RegSetValueExA(inner, "first", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(inner), ERROR_SUCCESS);
  EXPECT_FALSE(inFile("V\t4\tfirst\t07000000"));  // a key is still open
  ASSERT_EQ(RegFlushKey(outer), ERROR_SUCCESS);
  EXPECT_TRUE(inFile("K\tHKEY_CURRENT_USER\\Software\\Lazy\\Inner"));
  EXPECT_TRUE(inFile("V\t4\tfirst\t07000000"));
  ASSERT_EQ(RegSetValueExA(outer, "second", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(outer, "Inner"), ERROR_SUCCESS);
  EXPECT_TRUE(inFile("V\t4\tfirst\t07000000"));
  ASSERT_EQ(RegCloseKey(outer), ERROR_SUCCESS);
  EXPECT_TRUE(inFile("V\t4\tsecond\t07000000"));
  EXPECT_FALSE(inFile("V\t4\tfirst\t07000000"));

  // A process that keeps its key open and exits normally writes it all.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HKEY ck = nullptr;
    int bad = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Lazy", 0, KEY_WRITE, &ck) != ERROR_SUCCESS;
    bad |= RegSetValueExA(ck, "atExit", 0, REG_DWORD, data, 4) != ERROR_SUCCESS;
    bad |= RegSetValueExA(HKEY_CURRENT_USER, "rootValue", 0, REG_DWORD, data, 4) != ERROR_SUCCESS;
    std::exit(bad);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(inFile("V\t4\tatExit\t07000000"));
  EXPECT_TRUE(inFile("V\t4\trootValue\t07000000"));
  EXPECT_TRUE(inFile("V\t4\tsecond\t07000000"));
}

TEST_F(RegistryTest, RootsAndBadHandles) {
  HKEY k;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &k), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  RegCloseKey(Create(HKEY_CLASSES_ROOT, ".tams"));
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\classes\\.TAMS", 0, KEY_READ, &k), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x4444), "x", 0, KEY_READ, &k), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

// A key path holds at most 512 names, the root's included, of at most 255
// characters each. A damaged file's deeper paths and longer names are
// skipped with their values, the rest of the file read and written back as
// it was; a caller can make neither, in one call or level by level.
TEST_F(RegistryTest, KeyPathsAreBoundedInTheFileAndThroughTheApi) {
  auto path = [](const std::string& start, size_t levels) {
    std::string p = start;
    for (size_t i = 0; i < levels; ++i) p += "\\k";
    return p;
  };
  const std::string deepest = path("HKEY_CURRENT_USER", 511);  // 512 names
  std::string file = "TAMS-REGISTRY 1\n";
  file += "K\tHKEY_CURRENT_USER\\Software\\Kept\nV\t4\tkept\t07000000\n";
  file += "K\t" + deepest + "\nV\t4\tlast\t07000000\n";
  file += "K\t" + path("HKEY_CURRENT_USER", 512) + "\nV\t4\ttooDeep\t01000000\n";
  file += "K\t" + path("HKEY_CURRENT_USER\\Software", 15000) + "\nV\t4\tdamaged\t01000000\n";
  file += "K\tHKEY_CURRENT_USER\\Software\\" + std::string(256, 'n') + "\nV\t4\ttooLong\t01000000\n";
  file += "K\tHKEY_CURRENT_USER\\Software\\" + std::string(255, 'n') + "\nV\t4\tlongest\t07000000\n";
  std::filesystem::create_directories(std::filesystem::path(platform::RegistryHostPath()).parent_path());
  filetest::WriteHostFile(platform::RegistryHostPath(), file);
  platform::ResetRegistryForTests();

  // The first write after the start writes the whole tree.
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\New");
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  const std::string written = filetest::ReadHostFile(platform::RegistryHostPath());
  for (const char* gone : {"tooDeep", "damaged", "tooLong"}) EXPECT_EQ(written.find(gone), std::string::npos) << gone;
  for (const char* kept : {"\tkept\t", "\tlast\t", "\tlongest\t", "Software\\New\n"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept;
  EXPECT_LT(written.size(), 3 * file.size());

  platform::ResetRegistryForTests();
  DWORD got = 0, size = 4;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, deepest.substr(strlen("HKEY_CURRENT_USER\\")).c_str(), 0, KEY_ALL_ACCESS, &k),
            ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(k, "last", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 7u);
  // Level by level: the 513th name is refused.
  HKEY deeper = nullptr;
  EXPECT_EQ(RegCreateKeyExA(k, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deeper, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(deeper, nullptr);
  EXPECT_EQ(RegOpenKeyExA(k, "k", 0, KEY_READ, &deeper), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
  // In one call.
  const std::string fromSoftware = path("Software", 511);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, fromSoftware.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deeper,
                            nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ("Software\\" + std::string(256, 'm')).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &deeper, nullptr),
            ERROR_INVALID_PARAMETER);
  // Below the classes root, which is three names deep itself.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path("x", 509).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &deeper, nullptr),
            ERROR_INVALID_PARAMETER);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path("x", 508).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deeper,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(deeper);
}

// A key's line names its parents, so a file is written back about the size
// it was read, whatever the depth of its keys: each key that has values or
// no subkeys is one line of its path, and the others are made by reading
// those. Written with every key's path, the deepest key here (512 names of
// 255 characters, 130 KB) came back as 33 MB.
TEST_F(RegistryTest, AFileIsWrittenBackAboutTheSizeItWasRead) {
  std::string deepest = "HKEY_CURRENT_USER";
  for (int i = 0; i < 511; ++i) deepest += "\\" + std::string(255, static_cast<char>('a' + i % 26));
  std::string file = "TAMS-REGISTRY 1\n";
  file += "K\t" + deepest + "\nV\t4\tlast\t07000000\n";
  file += "K\tHKEY_CURRENT_USER\\Software\\Empty\n";
  file += "K\tHKEY_CURRENT_USER\\Software\\Valued\nV\t4\tparent\t01000000\n";
  file += "K\tHKEY_CURRENT_USER\\Software\\Valued\\Child\nV\t4\tchild\t02000000\n";
  std::filesystem::create_directories(std::filesystem::path(platform::RegistryHostPath()).parent_path());
  filetest::WriteHostFile(platform::RegistryHostPath(), file);
  platform::ResetRegistryForTests();

  HKEY k = Create(HKEY_CURRENT_USER, "Software\\New");
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  const std::string written = filetest::ReadHostFile(platform::RegistryHostPath());
  EXPECT_LT(written.size(), file.size() + 200);

  // Read back: the deep value, the empty key, a key with values and a
  // subkey, the key that was made, and the parents nothing wrote alone.
  platform::ResetRegistryForTests();
  struct Expected {
    std::string key;
    const char* value;  // nullptr: the key is there, with no value
    DWORD data;
  };
  const Expected table[] = {
      {deepest.substr(strlen("HKEY_CURRENT_USER\\")), "last", 7},
      {"Software\\Empty", nullptr, 0},
      {"Software\\Valued", "parent", 1},
      {"Software\\Valued\\Child", "child", 2},
      {"Software\\New", nullptr, 0},
      {deepest.substr(strlen("HKEY_CURRENT_USER\\"), 256 * 3 - 1), nullptr, 0},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.key.substr(0, 40));
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, e.key.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD values = 99;
    ASSERT_EQ(RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, e.value ? 1u : 0u);
    if (e.value) {
      DWORD got = 0, size = 4;
      EXPECT_EQ(RegQueryValueExA(k, e.value, nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
      EXPECT_EQ(got, e.data);
    }
    RegCloseKey(k);
  }
}

// A value stored as the class library's profile functions store one: its
// key opened, the value set, the key closed.
LONG StoreValue(const char* key, const char* name, DWORD value) {
  HKEY k = nullptr;
  LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  const LONG closed = RegCloseKey(k);
  return r != ERROR_SUCCESS ? r : closed;
}

DWORD StoredValue(const char* key, const char* name) {
  HKEY k = nullptr;
  DWORD value = 0, size = sizeof value;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return 0;
  if (RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) value = 0;
  RegCloseKey(k);
  return value;
}

// Values stored one by one each rewrite the file; inside a batch they are
// written once, at the end of the outermost batch, whatever the nesting.
// Values stored again as they are, or only read, write nothing. Every value
// reaches the file, as another process reads it.
TEST_F(RegistryTest, AWriteBatchWritesTheFileOnceAtItsEnd) {
  constexpr int kValues = 25;
  const char kKey[] = "Software\\Batch\\Bars";
  enum class Does { kStoreNew, kStoreSame, kRead };
  struct Case {
    const char* name;
    int batches;      // nested around the values
    Does does;
    int writesHeld;   // while a batch lives
    int writesAfter;  // once all ended
  } cases[] = {
      {"no batch", 0, Does::kStoreNew, kValues, kValues},
      {"one batch", 1, Does::kStoreNew, 0, 1},
      {"nested batches", 3, Does::kStoreNew, 0, 1},
      {"the same values again", 1, Does::kStoreSame, 0, 0},
      {"only read", 1, Does::kRead, 0, 0},
  };
  DWORD round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.does == Does::kStoreNew) ++round;
    storetest::RegistryWrites writes;
    {
      std::vector<std::unique_ptr<platform::RegistryWriteBatch>> batches;
      for (int i = 0; i < c.batches; ++i) batches.push_back(std::make_unique<platform::RegistryWriteBatch>());
      for (int i = 0; i < kValues; ++i) {
        const std::string name = "Bar#" + std::to_string(i);
        if (c.does == Does::kRead)
          EXPECT_EQ(StoredValue(kKey, name.c_str()), round * 100 + i);
        else
          ASSERT_EQ(StoreValue(kKey, name.c_str(), round * 100 + i), ERROR_SUCCESS);
      }
      EXPECT_EQ(writes.Count(), c.writesHeld);
      // The inner ones end first: the outermost still holds the writes.
      while (batches.size() > 1) {
        EXPECT_TRUE(batches.back()->End());
        batches.pop_back();
        EXPECT_EQ(writes.Count(), c.writesHeld);
      }
    }
    EXPECT_EQ(writes.Count(), c.writesAfter);
    platform::ResetRegistryForTests();
    for (int i = 0; i < kValues; ++i)
      EXPECT_EQ(StoredValue(kKey, ("Bar#" + std::to_string(i)).c_str()), round * 100 + i) << i;
  }
}

// A batch whose write fails says so at its end, and the registry is then
// what the file holds; the next batch writes again.
TEST_F(RegistryTest, AWriteBatchTellsAFailedWrite) {
  ASSERT_EQ(StoreValue("Software\\Batch", "kept", 1), ERROR_SUCCESS);
  {
    platform::RegistryWriteBatch batch;
    ASSERT_EQ(StoreValue("Software\\Batch", "big", 2), ERROR_SUCCESS);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Batch", 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const std::string blob(8192, 'x');
    ASSERT_EQ(RegSetValueExA(k, "blob", 0, REG_BINARY, reinterpret_cast<const BYTE*>(blob.data()),
                             static_cast<DWORD>(blob.size())),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    storetest::FileSizeLimit full(4096);
    EXPECT_FALSE(batch.End());
  }
  EXPECT_EQ(StoredValue("Software\\Batch", "kept"), 1u);
  EXPECT_EQ(StoredValue("Software\\Batch", "big"), 0u);
  platform::RegistryWriteBatch again;
  ASSERT_EQ(StoreValue("Software\\Batch", "big", 3), ERROR_SUCCESS);
  EXPECT_TRUE(again.End());
  platform::ResetRegistryForTests();
  EXPECT_EQ(StoredValue("Software\\Batch", "big"), 3u);
}

// ---- Another process writing during a batch ----------------------------------------

// The second process of the case below: the test program run again with
// this variable naming the key it stores its value in.
constexpr char kOtherWriterVariable[] = "TAMS_REGISTRY_OTHER_WRITER";
constexpr char kOtherValue[] = "other";
constexpr DWORD kOtherData = 77;

// Stores one value as any process of the program does (its key opened,
// the value set, the key closed: written to the file) and ends.
TEST(RegistryOtherWriter, StoresItsValue) {
  const char* key = std::getenv(kOtherWriterVariable);
  if (!key) GTEST_SKIP() << "runs as the other process of RegistryTest.AWriteBatchAndAnotherProcessKeepBothValues";
  ASSERT_EQ(StoreValue(key, kOtherValue, kOtherData), ERROR_SUCCESS);
}

// How the other process of the case below writes the file.
enum class OtherWriter {
  kProcess,  // a process of its own storing its value
  kForked,   // a copy of this process forked during the batch, storing its value and ending at once
  kInPlace,  // a process that rewrites the file in its place, the same size, and puts its times back
};

// The other process's value, as the file holds it: its type and its data in
// hex, which the in-place writer changes from kOtherData's first form.
std::string OtherValueLine(DWORD data) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", data & 0xFF, (data >> 8) & 0xFF, (data >> 16) & 0xFF,
                data >> 24);
  return std::string("V\t4\t") + kOtherValue + "\t" + hex + "\n";
}
constexpr DWORD kOtherFirstData = 1;

// Rewrites the registry's file in its place, `from` replaced by `to` of the
// same length, and puts the file's access and modification times back as
// they were: 0 when done.
int RewriteInPlace(const std::string& from, const std::string& to) {
  const std::string path = platform::RegistryHostPath();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 1;
  std::string text = filetest::ReadHostFile(path);
  const size_t at = text.find(from);
  if (at == std::string::npos || from.size() != to.size()) return 2;
  text.replace(at, from.size(), to);
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return 3;
  const bool written = pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  close(fd);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  return written && utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? 0 : 4;
}

// Runs the other process writing under `key` and waits for its end; its
// exit status (-1 when it could not run or did not end normally).
int RunOtherWriter(OtherWriter how, const std::string& key) {
  pid_t pid = 0;
  if (how == OtherWriter::kProcess) {
    testchild::ChildEnvironment env;
    env.Set(kOtherWriterVariable, key);
    char exe[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=RegistryOtherWriter.StoresItsValue";
    char* argv[] = {exe, filter, nullptr};
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv, env.Block()) != 0) return -1;
  } else {
    pid = fork();
    if (pid == 0) {
      if (how == OtherWriter::kForked) _exit(StoreValue(key.c_str(), kOtherValue, kOtherData) == ERROR_SUCCESS ? 0 : 1);
      _exit(RewriteInPlace(OtherValueLine(kOtherFirstData), OtherValueLine(kOtherData)));
    }
    if (pid < 0) return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A batch of 25 values and another process that writes the file while the
// batch lives, in the batch's key or beside it, before the batch's first
// value, among its values or after its last: at the batch's end every one
// of the 25 values is there, and so is the other process's, in memory and
// in the file.
TEST_F(RegistryTest, AWriteBatchAndAnotherProcessKeepBothValues) {
  constexpr int kValues = 25;
  enum class Where { kBeside, kSameKey, kUnder };
  struct Case {
    const char* name;
    OtherWriter how;
    Where where;     // the other process's key, by the batch's
    int otherAfter;  // the values the batch stored before the other process ran
  } cases[] = {
      {"beside the batch, among its values", OtherWriter::kProcess, Where::kBeside, 12},
      {"in the batch's key, among its values", OtherWriter::kProcess, Where::kSameKey, 12},
      {"in the batch's key, before its first value", OtherWriter::kProcess, Where::kSameKey, 0},
      {"under the batch's key, before its first value", OtherWriter::kProcess, Where::kUnder, 0},
      {"beside the batch, after its last value", OtherWriter::kProcess, Where::kBeside, kValues},
      // Not in the batch it was forked in: its key's close writes its value.
      {"a copy forked among the batch's values", OtherWriter::kForked, Where::kSameKey, 12},
      // Nothing of the file's stamp but its change time tells the change.
      {"rewritten in its place with its times put back", OtherWriter::kInPlace, Where::kBeside, 12},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = "Software\\Batch\\Bars" + std::to_string(++round);
    const std::string otherKey = c.where == Where::kSameKey ? key
                                 : c.where == Where::kUnder ? key + "\\Inner"
                                                            : "Software\\Batch\\Other" + std::to_string(round);
    if (c.how == OtherWriter::kInPlace) {
      ASSERT_EQ(StoreValue(otherKey.c_str(), kOtherValue, kOtherFirstData), ERROR_SUCCESS);
      ASSERT_NE(filetest::ReadHostFile(platform::RegistryHostPath()).find(OtherValueLine(kOtherFirstData)),
                std::string::npos);
    }
    {
      platform::RegistryWriteBatch batch;
      for (int i = 0; i <= kValues; ++i) {
        if (i == c.otherAfter) {
          ASSERT_EQ(RunOtherWriter(c.how, otherKey), 0);
        }
        if (i < kValues) {
          ASSERT_EQ(StoreValue(key.c_str(), ("Bar#" + std::to_string(i)).c_str(), i + 1), ERROR_SUCCESS);
        }
      }
      EXPECT_TRUE(batch.End());
    }
    for (const char* where : {"in memory", "in the file"}) {
      SCOPED_TRACE(where);
      int lost = 0;
      for (int i = 0; i < kValues; ++i)
        lost += StoredValue(key.c_str(), ("Bar#" + std::to_string(i)).c_str()) != static_cast<DWORD>(i + 1);
      EXPECT_EQ(lost, 0) << "of the batch's " << kValues << " values";
      EXPECT_EQ(StoredValue(otherKey.c_str(), kOtherValue), kOtherData) << "the other process's value";
      platform::ResetRegistryForTests();
    }
  }
}

}  // namespace
