// Draws the toolbar pictures of the toolkit's demonstrations: the ribbon
// demo's 16-pixel strips (one per group, in the order of the group's
// toolbar resource in demos/ribbon_demo.rc), its 32-pixel strip of the
// large buttons, and the standard toolbar of the document demos (the
// command-bars, SDI and docking demos). Each picture is drawn on a 16-unit grid, scaled to its
// size, and written as a 24-bit bitmap whose magenta pixels are the
// transparent ones. Run by hand when a picture changes; the outputs are
// kept with the sources.
//
//   tams_make_demo_art <demos folder>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/res/art/art_shapes.h"

namespace {

// Turns lists of picture names into toolbar bitmaps, one strip of equal cells per file. main walks
// kStrips, makes a clear surface for each entry and has PaintCell draw one named picture into each
// cell. PaintCell finds the drawing function in Painters(), and sets offset, clip and scale before
// calling it, so the drawing code works in a 16 by 16 grid whatever the pixel size. WriteStrip
// then turns the finished surface into a 24-bit file, replacing thinly covered pixels with the
// strip's key colour. The shape helpers share only the cairo context, and leave their colour and
// line width set in it, so raw cairo calls between them must set their own.
const char* const kFont = "DejaVu Sans";

// Channels run from 0 to 1, as cairo_set_source_rgb takes them, not from 0 to 255.
struct Color {
  double r, g, b;
};
constexpr Color kInk{0.23, 0.29, 0.38};
constexpr Color kPaper{1.0, 1.0, 1.0};
constexpr Color kBlue{0.18, 0.44, 0.78};
constexpr Color kLightBlue{0.62, 0.78, 0.95};
constexpr Color kOrange{0.91, 0.54, 0.16};
constexpr Color kGreen{0.29, 0.63, 0.29};
constexpr Color kRed{0.82, 0.23, 0.19};
constexpr Color kYellow{0.95, 0.78, 0.23};
constexpr Color kGrey{0.55, 0.58, 0.62};
constexpr Color kBrown{0.62, 0.42, 0.22};

void Set(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// A box filled and outlined on the unit grid (pixel centres at .5).
void Box(cairo_t* cr, double x, double y, double w, double h, Color fill, Color line = kInk) {
  // The path is inset by half a unit because a stroke spreads half its width to each side. Box(1,
  // 2, 10, 13) runs its path from x 1.5 to 10.5, so the outline covers exactly 1 to 11 and lands
  // on whole pixels at 16-pixel size.
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  Set(cr, fill);
  // Keeps the path after filling, so that the stroke below follows the same edge; a plain
  // cairo_fill would clear it.
  cairo_fill_preserve(cr);
  Set(cr, line);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}
// Covers exactly x to x + w with no outline, so unlike Line it takes whole coordinates for crisp
// edges.
void Fill(cairo_t* cr, double x, double y, double w, double h, Color c) {
  cairo_rectangle(cr, x, y, w, h);
  Set(cr, c);
  cairo_fill(cr);
}
// The stroke is centred on the given points, so a line one unit wide needs a .5 coordinate across
// its direction to fill one pixel row: y = 2.5 covers 2 to 3. A whole coordinate would smear it
// over two rows at 16 pixels.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, Color c, double width = 1) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  Set(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}
void Disc(cairo_t* cr, double x, double y, double r, Color fill, Color line = kInk) {
  // Without this, cairo_arc would draw a straight line from a current point left by earlier calls,
  // such as the one cairo_show_text leaves after a word. The outline adds half a unit to the
  // radius: Disc at (8, 8) with r = 6.5 reaches from 1 to 15.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  Set(cr, fill);
  cairo_fill_preserve(cr);
  Set(cr, line);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}
// Here y is the baseline, not the top of the letters, and size is in grid units, so the text grows
// with the cell like the other shapes.
void Text(cairo_t* cr, const char* text, double x, double y, double size, bool bold, bool italic, Color c) {
  cairo_select_font_face(cr, kFont, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  Set(cr, c);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
}
// A sheet of paper with a folded corner.
void Page(cairo_t* cr, double x, double y, double w, double h) {
  // The fold takes four units off the top right corner. Page(6, 6, 9, 10) cuts from (10.5, 6.5) to
  // (14.5, 10.5), while its outline keeps the same outer bounds as a Box of that size.
  cairo_move_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + w - 4.5, y + 0.5);
  cairo_line_to(cr, x + w - 0.5, y + 4.5);
  cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
  cairo_line_to(cr, x + 0.5, y + h - 0.5);
  cairo_close_path(cr);
  Set(cr, kPaper);
  cairo_fill_preserve(cr);
  Set(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // These two strokes draw the inner edges of the fold; they come after the white fill, which
  // would cover them.
  Line(cr, x + w - 4.5, y + 0.5, x + w - 4.5, y + 4.5, kInk);
  Line(cr, x + w - 4.5, y + 4.5, x + w - 0.5, y + 4.5, kInk);
}
// Text lines: n rows from (x, y), every `step` units, of the given widths.
void Lines(cairo_t* cr, double x, double y, int n, double step, const double* widths, Color c = kInk) {
  // The half unit is added here, so callers pass a whole y. The array must hold at least n widths,
  // since no length is checked. With y = 2, step 3 and n = 5 the rows lie at 2.5, 5.5, 8.5, 11.5
  // and 14.5.
  for (int i = 0; i < n; ++i) Line(cr, x, y + i * step + 0.5, x + widths[i], y + i * step + 0.5, c);
}
void Arrow(cairo_t* cr, double x1, double y1, double x2, double y2, Color c) {
  Line(cr, x1, y1, x2, y2, c, 1.5);
  // The head is built from the shaft's angle, so it turns with any direction. Its tip lies 1.5
  // units past the end point and its back corners 3.5 units from it, at 2.5 radians to each side.
  // Arrow from (1, 8) to (4.5, 8) gets its tip at (6, 8) and its corners near (1.7, 5.9) and (1.7,
  // 10.1), so callers must leave room beyond the end.
  const double a = std::atan2(y2 - y1, x2 - x1);
  cairo_move_to(cr, x2 + std::cos(a) * 1.5, y2 + std::sin(a) * 1.5);
  cairo_line_to(cr, x2 + std::cos(a + 2.5) * 3.5, y2 + std::sin(a + 2.5) * 3.5);
  cairo_line_to(cr, x2 + std::cos(a - 2.5) * 3.5, y2 + std::sin(a - 2.5) * 3.5);
  cairo_close_path(cr);
  Set(cr, c);
  cairo_fill(cr);
}
void Picture(cairo_t* cr, double x, double y, double w, double h) {
  Box(cr, x, y, w, h, kLightBlue);
  // The hills are placed by fractions of the box, so they follow its size, while their feet stay
  // one unit inside it to spare the outline.
  cairo_move_to(cr, x + 1, y + h - 1);
  cairo_line_to(cr, x + w * 0.4, y + h * 0.45);
  cairo_line_to(cr, x + w * 0.6, y + h * 0.7);
  cairo_line_to(cr, x + w * 0.75, y + h * 0.55);
  cairo_line_to(cr, x + w - 1, y + h - 1);
  cairo_close_path(cr);
  Set(cr, kGreen);
  cairo_fill(cr);
  // The position scales with the box but the radius does not: in a 14 by 12 box at (1, 2) the
  // centre falls at about (11.1, 5.6).
  Disc(cr, x + w * 0.72, y + h * 0.3, 1.5, kYellow, kOrange);
}
void Window(cairo_t* cr, double x, double y, double w, double h) {
  Box(cr, x, y, w, h, kPaper);
  // The band starts one unit in and is two units high, so it sits inside the outline that Box has
  // just drawn.
  Fill(cr, x + 1, y + 1, w - 2, 2, kBlue);
}
// The point given is the centre of the lens. The handle runs down to the right from it: for (6, 6)
// it goes from (10, 10) to (14, 14).
void Magnifier(cairo_t* cr, double x, double y) {
  Line(cr, x + 4, y + 4, x + 8, y + 8, kBrown, 2.5);
  Disc(cr, x, y, 4, kLightBlue);
}
void Bubble(cairo_t* cr) {
  RoundedRect(cr, 1.5, 2.5, 13, 8, 2);
  // The tail is a second, open part of the same path. Filling closes it by itself, but the stroke
  // leaves its top side open, where it meets the lower edge of the bubble at y = 10.5.
  cairo_move_to(cr, 4, 10.5);
  cairo_line_to(cr, 3, 14);
  cairo_line_to(cr, 7.5, 10.5);
  Set(cr, kYellow);
  cairo_fill_preserve(cr);
  Set(cr, kOrange);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

using Painter = std::function<void(cairo_t*)>;

// Row widths in grid units for Lines; a call must not ask for more rows than its array has
// entries.
const double kText4[] = {9, 7, 9, 5};
const double kText5[] = {12, 9, 12, 7, 10};

// Every picture, by the name the strips below use.
const std::map<std::string, Painter>& Painters() {
  // Built once, on the first call, and shared by later lookups. The order here has no effect on
  // the files, which follow kStrips, but each name must be unique because a map keeps just one
  // entry per key.
  static const std::map<std::string, Painter> painters = {
      // 开始
      {"paste",
       [](cairo_t* cr) {
         // Later shapes cover earlier ones, so the parts are drawn from back to front: board,
         // clip, then the sheet and its text.
         Box(cr, 1, 2, 10, 13, kBrown);
         Fill(cr, 4, 1, 4, 3, kGrey);
         Page(cr, 6, 6, 9, 10);
         Lines(cr, 8, 10, 3, 2, kText4);
       }},
      {"cut",
       [](cairo_t* cr) {
         Line(cr, 4, 1, 10, 10, kInk, 1.2);
         Line(cr, 12, 1, 6, 10, kInk, 1.2);
         Disc(cr, 4.5, 12.5, 2.2, kPaper, kRed);
         Disc(cr, 11.5, 12.5, 2.2, kPaper, kRed);
       }},
      {"copy",
       [](cairo_t* cr) {
         Page(cr, 1, 1, 9, 11);
         Page(cr, 6, 5, 9, 11);
         Lines(cr, 8, 9, 3, 2, kText4, kBlue);
       }},
      {"painter",
       [](cairo_t* cr) {
         Box(cr, 2, 1, 12, 5, kYellow);
         Line(cr, 14, 3.5, 15.5, 3.5, kInk);
         Line(cr, 15.5, 3.5, 15.5, 8.5, kInk);
         Line(cr, 15.5, 8.5, 8.5, 8.5, kInk);
         Box(cr, 7, 8, 3, 8, kBrown);
       }},
      {"bold", [](cairo_t* cr) { Text(cr, "B", 2.5, 13.5, 14, true, false, kInk); }},
      {"italic", [](cairo_t* cr) { Text(cr, "I", 4, 13.5, 14, true, true, kInk); }},
      {"underline",
       [](cairo_t* cr) {
         Text(cr, "U", 2.5, 12, 12.5, true, false, kInk);
         Line(cr, 3, 14.5, 13, 14.5, kBlue, 1);
       }},
      {"bullets",
       [](cairo_t* cr) {
         for (int i = 0; i < 3; ++i) {
           // Each square is three units high from 2 + 5i, so its middle is 3.5 + 5i, the height of
           // the line beside it.
           Fill(cr, 1, 2 + i * 5, 3, 3, kBlue);
           Line(cr, 6, 3.5 + i * 5, 15, 3.5 + i * 5, kInk);
         }
       }},
      {"numbering",
       [](cairo_t* cr) {
         const char* digits[] = {"1", "2", "3"};
         for (int i = 0; i < 3; ++i) {
           Text(cr, digits[i], 0.5, 5.5 + i * 5, 6, true, false, kBlue);
           Line(cr, 6, 3.5 + i * 5, 15, 3.5 + i * 5, kInk);
         }
       }},
      {"outdent",
       [](cairo_t* cr) {
         const double w[] = {14, 8, 8, 14};
         Lines(cr, 1, 2, 4, 4, w);
         Arrow(cr, 5, 8, 1.5, 8, kBlue);
       }},
      {"indent",
       [](cairo_t* cr) {
         const double w[] = {14, 8, 8, 14};
         Lines(cr, 1, 2, 1, 4, w);
         // The widths start at the second entry (w + 1), so the two middle rows take the width 8
         // and run from x 7 to 15. The separate calls keep the common spacing: rows at 2, then 6
         // and 10, then 14.
         Lines(cr, 7, 6, 2, 4, w + 1);
         Lines(cr, 1, 14, 1, 4, w);
         Arrow(cr, 1, 8, 4.5, 8, kBlue);
       }},
      {"left", [](cairo_t* cr) { const double w[] = {14, 9, 14, 9}; Lines(cr, 1, 2, 4, 4, w); }},
      {"center",
       [](cairo_t* cr) {
         // Both kinds of row have their middle at x = 8: even ones run from 1 to 15, odd ones from
         // 4 to 12.
         for (int i = 0; i < 4; ++i) Line(cr, i % 2 ? 4 : 1, 2.5 + 4 * i, i % 2 ? 12 : 15, 2.5 + 4 * i, kInk);
       }},
      {"right",
       [](cairo_t* cr) {
         for (int i = 0; i < 4; ++i) Line(cr, i % 2 ? 6 : 1, 2.5 + 4 * i, 15, 2.5 + 4 * i, kInk);
       }},
      {"justify", [](cairo_t* cr) { const double w[] = {14, 14, 14, 14}; Lines(cr, 1, 2, 4, 4, w); }},
      {"styles",
       [](cairo_t* cr) {
         Box(cr, 1, 1, 14, 14, kPaper, kGrey);
         Text(cr, "A", 3, 11, 10, true, false, kBlue);
         Line(cr, 3, 13.5, 13, 13.5, kOrange);
       }},
      {"find", [](cairo_t* cr) { Magnifier(cr, 6, 6); }},
      {"replace",
       [](cairo_t* cr) {
         Text(cr, "a", 1, 7, 8, true, false, kBlue);
         Text(cr, "b", 9, 15, 8, true, false, kRed);
         Arrow(cr, 5, 10, 8, 13, kInk);
       }},
      {"select",
       [](cairo_t* cr) {
         cairo_move_to(cr, 4.5, 1.5);
         cairo_line_to(cr, 4.5, 13.5);
         cairo_line_to(cr, 7.5, 10.5);
         cairo_line_to(cr, 10, 15);
         cairo_line_to(cr, 11.5, 14);
         cairo_line_to(cr, 9, 9.5);
         cairo_line_to(cr, 12.5, 9.5);
         cairo_close_path(cr);
         Set(cr, kPaper);
         cairo_fill_preserve(cr);
         Set(cr, kInk);
         cairo_set_line_width(cr, 1);
         cairo_stroke(cr);
       }},
      // The command-bars demo's standard toolbar.
      {"new",
       [](cairo_t* cr) {
         Page(cr, 2, 0, 12, 15);
         Line(cr, 11, 9, 15, 9, kYellow, 2);
         Line(cr, 13, 7, 13, 11, kYellow, 2);
       }},
      {"open",
       [](cairo_t* cr) {
         Box(cr, 0, 3, 7, 3, kYellow, kBrown);
         Box(cr, 0, 5, 14, 9, kYellow, kBrown);
         // The slanted front is drawn last, so that it covers the lower part of the folder's back.
         cairo_move_to(cr, 3.5, 8.5);
         cairo_line_to(cr, 15.5, 8.5);
         cairo_line_to(cr, 12.5, 13.5);
         cairo_line_to(cr, 0.5, 13.5);
         cairo_close_path(cr);
         Set(cr, kOrange);
         cairo_fill_preserve(cr);
         Set(cr, kBrown);
         cairo_set_line_width(cr, 1);
         cairo_stroke(cr);
       }},
      {"save",
       [](cairo_t* cr) {
         Box(cr, 1, 1, 14, 14, kBlue);
         Fill(cr, 4, 2, 8, 5, kPaper);
         Fill(cr, 4, 10, 8, 4, kGrey);
         Fill(cr, 9, 11, 2, 2, kInk);
       }},
      {"about",
       [](cairo_t* cr) {
         Disc(cr, 8, 7.5, 6.5, kBlue, kInk);
         // The letter is made of two rectangles rather than text, which keeps its edges on whole
         // units.
         Fill(cr, 7, 3, 2, 2, kPaper);
         Fill(cr, 7, 6, 2, 6, kPaper);
       }},
      // 插入
      {"cover",
       [](cairo_t* cr) {
         Page(cr, 2, 1, 12, 15);
         Fill(cr, 3, 6, 10, 4, kBlue);
       }},
      {"blank", [](cairo_t* cr) { Page(cr, 2, 1, 12, 15); }},
      {"break",
       [](cairo_t* cr) {
         Box(cr, 3, 0, 10, 6, kPaper);
         Box(cr, 3, 10, 10, 6, kPaper);
         // Dashes start at 1, 4, 7, 10 and 13, each two units long with a gap of one, so the last
         // ends at 15.
         for (int x = 1; x < 15; x += 3) Line(cr, x, 8, x + 2, 8, kBlue);
       }},
      {"table",
       [](cairo_t* cr) {
         Box(cr, 1, 2, 14, 12, kPaper);
         Fill(cr, 1.5, 2.5, 13, 3, kLightBlue);
         for (int x = 5; x < 14; x += 4) Line(cr, x + 0.5, 2.5, x + 0.5, 13.5, kInk);
         // The lines lie at 5.5, 8.5 and 11.5; the first runs along the lower edge of the light
         // header band.
         for (int y = 5; y < 13; y += 3) Line(cr, 1.5, y + 0.5, 14.5, y + 0.5, kInk);
       }},
      {"picture", [](cairo_t* cr) { Picture(cr, 1, 2, 14, 12); }},
      {"clipart",
       [](cairo_t* cr) {
         cairo_move_to(cr, 8, 1);
         // The first tip is set by the move above, so the loop adds the other nine corners, 36
         // degrees apart, and closing the path joins the last to the first.
         for (int i = 1; i < 10; ++i) {
           // Starting from straight up, odd corners lie at radius 3 and even ones at radius 7.
           // Corner 1 is at -54 degrees, about (9.8, 6.1).
           const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3 : 7;
           cairo_line_to(cr, 8 + r * std::cos(a), 8.5 + r * std::sin(a));
         }
         cairo_close_path(cr);
         Set(cr, kYellow);
         cairo_fill_preserve(cr);
         Set(cr, kOrange);
         cairo_set_line_width(cr, 1);
         cairo_stroke(cr);
       }},
      {"shapes",
       [](cairo_t* cr) {
         Box(cr, 1, 1, 9, 9, kLightBlue, kBlue);
         Disc(cr, 10.5, 10.5, 4.5, kOrange, kBrown);
       }},
      {"chart",
       [](cairo_t* cr) {
         // The top and height of each bar add up to 15, so all three stand on the axis stroked at
         // 15.5.
         Fill(cr, 2, 9, 3, 6, kBlue);
         Fill(cr, 6, 4, 3, 11, kOrange);
         Fill(cr, 10, 7, 3, 8, kGreen);
         Line(cr, 1, 15.5, 15, 15.5, kInk);
       }},
      {"textbox",
       [](cairo_t* cr) {
         Box(cr, 1, 2, 14, 12, kPaper, kBlue);
         Text(cr, "A", 3, 11, 8, true, false, kInk);
         const double w[] = {4, 4};
         Lines(cr, 10, 6, 2, 3, w);
       }},
      {"wordart",
       [](cairo_t* cr) {
         Text(cr, "A", 1, 14, 15, true, true, kBlue);
         Line(cr, 3, 15.5, 14, 15.5, kOrange);
       }},
      {"date",
       [](cairo_t* cr) {
         Disc(cr, 8, 8, 6.5, kPaper);
         Line(cr, 8, 8, 8, 3.5, kInk);
         Line(cr, 8, 8, 11, 9.5, kRed);
       }},
      // 视图
      {"layout",
       [](cairo_t* cr) {
         Page(cr, 2, 1, 12, 15);
         Lines(cr, 4, 5, 5, 2, kText5 + 0);
       }},
      {"reading",
       [](cairo_t* cr) {
         Box(cr, 0, 2, 8, 12, kPaper);
         Box(cr, 8, 2, 8, 12, kPaper);
         const double w[] = {4, 4, 4, 3};
         Lines(cr, 2, 5, 4, 2, w, kBlue);
         Lines(cr, 10, 5, 4, 2, w, kBlue);
       }},
      {"outline",
       [](cairo_t* cr) {
         for (int i = 0; i < 4; ++i) {
           const double x = i % 2 ? 5 : 1;
           Fill(cr, x, 2 + i * 4, 2, 2, kBlue);
           Line(cr, x + 3, 3 + i * 4, 15, 3 + i * 4, kInk);
         }
       }},
      {"draft", [](cairo_t* cr) { Lines(cr, 1, 2, 5, 3, kText5); }},
      {"zoom", [](cairo_t* cr) { Magnifier(cr, 6, 6); }},
      {"zoom100",
       [](cairo_t* cr) {
         Magnifier(cr, 6, 6);
         // Drawn after the lens, or its fill would hide the digit.
         Text(cr, "1", 4, 8.5, 6, true, false, kInk);
       }},
      {"newwindow",
       [](cairo_t* cr) {
         Window(cr, 1, 1, 12, 10);
         Line(cr, 12, 9, 12, 16, kGreen, 2);
         Line(cr, 8.5, 12.5, 15.5, 12.5, kGreen, 2);
       }},
      {"arrange",
       [](cairo_t* cr) {
         Window(cr, 1, 1, 14, 7);
         Window(cr, 1, 9, 14, 7);
       }},
      {"split",
       [](cairo_t* cr) {
         Window(cr, 1, 1, 14, 14);
         Line(cr, 1, 8.5, 15, 8.5, kBlue, 1);
       }},
      // 审阅
      {"spelling",
       [](cairo_t* cr) {
         Text(cr, "ABC", 0, 7, 6.5, true, false, kBlue);
         Line(cr, 4, 11, 7, 14, kGreen, 2);
         Line(cr, 7, 14, 14, 7, kGreen, 2);
       }},
      {"count", [](cairo_t* cr) { Text(cr, "123", 0, 11, 7.5, true, false, kInk); }},
      {"comment", [](cairo_t* cr) { Bubble(cr); }},
      {"delete",
       [](cairo_t* cr) {
         Bubble(cr);
         Line(cr, 9, 9, 15, 15, kRed, 2);
         Line(cr, 15, 9, 9, 15, kRed, 2);
       }},
      {"previous",
       [](cairo_t* cr) {
         Bubble(cr);
         Arrow(cr, 15, 13, 9, 13, kBlue);
       }},
      {"next",
       [](cairo_t* cr) {
         Bubble(cr);
         Arrow(cr, 9, 13, 15, 13, kBlue);
       }},
      {"track",
       [](cairo_t* cr) {
         Page(cr, 1, 1, 11, 14);
         Lines(cr, 3, 5, 4, 2, kText4);
         Line(cr, 14.5, 6, 8, 14, kOrange, 2.5);
         Line(cr, 8, 14, 7, 15.5, kInk, 1.2);
       }},
      // 格式 and 排列
      {"brightness",
       [](cairo_t* cr) {
         for (int i = 0; i < 8; ++i) {
           const double a = i * M_PI / 4;
           // The rays run from radius 5 to 7.5, 45 degrees apart. The disc with its outline ends
           // at radius 4, which leaves a gap of one unit between them.
           Line(cr, 8 + 5 * std::cos(a), 8 + 5 * std::sin(a), 8 + 7.5 * std::cos(a), 8 + 7.5 * std::sin(a), kOrange);
         }
         Disc(cr, 8, 8, 3.5, kYellow, kOrange);
       }},
      {"contrast",
       [](cairo_t* cr) {
         Disc(cr, 8, 8, 6.5, kPaper);
         // With y growing downwards, angles turn clockwise, so going from a quarter to three
         // quarters of a turn passes the left side. Closing the path adds the upright edge at x =
         // 8, and radius 6 just meets the inside of the outline.
         cairo_arc(cr, 8, 8, 6, M_PI / 2, 3 * M_PI / 2);
         cairo_close_path(cr);
         Set(cr, kInk);
         cairo_fill(cr);
       }},
      {"recolor",
       [](cairo_t* cr) {
         Disc(cr, 5, 5, 3.5, kRed);
         Disc(cr, 11, 5, 3.5, kGreen);
         Disc(cr, 8, 11, 3.5, kBlue);
       }},
      {"border",
       [](cairo_t* cr) {
         Box(cr, 1, 1, 14, 14, kOrange, kBrown);
         Fill(cr, 4, 4, 8, 8, kLightBlue);
       }},
      {"effects",
       [](cairo_t* cr) {
         // The shadow goes first; the picture ends at 12, so three units of grey stay visible at
         // the right and the bottom.
         Fill(cr, 5, 5, 10, 10, kGrey);
         Picture(cr, 1, 1, 11, 11);
       }},
      {"crop",
       [](cairo_t* cr) {
         // Two L-shaped pairs of lines cross each other and enclose the square from 4.5 to 11.5.
         Line(cr, 4.5, 0, 4.5, 11.5, kInk, 1.5);
         Line(cr, 4.5, 11.5, 16, 11.5, kInk, 1.5);
         Line(cr, 0, 4.5, 11.5, 4.5, kInk, 1.5);
         Line(cr, 11.5, 4.5, 11.5, 16, kInk, 1.5);
       }},
      {"front",
       [](cairo_t* cr) {
         Box(cr, 1, 1, 9, 9, kLightBlue, kGrey);
         Box(cr, 6, 6, 9, 9, kOrange, kBrown);
       }},
      {"back",
       [](cairo_t* cr) {
         // The boxes lie where they do in "front", but the drawing order is reversed, so the blue
         // one covers the overlap from 6 to 10.
         Box(cr, 6, 6, 9, 9, kOrange, kBrown);
         Box(cr, 1, 1, 9, 9, kLightBlue, kBlue);
       }},
      {"align",
       [](cairo_t* cr) {
         Line(cr, 1.5, 0, 1.5, 16, kInk);
         Fill(cr, 3, 2, 10, 4, kBlue);
         Fill(cr, 3, 9, 6, 4, kOrange);
       }},
      {"group",
       [](cairo_t* cr) {
         // One counter places the dashes on all four sides. The last, at 15, is two units long and
         // is cut to one by the cell's clip.
         for (int x = 0; x < 16; x += 3) {
           Fill(cr, x, 0, 2, 1, kInk);
           Fill(cr, x, 15, 2, 1, kInk);
           Fill(cr, 0, x, 1, 2, kInk);
           Fill(cr, 15, x, 1, 2, kInk);
         }
         Box(cr, 3, 3, 6, 6, kLightBlue, kBlue);
         Disc(cr, 10, 10, 3, kOrange, kBrown);
       }},
      {"rotate",
       [](cairo_t* cr) {
         // Leaves a gap of 1.2 radians at the upper right, where the arrow goes. The arc needs no
         // new sub-path, because the context is fresh for each cell and has no current point yet.
         cairo_arc(cr, 8, 8, 5.5, 0.3, 2 * M_PI - 0.9);
         Set(cr, kBlue);
         cairo_set_line_width(cr, 2);
         cairo_stroke(cr);
         Arrow(cr, 11, 2.5, 13.5, 4.5, kBlue);
       }},
  };
  return painters;
}

// The picture `name` drawn at size x size into a cell of the strip.
void PaintCell(cairo_surface_t* strip, int index, int size, int height, const std::string& name) {
  auto it = Painters().find(name);
  if (it == Painters().end()) {
    // An unknown name is reported but does not stop the run: the cell stays clear and is written
    // in the key colour.
    std::fprintf(stderr, "no picture named %s\n", name.c_str());
    return;
  }
  // A new context per cell keeps the clip, transform, font and line settings of one picture from
  // reaching the next.
  cairo_t* cr = cairo_create(strip);
  // Offset and clip are set before the scale, so they count in pixels: cell 3 of a 32-pixel strip
  // starts at 96. The clip keeps shapes that overrun the grid out of the neighbouring cell.
  cairo_translate(cr, index * size, 0);
  cairo_rectangle(cr, 0, 0, size, height);
  cairo_clip(cr);
  // Both axes use the cell's width, so a lower strip is cropped and not squashed: at 16 by 15 the
  // grid's last row falls outside.
  cairo_scale(cr, size / 16.0, size / 16.0);
  it->second(cr);
  cairo_destroy(cr);
}

// The strip as a 24-bit bottom-up bitmap: a pixel at least half covered
// keeps its colour, any other becomes the transparent colour (magenta, or
// the light grey of the classic toolbar bitmaps).
bool WriteStrip(const std::string& path, cairo_surface_t* s, uint32_t transparent) {
  // cairo requires a flush before the pixels are read directly, since drawing may still be
  // pending.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
  // 16. Cells 16 or 32 pixels wide already give multiples of four, so the padding loop below adds
  // nothing for them.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b;
  // Bytes are pushed low end first, as the format wants, so the result does not depend on the
  // machine's byte order.
  auto put16 = [&b](unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  // Written low byte first, this gives the letters B and M that open a bitmap file.
  put16(0x4D42);
  // The whole file size: a 14-byte file header, a 40-byte info header and the rows. Four 16-pixel
  // pictures make 192 bytes a row, so 54 + 192 * 16 = 3126.
  put32(14 + 40 + uint32_t(stride) * uint32_t(h));
  put32(0);
  put32(14 + 40);
  // The info header starts here, with its own size; the order and width of the fields up to the
  // pixel rows are fixed by the format.
  put32(40);
  put32(uint32_t(w));
  // A positive height declares the rows as bottom-up, which must match the downward loop over y
  // below.
  put32(uint32_t(h));
  put16(1);
  put16(24);
  put32(0);
  put32(uint32_t(stride) * uint32_t(h));
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  const uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint32_t v;
      // Copies the pixel as one native 32-bit word, the way cairo stores ARGB32, so the shifts
      // find alpha on top on any byte order.
      std::memcpy(&v, data + y * cairo_image_surface_get_stride(s) + x * 4, 4);
      const unsigned a = v >> 24;
      unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, bl = v & 0xFF;
      // Below 128 of 255 the pixel counts as background. A 24-bit file has no alpha, so a soft
      // edge must become either fully drawn or fully transparent.
      if (a < 128) {
        r = transparent >> 16, g = (transparent >> 8) & 0xFF, bl = transparent & 0xFF;
      } else {
        // cairo stores colours already multiplied by alpha, so this divides it out again: 64 at
        // alpha 128 becomes 64 * 255 / 128 = 127. Alpha is at least 128 here, so the division
        // cannot be by zero, and the limit keeps the result within a byte.
        r = std::min(255u, r * 255 / a), g = std::min(255u, g * 255 / a), bl = std::min(255u, bl * 255 / a);
        // A drawn pixel never takes the transparent colour.
        if ((r << 16 | g << 8 | bl) == transparent) g ^= 1;
      }
      // The format stores the channels as blue, green, red.
      b.push_back(uint8_t(bl));
      b.push_back(uint8_t(g));
      b.push_back(uint8_t(r));
    }
    for (int p = w * 3; p < stride; ++p) b.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  std::printf("wrote %s\n", path.c_str());
  // fclose stands first in the test so that the file is closed even after a short write; an error
  // while it flushes also makes the result false.
  return std::fclose(f) == 0 && ok;
}

// Keys are written as 0xRRGGBB, the layout WriteStrip takes apart and compares with.
constexpr uint32_t kMagentaKey = 0xFF00FF;
constexpr uint32_t kGreyKey = 0xC0C0C0;

// One output file: its name inside the demos folder, the cell width in pixels and the pictures
// from left to right. The last two fields have defaults, so most entries in the table leave them
// out.
struct Strip {
  const char* file;
  int size;
  std::vector<const char*> pictures;
  int height = 0;  // when not square
  uint32_t transparent = kMagentaKey;
};

// The strips, each in the order of its toolbar resource's buttons.
const Strip kStrips[] = {
    {"ribbon_demo_clipboard.bmp", 16, {"paste", "cut", "copy", "painter"}},
    {"ribbon_demo_font.bmp", 16, {"bold", "italic", "underline"}},
    {"ribbon_demo_paragraph.bmp",
     16,
     {"bullets", "numbering", "outdent", "indent", "left", "center", "right", "justify"}},
    {"ribbon_demo_styles.bmp", 16, {"styles"}},
    {"ribbon_demo_editing.bmp", 16, {"find", "replace", "select"}},
    {"ribbon_demo_pages.bmp", 16, {"cover", "blank", "break"}},
    {"ribbon_demo_tables.bmp", 16, {"table"}},
    {"ribbon_demo_illustrations.bmp", 16, {"picture", "clipart", "shapes", "chart"}},
    {"ribbon_demo_text.bmp", 16, {"textbox", "wordart", "date"}},
    {"ribbon_demo_views.bmp", 16, {"layout", "reading", "outline", "draft"}},
    {"ribbon_demo_zoom.bmp", 16, {"zoom", "zoom100"}},
    {"ribbon_demo_window.bmp", 16, {"newwindow", "arrange", "split"}},
    {"ribbon_demo_proofing.bmp", 16, {"spelling", "count"}},
    {"ribbon_demo_comments.bmp", 16, {"comment", "delete", "previous", "next"}},
    {"ribbon_demo_tracking.bmp", 16, {"track"}},
    {"ribbon_demo_adjust.bmp", 16, {"brightness", "contrast", "recolor"}},
    {"ribbon_demo_picture_styles.bmp", 16, {"border", "effects"}},
    {"ribbon_demo_size.bmp", 16, {"crop"}},
    {"ribbon_demo_arrange.bmp", 16, {"front", "back", "align", "group", "rotate"}},
    {"ribbon_demo_large.bmp",
     32,
     {"paste", "styles", "table", "picture", "textbox", "layout", "reading", "zoom", "spelling", "comment", "track",
      "crop", "front", "back"}},
    // The standard toolbar of the document demos (16 x 15, grey behind).
    {"sdi_demo_toolbar.bmp", 16, {"new", "open", "save", "cut", "copy", "paste", "about"}, 15, kGreyKey},
};

}  // namespace

// Returns 2 for a wrong argument count, 1 at the first strip that cannot be written, with later
// ones left undone, and 0 otherwise. The folder must already exist, as fopen does not create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <demos folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  for (const Strip& strip : kStrips) {
    const int n = static_cast<int>(strip.pictures.size());
    // A height of 0 stands for square cells, so the cell size is used instead.
    const int height = strip.height ? strip.height : strip.size;
    // A new ARGB32 surface starts fully transparent, which is why whatever the pictures leave
    // unpainted ends up in the key colour.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n * strip.size, height);
    for (int i = 0; i < n; ++i) PaintCell(s, i, strip.size, height, strip.pictures[size_t(i)]);
    const bool ok = WriteStrip(folder + "/" + strip.file, s, strip.transparent);
    // Released before the result is tested, so the early return does not leak the surface.
    cairo_surface_destroy(s);
    if (!ok) return 1;
  }
  return 0;
}
