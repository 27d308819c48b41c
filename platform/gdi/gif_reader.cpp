// GIF files through giflib: the first frame, placed on the logical screen,
// with its transparent colour.
//
// What a picture costs to read is bounded by what its data stands for:
// - The pixels a frame claims are checked against those its codes decode
//   (counted without decoding) before any memory is taken, and a frame
//   that claims more is refused at once.
// - The frame is decoded into a buffer of its own size before the picture's
//   memory is taken, so that a frame whose codes the decoder refuses is
//   refused having taken no more than its own pixels.
// - The screen around the frame is only see-through background, which no
//   data stands for. It is kept whole while it has at most 1M pixels (4 MB)
//   more than the frame; a larger screen is clipped to the frame, whose
//   part on the screen is then the whole picture. So what a picture costs
//   is its frame's pixels, which its codes stand for, and 4 MB at the most
//   besides, whatever screen the file claims: a frame of one colour coded
//   in a few kilobytes on a screen 16 times its size costs the frame alone,
//   and a frame that covers its screen, or nearly (every frame of most
//   files covers all of it), reads on the screen as drawn.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <new>

#include "platform/gdi/picture_readers.h"

namespace platform {

namespace {

constexpr uint8_t kGifExtension = 0x21;
constexpr uint8_t kGifFrame = 0x2C;
constexpr size_t kGifHeaderBytes = 13;      // signature and logical screen
constexpr size_t kGifFrameHeaderBytes = 9;  // position, size and flags

// The bytes of a colour table that the flags byte announces.
size_t ColourTableBytes(uint8_t flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0; }

// The lengths of the codes of one frame's LZW data, followed as the
// decoder follows them (giflib's dgif_lib: the running code moves on with
// every code read, and the codes widen when it passes the current width;
// each code after the first of a run defines the entry at the running code
// less two, one pixel longer than the code before it). Only each entry's
// length is kept, so that the pixels a stretch of data decodes to are known
// without decoding them.
class GifCodeLengths {
 public:
  // `codeSize` is the frame's minimum code size; `pixels` the pixels the
  // frame claims.
  GifCodeLengths(int codeSize, unsigned long long pixels)
      : codeSize_(codeSize), clear_(1 << codeSize), end_(clear_ + 1), wanted_(pixels) {
    std::fill(std::begin(length_), std::end(length_), 0);
    Restart();
  }

  // Takes the next byte of the frame's data; true once the codes read so
  // far decode to every pixel of the frame, or the end code came, or a code
  // the decoder refuses.
  bool Feed(uint8_t byte) {
    held_ |= (uint32_t)byte << heldBits_;
    heldBits_ += 8;
    while (heldBits_ >= bits_) {
      const int code = (int)(held_ & ((1u << bits_) - 1));
      held_ >>= bits_;
      heldBits_ -= bits_;
      if (Code(code)) return true;
    }
    return false;
  }

  // The pixels the codes read so far decode to, up to those of the frame.
  unsigned long long Pixels() const { return std::min(pixels_, wanted_); }

 private:
  static constexpr int kMaxCodeBits = 12;
  static constexpr int kCodes = 1 << kMaxCodeBits;

  // Forgets the entries defined since the last start (only those: a run of
  // clear codes costs no more than its bits).
  void Restart() {
    std::fill(length_ + clear_, length_ + std::min(std::max(running_, clear_), kCodes), 0);
    running_ = end_ + 1;
    bits_ = codeSize_ + 1;
    widenAt_ = 1 << bits_;
    last_ = -1;
  }
  unsigned Length(int code) const { return code < clear_ || !length_[code] ? 1 : length_[code]; }
  bool Code(int code) {
    if (running_ < kCodes + 1 && ++running_ > widenAt_ && bits_ < kMaxCodeBits) {
      widenAt_ <<= 1;
      ++bits_;
    }
    if (code == end_) return true;
    if (code == clear_) {
      Restart();
      return false;
    }
    // A run starts with a pixel: no entry is defined yet, and the decoder
    // refuses any other code there, so nothing after it is decoded.
    if (last_ < 0 && code > end_) return true;
    // A code not defined yet is the entry being defined now: the code
    // before it and that code's first pixel.
    const unsigned length = code < clear_ ? 1 : length_[code] ? length_[code] : Length(last_) + 1;
    const int defined = running_ - 2;
    if (last_ >= 0 && defined < kCodes && !length_[defined])
      length_[defined] = (uint16_t)std::min<unsigned>(Length(last_) + 1, kCodes);
    last_ = code;
    pixels_ += length;
    return pixels_ >= wanted_;
  }

  const int codeSize_, clear_, end_;
  const unsigned long long wanted_;
  unsigned long long pixels_ = 0;
  int running_ = 0, bits_ = 0, widenAt_ = 0, last_ = -1;
  uint32_t held_ = 0;
  int heldBits_ = 0;
  uint16_t length_[kCodes];
};

// The pixels the first frame's codes decode to, up to those the frame
// claims: its data blocks, without the headers, colour tables and
// extensions (comments among them) around it, followed code by code up to
// its end code, the code that completes its last pixel or the end of its
// blocks. The decoder fails a frame whose codes run out before its pixels
// do; such a frame is refused before memory is taken for the picture, so
// that what decoding costs is bounded by the codes and not by the size the
// frame claims (nor by the file's size, which comments, further frames or
// blocks past the frame's own codes make larger). A file cut short counts
// what it has.
unsigned long long GifFramePixelsCoded(const uint8_t* bytes, size_t size) {
  if (size < kGifHeaderBytes) return 0;
  size_t at = kGifHeaderBytes + ColourTableBytes(bytes[10]);
  // Blocks of a length byte and that many bytes, ended by a length of 0.
  auto skipBlocks = [&] {
    while (at < size) {
      const size_t length = bytes[at++];
      if (length == 0) return true;
      at += std::min(length, size - at);
    }
    return false;
  };
  while (at < size && bytes[at] == kGifExtension) {
    at += 2;  // the introducer and its label
    if (!skipBlocks()) return 0;
  }
  if (at >= size || bytes[at++] != kGifFrame || size - at < kGifFrameHeaderBytes) return 0;
  const unsigned long long width = bytes[at + 4] | bytes[at + 5] << 8;
  const unsigned long long height = bytes[at + 6] | bytes[at + 7] << 8;
  at += kGifFrameHeaderBytes + ColourTableBytes(bytes[at + kGifFrameHeaderBytes - 1]);
  if (at >= size) return 0;
  // The decoder refuses a code size past 8.
  const int codeSize = bytes[at++];
  if (codeSize > 8) return 0;
  auto codes = std::make_unique<GifCodeLengths>(codeSize, width * height);
  while (at < size) {
    const size_t length = bytes[at++];
    if (length == 0) break;
    const size_t n = std::min(length, size - at);
    for (size_t i = 0; i < n; ++i)
      if (codes->Feed(bytes[at + i])) return codes->Pixels();
    at += n;
  }
  return codes->Pixels();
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

// The first frame's colour indices, row by row from the top, decoded into
// a buffer of the frame's size. Every row is decoded, also rows that lie
// past the screen's edge, so that a frame whose codes fail anywhere is
// refused as damaged.
PictureRead DecodeFrameIndices(GifFileType* gif, std::vector<GifPixelType>* indices) {
  const GifImageDesc& desc = gif->Image;
  std::vector<int> rows;
  try {
    indices->assign((size_t)desc.Width * (size_t)desc.Height, 0);
    rows = RowOrder(desc.Height, desc.Interlace);
  } catch (const std::bad_alloc&) {
    return PictureRead::NoMemory;
  }
  for (int y : rows)
    if (DGifGetLine(gif, indices->data() + (size_t)y * (size_t)desc.Width, desc.Width) == GIF_ERROR)
      return Failure(gif->Error);
  return PictureRead::Ok;
}

// A rectangle of the logical screen, right and bottom outside it.
struct ScreenRect {
  long long left = 0, top = 0, right = 0, bottom = 0;
  long long Width() const { return right - left; }
  long long Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Holds(const ScreenRect& r) const {
    return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
  }
};

// The screen is kept whole while it has at most this many pixels (4 MB)
// more than the frame.
constexpr unsigned long long kScreenKeptPixels = 1ull << 20;

// The part of the logical screen the picture is: the whole screen, or,
// when its background would cost more than the bound above, the frame's
// part of it (empty when the frame lies wholly off the screen).
ScreenRect PictureOnScreen(const ScreenRect& screen, const ScreenRect& frame) {
  const unsigned long long screenPixels =
      (unsigned long long)screen.Width() * (unsigned long long)screen.Height();
  const unsigned long long framePixels =
      (unsigned long long)frame.Width() * (unsigned long long)frame.Height();
  if (screenPixels <= framePixels + kScreenKeptPixels) return screen;
  return ScreenRect{std::max(screen.left, frame.left), std::max(screen.top, frame.top),
                    std::min(screen.right, frame.right), std::min(screen.bottom, frame.bottom)};
}

// The pixel of each of the 256 indices: its colour, opaque, or see-through
// for the transparent one.
void FillPalette(const ColorMapObject& map, int transparentIndex, uint32_t (&palette)[256]) {
  for (int i = 0; i < 256; ++i) {
    if (i == transparentIndex) {
      palette[i] = 0;
    } else if (i < map.ColorCount) {
      const GifColorType& c = map.Colors[i];
      palette[i] = 0xFF000000u | (uint32_t)c.Red << 16 | (uint32_t)c.Green << 8 | c.Blue;
    } else {
      palette[i] = 0xFF000000u;  // an index past the colour table is black
    }
  }
}

// `n` colour indices as their pixels. A stretch of one index, which LZW
// codes in a few bytes however long it is, is found a block at a time and
// filled at once: a frame of a few megapixels of one colour or few costs
// little more than its memory.
void ToPixels(const GifPixelType* from, size_t n, const uint32_t (&palette)[256], uint32_t* to) {
  static_assert(sizeof(wchar_t) == sizeof(uint32_t), "a pixel fills as a wide character");
  constexpr size_t kBlock = 64;
  GifPixelType same[kBlock];
  size_t at = 0;
  while (at < n) {
    const GifPixelType index = from[at];
    memset(same, index, sizeof same);
    while (n - at >= kBlock && memcmp(from + at, same, kBlock) == 0) {
      wmemset(reinterpret_cast<wchar_t*>(to + at), static_cast<wchar_t>(palette[index]), kBlock);
      at += kBlock;
    }
    const size_t end = std::min(n, at + kBlock);
    for (; at < end; ++at) to[at] = palette[from[at]];
  }
}

PictureRead ReadFrame(GifFileType* gif, int transparentIndex, unsigned long long framePixelsCoded,
                      DecodedPicture* out) {
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) return PictureRead::Damaged;
  if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return PictureRead::Damaged;
  const ScreenRect frame{desc.Left, desc.Top, (long long)desc.Left + desc.Width,
                         (long long)desc.Top + desc.Height};
  // A screen of no size is taken as the frame's extent.
  ScreenRect screen{0, 0, gif->SWidth, gif->SHeight};
  if (screen.Empty()) screen = ScreenRect{0, 0, frame.right, frame.bottom};
  // The frame's pixels are checked against what its codes decode before
  // any memory is taken, and decoded before the picture's is.
  if ((unsigned long long)desc.Width * desc.Height > framePixelsCoded) return PictureRead::Damaged;
  if (desc.Width > kMaxPictureSide || desc.Height > kMaxPictureSide ||
      (unsigned long long)desc.Width * desc.Height > kMaxPicturePixels)
    return PictureRead::TooLarge;
  std::vector<GifPixelType> indices;
  const PictureRead decoded = DecodeFrameIndices(gif, &indices);
  if (decoded != PictureRead::Ok) return decoded;
  const ScreenRect picture = PictureOnScreen(screen, frame);
  if (picture.Empty()) return PictureRead::Damaged;  // nothing of the frame on a screen not kept
  if (picture.Width() > kMaxPictureSide || picture.Height() > kMaxPictureSide ||
      (unsigned long long)picture.Width() * picture.Height() > kMaxPicturePixels)
    return PictureRead::TooLarge;
  uint32_t palette[256];
  FillPalette(*map, transparentIndex, palette);
  // The frame's part inside the picture; the rest of it is dropped, and
  // where the frame leaves the picture uncovered it is see-through.
  const long long left = std::max(frame.left, picture.left), right = std::min(frame.right, picture.right);
  const long long top = std::max(frame.top, picture.top), bottom = std::min(frame.bottom, picture.bottom);
  // A frame lying wholly beside the picture covers none of it.
  const size_t width = (size_t)picture.Width(), covered = right > left ? (size_t)(right - left) : 0;
  try {
    out->pixels.resize(width * (size_t)picture.Height());
  } catch (const std::bad_alloc&) {
    return PictureRead::NoMemory;
  }
  const bool hasSeeThroughColour = transparentIndex >= 0 && transparentIndex < 256;
  bool seeThrough = !frame.Holds(picture);
  for (long long y = top; covered > 0 && y < bottom; ++y) {
    const GifPixelType* from = indices.data() + (size_t)(y - frame.top) * (size_t)desc.Width + (size_t)(left - frame.left);
    if (hasSeeThroughColour && !seeThrough) seeThrough = memchr(from, transparentIndex, covered) != nullptr;
    ToPixels(from, covered, palette, out->pixels.data() + (size_t)(y - picture.top) * width + (size_t)(left - picture.left));
  }
  out->width = (int)picture.Width();
  out->height = (int)picture.Height();
  out->transparent = seeThrough;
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
      return ReadFrame(gif, transparentIndex, GifFramePixelsCoded(bytes, size), out);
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
