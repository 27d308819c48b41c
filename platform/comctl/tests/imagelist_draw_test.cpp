/*
 * Draws image lists onto small in-memory canvases and compares single pixels, so masks, blends,
 * overlays, scaling and icon conversion are all judged by colour. The usual start is
 * MaskedRedList, whose magenta half becomes the clear part, over a green canvas, where an
 * untouched pixel is easy to tell from a drawn one. A canvas that serves several draws is refilled
 * between them, because a leftover pixel could pass for a new result. A list copies the pixels it
 * is given, so source bitmaps are freed separately from the lists.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/comctl/tests/imagelist_fixture.h"

namespace {

// A 4x4 red image whose left two columns are magenta, added masked.
HIMAGELIST MaskedRedList(UINT depth = ILC_COLOR24) {
  HIMAGELIST il = ImageList_Create(4, 4, depth | ILC_MASK, 1, 1);
  // The function ignores y, so in each row columns 0 and 1 are magenta and columns 2 and 3 red.
  // Probing x = 1 and x = 2 therefore tests both sides of the boundary.
  HBITMAP b = MakeBitmap(4, 4, [](int x, int) { return Argb(x < 2 ? kMagenta : kRed); });
  // This must be EXPECT and not ASSERT, since a fatal assertion returns without a value and does
  // not compile in a function that returns one.
  EXPECT_EQ(0, ImageList_AddMasked(il, b, kMagenta));
  DeleteObject(b);
  return il;
}

// Compares channel by channel, so that a rounding difference of one step passes: a half blend of
// 255 may come out as 127 or 128. A single comparison of the packed values could not allow that.
void ExpectNear(COLORREF want, COLORREF got, int tolerance = 1) {
  EXPECT_LE(std::abs((int)GetRValue(want) - (int)GetRValue(got)), tolerance) << std::hex << got;
  EXPECT_LE(std::abs((int)GetGValue(want) - (int)GetGValue(got)), tolerance) << std::hex << got;
  EXPECT_LE(std::abs((int)GetBValue(want) - (int)GetBValue(got)), tolerance) << std::hex << got;
}

TEST(ImageListDraw, AddMaskedBlackensTheImageAndClearsTheMask) {
  // The colours tested have only 0 or 255 in their channels, so exact equality can be expected
  // even at the low depths.
  for (UINT depth : {ILC_COLOR4, ILC_COLOR8, ILC_COLOR16, ILC_COLOR24, ILC_COLOR32, ILC_COLORDDB}) {
    SCOPED_TRACE(depth);
    HIMAGELIST il = MaskedRedList(depth);
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(il, 0, &info));
    // Fatal on purpose, as the mask pixels read below mean nothing without a mask bitmap. Both
    // bitmaps in info belong to the list and must not be deleted here.
    ASSERT_NE(nullptr, info.hbmMask);
    EXPECT_EQ(kBlack, PixelOf(info.hbmImage, 0, 0));
    EXPECT_EQ(kRed, PixelOf(info.hbmImage, 3, 3));
    // A white mask pixel marks a clear spot and a black one an opaque spot: column 1 was magenta,
    // column 2 red.
    EXPECT_EQ(kWhite, PixelOf(info.hbmMask, 1, 2));
    EXPECT_EQ(kBlack, PixelOf(info.hbmMask, 2, 2));
    ImageList_Destroy(il);
  }
}

TEST(ImageListDraw, MaskedImageDrawnTransparentlyOrOverTheBackground) {
  HIMAGELIST il = MaskedRedList();
  struct Case {
    const char* name;
    COLORREF listBk;
    UINT style;
    // The colours expected in columns 0 and 1 of the image, and in columns 2 and 3.
    COLORREF clearPart, imagePart;
  } cases[] = {
      {"transparent", CLR_NONE, ILD_TRANSPARENT, kGreen, kRed},
      {"normal without background colour", CLR_NONE, ILD_NORMAL, kGreen, kRed},
      {"normal over the list's background", kBlue, ILD_NORMAL, kBlue, kRed},
      {"transparent ignores the background", kBlue, ILD_TRANSPARENT, kGreen, kRed},
      {"mask", CLR_NONE, ILD_MASK, kWhite, kBlack},
      {"image without mask", CLR_NONE, ILD_IMAGE, kBlack, kRed},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one list, so the background is set anew each time; otherwise the blue of one
    // case would leak into the next.
    ImageList_SetBkColor(il, c.listBk);
    Canvas canvas(6, 6, kGreen);
    // Drawing at (1, 1) leaves a border of one pixel on the 6x6 canvas. The clear columns land at
    // x = 1 and 2, the red ones at x = 3 and 4.
    ASSERT_TRUE(ImageList_Draw(il, 0, canvas.dc, 1, 1, c.style));
    EXPECT_EQ(c.clearPart, canvas.At(1, 1));
    EXPECT_EQ(c.clearPart, canvas.At(2, 4));
    EXPECT_EQ(c.imagePart, canvas.At(3, 1));
    EXPECT_EQ(c.imagePart, canvas.At(4, 4));
    EXPECT_EQ(kGreen, canvas.At(0, 0));  // outside the image
    EXPECT_EQ(kGreen, canvas.At(5, 5));
  }
  // DrawEx's own background colour wins over the list's.
  Canvas canvas(6, 6, kGreen);
  // The last case left the list without a background colour, so the white can only come from this
  // call. A width and height of 0 mean the full image size.
  ASSERT_TRUE(ImageList_DrawEx(il, 0, canvas.dc, 0, 0, 0, 0, kWhite, CLR_DEFAULT, ILD_NORMAL));
  EXPECT_EQ(kWhite, canvas.At(0, 0));
  // The list holds one image, so index 1 is just past the end.
  EXPECT_FALSE(ImageList_Draw(il, 1, canvas.dc, 0, 0, ILD_NORMAL));
  ImageList_Destroy(il);
}

TEST(ImageListDraw, CroppingAndScaling) {
  HIMAGELIST il = MaskedRedList();
  IMAGELISTDRAWPARAMS p{};
  p.cbSize = sizeof p;
  p.himl = il;
  // CLR_DEFAULT refers to the list's own background. None was set, so the clear part lets the
  // canvas show through.
  p.rgbBk = CLR_DEFAULT;
  p.rgbFg = CLR_DEFAULT;
  Canvas canvas(10, 10, kGreen);
  p.hdcDst = canvas.dc;
  // Part of the image: from column 2, one column wide.
  p.xBitmap = 2;
  // Only (0, 0) and (0, 1) may change. The green checks at (1, 0) and (0, 2) show that the crop
  // stops at its right and lower edges.
  p.cx = 1;
  p.cy = 2;
  ASSERT_TRUE(ImageList_DrawIndirect(&p));
  EXPECT_EQ(kRed, canvas.At(0, 0));
  EXPECT_EQ(kRed, canvas.At(0, 1));
  EXPECT_EQ(kGreen, canvas.At(1, 0));
  EXPECT_EQ(kGreen, canvas.At(0, 2));
  // Scaled to twice the size.
  canvas.Fill(kGreen);
  // The crop offset has to be reset before scaling. With ILD_SCALE, cx and cy give the size on the
  // canvas: x = 3 comes from source column 1, which is clear, and x = 4 from column 2, which is
  // red.
  p.xBitmap = 0;
  p.cx = 8;
  p.cy = 8;
  p.fStyle = ILD_SCALE;
  ASSERT_TRUE(ImageList_DrawIndirect(&p));
  EXPECT_EQ(kGreen, canvas.At(3, 7));
  EXPECT_EQ(kRed, canvas.At(4, 7));
  EXPECT_EQ(kRed, canvas.At(7, 0));
  EXPECT_EQ(kGreen, canvas.At(8, 0));
  // A record too short to be any known form is refused.
  p.cbSize = 40;
  EXPECT_FALSE(ImageList_DrawIndirect(&p));
  ImageList_Destroy(il);
}

TEST(ImageListDraw, ThirtyTwoBitImagesBlendByTheirAlpha) {
  // Pixel 0 half-transparent red, pixel 1 fully transparent, pixel 2 opaque.
  HBITMAP b = MakeBitmap(3, 1, [](int x, int) {
    // The fully transparent pixel still carries blue in its colour bits, so if its alpha were
    // ignored it would show up as blue.
    return x == 0 ? Argb(kRed, 128) : x == 1 ? Argb(kBlue, 0) : Argb(kBlue, 255);
  });
  HIMAGELIST il = ImageList_Create(3, 1, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_EQ(0, ImageList_Add(il, b, nullptr));
  Canvas canvas(3, 1, kWhite);
  // The constructor fills with alpha 0. Refilling with 255 gives an opaque destination, and
  // blending onto it has to leave the alpha at 255, as checked below.
  canvas.Fill(kWhite, 255);
  ASSERT_TRUE(ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_NORMAL));
  // With alpha 128, green and blue keep 255 * (255 - 128) / 255 = 127 of the white, while red is
  // 255 in both source and destination.
  ExpectNear(RGB(255, 127, 127), canvas.At(0, 0));
  EXPECT_EQ(kWhite, canvas.At(1, 0));
  EXPECT_EQ(kBlue, canvas.At(2, 0));
  EXPECT_EQ(255u, canvas.Alpha(0, 0));
  // The transparent pixel is clear in the mask the list derived.
  canvas.Fill(kGreen);
  ASSERT_TRUE(ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_MASK));
  // Half-transparent counts as opaque in the mask; only the pixel with alpha 0 is clear.
  EXPECT_EQ(kBlack, canvas.At(0, 0));
  EXPECT_EQ(kWhite, canvas.At(1, 0));

  // A constant alpha on top (ILS_ALPHA with Frame).
  canvas.Fill(kWhite);
  IMAGELISTDRAWPARAMS p{};
  p.cbSize = sizeof p;
  p.himl = il;
  p.hdcDst = canvas.dc;
  p.rgbBk = CLR_NONE;
  p.rgbFg = CLR_NONE;
  p.fState = ILS_ALPHA;
  // The constant alpha multiplies the pixel's own: 128 * 128 / 255 is about 64, which leaves 191
  // of the white. The opaque pixel drops to 128, which leaves 127.
  p.Frame = 128;
  ASSERT_TRUE(ImageList_DrawIndirect(&p));
  ExpectNear(RGB(255, 191, 191), canvas.At(0, 0));
  ExpectNear(RGB(127, 127, 255), canvas.At(2, 0));

  // A 24-bit list keeps no alpha: the same strip draws opaque.
  HIMAGELIST il24 = ImageList_Create(3, 1, ILC_COLOR24, 1, 1);
  // The bitmap is used a second time here, so it cannot be deleted after the first add.
  ASSERT_EQ(0, ImageList_Add(il24, b, nullptr));
  canvas.Fill(kWhite);
  ASSERT_TRUE(ImageList_Draw(il24, 0, canvas.dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(kRed, canvas.At(0, 0));
  EXPECT_EQ(kBlue, canvas.At(1, 0));
  ImageList_Destroy(il24);
  ImageList_Destroy(il);
  DeleteObject(b);
}

TEST(ImageListDraw, BlendAndSaturateOnKnownPixels) {
  HIMAGELIST il = MaskedRedList();
  Canvas canvas(4, 4, kGreen);
  struct Case {
    const char* name;
    UINT style;
    COLORREF fg;
    // CLR_INVALID stands for a value worked out at run time, because the highlight colour depends
    // on the system.
    COLORREF want;
  } cases[] = {
      {"blend 50 toward blue", ILD_BLEND50, kBlue, RGB(128, 0, 128)},
      {"blend 25 toward blue", ILD_BLEND25, kBlue, RGB(191, 0, 64)},
      {"selected is blend 50", ILD_SELECTED, kWhite, RGB(255, 128, 128)},
      {"blend with the destination", ILD_BLEND50, CLR_NONE, RGB(128, 128, 0)},
      {"blend toward the highlight colour", ILD_BLEND50, CLR_DEFAULT, CLR_INVALID},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.Fill(kGreen);
    // With CLR_NONE as the background the clear part must stay green. A blend of 50 toward blue
    // gives 255 / 2, rounded to 128, in red and blue; a blend of 25 keeps three quarters of the
    // red, 191, and takes a quarter of the blue, 64.
    ASSERT_TRUE(ImageList_DrawEx(il, 0, canvas.dc, 0, 0, 0, 0, CLR_NONE, c.fg, c.style));
    COLORREF want = c.want;
    if (want == CLR_INVALID) {
      COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
      // Adding 1 before halving rounds up, so a highlight green of 121 gives 61. The image's red
      // has no green or blue of its own, hence the single term in those channels.
      want = RGB((255 + GetRValue(hl) + 1) / 2, (GetGValue(hl) + 1) / 2, (GetBValue(hl) + 1) / 2);
    }
    ExpectNear(want, canvas.At(3, 0));
    EXPECT_EQ(kGreen, canvas.At(0, 0));  // the clear part is not tinted
  }

  IMAGELISTDRAWPARAMS p{};
  p.cbSize = sizeof p;
  p.himl = il;
  p.hdcDst = canvas.dc;
  p.rgbBk = CLR_DEFAULT;
  p.rgbFg = CLR_DEFAULT;
  p.fState = ILS_SATURATE;
  canvas.Fill(kGreen);
  ASSERT_TRUE(ImageList_DrawIndirect(&p));
  // Red weighs about 0.30 in the usual luma formula, so 255 becomes a grey near 76, which the
  // tolerance accepts.
  ExpectNear(RGB(77, 77, 77), canvas.At(3, 0));
  EXPECT_EQ(kGreen, canvas.At(0, 0));
  // The first form of the record has no state fields: they are not read.
  p.cbSize = IMAGELISTDRAWPARAMS_V3_SIZE;
  canvas.Fill(kGreen);
  ASSERT_TRUE(ImageList_DrawIndirect(&p));
  // fState still holds ILS_SATURATE, so plain red instead of grey proves that the shorter size
  // hides it.
  EXPECT_EQ(kRed, canvas.At(3, 0));
  ImageList_Destroy(il);
}

TEST(ImageListDraw, OverlayImagesDrawOverTheImage) {
  HIMAGELIST il = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
  HBITMAP base = SolidBitmap(4, 4, kRed);
  // A blue dot at (3, 3) on a magenta ground.
  HBITMAP dot = MakeBitmap(4, 4, [](int x, int y) { return Argb(x == 3 && y == 3 ? kBlue : kMagenta); });
  ASSERT_EQ(0, ImageList_Add(il, base, nullptr));
  ASSERT_EQ(1, ImageList_AddMasked(il, dot, kMagenta));
  // Valid slots run from 1 to MAX_OVERLAYIMAGE; 0 in the style bits means no overlay. The third
  // call names image 2, but the list has only images 0 and 1.
  EXPECT_FALSE(ImageList_SetOverlayImage(il, 1, 0));
  EXPECT_FALSE(ImageList_SetOverlayImage(il, 1, MAX_OVERLAYIMAGE + 1));
  EXPECT_FALSE(ImageList_SetOverlayImage(il, 2, 1));
  ASSERT_TRUE(ImageList_SetOverlayImage(il, 1, 1));
  // One image may fill several slots, so the lowest and the highest can be tested with the same
  // dot.
  ASSERT_TRUE(ImageList_SetOverlayImage(il, 1, MAX_OVERLAYIMAGE));

  Canvas canvas(4, 4, kGreen);
  for (int n : {1, MAX_OVERLAYIMAGE}) {
    canvas.Fill(kGreen);
    // The macro moves the slot number into the overlay bits of the style. The dot covers (3, 3),
    // while its magenta ground is clear and leaves the base red at (0, 0).
    ASSERT_TRUE(ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(n)));
    EXPECT_EQ(kBlue, canvas.At(3, 3));
    EXPECT_EQ(kRed, canvas.At(0, 0));
  }
  // An unset overlay slot draws nothing more.
  canvas.Fill(kGreen);
  ASSERT_TRUE(ImageList_Draw(il, 0, canvas.dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(2)));
  EXPECT_EQ(kRed, canvas.At(3, 3));
  // The icon of an image carries the overlay too.
  HICON icon = ImageList_GetIcon(il, 0, INDEXTOOVERLAYMASK(1));
  ASSERT_NE(nullptr, icon);
  canvas.Fill(kGreen);
  // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, here 4x4.
  ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(kBlue, canvas.At(3, 3));
  EXPECT_EQ(kRed, canvas.At(1, 1));
  DestroyIcon(icon);
  DeleteObject(base);
  DeleteObject(dot);
  ImageList_Destroy(il);
}

TEST(ImageListDraw, IconsInAndOut) {
  HIMAGELIST il = MaskedRedList();
  HICON icon = ImageList_GetIcon(il, 0, ILD_NORMAL);
  ASSERT_NE(nullptr, icon);
  Canvas canvas(4, 4, kGreen);
  ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(kGreen, canvas.At(0, 0));
  EXPECT_EQ(kRed, canvas.At(3, 0));

  // Back into another list, stretched to its size.
  HIMAGELIST big = ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1);
  // Adding an icon appends it and returns the new index; replacing returns the index it was given
  // and leaves the count at two. An index equal to the count is refused, and so is a null icon.
  EXPECT_EQ(0, ImageList_AddIcon(big, icon));
  EXPECT_EQ(1, ImageList_AddIcon(big, icon));
  EXPECT_EQ(0, ImageList_ReplaceIcon(big, 0, icon));
  EXPECT_EQ(-1, ImageList_ReplaceIcon(big, 2, icon));
  EXPECT_EQ(-1, ImageList_ReplaceIcon(big, -1, nullptr));
  EXPECT_EQ(2, ImageList_GetImageCount(big));
  Canvas wide(8, 8, kGreen);
  ASSERT_TRUE(ImageList_Draw(big, 1, wide.dc, 0, 0, ILD_TRANSPARENT));
  // Each source pixel becomes 2x2, so the clear half now covers columns 0 to 3 and red starts at
  // column 4.
  EXPECT_EQ(kGreen, wide.At(3, 7));
  EXPECT_EQ(kRed, wide.At(4, 7));

  // An icon with alpha keeps it in a 32-bit list.
  HBITMAP color = MakeBitmap(2, 1, [](int x, int) { return x == 0 ? Argb(kBlue, 128) : Argb(kBlue, 255); });
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON alphaIcon = CreateIconIndirect(&ii);
  HIMAGELIST il32 = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_EQ(0, ImageList_AddIcon(il32, alphaIcon));
  Canvas two(2, 1, kWhite);
  ASSERT_TRUE(ImageList_Draw(il32, 0, two.dc, 0, 0, ILD_TRANSPARENT));
  ExpectNear(RGB(127, 127, 255), two.At(0, 0));
  EXPECT_EQ(kBlue, two.At(1, 0));
  // CreateIconIndirect copies its bitmaps, so the icon and the two bitmaps are freed
  // independently.
  DestroyIcon(alphaIcon);
  DeleteObject(color);
  DeleteObject(mask);
  ImageList_Destroy(il32);
  DestroyIcon(icon);
  ImageList_Destroy(big);
  ImageList_Destroy(il);
}

TEST(ImageListDraw, RasterOperationTakesTheImageAsIs) {
  HIMAGELIST il = MaskedRedList();
  IMAGELISTDRAWPARAMS p{};
  p.cbSize = sizeof p;
  p.himl = il;
  Canvas canvas(4, 4, kGreen);
  p.hdcDst = canvas.dc;
  // AddMasked left the clear part black, and OR with black changes nothing, so the green there
  // does not depend on the mask being applied.
  p.fStyle = ILD_ROP;
  p.dwRop = SRCPAINT;
  ASSERT_TRUE(ImageList_DrawIndirect(&p));
  EXPECT_EQ(kGreen, canvas.At(0, 0));               // green | black
  EXPECT_EQ(RGB(255, 255, 0), canvas.At(3, 0));     // green | red
  ImageList_Destroy(il);
}

}  // namespace
