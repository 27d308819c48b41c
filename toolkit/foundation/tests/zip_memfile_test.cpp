/*
 * Tests the memory file that can hand out its content compressed and take it back. Detached writes
 * bytes and returns the stored form; Attached does the reverse, and the cases compare the two or
 * damage the bytes in between. A compressed blob is "ZIP!", a 4-byte little-endian length and a
 * zlib stream; other content is stored as it is.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/foundation/zip_memfile.h"

namespace {

std::vector<BYTE> Detached(const std::vector<BYTE>& content) {
  CKTZipMemFile f;
  if (!content.empty()) f.Write(content.data(), static_cast<UINT>(content.size()));
  BYTE* p = nullptr;
  DWORD n = 0;
  f.DetachCompressedBuffer(p, n);
  std::vector<BYTE> out(p, p + n);
  // The detached buffer belongs to the caller and is released with free, not delete.
  free(p);
  return out;
}

std::vector<BYTE> Attached(std::vector<BYTE> blob) {
  // The buffer goes to the file with TRUE and is not freed here. At least one byte is asked for,
  // as malloc(0) may return null.
  BYTE* p = static_cast<BYTE*>(malloc(blob.size() ? blob.size() : 1));
  memcpy(p, blob.data(), blob.size());
  CKTZipMemFile f;
  f.AttachCompressedBuffer(p, static_cast<UINT>(blob.size()), TRUE);
  std::vector<BYTE> out(static_cast<size_t>(f.GetLength()));
  if (!out.empty()) f.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

TEST(ZipMemFile, SmallStatesStayRawLargerOnesAreCompressed) {
  // 19 bytes is the longest content stored raw for its size alone; at 20 compression is tried.
  std::vector<BYTE> nineteen(19, 'a');
  EXPECT_EQ(Detached(nineteen), nineteen);

  std::vector<BYTE> twenty(20, 'a');
  std::vector<BYTE> blob = Detached(twenty);
  ASSERT_GT(blob.size(), 8u);
  EXPECT_EQ(memcmp(blob.data(), "ZIP!", 4), 0);
  EXPECT_EQ(blob[4], 20);
  EXPECT_EQ(blob[5] | blob[6] | blob[7], 0);
  // The stream is zlib's own at the default level.
  std::vector<BYTE> expect(compressBound(20));
  uLongf n = expect.size();
  ASSERT_EQ(compress(expect.data(), &n, twenty.data(), 20), Z_OK);
  EXPECT_EQ(std::vector<BYTE>(blob.begin() + 8, blob.end()), std::vector<BYTE>(expect.begin(), expect.begin() + n));
  EXPECT_EQ(Attached(blob), twenty);

  std::vector<BYTE> noise(64);
  // An odd factor makes all 64 bytes different, so there is no repetition to compress.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<BYTE>(i * 97 + 13);
  EXPECT_EQ(Detached(noise), noise);  // would not shrink
}

TEST(ZipMemFile, PlainContentPassesThrough) {
  std::vector<BYTE> plain = {'p', 'l', 'a', 'i', 'n', ' ', 's', 't', 'a', 't', 'e', '!', '!'};
  EXPECT_EQ(Attached(plain), plain);
  // The magic alone does not make a blob. At 11 bytes it is read as plain content; the 12-byte one
  // in the next test is treated as a damaged blob.
  std::vector<BYTE> shortMagic = {'Z', 'I', 'P', '!', 0, 0, 0, 0, 1, 2, 3};  // 11 bytes: plain
  EXPECT_EQ(Attached(shortMagic), shortMagic);
}

TEST(ZipMemFile, DamagedBlobsGiveAnEmptyFile) {
  std::vector<BYTE> zeroLength = {'Z', 'I', 'P', '!', 0, 0, 0, 0, 1, 2, 3, 4};
  EXPECT_TRUE(Attached(zeroLength).empty());

  std::vector<BYTE> good = Detached(std::vector<BYTE>(4000, 'x'));
  std::vector<BYTE> truncated(good.begin(), good.begin() + good.size() / 2);
  EXPECT_TRUE(Attached(truncated).empty());

  std::vector<BYTE> huge = good;
  huge[4] = huge[5] = huge[6] = 0xFF;
  huge[7] = 0x7F;  // two gigabytes claimed by a few bytes
  EXPECT_TRUE(Attached(huge).empty());

  std::vector<BYTE> overstated = good;
  // The length bytes become 0x1F40, a claim of 8000. The stream yields 4000, and the file must be
  // that long, not padded to the claim.
  overstated[4] = 0x40;  // 4000 bytes stored, 0x0FC0 + more claimed: stream ends early
  overstated[5] = 0x1F;
  std::vector<BYTE> got = Attached(overstated);
  EXPECT_EQ(got, std::vector<BYTE>(4000, 'x'));  // every byte given is a real one

  std::vector<BYTE> understated = good;
  // A claim of 10 against 4000 real bytes gives an empty file, not the first ten bytes.
  understated[4] = 10;
  understated[5] = 0;
  EXPECT_TRUE(Attached(understated).empty());

  std::vector<BYTE> corrupt = good;
  // Byte 12 is past the 8-byte blob header and the 2-byte zlib header, so the compressed data
  // itself is hit.
  corrupt[12] ^= 0xFF;
  EXPECT_TRUE(Attached(corrupt).empty());
}

}  // namespace
