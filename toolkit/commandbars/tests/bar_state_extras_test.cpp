// The bar state of a frame with the toolkit's status bar and a dialog bar:
// the status bar's visibility and pane choice and the dialog bar's client
// sizes come back over the registry and INI profiles and the archive
// exchange.
#include <gtest/gtest.h>

#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/dialog_bar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/tests/persist_fixture.h"

namespace cbtest {
namespace {

// Changes what a status bar and a dialog bar persist, saves it, overwrites it with other values,
// loads and checks that the changed values return. Change, Reset and ExpectChanged work on the
// bars that MakeFrameWithBars leaves in the members, so it must succeed first. One test takes this
// round through the INI file and the registry, the other through an archive in memory.
constexpr UINT kDialogBarId = 600;

class BarStateExtras : public PersistFixture {
 protected:
  void TearDown() override {
    status.reset();
    PersistFixture::TearDown();
  }
  // A frame with a customisable status bar (panes 0, 100, 200) and a
  // dialog bar docked left.
  bool MakeFrameWithBars() {
    frame = MakeFrame();
    if (!frame) return false;
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    status = std::make_unique<CKTStatusBar>();
    if (!status->Create(frame)) return false;
    for (UINT nID : {0u, 100u, 200u}) status->AddIndicator(nID)->SetText("X");
    status->EnableCustomization();
    dialogBar = static_cast<CKTDialogBar*>(bars->AddToolBarOfClass("面板", 0x3F, RUNTIME_CLASS(CKTDialogBar)));
    if (!dialogBar) return false;
    dialogBar->SetBarID(kDialogBarId);
    if (!dialogBar->SetPosition(ktBarLeft)) return false;
    frame->RecalcLayout();
    wmtest::Pump();
    return true;
  }
  // The docking and floating sizes differ from each other and from Reset's 200 x 200, so swapped
  // or unloaded sizes show up.
  void Change() {
    dialogBar->SetDockingClientSize(CSize(240, 180));
    dialogBar->SetFloatingClientSize(CSize(300, 220));
    status->FindPane(100)->SetCustomizationVisible(FALSE);
  }
  // Shows pane 100 again, so that ExpectChanged can pass only if the load hides it.
  void Reset() {
    dialogBar->SetSize(CSize(200, 200));
    status->FindPane(100)->SetCustomizationVisible(TRUE);
  }
  void ExpectChanged() {
    EXPECT_EQ(dialogBar->GetDockingClientSize(), CSize(240, 180));
    EXPECT_EQ(dialogBar->GetFloatingClientSize(), CSize(300, 220));
    EXPECT_FALSE(status->FindPane(100)->IsCustomizationVisible());
    EXPECT_TRUE(status->FindPane(200)->IsCustomizationVisible());
  }

  TestFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  std::unique_ptr<CKTStatusBar> status;
  CKTDialogBar* dialogBar = nullptr;
};

TEST_F(BarStateExtras, TheProfileKeepsTheStatusBarAndTheDialogBarSizes) {
  for (bool bRegistry : {false, true}) {
    SCOPED_TRACE(bRegistry ? "registry" : "ini");
    UseProfile(bRegistry);
    ASSERT_TRUE(MakeFrameWithBars());
    Change();
    bars->SaveBarState("State");
    auto bar = Section(bRegistry, "State-Bar0");
    EXPECT_EQ(bar["DialogBar"], "1");
    EXPECT_EQ(bar["DialogBarDockingClientCx"], "240");
    EXPECT_EQ(bar["DialogBarFloatingClientCy"], "220");
    // Each pane is written as id=visible: Change hid only pane 100, so its entry is 0 and the
    // others are 1.
    EXPECT_EQ(Section(bRegistry, "State")["StatusBarPanes"], "0=1;100=0;200=1");
    Reset();
    bars->LoadBarState("State");
    ExpectChanged();
    // The next pass puts a new frame and status bar into the same members, so this pair goes
    // first.
    status.reset();
    ::DestroyWindow(frame->GetSafeHwnd());
    wmtest::Pump();
  }
}

TEST_F(BarStateExtras, TheArchiveKeepsTheStatusBarAndTheDialogBarSizes) {
  ASSERT_TRUE(MakeFrameWithBars());
  Change();
  status->ShowWindow(SW_HIDE);
  CMemFile mem;
  {
    CKTCommandBarsExchangeParam param;
    // The archive is destroyed at the end of the block, which flushes its buffer into mem before
    // the load reads it.
    CArchive ar(&mem, CArchive::store);
    CKTPropExchangeArchive px(ar);
    bars->DoPropExchange(&px, &param);
  }
  Reset();
  status->ShowWindow(SW_SHOW);
  {
    // Storing left the file position at the end; the loading archive reads from the current
    // position.
    mem.SeekToBegin();
    CKTCommandBarsExchangeParam param;
    param.bLoadSilent = TRUE;
    CArchive ar(&mem, CArchive::load);
    CKTPropExchangeArchive px(ar);
    bars->DoPropExchange(&px, &param);
  }
  ExpectChanged();
  EXPECT_FALSE(status->IsWindowVisible());
}

}  // namespace
}  // namespace cbtest
