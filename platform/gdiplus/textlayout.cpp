/*
 * Breaks text into lines and places them in a rectangle, using advances the caller has already
 * measured. A first pass cuts the text at line feeds and, when wrapping is on, wherever a line
 * would grow too wide, recording index ranges. The rectangle's height then limits how many ranges
 * are kept, and a second pass measures and aligns those. The order matters, because vertical
 * alignment needs the final line count. No state is kept between calls.
 */
#include "platform/gdiplus/textlayout.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Han characters, kana and full-width forms break anywhere.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

TextLayout LayoutText(const std::u32string& text, const std::vector<int>& adv, const TextMetrics& m,
                      const RectF& rect, const StringFormat& format) {
  TextLayout out;
  INT flags = format.GetFormatFlags();
  bool wrap = rect.Width > 0 && !(flags & StringFormatFlagsNoWrap);
  bool trailing = (flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
  double avail = rect.Width - 2 * m.pad;
  size_t n = text.size();

  struct Raw {
    size_t begin, end, next;
  };
  std::vector<Raw> raw;
  size_t p = 0;
  while (p <= n) {
    size_t e = p;
    while (e < n && text[e] != '\n') ++e;
    // One paragraph [p, e): greedy lines.
    size_t i = p;
    do {
      size_t start = i, lineEnd = e, lastBreak = 0;
      double width = 0;
      bool broke = false;
      for (size_t j = i; j < e; ++j) {
        int a = adv[j];
        // A line takes at least one code point (j > start), so the loop advances even in a
        // rectangle narrower than one character. Blanks never force a break; they may hang past
        // the edge. With avail 50 and advances of 10, "abc defgh" overflows at 'e' and breaks
        // after the blank, giving [0, 4) and then "defgh".
        if (wrap && j > start && width + a > avail + 1e-6 && !IsSpace(text[j])) {
          // With no break opportunity on this line, a long word is cut where it overflows.
          lineEnd = lastBreak > start ? lastBreak : j;
          broke = true;
          break;
        }
        width += a;
        if (IsSpace(text[j]) || BreaksAnywhere(text[j]) || (j + 1 < e && BreaksAnywhere(text[j + 1])))
          lastBreak = j + 1;
      }
      size_t next = broke ? lineEnd : e;
      // A wrapped line's next line starts after the blanks at the break.
      if (broke)
        while (next < e && IsSpace(text[next])) ++next;
      raw.push_back({start, lineEnd, next});
      i = next;
    } while (i < e);
    if (e >= n) break;
    raw.back().next = e + 1;  // the line break belongs to the line before it
    p = e + 1;
  }

  double lh = m.lineHeight;
  size_t maxLines = raw.size();
  if (rect.Height > 0 && lh > 0) {
    double fit = rect.Height / lh;
    // With a height of 50 and lines of 20, fit is 2.5: the line limit keeps 2 whole lines,
    // otherwise a partly visible third stays. The small tolerance stops rounding noise in an exact
    // fit from adding or losing a line.
    size_t cap = (flags & StringFormatFlagsLineLimit) ? (size_t)std::floor(fit + 1e-6) : (size_t)std::ceil(fit - 1e-6);
    maxLines = std::min(maxLines, cap);
  }
  // The first pass records one empty line even for empty text; it is dropped here so that the box
  // comes out empty.
  if (n == 0) maxLines = 0;
  raw.resize(maxLines);

  double total = lh * raw.size();
  double y0 = rect.Y;
  StringAlignment va = format.GetLineAlignment();
  if (va == StringAlignmentCenter) y0 = rect.Y + (rect.Height - total) / 2;
  if (va == StringAlignmentFar) y0 = rect.Y + rect.Height - total;
  StringAlignment ha = format.GetAlignment();
  double minX = 1e300, maxX = -1e300;
  for (size_t k = 0; k < raw.size(); ++k) {
    TextLine line;
    line.begin = raw[k].begin;
    line.end = raw[k].end;
    // Trailing blanks are left out of the width, and so out of the alignment, but line.end still
    // covers them.
    size_t visibleEnd = line.end;
    if (!trailing)
      while (visibleEnd > line.begin && IsSpace(text[visibleEnd - 1])) --visibleEnd;
    for (size_t j = line.begin; j < visibleEnd; ++j) line.width += adv[j];
    double w = line.width;
    if (rect.Width > 0) {
      line.x = ha == StringAlignmentNear    ? rect.X + m.pad
               : ha == StringAlignmentFar   ? rect.X + rect.Width - m.pad - w
                                            : rect.X + (rect.Width - w) / 2;
    } else {
      line.x = ha == StringAlignmentNear ? rect.X + m.pad : ha == StringAlignmentFar ? rect.X - m.pad - w : rect.X - w / 2;
    }
    line.y = y0 + lh * k;
    minX = std::min(minX, line.x - m.pad);
    maxX = std::max(maxX, line.x + w + m.pad);
    out.lines.push_back(line);
    // Ends as the next index of the last line kept, so it counts skipped separators but not lines
    // cut off by the height.
    out.fitted = raw[k].next;
  }
  if (out.lines.empty())
    out.box = RectF(rect.X, rect.Y, 0, 0);
  else
    out.box = RectF((REAL)minX, (REAL)y0, (REAL)(maxX - minX), (REAL)total);
  return out;
}

}  // namespace Gdiplus
