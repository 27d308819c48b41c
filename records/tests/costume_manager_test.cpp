// The costume manager in manage mode over the template database: the
// buttons per depth, the name rule, duplicates per parent, renaming and
// editing, the cascading deletes, the costume editor's checks, rights and
// refused writes, a busy database and a tree that could not be read.
// Memory, tree and tables are compared after each story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/costume_tree.h"
#include "app/row_as_read.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "records/costume_edit_dlg.h"
#include "records/costume_manager_dlg.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;
using cataloguetest::Caption;
using cataloguetest::ModalScript;
using cataloguetest::Text;
using Boxes = std::vector<std::string>;

class CostumeManagerTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    Run("delete from 服装");
    Run("delete from 服装区域");
    Run("delete from 服装类别");
    g_pCostumeTree = new CCostumeTree;
    ASSERT_TRUE(g_pCostumeTree->Load());
  }
  void TearDown() override {
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    CatalogueTest::TearDown();
  }
  // The next modal dialog is the costume editor: number and style, OK.
  // The editor's title and path are noted when asked for.
  void EnterCostume(const char* number, int style, std::string* seen = nullptr) {
    script_->Queue([number, style, seen](CWnd* d) {
      if (seen) *seen = Caption(d) + " " + Text(d, IDC_EDITFUZHUANG_PATH) + " " + Text(d, IDC_EDITFUZHUANG_NUMBER);
      d->SetDlgItemText(IDC_EDITFUZHUANG_NUMBER, number);
      static_cast<dlg_editfuzhuang*>(d)->m_style.SetCurSel(style);
      ModalScript::Press(d, IDOK);
    });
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
  // The whole tree control as "text(image)" lines, indented by depth.
  static std::string Dump(dlg_fuzhuang_m* d, HTREEITEM item = nullptr, int depth = 0) {
    if (!item) item = d->m_hRoot;
    int image = 0, selected = 0;
    d->m_tree.GetItemImage(item, image, selected);
    std::string out = std::string(depth * 2, ' ') + d->m_tree.GetItemText(item).GetString() + "(" +
                      std::to_string(image) + ")\n";
    for (HTREEITEM c = d->m_tree.GetChildItem(item); c; c = d->m_tree.GetNextSiblingItem(c))
      out += Dump(d, c, depth + 1);
    return out;
  }
  // The same drawn from a fresh load of the tables.
  static std::string Loaded() {
    CCostumeTree fresh;
    fresh.Load();
    return Drawn(fresh);
  }
  // The same drawn from a catalogue in memory.
  static std::string Drawn(const CCostumeTree& tree) {
    std::string out = "所有服装(0)\n";
    for (const CostumeCategory& c : tree.m_categories) {
      out += "  " + std::string(c.strName.GetString()) + "(1)\n";
      for (const CostumeArea& a : c.areas) {
        out += "    " + std::string(a.strName.GetString()) + "(2)\n";
        for (const CostumeItem& i : a.costumes)
          out += "      " + std::string(i.strNumber.GetString()) + "(" + std::to_string(3 + i.nStyle) + ")\n";
      }
    }
    return out;
  }
  void Select(dlg_fuzhuang_m* d, HTREEITEM item) {
    ASSERT_NE(item, nullptr);
    d->m_tree.SelectItem(item);
  }
  // A catalogue of 婚纱 / 一区 / A001 built through the dialog.
  void Build(dlg_fuzhuang_m* d) {
    Answer("婚纱");
    d->OnAdd();
    Select(d, Path(d, {"婚纱"}));
    Answer("一区");
    d->OnAdd();
    Select(d, Path(d, {"婚纱", "一区"}));
    EnterCostume("A001", kCostumeFemale);
    d->OnAdd();
  }
};

TEST_F(CostumeManagerTest, TheButtonsFollowTheDepthOfTheSelection) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    EXPECT_EQ(Caption(d), "服装管理");
    EXPECT_EQ(Dump(d), "所有服装(0)\n");
    Build(d);
    EXPECT_EQ(TakeBoxes(), Boxes{});
    struct Case {
      std::initializer_list<const char*> path;
      const char* add;
      bool others;
    } const cases[] = {
        {{}, "添加类别", false},
        {{"婚纱"}, "添加区域", true},
        {{"婚纱", "一区"}, "添加服装", true},
        {{"婚纱", "一区", "A001"}, "添加服装", true},
    };
    for (const Case& c : cases) {
      Select(d, Path(d, c.path));
      EXPECT_EQ(Text(d, IDC_FUZHUANG_ADD), c.add);
      EXPECT_TRUE(d->GetDlgItem(IDC_FUZHUANG_ADD)->IsWindowEnabled());
      EXPECT_EQ(d->GetDlgItem(IDC_FUZHUANG_DELETE)->IsWindowEnabled() != FALSE, c.others) << c.add;
      EXPECT_EQ(d->GetDlgItem(IDC_FUZHUANG_EDIT)->IsWindowEnabled() != FALSE, c.others) << c.add;
      EXPECT_EQ(Text(d, IDC_FUZHUANG_DELETE), "删除");
      EXPECT_EQ(Text(d, IDC_FUZHUANG_EDIT), "编辑");
    }
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n");
}

TEST_F(CostumeManagerTest, ANewItemIsShownSelectedUnderItsOpenedParent) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    auto expanded = [&](HTREEITEM item) {
      return (d->m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    Answer("婚纱");
    d->OnAdd();
    EXPECT_EQ(d->m_tree.GetSelectedItem(), Path(d, {"婚纱"}));
    EXPECT_EQ(Text(d, IDC_FUZHUANG_ADD), "添加区域");
    Answer("一区");
    d->OnAdd();
    EXPECT_EQ(d->m_tree.GetSelectedItem(), Path(d, {"婚纱", "一区"}));
    EXPECT_TRUE(expanded(Path(d, {"婚纱"})));
    EnterCostume("A001", kCostumeFemale);
    d->OnAdd();
    EXPECT_EQ(d->m_tree.GetSelectedItem(), Path(d, {"婚纱", "一区", "A001"}));
    EXPECT_TRUE(expanded(Path(d, {"婚纱", "一区"})));
    EXPECT_EQ(TakeBoxes(), Boxes{});
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n");
}

TEST_F(CostumeManagerTest, CategoryAndAreaNamesFollowTheRule) {
  struct Case {
    const char* name;
    const char* message;  // null: accepted
  } const cases[] = {
      {"一二三四五六七八九十", nullptr},  // 20 bytes
      {"一二三四五六七八九十a", "服装类别过长！"},
      {"a", "服装类别过短！"},
      {"a b", "非法的服装类别 不能包含 | <> 和 空格 双引号 字符!"},
      {"a|b", "非法的服装类别 不能包含 | <> 和 空格 双引号 字符!"},
      {"a<>b", "非法的服装类别 不能包含 | <> 和 空格 双引号 字符!"},
      {"a\"b", "非法的服装类别 不能包含 | <> 和 空格 双引号 字符!"},
      {"a<b", nullptr},
      {"a>b", nullptr},
      {"a<b", "服装类别重复！"},
  };
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    for (const Case& c : cases) {
      std::string title;
      Select(d, d->m_hRoot);
      Answer(c.name, &title);
      d->OnAdd();
      EXPECT_EQ(title, "添加服装类别");
      EXPECT_EQ(TakeBoxes(), c.message ? Boxes{c.message} : Boxes{}) << c.name;
    }
    // Areas take the same rule with their own words.
    Select(d, Path(d, {"a<b"}));
    std::string title;
    Answer("x y", &title);
    d->OnAdd();
    EXPECT_EQ(title, "添加服装区域 到 a<b 中");
    Answer("x");
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), (Boxes{"非法的服装区域 不能包含 | <> 和 空格 双引号 字符!", "服装区域过短！"}));
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  一二三四五六七八九十(1)\n  a<b(1)\n  a>b(1)\n");
}

TEST_F(CostumeManagerTest, DuplicatesAreCheckedPerParent) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    Select(d, d->m_hRoot);
    Answer("礼服");
    d->OnAdd();
    Select(d, Path(d, {"礼服"}));
    Answer("一区");  // the same area name in another category
    d->OnAdd();
    Select(d, Path(d, {"礼服", "一区"}));
    EnterCostume("A001", kCostumeMale);  // the same number in another area
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{});
    Answer("一区");
    Select(d, Path(d, {"礼服"}));
    d->OnAdd();
    // With a costume selected the new one goes to its area.
    Select(d, Path(d, {"婚纱", "一区", "A001"}));
    EnterCostume("A001", kCostumeMale);
    d->OnAdd();
    std::string seen;
    EnterCostume("A002", kCostumeUnisex, &seen);
    d->OnAdd();
    EXPECT_EQ(seen, "添加服装 婚纱 -> 一区 ");
    EXPECT_EQ(TakeBoxes(), (Boxes{"服装区域重复！", "服装编号重复"}));
  });
  EXPECT_EQ(Loaded(),
            "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n      A002(5)\n"
            "  礼服(1)\n    一区(2)\n      A001(3)\n");
}

TEST_F(CostumeManagerTest, RenamingAndEditingRewriteTheRows) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    Select(d, d->m_hRoot);
    Answer("礼服");
    d->OnAdd();
    Select(d, Path(d, {"婚纱"}));
    std::string title;
    Answer("婚纱", &title);  // its own name
    d->OnEdit();
    EXPECT_EQ(title, "编辑服装类别");
    Answer("礼服");
    d->OnEdit();
    Answer("新娘装");
    d->OnEdit();
    Select(d, Path(d, {"新娘装", "一区"}));
    Answer("二区", &title);
    d->OnEdit();
    EXPECT_EQ(title, "编辑服装区域 新娘装->一区");
    // A costume: its style changes its image; a double click edits too.
    Select(d, Path(d, {"新娘装", "二区", "A001"}));
    std::string seen;
    EnterCostume("B001", kCostumeUnisex, &seen);
    d->OnEdit();
    EXPECT_EQ(seen, "编辑服装 新娘装 -> 二区 A001");
    EnterCostume("B002", kCostumeMale);
    NMHDR nm{d->m_tree.m_hWnd, IDC_FUZHUANG_TREE, static_cast<UINT>(NM_DBLCLK)};
    d->SendMessage(WM_NOTIFY, IDC_FUZHUANG_TREE, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(TakeBoxes(), Boxes{"服装类别重复！"});
    EXPECT_EQ(Dump(d), "所有服装(0)\n  新娘装(1)\n    二区(2)\n      B002(3)\n  礼服(1)\n");
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  新娘装(1)\n    二区(2)\n      B002(3)\n  礼服(1)\n");
  const CostumeItem& item = g_pCostumeTree->m_categories.front().areas.front().costumes.front();
  EXPECT_STREQ(item.strNumber.GetString(), "B002");
  EXPECT_EQ(item.nStyle, kCostumeMale);
}

// Two desks on one catalogue: another program renames the category and
// changes the costume's style after this tree was read. This desk's rename
// and edit ask, the field named as the editors show it; Yes keeps the
// other program's texts (shown, nothing written), No writes over them. An
// area another program deleted is told and leaves the tree.
TEST_F(CostumeManagerTest, AnEditOverAnotherProgramsChangeAsksWhichToKeep) {
  struct Case {
    int answer;
    const char* tree;
  } const cases[] = {
      {IDYES, "所有服装(0)\n  礼服(1)\n    一区(2)\n      A001(5)\n"},
      {IDNO, "所有服装(0)\n  新娘装(1)\n    一区(2)\n      A002(4)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == IDYES ? "keep theirs" : "write over");
    Run("delete from 服装");
    Run("delete from 服装区域");
    Run("delete from 服装类别");
    ASSERT_TRUE(g_pCostumeTree->Load());
    apptest::OtherConnection other(dir_.File("db.mdb"));
    dlg_fuzhuang_m dialog;
    RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
      Build(d);
      other.Exec(u8"update 服装类别 set 名称='礼服'");
      Select(d, Path(d, {"婚纱"}));
      boxes_->QueueAnswer(c.answer);
      Answer("新娘装");
      d->OnEdit();
      std::vector<std::string> boxes = TakeBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].substr(0, boxes[0].find("\n\n")), "在本程序读取这个服装类别之后，另一程序修改了其中的：\n    服装类别");
      other.Exec(u8"update 服装 set 服式=2");
      HTREEITEM costume = Path(d, {c.answer == IDYES ? "礼服" : "新娘装", "一区", "A001"});
      ASSERT_NE(costume, nullptr) << Dump(d);
      Select(d, costume);
      boxes_->QueueAnswer(c.answer);
      EnterCostume("A002", kCostumeFemale);
      d->OnEdit();
      boxes = TakeBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("    服式\n"), std::string::npos) << boxes[0];
      EXPECT_EQ(Dump(d), c.tree);
    });
    EXPECT_EQ(Loaded(), c.tree);
    EXPECT_EQ(Drawn(*g_pCostumeTree), c.tree);
  }
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    apptest::OtherConnection(dir_.File("db.mdb")).Exec(u8"delete from 服装区域");
    Select(d, Path(d, {"新娘装", "一区"}));
    Answer("二区");
    d->OnEdit();
    EXPECT_EQ(TakeBoxes(), Boxes{DeletedElsewhereText("这个服装区域").GetString()});
    EXPECT_EQ(Dump(d), "所有服装(0)\n  新娘装(1)\n");
  });
  EXPECT_EQ(Drawn(*g_pCostumeTree), "所有服装(0)\n  新娘装(1)\n");
  EXPECT_EQ(Rows("select * from 服装区域"), 0);
}

// The tree read again after a refused rename (the other desk took the
// number) keeps the chosen costume chosen and the open and closed items as
// they were, the other desk's new items with them; a chosen area the other
// desk deleted is no longer chosen after the next read: the root is.
TEST_F(CostumeManagerTest, TheTreeReadAgainKeepsTheChosenItemAndWhatIsOpen) {
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    Select(d, d->m_hRoot);
    Answer("礼服");
    d->OnAdd();
    Select(d, Path(d, {"礼服"}));
    Answer("二区");
    d->OnAdd();
    d->m_tree.Expand(Path(d, {"礼服"}), TVE_COLLAPSE);
    Select(d, Path(d, {"婚纱", "一区", "A001"}));
    TakeBoxes();
    ASSERT_TRUE(other.Exec(u8"INSERT INTO 服装类别 (名称) VALUES ('晚装');"
                           u8"INSERT INTO 服装 (编号,所属区域,服式) SELECT 'A002', ID, 0 FROM 服装区域 WHERE 名称='一区'"));
    EnterCostume("A002", kCostumeFemale);
    d->OnEdit();
    EXPECT_EQ(TakeBoxes(), Boxes{"服装编号重复"});
    ASSERT_NE(Path(d, {"晚装"}), nullptr);
    EXPECT_EQ(d->m_tree.GetSelectedItem(), Path(d, {"婚纱", "一区", "A001"}));
    auto open = [d](HTREEITEM item) { return (d->m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    EXPECT_TRUE(open(Path(d, {"婚纱"})));
    EXPECT_TRUE(open(Path(d, {"婚纱", "一区"})));
    EXPECT_FALSE(open(Path(d, {"礼服"})));

    ASSERT_TRUE(other.Exec(u8"DELETE FROM 服装区域 WHERE 名称='二区';"
                           u8"INSERT INTO 服装区域 (名称,所属类别) SELECT '三区', ID FROM 服装类别 WHERE 名称='礼服'"));
    Select(d, Path(d, {"礼服", "二区"}));
    Answer("四区");
    d->OnEdit();
    EXPECT_EQ(TakeBoxes(), Boxes{DeletedElsewhereText("这个服装区域").GetString()});
    EXPECT_EQ(d->m_tree.GetSelectedItem(), d->m_hRoot);
    EXPECT_TRUE(open(Path(d, {"婚纱", "一区"})));
  });
}

TEST_F(CostumeManagerTest, DeletingACategoryRemovesItsWholeBranch) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    Select(d, Path(d, {"婚纱"}));
    Answer("二区");
    d->OnAdd();
    Select(d, Path(d, {"婚纱", "二区"}));
    EnterCostume("B001", kCostumeMale);
    d->OnAdd();
    Select(d, d->m_hRoot);
    Answer("礼服");
    d->OnAdd();
    Select(d, Path(d, {"礼服"}));
    Answer("一区");
    d->OnAdd();
    Select(d, Path(d, {"礼服", "一区"}));
    EnterCostume("C001", kCostumeMale);
    d->OnAdd();
    TakeBoxes();

    Select(d, Path(d, {"婚纱"}));
    boxes_->QueueAnswer(IDCANCEL);
    d->OnDelete();
    EXPECT_NE(Path(d, {"婚纱"}), nullptr);
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"是否确定删除 婚纱 以它包含的所有分区和服装？",
                                  "是否确定删除 婚纱 以它包含的所有分区和服装？"}));
    EXPECT_EQ(boxes_->Calls().size(), 0u);
    // An area, then a costume.
    Select(d, Path(d, {"礼服", "一区", "C001"}));
    d->OnDelete();
    Select(d, Path(d, {"礼服", "一区"}));
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"是否确定删除 礼服->一区->C001？", "是否确定删除 礼服->一区 以它包含的所有服装？"}));
    EXPECT_EQ(Dump(d), "所有服装(0)\n  礼服(1)\n");
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  礼服(1)\n");
  EXPECT_EQ(Rows("select * from 服装"), 0);
  EXPECT_EQ(Rows("select * from 服装区域"), 0);
  ASSERT_EQ(g_pCostumeTree->m_categories.size(), 1u);
  EXPECT_TRUE(g_pCostumeTree->m_categories.front().areas.empty());
}

// Another program on the same file changes the catalogue while this tree
// shows it. It renames an area: renaming it here asks instead of undoing
// that rename (the box's default keeps it). It adds a category: adding it
// here is refused instead of storing it twice. Each time the tree is read
// again. It adds an area with a costume: deleting the category here asks
// about it first, and deleted all the same takes them with it.
TEST_F(CostumeManagerTest, AnotherProgramsChangesAreNeitherDoubledNorUndoneNorLeftBehind) {
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    TakeBoxes();
    ASSERT_TRUE(other.Exec(u8"UPDATE 服装区域 SET 名称='二区' WHERE 名称='一区'"));
    Select(d, Path(d, {"婚纱", "一区"}));
    Answer("四区");
    d->OnEdit();
    const Boxes asked = TakeBoxes();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].substr(0, asked[0].find("\n\n")), "在本程序读取这个服装区域之后，另一程序修改了其中的：\n    服装区域");
    EXPECT_EQ(Dump(d), Loaded());

    ASSERT_TRUE(other.Exec(u8"INSERT INTO 服装类别 (名称) VALUES ('礼服')"));
    Select(d, d->m_hRoot);
    Answer("礼服");
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"服装类别重复！"});
    EXPECT_EQ(Dump(d), Loaded());

    ASSERT_TRUE(other.Exec(u8"INSERT INTO 服装区域 (名称,所属类别) SELECT '三区', ID FROM 服装类别 WHERE 名称='婚纱';"
                           u8" INSERT INTO 服装 (编号,所属区域,服式)"
                           u8" SELECT 'C001', ID, 0 FROM 服装区域 WHERE 名称='三区';"));
    // The category's areas changed since the tree read them: the delete
    // asks first, and 是 takes the other program's area with the rest.
    Select(d, Path(d, {"婚纱"}));
    boxes_->QueueAnswer(IDOK);
    boxes_->QueueAnswer(IDYES);
    d->OnDelete();
    const Boxes deleting = TakeBoxes();
    ASSERT_EQ(deleting.size(), 2u);
    EXPECT_NE(deleting[1].find("另一程序修改了其中的：\n    其中的区域\n"), std::string::npos) << deleting[1];
  });
  EXPECT_EQ(Rows("select * from 服装类别 where 名称='礼服'"), 1);
  EXPECT_EQ(Rows("select * from 服装类别 where 名称='婚纱'"), 0);
  EXPECT_EQ(Rows("select * from 服装区域"), 0);
  EXPECT_EQ(Rows("select * from 服装"), 0);
}

// Another program stores a name after this tree was read; renaming or
// editing a row here onto that name is refused as the adds refuse it, and
// the tree shows the catalogue as stored. A name another category holds is
// no duplicate.
TEST_F(CostumeManagerTest, ARenameOntoANameAnotherProgramStoredMeanwhileIsRefused) {
  struct Case {
    const char8_t* theirs;  // the other program's statement
    std::initializer_list<const char*> path;
    const char* name;     // typed here
    const char* message;  // null: renamed
  } const cases[] = {
      {u8"INSERT INTO 服装类别 (名称) VALUES ('礼服')", {"婚纱"}, "礼服", "服装类别重复！"},
      {u8"INSERT INTO 服装区域 (名称,所属类别) SELECT '二区', ID FROM 服装类别 WHERE 名称='婚纱'",
       {"婚纱", "一区"}, "二区", "服装区域重复！"},
      {u8"INSERT INTO 服装 (编号,所属区域,服式) SELECT 'A002', ID, 0 FROM 服装区域 WHERE 名称='一区'",
       {"婚纱", "一区", "A001"}, "A002", "服装编号重复"},
      {u8"INSERT INTO 服装区域 (名称,所属类别) SELECT '三区', ID FROM 服装类别 WHERE 名称='礼服'",
       {"婚纱", "一区"}, "三区", nullptr},
  };
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    TakeBoxes();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(other.Exec(c.theirs));
      Select(d, Path(d, c.path));
      if (c.path.size() == 3)
        EnterCostume(c.name, kCostumeFemale);
      else
        Answer(c.name);
      d->OnEdit();
      EXPECT_EQ(TakeBoxes(), c.message ? Boxes{c.message} : Boxes{});
      if (!c.message) continue;
      EXPECT_EQ(Dump(d), Loaded());
      EXPECT_EQ(Drawn(*g_pCostumeTree), Loaded());
    }
  });
  EXPECT_EQ(Loaded(),
            "所有服装(0)\n  婚纱(1)\n    三区(2)\n      A001(4)\n      A002(3)\n    二区(2)\n"
            "  礼服(1)\n    三区(2)\n");
}

// Another program deletes an area, then a category, after this tree was
// read: a costume or an area added into it here is not stored without its
// parent; the desk is told and the tree shows the catalogue as stored.
TEST_F(CostumeManagerTest, NothingIsAddedIntoAParentAnotherProgramDeleted) {
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    TakeBoxes();
    ASSERT_TRUE(other.Exec(u8"DELETE FROM 服装; DELETE FROM 服装区域"));
    Select(d, Path(d, {"婚纱", "一区"}));
    EnterCostume("A002", kCostumeMale);
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{DeletedElsewhereText("这个服装区域").GetString()});
    EXPECT_EQ(Dump(d), "所有服装(0)\n  婚纱(1)\n");

    ASSERT_TRUE(other.Exec(u8"DELETE FROM 服装类别"));
    Select(d, Path(d, {"婚纱"}));
    Answer("二区");
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{DeletedElsewhereText("这个服装类别").GetString()});
    EXPECT_EQ(Dump(d), "所有服装(0)\n");
  });
  EXPECT_EQ(Drawn(*g_pCostumeTree), "所有服装(0)\n");
  EXPECT_EQ(Rows("select * from 服装区域"), 0);
  EXPECT_EQ(Rows("select * from 服装"), 0);
}

TEST_F(CostumeManagerTest, TheCostumeEditorRefusesBadNumbersAndStaysOpen) {
  struct Case {
    const char* number;
    const char* message;  // null: accepted
  } const cases[] = {
      {"A", "服装编号过短"},
      {"123456789012345678901", "服装编号过长"},
      {"A 1", "非法的服装编号 不能包含 | <> 和 空格 双引号 字符!"},
      {"A<>1", "非法的服装编号 不能包含 | <> 和 空格 双引号 字符!"},
      {"A|1", "非法的服装编号 不能包含 | <> 和 空格 双引号 字符!"},
      {"A\"1", "非法的服装编号 不能包含 | <> 和 空格 双引号 字符!"},
      {"A<1", nullptr},
      {"12345678901234567890", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = dlg_editfuzhuang::CheckNumber(c.number);
    EXPECT_STREQ(got ? got : "", c.message ? c.message : "") << c.number;
  }
  dlg_editfuzhuang editor;
  editor.m_nStyle = kCostumeUnisex;
  editor.m_strNumber = "旧号";
  editor.m_bAdd = 0;
  editor.m_strPath = "婚纱 -> 一区";
  script_->Queue([](CWnd* d) {
    auto* e = static_cast<dlg_editfuzhuang*>(d);
    EXPECT_EQ(Caption(d), "编辑服装");
    EXPECT_EQ(Text(d, IDC_EDITFUZHUANG_PATH), "婚纱 -> 一区");
    EXPECT_EQ(Text(d, IDC_EDITFUZHUANG_NUMBER), "旧号");
    EXPECT_EQ(e->m_style.GetCount(), 3);
    EXPECT_EQ(e->m_style.GetCurSel(), kCostumeUnisex);
    for (const char* bad : {"A", "A <>1"}) {
      d->SetDlgItemText(IDC_EDITFUZHUANG_NUMBER, bad);
      ModalScript::Press(d, IDOK);
      EXPECT_TRUE(::IsWindow(d->m_hWnd));
    }
    d->SetDlgItemText(IDC_EDITFUZHUANG_NUMBER, "A<1");
    e->m_style.SetCurSel(kCostumeFemale);
    ModalScript::Press(d, IDOK);
  });
  ASSERT_EQ(editor.DoModal(), IDOK);
  EXPECT_STREQ(editor.m_strNumber.GetString(), "A<1");
  EXPECT_EQ(editor.m_nStyle, kCostumeFemale);
  EXPECT_EQ(TakeBoxes(), (Boxes{"服装编号过短", "非法的服装编号 不能包含 | <> 和 空格 双引号 字符!"}));
  // A stored number outside the rule still shows.
  script_->Queue([](CWnd* d) {
    EXPECT_EQ(Caption(d), "添加服装");
    EXPECT_EQ(Text(d, IDC_EDITFUZHUANG_NUMBER), "X 1");
    ModalScript::Press(d, IDCANCEL);
  });
  editor.m_bAdd = 1;
  editor.m_strNumber = "X 1";
  EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

TEST_F(CostumeManagerTest, WithoutTheRightNothingChanges) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    g_dwRights = kRightLoggedIn;
    Select(d, Path(d, {"婚纱"}));
    d->OnAdd();
    d->OnEdit();
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), Boxes(3, "没有足够的权限"));
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n");
}

TEST_F(CostumeManagerTest, ARefusedWriteChangesNothing) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    Run("drop table 服装");
    Select(d, Path(d, {"婚纱", "一区"}));
    EnterCostume("A002", kCostumeMale);
    d->OnAdd();
    Select(d, Path(d, {"婚纱", "一区", "A001"}));
    EnterCostume("A009", kCostumeMale);
    d->OnEdit();
    d->OnDelete();
    Select(d, Path(d, {"婚纱"}));
    d->OnDelete();
    EXPECT_EQ(TakeBoxes(), (Boxes{"保存失败!", "保存失败!", "是否确定删除 婚纱->一区->A001？", "保存失败!",
                                  "是否确定删除 婚纱 以它包含的所有分区和服装？", "保存失败!"}));
    Run("drop table 服装类别");
    Answer("礼服");
    Select(d, d->m_hRoot);
    d->OnAdd();
    Answer("新名");
    Select(d, Path(d, {"婚纱"}));
    d->OnEdit();
    EXPECT_EQ(TakeBoxes(), (Boxes{"保存失败!", "保存失败!"}));
    EXPECT_EQ(Dump(d), "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n");
  });
  ASSERT_EQ(g_pCostumeTree->m_categories.size(), 1u);
  const CostumeArea& area = g_pCostumeTree->m_categories.front().areas.front();
  ASSERT_EQ(area.costumes.size(), 1u);
  EXPECT_STREQ(area.costumes.front().strNumber.GetString(), "A001");
}

// A category or an area goes with everything under it in one transaction:
// when the database refuses a later step, the rows the earlier ones deleted
// come back, and tree and memory keep the whole branch.
TEST_F(CostumeManagerTest, ARefusedStepOfADeleteKeepsTheWholeBranch) {
  struct Case {
    const char* refused;  // the statement refused, after the ones before it ran
    const char* area;  // the area deleted, or none for the category 婚纱
    const char* question;
  } const cases[] = {
      {"DELETE FROM 服装区域 WHERE ID=", "一区", "是否确定删除 婚纱->一区 以它包含的所有服装？"},
      {"DELETE FROM 服装区域 WHERE 所属类别=", nullptr, "是否确定删除 婚纱 以它包含的所有分区和服装？"},
      {"DELETE FROM 服装类别 WHERE ID=", nullptr, "是否确定删除 婚纱 以它包含的所有分区和服装？"},
  };
  const std::string whole = "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n";
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    TakeBoxes();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.refused);
      Select(d, c.area ? Path(d, {"婚纱", c.area}) : Path(d, {"婚纱"}));
      {
        apptest::RefusedStatements refused(c.refused);
        d->OnDelete();
        EXPECT_EQ(refused.Refused(), 1);
      }
      EXPECT_EQ(TakeBoxes(), (Boxes{c.question, apptest::kBusySaveText}));
      EXPECT_EQ(Dump(d), whole);
      EXPECT_EQ(Drawn(*g_pCostumeTree), whole);
      EXPECT_EQ(Loaded(), whole);
    }
  });
}

TEST_F(CostumeManagerTest, ABusyDatabaseIsSaidAndChangesNothing) {
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    Build(d);
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    Answer("礼服");
    Select(d, d->m_hRoot);
    d->OnAdd();
    Select(d, Path(d, {"婚纱", "一区"}));
    EnterCostume("A002", kCostumeMale);
    d->OnAdd();
    Answer("新名");
    Select(d, Path(d, {"婚纱"}));
    d->OnEdit();
    Select(d, Path(d, {"婚纱", "一区", "A001"}));
    d->OnDelete();
    Select(d, Path(d, {"婚纱"}));
    d->OnDelete();
    const char* busy = apptest::kBusySaveText;
    EXPECT_EQ(TakeBoxes(), (Boxes{busy, busy, busy, "是否确定删除 婚纱->一区->A001？", busy,
                                  "是否确定删除 婚纱 以它包含的所有分区和服装？", busy}));
    EXPECT_EQ(Dump(d), "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n");
  });
  EXPECT_EQ(Loaded(), "所有服装(0)\n  婚纱(1)\n    一区(2)\n      A001(4)\n");
  ASSERT_EQ(g_pCostumeTree->m_categories.size(), 1u);
  EXPECT_STREQ(g_pCostumeTree->m_categories.front().strName.GetString(), "婚纱");
}

// A tree whose read failed (another program held the database at start) is
// empty, never half read; the dialog reads it again when it opens, and while
// that read fails too it says so and closes in either mode, so that nothing
// is checked against, or picked from, an empty catalogue.
TEST_F(CostumeManagerTest, ATreeThatCouldNotBeReadIsReadAgainWhenTheDialogOpens) {
  Run("insert into 服装类别 (名称) values ('婚纱')");
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(g_pCostumeTree->Load());
    EXPECT_TRUE(g_pCostumeTree->ReadFailed());
    EXPECT_TRUE(g_pCostumeTree->m_categories.empty());
    for (BYTE pick : {BYTE{0}, BYTE{1}}) {
      dlg_fuzhuang_m dialog;
      dialog.m_bPickMode = pick;
      EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // an opened one is closed by the script
      EXPECT_EQ(TakeBoxes(), Boxes{apptest::kBusyReadText}) << "pick mode " << int{pick};
    }
  }
  // Once the database answers, the dialog opens on what is stored, and the
  // stored name is refused as a duplicate.
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    EXPECT_EQ(Dump(d), "所有服装(0)\n  婚纱(1)\n");
    Answer("婚纱");
    Select(d, d->m_hRoot);
    d->OnAdd();
    EXPECT_EQ(TakeBoxes(), Boxes{"服装类别重复！"});
  });
  EXPECT_FALSE(g_pCostumeTree->ReadFailed());
  EXPECT_EQ(Rows("select * from 服装类别"), 1);
}

// A read that fails after the categories were read leaves nothing of them.
TEST_F(CostumeManagerTest, AReadThatFailsHalfWayLeavesTheTreeEmpty) {
  Run("insert into 服装类别 (名称) values ('婚纱')");
  Run("drop table 服装区域");
  CCostumeTree tree;
  EXPECT_FALSE(tree.Load());
  EXPECT_TRUE(tree.ReadFailed());
  EXPECT_TRUE(tree.m_categories.empty());
}

}  // namespace
