// Text: what DrawString draws lies inside what MeasureString reports, lines
// wrap and align in the layout rectangle, and the pixels match GDI's for
// the same font.
#include <cstring>

#include "platform/gdiplus/tests/gdiplus_fixture.h"

using namespace Gdiplus;
using namespace gdiplus_test;

namespace {

class TextTest : public GdiplusTest {};

const WCHAR kTestFace[] = u"TamsTest";  // fixed metrics: 16 pixels high, 8 per half-width character

// The right and bottom of drawn are exclusive, so they compare directly with the box's far edges.
// The 0.01 allows for rounding in the floating-point box.
bool Inside(const RECT& drawn, const RectF& box) {
  return drawn.left >= box.X - 0.01 && drawn.top >= box.Y - 0.01 && drawn.right <= box.GetRight() + 0.01 &&
         drawn.bottom <= box.GetBottom() + 0.01;
}

TEST_F(TextTest, DrawnPixelsLieWithinTheMeasuredBox) {
  StringFormat centred, far, middle;
  centred.SetAlignment(StringAlignmentCenter);
  far.SetAlignment(StringAlignmentFar);
  far.SetLineAlignment(StringAlignmentFar);
  middle.SetLineAlignment(StringAlignmentCenter);
  struct Case {
    const WCHAR* face;
    const WCHAR* text;
    RectF layout;
    const StringFormat* format;
  } cases[] = {
      {kTestFace, u"Hello", RectF(10, 10, 0, 0), nullptr},
      {kTestFace, u"Hello", RectF(10, 10, 150, 40), &centred},
      {kTestFace, u"Hello", RectF(10, 10, 150, 40), &far},
      {kTestFace, u"ab\ncdef", RectF(100, 50, 0, 0), &centred},
      {kTestFace, u"\u4E2D\u6587 text", RectF(10, 10, 150, 60), &middle},
      // The stand-in face's descenders and Han characters are kept in the cell.
      {u"\u5B8B\u4F53", u"\u6B63\u5728\u52A0\u8F7D LOAD 2024 gjpqy", RectF(5, 20, 0, 0), nullptr},
      {u"\u5B8B\u4F53", u"\u6B63\u5728\u52A0\u8F7D", RectF(5, 5, 180, 80), &far},
  };
  for (const Case& c : cases) {
    // A fresh white bitmap for each case, so that the changed area is the ink of this string
    // alone.
    Dib d(200, 100, 0x00FFFFFF);
    Graphics g(d.dc);
    Font font(c.face, 16, FontStyleRegular, UnitPixel);
    SolidBrush black(Color(255, 0, 0, 0));
    RectF box;
    // Measured and drawn with the same text, font, layout and format; otherwise the box would say
    // nothing about the ink.
    ASSERT_EQ(g.MeasureString(c.text, -1, &font, c.layout, c.format, &box), Ok);
    ASSERT_EQ(g.DrawString(c.text, -1, &font, c.layout, c.format, &black), Ok);
    RECT drawn = d.Changed(0xFFFFFF);
    // Without ink there is no area to compare, so this is checked before Inside. A failed ASSERT
    // leaves the whole test, and the cases after it are not run.
    ASSERT_LT(drawn.left, drawn.right) << "nothing drawn";
    EXPECT_TRUE(Inside(drawn, box)) << "drawn " << drawn.left << "," << drawn.top << "-" << drawn.right << ","
                                    << drawn.bottom << " box " << box.X << "," << box.Y << " " << box.Width << "x"
                                    << box.Height;
  }
}

TEST_F(TextTest, AlignmentPlacesTheBoxInTheLayoutRectangle) {
  Dib d(10, 10, 0);
  Graphics g(d.dc);
  Font font(kTestFace, 16, FontStyleRegular, UnitPixel);
  // 16 / 6 is about 2.67, so "abc" at 8 per character measures 24 + 5.33 = 29.33 wide. In a layout
  // 100 wide that puts a centred box at x 35.33 and a far one at 70.67; in a height of 50 the 16
  // pixel line lands at y 17 or 34.
  const REAL pad = 16 / 6.0f;  // the default format's margin on each side
  struct Case {
    StringAlignment h, v;
    REAL x, y;
  } cases[] = {
      {StringAlignmentNear, StringAlignmentNear, 0, 0},
      {StringAlignmentCenter, StringAlignmentCenter, (100 - 24 - 2 * pad) / 2, (50 - 16) / 2.0f},
      {StringAlignmentFar, StringAlignmentFar, 100 - 24 - 2 * pad, 50 - 16},
  };
  for (const Case& c : cases) {
    StringFormat f;
    f.SetAlignment(c.h);
    f.SetLineAlignment(c.v);
    RectF box;
    ASSERT_EQ(g.MeasureString(u"abc", 3, &font, RectF(0, 0, 100, 50), &f, &box), Ok);
    EXPECT_NEAR(box.X, c.x, 0.01) << c.h;
    EXPECT_NEAR(box.Y, c.y, 0.01) << c.v;
    EXPECT_NEAR(box.Width, 24 + 2 * pad, 0.01);
    EXPECT_NEAR(box.Height, 16, 0.01);
  }
}

TEST_F(TextTest, LinesWrapAtBlanksOrBetweenHanCharacters) {
  Dib d(10, 10, 0);
  Graphics g(d.dc);
  Font font(kTestFace, 16, FontStyleRegular, UnitPixel);
  // This format adds no margin at the sides, so the widths expected below are plain sums of
  // character widths.
  const StringFormat* typo = StringFormat::GenericTypographic();
  struct Case {
    const WCHAR* text;
    REAL width;
    int lines;
    REAL widest;
  } cases[] = {
      {u"aaaa bbbb", 100, 1, 72},
      {u"aaaa bbbb", 60, 2, 32},           // breaks at the blank, which is not counted
      {u"aaaabbbb", 36, 2, 32},            // one word longer than the line breaks inside it
      {u"\u4E2D\u6587\u4E2D\u6587", 40, 2, 32},  // full-width characters are 16 wide
      {u"a\n\nb", 100, 3, 8},
  };
  // The blank and the two wrapping widths work out as follows: "aaaa bbbb" is 9 x 8 = 72 wide,
  // fits in 100 and breaks in 60; a width of 36 holds four half-width characters, and 40 holds two
  // full-width ones. In each wrapped case the widest line is 32.
  for (const Case& c : cases) {
    RectF box;
    INT fitted = 0, lines = 0;
    // The layout height of 0 sets no limit, so every line is laid out and only the width decides
    // the breaks.
    ASSERT_EQ(g.MeasureString(c.text, -1, &font, RectF(0, 0, c.width, 0), typo, &box, &fitted, &lines), Ok);
    EXPECT_EQ(lines, c.lines) << c.width;
    EXPECT_NEAR(box.Width, c.widest, 0.01) << c.width;
    // The empty line between two line breaks takes its full 16 pixels too, so "a\n\nb" is 48 high.
    EXPECT_NEAR(box.Height, 16 * c.lines, 0.01);
    // The characters fitted include the blank a line breaks at and the line breaks themselves,
    // though neither adds to the width.
    EXPECT_EQ(fitted, (INT)std::char_traits<char16_t>::length(c.text));
  }
  // A height for one and a half lines shows the part line unless whole lines are asked for.
  INT lines = 0, fitted = 0;
  RectF box;
  g.MeasureString(u"aaaa bbbb cccc", -1, &font, RectF(0, 0, 40, 24), typo, &box, &fitted, &lines);
  EXPECT_EQ(lines, 1);  // the typographic format lays out whole lines only
  // The first line's four letters and the blank after them; the other two words would need lines
  // that a height of 24 cannot hold whole.
  EXPECT_EQ(fitted, 5);
  g.MeasureString(u"aaaa bbbb cccc", -1, &font, RectF(0, 0, 40, 24), nullptr, &box, &fitted, &lines);
  // The default format also counts the second line, of which only the part from 16 to 24 is within
  // the height.
  EXPECT_EQ(lines, 2);
}

TEST_F(TextTest, TextIsClippedToTheLayoutRectangleUnlessNoClip) {
  Font font(kTestFace, 16, FontStyleRegular, UnitPixel);
  SolidBrush black(Color(255, 0, 0, 0));
  for (bool noClip : {false, true}) {
    Dib d(100, 50, 0x00FFFFFF);
    Graphics g(d.dc);
    StringFormat f(noClip ? StringFormatFlagsNoClip : 0);
    // Without wrapping, the text stays on one line of 12 x 8 = 96 pixels, far wider than the
    // layout's 30, so there is something to cut at the right. The height of 8 cuts the 16 pixel
    // line at the bottom.
    f.SetFormatFlags(f.GetFormatFlags() | StringFormatFlagsNoWrap);
    ASSERT_EQ(g.DrawString(u"clipped text", -1, &font, RectF(10, 10, 30, 8), &f, &black), Ok);
    RECT drawn = d.Changed(0xFFFFFF);
    if (noClip) {
      EXPECT_GT(drawn.right, 40);
      EXPECT_GT(drawn.bottom, 18);
    } else {
      EXPECT_GE(drawn.left, 10);
      // Clipped ink ends exactly on the layout's edges, 10 + 30 and 10 + 8.
      EXPECT_EQ(drawn.right, 40);
      EXPECT_EQ(drawn.bottom, 18);
    }
  }
}

TEST_F(TextTest, SameFontGivesTheSamePixelsAsGdi) {
  LOGFONTA lf{};
  // A negative height asks for the size of the em, not of the cell, which is why GetSize is
  // expected to give 16 below.
  lf.lfHeight = -16;
  strcpy(lf.lfFaceName, "TamsTest");
  const char* text = "Ab \xD6\xD0";  // "Ab 中" in GBK
  Dib gdi(120, 40, 0x00FFFFFF), plus(120, 40, 0x00FFFFFF);
  HFONT hf = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(gdi.dc, hf);
  // Only the glyphs are painted, as DrawString does, and no background box behind them. The DC's
  // default text colour is black, matching the brush used on the other bitmap.
  SetBkMode(gdi.dc, TRANSPARENT);
  TextOutA(gdi.dc, 7, 9, text, (int)strlen(text));
  SIZE ext{};
  GetTextExtentPoint32A(gdi.dc, text, (int)strlen(text), &ext);
  // A font must not be deleted while it is selected into a DC, so the old one goes back before
  // DeleteObject at the end.
  SelectObject(gdi.dc, old);

  Font font(plus.dc, &lf);
  ASSERT_TRUE(font.IsAvailable());
  EXPECT_EQ(font.GetSize(), 16);
  Graphics g(plus.dc);
  SolidBrush black(Color(255, 0, 0, 0));
  // The same text as the GBK bytes, where the Han character takes two bytes, so the lengths
  // differ: 5 bytes against 4 wide characters.
  const WCHAR* wide = u"Ab \u4E2D";
  RectF box;
  g.MeasureString(wide, -1, &font, PointF(0, 0), StringFormat::GenericTypographic(), &box);
  EXPECT_EQ(box.Width, ext.cx);
  EXPECT_EQ(box.Height, ext.cy);
  // The typographic format matters here: the default one would move the text right by its margin,
  // and the pixels would no longer line up with TextOutA at (7, 9).
  ASSERT_EQ(g.DrawString(wide, -1, &font, PointF(7, 9), StringFormat::GenericTypographic(), &black), Ok);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(plus.Rgb(x, y), gdi.Rgb(x, y)) << x << "," << y;
  DeleteObject(hf);
}

TEST_F(TextTest, StatusTextOnATransparentBitmapKeepsTheBrushAlpha) {
  // The splash's status line: a font from a LOGFONT, a near-opaque brush,
  // drawn over an image on a fresh bitmap.
  Dib d(64, 32, 0);
  LOGFONTA lf{};
  lf.lfHeight = -12;
  strcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5");  // 宋体
  Font font(d.dc, &lf);
  Graphics g(d.dc);
  SolidBrush brush(Color(254, 200, 255, 200));
  ASSERT_EQ(g.DrawString(u"\u8FDE\u63A5\u6570\u636E\u5E93", -1, &font, RectF(4, 4, 56, 20), nullptr, &brush), Ok);
  int inked = 0;
  uint32_t maxAlpha = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t p = d.At(x, y);
      // Pixels still zero were never drawn on; the checks below concern inked ones only.
      if (!p) continue;
      EXPECT_TRUE(x >= 4 && y >= 4 && x < 60 && y < 24) << x << "," << y;
      // A premultiplied colour cannot exceed its alpha: the brush's red of 200 at alpha 254 is
      // stored as about 199.
      EXPECT_LE((p >> 16) & 0xFF, p >> 24);  // premultiplied
      maxAlpha = std::max(maxAlpha, p >> 24);
      ++inked;
    }
  EXPECT_GT(inked, 20);
  // Fully covered pixels must reach the brush's own alpha, and none may go beyond it to 255.
  EXPECT_EQ(maxAlpha, 254u);
}

TEST_F(TextTest, BadArgumentsAreRefused) {
  Dib d(10, 10, 0);
  Graphics g(d.dc);
  Font font(kTestFace, 16, FontStyleRegular, UnitPixel);
  SolidBrush b(Color(255, 0, 0, 0));
  RectF box;
  EXPECT_EQ(g.DrawString(nullptr, -1, &font, PointF(0, 0), &b), InvalidParameter);
  EXPECT_EQ(g.DrawString(u"x", -1, nullptr, PointF(0, 0), &b), InvalidParameter);
  EXPECT_EQ(g.DrawString(u"x", -1, &font, PointF(0, 0), nullptr), InvalidParameter);
  EXPECT_EQ(g.MeasureString(u"x", -1, &font, PointF(0, 0), nullptr), InvalidParameter);
  // A size of 0 makes the font unavailable, and DrawString then refuses it just as it refuses a
  // null font.
  Font zero(kTestFace, 0);
  EXPECT_FALSE(zero.IsAvailable());
  EXPECT_EQ(g.DrawString(u"x", -1, &zero, PointF(0, 0), &b), InvalidParameter);
  // An unknown family falls back; the family object itself says it is missing.
  FontFamily missing(u"No Such Face");
  EXPECT_FALSE(missing.IsAvailable());
  Font fallback(u"No Such Face", 9);
  EXPECT_TRUE(fallback.IsAvailable());
  EXPECT_EQ(g.MeasureString(u"", 0, &fallback, PointF(3, 4), &box), Ok);
  EXPECT_EQ(box.Width, 0);
}

}  // namespace
