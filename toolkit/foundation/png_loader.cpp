// PNG decoding through libpng. libpng reports errors by longjmp, which must
// never cross a frame with live C++ objects: the decoding frame holds only
// trivially destructible locals, the buffers live in the caller's state, and
// exceptions from the file object are turned into a flag before libpng is
// told to give up.
#include "toolkit/foundation/png_loader.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "platform/afx/afx_memfile.h"
#include "platform/gdi/png_limits.h"

namespace {

struct PngDecode {
  CFile* file = nullptr;
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  int channels = 0;
  int bitDepth = 0;
  ULONGLONG fileBytes = ~0ull;  // the PNG's bytes, when the file can tell
};

// Reads exactly n bytes; false on a short read or a failing file.
bool ReadExactly(CFile* file, void* buf, size_t n) {
  BYTE* p = static_cast<BYTE*>(buf);
  try {
    while (n > 0) {
      UINT chunk = n > 0x40000000u ? 0x40000000u : (UINT)n;
      UINT got = file->Read(p, chunk);
      if (got == 0) return false;
      p += got;
      n -= got;
    }
  } catch (CException* e) {
    e->Delete();
    return false;
  } catch (...) {
    return false;
  }
  return true;
}

void ReadFromFile(png_structp png, png_bytep data, png_size_t length) {
  auto* st = static_cast<PngDecode*>(png_get_io_ptr(png));
  if (!ReadExactly(st->file, data, length)) png_error(png, "unexpected end of data");
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Damaged but readable files produce warnings on the way; they are not
// worth a line on the terminal.
void OnPngWarning(png_structp, png_const_charp) {}

bool AllocateRows(PngDecode* st) {
  if (st->rowBytes == 0 || st->height == 0 || st->rowBytes > SIZE_MAX / st->height) return false;
  try {
    st->pixels.resize(st->rowBytes * st->height);
    st->rows.resize(st->height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (png_uint_32 y = 0; y < st->height; ++y) st->rows[y] = st->pixels.data() + (size_t)y * st->rowBytes;
  return true;
}

// The signature has been read already. Only plain locals live here, and
// none of them changes after setjmp.
bool DecodeRows(PngDecode* st) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, st, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, st, ReadFromFile);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
  if (!platform::PngPixelsFitFile(w, h, png_get_channels(png, info), depth, st->fileBytes))
    png_error(png, "more pixels than data");
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (depth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background)) png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
  png_set_interlace_handling(png);

  png_read_update_info(png, info);
  png_get_IHDR(png, info, &st->width, &st->height, &st->bitDepth, &colorType, nullptr, nullptr, nullptr);
  st->rowBytes = png_get_rowbytes(png, info);
  st->channels = png_get_channels(png, info);
  if (st->bitDepth != 8 || (st->channels != 3 && st->channels != 4) ||
      st->rowBytes < (size_t)st->width * (size_t)st->channels)
    png_error(png, "unsupported pixel layout");
  // The DIB's byte count must fit the drawing layer's 32-bit sizes.
  if ((unsigned long long)st->width * st->height * 4 > (unsigned long long)INT_MAX) png_error(png, "image too large");
  if (!AllocateRows(st)) png_error(png, "out of memory");

  png_read_image(png, st->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

HBITMAP MakeBitmap(const PngDecode& st) {
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = 40;
  bmi.bmiHeader.biWidth = (LONG)st.width;
  bmi.bmiHeader.biHeight = -(LONG)st.height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hbm || !bits) {
    if (hbm) DeleteObject(hbm);
    return nullptr;
  }
  BYTE* out = static_cast<BYTE*>(bits);
  const int n = st.channels;
  for (png_uint_32 y = 0; y < st.height; ++y) {
    const png_byte* src = st.rows[y];
    for (png_uint_32 x = 0; x < st.width; ++x, src += n, out += 4) {
      out[0] = src[2];
      out[1] = src[1];
      out[2] = src[0];
      out[3] = n == 4 ? src[3] : 0;
    }
  }
  return hbm;
}

}  // namespace

CKTGraphicBitmapPng::~CKTGraphicBitmapPng() { DeleteObject(); }

BOOL CKTGraphicBitmapPng::LoadFromFile(LPCTSTR lpszFileName) {
  CFile file;
  if (!lpszFileName || !file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyWrite)) {
    DeleteObject();
    m_bAlpha = FALSE;
    return FALSE;
  }
  return LoadFromStream(&file);
}

BOOL CKTGraphicBitmapPng::LoadFromResource(HMODULE hModule, HRSRC hRes) {
  if (!hRes) return FALSE;
  HGLOBAL hData = LoadResource(hModule, hRes);
  const BYTE* data = hData ? static_cast<const BYTE*>(LockResource(hData)) : nullptr;
  DWORD size = SizeofResource(hModule, hRes);
  if (!data || size <= 9) return FALSE;
  // A fixed-size file over the resource bytes: nothing ever writes to it.
  CMemFile file(const_cast<BYTE*>(data), size, 0);
  return LoadFromStream(&file);
}

BOOL CKTGraphicBitmapPng::LoadFromStream(CFile* pFile) {
  DeleteObject();
  m_bAlpha = FALSE;
  if (!pFile) return FALSE;
  png_byte sig[8];
  if (!ReadExactly(pFile, sig, sizeof sig) || png_sig_cmp(sig, 0, sizeof sig) != 0) return FALSE;
  PngDecode st;
  st.file = pFile;
  try {
    st.fileBytes = pFile->GetLength();
  } catch (CException* e) {
    e->Delete();  // a stream that cannot tell: no check against its size
  }
  if (!DecodeRows(&st)) return FALSE;
  HBITMAP hbm = MakeBitmap(st);
  if (!hbm) return FALSE;
  m_bAlpha = st.channels == 4;
  Attach(hbm);
  return TRUE;
}
