// Path outlines parsed from path data and drawn (fill and stroke) through
// the markup engine, beside the same outlines built and drawn with cairo,
// on 32-bit memory surfaces of the same size:
// - the ribbon's quick-access outline (smooth curves and lines);
// - a closed outline of 200 cubic segments around a wavy ellipse.
// The markup figures include parsing the text every time.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>

#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/ribbon_system_templates.h"

namespace {

// Turns two outlines into path-data text and hands the same text to both drawers. MarkupPath
// converts it and draws the result in each pass; CairoPath converts it once, ahead of its loop,
// and replays the geometry's points as cairo calls. Each drawer makes its own Surface, and both
// report the point count, which shows whether they worked on the same outline.
constexpr int kW = 200, kH = 100;
constexpr int kSegments = 200;

// One DIB section shared by a memory DC and a cairo image surface.
struct Surface {
  Surface() {
    BITMAPINFO bi{};
    // The negative height makes the bitmap top-down, the row order cairo expects; kW * 4 = 800
    // bytes below is the stride of both, as 32-bit rows need no padding.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = ::CreateCompatibleDC(nullptr);
    old = ::SelectObject(dc, bmp);
    surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_RGB24, kW, kH,
                                                  kW * 4);
    cr = cairo_create(surface);
  }
  ~Surface() {
    // cairo goes first because its surface draws into the bitmap's memory without owning it; the
    // bitmap is deselected before it is deleted.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bmp);
  }
  void* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  HGDIOBJ old;
  cairo_surface_t* surface;
  cairo_t* cr;
};

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string QuickAccessData() {
  char buffer[512];
  KTFormatQuickAccessShape(buffer, sizeof(buffer), kW, kH / 4);
  const std::string text = buffer;
  // Skips the 6 characters of Data=' to the first one of the value; the text must hold that
  // attribute and fit the buffer whole.
  const size_t start = text.find("Data='") + 6;
  return Utf16(text.substr(start, text.find('\'', start) - start));
}

// 200 cubic segments around an ellipse whose radius waves.
std::u16string BezierData() {
  // The radius factor runs from 0.92 to 1.08 in 12 waves, which keeps x within about 93.3 of 100
  // and y within about 44.7 of 50, inside the surface. At t = 0 it gives 186.40,50.00.
  auto at = [](double t, double* x, double* y) {
    const double r = 1 + 0.08 * std::sin(12 * t);
    *x = kW / 2 + (kW / 2 - 4) * r * std::cos(t) * 0.9;
    *y = kH / 2 + (kH / 2 - 4) * r * std::sin(t) * 0.9;
  };
  char sz[128];
  double x, y;
  at(0, &x, &y);
  snprintf(sz, sizeof(sz), "M%.2f,%.2f", x, y);
  std::string text = sz;
  const double step = 2 * M_PI / kSegments;
  for (int i = 0; i < kSegments; ++i) {
    double x1, y1, x2, y2, x3, y3;
    // The control points are samples of the curve at the thirds, so the cubics follow it only
    // roughly; each end is the next segment's start, which keeps the outline joined.
    at(step * (i + 1.0 / 3), &x1, &y1);
    at(step * (i + 2.0 / 3), &x2, &y2);
    at(step * (i + 1), &x3, &y3);
    snprintf(sz, sizeof(sz), " C%.2f,%.2f %.2f,%.2f %.2f,%.2f", x1, y1, x2, y2, x3, y3);
    text += sz;
  }
  return Utf16(text + " Z");
}

void MarkupPath(benchmark::State& state, const std::u16string& data) {
  Surface surface;
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  CKTMarkupAutoPtr<CKTMarkupString> text(CreateString(reinterpret_cast<LPCWSTR>(data.c_str())));
  CKTMarkupAutoPtr<CKTMarkupBrush> fill(new CKTMarkupSolidColorBrush(RGB(0xBF, 0xD7, 0xEF)));
  CKTMarkupAutoPtr<CKTMarkupBrush> stroke(new CKTMarkupSolidColorBrush(RGB(0x33, 0x66, 0x99)));
  const MARKUP_STROKE_STYLE style = {1, stroke, nullptr, 0, 0, 0};
  CKTMarkupPathGeometry prototype;
  int nPoints = 0;
  for (auto _ : state) {
    // A new geometry per pass, released at the end of it, so the time covers allocation as well as
    // parsing.
    CKTMarkupAutoPtr<CKTMarkupPathGeometry> geometry(
        static_cast<CKTMarkupPathGeometry*>(prototype.ConvertFrom(nullptr, text)));
    if (!geometry) {
      state.SkipWithError("the path data does not convert");
      break;
    }
    nPoints = geometry->GetCount();
    CKTMarkupDrawingContext dc(pContext, surface.dc);
    dc.DrawPath(geometry, &style, fill);
  }
  state.counters["points"] = nPoints;
  KTMarkupReleaseContext(&pContext);
}

// The same outline as cairo draws it: built from the geometry's points.
void CairoPath(benchmark::State& state, const std::u16string& data) {
  Surface surface;
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  CKTMarkupAutoPtr<CKTMarkupString> text(CreateString(reinterpret_cast<LPCWSTR>(data.c_str())));
  CKTMarkupPathGeometry prototype;
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> geometry(
      static_cast<CKTMarkupPathGeometry*>(prototype.ConvertFrom(nullptr, text)));
  // The loop needs the geometry only, and releasing here leaves the early return nothing to undo.
  KTMarkupReleaseContext(&pContext);
  if (!geometry) {
    state.SkipWithError("the path data does not convert");
    return;
  }
  const MARKUP_POINTF* pPoints = geometry->GetPoints();
  const BYTE* pTypes = geometry->GetTypes();
  const int nCount = geometry->GetCount();
  cairo_t* cr = surface.cr;
  cairo_set_line_width(cr, 1);
  for (auto _ : state) {
    cairo_new_path(cr);
    for (int i = 0; i < nCount; ++i) {
      const BYTE kind = pTypes[i] & kPathPointKindMask;
      if (kind == kPathPointStart) {
        cairo_move_to(cr, pPoints[i].x, pPoints[i].y);
      } else if (kind == kPathPointLine) {
        cairo_line_to(cr, pPoints[i].x, pPoints[i].y);
      } else if (i + 2 < nCount) {
        cairo_curve_to(cr, pPoints[i].x, pPoints[i].y, pPoints[i + 1].x, pPoints[i + 1].y, pPoints[i + 2].x,
                       pPoints[i + 2].y);
        i += 2;
      }
      // After a curve `i` stands on its end point, so the close flag is read there: a curve at 1
      // to 3 moves `i` from 1 to 3, and the loop goes on at 4.
      if (pTypes[i] & kPathPointClose) cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0xBF / 255.0, 0xD7 / 255.0, 0xEF / 255.0);
    // Keeps the path for the stroke, which then clears it; a plain fill would leave nothing to
    // stroke.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
    cairo_stroke(cr);
  }
  cairo_surface_flush(surface.surface);
  state.counters["points"] = nCount;
}

void BM_MarkupQuickAccessPath(benchmark::State& state) { MarkupPath(state, QuickAccessData()); }
void BM_CairoQuickAccessPath(benchmark::State& state) { CairoPath(state, QuickAccessData()); }
void BM_MarkupBezierOutline(benchmark::State& state) { MarkupPath(state, BezierData()); }
void BM_CairoBezierOutline(benchmark::State& state) { CairoPath(state, BezierData()); }

}  // namespace

BENCHMARK(BM_MarkupQuickAccessPath);
BENCHMARK(BM_CairoQuickAccessPath);
BENCHMARK(BM_MarkupBezierOutline);
BENCHMARK(BM_CairoBezierOutline);
BENCHMARK_MAIN();
