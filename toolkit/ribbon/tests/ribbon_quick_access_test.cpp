// The quick-access toolbar: which controls may be added, the more popup of
// the copies that did not fit, the context menus and their commands (add,
// remove, position, minimise, the default commands' check items, the
// customise item), and the copies the ribbon adds.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"

#include "toolkit/commandbars/control_lists.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_more_popup.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

constexpr int kFirstCommand = 41001;

// A frame whose site handles the customise command (35001) and counts
// what reaches it.
class CustomizingFrame : public RibbonFrame {
 public:
  int nCustomize = 0;
  std::vector<UINT> commands;
  std::vector<WPARAM> contextMenus;  // 0x285C: the bar each was about
  std::vector<int> notifiedIds;      // 0x2862: the command ids
  void OnCustomize() { ++nCustomize; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return RibbonFrame::OnCommand(wParam, lParam);
  }
  LRESULT OnContextMenu(WPARAM wParam, LPARAM) {
    contextMenus.push_back(wParam);
    return 0;
  }
  // Written down as the base frame does; executed commands are left
  // unanswered, so that WM_COMMAND follows.
  LRESULT OnNotifyUnanswered(WPARAM wParam, LPARAM lParam) {
    notifiedIds.push_back(static_cast<int>(wParam));
    RibbonFrame::OnControlNotify(wParam, lParam);
    return 0;
  }

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CustomizingFrame, RibbonFrame)
  ON_COMMAND(KT_ID_CUSTOMIZE, OnCustomize)
  ON_MESSAGE(WM_KT_TOOLBARSCONTEXTMENU, OnContextMenu)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnNotifyUnanswered)
END_MESSAGE_MAP()

class RibbonQuickAccessTest : public RibbonFixture {
 protected:
  // A ribbon in a frame whose site handles Customize or not, with one tab
  // and one group of three buttons.
  CKTRibbonBar* MakeRibbon(bool bCustomizeSite = true) {
    frame = bCustomizeSite ? new CustomizingFrame : nullptr;
    RibbonFrame* pFrame = bCustomizeSite ? MakeFrame(frame) : MakeRibbonFrame();
    if (!pFrame) return nullptr;
    CKTRibbonBar* pRibbon = RibbonOf(pFrame);
    CKTRibbonTab* pTab = pRibbon->AddTab("开始", 1);
    group = pTab->AddGroup("剪贴板");
    for (int i = 0; i < 3; ++i) group->Add(ktControlButton, kFirstCommand + i)->SetCaption(kCaptions[i]);
    return pRibbon;
  }
  // MakeRibbonFrame's steps for a frame of another class.
  RibbonFrame* MakeFrame(RibbonFrame* pFrame) {
    if (!pFrame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return nullptr;
    frames.push_back(pFrame->m_hWnd);
    pFrame->SetWindowPos(nullptr, 100, 100, 600, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->ShowWindow(SW_SHOW);
    CKTCommandBars* pBars = pFrame->GetCommandBars();
    pBars->SetPaintManager(MakeTestTheme());
    CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    CKTMenuBar* pMenuBar = pBars->SetMenu("Ribbon", 0);
    CKTCommandBars::m_pMenuBarClass = pOld;
    if (!pMenuBar) return nullptr;
    pBars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return pFrame;
  }
  // The default commands: copies of the three group buttons in the
  // quick-access collection, the last one not shown (hide flag 0x10), taken
  // as the collection's defaults.
  void AddDefaults(CKTRibbonBar* pRibbon) {
    CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
    for (int i = 0; i < 3; ++i) pQuick->AddCopy(group->GetAt(i));
    pQuick->GetAt(2)->SetHideFlags(KT_HIDE_CUSTOMIZE);
    pQuick->CreateOriginalControls();
  }
  // The menu's item of an id, or null.
  static CKTControl* Item(CKTPopupBar* pMenu, int nId) { return pMenu->GetControls()->FindControl(nId); }
  // An executed menu item: the ribbon hears 0x2862 from it as from a
  // click, then WM_COMMAND when it does not answer.
  static void Execute(CKTControl* pItem) { pItem->OnExecute(); }

  static constexpr const char* kCaptions[] = {"粘贴", "剪切", "复制"};
  CustomizingFrame* frame = nullptr;
  CKTRibbonGroup* group = nullptr;
};

// Who may be added: never NULL; not a command already on the toolbar
// (same id, type and class, visible ignoring flag 2) unless duplicates are
// allowed; a group's own buttons only with a positive id; Flags 0x10 never.
TEST_F(RibbonQuickAccessTest, WhoMayBeAdded) {
  CKTRibbonBar* pRibbon = MakeRibbon(false);
  ASSERT_NE(pRibbon, nullptr);
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  CKTControl* pPaste = group->GetAt(0);
  EXPECT_FALSE(pRibbon->IsAllowQuickAccessControl(nullptr));
  EXPECT_TRUE(pRibbon->IsAllowQuickAccessControl(pPaste));

  struct Row {
    const char* name;
    DWORD dwHideFlags;  // of the copy already on the toolbar
    bool bDuplicates;
    bool bAllowed;
  } rows[] = {
      {"a shown copy", 0, false, false},
      {"a copy that did not fit", KT_HIDE_WRAP, false, false},
      {"a default command not shown", KT_HIDE_CUSTOMIZE, false, true},
      {"a hidden copy", KT_HIDE_HIDDEN, false, true},
      {"duplicates allowed", 0, true, true},
  };
  for (const Row& row : rows) {
    CKTControl* pCopy = pQuick->AddCopy(pPaste);
    pCopy->SetHideFlags(row.dwHideFlags);
    pRibbon->AllowDuplicateQuickAccessControls(row.bDuplicates);
    EXPECT_EQ(!!pRibbon->IsAllowQuickAccessControl(pPaste), row.bAllowed) << row.name;
    pQuick->Remove(pCopy);
  }
  pRibbon->AllowDuplicateQuickAccessControls(FALSE);

  // Same id, another type: not a copy.
  CKTControl* pPopup = pQuick->AddByType(ktControlPopup, kFirstCommand);
  EXPECT_TRUE(pRibbon->IsAllowQuickAccessControl(pPaste));
  pQuick->Remove(pPopup);

  // The group's collapsed and option buttons need an id of their own.
  CKTControl* pGroupButtons[] = {group->GetControlGroupPopup(), group->GetControlGroupOption()};
  for (CKTControl* pButton : pGroupButtons) {
    ASSERT_NE(pButton, nullptr);
    const int nOwnId = pButton->GetID();
    pButton->SetFlags(pButton->GetFlags() | KT_CONTROLFLAG_NO_MOVABLE);
    pButton->SetID(0);
    EXPECT_FALSE(pRibbon->IsAllowQuickAccessControl(pButton));
    pButton->SetID(-1);
    EXPECT_FALSE(pRibbon->IsAllowQuickAccessControl(pButton));
    pButton->SetID(700);
    EXPECT_TRUE(pRibbon->IsAllowQuickAccessControl(pButton));  // Flags 0x10 do not count for them
    pButton->SetID(nOwnId);
  }
  // Flags 0x10 on any other control blocks adding.
  pPaste->SetFlags(pPaste->GetFlags() | KT_CONTROLFLAG_NO_MOVABLE);
  EXPECT_FALSE(pRibbon->IsAllowQuickAccessControl(pPaste));
}

// The more popup holds exactly the copies that did not fit (hide flag 2,
// cleared in the popup) and then the customise button, in rows no wider
// than 300 pixels; the more button builds it anew on every opening.
TEST_F(RibbonQuickAccessTest, TheMorePopupHoldsTheHiddenCopiesAndTheCustomiseButton) {
  CKTRibbonBar* pRibbon = MakeRibbon(false);
  ASSERT_NE(pRibbon, nullptr);
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  for (int i = 0; i < 3; ++i) pQuick->AddCopy(group->GetAt(i));
  pQuick->AddCopy(group->GetAt(0))->SetHideFlags(KT_HIDE_HIDDEN);  // hidden, but not for want of room
  pQuick->GetAt(1)->SetHideFlags(KT_HIDE_WRAP);
  pQuick->GetAt(2)->SetHideFlags(KT_HIDE_WRAP);

  CKTPopupBar* pPopup = pRibbon->CreateMoreQuickAccessPopup();
  ASSERT_NE(pPopup, nullptr);
  ASSERT_TRUE(pPopup->IsKindOf(RUNTIME_CLASS(CKTRibbonBarMorePopupToolBar)));
  EXPECT_EQ(static_cast<CKTRibbonBarMorePopupToolBar*>(pPopup)->GetRibbonBar(), pRibbon);
  EXPECT_EQ(pPopup->GetWidthLimit(), 300);
  ASSERT_EQ(pPopup->GetControlCount(), 3);
  EXPECT_EQ(pPopup->GetControl(0)->GetID(), kFirstCommand + 1);
  EXPECT_EQ(pPopup->GetControl(1)->GetID(), kFirstCommand + 2);
  EXPECT_TRUE(pPopup->GetControl(2)->IsKindOf(RUNTIME_CLASS(CKTRibbonBarControlQuickAccessPopup)));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pPopup->GetControl(i)->GetHideFlags(), 0u) << i;
  EXPECT_EQ(pQuick->GetAt(1)->GetHideFlags(), static_cast<DWORD>(KT_HIDE_WRAP));  // the toolbar's own stay
  pPopup->InternalRelease();

  CKTControlPopup* pMore = pRibbon->GetQuickAccessMorePopup();
  pMore->OnSetPopup(TRUE);
  CKTCommandBar* pFirst = pMore->GetCommandBar();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->GetControlCount(), 3);
  pMore->OnSetPopup(FALSE);
  pQuick->GetAt(1)->SetHideFlags(0);
  pMore->OnSetPopup(TRUE);
  ASSERT_NE(pMore->GetCommandBar(), nullptr);
  EXPECT_EQ(pMore->GetCommandBar()->GetControlCount(), 2);
  pMore->OnSetPopup(FALSE);
}

// The customise button's menu (9601) and another control's (9602): the
// toolbars list at 0 and 2, the renumbered items, and every item the
// ribbon handles usable while the backstage view is open; the site hears
// 0x285C with the ribbon.
TEST_F(RibbonQuickAccessTest, TheTwoMenus) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  AddDefaults(pRibbon);

  CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pRibbon->GetQuickAccessPopup());
  ASSERT_NE(pMenu, nullptr);
  ASSERT_EQ(frame->contextMenus.size(), 1u);
  EXPECT_EQ(frame->contextMenus[0], reinterpret_cast<WPARAM>(pRibbon));
  EXPECT_TRUE(pMenu->GetControl(0)->IsKindOf(RUNTIME_CLASS(CKTControlToolbars)));
  EXPECT_TRUE(pMenu->GetControl(0)->GetBeginGroup());
  for (int nId : {9616, 9617, 9618}) EXPECT_EQ(Item(pMenu, nId), nullptr) << nId;
  const int kHandled[] = {9605, 9606, 9607, 9608, 9610, 9612, 9614};
  for (int nId : kHandled) {
    CKTControl* pItem = Item(pMenu, nId);
    ASSERT_NE(pItem, nullptr) << nId;
    EXPECT_TRUE(pItem->GetFlags() & 8) << nId;
  }
  // The customise button itself can be neither added nor removed.
  EXPECT_FALSE(Item(pMenu, 9605)->IsVisible());
  EXPECT_FALSE(Item(pMenu, 9606)->IsVisible());
  EXPECT_TRUE(Item(pMenu, 9608)->IsVisible());
  EXPECT_FALSE(Item(pMenu, 9610)->IsVisible());
  // The heading is a default label; the list has one check item per
  // default command, checked for the two on the toolbar.
  CKTControl* pHeading = Item(pMenu, 9614);
  EXPECT_EQ(pHeading->GetType(), ktControlLabel);
  EXPECT_TRUE(pHeading->IsDefaultItem());
  EXPECT_TRUE(pHeading->GetFlags() & 2);
  EXPECT_FALSE(Item(pMenu, 9613)->IsVisible());
  std::vector<CString> captions;
  std::vector<int> checks;
  for (int i = 0; i < pMenu->GetControlCount(); ++i) {
    auto* pCommand = dynamic_cast<CKTRibbonBar::CControlQuickAccessCommand*>(pMenu->GetControl(i));
    if (!pCommand) continue;
    captions.push_back(pCommand->GetCaption());
    checks.push_back(pCommand->GetChecked());
    EXPECT_EQ(pCommand->GetID(), 0);  // executing one runs no command
  }
  EXPECT_EQ(captions, (std::vector<CString>{"粘贴", "剪切", "复制"}));
  EXPECT_EQ(checks, (std::vector<int>{1, 1, 0}));
  pMenu->InternalRelease();

  // A control of a group: menu 9602 with the list at 2.
  pMenu = pRibbon->CreateContextMenu(group->GetAt(2));
  ASSERT_NE(pMenu, nullptr);
  EXPECT_TRUE(pMenu->GetControl(2)->IsKindOf(RUNTIME_CLASS(CKTControlToolbars)));
  EXPECT_TRUE(Item(pMenu, 9606)->IsVisible());
  EXPECT_TRUE(Item(pMenu, 9606)->GetEnabled());
  EXPECT_EQ(Item(pMenu, 9606)->GetTag(), reinterpret_cast<DWORD_PTR>(group->GetAt(2)));
  EXPECT_FALSE(Item(pMenu, 9605)->IsVisible());
  pMenu->InternalRelease();
  // A command already on the toolbar may not be added again: the item shows
  // disabled.
  pMenu = pRibbon->CreateContextMenu(group->GetAt(0));
  ASSERT_NE(pMenu, nullptr);
  EXPECT_TRUE(Item(pMenu, 9606)->IsVisible());
  EXPECT_FALSE(Item(pMenu, 9606)->GetEnabled());
  pMenu->InternalRelease();
  // A copy on the toolbar offers its removal.
  pMenu = pRibbon->CreateContextMenu(pRibbon->GetQuickAccessControls()->GetAt(0));
  ASSERT_NE(pMenu, nullptr);
  EXPECT_TRUE(Item(pMenu, 9605)->IsVisible());
  EXPECT_FALSE(Item(pMenu, 9606)->IsVisible());
  pMenu->InternalRelease();
  EXPECT_EQ(pRibbon->CreateContextMenu(nullptr), nullptr);
}

// Without quick-access customisation the add and remove items and the list
// of defaults are hidden, and the customise item is re-captioned from 9161
// when the site handles Customize, else hidden.
TEST_F(RibbonQuickAccessTest, WithoutCustomisation) {
  for (bool bSite : {true, false}) {
    SCOPED_TRACE(bSite ? "site customises" : "site does not");
    CKTRibbonBar* pRibbon = MakeRibbon(bSite);
    ASSERT_NE(pRibbon, nullptr);
    AddDefaults(pRibbon);
    pRibbon->AllowQuickAccessCustomization(FALSE);
    CKTControl* pTargets[] = {group->GetAt(2), pRibbon->GetQuickAccessControls()->GetAt(0)};
    for (CKTControl* pTarget : pTargets) {
      CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pTarget);
      ASSERT_NE(pMenu, nullptr);
      EXPECT_FALSE(Item(pMenu, 9605)->IsVisible());
      EXPECT_FALSE(Item(pMenu, 9606)->IsVisible());
      CKTControl* pCustomize = Item(pMenu, 9607);
      EXPECT_EQ(!!pCustomize->IsVisible(), bSite);
      if (bSite) {
        EXPECT_EQ(pCustomize->GetCaption(), CString("自定义"));
      }
      pMenu->InternalRelease();
    }
    CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pRibbon->GetQuickAccessPopup());
    ASSERT_NE(pMenu, nullptr);
    EXPECT_FALSE(Item(pMenu, 9614)->IsVisible());
    for (int i = 0; i < pMenu->GetControlCount(); ++i)
      EXPECT_EQ(dynamic_cast<CKTRibbonBar::CControlQuickAccessCommand*>(pMenu->GetControl(i)), nullptr);
    pMenu->InternalRelease();
    ::DestroyWindow(frames.back());
    wmtest::Pump();
  }
}

// Without a quick-access toolbar the menu is the plain toolbars menu.
TEST_F(RibbonQuickAccessTest, WithoutQuickAccessTheToolbarsMenu) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  pRibbon->ShowQuickAccess(FALSE);
  CKTPopupBar* pMenu = pRibbon->CreateContextMenu(group->GetAt(0));
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Item(pMenu, 9606), nullptr);
  ASSERT_EQ(frame->contextMenus.size(), 1u);
  pMenu->InternalRelease();
}

// The add item's copy: shown, not beginning a group, Flags 0x10 cleared,
// style 2 for galleries and popups else 0, and the quick-access icon id
// when it has no 16-pixel image; the remove item takes it away again.
TEST_F(RibbonQuickAccessTest, AddingAndRemovingThroughTheMenu) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  pRibbon->SetQuickAccessIconId(77);
  struct Row {
    int nType;
    int nStyle;
  } rows[] = {{ktControlButton, 0}, {ktControlPopup, 2}, {ktControlGallery, 2}, {ktControlButtonPopup, 0}};
  int nId = 42000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nType);
    CKTControl* pTarget = group->Add(row.nType, ++nId);
    ASSERT_NE(pTarget, nullptr);
    pTarget->SetBeginGroup(TRUE);
    pTarget->SetStyle(ktButtonIconAndCaption);
    CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pTarget);
    ASSERT_NE(pMenu, nullptr);
    Execute(Item(pMenu, 9606));
    pMenu->InternalRelease();
    ASSERT_EQ(pQuick->GetCount(), 1);
    CKTControl* pCopy = pQuick->GetAt(0);
    EXPECT_EQ(pCopy->GetID(), nId);
    EXPECT_EQ(pCopy->GetStyle(), row.nStyle);
    EXPECT_FALSE(pCopy->GetBeginGroup());
    EXPECT_TRUE(pCopy->IsVisible());
    EXPECT_EQ(pCopy->GetIconId(), 77);
    EXPECT_EQ(pCopy->GetRibbonGroup(), nullptr);
    EXPECT_TRUE(pRibbon->IsQuickAccessControl(pCopy));

    pMenu = pRibbon->CreateContextMenu(pCopy);
    ASSERT_NE(pMenu, nullptr);
    Execute(Item(pMenu, 9605));
    pMenu->InternalRelease();
    EXPECT_EQ(pQuick->GetCount(), 0);
  }
  // A control that has its 16-pixel image keeps its own icon.
  CKTImageManager* pImages = new CKTImageManager;
  pImages->SetIconsFromToolBarResource(kGroupToolBar);
  pRibbon->SetImageManager(pImages);
  CKTPopupBar* pMenu = pRibbon->CreateContextMenu(group->GetAt(0));
  ASSERT_NE(pMenu, nullptr);
  Execute(Item(pMenu, 9606));
  pMenu->InternalRelease();
  ASSERT_EQ(pQuick->GetCount(), 1);
  EXPECT_EQ(pQuick->GetAt(0)->GetIconId(), kFirstCommand);
  EXPECT_TRUE(frame->commands.empty());  // none of these reached the site
}

// 9608 puts the toolbar below the ribbon, 9610 above; 9612 toggles the
// minimised state.
TEST_F(RibbonQuickAccessTest, PositionAndMinimiseItems) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  CKTControl* pTarget = group->GetAt(0);
  struct Step {
    int nItem;
    bool bBelow;
    bool bMinimized;
  } steps[] = {{9608, true, false}, {9612, true, true}, {9610, false, true}, {9612, false, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.nItem);
    CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pTarget);
    ASSERT_NE(pMenu, nullptr);
    CKTControl* pItem = Item(pMenu, step.nItem);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->IsVisible());
    if (step.nItem == 9612) {
      EXPECT_EQ(!!pItem->GetChecked(), !step.bMinimized);
    }
    Execute(pItem);
    pMenu->InternalRelease();
    wmtest::Pump();
    EXPECT_EQ(!!pRibbon->IsQuickAccessBelowRibbon(), step.bBelow);
    EXPECT_EQ(!!pRibbon->IsMinimized(), step.bMinimized);
  }
  // WM_COMMAND 9609 is of the range too: above.
  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  pRibbon->SendMessage(WM_COMMAND, 9609, 0);
  EXPECT_FALSE(pRibbon->IsQuickAccessBelowRibbon());
  // Minimising is not offered when disallowed, and is disabled without tabs.
  pRibbon->AllowMinimize(FALSE);
  CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pTarget);
  EXPECT_FALSE(Item(pMenu, 9612)->IsVisible());
  pMenu->InternalRelease();
  pRibbon->AllowMinimize(TRUE);
  pRibbon->RemoveAllTabs();
  pMenu = pRibbon->CreateContextMenu(pRibbon->GetQuickAccessPopup());
  EXPECT_FALSE(Item(pMenu, 9612)->GetEnabled());
  pMenu->InternalRelease();
  EXPECT_TRUE(frame->commands.empty());
}

// Counts the non-client paints the frame is sent.
class NcPaintCounter : public CKTHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage == WM_NCPAINT) ++nPaints;
    return 0;
  }
  int nPaints = 0;
};

// The toolbar moves between the caption and the row below the ribbon: the
// layout follows at once, and a frame the ribbon draws is repainted, since
// its caption gained or lost the toolbar. A frame the system draws is not
// touched.
TEST_F(RibbonQuickAccessTest, MovingTheToolbarRepaintsAFrameTheRibbonDraws) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  AddDefaults(pRibbon);
  pRibbon->RecalcLayoutNow();
  wmtest::Pump();
  CKTControl* pCopy = pRibbon->GetQuickAccessControls()->GetAt(0);
  const int nAboveTop = pCopy->GetRect().top;

  NcPaintCounter counter;
  GetHookManager()->SetHook(frame->m_hWnd, &counter);
  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  EXPECT_GT(pCopy->GetRect().top, nAboveTop) << "laid out below at once";
  EXPECT_EQ(counter.nPaints, 0) << "the system's frame";
  pRibbon->ShowQuickAccessBelowRibbon(FALSE);
  EXPECT_EQ(pCopy->GetRect().top, nAboveTop);
  GetHookManager()->RemoveAll(&counter);

  pRibbon->EnableFrameTheme(TRUE);
  wmtest::Pump();
  ASSERT_FALSE(pRibbon->IsDwmEnabled());
  GetHookManager()->SetHook(frame->m_hWnd, &counter);  // asked before the frame hook
  for (BOOL bBelow : {TRUE, FALSE}) {
    counter.nPaints = 0;
    pRibbon->ShowQuickAccessBelowRibbon(bBelow);
    EXPECT_EQ(counter.nPaints, 1) << bBelow;
    EXPECT_EQ(!!pRibbon->IsQuickAccessBelowRibbon(), !!bBelow);
  }
  counter.nPaints = 0;
  pRibbon->ShowQuickAccessBelowRibbon(FALSE);
  EXPECT_EQ(counter.nPaints, 0) << "no change, no paint";
  GetHookManager()->RemoveAll(&counter);
  pRibbon->EnableFrameTheme(FALSE);
}

// A default command's check item adds a copy (flag 0x10 cleared) when the
// toolbar has none, and removes the copy it was linked to.
TEST_F(RibbonQuickAccessTest, ADefaultCommandsCheckItemAddsAndRemovesItsCopy) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  AddDefaults(pRibbon);
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  auto commandFor = [&](CKTPopupBar* pMenu, int nId) -> CKTRibbonBar::CControlQuickAccessCommand* {
    for (int i = 0; i < pMenu->GetControlCount(); ++i) {
      auto* pCommand = dynamic_cast<CKTRibbonBar::CControlQuickAccessCommand*>(pMenu->GetControl(i));
      if (pCommand && pCommand->GetDefaultControl()->GetID() == nId) return pCommand;
    }
    return nullptr;
  };
  // 复制 is a default not shown: checking it adds a shown copy.
  CKTPopupBar* pMenu = pRibbon->CreateContextMenu(pRibbon->GetQuickAccessPopup());
  ASSERT_NE(pMenu, nullptr);
  CKTRibbonBar::CControlQuickAccessCommand* pCopyItem = commandFor(pMenu, kFirstCommand + 2);
  ASSERT_NE(pCopyItem, nullptr);
  EXPECT_EQ(pCopyItem->GetPresentCopy(), nullptr);
  Execute(pCopyItem);
  pMenu->InternalRelease();
  ASSERT_EQ(pQuick->GetCount(), 4);
  EXPECT_EQ(pQuick->GetAt(3)->GetID(), kFirstCommand + 2);
  EXPECT_TRUE(pQuick->GetAt(3)->IsVisible());

  // 粘贴 is shown: unchecking it removes that copy.
  CKTControl* pPasteCopy = pQuick->GetAt(0);
  pMenu = pRibbon->CreateContextMenu(pRibbon->GetQuickAccessPopup());
  CKTRibbonBar::CControlQuickAccessCommand* pPasteItem = commandFor(pMenu, kFirstCommand);
  ASSERT_NE(pPasteItem, nullptr);
  EXPECT_EQ(pPasteItem->GetPresentCopy(), pPasteCopy);
  EXPECT_TRUE(pPasteItem->GetChecked());
  Execute(pPasteItem);
  pMenu->InternalRelease();
  EXPECT_EQ(pQuick->GetCount(), 3);
  EXPECT_EQ(pQuick->IndexOf(pPasteCopy), -1);
  EXPECT_EQ(pQuick->FindCopy(group->GetAt(0)), nullptr);
  EXPECT_TRUE(frame->commands.empty());
}

// The customise item asks the site: 0x2862 first, WM_COMMAND 9607 when
// unanswered. A command the application added to the menu goes on to the
// site as from any menu.
TEST_F(RibbonQuickAccessTest, CustomiseAndApplicationItemsReachTheSite) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  CKTPopupBar* pMenu = pRibbon->CreateContextMenu(group->GetAt(0));
  ASSERT_NE(pMenu, nullptr);
  CKTControl* pOwn = pMenu->GetControls()->AddByType(ktControlButton, 45000);
  frame->notifiedIds.clear();
  Execute(Item(pMenu, 9607));
  Execute(pOwn);
  pMenu->InternalRelease();
  EXPECT_EQ(frame->commands, (std::vector<UINT>{9607, 45000}));
  EXPECT_EQ(frame->notifiedIds, (std::vector<int>{9607, 45000}));
}

// The customise button's popup is the root ribbon's menu for it, made anew
// at every opening, also for its copy in the more popup.
TEST_F(RibbonQuickAccessTest, TheCustomiseButtonOpensTheQuickAccessMenu) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  CKTControlPopup* pButton = pRibbon->GetQuickAccessPopup();
  pButton->OnSetPopup(TRUE);
  CKTCommandBar* pFirst = pButton->GetCommandBar();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_NE(pFirst->GetControls()->FindControl(9614), nullptr);
  pButton->OnSetPopup(FALSE);
  pButton->OnSetPopup(TRUE);
  EXPECT_NE(pButton->GetCommandBar(), nullptr);
  pButton->OnSetPopup(FALSE);
  EXPECT_EQ(frame->contextMenus.size(), 2u);

  CKTPopupBar* pMore = pRibbon->CreateMoreQuickAccessPopup();
  ASSERT_NE(pMore, nullptr);
  pRibbon->GetQuickAccessMorePopup()->SetCommandBar(pMore);
  ASSERT_TRUE(pMore->Popup(pRibbon->GetQuickAccessMorePopup()));
  auto* pCopy = static_cast<CKTControlPopup*>(pMore->GetControl(0));
  pCopy->OnSetPopup(TRUE);
  ASSERT_NE(pCopy->GetCommandBar(), nullptr);
  EXPECT_NE(pCopy->GetCommandBar()->GetControls()->FindControl(9614), nullptr);
  pCopy->OnSetPopup(FALSE);
  CKTCommandBars::ClosePopups(pRibbon->GetCommandBars());
  pRibbon->GetQuickAccessMorePopup()->SetCommandBar(nullptr);
  pMore->InternalRelease();
}

// A right click on a group's button opens the ribbon's own menu; its add
// item, chosen by the keyboard, reaches the ribbon (not the frame) and puts
// a copy on the toolbar; the copy's menu then removes it.
TEST_F(RibbonQuickAccessTest, TheRightClickMenuAddsAndRemovesByMouseAndKeys) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  pRibbon->RecalcLayoutNow();
  wmtest::Pump();
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  ASSERT_EQ(pQuick->GetCount(), 0);
  // The first item shown in the menu, chosen once the menu is up.
  auto rightClickAndChooseFirst = [&](CKTControl* pControl) {
    POINT pt = pControl->GetRect().CenterPoint();
    ::ClientToScreen(pRibbon->GetSafeHwnd(), &pt);
    using platform::display::MouseButton;
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Right, true, pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Right, false, pt.x, pt.y);
    platform::display::InjectKey(VK_DOWN, 0x50, true, true);
    platform::display::InjectKey(VK_DOWN, 0x50, false, true);
    platform::display::InjectKey(VK_RETURN, 0x1C, true);
    platform::display::InjectKey(VK_RETURN, 0x1C, false);
    wmtest::Pump();
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    wmtest::Pump();
  };
  rightClickAndChooseFirst(group->GetAt(1));
  EXPECT_EQ(frame->contextMenus.size(), 1u);
  ASSERT_EQ(pQuick->GetCount(), 1);
  EXPECT_EQ(pQuick->GetAt(0)->GetID(), kFirstCommand + 1);
  EXPECT_TRUE(frame->commands.empty()) << "the menu's commands are the ribbon's";

  pRibbon->RecalcLayoutNow();
  wmtest::Pump();
  rightClickAndChooseFirst(pQuick->GetAt(0));
  EXPECT_EQ(pQuick->GetCount(), 0);
  EXPECT_TRUE(frame->commands.empty());
}

}  // namespace
}  // namespace ribbontest

namespace ribbontest {
namespace {

// By mouse: a click on the customise button opens its menu; a click on a
// default command's item there adds its copy to the toolbar.
TEST_F(RibbonQuickAccessTest, ByMouseTheCustomiseButtonsMenuAddsACommand) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_NE(pRibbon, nullptr);
  AddDefaults(pRibbon);
  pRibbon->RecalcLayoutNow();
  wmtest::Pump();
  CKTControlPopup* pButton = pRibbon->GetQuickAccessPopup();
  const CRect rcButton = pButton->GetRect();
  ASSERT_FALSE(rcButton.IsRectEmpty());
  Click(pRibbon->GetSafeHwnd(), rcButton.CenterPoint().x, rcButton.CenterPoint().y);
  CKTCommandBar* pMenu = pButton->GetCommandBar();
  ASSERT_NE(pMenu, nullptr);
  ASSERT_TRUE(pMenu->GetSafeHwnd() && pMenu->IsWindowVisible());
  CKTControl* pCopyItem = nullptr;
  for (int i = 0; i < pMenu->GetControlCount(); ++i)
    if (pMenu->GetControl(i)->GetCaption() == CString("复制")) pCopyItem = pMenu->GetControl(i);
  ASSERT_NE(pCopyItem, nullptr);
  const CRect rcItem = pCopyItem->GetRect();
  Click(pMenu->GetSafeHwnd(), rcItem.CenterPoint().x, rcItem.CenterPoint().y);
  CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  ASSERT_EQ(pQuick->GetCount(), 4);
  EXPECT_EQ(pQuick->GetAt(3)->GetID(), kFirstCommand + 2);
  EXPECT_TRUE(pQuick->GetAt(3)->IsVisible());
}

}  // namespace
}  // namespace ribbontest
