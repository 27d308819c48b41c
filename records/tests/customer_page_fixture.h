// The customer page on a plain host window 800 by 600 over a database the
// test fills, on the fake clock (7 May 2026, 9:05:03), logged in as a
// user with every right, with message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "controls/tests/page_test_support.h"
#include "platform/controls/msgbox.h"
#include "platform/kernel/clock.h"
#include "records/customer_page.h"
#include "records/staff_lists.h"
#include "records/tests/records_test_support.h"

namespace recordtest {

class PageTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    platform::FakeClock::Enable({2026, 5, 4, 7, 9, 5, 3, 0});
    FillCustomerColumns();
    FillFollowUpColumns();
    FillCardColumns();
    CreateSharedFonts();
    g_pStaffLists = AllocateStaffLists();
    std::strcpy(g_szUserName, "小王");
    g_dwRights = 0x3F;
    g_bReloadCards = g_bReloadFollowUps = 0;
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
    // The strip's skin beside the program.
    std::filesystem::create_directories(dir_.File("prog/skins"));
    for (const char* f : {"DownTabFace.png", "IcoList.png"})
      std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/" + f, dir_.File("prog/skins/") + f);
    SetProgramFolderForTesting(dir_.File("prog").c_str());
    // The host paints nothing over the page, as the main panel does not.
    host_.Wnd()->ModifyStyle(0, WS_CLIPCHILDREN);
  }
  void TearDown() override {
    delete page_;
    page_ = nullptr;
    boxes_.reset();
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    g_dwRights = 0;
    g_pFollowUpList = nullptr;
    FillCustomerColumns();
    platform::FakeClock::Disable();
    SetProgramFolderForTesting(nullptr);
    GlobalDbTest::TearDown();
  }
  // The page, painted once and with its first load done.
  void Open() {
    page_ = new dlg_clientdata;
    ASSERT_TRUE(page_->Create(dlg_clientdata::IDD, host_.Wnd()));
    page_->MoveWindow(0, 0, 800, 600);
    page_->UpdateWindow();
    platform::FakeClock::Advance(600);
    pagetest::Pump();
  }
  ZV_List& List() { return page_->m_list; }
  // Selects exactly the rows listed.
  void Select(std::initializer_list<int> rows) {
    for (int r = 0; r < List().GetItemCount(); ++r) List().SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int r : rows) List().SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (rows.size()) List().SetSelectionMark(*rows.begin());
  }
  // The row showing a record's ID, -1 when none.
  int RowOf(int id) {
    for (int r = 0; r < List().GetItemCount(); ++r)
      if (std::atoi(List().GetItemText(r, 0).GetString()) == id) return r;
    return -1;
  }
  // The list column of a customer field with the current shown flags.
  static int ColumnOf(const char* field) {
    int column = 0;
    for (int i = 0; i < kColCustomerCount; ++i) {
      if (!g_ColCustomer[i].bShown) continue;
      if (std::strcmp(g_ColCustomer[i].szField, field) == 0) return column;
      ++column;
    }
    return -1;
  }
  std::string Totals() {
    CString text;
    page_->m_totals.GetWindowText(text);
    return text.GetString();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& c : boxes_->Calls()) texts.push_back(c.text);
    return texts;
  }

  pagetest::PageHost host_{0, 0, 800, 600};
  dlg_clientdata* page_ = nullptr;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

}  // namespace recordtest
