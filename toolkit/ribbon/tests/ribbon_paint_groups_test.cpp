// The groups area's pictures: a group's body and caption band by its tab's
// context and its highlight, its caption text, the collapsed group's
// button with its icon frame, the grouped rows' five-frame table, the
// scroll buttons, the groups-area background and a collapsed group's popup
// background.
#include <gtest/gtest.h>

#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_scrollable_bar.h"
#include "toolkit/ribbon/tests/ribbon_picture_fixture.h"

namespace ribbontest {
namespace {

// A group whose collapsed state a test sets.
class CollapsibleGroup : public CKTRibbonGroup {
 public:
  // Writes m_bReduced directly, so no width has to be squeezed until the layout collapses the
  // group; the test then places the group itself.
  void SetCollapsed(BOOL bCollapsed) { m_bReduced = bCollapsed; }
};

// A button whose states a test sets.
class StateButton : public CKTControlButton {
 public:
  BOOL bPopuped = FALSE;
  // Answers from a plain field, so a table row can ask for the popped-up look without opening a
  // popup.
  BOOL GetPopuped() const override { return bPopuped; }
};

// Gives each test three tabs, one without a context, one green and one red, so that the same
// drawing call can be compared across picture names.
class RibbonGroupPictureTest : public RibbonPictureFixture {
 protected:
  void SetUp() override {
    RibbonPictureFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function. Without this check the
    // lines below would go on to use a ribbon that may not exist.
    if (HasFatalFailure()) return;
    pTab = pRibbon->AddTab("开始", 1);
    pContextTab = pRibbon->AddTab("格式", 2);
    pContextTab->SetContext(ktRibbonContextGreen, "图片工具");
    pRedTab = pRibbon->AddTab("排列", 3);
    pRedTab->SetContext(ktRibbonContextRed, "绘图工具");
    Commit(700);
  }
  // A group of the tab at (10, 10, 130, 100).
  CKTRibbonGroup* PlacedGroup(CKTRibbonTab* pOn, const char* lpszCaption) {
    CKTRibbonGroup* pGroup = pOn->GetGroups()->AddGroup(lpszCaption, 50);
    // The rectangle is set by hand so that sample points can be worked out from kGroup alone.
    pGroup->SetRect(kGroup.left, kGroup.top, kGroup.right, kGroup.bottom);
    return pGroup;
  }
  // Where DrawGroup leaves the body's and the band's picture: clear of the
  // caption text, 3 in from the left.
  int BandY() const { return kGroup.bottom - pPainter->GetGroupCaptionHeight() / 2; }
  // Row 30, which is above the caption band as long as the band is less than 70 high. With a
  // 17-high band, BandY gives 100 - 8 = 92.
  int BodyY() const { return kGroup.top + 20; }

  // Right and bottom are exclusive, as in any CRect: the group covers columns 10 to 129, and
  // column 130 is the first one outside it.
  const CRect kGroup{10, 10, 130, 100};
  CKTRibbonTab* pTab = nullptr;
  CKTRibbonTab* pContextTab = nullptr;
  CKTRibbonTab* pRedTab = nullptr;
};

// Draws one group per tab and samples one point in the body and one in the band. The three rows
// cover a plain tab, a context with its own coloured body picture, and a context that falls back
// to the names without a colour.
TEST_F(RibbonGroupPictureTest, AGroupsPicturesFollowItsTabsContextAndItsCaptionTextStays) {
  UseIni(kVariantIni);  // the red context has no group client of its own
  struct Row {
    // This member has the fixture's field name. The initialisers below read the fixture's pTab,
    // while the loop has to go through row.pTab.
    CKTRibbonTab* pTab;
    const char* lpszBody;
    const char* lpszBand;  // the body's picture covers the band without one
  } rows[] = {
      {pTab, "RIBBONGROUPCLIENT", "RIBBONGROUPCAPTION"},
      {pContextTab, "CONTEXTTABGREENGROUPCLIENT", "CONTEXTTABGREENGROUPCLIENT"},
      {pRedTab, "CONTEXTTABGROUPCLIENT", "CONTEXTTABGROUPCAPTION"},
  };
  // Read after UseIni, so the expected text colour comes from the same settings as the pictures.
  const COLORREF clrText = pPainter->GetGroupCaptionText();
  for (const Row& row : rows) {
    CKTRibbonGroup* pGroup = PlacedGroup(row.pTab, "Clipboard");
    // A new canvas for each row, so pixels left by the previous tab cannot satisfy a check.
    Canvas canvas(200, 120);
    pPainter->DrawGroup(canvas.dc(), pGroup);
    EXPECT_EQ(canvas.At(kGroup.left + 3, BodyY()), FrameFill(row.lpszBody, 0, 2)) << row.lpszBody;
    // For the green tab both names are the same picture, so this point shows that the body's
    // picture runs on through the band.
    EXPECT_EQ(canvas.At(kGroup.left + 3, BandY()), FrameFill(row.lpszBand, 0, 2)) << row.lpszBand;
    const int c = pPainter->GetGroupCaptionHeight();
    // Looks for at least one pixel of exactly the caption colour anywhere in the band, so the
    // check does not depend on where the glyphs fall.
    EXPECT_TRUE(canvas.Has(CRect(kGroup.left, kGroup.bottom - c, kGroup.right, kGroup.bottom), clrText))
        << row.lpszBody;
  }
}

TEST_F(RibbonGroupPictureTest, TheHighlightedGroupDrawsFrameOneAndTheSeparatorStandsAtItsRightEdge) {
  CKTRibbonGroup* pGroup = PlacedGroup(pTab, "");
  Canvas canvas(200, 120);
  pPainter->DrawGroup(canvas.dc(), pGroup);
  // Column 130 is the first one past the group's rectangle, so the separator is painted outside
  // the body.
  EXPECT_EQ(canvas.At(kGroup.right, kGroup.top + 40), FrameFill("RIBBONGROUPSEPARATOR", 0, 1));
  // Column 132 must still be bare, which limits the separator to two columns. The next check, at
  // row 96, shows that it also stops short of the group's bottom.
  EXPECT_EQ(canvas.At(kGroup.right + 2, kGroup.top + 40), kCanvas);
  EXPECT_EQ(canvas.At(kGroup.right, kGroup.bottom - 4), kCanvas);
  // An empty caption draws no text.
  EXPECT_FALSE(canvas.Has(kGroup, pPainter->GetGroupCaptionText()));
}

TEST_F(RibbonGroupPictureTest, ACollapsedGroupDrawsOnlyItsButton) {
  // AddGroup hands back a group of its own making, so a group of the test's class is built here
  // and put in with InsertAt. The test does not delete it.
  auto* pGroup = new CollapsibleGroup;
  pTab->GetGroups()->InsertAt(0, pGroup);
  pGroup->SetCaption("字体");
  pGroup->SetCollapsed(TRUE);
  pGroup->SetRect(kGroup.left, kGroup.top, kGroup.right, kGroup.bottom);
  Canvas canvas(200, 120);
  pPainter->DrawGroup(canvas.dc(), pGroup);
  // Searches the whole canvas, so a body drawn at any position fails. The check after it shows
  // that the sample point is still bare, so the colour found there later comes from the button.
  EXPECT_FALSE(canvas.Has(CRect(0, 0, 200, 120), FrameFill("RIBBONGROUPCLIENT", 0, 2)));
  EXPECT_EQ(canvas.At(kGroup.left + 3, BodyY()), kCanvas);
  CKTControl* pButton = pGroup->GetControlGroupPopup();
  // The samples below are measured from kGroup and mean something only if the popup button fills
  // the whole group, hence an assertion that stops the test.
  ASSERT_EQ(pButton->GetRect(), kGroup);
  pPainter->DrawReducedGroupButton(canvas.dc(), pButton, TRUE);
  EXPECT_EQ(canvas.At(kGroup.left + 3, BodyY()), FrameFill("RIBBONGROUPBUTTON", 0, 3));
  pButton->SetSelected(ktSelectedHot);
  // Drawn over the idle picture on the same canvas, so the hot frame has to cover the old one at
  // the sample point.
  pPainter->DrawReducedGroupButton(canvas.dc(), pButton, TRUE);
  EXPECT_EQ(canvas.At(kGroup.left + 3, BodyY()), FrameFill("RIBBONGROUPBUTTON", 1, 3));
  // A context tab's group has the coloured button.
  auto* pContextGroup = new CollapsibleGroup;
  pContextTab->GetGroups()->InsertAt(0, pContextGroup);
  pContextGroup->SetCollapsed(TRUE);
  pContextGroup->SetRect(kGroup.left, kGroup.top, kGroup.right, kGroup.bottom);
  // The canvas still holds the plain tab's hot button here, so the green picture must replace it.
  pPainter->DrawReducedGroupButton(canvas.dc(), pContextGroup->GetControlGroupPopup(), TRUE);
  EXPECT_EQ(canvas.At(kGroup.left + 3, BodyY()), FrameFill("CONTEXTTABGREENGROUPBUTTON", 0, 3));
}

// The sizes 19 and 20 sit on either side of the switch: up to 19 the icon gets a frame and starts
// 9 down, from 20 it has no frame and starts 4 down.
TEST_F(RibbonGroupPictureTest, ASmallIconSitsNineDownOnItsFrameAndALargeOneFourDown) {
  auto* pGroup = new CollapsibleGroup;
  pTab->GetGroups()->InsertAt(0, pGroup);
  pGroup->SetCollapsed(TRUE);
  pGroup->SetRect(kGroup.left, kGroup.top, kGroup.right, kGroup.bottom);
  CKTControl* pButton = pGroup->GetControlGroupPopup();
  const COLORREF clrIcon = RGB(10, 200, 30);
  const COLORREF clrIconFrame = FrameFill("RIBBONGROUPBUTTONICON", 0, 1);
  struct Row {
    int nSize;
    int nTop;  // the icon's first row under the button's top
    bool bIconFrame;
  } rows[] = {{16, 9, true}, {19, 9, true}, {20, 4, false}, {32, 4, false}};
  for (const Row& row : rows) {
    // Each size gets its own id, 41116 for 16 and 41132 for 32, so a lookup cannot return the icon
    // of an earlier row.
    const UINT nId = 41100 + row.nSize;
    CWindowDC screen(nullptr);
    CDC dcImage;
    dcImage.CreateCompatibleDC(&screen);
    CBitmap image;
    // Made compatible with the screen, not with dcImage: a new memory DC holds a monochrome
    // bitmap, and a bitmap compatible with that would lose the icon's colour.
    image.CreateCompatibleBitmap(&screen, row.nSize, row.nSize);
    CBitmap* pOldImage = dcImage.SelectObject(&image);
    dcImage.FillSolidRect(0, 0, row.nSize, row.nSize, clrIcon);
    dcImage.SetPixel(0, 0, RGB(255, 0, 255));  // the corner's colour is the transparent one
    // The bitmap is taken out of the DC before its handle is passed on, because GDI lets a bitmap
    // be selected into only one DC at a time.
    dcImage.SelectObject(pOldImage);
    pRibbon->GetImageManager()->SetIconsFromBitmap(static_cast<HBITMAP>(image.GetSafeHandle()), &nId, 1,
                                                   CSize(row.nSize, row.nSize), 0, FALSE);
    pButton->SetIconId(static_cast<int>(nId));
    CKTImageManagerIcon* pIcon = pButton->GetImage();
    ASSERT_NE(pIcon, nullptr);
    // The expected offsets belong to this exact size, so an icon that came back scaled has to stop
    // the test here.
    ASSERT_EQ(pIcon->GetWidth(), row.nSize);
    Canvas canvas(200, 120);
    pPainter->DrawReducedGroupButton(canvas.dc(), pButton, TRUE);
    // Column 70, the middle of the button, which passes through a centred icon of any of the four
    // sizes.
    const int x = kGroup.CenterPoint().x;
    // The two checks pin the icon's first row. For size 16, row 18 must not have the icon's colour
    // and row 19 must.
    EXPECT_NE(canvas.At(x, kGroup.top + row.nTop - 1), clrIcon) << row.nSize;
    EXPECT_EQ(canvas.At(x, kGroup.top + row.nTop), clrIcon) << row.nSize;
    // The frame's top row, 2 under the button's top (its border colour
    // there; its fill beside the icon).
    EXPECT_EQ(canvas.Has(CRect(kGroup.left, kGroup.top, kGroup.right, kGroup.top + 40), clrIconFrame),
              row.bIconFrame)
        << row.nSize;
  }
}

// A button's place in its row picks one of four pictures, and its state picks one of five frames.
// The first half varies the place, the second half the state of the middle button.
TEST_F(RibbonGroupPictureTest, GroupedRowsUseTheirEdgePicturesAndFiveFrames) {
  CKTRibbonGroup* pGroup = PlacedGroup(pTab, "段落");
  pGroup->SetControlsGrouping(TRUE);
  StateButton* pButtons[4];
  for (int i = 0; i < 4; ++i) {
    pButtons[i] = new StateButton;
    pGroup->AddControl(pButtons[i], 41200 + i);
    // Buttons 24 wide with gaps of 6: columns 10 to 33, 40 to 63, 70 to 93 and 100 to 123.
    pButtons[i]->SetRect(CRect(10 + 30 * i, 10, 34 + 30 * i, 34));
  }
  pButtons[0]->SetBeginGroup(TRUE);
  pButtons[3]->SetBeginGroup(TRUE);  // a row of three, then one alone
  // Returns the frame whose fill is found at the button's centre, -1 if something else is there,
  // and -2 if the painter declined to draw. The first match wins, so the frames of a picture need
  // different fills.
  auto frameOf = [&](CKTControl* pControl, const char* lpszImage) {
    Canvas canvas(200, 60);
    if (!pPainter->DrawGroupedButton(canvas.dc(), pControl)) return -2;
    const CPoint pt = pControl->GetRect().CenterPoint();
    for (int f = 0; f < 5; ++f)
      if (canvas.At(pt.x, pt.y) == FrameFill(lpszImage, f, 5)) return f;
    return -1;
  };
  EXPECT_EQ(frameOf(pButtons[0], "TOOLBARBUTTONSSPECIALLEFT"), 0);
  EXPECT_EQ(frameOf(pButtons[1], "TOOLBARBUTTONSSPECIALCENTER"), 0);
  // Button 2 is the right end because the button after it begins a new group.
  EXPECT_EQ(frameOf(pButtons[2], "TOOLBARBUTTONSSPECIALRIGHT"), 0);
  EXPECT_EQ(frameOf(pButtons[3], "TOOLBARBUTTONSSPECIALSINGLE"), 0);
  // A hidden control in between does not count: the first stays left.
  pButtons[1]->SetVisible(FALSE);
  EXPECT_EQ(frameOf(pButtons[0], "TOOLBARBUTTONSSPECIALLEFT"), 0);
  pButtons[1]->SetVisible(TRUE);

  CKTControl* p = pButtons[1];
  // The rows fix which state wins. Popped up beats hot (frame 3, not 1), and pressed with hot
  // beats checked (2, not 4). Pressed without hot gives only 1, while a pressed value of 2 gives
  // frame 2 even without hot.
  struct Row {
    BOOL bEnabled;
    BOOL bPopuped;
    int nChecked;
    int nSelected;
    int nPressed;
    int nFrame;
  } rows[] = {
      {FALSE, FALSE, 0, ktSelectedNone, 0, 0},        // disabled
      {FALSE, FALSE, 0, ktSelectedKeyForward, 0, 1},  // disabled, keyboard
      {TRUE, TRUE, 0, ktSelectedHot, 0, 3},           // popped up
      {TRUE, FALSE, 0, ktSelectedNone, 0, 0},        {TRUE, FALSE, 0, ktSelectedHot, 0, 1},
      {TRUE, FALSE, 0, ktSelectedHot, 1, 2},         {TRUE, FALSE, 0, ktSelectedNone, 1, 1},
      {TRUE, FALSE, 0, ktSelectedNone, 2, 2},  // its command runs
      {TRUE, FALSE, 1, ktSelectedHot, 1, 2},   // checked but pressed
      {TRUE, FALSE, 1, ktSelectedNone, 0, 3},  // checked
      {TRUE, FALSE, 1, ktSelectedHot, 0, 4},
  };
  for (const Row& row : rows) {
    // Every row sets all five states, so nothing carries over from the row before.
    p->SetEnabled(row.bEnabled);
    pButtons[1]->bPopuped = row.bPopuped;
    p->SetChecked(row.nChecked);
    p->SetSelected(row.nSelected);
    p->SetPressed(row.nPressed);
    EXPECT_EQ(frameOf(p, "TOOLBARBUTTONSSPECIALCENTER"), row.nFrame)
        << row.bEnabled << row.bPopuped << row.nChecked << row.nSelected << row.nPressed;
  }

  // Split-button popups and groups without grouping are the paint
  // manager's own.
  pGroup->SetControlsGrouping(FALSE);
  // The expected -2 means that DrawGroupedButton itself returned false, which is different from
  // drawing some other picture.
  EXPECT_EQ(frameOf(pButtons[0], "TOOLBARBUTTONSSPECIALLEFT"), -2);
}

// Goes in through the paint manager's DrawControlEntry instead of calling the ribbon painter, so
// it covers the handover between the two.
TEST_F(RibbonGroupPictureTest, TheCommandBarPainterLeavesAGroupedButtonsBackgroundToTheRibbon) {
  CKTRibbonGroup* pGroup = PlacedGroup(pTab, "段落");
  pGroup->SetControlsGrouping(TRUE);
  CKTControl* pButton = pGroup->AddControl(new StateButton, 41300);
  pButton->SetBeginGroup(TRUE);
  pButton->SetRect(CRect(10, 10, 34, 34));
  Canvas canvas(60, 60);
  pRibbon->GetPaintManager()->DrawControlEntry(canvas.dc(), pButton);
  EXPECT_EQ(canvas.At(22, 22), FrameFill("TOOLBARBUTTONSSPECIALSINGLE", 0, 5));
  // Without grouping the paint manager draws its own (nothing for an idle
  // button).
  pGroup->SetControlsGrouping(FALSE);
  // A second canvas is needed because the first already has the grouped picture at the sample
  // point.
  Canvas plain(60, 60);
  pRibbon->GetPaintManager()->DrawControlEntry(plain.dc(), pButton);
  EXPECT_EQ(plain.At(22, 22), kCanvas);
}

TEST_F(RibbonGroupPictureTest, ScrollButtonsDrawTheirFrameAndTheGlyphCentred) {
  CKTControl* pLeft = pRibbon->GetScrollLeftButton();
  pLeft->SetRect(CRect(10, 10, 22, 90));
  struct Row {
    int nSelected;
    int nPressed;
    int nFrame;
  } rows[] = {{ktSelectedNone, 0, 0}, {ktSelectedHot, 0, 1}, {ktSelectedHot, 1, 2}};
  for (const Row& row : rows) {
    pLeft->SetSelected(row.nSelected);
    pLeft->SetPressed(row.nPressed);
    Canvas canvas(40, 100);
    pPainter->DrawGroupsScrollButton(canvas.dc(), pLeft, TRUE);
    // Two columns in from the left edge and well above the middle, so only the frame shows here.
    // The next sample, (16, 50), is the exact centre of the button and falls on the glyph.
    EXPECT_EQ(canvas.At(12, 20), FrameFill("RIBBONGROUPSSCROLLLEFT", row.nFrame, 3)) << row.nFrame;
    EXPECT_EQ(canvas.At(16, 50), FrameFill("RIBBONGROUPSSCROLLLEFTGLYPH", row.nFrame, 3)) << row.nFrame;
  }
  // The button is the ribbon's own, so it is put back to idle after the table.
  pLeft->SetSelected(ktSelectedNone);
  pLeft->SetPressed(0);
}

TEST_F(RibbonGroupPictureTest, TheGroupsAreaAndAPopupsBackgroundFollowTheTabsContext) {
  Canvas canvas(300, 120);
  const CRect rc(0, 0, 300, 100);
  pPainter->FillGroupsArea(canvas.dc(), pTab, rc);
  EXPECT_EQ(canvas.At(150, 50), FrameFill("RIBBONGROUPS", 0, 1));
  pPainter->FillGroupsArea(canvas.dc(), pContextTab, rc);
  EXPECT_EQ(canvas.At(150, 50), FrameFill("CONTEXTTABGREENCLIENT", 0, 1));
  // A null tab counts as one without a context. The green fill came in between, so the plain
  // colour found here cannot be left over from the first call.
  pPainter->FillGroupsArea(canvas.dc(), nullptr, rc);
  EXPECT_EQ(canvas.At(150, 50), FrameFill("RIBBONGROUPS", 0, 1));

  CKTRibbonGroup* pPlain = PlacedGroup(pTab, "剪贴板");
  CKTRibbonGroup* pGreen = PlacedGroup(pContextTab, "图片");
  Canvas popup(600, 300);
  pPainter->FillGroupPopupBackground(popup.dc(), pPlain, pFrame);
  // The painter is given a window and not a rectangle, so the sample point comes from that
  // window's client area. Its centre has to lie inside the 600 by 300 canvas.
  CRect rcClient;
  pFrame->GetClientRect(&rcClient);
  const CPoint pt = rcClient.CenterPoint();
  EXPECT_EQ(popup.At(pt.x, pt.y), FrameFill("RIBBONGROUPPOPUPBACKGROUND", 0, 1));
  pPainter->FillGroupPopupBackground(popup.dc(), pGreen, pFrame);
  EXPECT_EQ(popup.At(pt.x, pt.y), FrameFill("CONTEXTTABGREENGROUPPOPUPBACKGROUND", 0, 1));
}

}  // namespace
}  // namespace ribbontest
