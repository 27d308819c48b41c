// DrawString and MeasureString over the platform's realised fonts: the
// same faces, metrics and glyph coverage GDI text uses, composited with a
// brush through an 8-bit mask. On a printed page kept as vectors the text
// goes down as glyphs of the same font file at the same pen positions, so
// the document holds text a reader can search and copy.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/gdiplus/render.h"
#include "platform/gdiplus/textlayout.h"

namespace Gdiplus {

namespace {

using Access = GraphicsAccess;

// What DrawString and MeasureString share; read it only after Prepare has returned Ok. text, units
// and adv run in parallel, one entry per code point, and the lines of layout hold indexes into
// them.
struct Prepared {
  std::shared_ptr<platform::FontInstance> font;
  std::u32string text;
  std::vector<int> units;  // UTF-16 units of each code point
  std::vector<int> adv;
  TextLayout layout;
  RectF rect;  // layout rectangle, page pixels
  cairo_matrix_t wp;
  bool underline = false, strike = false;
};

// The determinant is the factor by which areas grow, so its root is one length factor for the
// whole matrix: 2 across and 8 down give 4, and a rotation alone gives 1.
double Scale(const cairo_matrix_t& m) { return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx)); }

BYTE QualityFor(TextRenderingHint hint, BYTE fontQuality) {
  switch (hint) {
    case TextRenderingHintSingleBitPerPixel:
    case TextRenderingHintSingleBitPerPixelGridFit:
      return NONANTIALIASED_QUALITY;
    case TextRenderingHintAntiAlias:
    case TextRenderingHintAntiAliasGridFit:
    case TextRenderingHintClearTypeGridFit:
      return ANTIALIASED_QUALITY;
    default:
      return fontQuality;
  }
}

// Checks the input, picks a platform font of the right pixel size, turns the text into code points
// with advances and lays them out. A length of -1 means that the text ends at its null character;
// anything lower is refused.
Status Prepare(const Graphics& g, const WCHAR* text, INT length, const Font* font, const RectF& layout,
               const StringFormat* format, Prepared* out) {
  if (!text || !font || !font->IsAvailable() || length < -1) return InvalidParameter;
  if (!std::isfinite(layout.X) || !std::isfinite(layout.Y) || !std::isfinite(layout.Width) ||
      !std::isfinite(layout.Height))
    return InvalidParameter;
  const StringFormat& fmt = format ? *format : *StringFormat::GenericDefault();
  const Graphics::State& st = Access::State(g);
  out->wp = Access::WorldToPage(g);
  cairo_matrix_t world;
  cairo_matrix_init(&world, st.world[0], st.world[1], st.world[2], st.world[3], st.world[4], st.world[5]);
  // A size in world units grows with the full world-to-page matrix. Other units become pixels
  // through the dpi, so only the world transform is applied on top of that.
  double em = font->GetUnit() == UnitWorld ? font->GetSize() * Scale(out->wp)
                                           : font->EmPixels(g.GetDpiY()) * Scale(world);
  // Written as a negated test so that NaN fails too. A matrix that flattens everything gives 0 and
  // is refused here.
  if (!(em > 0) || !std::isfinite(em)) return InvalidParameter;
  em = std::min(em, 4000.0);
  LOGFONTW lf{};
  // A negative lfHeight asks for an em height rather than a cell height. The size stays at least
  // 1, since 0 would mean a default size: an em of 0.3 gives -1.
  lf.lfHeight = -std::max(1L, std::lround(em));
  lf.lfWeight = (font->GetStyle() & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font->GetStyle() & FontStyleItalic) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = QualityFor(st.textHint, font->quality());
  const std::u16string& face = font->face();
  // Copies at most LF_FACESIZE - 1 characters; as lf starts zeroed, the name still ends in a null
  // character.
  for (size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  out->font = platform::GetFontInstance(lf);
  out->underline = (font->GetStyle() & FontStyleUnderline) != 0;
  out->strike = (font->GetStyle() & FontStyleStrikeout) != 0;

  int n = length < 0 ? (int)std::char_traits<char16_t>::length(text) : length;
  std::u32string cps = platform::DecodeUtf16(text, n);
  std::vector<int> units = platform::Utf16Units(text, n);
  // Prefix characters: "&&" is one "&"; a single "&" is dropped.
  if (fmt.GetHotkeyPrefix() != HotkeyPrefixNone) {
    // A dropped "&" adds its UTF-16 units to the code point before it, so that MeasureString can
    // count in the caller's text. "Sa&ve" becomes S, a, v, e with units 1, 2, 1, 1, and "A&&B"
    // becomes A, &, B with 1, 2, 1.
    std::u32string t;
    std::vector<int> u;
    for (size_t i = 0; i < cps.size(); ++i) {
      if (cps[i] == '&') {
        if (i + 1 < cps.size() && cps[i + 1] == '&') {
          t += U'&';
          u.push_back(units[i] + units[i + 1]);
          ++i;
        } else if (!u.empty()) {
          u.back() += units[i];
        }
        continue;
      }
      t += cps[i];
      u.push_back(units[i]);
    }
    cps.swap(t);
    units.swap(u);
  }
  out->text = cps;
  out->units = units;
  out->adv.reserve(cps.size());
  for (char32_t c : cps) out->adv.push_back(c == '\n' || c == '\r' ? 0 : out->font->Advance(c));

  TextMetrics tm;
  tm.lineHeight = out->font->m.height + out->font->m.externalLeading;
  tm.pad = fmt.typographic() ? 0 : em / 6;
  // Layout in page pixels; a zero size stays zero (no wrapping, no clipping).
  RectF r = TransformBounds(out->wp, layout);
  // TransformBounds gives the box around the turned rectangle, so under a quarter turn a layout 0
  // wide and 100 high would come out 100 wide and start to wrap.
  if (layout.Width == 0) r.Width = 0;
  if (layout.Height == 0) r.Height = 0;
  out->rect = r;
  out->layout = LayoutText(cps, out->adv, tm, r, fmt);
  return Ok;
}

// Where the text may draw, in page pixels: the lines, cut to the layout
// rectangle unless the format lets it spill.
bool DrawArea(const Prepared& p, const StringFormat& fmt, RectF* area) {
  const platform::FontMetrics& m = p.font->m;
  RectF a = p.layout.box;
  // Glyphs may overhang their advance (italics, wide bearings).
  a.Inflate((REAL)(m.maxCharWidth + 2), (REAL)(m.height / 2 + 2));
  // Each direction is cut only where the layout rectangle has a size. If the text and the
  // rectangle do not meet, the width or height goes negative, the result is false and DrawString
  // draws nothing.
  if (!(fmt.GetFormatFlags() & StringFormatFlagsNoClip)) {
    if (p.rect.Width > 0) {
      REAL l = std::max(a.X, p.rect.X), r = std::min(a.GetRight(), p.rect.GetRight());
      a.X = l, a.Width = r - l;
    }
    if (p.rect.Height > 0) {
      REAL t = std::max(a.Y, p.rect.Y), b = std::min(a.GetBottom(), p.rect.GetBottom());
      a.Y = t, a.Height = b - t;
    }
  }
  *area = a;
  return !a.IsEmptyArea();
}

// The cairo face of a font file, with the bold and italic the file lacks
// made up; made once and kept.
cairo_font_face_t* OutlineFace(const platform::FontInstance::Source& src) {
  // The lock covers lookup, creation and insertion, so two threads cannot make the same face
  // twice. The map owns the faces; callers must not destroy what they get.
  static std::mutex lock;
  static std::map<std::tuple<std::string, int, bool, bool>, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> g(lock);
  // bold and italic are part of the key because synthesis is set on the face itself: plain and
  // slanted use of one file need two faces.
  auto key = std::make_tuple(src.path, src.index, src.bold, src.italic);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  cairo_font_face_t* face = nullptr;
  if (FcPattern* pattern = FcPatternCreate()) {
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(src.path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, src.index);
    face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
  }
  if (face && cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    face = nullptr;
  }
  if (face)
    cairo_ft_font_face_set_synthesize(face, (src.bold ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                                                (src.italic ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0));
  // A failure is stored too, as null, so a file that can't be used is tried only once.
  faces[key] = face;
  return face;
}

// The first byte tells the length and each further byte carries six bits: U+00E9 gives C3 A9, and
// U+20AC gives E2 82 AC.
void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back((char)c);
  } else if (c < 0x800) {
    out->push_back((char)(0xC0 | (c >> 6)));
    out->push_back((char)(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back((char)(0xE0 | (c >> 12)));
    out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
    out->push_back((char)(0x80 | (c & 0x3F)));
  } else {
    out->push_back((char)(0xF0 | (c >> 18)));
    out->push_back((char)(0x80 | ((c >> 12) & 0x3F)));
    out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
    out->push_back((char)(0x80 | (c & 0x3F)));
  }
}

// The laid-out lines as glyphs with their characters, each glyph at the pen
// position the mask would put it (centred in its cell for cell metrics);
// false when the font has no file to draw from.
bool DrawAsText(cairo_t* cr, Prepared& p, const cairo_matrix_t& toDev) {
  platform::FontInstance& f = *p.font;
  const platform::FontInstance::Source& src = f.source;
  // Each return of false comes before the first glyph is drawn, so DrawString can fall back to the
  // mask without drawing anything twice.
  if (src.path.empty() || src.em <= 0 || f.escapement) return false;
  cairo_font_face_t* face = OutlineFace(src);
  if (!face) return false;
  cairo_set_font_face(cr, face);
  cairo_matrix_t em;
  cairo_matrix_init_scale(&em, src.em, src.em);
  cairo_set_font_matrix(cr, &em);
  cairo_font_options_t* options = cairo_font_options_create();
  // Without hinting, outlines and advances keep their true size instead of being fitted to a pixel
  // grid.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // Built from the face, matrix and options, so it is fetched after they are set. It belongs to cr
  // and is not destroyed here.
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
  if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) return false;
  const double sx = toDev.xx;
  for (const TextLine& line : p.layout.lines) {
    double ox = line.x, oy = line.y + f.m.ascent;
    cairo_matrix_transform_point(&toDev, &ox, &oy);
    double pen = ox;
    const double base = std::lround(oy);
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (size_t i = line.begin; i < line.end; ++i) {
      char32_t c = p.text[i];
      if (c != '\r' && c != '\n') {
        std::string one;
        AppendUtf8(&one, c);
        cairo_glyph_t* found = nullptr;
        int count = 0;
        // Each character is looked up alone and only for its glyph index, hence the position 0, 0.
        // One that does not give exactly one glyph is left out, but the pen still moves on, so the
        // rest of the line keeps its place.
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, one.data(), (int)one.size(), &found, &count, nullptr,
                                             nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count == 1) {
          double x = pen;
          if (src.cell) {
            cairo_text_extents_t ext;
            cairo_scaled_font_glyph_extents(scaled, found, 1, &ext);
            // Half of the spare width goes on each side: a cell of 10 and an outline advance of
            // 8.4 shift the glyph by 0.8.
            x += (f.Advance(c) * sx - ext.x_advance) / 2;
          }
          glyphs.push_back(cairo_glyph_t{found[0].index, x, base});
          // The cluster ties these bytes to one glyph. Cairo requires the clusters to add up to
          // exactly the bytes and glyphs passed, so glyphs, clusters and utf8 must grow together.
          clusters.push_back(cairo_text_cluster_t{(int)one.size(), 1});
          utf8 += one;
        }
        cairo_glyph_free(found);
      }
      pen += p.adv[i] * sx;
    }
    if (!glyphs.empty())
      cairo_show_text_glyphs(cr, utf8.data(), (int)utf8.size(), glyphs.data(), (int)glyphs.size(), clusters.data(),
                             (int)clusters.size(), (cairo_text_cluster_flags_t)0);
    const double w = std::lround(line.width * sx);
    if (p.underline) cairo_rectangle(cr, std::lround(ox), base + f.m.underlinePos, w, f.m.underlineThickness);
    if (p.strike) cairo_rectangle(cr, std::lround(ox), base - f.m.strikePos, w, f.m.underlineThickness);
    if (p.underline || p.strike) cairo_fill(cr);
  }
  return true;
}

}  // namespace

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush) {
  if (!brush) return SetStatus(InvalidParameter);
  Prepared p;
  Status s = Prepare(*this, text, length, font, layout, format, &p);
  if (s != Ok) return SetStatus(s);
  if (p.layout.lines.empty()) return Ok;
  const StringFormat& fmt = format ? *format : *StringFormat::GenericDefault();
  RectF areaPage;
  if (!DrawArea(p, fmt, &areaPage)) return Ok;
  cairo_matrix_t inv = p.wp;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return SetStatus(InvalidParameter);
  RectF areaWorld = TransformBounds(inv, areaPage);
  InterpolationMode mode = st_.interpolation;
  return Access::Run(*this, &areaWorld, 0, false, [&](cairo_t* cr, const cairo_matrix_t& full) {
    // Comes before the matrix changes below, because cairo fixes a source pattern to the matrix in
    // force when it is set.
    if (!SetBrushSource(cr, brush, 0, mode)) return false;
    // Page pixels to surface pixels.
    cairo_matrix_t toDev;
    // The first matrix applies first: page back to world, then world to surface.
    cairo_matrix_multiply(&toDev, &inv, &full);
    cairo_set_matrix(cr, &toDev);
    cairo_rectangle(cr, areaPage.X, areaPage.Y, areaPage.Width, areaPage.Height);
    // The rectangle keeps the corners it got under toDev; from here on, coordinates are surface
    // pixels. Antialiasing is off to give the clip hard edges.
    cairo_identity_matrix(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr);
    double x0, y0, x1, y1;
    // These extents are the text area within any clip already in place, so the mask is no larger
    // than what can show. They are rounded outwards: 10.2 to 20.5 gives mx 10 and mw 11.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    int mx = (int)std::floor(x0), my = (int)std::floor(y0);
    int mw = (int)std::ceil(x1) - mx, mh = (int)std::ceil(y1) - my;
    if (mw <= 0 || mh <= 0) return true;
    // A recording surface keeps drawing operations rather than pixels, so real glyphs are tried
    // first and the mask serves if DrawAsText declines.
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_RECORDING && DrawAsText(cr, p, toDev))
      return true;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(mask);
      return false;
    }
    cairo_surface_flush(mask);
    uint8_t* md = cairo_image_surface_get_data(mask);
    int ms = cairo_image_surface_get_stride(mask);
    memset(md, 0, (size_t)ms * mh);
    // Writes a block of coverage, cut to the mask; a null cov means solid, for underline and
    // strike-out. Keeping the larger value lets glyphs overlap without one erasing the other.
    auto cover = [&](int gx, int gy, int w, int h, const uint8_t* cov, int covStride) {
      // Skips rows above the mask: with gy 5 and my 8 it starts at row 3, which lands on mask row
      // 0.
      for (int y = std::max(0, -gy + my) + 0; y < h; ++y) {
        int py = gy + y - my;
        if (py < 0) continue;
        if (py >= mh) break;
        for (int x = 0; x < w; ++x) {
          int px = gx + x - mx;
          if (px < 0 || px >= mw) continue;
          uint8_t v = cov ? cov[(size_t)y * covStride + x] : 255;
          uint8_t& d = md[(size_t)py * ms + px];
          d = std::max(d, v);
        }
      }
    };
    platform::FontInstance& f = *p.font;
    double sx = toDev.xx;  // pixels along the line per page pixel
    for (const TextLine& line : p.layout.lines) {
      double ox = line.x, oy = line.y + f.m.ascent;
      cairo_matrix_transform_point(&toDev, &ox, &oy);
      double pen = ox;
      int base = (int)std::lround(oy);
      for (size_t i = line.begin; i < line.end; ++i) {
        char32_t c = p.text[i];
        if (c != '\r' && c != '\n') {
          // Only the drawn position is rounded, not pen itself, so errors do not build up along
          // the line. A pen of 12.6 with left 1 puts the glyph at 14; a base of 30 with top 9
          // starts it at row 21.
          const platform::Glyph& gl = f.GlyphOf(c);
          if (!gl.cov.empty())
            cover((int)std::lround(pen) + gl.left, base - gl.top, gl.width, gl.height, gl.cov.data(), gl.width);
        }
        pen += p.adv[i] * sx;
      }
      int w = (int)std::lround(line.width * sx);
      if (p.underline)
        cover((int)std::lround(ox), base + f.m.underlinePos, w, f.m.underlineThickness, nullptr, 0);
      if (p.strike) cover((int)std::lround(ox), base - f.m.strikePos, w, f.m.underlineThickness, nullptr, 0);
    }
    // Cairo must be told that the pixels were written directly before it reads the surface again.
    cairo_surface_mark_dirty(mask);
    cairo_mask_surface(cr, mask, mx, my);
    cairo_surface_destroy(mask);
    return true;
  });
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

// Goes through the same Prepare as DrawString, so equal arguments and graphics state give the
// layout that would be drawn. codepointsFitted and linesFilled may be null.
Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* box, INT* codepointsFitted,
                               INT* linesFilled) const {
  if (!box) return SetStatus(InvalidParameter);
  Prepared p;
  Status s = Prepare(*this, text, length, font, layout, format, &p);
  if (s != Ok) return SetStatus(s);
  cairo_matrix_t inv = p.wp;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return SetStatus(InvalidParameter);
  // An empty layout is reported as a point at the layout origin; other boxes go from page pixels
  // back to world units.
  RectF b = p.layout.box;
  *box = b.Width == 0 && b.Height == 0 ? RectF(layout.X, layout.Y, 0, 0) : TransformBounds(inv, b);
  if (codepointsFitted) {
    // Despite the parameter's name this counts UTF-16 units: a letter followed by a surrogate pair
    // is 2 code points fitted but 1 + 2 = 3 units.
    int units = 0;
    for (size_t i = 0; i < p.layout.fitted && i < p.units.size(); ++i) units += p.units[i];
    *codepointsFitted = units;
  }
  if (linesFilled) *linesFilled = (INT)p.layout.lines.size();
  return Ok;
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const SizeF& layoutSize,
                               const StringFormat* format, SizeF* size, INT* codepointsFitted,
                               INT* linesFilled) const {
  if (!size) return SetStatus(InvalidParameter);
  RectF box;
  Status s = MeasureString(text, length, font, RectF(0, 0, layoutSize.Width, layoutSize.Height), format, &box,
                           codepointsFitted, linesFilled);
  // On failure the caller's size keeps its old value.
  if (s == Ok) *size = SizeF(box.Width, box.Height);
  return s;
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* box) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, box);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               RectF* box) const {
  return MeasureString(text, length, font, layout, nullptr, box);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               RectF* box) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, box);
}

}  // namespace Gdiplus
