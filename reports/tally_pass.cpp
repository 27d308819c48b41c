// The pass: statement, rows read whole, then the loop over them with the
// progress window of a long pass; and the reading of stored dates.
#include "reports/tally_pass.h"

#include <cstdio>
#include <cstring>

#include "app/db_manager.h"
#include "controls/progress_dlg.h"
#include "controls/progress_pacer.h"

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
  const DWORD start = ::GetTickCount();
  int n = 0;
  std::vector<CString> cells;
  if (g_pDb && g_szSql) {
    g_pDb->Query(g_szSql);
    n = g_pDb->GetRecordCount();
    if (n < 0) n = 0;
    cells = ReadAllRows(n, fields);
  }
  // The window shows only once the pass has run a while (the statement
  // included); from then on the bar moves, and waiting messages are
  // handled, at most every step.
  ProgressPacer pacer(kCountingStatus, start);
  for (int i = 0; i < n; ++i) {
    // Cancel only asks; the count goes on, and so does the window.
    if (pacer.Step(static_cast<int>(static_cast<double>(i) / n * 100.0)) && ProgressCancelled())
      ShowProgress(kCountingStatus);
    perRow(TallyRow(fields, cells.data() + static_cast<size_t>(i) * fields.size()));
  }
  pacer.End();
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
