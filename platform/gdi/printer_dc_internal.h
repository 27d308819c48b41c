// The drawing layer's side of printer DCs (printer_dc.cpp), for dc.cpp.
#pragma once

#include <string>

#include "platform/gdi/gdidefs.h"

namespace platform {
class PrinterDevice;
struct DcObj;
// A DC over the named printer, or null when no printer has that name.
HDC CreatePrinterDc(const std::string& name);
// GetDeviceCaps of a printer DC.
int PrinterDeviceCaps(const PrinterDevice& device, int index);
// Turns a printer DC's vector page into a raster holding what was recorded,
// before a GDI call draws on it. The DC is locked.
void RasterizeVectorPage(DcObj& dc);
}  // namespace platform
