// The SMS queue window sending to the gateway stub: the stub on a port of
// its own as the program's gateway, the window's balances recorded, and the
// waits that let the worker thread run on the fake clock.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/page_globals.h"
#include "app/startup_data.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window_internal.h"
#include "contact/sms_sender.h"
#include "contact/tests/sms_queue_fixture.h"
#include "platform/data/database.h"
#include "platform/inet/wininet.h"

namespace smsqueue_test {

// How far the clock moves when a wait has seen nothing happen for a moment.
inline constexpr int kClockStepMs = 50;

inline std::vector<int> g_shown;  // balances the window handed to the main panel
inline int g_failedShown = 0;     // questions it showed as unanswered
// Runs inside the handling of a balance answer, when set.
inline std::function<void()> g_onBalance;

// The window, with the balances it shows recorded.
class RecordingQueueWindow : public ScriptedQueueWindow {
 public:
  void ShowBalance(int balance) override {
    g_shown.push_back(balance);
    if (g_onBalance) g_onBalance();
    ScriptedQueueWindow::ShowBalance(balance);
  }
  void ShowBalanceFailed() override {
    ++g_failedShown;
    ScriptedQueueWindow::ShowBalanceFailed();
  }
};

// Holds every statement that begins with `head` at its start, on any thread
// but the test's, until opened: the writer's job that runs it waits there
// as on a slow disk or another program's lock.
class StatementHold {
 public:
  explicit StatementHold(const std::string& head) {
    platform::data::SetStatementGate([state = state_, head, test = std::this_thread::get_id()](std::string_view sql) {
      if (sql.substr(0, head.size()) != head || std::this_thread::get_id() == test) return true;
      std::unique_lock<std::mutex> lock(state->mutex);
      ++state->held;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->open; });
      return true;
    });
  }
  ~StatementHold() {
    platform::data::SetStatementGate({});
    Open();
  }
  StatementHold(const StatementHold&) = delete;
  StatementHold& operator=(const StatementHold&) = delete;
  // Waits (20 s of real time at most) until a statement waits at the gate.
  bool Reached() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return state_->held > 0; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->open = true;
    }
    state_->changed.notify_all();
  }

 private:
  // Shared with the gate, which a statement may still be leaving.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool open = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class SmsSendCycleTest : public SmsQueueTest {
 protected:
  void SetUp() override {
    SmsQueueTest::SetUp();
    host_ = g_strSmsHost;
    port_ = g_nSmsPort;
    g_strSmsHost = "127.0.0.1";
    g_nSmsPort = gateway_.Port();
    gateway_.SetAccount("qzj", "qzj", 100);
    g_pSmsGateway = new CSmsHttpClient;
    g_nSmsInterval = 10;
    g_shown.clear();
    g_failedShown = 0;
    g_onBalance = nullptr;
    // The tests move the fake clock by whole intervals, and the waits nudge
    // it on while the worker is kept from running: a request the stub holds
    // must not time out meanwhile, nor one whose connection to the stub is
    // still being made (a tick of an hour that came between the worker's
    // connect and its first look at the deadline failed the message,
    // unconfirmed, without the stub ever seeing it).
    DWORD never = INFINITE;
    InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &never, sizeof never);
    InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &never, sizeof never);
  }
  void TearDown() override {
    gateway_.Http().Release(true);  // the worker's last requests end
    window_.reset();
    DWORD usual = INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
    InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &usual, sizeof usual);
    DWORD usualConnect = INTERNET_DEFAULT_CONNECT_TIMEOUT_MS;
    InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &usualConnect, sizeof usualConnect);
    g_onBalance = nullptr;
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    g_strSmsHost = host_;
    g_nSmsPort = port_;
    SmsQueueTest::TearDown();
  }

  // A queue row with its own ID.
  static void AddRowWithId(int id, const char* number, const char* content, int state = 0) {
    Run("insert into 短信发送队列 (ID,先生,小姐,号码,内容,时间,已失败) values (" + std::to_string(id) +
        ",'','','" + number + "','" + content + "',#2024-05-01 10:00:00#," + std::to_string(state) + ")");
  }

  // Makes the database refuse `when` ("UPDATE" or "DELETE") of the queue
  // row with that ID; with `refuse` false, takes the refusal back.
  void RefuseOnRow(const char* when, int id, bool refuse = true) {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(DbFile(), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    const std::string name = std::string("refuse_") + when;
    const std::string sql =
        refuse ? "CREATE TRIGGER " + name + " BEFORE " + when + reinterpret_cast<const char*>(u8" ON \"短信发送队列\"") +
                     " WHEN old.ID = " + std::to_string(id) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
               : "DROP TRIGGER " + name;
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw->Handle(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
  }
  // How many table rows are in that state.
  static size_t RowsInState(int state) {
    size_t n = 0;
    for (const std::string& row : TableRows()) {
      int id = 0, rowState = -1;
      char number[32];
      if (std::sscanf(row.c_str(), "%d %31s %d", &id, number, &rowState) == 3 && rowState == state) ++n;
    }
    return n;
  }

  // One tick of timer 0: the interval passes and the window's messages run.
  void Tick() {
    platform::FakeClock::Advance(static_cast<uint64_t>(g_nSmsInterval) * 1000);
    PumpKeepingResults(false);
  }
  // Runs the window's messages as Pump does; what the worker delivers after
  // the tick of timer 0 (at once when `ticked`) waits, its message posted
  // again once no other waits. However the two threads are scheduled, a
  // tick never handles the answer to the batch it sent: that comes with the
  // next messages, as it does when the stub answers after the tick's
  // messages are done.
  static void PumpKeepingResults(bool ticked) {
    std::vector<MSG> kept;
    // What the window gave its writer meanwhile is waited for, and its
    // message run, as Pump does.
    for (int round = 0; round < 200; ++round) {
      MSG m;
      while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (ticked && m.message == kMsgSmsResultsReady) {
          kept.push_back(m);
          continue;
        }
        if (m.message == WM_TIMER && m.wParam == dlg_ShortMsgDengDai::kSendTimer) ticked = true;
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
      }
      if (!WaitsForWriters() || ScriptedQueueWindow::WritersIdle()) break;
      ScriptedQueueWindow::WaitForWriters();
      if (!::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    for (const MSG& k : kept) ::PostMessageA(k.hwnd, k.message, k.wParam, k.lParam);
  }

  // Lets the worker thread run until `done` holds, the fake clock moving on
  // a little whenever nothing happened for a moment, so that what waits on
  // it (the gateway client's time-outs) goes on. Waits at most 20 s of real
  // time.
  template <class Done>
  bool WakeWorkerUntil(Done done) {
    using Clock = std::chrono::steady_clock;
    auto limit = Clock::now() + std::chrono::seconds(20);
    auto lastNudge = Clock::now();
    while (!done()) {
      if (Clock::now() > limit) return false;
      if (Clock::now() - lastNudge > std::chrono::milliseconds(2)) {
        platform::FakeClock::Advance(kClockStepMs);
        lastNudge = Clock::now();
      }
      std::this_thread::yield();
    }
    return true;
  }
  // Pumps the window's messages and lets the worker run until `done`
  // holds, the clock moving on a little whenever nothing happened for a
  // moment. At most 20 s of real time.
  template <class Done>
  bool PumpUntil(Done done) {
    using Clock = std::chrono::steady_clock;
    auto limit = Clock::now() + std::chrono::seconds(20);
    auto lastNudge = Clock::now();
    for (;;) {
      Pump();
      if (done()) return true;
      if (Clock::now() > limit) return false;
      if (Clock::now() - lastNudge > std::chrono::milliseconds(2)) {
        platform::FakeClock::Advance(kClockStepMs);
        lastNudge = Clock::now();
      }
      std::this_thread::yield();
    }
  }
  // Pumps as PumpUntil does, the clock nudged on only while it stays short
  // of `ceiling` (the send timer's next tick, say): what `done` waits for
  // then comes without that tick, however the machine's load stretches the
  // real time it takes. At most 20 s of real time.
  template <class Done>
  bool PumpUntilBefore(uint64_t ceiling, Done done) {
    using Clock = std::chrono::steady_clock;
    auto limit = Clock::now() + std::chrono::seconds(20);
    auto lastNudge = Clock::now();
    for (;;) {
      Pump();
      if (done()) return true;
      if (Clock::now() > limit) return false;
      if (Clock::now() - lastNudge > std::chrono::milliseconds(2) && platform::TickNow() + kClockStepMs < ceiling) {
        platform::FakeClock::Advance(kClockStepMs);
        lastNudge = Clock::now();
      }
      std::this_thread::yield();
    }
  }
  // Requests of that path at the stub after request `after`.
  size_t RequestsAfter(size_t after, const char* path) {
    size_t n = 0;
    std::vector<inetstub::Request> all = gateway_.Http().Requests();
    for (size_t i = after + 1; i < all.size(); ++i)
      if (all[i].path == path) ++n;
    return n;
  }
  // The index of the last request of that path, or -1 as size_t.
  size_t LastRequestOf(const char* path) {
    std::vector<inetstub::Request> all = gateway_.Http().Requests();
    for (size_t i = all.size(); i > 0; --i)
      if (all[i - 1].path == path) return i - 1;
    return static_cast<size_t>(-1);
  }
  // The state cell of a failed-list row, and of a sending-list row.
  std::string FailedState(int row) { return std::string(Q(*window_).listFailed().GetItemText(row, kColSmsQueueCount)); }
  // A list's rows from the top, "ID state" each ("ID " while the state
  // cell is empty).
  static std::vector<std::string> IdsAndStates(CListCtrl& list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list.GetItemCount(); ++r)
      rows.push_back(std::string(list.GetItemText(r, 0)) + " " +
                     std::string(list.GetItemText(r, kColSmsQueueCount)));
    return rows;
  }
  std::string SendingState(int row) {
    return std::string(Q(*window_).listSending().GetItemText(row, kColSmsQueueCount));
  }

  // Until the worker has carried out every mission queued so far.
  bool Settle() {
    auto& missions = window_->m_missions;
    return WakeWorkerUntil([&] { return missions.ReadIndex() == missions.WriteIndex(); });
  }
  // Until the worker has carried out every mission queued so far and its
  // results wait, posted, for the window's next messages.
  // A tick's own pump may have taken them already, when the worker answered
  // while it ran: then nothing is left in the ring to post about.
  bool SettleAndPost() {
    return Settle() && WakeWorkerUntil([&] {
      MSG m;
      if (::PeekMessageA(&m, window_->m_hWnd, kMsgSmsResultsReady, kMsgSmsResultsReady, PM_NOREMOVE)) return true;
      return window_->m_results.ReadIndex() == window_->m_results.WriteIndex();
    });
  }
  // Until the stub has seen `count` requests.
  bool Requests(size_t count) {
    return WakeWorkerUntil([&] { return gateway_.Http().RequestCount() >= count; });
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& r : gateway_.Http().Requests())
      paths.push_back(r.path == kSmsSendPath ? "send" : "balance");
    return paths;
  }
  // Creates the window as the main panel does, recording its balances;
  // its lists hold their first page.
  void CreateRecordingWindow() {
    window_ = std::make_unique<RecordingQueueWindow>();
    ASSERT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    UntilListsHoldTheirFirstPage(*window_);
  }
  // The window created, its first balance question answered.
  void CreateAndSettle() {
    CreateRecordingWindow();
    ASSERT_TRUE(Settle());
  }

  SmsGatewayStub gateway_;
  CString host_;
  int port_ = 0;
};

}  // namespace smsqueue_test
