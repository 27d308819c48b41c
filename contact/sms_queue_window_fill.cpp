// The lists' fills: each list reads its rows from the table a page at a
// time, newest first, through the statements of its states in turn (the
// failed list: the unconfirmed rows, then the failed and refused ones).
// Each page is a step of the window's (the first one comes before the
// shown list paints), so that the user's input and the send cycle go on
// between pages. A row the list holds already (it came on top meanwhile)
// is left out.
//
// A page the database does not give stops the fill where it is: the note
// under the lists says so while that list is shown, and the next tick (or
// the list shown again) reads the page again.
//
// The lists follow the file: when the own connection tells that another
// program (or another connection of this one) committed a change since
// the lists were read, each list filled is read again the same way, a page
// at a time, and its rows put in place once the last page is in
// (SmsQueueList::EndRead): the buttons' counts and the lists agree again
// at the next tick, or when the window is shown. The window's own writes
// do not move that number, and are in its lists already.

#include <iterator>
#include <memory>

#include "app/columns.h"
#include "app/frame/main_panel.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

namespace {

// The rows of each list, in the order the list shows them.
const SmsListRows kSendingStages[] = {SmsListRows::Sending};
const SmsListRows kFailedStages[] = {SmsListRows::Unconfirmed, SmsListRows::Failed};

// The rows of the fill's stage; false past its last.
bool StageRows(int tab, size_t stage, SmsListRows* rows) {
  if (tab == dlg_ShortMsgDengDai::kTabFailed) {
    if (stage >= std::size(kFailedStages)) return false;
    *rows = kFailedStages[stage];
    return true;
  }
  if (stage >= std::size(kSendingStages)) return false;
  *rows = kSendingStages[stage];
  return true;
}

}  // namespace

void dlg_ShortMsgDengDai::StartFill(int tab) {
  ListFill& fill = FillOf(tab);
  if (fill.started || !RowsOf(tab).IsAttached()) return;
  fill.started = true;
  Queue(tab == kTabFailed ? Step::FillFailed : Step::FillSending);
}

void dlg_ShortMsgDengDai::ReadFillPage(int tab) {
  ListFill& fill = FillOf(tab);
  if (!fill.started || fill.done) return;
  // While another program keeps the file from being read, the page is read
  // at the next tick.
  CDbManager* db = m_pDb ? m_pDb : g_pDb;
  const bool readable = db && db->ReadableNow();
  // A page's rows, through the stages as far as they reach.
  std::vector<SmsQueueRow> rows;
  bool read = db != nullptr && readable;
  SmsQueueTable table(db);
  SmsListRows stage;
  while (read && !fill.done && static_cast<int>(rows.size()) < kFillPageRows) {
    if (!StageRows(tab, fill.stage, &stage)) {
      fill.done = true;
      break;
    }
    const int wanted = kFillPageRows - static_cast<int>(rows.size());
    std::vector<SmsQueueRow> page;
    read = table.ReadListPage(stage, wanted, fill.below, &page);
    if (!read) break;
    if (!page.empty()) fill.below = page.back().id;
    // A short page ends the stage; the next one reads from the top again.
    if (static_cast<int>(page.size()) < wanted) {
      ++fill.stage;
      fill.below = kFillFromTop;
      fill.done = !StageRows(tab, fill.stage, &stage);
    }
    std::move(page.begin(), page.end(), std::back_inserter(rows));
  }
  fill.failed = !read;
  fill.locked = !read && db && (!readable || db->LastFailure() == DbFailure::Locked);
  SmsQueueList& list = RowsOf(tab);
  if (fill.rereading)
    list.AddRead(std::move(rows));
  else
    list.Append(std::move(rows));
  if (fill.done && fill.rereading) {
    fill.rereading = false;
    list.EndRead();
  }
  if (!fill.done && !fill.failed) Queue(tab == kTabFailed ? Step::FillFailed : Step::FillSending);
  UpdateNote();
  if (fill.done && fill.rereadAfter) ReadListAgain(tab);
}

void dlg_ShortMsgDengDai::ReadListAgain(int tab) {
  ListFill& fill = FillOf(tab);
  // A list not filled yet reads the table whole when it is.
  if (!fill.started || !RowsOf(tab).IsAttached()) return;
  if (!fill.done) {
    fill.rereadAfter = true;
    return;
  }
  fill = ListFill{};
  fill.started = true;
  fill.rereading = true;
  RowsOf(tab).BeginRead();
  Queue(tab == kTabFailed ? Step::FillFailed : Step::FillSending);
  UpdateNote();
}

void dlg_ShortMsgDengDai::ReadListsAgain() {
  for (int tab : {kTabSending, kTabFailed}) ReadListAgain(tab);
}

bool dlg_ShortMsgDengDai::FollowTheFile() {
  // The writer's connection looks: it does not count the writer's own
  // commits, which the lists hold already. A look costs no wait: while
  // another program keeps the file, nothing is told, and the next look
  // sees what it committed.
  if (!m_pDb || !m_writer.IsStarted()) return false;
  if (m_bFileLookOut) return true;
  m_bFileLookOut = true;
  LookAtTheFile([this](const FileLook& look) {
    m_bFileLookOut = false;
    // The list shown is known to be as the file holds it, or is read again
    // below.
    m_bShownBeforeLook = false;
    UpdateNote();
    // The counts shown follow what changed in the file, whoever changed it.
    if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->RefreshShownCounts();
    if (!look.told) return;
    const bool known = m_listsLook.told;
    if (known && look.version == m_listsLook.version) return;
    // Taken before the lists are read: a change committed while they are
    // moves it again, and they are read once more. The first look only
    // sets where they stand.
    m_listsLook = look;
    if (known) ReadListsAgain();
  });
  return true;
}

template <class Then>
void dlg_ShortMsgDengDai::LookAtTheFile(Then then) {
  auto look = std::make_shared<FileLook>();
  m_writer.Submit([look](CDbManager* db) { look->told = db->OthersVersion(&look->version); },
                  [look, then = std::move(then)] { then(*look); });
}

void dlg_ShortMsgDengDai::RetryFailedFills() {
  for (int tab : {kTabSending, kTabFailed}) {
    ListFill& fill = FillOf(tab);
    if (!fill.failed) continue;
    fill.failed = false;
    ReadFillPage(tab);
  }
}

void dlg_ShortMsgDengDai::UpdateNote() {
  if (!m_note.GetSafeHwnd() || !m_tabs.GetSafeHwnd()) return;
  const int tab = m_tabs.GetCurSel();
  const ListFill& fill = FillOf(tab);
  // The list shown is being read again while the look asked for as it was
  // shown has not answered, and while its read goes on (not one stopped
  // by a busy database: its rows stay as they were, to be read at the next
  // tick); it takes no click meanwhile.
  for (int each : {kTabSending, kTabFailed}) {
    const ListFill& f = FillOf(each);
    const bool reading = each == tab && (m_bShownBeforeLook || (f.rereading && !f.failed));
    (each == kTabFailed ? m_listFailed : m_listSending).SetBeingRead(reading);
  }
  const char* tabText = tab == kTabFailed ? kTabFailedText : kTabSendingText;
  CString note = OwnConnectionNote();
  if (note.IsEmpty() && fill.failed)
    note.Format(kNoteListUnread, fill.locked ? kDbBusyText : "", tabText);
  else if (note.IsEmpty() && (tab == kTabFailed ? m_listFailed : m_listSending).BeingRead())
    note.Format(kNoteListReading, tabText);
  CString shown;
  m_note.GetWindowText(shown);
  if (shown != note) m_note.SetWindowText(note);
  m_note.ShowWindow(note.IsEmpty() ? SW_HIDE : SW_SHOW);
}
