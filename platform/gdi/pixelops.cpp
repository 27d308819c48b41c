#include "platform/gdi/pixelops.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

std::atomic<bool> g_fast{true};
std::atomic<bool> g_wide{true};

// Pixels from which a fill takes the widest stores.
constexpr int kWideFill = 64;
// Fills at most this wide are stored pixel by pixel.
constexpr int kNarrowFill = 4;

// The scalar form of BlendRow32 for one pixel.
inline uint32_t BlendPixel(uint32_t sv, uint32_t dv, uint32_t sca, bool perPixel) {
  uint32_t sa = sv >> 24, sr = (sv >> 16) & 0xFF, sg = (sv >> 8) & 0xFF, sb = sv & 0xFF;
  if (sca != 255) {
    sr = sr * sca / 255;
    sg = sg * sca / 255;
    sb = sb * sca / 255;
    sa = sa * sca / 255;
  }
  uint32_t inv = perPixel ? 255 - sa : 255 - sca;
  uint32_t r = std::min<uint32_t>(255, sr + (((dv >> 16) & 0xFF) * inv + 127) / 255);
  uint32_t g = std::min<uint32_t>(255, sg + (((dv >> 8) & 0xFF) * inv + 127) / 255);
  uint32_t b = std::min<uint32_t>(255, sb + ((dv & 0xFF) * inv + 127) / 255);
  uint32_t a = std::min<uint32_t>(255, sa + ((dv >> 24) * inv + 127) / 255);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t CoveragePixel(uint32_t d, uint32_t a, uint32_t c) {
  if (a == 255) return c;
  int r = (d >> 16) & 0xFF, g = (d >> 8) & 0xFF, b = d & 0xFF;
  r += ((int)((c >> 16) & 0xFF) - r) * (int)a / 255;
  g += ((int)((c >> 8) & 0xFF) - g) * (int)a / 255;
  b += ((int)(c & 0xFF) - b) * (int)a / 255;
  return ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
}

#if defined(__SSE2__)
// t / 255 rounded down, exact for 0 <= t <= 65535 in 16-bit lanes.
inline __m128i Div255(__m128i t) { return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16((short)0x8081)), 7); }

// Two pixels widened to 16-bit lanes.
inline __m128i BlendHalf(__m128i s, __m128i d, __m128i sca, bool scale, bool perPixel, __m128i constInv) {
  const __m128i c255 = _mm_set1_epi16(255);
  if (scale) s = Div255(_mm_mullo_epi16(s, sca));
  __m128i inv = constInv;
  if (perPixel) inv = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inv), _mm_set1_epi16(127));
  return _mm_add_epi16(s, Div255(t));
}

// Two pixels of CoverageRow32 in 16-bit lanes; a holds each pixel's
// coverage in its four lanes. The quotient is taken on the magnitude so it
// truncates toward zero as the scalar division does.
inline __m128i CoverHalf(__m128i d, __m128i a, __m128i c) {
  __m128i diff = _mm_sub_epi16(c, d);
  __m128i sign = _mm_srai_epi16(diff, 15);
  __m128i mag = _mm_sub_epi16(_mm_xor_si128(diff, sign), sign);
  __m128i q = Div255(_mm_mullo_epi16(mag, a));
  return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(q, sign), sign));
}
#endif

}  // namespace

bool FastPathsEnabled() { return g_fast.load(std::memory_order_relaxed); }
void SetFastPathsEnabled(bool on) { g_fast.store(on); }
void SetWideVectorsEnabled(bool on) { g_wide.store(on); }

namespace {

void Fill32Sse(uint32_t* p, int n, uint32_t v) {
#if defined(__SSE2__)
  // Aligned, unrolled stores: a plain loop leaves a third of the store
  // bandwidth unused on wide fills.
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 15)) {
    *p++ = v;
    --n;
  }
  if (!(reinterpret_cast<uintptr_t>(p) & 3)) {
    __m128i x = _mm_set1_epi32((int)v);
    for (; n >= 16; n -= 16, p += 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(p), x);
      _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), x);
      _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), x);
      _mm_store_si128(reinterpret_cast<__m128i*>(p + 12), x);
    }
    for (; n >= 4; n -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), x);
  }
#endif
  for (; n > 0; --n) *p++ = v;
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
namespace {

// The same arithmetic as BlendHalf on eight pixels at once (four per
// 128-bit lane, two per 64-bit half of each lane).
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i t) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16((short)0x8081)), 7);
}

__attribute__((target("avx2"))) inline __m256i BlendHalf256(__m256i s, __m256i d, __m256i sca, bool scale,
                                                            bool perPixel, __m256i constInv) {
  const __m256i c255 = _mm256_set1_epi16(255);
  if (scale) s = Div255x16(_mm256_mullo_epi16(s, sca));
  __m256i inv = constInv;
  if (perPixel) inv = _mm256_sub_epi16(c255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF));
  // (d * inv + 127) / 255 as ((d * inv + 128) * 257) >> 16: the same
  // rounded quotient for every product up to 255 * 255, in one multiply.
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, inv), _mm256_set1_epi16(128));
  return _mm256_add_epi16(s, _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x0101)));
}

// BlendRow32 eight pixels at a time; returns how many pixels it did.
__attribute__((target("avx2"))) int BlendRow32Avx2(uint32_t* d, const uint32_t* s, int n, uint32_t sca,
                                                   bool perPixel) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i scaV = _mm256_set1_epi16((short)sca);
  const __m256i constInv = _mm256_set1_epi16((short)(255 - sca));
  const __m256i alphaMask = _mm256_set1_epi32((int)0xFF000000u);
  const bool scale = sca != 255;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (perPixel && !scale) {
      // Runs of fully transparent or fully opaque source: left or copied.
      if (_mm256_testz_si256(sv, sv)) continue;
      if (_mm256_testc_si256(sv, alphaMask)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
        continue;
      }
    }
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i lo = BlendHalf256(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), scaV, scale, perPixel,
                              constInv);
    __m256i hi = BlendHalf256(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), scaV, scale, perPixel,
                              constInv);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// BlendRow32Avx2 over h rows; the pixels of each row past its last eight
// are left to the caller.
__attribute__((target("avx2"))) void BlendRect32Avx2(uint32_t* d, ptrdiff_t dStride, const uint32_t* s,
                                                    ptrdiff_t sStride, int n, int h, uint32_t sca, bool perPixel) {
  for (int y = 0; y < h; ++y, d += dStride, s += sStride) BlendRow32Avx2(d, s, n, sca, perPixel);
}

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have && g_wide.load(std::memory_order_relaxed);
}

// GatherRow32 eight pixels at a time where the eight come from a span of at
// most eight source pixels (any enlargement, mild shrinking): one load and
// a permutation instead of eight loads. Returns how many pixels it did.
__attribute__((target("avx2"))) int GatherRow32Avx2(uint32_t* out, const uint32_t* src, int srcWidth,
                                                    const int* cols, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + i));
    int first = cols[i], last = cols[i + 7];
    if (first < 0 || last - first > 7 || first + 8 > srcWidth || last < first) {
      for (int k = i; k < i + 8; ++k) out[k] = src[cols[k]];
      continue;
    }
    __m256i span = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + first));
    __m256i rel = _mm256_sub_epi32(idx, _mm256_set1_epi32(first));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(span, rel));
  }
  return i;
}

// Fill32 in 32-byte stores: wide fills (a bar's background) are bound by
// the stores, and these halve their number.
__attribute__((target("avx2"))) void Fill32Avx2(uint32_t* p, int n, uint32_t v) {
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 31)) {
    *p++ = v;
    --n;
  }
  const __m256i x = _mm256_set1_epi32((int)v);
  for (; n >= 32; n -= 32, p += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(p), x);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), x);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 16), x);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 24), x);
  }
  for (; n >= 8; n -= 8, p += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p), x);
  for (; n > 0; --n) *p++ = v;
}

}  // namespace
#endif

void Fill32(uint32_t* p, int n, uint32_t v) {
#if defined(__x86_64__) || defined(__i386__)
  if (n >= kWideFill && !(reinterpret_cast<uintptr_t>(p) & 3) && HaveAvx2()) {
    Fill32Avx2(p, n, v);
    return;
  }
#endif
  Fill32Sse(p, n, v);
}

void CopyColor32(uint32_t* d, const uint32_t* s, int n) {
  constexpr uint32_t kColorBits = 0x00FFFFFF;
  int i = 0;
#if defined(__SSE2__)
  // A plain loop stays scalar at -O2: several times slower than a copy.
  const __m128i mask = _mm_set1_epi32(static_cast<int>(kColorBits));
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(a, mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), _mm_and_si128(b, mask));
  }
#endif
  for (; i < n; ++i) d[i] = s[i] & kColorBits;
}

void FillRect32(uint32_t* p, ptrdiff_t stride, int n, int h, uint32_t v) {
  if (n <= 0 || h <= 0) return;
  if (n <= kNarrowFill) {
    for (int y = 0; y < h; ++y, p += stride)
      for (int x = 0; x < n; ++x) p[x] = v;
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (n >= kWideFill && !(reinterpret_cast<uintptr_t>(p) & 3) && HaveAvx2()) {
    for (int y = 0; y < h; ++y, p += stride) Fill32Avx2(p, n, v);
    return;
  }
#endif
  for (int y = 0; y < h; ++y, p += stride) Fill32Sse(p, n, v);
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// MixBytes thirty-two bytes at a time; returns how many bytes it did. The
// two products of a byte pair add up to at most 255 * 255, so sixteen bits
// hold the sum before the shift.
__attribute__((target("avx2"))) size_t MixBytesAvx2(uint8_t* d, const uint8_t* a, const uint8_t* b, size_t n,
                                                    uint32_t w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wb = _mm256_set1_epi16((short)w);
  const __m256i wa = _mm256_set1_epi16((short)(255 - w));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(bv, zero), wb),
                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(av, zero), wa));
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(bv, zero), wb),
                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(av, zero), wa));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
  }
  return i;
}

// AddBytesTo16 thirty-two bytes at a time; returns how many bytes it did.
__attribute__((target("avx2"))) size_t AddBytesTo16Avx2(uint16_t* sums, const uint8_t* src, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i* lo = reinterpret_cast<__m256i*>(sums + i);
    __m256i* hi = reinterpret_cast<__m256i*>(sums + i + 16);
    _mm256_storeu_si256(lo, _mm256_add_epi16(_mm256_loadu_si256(lo),
                                             _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes))));
    _mm256_storeu_si256(hi, _mm256_add_epi16(_mm256_loadu_si256(hi),
                                             _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1))));
  }
  return i;
}

}  // namespace
#endif

void AddBytesTo16(uint16_t* sums, const uint8_t* src, size_t n) {
  size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (n >= 32 && HaveAvx2()) i = AddBytesTo16Avx2(sums, src, n);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i* lo = reinterpret_cast<__m128i*>(sums + i);
    __m128i* hi = reinterpret_cast<__m128i*>(sums + i + 8);
    _mm_storeu_si128(lo, _mm_add_epi16(_mm_loadu_si128(lo), _mm_unpacklo_epi8(bytes, zero)));
    _mm_storeu_si128(hi, _mm_add_epi16(_mm_loadu_si128(hi), _mm_unpackhi_epi8(bytes, zero)));
  }
#endif
  for (; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + src[i]);
}

void MixBytes(uint8_t* d, const uint8_t* a, const uint8_t* b, size_t n, uint32_t w) {
  size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (n >= 32 && HaveAvx2()) i = MixBytesAvx2(d, a, b, n, w);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wb = _mm_set1_epi16((short)w);
  const __m128i wa = _mm_set1_epi16((short)(255 - w));
  for (; i + 16 <= n; i += 16) {
    __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(bv, zero), wb),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(av, zero), wa));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(bv, zero), wb),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(av, zero), wa));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
#endif
  for (; i < n; ++i) d[i] = static_cast<uint8_t>((b[i] * w + a[i] * (255 - w)) >> 8);
}

void GatherRow32(uint32_t* out, const uint32_t* src, int srcWidth, const int* cols, int n) {
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (n >= 8 && HaveAvx2()) i = GatherRow32Avx2(out, src, srcWidth, cols, n);
#endif
  for (; i < n; ++i) out[i] = src[cols[i]];
}

void BlendRow32(uint32_t* d, const uint32_t* s, int n, uint32_t sca, bool perPixel) {
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (n >= 8 && HaveAvx2()) i = BlendRow32Avx2(d, s, n, sca, perPixel);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i scaV = _mm_set1_epi16((short)sca);
  const __m128i constInv = _mm_set1_epi16((short)(255 - sca));
  const bool scale = sca != 255;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (perPixel && !scale) {
      // Runs of fully transparent or fully opaque source are common in
      // images with alpha: leave or copy them without arithmetic.
      int transparent = _mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero));
      if (transparent == 0xFFFF) continue;
      __m128i alpha = _mm_and_si128(sv, _mm_set1_epi32((int)0xFF000000u));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32((int)0xFF000000u))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
        continue;
      }
    }
    __m128i lo = BlendHalf(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), scaV, scale, perPixel, constInv);
    __m128i hi = BlendHalf(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), scaV, scale, perPixel, constInv);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i], sca, perPixel);
}

void BlendRect32(uint32_t* d, ptrdiff_t dStride, const uint32_t* s, ptrdiff_t sStride, int n, int h, uint32_t sca,
                 bool perPixel) {
  if (n <= 0 || h <= 0) return;
#if defined(__x86_64__) || defined(__i386__)
  if (n >= 8 && HaveAvx2()) {
    // The eights of every row in one pass, then each row's last few pixels
    // as BlendRow32 would finish them.
    BlendRect32Avx2(d, dStride, s, sStride, n, h, sca, perPixel);
    const int done = n & ~7;
    if (done < n)
      for (int y = 0; y < h; ++y) BlendRow32(d + y * dStride + done, s + y * sStride + done, n - done, sca, perPixel);
    return;
  }
#endif
  for (int y = 0; y < h; ++y) BlendRow32(d + y * dStride, s + y * sStride, n, sca, perPixel);
}

}  // namespace platform

namespace platform {

#if defined(__SSE2__)
namespace {

// Four pixels of CoverageRow32: the text colour `col` (widened to 16-bit
// lanes) over `dv` by the four coverages of a4, pixels without coverage
// kept as they are.
inline __m128i CoverFour(__m128i dv, uint32_t a4, __m128i col) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a8 = _mm_cvtsi32_si128((int)a4);
  __m128i a16 = _mm_unpacklo_epi8(a8, zero);     // a0 a1 a2 a3 in 16-bit lanes
  __m128i a32 = _mm_unpacklo_epi16(a16, zero);   // one per pixel
  __m128i pairs = _mm_unpacklo_epi16(a16, a16);  // a0 a0 a1 a1 a2 a2 a3 a3
  __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);
  __m128i lo = CoverHalf(_mm_unpacklo_epi8(dv, zero), aLo, col);
  __m128i hi = CoverHalf(_mm_unpackhi_epi8(dv, zero), aHi, col);
  __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
  __m128i keep = _mm_cmpeq_epi32(a32, zero);
  return _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, out));
}

}  // namespace
#endif

#if defined(__x86_64__) || defined(__i386__)
namespace {

// CoverHalf on eight pixels at once (four per 128-bit lane).
__attribute__((target("avx2"))) inline __m256i CoverHalf256(__m256i d, __m256i a, __m256i c) {
  __m256i diff = _mm256_sub_epi16(c, d);
  __m256i sign = _mm256_srai_epi16(diff, 15);
  __m256i mag = _mm256_sub_epi16(_mm256_xor_si256(diff, sign), sign);
  __m256i q = Div255x16(_mm256_mullo_epi16(mag, a));
  return _mm256_add_epi16(d, _mm256_sub_epi16(_mm256_xor_si256(q, sign), sign));
}

// The coverage of the last one to seven pixels of a row, as the low bytes
// of a word, read in at most three loads.
inline uint64_t TailCoverage(const uint8_t* cov, int rest) {
  uint64_t a8 = 0;
  int shift = 0;
  if (rest & 4) {
    uint32_t four;
    memcpy(&four, cov, 4);
    a8 = four;
    cov += 4;
    shift = 32;
  }
  if (rest & 2) {
    uint16_t two;
    memcpy(&two, cov, 2);
    a8 |= (uint64_t)two << shift;
    cov += 2;
    shift += 16;
  }
  if (rest & 1) a8 |= (uint64_t)*cov << shift;
  return a8;
}

// Lanes for the last few pixels: from kTailMasks + 8 - rest, the first
// `rest` of eight are set.
alignas(32) constexpr int32_t kTailMasks[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// Eight pixels of CoverageRow32, as CoverFour does four.
__attribute__((target("avx2"))) inline __m256i CoverEight(__m256i dv, uint64_t a8, __m256i col) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)a8));  // one per pixel
  const __m256i a16 = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));        // in both halves
  // Pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, as the bytes widen.
  const __m256i aLo = _mm256_unpacklo_epi32(a16, a16), aHi = _mm256_unpackhi_epi32(a16, a16);
  __m256i lo = CoverHalf256(_mm256_unpacklo_epi8(dv, zero), aLo, col);
  __m256i hi = CoverHalf256(_mm256_unpackhi_epi8(dv, zero), aHi, col);
  __m256i out = _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
  return _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(a32, zero));
}

// CoverageRow32 eight pixels at a time, the last few under a mask; returns
// how many pixels it did (all of them). `solid` is the colour in every
// pixel, `col` the same widened to 16-bit lanes.
__attribute__((target("avx2"))) inline int CoverRowAvx2(uint32_t* d, const uint8_t* cov, int n, __m256i solid,
                                                        __m256i col) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a8;
    memcpy(&a8, cov + i, 8);
    if (!a8) continue;
    __m256i* p = reinterpret_cast<__m256i*>(d + i);
    if (a8 == ~uint64_t{0}) {  // full coverage: the colour itself
      _mm256_storeu_si256(p, solid);
      continue;
    }
    _mm256_storeu_si256(p, CoverEight(_mm256_loadu_si256(p), a8, col));
  }
  if (i < n) {
    // The last one to seven pixels: loaded and stored under a mask, so
    // nothing past the row's end is touched.
    const int rest = n - i;
    const uint64_t a8 = TailCoverage(cov + i, rest);
    if (a8) {
      const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kTailMasks + 8 - rest));
      int* p = reinterpret_cast<int*>(d + i);
      _mm256_maskstore_epi32(p, mask, CoverEight(_mm256_maskload_epi32(p, mask), a8, col));
    }
    i = n;
  }
  return i;
}

__attribute__((target("avx2"))) int CoverageRow32Avx2(uint32_t* d, const uint8_t* cov, int n, uint32_t c) {
  const __m256i solid = _mm256_set1_epi32((int)c);
  return CoverRowAvx2(d, cov, n, solid, _mm256_unpacklo_epi8(solid, _mm256_setzero_si256()));
}

// Eight pixels at p whose coverage is a8 and whose pixels were dv.
__attribute__((target("avx2"))) inline void CoverChunk(uint32_t* p, uint64_t a8, __m256i dv, __m256i solid,
                                                       __m256i col) {
  if (!a8) return;
  __m256i* q = reinterpret_cast<__m256i*>(p);
  if (a8 == ~uint64_t{0}) {  // full coverage: the colour itself
    _mm256_storeu_si256(q, solid);
    return;
  }
  _mm256_storeu_si256(q, CoverEight(dv, a8, col));
}

__attribute__((target("avx2"))) void CoverageRect32Avx2(uint32_t* d, ptrdiff_t stride, const uint8_t* cov,
                                                         ptrdiff_t covStride, int w, int h, uint32_t c) {
  const __m256i solid = _mm256_set1_epi32((int)c);
  const __m256i col = _mm256_unpacklo_epi8(solid, _mm256_setzero_si256());
  if (w < 8 || w % 8 == 0) {
    for (int y = 0; y < h; ++y, d += stride, cov += covStride) CoverRowAvx2(d, cov, w, solid, col);
    return;
  }
  // A row of eight pixels or more ends with the eight that end it, which
  // overlap the last whole eight: both are read before either is written,
  // and a pixel in both comes out the same from either, so no lane of the
  // row's end needs a mask.
  const int lastWhole = (w & ~7) - 8, end = w - 8;
  for (int y = 0; y < h; ++y, d += stride, cov += covStride) {
    if (lastWhole > 0) CoverRowAvx2(d, cov, lastWhole, solid, col);
    uint64_t aWhole, aEnd;
    memcpy(&aWhole, cov + lastWhole, 8);
    memcpy(&aEnd, cov + end, 8);
    const __m256i dWhole = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + lastWhole));
    const __m256i dEnd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + end));
    CoverChunk(d + lastWhole, aWhole, dWhole, solid, col);
    CoverChunk(d + end, aEnd, dEnd, solid, col);
  }
}

}  // namespace
#endif

void CoverageRow32(uint32_t* d, const uint8_t* cov, int n, uint32_t c) {
  c &= 0xFFFFFF;
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (HaveAvx2()) i = CoverageRow32Avx2(d, cov, n, c);
#endif
#if defined(__SSE2__)
  const __m128i col = _mm_unpacklo_epi8(_mm_set1_epi32((int)c), _mm_setzero_si128());
  const __m128i solid = _mm_set1_epi32((int)c);
  for (; i + 4 <= n; i += 4) {
    uint32_t a4;
    memcpy(&a4, cov + i, 4);
    if (!a4) continue;
    __m128i* p = reinterpret_cast<__m128i*>(d + i);
    if (a4 == 0xFFFFFFFFu) {  // full coverage: the colour itself
      _mm_storeu_si128(p, solid);
      continue;
    }
    _mm_storeu_si128(p, CoverFour(_mm_loadu_si128(p), a4, col));
  }
  if (i < n) {
    // The last one to three pixels through the same lanes, by way of a copy.
    const int rest = n - i;
    uint32_t a4 = 0;
    for (int k = 0; k < rest; ++k) a4 |= (uint32_t)cov[i + k] << (8 * k);
    if (!a4) return;
    alignas(16) uint32_t px[4] = {0, 0, 0, 0};
    for (int k = 0; k < rest; ++k) px[k] = d[i + k];
    _mm_store_si128(reinterpret_cast<__m128i*>(px), CoverFour(_mm_load_si128(reinterpret_cast<const __m128i*>(px)), a4, col));
    for (int k = 0; k < rest; ++k) d[i + k] = px[k];
    return;
  }
#endif
  for (; i < n; ++i)
    if (cov[i]) d[i] = CoveragePixel(d[i], cov[i], c);
}

void CoverageRect32(uint32_t* d, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t covStride, int w, int h,
                    uint32_t c) {
  if (w <= 0) return;
#if defined(__x86_64__) || defined(__i386__)
  if (HaveAvx2()) {
    CoverageRect32Avx2(d, stride, cov, covStride, w, h, c & 0xFFFFFF);
    return;
  }
#endif
  for (int y = 0; y < h; ++y, d += stride, cov += covStride) CoverageRow32(d, cov, w, c);
}

}  // namespace platform
