// The clipboard shared with the desktop. A screen back end that reaches the
// desktop's clipboard installs itself here; text set on the clipboard is then
// offered to the desktop's other programs (as UTF-8), and text another
// program put there is what the clipboard's text forms read. Other formats
// (bitmaps, registered formats) stay in the process. Without a back end (the
// headless screen) the clipboard is the process's own.
//
// The clipboard calls the back end from the thread that uses the clipboard,
// never holding a lock of its own.
#pragma once

#include <string>

namespace platform::display {

class DesktopClipboard {
 public:
  virtual ~DesktopClipboard() = default;
  // Offers text (UTF-8; empty when the clipboard holds no text) to the
  // desktop's other programs.
  virtual void OfferText(const std::string& utf8) = 0;
  // The desktop's text now (UTF-8). False when it cannot be read; an empty
  // text when the desktop holds none.
  virtual bool ReadText(std::string* utf8) = 0;
};

// Null removes it. The back end must outlive its installation.
void SetDesktopClipboard(DesktopClipboard* clipboard);

}  // namespace platform::display
