// Skin images: loading, frames, nine-part drawing with shrinking margins,
// tiling, solid areas, colour filters and mirroring, on small bitmaps.
#include <gtest/gtest.h>

#include <memory>

#include "platform/kernel/modules.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

using namespace skintest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255), kNone = (COLORREF)-1;
constexpr RECT kNoMargins = {0, 0, 0, 0};

class SwapRedBlue : public CKTSkinManagerColorFilter {
 public:
  void ApplyFilter(COLORREF& clr) override { clr = RGB(GetBValue(clr), GetGValue(clr), GetRValue(clr)); }
};

// An image made from RGBA pixels through a module resource, as a package
// gives it.
class SkinImage : public SkinFixture {
 protected:
  std::unique_ptr<CKTSkinImage> Load(const Rgba& pixels, BOOL premultiply = TRUE) {
    ModuleBuilder module;
    module.Png(u"IMAGE", pixels);
    const std::string path = Path("image" + std::to_string(++count_) + ".res");
    WriteBytes(path, module.bytes());
    HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(h, nullptr);
    auto image = std::make_unique<CKTSkinImage>(&manager_, premultiply);
    EXPECT_TRUE(image->LoadResource(h, "IMAGE"));
    FreeLibrary(h);
    return image;
  }
  TestSkinManager manager_;
  int count_ = 0;
};

TEST_F(SkinImage, AVerticalStripOfFourFramesGivesSquareFrames) {
  auto image = Load(Rgba(20, 80, Opaque(kRed)));
  EXPECT_EQ(image->GetExtent(), CSize(20, 80));
  EXPECT_EQ(image->GetFrameRect(0, 4), CRect(0, 0, 20, 20));
  EXPECT_EQ(image->GetFrameRect(2, 4), CRect(0, 40, 20, 60));  // the third frame
  EXPECT_FALSE(image->IsAlphaImage());                          // every pixel opaque
}

TEST_F(SkinImage, ThirtyTwoBitImagesAreBlendedOnlyWhenTheirAlphaMeansSomething) {
  Rgba half(2, 1, Argb(128, 255, 0, 0));
  half.at(1, 0) = Opaque(kBlue);
  struct Case {
    const char* name;
    Rgba pixels;
    BOOL premultiply;
    bool alpha;
    DWORD firstPixel;  // as stored after loading, 0xAARRGGBB
  } cases[] = {
      {"translucent, premultiplied on loading", half, TRUE, true, Argb(128, 128, 0, 0)},
      {"translucent, premultiplied already", half, FALSE, true, Argb(128, 255, 0, 0)},
      {"opaque", Rgba(2, 1, Opaque(kRed)), TRUE, false, Argb(255, 255, 0, 0)},
  };
  for (const Case& c : cases) {
    auto image = Load(c.pixels, c.premultiply);
    EXPECT_EQ(image->IsAlphaImage() != FALSE, c.alpha) << c.name;
    int w = 0, h = 0;
    BOOL topDown = FALSE;
    LPBYTE bits = nullptr;
    ASSERT_TRUE(GetDibSection32(image->GetBitmap(), &w, &h, &topDown, &bits)) << c.name;
    DWORD first;
    std::memcpy(&first, KTDibRow(bits, w, h, topDown, 0), 4);
    EXPECT_EQ(first, c.firstPixel) << c.name;
  }
}

TEST_F(SkinImage, BitmapResourcesAreCheckedAgainstTheirSize) {
  Rgba pixels(3, 2, Opaque(kGreen));
  const std::vector<BYTE> dib24 = PackedDib(pixels, 24);
  std::vector<BYTE> truncated = dib24;
  truncated.resize(truncated.size() - 1);
  std::vector<BYTE> huge = dib24;
  reinterpret_cast<BITMAPINFOHEADER*>(huge.data())->biHeight = 0x7FFFFFF;
  std::vector<BYTE> notPng = {0x89, 'P', 'N', 'X', 1, 2, 3, 4, 5, 6};
  Rgba translucent(2, 2, Argb(0, 0, 0, 0));
  translucent.at(0, 0) = Opaque(kRed);
  ModuleBuilder module;
  module.AddTyped(2, u"GOOD", dib24)
      .AddTyped(2, u"SHORT", truncated)
      .AddTyped(2, u"HUGE", huge)
      .AddTyped(2, u"ALPHA", PackedDib(translucent, 32))
      .Add(u"PNG", u"FAKE", notPng)
      .AddTyped(2, u"FAKE", dib24);
  const std::string path = Path("bitmaps.res");
  WriteBytes(path, module.bytes());
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(h, nullptr);
  struct Case {
    const char* name;
    bool loads;
    BOOL is32;
  } cases[] = {{"GOOD", true, FALSE}, {"SHORT", false, FALSE}, {"HUGE", false, FALSE},
               {"ALPHA", true, TRUE}, {"FAKE", true, FALSE},  // no PNG signature: the bitmap of that name
               {"MISSING", false, FALSE}};
  for (const Case& c : cases) {
    BOOL is32 = -1;
    HBITMAP bitmap = CKTSkinImage::LoadBitmapResource(h, c.name, &is32);
    EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
    if (!bitmap) continue;
    EXPECT_EQ(is32, c.is32) << c.name;
    BITMAP bm;
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, c.is32 ? 2 : 3) << c.name;
    EXPECT_EQ(GetBitmapPixel(bitmap, 0, 0), c.is32 ? kRed : kGreen) << c.name;
    DeleteObject(bitmap);
  }
  CKTSkinImage alpha(&manager_);
  EXPECT_TRUE(alpha.LoadResource(h, "ALPHA"));
  EXPECT_TRUE(alpha.IsAlphaImage());
  FreeLibrary(h);
}

TEST_F(SkinImage, FilesLoadAndAllZeroAlphaMeansNoAlphaChannel) {
  Rgba unused(2, 2, Argb(0, 10, 20, 30));
  WriteBytes(Path("flat.bmp"), BmpFile(PackedDib(unused, 32)));
  CKTSkinImage image(&manager_);
  ASSERT_TRUE(image.LoadFile(Path("flat.bmp").c_str()));
  EXPECT_FALSE(image.IsAlphaImage());
  EXPECT_FALSE(image.LoadFile(Path("missing.bmp").c_str()));
  EXPECT_TRUE(CKTSkinImage::FileExists(Path("flat.bmp").c_str()));
  EXPECT_FALSE(CKTSkinImage::FileExists(root().c_str()));
  EXPECT_FALSE(CKTSkinImage::FileExists(""));
  EXPECT_EQ(CKTSkinImage::GetIconSize(nullptr), CSize(32, 32));
}

// A frame of 20 rows: 6 red, 8 green, 6 blue, with a white left column so
// that no piece but the edges is one colour.
Rgba Bands() {
  Rgba bands(8, 20, Opaque(kGreen));
  bands.Fill(0, 0, 8, 6, Opaque(kRed));
  bands.Fill(0, 14, 8, 20, Opaque(kBlue));
  return bands;
}

TEST_F(SkinImage, MarginsShrinkWhenTheDestinationHasNoRoomForThem) {
  auto image = Load(Bands());
  const RECT margins = {0, 6, 0, 6};  // left, top, right, bottom
  Canvas canvas(8, 10);
  image->DrawImage(canvas.dc(), RECT{0, 0, 8, 10}, RECT{0, 0, 8, 20}, margins, kNone, ktSkinSizingStretch, FALSE);
  // MulDiv(10, 6, 12) = 5 rows on top; the rest, 5, is odd against an even
  // margin, so the bottom takes 6 and starts on row 4.
  EXPECT_EQ(canvas.At(4, 3), kRed);
  EXPECT_EQ(canvas.At(4, 4), kBlue);
  EXPECT_EQ(canvas.At(4, 9), kBlue);

  // With room, the centre stretches between the margins.
  Canvas tall(8, 30);
  image->DrawImage(tall.dc(), RECT{0, 0, 8, 30}, RECT{0, 0, 8, 20}, margins, kNone, ktSkinSizingStretch, FALSE);
  EXPECT_EQ(tall.At(4, 5), kRed);
  EXPECT_EQ(tall.At(4, 6), kGreen);
  EXPECT_EQ(tall.At(4, 23), kGreen);
  EXPECT_EQ(tall.At(4, 24), kBlue);

  // Border only leaves the centre out; a source lower than its margins
  // draws nothing.
  Canvas border(8, 30);
  image->DrawImage(border.dc(), RECT{0, 0, 8, 30}, RECT{0, 0, 8, 20}, margins, kNone, ktSkinSizingStretch, TRUE);
  EXPECT_EQ(border.At(4, 15), kWhite);
  EXPECT_EQ(border.At(4, 2), kRed);
  Canvas none(8, 30);
  image->DrawImage(none.dc(), RECT{0, 0, 8, 30}, RECT{0, 0, 8, 11}, margins, kNone, ktSkinSizingStretch, FALSE);
  EXPECT_EQ(none.At(4, 2), kWhite);
}

TEST_F(SkinImage, TilingRepeatsTheSourceAndCutsTheLastTile) {
  // A 20 x 4 image: 2-pixel margins, the 16-pixel top edge coloured by
  // column.
  Rgba pixels(20, 4, Opaque(kWhite));
  for (int x = 2; x < 18; ++x) pixels.Fill(x, 0, x + 1, 2, Argb(255, (BYTE)(x * 10), 0, 0));
  auto image = Load(pixels);
  const RECT margins = {2, 2, 2, 2};
  Canvas canvas(44, 6, RGB(0, 0, 0));
  image->DrawImage(canvas.dc(), RECT{0, 0, 44, 6}, RECT{0, 0, 20, 4}, margins, kNone, ktSkinSizingTile, FALSE);
  // Tiles of 16, 16 and 8 pixels start at x = 2, 18 and 34.
  for (int x : {2, 18, 34}) EXPECT_EQ(canvas.At(x, 0), RGB(20, 0, 0)) << x;
  EXPECT_EQ(canvas.At(17, 0), RGB(170, 0, 0));
  EXPECT_EQ(canvas.At(33, 1), RGB(170, 0, 0));
  EXPECT_EQ(canvas.At(41, 0), RGB(90, 0, 0));  // the cut tile: source columns 2 to 9

  // Stretched instead, the edge spans the width once.
  Canvas stretched(44, 6, RGB(0, 0, 0));
  image->DrawImage(stretched.dc(), RECT{0, 0, 44, 6}, RECT{0, 0, 20, 4}, margins, kNone, ktSkinSizingStretch, FALSE);
  EXPECT_EQ(stretched.At(41, 0), RGB(170, 0, 0));
}

TEST_F(SkinImage, SolidPiecesAreRecordedOnceAndDrawnAsFillsAfterTheFilters) {
  Rgba pixels(10, 10, Opaque(kRed));
  pixels.Fill(0, 0, 10, 2, Opaque(kBlue));
  pixels.at(0, 0) = Opaque(kWhite);  // not one colour as a whole
  auto image = Load(pixels);
  const RECT margins = {2, 2, 2, 2};
  image->CreateSolidRectArray(1, TRUE, margins);
  const auto& solids = image->GetSolidRects();
  ASSERT_EQ(solids.size(), 5u);  // left, top, right, bottom edges and the centre
  EXPECT_EQ(CRect(solids[1].rc), CRect(2, 0, 8, 2));
  EXPECT_EQ(solids[1].clr, kBlue);
  EXPECT_EQ(CRect(solids[4].rc), CRect(2, 2, 8, 8));
  EXPECT_EQ(solids[4].clr, kRed);
  image->CreateSolidRectArray(1, TRUE, margins);  // once only
  EXPECT_EQ(image->GetSolidRects().size(), 5u);

  manager_.AddColorFilter(new SwapRedBlue);
  Canvas canvas(30, 30);
  image->DrawImage(canvas.dc(), RECT{0, 0, 30, 30}, RECT{0, 0, 10, 10}, margins, kNone, ktSkinSizingStretch, FALSE);
  EXPECT_EQ(canvas.At(15, 15), kBlue);  // the red centre through the filter
  EXPECT_EQ(canvas.At(15, 0), kRed);    // the blue edge through the filter
  EXPECT_EQ(canvas.At(0, 0), kWhite);   // a corner, filtered pixel by pixel
  EXPECT_EQ(canvas.At(29, 29), kBlue);
}

// A frame's ring, as popup borders are drawn: the left and right edges are
// columns of one colour each (opaque, white, clear), but not one colour as
// a whole. Filled column by column, they must come out exactly as blended.
TEST_F(SkinImage, NarrowEdgesOfSingleColourColumnsDrawAsTheBlendDoes) {
  constexpr COLORREF kBorder = RGB(180, 60, 80);
  Rgba ring(12, 12, Argb(0, 0, 0, 0));
  ring.Fill(0, 0, 12, 12, Opaque(kBorder));
  ring.Fill(1, 1, 11, 11, Opaque(kWhite));
  ring.Fill(2, 2, 10, 10, Argb(0, 0, 0, 0));
  Rgba translucent = ring;
  translucent.Fill(2, 2, 3, 10, Argb(128, 0, 0, 128));  // the left edge's third column
  const RECT margins = {3, 3, 3, 3};
  struct Case {
    const char* what;
    const Rgba& pixels;
    int width, height;
    int sizing;
    size_t columns;  // single-colour columns recorded
  } cases[] = {
      {"stretched down", ring, 40, 60, ktSkinSizingStretch, 6},
      {"tiled down", ring, 40, 61, ktSkinSizingTile, 6},
      {"narrower than its margins", ring, 4, 60, ktSkinSizingStretch, 6},
      {"with a translucent column", translucent, 40, 60, ktSkinSizingStretch, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same pixels twice: one blended throughout, one analysed first.
    auto blended = Load(c.pixels);
    auto analysed = Load(c.pixels);
    analysed->CreateSolidRectArray(1, TRUE, margins);
    EXPECT_EQ(analysed->GetSolidColumns().size(), c.columns);
    Canvas expected(c.width, c.height, kGreen), actual(c.width, c.height, kGreen);
    const RECT dest = {0, 0, c.width, c.height};
    blended->DrawImage(expected.dc(), dest, RECT{0, 0, 12, 12}, margins, kNone, c.sizing, TRUE);
    analysed->DrawImage(actual.dc(), dest, RECT{0, 0, 12, 12}, margins, kNone, c.sizing, TRUE);
    int differing = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) differing += expected.At(x, y) != actual.At(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(actual.At(0, c.height / 2), kBorder);
    EXPECT_EQ(actual.At(c.width - 1, c.height / 2), kBorder);
  }
}

TEST_F(SkinImage, FramesSideBySideAreNotAnalysed) {
  auto image = Load(Rgba(20, 10, Opaque(kRed)));
  image->CreateSolidRectArray(2, TRUE, kNoMargins);
  EXPECT_TRUE(image->GetSolidRects().empty());
  auto stacked = Load(Rgba(10, 20, Opaque(kRed)));
  stacked->CreateSolidRectArray(2, FALSE, kNoMargins);
  EXPECT_EQ(stacked->GetSolidRects().size(), 2u);
}

TEST_F(SkinImage, KeyedImagesLeaveTheKeyColourOut) {
  Rgba pixels(4, 4, Opaque(RGB(255, 0, 255)));
  pixels.Fill(1, 1, 3, 3, Opaque(kBlue));
  auto image = Load(pixels);
  Canvas canvas(8, 8, kGreen);
  image->DrawImage(canvas.dc(), RECT{0, 0, 8, 8}, RECT{0, 0, 4, 4}, kNoMargins, RGB(255, 0, 255),
                   ktSkinSizingStretch, FALSE);
  EXPECT_EQ(canvas.At(0, 0), kGreen);
  EXPECT_EQ(canvas.At(4, 4), kBlue);
  EXPECT_EQ(image->GetLastTransparentColor(), RGB(255, 0, 255));

  // A recorded area of the key colour draws nothing at all.
  auto solid = Load(Rgba(4, 4, Opaque(RGB(255, 0, 255))));
  solid->CreateSolidRectArray(1, TRUE, kNoMargins);
  ASSERT_EQ(solid->GetSolidRects().size(), 1u);
  Canvas keyed(8, 8, kGreen);
  solid->DrawImage(keyed.dc(), RECT{0, 0, 8, 8}, RECT{0, 0, 4, 4}, kNoMargins, RGB(255, 0, 255),
                   ktSkinSizingStretch, FALSE);
  EXPECT_EQ(keyed.At(4, 4), kGreen);
}

// A 4 x 1 image, red on its left half, drawn into the whole width of a
// right-to-left canvas: mirrored, the red lands on the device's right half.
TEST_F(SkinImage, RightToLeftContextsMirrorImagesThatMayBeMirrored) {
  Rgba alpha(4, 1, Argb(0, 0, 0, 0));
  alpha.Fill(0, 0, 2, 1, Opaque(kRed));
  alpha.at(3, 0) = Argb(128, 0, 0, 128);  // keeps the frame from being one area
  Rgba plain(4, 1, Opaque(kBlue));
  plain.Fill(0, 0, 2, 1, Opaque(kRed));
  struct Case {
    const char* name;
    const Rgba& pixels;
    BOOL mirrorAllowed;
    bool rtl;
    int redAt;  // device column holding red
  } cases[] = {
      {"alpha, right to left", alpha, TRUE, true, 3},
      {"alpha, mirroring not allowed", alpha, FALSE, true, 0},
      {"plain, right to left", plain, TRUE, true, 3},
      {"plain, mirroring not allowed", plain, FALSE, true, 0},
      {"alpha, left to right", alpha, TRUE, false, 0},
  };
  for (const Case& c : cases) {
    auto image = Load(c.pixels);
    image->SetMirrorAllowed(c.mirrorAllowed);
    Canvas canvas(4, 1, kWhite, c.rtl);
    image->DrawImage(canvas.dc(), RECT{0, 0, 4, 1}, RECT{0, 0, 4, 1}, kNoMargins, kNone, ktSkinSizingStretch, FALSE);
    EXPECT_EQ(canvas.At(c.redAt, 0), kRed) << c.name;
    EXPECT_NE(canvas.At(3 - c.redAt, 0), kRed) << c.name;
  }
  // Drawn into a left-to-right context afterwards, the image is upright
  // again.
  auto image = Load(alpha);
  Canvas rtl(4, 1, kWhite, true);
  image->DrawImage(rtl.dc(), RECT{0, 0, 4, 1}, RECT{0, 0, 4, 1}, kNoMargins, kNone, ktSkinSizingStretch, FALSE);
  EXPECT_TRUE(image->IsMirrored());
  Canvas ltr(4, 1);
  image->DrawImage(ltr.dc(), RECT{0, 0, 4, 1}, RECT{0, 0, 4, 1}, kNoMargins, kNone, ktSkinSizingStretch, FALSE);
  EXPECT_FALSE(image->IsMirrored());
  EXPECT_EQ(ltr.At(0, 0), kRed);
  EXPECT_EQ(ltr.At(1, 0), kRed);
}

// A part of a mirrored image is read at its flipped place: the left margin
// of a frame still draws the frame's left edge, flipped, at the logical
// left (the device's right).
TEST_F(SkinImage, MirroredNinePartDrawingFlipsEveryPiece) {
  Rgba pixels(6, 3, Argb(128, 0, 0, 128));
  pixels.Fill(0, 0, 1, 3, Opaque(kRed));  // the left margin column
  auto image = Load(pixels);
  Canvas canvas(12, 3, kWhite, true);
  image->DrawImage(canvas.dc(), RECT{0, 0, 12, 3}, RECT{0, 0, 6, 3}, RECT{1, 0, 1, 0}, kNone, ktSkinSizingStretch,
                   FALSE);
  EXPECT_EQ(canvas.At(11, 1), kRed);
  EXPECT_NE(canvas.At(0, 1), kRed);
}

TEST_F(SkinImage, TheCacheLoadsEachFileOnceAndRetriesFailures) {
  ModuleBuilder module;
  module.Text(u"SCHEME_INI", Utf16Text("[Button]\n"));
  module.Png(u"A_PNG", Rgba(2, 2, Opaque(kRed)));
  const std::string path = Path("cache.twstyles");
  WriteBytes(path, module.bytes());
  Released<CKTSkinManagerResourceFile> reader(new CKTSkinManagerResourceFile(&manager_));
  ASSERT_TRUE(reader->Open(path.c_str(), "Scheme.ini"));
  CKTSkinImages images;
  CKTSkinImage* a = images.GetImage(reader.get(), "A.PNG");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(images.GetImage(reader.get(), "A.PNG"), a);
  EXPECT_EQ(images.GetImage(reader.get(), "B.PNG"), nullptr);
  EXPECT_EQ(images.GetImage(nullptr, "A.PNG"), nullptr);
  EXPECT_EQ(images.GetImage(reader.get(), nullptr), nullptr);
  EXPECT_EQ(images.GetCount(), 1u);
  EXPECT_EQ(images.GetExtent(reader.get(), "A.PNG"), CSize(2, 2));
  EXPECT_EQ(images.GetExtent(reader.get(), "B.PNG"), CSize(0, 0));
  images.RemoveAll();
  EXPECT_EQ(images.GetCount(), 0u);
}

}  // namespace
