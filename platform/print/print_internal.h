// The print area's parts:
//   printers.cpp      the printer list, the default printer, the profile hook
//   cups_calls.cpp    the libcups calls behind the CupsCalls seam
//   jobs.cpp          a job's output: file names, raw bytes, pages into PDF
//   recorded_page.cpp pages kept as vector operations until they go into PDF
//   spooler.cpp       the WINSPOOL.DRV functions over jobs
//   printer_device.cpp the drawing layer's printer DCs over jobs
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/printer_dc.h"
#include "platform/print/print.h"

namespace platform {
namespace print {

CupsCalls& Cups();

// A page of width x height device pixels that records its drawing (a cairo
// recording surface), to be painted into the job's PDF as vectors.
std::shared_ptr<VectorPage> NewRecordedPage(int width, int height);

// A finished page: a raster, or the vector page it stayed.
struct PrintedPage {
  std::shared_ptr<Surface> raster;
  std::shared_ptr<VectorPage> vector;
};

// One job's output. Begin opens it (a Win32 error code on failure).
class Job {
 public:
  Job(Printer printer, bool raw) : printer_(std::move(printer)), raw_(raw) {}
  ~Job();
  DWORD Begin(const std::string& docName);
  bool Write(const void* bytes, size_t n);
  void AddPage(std::shared_ptr<Surface> page) { pages_.push_back(PrintedPage{std::move(page), nullptr}); }
  void AddPage(std::shared_ptr<VectorPage> page) { pages_.push_back(PrintedPage{nullptr, std::move(page)}); }
  DWORD Finish();
  void Cancel();

 private:
  std::string PdfOfPages() const;

  Printer printer_;
  bool raw_;
  std::string docName_;
  FILE* file_ = nullptr;     // a file printer's output
  std::string path_;         // its host path
  int cupsJob_ = 0;
  std::string bytes_;        // a CUPS job's document
  std::vector<PrintedPage> pages_;
};

void RememberJob(const std::vector<PrintedPage>& pages, const std::string& file);

}  // namespace print
}  // namespace platform
