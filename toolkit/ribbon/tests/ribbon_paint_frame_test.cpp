// The pictures around the tabs: the round system button by its size, the
// file button's 3 and 7 frames, the minimised ribbon's edge lines, the
// title's centring in the caption band, the quick-access buttons, and a
// ribbon built as the demonstration's is, drawn whole in the Office 2007
// look.
#include <gtest/gtest.h>

#include "toolkit/ribbon/tests/ribbon_picture_fixture.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"

namespace ribbontest {
namespace {

// A button whose popped-up state a test sets.
class PoppedButton : public CKTControlButton {
 public:
  BOOL bPopuped = FALSE;
  BOOL GetPopuped() const override { return bPopuped; }
};

class RibbonFramePictureTest : public RibbonPictureFixture {
 protected:
  void SetUp() override {
    RibbonPictureFixture::SetUp();
    if (HasFatalFailure()) return;
    pRibbon->AddTab("开始", 1);
    pRibbon->AddTab("插入", 2);
    Commit(600);
  }
};

TEST_F(RibbonFramePictureTest, ARoundSystemButtonTakesTheLargePictureFromFiftyFivePixels) {
  CKTControl* pButton = pRibbon->AddSystemButton();
  ASSERT_NE(pButton, nullptr);
  Canvas canvas(60, 60);
  // 54 pixels: the 40-pixel picture centred (7 to 47), column 2 of it.
  pPainter->DrawSystemButton(canvas.dc(), pButton, CRect(0, 0, 54, 54));
  EXPECT_EQ(canvas.At(9, 27), FrameFill("FRAMESYSTEMBUTTON", 0, 3));
  // 55 pixels: the 52-pixel one (1 to 53).
  Canvas large(60, 60);
  pPainter->DrawSystemButton(large.dc(), pButton, CRect(0, 0, 55, 55));
  EXPECT_EQ(large.At(4, 27), FrameFill("FRAMESYSTEMBUTTON52", 0, 3));
  // Hot: frame 1.
  pButton->SetSelected(ktSelectedHot);
  pPainter->DrawSystemButton(canvas.dc(), pButton, CRect(0, 0, 54, 54));
  EXPECT_EQ(canvas.At(9, 27), FrameFill("FRAMESYSTEMBUTTON", 1, 3));
  pButton->SetSelected(ktSelectedNone);
}

TEST_F(RibbonFramePictureTest, APoppedUpSevenFrameFileButtonIsOnePixelTaller) {
  PoppedButton button;
  button.SetStyle(ktButtonCaption);  // not round: the file button
  const CRect rc(10, 10, 66, 32);
  // Three frames: 2 popped up, 1 selected; exactly the rectangle.
  struct Row {
    bool bPopuped;
    int nSelected;
    int nFrame;
  } threeRows[] = {{false, ktSelectedNone, 0}, {false, ktSelectedHot, 1}, {true, ktSelectedHot, 2}};
  for (const Row& row : threeRows) {
    button.bPopuped = row.bPopuped;
    button.SetSelected(row.nSelected);
    Canvas canvas(80, 50);
    pPainter->DrawSystemButton(canvas.dc(), &button, rc);
    EXPECT_EQ(canvas.At(38, 20), FrameFill("FILEBUTTON", row.nFrame, 3)) << row.nFrame;
    EXPECT_EQ(canvas.At(38, rc.bottom), kCanvas) << row.nFrame;
  }

  UseIni(kVariantIni);
  ASSERT_EQ(pPainter->GetFileButtonImageCount(), 7);
  Row sevenRows[] = {{false, ktSelectedNone, 0},
                     {false, ktSelectedHot, 1},
                     {false, ktSelectedKeyForward, 4},
                     {true, ktSelectedNone, 2},
                     {true, ktSelectedHot, 3}};
  for (const Row& row : sevenRows) {
    button.bPopuped = row.bPopuped;
    button.SetSelected(row.nSelected);
    Canvas canvas(80, 50);
    pPainter->DrawSystemButton(canvas.dc(), &button, rc);
    EXPECT_EQ(canvas.At(38, 20), FrameFill("FILEBUTTON", row.nFrame, 7)) << row.nFrame;
    // Popped up, the frame's bottom border lies one row under the
    // rectangle; otherwise the frame lost its last row.
    const COLORREF clrBorder = PicturePixel("FILEBUTTON", row.nFrame, 7, 28, 21);
    if (row.bPopuped) {
      EXPECT_EQ(canvas.At(38, rc.bottom), clrBorder) << row.nFrame;
    } else {
      EXPECT_EQ(canvas.At(38, rc.bottom), kCanvas) << row.nFrame;
      EXPECT_NE(canvas.At(38, rc.bottom - 1), clrBorder) << row.nFrame;
    }
  }
  button.SetEnabled(FALSE);
  button.bPopuped = FALSE;
  button.SetSelected(ktSelectedNone);
  Canvas canvas(80, 50);
  pPainter->DrawSystemButton(canvas.dc(), &button, rc);
  EXPECT_EQ(canvas.At(38, 20), FrameFill("FILEBUTTON", 5, 7));
}

TEST_F(RibbonFramePictureTest, AMinimisedRibbonHasItsEdgeLinesOnlyWithTheQuickAccessAbove) {
  pRibbon->SetMinimized(TRUE);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  auto edgeRows = [&]() {
    CRect rc;
    pRibbon->GetClientRect(&rc);
    Canvas canvas(rc.Width(), rc.Height());
    pPainter->FillRibbonBar(canvas.dc(), pRibbon);
    return std::make_pair(canvas.At(rc.Width() / 2, rc.bottom - 2), canvas.At(rc.Width() / 2, rc.bottom - 1));
  };
  auto rows = edgeRows();
  EXPECT_EQ(rows.first, pPainter->GetMinimizedFrameEdgeShadow());
  EXPECT_EQ(rows.second, pPainter->GetMinimizedFrameEdgeHighlight());

  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  rows = edgeRows();
  EXPECT_NE(rows.first, pPainter->GetMinimizedFrameEdgeShadow());
  EXPECT_NE(rows.second, pPainter->GetMinimizedFrameEdgeHighlight());

  // Not minimised: the face to the bottom.
  pRibbon->ShowQuickAccessBelowRibbon(FALSE);
  pRibbon->SetMinimized(FALSE);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  rows = edgeRows();
  EXPECT_EQ(rows.second, pPainter->GetRibbonFace());
}

// The variant package's flat frame: an inactive frame's tab row takes the
// inactive face, and the frame's side lines run beside the tab row in the
// border colour of the frame's state.
TEST_F(RibbonFramePictureTest, AFlatFramesTabRowAndSideLinesFollowTheFramesActivity) {
  UseIni(kVariantIni);
  ASSERT_TRUE(pPainter->IsFlatFrame());
  pRibbon->EnableFrameTheme(TRUE);
  wmtest::Pump();
  pRibbon->RecalcLayoutNow();
  ASSERT_NE(pRibbon->GetFrameHook(), nullptr);
  CKTFramePaintManager* pFramePainter = pRibbon->GetPaintManager()->GetFramePaintManager();
  ASSERT_NE(pFramePainter, nullptr);
  const COLORREF clrInactiveFace = RGB(200, 100, 50);
  ASSERT_EQ(pPainter->GetRibbonInactiveFace(), clrInactiveFace);
  // The variant package has no border colours of its own.
  pFramePainter->m_clrActiveBorder[0] = RGB(10, 200, 10);
  pFramePainter->m_clrInactiveBorder[0] = RGB(10, 10, 200);

  // A point of the tab row right of the last tab, and the frame's lines.
  auto tabRow = [&]() {
    CRect rcClient;
    pRibbon->GetClientRect(&rcClient);
    Canvas canvas(rcClient.Width(), rcClient.Height());
    pPainter->FillRibbonBar(canvas.dc(), pRibbon);
    const CRect rcTabs = pRibbon->GetTabControlRect();
    return canvas.At(rcClient.right - 5, rcTabs.CenterPoint().y);
  };
  // Drawn alone, or by the frame hook with the ribbon's caption while it
  // paints the frame.
  auto sideLines = [&](bool bThroughHook = false) {
    CRect rcWindow, rcClient;
    pFrame->GetWindowRect(&rcWindow);
    pFrame->GetClientRect(&rcClient);
    pFrame->ClientToScreen(&rcClient);
    CRect rcTabs = pRibbon->GetTabControlRect();
    pRibbon->ClientToScreen(&rcTabs);
    rcTabs.OffsetRect(-rcWindow.left, -rcWindow.top);
    const int nSide = rcClient.left - rcWindow.left;
    Canvas canvas(rcWindow.Width(), rcWindow.Height());
    if (bThroughHook)
      pRibbon->GetFrameHook()->DrawRibbonCaption(canvas.dc());
    else
      pPainter->DrawFrameEdges(canvas.dc(), pRibbon);
    const int y = rcTabs.CenterPoint().y;
    EXPECT_EQ(canvas.At(nSide - 1, rcTabs.bottom - 1), kCanvas);  // stops a row short
    EXPECT_EQ(canvas.At(nSide, y), kCanvas);
    return std::make_pair(canvas.At(nSide - 1, y), canvas.At(rcWindow.Width() - nSide, y));
  };

  EXPECT_NE(tabRow(), clrInactiveFace);
  auto lines = sideLines();
  EXPECT_EQ(lines.first, pFramePainter->m_clrActiveBorder[0]);
  EXPECT_EQ(lines.second, pFramePainter->m_clrActiveBorder[0]);
  lines = sideLines(true);
  EXPECT_EQ(lines.first, pFramePainter->m_clrActiveBorder[0]);
  EXPECT_EQ(lines.second, pFramePainter->m_clrActiveBorder[0]);

  pFrame->m_nFlags &= ~WF_STAYACTIVE;
  pFrame->SendMessage(WM_NCACTIVATE, FALSE, 0);
  ASSERT_FALSE(pRibbon->GetFrameHook()->IsActive());
  EXPECT_EQ(tabRow(), clrInactiveFace);
  lines = sideLines();
  EXPECT_EQ(lines.first, pFramePainter->m_clrInactiveBorder[0]);
  EXPECT_EQ(lines.second, pFramePainter->m_clrInactiveBorder[0]);

  // Without the flat frame: the face, and no lines.
  UseIni(kPackageIni);
  ASSERT_FALSE(pPainter->IsFlatFrame());
  EXPECT_EQ(tabRow(), pPainter->GetRibbonFace());
  pFramePainter->m_clrInactiveBorder[0] = RGB(10, 10, 200);
  CRect rcWindow;
  pFrame->GetWindowRect(&rcWindow);
  Canvas canvas(rcWindow.Width(), rcWindow.Height());
  pPainter->DrawFrameEdges(canvas.dc(), pRibbon);
  EXPECT_FALSE(canvas.Has(CRect(0, 0, rcWindow.Width(), rcWindow.Height()), pFramePainter->m_clrInactiveBorder[0]));

  pFrame->SendMessage(WM_NCACTIVATE, TRUE, 0);
  pRibbon->EnableFrameTheme(FALSE);
}

// The caption band runs out over the frame's border, so the frame paints
// that part of it in its own window's coordinates: every pixel the frame
// draws where the ribbon lies is the one the ribbon draws there itself (the
// quick-access area's top line, first of all, lies on one row, not two).
TEST_F(RibbonFramePictureTest, TheFramesCaptionBandLiesWhereTheRibbonDrawsIt) {
  pRibbon->AddSystemButton();
  CKTControlButton* pCopy = new CKTControlButton;
  pCopy->SetID(1001);
  pCopy->SetCaption("新建");
  pRibbon->GetQuickAccessControls()->Append(pCopy);
  pRibbon->EnableFrameTheme(TRUE);
  wmtest::Pump();
  pRibbon->RecalcLayoutNow();
  CKTOffice2007FrameHook* pHook = pRibbon->GetFrameHook();
  ASSERT_NE(pHook, nullptr);
  ASSERT_FALSE(pHook->IsFrameDrawingCaption());
  ASSERT_TRUE(pCopy->IsVisible());

  CRect rcWindow, rcClient;
  pFrame->GetWindowRect(&rcWindow);
  pRibbon->GetClientRect(&rcClient);
  CPoint ptOrigin(0, 0);
  pRibbon->ClientToScreen(&ptOrigin);
  const CPoint ptOffset = ptOrigin - rcWindow.TopLeft();
  ASSERT_GT(ptOffset.y, 0);  // the frame's border lies above the ribbon

  Canvas frame(rcWindow.Width(), rcWindow.Height());
  pHook->DrawRibbonCaption(frame.dc());
  Canvas own(rcClient.Width(), rcClient.Height());
  pPainter->DrawFrameCaptionBar(own.dc(), pRibbon, pHook->IsActive());

  const int nBottom = pRibbon->GetCaptionRect().bottom;
  int nDiffering = 0;
  CPoint ptFirst(-1, -1);
  for (int y = 0; y < nBottom; ++y)
    for (int x = 0; x < rcClient.Width(); ++x)
      if (frame.At(x + ptOffset.x, y + ptOffset.y) != own.At(x, y) && nDiffering++ == 0) ptFirst = CPoint(x, y);
  EXPECT_EQ(nDiffering, 0) << "first at " << ptFirst.x << "," << ptFirst.y;
  pRibbon->EnableFrameTheme(FALSE);
}

TEST_F(RibbonFramePictureTest, ATitleWiderThanItsRectangleIsNotCentred) {
  CKTFramePaintManager* pFramePainter = pRibbon->GetPaintManager()->GetFramePaintManager();
  ASSERT_NE(pFramePainter, nullptr);
  const COLORREF clrText = pFramePainter->m_clrActiveCaptionText;
  const CRect rcCaption(0, 0, 600, 30), rcTitle(100, 0, 300, 30);
  pRibbon->SetCaptionRects(rcCaption, CRect(), rcTitle);
  auto firstTextColumn = [&](const char* lpszTitle) {
    pFrame->SetWindowText(lpszTitle);
    Canvas canvas(600, 40);
    pPainter->DrawFrameCaptionBar(canvas.dc(), pRibbon, TRUE);
    for (int x = 0; x < 600; ++x)
      if (canvas.Has(CRect(x, 0, x + 1, 30), clrText)) return x;
    return -1;
  };
  const int nShort = firstTextColumn("ab");
  ASSERT_GE(nShort, 0);
  EXPECT_GT(nShort, rcTitle.left + 60);  // centred in its 200 pixels
  const int nLong =
      firstTextColumn("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
  ASSERT_GE(nLong, 0);
  EXPECT_GE(nLong, rcTitle.left);
  EXPECT_LT(nLong, rcTitle.left + 6);
}

TEST_F(RibbonFramePictureTest, QuickAccessButtonsDrawTheirFrames) {
  CKTControl* pCustomize = pRibbon->GetQuickAccessPopup();
  CKTControl* pMore = pRibbon->GetQuickAccessMorePopup();
  const CRect rc(10, 5, 23, 27);
  pCustomize->SetRect(rc);
  pMore->SetRect(rc);
  struct Row {
    BOOL bEnabled;
    int nSelected;
    int nCustomizeFrame;
    int nMoreFrame;
  } rows[] = {{TRUE, ktSelectedNone, 0, 0}, {TRUE, ktSelectedHot, 1, 1}, {FALSE, ktSelectedHot, 4, 1}};
  for (const Row& row : rows) {
    pCustomize->SetEnabled(row.bEnabled);
    pCustomize->SetSelected(row.nSelected);
    pMore->SetSelected(row.nSelected);
    Canvas canvas(40, 40);
    pPainter->DrawQuickAccessCustomizeButton(canvas.dc(), pCustomize);
    EXPECT_EQ(canvas.At(16, 16), FrameFill("RIBBONQUICKACCESSBUTTON", row.nCustomizeFrame, 5));
    pPainter->DrawQuickAccessMoreButton(canvas.dc(), pMore);
    EXPECT_EQ(canvas.At(16, 16), FrameFill("RIBBONQUICKACCESSMORE", row.nMoreFrame, 4));
  }
  pCustomize->SetEnabled(TRUE);
  pCustomize->SetSelected(ktSelectedNone);
  pMore->SetSelected(ktSelectedNone);
}

TEST_F(RibbonFramePictureTest, TheCaptionBandShowsTheQuickAccessAreaOnlyBesideARoundSystemButton) {
  const COLORREF clrArea = FrameFill("RIBBONQUICKACCESSAREA", 0, 1);
  auto areaShown = [&]() {
    CRect rcClient;
    pRibbon->GetClientRect(&rcClient);
    Canvas canvas(rcClient.Width(), rcClient.Height());
    pPainter->DrawCaptionBar(canvas.dc(), pRibbon);
    const CRect rcQuickAccess = pRibbon->GetQuickAccessRect();
    return canvas.At(rcQuickAccess.left - 5, pRibbon->GetQuickAccessHeight() / 2) == clrArea;
  };
  CKTControl* pQuick = pRibbon->GetQuickAccessControls()->AddByType(ktControlButton, 41400);
  ASSERT_NE(pQuick, nullptr);
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  EXPECT_FALSE(areaShown());  // no system button
  pRibbon->AddSystemButton();
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  EXPECT_TRUE(areaShown());
  pQuick->SetVisible(FALSE);
  EXPECT_FALSE(areaShown());  // no visible quick-access control
}

TEST_F(RibbonFramePictureTest, PopupBarsFillWithTheirFramesAndSystemMenuButtonsLieUnderTheirRows) {
  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  Canvas canvas(rcClient.Width(), rcClient.Height());
  const CPoint pt = rcClient.CenterPoint();
  pPainter->FillMorePopupToolBar(canvas.dc(), pRibbon);
  EXPECT_EQ(canvas.At(pt.x, pt.y), FrameFill("MOREPOPUPBARFRAME", 0, 1));
  pPainter->FillSystemPopupBar(canvas.dc(), pRibbon);
  EXPECT_EQ(canvas.At(pt.x, pt.y), FrameFill("RIBBONSYSTEMMENU", 0, 1));

  PoppedButton button;
  button.SetRect(CRect(10, 10, 90, 32));
  Canvas rows(100, 40);
  // Under the row the paint manager draws (its caption and, for a hot row,
  // its highlight), and whose size it answers.
  const CSize sz = pPainter->DrawSystemPopupBarButton(rows.dc(), &button);
  EXPECT_EQ(rows.At(12, 21), FrameFill("RIBBONSYSTEMMENUBUTTON", 0, 2));
  EXPECT_GT(sz.cy, 0);
}

// The demonstration's ribbon: its tabs, two of them in a green context, a
// tab of groups filled from a toolbar and the system button, 1100 wide.
TEST_F(RibbonFramePictureTest, TheDemonstrationsRibbonShowsItsPictures) {
  pFrame->SetWindowPos(nullptr, 0, 0, 1100 + 40, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const char* lpszCaption : {"视图", "审阅"}) pRibbon->AddTab(lpszCaption, 0);
  pRibbon->AddTab("格式", 5)->SetContext(ktRibbonContextGreen, "图片工具");
  pRibbon->AddTab("排列", 6)->SetContext(ktRibbonContextGreen, "图片工具");
  CKTRibbonTab* pHome = pRibbon->GetTab(0);
  CKTRibbonGroup* pClipboard = pHome->GetGroups()->AddGroup("剪贴板", kGroupToolBar);
  pHome->GetGroups()->AddGroup("字体", kGroupToolBar);
  CKTControl* pSystem = pRibbon->AddSystemButton();
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  ASSERT_EQ(pRibbon->GetSelectedTab(), pHome);

  CRect rcClient;
  pRibbon->GetClientRect(&rcClient);
  Canvas canvas(rcClient.Width(), rcClient.Height());
  pRibbon->DrawCommandBar(canvas.dc(), rcClient);
  // The selected tab's frame, left of its caption.
  const CRect rcTab = pHome->GetRect();
  EXPECT_EQ(canvas.At(rcTab.left + 3, rcTab.CenterPoint().y), FrameFill("RIBBONTAB", 3, 6));
  // A group's caption band, left of its caption.
  const CRect rcGroup = pClipboard->GetRect();
  ASSERT_FALSE(pClipboard->IsReduced());
  EXPECT_EQ(canvas.At(rcGroup.left + 3, rcGroup.bottom - pPainter->GetGroupCaptionHeight() / 2),
            FrameFill("RIBBONGROUPCAPTION", 0, 2));
  // The system button: its picture left of the window's icon.
  const CRect rcSystem = pSystem->GetRect();
  ASSERT_GE(rcSystem.Width(), 40);
  const int nPictureLeft = rcSystem.left + (rcSystem.Width() - 40) / 2;  // 40 wide, centred
  EXPECT_EQ(canvas.At(nPictureLeft + 2, rcSystem.CenterPoint().y), FrameFill("FRAMESYSTEMBUTTON", 0, 3));
  // The green context's background behind its tabs.
  const CRect rcFormat = pRibbon->FindTab(5)->GetRect();
  EXPECT_EQ(canvas.At(rcFormat.left + 3, rcFormat.top + 2), FrameFill("CONTEXTTABGREENBACKGROUND", 0, 1));
}

}  // namespace
}  // namespace ribbontest
