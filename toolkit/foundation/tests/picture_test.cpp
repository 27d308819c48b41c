// Picture files other than PNG and BMP: the system's picture loader is asked
// for them, and a picture it hands back is drawn into a 32-bit bitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/afx_commdlg.h"
#include "platform/com/ocidl_picture.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/mathapi.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

// A picture of a given HIMETRIC size that paints its top half red and
// remembers how it was asked to draw.
class FakePicture : public IPicture {
 public:
  FakePicture(LONG hmWidth, LONG hmHeight) : width_(hmWidth), height_(hmHeight) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPicture) {
      *ppv = static_cast<IPicture*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  // Only counts and never deletes, because the tests keep the picture on the stack. The count
  // starts at 1 for the test's own reference, so 1 at the end means every AddRef was matched.
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }

  HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* p) override { return Zero(p); }
  HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* p) override { return Zero(p); }
  HRESULT STDMETHODCALLTYPE get_Type(SHORT* p) override {
    *p = PICTYPE_BITMAP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* p) override {
    *p = width_;
    // The width is filled in even when the call fails, so a caller that ignored the result would
    // go on to Render and the render count would show it.
    return failSize ? E_FAIL : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* p) override {
    *p = height_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                   OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                   LPCRECT pBounds) override {
    // Everything is recorded before the failure exit, so the DC and bitmap of a failed call can
    // still be checked afterwards.
    ++renders;
    dc = hDC;
    target = (HBITMAP)GetCurrentObject(hDC, OBJ_BITMAP);
    args = {x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc};
    bounds = pBounds;
    if (failRender) return E_FAIL;
    // Fills the upper half of the target in device pixels and ignores the source rectangle. The
    // lower half keeps whatever the caller had put there.
    RECT top = {x, y, x + cx, y + cy / 2};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hDC, &top, red);
    DeleteObject(red);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CurDC(HDC* p) override {
    *p = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* p) override {
    *p = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PictureChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM, BOOL, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* p) override {
    *p = 0;
    return S_OK;
  }

  ULONG refs = 1;
  int renders = 0;
  bool failSize = false;
  bool failRender = false;
  HDC dc = nullptr;
  HBITMAP target = nullptr;
  std::vector<LONG> args;
  // Starts as a non-null address that is never read through, so a null here later proves that
  // Render was called and was given null.
  LPCRECT bounds = reinterpret_cast<LPCRECT>(1);

 private:
  static HRESULT Zero(OLE_HANDLE* p) {
    *p = 0;
    return S_OK;
  }
  LONG width_, height_;
};

// A memory DC compatible with the screen reports the screen's resolution without borrowing a
// window's DC.
int ScreenDpi(int index) {
  HDC dc = CreateCompatibleDC(nullptr);
  int dpi = GetDeviceCaps(dc, index);
  DeleteDC(dc);
  return dpi;
}

// A bitmap can be selected into one DC at a time. If another DC still holds it, SelectObject
// returns null and the result is CLR_INVALID, which matches no expected colour. The old bitmap
// goes back in before the DC is deleted, which leaves hbm free for its owner to delete.
COLORREF PixelOf(HBITMAP hbm, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, hbm);
  COLORREF c = old ? GetPixel(dc, x, y) : CLR_INVALID;
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST(Pictures, RenderedUprightOnTheButtonFace) {
  FakePicture picture(2540, 1270);  // one inch by half an inch
  HBITMAP hbm = CreateBitmapFromPicture(&picture);
  ASSERT_NE(hbm, nullptr);
  // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 dpi the bitmap is 96
  // wide and 96 * 1270 / 2540 = 48 high.
  const int cx = ScreenDpi(LOGPIXELSX), cy = MulDiv(ScreenDpi(LOGPIXELSY), 1270, 2540);
  BITMAP bm = {};
  ASSERT_TRUE(::GetObject(hbm, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, cx);
  EXPECT_EQ(bm.bmHeight, cy);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(picture.renders, 1);
  // The HIMETRIC y axis points up, so the source starts at its top row, 1270 - 1 = 1269, and runs
  // down with a height of -1270. With a positive height from 0 the picture would come out upside
  // down.
  EXPECT_EQ(picture.args, (std::vector<LONG>{0, 0, cx, cy, 0, 1269, 2540, -1270}));
  EXPECT_EQ(picture.bounds, nullptr);
  EXPECT_EQ(picture.target, hbm);
  EXPECT_EQ(picture.refs, 1u);  // the caller's reference stays the caller's
  // The DC it drew in is gone and the bitmap is free to be selected.
  EXPECT_EQ(GetObjectType(picture.dc), 0u);
  EXPECT_EQ(PixelOf(hbm, 0, 0), RGB(255, 0, 0));
  // Render never touched this corner, so the colour shows that the bitmap was filled with the
  // button face before drawing.
  EXPECT_EQ(PixelOf(hbm, cx - 1, cy - 1), GetSysColor(COLOR_BTNFACE));
  DeleteObject(hbm);
}

TEST(Pictures, UnusablePicturesGiveNothingAndLeaveNothing) {
  EXPECT_EQ(CreateBitmapFromPicture(nullptr), nullptr);
  struct Case {
    const char* name;
    LONG width, height;
    bool failSize, failRender;
    // Calls to Render expected: 0 where the size is refused beforehand, 1 where drawing itself
    // fails. For "flat" at 96 dpi, 96 * 10 / 2540 is about 0.4, which rounds to a height of 0.
    int renders;
  } cases[] = {
      {"empty", 0, 0, false, false, 0},
      {"flat", 2540, 10, false, false, 0},  // less than a pixel high
      {"negative", -2540, 2540, false, false, 0},
      {"no size", 2540, 2540, true, false, 0},
      {"render fails", 2540, 2540, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePicture picture(c.width, c.height);
    picture.failSize = c.failSize;
    picture.failRender = c.failRender;
    EXPECT_EQ(CreateBitmapFromPicture(&picture), nullptr);
    EXPECT_EQ(picture.renders, c.renders);
    EXPECT_EQ(picture.refs, 1u);
    // The DC and bitmap are recorded by Render, so they mean something only when it ran.
    // GetObjectType gives 0 for a handle that no longer exists.
    if (c.renders) {
      EXPECT_EQ(GetObjectType(picture.dc), 0u);
      EXPECT_EQ(GetObjectType(picture.target), 0u);  // the half-made bitmap is deleted
    }
  }
}

class PictureFiles : public settingstest::Fixture {
 protected:
  std::string Write(const char* name, const std::string& data) {
    std::string path = Path(name);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
};

TEST_F(PictureFiles, FormatsWithoutADecoderFailCleanly) {
  static const char kJpeg[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9";
  static const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00;";
  // The lengths are passed explicitly because the data holds zero bytes, which would end a C
  // string early. The 1 taken off is the literal's own terminator.
  const std::string jpeg(kJpeg, sizeof kJpeg - 1), gif(kGif, sizeof kGif - 1);
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"jpeg", Write("photo.jpg", jpeg)},
      {"gif", Write("logo.gif", gif)},
      {"empty", Write("blank.jpg", "")},
      {"missing", Path("absent.gif")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The loader asked directly: nothing comes back.
    std::vector<WCHAR> wide(c.path.begin(), c.path.end());
    wide.push_back(0);
    // Starts non-null so that the null expected below must have been written by the loader.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_TRUE(FAILED(OleLoadPicturePath(wide.data(), nullptr, 0, 0, IID_IPicture, &out)));
    EXPECT_EQ(out, nullptr);
    // The toolkit's loader fails without touching the alpha answer.
    BOOL alpha = 7;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LoadBitmapFromFile(c.path.c_str(), &alpha), nullptr);
    // 7 is neither TRUE nor FALSE, so a write of either answer would show. The calls are repeated
    // to see that one failure does not change the outcome of the next.
    EXPECT_EQ(alpha, 7);
    EXPECT_EQ(LoadBitmapFromFile(c.path.c_str(), nullptr), nullptr);
  }
}

}  // namespace
