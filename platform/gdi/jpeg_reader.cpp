// JPEG files through libjpeg: baseline and progressive, grey, colour and
// CMYK, decoded to 32-bit pixels.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/gdi/picture_readers.h"

// The library's own INT32 (a long) stays out: the platform's is 32 bits.
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>

namespace platform {

namespace {

// Every 8x8 block of a picture's full-size component costs at least one
// bit of Huffman data (a progressive file's first scan codes each block
// once), so n bytes of scan data hold at most 512n pixels. Arithmetic coding,
// which can go below that, is refused: the system's loader never read it.
constexpr unsigned long long kJpegPixelsPerByte = 512;
// A progressive file may split its data into any number of scans, each a
// pass over the whole picture; more than this many is damage.
constexpr int kMaxJpegScans = 500;

constexpr uint8_t kJpegMarker = 0xFF;
constexpr uint8_t kJpegStartOfScan = 0xDA;
constexpr uint8_t kJpegEndOfImage = 0xD9;

// Markers that stand alone, without a length: the restarts and TEM.
bool JpegMarkerStandsAlone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// The bytes of entropy-coded data in the file: every scan's, from the end
// of its header to the next marker that is not a restart. Pixels are
// bounded by these and not by the file's size, so that a file padded with
// comments or other segments holds no more pixels than its scans code. A
// file cut short counts what it has.
unsigned long long JpegScanBytes(const uint8_t* bytes, size_t size) {
  unsigned long long data = 0;
  size_t at = 2;  // after the start of the image
  while (at + 1 < size) {
    if (bytes[at] != kJpegMarker || bytes[at + 1] == kJpegMarker) {
      ++at;  // a fill byte, or what lies between segments
      continue;
    }
    const uint8_t marker = bytes[at + 1];
    at += 2;
    if (marker == kJpegEndOfImage) break;
    if (JpegMarkerStandsAlone(marker)) continue;
    if (at + 1 >= size) break;
    const size_t length = (size_t)bytes[at] << 8 | bytes[at + 1];
    if (length < 2) break;
    at += length;
    if (marker != kJpegStartOfScan) continue;
    const size_t start = std::min(at, size);
    while (at + 1 < size) {
      const void* next = memchr(bytes + at, kJpegMarker, size - at - 1);
      if (!next) {
        at = size;
        break;
      }
      at = (size_t)(static_cast<const uint8_t*>(next) - bytes);
      const uint8_t after = bytes[at + 1];
      if (after != 0 && !JpegMarkerStandsAlone(after)) break;
      at += 2;  // a stuffed zero or a restart, within the scan
    }
    at = std::min(at, size);
    data += at - start;
  }
  return data;
}

// The library reports an error by calling error_exit, which must not
// return: it jumps back to the frame that started the read.
struct JpegErrors {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }
// Damaged but readable files warn on the way; nobody reads the warnings.
void OnJpegMessage(j_common_ptr, int) {}
void OnJpegOutput(j_common_ptr) {}

void OnJpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
    cinfo->err->error_exit(cinfo);
}

// What a read leaves behind, kept in the caller's frame: nothing that a
// long jump would skip the destructor of lives in the decoding frame.
struct JpegRead {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  unsigned long long scanBytes = 0;
  DecodedPicture* out = nullptr;
  std::vector<JSAMPLE> cmykRow;
  PictureRead result = PictureRead::Damaged;
};

bool Allocate(JpegRead* st, unsigned width, unsigned height, bool cmyk) {
  try {
    st->out->pixels.assign((size_t)width * height, 0);
    if (cmyk) st->cmykRow.assign((size_t)width * 4, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// CMYK samples to RGB. Files that carry the Adobe marker (nearly all CMYK
// files) store each ink inverted, 255 for none.
void CmykRowToRgb(const JSAMPLE* in, uint32_t* out, unsigned width, bool inverted) {
  for (unsigned x = 0; x < width; ++x, in += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
    out[x] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

// Only plain locals live in this frame, and none of them is read after a
// jump that changed it after setjmp.
bool DecodeJpeg(JpegRead* st) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors;
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnJpegError;
  errors.mgr.emit_message = OnJpegMessage;
  errors.mgr.output_message = OnJpegOutput;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = OnJpegProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, st->bytes, (unsigned long)st->size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.arith_code) errors.mgr.error_exit((j_common_ptr)&cinfo);
  const unsigned width = cinfo.image_width, height = cinfo.image_height;
  const unsigned long long pixels = (unsigned long long)width * height;
  if (width == 0 || height == 0) errors.mgr.error_exit((j_common_ptr)&cinfo);
  // The size is checked against the scans before any pixel is decoded.
  if (pixels > kJpegPixelsPerByte * st->scanBytes) errors.mgr.error_exit((j_common_ptr)&cinfo);
  if (width > (unsigned)kMaxPictureSide || height > (unsigned)kMaxPictureSide || pixels > kMaxPicturePixels) {
    st->result = PictureRead::TooLarge;
    errors.mgr.error_exit((j_common_ptr)&cinfo);
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  if (!Allocate(st, width, height, cmyk)) {
    st->result = PictureRead::NoMemory;
    errors.mgr.error_exit((j_common_ptr)&cinfo);
  }
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != width || cinfo.output_height != height || cinfo.output_components != 4)
    errors.mgr.error_exit((j_common_ptr)&cinfo);
  while (cinfo.output_scanline < height) {
    uint32_t* target = st->out->pixels.data() + (size_t)cinfo.output_scanline * width;
    JSAMPROW row = cmyk ? st->cmykRow.data() : reinterpret_cast<JSAMPROW>(target);
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) errors.mgr.error_exit((j_common_ptr)&cinfo);
    if (cmyk) CmykRowToRgb(row, target, width, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  st->out->width = (int)width;
  st->out->height = (int)height;
  return true;
}

}  // namespace

bool IsJpegData(const uint8_t* bytes, size_t size) {
  return bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

PictureRead ReadJpeg(const uint8_t* bytes, size_t size, DecodedPicture* out) {
  if (!out) return PictureRead::Damaged;
  *out = DecodedPicture();
  if (!IsJpegData(bytes, size)) return PictureRead::Damaged;
  JpegRead st;
  st.bytes = bytes;
  st.size = size;
  st.scanBytes = JpegScanBytes(bytes, size);
  st.out = out;
  if (!DecodeJpeg(&st)) {
    *out = DecodedPicture();
    return st.result;
  }
  return PictureRead::Ok;
}

}  // namespace platform
