// Stored command-bar state: the whole state of a frame's bars (toolbars with
// their controls, the menu bar, dock bars and layout, actions, shortcuts and
// options) and a ribbon's state, saved in archive form, damaged and loaded
// back; and shortcut texts as the shortcut manager parses them. A damaged
// stream may fail its load with the archive's exception, never crash, leak
// what it held or run away.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mutation/mutation.h"
#include "platform/kernel/registry.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_tab.h"

namespace {

using mutation::Bytes;

Bytes StoreArchive(const std::function<void(CKTPropExchange*)>& exchange) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPropExchangeArchive px(ar);
    exchange(&px);
  }
  ULONGLONG n = file.GetLength();
  BYTE* p = file.Detach();
  Bytes bytes(p, p + n);
  free(p);
  return bytes;
}

void LoadArchive(const Bytes& bytes, const std::function<void(CKTPropExchange*)>& exchange) {
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  try {
    CArchive ar(&file, CArchive::load);
    CKTPropExchangeArchive px(ar);
    exchange(&px);
  } catch (CException* e) {
    e->Delete();  // a damaged stream fails its load
  }
}

class CommandBarState : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetRegistryForTests();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    frame = new CKTFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "state", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    ASSERT_TRUE(frame->InitCommandBars());
  }
  void TearDown() override {
    frame->DestroyWindow();
    CoUninitialize();
    platform::ResetRegistryForTests();
  }
  CKTFrameWnd* frame = nullptr;
};

// Two toolbars docked on two edges, one of them the user's own, a
// shortcut, an action and changed options.
void FillBars(CKTCommandBars* bars, int variant) {
  CKTToolBar* a = bars->Add("标准", 0x500);
  const UINT ids[] = {100, 101, 0, 102};
  a->SetButtons(ids, 4);
  CKTToolBar* b = bars->Add("格式", 0x501);
  b->SetButtons(ids, 2);
  b->SetBuiltIn(FALSE);
  bars->DockCommandBar(b, variant ? ktBarLeft : ktBarTop);
  bars->GetShortcutManager()->AddShortcut(100, "Ctrl+K, C");
  bars->CreateAction(100)->SetCaption("动作");
  bars->GetCommandBarsOptions()->Animation = 3;
}

TEST_F(CommandBarState, ArchiveBytes) {
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = param.bSerializeOptions = param.bSerializeActions = TRUE;
  param.bLoadSilent = TRUE;
  mutation::Target t;
  t.name = "command-bar state (archive)";
  for (int variant = 0; variant < 2; ++variant) {
    FillBars(bars, variant);
    t.seeds.push_back(StoreArchive([&](CKTPropExchange* px) { bars->DoPropExchange(px, &param); }));
  }
  t.feed = [&](const Bytes& bytes) {
    LoadArchive(bytes, [&](CKTPropExchange* px) { bars->DoPropExchange(px, &param); });
  };
  t.mutants = 400;
  t.seed = 0xCB5;
  mutation::Run(t);
}

// A ribbon with two tabs, a group of two buttons, a system button and a
// quick-access copy, customisable so that its controls are stored.
TEST_F(CommandBarState, RibbonArchiveBytes) {
  CKTCommandBars* bars = frame->GetCommandBars();
  CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
  CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
  CKTMenuBar* pMenuBar = bars->SetMenu("Ribbon", 0);
  CKTCommandBars::m_pMenuBarClass = pOld;
  CKTRibbonBar* ribbon = KTGetRibbonBar(pMenuBar);
  ASSERT_NE(ribbon, nullptr);
  ribbon->SetCustomizable(TRUE);
  CKTRibbonTab* home = ribbon->AddTab("开始", 1);
  CKTRibbonGroup* group = home->AddGroup("剪贴板");
  group->Add(ktControlButton, 41001)->SetCaption("粘贴");
  group->Add(ktControlButton, 41002)->SetCaption("剪切");
  ribbon->AddTab("格式", 2);
  ribbon->AddSystemButton(700);
  ribbon->GetQuickAccessControls()->AddCopy(group->GetAt(0));
  mutation::Target t;
  t.name = "ribbon state (archive)";
  t.seeds.push_back(StoreArchive([&](CKTPropExchange* px) { ribbon->DoPropExchange(px); }));
  CKTCommandBarsExchangeParam param;
  param.bSerializeControls = TRUE;
  param.bLoadSilent = TRUE;
  t.seeds.push_back(StoreArchive([&](CKTPropExchange* px) { bars->DoPropExchange(px, &param); }));
  t.feed = [&](const Bytes& bytes) {
    // The ribbon's own exchange, and the whole state that holds it.
    LoadArchive(bytes, [&](CKTPropExchange* px) {
      CKTRibbonBar* loaded = new CKTRibbonBar;
      try {
        loaded->DoPropExchange(px);
      } catch (...) {
        loaded->InternalRelease();
        throw;
      }
      loaded->InternalRelease();
    });
    LoadArchive(bytes, [&](CKTPropExchange* px) { bars->DoPropExchange(px, &param); });
  };
  t.mutants = 300;
  t.seed = 0xB1B;
  mutation::Run(t);
}

TEST_F(CommandBarState, ShortcutTexts) {
  CKTShortcutManager* manager = frame->GetCommandBars()->GetShortcutManager();
  mutation::Target t;
  t.name = "shortcut texts";
  for (const char* text : {"Ctrl+K, C", "Alt+Shift+F4", "Ctrl+Num +", "Shift+Ins", "Ctrl+Alt+Del, Ctrl+Z",
                           "F12", "Ctrl+,", "Ctrl+Break"})
    t.seeds.push_back(mutation::FromText(text));
  const std::vector<std::string> words = {"Ctrl", "Alt", "Shift", "+", ",", " ", "Num", "F", "1", "Win"};
  t.mutate = [seeds = t.seeds, words](mutation::Random& r) { return mutation::MutateText(seeds, words, r); };
  t.feed = [manager](const Bytes& bytes) {
    std::string text(bytes.begin(), bytes.end());
    KT_SHORTCUTMANAGER_ACCEL accel{};
    if (manager->ParseShortcut(text.c_str(), &accel)) manager->Format(&accel);
  };
  t.mutants = 3000;
  t.seed = 0x5C7;
  mutation::Run(t);
}

}  // namespace
