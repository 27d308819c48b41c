// The face standing for 宋体 keeps every glyph inside its cell, as the real
// font does: text drawn at a point lies within the box its extent reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"

namespace {

HFONT SongTi(int px, int weight) {
  return CreateFontA(-px, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
}

// The box of the pixels that are no longer white (empty when none).
RECT Ink(const PixelSurface& s) {
  RECT r{s.w, s.h, 0, 0};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) != kWhite) {
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

std::string Box(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(CellFont, DescendersAndTallGlyphsStayInTheMeasuredBox) {
  // Descenders, brackets and Han characters whose stand-in glyphs reach
  // past the em cell.
  const char* texts[] = {"g", "gjpqy", "Q[|]$", "国器，。"};
  for (int px : {9, 12, 13, 14, 16, 20, 24, 32})
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (const char* text : texts) {
        PixelSurface s(260, 60);
        HFONT f = SongTi(px, weight);
        HGDIOBJ old = SelectObject(s.dc, f);
        SetBkMode(s.dc, TRANSPARENT);
        const int n = (int)strlen(text);
        SIZE sz;
        ASSERT_TRUE(GetTextExtentPoint32A(s.dc, text, n, &sz));
        TEXTMETRICA tm;
        GetTextMetricsA(s.dc, &tm);
        EXPECT_EQ(tm.tmHeight, px) << "the cell is the em";
        ASSERT_TRUE(TextOutA(s.dc, 5, 7, text, n));
        RECT ink = Ink(s);
        RECT box{5, 7, 5 + sz.cx, 7 + sz.cy};
        EXPECT_TRUE(ink.top >= box.top && ink.bottom <= box.bottom)
            << text << " at " << px << "px weight " << weight << ": ink " << Box(ink) << " box " << Box(box);

        // DrawText at the rectangle it calculated, unclipped.
        s.Fill(kWhite);
        RECT calc{5, 7, 5, 7};
        DrawTextA(s.dc, text, n, &calc, DT_SINGLELINE | DT_CALCRECT);
        DrawTextA(s.dc, text, n, &calc, DT_SINGLELINE | DT_NOCLIP);
        ink = Ink(s);
        EXPECT_TRUE(ink.top >= calc.top && ink.bottom <= calc.bottom)
            << text << " at " << px << "px (DrawText): ink " << Box(ink) << " box " << Box(calc);
        SelectObject(s.dc, old);
        DeleteObject(f);
      }
}

TEST(CellFont, FittedDescenderStillReachesBelowTheBaseline) {
  PixelSurface s(40, 40);
  HFONT f = SongTi(16, FW_NORMAL);
  HGDIOBJ old = SelectObject(s.dc, f);
  TEXTMETRICA tm;
  GetTextMetricsA(s.dc, &tm);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, 5, 5, "g", 1);
  RECT g = Ink(s);
  s.Fill(kWhite);
  TextOutA(s.dc, 5, 5, "a", 1);
  RECT a = Ink(s);
  const int baseline = 5 + tm.tmAscent;
  EXPECT_LE(a.bottom, baseline + 1) << "an 'a' sits on the baseline";
  EXPECT_GT(g.bottom, baseline + 1) << "the 'g' keeps its tail";
  EXPECT_LE(g.bottom, 5 + tm.tmHeight);
  SelectObject(s.dc, old);
  DeleteObject(f);
}

}  // namespace
