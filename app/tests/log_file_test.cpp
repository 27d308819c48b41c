/*
 * Checks the log class from path splitting to the bytes that end up in the file, reading each file
 * back whole and comparing it with the expected lines. Most tests call Open first and only then
 * overwrite the log path through TestLog, because Open points the path at the program's folder.
 * The bare name they set resolves against the current directory, which the fixture has made a
 * temporary folder, so the order of these two steps matters.
 */
#include "app/log_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"

namespace {

// Exposes the log's state, as a diagnostic build would set it.
class TestLog : public CLogFile {
 public:
  using CLogFile::m_bModulePrefix;
  using CLogFile::m_bTimeStamp;
  using CLogFile::m_strLogPath;
  using CLogFile::m_strModuleName;
};

// Each test runs in a fresh folder that is also the current directory.
class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-log-XXXXXX";
    // mkdtemp puts the folder's name into tmpl itself, so tmpl must be a writable array and is
    // copied to dir_ only afterwards.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, old), 0u);
    oldDir_ = old;
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  }
  void TearDown() override {
    // Leaves the folder before it is deleted, so that the next test starts from a directory that
    // exists.
    SetCurrentDirectoryA(oldDir_.c_str());
    std::filesystem::remove_all(dir_);
  }
  // A file that cannot be opened reads as "", so tests that expect no file ask Exists or
  // FolderEmpty instead.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }
  bool FolderEmpty() const { return std::filesystem::is_empty(dir_); }

  std::string dir_;
  std::string oldDir_;
};

TEST(LogFilePaths, SplitsFolderAndTitle) {
  struct Case {
    const char* path;
    const char* folder;
    const char* title;
  } const cases[] = {
      {"D:\\app\\studio.exe", "D:\\app", "studio"},
      {"/usr/lib/tams/studio.bin", "/usr/lib/tams", "studio"},
      {"D:\\app/sub\\run.v2.exe", "D:\\app/sub", "run.v2"},
      {"D:/app\\studio", "D:/app", "studio"},
      {"studio.exe", "", "studio"},
      {"\\studio.exe", "", "studio"},
      {"D:\\app\\.profile", "D:\\app", ".profile"},
      {"", "", ""},
      // The second byte of 籠 is a backslash in GBK; it separates nothing.
      {"D:\\籠\\籠.exe", "D:\\籠", "籠"},
  };
  // Either slash separates, and the last one of either kind decides. Only the last dot cuts the
  // title: "run.v2.exe" gives "run.v2", while the leading dot of ".profile" cuts nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(CLogFile::FolderOf(c.path) == c.folder) << CLogFile::FolderOf(c.path).GetString();
    EXPECT_TRUE(CLogFile::FileTitleOf(c.path) == c.title) << CLogFile::FileTitleOf(c.path).GetString();
  }
}

TEST_F(LogFileTest, OpenPointsAtTheProgramFolder) {
  char program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
  TestLog log;
  log.Open("run.log");
  EXPECT_TRUE(log.m_strLogPath == CLogFile::FolderOf(program) + "\\run.log") << log.m_strLogPath.GetString();
  EXPECT_TRUE(log.m_strModuleName == CLogFile::FileTitleOf(program));
  EXPECT_FALSE(log.m_strModuleName.IsEmpty());
  EXPECT_EQ(log.m_bTimeStamp, 0);
  EXPECT_EQ(log.m_bModulePrefix, 0);
}

TEST_F(LogFileTest, WritesNothingBeforeOpenOrWhileDisabled) {
  TestLog log;
  EXPECT_FALSE(log.Write("before open %d", 1));
  EXPECT_TRUE(FolderEmpty());

  log.Open("run.log");
  log.m_strLogPath = "run.log";
  log.Enable(0);
  // A disabled log drops the line yet returns true, whereas one that was never opened returns
  // false.
  EXPECT_TRUE(log.Write("disabled"));
  EXPECT_TRUE(FolderEmpty());

  log.Enable(1);
  EXPECT_TRUE(log.Write("enabled"));
  EXPECT_EQ(Read("run.log"), "enabled\r\n");
}

TEST_F(LogFileTest, AppendsOneLinePerWrite) {
  {
    // The temporary stream closes at the end of this statement, so its text is in the file before
    // the log appends.
    std::ofstream(dir_ + "/run.log", std::ios::binary) << "earlier\r\n";
  }
  TestLog log;
  log.Open("run.log");
  log.m_strLogPath = "run.log";  // relative to the current directory
  EXPECT_TRUE(log.Write("card %s read, %d points", "0012", 150));
  EXPECT_TRUE(log.Write("顾客 %s", "张三"));
  EXPECT_EQ(Read("run.log"), "earlier\r\ncard 0012 read, 150 points\r\n顾客 张三\r\n");
}

TEST_F(LogFileTest, WritesToAWindowsFormPath) {
  TestLog log;
  log.Open("run.log");
  log.m_strLogPath = ("Z:" + dir_ + "/logs.txt").c_str();
  // The log gets a path such as Z:\tmp\...\logs.txt and must reach the same file that Read finds
  // under dir_.
  log.m_strLogPath.Replace('/', '\\');
  EXPECT_TRUE(log.Write("line"));
  EXPECT_EQ(Read("logs.txt"), "line\r\n");
}

TEST_F(LogFileTest, CutsLongMessagesAtOneHundredCharacters) {
  TestLog log;
  log.Open("run.log");
  log.m_strLogPath = "run.log";
  const std::string longText(150, 'x');
  EXPECT_TRUE(log.Write("%s", longText.c_str()));
  // The limit covers the text alone: 100 characters stay and the line end comes on top, 102 bytes
  // in all.
  EXPECT_EQ(Read("run.log"), std::string(100, 'x') + "\r\n");

  // A double-byte character that does not fit is dropped whole.
  std::filesystem::remove(dir_ + "/run.log");
  // The first double-byte character would take bytes 100 and 101, so the line ends after 99.
  const std::string text = std::string(99, 'y') + "表格";
  EXPECT_TRUE(log.Write("%s", text.c_str()));
  EXPECT_EQ(Read("run.log"), std::string(99, 'y') + "\r\n");

  std::filesystem::remove(dir_ + "/run.log");
  // Here it takes bytes 99 and 100 and just fits; the second one is dropped.
  const std::string fits = std::string(98, 'z') + "表格";
  EXPECT_TRUE(log.Write("%s", fits.c_str()));
  EXPECT_EQ(Read("run.log"), std::string(98, 'z') + "表\r\n");
}

TEST_F(LogFileTest, RefusesBadFormatsAndUnwritablePaths) {
  TestLog log;
  log.Open("run.log");
  log.m_strLogPath = "run.log";
  EXPECT_FALSE(log.Write(nullptr));
  int count = 0;
  // %n would store through the pointer; the format is refused before a file is created.
  EXPECT_FALSE(log.Write("abc%n", &count));
  EXPECT_FALSE(Exists("run.log"));

  std::filesystem::create_directory(dir_ + "/folder");
  log.m_strLogPath = "folder";
  EXPECT_FALSE(log.Write("into a folder"));
  log.m_strLogPath = "missing\\run.log";
  EXPECT_FALSE(log.Write("into a missing folder"));
  EXPECT_FALSE(Exists("missing"));
}

TEST_F(LogFileTest, PrefixesModuleNameAndLocalTime) {
  SYSTEMTIME now{};
  now.wYear = 2024;
  now.wMonth = 3;
  now.wDay = 5;
  now.wHour = 7;
  now.wMinute = 8;
  now.wSecond = 9;
  platform::FakeClock::Enable(now);
  TestLog log;
  log.Open("run.log");
  log.m_strLogPath = "run.log";
  log.m_strModuleName = "studio";
  log.m_bModulePrefix = 1;
  log.m_bTimeStamp = 1;
  EXPECT_TRUE(log.Write("started"));
  log.m_bModulePrefix = 0;
  // 61 seconds carry 07:08:09 to 07:09:10, which shows that the time is taken at each write.
  platform::FakeClock::Advance(61 * 1000);
  EXPECT_TRUE(log.Write("later"));
  platform::FakeClock::Disable();
  EXPECT_EQ(Read("run.log"), "studio : 03/05/2024 07:08:09 : started\r\n03/05/2024 07:09:10 : later\r\n");
}

TEST_F(LogFileTest, LinesFromSeveralThreadsStayWhole) {
  TestLog log;
  log.Open("run.log");
  log.m_strLogPath = "run.log";
  constexpr int kThreads = 4;
  constexpr int kLines = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&log, t] {
      // Each line has the same length: 9 characters for the thread, 9 for the line number and 32
      // dots make 50.
      for (int i = 0; i < kLines; ++i) log.Write("thread %d line %03d %s", t, i, "................................");
    });
  }
  for (std::thread& th : threads) th.join();

  std::istringstream in(Read("run.log"));
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    ASSERT_EQ(line.size(), 50u) << line;
    seen.insert(line);
  }
  // The set drops duplicates, so 200 entries mean that no line was lost or replaced by a copy of
  // another.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

}  // namespace
