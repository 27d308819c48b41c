// The system button and its popup: the bottom band's buttons, the overlap
// with the button, the double click, the number column of list rows and
// the height of a page.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_backstage.h"
#include "toolkit/ribbon/ribbon_recent_files.h"
#include "toolkit/ribbon/ribbon_system_popup.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

class RibbonSystemPopupTest : public RibbonFixture {
 protected:
  // A ribbon frame with a system button; null when it cannot be made.
  CKTRibbonControlSystemButton* MakeSystemButton() {
    frame = MakeRibbonFrame();
    if (!frame) return nullptr;
    ribbon = RibbonOf(frame);
    auto* pButton = static_cast<CKTRibbonControlSystemButton*>(ribbon->AddSystemButton(700));
    ribbon->AddTab("开始", 1);
    frame->GetCommandBars()->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return pButton;
  }
  CKTRibbonSystemPopupBar* PopupOf(CKTRibbonControlSystemButton* pButton) const {
    return KTGetSystemPopupBar(pButton->GetCommandBar());
  }

  RibbonFrame* frame = nullptr;
  CKTRibbonBar* ribbon = nullptr;
};

TEST_F(RibbonSystemPopupTest, BandButtonsSitRightAlignedInTheBottomBandAndLeaveTheSizeAlone) {
  CKTRibbonControlSystemButton* pButton = MakeSystemButton();
  ASSERT_NE(pButton, nullptr);
  CKTRibbonSystemPopupBar* pPopup = PopupOf(pButton);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(pPopup->GetBorders(), CRect(6, 18, 6, 29));
  CKTControls* pControls = pPopup->GetControls();
  pControls->AddByType(ktControlButton, 801);
  pControls->AddByType(ktControlButton, 802);
  const CSize szPlain = pPopup->CalcDynamicLayout(0, 0);

  // Three band buttons, one of them between the commands: the ordinary
  // layout does not see them.
  CKTControl* pOptions = pControls->AddControl(new CKTRibbonControlSystemPopupBarButton, 901, nullptr, 1);
  CKTControl* pHelp = pControls->AddControl(new CKTRibbonControlSystemPopupBarButton, 902);
  CKTControl* pExit = pControls->AddControl(new CKTRibbonControlSystemPopupBarButton, 903);
  pOptions->SetCaption("选项");
  pHelp->SetCaption("帮助");
  pExit->SetCaption("退出");
  const CSize size = pPopup->CalcDynamicLayout(0, 0);
  EXPECT_EQ(size, szPlain);

  // From the right border (one pixel into it) leftwards, 6 apart, from
  // height - 29 + 4 to height - 3, in control order.
  const CRect rcOptions = pOptions->GetRect(), rcHelp = pHelp->GetRect(), rcExit = pExit->GetRect();
  EXPECT_EQ(rcExit.right, size.cx - 6 + 1);
  EXPECT_EQ(rcHelp.right, rcExit.left - 6);
  EXPECT_EQ(rcOptions.right, rcHelp.left - 6);
  for (const CRect& rc : {rcOptions, rcHelp, rcExit}) {
    EXPECT_EQ(rc.top, size.cy - 29 + 4);
    EXPECT_EQ(rc.bottom, size.cy - 3);
    EXPECT_GT(rc.Width(), 0);
  }
  for (CKTControl* pBand : {pOptions, pHelp, pExit}) {
    EXPECT_TRUE(pBand->IsVisible()) << "the layout's hide flag stays only during the layout";
    EXPECT_TRUE(static_cast<CKTRibbonControlSystemPopupBarButton*>(pBand)->IsSystemPopupButton());
    EXPECT_TRUE(pBand->IsFaceDrawingSkipped());
  }
  // The commands keep their rows above the band.
  EXPECT_LE(pControls->GetAt(0)->GetRect().bottom, size.cy - 29);

  // In any other bar the band button is a plain button of 22 × 22.
  CKTRibbonControlSystemPopupBarButton plain;
  EXPECT_FALSE(plain.IsSystemPopupButton());
  EXPECT_FALSE(plain.IsFaceDrawingSkipped());
  EXPECT_EQ(plain.GetButtonSize(), CSize(22, 22));
  EXPECT_EQ(plain.GetIconSize(), CSize(16, 16));
}

TEST_F(RibbonSystemPopupTest, ThePopupOverlapsTheButtonOnlyWithCaptionAndTabsShown) {
  CKTRibbonControlSystemButton* pButton = MakeSystemButton();
  ASSERT_NE(pButton, nullptr);
  const CRect rcButton = pButton->GetRect();
  auto adjusted = [&]() {
    CRect rc = rcButton;
    pButton->AdjustExcludeRect(rc, FALSE);
    return rc;
  };
  auto painterAdjusted = [&]() {
    CRect rc = rcButton;
    pButton->GetPaintManager()->AdjustExcludeRect(rc, pButton, FALSE);
    return rc;
  };
  ASSERT_TRUE(ribbon->IsCaptionVisible());
  CRect rcExpected = rcButton;
  rcExpected.bottom -= 18;
  EXPECT_EQ(adjusted(), rcExpected);

  // Tabs hidden: the paint manager's rectangle, below the button.
  ribbon->SetTabsVisible(FALSE);
  EXPECT_EQ(adjusted(), painterAdjusted());
  ribbon->SetTabsVisible(TRUE);

  // A button shown as an ordinary button keeps its rectangle.
  pButton->SetStyle(ktButtonCaption);
  EXPECT_EQ(adjusted(), rcButton);
  pButton->SetStyle(ktButtonAutomatic);

  // Another kind of popup bar: the paint manager's rectangle.
  CKTPopupBar* pOther = new CKTPopupBar;
  pButton->SetCommandBar(pOther);
  pOther->InternalRelease();
  EXPECT_EQ(adjusted(), painterAdjusted());
}

// The opened popup itself: its top edge meets the button 18 px above the
// button's bottom with the caption and tabs shown, with or without the
// frame drawn by the ribbon (the ribbon always lays out a caption); with
// the tabs hidden it opens below the button.
TEST_F(RibbonSystemPopupTest, TheOpenedPopupCoversTheButtonsLower18PixelsOnlyWithTabsShown) {
  CKTRibbonControlSystemButton* pButton = MakeSystemButton();
  ASSERT_NE(pButton, nullptr);
  CKTRibbonSystemPopupBar* pPopup = PopupOf(pButton);
  ASSERT_NE(pPopup, nullptr);
  pPopup->GetControls()->AddByType(ktControlButton, 801)->SetCaption("新建");
  auto popupTopAgainstButton = [&]() {
    ribbon->RecalcLayoutNow();
    wmtest::Pump();
    CRect rcButton = pButton->GetRect();
    ribbon->ClientToScreen(&rcButton);
    EXPECT_TRUE(pButton->OnSetPopup(TRUE));
    wmtest::Pump();
    CRect rcPopup;
    EXPECT_TRUE(::IsWindow(pPopup->GetSafeHwnd()));
    pPopup->GetWindowRect(&rcPopup);
    CKTCommandBars::ClosePopups(frame->GetCommandBars());
    wmtest::Pump();
    return rcPopup.top - rcButton.bottom;
  };
  struct Case {
    const char* name;
    BOOL bFrameTheme;
    BOOL bTabs;
    bool bOverlaps;
  } cases[] = {
      {"caption and tabs", FALSE, TRUE, true},
      {"frame drawn by the ribbon", TRUE, TRUE, true},
      {"tabs hidden", FALSE, FALSE, false},
      {"tabs hidden, frame drawn by the ribbon", TRUE, FALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ribbon->EnableFrameTheme(c.bFrameTheme);
    ribbon->SetTabsVisible(c.bTabs);
    EXPECT_TRUE(ribbon->IsCaptionVisible());
    const int nOffset = popupTopAgainstButton();
    if (c.bOverlaps)
      EXPECT_EQ(nOffset, -18);
    else
      EXPECT_GE(nOffset, 0);
  }
  ribbon->SetTabsVisible(TRUE);
  ribbon->EnableFrameTheme(FALSE);
}

TEST_F(RibbonSystemPopupTest, ADoubleClickClosesATopLevelFrameElseActsAsAClick) {
  struct Case {
    const char* name;
    BOOL bCloseOnDoubleClick;
    BOOL bChildSite;
    int nStyle;
    bool bCloses;
  } cases[] = {
      {"top-level frame", TRUE, FALSE, ktButtonAutomatic, true},
      {"close on double click off", FALSE, FALSE, ktButtonAutomatic, false},
      {"site with the child style", TRUE, TRUE, ktButtonAutomatic, false},
      {"an ordinary button", TRUE, FALSE, ktButtonCaption, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTRibbonControlSystemButton* pButton = MakeSystemButton();
    ASSERT_NE(pButton, nullptr);
    const HWND hFrame = frame->m_hWnd;
    pButton->SetCloseOnDoubleClick(c.bCloseOnDoubleClick);
    pButton->SetStyle(c.nStyle);
    const LONG lStyle = ::GetWindowLongA(hFrame, GWL_STYLE);
    if (c.bChildSite) ::SetWindowLongA(hFrame, GWL_STYLE, lStyle | WS_CHILD);
    frame->notes.clear();
    EXPECT_TRUE(pButton->OnLButtonDblClk(pButton->GetRect().CenterPoint()));
    wmtest::Pump();
    EXPECT_EQ(!::IsWindow(hFrame), c.bCloses);
    if (!c.bCloses) {
      ::SetWindowLongA(hFrame, GWL_STYLE, lStyle);
      bool bExecuted = false;
      for (const RibbonFrame::Note& note : frame->notes)
        if (note.nCode == KT_CONTROL_NOTIFY_EXECUTE && note.pControl == pButton) bExecuted = true;
      EXPECT_TRUE(bExecuted);
      ::DestroyWindow(hFrame);
    }
  }
}

// Columns of a row drawn on white that hold any other colour.
std::vector<bool> InkColumns(CKTRibbonControlSystemPopupBarListItem* pItem, const char* lpszCaption) {
  const CRect rc(0, 0, 300, 21);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  {
    CWindowDC screen(nullptr);
    bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
  }
  CBitmap* pOld = dc.SelectObject(&bitmap);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  CFont font;
  font.CreateFontIndirect(&lf);
  std::vector<bool> ink(static_cast<size_t>(rc.Width()), false);
  {
    CKTFontDC fontDC(&dc, &font);
    pItem->SetCaption(lpszCaption);
    pItem->SetRect(rc);
    pItem->Draw(&dc);
    for (int x = 0; x < rc.Width(); ++x)
      for (int y = 0; y < rc.Height(); ++y)
        if (dc.GetPixel(x, y) != RGB(255, 255, 255)) ink[static_cast<size_t>(x)] = true;
  }
  dc.SelectObject(pOld);
  return ink;
}

int FirstInk(const std::vector<bool>& ink, int nFrom) {
  for (int x = nFrom; x < static_cast<int>(ink.size()); ++x)
    if (ink[static_cast<size_t>(x)]) return x;
  return -1;
}

TEST_F(RibbonSystemPopupTest, ANumberedRowDrawsASingleDigitMnemonicInItsOwnColumn) {
  CKTRibbonControlSystemPopupBarListItem item;
  EXPECT_EQ(item.GetSize(nullptr), CSize(300, 21));
  // The width of "0" in the test face.
  int nDigit = 0;
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "TamsTest");
    CFont font;
    font.CreateFontIndirect(&lf);
    CKTFontDC fontDC(&dc, &font);
    nDigit = dc.GetTextExtent("0", 1).cx;
  }
  ASSERT_GT(nDigit, 0);

  // Not numbered: all of it from 7 on (the glyphs' own bearing aside).
  std::vector<bool> ink = InkColumns(&item, "&1 name");
  EXPECT_EQ(FirstInk(ink, 0), 7);
  const int nBearing = FirstInk(InkColumns(&item, "name"), 0) - 7;
  ASSERT_GE(nBearing, 0);

  const int nNameLeft = 7 + nDigit + 7 + nBearing;
  item.SetNumbered(TRUE);
  // "&1 name": the digit in the column, the name after it, nothing between.
  ink = InkColumns(&item, "&1 name");
  EXPECT_EQ(FirstInk(ink, 0), 7);
  EXPECT_EQ(FirstInk(ink, 7 + nDigit), nNameLeft);
  // "&12 name": no column text; the whole caption starts after the column.
  ink = InkColumns(&item, "&12 name");
  EXPECT_EQ(FirstInk(ink, 0), 7 + nDigit + 7) << "the digit 1 has no bearing, as the first case shows";
  // A caption without a mnemonic moves over the column all the same.
  ink = InkColumns(&item, "name");
  EXPECT_EQ(FirstInk(ink, 0), nNameLeft);
}

TEST_F(RibbonSystemPopupTest, APageIsNeverShorterThanTheSystemPopupsItemArea) {
  CKTRibbonControlSystemButton* pButton = MakeSystemButton();
  ASSERT_NE(pButton, nullptr);
  CKTRibbonSystemPopupBar* pPopup = PopupOf(pButton);
  CKTControls* pControls = pPopup->GetControls();
  for (int nId = 801; nId <= 806; ++nId) pControls->AddByType(ktControlButton, nId);
  auto* pPrint = static_cast<CKTControlPopup*>(pControls->AddByType(ktControlPopup, 810));
  ASSERT_NE(pPrint, nullptr);
  // Nothing handles 810: the command-UI pass leaves the popup alone.
  pPrint->SetFlags(pPrint->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
  auto* pPage = new CKTRibbonSystemPopupBarPage;
  pPrint->SetCommandBar(pPage);
  pPage->InternalRelease();
  pPage->GetControls()->AddByType(ktControlButton, 811);

  ASSERT_TRUE(pButton->OnSetPopup(TRUE));
  wmtest::Pump();
  ASSERT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
  ASSERT_TRUE(pPopup->SetPopupControl(pPrint->GetIndex(), FALSE));
  wmtest::Pump();
  ASSERT_TRUE(::IsWindow(pPage->GetSafeHwnd()));
  CRect rcPopup, rcPage;
  pPopup->GetClientRect(&rcPopup);
  pPage->GetWindowRect(&rcPage);
  const int nItemArea = rcPopup.Height() - 29 - 18 - 2;
  EXPECT_EQ(pPage->GetMinimumHeight(), nItemArea);
  EXPECT_GE(rcPage.Height(), nItemArea);
  // One command alone would be far shorter.
  EXPECT_GT(nItemArea, 2 * 22);
  // The page lines up with the top of the popup's items.
  CRect rcPopupScreen;
  pPopup->GetWindowRect(&rcPopupScreen);
  EXPECT_EQ(rcPage.top, rcPopupScreen.top + 18 + 1);

  CKTCommandBars::ClosePopups(frame->GetCommandBars());
  wmtest::Pump();
}

// The button drawn over the popup's corner stays reachable: the popup lets
// the mouse through over it.
TEST_F(RibbonSystemPopupTest, ThePopupIsTransparentOverTheSystemButton) {
  CKTRibbonControlSystemButton* pButton = MakeSystemButton();
  ASSERT_NE(pButton, nullptr);
  CKTRibbonSystemPopupBar* pPopup = PopupOf(pButton);
  pPopup->GetControls()->AddByType(ktControlButton, 801);
  ASSERT_TRUE(pButton->OnSetPopup(TRUE));
  wmtest::Pump();
  ASSERT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
  CRect rcButton = pButton->GetRect(), rcPopup;
  ribbon->ClientToScreen(&rcButton);
  pPopup->GetWindowRect(&rcPopup);
  CRect rcOver;
  ASSERT_TRUE(rcOver.IntersectRect(rcButton, rcPopup)) << "the popup overlaps the button's lower part";
  const CPoint ptOver = rcOver.CenterPoint();
  EXPECT_EQ(pPopup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptOver.x, ptOver.y)), HTTRANSPARENT);
  const CPoint ptInside(rcPopup.CenterPoint().x, rcPopup.bottom - 40);
  ASSERT_FALSE(rcButton.PtInRect(ptInside));
  EXPECT_NE(pPopup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptInside.x, ptInside.y)), HTTRANSPARENT);
  CKTCommandBars::ClosePopups(frame->GetCommandBars());
  wmtest::Pump();
}

// Saved bars name these classes; loading makes them by name.
TEST_F(RibbonSystemPopupTest, TheSystemPopupAndBackstageClassesFillTheirSerialSlots) {
  CRuntimeClass* classes[] = {
      RUNTIME_CLASS(CKTRibbonControlSystemPopupBarButton),
      RUNTIME_CLASS(CKTRibbonControlSystemPopupBarListItem),
      RUNTIME_CLASS(CKTRibbonControlSystemPopupBarPinableListItem),
      RUNTIME_CLASS(CKTRibbonControlSystemPopupBarListCaption),
      RUNTIME_CLASS(CKTRibbonControlSystemRecentFileList),
      RUNTIME_CLASS(CKTRibbonSystemPopupBarPage),
      RUNTIME_CLASS(CKTRibbonBackstageView),
      RUNTIME_CLASS(CKTRibbonBackstageCommand),
      RUNTIME_CLASS(CKTRibbonBackstageTab),
  };
  for (CRuntimeClass* pClass : classes) {
    const int nSlot = KTFindSerialClassSlot(pClass->m_lpszClassName);
    ASSERT_GE(nSlot, 0) << pClass->m_lpszClassName;
    EXPECT_EQ(KTGetSerialClass(nSlot), pClass) << pClass->m_lpszClassName;
    CObject* pObject = CRuntimeClass::CreateObject(pClass->m_lpszClassName);
    ASSERT_NE(pObject, nullptr) << pClass->m_lpszClassName;
    EXPECT_TRUE(pObject->IsKindOf(pClass));
    static_cast<CCmdTarget*>(pObject)->InternalRelease();
  }
  // The caption rows and list rows keep their fixed sizes and flags.
  CKTRibbonControlSystemPopupBarListCaption caption;
  EXPECT_EQ(caption.GetSize(nullptr), CSize(300, 27));
  EXPECT_EQ(caption.GetFlags(), 0x9Au);
  // A copy of a tab does not take its page.
  CKTRibbonBackstageTab tab;
  tab.SetPageWindow(reinterpret_cast<HWND>(0x1234));
  tab.SetMinimumPageSize(300, 200);
  CKTControl* pClone = tab.Clone(FALSE);
  ASSERT_NE(pClone, nullptr);
  auto* pTabClone = DYNAMIC_DOWNCAST(CKTRibbonBackstageTab, pClone);
  ASSERT_NE(pTabClone, nullptr);
  EXPECT_EQ(pTabClone->GetPageWindow(), nullptr);
  EXPECT_EQ(pTabClone->GetMinimumPageWidth(), 300);
  pClone->InternalRelease();
}

}  // namespace
}  // namespace ribbontest
