// Work that takes messages while it runs, on the program's frame and main
// panel: a bulk SMS store, a list's load, the card search's recount, the
// customer records' deletion, a count of the statistics, the cards' points
// recomputed at the start, a sort. Into each work's own pump come the
// close (from the frame's box, Alt+F4, the tray's menu, the desktop's
// log-off), a compaction (from the menu, greyed then, and reached some
// other way) and the same command a second time; into a load's pump also
// the card reader laying a card, a page switch and the menu's commands.
// The work ends whole, and nothing that came in waits for the user inside
// its pump: the close asked there asks its question once the work has
// ended (the progress window saying so meanwhile), a log-off's close waits
// for it, the window saying what it finishes, and then closes without
// asking; the rest waits, is greyed or is refused with a word said after
// the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/frame/compact_database.h"
#include "app/frame/main_panel_internal.h"
#include "app/frame/tests/main_panel_fixture.h"
#include "app/card_levels.h"
#include "app/list_loaders.h"
#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "app/tests/global_db_fixture.h"
#include "cards/card_page.h"
#include "cards/card_search.h"
#include "cards/tests/dialog_script.h"
#include "contact/sms_compose_page.h"
#include "controls/progress_dlg.h"
#include "controls/progress_pacer.h"
#include "controls/running_work.h"
#include "controls/tests/page_test_support.h"
#include "records/customer_page.h"
#include "records/customer_search.h"
#include "reports/source_analysis_page.h"

namespace paneltest {
namespace {

// What the desktop's log-off gives WM_QUERYENDSESSION and WM_ENDSESSION.
constexpr LPARAM kLogOff = static_cast<LPARAM>(0x80000000u);

// A message the work's own pump takes: posted from inside the work (its
// first statement on the user's thread, once `ready` holds), its first
// visit does `act` there; every visit moves the fake clock on by a
// progress step, so that the work's next step pumps again, and it comes
// back for as long as a work runs, recording what the user sees.
class PumpVisitor {
 public:
  PumpVisitor(std::function<bool()> ready, std::function<void()> act)
      : ready_(std::move(ready)), act_(std::move(act)) {
    hwnd_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PumpVisitor::Proc));
    ui_ = ::GetCurrentThreadId();
    // Each statement of the user's thread moves the clock past the
    // progress window's moment, so that the work's next step pumps.
    gate_ = std::make_unique<apptest::ScopedStatementGate>([this](std::string_view) {
      if (::GetCurrentThreadId() != ui_) return true;
      platform::FakeClock::Advance(kPacedProgressAfterMs);
      if (!posted_ && ready_()) {
        posted_ = true;
        ::PostMessageA(hwnd_, WM_APP, 0, 0);
      }
      return true;
    });
  }
  ~PumpVisitor() {
    gate_.reset();
    ::DestroyWindow(hwnd_);
  }
  PumpVisitor(const PumpVisitor&) = delete;
  PumpVisitor& operator=(const PumpVisitor&) = delete;

  // For a work that runs no statement: the visit is posted now, and acts
  // at its first pump.
  void PostNow() {
    posted_ = true;
    ::PostMessageA(hwnd_, WM_APP, 0, 0);
  }

  // The frame's window as it was at the act.
  HWND Frame() const { return frame_; }

  bool acted = false;
  // Visits after the act while the work ran, and whether the frame's
  // window (as it was at the act) was there at each of them.
  int visitsAfter = 0;
  bool frameStayed = true;
  // What the progress window said at those visits.
  std::set<std::string> statuses;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<PumpVisitor*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == WM_APP && self) {
      self->Visit();
      return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
  }
  void Visit() {
    if (!RunningWork::Any()) return;
    if (!acted) {
      acted = true;
      CMainFrame* frame = ZV_Common::Singleton<CMainFrame>::Instance();
      frame_ = frame ? frame->m_hWnd : nullptr;
      act_();
    } else {
      ++visitsAfter;
      frameStayed &= frame_ && ::IsWindow(frame_);
      if (g_pProgressDlg && g_pProgressDlg->IsWindowVisible()) {
        CString text;
        g_pProgressDlg->m_status.GetWindowText(text);
        statuses.insert(text.GetString());
      }
    }
    platform::FakeClock::Advance(kPacedProgressStepMs);
    ::PostMessageA(hwnd_, WM_APP, 0, 0);
  }

  std::function<bool()> ready_;
  std::function<void()> act_;
  HWND hwnd_ = nullptr;
  HWND frame_ = nullptr;
  DWORD ui_ = 0;
  bool posted_ = false;
  std::unique_ptr<apptest::ScopedStatementGate> gate_;
};

// Customers 1..n: 客户编号 C0001.., the husband 张<i>, consulted on a day
// of May 2026 from source A or B; with cards, each its own card 9000000<i>.
void AddCustomers(int n, bool withCards) {
  ASSERT_TRUE(g_pDb->BeginTransaction());
  for (int i = 1; i <= n; ++i) {
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "insert into list (客户编号,先生姓名,卡号,套系金额,客户来源,咨询日期) values "
                  "('C%04d','张%d','%s',%d,'%s','2026-05-%02d')",
                  i, i, withCards ? ("9" + std::to_string(1000000 + i)).c_str() : "", 100 * i,
                  i % 2 ? "A" : "B", 1 + i % 28);
    g_pDb->Execute(sql);
    if (withCards) {
      std::snprintf(sql, sizeof sql, "insert into 会员卡 (卡号,卡名,先生姓名,积分) values ('9%d','金卡','张%d',0)",
                    1000000 + i, i);
      g_pDb->Execute(sql);
    }
  }
  ASSERT_TRUE(g_pDb->CommitTransaction());
}

// The boxes shown inside a work's pump, which stood that work still until
// answered, while it lives; each is answered by the hook it found.
class BoxesInsideAPump {
 public:
  BoxesInsideAPump() : previous_(platform::SetMessageBoxHook(&Note)) { Current() = this; }
  ~BoxesInsideAPump() {
    Current() = nullptr;
    platform::SetMessageBoxHook(previous_);
  }
  BoxesInsideAPump(const BoxesInsideAPump&) = delete;
  BoxesInsideAPump& operator=(const BoxesInsideAPump&) = delete;
  std::vector<std::string> texts;

 private:
  static BoxesInsideAPump*& Current() {
    static BoxesInsideAPump* current = nullptr;
    return current;
  }
  static int Note(HWND owner, const char* text, const char* caption, UINT type) {
    BoxesInsideAPump* self = Current();
    if (self && RunningWork::InPump()) self->texts.push_back(text);
    return self && self->previous_ ? self->previous_(owner, text, caption, type) : IDOK;
  }
  platform::MessageBoxHook previous_;
};

class WorkWithMessagesTest : public MainPanelTest {
 protected:
  void SetUp() override {
    MainPanelTest::SetUp();
    insidePump_ = std::make_unique<BoxesInsideAPump>();
  }
  void TearDown() override {
    insidePump_.reset();
    MainPanelTest::TearDown();
  }
  // The close from the frame's box, the compaction from the menu (greyed,
  // it does not run), and `second` (the same command again), all into the
  // work's pump.
  std::function<void()> CloseCompactAndAgain(std::function<void()> second) {
    return [this, second] {
      frame_->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      frame_->PostMessage(WM_COMMAND, ID_MENU_COMPACT_DB, 0);
      if (second) second();
    };
  }
  // After the work's command returned: the frame is still there, no box
  // was shown inside the work's pump, and the next messages close it,
  // asking the close's question then (`asks`) or not at all.
  void ExpectTheCloseWaitedForTheWork(const PumpVisitor& visitor, bool asks = true) {
    ASSERT_TRUE(visitor.acted) << "nothing came into the work's pump";
    EXPECT_TRUE(visitor.frameStayed) << "the frame went while the work ran";
    const HWND frame = visitor.Frame();
    EXPECT_TRUE(::IsWindow(frame)) << "the frame went before the work's command ended";
    EXPECT_EQ(Said("成功压缩数据库"), 0u);
    EXPECT_TRUE(g_pDb->IsOpen());
    EXPECT_EQ(insidePump_->texts, std::vector<std::string>{}) << "a box stood the work still";
    EXPECT_EQ(QuestionsAsked(), 0u) << "the close asked before the work ended";
    Pump();
    EXPECT_FALSE(::IsWindow(frame)) << "the close did not come after the work";
    EXPECT_EQ(QuestionsAsked(), asks ? 1u : 0u);
    EXPECT_FALSE(RunningWork::CloseWaiting());
    EXPECT_FALSE(RunningWork::CloseAsked());
    app_.m_pMainWnd = nullptr;
    frame_ = nullptr;
    panel_ = nullptr;
  }
  size_t QuestionsAsked() const {
    const std::vector<std::string> texts = BoxTexts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), std::string(kExitQuestion)));
  }
  std::string AllSaid() const {
    std::string all;
    for (const std::string& t : BoxTexts()) all += "[" + t + "]";
    return all;
  }
  size_t Said(const std::string& text) const {
    const std::vector<std::string> texts = BoxTexts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }
  static int Count(const std::string& sql) { return std::atoi(Value(sql, "n").c_str()); }

  // The customer page's list, its first `column` cells from the top.
  static std::vector<std::string> CustomerColumn(int column) {
    std::vector<std::string> cells;
    for (int r = 0; r < g_pCustomerList->GetItemCount(); ++r)
      cells.push_back(g_pCustomerList->GetItemText(r, column).GetString());
    return cells;
  }
  static std::string Refusal(const char* what) { return std::string(what) + "，请等它完成后再试。"; }

  std::unique_ptr<BoxesInsideAPump> insidePump_;
};

// ---- the bulk store: the close from each of its sources ----

CString BulkNumber(int i) {
  CString number;
  number.Format("135%08d", i);
  return number;
}

// The numbers BulkNumber(first) .. BulkNumber(first + count - 1) listed on
// the SMS page, each a couple's husband's.
void AddBulkRecipients(dlg_msgsend* page, int count, int first = 0) {
  CString none;
  for (int i = first; i < first + count; ++i) {
    CString number = BulkNumber(i);
    page->AddRecipients("王五", "", number, none, "先生电话");
  }
}

// Whether the progress window shows without its Cancel: a work that must
// not stop halfway has taken it over.
bool ProgressShowsWithoutCancel() {
  return g_pProgressDlg && g_pProgressDlg->IsWindowVisible() && g_pProgressDlg->m_btnCancel.GetSafeHwnd() &&
         !g_pProgressDlg->m_btnCancel.IsWindowEnabled();
}

constexpr const char* kStoreAsksAfter = "正在提交短信到发送队列，完成后询问是否退出";
constexpr const char* kStoreClosesAfter = "正在提交短信到发送队列，完成后退出";

TEST_F(WorkWithMessagesTest, TheCloseFromAnySourceWaitsForABulkStoreOfEightThousandStoredWhole) {
  constexpr int kNumbers = 8000;
  struct Source {
    const char* name;
    std::function<void(CMainFrame*, dlg_main*)> close;
    // The close asks its question after the store, or (the log-off's) closes.
    bool asks;
    const char* status;
  } const sources[] = {
      {"the frame's box", [](CMainFrame* f, dlg_main*) { f->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }, true,
       kStoreAsksAfter},
      {"Alt+F4 on the frame",
       [](CMainFrame* f, dlg_main*) { f->PostMessage(WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, KF_ALTDOWN)); }, true,
       kStoreAsksAfter},
      // The progress window is the active one: its close is the program's.
      {"Alt+F4 on the progress window",
       [](CMainFrame*, dlg_main*) {
         g_pProgressDlg->PostMessage(WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, KF_ALTDOWN));
       },
       true, kStoreAsksAfter},
      {"the tray's (X)退出程序",
       [](CMainFrame*, dlg_main* p) {
         pagetest::MenuScript answer(p->m_hWnd, ID_TRAY_EXIT);
         p->SendMessage(main_panel::kTrayCallback, main_panel::kTrayIconId, WM_RBUTTONUP);
       },
       true, kStoreAsksAfter},
      {"the desktop's log-off",
       [](CMainFrame* f, dlg_main*) {
         EXPECT_TRUE(f->SendMessage(WM_QUERYENDSESSION, 0, kLogOff));
         f->SendMessage(WM_ENDSESSION, TRUE, kLogOff);
         f->PostMessage(WM_CLOSE);
       },
       false, kStoreClosesAfter},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    boxes_->Clear();
    Sql("delete from 短信发送队列");
    OpenFrame();
    dlg_msgsend* page = panel_->m_pComposePage;
    dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
    ASSERT_TRUE(page && queue);
    AddBulkRecipients(page, kNumbers);
    ASSERT_EQ(page->m_list.GetItemCount(), kNumbers);
    cardtest::DialogScripts composer;
    composer.Then([](CWnd* dialog) {
      dialog->SetDlgItemText(IDC_MSG_CONTENT, "周年庆，凭短信到店享八折优惠");
      cardtest::Press(dialog, IDOK);
    });
    CMainFrame* frame = frame_;
    dlg_main* panel = panel_;
    // The close comes once the store has the window (a close before it
    // shows reaches the frame alone).
    PumpVisitor* self = nullptr;
    PumpVisitor visitor([queue] { return queue->IsStoringMessages(); }, [&] {
      if (!ProgressShowsWithoutCancel()) {
        self->acted = false;
        return;
      }
      source.close(frame, panel);
    });
    self = &visitor;
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

    EXPECT_GT(visitor.visitsAfter, 0);
    // A key reaches the close a visit later: the window said the store
    // alone until then.
    std::set<std::string> statuses = visitor.statuses;
    statuses.erase("正在提交短信到发送队列");
    EXPECT_EQ(statuses, std::set<std::string>{source.status});
    EXPECT_EQ(Count("select count(*) as n from 短信发送队列"), kNumbers) << "the send was not stored whole";
    EXPECT_EQ(page->m_list.GetItemCount(), 0);
    EXPECT_EQ(Said("短信已经成功提交到发送队列中。软件将自动发送队列中的短信。"), 1u);
    ExpectTheCloseWaitedForTheWork(visitor, source.asks);
    CloseFrame();
  }
}

// A close that lands in the store's last pump, the progress window hidden
// again: the store still holds its window and rows, so the close waits for
// it like any other, and asks after it.
TEST_F(WorkWithMessagesTest, ACloseInTheBulkStoresLastPumpWaitsForTheStore) {
  constexpr int kNumbers = 3000;
  OpenFrame();
  dlg_msgsend* page = panel_->m_pComposePage;
  dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
  ASSERT_TRUE(page && queue);
  AddBulkRecipients(page, kNumbers);
  cardtest::DialogScripts composer;
  composer.Then([](CWnd* dialog) {
    dialog->SetDlgItemText(IDC_MSG_CONTENT, "周年庆，凭短信到店享八折优惠");
    cardtest::Press(dialog, IDOK);
  });
  bool shown = false, closedInTheLastPump = false;
  PumpVisitor* self = nullptr;
  PumpVisitor visitor([queue] { return queue->IsStoringMessages(); }, [&] {
    // Each visit until the window, once shown, is hidden again with the
    // store still under way.
    shown |= ProgressShowsWithoutCancel();
    if (!shown || g_pProgressDlg->IsWindowVisible() || !queue->IsStoringMessages()) {
      self->acted = false;
      return;
    }
    closedInTheLastPump = true;
    frame_->SendMessage(WM_CLOSE);
  });
  self = &visitor;
  page->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

  ASSERT_TRUE(closedInTheLastPump);
  EXPECT_EQ(Count("select count(*) as n from 短信发送队列"), kNumbers) << "the send was not stored whole";
  EXPECT_EQ(Said("短信已经成功提交到发送队列中。软件将自动发送队列中的短信。"), 1u);
  ExpectTheCloseWaitedForTheWork(visitor);
}

// A close while the composer of a send is open (the send's work waits for
// it) brings the composer forward and says in its caption what the close
// waits for; the text typed stays. Once the user has closed it, the
// program closes without asking again.
TEST_F(WorkWithMessagesTest, ACloseWaitingForTheComposerSaysSoInItsCaptionAndKeepsTheText) {
  constexpr const char* kText = "周年庆，凭短信到店享八折优惠";
  struct Source {
    const char* name;
    std::function<void(CMainFrame*)> close;
    bool asks;
  } const sources[] = {
      {"a WM_CLOSE", [](CMainFrame* f) { f->SendMessage(WM_CLOSE); }, true},
      {"the desktop's log-off",
       [](CMainFrame* f) {
         EXPECT_TRUE(f->SendMessage(WM_QUERYENDSESSION, 0, kLogOff));
         f->SendMessage(WM_ENDSESSION, TRUE, kLogOff);
       },
       false},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    boxes_->Clear();
    OpenFrame();
    dlg_msgsend* page = panel_->m_pComposePage;
    ASSERT_NE(page, nullptr);
    AddBulkRecipients(page, 1, 1);
    CMainFrame* frame = frame_;
    const HWND frameWindow = frame->m_hWnd;
    std::string captionAfter, textAfter;
    bool inFront = false;
    cardtest::DialogScripts composer;
    composer.Then([&](CWnd* dialog) {
      dialog->SetDlgItemText(IDC_MSG_CONTENT, kText);
      source.close(frame);
      CString caption, text;
      dialog->GetWindowText(caption);
      dialog->GetDlgItemText(IDC_MSG_CONTENT, text);
      captionAfter = caption.GetString();
      textAfter = text.GetString();
      inFront = ::GetForegroundWindow() == dialog->m_hWnd;
      cardtest::Press(dialog, IDCANCEL);
    });
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

    ASSERT_EQ(composer.captions.size(), 1u);
    EXPECT_EQ(captionAfter, composer.captions[0] + kCloseWaitsForDialogWords);
    EXPECT_TRUE(inFront);
    EXPECT_EQ(textAfter, kText);
    EXPECT_TRUE(::IsWindow(frameWindow)) << "the frame went under the composer";
    EXPECT_EQ(QuestionsAsked(), source.asks ? 1u : 0u);
    Pump();
    EXPECT_FALSE(::IsWindow(frameWindow)) << "the close did not come after the composer";
    EXPECT_EQ(QuestionsAsked(), source.asks ? 1u : 0u) << "the close asked again";
    EXPECT_EQ(insidePump_->texts, std::vector<std::string>{});
    app_.m_pMainWnd = nullptr;
    frame_ = nullptr;
    panel_ = nullptr;
  }
}

// ---- a list's load ----

TEST_F(WorkWithMessagesTest, ALoadFillsItsListWholeBeforeTheCloseAndRefusesASecondLoad) {
  AddCustomers(kPageReloadRows, false);
  OpenFrame();
  g_pCustomerList->DeleteAllItems();
  dlg_listfindok* search = panel_->m_pCustomers->m_pSearchPane;
  ASSERT_NE(search, nullptr);
  auto recent = [search] { search->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LISTFIND_RECENT, BN_CLICKED), 0); };
  int compacted = -1;
  PumpVisitor visitor(RunningWork::Any, CloseCompactAndAgain([&] {
                        recent();
                        // Reached some other way (a dialog's loop), the
                        // compaction refuses itself.
                        compacted = CompactProgramDatabase();
                      }));
  recent();

  // Every row once, newest first.
  std::vector<std::string> expected;
  for (int i = kPageReloadRows; i >= 1; --i) expected.push_back(std::to_string(i));
  EXPECT_EQ(CustomerColumn(0), expected);
  EXPECT_EQ(compacted, 0);
  EXPECT_TRUE(g_pDb->IsOpen());
  ExpectTheCloseWaitedForTheWork(visitor);
  // Said once the work had ended.
  EXPECT_EQ(Said(Refusal("正在读取数据")), 2u) << AllSaid() << "the second load, the compaction";
}

// While a load runs: a card laid on the reader waits for the next tick
// after it, a page switch keeps the page that loads, and the menu's
// commands that work on the data are greyed (the exit is not).
TEST_F(WorkWithMessagesTest, DuringALoadTheCardPollRestsAPageSwitchWaitsAndTheMenuIsGreyed) {
  AddCustomers(kPageReloadRows, false);
  OpenFrame();
  g_pCustomerList->DeleteAllItems();
  const DWORD lastSerial = g_CardReader.m_nLastSerial;
  struct Probe : CCmdUI {
    bool enabled = true;
    void Enable(BOOL on) override { enabled = on != FALSE; }
  };
  bool compactGreyed = false, exitGreyed = true;
  PumpVisitor visitor(RunningWork::Any, [&] {
    Present(MemberCard(7001, "000000099"));
    panel_->m_tabs.SetCurSel(dlg_main::kTabCards);
    NMHDR change{panel_->m_tabs.m_hWnd, IDC_MAIN_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    panel_->SendMessage(WM_NOTIFY, IDC_MAIN_TABS, reinterpret_cast<LPARAM>(&change));
    Probe compact, exit;
    compact.m_nID = ID_MENU_COMPACT_DB;
    exit.m_nID = ID_MENU_EXIT;
    frame_->OnCmdMsg(ID_MENU_COMPACT_DB, CN_UPDATE_COMMAND_UI, &compact, nullptr);
    frame_->OnCmdMsg(ID_MENU_EXIT, CN_UPDATE_COMMAND_UI, &exit, nullptr);
    compactGreyed = !compact.enabled;
    exitGreyed = !exit.enabled;
  });
  ReloadCustomerPage();

  EXPECT_EQ(g_CardReader.m_nLastSerial, lastSerial) << "the poll read the card during the load";
  EXPECT_EQ(panel_->m_tabs.GetCurSel(), dlg_main::kTabCustomers);
  EXPECT_EQ(g_nCurrentTab, dlg_main::kTabCustomers);
  EXPECT_TRUE(panel_->PageOfTab(dlg_main::kTabCustomers)->IsWindowVisible());
  EXPECT_EQ(g_pCustomerList->GetItemCount(), kPageReloadRows);
  EXPECT_TRUE(compactGreyed);
  EXPECT_FALSE(exitGreyed);
  EXPECT_TRUE(boxes_->Calls().empty()) << boxes_->Calls()[0].text;
  // Once it ended, the card is read at the next tick: no records.
  RunClock(60);
  EXPECT_EQ(g_CardReader.m_nLastSerial, 7001u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有找到该会员的消费记录!"});
}

// ---- the card search's recount ----

TEST_F(WorkWithMessagesTest, TheCardSearchsRecountCommitsAndListsBeforeTheClose) {
  constexpr int kCards = 120;
  AddCustomers(kCards, true);
  Sql("update dbset set 值='1' where 变量名='需要重算升级'");
  OpenFrame();
  panel_->SelectTab(dlg_main::kTabCards);
  dlg_kafind* search = panel_->m_pCards->m_pFindDlg;
  ASSERT_NE(search, nullptr);
  auto upgrades = [search] { search->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KAFIND_UPGRADE, BN_CLICKED), 0); };
  PumpVisitor visitor(RunningWork::Any, CloseCompactAndAgain(upgrades));
  upgrades();

  EXPECT_EQ(Value("select * from dbset where 变量名='需要重算升级'", "值"), "0");
  EXPECT_EQ(g_pCardList->GetItemCount(),
            Count("select count(*) as n from 会员卡 where 待升级<>0 and 卡名<>'推荐人'"));
  ExpectTheCloseWaitedForTheWork(visitor);
  // Said once the work had ended.
  EXPECT_EQ(Said(Refusal("正在重算升级条件")), 1u) << AllSaid() << "the second search";
}

// ---- the customer records' deletion ----

TEST_F(WorkWithMessagesTest, ADeletionWithItsCardsIsStoredWholeBeforeTheClose) {
  constexpr int kRecords = 40;
  AddCustomers(kRecords, true);
  Sql("update 会员卡 set 积分=77");
  OpenFrame();
  ReloadCustomerPage();
  ASSERT_EQ(g_pCustomerList->GetItemCount(), kRecords);
  for (int r = 0; r < kRecords; ++r) g_pCustomerList->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  dlg_clientdata* page = panel_->m_pCustomers;
  PumpVisitor visitor(RunningWork::Any, CloseCompactAndAgain([page] { page->DeleteSelected(); }));
  page->DeleteSelected();

  EXPECT_EQ(Count("select count(*) as n from list"), 0);
  // Every card the records named was recomputed in the same transaction.
  EXPECT_EQ(Count("select count(*) as n from 会员卡 where 积分<>0"), 0);
  EXPECT_EQ(g_pCustomerList->GetItemCount(), 0);
  EXPECT_EQ(Said("部分记录删除失败!"), 0u);
  ExpectTheCloseWaitedForTheWork(visitor);
  // Said once the work had ended.
  EXPECT_EQ(Said(Refusal("正在删除记录")), 1u) << AllSaid() << "the second deletion";
}

// ---- a count of the statistics ----

TEST_F(WorkWithMessagesTest, ACountOfTheStatisticsAddsEveryRowOnceBeforeTheClose) {
  constexpr int kRecords = 600;
  AddCustomers(kRecords, false);
  OpenFrame();
  dlg_laiyuanfenxi* page = panel_->m_pSourceAnalysis;
  PumpVisitor visitor(RunningWork::Any, CloseCompactAndAgain([page] { page->CountSources(); }));
  panel_->SelectTab(dlg_main::kTabSourceAnalysis);

  EXPECT_EQ(page->m_yearTally["A"], kRecords / 2);
  EXPECT_EQ(page->m_yearTally["B"], kRecords / 2);
  ExpectTheCloseWaitedForTheWork(visitor);
  // Said once the work had ended.
  EXPECT_EQ(Said(Refusal("正在统计数据")), 1u) << AllSaid() << "the second count";
}

// ---- the cards' points recomputed at the start ----

TEST_F(WorkWithMessagesTest, TheStartsPointsRecomputationCommitsBeforeTheClose) {
  constexpr int kCards = 60;
  AddCustomers(kCards, true);
  Sql("update dbset set 值='1' where 变量名='重新计算积分'");
  Sql("update dbset set 值='1' where 变量名='比率'");
  bool secondRan = true;
  int compacted = -1;
  PumpVisitor visitor(RunningWork::Any, [&] {
    CMainFrame* frame = ZV_Common::Singleton<CMainFrame>::Instance();
    frame->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    frame->PostMessage(WM_COMMAND, ID_MENU_COMPACT_DB, 0);
    secondRan = RecalculateAllCardPoints();
    // Reached some other way (a dialog's loop), the compaction refuses
    // itself.
    compacted = CompactProgramDatabase();
  });
  OpenFrame();

  EXPECT_FALSE(secondRan);
  EXPECT_EQ(compacted, 0);
  EXPECT_EQ(Value("select * from dbset where 变量名='重新计算积分'", "值"), "0");
  // Each card's points are its record's amount at a rate of 1.
  EXPECT_EQ(Value("select 积分 from 会员卡 where 卡号='91000007'", "积分"), "700");
  ExpectTheCloseWaitedForTheWork(visitor);
  // Said once the work had ended.
  EXPECT_EQ(Said(Refusal("正在重算卡积分")), 1u) << AllSaid() << "the compaction";
}

// ---- a sort ----

TEST_F(WorkWithMessagesTest, ASortEndsWholeBeforeTheCloseAndRefusesAnotherClick) {
  AddCustomers(kPageReloadRows, false);
  OpenFrame();
  LoadQueryIntoList("select * from list order by ID", g_ColCustomer, kColCustomerCount, g_pCustomerList, false);
  dlg_clientdata* page = panel_->m_pCustomers;
  auto clickColumn = [page](int column) {
    NMLISTVIEW click{};
    click.hdr = {page->m_list.m_hWnd, IDC_CLIENTDATA_LIST, static_cast<UINT>(LVN_COLUMNCLICK)};
    click.iItem = -1;
    click.iSubItem = column;
    page->SendMessage(WM_NOTIFY, IDC_CLIENTDATA_LIST, reinterpret_cast<LPARAM>(&click));
  };
  PumpVisitor visitor(RunningWork::Any, CloseCompactAndAgain([&] { clickColumn(1); }));
  // The sort runs no statement.
  visitor.PostNow();
  clickColumn(0);

  std::vector<std::string> ids = CustomerColumn(0);
  std::vector<std::string> sorted = ids;
  // The page's first sort goes from the highest down.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return std::atoi(a.c_str()) > std::atoi(b.c_str());
  });
  ASSERT_EQ(ids.size(), static_cast<size_t>(kPageReloadRows));
  EXPECT_EQ(ids.back(), "1");
  EXPECT_EQ(ids, sorted);
  EXPECT_EQ(static_cast<int>(ids.size()), kPageReloadRows);
  ExpectTheCloseWaitedForTheWork(visitor);
  // Said once the work had ended.
  EXPECT_EQ(Said(Refusal("正在排序")), 1u) << AllSaid() << "the second click";
}

}  // namespace
}  // namespace paneltest
