// The column chooser: its boxes and their grid, the three tick buttons, OK
// and Cancel, and what the customer list and its totals make of the choice.
#include "records/column_chooser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::ModalScript;

// Drives the column chooser through its real dialog and checks the result against the shared
// column table g_ColCustomer. Each test queues a script on a ModalScript first and then starts the
// chooser, because the script has to act while the modal call is running. What the script reads
// from the boxes is kept in locals and checked once the dialog has closed. Some tests call
// RunColumnChooser alone for its result and the stored flags, the others go through
// ChooseCustomerColumns to see the list and totals follow.
class ColumnChooserTest : public recordtest::PageTest {
 protected:
  // The match is exact, and -1 means no such field, so check the result before using it as an
  // index.
  static int EntryOf(const char* field) {
    for (int i = 0; i < kColCustomerCount; ++i)
      if (std::strcmp(g_ColCustomer[i].szField, field) == 0) return i;
    return -1;
  }
  // One character per table entry in table order, so position i is entry i and two snapshots
  // compare as strings.
  static std::string ShownFlags() {
    std::string s;
    for (const ColumnDef& e : g_ColCustomer) s += e.bShown ? '1' : '0';
    return s;
  }
};

TEST_F(ColumnChooserTest, OffersColumnsFourToFiftyNineInAGridOfFour) {
  ModalScript modal;
  int boxes = 0;
  CRect first, fifth;
  bool idsMatch = true, ticksMatch = true;
  modal.Queue([&](CWnd* d) {
    auto* dlg = static_cast<dlg_showset*>(d);
    for (int i = 0; i < kColCustomerCount; ++i) {
      CWnd* box = d->GetDlgItem(kShowSetBoxIdBase + i);
      if (i < kShowSetFirstEntry) {
        // The leading entries are not on offer: they have neither a control nor a pointer in
        // m_pBoxes.
        idsMatch &= box == nullptr && dlg->m_pBoxes[i] == nullptr;
        continue;
      }
      if (!box) {
        idsMatch = false;
        continue;
      }
      ++boxes;
      CString caption;
      box->GetWindowText(caption);
      idsMatch &= std::strcmp(caption.GetString(), g_ColCustomer[i].szCaption) == 0;
      ticksMatch &= (dlg->m_pBoxes[i]->GetCheck() == BST_CHECKED) == (g_ColCustomer[i].bShown != 0);
    }
    // Entries 4 and 8 start the first and second rows of four: same left edge, tops 10 and 35, so
    // rows are 25 apart. Window rectangles come in screen coordinates, hence the conversion.
    d->GetDlgItem(kShowSetBoxIdBase + 4)->GetWindowRect(&first);
    d->ScreenToClient(&first);
    d->GetDlgItem(kShowSetBoxIdBase + 8)->GetWindowRect(&fifth);
    d->ScreenToClient(&fifth);
    ModalScript::Press(d, IDCANCEL);
  });
  EXPECT_FALSE(RunColumnChooser());
  EXPECT_EQ(boxes, 56);
  EXPECT_TRUE(idsMatch);
  EXPECT_TRUE(ticksMatch);
  EXPECT_EQ(first, CRect(10, 10, 110, 25));
  EXPECT_EQ(fifth, CRect(10, 35, 110, 50));
  EXPECT_EQ(modal.Dialogs(), std::vector<std::string>{"显示列和打印列控制"});
}

TEST_F(ColumnChooserTest, TheButtonsTickByStageAndOnlyOkStores) {
  struct Case {
    int button;
    const char* name;
    bool (*expected)(const ColumnDef&);
  };
  const Case cases[] = {
      {IDC_SHOWSET_EARLY, "前期", [](const ColumnDef& e) { return e.bEarlyStage != 0; }},
      {IDC_SHOWSET_LATER, "后期", [](const ColumnDef& e) { return e.bEarlyStage == 0; }},
      {IDC_SHOWSET_ALL, "全部", [](const ColumnDef&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled anew for each case, since OK in the case before rewrote the flags.
    FillCustomerColumns();
    const std::string before = ShownFlags();
    std::string ticked(kColCustomerCount, '1');
    ModalScript modal;
    auto tick = [&](CWnd* d) {
      ModalScript::Press(d, c.button);
      auto* dlg = static_cast<dlg_showset*>(d);
      // The ticks are read before Cancel or OK is pressed, while the boxes still exist.
      for (int i = kShowSetFirstEntry; i < kColCustomerCount; ++i)
        ticked[i] = dlg->m_pBoxes[i]->GetCheck() == BST_CHECKED ? '1' : '0';
    };
    modal.Queue([&](CWnd* d) {
      tick(d);
      ModalScript::Press(d, IDCANCEL);
    });
    EXPECT_FALSE(RunColumnChooser());
    EXPECT_EQ(ShownFlags(), before) << "Cancel stores nothing";
    for (int i = kShowSetFirstEntry; i < kColCustomerCount; ++i)
      EXPECT_EQ(ticked[i] == '1', c.expected(g_ColCustomer[i])) << g_ColCustomer[i].szCaption;

    modal.Queue([&](CWnd* d) {
      tick(d);
      ModalScript::Press(d, IDOK);
    });
    EXPECT_TRUE(RunColumnChooser());
    // The first four entries have no box and stay shown; the other 56 flags must equal the ticks
    // read in this second run.
    EXPECT_EQ(ShownFlags(), "1111" + ticked.substr(kShowSetFirstEntry));
  }
}

TEST_F(ColumnChooserTest, AllClearedLeavesTheKeyAndTheNames) {
  Open();
  ModalScript modal;
  modal.Queue([](CWnd* d) {
    auto* dlg = static_cast<dlg_showset*>(d);
    for (int i = kShowSetFirstEntry; i < kColCustomerCount; ++i) dlg->m_pBoxes[i]->SetCheck(BST_UNCHECKED);
    ModalScript::Press(d, IDOK);
  });
  ChooseCustomerColumns();
  EXPECT_EQ(pagetest::Captions(List()), "id 客户编号 先生姓名 小姐姓名 ");
  EXPECT_EQ(Totals(), "记录总数:0");
}

TEST_F(ColumnChooserTest, TheMenuCommandReloadsTheNewestFiftyAfterOkAndCancel) {
  for (int i = 1; i <= 55; ++i)
    recordtest::AddCustomer({{"客户编号", std::to_string(i)}, {"订金", std::to_string(i)}});
  Open();
  const int paid = EntryOf("订金");
  // The index goes into m_pBoxes below, where entries before the first offered one are null.
  ASSERT_GE(paid, kShowSetFirstEntry);

  ModalScript modal;
  // Cancel: the same columns, reloaded.
  List().DeleteAllItems();
  modal.Queue([](CWnd* d) { ModalScript::Press(d, IDCANCEL); });
  ChooseCustomerColumns();
  // The list was emptied beforehand, so these rows prove a reload even after Cancel.
  EXPECT_EQ(List().GetItemCount(), 50);
  // The newest fifty carry deposits 6 to 55, which add up to 1525; all 55 customers would give
  // 1540.
  EXPECT_NE(Totals().find("已付款总额:1525"), std::string::npos) << Totals();

  // OK without 订金: its column and its piece of the totals are gone.
  List().DeleteAllItems();
  modal.Queue([&](CWnd* d) {
    static_cast<dlg_showset*>(d)->m_pBoxes[paid]->SetCheck(BST_UNCHECKED);
    ModalScript::Press(d, IDOK);
  });
  ChooseCustomerColumns();
  EXPECT_EQ(List().GetItemCount(), 50);
  EXPECT_EQ(ColumnOf("订金"), -1);
  EXPECT_EQ(Totals().find("已付款总额"), std::string::npos) << Totals();
  EXPECT_EQ(modal.Dialogs().size(), 2u);
}

}  // namespace
