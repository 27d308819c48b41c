// The drawing-object wrappers: ownership of handles, the handle map's
// permanent and per-thread temporary wrappers, point-size fonts, regions,
// and image lists through archives.
#include <gtest/gtest.h>

#include <thread>

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_memfile.h"
#include "platform/afx/afxwin_gdi.h"

namespace {

// Makes drawing objects through their wrappers and checks them with the raw handle calls, so a
// wrapper's word is not taken alone. FromHandle ties the ownership cases together: it gives the
// attached object where there is one, else a temporary that lasts until DeleteTempMap and does not
// own the handle. A case that made or detached a raw handle therefore deletes it itself. The
// bitmap and image list cases share resource 101, with PixelOf reading colours back, and the last
// case sends a list through a memory file with one archive after another.
TEST(AfxGdiObject, OwnsItsHandleUntilDetached) {
  HPEN hPen;
  {
    // The inner scope ends the pen's life before the handle is looked at again; hPen stands
    // outside it to keep the raw value.
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    hPen = (HPEN)pen.m_hObject;
    ASSERT_NE(hPen, nullptr);
    EXPECT_EQ(CPen::FromHandle(hPen), &pen);
    EXPECT_EQ(CGdiObject::FromHandle(hPen), &pen);
  }
  EXPECT_EQ(::GetObjectType(hPen), 0u);  // deleted with the object

  CBrush brush(RGB(1, 2, 3));
  // Detach hands ownership to the caller, which is why the raw ::DeleteObject is needed further
  // down.
  HBRUSH hBrush = (HBRUSH)brush.Detach();
  EXPECT_EQ(brush.m_hObject, nullptr);
  EXPECT_FALSE(brush.DeleteObject());
  EXPECT_NE(CBrush::FromHandle(hBrush), &brush);  // a temporary now
  EXPECT_EQ(::GetObjectType(hBrush), (DWORD)OBJ_BRUSH);
  ::DeleteObject(hBrush);

  CBrush twice;
  EXPECT_TRUE(twice.CreateSolidBrush(RGB(0, 0, 0)));
  // A stock brush serves as the refused handle because nobody has to free it.
  EXPECT_FALSE(twice.Attach(::GetStockObject(WHITE_BRUSH)));  // already holds one
  EXPECT_FALSE(CBrush().Attach(nullptr));
}

TEST(AfxGdiObject, TemporariesAreReusedPerThreadAndNeverDeleteTheHandle) {
  HBRUSH hBrush = ::CreateSolidBrush(RGB(10, 20, 30));
  CBrush* first = CBrush::FromHandle(hBrush);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CBrush::FromHandle(hBrush), first);
  EXPECT_EQ(first->m_hObject, hBrush);
  // The untyped look-up yields the wrapper of the handle's kind: the same one.
  CGdiObject* any = CGdiObject::FromHandle(hBrush);
  EXPECT_EQ(any, first);
  EXPECT_TRUE(any->IsKindOf(RUNTIME_CLASS(CBrush)));

  CBrush* other = nullptr;
  // The lambda writes through a reference, so the result may be read only after join.
  std::thread t([&] {
    other = CBrush::FromHandle(hBrush);
    EXPECT_EQ(CBrush::FromHandle(hBrush), other);
  });
  t.join();
  EXPECT_NE(other, nullptr);
  // The comparison is sound because first is still alive, so the other thread's wrapper cannot
  // have been given its address.
  EXPECT_NE(other, first);  // each thread has its own temporaries

  // This frees first and any as well; neither may be dereferenced afterwards. The new wrapper may
  // land at the same address, so it is checked by its handle and not against first.
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(::GetObjectType(hBrush), (DWORD)OBJ_BRUSH);  // the handle survives
  CBrush* again = CBrush::FromHandle(hBrush);
  EXPECT_EQ(again->m_hObject, hBrush);
  // Temporaries go before the handle does, so that the map keeps no wrapper for a dead handle.
  CGdiObject::DeleteTempMap();
  ::DeleteObject(hBrush);
  EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
}

TEST(AfxGdiObject, StockAndSystemColourBrushesSurviveDeletion) {
  {
    // Both wrappers are destroyed at the end of this scope while holding handles that belong to
    // the system.
    CPen pen;
    ASSERT_TRUE(pen.CreateStockObject(BLACK_PEN));
    CBrush face;
    ASSERT_TRUE(face.CreateSysColorBrush(COLOR_BTNFACE));
    LOGBRUSH lb;
    ASSERT_EQ(face.GetLogBrush(&lb), (int)sizeof(lb));
    EXPECT_EQ(lb.lbColor, ::GetSysColor(COLOR_BTNFACE));
  }
  EXPECT_EQ(::GetObjectType(::GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
  EXPECT_EQ(::GetObjectType(::GetSysColorBrush(COLOR_BTNFACE)), (DWORD)OBJ_BRUSH);
}

TEST(AfxFont, PointFontsFollowTheDevicesResolutionAndMapping) {
  CFont font;
  // The size is in tenths of a point: 90 is 9 points, and 9 * 96 / 72 gives 12 pixels. A negative
  // height asks for the character height without the internal leading.
  ASSERT_TRUE(font.CreatePointFont(90, "宋体"));
  LOGFONT lf;
  ASSERT_EQ(font.GetLogFont(&lf), (int)sizeof(lf));
  EXPECT_EQ(lf.lfHeight, -12);  // 9 points at 96 pixels to the inch
  EXPECT_STREQ(lf.lfFaceName, "宋体");
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);

  // In twips (y upwards) 12 pixels are 180 units; the sign stays negative.
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  dc.SetMapMode(MM_TWIPS);
  CFont twips;
  ASSERT_TRUE(twips.CreatePointFont(90, "宋体", &dc));
  twips.GetLogFont(&lf);
  // A twip is 1/1440 inch, so 12 pixels at 96 to the inch are 12 * 1440 / 96 = 180.
  EXPECT_EQ(lf.lfHeight, -180);

  LOGFONT big{};
  // Here lfHeight is read as tenths of a point: 120 is 12 points, or 12 * 96 / 72 = 16 pixels. The
  // weight passes through unchanged.
  big.lfHeight = 120;
  big.lfWeight = FW_BOLD;
  CFont bold;
  ASSERT_TRUE(bold.CreatePointFontIndirect(&big));
  bold.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

TEST(AfxRgn, CombiningAndQuerying) {
  CRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(5, 0, 20, 10)));
  // CombineRgn writes into an existing region, so the target starts as an empty rectangle.
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  // The two rectangles overlap from x 5 to 10 and have the same height, so their union is again
  // one rectangle.
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
  CRect box;
  EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(0, 0, 20, 10));
  EXPECT_TRUE(both.PtInRegion(CPoint(15, 5)));
  // The right and bottom edges lie outside a region: x runs from 0 to 19.
  EXPECT_FALSE(both.PtInRegion(20, 5));
  // A partial overlap is enough; only 18..20 by 8..10 is shared.
  EXPECT_TRUE(both.RectInRegion(CRect(18, 8, 30, 30)));

  // XOR drops the shared strip 5..10 and leaves 0..5 and 10..20, the two rectangles counted in
  // nCount below.
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
  EXPECT_FALSE(both.PtInRegion(7, 5));
  CRgn copy;
  copy.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(copy.CopyRgn(&both), COMPLEXREGION);
  EXPECT_TRUE(copy.EqualRgn(&both));
  copy.OffsetRgn(CPoint(1, 0));
  EXPECT_FALSE(copy.EqualRgn(&both));

  // Without a buffer the call returns the size needed; the second call fills a buffer of that
  // size.
  int nBytes = both.GetRegionData(nullptr, 0);
  ASSERT_GT(nBytes, (int)sizeof(RGNDATAHEADER));
  std::vector<char> data((size_t)nBytes);
  auto* rd = reinterpret_cast<RGNDATA*>(data.data());
  ASSERT_EQ(both.GetRegionData(rd, nBytes), nBytes);
  EXPECT_EQ(rd->rdh.nCount, 2u);
  CRgn rebuilt;
  ASSERT_TRUE(rebuilt.CreateFromData(nullptr, nBytes, rd));
  EXPECT_TRUE(rebuilt.EqualRgn(&both));

  both.SetRectRgn(CRect(1, 1, 2, 2));
  both.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(1, 1, 2, 2));
}

TEST(AfxBitmap, CreationAndQueries) {
  CBitmap bm;
  // Rows of a device bitmap are padded to 16 bits, so 8 one-bit pixels take 2 bytes and 4 rows
  // take 8. The second byte of each pair is padding.
  BYTE bits[2 * 4] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
  ASSERT_TRUE(bm.CreateBitmap(8, 4, 1, 1, bits));
  BITMAP info;
  ASSERT_EQ(bm.GetBitmap(&info), (int)sizeof(info));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 4);
  EXPECT_EQ(info.bmBitsPixel, 1);
  BYTE back[8] = {};
  EXPECT_EQ(bm.GetBitmapBits(sizeof(back), back), sizeof(back));
  EXPECT_EQ(back[0], 0xFF);
  // The setter returns the previous dimension, which is zero on a new bitmap. It is a stored note
  // and does not alter the pixel size.
  EXPECT_EQ(bm.SetBitmapDimension(100, 50), CSize(0, 0));
  EXPECT_EQ(bm.GetBitmapDimension(), CSize(100, 50));

  CBitmap close;
  ASSERT_TRUE(close.LoadOEMBitmap(OBM_CLOSE));
  EXPECT_EQ(close.GetObjectType(), (UINT)OBJ_BITMAP);

  CBrush pattern;
  EXPECT_FALSE(pattern.CreatePatternBrush(nullptr));
  EXPECT_TRUE(pattern.CreatePatternBrush(&bm));
}

// The test program's bitmap 101: black, grey 128, grey 192, white, red and
// three magenta pixels, two rows high.
constexpr UINT kIdButtonColours = 101;

// Reads one pixel by selecting the bitmap into a memory DC of its own. The bitmap must not be
// selected into another DC at the time, and the old one is put back before the DC goes, so that bm
// is free for the next call.
COLORREF PixelOf(CBitmap& bm, int x, int y) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bm);
  COLORREF c = dc.GetPixel(x, y);
  dc.SelectObject(old);
  return c;
}

TEST(AfxBitmap, MappedBitmapsTakeTheCurrentButtonColours) {
  CBitmap plain;
  ASSERT_TRUE(plain.LoadBitmap(kIdButtonColours));
  EXPECT_EQ(PixelOf(plain, 2, 0), RGB(192, 192, 192));
  EXPECT_FALSE(CBitmap().LoadBitmap(999));

  // The order matches the bitmap's first four pixels, so one index serves for both the pixel's x
  // and its expected colour.
  const INT which[] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
  const COLORREF scheme[] = {RGB(1, 2, 3), RGB(40, 50, 60), RGB(200, 210, 220), RGB(250, 240, 230)};
  ASSERT_TRUE(::SetSysColors(4, which, scheme));
  CBitmap mapped;
  // The result is kept and asserted after the reset: a failing ASSERT leaves the function at once
  // and would leave the changed colours to later cases.
  BOOL loaded = mapped.LoadMappedBitmap(kIdButtonColours);
  platform::ResetSysColors();
  ASSERT_TRUE(loaded);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(mapped, i, 1), scheme[i]) << i;
  EXPECT_EQ(PixelOf(mapped, 4, 1), RGB(255, 0, 0));  // not a button colour

  COLORMAP own[] = {{RGB(255, 0, 0), RGB(0, 128, 0)}};
  CBitmap custom;
  ASSERT_TRUE(custom.LoadMappedBitmap(kIdButtonColours, 0, own, 1));
  EXPECT_EQ(PixelOf(custom, 4, 0), RGB(0, 128, 0));
  EXPECT_EQ(PixelOf(custom, 0, 0), RGB(0, 0, 0));  // only the given pairs apply
}

TEST(AfxImageList, CreatesFromABitmapResource) {
  CImageList list;
  // Cells 4 pixels wide cut the 8-pixel bitmap into two images; the height of 2 comes from the
  // bitmap. Magenta is the transparent colour, hence the mask.
  ASSERT_TRUE(list.Create(kIdButtonColours, 4, 1, RGB(255, 0, 255)));
  EXPECT_EQ(list.GetImageCount(), 2);
  IMAGEINFO info;
  ASSERT_TRUE(list.GetImageInfo(1, &info));
  EXPECT_NE(info.hbmMask, nullptr);
  EXPECT_EQ(CRect(info.rcImage).Size(), CSize(4, 2));
  CImageList copy;
  ASSERT_TRUE(copy.Create(&list));
  EXPECT_EQ(copy.GetImageCount(), 2);
  EXPECT_FALSE(CImageList().Create(999u, 4, 1, CLR_NONE));
}

TEST(AfxPalette, EntriesAndNearestIndex) {
  // LOGPALETTE ends in an array of one entry; the two that follow it in memory make room for
  // three.
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[2];
  } pal = {};
  pal.head.palVersion = 0x300;
  pal.head.palNumEntries = 3;
  PALETTEENTRY* e = pal.head.palPalEntry;
  e[0] = {0, 0, 0, 0};
  e[1] = {250, 10, 10, 0};
  e[2] = {10, 10, 250, 0};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(&pal.head));
  EXPECT_EQ(palette.GetEntryCount(), 3);
  // By squared distance, entry 1 is 50² + 10² + 10² = 2700 away and black 40000.
  EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(200, 0, 0)), 1u);
  EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(0, 0, 180)), 2u);
  EXPECT_EQ(CPalette().GetNearestPaletteIndex(0), (UINT)CLR_INVALID);
}

TEST(AfxImageList, StoresAndLoadsThroughAnArchive) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = 32;
  bi.bmiHeader.biHeight = 16;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  CBitmap strip;
  ASSERT_TRUE(strip.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)));
  // The strip is 32 pixels wide, so one Add brings in two images and returns the index of the
  // first. The pixels are never filled in, as only counts and sizes are checked.
  EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 2);
  EXPECT_EQ(CImageList::FromHandlePermanent(list.m_hImageList), &list);
  EXPECT_EQ(CImageList::FromHandle(list.m_hImageList), &list);

  CMemFile file;
  {
    // The scope closes the archive, which flushes its buffer into the file before the file is
    // rewound.
    CArchive ar(&file, CArchive::store);
    ASSERT_TRUE(list.Write(&ar));
    ar << (DWORD)0x12345678;  // what follows the list stays readable
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    CImageList loaded;
    ASSERT_TRUE(loaded.Read(&ar));
    EXPECT_EQ(loaded.GetImageCount(), 2);
    IMAGEINFO info;
    ASSERT_TRUE(loaded.GetImageInfo(1, &info));
    EXPECT_EQ(CRect(info.rcImage).Size(), CSize(16, 16));
    DWORD tail = 0;
    // The value comes out right only if Read took exactly the bytes that Write produced.
    ar >> tail;
    EXPECT_EQ(tail, 0x12345678u);
  }

  // A cut-off stream is a failure, not a crash or a half-made list.
  file.SetLength(20);
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  CImageList broken;
  EXPECT_FALSE(broken.Read(&ar));
  EXPECT_EQ(broken.m_hImageList, nullptr);
}

}  // namespace
