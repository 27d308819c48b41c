// The scenic-spot dialog over the template database: the name rules in
// their order, sorted list and appended memory, deleting every row of a
// name, a quote in a name, refused writes, a busy database and a list that
// could not be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "app/startup_data.h"
#include "app/tests/held_database.h"
#include "records/scenic_spots_dlg.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;
using Boxes = std::vector<std::string>;
using Names = std::vector<std::string>;

class ScenicSpotsDialogTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    Run("delete from 外景地");
    for (const char* spot : {"公园", "海边"}) {
      CString sql;
      sql.Format("insert into 外景地 (景点) values ('%s')", spot);
      Run(sql);
    }
    g_ScenicSpots = {"公园", "海边"};
  }
  void TearDown() override {
    g_ScenicSpots.clear();
    g_bScenicSpotsReadFailed = false;
    CatalogueTest::TearDown();
  }
  static Names Memory() { return Names(g_ScenicSpots.begin(), g_ScenicSpots.end()); }
  static Names Table() {
    Names names;
    g_pDb->Query("select * from 外景地 order by ID");
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i, g_pDb->MoveNext()) {
      CString v;
      g_pDb->GetFieldString("景点", &v);
      names.push_back(v.GetString());
    }
    return names;
  }
  static Names Box(CListBox& box) {
    Names names;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetText(i, text);
      names.push_back(text.GetString());
    }
    return names;
  }
};

TEST_F(ScenicSpotsDialogTest, NamesAreCheckedInOrderAndAppended) {
  const std::string hundred(100, 'x');
  struct Case {
    std::string name;
    const char* message;  // null: added
  } const cases[] = {
      {"|", "添加失败，不能包含 |"},  // also too short: the bar comes first
      {"湖|边", "添加失败，不能包含 |"},
      {hundred + "y", "添加失败，景区名字过长!"},
      {"a", "添加失败，景区名字过短!"},
      {hundred, nullptr},
      {"  公园 ", "添加失败，景区名重复!"},  // the input trims it first
      {"O'Neil", nullptr},
      {"古镇", nullptr},
  };
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    EXPECT_EQ(Box(d->m_names).size(), 2u);
    for (const Case& c : cases) {
      std::string title;
      Answer(c.name.c_str(), &title);
      d->OnAdd();
      EXPECT_EQ(title, "添加景区");
      EXPECT_EQ(TakeBoxes(), c.message ? Boxes{c.message} : Boxes{}) << c.name;
    }
    // Sorted in the box, appended in memory.
    const Names box = Box(d->m_names);
    EXPECT_TRUE(std::is_sorted(box.begin(), box.end())) << box.size();
    EXPECT_EQ(box.size(), 5u);
  });
  EXPECT_EQ(Memory(), (Names{"公园", "海边", hundred, "O'Neil", "古镇"}));
  EXPECT_EQ(Table(), Memory());
}

// Another program on the same file added the name after this list was
// read: the add is refused as a duplicate instead of storing it twice, and
// the list shows the stored name.
TEST_F(ScenicSpotsDialogTest, ANameAnotherProgramAddedMeanwhileIsNotStoredTwice) {
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    ASSERT_TRUE(other.Exec(u8"INSERT INTO 外景地 (景点) VALUES ('古镇')"));
    Answer("古镇");
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，景区名重复!"});
    EXPECT_EQ(Box(d->m_names), (Names{"公园", "古镇", "海边"}));
  });
  EXPECT_EQ(Table(), (Names{"公园", "海边", "古镇"}));
  EXPECT_EQ(Memory(), Table());
}

TEST_F(ScenicSpotsDialogTest, DeletingRemovesEveryRowOfTheName) {
  Run("insert into 外景地 (景点) values ('公园')");
  Run("insert into 外景地 (景点) values ('O''Neil')");
  g_ScenicSpots = {"公园", "海边", "公园", "O'Neil"};
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), Boxes{"请选择需要删除的景区"});
    d->m_names.SetCurSel(d->m_names.FindStringExact(-1, "公园"));
    boxes_->QueueAnswer(IDCANCEL);
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), Boxes{"是否删除选定景区？"});
    EXPECT_EQ(Table().size(), 4u);
    EXPECT_EQ(d->m_names.GetCount(), 4);
    d->OnDelete();
    d->m_names.SetCurSel(d->m_names.FindStringExact(-1, "O'Neil"));
    d->OnDelete();
    EXPECT_EQ(Box(d->m_names), (Names{"公园", "海边"}));  // the second 公园 entry stays in the box
  });
  EXPECT_EQ(Memory(), Names{"海边"});
  EXPECT_EQ(Table(), Memory());
}

// The spots read again after the other desk deleted the one chosen here
// (and added one that comes before the others): the deleted spot is no
// longer chosen, and the first spot in view stays first.
TEST_F(ScenicSpotsDialogTest, TheSpotsReadAgainKeepTheViewAndDropAChoiceDeletedElsewhere) {
  for (int i = 0; i < 30; ++i) {
    CString sql;
    sql.Format("insert into 外景地 (景点) values ('景%02d')", i);
    Run(sql);
    g_ScenicSpots.push_back(sql.Mid(sql.Find("'") + 1, 4));
  }
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    auto text = [d](int i) {
      CString t;
      d->m_names.GetText(i, t);
      return std::string(t.GetString());
    };
    d->m_names.SetTopIndex(d->m_names.FindStringExact(-1, "景05"));
    d->m_names.SetCurSel(d->m_names.FindStringExact(-1, "景07"));
    ASSERT_EQ(text(d->m_names.GetTopIndex()), "景05");
    ASSERT_TRUE(other.Exec(u8"DELETE FROM 外景地 WHERE 景点='景07'; INSERT INTO 外景地 (景点) VALUES ('古镇')"));
    d->OnDelete();
    EXPECT_EQ(TakeBoxes().size(), 2u);
    EXPECT_EQ(d->m_names.FindStringExact(-1, "景07"), LB_ERR);
    EXPECT_GE(d->m_names.FindStringExact(-1, "古镇"), 0);
    EXPECT_EQ(d->m_names.GetCurSel(), LB_ERR);
    EXPECT_EQ(text(d->m_names.GetTopIndex()), "景05");
  });
}

// A name whose statement does not fit the SQL buffer: the user is told so,
// and nothing leaves the table, the box or the memory.
TEST_F(ScenicSpotsDialogTest, AStatementTooLongIsToldAndDeletesNothing) {
  const std::string huge(kSqlBufferSize, 'x');
  g_ScenicSpots = {"公园", "海边", huge.c_str()};
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    d->m_names.SetCurSel(d->m_names.FindStringExact(-1, huge.c_str()));
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"是否删除选定景区？", "SQL语句过长，操作已取消!"}));
    EXPECT_EQ(d->m_names.GetCount(), 3);
  });
  EXPECT_EQ(Memory().size(), 3u);
  EXPECT_EQ(Table(), (Names{"公园", "海边"}));
}

TEST_F(ScenicSpotsDialogTest, ARefusedWriteChangesNothing) {
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    Run("drop table 外景地");
    Answer("古镇");
    d->OnAdd();
    d->m_names.SetCurSel(0);
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"保存失败!", "是否删除选定景区？", "保存失败!"}));
    EXPECT_EQ(d->m_names.GetCount(), 2);
  });
  EXPECT_EQ(Memory(), (Names{"公园", "海边"}));
}

TEST_F(ScenicSpotsDialogTest, ABusyDatabaseIsSaidAndChangesNothing) {
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    Answer("古镇");
    d->OnAdd();
    d->m_names.SetCurSel(0);
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{apptest::kBusySaveText, "是否删除选定景区？", apptest::kBusySaveText}));
    EXPECT_EQ(d->m_names.GetCount(), 2);
  });
  EXPECT_EQ(Memory(), (Names{"公园", "海边"}));
  EXPECT_EQ(Table(), Memory());
}

// Start-up read the spots while another program held the database: the list
// is empty and marked; the dialog reads it again when it opens and, while
// that fails too, says so and closes; once the table answers it shows the
// stored spots and a stored name is refused as taken.
TEST_F(ScenicSpotsDialogTest, AListThatCouldNotBeReadIsReadAgainWhenTheDialogOpens) {
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(LoadScenicSpots());
    EXPECT_TRUE(g_bScenicSpotsReadFailed);
    EXPECT_TRUE(Memory().empty());
    dlg_JingQu_M dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // an opened one is closed by the script
    EXPECT_EQ(TakeBoxes(), Boxes{apptest::kBusyReadText});
  }
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    EXPECT_EQ(Box(d->m_names), (Names{"公园", "海边"}));
    Answer("海边");
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，景区名重复!"});
  });
  EXPECT_FALSE(g_bScenicSpotsReadFailed);
  EXPECT_EQ(Table(), (Names{"公园", "海边"}));
}

}  // namespace
