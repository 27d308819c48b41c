// DrawFrameControl: buttons, caption buttons, scroll-bar parts and menu
// glyphs in the classic look. Glyphs are pixel drawings at the platform's
// default sizes, scaled by whole pixels for larger controls.
#include <algorithm>
#include <cstring>

#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"
#include "platform/kernel/replaceable.h"

namespace platform {
namespace {

// Draws the classic button, caption, scroll-bar and menu parts. DrawFrameControl locks the device
// context, wraps it in a Canvas and hands the caller's rectangle and state bits to one painter for
// each control type. Painters of button-like parts call ButtonFrame first and place a glyph in the
// face rectangle it returns, so the frame must be painted before the glyph. Glyphs come from
// constant character grids or, for scroll arrows and the size grip, from arithmetic. The caller's
// rectangle is changed only when DFCS_ADJUSTRECT asks for the face.
COLORREF Sys(int i) { return original::GetSysColor(i); }

// A view of a character grid that lives elsewhere; it owns nothing. The height is passed by hand
// and must match the number of row strings, or Draw reads past the array.
struct Art {
  const char* const* rows;
  int h;
  // Measures only the first row, so the rows of a drawing have to be equally long for centring and
  // mirroring to work.
  int w() const { return (int)strlen(rows[0]); }
};

// Draws the '#' pixels (or those of `key`) of a drawing at (x, y).
void Draw(Canvas& cv, const Art& a, int x, int y, int scale, COLORREF c, char key = '#') {
  for (int j = 0; j < a.h; ++j) {
    const char* row = a.rows[j];
    for (int i = 0; row[i]; ++i) {
      if (row[i] != key) continue;
      // Neighbouring key pixels are merged into one fill. Looking one character ahead is fine at
      // the end of a row because the terminating zero is not the key. With "##....##" at x 10 and
      // scale 2, the fills cover 10 to 14 and 22 to 26.
      int run = i;
      while (row[run + 1] == key) ++run;
      cv.Fill(Rc(x + i * scale, y + j * scale, x + (run + 1) * scale, y + (j + 1) * scale), c);
      i = run;
    }
  }
}

// Drawn 8 x 7. Callers repeat the row count in their Art initialiser, so adding a row here means
// changing that number as well.
const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const kMin[] = {"######", "######"};
const char* const kMax[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                            "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestore[] = {"...######", "...######", "...#....#", "######..#", "######..#",
                                "#....####", "#....#...", "#....#...", "######..."};
const char* const kHelp[] = {"..####..", ".##..##.", ".##..##.", "....##..", "...##...",
                             "...##...", "........", "...##...", "...##..."};
// Shared by check boxes and menus. It is 7 x 7, and CheckBox uses the literal 7 for both
// directions when it centres the tick.
const char* const kCheck[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
const char* const kBullet[] = {".##.", "####", "####", ".##."};
// Points right as stored; Menu mirrors it when the left-pointing form is wanted.
const char* const kMenuArrow[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};

// Radio button rings at 12 x 12: 'o' outer ring, 'i' inner ring, 'w' the
// inside, 'd' the dot.
const char* const kRadio[] = {"....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.",
                              "oiwwwddwwwio", "oiwwddddwwio", "oiwwddddwwio", "oiwwwddwwwio",
                              ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo...."};

// A glyph in its light/dark embossed form for disabled controls.
void Glyph(Canvas& cv, const Art& a, int x, int y, int scale, bool inactive, COLORREF color) {
  // The highlight copy goes down first, one pixel right and down, and the shadow copy covers most
  // of it, leaving a light rim. Swapping the two calls would bury the shadow. The offset stays one
  // pixel at any scale, and the caller's colour is not used here.
  if (inactive) {
    Draw(cv, a, x + 1, y + 1, scale, Sys(COLOR_3DHILIGHT));
    Draw(cv, a, x, y, scale, Sys(COLOR_3DSHADOW));
  } else {
    Draw(cv, a, x, y, scale, color);
  }
}

// Finds the largest whole multiple of the base size that fits both ways. For a 16 x 14 base, 32 x
// 28 gives 2 but 31 x 28 gives 1. The lower limit of 1 also covers tiny or empty rectangles, where
// the glyph may then be larger than its control.
int ScaleFor(const RECT& r, int baseW, int baseH) {
  int w = r.right - r.left, h = r.bottom - r.top;
  return std::max(1, std::min(w / baseW, h / baseH));
}

// A push-button frame; returns the face rectangle.
RECT ButtonFrame(Canvas& cv, const RECT& rc, UINT state) {
  RECT r = rc;
  // Monochrome wins when both it and flat are requested. Zero means the ordinary three-dimensional
  // look, which the tests below rely on.
  UINT look = (state & DFCS_MONO) ? BF_MONO : (state & DFCS_FLAT) ? BF_FLAT : 0;
  HDC hdc = cv.dc().handle();
  if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
    if (look) {
      original::DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | look);
    } else {
      // Pressed: a dark frame inside a black one, flat inside.
      COLORREF outer = Sys(COLOR_WINDOWFRAME), inner = Sys(COLOR_BTNSHADOW);
      // A button that is checked but not held down gets a soft sunken edge; being pushed takes
      // precedence when both bits are set.
      if (state & DFCS_CHECKED && !(state & DFCS_PUSHED)) {
        original::DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_SOFT);
      } else {
        // The horizontal strips own the corners and the vertical ones stop a pixel short, so
        // nothing is painted twice. Two such one-pixel frames take 2 pixels off each side: a 16 x
        // 14 button keeps a 12 x 10 face.
        cv.Fill(Rc(r.left, r.top, r.right, r.top + 1), outer);
        cv.Fill(Rc(r.left, r.bottom - 1, r.right, r.bottom), outer);
        cv.Fill(Rc(r.left, r.top + 1, r.left + 1, r.bottom - 1), outer);
        cv.Fill(Rc(r.right - 1, r.top + 1, r.right, r.bottom - 1), outer);
        r = Rc(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        cv.Fill(Rc(r.left, r.top, r.right, r.top + 1), inner);
        cv.Fill(Rc(r.left, r.bottom - 1, r.right, r.bottom), inner);
        cv.Fill(Rc(r.left, r.top + 1, r.left + 1, r.bottom - 1), inner);
        cv.Fill(Rc(r.right - 1, r.top + 1, r.right, r.bottom - 1), inner);
        r = Rc(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
      }
    }
  } else {
    original::DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_SOFT | look);
  }
  // On a very small control the frame can use up the whole rectangle, leaving no face to fill. The
  // empty rectangle is still returned.
  if (!RectEmpty(r)) {
    if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED) && !look) {
      // A checked push button shows a dithered face.
      Paint p = cv.Solid(0);
      // Turns the solid paint into a 2 x 2 tile. The order a, b, b, a places equal colours on the
      // diagonals, which makes a checkerboard. Solid is used again below to turn system colours
      // into the values the tile holds.
      p.pattern = true;
      p.pw = p.ph = 2;
      uint32_t a = cv.Solid(Sys(COLOR_3DHILIGHT)).solid, b = cv.Solid(Sys(COLOR_BTNFACE)).solid;
      p.pat = {a, b, b, a};
      cv.Fill(r, p);
    } else {
      cv.Fill(r, Sys(look == BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE));
    }
  }
  return r;
}

// Halving the spare space rounds down, so an odd pixel ends up on the right or bottom. The 8 x 7
// close glyph in a 12 x 10 face starts 2 pixels in and 1 down. A pushed button moves its glyph one
// pixel each way, whatever the scale.
void CenteredGlyph(Canvas& cv, const RECT& face, const Art& a, int scale, UINT state, COLORREF color) {
  int w = a.w() * scale, h = a.h * scale;
  int x = face.left + (face.right - face.left - w) / 2, y = face.top + (face.bottom - face.top - h) / 2;
  if (state & DFCS_PUSHED) ++x, ++y;
  Glyph(cv, a, x, y, scale, (state & DFCS_INACTIVE) != 0, color);
}

// A triangle pointing in a direction, centred in `face`.
void Arrow(Canvas& cv, const RECT& button, const RECT& face, int dir, UINT state) {
  int w = face.right - face.left, h = face.bottom - face.top;
  // The base is odd and scales with the button: 7 pixels at 16.
  int side = std::min(button.right - button.left, button.bottom - button.top);
  // Setting the lowest bit keeps the base odd, so the triangle can narrow evenly to a single-pixel
  // tip. A side of 20 gives 140 / 16 = 8, which becomes 9. The size is taken from the whole
  // button, not the face, so it does not depend on the frame.
  int len = std::max(1, (side * 7 / 16) | 1);
  // Each step from the tip widens the triangle by two pixels, so a base of 7 needs 4 steps.
  int depth = (len + 1) / 2;
  bool vertical = dir == DFCS_SCROLLUP || dir == DFCS_SCROLLDOWN;
  int bw = vertical ? len : depth, bh = vertical ? depth : len;
  int x = face.left + (w - bw) / 2, y = face.top + (h - bh) / 2;
  if (state & DFCS_PUSHED) ++x, ++y;
  auto paint = [&](int ox, int oy, COLORREF c) {
    for (int i = 0; i < depth; ++i) {
      // For a base of 7 the spans grow as 1, 3, 5, 7 while the inset shrinks as 3, 2, 1, 0. Down
      // and right arrows use the same numbers but count the position from the far side.
      int from = depth - 1 - i, span = len - 2 * from;  // row i from the tip
      switch (dir) {
        case DFCS_SCROLLUP: cv.Fill(Rc(ox + from, oy + i, ox + from + span, oy + i + 1), c); break;
        case DFCS_SCROLLDOWN: cv.Fill(Rc(ox + from, oy + depth - 1 - i, ox + from + span, oy + depth - i), c); break;
        case DFCS_SCROLLLEFT: cv.Fill(Rc(ox + i, oy + from, ox + i + 1, oy + from + span), c); break;
        // Any other value is drawn as a right arrow, which is why Scroll rejects unknown
        // directions before calling.
        default: cv.Fill(Rc(ox + depth - 1 - i, oy + from, ox + depth - i, oy + from + span), c); break;
      }
    }
  };
  if (state & DFCS_INACTIVE) {
    paint(x + 1, y + 1, Sys(COLOR_3DHILIGHT));
    paint(x, y, Sys(COLOR_3DSHADOW));
  } else {
    paint(x, y, Sys(COLOR_BTNTEXT));
  }
}

// Gives the largest centred square. A 20 x 13 rectangle becomes 13 x 13, moved 3 pixels to the
// right.
RECT Square(const RECT& rc) {
  int w = rc.right - rc.left, h = rc.bottom - rc.top, s = std::min(w, h);
  int x = rc.left + (w - s) / 2, y = rc.top + (h - s) / 2;
  return Rc(x, y, x + s, y + s);
}

BOOL CheckBox(Canvas& cv, const RECT& rc, UINT state) {
  RECT box = Square(rc);
  HDC hdc = cv.dc().handle();
  bool flat = state & (DFCS_FLAT | DFCS_MONO);
  RECT r = box;
  if (flat) {
    COLORREF c = Sys((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    cv.Fill(Rc(r.left, r.top, r.right, r.top + 1), c);
    cv.Fill(Rc(r.left, r.bottom - 1, r.right, r.bottom), c);
    cv.Fill(Rc(r.left, r.top, r.left + 1, r.bottom), c);
    cv.Fill(Rc(r.right - 1, r.top, r.right, r.bottom), c);
    r = Rc(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  } else {
    original::DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  }
  // The third state needs both bits; DFCS_BUTTON3STATE without DFCS_CHECKED is painted as an
  // ordinary empty box.
  bool three = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
  if (three) {
    Paint p = cv.Solid(0);
    p.pattern = true;
    p.pw = p.ph = 2;
    uint32_t a = cv.Solid(Sys(COLOR_3DHILIGHT)).solid, b = cv.Solid(Sys(COLOR_BTNFACE)).solid;
    p.pat = {a, b, b, a};
    // The dithered interior is painted even when DFCS_TRANSPARENT is set. That flag spares the
    // background only for a box that is neither third-state, pushed nor inactive.
    cv.Fill(r, p);
  } else if (!(state & DFCS_TRANSPARENT) || grey) {
    cv.Fill(r, Sys(grey ? COLOR_BTNFACE : COLOR_WINDOW));
  }
  if (state & DFCS_CHECKED) {
    Art a{kCheck, 7};
    // The tick grows with the outer box, 1 at 13 pixels and 2 at 26, but is centred in the
    // interior. A flat 13-pixel box has an 11-pixel interior, so the tick starts 2 pixels in.
    int scale = std::max(1, (box.right - box.left) / 13);
    int x = r.left + (r.right - r.left - 7 * scale) / 2, y = r.top + (r.bottom - r.top - 7 * scale) / 2;
    COLORREF c = (three || (state & DFCS_INACTIVE)) ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_WINDOWTEXT);
    Draw(cv, a, x, y, scale, c);
  }
  return TRUE;
}

BOOL Radio(Canvas& cv, const RECT& rc, UINT state) {
  RECT box = Square(rc);
  int s = box.right - box.left;
  if (s <= 0) return TRUE;
  if (state & DFCS_BUTTONRADIOMASK) {
    // The mask: black where the button is, white around it.
    cv.Fill(box, RGB(255, 255, 255));
    // Uses the same scale and top-left placement as the coloured picture below, so the mask and
    // the image line up pixel for pixel.
    int scale = std::max(1, s / 12);
    for (int ay = 0; ay < 12; ++ay)
      for (int ax = 0; ax < 12; ++ax)
        if (kRadio[ay][ax] != '.')
          cv.Fill(Rc(box.left + ax * scale, box.top + ay * scale, box.left + (ax + 1) * scale, box.top + (ay + 1) * scale),
                  RGB(0, 0, 0));
    return TRUE;
  }
  bool flat = state & (DFCS_FLAT | DFCS_MONO);
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
  // The picture at whole multiples of its 12 pixels, in the top-left of
  // the box as the platform places it.
  int scale = std::max(1, s / 12);
  for (int ay = 0; ay < 12; ++ay) {
    for (int ax = 0; ax < 12; ++ax) {
      char k = kRadio[ay][ax];
      // Splits the rings along the diagonal from bottom-left to top-right. The outer ring pixel at
      // column 9, row 1 sums to 10 and is shaded; the one at column 10, row 2 sums to 12 and is
      // lit.
      bool lit = ax + ay >= 12;  // the lower-right half of a ring
      COLORREF c;
      switch (k) {
        case 'o':
          c = flat ? Sys((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW)
                   : Sys(lit ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
          break;
        case 'i':
          // In the flat look the inner ring takes the colour of the inside, so just one ring stays
          // visible.
          c = flat ? Sys(grey ? COLOR_BTNFACE : COLOR_WINDOW) : Sys(lit ? COLOR_3DLIGHT : COLOR_3DDKSHADOW);
          break;
        case 'w':
        case 'd':
          // Dot pixels of an unchecked button fall through to the background colour, so a repaint
          // also clears an earlier dot.
          if (k == 'd' && (state & DFCS_CHECKED)) {
            c = Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
          } else {
            if ((state & DFCS_TRANSPARENT) && !grey) continue;
            c = Sys(grey ? COLOR_BTNFACE : COLOR_WINDOW);
          }
          break;
        default:
          continue;
      }
      int x = box.left + ax * scale, y = box.top + ay * scale;
      cv.Fill(Rc(x, y, x + scale, y + scale), c);
    }
  }
  return TRUE;
}

BOOL Button(Canvas& cv, LPRECT rc, UINT state) {
  // The low five bits give the kind of button, and a push button must match exactly. The radio
  // kinds are tested as single bits afterwards, and whatever is left, including zero, becomes a
  // check box. Only the push button can report its face back.
  if ((state & 0x1F) == DFCS_BUTTONPUSH) {
    RECT face = ButtonFrame(cv, *rc, state);
    if (state & DFCS_ADJUSTRECT) *rc = face;
    return TRUE;
  }
  if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
    return Radio(cv, *rc, state);
  }
  return CheckBox(cv, *rc, state);
}

BOOL Caption(Canvas& cv, LPRECT rc, UINT state) {
  // The checked bit is removed so that a caption button never gets the dithered face.
  RECT face = ButtonFrame(cv, *rc, state & ~DFCS_CHECKED);
  // The glyphs are drawn for a 16 x 14 button.
  int scale = ScaleFor(*rc, 16, 14);
  COLORREF c = Sys(COLOR_BTNTEXT);
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE: CenteredGlyph(cv, face, Art{kClose, 7}, scale, state, c); break;
    case DFCS_CAPTIONMIN: {
      // The bar sits low in the button.
      Art a{kMin, 2};
      int w = 6 * scale;
      // The bar is centred, then moved left by one glyph pixel and up from the bottom edge. In a
      // 12-pixel-wide face at scale 1 it starts 2 pixels in and leaves 2 free rows beneath it.
      int x = face.left + (face.right - face.left - w) / 2 - scale, y = face.bottom - 3 * scale - 1;
      if (state & DFCS_PUSHED) ++x, ++y;
      Glyph(cv, a, x, y, scale, (state & DFCS_INACTIVE) != 0, c);
      break;
    }
    case DFCS_CAPTIONMAX: CenteredGlyph(cv, face, Art{kMax, 9}, scale, state, c); break;
    case DFCS_CAPTIONRESTORE: CenteredGlyph(cv, face, Art{kRestore, 9}, scale, state, c); break;
    case DFCS_CAPTIONHELP: CenteredGlyph(cv, face, Art{kHelp, 9}, scale, state, c); break;
    // The frame is already on screen by this point, but the caller's rectangle has not been
    // changed.
    default: return FALSE;
  }
  if (state & DFCS_ADJUSTRECT) *rc = face;
  return TRUE;
}

void SizeGrip(Canvas& cv, const RECT& rc, UINT state) {
  if (!(state & DFCS_TRANSPARENT)) cv.Fill(rc, Sys(COLOR_BTNFACE));
  int w = rc.right - rc.left, h = rc.bottom - rc.top, s = std::min(w, h);
  bool right = (state & DFCS_SCROLLSIZEGRIPRIGHT) != 0;  // grip in the bottom-left corner
  COLORREF light = Sys(COLOR_3DHILIGHT), dark = Sys(COLOR_3DSHADOW);
  // Three ridges of one light and two dark diagonal lines.
  for (int k = 1; k < s - 1; ++k) {
    int phase = k % 4;
    if (phase == 0) continue;
    COLORREF c = phase == 1 ? light : dark;
    for (int i = 0; i <= k; ++i) {
      int dx = i, dy = k - i;  // distance from the corner along each axis
      int x = right ? rc.left + dx : rc.right - 1 - dx;
      int y = rc.bottom - 1 - dy;
      if (dx < w && dy < h) cv.Pixel(x, y, c);
    }
  }
}

BOOL Scroll(Canvas& cv, LPRECT rc, UINT state) {
  UINT part = state & 0xFF;
  // The grip is handled before ButtonFrame because it has no frame of its own. It also leaves the
  // caller's rectangle alone.
  if (part == DFCS_SCROLLSIZEGRIP || (state & DFCS_SCROLLSIZEGRIPRIGHT)) {
    SizeGrip(cv, *rc, state);
    return TRUE;
  }
  RECT face = ButtonFrame(cv, *rc, state & ~DFCS_CHECKED);
  // A combo box button is a down arrow in the same frame, so it is mapped before the range check
  // that follows.
  int dir = part == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : (int)part;
  if (dir > DFCS_SCROLLRIGHT) return FALSE;
  Arrow(cv, *rc, face, dir, state);
  if (state & DFCS_ADJUSTRECT) *rc = face;
  return TRUE;
}

// Ignores the pushed, inactive and flat bits: whoever applies the mask picks the colours. The
// background is filled before the glyph kind is checked, so an unknown kind still leaves a white
// rectangle.
BOOL Menu(Canvas& cv, LPRECT rc, UINT state) {
  // Menu glyphs are drawn black on white, for use as a mask.
  cv.Fill(*rc, RGB(255, 255, 255));
  int scale = ScaleFor(*rc, 13, 13);
  COLORREF ink = RGB(0, 0, 0);
  Art a{kCheck, 7};
  switch (state & 0xFF) {
    case DFCS_MENUCHECK: a = Art{kCheck, 7}; break;
    case DFCS_MENUBULLET: a = Art{kBullet, 4}; break;
    case DFCS_MENUARROW:
    case DFCS_MENUARROWRIGHT: a = Art{kMenuArrow, 7}; break;
    default: return FALSE;
  }
  int w = a.w() * scale, h = a.h * scale;
  int x = rc->left + (rc->right - rc->left - w) / 2, y = rc->top + (rc->bottom - rc->top - h) / 2;
  if ((state & 0xFF) == DFCS_MENUARROWRIGHT) {
    // Mirrored, for right-to-left menus.
    for (int j = 0; j < a.h; ++j)
      for (int i = 0; i < a.w(); ++i)
        if (a.rows[j][i] == '#') cv.Fill(Rc(x + (a.w() - 1 - i) * scale, y + j * scale, x + (a.w() - i) * scale, y + (j + 1) * scale), ink);
    return TRUE;
  }
  Draw(cv, a, x, y, scale, ink);
  return TRUE;
}

}  // namespace

namespace original {

// Returns FALSE for a null rectangle, a device context that cannot be locked or an unknown type.
// The lock lasts until return, so ButtonFrame calls DrawEdge on the same handle while it is held.
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  if (!rc) return FALSE;
  DcLock dc(hdc);
  if (!dc) return FALSE;
  Canvas cv(dc);
  switch (type) {
    case DFC_BUTTON: return Button(cv, rc, state);
    case DFC_CAPTION: return Caption(cv, rc, state);
    case DFC_SCROLL: return Scroll(cv, rc, state);
    case DFC_MENU:
    case DFC_POPUPMENU: return Menu(cv, rc, state);
  }
  return FALSE;
}

}  // namespace original
}  // namespace platform

// The parameter list and the argument list have to stay in step with the function above.
PLATFORM_REPLACEABLE("USER32.dll", BOOL, DrawFrameControl, (HDC hdc, LPRECT rc, UINT type, UINT state),
                     (hdc, rc, type, state))
