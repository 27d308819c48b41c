// The group commands on the active child's tab, moving and tiling, the
// frame's routing of the commands to the client, the theme the client
// takes from the command bars, and the command bars' redraw reaching it.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {
namespace {

class TabClientGroups : public TabClientFixture {
 protected:
  // A grouped client over children with these titles, all in one group.
  void OneGroup(std::initializer_list<const char*> titles, bool bCommandBars = false) {
    ASSERT_NE(MakeFrame(bCommandBars), nullptr);
    AttachClient(TRUE);
    for (const char* t : titles) kids.push_back(MakeChild(t));
    CRect rc(0, 0, 405, 305);
    client->CalcWindowRect(rc);
  }
  CKTTabManagerItem* Tab(int n) { return client->FindItem(kids[n]->m_hWnd); }
  std::string States() {
    std::string out;
    for (UINT id = 9155; id <= 9158; ++id) out += client->GetWorkspaceCommandState(id) ? "1" : "0";
    return out;
  }
  std::vector<TabChild*> kids;
};

TEST_F(TabClientGroups, TheCommandStatesFollowTheActiveTabsGroup) {
  OneGroup({"甲", "乙", "丙"});
  frame->MDIActivate(kids[0]);
  // previous, next, new horizontal, new vertical
  EXPECT_EQ(States(), "0011");
  client->OnWorkspaceCommand(9158);  // 甲 to a new group on the right
  EXPECT_EQ(Layout(), "乙,丙*|甲*");
  EXPECT_FALSE(client->IsStacked());
  frame->MDIActivate(kids[0]);
  EXPECT_EQ(States(), "1000");  // the only tab of the last group
  frame->MDIActivate(kids[1]);
  // Two groups side by side: no new horizontal group.
  EXPECT_EQ(States(), "0101");
  EXPECT_TRUE(client->GetWorkspaceCommandState(9160));  // not a group command
  // One group with one tab: nothing applies.
  TearDown();
  SetUp();
  kids.clear();
  OneGroup({"甲"});
  EXPECT_EQ(States(), "0000");
}

TEST_F(TabClientGroups, ANewGroupTakesHalfTheOldLengthLessASplitterAndSetsTheOrientation) {
  OneGroup({"甲", "乙"}, true);
  frame->MDIActivate(kids[1]);
  ASSERT_TRUE(client->GetWorkspaceCommandState(9157));
  CRect rcBefore = client->GetWorkspace(0)->GetControlRect();
  client->OnWorkspaceCommand(9157);
  ASSERT_EQ(client->GetWorkspaceCount(), 2);
  EXPECT_TRUE(client->IsStacked());
  double dOld = rcBefore.Height();
  EXPECT_DOUBLE_EQ(client->GetWorkspace(1)->m_dHeight, (dOld - 5) / 2);
  EXPECT_DOUBLE_EQ(client->GetWorkspace(0)->m_dHeight, dOld - (dOld - 5) / 2 - 5);
  EXPECT_EQ(Layout(), "甲*|乙*");
  // The command goes through the frame's map to the client.
  frame->MDIActivate(kids[1]);
  EXPECT_EQ(States(), "1000");
  frame->SendMessage(WM_COMMAND, 9155);
  EXPECT_EQ(Layout(), "甲,乙*");
}

TEST_F(TabClientGroups, AMoveIntoItsOwnGroupOnlySelectsAndNoTargetDoesNothing) {
  OneGroup({"甲", "乙"});
  frame->MDIActivate(kids[0]);
  client->MoveItemToGroup(Tab(0), client->GetWorkspace(0), ktDropIntoGroup);
  EXPECT_EQ(Layout(), "甲*,乙");
  client->MoveItemToGroup(Tab(1), nullptr, ktDropIntoGroup);
  client->MoveItemToGroup(Tab(1), nullptr, ktDropNewRight);
  EXPECT_EQ(Layout(), "甲*,乙");
  EXPECT_EQ(client->GetWorkspaceCount(), 1);
}

TEST_F(TabClientGroups, TilingPutsEveryTabInAGroupOfItsOwn) {
  OneGroup({"甲"});
  client->TileGroups(FALSE);
  EXPECT_EQ(client->GetWorkspaceCount(), 1);  // one tab in all: nothing
  kids.push_back(MakeChild("乙"));
  kids.push_back(MakeChild("丙"));
  client->TileGroups(FALSE);
  EXPECT_EQ(Layout(), "甲*|乙*|丙*");
  EXPECT_FALSE(client->IsStacked());
  CRect rc(0, 0, 410, 300);
  client->CalcWindowRect(rc);
  const int widths[] = {133, 133, 134};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client->GetWorkspace(i)->GetControlRect().Width(), widths[i]) << i;
}

TEST_F(TabClientGroups, TheFramesRoutingReachesTheClientForUpdatesToo) {
  OneGroup({"甲", "乙"}, true);
  frame->MDIActivate(kids[0]);
  CCmdUI ui;
  struct Row {
    UINT id;
    BOOL enabled;
  } rows[] = {{9155, FALSE}, {9156, FALSE}, {9157, TRUE}, {9158, TRUE}};
  for (const Row& r : rows) {
    struct Probe : CCmdUI {
      BOOL enabled = -1;
      void Enable(BOOL b = TRUE) override { enabled = b; }
    } probe;
    probe.m_nID = r.id;
    probe.m_pOther = nullptr;
    EXPECT_TRUE(frame->OnCmdMsg(r.id, CN_UPDATE_COMMAND_UI, &probe, nullptr)) << r.id;
    EXPECT_EQ(probe.enabled, r.enabled) << r.id;
  }
}

TEST_F(TabClientGroups, TheThemeOfTheCommandBarsSetsUpTheStrips) {
  struct Case {
    int theme;
    int appearance;
    int color;
    BOOL staticFrame, itemColors, hotTracking, lunaDisabled;
    int clientFrame;
  } cases[] = {
      {1, ktTabAppearanceVisualStudio, -1, TRUE, FALSE, FALSE, -1, 1},
      {2, ktTabAppearancePropertyPage2003, -1, FALSE, TRUE, TRUE, FALSE, 0},
      {3, ktTabAppearancePropertyPage, ktTabColorWinNative, FALSE, FALSE, TRUE, -1, 0},
      {4, ktTabAppearancePropertyPage2003, ktTabColorVisualStudio2005, TRUE, FALSE, FALSE, TRUE, 1},
      {5, ktTabAppearancePropertyPage2003, ktTabColorOffice2007, FALSE, TRUE, TRUE, FALSE, 0},
      {6, ktTabAppearancePropertyPage2007, -1, FALSE, FALSE, TRUE, FALSE, 0},  // no ribbon menu bar yet
      {7, ktTabAppearancePropertyPage2003, ktTabColorVisualStudio2008, FALSE, FALSE, TRUE, TRUE, 0},
      {8, ktTabAppearancePropertyPage, -1, FALSE, FALSE, FALSE, -1, 0},
      {9, -1, ktTabColorVisualStudio2010, FALSE, FALSE, TRUE, TRUE, 0},
  };
  for (const Case& c : cases) {
    ASSERT_NE(MakeFrame(true, c.theme), nullptr);
    AttachClient(TRUE);
    CKTTabPaintManager* pm = client->GetPaintManager();
    EXPECT_EQ(client->GetAppliedTheme(), c.theme);
    if (c.appearance >= 0) {
      EXPECT_EQ(pm->GetAppearance(), c.appearance) << c.theme;
    }
    int color = c.color >= 0 ? c.color : pm->GetAppearanceSet()->GetDefaultColorSet();
    EXPECT_EQ(pm->GetColor(), color) << c.theme;
    EXPECT_EQ(pm->m_bStaticFrame, c.staticFrame) << c.theme;
    EXPECT_EQ(pm->m_nClientFrame, c.clientFrame) << c.theme;
    EXPECT_EQ(pm->m_bItemColors, c.itemColors) << c.theme;
    EXPECT_EQ(pm->m_bHotTracking, c.hotTracking) << c.theme;
    if (c.lunaDisabled >= 0) {
      EXPECT_EQ(pm->IsLunaColorsDisabled(), (BOOL)c.lunaDisabled) << c.theme;
    }
    if (c.theme == 6) {
      EXPECT_EQ(pm->m_rcItemInset, CRect(2, 2, 2, 2));
    }
    if (c.theme == 9) {
      auto* flat = dynamic_cast<CKTTabPaintManager::CAppearanceSetPropertyPageFlat*>(pm->GetAppearanceSet());
      ASSERT_NE(flat, nullptr);
      EXPECT_FALSE(flat->m_bShapeOnEveryTab);
      EXPECT_EQ(flat->GetHeaderMargin().left, 0);
      EXPECT_EQ(flat->GetHeaderMargin().top, 0);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TabClientGroups, TheCommandBarsRedrawCarriesANewThemeUntilAnOwnPaintManagerIsSet) {
  ASSERT_NE(MakeFrame(true, 2), nullptr);
  AttachClient(TRUE);
  kids.push_back(MakeChild("甲"));
  CKTCommandBars* bars = static_cast<BarsFrame*>(frame)->GetCommandBars();
  EXPECT_EQ(client->GetAppliedTheme(), 2);
  bars->SetTheme(5);  // the bars redraw, and the tab client with them
  EXPECT_EQ(client->GetAppliedTheme(), 5);
  EXPECT_EQ(client->GetPaintManager()->GetColor(), ktTabColorOffice2007);

  auto* own = new CKTTabPaintManager;
  client->SetPaintManager(own);
  EXPECT_EQ(client->GetAppliedTheme(), 10);
  EXPECT_FALSE(client->GetAutoTheme());
  bars->SetTheme(1);
  EXPECT_EQ(client->GetAppliedTheme(), 10);
  EXPECT_EQ(client->GetPaintManager(), own);
  EXPECT_NE(own->GetAppearance(), ktTabAppearanceVisualStudio);
}

// The workspace-actions placeholder of a menu lists the commands the active
// tab's group allows, in its own order, and hides itself meanwhile.
TEST_F(TabClientGroups, TheWorkspaceActionsPlaceholderListsTheApplicableCommands) {
  OneGroup({"甲", "乙", "丙"}, true);
  frame->MDIActivate(kids[0]);
  CKTCommandBar* pPopup = CKTCommandBars::CreatePopupBar(client->GetCommandBars());
  ASSERT_NE(pPopup, nullptr);
  CKTControls* pControls = pPopup->GetControls();
  ASSERT_NE(pControls->AddByType(ktControlButton, 9001), nullptr);
  CKTControl* pActions = pControls->AddByType(ktControlButton, 35002);
  ASSERT_NE(pActions, nullptr);
  pActions->SetBeginGroup(TRUE);
  auto Listed = [&] {
    pActions->OnCalcDynamicSize(0);
    std::string out;
    for (int i = pActions->GetIndex() + 1; i < pControls->GetCount(); ++i) {
      CKTControl* p = pControls->GetAt(i);
      out += std::to_string(p->GetID()) + (p->GetBeginGroup() ? "|" : "") + (p->IsTemporary() ? "t " : " ");
    }
    return out;
  };
  // One group of three: the two new groups.
  EXPECT_EQ(Listed(), "9157|t 9158t ");
  EXPECT_TRUE(pActions->GetHideFlags() & KT_HIDE_HIDDEN);
  client->OnWorkspaceCommand(9158);
  frame->MDIActivate(kids[1]);
  // Side by side: a new group on the right, then the move to the next one;
  // the earlier items are replaced, not added to.
  EXPECT_EQ(Listed(), "9158|t 9156t ");
  pPopup->InternalRelease();
}

}  // namespace
}  // namespace tabtest
