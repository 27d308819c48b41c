// Measuring controls and bar elements in the test face: a character is 6
// pixels wide, a line 12 high, the text height 18.
#include "toolkit/themes/paint_manager.h"
#include "toolkit/themes/tests/recording_theme.h"
#include "toolkit/themes/tests/themes_fixture.h"

namespace themetest {
namespace {

using PaintManagerLayout = ThemeFixture;

int TextWidth(const char* text) { return kCharWidth * static_cast<int>(strlen(text)); }

TEST_F(PaintManagerLayout, ToolbarButtonsMeasureTheirCaptionBesideOrWithoutTheIcon) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  AddIcon(pBar, 100);
  CKTControl* pIconAndCaption = AddControl(pBar, ktControlButton, 100, "Open");
  pIconAndCaption->SetStyle(ktButtonIconAndCaption);
  CKTControl* pCaptionOnly = AddControl(pBar, ktControlButton, 101, "Save as");
  CKTControl* pIconOnly = AddControl(pBar, ktControlButton, 100, "Open");  // automatic: the icon hides the caption
  const CSize szButton = pBar->GetButtonSize();
  ASSERT_EQ(szButton, CSize(22, 22));

  struct Row {
    const char* name;
    CKTControl* control;
    CSize size;
  } rows[] = {
      {"icon and caption", pIconAndCaption, CSize(TextWidth("Open") + szButton.cx + 3, std::max(22, 12 + 6))},
      {"caption only", pCaptionOnly, CSize(TextWidth("Save as") + 8, std::max(22, 12 + 6))},
      {"icon only", pIconOnly, szButton},
  };
  for (const Row& r : rows) EXPECT_EQ(r.control->GetSize(&dc), r.size) << r.name;

  // On a vertical bar the caption runs downwards, in the theme's vertical
  // font (of the default face, not the test face): its thickness is at
  // least the 22 of a button without an icon.
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft);
  CKTControl* pVertical = AddControl(pLeft, ktControlButton, 101, "Save as");
  const CSize szVertical = pVertical->GetSize(&dc);
  EXPECT_GE(szVertical.cx, 22);
  CFont* pOld = dc.SelectObject(theme->GetVerticalFont());
  const int nVerticalText = dc.GetTextExtent("Save as").cx;
  dc.SelectObject(pOld);
  EXPECT_EQ(szVertical.cy, nVerticalText + 8);

  // A fixed width or height replaces the measured one.
  pCaptionOnly->SetWidth(90);
  EXPECT_EQ(pCaptionOnly->GetSize(&dc), CSize(90, 22));
}

TEST_F(PaintManagerLayout, MenuBarTitlesReserveTheTriangleButDrawWithoutIt) {
  ThemeBar* pMenuBar = MakeBar(ktBarTypeMenuBar, ktBarTop);
  CKTControl* pFile = AddControl(pMenuBar, ktControlPopup, 0, "&File");
  // "&File" is four characters drawn; measuring reserves 8 + 2 for the
  // triangle (the caller selects the font).
  CFont* pOldFont = dc.SelectObject(theme->GetRegularFont());
  EXPECT_EQ(theme->DrawControlCaption(&dc, pFile, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE, TRUE),
            CSize(TextWidth("File") + 10, kFontHeight));
  dc.SelectObject(pOldFont);
  EXPECT_EQ(pFile->GetSize(&dc), CSize(TextWidth("File") + 10 + 6, kFontHeight + 6));

  // Drawn on the menu bar: centred, and no triangle.
  RecordingTheme* pRecorder = new RecordingTheme;
  UseTestFont(pRecorder);
  pRecorder->RefreshMetrics();
  pMenuBar->SetPaintManager(pRecorder);
  pFile->SetRect(CRect(0, 0, 40, 18));
  pFile->Draw(&dc);
  for (const std::string& call : pRecorder->calls) EXPECT_EQ(call.find("DrawControlPopupGlyph"), std::string::npos);
  // On a toolbar the triangle is drawn after the text.
  ThemeBar* pToolBar = MakeBar(ktBarTypeNormal, ktBarTop);
  pRecorder->InternalAddRef();
  pToolBar->SetPaintManager(pRecorder);
  CKTControl* pMenuButton = AddControl(pToolBar, ktControlPopup, 0, "&File");
  pMenuButton->SetRect(CRect(0, 0, 40, 18));
  pRecorder->calls.clear();
  pMenuButton->Draw(&dc);
  const int textLeft = (40 - (TextWidth("File") + 5)) / 2;
  EXPECT_NE(std::find(pRecorder->calls.begin(), pRecorder->calls.end(),
                      "DrawControlPopupGlyph(" + std::to_string(textLeft + TextWidth("File") + 5) + ",9)"),
            pRecorder->calls.end());
}

TEST_F(PaintManagerLayout, LargeButtonsAndCaptionsBelowIcons) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  AddIcon(pBar, 100);
  CKTControl* pLarge = AddControl(pBar, ktControlButton, 100, "Go");
  pLarge->SetStyle(ktButtonLarge);
  // Control height 22: 2 x 22 - 3 = 41 is below 42; icon 32 + split 27 + 7.
  EXPECT_EQ(pLarge->GetSize(&dc), CSize(42, 32 + 27 + 7));
  pLarge->SetCaption("A long caption");
  EXPECT_EQ(pLarge->GetSize(&dc).cx, std::max(TextWidth("A long"), TextWidth("caption")) + 5);

  // The bar asks for captions below icons.
  CKTControl* pBelow = AddControl(pBar, ktControlButton, 100, "Cut");
  pBar->SetShowTextBelowIcons(1);
  const CSize szButton = pBar->GetButtonSize();
  const int h = szButton.cy + kFontHeight;
  EXPECT_EQ(pBelow->GetSize(&dc), CSize(std::max(std::max(22, TextWidth("Cut") + 10), h), h));
}

TEST_F(PaintManagerLayout, SplitCaptionBreaksAtTheSpaceNearestTheMiddle) {
  struct Row {
    const char* caption;
    const char* line1;
    const char* line2;
  } rows[] = {
      {"Paste Special", "Paste", "Special"},
      {"Open", "Open", ""},
      {"A B", "A B", ""},  // half is 1
      {"Insert New Row", "Insert", "New Row"},
      {" Leading", " Leading", ""},  // a space only at the start
      {"粘贴 选择性", "粘贴", "选择性"},
  };
  for (const Row& r : rows) {
    CString line1, line2;
    CKTPaintManager::SplitCaption(r.caption, line1, line2);
    EXPECT_EQ(line1, CString(r.line1)) << r.caption;
    EXPECT_EQ(line2, CString(r.line2)) << r.caption;
  }
}

TEST_F(PaintManagerLayout, PopupRowsMeasureCaptionShortcutAndDescription) {
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup);
  CKTControl* pRow = AddControl(pPopup, ktControlButton, 100, "Open\tCtrl+O");
  const CSize szImageBox = theme->GetPopupBarImageSize(pPopup);
  // The default theme: the icon size plus 4, at least the text height.
  EXPECT_EQ(szImageBox, CSize(std::max(16 + 4, kTextHeight), std::max(16 + 4, kTextHeight)));
  const int g = theme->GetPopupBarGripperWidth(pPopup) - 1;
  EXPECT_EQ(g, szImageBox.cx);
  const int gap = theme->GetPopupTextGap();
  EXPECT_EQ(pRow->GetSize(&dc), CSize(TextWidth("Ctrl+O") + gap + TextWidth("Open") + g + 32, szImageBox.cy));

  // Caption only: the row is the text height high.
  pRow->SetStyle(ktButtonCaption);
  EXPECT_EQ(pRow->GetSize(&dc).cy, kTextHeight);

  // Caption and description: at least 19 pixels more than the caption and
  // two lines of description.
  pRow->SetStyle(ktButtonCaptionAndDescription);
  pRow->SetDescription("Opens a customer record");
  const CSize szDescribed = pRow->GetSize(&dc);
  EXPECT_GE(szDescribed.cy, 2 * kFontHeight + kFontHeight + 19);
  EXPECT_EQ(szDescribed.cx, std::max(TextWidth("Ctrl+O") + gap + TextWidth("Open") + g + 32,
                                     TextWidth("Opens a customer record") / 2 + gap + g + 32));

  // Grippers: none outside popups, doubled with the double gripper.
  ThemeBar* pToolBar = MakeBar(ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(theme->GetPopupBarGripperWidth(pToolBar), 0);
  pPopup->SetDoubleGripper(TRUE);
  EXPECT_EQ(theme->GetPopupBarGripperWidth(pPopup), 2 * szImageBox.cx + 1);
}

TEST_F(PaintManagerLayout, FieldControlsAndSplitParts) {
  // A combo box whose icon-title font has a space 11 high is 20 high with a
  // 15-pixel drop-down button (MulDiv(20, 9, 14) = 13 is below 14).
  EXPECT_EQ(theme->GetFieldControlHeight(11, TRUE), 20);
  EXPECT_EQ(CKTPaintManager::GetComboDropDownWidth(20), 15);
  EXPECT_EQ(theme->GetFieldControlHeight(11, FALSE), 18);
  EXPECT_EQ(theme->GetFieldControlHeight(16, TRUE), 23);
  EXPECT_EQ(CKTPaintManager::GetComboDropDownWidth(23), 16);
  theme->SetEditHeight(30);
  EXPECT_EQ(theme->GetFieldControlHeight(11, TRUE), 30);
  theme->SetEditHeight(0);

  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup);
  CKTControl* pSplit = AddControl(pBar, ktControlSplitButtonPopup, 0, "S");
  CKTControl* pPopupSplit = AddControl(pPopup, ktControlSplitButtonPopup, 0, "S");
  pSplit->SetRect(CRect(10, 0, 60, 22));
  pPopupSplit->SetRect(CRect(10, 0, 160, 22));
  EXPECT_EQ(theme->GetSplitButtonCommandRect(pSplit), CRect(10, 0, 48, 22));
  EXPECT_EQ(theme->GetSplitButtonCommandRect(pPopupSplit), CRect(10, 0, 140, 22));
  pSplit->SetStyle(ktButtonLarge);
  EXPECT_EQ(theme->GetSplitButtonCommandRect(pSplit), CRect(10, 0, 60, 22 - theme->GetSplitDropDownHeight()));
}

TEST_F(PaintManagerLayout, ImagesStretchKeepingTheirShapeAndAnImageWithoutWidthIsNone) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  AddIcon(pBar, 1, 0xFF000000, 16, 15);
  AddIcon(pBar, 2, 0xFF000000, 32, 16);
  CKTImageManagerIcon* pTall = pBar->GetImageManager()->GetImage(1, 16);
  CKTImageManagerIcon* pWide = pBar->GetImageManager()->GetImage(2, 32);
  ASSERT_NE(pTall, nullptr);
  ASSERT_NE(pWide, nullptr);
  EXPECT_EQ(CKTPaintManager::GetStretchedImageSize(nullptr, 16, 16), CSize(16, 16));
  EXPECT_EQ(CKTPaintManager::GetStretchedImageSize(pTall, 16, 16), CSize(16, 15));
  EXPECT_EQ(CKTPaintManager::GetStretchedImageSize(pWide, 16, 16), CSize(16, 8));
  EXPECT_EQ(CKTPaintManager::GetStretchedImageSize(pWide, 40, 10), CSize(20, 10));
  // An icon of no width (or no height) is no image: the size stays.
  CKTImageManagerIcon empty(3, 0, 16);
  CKTImageManagerIcon flat(4, 16, 0);
  EXPECT_EQ(CKTPaintManager::GetStretchedImageSize(&empty, 16, 16), CSize(16, 16));
  EXPECT_EQ(CKTPaintManager::GetStretchedImageSize(&flat, 24, 20), CSize(24, 20));
}

TEST_F(PaintManagerLayout, BarElementsMeasureTheirStripsAndRows) {
  // The floating caption strip is 18 high for a small caption font.
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 120, 60));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pFloating, FALSE), CSize(120 - 6, 18));
  // Docked bars get no caption from the base.
  ThemeBar* pDocked = MakeBar(ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(theme->CKTPaintManager::DrawCommandBarGripper(&dc, pDocked, FALSE), CSize(0, 0));

  // The expand row of a popup is 12 high, measured or drawn.
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup);
  CKTControl* pExpand = AddControl(pPopup, ktControlButton, 9150, nullptr);
  pExpand->SetRect(CRect(0, 0, 80, 12));
  EXPECT_EQ(theme->DrawSpecialControl(&dc, ktSpecialExpandRow, pExpand, pPopup, FALSE, nullptr), CSize(0, 12));
  EXPECT_EQ(theme->DrawSpecialControl(&dc, ktSpecialExpandRow, pExpand, pPopup, TRUE, nullptr), CSize(0, 12));

  // The expand button takes its place from the bar's size.
  CKTControl* pExpandButton = AddControl(pDocked, ktControlButton, 9148, nullptr);
  CSize szBar(200, 26);
  theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pExpandButton, pDocked, FALSE, &szBar);
  EXPECT_EQ(pExpandButton->GetRect(), CRect(187, 2, 198, 24));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft);
  CKTControl* pLeftExpand = AddControl(pLeft, ktControlButton, 9148, nullptr);
  szBar = CSize(26, 200);
  theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pLeftExpand, pLeft, FALSE, &szBar);
  EXPECT_EQ(pLeftExpand->GetRect(), CRect(2, 187, 24, 198));
}

}  // namespace
}  // namespace themetest
