// The ribbon's control collections: clearing keeps the structural
// controls, quick-access controls stand at the front of the ribbon's
// controls and leave both collections from either, saving skips the
// structural ones, and copies are found ignoring the wrap flag.
#include <gtest/gtest.h>

#include "toolkit/ribbon/ribbon_group.h"

#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// The ribbon is made directly, without a frame, and starts with five structural controls, so the
// counts below are five plus what a test adds.
class RibbonControlsTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    ribbon = new CKTRibbonBar;
  }
  // The ribbon goes first, while the application object and paint manager that the base class
  // takes down still exist.
  void TearDown() override {
    ribbon->InternalRelease();
    RibbonFixture::TearDown();
  }
  // The caller holds the new control's reference. Append takes it over, so a test releases only
  // the buttons it never puts into a collection.
  CKTControl* NewButton(int nId) {
    CKTControl* pControl = new CKTControlButton;
    pControl->SetID(nId);
    return pControl;
  }
  CKTRibbonBar* ribbon = nullptr;
};

TEST_F(RibbonControlsTest, ClearingKeepsTheFiveStructuralControls) {
  ribbon->GetControls()->Append(NewButton(1001));
  ribbon->GetControls()->Append(NewButton(1002));
  ribbon->AddSystemButton(700);
  // Five structural controls, two buttons and the system button make 8; clearing takes the last
  // three away.
  ASSERT_EQ(ribbon->GetControlCount(), 8);
  ribbon->GetControls()->RemoveAll();
  ASSERT_EQ(ribbon->GetControlCount(), 5);
  EXPECT_EQ(ribbon->GetSystemButton(), nullptr);  // removed, and forgotten
  EXPECT_EQ(ribbon->GetControl(0), ribbon->GetScrollRightButton());
  EXPECT_EQ(ribbon->GetControl(1), ribbon->GetScrollLeftButton());
  EXPECT_EQ(ribbon->GetControl(2), ribbon->GetQuickAccessPopup());
  EXPECT_EQ(ribbon->GetControl(3), ribbon->GetQuickAccessMorePopup());
  EXPECT_EQ(ribbon->GetControl(4), ribbon->GetControlTab());
}

TEST_F(RibbonControlsTest, QuickAccessControlsStandAtTheFrontAfterTheSystemButton) {
  struct Row {
    bool bSystemButton;
    // Index in the ribbon's own controls of the first quick-access control: a system button takes
    // index 0 and pushes it to 1.
    int nFirstIndex;
  } rows[] = {{false, 0}, {true, 1}};
  for (const Row& row : rows) {
    CKTRibbonBar* pRibbon = new CKTRibbonBar;
    if (row.bSystemButton) pRibbon->AddSystemButton(700);
    CKTRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
    CKTControl* pFirst = pQuick->Append(NewButton(1001));
    CKTControl* pSecond = pQuick->Append(NewButton(1002));
    EXPECT_EQ(pRibbon->GetControl(row.nFirstIndex), pFirst) << row.bSystemButton;
    EXPECT_EQ(pRibbon->GetControl(row.nFirstIndex + 1), pSecond) << row.bSystemButton;
    EXPECT_EQ(pFirst->GetParent(), pRibbon);
    EXPECT_EQ(pFirst->GetControls(), pRibbon->GetControls());
    EXPECT_TRUE(pRibbon->IsQuickAccessControl(pFirst));
    // This index counts only quick-access controls, so it stays 1 while the same button stands at
    // 1 or 2 in the ribbon's controls.
    EXPECT_EQ(pQuick->IndexOf(pSecond), 1);
    pRibbon->InternalRelease();
  }
}

// A quick-access control is listed in two collections, and the counts show both shrinking
// together: three buttons over five structural controls give 8, then 7, 6 and 5, while the
// quick-access count goes 3, 2, 1, 0.
TEST_F(RibbonControlsTest, RemovingFromEitherCollectionRemovesFromBoth) {
  CKTRibbonQuickAccessControls* pQuick = ribbon->GetQuickAccessControls();
  CKTControl* pFirst = pQuick->Append(NewButton(1001));
  CKTControl* pSecond = pQuick->Append(NewButton(1002));
  CKTControl* pThird = pQuick->Append(NewButton(1003));
  ASSERT_EQ(ribbon->GetControlCount(), 8);
  // From the quick-access collection.
  pQuick->Remove(pFirst);
  EXPECT_EQ(pQuick->GetCount(), 2);
  EXPECT_EQ(ribbon->GetControlCount(), 7);
  // From the ribbon's.
  ribbon->GetControls()->Remove(pSecond);
  EXPECT_EQ(pQuick->GetCount(), 1);
  EXPECT_EQ(pQuick->IndexOf(pSecond), -1);
  EXPECT_EQ(ribbon->GetControlCount(), 6);
  EXPECT_EQ(ribbon->GetControl(0), pThird);
  // Clearing the ribbon's controls takes the last one out of both.
  ribbon->GetControls()->RemoveAll();
  EXPECT_EQ(pQuick->GetCount(), 0);
  EXPECT_EQ(ribbon->GetControlCount(), 5);
  // The sanitizer reports a control released once too often or never.
}

// Nothing is asserted: the test runs the release path with two buttons listed in both collections,
// and a double release or a leak shows up only under a memory checker.
TEST_F(RibbonControlsTest, ReleasingTheRibbonReleasesItsQuickAccessControlsOnce) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  pRibbon->GetQuickAccessControls()->Append(NewButton(1001));
  pRibbon->GetQuickAccessControls()->Append(NewButton(1002));
  pRibbon->AddTab("开始", 1);
  pRibbon->InternalRelease();
}

TEST_F(RibbonControlsTest, SavingSkipsTheStructuralAndQuickAccessControls) {
  CKTControl* pOwn = ribbon->GetControls()->Append(NewButton(1001));
  CKTControl* pQuick = ribbon->GetQuickAccessControls()->Append(NewButton(1002));
  CKTControl* pTemporary = ribbon->GetControls()->Append(NewButton(1003));
  pTemporary->SetTemporary(TRUE);
  ribbon->AddSystemButton(700);
  // A group's controls and buttons are the group's to save.
  CKTRibbonGroup* pGroup = ribbon->AddTab("开始", 1)->AddGroup("组");
  pGroup->Add(ktControlButton, 1004);
  CKTControls* pControls = ribbon->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    EXPECT_EQ(pControls->ShouldSerializeControl(pControl), pControl == pOwn) << i;
  }
  EXPECT_FALSE(pControls->ShouldSerializeControl(pQuick));
  // A copy takes only what would be saved.
  CKTRibbonBar* pOther = new CKTRibbonBar;
  pOther->GetControls()->Copy(pControls);
  // The five structural controls pOther already had plus one copy; index 5 is therefore the first
  // place after them.
  ASSERT_EQ(pOther->GetControlCount(), 6);
  EXPECT_EQ(pOther->GetControl(5)->GetID(), 1001);
  pOther->InternalRelease();
}

TEST_F(RibbonControlsTest, FindCopyIgnoresTheWrapFlag) {
  CKTRibbonQuickAccessControls* pQuick = ribbon->GetQuickAccessControls();
  CKTControl* pCopy = pQuick->Append(NewButton(1001));
  CKTControl* pOriginal = NewButton(1001);
  pCopy->SetHideFlags(KT_HIDE_WRAP);
  EXPECT_EQ(pQuick->FindCopy(pOriginal), pCopy);
  EXPECT_FALSE(ribbon->IsAllowQuickAccessControl(pOriginal));  // no duplicates
  ribbon->AllowDuplicateQuickAccessControls(TRUE);
  EXPECT_TRUE(ribbon->IsAllowQuickAccessControl(pOriginal));
  // The wrap bit is still ignored, but the hidden bit now sets the two apart.
  pCopy->SetHideFlags(KT_HIDE_WRAP | KT_HIDE_HIDDEN);
  EXPECT_EQ(pQuick->FindCopy(pOriginal), nullptr);
  // Flags are cleared so that the popup's mismatch below comes from its class alone, as its id and
  // type are made equal to the copy's.
  pCopy->SetHideFlags(0);
  CKTControl* pPopup = new CKTControlPopup;  // another class with the id
  pPopup->SetID(1001);
  pPopup->SetType(ktControlButton);
  EXPECT_EQ(pQuick->FindCopy(pPopup), nullptr);
  // Neither control was ever appended, so the test still owns both and must release them.
  pPopup->InternalRelease();
  pOriginal->InternalRelease();
}

}  // namespace
}  // namespace ribbontest
