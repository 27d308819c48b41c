// The card levels dialog and the rule dialog over the template database's
// three levels (钻石卡, 金卡, 银卡): the list, the name checks, the
// refusals, deleting a level with its cards, the recomputation when a
// changed dialog closes, and levels that could not be read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/res/commands_ids.h"
#include "app/row_as_read.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "cards/card_columns.h"
#include "cards/card_edit.h"
#include "cards/card_levels_dlg.h"
#include "cards/points_rate.h"
#include "cards/tests/cards_fixture.h"
#include "controls/tests/list_input.h"

namespace cardtest {
namespace {

class CardLevelsDlgTest : public CardPageFixture {
 protected:
  void SetUp() override {
    CardPageFixture::SetUp();
    ASSERT_TRUE(FillCardLevelColumns());
    Run("delete from 升级需求");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('钻石卡',2000,20,50000)");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('金卡',1000,10,20000)");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('银卡',500,5,10000)");
    g_CardLevels.Load();
    SetLevelRecalcFlag(0);
  }
  static CListCtrl* ListOf(CWnd* d) { return static_cast<CListCtrl*>(d->GetDlgItem(IDC_KALEIXING_LIST)); }
  static void SelectRows(CWnd* d, std::initializer_list<int> rows) {
    CListCtrl* list = ListOf(d);
    for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  static std::string Names(CWnd* d) { return pagetest::ColumnTexts(*ListOf(d), 1); }
  // The names of the chosen levels, top down.
  static std::string Chosen(CWnd* d) {
    CListCtrl* list = ListOf(d);
    std::string names;
    for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
      names += std::string(list->GetItemText(i, 1).GetString()) + " ";
    return names;
  }
  static std::string RecalcFlag() { return Value("select 值 as v from dbset where 变量名='需要重算升级'", "v"); }
  // Fills the rule dialog and presses OK; whether it stayed open.
  static bool EnterRule(CWnd* d, const char* name, const char* points = "1", const char* referrals = "1",
                        const char* spend = "1") {
    d->SetDlgItemText(IDC_EDITUP_NAME, name);
    d->SetDlgItemText(IDC_EDITUP_POINTS, points);
    d->SetDlgItemText(IDC_EDITUP_REFERRALS, referrals);
    d->SetDlgItemText(IDC_EDITUP_SINGLE_AMOUNT, spend);
    Press(d, IDOK);
    const bool open = StillOpen(d);
    if (open) Press(d, IDCANCEL);
    return open;
  }
  void RunLevels(DialogScripts& scripts) {
    dlg_kaleixing dlg;
    dlg.DoModal();
    EXPECT_TRUE(scripts.AllRan());
  }
};

TEST_F(CardLevelsDlgTest, ListShowsRulesInReverseTableOrder) {
  std::string names, row;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    names = Names(d);
    CListCtrl* list = ListOf(d);
    for (int c = 1; c < 5; ++c) row += std::string(list->GetItemText(0, c).GetString()) + "/";
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  EXPECT_EQ(names, "银卡 金卡 钻石卡 ");
  EXPECT_EQ(row, "银卡/500/5/10000/");
}

// The other desk adds a level and sets the rate after this desk read them
// at its start: the levels dialog lists the level, a new card's level box
// offers it, and the rate dialog shows the rate as stored.
TEST_F(CardLevelsDlgTest, TheLevelsAndTheRateAreListedAsStoredWhenADialogOpens) {
  ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                  .Exec(u8"insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('白金卡',3000,30,90000);"
                        u8"update dbset set 值='25' where 变量名='比率'"));
  std::string names, offered, rate;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    names = Names(d);
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  scripts.Then([&](CWnd* d) {
    auto* card = static_cast<dlg_kaedit*>(d);
    for (int i = 0; i < card->m_comboLevel.GetCount(); ++i) {
      CString text;
      card->m_comboLevel.GetLBText(i, text);
      offered += std::string(text.GetString()) + " ";
    }
    Press(d, IDCANCEL);
  });
  g_ColCard[kCardColId].strValue.Empty();
  dlg_kaedit card;
  card.DoModal();
  scripts.Then([&](CWnd* d) {
    CString text;
    d->GetDlgItemText(IDC_SETDUIHUAN_RATE, text);
    rate = text.GetString();
    Press(d, IDCANCEL);
  });
  dlg_setduihuan rateDialog;
  rateDialog.DoModal();
  EXPECT_TRUE(scripts.AllRan());
  EXPECT_EQ(names, "银卡 金卡 钻石卡 白金卡 ");
  EXPECT_NE(offered.find("白金卡"), std::string::npos) << offered;
  EXPECT_EQ(rate, "25");
}

// The rule dialog's refusals, each leaving it open; one Chinese character
// is a name, and a level keeps its own name while its thresholds change.
TEST_F(CardLevelsDlgTest, RuleNamesAreChecked) {
  struct Case {
    bool edit;  // of 金卡, else an add
    const char* name;
    const char* box;  // "" when accepted
  } const cases[] = {
      {false, "推荐人", "不能使用系统保留关键字'推荐人'作为卡名！"},
      {false, "", "卡名过短！"},
      {false, "  ", "卡名过短！"},
      {false, "A", "卡名过短！"},
      {false, "金卡", "卡名重复！"},
      {true, "银卡", "卡名重复！"},
      {true, "金卡", ""},
      {false, "玉", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_->Clear();
    bool open = false;
    std::string caption;
    DialogScripts scripts;
    scripts.Then([&](CWnd* d) {
      caption = TextOf(d, IDOK);
      open = EnterRule(d, c.name, "1500");
    });
    dlg_editup dlg;
    if (c.edit) dlg.m_rule = *g_CardLevels.FindRuleByName("金卡");
    const int result = static_cast<int>(dlg.DoModal());
    EXPECT_EQ(caption, c.edit ? "(&E)修改" : "(&A)添加");
    EXPECT_EQ(Boxes(), *c.box ? std::string(c.box) + "|" : "");
    EXPECT_EQ(open, *c.box != 0);
    EXPECT_EQ(result, *c.box ? IDCANCEL : IDOK);
  }
  EXPECT_EQ(g_CardLevels.FindRuleByName("金卡")->nPoints, 1500);
  EXPECT_EQ(Value("select 累计积分 as v from 升级需求 where 卡名='金卡'", "v"), "1500");
  EXPECT_NE(g_CardLevels.FindRuleByName("玉"), nullptr);
  EXPECT_EQ(g_CardLevels.m_nCount, 4);
}

TEST_F(CardLevelsDlgTest, TenRulesGreyTheMenuAddButTheButtonStillAsks) {
  for (int i = 0; i < 7; ++i) {
    CardLevelRule rule;
    rule.strName.Format("级别%d", i);
    ASSERT_EQ(g_CardLevels.AddLevel(&rule), kLevelDone);
  }
  bool addEnabled = true;
  std::string full;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        {
          pagetest::MenuScript menu(d->m_hWnd, 0);
          pagetest::Notify(*ListOf(d), NM_RCLICK);
          addEnabled = menu.Items().at(ID_LIST_ADD).enabled;
        }
        Press(d, IDC_KALEIXING_ADD);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) { EXPECT_TRUE(EnterRule(d, "第十一")); });
  RunLevels(scripts);
  EXPECT_FALSE(addEnabled);
  EXPECT_EQ(Boxes(), "数量上限！|");
  EXPECT_EQ(g_CardLevels.m_nCount, kMaxCardLevels);
}

TEST_F(CardLevelsDlgTest, CommandsRefuseWithoutRightsOrSelection) {
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    SelectRows(d, {});
    Press(d, IDC_KALEIXING_EDIT);
    Press(d, IDC_KALEIXING_DELETE);
    SelectRows(d, {0, 1});
    Press(d, IDC_KALEIXING_EDIT);
    g_dwRights = 0;
    Press(d, IDC_KALEIXING_ADD);
    SelectRows(d, {0});
    Press(d, IDC_KALEIXING_EDIT);
    Press(d, IDC_KALEIXING_DELETE);
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  EXPECT_EQ(Boxes(),
            "清选择唯一的一条记录后执行编辑操作|请选择卡类型后执行删除操作。|清选择唯一的一条记录后执行编辑操作|"
            "你无权执行该操作|你无权执行该操作|你无权执行该操作|");
  EXPECT_EQ(g_CardLevels.m_nCount, 3);
}

TEST_F(CardLevelsDlgTest, EditingALevelDeletedMeanwhileIsRefused) {
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        SelectRows(d, {0});  // 银卡
        g_CardLevels.DeleteLevel(g_CardLevels.FindRuleByName("银卡")->nId);
        Press(d, IDC_KALEIXING_EDIT);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) { EXPECT_TRUE(EnterRule(d, "银卡")); });
  RunLevels(scripts);
  EXPECT_EQ(Boxes(), "编辑记录不存在！|");
}

// Another program on the same file renames 银卡 (with its cards) while this
// desk's rule dialog raises its 累计积分, which writes the name too: the
// desk is asked, as every dialog editing a stored row asks. Yes loads the
// other program's name into the dialog (the next OK keeps both changes), No
// saves over it (the cards follow the name back), Cancel goes back with
// nothing stored; another program's change to what the save writes anyway
// asks nothing.
TEST_F(CardLevelsDlgTest, AnEditOverAnotherProgramsChangeOfTheLevelIsAskedAbout) {
  const char8_t* renamed =
      u8"UPDATE 升级需求 SET 卡名='银牌' WHERE 卡名='银卡';"
      u8" UPDATE 会员卡 SET 卡名='银牌' WHERE 卡名='银卡'";
  struct Case {
    const char* what;
    const char8_t* other;  // the other program's change, or none
    int answer;            // to the question, 0 when none is asked
    bool closed;           // after the first OK
    const char* nameShown;  // in the dialog after the answer (still open)
    const char* stored;     // 卡名/累计积分 of the level's row at the end
    const char* cardLevel;  // the card's level at the end
  } const cases[] = {
      {"nothing in between", nullptr, 0, true, nullptr, "银卡/600", "银卡"},
      {"the same change", u8"UPDATE 升级需求 SET 累计积分=600 WHERE 卡名='银卡'", 0, true, nullptr,
       "银卡/600", "银卡"},
      {"load theirs", renamed, IDYES, false, "银牌", "银牌/600", "银牌"},
      {"save over", renamed, IDNO, true, nullptr, "银卡/600", "银卡"},
      {"back", renamed, IDCANCEL, false, "银卡", "银牌/500", "银牌"},
  };
  const std::string id = Value("select ID as v from 升级需求 where 卡名='银卡'", "v");
  const CString row = ("select 卡名,累计积分,介绍对数 from 升级需求 where ID=" + id).c_str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(("update 升级需求 set 卡名='银卡',累计积分=500,介绍对数=5 where ID=" + id).c_str());
    Run("delete from 会员卡");
    AddCardRow("甲", "乙", "银卡", "000000001");
    g_CardLevels.Load();
    boxes_->Clear();
    apptest::OtherConnection other(dir_.File("db.mdb"));
    bool closed = true;
    std::string shown, storedBeforeAnswer;
    DialogScripts scripts;
    scripts
        .Then([&](CWnd* d) {
          SelectRows(d, {0});  // 银卡, as listed
          Press(d, IDC_KALEIXING_EDIT);
          Press(d, IDCANCEL);
        })
        .Then([&](CWnd* d) {
          d->SetDlgItemText(IDC_EDITUP_POINTS, "600");
          if (c.other) {
            ASSERT_TRUE(other.Exec(c.other));
          }
          if (c.answer) boxes_->QueueAnswer(c.answer);
          Press(d, IDOK);
          closed = !StillOpen(d);
          if (closed) return;
          shown = TextOf(d, IDC_EDITUP_NAME);
          storedBeforeAnswer = Value(row, "累计积分");
          if (c.answer == IDYES) Press(d, IDOK);
          if (StillOpen(d)) Press(d, IDCANCEL);
        });
    RunLevels(scripts);
    EXPECT_EQ(closed, c.closed);
    if (!c.closed) {
      EXPECT_EQ(shown, c.nameShown);
      EXPECT_EQ(storedBeforeAnswer, "500");
    }
    if (c.answer) {
      ASSERT_EQ(boxes_->Calls().size(), 1u) << Boxes();
      EXPECT_EQ(boxes_->Calls()[0].caption, kOtherChangeCaption);
      EXPECT_EQ(boxes_->Calls()[0].text.substr(0, boxes_->Calls()[0].text.find("\n\n")),
                "在本程序读取这个卡类型之后，另一程序修改了其中的：\n    卡名");
    } else {
      EXPECT_EQ(Boxes(), "");
    }
    EXPECT_EQ(Value(row, "卡名") + "/" + Value(row, "累计积分"), c.stored);
    EXPECT_EQ(Value("select 卡名 as v from 会员卡 where 卡号='000000001'", "v"), c.cardLevel);
    EXPECT_EQ(g_CardLevels.FindRuleById(std::stoi(id))->strName.GetString(), Value(row, "卡名"));
  }
}

// Every field the level's save writes is compared in the save's
// transaction: the other desk changes that field alone at the moment this
// desk's save begins its transaction. The box names that field and nothing
// is written over it: loaded by 是, the next save stores the other desk's
// value.
TEST_F(CardLevelsDlgTest, EveryFieldTheSaveWritesIsComparedInItsTransaction) {
  struct Case {
    const char* field;
    const char* caption;  // as the rule dialog labels it
    const char* theirs;   // the other desk's value, as SQL
    const char* stored;
  } const cases[] = {
      {"卡名", "卡名", "'银牌'", "银牌"},
      {"累计积分", "累计积分", "700", "700"},
      {"介绍对数", "介绍对数", "7", "7"},
      {"一次消费大于", "一次消费大于或等于", "12000", "12000"},
  };
  std::set<std::string> written, listed;
  for (int c = 1; c < kColCardLevelCount; ++c) written.insert(g_ColCardLevel[c].szField);
  for (const Case& c : cases) listed.insert(c.field);
  EXPECT_EQ(listed, written);
  const std::string id = Value("select ID as v from 升级需求 where 卡名='银卡'", "v");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Run(("update 升级需求 set 卡名='银卡',累计积分=500,介绍对数=5,一次消费大于=10000 where ID=" + id).c_str());
    g_CardLevels.Load();
    boxes_->Clear();
    bool stored = false;
    DialogScripts scripts;
    scripts
        .Then([&](CWnd* d) {
          SelectRows(d, {0});  // 银卡, as listed
          Press(d, IDC_KALEIXING_EDIT);
          Press(d, IDCANCEL);
        })
        .Then([&](CWnd* d) {
          CString theirs;
          theirs.Format("update 升级需求 set %s=%s where ID=%s", c.field, c.theirs, id.c_str());
          apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), theirs.GetString());
          boxes_->QueueAnswer(IDYES);
          Press(d, IDOK);
          stored = other.Stored();
          if (StillOpen(d)) Press(d, IDOK);
          if (StillOpen(d)) Press(d, IDCANCEL);
        });
    RunLevels(scripts);
    EXPECT_TRUE(stored);
    EXPECT_EQ(Value(("select * from 升级需求 where ID=" + id).c_str(), c.field), c.stored);
    EXPECT_EQ(apptest::QuestionAsked(*boxes_), apptest::QuestionAbout("这个卡类型", c.caption));
  }
}

// Another program deletes the level this desk edits, or adds a level of the
// name this desk adds: the edit is told the level is gone (its input not
// stored) and the add is refused as a duplicate, instead of making the
// level anew or twice; each time the list shows the levels as stored.
TEST_F(CardLevelsDlgTest, ALevelAnotherProgramDeletedOrAddedIsNeitherMadeAnewNorDoubled) {
  AddCardRow("甲", "乙", "银卡", "000000001");
  apptest::OtherConnection other(dir_.File("db.mdb"));
  std::string afterEdit, afterAdd;
  bool editClosed = false;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        ASSERT_TRUE(other.Exec(u8"DELETE FROM 升级需求 WHERE 卡名='银卡';"
                               u8" INSERT INTO 升级需求 (卡名,累计积分,介绍对数,一次消费大于)"
                               u8" VALUES ('铂金卡',800,8,15000);"));
        SelectRows(d, {0});  // 银卡, as listed
        Press(d, IDC_KALEIXING_EDIT);
        afterEdit = Names(d);
        Press(d, IDC_KALEIXING_ADD);
        afterAdd = Names(d);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) { editClosed = !EnterRule(d, "银卡", "600", "6", "12000"); })
      .Then([&](CWnd* d) { EXPECT_TRUE(EnterRule(d, "铂金卡")); });
  RunLevels(scripts);
  EXPECT_TRUE(editClosed);
  EXPECT_EQ(afterEdit, "铂金卡 金卡 钻石卡 ");
  EXPECT_EQ(afterAdd, "铂金卡 金卡 钻石卡 ");
  EXPECT_EQ(Boxes(), std::string(DeletedElsewhereText("这个卡类型").GetString()) + "|卡名重复！|");
  EXPECT_EQ(Value("select count(*) as v from 升级需求 where 卡名='铂金卡'", "v"), "1");
  EXPECT_EQ(Value("select count(*) as v from 升级需求 where 卡名='银卡'", "v"), "0");
}

// The other program renamed the level this dialog lists: deleting it, with
// its cards, is refused, and the list shows the level as stored.
TEST_F(CardLevelsDlgTest, ALevelAnotherProgramChangedIsNotDeleted) {
  AddCardRow("甲", "乙", "银卡", "000000001");
  apptest::OtherConnection other(dir_.File("db.mdb"));
  std::string names, chosen;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    ASSERT_TRUE(other.Exec(u8"UPDATE 升级需求 SET 累计积分=600 WHERE 卡名='银卡'"));
    SelectRows(d, {0});
    Press(d, IDC_KALEIXING_DELETE);
    names = pagetest::ColumnTexts(*ListOf(d), 2);
    chosen = Chosen(d);
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  EXPECT_EQ(names, "600 1000 2000 ");
  // The level she chose stays chosen once the box is answered.
  EXPECT_EQ(chosen, "银卡 ");
  ASSERT_EQ(boxes_->Calls().size(), 2u) << Boxes();
  EXPECT_EQ(boxes_->Calls()[1].text, "另一程序已修改或删除了卡类型“银卡”，列表已重新读取，请核对后再操作!");
  EXPECT_EQ(boxes_->Calls()[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(Value("select count(*) as v from 升级需求", "v"), "3");
  EXPECT_EQ(Value("select count(*) as v from 会员卡", "v"), "1");
}

// Of two levels deleted at once, the second is compared with the level as
// the list showed it, not as the first one's deletion read the levels
// again: the other program's change to it keeps it, with its card.
TEST_F(CardLevelsDlgTest, OfTwoLevelsDeletedTogetherTheOneAnotherProgramChangedStays) {
  AddCardRow("甲", "乙", "银卡", "000000001");
  AddCardRow("丙", "丁", "金卡", "000000002");
  apptest::OtherConnection other(dir_.File("db.mdb"));
  std::string names, points, chosen;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    ASSERT_TRUE(other.Exec(u8"UPDATE 升级需求 SET 累计积分=1500 WHERE 卡名='金卡'"));
    SelectRows(d, {0, 1});
    Press(d, IDC_KALEIXING_DELETE);
    names = Names(d);
    points = pagetest::ColumnTexts(*ListOf(d), 2);
    chosen = Chosen(d);
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  EXPECT_EQ(names, "金卡 钻石卡 ");
  EXPECT_EQ(points, "1500 2000 ");
  EXPECT_EQ(chosen, "金卡 ");
  ASSERT_EQ(boxes_->Calls().size(), 2u) << Boxes();
  EXPECT_EQ(boxes_->Calls()[1].text, "另一程序已修改或删除了卡类型“金卡”，列表已重新读取，请核对后再操作!");
  EXPECT_EQ(boxes_->Calls()[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(Value("select count(*) as v from 升级需求 where 卡名='金卡' and 累计积分=1500", "v"), "1");
  EXPECT_EQ(Value("select count(*) as v from 升级需求 where 卡名='银卡'", "v"), "0");
  EXPECT_EQ(Value("select count(*) as v from 会员卡 where 卡名='金卡'", "v"), "1");
  EXPECT_EQ(Value("select count(*) as v from 会员卡 where 卡名='银卡'", "v"), "0");
}

// The levels read again after an add (the other desk's changes with them)
// keep the level the user clicked chosen, with the selection mark on it,
// the levels of fewer points above: Shift+End chooses from it to the end.
// A chosen level the other desk deleted is no longer chosen.
TEST_F(CardLevelsDlgTest, TheLevelsReadAgainKeepTheClickedLevelAndItsMark) {
  apptest::OtherConnection other(dir_.File("db.mdb"));
  auto chosen = [](CListCtrl* list) {
    std::string names;
    for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
      names += std::string(list->GetItemText(i, 1).GetString()) + " ";
    return names;
  };
  auto mark = [](CListCtrl* list) {
    const int row = list->GetSelectionMark();
    return row >= 0 ? std::string(list->GetItemText(row, 1).GetString()) : std::string("-");
  };
  std::string clicked, names, afterAdd, markAfterAdd, extended, afterDelete;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        CListCtrl* list = ListOf(d);
        listinput::ClickRow(*list, 1);
        clicked = chosen(list);
        ASSERT_TRUE(other.Exec(u8"insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('铁卡',50,1,100);"
                               u8"delete from 升级需求 where 卡名='银卡'"));
        Press(d, IDC_KALEIXING_ADD);
        names = Names(d);
        afterAdd = chosen(list);
        markAfterAdd = mark(list);
        // The rule dialog gone, the levels dialog is active again (in the
        // program nothing else may take it: the frame under it is disabled),
        // its focus on the list.
        ::SetActiveWindow(d->m_hWnd);
        listinput::Key(VK_END, platform::display::kModShift);
        extended = chosen(list);
        ASSERT_TRUE(other.Exec(u8"delete from 升级需求 where 卡名='钻石卡'"));
        Press(d, IDC_KALEIXING_ADD);
        afterDelete = chosen(list);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) { EXPECT_FALSE(EnterRule(d, "铜卡")); })
      .Then([&](CWnd* d) { EXPECT_FALSE(EnterRule(d, "锡卡")); });
  RunLevels(scripts);
  EXPECT_EQ(clicked, "金卡 ");
  EXPECT_EQ(names, "铜卡 铁卡 金卡 钻石卡 ");
  EXPECT_EQ(afterAdd, "金卡 ");
  EXPECT_EQ(markAfterAdd, "金卡");
  EXPECT_EQ(extended, "金卡 钻石卡 ");
  EXPECT_EQ(afterDelete, "金卡 ");
}

TEST_F(CardLevelsDlgTest, DeletingALevelRemovesItsCardsAndUnlinksCustomers) {
  AddCardRow("甲", "乙", "银卡", "000000001");
  AddCardRow("丙", "丁", "金卡", "000000002");
  AddCustomer("000000001", "银卡");
  AddCustomer("", "", "000000001");
  LoadAllCards();
  std::string names;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    SelectRows(d, {0});
    Press(d, IDC_KALEIXING_DELETE);
    names = Names(d);
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  EXPECT_EQ(names, "金卡 钻石卡 ");
  EXPECT_NE(Boxes().find("是否删除选定升级条件?"), std::string::npos);
  EXPECT_EQ(Value("select count(*) as v from 会员卡", "v"), "1");
  EXPECT_EQ(Value("select count(*) as v from list where 卡号<>'' or 推荐人卡号<>''", "v"), "0");
  EXPECT_EQ(Value("select count(*) as v from 升级需求", "v"), "2");
  EXPECT_EQ(g_CardLevels.FindRuleByName("银卡"), nullptr);
  EXPECT_EQ(page_->m_list.GetItemCount(), 1);  // the card page was reloaded
}

// Closing recomputes every card only after a change; a cancelled add
// still marks the upgrade flags for recomputation.
TEST_F(CardLevelsDlgTest, ClosingRecomputesOnlyAfterAChange) {
  AddCardRow("甲", "乙", "银卡", "000000001", "", 55);
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        Press(d, IDC_KALEIXING_ADD);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) { Press(d, IDCANCEL); });
  RunLevels(scripts);
  EXPECT_EQ(RecalcFlag(), "1");
  EXPECT_EQ(Value("select 积分 as v from 会员卡", "v"), "55");  // nothing recomputed

  DialogScripts change;
  change
      .Then([&](CWnd* d) {
        Press(d, IDC_KALEIXING_ADD);
        Press(d, IDOK);
      })
      .Then([&](CWnd* d) { EXPECT_FALSE(EnterRule(d, "铜卡", "0", "0", "0")); });
  RunLevels(change);
  EXPECT_EQ(Value("select 积分 as v from 会员卡", "v"), "0");
  EXPECT_NE(g_CardLevels.FindRuleByName("铜卡"), nullptr);
}

TEST_F(CardLevelsDlgTest, LowerLevelCardIsDueForHigherButNeverTheReverse) {
  Run("delete from 升级需求");
  Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('A',500,10,10000)");
  Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('B',200,5,5000)");
  g_CardLevels.Load();
  CardLevelRule card;
  card.strName = "B";
  card.nSingleSpend = 3000;
  card.nPoints = 600;
  CString target;
  EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, false), 1);
  EXPECT_EQ(target, "A");
  card.strName = "A";
  card.nPoints = 100000;
  EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, false), 0);
}

}  // namespace
}  // namespace cardtest

namespace cardtest {
namespace {

// A level whose own row was not written leaves the level table as it was
// and says so; the rule dialog stays open.
TEST_F(CardLevelsDlgTest, UnwrittenLevelRowsChangeNothing) {
  AddCardRow("甲", "乙", "银卡", "000000001");
  RefuseWrites("INSERT", u8"升级需求");
  RefuseWrites("UPDATE", u8"升级需求");
  RefuseWrites("DELETE", u8"升级需求");
  bool addOpen = false, editOpen = false;
  std::string names;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        Press(d, IDC_KALEIXING_ADD);
        SelectRows(d, {1});  // 金卡
        Press(d, IDC_KALEIXING_EDIT);
        SelectRows(d, {0});  // 银卡
        Press(d, IDC_KALEIXING_DELETE);
        names = Names(d);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) { addOpen = EnterRule(d, "铜卡"); })
      .Then([&](CWnd* d) { editOpen = EnterRule(d, "黄金卡"); });
  RunLevels(scripts);
  EXPECT_TRUE(addOpen);
  EXPECT_TRUE(editOpen);
  EXPECT_EQ(names, "银卡 金卡 钻石卡 ");
  EXPECT_NE(Boxes().find("保存失败!|保存失败!|"), std::string::npos) << Boxes();
  EXPECT_EQ(Boxes().substr(Boxes().size() - std::string("保存失败!|").size()), "保存失败!|");
  EXPECT_EQ(g_CardLevels.m_nCount, 3);
  EXPECT_EQ(g_CardLevels.FindRuleByName("铜卡"), nullptr);
  EXPECT_NE(g_CardLevels.FindRuleByName("金卡"), nullptr);
  EXPECT_NE(g_CardLevels.FindRuleByName("银卡"), nullptr);
  EXPECT_EQ(Value("select count(*) as v from 会员卡", "v"), "1");
}

TEST_F(CardLevelsDlgTest, UnwrittenRateKeepsTheOldRateAndRecomputesNothing) {
  AddCardRow("张三", "李四", "银卡", "000000001", "", 5);
  Run("insert into list (先生姓名,卡号,卡名称,套系金额) values ('a','000000001','银卡',5000)");
  RefuseWrites("UPDATE", u8"dbset");
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    d->SetDlgItemText(IDC_SETDUIHUAN_RATE, "50");
    Press(d, IDOK);
  });
  dlg_setduihuan dlg;
  dlg.DoModal();
  EXPECT_EQ(Boxes(), "保存失败!|");
  EXPECT_EQ(g_CardLevels.GetRate(), 100);
  EXPECT_EQ(Value("select 积分 as v from 会员卡", "v"), "5");
}

// Start-up read the levels while another program held the database: the
// dialog reads them again when it opens and, while that fails too, says so
// and closes; once the table answers it lists the stored levels.
TEST_F(CardLevelsDlgTest, LevelsThatCouldNotBeReadAreReadAgainWhenTheDialogOpens) {
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(g_CardLevels.Load());
    DialogScripts scripts;
    scripts.Then([](CWnd* d) { Press(d, IDCANCEL); });  // should it open
    dlg_kaleixing dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(scripts.Ran(), 0);
    EXPECT_EQ(Boxes(), std::string(apptest::kBusyReadText) + "|");
  }
  std::string names;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    names = Names(d);
    Press(d, IDCANCEL);
  });
  RunLevels(scripts);
  EXPECT_EQ(names, "银卡 金卡 钻石卡 ");
}

}  // namespace
}  // namespace cardtest
