// JPEG files through libjpeg: baseline and progressive, grey, colour and
// CMYK, decoded to 32-bit pixels.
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
// once), so a file of n bytes holds at most 512n pixels. Arithmetic coding,
// which can go below that, is refused: the system's loader never read it.
constexpr unsigned long long kJpegPixelsPerByte = 512;
// A progressive file may split its data into any number of scans, each a
// pass over the whole picture; more than this many is damage.
constexpr int kMaxJpegScans = 500;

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
  // The size is checked against the file before any pixel is decoded.
  if (pixels > kJpegPixelsPerByte * st->size) errors.mgr.error_exit((j_common_ptr)&cinfo);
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
  st.out = out;
  if (!DecodeJpeg(&st)) {
    *out = DecodedPicture();
    return st.result;
  }
  return PictureRead::Ok;
}

}  // namespace platform
