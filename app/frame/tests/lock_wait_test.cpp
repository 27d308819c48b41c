// A write of the user's thread that meets another program's write
// transaction on the database file: while it waits, the progress window
// says so and the panel paints; a close asked meanwhile waits for the
// action, and comes once it has ended; the action is stored whole once the
// other program is done, beside what that program stored, or, when the
// other program holds the file past the busy time-out, refused with
// nothing of it stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <thread>
#include <mutex>
#include <condition_variable>

#include "app/frame/tests/main_panel_fixture.h"
#include "app/res/contact_ids.h"
#include "app/tests/held_database.h"
#include "cards/tests/dialog_script.h"
#include "contact/sms_compose_page.h"
#include "controls/lock_wait_window.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/user/display_port.h"
#include "records/customer_page.h"

namespace paneltest {
namespace {

// A wait of the user's thread watched from inside its messages: a timer
// on that thread visits (each visit lets the fake clock run to the next,
// and it comes, as timers do, only once the paints are done); once the
// wait was said, the panel is invalidated, a key typed and `meanwhile`
// run; once the panel has painted since, the key is noted as still queued
// or not and Painted decides what ends the wait.
class WaitWatch {
 public:
  WaitWatch(const WaitWatch&) = delete;
  WaitWatch& operator=(const WaitWatch&) = delete;

  bool painted = false;  // the panel painted during the wait
  bool keyHeld = false;  // the key typed during the wait was still queued then

 protected:
  static constexpr UINT kVisitEveryMs = 10;

  WaitWatch() {
    hwnd_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WaitWatch::Proc));
  }
  virtual ~WaitWatch() {
    StopVisits();
    ::DestroyWindow(hwnd_);
  }

  void Arm(HWND panel, std::function<void()> meanwhile) {
    panel_ = panel;
    meanwhile_ = std::move(meanwhile);
  }
  void StartVisits() { ::SetTimer(hwnd_, kVisitTimer, kVisitEveryMs, nullptr); }
  void StopVisits() { ::KillTimer(hwnd_, kVisitTimer); }

  // A visit's look at the progress window: what it says, "" when hidden.
  static std::string ProgressSays() {
    if (!g_pProgressDlg || !g_pProgressDlg->IsWindowVisible()) return "";
    CString text;
    g_pProgressDlg->m_status.GetWindowText(text);
    return text.GetString();
  }
  // The visit's steps once the wait was said (`said`); the clock runs on
  // unless the panel painted now and Painted says the wait ends.
  void Go(bool said) {
    if (said && !invalidated_) {
      invalidated_ = true;
      ::InvalidateRect(panel_, nullptr, FALSE);
      platform::display::InjectKey(VK_SHIFT, 0, true);
      platform::display::InjectKey(VK_SHIFT, 0, false);
      if (meanwhile_) meanwhile_();
    } else if (invalidated_ && !painted && !::GetUpdateRect(panel_, nullptr, FALSE)) {
      painted = true;
      keyHeld = (HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) != 0;
      if (Painted()) return;
    }
    platform::FakeClock::Advance(kVisitEveryMs);
  }

  virtual void Visit() = 0;
  // True when the wait ends now (no more visits needed).
  virtual bool Painted() = 0;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<WaitWatch*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == WM_TIMER && w == kVisitTimer && self) {
      self->Visit();
      return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
  }

  static constexpr UINT_PTR kVisitTimer = 1;
  HWND hwnd_ = nullptr;
  HWND panel_ = nullptr;
  bool invalidated_ = false;
  std::function<void()> meanwhile_;
};

// Another program in a write transaction of its own (a customer added,
// not yet committed), watched (WaitWatch) from the first moment a
// statement of this program waits for it (until then a dialog on the way
// to the write, the composer, goes idle as it would for the user): the
// visits note what the progress window says, the wait said being
// 正在等待另一程序完成保存; once the panel has painted, the other program
// commits. Or, made with Then::kHold, it goes on holding the file until
// told to commit.
class OtherProgramsWrite : public WaitWatch {
 public:
  enum class Then { kCommitOncePainted, kHold };
  explicit OtherProgramsWrite(const std::string& file, Then then = Then::kCommitOncePainted)
      : other_(file), then_(then) {
    held_ = other_.Exec(u8"BEGIN IMMEDIATE") &&
            other_.Exec(u8"insert into list (客户编号,先生姓名) values ('D0001','李另')");
  }
  ~OtherProgramsWrite() override {
    StopWatching();
    if (held_) other_.Exec(u8"ROLLBACK");
  }

  bool Held() const { return held_; }
  void Watch(HWND panel, std::function<void()> meanwhile) {
    Arm(panel, std::move(meanwhile));
    watching_ = true;
    platform::data::SetBusyWaitListener([this](int) {
      if (visiting_) return;
      visiting_ = true;
      StartVisits();
      platform::FakeClock::Advance(kVisitEveryMs);
    });
  }
  void StopWatching() {
    watching_ = false;
    platform::data::SetBusyWaitListener({});
    StopVisits();
  }
  // The other program's transaction committed now, when it still holds it.
  void Commit() {
    if (held_) committed = other_.Exec(u8"COMMIT");
    held_ = false;
  }

  bool shown = false;      // the progress window said the wait
  bool committed = false;  // and then the other program committed
  std::set<std::string> statuses;

 private:
  void Visit() override {
    if (!watching_ || !held_) return;
    const std::string text = ProgressSays();
    if (!text.empty()) statuses.insert(text);
    if (text.rfind(kWaitingForOtherProgramText, 0) == 0) shown = true;
    Go(shown);
  }
  bool Painted() override {
    if (then_ != Then::kCommitOncePainted) return false;
    Commit();
    return true;
  }

  apptest::OtherConnection other_;
  const Then then_;
  bool held_ = false;
  bool watching_ = false;
  bool visiting_ = false;
};

// The disk holding this program's write of the database on its way (a
// commit's sync, off the user's thread), watched (WaitWatch) from the
// moment it holds one: the visits note what the progress window says at
// each (and whether it shows), the wait said being the window's own text
// 正在执行...; once the panel has painted, the disk lets the write go.
// Syncs on the user's thread (another connection's own) pass.
class HeldDisk : public WaitWatch {
 public:
  HeldDisk() : userThread_(std::this_thread::get_id()) {
    platform::data::SetFileSyncGate([this] {
      if (std::this_thread::get_id() == userThread_) return;
      std::unique_lock<std::mutex> hold(lock_);
      if (!armed_ || released_) return;
      if (!entered_) {
        entered_ = true;
        platform::FakeClock::Advance(kVisitEveryMs);
      }
      letGo_.wait(hold, [this] { return released_; });
    });
  }
  ~HeldDisk() override {
    Release();
    platform::data::SetFileSyncGate(nullptr);
  }

  // From now on the next sync off the user's thread is held.
  void Watch(HWND panel, std::function<void()> meanwhile) {
    Arm(panel, std::move(meanwhile));
    StartVisits();
    std::lock_guard<std::mutex> hold(lock_);
    armed_ = true;
  }
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
    letGo_.notify_all();
  }
  bool Held() {
    std::lock_guard<std::mutex> hold(lock_);
    return entered_;
  }

  bool shown = false;         // the progress window said the program's work
  bool hiddenInWait = false;  // a visit of the held write found the window hidden after it showed
  std::vector<std::string> statuses;  // what the window said at each visit, "" when hidden

 private:
  void Visit() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!entered_ || released_) return;
    }
    const std::string text = ProgressSays();
    statuses.push_back(text);
    if (text.rfind(RunningWork::WithoutTrailingDots(kWaitingForDiskText).GetString(), 0) == 0) shown = true;
    if (shown && text.empty()) hiddenInWait = true;
    Go(shown);
  }
  bool Painted() override {
    Release();
    return true;
  }

  const std::thread::id userThread_;
  std::mutex lock_;
  std::condition_variable letGo_;
  bool armed_ = false, entered_ = false, released_ = false;
};

class LockWaitTest : public MainPanelTest {
 protected:
  std::string File() const { return root_ + "/prog/data/db.mdb"; }
  static int Count(const std::string& sql) { return std::atoi(Value(sql, "n").c_str()); }
  size_t Said(const std::string& text) const {
    const std::vector<std::string> texts = BoxTexts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }
  std::string AllSaid() const {
    std::string all;
    for (const std::string& t : BoxTexts()) all += "[" + t + "]";
    return all;
  }

  // The frame opened on customers C0001..C0003, its customer page's first
  // load and fade-in over, nothing said yet.
  void OpenOnThreeCustomers() {
    for (int i = 1; i <= 3; ++i)
      Sql("insert into list (客户编号,先生姓名) values ('C000" + std::to_string(i) + "','张" + std::to_string(i) + "')");
    OpenFrame();
    RunClock(1000);
    ASSERT_EQ(g_pCustomerList->GetItemCount(), 3);
    boxes_->Clear();
  }

  // Customers C0001..C0003 listed on the frame's customer page; then
  // `act` on the user's thread while another program holds the file in a
  // write of its own: the wait is said within a moment and the panel
  // paints; a key typed meanwhile stays queued; the close from the
  // frame's box, asked meanwhile, waits for the action's end (the wait's
  // window says so) and asks its question after it; the action's writes and the other
  // program's customer D0001 are all stored, and the customers `left` (by
  // 客户编号) remain.
  // `boxes`: how many the action and the close ask, together.
  void ExpectTheWaitShownAndTheCloseHeld(const std::function<void()>& act, const std::string& left, size_t boxes) {
    OpenOnThreeCustomers();

    const HWND frame = frame_->m_hWnd;
    bool frameStayed = true;
    {
      OtherProgramsWrite other(File());
      ASSERT_TRUE(other.Held());
      other.Watch(panel_->m_hWnd, [this] { frame_->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
      act();
      other.StopWatching();
      frameStayed = ::IsWindow(frame) != FALSE;
      EXPECT_TRUE(other.shown) << "the wait was not said";
      EXPECT_TRUE(other.painted) << "the panel did not paint while the write waited";
      EXPECT_TRUE(other.committed);
      EXPECT_TRUE(other.keyHeld) << "a key typed during the wait was taken in the middle of the action";
      EXPECT_TRUE(other.statuses.count(std::string(kWaitingForOtherProgramText) + kQuestionAfterWorkWords))
          << "the close that waits was not said";
    }
    EXPECT_TRUE(frameStayed) << "the frame went in the middle of the action";
    EXPECT_FALSE(g_pProgressDlg->IsWindowVisible()) << "the wait's window stayed";
    // The close's question waits for the action's end.
    EXPECT_EQ(Said(kExitQuestion), 0u) << AllSaid();
    std::string stored;
    g_pDb->Query("select 客户编号 from list order by 客户编号");
    for (int r = 0, n = g_pDb->GetRecordCount(); r < n; ++r, g_pDb->MoveNext()) {
      CString id;
      g_pDb->GetFieldString("客户编号", &id);
      stored += (stored.empty() ? "" : ",") + std::string(id.GetString());
    }
    EXPECT_EQ(stored, left);
    Pump();
    EXPECT_FALSE(::IsWindow(frame)) << "the close did not come after the action";
    EXPECT_EQ(Said(kExitQuestion), 1u) << "the close was asked other than once, after the action";
    // Nothing else was said: no refusal, no failure.
    EXPECT_EQ(BoxTexts().size(), boxes) << AllSaid();
    EXPECT_FALSE(RunningWork::CloseWaiting());
    app_.m_pMainWnd = nullptr;
    frame_ = nullptr;
    panel_ = nullptr;
  }
  // Selects the customer page's row that shows `text` in one of its cells.
  static void SelectRowShowing(const char* text) {
    const int columns = g_pCustomerList->GetHeaderCtrl()->GetItemCount();
    for (int r = 0; r < g_pCustomerList->GetItemCount(); ++r)
      for (int col = 0; col < columns; ++col)
        if (g_pCustomerList->GetItemText(r, col) == text) {
          g_pCustomerList->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
          return;
        }
    ADD_FAILURE() << "no row shows " << text;
  }
  // The numbers of `count` couples listed on the SMS page, each the
  // husband's; the composer, when it opens, given a text and its OK.
  void ListCouplesForTheBulkSend(int count) {
    dlg_msgsend* page = panel_->m_pComposePage;
    ASSERT_NE(page, nullptr);
    CString none;
    for (int i = 0; i < count; ++i) {
      CString number;
      number.Format("135%08d", i);
      page->AddRecipients("王五", "", number, none, "先生电话");
    }
    ASSERT_EQ(page->m_list.GetItemCount(), count);
    composer_ = std::make_unique<cardtest::DialogScripts>();
    composer_->Then([](CWnd* dialog) {
      dialog->SetDlgItemText(IDC_MSG_CONTENT, "周年庆，凭短信到店享八折优惠");
      cardtest::Press(dialog, IDOK);
    });
  }
  void PressSend() {
    panel_->m_pComposePage->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(composer_->Ran(), 1);
  }
  // How many rows the SMS queue holds, and how many different numbers.
  static int QueuedRows() { return Count("select count(*) as n from 短信发送队列"); }
  static int QueuedNumbers() { return Count("select count(*) as n from (select distinct 号码 from 短信发送队列)"); }

  std::unique_ptr<cardtest::DialogScripts> composer_;
};

// A customer deletion (its own work, in one transaction).
TEST_F(LockWaitTest, ADeletionThatWaitsForAnotherProgramShowsTheWaitAndPaints) {
  ExpectTheWaitShownAndTheCloseHeld(
      [this] {
        SelectRowShowing("C0002");
        panel_->m_pCustomers->DeleteSelected();
      },
      "C0001,C0003,D0001", 2);
}

// A save's transaction that is no work of its own: the wait holds the
// close by itself.
TEST_F(LockWaitTest, ASaveOutsideAnyWorkThatWaitsForAnotherProgramShowsTheWaitAndHoldsTheClose) {
  ExpectTheWaitShownAndTheCloseHeld(
      [] {
        CDbTransaction save(g_pDb);
        g_pDb->Execute("update list set 先生姓名='张改' where 客户编号='C0001'");
        g_pDb->Execute("delete from list where 客户编号='C0003'");
        EXPECT_TRUE(save.Commit());
      },
      "C0001,C0002,D0001", 1);
}

// A deletion whose commit the disk takes long to write (no other program
// about): past a moment the progress window says the program's work and
// the panel paints; a key typed meanwhile stays queued, a close asked
// meanwhile waits for the deletion and asks after it; the customer is
// deleted.
TEST_F(LockWaitTest, ADeletionWhoseWriteTheDiskHoldsPaintsAndSaysItsWork) {
  OpenOnThreeCustomers();
  const HWND frame = frame_->m_hWnd;
  {
    HeldDisk disk;
    disk.Watch(panel_->m_hWnd, [this] { frame_->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    SelectRowShowing("C0002");
    panel_->m_pCustomers->DeleteSelected();
    EXPECT_TRUE(disk.Held()) << "the deletion's commit made no sync";
    EXPECT_TRUE(disk.shown) << "the work was not said";
    EXPECT_FALSE(disk.hiddenInWait);
    EXPECT_TRUE(disk.painted) << "the panel did not paint while the disk held the write";
    EXPECT_TRUE(disk.keyHeld) << "a key typed during the write was taken in the middle of it";
    const std::string closeSaid =
        std::string(RunningWork::WithoutTrailingDots(kWaitingForDiskText).GetString()) + kQuestionAfterWorkWords;
    EXPECT_NE(std::find(disk.statuses.begin(), disk.statuses.end(), closeSaid), disk.statuses.end())
        << "the close that waits was not said";
    EXPECT_TRUE(::IsWindow(frame)) << "the frame went in the middle of the deletion";
  }
  EXPECT_FALSE(g_pProgressDlg->IsWindowVisible()) << "the window stayed after the write";
  EXPECT_EQ(Said(kExitQuestion), 0u) << AllSaid();
  EXPECT_EQ(Count("select count(*) as n from list where 客户编号='C0002'"), 0);
  EXPECT_EQ(Count("select count(*) as n from list"), 2);
  Pump();
  EXPECT_FALSE(::IsWindow(frame)) << "the close did not come after the deletion";
  // The deletion's own question, then the close's.
  EXPECT_EQ(Said(kExitQuestion), 1u) << AllSaid();
  EXPECT_EQ(BoxTexts().size(), 2u) << AllSaid();
  app_.m_pMainWnd = nullptr;
  frame_ = nullptr;
  panel_ = nullptr;
}

// A save that waits for another program and whose commit the disk then
// takes long to write: the window that said the wait stays through the
// commit, saying the program's work once the other program is done, and
// goes once the save is written.
TEST_F(LockWaitTest, TheWaitsWindowStaysThroughTheCommitThatFollowsIt) {
  HeldDisk disk;
  ExpectTheWaitShownAndTheCloseHeld(
      [&] {
        disk.Watch(panel_->m_hWnd, nullptr);
        CDbTransaction save(g_pDb);
        g_pDb->Execute("update list set 先生姓名='张改' where 客户编号='C0001'");
        EXPECT_TRUE(save.Commit());
      },
      "C0001,C0002,C0003,D0001", 1);
  EXPECT_TRUE(disk.Held()) << "the save's commit made no sync";
  EXPECT_TRUE(disk.painted) << "the panel did not paint while the disk held the write";
  ASSERT_FALSE(disk.statuses.empty());
  for (const std::string& said : disk.statuses)
    EXPECT_EQ(said.rfind(RunningWork::WithoutTrailingDots(kWaitingForDiskText).GetString(), 0), 0u)
        << "the window said \"" << said << "\" while the commit was written";
}

// The composer's 发送 to many couples: the rows go into the SMS queue in
// the queue window's one transaction, on the window's own connection.
constexpr int kCouples = 1318;
constexpr const char* kQueuedText = "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。";

TEST_F(LockWaitTest, ABulkSendThatWaitsForAnotherProgramShowsTheWaitAndStoresEveryRowOnce) {
  ExpectTheWaitShownAndTheCloseHeld(
      [this] {
        ListCouplesForTheBulkSend(kCouples);
        PressSend();
        EXPECT_EQ(Said(kQueuedText), 1u) << AllSaid();
      },
      "C0001,C0002,C0003,D0001", 2);
  EXPECT_EQ(QueuedRows(), kCouples);
  EXPECT_EQ(QueuedNumbers(), kCouples);
}

// The other program holds the file past the busy time-out (shortened
// here; the refusal is the same at its full length): the wait shows and
// the panel paints until then, the send is refused as the database busy,
// nothing of it stored and every row left on the page for another try; a
// close asked in the wait asks its question after the refusal.
TEST_F(LockWaitTest, ABulkSendRefusedAfterTheWaitStoresNothingAndKeepsItsRows) {
  constexpr int kShortenedBusyMs = 2000;
  constexpr const char* kRefusal = "数据库正忙，短信提交失败!没有一条短信进入发送队列。\n另一程序正在使用数据库，请稍后再试。";
  OpenFrame();
  RunClock(1000);
  boxes_->Clear();
  ListCouplesForTheBulkSend(kCouples);
  const HWND frame = frame_->m_hWnd;
  {
    OtherProgramsWrite other(File(), OtherProgramsWrite::Then::kHold);
    ASSERT_TRUE(other.Held());
    other.Watch(panel_->m_hWnd, [this] { frame_->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    platform::data::SetBusyTimeout(kShortenedBusyMs);
    PressSend();
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    other.StopWatching();
    EXPECT_TRUE(other.shown) << "the wait was not said";
    EXPECT_TRUE(other.painted) << "the panel did not paint while the write waited";
    EXPECT_TRUE(other.keyHeld) << "a key typed during the wait was taken in the middle of the send";
    EXPECT_TRUE(::IsWindow(frame)) << "the frame went in the middle of the send";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusal});
    EXPECT_EQ(QueuedRows(), 0) << "the refused send stored rows";
    EXPECT_EQ(panel_->m_pComposePage->m_list.GetItemCount(), kCouples) << "the refused send lost its rows";
    other.Commit();
    EXPECT_TRUE(other.committed);
  }
  EXPECT_EQ(QueuedRows(), 0);
  EXPECT_EQ(Count("select count(*) as n from list where 客户编号='D0001'"), 1);
  Pump();
  EXPECT_FALSE(::IsWindow(frame)) << "the close did not come after the send";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kRefusal, kExitQuestion}));
  EXPECT_FALSE(RunningWork::CloseWaiting());
  app_.m_pMainWnd = nullptr;
  frame_ = nullptr;
  panel_ = nullptr;
}

}  // namespace
}  // namespace paneltest
