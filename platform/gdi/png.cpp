// PNG files through libpng: screenshots of surfaces and bitmaps read back.
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_limits.h"
#include "platform/kernel/paths.h"

namespace platform {

namespace {

std::string LinuxPath(const char* path) {
  std::string p = HostPath(path);
  return p.empty() ? std::string(path ? path : "") : p;
}

// Writes the surface as 8-bit RGB rows through the caller's row buffer: a
// write error long-jumps back here, so this frame holds only plain locals,
// none of them changed after setjmp.
bool EncodePng(FILE* f, const Surface& s, std::vector<png_byte>* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)s.width, (png_uint_32)s.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_byte* out = row->data();
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      COLORREF c = s.ToColor(s.Get(x, y));
      out[(size_t)x * 3] = GetRValue(c);
      out[(size_t)x * 3 + 1] = GetGValue(c);
      out[(size_t)x * 3 + 2] = GetBValue(c);
    }
    png_write_row(png, out);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SaveSurfacePng(const Surface& s, const char* path) {
  std::string file = LinuxPath(path);
  if (file.empty() || s.width <= 0 || s.height <= 0) return false;
  // A screenshot's folder is made on demand, so a fresh machine can take one.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  FILE* f = fopen(file.c_str(), "wb");
  if (!f) return false;
  std::vector<png_byte> row((size_t)s.width * 3);
  bool ok = EncodePng(f, s, &row);
  return fclose(f) == 0 && ok;
}

bool SaveSurfacePng(HGDIOBJ h, const char* path) {
  auto obj = FindObject(h);
  if (!obj) return false;
  if (obj->type == OBJ_BITMAP) return SaveSurfacePng(*static_cast<BitmapObj&>(*obj).surf, path);
  if (obj->type == OBJ_DC || obj->type == OBJ_MEMDC) {
    auto& dc = static_cast<DcObj&>(*obj);
    std::shared_ptr<Surface> s;
    {
      std::lock_guard<std::recursive_mutex> g(dc.lock);
      s = dc.surf;
    }
    return s && SaveSurfacePng(*s, path);
  }
  return false;
}

namespace {

// The widest and tallest image read.
constexpr png_uint_32 kMaxPngSide = 0x8000;

// What a read leaves behind, kept in the caller's frame: libpng reports an
// error by a long jump, which must not cross a frame with live C++ objects.
struct PngRead {
  FILE* file = nullptr;
  unsigned long long fileBytes = 0;  // 0 unless a regular file says how many
  std::vector<png_bytep> rows;
  HBITMAP bitmap = nullptr;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Damaged but readable files warn on the way; not worth a line anywhere.
void OnPngWarning(png_structp, png_const_charp) {}

bool AllocateRows(PngRead* st, png_uint_32 height, void* bits, size_t rowBytes) {
  try {
    st->rows.resize(height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (png_uint_32 y = 0; y < height; ++y) st->rows[y] = static_cast<png_bytep>(bits) + (size_t)y * rowBytes;
  return true;
}

// Decodes into a 32-bit top-down DIB section. Only plain locals live in this
// frame, and none of them changes after setjmp.
bool DecodePng(PngRead* st) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, st->file);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) png_error(png, "size");
  // The pixels must fit in the file's compressed data before memory is
  // taken for them.
  if (!PngPixelsFitFile(w, h, png_get_channels(png, info), png_get_bit_depth(png, info), st->fileBytes))
    png_error(png, "more pixels than data");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = (LONG)w;
  bi.bmiHeader.biHeight = -(LONG)h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pixels = nullptr;
  st->bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!st->bitmap || !AllocateRows(st, h, pixels, (size_t)w * 4)) png_error(png, "memory");
  png_read_image(png, st->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

HBITMAP LoadPngBitmap(const char* path) {
  std::string file = LinuxPath(path);
  FILE* f = fopen(file.c_str(), "rb");
  if (!f) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  PngRead st;
  st.file = f;
  struct stat info;
  if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode)) st.fileBytes = (unsigned long long)info.st_size;
  bool ok = DecodePng(&st);
  fclose(f);
  if (!ok) {
    if (st.bitmap) DeleteObject(st.bitmap);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return st.bitmap;
}

}  // namespace platform
