// Skin schemes: the program's own scheme and the kinds of scheme the skin
// tests read, damaged as text (then encoded as the build encodes them) and
// as UTF-16 bytes (odd lengths, lone surrogates, stray marks and carriage
// returns anywhere), read through the module form of the package reader
// into a schema and drawn from: every class and part the input names, the
// metrics, themed text and a scroll bar; and the program's own skin package
// whole, damaged as a module file and, scheme damaged, in its folder form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "mutation/mutation.h"
#include "platform/user/scroll.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

namespace {

using mutation::Bytes;
using skintest::Released;

const char* const kSchemes[] = {
    "[Button.PushButton]\nImageFile = Blue\\Button.bmp\nSizingMargins = 1, 2, 3, 4\nTransparent = true\n"
    "ImageCount = 5\nImageLayout = Vertical\nTextColor = 255 0 0\n",
    "[SysMetrics]\nCaptionFont = Tahoma, 8, Bold\nCaptionBarHeight = 24\nScrollBarWidth = 19\nWindow = 1 2 3\n",
    "[Window.Caption(Active)]\nTextColor = 1 1 1\n[App::Window.Caption]\nTextColor = 4 4 4\n"
    "[Button.PushButton]   \nTextColor = 5 5 5\n[Button.RadioButton]\nIntList = 1, 2, 3\n",
    "[Globals]\nTextColor = 1 0 0\n[Button(Hot)]\nImageCount = 8\n[Documentation]\nAlphaLevel = 255\n",
    "[Button.PushButton]\nBgType = BorderFill\nBorderSize = 2\nBorderColor = 200 0 0\nFillColor = 0 200 0\n"
    "GlyphType = ImageGlyph\nGlyphImageFile = Window\\Caption.png\nImageSelectType = Size\n"
    "ImageFile1 = Window\\Caption.png\nContentMargins = 0, 4, 0, 0\nTextShadowType = Single\n"
    "TextShadowOffset = 2, 2\n",
    "[ScrollBar.ArrowBtn]\nImageFile = Window\\Caption.png\nImageCount = 20\nImageLayout = Vertical\n"
    "[ScrollBar.ThumbBtnVert]\nImageFile = Window\\Caption.png\nSizingType = Tile\nSizingMargins = 3, 3, 3, 3\n",
};

const std::vector<std::string> kWords = {
    "[", "]", "(", ")", ".", ";", "=", ",", "\n", "\r", "\r\n", " ", "\t", "::", "0x", "-", "99999999999999999999",
    "-2147483648", "[Window.Caption(Active)]", "[Button.PushButton]", "[ScrollBar.ArrowBtn]", "[SysMetrics]",
    "ImageFile = Window\\Caption.png", "ImageCount = 0", "ImageCount = -3", "ImageCount = 100000",
    "SizingMargins = 100, 100, 100, 100", "SizingMargins = -5, -5, -5, -5", "SizingType = Tile",
    "SizingType = TrueSize", "CaptionFont = ", "Font = ,,,", "BgType = BorderFill", "BorderSize = -7",
    "GlyphType = ImageGlyph", "ImageSelectType = Size", "TrueSizeStretchMark = 1", "VAlign = Bottom",
    "TextShadowOffset = 99999, -99999", "CaptionMargins = -2147483648, 2147483647, 0, 0",
    filetest::U8(u8"宋体"), "\xFF\xFE", "\xEF\xBB\xBF", "\xC3", std::string(100, 'X'), std::string("\0\0", 2)};

std::vector<Bytes> TextSeeds() {
  std::vector<Bytes> seeds;
  for (const char* scheme : kSchemes) seeds.push_back(mutation::FromText(scheme));
  seeds.push_back(mutation::ReadFile(mutation::SourcePath("app/data/skins/Tarnwell/NormalRed.ini")));
  return seeds;
}

Bytes Utf16(const Bytes& text) {
  const std::vector<BYTE> bytes = skintest::Utf16Text(std::string(text.begin(), text.end()));
  return Bytes(bytes.begin(), bytes.end());
}

// Reads a package whose scheme is `utf16` (with one image the seeds name)
// and draws from what it read.
void ReadAndDraw(const Bytes& utf16) {
  static CKTSkinManager manager;
  static skintest::Canvas canvas(32, 32);
  static const skintest::Rgba image(8, 12, skintest::Argb(128, 200, 0, 0));
  skintest::ModuleBuilder module;
  module.Text(u"SCHEME_INI", std::vector<BYTE>(utf16.begin(), utf16.end()));
  module.Png(u"WINDOW_CAPTION_PNG", image);
  const std::string path = mutation::WriteTempFile("scheme.twstyles", Bytes(module.bytes().begin(), module.bytes().end()));
  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager));
  if (!reader->Open(path.c_str(), "Scheme.ini")) return;
  Released<CKTSkinManagerSchema> schema(reader->CreateSchema());
  schema->ReadProperties();
  schema->RefreshMetrics();
  const RECT r = {2, 2, 30, 26};
  for (const char* name : {"WINDOW", "BUTTON", "SCROLLBAR", "GLOBALS"}) {
    CKTSkinManagerClass* c = schema->GetSkinClass(name);
    for (int part = 0; part <= 3; ++part)
      for (int state = 0; state <= 2; ++state) {
        c->DrawThemeBackground(canvas.dc(), part, state, &r);
        SIZE size;
        c->GetThemePartSize(part, state, &r, ktSkinPartSizeDraw, &size);
      }
    c->DrawThemeText(canvas.dc(), 1, 1, "Ab", DT_SINGLELINE, &r);
  }
  const SCROLLBARPOSINFO bar = skintest::LaidOutBar(true, 0, 12, 0, 32, 8, 10, 20);
  schema->DrawThemeScrollBar(canvas.dc(), KTSkinScrollBarDrawState(), &bar);
}

TEST(Mutation, SkinSchemeTexts) {
  mutation::Target t;
  t.name = "skin scheme texts";
  t.seeds = TextSeeds();
  t.mutate = [seeds = t.seeds](mutation::Random& r) { return mutation::MutateText(seeds, kWords, r); };
  t.feed = [](const Bytes& text) { ReadAndDraw(Utf16(text)); };
  t.mutants = 250;
  t.seed = 0x37;
  mutation::Run(t);
}

TEST(Mutation, SkinSchemeUtf16) {
  mutation::Target t;
  t.name = "skin scheme UTF-16";
  for (const Bytes& text : TextSeeds()) t.seeds.push_back(Utf16(text));
  t.fixed = {Bytes{0xFF, 0xFE, '[', 0, 'A', 0, ']', 0, '\r'},  // half a carriage return at the end
             Bytes{0xFF, 0xFE, 0x00, 0xD8, '\r', 0},         // a lone high surrogate
             Bytes{'x', 0, 'y', 0}};                           // no line end at all
  t.feed = ReadAndDraw;
  t.mutants = 250;
  t.seed = 0x3716;
  mutation::Run(t);
}

// The program's own skin package, whole: its scheme, its list of schemes
// and every image the scheme names, as the module the build compiles
// (resource names are file names with '.' and '\\' turned into '_').
struct PackageFile {
  const char* path;  // below the package's folder, as the scheme writes it
  bool image;
};

std::vector<std::string> PackageImages() {
  std::vector<std::string> out;
  const std::string rc = [] {
    Bytes b = mutation::ReadFile(mutation::SourcePath("app/data/skins/Tarnwell/Tarnwell.rc"));
    return std::string(b.begin(), b.end());
  }();
  size_t at = 0;
  while ((at = rc.find(" PNG \"", at)) != std::string::npos) {
    size_t start = at + 6, end = rc.find('"', start);
    out.push_back(rc.substr(start, end - start));
    at = end;
  }
  return out;
}

std::u16string ResourceName(const std::string& file) {
  std::u16string name;
  for (char c : file) name += (c == '.' || c == '/' || c == '\\') ? u'_' : static_cast<char16_t>(c);
  return name;
}

Bytes PackageModule() {
  skintest::ModuleBuilder module;
  for (const char* text : {"NormalRed.ini", "Themes.ini"}) {
    Bytes b = mutation::ReadFile(mutation::SourcePath((std::string("app/data/skins/Tarnwell/") + text).c_str()));
    module.Text(std::string(text) == "Themes.ini" ? u"THEMES_INI" : u"NormalRed_ini",
                skintest::Utf16Text(std::string(b.begin(), b.end())));
  }
  for (const std::string& image : PackageImages()) {
    Bytes png = mutation::ReadFile(mutation::SourcePath(("app/data/skins/Tarnwell/" + image).c_str()));
    module.Add(u"PNG", ResourceName(image), std::vector<BYTE>(png.begin(), png.end()));
  }
  return Bytes(module.bytes().begin(), module.bytes().end());
}

// Opens a package (module file or folder) and draws from its schema.
void OpenAndDraw(const std::string& path, const char* scheme) {
  static CKTSkinManager manager;
  static skintest::Canvas canvas(32, 32);
  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager));
  if (!reader->Open(path.c_str(), scheme)) return;
  Released<CKTSkinManagerSchema> schema(reader->CreateSchema());
  schema->ReadProperties();
  schema->RefreshMetrics();
  const RECT r = {2, 2, 30, 26};
  for (const char* name : {"WINDOW", "BUTTON", "SCROLLBAR", "MENU", "TAB", "HEADER"}) {
    CKTSkinManagerClass* c = schema->GetSkinClass(name);
    for (int part = 0; part <= 3; ++part) c->DrawThemeBackground(canvas.dc(), part, 1, &r);
  }
}

TEST(Mutation, SkinPackageModules) {
  mutation::Target t;
  t.name = "skin package (module form)";
  t.seeds.push_back(PackageModule());
  t.feed = [](const Bytes& b) {
    OpenAndDraw(mutation::WriteTempFile("package.twstyles", b), "");
    OpenAndDraw(mutation::WriteTempFile("package.twstyles", b), "NormalRed.ini");
  };
  t.mutants = 120;
  t.seed = 0x5C1;
  t.maxAllocation = 256u << 20;
  mutation::Run(t);
}

// The folder form: the scheme file (damaged) beside the package's images.
TEST(Mutation, SkinPackageFolders) {
  const std::string folder = [] {
    std::string file = mutation::WriteTempFile("skinfolder.marker", Bytes());
    return file.substr(0, file.rfind('/')) + "/skin";
  }();
  for (const std::string& image : PackageImages()) {
    std::string target = folder + "/" + image;
    // The package's folder itself first, then the image's folders in it.
    for (size_t at = folder.size(); (at = target.find('/', at)) != std::string::npos; ++at)
      mkdir(target.substr(0, at).c_str(), 0755);
    Bytes png = mutation::ReadFile(mutation::SourcePath(("app/data/skins/Tarnwell/" + image).c_str()));
    FILE* f = fopen(target.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(png.data(), 1, png.size(), f);
    fclose(f);
  }
  mutation::Target t;
  t.name = "skin package (folder form)";
  t.seeds = TextSeeds();
  t.mutate = [seeds = t.seeds](mutation::Random& r) { return mutation::MutateText(seeds, kWords, r); };
  t.feed = [folder](const Bytes& text) {
    FILE* f = fopen((folder + "/Scheme.ini").c_str(), "wb");
    if (!f) return;
    if (!text.empty()) fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    OpenAndDraw(folder, "Scheme.ini");
  };
  t.mutants = 200;
  t.seed = 0x5C2;
  mutation::Run(t);
}

}  // namespace
