/*
 * Carries out the GDI text calls: creating fonts, drawing and measuring strings, and reporting
 * metrics and families. Narrow GBK and wide UTF-16 strings are decoded to code points together
 * with the units each took, so both forms share one path from there on. A drawing call collects
 * its text in buffers kept by the thread, finds the DC's font, turns the text into glyphs and
 * advances, places them by the alignment and blends them through the clip. Measuring sums the
 * font's advances and the same extra spacing without drawing. The HDC functions lock the DC
 * themselves; TextExtentLocked and TextOutLocked expect it locked already.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/gbk_units.h"
#include "platform/base/thread_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixelops.h"
#include "platform/gdi/raster.h"

namespace platform {

// Length in bytes of the character at s[i], never reaching past c. A lead byte that is the last
// byte counts alone. The bytes 81 30 81 30 are one character of 4; cut to three bytes they count
// as 2 and then 1, because the four-byte form needs all its bytes present.
int GbkUnitAt(const char* s, int i, int c) {
  unsigned char b = (unsigned char)s[i];
  int n = (b >= 0x81 && b <= 0xFE && i + 1 < c) ? 2 : 1;
  // Four-byte GB18030 sequences (digit second byte).
  if (n == 2 && i + 3 < c && (unsigned char)s[i + 1] >= 0x30 && (unsigned char)s[i + 1] <= 0x39) n = 4;
  return n;
}

namespace {

bool IsLead(char32_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsTrailUnit(char32_t u) { return u >= 0xDC00 && u < 0xE000; }
// Joins two halves the caller has already tested. For D840 DC00: 0x10000 + (0x40 << 10) + 0 =
// 0x20000.
char32_t Pair(char32_t lead, char32_t trail) { return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00); }

// Calls f(code point, units it took) for each character of c UTF-16 units.
template <class F>
void EachUtf16(const char16_t* s, int c, F&& f) {
  for (int i = 0; i < c; ++i) {
    const char32_t ch = s[i];
    // A lead unit at the end of the text, or half a pair standing alone, falls to the other branch
    // and is passed on as it is, counting one unit.
    if (IsLead(ch) && i + 1 < c && IsTrailUnit(s[i + 1])) {
      f(Pair(ch, s[i + 1]), 2);
      ++i;
    } else {
      f(ch, 1);
    }
  }
}

// The same for c bytes of GBK. ASCII bytes are their own code points and
// need no conversion; a character that does not convert reads as '?'.
template <class F>
void EachGbk(const char* s, int c, F&& f) {
  for (int i = 0; i < c;) {
    const unsigned char b = (unsigned char)s[i];
    if (b < 0x80) {
      f((char32_t)b, 1);
      ++i;
      continue;
    }
    const int n = GbkUnitAt(s, i, c);
    char16_t w[4];  // a character takes at most four bytes
    const size_t units = GbkToUtf16(std::string_view(s + i, (size_t)n), w);
    char32_t cp = U'?';
    // One code point goes out for each group of bytes, converted or not, so the unit counts handed
    // to f add up to c and per-byte arrays stay in step with the text.
    if (units) cp = (IsLead(w[0]) && units > 1 && IsTrailUnit(w[1])) ? Pair(w[0], w[1]) : w[0];
    f(cp, n);
    i += n;
  }
}

}  // namespace

// One entry per character. A negative count means the text ends at its zero; a count given is
// taken as it is, so zeros inside it are decoded too.
std::u32string DecodeUtf16(const char16_t* s, int c) {
  std::u32string out;
  if (!s) return out;
  if (c < 0) c = (int)std::char_traits<char16_t>::length(s);
  out.reserve((size_t)c);
  EachUtf16(s, c, [&](char32_t ch, int) { out += ch; });
  return out;
}

// Runs parallel to DecodeUtf16: entry i is the number of units character i took, and the entries
// add up to the length. 'a', U+20000, 'b' gives 1, 2, 1.
std::vector<int> Utf16Units(const char16_t* s, int c) {
  std::vector<int> out;
  if (!s) return out;
  if (c < 0) c = (int)std::char_traits<char16_t>::length(s);
  EachUtf16(s, c, [&](char32_t, int n) { out.push_back(n); });
  return out;
}

// Steps with GbkUnitAt as EachGbk does, so entry i belongs to character i of DecodeGbk for the
// same text.
std::vector<int> GbkUnits(const char* s, int c) {
  std::vector<int> out;
  if (!s) return out;
  if (c < 0) c = (int)strlen(s);
  out.reserve((size_t)c);
  for (int i = 0; i < c;) {
    int n = GbkUnitAt(s, i, c);
    out.push_back(n);
    i += n;
  }
  return out;
}

std::u32string DecodeGbk(const char* s, int c) {
  std::u32string out;
  if (!s) return out;
  if (c < 0) c = (int)strlen(s);
  // Each character takes at least one byte, so this much room is enough and the string does not
  // grow while it is filled.
  out.reserve((size_t)c);
  EachGbk(s, c, [&](char32_t ch, int) { out += ch; });
  return out;
}

// Finds the font instance on first use and keeps it. Once known_ is seen set, realised_ is
// complete and can be copied without the lock; until then the lock lets one thread do the lookup
// while the others wait for it.
std::shared_ptr<FontInstance> FontObj::Realised() {
  if (known_.load(std::memory_order_acquire)) return realised_;  // set once, never changed after
  std::lock_guard<std::mutex> g(realisedLock_);
  if (!realised_) {
    // realised_ has to be written before known_ is released: a thread that reads the new known_
    // goes on to read realised_ with no lock.
    realised_ = GetFontInstance(lf);
    known_.store(realised_.get(), std::memory_order_release);
  }
  return realised_;
}

// Gives the instance without touching a shared reference count. The reference holds as long as
// this FontObj does, since realised_ owns the instance.
FontInstance& FontObj::RealisedRef() {
  if (FontInstance* f = known_.load(std::memory_order_acquire)) return *f;
  return *Realised();
}

// The font in device units. Under MM_TEXT logical and device sizes agree, so the instance kept by
// the font object serves; under other mapping modes the size depends on the DC and is looked up on
// each call.
std::shared_ptr<FontInstance> DcFont(DcObj& dc) {
  const auto& f = dc.st.font;
  if (!f) return GetFontInstance(LOGFONTW{});
  if (dc.st.mapMode == MM_TEXT) return f->Realised();
  LOGFONTW lf = f->lf;
  // The sign of lfHeight says whether the height is that of the characters (negative) or of the
  // cell (positive), so the size is scaled without it and the sign put back: -12 at twice the
  // scale becomes -24.
  int h = dc.ScaleY(std::abs(lf.lfHeight));
  lf.lfHeight = lf.lfHeight < 0 ? -h : h;
  lf.lfWidth = dc.ScaleX(lf.lfWidth);
  return GetFontInstance(lf);
}

// Returns the font without sharing ownership where it can. Otherwise `keep` owns the instance, so
// the caller must let it live as long as the reference.
FontInstance& DcFontRef(DcObj& dc, std::shared_ptr<FontInstance>& keep) {
  if (dc.st.font && dc.st.mapMode == MM_TEXT) return dc.st.font->RealisedRef();
  keep = DcFont(dc);
  return *keep;
}

// Fills adv and glyphs with one entry per character, in device units. The run stores the addresses
// of what GlyphOf returns, so a glyph has to stay where it is while later ones are made. The DC's
// extra spacing is added after each character, the last one included.
void Advances(DcObj& dc, FontInstance& f, const std::u32string& text, std::vector<int>& adv,
              std::vector<const Glyph*>& glyphs) {
  adv.resize(text.size());
  glyphs.resize(text.size());
  const int extra = dc.ScaleX(dc.st.charExtra);
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = f.GlyphOf(text[i]);
    glyphs[i] = &g;
    adv[i] = g.advance + extra;
  }
}

namespace {

// Calls draw(glyph, left, top) for each glyph of a run with a bitmap, at its
// surface position: the pen moves by the advances along the font's writing
// direction and is rounded to whole pixels at each glyph.
template <class Draw>
void EachPlacedGlyph(const FontInstance& f, const std::vector<const Glyph*>& glyphs, const std::vector<int>& adv,
                     int x, int baseline, Draw&& draw) {
  // Level text needs no rounding, so its pen stays a whole number.
  if (!f.escapement) {
    int pen = x;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const Glyph& g = *glyphs[i];
      const int gx = pen + g.left, gy = baseline - g.top;
      pen += adv[i];
      if (!g.cov.empty()) draw(g, gx, gy);
    }
    return;
  }
  // Escapement is in tenths of a degree, counted counterclockwise, while y grows downward, hence
  // the minus sign. 2700 gives a direction of (0, 1), straight down.
  double ang = f.escapement * 3.14159265358979 / 1800.0;
  double dx = std::cos(ang), dy = -std::sin(ang);
  double penX = x, penY = baseline;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = *glyphs[i];
    int gx = (int)std::lround(penX) + g.left, gy = (int)std::lround(penY) - g.top;
    // The pen keeps its fraction and is rounded just for placing. At 45 degrees eight advances of
    // 10 reach 56.57, placed at 57; adding up rounded steps of 7 would give 56.
    penX += adv[i] * dx;
    penY += adv[i] * dy;
    // A glyph with no bitmap, such as a blank, has still moved the pen above.
    if (!g.cov.empty()) draw(g, gx, gy);
  }
}

// Right and bottom edges are exclusive, so a glyph that merely touches the bounds counts as
// outside.
bool Outside(const Glyph& g, int gx, int gy, const RECT& bounds) {
  return gx >= bounds.right || gy >= bounds.bottom || gx + g.width <= bounds.left || gy + g.height <= bounds.top;
}

// A glyph's inked rows within a rectangle of a 32-bit surface, blended row by
// row; what it reports drawn is the glyph's whole box within the rectangle.
void CoverGlyphIn(Surface& s, const Glyph& g, int gx, int gy, const RECT& box, uint32_t raw, RECT* touched) {
  if (Outside(g, gx, gy, box)) return;
  // Narrows the work to where the glyph's ink meets the rectangle. The coverage pointer skips what
  // was cut off: a glyph at gx 10 in a box starting at 13 begins 3 bytes into its row.
  const int x0 = std::max(gx + g.inkLeft, (int)box.left), x1 = std::min(gx + g.inkRight, (int)box.right);
  const int y0 = std::max(gy + g.inkTop, (int)box.top), y1 = std::min(gy + g.inkBottom, (int)box.bottom);
  // The glyph's box can reach into the rectangle while its ink does not, so this may still be
  // empty.
  if (x0 < x1 && y0 < y1)
    CoverageRect32(s.Row32(y0) + x0, s.RowStep32(), g.cov.data() + (size_t)(y0 - gy) * g.width + (x0 - gx),
                   g.width, x1 - x0, y1 - y0, raw);
  UnionRect(touched, RECT{std::max(gx, (int)box.left), std::max(gy, (int)box.top),
                          std::min(gx + g.width, (int)box.right), std::min(gy + g.height, (int)box.bottom)});
}

}  // namespace

// Draws a placed run through a clip of any shape, in one of three ways: whole glyphs when the clip
// is one rectangle, clipped row by row on a plain 32-bit surface, or pixel by pixel for everything
// else. What was touched is gathered and reported once at the end.
void DrawGlyphRun(DcLock& dc, FontInstance& f, const std::vector<const Glyph*>& glyphs, const std::vector<int>& adv,
                  int x, int baseline, const Region& clip, COLORREF color) {
  Surface& s = *dc->surf;
  RECT bounds = clip.Bounds();
  uint32_t raw = s.FromColor(color);
  uint32_t cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
  // Direct means the pixels can be read and written as 0xRRGGBB; surfaces of other depths or with
  // masks of their own go through Put.
  bool direct = s.bpp == 32 && !s.masks[0];
  bool fast = direct && FastPathsEnabled();
  // A rectangular clip (the usual case) clips each glyph once instead of
  // looking up the clip's band row by row.
  bool rectClip = fast && clip.Bands().size() == 1 && clip.Bands()[0].xs.size() == 2;
  RECT touched{0, 0, 0, 0};
  EachPlacedGlyph(f, glyphs, adv, x, baseline, [&](const Glyph& g, int gx, int gy) {
    if (Outside(g, gx, gy, bounds)) return;
    if (rectClip) {
      CoverGlyphIn(s, g, gx, gy, bounds, raw, &touched);
      return;
    }
    for (int y = 0; y < g.height; ++y) {
      int py = gy + y;
      const Region::Band* band = clip.BandAt(py);
      if (!band) continue;
      const uint8_t* cov = g.cov.data() + (size_t)y * g.width;
      // The band's xs holds left and right edges in pairs, so {2, 10, 20, 30} is two spans and k
      // moves by 2. A glyph that misses a span gives x0 >= x1 and draws nothing there.
      for (size_t k = 0; k < band->xs.size(); k += 2) {
        int x0 = std::max(gx, band->xs[k]), x1 = std::min(gx + g.width, band->xs[k + 1]);
        if (fast && x0 < x1) {
          CoverageRow32(s.Row32(py) + x0, cov + (x0 - gx), x1 - x0, raw);
        } else {
          for (int px = x0; px < x1; ++px) {
            uint32_t a = cov[px - gx];
            if (!a) continue;
            if (direct) {
              uint32_t* p = s.Row32(py) + px;
              if (a == 255) {
                *p = raw;
              } else {
                uint32_t d = *p;
                uint32_t r = ((d >> 16) & 0xFF), gg = ((d >> 8) & 0xFF), b = d & 0xFF;
                // The difference is taken as int because it can be negative. From 200 toward 0 at
                // coverage 128: -200 * 128 / 255 = -100, leaving 100.
                r += ((int)cr - (int)r) * (int)a / 255;
                gg += ((int)cg - (int)gg) * (int)a / 255;
                b += ((int)cb - (int)b) * (int)a / 255;
                *p = (r << 16) | (gg << 8) | b;
              }
            } else if (a >= 128) {
              // No blending in these formats: from half coverage up the pixel takes the full
              // colour, below that it is left as it was.
              s.Put(px, py, raw);
            }
          }
        }
        UnionRect(&touched, RECT{x0, py, x1, py + 1});
      }
    }
  });
  dc.Touch(touched);
}

// The same for a rectangular clip. It builds a Region and hands over to the other overload just
// when the fast 32-bit path is not available, so the usual case creates none.
void DrawGlyphRun(DcLock& dc, FontInstance& f, const std::vector<const Glyph*>& glyphs, const std::vector<int>& adv,
                  int x, int baseline, const RECT& clip, COLORREF color) {
  Surface& s = *dc->surf;
  if (s.bpp != 32 || s.masks[0] || !FastPathsEnabled()) {
    DrawGlyphRun(dc, f, glyphs, adv, x, baseline, Region(clip), color);
    return;
  }
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  const uint32_t raw = s.FromColor(color);
  RECT touched{0, 0, 0, 0};
  EachPlacedGlyph(f, glyphs, adv, x, baseline,
                  [&](const Glyph& g, int gx, int gy) { CoverGlyphIn(s, g, gx, gy, clip, raw, &touched); });
  dc.Touch(touched);
}

}  // namespace platform

using namespace platform;

// Copies the description and nothing more; the matching font is looked up when the object is first
// used. The last character of the name is set to zero because the caller's array may be full and
// unterminated.
HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  auto f = std::make_shared<FontObj>();
  f->lf = *lf;
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(AddObject(f));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  LOGFONTW w;
  // The two structures have the same layout up to the face name, so everything before it is copied
  // as bytes and just the name is converted.
  memcpy(&w, lf, offsetof(LOGFONTA, lfFaceName));
  memset(w.lfFaceName, 0, sizeof w.lfFaceName);
  // The name may fill its array with no zero at the end, so the scan stops at LF_FACESIZE bytes.
  std::u16string face = GbkToUtf16(std::string_view(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)));
  for (size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) w.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&w);
}

HFONT CreateFontW(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline, DWORD strike,
                  DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch, LPCWSTR face) {
  LOGFONTW lf{h, w, esc, orient, weight, (BYTE)italic, (BYTE)underline, (BYTE)strike, (BYTE)charset, (BYTE)outPrec,
              (BYTE)clipPrec, (BYTE)quality, (BYTE)pitch, {}};
  // Stops one short of the array, so the zero from the initialiser stays as terminator. A null
  // face leaves the name empty.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

HFONT CreateFontA(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline, DWORD strike,
                  DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch, LPCSTR face) {
  LOGFONTA lf{h, w, esc, orient, weight, (BYTE)italic, (BYTE)underline, (BYTE)strike, (BYTE)charset, (BYTE)outPrec,
              (BYTE)clipPrec, (BYTE)quality, (BYTE)pitch, {}};
  if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

namespace {

// Buffers for the text of one TextOut call, kept by the thread so that
// drawing a caption allocates nothing once they have grown.
struct TextBuffers {
  // The entries at index i of all four describe the same character. units is filled just when the
  // caller passes its own advances, since nothing else reads it.
  std::u32string text;
  std::vector<int> units;
  std::vector<int> adv;
  std::vector<const Glyph*> glyphs;
};

// The thread's buffers for one call, emptied.
class ScratchText : public platform::ThreadScratch<TextBuffers> {
 public:
  // Clearing keeps the room already allocated. It happens here, at the start of a call, so what an
  // earlier call left behind cannot enter this one.
  ScratchText() {
    TextBuffers& t = **this;
    t.text.clear();
    t.units.clear();
    t.adv.clear();
    t.glyphs.clear();
  }
};

// Logical extent of device units (x axis).
int ToLogicalX(DcObj& dc, int v) {
  if (dc.st.mapMode == MM_TEXT) return v;
  // Measured as the distance between two converted points, so the origins cancel out; the absolute
  // value covers an axis that runs the other way.
  POINT a = dc.ToLogical(POINT{0, 0}), b = dc.ToLogical(POINT{v, 0});
  return std::abs(b.x - a.x);
}
int ToLogicalY(DcObj& dc, int v) {
  if (dc.st.mapMode == MM_TEXT) return v;
  POINT a = dc.ToLogical(POINT{0, 0}), b = dc.ToLogical(POINT{0, v});
  return std::abs(b.y - a.y);
}

// The clip of one text call: a rectangle when the DC's clip is one (the
// usual case), so that narrowing it and filling in it build no region.
class TextClip {
 public:
  explicit TextClip(const DcObj& dc) : simple_(dc.ClipSurfaceRect(&box_)) {
    if (!simple_) region_ = dc.ClipSurface();
  }
  // Cuts the clip down to r, whose edges may come in either order. Where the two do not meet, the
  // box is set to an empty one: 0 to 100 narrowed by 150 to 200 would otherwise have left 150 and
  // right 100.
  void Narrow(const RECT& r) {
    if (!simple_) {
      region_ = Region::Combine(region_, Region(r), RGN_AND);
      return;
    }
    box_.left = std::max(box_.left, std::min(r.left, r.right));
    box_.top = std::max(box_.top, std::min(r.top, r.bottom));
    box_.right = std::min(box_.right, std::max(r.left, r.right));
    box_.bottom = std::min(box_.bottom, std::max(r.top, r.bottom));
    if (box_.left >= box_.right || box_.top >= box_.bottom) box_ = RECT{0, 0, 0, 0};
  }
  void Fill(Surface& s, const RECT& r, const Paint& p, RECT* touched) const {
    if (simple_)
      FillRectClipped(s, r, box_, p, touched);
    else
      FillRectClipped(s, r, region_, p, touched);
  }
  void Glyphs(DcLock& dc, FontInstance& f, const std::vector<const Glyph*>& glyphs, const std::vector<int>& adv,
              int x, int baseline, COLORREF color) const {
    if (simple_)
      DrawGlyphRun(dc, f, glyphs, adv, x, baseline, box_, color);
    else
      DrawGlyphRun(dc, f, glyphs, adv, x, baseline, region_, color);
  }

 private:
  // box_ has to be declared before simple_: members are initialised in this order, and the call
  // that sets simple_ writes into box_, which a later initialiser would wipe.
  RECT box_{0, 0, 0, 0};
  bool simple_;
  Region region_;
};

// The opaque rectangle of ExtTextOut in surface coordinates. Its edges may
// lie anywhere in an int (a cell as wide as a column can be set): moved by
// the origin they stop at an int's ends.
RECT OpaqueRect(DcObj& dc, const RECT& rc) {
  RECT r = dc.ToDeviceRect(rc);
  // Adds in 64 bits, since an edge near INT32_MAX moved by an origin of 10 would overflow a LONG;
  // it stops at INT32_MAX instead.
  auto moved = [](LONG v, LONG by) {
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{v} + by, INT32_MIN, INT32_MAX));
  };
  r.left = moved(r.left, dc.origin.x);
  r.right = moved(r.right, dc.origin.x);
  r.top = moved(r.top, dc.origin.y);
  r.bottom = moved(r.bottom, dc.origin.y);
  return r;
}

// Draws decoded text on a DC locked for drawing, placed by `align`.
BOOL TextOutOn(DcLock& dc, int x, int y, UINT opts, const RECT* rc, UINT align, TextBuffers& t, const INT* dx) {
  if (!dc->surf) return FALSE;
  const std::u32string& text = t.text;
  const std::vector<int>& units = t.units;
  std::vector<int>& adv = t.adv;
  if (text.empty() && !(align & TA_UPDATECP)) {
    // No characters: the opaque rectangle is all there is to draw (the
    // common way of filling a rectangle), and no font is needed.
    if (rc && (opts & ETO_OPAQUE)) {
      RECT touched{0, 0, 0, 0};
      TextClip(*dc).Fill(*dc->surf, OpaqueRect(*dc, *rc), SolidPaint(*dc->surf, dc->st.bkColor, R2_COPYPEN),
                         &touched);
      dc.Touch(touched);
    }
    return TRUE;
  }
  // Owns the font when it was scaled for this DC, so it has to stay in scope until the run is
  // drawn.
  std::shared_ptr<FontInstance> kept;
  FontInstance& font = DcFontRef(*dc, kept);
  Advances(*dc, font, text, adv, t.glyphs);
  if (dx) {
    // lpDx holds one advance per unit (byte or UTF-16 unit) of the input.
    size_t pos = 0;
    // Units of one character are added together and replace both the font's advance and the extra
    // spacing. With units 1, 2, 1 and dx 8, 9, 7, 8 the advances are 8, 16 and 8 before scaling.
    for (size_t i = 0; i < text.size(); ++i) {
      int sum = 0;
      for (int k = 0; k < units[i]; ++k) sum += dx[pos + k];
      pos += units[i];
      adv[i] = dc->ScaleX(sum);
    }
  }
  int total = 0;
  for (int a : adv) total += a;
  const FontMetrics& m = font.m;
  // With TA_UPDATECP the text starts at the DC's current position, and x and y are ignored.
  POINT start = (align & TA_UPDATECP) ? dc->st.cur : POINT{x, y};
  POINT d = dc->ToDevice(start);
  int px = d.x + dc->origin.x, py = d.y + dc->origin.y;
  bool rtl = dc->Mirrored();
  // TA_CENTER contains the bit of TA_RIGHT, so it masks out the whole horizontal choice, which is
  // then compared for equality and not tested bit by bit.
  int h = align & (TA_CENTER);
  if (rtl) {
    // A mirrored DC draws from the right edge leftwards in device space.
    if (h == TA_LEFT)
      h = TA_RIGHT;
    else if (h == TA_RIGHT)
      h = TA_LEFT;
  }
  // From here on left is the start of the run and baseline its pen height. Right-aligned text 10
  // wide at px 50 starts at 40.
  int left = h == TA_CENTER ? px - total / 2 : (h == TA_RIGHT ? px - total : px);
  // TA_BASELINE includes the bit of TA_BOTTOM, so it has to be compared whole and tested first, or
  // baseline text would be placed as bottom text.
  int baseline = (align & TA_BASELINE) == TA_BASELINE ? py : ((align & TA_BOTTOM) ? py - m.descent : py + m.ascent);
  if (font.escapement) {
    // Turned text: the reference point moves along the turned writing
    // direction and the turned "down" of the glyphs, as the system does, so
    // that text turned a quarter to run downward lies left of its point.
    double ang = font.escapement * 3.14159265358979 / 1800.0;
    double wx = std::cos(ang), wy = -std::sin(ang);   // writing direction
    double downX = std::sin(ang), downY = std::cos(ang);  // toward the descent
    double along = h == TA_CENTER ? -total / 2.0 : (h == TA_RIGHT ? -(double)total : 0.0);
    // Distance from the reference point to the baseline, counted toward the descent. For text
    // running down, downX is -1, so with an ascent of 14 a point at (40, 10) puts the pen at (26,
    // 10).
    double across = (align & TA_BASELINE) == TA_BASELINE ? 0.0 : ((align & TA_BOTTOM) ? -m.descent : m.ascent);
    left = (int)std::lround(px + along * wx + across * downX);
    baseline = (int)std::lround(py + along * wy + across * downY);
  }
  // Painting goes from back to front: the opaque rectangle, the cell's background, the glyphs,
  // then the lines. A later step would be hidden if the order changed.
  TextClip clip(*dc);
  if (rc) {
    RECT r = OpaqueRect(*dc, *rc);
    if (opts & ETO_OPAQUE) {
      RECT touched{0, 0, 0, 0};
      clip.Fill(*dc->surf, r, SolidPaint(*dc->surf, dc->st.bkColor, R2_COPYPEN), &touched);
      dc.Touch(touched);
    }
    // From here on the background, the glyphs and the lines all keep inside the rectangle.
    if (opts & ETO_CLIPPED) clip.Narrow(r);
  }
  // An opaque rectangle has already laid the background, so the cell is left alone then.
  // ETO_OPAQUE without a rectangle painted nothing and still gets its cell.
  if (dc->st.bkMode == OPAQUE && !(opts & ETO_OPAQUE && rc)) {
    RECT cell{left, baseline - m.ascent, left + total, baseline + m.descent};
    RECT touched{0, 0, 0, 0};
    clip.Fill(*dc->surf, cell, SolidPaint(*dc->surf, dc->st.bkColor, R2_COPYPEN), &touched);
    dc.Touch(touched);
  }
  clip.Glyphs(dc, font, t.glyphs, adv, left, baseline, dc->st.textColor);
  // Both lines are filled along the run's total advance, blanks included, in the text colour. The
  // underline is placed below the baseline, the strike-out above it, and the two share one
  // thickness.
  if (m.underline || m.strikeOut) {
    Paint p = SolidPaint(*dc->surf, dc->st.textColor, R2_COPYPEN);
    RECT touched{0, 0, 0, 0};
    if (m.underline)
      clip.Fill(*dc->surf, RECT{left, baseline + m.underlinePos, left + total, baseline + m.underlinePos + m.underlineThickness},
                p, &touched);
    if (m.strikeOut)
      clip.Fill(*dc->surf, RECT{left, baseline - m.strikePos, left + total, baseline - m.strikePos + m.underlineThickness},
                p, &touched);
    dc.Touch(touched);
  }
  if (align & TA_UPDATECP) {
    // Right-aligned text leaves the position at its left end, other text at its right: three cells
    // of 5 from 3 leave it at 18. The surface origin is taken off before converting back, and y
    // keeps its value.
    POINT endDev{(h == TA_RIGHT) ? left - dc->origin.x : left + total - dc->origin.x, d.y};
    if (rtl) endDev.x = left - dc->origin.x - 1;
    POINT lp = dc->ToLogical(endDev);
    dc->st.cur.x = lp.x;
  }
  return TRUE;
}

// Entry for callers that hold no lock: the DC stays locked for the whole call, and the alignment
// is the DC's own, where TextOutLocked is given one.
BOOL TextOutCommon(HDC hdc, int x, int y, UINT opts, const RECT* rc, TextBuffers& t, const INT* dx) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return FALSE;
  return TextOutOn(dc, x, y, opts, rc, dc->st.textAlign, t, dx);
}

// Extents of a run whose characters `each` hands out with the units
// (bytes or UTF-16 units) each took, on a locked DC: the whole extent, how
// many units fit in maxExtent (when it is not negative), and the extent
// after each unit.
template <class Each>
void ExtentOn(DcObj& dc, Each each, int maxExtent, LPINT fit, LPINT dxOut, LPSIZE sz) {
  std::shared_ptr<FontInstance> kept;
  FontInstance& font = DcFontRef(dc, kept);
  const int extra = dc.ScaleX(dc.st.charExtra);
  // The sum is kept in device units and converted as a whole each time, so rounding to logical
  // units does not build up over a long text.
  int total = 0, nfit = 0, pos = 0;
  bool fitting = true;
  each([&](char32_t ch, int units) {
    total += font.Advance(ch) + extra;
    // With cells of 8, 16 and 8 and a limit of 20 the first character fits and the second, ending
    // at 24, does not. After that nothing more is counted, even if a later character were narrow
    // enough.
    if (fitting && (maxExtent < 0 || ToLogicalX(dc, total) <= maxExtent)) {
      nfit += units;
    } else {
      fitting = false;
    }
    if (dxOut) {
      // Each unit of a character gets the extent after the whole character: 8, 24, 24, 32 for a
      // two-unit one in the middle. The array is filled to the end of the text, past the fit too,
      // so it needs an entry per unit.
      const int at = ToLogicalX(dc, total);
      for (int k = 0; k < units; ++k) dxOut[pos++] = at;
    }
  });
  if (fit) *fit = nfit;
  if (sz) {
    sz->cx = ToLogicalX(dc, total);
    sz->cy = ToLogicalY(dc, font.m.height);
  }
}

template <class Each>
BOOL ExtentCommon(HDC hdc, Each each, int maxExtent, LPINT fit, LPINT dxOut, LPSIZE sz) {
  // Measuring asks for the lock in its kState form and needs no surface, whereas TextOutCommon
  // fails without one.
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  ExtentOn(*dc, each, maxExtent, fit, dxOut, sz);
  return TRUE;
}

}  // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT opts, const RECT* rc, LPCWSTR s, UINT c, const INT* dx) {
  // A null string becomes an empty one before any length is looked for. The call still goes on,
  // because an opaque rectangle can be drawn without text.
  if (!s) c = 0;
  // A count that is negative as an int, such as -1 passed as UINT, means the text runs to its
  // terminating zero.
  const int units = (int)c < 0 ? (int)std::char_traits<char16_t>::length(s) : (int)c;
  ScratchText t;
  EachUtf16(s, units, [&](char32_t ch, int n) {
    t->text += ch;
    if (dx) t->units.push_back(n);
  });
  return TextOutCommon(hdc, x, y, opts, rc, *t, dx);
}

// As the wide form, but counted in bytes: dx holds an entry for each byte, so a double-byte
// character uses up two of them.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT opts, const RECT* rc, LPCSTR s, UINT c, const INT* dx) {
  if (!s) c = 0;
  const int bytes = (int)c < 0 ? (int)strlen(s) : (int)c;
  ScratchText t;
  EachGbk(s, bytes, [&](char32_t ch, int n) {
    t->text += ch;
    if (dx) t->units.push_back(n);
  });
  return TextOutCommon(hdc, x, y, opts, rc, *t, dx);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR s, int c) {
  // Refused here, because ExtTextOutW would take a negative count as a request to find the length
  // itself.
  if (c < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, s, (UINT)c, nullptr);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR s, int c) {
  if (c < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, s, (UINT)c, nullptr);
}

namespace platform {

// Width of the text in logical units on a DC the caller has locked. dx may be null; otherwise it
// receives c entries, one per unit.
int TextExtentLocked(DcObj& dc, const char16_t* s, int c, int* dx) {
  SIZE sz{0, 0};
  ExtentOn(dc, [&](auto&& f) { EachUtf16(s, c, f); }, -1, nullptr, dx, &sz);
  return sz.cx;
}

// Draws on a DC the caller has locked, with an alignment of its own in place of the DC's. c has to
// be the real length, as no terminator is looked for here.
BOOL TextOutLocked(DcLock& dc, int x, int y, UINT opts, const RECT* rc, const char16_t* s, int c, UINT align) {
  ScratchText t;
  if (!s) c = 0;
  // A unit gives at most one character.
  t->text.resize((size_t)c);
  size_t n = 0;
  EachUtf16(s, c, [&](char32_t ch, int) { t->text[n++] = ch; });
  // Cuts off what surrogate pairs left unused: four units with one pair among them give three
  // characters.
  t->text.resize(n);
  return TextOutOn(dc, x, y, opts, rc, align, *t, nullptr);
}

}  // namespace platform

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR s, int c, LPSIZE sz) {
  // A null string is accepted with a count of 0; the result is then 0 wide and still one font
  // height high.
  if (c < 0 || (!s && c > 0) || !sz) return FALSE;
  return ExtentCommon(hdc, [&](auto&& f) { EachUtf16(s, c, f); }, -1, nullptr, nullptr, sz);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR s, int c, LPSIZE sz) {
  if (c < 0 || (!s && c > 0) || !sz) return FALSE;
  return ExtentCommon(hdc, [&](auto&& f) { EachGbk(s, c, f); }, -1, nullptr, nullptr, sz);
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR s, int c, LPSIZE sz) { return GetTextExtentPoint32W(hdc, s, c, sz); }
BOOL GetTextExtentPointA(HDC hdc, LPCSTR s, int c, LPSIZE sz) { return GetTextExtentPoint32A(hdc, s, c, sz); }

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR s, int c, int maxExtent, LPINT fit, LPINT dx, LPSIZE sz) {
  if (c < 0 || (!s && c > 0)) return FALSE;
  // A caller that does not ask for the fit gets no limit. With fit given, a negative maxExtent
  // also counts the whole text as fitting.
  return ExtentCommon(hdc, [&](auto&& f) { EachUtf16(s, c, f); }, fit ? maxExtent : -1, fit, dx, sz);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR s, int c, int maxExtent, LPINT fit, LPINT dx, LPSIZE sz) {
  if (c < 0 || (!s && c > 0)) return FALSE;
  return ExtentCommon(hdc, [&](auto&& f) { EachGbk(s, c, f); }, fit ? maxExtent : -1, fit, dx, sz);
}

namespace {

template <class TM>
void MetricsOf(DcObj& dc, TM* tm, bool wide) {
  std::shared_ptr<FontInstance> kept;
  const FontMetrics& m = DcFontRef(dc, kept).m;
  // Clears the fields that are not set below.
  memset(tm, 0, sizeof *tm);
  tm->tmHeight = ToLogicalY(dc, m.height);
  tm->tmAscent = ToLogicalY(dc, m.ascent);
  tm->tmDescent = ToLogicalY(dc, m.descent);
  tm->tmInternalLeading = ToLogicalY(dc, m.internalLeading);
  tm->tmExternalLeading = ToLogicalY(dc, m.externalLeading);
  tm->tmAveCharWidth = ToLogicalX(dc, m.aveCharWidth);
  tm->tmMaxCharWidth = ToLogicalX(dc, m.maxCharWidth);
  tm->tmWeight = m.weight;
  tm->tmOverhang = m.overhang;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  // The casts follow the field's own type, a byte in the narrow structure and a UTF-16 unit in the
  // wide one, which is why the last character differs between the two.
  tm->tmFirstChar = (decltype(tm->tmFirstChar))(wide ? 0x20 : 0x20);
  tm->tmLastChar = (decltype(tm->tmLastChar))(wide ? 0xFFE5 : 0xFF);
  tm->tmDefaultChar = (decltype(tm->tmDefaultChar))(wide ? 0x1F : 0x1F);
  tm->tmBreakChar = (decltype(tm->tmBreakChar))0x20;
  tm->tmItalic = m.italic ? 0xFF : 0;
  tm->tmUnderlined = m.underline ? 0xFF : 0;
  tm->tmStruckOut = m.strikeOut ? 0xFF : 0;
  tm->tmPitchAndFamily = (BYTE)m.pitchAndFamily;
  // The character set asked for wins. The font's own is reported when the DC has no font object or
  // the request left it at DEFAULT_CHARSET.
  tm->tmCharSet = (BYTE)(dc.st.font && dc.st.font->lf.lfCharSet != DEFAULT_CHARSET ? dc.st.font->lf.lfCharSet
                                                                                   : m.charSet);
}

template <class TM>
BOOL FillMetrics(HDC hdc, TM* tm, bool wide) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !tm) return FALSE;
  MetricsOf(*dc, tm, wide);
  return TRUE;
}

// Advances of the codes first to last, both included, so widths needs last - first + 1 entries.
BOOL CharWidths(HDC hdc, UINT first, UINT last, LPINT widths, bool ansi) {
  DcLock dc(hdc);
  if (!dc || !widths || last < first) return FALSE;
  auto f = DcFont(*dc);
  for (UINT c = first; c <= last; ++c) {
    char32_t ch = c;
    if (ansi) {
      char buf[2];
      int n = 0;
      // A code above 0xFF holds a double-byte character with its lead byte in the high half:
      // 0xB0A1 becomes the bytes B0 A1, while 0x41 is a single byte.
      if (c > 0xFF) buf[n++] = (char)(c >> 8);
      buf[n++] = (char)c;
      std::u32string d = DecodeGbk(buf, n);
      ch = d.empty() ? U'?' : d[0];
    }
    widths[c - first] = ToLogicalX(*dc, f->Advance(ch));
  }
  return TRUE;
}

// Works through the codes as CharWidths does, but gives each advance in three parts: the space
// before the ink, the ink and the space after.
BOOL AbcWidths(HDC hdc, UINT first, UINT last, LPABC abc, bool ansi) {
  DcLock dc(hdc);
  if (!dc || !abc || last < first) return FALSE;
  auto f = DcFont(*dc);
  for (UINT c = first; c <= last; ++c) {
    char32_t ch = c;
    if (ansi) {
      char buf[2];
      int n = 0;
      if (c > 0xFF) buf[n++] = (char)(c >> 8);
      buf[n++] = (char)c;
      std::u32string d = DecodeGbk(buf, n);
      ch = d.empty() ? U'?' : d[0];
    }
    int a, b, cc;
    f->Abc(ch, &a, &b, &cc);
    // The outer parts are signed, since ink may reach past the cell on either side; the structure
    // holds the middle one unsigned.
    abc[c - first] = ABC{a, (UINT)b, cc};
  }
  return TRUE;
}

}  // namespace

namespace platform {
void TextMetricsOf(DcObj& dc, TEXTMETRICW* tm) { MetricsOf(dc, tm, true); }
}  // namespace platform

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) { return FillMetrics(hdc, tm, true); }
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) { return FillMetrics(hdc, tm, false); }
BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT w) { return CharWidths(hdc, first, last, w, false); }
BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT w) { return CharWidths(hdc, first, last, w, true); }
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT w) { return CharWidths(hdc, first, last, w, false); }
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT w) { return CharWidths(hdc, first, last, w, true); }
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc) { return AbcWidths(hdc, first, last, abc, false); }
BOOL GetCharABCWidthsA(HDC hdc, UINT first, UINT last, LPABC abc) { return AbcWidths(hdc, first, last, abc, true); }

int GetTextFaceW(HDC hdc, int c, LPWSTR name) {
  DcLock dc(hdc);
  if (!dc) return 0;
  auto f = DcFont(*dc);
  // The name the font was asked for, which need not be that of the face drawn in its place.
  const std::u16string& face = f->requestedFace;
  // Without a buffer the answer is the size needed, terminator included: 3 for a name of two
  // characters.
  if (!name) return (int)face.size() + 1;
  if (c <= 0) return 0;
  int n = std::min<int>((int)face.size(), c - 1);
  for (int i = 0; i < n; ++i) name[i] = face[i];
  name[n] = 0;
  return n + 1;
}

int GetTextFaceA(HDC hdc, int c, LPSTR name) {
  DcLock dc(hdc);
  if (!dc) return 0;
  auto f = DcFont(*dc);
  // Converted first, so that the size and the limit c count bytes: a name of two double-byte
  // characters needs 5 with its terminator.
  std::string face = Utf16ToGbk(f->requestedFace);
  if (!name) return (int)face.size() + 1;
  if (c <= 0) return 0;
  int n = std::min<int>((int)face.size(), c - 1);
  memcpy(name, face.data(), (size_t)n);
  name[n] = 0;
  return n + 1;
}

UINT GetTextCharset(HDC hdc) {
  TEXTMETRICW tm;
  if (!GetTextMetricsW(hdc, &tm)) return DEFAULT_CHARSET;
  return tm.tmCharSet;
}

namespace {

// Calls proc once for each matching family, with setFace storing the name in the structure's own
// form. Returns what proc returned last, 1 if no family matched, and 0 if there is no proc.
template <class LF, class TM, class Proc, class Conv>
int EnumCommon(HDC hdc, const std::u16string* only, Proc proc, LPARAM lp, Conv setFace) {
  if (!proc) return 0;
  int ret = 1;
  for (const auto& fam : FontFamilies()) {
    // A null or empty name lists every family. Otherwise names are compared whole with ASCII
    // letters lowered, on copies, so proc still receives the family's name as listed.
    if (only && !only->empty()) {
      std::u16string a = fam, b = *only;
      for (auto& ch : a)
        if (ch >= 'A' && ch <= 'Z') ch += 32;
      for (auto& ch : b)
        if (ch >= 'A' && ch <= 'Z') ch += 32;
      if (a != b) continue;
    }
    LF lf{};
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = IsSymbolFace(fam) ? SYMBOL_CHARSET : IsAliasFace(fam) ? GB2312_CHARSET : ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    setFace(lf, fam);
    // These figures are the same for every family, apart from the character set; real ones come
    // from selecting the font and asking for its metrics.
    TM tm{};
    tm.tmHeight = 16;
    tm.tmAscent = 14;
    tm.tmDescent = 2;
    tm.tmAveCharWidth = 8;
    tm.tmMaxCharWidth = 16;
    tm.tmWeight = FW_NORMAL;
    tm.tmCharSet = lf.lfCharSet;
    tm.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH | FF_SWISS;
    ret = proc(&lf, &tm, TRUETYPE_FONTTYPE, lp);
    // A callback ends the listing by returning 0, and that 0 becomes the result.
    if (!ret) break;
  }
  (void)hdc;
  return ret;
}

}  // namespace

int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lf, FONTENUMPROCW proc, LPARAM lp, DWORD) {
  std::u16string only;
  if (lf)
    for (int i = 0; i < LF_FACESIZE && lf->lfFaceName[i]; ++i) only += lf->lfFaceName[i];
  return EnumCommon<LOGFONTW, TEXTMETRICW>(hdc, &only, proc, lp, [](LOGFONTW& l, const std::u16string& f) {
    for (size_t i = 0; i < f.size() && i < LF_FACESIZE - 1; ++i) l.lfFaceName[i] = f[i];
  });
}

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lf, FONTENUMPROCA proc, LPARAM lp, DWORD) {
  std::u16string only;
  if (lf) only = GbkToUtf16(std::string_view(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)));
  return EnumCommon<LOGFONTA, TEXTMETRICA>(hdc, &only, proc, lp, [](LOGFONTA& l, const std::u16string& f) {
    std::string g = Utf16ToGbk(f);
    // Copies at most LF_FACESIZE - 1 bytes into a structure that starts zeroed, so the name stays
    // terminated.
    strncpy(l.lfFaceName, g.c_str(), LF_FACESIZE - 1);
  });
}

// Wraps the name in a LOGFONTW and hands it on; a null family leaves the name empty, which lists
// them all.
int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lp) {
  LOGFONTW lf{};
  for (int i = 0; family && family[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = family[i];
  return EnumFontFamiliesExW(hdc, &lf, proc, lp, 0);
}

int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lp) {
  LOGFONTA lf{};
  if (family) strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
  return EnumFontFamiliesExA(hdc, &lf, proc, lp, 0);
}
