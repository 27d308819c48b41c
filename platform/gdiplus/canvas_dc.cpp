// Drawing on a DC. A 32-bit top-down surface in the usual channel order is
// drawn on in place where the DC's clip is one rectangle over the
// primitive's area: cairo gets the surface's own bits clipped to it, so
// nothing is copied. Otherwise the primitive's area only is copied into a
// premultiplied ARGB buffer, drawn on, and copied back inside the DC's clip
// region. A
// 32-bit surface keeps the alpha the drawing leaves (layered windows read
// it); other depths are opaque. A printer DC's page kept as vector
// operations is drawn on through its recording, with the same clipping.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_dc.h"
#include "platform/gdiplus/canvas.h"

namespace Gdiplus {

namespace {

bool SameLayout(const platform::Surface& s) {
  if (s.bpp != 32) return false;
  return !s.masks[0] || (s.masks[0] == 0xFF0000 && s.masks[1] == 0xFF00 && s.masks[2] == 0xFF);
}

// Cairo can address the bits as they are: rows top to bottom, each row
// starting on a pixel boundary.
bool InPlace(const platform::Surface& s) {
  return SameLayout(s) && s.topDown && s.bits && s.width > 0 && s.height > 0 && s.stride % 4 == 0 &&
         reinterpret_cast<uintptr_t>(s.bits) % 4 == 0;
}

class DcSession : public Session {
 public:
  explicit DcSession(HDC hdc) : lock_(hdc, platform::DcLock::kVector) {
    cairo_matrix_init_identity(&base);
    if (!lock_ || !lock_->surf) return;
    surf_ = lock_->surf.get();
    if (lock_->vectorPage) record_ = lock_->vectorPage->Recording();
    clip_ = lock_->ClipSurface();
    limit = clip_.Bounds();
    const platform::DcState& st = lock_->st;
    double sx = 1, sy = 1;
    if (st.mapMode != MM_TEXT && st.winExt.cx && st.winExt.cy) {
      sx = (double)st.vpExt.cx / st.winExt.cx;
      sy = (double)st.vpExt.cy / st.winExt.cy;
    }
    cairo_matrix_init(&base, sx, 0, 0, sy, st.vpOrg.x - st.winOrg.x * sx + lock_->origin.x,
                      st.vpOrg.y - st.winOrg.y * sy + lock_->origin.y);
  }
  ~DcSession() override {
    if (tmp_) cairo_surface_destroy(tmp_);
    if (own_) cairo_surface_destroy(own_);
  }
  bool ok() const { return surf_ != nullptr; }

  cairo_t* Begin(const RECT& want) override {
    RECT a;
    if (!IntersectRects(&a, want, limit)) return nullptr;
    area_ = a;
    if (record_) return Clipped(cairo_create(record_), a);
    // Cairo draws through a clip of several rectangles by another route than
    // through one, with other edge pixels: a clip that is not one rectangle
    // within the area is drawn as before, on a copy of the area.
    if (InPlace(*surf_) && ClipRectsWithin(a) == 1) return BeginInPlace(a);
    return BeginCopy(a);
  }

  void End(cairo_t* cr) override {
    if (cr) cairo_destroy(cr);
    if (record_) return;
    if (own_) {
      cairo_surface_flush(own_);
      lock_.Touch(area_);
      return;
    }
    if (!tmp_) return;
    CopyBack();
    lock_.Touch(area_);
  }

 private:
  cairo_t* BeginInPlace(const RECT& a) {
    if (!own_) {
      own_ = cairo_image_surface_create_for_data(surf_->bits, CAIRO_FORMAT_ARGB32, surf_->width, surf_->height,
                                                 surf_->stride);
      if (cairo_surface_status(own_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(own_);
        own_ = nullptr;
        return BeginCopy(a);
      }
    } else {
      cairo_surface_mark_dirty(own_);
    }
    return Clipped(cairo_create(own_), a);
  }

  // How many rectangles of the clip region lie within the area.
  int ClipRectsWithin(const RECT& a) const {
    int n = 0;
    for (const platform::Region::Band& band : clip_.Bands()) {
      if (band.bottom <= a.top || band.top >= a.bottom) continue;
      for (size_t k = 0; k + 1 < band.xs.size(); k += 2)
        if (band.xs[k] < a.right && band.xs[k + 1] > a.left && ++n > 1) return n;
    }
    return n;
  }

  // Clips a context to the clip region's rectangles within the area; all of
  // them lie on whole pixels, so cairo clips exactly as the copy back would.
  cairo_t* Clipped(cairo_t* cr, const RECT& a) {
    for (const platform::Region::Band& band : clip_.Bands()) {
      int y0 = std::max(band.top, (int)a.top), y1 = std::min(band.bottom, (int)a.bottom);
      if (y0 >= y1) continue;
      for (size_t k = 0; k + 1 < band.xs.size(); k += 2) {
        int x0 = std::max(band.xs[k], (int)a.left), x1 = std::min(band.xs[k + 1], (int)a.right);
        if (x0 < x1) cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      }
    }
    cairo_clip(cr);
    return cr;
  }

  cairo_t* BeginCopy(const RECT& a) {
    int w = a.right - a.left, h = a.bottom - a.top;
    if (tmp_) cairo_surface_destroy(tmp_);
    tmp_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(tmp_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(tmp_);
      tmp_ = nullptr;
      return nullptr;
    }
    cairo_surface_flush(tmp_);
    uint8_t* data = cairo_image_surface_get_data(tmp_);
    int stride = cairo_image_surface_get_stride(tmp_);
    bool same = SameLayout(*surf_);
    for (int y = 0; y < h; ++y) {
      uint32_t* dst = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
      if (same) {
        memcpy(dst, surf_->Row(a.top + y) + (size_t)a.left * 4, (size_t)w * 4);
      } else {
        for (int x = 0; x < w; ++x) {
          COLORREF c = surf_->ToColor(surf_->Get(a.left + x, a.top + y));
          dst[x] = 0xFF000000u | ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
        }
      }
    }
    cairo_surface_mark_dirty(tmp_);
    cairo_surface_set_device_offset(tmp_, -a.left, -a.top);
    return cairo_create(tmp_);
  }

  void CopyBack() {
    cairo_surface_flush(tmp_);
    const uint8_t* data = cairo_image_surface_get_data(tmp_);
    int stride = cairo_image_surface_get_stride(tmp_);
    bool same = SameLayout(*surf_);
    const RECT& a = area_;
    for (int y = a.top; y < a.bottom; ++y) {
      const platform::Region::Band* band = clip_.BandAt(y);
      if (!band) continue;
      const uint32_t* src = reinterpret_cast<const uint32_t*>(data + (size_t)(y - a.top) * stride);
      for (size_t k = 0; k + 1 < band->xs.size(); k += 2) {
        int x0 = std::max(band->xs[k], (int)a.left), x1 = std::min(band->xs[k + 1], (int)a.right);
        if (x0 >= x1) continue;
        if (same) {
          memcpy(surf_->Row(y) + (size_t)x0 * 4, src + (x0 - a.left), (size_t)(x1 - x0) * 4);
        } else {
          for (int x = x0; x < x1; ++x) {
            uint32_t p = src[x - a.left];
            surf_->Put(x, y, surf_->FromColor(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)));
          }
        }
      }
    }
    cairo_surface_destroy(tmp_);
    tmp_ = nullptr;
  }

  platform::DcLock lock_;
  platform::Surface* surf_ = nullptr;
  platform::Region clip_;
  cairo_surface_t* record_ = nullptr;  // a printer page's recording (the page owns it)
  cairo_surface_t* own_ = nullptr;     // the surface's own bits, when drawn in place
  cairo_surface_t* tmp_ = nullptr;     // the copied area otherwise
  RECT area_{0, 0, 0, 0};
};

class DcCanvasImpl : public Canvas {
 public:
  explicit DcCanvasImpl(HDC hdc) : hdc_(hdc) {
    int dx = GetDeviceCaps(hdc, LOGPIXELSX), dy = GetDeviceCaps(hdc, LOGPIXELSY);
    dpiX_ = dx > 0 ? (REAL)dx : 96;
    dpiY_ = dy > 0 ? (REAL)dy : 96;
    if (GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER) display_ = dpiX_ / 100;
  }
  std::unique_ptr<Session> Open(Status* why) override {
    auto s = std::make_unique<DcSession>(hdc_);
    if (!s->ok()) {
      *why = InvalidParameter;
      return nullptr;
    }
    return s;
  }
  REAL DpiX() const override { return dpiX_; }
  REAL DpiY() const override { return dpiY_; }
  REAL DisplayUnit() const override { return display_; }
  HDC Dc() const override { return hdc_; }

 private:
  HDC hdc_;
  REAL dpiX_ = 96, dpiY_ = 96, display_ = 1;
};

}  // namespace

std::shared_ptr<Canvas> DcCanvas(HDC hdc) {
  DWORD t = GetObjectType(hdc);
  if (t != OBJ_DC && t != OBJ_MEMDC) return nullptr;
  return std::make_shared<DcCanvasImpl>(hdc);
}

}  // namespace Gdiplus
