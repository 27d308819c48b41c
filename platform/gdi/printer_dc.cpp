// Printer DCs: a DC whose surface is the current page, at the printer's
// resolution. Between pages it draws on a one-pixel stand-in, so a caller
// drawing outside a page changes nothing. StartPage opens a page of the
// printable area: a vector page when the device keeps them (no pixels until
// a GDI call draws), else a white raster; EndPage hands it to the device,
// which keeps the pages until EndDoc turns them into the job's output.
#include "platform/gdi/printer_dc.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/error.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_dc_internal.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/modules.h"

namespace platform {

// The smallest cbSize that StartDocA accepts; a caller whose structure reports more bytes still
// passes.
const int kDocInfoSizeBytes = 20;

namespace {


// Tenths of a millimetre in an inch (25.4 x 10), so the size calculations stay in integers; the
// divisor carries the matching factor of ten.
const int kMillimetresPerInchTimes10 = 254;

// Guards the stored factory, which is replaced or copied only while this is held.
std::mutex g_factoryLock;
// A function-local static is built on first use, so the factory can be set even during another
// file's static initialisation.
PrinterDeviceFactory& Factory() {
  static PrinterDeviceFactory f;
  return f;
}

// Each call makes a new surface, so whatever is drawn outside a page never reaches a page already
// handed to the device.
std::shared_ptr<Surface> Placeholder() { return NewSurface(1, 1, 32); }

// A white page of the printable area.
std::shared_ptr<Surface> WhitePage(const PrinterDevice::Geometry& geo) {
  auto page = NewSurface(geo.printWidth, geo.printHeight, 32);
  // Every byte is 0xFF, so the page is white whatever the channel order. The cast comes before the
  // multiplication, so a large page's byte count is computed in size_t rather than int.
  std::memset(page->bits, 0xFF, static_cast<size_t>(page->stride) * page->height);
  return page;
}

// The stand-in surface of a vector page: the page's size, no pixels.
std::shared_ptr<Surface> SizeOnly(const PrinterDevice::Geometry& geo) {
  auto s = std::make_shared<Surface>();
  s->width = std::max(0, geo.printWidth);
  s->height = std::max(0, geo.printHeight);
  s->bpp = 32;
  s->stride = s->width * 4;
  return s;
}

}  // namespace

// The gate for the document calls below: a handle that is no DC, or a DC without a printer, gives
// null with ERROR_INVALID_HANDLE set. The shared pointer returned keeps the DC object alive while
// the caller works on it.
std::shared_ptr<DcObj> PrinterDc(HDC hdc) {
  auto dc = FindAs<DcObj>(hdc);
  if (!dc || !dc->printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return dc;
}

void SetPrinterDeviceFactory(PrinterDeviceFactory factory) {
  std::lock_guard<std::mutex> g(g_factoryLock);
  Factory() = std::move(factory);
}

std::shared_ptr<PrinterDevice> PrinterDeviceOf(HDC hdc) {
  auto dc = FindAs<DcObj>(hdc);
  return dc ? dc->printer : nullptr;
}

HDC CreatePrinterDc(const std::string& name) {
  PrinterDeviceFactory factory;
  {
    // The factory is copied under the lock and called after its release, so a slow factory, or one
    // that sets a new factory, cannot block on this mutex.
    std::lock_guard<std::mutex> g(g_factoryLock);
    factory = Factory();
  }
  std::shared_ptr<PrinterDevice> device = factory ? factory(name) : nullptr;
  if (!device) return nullptr;
  PrinterDevice::Geometry g = device->Caps();
  HDC h = CreateSurfaceDC(Placeholder(), POINT{0, 0}, g.printWidth, g.printHeight, nullptr);
  if (auto dc = FindAs<DcObj>(h)) dc->printer = std::move(device);
  return h;
}

// Turns an open vector page into pixels: the page is taken off the DC, drawn onto a white raster,
// and that raster becomes the DC's surface. With vectorPage now empty, EndPage hands over the
// raster instead. Without a pending vector page the surface stays as it is.
void RasterizeVectorPage(DcObj& dc) {
  std::shared_ptr<VectorPage> page = std::move(dc.vectorPage);
  dc.vectorPage.reset();
  if (!page || !dc.printer) return;
  auto raster = WhitePage(dc.printer->Caps());
  page->Rasterize(*raster);
  dc.surf = raster;
}

int PrinterDeviceCaps(const PrinterDevice& device, int index) {
  PrinterDevice::Geometry g = device.Caps();
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case LOGPIXELSX: return g.dpiX;
    case LOGPIXELSY: return g.dpiY;
    case HORZRES: return g.printWidth;
    case VERTRES: return g.printHeight;
    case PHYSICALWIDTH: return g.paperWidth;
    case PHYSICALHEIGHT: return g.paperHeight;
    case PHYSICALOFFSETX: return g.offsetX;
    case PHYSICALOFFSETY: return g.offsetY;
    // Whole millimetres, rounded to nearest by adding half the divisor: 4800 pixels at 600 dpi
    // give (1219200 + 3000) / 6000 = 203. A resolution of zero yields 0 instead of a division by
    // zero.
    case HORZSIZE: return g.dpiX > 0 ? (g.printWidth * kMillimetresPerInchTimes10 + g.dpiX * 5) / (g.dpiX * 10) : 0;
    case VERTSIZE: return g.dpiY > 0 ? (g.printHeight * kMillimetresPerInchTimes10 + g.dpiY * 5) / (g.dpiY * 10) : 0;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return g.dpiX;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case CURVECAPS: return 511;
    case LINECAPS: return 254;
    case POLYGONALCAPS: return 255;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA;
  }
  return 0;
}

}  // namespace platform

using platform::PrinterDc;

int StartDocA(HDC hdc, const DOCINFOA* info) {
  auto dc = PrinterDc(hdc);
  if (!dc) return SP_ERROR;
  if (!info || info->cbSize < platform::kDocInfoSizeBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  // Starting a document while one is open cancels the old one. The page state is cleared before
  // BeginDocument, so a failure there leaves the DC outside any document, on the placeholder.
  if (dc->inDocument) dc->printer->CancelDocument();
  dc->inDocument = dc->inPage = false;
  dc->vectorPage.reset();
  dc->surf = platform::Placeholder();
  DWORD err = dc->printer->BeginDocument(info->lpszDocName ? info->lpszDocName : "");
  if (err) {
    SetLastError(err);
    return SP_ERROR;
  }
  dc->inDocument = true;
  static int s_jobs = 0;
  return ++s_jobs;
}

int StartPage(HDC hdc) {
  auto dc = PrinterDc(hdc);
  if (!dc) return SP_ERROR;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (!dc->inDocument) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  platform::PrinterDevice::Geometry geo = dc->printer->Caps();
  dc->vectorPage = dc->printer->NewVectorPage();
  // A null vector page means the device wants pixels, so only then is the full raster allocated.
  dc->surf = dc->vectorPage ? platform::SizeOnly(geo) : platform::WhitePage(geo);
  dc->inPage = true;
  return 1;
}

int EndPage(HDC hdc) {
  auto dc = PrinterDc(hdc);
  if (!dc) return SP_ERROR;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (!dc->inPage) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  if (dc->vectorPage)
    dc->printer->AddVectorPage(std::move(dc->vectorPage));
  else
    dc->printer->AddPage(dc->surf);
  // Leaves the pointer empty however AddVectorPage took its argument, so no later call sees a
  // finished page.
  dc->vectorPage.reset();
  dc->surf = platform::Placeholder();
  dc->inPage = false;
  return 1;
}

int EndDoc(HDC hdc) {
  auto dc = PrinterDc(hdc);
  if (!dc) return SP_ERROR;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (!dc->inDocument) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  // A page still open is handed over before the job is finished, or its content would be lost.
  // EndPage locks the same DC again, which works only because the mutex is recursive.
  if (dc->inPage) EndPage(hdc);
  // Cleared before the result is known: a failed FinishDocument also ends the document, and a
  // second EndDoc is refused.
  dc->inDocument = false;
  DWORD err = dc->printer->FinishDocument();
  if (err) {
    SetLastError(err);
    return SP_ERROR;
  }
  return 1;
}

// Drops the open page without handing it to the device. Unlike EndDoc, it succeeds when no
// document is open and then just resets the DC.
int AbortDoc(HDC hdc) {
  auto dc = PrinterDc(hdc);
  if (!dc) return SP_ERROR;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (dc->inDocument) dc->printer->CancelDocument();
  dc->inDocument = dc->inPage = false;
  dc->vectorPage.reset();
  dc->surf = platform::Placeholder();
  return 1;
}

PLATFORM_EXPORT("GDI32.dll", "StartDocA", &StartDocA);
PLATFORM_EXPORT("GDI32.dll", "StartPage", &StartPage);
PLATFORM_EXPORT("GDI32.dll", "EndPage", &EndPage);
PLATFORM_EXPORT("GDI32.dll", "EndDoc", &EndDoc);
PLATFORM_EXPORT("GDI32.dll", "AbortDoc", &AbortDoc);
