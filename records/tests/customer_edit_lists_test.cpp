// The customer-record dialog's lines: the product grid's add and edit
// through the line editor, the costume list's menu, duplicates and order,
// the wedding costume's picker, and the reminders recounted by a save.
#include <gtest/gtest.h>

#include <string>

#include "app/package_store.h"
#include "controls/fit_to_text.h"
#include "records/costume_manager_dlg.h"
#include "records/customer_edit_dlg.h"
#include "records/daily_reminders.h"
#include "records/tests/customer_page_fixture.h"
#include "records/tests/reminders_counted.h"

namespace {

using recordtest::ModalScript;

// The picker's one costume, its number as long as a number may be.
constexpr const char* kLongCostumeNumber = "WD2026-A0123456789";

std::string Text(CWnd* d, int id) {
  CString text;
  d->GetDlgItemText(id, text);
  return text.GetString();
}

// Each test starts with the page open, one package and a costume tree holding a single costume.
// DoModal does not return until its dialog closes, so the steps are queued in a ModalScript first
// and run inside the dialog. A nested dialog's script is likewise queued before the call that
// opens it.
class CustomerEditListsTest : public recordtest::PageTest {
 protected:
  // The page reads the packages as it opens, so Open must come before g_pPackageStore is used.
  void SetUp() override {
    PageTest::SetUp();
    Open();
    PackageRecord* package = nullptr;
    // A new package already has its photo line at lines[0], so only the quantity is set there. The
    // album added below becomes the second line, which gives the rows 照片 × 30 and 相册 × 1.
    ASSERT_EQ(g_pPackageStore->AddPackage("婚纱A套", &package), kStoreAdded);
    package->lines[0].strQuantity = "30";
    PackageContentLine album{0, "相册", "1"};
    ASSERT_EQ(g_pPackageStore->AddLine("婚纱A套", &album, nullptr), kStoreAdded);
    // The fixture owns this tree. TearDown deletes it and clears the pointer, so nothing later in
    // the teardown can follow a dangling one.
    g_pCostumeTree = new CCostumeTree;
    CostumeCategory& gowns = g_pCostumeTree->m_categories.emplace_back();
    gowns.strName = "婚纱";
    CostumeArea& area = gowns.areas.emplace_back();
    area.strName = "一区";
    area.costumes.push_back({1, kLongCostumeNumber, kCostumeFemale});
    // These tests build dlg_editlist directly instead of going through the page. With this value
    // empty the dialog opens for a new record, as the expected title 添加新客资料 shows.
    g_ColCustomer[0].strValue.Empty();
  }
  void TearDown() override {
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    PageTest::TearDown();
  }
  static dlg_editlist* Editor(CWnd* d) { return static_cast<dlg_editlist*>(d); }
  // CB_SETCURSEL sends no selection-change notification to the dialog, so the handler that fills
  // the grid is called by hand. A name that is not in the list gives CB_ERR, which clears the
  // selection.
  static void ChoosePackage(CWnd* d, const char* name) {
    const LRESULT item = d->SendDlgItemMessage(IDC_EDITLIST_PACKAGE, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    d->SendDlgItemMessage(IDC_EDITLIST_PACKAGE, CB_SETCURSEL, item, 0);
    Editor(d)->OnPackageChanged();
  }
  // Reads the grid by way of the collected form, so the tests compare the text form of the rows:
  // status|name × quantity|date, each row closed by <>. The status is the index chosen in the
  // row's combo box.
  static std::string GridText(CWnd* d) { return SerializePackageRows(Editor(d)->CollectForm().grid).GetString(); }
  static void SelectRows(ControlListView& grid, std::initializer_list<int> rows) {
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowSelected(r, false);
    for (int r : rows) grid.SetRowSelected(r, true);
  }
  // A list's selection mark is separate from its selected rows, so both are set, the mark to the
  // first row given. With no rows given the mark stays where it was.
  static void SelectCostumes(CListCtrl& list, std::initializer_list<int> rows) {
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    if (rows.size()) list.SetSelectionMark(*rows.begin());
  }
  // Answers the line editor with a name (null: unchanged) and quantity.
  static ModalScript::Script Line(const char* name, const char* quantity) {
    // The lambda keeps only the pointers, so the strings must live until the script runs. Literals
    // do.
    return [name, quantity](CWnd* line) {
      if (name) line->SetDlgItemText(IDC_TAOXIEDIT_NAME, name);
      line->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, quantity);
      ModalScript::Press(line, IDOK);
    };
  }
  // Answers the costume-line editor with its four fields.
  static ModalScript::Script Costume(const char* category, const char* sets, const char* area, const char* number) {
    return [=](CWnd* line) {
      line->SetDlgItemText(IDC_FUZHUANGBYI_CATEGORY, category);
      line->SetDlgItemText(IDC_FUZHUANGBYI_SETS, sets);
      line->SetDlgItemText(IDC_FUZHUANGBYI_AREA, area);
      line->SetDlgItemText(IDC_FUZHUANGBYI_NUMBER, number);
      ModalScript::Press(line, IDOK);
    };
  }
  static std::vector<std::string> Numbers(CListCtrl& list) {
    std::vector<std::string> numbers;
    for (int r = 0; r < list.GetItemCount(); ++r) numbers.push_back(list.GetItemText(r, 3).GetString());
    return numbers;
  }
};

TEST_F(CustomerEditListsTest, TheGridAddsAndEditsLinesThroughTheLineEditor) {
  ModalScript script;
  script.Queue([&](CWnd* d) {
    dlg_editlist* editor = Editor(d);
    ControlListView& grid = editor->m_grid;
    // No rows yet: nothing to add to, nothing to edit.
    {
      pagetest::MenuScript menu(d->m_hWnd, ID_LIST_ADD);
      editor->OnGridMenu();
    }
    editor->EditSelectedGridRow();
    ChoosePackage(d, "婚纱A套");
    EXPECT_EQ(GridText(d), "0|照片 × 30|未填写<>0|相册 × 1|未填写<>");
    {
      // Must be queued before the menu runs: OnGridMenu opens the line editor and returns only
      // once that has closed.
      script.Queue(Line("O'Neil", "2"));
      pagetest::MenuScript menu(d->m_hWnd, ID_LIST_ADD);
      editor->OnGridMenu();
      EXPECT_TRUE(menu.Enabled(ID_LIST_ADD));
      EXPECT_FALSE(menu.Enabled(ID_LIST_EDIT));
      EXPECT_FALSE(menu.Enabled(ID_LIST_DELETE_SELECTED));
    }
    // The new line goes to the end with status 0 and no date, and the apostrophe is not doubled in
    // this text.
    EXPECT_EQ(GridText(d), "0|照片 × 30|未填写<>0|相册 × 1|未填写<>0|O'Neil × 2|未填写<>");
    // A double click on the photo row: its name is locked, the quantity
    // changes, status and date stay.
    grid.GetCellControl(0, 0)->SendMessage(CB_SETCURSEL, 2, 0);
    SelectRows(grid, {0});
    script.Queue([](CWnd* line) {
      EXPECT_FALSE(line->GetDlgItem(IDC_TAOXIEDIT_NAME)->IsWindowEnabled());
      EXPECT_EQ(Text(line, IDC_TAOXIEDIT_NAME), "照片");
      // Line only builds a script, so it is called at once on this window. Null leaves the locked
      // name alone.
      Line(nullptr, "40")(line);
    });
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 10));
    SelectRows(grid, {1});
    script.Queue(Line("水晶册", "3"));
    {
      pagetest::MenuScript menu(d->m_hWnd, ID_LIST_EDIT);
      editor->OnGridMenu();
      EXPECT_TRUE(menu.Enabled(ID_LIST_EDIT));
    }
    // Row 0 keeps the status 2 set in its combo box while 30 becomes 40. Row 1 changes from 相册 × 1
    // to 水晶册 × 3 and keeps its status and date.
    EXPECT_EQ(GridText(d), "2|照片 × 40|未填写<>0|水晶册 × 3|未填写<>0|O'Neil × 2|未填写<>");
    // Two rows selected; a product text not made of name, "×" and quantity.
    SelectRows(grid, {1, 2});
    editor->EditSelectedGridRow();
    // Apart from the blank inside the name, this text has the same shape as the rows that could be
    // edited.
    grid.SetCellText(2, 1, CStringW("手写 的产品 × 1"));
    SelectRows(grid, {2});
    editor->EditSelectedGridRow();
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请先选择套系!", "请先选择唯一的一条套系内容",
                                                  "请先选择唯一的一条套系内容"}));
  // Three line editors opened: one add and two edits. The refused calls, two on the empty grid and
  // two at the end, opened none.
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"添加新客资料", "添加套系内容", "修改套系内容",
                                                        "修改套系内容"}));
}

TEST_F(CustomerEditListsTest, TheGridMenuOffersNoAddAtNinetyRows) {
  PackageRecord* full = nullptr;
  ASSERT_EQ(g_pPackageStore->AddPackage("大套系", &full), kStoreAdded);
  for (int i = 1; i < kMaxPackageLines; ++i) {
    full->lines[i].strName.Format("产品%d", i);
    full->lines[i].strQuantity = "1";
  }
  full->nLineCount = kMaxPackageLines;
  ModalScript script;
  script.Queue([](CWnd* d) {
    ChoosePackage(d, "大套系");
    ASSERT_EQ(Editor(d)->m_grid.GetRowCount(), 90);
    // Command 0 picks nothing; the menu is opened only to see which items are enabled.
    pagetest::MenuScript menu(d->m_hWnd, 0);
    Editor(d)->OnGridMenu();
    EXPECT_FALSE(menu.Enabled(ID_LIST_ADD));
    // Called directly because the disabled menu item cannot be picked. The list of dialogs at the
    // end shows that no line editor opened.
    Editor(d)->AddProductRow();  // silently nothing
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
  EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"添加新客资料"});
}

TEST_F(CustomerEditListsTest, CostumesGoFirstRefuseDuplicateNumbersAndStopAtTwenty) {
  ModalScript script;
  script.Queue([&](CWnd* d) {
    dlg_editlist* editor = Editor(d);
    CListCtrl& list = editor->m_costumes;
    script.Queue([](CWnd* line) {
      EXPECT_EQ(Text(line, IDC_FUZHUANGBYI_SETS), "1");
      Costume("婚纱", "2", "一区", "A001")(line);
    });
    {
      pagetest::MenuScript menu(d->m_hWnd, ID_LIST_ADD);
      editor->OnCostumeListMenu();
      EXPECT_TRUE(menu.Enabled(ID_LIST_ADD));
      EXPECT_FALSE(menu.Enabled(ID_LIST_EDIT));
    }
    script.Queue(Costume("礼服", "1", "二区", "B7"));
    editor->AddCostume();
    // Category and area differ from the first line's; the number A001 alone makes it a duplicate.
    script.Queue(Costume("礼服", "1", "二区", "A001"));
    editor->AddCostume();
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"B7", "A001"}));
    // A new line goes in at the top, so B7 comes before A001. Blanks separate the fields of a line
    // and <> stands between lines, with none after the last.
    EXPECT_STREQ(editor->CollectForm().strText[38].GetString(), "礼服 1 二区 B7<>婚纱 2 一区 A001");
    // Editing keeps its own number; another row's number is refused.
    // The selected row is edited, wherever the selection mark was left.
    SelectCostumes(list, {1});
    // The mark now points at B7. Were that row edited instead, A001 would clash with row 1 and be
    // refused, and the sets there would still be 2.
    list.SetSelectionMark(0);
    script.Queue(Costume("婚纱", "3", "一区", "A001"));
    // Stands in for the notification the list sends its parent on a double click. SendMessage
    // returns only after the editor has closed, so the local struct lives long enough.
    NMHDR click{list.m_hWnd, IDC_EDITLIST_COSTUMES, static_cast<UINT>(NM_DBLCLK)};
    d->SendMessage(WM_NOTIFY, IDC_EDITLIST_COSTUMES, reinterpret_cast<LPARAM>(&click));
    EXPECT_STREQ(list.GetItemText(1, 1).GetString(), "3");
    script.Queue(Costume("婚纱", "3", "一区", "B7"));
    editor->EditSelectedCostume();
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"B7", "A001"}));
    // Twenty rows: no add; one fewer: add again.
    for (int i = 0; i < 18; ++i) {
      // Rows inserted directly bypass the costume editor and its duplicate check. With the two
      // already there, C0 to C17 make twenty, C0 at row 2.
      CString number;
      number.Format("C%d", i);
      const int row = list.InsertItem(list.GetItemCount(), "类");
      list.SetItemText(row, 3, number.GetString());
    }
    {
      pagetest::MenuScript menu(d->m_hWnd, 0);
      editor->OnCostumeListMenu();
      EXPECT_FALSE(menu.Enabled(ID_LIST_ADD));
    }
    SelectCostumes(list, {2, 3, 4});
    {
      pagetest::MenuScript menu(d->m_hWnd, ID_LIST_DELETE_SELECTED);
      editor->OnCostumeListMenu();
      EXPECT_TRUE(menu.Enabled(ID_LIST_DELETE_SELECTED));
    }
    EXPECT_EQ(list.GetItemCount(), 17);
    // Rows 2 to 4 held C0, C1 and C2, so C3 moves up to row 2. Deleting by index from the top down
    // would skip rows as they shift, taking C0, C2 and C4 and leaving C1 here.
    EXPECT_STREQ(list.GetItemText(2, 3).GetString(), "C3");
    {
      pagetest::MenuScript menu(d->m_hWnd, 0);
      editor->OnCostumeListMenu();
      EXPECT_TRUE(menu.Enabled(ID_LIST_ADD));
    }
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"添加失败,编号重复!", "修改失败,编号重复!"}));
}

// The picked number shows whole on the button, which takes the room it
// needs from the labels of its row; the picker cancelled keeps it, its
// delete clears it.
TEST_F(CustomerEditListsTest, TheWeddingCostumeComesFromThePicker) {
  ModalScript script;
  script.Queue([&](CWnd* d) {
    d->SendDlgItemMessage(IDC_EDITLIST_WEDDING_COSTUME_FLAG, CB_SETCURSEL, 0, 0);
    Editor(d)->OnWeddingCostumeFlagChanged();
    // Tests the button's own style bit, which does not depend on whether its parent windows are
    // visible.
    EXPECT_TRUE(d->GetDlgItem(IDC_EDITLIST_WEDDING_COSTUME)->GetStyle() & WS_VISIBLE);
    script.Queue([](CWnd* picker) {
      CTreeCtrl& tree = static_cast<dlg_fuzhuang_m*>(picker)->m_tree;
      // Goes down from the top item through category and area to the costume. First children are
      // enough because SetUp makes one of each.
      HTREEITEM costume = tree.GetChildItem(tree.GetChildItem(tree.GetChildItem(tree.GetRootItem())));
      tree.SelectItem(costume);
      ModalScript::Press(picker, IDC_FUZHUANG_ADD);
    });
    ModalScript::Press(d, IDC_EDITLIST_WEDDING_COSTUME);
    EXPECT_EQ(Text(d, IDC_EDITLIST_WEDDING_COSTUME), kLongCostumeNumber);
    // The button shows the number whole inside its face's edges.
    HWND button = ::GetDlgItem(d->m_hWnd, IDC_EDITLIST_WEDDING_COSTUME);
    CRect face;
    ::GetClientRect(button, &face);
    EXPECT_GE(face.Width() - 2 * ::GetSystemMetrics(SM_CXEDGE), TextExtentIn(button, kLongCostumeNumber).cx + 2);
    // No script is queued for this picker, so ModalScript cancels it.
    ModalScript::Press(d, IDC_EDITLIST_WEDDING_COSTUME);  // cancelled: kept
    EXPECT_EQ(Text(d, IDC_EDITLIST_WEDDING_COSTUME), kLongCostumeNumber);
    script.Queue([](CWnd* picker) { ModalScript::Press(picker, IDC_FUZHUANG_DELETE); });
    ModalScript::Press(d, IDC_EDITLIST_WEDDING_COSTUME);
    EXPECT_EQ(Text(d, IDC_EDITLIST_WEDDING_COSTUME), "未填写");
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"添加新客资料", "选择服装", "选择服装", "选择服装"}));
}

TEST_F(CustomerEditListsTest, ASaveRecountsTheReminders) {
  dlg_meiritixing* pane = page_->m_pRemindersPane;
  ASSERT_NE(pane, nullptr);
  auto shooting = [pane] {
    CString text;
    pane->m_btnShooting.GetWindowText(text);
    return std::string(text.GetString());
  };
  // The counts the page asked for as it opened are shown.
  ASSERT_TRUE(recordtest::RemindersCounted(pane));
  // Taken only after the opening count has arrived; otherwise that count, not the save, could
  // account for the changed text.
  const std::string before = shooting();
  ModalScript script;
  script.Queue([](CWnd* d) {
    // The save is refused without an order date, and the dialog would stay open.
    d->SetDlgItemText(IDC_EDITLIST_ORDER_DATE, "2026-05-01");
    d->SetDlgItemText(IDC_EDITLIST_SHOOT_DATE, "2026-05-07");
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "7");
    ChoosePackage(d, "婚纱A套");
    ModalScript::Press(d, IDOK);
  });
  dlg_editlist dialog;
  // IDOK shows that the save went through; a cancelled dialog would leave nothing to recount.
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_TRUE(recordtest::RemindersCounted(pane));
  EXPECT_NE(shooting(), before);
  EXPECT_NE(shooting().find("有 1"), std::string::npos) << shooting();
}

}  // namespace
