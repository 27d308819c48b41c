// What a PNG file of a given size can hold: deflate expands no stream more
// than 1032 times (258 bytes from two bits), so a header claiming more pixel
// bytes than that many times the file is damage. Both PNG readers refuse
// such a header before they take memory for the pixels.
#pragma once

namespace platform {

constexpr unsigned long long kMaxDeflateRatio = 1032;

// True when pixels of these dimensions, channels and bit depth (as the file
// stores them) can be the content of `fileBytes` bytes of PNG.
inline bool PngPixelsFitFile(unsigned long long width, unsigned long long height, int channels, int bitDepth,
                             unsigned long long fileBytes) {
  if (width > 0xFFFFFFFFull || height > 0xFFFFFFFFull || channels < 0 || bitDepth < 0) return false;
  // A row has at most 2^32 x 4 x 16 bits; rows are counted against the
  // limit by division, so nothing overflows.
  if (fileBytes > ~0ull / kMaxDeflateRatio) return true;
  unsigned long long rowBits = width * (unsigned long long)channels * (unsigned long long)bitDepth;
  unsigned long long limit = kMaxDeflateRatio * fileBytes;
  unsigned long long rowBytes = (rowBits + 7) / 8;
  return rowBytes == 0 || height <= limit / rowBytes;
}

}  // namespace platform
