// GIF files through giflib: the first frame, placed on the logical screen,
// with its transparent colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/picture_readers.h"

namespace platform {

namespace {

// Once the LZW dictionary is full every code takes 12 bits and stands for
// at most 4096 pixels, and codes before that stand for fewer pixels per
// bit; so n bytes of image data hold fewer than 4096n pixels.
constexpr unsigned long long kGifPixelsPerByte = 4096;

constexpr uint8_t kGifExtension = 0x21;
constexpr uint8_t kGifFrame = 0x2C;
constexpr size_t kGifHeaderBytes = 13;      // signature and logical screen
constexpr size_t kGifFrameHeaderBytes = 9;  // position, size and flags

// The bytes of a colour table that the flags byte announces.
size_t ColourTableBytes(uint8_t flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0; }

// The bytes of image data in the file: the data blocks of every frame,
// without the headers, colour tables and extensions (comments among them)
// around them. Pixels are bounded by these and not by the file's size, so
// that a file padded with comments holds no more pixels than its frames
// code. A file cut short counts what it has.
unsigned long long GifImageDataBytes(const uint8_t* bytes, size_t size) {
  if (size < kGifHeaderBytes) return 0;
  size_t at = kGifHeaderBytes + ColourTableBytes(bytes[10]);
  unsigned long long data = 0;
  // Blocks of a length byte and that many bytes, ended by a length of 0.
  auto skipBlocks = [&](bool count) {
    while (at < size) {
      const size_t length = bytes[at++];
      if (length == 0) return true;
      const size_t n = std::min(length, size - at);
      if (count) data += n;
      at += n;
    }
    return false;
  };
  while (at < size) {
    const uint8_t kind = bytes[at++];
    if (kind == kGifExtension) {
      ++at;  // its label
      if (!skipBlocks(false)) break;
    } else if (kind == kGifFrame) {
      if (size - at < kGifFrameHeaderBytes) break;
      at += kGifFrameHeaderBytes + ColourTableBytes(bytes[at + kGifFrameHeaderBytes - 1]);
      ++at;  // the code size
      if (!skipBlocks(true)) break;
    } else {
      break;  // the trailer, or damage
    }
  }
  return data;
}

struct GifSource {
  const uint8_t* p;
  size_t left;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int n) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  if (n <= 0) return 0;
  size_t k = std::min((size_t)n, src->left);
  memcpy(out, src->p, k);
  src->p += k;
  src->left -= k;
  return (int)k;
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

PictureRead Failure(int giflibError) {
  return giflibError == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureRead::NoMemory : PictureRead::Damaged;
}

// Skips an extension, keeping the transparent colour of a graphic control
// block.
bool ReadExtension(GifFileType* gif, int* transparentIndex) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
    GraphicsControlBlock gcb;
    if (DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK) *transparentIndex = gcb.TransparentColor;
  }
  while (block)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// The rows of a frame in the order the file stores them: interlaced frames
// in four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve((size_t)height);
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

PictureRead ReadFrame(GifFileType* gif, int transparentIndex, unsigned long long imageDataBytes,
                      DecodedPicture* out) {
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) return PictureRead::Damaged;
  if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return PictureRead::Damaged;
  // A screen of no size is taken as the frame's extent.
  long long width = gif->SWidth, height = gif->SHeight;
  if (width <= 0 || height <= 0) {
    width = (long long)desc.Left + desc.Width;
    height = (long long)desc.Top + desc.Height;
  }
  // Both the screen and the frame are checked against the image data before
  // any pixel is decoded.
  const unsigned long long most = kGifPixelsPerByte * imageDataBytes;
  const unsigned long long screen = (unsigned long long)width * height;
  const unsigned long long frame = (unsigned long long)desc.Width * desc.Height;
  if (screen > most || frame > most) return PictureRead::Damaged;
  if (width > kMaxPictureSide || height > kMaxPictureSide || screen > kMaxPicturePixels ||
      desc.Width > kMaxPictureSide || desc.Height > kMaxPictureSide)
    return PictureRead::TooLarge;
  std::vector<GifPixelType> line;
  std::vector<int> rows;
  try {
    out->pixels.assign((size_t)screen, 0);
    line.resize((size_t)desc.Width);
    rows = RowOrder(desc.Height, desc.Interlace);
  } catch (const std::bad_alloc&) {
    return PictureRead::NoMemory;
  }
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) {
    if (i == transparentIndex) {
      palette[i] = 0;
    } else if (i < map->ColorCount) {
      const GifColorType& c = map->Colors[i];
      palette[i] = 0xFF000000u | (uint32_t)c.Red << 16 | (uint32_t)c.Green << 8 | c.Blue;
    } else {
      palette[i] = 0xFF000000u;  // an index past the colour table is black
    }
  }
  // The part of the frame on the screen; the rest is decoded and dropped.
  const int visible = (int)std::max(0LL, std::min<long long>(desc.Width, width - desc.Left));
  for (int y : rows) {
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return Failure(gif->Error);
    long long sy = (long long)desc.Top + y;
    if (sy >= height) continue;
    uint32_t* target = out->pixels.data() + (size_t)sy * (size_t)width + desc.Left;
    for (int x = 0; x < visible; ++x) target[x] = palette[line[(size_t)x]];
  }
  out->width = (int)width;
  out->height = (int)height;
  out->transparent = std::find(out->pixels.begin(), out->pixels.end(), 0u) != out->pixels.end();
  return PictureRead::Ok;
}

PictureRead DecodeGif(const uint8_t* bytes, size_t size, DecodedPicture* out) {
  GifSource src{bytes, size};
  int error = 0;
  GifFileType* gif = DGifOpen(&src, ReadGifBytes, &error);
  if (!gif) return Failure(error);
  GifCloser closer{gif};
  int transparentIndex = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return Failure(gif->Error);
    if (type == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif, &transparentIndex)) return Failure(gif->Error);
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) return Failure(gif->Error);
      return ReadFrame(gif, transparentIndex, GifImageDataBytes(bytes, size), out);
    } else {
      return PictureRead::Damaged;  // the end, or no record at all, before a frame
    }
  }
}

}  // namespace

bool IsGifData(const uint8_t* bytes, size_t size) {
  return bytes && size >= 6 && (!memcmp(bytes, "GIF87a", 6) || !memcmp(bytes, "GIF89a", 6));
}

PictureRead ReadGif(const uint8_t* bytes, size_t size, DecodedPicture* out) {
  if (!out) return PictureRead::Damaged;
  *out = DecodedPicture();
  if (!IsGifData(bytes, size)) return PictureRead::Damaged;
  PictureRead result = DecodeGif(bytes, size, out);
  if (result != PictureRead::Ok) *out = DecodedPicture();
  return result;
}

}  // namespace platform
