// The counting pass of the statistics pages: a statement's rows worked one
// by one, paced by time as every long operation is (progress_pacer.h): a
// pass that runs longer than 100 ms shows the progress window from then
// on; the bar follows the rows and waiting messages are dispatched at most
// every 50 ms, never per row.
//
// The pass cannot be cancelled: while the window's cancel button has
// raised its flag, the window is shown again at the next step and the pass
// goes on. The rows are read whole before the first message is pumped,
// so a handler that runs a statement meanwhile (the card poll opening a
// customer's records) cannot move the shared row set under the count.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// The progress window's text while a page counts.
extern const char kCountingStatus[];

// One row of a pass: the texts of the fields the pass read.
class TallyRow {
 public:
  TallyRow(const std::vector<const char*>& fields, const CString* cells) : m_fields(fields), m_cells(cells) {}
  // The field's text; empty for a field the pass did not read.
  const CString& Field(const char* name) const;

 private:
  const std::vector<const char*>& m_fields;
  const CString* m_cells;
};

// Runs the statement in g_szSql through the global database manager, reads
// `fields` of every row, then hands the rows to perRow in order; once the
// pass has run 100 ms (from its start, the statement included) the
// progress window shows
// kCountingStatus, and is hidden at the end. A failing statement gives no
// rows. The pass is a running work (controls/running_work.h): the close
// its pump lets in waits for its end, and a pass let in by another work's
// pump runs no row.
void RunTallyPass(const std::vector<const char*>& fields, const std::function<void(const TallyRow&)>& perRow);

// Reads a stored date "year-month-day" as three numbers ("%d-%d-%d");
// false when it does not read as three, and the outputs are then unset.
bool ReadDateNumbers(const char* text, int* year, int* month, int* day);

// Years before this one are not counted.
constexpr int kFirstCountedYear = 1933;

// The year and month picked on a page, read from the picker's text
// ("2024-05") with "%d-%d".
struct PickedPeriod {
  int year = 0;
  int month = 0;
};
// False, and nothing is to be counted, when the text is shorter than 6
// characters or gives no year from 1933 on or no month from 1 on.
bool ReadPickedPeriod(const CString& text, PickedPeriod* period);
