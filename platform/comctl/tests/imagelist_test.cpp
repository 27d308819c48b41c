/*
 * Checks how image lists keep their contents: creating, adding, replacing, removing, resizing,
 * copying, merging and the drag image. Inputs are strips of solid colours, and a list is read back
 * as the colours of its top-left pixels, so its whole order can be compared in one assertion.
 * Within a test the steps build on each other, and changing one shifts the indices and colours
 * expected later. After BeginDrag the drag calls work on shared state and not on a handle, so
 * EndDrag has to close the sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/comctl/tests/imagelist_fixture.h"

namespace {

// The colour of image i's top-left pixel, read from the list's bitmap.
COLORREF ImageColor(HIMAGELIST il, int i) {
  // An index the list refuses yields CLR_INVALID, which equals no real colour and so makes a
  // comparison fail visibly.
  IMAGEINFO info{};
  if (!ImageList_GetImageInfo(il, i, &info)) return CLR_INVALID;
  // The images share one bitmap, so the pixel is read at the image's own rectangle and not at (0,
  // 0).
  return PixelOf(info.hbmImage, info.rcImage.left, info.rcImage.top);
}

std::vector<COLORREF> Colors(HIMAGELIST il) {
  std::vector<COLORREF> v;
  for (int i = 0; i < ImageList_GetImageCount(il); ++i) v.push_back(ImageColor(il, i));
  return v;
}

// A strip of n 2x2 images coloured from `colors`.
HBITMAP Strip(const std::vector<COLORREF>& colors) {
  // Columns 0 and 1 take colors[0], columns 2 and 3 colors[1], and so on. Capturing by reference
  // is fine because the function is called only before MakeBitmap returns.
  return MakeBitmap((int)colors.size() * 2, 2, [&](int x, int) { return Argb(colors[x / 2]); });
}

TEST(ImageList, CreateRefusesBadSizesAndHandles) {
  EXPECT_EQ(nullptr, ImageList_Create(0, 16, ILC_COLOR24, 1, 1));
  EXPECT_EQ(nullptr, ImageList_Create(16, -1, ILC_COLOR24, 1, 1));
  // An initial size and growth of 0 are accepted, unlike a width of 0 or a negative height.
  HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR24, 0, 0);
  ASSERT_NE(nullptr, il);
  EXPECT_EQ(0, ImageList_GetImageCount(il));
  EXPECT_EQ(CLR_NONE, ImageList_GetBkColor(il));
  EXPECT_TRUE(ImageList_Destroy(il));
  // A destroyed list is no list: every call fails quietly.
  EXPECT_FALSE(ImageList_Destroy(il));
  // The old handle is passed on purpose: the calls must recognise it as no longer valid, and count
  // and add report 0 and -1.
  EXPECT_EQ(0, ImageList_GetImageCount(il));
  EXPECT_EQ(-1, ImageList_Add(il, nullptr, nullptr));
  IMAGEINFO info{};
  EXPECT_FALSE(ImageList_GetImageInfo(il, 0, &info));
}

TEST(ImageList, StripsAreCutAndImagesKeepTheirOrder) {
  HIMAGELIST il = ImageList_Create(2, 2, ILC_COLOR24, 1, 1);
  HBITMAP strip = Strip({kRed, kGreen, kBlue});
  EXPECT_EQ(0, ImageList_Add(il, strip, nullptr));
  // Add returns the index of the first new image, so a second strip of three starts at 3.
  EXPECT_EQ(3, ImageList_Add(il, strip, nullptr));  // grows past the initial size
  EXPECT_EQ((std::vector<COLORREF>{kRed, kGreen, kBlue, kRed, kGreen, kBlue}), Colors(il));
  // A bitmap narrower than one image adds nothing.
  HBITMAP narrow = SolidBitmap(1, 2, kRed);
  EXPECT_EQ(-1, ImageList_Add(il, narrow, nullptr));

  HBITMAP white = SolidBitmap(2, 2, kWhite);
  EXPECT_TRUE(ImageList_Replace(il, 1, white, nullptr));
  // There are six images, so 6 is just past the end. -1 is refused here, although for icons it
  // means append.
  EXPECT_FALSE(ImageList_Replace(il, 6, white, nullptr));
  EXPECT_FALSE(ImageList_Replace(il, -1, white, nullptr));
  EXPECT_EQ((std::vector<COLORREF>{kRed, kWhite, kBlue, kRed, kGreen, kBlue}), Colors(il));

  EXPECT_TRUE(ImageList_Remove(il, 0));
  EXPECT_EQ((std::vector<COLORREF>{kWhite, kBlue, kRed, kGreen, kBlue}), Colors(il));
  // Five images remain after the first removal, so index 4 is the last one and removing it again
  // must fail.
  EXPECT_TRUE(ImageList_Remove(il, 4));
  EXPECT_FALSE(ImageList_Remove(il, 4));
  // -2 is used because -1 is the documented way to remove all the images.
  EXPECT_FALSE(ImageList_Remove(il, -2));
  EXPECT_EQ((std::vector<COLORREF>{kWhite, kBlue, kRed, kGreen}), Colors(il));

  // Lowering the count drops images from the end; raising it to 7 keeps the first two and appends
  // blank ones.
  EXPECT_TRUE(ImageList_SetImageCount(il, 2));
  EXPECT_EQ((std::vector<COLORREF>{kWhite, kBlue}), Colors(il));
  EXPECT_TRUE(ImageList_SetImageCount(il, 7));
  EXPECT_EQ(7, ImageList_GetImageCount(il));
  EXPECT_EQ(kBlack, ImageColor(il, 6));  // new images are blank
  EXPECT_TRUE(ImageList_RemoveAll(il));
  EXPECT_EQ(0, ImageList_GetImageCount(il));
  // After RemoveAll the numbering starts again at 0 and the list is still usable.
  EXPECT_EQ(0, ImageList_Add(il, strip, nullptr));
  DeleteObject(strip);
  DeleteObject(narrow);
  DeleteObject(white);
  ImageList_Destroy(il);
}

TEST(ImageList, ImageInfoPlacesImagesFourToARow) {
  HIMAGELIST il = ImageList_Create(16, 8, ILC_COLOR24 | ILC_MASK, 2, 4);
  ASSERT_TRUE(ImageList_SetImageCount(il, 6));
  struct {
    int i;
    // Image i lies in column i % 4 and row i / 4. Image 5 is in column 1 of row 1, so with 16x8
    // images its corner is at (16, 8).
    RECT rc;
  } cases[] = {{0, {0, 0, 16, 8}}, {3, {48, 0, 64, 8}}, {4, {0, 8, 16, 16}}, {5, {16, 8, 32, 16}}};
  for (auto& c : cases) {
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(il, c.i, &info));
    EXPECT_EQ(c.rc.left, info.rcImage.left) << c.i;
    EXPECT_EQ(c.rc.top, info.rcImage.top) << c.i;
    EXPECT_EQ(c.rc.right, info.rcImage.right) << c.i;
    EXPECT_EQ(c.rc.bottom, info.rcImage.bottom) << c.i;
    BITMAP bm{};
    ASSERT_TRUE(GetObject(info.hbmImage, sizeof bm, &bm));
    EXPECT_EQ(64, bm.bmWidth);
    // The width is exactly four images, but the bitmap may be taller than the images need, so only
    // a lower bound is checked.
    EXPECT_GE(bm.bmHeight, info.rcImage.bottom);
    ASSERT_TRUE(GetObject(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(1, bm.bmBitsPixel);
  }
  IMAGEINFO info{};
  EXPECT_FALSE(ImageList_GetImageInfo(il, 6, &info));
  EXPECT_FALSE(ImageList_GetImageInfo(il, 0, nullptr));

  HIMAGELIST plain = ImageList_Create(4, 4, ILC_COLOR16, 1, 1);
  ImageList_SetImageCount(plain, 1);
  ASSERT_TRUE(ImageList_GetImageInfo(plain, 0, &info));
  // A list created without ILC_MASK reports no mask bitmap.
  EXPECT_EQ(nullptr, info.hbmMask);
  ImageList_Destroy(plain);

  // A new size empties the list.
  ASSERT_TRUE(ImageList_SetIconSize(il, 32, 32));
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(il, &cx, &cy));
  EXPECT_EQ(32, cx);
  EXPECT_EQ(32, cy);
  EXPECT_EQ(0, ImageList_GetImageCount(il));
  // A refused size is tested only after the valid change, so it has no part in the results above.
  EXPECT_FALSE(ImageList_SetIconSize(il, 0, 32));
  ImageList_Destroy(il);
}

TEST(ImageList, DuplicateCopyAndMerge) {
  HIMAGELIST il = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 3, 1);
  HBITMAP strip = Strip({kRed, kGreen, kBlue});
  ImageList_Add(il, strip, nullptr);
  ImageList_SetBkColor(il, kWhite);

  HIMAGELIST dup = ImageList_Duplicate(il);
  ASSERT_NE(nullptr, dup);
  EXPECT_EQ(kWhite, ImageList_GetBkColor(dup));
  // Changing the original shows that the duplicate has its own images. It also leaves green and
  // blue in il, and the merge below relies on its image 1 being blue.
  ImageList_Remove(il, 0);
  EXPECT_EQ((std::vector<COLORREF>{kRed, kGreen, kBlue}), Colors(dup));

  // The arguments are destination list and index, then source list and index. A swap exchanges
  // images 0 and 2.
  EXPECT_TRUE(ImageList_Copy(dup, 0, dup, 2, ILCF_SWAP));
  EXPECT_EQ((std::vector<COLORREF>{kBlue, kGreen, kRed}), Colors(dup));
  // Despite the flag's name the source stays in place: image 0 is copied over image 1, so blue
  // appears twice.
  EXPECT_TRUE(ImageList_Copy(dup, 1, dup, 0, ILCF_MOVE));
  EXPECT_EQ((std::vector<COLORREF>{kBlue, kBlue, kRed}), Colors(dup));
  EXPECT_FALSE(ImageList_Copy(dup, 3, dup, 0, ILCF_MOVE));

  // Merging: the second image 1 pixel right of and below the first, with
  // the area outside both clear.
  HIMAGELIST m = ImageList_Merge(dup, 2, il, 1, 1, 1);
  ASSERT_NE(nullptr, m);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(m, &cx, &cy);
  // Both images are 2x2, and an offset of 1 stretches the union to 2 + 1 = 3 in each direction.
  EXPECT_EQ(3, cx);
  EXPECT_EQ(3, cy);
  EXPECT_EQ(1, ImageList_GetImageCount(m));
  Canvas canvas(3, 3, kWhite);
  ASSERT_TRUE(ImageList_Draw(m, 0, canvas.dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(kRed, canvas.At(0, 0));
  // Both images cover (1, 1), and the second is on top. (2, 0) and (0, 2) belong to neither and
  // stay clear.
  EXPECT_EQ(kBlue, canvas.At(1, 1));
  EXPECT_EQ(kBlue, canvas.At(2, 2));
  EXPECT_EQ(kWhite, canvas.At(2, 0));
  EXPECT_EQ(kWhite, canvas.At(0, 2));
  EXPECT_EQ(nullptr, ImageList_Merge(dup, 5, il, 0, 0, 0));
  ImageList_Destroy(m);
  ImageList_Destroy(dup);
  ImageList_Destroy(il);
  DeleteObject(strip);
}

TEST(ImageList, DragStateIsKept) {
  HIMAGELIST il = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
  HBITMAP strip = Strip({kRed, kGreen});
  ImageList_Add(il, strip, nullptr);
  // Without a drag in progress, moving fails and there is no drag image.
  EXPECT_FALSE(ImageList_DragMove(1, 1));
  EXPECT_EQ(nullptr, ImageList_GetDragImage(nullptr, nullptr));
  EXPECT_FALSE(ImageList_BeginDrag(il, 2, 0, 0));
  // Picks the green image, with its hot spot at (1, 0). The attempt before used index 2, past the
  // two images, and must not have started a drag.
  ASSERT_TRUE(ImageList_BeginDrag(il, 1, 1, 0));
  // A null window makes the coordinates relative to the screen.
  ASSERT_TRUE(ImageList_DragEnter(nullptr, 10, 20));
  ASSERT_TRUE(ImageList_DragMove(30, 40));
  POINT pt{}, hot{};
  HIMAGELIST drag = ImageList_GetDragImage(&pt, &hot);
  ASSERT_NE(nullptr, drag);
  EXPECT_EQ(30, pt.x);
  EXPECT_EQ(40, pt.y);
  EXPECT_EQ(1, hot.x);
  // The drag list holds only the image being dragged, not a copy of the whole list. The test does
  // not destroy it; EndDrag ends its use.
  EXPECT_EQ(1, ImageList_GetImageCount(drag));
  EXPECT_EQ(kGreen, ImageColor(drag, 0));
  // The cursor's hot spot (1, 1) meets the drag image's (1, 0).
  ASSERT_TRUE(ImageList_SetDragCursorImage(il, 0, 1, 1));
  // The handle is fetched again, as the combined image may be another list. The cursor image goes
  // at (1, 0) - (1, 1) = (0, -1), one pixel above the dragged one. The union is therefore 2 wide
  // and 3 high, and the hot spot moves down from (1, 0) to (1, 1).
  drag = ImageList_GetDragImage(nullptr, &hot);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(drag, &cx, &cy);
  EXPECT_EQ(2, cx);
  EXPECT_EQ(3, cy);
  EXPECT_EQ(1, hot.x);
  EXPECT_EQ(1, hot.y);
  EXPECT_TRUE(ImageList_DragLeave(nullptr));
  ImageList_EndDrag();
  EXPECT_EQ(nullptr, ImageList_GetDragImage(nullptr, nullptr));
  ImageList_Destroy(il);
  DeleteObject(strip);
}

}  // namespace
