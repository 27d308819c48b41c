// The map of the skin schema, and what its files share.
//
//   skin_schema.h / .cpp       the schema: construction, the class map, the
//                              fallback chain and the typed look-ups
//   skin_schema_names.cpp      the name tables: classes, parts, states,
//                              properties and enumeration values
//   skin_schema_read.cpp       reading the scheme text: lines, sections,
//                              keys, and parsing values by kind
//   skin_schema_draw.cpp       part backgrounds: images, border fills and
//                              glyphs
//   skin_schema_scrollbar.cpp  whole scroll bars from the SCROLLBAR class
//
// Beside it: skin_class.* (the class objects and their caches),
// skin_metrics.* (metrics, fonts and colours), skin_image*.cpp (images).
#pragma once

#include <algorithm>
#include <climits>

#include "platform/base/wintypes.h"

namespace skin_schema {

// ---- Arithmetic on scheme values ----
// Scheme numbers may be anything a text holds: sums with them saturate
// instead of overflowing.
inline int Clamped(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v; }
inline int AddClamped(int a, int b) { return Clamped((long long)a + b); }
inline int SubClamped(int a, int b) { return Clamped((long long)a - b); }
// Margins (left, top, right, bottom) a scheme gives for a rectangle, each
// no wider than the rectangle either way, so that what they cut or add
// stays near it.
inline RECT BoundedMargins(const RECT& m, const RECT& r) {
  const long long w = std::max(0LL, (long long)r.right - r.left), h = std::max(0LL, (long long)r.bottom - r.top);
  auto bound = [](LONG v, long long extent) { return (LONG)std::clamp<long long>(v, -extent, extent); };
  return RECT{bound(m.left, w), bound(m.top, h), bound(m.right, w), bound(m.bottom, h)};
}
// A rectangle moved inwards by margins (left, top, right, bottom).
inline RECT Deflated(const RECT& r, const RECT& m) {
  return RECT{AddClamped(r.left, m.left), AddClamped(r.top, m.top), SubClamped(r.right, m.right),
              SubClamped(r.bottom, m.bottom)};
}

// ---- Keys (skin_schema.cpp) ----
// key = (((state * 64 + part) * 64 + class) * 16384) + property, in 32-bit
// unsigned arithmetic: bits 0-13 property, 14-19 class, 20-25 part, 26-31
// state.
inline constexpr unsigned kPropertyBits = 14;
inline constexpr unsigned kCodeRange = 64;

// ---- Name comparison (skin_schema_names.cpp) ----
// ASCII letters compared without case; other bytes as they are.
bool SameName(const char* a, const char* b);

// ---- Value parsing (skin_schema_read.cpp) ----
// The longest face name a font value keeps (the LOGFONT's face field less
// its terminator) and the longest style word it reads.
inline constexpr int kFaceNameMax = 31;
inline constexpr int kStyleWordMax = 49;
inline constexpr int kBoldWeight = 700;
inline constexpr int kNormalWeight = 400;
inline constexpr int kPointsPerInch = 72;

}  // namespace skin_schema
