// The smallest damaged bitmap and icon files known to have broken the
// loaders, each named by what it does, and the little builders that make
// them. The drawing tests load each one; the mutation driver starts from
// them.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace damaged {

using Bytes = std::vector<BYTE>;

inline void Put16(Bytes& b, WORD v) {
  b.push_back((BYTE)v);
  b.push_back((BYTE)(v >> 8));
}
inline void Put32(Bytes& b, DWORD v) {
  Put16(b, (WORD)v);
  Put16(b, (WORD)(v >> 16));
}
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes FromHex(const std::string& hex) {
  Bytes b;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) b.push_back((BYTE)std::stoi(hex.substr(i, 2), nullptr, 16));
  return b;
}

// A BITMAPINFOHEADER.
inline Bytes InfoHeader(LONG width, LONG height, WORD bpp, DWORD compression = 0, DWORD clrUsed = 0,
                        DWORD sizeImage = 0) {
  Bytes b;
  Put32(b, 40);
  Put32(b, (DWORD)width);
  Put32(b, (DWORD)height);
  Put16(b, 1);
  Put16(b, bpp);
  Put32(b, compression);
  Put32(b, sizeImage);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, clrUsed);
  Put32(b, 0);
  return b;
}

// A BITMAPCOREHEADER (its table has three-byte entries).
inline Bytes CoreHeader(WORD width, WORD height, WORD bpp) {
  Bytes b;
  Put32(b, 12);
  Put16(b, width);
  Put16(b, height);
  Put16(b, 1);
  Put16(b, bpp);
  return b;
}

// The three colour masks of a BI_BITFIELDS bitmap.
inline Bytes Masks(DWORD red, DWORD green, DWORD blue) {
  Bytes b;
  Put32(b, red);
  Put32(b, green);
  Put32(b, blue);
  return b;
}

// A .bmp file around a packed DIB whose bits start `bitsAt` bytes into it.
inline Bytes BmpFile(const Bytes& dib, size_t bitsAt) {
  Bytes b = {'B', 'M'};
  Put32(b, (DWORD)(14 + dib.size()));
  Put32(b, 0);
  Put32(b, (DWORD)(14 + bitsAt));
  return b + dib;
}

// An .ico file whose entries all point at the one image that follows.
inline Bytes IcoFile(int entries, const Bytes& image) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, (WORD)entries);
  DWORD at = (DWORD)(6 + 16 * entries);
  for (int i = 0; i < entries; ++i) {
    b.insert(b.end(), {32, 32, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, (DWORD)image.size());
    Put32(b, at);
  }
  return b + image;
}

// An 8-bit bitmap of one pixel whose colour table (256 entries by default)
// is missing: the file ends after the header. 58 bytes.
inline Bytes ColourTablePastTheEnd() {
  return FromHex(
      "424d3a000000000000003600000028000000010000000100000001000800"
      "00000000000000000000000000000000000000000000000000000000");
}

// An RLE8 bitmap whose pixel data would start exactly at the end of the
// file: there is no stream at all.
inline Bytes RleWithoutPixels() {
  Bytes dib = InfoHeader(1, 1, 8, BI_RLE8, 1) + Bytes{0, 0, 0, 0};
  return BmpFile(dib, dib.size());
}

// A 1-bit bitmap compressed as RLE8 (no compression of its depth) claiming
// 8000 x 8000 pixels with nothing but line ends for a stream: converted
// pixel by pixel, it took seconds. 131 bytes.
inline Bytes RleOnOneBitClaimingMillions() {
  Bytes dib = InfoHeader(8000, 8000, 1, BI_RLE8) + Bytes{0, 0, 0, 0, 255, 255, 255, 0} + Bytes(69, 0);
  return BmpFile(dib, 48);
}

// An icon image whose colour count 0xFFFFFFF5 turned negative, wrapping the
// size check round to 0. 40 bytes.
inline Bytes IconColourCountWraps() { return InfoHeader(1, 2, 8, BI_RGB, 0xFFFFFFF5u); }

// An .ico file of two entries whose image claims a width of INT_MIN: the
// distance to the wanted size overflowed. 78 bytes.
inline Bytes IconWidthIntMin() { return IcoFile(2, InfoHeader(INT_MIN, 2, 1)); }

// A bitmap, and an icon image, whose height is INT_MIN.
inline Bytes BitmapHeightIntMin() {
  Bytes dib = InfoHeader(1, INT_MIN, 24);
  return BmpFile(dib, dib.size());
}
inline Bytes IconHeightIntMin() { return InfoHeader(1, INT_MIN, 1) + Bytes(16, 0); }

// The CRC of a PNG chunk (type and data).
inline DWORD PngCrc(const BYTE* p, size_t n) {
  DWORD c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A copy of a PNG file whose header claims another size, its CRC mended.
inline Bytes PngClaimingSize(Bytes png, DWORD width, DWORD height) {
  // Signature (8), IHDR length and type (8), width and height at 16..23,
  // the chunk's CRC over type and data (17 bytes from 12) at 29.
  auto big = [&](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) png[at + (size_t)i] = (BYTE)(v >> (24 - 8 * i));
  };
  if (png.size() < 33) return png;
  big(16, width);
  big(20, height);
  big(29, PngCrc(png.data() + 12, 17));
  return png;
}

}  // namespace damaged
