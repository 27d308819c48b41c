// PNG files through libpng: screenshots of surfaces and bitmaps read back.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/paths.h"

namespace platform {

namespace {

std::string LinuxPath(const char* path) {
  std::string p = HostPath(path);
  return p.empty() ? std::string(path ? path : "") : p;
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
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)s.width, (png_uint_32)s.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row((size_t)s.width * 3);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      COLORREF c = s.ToColor(s.Get(x, y));
      row[(size_t)x * 3] = GetRValue(c);
      row[(size_t)x * 3 + 1] = GetGValue(c);
      row[(size_t)x * 3 + 2] = GetBValue(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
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

HBITMAP LoadPngBitmap(const char* path) {
  std::string file = LinuxPath(path);
  FILE* f = fopen(file.c_str(), "rb");
  if (!f) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  HBITMAP volatile result = nullptr;  // read after a longjmp
  std::vector<png_byte> data;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    if (result) DeleteObject(result);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > 0x8000 || h > 0x8000) png_error(png, "size");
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
  void* bits = nullptr;
  result = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!result) png_error(png, "memory");
  std::vector<png_bytep> rows(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(bits) + (size_t)y * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(f);
  return result;
}

}  // namespace platform
