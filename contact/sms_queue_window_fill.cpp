// The lists' fills: each list reads its rows from the table a page at a
// time, newest first, through the statements of its states in turn (the
// failed list: the unconfirmed rows, then the failed and refused ones).
// The first page is read at once, so that a list shown has its top rows;
// each further page is read on a message the fill posts to the window, so
// that the user's input and the send cycle go on between pages. A row the
// list holds already (it came on top meanwhile) is left out.
//
// A page the database does not give stops the fill where it is: the note
// under the lists says so while that list is shown, and the next tick (or
// the list shown again) reads the page again.
#include <cstdio>
#include <iterator>

#include "app/columns.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"

using namespace sms_queue;

namespace {

// The statements' states of each list, in the order the list shows them.
const char* const kSendingStages[] = {kFillStatesSending};
const char* const kFailedStages[] = {kFillStatesUnconfirmed, kFillStatesFailed};

const char* StageStates(int tab, size_t stage) {
  if (tab == dlg_ShortMsgDengDai::kTabFailed)
    return stage < std::size(kFailedStages) ? kFailedStages[stage] : nullptr;
  return stage < std::size(kSendingStages) ? kSendingStages[stage] : nullptr;
}

}  // namespace

bool dlg_ShortMsgDengDai::ReadRows(CDbManager* db, const char* sql, std::vector<SmsQueueRow>* rows) {
  db->Query(sql);
  if (!db->LastSucceeded()) return false;
  for (int n = db->GetRecordCount(); n > 0; --n) {
    SmsQueueRow row;
    for (int c = 0; c < kColSmsQueueCount; ++c) db->GetFieldString(g_ColSmsQueue[c].szField, &row.cells[c]);
    row.state = db->GetFieldInt("已失败");
    db->MoveNext();
    if (!ParseRowId(row.cells[kQueueColId], &row.id)) continue;
    if (row.state == kSmsHandedOver)
      row.reason = kStateSending;
    else if (row.state != kSmsWaiting)
      row.reason = SmsStoredStateText(row.state, row.cells[kQueueColNumber]);
    rows->push_back(std::move(row));
  }
  return true;
}

bool dlg_ShortMsgDengDai::ReadRowsOf(const std::string& condition, std::vector<SmsQueueRow>* rows) {
  if (!m_pDb) return false;
  for (const std::string& statement : IdListStatements(kSqlRowsPrefix, condition))
    if (!ReadRows(m_pDb, statement.c_str(), rows)) return false;
  return true;
}

void dlg_ShortMsgDengDai::StartFill(int tab) {
  CSingleLock lock(&m_lock, TRUE);
  ListFill& fill = FillOf(tab);
  if (fill.started || !RowsOf(tab).IsAttached()) return;
  fill.started = true;
  ReadFillPage(tab);
}

void dlg_ShortMsgDengDai::ReadFillPage(int tab) {
  CSingleLock lock(&m_lock, TRUE);
  ListFill& fill = FillOf(tab);
  CDbManager* db = m_pDb ? m_pDb : g_pDb;
  // A page's rows, through the stages as far as they reach.
  std::vector<SmsQueueRow> rows;
  bool read = db != nullptr;
  while (read && !fill.done && static_cast<int>(rows.size()) < kFillPageRows) {
    const char* states = StageStates(tab, fill.stage);
    if (!states) {
      fill.done = true;
      break;
    }
    const int wanted = kFillPageRows - static_cast<int>(rows.size());
    char sql[256];
    std::vector<SmsQueueRow> page;
    read = FormatSqlInto(sql, sizeof sql, kSqlFillPage, wanted, states, fill.below) && ReadRows(db, sql, &page);
    if (!read) break;
    if (!page.empty()) fill.below = page.back().id;
    // A short page ends the stage; the next one reads from the top again.
    if (static_cast<int>(page.size()) < wanted) {
      ++fill.stage;
      fill.below = kFillFromTop;
      fill.done = StageStates(tab, fill.stage) == nullptr;
    }
    std::move(page.begin(), page.end(), std::back_inserter(rows));
  }
  fill.failed = !read;
  fill.locked = !read && db && db->LastFailure() == DbFailure::Locked;
  RowsOf(tab).Append(std::move(rows));
  if (!fill.done && !fill.failed) PostStep(kMsgSmsFillPage, static_cast<WPARAM>(tab));
  UpdateNote();
}

LRESULT dlg_ShortMsgDengDai::OnFillPage(WPARAM tab, LPARAM) {
  const int which = tab == kTabFailed ? kTabFailed : kTabSending;
  const ListFill& fill = FillOf(which);
  if (fill.started && !fill.done && !fill.failed) ReadFillPage(which);
  return 0;
}

void dlg_ShortMsgDengDai::RetryFailedFills() {
  for (int tab : {kTabSending, kTabFailed})
    if (FillOf(tab).failed) ReadFillPage(tab);
}

void dlg_ShortMsgDengDai::UpdateNote() {
  if (!m_note.GetSafeHwnd() || !m_tabs.GetSafeHwnd()) return;
  const int tab = m_tabs.GetCurSel();
  const ListFill& fill = FillOf(tab);
  CString note = OwnConnectionNote();
  if (note.IsEmpty() && fill.failed)
    note.Format(kNoteListUnread, fill.locked ? kDbBusyText : "", tab == kTabFailed ? kTabFailedText : kTabSendingText);
  CString shown;
  m_note.GetWindowText(shown);
  if (shown != note) m_note.SetWindowText(note);
  m_note.ShowWindow(note.IsEmpty() ? SW_HIDE : SW_SHOW);
}
