// The SMS queue window's lists and batches against the table as another
// program may leave it: rows put straight into the file, another program
// holding the file, and the steps of a batch taken one message at a time.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contact/tests/sms_send_fixture.h"
#include "platform/base/codepage.h"
#include "platform/kernel/program_presence.h"
#include "platform/user/display_port.h"

namespace smsqueue_test {

class SmsQueueListsTest : public SmsSendCycleTest {
 protected:
  void SetUp() override {
    SmsSendCycleTest::SetUp();
    // A tick comes only when a test moves the clock by a whole interval,
    // not while the waits below nudge it for the worker.
    g_nSmsInterval = 3600;
  }
  void TearDown() override {
    LetGo();
    SmsSendCycleTest::TearDown();
    otherPresence_.reset();
  }

  // The presence another desk's program takes on the file at its start
  // (the test's first window is this program's, on g_pPresence): a window
  // given it is the other desk's.
  platform::ProgramPresence* OtherDesksPresence() {
    if (!otherPresence_) otherPresence_ = std::make_unique<platform::ProgramPresence>(DbFile());
    return otherPresence_.get();
  }

  // The window as the main panel makes it: hidden, its lists filled when
  // first needed; its first balance question answered.
  void CreateFilledWhenNeeded() {
    window_ = std::make_unique<RecordingQueueWindow>();
    window_->m_bFillListsWhenNeeded = true;
    ASSERT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    Pump();
    ASSERT_TRUE(Settle());
  }

  // A text `pages` pages and ten more messages wait with, all of them
  // listed: the number of rows.
  int ListMoreThanOnePage(long firstNumber, const char* text, int pages = 1) {
    const int kRows = pages * sms_queue::kBatchPageRows + 10;
    AddRows(kRows, firstNumber, 0, text);
    gateway_.SetAccount("qzj", "qzj", 100000);
    CreateAndSettle();
    EXPECT_TRUE(PumpUntil([&] { return Q(*window_).listSending().GetItemCount() == kRows; }));
    return kRows;
  }
  // The window's next step (a batch's next page, part or mission step):
  // its message handled; false when none is posted.
  bool NextStep() {
    // What the window gave its writer before is stored first, as a writer
    // that keeps up would have it.
    RunStored();
    MSG next;
    if (!::PeekMessageA(&next, window_->m_hWnd, kMsgSmsGoOn, kMsgSmsGoOn, PM_REMOVE)) return false;
    ::DispatchMessageA(&next);
    RunStored();
    return true;
  }

  // `count` rows of one state and text straight into the file, numbers
  // 139 followed by firstNumber, firstNumber + 1, ...; with name prefixes
  // (GBK), the husband's and the wife's names are the prefix and the
  // row's place (张0, 张1, ...), else empty.
  void AddRows(int count, long firstNumber, int state, const char* text, const char* husband = nullptr,
               const char* wife = nullptr) {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(DbFile(), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    const auto name = [](const char* prefix) {
      return prefix ? "'" + platform::GbkToUtf8(prefix) + "' || i" : std::string("''");
    };
    const std::string sql =
        std::string(reinterpret_cast<const char*>(u8"INSERT INTO \"短信发送队列\" (先生,小姐,号码,内容,时间,已失败) ")) +
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(count - 1) +
        ") SELECT " + name(husband) + ", " + name(wife) + ", '139' || (" + std::to_string(firstNumber) + " + i), '" +
        platform::GbkToUtf8(text) + "', '2024-05-01 10:00:00', " + std::to_string(state) + " FROM n";
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw->Handle(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
  }

  // Another program holds the file in a write transaction that keeps every
  // reader out; the window's statements give up after a short wait.
  void Hold() {
    platform::data::DbError err;
    other_ = platform::data::Database::Open(DbFile(), kDbPassword, &err);
    ASSERT_TRUE(other_) << err.description;
    ASSERT_EQ(sqlite3_exec(other_->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::data::SetBusyTimeout(kHeldBusyMs);
  }
  void LetGo() {
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    if (other_) sqlite3_exec(other_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    other_.reset();
  }

  // Ticks until nothing waits or is out at the gateway; false when that
  // takes more than `ticks` ticks.
  bool SendEverything(int ticks = 10) {
    for (int tick = 0; tick < ticks; ++tick) {
      Tick();
      if (!PumpUntil([&] { return Q(*window_).batch().stage == SmsQueueWindowTestView::Stage::None && Q(*window_).sendsOut().empty(); })) return false;
      if (Value("select count(*) as n from 短信发送队列 where 已失败=0 or 已失败=2", "n") == "0") return true;
    }
    return false;
  }
  // How often each number reached the gateway.
  std::map<std::string, int> NumbersSent() {
    std::map<std::string, int> seen;
    for (const SmsGatewayStub::Sent& s : gateway_.SentMessages())
      for (const std::string& mobile : s.mobiles) ++seen[mobile];
    return seen;
  }
  // The ID cells of a list, from the top.
  static std::vector<std::string> Ids(CListCtrl& list) {
    std::vector<std::string> ids;
    for (int r = 0; r < list.GetItemCount(); ++r) ids.push_back(std::string(list.GetItemText(r, 0)));
    return ids;
  }

  // ---- the user's hand: input as she makes it, in the input queue until
  // the messages run ----
  // A click on a row of a list of the shown window (the top row in view
  // for -1), left or right.
  static void QueueClick(CListCtrl& list, int row, bool right = false) {
    if (row < 0) row = list.GetTopIndex();
    CRect item;
    list.GetItemRect(row, &item, LVIR_BOUNDS);
    CPoint at(std::min(item.left + 40, item.right - 4), item.CenterPoint().y);
    list.ClientToScreen(&at);
    auto button = right ? platform::display::MouseButton::Right : platform::display::MouseButton::Left;
    platform::display::InjectMouseMove(at.x, at.y);
    platform::display::InjectMouseButton(button, true, at.x, at.y);
    platform::display::InjectMouseButton(button, false, at.x, at.y);
  }
  // A key, with Shift or Ctrl held.
  static void QueueKey(UINT vk, bool shift = false, bool ctrl = false) {
    if (ctrl) platform::display::InjectKey(VK_CONTROL, 0x1D, true);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, true);
    const bool extended = vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT;
    platform::display::InjectKey(vk, ::MapVirtualKeyW(vk, 0), true, extended);
    platform::display::InjectKey(vk, ::MapVirtualKeyW(vk, 0), false, extended);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, false);
    if (ctrl) platform::display::InjectKey(VK_CONTROL, 0x1D, false);
  }
  // A right click on the top row in view, its menu answered by `command`.
  static void QueueMenuCommand(ScriptedQueueWindow& desk, CListCtrl& list, char16_t command) {
    desk.Rearm();
    desk.seen = menutest::MenuSeen{};
    desk.choose = Pick(command);
    QueueClick(list, -1, true);
  }
  // The rows of a list selected, by ID.
  static std::vector<long> SelectedIds(CListCtrl& list) {
    std::vector<long> ids;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
      ids.push_back(std::atol(list.GetItemText(i, 0)));
    return ids;
  }

  static constexpr int kHeldBusyMs = 100;
  // The statement of a resend that reads its rows back once they wait.
  static constexpr const char* kResendReadBack = "SELECT * FROM 短信发送队列 WHERE ID IN (";
  std::unique_ptr<platform::data::Database> other_;
  std::unique_ptr<platform::ProgramPresence> otherPresence_;
};

}  // namespace smsqueue_test
