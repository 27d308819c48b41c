// Writing a workbook file with libxlsxwriter: every sheet in order, every
// non-empty cell as a text. The writer makes the file under the store's
// temporary name beside the file ("<file>.tmp.<pid>"), which is flushed to
// the disk and renamed over the file, so a reader sees the old workbook or
// the new one; a failure on the way leaves the old file as it was.
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/kernel/store_file.h"
#include "platform/odbc/workbook_internal.h"

namespace platform::odbc::workbook {
namespace {

// Adds the sheets and their cells; false with *error at the first failure.
bool AddSheets(lxw_workbook* wb, const Workbook& book, std::string* error) {
  for (const Sheet& sheet : book.sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, GbkToUtf8(sheet.name).c_str());
    if (!ws) {
      *error = "the sheet '" + sheet.name + "' cannot be added";
      return false;
    }
    for (size_t r = 0; r < sheet.cells.size(); ++r)
      for (size_t c = 0; c < sheet.cells[r].size(); ++c) {
        const std::string& cell = sheet.cells[r][c];
        if (cell.empty()) continue;
        std::string text = EscapeUnderscores(GbkToUtf8(cell));
        lxw_error e = worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text.c_str(), nullptr);
        if (e != LXW_NO_ERROR) {
          *error = std::string("a cell of the sheet '") + sheet.name + "' cannot be written: " + lxw_strerror(e);
          return false;
        }
      }
  }
  return true;
}

bool FlushToDisk(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool WriteWorkbookFile(const std::string& hostPath, const Workbook& book, std::string* error) {
  RemoveStaleTemporaries(hostPath);
  const std::string temp = TemporaryFileName(hostPath);
  lxw_workbook* wb = workbook_new(temp.c_str());
  if (!wb) {
    *error = "the writer could not start";
    return false;
  }
  bool ok = AddSheets(wb, book, error);
  errno = 0;
  lxw_error closed = workbook_close(wb);  // frees the writer in any case
  if (ok && closed != LXW_NO_ERROR) {
    *error = lxw_strerror(closed);
    if (errno != 0) *error += std::string(" (") + std::strerror(errno) + ")";
    ok = false;
  }
  if (ok && !FlushToDisk(temp)) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), hostPath.c_str()) != 0) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace platform::odbc::workbook
