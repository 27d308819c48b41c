// Small PNG images written with libpng for the image tests, and a resource
// block in the .res layout that the tests register as the program's own.
#pragma once

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace pngtest {

struct PngSpec {
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::vector<png_byte>> rows;  // packed rows as libpng expects them
  std::vector<png_color> palette;
  std::vector<png_byte> trnsAlpha;         // palette images
  bool greyTrns = false;                   // grey images: one transparent grey value
  png_uint_16 greyTrnsValue = 0;
  bool hasBackground = false;
  png_color_16 background = {};
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

inline std::vector<BYTE> WritePng(const PngSpec& s) {
  std::vector<BYTE> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, (png_uint_32)s.width, (png_uint_32)s.height, s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), (int)s.palette.size());
  if (!s.trnsAlpha.empty()) png_set_tRNS(png, info, s.trnsAlpha.data(), (int)s.trnsAlpha.size(), nullptr);
  png_color_16 grey = {};
  grey.gray = s.greyTrnsValue;
  if (s.greyTrns) png_set_tRNS(png, info, nullptr, 0, &grey);
  png_color_16 bg = s.background;
  if (s.hasBackground) png_set_bKGD(png, info, &bg);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// One resource of a .res block.
struct ResItem {
  std::u16string type;  // a name, or empty for typeId
  WORD typeId = 0;
  WORD nameId = 0;
  std::vector<BYTE> data;
};

inline void Put16(std::vector<BYTE>& v, WORD w) {
  v.push_back((BYTE)w);
  v.push_back((BYTE)(w >> 8));
}
inline void Put32(std::vector<BYTE>& v, DWORD d) {
  Put16(v, (WORD)d);
  Put16(v, (WORD)(d >> 16));
}
inline void Align4(std::vector<BYTE>& v) {
  while (v.size() % 4) v.push_back(0);
}

inline void AppendRes(std::vector<BYTE>& out, const std::u16string& type, WORD typeId, WORD nameId,
                      const std::vector<BYTE>& data) {
  std::vector<BYTE> hdr;
  if (type.empty()) {
    Put16(hdr, 0xFFFF);
    Put16(hdr, typeId);
  } else {
    for (char16_t c : type) Put16(hdr, (WORD)c);
    Put16(hdr, 0);
  }
  Put16(hdr, 0xFFFF);
  Put16(hdr, nameId);
  Align4(hdr);
  Put32(hdr, 0);       // data version
  Put16(hdr, 0x1030);  // memory flags
  Put16(hdr, 0);       // neutral language
  Put32(hdr, 0);
  Put32(hdr, 0);
  Put32(out, (DWORD)data.size());
  Put32(out, (DWORD)(hdr.size() + 8));
  out.insert(out.end(), hdr.begin(), hdr.end());
  out.insert(out.end(), data.begin(), data.end());
  Align4(out);
}

// The .res bytes of the given resources, in static storage that lives as
// long as the process (registered resources must).
inline const std::vector<BYTE>& MakeRes(const std::vector<ResItem>& items) {
  auto* out = new std::vector<BYTE>;
  AppendRes(*out, u"", 0, 0, {});
  for (const auto& it : items) AppendRes(*out, it.type, it.typeId, it.nameId, it.data);
  return *out;
}

}  // namespace pngtest
