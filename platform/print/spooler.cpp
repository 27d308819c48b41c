// The spooler's functions: a printer handle names a printer; a document on
// it is a raw job whose bytes go unchanged to the printer (a CUPS queue's
// raw job or a file printer's .prn file).
#include <cstring>

#include "platform/base/error.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/modules.h"
#include "platform/print/print_internal.h"

namespace platform {
namespace print {
namespace {

// Puts the WINSPOOL calls on top of raw jobs kept in printer handles. OpenPrinterA finds the
// printer and stores a copy in a new handle, StartDocPrinterA places a job there, WritePrinter
// feeds it, EndDocPrinter finishes it and ClosePrinter releases the handle. The calls depend on
// that order: writing or ending without a started document fails with ERROR_INVALID_PARAMETER.
const DWORD kDocInfoLevel = 1;

class PrinterHandle : public KernelObject {
 public:
  explicit PrinterHandle(Printer p) : printer(std::move(p)) {}
  Printer printer;
  // Set from a successful StartDocPrinterA until EndDocPrinter or ClosePrinter; null means no
  // document is open.
  std::unique_ptr<Job> job;
};

}  // namespace
}  // namespace print
}  // namespace platform

using platform::print::PrinterHandle;

BOOL OpenPrinterA(LPSTR name, HANDLE* handle, LPPRINTER_DEFAULTSA) {
  // Cleared first so that a failed open leaves the caller a null handle.
  if (handle) *handle = nullptr;
  platform::print::Printer p;
  if (!handle || !name || !platform::print::FindPrinter(name, &p)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  *handle = platform::AllocHandle(std::make_shared<PrinterHandle>(p));
  return TRUE;
}

DWORD StartDocPrinterA(HANDLE h, DWORD level, BYTE* docInfo) {
  auto printer = platform::LookupHandleAs<PrinterHandle>(h);
  if (!printer) return 0;
  if (level != platform::print::kDocInfoLevel || !docInfo) {
    SetLastError(level != platform::print::kDocInfoLevel ? ERROR_INVALID_LEVEL : ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A handle carries one document at a time.
  if (printer->job) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1A*>(docInfo);
  auto job = std::make_unique<platform::print::Job>(printer->printer, true);
  // The job is stored in the handle only after Begin succeeds, so a failure leaves the handle free
  // for another try. A null name becomes an empty one, which a file printer turns into "document".
  if (DWORD err = job->Begin(info->pDocName ? info->pDocName : "")) {
    SetLastError(err);
    return 0;
  }
  printer->job = std::move(job);
  // Counted up before use because 0 means failure; the number is separate from any CUPS job id.
  static DWORD s_jobs = 0;
  return ++s_jobs;
}

BOOL WritePrinter(HANDLE h, void* buf, DWORD n, DWORD* written) {
  if (written) *written = 0;
  auto printer = platform::LookupHandleAs<PrinterHandle>(h);
  if (!printer) return FALSE;
  if (!printer->job || (!buf && n)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A write of zero bytes succeeds without reaching the job, even with a null buffer.
  if (n && !printer->job->Write(buf, n)) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (written) *written = n;
  return TRUE;
}

BOOL EndDocPrinter(HANDLE h) {
  auto printer = platform::LookupHandleAs<PrinterHandle>(h);
  if (!printer) return FALSE;
  if (!printer->job) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD err = printer->job->Finish();
  // The job goes away whether Finish succeeded or not, so the handle can start a new document
  // either way.
  printer->job.reset();
  if (err) {
    SetLastError(err);
    return FALSE;
  }
  return TRUE;
}

BOOL ClosePrinter(HANDLE h) {
  auto printer = platform::LookupHandleAs<PrinterHandle>(h);
  if (!printer) return FALSE;
  // A document left open is dropped, as the spooler deletes an unfinished job.
  printer->job.reset();
  return platform::ReleaseHandle(h);
}

PLATFORM_EXPORT("WINSPOOL.DRV", "OpenPrinterA", &OpenPrinterA);
PLATFORM_EXPORT("WINSPOOL.DRV", "StartDocPrinterA", &StartDocPrinterA);
PLATFORM_EXPORT("WINSPOOL.DRV", "WritePrinter", &WritePrinter);
PLATFORM_EXPORT("WINSPOOL.DRV", "EndDocPrinter", &EndDocPrinter);
PLATFORM_EXPORT("WINSPOOL.DRV", "ClosePrinter", &ClosePrinter);
