#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/codepage.h"

namespace platform {

namespace {

const char16_t kSongTi[] = u"\u5B8B\u4F53";
const char16_t kTestFace[] = u"TamsTest";
const char16_t kMarlett[] = u"Marlett";

std::u16string Lower(std::u16string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = (char16_t)(c - 'A' + 'a');
  return s;
}

std::u16string FaceOf(const LOGFONTW& lf) {
  std::u16string f;
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) f += lf.lfFaceName[i];
  return f;
}

// A font file's bytes, mapped once for every face made from it: a face
// opened from the path maps the whole file again, and a program's dozen
// sizes and weights of one large CJK file would hold a dozen mappings of
// it (each counted in full in the resident memory). Kept to the end.
struct MappedFontFile {
  const FT_Byte* bytes = nullptr;
  FT_Long size = 0;
};

struct FtLib {
  std::mutex lock;
  FT_Library lib = nullptr;
  std::map<std::string, MappedFontFile> files;  // by path; empty when the file cannot be mapped
  std::map<std::string, bool> symbolFiles;      // by path and face index: whether its codes are pictures
  std::map<std::u16string, bool> symbolFaces;   // by lower-case family: whether all its files are so
  // The stand-in's cell fits (FtFont::FitOf) found so far, by everything
  // they depend on: fonts that differ in nothing else (another face name
  // for the stand-in, a positive or negative height of the same em, an
  // underline) share them.
  struct KnownFit {
    long size = 0, width = 0;
    int drop = 0;
  };
  std::map<std::string, KnownFit> fits;
  // The stand-in's glyphs made so far, by what their drawing depends on
  // (FtFont::DrawingKey) and by character: a glyph made for one font (ahead
  // of the window that draws it, say) is not made again for another that
  // differs in nothing else.
  std::map<std::string, std::unordered_map<char32_t, Glyph>> cellGlyphs;
};
FtLib& Ft() {
  static FtLib* f = [] {
    auto* p = new FtLib;
    FT_Init_FreeType(&p->lib);
    FcInit();
    return p;
  }();
  return *f;
}

// The file's bytes, mapped at its first use; called under the library's
// lock.
MappedFontFile MapFontFile(const std::string& path) {
  auto [it, added] = Ft().files.emplace(path, MappedFontFile{});
  if (!added) return it->second;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return it->second;
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    void* at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED)
      it->second = MappedFontFile{static_cast<const FT_Byte*>(at), static_cast<FT_Long>(st.st_size)};
  }
  close(fd);
  return it->second;
}

// A face file found by fontconfig; empty path when the family is not installed.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
};

FaceFile FindFace(const std::string& familyUtf8, bool bold, bool italic) {
  FaceFile out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  if (m) {
    bool same = false;
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      if (!strcasecmp(reinterpret_cast<const char*>(fam), familyUtf8.c_str())) {
        same = true;
        out.family = reinterpret_cast<const char*>(fam);
        break;
      }
    }
    FcChar8* file = nullptr;
    if (same && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
      out.path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(m, FC_INDEX, 0, &out.index);
    }
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return out;
}

// The face that stands in for "宋体": the monospaced cut of WenQuanYi Micro
// Hei, whose Latin letters are half as wide as its Han characters.
FaceFile SubstituteFace() {
  static FaceFile* f = [] {
    auto* p = new FaceFile(FindFace("WenQuanYi Micro Hei Mono", false, false));
    if (p->path.empty()) *p = FindFace("WenQuanYi Micro Hei", false, false);
    if (p->path.empty()) *p = FindFace("DejaVu Sans", false, false);
    return p;
  }();
  return *f;
}

bool DoubleByteInGbk(char32_t c) {
  if (c < 0x80) return false;
  if (c > 0xFFFF) return true;
  std::u16string s(1, (char16_t)c);
  return Utf16ToGbk(s).size() >= 2;
}

class FtFont : public FontInstance {
 public:
  FtFont(FT_Face face, int em, bool cellMetrics, const LOGFONTW& lf) : face_(face), em_(em), cell_(cellMetrics) {
    FT_Set_Pixel_Sizes(face_, 0, (FT_UInt)em_);
    bold_ = lf.lfWeight >= FW_SEMIBOLD && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
    italic_ = lf.lfItalic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);
    mono_ = lf.lfQuality == NONANTIALIASED_QUALITY;
    escapement = lf.lfEscapement;
    source.em = em_;
    source.cell = cell_;
    source.bold = bold_;
    source.italic = italic_;
    if (italic_ || escapement) {
      double a = escapement * 3.14159265358979 / 1800.0;
      double c = std::cos(a), s = std::sin(a), sh = italic_ ? 0.2 : 0;
      // Shear first, then rotate.
      FT_Matrix& mtx = transform_;
      mtx.xx = (FT_Fixed)(c * 65536);
      mtx.xy = (FT_Fixed)((c * sh - s) * 65536);
      mtx.yx = (FT_Fixed)(s * 65536);
      mtx.yy = (FT_Fixed)((s * sh + c) * 65536);
      FT_Set_Transform(face_, &mtx, nullptr);
    }
    if (cell_) {
      m.ascent = (int)std::lround(em_ * 220.0 / 256.0);
      m.descent = em_ - m.ascent;
      m.height = em_;
      m.internalLeading = 0;
      m.externalLeading = 0;
      m.aveCharWidth = (em_ + 1) / 2;
      m.maxCharWidth = em_;
      m.pitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | FF_DONTCARE;  // fixed pitch: bit clear
      m.charSet = GB2312_CHARSET;
    } else {
      TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
      double scale = (double)em_ / face_->units_per_EM;
      int asc = os2 && os2->usWinAscent ? os2->usWinAscent : face_->ascender;
      int desc = os2 && os2->usWinDescent ? os2->usWinDescent : -face_->descender;
      m.ascent = (int)std::ceil(asc * scale - 0.01);
      m.descent = (int)std::ceil(desc * scale - 0.01);
      m.height = m.ascent + m.descent;
      m.internalLeading = std::max(0, m.height - em_);
      int gap = face_->height - (face_->ascender - face_->descender);
      m.externalLeading = std::max(0, (int)std::lround(gap * scale));
      m.aveCharWidth = os2 && os2->xAvgCharWidth ? (int)std::lround(os2->xAvgCharWidth * scale) : em_ / 2;
      m.maxCharWidth = (int)std::lround(face_->max_advance_width * scale);
      bool fixed = FT_IS_FIXED_WIDTH(face_);
      m.pitchAndFamily = (fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? FF_MODERN : FF_SWISS);
      m.charSet = ANSI_CHARSET;
    }
    m.weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    m.italic = lf.lfItalic;
    m.underline = lf.lfUnderline;
    m.strikeOut = lf.lfStrikeOut;
    m.underlineThickness = std::max(1, em_ / 14);
    m.underlinePos = std::max(1, m.descent / 2);
    m.strikePos = m.ascent / 3 + 1;
  }
  ~FtFont() override { FT_Done_Face(face_); }

 protected:
  // Every character of the stand-in, drawn or not, takes its cell.
  int CellAdvance(char32_t c) const override {
    return cell_ ? (DoubleByteInGbk(c) ? em_ : (em_ + 1) / 2) : -1;
  }

  void Render(char32_t c, Glyph& g) override {
    std::lock_guard<std::mutex> lib(Ft().lock);  // faces share the library's caches
    const int cellAdvance = CellAdvance(c);
    if (c == '\t' || c == '\n' || c == '\r') {
      g.advance = cell_ ? cellAdvance : 0;
      return;
    }
    if (cell_) {
      std::unordered_map<char32_t, Glyph>& made = Ft().cellGlyphs[DrawingKey()];
      if (auto known = made.find(c); known != made.end()) {
        g = known->second;
        return;
      }
      RenderInCell(c, cellAdvance, g);
      made.emplace(c, g);
      return;
    }
    int ftAdvance = 0;
    if (!Load(c, g, &ftAdvance)) {
      g.advance = em_ / 2;
      return;
    }
    g.advance = ftAdvance + (bold_ ? 1 : 0);
  }

 private:
  FT_Int32 LoadFlags() const { return FT_LOAD_DEFAULT | (mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT); }
  // Widened bold glyphs are hinted and drawn in whole pixels (see WidensBold).
  FT_Int32 LoadFlagsOf(char32_t c) const {
    return WidensBold(c) ? FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO : LoadFlags();
  }

  // Loads and renders one character at the face's current size into `g`
  // (bitmap, origin and coverage; the advance is left to the caller).
  bool Load(char32_t c, Glyph& g, int* ftAdvance) {
    // Turned text keeps the spacing of upright text: the turned outline's
    // own advance is neither hinted nor widened as the upright one is.
    const bool turned = escapement && !turnSetAside_;
    const int upright = turned ? UprightAdvance(c) : 0;
    const bool widen = WidensBold(c);
    if (FT_Load_Char(face_, c, LoadFlagsOf(c)) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (bold_ && !widen) FT_GlyphSlot_Embolden(slot);
    FT_Render_Glyph(slot, mono_ || widen ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    g.width = (int)bm.width;
    g.height = (int)bm.rows;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    *ftAdvance = (int)((slot->advance.x + 32) >> 6);
    if (turned) *ftAdvance = upright;
    g.cov.assign((size_t)g.width * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
      const uint8_t* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : row[x];
        g.cov[(size_t)y * g.width + x] = v;
      }
    }
    if (widen) {
      // Along the writing direction: rightwards upright (and while a turned
      // glyph is measured upright), else as the turn sends the text.
      int dx = 1, dy = 0;
      if (turned) {
        const int quarter = ((escapement / 900) % 4 + 4) % 4;
        const int along[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        dx = along[quarter][0], dy = along[quarter][1];
      }
      WidenAlong(g, dx, dy);
    }
    return true;
  }

  // Bold Han characters of the stand-in, at the small sizes where the face
  // it stands for draws them from its bitmaps, are drawn as that face draws
  // them: the regular glyph in whole pixels, struck a second time one pixel
  // further along the line, so that strokes across the line thicken and
  // close strokes stay apart, at the regular glyph's full size. Thickening
  // the outline every way made the glyph too large for its cell, so it was
  // drawn smaller, its strokes run together and blurred into blots. Turns
  // by quarters keep the same pixels, turned; other turns, larger sizes and
  // other glyphs thicken the outline.
  static constexpr int kLargestStruckBoldEm = 16;
  bool StrikesBold() const { return bold_ && cell_ && escapement % 900 == 0 && em_ <= kLargestStruckBoldEm; }
  bool WidensBold(char32_t c) const { return StrikesBold() && DoubleByteInGbk(c); }
  bool WidensBoldOfKind(bool full) const { return StrikesBold() && full; }
  // Each pixel also inked one step (dx, dy) further on, the bitmap one
  // pixel larger that way; rows count downwards and g.top upwards.
  static void WidenAlong(Glyph& g, int dx, int dy) {
    if (g.width <= 0 || g.height <= 0) return;
    const int w = g.width + (dx ? 1 : 0), h = g.height + (dy ? 1 : 0);
    const int ox = dx < 0 ? 1 : 0, oy = dy < 0 ? 1 : 0;  // where the old bitmap lands
    auto at = [&](int x, int y) -> uint8_t {
      x -= ox, y -= oy;
      return x >= 0 && y >= 0 && x < g.width && y < g.height ? g.cov[(size_t)y * g.width + x] : 0;
    };
    std::vector<uint8_t> cov((size_t)w * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) cov[(size_t)y * w + x] = std::max(at(x, y), at(x - dx, y - dy));
    g.cov = std::move(cov);
    g.width = w;
    g.height = h;
    g.left -= ox;
    g.top += oy;
  }

  // The advance `c` has in upright text at the face's current size, read
  // with the turn set aside for the moment.
  int UprightAdvance(char32_t c) {
    FT_Set_Transform(face_, nullptr, nullptr);
    int advance = 0;
    if (FT_Load_Char(face_, c, LoadFlagsOf(c)) == 0) {
      if (bold_ && !WidensBold(c)) FT_GlyphSlot_Embolden(face_->glyph);
      advance = (int)((face_->glyph->advance.x + 32) >> 6);
    }
    FT_Set_Transform(face_, &transform_, nullptr);
    return advance;
  }

  // A turned glyph of the stand-in: at the size its upright glyph has in
  // the cell (found with the turn set aside), then turned, and moved along
  // and across the writing direction as the upright one is in its cell.
  void RenderTurnedInCell(char32_t c, int cellAdvance, bool full, Glyph& g) {
    FT_Set_Transform(face_, nullptr, nullptr);
    turnSetAside_ = true;
    const CellFit fit = FitOf(full);
    const int rows = RowsFor(full), cols = ColsFor(full, cellAdvance);
    const bool deep = DescendersFolded(full);
    FT_F26Dot6 size = fit.size, width = fit.width;
    int keepInCell = 0;  // the upright glyph's move to keep off the cell's last column
    for (;; size = Smaller(size), width = fit.width * size / fit.size) {
      SetSize(size, width);
      Placed p;
      if (!Measure(c, cellAdvance, &p)) break;
      const bool fits =
          p.top + fit.drop >= 0 && (deep || p.bottom + fit.drop <= rows) && p.right - p.left <= cols;
      keepInCell = p.right - p.left <= cols ? (p.right > cols ? cols - p.right : std::max(0, -p.left)) : 0;
      if (fits || Smaller(size) < kSmallestSize) break;
    }
    turnSetAside_ = false;
    FT_Set_Transform(face_, &transform_, nullptr);
    int ftAdvance = 0;
    if (Load(c, g, &ftAdvance)) {
      // The upright offsets (along: centring in the advance; up: the kind's
      // drop) turned with the text; bitmap rows count upward here.
      const double a = escapement * 3.14159265358979 / 1800.0;
      // Centred in the advance as the upright glyph is, to the same pixel.
      const double along = (cellAdvance - ftAdvance) / 2 + keepInCell, up = -fit.drop;
      g.left += (int)std::lround(along * std::cos(a) - up * std::sin(a));
      g.top += (int)std::lround(along * std::sin(a) + up * std::cos(a));
    }
    g.advance = cellAdvance;
    SetSize((FT_F26Dot6)em_ * 64);
  }

  // The inked part of a glyph's bitmap: rows [top, bottom) and columns
  // [left, right) of its coverage; empty when nothing is inked.
  struct Ink {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool Empty() const { return bottom <= top; }
  };
  static Ink InkOf(const Glyph& g) {
    Ink k{g.height, 0, g.width, 0};
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.cov[(size_t)y * g.width + x]) {
          k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y + 1);
          k.left = std::min(k.left, x), k.right = std::max(k.right, x + 1);
        }
    if (k.bottom <= k.top) k = Ink{};
    return k;
  }

  // How the glyphs of one kind are drawn into the cell of the font the face
  // stands in for. That font's Latin letters keep a blank column on their
  // right and their descenders inside its descent; its Han characters keep
  // the cell's last row and last column blank, so that neighbouring
  // characters and lines of text never touch. The face's own glyphs are
  // larger (its Latin letters wider than half the em, its descenders and Han
  // characters deeper), so each kind is rendered whole at a smaller size:
  // the largest at which the kind's widest and tallest glyphs fit. Latin
  // letters keep their baseline; Han characters move by whole rows.
  struct CellFit {
    FT_F26Dot6 size = 0;   // 26.6 pixels per em
    FT_F26Dot6 width = 0;  // the same across: narrower where letters are condensed
    int drop = 0;         // rows the glyphs move down (negative: up)
    bool known = false;
  };
  // The room a glyph of a kind may take in its cell: rows [0, rows) from the
  // cell's top and columns [0, cols) from the pen position.
  int RowsFor(bool full) const { return full ? std::max(1, em_ - 1) : m.height; }
  int ColsFor(bool full, int cellAdvance) const {
    if (italic_) return INT_MAX / 2;  // slanted letters lean into the next cell, as they should
    return full ? std::max(1, em_ - 1) : std::max(1, cellAdvance - 1);
  }

  // Where a glyph at the current size lies in the cell: its ink's rows from
  // the cell's top (before the kind's drop) and columns from the pen.
  struct Placed {
    int top, bottom, left, right;
  };
  Placed PlaceOf(const Glyph& g, const Ink& k) const {
    const int rowOfBitmap = m.ascent - g.top;
    return Placed{rowOfBitmap + k.top, rowOfBitmap + k.bottom, g.left + k.left, g.left + k.right};
  }

  // Where a character's glyph would lie in the cell at the face's current
  // size, centred in an advance of `advance`; false when the face has no
  // such glyph or it is blank. Up to a size the bitmap's ink is measured;
  // above it, where bitmaps are costly to make, the outline's box, which may
  // be a column wider than the ink.
  // A bitmap measured is handed back in `rendered` (with its own advance in
  // `renderedAdvance`, the bitmap not yet centred), when asked for: what
  // Load would give again at this size.
  static constexpr int kLargestMeasuredBitmap = 96;
  bool Measure(char32_t c, int advance, Placed* out, Glyph* rendered = nullptr,
               int* renderedAdvance = nullptr) {
    // Up to the size the bitmap is measured whatever the glyph's format:
    // Load reads the glyph itself.
    const bool bitmap = em_ <= kLargestMeasuredBitmap;
    if (!bitmap && FT_Load_Char(face_, c, LoadFlagsOf(c)) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (bitmap || slot->format != FT_GLYPH_FORMAT_OUTLINE) {
      Glyph g;
      int ftAdvance = 0;
      if (!Load(c, g, &ftAdvance)) return false;
      const int centring = (advance - ftAdvance) / 2;
      g.left += centring;
      Ink k = InkOf(g);
      if (k.Empty()) return false;
      *out = PlaceOf(g, k);
      if (rendered && renderedAdvance) {
        g.left -= centring;
        *rendered = std::move(g);
        *renderedAdvance = ftAdvance;
      }
      return true;
    }
    const bool widen = WidensBold(c);
    if (bold_ && !widen) FT_GlyphSlot_Embolden(slot);
    if (slot->outline.n_points == 0) return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    if (widen) box.xMax += 64;
    const int ftAdvance = (int)((slot->advance.x + 32) >> 6);
    const int shift = (advance - ftAdvance) / 2;
    const auto floorPx = [](FT_Pos v) { return (int)(v >> 6); };
    const auto ceilPx = [](FT_Pos v) { return (int)((v + 63) >> 6); };
    *out = Placed{m.ascent - ceilPx(box.yMax), m.ascent - floorPx(box.yMin), shift + floorPx(box.xMin),
                  shift + ceilPx(box.xMax)};
    return out->bottom > out->top && out->right > out->left;
  }

  void SetSize(FT_F26Dot6 size) { FT_Set_Char_Size(face_, 0, size, 72, 72); }
  void SetSize(FT_F26Dot6 size, FT_F26Dot6 width) { FT_Set_Char_Size(face_, width, size, 72, 72); }
  static FT_F26Dot6 Smaller(FT_F26Dot6 size) { return size - std::max<FT_F26Dot6>(16, size / 48); }
  static constexpr FT_F26Dot6 kSmallestSize = 3 * 64;

  // The size and drop for a kind, found once: the characters of the kind
  // that reach highest and lowest in the face must fit the rows, and its
  // letters and digits of common width the columns. A wider one (W, M, @)
  // is drawn smaller on its own rather than every letter with it.
  //
  // Each size is tried by rendering the kind's characters, which is what
  // costs: a size is given up at its first character that does not fit
  // (what does not fit stays so as more characters are measured), and the
  // one that stopped a size is tried first at the next. The size found,
  // and its drop, are those of measuring every character at every size.
  const CellFit& FitOf(bool full) {
    CellFit& fit = full ? fullFit_ : halfFit_;
    if (fit.known) return fit;
    // Called under the library's lock (Render).
    const std::string key = FitKey(full);
    if (auto known = Ft().fits.find(key); known != Ft().fits.end()) {
      fit.size = known->second.size;
      fit.width = known->second.width;
      fit.drop = known->second.drop;
      fit.known = true;
      return fit;
    }
    const bool deep = DescendersFolded(full);
    const bool widened = WidensBoldOfKind(full);
    static const char32_t kHalfTall[] = U"gjpqy|[]()Q";
    static const char32_t kHalfCommon[] = U"0123456789abcdeghnopqsuvxyz";
    static const char32_t kFull[] = U"\u56fd\u5668\u91cf\u9ed1\u9f0e\u7586\u5b57\u6d4b\u4e2d\u6587\u8d44\u7ba1";
    const char32_t* tall = full ? kFull : kHalfTall;
    const char32_t* common = full ? kFull : kHalfCommon;
    const int advance = full ? em_ : (em_ + 1) / 2;
    const int rows = RowsFor(full), cols = ColsFor(full, advance);
    // Widened bold is as high as regular text, its extra column taken off
    // its width below.
    const int room = widened ? cols + 1 : cols;
    // The characters measured, and whether their rows count: a full-width
    // kind's characters for both; a half-width kind's common letters for
    // the columns, its tall ones for both. Where the descenders are folded
    // only the tall ones' tops decide.
    struct Probe {
      char32_t c;
      bool rowsToo;
    };
    std::vector<Probe> probes;
    if (!deep)
      for (const char32_t* c = common; *c; ++c) probes.push_back({*c, full});
    if (!full)
      for (const char32_t* c = tall; *c; ++c) probes.push_back({*c, true});
    // Whether what was measured so far already misses the cell: wider than
    // the room, or (a full-width kind, which moves by whole rows) taller
    // than the rows, or (a half-width kind, on its baseline) above or below
    // them; where the descenders fold, only above.
    auto misses = [&](int top, int bottom, int widest) {
      if (top > bottom) return false;  // nothing with rows yet
      if (deep) return top < 0;
      if (widest > room) return true;
      return full ? bottom - top > rows : top < 0 || bottom > rows;
    };
    // Sizes of the face are tried from the em down; the first at which the
    // kind fits is kept. The smallest one tried is measured whole, as its
    // drop is kept whether it fits or not.
    FT_F26Dot6 size = (FT_F26Dot6)em_ * 64, width = size;
    for (;; size = Smaller(size)) {
      SetSize(size);
      const bool smallest = Smaller(size) < kSmallestSize;
      int top = INT_MAX, bottom = INT_MIN, widest = 0;
      bool missed = false;
      for (size_t i = 0; i < probes.size() && !missed; ++i) {
        Placed p;
        if (!Measure(probes[i].c, advance, &p)) continue;
        if (probes[i].rowsToo) top = std::min(top, p.top), bottom = std::max(bottom, p.bottom);
        widest = std::max(widest, p.right - p.left);
        if (!smallest && misses(top, bottom, widest)) {
          std::rotate(probes.begin(), probes.begin() + (ptrdiff_t)i, probes.begin() + (ptrdiff_t)i + 1);
          missed = true;
        }
      }
      if (missed) continue;
      if (top > bottom) break;  // the face has none of them: its own size
      fit.drop = 0;
      if (full && bottom > rows) fit.drop = rows - bottom;
      if (full && top + fit.drop < 0) fit.drop = -top;
      const bool fits = deep ? top >= 0 : widest <= room && top + fit.drop >= 0 && bottom + fit.drop <= rows;
      if (fits || smallest) break;
    }
    width = size;
    if (deep || widened) {
      // Letters as high as the size above allows, condensed to the columns;
      // a width is given up at its first letter wider than they are.
      std::vector<char32_t> letters(common, common + std::char_traits<char32_t>::length(common));
      for (;; width = Smaller(width)) {
        SetSize(size, width);
        const bool smallest = Smaller(width) < kSmallestSize;
        int widest = 0;
        for (size_t i = 0; i < letters.size(); ++i) {
          Placed p;
          if (!Measure(letters[i], advance, &p)) continue;
          widest = std::max(widest, p.right - p.left);
          if (widest > cols && !smallest) {
            std::rotate(letters.begin(), letters.begin() + (ptrdiff_t)i, letters.begin() + (ptrdiff_t)i + 1);
            break;
          }
        }
        if (widest <= cols || smallest) break;
      }
    }
    fit.size = size;
    fit.width = width;
    fit.known = true;
    Ft().fits.emplace(key, FtLib::KnownFit{(long)fit.size, (long)fit.width, fit.drop});
    SetSize((FT_F26Dot6)em_ * 64);
    return fit;
  }

  // What the stand-in's glyphs depend on: the face's file, the em, the
  // bold, slant and turn they are drawn with, and whether they are
  // antialiased. Found at the first drawing, once the source is known.
  const std::string& DrawingKey() {
    if (drawingKey_.empty()) {
      char text[64];
      std::snprintf(text, sizeof text, "#%d|%d|%d|%d|%d|%d", source.index, em_, bold_, italic_, mono_,
                    escapement);
      drawingKey_ = source.path + text;
    }
    return drawingKey_;
  }
  // What a kind's fit depends on: the same, and the kind.
  std::string FitKey(bool full) { return DrawingKey() + (full ? "|full" : "|half"); }

  // A glyph of the stand-in, drawn into its cell: at its kind's size, and
  // smaller still where this glyph is larger than the ones the size was
  // found with; moved left where it would take the cell's last column.
  void RenderInCell(char32_t c, int cellAdvance, Glyph& g) {
    g.advance = cellAdvance;
    const bool full = DoubleByteInGbk(c);
    if (escapement) {
      RenderTurnedInCell(c, cellAdvance, full, g);
      return;
    }
    const CellFit fit = FitOf(full);
    const bool deep = DescendersFolded(full);
    const int rows = RowsFor(full), cols = ColsFor(full, cellAdvance);
    // The kind's size, or a smaller one where this glyph is larger than the
    // ones the size was found with.
    FT_F26Dot6 size = fit.size, width = fit.width;
    // The bitmap the last measure rendered at the size kept, if it did.
    Glyph measured;
    int measuredAdvance = -1;
    for (;; size = Smaller(size), width = fit.width * size / fit.size) {
      SetSize(size, width);
      Placed p;
      measuredAdvance = -1;
      if (!Measure(c, cellAdvance, &p, &measured, &measuredAdvance)) break;
      const bool fits = p.top + fit.drop >= 0 && (deep || p.bottom + fit.drop <= rows) && p.right - p.left <= cols;
      if (fits || Smaller(size) < kSmallestSize) break;
    }
    int ftAdvance = 0;
    bool loaded = true;
    if (measuredAdvance >= 0) {
      g.width = measured.width, g.height = measured.height, g.left = measured.left, g.top = measured.top;
      g.cov = std::move(measured.cov);
      ftAdvance = measuredAdvance;
    } else {
      loaded = Load(c, g, &ftAdvance);
    }
    if (loaded) {
      g.left += (cellAdvance - ftAdvance) / 2;
      g.top -= fit.drop;
      // Moved left where it would take the cell's last column, or right
      // where it would reach into the cell before.
      const Ink k = InkOf(g);
      const Placed p = PlaceOf(g, k);
      if (!k.Empty() && p.right - p.left <= cols) g.left += p.right > cols ? cols - p.right : std::max(0, -p.left);
    }
    SetSize((FT_F26Dot6)em_ * 64);
    g.advance = cellAdvance;
    if (!loaded) return;
    KeepStrokeWeight(g, std::min(size, width));
    if (deep) FoldDescender(g, rows);
    FitInCell(g, rows);
  }

  // Up to this em the Latin letters are drawn at the size at which their
  // descenders fit the cell's descent, as the dialogs, grids and printed
  // forms are laid out for. Above it the descent stays two or three rows
  // while the letters grow, so sizing them by their descenders would keep
  // them small beside the Han characters: they are sized by their width and
  // what lies above the baseline, and what reaches below the cell is folded
  // into the descent.
  static constexpr int kLargestDescenderFitEm = 12;
  bool DescendersFolded(bool full) const { return !full && em_ > kLargestDescenderFitEm; }

  // The rows of a glyph below the baseline squeezed into the cell's rows
  // below it, [ascent, rows): each kept row takes the darkest of the rows it
  // stands for, so that thin strokes stay as dark as the rest.
  void FoldDescender(Glyph& g, int rows) const {
    const int room = rows - m.ascent;        // rows below the baseline in the cell
    const int below = g.height - g.top;      // bitmap rows below the baseline
    if (room <= 0 || below <= room || g.top < 0) return;
    int inked = below;
    while (inked > 0) {
      bool any = false;
      const int y = g.top + inked - 1;
      for (int x = 0; x < g.width && !any; ++x) any = g.cov[(size_t)y * g.width + x] != 0;
      if (any) break;
      --inked;
    }
    if (inked <= room) return;
    std::vector<uint8_t> cov((size_t)g.width * (g.top + room), 0);
    std::copy(g.cov.begin(), g.cov.begin() + (ptrdiff_t)g.top * g.width, cov.begin());
    for (int r = 0; r < room; ++r) {
      const int from = r * inked / room, to = std::max(from + 1, (r + 1) * inked / room);
      for (int y = from; y < to; ++y)
        for (int x = 0; x < g.width; ++x) {
          uint8_t& out = cov[(size_t)(g.top + r) * g.width + x];
          out = std::max(out, g.cov[(size_t)(g.top + y) * g.width + x]);
        }
    }
    g.cov = std::move(cov);
    g.height = g.top + room;
  }

  // A glyph drawn smaller has thinner strokes, which cover less of each
  // pixel and so look grey: coverage grows by the factor the glyph shrank
  // by, so that its strokes are as dark as at the em.
  void KeepStrokeWeight(Glyph& g, FT_F26Dot6 size) const {
    const FT_F26Dot6 em = (FT_F26Dot6)em_ * 64;
    if (size <= 0 || size >= em) return;
    for (uint8_t& v : g.cov) v = (uint8_t)std::min<FT_F26Dot6>(255, (v * em + size / 2) / size);
  }

  // The last resort for a glyph still larger than its room (a cell of a few
  // pixels): every glyph of the real font lies within its cell, so text
  // stays inside the box it measures and its opaque background. The glyph
  // loses its faintest edge rows; then it moves vertically until it lies
  // inside rows [0, rows) of the cell.
  void FitInCell(Glyph& g, int rows) {
    auto rowSum = [&](int y) {
      int s = 0;
      for (int x = 0; x < g.width; ++x) s += g.cov[(size_t)y * g.width + x];
      return s;
    };
    int first = 0, last = g.height;  // rows kept: [first, last)
    while (first < last && rowSum(first) == 0) ++first;
    while (last > first && rowSum(last - 1) == 0) --last;
    while (last - first > rows) {
      if (rowSum(first) <= rowSum(last - 1))
        ++first;
      else
        --last;
    }
    int top = g.top - first, height = last - first;
    if (height <= 0) {
      g.width = g.height = 0;
      g.cov.clear();
      return;
    }
    const int lowest = rows - m.ascent;  // rows below the baseline the room reaches (negative: above)
    if (height - top > lowest) top = height - lowest;  // up, above the room's bottom
    if (top > m.ascent) top = m.ascent;                // down, below the cell's top
    if (first || last != g.height)
      g.cov = std::vector<uint8_t>(g.cov.begin() + (ptrdiff_t)first * g.width,
                                   g.cov.begin() + (ptrdiff_t)last * g.width);
    g.height = height;
    g.top = top;
  }

  CellFit halfFit_, fullFit_;
  std::string drawingKey_;
  FT_Face face_;
  int em_;
  bool cell_;
  bool bold_ = false, italic_ = false, mono_ = false;
  FT_Matrix transform_{0x10000, 0, 0, 0x10000};  // the turn and slant outlines are drawn with
  bool turnSetAside_ = false;                    // while a turned glyph's upright size is found
};

// Fixed metrics for layout tests: every half-width character is `w` wide,
// every full-width one 2w; glyphs are solid boxes inset by one pixel.
class TestFont : public FontInstance {
 public:
  TestFont(int height, int width) : h_(height), w_(width) {
    m.height = h_;
    m.ascent = h_ - h_ / 4;
    m.descent = h_ / 4;
    m.aveCharWidth = w_;
    m.maxCharWidth = 2 * w_;
    m.pitchAndFamily = FF_MODERN;
    m.charSet = ANSI_CHARSET;
    m.underlinePos = 1;
    m.strikePos = m.ascent / 2;
  }

 protected:
  void Render(char32_t c, Glyph& g) override {
    g.advance = DoubleByteInGbk(c) ? 2 * w_ : w_;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000) return;
    g.left = 1;
    g.top = m.ascent - 1;
    g.width = std::max(0, g.advance - 2);
    g.height = std::max(0, h_ - 2);
    g.cov.assign((size_t)g.width * g.height, 255);
  }

 private:
  int h_, w_;
};

// The caption and control symbols, drawn from simple geometry in a square
// cell of the em size.
class SymbolFont : public FontInstance {
 public:
  explicit SymbolFont(int em) : em_(em) {
    m.height = em_;
    m.ascent = em_;
    m.descent = 0;
    m.aveCharWidth = em_;
    m.maxCharWidth = em_;
    m.pitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | FF_DECORATIVE;
    m.charSet = SYMBOL_CHARSET;
  }

 protected:
  void Render(char32_t c, Glyph& g) override {
    int n = em_;
    g.advance = n;
    g.left = 0;
    g.top = n;
    g.width = g.height = n;
    g.cov.assign((size_t)n * n, 0);
    auto set = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < n && y < n) g.cov[(size_t)y * n + x] = 255;
    };
    auto box = [&](int l, int t, int r, int b) {
      for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) set(x, y);
    };
    int u = std::max(1, n / 9);  // stroke unit
    int m0 = n * 2 / 9, m1 = n - n * 2 / 9;
    switch (c) {
      case 'r':  // close: a diagonal cross
        for (int i = m0; i < m1; ++i)
          for (int k = 0; k < u + 1; ++k) {
            set(i + k, i);
            set(m1 - 1 - (i - m0) + k, i);
          }
        break;
      case '0':  // minimise: a bar at the bottom
        box(m0, m1 - 2 * u, m1, m1);
        break;
      case '1':  // maximise: a box with a thick top
        box(m0, m0, m1, m0 + 2 * u);
        box(m0, m0, m0 + u, m1);
        box(m1 - u, m0, m1, m1);
        box(m0, m1 - u, m1, m1);
        break;
      case '2': {  // restore: two overlapping boxes
        int s = (m1 - m0) * 2 / 3, o = (m1 - m0) - s;
        auto frame = [&](int l, int t) {
          box(l, t, l + s, t + 2 * u);
          box(l, t, l + u, t + s);
          box(l + s - u, t, l + s, t + s);
          box(l, t + s - u, l + s, t + s);
        };
        frame(m0 + o, m0);
        box(m0, m0 + o, m0 + s, m0 + o + s);  // cleared below
        for (int y = m0 + o; y < m0 + o + s; ++y)
          for (int x = m0; x < m0 + s; ++x) g.cov[(size_t)y * n + x] = 0;
        frame(m0, m0 + o);
        break;
      }
      case '3':
      case '4':
      case '5':
      case '6': {  // arrows: left, right, up, down
        int half = std::max(2, n / 4), cx = n / 2, cy = n / 2;
        for (int i = 0; i < half; ++i)
          for (int k = -i; k <= i; ++k) {
            if (c == '3') set(cx - half / 2 + i, cy + k);
            if (c == '4') set(cx + half / 2 - i, cy + k);
            if (c == '5') set(cx + k, cy - half / 2 + i);
            if (c == '6') set(cx + k, cy + half / 2 - i);
          }
        break;
      }
      case 'a': {  // check mark
        int x0 = n / 4, y0 = n / 2;
        for (int i = 0; i < n / 6 + 1; ++i) box(x0 + i, y0 + i, x0 + i + 1, y0 + i + 3 * u);
        int xm = x0 + n / 6, ym = y0 + n / 6;
        for (int i = 0; i < n / 3; ++i) box(xm + i, ym - i, xm + i + 1, ym - i + 3 * u);
        break;
      }
      case 'h': {  // bullet
        double r = n / 6.0, cx = n / 2.0, cy = n / 2.0;
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < n; ++x)
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) set(x, y);
        break;
      }
      case '8':  // a small right-pointing arrow (menus)
      case 'o':
      case 'p':
        for (int i = 0; i < n / 4; ++i)
          for (int k = -i; k <= i; ++k) set(n / 2 + n / 8 - i, n / 2 + k);
        break;
      case 's': {  // help: a question mark of boxes
        box(m0 + u, m0, m1 - u, m0 + u);
        box(m1 - 2 * u, m0, m1 - u, n / 2);
        box(n / 2 - u / 2, n / 2 - u, m1 - u, n / 2);
        box(n / 2 - u / 2, n / 2, n / 2 + u, m1 - 2 * u);
        box(n / 2 - u / 2, m1 - u, n / 2 + u, m1);
        break;
      }
    }
  }

 private:
  int em_;
};

struct InstanceCache {
  std::mutex lock;
  std::map<std::u16string, std::weak_ptr<FontInstance>> map;
  std::vector<std::shared_ptr<FontInstance>> recent;  // keeps recently used fonts alive
};
InstanceCache& Cache() {
  static InstanceCache* c = new InstanceCache;
  return *c;
}

std::u16string KeyOf(const LOGFONTW& lf) {
  std::u16string k = Lower(FaceOf(lf));
  char16_t buf[16];
  int nums[] = {(int)lf.lfHeight, (int)lf.lfWidth,    (int)lf.lfEscapement, (int)lf.lfWeight,
                lf.lfItalic,      lf.lfUnderline,     lf.lfStrikeOut,       lf.lfQuality};
  for (int v : nums) {
    int n = 0;
    unsigned u = (unsigned)v;
    do {
      buf[n++] = (char16_t)(u'0' + u % 10);
      u /= 10;
    } while (u && n < 15);
    k += u'|';
    k.append(buf, n);
  }
  return k;
}

std::shared_ptr<FontInstance> Create(const LOGFONTW& lf) {
  std::u16string face = FaceOf(lf);
  std::u16string lower = Lower(face);
  int h = lf.lfHeight;
  if (lower == Lower(kTestFace)) {
    int height = h == 0 ? 16 : std::abs(h);
    int width = lf.lfWidth > 0 ? lf.lfWidth : std::max(1, height / 2);
    auto f = std::make_shared<TestFont>(height, width);
    f->requestedFace = face;
    f->actualFamily = kTestFace;
    return f;
  }
  if (lower == Lower(kMarlett)) {
    auto f = std::make_shared<SymbolFont>(h == 0 ? 13 : std::abs(h));
    f->requestedFace = face;
    f->actualFamily = kMarlett;
    return f;
  }
  bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
  FaceFile file;
  bool cell = false;
  if (!face.empty() && face != kSongTi) file = FindFace(Utf16ToUtf8(face), bold, italic);
  if (file.path.empty()) {
    file = SubstituteFace();
    cell = true;
  }
  FT_Face ftface = nullptr;
  {
    std::lock_guard<std::mutex> g(Ft().lock);
    const MappedFontFile mapped = file.path.empty() ? MappedFontFile{} : MapFontFile(file.path);
    if (!mapped.bytes || FT_New_Memory_Face(Ft().lib, mapped.bytes, mapped.size, file.index, &ftface) != 0)
      ftface = nullptr;
  }
  if (!ftface) {
    auto f = std::make_shared<TestFont>(h == 0 ? 16 : std::abs(h), std::max(1, (h == 0 ? 16 : std::abs(h)) / 2));
    f->requestedFace = face;
    f->actualFamily = kTestFace;
    return f;
  }
  int em;
  if (h == 0) {
    em = 12;
  } else if (h < 0 || cell) {
    em = std::abs(h);
  } else {
    // A positive height is the cell height: ascent plus descent.
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ftface, FT_SFNT_OS2));
    int asc = os2 && os2->usWinAscent ? os2->usWinAscent : ftface->ascender;
    int desc = os2 && os2->usWinDescent ? os2->usWinDescent : -ftface->descender;
    em = std::max(1, (int)std::lround((double)h * ftface->units_per_EM / std::max(1, asc + desc)));
  }
  auto f = std::make_shared<FtFont>(ftface, std::max(1, em), cell, lf);
  f->source.path = file.path;
  f->source.index = file.index;
  f->requestedFace = face.empty() ? std::u16string(kSongTi) : face;
  f->actualFamily = Utf8ToUtf16(file.family);
  return f;
}

}  // namespace

namespace {

// The rows and columns of a rendered glyph that carry coverage.
void MeasureInk(Glyph& g) {
  g.inkLeft = g.width, g.inkTop = g.height, g.inkRight = 0, g.inkBottom = 0;
  const bool whole = g.width > 0 && g.height > 0 && g.cov.size() >= (size_t)g.width * g.height;
  for (int y = 0; whole && y < g.height; ++y) {
    const uint8_t* row = g.cov.data() + (size_t)y * g.width;
    int x0 = 0, x1 = g.width;
    while (x0 < x1 && !row[x0]) ++x0;
    if (x0 == x1) continue;
    while (!row[x1 - 1]) --x1;
    g.inkLeft = std::min(g.inkLeft, x0), g.inkRight = std::max(g.inkRight, x1);
    g.inkTop = std::min(g.inkTop, y), g.inkBottom = y + 1;
  }
  if (g.inkBottom <= g.inkTop || g.inkRight <= g.inkLeft) g.inkLeft = g.inkTop = g.inkRight = g.inkBottom = 0;
}

}  // namespace

FontInstance::~FontInstance() {
  for (auto& page : pages_) delete page.load(std::memory_order_relaxed);
}

void FontInstance::Publish(char32_t c, const Glyph* g) {
  if (c >= kPagedLimit) return;
  std::atomic<GlyphPage*>& entry = pages_[c >> kPageBits];
  GlyphPage* page = entry.load(std::memory_order_relaxed);
  if (!page) {
    page = new GlyphPage;
    entry.store(page, std::memory_order_release);
  }
  page->slot[c & ((1u << kPageBits) - 1)].store(g, std::memory_order_release);
}

const Glyph& FontInstance::GlyphMade(char32_t c) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = cache_.find(c);
  if (it == cache_.end()) {
    Glyph gl;
    Render(c, gl);
    MeasureInk(gl);
    it = cache_.emplace(c, std::move(gl)).first;
  }
  Publish(c, &it->second);
  return it->second;
}

void FontInstance::Abc(char32_t c, int* a, int* b, int* cc) {
  const Glyph& g = GlyphOf(c);
  if (g.width == 0) {
    *a = 0;
    *b = std::max(1, g.advance);
    *cc = g.advance - *b;
    return;
  }
  *a = g.left;
  *b = g.width;
  *cc = g.advance - g.left - g.width;
}

std::shared_ptr<FontInstance> GetFontInstance(const LOGFONTW& lf) {
  InstanceCache& c = Cache();
  std::u16string key = KeyOf(lf);
  {
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.map.find(key);
    if (it != c.map.end())
      if (auto p = it->second.lock()) return p;
  }
  auto inst = Create(lf);
  std::lock_guard<std::mutex> g(c.lock);
  c.map[key] = inst;
  c.recent.push_back(inst);
  if (c.recent.size() > 64) c.recent.erase(c.recent.begin());
  return inst;
}

namespace {
std::atomic<bool> g_testFaceListed{true};
}  // namespace

void ListTestFace(bool listed) { g_testFaceListed = listed; }

std::vector<std::u16string> FontFamilies() {
  Ft();
  std::vector<std::u16string> out;
  FcPattern* pat = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  if (fs) {
    for (int i = 0; i < fs->nfont; ++i) {
      FcChar8* fam = nullptr;
      if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch) {
        std::u16string f = Utf8ToUtf16(reinterpret_cast<const char*>(fam));
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
      }
    }
    FcFontSetDestroy(fs);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  std::sort(out.begin(), out.end());
  for (const char16_t* a : {kSongTi, kMarlett}) out.push_back(a);
  if (g_testFaceListed) out.push_back(kTestFace);
  return out;
}

namespace {

// Whether a font file's codes stand for pictures rather than letters: it
// maps them through a symbol table (a TrueType symbol cmap), or through an
// encoding of its own (a Type 1 or CFF font's built-in encoding, where a
// font of letters uses the standard one). Such a font may still claim the
// Latin codes (a dingbat font's CFF maps 'A' to a pointing hand). Kept by
// file: a file's tables do not change while the program runs.
bool IsSymbolFile(const std::string& path, int index) {
  FtLib& ft = Ft();
  std::lock_guard<std::mutex> g(ft.lock);
  const std::string key = path + '#' + std::to_string(index);
  auto it = ft.symbolFiles.find(key);
  if (it != ft.symbolFiles.end()) return it->second;
  bool symbol = false;
  FT_Face face = nullptr;
  if (FT_New_Face(ft.lib, path.c_str(), index, &face) == 0) {
    for (int i = 0; i < face->num_charmaps; ++i) {
      const FT_Encoding encoding = face->charmaps[i]->encoding;
      if (encoding == FT_ENCODING_MS_SYMBOL || encoding == FT_ENCODING_ADOBE_CUSTOM) symbol = true;
    }
    FT_Done_Face(face);
  }
  ft.symbolFiles.emplace(key, symbol);
  return symbol;
}

}  // namespace

bool IsSymbolFace(const std::u16string& face) {
  const std::u16string lower = Lower(face);
  if (lower == Lower(kMarlett)) return true;
  if (IsAliasFace(face)) return false;
  // Asked for every family at each enumeration (a font's presence is
  // looked up so whenever a theme takes its metrics): the family's files
  // are listed once.
  FtLib& ft = Ft();
  {
    std::lock_guard<std::mutex> g(ft.lock);
    auto it = ft.symbolFaces.find(lower);
    if (it != ft.symbolFaces.end()) return it->second;
  }
  const std::string family = Utf16ToUtf8(face);
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  // Every file of the family: a family of letters with one odd file stays
  // a family of letters.
  bool symbol = fs && fs->nfont > 0;
  for (int i = 0; symbol && i < fs->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(fs->fonts[i], FC_INDEX, 0, &index);
    symbol = IsSymbolFile(reinterpret_cast<const char*>(file), index);
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  std::lock_guard<std::mutex> g(ft.lock);
  ft.symbolFaces.emplace(lower, symbol);
  return symbol;
}

bool IsAliasFace(const std::u16string& face) {
  std::u16string l = Lower(face);
  return face == kSongTi || l == Lower(kMarlett) || l == Lower(kTestFace);
}

}  // namespace platform
