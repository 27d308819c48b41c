// The spooler's functions (WINSPOOL.DRV) and the printers behind them.
//
// Printers: the file printer "打印到文件" (A4, 300 dpi, no margin), further
// file printers declared in the system profile ("[Devices]" name=
// "winspool,FILE:" and a section of that name with Folder, Resolution,
// PaperWidthMm, PaperHeightMm and MarginMm), and the CUPS destinations when
// a CUPS server answers. A file printer writes each job into a new file of
// its folder (TAMS_PRINT_DIR, else the user's documents folder): "<document
// name>.pdf" for page jobs, ".prn" with exactly the raw bytes for raw jobs,
// " (2)", " (3)" ... when the name is taken. A CUPS queue gets one job.
//
// The default printer is what GetProfileString("windows", "device") answers:
// the profile's own entry, else the CUPS default, else the file printer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/printer_dc.h"

struct PRINTER_DEFAULTSA {
  LPSTR pDatatype;
  void* pDevMode;
  DWORD DesiredAccess;
};
typedef PRINTER_DEFAULTSA* LPPRINTER_DEFAULTSA;

struct DOC_INFO_1A {
  LPSTR pDocName;
  LPSTR pOutputFile;
  LPSTR pDatatype;
};

BOOL OpenPrinterA(LPSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSA pDefault);
DWORD StartDocPrinterA(HANDLE hPrinter, DWORD Level, BYTE* pDocInfo);
BOOL WritePrinter(HANDLE hPrinter, void* pBuf, DWORD cbBuf, DWORD* pcWritten);
BOOL EndDocPrinter(HANDLE hPrinter);
BOOL ClosePrinter(HANDLE hPrinter);
#define OpenPrinter OpenPrinterA
#define StartDocPrinter StartDocPrinterA
typedef DOC_INFO_1A DOC_INFO_1;

namespace platform {
struct Surface;

namespace print {

extern const char kFilePrinterName[];  // "打印到文件"

enum class Backend { kFile, kCups };

struct Printer {
  std::string name;  // GBK
  Backend backend = Backend::kFile;
  std::string folder;  // file printers: a Windows- or Linux-form folder; empty = the default folder
  PrinterDevice::Geometry geometry;
  std::string Port() const { return backend == Backend::kFile ? "FILE:" : "CUPS:"; }
};

// Every printer, the default's list order unspecified.
std::vector<Printer> Printers();
bool FindPrinter(const std::string& name, Printer* out);
// "name,winspool,port" of the default printer.
std::string DefaultPrinterEntry();
// The default printer's name (the first field of the entry).
std::string DefaultPrinterName();

// The libcups calls the print area makes, replaceable by tests.
struct CupsDestination {
  std::string name;  // GBK
  bool isDefault = false;
  int widthHmm = 0, lengthHmm = 0;  // paper in hundredths of a millimetre; 0 = unknown
  int marginLeftHmm = 0, marginTopHmm = 0, marginRightHmm = 0, marginBottomHmm = 0;
  int dpi = 0;  // 0 = unknown
};
class CupsCalls {
 public:
  virtual ~CupsCalls() = default;
  // Empty when no server answers.
  virtual std::vector<CupsDestination> Destinations() = 0;
  // The new job's id, or 0.
  virtual int CreateJob(const std::string& dest, const std::string& title) = 0;
  // Sends the job's one document; format is a MIME type.
  virtual bool SendDocument(const std::string& dest, int job, const std::string& docName, const char* format,
                            const std::string& bytes) = 0;
};
// Replaces the calls (null restores libcups); returns the previous ones.
CupsCalls* SetCupsCalls(CupsCalls* calls);
extern const char kRawFormat[];  // "application/vnd.cups-raw"
extern const char kPdfFormat[];  // "application/pdf"

// The last page job's pages (the printable area at the printer's
// resolution) and the file the last file job wrote (host path), for tests.
std::vector<std::shared_ptr<Surface>> LastJobPages();
std::string LastJobFile();

}  // namespace print
}  // namespace platform
