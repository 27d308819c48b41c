// The splash's picture, made ready off the user-interface thread.
//
// Decoding the picture, drawing it onto a bitmap of its size and writing
// the first status text over it took the user-interface thread some tens of
// milliseconds in one piece when the splash was made, more on a busy
// machine, and each drawing of the splash drew the picture again. Here a
// thread of its own does that work once, from the moment the splash object
// is made, while the splash's window is made: it decodes and draws the
// picture, makes the frame the splash is composed in and the status text's
// font, and writes the texts the splash will show once, so that their
// glyphs are made. The window shows once the picture is ready; each drawing
// then copies the picture into the frame and writes its status text over
// it.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

namespace Gdiplus {
class Font;
}

class SplashPicture {
 public:
  // Begins making the picture of resource `id` (type "PNG"), and the
  // glyphs of `texts` in the status text's font.
  SplashPicture(UINT id, std::vector<CString> texts);
  // Waits for the making to end.
  ~SplashPicture();
  SplashPicture(const SplashPicture&) = delete;
  SplashPicture& operator=(const SplashPicture&) = delete;

  // Whether the picture is made; when not, `message` is posted to `window`
  // once it is (to the window given last).
  bool ReadyElseTell(HWND window, UINT message);
  // Once made: its size (0 by 0 when it could not be read).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Once made, on one thread at a time: the picture with `status` written
  // over it, in a memory DC of the picture's size, premultiplied as a
  // layered window takes it; null without a picture.
  HDC Compose(const CString& status);

 private:
  void Make(UINT id, const std::vector<CString>& texts);
  void WriteStatus(const CString& status);

  std::mutex lock_;
  bool ready_ = false;
  HWND tell_ = nullptr;
  UINT message_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The picture, and the frame it is composed in.
  HDC pictureDc_ = nullptr;
  HBITMAP pictureBitmap_ = nullptr;
  HGDIOBJ picturePrevious_ = nullptr;
  HDC frameDc_ = nullptr;
  HBITMAP frameBitmap_ = nullptr;
  HGDIOBJ framePrevious_ = nullptr;
  Gdiplus::Font* font_ = nullptr;
  // Started last: it writes the members above until it is joined.
  std::thread thread_;
};
