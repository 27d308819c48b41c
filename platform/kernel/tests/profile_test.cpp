/*
 * Checks the profile functions, which read and write INI files in GBK with CRLF line ends. The
 * fixture writes one sample file, and the tests reach it through a Windows path that differs in
 * case from the file on disk, then compare returned text, returned counts or the file's bytes. A
 * name with a folder is resolved from the current folder, while a bare name goes to the
 * configuration folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/kernel/profile.h"
#include "platform/kernel/tests/file_testutil.h"

namespace {

class ProfileTest : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    ASSERT_EQ(chdir(root().c_str()), 0);
    file_ = root() + "/P_FMT";
    ASSERT_EQ(mkdir(file_.c_str(), 0755), 0);
    file_ += "/PING_ZHENG.ini";
    // The sample holds what a parser can trip over: a comment, blanks around a key and its value,
    // a hexadecimal number, a quoted value with blanks inside, an empty line and a section named
    // in Chinese.
    filetest::WriteHostFile(file_,
                            "; 凭证格式\r\n"
                            "[Page]\r\n"
                            "  Width = 210 \r\n"
                            "Height=0x20\r\n"
                            "Title=\"  引号  \"\r\n"
                            "\r\n"
                            "[字段]\r\n"
                            "姓名=10,20\r\n");
  }
  // The default "?" tells a missing key from one whose value is empty.
  std::string Get(const char* section, const char* key, const char* def = "?") {
    char buf[256];
    GetPrivateProfileStringA(section, key, def, buf, sizeof(buf), kFile);
    return buf;
  }
  static constexpr const char* kFile = "p_fmt\\ping_zheng.INI";
  std::string file_;
};

// Walks a list of null-terminated strings up to the empty string that ends it, so "a", "b" becomes
// "a|b|". The buffer must end in two nulls, or the walk runs past it.
std::string List(const char* buf) {
  std::string out;
  for (const char* p = buf; *p; p += strlen(p) + 1) out += std::string(p) + "|";
  return out;
}

TEST_F(ProfileTest, ReadsValuesAndLists) {
  EXPECT_EQ(Get("page", "WIDTH"), "210");
  // The quotes are removed and the blanks inside them stay; an unquoted value or a default loses
  // its trailing blanks.
  EXPECT_EQ(Get("Page", "Title"), "  引号  ");
  EXPECT_EQ(Get("字段", "姓名"), "10,20");
  EXPECT_EQ(Get("Page", "missing", "dflt  "), "dflt");
  EXPECT_EQ(Get("Page", "missing", nullptr), "");
  EXPECT_EQ(Get("nosection", "x"), "?");
  EXPECT_EQ(GetPrivateProfileIntA("Page", "Width", 5, kFile), 210u);
  EXPECT_EQ(GetPrivateProfileIntA("Page", "Height", 5, kFile), 32u);
  // The result is unsigned, so a default of -3 comes back as 4294967293.
  EXPECT_EQ(GetPrivateProfileIntA("Page", "missing", -3, kFile), static_cast<UINT>(-3));

  char buf[64];
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof(buf), kFile);
  EXPECT_EQ(List(buf), "Page|字段|");
  // The count includes the null after each name but not the last one that ends the list: 4 + 1 for
  // Page and 4 + 1 for the two GBK characters make 10.
  EXPECT_EQ(n, strlen("Page") + 1 + strlen("字段") + 1);
  n = GetPrivateProfileStringA("PAGE", nullptr, "", buf, sizeof(buf), kFile);
  EXPECT_EQ(List(buf), "Width|Height|Title|");
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buf, sizeof(buf), kFile), strlen("Page") + 1 + strlen("字段") + 1);
  n = GetPrivateProfileSectionA("page", buf, sizeof(buf), kFile);
  // A whole section is returned with the blanks around "=" removed but, unlike a single value,
  // with its quotes kept.
  EXPECT_EQ(List(buf), "Width=210|Height=0x20|Title=\"  引号  \"|");
}

TEST_F(ProfileTest, TruncationRules) {
  char buf[8];
  // A cut value returns nSize - 1 and never splits a GBK character.
  EXPECT_EQ(GetPrivateProfileStringA("Page", "Title", "", buf, 6, kFile), 5u);
  // Five bytes would hold two blanks, one character and half of the next. The half is dropped, so
  // the text has four bytes although 5 is returned.
  EXPECT_STREQ(buf, "  引");
  EXPECT_EQ(GetPrivateProfileStringA("Page", "Title", "", buf, 4, kFile), 3u);
  EXPECT_STREQ(buf, "  ");
  // A cut list returns nSize - 2 and still ends in two nulls.
  EXPECT_EQ(GetPrivateProfileStringA("Page", nullptr, "", buf, 8, kFile), 6u);
  // "Width" and its null fill six bytes; the last two bytes of the buffer are the closing nulls,
  // so no part of "Height" shows.
  EXPECT_STREQ(buf, "Width");
  EXPECT_EQ(buf[6], 0);
  EXPECT_EQ(buf[7], 0);
  EXPECT_EQ(GetPrivateProfileStringA("Page", "Width", "", buf, 0, kFile), 0u);
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
  // An existing key is found without regard to case and keeps the file's spelling, so the line
  // becomes Height=297. A new key goes after the section's last key, before the empty line, and a
  // new section goes to the end.
  ASSERT_TRUE(WritePrivateProfileStringA("PAGE", "height", "297", kFile));
  ASSERT_TRUE(WritePrivateProfileStringA("page", "新键", "新值", kFile));
  ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", kFile));
  // A null value deletes the key and a null key deletes the whole section. Deleting a key that is
  // not there still succeeds.
  ASSERT_TRUE(WritePrivateProfileStringA("Page", "Title", nullptr, kFile));
  ASSERT_TRUE(WritePrivateProfileStringA("字段", nullptr, nullptr, kFile));
  ASSERT_TRUE(WritePrivateProfileStringA("Page", "nothing", nullptr, kFile));
  EXPECT_EQ(filetest::ReadHostFile(file_),
            "; 凭证格式\r\n"
            "[Page]\r\n"
            "  Width = 210 \r\n"
            "Height=297\r\n"
            "新键=新值\r\n"
            "\r\n"
            "[New]\r\n"
            "k=v\r\n");
  // The literal's own terminator follows the written \0, which gives the two nulls that end the
  // list. The call replaces the whole section, so k is gone afterwards.
  const char section[] = "a=1\0b=2\0";
  ASSERT_TRUE(WritePrivateProfileSectionA("new", section, kFile));
  EXPECT_EQ(Get("New", "k"), "?");
  EXPECT_EQ(Get("New", "b"), "2");
}

TEST_F(ProfileTest, BareNamesLiveInTheConfigurationFolder) {
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "值", "tams.ini"));
  EXPECT_EQ(filetest::ReadHostFile(root() + "/config/tams/tams.ini"), "[S]\r\nk=值\r\n");
  // The functions without a file argument work on win.ini in the same folder.
  ASSERT_TRUE(WriteProfileStringA("Windows", "Device", "printer"));
  char buf[32];
  EXPECT_EQ(GetProfileStringA("windows", "device", "", buf, sizeof(buf)), 7u);
  EXPECT_STREQ(buf, "printer");
  EXPECT_EQ(GetProfileIntA("windows", "missing", 9), 9u);
  EXPECT_EQ(filetest::ReadHostFile(root() + "/config/tams/win.ini"), "[Windows]\r\nDevice=printer\r\n");
  // Wide forms see the same GBK file.
  WCHAR w[16];
  // The wide form counts UTF-16 units: the value is two bytes in GBK but one unit here.
  EXPECT_EQ(GetPrivateProfileStringW(u"s", u"K", u"", w, 16, u"tams.ini"), 1u);
  EXPECT_EQ(std::u16string(w), u"值");
  // A missing file is created, a missing folder is not, so the write fails.
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "nodir\\x.ini"));
}

}  // namespace
