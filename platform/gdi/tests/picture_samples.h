// Small JPEG and GIF files written with libjpeg and giflib for the picture
// tests: each kind the readers meet (baseline and progressive, grey and
// CMYK JPEG; interlaced, transparent and animated GIF).
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The library's own INT32 (a long) stays out: the platform's is 32 bits.
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>

#include "platform/base/tests/allocation_watch.h"

namespace picturetest {

using Bytes = std::vector<uint8_t>;

enum class JpegKind { Baseline, Progressive, Grey, Cmyk, Arithmetic };

// A JPEG of the given kind whose samples come from `sample(x, y, channel)`
// (RGB, grey, or CMYK as stored: inverted inks, 255 for none, as files with
// the Adobe marker keep them).
inline Bytes WriteJpeg(JpegKind kind, int width, int height, const std::function<uint8_t(int, int, int)>& sample,
                       int quality = 100) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = (JDIMENSION)width;
  cinfo.image_height = (JDIMENSION)height;
  cinfo.input_components = kind == JpegKind::Grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
  cinfo.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : kind == JpegKind::Cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
  if (kind == JpegKind::Arithmetic) cinfo.arith_code = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  const int channels = cinfo.input_components;
  std::vector<JSAMPLE> row((size_t)width * channels);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = (int)cinfo.next_scanline;
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) row[(size_t)x * channels + c] = sample(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  free(buffer);
  return out;
}

// Two flat halves, left and right, each in one colour (RGB); the split
// falls on a block boundary, so the colours survive compression nearly
// exactly away from it.
inline Bytes TwoColourJpeg(JpegKind kind, int width, int height, uint32_t left, uint32_t right) {
  return WriteJpeg(kind, width, height, [=](int x, int, int c) {
    uint32_t rgb = x < width / 2 ? left : right;
    int shift = 16 - 8 * c;
    return (uint8_t)(rgb >> shift);
  });
}

struct GifFrame {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;
  int transparentIndex = -1;  // a graphic control block when >= 0
  std::vector<uint8_t> indices;  // rows top to bottom
};

inline int AppendGifBytes(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// A GIF of the given screen and global colours (0xRRGGBB, a power of two
// of them) and frames, in order.
inline Bytes WriteGif(int width, int height, const std::vector<uint32_t>& colours,
                      const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
  if (!gif) return {};
  std::vector<GifColorType> entries;
  for (uint32_t c : colours) entries.push_back({(GifByteType)(c >> 16), (GifByteType)(c >> 8), (GifByteType)c});
  ColorMapObject* map = GifMakeMapObject((int)entries.size(), entries.data());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  for (const GifFrame& f : frames) {
    if (f.transparentIndex >= 0) {
      GraphicsControlBlock gcb{};
      gcb.TransparentColor = f.transparentIndex;
      GifByteType ext[4];
      size_t n = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, (int)n, ext);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
    std::vector<int> order;
    if (f.interlaced) {
      static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < f.height; y += kStep[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < f.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      std::vector<GifPixelType> line(f.indices.begin() + (ptrdiff_t)y * f.width,
                                     f.indices.begin() + (ptrdiff_t)(y + 1) * f.width);
      EGifPutLine(gif, line.data(), f.width);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// A frame whose index at (x, y) comes from `index`.
inline GifFrame Frame(int left, int top, int width, int height, const std::function<uint8_t(int, int)>& index) {
  GifFrame f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) f.indices.push_back(index(x, y));
  return f;
}

// The processor time this thread has used: other programs' time does not
// count, though on a loaded machine each fresh page it touches costs more.
inline std::chrono::nanoseconds ThreadCpuTime() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// The times below are the program's as the studio runs it. A build with
// the sanitizers checks every access and maps a shadow beside each fresh
// page (a frame's read touches tens of megabytes of them): there a read
// may take twice as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCheckedBuildTimeFactor = 2;
#else
constexpr int kCheckedBuildTimeFactor = 1;
#endif
// What a read of a file of a few bytes may cost this thread: its time, and
// where counted, its memory.
constexpr std::chrono::milliseconds kLittleReadTime{100 * kCheckedBuildTimeFactor};
constexpr size_t kLittleReadHeld = size_t{4} << 20;
// What a read of a frame of a few megapixels coded in a few kilobytes may
// cost, whatever screen it claims.
constexpr std::chrono::milliseconds kFrameReadTime{500 * kCheckedBuildTimeFactor};
constexpr size_t kFrameReadHeld = size_t{64} << 20;

// What a read cost this thread: its processor time, and the most bytes its
// allocations held at once (counted only where the build has the
// sanitizer's allocation hooks: heldCounted says so). A read whose time is
// over the bound is done again, three times at the most, and the least time
// kept: a hiccup of the machine (a virtual processor taken away, a page
// fault under memory pressure) is not seen twice, a read that costs its
// time costs it every time. So each round must start as the first did:
// `read` lets go of what the round before it made. `bound` is the time
// over which a read is done again.
struct ReadCost {
  std::chrono::nanoseconds cpu{};
  size_t held = 0;
  bool heldCounted = false;
};
template <typename Read>
ReadCost CostOf(Read&& read, std::chrono::nanoseconds bound = kLittleReadTime) {
  ReadCost cost{std::chrono::nanoseconds::max(), 0, allocwatch::AllocationWatch::Available()};
  for (int round = 0; round < 3 && cost.cpu >= bound; ++round) {
    allocwatch::AllocationWatch watch;
    const std::chrono::nanoseconds start = ThreadCpuTime();
    read();
    cost.cpu = std::min(cost.cpu, ThreadCpuTime() - start);
    cost.held = std::max(cost.held, watch.MostHeld());
  }
  return cost;
}

// Whether a read cost under `time` of this thread and, where counted,
// under `held` bytes at once.
inline ::testing::AssertionResult CostsUnder(const ReadCost& cost, std::chrono::nanoseconds time, size_t held) {
  if (cost.cpu >= time) return ::testing::AssertionFailure() << "took " << cost.cpu.count() / 1000000 << " ms";
  if (cost.heldCounted && cost.held >= held)
    return ::testing::AssertionFailure() << "held " << cost.held << " bytes";
  return ::testing::AssertionSuccess();
}
// Whether a read of a file of a few bytes cost what such a file may: under
// 100 ms of this thread's time (kCheckedBuildTimeFactor) and, where
// counted, a few megabytes at the most.
inline ::testing::AssertionResult CostsLittle(const ReadCost& cost) {
  return CostsUnder(cost, kLittleReadTime, kLittleReadHeld);
}
// Whether a read of one of the GIFs below of a frame of one colour cost
// what its frame may: under 0.5 s (kCheckedBuildTimeFactor) and 64 MB.
inline ::testing::AssertionResult CostsItsFrame(const ReadCost& cost) {
  return CostsUnder(cost, kFrameReadTime, kFrameReadHeld);
}

// Two GIFs of a few bytes that claim a screen of tens of millions of
// pixels, for the picture paths' bounds on what a read costs. Both have a
// colour table of black and white and a frame of one pixel at the screen's
// corner; the codes are written by hand (code size 2: clear 4, end 5).
//
// 35 bytes: the frame's one black pixel (codes clear, 0, end) on a screen
// of 8192x8192, a valid picture.
inline Bytes TinyGifOnAHugeScreen() {
  return {'G',  'I',  'F',  '8',  '9',  'a',  0x00, 0x20, 0x00, 0x20, 0x80, 0x00,
          0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
          0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}
// 248 bytes: on a screen of 8192x4096, the frame's pixel (codes clear, 0),
// then 199 bytes of codes that stand for no entry, in a block of 200, then
// a block of 255 bytes cut off after 16 by the file's end: the decoder,
// done with the frame's pixel, refuses the data past it.
inline Bytes TinyGifRefusedPastItsPixel() {
  Bytes file = {'G',  'I',  'F',  '8',  '9',  'a',  0x00, 0x20, 0x00, 0x10, 0x80, 0x00, 0x00, 0x00, 0x00,
                0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02};
  file.push_back(200);
  file.push_back(0x04);  // clear (bits 100), then the pixel 0 (000)
  file.insert(file.end(), 199, 0xFF);
  file.push_back(255);
  file.insert(file.end(), 16, 0xFF);
  return file;
}

// GIFs of a few kilobytes whose frame of one colour (white), at the
// screen's top left corner, has a sixteenth of the screen's pixels: the
// picture paths' bounds on what a read costs whatever screen a file
// claims. The codes of a run of one colour grow a pixel longer each, so
// a frame of 4M pixels takes about 4 KB.
struct FrameOnAScreen {
  const char* name;
  int frameSide, screenSide;
};
inline const FrameOnAScreen kOneColourFramesOnLargerScreens[] = {
    {"2048x2048 of one colour on 8192x8192", 2048, 8192},
    {"1024x1024 of one colour on 4096x4096", 1024, 4096},
};
inline Bytes OneColourFrameOnAScreen(const FrameOnAScreen& f) {
  GifFrame frame;
  frame.width = frame.height = f.frameSide;
  frame.indices.assign((size_t)f.frameSide * (size_t)f.frameSide, 1);
  return WriteGif(f.screenSide, f.screenSide, {0x000000, 0xFFFFFF}, {frame});
}
// Files of a few kilobytes hold them.
constexpr size_t kOneColourFrameFileBytes = 8192;

}  // namespace picturetest
