/*
 * Exercises CKTImageManager: icon lookup by id and width, the images per state, packing into
 * shared strips, drawing, archiving and cutting bitmaps into icons. Solid32 makes plain pixel
 * blocks and AlphaImage wraps them, so a test can predict the pixels it later reads back. The
 * images go in through SetIcon, a strip or an archive, and come out as lookups, drawn pixels or
 * stored bytes. Each test builds its own manager, so ids and counters start afresh; the blend
 * function in the draw helpers lies outside the managers and is put back by the test that swaps
 * it.
 */
#include "toolkit/foundation/image_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/afx_memfile.h"
#include "platform/kernel/globalmem.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/tests/png_fixture.h"

namespace {

// A bottom-up 32-bit bitmap filled with one pixel value (0xAARRGGBB).
HBITMAP Solid32(int w, int h, DWORD px) {
  // Rows of 32-bit pixels need no padding, so the bitmap is one run of w * h * 4 bytes and a
  // single index covers it. A failed creation comes back as null, and otherwise the caller owns
  // the handle.
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, w, h, &bits);
  if (hbm)
    for (int i = 0; i < w * h; ++i) memcpy(bits + i * 4, &px, 4);
  return hbm;
}

// An owned alpha image of the given size.
struct AlphaImage : CKTImageManagerIconImage {
  AlphaImage(int w, int h, DWORD px = 0xFF204060) { SetAlphaBitmap(Solid32(w, h, px)); }
};

// The icons go in as 24, 16, 32, so the answers cannot come from insertion order. Width 0 asks for
// the smallest icon and 1 for the largest; other widths get the nearest.
TEST(ImageManager, LooksUpIconsByWidthWithFallbacks) {
  CKTImageManager m;
  AlphaImage i16(16, 16), i24(24, 24), i32(32, 32);
  EXPECT_TRUE(m.SetIcon(i24, 100));
  EXPECT_TRUE(m.SetIcon(i16, 100));
  EXPECT_TRUE(m.SetIcon(i32, 100));
  EXPECT_EQ(m.GetImage(100, 0)->GetWidth(), 16);
  EXPECT_EQ(m.GetImage(100, 1)->GetWidth(), 32);
  EXPECT_EQ(m.GetImage(100, 24)->GetWidth(), 24);
  // 30 is 2 away from 32 but 6 away from 24.
  EXPECT_EQ(m.GetImage(100, 30)->GetWidth(), 32);
  // 20 is 4 away from both 16 and 24, so either is accepted, as long as the next call gives the
  // same one.
  int tie = m.GetImage(100, 20)->GetWidth();
  EXPECT_TRUE(tie == 16 || tie == 24);
  EXPECT_EQ(m.GetImage(100, 20)->GetWidth(), tie);  // stable while the set is
  // HasImage wants the exact width, unlike GetImage: 20 is refused although GetImage finds a
  // neighbour for it. Width 0 still counts as present.
  EXPECT_TRUE(m.HasImage(100, 24));
  EXPECT_FALSE(m.HasImage(100, 20));
  EXPECT_TRUE(m.HasImage(100, 0));
  EXPECT_EQ(m.GetImage(101, 16), nullptr);

  // Other states need an existing set; the normal one creates it.
  EXPECT_FALSE(m.SetIcon(i16, 200, CSize(16, 16), KT_IMAGE_HOT));
  EXPECT_FALSE(m.HasImageId(200));
  CKTImageManagerIconImage empty;
  // An empty image must not create the set, otherwise the hot image refused above would find one
  // to go into.
  EXPECT_FALSE(m.SetIcon(empty, 200));
  EXPECT_TRUE(m.SetIcon(i16, 200));
  EXPECT_TRUE(m.SetIcon(i16, 200, CSize(16, 16), KT_IMAGE_HOT));
  // The set exists and the image is valid by now, so the state number 9 alone causes the refusal.
  EXPECT_FALSE(m.SetIcon(i16, 200, CSize(16, 16), 9));
}

TEST(ImageManager, StatesFallBackAndANewNormalImageResetsThem) {
  CKTImageManager m;
  AlphaImage normal(16, 16, 0xFF000000), hot(16, 16, 0xFF00FF00), pressed(16, 16, 0xFFFF0000);
  m.SetIcon(normal, 7);
  // This pointer is used until the end of the test: setting another state, or a new normal image
  // of the same width, changes the existing icon and does not replace the object.
  CKTImageManagerIcon* icon = m.GetImage(7, 16);
  ASSERT_NE(icon, nullptr);
  // Addresses are compared because a state without an image of its own returns a reference to the
  // one it falls back to, not a copy.
  EXPECT_EQ(&icon->GetImage(KT_IMAGE_HOT), &icon->GetNormalImage());
  m.SetIcon(hot, 7, CSize(16, 16), KT_IMAGE_HOT);
  m.SetIcon(pressed, 7, CSize(16, 16), KT_IMAGE_PRESSED);
  EXPECT_NE(&icon->GetImage(KT_IMAGE_HOT), &icon->GetNormalImage());
  // Checked has no image here and falls back to hot, not straight to normal.
  EXPECT_EQ(&icon->GetImage(KT_IMAGE_CHECKED), &icon->GetImage(KT_IMAGE_HOT));
  EXPECT_NE(&icon->GetImage(KT_IMAGE_PRESSED), &icon->GetImage(KT_IMAGE_HOT));
  EXPECT_FALSE(icon->GetImage(KT_IMAGE_DISABLED).IsEmpty());  // generated on demand
  EXPECT_TRUE(icon->HasDisabledImage());

  // This drops the hot and pressed images set by hand as well as the generated disabled one, so no
  // state keeps showing the old picture.
  m.SetIcon(normal, 7);
  EXPECT_EQ(&icon->GetImage(KT_IMAGE_HOT), &icon->GetNormalImage());
  EXPECT_EQ(&icon->GetImage(KT_IMAGE_PRESSED), &icon->GetNormalImage());
  EXPECT_FALSE(icon->HasDisabledImage());
}

TEST(ImageManager, CustomIdsAndRemoval) {
  CKTImageManager m;
  AlphaImage i(16, 16);
  EXPECT_EQ(m.AddCustomIcon(i), 68267u);
  EXPECT_EQ(m.AddCustomIcon(i), 68268u);
  m.RemoveIcon(68267);
  EXPECT_FALSE(m.HasImageId(68267));
  EXPECT_TRUE(m.HasImageId(68268));
}

TEST(ImageManager, ImageListsMapRunsOfIds) {
  CKTImageManager m;
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 0, 1);
  // 48 pixels hold three 16-pixel images, which take the ids 500, 501 and 502 when the list is
  // registered from 500.
  HBITMAP strip = Solid32(48, 16, 0xFF112233);
  ImageList_Add(list, strip, nullptr);
  // ImageList_Add copies the pixels, so the strip can go at once.
  DeleteObject(strip);
  EXPECT_FALSE(m.SetImageList(nullptr, 1, FALSE));
  ASSERT_TRUE(m.SetImageList(list, 500, TRUE));
  EXPECT_TRUE(m.HasImageId(502));
  EXPECT_FALSE(m.HasImageId(503));
  EXPECT_TRUE(m.HasImage(501, 16));
  EXPECT_FALSE(m.HasImage(501, 24));
  CKTImageManagerIcon* icon = m.GetImage(501, 16);
  ASSERT_NE(icon, nullptr);
  // A second lookup must return the same icon object, not build another one for the same list
  // image.
  EXPECT_EQ(icon, m.GetImage(501, 16));
  EXPECT_EQ(icon->GetExtent(), CSize(16, 16));
}

TEST(ImageManagerResource, SlotsAreReusedLastFreedFirst) {
  CKTImageManager m;
  CKTImageManagerResource* r = m.GetResource(16, 16);
  AlphaImage img(16, 16), small(16, 15);
  // The resource was asked for at 16 x 16, so an image one row short is refused.
  EXPECT_EQ(r->Add(&small), nullptr);
  CKTImageManagerResourceSlot* a = r->Add(&img);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rc, CRect(0, 0, 16, 16));
  r->FreeSlot(a);  // the only slot: the bitmaps go
  EXPECT_EQ(r->GetColorBitmap(), nullptr);
  EXPECT_EQ(r->GetTotalWidth(), 0);
  a = r->Add(&img);
  CKTImageManagerResourceSlot* b = r->Add(&img);
  // This third slot stays in use, which keeps the strip alive while a and b are freed; freeing the
  // last used slot would drop the bitmaps, as above.
  CKTImageManagerResourceSlot* c = r->Add(&img);
  EXPECT_EQ(a->rc.left, 0);
  EXPECT_EQ(b->rc.left, 16);
  EXPECT_EQ(r->GetTotalWidth(), 48);
  r->FreeSlot(a);
  r->FreeSlot(b);
  // Freed in the order a, b, the slots come back as b, then a, and the strip need not grow.
  EXPECT_EQ(r->Add(&img), b);
  EXPECT_EQ(r->Add(&img), a);
  (void)c;
}

TEST(ImageManagerResource, PackedImagesKeepTheirPixels) {
  CKTImageManager m;
  AlphaImage first(16, 16, 0xFF0000FF), second(16, 16, 0x80808080);
  m.SetIcon(first, 1);
  m.SetIcon(second, 2);
  CKTImageManagerIconImage& a = m.GetImage(1, 16)->GetNormalImage();
  CKTImageManagerIconImage& b = m.GetImage(2, 16)->GetNormalImage();
  ASSERT_NE(a.GetSlot(), nullptr);
  ASSERT_NE(b.GetSlot(), nullptr);
  // Images of equal size share one resource. The second is the one read back below, so a copy that
  // ignored the slot's offset would return the first one's blue.
  EXPECT_EQ(a.GetSlot()->pResource, b.GetSlot()->pResource);
  // A plain copy takes the slot's pixels out again, premultiplied.
  CKTImageManagerIconImage plain;
  plain.CopyFrom(b);
  ASSERT_NE(plain.GetBitmap(), nullptr);
  std::vector<DWORD> px(16 * 16);
  memcpy(px.data(), plain.GetPremultipliedBits(), px.size() * 4);
  EXPECT_EQ(px[0], 0x80404040u);  // 0x80 * 0x80 / 255 = 0x40
}

// A packed icon (the second in its strip) drawn over white into a memory
// DC, whole or through a clip, by the platform's blending and by a
// replacement the draw helpers were given: the same pixels either way.
TEST(ImageManagerResource, PackedIconsBlendOverWhatIsThere) {
  CKTImageManager m;
  AlphaImage first(16, 16, 0xFF0000FF), second(16, 16, 0x80808080);
  m.SetIcon(first, 1);
  m.SetIcon(second, 2);
  const COLORREF kWhite = RGB(255, 255, 255), kBlended = RGB(0xBF, 0xBF, 0xBF);  // 0x40 + 255 * 127 / 255
  CKTDrawHelpers* pHelpers = GetDrawHelpers();
  // The helpers do not belong to this test, so their blend function is kept here and restored at
  // the end; tests that draw later would otherwise use the replacement.
  const CKTDrawHelpers::AlphaBlendFn platformBlend = pHelpers->m_alphaBlend;
  // Forwards to the same platform call, but its address differs from the platform's. Drawing thus
  // goes through a function the helpers cannot recognise, while the expected pixels stay equal.
  const CKTDrawHelpers::AlphaBlendFn replacement = [](HDC d, int x, int y, int w, int h, HDC s, int xs, int ys,
                                                       int ws, int hs, BLENDFUNCTION bf) -> BOOL {
    return ::AlphaBlend(d, x, y, w, h, s, xs, ys, ws, hs, bf);
  };
  for (const auto blend : {platformBlend, replacement})
    for (const bool clipped : {false, true}) {
      SCOPED_TRACE(std::string(blend == platformBlend ? "platform" : "replacement") + (clipped ? ", clipped" : ""));
      pHelpers->m_alphaBlend = blend;
      CDC dc;
      ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
      CBitmap target;
      target.Attach(Solid32(20, 20, 0xFFFFFFFF));
      CBitmap* pOld = dc.SelectObject(&target);
      // The right edge is exclusive: column 9 is the last one drawn and column 10 the first left
      // white.
      if (clipped) dc.IntersectClipRect(0, 0, 10, 20);
      m.GetImage(2, 16)->DrawAt(&dc, CPoint(2, 3));
      // GetPixel returns CLR_INVALID outside the clip region, so the clip has to go before the
      // pixels are read.
      dc.SelectClipRgn(nullptr);
      // Drawn at (2, 3), the 16 x 16 icon covers columns 2 to 17 and rows 3 to 18. The points lie
      // just outside it, on its corners, and on both sides of the clip edge.
      EXPECT_EQ(dc.GetPixel(1, 3), kWhite);
      EXPECT_EQ(dc.GetPixel(2, 3), kBlended);
      EXPECT_EQ(dc.GetPixel(9, 18), kBlended);
      EXPECT_EQ(dc.GetPixel(10, 10), clipped ? kWhite : kBlended);
      EXPECT_EQ(dc.GetPixel(17, 18), clipped ? kWhite : kBlended);
      EXPECT_EQ(dc.GetPixel(18, 19), kWhite);
      // The target has to leave the DC before it is destroyed, since GDI does not delete a bitmap
      // that is still selected.
      dc.SelectObject(pOld);
    }
  pHelpers->m_alphaBlend = platformBlend;
}

// The archive bytes of an icon set with one 16-pixel alpha icon.
std::vector<BYTE> StoredSet(CKTImageManager& m, UINT id) {
  // The block belongs to the caller, so it is copied and freed here. A null block gives an empty
  // vector, which fails the size checks of the tests.
  HGLOBAL h = m.CopyIconSetToGlobal(id);
  if (!h) return {};
  std::vector<BYTE> v((size_t)GlobalSize(h));
  memcpy(v.data(), GlobalLock(h), v.size());
  GlobalUnlock(h);
  GlobalFree(h);
  return v;
}

TEST(ImageManagerArchive, IconSetBytesAreExact) {
  CKTImageManager m;
  AlphaImage img(16, 16, 0xFF102030);
  m.SetIcon(img, 42);
  std::vector<BYTE> v = StoredSet(m, 42);
  // 0x14 is the length, 20, of the check string after it. Then come the icon count as a word,
  // three double words (16, 16 and the schema 38), and 52, the byte count of the first bitmap
  // header. That makes 21 + 2 + 12 + 2 = 37 bytes.
  std::vector<BYTE> head = {0x14, 'C', 'K', 'T', 'I', 'm', 'a', 'g', 'e', 'M', 'a', 'n', 'a', 'g', 'e', 'r', 'I', 'c',
                            'o', 'n', 's', 0x01, 0x00, 16, 0, 0, 0, 16, 0, 0, 0, 38, 0, 0, 0, 52, 0};
  ASSERT_GE(v.size(), head.size());
  EXPECT_EQ(std::vector<BYTE>(v.begin(), v.begin() + (long)head.size()), head);
  BITMAPINFOHEADER bih;
  memcpy(&bih, &v[head.size()], sizeof bih);
  EXPECT_EQ(bih.biWidth, 16);
  EXPECT_EQ(bih.biBitCount, 32);
  // Past the 52 header bytes stands the pixel length, low byte first: 0x0400 = 1024 = 16 * 16 * 4.
  size_t at = head.size() + 52;
  EXPECT_EQ(v[at], 0x00);
  EXPECT_EQ(v[at + 1], 0x04);  // 1024 pixel bytes
  at += 2 + 1024;
  // The alpha record's empty partner and four empty images.
  EXPECT_EQ(v.size(), at + 2 * 9);
  // An empty bitmap is a single zero word and an image has two bitmaps, so one partner and four
  // empty images give 1 + 4 * 2 = 9 words.
  for (size_t i = at; i < v.size(); ++i) EXPECT_EQ(v[i], 0) << i;
  DWORD px;
  memcpy(&px, &v[head.size() + 52 + 2], 4);
  EXPECT_EQ(px, 0xFF102030u);

  // A set without icons writes the checksum and a zero count.
  std::vector<BYTE> none = StoredSet(m, 43);
  EXPECT_EQ(none.size(), 21u + 2u);
}

TEST(ImageManagerArchive, RoundTripsAndRaisesTheCustomCounter) {
  CKTImageManager src;
  AlphaImage img(16, 16, 0xFF102030), hot(16, 16, 0x80FFFFFF);
  src.SetIcon(img, 70000);
  src.SetIcon(hot, 70000, CSize(16, 16), KT_IMAGE_HOT);
  CMemFile file;
  {
    // The archive buffers its output, so the inner scope closes it and the bytes reach the file
    // before the rewind.
    CArchive ar(&file, CArchive::store);
    src.Serialize(ar);
  }
  file.SeekToBegin();
  CKTImageManager dst;
  {
    CArchive ar(&file, CArchive::load);
    dst.Serialize(ar);
  }
  CKTImageManagerIcon* icon = dst.GetImage(70000, 16);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetHeight(), 16);
  EXPECT_TRUE(icon->IsAlpha());
  CKTImageManagerIconImage plain;
  plain.CopyFrom(icon->GetImage(KT_IMAGE_HOT));
  ASSERT_NE(plain.GetPremultipliedBits(), nullptr);
  DWORD px;
  memcpy(&px, plain.GetPremultipliedBits(), 4);
  // Storing turns 0xFF into 0xFF * 0x80 / 255 = 0x80. Multiplying again on load would give 0x40.
  EXPECT_EQ(px, 0x80808080u);  // stored premultiplied, read as such
  // Loading lifts the counter to the highest stored id, so the next custom icon gets 70001 and
  // cannot overwrite the loaded one.
  EXPECT_EQ(dst.GetCustomIdCounter(), 70000u);
  EXPECT_EQ(dst.AddCustomIcon(img), 70001u);

  // Pasting twice gives two new ids above every stored one.
  HGLOBAL h = src.CopyIconSetToGlobal(70000);
  // Pasting ignores the stored id 70000 and takes the next counter value. It leaves the block
  // intact and in the caller's hands, so it can be pasted again and is freed here.
  UINT a = dst.PasteIconSetFromGlobal(h);
  UINT b = dst.PasteIconSetFromGlobal(h);
  GlobalFree(h);
  EXPECT_EQ(a, 70002u);
  EXPECT_EQ(b, 70003u);
  EXPECT_TRUE(dst.HasImage(b, 16));
}

// Writes a hand-made icon payload and reads it into an icon.
void ReadPayload(const std::vector<BYTE>& bytes, CKTImageManagerIcon* icon) {
  // CMemFile attaches to the vector's buffer without copying or freeing it. The cast is only for
  // its signature, as the archive just loads.
  CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
  CArchive ar(&file, CArchive::load);
  icon->Serialize(ar);
}

using pngtest::Put16;
using pngtest::Put32;

TEST(ImageManagerArchive, DamagedRecordsGiveEmptyImagesAndSchemaGatesCount) {
  // Schema 7: three image records. The first has a 20-byte header, the
  // second a header that claims more pixels than follow; the third is good.
  std::vector<BYTE> v;
  Put32(v, 16);
  Put32(v, 7);
  // 20 bytes are too few for a 40-byte BITMAPINFOHEADER. The lengths still hold, so the reader can
  // step over the record to the next one.
  Put16(v, 20);
  for (int i = 0; i < 20; ++i) v.push_back(0xEE);
  Put16(v, 4);
  Put32(v, 0xFFFFFFFF);
  Put16(v, 0);
  auto header = [](int w, int h) {
    std::vector<BYTE> b;
    Put32(b, 40);
    Put32(b, (DWORD)w);
    Put32(b, (DWORD)h);
    Put16(b, 1);
    Put16(b, 32);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    return b;
  };
  // 100 x 100 pixels at 4 bytes each need 40000 bytes, but the record carries 8.
  std::vector<BYTE> big = header(100, 100);
  Put16(v, (WORD)big.size());
  v.insert(v.end(), big.begin(), big.end());
  Put16(v, 8);
  for (int i = 0; i < 8; ++i) v.push_back(0x11);
  Put16(v, 0);
  std::vector<BYTE> ok = header(1, 1);
  Put16(v, (WORD)ok.size());
  v.insert(v.end(), ok.begin(), ok.end());
  Put16(v, 4);
  Put32(v, 0xFF010203);
  Put16(v, 0);

  CKTImageManagerIcon icon(1, 16, 15);
  ReadPayload(v, &icon);
  // The icon was built 15 high and no record is 16 high, so the loading itself sets the new
  // height.
  EXPECT_EQ(icon.GetHeight(), 16);
  EXPECT_TRUE(icon.GetNormalImage().IsEmpty());
  // Only the third record is 1 x 1, so finding it here shows that both damaged ones were consumed
  // to their exact ends.
  EXPECT_FALSE(icon.GetHotImage().IsEmpty());
  EXPECT_EQ(icon.GetHotImage().GetExtent(), CSize(1, 1));

  // A stream cut inside a record raises an archive exception.
  std::vector<BYTE> cut(v.begin(), v.begin() + 20);
  CKTImageManagerIcon other(1, 16, 15);
  // MFC throws exceptions by pointer and the catcher must delete them. The inner handler does so
  // and throws an int in its place, which the macro can check by type.
  EXPECT_THROW(
      {
        try {
          ReadPayload(cut, &other);
        } catch (CArchiveException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
}

TEST(ImageManagerArchive, WrongCheckSumIsRefused) {
  // Laid out like a set without icons, a counted string and a zero count, so the wrong string is
  // the only reason to refuse it.
  std::vector<BYTE> v = {0x03, 'a', 'b', 'c', 0, 0};
  CMemFile file(v.data(), (UINT)v.size());
  CArchive ar(&file, CArchive::load);
  CKTPropExchangeArchive px(ar);
  CKTImageManager m;
  bool refused = false;
  try {
    m.ExchangeIconSet(5, &px);
  } catch (CArchiveException* e) {
    refused = e->m_cause == CArchiveException::badClass;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  EXPECT_FALSE(m.HasImageId(5));
}

TEST(ImageManagerLoaders, StripsWithPlaceholders) {
  CKTImageManager m;
  // Five 4-pixel images, alpha.
  HBITMAP strip = Solid32(20, 4, 0xFF445566);
  // Seven ids for five images: 0 and the placeholder take none, so 11 gets the second image and 13
  // the fourth.
  const UINT ids[] = {10, 0, 11, 12, KT_ID_PLACEHOLDER, 13, 14};
  EXPECT_TRUE(m.SetIconsFromBitmap(strip, ids, 7, CSize(4, 4), 0, TRUE));
  for (UINT id : {10u, 11u, 12u, 13u, 14u}) EXPECT_TRUE(m.HasImage(id, 4)) << id;
  EXPECT_FALSE(m.HasImageId(0));
  CKTImageManager all;
  // With as many ids as images, 0 is an ordinary id and gets the second image.
  const UINT five[] = {10, 0, 11, 12, 13};
  EXPECT_TRUE(all.SetIconsFromBitmap(strip, five, 5, CSize(4, 4), 0, TRUE));
  EXPECT_TRUE(all.HasImage(0, 4));
  // A width that does not divide the strip fails for alpha strips.
  CKTImageManager odd;
  HBITMAP wide = Solid32(100, 16, 0xFF000000);
  // 100 / 16 leaves 4 pixels over.
  EXPECT_FALSE(odd.SetIconsFromBitmap(wide, nullptr, 0, CSize(16, 16), 0, TRUE));
  // The manager does not take over the strips, which is why one could be cut twice above; the
  // caller deletes them.
  DeleteObject(wide);
  DeleteObject(strip);
}

TEST(ImageManagerLoaders, PlainStripsTakeTheTopLeftPixelAsMask) {
  CKTImageManager m;
  std::vector<DWORD> px(8 * 4, 0x00FF00FF);  // magenta background
  // The rows are stored bottom-up, so row 3 of 4 is the top one and this pixel is drawn at (1, 0).
  // Its left neighbour, the top-left pixel, stays magenta and becomes the mask colour.
  px[(size_t)3 * 8 + 1] = 0x00123456;        // one pixel near the top of image 0
  LPBYTE bits = nullptr;
  HBITMAP strip = CreateBitmap32(nullptr, 8, 4, &bits);
  memcpy(bits, px.data(), px.size() * 4);
  const UINT ids[] = {1, 2};
  EXPECT_TRUE(m.SetIconsFromBitmap(strip, ids, 2, CSize(4, 4), 0, FALSE));
  DeleteObject(strip);
  CKTImageManagerIcon* icon = m.GetImage(1, 4);
  ASSERT_NE(icon, nullptr);
  // Drawn on white: the magenta stays out.
  HDC dc = CreateCompatibleDC(nullptr);
  LPBYTE out = nullptr;
  HBITMAP target = CreateBitmap32(nullptr, 4, 4, &out);
  HGDIOBJ old = SelectObject(dc, target);
  RECT rc = {0, 0, 4, 4};
  // On a white ground a masked pixel shows as white, so magenta drawn by mistake would be seen at
  // (0, 0).
  FillRect(dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
  CDC* pDC = CDC::FromHandle(dc);
  icon->DrawAt(pDC, CPoint(0, 0));
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x12, 0x34, 0x56));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

}  // namespace
