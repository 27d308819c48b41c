// The JPEG and GIF readers: every kind of file decoded to the right pixels,
// damage and impossible sizes refused before any pixel is decoded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/gdi/picture_readers.h"
#include "platform/gdi/tests/picture_samples.h"

namespace picture_readers_test {
namespace {

using platform::DecodedPicture;
using platform::PictureRead;
using picturetest::Bytes;
using picturetest::JpegKind;

constexpr uint32_t kRed = 0xE01010, kBlue = 0x1020C0;

// Within `tolerance` in each channel, and opaque.
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance) {
  if (got >> 24 != 0xFF) return ::testing::AssertionFailure() << std::hex << got << " is not opaque";
  for (int shift : {16, 8, 0}) {
    int a = (int)(got >> shift & 0xFF), b = (int)(want >> shift & 0xFF);
    if (std::abs(a - b) > tolerance)
      return ::testing::AssertionFailure() << std::hex << (got & 0xFFFFFF) << " is not near " << want;
  }
  return ::testing::AssertionSuccess();
}

uint32_t At(const DecodedPicture& p, int x, int y) { return p.pixels[(size_t)y * p.width + x]; }

// A 32x16 picture, its left half in one colour and its right in another:
// each kind of JPEG comes back with both, away from the seam.
// Comment segments of `bytes` bytes in all, laid after the start of the
// image: the file grows, its pixels do not.
Bytes JpegWithComments(const Bytes& file, size_t bytes) {
  Bytes out(file.begin(), file.begin() + 2);
  while (bytes > 0) {
    const size_t n = std::min<size_t>(bytes, 65533);
    out.insert(out.end(), {0xFF, 0xFE, (uint8_t)((n + 2) >> 8), (uint8_t)(n + 2)});
    out.insert(out.end(), n, (uint8_t)'c');
    bytes -= n;
  }
  out.insert(out.end(), file.begin() + 2, file.end());
  return out;
}

TEST(JpegReader, EveryKindDecodesToItsColours) {
  // CMYK as such files store it: inverted inks. (255, 0, 255, 255) is full
  // magenta ink alone; (0, 255, 255, 128) full cyan and half black.
  auto cmyk = [](int x, int, int c) -> uint8_t {
    static const uint8_t kLeft[] = {255, 0, 255, 255}, kRight[] = {0, 255, 255, 128};
    return x < 16 ? kLeft[c] : kRight[c];
  };
  struct Case {
    const char* name;
    Bytes file;
    uint32_t left, right;
  } cases[] = {
      {"baseline", picturetest::TwoColourJpeg(JpegKind::Baseline, 32, 16, kRed, kBlue), kRed, kBlue},
      {"progressive", picturetest::TwoColourJpeg(JpegKind::Progressive, 32, 16, kRed, kBlue), kRed, kBlue},
      {"grey", picturetest::WriteJpeg(JpegKind::Grey, 32, 16, [](int x, int, int) { return x < 16 ? 40 : 200; }),
       0x282828, 0xC8C8C8},
      {"cmyk", picturetest::WriteJpeg(JpegKind::Cmyk, 32, 16, cmyk), 0xFF00FF, 0x008080},
      {"after comments",
       JpegWithComments(picturetest::TwoColourJpeg(JpegKind::Progressive, 32, 16, kRed, kBlue), 70000), kRed, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture pic;
    ASSERT_EQ(platform::ReadJpeg(c.file.data(), c.file.size(), &pic), PictureRead::Ok);
    ASSERT_EQ(pic.width, 32);
    ASSERT_EQ(pic.height, 16);
    ASSERT_EQ(pic.pixels.size(), 32u * 16u);
    EXPECT_FALSE(pic.transparent);
    for (int y : {3, 12}) {
      EXPECT_TRUE(Near(At(pic, 4, y), c.left, 6)) << "left, row " << y;
      EXPECT_TRUE(Near(At(pic, 27, y), c.right, 6)) << "right, row " << y;
    }
  }
}

TEST(JpegReader, SizesThatAreNoMultipleOfTheBlockKeepEveryEdgePixel) {
  Bytes file = picturetest::WriteJpeg(JpegKind::Baseline, 37, 19, [](int, int, int c) { return c == 1 ? 180 : 60; });
  DecodedPicture pic;
  ASSERT_EQ(platform::ReadJpeg(file.data(), file.size(), &pic), PictureRead::Ok);
  ASSERT_EQ(pic.width, 37);
  ASSERT_EQ(pic.height, 19);
  EXPECT_TRUE(Near(At(pic, 36, 18), 0x3CB43C, 6));
  EXPECT_TRUE(Near(At(pic, 0, 0), 0x3CB43C, 6));
}

// The frame header's height and width (big-endian, after the precision
// byte) rewritten.
Bytes JpegClaiming(Bytes file, int width, int height) {
  for (size_t i = 2; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
      file[i + 5] = (uint8_t)(height >> 8);
      file[i + 6] = (uint8_t)height;
      file[i + 7] = (uint8_t)(width >> 8);
      file[i + 8] = (uint8_t)width;
      return file;
    }
  ADD_FAILURE() << "no frame header";
  return file;
}

// A progressive file whose first scan is repeated `copies` times.
Bytes JpegWithScans(const Bytes& file, int copies) {
  size_t start = 0;
  for (size_t i = 2; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) {
      start = i;
      break;
    }
  size_t end = start + 2;
  while (end + 1 < file.size() && !(file[end] == 0xFF && file[end + 1] != 0 && (file[end + 1] < 0xD0 || file[end + 1] > 0xD7)))
    ++end;
  Bytes out(file.begin(), file.begin() + (ptrdiff_t)start);
  for (int i = 0; i < copies; ++i) out.insert(out.end(), file.begin() + (ptrdiff_t)start, file.begin() + (ptrdiff_t)end);
  out.insert(out.end(), file.begin() + (ptrdiff_t)end, file.end());
  return out;
}

TEST(JpegReader, DamageAndImpossibleSizesAreRefusedQuickly) {
  const Bytes good = picturetest::TwoColourJpeg(JpegKind::Baseline, 32, 16, kRed, kBlue);
  const Bytes progressive = picturetest::TwoColourJpeg(JpegKind::Progressive, 32, 16, kRed, kBlue);
  Bytes garbage = good;
  for (size_t i = 3; i < garbage.size(); ++i) garbage[i] = (uint8_t)(i * 37);
  struct Case {
    const char* name;
    Bytes file;
    PictureRead want;
  } cases[] = {
      {"only the signature", Bytes(good.begin(), good.begin() + 3), PictureRead::Damaged},
      {"cut inside the headers", Bytes(good.begin(), good.begin() + 100), PictureRead::Damaged},
      {"noise after the signature", garbage, PictureRead::Damaged},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a'}, PictureRead::Damaged},
      // 16M pixels would take 64 MB and seconds of decoding; the file's few
      // hundred bytes cannot hold them.
      {"more pixels than the file holds", JpegClaiming(good, 4000, 4000), PictureRead::Damaged},
      {"more pixels than the file holds, progressive", JpegClaiming(progressive, 4000, 4000), PictureRead::Damaged},
      {"no size", JpegClaiming(good, 0, 16), PictureRead::Damaged},
      {"arithmetic coding", picturetest::TwoColourJpeg(JpegKind::Arithmetic, 32, 16, kRed, kBlue),
       PictureRead::Damaged},
      {"a scan repeated beyond reason", JpegWithScans(progressive, 600), PictureRead::Damaged},
      // Comments make the file large enough for the size its frame header
      // claims (64M pixels, 256 MB); its scans are a few hundred bytes.
      {"more pixels than the scans hold, after comments", JpegWithComments(JpegClaiming(good, 8000, 8000), 131000),
       PictureRead::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture pic;
    pic.width = 5;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::ReadJpeg(c.file.data(), c.file.size(), &pic), c.want);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(pic.width, 0);
    EXPECT_TRUE(pic.pixels.empty());
  }
  // A repeated scan within the bound is read (the repeats add nothing).
  Bytes some = JpegWithScans(progressive, 3);
  DecodedPicture pic;
  EXPECT_EQ(platform::ReadJpeg(some.data(), some.size(), &pic), PictureRead::Ok);
  EXPECT_EQ(platform::ReadJpeg(nullptr, 0, &pic), PictureRead::Damaged);
}

// Four colours; index 3 is the one a transparent frame leaves out.
const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x3366CC};

uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// An index of the four colours that hardly repeats: codes of few pixels
// each, so that a frame fills the dictionary quickly.
uint8_t Noise(int x, int y) { return (uint8_t)(((unsigned)(x * 7919 + y * 104729) * 2654435761u) >> 30); }

// An index of 256 colours that does not repeat in any way LZW finds: about
// a code for each pixel.
uint8_t Noise256(int x, int y) {
  uint32_t h = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  return (uint8_t)(h ^ h >> 16);
}

// A comment extension of `bytes` bytes laid after the global colour table.
Bytes GifWithComment(const Bytes& file, size_t bytes) {
  const size_t at = 13 + 3 * kColours.size();
  Bytes out(file.begin(), file.begin() + (ptrdiff_t)at);
  out.insert(out.end(), {0x21, 0xFE});
  while (bytes > 0) {
    const size_t n = std::min<size_t>(bytes, 255);
    out.push_back((uint8_t)n);
    out.insert(out.end(), n, (uint8_t)'c');
    bytes -= n;
  }
  out.push_back(0);
  out.insert(out.end(), file.begin() + (ptrdiff_t)at, file.end());
  return out;
}

// Blocks of `bytes` bytes laid into the data of frame `frame` (0 the first)
// after its own codes, before the block that ends it: the decoder, done
// with the frame's pixels, passes over them.
Bytes GifWithFramePadding(const Bytes& file, int frame, size_t bytes) {
  auto tableBytes = [](uint8_t flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0; };
  size_t at = 13 + tableBytes(file[10]);
  auto toTerminator = [&] {
    while (at < file.size() && file[at] != 0) at += 1 + file[at];
  };
  for (int seen = 0; at < file.size();) {
    if (file[at] == 0x21) {  // an extension: introducer, label, blocks
      at += 2;
      toTerminator();
      ++at;
      continue;
    }
    at += 10 + tableBytes(file[at + 9]) + 1;  // separator, header, colours, code size
    toTerminator();
    if (seen++ == frame) break;
    ++at;
  }
  Bytes out(file.begin(), file.begin() + (ptrdiff_t)at);
  while (bytes > 0) {
    const size_t n = std::min<size_t>(bytes, 255);
    out.push_back((uint8_t)n);
    out.insert(out.end(), n, (uint8_t)0x5A);
    bytes -= n;
  }
  out.insert(out.end(), file.begin() + (ptrdiff_t)at, file.end());
  return out;
}

TEST(GifReader, TheFirstFrameComesBackPixelForPixel) {
  using picturetest::Frame;
  using picturetest::GifFrame;
  auto diagonal = [](int x, int y) { return (uint8_t)((x + y) % 4); };
  auto rows = [](int, int y) { return (uint8_t)(y % 4); };
  GifFrame interlaced = Frame(0, 0, 5, 11, rows);
  interlaced.interlaced = true;
  GifFrame transparent = Frame(0, 0, 6, 4, diagonal);
  transparent.transparentIndex = 3;
  struct Case {
    const char* name;
    int width, height;
    std::vector<GifFrame> frames;
    std::function<uint32_t(int, int)> want;
    bool transparent;
  } cases[] = {
      {"plain", 8, 8, {Frame(0, 0, 8, 8, diagonal)}, [&](int x, int y) { return Opaque(kColours[(x + y) % 4]); },
       false},
      // Eleven rows in four passes: a reader that forgets the passes puts
      // the rows out of order.
      {"interlaced", 5, 11, {interlaced}, [&](int, int y) { return Opaque(kColours[y % 4]); }, false},
      {"transparent", 6, 4, {transparent},
       [&](int x, int y) { return (x + y) % 4 == 3 ? 0u : Opaque(kColours[(x + y) % 4]); }, true},
      {"animated: the first frame", 4, 4, {Frame(0, 0, 4, 4, [](int, int) { return 1; }), Frame(0, 0, 4, 4, [](int, int) { return 2; })},
       [&](int, int) { return Opaque(kColours[1]); }, false},
      // The screen around a smaller frame is see-through.
      {"a frame inside the screen", 6, 5, {Frame(2, 1, 3, 3, [](int, int) { return 2; })},
       [&](int x, int y) { return x >= 2 && x < 5 && y >= 1 && y < 4 ? Opaque(kColours[2]) : 0u; }, true},
      // What lies past the screen's edge is dropped.
      {"a frame past the screen's edge", 4, 4, {Frame(2, 2, 4, 4, [](int, int) { return 1; })},
       [&](int x, int y) { return x >= 2 && y >= 2 ? Opaque(kColours[1]) : 0u; }, true},
      // The codes fill the dictionary and start it again, and reach their
      // widest; and one colour, whose codes stand for ever longer runs.
      {"noise", 200, 160, {Frame(0, 0, 200, 160, Noise)}, [&](int x, int y) { return Opaque(kColours[Noise(x, y)]); },
       false},
      {"one colour", 1024, 1024, {Frame(0, 0, 1024, 1024, [](int, int) { return 2; })},
       [&](int, int) { return Opaque(kColours[2]); }, false},
  };
  enum class Around { Nothing, AComment, BlocksPastTheFramesCodes };
  for (const Case& c : cases)
    for (Around around : {Around::Nothing, Around::AComment, Around::BlocksPastTheFramesCodes}) {
      SCOPED_TRACE(std::string(c.name) + (around == Around::AComment                   ? ", after a comment"
                                          : around == Around::BlocksPastTheFramesCodes ? ", with blocks past its codes"
                                                                                       : ""));
      Bytes file = picturetest::WriteGif(c.width, c.height, kColours, c.frames);
      if (around == Around::AComment) file = GifWithComment(file, 1000);
      if (around == Around::BlocksPastTheFramesCodes) file = GifWithFramePadding(file, 0, 1000);
      DecodedPicture pic;
      ASSERT_EQ(platform::ReadGif(file.data(), file.size(), &pic), PictureRead::Ok);
      ASSERT_EQ(pic.width, c.width);
      ASSERT_EQ(pic.height, c.height);
      EXPECT_EQ(pic.transparent, c.transparent);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_EQ(At(pic, x, y), c.want(x, y)) << x << "," << y;
    }
}

size_t GifTableBytes(uint8_t flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0; }

// Where the first frame's separator is: past the screen, its colours and
// the extensions before the frame.
size_t GifFirstFrameAt(const Bytes& file) {
  size_t at = 13 + GifTableBytes(file[10]);
  while (at < file.size() && file[at] == 0x21) {
    at += 2;
    while (at < file.size() && file[at] != 0) at += 1 + file[at];
    ++at;
  }
  return at;
}

// The logical screen's width and height (after the signature) rewritten,
// and those of the first frame (after its separator and position).
Bytes GifClaiming(Bytes file, int width, int height, bool frameToo) {
  file[6] = (uint8_t)width;
  file[7] = (uint8_t)(width >> 8);
  file[8] = (uint8_t)height;
  file[9] = (uint8_t)(height >> 8);
  if (frameToo) {
    const size_t at = GifFirstFrameAt(file);
    file[at + 5] = (uint8_t)width;
    file[at + 6] = (uint8_t)(width >> 8);
    file[at + 7] = (uint8_t)height;
    file[at + 8] = (uint8_t)(height >> 8);
  }
  return file;
}

// The bytes of the first frame's data blocks.
size_t GifFirstFrameDataBytes(const Bytes& file) {
  size_t at = GifFirstFrameAt(file);
  at += 10 + GifTableBytes(file[at + 9]) + 1;
  size_t data = 0;
  for (; file[at] != 0; at += 1 + file[at]) data += file[at];
  return data;
}

// A frame is read when its codes decode every pixel it claims, whatever
// follows those codes (blocks laid past them, a second frame); a frame
// that claims a row more than they decode is damaged, and refused before
// anything is decoded.
TEST(GifReader, TheFrameIsBoundedByThePixelsItsCodesDecode) {
  const Bytes file = picturetest::WriteGif(40, 40, kColours, {picturetest::Frame(0, 0, 40, 40, Noise)});
  struct Case {
    const char* name;
    int rows;
    PictureRead want;
  } cases[] = {
      {"as many rows as its codes decode", 40, PictureRead::Ok},
      {"a row fewer", 39, PictureRead::Ok},
      {"a row more", 41, PictureRead::Damaged},
  };
  enum class After { Nothing, Blocks, ASecondFrame };
  for (const Case& c : cases)
    for (After after : {After::Nothing, After::Blocks, After::ASecondFrame}) {
      SCOPED_TRACE(std::string(c.name) + (after == After::Blocks         ? ", with blocks past its codes"
                                          : after == After::ASecondFrame ? ", before a second frame"
                                                                         : ""));
      Bytes claiming = after == After::ASecondFrame
                           ? picturetest::WriteGif(40, 40, kColours,
                                                   {picturetest::Frame(0, 0, 40, 40, Noise),
                                                    picturetest::Frame(0, 0, 40, 40, [](int, int) { return 1; })})
                           : file;
      claiming = GifClaiming(claiming, 40, c.rows, true);
      if (after == After::Blocks) claiming = GifWithFramePadding(claiming, 0, 4096);
      DecodedPicture pic;
      ASSERT_EQ(platform::ReadGif(claiming.data(), claiming.size(), &pic), c.want);
      if (c.want != PictureRead::Ok) continue;
      ASSERT_EQ(pic.height, c.rows);
      EXPECT_EQ(At(pic, 39, c.rows - 1), Opaque(kColours[Noise(39, c.rows - 1)]));
    }
}

// A GIF of the four colours whose one frame, `width` x `height` on a screen
// of its size, is coded by hand: `codes` written as the decoder reads them
// (code size 2: 4 clears, 5 ends, entries from 6 on; the codes widen as
// entries are defined, up to 12 bits).
constexpr int kClearCode = 4, kEndCode = 5;
Bytes GifOfCodes(int width, int height, const std::vector<int>& codes) {
  const uint8_t w0 = (uint8_t)width, w1 = (uint8_t)(width >> 8), h0 = (uint8_t)height, h1 = (uint8_t)(height >> 8);
  Bytes file = {'G', 'I', 'F', '8', '9', 'a', w0, w1, h0, h1, 0x81, 0, 0};
  for (uint32_t c : kColours) file.insert(file.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c});
  file.insert(file.end(), {0x2C, 0, 0, 0, 0, w0, w1, h0, h1, 0, 2});
  Bytes data;
  int running = kEndCode + 1, bits = 3, widenAt = 8;
  uint32_t held = 0;
  int heldBits = 0;
  for (int code : codes) {
    held |= (uint32_t)code << heldBits;
    for (heldBits += bits; heldBits >= 8; heldBits -= 8, held >>= 8) data.push_back((uint8_t)held);
    if (code == kClearCode) {
      running = kEndCode + 1, bits = 3, widenAt = 8;
    } else if (running < 4097 && ++running > widenAt && bits < 12) {
      widenAt <<= 1;
      ++bits;
    }
  }
  if (heldBits > 0) data.push_back((uint8_t)held);
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    file.push_back((uint8_t)n);
    file.insert(file.end(), data.begin() + (ptrdiff_t)at, data.begin() + (ptrdiff_t)(at + n));
  }
  file.insert(file.end(), {0, 0x3B});
  return file;
}

// The codes of a run of colour 0 of at least `pixels` pixels, each code one
// pixel longer than the one before it until the entries are all defined,
// then the longest over and over; and how many pixels they decode.
std::vector<int> RunOfOneColour(unsigned long long pixels, unsigned long long* decoded) {
  std::vector<int> codes = {kClearCode, 0};
  *decoded = 1;
  for (int code = kEndCode + 1; code < 4096 && *decoded < pixels; ++code) {
    codes.push_back(code);
    *decoded += (unsigned long long)(code - kEndCode + 1);
  }
  while (*decoded < pixels) {
    codes.push_back(4095);
    *decoded += 4095 - kEndCode + 1;
  }
  codes.push_back(kEndCode);
  return codes;
}

// The pixels a frame's codes decode are counted code by code as the
// decoder decodes them: to the last pixel, and nothing after a first code
// the decoder refuses (an entry not defined yet).
TEST(GifReader, ThePixelsAFramesCodesDecodeAreCountedExactly) {
  unsigned long long decoded = 0;
  const std::vector<int> run = RunOfOneColour(5000, &decoded);
  ASSERT_GE(decoded, 5000u);
  std::vector<int> refusedFirst = {kClearCode, 7};
  refusedFirst.insert(refusedFirst.end(), run.begin(), run.end());
  struct Case {
    const char* name;
    int width;
    std::vector<int> codes;
    PictureRead want;
  } cases[] = {
      {"a run of one colour", (int)decoded, run, PictureRead::Ok},
      {"a pixel more than the run decodes", (int)decoded + 1, run, PictureRead::Damaged},
      {"the run after a first code that is no entry", (int)decoded, refusedFirst, PictureRead::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = GifOfCodes(c.width, 1, c.codes);
    DecodedPicture pic;
    ASSERT_EQ(platform::ReadGif(file.data(), file.size(), &pic), c.want);
    if (c.want != PictureRead::Ok) continue;
    EXPECT_EQ(std::count(pic.pixels.begin(), pic.pixels.end(), Opaque(kColours[0])), c.width);
  }
}

// The screen around a frame is its see-through background, which no data
// stands for: it is kept while it has at most 1M pixels more than the
// frame, and clipped to the frame beyond. Image tools write a picture cut
// out of a larger one so: its first frame 16x16 on a screen of 2000x2000,
// a file of a few dozen bytes, which would take 16 MB whole. A frame wholly
// beside a kept screen covers none of it.
TEST(GifReader, AScreenFarLargerThanItsFrameIsClippedToTheFrame) {
  struct Box {
    int left, top, width, height;
  };
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
    Box frame;
    Box want;  // the picture's part of the screen
  } cases[] = {
      {"a picture cut out of a larger one", 2000, 2000, {3, 2, 16, 16}, {3, 2, 16, 16}},
      {"1M pixels around one pixel are kept", 1024, 1024, {5, 7, 1, 1}, {0, 0, 1024, 1024}},
      {"a screen of 1M pixels more than its frame is kept", 1100, 1035, {0, 0, 300, 300}, {0, 0, 1100, 1035}},
      {"a screen a row larger is clipped", 1100, 1036, {0, 0, 300, 300}, {0, 0, 300, 300}},
      {"a frame that nearly covers a large screen is kept on it", 1600, 1600, {50, 50, 1500, 1500},
       {0, 0, 1600, 1600}},
      {"a frame past the edge of a screen clipped", 4000, 4000, {3990, 3995, 20, 20}, {3990, 3995, 10, 5}},
      // A kept screen a frame lies wholly beside: all of it see-through.
      {"a frame right of a kept screen", 100, 100, {200, 10, 8, 8}, {0, 0, 100, 100}},
      {"a frame below a kept screen", 100, 100, {10, 200, 8, 8}, {0, 0, 100, 100}},
  };
  auto colourAt = [](int x, int y) { return (uint8_t)(1 + (x + y) % 3); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Box f = c.frame;
    const Bytes file =
        picturetest::WriteGif(c.screenWidth, c.screenHeight, kColours,
                              {picturetest::Frame(f.left, f.top, f.width, f.height, colourAt)});
    DecodedPicture pic;
    ASSERT_EQ(platform::ReadGif(file.data(), file.size(), &pic), PictureRead::Ok);
    ASSERT_EQ(pic.width, c.want.width);
    ASSERT_EQ(pic.height, c.want.height);
    // Each pixel is the frame's at its place on the screen, or see-through.
    bool seeThrough = false;
    int wrong = 0;
    std::string firstWrong;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        const int fx = x + c.want.left - f.left, fy = y + c.want.top - f.top;
        const bool inFrame = fx >= 0 && fy >= 0 && fx < f.width && fy < f.height;
        seeThrough |= !inFrame;
        if (At(pic, x, y) != (inFrame ? Opaque(kColours[colourAt(fx, fy)]) : 0u) && !wrong++)
          firstWrong = std::to_string(x) + "," + std::to_string(y);
      }
    EXPECT_EQ(wrong, 0) << "first at " << firstWrong;
    EXPECT_EQ(pic.transparent, seeThrough);
  }
  // Nothing of the frame lies on a screen not kept.
  const Bytes offScreen =
      picturetest::WriteGif(4000, 4000, kColours, {picturetest::Frame(4000, 0, 8, 8, Noise)});
  DecodedPicture pic;
  EXPECT_EQ(platform::ReadGif(offScreen.data(), offScreen.size(), &pic), PictureRead::Damaged);
}

TEST(GifReader, DamageAndImpossibleSizesAreRefusedQuickly) {
  const Bytes good =
      picturetest::WriteGif(8, 8, kColours, {picturetest::Frame(0, 0, 8, 8, [](int x, int) { return x % 4; })});
  Bytes screenOnly = picturetest::WriteGif(8, 8, kColours, {});
  const picturetest::GifFrame onePixel = picturetest::Frame(0, 0, 1, 1, [](int, int) { return 1; });
  // A frame of 12,000 pixels of 256 colours that hardly repeat, which takes
  // some 16 KB of codes, claiming 8000x8000.
  std::vector<uint32_t> greys(256);
  for (uint32_t i = 0; i < 256; ++i) greys[i] = i * 0x010101u;
  const Bytes manyCodes =
      GifClaiming(picturetest::WriteGif(8000, 8000, greys, {picturetest::Frame(0, 0, 120, 100, Noise256)}), 8000,
                  8000, true);
  ASSERT_GT(GifFirstFrameDataBytes(manyCodes) * 4096, 8000ull * 8000ull) << "of " << manyCodes.size() << " bytes";
  // 64M pixels of one colour in 26 KB of codes, whose first code is one
  // the decoder refuses.
  unsigned long long runPixels = 0;
  std::vector<int> refusedRun = {kClearCode, 7};
  for (int code : RunOfOneColour(8000ull * 8000ull, &runPixels)) refusedRun.push_back(code);
  struct Case {
    const char* name;
    Bytes file;
    PictureRead want;
  } cases[] = {
      {"only the signature", Bytes(good.begin(), good.begin() + 6), PictureRead::Damaged},
      {"cut inside the pixels", Bytes(good.begin(), good.end() - 6), PictureRead::Damaged},
      {"no frame", screenOnly, PictureRead::Damaged},
      {"not a GIF", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, PictureRead::Damaged},
      // 16M pixels the file's few dozen bytes cannot code.
      {"a frame larger than the file holds", GifClaiming(good, 4000, 4000, true), PictureRead::Damaged},
      // A comment makes the file large enough for the frame it claims (64M
      // pixels, 256 MB); its codes decode a single pixel.
      {"a frame larger than its codes, after a comment",
       GifWithComment(GifClaiming(picturetest::WriteGif(1, 1, kColours, {onePixel}), 8000, 8000, true), 16500),
       PictureRead::Damaged},
      // Only the first frame is decoded: the data of a second one, or
      // blocks laid into the first one's data past its codes, buy it no
      // pixels.
      {"a frame larger than its codes, before a second frame of 16 KB",
       GifClaiming(GifWithFramePadding(picturetest::WriteGif(8000, 8000, kColours, {onePixel, onePixel}), 1, 16384),
                   8000, 8000, true),
       PictureRead::Damaged},
      {"a frame larger than its codes, with 16 KB of blocks past them",
       GifClaiming(GifWithFramePadding(picturetest::WriteGif(8000, 8000, kColours, {onePixel}), 0, 16384), 8000,
                   8000, true),
       PictureRead::Damaged},
      // Its codes are enough for 64M pixels at the most a byte can stand
      // for, and decode 12,000 of them.
      {"a frame larger than 16 KB of its own codes decode", manyCodes, PictureRead::Damaged},
      {"codes for every pixel of a frame after one the decoder refuses", GifOfCodes(8000, 8000, refusedRun),
       PictureRead::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture pic;
    PictureRead read = PictureRead::Ok;
    // The time this thread spent, so that a loaded machine does not count.
    const picturetest::ReadCost cost = picturetest::CostOf([&] {
      pic.width = 5;
      read = platform::ReadGif(c.file.data(), c.file.size(), &pic);
    });
    EXPECT_EQ(read, c.want);
    EXPECT_LT(cost.cpu, picturetest::kLittleReadTime);
    EXPECT_EQ(pic.width, 0);
    EXPECT_TRUE(pic.pixels.empty());
  }
  // A screen wider than any picture read.
  Bytes wide = GifClaiming(good, 0x9000, 1, false);
  DecodedPicture pic;
  EXPECT_EQ(platform::ReadGif(wide.data(), wide.size(), &pic), PictureRead::TooLarge);
}

// What a read of a file of a few bytes costs is a few megabytes at the
// most and no time to speak of, whether the file is read or refused: its
// frame's one pixel buys no screen of tens of millions of pixels, and the
// data the decoder refuses is refused before any screen is taken. Memory is
// counted by the sanitizer's allocation hooks, where the build has them.
TEST(GifReader, AFileOfAFewBytesTakesAFewMegabytesAtTheMost) {
  struct Case {
    const char* name;
    Bytes file;
    PictureRead want;
  } cases[] = {
      {"one pixel on 8192x8192", picturetest::TinyGifOnAHugeScreen(), PictureRead::Ok},
      {"one pixel on 8192x4096, then data the decoder refuses", picturetest::TinyGifRefusedPastItsPixel(),
       PictureRead::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.file.size(), 256u);
    DecodedPicture pic;
    PictureRead read = PictureRead::Ok;
    const picturetest::ReadCost cost =
        picturetest::CostOf([&] { read = platform::ReadGif(c.file.data(), c.file.size(), &pic); });
    EXPECT_EQ(read, c.want);
    EXPECT_TRUE(picturetest::CostsLittle(cost));
    if (c.want != PictureRead::Ok) continue;
    // The frame is the picture, its one pixel black.
    EXPECT_EQ(pic.width, 1);
    EXPECT_EQ(pic.height, 1);
    EXPECT_EQ(pic.pixels, std::vector<uint32_t>{Opaque(0x000000)});
    EXPECT_FALSE(pic.transparent);
  }
}

// A frame of a few megapixels coded in a few kilobytes on a screen of
// sixteen times its pixels costs what its frame does, and reads as its
// frame: the screen's background, which no data stands for, would cost
// sixteen times as much.
TEST(GifReader, AFrameOfOneColourOnAScreenFarLargerCostsItsFrame) {
  for (const picturetest::FrameOnAScreen& f : picturetest::kOneColourFramesOnLargerScreens) {
    SCOPED_TRACE(f.name);
    const Bytes file = picturetest::OneColourFrameOnAScreen(f);
    ASSERT_LT(file.size(), picturetest::kOneColourFrameFileBytes);
    DecodedPicture pic;
    PictureRead read = PictureRead::Damaged;
    const picturetest::ReadCost cost = picturetest::CostOf(
        [&] {
          pic = DecodedPicture();
          read = platform::ReadGif(file.data(), file.size(), &pic);
        },
        picturetest::kFrameReadTime);
    EXPECT_EQ(read, PictureRead::Ok);
    EXPECT_TRUE(picturetest::CostsItsFrame(cost));
    EXPECT_EQ(pic.width, f.frameSide);
    EXPECT_EQ(pic.height, f.frameSide);
    EXPECT_EQ(std::count(pic.pixels.begin(), pic.pixels.end(), Opaque(0xFFFFFF)), (long)pic.pixels.size());
  }
}

// The frame is decoded before the picture's memory is taken: a frame whose
// data the decoder refuses costs the decoder's own tables, not the screen
// it stands on. One pixel on a screen of 1M pixels, which is kept whole
// (4 MB) when the file reads.
TEST(GifReader, AFrameTheDecoderRefusesCostsNotItsScreen) {
  if (!allocwatch::AllocationWatch::Available())
    GTEST_SKIP() << "memory is counted under the sanitizers only";
  constexpr int kSide = 1024;
  // The screen's width and height, little-endian after the signature.
  auto onScreen = [](Bytes file) {
    file[6] = file[8] = kSide & 0xFF;
    file[7] = file[9] = kSide >> 8;
    return file;
  };
  struct Case {
    const char* name;
    Bytes file;
    PictureRead want;
    size_t mostHeld;
  } cases[] = {
      {"read: the screen kept", onScreen(picturetest::TinyGifOnAHugeScreen()), PictureRead::Ok,
       size_t{8} << 20},
      {"refused past its pixel", onScreen(picturetest::TinyGifRefusedPastItsPixel()), PictureRead::Damaged,
       size_t{256} << 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture pic;
    allocwatch::AllocationWatch watch;
    EXPECT_EQ(platform::ReadGif(c.file.data(), c.file.size(), &pic), c.want);
    EXPECT_LT(watch.MostHeld(), c.mostHeld);
    if (c.want == PictureRead::Ok) {
      EXPECT_EQ(pic.width * pic.height, kSide * kSide);
    }
  }
}

// A frame that claims more pixels than its codes decode is refused before
// anything is taken for its pixels: a row more is refused by the decoder
// too, but thousands of rows more would take their memory first.
TEST(GifReader, AFrameClaimingMoreThanItsCodesDecodeIsRefusedBeforeItsPixelsAreTaken) {
  if (!allocwatch::AllocationWatch::Available())
    GTEST_SKIP() << "memory is counted under the sanitizers only";
  const Bytes file = picturetest::WriteGif(40, 40, kColours, {picturetest::Frame(0, 0, 40, 40, Noise)});
  struct Case {
    const char* name;
    int width, height;  // the frame's and the screen's
  } cases[] = {
      {"a row more", 40, 41},
      {"30,000 rows", 40, 30000},
      {"the widest and tallest", 0x8000, 0x800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes claiming = GifClaiming(file, c.width, c.height, true);
    DecodedPicture pic;
    allocwatch::AllocationWatch watch;
    EXPECT_EQ(platform::ReadGif(claiming.data(), claiming.size(), &pic), PictureRead::Damaged);
    // The decoder's own tables and the count of the codes, not the pixels.
    EXPECT_LT(watch.MostHeld(), 256u << 10);
  }
}

}  // namespace
}  // namespace picture_readers_test
