// The customise sheet's pages: the commands page's categories, the toolbar
// resource reader and the drags of copies onto bars; the toolbars page's
// list, its buttons and its check list.
#include <gtest/gtest.h>

#include "platform/controls/msgbox.h"
#include "platform/user/beep.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/customize_commands_page.h"
#include "toolkit/commandbars/customize_toolbars_page.h"
#include "toolkit/commandbars/new_toolbar_dialog.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/tests/customize_fixture.h"
#include "toolkit/commandbars/tests/persist_fixture.h"
#include "toolkit/foundation/resource_manager.h"

namespace cbtest {
namespace {

using CommandsPage = CustomizeFixture;

// The sheet is never run here; the commands page builds its categories on the object alone, so no
// window or message loop is needed.
TEST_F(CommandsPage, CategoriesFromAMenuAreNamedWithoutMnemonicOrShortcut) {
  CKTCustomizeSheet sheet(bars);
  CKTCustomizeCommandsPage* page = sheet.GetCommandsPage();
  EXPECT_TRUE(page->AddCategories(kCategoryMenuResource, TRUE));
  // Asserted, not just expected: GetCategory gives null for an index past the end, and the lines
  // below go through the pointer.
  ASSERT_EQ(page->GetCategoryCount(), 2);
  EXPECT_EQ(page->GetCategory(0)->strName, CString("File"));
  EXPECT_EQ(page->GetCategory(1)->strName, CString("\tTabbed"));  // a tab at the start is not cut
  // The separator is skipped, the sub-menu kept and, listed, its item too.
  CKTControls* file = page->GetControls("File");
  ASSERT_NE(file, nullptr);
  // The sub-menu is flattened into the same list: the popup stands at index 2 and its item 41003
  // follows it at index 3.
  ASSERT_EQ(file->GetCount(), 4);
  EXPECT_EQ(file->GetAt(0)->GetID(), 41001);
  EXPECT_EQ(file->GetAt(1)->GetID(), 41002);
  EXPECT_EQ(file->GetAt(2)->GetType(), ktControlPopup);
  EXPECT_EQ(file->GetAt(3)->GetID(), 41003);
  EXPECT_FALSE(page->AddCategories(99999));
  // The same name gives the same category; lookups by exact name only.
  EXPECT_EQ(page->AddCategory("File"), file);
  EXPECT_EQ(page->FindCategory("file"), nullptr);
  // Two categories exist, so index 5 is out of range and gives null.
  EXPECT_EQ(page->GetCategory(5), nullptr);
}

// The expected total is summed before the new category goes in. Merging the two 41002 entries
// would make the count too small, and counting the new category's own entries would make it too
// large.
TEST_F(CommandsPage, AnAllCommandsCategoryKeepsDuplicatesSortedAndLeavesItselfOut) {
  CKTCustomizeSheet sheet(bars);
  CKTCustomizeCommandsPage* page = sheet.GetCommandsPage();
  ASSERT_TRUE(page->AddCategories(kCategoryMenuResource));
  ASSERT_TRUE(page->AddToolbarCategory("工具", kCategoryToolBarResource));
  int nTotal = 0;
  for (int i = 0; i < page->GetCategoryCount(); ++i) nTotal += page->GetCategory(i)->pControls->GetCount();
  page->InsertAllCommandsCategory(KT_IDS_CUSTOMIZE_TITLE, 0, TRUE);
  // Position 0 was asked for, so the new category comes first and the earlier ones move up by one.
  CustomizeCategory* all = page->GetCategory(0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->strName, GetResourceManager()->LoadString(KT_IDS_CUSTOMIZE_TITLE));
  EXPECT_EQ(all->pControls->GetCount(), nTotal);
  int n41002 = 0;
  // The comparison adds 1 for a match and 0 otherwise, so the sum is the number of entries with
  // that ID.
  for (int i = 0; i < all->pControls->GetCount(); ++i) n41002 += all->pControls->GetAt(i)->GetID() == 41002;
  EXPECT_EQ(n41002, 2);  // in File and in the tabbed category
  // A new-menu category holds one empty menu named after it.
  page->InsertNewMenuCategory(KT_IDS_CUSTOMIZE_CLOSE, -1);
  // The -1 given above puts the category at the end, so it is found at count minus one.
  CustomizeCategory* newMenu = page->GetCategory(page->GetCategoryCount() - 1);
  ASSERT_EQ(newMenu->pControls->GetCount(), 1);
  EXPECT_EQ(newMenu->pControls->GetAt(0)->GetType(), ktControlPopup);
  EXPECT_EQ(newMenu->pControls->GetAt(0)->GetID(), 0);
  EXPECT_EQ(newMenu->pControls->GetAt(0)->GetCaption(), newMenu->strName);
}

TEST_F(CommandsPage, LoadToolBarReadsTheButtonsAndRefusesBadIds) {
  // LoadToolBar is static and fills whatever bar it is given, so a bare bar does; it is not one of
  // the manager's toolbars.
  CKTCommandBar* bar = DYNAMIC_DOWNCAST(CKTCommandBar, RUNTIME_CLASS(CKTCommandBar)->CreateObject());
  ASSERT_NE(bar, nullptr);
  bar->SetCommandBars(bars);
  EXPECT_TRUE(CKTCustomizeCommandsPage::LoadToolBar(bar, kCategoryToolBarResource));
  ASSERT_EQ(bar->GetControls()->GetCount(), 3);
  EXPECT_EQ(bar->GetControls()->GetAt(1)->GetID(), 41005);
  EXPECT_TRUE(bar->GetControls()->GetAt(1)->GetBeginGroup());
  EXPECT_FALSE(CKTCustomizeCommandsPage::LoadToolBar(bar, 0x10000));  // a zero low word
  EXPECT_FALSE(CKTCustomizeCommandsPage::LoadToolBar(bar, 4321));  // none
  // The bar still holds the three buttons of the first load. The count after this shows that a
  // refused resource neither clears the bar nor adds to it.
  EXPECT_FALSE(CKTCustomizeCommandsPage::LoadToolBar(bar, kShortToolBarResource));
  EXPECT_EQ(bar->GetControls()->GetCount(), 3);  // left as it was
  EXPECT_FALSE(CKTCustomizeCommandsPage::LoadToolBar(nullptr, kCategoryToolBarResource));
  // The bar was created directly and not through the manager's Add, so the test gives up its own
  // reference.
  bar->InternalRelease();
}

// The categories and hide flags are set before DoModal, so the page already has them when its list
// is first filled. The script then drags with injected mouse input, from the list to real
// toolbars.
TEST_F(CommandsPage, TheListShowsControlsHiddenOnlyByFlagTwoAndDragsCopiesOntoBars) {
  ScriptedSheet sheet(bars, 1);
  CKTCustomizeCommandsPage* page = sheet.GetCommandsPage();
  ASSERT_TRUE(page->AddToolbarCategory("工具", kCategoryToolBarResource));
  CKTControls* tools = page->GetControls("工具");
  tools->GetAt(1)->SetHideFlags(KT_HIDE_WRAP);    // listed
  tools->GetAt(2)->SetHideFlags(KT_HIDE_HIDDEN);  // not listed
  page->InsertNewMenuCategory(KT_IDS_CUSTOMIZE_CLOSE, -1);
  sheet.script = [&](ScriptedSheet* s) {
    // The drags use screen coordinates, so the sheet is moved aside to keep it off the toolbars.
    // The pump lets the move settle before any rectangle is measured.
    s->SetWindowPos(nullptr, 720, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wmtest::Pump();
    CKTCustomizeCommandsListBox& list = page->GetCommandList();
    // Three controls in the category less the one with KT_HIDE_HIDDEN leaves two.
    ASSERT_EQ(list.GetCount(), 2);
    // A row's item data is the pointer to the category's own control, which ties the row to its
    // source.
    EXPECT_EQ(reinterpret_cast<CKTControl*>(list.GetItemData(1)), tools->GetAt(1));
    // A command dragged onto a toolbar is a copy: the category keeps it.
    const int nBefore = second->GetControls()->GetCount();
    CRect rcItem;
    list.GetItemRect(0, &rcItem);
    list.ClientToScreen(&rcItem);
    const CPoint target = Centre(second, 1);
    // The button goes down on the first point and up on the last. The 12-pixel step starts the
    // movement near the item before the jump to the toolbar, and the final one-pixel step gives
    // the target a second mouse move before the drop.
    Drag({rcItem.CenterPoint(), rcItem.CenterPoint() + CPoint(0, 12), target, target + CPoint(1, 0)});
    EXPECT_EQ(second->GetControls()->GetCount(), nBefore + 1);
    EXPECT_NE(second->GetControls()->FindControl(41004), nullptr);
    EXPECT_EQ(tools->GetCount(), 3);
    // The ID alone would also match if the original had been moved, so the pointers are compared
    // too.
    EXPECT_NE(second->GetControls()->FindControl(41004), tools->GetAt(0));
    // The new-menu entry twice: two menus with popups of their own.
    page->GetCategoryList().SetCurSel(1);
    page->OnCategorySelChange();
    ASSERT_EQ(list.GetCount(), 1);
    list.GetItemRect(0, &rcItem);
    list.ClientToScreen(&rcItem);
    for (int i = 0; i < 2; ++i) {
      // Worked out afresh on each pass, because the first drop puts a control on the bar and can
      // shift what stands at index 0.
      const CPoint to = Centre(first, 0);
      Drag({rcItem.CenterPoint(), rcItem.CenterPoint() + CPoint(0, 12), to, to + CPoint(1, 0)});
    }
    // The new-menu entry has ID 0, so popups with that ID are the dropped copies; other popups on
    // the bar would not be counted.
    std::vector<CKTControlPopup*> menus;
    for (int i = 0; i < first->GetControls()->GetCount(); ++i)
      if (auto* p = DYNAMIC_DOWNCAST(CKTControlPopup, first->GetControls()->GetAt(i)))
        if (p->GetID() == 0) menus.push_back(p);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_NE(menus[0], menus[1]);
    ASSERT_NE(menus[0]->GetCommandBar(), nullptr);
    // A shared popup bar would make commands added to one menu turn up in the other.
    EXPECT_NE(menus[0]->GetCommandBar(), menus[1]->GetCommandBar());
    EXPECT_EQ(menus[0]->GetCommandBar()->GetControls()->GetCount(), 0);
  };
  // The script runs inside this call, so the locals it captures by reference are still alive. A
  // failed ASSERT in it leaves only the lambda; the sheet is still told to close and DoModal
  // returns.
  sheet.DoModal();
}

// ---- The toolbars page

class ToolbarsPage : public CustomizeFixture {
 protected:
  // The rows' toolbar indexes, in order.
  static std::vector<int> Rows(CKTCustomizeToolbarsPage* page) {
    std::vector<int> rows;
    // Item data here is the toolbar's index in the manager, not the row number; the two differ
    // once a toolbar is left out of the list. Removing a toolbar can change these indexes, so look
    // them up again afterwards.
    for (int i = 0; i < page->GetList().GetCount(); ++i) rows.push_back(static_cast<int>(page->GetList().GetItemData(i)));
    return rows;
  }
  // The reverse of Rows: from a manager index to its row, or -1 when the toolbar is not listed.
  static int RowOf(CKTCustomizeToolbarsPage* page, int nIndex) {
    for (int i = 0; i < page->GetList().GetCount(); ++i)
      if (static_cast<int>(page->GetList().GetItemData(i)) == nIndex) return i;
    return -1;
  }
  int IndexOf(CKTToolBar* pBar) {
    for (int i = 0; i < bars->GetCount(); ++i)
      if (bars->GetAt(i) == pBar) return i;
    return -1;
  }
  // Needs the page's window and its buttons to exist, so call it from a script while the sheet is
  // open.
  BOOL Enabled(CKTCustomizeToolbarsPage* page, UINT nID) { return page->GetDlgItem(nID)->IsWindowEnabled(); }
};

// A page whose new-toolbar dialog answers at once.
class AnsweringToolbarsPage : public CKTCustomizeToolbarsPage {
 public:
  using CKTCustomizeToolbarsPage::CKTCustomizeToolbarsPage;
  // Read each time the dialog would run, so a test can change it between making a toolbar and
  // renaming it.
  CString name = "我的工具栏";
  // Stands in for the modal dialog for both New and Rename: it fills in the fields the page reads
  // back and answers OK, so no nested loop waits for input.
  INT_PTR RunNewToolbarDialog(CKTNewToolbarDlg& dlg) override {
    dlg.m_strToolbarName = name;
    dlg.m_nNewID = 0xE880;
    return IDOK;
  }
};

TEST_F(ToolbarsPage, TheListHoldsCustomisableToolbarsThatCanCloseOrAreVisible) {
  // The three extra bars separate the conditions: this one cannot close but is visible, the next
  // can neither close nor be seen, and the last differs from an ordinary toolbar only in not being
  // customisable.
  CKTToolBar* fixed = AddBar("固定", 0xE852, kFirstCommand);
  fixed->SetCloseable(FALSE);
  CKTToolBar* hiddenFixed = AddBar("隐藏", 0xE853, kFirstCommand);
  hiddenFixed->SetCloseable(FALSE);
  hiddenFixed->SetVisible(FALSE);
  CKTToolBar* locked = AddBar("锁定", 0xE854, kFirstCommand);
  locked->SetCustomizable(FALSE);
  ScriptedSheet sheet(bars);
  sheet.script = [&](ScriptedSheet* s) {
    CKTCustomizeToolbarsPage* page = s->GetToolbarsPage();
    const std::vector<int> rows = Rows(page);
    EXPECT_NE(std::find(rows.begin(), rows.end(), IndexOf(first)), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), IndexOf(fixed)), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), IndexOf(hiddenFixed)), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), IndexOf(locked)), rows.end());
    // A toolbar that cannot close cannot be unchecked: checked again, a beep.
    const int row = RowOf(page, IndexOf(fixed));
    // This sets up what a click on the check box would leave, a selected row with its box cleared,
    // and then runs the handler directly.
    page->GetList().SetCurSel(row);
    page->GetList().SetCheck(row, 0);
    // The beep count is a running total, so it is compared with its value just before the handler.
    const int beeps = platform::MessageBeepCount();
    page->OnCheckChange();
    EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
    // The row is looked up again, so the check holds even if the handler has refilled the list.
    EXPECT_EQ(page->GetList().GetCheck(RowOf(page, IndexOf(fixed))), 1);
    EXPECT_TRUE(fixed->IsVisible());
    // One that can close is hidden by its check box.
    const int firstRow = RowOf(page, IndexOf(first));
    page->GetList().SetCurSel(firstRow);
    page->GetList().SetCheck(firstRow, 0);
    page->OnCheckChange();
    EXPECT_FALSE(first->IsVisible());
    // Rows are at least the check box and three pixels high.
    EXPECT_EQ(page->GetList().GetCheckSize(), CSize(13, 13));
    EXPECT_GE(page->GetList().GetItemHeight(0), 16);
  };
  sheet.DoModal();
}

TEST_F(ToolbarsPage, ResetIsForBuiltInToolbarsRenameAndDeleteForTheUsersOwn) {
  // Toolbars made through the manager's Add are the user's own; the
  // program marks its own as built in.
  first->SetBuiltIn(TRUE);
  CKTToolBar* mine = AddBar("我的", 0xE860, kFirstCommand);
  // Gives the reset something to undo; the caption is checked once the sheet has closed.
  first->GetControls()->GetAt(0)->SetCustomCaption("改");
  ScriptedSheet sheet(bars);
  sheet.script = [&](ScriptedSheet* s) {
    CKTCustomizeToolbarsPage* page = s->GetToolbarsPage();
    page->GetList().SetCurSel(RowOf(page, IndexOf(first)));
    page->OnSelChange();
    EXPECT_TRUE(Enabled(page, KT_IDC_TOOLBARS_RESET));
    EXPECT_FALSE(Enabled(page, KT_IDC_TOOLBARS_RENAME));
    EXPECT_FALSE(Enabled(page, KT_IDC_TOOLBARS_DELETE));
    // Called directly on a built-in toolbar, delete does nothing.
    const int nBars = bars->GetCount();
    // Records message boxes and answers OK, so the prompts of reset and delete go through without
    // blocking the script.
    platform::MessageBoxRecorder boxes(IDOK);
    page->OnDeleteToolbar();
    EXPECT_EQ(bars->GetCount(), nBars);
    // No box at all means the built-in toolbar is turned away before the question, not after it.
    EXPECT_TRUE(boxes.Calls().empty());
    page->OnResetToolbar();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));

    page->GetList().SetCurSel(RowOf(page, IndexOf(mine)));
    page->OnSelChange();
    EXPECT_FALSE(Enabled(page, KT_IDC_TOOLBARS_RESET));
    EXPECT_TRUE(Enabled(page, KT_IDC_TOOLBARS_RENAME));
    EXPECT_TRUE(Enabled(page, KT_IDC_TOOLBARS_DELETE));
    page->OnResetToolbar();  // not for a toolbar of the user's
    EXPECT_EQ(boxes.Calls().size(), 1u);
    // Delete asks, tells the site, removes, then selects the toolbar of index 0.
    frame->m_toolbarNotices.clear();
    page->OnDeleteToolbar();
    ASSERT_EQ(boxes.Calls().size(), 2u);
    CString prompt;
    prompt.Format(GetResourceManager()->LoadString(KT_IDS_DELETE_TOOLBAR), "我的");
    EXPECT_EQ(CString(boxes.Calls()[1].text.c_str()), prompt);
    EXPECT_EQ(boxes.Calls()[1].type, 0x31u);
    ASSERT_EQ(frame->m_toolbarNotices.size(), 1u);
    EXPECT_EQ(frame->m_toolbarNotices[0].first, 0x2866u);
    // Only the address is compared. The toolbar has left the manager by now, so it must not be
    // used through this pointer.
    EXPECT_EQ(frame->m_toolbarNotices[0].second, reinterpret_cast<LPARAM>(mine));
    EXPECT_EQ(bars->GetCount(), nBars - 1);
    const int sel = page->GetList().GetCurSel();
    ASSERT_GE(sel, 0);
    // The toolbar of index 0 may itself be missing from the list, so the selection is tied to it
    // only when it has a row.
    if (RowOf(page, 0) >= 0) {
      EXPECT_EQ(page->GetList().GetItemData(sel), 0u);
    }
  };
  sheet.DoModal();
  EXPECT_TRUE(first->GetControls()->GetAt(0)->GetCustomCaption().IsEmpty());  // the reset
}

TEST_F(ToolbarsPage, NewTellsTheSiteAndRenameKeepsTheRowsPlaceAndCheck) {
  CKTCustomizeSheet* pSheet = nullptr;
  ScriptedSheet sheet(bars);
  // The sheet's own page is replaced by one whose dialog answers.
  AnsweringToolbarsPage answering(&sheet);
  sheet.script = [&](ScriptedSheet* s) {
    pSheet = s;
    CKTCustomizeToolbarsPage* page = s->GetToolbarsPage();
    (void)page;
    // Create needs the sheet's window as parent, which exists only while the script runs; the page
    // is destroyed again before the script ends.
    answering.Create(KT_IDD_CUSTOMIZE_TOOLBARS, s);
    frame->m_toolbarNotices.clear();
    answering.OnNewToolbar();
    ASSERT_EQ(frame->m_toolbarNotices.size(), 1u);
    EXPECT_EQ(frame->m_toolbarNotices[0].first, 0x2865u);
    auto* made = reinterpret_cast<CKTToolBar*>(frame->m_toolbarNotices[0].second);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTitle(), CString("我的工具栏"));
    EXPECT_FALSE(made->IsBuiltIn());
    EXPECT_GE(RowOf(&answering, IndexOf(made)), 0);
    // Rename: the same row, the same check, selected.
    made->SetVisible(FALSE);
    // The toolbar was hidden behind the page's back, so the list is rebuilt to clear its check
    // before the rename is tried.
    answering.RefreshToolbarsList();
    const int row = RowOf(&answering, IndexOf(made));
    answering.GetList().SetCurSel(row);
    answering.name = "改名";
    answering.OnRenameToolbar();
    EXPECT_EQ(made->GetTitle(), CString("改名"));
    EXPECT_EQ(RowOf(&answering, IndexOf(made)), row);
    EXPECT_EQ(answering.GetList().GetCheck(row), 0);
    EXPECT_EQ(answering.GetList().GetCurSel(), row);
    CString text;
    answering.GetList().GetText(row, text);
    EXPECT_EQ(text, CString("改名"));
    answering.DestroyWindow();
  };
  sheet.DoModal();
  EXPECT_NE(pSheet, nullptr);
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

// A command dragged from the commands page is part of the saved bars.
class CustomizePersist : public PersistFixture {
 protected:
  // Builds the same frame and toolbar for each session and hands the frame back through the
  // reference, replacing the caller's earlier pointer.
  CKTToolBar* MakeToolbar(CustomizableFrame*& frame) {
    frame = MakeFrameOf<CustomizableFrame>();
    if (!frame) return nullptr;
    CKTCommandBars* bars = frame->GetCommandBars();
    UseTestTheme(bars);
    CKTToolBar* bar = bars->Add("工具", 0xE850);
    if (!bar) return nullptr;
    bar->SetBuiltIn(TRUE);
    const UINT ids[] = {kFirstCommand, kFirstCommand + 1};
    bar->SetButtons(ids, 2);
    bar->GetControls()->CreateOriginalControls();
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return bar;
  }
};

// Two sessions in one test: the first drags the command, saves and destroys its frame; the second
// builds a new frame with the same toolbar ID and loads.
TEST_F(CustomizePersist, ACommandDraggedOntoAToolbarComesBackWithTheSavedBars) {
  UseProfile(true);
  CustomizableFrame* frame = nullptr;
  CKTToolBar* bar = MakeToolbar(frame);
  ASSERT_NE(bar, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  ScriptedSheet sheet(bars, 1);
  ASSERT_TRUE(sheet.GetCommandsPage()->AddToolbarCategory("工具", kCategoryToolBarResource));
  sheet.script = [&](ScriptedSheet* s) {
    s->SetWindowPos(nullptr, 720, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wmtest::Pump();
    CRect rcItem;
    sheet.GetCommandsPage()->GetCommandList().GetItemRect(0, &rcItem);
    sheet.GetCommandsPage()->GetCommandList().ClientToScreen(&rcItem);
    const CPoint to = ControlScreenRect(bar, 1).CenterPoint();
    DragThrough({rcItem.CenterPoint(), rcItem.CenterPoint() + CPoint(0, 12), to, to + CPoint(1, 0)});
  };
  sheet.DoModal();
  // Checked before saving, so a drag that failed is not taken for a fault in saving or loading.
  ASSERT_NE(bar->GetControls()->FindControl(41004), nullptr);
  frame->SaveCommandBars("CommandBars");
  ::DestroyWindow(frame->m_hWnd);
  wmtest::Pump();

  CKTToolBar* again = MakeToolbar(frame);
  ASSERT_NE(again, nullptr);
  // The fresh toolbar starts without the command, so finding it later can only be the work of the
  // load.
  EXPECT_EQ(again->GetControls()->FindControl(41004), nullptr);
  frame->LoadCommandBars("CommandBars", TRUE);
  // Fetched again by ID rather than through the earlier pointer, since the test does not rely on
  // loading to keep the same toolbar object.
  CKTToolBar* loaded = frame->GetCommandBars()->GetToolBar(0xE850);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->GetControls()->FindControl(41004), nullptr);
}

}  // namespace
}  // namespace cbtest
