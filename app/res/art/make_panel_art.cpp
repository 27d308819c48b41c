// Draws the main panel's banner (bitmap 170, 780 by 69 pixels) and the
// About box's picture (bitmap 169, 99 by 95) as 24-bit Windows bitmaps. Run by hand when the banner changes; the output is kept
// with the sources:
//
//   g++ -std=c++20 app/res/art/make_panel_art.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make_panel_art
//   /tmp/make_panel_art app/res
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kFont = "WenQuanYi Micro Hei";

void Put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The surface is opaque (painted edge to edge), so its pixels need no
// un-premultiplying; rows go bottom-up, each padded to 4 bytes.
bool WriteBmp(const std::string& path, cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> file = {'B', 'M'};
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
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, 0);
  Put32(file, 0);
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int srcStride = cairo_image_surface_get_stride(s);
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = data + y * srcStride;
    for (int x = 0; x < w; ++x) file.insert(file.end(), row + x * 4, row + x * 4 + 3);  // B, G, R
    for (int k = w * 3; k < stride; ++k) file.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  std::fclose(f);
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", path.c_str());
  return ok;
}

void Text(cairo_t* cr, const char* utf8, double x, double y, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, utf8);
}

// Two linked rings, the studio's sign, centred on (cx, cy).
void Rings(cairo_t* cr, double cx, double cy, double r) {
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
  Rings(cr, w / 2, h / 2 - 8, 20);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, "TAMS", w / 2 - 22, h - 12, 16, true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
    return 2;
  }
  const int w = 780, h = 69;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  Banner(cr, w, h);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  bool ok = WriteBmp(std::string(argv[1]) + "/main_banner.bmp", s);
  cairo_surface_destroy(s);

  s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 99, 95);
  cr = cairo_create(s);
  AboutPicture(cr, 99, 95);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  ok = WriteBmp(std::string(argv[1]) + "/about.bmp", s) && ok;
  cairo_surface_destroy(s);
  return ok ? 0 : 1;
}
