// The catalogue editors and the customer-record dialog together: what the
// editors add is offered by the next record dialog without a reload, what
// they delete is no longer offered, and memory always equals a fresh load
// of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/costume_tree.h"
#include "app/package_store.h"
#include "app/startup_data.h"
#include "controls/res/input_ids.h"
#include "records/costume_manager_dlg.h"
#include "records/customer_edit_dlg.h"
#include "records/lookup_list_dlg.h"
#include "records/package_dlg.h"
#include "records/scenic_spots_dlg.h"
#include "records/staff_tabs_dlg.h"
#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::ModalScript;

// What a pick list of the record dialog offers: a combo box's items or a
// check list's names (the column after the check boxes).
std::vector<std::string> Offered(CWnd* d, int id) {
  std::vector<std::string> texts;
  CWnd* control = d->GetDlgItem(id);
  // The dialog reaches this helper as a plain CWnd, so the control's window class decides which
  // cast is right. Whatever isn't a "ComboBox" is taken for a list view, so pass only ids of those
  // two kinds.
  char cls[64] = {};
  ::GetClassNameA(control->m_hWnd, cls, sizeof cls);
  if (std::string(cls) == "ComboBox") {
    auto* combo = static_cast<CComboBox*>(control);
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString t;
      combo->GetLBText(i, t);
      texts.push_back(t.GetString());
    }
  } else {
    auto* list = static_cast<CListCtrl*>(control);
    for (int i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i, 1).GetString());
  }
  return texts;
}
// Matches the whole text: an entry that merely contains "古镇" does not count as offering it.
bool Offers(CWnd* d, int id, const char* text) {
  const std::vector<std::string> texts = Offered(d, id);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The editors and the record dialog work on the same globals within one test, and nothing here
// reloads them between an edit and the next record dialog.
class CatalogueEndToEndTest : public recordtest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_pCostumeTree = new CCostumeTree;
    g_pCostumeTree->Load();
    // The spot list is a global that outlives a test, so it is emptied at both ends to keep one
    // test's names out of the next.
    g_ScenicSpots.clear();
  }
  void TearDown() override {
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ScenicSpots.clear();
    PageTest::TearDown();
  }
  // Call this before the editor method that opens the input: that method runs the input modally
  // and returns only once it has closed. Only the pointer is captured, so the text must live until
  // then, as a literal does.
  void Answer(const char* text) {
    script_.Queue([text](CWnd* d) {
      d->SetDlgItemText(IDC_INPUT_EDIT1, text);
      ModalScript::Press(d, IDOK);
    });
  }
  // The body is queued first because DoModal blocks until the dialog ends, which also keeps the
  // captured reference valid. The cancel is posted, not sent, so the dialog handles it in its own
  // message loop after the body has returned.
  template <class Dialog>
  void RunModal(Dialog& dialog, const std::function<void(Dialog*)>& body) {
    script_.Queue([&body](CWnd* d) {
      body(static_cast<Dialog*>(d));
      ::PostMessageA(d->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
  }
  // Looks at direct children only and returns null when none has the text. Deeper items are
  // reached by nesting calls, as in root, then "婚纱类", then "甲区".
  static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const char* text) {
    for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c))
      if (tree.GetItemText(c) == text) return c;
    return nullptr;
  }
  // Adds (or, with `remove`, deletes) one entry of each catalogue through its editor.
  void EditCatalogues(bool remove) {
    {
      // Each editor has a block of its own, so its dialog object is gone before the next one
      // opens.
      dlg_taoxi packages;
      RunModal<dlg_taoxi>(packages, [&](dlg_taoxi* d) {
        if (remove) {
          // Starting at -1 searches the list from its first entry. A miss also returns -1, which
          // would leave nothing selected.
          d->m_packages.SetCurSel(d->m_packages.FindStringExact(-1, "测试套"));
          d->OnDeletePackage();
          return;
        }
        Answer("测试套");
        d->OnNewPackage();
        d->m_packages.SetCurSel(d->m_packages.FindStringExact(-1, "测试套"));
        // Selecting from code sends no selection-change notification, so the lines are refreshed
        // by hand before one is added to the package.
        d->ShowLines();
        // A line has a name and a quantity, so its dialog needs a script of its own instead of
        // Answer.
        script_.Queue([](CWnd* e) {
          e->SetDlgItemText(IDC_TAOXIEDIT_NAME, "相册");
          e->SetDlgItemText(IDC_TAOXIEDIT_QUANTITY, "2");
          ModalScript::Press(e, IDOK);
        });
        d->OnAddLine();
      });
    }
    {
      dlg_bumenmain staff;
      RunModal<dlg_bumenmain>(staff, [&](dlg_bumenmain* d) {
        dlg_menshi* e = d->m_pEditors[0];
        if (remove) {
          e->m_names.SetCurSel(e->m_names.FindStringExact(-1, "新门市"));
          // The answer is queued ahead of OnDelete because the confirmation is asked inside that
          // call.
          boxes_->QueueAnswer(IDYES);
          e->OnDelete();
          return;
        }
        Answer("新门市");
        e->OnAdd();
      });
    }
    {
      dlg_kehulaiyuan sources;
      sources.m_strTitle = "客户来源";
      // The selector is set before the dialog runs and makes this lookup editor work on the
      // customer sources.
      sources.m_nSelector = kLookupSources;
      RunModal<dlg_kehulaiyuan>(sources, [&](dlg_kehulaiyuan* d) {
        if (remove) {
          d->m_editor.m_names.SetCurSel(d->m_editor.m_names.FindStringExact(-1, "网友推荐"));
          boxes_->QueueAnswer(IDYES);
          d->m_editor.OnDelete();
          return;
        }
        Answer("网友推荐");
        d->m_editor.OnAdd();
      });
    }
    {
      dlg_JingQu_M spots;
      RunModal<dlg_JingQu_M>(spots, [&](dlg_JingQu_M* d) {
        if (remove) {
          d->m_names.SetCurSel(d->m_names.FindStringExact(-1, "古镇"));
          d->OnDelete();
          return;
        }
        Answer("古镇");
        d->OnAdd();
      });
    }
    {
      dlg_fuzhuang_m costumes;
      RunModal<dlg_fuzhuang_m>(costumes, [&](dlg_fuzhuang_m* d) {
        CTreeCtrl& tree = d->m_tree;
        if (remove) {
          // Only the category is selected for deletion, although it holds an area and a costume by
          // now. The later comparison and the picker then show that it is gone from tables and
          // memory.
          tree.SelectItem(Child(tree, d->m_hRoot, "婚纱类"));
          d->OnDelete();
          return;
        }
        Answer("婚纱类");
        d->OnAdd();
        // What OnAdd creates depends on the selected item: a category at first, an area under the
        // selected category, a costume under the selected area. Each new item must therefore be
        // selected before the next call.
        tree.SelectItem(Child(tree, d->m_hRoot, "婚纱类"));
        Answer("甲区");
        d->OnAdd();
        tree.SelectItem(Child(tree, Child(tree, d->m_hRoot, "婚纱类"), "甲区"));
        script_.Queue([](CWnd* e) {
          e->SetDlgItemText(IDC_EDITFUZHUANG_NUMBER, "Z001");
          ModalScript::Press(e, IDOK);
        });
        d->OnAdd();
      });
    }
  }
  // Opens a new record's dialog; body gets it, then it is cancelled.
  void NewRecord(const std::function<void(CWnd*)>& body) {
    // The script must be waiting before AddNewRecord, which returns only after the dialog has
    // closed. Pickers opened by the body queue their own scripts from inside it.
    script_.Queue([&body](CWnd* d) {
      body(d);
      ModalScript::Press(d, IDCANCEL);
    });
    page_->AddNewRecord();
  }
  // Memory equals a fresh load of every table.
  static void ExpectMemoryEqualsTables() {
    // Reads the tables into separate objects, leaving the globals under test untouched. A failed
    // ASSERT here leaves only this function, and the calling test goes on.
    CPackageStore fresh;
    fresh.Load();
    ASSERT_EQ(fresh.m_nCount, g_pPackageStore->m_nCount);
    for (int i = 0; i < fresh.m_nCount; ++i) {
      const PackageRecord& a = fresh.m_packages[i];
      // Packages are paired by name, so their order may differ, while the lines inside one are
      // compared by position. Comparing nId as well shows that a line added through the editor
      // carries its stored id in memory.
      const PackageRecord& b = *g_pPackageStore->FindPackage(a.strName);
      ASSERT_EQ(a.nLineCount, b.nLineCount) << a.strName.GetString();
      for (int j = 0; j < a.nLineCount; ++j) {
        EXPECT_EQ(a.lines[j].nId, b.lines[j].nId);
        EXPECT_EQ(a.lines[j].strName, b.lines[j].strName);
        EXPECT_EQ(a.lines[j].strQuantity, b.lines[j].strQuantity);
      }
    }
    for (int i = 0; i < kStaffListCount; ++i) {
      StaffList loaded;
      LoadStaffList(&loaded, i);
      // The counts must agree before the names are compared index by index; for staff the order
      // counts too.
      ASSERT_EQ(loaded.nCount, g_pStaffLists[i].nCount) << kStaffListTables[i];
      for (int j = 0; j < loaded.nCount; ++j) EXPECT_EQ(loaded.strNames[j], g_pStaffLists[i].strNames[j]);
    }
    CCostumeTree tree;
    tree.Load();
    // Equal sizes at each level rule out leftovers in memory, and the lookups by name below rule
    // out missing entries.
    ASSERT_EQ(tree.m_categories.size(), g_pCostumeTree->m_categories.size());
    for (const CostumeCategory& c : tree.m_categories) {
      CostumeCategory* mine = g_pCostumeTree->FindCategory(c.strName);
      ASSERT_NE(mine, nullptr);
      EXPECT_EQ(mine->nId, c.nId);
      ASSERT_EQ(mine->areas.size(), c.areas.size());
      for (const CostumeArea& a : c.areas) {
        CostumeArea* area = mine->FindArea(a.strName);
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->costumes.size(), a.costumes.size());
        for (const CostumeItem& item : a.costumes) {
          CostumeItem* costume = area->FindCostume(item.strNumber);
          ASSERT_NE(costume, nullptr);
          EXPECT_EQ(costume->nStyle, item.nStyle);
        }
      }
    }
    // Spots are compared by number only; the name itself is checked through the record dialog's
    // list.
    g_pDb->Query("select * from 外景地");
    EXPECT_EQ(g_pDb->GetRecordCount(), static_cast<int>(g_ScenicSpots.size()));
  }

  ModalScript script_;
};

TEST_F(CatalogueEndToEndTest, TheNextRecordDialogOffersWhatTheEditorsChanged) {
  Open();
  // The editors and the comparison both use the package store, so the test stops here if opening
  // the page did not provide it.
  ASSERT_NE(g_pPackageStore, nullptr);
  EditCatalogues(false);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  ExpectMemoryEqualsTables();

  NewRecord([&](CWnd* d) {
    EXPECT_TRUE(Offers(d, IDC_EDITLIST_PACKAGE, "测试套"));
    EXPECT_TRUE(Offers(d, IDC_EDITLIST_SHOP, "新门市"));
    EXPECT_TRUE(Offers(d, IDC_EDITLIST_SOURCES, "网友推荐"));
    EXPECT_TRUE(Offers(d, IDC_EDITLIST_SCENIC_SPOT, "古镇"));
    // The costume picker shows the costume and hands it over.
    script_.Queue([](CWnd* p) {
      auto* picker = static_cast<dlg_fuzhuang_m*>(p);
      CTreeCtrl& tree = picker->m_tree;
      HTREEITEM costume = Child(tree, Child(tree, Child(tree, picker->m_hRoot, "婚纱类"), "甲区"), "Z001");
      ASSERT_NE(costume, nullptr);
      tree.SelectItem(costume);
      ModalScript::Press(p, IDC_FUZHUANG_ADD);
    });
    ModalScript::Press(d, IDC_EDITLIST_WEDDING_COSTUME);
    CString text;
    d->GetDlgItemText(IDC_EDITLIST_WEDDING_COSTUME, text);
    EXPECT_STREQ(text.GetString(), "Z001");
  });

  // The same page and globals stay in use, so the second record dialog must lose the entries
  // without a restart.
  EditCatalogues(true);
  ExpectMemoryEqualsTables();
  NewRecord([&](CWnd* d) {
    EXPECT_FALSE(Offers(d, IDC_EDITLIST_PACKAGE, "测试套"));
    EXPECT_FALSE(Offers(d, IDC_EDITLIST_SHOP, "新门市"));
    EXPECT_FALSE(Offers(d, IDC_EDITLIST_SOURCES, "网友推荐"));
    EXPECT_FALSE(Offers(d, IDC_EDITLIST_SCENIC_SPOT, "古镇"));
    script_.Queue([](CWnd* p) {
      auto* picker = static_cast<dlg_fuzhuang_m*>(p);
      EXPECT_EQ(Child(picker->m_tree, picker->m_hRoot, "婚纱类"), nullptr);
      ModalScript::Press(p, IDCANCEL);
    });
    ModalScript::Press(d, IDC_EDITLIST_WEDDING_COSTUME);
  });
}

}  // namespace
