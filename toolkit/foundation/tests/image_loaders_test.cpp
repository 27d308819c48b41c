// The image manager's loaders over a resource module and icon files the
// tests make themselves: icon groups, .ico files, toolbar resources, the
// looks generated from icon handles, and the clipboard round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/afx_oledrop.h"
#include "platform/afx/afx_state.h"
#include "platform/resources/rc/rc.h"
#include "platform/user/user.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/generated_images.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/tests/png_fixture.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

using pngtest::Put16;
using pngtest::Put32;

std::vector<BYTE> DibInfoHeader(int w, int h, int bpp) {
  std::vector<BYTE> v;
  Put32(v, 40);
  Put32(v, (DWORD)w);
  Put32(v, (DWORD)h);
  Put16(v, 1);
  Put16(v, (WORD)bpp);
  for (int i = 0; i < 6; ++i) Put32(v, 0);
  return v;
}

// One icon image as an .ico file stores it: header (double height), colour
// table, XOR rows and AND rows, bottom-up. Top row, from the left: one
// transparent pixel (by the mask, or by alpha for 32 bits), then red; every
// other row black and opaque.
std::vector<BYTE> IconImage(int size, int bpp) {
  std::vector<BYTE> v = DibInfoHeader(size, size * 2, bpp);
  const DWORD red = 0x00FF0000;
  if (bpp <= 8) {
    const int colours = 1 << bpp;
    for (int i = 0; i < colours; ++i) Put32(v, i == 1 ? red : 0);
  }
  const int stride = ((size * bpp + 31) / 32) * 4;
  for (int row = size - 1; row >= 0; --row) {  // file order: bottom row first
    std::vector<BYTE> line((size_t)stride, 0);
    for (int x = 0; x < size; ++x) {
      const bool top = row == 0;
      if (bpp == 32) {
        DWORD px = top ? (x == 0 ? 0 : (0xFF000000 | red)) : 0xFF000000;
        memcpy(&line[(size_t)x * 4], &px, 4);
      } else if (top && x > 0) {
        // palette index 1
        if (bpp == 8) line[(size_t)x] = 1;
        if (bpp == 4) line[(size_t)x / 2] |= (BYTE)(x % 2 ? 0x01 : 0x10);
      }
    }
    v.insert(v.end(), line.begin(), line.end());
  }
  const int maskStride = ((size + 31) / 32) * 4;
  for (int row = size - 1; row >= 0; --row) {
    std::vector<BYTE> line((size_t)maskStride, 0);
    if (row == 0) line[0] = 0x80;  // the top-left pixel shows the background
    v.insert(v.end(), line.begin(), line.end());
  }
  return v;
}

struct IcoEntry {
  int size;
  int bpp;
};

// An .ico file of the given images.
std::vector<BYTE> IcoFile(const std::vector<IcoEntry>& entries, WORD type = 1) {
  std::vector<BYTE> v;
  Put16(v, 0);
  Put16(v, type);
  Put16(v, (WORD)entries.size());
  std::vector<std::vector<BYTE>> images;
  DWORD offset = 6 + 16 * (DWORD)entries.size();
  for (const auto& e : entries) {
    images.push_back(IconImage(e.size, e.bpp));
    v.push_back((BYTE)e.size);
    v.push_back((BYTE)e.size);
    v.push_back(e.bpp < 8 ? (BYTE)(1 << e.bpp) : 0);
    v.push_back(0);
    Put16(v, 1);
    Put16(v, (WORD)e.bpp);
    Put32(v, (DWORD)images.back().size());
    Put32(v, offset);
    offset += (DWORD)images.back().size();
  }
  for (const auto& img : images) v.insert(v.end(), img.begin(), img.end());
  return v;
}

// A 24-bit bitmap file of a strip of 16 x 15 images on a magenta ground,
// image k with a 10 x 10 block of colours[k] from (3, 3).
std::vector<BYTE> StripBmp(const std::vector<COLORREF>& colours) {
  const int w = 16 * (int)colours.size(), h = 15, stride = ((w * 3 + 3) / 4) * 4;
  std::vector<BYTE> v = {'B', 'M'};
  Put32(v, (DWORD)(54 + stride * h));
  Put32(v, 0);
  Put32(v, 54);
  std::vector<BYTE> ih = DibInfoHeader(w, h, 24);
  v.insert(v.end(), ih.begin(), ih.end());
  for (int row = h - 1; row >= 0; --row) {
    std::vector<BYTE> line((size_t)stride, 0);
    for (int x = 0; x < w; ++x) {
      const int k = x / 16, lx = x % 16;
      COLORREF c = (lx >= 3 && lx < 13 && row >= 3 && row < 13) ? colours[(size_t)k] : RGB(255, 0, 255);
      line[(size_t)x * 3] = GetBValue(c);
      line[(size_t)x * 3 + 1] = GetGValue(c);
      line[(size_t)x * 3 + 2] = GetRValue(c);
    }
    v.insert(v.end(), line.begin(), line.end());
  }
  return v;
}

const char kScript[] = R"(
500 ICON "mixed.ico"
600 TOOLBAR 16, 15
BEGIN
  BUTTON 1
  SEPARATOR
  BUTTON 2
END
600 BITMAP "bar.bmp"
601 TOOLBAR 16, 15
BEGIN
  BUTTON 5
  BUTTON 6
END
602 241 BEGIN 1, 16, 15, 9, 7 END
700 14 BEGIN 0, 1, 5 END
)";

// A white 32-bit canvas to draw on, read back top row first.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), dc_(CreateCompatibleDC(nullptr)) {
    bmp_ = CreateBitmap32(nullptr, w, h, &bits_);
    old_ = SelectObject(dc_, bmp_);
    RECT rc = {0, 0, w, h};
    FillRect(dc_, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  CDC* dc() { return CDC::FromHandle(dc_); }
  COLORREF At(int x, int y) { return GetPixel(dc_, x, y); }

 private:
  int w_, h_;
  HDC dc_;
  LPBYTE bits_ = nullptr;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

// The top-row pixel of a 32-bit image (0xAARRGGBB), whichever its row order.
DWORD TopPixel(HBITMAP hbm, int x) {
  int w = 0, h = 0;
  BOOL topDown = FALSE;
  LPBYTE bits = nullptr;
  if (!GetDibSection32(hbm, &w, &h, &topDown, &bits)) return 0xDEADDEAD;
  DWORD px;
  memcpy(&px, KTDibRow(bits, w, h, topDown, 0) + (size_t)x * 4, 4);
  return px;
}

class ImageLoaders : public settingstest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Write("mixed.ico", IcoFile({{16, 32}, {32, 8}, {24, 4}}));
    Write("bar.bmp", StripBmp({RGB(255, 0, 0), RGB(0, 128, 0)}));
    rc::Result r = rc::CompileText(kScript, Path("script.rc"), rc::Options{});
    std::string res = Write("images.res", r.res);
    module_ = LoadLibraryExA(res.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
    oldHandle_ = AfxGetModuleState()->m_hResources;
    AfxSetResourceHandle(module_);
  }
  void TearDown() override {
    AfxSetResourceHandle(oldHandle_);
    if (module_) FreeLibrary(module_);
    Fixture::TearDown();
  }
  std::string Write(const char* name, const std::vector<BYTE>& data) {
    std::string path = Path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
    return path;
  }

  HMODULE module_ = nullptr;
  HMODULE oldHandle_ = nullptr;
};

// Checks one stored image: alpha bitmaps keep their pixels, icon handles
// draw their mask (left transparent) and their colour right side up.
void ExpectLoaded(CKTImageManager& m, UINT id, int size, bool alpha) {
  SCOPED_TRACE(size);
  CKTImageManagerIcon* icon = m.GetImage(id, size);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->GetWidth(), size);
  EXPECT_EQ(icon->GetHeight(), size);
  CKTImageManagerIconImage& image = icon->GetNormalImage();
  EXPECT_EQ(image.IsAlpha(), alpha);
  if (alpha) {
    ASSERT_NE(image.GetBitmap(), nullptr);
    EXPECT_EQ(TopPixel(image.GetBitmap(), 0), 0u);
    EXPECT_EQ(TopPixel(image.GetBitmap(), 1), 0xFFFF0000u);
  } else {
    ASSERT_NE(image.GetIcon(), nullptr);
  }
  Canvas canvas(size, size);
  icon->DrawAt(canvas.dc(), CPoint(0, 0));
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
}

TEST_F(ImageLoaders, IconGroupEntriesByFormatAndSize) {
  CKTImageManager m;
  m.m_bUseResources = FALSE;  // keep the handles the loader made
  ASSERT_TRUE(m.SetIconsFromResource(module_, MAKEINTRESOURCE(500), 40, CSize(0, 0), KT_IMAGE_NORMAL));
  ExpectLoaded(m, 40, 16, true);
  ExpectLoaded(m, 40, 32, false);
  ExpectLoaded(m, 40, 24, false);

  // One size only; a size the group lacks stores nothing and is no failure.
  CKTImageManager one;
  EXPECT_TRUE(one.SetIconsFromResource(500u, 41, CSize(32, 32), KT_IMAGE_NORMAL));
  EXPECT_TRUE(one.HasImage(41, 32));
  EXPECT_FALSE(one.HasImage(41, 16));
  EXPECT_FALSE(one.HasImage(41, 24));
  EXPECT_TRUE(one.SetIconsFromResource(500u, 42, CSize(48, 48), KT_IMAGE_NORMAL));
  EXPECT_FALSE(one.HasImageId(42));

  // Other states go onto the existing icon.
  EXPECT_TRUE(one.SetIconsFromResource(500u, 41, CSize(32, 32), KT_IMAGE_HOT));
  CKTImageManagerIcon* icon = one.GetImage(41, 32);
  EXPECT_NE(&icon->GetHotImage(), &icon->GetNormalImage());

  // Without a group the name is an RT_ICON of its own (the compiler numbers
  // the images from 1 in file order).
  CKTImageManager single;
  single.m_bUseResources = FALSE;
  EXPECT_TRUE(single.SetIconsFromResource(module_, MAKEINTRESOURCE(1), 43, CSize(16, 16), KT_IMAGE_NORMAL));
  ExpectLoaded(single, 43, 16, true);

  // A directory claiming more entries than it holds, and missing names.
  CKTImageManager bad;
  EXPECT_FALSE(bad.SetIconsFromResource(module_, MAKEINTRESOURCE(700), 44, CSize(0, 0), KT_IMAGE_NORMAL));
  EXPECT_FALSE(bad.SetIconsFromResource(module_, MAKEINTRESOURCE(999), 44, CSize(0, 0), KT_IMAGE_NORMAL));
  EXPECT_FALSE(bad.SetIconsFromResource(module_, nullptr, 44, CSize(0, 0), KT_IMAGE_NORMAL));
}

TEST_F(ImageLoaders, IcoFiles) {
  std::string mixed = Path("mixed.ico");
  CKTImageManager m;
  m.m_bUseResources = FALSE;
  ASSERT_TRUE(m.SetIconFromIcoFile(mixed.c_str(), 50, CSize(0, 0), KT_IMAGE_NORMAL));
  ExpectLoaded(m, 50, 16, true);
  ExpectLoaded(m, 50, 32, false);
  ExpectLoaded(m, 50, 24, false);

  CKTImageManager sized;
  EXPECT_TRUE(sized.SetIconFromIcoFile(mixed.c_str(), 51, CSize(16, 16), KT_IMAGE_NORMAL));
  EXPECT_TRUE(sized.HasImage(51, 16));
  EXPECT_FALSE(sized.HasImage(51, 32));
  EXPECT_FALSE(sized.SetIconFromIcoFile(mixed.c_str(), 52, CSize(48, 48), KT_IMAGE_NORMAL));

  // Damaged files: the header and the directory must be whole; an image
  // outside the file is skipped and the others still load.
  std::vector<BYTE> good = IcoFile({{16, 32}, {32, 8}});
  std::vector<BYTE> cutDir(good.begin(), good.begin() + 6 + 20);
  std::vector<BYTE> lostImage = good;
  lostImage[6 + 12] = 0xF0;  // the first entry's offset far past the end
  lostImage[6 + 13] = 0xFF;
  std::vector<BYTE> cutImage(good.begin(), good.end() - 10);  // the last image short
  struct Case {
    const char* name;
    std::vector<BYTE> data;
    bool ok;
    bool has16, has32;
  } cases[] = {
      {"cursor.ico", IcoFile({{16, 32}}, 2), false, false, false},
      {"empty.ico", IcoFile({}), false, false, false},
      {"header.ico", std::vector<BYTE>(good.begin(), good.begin() + 4), false, false, false},
      {"dir.ico", cutDir, false, false, false},
      {"lost.ico", lostImage, true, false, true},
      {"cut.ico", cutImage, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTImageManager d;
    EXPECT_EQ(d.SetIconFromIcoFile(Write(c.name, c.data).c_str(), 60, CSize(0, 0), KT_IMAGE_NORMAL),
              (BOOL)c.ok);
    EXPECT_EQ(d.HasImage(60, 16), (BOOL)c.has16);
    EXPECT_EQ(d.HasImage(60, 32), (BOOL)c.has32);
  }
  CKTImageManager none;
  EXPECT_FALSE(none.SetIconFromIcoFile(Path("missing.ico").c_str(), 61, CSize(0, 0), KT_IMAGE_NORMAL));
  EXPECT_FALSE(none.SetIconFromIcoFile(nullptr, 61, CSize(0, 0), KT_IMAGE_NORMAL));
}

TEST_F(ImageLoaders, ToolBarResources) {
  CKTImageManager m;
  UINT* items = nullptr;
  int count = -1;
  CSize size;
  ASSERT_TRUE(m.LoadToolBarResource(600, items, count, size));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(items[0], 1u);
  EXPECT_EQ(items[1], 2u);
  EXPECT_EQ(size, CSize(16, 15));
  delete[] items;
  // More ids announced than present; no such resource.
  EXPECT_FALSE(m.LoadToolBarResource(602, items, count, size));
  EXPECT_EQ(items, nullptr);
  EXPECT_FALSE(m.LoadToolBarResource(603, items, count, size));

  // The strip of the same id: the separator takes no image, the top-left
  // magenta is the mask.
  ASSERT_TRUE(m.SetIconsFromToolBarResource(600));
  EXPECT_FALSE(m.HasImageId(0));
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 0)};
  for (UINT id : {1u, 2u}) {
    SCOPED_TRACE(id);
    CKTImageManagerIcon* icon = m.GetImage(id, 16);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetExtent(), CSize(16, 15));
    Canvas canvas(16, 15);
    icon->DrawAt(canvas.dc(), CPoint(0, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(5, 5), colours[id - 1]);
  }
  EXPECT_FALSE(m.SetIconsFromToolBarResource(601));  // no bitmap of that id

  // Another toolbar's ids over a bitmap and over an image list.
  BOOL alpha = TRUE;
  HBITMAP strip = LoadBitmapResource(MAKEINTRESOURCE(600), &alpha);
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(alpha);
  ASSERT_TRUE(m.SetIconsFromToolBar(601, strip, KT_IMAGE_NORMAL));
  EXPECT_TRUE(m.HasImage(5, 16));
  EXPECT_TRUE(m.HasImage(6, 16));
  HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 0, 1);
  ImageList_AddMasked(list, strip, RGB(255, 0, 255));
  ASSERT_TRUE(m.SetIconsFromToolBarImageList(601, list, KT_IMAGE_HOT));
  CKTImageManagerIcon* six = m.GetImage(6, 16);
  EXPECT_NE(&six->GetHotImage(), &six->GetNormalImage());
  EXPECT_FALSE(m.SetIconsFromToolBarImageList(603, list, KT_IMAGE_NORMAL));
  EXPECT_FALSE(m.SetIconsFromToolBar(603, strip, KT_IMAGE_NORMAL));
  ImageList_Destroy(list);
  DeleteObject(strip);
}

// An icon handle 4 x 2: the left column transparent by the mask (black in
// the colour bitmap, as icons keep it), the rest black and opaque.
HICON MaskedIcon() {
  LPBYTE bits = nullptr;
  HBITMAP colour = CreateBitmap32(nullptr, 4, 2, &bits);
  memset(bits, 0, 4 * 2 * 4);
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
  const BYTE rows[] = {0x80, 0, 0x80, 0};
  SetBitmapBits(mask, sizeof rows, rows);
  ICONINFO ii = {TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

TEST_F(ImageLoaders, FadedAndShadowLooksOfIconHandles) {
  const COLORREF shadow = ShadowColorFromBase(ToolkitColor(31) & 0xFFFFFF);
  for (BOOL packed : {TRUE, FALSE}) {
    SCOPED_TRACE(packed ? "packed" : "plain");
    CKTImageManager m;
    m.m_bUseResources = packed;
    HICON hIcon = MaskedIcon();
    ASSERT_NE(hIcon, nullptr);
    CKTImageManagerIconImage image;
    image.SetIcon(hIcon);
    ASSERT_TRUE(m.SetIcon(image, 9));
    CKTImageManagerIcon* icon = m.GetImage(9, 4);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsAlpha());
    struct Look {
      const char* name;
      CKTImageManagerIconImage* image;
      COLORREF opaque;
    } looks[] = {
        {"normal", &icon->GetNormalImage(), RGB(0, 0, 0)},
        {"faded", &icon->GetFadedImage(), RGB(0x4C, 0x4C, 0x4C)},
        {"shadow", &icon->GetShadowImage(), shadow},
    };
    for (const auto& look : looks) {
      SCOPED_TRACE(look.name);
      ASSERT_FALSE(look.image->IsEmpty());
      EXPECT_EQ(look.image->GetExtent(), CSize(4, 2));
      Canvas canvas(4, 2);
      icon->Draw(canvas.dc(), CPoint(0, 0), *look.image);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
          EXPECT_EQ(canvas.At(x, y), x == 0 ? RGB(255, 255, 255) : look.opaque) << x << "," << y;
    }
    // A new normal image drops the generated looks; they come back on demand.
    CKTImageManagerIconImage again;
    again.SetIcon(MaskedIcon());
    m.SetIcon(again, 9);
    EXPECT_FALSE(icon->GetFadedImage().IsEmpty());
    EXPECT_FALSE(icon->GetShadowImage().IsEmpty());
  }
}

TEST_F(ImageLoaders, IconSetsTravelThroughTheClipboard) {
  CKTImageManager src;
  ASSERT_TRUE(src.SetIconFromIcoFile(Path("mixed.ico").c_str(), 80, CSize(0, 0), KT_IMAGE_NORMAL));
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  EXPECT_TRUE(src.CopyIconToClipboard(80));
  ::CloseClipboard();

  CKTImageManager dst;
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable((CLIPFORMAT)KTGetToolBarImageFormat()));
  const UINT first = dst.PasteIconFromClipboard(&data);
  const UINT second = dst.PasteIconFromClipboard(&data);
  EXPECT_EQ(first, KT_FIRST_CUSTOM_ID_BASE + 1u);
  EXPECT_EQ(second, KT_FIRST_CUSTOM_ID_BASE + 2u);
  for (int size : {16, 24, 32}) {
    SCOPED_TRACE(size);
    CKTImageManagerIcon* icon = dst.GetImage(second, size);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->GetWidth(), size);
    EXPECT_EQ(icon->IsAlpha(), size == 16);
    Canvas canvas(size, size);
    icon->DrawAt(canvas.dc(), CPoint(0, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
  }
  data.Release();

  // A clipboard without the format, and one with a damaged set, paste nothing.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  COleDataObject empty;
  ASSERT_TRUE(empty.AttachClipboard());
  EXPECT_EQ(dst.PasteIconFromClipboard(&empty), 0u);
  empty.Release();
  EXPECT_EQ(dst.PasteIconFromClipboard(nullptr), 0u);

  HGLOBAL junk = ::GlobalAlloc(GMEM_MOVEABLE, 4);
  memcpy(::GlobalLock(junk),
         "\x03"
         "xyz",
         4);
  ::GlobalUnlock(junk);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ASSERT_NE(::SetClipboardData(KTGetToolBarImageFormat(), junk), nullptr);
  ::CloseClipboard();
  COleDataObject damaged;
  ASSERT_TRUE(damaged.AttachClipboard());
  EXPECT_EQ(dst.PasteIconFromClipboard(&damaged), 0u);
  damaged.Release();
}

}  // namespace
