// The drawing layer's side of printer DCs (printer_dc.cpp), for dc.cpp.
#pragma once

#include <string>

#include "platform/gdi/gdidefs.h"

namespace platform {
class PrinterDevice;
// A DC over the named printer, or null when no printer has that name.
HDC CreatePrinterDc(const std::string& name);
// GetDeviceCaps of a printer DC.
int PrinterDeviceCaps(const PrinterDevice& device, int index);
}  // namespace platform
