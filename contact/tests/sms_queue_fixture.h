// The SMS queue window on a test owner: a program folder of its own in a
// temporary directory (data\db.mdb made from the schema script, and the
// skins picture), the main connection open on that file, the fake clock,
// message boxes answered by a recorder, and the right-button menus answered
// as a user would pick an item.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/db_presence.h"
#include "app/program_paths.h"
#include "app/tests/db_test_support.h"
#include "app/user_rights.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/tests/menu_answer.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"
#include "platform/user/menu.h"

#ifndef TAMS_DATA_DIR
#define TAMS_DATA_DIR "../../app/data"
#endif

namespace smsqueue_test {

// The fake clock's start: 2024-05-06 09:30:00.
inline constexpr SYSTEMTIME kStart{2024, 5, 1, 6, 9, 30, 0, 0};
inline constexpr const char* kStartText = "2024-05-06 09:30:00";

// The window with its menus answered as a user would; the windows alive,
// whose writers the tests wait for.
class ScriptedQueueWindow : public menutest::MenuAnswering<dlg_ShortMsgDengDai> {
 public:
  ScriptedQueueWindow() { Alive().insert(this); }
  ~ScriptedQueueWindow() override { Alive().erase(this); }
  static std::set<ScriptedQueueWindow*>& Alive() {
    static std::set<ScriptedQueueWindow*> alive;
    return alive;
  }
  // Every job given to the writers of the windows alive has ended, and
  // its follow-up has run.
  static bool WritersIdle() {
    for (ScriptedQueueWindow* window : Alive())
      if (!Q(*window).WriterIdle()) return false;
    return true;
  }
  // Waits until every job given to them has ended its work.
  static void WaitForWriters() {
    for (ScriptedQueueWindow* window : Alive()) Q(*window).WaitForWriter();
  }
};

class SmsQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    platform::FakeClock::Enable(kStart);
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &in, nullptr), Gdiplus::Ok);
    std::filesystem::create_directories(dir_.File("data"));
    std::filesystem::create_directories(dir_.File("skins"));
    std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/msg.png", dir_.File("skins/msg.png"));
    ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", DbFile()));
    std::string folder = dir_.File("");
    folder.pop_back();
    SetProgramFolderForTesting(folder.c_str());
    OpenMainConnection(DbFile());
    AllocateSqlBuffer();
    g_dwRights = kRightEditCustomers | kRightLoggedIn;
    owner_ = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 650, nullptr,
                               nullptr, nullptr, nullptr);
    ownerWnd_.Attach(owner_);
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }

  void TearDown() override {
    window_.reset();
    boxes_.reset();
    ownerWnd_.Detach();
    ::DestroyWindow(owner_);
    Pump();
    delete g_pDb;
    g_pDb = nullptr;
    DropProgramPresence();
    FreeSqlBuffer();
    g_dwRights = 0;
    SetProgramFolderForTesting(nullptr);
    Gdiplus::GdiplusShutdown(gdiplus_);
    platform::FakeClock::Disable();
  }

  std::string DbFile() const { return dir_.File("data/db.mdb"); }

  // The main connection, and the program's presence on the file, as the
  // start opens and takes them.
  void OpenMainConnection(const std::string& file) {
    delete g_pDb;
    g_pDb = new CDbManager;
    ASSERT_EQ(g_pDb->Open(file.c_str(), kDbPassword), 1);
    TakeProgramPresence(file.c_str());
  }

  // Creates the window as the main panel does: without parent, from its
  // template, owned by the panel, hidden; its lists hold their first page.
  void CreateQueueWindow() {
    window_ = std::make_unique<ScriptedQueueWindow>();
    ASSERT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    UntilListsHoldTheirFirstPage(*window_);
  }

  // Whether each list of the window whose fill began holds its first page,
  // or was refused it (the note under the lists says so): a window just
  // made is settled then, whatever its writer's first job waited for.
  static bool ListsHoldTheirFirstPage(dlg_ShortMsgDengDai& w) { return Q(w).ListsHoldTheirFirstPage(); }
  // Runs the messages until the window's lists hold their first page, the
  // fake clock moving on by the step timer's least interval whenever no
  // message waits (a page held behind the user's input comes on it). The
  // bound only ends a test that would hang: a loaded machine may take many
  // seconds over the writer's first job (its connection's key derived, its
  // commit written), which Pump's own wait gives up on.
  static void UntilListsHoldTheirFirstPage(dlg_ShortMsgDengDai& w) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (Pump(); !ListsHoldTheirFirstPage(w); Pump()) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the lists never held their first page";
      MSG m;
      if (!::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) platform::FakeClock::Advance(USER_TIMER_MINIMUM);
      std::this_thread::yield();
    }
  }

  // Runs the messages until the window's list takes clicks (it is not
  // being read again: a user waits for that), the fake clock moving on as
  // for the first page.
  static void UntilTakesClicks(dlg_ShortMsgDengDai& w, CListCtrl& list) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!Q(w).TakesClicks(list)) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the list was read for ever: " << Q(w).Holds();
      Pump();
      MSG m;
      if (!::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) platform::FakeClock::Advance(USER_TIMER_MINIMUM);
      std::this_thread::yield();
    }
  }

  // Runs the messages waiting. The window's writes run on its writer's
  // thread: what a message gave it is waited for (on its condition), and
  // the message that tells it ended is run too, until the window has
  // nothing with its writer.
  static void Pump() {
    for (int round = 0; round < 200; ++round) {
      MSG m;
      while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
      }
      if (!WaitsForWriters() || ScriptedQueueWindow::WritersIdle()) return;
      ScriptedQueueWindow::WaitForWriters();
      if (!::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
    }
  }

  // While a test looks at the window as its writer waits (for a lock
  // another program holds), Pump leaves the writer to it.
  static bool& WaitsForWriters() {
    static bool waits = true;
    return waits;
  }
  struct WritersNotWaitedFor {
    WritersNotWaitedFor() { WaitsForWriters() = false; }
    ~WritersNotWaitedFor() { WaitsForWriters() = true; }
  };

  // Waits for what the windows gave their writers and runs the messages
  // that tell it ended (the jobs' follow-ups), and nothing else: a test that
  // takes the window's steps one message at a time sees each step's
  // writes stored.
  static void RunStored() {
    for (int round = 0; round < 200; ++round) {
      if (ScriptedQueueWindow::WritersIdle()) return;
      ScriptedQueueWindow::WaitForWriters();
      MSG m;
      bool ran = false;
      while (::PeekMessageA(&m, nullptr, kMsgSmsStored, kMsgSmsStored, PM_REMOVE)) {
        ::DispatchMessageA(&m);
        ran = true;
      }
      if (!ran) return;
    }
  }

  // A statement on the main connection that must succeed.
  static void Run(const std::string& sql) {
    g_pDb->Execute(sql.c_str());
    ASSERT_TRUE(g_pDb->LastSucceeded()) << sql << ": " << g_pDb->LastErrorText().GetString();
  }
  // A queue row with its state and time ("2024-05-01 10:00:00").
  static void AddRow(const char* husband, const char* number, const char* content, int state, const char* time) {
    Run(std::string("insert into 短信发送队列 (先生,小姐,号码,内容,时间,已失败) values ('") + husband + "','','" + number +
        "','" + content + "',#" + time + "#," + std::to_string(state) + ")");
  }
  // The table's rows in ID order, "ID 号码 已失败 时间" each.
  static std::vector<std::string> TableRows() {
    std::vector<std::string> rows;
    g_pDb->Query("select * from 短信发送队列 order by ID");
    for (int n = g_pDb->GetRecordCount(); n > 0; --n) {
      CString id, number, state, time;
      g_pDb->GetFieldString("ID", &id);
      g_pDb->GetFieldString("号码", &number);
      g_pDb->GetFieldString("已失败", &state);
      g_pDb->GetFieldString("时间", &time);
      rows.push_back(std::string(id.GetString()) + " " + number.GetString() + " " + state.GetString() + " " + time.GetString());
      g_pDb->MoveNext();
    }
    return rows;
  }
  // The first row's text of `column`, "<no row>" when there is none.
  static std::string Value(const char* sql, const char* column) {
    g_pDb->Query(sql);
    if (g_pDb->GetRecordCount() <= 0) return "<no row>";
    CString v;
    g_pDb->GetFieldString(column, &v);
    return v.GetString();
  }
  // The window's counts, sending and failed.
  std::pair<int, int> Counts() {
    int sending = -1, failed = -1;
    window_->GetQueueCounts(&sending, &failed);
    return {sending, failed};
  }
  // A list's rows from the top, the six cells of each joined by "|".
  static std::vector<std::string> ListRows(CListCtrl& list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      std::string row;
      for (int c = 0; c < kColSmsQueueCount; ++c) row += (c ? "|" : "") + std::string(list.GetItemText(r, c));
      rows.push_back(row);
    }
    return rows;
  }
  // Selects the rows as clicks would: the first one becomes the mark.
  static void Select(CListCtrl& list, std::initializer_list<int> rows) {
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    list.SetSelectionMark(rows.size() ? *rows.begin() : -1);
  }
  static void Select(CListCtrl& list, const std::vector<int>& rows) {
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    list.SetSelectionMark(rows.empty() ? -1 : rows.front());
  }
  // A right click on a row of the list (or, with row -1, below its rows),
  // the menu answered by `choose`.
  void RightClick(CListCtrl& list, int row, std::function<void()> choose) {
    RightClickIn(*window_, list, row, std::move(choose));
  }
  // The same on a list of `window`.
  static void RightClickIn(ScriptedQueueWindow& window, CListCtrl& list, int row, std::function<void()> choose) {
    UntilTakesClicks(window, list);
    CPoint at(40, 0);
    if (row >= 0) {
      CRect item;
      list.GetItemRect(row, &item, LVIR_BOUNDS);
      at.y = item.CenterPoint().y;
    } else {
      CRect client;
      list.GetClientRect(&client);
      at.y = client.bottom - 3;
    }
    window.Rearm();
    window.seen = menutest::MenuSeen{};
    window.choose = std::move(choose);
    list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    list.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
  }
  static std::function<void()> Pick(char16_t mnemonic) {
    return [mnemonic] { platform::display::InjectChar(mnemonic); };
  }

  apptest::TempDir dir_;
  ULONG_PTR gdiplus_ = 0;
  HWND owner_ = nullptr;
  CWnd ownerWnd_;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
  std::unique_ptr<ScriptedQueueWindow> window_;
};

}  // namespace smsqueue_test
