// The manager's paint manager and theme, the colour and setting refreshes
// of its site, hidden popups, the drag control, and the redraw step of a
// bar's controls.
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/themes/default_theme.h"

namespace cbtest {
namespace {

using CommandBarsThemes = CommandBarsFixture;

// A theme that counts its refreshes and its live objects.
class CountingTheme : public CKTDefaultTheme {
 public:
  CountingTheme() { ++live; }
  ~CountingTheme() override { --live; }
  void RefreshMetrics() override {
    ++refreshes;
    CKTDefaultTheme::RefreshMetrics();
  }
  int refreshes = 0;
  static int live;
};
int CountingTheme::live = 0;

// A button that counts how often it hears of a theme change.
class ThemedButton : public CKTControlButton {
 public:
  void OnThemeChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(CommandBarsThemes, TheManagerDrawsWithItsOwnPaintManagerElseTheCurrentOne) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTPaintManager::ReleaseInstance();
  CKTPaintManager* pCurrent = bars->GetPaintManager();  // made as the default theme
  ASSERT_NE(pCurrent, nullptr);
  EXPECT_EQ(pCurrent, CKTPaintManager::GetCurrentIfAny());
  EXPECT_EQ(pCurrent->GetCurrentTheme(), ktThemeDefault);

  TestBar bar;
  bar.SetCommandBars(bars);
  EXPECT_EQ(bar.GetPaintManager(), pCurrent);
  bars->SetTheme(ktThemeVisualStudio6);
  CKTPaintManager* pOwn = bars->GetPaintManager();
  EXPECT_NE(pOwn, pCurrent);
  EXPECT_EQ(pOwn->GetCurrentTheme(), ktThemeVisualStudio6);
  EXPECT_GT(pOwn->GetTextHeight(), 0);  // refreshed
  EXPECT_EQ(bar.GetPaintManager(), pOwn);
  EXPECT_EQ(CKTPaintManager::GetCurrentIfAny(), pCurrent);

  // The manager takes the caller's reference and lets the old one go.
  CountingTheme::live = 0;
  CountingTheme* pFirst = new CountingTheme;
  bars->SetPaintManager(pFirst);
  EXPECT_EQ(pFirst->refreshes, 1);
  EXPECT_EQ(pFirst->m_dwRef, 1);
  bars->SetPaintManager(new CountingTheme);
  EXPECT_EQ(CountingTheme::live, 1);

  // A bar's own paint manager wins over the manager's.
  CountingTheme* pBarTheme = new CountingTheme;
  bar.SetPaintManager(pBarTheme);
  EXPECT_EQ(bar.GetPaintManager(), pBarTheme);
  EXPECT_EQ(pBarTheme->refreshes, 1);
  // A bar under a root bar without a manager takes the root's.
  TestBar child;
  TestBar root;
  child.m_pParentBar = &root;
  CountingTheme* pRootTheme = new CountingTheme;
  root.SetPaintManager(pRootTheme);
  EXPECT_EQ(child.GetPaintManager(), pRootTheme);
  child.m_pParentBar = nullptr;
  EXPECT_EQ(child.GetPaintManager(), pCurrent);
}

TEST_F(CommandBarsThemes, ColourAndSettingChangesRefreshThePaintManager) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CountingTheme* pTheme = new CountingTheme;
  bars->SetPaintManager(pTheme);
  const int refreshes = pTheme->refreshes;
  frame->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(pTheme->refreshes, refreshes + 1);
  frame->SendMessage(WM_SETTINGCHANGE);
  EXPECT_EQ(pTheme->refreshes, refreshes + 2);
  frame->SendMessage(WM_TIMECHANGE);
  EXPECT_EQ(pTheme->refreshes, refreshes + 2);
}

TEST_F(CommandBarsThemes, APopupWhoseItemsAreAllHiddenHidesWhileTheOptionsSaySo) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  bars->HideCommand(0xE107);
  bars->HideCommand(0xE109);
  TestBar bar;
  CKTControl* pPrint = bar.GetControls()->AddByType(ktControlButton, 0xE107);
  CKTControlPopup* pPopup = static_cast<CKTControlPopup*>(bar.GetControls()->AddByType(ktControlPopup, 0));
  CKTControlPopup* pBarless = static_cast<CKTControlPopup*>(bar.GetControls()->AddByType(ktControlPopup, 0));
  TestBar* pSub = new TestBar;
  pSub->GetControls()->AddByType(ktControlButton, 0xE107);
  pSub->GetControls()->AddByType(ktControlButton, 0xE109);
  pPopup->SetCommandBar(pSub);
  pSub->InternalRelease();
  TestBar* pEmpty = new TestBar;
  pBarless->SetCommandBar(pEmpty);
  pEmpty->InternalRelease();

  EXPECT_TRUE(bars->IsControlHidden(pPrint));
  EXPECT_TRUE(bars->IsControlHidden(pPopup));
  EXPECT_FALSE(bars->IsControlHidden(pBarless));  // no items: not hidden
  EXPECT_FALSE(bars->IsControlHidden(nullptr));
  bars->GetCommandBarsOptions()->AutoHideUnusedPopups = FALSE;
  EXPECT_FALSE(bars->IsControlHidden(pPopup));
  bars->GetCommandBarsOptions()->AutoHideUnusedPopups = TRUE;
  // One item shown: the popup shows.
  pSub->GetControls()->AddByType(ktControlButton, 0xE100);
  EXPECT_FALSE(bars->IsControlHidden(pPopup));
  // A used command shows again.
  bars->SetCommandUsed(0xE107);
  EXPECT_FALSE(bars->IsControlHidden(pPrint));
  // A popup inside a popup counts by the same rule.
  CKTControlPopup* pOuter = static_cast<CKTControlPopup*>(bar.GetControls()->AddByType(ktControlPopup, 0));
  TestBar* pOuterBar = new TestBar;
  CKTControlPopup* pInner = static_cast<CKTControlPopup*>(pOuterBar->GetControls()->AddByType(ktControlPopup, 0));
  TestBar* pInnerBar = new TestBar;
  pInnerBar->GetControls()->AddByType(ktControlButton, 0xE109);
  pInner->SetCommandBar(pInnerBar);
  pInnerBar->InternalRelease();
  pOuter->SetCommandBar(pOuterBar);
  pOuterBar->InternalRelease();
  EXPECT_TRUE(bars->IsControlHidden(pOuter));
}

TEST_F(CommandBarsThemes, TheDragControlIsHeldRedrawnAndAnnounced) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  TestBar* bar = MakeManagedBar(frame);
  ASSERT_NE(bar, nullptr);
  CKTControl* pFirst = bar->GetControls()->AddByType(ktControlButton, 100);
  CKTControl* pSecond = bar->GetControls()->AddByType(ktControlButton, 101);
  pFirst->SetRect(CRect(2, 2, 24, 24));
  pSecond->SetRect(CRect(24, 2, 46, 24));
  wmtest::Pump();
  frame->m_siteMessages.clear();
  struct Step {
    CKTControl* control;
    LONG firstRefs, secondRefs;
    int paints;  // the old and the new control each redraw
  } steps[] = {{pFirst, 2, 1, 1}, {pFirst, 2, 1, 0}, {pSecond, 1, 2, 2}, {nullptr, 1, 1, 1}};
  size_t announced = 0;
  for (const Step& s : steps) {
    const bool changes = s.control != bars->GetDragControl();
    bar->m_nRedraws = 0;
    bars->SetDragControl(s.control);
    EXPECT_EQ(bars->GetDragControl(), s.control);
    EXPECT_EQ(pFirst->m_dwRef, s.firstRefs);
    EXPECT_EQ(pSecond->m_dwRef, s.secondRefs);
    EXPECT_EQ(bar->m_nRedraws, s.paints);
    if (changes) ++announced;
    EXPECT_EQ(frame->m_siteMessages.size(), announced);
  }
  // The manager lets go of the drag control when it goes.
  bars->SetDragControl(pSecond);
  pSecond->InternalAddRef();
  frame->DestroyWindow();
  EXPECT_EQ(pSecond->m_dwRef, 2);  // the bar's collection and the test
  pSecond->InternalRelease();
  bar->InternalRelease();
}

TEST_F(CommandBarsThemes, ARedrawAfterAThemeChangeTellsEveryControlAndLaysAVisibleBarOut) {
  TestBar bar;
  ThemedButton* pButton = new ThemedButton;
  bar.GetControls()->Append(pButton);
  bar.m_nLayouts = 0;
  CKTCommandBars::RedrawBarControls(&bar);
  EXPECT_EQ(pButton->changes, 1);
  EXPECT_EQ(bar.m_nLayouts, 1);
  bar.m_bShowing = FALSE;
  CKTCommandBars::RedrawBarControls(&bar);
  EXPECT_EQ(pButton->changes, 2);
  EXPECT_EQ(bar.m_nLayouts, 1);
  CKTCommandBars::RedrawBarControls(nullptr);
}

}  // namespace
}  // namespace cbtest
