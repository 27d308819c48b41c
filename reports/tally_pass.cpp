// The pass: statement, rows read whole, then the loop over them with the
// progress window of a long pass; and the reading of stored dates.
#include "reports/tally_pass.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "app/db_manager.h"
#include "controls/progress_dlg.h"
#include "controls/progress_pacer.h"
#include "controls/running_work.h"

const char kCountingStatus[] = "正在统计数据...";

namespace {

const CString& EmptyText() {
  static const CString empty;
  return empty;
}

// Every listed field of every row of the shared row set, row after row,
// each cell kept as the number of its text among the distinct texts read:
// a year of records repeats a few names and dates, and one copy of each
// serves every row that holds it.
struct ReadRows {
  std::vector<CString> texts;
  std::vector<int> cells;
};

ReadRows ReadAllRows(int rows, const std::vector<const char*>& fields) {
  ReadRows read;
  read.cells.resize(static_cast<size_t>(rows) * fields.size());
  std::unordered_map<std::string, int> numbers;
  CString text;
  size_t c = 0;
  for (int r = 0; r < rows; ++r) {
    for (const char* field : fields) {
      // A failed read leaves the text as it was: each cell starts empty.
      text.Empty();
      g_pDb->GetFieldString(field, &text);
      auto [at, added] =
          numbers.try_emplace(std::string(text.GetString(), static_cast<size_t>(text.GetLength())),
                              static_cast<int>(read.texts.size()));
      if (added) read.texts.push_back(text);
      read.cells[c++] = at->second;
    }
    g_pDb->MoveNext();
  }
  return read;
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
  // The caller's figures that perRow adds to are held to the last row
  // (controls/running_work.h).
  RunningWork work(kCountingStatus);
  if (!work.Admitted()) return;
  const DWORD start = ::GetTickCount();
  int n = 0;
  ReadRows read;
  if (g_pDb && g_szSql) {
    g_pDb->Query(g_szSql);
    n = g_pDb->GetRecordCount();
    if (n < 0) n = 0;
    read = ReadAllRows(n, fields);
  }
  // The window shows only once the pass has run a while (the statement
  // included); from then on the bar moves, and waiting messages are
  // handled, at most every step.
  ProgressPacer pacer(kCountingStatus, start);
  std::vector<CString> row(fields.size());
  for (int i = 0; i < n; ++i) {
    // Cancel only asks; the count goes on, and so does the window.
    if (pacer.Step(static_cast<int>(static_cast<double>(i) / n * 100.0)) && ProgressCancelled())
      ShowProgress(kCountingStatus);
    const int* cells = read.cells.data() + static_cast<size_t>(i) * fields.size();
    for (size_t f = 0; f < fields.size(); ++f) row[f] = read.texts[static_cast<size_t>(cells[f])];
    perRow(TallyRow(fields, row.data()));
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
