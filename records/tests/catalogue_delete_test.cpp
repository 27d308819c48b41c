// The catalogue dialogs' deletes when the other desk (a second connection
// on the same file) changed or deleted the entry after this desk read it:
// a delete of an entry it changed asks again, naming what changed (是
// deletes it anyway, 否 keeps it and shows it as stored), and an entry it
// deleted is said.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/costume_tree.h"
#include "app/package_store.h"
#include "app/startup_data.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "platform/base/codepage.h"
#include "records/costume_manager_dlg.h"
#include "records/package_dlg.h"
#include "records/product_catalog.h"
#include "records/product_picker_dlg.h"
#include "records/scenic_spots_dlg.h"
#include "records/staff_list_dlg.h"
#include "records/staff_lists.h"
#include "records/staff_tabs_dlg.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;
using Boxes = std::vector<std::string>;

// The item of a tree with that text among `first` and its siblings, and
// below them, depth first; null when none.
HTREEITEM FindItemFrom(CTreeCtrl& tree, const char* text, HTREEITEM first) {
  for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
    if (tree.GetItemText(item) == text) return item;
    if (HTREEITEM found = FindItemFrom(tree, text, tree.GetChildItem(item))) return found;
  }
  return nullptr;
}
HTREEITEM FindItem(CTreeCtrl& tree, const char* text) { return FindItemFrom(tree, text, tree.GetRootItem()); }

// Every item's text, depth first, joined by " ".
std::string TreeTextsFrom(CTreeCtrl& tree, HTREEITEM first) {
  std::string out;
  for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
    out += std::string(out.empty() ? "" : " ") + tree.GetItemText(item).GetString();
    const std::string below = TreeTextsFrom(tree, tree.GetChildItem(item));
    if (!below.empty()) out += " " + below;
  }
  return out;
}
std::string TreeTexts(CTreeCtrl& tree) { return TreeTextsFrom(tree, tree.GetRootItem()); }

std::string ListTexts(CListBox& box) {
  std::string out;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetText(i, text);
    out += std::string(out.empty() ? "" : " ") + text.GetString();
  }
  return out;
}

std::string LineTexts(CListCtrl& list) {
  std::string out;
  for (int i = 0; i < list.GetItemCount(); ++i)
    out += std::string(out.empty() ? "" : " ") + list.GetItemText(i, 1).GetString() + "x" +
           list.GetItemText(i, 2).GetString();
  return out;
}

class CatalogueDeleteTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    g_pPackageStore = new CPackageStore;
    g_pCostumeTree = new CCostumeTree;
    g_pStaffLists = AllocateStaffLists();
    Run("insert into 套系 (名字) values ('浪漫套系')");
    const CString package = Value("select ID from 套系 where 名字='浪漫套系'", "ID").c_str();
    Run("insert into 套系内容 (名称,数量,所属套系) values ('照片','35'," + package + ")");
    Run("insert into 套系内容 (名称,数量,所属套系) values ('水晶相册','1'," + package + ")");
    Run("insert into 产品类型 (名称) values ('相册')");
    Run("insert into 产品 (名称,所属类型) select '水晶相册',ID from 产品类型");
    Run("insert into 服装类别 (名称) values ('婚纱')");
    Run("insert into 服装区域 (名称,所属类别) select 'A区',ID from 服装类别");
    Run("insert into 服装 (编号,服式,所属区域) select 'W01',1,ID from 服装区域");
    Run("insert into 门市 (名字) values ('小周')");
    Run("insert into 外景地 (景点) values ('海滨公园')");
    // As the desk read them at its start.
    g_pPackageStore->Load();
    g_pCostumeTree->Load();
    for (int i = 0; i < kStaffListCount; ++i) LoadStaffList(&g_pStaffLists[i], i);
    LoadScenicSpots();
    g_ProductCatalog.Load();
  }
  void TearDown() override {
    g_ProductCatalog.Clear();
    g_ScenicSpots.clear();
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    delete g_pPackageStore;
    g_pPackageStore = nullptr;
    CatalogueTest::TearDown();
  }
  void Other(const char8_t* sql) { ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb")).Exec(sql)); }

  // One delete in a catalogue dialog: opens it, lets the other desk run
  // `otherDesk`, deletes (the answers queued), and answers what the dialog
  // lists afterwards.
  struct Step {
    std::function<std::string(const std::function<void(CWnd*)>& body)> open;
    std::function<void(CWnd*)> remove;
    std::function<std::string(CWnd*)> listed;
  };
  // With `atBegin` the other desk stores at the moment the delete begins
  // its transaction, after this desk's question whether to delete.
  std::string DeleteAfter(const Step& step, const char8_t* otherDesk, std::vector<int> answers,
                          bool atBegin = false) {
    return step.open([&](CWnd* d) {
      for (int answer : answers) boxes_->QueueAnswer(answer);
      if (!atBegin) {
        Other(otherDesk);
        step.remove(d);
        return;
      }
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), platform::Utf8ToGbk(reinterpret_cast<const char*>(otherDesk)));
      step.remove(d);
      EXPECT_TRUE(other.Stored());
    });
  }
  void ExpectChangedEntriesAskedAbout(bool atBegin);
  template <class Dialog>
  std::string RunAndRead(const std::function<void(CWnd*)>& body, const std::function<std::string(Dialog*)>& read) {
    Dialog dialog;
    std::string shown;
    RunModal<Dialog>(dialog, [&](Dialog* d) {
      body(d);
      shown = read(d);
    });
    return shown;
  }

  Step Packages() {
    return {[this](auto body) {
              return RunAndRead<dlg_taoxi>(body, [](dlg_taoxi* d) {
                CString box;
                d->m_packages.GetWindowText(box);
                return std::string(box.GetString()) + ": " + LineTexts(d->m_lines);
              });
            },
            [](CWnd* d) { static_cast<dlg_taoxi*>(d)->OnDeletePackage(); }, nullptr};
  }
  Step Lines() {
    return {Packages().open,
            [](CWnd* w) {
              auto* d = static_cast<dlg_taoxi*>(w);
              d->m_lines.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
              d->OnDeleteLines();
            },
            nullptr};
  }
  Step Products(const char* item) {
    return {[this](auto body) {
              return RunAndRead<dlg_cptree>(body, [](dlg_cptree* d) { return TreeTexts(d->m_tree); });
            },
            [item](CWnd* w) {
              auto* d = static_cast<dlg_cptree*>(w);
              d->m_tree.SelectItem(FindItem(d->m_tree, item));
              d->OnDelete();
            },
            nullptr};
  }
  Step Costumes(const char* item) {
    return {[this](auto body) {
              return RunAndRead<dlg_fuzhuang_m>(body, [](dlg_fuzhuang_m* d) { return TreeTexts(d->m_tree); });
            },
            [item](CWnd* w) {
              auto* d = static_cast<dlg_fuzhuang_m*>(w);
              d->m_tree.SelectItem(FindItem(d->m_tree, item));
              d->OnDelete();
            },
            nullptr};
  }
  Step Staff() {
    return {[this](auto body) {
              return RunAndRead<dlg_bumenmain>(body, [](dlg_bumenmain* d) { return ListTexts(d->m_pEditors[0]->m_names); });
            },
            [](CWnd* w) {
              dlg_menshi* editor = static_cast<dlg_bumenmain*>(w)->m_pEditors[0];
              editor->m_names.SetCurSel(0);
              editor->OnDelete();
            },
            nullptr};
  }
  Step Spots() {
    return {[this](auto body) {
              return RunAndRead<dlg_JingQu_M>(body, [](dlg_JingQu_M* d) { return ListTexts(d->m_names); });
            },
            [](CWnd* w) {
              auto* d = static_cast<dlg_JingQu_M*>(w);
              d->m_names.SetCurSel(0);
              d->OnDelete();
            },
            nullptr};
  }
};

// An entry the other desk changed since this desk read it: the delete asks
// about it, naming the change; 否 keeps it, shown as stored, and 是 deletes
// it with the other desk's change.
void CatalogueDeleteTest::ExpectChangedEntriesAskedAbout(bool atBegin) {
  struct Case {
    const char* name;
    Step step;
    const char8_t* otherDesk;
    int answer;
    const char* fields;    // the question's list of what changed
    const char* listed;    // what the dialog lists after the delete
    const char* stored;    // the entry's rows, counted after it
  };
  const Case cases[] = {
      {"a package given a line, kept", Packages(),
       u8"insert into 套系内容 (名称,数量,所属套系) select '放大框B','2',ID from 套系", IDNO, "套系内容",
       "浪漫套系: 照片x35 水晶相册x1 放大框Bx2", "select * from 套系"},
      {"a line given another quantity, deleted", Lines(), u8"update 套系内容 set 数量='2' where 名称='水晶相册'",
       IDYES, "数量", "浪漫套系: 照片x35 放大框Bx2", "select * from 套系内容 where 名称='水晶相册'"},
      {"a product renamed, kept", Products("水晶相册"), u8"update 产品 set 名称='水晶相册A'", IDNO, "产品名称",
       "相册 水晶相册A", "select * from 产品"},
      {"a product type given a product, deleted", Products("相册"),
       u8"insert into 产品 (名称,所属类型) select '放大框',ID from 产品类型", IDYES, "其中的产品", "",
       "select * from 产品类型"},
      {"a costume's style changed, kept", Costumes("W01"), u8"update 服装 set 服式=2", IDNO, "服式",
       "所有服装 婚纱 A区 W01", "select * from 服装"},
      {"an area given a costume, kept", Costumes("A区"),
       u8"insert into 服装 (编号,服式,所属区域) select 'W02',1,ID from 服装区域", IDNO, "其中的服装",
       "所有服装 婚纱 A区 W01 W02", "select * from 服装区域"},
      {"a category given an area, deleted", Costumes("婚纱"),
       u8"insert into 服装区域 (名称,所属类别) select 'B区',ID from 服装类别", IDYES, "其中的区域", "所有服装",
       "select * from 服装类别"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string listed = DeleteAfter(c.step, c.otherDesk, {IDOK, c.answer}, atBegin);
    const Boxes boxes = TakeBoxes();
    EXPECT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    if (boxes.size() != 2) continue;
    EXPECT_NE(boxes[1].find(std::string("另一程序修改了其中的：\n    ") + c.fields + "\n"), std::string::npos)
        << boxes[1];
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(Rows(c.stored), c.answer == IDYES ? 0 : 1);
  }
}

TEST_F(CatalogueDeleteTest, AnEntryTheOtherDeskChangedIsAskedAboutBeforeItIsDeleted) {
  ExpectChangedEntriesAskedAbout(false);
}

// The same change stored as the delete begins its transaction: the delete
// compares in it, and so sees the change.
TEST_F(CatalogueDeleteTest, AnEntryTheOtherDeskChangedAsTheDeleteBeganIsAskedAbout) {
  ExpectChangedEntriesAskedAbout(true);
}

// An entry the other desk moved elsewhere (a product to another type, a
// costume to another area, an area to another category, a package's line
// to another package) as the delete began: the place it stood in is the entry's as much as its name, and
// the delete asks, naming it; 否 keeps it, shown where it is stored.
TEST_F(CatalogueDeleteTest, AnEntryTheOtherDeskMovedElsewhereIsAskedAbout) {
  const struct {
    const char* name;
    Step step;
    const char8_t* otherDesk;
    const char* fields;
    const char* listed;
    const char* stored;
  } cases[] = {
      {"a product", Products("水晶相册"),
       u8"insert into 产品类型 (名称) values ('相框');"
       u8"update 产品 set 所属类型=(select max(ID) from 产品类型)",
       "所属类型", "相册 相框 水晶相册", "select * from 产品"},
      {"a costume", Costumes("W01"),
       u8"insert into 服装区域 (名称,所属类别) select 'B区',ID from 服装类别;"
       u8"update 服装 set 所属区域=(select max(ID) from 服装区域)",
       "所属区域", "所有服装 婚纱 A区 B区 W01", "select * from 服装"},
      {"an area", Costumes("A区"),
       u8"insert into 服装类别 (名称) values ('礼服');"
       u8"update 服装区域 set 所属类别=(select max(ID) from 服装类别) where 名称='A区'",
       "所属类别", "所有服装 婚纱 B区 W01 礼服 A区", "select * from 服装区域 where 名称='A区'"},
      {"a package's line", Lines(),
       u8"insert into 套系 (名字) values ('唯美套系');"
       u8"update 套系内容 set 所属套系=(select max(ID) from 套系) where 名称='水晶相册'",
       "所属套系", "浪漫套系: 照片x35", "select * from 套系内容 where 名称='水晶相册'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string listed = DeleteAfter(c.step, c.otherDesk, {IDOK, IDNO}, true);
    const Boxes boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[1].find(std::string("另一程序修改了其中的：\n    ") + c.fields + "\n"), std::string::npos)
        << boxes[1];
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(Rows(c.stored), 1);
  }
}

// An entry the other desk deleted since this desk read it: the delete says
// so, and the dialog lists what is stored.
TEST_F(CatalogueDeleteTest, AnEntryTheOtherDeskDeletedIsSaid) {
  struct Case {
    const char* name;
    Step step;
    const char8_t* otherDesk;
    std::vector<int> answers;
    const char* what;
    const char* listed;
  };
  const Case cases[] = {
      {"a line", Lines(), u8"delete from 套系内容 where 名称='水晶相册'", {IDOK}, "套系内容“水晶相册”",
       "浪漫套系: 照片x35"},
      {"a product", Products("水晶相册"), u8"delete from 产品", {IDOK}, "产品“水晶相册”", "相册"},
      {"a costume", Costumes("W01"), u8"delete from 服装", {IDOK}, "服装“W01”", "所有服装 婚纱 A区"},
      {"a staff name", Staff(), u8"delete from 门市", {IDYES}, "“小周”", ""},
      {"a scenic spot", Spots(), u8"delete from 外景地", {IDOK}, "“海滨公园”", ""},
      {"a package", Packages(), u8"delete from 套系", {IDOK}, "套系“浪漫套系”", ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string listed = DeleteAfter(c.step, c.otherDesk, c.answers);
    const Boxes boxes = TakeBoxes();
    EXPECT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    if (boxes.size() != 2) continue;
    EXPECT_EQ(boxes[1], std::string("在本程序读取") + c.what + "之后，另一程序已将它删除。");
    EXPECT_EQ(listed, c.listed);
  }
}

}  // namespace
