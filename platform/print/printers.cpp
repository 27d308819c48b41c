// The printer list and the default printer.
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/profile.h"
#include "platform/print/print_internal.h"

namespace platform {
namespace print {

// Builds the list of printers and names the default one. Printers joins the CUPS destinations, the
// built-in file printer and those declared in win.ini, turning paper, margins and resolution into
// pixels through GeometryOf; FindPrinter searches that list by name. The list is rebuilt on each
// call, so a changed profile or server is seen at once. DeviceDefault is registered with the
// profile code during static initialization and supplies the default device that
// DefaultPrinterEntry reads back through GetProfileStringA.
const char kFilePrinterName[] = "打印到文件";

namespace {

const int kDefaultDpi = 300;
const int kMaxDpi = 600;
const int kA4WidthHmm = 21000, kA4LengthHmm = 29700;
const double kHmmPerInch = 2540.0;
const DWORD kProfileValueSize = 1024;
const DWORD kKeyListSize = 8192;

// Rounds to the nearest pixel: A4 at 300 dpi is 21000 * 300 / 2540 = 2480.3, so 2480 wide, and
// 3507.9, so 3508 high.
int HmmToPixels(int hmm, int dpi) { return static_cast<int>(std::lround(hmm * static_cast<double>(dpi) / kHmmPerInch)); }

PrinterDevice::Geometry GeometryOf(int widthHmm, int lengthHmm, int dpi, int left, int top, int right, int bottom) {
  PrinterDevice::Geometry g;
  g.dpiX = g.dpiY = dpi;
  g.paperWidth = HmmToPixels(widthHmm, dpi);
  g.paperHeight = HmmToPixels(lengthHmm, dpi);
  g.offsetX = HmmToPixels(left, dpi);
  g.offsetY = HmmToPixels(top, dpi);
  // The printable size is what remains after the rounded margins are taken off. Margins that use
  // up the paper leave one pixel, so the size is never zero or negative.
  g.printWidth = g.paperWidth - g.offsetX - HmmToPixels(right, dpi);
  g.printHeight = g.paperHeight - g.offsetY - HmmToPixels(bottom, dpi);
  if (g.printWidth < 1) g.printWidth = 1;
  if (g.printHeight < 1) g.printHeight = 1;
  return g;
}

// Zero or less, which is also what atoi gives for text that is not a number, means 300 dpi; 1200
// is cut to 600.
int ClampDpi(int dpi) {
  if (dpi <= 0) return kDefaultDpi;
  return dpi > kMaxDpi ? kMaxDpi : dpi;
}

Printer FilePrinter() {
  Printer p;
  p.name = kFilePrinterName;
  p.backend = Backend::kFile;
  p.geometry = GeometryOf(kA4WidthHmm, kA4LengthHmm, kDefaultDpi, 0, 0, 0, 0);
  return p;
}

std::string ProfileValue(const char* section, const char* key) {
  char buf[kProfileValueSize] = {};
  GetPrivateProfileStringA(section, key, "", buf, sizeof buf, "win.ini");
  return buf;
}

int ProfileInt(const char* section, const char* key, int def) {
  std::string v = ProfileValue(section, key);
  return v.empty() ? def : std::atoi(v.c_str());
}

// File printers the system profile declares: "[Devices]" name=winspool,FILE:
// and a section of that name.
void AddDeclaredPrinters(std::vector<Printer>* out) {
  std::vector<char> keys(kKeyListSize);
  // A null key asks for the section's key names, each ended by a zero byte. With "fine" and
  // "sheet" the index below goes from 0 to 5 to 11.
  DWORD n = GetPrivateProfileStringA("Devices", nullptr, "", keys.data(), kKeyListSize, "win.ini");
  for (DWORD i = 0; i < n;) {
    std::string name(keys.data() + i);
    i += static_cast<DWORD>(name.size()) + 1;
    // The built-in printer is already in the list, so a declaration under its name is passed over.
    if (name.empty() || name == kFilePrinterName) continue;
    std::string value = ProfileValue("Devices", name.c_str());
    size_t comma = value.find(',');
    // What follows the first comma must be exactly "FILE:", in upper or lower case; an entry such
    // as "winspool,USB001" is ignored.
    if (comma == std::string::npos || strcasecmp(value.substr(comma + 1).c_str(), "FILE:") != 0) continue;
    Printer p;
    p.name = name;
    p.backend = Backend::kFile;
    p.folder = ProfileValue(name.c_str(), "Folder");
    int dpi = ClampDpi(ProfileInt(name.c_str(), "Resolution", kDefaultDpi));
    int margin = ProfileInt(name.c_str(), "MarginMm", 0) * 100;
    p.geometry = GeometryOf(ProfileInt(name.c_str(), "PaperWidthMm", kA4WidthHmm / 100) * 100,
                            ProfileInt(name.c_str(), "PaperHeightMm", kA4LengthHmm / 100) * 100, dpi, margin, margin,
                            margin, margin);
    out->push_back(p);
  }
}

Printer CupsPrinter(const CupsDestination& d) {
  Printer p;
  p.name = d.name;
  p.backend = Backend::kCups;
  // Paper and margins are taken together or not at all: if either dimension is unknown, the page
  // is A4 without margins.
  bool paper = d.widthHmm > 0 && d.lengthHmm > 0;
  p.geometry = GeometryOf(paper ? d.widthHmm : kA4WidthHmm, paper ? d.lengthHmm : kA4LengthHmm, ClampDpi(d.dpi),
                          paper ? d.marginLeftHmm : 0, paper ? d.marginTopHmm : 0, paper ? d.marginRightHmm : 0,
                          paper ? d.marginBottomHmm : 0);
  return p;
}

bool DeviceDefault(const char* section, const char* key, std::string* value) {
  // Returning false leaves other profile entries alone.
  if (strcasecmp(section, "windows") != 0 || strcasecmp(key, "device") != 0) return false;
  for (const CupsDestination& d : Cups().Destinations()) {
    if (d.isDefault) {
      *value = d.name + ",winspool,CUPS:";
      return true;
    }
  }
  *value = std::string(kFilePrinterName) + ",winspool,FILE:";
  return true;
}

[[maybe_unused]] const bool g_profileHooked = [] {
  SetProfileDefaultSource(&DeviceDefault);
  return true;
}();

}  // namespace

std::vector<Printer> Printers() {
  std::vector<Printer> out;
  for (const CupsDestination& d : Cups().Destinations()) out.push_back(CupsPrinter(d));
  out.push_back(FilePrinter());
  AddDeclaredPrinters(&out);
  return out;
}

bool FindPrinter(const std::string& name, Printer* out) {
  // The first match wins and case counts. CUPS destinations come first in the list, so a queue
  // hides a file printer of the same name.
  for (Printer& p : Printers()) {
    if (p.name == name) {
      *out = p;
      return true;
    }
  }
  return false;
}

std::string DefaultPrinterEntry() {
  char buf[kProfileValueSize] = {};
  GetProfileStringA("windows", "device", "", buf, sizeof buf);
  return buf;
}

std::string DefaultPrinterName() {
  std::string e = DefaultPrinterEntry();
  // Without a comma find gives npos, and substr then returns the whole entry.
  return e.substr(0, e.find(','));
}

}  // namespace print
}  // namespace platform
