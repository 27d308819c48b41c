#include "app/startup/splash_picture.h"

#include "app/app_api.h"
#include "controls/bitmap_resource.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/user/user.h"

namespace {

// Where the status text is written over the picture, and its colour.
constexpr float kStatusLeft = 32, kStatusTop = 375, kStatusWidth = 300, kStatusHeight = 20;
const Gdiplus::Color kStatusColor(254, 200, 255, 200);

// A memory DC with a bitmap of that size, compatible with the screen;
// false (nothing made) when either cannot be made.
bool MakeMemoryDc(int width, int height, HDC* dc, HBITMAP* bitmap, HGDIOBJ* previous) {
  HDC screen = ::GetDC(nullptr);
  HDC made = ::CreateCompatibleDC(screen);
  HBITMAP bits = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(nullptr, screen);
  if (!made || !bits) {
    if (made) ::DeleteDC(made);
    if (bits) ::DeleteObject(bits);
    return false;
  }
  *previous = ::SelectObject(made, bits);
  *dc = made;
  *bitmap = bits;
  return true;
}

void FreeMemoryDc(HDC dc, HBITMAP bitmap, HGDIOBJ previous) {
  if (dc) {
    if (previous) ::SelectObject(dc, previous);
    ::DeleteDC(dc);
  }
  if (bitmap) ::DeleteObject(bitmap);
}

}  // namespace

SplashPicture::SplashPicture(UINT id, std::vector<CString> texts) {
  // The font is made here, by the thread that frees it with the splash.
  LOGFONTA lf = {};
  HDC screen = ::GetDC(nullptr);
  if (g_Font12.GetSafeHandle() && ::GetObjectA(g_Font12.GetSafeHandle(), sizeof lf, &lf))
    font_ = new Gdiplus::Font(screen, &lf);
  else
    font_ = new Gdiplus::Font(screen);
  ::ReleaseDC(nullptr, screen);
  thread_ = std::thread([this, id, texts = std::move(texts)] { Make(id, texts); });
}

SplashPicture::~SplashPicture() {
  thread_.join();
  delete font_;
  FreeMemoryDc(frameDc_, frameBitmap_, framePrevious_);
  FreeMemoryDc(pictureDc_, pictureBitmap_, picturePrevious_);
}

void SplashPicture::Make(UINT id, const std::vector<CString>& texts) {
  Gdiplus::Bitmap* image = nullptr;
  if (LoadBitmapFromResource(id, "PNG", image) && image && image->GetLastStatus() == Gdiplus::Ok) {
    const int width = static_cast<int>(image->GetWidth()), height = static_cast<int>(image->GetHeight());
    if (width > 0 && height > 0 && MakeMemoryDc(width, height, &pictureDc_, &pictureBitmap_, &picturePrevious_)) {
      if (MakeMemoryDc(width, height, &frameDc_, &frameBitmap_, &framePrevious_)) {
        {
          // Drawn over a cleared bitmap: where the picture is transparent,
          // so is the splash.
          Gdiplus::Graphics graphics(pictureDc_);
          graphics.DrawImage(image, 0, 0, width, height);
        }
        // The decoded picture goes before the glyphs are made, which stay
        // for the run: the heap can give its memory back.
        delete image;
        image = nullptr;
        width_ = width;
        height_ = height;
        for (const CString& text : texts) WriteStatus(text);
      } else {
        FreeMemoryDc(pictureDc_, pictureBitmap_, picturePrevious_);
        pictureDc_ = nullptr;
        pictureBitmap_ = nullptr;
        picturePrevious_ = nullptr;
      }
    }
  }
  delete image;
  std::lock_guard<std::mutex> g(lock_);
  ready_ = true;
  if (tell_) ::PostMessageA(tell_, message_, 0, 0);
}

bool SplashPicture::ReadyElseTell(HWND window, UINT message) {
  std::lock_guard<std::mutex> g(lock_);
  if (ready_) return true;
  tell_ = window;
  message_ = message;
  return false;
}

void SplashPicture::WriteStatus(const CString& status) {
  Gdiplus::Graphics graphics(frameDc_);
  CStringW text(status);
  Gdiplus::SolidBrush brush(kStatusColor);
  Gdiplus::StringFormat format;
  graphics.DrawString(text.GetString(), text.GetLength(), font_,
                      Gdiplus::RectF(kStatusLeft, kStatusTop, kStatusWidth, kStatusHeight), &format, &brush);
}

HDC SplashPicture::Compose(const CString& status) {
  if (!frameDc_) return nullptr;
  ::BitBlt(frameDc_, 0, 0, width_, height_, pictureDc_, 0, 0, SRCCOPY);
  WriteStatus(status);
  return frameDc_;
}
