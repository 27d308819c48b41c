/*
 * Checks the translation between Windows paths in GBK and host paths in UTF-8, in both directions.
 * The host root appears as drive Z:, and HostPath looks up each component on the disk without
 * regard to case, while FullWindowsPath works on the text alone. The fixture builds a small tree
 * under a folder with a Chinese name and makes it the current folder, which the relative paths in
 * the tests depend on. Plain string literals here are GBK; host names are written through U8 or
 * converted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/base/codepage.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/tests/file_testutil.h"

namespace {

using filetest::U8;

// Tests compare against the exact spelling of the tree made here, such as P_FMT/PING_ZHENG.ini, so
// renaming an entry changes what the case tests expect.
class PathsTest : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    prog_ = root() + "/" + U8(u8"程序目录");
    ASSERT_EQ(mkdir(prog_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((prog_ + "/data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((prog_ + "/P_FMT").c_str(), 0755), 0);
    filetest::WriteHostFile(prog_ + "/data/db.mdb", "x");
    filetest::WriteHostFile(prog_ + "/P_FMT/PING_ZHENG.ini", "x");
    ASSERT_EQ(chdir(prog_.c_str()), 0);
  }
  std::string prog_;
};

TEST_F(PathsTest, WindowsFormRoundTrips) {
  // The third path does not exist, which shows that the round trip needs no file on the disk; the
  // last is the bare root.
  for (std::string host : {prog_, prog_ + "/data/db.mdb", prog_ + "/" + U8(u8"新文件夹/未建.txt"), std::string("/")}) {
    std::string win = platform::WindowsPath(host);
    EXPECT_EQ(win.rfind("Z:\\", 0), 0u) << win;
    EXPECT_EQ(win.find('/'), std::string::npos) << win;
    EXPECT_EQ(platform::HostPath(win.c_str()), host);
  }
  EXPECT_EQ(platform::WindowsPath("/"), "Z:\\");
  // A trailing slash is dropped, except for the root, which keeps its backslash.
  EXPECT_EQ(platform::WindowsPath("/home/x/"), "Z:\\home\\x");
  EXPECT_EQ(platform::WindowsPath(U8(u8"/tmp/程序")), "Z:\\tmp\\程序");
  EXPECT_EQ(platform::WindowsPathW(U8(u8"/tmp/程序")), u"Z:\\tmp\\程序");
}

TEST_F(PathsTest, EveryAcceptedFormNamesTheSameFile) {
  std::string want = prog_ + "/data/db.mdb";
  std::string winProg = platform::WindowsPath(prog_);
  // "Z:data" without a backslash is relative to the current folder. The form with leading ".."
  // steps has more of them than there are folders above it, and they stop at the root.
  const std::string forms[] = {
      "data\\db.mdb",
      "data/db.mdb",
      ".\\data\\..\\data\\.\\db.mdb",
      "Z:data\\db.mdb",
      winProg + "\\data\\db.mdb",
      winProg + "/data//db.mdb",
      "z:" + winProg.substr(2) + "\\data\\db.mdb",
      platform::Utf8ToGbk(prog_) + "/data/db.mdb",
      "\\..\\..\\" + winProg.substr(3) + "\\data\\db.mdb",
  };
  for (const std::string& f : forms) EXPECT_EQ(platform::HostPath(f.c_str()), want) << f;
  EXPECT_EQ(platform::HostPath(u"data\\db.mdb"), want);
}

TEST_F(PathsTest, ComponentsResolveWithoutRegardToCase) {
  EXPECT_EQ(platform::HostPath("p_fmt\\ping_zheng.INI"), prog_ + "/P_FMT/PING_ZHENG.ini");
  EXPECT_EQ(platform::HostPath("DATA\\DB.MDB"), prog_ + "/data/db.mdb");
  // Missing parts keep the caller's spelling, found ones the folder's.
  EXPECT_EQ(platform::HostPath("Data\\New\\Sub.txt"), prog_ + "/data/New/Sub.txt");
  // HostPathKeepLast resolves the folders but leaves the last name as the caller wrote it, even
  // though db.mdb exists in another case.
  EXPECT_EQ(platform::HostPathKeepLast("Data\\DB.MDB"), prog_ + "/data/DB.MDB");
}

TEST_F(PathsTest, GbkTrailByteIsNoSeparator) {
  // The second byte of this character is 0x5C, a backslash.
  std::string name = "抃";
  // These two checks guard the test itself: they fail if the source is not compiled with GBK
  // literals, in which case the character would not end in 0x5C.
  ASSERT_EQ(name.size(), 2u);
  ASSERT_EQ(name[1], '\\');
  std::string hostName = platform::GbkToUtf8(name);
  ASSERT_EQ(mkdir((prog_ + "/" + hostName).c_str(), 0755), 0);
  // Two 0x5C bytes stand in a row here: the first belongs to the character, the second is the
  // separator.
  EXPECT_EQ(platform::HostPath((name + "\\a.txt").c_str()), prog_ + "/" + hostName + "/a.txt");
  EXPECT_EQ(platform::HostPath((name + "\\").c_str()), prog_ + "/" + hostName);
  std::string win = platform::WindowsPath(prog_ + "/" + hostName);
  EXPECT_EQ(platform::HostPath(win.c_str()), prog_ + "/" + hostName);
}

TEST_F(PathsTest, PlacesThatAreNotHereGiveNoPath) {
  EXPECT_EQ(platform::HostPath("C:\\Windows\\win.ini"), "");
  EXPECT_EQ(platform::HostPath("\\\\server\\share\\a.txt"), "");
  EXPECT_EQ(platform::HostPath(""), "");
  // The cast chooses the narrow overload; a bare nullptr would fit the wide one as well.
  EXPECT_EQ(platform::HostPath(static_cast<LPCSTR>(nullptr)), "");
  // Eight steps up reach the root as long as the scratch tree is no deeper than that; further
  // steps would stay there.
  EXPECT_EQ(platform::HostPath("..\\..\\..\\..\\..\\..\\..\\.."), "/");
}

// No folder named Sub is made, and C: and network paths are accepted, though HostPath gives
// nothing for them. A trailing backslash stays, and ".." climbs neither above a drive's root nor
// above \\srv\share.
TEST_F(PathsTest, FullPathIsLexical) {
  std::string cwd = platform::WindowsPath(prog_);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a.txt", cwd + "\\a.txt"},
      {"Sub\\..\\b.txt", cwd + "\\b.txt"},
      {"sub\\", cwd + "\\sub\\"},
      {"\\x\\y", "Z:\\x\\y"},
      {"/home/u/f", "Z:\\home\\u\\f"},
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"C:\\..\\..", "C:\\"},
      {"\\\\srv\\share\\d\\..\\e", "\\\\srv\\share\\e"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FullWindowsPath(c.in), c.out) << c.in;
}

TEST_F(PathsTest, ProgramAndConfigFolders) {
  std::string exe = platform::ProgramHostPath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
  EXPECT_EQ(platform::ProgramWindowsPath(), platform::WindowsPath(exe));
  std::string cfg = platform::ConfigHostDir();
  EXPECT_EQ(cfg, root() + "/config/tams");
  struct stat st;
  // The folder must exist once its path has been handed out, not merely be named.
  EXPECT_EQ(stat(cfg.c_str(), &st), 0);
}

}  // namespace
