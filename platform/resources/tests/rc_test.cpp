// The resource compiler: scripts compiled in-process, their .res images read
// back through a resource module.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/rc/rc.h"
#include "platform/resources/resources.h"

namespace {

// Each test compiles scripts inside its own temporary directory, loads the resulting .res as a
// data module and reads it back through the resource API. Files and modules are recorded as they
// are created so that TearDown can release them.
class Rc : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams_rc_XXXXXX";
    // mkdtemp replaces the X's in place, so the template has to be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    for (HMODULE h : loaded_) FreeLibrary(h);
    for (const auto& f : files_) unlink(f.c_str());
    // rmdir removes only an empty directory, so every file a test puts there must be listed in
    // files_.
    rmdir(dir_.c_str());
  }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // script refers to them.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    files_.push_back(dir_ + "/" + name);
  }
  // Compiles and loads the script as a resource module.
  HMODULE Compile(const std::string& script, rc::Options options = {}) {
    rc::Result r = rc::CompileText(script, dir_ + "/test.rc", options);
    // The number grows with files_, so repeated calls in one test get separate files: out0.res,
    // then out1.res, and so on.
    std::string out = dir_ + "/out" + std::to_string(files_.size()) + ".res";
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(r.res.data()), (std::streamsize)r.res.size());
    files_.push_back(out);
    HMODULE h = LoadLibraryExA(out.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (h) loaded_.push_back(h);
    return h;
  }
  // Takes the name before the type, the reverse of FindResourceExA. The result is built with an
  // explicit length, so zero bytes inside the data are kept.
  std::string Data(HMODULE h, LPCSTR name, LPCSTR type, WORD lang = 0) {
    HRSRC r = FindResourceExA(h, type, name, lang);
    if (!r) return "<missing>";
    return std::string(static_cast<const char*>(LockResource(LoadResource(h, r))), SizeofResource(h, r));
  }
  std::u16string String(HMODULE h, UINT id) {
    const WCHAR* p = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource's own text instead of
    // copying it. That text is not terminated, so the returned length must be used. An empty
    // string also reads as missing here.
    int n = LoadStringW(h, id, reinterpret_cast<LPWSTR>(&p), 0);
    return n > 0 ? std::u16string(p, (size_t)n) : u"<missing>";
  }
  std::string ErrorOf(const std::string& script) {
    try {
      rc::CompileText(script, dir_ + "/bad.rc", rc::Options{});
    } catch (const rc::Error& e) {
      return e.what();
    }
    return "<no error>";
  }
  std::string dir_;
  std::vector<std::string> files_;
  std::vector<HMODULE> loaded_;
};

TEST_F(Rc, IdsAndExpressions) {
  // FLAGS has no parentheses and the last line is a C declaration, so the header also checks plain
  // macro substitution and that ordinary C code is passed over.
  Write("ids.h", "#define BASE 100\n#define NEXT (BASE + 1)\n#define FLAGS 0x10 | 0x01\nint ignored(void);\n");
  HMODULE h = Compile(R"(#include "ids.h"
NEXT RCDATA { 1 }
BASE + 2 * 3 RCDATA { 2 }
(BASE | FLAGS) RCDATA { 3 }
300 | NOT 0x4 RCDATA { 4 }
Named_Id RCDATA { 5 }
"quoted" RCDATA { 6 }
#if defined(BASE) && BASE > 50
#ifdef NOT_DEFINED
400 RCDATA { 7 }
#elif NEXT == 101
400 RCDATA { 8 }
#else
400 RCDATA { 9 }
#endif
#endif
#ifndef BASE
500 RCDATA { 10 }
#endif
401 RCDATA { -1, 0x12345678L, 3 + 4 }
)");
  ASSERT_NE(h, nullptr);
  // A plain number is stored as a 16-bit little-endian word, hence the second zero byte.
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(101), RT_RCDATA), std::string("\1\0", 2));
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(106), RT_RCDATA), std::string("\2\0", 2));
  // 100 is 0x64, and 0x64 | 0x11 gives id 117.
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(100 | 0x11), RT_RCDATA), std::string("\3\0", 2));
  // NOT clears a bit: 300 is 0x12C, and without 0x4 it becomes 296.
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(300 & ~0x4), RT_RCDATA), std::string("\4\0", 2));
  // The script spells this name Named_Id and the next one "quoted", so both lookups check that
  // case is ignored.
  EXPECT_EQ(Data(h, "NAMED_ID", RT_RCDATA), std::string("\5\0", 2));
  EXPECT_EQ(Data(h, "Quoted", RT_RCDATA), std::string("\6\0", 2));
  // The outer #if holds, NOT_DEFINED is not defined and NEXT is 101, so only the #elif branch with
  // 8 is compiled.
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(400), RT_RCDATA), std::string("\x08\0", 2));
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(500), RT_RCDATA), "<missing>");
  // The L suffix makes the middle value 4 bytes wide; with a word on each side the total is 8
  // bytes, without padding.
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(401), RT_RCDATA), std::string("\xFF\xFF\x78\x56\x34\x12\x07\0", 8));
}

TEST_F(Rc, GbkAndUtf8Scripts) {
  // This file's narrow literals are GBK, its u8 literals UTF-8.
  const std::string gbk = std::string("#pragma code_page(936)\nSTRINGTABLE BEGIN 1 \"宋体\" 2 L\"微软雅黑\" END\n") +
                          "7 TEXTFILE { \"中文\" }\n";
  // From C++20 on, u8 literals consist of char8_t, so the cast is needed to get a std::string.
  const std::string utf8 = reinterpret_cast<const char*>(
      u8"#pragma code_page(65001)\nSTRINGTABLE BEGIN 1 \"宋体\" 2 L\"微软雅黑\" END\n7 TEXTFILE { \"中文\" }\n");
  const std::string bom = "\xEF\xBB\xBF" + std::string(reinterpret_cast<const char*>(
                                               u8"STRINGTABLE BEGIN 1 \"宋体\" 2 L\"微软雅黑\" END\n7 TEXTFILE { \"中文\" }\n"));
  const std::string noPragma = std::string("STRINGTABLE BEGIN 1 \"宋体\" 2 L\"微软雅黑\" END\n7 TEXTFILE { \"中文\" }\n");
  for (const std::string* script : {&gbk, &utf8, &bom, &noPragma}) {
    HMODULE h = Compile(*script);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(String(h, 1), u"宋体");
    EXPECT_EQ(String(h, 2), u"微软雅黑");
    // Narrow strings in data blocks are stored in the program's code page.
    EXPECT_EQ(Data(h, MAKEINTRESOURCEA(7), "TEXTFILE"), "中文");
  }
  // GBK text read as UTF-8 is refused rather than stored garbled.
  EXPECT_NE(ErrorOf("#pragma code_page(65001)\nSTRINGTABLE BEGIN 1 \"宋体\" END\n").find("bad.rc(2)"), std::string::npos);
}

// Strings are stored in blocks of 16, numbered id / 16 + 1. Id 15 is therefore the last slot of
// block 1, and 16 and 17 open block 2.
TEST_F(Rc, StringTablesAndLanguages) {
  HMODULE h = Compile(R"(LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED
STRINGTABLE
BEGIN
  15, "end of block one"
  16 "start of block two"
  17 "quote "" tab\t" "joined"
END
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
STRINGTABLE BEGIN 16 "english" END
)");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(String(h, 15), u"end of block one");
  EXPECT_EQ(String(h, 16), u"start of block two");
  // A doubled quote stands for one quote character, and adjacent literals are joined.
  EXPECT_EQ(String(h, 17), u"quote \" tab\tjoined");
  // Id 14 shares block 1 with id 15, so the block exists but this slot is empty.
  EXPECT_EQ(String(h, 14), u"<missing>");
  HRSRC en = FindResourceExA(h, RT_STRING, MAKEINTRESOURCEA(2), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  ASSERT_NE(en, nullptr);
  // A block has a length word for all 16 slots, used or not: 32 bytes, plus 14 for the seven
  // characters of "english".
  EXPECT_EQ(SizeofResource(h, en), 16u * 2 + 7 * 2);
}

TEST_F(Rc, VersionInfo) {
  HMODULE h = Compile(R"(
1 VERSIONINFO
 FILEVERSION 7,0,2,2
 PRODUCTVERSION 7,0,2,2
 FILEFLAGSMASK 0x3fL
 FILEFLAGS 0x0L
 FILEOS VOS_NT_WINDOWS32
 FILETYPE VFT_APP
 FILESUBTYPE 0x0L
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "080404b0"
    BEGIN
      VALUE "FileVersion", "7.0.2.2"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x804, 1200
  END
END
)");
  ASSERT_NE(h, nullptr);
  std::string v = Data(h, MAKEINTRESOURCEA(1), RT_VERSION);
  // 92 is the 40 bytes before the fixed block plus its 52, so the copies below stay inside the
  // data.
  ASSERT_GT(v.size(), 92u);
  WORD length, valueLength;
  std::memcpy(&length, v.data(), 2);
  std::memcpy(&valueLength, v.data() + 2, 2);
  EXPECT_EQ(length, v.size());
  EXPECT_EQ(valueLength, 52);
  DWORD fixed[4];
  // Three header words take 6 bytes and the terminated key 32; 38 is then padded to 40.
  std::memcpy(fixed, v.data() + 40, sizeof fixed);  // after the header and "VS_VERSION_INFO"
  EXPECT_EQ(fixed[0], 0xFEEF04BDu);
  // The file version is split over two values, two parts in each: 7,0 gives 0x00070000 and 2,2
  // gives 0x00020002.
  EXPECT_EQ(fixed[2], (7u << 16) | 0);
  EXPECT_EQ(fixed[3], (2u << 16) | 2);
  std::u16string key = u"FileVersion";
  std::u16string value = u"7.0.2.2";
  std::string wideKey(reinterpret_cast<const char*>(key.data()), key.size() * 2);
  std::string wideValue(reinterpret_cast<const char*>(value.data()), value.size() * 2);
  // The value is searched for from the key onwards, so a match earlier in the block does not
  // count.
  size_t at = v.find(wideKey);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(v.find(wideValue, at), std::string::npos);
  EXPECT_NE(v.find(std::string("\x04\x08\xB0\x04", 4)), std::string::npos);  // the translation words
}

TEST_F(Rc, ImagesFromFiles) {
  // A one-image icon file: 6-byte header, one 16-byte entry, a 40-byte DIB header.
  std::string ico("\0\0\1\0\1\0", 6);
  // The entry leaves planes and bit count at 0, so the 1 and 32 expected below can only come from
  // the DIB header.
  std::string entry("\x01\x01\x00\x00\x00\x00\x00\x00", 8);
  // The image data starts at 22, after the 6-byte header and the 16-byte entry.
  DWORD size = 40, offset = 22;
  entry.append(reinterpret_cast<const char*>(&size), 4).append(reinterpret_cast<const char*>(&offset), 4);
  std::string dib(40, '\0');
  dib[0] = 40;
  dib[12] = 1;   // planes
  dib[14] = 32;  // bits
  Write("one.ico", ico + entry + dib);
  Write("sub.png", "\x89PNG fake");
  // The script asks for SUB.PNG by way of a res directory that the test does not create, while the
  // file on disk is sub.png.
  HMODULE h = Compile("IDI_APP ICON \"one.ico\"\nIDR_IMG PNG res\\..\\SUB.PNG\n");
  ASSERT_NE(h, nullptr);
  std::string group = Data(h, "IDI_APP", RT_GROUP_ICON);
  // A group entry has 14 bytes instead of 16 because a 2-byte icon id replaces the file's 4-byte
  // offset. That id is at 6 + 12 = 18.
  ASSERT_EQ(group.size(), 6u + 14u);
  EXPECT_EQ(group[4], 1);          // one image
  EXPECT_EQ(group[10], 1);         // planes taken from the image
  EXPECT_EQ(group[12], 32);        // bit count taken from the image
  EXPECT_EQ(group[18], 1);         // its RT_ICON id
  EXPECT_EQ(Data(h, MAKEINTRESOURCEA(1), RT_ICON), dib);
  // Unquoted file names with backslashes, matched without regard to case.
  EXPECT_EQ(Data(h, "IDR_IMG", "PNG"), "\x89PNG fake");
}

TEST_F(Rc, ErrorsNameFileAndLine) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // Several scripts put the fault after a valid or blank line, so that a line counter stuck at 1
  // would be noticed.
  const Case cases[] = {
      {"1 RCDATA { 1 }\nIDD_ABOUT DIALOGEX 0, 0, 200, 100\n", "bad.rc(2): error: BEGIN expected"},
      {"1 RCDATA { 1 }\nIDD_X DESIGNINFO\n", "bad.rc(2): error: unsupported statement DESIGNINFO"},
      {"\n\nFOO BAR\n", "bad.rc(3): error: unknown statement 'FOO BAR'"},
      {"STRINGTABLE BEGIN 1 \"open END\n", "bad.rc(1): error: unterminated string"},
      {"STRINGTABLE BEGIN 1 \"a\" 1 \"b\" END\n", "bad.rc(1): error: duplicate string id 1"},
      {"#include \"nosuch.h\"\n", "bad.rc(1): error: cannot open include file 'nosuch.h'"},
      {"#ifdef X\n1 RCDATA { 1 }\n", "error: #if without #endif"},
      {"1 BITMAP \"nosuch.bmp\"\n", "bad.rc(1): error: cannot find file 'nosuch.bmp'"},
      {"1 RCDATA { 1 }\n1 RCDATA { 2 }\n", "bad.rc(2): error: duplicate resource '1'"},
      {"1 RCDATA { UNDEFINED_ID }\n", "bad.rc(1): error: undefined symbol 'UNDEFINED_ID'"},
      {"1 RCDATA { 1 \n", "bad.rc(1): error: END expected"},
      {"#pragma code_page(1252)\n", "bad.rc(1): error: unsupported code page 1252"},
  };
  for (const Case& c : cases) {
    std::string e = ErrorOf(c.script);
    // A substring match leaves the random directory name out of the expected texts.
    EXPECT_NE(e.find(c.expected), std::string::npos) << c.script << " -> " << e;
  }
}

}  // namespace
