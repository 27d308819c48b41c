// Pictures loaded by path: JPEG and GIF files become bitmap pictures (the
// first frame of a GIF, its transparent colour kept as a mask). Any other
// readable file fails as a picture the system cannot decode.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/afx/afx_commdlg.h"
#include "platform/base/codepage.h"
#include "platform/com/ocidl_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_readers.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"

namespace {

// The largest file read whole: beyond the pixels any picture may have.
constexpr unsigned long long kMaxPictureFileBytes = 256ull << 20;
constexpr int kHimetricPerInch = 2540;

// Reads a whole regular file; E_FAIL when it cannot be read.
HRESULT ReadPictureFile(const std::string& host, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return E_FAIL;
  struct stat info;
  HRESULT hr = S_OK;
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) {
    hr = E_FAIL;
  } else if ((unsigned long long)info.st_size > kMaxPictureFileBytes) {
    hr = E_OUTOFMEMORY;
  } else {
    try {
      bytes->resize((size_t)info.st_size);
      if (!bytes->empty() && std::fread(bytes->data(), 1, bytes->size(), f) != bytes->size()) hr = E_FAIL;
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
  }
  std::fclose(f);
  return hr;
}

int ScreenPixelsPerInch(int index) {
  HDC dc = CreateCompatibleDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, index) : 0;
  if (dc) DeleteDC(dc);
  return dpi > 0 ? dpi : 96;
}

// From a HIMETRIC position to a pixel of a picture `pixels` wide whose
// extent is `himetric`, rounded to the nearest.
int HimetricToPixels(long long hm, int pixels, long long himetric) {
  long long scaled = hm * pixels;
  long long v = (scaled >= 0 ? scaled + himetric / 2 : scaled - himetric / 2) / himetric;
  return (int)std::max<long long>(INT32_MIN / 2, std::min<long long>(INT32_MAX / 2, v));
}

// A decoded picture as a bitmap with its size in HIMETRIC at the screen's
// resolution. A picture with see-through pixels draws through a mask.
class BitmapPicture final : public IPicture {
 public:
  // Null when the bitmaps cannot be had.
  static BitmapPicture* Create(const platform::DecodedPicture& pic) {
    BitmapPicture* p = new (std::nothrow) BitmapPicture(pic.width, pic.height);
    if (!p) return nullptr;
    if (!p->MakeImage(pic) || (pic.transparent && !p->MakeMask(pic))) {
      p->Release();
      return nullptr;
    }
    return p;
  }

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
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* pHandle) override {
    if (!pHandle) return E_POINTER;
    *pHandle = (OLE_HANDLE)(uintptr_t)image_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* phPal) override {
    if (!phPal) return E_POINTER;
    *phPal = palette_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Type(SHORT* pType) override {
    if (!pType) return E_POINTER;
    *pType = PICTYPE_BITMAP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* pWidth) override {
    if (!pWidth) return E_POINTER;
    *pWidth = hmWidth_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* pHeight) override {
    if (!pHeight) return E_POINTER;
    *pHeight = hmHeight_;
    return S_OK;
  }

  // The source rectangle's y runs up from the picture's bottom edge, so a
  // source of (0, height, width, -height) draws the picture upright.
  HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                   OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                   LPCRECT /*pRcWBounds*/) override {
    if (!hDC || cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return E_INVALIDARG;
    const int x0 = HimetricToPixels(xSrc, width_, hmWidth_);
    const int x1 = HimetricToPixels((long long)xSrc + cxSrc, width_, hmWidth_);
    const int y0 = HimetricToPixels((long long)hmHeight_ - ySrc, height_, hmHeight_);
    const int y1 = HimetricToPixels((long long)hmHeight_ - ySrc - cySrc, height_, hmHeight_);
    HDC mem = CreateCompatibleDC(hDC);
    if (!mem) return E_OUTOFMEMORY;
    HGDIOBJ old = nullptr;
    BOOL ok = TRUE;
    if (mask_) {
      // The mask clears the opaque pixels' place (see-through pixels are
      // white in it, and black in the image), then the image is laid in.
      COLORREF text = SetTextColor(hDC, RGB(0, 0, 0)), back = SetBkColor(hDC, RGB(255, 255, 255));
      old = SelectObject(mem, mask_);
      ok = StretchBlt(hDC, x, y, cx, cy, mem, x0, y0, x1 - x0, y1 - y0, SRCAND);
      SelectObject(mem, image_);
      ok = ok && StretchBlt(hDC, x, y, cx, cy, mem, x0, y0, x1 - x0, y1 - y0, SRCPAINT);
      SetTextColor(hDC, text);
      SetBkColor(hDC, back);
    } else {
      old = SelectObject(mem, image_);
      ok = StretchBlt(hDC, x, y, cx, cy, mem, x0, y0, x1 - x0, y1 - y0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    return ok ? S_OK : E_FAIL;
  }

  HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE hPal) override {
    palette_ = hPal;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CurDC(HDC* phDC) override {
    if (!phDC) return E_POINTER;
    *phDC = currentDc_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SelectPicture(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) override {
    if (!hDCIn) return E_INVALIDARG;
    HGDIOBJ previous = SelectObject(hDCIn, image_);
    if (!previous) return E_FAIL;
    if (phDCOut) *phDCOut = currentDc_;
    if (phBmpOut) *phBmpOut = (OLE_HANDLE)(uintptr_t)previous;
    currentDc_ = hDCIn;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* pKeep) override {
    if (!pKeep) return E_POINTER;
    *pKeep = keepOriginal_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override {
    keepOriginal_ = keep;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PictureChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM, BOOL, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* pDwAttr) override {
    if (!pDwAttr) return E_POINTER;
    *pDwAttr = mask_ ? PICTURE_TRANSPARENT : 0;
    return S_OK;
  }

 private:
  BitmapPicture(int width, int height)
      : width_(width),
        height_(height),
        hmWidth_(MulDiv(width, kHimetricPerInch, ScreenPixelsPerInch(LOGPIXELSX))),
        hmHeight_(MulDiv(height, kHimetricPerInch, ScreenPixelsPerInch(LOGPIXELSY))) {}
  ~BitmapPicture() {
    if (image_) DeleteObject(image_);
    if (mask_) DeleteObject(mask_);
  }

  // A 32-bit bitmap of the colours alone, as an ordinary bitmap holds them;
  // see-through pixels are black.
  bool MakeImage(const platform::DecodedPicture& pic) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = pic.width;
    bi.bmiHeader.biHeight = -pic.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    image_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image_ || !bits) return false;
    uint32_t* out = static_cast<uint32_t*>(bits);
    const uint32_t* in = pic.pixels.data();
    for (size_t n = pic.pixels.size(); n > 0; --n) *out++ = *in++ & 0x00FFFFFFu;
    return true;
  }

  // One bit a pixel, set where the picture is see-through.
  bool MakeMask(const platform::DecodedPicture& pic) {
    const size_t stride = ((size_t)pic.width + 15) / 16 * 2;
    std::vector<BYTE> bits;
    try {
      bits.assign(stride * (size_t)pic.height, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int y = 0; y < pic.height; ++y) {
      const uint32_t* row = pic.pixels.data() + (size_t)y * pic.width;
      for (int x = 0; x < pic.width; ++x)
        if (!(row[x] >> 24)) bits[(size_t)y * stride + (size_t)x / 8] |= (BYTE)(0x80 >> (x % 8));
    }
    mask_ = CreateBitmap(pic.width, pic.height, 1, 1, bits.data());
    return mask_ != nullptr;
  }

  std::atomic<ULONG> refs_{1};
  int width_, height_;
  LONG hmWidth_, hmHeight_;
  HBITMAP image_ = nullptr;
  HBITMAP mask_ = nullptr;
  OLE_HANDLE palette_ = 0;
  HDC currentDc_ = nullptr;
  BOOL keepOriginal_ = FALSE;
};

HRESULT FailureOf(platform::PictureRead read) {
  return read == platform::PictureRead::Damaged ? CTL_E_INVALIDPICTURE : E_OUTOFMEMORY;
}

}  // namespace

HRESULT OleLoadPicturePath(LPOLESTR szURLorPath, IUnknown* /*punkCaller*/, DWORD /*dwReserved*/,
                           OLE_COLOR /*clrReserved*/, REFIID riid, void** ppvRet) {
  if (!ppvRet) return E_POINTER;
  *ppvRet = nullptr;
  if (!szURLorPath) return E_INVALIDARG;
  std::string host = platform::HostPath(szURLorPath);
  if (host.empty()) return E_FAIL;
  std::vector<uint8_t> bytes;
  HRESULT hr = ReadPictureFile(host, &bytes);
  if (FAILED(hr)) return hr;
  platform::DecodedPicture pic;
  platform::PictureRead read = platform::PictureRead::Damaged;
  if (platform::IsJpegData(bytes.data(), bytes.size()))
    read = platform::ReadJpeg(bytes.data(), bytes.size(), &pic);
  else if (platform::IsGifData(bytes.data(), bytes.size()))
    read = platform::ReadGif(bytes.data(), bytes.size(), &pic);
  if (read != platform::PictureRead::Ok) return FailureOf(read);
  bytes = std::vector<uint8_t>();
  BitmapPicture* picture = BitmapPicture::Create(pic);
  if (!picture) return E_OUTOFMEMORY;
  hr = picture->QueryInterface(riid, ppvRet);
  picture->Release();
  return hr;
}

PLATFORM_EXPORT("oleaut32.dll", "OleLoadPicturePath", &OleLoadPicturePath);
