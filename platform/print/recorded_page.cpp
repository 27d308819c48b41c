// Pages kept as vector operations: a cairo recording surface of the
// printable area in device pixels. GDI+ drawing on a printer DC lands here
// (text as glyphs of its font, shapes as paths, images as images), and the
// job paints the recording into its PDF, where it stays vectors and
// searchable text. A raster of the page is only made when someone needs
// pixels: a GDI call drawing on the page, or a test reading the pages.
#include <cairo.h>

#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/print/print_internal.h"

namespace platform {
namespace print {
namespace {

class RecordedPage : public VectorPage {
 public:
  RecordedPage(int width, int height) {
    cairo_rectangle_t extents{0, 0, (double)std::max(width, 0), (double)std::max(height, 0)};
    recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  }
  ~RecordedPage() override { cairo_surface_destroy(recording_); }

  cairo_surface_t* Recording() const override { return recording_; }

  void Rasterize(Surface& page) const override {
    if (!page.bits || page.bpp != 32 || !page.topDown || page.stride % 4) return;
    cairo_surface_t* target = cairo_image_surface_create_for_data(page.bits, CAIRO_FORMAT_ARGB32, page.width,
                                                                  page.height, page.stride);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, recording_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
  }

 private:
  cairo_surface_t* recording_;
};

}  // namespace

std::shared_ptr<VectorPage> NewRecordedPage(int width, int height) {
  return std::make_shared<RecordedPage>(width, height);
}

}  // namespace print
}  // namespace platform
