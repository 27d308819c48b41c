// The menu commands that open the catalogue editors: which dialog each
// opens (the staff commands at their tab, in menu order; the lookup lists
// with their title and record; the costume manager in manage mode), and the
// main panel's repaint after the dialog has closed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/costume_tree.h"
#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"
#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "controls/progress_dlg.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "records/costume_manager_dlg.h"
#include "records/lookup_list_dlg.h"
#include "records/package_dlg.h"
#include "records/scenic_spots_dlg.h"
#include "records/staff_lists.h"
#include "records/staff_tabs_dlg.h"

namespace {

// What the watcher saw of the dialog a command opened.
struct Seen {
  std::string caption, kind;
  int tab = -1;     // the staff tabs: the current tab and the tab control's
  int tabCtl = -1;  // selection; the lookup lists: the record edited
  bool panelValidWhileOpen = false;
};

// Finds the dialog a command opened by its caption, once its modal loop
// runs, notes what it is, validates the main panel and closes the dialog
// with Cancel. Not found, it ends the innermost modal loop, so the test
// goes on (and fails).
class Watcher : public CWnd {
 public:
  Seen seen;
  HWND panel = nullptr;
  void Arm(const char* caption) {
    if (!m_hWnd) CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    expected_ = caption;
    seen = Seen();
    tries_ = 0;
    PostMessage(WM_APP);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_APP) return CWnd::WindowProc(msg, wp, lp);
    HWND found = ::FindWindowA(nullptr, expected_.c_str());
    CWnd* wnd = found ? CWnd::FromHandlePermanent(found) : nullptr;
    if (!wnd) {
      if (++tries_ < 100)
        PostMessage(WM_APP);
      else if (HWND active = ::GetActiveWindow())
        ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    CString text;
    wnd->GetWindowText(text);
    seen.caption = text.GetString();
    if (auto* tabs = dynamic_cast<dlg_bumenmain*>(wnd)) {
      seen.kind = "staff";
      seen.tab = tabs->m_nCurrentTab;
      seen.tabCtl = tabs->m_tabs.GetCurSel();
    } else if (auto* lookup = dynamic_cast<dlg_kehulaiyuan*>(wnd)) {
      seen.kind = "lookup";
      seen.tab = lookup->m_editor.m_nList;
    } else if (auto* costumes = dynamic_cast<dlg_fuzhuang_m*>(wnd)) {
      seen.kind = costumes->m_bPickMode ? "costume picker" : "costume manager";
    } else if (dynamic_cast<dlg_taoxi*>(wnd)) {
      seen.kind = "packages";
    } else if (dynamic_cast<dlg_JingQu_M*>(wnd)) {
      seen.kind = "scenic spots";
    }
    ::ValidateRect(panel, nullptr);
    RECT r;
    seen.panelValidWhileOpen = !::GetUpdateRect(panel, &r, FALSE);
    wnd->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
  }

 private:
  std::string expected_;
  int tries_ = 0;
};

class CatalogueMenuTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_dwRights = kRightLoggedIn | kRightEditCustomers;
    g_pStaffLists = AllocateStaffLists();
    for (int i = 0; i < kStaffListCount; ++i) LoadStaffList(&g_pStaffLists[i], i);
    g_pPackageStore = new CPackageStore;
    g_pCostumeTree = new CCostumeTree;
    // A small main panel in a corner, away from the centred dialogs.
    panel_ = ::CreateWindowExA(0, "STATIC", "panel", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr, nullptr, nullptr,
                               nullptr);
    panelWnd_.Attach(panel_);
    CreateProgressWindow(&panelWnd_);
    watcher_.panel = panel_;
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    DestroyProgressWindow();
    panelWnd_.Detach();
    ::DestroyWindow(panel_);
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    delete g_pPackageStore;
    g_pPackageStore = nullptr;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    g_dwRights = 0;
    GlobalDbTest::TearDown();
  }
  // Runs the command; what it opened, and whether the panel then waits
  // for a repaint.
  Seen Command(UINT id, const char* caption, bool* repaint) {
    watcher_.Arm(caption);
    EXPECT_TRUE(theApp.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    RECT r;
    *repaint = ::GetUpdateRect(panel_, &r, FALSE) != FALSE;
    return watcher_.seen;
  }

  HWND panel_ = nullptr;
  CWnd panelWnd_;
  Watcher watcher_;
  platform::MessageBoxRecorder boxes_{IDOK};
};

TEST_F(CatalogueMenuTest, EachCommandOpensItsEditorAndRepaintsThePanelAfterwards) {
  const UINT staff[] = {ID_MENU_STAFF_SHOP,  ID_MENU_STAFF_MAKEUP,  ID_MENU_STAFF_GOWN,    ID_MENU_STAFF_PHOTOGRAPHER,
                        ID_MENU_STAFF_PROOF, ID_MENU_STAFF_LAYOUT,  ID_MENU_STAFF_RETOUCH, ID_MENU_STAFF_MANAGER,
                        ID_MENU_STAFF_PICKUP, ID_MENU_STAFF_FITTING};
  static_assert(std::size(staff) == kStaffTabCount);
  for (int tab = 0; tab < kStaffTabCount; ++tab) {
    bool repaint = false;
    const Seen seen = Command(staff[tab], "部门管理", &repaint);
    EXPECT_EQ(seen.kind, "staff") << staff[tab];
    EXPECT_EQ(seen.caption, "部门管理");
    EXPECT_EQ(seen.tab, tab);
    EXPECT_EQ(seen.tabCtl, tab);
    EXPECT_TRUE(seen.panelValidWhileOpen);
    EXPECT_TRUE(repaint) << staff[tab];
  }
  struct Case {
    UINT id;
    const char* kind;
    const char* caption;
    int record;
  } const cases[] = {
      {ID_MENU_PACKAGES, "packages", "套系管理", -1},
      {ID_MENU_COSTUMES, "costume manager", "服装管理", -1},
      {ID_MENU_SOURCES, "lookup", "客户来源", kStaffListSources},
      {ID_MENU_SERVICES, "lookup", "其它服务", kStaffListServices},
      {ID_MENU_SCENIC_SPOTS, "scenic spots", "景区管理", -1},
  };
  for (const Case& c : cases) {
    bool repaint = false;
    const Seen seen = Command(c.id, c.caption, &repaint);
    EXPECT_EQ(seen.kind, c.kind) << c.id;
    EXPECT_EQ(seen.caption, c.caption) << c.id;
    EXPECT_EQ(seen.tab, c.record) << c.id;
    EXPECT_TRUE(seen.panelValidWhileOpen) << c.id;
    EXPECT_TRUE(repaint) << c.id;
  }
  EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
