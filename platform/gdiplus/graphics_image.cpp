// Drawing images: the part of the image drawn is copied out under the
// image's lock first, so an image can be drawn from several threads (the
// splash is) and onto itself.
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/render.h"

namespace Gdiplus {

namespace {

using Access = GraphicsAccess;

}  // namespace

void ApplyImageAttributes(ImageData& d, const ImageAttributes& a) {
  cairo_surface_flush(d.surf);
  for (int y = 0; y < d.height; ++y) {
    uint32_t* row = d.Row(y);
    for (int x = 0; x < d.width; ++x) {
      ARGB c = Unpremultiply(row[x]);
      int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF, al = c >> 24;
      if (a.hasKey) {
        const Color &lo = a.keyLow, &hi = a.keyHigh;
        if (r >= lo.GetR() && r <= hi.GetR() && g >= lo.GetG() && g <= hi.GetG() && b >= lo.GetB() &&
            b <= hi.GetB()) {
          row[x] = 0;
          continue;
        }
      }
      if (a.hasMatrix) {
        const REAL(*m)[5] = a.matrix.m;
        double in[5] = {r / 255.0, g / 255.0, b / 255.0, al / 255.0, 1};
        int out[4];
        for (int k = 0; k < 4; ++k) {
          double v = 0;
          for (int i = 0; i < 5; ++i) v += in[i] * m[i][k];
          out[k] = (int)std::lround(std::clamp(v, 0.0, 1.0) * 255);
        }
        c = Color::MakeARGB((BYTE)out[3], (BYTE)out[0], (BYTE)out[1], (BYTE)out[2]);
      }
      row[x] = Premultiply(c);
    }
  }
  cairo_surface_mark_dirty(d.surf);
}

namespace {

// The image's size in world units when drawn without a size.
SizeF NaturalSize(const Graphics& g, const ImageData& d) {
  const Graphics::State& st = Access::State(g);
  Canvas* c = Access::GetCanvas(g);
  REAL dpiX = g.GetDpiX(), dpiY = g.GetDpiY();
  double ux = UnitPixels(st.pageUnit, dpiX, c ? c->DisplayUnit() : 1) * st.pageScale;
  double uy = UnitPixels(st.pageUnit, dpiY, c ? c->DisplayUnit() : 1) * st.pageScale;
  // Pixels at the image's resolution, as pixels of the target's, in page units.
  return SizeF((REAL)(d.width * dpiX / d.dpiX / ux), (REAL)(d.height * dpiY / d.dpiY / uy));
}

}  // namespace

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcx, REAL srcy, REAL srcw, REAL srch,
                           Unit srcUnit, const ImageAttributes* attrs, DrawImageAbort abort, VOID* data) {
  auto img = ImageAccess::Data(image);
  if (!img || !img->ok()) return SetStatus(InvalidParameter);
  if (srcUnit != UnitPixel && srcUnit != UnitWorld) return SetStatus(NotImplemented);
  if (!std::isfinite(srcx) || !std::isfinite(srcy) || !std::isfinite(srcw) || !std::isfinite(srch))
    return SetStatus(InvalidParameter);
  if (dest.Width == 0 || dest.Height == 0 || srcw == 0 || srch == 0) return Ok;
  if (abort && abort(data)) return SetStatus(Aborted);
  // Whole source pixels around the requested part, clipped to the image.
  int sx0 = (int)std::floor(std::min(srcx, srcx + srcw)), sy0 = (int)std::floor(std::min(srcy, srcy + srch));
  int sx1 = (int)std::ceil(std::max(srcx, srcx + srcw)), sy1 = (int)std::ceil(std::max(srcy, srcy + srch));
  std::shared_ptr<ImageData> part;
  {
    std::lock_guard<std::recursive_mutex> g(img->lock);
    cairo_surface_flush(img->surf);
    part = img->Copy(sx0, sy0, sx1 - sx0, sy1 - sy0);
  }
  if (!part) return Ok;  // the source lies outside the image
  int px0 = std::max(sx0, 0), py0 = std::max(sy0, 0);
  if (attrs && (attrs->hasKey || attrs->hasMatrix)) ApplyImageAttributes(*part, *attrs);
  double kx = srcw / dest.Width, ky = srch / dest.Height;
  // The part of the destination the copied pixels map to.
  RectF mapped((REAL)(dest.X + (px0 - srcx) / kx), (REAL)(dest.Y + (py0 - srcy) / ky), (REAL)(part->width / kx),
               (REAL)(part->height / ky));
  RectF destN = dest, mappedN = mapped;
  if (destN.Width < 0) destN.X += destN.Width, destN.Width = -destN.Width;
  if (destN.Height < 0) destN.Y += destN.Height, destN.Height = -destN.Height;
  if (mappedN.Width < 0) mappedN.X += mappedN.Width, mappedN.Width = -mappedN.Width;
  if (mappedN.Height < 0) mappedN.Y += mappedN.Height, mappedN.Height = -mappedN.Height;
  RectF area;
  if (!RectF::Intersect(area, destN, mappedN)) return Ok;
  InterpolationMode mode = st_.interpolation;
  return Access::Run(*this, &area, 0, false, [&](cairo_t* cr, const cairo_matrix_t& full) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(part->surf);
    // World -> pattern: into the destination, scaled to source pixels, relative to the copy.
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, srcx - px0, srcy - py0);
    cairo_matrix_scale(&m, kx, ky);
    cairo_matrix_translate(&m, -dest.X, -dest.Y);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    // An unscaled draw on whole pixels copies them as they are.
    // (Device pixels per source pixel are full.xx / kx.)
    bool exact = std::fabs(full.xx - kx) < 1e-9 && std::fabs(full.yy - ky) < 1e-9 && full.xy == 0 && full.yx == 0;
    cairo_filter_t f = CAIRO_FILTER_BILINEAR;
    if (mode == InterpolationModeNearestNeighbor || exact) f = CAIRO_FILTER_NEAREST;
    else if (mode == InterpolationModeHighQuality || mode == InterpolationModeHighQualityBicubic ||
             mode == InterpolationModeHighQualityBilinear || mode == InterpolationModeBicubic)
      f = CAIRO_FILTER_GOOD;
    cairo_pattern_set_filter(p, f);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, area.X, area.Y, area.Width, area.Height);
    cairo_fill(cr);
    return true;
  });
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcw, INT srch, Unit srcUnit,
                           const ImageAttributes* attrs, DrawImageAbort abort, VOID* data) {
  return DrawImage(image, RectF((REAL)dest.X, (REAL)dest.Y, (REAL)dest.Width, (REAL)dest.Height), (REAL)srcx,
                   (REAL)srcy, (REAL)srcw, (REAL)srch, srcUnit, attrs, abort, data);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  auto img = ImageAccess::Data(image);
  if (!img || !img->ok()) return SetStatus(InvalidParameter);
  return DrawImage(image, RectF(x, y, w, h), 0, 0, (REAL)img->width, (REAL)img->height, UnitPixel);
}

Status Graphics::DrawImage(Image* image, const RectF& dest) {
  return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height);
}
Status Graphics::DrawImage(Image* image, const Rect& dest) {
  return DrawImage(image, (REAL)dest.X, (REAL)dest.Y, (REAL)dest.Width, (REAL)dest.Height);
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT w, INT h) {
  return DrawImage(image, (REAL)x, (REAL)y, (REAL)w, (REAL)h);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  auto img = ImageAccess::Data(image);
  if (!img || !img->ok()) return SetStatus(InvalidParameter);
  SizeF s = NaturalSize(*this, *img);
  return DrawImage(image, x, y, s.Width, s.Height);
}
Status Graphics::DrawImage(Image* image, const PointF& p) { return DrawImage(image, p.X, p.Y); }
Status Graphics::DrawImage(Image* image, const Point& p) { return DrawImage(image, (REAL)p.X, (REAL)p.Y); }
Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, (REAL)x, (REAL)y); }

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcw, REAL srch, Unit srcUnit) {
  auto img = ImageAccess::Data(image);
  if (!img || !img->ok()) return SetStatus(InvalidParameter);
  SizeF s = NaturalSize(*this, *img);
  REAL sx = img->width ? s.Width / img->width : 1, sy = img->height ? s.Height / img->height : 1;
  return DrawImage(image, RectF(x, y, srcw * sx, srch * sy), srcx, srcy, srcw, srch, srcUnit);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcw, INT srch, Unit srcUnit) {
  return DrawImage(image, (REAL)x, (REAL)y, (REAL)srcx, (REAL)srcy, (REAL)srcw, (REAL)srch, srcUnit);
}

}  // namespace Gdiplus
