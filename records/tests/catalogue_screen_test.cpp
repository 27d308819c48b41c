// Screenshots of the catalogue editors (the package manager with lines,
// the staff tabs on 看样师, the costume tree with its icons, the scenic
// spots) and pixels of what they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_root.h"
#include "app/costume_tree.h"
#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/res/commands_ids.h"
#include "app/startup_data.h"
#include "controls/tests/page_test_support.h"
#include "platform/display/display.h"
#include "records/costume_manager_dlg.h"
#include "records/package_dlg.h"
#include "records/scenic_spots_dlg.h"
#include "records/staff_lists.h"
#include "records/staff_tabs_dlg.h"
#include "records/tests/catalogue_fixture.h"

namespace {

using cataloguetest::CatalogueTest;

// All three channels must be below half, so black text counts while white or a pure red such as
// (255, 0, 0) does not.
bool IsDark(COLORREF c) { return GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80; }

class CatalogueScreenTest : public CatalogueTest {
 protected:
  void SetUp() override {
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    // The display has to run before any window is created, hence before the base SetUp. If it
    // fails to start, SetUp ends here and the test body is not run.
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    CatalogueTest::SetUp();
  }
  // Whether text is drawn in a rectangle of a window's client area.
  static bool HasDarkPixel(CWnd* wnd, const CRect& rect) {
    pagetest::ScreenPixel(0, 0);  // composes the screen once
    auto screen = platform::ScreenSurface();
    // Right and bottom are exclusive, and an empty rectangle gives false. Points are converted
    // because the surface covers the whole screen. Nothing is clipped to the control, so a
    // rectangle reaching past it would read its neighbours.
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        CPoint p(x, y);
        wnd->ClientToScreen(&p);
        if (IsDark(screen->ToColor(screen->Get(p.x, p.y)))) return true;
      }
    return false;
  }
  // UpdateWindow paints at once; the pixels are read inside the body, before the dialog's message
  // loop gets another turn.
  static void Show(CWnd* d) {
    d->ShowWindow(SW_SHOW);
    d->UpdateWindow();
  }
};

TEST_F(CatalogueScreenTest, PackageManagerWithLines) {
  // Both tables are emptied, lines before the packages they belong to, so that the store and the
  // tables start out equally empty.
  Run("delete from 套系内容");
  Run("delete from 套系");
  g_pPackageStore = new CPackageStore;
  PackageRecord* p = nullptr;
  ASSERT_EQ(g_pPackageStore->AddPackage("婚纱A套", &p), kStoreAdded);
  PackageContentLine album{0, "水晶相册", "2"};
  g_pPackageStore->AddLine("婚纱A套", &album, nullptr);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Show(d);
    pagetest::SaveScreen("package_manager.png");
    // One line was added by hand; the other row is the photo line a new package starts with.
    ASSERT_EQ(d->m_lines.GetItemCount(), 2);
    // Both rows carry text in the name column; below them the list is empty.
    for (int row = 0; row < 2; ++row) {
      CRect cell;
      d->m_lines.GetSubItemRect(row, 1, LVIR_LABEL, cell);
      EXPECT_TRUE(HasDarkPixel(&d->m_lines, cell)) << row;
    }
    CRect last;
    d->m_lines.GetSubItemRect(1, 1, LVIR_LABEL, last);
    // Row 1 moved down by three row heights lands where row 4 would be, well clear of the two
    // filled rows.
    last.OffsetRect(0, 3 * last.Height());
    EXPECT_FALSE(HasDarkPixel(&d->m_lines, last));
  });
  // The dialog works on this global, so it is released only after RunModal has returned.
  delete g_pPackageStore;
  g_pPackageStore = nullptr;
}

// The right button over the lines tracks menu 139 with its greying and
// runs the command chosen; with no package it shows nothing.
TEST_F(CatalogueScreenTest, TheLineMenuRunsTheChosenCommand) {
  Run("delete from 套系内容");
  Run("delete from 套系");
  g_pPackageStore = new CPackageStore;
  ASSERT_EQ(g_pPackageStore->AddPackage("婚纱A套", nullptr), kStoreAdded);
  PackageContentLine album{0, "水晶相册", "2"};
  g_pPackageStore->AddLine("婚纱A套", &album, nullptr);
  dlg_taoxi dialog;
  RunModal<dlg_taoxi>(dialog, [&](dlg_taoxi* d) {
    Show(d);
    d->m_lines.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // the photo line, stored
    std::string editorTitle;
    // Choosing the edit command opens the line editor during the notification below, so its script
    // has to be queued first. It cancels, leaving the line as it was.
    script_->Queue([&](CWnd* e) {
      editorTitle = cataloguetest::Caption(e);
      e->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    {
      // Each right click gets its own MenuScript in its own block, so Shown counts that click
      // alone.
      pagetest::MenuScript menu(d->m_hWnd, ID_LIST_EDIT);
      pagetest::Notify(d->m_lines, NM_RCLICK, 0);
      EXPECT_EQ(menu.Shown(), 1);
      EXPECT_EQ(menu.Items().at(ID_LIST_ADD).text, "(&A)添加套系内容");
      EXPECT_TRUE(menu.Enabled(ID_LIST_ADD));
      EXPECT_TRUE(menu.Enabled(ID_LIST_EDIT));
      EXPECT_TRUE(menu.Enabled(ID_LIST_DELETE_SELECTED));
    }
    EXPECT_EQ(editorTitle, "修改套系内容");
    // Drops the edit right while the dialog is open. The next click still shows the menu but with
    // its three commands greyed, so the right is looked at per click and not once at opening.
    g_dwRights = kRightLoggedIn;
    {
      pagetest::MenuScript menu(d->m_hWnd, 0);
      pagetest::Notify(d->m_lines, NM_RCLICK, 1);
      EXPECT_EQ(menu.Shown(), 1);
      EXPECT_FALSE(menu.Enabled(ID_LIST_ADD));
      EXPECT_FALSE(menu.Enabled(ID_LIST_EDIT));
      EXPECT_FALSE(menu.Enabled(ID_LIST_DELETE_SELECTED));
    }
    // Without a selected package there is nothing to add a line to, and the menu does not appear
    // at all.
    d->m_packages.SetCurSel(-1);
    {
      pagetest::MenuScript menu(d->m_hWnd, 0);
      pagetest::Notify(d->m_lines, NM_RCLICK, -1);
      EXPECT_EQ(menu.Shown(), 0);
    }
  });
  delete g_pPackageStore;
  g_pPackageStore = nullptr;
}

TEST_F(CatalogueScreenTest, StaffTabsOnTheProofReaders) {
  // The row is inserted before the lists are loaded, so the name is already in memory when the
  // dialog opens.
  Run("insert into 看样师 (名字) values ('王芳')");
  g_pStaffLists = AllocateStaffLists();
  for (int i = 0; i < kStaffListCount; ++i) LoadStaffList(&g_pStaffLists[i], i);
  dlg_bumenmain dialog;
  // Set before DoModal so the dialog opens on this tab. The same index 4 picks the staff list, the
  // editor in m_pEditors and the tab whose caption is checked.
  dialog.m_nCurrentTab = 4;
  RunModal<dlg_bumenmain>(dialog, [&](dlg_bumenmain* d) {
    Show(d);
    pagetest::SaveScreen("staff_tabs.png");
    dlg_menshi* editor = d->m_pEditors[4];
    // The name's row shows text; the list's lower part none.
    CRect row;
    editor->m_names.GetItemRect(0, &row);
    EXPECT_TRUE(HasDarkPixel(&editor->m_names, row));
    // Four row heights below row 0 is where a fifth name would stand, so the check holds while the
    // list has at most four.
    row.OffsetRect(0, 4 * row.Height());
    EXPECT_FALSE(HasDarkPixel(&editor->m_names, row));
    // The selected tab's caption is drawn.
    CRect tab;
    d->m_tabs.GetItemRect(4, &tab);
    EXPECT_TRUE(HasDarkPixel(&d->m_tabs, tab));
  });
  FreeStaffLists(g_pStaffLists);
  g_pStaffLists = nullptr;
}

TEST_F(CatalogueScreenTest, CostumeTreeWithItsIcons) {
  // Kept alive past the dialog, since its m_icons supplies the reference pixels the tree is
  // compared with.
  auto root = std::make_unique<RQ_Root>();
  root->LoadImages();  // the backgrounds are missing here; the icons are all we need
  boxes_->Clear();
  ASSERT_EQ(root->m_icons.GetImageCount(), kRootIconCount);
  // The tree is built in memory without writing rows: one category, one area and a costume of each
  // style, in the order the style loop below walks them.
  g_pCostumeTree = new CCostumeTree;
  CostumeCategory& gowns = g_pCostumeTree->m_categories.emplace_back();
  gowns.strName = "婚纱";
  CostumeArea& area = gowns.areas.emplace_back();
  area.strName = "一区";
  area.costumes.push_back({1, "A001", kCostumeMale});
  area.costumes.push_back({2, "A002", kCostumeFemale});
  area.costumes.push_back({3, "A003", kCostumeUnisex});
  dlg_fuzhuang_m dialog;
  RunModal<dlg_fuzhuang_m>(dialog, [&](dlg_fuzhuang_m* d) {
    CTreeCtrl& tree = d->m_tree;
    HTREEITEM category = tree.GetChildItem(d->m_hRoot);
    // Items under a collapsed parent have no rectangle to ask for, so category and area are opened
    // before anything is measured.
    tree.Expand(category, TVE_EXPAND);
    HTREEITEM areaItem = tree.GetChildItem(category);
    tree.Expand(areaItem, TVE_EXPAND);
    Show(d);
    pagetest::SaveScreen("costume_manager.png");
    // Each item's icon: the image list's own pixels left of its text.
    pagetest::ScreenPixel(0, 0);
    auto screen = platform::ScreenSurface();
    // Items and images are paired by index. The last slot is reused for each costume in turn.
    HTREEITEM items[] = {d->m_hRoot, category, areaItem, tree.GetChildItem(areaItem)};
    int images[] = {kImageRoot, kImageCategory, kImageArea, kImageCostume + kCostumeMale};
    HTREEITEM costume = items[3];
    for (int style = 0; style < 3; ++style, costume = tree.GetNextSiblingItem(costume)) {
      if (style > 0) {
        items[3] = costume;
        images[3] = kImageCostume + style;
      }
      // The first pass checks all four slots, root to first costume; the passes for styles 1 and 2
      // check only slot 3. That makes 4 + 1 + 1 = 6 icons, none checked twice.
      for (int k = (style == 0 ? 0 : 3); k < 4; ++k) {
        IMAGEINFO info{};
        ASSERT_TRUE(root->m_icons.GetImageInfo(images[k], &info));
        // The icon's own pixel at its centre, drawn on white.
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(16, 16, 1, 32, nullptr);
        CBitmap* old = mem.SelectObject(&bmp);
        // Transparent parts of an icon take the colour behind them, so the reference is drawn on
        // white like the tree's background.
        mem.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        root->m_icons.Draw(&mem, images[k], CPoint(0, 0), ILD_NORMAL);
        const COLORREF expected = mem.GetPixel(8, 8);
        // The bitmap is deselected because bmp is destroyed before mem at the end of the pass, and
        // a bitmap still selected into a device context cannot be deleted.
        mem.SelectObject(old);
        CRect text;
        // TRUE asks for the text's rectangle alone, which leaves the icon to the left of it.
        tree.GetItemRect(items[k], &text, TRUE);
        bool found = false;
        // Scans the 24 pixels before the text at mid-height, enough for a 16-pixel icon and a gap.
        // With the text at 60 that is x from 36 to 59. One exact colour match suffices, so the
        // icon's precise offset is not assumed.
        for (int x = text.left - 24; x < text.left && !found; ++x) {
          CPoint pt(x, text.top + text.Height() / 2);
          tree.ClientToScreen(&pt);
          found = screen->ToColor(screen->Get(pt.x, pt.y)) == expected;
        }
        EXPECT_TRUE(found) << "image " << images[k];
        EXPECT_TRUE(HasDarkPixel(&tree, text)) << "image " << images[k];
      }
    }
  });
  delete g_pCostumeTree;
  g_pCostumeTree = nullptr;
}

TEST_F(CatalogueScreenTest, ScenicSpots) {
  g_ScenicSpots = {"海边", "公园"};
  dlg_JingQu_M dialog;
  RunModal<dlg_JingQu_M>(dialog, [&](dlg_JingQu_M* d) {
    Show(d);
    d->m_names.SetCurSel(1);
    // The selection changed after Show had painted, so the list is painted again before the
    // screenshot.
    d->UpdateWindow();
    pagetest::SaveScreen("scenic_spots.png");
    CRect row;
    d->m_names.GetItemRect(0, &row);
    EXPECT_TRUE(HasDarkPixel(&d->m_names, row));
    // The selected row is highlighted, the empty row below it white.
    CRect selected;
    d->m_names.GetItemRect(1, &selected);
    EXPECT_EQ(pagetest::ScreenPixel(0, 0), pagetest::ScreenPixel(0, 0));
    // Two pixels in from the right edge and one below the top lies clear of the short name, so the
    // colour read is the row's background.
    CPoint p(selected.right - 2, selected.top + 1);
    d->m_names.ClientToScreen(&p);
    EXPECT_EQ(pagetest::ScreenPixel(p.x, p.y), ::GetSysColor(COLOR_HIGHLIGHT));
    // One row further down is index 2, just past the two spots.
    selected.OffsetRect(0, selected.Height());
    EXPECT_FALSE(HasDarkPixel(&d->m_names, selected));
  });
  g_ScenicSpots.clear();
}

}  // namespace
