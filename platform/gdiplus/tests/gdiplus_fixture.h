// Helpers of the drawing-library tests: a temporary folder, PNG files
// written pixel by pixel, a 32-bit DIB in a memory DC, and a started library.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"

namespace gdiplus_test {

// Owns a uniquely named folder under /tmp. The destructor removes it with everything in it, so
// paths from File() are good only while the object lives.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/gdiplus_test_XXXXXX";
    // mkdtemp replaces the X characters in place, which is why the template is a writable array
    // and not a literal.
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes straight (not premultiplied) ARGB pixels as an RGBA PNG.
inline bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero, so
  // one branch cleans up for the calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row((size_t)w * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // `argb` must hold at least w * h values, row by row from the top.
      uint32_t c = argb[(size_t)y * w + x];
      // PNG stores the bytes as R, G, B, A: 0x8000FF00 is written as 00 FF 00 80.
      row[x * 4] = (c >> 16) & 0xFF;
      row[x * 4 + 1] = (c >> 8) & 0xFF;
      row[x * 4 + 2] = c & 0xFF;
      row[x * 4 + 3] = c >> 24;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a failed close counts as a failed write.
  return fclose(f) == 0;
}

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  uint8_t buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

// A 32-bit top-down DIB section selected into a memory DC; pixels are raw
// 0xAARRGGBB values.
struct Dib {
  Dib(int w, int h, uint32_t fill) : w(w), h(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // The negative height makes memory row 0 the top row, which lets At() index with y * w + x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
    for (int i = 0; i < w * h; ++i) bits[i] = fill;
  }
  ~Dib() {
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  uint32_t At(int x, int y) const { return bits[y * w + x]; }
  uint32_t Rgb(int x, int y) const { return bits[y * w + x] & 0xFFFFFF; }
  // Pixels whose colour differs from `bg`, as a bounding box (empty: none).
  RECT Changed(uint32_t bg) const {
    // Starts inside out, so with no differing pixel left stays at or beyond right. Right and
    // bottom are exclusive: a lone pixel at (3, 4) gives 3, 4, 4, 5.
    RECT r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((At(x, y) & 0xFFFFFF) != (bg & 0xFFFFFF)) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  int w, h;
  uint32_t* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  HGDIOBJ old;
};

class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

// Widens byte by byte, which is right for ASCII text only.
inline std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace gdiplus_test
