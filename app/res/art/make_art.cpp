// Draws the program's pictures: the splash, the login banner, the main
// panel's banner, the About box's picture, the program's icon and hand
// cursor, the small tree icons of the application root, and the backgrounds
// of the pre-printed voucher and order forms, and the skin pictures (the
// message strip, the customer page's tab strip and its icons). Run by
// hand when a picture changes; the outputs are kept with the sources.
//
//   tams_make_art <resource folder> <print-format folder> <skins folder>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/res/art/art_shapes.h"

namespace {

// Used for all lettering through Text. Where this font is not installed cairo takes another one,
// so the pictures' texts depend on the machine that draws them.
const char* const kFont = "WenQuanYi Micro Hei";

using Painter = std::function<void(cairo_t*, double size)>;

// Appends the low 16 bits, low byte first, as bitmap and icon files store their numbers: 40
// becomes 28 00.
void Put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// The low half goes first, so 0x00010203 is stored as 03 02 01 00.
void Put32(std::vector<uint8_t>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Replaces a file that is already there. The folder itself must exist, since fopen does not create
// directories.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// Draws on a new, fully transparent surface that the caller must destroy. The painter is told only
// the width, so painters of oblong pictures get their height from constants, from a lambda in main
// or, like Form, from the surface.
cairo_surface_t* Render(int w, int h, const Painter& paint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  paint(cr, w);
  cairo_destroy(cr);
  // cairo requires a flush before the pixel memory is read directly, as Pixel does.
  cairo_surface_flush(s);
  return s;
}

// Straight (not premultiplied) BGRA of pixel (x, y).
void Pixel(cairo_surface_t* s, int x, int y, uint8_t out[4]) {
  // Rows lie a stride apart, which cairo may choose larger than four bytes times the width.
  const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t v;
  // The pixel is one 32-bit number in host order with alpha in its top byte, so it is read whole
  // and split by shifts rather than byte by byte.
  std::memcpy(&v, row + x * 4, 4);
  uint8_t a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  // cairo stores colours multiplied by alpha: white at alpha 128 is held as 128 and comes back
  // here as 128 * 255 / 128 = 255. Alpha 0 is left out because it would divide by zero, and 255
  // needs no change. The minimum keeps the quotient within a byte.
  if (a && a != 255) {
    r = static_cast<uint8_t>(std::min(255, r * 255 / a));
    g = static_cast<uint8_t>(std::min(255, g * 255 / a));
    b = static_cast<uint8_t>(std::min(255, b * 255 / a));
  }
  out[0] = b;
  out[1] = g;
  out[2] = r;
  out[3] = a;
}

// An icon or cursor file with 16 and 32 pixel images of 32-bit colour.
bool WriteIconFile(const std::string& path, const Painter& paint, bool cursor, int hotX = 0, int hotY = 0) {
  // The painter runs once for each size with that size as its unit, so the small image is drawn
  // afresh and not shrunk from the large one.
  const int sizes[] = {16, 32};
  std::vector<std::vector<uint8_t>> images;
  for (int size : sizes) {
    cairo_surface_t* s = Render(size, size, paint);
    std::vector<uint8_t> img;
    // Each image starts with a 40-byte bitmap header; the order of the Put calls is the layout of
    // the file.
    Put32(img, 40);
    Put32(img, size);
    // The height is doubled because the icon format counts the colour rows and the mask rows
    // together: the 32-pixel image says 64.
    Put32(img, size * 2);
    Put16(img, 1);
    Put16(img, 32);
    Put32(img, 0);
    Put32(img, size * size * 4);
    Put32(img, 0);
    Put32(img, 0);
    Put32(img, 0);
    Put32(img, 0);
    // Bitmap rows are stored from the bottom up when the height is positive, so y runs downwards
    // here and in the mask below.
    for (int y = size - 1; y >= 0; --y)
      for (int x = 0; x < size; ++x) {
        uint8_t p[4];
        Pixel(s, x, y, p);
        img.insert(img.end(), p, p + 4);
      }
    // The mask has one bit a pixel and its rows are padded to 32 bits. Both sizes come to 4 bytes,
    // so in a 16-pixel row the last two bytes stay 0.
    int maskStride = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
      std::vector<uint8_t> row(maskStride, 0);
      for (int x = 0; x < size; ++x) {
        uint8_t p[4];
        Pixel(s, x, y, p);
        // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets 0x20
        // in byte 1. Half-transparent pixels have to fall on one side, and alpha 128 is the
        // border.
        if (p[3] < 128) row[x / 8] |= 0x80 >> (x % 8);
      }
      img.insert(img.end(), row.begin(), row.end());
    }
    images.push_back(std::move(img));
    cairo_surface_destroy(s);
  }
  std::vector<uint8_t> file;
  // The file header: a reserved 0, the type (1 for an icon, 2 for a cursor) and the number of
  // images.
  Put16(file, 0);
  Put16(file, cursor ? 2 : 1);
  Put16(file, static_cast<unsigned>(images.size()));
  // The first image follows the 6-byte header and one 16-byte entry for each image, so with two
  // images it starts at 38.
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    int size = sizes[i];
    // Width and height have a single byte each in the entry; the two zeros after them are the
    // palette size, as there is no palette, and a reserved byte.
    file.push_back(static_cast<uint8_t>(size));
    file.push_back(static_cast<uint8_t>(size));
    file.push_back(0);
    file.push_back(0);
    // The same two fields hold the hot spot in a cursor, but the planes and the bits per pixel in
    // an icon.
    if (cursor) {
      // The hot spot is given for the 32-pixel image and scaled for the other: the hand's (12, 2)
      // becomes (6, 1) at 16 pixels.
      Put16(file, hotX * size / 32);
      Put16(file, hotY * size / 32);
    } else {
      Put16(file, 1);
      Put16(file, 32);
    }
    Put32(file, static_cast<unsigned>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  // The images must follow in the order of their entries, because the offsets were summed up in
  // that order.
  for (auto& img : images) file.insert(file.end(), img.begin(), img.end());
  return WriteFile(path, file);
}

// A 24-bit Windows bitmap file.
bool WriteBmp(const std::string& path, int w, int h, const Painter& paint) {
  cairo_surface_t* s = Render(w, h, paint);
  // Rows are padded to a multiple of four bytes: the About picture's 99 pixels take 297 bytes and
  // are stored as 300.
  int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> file;
  file.push_back('B');
  file.push_back('M');
  // The 54 bytes are the file header of 14 and the info header of 40; the pixels start right
  // behind them.
  Put32(file, 54 + stride * h);
  Put32(file, 0);
  Put32(file, 54);
  Put32(file, 40);
  Put32(file, w);
  Put32(file, h);
  Put16(file, 1);
  Put16(file, 24);
  Put32(file, 0);
  Put32(file, stride * h);
  // The resolution across and down in pixels per metre, about 72 to the inch.
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, 0);
  Put32(file, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint8_t p[4];
      Pixel(s, x, y, p);
      // Only blue, green and red are kept. With the alpha dropped, a pixel the painter left
      // untouched comes out black, so these painters cover their whole area.
      file.insert(file.end(), p, p + 3);
    }
    for (int k = w * 3; k < stride; ++k) file.push_back(0);
  }
  cairo_surface_destroy(s);
  return WriteFile(path, file);
}

bool WritePng(const std::string& path, int w, int h, const Painter& paint) {
  cairo_surface_t* s = Render(w, h, paint);
  // cairo undoes the multiplication by alpha itself when it writes a PNG, so Pixel is not needed
  // and transparency is kept.
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", path.c_str());
  return ok;
}

// Draws in the source colour the caller has set. y is the baseline; x is the starting point, or
// the middle of the text when centred is set.
void Text(cairo_t* cr, const char* utf8, double x, double y, double size, bool bold = false, bool centred = false) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  if (centred) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8, &e);
    // The bearing is the gap between the starting point and the ink, so it is the visible text
    // that gets centred: a width of 100 and a bearing of 2 move x left by 52.
    x -= e.width / 2 + e.x_bearing;
  }
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, utf8);
}

// The program's mark: a camera lens in a rose-coloured rounded square.
void AppIcon(cairo_t* cr, double s) {
  // All measures are fractions of s, so one drawing serves both icon sizes and the 64-pixel mark
  // in the login banner.
  RoundedRect(cr, s * 0.06, s * 0.06, s * 0.88, s * 0.88, s * 0.18);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, s);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.42, 0.55);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.66, 0.12, 0.30);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // cairo_set_source holds a reference of its own, so the one from the creation is given back
  // here, as with the other gradients.
  cairo_pattern_destroy(g);
  cairo_arc(cr, s / 2, s / 2, s * 0.26, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_arc(cr, s / 2, s / 2, s * 0.15, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.30, 0.08, 0.18);
  cairo_fill(cr);
  // A small reflection up and to the left of the middle, still inside the dark disc.
  cairo_arc(cr, s * 0.45, s * 0.45, s * 0.05, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// The colour is captured by value, since the painter runs after this call has returned. The darker
// tab is drawn first and the body covers its lower half.
Painter Folder(double r, double g, double b) {
  return [=](cairo_t* cr, double s) {
    cairo_set_source_rgb(cr, r * 0.8, g * 0.8, b * 0.8);
    RoundedRect(cr, s * 0.08, s * 0.18, s * 0.40, s * 0.2, s * 0.05);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, r, g, b);
    RoundedRect(cr, s * 0.08, s * 0.28, s * 0.84, s * 0.58, s * 0.07);
    cairo_fill(cr);
  };
}

// A garment outline: a shirt (male), a dress (female) or both halves.
Painter Garment(int kind) {
  // Kind 0 is the shirt, 1 the dress and 2 the left half of the shirt beside the right half of the
  // dress. Another number would draw nothing.
  return [=](cairo_t* cr, double s) {
    auto shirt = [&](double r, double g, double b) {
      cairo_move_to(cr, s * 0.35, s * 0.12);
      cairo_line_to(cr, s * 0.08, s * 0.30);
      cairo_line_to(cr, s * 0.18, s * 0.45);
      cairo_line_to(cr, s * 0.26, s * 0.40);
      cairo_line_to(cr, s * 0.26, s * 0.90);
      cairo_line_to(cr, s * 0.74, s * 0.90);
      cairo_line_to(cr, s * 0.74, s * 0.40);
      cairo_line_to(cr, s * 0.82, s * 0.45);
      cairo_line_to(cr, s * 0.92, s * 0.30);
      cairo_line_to(cr, s * 0.65, s * 0.12);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, r, g, b);
      cairo_fill(cr);
    };
    auto dress = [&](double r, double g, double b) {
      cairo_move_to(cr, s * 0.38, s * 0.10);
      cairo_line_to(cr, s * 0.62, s * 0.10);
      cairo_line_to(cr, s * 0.58, s * 0.42);
      cairo_line_to(cr, s * 0.90, s * 0.92);
      cairo_line_to(cr, s * 0.10, s * 0.92);
      cairo_line_to(cr, s * 0.42, s * 0.42);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, r, g, b);
      cairo_fill(cr);
    };
    if (kind == 0) shirt(0.20, 0.42, 0.75);
    if (kind == 1) dress(0.88, 0.30, 0.52);
    if (kind == 2) {
      // Clips can only shrink, so each half is drawn between its own save and restore. Without the
      // restore the second clip would meet the first in an empty area and the dress would vanish.
      cairo_save(cr);
      cairo_rectangle(cr, 0, 0, s / 2, s);
      cairo_clip(cr);
      shirt(0.20, 0.42, 0.75);
      cairo_restore(cr);
      cairo_save(cr);
      cairo_rectangle(cr, s / 2, 0, s / 2, s);
      cairo_clip(cr);
      dress(0.88, 0.30, 0.52);
      cairo_restore(cr);
    }
  };
}

Painter Dot(double r, double g, double b, bool ring) {
  return [=](cairo_t* cr, double s) {
    cairo_arc(cr, s / 2, s / 2, s * 0.36, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    if (ring) {
      // The line lies half inside and half outside the circle, so a ring reaches 0.36 + 0.06 =
      // 0.42 of the size from the middle.
      cairo_set_line_width(cr, s * 0.12);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  };
}

void Hand(cairo_t* cr, double s) {
  // The outline is laid out on a grid of 32 units, so the 16-pixel image is drawn at k = 0.5. The
  // fingertip spans x 11 to 14 at y 2, which fits the hot spot (12, 2) that main passes.
  double k = s / 32;
  cairo_scale(cr, k, k);
  cairo_move_to(cr, 11, 2);
  cairo_line_to(cr, 14, 2);
  cairo_line_to(cr, 14, 12);
  cairo_line_to(cr, 23, 13);
  cairo_line_to(cr, 26, 16);
  cairo_line_to(cr, 25, 26);
  cairo_line_to(cr, 21, 30);
  cairo_line_to(cr, 12, 30);
  cairo_line_to(cr, 5, 20);
  cairo_line_to(cr, 7, 17);
  cairo_line_to(cr, 11, 20);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The preserving fill keeps the path for the outline; a plain fill would clear it and leave
  // nothing to stroke.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void Splash(cairo_t* cr, double) {
  // These must equal the size main passes for the splash, because the painter ignores its width
  // argument.
  const double w = 432, h = 421;
  RoundedRect(cr, 6, 6, w - 12, h - 12, 28);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.98, 0.86, 0.90, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.55, 0.86, 0.42, 0.56, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.10, 0.25, 1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A soft lens in the upper part.
  for (int i = 0; i < 3; ++i) {
    // Discs of radius 92, 66 and 40 lie over one another with growing opacity, so the lens
    // brightens in steps towards its middle.
    cairo_arc(cr, w / 2, 150, 92 - i * 26, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + i * 0.2);
    cairo_fill(cr);
  }
  cairo_arc(cr, w / 2, 150, 22, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.45, 0.10, 0.25);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "Lumora-Velvetline", w / 2, 290, 30, true, true);
  Text(cr, "影楼客户管理系统", w / 2, 326, 20, false, true);
  // The band under the status line.
  RoundedRect(cr, 24, 366, w - 48, 28, 8);
  // Black at 35 per cent, so the gradient shows through the band.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
}

void LoginBanner(cairo_t* cr, double) {
  // Fixed here and repeated in main's call for the login banner; both have to change together.
  const double w = 308, h = 111;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.66, 0.12, 0.30);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.48, 0.60);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  // AppIcon draws from the origin, so the origin is moved for it, and the restore below puts the
  // texts back into the banner's coordinates.
  cairo_translate(cr, 18, 24);
  AppIcon(cr, 64);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "Lumora-Velvetline", 96, 52, 20, true);
  Text(cr, "用户登陆", 96, 82, 16);
}

// A plain pre-printed form: a title, a frame, ruled rows with labels.
Painter Form(const char* title, const std::vector<const char*>& labels, double rowHeight) {
  // The capture copies the vector but only the pointers inside it, so the title and label strings
  // must outlive the painter, as literals do.
  return [=](cairo_t* cr, double w) {
    // A painter is given only the width, so the height is read back from the surface being drawn
    // on. This needs an image surface, which Render provides.
    double h = cairo_image_surface_get_height(cairo_get_target(cr));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.55, 0.12, 0.28);
    Text(cr, "Lumora-Velvetline", w / 2, 46, 14, false, true);
    Text(cr, title, w / 2, 82, 26, true, true);
    cairo_set_line_width(cr, 2);
    // The frame ends 30 pixels above the picture's bottom, which leaves room for the closing
    // sentence.
    cairo_rectangle(cr, 30, 100, w - 60, h - 130);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    double y = 100;
    for (const char* label : labels) {
      y += rowHeight;
      // The ruled lines must stay at least 40 pixels above the bottom edge. The voucher is 544
      // high, so its limit is 504, and its seven rows of 52 end at 464.
      if (y > h - 40) break;
      cairo_move_to(cr, 30, y);
      cairo_line_to(cr, w - 30, y);
      cairo_stroke(cr);
      // The baseline is set 5 pixels below the row's middle, so that text of size 13 looks centred
      // between the lines.
      Text(cr, label, 40, y - rowHeight / 2 + 5, 13);
    }
    // The line between labels and values is drawn after the loop because it needs the y reached
    // there, 464 for the voucher.
    cairo_move_to(cr, 150, 100);
    cairo_line_to(cr, 150, y);
    cairo_stroke(cr);
    Text(cr, "本单据为本店服务凭证，请妥善保管。", w / 2, h - 12, 11, false, true);
  };
}

// Two linked rings, the studio's sign, centred on (cx, cy).
void Rings(cairo_t* cr, double cx, double cy, double r) {
  // The middles are 0.9 r apart and each radius is r, so the rings overlap. The white ring is
  // drawn last and therefore lies on top at both crossings.
  cairo_set_line_width(cr, r * 0.22);
  cairo_set_source_rgba(cr, 1, 0.92, 0.60, 0.95);
  cairo_arc(cr, cx - r * 0.45, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_arc(cr, cx + r * 0.45, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr);
}

// A rose gradient with soft highlights, the sign and the program's name at
// the left; the right part stays quiet, the user's texts are drawn beside it.
void Banner(cairo_t* cr, double w, double h) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.10, 0.28);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.86, 0.38, 0.52);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.97, 0.86, 0.89);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < 6; ++i) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    // The circles alternate between the lower edge for even i and the upper edge for odd i, with x
    // from 300 to 725 and radii of 26, 32 and 38 in turn. Parts outside the banner are simply cut
    // off.
    cairo_arc(cr, 300 + i * 85, (i % 2) ? 10 : h - 6, 26 + 6 * (i % 3), 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_rectangle(cr, 0, h - 3, w, 1);
  cairo_fill(cr);
  Rings(cr, 38, h / 2, 14);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "Lumora-Velvetline", 72, 32, 22, true);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  Text(cr, "婚纱摄影客户资料管理", 74, 55, 13, false);
}

// The About box's picture: the sign on a rose tile.
void AboutPicture(cairo_t* cr, double w, double h) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.38, 0.52);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.10, 0.28);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Moved up 8 pixels from the middle to leave room for the name below.
  Rings(cr, w / 2, h / 2 - 8, 20);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "TAMS", w / 2 - 22, h - 12, 16, true);
}

// The message strip of the skins: small envelopes in cells of 24 by 13
// pixels side by side, in the program's colours. The SMS queue window draws
// the cell at (144, 0), the last one, as its decoration.
constexpr int kMsgCellWidth = 24;
constexpr int kMsgCellHeight = 13;
// The strip is 7 * 24 = 168 pixels wide and its last cell starts at 6 * 24 = 144. A different
// count or cell width would move that cell away from the place the queue window reads.
constexpr int kMsgCells = 7;

void Envelope(cairo_t* cr, double x, double r, double g, double b) {
  const double w = kMsgCellWidth, h = kMsgCellHeight;
  cairo_set_line_width(cr, 1);
  // The half-pixel coordinates put a line of width 1 exactly on one row or column of pixels; at
  // whole coordinates it would be spread faintly over two.
  RoundedRect(cr, x + 3.5, 1.5, w - 7, h - 3, 1.5);
  cairo_set_source_rgb(cr, 1, 0.97, 0.98);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_stroke(cr);
  cairo_move_to(cr, x + 3.5, 1.5);
  // The flap's tip lies just below the envelope's middle, at y 7.5 of 13. The triangle is filled
  // in the border colour, which is still the source.
  cairo_line_to(cr, x + w / 2, h / 2 + 1);
  cairo_line_to(cr, x + w - 3.5, 1.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void MessageStrip(cairo_t* cr, double) {
  // One colour for each cell, from left to right. The bound is kMsgCells, so if that grew without
  // a new row here the extra envelope would be black.
  const double colours[kMsgCells][3] = {{0.55, 0.55, 0.55}, {0.20, 0.45, 0.80}, {0.25, 0.65, 0.30},
                                        {0.95, 0.65, 0.20}, {0.80, 0.20, 0.25}, {0.62, 0.10, 0.28},
                                        {0.86, 0.38, 0.52}};
  for (int i = 0; i < kMsgCells; ++i)
    Envelope(cr, i * kMsgCellWidth, colours[i][0], colours[i][1], colours[i][2]);
}

// The customer page's tab strip: three looks of a tab (normal from x 0,
// current from x 20, under the mouse from x 40), each a left piece of 2
// pixels, a middle column at +3 and a right piece of 14 at +5, all 18
// high; and the strip's background, one column at x 60, 20 high. The tabs
// hang from the strip's top edge: their bottom corners are transparent
// and the right piece slopes in, so that the next tab can overlap it.
constexpr int kTabFaceWidth = 61;
// Two rows more than a tab piece, because the background column at x 60 is 20 high.
constexpr int kTabFaceHeight = 20;
constexpr int kTabPieceHeight = 18;

// Draws one look within 19 columns: x0 and x0 + 1, x0 + 3, and x0 + 5 to x0 + 18. The columns
// between the pieces stay transparent, and the next look can start at x0 + 20.
void TabLook(cairo_t* cr, double x0, double r, double g, double b) {
  const double h = kTabPieceHeight;
  // Left piece: the edge line, its bottom pixel left out.
  cairo_set_source_rgb(cr, 0.55, 0.45, 0.40);
  cairo_rectangle(cr, x0, 0, 1, h - 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, r, g, b);
  // Unlike the edge line, the face column runs over the full 18 rows; its colour stays set for the
  // middle column below.
  cairo_rectangle(cr, x0 + 1, 0, 1, h);
  cairo_fill(cr);
  // Middle column: the face with the bottom edge line.
  cairo_rectangle(cr, x0 + 3, 0, 1, h - 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.55, 0.45, 0.40);
  cairo_rectangle(cr, x0 + 3, h - 1, 1, 1);
  cairo_fill(cr);
  // Right piece: the face narrows from 14 pixels at the top to 2 at the
  // bottom along a slanted edge line.
  const double rx = x0 + 5;
  cairo_move_to(cr, rx, 0);
  cairo_line_to(cr, rx + 14, 0);
  cairo_line_to(cr, rx + 2, h);
  cairo_line_to(cr, rx, h);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.55, 0.45, 0.40);
  // The edge path is left open: it follows the slope and then the bottom, half a pixel inside the
  // face, and puts no line along the top or the left side.
  cairo_move_to(cr, rx + 13.5, 0);
  cairo_line_to(cr, rx + 1.5, h - 0.5);
  cairo_line_to(cr, rx, h - 0.5);
  cairo_stroke(cr);
}

void TabFace(cairo_t* cr, double) {
  // Without smoothing a pixel is either fully drawn or left transparent, so no faint colour
  // spreads into the gaps between the pieces.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  TabLook(cr, 0, 0.90, 0.87, 0.82);   // normal
  TabLook(cr, 20, 1.00, 1.00, 1.00);  // current
  TabLook(cr, 40, 1.00, 0.90, 0.80);  // under the mouse
  cairo_set_source_rgb(cr, 0.55, 0.45, 0.40);
  cairo_rectangle(cr, 60, 0, 1, 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.82, 0.78, 0.72);
  cairo_rectangle(cr, 60, 1, 1, kTabFaceHeight - 1);
  cairo_fill(cr);
}

// The strip's icons, 16 by 16 side by side: a bell (reminders), a
// magnifier (search) and a telephone (follow-ups).
constexpr int kTabIcon = 16;

void TabIcons(cairo_t* cr, double) {
  // The coordinates count from the left edge of the whole strip: the bell starts at 0, the
  // magnifier at kTabIcon and the telephone at twice that.
  cairo_set_line_width(cr, 1.5);
  // Bell.
  cairo_set_source_rgb(cr, 0.95, 0.65, 0.20);
  cairo_move_to(cr, 3, 12);
  cairo_curve_to(cr, 4, 10, 4, 3, 8, 3);
  cairo_curve_to(cr, 12, 3, 12, 10, 13, 12);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The clapper is a small disc that sticks out below the bell's rim at y 12.
  cairo_arc(cr, 8, 13.5, 1.5, 0, 2 * M_PI);
  cairo_fill(cr);
  // Magnifier.
  cairo_set_source_rgb(cr, 0.20, 0.45, 0.80);
  cairo_arc(cr, kTabIcon + 6.5, 6.5, 4, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, kTabIcon + 9.5, 9.5);
  cairo_line_to(cr, kTabIcon + 14, 14);
  cairo_stroke(cr);
  // Telephone handset.
  cairo_set_source_rgb(cr, 0.25, 0.65, 0.30);
  cairo_set_line_width(cr, 3);
  // y grows downwards in cairo, so the angles from pi to two pi run over the top and form the
  // handle's arch.
  cairo_arc(cr, 2 * kTabIcon + 8, 9, 5.5, M_PI, 2 * M_PI);
  cairo_stroke(cr);
  // Both rectangles join one path, so a single fill draws the two ends of the handset.
  cairo_rectangle(cr, 2 * kTabIcon + 1, 9, 4, 4);
  cairo_rectangle(cr, 2 * kTabIcon + 11, 9, 4, 4);
  cairo_fill(cr);
}

// The docking stickers: sheets of arrow parts on green (the mask), each
// part a face with a border and an arrow (or a square for the centre), no
// pixel of a part black. A lit part has a warmer face.
enum StickerGlyph { kGlyphUp, kGlyphLeft, kGlyphDown, kGlyphRight, kGlyphCentre, kGlyphNone };
// The right and bottom edges lie just outside the part, so {0, 0, 43, 30} is 43 wide and 30 high.
struct StickerPart {
  int left, top, right, bottom;
  StickerGlyph glyph;
  bool lit;
};
// Red, green and blue from 0 to 1. The constants below are filled by position, so the order of
// these members must not change.
struct StickerColours {
  double face[3], lit[3], border[3], arrow[3];
};

void StickerSheet(cairo_t* cr, const std::vector<StickerPart>& parts, const StickerColours& c) {
  // Smoothing would blend edge pixels with the green, and a blended pixel no longer equals the
  // mask colour and would show as a green fringe.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  for (const StickerPart& p : parts) {
    const double x = p.left, y = p.top, w = p.right - p.left, h = p.bottom - p.top;
    const double* face = p.lit ? c.lit : c.face;
    // The border colour fills the whole part, and the face then covers all but a rim of one pixel.
    cairo_set_source_rgb(cr, c.border[0], c.border[1], c.border[2]);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, face[0], face[1], face[2]);
    cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
    cairo_fill(cr);
    if (p.glyph == kGlyphNone) continue;
    // The glyph's reach is a quarter of the shorter side: a part of 43 by 30 gives 7.5.
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 4;
    cairo_set_source_rgb(cr, c.arrow[0], c.arrow[1], c.arrow[2]);
    switch (p.glyph) {
      case kGlyphUp:
        // The base lies half a reach below the middle and the tip a full reach above it; the other
        // three arrows are the same triangle turned.
        cairo_move_to(cr, cx - r, cy + r / 2);
        cairo_line_to(cr, cx + r, cy + r / 2);
        cairo_line_to(cr, cx, cy - r);
        break;
      case kGlyphDown:
        cairo_move_to(cr, cx - r, cy - r / 2);
        cairo_line_to(cr, cx + r, cy - r / 2);
        cairo_line_to(cr, cx, cy + r);
        break;
      case kGlyphLeft:
        cairo_move_to(cr, cx + r / 2, cy - r);
        cairo_line_to(cr, cx + r / 2, cy + r);
        cairo_line_to(cr, cx - r, cy);
        break;
      case kGlyphRight:
        cairo_move_to(cr, cx - r / 2, cy - r);
        cairo_line_to(cr, cx - r / 2, cy + r);
        cairo_line_to(cr, cx + r, cy);
        break;
      // Only the centre square arrives here, since kGlyphNone was passed over before the switch.
      default:
        cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
        break;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// The three colour sets differ in face, border and arrow but share the same lit face.
const StickerColours kStickerBlue{{0.86, 0.90, 0.97}, {1.0, 0.86, 0.55}, {0.33, 0.45, 0.66}, {0.16, 0.32, 0.64}};
const StickerColours kStickerOlive{{0.90, 0.92, 0.80}, {1.0, 0.86, 0.55}, {0.45, 0.52, 0.30}, {0.33, 0.42, 0.18}};
const StickerColours kStickerSilver{{0.92, 0.92, 0.94}, {1.0, 0.86, 0.55}, {0.50, 0.50, 0.56}, {0.35, 0.35, 0.45}};

// The first style's arrows (120 by 109) and its cross background (43 by 43).
void StickerArrows(cairo_t* cr, const StickerColours& c) {
  // Five unlit parts come first, then the same five lit. A lit part has the size of its unlit
  // partner, so one can take the other's place.
  StickerSheet(cr,
               {{0, 0, 43, 30, kGlyphUp, false}, {43, 0, 86, 30, kGlyphDown, false},
                {0, 33, 30, 76, kGlyphRight, false}, {30, 33, 60, 76, kGlyphLeft, false},
                {86, 0, 119, 33, kGlyphCentre, false}, {0, 76, 43, 106, kGlyphUp, true},
                {43, 76, 86, 106, kGlyphDown, true}, {60, 33, 90, 76, kGlyphRight, true},
                {90, 33, 120, 76, kGlyphLeft, true}, {86, 76, 119, 109, kGlyphCentre, true}},
               c);
}

void StickerBackground(cairo_t* cr, double) { StickerSheet(cr, {{0, 0, 43, 43, kGlyphNone, false}}, kStickerBlue); }

// The second style's sheet (161 by 122): the cross's parts, its two
// backgrounds, and the single stickers.
void StickerSheet2(cairo_t* cr, double) {
  // The parts left of x 61 are the single stickers, 29 by 32 for up and down and 32 by 29 for left
  // and right. The two blank squares of 41 by 41 are the backgrounds, unlit and lit, and the
  // centre exists only unlit.
  StickerSheet(cr,
               {{120, 0, 161, 41, kGlyphNone, false},   {120, 41, 161, 82, kGlyphNone, true},
                {61, 29, 90, 59, kGlyphUp, false},      {90, 30, 120, 59, kGlyphLeft, false},
                {91, 0, 120, 30, kGlyphDown, false},    {62, 0, 91, 29, kGlyphRight, false},
                {120, 82, 148, 111, kGlyphCentre, false}, {61, 90, 90, 120, kGlyphUp, true},
                {90, 91, 120, 120, kGlyphLeft, true},   {91, 61, 120, 91, kGlyphDown, true},
                {62, 61, 91, 90, kGlyphRight, true},    {0, 29, 29, 61, kGlyphUp, false},
                {29, 32, 61, 61, kGlyphLeft, false},    {32, 0, 61, 32, kGlyphDown, false},
                {0, 0, 32, 29, kGlyphRight, false},     {0, 90, 29, 122, kGlyphUp, true},
                {29, 93, 61, 122, kGlyphLeft, true},    {32, 61, 61, 93, kGlyphDown, true},
                {0, 61, 32, 90, kGlyphRight, true}},
               kStickerBlue);
}

// The toolkit's tab workspace: two 16-pixel images on green (the mask) for
// a new group below and a new group to the right, and the cursors of a tab
// dragged over the client (an arrow with a page) and outside it (an arrow
// with a stop sign).
constexpr int kWorkspaceIcon = 16;

void WorkspaceIcons(cairo_t* cr, double) {
  // The file written from this has no alpha, so the ground is painted in the mask colour instead
  // of being left empty.
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  for (int i = 0; i < 2; ++i) {
    double x = i * kWorkspaceIcon;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x + 1, 2, 14, 12);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, x + 1.5, 2.5, 13, 11);
    cairo_stroke(cr);
    // The first image is divided across, for a group below, and the second from top to bottom, for
    // a group to the right. The branch only sets the path; the stroke after it draws either line.
    if (i == 0) {
      cairo_move_to(cr, x + 1, 8.5);
      cairo_line_to(cr, x + 15, 8.5);
    } else {
      cairo_move_to(cr, x + 8.5, 2);
      cairo_line_to(cr, x + 8.5, 14);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 2, 3, 12, 2);
    cairo_fill(cr);
  }
}

// Expects the caller to have scaled to a grid of 32 units. The tip at (1, 1) is the hot spot main
// gives both drag cursors. Line width 1 and black stay set afterwards, and TabDragClient relies on
// that width for its page.
void DragArrow(cairo_t* cr) {
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 1, 19);
  cairo_line_to(cr, 5.5, 14.5);
  cairo_line_to(cr, 9, 22);
  cairo_line_to(cr, 12, 20.5);
  cairo_line_to(cr, 8.5, 13.5);
  cairo_line_to(cr, 14, 13.5);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void TabDragClient(cairo_t* cr, double s) {
  cairo_scale(cr, s / 32, s / 32);
  DragArrow(cr);
  cairo_rectangle(cr, 14.5, 18.5, 14, 10);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  // A filled bar at the page's upper left, drawn in the black left over from the outline.
  cairo_rectangle(cr, 15, 19, 6, 3);
  cairo_fill(cr);
}

void TabDragOutside(cairo_t* cr, double s) {
  cairo_scale(cr, s / 32, s / 32);
  DragArrow(cr);
  cairo_arc(cr, 22, 23, 6.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.8, 0, 0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The bar passes through the ring's middle at (22, 23) and ends about 6.4 units from it, just
  // where the ring of radius 6.5 runs.
  cairo_move_to(cr, 17.5, 27.5);
  cairo_line_to(cr, 26.5, 18.5);
  cairo_stroke(cr);
}


// ---- The button-image editor and the customise sheet

// A 32-bit Windows bitmap file with straight alpha.
bool WriteBmp32(const std::string& path, int w, int h, const Painter& paint) {
  cairo_surface_t* s = Render(w, h, paint);
  std::vector<uint8_t> file;
  file.push_back('B');
  file.push_back('M');
  // Four bytes a pixel make each row a multiple of four already, so the rows need no padding as
  // they do in WriteBmp.
  Put32(file, 54 + w * h * 4);
  Put32(file, 0);
  Put32(file, 54);
  Put32(file, 40);
  Put32(file, w);
  Put32(file, h);
  Put16(file, 1);
  Put16(file, 32);
  Put32(file, 0);
  Put32(file, w * h * 4);
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, 0);
  Put32(file, 0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      uint8_t p[4];
      Pixel(s, x, y, p);
      // All four bytes are written, with the colours already freed from alpha by Pixel, so undrawn
      // pixels stay transparent in the file.
      file.insert(file.end(), p, p + 4);
    }
  cairo_surface_destroy(s);
  return WriteFile(path, file);
}

constexpr int kEditorIcon = 16;
// Twelve tools and commands and four move arrows. EditorIcons has a branch for each index, the
// last one being its default, so a further icon needs a case of its own.
constexpr int kEditorIconCount = 16;
// Six colours in four shapes; see PaletteIcons.
constexpr int kPaletteIconCount = 24;

// Points left at angle 0. As y grows downwards, -pi/2 points down, pi/2 up and pi right, so the
// sheet's last four icons are left, down, up and right. The origin is moved to the cell's middle
// first, which keeps the turned arrow inside its cell.
void Arrow(cairo_t* cr, double x, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x + 8, 8);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, -5, 0);
  cairo_line_to(cr, 1, -5);
  cairo_line_to(cr, 1, -2);
  cairo_line_to(cr, 5, -2);
  cairo_line_to(cr, 5, 2);
  cairo_line_to(cr, 1, 2);
  cairo_line_to(cr, 1, 5);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.15, 0.35, 0.70);
  cairo_fill(cr);
  cairo_restore(cr);
}

// x is the left edge of the 16-pixel cell. The pencil cursor uses the same shape with x = 0 after
// moving the origin. The line width is 1 on return.
void PencilShape(cairo_t* cr, double x) {
  cairo_move_to(cr, x + 2, 14);
  cairo_line_to(cr, x + 3, 10.5);
  cairo_line_to(cr, x + 11, 2.5);
  cairo_line_to(cr, x + 13.5, 5);
  cairo_line_to(cr, x + 5.5, 13);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.95, 0.75, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The editor's tools and commands in toolbar order, then the move buttons.
void EditorIcons(cairo_t* cr, double, bool masked) {
  // The masked sheet goes into a file without alpha, so it gets a solid grey ground and unsmoothed
  // edges that do not mix with the grey. The other sheet keeps a transparent ground and smooth
  // edges.
  if (masked) {
    cairo_set_source_rgb(cr, 192 / 255.0, 192 / 255.0, 192 / 255.0);
    cairo_paint(cr);
  }
  cairo_set_antialias(cr, masked ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < kEditorIconCount; ++i) {
    const double x = i * kEditorIcon;
    switch (i) {
      case 0:  // pencil
        PencilShape(cr, x);
        break;
      case 1:  // fill: a bucket
        cairo_rectangle(cr, x + 3.5, 5.5, 8, 8);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_stroke(cr);
        cairo_rectangle(cr, x + 4, 9, 7, 4);
        cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
        cairo_fill(cr);
        break;
      case 2:  // undo
      case 3:  // redo
        cairo_save(cr);
        // Redo is the undo arrow mirrored about the middle of its own cell. Its cell starts at x =
        // 48, so the shift is 112 and a point at 49 lands at 112 - 49 = 63.
        if (i == 3) {
          cairo_translate(cr, 2 * x + 16, 0);
          cairo_scale(cr, -1, 1);
        }
        cairo_arc(cr, x + 8, 9, 4.5, M_PI, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.15, 0.35, 0.70);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 1, 8);
        cairo_line_to(cr, x + 7, 8);
        cairo_line_to(cr, x + 3.5, 13);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1);
        break;
      case 4:  // colour picker
        cairo_move_to(cr, x + 2, 14);
        cairo_line_to(cr, x + 10, 6);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, x + 11.5, 4.5, 2.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.8, 0.2, 0.2);
        cairo_fill(cr);
        // The icons after this one count on the line width of 1 set before the loop, so a branch
        // that changes it sets it back.
        cairo_set_line_width(cr, 1);
        break;
      case 5:  // line
        cairo_move_to(cr, x + 2, 13);
        cairo_line_to(cr, x + 14, 3);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        break;
      case 6:  // copy
      case 7:  // paste
        cairo_rectangle(cr, x + 2.5, 2.5, 7, 9);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_stroke(cr);
        cairo_rectangle(cr, x + 6.5, 5.5, 7, 9);
        // Paste is drawn as copy with a yellowish front sheet instead of a white one.
        cairo_set_source_rgb(cr, i == 6 ? 1 : 0.95, i == 6 ? 1 : 0.85, i == 6 ? 1 : 0.5);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_stroke(cr);
        break;
      case 8:  // rectangle
        cairo_rectangle(cr, x + 2.5, 3.5, 11, 9);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        break;
      case 9:  // ellipse
        cairo_save(cr);
        cairo_translate(cr, x + 8, 8);
        cairo_scale(cr, 6, 4.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restored before the stroke, so that the scaling shapes only the path and the line keeps
        // an even width of 1. The path itself is not part of what save and restore cover, so it is
        // still there.
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        break;
      case 10:  // clear: an eraser
        cairo_rectangle(cr, x + 3.5, 5.5, 10, 6);
        cairo_set_source_rgb(cr, 0.95, 0.6, 0.7);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.4, 0.2, 0.2);
        cairo_stroke(cr);
        break;
      case 11:  // open: a folder
        cairo_rectangle(cr, x + 1.5, 4.5, 13, 9);
        cairo_set_source_rgb(cr, 0.95, 0.8, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.5, 0.4, 0.1);
        cairo_stroke(cr);
        break;
      case 12:
        Arrow(cr, x, 0);
        break;
      case 13:
        Arrow(cr, x, -M_PI / 2);
        break;
      case 14:
        Arrow(cr, x, M_PI / 2);
        break;
      default:
        Arrow(cr, x, M_PI);
        break;
    }
  }
}

// The customise sheet's image palette: simple coloured shapes.
void PaletteIcons(cairo_t* cr, double) {
  const double colours[6][3] = {{0.85, 0.2, 0.2}, {0.2, 0.6, 0.25}, {0.2, 0.4, 0.85},
                                {0.95, 0.75, 0.2}, {0.6, 0.3, 0.75}, {0.2, 0.7, 0.75}};
  for (int i = 0; i < kPaletteIconCount; ++i) {
    const double x = i * kEditorIcon;
    // The remainder picks the colour and the quotient the shape, so each shape appears in each
    // colour: icon 13 has colour 1 and shape 2, a green triangle.
    const double* c = colours[i % 6];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    switch (i / 6) {
      case 0:
        cairo_arc(cr, x + 8, 8, 6, 0, 2 * M_PI);
        break;
      case 1:
        cairo_rectangle(cr, x + 2, 2, 12, 12);
        break;
      case 2:
        cairo_move_to(cr, x + 8, 1.5);
        cairo_line_to(cr, x + 14.5, 14);
        cairo_line_to(cr, x + 1.5, 14);
        cairo_close_path(cr);
        break;
      default:
        cairo_move_to(cr, x + 8, 1);
        cairo_line_to(cr, x + 15, 8);
        cairo_line_to(cr, x + 8, 15);
        cairo_line_to(cr, x + 1, 8);
        cairo_close_path(cr);
        break;
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// The canvas cursors: a cross with a small sign of the tool beside it.
void EditorCursor(cairo_t* cr, double s, int nTool) {
  cairo_scale(cr, s / 32, s / 32);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // The lines cross at (8.5, 8.5), the middle of pixel (8, 8), which is the hot spot main passes
  // for these cursors.
  cairo_move_to(cr, 0, 8.5);
  cairo_line_to(cr, 17, 8.5);
  cairo_move_to(cr, 8.5, 0);
  cairo_line_to(cr, 8.5, 17);
  cairo_stroke(cr);
  // The tool's sign is drawn to the lower right of the hot spot, so that the point being edited
  // stays visible. Tool 0 has no sign, only the cross.
  cairo_translate(cr, 14, 14);
  switch (nTool) {
    case 1:  // picker
      cairo_move_to(cr, 1, 15);
      cairo_line_to(cr, 11, 5);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case 2:  // fill
      cairo_rectangle(cr, 2.5, 4.5, 11, 10);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
      break;
    case 3:  // pencil
      PencilShape(cr, 0);
      break;
    default:
      break;
  }
}
}  // namespace

int main(int argc, char** argv) {
  // argc counts the program's name too, so this accepts three folders or four. Wrong usage ends
  // with 2, a picture that failed with 1.
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s <resource folder> <print-format folder> <skins folder> [toolkit resources]\n",
                 argv[0]);
    return 2;
  }
  std::string res = argv[1], fmt = argv[2], skins = argv[3];
  bool ok = true;
  // A failure does not stop the run: the remaining pictures are still drawn, each reports its own
  // result, and ok stays false once it has become false.
  ok &= WritePng(res + "/splash.png", 432, 421, Splash);
  ok &= WriteBmp(res + "/login.bmp", 308, 111, LoginBanner);
  // Banner also needs the height, which Render does not hand on, so the lambda repeats the 69 of
  // the picture's size.
  ok &= WriteBmp(res + "/main_banner.bmp", 780, 69, [](cairo_t* cr, double w) { Banner(cr, w, 69); });
  ok &= WriteBmp(res + "/about.bmp", 99, 95, [](cairo_t* cr, double w) { AboutPicture(cr, w, 95); });
  ok &= WriteIconFile(res + "/tams.ico", AppIcon, false);
  ok &= WriteIconFile(res + "/hand.cur", Hand, true, 12, 2);
  ok &= WriteIconFile(res + "/tree_root.ico", Folder(0.86, 0.42, 0.55), false);
  ok &= WriteIconFile(res + "/tree_category.ico", Folder(0.95, 0.75, 0.30), false);
  ok &= WriteIconFile(res + "/tree_area.ico", Folder(0.45, 0.70, 0.45), false);
  ok &= WriteIconFile(res + "/costume_male.ico", Garment(0), false);
  ok &= WriteIconFile(res + "/costume_female.ico", Garment(1), false);
  ok &= WriteIconFile(res + "/costume_unisex.ico", Garment(2), false);
  ok &= WriteIconFile(res + "/mark_blue.ico", Dot(0.20, 0.45, 0.80, false), false);
  ok &= WriteIconFile(res + "/mark_green.ico", Dot(0.25, 0.65, 0.30, false), false);
  ok &= WriteIconFile(res + "/mark_grey.ico", Dot(0.55, 0.55, 0.55, true), false);
  ok &= WriteIconFile(res + "/mark_red.ico", Dot(0.80, 0.20, 0.25, true), false);
  ok &= WritePng(fmt + "/PING_ZHENG.png", 793, 544,
                 Form("取 件 凭 证", {"客户编号", "先生姓名", "小姐姓名", "套系名称", "套系金额", "本次付款", "取件日期"},
                      52));
  ok &= WritePng(fmt + "/DING_DAN.png", 793, 1088,
                 Form("订 单",
                      {"客户编号", "先生姓名", "小姐姓名", "联系电话", "套系名称", "套系内容", "套系金额", "订金",
                       "余款", "拍照日期", "看样日期", "看版日期", "取件日期", "摄影师", "化妆师", "服装",
                       "外景地", "其它服务", "备注"},
                      50));
  ok &= WritePng(skins + "/msg.png", kMsgCells * kMsgCellWidth, kMsgCellHeight, MessageStrip);
  ok &= WritePng(skins + "/DownTabFace.png", kTabFaceWidth, kTabFaceHeight, TabFace);
  ok &= WritePng(skins + "/IcoList.png", 3 * kTabIcon, kTabIcon, TabIcons);
  // The toolkit's pictures are drawn only when the fourth folder is given.
  if (argc == 5) {
    std::string kit = argv[4];
    ok &= WriteBmp(kit + "/workspace_icons.bmp", 2 * kWorkspaceIcon, kWorkspaceIcon, WorkspaceIcons);
    ok &= WriteBmp(kit + "/sticker_background.bmp", 43, 43, StickerBackground);
    ok &= WriteBmp(kit + "/sticker_arrows.bmp", 120, 109, [](cairo_t* cr, double) { StickerArrows(cr, kStickerBlue); });
    ok &= WriteBmp(kit + "/sticker_arrows_olive.bmp", 120, 109,
                   [](cairo_t* cr, double) { StickerArrows(cr, kStickerOlive); });
    ok &= WriteBmp(kit + "/sticker_arrows_silver.bmp", 120, 109,
                   [](cairo_t* cr, double) { StickerArrows(cr, kStickerSilver); });
    ok &= WriteBmp(kit + "/stickers.bmp", 161, 122, StickerSheet2);
    ok &= WriteIconFile(kit + "/tab_drag_client.cur", TabDragClient, true, 1, 1);
    ok &= WriteIconFile(kit + "/tab_drag_outside.cur", TabDragOutside, true, 1, 1);
    // The editor's icons are written twice from one painter: here on the grey ground with 24 bits,
    // and below with alpha and 32 bits.
    ok &= WriteBmp(kit + "/editor_tools.bmp", kEditorIconCount * kEditorIcon, kEditorIcon,
                   [](cairo_t* cr, double w) { EditorIcons(cr, w, true); });
    ok &= WriteBmp32(kit + "/editor_tools_alpha.bmp", kEditorIconCount * kEditorIcon, kEditorIcon,
                     [](cairo_t* cr, double w) { EditorIcons(cr, w, false); });
    ok &= WriteBmp32(kit + "/customize_icons.bmp", kPaletteIconCount * kEditorIcon, kEditorIcon, PaletteIcons);
    for (int i = 0; i < 4; ++i) {
      const char* names[] = {"editor_shape.cur", "editor_picker.cur", "editor_fill.cur", "editor_pencil.cur"};
      // The index is captured by value and becomes the painter's tool number, so the order of the
      // names must follow the cases in EditorCursor: cross alone, picker, fill, pencil.
      ok &= WriteIconFile(kit + "/" + names[i], [i](cairo_t* cr, double sz) { EditorCursor(cr, sz, i); }, true, 8, 8);
    }
  }
  return ok ? 0 : 1;
}
