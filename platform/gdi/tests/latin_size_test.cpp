// Latin letters and digits of the face standing for 宋体 (and for the faces
// the system does not have, such as "System") grow with the font: at 12 px
// they keep the figures the dialogs, grids and printed forms are laid out
// for; above it capitals and digits take about 70% of the cell's height, as
// beside full-size Han characters they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/tests/gdi_fixture.h"

namespace {

// The inked columns and rows of a text drawn at (kLeft, kTop).
constexpr int kLeft = 5, kTop = 5;
RECT InkOf(HFONT font, const char* text) {
  PixelSurface s(120, 60);
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, kLeft, kTop, text, (int)strlen(text));
  SelectObject(s.dc, old);
  RECT r{s.w, s.h, 0, 0};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) != kWhite) {
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

TEST(LatinSize, CapitalsAndDigitsScaleWithTheFont) {
  // tallest/shortest: the inked height of "0", "A" and "H"; gap: the blank
  // columns between the "1" and the "0" of "10". At 12 px the figures are
  // exactly those the layouts were made with.
  struct Case {
    int px, weight, shortest, tallest, fewestGap, mostGap;
  } cases[] = {
      {12, FW_NORMAL, 7, 7, 2, 2}, {12, FW_BOLD, 8, 8, 2, 2},     {16, FW_NORMAL, 11, 13, 1, 3},
      {16, FW_BOLD, 11, 13, 1, 3}, {20, FW_NORMAL, 13, 16, 1, 5}, {20, FW_BOLD, 13, 16, 1, 5},
      {24, FW_NORMAL, 16, 19, 1, 5}, {24, FW_BOLD, 16, 19, 1, 5},
  };
  for (const char* face : {"宋体", "System", "Arial Black"})
    for (const Case& c : cases) {
      HFONT f = CreateFontA(-c.px, 0, 0, 0, c.weight, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, face);
      const std::string at = std::string(face) + " " + std::to_string(c.px) + "px weight " + std::to_string(c.weight);
      TEXTMETRICA tm;
      {
        PixelSurface s(4, 4);
        HGDIOBJ old = SelectObject(s.dc, f);
        GetTextMetricsA(s.dc, &tm);
        SelectObject(s.dc, old);
      }
      const int baseline = kTop + tm.tmAscent;
      for (const char* text : {"0", "A", "H"}) {
        const RECT ink = InkOf(f, text);
        EXPECT_GE(ink.bottom - ink.top, c.shortest) << at << " '" << text << "'";
        EXPECT_LE(ink.bottom - ink.top, c.tallest) << at << " '" << text << "'";
        EXPECT_EQ(ink.bottom, baseline) << at << " '" << text << "' stands on the baseline";
        EXPECT_GE(ink.top, kTop) << at << " '" << text << "' stays in the cell";
      }
      const RECT one = InkOf(f, "1"), ten = InkOf(f, "10");
      const RECT zero = InkOf(f, "0");
      const int zeroLeft = zero.left + tm.tmAveCharWidth;  // the "0" of "10", one advance on
      EXPECT_EQ(ten.right, zero.right + tm.tmAveCharWidth) << at;
      EXPECT_GE(zeroLeft - one.right, c.fewestGap) << at << ": the gap in \"10\"";
      EXPECT_LE(zeroLeft - one.right, c.mostGap) << at << ": the gap in \"10\"";
      DeleteObject(f);
    }
}

TEST(LatinSize, DescendersStayInTheCellBelowFullSizeLetters) {
  // Above 12 px the letters are sized by what lies above the baseline; the
  // tails of g, j, p, q, y fold into the descent rather than leaving it.
  for (int px : {13, 16, 20, 24, 32}) {
    HFONT f = CreateFontA(-px, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    const RECT x = InkOf(f, "x");
    for (const char* text : {"g", "j", "p", "q", "y"}) {
      const RECT ink = InkOf(f, text);
      EXPECT_GT(ink.bottom, x.bottom) << px << "px '" << text << "' reaches below the baseline";
      EXPECT_LE(ink.bottom, kTop + px) << px << "px '" << text << "' stays in the cell";
    }
    DeleteObject(f);
  }
}

}  // namespace
