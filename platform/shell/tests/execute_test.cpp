/*
 * Checks how documents and addresses reach the desktop's opener, and what the taskbar reports. A
 * shell script stands in for the opener and records its first argument in a file under the scratch
 * home. The opener runs detached, so the tests poll for that file before comparing. The opener and
 * the taskbar geometry are settings held outside the fixture, so each is put back after use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/base/error.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shellapi.h"
#include "shell_testutil.h"

namespace {

using shelltest::U8;

// ShellExecute returns a number dressed as a handle: above 32 is success, anything else an SE_ERR
// code.
INT_PTR Code(HINSTANCE h) { return reinterpret_cast<INT_PTR>(h); }

class ShellExecuteTest : public shelltest::ScratchHome {
 protected:
  void TearDown() override {
    // The script lives in the scratch home, so the setting must not outlast it.
    platform::shell::SetDesktopOpener("");
    ScratchHome::TearDown();
  }
  // An opener that writes what it was given into a file.
  std::string RecordingOpener() {
    std::string script = root() + "/opener.sh";
    // Writes under a temporary name and then renames, so "opened" never appears half written to
    // the polling test.
    Write(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + root() + "/opened.tmp\"\nmv \"" + root() +
                      "/opened.tmp\" \"" + root() + "/opened\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
  }
  std::string WaitForOpened() {
    // Waits at most 500 x 10 ms = 5 seconds; after that the file cannot be read, the result is
    // empty and the comparison fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(root() + "/opened"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(root() + "/opened");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
};

TEST_F(ShellExecuteTest, MissingFileAndMissingOpener) {
  platform::shell::SetDesktopOpener(RecordingOpener());
  std::string missing = platform::WindowsPath(root() + "/nothing.doc");
  SetLastError(0);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", missing.c_str(), nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  // An empty name counts as a missing file, even with the default verb.
  EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, "", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);

  Write(root() + "/a.txt", "x");
  std::string present = platform::WindowsPath(root() + "/a.txt");
  // The file exists, so the unsupported verb alone causes the error.
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", present.c_str(), nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
  platform::shell::SetDesktopOpener(root() + "/no-such-opener");
  SetLastError(0);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", present.c_str(), nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_ASSOCIATION);
}

TEST_F(ShellExecuteTest, OpensFilesRelativeToTheFolderAndAddresses) {
  platform::shell::SetDesktopOpener(RecordingOpener());
  Write(root() + "/" + U8(u8"照片") + "/" + U8(u8"婚纱.jpg"), "x");
  std::string folder = platform::WindowsPath(root() + "/" + U8(u8"照片"));
  EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "婚纱.jpg", nullptr, folder.c_str(), SW_SHOW)), 32);
  EXPECT_EQ(WaitForOpened(), root() + "/" + U8(u8"照片") + "/" + U8(u8"婚纱.jpg"));

  // Without this the next wait would return at once with the previous result.
  std::filesystem::remove(root() + "/opened");
  SHELLEXECUTEINFOA info = {};
  info.cbSize = 60;
  info.lpVerb = "open";
  info.lpFile = "http://www.example.com/预约";
  ASSERT_TRUE(ShellExecuteExA(&info));
  EXPECT_GT(Code(info.hInstApp), 32);
  EXPECT_EQ(WaitForOpened(), "http://www.example.com/" + U8(u8"预约"));
}

TEST(AppBarTest, BottomStripNeverHidden) {
  APPBARDATA abd = {};
  abd.cbSize = 36;
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &abd) & ABS_AUTOHIDE, 0u);
  ASSERT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &abd));
  EXPECT_EQ(abd.uEdge, (UINT)ABE_BOTTOM);
  EXPECT_EQ(abd.rc.bottom - abd.rc.top, 30);
  EXPECT_EQ(abd.rc.bottom, 800);
  EXPECT_EQ(abd.rc.right, 1280);
  platform::shell::SetTaskbarGeometry(1024, 768, 40);
  ASSERT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &abd));
  // The strip sits at the bottom: 768 - 40 = 728.
  EXPECT_EQ(abd.rc.top, 728);
  EXPECT_EQ(abd.rc.right, 1024);
  // A height of 0 restores the default screen for later tests.
  platform::shell::SetTaskbarGeometry(0, 0, 0);
  ASSERT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &abd));
  EXPECT_EQ(abd.rc.bottom, 800);
  EXPECT_FALSE(SHAppBarMessage(ABM_GETTASKBARPOS, nullptr));
}

}  // namespace
