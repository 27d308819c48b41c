// The ribbon theme's controls and bar parts by pixel: combo boxes and edits
// with spin and buddy buttons, check and radio marks, popup rows, the icon
// column, separators, the resize gripper, bar faces and the expand button;
// and the text colours of a ribbon bar's own controls.
#include <gtest/gtest.h>

#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/themes/ribbon_theme.h"
#include "toolkit/themes/tests/office2007_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

class RibbonParts : public Office2007Fixture {
 protected:
  void SetUp() override {
    Office2007Fixture::SetUp();
    SetTheme(MakeTheme(ktThemeRibbon));
    ribbon = static_cast<CKTRibbonTheme*>(theme);
    office = ribbon;
  }
  // A control placed at rc after it was measured.
  template <class T>
  T* Place(ThemeBar* pBar, int nType, int nId, const CRect& rc) {
    CKTControl* pControl = AddControl(pBar, nType, nId, nullptr);
    if (!pControl) return nullptr;
    ribbon->DrawControl(&dc, pControl, FALSE);
    pControl->SetRect(rc);
    return static_cast<T*>(pControl);
  }

  CKTRibbonTheme* ribbon = nullptr;
};

// ---- Fields

TEST_F(RibbonParts, AComboBoxFieldAndItsDropDownButtonByState) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  auto* pCombo = Place<CKTControlComboBox>(pBar, ktControlComboBox, 500, CRect(10, 10, 110, 32));
  ASSERT_NE(pCombo, nullptr);
  const int nButton = pCombo->GetThumbWidth();
  ASSERT_GT(nButton, 8);
  const int xField = 10 + pCombo->GetLabelWidth() + 2, xButton = 110 - nButton / 2;
  // The field's edge: the field frame at rest, the highlight's border
  // (palette 32) while hot or focused.
  struct Row {
    const char* name;
    int selected;
    BOOL enabled;
    COLORREF field;
    int frame;
    COLORREF edge;
  } rows[] = {
      {"at rest", 0, TRUE, ribbon->m_clrEditNormal, 0, Palette(53)},
      {"hot", ktSelectedHot, TRUE, ribbon->m_clrEditSelected, 2, Palette(32)},
      {"focused by keyboard", ktSelectedKeyForward, TRUE, ribbon->m_clrEditSelected, 2, Palette(32)},
      {"disabled", 0, FALSE, Palette(15), 4, ribbon->m_clrEditDisabledBorder},
  };
  ASSERT_NE(Palette(32), Palette(53));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    pCombo->SetEnabled(r.enabled);
    pCombo->SetSelected(r.selected);
    Clear();
    ribbon->DrawControl(&dc, pCombo, TRUE);
    EXPECT_EQ(At(xField, 14), r.field);
    EXPECT_EQ(At(xButton, 13), FrameFill("TOOLBARBUTTONSCOMBODROPDOWN", r.frame, 5));
    EXPECT_EQ(At(xField, 10), r.edge);
  }
  // The field's frame: the popup field frame, or for a disabled combo the
  // disabled border colour.
  EXPECT_EQ(At(xField, 10), ribbon->m_clrEditDisabledBorder);
  pCombo->SetSelected(ktSelectedKeyForward);
  Clear();
  ribbon->DrawControl(&dc, pCombo, TRUE);
  EXPECT_EQ(At(xField, 10), Palette(53));
}

TEST_F(RibbonParts, AnEditWithSpinButtonsAndABuddyButton) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  auto* pEdit = Place<CKTControlEdit>(pBar, ktControlEdit, 510, CRect(10, 10, 150, 32));
  ASSERT_NE(pEdit, nullptr);
  pEdit->ShowSpinButtons(TRUE);
  pEdit->SetRect(CRect(10, 10, 150, 32));
  Clear();
  ribbon->DrawControl(&dc, pEdit, TRUE);
  const int xField = 10 + pEdit->GetLabelWidth() + 2;
  EXPECT_EQ(At(xField, 14), ribbon->m_clrEditNormal);
  EXPECT_EQ(At(xField, 10), Palette(53));
  // Up {132, 11, 149, 21}, down {132, 21, 149, 31}; the small glyphs (the
  // buttons are under 13 pixels high) centred in them.
  EXPECT_EQ(At(133, 12), FrameFill("TOOLBARBUTTONSPINARROWSVERTICAL", 0, 10));
  EXPECT_EQ(At(133, 29), FrameFill("TOOLBARBUTTONSPINARROWSVERTICAL", 5, 10));
  EXPECT_EQ(At(140, 16), FrameFill("TOOLBARBUTTONSPINARROWGLYPHS", 0, 16));
  EXPECT_EQ(At(140, 26), FrameFill("TOOLBARBUTTONSPINARROWGLYPHS", 4, 16));

  // The lower part hot and pressed, then all disabled.
  pEdit->SetSelected(ktEditSpinDown);
  pEdit->SetPressed(ktEditSpinDown);
  Clear();
  ribbon->DrawControl(&dc, pEdit, TRUE);
  EXPECT_EQ(At(133, 12), FrameFill("TOOLBARBUTTONSPINARROWSVERTICAL", 1, 10));
  EXPECT_EQ(At(133, 29), FrameFill("TOOLBARBUTTONSPINARROWSVERTICAL", 8, 10));
  EXPECT_EQ(At(140, 26), FrameFill("TOOLBARBUTTONSPINARROWGLYPHS", 6, 16));
  // Hot, the field is edged in the highlight's border.
  EXPECT_EQ(At(xField, 10), Palette(32));
  pEdit->SetPressed(0);
  pEdit->SetSelected(0);
  pEdit->SetEnabled(FALSE);
  Clear();
  ribbon->DrawControl(&dc, pEdit, TRUE);
  EXPECT_EQ(At(133, 12), FrameFill("TOOLBARBUTTONSPINARROWSVERTICAL", 4, 10));
  EXPECT_EQ(At(133, 29), FrameFill("TOOLBARBUTTONSPINARROWSVERTICAL", 9, 10));
  EXPECT_EQ(At(xField, 14), Palette(15));

  // A buddy button: the state rectangle while hot, with its icon.
  pEdit->SetEnabled(TRUE);
  pEdit->SetBuddyButtonId(511);
  AddIcon(pBar, 511, 0xFF102030);
  pEdit->SetSelected(ktEditBuddy);
  Clear();
  ribbon->DrawControl(&dc, pEdit, TRUE);
  const CRect rcBuddy = pEdit->GetBuddyButtonRect();
  ASSERT_FALSE(rcBuddy.IsRectEmpty());
  EXPECT_EQ(At(rcBuddy.left + 1, rcBuddy.top + 1), PackagePixel("TOOLBARBUTTONS22", 0, 4, 1, 1));
  EXPECT_EQ(At(rcBuddy.CenterPoint().x, rcBuddy.CenterPoint().y), RGB(0x10, 0x20, 0x30));
}

// ---- Marks

TEST_F(RibbonParts, CheckAndRadioMarksAreThirteenSquareFramesByState) {
  struct Row {
    const char* name;
    BOOL selected, pressed, enabled;
    int checked;
    int checkFrame, radioFrame;
  } rows[] = {
      {"at rest", FALSE, FALSE, TRUE, 0, 0, 0},
      {"hot", TRUE, FALSE, TRUE, 0, 1, 1},
      {"hot and pressed", TRUE, TRUE, TRUE, 0, 2, 2},
      {"disabled", TRUE, FALSE, FALSE, 0, 3, 3},
      {"checked", FALSE, FALSE, TRUE, 1, 4, 4},
      {"checked, hot", TRUE, FALSE, TRUE, 1, 5, 5},
      {"indeterminate", FALSE, FALSE, TRUE, 2, 8, 4},
      {"indeterminate, disabled", FALSE, FALSE, FALSE, 2, 11, 7},
  };
  const CRect rc(20, 20, 33, 33);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Clear();
    EXPECT_EQ(ribbon->DrawControlCheckBoxMark(&dc, rc, TRUE, r.selected, r.pressed, r.checked, r.enabled),
              CSize(13, 13));
    EXPECT_EQ(At(26, 26), FrameFill("TOOLBARBUTTONCHECKBOX", r.checkFrame, 12));
    Clear();
    ribbon->DrawControlRadioButtonMark(&dc, rc, TRUE, r.selected, r.pressed, r.checked, r.enabled);
    EXPECT_EQ(At(26, 26), FrameFill("TOOLBARBUTTONRADIOBUTTON", r.radioFrame, 8));
  }
  // Measuring draws nothing.
  Clear();
  EXPECT_EQ(ribbon->DrawControlCheckBoxMark(&dc, rc, FALSE, FALSE, FALSE, 1, TRUE), CSize(13, 13));
  EXPECT_EQ(At(26, 26), kWhite);
}

TEST_F(RibbonParts, MenuMarksAreCentredImagesWithTheBaseMarksAsFallback) {
  const CRect rc(20, 20, 42, 42);  // the 9-pixel mark at (26, 26)
  Clear();
  ribbon->DrawCheckMark(&dc, rc, TRUE, 0);
  EXPECT_EQ(At(30, 30), FrameFill("MENUCHECKEDITEMMARK", 0, 4));
  EXPECT_EQ(At(26, 26), kWhite);  // the keyed corner
  EXPECT_EQ(At(27, 26), kWhite);  // and the key beside the symbol
  Clear();
  ribbon->DrawCheckMark(&dc, rc, FALSE, 0);
  EXPECT_EQ(At(30, 30), FrameFill("MENUCHECKEDITEMMARK", 1, 4));
  Clear();
  ribbon->DrawRadioCheckMark(&dc, rc, TRUE, 0);
  EXPECT_EQ(At(30, 30), FrameFill("MENUCHECKEDITEMMARK", 2, 4));
  Clear();
  ribbon->DrawRadioCheckMark(&dc, rc, FALSE, 0);
  EXPECT_EQ(At(30, 30), FrameFill("MENUCHECKEDITEMMARK", 3, 4));

  // Without the image: the base mark in the colour given.
  CKTResourceImages none;
  none.SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
  ribbon->SetImages(&none);
  Clear();
  ribbon->DrawCheckMark(&dc, rc, TRUE, RGB(200, 0, 0));
  ribbon->SetImages(GetResourceImages());
  int nMarked = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) nMarked += At(x, y) == RGB(200, 0, 0);
  EXPECT_GT(nMarked, 4);
}

// ---- Popup rows, icon column, separators

TEST_F(RibbonParts, PopupSplitRowsArrowsAndLabels) {
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 120));
  CKTControl* pSplit = AddControl(pPopup, ktControlSplitButtonPopup, 520, "拆分");
  ASSERT_NE(pSplit, nullptr);
  // A short row: only the drop-down part (the last 26 pixels).
  pSplit->SetRect(CRect(10, 10, 190, 32));
  Clear();
  ribbon->DrawPopupSplitPart(&dc, pSplit);
  EXPECT_EQ(At(100, 21), kWhite);
  EXPECT_EQ(At(177, 21), FrameFill("MENUSPLITDROPDOWN", 0, 3));
  // A tall hot row: the command part hot (frame 1, the drop-down hot too).
  pSplit->SetRect(CRect(10, 10, 190, 50));
  pSplit->SetSelected(ktSelectedHot);
  Clear();
  ribbon->DrawPopupSplitPart(&dc, pSplit);
  EXPECT_EQ(At(100, 30), FrameFill("MENUSPLITITEM", 1, 3));
  EXPECT_EQ(At(177, 30), FrameFill("MENUSPLITDROPDOWN", 1, 3));
  pSplit->SetSelected(ktSelectedSplitCommand);
  Clear();
  ribbon->DrawPopupSplitPart(&dc, pSplit);
  EXPECT_EQ(At(100, 30), FrameFill("MENUSPLITITEM", 2, 3));

  // The submenu arrow: 4 by 7 at right - 14, centred.
  pSplit->SetRect(CRect(10, 10, 190, 32));
  Clear();
  ribbon->DrawPopupArrow(&dc, pSplit);
  EXPECT_EQ(At(178, 20), FrameFill("MENUPOPUPGLYPH", 0, 2));
  EXPECT_EQ(At(175, 20), kWhite);
  pSplit->SetEnabled(FALSE);
  Clear();
  ribbon->DrawPopupArrow(&dc, pSplit);
  EXPECT_EQ(At(178, 20), FrameFill("MENUPOPUPGLYPH", 1, 2));

  // A label: the label face with a line along its bottom row.
  Clear();
  ribbon->FillPopupLabel(&dc, CRect(10, 60, 190, 80));
  EXPECT_EQ(At(100, 70), Palette(56));
  EXPECT_EQ(At(100, 79), RGB(0xC5, 0xC5, 0xC5));
  EXPECT_EQ(At(100, 80), kWhite);
}

TEST_F(RibbonParts, TheIconColumnAndPopupSeparators) {
  Clear();
  ribbon->DrawPopupBarGripper(&dc, 10, 10, 30, 50, FALSE);
  EXPECT_EQ(At(10, 20), kWhite);  // from x + 1
  EXPECT_EQ(At(20, 20), COLORREF(ribbon->m_iconColumnGradient.clrStart));
  EXPECT_EQ(At(39, 20), ribbon->m_clrPopupColumnShadow);
  EXPECT_EQ(At(40, 20), RGB(0xF5, 0xF5, 0xF5));

  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 120));
  CKTControl* pRow = AddControl(pPopup, ktControlButton, 530, "行");
  pRow->SetRect(CRect(2, 40, 190, 62));
  Clear();
  EXPECT_EQ(ribbon->DrawCommandBarSeparator(&dc, pPopup, pRow, TRUE), CSize(2, 2));
  const int x0 = ribbon->GetPopupBarGripperWidth(pPopup) + ribbon->GetPopupTextGap() + 2 - 1;
  EXPECT_EQ(At(x0, 38), ribbon->m_clrPopupSeparator);
  EXPECT_EQ(At(x0, 39), RGB(0xF5, 0xF5, 0xF5));
  EXPECT_EQ(At(x0 - 1, 38), kWhite);
  EXPECT_EQ(At(189, 38), ribbon->m_clrPopupSeparator);
  // A row that starts a new column: a vertical line left of it.
  pRow->SetWrap(TRUE);
  pRow->SetRowRect(CRect(100, 10, 190, 100));
  pRow->SetRect(CRect(100, 10, 190, 32));
  Clear();
  ribbon->DrawCommandBarSeparator(&dc, pPopup, pRow, TRUE);
  EXPECT_EQ(At(98, 9), ribbon->m_clrPopupSeparator);
  EXPECT_EQ(At(98, 100), ribbon->m_clrPopupSeparator);
  EXPECT_EQ(At(98, 101), kWhite);
}

TEST_F(RibbonParts, ThePopupResizeGripperFaceAndItsCornerOrBottomGrip) {
  const CRect rc(10, 100, 200, 112);
  Clear();
  ribbon->DrawPopupResizeGripper(&dc, rc, 1);
  EXPECT_EQ(At(100, 106), FrameFill("POPUPBARRESIZEGRIPPERFACE", 0, 1));
  EXPECT_EQ(At(196, 108), FrameFill("POPUPBARRESIZEGRIPPERWIDTH", 0, 1));  // 8 by 8 bottom-right
  Clear();
  ribbon->DrawPopupResizeGripper(&dc, rc, 2);
  EXPECT_EQ(At(196, 108), FrameFill("POPUPBARRESIZEGRIPPERFACE", 0, 1));
  EXPECT_EQ(At(105, 109), FrameFill("POPUPBARRESIZEGRIPPERHEIGHT", 0, 1));  // 12 by 5, centred, at the bottom
  EXPECT_EQ(At(105, 106), FrameFill("POPUPBARRESIZEGRIPPERFACE", 0, 1));
}

// ---- Bar faces and the expand button

TEST_F(RibbonParts, BarFacesByPositionWithTheOffice2003RuleForFlatOrFloatingBars) {
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 100, 60));
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 100, 26));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 100));
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 100, 40));
  Clear();
  ribbon->FillCommandBarEntry(&dc, pPopup);
  EXPECT_EQ(At(50, 30), FrameFill("POPUPBARFRAME", 0, 1));
  Clear();
  ribbon->FillCommandBarEntry(&dc, pTop);
  EXPECT_EQ(At(50, 13), FrameFill("TOOLBARFACEHORIZONTAL", 0, 1));
  Clear();
  ribbon->FillCommandBarEntry(&dc, pLeft);
  EXPECT_EQ(At(13, 50), FrameFill("TOOLBARFACEVERTICAL", 0, 1));
  Clear();
  ribbon->FillCommandBarEntry(&dc, pFloating);
  EXPECT_NE(At(50, 20), FrameFill("TOOLBARFACEHORIZONTAL", 0, 1));
  EXPECT_NE(At(50, 20), kWhite);
}

TEST_F(RibbonParts, TheExpandButtonTakesTheLastTwelvePixelsAndItsFrameByState) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  CKTControl* pExpand = AddControl(pBar, ktControlButton, 540, nullptr);
  CSize szBar(200, 26);
  ribbon->DrawSpecialControl(nullptr, ktSpecialExpandButton, pExpand, pBar, FALSE, &szBar);
  EXPECT_EQ(pExpand->GetRect(), CRect(188, 0, 200, 26));
  BOOL bHidden = FALSE;
  Clear();
  ribbon->DrawSpecialControl(&dc, ktSpecialExpandButton, pExpand, pBar, TRUE, &bHidden);
  EXPECT_EQ(At(190, 3), FrameFill("TOOLBAREXPANDBUTTONHORIZONTAL", 0, 3));
  // The glyph in the bar text colour over its highlight copy, one pixel
  // left of the button's middle: its bar at bottom - 10.
  EXPECT_EQ(At(191, 16), Palette(46));
  EXPECT_EQ(At(192, 17), Palette(20));
  pExpand->SetSelected(ktSelectedHot);
  Clear();
  ribbon->DrawSpecialControl(&dc, ktSpecialExpandButton, pExpand, pBar, TRUE, &bHidden);
  EXPECT_EQ(At(190, 3), FrameFill("TOOLBAREXPANDBUTTONHORIZONTAL", 1, 3));
  EXPECT_EQ(At(191, 16), Palette(45));
  // A vertical bar: the bottom 12 pixels.
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 200));
  CKTControl* pDown = AddControl(pLeft, ktControlButton, 541, nullptr);
  szBar = CSize(26, 200);
  ribbon->DrawSpecialControl(nullptr, ktSpecialExpandButton, pDown, pLeft, FALSE, &szBar);
  EXPECT_EQ(pDown->GetRect(), CRect(0, 188, 26, 200));
}

// ---- Text colours of a ribbon's own controls

TEST_F(RibbonParts, ARibbonsOwnControlsTakeTheRibbonTextColours) {
  CKTRibbonBar* pRibbon = new CKTRibbonBar;
  CKTControl* pQuickAccess = pRibbon->GetQuickAccessPopup();
  ASSERT_NE(pQuickAccess, nullptr);
  ASSERT_EQ(pQuickAccess->GetParent(), pRibbon);
  // Idle: the ribbon text (the quick access lies in no glass caption).
  EXPECT_EQ(ribbon->GetControlTextColor(pQuickAccess), ribbon->m_clrRibbonText);
  // Disabled: the ribbon's gray text; hot: the paint manager's rule.
  pQuickAccess->SetEnabled(FALSE);
  EXPECT_EQ(ribbon->GetControlTextColor(pQuickAccess), ribbon->m_clrRibbonGrayText);
  pQuickAccess->SetEnabled(TRUE);
  pQuickAccess->SetSelected(ktSelectedHot);
  EXPECT_EQ(ribbon->GetControlTextColor(pQuickAccess),
            ribbon->GetRectangleTextColor(ktSelectedHot, 0, TRUE, 0, FALSE, pRibbon->GetType(),
                                          pRibbon->GetPosition()));
  pQuickAccess->SetSelected(0);

  // A check box counts as idle whatever its state; a control of a group
  // keeps the paint manager's rule.
  CKTControl* pCheck = pRibbon->GetControls()->AddByType(ktControlCheckBox, 550);
  ASSERT_NE(pCheck, nullptr);
  pCheck->SetChecked(1);
  EXPECT_EQ(ribbon->GetControlTextColor(pCheck), ribbon->m_clrRibbonText);
  CKTRibbonGroup* pGroup = new CKTRibbonGroup;
  pCheck->SetRibbonGroup(pGroup);
  EXPECT_EQ(ribbon->GetControlTextColor(pCheck), ribbon->CKTOffice2007Theme::GetControlTextColor(pCheck));
  pCheck->SetRibbonGroup(nullptr);
  pGroup->InternalRelease();
  pRibbon->InternalRelease();
}

}  // namespace
}  // namespace themetest
