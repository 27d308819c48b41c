// One page turn of the print list's preview on a 600-dpi printer: 51 rows
// drawn into the page surface at the printer's resolution and the zoom
// surface rebuilt at 70 %, beside the same rules and texts drawn by cairo
// into an image surface of the same size and scaled by cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/columns.h"
#include "bench/bench_temp.h"
#include "platform/base/codepage.h"
#include "platform/kernel/profile.h"
#include "platform/print/print.h"
#include "reports/print_list.h"
#include "reports/print_view.h"

namespace {

class NoServer : public platform::print::CupsCalls {
 public:
  std::vector<platform::print::CupsDestination> Destinations() override { return {}; }
  int CreateJob(const std::string&, const std::string&) override { return 0; }
  bool SendDocument(const std::string&, int, const std::string&, const char*, const std::string&) override {
    return false;
  }
};

// The preview without its window: the printer chosen by name.
class BenchPreview : public PRINT_VIEW {
 public:
  bool Prepare() {
    if (m_printer.SelectPrinter("bench600", 1) != 0) return false;
    m_printer.StartDocument();
    Paginate();
    MakePageSurface();
    return m_dcPage.GetSafeHdc() != nullptr;
  }
};

const int kRows = 102;  // two pages of 51

struct Setup {
  Setup() {
    root = benchtmp::MakeTempDir("tams-preview-bench");
    std::filesystem::create_directories(root + "/out");
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    setenv("TAMS_PRINT_DIR", (root + "/out").c_str(), 1);
    platform::print::SetCupsCalls(&noServer);
    WriteProfileStringA("Devices", "bench600", "winspool,FILE:");
    WriteProfileStringA("bench600", "Resolution", "600");
    WriteProfileStringA("bench600", "PaperWidthMm", "210");
    WriteProfileStringA("bench600", "PaperHeightMm", "285.75");
    InitCommonControls();
    FillCustomerColumns();
    list.Create(dlg_printdata::IDD);
    CListCtrl source;
    host = new CWnd;
    host->Attach(::CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr));
    int shown = 0;
    for (int e = 1; e < kColCustomerCount; ++e) shown += g_ColCustomer[e].bShown ? 1 : 0;
    source.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 300), host, 1);
    for (int c = 0; c <= shown; ++c) source.InsertColumn(c, "c", LVCFMT_LEFT, 50);
    for (int r = 0; r < kRows; ++r) {
      source.InsertItem(r, std::to_string(r + 1).c_str());
      for (int c = 1; c <= shown; ++c) source.SetItemText(r, c, std::to_string(1000 + r * c).c_str());
      source.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    list.AddSelectedRows(&source, g_ColCustomer, kColCustomerCount);
    preview.Prepare();
  }
  std::string root;
  NoServer noServer;
  CWnd* host = nullptr;  // the source list's window
  dlg_printdata list;
  BenchPreview preview;
};

Setup& S() {
  static Setup* s = new Setup();
  return *s;
}

void BM_PreviewPageTurnAt600Dpi(benchmark::State& state) {
  Setup& s = S();
  int page = 0;
  for (auto _ : state) {
    s.preview.m_nPageIndex = page;
    page ^= 1;
    s.preview.RenderPage();  // the page at 600 dpi, then the zoom surface at 70 %
  }
}
BENCHMARK(BM_PreviewPageTurnAt600Dpi)->Unit(benchmark::kMillisecond);

// The reference: the same rules and texts drawn by cairo into an image of
// the page's pixels, then scaled to 70 % by cairo. As the preview keeps its
// page surface and clears it at each turn, the page image is made once; the
// zoom image is made at each turn, as the preview's zoom surface is.
void BM_SamePageDrawnAndScaledByCairo(benchmark::State& state) {
  Setup& s = S();
  const int w = s.preview.m_printer.GetPageWidth(true), h = s.preview.m_printer.GetPageHeight(true);
  const double px = 600.0 / 72.0;
  const int pw = s.preview.m_nPageWidth, rows = s.preview.m_nRowsPerPage;
  CListCtrl& list = s.list.m_list;
  const int columns = list.GetHeaderCtrl()->GetItemCount();
  std::vector<int> left(columns + 1, 10);
  for (int c = 1; c < columns; ++c) left[c + 1] = left[c] + 7 * 4;  // four-digit cells
  int page = 0;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(img);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16 * px);
    cairo_move_to(cr, pw / 2 * px, 16 * px);
    cairo_show_text(cr, "Lumora");
    cairo_set_font_size(cr, 12 * px);
    for (int line = 0; line < rows + 2; ++line) {
      cairo_move_to(cr, 10 * px, (20 + 15 * line) * px + 0.5);
      cairo_line_to(cr, (pw - 10) * px, (20 + 15 * line) * px + 0.5);
    }
    for (int c = 1; c <= columns; ++c) {
      const int x = c == columns ? pw - 10 : left[c];
      cairo_move_to(cr, x * px + 0.5, 20 * px);
      cairo_line_to(cr, x * px + 0.5, (20 + 15 * (rows + 1)) * px);
    }
    cairo_stroke(cr);
    for (int r = 0; r < rows; ++r) {
      const int row = page * rows + r;
      for (int c = 1; c < columns; ++c) {
        CString text = list.GetItemText(row, c);
        cairo_move_to(cr, left[c] * px, (35 + 15 * r + 12) * px);
        cairo_show_text(cr, text);
      }
    }
    cairo_destroy(cr);
    const int zw = static_cast<int>(pw * 0.7), zh = static_cast<int>(s.preview.m_nPageHeight * 0.7);
    cairo_surface_t* zoom = cairo_image_surface_create(CAIRO_FORMAT_RGB24, zw, zh);
    cairo_t* zc = cairo_create(zoom);
    cairo_scale(zc, static_cast<double>(zw) / w, static_cast<double>(zh) / h);
    cairo_set_source_surface(zc, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(zc), CAIRO_FILTER_GOOD);
    cairo_paint(zc);
    cairo_destroy(zc);
    cairo_surface_destroy(zoom);
    page ^= 1;
  }
  cairo_surface_destroy(img);
}
BENCHMARK(BM_SamePageDrawnAndScaledByCairo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
