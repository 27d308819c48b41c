// The staff and lookup lists' editors over the template database: the
// name rules in their order, the capacity, rights, deleting with its
// confirmation, the tabs and the two lookup lists, refused writes, a busy
// database and lists that could not be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/page_globals.h"
#include "app/tests/held_database.h"
#include "records/lookup_list_dlg.h"
#include "records/staff_lists.h"
#include "records/staff_tabs_dlg.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;
using cataloguetest::Caption;
using cataloguetest::Text;
using Boxes = std::vector<std::string>;
using Names = std::vector<std::string>;

constexpr int kShop = 0;
constexpr int kProof = 4;

class StaffListDialogTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    g_pStaffLists = AllocateStaffLists();
    for (int i = 0; i < kStaffListCount; ++i) LoadStaffList(&g_pStaffLists[i], i);
  }
  void TearDown() override {
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    CatalogueTest::TearDown();
  }
  static Names Record(int index) {
    const StaffList& l = g_pStaffLists[index];
    return Names(l.strNames, l.strNames + l.nCount);
  }
  static Names Table(int index) {
    StaffList fresh;
    LoadStaffList(&fresh, index);
    return Names(fresh.strNames, fresh.strNames + fresh.nCount);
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
  // Runs the tabs at `tab`; body gets the shown editor.
  void RunTabs(int tab, const std::function<void(dlg_bumenmain*, dlg_menshi*)>& body) {
    dlg_bumenmain dialog;
    dialog.m_nCurrentTab = tab;
    RunModal<dlg_bumenmain>(dialog, [&](dlg_bumenmain* d) { body(d, d->m_pEditors[tab]); });
  }
  static bool Shown(CWnd* w) { return (w->GetStyle() & WS_VISIBLE) != 0; }
  static void Select(dlg_menshi* e, const char* name) { e->m_names.SetCurSel(e->m_names.FindStringExact(-1, name)); }
};

TEST_F(StaffListDialogTest, NamesAreCheckedInOrderAndAddedToRecordBoxAndTable) {
  struct Case {
    const char* name;
    const char* message;  // null: added
  } const cases[] = {
      {"|", "添加失败，名字不能包含 |"},  // before the length
      {"张|三", "添加失败，名字不能包含 |"},
      {"一二三四五六", "添加失败，名字过长!"},
      {"a", "添加失败，名字过短!"},
      {"张", nullptr},  // one Chinese character: 2 bytes
      {"一二三四五", nullptr},
      {"O'Neil", nullptr},
      {"张", "添加失败，名字重复!"},
  };
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    EXPECT_EQ(Text(e, IDOK), "(&A)添加门市");
    EXPECT_EQ(Text(e, IDC_MENSHI_DELETE), "(&D)删除门市");
    EXPECT_EQ(Text(e, IDC_MENSHI_GROUP), "门市列表");
    for (const Case& c : cases) {
      std::string title;
      Answer(c.name, &title);
      e->OnAdd();
      EXPECT_EQ(title, "添加门市");
      EXPECT_EQ(TakeBoxes(), c.message ? Boxes{c.message} : Boxes{}) << c.name;
    }
    EXPECT_EQ(Box(e->m_names), (Names{"O'Neil", "一二三四五", "张"}));
    // The quote goes through the delete too.
    Select(e, "O'Neil");
    boxes_->QueueAnswer(IDYES);
    e->OnDelete();
  });
  EXPECT_EQ(Record(kShop), (Names{"张", "一二三四五"}));
  EXPECT_EQ(Table(kShop), Record(kShop));
  EXPECT_TRUE(Record(1).empty());  // the other lists stay as they were
}

// Another program on the same file added the name after this list was
// read: the add is refused as a duplicate instead of storing it twice, and
// the list shows the stored name.
TEST_F(StaffListDialogTest, ANameAnotherProgramAddedMeanwhileIsNotStoredTwice) {
  apptest::OtherConnection other(dir_.File("db.mdb"));
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    ASSERT_TRUE(other.Exec(u8"INSERT INTO 门市 (名字) VALUES ('张')"));
    Answer("张");
    e->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，名字重复!"});
    EXPECT_EQ(Box(e->m_names), Names{"张"});
  });
  EXPECT_EQ(Table(kShop), Names{"张"});
  EXPECT_EQ(Record(kShop), Names{"张"});
}

TEST_F(StaffListDialogTest, AFullListIsRefusedBeforeTheInput) {
  for (int i = 0; i < kStaffListCapacity; ++i) {
    CString sql;
    sql.Format("insert into 门市 (名字) values ('人%d')", i);
    Run(sql);
  }
  LoadStaffList(&g_pStaffLists[kShop], kShop);
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    const size_t opened = script_->Dialogs().size();
    e->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，人员上限!"});
    EXPECT_EQ(script_->Dialogs().size(), opened);
  });
}

// Another program takes the list's last room after this list was read:
// the add here is refused as full instead of storing a name no list would
// ever read, and the list shows the names as stored.
TEST_F(StaffListDialogTest, TheLastRoomAnotherProgramTookMeanwhileIsNotFilledTwice) {
  for (int i = 0; i < kStaffListCapacity - 1; ++i) {
    CString sql;
    sql.Format("insert into 门市 (名字) values ('人%02d')", i);
    Run(sql);
  }
  LoadStaffList(&g_pStaffLists[kShop], kShop);
  apptest::OtherConnection other(dir_.File("db.mdb"));
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    ASSERT_TRUE(other.Exec(u8"INSERT INTO 门市 (名字) VALUES ('张')"));
    Answer("李");
    e->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，人员上限!"});
    EXPECT_EQ(e->m_names.GetCount(), kStaffListCapacity);
    EXPECT_GE(e->m_names.FindStringExact(-1, "张"), 0);
  });
  EXPECT_EQ(Rows("select * from 门市"), kStaffListCapacity);
  EXPECT_EQ(Record(kShop), Table(kShop));
}

// The names read again when the other desk took the list's last room: the
// chosen name stays chosen and the first name in view stays first, though
// a name came in above them; a chosen name the other desk deleted is no
// longer chosen after the next read, and the view stays.
TEST_F(StaffListDialogTest, TheNamesReadAgainKeepTheChosenNameAndTheView) {
  for (int i = 0; i < kStaffListCapacity - 1; ++i) {
    CString sql;
    sql.Format("insert into 门市 (名字) values ('人%02d')", i);
    Run(sql);
  }
  LoadStaffList(&g_pStaffLists[kShop], kShop);
  apptest::OtherConnection other(dir_.File("db.mdb"));
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    auto text = [e](int i) {
      if (i < 0) return std::string("-");
      CString t;
      e->m_names.GetText(i, t);
      return std::string(t.GetString());
    };
    Select(e, "人10");
    e->m_names.SetTopIndex(e->m_names.FindStringExact(-1, "人05"));
    ASSERT_EQ(text(e->m_names.GetTopIndex()), "人05");
    ASSERT_TRUE(other.Exec(u8"INSERT INTO 门市 (名字) VALUES ('丁')"));
    Answer("李");
    e->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，人员上限!"});
    EXPECT_EQ(text(0), "丁");
    EXPECT_EQ(text(e->m_names.GetCurSel()), "人10");
    EXPECT_EQ(text(e->m_names.GetTopIndex()), "人05");

    ASSERT_TRUE(other.Exec(u8"DELETE FROM 门市 WHERE 名字='人10'; INSERT INTO 门市 (名字) VALUES ('丙')"));
    boxes_->QueueAnswer(IDYES);
    e->OnDelete();
    EXPECT_EQ(TakeBoxes().size(), 2u);
    EXPECT_EQ(text(0), "丙");
    EXPECT_EQ(e->m_names.FindStringExact(-1, "人10"), LB_ERR);
    EXPECT_EQ(e->m_names.GetCurSel(), LB_ERR);
    EXPECT_EQ(text(e->m_names.GetTopIndex()), "人05");
  });
}

TEST_F(StaffListDialogTest, DeletingAsksAndKeepsTheOthersInOrder) {
  for (const char* name : {"甲甲", "乙乙", "丙丙", "丁丁"}) {
    CString sql;
    sql.Format("insert into 摄影师 (名字) values ('%s')", name);
    Run(sql);
  }
  constexpr int kPhotographer = 3;
  LoadStaffList(&g_pStaffLists[kPhotographer], kPhotographer);
  RunTabs(kPhotographer, [&](dlg_bumenmain*, dlg_menshi* e) {
    e->OnDelete();
    EXPECT_EQ(TakeBoxes(), Boxes{"没有选择记录!"});
    Select(e, "乙乙");
    boxes_->QueueAnswer(IDNO);
    e->OnDelete();
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].text, "确认删除吗？");
    EXPECT_EQ(boxes_->Calls()[0].caption, "等待您的确认");
    EXPECT_EQ(boxes_->Calls()[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    TakeBoxes();
    EXPECT_EQ(Record(kPhotographer).size(), 4u);
    boxes_->QueueAnswer(IDYES);
    e->OnDelete();
    EXPECT_EQ(Box(e->m_names).size(), 3u);
  });
  EXPECT_EQ(Record(kPhotographer), (Names{"甲甲", "丙丙", "丁丁"}));
  EXPECT_EQ(Table(kPhotographer), Record(kPhotographer));
}

TEST_F(StaffListDialogTest, WithoutTheRightNothingChanges) {
  g_dwRights = kRightLoggedIn;
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    e->OnAdd();
    e->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"添加失败，没有编辑权限!", "删除失败，没有编辑权限!"}));
  });
}

TEST_F(StaffListDialogTest, ARefusedWriteChangesNothing) {
  Run("insert into 门市 (名字) values ('甲甲')");
  LoadStaffList(&g_pStaffLists[kShop], kShop);
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    Run("drop table 门市");
    Answer("乙乙");
    e->OnAdd();
    Select(e, "甲甲");
    boxes_->QueueAnswer(IDYES);
    e->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"保存失败!", "确认删除吗？", "保存失败!"}));
    EXPECT_EQ(Box(e->m_names), Names{"甲甲"});
  });
  EXPECT_EQ(Record(kShop), Names{"甲甲"});
}

// The tabs follow the lists; switching shows another editor and reads
// nothing (a row added to a table meanwhile does not appear).
TEST_F(StaffListDialogTest, TheTabsOpenAtTheirListAndSwitchWithoutReading) {
  RunTabs(kProof, [&](dlg_bumenmain* d, dlg_menshi* e) {
    EXPECT_EQ(Caption(d), "部门管理");
    ASSERT_EQ(d->m_tabs.GetItemCount(), kStaffTabCount);
    EXPECT_EQ(d->m_tabs.GetCurSel(), kProof);
    EXPECT_EQ(Text(e, IDC_MENSHI_GROUP), "看样师列表");
    for (int i = 0; i < kStaffTabCount; ++i)
      EXPECT_EQ(Shown(d->m_pEditors[i]), i == kProof) << i;
    Run("insert into 化妆师 (名字) values ('新人')");
    d->m_tabs.SetCurSel(1);
    NMHDR nm{d->m_tabs.m_hWnd, IDC_BUMENMAIN_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    d->SendMessage(WM_NOTIFY, IDC_BUMENMAIN_TABS, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(d->m_nCurrentTab, 1);
    EXPECT_TRUE(Shown(d->m_pEditors[1]));
    EXPECT_FALSE(Shown(d->m_pEditors[kProof]));
    EXPECT_EQ(d->m_pEditors[1]->m_names.GetCount(), 0);
  });
}

// Every tab's caption shows whole and no editor lies over the tab rows;
// the editor's buttons and list lie inside the window.
TEST_F(StaffListDialogTest, TheEditorsLieBelowWholeTabs) {
  RunTabs(kShop, [&](dlg_bumenmain* d, dlg_menshi* e) {
    CRect tabsClient;
    d->m_tabs.GetClientRect(&tabsClient);
    CRect editor;
    e->GetWindowRect(&editor);
    for (int i = 0; i < kStaffTabCount; ++i) {
      CRect tab;
      ASSERT_TRUE(d->m_tabs.GetItemRect(i, &tab));
      EXPECT_LE(tab.right, tabsClient.right) << "tab " << i;
      d->m_tabs.ClientToScreen(&tab);
      CRect both;
      EXPECT_FALSE(both.IntersectRect(&tab, &editor)) << "tab " << i;
    }
    // Nor over the tab control's frame.
    CRect body;
    d->m_tabs.GetWindowRect(&body);
    d->m_tabs.AdjustRect(FALSE, &body);
    CRect within;
    within.IntersectRect(&editor, &body);
    EXPECT_EQ(within, editor) << "the editor lies inside the tabs' frame";
    CRect client;
    d->GetClientRect(&client);
    d->ClientToScreen(&client);
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDC_MENSHI_DELETE),
                    static_cast<UINT>(IDC_MENSHI_NAMES), static_cast<UINT>(IDC_MENSHI_GROUP)}) {
      CRect control, inside;
      e->GetDlgItem(id)->GetWindowRect(&control);
      inside.IntersectRect(&control, &client);
      EXPECT_EQ(inside, control) << "control " << id;
    }
  });
}

// The add and delete buttons show their whole captions on every tab (the
// longest name the longest caption) and lie inside their editor.
TEST_F(StaffListDialogTest, EveryButtonShowsItsWholeCaption) {
  RunTabs(kShop, [&](dlg_bumenmain* d, dlg_menshi*) {
    for (int i = 0; i < kStaffTabCount; ++i) {
      dlg_menshi* e = d->m_pEditors[i];
      CRect editor;
      e->GetClientRect(&editor);
      for (CButton* b : {&e->m_add, &e->m_delete}) {
        CString caption;
        b->GetWindowText(caption);
        CClientDC dc(b);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(b->SendMessage(WM_GETFONT)));
        CRect text(0, 0, 0, 0);
        dc.DrawText(caption, &text, DT_CALCRECT | DT_SINGLELINE);
        ::SelectObject(dc.GetSafeHdc(), old);
        CRect button;
        b->GetWindowRect(&button);
        e->ScreenToClient(&button);
        EXPECT_GE(button.Width(), text.Width() + 8) << caption.GetString();
        CRect inside;
        inside.IntersectRect(&button, &editor);
        EXPECT_EQ(inside, button) << caption.GetString();
      }
    }
  });
}

TEST_F(StaffListDialogTest, TheLookupListsEditTheirOwnRecords) {
  struct Case {
    const char* title;
    int selector;
    int record;
  } const cases[] = {{"客户来源", kLookupSources, kStaffListSources},
                     {"其它服务", kLookupServices, kStaffListServices}};
  for (const Case& c : cases) {
    const size_t before = Record(c.record).size();
    dlg_kehulaiyuan dialog;
    dialog.m_strTitle = c.title;
    dialog.m_nSelector = c.selector;
    RunModal<dlg_kehulaiyuan>(dialog, [&](dlg_kehulaiyuan* d) {
      EXPECT_EQ(Caption(d), c.title);
      EXPECT_EQ(d->m_editor.m_nList, c.record);
      EXPECT_TRUE(Shown(&d->m_editor));
      EXPECT_EQ(static_cast<size_t>(d->m_editor.m_names.GetCount()), before);
      // The dialog's own template is smaller than the editor's: the editor's
      // buttons and list still lie wholly inside the window.
      CRect client;
      d->GetClientRect(&client);
      d->ClientToScreen(&client);
      for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDC_MENSHI_DELETE),
                      static_cast<UINT>(IDC_MENSHI_NAMES)}) {
        CRect control, inside;
        d->m_editor.GetDlgItem(id)->GetWindowRect(&control);
        inside.IntersectRect(&control, &client);
        EXPECT_EQ(inside, control) << c.title << " control " << id;
      }
      Answer("新条目");
      d->m_editor.OnAdd();
      EXPECT_EQ(TakeBoxes(), Boxes{});
    });
    EXPECT_EQ(Record(c.record).size(), before + 1) << c.title;
    EXPECT_EQ(Record(c.record).back(), "新条目");
    EXPECT_EQ(Table(c.record), Record(c.record));
  }
}

TEST_F(StaffListDialogTest, ABusyDatabaseIsSaidAndChangesNothing) {
  Run("insert into 门市 (名字) values ('甲甲')");
  LoadStaffList(&g_pStaffLists[kShop], kShop);
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    Answer("乙乙");
    e->OnAdd();
    Select(e, "甲甲");
    boxes_->QueueAnswer(IDYES);
    e->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{apptest::kBusySaveText, "确认删除吗？", apptest::kBusySaveText}));
    EXPECT_EQ(Box(e->m_names), Names{"甲甲"});
  });
  EXPECT_EQ(Record(kShop), Names{"甲甲"});
  EXPECT_EQ(Table(kShop), Record(kShop));
}

// The customer page read the lists while another program held the
// database: each list is empty and marked, the tabs and the lookup dialog
// read their lists again when they open and, while that fails too, say so
// and close; once the tables answer they show the stored names, and a
// stored name is refused as taken.
TEST_F(StaffListDialogTest, ListsThatCouldNotBeReadAreReadAgainWhenTheirDialogOpens) {
  Run("insert into 门市 (名字) values ('甲甲')");
  Run("insert into 客户来源 (名字) values ('展会')");
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    for (int i = 0; i < kStaffListCount; ++i) EXPECT_FALSE(LoadStaffList(&g_pStaffLists[i], i)) << i;
    EXPECT_TRUE(g_pStaffLists[kShop].bReadFailed);
    EXPECT_TRUE(Record(kShop).empty());
    dlg_bumenmain tabs;
    EXPECT_EQ(tabs.DoModal(), IDCANCEL);  // an opened one is closed by the script
    dlg_kehulaiyuan sources;
    sources.m_strTitle = "客户来源";
    sources.m_nSelector = kLookupSources;
    EXPECT_EQ(sources.DoModal(), IDCANCEL);
    EXPECT_EQ(TakeBoxes(), (Boxes{apptest::kBusyReadText, apptest::kBusyReadText}));
  }
  RunTabs(kShop, [&](dlg_bumenmain*, dlg_menshi* e) {
    EXPECT_EQ(Box(e->m_names), Names{"甲甲"});
    Answer("甲甲");
    e->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"添加失败，名字重复!"});
  });
  dlg_kehulaiyuan sources;
  sources.m_strTitle = "客户来源";
  sources.m_nSelector = kLookupSources;
  RunModal<dlg_kehulaiyuan>(sources, [&](dlg_kehulaiyuan* d) {
    const Names shown = Box(d->m_editor.m_names);
    EXPECT_EQ(shown.size(), Table(kStaffListSources).size());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "展会"), shown.end());
  });
  EXPECT_EQ(TakeBoxes(), Boxes{});
  EXPECT_EQ(Table(kShop), Names{"甲甲"});
  EXPECT_FALSE(g_pStaffLists[kStaffListSources].bReadFailed);
}

}  // namespace
