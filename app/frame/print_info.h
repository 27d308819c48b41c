// The print-layout file PrintInfo.dat beside the program: the shown flags
// and print-list widths of the customer and card columns, kept from one run
// to the next. Start-up reads it after the column tables have their
// defaults; the frame writes it when the program closes.
#pragma once

inline constexpr const char* kPrintInfoFile = "PrintInfo.dat";
constexpr int kPrintInfoVersionBytes = 10;
constexpr int kPrintInfoFileSize = 594;

// Read: 1 read (the key columns, customer entries 0 to 3 and card entry 0,
// shown whatever the file says), 0 the file cannot be opened, 3 written by another version
// (the defaults stay). Write: 1 written, 0 when there is no main panel or
// the file cannot be written whole (a full disk); the file is replaced in
// one rename, so a failed or killed write leaves the previous file. Before
// writing, the main panel's print list copies the widths the user dragged
// there into the column table it shows.
int ReadWritePrintInfo(bool write);

