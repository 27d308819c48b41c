// The pass: progress window, statement, rows read whole, then the pumped
// loop over them; and the reading of stored dates.
#include "reports/tally_pass.h"

#include <cstdio>
#include <cstring>

#include "app/db_manager.h"
#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"

const char kCountingStatus[] = "正在统计数据...";

namespace {

const CString& EmptyText() {
  static const CString empty;
  return empty;
}

// Every listed field of every row of the shared row set, row after row.
std::vector<CString> ReadAllRows(int rows, const std::vector<const char*>& fields) {
  std::vector<CString> cells(static_cast<size_t>(rows) * fields.size());
  size_t c = 0;
  for (int r = 0; r < rows; ++r) {
    for (const char* field : fields) g_pDb->GetFieldString(field, &cells[c++]);
    g_pDb->MoveNext();
  }
  return cells;
}

}  // namespace

const CString& TallyRow::Field(const char* name) const {
  if (!name) return EmptyText();
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (std::strcmp(m_fields[i], name) == 0) return m_cells[i];
  return EmptyText();
}

void RunTallyPass(const std::vector<const char*>& fields,
                  const std::function<void(const TallyRow&)>& perRow) {
  ShowProgress(kCountingStatus);
  int n = 0;
  std::vector<CString> cells;
  if (g_pDb && g_szSql) {
    g_pDb->Query(g_szSql);
    n = g_pDb->GetRecordCount();
    if (n < 0) n = 0;
    cells = ReadAllRows(n, fields);
  }
  for (int i = 0; i < n; ++i) {
    PeekAndPump();
    // Cancel only asks; the count goes on, and so does the window.
    if (ProgressCancelled()) ShowProgress(kCountingStatus);
    SetProgressPercent(static_cast<int>(static_cast<double>(i) / n * 100.0));
    perRow(TallyRow(fields, cells.data() + static_cast<size_t>(i) * fields.size()));
  }
  PeekAndPump();
  HideProgress();
  PeekAndPump();
}

bool ReadDateNumbers(const char* text, int* year, int* month, int* day) {
  return text && std::sscanf(text, "%d-%d-%d", year, month, day) == 3;
}

bool ReadPickedPeriod(const CString& text, PickedPeriod* period) {
  constexpr int kShortestText = 6;
  if (text.GetLength() < kShortestText) return false;
  int year = 0, month = 0;
  if (std::sscanf(text.GetString(), "%d-%d", &year, &month) < 1) return false;
  if (year < kFirstCountedYear || month < 1) return false;
  period->year = year;
  period->month = month;
  return true;
}
