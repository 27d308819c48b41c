// The SMS queue window: every short message the program sends waits in table
// 短信发送队列 and in this window's lists until the worker thread it derives
// from has handed it to the gateway. Other windows queue a message through
// EnqueueMessage; the reminder page counts the queue and shows the window on
// one of its two tabs ("正在发送": waiting, and being sent, as its count
// counts them; "失败队列": failed); the database compaction takes the
// window's connection away and gives it back. The user cancels, resends
// and deletes rows through the lists' right-button menus.
//
// The main panel creates the window once, hidden and owned by the panel, and
// deletes it first when it goes. The window works on the table through a
// connection of its own, so that it never disturbs the main connection's
// shared row set; its lists load through it too (through the main one
// while it has none). The writes no user waits for (a batch handed over, a
// result stored, the start's leftovers, a resend) go to its writer, a
// thread with a connection of its own (sms_queue_window_writer.h), so that
// neither the disk's waits for a commit nor another program's lock hold
// up the user-interface thread; the lists follow when the writer tells
// what it stored.
//
// Rows of the table (已失败): 0 waiting, 2 handed to the gateway, 1 failed,
// 3 not confirmed: handed over, and no answer came (a time-out after the
// request went out, or the program ended first), so the gateway may have
// sent it. Such a row is never sent again by itself: it waits in the failed
// list, its state shown as "未确认", until the user resends or deletes it. A
// program that stopped while it sent leaves its rows in state 2: they are
// made unconfirmed at the next start, or at a tick of the window of a
// program still running, once no other program is present on the file
// (UnconfirmLeftoverSends): while one is, the rows may be its own. A row
// the gateway refused keeps a state of its own (4 to 7, sms_queue_text.h),
// so that the failed list says why after a restart.
//
// The lists are virtual (sms_queue_list.h): they show the rows the window
// keeps, which it fills from the table a page at a time, so that no fill
// holds the user up however many messages wait. The main panel's window
// fills a list when it is first shown (or takes a row): rows that come
// before go on top and the fill leaves them out, as each list holds a row
// once. A page the database does not give (another program holds it) is
// read again at the next tick, and the note under the lists says so.
//
// Two desks of a studio may share the file, each with this window: the
// lists follow what the other desk changes, read again at the next tick
// (or when the window or a tab is shown) once the file tells that another
// connection committed a change. A list read again keeps what the user
// made of it on the rows she made it on (sms_queue_list.h), and takes no
// click until its new rows are in place (sms_queue_list_control.h): from
// the window or tab shown until the look at the file answers, and while
// it is read. A cancel, resend or delete acts on the
// rows chosen as its menu opened, and changes only those still in the
// state the list showed (the table's statements ask for it); when the
// other desk had taken some or all of them first, the user is told how
// many, in one box, and the lists are read again.
//
// The send cycle works on the table, not on the lists: a batch is the text
// of the sending list's top waiting row (else the table's newest waiting
// row) with every waiting row of that text, each number named once, so that
// every message is sent whatever the lists hold. A batch sends only the
// rows it marked handed over itself, so that two programs on one database
// file never send a message twice. Its rows stay in the sending list, their
// state "发送中", until their result moves them.
//
// The window's own work (the send tick, a list's page, a batch's or a
// result's next part, the worker's results, a row another window stored,
// a box that tells an outcome) is a step: every step waits in one queue
// (m_steps), and GoOn, the one place where it is put off, takes them in
// turn after the window's handlers, one a message, while nothing holds
// them: no job of the writer under way (its reads would wait for the
// commit), no recipients' rows being stored (they may still be undone), no
// menu or question of the window open (the rows it asks about stay as
// shown), and no input of the user waiting (it goes first). The writer's
// follow-ups (its jobs' dones) run first, in the order the jobs ended.
//
// The window sends through the worker thread it derives from: its timer 0
// queues the tick, the process's SMS_Sender carries the missions out on
// the worker thread, and after each one the thread posts
// kMsgSmsResultsReady, so that a result is handled as soon as it is there.
// The worker starts when the window is initialised (with a first balance
// request) and stops when the window goes: missions not yet begun are not
// sent (their rows wait again), the one under way is waited for a few
// seconds at most (its rows stay unconfirmed when it takes longer), and the
// results delivered by then are handled.
//
// The window keeps the rows by ID, as numbers, and changes the table only
// through the queue table's operations (sms_queue_store.h), each of which
// names the states of the rows it acts on and answers which it changed.
//
// Files: sms_queue_window.cpp (life, layout, tabs, painting),
// sms_queue_list.cpp and sms_queue_list_control.cpp (the lists' rows and
// their controls),
// sms_queue_window_steps.cpp (the queue of steps and the messages that
// feed it), sms_queue_window_fill.cpp (the lists' fills and the file's
// changes they follow), sms_queue_window_rows.cpp (queuing, the counts, and
// the user's actions on the rows), sms_queue_window_menus.cpp (the
// right-button menus), sms_queue_window_send.cpp (the send cycle, its
// results and the balance), sms_queue_batch_rows.cpp (a batch's rows, in
// one store of texts), sms_queue_window_writer.cpp (the writer's thread).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/db_manager.h"
#include "app/res/contact_ids.h"
#include "app/worker.h"
#include "contact/sms_missions.h"
#include "contact/sms_queue_list.h"
#include "contact/sms_queue_list_control.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window_writer.h"
#include "contact/sms_sender.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_sync.h"
#include "platform/afx/afx_win.h"

namespace Gdiplus {
class Image;
}
namespace platform {
class ProgramPresence;
}

// Slots of each of the SMS worker's rings.
constexpr uint32_t kSmsRingCapacity = 10000;
// The shortest interval between two ticks of the send cycle, in seconds.
constexpr int kMinSmsIntervalSeconds = 5;
// Posted by the worker thread after each mission: results are waiting.
constexpr UINT kMsgSmsResultsReady = WM_APP + 1;
// Posted by the window to itself while steps wait: the next one goes.
constexpr UINT kMsgSmsGoOn = WM_APP + 2;
// Posted by the window's writer after each job (sms_queue_window_writer.h).
constexpr UINT kMsgSmsStored = WM_APP + 5;
// The longest the window's end waits for a mission under way, in real
// milliseconds; never longer than the HTTP client's connect time-out.
constexpr DWORD kSmsStopWaitMs = 3000;

// Shows the main panel's queue window on tab `tab` (dlg_ShortMsgDengDai::
// kTabSending or kTabFailed); nothing while there is no panel or window.
// The reminders' two SMS buttons and the menu command 短信 -> (&Q)短信队列
// open it so.
void ShowSmsQueueWindow(int tab);

using SmsWorker = ZV_Common::ThreadSafety::Worker<SMS_Mission_S*, SMS_Mission_R*>;

class dlg_ShortMsgDengDai : public CDialog, public SmsWorker {
 public:
  enum { IDD = IDD_DLG_SHORTMSGDENGDAI };
  // The tabs, in order.
  enum Tab { kTabSending = 0, kTabFailed = 1 };
  // Timer 0 queues the send tick; timer 1 lets the steps go on after the
  // user's input.
  static constexpr UINT_PTR kSendTimer = 0;
  static constexpr UINT_PTR kStepTimer = 1;

  // Fills g_ColSmsQueue, whose order the lists follow, with empty values.
  dlg_ShortMsgDengDai();
  ~dlg_ShortMsgDengDai() override;

  // Set before Create by an owner that keeps the window hidden at first (the
  // main panel): each list is then filled from the table when it is first
  // shown (the sending list also when it takes its first row), not at
  // creation. The lists come out as a fill at creation would have left them.
  bool m_bFillListsWhenNeeded = false;

  // Queues one message to one number: every "$K" of the content becomes the
  // greeting ("王先生", else "李小姐", else nothing); ' and " are taken out of
  // the content and the number, the names are stored as given. The row goes
  // on top of the sending list with the ID and time the table gave it. True
  // when the row was stored and shown; false without a connection, when the
  // table refused the row or its new ID could not be read, and then no list
  // row is added. Shows nothing: the caller tells the user.
  bool EnqueueMessage(CString husband, CString wife, CString number, CString content);
  // Queues one text to every recipient as one write: all rows are stored in
  // one transaction on the window's connection, or none is. While they are
  // stored, a store that takes longer than a moment shows the progress
  // window and lets the screen repaint; the window's own steps and its
  // input wait until the rows are committed or undone, so nothing sees a
  // batch half stored, and the writer is given nothing meanwhile. Once
  // committed the rows go on top of the sending list, the last recipient's
  // on top. True when all were stored (also for no recipient); false with
  // nothing stored and, in *failure, what the caller tells the user (a
  // compaction during the store takes the connection away and undoes it).
  // Shows nothing itself.
  bool EnqueueMessages(const std::vector<SmsRecipient>& recipients, const CString& content, CString* failure);
  // The recipients' rows are being stored (EnqueueMessages).
  bool IsStoringMessages() const { return m_bStoringMessages; }
  // A job given to the window's writer has not ended its work: taking the
  // connection away (ExchangeDatabase) waits for it.
  bool WriterWorking() { return m_writer.Working(); }
  // Puts the waiting row `id`, stored by someone else's committed
  // transaction (StoreQueuedMessage), on top of the sending list as it
  // stands in the table, unless the list holds it already: read as a step
  // of the window's, so that the save that stored it never waits for the
  // window's work. False without a connection.
  bool ShowStoredMessage(long id);
  // Rows waiting (0 or 2) and failed (1, 3 and up). Never waits for the
  // writer: while a job of it is under way, or recipients' rows are being
  // stored, the counts last told stand, *current is set false (they may
  // not be the file's), and the window has the shown counts read again
  // once that work has ended (dlg_main::RefreshShownCounts); else they are
  // read, if the file lets them be read at once. False, both 0, when they
  // could not be read (no connection yet, the database busy); the
  // reminders are asked to count again once they can be.
  bool GetQueueCounts(int* sending, int* failed, bool* current = nullptr);
  // Selects tab kTabSending or kTabFailed and shows its list.
  void ShowTab(int tab);
  // Puts `db` (may be null) in place of the window's connection and returns
  // the one it had; while it has none, the window does no database work.
  // Taking it away closes the writer's connection once its job under way
  // has ended, which never waits for this thread.
  CDbManager* ExchangeDatabase(CDbManager* db);

  // Shows an answered balance on the main panel's label (nothing while
  // there is no panel).
  virtual void ShowBalance(int balance);
  // Shows on the same label that the last question found no balance (the
  // next tick asks again).
  virtual void ShowBalanceFailed();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Counts the window's handlers under way, so that GoOn knows a nested
  // message loop of one of them.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter does nothing; Esc and the close box keep the dialog's standard
  // cancel, which hides a modeless dialog.
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnResultsReady(WPARAM, LPARAM);
  afx_msg LRESULT OnGoOn(WPARAM, LPARAM);
  afx_msg LRESULT OnStored(WPARAM, LPARAM);
  afx_msg void OnGetDispInfo(NMHDR* nmhdr, LRESULT* result);
  afx_msg void OnTabChanged(NMHDR* nmhdr, LRESULT* result);
  afx_msg void OnSendingRightClick(NMHDR* nmhdr, LRESULT* result);
  afx_msg void OnFailedRightClick(NMHDR* nmhdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  friend struct SmsQueueWindowTestView;
  static constexpr long kFillFromTop = 0x7FFFFFFFL;

  // ---- the window's states ----
  // Its own connection: null before initialisation, after a failed open
  // and while the database is compacted; what became of its open (a
  // refused one is tried again at the next tick).
  enum class OwnConnection { NotTried, Open, Busy, Failed };
  CDbManager* m_pDb = nullptr;
  OwnConnection m_ownConnection = OwnConnection::NotTried;
  // Serialises the handlers nested message loops interleave, and guards
  // the connection pointer; re-entrant for its thread.
  CCriticalSection m_lock;
  // The program's presence on the file (g_pPresence when the window is
  // made; a test gives each of its desks its own): the rows handed over are
  // marked unconfirmed only while no other program is present.
  const platform::ProgramPresence* m_pPresence;

  // The controls, and the rows each list shows.
  SmsQueueListControl m_listSending;  // rows in states 0 and 2 (being sent)
  SmsQueueListControl m_listFailed;   // rows in states 1, 3 and up, with why
  CTabCtrl m_tabs;
  CStatic m_note;  // under the lists: a list not read whole, no connection
  Gdiplus::Image* m_pPicture = nullptr;  // "skins\msg.png", or null
  SmsQueueList m_sending;
  SmsQueueList m_failed;
  // A list's fill from the table: pages of its rows in turn (the failed
  // list: the unconfirmed rows first), newest first, a step each.
  struct ListFill {
    bool started = false;
    bool done = false;
    // The last page could not be read (locked: the database was busy); the
    // next tick, or the list shown again, reads it again.
    bool failed = false;
    bool locked = false;
    size_t stage = 0;
    long below = kFillFromTop;  // the next page's rows have lower IDs
    // Read again (another program changed the file): the pages go to the
    // list's read (SmsQueueList::BeginRead), put in place at the end; a
    // change during it has the list read once more after it.
    bool rereading = false;
    bool rereadAfter = false;
  };
  ListFill m_sendingFill;
  ListFill m_failedFill;
  // What the writer's connection told of other connections' changes to
  // the file (another program's, and the window's own connection's, but
  // not the writer's own).
  struct FileLook {
    bool told = false;
    long long version = 0;
  };
  // The look the lists were last read at: when a look tells another
  // number, they are read again (FollowTheFile). Not told before the first
  // look, nor after the connection was closed and opened again.
  FileLook m_listsLook;
  bool m_bFileLookOut = false;  // a look is with the writer
  // The window or a tab was shown and the look it asked for has not
  // answered: the list shown may be read again at once, and takes no click
  // until it is known whether it is.
  bool m_bShownBeforeLook = false;

  // The batch being made: one text and its waiting rows, from the read of
  // its first page to the worker; no other batch begins meanwhile. Its
  // pages are read a step each; once the last is in, its rows are put in
  // the list's order and handed over a part at a time (a page's rows, in a
  // transaction of the writer's), and the rows marked go to the worker in
  // a mission made kMissionRowsPerStep rows a step; one page goes all at
  // once in the tick. A part the table refused ends the hand-over there:
  // the rows marked before it go, the others wait.
  struct Batch {
    enum class Stage {
      None,         // no batch: a tick may begin one
      Reading,      // its pages are read, a step each
      HandingOver,  // read whole and in the list's order: its parts are marked, a step each
      Marked,       // every part done: the next step (or tick) gives the rows marked to the worker
    };
    Stage stage = Stage::None;
    // The rows read, of the batch's text (rows.Text()), newest first; from
    // HandingOver on, those with a number in the list's order; once
    // Marked, just the rows marked.
    SmsBatchRows rows;
    long below = kFillFromTop;  // Reading: the next page's rows have lower IDs
    // HandingOver: the rows without a number, which fail with the first
    // part, and the IDs of each part of the others.
    std::vector<SmsQueueRow> withoutNumber;
    std::vector<std::vector<long>> parts;
    size_t nextPart = 0;
    bool storing = false;  // a part is with the writer
    // The rows this window marked handed over (2) so far, shown as being
    // sent; the window's end sets them waiting again.
    std::vector<long> marked;
    // Marked: the mission, made a step of rows at a time and given to the
    // worker once it holds them all; the numbers it names, and the rows it
    // holds.
    struct DropMission {
      void operator()(SMSAC_SEND_S* mission) const { DropSmsMission(mission); }
    };
    std::unique_ptr<SMSAC_SEND_S, DropMission> mission;
    std::unordered_set<std::string> named;
    size_t made = 0;
  };
  Batch m_batch;
  // Batches with the worker whose result has not been handled, oldest
  // first: their mission's number and rows.
  struct SendOut {
    uint64_t number;
    std::vector<long> ids;
  };
  std::deque<SendOut> m_sendsOut;
  // A send result's rows, a part at a time (a page's rows, a transaction of
  // the writer's each): they leave the table (the gateway took the text) or
  // take `state`; a failed batch's go on top of the failed list. A part
  // waits, first, while there is no connection or a resend is stored, and
  // one the table refused (another program held the file) is stored at a
  // later tick or at the window's end: its rows stay shown as being sent.
  struct ResultPart {
    bool sent = false;
    int state = 0;
    std::vector<long> ids;
    std::vector<SmsQueueRow> failedRows;
  };
  std::deque<ResultPart> m_resultParts;
  bool m_bResultPartOut = false;  // the first part is with the writer
  // The user's resend from the failed list, one transaction stored by the
  // writer, whose job fills in the outcome. Meanwhile the window changes
  // nothing else (batches and a result's parts wait, the lists' commands
  // are greyed).
  struct Resend {
    std::vector<long> ids;  // in the order chosen
    bool stored = false;
    CString failure;                // what the user is told when it was not stored
    std::vector<SmsQueueRow> rows;  // the rows resent, as stored
  };
  std::unique_ptr<Resend> m_resend;
  // The balance: wanted (the send cycle asks), questions queued and not
  // answered; the missions queued since the worker started, and the
  // number of the newest balance question among them.
  bool m_bBalancePending = true;
  int m_nBalanceRequests = 0;
  uint64_t m_nMissionsQueued = 0;
  uint64_t m_nLastBalanceQuestion = 0;
  // Recipients' rows being stored (EnqueueMessages), and the counts last
  // told, which the counts answer meanwhile and while the writer works.
  bool m_bStoringMessages = false;
  int m_nCountedSending = 0;
  int m_nCountedFailed = 0;
  bool m_bCountsRead = false;
  // The counts last told were answered for the file's: the shown counts
  // are read again once the writer's work and the store have ended.
  bool m_bRecountWanted = false;
  // The window's writes that no user waits for, on a thread and connection
  // of their own.
  SmsQueueWriter m_writer;

  // ---- the one place where work is put off (sms_queue_window_steps.cpp) ----
  enum class Step {
    Tick,         // the send cycle's tick
    FillSending,  // a list's next page
    FillFailed,
    Batch,        // the batch's next page, part or mission step
    ResultPart,   // a result's next part to the writer
    Results,      // what the worker delivered
    ShowStored,   // rows another window stored (m_storedToShow)
    Tell,         // a box telling an outcome (m_toTell)
  };
  // The steps waiting, in order, each at most once; what two of them take.
  std::deque<Step> m_steps;
  std::vector<long> m_storedToShow;
  std::vector<CString> m_toTell;
  // The window's handlers under way (more than one: a nested message loop
  // runs inside one of them), whether one held the steps, and whether a
  // kMsgSmsGoOn is posted.
  int m_nHandlers = 0;
  bool m_bHeldByHandler = false;
  bool m_bGoOnPosted = false;
  bool m_bEnding = false;  // the window's end has begun: no step runs
  // Queues a step (unless it waits already) and lets the window go on.
  void Queue(Step step);
  // Posts kMsgSmsGoOn, once, while steps wait.
  void Wake();
  // Runs the writer's follow-ups in order, then, when `takeStep`, the first
  // step, unless something holds it (see above); while steps remain, wakes
  // the window again, after the user's input when some waits (but for the
  // step timer's, `afterInput`, which comes after it).
  void GoOn(bool takeStep, bool afterInput = false);
  void RunStep(Step step);
  // Gives the writer `work` and waits for it, and for the follow-ups of
  // what it was given before (the window's end).
  void StoreNow(SmsQueueWriter::Work work);

  // ---- life and layout (sms_queue_window.cpp) ----
  // Opens the own connection; false, with m_ownConnection telling why, when
  // the file refused.
  bool OpenOwnConnection();
  bool OwnConnectionMissing() const {
    return (m_ownConnection == OwnConnection::Busy || m_ownConnection == OwnConnection::Failed) && !m_pDb;
  }
  // What the note under the lists says while the own connection is
  // missing; empty otherwise.
  CString OwnConnectionNote() const;
  void LoadPicture();
  void PlaceControls();
  void InsertColumns();
  // The list's columns within the list, its numbers and its state column
  // whole.
  static void FitColumns(CListCtrl& list);
  void ShowSelectedList();
  // The window or a tab was shown: the shown list's fill begins, and the
  // lists follow the file (FollowTheFile); the shown list takes no click
  // until the look has answered, and while it is read again after it.
  void ShownAgain();
  // Each tick, before the send cycle, unless another program keeps the
  // file from being read just then: the own connection a busy database
  // kept from opening is opened now, and the counts the main panel shows
  // and the lists follow what changed in the file since (FollowTheFile).
  // False, with nothing done, while the file cannot be read.
  bool KeepUpWithDatabase();

  // ---- the lists' fills (sms_queue_window_fill.cpp) ----
  SmsQueueList& RowsOf(int tab) { return tab == kTabFailed ? m_failed : m_sending; }
  ListFill& FillOf(int tab) { return tab == kTabFailed ? m_failedFill : m_sendingFill; }
  // Starts the tab's fill once: its first page a step.
  void StartFill(int tab);
  // Reads the fill's next page; queues the one after it.
  void ReadFillPage(int tab);
  // The fills a busy database stopped go on.
  void RetryFailedFills();
  // When another program (or another connection of this one) changed the
  // file since the lists were read, reads them again; the counts shown
  // follow too (dlg_main::RefreshShownCounts). At each tick and when the
  // window or a tab is shown. The writer's connection looks, and the
  // window hears in the look's follow-up: false, with nothing done,
  // without the writer's thread.
  bool FollowTheFile();
  // Has the writer's connection look at the file, then calls `then` with
  // the look in its follow-up. Needs the writer's thread.
  template <class Then>
  void LookAtTheFile(Then then);
  // Reads the tab's list again from the table, as its fill reads it, once
  // the list was filled; a read under way reads once more after it.
  void ReadListAgain(int tab);
  void ReadListsAgain();
  // Says under the lists whether the shown tab's list was read whole, or is
  // being read again; a list being read again takes no click.
  void UpdateNote();

  // ---- queuing, counts and the rows (sms_queue_window_rows.cpp) ----
  // The rows another window stored, read and put on top of the sending list.
  void ShowStoredRows();
  // Deletes the rows `ids` of the tab's list (those chosen) from the table
  // and the list, in one transaction, but for those another program took
  // first (the sending list: no longer waiting), which the user is told of;
  // the user hears when the table refused.
  void RemoveRows(int tab, const std::vector<long>& ids);
  // How many of the rows chosen for an action another program had taken
  // first, told in one box (`text` formats the number); nothing for none.
  static CString TakenFirst(const char* text, int taken);
  // Begins storing the resend of these failed rows (in the order chosen)
  // through the writer; its follow-up shows the outcome.
  void StartResend(std::vector<long> ids);
  void ResendStored();
  // The rows chosen leave the failed list, and those resent (as the table
  // holds them now) go on top of the sending list, each in turn in the
  // order of `ids`. The number of those chosen that were not resent.
  int ShowResent(const std::vector<long>& ids, std::vector<SmsQueueRow> rows);

  // ---- menus (sms_queue_window_menus.cpp) ----
  // Tracks popup `popup` of the queue's menu, its commands greyed when
  // nothing they take is `chosen` or the user may not edit customer data.
  // The command chosen, or 0.
  UINT TrackListMenu(int popup, bool chosen);
  // Asks the question of a command; true for OK.
  bool Confirm(const char* question);
  // Asks before a resend of the failed list's chosen rows, `unconfirmed`
  // when one of them is; true to go on.
  bool ConfirmResend(bool unconfirmed);

  // ---- sending (sms_queue_window_send.cpp) ----
  void StartSending();
  // One tick's work: the reads a busy database kept back, the batch, the
  // results, the balance, the marking of a stopped program's rows.
  void RunSendCycle();
  // While no other program is present on the file, gives the writer the
  // marking of the rows a stopped program left handed over (not this
  // window's batches that are out); the lists are read again and the
  // reminders recount when it changed rows.
  void UnconfirmStoppedProgramsSends();
  // The rows of this window's batches that are (or may be, once the writer
  // has stored a part) handed over: being handed over, with the worker,
  // and answered but not yet stored.
  std::vector<long> RowsOut() const;
  static UINT SendIntervalMs();
  // One batch to the worker: the text of the sending list's top waiting
  // row (else the table's newest waiting row) with every waiting row of
  // that text, in the list's order, each number named once; read from the
  // table a page at a time (m_batch), sent in this tick when one page
  // holds it, else handed over a part a step after the last page and
  // given to the worker on the steps after that.
  void BuildSendBatch();
  // The text that leads the next batch (the sending list's top row that
  // still waits, else the table's newest waiting row); false when none
  // waits or it could not be read.
  bool LeadingText(CString* text);
  // The batch's next step, by its stage.
  void BatchStep();
  // Reads the batch's next page; after the last, puts its rows in the
  // list's order and begins the hand-over. A page the database did not
  // give, or no connection, ends the batch unsent (the next tick begins it
  // again).
  void ReadBatchPage();
  // The rows read in the sending list's order, split into parts.
  void BeginHandOver();
  // Marks the hand-over's next part (the first one also fails the rows
  // without a number); after the last, or a part refused, keeps the rows
  // marked (Marked) or, with none, ends the batch.
  void HandOverNextPart();
  // The batch marked goes to the worker, each number named once: its
  // mission is made kMissionRowsPerStep rows a step, and queued with the
  // last.
  void QueueBatch();
  // Puts a mission into the ring; its number among the missions queued.
  uint64_t QueueMission(SMS_Mission_S* mission);
  // Handles the results the worker delivered (up to `delivered`, the
  // ring's write index, when given); when a send result moved rows (gone,
  // failed or unconfirmed), the reminders recount the queue.
  void DrainResults(const uint32_t* delivered = nullptr);
  void OnSendResult(SMSAC_SEND_R* result);
  // Gives the writer the first part of a result's rows, unless a part is
  // with it already; its follow-up queues the next one, and the reminders
  // recount after the last. Nothing without a connection, or while a
  // resend is stored: the next tick goes on.
  void WriteResultPart();
  // What the writer made of the hand-over's part, and of a result's part.
  struct PartStored;
  void HandedOver(const PartStored& stored);
  void ResultPartStored(const PartStored& stored);
  void OnBalanceResult(SMSAC_GetBalance_R* result);
  // Queues a balance question unless one is waiting or being asked.
  void RequestBalance();
  void QueueBalanceQuestion();
  // Stops the worker and records what became of the rows handed to it:
  // the results delivered are handled, sends not yet begun wait again
  // (state 0), a send under way that did not end in kSmsStopWaitMs is
  // unconfirmed (state 3). Called by the window's end.
  void StopSending();
};
