// The catalogue editors' writes over another desk's change: every field an
// edit or a rename writes (a package and its lines, the costume tree, the
// product catalogue) is compared in the write's transaction. The other
// desk changes that field alone at the moment this desk's write begins its
// transaction; the box names the field and 是 keeps the other desk's text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/costume_tree.h"
#include "app/package_store.h"
#include "app/row_as_read.h"
#include "app/tests/other_desk_at_begin.h"
#include "records/costume_edit_dlg.h"
#include "records/costume_manager_dlg.h"
#include "records/package_dlg.h"
#include "records/product_catalog.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;
using cataloguetest::ModalScript;

// One field changed by the other desk while this desk writes its row.
struct FieldCase {
  const char* caption;  // as the box names it
  const char* theirs;   // the other desk's statement (GBK)
  std::function<void()> write;  // this desk's write, asked about
  std::function<std::string()> stored;
  const char* expected;  // what `stored` reads once the other desk's was kept
};

class CatalogueCompareTest : public CatalogueTest {
 protected:
  void TearDown() override {
    delete g_pPackageStore;
    g_pPackageStore = nullptr;
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ProductCatalog.Clear();
    CatalogueTest::TearDown();
  }
  // Runs the case's write with the other desk storing at its transaction's
  // begin and 是 to the question; checks the box and what is stored.
  void Check(const FieldCase& c, const char* what) {
    SCOPED_TRACE(c.caption);
    boxes_->Clear();
    bool stored = false;
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), c.theirs);
      boxes_->QueueAnswer(IDYES);
      c.write();
      stored = other.Stored();
    }
    EXPECT_TRUE(stored);
    EXPECT_EQ(c.stored(), c.expected);
    EXPECT_EQ(apptest::QuestionAsked(*boxes_), apptest::QuestionAbout(what, c.caption));
  }
  // The next modal dialog is the package line editor: name and quantity, OK.
  void EnterLine(const char* name, const char* quantity) {
    script_->Queue([name, quantity](CWnd* d) {
      d->SetDlgItemText(IDC_TAOXIEDIT_NAME, name);
      d->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, quantity);
      ModalScript::Press(d, IDOK);
    });
  }
  // The next modal dialog is the costume editor: number and style, OK.
  void EnterCostume(const char* number, int style) {
    script_->Queue([number, style](CWnd* d) {
      d->SetDlgItemText(IDC_EDITFUZHUANG_NUMBER, number);
      static_cast<dlg_editfuzhuang*>(d)->m_style.SetCurSel(style);
      ModalScript::Press(d, IDOK);
    });
  }
  static void SelectRow(CListCtrl& list, int row) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  static HTREEITEM Path(dlg_fuzhuang_m* d, std::initializer_list<const char*> texts) {
    HTREEITEM item = d->m_hRoot;
    for (const char* text : texts) {
      HTREEITEM child = d->m_tree.GetChildItem(item);
      while (child && d->m_tree.GetItemText(child) != text) child = d->m_tree.GetNextSiblingItem(child);
      if (!child) return nullptr;
      item = child;
    }
    return item;
  }
};

// A package's name (a rename) and both fields of its line (an edit that
// keeps what the list showed).
TEST_F(CatalogueCompareTest, APackageAndItsLinesAreComparedInTheirWritesTransaction) {
  Run("delete from 套系内容");
  Run("delete from 套系");
  Run("insert into 套系 (名字) values ('A套')");
  const int packageId = std::stoi(Value("select max(ID) as m from 套系", "m"));
  Run(("insert into 套系内容 (名称,数量,所属套系) values ('照片','35'," + std::to_string(packageId) + ")").c_str());
  Run(("insert into 套系内容 (名称,数量,所属套系) values ('相册','1'," + std::to_string(packageId) + ")").c_str());
  const int lineId = std::stoi(Value("select max(ID) as m from 套系内容", "m"));
  CString line, theirs[3];
  line.Format("select * from 套系内容 where ID=%d", lineId);
  theirs[0].Format("update 套系 set 名字='B套' where ID=%d", packageId);
  theirs[1].Format("update 套系内容 set 名称='影集' where ID=%d", lineId);
  theirs[2].Format("update 套系内容 set 数量='5' where ID=%d", lineId);
  dlg_taoxi* open = nullptr;
  auto editLine = [&] {
    SelectRow(open->m_lines, 1);
    EnterLine("相册", "1");
    open->OnEditLine();
  };
  const FieldCase cases[] = {
      {"套系名", theirs[0].GetString(),
       [&] {
         Answer("C套");
         open->OnRenamePackage();
       },
       [] { return Value("select * from 套系", "名字"); }, "B套"},
      {"产品名", theirs[1].GetString(), editLine, [&] { return Value(line, "名称"); }, "影集"},
      {"数量", theirs[2].GetString(), editLine, [&] { return Value(line, "数量"); }, "5"},
  };
  const char* whats[] = {"这个套系", "这条套系内容", "这条套系内容"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    Run(("update 套系 set 名字='A套' where ID=" + std::to_string(packageId)).c_str());
    Run(("update 套系内容 set 名称='相册',数量='1' where ID=" + std::to_string(lineId)).c_str());
    delete g_pPackageStore;
    g_pPackageStore = new CPackageStore;
    g_pPackageStore->Load();
    dlg_taoxi dialog;
    RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
      open = d;
      Check(cases[i], whats[i]);
    });
  }
}

// A costume's number and style (an edit that keeps what the tree showed),
// a category's and an area's name (renames).
TEST_F(CatalogueCompareTest, TheCostumeTreeIsComparedInItsWritesTransaction) {
  Run("delete from 服装");
  Run("delete from 服装区域");
  Run("delete from 服装类别");
  Run("insert into 服装类别 (名称) values ('婚纱')");
  Run(("insert into 服装区域 (名称,所属类别) values ('一区'," + Value("select max(ID) as m from 服装类别", "m") + ")")
          .c_str());
  Run(("insert into 服装 (编号,服式,所属区域) values ('A001'," + std::to_string(kCostumeFemale) + "," +
       Value("select max(ID) as m from 服装区域", "m") + ")")
          .c_str());
  dlg_fuzhuang_m* open = nullptr;
  auto select = [&](std::initializer_list<const char*> path) {
    HTREEITEM item = Path(open, path);
    ASSERT_NE(item, nullptr);
    open->m_tree.SelectItem(item);
  };
  auto editCostume = [&] {
    select({"婚纱", "一区", "A001"});
    EnterCostume("A001", kCostumeFemale);
    open->OnEdit();
  };
  const FieldCase cases[] = {
      {"服装编号", "update 服装 set 编号='A009'", editCostume, [] { return Value("select * from 服装", "编号"); },
       "A009"},
      {"服式", "update 服装 set 服式=2", editCostume, [] { return Value("select * from 服装", "服式"); }, "2"},
      {"服装类别", "update 服装类别 set 名称='礼服'",
       [&] {
         select({"婚纱"});
         Answer("新娘装");
         open->OnEdit();
       },
       [] { return Value("select * from 服装类别", "名称"); }, "礼服"},
      {"服装区域", "update 服装区域 set 名称='三区'",
       [&] {
         select({"婚纱", "一区"});
         Answer("二区");
         open->OnEdit();
       },
       [] { return Value("select * from 服装区域", "名称"); }, "三区"},
  };
  const char* whats[] = {"这件服装", "这件服装", "这个服装类别", "这个服装区域"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    Run("update 服装类别 set 名称='婚纱'");
    Run("update 服装区域 set 名称='一区'");
    Run(("update 服装 set 编号='A001',服式=" + std::to_string(kCostumeFemale)).c_str());
    delete g_pCostumeTree;
    g_pCostumeTree = new CCostumeTree;
    ASSERT_TRUE(g_pCostumeTree->Load());
    dlg_fuzhuang_m dialog;
    RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
      open = d;
      Check(cases[i], whats[i]);
    });
  }
}

// A product's and a type's name (renames).
TEST_F(CatalogueCompareTest, TheProductCatalogueIsComparedInItsRenamesTransaction) {
  Run("delete from 产品");
  Run("delete from 产品类型");
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "小册").IsEmpty());
  const FieldCase cases[] = {
      {"产品名称", "update 产品 set 名称='迷你册'", [] { g_ProductCatalog.RenameProduct("相册", "小册", "大号册"); },
       [] { return Value("select * from 产品", "名称"); }, "迷你册"},
      {"产品类型", "update 产品类型 set 名称='影集'", [] { g_ProductCatalog.RenameType("相册", "画册"); },
       [] { return Value("select * from 产品类型", "名称"); }, "影集"},
  };
  const char* whats[] = {"这个产品", "这个产品类型"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    Run("update 产品类型 set 名称='相册'");
    Run("update 产品 set 名称='小册'");
    g_ProductCatalog.Clear();
    g_ProductCatalog.Load();
    Check(cases[i], whats[i]);
  }
}

}  // namespace
