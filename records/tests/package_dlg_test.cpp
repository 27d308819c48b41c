// The photo-package manager over the template database: package names and
// limits, content lines with the photo line's rules, the line menu's
// greying, refused writes that leave store, box and list as they were, a
// busy database, and a store that could not be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/package_store.h"
#include "app/res/commands_ids.h"
#include "app/row_as_read.h"
#include "app/tests/held_database.h"
#include "controls/fit_to_text.h"
#include "controls/tests/list_input.h"
#include "platform/base/codepage.h"
#include "records/package_dlg.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;
using cataloguetest::ModalScript;
using cataloguetest::Text;
using Boxes = std::vector<std::string>;

class PackageDialogTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    Run("delete from 套系内容");
    Run("delete from 套系");
    g_pPackageStore = new CPackageStore;
  }
  void TearDown() override {
    delete g_pPackageStore;
    g_pPackageStore = nullptr;
    CatalogueTest::TearDown();
  }
  // A package with the photo line and `extra` further lines.
  static PackageRecord* Package(const char* name, int extra) {
    PackageRecord* p = nullptr;
    EXPECT_EQ(g_pPackageStore->AddPackage(name, &p), kStoreAdded);
    for (int i = 0; i < extra; ++i) {
      CString sql;
      sql.Format("insert into 套系内容 (名称, 数量, 所属套系) values ('产品%d', '1', %d)", i, p->nId);
      Run(sql);
    }
    g_pPackageStore->Load();
    return g_pPackageStore->FindPackage(name);
  }
  // The next modal dialog is the line editor: name and quantity typed, OK.
  void EnterLine(const char* name, const char* quantity) {
    script_->Queue([name, quantity](CWnd* d) {
      if (name) d->SetDlgItemText(IDC_TAOXIEDIT_NAME, name);
      d->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, quantity);
      ModalScript::Press(d, IDOK);
    });
  }
  // Adds a line, then edits and deletes the second row (after the photo line).
  void ChangeTheSecondLine(dlg_taoxi* d) {
    EnterLine("相册", "1");
    d->OnAddLine();
    Select(d->m_lines, {1});
    EnterLine("相框", "2");
    d->OnEditLine();
    Select(d->m_lines, {1});
    d->OnDeleteLines();
  }
  static std::vector<std::string> ListRows(CListCtrl& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
      rows.push_back(std::string(list.GetItemText(i, 1).GetString()) + "x" + list.GetItemText(i, 2).GetString());
    return rows;
  }
  static std::vector<std::string> BoxNames(CComboBox& box) {
    std::vector<std::string> names;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      names.push_back(text.GetString());
    }
    return names;
  }
  static void Select(CListCtrl& list, std::initializer_list<int> rows) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  static void Choose(dlg_taoxi* d, const char* name) {
    d->m_packages.SetCurSel(d->m_packages.FindStringExact(-1, name));
    d->ShowLines();
  }
};

TEST_F(PackageDialogTest, PackageNamesAreCheckedByLengthAndAgainstTheStore) {
  struct Case {
    const char* name;
    const char* message;  // null: added
  } const cases[] = {
      {"婚纱摄影套", nullptr},         // 10 bytes
      {"婚纱摄影套系", "套系名过长!"},  // 12 bytes
      {"婚纱摄影套A", "套系名过长!"},   // 11 bytes
      {"A", "套系名过短!"},
      {"AB", nullptr},
      {"AB", "套系名重复!"},
  };
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    for (const Case& c : cases) {
      Answer(c.name);
      d->OnNewPackage();
      EXPECT_EQ(TakeBoxes(), c.message ? Boxes{c.message} : Boxes{}) << c.name;
    }
    EXPECT_EQ(BoxNames(d->m_packages), (std::vector<std::string>{"AB", "婚纱摄影套"}));
    // A new package holds exactly the photo line.
    Choose(d, "AB");
    EXPECT_EQ(ListRows(d->m_lines), std::vector<std::string>{"照片x35"});
    // Renaming to its own name is a duplicate; to a new one rewrites the row.
    Answer("AB");
    d->OnRenamePackage();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系名重复!"});
    Answer("CD");
    d->OnRenamePackage();
    EXPECT_EQ(TakeBoxes(), Boxes{});
    EXPECT_EQ(BoxNames(d->m_packages), (std::vector<std::string>{"CD", "婚纱摄影套"}));
    EXPECT_EQ(ListRows(d->m_lines), std::vector<std::string>{"照片x35"});
  });
  EXPECT_EQ(Value("select * from 套系 where 名字='CD'", "名字"), "CD");
  EXPECT_NE(g_pPackageStore->FindPackage("CD"), nullptr);
  EXPECT_EQ(g_pPackageStore->FindPackage("AB"), nullptr);
}

TEST_F(PackageDialogTest, TheSixtyFirstPackageIsRefused) {
  for (int i = 0; i < kMaxPackages; ++i) ASSERT_EQ(g_pPackageStore->AddPackage(std::to_string(i).append("x").c_str(), nullptr), kStoreAdded);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Answer("新套系");
    d->OnNewPackage();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系数上限!"});
    EXPECT_EQ(d->m_packages.GetCount(), kMaxPackages);
  });
}

TEST_F(PackageDialogTest, LinesAreAddedEditedAndDeletedAroundThePhotoLine) {
  Package("A套", 0);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    EXPECT_EQ(ListRows(d->m_lines), std::vector<std::string>{"照片x35"});
    for (const char* name : {"相册", "相框", "光盘"}) {
      EnterLine(name, "2");
      d->OnAddLine();
    }
    EnterLine("相册", "1");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"产品名重复！"});
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", "相册x2", "相框x2", "光盘x2"}));

    // The photo line: its name stays, its quantity changes.
    Select(d->m_lines, {0});
    script_->Queue([](CWnd* e) {
      EXPECT_FALSE(e->GetDlgItem(IDC_TAOXIEDIT_NAME)->IsWindowEnabled());
      e->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, "40");
      ModalScript::Press(e, IDOK);
    });
    d->OnEditLine();
    // Another line may not take a name already in the package.
    Select(d->m_lines, {2});
    EnterLine("相册", "3");
    d->OnEditLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"修改失败，产品名重复！"});
    Select(d->m_lines, {});
    d->OnEditLine();
    Select(d->m_lines, {1, 2});
    d->OnEditLine();
    EXPECT_EQ(TakeBoxes(), Boxes(2, "请先选择唯一的一条套系内容"));

    // The photo line with two others: the two go, one message.
    Select(d->m_lines, {0, 1, 3});
    d->OnDeleteLines();
    EXPECT_EQ(TakeBoxes(), (Boxes{"是否删除选定套系内容?", "照片信息不能被删除。"}));
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x40", "相框x2"}));
  });
  const PackageRecord* p = g_pPackageStore->FindPackage("A套");
  ASSERT_EQ(p->nLineCount, 2);
  EXPECT_STREQ(p->lines[0].strQuantity.GetString(), "40");
  EXPECT_STREQ(p->lines[1].strName.GetString(), "相框");
  // The table holds what memory holds.
  CPackageStore fresh;
  fresh.Load();
  const PackageRecord* loaded = fresh.FindPackage("A套");
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->nLineCount, 2);
  EXPECT_STREQ(loaded->lines[0].strName.GetString(), "照片");
  EXPECT_STREQ(loaded->lines[0].strQuantity.GetString(), "40");
  EXPECT_STREQ(loaded->lines[1].strName.GetString(), "相框");
  EXPECT_EQ(loaded->lines[1].nId, p->lines[1].nId);
}

// Two desks on one package: another program renames the package, or
// changes a line's quantity, after this dialog's store read it. This
// desk's rename or line edit asks, the field named as the dialog shows it;
// Yes keeps the other program's text (shown, nothing written), No writes
// over it. A line another program deleted is told and leaves the list.
TEST_F(PackageDialogTest, AnEditOverAnotherProgramsChangeAsksWhichToKeep) {
  struct Case {
    int answer;
    const char* package;  // the package's name then, stored and shown
    const char* line;     // the second line then, stored and shown
  } const cases[] = {{IDYES, "B套", "产品0x5"}, {IDNO, "C套", "产品0x2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == IDYES ? "keep theirs" : "write over");
    Run("delete from 套系内容");
    Run("delete from 套系");
    const int id = Package("A套", 1)->nId;
    const int lineId = g_pPackageStore->FindPackage("A套")->lines[1].nId;
    apptest::OtherConnection other(dir_.File("db.mdb"));
    dlg_taoxi dialog;
    RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
      other.Exec(apptest::WithNumber(u8"update 套系 set 名字='B套' where ID=", id).c_str());
      boxes_->QueueAnswer(c.answer);
      Answer("C套");
      d->OnRenamePackage();
      const std::vector<std::string> boxes = TakeBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].substr(0, boxes[0].find("\n\n")), "在本程序读取这个套系之后，另一程序修改了其中的：\n    套系名");
      EXPECT_EQ(BoxNames(d->m_packages), std::vector<std::string>{c.package});

      other.Exec(u8"update 套系内容 set 数量='5' where 名称='产品0'");
      boxes_->QueueAnswer(c.answer);
      Select(d->m_lines, {1});
      EnterLine("产品0", "2");
      d->OnEditLine();
      ASSERT_EQ(TakeBoxes().size(), 1u);
      EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", c.line}));
    });
    EXPECT_EQ(Value("select * from 套系", "名字"), c.package);
    EXPECT_NE(g_pPackageStore->FindPackage(c.package), nullptr);
    CString sql;
    sql.Format("select * from 套系内容 where ID=%d", lineId);
    EXPECT_EQ(Value(sql, "数量"), std::string(c.line).substr(std::string(c.line).find('x') + 1));
  }
  // Deleted meanwhile: told, gone from the list and the store.
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Run("delete from 套系内容 where 名称='产品0'");
    Select(d->m_lines, {1});
    EnterLine("产品0", "3");
    d->OnEditLine();
    EXPECT_EQ(TakeBoxes(), Boxes{DeletedElsewhereText("这条套系内容").GetString()});
    EXPECT_EQ(ListRows(d->m_lines), std::vector<std::string>{"照片x35"});
  });
  EXPECT_EQ(g_pPackageStore->m_packages[0].nLineCount, 1);
  EXPECT_EQ(Rows("select * from 套系内容"), 1);
}

// Another program adds a package and a line of the same names after this
// store was read: adding them here is refused as a duplicate instead of
// storing them twice, and the box and the list show what is stored.
TEST_F(PackageDialogTest, AnotherProgramsPackageOrLineIsNotAddedTwice) {
  const int id = Package("A套", 0)->nId;
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    other.Exec(u8"insert into 套系 (名字) values ('B套')");
    Answer("B套");
    d->OnNewPackage();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系名重复!"});
    EXPECT_EQ(BoxNames(d->m_packages), (std::vector<std::string>{"A套", "B套"}));
    Choose(d, "A套");
    other.Exec((apptest::WithNumber(u8"insert into 套系内容 (名称,数量,所属套系) values ('相册','1',", id) + u8")").c_str());
    EnterLine("相册", "2");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"产品名重复！"});
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", "相册x1"}));
  });
  EXPECT_EQ(Rows("select * from 套系 where 名字='B套'"), 1);
  EXPECT_EQ(Rows("select * from 套系内容 where 名称='相册'"), 1);
}

// Another program stores a package name, or a line name in this package,
// after this store was read: renaming a package or editing a line onto it
// is refused as the adds refuse it, and the box and the list show what is
// stored. A line name another package holds is no duplicate.
TEST_F(PackageDialogTest, ARenameOntoANameAnotherProgramStoredMeanwhileIsRefused) {
  const int id = Package("A套", 1)->nId;
  const int otherPackage = Package("B套", 0)->nId;
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Choose(d, "A套");
    other.Exec(u8"insert into 套系 (名字) values ('C套')");
    Answer("C套");
    d->OnRenamePackage();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系名重复!"});
    EXPECT_EQ(BoxNames(d->m_packages), (std::vector<std::string>{"A套", "B套", "C套"}));
    EXPECT_EQ(Text(d, IDC_TAOXI_PACKAGE), "A套");

    other.Exec((apptest::WithNumber(u8"insert into 套系内容 (名称,数量,所属套系) values ('相册','1',", id) + u8")").c_str());
    other.Exec((apptest::WithNumber(u8"insert into 套系内容 (名称,数量,所属套系) values ('相框','1',", otherPackage) +
                u8")").c_str());
    Select(d->m_lines, {1});
    EnterLine("相册", "2");
    d->OnEditLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"修改失败，产品名重复！"});
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", "产品0x1", "相册x1"}));
    Select(d->m_lines, {1});
    EnterLine("相框", "2");
    d->OnEditLine();
    EXPECT_EQ(TakeBoxes(), Boxes{});
  });
  EXPECT_EQ(Rows("select * from 套系 where 名字='C套'"), 1);
  EXPECT_EQ(Rows("select * from 套系 where 名字='A套'"), 1);
  EXPECT_EQ(Rows("select * from 套系内容 where 名称='相册'"), 1);
  EXPECT_EQ(Rows("select * from 套系内容 where 名称='相框'"), 2);
}

// Another program deletes the package after this store was read: a line
// added to it here is not stored without it; the desk is told and the box
// shows the packages as stored.
TEST_F(PackageDialogTest, NoLineIsAddedToAPackageAnotherProgramDeleted) {
  const int id = Package("A套", 0)->nId;
  Package("B套", 0);
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Choose(d, "A套");
    other.Exec(apptest::WithNumber(u8"delete from 套系内容 where 所属套系=", id).c_str());
    other.Exec(apptest::WithNumber(u8"delete from 套系 where ID=", id).c_str());
    EnterLine("相册", "1");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{DeletedElsewhereText("这个套系").GetString()});
    EXPECT_EQ(BoxNames(d->m_packages), std::vector<std::string>{"B套"});
    EXPECT_EQ(ListRows(d->m_lines), std::vector<std::string>{"照片x35"});
  });
  EXPECT_EQ(Rows("select * from 套系内容 where 名称='相册'"), 0);
  EXPECT_EQ(g_pPackageStore->FindPackage("A套"), nullptr);
}

// Another program takes the last room for a package, or for a line of
// the package, after this store was read: the add here is refused as full
// instead of storing a row no store would ever read, and the box and the
// list show what is stored.
TEST_F(PackageDialogTest, TheLastRoomAnotherProgramTookMeanwhileIsNotFilledTwice) {
  for (int i = 0; i < kMaxPackages - 2; ++i)
    ASSERT_EQ(g_pPackageStore->AddPackage(std::to_string(i).append("x").c_str(), nullptr), kStoreAdded);
  const int id = Package("满套", kMaxPackageLines - 2)->nId;
  apptest::OtherConnection other(dir_.File("db.mdb"));
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    other.Exec(u8"insert into 套系 (名字) values ('B套')");
    Answer("C套");
    d->OnNewPackage();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系数上限!"});
    EXPECT_EQ(d->m_packages.GetCount(), kMaxPackages);
    EXPECT_GE(d->m_packages.FindStringExact(-1, "B套"), 0);

    Choose(d, "满套");
    ASSERT_EQ(d->m_lines.GetItemCount(), kMaxPackageLines - 1);
    other.Exec((apptest::WithNumber(u8"insert into 套系内容 (名称,数量,所属套系) values ('相册','1',", id) + u8")").c_str());
    EnterLine("相框", "1");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系内容数上限!"});
    EXPECT_EQ(d->m_lines.GetItemCount(), kMaxPackageLines);
  });
  EXPECT_EQ(Rows("select * from 套系"), kMaxPackages);
  CString lines;
  lines.Format("select * from 套系内容 where 所属套系=%d", id);
  EXPECT_EQ(Rows(lines), kMaxPackageLines);
}

// In the program's font the content buttons hold their captions with a
// button's room on either side, stacked in one column right of the line
// list and inside the content group.
// The lines read again after an add the other desk's line refused (it
// deleted a line above meanwhile): the line the user clicked stays chosen
// with the selection mark, the first line in view stays first; Shift+End
// chooses from it to the end. A chosen line the other desk deleted is no
// longer chosen after the next read.
TEST_F(PackageDialogTest, TheLinesReadAgainKeepTheClickedLineItsMarkAndTheView) {
  const PackageRecord* package = Package("A", 12);
  ASSERT_NE(package, nullptr);
  const int id = package->nId;
  apptest::OtherConnection other(dir_.File("db.mdb"));
  auto theirs = [&](const char* sql) {
    CString text;
    text.Format(sql, id);
    const std::string utf8 = platform::GbkToUtf8(text.GetString());
    return other.Exec(reinterpret_cast<const char8_t*>(utf8.c_str()));
  };
  auto name = [](CListCtrl& list, int row) {
    return row >= 0 ? std::string(list.GetItemText(row, 1).GetString()) : std::string("-");
  };
  auto chosen = [&name](CListCtrl& list) {
    std::string names;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
      names += name(list, i) + " ";
    return names;
  };
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    // On the screen under the user's hand.
    d->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(d->m_hWnd);
    Choose(d, "A");
    CListCtrl& lines = d->m_lines;
    CRect row;
    ASSERT_TRUE(lines.GetItemRect(0, &row, LVIR_BOUNDS));
    lines.Scroll(CSize(0, 3 * row.Height()));
    ASSERT_EQ(name(lines, lines.GetTopIndex()), "产品2");
    listinput::ClickRow(lines, lines.GetTopIndex() + 2);
    ASSERT_EQ(chosen(lines), "产品4 ");
    ASSERT_TRUE(theirs("delete from 套系内容 where 名称='产品1'; "
                       "insert into 套系内容 (名称,数量,所属套系) values ('产品X','1',%d)"));
    EnterLine("产品X", "1");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"产品名重复！"});
    EXPECT_EQ(chosen(lines), "产品4 ");
    EXPECT_EQ(name(lines, lines.GetSelectionMark()), "产品4");
    EXPECT_EQ(name(lines, lines.GetTopIndex()), "产品2");
    // Keys go to the list again (the editor took the focus away from the
    // dialog it disabled).
    lines.SetFocus();
    listinput::Key(VK_END, platform::display::kModShift);
    EXPECT_EQ(chosen(lines), "产品4 产品5 产品6 产品7 产品8 产品9 产品10 产品11 产品X ");

    ASSERT_TRUE(theirs("delete from 套系内容 where 名称='产品6'; "
                       "insert into 套系内容 (名称,数量,所属套系) values ('产品Y','1',%d)"));
    EnterLine("产品Y", "1");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{"产品名重复！"});
    EXPECT_EQ(chosen(lines), "产品4 产品5 产品7 产品8 产品9 产品10 产品11 产品X ");
  });
}

TEST_F(PackageDialogTest, TheContentButtonsHoldTheirCaptionsBesideTheList) {
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    auto placed = [&](CWnd* w) {
      CRect r;
      w->GetWindowRect(&r);
      d->ScreenToClient(&r);
      return r;
    };
    const CRect list = placed(&d->m_lines);
    const CRect group = placed(CWnd::FromHandle(ChildWithText(d->m_hWnd, "套系内容")));
    for (int id : {IDC_TAOXI_ADD_LINE, IDC_TAOXI_EDIT_LINE, IDC_TAOXI_DELETE_LINE}) {
      CWnd* b = d->GetDlgItem(id);
      CString caption;
      b->GetWindowText(caption);
      const CRect r = placed(b);
      EXPECT_GE(r.Width(), TextExtentIn(b->m_hWnd, caption).cx + 2 * kButtonCaptionRoom) << id;
      EXPECT_GT(r.left, list.right) << id;
      EXPECT_LT(r.right, group.right - 1) << id;
    }
  });
}

TEST_F(PackageDialogTest, DeletingAPackageRemovesItsLines) {
  const int id = Package("A套", 3)->nId;
  Package("B套", 1);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Choose(d, "A套");
    boxes_->QueueAnswer(IDCANCEL);
    d->OnDeletePackage();
    EXPECT_EQ(d->m_packages.GetCount(), 2);
    d->OnDeletePackage();
    EXPECT_EQ(BoxNames(d->m_packages), std::vector<std::string>{"B套"});
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", "产品0x1"}));
  });
  CString lines;
  lines.Format("select * from 套系内容 where 所属套系=%d", id);
  EXPECT_EQ(Rows(lines), 0);
  EXPECT_EQ(g_pPackageStore->m_nCount, 1);
}

// Which of add, edit and delete the line menu offers.
TEST_F(PackageDialogTest, TheLineMenuGreysByRightPackageLinesAndSelection) {
  Package("满套", kMaxPackageLines - 1);
  Package("小套", 2);
  struct Case {
    const char* what;
    DWORD rights;
    const char* package;  // null: no package chosen
    std::initializer_list<int> selected;
    bool add, edit, remove;
  } const cases[] = {
      {"one selected", kRightEditCustomers, "小套", {1}, true, true, true},
      {"none selected", kRightEditCustomers, "小套", {}, true, false, false},
      {"several selected", kRightEditCustomers, "小套", {1, 2}, true, false, true},
      {"no right", kRightLoggedIn, "小套", {1}, false, false, false},
      {"90 lines", kRightEditCustomers, "满套", {}, false, false, false},
      {"no package", kRightEditCustomers, nullptr, {}, false, false, false},
  };
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    for (const Case& c : cases) {
      g_dwRights = c.rights;
      if (c.package) {
        Choose(d, c.package);
      } else {
        d->m_packages.SetCurSel(-1);
        d->ShowLines();
      }
      Select(d->m_lines, c.selected);
      const std::vector<ListMenuItem> items = d->LineMenuItems();
      ASSERT_EQ(items.size(), 3u);
      EXPECT_EQ(items[0].id, static_cast<UINT>(ID_LIST_ADD));
      EXPECT_EQ(items[0].enabled, c.add) << c.what;
      EXPECT_EQ(items[1].enabled, c.edit) << c.what;
      EXPECT_EQ(items[2].enabled, c.remove) << c.what;
    }
    // The add button on the full package: the editor runs, nothing changes.
    g_dwRights = kRightEditCustomers;
    Choose(d, "满套");
    EnterLine("新产品", "1");
    d->OnAddLine();
    EXPECT_EQ(TakeBoxes(), Boxes{});
    EXPECT_EQ(d->m_lines.GetItemCount(), kMaxPackageLines);
  });
}

TEST_F(PackageDialogTest, WithoutTheRightNothingChanges) {
  Package("A套", 1);
  g_dwRights = kRightLoggedIn;
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    d->OnNewPackage();
    d->OnRenamePackage();
    d->OnDeletePackage();
    d->OnAddLine();
    d->OnDeleteLines();
    Select(d->m_lines, {1});
    d->OnEditLine();
    EXPECT_EQ(TakeBoxes(), (Boxes{"没有足够的权限!", "没有足够的权限!", "没有足够的权限!", "没有足够的权限!",
                                  "没有足够的权限!", "你无权使用该功能!"}));
  });
  EXPECT_EQ(g_pPackageStore->m_nCount, 1);
}

TEST_F(PackageDialogTest, ARefusedWriteLeavesStoreBoxAndListAsTheyWere) {
  Package("A套", 1);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Run("drop table 套系内容");
    ChangeTheSecondLine(d);
    Answer("B套");
    d->OnNewPackage();
    EXPECT_EQ(TakeBoxes(),
              (Boxes{"保存失败!", "保存失败!", "是否删除选定套系内容?", "部分记录删除失败!", "保存失败!"}));
    Run("drop table 套系");
    Answer("C套");
    d->OnRenamePackage();
    d->OnDeletePackage();
    EXPECT_EQ(TakeBoxes(), (Boxes{"保存失败!", "是否删除该套系，和套系中的全部内容?", "保存失败!"}));
    EXPECT_EQ(BoxNames(d->m_packages), std::vector<std::string>{"A套"});
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", "产品0x1"}));
  });
  ASSERT_EQ(g_pPackageStore->m_nCount, 1);
  const PackageRecord& p = g_pPackageStore->m_packages[0];
  EXPECT_STREQ(p.strName.GetString(), "A套");
  ASSERT_EQ(p.nLineCount, 2);
  EXPECT_STREQ(p.lines[1].strName.GetString(), "产品0");
  EXPECT_STREQ(p.lines[1].strQuantity.GetString(), "1");
}

TEST_F(PackageDialogTest, ABusyDatabaseIsSaidAndChangesNothing) {
  Package("A套", 1);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    Answer("B套");
    d->OnNewPackage();
    Answer("C套");
    d->OnRenamePackage();
    d->OnDeletePackage();
    ChangeTheSecondLine(d);
    const char* busy = apptest::kBusySaveText;
    EXPECT_EQ(TakeBoxes(), (Boxes{busy, busy, "是否删除该套系，和套系中的全部内容?", busy, busy, busy,
                                  "是否删除选定套系内容?",
                                  "数据库正忙，部分记录删除失败!\n另一程序正在使用数据库，请稍后再试。"}));
    EXPECT_EQ(BoxNames(d->m_packages), std::vector<std::string>{"A套"});
    EXPECT_EQ(ListRows(d->m_lines), (std::vector<std::string>{"照片x35", "产品0x1"}));
  });
  ASSERT_EQ(g_pPackageStore->m_nCount, 1);
  EXPECT_EQ(g_pPackageStore->m_packages[0].nLineCount, 2);
  EXPECT_EQ(Rows("select * from 套系"), 1);
  EXPECT_EQ(Rows("select * from 套系内容"), 2);
}

// The store's read failed when the customer page loaded it: the manager
// reads it again when it opens, and while that fails too it says so and
// closes instead of offering an empty list to add duplicates to.
TEST_F(PackageDialogTest, AStoreThatCouldNotBeReadIsReadAgainWhenTheDialogOpens) {
  Package("A套", 0);
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(g_pPackageStore->Load());
    dlg_taoxi dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // an opened one is closed by the script
    EXPECT_EQ(TakeBoxes(), Boxes{apptest::kBusyReadText});
  }
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    EXPECT_EQ(BoxNames(d->m_packages), std::vector<std::string>{"A套"});
    Answer("A套");
    d->OnNewPackage();
    EXPECT_EQ(TakeBoxes(), Boxes{"套系名重复!"});
  });
  EXPECT_EQ(Rows("select * from 套系"), 1);
}

}  // namespace
