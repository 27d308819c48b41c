#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <strings.h>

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

struct FtLib {
  std::mutex lock;
  FT_Library lib = nullptr;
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
      FT_Matrix mtx;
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
  void Render(char32_t c, Glyph& g) override {
    std::lock_guard<std::mutex> lib(Ft().lock);  // faces share the library's caches
    FT_Int32 flags = FT_LOAD_DEFAULT | (mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    int cellAdvance = cell_ ? (DoubleByteInGbk(c) ? em_ : (em_ + 1) / 2) : -1;
    if (c == '\t' || c == '\n' || c == '\r') {
      g.advance = cell_ ? cellAdvance : 0;
      return;
    }
    if (FT_Load_Char(face_, c, flags) != 0) {
      g.advance = cell_ ? cellAdvance : em_ / 2;
      return;
    }
    FT_GlyphSlot slot = face_->glyph;
    if (bold_) FT_GlyphSlot_Embolden(slot);
    FT_Render_Glyph(slot, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    g.width = (int)bm.width;
    g.height = (int)bm.rows;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    int ftAdvance = (int)((slot->advance.x + 32) >> 6);
    if (escapement) ftAdvance = (int)std::lround(std::hypot(slot->advance.x, slot->advance.y) / 64.0);
    if (bold_ && !cell_) ftAdvance += 1;
    g.advance = cell_ ? cellAdvance : ftAdvance;
    if (cell_) g.left += (cellAdvance - ftAdvance) / 2;
    g.cov.assign((size_t)g.width * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
      const uint8_t* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : row[x];
        g.cov[(size_t)y * g.width + x] = v;
      }
    }
    if (cell_ && !escapement) FitInCell(g);
  }

 private:
  // The face standing in for the cell font reaches past the cell (Latin
  // descenders by up to a quarter of the em, some Han characters by a row),
  // while every glyph of the real font lies within ascent and descent, so
  // text stays inside the box it measures and its opaque background. A glyph
  // taller than the cell loses its faintest edge rows; then it moves
  // vertically until it lies inside.
  void FitInCell(Glyph& g) {
    auto rowSum = [&](int y) {
      int s = 0;
      for (int x = 0; x < g.width; ++x) s += g.cov[(size_t)y * g.width + x];
      return s;
    };
    int first = 0, last = g.height;  // rows kept: [first, last)
    while (first < last && rowSum(first) == 0) ++first;
    while (last > first && rowSum(last - 1) == 0) --last;
    while (last - first > m.height) {
      if (rowSum(first) <= rowSum(last - 1))
        ++first;
      else
        --last;
    }
    int top = g.top - first, rows = last - first;
    if (rows <= 0) {
      g.width = g.height = 0;
      g.cov.clear();
      return;
    }
    if (rows - top > m.descent) top = rows - m.descent;  // up, above the cell's bottom
    if (top > m.ascent) top = m.ascent;                   // down, below the cell's top
    if (first || last != g.height)
      g.cov = std::vector<uint8_t>(g.cov.begin() + (ptrdiff_t)first * g.width,
                                   g.cov.begin() + (ptrdiff_t)last * g.width);
    g.height = rows;
    g.top = top;
  }

  FT_Face face_;
  int em_;
  bool cell_;
  bool bold_ = false, italic_ = false, mono_ = false;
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
    if (file.path.empty() || FT_New_Face(Ft().lib, file.path.c_str(), file.index, &ftface) != 0) ftface = nullptr;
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

int FontInstance::Advance(char32_t c) { return GlyphOf(c).advance; }

const Glyph& FontInstance::GlyphOf(char32_t c) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = cache_.find(c);
  if (it != cache_.end()) return it->second;
  Glyph gl;
  Render(c, gl);
  return cache_.emplace(c, std::move(gl)).first->second;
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
  for (const char16_t* a : {kSongTi, kMarlett, kTestFace}) out.push_back(a);
  return out;
}

bool IsAliasFace(const std::u16string& face) {
  std::u16string l = Lower(face);
  return face == kSongTi || l == Lower(kMarlett) || l == Lower(kTestFace);
}

}  // namespace platform
