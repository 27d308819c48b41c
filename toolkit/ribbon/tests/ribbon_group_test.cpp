// Ribbon groups as a model: their controls kept together before the option
// button in the ribbon's controls, the hide flag of groups not shown,
// filling from ids and toolbar resources, changing a control's type, the
// settings exchange, and what a bad caption, resource or stored class does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// Group controls are expected to carry this bit while their tab is not the selected one or their
// group is invisible. It is a literal here, so it has to stay equal to the bit the ribbon sets.
constexpr DWORD kHideOtherTab = 0x80;

// Gives each test a frame whose ribbon has two tabs and no groups. The tab added first starts out
// selected, so groups of pTab are shown and groups of pOther are not until a test calls
// SelectTab(1).
class RibbonGroupTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    pFrame = MakeRibbonFrame();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use pFrame and pRibbon
    // without checking them.
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pTab = pRibbon->AddTab("开始", 1);
    pOther = pRibbon->AddTab("插入", 2);
  }
  // The ids of the ribbon's controls from a group's first control to its
  // option button, or an empty list when they are not together.
  std::vector<int> BarRun(CKTRibbonGroup* pGroup) const {
    std::vector<int> ids;
    const int nOption = pGroup->GetControlGroupOption()->GetIndex();
    // The start is worked back from the option button: with the button at bar index 7 and three
    // controls, bar indexes 4, 5 and 6 must hold the group's controls 0, 1 and 2.
    const int nFirst = nOption - pGroup->GetCount();
    for (int i = nFirst; i < nOption; ++i) {
      // One control out of place empties the whole result, so a comparison with a non-empty list
      // fails. A group without controls gives an empty list too, so the two cases look alike to a
      // caller.
      if (pRibbon->GetControl(i) != pGroup->GetAt(i - nFirst)) return {};
      ids.push_back(pRibbon->GetControl(i)->GetID());
    }
    return ids;
  }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTRibbonTab* pTab = nullptr;
  CKTRibbonTab* pOther = nullptr;
};

TEST_F(RibbonGroupTest, AGroupsControlsStayTogetherBeforeItsOptionButtonInGroupOrder) {
  CKTRibbonGroup* pA = pTab->AddGroup("甲");
  CKTRibbonGroup* pB = pTab->AddGroup("乙");
  pA->Add(ktControlButton, 101);
  pB->Add(ktControlButton, 201);
  // Group 乙 already has a control in the bar, so this one must go in ahead of 甲's option button.
  // Appending it to the end of the bar would break the run that BarRun checks.
  pA->Add(ktControlButton, 103);
  pA->Add(ktControlButton, 102, nullptr, 1);  // inserted between
  pB->Add(ktControlButton, 200, nullptr, 0);  // at the front
  pB->InsertAt(new CKTControlButton, 99);     // past the end: appended
  // The control passed to InsertAt got no id there. It landed at index 2, behind 200 and 201, and
  // is named 202 so that BarRun can tell it apart.
  pB->GetAt(2)->SetID(202);
  EXPECT_EQ(BarRun(pA), (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(BarRun(pB), (std::vector<int>{200, 201, 202}));
  // IndexOf is the position in the group, read from the bar's indexes.
  for (int i = 0; i < pA->GetCount(); ++i) EXPECT_EQ(pA->IndexOf(pA->GetAt(i)), i);
  // A control of another group is reported as not found, even though it sits in the same bar.
  EXPECT_EQ(pA->IndexOf(pB->GetAt(0)), -1);
  pA->RemoveAt(1);
  pA->RemoveAt(7);  // out of range: nothing
  // Removes 200, the control put at the front, so both remaining runs must close up without a gap.
  pB->Remove(pB->GetAt(0));
  EXPECT_EQ(BarRun(pA), (std::vector<int>{101, 103}));
  EXPECT_EQ(BarRun(pB), (std::vector<int>{201, 202}));
  EXPECT_EQ(pRibbon->GetControls()->FindControl(102), nullptr);
  // Removing the group takes its controls and buttons out of the ribbon.
  const int nBefore = pRibbon->GetControlCount();
  pTab->GetGroups()->RemoveGroup(pA);
  // Four controls go: 101 and 103, which were still in the group, and the group's own option and
  // popup buttons.
  EXPECT_EQ(pRibbon->GetControlCount(), nBefore - 4);
  EXPECT_EQ(pRibbon->GetControls()->FindControl(101), nullptr);
  EXPECT_EQ(pTab->GetGroups()->GetCount(), 1);
  // The remaining group moves up from index 1 to 0 when the one before it is removed.
  EXPECT_EQ(pB->GetIndex(), 0);
}

TEST_F(RibbonGroupTest, HideFlag80MarksExactlyTheControlsOfGroupsNotShown) {
  CKTRibbonGroup* pShown = pTab->AddGroup("甲");
  CKTRibbonGroup* pHidden = pOther->AddGroup("乙");
  CKTControl* pA = pShown->Add(ktControlButton, 101);
  CKTControl* pB = pHidden->Add(ktControlButton, 201);
  auto flagged = [](CKTControl* pControl) { return (pControl->GetHideFlags() & kHideOtherTab) != 0; };
  EXPECT_FALSE(flagged(pA));
  EXPECT_TRUE(flagged(pB));
  // The option and popup buttons are not among the controls counted by GetCount, but they have to
  // be hidden along with the group.
  EXPECT_TRUE(flagged(pHidden->GetControlGroupOption()));
  EXPECT_TRUE(flagged(pHidden->GetControlGroupPopup()));
  // The argument is a tab index, not the id given to AddTab: 1 is pOther, whose id is 2. The flags
  // of both groups must swap on this one call.
  pRibbon->SelectTab(1);
  EXPECT_TRUE(flagged(pA));
  EXPECT_FALSE(flagged(pB));
  EXPECT_FALSE(flagged(pHidden->GetControlGroupOption()));
  // An invisible group hides its controls on its own tab too.
  pHidden->SetVisible(FALSE);
  EXPECT_TRUE(flagged(pB));
  EXPECT_FALSE(pHidden->IsVisible());
  // Showing the group again must clear the flag at once, with no new tab selection in between.
  pHidden->SetVisible(TRUE);
  EXPECT_FALSE(flagged(pB));
  // Controls outside groups never carry it.
  EXPECT_FALSE(flagged(pRibbon->GetControlTab()));
}

TEST_F(RibbonGroupTest, AGroupCopiedIntoAnotherBarShowsItsControls) {
  CKTRibbonGroup* pSource = pOther->AddGroup("乙");
  pSource->Add(ktControlButton, 201);
  pSource->Add(ktControlButton, 202)->SetBeginGroup(TRUE);
  // The source has to be flagged at this point. Otherwise the cleared bit checked on the copies
  // would prove nothing about Copy.
  ASSERT_TRUE(pSource->GetAt(0)->GetHideFlags() & kHideOtherTab);
  CKTToolBar bar;
  CKTRibbonGroup* pCopy = new CKTRibbonGroup;
  // The target bar and the ribbon are set before anything is added, because the copied controls
  // must end up with &bar as their parent and not with the source's ribbon.
  pCopy->SetBars(&bar, pRibbon);
  pCopy->OnGroupAdded();
  pCopy->Copy(pSource);
  ASSERT_EQ(pCopy->GetCount(), 2);
  EXPECT_EQ(pCopy->GetCaption(), CString("乙"));
  for (int i = 0; i < pCopy->GetCount(); ++i) {
    EXPECT_EQ(pCopy->GetAt(i)->GetHideFlags() & kHideOtherTab, 0u) << i;
    EXPECT_EQ(pCopy->GetAt(i)->GetParent(), &bar) << i;
    EXPECT_EQ(pCopy->GetAt(i)->GetRibbonGroup(), pCopy) << i;
  }
  EXPECT_TRUE(pCopy->GetAt(1)->GetBeginGroup());
  EXPECT_TRUE(pCopy->IsVisible());
  // The two copies take bar indexes 0 and 1, which leaves 2 for the option button, the same order
  // as in the ribbon itself.
  EXPECT_EQ(pCopy->GetControlGroupOption()->GetIndex(), 2);  // after the copies
  // The group leaves the bar while the bar still exists, and only then is the reference from new
  // given up. The two copies and the option button go with it.
  pCopy->OnGroupRemoved();
  pCopy->InternalRelease();
  EXPECT_EQ(bar.GetControlCount(), 1);  // the popup button stays: it is the ribbon's to remove
}

TEST_F(RibbonGroupTest, AGroupWhoseIdNamesAToolbarResourceIsFilledFromIt) {
  CKTRibbonGroups* pGroups = pTab->GetGroups();
  CKTRibbonGroup* pFilled = pGroups->AddGroup("剪贴板", kGroupToolBar);
  // The three buttons come from the AddGroup call alone; no separate LoadToolBar is needed when
  // the id names a toolbar.
  ASSERT_EQ(pFilled->GetCount(), 3);
  EXPECT_EQ(pFilled->GetAt(0)->GetID(), 41001);
  EXPECT_EQ(pFilled->GetAt(1)->GetID(), 41002);
  // A break between buttons is kept as a flag on the button after it and not as a control, so it
  // does not add to the count of 3.
  EXPECT_TRUE(pFilled->GetAt(1)->GetBeginGroup());
  EXPECT_FALSE(pFilled->GetAt(2)->GetBeginGroup());
  // Filling the group also registers the buttons' images with the ribbon's image manager, here at
  // 16 pixels.
  EXPECT_TRUE(pRibbon->GetImageManager()->HasImage(41003, 16));
  EXPECT_EQ(pFilled->GetControlGroupOption()->GetID(), static_cast<int>(kGroupToolBar));
  EXPECT_EQ(pRibbon->FindGroup(kGroupToolBar), pFilled);
  EXPECT_EQ(pTab->FindGroup(kGroupToolBar), pFilled);
  // An id without a toolbar resource is no error. The group is still created and returned, only
  // empty, and -1 behaves the same way.
  EXPECT_EQ(pGroups->AddGroup("空", 5)->GetCount(), 0);
  EXPECT_EQ(pGroups->AddGroup("空", -1)->GetCount(), 0);
}

TEST_F(RibbonGroupTest, AToolbarResourceThatAnnouncesMoreIdsThanItHoldsIsRefused) {
  CKTRibbonGroup* pGroup = pTab->AddGroup("甲");
  // With one control already present, the refused loads below can be seen to neither clear the
  // group nor add part of a toolbar.
  pGroup->Add(ktControlButton, 101);
  const int nCount = pRibbon->GetControlCount();
  EXPECT_FALSE(pGroup->LoadToolBar(kShortGroupToolBar, TRUE));
  EXPECT_FALSE(pGroup->LoadToolBar(0, TRUE));
  EXPECT_FALSE(pGroup->LoadToolBar(699, TRUE));
  EXPECT_EQ(pGroup->GetCount(), 1);
  EXPECT_EQ(pRibbon->GetControlCount(), nCount);
  // A refused load must leave no image registered either, so the ids have to be checked before the
  // images are added.
  EXPECT_FALSE(pRibbon->GetImageManager()->HasImageId(41004));
  // Only the low word of the id counts.
  EXPECT_TRUE(pGroup->LoadToolBar(MAKELONG(kGroupToolBar, 7), FALSE));
  // The three buttons are added behind control 101, which stays: 1 + 3 = 4.
  EXPECT_EQ(pGroup->GetCount(), 4);
}

TEST_F(RibbonGroupTest, SetButtonsMarksGroupsAndLetsTheSiteSupplyAControl) {
  std::vector<std::pair<UINT, int>> heard;
  // Stands in for the application. Each request is recorded first; returning 1 says the request
  // was answered, and 0 leaves the control to the defaults.
  pFrame->onCreateControl = [&](UINT nMessage, KT_CONTROL_CREATE_REQUEST* pRequest) -> LRESULT {
    heard.push_back({nMessage, pRequest->nId});
    if (nMessage == WM_KT_CREATECONTROL && pRequest->nId == 2) {
      EXPECT_EQ(pRequest->pCommandBar, pRibbon);
      EXPECT_EQ(pRequest->nType, ktControlButton);
      // The ready-made control is handed over through the request and is not deleted here; the
      // group must use this object instead of creating a button.
      pRequest->pControl = new CKTControlComboBox;
      return 1;
    }
    // For this id only the type and style are changed and pControl is left alone, so the group has
    // to create the popup itself.
    if (nMessage == WM_KT_CREATECONTROL && pRequest->nId == 3) {
      pRequest->nType = ktControlPopup;
      pRequest->nStyle = ktButtonIconAndCaption;
      return 1;
    }
    return 0;
  };
  CKTRibbonGroup* pGroup = pTab->AddGroup("字体");
  // A zero is not a command: it marks the next control as beginning a group. The four entries
  // therefore make three controls, with the mark on id 2.
  const UINT ids[] = {1, 0, 2, 3};
  EXPECT_TRUE(pGroup->SetButtons(ids, 4));
  ASSERT_EQ(pGroup->GetCount(), 3);
  EXPECT_FALSE(pGroup->GetAt(0)->GetBeginGroup());
  EXPECT_TRUE(pGroup->GetAt(1)->GetBeginGroup());
  EXPECT_TRUE(pGroup->GetAt(1)->IsKindOf(RUNTIME_CLASS(CKTControlComboBox)));
  EXPECT_EQ(pGroup->GetAt(2)->GetType(), ktControlPopup);
  EXPECT_EQ(pGroup->GetAt(2)->GetOwnStyle(), ktButtonIconAndCaption);
  // The request changed the type and style but not the icon, which still follows the command id.
  EXPECT_EQ(pGroup->GetAt(2)->GetOwnIconId(), 3);
  const std::vector<std::pair<UINT, int>> expected = {
      {WM_KT_CREATECONTROL, 1}, {WM_KT_CONTROLCREATED, 1}, {WM_KT_CREATECONTROL, 2},
      {WM_KT_CONTROLCREATED, 2}, {WM_KT_CREATECONTROL, 3}, {WM_KT_CONTROLCREATED, 3}};
  // For each id the create message comes before the created one, and the next id starts only after
  // both. The zero entry sends no message.
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(BarRun(pGroup), (std::vector<int>{1, 2, 3}));
}

TEST_F(RibbonGroupTest, SetControlTypeKeepsThePopupKindsObjectAndReplacesOthers) {
  CKTRibbonGroup* pGroup = pTab->AddGroup("甲");
  pGroup->Add(ktControlButton, 100);
  CKTControl* pPopup = pGroup->Add(ktControlPopup, 101);
  pPopup->SetCaption("弹出");
  pGroup->Add(ktControlButton, 102);
  for (int nType : {ktControlButtonPopup, ktControlSplitButtonPopup, ktControlPopup}) {
    // The popup types share one object, so pointers held by callers stay valid and only the type
    // value changes.
    EXPECT_EQ(pGroup->SetControlType(pPopup, nType), pPopup);
    EXPECT_EQ(pPopup->GetType(), nType);
  }
  CKTControl* pButton = pGroup->SetControlType(pPopup, ktControlButton);
  // After the change to a plain button pPopup is only compared as an address and no longer read,
  // because the group has replaced that object.
  ASSERT_NE(pButton, pPopup);
  EXPECT_EQ(pButton->GetType(), ktControlButton);
  EXPECT_EQ(pButton->GetCaption(), CString("弹出"));
  EXPECT_EQ(pGroup->GetAt(1), pButton);
  // The replacement takes over the id and the place of the old control, so the neighbours 100 and
  // 102 do not move.
  EXPECT_EQ(BarRun(pGroup), (std::vector<int>{100, 101, 102}));
}

TEST_F(RibbonGroupTest, ANullCaptionIsIgnored) {
  CKTRibbonGroup* pGroup = pTab->AddGroup("段落");
  pGroup->SetCaption(nullptr);
  EXPECT_EQ(pGroup->GetCaption(), CString("段落"));
  pGroup->SetCaption("样式");
  EXPECT_EQ(pGroup->GetCaption(), CString("样式"));
}

// ---- Settings exchange

class RibbonGroupExchange : public RibbonGroupTest {
 protected:
  // Stores the groups of pTab and loads them into pOther's, over the archive
  // or an INI file.
  void RoundTrip(bool bIni, CKTRibbonGroups* pInto) {
    const std::string path = ::testing::TempDir() + "ribbon_groups.ini";
    CMemFile mem;
    if (bIni) {
      // A file left by an earlier run would otherwise mix its entries with the ones stored now.
      std::remove(path.c_str());
      CKTPropExchangeIniFile px(FALSE, nullptr, "Groups");
      px.AssignFile(path.c_str());
      pTab->GetGroups()->DoPropExchange(&px);
    } else {
      // The inner scope matters: the archive is closed when it is destroyed at the brace, which
      // writes its buffered data into mem before the load begins.
      CArchive ar(&mem, CArchive::store);
      CKTPropExchangeArchive px(ar);
      pTab->GetGroups()->DoPropExchange(&px);
    }
    if (bIni) {
      CKTPropExchangeIniFile px(TRUE, nullptr, "Groups");
      px.AssignFile(path.c_str());
      pInto->DoPropExchange(&px);
    } else {
      // Storing leaves the file position at the end, so without this the load would find nothing
      // to read.
      mem.SeekToBegin();
      CArchive ar(&mem, CArchive::load);
      CKTPropExchangeArchive px(ar);
      pInto->DoPropExchange(&px);
    }
  }
};

TEST_F(RibbonGroupExchange, GroupsRoundTripWithoutTheirTemporaryControls) {
  for (bool bIni : {false, true}) {
    SCOPED_TRACE(bIni ? "ini" : "archive");
    // Both formats run on the same ribbon, so the second pass must not see the groups of the
    // first.
    pTab->GetGroups()->RemoveAll();
    pOther->GetGroups()->RemoveAll();
    CKTRibbonGroup* pGroup = pTab->GetGroups()->AddGroup("字体", 77);
    pGroup->ShowOptionButton(TRUE);
    pGroup->SetControlsGrouping(TRUE);
    pGroup->SetIconId(9);
    pGroup->Add(ktControlButton, 301)->SetCaption("加粗");
    pGroup->Add(ktControlButton, 302, nullptr, -1, TRUE);  // temporary: not stored
    pGroup->Add(ktControlPopup, 303)->SetBeginGroup(TRUE);
    // The loaded collection replaces what was there.
    pOther->GetGroups()->AddGroup("旧", 5)->Add(ktControlButton, 999);
    RoundTrip(bIni, pOther->GetGroups());
    ASSERT_EQ(pOther->GetGroups()->GetCount(), 1);
    CKTRibbonGroup* pLoaded = pOther->GetGroups()->GetAt(0);
    EXPECT_EQ(pLoaded->GetID(), 77);
    EXPECT_EQ(pLoaded->GetIconId(), 9);
    EXPECT_EQ(pLoaded->GetCaption(), CString("字体"));
    EXPECT_TRUE(pLoaded->IsShowOptionButton());
    EXPECT_TRUE(pLoaded->IsControlsGrouping());
    EXPECT_EQ(pLoaded->GetParentTab(), pOther);
    // Three controls were added and the temporary one was dropped, so 303 moves from index 2 to
    // index 1.
    ASSERT_EQ(pLoaded->GetCount(), 2);
    EXPECT_EQ(pLoaded->GetAt(0)->GetID(), 301);
    EXPECT_EQ(pLoaded->GetAt(0)->GetCaption(), CString("加粗"));
    EXPECT_EQ(pLoaded->GetAt(1)->GetType(), ktControlPopup);
    EXPECT_TRUE(pLoaded->GetAt(1)->GetBeginGroup());
    EXPECT_EQ(BarRun(pLoaded), (std::vector<int>{301, 303}));
    // Replacing the old group must take its control out of the ribbon too, not just out of the
    // collection.
    EXPECT_EQ(pRibbon->GetControls()->FindControl(999), nullptr);
    EXPECT_EQ(pLoaded->GetAt(0)->GetHideFlags() & kHideOtherTab, kHideOtherTab);  // not the selected tab
  }
}

TEST_F(RibbonGroupExchange, AStoredControlOfAnUnknownClassLeavesNoHalfMadeControl) {
  CKTRibbonGroup* pGroup = pTab->GetGroups()->AddGroup("甲", 77);
  pGroup->Add(ktControlButton, 301);
  pGroup->Add(ktControlButton, 302);
  const std::string path = ::testing::TempDir() + "ribbon_groups_bad.ini";
  std::remove(path.c_str());
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "Groups");
    px.AssignFile(path.c_str());
    pTab->GetGroups()->DoPropExchange(&px);
  }
  // The second control names a class nothing can create.
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The last occurrence is the class of control 302, so 301 still loads first and the failure
  // comes with the group half filled.
  const size_t at = text.rfind("CKTControlButton");
  ASSERT_NE(at, std::string::npos);
  // Both names are 16 characters long, so nothing else in the file shifts.
  text.replace(at, 16, "CKTNoSuchControl");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  const int nBefore = pRibbon->GetControlCount();
  bool bThrown = false;
  try {
    CKTPropExchangeIniFile px(TRUE, nullptr, "Groups");
    px.AssignFile(path.c_str());
    pOther->GetGroups()->DoPropExchange(&px);
  } catch (CArchiveException* e) {
    bThrown = true;
    e->Delete();
  }
  EXPECT_TRUE(bThrown);
  // The failed load drops the whole group, including control 301, which had been read correctly.
  EXPECT_EQ(pOther->GetGroups()->GetCount(), 0);
  EXPECT_EQ(pRibbon->GetControlCount(), nBefore);
  for (int i = 0; i < pRibbon->GetControlCount(); ++i) {
    CKTRibbonGroup* pOwner = pRibbon->GetControl(i)->GetRibbonGroup();
    // Controls left in the bar belong either to no group or to the stored source group. Another
    // owner would be a remnant of the abandoned load.
    EXPECT_TRUE(pOwner == nullptr || pOwner == pGroup) << i;
  }
}

}  // namespace
}  // namespace ribbontest
