// Drawing on an image: straight onto its pixels, under the image's lock.
#include "platform/gdiplus/canvas.h"

namespace Gdiplus {

namespace {

class ImageSession : public Session {
 public:
  explicit ImageSession(std::shared_ptr<ImageData> img) : img_(std::move(img)), guard_(img_->lock) {
    cairo_matrix_init_identity(&base);
    limit = RECT{0, 0, img_->width, img_->height};
  }
  cairo_t* Begin(const RECT& want) override {
    RECT a;
    if (!IntersectRects(&a, want, limit)) return nullptr;
    cairo_t* cr = cairo_create(img_->surf);
    cairo_rectangle(cr, a.left, a.top, a.right - a.left, a.bottom - a.top);
    cairo_clip(cr);
    return cr;
  }
  void End(cairo_t* cr) override {
    if (cr) cairo_destroy(cr);
    // Finishes any drawing cairo has held back while the lock is still held, so that the next
    // reader of the pixels sees it.
    cairo_surface_flush(img_->surf);
  }

 private:
  std::shared_ptr<ImageData> img_;
  // Declared after img_ on purpose: the image must be set before its lock is taken, and on
  // destruction the lock is released before the reference that may be the last one keeping the
  // image alive.
  std::unique_lock<std::recursive_mutex> guard_;
};

class ImageCanvasImpl : public Canvas {
 public:
  explicit ImageCanvasImpl(std::shared_ptr<ImageData> img) : img_(std::move(img)) {}
  std::unique_ptr<Session> Open(Status* why) override {
    // The session comes first because it takes the image's lock, under which `locked` is then
    // read. On failure its destructor releases the lock again.
    auto s = std::make_unique<ImageSession>(img_);
    if (img_->locked) {
      *why = WrongState;
      return nullptr;
    }
    return s;
  }
  REAL DpiX() const override { return img_->dpiX; }
  REAL DpiY() const override { return img_->dpiY; }

 private:
  std::shared_ptr<ImageData> img_;
};

}  // namespace

std::shared_ptr<Canvas> ImageCanvas(std::shared_ptr<ImageData> image) {
  if (!image || !image->ok()) return nullptr;
  return std::make_shared<ImageCanvasImpl>(std::move(image));
}

}  // namespace Gdiplus
