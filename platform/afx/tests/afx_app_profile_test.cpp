// The application object's settings (registry and INI), the recent-file
// list, the command line and worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afx/afx_win.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/registry_writes.h"

namespace {

class TestWinApp : public CWinApp {
 public:
  TestWinApp() : CWinApp("相册管家") {}
};

class AfxAppProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("afx_app_profile_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const char* old = getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    platform::ResetRegistryForTests();
    app_ = new TestWinApp;
    app_->SetCurrentHandles();
  }
  void TearDown() override {
    delete app_;
    if (had_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    platform::ResetRegistryForTests();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string old_;
  bool had_ = false;
  TestWinApp* app_ = nullptr;
};

// The same checks over both stores.
void ExerciseProfile(CWinApp* app) {
  EXPECT_EQ(app->GetProfileInt("设置", "Count", 7), 7u);
  EXPECT_TRUE(app->WriteProfileInt("设置", "Count", -3));
  EXPECT_EQ((int)app->GetProfileInt("设置", "Count", 7), -3);

  EXPECT_EQ(app->GetProfileString("设置", "Name", "默认"), CString("默认"));
  EXPECT_EQ(app->GetProfileString("设置", "Name"), CString(""));
  EXPECT_TRUE(app->WriteProfileString("设置", "Name", "影楼"));
  EXPECT_EQ(app->GetProfileString("设置", "Name", "默认"), CString("影楼"));
  // A null value deletes the entry.
  EXPECT_TRUE(app->WriteProfileString("设置", "Name", nullptr));
  EXPECT_EQ(app->GetProfileString("设置", "Name", "默认"), CString("默认"));

  BYTE data[] = {0x00, 0x7F, 0x80, 0xFF, 0x12};
  EXPECT_TRUE(app->WriteProfileBinary("设置", "Blob", data, sizeof data));
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  ASSERT_TRUE(app->GetProfileBinary("设置", "Blob", &pData, &nBytes));
  ASSERT_EQ(nBytes, sizeof data);
  EXPECT_EQ(memcmp(pData, data, sizeof data), 0);
  delete[] pData;
  EXPECT_FALSE(app->GetProfileBinary("设置", "Missing", &pData, &nBytes));
  EXPECT_EQ(pData, nullptr);
  EXPECT_EQ(nBytes, 0u);

  // A null entry deletes the whole section.
  EXPECT_TRUE(app->WriteProfileString("设置", nullptr, nullptr));
  EXPECT_EQ(app->GetProfileInt("设置", "Count", 7), 7u);
}

TEST_F(AfxAppProfile, IniFileWithoutARegistryKey) {
  EXPECT_EQ(app_->m_pszRegistryKey, nullptr);
  EXPECT_NE(std::string(app_->m_pszProfileName).find(".INI"), std::string::npos);
  ExerciseProfile(app_);
  // Values written land in the INI file.
  app_->WriteProfileString("Sec", "Key", "Value");
  char buf[64] = {};
  ::GetPrivateProfileStringA("Sec", "Key", "", buf, sizeof buf, app_->m_pszProfileName);
  EXPECT_STREQ(buf, "Value");
  // A hand-edited binary value that is not in the stored form is refused.
  app_->WriteProfileString("Sec", "Bad", "AZ");
  LPBYTE p = nullptr;
  UINT n = 0;
  EXPECT_FALSE(app_->GetProfileBinary("Sec", "Bad", &p, &n));
  EXPECT_EQ(p, nullptr);
}

TEST_F(AfxAppProfile, RegistryUnderTheRegistryKey) {
  app_->SetRegistryKey("婚纱影楼");
  EXPECT_STREQ(app_->m_pszProfileName, "相册管家");
  ExerciseProfile(app_);
  app_->WriteProfileInt("Window", "Left", 120);
  HKEY hKey = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\婚纱影楼\\相册管家\\Window", 0, KEY_READ, &hKey),
            ERROR_SUCCESS);
  DWORD dwValue = 0, dwType = 0, cb = sizeof dwValue;
  EXPECT_EQ(::RegQueryValueExA(hKey, "Left", nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cb),
            ERROR_SUCCESS);
  EXPECT_EQ(dwType, (DWORD)REG_DWORD);
  EXPECT_EQ(dwValue, 120u);
  ::RegCloseKey(hKey);
}

TEST_F(AfxAppProfile, ReadingAFreshProfileWritesNothing) {
  // A fresh profile is read at every start (the recent files, the preview
  // pages): the reads leave the registry's file as they found it, where
  // making the keys they read would write it, and wait for the disk.
  app_->SetRegistryKey("婚纱影楼");
  const std::filesystem::path file = platform::RegistryHostPath();
  app_->LoadStdProfileSettings(4);
  EXPECT_EQ(app_->GetProfileInt("设置", "Count", 7), 7u);
  EXPECT_EQ(app_->GetProfileString("设置", "Name", "默认"), CString("默认"));
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  EXPECT_FALSE(app_->GetProfileBinary("设置", "Blob", &pData, &nBytes));
  EXPECT_FALSE(std::filesystem::exists(file)) << file;
  // A value written is read back as before, from its section's key.
  ASSERT_TRUE(app_->WriteProfileInt("设置", "Count", 5));
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(app_->GetProfileInt("设置", "Count", 7), 5u);
  HKEY key = nullptr;
  EXPECT_NE(
      ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\婚纱影楼\\相册管家\\Recent File List", 0, KEY_READ, &key),
      ERROR_SUCCESS);
}

TEST_F(AfxAppProfile, RecentFilesKeepOrderAndRoundTrip) {
  app_->SetRegistryKey("婚纱影楼");
  {
    // A first start reads the list and writes nothing.
    storetest::RegistryWrites writes;
    app_->LoadStdProfileSettings(3);
    EXPECT_EQ(app_->GetProfileInt("Settings", "PreviewPages", 5), 5u);
    EXPECT_EQ(writes.Count(), 0);
  }
  CRecentFileList* mru = app_->m_pRecentFileList;
  ASSERT_NE(mru, nullptr);
  mru->Add("Z:\\data\\a.db");
  mru->Add("Z:\\data\\b.db");
  mru->Add("Z:\\data\\c.db");
  mru->Add("z:\\DATA\\A.DB");  // the same file, differently cased: moves to the top
  mru->Add("Z:\\data\\d.db");  // pushes the oldest out
  EXPECT_EQ(CString((*mru)[0]).CompareNoCase("Z:\\data\\d.db"), 0);
  EXPECT_EQ(CString((*mru)[1]).CompareNoCase("Z:\\data\\a.db"), 0);
  EXPECT_EQ(CString((*mru)[2]).CompareNoCase("Z:\\data\\c.db"), 0);
  {
    // The list is rewritten whole: one write of the registry's file.
    storetest::RegistryWrites writes;
    app_->SaveStdProfileSettings();
    EXPECT_EQ(writes.Count(), 1);
  }
  {
    // Stored again as it is: the file is not written.
    storetest::RegistryWrites writes;
    app_->SaveStdProfileSettings();
    EXPECT_EQ(writes.Count(), 0);
  }
  EXPECT_EQ(app_->GetProfileString("Recent File List", "File1").CompareNoCase("Z:\\data\\d.db"), 0);
  EXPECT_EQ(app_->GetProfileString("Recent File List", "File4", "none"), CString("none"));

  CRecentFileList other(0, "Recent File List", "File%d", 3);
  other.ReadList();
  EXPECT_EQ(other[2].CompareNoCase("Z:\\data\\c.db"), 0);
  other.Remove(0);
  EXPECT_EQ(other[0].CompareNoCase("Z:\\data\\a.db"), 0);
  EXPECT_TRUE(other[2].IsEmpty());
}

TEST(AfxAppMru, DisplayNamesAreAbbreviated) {
  struct Case {
    const char* path;
    int max;
    const char* expect;
  } cases[] = {
      {"C:\\short.txt", 30, "C:\\short.txt"},
      {"C:\\one\\two\\three\\four\\file.txt", 24, "C:\\one\\...\\four\\file.txt"},
      {"C:\\one\\two\\three\\four\\file.txt", 10, "file.txt"},
      {"C:\\一二三四\\五六七八\\九十\\文件.txt", 24, "C:\\一二三四\\...\\文件.txt"},
  };
  for (const Case& c : cases) {
    char sz[MAX_PATH];
    strcpy(sz, c.path);
    AfxAbbreviateName(sz, c.max, TRUE);
    EXPECT_STREQ(sz, c.expect) << c.path;
    EXPECT_LE((int)strlen(sz), std::max(c.max, (int)strlen(c.expect)));
  }
}

// A file in the current folder is shown by its name alone, whether the
// folder is given with its trailing backslash or without it.
TEST(AfxAppMru, FilesOfTheCurrentFolderShowTheirNames) {
  CRecentFileList list(0, "Recent", "File%d", 3);
  list.Add("Z:\\data\\客户.db");
  for (const char* dir : {"Z:\\data", "Z:\\data\\", "z:\\DATA\\"}) {
    CString name;
    ASSERT_TRUE(list.GetDisplayName(name, 0, dir, (int)strlen(dir)));
    EXPECT_EQ(name, CString("客户.db")) << dir;
  }
  CString name;
  ASSERT_TRUE(list.GetDisplayName(name, 0, "Z:\\dat", 6));
  EXPECT_EQ(name, CString("Z:\\data\\客户.db"));
}

TEST(AfxAppCommandLine, ParamsSelectTheShellCommand) {
  struct Case {
    std::vector<std::pair<const char*, BOOL>> params;
    int command;
    const char* file;
  } cases[] = {
      {{}, CCommandLineInfo::FileNew, ""},
      {{{"客户.db", FALSE}}, CCommandLineInfo::FileOpen, "客户.db"},
      {{{"p", TRUE}, {"x.db", FALSE}}, CCommandLineInfo::FilePrint, "x.db"},
      {{{"RegServer", TRUE}}, CCommandLineInfo::AppRegister, ""},
      {{{"unregserver", TRUE}}, CCommandLineInfo::AppUnregister, ""},
      {{{"P", TRUE}}, CCommandLineInfo::FileNew, ""},  // shell verbs are case-sensitive
  };
  for (const Case& c : cases) {
    CCommandLineInfo info;
    for (size_t i = 0; i < c.params.size(); ++i)
      info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
    EXPECT_EQ((int)info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, CString(c.file));
  }
  CCommandLineInfo embedded;
  embedded.ParseParam("Embedding", TRUE, TRUE);
  EXPECT_TRUE(embedded.m_bRunEmbedded);
  EXPECT_FALSE(embedded.m_bShowSplash);
  AfxOleSetUserCtrl(TRUE);
}

TEST(AfxThreads, WorkerThreadRunsAndEnds) {
  static std::atomic<int> ran;
  static std::atomic<CWinThread*> seen;
  ran = 0;
  seen = nullptr;
  CWinThread* pThread = AfxBeginThread(
      [](LPVOID p) -> UINT {
        ran = *static_cast<int*>(p);
        seen = AfxGetThread();
        return 5;
      },
      new int(41), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;
  HANDLE h = pThread->m_hThread;
  EXPECT_EQ(ran.load(), 0);  // suspended until resumed
  pThread->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(ran.load(), 41);
  EXPECT_EQ(seen.load(), pThread);
  DWORD code = 0;
  ::GetExitCodeThread(h, &code);
  EXPECT_EQ(code, 5u);
  delete static_cast<int*>(pThread->m_pThreadParams);
  delete pThread;
}

}  // namespace
