/*
 * Checks that special folders resolve to the desktop's folders and come back as Windows paths,
 * alike through the narrow, wide and item-list calls. The scratch home supplies the config and
 * data folders, and a user-dirs.dirs file written by the test names the user's own. Missing,
 * created and unknown folders are each covered, as is the folder picker's cancelled answer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/codepage.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shlobj.h"
#include "shell_testutil.h"

namespace {

using shelltest::U8;

class FoldersTest : public shelltest::ScratchHome {};

TEST_F(FoldersTest, AppDataInWindowsFormThroughEveryEntry) {
  const std::string expected = platform::WindowsPath(root() + "/config");
  // Linux paths outside any other mapping appear under drive Z:, so the scratch home must too.
  ASSERT_EQ(expected.substr(0, 3), "Z:\\");
  char path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(path, expected);
  // It always exists, so a program can make its own folder in it at once.
  EXPECT_TRUE(std::filesystem::is_directory(root() + "/config"));
  std::string own = expected + "\\影楼客户管理";
  EXPECT_TRUE(CreateDirectoryA(own.c_str(), nullptr));

  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(path, expected);

  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &pidl), S_OK);
  ASSERT_NE(pidl, nullptr);
  ASSERT_TRUE(SHGetPathFromIDListA(pidl, path));
  EXPECT_EQ(path, expected);
  WCHAR wide[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, wide));
  // The wide path must equal the narrow one converted from code page 936.
  EXPECT_EQ(std::u16string(wide), platform::GbkToUtf16(expected));
  LPMALLOC malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
  // The item list is task memory owned by the caller, who frees it through the shell's allocator
  // and then releases the allocator.
  malloc->Free(pidl);
  malloc->Release();
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
}

TEST_F(FoldersTest, UserFoldersFollowTheDesktopsNames) {
  // $HOME stands for the scratch home, so the documents folder becomes root()/文档. Neither folder
  // is created here.
  Write(root() + "/config/user-dirs.dirs",
        "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/" + U8(u8"文档") + "\"\nXDG_DESKTOP_DIR=\"$HOME/" +
            U8(u8"桌面") + "\"\n");
  char path[MAX_PATH];
  // Not there yet: the narrow form says S_FALSE, the wide one E_FAIL.
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), S_FALSE);
  WCHAR wide[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, wide), E_FAIL);
  EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE));
  // This flag skips the existence check, so the call succeeds while the folder is still missing;
  // it has to come before the creating call.
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, path), S_OK);

  // Creates the folder, which lets the wide call further down succeed without the flag.
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(path, platform::WindowsPath(root() + "/" + U8(u8"文档")));
  EXPECT_TRUE(std::filesystem::is_directory(root() + "/" + U8(u8"文档")));
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, TRUE));
  EXPECT_EQ(path, platform::WindowsPath(root() + "/" + U8(u8"桌面")));
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, wide), S_OK);
  EXPECT_EQ(std::u16string(wide), platform::WindowsPathW(root() + "/" + U8(u8"文档")));

  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path), S_OK);
  EXPECT_EQ(path, platform::WindowsPath(root() + "/data"));
  // The written file has no entry for templates, so the default name under the home folder
  // applies.
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_TEMPLATES | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(path, platform::WindowsPath(root() + "/Templates"));
  // These must be present without CSIDL_FLAG_CREATE.
  for (int csidl : {CSIDL_COMMON_APPDATA, CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_FONTS, CSIDL_PROGRAM_FILES})
    EXPECT_EQ(SHGetFolderPathA(nullptr, csidl, nullptr, 0, path), S_OK) << csidl;

  EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7E, nullptr, 0, path), E_INVALIDARG);
  // Starts as a non-null junk value to prove that a failed call clears it.
  LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7E, &pidl), E_INVALIDARG);
  EXPECT_EQ(pidl, nullptr);
}

TEST(FolderPickerTest, AnswersAsCancelledUntilDialogsExist) {
  // Starts non-empty so the test can see the picker clear the name when it answers as cancelled.
  char name[MAX_PATH] = "x";
  BROWSEINFOA bi = {};
  bi.pszDisplayName = name;
  EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
  EXPECT_STREQ(name, "");
}

}  // namespace
