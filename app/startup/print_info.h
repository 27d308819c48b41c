// The print-layout file PrintInfo.dat beside the program: the shown flags
// and print-list widths of the customer and card columns, kept from one run
// to the next. Start-up reads it after the column tables have their
// defaults; the frame writes it when the program closes.
#pragma once

inline constexpr const char* kPrintInfoFile = "PrintInfo.dat";
constexpr int kPrintInfoVersionBytes = 10;
constexpr int kPrintInfoFileSize = 594;

// Read: 1 read, 0 the file cannot be opened, 3 written by another version
// (the defaults stay). Write: 1 written, 0 when there is no main panel or
// the file cannot be written whole (a full disk); the file is replaced in
// one rename, so a failed or killed write leaves the previous file.
int ReadWritePrintInfo(bool write);

// What writing needs of the main panel, which installs it: whether the
// panel exists, and having its print list copy the widths the user dragged
// there into the column table it shows. Until then writing returns 0.
struct PrintInfoPanelLink {
  bool (*panelExists)() = nullptr;
  void (*saveColumnWidths)() = nullptr;
};
extern PrintInfoPanelLink g_PrintInfoPanelLink;
