/*
 * Stores the column layout as a version text followed by two integers, print width then shown
 * flag, for each customer column and then each card column. The file holds no counts or column
 * names, so reading and writing must walk the same tables in the same order. When the version text
 * differs from g_strVersion, the tables are left untouched.
 */
#include "app/startup/print_info.h"

#include <cstdint>
#include <cstring>

#include "app/app_globals.h"
#include "app/columns.h"
#include "app/file_stream.h"
#include "app/program_paths.h"

PrintInfoPanelLink g_PrintInfoPanelLink;

namespace {

// Integers are stored 32-bit little-endian whatever the machine.
bool ReadInt(CFileStream& f, int* value) {
  unsigned char b[4];
  if (!f.Read(b, 4)) return false;
  *value = static_cast<int>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool WriteInt(CFileStream& f, int value) {
  uint32_t v = static_cast<uint32_t>(value);
  // Lowest byte first: 300 is stored as 2C 01 00 00 in hex.
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return f.Write(b, 4) == 1;
}

// A short file gives what it holds; the rest keeps its defaults.
bool ReadTable(CFileStream& f, ColumnDef* table, int count) {
  for (int i = 0; i < count; ++i) {
    int width = 0, shown = 0;
    if (!ReadInt(f, &width)) return false;
    // Set before the flag is read, so a file that ends between the two changes only the width.
    table[i].nPrintWidth = width;
    if (!ReadInt(f, &shown)) return false;
    table[i].bShown = shown;
  }
  return true;
}

void WriteTable(CFileStream& f, const ColumnDef* table, int count) {
  for (int i = 0; i < count; ++i) {
    WriteInt(f, table[i].nPrintWidth);
    WriteInt(f, table[i].bShown);
  }
}

}  // namespace

int ReadWritePrintInfo(bool write) {
  CString path = ProgramPath(kPrintInfoFile);
  CFileStream f;
  if (!write) {
    if (!f.Open(path, 3)) return 0;
    // The extra byte stays zero and ends the text for strcmp.
    char version[kPrintInfoVersionBytes + 1] = {};
    if (!f.Read(version, kPrintInfoVersionBytes) || std::strcmp(version, g_strVersion.GetString()) != 0) {
      f.Close();
      return 3;
    }
    if (ReadTable(f, g_ColCustomer, kColCustomerCount)) ReadTable(f, g_ColCard, kColCardCount);
    f.Close();
    return 1;
  }
  if (!g_PrintInfoPanelLink.panelExists || !g_PrintInfoPanelLink.panelExists()) return 0;
  // Has to come before the WriteTable calls, which save whatever widths the tables hold by then.
  if (g_PrintInfoPanelLink.saveColumnWidths) g_PrintInfoPanelLink.saveColumnWidths();
  if (!f.Open(path, 4)) return 0;
  char version[kPrintInfoVersionBytes] = {};
  std::strncpy(version, g_strVersion.GetString(), kPrintInfoVersionBytes - 1);
  f.Write(version, kPrintInfoVersionBytes);
  WriteTable(f, g_ColCustomer, kColCustomerCount);
  WriteTable(f, g_ColCard, kColCardCount);
  f.Close();
  return 1;
}
