#include "app/frame/print_info.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/app_globals.h"
#include "app/columns.h"
#include "app/file_stream.h"
#include "app/frame/main_panel.h"
#include "app/program_paths.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/store_file.h"
#include "reports/print_list.h"

namespace {

// The key, 客户编号 and both names.
constexpr int kPrintInfoKeyCustomerColumns = 4;

// Integers are stored 32-bit little-endian whatever the machine.
bool ReadInt(CFileStream& f, int* value) {
  unsigned char b[4];
  if (!f.Read(b, 4)) return false;
  *value = static_cast<int>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}

void AppendInt(std::string* out, int value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A width from the file as the print list's columns take it: none below 0
// (the list view's rule) and none wider than a window can be.
constexpr int kPrintWidthMax = 32767;
int StoredWidth(int width) { return std::clamp(width, 0, kPrintWidthMax); }

// A short file gives what it holds; the rest keeps its defaults.
bool ReadTable(CFileStream& f, ColumnDef* table, int count) {
  for (int i = 0; i < count; ++i) {
    int width = 0, shown = 0;
    if (!ReadInt(f, &width)) return false;
    table[i].nPrintWidth = StoredWidth(width);
    if (!ReadInt(f, &shown)) return false;
    table[i].bShown = shown;
  }
  return true;
}

void AppendTable(std::string* out, const ColumnDef* table, int count) {
  for (int i = 0; i < count; ++i) {
    AppendInt(out, table[i].nPrintWidth);
    AppendInt(out, table[i].bShown);
  }
}

// The pages find a record by sub-item 0 and read the partners' names from
// sub-items 2 and 3: whatever a file says, those columns stay shown.
void ShowKeyColumns() {
  for (int i = 0; i < kPrintInfoKeyCustomerColumns; ++i) g_ColCustomer[i].bShown = 1;
  g_ColCard[0].bShown = 1;
}

}  // namespace

int ReadWritePrintInfo(bool write) {
  CString path = ProgramPath(kPrintInfoFile);
  CFileStream f;
  if (!write) {
    if (!f.Open(path, 3)) return 0;
    char version[kPrintInfoVersionBytes + 1] = {};
    if (!f.Read(version, kPrintInfoVersionBytes) || std::strcmp(version, g_strVersion.GetString()) != 0) {
      f.Close();
      return 3;
    }
    if (ReadTable(f, g_ColCustomer, kColCustomerCount)) ReadTable(f, g_ColCard, kColCardCount);
    f.Close();
    ShowKeyColumns();
    return 1;
  }
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  if (!panel) return 0;
  if (panel->m_pPrintList && panel->m_pPrintList->GetSafeHwnd()) panel->m_pPrintList->SaveColumnWidths();
  char version[kPrintInfoVersionBytes] = {};
  std::strncpy(version, g_strVersion.GetString(), kPrintInfoVersionBytes - 1);
  std::string bytes(version, kPrintInfoVersionBytes);
  AppendTable(&bytes, g_ColCustomer, kColCustomerCount);
  AppendTable(&bytes, g_ColCard, kColCardCount);
  assert(bytes.size() == static_cast<size_t>(kPrintInfoFileSize));
  // The file is replaced whole: a full disk or a kill leaves the old one.
  return platform::ReplaceFileContents(platform::HostPath(path.GetString()), bytes) ? 1 : 0;
}
