// Scheme texts that are damaged in every way a mutation driver finds, read
// through the module form of the package reader into a schema and drawn
// from: nothing may crash, read out of bounds or leak (the sanitizer build
// of scripts/test runs this). The corpus is the program's own scheme and
// the kinds of scheme the other skin tests read; mutations happen both on
// the text before it is encoded and on the UTF-16 bytes themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/scroll.h"
#include "toolkit/foundation/tests/mutation_driver.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

#ifndef TAMS_SKIN_SCHEME_DIR
#define TAMS_SKIN_SCHEME_DIR "../../../app/data/skins/Tarnwell"
#endif

using namespace skintest;

namespace {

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

const std::vector<std::string> kFragments = {
    "[", "]", "(", ")", ".", ";", "=", ",", "\n", "\r", "\r\n", " ", "\t", "::", "0x", "-", "99999999999999999999",
    "-2147483648", "[Window.Caption(Active)]", "[Button.PushButton]", "[ScrollBar.ArrowBtn]", "[SysMetrics]",
    "ImageFile = Window\\Caption.png", "ImageCount = 0", "ImageCount = -3", "ImageCount = 100000",
    "SizingMargins = 100, 100, 100, 100", "SizingMargins = -5, -5, -5, -5", "SizingType = Tile",
    "SizingType = TrueSize", "CaptionFont = ", "Font = ,,,", "BgType = BorderFill", "BorderSize = -7",
    "GlyphType = ImageGlyph", "ImageSelectType = Size", "TrueSizeStretchMark = 1", "VAlign = Bottom",
    "TextShadowOffset = 99999, -99999", filetest::U8(u8"宋体"), "\xFF\xFE", "\xEF\xBB\xBF", "\xC3",
    std::string(100, 'X'), std::string("\0\0", 2)};

std::string ReadSource(const std::string& path) { return filetest::ReadHostFile(path); }

class SkinRobustness : public SkinFixture {
 protected:
  // A package with `utf16` as its scheme and one image the corpus names.
  void ReadAndDraw(const std::vector<BYTE>& utf16) {
    ModuleBuilder module;
    module.Text(u"SCHEME_INI", utf16);
    module.Png(u"WINDOW_CAPTION_PNG", image_);
    const std::string path = Path("mutated.twstyles");
    WriteBytes(path, module.bytes());
    Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
    if (!reader->Open(path.c_str(), "Scheme.ini")) return;
    Released<CKTSkinManagerSchema> schema(reader->CreateSchema());
    ASSERT_EQ(schema->ReadProperties(), S_OK);
    schema->RefreshMetrics();
    const RECT r = {2, 2, 30, 26};
    for (const char* name : {"WINDOW", "BUTTON", "SCROLLBAR", "GLOBALS"}) {
      CKTSkinManagerClass* c = schema->GetSkinClass(name);
      for (int part = 0; part <= 3; ++part)
        for (int state = 0; state <= 2; ++state) {
          c->DrawThemeBackground(canvas_.dc(), part, state, &r);
          SIZE size;
          c->GetThemePartSize(part, state, &r, ktSkinPartSizeDraw, &size);
        }
      c->DrawThemeText(canvas_.dc(), 1, 1, "Ab", DT_SINGLELINE, &r);
    }
    SCROLLBARPOSINFO bar = {};
    bar.posMax = 10;
    bar.pxBottom = 32;
    bar.pxRight = 12;
    bar.pxUpArrow = 8;
    bar.pxDownArrow = 24;
    bar.pxThumbTop = 10;
    bar.pxThumbBottom = 20;
    bar.rcBar = RECT{0, 0, 12, 32};
    bar.vertical = TRUE;
    schema->DrawThemeScrollBar(canvas_.dc(), KTSkinScrollBarDrawState(), &bar);
  }

  TestSkinManager manager_;
  Canvas canvas_{32, 32};
  Rgba image_{8, 12, Argb(128, 200, 0, 0)};
};

TEST_F(SkinRobustness, MutatedSchemesReadAndDrawSafely) {
  std::vector<std::string> corpus(std::begin(kSchemes), std::end(kSchemes));
  const std::string program = ReadSource(TAMS_SKIN_SCHEME_DIR "/NormalRed.ini");
  ASSERT_FALSE(program.empty());
  corpus.push_back(program);

  // Mutations of the text, encoded as the build encodes it.
  mutation::Options text;
  text.seed = 37001;
  text.count = 1500;
  text.seconds = 3;
  mutation::Run(corpus, kFragments, text, [&](const std::string& input) { ReadAndDraw(Utf16Text(input)); });

  // Mutations of the UTF-16 bytes: odd lengths, lone surrogates, stray
  // marks and carriage returns anywhere.
  std::vector<std::string> encoded;
  for (const std::string& s : corpus) {
    const std::vector<BYTE> bytes = Utf16Text(s);
    encoded.emplace_back(bytes.begin(), bytes.end());
  }
  std::vector<std::string> encodedFragments;
  for (const std::string& f : kFragments) {
    const std::vector<BYTE> bytes = Utf16Text(f, u"\r\n", false);
    encodedFragments.emplace_back(bytes.begin(), bytes.end());
  }
  encodedFragments.push_back(std::string("\x00\xD8", 2));  // a lone high surrogate
  encodedFragments.push_back(std::string("\r", 1));        // half a carriage return
  mutation::Options raw;
  raw.seed = 37002;
  raw.count = 1500;
  raw.seconds = 3;
  mutation::Run(encoded, encodedFragments, raw, [&](const std::string& input) {
    ReadAndDraw(std::vector<BYTE>(input.begin(), input.end()));
  });
}

}  // namespace
