/*
 * Checks resource lookup and loading against two sources: the resources built into the test
 * program, and a small module that the ResourceModule fixture compiles into a temporary directory.
 * Lookups yield an HRSRC, which Bytes turns into a string for comparison; strings and enumerations
 * go through their own calls. The program tests share no state, while the module tests take dir_
 * and path_ from SetUp, which must have written the module before LoadLibraryExA opens it.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/kernel/paths.h"
#include "platform/resources/rc/rc.h"
#include "data/embedded.h"

namespace {

// Copies exactly SizeofResource bytes, so embedded zeros survive and a comparison also checks the
// length.
std::string Bytes(HMODULE h, HRSRC r) {
  HGLOBAL g = LoadResource(h, r);
  auto* p = static_cast<const char*>(LockResource(g));
  return std::string(p, SizeofResource(h, r));
}

// A u8 literal is made of char8_t, which std::string does not accept; the cast keeps the UTF-8
// bytes unchanged.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(ProgramResources, CustomResourceByIdAndLanguage) {
  HMODULE self = GetModuleHandleA(nullptr);
  // Without a language the thread's (Chinese) comes first.
  HRSRC zh = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_NOTE), "TEXTFILE");
  ASSERT_NE(zh, nullptr);
  EXPECT_EQ(Bytes(self, zh), U8(u8"中文说明"));
  struct Case {
    WORD lang;
    const char8_t* text;
  };
  const Case cases[] = {
      {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), u8"English note"},
      {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), u8"中文说明"},
      {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), u8"中文说明"},
      {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), u8"中文说明"},  // absent: the default search
  };
  for (const Case& c : cases) {
    // Type and name are given in their other spellings: lower case, and "#301" as the decimal text
    // form of an integer id.
    HRSRC r = FindResourceExA(self, "textfile", "#301", c.lang);
    ASSERT_NE(r, nullptr) << c.lang;
    EXPECT_EQ(Bytes(self, r), U8(c.text)) << c.lang;
  }
  // Comparing handles rather than contents shows that the wide lookup reaches the very same entry.
  EXPECT_EQ(FindResourceW(self, MAKEINTRESOURCEW(IDR_NOTE), u"TextFile"), zh);
  // Cleared first, so the code read below must come from the failed lookup. The next failure
  // expects a different code, so a leftover value could not satisfy it.
  SetLastError(0);
  EXPECT_EQ(FindResourceA(self, MAKEINTRESOURCEA(IDR_NOTE + 99), "TEXTFILE"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResourceA(self, MAKEINTRESOURCEA(IDR_NOTE), "PNG"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_TYPE_NOT_FOUND);
}

TEST(ProgramResources, BitmapIsADibWithoutFileHeader) {
  HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_TINY), RT_BITMAP);
  ASSERT_NE(r, nullptr);
  std::string dib = Bytes(nullptr, r);
  // A bitmap file's own header would add 14 bytes, giving 70, and would push the 40 of biSize away
  // from offset 0.
  ASSERT_EQ(dib.size(), 56u);
  DWORD biSize, width;
  std::memcpy(&biSize, dib.data(), 4);
  std::memcpy(&width, dib.data() + 4, 4);
  EXPECT_EQ(biSize, 40u);
  EXPECT_EQ(width, 2u);
}

TEST(ProgramResources, InlineDataAndExpressionIds) {
  HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_DATA), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  // Six bytes of numbers and six of text make 12. The length is explicit because the data holds
  // zeros, and the literal is split because "\x00abc" would read a, b and c as further hex digits.
  EXPECT_EQ(Bytes(nullptr, r), std::string("\x01\x00\x02\x00\x00\x00" "abc\0d\0", 12));
  r = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_SHIFTED | 0x20), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Bytes(nullptr, r), "BA");
  // RT_RCDATA is type 10, so this searches the same type as the lookups above, now by a name in
  // lower case.
  r = FindResourceA(nullptr, "named_one", MAKEINTRESOURCEA(10));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Bytes(nullptr, r), "x");
}

TEST(ProgramResources, StringTables) {
  char buf[64];
  // The narrow result counts bytes without the terminator: five characters of two bytes each give
  // 10.
  EXPECT_EQ(LoadStringA(nullptr, IDS_HELLO, buf, sizeof buf), 10);
  EXPECT_STREQ(buf, "你好，世界");  // GBK, as every narrow literal here
  EXPECT_EQ(LoadStringA(nullptr, IDS_SECOND, buf, sizeof buf), 11);
  EXPECT_STREQ(buf, "second\tline");
  EXPECT_EQ(LoadStringA(nullptr, IDS_FAR, buf, sizeof buf), 8);
  // Truncated with the terminator, never half a character.
  EXPECT_EQ(LoadStringA(nullptr, IDS_HELLO, buf, 5), 4);
  EXPECT_STREQ(buf, "你好");
  // Four bytes leave three for text. The second character would need bytes three and four, so one
  // character, two bytes, is returned.
  EXPECT_EQ(LoadStringA(nullptr, IDS_HELLO, buf, 4), 2);
  EXPECT_STREQ(buf, "你");
  // Old text in the buffer shows that a missing string still writes an empty one.
  std::strcpy(buf, "old");
  EXPECT_EQ(LoadStringA(nullptr, IDS_HELLO + 50, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");

  WCHAR wbuf[8];
  // The wide form counts UTF-16 units, so the same text gives 5, and a buffer of 3 holds two
  // characters and the terminator.
  EXPECT_EQ(LoadStringW(nullptr, IDS_HELLO, wbuf, 8), 5);
  EXPECT_EQ(std::u16string(wbuf), u"你好，世界");
  EXPECT_EQ(LoadStringW(nullptr, IDS_HELLO, wbuf, 3), 2);
  EXPECT_EQ(std::u16string(wbuf), u"你好");
  // Length 0: a read-only pointer into the resource itself.
  const WCHAR* direct = nullptr;
  EXPECT_EQ(LoadStringW(nullptr, IDS_SECOND, reinterpret_cast<LPWSTR>(&direct), 0), 11);
  ASSERT_NE(direct, nullptr);
  // The length is passed because nothing here promises a terminator after text that lies inside
  // the resource.
  EXPECT_EQ(std::u16string(direct, 11), u"second\tline");

  CString s("unchanged");
  // Unlike LoadStringA, a failed CString load keeps the former contents.
  EXPECT_FALSE(s.LoadString(IDS_HELLO + 50));
  EXPECT_EQ(s, "unchanged");
  EXPECT_TRUE(s.LoadString(IDS_HELLO));
  EXPECT_EQ(s, "你好，世界");
  CStringW w;
  EXPECT_TRUE(w.LoadString(IDS_HELLO));
  EXPECT_EQ(w, u"你好，世界");
}

TEST(ProgramResources, Enumeration) {
  std::vector<std::string> types;
  // The lambda captures nothing so that it converts to a plain function pointer; the vector
  // travels through the LONG_PTR argument instead.
  EnumResourceTypesA(
      nullptr,
      [](HMODULE, LPSTR type, LONG_PTR p) -> BOOL {
        auto* v = reinterpret_cast<std::vector<std::string>*>(p);
        // An integer id arrives as the pointer value itself, so it must be recognised before
        // std::string would read from it as an address.
        v->push_back(IS_INTRESOURCE(type) ? "#" + std::to_string((ULONG_PTR)type) : std::string(type));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&types));
  // Named types first, then ids ascending.
  EXPECT_EQ(types, (std::vector<std::string>{"TEXTFILE", "#2", "#4", "#5", "#6", "#9", "#10", "#240", "#241"}));

  std::vector<std::string> names;
  EnumResourceNamesA(
      nullptr, RT_RCDATA,
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR p) -> BOOL {
        auto* v = reinterpret_cast<std::vector<std::string>*>(p);
        v->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string((ULONG_PTR)name) : std::string(name));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&names));
  EXPECT_EQ(names, (std::vector<std::string>{"NAMED_ONE", "#302", "#437"}));

  std::vector<WORD> langs;
  EXPECT_TRUE(EnumResourceLanguagesA(
      nullptr, "TEXTFILE", MAKEINTRESOURCEA(IDR_NOTE),
      [](HMODULE, LPCSTR, LPCSTR, WORD lang, LONG_PTR p) -> BOOL {
        reinterpret_cast<std::vector<WORD>*>(p)->push_back(lang);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&langs)));
  // US English (0x0409) comes before simplified Chinese (0x0804).
  EXPECT_EQ(langs, (std::vector<WORD>{0x0409, 0x0804}));

  // A callback answering FALSE stops the enumeration.
  int calls = 0;
  // The counter goes to 1 and 1 < 2 continues; it goes to 2 and 2 < 2 stops, so there are two
  // calls and the enumeration itself returns FALSE.
  EXPECT_FALSE(EnumResourceTypesA(
      nullptr, [](HMODULE, LPSTR, LONG_PTR p) -> BOOL { return ++*reinterpret_cast<int*>(p) < 2; },
      reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(calls, 2);
}

// A resource module file written by the compiler, loaded as a data file the
// way the skin package is.
class ResourceModule : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams_res_XXXXXX";
    // mkdtemp fills in the X characters in place, so the template must be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // compiler needs it.
    std::ofstream(dir_ + "/skin.ini") << "[Skin]\nName=Test\n";
    const std::string script = R"(// GBK text: the default code page
LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL
NORMALRED_INI TEXTFILE "skin.ini"
STRINGTABLE BEGIN 17 "皮肤" END
)";
    // No skin.rc is written: the script is passed as text, and the path names the directory that
    // holds skin.ini.
    rc::Result r = rc::CompileText(script, dir_ + "/skin.rc", rc::Options{});
    path_ = dir_ + "/Tarnwell.twstyles";
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(r.res.data()), (std::streamsize)r.res.size());
  }
  // rmdir removes only an empty directory, so a test that creates another file must delete it too.
  void TearDown() override {
    unlink((dir_ + "/skin.ini").c_str());
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_, path_;
};

TEST_F(ResourceModule, FindsItsResources) {
  // This test loads by the Windows form of the path; the damaged-file test passes the host path
  // directly.
  std::string winPath = platform::WindowsPath(path_);
  HMODULE h = LoadLibraryExA(winPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(h, nullptr);
  HRSRC r = FindResourceA(h, "NormalRed_ini", "TEXTFILE");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Bytes(h, r), "[Skin]\nName=Test\n");
  // A neutral-language resource answers every language.
  EXPECT_EQ(FindResourceExA(h, "TEXTFILE", "NORMALRED_INI", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), r);
  char buf[16];
  EXPECT_EQ(LoadStringA(h, 17, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "皮肤");
  // The program's own resources are not the module's.
  EXPECT_EQ(FindResourceA(h, MAKEINTRESOURCEA(IDR_NOTE), "TEXTFILE"), nullptr);
  EXPECT_EQ(LoadStringA(h, IDS_HELLO, buf, sizeof buf), 0);
  EXPECT_TRUE(FreeLibrary(h));
  // After FreeLibrary the old handle must find nothing.
  EXPECT_EQ(FindResourceA(h, "NORMALRED_INI", "TEXTFILE"), nullptr);
}

TEST_F(ResourceModule, DamagedFileKeepsWhatIsIntact) {
  // Cut the file inside its last record: the records before it still load,
  // nothing reads past the end.
  std::ifstream in(path_, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::ofstream(path_, std::ios::binary | std::ios::trunc).write(all.data(), (std::streamsize)all.size() - 6);
  HMODULE h = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(FindResourceA(h, "NORMALRED_INI", "TEXTFILE"), nullptr);
  char buf[16];
  // The string table is last in the script, so the cut of 6 bytes falls in it and string 17 is
  // gone.
  EXPECT_EQ(LoadStringA(h, 17, buf, sizeof buf), 0);
  FreeLibrary(h);
}

}  // namespace
