// Printer device contexts. The drawing layer knows nothing of printers: the
// print area registers a factory that answers CreateDC for a printer name
// with a PrinterDevice, and the DC draws one page at a time, handing the
// finished page to the device. A device that keeps pages as vector
// operations gives each page a VectorPage: GDI+ drawing is recorded into it
// (text as text, shapes as paths, images as images) and no page raster is
// made. The first GDI call that draws on such a page turns it into a raster
// at the printer's resolution, holding what was recorded so far, and the
// rest of the page is drawn on that.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/gdidefs.h"

struct DOCINFOA {
  int cbSize;  // 20
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};
typedef DOCINFOA DOCINFO;
typedef DOCINFOA* LPDOCINFOA;
#ifndef SP_ERROR
#define SP_ERROR (-1)
#endif

int StartDocA(HDC hdc, const DOCINFOA* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
#define StartDoc StartDocA

// cairo's surface type, which a vector page hands out.
struct _cairo_surface;

namespace platform {

struct Surface;

// A page kept as vector operations.
class VectorPage {
 public:
  virtual ~VectorPage() = default;
  // The cairo recording surface (a cairo_surface_t) the drawing goes to,
  // in device pixels of the printable area.
  virtual ::_cairo_surface* Recording() const = 0;
  // Paints what was recorded over a 32-bit surface of the printable area's
  // size (which the caller has made white).
  virtual void Rasterize(Surface& page) const = 0;
};

// What a printer DC reports and where its pages go.
class PrinterDevice {
 public:
  struct Geometry {
    int dpiX = 300, dpiY = 300;
    int paperWidth = 0, paperHeight = 0;  // device pixels
    int offsetX = 0, offsetY = 0;         // the printable area's top left
    int printWidth = 0, printHeight = 0;  // the printable area
  };
  virtual ~PrinterDevice() = default;
  virtual Geometry Caps() const = 0;
  // Starts a page job; a Win32 error code on failure (0 on success).
  virtual DWORD BeginDocument(const std::string& docName) = 0;
  // One finished page: the printable area, 32 bpp, printWidth x printHeight.
  virtual void AddPage(std::shared_ptr<Surface> page) = 0;
  // A new page of the printable area kept as vector operations, or null
  // when the device takes rasters only; a page it made comes back whole
  // through AddVectorPage.
  virtual std::shared_ptr<VectorPage> NewVectorPage() { return nullptr; }
  virtual void AddVectorPage(std::shared_ptr<VectorPage>) {}
  // Ends the job (the pages become its output); a Win32 error code or 0.
  virtual DWORD FinishDocument() = 0;
  virtual void CancelDocument() = 0;
};

// Answers a printer name (GBK) with its device, or null when there is no
// such printer. One factory, set by the print area at start.
using PrinterDeviceFactory = std::function<std::shared_ptr<PrinterDevice>(const std::string& name)>;
void SetPrinterDeviceFactory(PrinterDeviceFactory factory);
// The device behind a printer DC, or null.
std::shared_ptr<PrinterDevice> PrinterDeviceOf(HDC hdc);

}  // namespace platform
