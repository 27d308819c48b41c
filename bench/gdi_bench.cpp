// The drawing layer beside cairo: the same fills, blits and text on the same
// 1280 x 800 32-bit buffer, so the figures can be read side by side.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/userdraw.h"

namespace {

// Times the GDI drawing calls and, where cairo has an equivalent, the same drawing through cairo.
// Each benchmark builds its own Target, whose one pixel buffer both libraries write to, and a
// Source when it copies an image. It then draws in the timed loop, in most cases at the positions
// NextRect hands out, so both sides of a pair visit the same places in the same order. Setup, the
// final flush and clean-up stay outside the loop. Most report throughput in pixels, the text lines
// in characters.
constexpr int kW = 1280, kH = 800;

// One DIB section shared by a memory DC and a cairo image surface.
struct Target {
  Target() {
    BITMAPINFO bi{};
    // The negative height makes the bitmap top-down, so row 0 comes first in memory, as cairo
    // expects.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    // The bitmap has to exist by now, because cairo draws straight into its memory. The stride is
    // 1280 * 4 = 5120 bytes, with no padding between rows.
    surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_RGB24, kW, kH,
                                                  kW * 4);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }
  ~Target() {
    // Cairo lets go first, since its surface points into the bitmap's memory. The DC goes before
    // the bitmap because a bitmap still selected into a DC can't be deleted.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  // Owned by the bitmap: DeleteObject(bmp) frees it, and the cairo surface only borrows it.
  void* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  cairo_surface_t* surface;
  cairo_t* cr;
};

// A 256 x 256 source image, as a memory DC and as a cairo surface.
struct Source {
  explicit Source(bool alpha) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 256, -256, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Alpha rises along the diagonal from 0 to 255. The colours are scaled by it, because
        // AC_SRC_ALPHA and CAIRO_FORMAT_ARGB32 both take premultiplied pixels. At x = 200, y =
        // 100: a = 150, r = 200 * 150 / 255 = 117, g = 58, b = 75. Without alpha, a is 255 and r
        // is simply x.
        uint32_t a = alpha ? (uint32_t)((x + y) / 2) : 255u;
        uint32_t r = x * a / 255, g = y * a / 255, b = 128 * a / 255;  // premultiplied
        p[y * 256 + x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    // Made after the pixels are written, so cairo needs no notice that they changed. RGB24 ignores
    // the top byte, while ARGB32 blends by it.
    surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits),
                                                  alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 256, 256, 256 * 4);
  }
  ~Source() {
    cairo_surface_destroy(surface);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  void* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  cairo_surface_t* surface;
};

// Rectangles of 200 x 150 walking over the surface.
RECT NextRect(int& i) {
  // The remainders keep the 200 x 150 rectangle wholly on the surface: i = 12 gives x = 1164 %
  // 1080 = 84 and y = 732 % 650 = 82. Callers drawing 256 or 384 pixels from the same corner can
  // run over the right or bottom edge and are clipped there.
  int x = (i * 97) % (kW - 200), y = (i * 61) % (kH - 150);
  ++i;
  return RECT{x, y, x + 200, y + 150};
}

void BM_FillRect_Gdi(benchmark::State& st) {
  Target t;
  HBRUSH b = CreateSolidBrush(RGB(10, 36, 106));
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    FillRect(t.dc, &r, b);
  }
  DeleteObject(b);
  st.SetItemsProcessed(st.iterations() * 200 * 150);
}
BENCHMARK(BM_FillRect_Gdi);

void BM_FillRect_Cairo(benchmark::State& st) {
  Target t;
  cairo_set_source_rgb(t.cr, 10 / 255.0, 36 / 255.0, 106 / 255.0);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    cairo_rectangle(t.cr, r.left, r.top, 200, 150);
    cairo_fill(t.cr);
  }
  // Completes any drawing cairo still holds back, after the timing has ended.
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * 200 * 150);
}
BENCHMARK(BM_FillRect_Cairo);

void BM_FullFill_Gdi(benchmark::State& st) {
  Target t;
  RECT all{0, 0, kW, kH};
  // A system colour index plus one stands in for a brush handle, the one keeping index 0 distinct
  // from null. There is no brush to delete.
  for (auto _ : st) FillRect(t.dc, &all, (HBRUSH)(COLOR_BTNFACE + 1));
  st.SetItemsProcessed(st.iterations() * kW * kH);
}
BENCHMARK(BM_FullFill_Gdi);

void BM_FullFill_Cairo(benchmark::State& st) {
  Target t;
  cairo_set_source_rgb(t.cr, 212 / 255.0, 208 / 255.0, 200 / 255.0);
  for (auto _ : st) cairo_paint(t.cr);
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * kW * kH);
}
BENCHMARK(BM_FullFill_Cairo);

void BM_BitBlt_Gdi(benchmark::State& st) {
  Target t;
  Source s(false);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    BitBlt(t.dc, r.left, r.top, 256, 256, s.dc, 0, 0, SRCCOPY);
  }
  st.SetItemsProcessed(st.iterations() * 256 * 256);
}
BENCHMARK(BM_BitBlt_Gdi);

void BM_BitBlt_Cairo(benchmark::State& st) {
  Target t;
  Source s(false);
  // SOURCE replaces the destination as SRCCOPY does, where cairo's default operator would blend.
  cairo_set_operator(t.cr, CAIRO_OPERATOR_SOURCE);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    cairo_set_source_surface(t.cr, s.surface, r.left, r.top);
    cairo_rectangle(t.cr, r.left, r.top, 256, 256);
    cairo_fill(t.cr);
  }
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * 256 * 256);
}
BENCHMARK(BM_BitBlt_Cairo);

void BM_StretchBlt_Gdi(benchmark::State& st) {
  Target t;
  Source s(false);
  // COLORONCOLOR picks pixels without averaging, which the cairo twin matches with its NEAREST
  // filter.
  SetStretchBltMode(t.dc, COLORONCOLOR);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    StretchBlt(t.dc, r.left, r.top, 384, 384, s.dc, 0, 0, 256, 256, SRCCOPY);
  }
  st.SetItemsProcessed(st.iterations() * 384 * 384);
}
BENCHMARK(BM_StretchBlt_Gdi);

void BM_StretchBlt_Cairo(benchmark::State& st) {
  Target t;
  Source s(false);
  cairo_set_operator(t.cr, CAIRO_OPERATOR_SOURCE);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    // Clip and matrix build up from call to call, so each pass must restore them: a second scale
    // on top of the first would give 2.25.
    cairo_save(t.cr);
    // The clip bounds cairo_paint, which under SOURCE would otherwise also overwrite everything
    // outside the image.
    cairo_rectangle(t.cr, r.left, r.top, 384, 384);
    cairo_clip(t.cr);
    // Translate comes before scale so that the offset stays in surface pixels; the other way
    // round, 97 would become 145.5. The scale is 384 / 256 = 1.5.
    cairo_translate(t.cr, r.left, r.top);
    cairo_scale(t.cr, 1.5, 1.5);
    cairo_set_source_surface(t.cr, s.surface, 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it is set
    // again after each such call.
    cairo_pattern_set_filter(cairo_get_source(t.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(t.cr);
    cairo_restore(t.cr);
  }
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * 384 * 384);
}
BENCHMARK(BM_StretchBlt_Cairo);

void BM_AlphaBlend_Gdi(benchmark::State& st) {
  Target t;
  Source s(true);
  // A constant alpha of 255 leaves the per-pixel alpha as the sole control.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    AlphaBlend(t.dc, r.left, r.top, 256, 256, s.dc, 0, 0, 256, 256, bf);
  }
  st.SetItemsProcessed(st.iterations() * 256 * 256);
}
BENCHMARK(BM_AlphaBlend_Gdi);

void BM_AlphaBlend_Cairo(benchmark::State& st) {
  Target t;
  Source s(true);
  // No operator is set: cairo's default, OVER, is the blend AlphaBlend performs.
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    cairo_set_source_surface(t.cr, s.surface, r.left, r.top);
    cairo_rectangle(t.cr, r.left, r.top, 256, 256);
    cairo_fill(t.cr);
  }
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * 256 * 256);
}
BENCHMARK(BM_AlphaBlend_Cairo);

// The skin's nine-part images: alpha images stretched to a window's size.
void BM_AlphaBlendScaled_Gdi(benchmark::State& st) {
  Target t;
  Source s(true);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    AlphaBlend(t.dc, r.left, r.top, 384, 384, s.dc, 0, 0, 256, 256, bf);
  }
  st.SetItemsProcessed(st.iterations() * 384 * 384);
}
BENCHMARK(BM_AlphaBlendScaled_Gdi);

void BM_AlphaBlendScaled_Cairo(benchmark::State& st) {
  Target t;
  Source s(true);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    cairo_save(t.cr);
    cairo_rectangle(t.cr, r.left, r.top, 384, 384);
    cairo_clip(t.cr);
    cairo_translate(t.cr, r.left, r.top);
    cairo_scale(t.cr, 1.5, 1.5);
    cairo_set_source_surface(t.cr, s.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(t.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(t.cr);
    cairo_restore(t.cr);
  }
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * 384 * 384);
}
BENCHMARK(BM_AlphaBlendScaled_Cairo);

// Halftone shrinking averages each source box (no cairo twin with the same
// filter).
void BM_StretchBltHalftone_Gdi(benchmark::State& st) {
  Target t;
  Source s(false);
  SetStretchBltMode(t.dc, HALFTONE);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    StretchBlt(t.dc, r.left, r.top, 160, 120, s.dc, 0, 0, 256, 256, SRCCOPY);
  }
  // Counts source pixels, not the 160 x 120 written, since averaging has to read the whole source.
  st.SetItemsProcessed(st.iterations() * 256 * 256);
}
BENCHMARK(BM_StretchBltHalftone_Gdi);

// Text: one line of mixed Chinese and Latin text in the substitute face of
// "宋体" at 12 pixels; cairo renders the same face through its toy API.
const char16_t kLineW[] = u"婚纱摄影工作室客户资料 Customer records 2024-05-01 会员卡积分";
const char8_t kLineUtf8[] = u8"婚纱摄影工作室客户资料 Customer records 2024-05-01 会员卡积分";

void BM_TextOut_Gdi(benchmark::State& st) {
  Target t;
  // A negative height asks for a 12 pixel em rather than a 12 pixel line cell, the same measure
  // cairo_set_font_size takes.
  HFONT f = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"\u5B8B\u4F53");
  SelectObject(t.dc, f);
  // Draws the glyphs alone, with no background box, as cairo does.
  SetBkMode(t.dc, TRANSPARENT);
  int n = (int)std::char_traits<char16_t>::length(kLineW);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    TextOutW(t.dc, r.left, r.top, kLineW, n);
  }
  // The font must be out of the DC before it can be deleted, and the Target outlives this line.
  SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_TextOut_Gdi);

// The program's own calls: GBK text through the A form.
const char kLineA[] = "婚纱摄影工作室客户资料 Customer records 2024-05-01 会员卡积分";

void BM_TextOutA_Gdi(benchmark::State& st) {
  Target t;
  HFONT f = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"\u5B8B\u4F53");
  SelectObject(t.dc, f);
  SetBkMode(t.dc, TRANSPARENT);
  // TextOutA takes its length in bytes, and a Chinese character takes more than one.
  int n = (int)strlen(kLineA);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    TextOutA(t.dc, r.left, r.top, kLineA, n);
  }
  SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  // Counted in the characters of the wide line, not in bytes, so the rate compares directly with
  // the other text benchmarks.
  st.SetItemsProcessed(st.iterations() * (int64_t)std::char_traits<char16_t>::length(kLineW));
}
BENCHMARK(BM_TextOutA_Gdi);

void BM_TextOut_Cairo(benchmark::State& st) {
  Target t;
  cairo_select_font_face(t.cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(t.cr, 12);
  cairo_set_source_rgb(t.cr, 0, 0, 0);
  int n = (int)std::char_traits<char16_t>::length(kLineW);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    // Cairo places text by its baseline, TextOut by the top of the line, hence the 10 pixels down.
    cairo_move_to(t.cr, r.left, r.top + 10);
    cairo_show_text(t.cr, reinterpret_cast<const char*>(kLineUtf8));
  }
  cairo_surface_flush(t.surface);
  st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_TextOut_Cairo);

// Word-wrapped paragraphs: DrawText's layout and drawing (no cairo twin:
// cairo has no line breaking of its own).
void BM_DrawTextWordBreak_Gdi(benchmark::State& st) {
  Target t;
  HFONT f = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"\u5B8B\u4F53");
  SelectObject(t.dc, f);
  SetBkMode(t.dc, TRANSPARENT);
  int i = 0;
  for (auto _ : st) {
    RECT r = NextRect(i);
    // Wraps within the 200 pixel width and clips at the 150 pixel height; -1 means the text ends
    // at its terminator.
    DrawTextW(t.dc, kLineW, -1, &r, DT_WORDBREAK);
  }
  SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}
BENCHMARK(BM_DrawTextWordBreak_Gdi);

}  // namespace

BENCHMARK_MAIN();
