// The catalogues a desk reads once (at its start, or when a dialog first
// needs them) follow the other desk's changes of the file: each dialog that
// lists one lists it as stored when it opens, and the record dialog copies
// a package's lines as stored into the order it saves. The other desk is a
// second connection on the same file, its change made between this desk's
// read and its dialog or save. A desk alone reads none of them again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/costume_tree.h"
#include "app/package_store.h"
#include "app/startup_data.h"
#include "app/tests/held_database.h"
#include "records/costume_manager_dlg.h"
#include "records/customer_edit_dlg.h"
#include "records/lookup_list_dlg.h"
#include "records/package_dlg.h"
#include "records/product_catalog.h"
#include "records/product_picker_dlg.h"
#include "records/scenic_spots_dlg.h"
#include "records/staff_list_dlg.h"
#include "records/staff_lists.h"
#include "records/staff_tabs_dlg.h"
#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::ModalScript;

// The texts a list box, combo box, list view (column 1 and 2) or tree
// (every item, depth first) holds, joined by " ".
std::string Listed(CWnd* control) {
  char kind[32] = {};
  ::GetClassNameA(control->m_hWnd, kind, sizeof kind);
  std::string out;
  auto add = [&](const CString& text) { out += (out.empty() ? "" : " ") + std::string(text.GetString()); };
  const std::string k = kind;
  if (k == "ListBox") {
    auto* box = static_cast<CListBox*>(control);
    for (int i = 0; i < box->GetCount(); ++i) {
      CString text;
      box->GetText(i, text);
      add(text);
    }
  } else if (k == "ComboBox") {
    auto* box = static_cast<CComboBox*>(control);
    for (int i = 0; i < box->GetCount(); ++i) {
      CString text;
      box->GetLBText(i, text);
      add(text);
    }
  } else if (k == "SysTreeView32") {
    auto* tree = static_cast<CTreeCtrl*>(control);
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
      for (; item; item = tree->GetNextSiblingItem(item)) {
        add(tree->GetItemText(item));
        walk(tree->GetChildItem(item));
      }
    };
    walk(tree->GetRootItem());
  } else {
    auto* list = static_cast<CListCtrl*>(control);
    for (int i = 0; i < list->GetItemCount(); ++i) add(list->GetItemText(i, 1) + "x" + list->GetItemText(i, 2));
  }
  return out;
}

class CatalogueFollowTest : public recordtest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    g_pCostumeTree = new CCostumeTree;
    Run("insert into 套系 (名字) values ('浪漫套系')");
    const std::string id = std::to_string(Number("select ID from 套系"));
    Run(CString("insert into 套系内容 (名称,数量,所属套系) values ('照片','35',") + id.c_str() + ")");
    Run(CString("insert into 套系内容 (名称,数量,所属套系) values ('水晶相册','1',") + id.c_str() + ")");
    Run("insert into 产品类型 (名称) values ('相册')");
    Run("insert into 服装类别 (名称) values ('婚纱')");
  }
  void TearDown() override {
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ProductCatalog.Clear();
    g_ScenicSpots.clear();
    g_bScenicSpotsReadFailed = false;
    PageTest::TearDown();
  }
  static long Number(const char* sql) { return std::atol(Value(sql, "ID").c_str()); }
  // The other desk's statement, on a connection of its own.
  void Other(const char8_t* sql) { ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb")).Exec(sql)); }
  // What the desk read at its start: the customer page's lists and
  // packages, the start's costumes and spots, the products the picker read
  // when it first opened.
  void Start() {
    Open();
    g_pCostumeTree->Load();
    LoadScenicSpots();
    g_ProductCatalog.Load();
  }
  // Runs the dialog modally; `read` gets it once it has initialised.
  template <class Dialog>
  std::string Shows(Dialog& dialog, const std::function<std::string(Dialog*)>& read) {
    std::string shown;
    ModalScript script;
    script.Queue([&](CWnd* d) {
      shown = read(static_cast<Dialog*>(d));
      ::PostMessageA(d->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    return shown;
  }
};

// Each catalogue dialog, opened after the other desk added an entry to what
// this desk read at its start, lists the entry (among what the template's
// lists hold).
TEST_F(CatalogueFollowTest, EachDialogListsTheCatalogueAsStoredWhenItOpens) {
  Start();
  struct Case {
    const char* name;
    const char8_t* otherDesk;
    std::function<std::string()> open;
    const char* listed;
  };
  const Case cases[] = {
      {"packages' lines",
       u8"insert into 套系内容 (名称,数量,所属套系) select '放大框B','2',ID from 套系 where 名字='浪漫套系'",
       [&] {
         dlg_taoxi d;
         return Shows<dlg_taoxi>(d, [](dlg_taoxi* t) { return Listed(&t->m_lines); });
       },
       "照片x35 水晶相册x1 放大框Bx2"},
      {"packages", u8"insert into 套系 (名字) values ('经典套系')",
       [&] {
         dlg_taoxi d;
         return Shows<dlg_taoxi>(d, [](dlg_taoxi* t) { return Listed(&t->m_packages); });
       },
       "经典套系 浪漫套系"},
      {"products", u8"insert into 产品 (名称,所属类型) select '水晶相册',ID from 产品类型 where 名称='相册'",
       [&] {
         dlg_cptree d;
         return Shows<dlg_cptree>(d, [](dlg_cptree* t) { return Listed(&t->m_tree); });
       },
       "相册 水晶相册"},
      {"costumes", u8"insert into 服装区域 (名称,所属类别) select 'A区',ID from 服装类别 where 名称='婚纱'",
       [&] {
         dlg_fuzhuang_m d;
         return Shows<dlg_fuzhuang_m>(d, [](dlg_fuzhuang_m* t) { return Listed(&t->m_tree); });
       },
       "所有服装 婚纱 A区"},
      {"scenic spots", u8"insert into 外景地 (景点) values ('海滨公园南门')",
       [&] {
         dlg_JingQu_M d;
         return Shows<dlg_JingQu_M>(d, [](dlg_JingQu_M* t) { return Listed(&t->m_names); });
       },
       "海滨公园南门"},
      {"staff names", u8"insert into 门市 (名字) values ('小周')",
       [&] {
         dlg_bumenmain d;
         return Shows<dlg_bumenmain>(d, [](dlg_bumenmain* t) { return Listed(&t->m_pEditors[0]->m_names); });
       },
       "小周"},
      {"customer sources", u8"insert into 客户来源 (名字) values ('展会回访')",
       [&] {
         dlg_kehulaiyuan d;
         return Shows<dlg_kehulaiyuan>(d, [](dlg_kehulaiyuan* t) { return Listed(&t->m_editor.m_names); });
       },
       "展会回访"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Other(c.otherDesk);
    const std::string listed = c.open();
    EXPECT_NE(listed.find(c.listed), std::string::npos) << listed;
  }
}

// The record dialog of a desk that started before the other desk added a
// line to a package: the package picked there shows the line, and the order
// saved holds it; its pick lists offer the other desk's staff name and spot.
TEST_F(CatalogueFollowTest, AnOrderCopiesThePackagesLinesAsStored) {
  Start();
  Other(u8"insert into 套系内容 (名称,数量,所属套系) select '放大框B','2',ID from 套系 where 名字='浪漫套系'");
  Other(u8"insert into 摄影师 (名字) values ('老周')");
  Other(u8"insert into 外景地 (景点) values ('海滨公园南门')");
  int lines = 0;
  std::string photographers, spots;
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* dialog = static_cast<dlg_editlist*>(d);
    photographers = Listed(dialog->GetDlgItem(IDC_EDITLIST_PHOTOGRAPHER));
    spots = Listed(dialog->GetDlgItem(IDC_EDITLIST_SCENIC_SPOT));
    dialog->SendDlgItemMessage(IDC_EDITLIST_PACKAGE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>("浪漫套系"));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITLIST_PACKAGE, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDC_EDITLIST_PACKAGE)->m_hWnd));
    lines = dialog->m_grid.GetRowCount();
    d->SetDlgItemText(IDC_EDITLIST_ORDER_DATE, "2026-05-01");
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "3");
    d->SetDlgItemText(IDC_EDITLIST_PACKAGE_AMOUNT, "3000");
    ModalScript::Press(d, IDOK);
  });
  page_->AddNewRecord();
  EXPECT_EQ(lines, 3);
  EXPECT_NE(photographers.find("老周"), std::string::npos) << photographers;
  EXPECT_NE(spots.find("海滨公园南门"), std::string::npos) << spots;
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  EXPECT_EQ(Value("select * from list where 客户编号='000000003'", "套系内容"),
            "0|照片 × 35|未填写<>0|水晶相册 × 1|未填写<>0|放大框B × 2|未填写<>");
}

// A desk alone reads no catalogue again, whatever it writes itself; once
// the other desk changed the file each is read at its next look.
TEST_F(CatalogueFollowTest, ADeskAloneReadsNoCatalogueAgain) {
  Start();
  ASSERT_EQ(g_pPackageStore->m_nCount, 1);
  ASSERT_EQ(g_pCostumeTree->m_categories.size(), 1u);
  // Marks in memory that a read would replace.
  auto mark = [] {
    g_pPackageStore->m_packages[0].strName = "mark";
    g_pCostumeTree->m_categories.front().strName = "mark";
    g_pStaffLists[0].nCount = 1;
    g_pStaffLists[0].strNames[0] = "mark";
    g_ScenicSpots.assign(1, "mark");
  };
  auto marked = [] {
    std::string m;
    m += g_pPackageStore->m_packages[0].strName == "mark" ? 'P' : '-';
    m += !g_pCostumeTree->m_categories.empty() && g_pCostumeTree->m_categories.front().strName == "mark" ? 'C' : '-';
    m += g_pStaffLists[0].nCount == 1 && g_pStaffLists[0].strNames[0] == "mark" ? 'S' : '-';
    m += g_ScenicSpots.size() == 1 && g_ScenicSpots.front() == "mark" ? 'G' : '-';
    return m;
  };
  auto follow = [] {
    g_pPackageStore->Follow();
    g_pCostumeTree->Follow();
    FollowStaffLists(g_pStaffLists, 0, kStaffListCount - 1);
    FollowScenicSpots();
  };
  const unsigned productReads = g_ProductCatalog.Reads();
  mark();
  // This desk's own writes.
  Run("insert into 外景地 (景点) values ('自己的')");
  Run("update 套系 set 名字='浪漫套系' where 名字='浪漫套系'");
  follow();
  g_ProductCatalog.Load();
  EXPECT_EQ(marked(), "PCSG");
  EXPECT_EQ(g_ProductCatalog.Reads(), productReads);

  Other(u8"insert into 门市 (名字) values ('小周')");
  follow();
  g_ProductCatalog.Load();
  EXPECT_EQ(marked(), "----");
  EXPECT_EQ(g_ProductCatalog.Reads(), productReads + 1);
  EXPECT_STREQ(g_pPackageStore->m_packages[0].strName.GetString(), "浪漫套系");
}

}  // namespace
