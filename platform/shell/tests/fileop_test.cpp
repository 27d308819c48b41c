/*
 * Runs copy, move, rename and delete on real files in a scratch home, then queries file
 * information. Names go in as Windows paths packed into double-NUL lists, and results are checked
 * through the Linux paths. The steps of the first test build on each other, each using files left
 * by the one before, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kernel/fileapi.h"
#include "platform/kernel/paths.h"
#include "platform/shell/shellapi.h"
#include "shell_testutil.h"

namespace {

using shelltest::U8;
namespace fs = std::filesystem;

class FileOpTest : public shelltest::ScratchHome {
 protected:
  std::string Win(const std::string& rel) { return platform::WindowsPath(root() + "/" + rel); }
  // A double-NUL list of Windows names.
  static std::string List(std::initializer_list<std::string> names) {
    std::string out;
    // Adding the character '\0' stores a real NUL in the string. Names "a" and "b" become a, NUL,
    // b, NUL, and the return adds the closing NUL.
    for (const std::string& n : names) out += n + '\0';
    return out + '\0';
  }
  int Run(UINT func, const std::string& from, const std::string& to, FILEOP_FLAGS flags) {
    SHFILEOPSTRUCTA op = {};
    op.wFunc = func;
    op.pFrom = from.c_str();
    // Deletion has no target, so an empty list is passed as null.
    op.pTo = to.empty() ? nullptr : to.c_str();
    op.fFlags = flags | FOF_SILENT | FOF_NOCONFIRMATION;
    return SHFileOperationA(&op);
  }
};

TEST_F(FileOpTest, CopyMoveDeleteWithPatterns) {
  Write(root() + "/src/" + U8(u8"合同.doc"), "a");
  Write(root() + "/src/b.txt", "b");
  Write(root() + "/src/sub/c.txt", "c");
  // "*.*" also takes names without a dot, so the folder "sub" is copied with its contents; the
  // target folder does not exist yet.
  ASSERT_EQ(Run(FO_COPY, List({Win("src") + "\\*.*"}), List({Win("copy")}), 0), 0);
  EXPECT_TRUE(fs::exists(root() + "/copy/" + U8(u8"合同.doc")));
  EXPECT_TRUE(fs::exists(root() + "/copy/sub/c.txt"));

  // Source and target are the same file, so the copy must take a new name, here with the prefix
  // "复件 ".
  ASSERT_EQ(Run(FO_COPY, List({Win("src/b.txt")}), List({Win("src/b.txt")}), FOF_RENAMEONCOLLISION), 0);
  EXPECT_TRUE(fs::exists(root() + "/src/" + U8(u8"复件 b.txt")));

  // Of the three entries in "copy" only b.txt fits the pattern; "sub" must stay behind.
  ASSERT_EQ(Run(FO_MOVE, List({Win("copy") + "\\*.txt"}), List({Win("moved")}), FOF_FILESONLY), 0);
  EXPECT_TRUE(fs::exists(root() + "/moved/b.txt"));
  EXPECT_FALSE(fs::exists(root() + "/copy/b.txt"));
  EXPECT_TRUE(fs::exists(root() + "/copy/sub"));

  ASSERT_EQ(Run(FO_RENAME, List({Win("moved/b.txt")}), List({Win("moved/" + U8(u8"新.txt"))}), 0), 0);
  EXPECT_TRUE(fs::exists(root() + "/moved/" + U8(u8"新.txt")));

  // One list deletes a folder with its contents and a single file.
  ASSERT_EQ(Run(FO_DELETE, List({Win("copy"), Win("moved/" + U8(u8"新.txt"))}), "", 0), 0);
  EXPECT_FALSE(fs::exists(root() + "/copy"));
  EXPECT_FALSE(fs::exists(root() + "/moved/" + U8(u8"新.txt")));

  // Undoable deletion goes to the desktop's trash, with its record.
  ASSERT_EQ(Run(FO_DELETE, List({Win("src/b.txt")}), "", FOF_ALLOWUNDO), 0);
  EXPECT_FALSE(fs::exists(root() + "/src/b.txt"));
  // The trash lies in the user's data folder, which is root()/data in the scratch home.
  EXPECT_TRUE(fs::exists(root() + "/data/Trash/files/b.txt"));
  EXPECT_TRUE(fs::exists(root() + "/data/Trash/info/b.txt.trashinfo"));

  EXPECT_NE(Run(FO_DELETE, List({Win("nothing")}), "", 0), 0);
  EXPECT_NE(Run(FO_COPY, List({Win("nothing")}), List({Win("x")}), 0), 0);
  // The failed operations before this must leave other files alone.
  EXPECT_TRUE(fs::exists(root() + "/src/" + U8(u8"合同.doc")));
}

TEST_F(FileOpTest, FileInfo) {
  // Also creates "sub", which is what gives "dir" the SFGAO_HASSUBFOLDER attribute checked below.
  Write(root() + "/dir/sub/x", "");
  Write(root() + "/dir/" + U8(u8"报价.txt"), "");
  SHFILEINFOA info = {};
  ASSERT_NE(SHGetFileInfoA(Win("dir/" + U8(u8"报价.txt")).c_str(), 0, &info, sizeof(info),
                           SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES),
            0u);
  EXPECT_STREQ(info.szDisplayName, "报价.txt");
  // The type name is built from the extension in capitals.
  EXPECT_STREQ(info.szTypeName, "TXT 文件");
  EXPECT_FALSE(info.dwAttributes & SFGAO_FOLDER);
  ASSERT_NE(SHGetFileInfoA(Win("dir").c_str(), 0, &info, sizeof(info), SHGFI_ATTRIBUTES | SHGFI_TYPENAME), 0u);
  EXPECT_TRUE(info.dwAttributes & SFGAO_FOLDER);
  EXPECT_TRUE(info.dwAttributes & SFGAO_HASSUBFOLDER);
  EXPECT_STREQ(info.szTypeName, "文件夹");
  EXPECT_EQ(SHGetFileInfoA(Win("none").c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME), 0u);
  // With SHGFI_USEFILEATTRIBUTES the given attributes are used, so x.doc need not exist.
  ASSERT_NE(SHGetFileInfoA("x.doc", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                           SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME),
            0u);
  EXPECT_STREQ(info.szTypeName, "DOC 文件");
}

}  // namespace
