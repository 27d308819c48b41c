/*
 * Runs the ANSI path and string functions over text in code page 936, where the second byte of a
 * character can have the value of a backslash or a letter. The path tests cover separators beside
 * such bytes, ordinary paths with their edge cases, and shortening to a given size. The string
 * test does the same for searching, comparing, trimming and formatting, and the last test looks up
 * exported names through the loader. Functions that edit in place work on a local buffer, and
 * several steps carry on from the result of the step before, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/modules.h"
#include "platform/shell/shlwapi.h"

namespace {

// 誠 is 0xD5 0x5C in code page 936: its trail byte is a backslash.
const std::string kTrail5C = "誠";

TEST(PathFuncsTest, TrailByteIsNoSeparator) {
  // Pins the encoding of the literals: in UTF-8 this character has three bytes, none of them 0x5C,
  // and the checks below would prove nothing.
  ASSERT_EQ(kTrail5C, "\xD5\x5C");
  const std::string dir = "C:\\客户\\" + kTrail5C;  // ends in the trail byte
  const std::string file = dir + "\\婚纱" + kTrail5C + ".jpg";

  EXPECT_STREQ(PathFindFileNameA(file.c_str()), ("婚纱" + kTrail5C + ".jpg").c_str());
  EXPECT_STREQ(PathFindFileNameA(dir.c_str()), kTrail5C.c_str());
  EXPECT_STREQ(PathFindExtensionA(file.c_str()), ".jpg");

  char buf[MAX_PATH];
  strcpy(buf, dir.c_str());
  // A look at the last byte alone would find 0x5C and append nothing.
  ASSERT_NE(PathAddBackslashA(buf), nullptr);
  EXPECT_EQ(std::string(buf), dir + "\\");  // the trail byte did not count
  PathRemoveBackslashA(buf);
  EXPECT_EQ(std::string(buf), dir);
  PathRemoveBackslashA(buf);
  EXPECT_EQ(std::string(buf), dir);  // nor is it removed as one

  strcpy(buf, file.c_str());
  ASSERT_TRUE(PathRemoveFileSpecA(buf));
  EXPECT_EQ(std::string(buf), dir);
  ASSERT_TRUE(PathAppendA(buf, "相册.txt"));
  EXPECT_EQ(std::string(buf), dir + "\\相册.txt");
  // The two dots cancel 誠, the last part of dir, as one whole name.
  ASSERT_NE(PathCombineA(buf, dir.c_str(), "..\\新"), nullptr);
  EXPECT_EQ(std::string(buf), "C:\\客户\\新");

  strcpy(buf, file.c_str());
  PathStripPathA(buf);
  EXPECT_EQ(std::string(buf), "婚纱" + kTrail5C + ".jpg");
  PathRemoveExtensionA(buf);
  EXPECT_EQ(std::string(buf), "婚纱" + kTrail5C);
  ASSERT_TRUE(PathRenameExtensionA(buf, ".png"));
  EXPECT_EQ(std::string(buf), "婚纱" + kTrail5C + ".png");

  EXPECT_TRUE(PathMatchSpecA(("婚纱" + kTrail5C + ".JPG").c_str(), "*.txt; *.jpg"));
  EXPECT_FALSE(PathMatchSpecA(kTrail5C.c_str(), "*\\"));
  EXPECT_STREQ(StrChrA(file.c_str(), '\\'), file.c_str() + 2);
  // Behind this separator lies one more 0x5C, the trail byte in the file name, which a search by
  // bytes would return instead.
  EXPECT_EQ(StrRChrA(file.c_str(), nullptr, '\\'), file.c_str() + dir.size());
  // A two-byte character is passed with its lead byte in the high half: 0xD5, then 0x5C.
  EXPECT_EQ(StrChrA(kTrail5C.c_str(), 0xD55C), kTrail5C.c_str());
}

TEST(PathFuncsTest, PlainPathCases) {
  struct Case {
    const char* in;
    const char* removedSpec;
    BOOL removed;
  };
  const Case specs[] = {
      {"C:\\dir\\file.txt", "C:\\dir", TRUE}, {"C:\\file.txt", "C:\\", TRUE}, {"C:\\", "C:\\", FALSE},
      {"\\file", "\\", TRUE},                 {"file", "", TRUE},             {"C:\\dir\\", "C:\\dir", TRUE},
  };
  char buf[MAX_PATH];
  for (const Case& c : specs) {
    strcpy(buf, c.in);
    EXPECT_EQ(PathRemoveFileSpecA(buf), c.removed) << c.in;
    EXPECT_STREQ(buf, c.removedSpec) << c.in;
  }
  EXPECT_STREQ(PathCombineA(buf, "C:\\a\\b", "..\\.\\c"), "C:\\a\\c");
  EXPECT_STREQ(PathCombineA(buf, "C:\\a", "D:\\x"), "D:\\x");
  // A path rooted without a drive takes the drive of the first path; PathAppendA below joins \b
  // under C:\a instead.
  EXPECT_STREQ(PathCombineA(buf, "C:\\a", "\\x"), "C:\\x");
  EXPECT_STREQ(PathCombineA(buf, "C:\\a\\", "x"), "C:\\a\\x");
  strcpy(buf, "C:\\a");
  EXPECT_TRUE(PathAppendA(buf, "\\b"));
  EXPECT_STREQ(buf, "C:\\a\\b");
  // MAX_PATH characters leave no room for the terminator, so the append is refused and buf keeps
  // its text.
  std::string longName(MAX_PATH, 'x');
  EXPECT_FALSE(PathAppendA(buf, longName.c_str()));
  EXPECT_STREQ(buf, "C:\\a\\b");
  EXPECT_STREQ(PathFindExtensionA("C:\\my.dir\\file"), "");
  EXPECT_STREQ(PathFindExtensionA("a.tar.gz"), ".gz");
  // A blank after the dot means that what follows is no extension.
  EXPECT_STREQ(PathFindExtensionA("a. b"), "");
  EXPECT_TRUE(PathIsRelativeA("a\\b"));
  EXPECT_TRUE(PathIsRelativeA(""));
  EXPECT_FALSE(PathIsRelativeA("C:\\a"));
  EXPECT_FALSE(PathIsRelativeA("\\a"));
  EXPECT_FALSE(PathIsRelativeA("/usr/share"));
  strcpy(buf, "C:\\");
  PathRemoveBackslashA(buf);
  EXPECT_STREQ(buf, "C:\\");
  EXPECT_TRUE(PathMatchSpecA("README", "*.*"));
  EXPECT_TRUE(PathMatchSpecA("photo01.jpg", "photo??.JPG"));
  EXPECT_FALSE(PathMatchSpecA("photo1.jpg", "photo??.jpg"));
  EXPECT_TRUE(PathFileExistsA("/"));
  // The result is 0x10 and not TRUE, so a caller has to test for nonzero.
  EXPECT_EQ(PathIsDirectoryA("/"), (BOOL)0x10);
  EXPECT_FALSE(PathFileExistsA("/no/such/file/here"));
}

TEST(PathFuncsTest, CompactsToACharacterCount) {
  struct Case {
    const char* in;
    UINT cch;
    const char* out;
  };
  // cch includes the terminator: 20 allows 19 bytes, here 5 for C:\pa, 3 dots and 11 for
  // \sample.txt. With 9, five bytes remain beside the dots, enough for two hanzi but not for a
  // third.
  const Case cases[] = {
      {"C:\\path1\\path2\\sample.txt", 40, "C:\\path1\\path2\\sample.txt"},
      {"C:\\path1\\path2\\sample.txt", 20, "C:\\pa...\\sample.txt"},
      {"C:\\path1\\path2\\sample.txt", 10, "sample..."},
      {"C:\\照片\\客户资料\\张三.jpg", 16, "C:\\...\\张三.jpg"},
      {"C:\\a\\张三李四王五.jpg", 9, "张三..."},  // never half a hanzi
      {"C:\\a\\b.txt", 3, ".."},
  };
  char buf[MAX_PATH];
  for (const Case& c : cases) {
    ASSERT_TRUE(PathCompactPathExA(buf, c.in, c.cch, 0));
    EXPECT_STREQ(buf, c.out) << c.in << " " << c.cch;
    EXPECT_LT(strlen(buf), c.cch);
  }
  // The pixel form without a device measures 6 pixels a byte.
  strcpy(buf, "C:\\path1\\path2\\sample.txt");
  // 114 pixels hold 19 bytes with no terminator counted, hence the same text as a cch of 20 above.
  ASSERT_TRUE(PathCompactPathA(nullptr, buf, 6 * 19));
  EXPECT_STREQ(buf, "C:\\pa...\\sample.txt");
}

TEST(StrFuncsTest, DoubleByteAwareSearchAndTrim) {
  const char text[] = "客户Zhang三 abc";
  EXPECT_EQ(StrStrIA(text, "zHANG"), text + 4);
  // The offset counts bytes: 4 for two hanzi, 5 for Zhang, 2 for 三 and 1 for the blank.
  EXPECT_EQ(StrStrIA(text, "ABC"), text + 12);
  EXPECT_EQ(StrStrIA(text, "xyz"), nullptr);
  // Unlike strstr, an empty needle finds nothing.
  EXPECT_EQ(StrStrIA(text, ""), nullptr);
  EXPECT_EQ(StrStrA(text, "zhang"), nullptr);
  // 0xC4 0x41 is a hanzi whose trail byte is 'A': no match for "a" inside it.
  EXPECT_EQ(StrStrIA("\xC4\x41", "a"), nullptr);
  // The literal is split because \x41A would be read as a single escape.
  const char hanziA[] = "\xC4\x41" "A";
  EXPECT_EQ(StrChrA(hanziA, 'A'), hanziA + 2);

  EXPECT_EQ(StrCmpIA("Zhang三", "zhang三"), 0);
  EXPECT_LT(StrCmpIA("李四", "王五"), 0);
  EXPECT_EQ(StrCmpNIA("ABCdef", "abcXYZ", 3), 0);
  EXPECT_EQ(StrCmpNIA("张三丰", "张三李", 2), 0);

  char buf[32];
  strcpy(buf, "  \t客户 ");
  EXPECT_TRUE(StrTrimA(buf, " \t"));
  EXPECT_STREQ(buf, "客户");
  // The result tells whether anything was cut, and here nothing is left to cut.
  EXPECT_FALSE(StrTrimA(buf, " "));
  strcpy(buf, "　客户　");  // ideographic spaces
  EXPECT_TRUE(StrTrimA(buf, "　"));
  EXPECT_STREQ(buf, "客户");

  EXPECT_EQ(StrToIntA("123abc"), 123);
  EXPECT_EQ(StrToIntA("-42"), -42);
  EXPECT_EQ(StrToIntA("abc"), 0);

  // The size includes the terminator, so 7 of 10 bytes fit: two hanzi, the dash and two digits.
  // The result is the stored length, not the length wanted.
  EXPECT_EQ(wnsprintfA(buf, 8, "%s-%d", "客户", 12345), 7);
  EXPECT_STREQ(buf, "客户-12");
  EXPECT_EQ(wnsprintfA(buf, sizeof(buf), "%ld%%", 7), 2);
  EXPECT_STREQ(buf, "7%");
}

TEST(ShlwapiModuleTest, ExportsWithoutAutoComplete) {
  HMODULE shlwapi = LoadLibraryA("shlwapi.dll");
  ASSERT_NE(shlwapi, nullptr);
  EXPECT_EQ(GetProcAddress(shlwapi, "SHAutoComplete"), nullptr);
  for (const char* name : {"PathFileExistsA", "PathCompactPathExA", "StrCmpIA", "wnsprintfA", "SHDeleteKeyA"})
    EXPECT_NE(GetProcAddress(shlwapi, name), nullptr) << name;
  FreeLibrary(shlwapi);
  // Finds a module that is already loaded and takes no reference, so no FreeLibrary follows.
  HMODULE shell32 = GetModuleHandleA("SHELL32.dll");
  ASSERT_NE(shell32, nullptr);
  for (const char* name : {"SHGetSpecialFolderLocation", "SHGetPathFromIDListA", "SHGetFolderPathA", "ShellExecuteA",
                           "SHAppBarMessage", "SHFileOperationA", "SHGetFileInfoA", "SHGetMalloc"})
    EXPECT_NE(GetProcAddress(shell32, name), nullptr) << name;
}

}  // namespace
