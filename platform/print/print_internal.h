// The print area's parts:
//   printers.cpp      the printer list, the default printer, the profile hook
//   cups_calls.cpp    the libcups calls behind the CupsCalls seam
//   jobs.cpp          a job's output: file names, raw bytes, pages into PDF
//   spooler.cpp       the WINSPOOL.DRV functions over jobs
//   printer_device.cpp the drawing layer's printer DCs over jobs
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/print.h"

namespace platform {
namespace print {

CupsCalls& Cups();

// One job's output. Begin opens it (a Win32 error code on failure).
class Job {
 public:
  Job(Printer printer, bool raw) : printer_(std::move(printer)), raw_(raw) {}
  ~Job();
  DWORD Begin(const std::string& docName);
  bool Write(const void* bytes, size_t n);
  void AddPage(std::shared_ptr<Surface> page) { pages_.push_back(std::move(page)); }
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
  std::vector<std::shared_ptr<Surface>> pages_;
};

void RememberJob(const std::vector<std::shared_ptr<Surface>>& pages, const std::string& file);

}  // namespace print
}  // namespace platform
