// One order page printed on the 300-dpi file printer, from DrawPage through
// EndDoc with the PDF written, beside the same form picture and texts drawn
// by cairo straight into a PDF surface of the same size.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <list>
#include <string>

#include "app/app_root.h"
#include "app/columns.h"
#include "app/program_paths.h"
#include "bench/bench_temp.h"
#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_dc.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/print/print.h"
#include "records/customer_save.h"
#include "reports/print_order_dlg.h"

#ifndef TAMS_DATA_DIR
// The fallback is a relative path, so without a definition from the build the program finds its
// form only when started from the folder that holds app/data.
#define TAMS_DATA_DIR "app/data"
#endif

namespace {

const double kPointsPerPageUnit = 72.0 / 100.0;  // page units are 1/100 inch on paper
const double kA4WidthPt = 595.28, kA4HeightPt = 841.89;

// No CUPS server: the file printer only.
class NoServer : public platform::print::CupsCalls {
 public:
  std::vector<platform::print::CupsDestination> Destinations() override { return {}; }
  int CreateJob(const std::string&, const std::string&) override { return 0; }
  bool SendDocument(const std::string&, int, const std::string&, const char*, const std::string&) override {
    return false;
  }
};

// What both benchmarks share. The environment, program folder and print calls are set before
// RQ_Root is made and the format loaded, and the output goes to a temporary folder.
struct Setup {
  Setup() {
    root = benchtmp::MakeTempDir("tams-print-bench");
    std::filesystem::create_directories(root + "/P_FMT");
    std::filesystem::create_directories(root + "/out");
    std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/P_FMT/DING_DAN.ini", root + "/P_FMT/DING_DAN.ini");
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    setenv("TAMS_PRINT_DIR", (root + "/out").c_str(), 1);
    SetProgramFolderForTesting(root.c_str());
    // Passes the address of a member, so this Setup must outlive any printing; S() never frees it.
    platform::print::SetCupsCalls(&noServer);
    appRoot = new RQ_Root();
    std::u16string picture = platform::GbkToUtf16(std::string(TAMS_DATA_DIR) + "/P_FMT/DING_DAN.png");
    appRoot->m_pOrderBackground = Gdiplus::Bitmap::FromFile(reinterpret_cast<const WCHAR*>(picture.c_str()));
    FillCustomerColumns();
    // Pairs of column index and value, the index as text: {"22", "8800"} sets
    // g_ColCustomer[22].strValue to "8800".
    const char* values[][2] = {{"1", "000000042"}, {"2", "王先生"},      {"3", "李小姐"},      {"14", "13800000001"},
                               {"15", "13900000002"}, {"16", "2012-10-01"}, {"17", "2012-10-20"}, {"20", "金典套系"},
                               {"21", "0|照片 × 30|未填写<>1|水晶相册|未填写<>2|放大照|未填写<>"},
                               {"22", "8800"},        {"23", "3000"},       {"7", "老陈"},       {"5", "小美"}};
    for (auto& v : values) g_ColCustomer[std::atoi(v[0])].strValue = v[1];
    g_nPaidThisTime = 3000;
    // The page size in page units. The cairo reference stretches its picture to the same 793 x
    // 1088, so change both together.
    dlg.m_nPageWidth = 793;
    dlg.m_nPageHeight = 1088;
    dlg.LoadFormat();
    png = cairo_image_surface_create_from_png((std::string(TAMS_DATA_DIR) + "/P_FMT/DING_DAN.png").c_str());
  }
  void ClearOutput() {
    for (auto& f : std::filesystem::directory_iterator(root + "/out")) std::filesystem::remove(f.path());
  }
  std::string root;
  NoServer noServer;
  RQ_Root* appRoot = nullptr;
  dlg_print_dingdan dlg;
  cairo_surface_t* png = nullptr;
};

// Built on the first call, which each benchmark makes before its timed loop, so the setup is not
// measured.
Setup& S() {
  static Setup* s = new Setup();
  return *s;
}

void BM_OrderPageOnTheFilePrinter(benchmark::State& state) {
  Setup& s = S();
  HDC dc = CreateDCA("WINSPOOL", platform::print::kFilePrinterName, nullptr, nullptr);
  for (auto _ : state) {
    DOCINFOA info{20, "Lumora-Velvetline Print", nullptr, nullptr, 0};
    StartDocA(dc, &info);
    StartPage(dc);
    {
      // The inner block destroys the Graphics before EndPage, while the page it draws on is still
      // open.
      Gdiplus::Graphics g(dc);
      s.dlg.DrawPage(&g);
    }
    EndPage(dc);
    EndDoc(dc);
    // Deleting the written file is left out of the time, and the folder doesn't grow from one
    // iteration to the next.
    state.PauseTiming();
    s.ClearOutput();
    state.ResumeTiming();
  }
  DeleteDC(dc);
}
BENCHMARK(BM_OrderPageOnTheFilePrinter)->Unit(benchmark::kMillisecond);

// The reference: the picture and the same texts at the same places, drawn by
// cairo into a PDF surface of the page's size.
void BM_OrderPageStraightIntoCairoPdf(benchmark::State& state) {
  Setup& s = S();
  int n = 0;
  for (auto _ : state) {
    std::string path = s.root + "/out/reference" + std::to_string(n++) + ".pdf";
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), kA4WidthPt, kA4HeightPt);
    cairo_t* cr = cairo_create(pdf);
    // From here on coordinates are page units, as in m_fields: x = 100 lands 72 points from the
    // left edge.
    cairo_scale(cr, kPointsPerPageUnit, kPointsPerPageUnit);
    // The save and restore keep the picture's stretch from also scaling the texts.
    cairo_save(cr);
    cairo_scale(cr, 793.0 / cairo_image_surface_get_width(s.png), 1088.0 / cairo_image_surface_get_height(s.png));
    cairo_set_source_surface(cr, s.png, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const PrintPosition& at : s.dlg.m_fields) {
      CString text;
      if (!dlg_print_dingdan::ItemText(at.item, &text) || text.IsEmpty()) continue;
      double points = at.font == 1 ? 20 : 11;
      // The size is given in page units because the scale applies to it too: 20 points become 27.8
      // units, which 0.72 brings back to 20 on paper.
      cairo_set_font_size(cr, points * 100.0 / 72.0);
      if (at.font == 1)
        cairo_set_source_rgb(cr, 1, 0, 0);
      else
        cairo_set_source_rgb(cr, 0, 0, 0);
      // Cairo places text by its baseline, so one font size is added to the field's top: 11 points
      // at y = 100 gives about 115.3.
      cairo_move_to(cr, at.x, at.y + points * 100.0 / 72.0);
      cairo_show_text(cr, platform::GbkToUtf8(text.GetString()).c_str());
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF inside the timed part, as EndDoc does for the
    // printer.
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    state.PauseTiming();
    s.ClearOutput();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OrderPageStraightIntoCairoPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
