// Drawing on a DC: the pixels a call touches are copied out of the DC's
// surface into a premultiplied ARGB buffer, drawn on, and copied back
// inside the DC's clip region. A 32-bit surface keeps the alpha the drawing
// leaves (layered windows read it); other depths are opaque.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/canvas.h"

namespace Gdiplus {

namespace {

bool Direct(const platform::Surface& s) {
  if (s.bpp != 32) return false;
  return !s.masks[0] || (s.masks[0] == 0xFF0000 && s.masks[1] == 0xFF00 && s.masks[2] == 0xFF);
}

class DcSession : public Session {
 public:
  explicit DcSession(HDC hdc) : lock_(hdc) {
    cairo_matrix_init_identity(&base);
    if (!lock_ || !lock_->surf) return;
    surf_ = lock_->surf.get();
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
  }
  bool ok() const { return surf_ != nullptr; }

  cairo_t* Begin(const RECT& want) override {
    RECT a;
    if (!IntersectRects(&a, want, limit)) return nullptr;
    int w = a.right - a.left, h = a.bottom - a.top;
    cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(t) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(t);
      return nullptr;
    }
    cairo_surface_flush(t);
    uint8_t* data = cairo_image_surface_get_data(t);
    int stride = cairo_image_surface_get_stride(t);
    bool direct = Direct(*surf_);
    for (int y = 0; y < h; ++y) {
      uint32_t* dst = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
      if (direct) {
        memcpy(dst, surf_->Row(a.top + y) + (size_t)a.left * 4, (size_t)w * 4);
      } else {
        for (int x = 0; x < w; ++x) {
          COLORREF c = surf_->ToColor(surf_->Get(a.left + x, a.top + y));
          dst[x] = 0xFF000000u | ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
        }
      }
    }
    cairo_surface_mark_dirty(t);
    cairo_surface_set_device_offset(t, -a.left, -a.top);
    if (tmp_) cairo_surface_destroy(tmp_);
    tmp_ = t;
    area_ = a;
    return cairo_create(t);
  }

  void End(cairo_t* cr) override {
    if (cr) cairo_destroy(cr);
    if (!tmp_) return;
    cairo_surface_flush(tmp_);
    const uint8_t* data = cairo_image_surface_get_data(tmp_);
    int stride = cairo_image_surface_get_stride(tmp_);
    bool direct = Direct(*surf_);
    const RECT& a = area_;
    for (int y = a.top; y < a.bottom; ++y) {
      const platform::Region::Band* band = clip_.BandAt(y);
      if (!band) continue;
      const uint32_t* src = reinterpret_cast<const uint32_t*>(data + (size_t)(y - a.top) * stride);
      for (size_t k = 0; k + 1 < band->xs.size(); k += 2) {
        int x0 = std::max(band->xs[k], (int)a.left), x1 = std::min(band->xs[k + 1], (int)a.right);
        if (x0 >= x1) continue;
        if (direct) {
          memcpy(surf_->Row(y) + (size_t)x0 * 4, src + (x0 - a.left), (size_t)(x1 - x0) * 4);
        } else {
          for (int x = x0; x < x1; ++x) {
            uint32_t p = src[x - a.left];
            surf_->Put(x, y, surf_->FromColor(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)));
          }
        }
      }
    }
    lock_.Touch(a);
    cairo_surface_destroy(tmp_);
    tmp_ = nullptr;
  }

 private:
  platform::DcLock lock_;
  platform::Surface* surf_ = nullptr;
  platform::Region clip_;
  cairo_surface_t* tmp_ = nullptr;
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
