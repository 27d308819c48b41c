// The card dialogs and pages over a fresh copy of the template database, on
// the fake clock, with message boxes recorded, a card store of the test's
// own for the simulated reader (opened), the card and customer column
// tables filled, two card levels, and every right.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_api.h"
#include "app/card_levels.h"
#include "app/columns.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "app/list_loaders.h"
#include "cards/card_page.h"
#include "cards/card_reader.h"
#include "controls/tests/page_test_support.h"
#include "cards/tests/dialog_script.h"
#include "cards/tests/membership_cards.h"
#include "platform/controls/msgbox.h"
#include "platform/data/database.h"
#include "platform/kernel/clock.h"
#include "platform/umf/card_store.h"
#include "platform/umf/umf.h"

namespace cardtest {

// Dispatches every waiting message (timers due on the fake clock included).
inline void PumpAll() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// Lets the fake clock run `ms` in steps of 10, dispatching what falls due.
inline void RunClock(int ms) {
  for (int t = 0; t < ms; t += 10) {
    platform::FakeClock::Advance(10);
    PumpAll();
  }
}

inline SYSTEMTIME Day(int y, int m, int d) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = 9;
  return t;
}

class CardsTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-cards-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    store_ = tmpl;
    const char* old = getenv("XDG_DATA_HOME");
    hadXdg_ = old != nullptr;
    if (old) oldXdg_ = old;
    setenv("XDG_DATA_HOME", store_.c_str(), 1);
    platform::FakeClock::Enable(Day(2026, 5, 7));
    GlobalDbTest::SetUp();
    FillCardColumns();
    FillCustomerColumns();
    CreateSharedFonts();
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('金卡',1000,10,5000)");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('银卡',0,0,0)");
    g_CardLevels.Load();
    g_dwRights = 0x3F;
    g_bCardIssuing = 0;
    g_bReloadCustomers = 0;
    g_CardReader.Open();
    g_CardReader.m_nLastSerial = 1;
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }
  void TearDown() override {
    boxes_.reset();
    // The reader stays open, as the program keeps it.
    if (g_CardReader.m_hDevice <= 0) g_CardReader.Open();
    g_CardReader.m_nLastSerial = 1;
    g_dwRights = 0;
    g_CardLevels.m_nCount = 0;
    GlobalDbTest::TearDown();
    platform::FakeClock::Disable();
    if (hadXdg_)
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(store_, ec);
  }

  // Adds a card to the store and lays it on the reader.
  static void LayOn(const Card& card) {
    ASSERT_TRUE(platform::umf::AddCard(card));
    ASSERT_TRUE(platform::umf::LayOn(card.serial));
  }
  // The texts of the message boxes shown so far, each followed by '|'.
  std::string Boxes() const {
    std::string s;
    for (const auto& call : boxes_->Calls()) s += call.text + "|";
    return s;
  }
  // Adds a card row; returns its ID.
  static int AddCardRow(const std::string& husband, const std::string& wife, const std::string& level,
                        const std::string& number, const std::string& serial = "", int points = 0,
                        const std::string& issued = "2020-06-01", const std::string& reshoot = "1940-01-01") {
    CString sql;
    sql.Format("insert into 会员卡 (先生姓名,小姐姓名,卡名,卡号,编号,积分,发卡日期,重消费日期) values "
               "('%s','%s','%s','%s','%s',%d,'%s','%s')",
               husband.c_str(), wife.c_str(), level.c_str(), number.c_str(), serial.c_str(), points, issued.c_str(),
               reshoot.c_str());
    Run(sql);
    return std::stoi(Value("select max(ID) as m from 会员卡", "m"));
  }

  // Makes the database refuse a kind of write to a table from now on
  // (`when`: "INSERT", "UPDATE" or "DELETE"; the table's name as a u8
  // literal, since the engine reads UTF-8).
  template <class Char>
  void RefuseWrites(const char* when, const Char* utf8Table) {
    const std::string table = reinterpret_cast<const char*>(utf8Table);
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    const std::string sql = std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when + " ON \"" + table +
                            "\" BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw->Handle(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
  }

  std::unique_ptr<platform::MessageBoxRecorder> boxes_;

 private:
  std::string store_;
  std::string oldXdg_;
  bool hadXdg_ = false;
};

// The card page on a stand-in main panel, and a customer list as the
// customer page shows it (its shown columns), both published.
class CardPageFixture : public CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    page_ = new dlg_kawnd;
    ASSERT_TRUE(page_->Create(dlg_kawnd::IDD, host_.Wnd()));
    page_->MoveWindow(0, 0, 800, 500);
    page_->UpdateWindow();
    ASSERT_TRUE(customers_.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 300), host_.Wnd(), 4001));
    g_pCustomerList = &customers_;
  }
  void TearDown() override {
    g_pCustomerList = nullptr;
    customers_.DestroyWindow();
    delete page_;
    page_ = nullptr;
    CardsTest::TearDown();
  }
  // The customer list filled with every customer record.
  void LoadCustomers() {
    LoadQueryIntoList("select * from list order by ID", g_ColCustomer, kColCustomerCount, &customers_, false);
  }
  // The customer list's texts of a field's column, each followed by a blank.
  std::string CustomerColumn(const char* field) {
    int column = 0;
    for (int i = 0; i < kColCustomerCount; ++i) {
      if (!g_ColCustomer[i].bShown) continue;
      if (strcmp(g_ColCustomer[i].szField, field) == 0) return pagetest::ColumnTexts(customers_, column);
      ++column;
    }
    return "<not shown>";
  }
  // Puts the page's rows in order of ID and selects the rows listed.
  void Select(std::initializer_list<int> rows) {
    for (int r = 0; r < page_->m_list.GetItemCount(); ++r) page_->m_list.SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) page_->m_list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  void LoadAllCards() {
    FormatSql("select * from 会员卡 where 卡名<>'推荐人' order by ID desc");
    LoadCardPageList(false);
  }
  static int AddCustomer(const std::string& number, const std::string& level, const std::string& referrer = "") {
    CString sql;
    sql.Format("insert into list (先生姓名,卡号,卡名称,推荐人卡号) values ('客户','%s','%s','%s')", number.c_str(),
               level.c_str(), referrer.c_str());
    Run(sql);
    return std::stoi(Value("select max(ID) as m from list", "m"));
  }

  pagetest::PageHost host_{0, 0, 800, 500};
  dlg_kawnd* page_ = nullptr;
  CListCtrl customers_;
};

}  // namespace cardtest
