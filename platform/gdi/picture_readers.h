// JPEG and GIF files held in memory, decoded to 32-bit pixels: one pair of
// readers for the picture loader and the GDI+ image classes alike. Both
// refuse a header that claims more pixels than the file's data can stand
// for (a JPEG's scans, the codes of a GIF's frame) before they take memory
// for the pixels, and report damage as a result, never by ending the
// process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class PictureRead {
  Ok,
  Damaged,   // not a readable file of the format, or cut short
  TooLarge,  // larger than any picture read
  NoMemory,
};

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // Top-down rows of 0xAARRGGBB (the byte order of a 32-bit DIB). Pixels
  // are opaque or fully see-through; a see-through pixel is 0 in all four
  // bytes, so the rows read the same premultiplied or not.
  std::vector<uint32_t> pixels;
  bool transparent = false;  // some pixel is see-through
};

// The widest and tallest picture read, and the most pixels in all: the
// bounds of the other image readers.
constexpr int kMaxPictureSide = 0x8000;
constexpr unsigned long long kMaxPicturePixels = 1ull << 26;

bool IsJpegData(const uint8_t* bytes, size_t size);
bool IsGifData(const uint8_t* bytes, size_t size);

// Baseline and progressive JPEG (grey, colour, CMYK and YCCK).
PictureRead ReadJpeg(const uint8_t* bytes, size_t size, DecodedPicture* out);
// The first frame of a GIF (87a or 89a), interlaced or not, on its logical
// screen; the frame's transparent colour and the screen outside the frame
// are see-through. A screen of more than 1M pixels more than the frame is
// clipped to the frame: its background costs what no data stands for
// (gif_reader.cpp says more).
PictureRead ReadGif(const uint8_t* bytes, size_t size, DecodedPicture* out);

}  // namespace platform
