/*
 * Runs registry scripts and a CComModule against a registry kept on disk, then reads the keys back
 * through the plain registry calls. The fixture points XDG_CONFIG_HOME at a fresh temporary folder
 * before each test and puts the old value back afterwards, so the tests neither see nor leave
 * registry data. The same script text drives both directions: RunRegistryScript with true
 * registers, with false removes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/afx/atl_module.h"
#include "platform/kernel/registry.h"

namespace {

// The registry lives in the configuration folder: each test gets its own.
class AtlRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/tams-atl-XXXXXX";
    dir_ = mkdtemp(tmpl);
    const char* old = getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. hadOld_ is kept
    // apart from the text because a variable set to an empty string must be restored as empty, not
    // unset.
    if (old) saved_ = old;
    hadOld_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir_);
  }

  static bool KeyExists(HKEY root, const char* path) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
  }
  static std::string Text(HKEY root, const char* path, const char* name) {
    HKEY k = nullptr;
    // The two marker strings let a failed comparison show whether the key or the value was
    // missing.
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
    char buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    LSTATUS s = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    if (s != ERROR_SUCCESS) return "<no value>";
    return buf;
  }

  std::string dir_, saved_;
  bool hadOld_ = false;
};

// Only AppID carries NoRemove; the two keys below it do not, so removal must take them and leave
// their parent.
const char kScript[] =
    "HKCR\r\n{\r\n\tNoRemove AppID\r\n\t{\r\n"
    "\t\t'{E7364685-F77A-4D51-A096-5FD9B8E3A8CA}' = s 'TAMS'\r\n"
    "\t\t'TAMS.EXE'\r\n\t\t{\r\n\t\t\tval AppID = s '{E7364685-F77A-4D51-A096-5FD9B8E3A8CA}'\r\n\t\t}\r\n"
    "\t}\r\n}\r\n";

TEST_F(AtlRegistryTest, RegistersAndRemovesKeepingNoRemoveKeys) {
  // Something else of AppID that the script does not name must survive.
  HKEY other = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "AppID\\Other.exe", &other), ERROR_SUCCESS);
  RegCloseKey(other);

  ASSERT_EQ(platform::atl::RunRegistryScript(kScript, true, {}), S_OK);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "AppID\\{E7364685-F77A-4D51-A096-5FD9B8E3A8CA}", nullptr), "TAMS");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "AppID\\TAMS.EXE", "AppID"), "{E7364685-F77A-4D51-A096-5FD9B8E3A8CA}");

  ASSERT_EQ(platform::atl::RunRegistryScript(kScript, false, {}), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\{E7364685-F77A-4D51-A096-5FD9B8E3A8CA}"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\TAMS.EXE"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\Other.exe"));

  // Removing what is not there is not an error.
  EXPECT_EQ(platform::atl::RunRegistryScript(kScript, false, {}), S_OK);
}

TEST_F(AtlRegistryTest, ValuesReplacementsAndModifiers) {
  // With NAME as x the key becomes Tx, and the text 'it''s %% %NAME%' becomes it's % x: a doubled
  // quote or percent sign stands for one. '0x10' is read as hexadecimal, 16, and '0aFF' as the two
  // bytes 0A and FF.
  const char script[] =
      "HKCU { NoRemove Software { ForceRemove 'T%NAME%' = s 'it''s %% %NAME%' {"
      " val Count = d '0x10' val Bytes = b '0aFF' Delete Gone } } }";
  HKEY k = nullptr;
  // Both keys must exist beforehand, or their absence after the script would prove nothing.
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Tx\\Stale", &k), ERROR_SUCCESS);
  RegCloseKey(k);
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Tx\\Gone", &k), ERROR_SUCCESS);
  RegCloseKey(k);

  ASSERT_EQ(platform::atl::RunRegistryScript(script, true, {{"NAME", "x"}}), S_OK);
  EXPECT_EQ(Text(HKEY_CURRENT_USER, "Software\\Tx", nullptr), "it's % x");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Tx\\Stale"));  // ForceRemove cleared the old tree
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Tx\\Gone"));
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tx", 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD n = 0, size = sizeof n, type = 0;
  EXPECT_EQ(RegQueryValueExA(k, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&n), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(n, 16u);
  BYTE bytes[4] = {};
  // The size is both input and output, so it must hold the capacity of the new buffer before each
  // query.
  size = sizeof bytes;
  EXPECT_EQ(RegQueryValueExA(k, "Bytes", nullptr, &type, bytes, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(bytes[1], 0xFF);
  RegCloseKey(k);
}

TEST_F(AtlRegistryTest, BrokenScriptChangesNothing) {
  // In the unclosed block and the unknown type, 'A' comes before the error, so a key written while
  // still parsing would be left behind and caught below.
  const char* broken[] = {
      "HKCR { 'A' = s 'x' ",            // unclosed block
      "HKXX { A }",                      // unknown root
      "HKCR { 'A' = s 'open }",          // unclosed quote
      "HKCR { val V = s 'x' }",          // a value outside a key
      "HKCR { 'A' = s '%UNKNOWN%' }",    // unknown replacement
      "HKCR { 'A' = q 'x' }",            // unknown type
  };
  for (const char* s : broken) {
    EXPECT_EQ(platform::atl::RunRegistryScript(s, true, {}), E_FAIL) << s;
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "A")) << s;
  }
}

TEST_F(AtlRegistryTest, ModuleRegistersAndRevokesItsObjects) {
  CComModule module;
  BEGIN_OBJECT_MAP(emptyMap)
  END_OBJECT_MAP()
  EXPECT_EQ(module.Init(emptyMap, nullptr), S_OK);
  EXPECT_EQ(module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), S_OK);
  EXPECT_EQ(module.RevokeClassObjects(), S_OK);
  EXPECT_EQ(module.RegisterServer(TRUE), S_OK);
  EXPECT_EQ(module.UnregisterServer(TRUE), S_OK);
  // No such resource in this program.
  EXPECT_TRUE(FAILED(module.UpdateRegistryFromResource(4711u, TRUE)));
  module.Term();
}

}  // namespace
