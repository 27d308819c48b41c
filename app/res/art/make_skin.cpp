// Draws the images of the program's skin package "Tarnwell" (the red look
// of the scheme NormalRed.ini): window captions, frames and caption
// buttons, buttons, check boxes and radio buttons, scroll-bar parts, menu
// parts, tabs, header items, the combo-box button, toolbar buttons, spin
// arrows, track-bar thumbs and progress parts. Each image holds all state
// frames of a part one above the other, at the sizes the scheme's sizing
// margins expect, as 32-bit PNG files with straight alpha. A few small
// glyph images are opaque on magenta, the scheme's transparent key.
// Run by hand when a picture changes; the outputs are kept with the
// sources.
//
//   tams_make_skin <package folder>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "app/res/art/art_shapes.h"

namespace {

struct Rgb {
  double r, g, b;
};
constexpr Rgb Hex(unsigned v) { return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0}; }
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The palette of the red look.
const Rgb kCrimsonTop = Hex(0xC23246);
const Rgb kCrimson = Hex(0xA81E32);
const Rgb kCrimsonDeep = Hex(0x7E1222);
const Rgb kRoseTop = Hex(0xD9B5BA);
const Rgb kRose = Hex(0xC9A3A8);
const Rgb kRoseDeep = Hex(0xAE868C);
const Rgb kFace = Hex(0xF5ECEC);
const Rgb kFaceLight = Hex(0xFFFAFA);
const Rgb kBorder = Hex(0xB88F96);
const Rgb kBorderDark = Hex(0x8C5A62);
const Rgb kHot = Hex(0xF7D5DA);
const Rgb kHotBorder = Hex(0xD0586A);
const Rgb kPressed = Hex(0xE2A9B2);
const Rgb kDisabled = Hex(0xEDE6E6);
const Rgb kDisabledBorder = Hex(0xCDBFC1);
const Rgb kDisabledInk = Hex(0xB5A5A8);
const Rgb kInk = Hex(0x3A1A20);
const Rgb kWhite = Hex(0xFFFFFF);
const Rgb kMagenta = Hex(0xFF00FF);

// The split button's arrow: seven pixels wide at its top, four rows tall.
constexpr int kSplitArrowWidth = 7;
constexpr int kSplitArrowHeight = 4;
// The spin buttons' arrows: across and along the way they point.
constexpr int kSpinArrowAcross = 7;
constexpr int kSpinArrowAlong = 4;

// A frame painter: (context, frame index, width, height).
using Frame = std::function<void(cairo_t*, int, double, double)>;

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The PNG without its background-colour chunk: a reader that composites
// onto that colour would lose the alpha channel the skin needs.
std::string WithoutBackground(const std::string& png) {
  std::string out = png.substr(0, 8);
  for (size_t at = 8; at + 12 <= png.size();) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(png.data()) + at;
    const size_t length = ((size_t)p[0] << 24) | ((size_t)p[1] << 16) | ((size_t)p[2] << 8) | p[3];
    const size_t chunk = length + 12;
    if (png.compare(at + 4, 4, "bKGD") != 0) out += png.substr(at, chunk);
    at += chunk;
  }
  return out;
}

// Writes `frames` frames of w x h one above the other.
bool Strip(const std::string& path, int w, int h, int frames, const Frame& paint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * frames);
  cairo_t* cr = cairo_create(s);
  for (int i = 0; i < frames; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 0, h * i);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    paint(cr, i, w, h);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  std::string png;
  bool ok = cairo_surface_write_to_png_stream(s, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  if (ok) {
    png = WithoutBackground(png);
    FILE* f = std::fopen(path.c_str(), "wb");
    ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f) ok = std::fclose(f) == 0 && ok;
  }
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", path.c_str());
  return ok;
}

void Color(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void Gradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// A rounded panel with a vertical gradient and a one-pixel border.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb border) {
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  Gradient(cr, 0, y, 0, y + h, top, bottom);
  cairo_fill_preserve(cr);
  Color(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The look of a control in one of its states.
struct Look {
  Rgb top, bottom, border, ink;
};
Look Normal() { return {kFaceLight, Hex(0xEEDDDF), kBorder, kInk}; }
Look Hot() { return {Hex(0xFFF0F2), kHot, kHotBorder, kInk}; }
Look Pressed() { return {kPressed, Hex(0xF0C8CF), kCrimson, kInk}; }
Look Disabled() { return {kDisabled, kDisabled, kDisabledBorder, kDisabledInk}; }

// ---- Glyphs ----

void Triangle(cairo_t* cr, double cx, double cy, double size, int direction, Rgb ink) {
  // direction: 0 up, 1 down, 2 left, 3 right.
  const double s = size / 2;
  cairo_new_path(cr);
  switch (direction) {
    case 0: cairo_move_to(cr, cx - s, cy + s / 2); cairo_line_to(cr, cx + s, cy + s / 2); cairo_line_to(cr, cx, cy - s / 2); break;
    case 1: cairo_move_to(cr, cx - s, cy - s / 2); cairo_line_to(cr, cx + s, cy - s / 2); cairo_line_to(cr, cx, cy + s / 2); break;
    case 2: cairo_move_to(cr, cx + s / 2, cy - s); cairo_line_to(cr, cx + s / 2, cy + s); cairo_line_to(cr, cx - s / 2, cy); break;
    default: cairo_move_to(cr, cx - s / 2, cy - s); cairo_line_to(cr, cx - s / 2, cy + s); cairo_line_to(cr, cx + s / 2, cy); break;
  }
  cairo_close_path(cr);
  Color(cr, ink);
  cairo_fill(cr);
}

void Cross(cairo_t* cr, double cx, double cy, double s, double width, Rgb ink) {
  Color(cr, ink);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx - s, cy - s);
  cairo_line_to(cr, cx + s, cy + s);
  cairo_move_to(cr, cx + s, cy - s);
  cairo_line_to(cr, cx - s, cy + s);
  cairo_stroke(cr);
}

void Check(cairo_t* cr, double x, double y, double s, Rgb ink) {
  Color(cr, ink);
  cairo_set_line_width(cr, s * 0.18);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, x + s * 0.18, y + s * 0.52);
  cairo_line_to(cr, x + s * 0.42, y + s * 0.76);
  cairo_line_to(cr, x + s * 0.84, y + s * 0.24);
  cairo_stroke(cr);
}

// Caption-button glyphs: 0 close, 1 maximise, 2 restore, 3 minimise, 4 help.
void CaptionGlyph(cairo_t* cr, int kind, double w, double h, Rgb ink, double line) {
  const double cx = w / 2, cy = h / 2, s = std::min(w, h) * 0.2;
  cairo_set_line_width(cr, line);
  Color(cr, ink);
  switch (kind) {
    case 0:
      Cross(cr, cx, cy, s, line * 1.2, ink);
      break;
    case 1:
      cairo_rectangle(cr, cx - s, cy - s, 2 * s, 2 * s);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - s, cy - s, 2 * s, line);
      cairo_fill(cr);
      break;
    case 2:
      cairo_rectangle(cr, cx - s + line * 1.5, cy - s, 1.5 * s, 1.4 * s);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - s, cy - s + line * 2, 1.5 * s, 1.4 * s);
      cairo_stroke(cr);
      break;
    case 3:
      cairo_rectangle(cr, cx - s, cy + s - line, 2 * s, line * 1.4);
      cairo_fill(cr);
      break;
    default:
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy - s * 0.45, s * 0.7, M_PI * 1.05, M_PI * 2.35);
      cairo_line_to(cr, cx, cy + s * 0.45);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - line / 2, cy + s * 0.8, line, line);
      cairo_fill(cr);
      break;
  }
}

// ---- Window ----

// Active (frame 0) or inactive caption: a rounded-top band with a gloss.
void Caption(cairo_t* cr, int frame, double w, double h) {
  const bool active = frame == 0;
  const Rgb top = active ? kCrimsonTop : kRoseTop, mid = active ? kCrimson : kRose;
  const Rgb bottom = active ? kCrimsonDeep : kRoseDeep;
  const double r = 6;
  // A window's region leaves out only the wholly transparent pixels, and
  // the frame is drawn opaque: the rounded corners are drawn unsmoothed, so
  // that no half-transparent pixel is left to show dark on the screen.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_new_sub_path(cr);
  cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // A light line under the top edge.
  Color(cr, kWhite, active ? 0.35 : 0.45);
  cairo_rectangle(cr, r, 1, w - 2 * r, 1);
  cairo_fill(cr);
}

// A frame side: dark outside, lighter towards the client area.
Frame FrameSide(bool left) {
  return [left](cairo_t* cr, int frame, double w, double h) {
    const bool active = frame == 0;
    const Rgb outer = active ? kCrimsonDeep : kRoseDeep, inner = active ? kCrimson : kRose;
    Gradient(cr, left ? 0 : w, 0, left ? w : 0, 0, outer, inner);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  };
}

void FrameBottom(cairo_t* cr, int frame, double w, double h) {
  const bool active = frame == 0;
  Gradient(cr, 0, 0, 0, h, active ? kCrimson : kRose, active ? kCrimsonDeep : kRoseDeep);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}

// Caption buttons: frames 0-3 active (normal, hot, pushed, disabled),
// 4-7 the same on an inactive caption.
Frame CaptionButton(int kind) {
  return [kind](cairo_t* cr, int frame, double w, double h) {
    const bool inactive = frame >= 4;
    const int state = frame % 4;
    Rgb top, bottom, border;
    if (kind == 0 && state != 3 && !inactive) {  // the close button stands out
      top = state == 1 ? Hex(0xF05A6E) : state == 2 ? Hex(0xA01828) : Hex(0xE0485C);
      bottom = state == 2 ? Hex(0x801020) : Hex(0xB8202F);
      border = Hex(0x6A0C18);
    } else if (inactive) {
      top = Hex(0xE6CDD1);
      bottom = kRose;
      border = kRoseDeep;
    } else {
      top = state == 1 ? Hex(0xE4707F) : state == 2 ? Hex(0x8E1628) : Hex(0xCC4257);
      bottom = state == 2 ? Hex(0x70101D) : Hex(0x9A1A2C);
      border = Hex(0x6A0C18);
    }
    Panel(cr, 0, 0, w, h, 4, top, bottom, border);
    const Rgb ink = state == 3 ? Hex(0xD8A8B0) : inactive ? Hex(0x8C6A70) : kWhite;
    CaptionGlyph(cr, kind, w, h, ink, 1.6);
  };
}

// Flat glyph buttons on the magenta key, drawn without smoothing: the MDI
// child buttons of the menu bar and the system buttons of menus.
Frame KeyedGlyph(int kind) {
  return [kind](cairo_t* cr, int frame, double w, double h) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Color(cr, kMagenta);
    cairo_paint(cr);
    const int state = frame % 4;
    if (state == 1 || state == 2) {
      Color(cr, state == 1 ? kHot : kPressed);
      cairo_rectangle(cr, 1, 1, w - 2, h - 2);
      cairo_fill(cr);
      Color(cr, kHotBorder);
      cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    CaptionGlyph(cr, kind, w, h, state == 3 ? kDisabledInk : kInk, 2);
  };
}

// ---- Buttons ----

Look LookOf(int state) {
  switch (state) {
    case 1: return Hot();
    case 2: return Pressed();
    case 3: return Disabled();
    default: return Normal();
  }
}

// Push button: normal, hot, pressed, disabled, defaulted.
void PushButton(cairo_t* cr, int frame, double w, double h) {
  Look look = LookOf(frame == 4 ? 0 : frame);
  Panel(cr, 0, 0, w, h, 4, look.top, look.bottom, look.border);
  if (frame == 4) {  // defaulted: a second, red ring
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 3);
    Color(cr, kHotBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  if (frame != 2 && frame != 3) {  // a gloss on the upper half
    RoundedRect(cr, 2, 2, w - 4, h / 2 - 2, 2);
    Color(cr, kWhite, 0.45);
    cairo_fill(cr);
  }
}

// Check box: unchecked, checked and mixed, each normal, hot, pressed,
// disabled.
void CheckBox(cairo_t* cr, int frame, double w, double h) {
  const int mark = frame / 4, state = frame % 4;
  const Look look = LookOf(state);
  Panel(cr, 0, 0, w, h, 2, kWhite, state == 3 ? kDisabled : Hex(0xF6E8EA), look.border);
  if (state == 1 || state == 2) {
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 1.5);
    Color(cr, state == 1 ? kHot : kPressed);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  const Rgb ink = state == 3 ? kDisabledInk : kCrimson;
  if (mark == 1) Check(cr, 1, 1, w - 2, ink);
  if (mark == 2) {
    Color(cr, ink);
    cairo_rectangle(cr, 3, 3, w - 6, h - 6);
    cairo_fill(cr);
  }
}

// Radio button: unchecked then checked, each normal, hot, pressed, disabled.
void RadioButton(cairo_t* cr, int frame, double w, double h) {
  const bool checked = frame >= 4;
  const int state = frame % 4;
  const Look look = LookOf(state);
  cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * M_PI);
  Gradient(cr, 0, 0, 0, h, kWhite, state == 3 ? kDisabled : Hex(0xF6E8EA));
  cairo_fill_preserve(cr);
  Color(cr, state == 1 ? kHotBorder : look.border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (checked) {
    cairo_arc(cr, w / 2, h / 2, w / 2 - 3.5, 0, 2 * M_PI);
    Color(cr, state == 3 ? kDisabledInk : kCrimson);
    cairo_fill(cr);
  }
}

void GroupBox(cairo_t* cr, int frame, double w, double h) {
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
  Color(cr, frame == 0 ? kBorder : kDisabledBorder);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// ---- Scroll bars ----

// Arrow buttons: up, down, left, right, each normal, hot, pressed,
// disabled; then the four directions on a hovered bar.
void ArrowButton(cairo_t* cr, int frame, double w, double h) {
  const int direction = frame < 16 ? frame / 4 : frame - 16;
  const int state = frame < 16 ? frame % 4 : 0;
  const bool hover = frame >= 16;
  const Look look = LookOf(state);
  Panel(cr, 0, 0, w, h, 3, hover ? kFaceLight : look.top, hover ? Hex(0xF3E2E4) : look.bottom,
        hover ? kHotBorder : look.border);
  Triangle(cr, w / 2, h / 2, 7, direction, state == 3 ? kDisabledInk : state == 2 ? kCrimsonDeep : kCrimson);
}

Frame Thumb(bool vertical) {
  return [vertical](cairo_t* cr, int frame, double w, double h) {
    const Look look = LookOf(frame);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 3);
    if (vertical)
      Gradient(cr, 0, 0, w, 0, look.top, look.bottom);
    else
      Gradient(cr, 0, 0, 0, h, look.top, look.bottom);
    cairo_fill_preserve(cr);
    Color(cr, frame == 1 ? kHotBorder : look.border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
}

Frame Track(bool vertical) {
  return [vertical](cairo_t* cr, int frame, double w, double h) {
    const Rgb a = frame == 2 ? Hex(0xE8C4CA) : frame == 1 ? Hex(0xF6E6E8) : Hex(0xF1E4E6);
    const Rgb b = frame == 3 ? kDisabled : Hex(0xFAF3F4);
    if (vertical)
      Gradient(cr, 0, 0, w, 0, a, b);
    else
      Gradient(cr, 0, 0, 0, h, a, b);
    cairo_paint(cr);
  };
}

Frame Gripper(bool vertical) {
  return [vertical](cairo_t* cr, int frame, double w, double h) {
    const Rgb ink = frame == 3 ? kDisabledInk : frame == 1 ? kHotBorder : kBorderDark;
    for (int i = 0; i < 3; ++i) {
      const double offset = 1.5 + i * 2.5;
      Color(cr, ink);
      if (vertical)
        cairo_rectangle(cr, 1, offset, w - 2, 1);
      else
        cairo_rectangle(cr, offset, 1, 1, h - 2);
      cairo_fill(cr);
    }
  };
}

// The size box: dots in a triangle towards the right (or the left).
void SizeBox(cairo_t* cr, int frame, double w, double h) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col <= row; ++col) {
      const double x = frame == 0 ? w - 4 - col * 4 : 2 + col * 4;
      const double y = h - 4 - (3 - row) * 4 + 0;
      Color(cr, kWhite);
      cairo_rectangle(cr, x + 1, y + 1, 2, 2);
      cairo_fill(cr);
      Color(cr, kBorderDark);
      cairo_rectangle(cr, x, y, 2, 2);
      cairo_fill(cr);
    }
}

// ---- Menus ----

void PopupBorders(cairo_t* cr, int, double w, double h) {
  Color(cr, kBorder);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Color(cr, kWhite);
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  cairo_stroke(cr);
}

void PopupGutter(cairo_t* cr, int, double w, double h) {
  Gradient(cr, 0, 0, w, 0, Hex(0xF6E4E7), Hex(0xEFD6DA));
  cairo_rectangle(cr, 0, 0, w - 1, h);
  cairo_fill(cr);
  Color(cr, Hex(0xE2C4C9));
  cairo_rectangle(cr, w - 1, 0, 1, h);
  cairo_fill(cr);
}

// Popup item: normal, hot, disabled, disabled hot.
void PopupItem(cairo_t* cr, int frame, double w, double h) {
  if (frame == 0 || frame == 2) return;  // transparent
  Panel(cr, 0, 0, w, h, 3, frame == 1 ? Hex(0xFBE3E7) : kDisabled, frame == 1 ? kHot : kDisabled,
        frame == 1 ? kHotBorder : kDisabledBorder);
}

void PopupSeparator(cairo_t* cr, int, double w, double h) {
  Color(cr, Hex(0xE0C3C8));
  cairo_rectangle(cr, 0, std::floor(h / 2) - 1, w, 1);
  cairo_fill(cr);
  Color(cr, kWhite);
  cairo_rectangle(cr, 0, std::floor(h / 2), w, 1);
  cairo_fill(cr);
}

// Check mark, disabled check mark, bullet, disabled bullet.
void PopupCheck(cairo_t* cr, int frame, double w, double h) {
  const Rgb ink = frame % 2 ? kDisabledInk : kCrimsonDeep;
  if (frame < 2) {
    Check(cr, 2, 2, w - 4, ink);
  } else {
    cairo_arc(cr, w / 2, h / 2, 3, 0, 2 * M_PI);
    Color(cr, ink);
    cairo_fill(cr);
  }
}

// Disabled, normal, bitmap.
void PopupCheckBackground(cairo_t* cr, int frame, double w, double h) {
  Panel(cr, 0, 0, w, h, 3, frame == 0 ? kDisabled : Hex(0xFBE3E7), frame == 0 ? kDisabled : kHot,
        frame == 0 ? kDisabledBorder : kHotBorder);
}

void PopupSubmenu(cairo_t* cr, int frame, double w, double h) {
  Triangle(cr, w / 2, h / 2, 7, 3, frame == 0 ? kInk : kDisabledInk);
}

// ---- Tabs, header, combo box, toolbar, spin ----

// Tab items: normal, hot, selected, disabled, focused.
Frame TabItem(bool top) {
  return [top](cairo_t* cr, int frame, double w, double h) {
    const bool selected = frame == 2 || frame == 4;
    const Rgb a = selected ? kWhite : frame == 1 ? Hex(0xFFF0F2) : frame == 3 ? kDisabled : Hex(0xF8EEEF);
    const Rgb b = selected ? kWhite : frame == 1 ? kHot : frame == 3 ? kDisabled : Hex(0xEAD7DA);
    const double r = 4;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r - 0.5, r + 0.5, r, -M_PI / 2, 0);
    cairo_line_to(cr, w - 0.5, h);
    cairo_line_to(cr, 0.5, h);
    cairo_arc(cr, r + 0.5, r + 0.5, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    Gradient(cr, 0, 0, 0, h, a, b);
    cairo_fill_preserve(cr);
    Color(cr, frame == 3 ? kDisabledBorder : kBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (selected || (top && frame == 1)) {
      Color(cr, selected ? kCrimson : kHotBorder);
      cairo_rectangle(cr, 2, 1, w - 4, 2);
      cairo_fill(cr);
    }
  };
}

void TabPane(cairo_t* cr, int, double w, double h) {
  Color(cr, kWhite);
  cairo_paint(cr);
  Color(cr, kBorder);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void TabBody(cairo_t* cr, int, double w, double h) {
  Gradient(cr, 0, 0, 0, h, kWhite, Hex(0xFBF5F5));
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}

// Header item: normal, hot, pressed.
void HeaderItem(cairo_t* cr, int frame, double w, double h) {
  const Rgb a = frame == 2 ? kPressed : frame == 1 ? Hex(0xFFF0F2) : kWhite;
  const Rgb b = frame == 2 ? Hex(0xF0C8CF) : frame == 1 ? kHot : Hex(0xF1E3E5);
  Gradient(cr, 0, 0, 0, h, a, b);
  cairo_paint(cr);
  Color(cr, Hex(0xDCC2C6));
  cairo_rectangle(cr, w - 1, 3, 1, h - 6);
  cairo_fill(cr);
  Color(cr, frame == 1 ? kHotBorder : kBorder);
  cairo_rectangle(cr, 0, h - 1, w, 1);
  cairo_fill(cr);
}

// A button with an arrow: normal, hot, pressed, disabled.
Frame ArrowBox(int direction, double arrow) {
  return [direction, arrow](cairo_t* cr, int frame, double w, double h) {
    const Look look = LookOf(frame);
    Panel(cr, 0, 0, w, h, 3, look.top, look.bottom, look.border);
    Triangle(cr, w / 2, h / 2, arrow, direction, frame == 3 ? kDisabledInk : kCrimson);
  };
}

// Toolbar buttons: normal, hot, pressed, disabled, checked, hot checked.
void ToolbarButton(cairo_t* cr, int frame, double w, double h) {
  switch (frame) {
    case 1: Panel(cr, 0, 0, w, h, 3, Hex(0xFFF0F2), kHot, kHotBorder); break;
    case 2: Panel(cr, 0, 0, w, h, 3, kPressed, Hex(0xF0C8CF), kCrimson); break;
    case 4: Panel(cr, 0, 0, w, h, 3, Hex(0xFBE3E7), Hex(0xF6D3D9), kBorder); break;
    case 5: Panel(cr, 0, 0, w, h, 3, kHot, kPressed, kHotBorder); break;
    default: break;  // normal and disabled: nothing behind the icon
  }
}

// The drop-down half of a split button: the face alone. Its arrow is a
// glyph of its own, drawn at its size in the middle whatever the face is
// stretched to.
void ToolbarSplitDropDown(cairo_t* cr, int frame, double w, double h) { ToolbarButton(cr, frame, w, h); }

// The split button's arrow: a filled triangle pointing down, whole pixels
// only (7, 5, 3 and 1 wide), in the frames of the face.
void ToolbarSplitArrow(cairo_t* cr, int frame, double w, double h) {
  Color(cr, frame == 3 ? kDisabledInk : kInk);
  const int rows = static_cast<int>(h), width = static_cast<int>(w);
  for (int row = 0; row < rows && width - 2 * row > 0; ++row) cairo_rectangle(cr, row, row, width - 2 * row, 1);
  cairo_fill(cr);
}

// A spin button's face: normal, hot, pressed, disabled. Its arrow is a
// glyph of its own (SpinArrow), drawn at its size in the middle of each
// half, so that a spin button as low as a field still shows it whole.
void SpinFace(cairo_t* cr, int frame, double w, double h) {
  const Look look = LookOf(frame);
  Panel(cr, 0, 0, w, h, 3, look.top, look.bottom, look.border);
}

// A spin button's arrow in the frames of its face, whole pixels only: rows
// (or columns) 7, 5, 3 and 1 pixels long, the longest at the foot.
// direction: 0 up, 1 down, 2 left, 3 right.
Frame SpinArrow(int direction) {
  return [direction](cairo_t* cr, int frame, double w, double h) {
    Color(cr, frame == 3 ? kDisabledInk : kCrimson);
    const bool vertical = direction <= 1;
    const int along = static_cast<int>(vertical ? h : w), across = static_cast<int>(vertical ? w : h);
    for (int step = 0; step < along && across - 2 * step > 0; ++step) {
      // Step 0 is the foot: the bottom row of an up arrow, the top of a
      // down arrow, the right column of a left arrow, the left of a right.
      const bool footAtEnd = direction == 0 || direction == 2;
      const int at = footAtEnd ? along - 1 - step : step;
      if (vertical)
        cairo_rectangle(cr, step, at, across - 2 * step, 1);
      else
        cairo_rectangle(cr, at, step, 1, across - 2 * step);
    }
    cairo_fill(cr);
  };
}

Frame ToolbarSeparator(bool vertical) {
  return [vertical](cairo_t* cr, int, double w, double h) {
    Color(cr, Hex(0xDCC2C6));
    if (vertical)
      cairo_rectangle(cr, 2, std::floor(h / 2) - 1, w - 4, 1);
    else
      cairo_rectangle(cr, std::floor(w / 2) - 1, 2, 1, h - 4);
    cairo_fill(cr);
    Color(cr, kWhite);
    if (vertical)
      cairo_rectangle(cr, 2, std::floor(h / 2), w - 4, 1);
    else
      cairo_rectangle(cr, std::floor(w / 2), 2, 1, h - 4);
    cairo_fill(cr);
  };
}

// ---- Track bars and progress bars ----

Frame Groove(bool vertical) {
  return [vertical](cairo_t* cr, int, double w, double h) {
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 1.5);
    if (vertical)
      Gradient(cr, 0, 0, w, 0, Hex(0xD9BFC3), kWhite);
    else
      Gradient(cr, 0, 0, 0, h, Hex(0xD9BFC3), kWhite);
    cairo_fill_preserve(cr);
    Color(cr, kBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
}

// Track-bar thumbs: normal, hot, pressed, focused, disabled. `point`: -1
// none, else the direction it points to (0 up, 1 down, 2 left, 3 right).
Frame TrackThumb(int point) {
  return [point](cairo_t* cr, int frame, double w, double h) {
    const int state = frame == 4 ? 3 : frame == 3 ? 0 : frame;
    const Look look = LookOf(state);
    cairo_new_path(cr);
    const double m = 0.5;
    switch (point) {
      case 1:
        cairo_move_to(cr, m, m); cairo_line_to(cr, w - m, m); cairo_line_to(cr, w - m, h * 0.7);
        cairo_line_to(cr, w / 2, h - m); cairo_line_to(cr, m, h * 0.7);
        break;
      case 0:
        cairo_move_to(cr, m, h - m); cairo_line_to(cr, w - m, h - m); cairo_line_to(cr, w - m, h * 0.3);
        cairo_line_to(cr, w / 2, m); cairo_line_to(cr, m, h * 0.3);
        break;
      case 3:
        cairo_move_to(cr, m, m); cairo_line_to(cr, w * 0.7, m); cairo_line_to(cr, w - m, h / 2);
        cairo_line_to(cr, w * 0.7, h - m); cairo_line_to(cr, m, h - m);
        break;
      case 2:
        cairo_move_to(cr, w - m, m); cairo_line_to(cr, w * 0.3, m); cairo_line_to(cr, m, h / 2);
        cairo_line_to(cr, w * 0.3, h - m); cairo_line_to(cr, w - m, h - m);
        break;
      default:
        RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, 2);
        break;
    }
    cairo_close_path(cr);
    Gradient(cr, 0, 0, w, h, look.top, look.bottom);
    cairo_fill_preserve(cr);
    Color(cr, frame == 3 ? kCrimson : state == 1 ? kHotBorder : look.border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
}

Frame ProgressBar(bool vertical) {
  return [vertical](cairo_t* cr, int, double w, double h) {
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    if (vertical)
      Gradient(cr, 0, 0, w, 0, Hex(0xEEDFE1), kWhite);
    else
      Gradient(cr, 0, 0, 0, h, Hex(0xEEDFE1), kWhite);
    cairo_fill_preserve(cr);
    Color(cr, kBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
}

Frame ProgressChunk(bool vertical) {
  return [vertical](cairo_t* cr, int, double w, double h) {
    if (vertical)
      Gradient(cr, 0, 0, w, 0, Hex(0xE05A6C), kCrimsonDeep);
    else
      Gradient(cr, 0, 0, 0, h, Hex(0xE05A6C), kCrimsonDeep);
    cairo_paint(cr);
    Color(cr, kWhite, 0.35);
    if (vertical)
      cairo_rectangle(cr, 1, 0, 2, h);
    else
      cairo_rectangle(cr, 0, 1, w, 2);
    cairo_fill(cr);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <package folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  bool ok = true;
  for (const char* folder : {"Window", "Button", "ScrollBar", "Menu", "Tab", "Header", "ComboBox", "Toolbar", "Spin",
                             "TrackBar", "Progress"})
    ok &= MakeFolder(root + "/" + folder);
  auto out = [&](const char* name) { return root + "/" + name; };

  // Window: two frames each (active, inactive) unless said otherwise.
  ok &= Strip(out("Window/Caption.png"), 64, 30, 2, Caption);
  ok &= Strip(out("Window/SmallCaption.png"), 48, 24, 2, Caption);
  ok &= Strip(out("Window/FrameLeft.png"), 4, 32, 2, FrameSide(true));
  ok &= Strip(out("Window/FrameRight.png"), 4, 32, 2, FrameSide(false));
  ok &= Strip(out("Window/FrameBottom.png"), 32, 4, 2, FrameBottom);
  ok &= Strip(out("Window/CloseButton.png"), 22, 22, 8, CaptionButton(0));
  ok &= Strip(out("Window/MaxButton.png"), 22, 22, 8, CaptionButton(1));
  ok &= Strip(out("Window/RestoreButton.png"), 22, 22, 8, CaptionButton(2));
  ok &= Strip(out("Window/MinButton.png"), 22, 22, 8, CaptionButton(3));
  ok &= Strip(out("Window/HelpButton.png"), 22, 22, 8, CaptionButton(4));
  ok &= Strip(out("Window/SmallCloseButton.png"), 16, 16, 8, CaptionButton(0));
  ok &= Strip(out("Window/MdiClose.png"), 16, 16, 8, KeyedGlyph(0));
  ok &= Strip(out("Window/MdiRestore.png"), 16, 16, 8, KeyedGlyph(2));
  ok &= Strip(out("Window/MdiMin.png"), 16, 16, 8, KeyedGlyph(3));

  // Buttons.
  ok &= Strip(out("Button/PushButton.png"), 32, 23, 5, PushButton);
  ok &= Strip(out("Button/CheckBox.png"), 13, 13, 12, CheckBox);
  ok &= Strip(out("Button/RadioButton.png"), 13, 13, 8, RadioButton);
  ok &= Strip(out("Button/GroupBox.png"), 12, 12, 2, GroupBox);

  // Scroll bars.
  ok &= Strip(out("ScrollBar/ArrowBtn.png"), 17, 17, 20, ArrowButton);
  ok &= Strip(out("ScrollBar/ThumbVert.png"), 17, 20, 4, Thumb(true));
  ok &= Strip(out("ScrollBar/ThumbHorz.png"), 20, 17, 4, Thumb(false));
  ok &= Strip(out("ScrollBar/TrackVert.png"), 17, 8, 4, Track(true));
  ok &= Strip(out("ScrollBar/TrackHorz.png"), 8, 17, 4, Track(false));
  ok &= Strip(out("ScrollBar/GripperVert.png"), 9, 9, 4, Gripper(true));
  ok &= Strip(out("ScrollBar/GripperHorz.png"), 9, 9, 4, Gripper(false));
  ok &= Strip(out("ScrollBar/SizeBox.png"), 17, 17, 2, SizeBox);

  // Menus.
  ok &= Strip(out("Menu/PopupBorders.png"), 12, 12, 1, PopupBorders);
  ok &= Strip(out("Menu/PopupGutter.png"), 28, 8, 1, PopupGutter);
  ok &= Strip(out("Menu/PopupItem.png"), 24, 20, 4, PopupItem);
  ok &= Strip(out("Menu/PopupSeparator.png"), 8, 6, 1, PopupSeparator);
  ok &= Strip(out("Menu/PopupCheck.png"), 16, 16, 4, PopupCheck);
  ok &= Strip(out("Menu/PopupCheckBackground.png"), 22, 22, 3, PopupCheckBackground);
  ok &= Strip(out("Menu/PopupSubmenu.png"), 9, 16, 2, PopupSubmenu);
  ok &= Strip(out("Menu/SystemClose.png"), 16, 16, 2, KeyedGlyph(0));
  ok &= Strip(out("Menu/SystemMaximize.png"), 16, 16, 2, KeyedGlyph(1));
  ok &= Strip(out("Menu/SystemMinimize.png"), 16, 16, 2, KeyedGlyph(3));
  ok &= Strip(out("Menu/SystemRestore.png"), 16, 16, 2, KeyedGlyph(2));

  // Tabs, header, combo box, toolbar, spin.
  ok &= Strip(out("Tab/TabItem.png"), 40, 22, 5, TabItem(false));
  ok &= Strip(out("Tab/TopTabItem.png"), 40, 24, 5, TabItem(true));
  ok &= Strip(out("Tab/Pane.png"), 16, 16, 1, TabPane);
  ok &= Strip(out("Tab/Body.png"), 16, 16, 1, TabBody);
  ok &= Strip(out("Header/HeaderItem.png"), 30, 22, 3, HeaderItem);
  ok &= Strip(out("ComboBox/DropDownButton.png"), 17, 20, 4, ArrowBox(1, 7));
  ok &= Strip(out("Toolbar/Button.png"), 24, 22, 6, ToolbarButton);
  ok &= Strip(out("Toolbar/SplitDropDown.png"), 12, 22, 6, ToolbarSplitDropDown);
  ok &= Strip(out("Toolbar/SplitArrow.png"), kSplitArrowWidth, kSplitArrowHeight, 6, ToolbarSplitArrow);
  ok &= Strip(out("Toolbar/Separator.png"), 6, 22, 1, ToolbarSeparator(false));
  ok &= Strip(out("Toolbar/SeparatorVert.png"), 22, 6, 1, ToolbarSeparator(true));
  ok &= Strip(out("Spin/Up.png"), 16, 11, 4, SpinFace);
  ok &= Strip(out("Spin/Down.png"), 16, 11, 4, SpinFace);
  ok &= Strip(out("Spin/UpHorz.png"), 11, 16, 4, SpinFace);
  ok &= Strip(out("Spin/DownHorz.png"), 11, 16, 4, SpinFace);
  ok &= Strip(out("Spin/UpArrow.png"), kSpinArrowAcross, kSpinArrowAlong, 4, SpinArrow(0));
  ok &= Strip(out("Spin/DownArrow.png"), kSpinArrowAcross, kSpinArrowAlong, 4, SpinArrow(1));
  ok &= Strip(out("Spin/LeftArrow.png"), kSpinArrowAlong, kSpinArrowAcross, 4, SpinArrow(2));
  ok &= Strip(out("Spin/RightArrow.png"), kSpinArrowAlong, kSpinArrowAcross, 4, SpinArrow(3));

  // Track bars and progress bars.
  ok &= Strip(out("TrackBar/Track.png"), 16, 4, 1, Groove(false));
  ok &= Strip(out("TrackBar/TrackVert.png"), 4, 16, 1, Groove(true));
  ok &= Strip(out("TrackBar/Thumb.png"), 11, 19, 5, TrackThumb(-1));
  ok &= Strip(out("TrackBar/ThumbBottom.png"), 11, 19, 5, TrackThumb(1));
  ok &= Strip(out("TrackBar/ThumbTop.png"), 11, 19, 5, TrackThumb(0));
  ok &= Strip(out("TrackBar/ThumbVert.png"), 19, 11, 5, TrackThumb(-1));
  ok &= Strip(out("TrackBar/ThumbLeft.png"), 19, 11, 5, TrackThumb(2));
  ok &= Strip(out("TrackBar/ThumbRight.png"), 19, 11, 5, TrackThumb(3));
  ok &= Strip(out("Progress/Bar.png"), 24, 18, 1, ProgressBar(false));
  ok &= Strip(out("Progress/BarVert.png"), 18, 24, 1, ProgressBar(true));
  ok &= Strip(out("Progress/Chunk.png"), 8, 14, 1, ProgressChunk(false));
  ok &= Strip(out("Progress/ChunkVert.png"), 14, 8, 1, ProgressChunk(true));
  return ok ? 0 : 1;
}
