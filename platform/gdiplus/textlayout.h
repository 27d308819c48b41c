// Breaking a string into lines and placing them in a layout rectangle, the
// way DrawString and MeasureString share. Units are page pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus_font.h"

namespace Gdiplus {

struct TextLine {
  size_t begin = 0, end = 0;  // code points drawn: [begin, end)
  double x = 0, y = 0;        // left edge of the text and top of the line
  double width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  RectF box;           // the measured box, padding included
  size_t fitted = 0;   // code points laid out (separators included)
};

struct TextMetrics {
  double lineHeight = 0;
  double pad = 0;  // on each side of a line
};

// adv: the advance of each code point (line breaks and CRs advance 0).
// A layout rectangle of zero width neither wraps nor aligns within a
// width; the text is placed relative to its left edge (or centred on it,
// or ending at it). Likewise a zero height vertically.
TextLayout LayoutText(const std::u32string& text, const std::vector<int>& adv, const TextMetrics& m,
                      const RectF& rect, const StringFormat& format);

}  // namespace Gdiplus
