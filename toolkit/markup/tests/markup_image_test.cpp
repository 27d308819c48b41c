// The image element: Stretch sizing, the Source forms (icon and bitmap
// files, bitmap and icon resources, command ids) and what is drawn.
#include "platform/kernel/modules.h"
#include "platform/kernel/tests/file_testutil.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/tests/png_fixture.h"
#include "toolkit/markup/markup_image.h"
#include "toolkit/markup/markup_shapes.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"
#include "toolkit/markup/tests/markup_pixels_fixture.h"

namespace markuptest {
namespace {

using pngtest::Put16;
using pngtest::Put32;

std::vector<BYTE> InfoHeader(int w, int h, int bpp) {
  std::vector<BYTE> v;
  Put32(v, 40);
  Put32(v, (DWORD)w);
  Put32(v, (DWORD)h);
  Put16(v, 1);
  Put16(v, (WORD)bpp);
  for (int i = 0; i < 6; ++i) Put32(v, 0);
  return v;
}

// 24-bit pixels of a size x size picture, bottom-up: green on the left
// half, blue on the right.
std::vector<BYTE> HalfGreenPixels(int size) {
  const int stride = ((size * 3 + 3) / 4) * 4;
  std::vector<BYTE> v;
  for (int row = 0; row < size; ++row) {
    std::vector<BYTE> line((size_t)stride, 0);
    for (int x = 0; x < size; ++x) {
      const COLORREF c = x < size / 2 ? RGB(0, 255, 0) : RGB(0, 0, 255);
      line[(size_t)x * 3] = GetBValue(c);
      line[(size_t)x * 3 + 1] = GetGValue(c);
      line[(size_t)x * 3 + 2] = GetRValue(c);
    }
    v.insert(v.end(), line.begin(), line.end());
  }
  return v;
}

// A packed bitmap (a BITMAP resource's bytes).
std::vector<BYTE> PackedBitmap(int size) {
  std::vector<BYTE> v = InfoHeader(size, size, 24);
  const std::vector<BYTE> pixels = HalfGreenPixels(size);
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

std::string BmpFile(int size) {
  const std::vector<BYTE> packed = PackedBitmap(size);
  std::vector<BYTE> v = {'B', 'M'};
  Put32(v, (DWORD)(14 + packed.size()));
  Put32(v, 0);
  Put32(v, 54);
  v.insert(v.end(), packed.begin(), packed.end());
  return std::string(v.begin(), v.end());
}

// One 32-bit icon image, opaque red.
std::vector<BYTE> IconImage(int size) {
  std::vector<BYTE> v = InfoHeader(size, size * 2, 32);
  for (int i = 0; i < size * size; ++i) Put32(v, 0xFFFF0000);
  const int maskStride = ((size + 31) / 32) * 4;
  v.insert(v.end(), (size_t)(maskStride * size), 0);
  return v;
}

std::string IcoFile(int size) {
  const std::vector<BYTE> image = IconImage(size);
  std::vector<BYTE> v;
  Put16(v, 0);
  Put16(v, 1);
  Put16(v, 1);
  v.push_back((BYTE)size);
  v.push_back((BYTE)size);
  v.push_back(0);
  v.push_back(0);
  Put16(v, 1);
  Put16(v, 32);
  Put32(v, (DWORD)image.size());
  Put32(v, 22);
  v.insert(v.end(), image.begin(), image.end());
  return std::string(v.begin(), v.end());
}

// Bitmap 120, and icon 121 (a group of one 24 x 24 image, 3121), as the
// program's own resources.
void RegisterTestResources() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  std::vector<BYTE> group;
  Put16(group, 0);
  Put16(group, 1);
  Put16(group, 1);
  group.insert(group.end(), {24, 24, 0, 0});
  Put16(group, 1);
  Put16(group, 32);
  Put32(group, (DWORD)IconImage(24).size());
  Put16(group, 3121);
  static const std::vector<BYTE>& res =
      pngtest::MakeRes({{u"", 2, 120, PackedBitmap(16)}, {u"", 3, 3121, IconImage(24)}, {u"", 14, 121, group}});
  ASSERT_TRUE(platform::RegisterProgramResources(res.data(), res.size()));
}

class MarkupImage : public MarkupLayoutTest {
 protected:
  void SetUp() override {
    MarkupLayoutTest::SetUp();
    m_scratch.SetUp();
    RegisterTestResources();
    filetest::WriteHostFile(m_scratch.Root() + "/pic.bmp", BmpFile(16));
    filetest::WriteHostFile(m_scratch.Root() + "/pic.ICO", IcoFile(32));
  }
  void TearDown() override {
    m_scratch.TearDown();
    MarkupLayoutTest::TearDown();
  }
  // An image of the source measured in (cx, cy); the size it asks for
  // (before layout holds it to the available size).
  SIZE MeasureImage(const std::string& source, const char* stretch, int cx, int cy) {
    Load("<Image x:Name='i' Source='" + source + "' Stretch='" + stretch + "'/>");
    CKTMarkupDrawingContext dc(m_pContext);
    return Find<CKTMarkupImage>(u"i")->MeasureContent(&dc, cx, cy);
  }
  std::string File(const char* name) const { return "file://" + m_scratch.Root() + "/" + name; }

  struct Scratch : filetest::ScratchDir {
    void TestBody() override {}
    using filetest::ScratchDir::SetUp;
    using filetest::ScratchDir::TearDown;
    const std::string& Root() const { return root(); }
  } m_scratch;
};

TEST_F(MarkupImage, StretchSizing) {
  const struct {
    const char* stretch;
    int cx, cy;
    SIZE expected;
  } cases[] = {
      {"Uniform", 100, 50, {50, 50}},
      {"UniformToFill", 100, 50, {100, 100}},
      {"Fill", 100, 50, {100, 50}},
      {"None", 100, 50, {16, 16}},
      {"Uniform", kKTMarkupUnbounded, 50, {50, 50}},
      {"Fill", 40, kKTMarkupUnbounded, {40, 40}},
      {"Uniform", kKTMarkupUnbounded, kKTMarkupUnbounded, {16, 16}},
  };
  for (const auto& c : cases) {
    const SIZE size = MeasureImage(File("pic.bmp"), c.stretch, c.cx, c.cy);
    EXPECT_EQ(size.cx, c.expected.cx) << c.stretch << " " << c.cx << "x" << c.cy;
    EXPECT_EQ(size.cy, c.expected.cy) << c.stretch << " " << c.cx << "x" << c.cy;
  }
}

TEST_F(MarkupImage, SourceForms) {
  GetImageManager()->SetIcon(CKTImageManagerIconImage(), 0, CSize(0, 0), 0);  // nothing under id 0
  const struct {
    std::string source;
    SIZE expected;
  } cases[] = {
      {File("pic.ICO"), {32, 32}},  // the icon file, whatever the case of its extension
      {File("pic.bmp"), {16, 16}},
      {File("missing.bmp"), {0, 0}},
      {"res://#120", {16, 16}},  // the bitmap
      {"res://#121", {24, 24}},  // no bitmap: the icon
      {"res://#999", {0, 0}},
      {"res://#99999999999", {0, 0}},
      {"res://#", {0, 0}},
      {"0", {0, 0}},
      {"junk", {0, 0}},
      {"-5", {0, 0}},
      {"99999999999999", {0, 0}},
      {"4242", {0, 0}},  // a command id the manager does not hold
  };
  for (const auto& c : cases) {
    const SIZE size = MeasureImage(c.source, "None", 100, 100);
    EXPECT_EQ(size.cx, c.expected.cx) << c.source;
    EXPECT_EQ(size.cy, c.expected.cy) << c.source;
    EXPECT_EQ(Find<CKTMarkupImage>(u"i")->GetIcon() != nullptr, c.expected.cx != 0) << c.source;
  }
}

TEST_F(MarkupImage, GreenIsTransparentWithoutAlpha) {
  PixelDib dib(32, 32);
  Load("<Image Source='" + File("pic.bmp") + "' Stretch='Fill'/>");
  Layout(32, 32);
  {
    CKTMarkupDrawingContext dc(m_pContext, dib.dc);
    m_root->Render(&dc);
  }
  EXPECT_EQ(dib.At(4, 16), kWhite);      // green: the background shows
  EXPECT_EQ(dib.At(28, 16), 0x0000FFu);  // blue
}

}  // namespace
}  // namespace markuptest
