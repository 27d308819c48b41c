// The small editors the customer-record dialog and the package manager
// run: one package line with its product picker, the costume picker and
// one costume line of a record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/global_db_fixture.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "records/costume_line_dlg.h"
#include "records/costume_manager_dlg.h"
#include "records/package_line_dlg.h"
#include "records/product_catalog.h"
#include "records/product_picker_dlg.h"
#include "records/tests/records_test_support.h"

namespace {

using recordtest::ModalScript;

// Reads the text from the control itself, so a check sees what the dialog displays at that moment
// and not what its members hold.
std::string ItemText(CWnd* d, int id) {
  CString text;
  d->GetDlgItemText(id, text);
  return text.GetString();
}
std::string Caption(CWnd* d) {
  CString text;
  d->GetWindowText(text);
  return text.GetString();
}
// Tests the control's own WS_VISIBLE bit. IsWindowVisible would also ask the parents, and so
// depend on whether the dialog itself is shown. The id has to exist in the dialog, as the result
// of GetDlgItem is used unchecked; the same goes for Enabled.
bool Visible(CWnd* d, int id) { return (d->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Gives each test the same small costume tree, an empty product catalog and a recorder for message
// boxes. The dialogs read the first two through globals, so both are set up before a dialog opens.
class LineDialogTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    // The trees' class, as the application's start registers it.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // Has to exist before a dialog runs: a refused OK shows a message box, and the tests read its
    // text back through BoxTexts.
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
    g_ProductCatalog.Clear();
    // 婚纱 / 一区 / A001 (female), A002 (unisex); 礼服 with an empty area.
    g_pCostumeTree = new CCostumeTree;
    CostumeCategory& gowns = g_pCostumeTree->m_categories.emplace_back();
    gowns.strName = "婚纱";
    CostumeArea& area = gowns.areas.emplace_back();
    area.strName = "一区";
    // The last value is the kind of costume, which also picks the tree icon: the picker test
    // expects kImageCostume plus this value.
    area.costumes.push_back({1, "A001", kCostumeFemale});
    area.costumes.push_back({2, "A002", kCostumeUnisex});
    CostumeCategory& suits = g_pCostumeTree->m_categories.emplace_back();
    suits.strName = "礼服";
    suits.areas.emplace_back().strName = "二区";
  }
  // The fixture owns the global tree. It is deleted and nulled here so that the next test's SetUp
  // neither leaks it nor finds a stale pointer.
  void TearDown() override {
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ProductCatalog.Clear();
    boxes_.reset();
    GlobalDbTest::TearDown();
  }
  // The texts add up over a whole test, in the order shown; a second dialog run in the same test
  // appends to those of the first.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& c : boxes_->Calls()) texts.push_back(c.text);
    return texts;
  }
  // The item reached from the root through the texts given.
  static HTREEITEM Path(CTreeCtrl& tree, std::initializer_list<const char*> texts) {
    // Goes down one level per text and takes the first sibling that matches. A text that is not
    // found gives null, and an empty list gives the root item itself.
    HTREEITEM item = tree.GetRootItem();
    for (const char* text : texts) {
      HTREEITEM child = tree.GetChildItem(item);
      while (child && tree.GetItemText(child) != text) child = tree.GetNextSiblingItem(child);
      if (!child) return nullptr;
      item = child;
    }
    return item;
  }

  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

// The table fixes both limits on each side: a name of 19 bytes passes and one of 20 is refused, a
// quantity of 9 digits passes and one of 10 is refused. Length counts bytes, not characters: nine
// Chinese characters make 18 and pass, ten make 20 and fail. A single space is refused for its
// character, not as an empty name, and '<' and '>' are refused only as the pair "<>".
TEST_F(LineDialogTest, ThePackageLineRefusesSeparatorsAndLengthsOutOfRange) {
  struct Case {
    const char* name;
    const char* quantity;
    const char* refusal;  // null: accepted
  } const cases[] = {
      {"相册", "1", nullptr},
      {"a<b", "2", nullptr},             // a lone '<' is fine
      {"a>b", "2", nullptr},
      {"水晶 相框", "1", "名称不能包含 | < > 和空格字符!"},
      {"a|b", "1", "名称不能包含 | < > 和空格字符!"},
      {"a<>b", "1", "名称不能包含 | < > 和空格字符!"},
      {" ", "1", "名称不能包含 | < > 和空格字符!"},
      {"", "1", "请认真输入每一项！"},
      {"x", "", "请认真输入每一项！"},
      {"1234567890123456789", "123456789", nullptr},
      {"12345678901234567890", "1", "请认真输入每一项！"},
      {"x", "1234567890", "请认真输入每一项！"},
      {"一二三四五六七八九", "1", nullptr},    // 18 bytes
      {"一二三四五六七八九十", "1", "请认真输入每一项！"},
  };
  for (const Case& c : cases) {
    const char* got = dlg_taoxiedit::CheckLine(c.name, c.quantity);
    // CheckLine returns null for an accepted line; null becomes an empty string on both sides so
    // that the two can be compared as text.
    EXPECT_STREQ(got ? got : "", c.refusal ? c.refusal : "") << c.name << " / " << c.quantity;
  }
}

TEST_F(LineDialogTest, ThePackageLineAddsEditsAndTakesThePickedProduct) {
  // Both calls return a text that is empty on success. The type comes first because the product is
  // filed under it.
  ASSERT_TRUE(g_ProductCatalog.AddType("相册").IsEmpty());
  ASSERT_TRUE(g_ProductCatalog.AddProduct("相册", "水晶册").IsEmpty());
  ModalScript script;
  // A queued step runs once the next modal dialog is open, so it is queued before DoModal, which
  // returns only after the step has closed the dialog.
  script.Queue([&](CWnd* d) {
    EXPECT_EQ(Caption(d), "添加套系内容");
    EXPECT_EQ(ItemText(d, IDOK), "(&K)确认添加");
    d->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, "2");
    // Queued from inside the running step, because the picker opens during the press of the pick
    // button below. That press returns after the picker has closed, so the name can be checked
    // right behind it.
    script.Queue([](CWnd* picker) {
      auto* tree = &static_cast<dlg_cptree*>(picker)->m_tree;
      tree->SelectItem(tree->GetChildItem(tree->GetRootItem()));
      ModalScript::Press(picker, IDOK);
    });
    ModalScript::Press(d, IDC_TAOXIEDIT_PICK);
    EXPECT_EQ(ItemText(d, IDC_TAOXIEDIT_NAME), "水晶册");
    d->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, "");
    ModalScript::Press(d, IDOK);  // refused, stays open
    d->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, "2");
    ModalScript::Press(d, IDOK);
  });
  dlg_taoxiedit add;
  ASSERT_EQ(add.DoModal(), IDOK);
  EXPECT_STREQ(add.m_line.strName.GetString(), "水晶册");
  EXPECT_STREQ(add.m_line.strQuantity.GetString(), "2");
  // Exactly one box: only the OK with the emptied quantity was refused.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请认真输入每一项！"});

  script.Queue([](CWnd* d) {
    EXPECT_EQ(Caption(d), "修改套系内容");
    EXPECT_EQ(ItemText(d, IDOK), "(&K)确认修改");
    EXPECT_EQ(ItemText(d, IDC_TAOXIEDIT_NAME), "照片");
    EXPECT_FALSE(Enabled(d, IDC_TAOXIEDIT_NAME));
    d->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, "40");
    ModalScript::Press(d, IDOK);
  });
  dlg_taoxiedit photos;
  // The photo line locks its name, so only the quantity can change, here from 30 to 40. The
  // members are set before DoModal because the dialog fills its controls from them.
  photos.m_bPhotoLine = 1;
  photos.m_line = {7, "照片", "30"};
  ASSERT_EQ(photos.DoModal(), IDOK);
  EXPECT_STREQ(photos.m_line.strName.GetString(), "照片");
  EXPECT_STREQ(photos.m_line.strQuantity.GetString(), "40");
}

TEST_F(LineDialogTest, ThePickerShowsTheTreeAndAllowsOnlyACostume) {
  ModalScript script;
  script.Queue([](CWnd* d) {
    auto* picker = static_cast<dlg_fuzhuang_m*>(d);
    CTreeCtrl& tree = picker->m_tree;
    EXPECT_EQ(Caption(d), "选择服装");
    EXPECT_EQ(tree.GetItemText(picker->m_hRoot), "所有服装");
    // The root, two categories, two areas and two costumes: 1 + 2 + 2 + 2 = 7.
    EXPECT_EQ(tree.GetCount(), 7u);
    // Nothing chosen yet: the picker's buttons from the start.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(ItemText(d, IDC_FUZHUANG_ADD), "确定选择");
    EXPECT_FALSE(Enabled(d, IDC_FUZHUANG_ADD));
    EXPECT_EQ(ItemText(d, IDC_FUZHUANG_DELETE), "未选择");
    EXPECT_TRUE(Enabled(d, IDC_FUZHUANG_DELETE));
    EXPECT_FALSE(Visible(d, IDC_FUZHUANG_EDIT));
    int image = 0, selected = 0;
    HTREEITEM a002 = Path(tree, {"婚纱", "一区", "A002"});
    ASSERT_NE(a002, nullptr);
    tree.GetItemImage(a002, image, selected);
    EXPECT_EQ(image, kImageCostume + kCostumeUnisex);
    // Root, category and area: no choice yet; "未选择" always.
    for (HTREEITEM item : {picker->m_hRoot, Path(tree, {"礼服"}), Path(tree, {"礼服", "二区"})}) {
      tree.SelectItem(item);
      EXPECT_EQ(ItemText(d, IDC_FUZHUANG_ADD), "确定选择");
      EXPECT_FALSE(Enabled(d, IDC_FUZHUANG_ADD));
      EXPECT_EQ(ItemText(d, IDC_FUZHUANG_DELETE), "未选择");
      EXPECT_TRUE(Enabled(d, IDC_FUZHUANG_DELETE));
      EXPECT_FALSE(Visible(d, IDC_FUZHUANG_EDIT));
      // Called directly, since the disabled button cannot be used to reach it. The dialog has to
      // stay open, as the loop and the steps after it go on using the tree.
      picker->OnAdd();  // nothing at these depths
    }
    tree.SelectItem(a002);
    EXPECT_TRUE(Enabled(d, IDC_FUZHUANG_ADD));
    // Enter does not close it.
    ModalScript::Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d->m_hWnd));
    CRect rect;
    // TRUE asks for the rectangle of the text alone, so its centre is a point on the item. The
    // item must be visible to have a rectangle; selecting it above has expanded its parents.
    tree.GetItemRect(a002, &rect, TRUE);
    tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
  });
  dlg_fuzhuang_m picker;
  picker.m_bPickMode = 1;
  ASSERT_EQ(picker.DoModal(), IDOK);
  EXPECT_STREQ(picker.m_strCategory.GetString(), "婚纱");
  EXPECT_STREQ(picker.m_strArea.GetString(), "一区");
  EXPECT_STREQ(picker.m_strCostumeNo.GetString(), "A002");

  // The same object still holds A002 from the first run. "未选择" also ends with IDOK, so a caller
  // tells it from a real choice by the three empty strings.
  script.Queue([](CWnd* d) { ModalScript::Press(d, IDC_FUZHUANG_DELETE); });
  ASSERT_EQ(picker.DoModal(), IDOK);
  EXPECT_TRUE(picker.m_strCategory.IsEmpty() && picker.m_strArea.IsEmpty() && picker.m_strCostumeNo.IsEmpty());
  script.Queue([](CWnd* d) { ModalScript::Press(d, IDCANCEL); });
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
}

TEST_F(LineDialogTest, TheCostumeLineAsksForSetsBeforeTheCostume) {
  ModalScript script;
  script.Queue([&](CWnd* d) {
    EXPECT_EQ(Caption(d), "添加服装");
    EXPECT_EQ(ItemText(d, IDC_FUZHUANGBYI_SETS), "1");
    // The costume is missing too at this point, yet the first box asks for the sets: that check
    // comes first. With the sets at 2, the next OK gets as far as the missing costume.
    d->SetDlgItemText(IDC_FUZHUANGBYI_SETS, "");
    ModalScript::Press(d, IDOK);
    d->SetDlgItemText(IDC_FUZHUANGBYI_SETS, "2");
    ModalScript::Press(d, IDOK);
    script.Queue([](CWnd* picker) {
      CTreeCtrl& tree = static_cast<dlg_fuzhuang_m*>(picker)->m_tree;
      tree.SelectItem(Path(tree, {"婚纱", "一区", "A001"}));
      ModalScript::Press(picker, IDC_FUZHUANG_ADD);
    });
    ModalScript::Press(d, IDC_FUZHUANGBYI_CHANGE);
    EXPECT_EQ(ItemText(d, IDC_FUZHUANGBYI_CATEGORY), "婚纱");
    EXPECT_EQ(ItemText(d, IDC_FUZHUANGBYI_AREA), "一区");
    ModalScript::Press(d, IDOK);
  });
  dlg_Edit_FuZhuangByI line;
  line.m_strSets = "1";
  ASSERT_EQ(line.DoModal(), IDOK);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请输入套数", "请输入服装信息"}));
  EXPECT_STREQ(line.m_strNumber.GetString(), "A001");
  EXPECT_STREQ(line.m_strSets.GetString(), "2");
  // Lists the captions in the order the dialogs opened; the picker ran inside the costume line.
  EXPECT_EQ(script.Dialogs(), (std::vector<std::string>{"添加服装", "选择服装"}));

  // Editing: "未选择" empties the costume, which OK then refuses.
  script.Queue([&](CWnd* d) {
    // The line still holds A001 from the first run, and this time it opens under the editing
    // caption.
    EXPECT_EQ(Caption(d), "编辑服装");
    script.Queue([](CWnd* picker) { ModalScript::Press(picker, IDC_FUZHUANG_DELETE); });
    ModalScript::Press(d, IDC_FUZHUANGBYI_CHANGE);
    EXPECT_EQ(ItemText(d, IDC_FUZHUANGBYI_NUMBER), "");
    ModalScript::Press(d, IDOK);
    // The refused OK leaves the dialog open, so the step has to cancel it for DoModal to return.
    ModalScript::Press(d, IDCANCEL);
  });
  EXPECT_EQ(line.DoModal(), IDCANCEL);
  EXPECT_EQ(BoxTexts().back(), "请输入服装信息");
}

}  // namespace
