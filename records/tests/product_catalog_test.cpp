// The product catalogue and its picker: loading until a type exists, the
// refusals of adding, renames that keep quotes, deleting a type with its
// products, the buttons that follow the selection, and a database that is
// busy or cannot be read.
#include "records/product_catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/row_as_read.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "controls/res/input_ids.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "records/product_picker_dlg.h"
#include "records/tests/records_test_support.h"

namespace {

using recordtest::ModalScript;

// Answers the text input with `text` and OK.
ModalScript::Script Enter(const char* text) {
  return [text](CWnd* d) {
    d->SetDlgItemText(IDC_INPUT_EDIT1, text);
    ModalScript::Press(d, IDOK);
  };
}

class ProductCatalogTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    // The trees' class, as the application's start registers it.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_ProductCatalog.Clear();
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }
  void TearDown() override {
    boxes_.reset();
    g_ProductCatalog.Clear();
    GlobalDbTest::TearDown();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& c : boxes_->Calls()) texts.push_back(c.text);
    return texts;
  }
  static std::string Caption(CWnd* d, int id) {
    CString text;
    d->GetDlgItemText(id, text);
    return text.GetString();
  }
  static bool Visible(CWnd* d, int id) { return (d->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // The top-level item of that text, or its child of that text.
  static HTREEITEM Item(CTreeCtrl& tree, const char* type, const char* product = nullptr) {
    for (HTREEITEM t = tree.GetRootItem(); t; t = tree.GetNextSiblingItem(t)) {
      if (tree.GetItemText(t) != type) continue;
      if (!product) return t;
      for (HTREEITEM p = tree.GetChildItem(t); p; p = tree.GetNextSiblingItem(p))
        if (tree.GetItemText(p) == product) return p;
    }
    return nullptr;
  }

  // A catalogue as "type:product,product;" in its order.
  static std::string Dump(const ProductCatalog& catalogue) {
    std::string out;
    for (const ProductType& t : catalogue.m_types) {
      out += std::string(t.strName.GetString()) + ":";
      for (const Product& p : t.products) out += std::string(p.strName.GetString()) + ",";
      out += ";";
    }
    return out;
  }
  // The same read from the tables.
  static std::string Stored() {
    ProductCatalog fresh;
    fresh.Load();
    EXPECT_FALSE(fresh.ReadFailed());
    return Dump(fresh);
  }

  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST_F(ProductCatalogTest, AnEmptyCatalogueOffersOnlyATypeAndIsReadAgainUntilOneExists) {
  ModalScript script;
  script.Queue([](CWnd* d) {
    EXPECT_EQ(Caption(d, IDC_CPTREE_ADD), "添加分类");
    EXPECT_FALSE(Visible(d, IDC_CPTREE_EDIT));
    EXPECT_FALSE(Visible(d, IDC_CPTREE_DELETE));
    EXPECT_FALSE(Enabled(d, IDOK));
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree first;
  EXPECT_EQ(first.DoModal(), IDCANCEL);
  EXPECT_TRUE(g_ProductCatalog.m_types.empty());

  Run("insert into 产品类型 (名称) values ('相框')");
  g_pDb->Query("select ID from 产品类型");
  CString sql;
  sql.Format("insert into 产品 (名称,所属类型) values ('木框',%d)", g_pDb->GetFieldInt("ID"));
  Run(sql);
  script.Queue([](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    HTREEITEM frame = Item(picker->m_tree, "相框", "木框");
    ASSERT_NE(frame, nullptr);
    picker->m_tree.SelectItem(picker->m_tree.GetParentItem(frame));
    EXPECT_EQ(Caption(d, IDC_CPTREE_ADD), "添加产品");
    EXPECT_EQ(Caption(d, IDC_CPTREE_EDIT), "编辑选定");
    EXPECT_FALSE(Enabled(d, IDOK));
    picker->m_tree.SelectItem(frame);
    EXPECT_TRUE(Enabled(d, IDOK));
    ModalScript::Press(d, IDOK);
  });
  dlg_cptree second;
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_STREQ(second.m_strProduct.GetString(), "木框");
  ASSERT_EQ(g_ProductCatalog.m_types.size(), 1u);
  EXPECT_EQ(g_ProductCatalog.m_types.front().products.size(), 1u);
}

TEST_F(ProductCatalogTest, AddingRefusesBlanksAndDuplicatesAndStoresTrimmedNames) {
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    // Types, with nothing selected; a new one is shown selected.
    script.Queue(Enter("  相册  "));
    picker->OnAdd();
    HTREEITEM album = Item(picker->m_tree, "相册");
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(picker->m_tree.GetSelectedItem(), album);
    EXPECT_EQ(Caption(d, IDC_CPTREE_ADD), "添加产品");
    for (const char* name : {"   ", "相册", "相框"}) {
      picker->m_tree.SelectItem(nullptr);
      script.Queue(Enter(name));
      picker->OnAdd();
    }
    // Products of the selected type; the same name in another type is fine.
    // A new product is shown: its type opens and it is selected.
    picker->m_tree.SelectItem(album);
    script.Queue(Enter("O'Neil"));
    picker->OnAdd();
    EXPECT_EQ(picker->m_tree.GetSelectedItem(), Item(picker->m_tree, "相册", "O'Neil"));
    EXPECT_NE(picker->m_tree.GetItemState(album, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_TRUE(Enabled(d, IDOK));
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册", "O'Neil"));
    script.Queue(Enter("O'Neil"));
    picker->OnAdd();  // the selected product's type
    script.Queue(Enter(""));
    picker->OnAdd();
    picker->m_tree.SelectItem(Item(picker->m_tree, "相框"));
    script.Queue(Enter("O'Neil"));
    picker->OnAdd();
    EXPECT_NE(Item(picker->m_tree, "相框", "O'Neil"), nullptr);
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"选择产品", "添加产品类型", "添加产品类型", "添加产品类型",
                                                        "添加产品类型", "添加产品到 相册", "添加产品到 相册",
                                                        "添加产品到 相册", "添加产品到 相框"}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"产品类型不能为空", "产品类型不能重名", "产品名称不能重复",
                                                  "产品名称不能为空"}));
  EXPECT_EQ(Rows("select * from 产品类型 where 名称='相册'"), 1);
  EXPECT_EQ(Rows("select * from 产品 where 名称='O''Neil'"), 2);
  ProductType* album = g_ProductCatalog.FindType("相册");
  ASSERT_NE(album, nullptr);
  ASSERT_NE(album->FindProduct("O'Neil"), nullptr);
  CString sql;
  sql.Format("select * from 产品 where ID=%d and 所属类型=%d", album->FindProduct("O'Neil")->nId, album->nId);
  EXPECT_EQ(Rows(sql), 1);
}

TEST_F(ProductCatalogTest, RenamesKeepQuotesAndSkipTheUnchangedName) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "小册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "大册").IsEmpty());
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册", "小册"));
    script.Queue([](CWnd* input) {
      CString initial;
      input->GetDlgItemText(IDC_INPUT_EDIT1, initial);
      EXPECT_STREQ(initial.GetString(), "小册");
      input->SetDlgItemText(IDC_INPUT_EDIT1, " O'Brien ");
      ModalScript::Press(input, IDOK);
    });
    picker->OnEdit();
    EXPECT_NE(Item(picker->m_tree, "相册", "O'Brien"), nullptr);
    // Unchanged: nothing; another product's name: taken.
    script.Queue(Enter("O'Brien"));
    picker->OnEdit();
    script.Queue(Enter("大册"));
    picker->OnEdit();
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册"));
    script.Queue(Enter("It's"));
    picker->OnEdit();
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"选择产品", "编辑产品 小册", "编辑产品 O'Brien",
                                                        "编辑产品 O'Brien", "编辑产品类型 相册"}));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Rows("select * from 产品 where 名称='大册'"), 2);
  EXPECT_EQ(Rows("select * from 产品类型 where 名称='It''s'"), 1);
  EXPECT_EQ(g_ProductCatalog.RenameProduct("相册", "不在", "x"), "产品分类不存在");
  EXPECT_EQ(g_ProductCatalog.RenameProduct("It's", "不在", "x"), "产品不存在");
  EXPECT_EQ(g_ProductCatalog.RenameType("不在", "x"), "产品类型不存在");
}

// Another program on the same file adds a type, adds a product and renames
// a type after this catalogue was read: adding the same names here is
// refused instead of storing them twice, and a rename of the renamed type
// asks instead of undoing the other's rename (the box's default keeps it);
// each time the catalogue is read again.
TEST_F(ProductCatalogTest, AnotherProgramsAddsAndRenamesAreNeitherDoubledNorUndone) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  const std::string digits = std::to_string(g_ProductCatalog.FindType("相册")->nId);
  const std::u8string id(digits.begin(), digits.end());
  apptest::OtherConnection other(dir_.File("db.mdb"));
  struct Step {
    std::u8string theirs;
    std::function<CString()> ours;
    const char* refusal;
  } const steps[] = {
      {u8"INSERT INTO 产品类型 (名称) VALUES ('相框')", [] { return g_ProductCatalog.AddType("相框"); },
       "产品类型不能重名"},
      {u8"INSERT INTO 产品 (名称,所属类型) VALUES ('大册'," + id + u8")",
       [] { return g_ProductCatalog.AddProduct("相册", "大册"); }, "产品名称不能重复"},
      {u8"UPDATE 产品类型 SET 名称='影集' WHERE ID=" + id, [] { return g_ProductCatalog.RenameType("相册", "画册"); },
       ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.refusal);
    ASSERT_TRUE(other.Exec(step.theirs.c_str()));
    const unsigned reads = g_ProductCatalog.Reads();
    EXPECT_EQ(step.ours(), step.refusal);
    EXPECT_NE(g_ProductCatalog.Reads(), reads);
  }
  EXPECT_EQ(Rows("select * from 产品类型 where 名称='相框'"), 1);
  EXPECT_EQ(Rows("select * from 产品 where 名称='大册'"), 1);
  EXPECT_EQ(Value("select 名称 from 产品类型 where ID=" + CString(digits.c_str()), "名称"), "影集");
  // What is stored is held.
  EXPECT_NE(g_ProductCatalog.FindType("相框"), nullptr);
  ASSERT_NE(g_ProductCatalog.FindType("影集"), nullptr);
  EXPECT_NE(g_ProductCatalog.FindType("影集")->FindProduct("大册"), nullptr);
}

// Another program deletes a type after this catalogue was read: a product
// added to it here is not stored without its type; the picker tells so and
// shows the catalogue as stored.
TEST_F(ProductCatalogTest, AProductIsNotAddedToATypeAnotherProgramDeleted) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddType("相框").IsEmpty());
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    apptest::OtherConnection(dir_.File("db.mdb")).Exec(u8"delete from 产品类型 where 名称='相册'");
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册"));
    script.Queue(Enter("大册"));
    picker->OnAdd();
    EXPECT_EQ(Item(picker->m_tree, "相册"), nullptr);
    EXPECT_NE(Item(picker->m_tree, "相框"), nullptr);
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DeletedElsewhereText("这个产品类型").GetString()});
  EXPECT_EQ(Rows("select * from 产品"), 0);
  EXPECT_EQ(Dump(g_ProductCatalog), "相框:;");
}

// The picker's tree read again when another program's change came to
// light (the name added here was just stored there, with a new type and
// without a product): the product chosen stays chosen, the types open or
// closed as they were; the deleted product is gone.
TEST_F(ProductCatalogTest, TheTreeReadAgainKeepsTheChosenProductAndTheOpenTypes) {
  for (const char* type : {"相册", "相框"}) ASSERT_TRUE(g_ProductCatalog.AddType(type).IsEmpty());
  for (const char* product : {"大相册", "小相册"}) ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", product).IsEmpty());
  for (const char* product : {"12寸", "16寸"}) ASSERT_TRUE(g_ProductCatalog.AddProduct("相框", product).IsEmpty());
  const std::string digits = std::to_string(g_ProductCatalog.FindType("相框")->nId);
  const std::u8string frames(digits.begin(), digits.end());
  apptest::OtherConnection other(dir_.File("db.mdb"));
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    CTreeCtrl& tree = picker->m_tree;
    auto open = [&tree](HTREEITEM item) { return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    tree.Expand(Item(tree, "相册"), TVE_EXPAND);
    tree.Expand(Item(tree, "相册"), TVE_COLLAPSE);
    tree.Expand(Item(tree, "相框"), TVE_EXPAND);
    tree.SelectItem(Item(tree, "相框", "16寸"));
    const std::u8string theirs = u8"INSERT INTO 产品类型 (名称) VALUES ('海报');"
                                 u8"DELETE FROM 产品 WHERE 名称='12寸';"
                                 u8"INSERT INTO 产品 (名称,所属类型) VALUES ('10寸'," +
                                 frames + u8")";
    ASSERT_TRUE(other.Exec(theirs.c_str()));
    script.Queue(Enter("10寸"));
    picker->OnAdd();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"产品名称不能重复"});
    EXPECT_NE(Item(tree, "海报"), nullptr);
    EXPECT_EQ(Item(tree, "相框", "12寸"), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), Item(tree, "相框", "16寸"));
    EXPECT_TRUE(open(Item(tree, "相框")));
    EXPECT_FALSE(open(Item(tree, "相册")));
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
}

// Two desks on one catalogue: another program renames a product after
// this catalogue was read. This desk's rename asks; Yes keeps the other
// program's name (shown, nothing written), No writes over it. A type
// another program deleted is told and leaves the tree with its products.
TEST_F(ProductCatalogTest, ARenameOverAnotherProgramsRenameAsksWhichToKeep) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "keep theirs" : "write over");
    g_ProductCatalog.Clear();
    Run("delete from 产品");
    Run("delete from 产品类型");
    ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
    ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "小册").IsEmpty());
    boxes_->Clear();
    const char* kept = answer == IDYES ? "迷你册" : "大号册";
    ModalScript script;
    script.Queue([&](CWnd* d) {
      auto* picker = static_cast<dlg_cptree*>(d);
      apptest::OtherConnection(dir_.File("db.mdb")).Exec(u8"update 产品 set 名称='迷你册'");
      picker->m_tree.SelectItem(Item(picker->m_tree, "相册", "小册"));
      boxes_->QueueAnswer(answer);
      script.Queue(Enter("大号册"));
      picker->OnEdit();
      EXPECT_NE(Item(picker->m_tree, "相册", kept), nullptr);
      EXPECT_EQ(Item(picker->m_tree, "相册", "小册"), nullptr);
      ModalScript::Press(d, IDCANCEL);
    });
    dlg_cptree picker;
    picker.DoModal();
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].substr(0, BoxTexts()[0].find("\n\n")),
              "在本程序读取这个产品之后，另一程序修改了其中的：\n    产品名称");
    EXPECT_EQ(Dump(g_ProductCatalog), std::string("相册:") + kept + ",;");
    EXPECT_EQ(Stored(), std::string("相册:") + kept + ",;");
  }
  boxes_->Clear();
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    apptest::OtherConnection(dir_.File("db.mdb")).Exec(u8"delete from 产品类型");
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册"));
    script.Queue(Enter("影集"));
    picker->OnEdit();
    EXPECT_EQ(Item(picker->m_tree, "相册"), nullptr);
    EXPECT_EQ(Item(picker->m_tree, "影集"), nullptr);
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DeletedElsewhereText("这个产品类型").GetString()});
  EXPECT_EQ(Dump(g_ProductCatalog), "");
  EXPECT_EQ(Rows("select * from 产品类型"), 0);
}

TEST_F(ProductCatalogTest, DeletingATypeDeletesItsProductsAndOffersATypeAgain) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddType("相框").IsEmpty());
  for (const char* p : {"小册", "大册"}) ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", p).IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相框", "木框").IsEmpty());
  boxes_->QueueAnswer(IDCANCEL);
  ModalScript script;
  script.Queue([](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    picker->m_tree.SelectItem(Item(picker->m_tree, "相框", "木框"));
    picker->OnDelete();  // cancelled
    EXPECT_NE(Item(picker->m_tree, "相框", "木框"), nullptr);
    picker->OnDelete();
    EXPECT_EQ(Item(picker->m_tree, "相框", "木框"), nullptr);
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册"));
    picker->OnDelete();
    EXPECT_EQ(Item(picker->m_tree, "相册"), nullptr);
    EXPECT_EQ(Rows("select * from 产品"), 0);
    EXPECT_EQ(Rows("select * from 产品类型"), 1);
    // The tree moved the selection to the other type; with the last one
    // gone nothing is left selected.
    picker->m_tree.SelectItem(Item(picker->m_tree, "相框"));
    picker->OnDelete();
    EXPECT_EQ(picker->GetSelectionKind(), dlg_cptree::kNothing);
    EXPECT_EQ(Caption(d, IDC_CPTREE_ADD), "添加分类");
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"是否确定删除产品 木框 ？", "是否确定删除产品 木框 ？",
                                                  "是否确定删除产品类型 相册 以及其中的所有产品？",
                                                  "是否确定删除产品类型 相框 以及其中的所有产品？"}));
  EXPECT_EQ(boxes_->Calls().back().caption, "确认删除");
  EXPECT_EQ(Rows("select * from 产品类型"), 0);
  EXPECT_TRUE(g_ProductCatalog.m_types.empty());
}

TEST_F(ProductCatalogTest, AClickOnEmptySpaceLeavesNothingSelected) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ModalScript script;
  script.Queue([](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册"));
    EXPECT_EQ(picker->GetSelectionKind(), dlg_cptree::kTypeItem);
    CRect client;
    picker->m_tree.GetClientRect(&client);
    const LPARAM below = MAKELPARAM(client.Width() / 2, client.Height() - 4);
    picker->m_tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, below);
    picker->m_tree.SendMessage(WM_LBUTTONUP, 0, below);
    EXPECT_EQ(picker->GetSelectionKind(), dlg_cptree::kNothing);
    EXPECT_EQ(Caption(d, IDC_CPTREE_ADD), "添加分类");
    ModalScript::Press(d, IDOK);
  });
  dlg_cptree picker;
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_TRUE(picker.m_strProduct.IsEmpty());
}

// Another program holds the database: every change says the database is
// busy, and memory keeps only what the tables hold.
TEST_F(ProductCatalogTest, ABusyDatabaseIsSaidAndTheCatalogueKeepsOnlyWhatWasStored) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "小册").IsEmpty());
  const std::string before = Dump(g_ProductCatalog);
  ASSERT_EQ(before, "相册:小册,;");
  struct Case {
    const char* what;
    std::function<CString()> change;
  } const cases[] = {
      {"add a type", [] { return g_ProductCatalog.AddType("相框"); }},
      {"add a product", [] { return g_ProductCatalog.AddProduct("相册", "大册"); }},
      {"rename a type", [] { return g_ProductCatalog.RenameType("相册", "影集"); }},
      {"rename a product", [] { return g_ProductCatalog.RenameProduct("相册", "小册", "迷你册"); }},
      {"remove a product", [] { return g_ProductCatalog.RemoveProduct("相册", "小册"); }},
      {"remove a type", [] { return g_ProductCatalog.RemoveType("相册"); }},
  };
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    for (const Case& c : cases) {
      EXPECT_STREQ(c.change().GetString(), apptest::kBusySaveText) << c.what;
      EXPECT_EQ(Dump(g_ProductCatalog), before) << c.what;
    }
  }
  EXPECT_EQ(Stored(), before);

  // In the picker a refused deletion keeps its item.
  ModalScript script;
  script.Queue([&](CWnd* d) {
    auto* picker = static_cast<dlg_cptree*>(d);
    picker->m_tree.SelectItem(Item(picker->m_tree, "相册", "小册"));
    {
      apptest::HeldDatabase held(dir_.File("db.mdb"));
      picker->OnDelete();
    }
    EXPECT_NE(Item(picker->m_tree, "相册", "小册"), nullptr);
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_cptree picker;
  picker.DoModal();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"是否确定删除产品 小册 ？", apptest::kBusySaveText}));
  EXPECT_EQ(Stored(), before);
}

// A type goes with its products: when the database refuses the type's own
// row after its products were deleted, the products come back with it, and
// the type stays listed with them.
TEST_F(ProductCatalogTest, ATypeWhoseRowIsRefusedKeepsItsProducts) {
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "小册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "大册").IsEmpty());
  const std::string before = Dump(g_ProductCatalog);
  {
    apptest::RefusedStatements refused("DELETE FROM 产品类型 ");
    EXPECT_STREQ(g_ProductCatalog.RemoveType("相册").GetString(), apptest::kBusySaveText);
    EXPECT_EQ(refused.Refused(), 1);
  }
  EXPECT_EQ(Dump(g_ProductCatalog), before);
  EXPECT_EQ(Stored(), before);
}

// Opened while another program holds the database, the picker says the
// catalogue could not be read and closes; a type added meanwhile is refused
// as long as the stored types cannot be read, and once they can, a stored
// name is refused as taken instead of being stored twice.
TEST_F(ProductCatalogTest, ACatalogueThatCannotBeReadIsSaidAndNothingIsAddedBlind) {
  Run("insert into 产品类型 (名称) values ('相册')");
  ModalScript script;  // closes the picker should it open
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    dlg_cptree picker;
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{apptest::kBusyReadText});
    EXPECT_TRUE(script.Dialogs().empty());
    EXPECT_TRUE(g_ProductCatalog.ReadFailed());
    EXPECT_STREQ(g_ProductCatalog.AddType("相册").GetString(), apptest::kBusyReadText);
  }
  EXPECT_STREQ(g_ProductCatalog.AddType("相册").GetString(), "产品类型不能重名");
  EXPECT_FALSE(g_ProductCatalog.ReadFailed());
  EXPECT_EQ(Rows("select * from 产品类型"), 1);
  EXPECT_EQ(Dump(g_ProductCatalog), "相册:;");
}

// A read that fails after the types were read keeps none of them.
TEST_F(ProductCatalogTest, AReadThatFailsHalfWayKeepsNothing) {
  Run("insert into 产品类型 (名称) values ('相册')");
  Run("drop table 产品");
  g_ProductCatalog.Load();
  EXPECT_TRUE(g_ProductCatalog.ReadFailed());
  EXPECT_TRUE(g_ProductCatalog.m_types.empty());
  EXPECT_STREQ(g_ProductCatalog.AddProduct("相册", "小册").GetString(), "读取记录失败!");
}

}  // namespace
