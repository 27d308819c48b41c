// The status bar's saved state: the exact pane list, lists with newlines
// and bad items, a bar that is not customisable, "Visible" and "Panes" over
// the archive, registry and INI exchanges, and the customisation popup with
// an entry that hides its pane at once.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/tests/persist_fixture.h"
#include "platform/kernel/tests/registry_writes.h"

namespace cbtest {
namespace {

// Takes a bar's state through a round trip: change it, save it, destroy the bar, make a fresh one
// with the same panes, then load. The fresh bar starts shown with its panes chosen, so a hidden
// bar or pane afterwards has to come from the store. SaveState and LoadState use a profile section
// that Section reads back, with UseProfile choosing registry or INI, while DoPropExchange works
// through an exchange object. The popup tests need no store and compare the pane list text
// instead.
class StatusBarPersist : public PersistFixture {
 protected:
  void TearDown() override {
    bar.reset();
    PersistFixture::TearDown();
  }
  // A bar with panes 0, 100 and 200 on a plain parent.
  CKTStatusBar* MakeBar(BOOL bCustomizable = TRUE) {
    MakeParent();
    bar = std::make_unique<CKTStatusBar>();
    if (!bar->Create(CWnd::FromHandle(parent))) return nullptr;
    bar->MoveWindow(0, 0, 400, 22);
    for (UINT nID : {0u, 100u, 200u}) bar->AddIndicator(nID)->SetText("X");
    bar->EnableCustomization(bCustomizable);
    return bar.get();
  }
  std::unique_ptr<CKTStatusBar> bar;
};

TEST_F(StatusBarPersist, TheProfileKeepsVisibilityAndTheUsersPaneChoice) {
  for (bool bRegistry : {false, true}) {
    SCOPED_TRACE(bRegistry ? "registry" : "ini");
    UseProfile(bRegistry);
    ASSERT_TRUE(MakeBar());
    bar->FindPane(100)->SetCustomizationVisible(FALSE);
    bar->SaveState("Bars");
    auto values = Section(bRegistry, "Bars");
    // Items are id=flag in pane order, and the flag is the user's choice for that pane.
    EXPECT_EQ(values["StatusBarPanes"], "0=1;100=0;200=1");
    EXPECT_EQ(values.count("StatusBar"), 0u);  // a shown bar deletes the value

    // Hidden, and another pane taken out: both values change, in one
    // write of the registry's file.
    bar->ShowWindow(SW_HIDE);
    bar->FindPane(200)->SetCustomizationVisible(FALSE);
    {
      storetest::RegistryWrites writes;
      bar->SaveState("Bars");
      // The INI round must leave the registry alone, hence 0. The counter lives in its own block,
      // so it sees just this save.
      EXPECT_EQ(writes.Count(), bRegistry ? 1 : 0);
    }
    values = Section(bRegistry, "Bars");
    EXPECT_EQ(values["StatusBar"], "0");
    EXPECT_EQ(values["StatusBarPanes"], "0=1;100=0;200=0");

    // Loading: newlines separate items; bad items, id 0 and unknown ids are
    // skipped.
    bar.reset();
    ASSERT_TRUE(MakeBar());
    // (An INI line cannot hold a newline.)
    app->WriteProfileString("Bars", "StatusBarPanes",
                            bRegistry ? "100=0\n200=0;0=0;999=0;x=1;300;200=1 junk;100=1=1"
                                      : "100=0;200=0;0=0;999=0;x=1;300;200=1 junk;100=1=1");
    // Of the list above, 100=0 and 200=0 take effect. 999 names no pane, x=1 has no numeric id and
    // 300 has no value. "200=1 junk" and "100=1=1" are malformed; they stand after the good items,
    // so accepting either would show a pane again.
    bar->LoadState("Bars");
    // This comes from the StatusBar value of 0 saved earlier, which rewriting the pane list did
    // not touch.
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_TRUE(bar->FindPane(0)->IsCustomizationVisible());
    EXPECT_FALSE(bar->FindPane(100)->IsCustomizationVisible());
    EXPECT_FALSE(bar->FindPane(200)->IsCustomizationVisible());
    // Loading also lays the bar out, so the pane has already given up its space.
    EXPECT_TRUE(bar->FindPane(100)->GetRect().IsRectEmpty());
    bar.reset();
  }
}

TEST_F(StatusBarPersist, ABarThatIsNotCustomisableDeletesAndIgnoresThePaneList) {
  UseProfile(true);
  ASSERT_TRUE(MakeBar(FALSE));
  // This list would hide pane 100 if it were read. Loading passes over it and saving removes it,
  // so it cannot take effect later.
  app->WriteProfileString("Bars", "StatusBarPanes", "100=0");
  bar->LoadState("Bars");
  EXPECT_TRUE(bar->FindPane(100)->IsCustomizationVisible());
  bar->SaveState("Bars");
  EXPECT_EQ(Section(true, "Bars").count("StatusBarPanes"), 0u);
}

TEST_F(StatusBarPersist, VisibleAndPanesOverTheExchanges) {
  UseProfile(true);
  for (const char* kind : {"archive", "registry", "ini"}) {
    SCOPED_TRACE(kind);
    const std::string k(kind), path = Path(k + ".dat");
    CMemFile mem;
    ASSERT_TRUE(MakeBar());
    bar->FindPane(200)->SetCustomizationVisible(FALSE);
    bar->ShowWindow(SW_HIDE);
    // The lambda reaches the bar through the fixture member, so the same code stores the old bar
    // and loads the new one.
    auto exchange = [&](BOOL bLoading) {
      if (k == "archive") {
        // Storing left the file position at the end, and loading has to start from the beginning.
        if (bLoading) mem.SeekToBegin();
        CArchive ar(&mem, bLoading ? CArchive::load : CArchive::store);
        // This exchange lives on the stack and must not be released by hand. Leaving the block
        // destroys the archive, which flushes what was stored into the memory file.
        CKTPropExchangeArchive px(ar);
        bar->DoPropExchange(&px);
        return;
      }
      CKTPropExchange* px = nullptr;
      if (k == "registry") {
        px = new CKTPropExchangeRegistry(bLoading, nullptr, "Status");
      } else {
        auto* ini = new CKTPropExchangeIniFile(bLoading, nullptr, "Status");
        // The exchange has to know its file before it runs, and the call is made while the pointer
        // still has the INI type.
        ini->AssignFile(path.c_str());
        px = ini;
      }
      bar->DoPropExchange(px);
      px->InternalRelease();
    };
    exchange(FALSE);
    bar.reset();
    ASSERT_TRUE(MakeBar());
    exchange(TRUE);
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_FALSE(bar->FindPane(200)->IsCustomizationVisible());
    // Pane 100 was never hidden, so it shows that loading did not simply hide everything.
    EXPECT_TRUE(bar->FindPane(100)->IsCustomizationVisible());
    bar.reset();
  }
}

TEST_F(StatusBarPersist, ThePopupListsCustomisablePanesAndAnEntryHidesItsPane) {
  ASSERT_TRUE(MakeBar());
  bar->FindPane(100)->SetCaption("Pages");
  bar->FindPane(100)->SetValueText("3");
  bar->FindPane(200)->SetCustomizationVisible(FALSE);
  bar->AddIndicator(300)->SetCustomizable(FALSE);
  CKTPopupBar* pPopup = bar->CreateCustomizationPopup();
  ASSERT_NE(pPopup, nullptr);
  CKTControls* pControls = pPopup->GetControls();
  // Pane 300 was made not customisable and is left out, and so is pane 0.
  ASSERT_EQ(pControls->GetCount(), 3);  // the title, 100 and 200
  EXPECT_EQ(pControls->GetAt(0)->GetType(), ktControlLabel);
  EXPECT_EQ(pControls->GetAt(0)->GetID(), KT_IDS_STATUSBAR_CUSTOMIZE);
  EXPECT_FALSE(pControls->GetAt(0)->GetCaption().IsEmpty());
  CKTControl* pEntry = pControls->GetAt(1);
  EXPECT_EQ(pEntry->GetCaption(), CString("Pages"));
  EXPECT_EQ(pEntry->GetShortcutText(), CString("3"));
  EXPECT_TRUE(pEntry->GetChecked());
  // Pane 200 has no caption of its own, so its text stands in. It stays listed though hidden, but
  // without a check mark.
  EXPECT_EQ(pControls->GetAt(2)->GetCaption(), CString("X"));
  EXPECT_FALSE(pControls->GetAt(2)->GetChecked());

  pEntry->OnExecute();
  EXPECT_FALSE(bar->FindPane(100)->IsCustomizationVisible());
  EXPECT_TRUE(bar->FindPane(100)->GetRect().IsRectEmpty());
  EXPECT_FALSE(pEntry->GetChecked());
  // The saved list covers the panes and not the popup's entries, so 300 appears in it as well.
  EXPECT_EQ(bar->GetPaneListText(), CString("0=1;100=0;200=0;300=1"));
  // The caller holds the reference to the popup it asked for and has to release it.
  pPopup->InternalRelease();
}

TEST_F(StatusBarPersist, ARightClickShowsThePopupAndEscapeClosesIt) {
  ASSERT_TRUE(MakeBar());
  ::SetForegroundWindow(parent);
  wmtest::Pump();
  CPoint pt(200, 10);
  bar->ClientToScreen(&pt);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Right, true, pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Right, false, pt.x, pt.y);
  // Escape is queued behind the click, so it is already waiting when the popup opens and closes it
  // within the same pump.
  platform::display::InjectKey(VK_ESCAPE, 0, true);
  platform::display::InjectKey(VK_ESCAPE, 0, false);
  wmtest::Pump();
  EXPECT_EQ(bar->GetPaneListText(), CString("0=1;100=1;200=1"));
  // Not customisable: no popup at all.
  bar->EnableCustomization(FALSE);
  // No Escape follows this time, because there should be no popup to close.
  platform::display::InjectMouseButton(MouseButton::Right, true, pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Right, false, pt.x, pt.y);
  wmtest::Pump();
  EXPECT_EQ(bar->GetPaneListText(), CString("0=1;100=1;200=1"));
}

}  // namespace
}  // namespace cbtest
