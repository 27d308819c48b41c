// The registry's file as the platform keeps it in the user's configuration
// folder: read at the first registry call after the program starts, then
// walked, changed and written back whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "mutation/mutation.h"
#include "platform/kernel/registry.h"

namespace {

using mutation::Bytes;

// Every key below `k` and every value of each, enumerated as a caller does,
// at most `budget` keys in all.
void Walk(HKEY k, int* budget) {
  char name[512];
  BYTE data[256];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof(name), type = 0, size = sizeof(data);
    LONG r = RegEnumValueA(k, i, name, &cch, nullptr, &type, data, &size);
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) break;
  }
  for (DWORD i = 0; *budget > 0; ++i) {
    DWORD cch = sizeof(name);
    LONG r = RegEnumKeyExA(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) continue;
    if (r != ERROR_SUCCESS) break;
    --*budget;
    HKEY child = nullptr;
    if (RegOpenKeyExA(k, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    Walk(child, budget);
    RegCloseKey(child);
  }
}

TEST(Mutation, RegistryFile) {
  // The configuration folder is the driver's own for the run.
  std::string scratch = mutation::WriteTempFile("registry-folder", Bytes());
  scratch = scratch.substr(0, scratch.rfind('/'));
  const char* oldXdg = getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
  platform::ResetRegistryForTests();

  mutation::Target t;
  t.name = "registry file";
  // A file as the registry writes it: each key's full path, then its values
  // (type, name, data in hexadecimal), with what would break a line escaped.
  t.seeds.push_back(mutation::FromText(
      "TAMS-REGISTRY 1\n"
      "K\tHKEY_CURRENT_USER\n"
      "V\t4\trootValue\t07000000\n"
      "K\tHKEY_CURRENT_USER\\Software\n"
      "K\tHKEY_CURRENT_USER\\Software\\Local AppWizard-Generated Applications\n"
      "K\tHKEY_CURRENT_USER\\Software\\Local AppWizard-Generated Applications\\TAMS\n"
      "K\tHKEY_CURRENT_USER\\Software\\Local AppWizard-Generated Applications\\TAMS\\Settings\n"
      "V\t1\tPreviewPages\t310000\n"
      "V\t3\tWindowPlacement\t2c0000000000000001000000ffffffffffffffff\n"
      "V\t7\tRecent\t6100000062000000000000\n"
      "V\t2\tPath\t250054004d00500025000000\n"
      "V\t1\tline%0Abreak%25\t\n"
      "K\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.tams\n"
      "V\t1\t\t540041004d0053000000\n"));
  // One key path 15,000 names deep: written back one call per level, each
  // level's full path, it once ran the writer out of stack.
  std::string deep = "TAMS-REGISTRY 1\nK\tHKEY_CURRENT_USER";
  for (int i = 0; i < 15000; ++i) deep += "\\k";
  t.fixed.push_back(mutation::FromText(deep + "\nV\t4\tdeep\t01000000\n"));
  const std::vector<std::string> words = {"K\t", "V\t", "\\", "\\k", "\n", "\t", "%", "%0A", "%5C", "HKEY_CURRENT_USER",
                                          "4\t", "00", "ff"};
  t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
  t.feed = [](const Bytes& b) {
    {
      std::ofstream f(platform::RegistryHostPath(), std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    platform::ResetRegistryForTests();  // as a program starting on the file
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ, &k) == ERROR_SUCCESS) {
      int budget = 2000;
      Walk(k, &budget);
      RegCloseKey(k);
    }
    // The first write writes the whole tree read.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Written", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr) == ERROR_SUCCESS) {
      const DWORD one = 1;
      RegSetValueExA(k, "one", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
      RegCloseKey(k);
    }
  };
  // Each input is written back through the file's safe replacement, which
  // waits for the disk: fewer mutants than the readers in memory get.
  t.mutants = 250;
  t.seed = 0x4E6;
  mutation::Run(t);

  platform::ResetRegistryForTests();
  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
