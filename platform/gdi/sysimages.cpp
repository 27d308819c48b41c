// The system's own icons, cursors and bitmaps, drawn here: the message-box
// icons in 32 and 16 pixel forms, the standard cursors as monochrome AND/XOR
// images with their classic shapes and hot spots, and the OBM_ bitmaps drawn
// with the frame-control painter.
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon_internal.h"
#include "platform/gdi/userdraw.h"

namespace platform {
namespace {

// Channels run from 0 to 1 and are not multiplied by alpha. The default value is fully
// transparent, which the shaders return outside their shape.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

Rgba Col(int r, int g, int b) { return Rgba{r / 255.0, g / 255.0, b / 255.0, 1}; }

// Paints layer over layer in unit coordinates, 4 x 4 samples per pixel.
using Shader = std::function<Rgba(double, double)>;

// Asks the shader for the colour at 16 points in each pixel and averages them, which smooths the
// edges. The coverage becomes the alpha byte, and the 1 bpp mask is cut from the same coverage.
std::shared_ptr<IconData> RenderIcon(int n, const Shader& shade) {
  auto d = std::make_shared<IconData>();
  d->icon = true;
  d->width = d->height = n;
  d->hotSpot = POINT{n / 2, n / 2};
  d->color = NewSurface(n, n, 32);
  d->mask = NewSurface(n, n, 1, 2);
  d->alpha = true;
  d->shared = true;
  const int k = 4;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < k; ++sy)
        for (int sx = 0; sx < k; ++sx) {
          // Samples sit at the centres of the sub-cells: for n = 32 the first is at 0.125 / 32,
          // about 0.004, and never on the pixel's border.
          Rgba c = shade((x + (sx + 0.5) / k) / n, (y + (sy + 0.5) / k) / n);
          // Weighted by alpha, so that transparent samples, which are black, do not darken the
          // edge pixels.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      a /= k * k;
      uint8_t* p = d->color->Row(y) + x * 4;
      // With no coverage the colour bytes keep the zeros of the new surface, and the division
      // below is avoided.
      if (a > 0) {
        // a * k * k is the alpha sum again, so this undoes the weighting. With 8 of 16 samples
        // opaque red, a is 0.5, s is 1/8 and red comes out as 255, while the alpha byte becomes
        // 128.
        double s = 1.0 / (a * k * k);
        p[0] = (uint8_t)std::lround(std::min(1.0, b * s) * 255);
        p[1] = (uint8_t)std::lround(std::min(1.0, g * s) * 255);
        p[2] = (uint8_t)std::lround(std::min(1.0, r * s) * 255);
      }
      p[3] = (uint8_t)std::lround(a * 255);
      // A mask bit of 1 marks the pixel as transparent. Half coverage, 8 samples of 16, still
      // counts as opaque.
      d->mask->Put(x, y, a < 0.5 ? 1 : 0);
    }
  return d;
}

bool InCircle(double x, double y, double cx, double cy, double r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
// Left and top edges belong to the rectangle, right and bottom edges do not.
bool InRect(double x, double y, double l, double t, double r, double b) { return x >= l && x < r && y >= t && y < b; }
// Distance from p to the segment a-b.
double SegDist(double x, double y, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
  // t is the place of the nearest point along the line, 0 at a and 1 at b; a segment of no length
  // uses a itself.
  double t = len > 0 ? ((x - ax) * dx + (y - ay) * dy) / len : 0;
  // Clamping keeps the nearest point on the segment. A test such as SegDist(...) <= 0.07 therefore
  // draws a stroke 0.14 wide with round ends.
  t = std::max(0.0, std::min(1.0, t));
  double px = ax + t * dx - x, py = ay + t * dy - y;
  return std::sqrt(px * px + py * py);
}
// The point is inside when it lies on the same side of the three edges. Both signs are accepted,
// so the corners may be given in either turning direction, and points on an edge count as inside.
bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
  auto side = [&](double x0, double y0, double x1, double y1) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
  double s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// The question mark and the "i" of the balloon icons, in unit coordinates.
bool Question(double x, double y) {
  // The hook of the mark is part of a ring around (cx, cy) with radius r, and w is half the
  // thickness of the stroke.
  double cx = 0.5, cy = 0.38, r = 0.14, w = 0.065;
  double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  double ang = std::atan2(y - cy, x - cx);  // y down: -pi/2 is the top
  // From the left, over the top, round to the lower right.
  if (std::fabs(d - r) <= w && (ang <= 0.9 || ang >= 3.0)) return true;
  // The stem starts where the ring stops, at angle 0.9, about (0.587, 0.490), and runs to (0.5,
  // 0.6). Both ends of this join depend on the 0.9 in the ring test above, so the three uses must
  // change together.
  if (SegDist(x, y, cx + r * std::cos(0.9), cy + r * std::sin(0.9), 0.5, 0.6) <= w) return true;
  if (InCircle(x, y, 0.5, 0.73, 0.065)) return true;
  return false;
}
bool Info(double x, double y) {
  // The dot, the stem, the serif to the left of its top and the foot that sticks out on both
  // sides.
  return InCircle(x, y, 0.5, 0.27, 0.07) || InRect(x, y, 0.44, 0.4, 0.56, 0.74) || InRect(x, y, 0.38, 0.4, 0.56, 0.45) ||
         InRect(x, y, 0.38, 0.69, 0.62, 0.74);
}

// Tests from the outside in, and the first match decides: transparent, then a grey rim 0.04 wide,
// then the glyph, then white. The glyph is asked only inside the rim and so cannot draw over it.
Rgba Balloon(double x, double y, bool (*glyph)(double, double)) {
  if (!InCircle(x, y, 0.5, 0.5, 0.47)) return Rgba{};
  if (!InCircle(x, y, 0.5, 0.5, 0.43)) return Col(96, 96, 96);
  if (glyph(x, y)) return Col(0, 0, 192);
  return Col(255, 255, 255);
}

// Picks the function that RenderIcon samples. The shapes are tested from the outermost inwards, so
// a border is what lies in the outer shape but not in the inner one. SystemIcon lets through only
// 32512 to 32517, which leaves 32512 for the default case.
Shader IconShader(WORD id) {
  switch (id) {
    case 32513:  // hand / error: a red disc with a white cross
      return [](double x, double y) {
        if (!InCircle(x, y, 0.5, 0.5, 0.47)) return Rgba{};
        if (!InCircle(x, y, 0.5, 0.5, 0.43)) return Col(128, 0, 0);
        if (SegDist(x, y, 0.33, 0.33, 0.67, 0.67) <= 0.07 || SegDist(x, y, 0.67, 0.33, 0.33, 0.67) <= 0.07)
          return Col(255, 255, 255);
        return Col(230, 0, 0);
      };
    case 32514:  // question
      return [](double x, double y) { return Balloon(x, y, Question); };
    case 32515:  // exclamation / warning: a yellow triangle with a black mark
      return [](double x, double y) {
        if (!InTriangle(x, y, 0.5, 0.04, 0.97, 0.92, 0.03, 0.92)) return Rgba{};
        if (!InTriangle(x, y, 0.5, 0.12, 0.9, 0.87, 0.1, 0.87)) return Col(0, 0, 0);
        if (SegDist(x, y, 0.5, 0.36, 0.5, 0.62) <= 0.055 || InCircle(x, y, 0.5, 0.75, 0.06)) return Col(0, 0, 0);
        return Col(255, 255, 0);
      };
    case 32516:  // asterisk / information
      return [](double x, double y) { return Balloon(x, y, Info); };
    case 32517:  // the four-colour flag
      return [](double x, double y) {
        // Nearly one full sine period across the width, which moves the flag up or down by at most
        // 0.04.
        double wave = 0.04 * std::sin(x * 6.28);
        double yy = y - wave;
        if (x < 0.08 || x > 0.92 || yy < 0.1 || yy > 0.9) return Rgba{};
        bool left = x < 0.49, top = yy < 0.49;
        // The transparent gaps between the panes, 0.05 wide. The horizontal one is tested on yy,
        // so it follows the wave, while the vertical one stays straight.
        if (std::fabs(x - 0.49) < 0.025 || std::fabs(yy - 0.49) < 0.025) return Rgba{};
        if (top) return left ? Col(240, 64, 32) : Col(64, 176, 48);
        return left ? Col(32, 96, 224) : Col(248, 200, 0);
      };
    default:  // application: a window with a title bar
      return [](double x, double y) {
        if (!InRect(x, y, 0.06, 0.12, 0.94, 0.88)) return Rgba{};
        if (!InRect(x, y, 0.1, 0.16, 0.9, 0.84)) return Col(64, 64, 64);
        if (y < 0.3) return Col(10, 36, 106);
        return Col(255, 255, 255);
      };
  }
}

// Cursor pictures: '.' transparent, 'X' black, 'o' white, '~' inverted.
struct CursorArt {
  // 32 strings of 32 characters from MakeCursor, or empty when the cursor id is unknown.
  std::vector<std::string> rows;
  POINT hot;
};

// The 32 x 32 canvas on which MakeCursor composes a cursor. The 33rd character of a row holds the
// terminator, so that a row can be turned into a string as it stands.
struct Grid {
  char c[32][33];
  Grid() {
    for (auto& r : c) {
      memset(r, '.', 32);
      r[32] = 0;
    }
  }
  // Points outside the grid are dropped, so stamps and lines may run over its edge.
  void Set(int x, int y, char v) {
    if (x >= 0 && y >= 0 && x < 32 && y < 32) c[y][x] = v;
  }
  // Outside the grid reads as transparent, which lets Outline look at the neighbours of border
  // pixels.
  char At(int x, int y) const { return (x >= 0 && y >= 0 && x < 32 && y < 32) ? c[y][x] : '.'; }
  // Draws n rows of art with its top left corner at (x, y). A '.' in the art leaves the pixel
  // below it alone, so pictures can be laid over each other.
  void Stamp(const char* const* art, int n, int x, int y) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; art[j][i]; ++i)
        if (art[j][i] != '.') Set(x + i, y + j, art[j][i]);
  }
  // Steps along the longer axis with both ends included: (7,16) to (25,16) sets 19 pixels. Equal
  // ends set one pixel, and the checks on n avoid a division by zero there.
  void Line(int x0, int y0, int x1, int y1, char v = 'X') {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) Set(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), v);
  }
  // A white rim around every black pixel.
  void Outline() {
    Grid g = *this;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Only transparent pixels can turn white, and only beside an 'X', diagonals included.
        // Inverted pixels neither change nor get a rim.
        if (g.At(x, y) != '.') continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (g.At(x + dx, y + dy) == 'X') c[y][x] = 'o';
      }
  }
};

// The number of rows in these pictures is given by hand in the Stamp calls of MakeCursor, 19 for
// this one, and must be changed there along with the picture.
const char* const kArrow[] = {"X...........", "XX..........", "XoX.........", "XooX........", "XoooX.......",
                              "XooooX......", "XoooooX.....", "XooooooX....", "XoooooooX...", "XooooooooX..",
                              "XoooooXXXXX.", "XooXooX.....", "XoX.XooX....", "XX..XooX....", "X....XooX...",
                              ".....XooX...", "......XooX..", "......XooX..", ".......XX..."};
const char* const kHand[] = {".....XX..........", "....XooX.........", "....XooX.........", "....XooX.........",
                             "....XooX.........", "....XooXXX.......", "....XooXooXXX....", "....XooXooXooXX..",
                             "XX..XooXooXooXoX.", "XoX.XooooooooXooX", "XooXXoooooooooooX", ".XoXooooooooooooX",
                             "..XXooooooooooooX", "...XoooooooooooX.", "...XoooooooooooX.", "....XooooooooooX.",
                             "....XoooooooooX..", ".....XooooooooX..", ".....XooooooooX..", ".....XXXXXXXXXX.."};
const char* const kHourglass[] = {"XXXXXXXXXXXXXXX", "XoooooooooooooX", "XXXXXXXXXXXXXXX", ".XoooooooooooX.",
                                  ".XoooooooooooX.", ".XooXoXoXoXooX.", ".XoooXoXoXoooX.", "..XoooXoXoooX..",
                                  "...XoooXoooX...", "....XoooooX....", ".....XoXoX.....", ".....XoooX.....",
                                  "....XoooooX....", "...XoooXoooX...", "..XoooooooooX..", ".XoooooXoooooX.",
                                  ".XooooXoXooooX.", ".XoooXoXoXoooX.", ".XooXoXoXoXooX.", "XXXXXXXXXXXXXXX",
                                  "XoooooooooooooX", "XXXXXXXXXXXXXXX"};
const char* const kSmallGlass[] = {"XXXXXXX", "XoooooX", ".XoXoX.", "..XoX..", "..XoX..", ".XoooX.", "XoXoXoX",
                                   "XXXXXXX"};
const char* const kQuestion[] = {".XXXX.", "XX..XX", "....XX", "...XX.", "..XX..", "..XX..", "......", "..XX.."};

CursorArt MakeCursor(WORD id) {
  Grid g;
  // The centre is the hot spot of the cursors that set no other, such as the cross and the size
  // arrows.
  POINT hot{16, 16};
  switch (id) {
    case 32512:  // arrow
      g.Stamp(kArrow, 19, 0, 0);
      hot = POINT{0, 0};
      break;
    case 32513:  // I-beam, inverting so it shows on any background
      // The bars at y = 7 and y = 25 leave x = 16 free, and the stem fills that column from 8 to
      // 24 between them. No outline is needed, as inverted pixels show by themselves.
      g.Line(12, 7, 14, 7, '~');
      g.Line(18, 7, 20, 7, '~');
      g.Line(16, 8, 16, 24, '~');
      g.Line(15, 7, 15, 7, '~');
      g.Line(17, 7, 17, 7, '~');
      g.Line(12, 25, 14, 25, '~');
      g.Line(18, 25, 20, 25, '~');
      g.Line(15, 25, 15, 25, '~');
      g.Line(17, 25, 17, 25, '~');
      hot = POINT{16, 16};
      break;
    case 32514:  // hourglass
      g.Stamp(kHourglass, 22, 9, 5);
      hot = POINT{16, 16};
      break;
    case 32515:  // cross
      g.Line(16, 5, 16, 27);
      g.Line(5, 16, 27, 16);
      g.Outline();
      break;
    case 32516:  // up arrow
      // The head grows from one pixel at (16, 4), the hot spot, to 11 pixels at y = 9; the shaft
      // below is 3 wide.
      for (int i = 0; i < 6; ++i) g.Line(16 - i, 4 + i, 16 + i, 4 + i);
      for (int y = 10; y < 26; ++y) g.Line(15, y, 17, y);
      g.Outline();
      hot = POINT{16, 4};
      break;
    case 32640:
    case 32646:  // size all: four heads
      g.Line(16, 6, 16, 26);
      g.Line(6, 16, 26, 16);
      // Each head starts as a single pixel at its tip and is 7 pixels wide three steps further in.
      for (int i = 0; i < 4; ++i) {
        g.Line(16 - i, 6 + i, 16 + i, 6 + i);
        g.Line(16 - i, 26 - i, 16 + i, 26 - i);
        g.Line(6 + i, 16 - i, 6 + i, 16 + i);
        g.Line(26 - i, 16 - i, 26 - i, 16 + i);
      }
      g.Outline();
      break;
    case 32642:  // size NW-SE
    case 32643:  // size NE-SW
      for (int i = 9; i <= 23; ++i) g.Set(id == 32642 ? i : 32 - i, i, 'X');
      for (int y = 8; y <= 24; ++y)
        for (int x = 8; x <= 24; ++x) {
          // Mirrors x about column 16 for NE-SW, so that one test serves both directions: there x
          // = 24 gives mx = 8, and the top right corner is treated as the top left one.
          int mx = id == 32642 ? x : 32 - x;
          // Fills a corner triangle of 21 pixels as an arrow head: those whose steps across and
          // down from the corner add up to 5 or less. The next line does the same at the opposite
          // corner.
          if ((mx - 8) + (y - 8) <= 5 && mx >= 8 && y >= 8) g.Set(x, y, 'X');
          if ((24 - mx) + (24 - y) <= 5 && mx <= 24 && y <= 24) g.Set(x, y, 'X');
        }
      g.Outline();
      break;
    case 32644:  // size W-E
      g.Line(7, 16, 25, 16);
      for (int i = 0; i < 4; ++i) {
        g.Line(7 + i, 16 - i, 7 + i, 16 + i);
        g.Line(25 - i, 16 - i, 25 - i, 16 + i);
      }
      g.Outline();
      break;
    case 32645:  // size N-S
      g.Line(16, 7, 16, 25);
      for (int i = 0; i < 4; ++i) {
        g.Line(16 - i, 7 + i, 16 + i, 7 + i);
        g.Line(16 - i, 25 - i, 16 + i, 25 - i);
      }
      g.Outline();
      break;
    case 32648:  // no: a ring with a slash
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Measured from 15.5, the middle between two pixels, which makes the ring symmetric in a
          // grid of even size.
          double dx = x - 15.5, dy = y - 15.5, d = std::sqrt(dx * dx + dy * dy);
          if (d <= 10.5 && d >= 7.5) g.Set(x, y, 'X');
          // The slash runs from upper left to lower right, 3 pixels across in a row. Its limit of
          // 8 reaches past the ring's inner edge at 7.5, so the two join without a gap.
          if (d < 8 && std::fabs(dx - dy) <= 1.6) g.Set(x, y, 'X');
        }
      g.Outline();
      break;
    case 32649:  // hand
      g.Stamp(kHand, 20, 4, 0);
      // The fingertip: the art's top row begins at column 5 and is stamped 4 pixels to the right.
      hot = POINT{9, 0};
      break;
    case 32650:  // arrow with a small hourglass
      g.Stamp(kArrow, 19, 0, 0);
      g.Stamp(kSmallGlass, 8, 12, 10);
      hot = POINT{0, 0};
      break;
    case 32651: {  // arrow with a question mark
      g.Stamp(kArrow, 19, 0, 0);
      // Drawn on a grid of its own because the arrow carries its white inside already; outlining
      // the shared grid would put a rim around the arrow too.
      Grid q;
      q.Stamp(kQuestion, 8, 14, 6);
      q.Outline();
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (q.At(x, y) != '.' && g.At(x, y) == '.') g.Set(x, y, q.At(x, y));
      hot = POINT{0, 0};
      break;
    }
    default:
      // Empty rows tell SystemCursor that there is no such cursor.
      return CursorArt{{}, POINT{0, 0}};
  }
  CursorArt a;
  for (auto& r : g.c) a.rows.emplace_back(r);
  a.hot = hot;
  return a;
}

// Handles made here stay in the maps and are handed out again, so asking twice for the same image
// gives the same handle.
struct SystemCache {
  std::mutex lock;
  std::map<int, HICON> icons, cursors;
};
SystemCache& Cache() {
  static SystemCache* c = new SystemCache;
  return *c;
}

}  // namespace

HICON SystemIcon(WORD id, int size) {
  if (id < 32512 || id > 32517) return nullptr;
  SystemCache& c = Cache();
  // Held while the icon is drawn as well, so two threads asking for the same one cannot both
  // create it.
  std::lock_guard<std::mutex> g(c.lock);
  // Joins id and size in one number: 32513 at 16 pixels is 32513016. The keys are distinct only
  // for sizes below 1000.
  int key = id * 1000 + size;
  auto it = c.icons.find(key);
  if (it != c.icons.end()) return it->second;
  HICON h = AddIcon(RenderIcon(size, IconShader(id)));
  c.icons[key] = h;
  return h;
}

HCURSOR SystemCursor(WORD id) {
  SystemCache& c = Cache();
  std::lock_guard<std::mutex> g(c.lock);
  auto it = c.cursors.find(id);
  if (it != c.cursors.end()) return it->second;
  CursorArt art = MakeCursor(id);
  // An unknown id is not put in the cache; it gives null again on the next call.
  if (art.rows.empty()) return nullptr;
  auto d = std::make_shared<IconData>();
  d->icon = false;
  d->width = d->height = kCursorSize;
  d->hotSpot = art.hot;
  d->shared = true;
  // Twice the cursor's height, because the AND image fills the upper half and the XOR image the
  // lower.
  d->mask = NewSurface(kCursorSize, 2 * kCursorSize, 1, 2);
  for (int y = 0; y < kCursorSize; ++y)
    for (int x = 0; x < kCursorSize; ++x) {
      // The art is 32 x 32, so kCursorSize must not be larger than that.
      char v = art.rows[(size_t)y][(size_t)x];
      // The AND and XOR bits for each character are: '.' 1 and 0, keeping the screen; 'X' 0 and 0,
      // black; 'o' 0 and 1, white; '~' 1 and 1, inverting the screen.
      d->mask->Put(x, y, (v == '.' || v == '~') ? 1 : 0);              // AND
      d->mask->Put(x, y + kCursorSize, (v == 'o' || v == '~') ? 1 : 0);  // XOR
    }
  HCURSOR h = AddIcon(d);
  c.cursors[id] = h;
  return h;
}

// Draws a new bitmap at each call and keeps no copy, unlike the icons and cursors above. An id not
// listed gives null.
HBITMAP SystemBitmap(WORD id) {
  auto frame = [](int w, int h, const std::vector<std::pair<RECT, std::pair<UINT, UINT>>>& parts) {
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(screen, bmp);
    RECT all{0, 0, w, h};
    // Laid down first, so whatever the controls leave unpainted shows the button face colour.
    original::FillRect(screen, &all, original::GetSysColorBrush(COLOR_BTNFACE));
    for (auto& p : parts) {
      // A copy, since the painter takes a pointer to a rectangle it may change and the parts are
      // const.
      RECT r = p.first;
      original::DrawFrameControl(screen, &r, p.second.first, p.second.second);
    }
    // The bitmap has to leave the DC before it is returned: GDI allows a bitmap to be selected
    // into only one DC at a time.
    SelectObject(screen, old);
    DeleteDC(screen);
    return bmp;
  };
  auto one = [&](int w, int h, UINT type, UINT state) {
    return frame(w, h, {{RECT{0, 0, w, h}, {type, state}}});
  };
  switch (id) {
    case OBM_CLOSE: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    case OBM_REDUCE: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONMIN);
    case OBM_REDUCED: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONMIN | DFCS_PUSHED);
    case OBM_ZOOM: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONMAX);
    case OBM_ZOOMD: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONMAX | DFCS_PUSHED);
    case OBM_RESTORE: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONRESTORE);
    case OBM_RESTORED: return one(16, 14, DFC_CAPTION, DFCS_CAPTIONRESTORE | DFCS_PUSHED);
    case OBM_UPARROW: return one(16, 16, DFC_SCROLL, DFCS_SCROLLUP);
    case OBM_DNARROW: return one(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN);
    case OBM_LFARROW: return one(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT);
    case OBM_RGARROW: return one(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT);
    case OBM_UPARROWD: return one(16, 16, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
    case OBM_DNARROWD: return one(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    case OBM_LFARROWD: return one(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_PUSHED);
    case OBM_RGARROWD: return one(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED);
    case OBM_UPARROWI: return one(16, 16, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
    case OBM_DNARROWI: return one(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    case OBM_LFARROWI: return one(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE);
    case OBM_RGARROWI: return one(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE);
    case OBM_COMBO: return one(16, 16, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    case OBM_SIZE:
    case OBM_BTSIZE: return one(16, 16, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    case OBM_MNARROW: return one(13, 13, DFC_MENU, DFCS_MENUARROW);
    case OBM_CHECK: return one(13, 13, DFC_MENU, DFCS_MENUCHECK);
    case OBM_CHECKBOXES: {
      // Four states across (plain, checked, pushed, pushed and checked) for
      // check boxes, radio buttons and three-state boxes.
      std::vector<std::pair<RECT, std::pair<UINT, UINT>>> parts;
      const UINT rows[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
      const UINT cols[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_CHECKED | DFCS_PUSHED};
      // Cells are 13 pixels square, with the button kind going down and the state across. Row 1,
      // column 2 is a pushed radio button at (26, 13) to (39, 26).
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
          parts.push_back({RECT{c * 13, r * 13, c * 13 + 13, r * 13 + 13}, {DFC_BUTTON, rows[r] | cols[c]}});
      // 4 columns and 3 rows of 13 pixels.
      return frame(52, 39, parts);
    }
  }
  return nullptr;
}

}  // namespace platform
