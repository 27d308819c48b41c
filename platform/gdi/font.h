// Realised fonts: a LOGFONT at a device size, mapped to an installed face
// through fontconfig and rendered by FreeType, or to one of the layer's own
// faces: the symbol face answering "Marlett" and the fixed-metric test face
// "TamsTest". The face standing for "宋体" (and for any face that is not
// installed) keeps that font's cell metrics: half-width characters take half
// the em, full-width characters the whole em, and the cell height is the em.
// Its glyphs are drawn smaller to fit those cells as that font's do: Latin
// letters on the baseline with a blank column beside them, Han characters
// clear of the cell's last row.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdidefs.h"

namespace platform {

struct Glyph {
  int advance = 0;            // pixels along the baseline
  int left = 0, top = 0;      // bitmap origin relative to the pen position (top: above the baseline)
  int width = 0, height = 0;  // bitmap size
  std::vector<uint8_t> cov;   // coverage 0..255, width x height
  // The part of the bitmap with any coverage, rows [inkTop, inkBottom) and
  // columns [inkLeft, inkRight); empty for a blank glyph. Drawing skips the
  // rest, which would leave every pixel as it is.
  int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

struct FontMetrics {
  int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0, weight = FW_NORMAL, overhang = 0;
  bool italic = false, underline = false, strikeOut = false;
  int charSet = DEFAULT_CHARSET;
  int pitchAndFamily = 0;  // TMPF_ bits and family
  int underlinePos = 0, underlineThickness = 1, strikePos = 0;  // below/above the baseline
};

struct FontInstance {
  FontInstance() = default;
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;
  virtual ~FontInstance();
  FontMetrics m;
  std::u16string requestedFace;  // what GetTextFace reports
  std::u16string actualFamily;   // the face really used
  // Escapement in tenths of a degree (text direction).
  int escapement = 0;
  // Where the glyphs come from, for drawing the text as outlines on a page
  // kept as vectors: the font file and face (no path for the layer's own
  // faces), the em in pixels, whether the cell metrics of the stand-in for
  // 宋体 apply, and the bold and italic the face lacks and the glyphs make up.
  struct Source {
    std::string path;
    int index = 0;
    int em = 0;
    bool cell = false, bold = false, italic = false;
  };
  Source source;
  // Advance of one character in pixels. Where the font knows it without
  // the glyph (the cells of the stand-in for 宋体), measuring text makes no
  // glyph: a glyph is made when it is first drawn.
  int Advance(char32_t c) {
    if (const Glyph* known = Paged(c)) return known->advance;
    const int cell = CellAdvance(c);
    return cell >= 0 ? cell : GlyphMade(c).advance;
  }
  // The cached glyph of a character, with its ink measured. A glyph once
  // made is never changed or moved, so the reference stays good for the
  // instance's life; a glyph of the basic plane is found again without
  // taking the lock (or a call).
  const Glyph& GlyphOf(char32_t c) {
    if (const Glyph* known = Paged(c)) return *known;
    return GlyphMade(c);
  }
  // ABC widths (a: left bearing, b: black width, c: right bearing).
  void Abc(char32_t c, int* a, int* b, int* cc);

 protected:
  virtual void Render(char32_t c, Glyph& g) = 0;
  // The advance Render gives `c`, where the font knows it without
  // rendering; -1 where it does not.
  virtual int CellAdvance(char32_t) const { return -1; }
  std::mutex lock_;
  std::unordered_map<char32_t, Glyph> cache_;

 private:
  // Glyphs of the basic plane already in `cache_`, by the character's high
  // and low byte; a page and a slot are written once, under the lock, and
  // read without it.
  static constexpr int kPageBits = 8;
  static constexpr char32_t kPagedLimit = 0x10000;
  struct GlyphPage {
    std::atomic<const Glyph*> slot[1 << kPageBits] = {};
  };
  std::atomic<GlyphPage*> pages_[kPagedLimit >> kPageBits] = {};
  const Glyph* Paged(char32_t c) const {
    if (c >= kPagedLimit) return nullptr;
    const GlyphPage* page = pages_[c >> kPageBits].load(std::memory_order_acquire);
    return page ? page->slot[c & ((1u << kPageBits) - 1)].load(std::memory_order_acquire) : nullptr;
  }
  void Publish(char32_t c, const Glyph* g);
  // GlyphOf for a glyph not yet published: made (or found) under the lock.
  const Glyph& GlyphMade(char32_t c);
};

// The realised font for a logical font at a device height (lfHeight already
// scaled to device units); shared between DCs.
std::shared_ptr<FontInstance> GetFontInstance(const LOGFONTW& lf);

// Faces that EnumFontFamiliesEx reports: the installed families plus the
// aliases the layer answers itself. The test face is among them only while
// it is listed: tests find it by enumeration as any face, the program (which
// calls ListTestFace(false) first) never shows it to a user. It can be
// selected by name either way.
std::vector<std::u16string> FontFamilies();
void ListTestFace(bool listed);
bool IsAliasFace(const std::u16string& face);
// A face whose codes draw pictures, not letters (Marlett, an installed
// dingbat or mathematical-symbol family): EnumFontFamiliesEx reports it in
// the symbol character set, so that a font list of faces to write with can
// leave it out.
bool IsSymbolFace(const std::u16string& face);

}  // namespace platform
