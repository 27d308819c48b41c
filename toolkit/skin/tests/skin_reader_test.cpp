// The skin package reader: both package forms, the lines of a UTF-16
// scheme text, the scheme name found through THEMES_INI, and the images.
#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/tests/skin_fixture.h"

using namespace skintest;

namespace {

class SkinReader : public SkinFixture {
 protected:
  // Every line the reader gives for a module holding `text` as the scheme.
  std::vector<std::string> LinesOf(const std::vector<BYTE>& text) {
    ModuleBuilder module;
    module.Text(u"SCHEME_INI", text);
    const std::string path = Path("lines" + std::to_string(++count_) + ".twstyles");
    WriteBytes(path, module.bytes());
    Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
    EXPECT_TRUE(reader->Open(path.c_str(), "Scheme.ini"));
    std::vector<std::string> lines;
    CString line;
    while (reader->ReadString(line)) lines.emplace_back(line.GetString());
    return lines;
  }

  CKTSkinManager manager_;
  int count_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(SkinReader, LinesEndAtACarriageReturnAndTheUnterminatedLastOneIsNotRead) {
  struct Case {
    const char* name;
    std::vector<BYTE> text;
    Lines expected;
  } cases[] = {
      {"CR LF", Utf16Text("[Button]\nTextColor = 1 2 3\n"), {"[Button]", "TextColor = 1 2 3"}},
      {"bare CR", Utf16Text("[Button]\nTextColor = 1 2 3\n", u"\r"), {"[Button]", "TextColor = 1 2 3"}},
      {"mixed", Utf16Text("a\rb\r\nc\r\n", u"\n", false), {"a", "b", "c"}},
      {"a line feed alone ends nothing", Utf16Text("a\nb\r", u"\n", false), {"a\nb"}},
      {"last line without CR", Utf16Text("[Button]\nTextColor = 1 2 3"), {"[Button]"}},
      {"no CR at all", Utf16Text("TextColor = 1 2 3"), {}},
      {"empty lines", Utf16Text("\n\nx\n"), {"", "", "x"}},
      {"byte-order mark skipped", Utf16Text("[Window]\n"), {"[Window]"}},
      {"no byte-order mark", Utf16Text("[Window]\n", u"\r\n", false), {"[Window]"}},
      {"empty text", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.text), c.expected) << c.name;
}

// A text that ends without a carriage return is searched only up to its
// end: under the address sanitizer a search past the resource would fail
// the test. An odd last byte is not part of the text.
TEST_F(SkinReader, TheSearchForALineEndStopsAtTheEndOfTheText) {
  std::vector<BYTE> text = Utf16Text("no line end here", u"", false);
  EXPECT_EQ(LinesOf(text), Lines{});
  std::vector<BYTE> odd = Utf16Text("a\r", u"", false);
  odd.push_back('\r');  // half a character
  EXPECT_EQ(LinesOf(odd), Lines{"a"});
  std::vector<BYTE> crInLastHalf = Utf16Text("a", u"", false);
  crInLastHalf.push_back('\r');
  EXPECT_EQ(LinesOf(crInLastHalf), Lines{});
}

TEST_F(SkinReader, Utf16TextComesOutInTheMultiByteCodePage) {
  const Lines lines = LinesOf(Utf16Text(filetest::U8(u8"CaptionFont = 宋体, 9, Bold\n")));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "CaptionFont = 宋体, 9, Bold");  // a GBK literal in this build
}

TEST_F(SkinReader, FileNamesBecomeResourceNames) {
  EXPECT_STREQ(CKTSkinManagerResourceFile::ResourceNameOf("Blue\\Button.bmp"), "Blue_Button_bmp");
  EXPECT_STREQ(CKTSkinManagerResourceFile::ResourceNameOf("NormalRed.ini"), "NormalRed_ini");
  EXPECT_STREQ(CKTSkinManagerResourceFile::ResourceNameOf("a.b\\c\\d"), "a_b_c_d");

  ModuleBuilder module;
  module.Text(u"SCHEME_INI", Utf16Text("[Button]\n"));
  module.Png(u"BLUE_BUTTON_BMP", Rgba(4, 2, Opaque(RGB(0, 0, 255))));
  const std::string path = Path("images.twstyles");
  WriteBytes(path, module.bytes());
  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
  ASSERT_TRUE(reader->Open(path.c_str(), "Scheme.ini"));
  // The schema upper-cases names; resource names ignore case.
  for (const char* name : {"Blue\\Button.bmp", "BLUE\\BUTTON.BMP"}) {
    std::unique_ptr<CKTSkinImage> image(reader->LoadImage(name));
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->GetExtent(), CSize(4, 2));
  }
  EXPECT_EQ(reader->LoadImage("Blue\\Missing.bmp"), nullptr);
  EXPECT_EQ(reader->LoadImage(""), nullptr);
}

TEST_F(SkinReader, AnEmptySchemeNameIsTheFirstOneThemesIniNames) {
  struct Case {
    const char* name;
    const char* themes;  // null: no THEMES_INI
    bool opens;
  } cases[] = {
      {"first [File. section", "; the package\n[File.Normal]\nColorSchemes = Red\n[File.Other]\n", true},
      {"no THEMES_INI", nullptr, false},
      {"no [File. section", "[Theme]\nName = x\n", false},
      {"no closing bracket", "[File.Normal", false},
  };
  for (const Case& c : cases) {
    ModuleBuilder module;
    module.Text(u"NORMAL_INI", Utf16Text("[Button]\n"));
    if (c.themes) module.Text(u"THEMES_INI", Utf16Text(c.themes));
    const std::string path = Path(std::string("themes") + std::to_string(++count_) + ".twstyles");
    WriteBytes(path, module.bytes());
    Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
    EXPECT_EQ(reader->Open(path.c_str(), "") != FALSE, c.opens) << c.name;
    if (!c.opens) continue;
    EXPECT_STREQ(reader->GetIniName(), "Normal_ini");
    CString line;
    EXPECT_TRUE(reader->ReadString(line));
    EXPECT_STREQ(line, "[Button]");
  }
}

TEST_F(SkinReader, OpeningFailsWithoutAPackageOrItsScheme) {
  const std::string path = WriteModule("skin.twstyles", "[Button]\n");
  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
  EXPECT_FALSE(reader->Open("", "Scheme.ini"));
  EXPECT_FALSE(reader->Open(nullptr, "Scheme.ini"));
  EXPECT_FALSE(reader->Open(path.c_str(), "Other.ini"));  // no such resource
  EXPECT_FALSE(reader->Open(Path("missing.twstyles").c_str(), "Scheme.ini"));
  filetest::WriteHostFile(Path("junk.twstyles"), "not a module");
  EXPECT_FALSE(reader->Open(Path("junk.twstyles").c_str(), "Scheme.ini"));
  CString line;
  EXPECT_FALSE(reader->ReadString(line));
  EXPECT_TRUE(reader->Open(path.c_str(), "Scheme.ini"));
  EXPECT_STREQ(reader->GetPath(), path.c_str());
  EXPECT_STREQ(reader->GetIniName(), "Scheme.ini");
}

TEST_F(SkinReader, AFolderPackageReadsItsSchemeFileAndImageFiles) {
  const std::string folder = Path("Blue");
  std::filesystem::create_directories(folder + "/Images");
  filetest::WriteHostFile(folder + "/Blue.ini", "[Button]\r\nTextColor = 1 2 3\r\nLast line\n");
  WriteBytes(folder + "/Images/Face.bmp", BmpFile(PackedDib(Rgba(3, 5, Opaque(RGB(9, 8, 7))), 24)));

  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
  ASSERT_TRUE(reader->Open(folder.c_str(), "Blue.ini"));
  EXPECT_EQ(reader->GetModule(), nullptr);
  Lines lines;
  CString line;
  while (reader->ReadString(line)) lines.emplace_back(line.GetString());
  EXPECT_EQ(lines, (Lines{"[Button]", "TextColor = 1 2 3", "Last line"}));
  // The scheme file is done with, the folder form stays for the images.
  std::unique_ptr<CKTSkinImage> image(reader->LoadImage("IMAGES\\FACE.BMP"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetExtent(), CSize(3, 5));
  EXPECT_FALSE(image->IsAlphaImage());
  EXPECT_EQ(reader->LoadImage("Images\\Missing.bmp"), nullptr);
  EXPECT_EQ(reader->LoadImage("Images"), nullptr);  // a folder is not an image
}

// A folder without the scheme is not a folder package: the reader tries to
// load it as a module, which fails.
TEST_F(SkinReader, AFolderWithoutTheSchemeFallsThroughToTheModuleFormAndFails) {
  const std::string folder = Path("Empty");
  std::filesystem::create_directories(folder);
  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
  EXPECT_FALSE(reader->Open(folder.c_str(), "Missing.ini"));
  EXPECT_EQ(reader->GetModule(), nullptr);
  std::filesystem::create_directories(folder + "/Scheme.ini");  // a folder of that name does not count
  EXPECT_FALSE(reader->Open(folder.c_str(), "Scheme.ini"));
}

TEST_F(SkinReader, TheSchemaItMakesHoldsTheReader) {
  const std::string path = WriteModule("skin.twstyles", "[Button]\nTextColor = 1 2 3\n");
  auto* reader = new CKTSkinManagerResourceFile(&manager_);
  ASSERT_TRUE(reader->Open(path.c_str(), "Scheme.ini"));
  Released<CKTSkinManagerSchema> schema(reader->CreateSchema());
  ASSERT_NE(schema.get(), nullptr);
  EXPECT_EQ(schema->GetResourceFile(), reader);
  EXPECT_EQ(schema->GetManager(), &manager_);
  reader->InternalRelease();  // the schema's reference keeps it alive
  EXPECT_EQ(schema->ReadProperties(), S_OK);
  EXPECT_EQ(schema->GetPropertyCount(), 1u);
}

}  // namespace
