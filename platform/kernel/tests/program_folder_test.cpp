// A program installed in a folder with a Chinese name (one of whose
// characters ends in a backslash byte) sees its own path, its command line and
// its relative files in Windows form, in GBK, and cuts them correctly at the
// last backslash.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/tests/child_environment.h"

namespace {

// The program's folder, as the application finds it: everything up to the
// last backslash of its module file name, double-byte aware.
std::string FolderOf(const std::string& path) {
  const char* last = nullptr;
  for (const char* p = path.c_str(); *p; p = CharNextA(p))
    if (*p == '\\') last = p;
  return last ? std::string(path.c_str(), last) : std::string();
}

}  // namespace

TEST(ProgramFolderChild, Probe) {
  const char* out = std::getenv("TAMS_PROGRAM_PROBE");
  if (!out) GTEST_SKIP() << "runs only as the program of ProgramFolder";
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder = FolderOf(module);
  SetCurrentDirectoryA(folder.c_str());
  char full[MAX_PATH] = {};
  GetFullPathNameA("data\\db.mdb", MAX_PATH, full, nullptr);
  HANDLE h = CreateFileA("data\\db.mdb", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  std::ofstream f(out, std::ios::binary);
  f << module << '\n'
    << GetCommandLineA() << '\n'
    << (__argc > 1 ? __argv[__argc - 1] : "") << '\n'
    << full << '\n'
    << (h != INVALID_HANDLE_VALUE ? "opened" : "missing") << '\n';
  f.close();
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  std::fflush(nullptr);
  _exit(0);
}

TEST(ProgramFolder, ChineseFolderNameInWindowsForm) {
  namespace fs = std::filesystem;
  // "婚纱 乗" holds a blank and a character whose trail byte is 0x5C.
  const std::string folderUtf8 = platform::GbkToUtf8("婚纱 乗");
  fs::path root = fs::temp_directory_path() / ("tams-progdir-" + std::to_string(getpid()));
  fs::path dir = root / folderUtf8;
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "db.mdb") << "x";
  fs::path exe = dir / "tams_probe";
  fs::copy_file("/proc/self/exe", exe);
  fs::permissions(exe, fs::perms::owner_all);

  fs::path out = root / "out.txt";
  testchild::ChildEnvironment env;
  env.Set("TAMS_PROGRAM_PROBE", out.string());
  const std::string argUtf8 = platform::GbkToUtf8("客户 资料");
  std::string filter = "--gtest_filter=ProgramFolderChild.Probe";
  char* argv[] = {const_cast<char*>(exe.c_str()), filter.data(), const_cast<char*>(argUtf8.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.Block()), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));

  std::ifstream in(out, std::ios::binary);
  std::string module, line, lastArg, full, opened;
  std::getline(in, module);
  std::getline(in, line);
  std::getline(in, lastArg);
  std::getline(in, full);
  std::getline(in, opened);

  const std::string expectedModule = platform::WindowsPath(exe.string());
  EXPECT_EQ(module, expectedModule);
  EXPECT_EQ(module.rfind("Z:\\", 0), 0u);
  EXPECT_NE(module.find("婚纱 乗\\tams_probe"), std::string::npos);
  EXPECT_EQ(FolderOf(module) + "\\tams_probe", module);
  EXPECT_EQ(line, "\"" + expectedModule + "\" " + filter + " \"客户 资料\"");
  EXPECT_EQ(lastArg, "客户 资料");
  EXPECT_EQ(full, FolderOf(module) + "\\data\\db.mdb");
  EXPECT_EQ(opened, "opened");
  fs::remove_all(root);
}
