// The ribbon paint manager: metrics, colour keys without a resource-image
// package, image names, its tab paint manager's set-up, the system theme's
// colours, the strip's appearance and colour sets, and the painter's life
// with its owning theme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/foundation/color_manager.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// Adds no set-up of its own: the tests make their own theme, and those that need a painter outside
// the theme build it on the stack.
class RibbonPaintManagerTest : public RibbonFixture {};

// A theme in the test face at a font height.
CKTPaintManager* ThemeWithFont(int nHeight) {
  // The caller holds the reference to the returned theme and has to end it with InternalRelease,
  // as the tests below do.
  CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeDefault);
  LOGFONT lf{};
  // A negative height asks GDI for the character height without internal leading, while a positive
  // one would mean the whole cell.
  lf.lfHeight = -nHeight;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  pTheme->SetCommandBarsFont(&lf, FALSE);
  // Runs after the font is set, so the theme's metrics are worked out from the new font.
  pTheme->RefreshMetrics();
  return pTheme;
}

// The font stays at 12 in every row and only the font-height option changes, so a different
// caption height can come only from the option.
TEST_F(RibbonPaintManagerTest, GroupCaptionHeightFollowsTheFontHeightOption) {
  struct Row {
    int nFontHeight;
    int nCaption;
  } rows[] = {
      {12, 17},  // 12 or less counts as 11: 11 × 144 / 96 = 16, raised to 17
      {11, 17},
      {16, 24},  // 16 × 1.5
      {20, 30},
  };
  for (const Row& row : rows) {
    CKTPaintManager* pTheme = ThemeWithFont(12);
    pTheme->SetFontHeight(row.nFontHeight);
    CKTRibbonPaintManager painter(pTheme);
    // This painter was built by the test and is not the one the theme hands out, so the test
    // refreshes it itself, after the option has been set.
    painter.RefreshMetrics();
    EXPECT_EQ(painter.GetGroupCaptionHeight(), row.nCaption) << row.nFontHeight;
    pTheme->InternalRelease();
  }
}

// The tab height is not the control height plus a constant: 22 gives 23, but 24 gives 26.
TEST_F(RibbonPaintManagerTest, TabHeightFollowsTheControlHeight) {
  struct Row {
    int nFont;
    int nControlHeight;
    int nTabHeight;
  } rows[] = {{12, 22, 23}, {18, 24, 26}};
  for (const Row& row : rows) {
    CKTPaintManager* pTheme = ThemeWithFont(row.nFont);
    // Checks the input of the row first. If the font gave another control height, the expected tab
    // height would mean nothing.
    ASSERT_EQ(pTheme->GetControlHeight(), row.nControlHeight);
    CKTRibbonPaintManager painter(pTheme);
    painter.RefreshMetrics();
    EXPECT_EQ(painter.GetControlHeight(), row.nControlHeight);
    EXPECT_EQ(painter.GetTabHeight(), row.nTabHeight);
    pTheme->InternalRelease();
  }
}

// Covers a painter that has no resource images to read from: colours report that there is none,
// while counts, spacings and margins still get usable values.
TEST_F(RibbonPaintManagerTest, WithoutAPackageEveryColourIsNoneAndValuesTakeTheirDefaults) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CKTRibbonPaintManager painter(pTheme);
  painter.RefreshMetrics();
  // All 32 bits set. An RGB value keeps its top byte at zero, so this can never be mistaken for a
  // real colour.
  const COLORREF kNone = (COLORREF)-1;
  EXPECT_EQ(painter.GetRibbonFace(), kNone);
  EXPECT_EQ(painter.GetRibbonInactiveFace(), kNone);
  EXPECT_EQ(painter.GetGroupCaptionText(), kNone);
  EXPECT_EQ(painter.GetFileButtonText(), kNone);
  EXPECT_EQ(painter.GetMinimizedFrameEdgeHighlight(), kNone);
  EXPECT_EQ(painter.GetMinimizedFrameEdgeShadow(), kNone);
  EXPECT_EQ(painter.GetRecentFileListEdgeShadow(), kNone);
  EXPECT_EQ(painter.GetRecentFileListEdgeHighlight(), kNone);
  CKTTabPaintManager::CColorSet* pColors = painter.GetTabPaintManager()->GetColorSet();
  // The set's members are objects that convert to COLORREF, so the cast picks out the value to
  // compare.
  EXPECT_EQ((COLORREF)pColors->m_clrNormalText, kNone);
  EXPECT_EQ((COLORREF)pColors->m_clrHotText, kNone);
  EXPECT_EQ((COLORREF)pColors->m_clrSelectedText, kNone);
  EXPECT_EQ(painter.GetFileButtonImageCount(), 3);
  EXPECT_EQ(painter.GetGroupSpacing(), 2);
  EXPECT_FALSE(painter.IsFlatFrame());
  EXPECT_EQ(painter.GetFileButtonMargin(), CRect(0, 0, 0, 0));
  EXPECT_GE(painter.GetCaptionHeight(), 18);
  // A missing image gives a null pointer and not an error, so code that draws with the result has
  // to test it.
  EXPECT_EQ(painter.LoadImage("RIBBONTAB"), nullptr);
  pTheme->InternalRelease();
}

// Colours 1 to 7 fill in the name. 0, and the values just outside the range, 8 and -1, give an
// empty string and not a name with a gap in it.
TEST_F(RibbonPaintManagerTest, ImageNamesTakeTheContextColourName) {
  struct Row {
    int nColor;
    const char* pszName;
  } rows[] = {
      {0, ""},
      {1, "CONTEXTTABBLUECLIENT"},
      {2, "CONTEXTTABYELLOWCLIENT"},
      {3, "CONTEXTTABGREENCLIENT"},
      {4, "CONTEXTTABREDCLIENT"},
      {5, "CONTEXTTABPURPLECLIENT"},
      {6, "CONTEXTTABCYANCLIENT"},
      {7, "CONTEXTTABORANGECLIENT"},
      {8, ""},
      {-1, ""},
  };
  for (const Row& row : rows)
    EXPECT_STREQ(CKTRibbonPaintManager::FormatImageName("CONTEXTTAB%sCLIENT", row.nColor), row.pszName) << row.nColor;
}

// There is no RefreshMetrics call here, so every setting checked below has to be in place once the
// constructor has run.
TEST_F(RibbonPaintManagerTest, TheTabPaintManagerIsSetUpForTheRibbon) {
  CKTPaintManager* pTheme = MakeTestTheme();
  // Set before the painter is built, because nothing later in this test would carry the theme's
  // flag over to the tab paint manager's m_bClearType.
  pTheme->m_bClearTypeText = TRUE;
  CKTRibbonPaintManager painter(pTheme);
  CKTTabPaintManager* pTabs = painter.GetTabPaintManager();
  ASSERT_NE(pTabs, nullptr);
  // Checks the real class of the set, not just that there is one. The static_cast further down
  // relies on it.
  EXPECT_NE(dynamic_cast<CKTRibbonPaintManager::CRibbonAppearanceSet*>(pTabs->GetAppearanceSet()), nullptr);
  EXPECT_NE(dynamic_cast<CKTRibbonPaintManager::CRibbonColorSet*>(pTabs->GetColorSet()), nullptr);
  EXPECT_EQ(pTabs->GetLayout(), ktTabLayoutSizeToFit);
  EXPECT_FALSE(pTabs->m_bFillBackground);
  EXPECT_TRUE(pTabs->m_bHotTracking);
  EXPECT_EQ(pTabs->m_nClientFrame, ktTabClientFrameSingleLine);
  EXPECT_FALSE(pTabs->m_bNoPrefix);
  // CRect takes left, top, right, bottom, so the inset is 2 above and below an item, and the
  // content margin on the next line is 4 at the left and right.
  EXPECT_EQ(pTabs->m_rcItemInset, CRect(0, 2, 0, 2));
  EXPECT_EQ(pTabs->m_rcItemContentMargin, CRect(4, 0, 4, 0));
  EXPECT_EQ(pTabs->m_nExtraItemLength, 21);
  EXPECT_FALSE(pTabs->m_bEndEllipsis);
  EXPECT_FALSE(pTabs->m_bFocusRect);
  EXPECT_EQ(pTabs->m_nToolTipMode, ktTabToolTipTruncated);
  EXPECT_TRUE(pTabs->m_bClearType);
  EXPECT_FALSE(pTabs->m_bClipHeader);
  auto* pSet = static_cast<CKTRibbonPaintManager::CRibbonAppearanceSet*>(pTabs->GetAppearanceSet());
  EXPECT_EQ(pSet->GetHeaderMargin(), CRect(0, 1, 0, 0));
  EXPECT_EQ(pSet->GetRowSpacing(), -2);
  EXPECT_TRUE(pSet->m_bSmoothCorners);
  EXPECT_FALSE(pSet->m_bSeparatorMode);
  EXPECT_TRUE(pSet->m_bShapeOnEveryTab);
  pTheme->InternalRelease();
}

// Asks for the same colours as the test without a package, but expects system colours where the
// plain painter has none.
TEST_F(RibbonPaintManagerTest, TheSystemThemeTakesTheSystemColours) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CKTRibbonSystemTheme painter(pTheme);
  painter.RefreshMetrics();
  EXPECT_EQ(painter.GetRibbonFace(), ToolkitColor(COLOR_BTNFACE));
  EXPECT_EQ(painter.GetMinimizedFrameEdgeShadow(), ToolkitColor(COLOR_BTNSHADOW));
  EXPECT_EQ(painter.GetMinimizedFrameEdgeHighlight(), ToolkitColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(painter.GetGroupCaptionText(), ToolkitColor(COLOR_BTNTEXT));
  EXPECT_EQ(painter.GetRecentFileListEdgeShadow(), ToolkitColor(COLOR_BTNSHADOW));
  EXPECT_EQ(painter.GetRecentFileListEdgeHighlight(), ToolkitColor(COLOR_BTNHIGHLIGHT));
  CKTTabPaintManager::CColorSet* pColors = painter.GetTabPaintManager()->GetColorSet();
  EXPECT_EQ((COLORREF)pColors->m_clrNormalText, ToolkitColor(COLOR_BTNTEXT));
  EXPECT_EQ((COLORREF)pColors->m_clrHotText, ToolkitColor(COLOR_BTNTEXT));
  EXPECT_EQ((COLORREF)pColors->m_clrSelectedText, ToolkitColor(COLOR_BTNTEXT));
  // Spacing and the flat-frame flag equal the plain painter's defaults: the system theme changes
  // the colours and leaves these alone.
  EXPECT_EQ(painter.GetGroupSpacing(), 2);
  EXPECT_FALSE(painter.IsFlatFrame());
  EXPECT_NE(painter.GetMarkupContext(), nullptr);
  pTheme->InternalRelease();
}

TEST_F(RibbonPaintManagerTest, TheColourSetRefreshesAsOffice2003AndTheRibbonKeysWin) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CKTRibbonPaintManager plain(pTheme);
  plain.RefreshMetrics();
  // The Office 2003 refresh ran: its faces are there.
  CKTTabPaintManager::CColorSetOffice2003 office;
  // This set is not installed in a tab paint manager, so it gets its pointer by hand, and it needs
  // it before RefreshMetrics. Using the painter's own tab manager keeps both sets on the same
  // source.
  office.m_pPaintManager = plain.GetTabPaintManager();
  office.RefreshMetrics();
  CKTTabPaintManager::CColorSet* pColors = plain.GetTabPaintManager()->GetColorSet();
  // These three colours have no ribbon key of their own, so they must still equal what the Office
  // 2003 refresh gives.
  EXPECT_EQ((COLORREF)pColors->m_clrSelectedFace, (COLORREF)office.m_clrSelectedFace);
  EXPECT_EQ((COLORREF)pColors->m_clrHeaderFace.clrStart, (COLORREF)office.m_clrHeaderFace.clrStart);
  EXPECT_EQ((COLORREF)pColors->m_clrDisabledText, (COLORREF)office.m_clrDisabledText);
  // The three caption keys overwrote its caption colours.
  EXPECT_NE((COLORREF)office.m_clrNormalText, (COLORREF)-1);
  // The Office set has a real colour here and the ribbon's set has none, so the ribbon's keys must
  // be applied after the Office refresh. In the other order the Office colour would remain.
  EXPECT_EQ((COLORREF)pColors->m_clrNormalText, (COLORREF)-1);
  CKTRibbonSystemTheme system(pTheme);
  system.RefreshMetrics();
  EXPECT_EQ((COLORREF)system.GetTabPaintManager()->GetColorSet()->m_clrSelectedText, ToolkitColor(COLOR_BTNTEXT));
  pTheme->InternalRelease();
}

// ---- The appearance and colour sets on a plain strip

class Strip : public CKTTabManager {
 public:
  // Keeps a plain pointer and does not own the paint manager. The tests declare the strip after
  // the painter, so the strip is destroyed first.
  explicit Strip(CKTTabPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}
  // The items are deleted here while this class's overrides are still in force. Once the base
  // destructor runs, virtual calls no longer reach them.
  ~Strip() override { DeleteAllItems(); }
  void Reposition() override {}
  CKTTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void RedrawControl(LPCRECT, BOOL) override {}
  // FALSE reports that no icon was drawn, and the size is left as it was.
  BOOL DrawIcon(CDC*, CPoint, CKTTabManagerItem*, BOOL, CSize&) const override { return FALSE; }
  // Sets the highlighted item directly, which takes the place of a mouse move over the strip.
  void Hot(CKTTabManagerItem* pItem) { m_pHighlighted = pItem; }

 private:
  CKTTabPaintManager* m_pPaintManager;
};

class RecordingDC : public CDC {
 public:
  struct Text {
    std::string text;
    UINT format;
  };
  std::vector<Text> texts;
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override {
    // Copies the text, so the record stays valid after the caller's buffer is gone. It reads up to
    // the terminating null and ignores nCount.
    texts.push_back({std::string(lpszString), nFormat});
    // The call is still passed on, so a DT_CALCRECT request really measures and fills in the
    // rectangle.
    return CDC::DrawText(lpszString, nCount, lpRect, nFormat);
  }
};

TEST_F(RibbonPaintManagerTest, TheTabRowIsTheTabHeightPlusOneWhateverTheItemMetricsAsk) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CKTRibbonPaintManager painter(pTheme);
  painter.RefreshMetrics();
  Strip strip(painter.GetTabPaintManager());
  // The 60 is far above the tab heights of 23 and 26 seen earlier, so a row height that took any
  // notice of it would show at once.
  strip.SetItemMetrics(CSize(0, 0), CSize(0, 60), CSize(0, 0));
  EXPECT_EQ(painter.GetTabPaintManager()->GetAppearanceSet()->GetButtonHeight(&strip), painter.GetTabHeight() + 1);
  pTheme->InternalRelease();
}

TEST_F(RibbonPaintManagerTest, MeasuringTextIsThePlainDrawTextCall) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CKTRibbonPaintManager painter(pTheme);
  painter.RefreshMetrics();
  Strip strip(painter.GetTabPaintManager());
  RecordingDC dc;
  // A null argument gives a memory DC that matches the screen, which is enough for measuring text
  // without a window.
  dc.CreateCompatibleDC(nullptr);
  CRect rc(0, 0, 100, 20);
  const UINT nFormat = DT_SINGLELINE | DT_CALCRECT;
  painter.GetTabPaintManager()->GetAppearanceSet()->DrawText(&dc, &strip, "开始", rc, nFormat);
  // Exactly one call with unchanged flags: measuring must not add a second pass or extra format
  // bits. The size is asserted first because the next line reads element 0.
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].format, nFormat);
  pTheme->InternalRelease();
}

TEST_F(RibbonPaintManagerTest, CaptionColourFollowsTheTabState) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CKTRibbonPaintManager painter(pTheme);
  painter.RefreshMetrics();
  CKTTabPaintManager::CColorSet* pColors = painter.GetTabPaintManager()->GetColorSet();
  // Written after the refresh, because a refresh sets the caption colours itself. The five values
  // all differ, so the result tells which member was used.
  pColors->m_clrDisabledText.SetStandardValue(RGB(1, 1, 1));
  pColors->m_clrSelectedText.SetStandardValue(RGB(2, 2, 2));
  pColors->m_clrHotText.SetStandardValue(RGB(3, 3, 3));
  pColors->m_clrNormalText.SetStandardValue(RGB(4, 4, 4));
  pColors->m_clrInactiveText.SetStandardValue(RGB(5, 5, 5));
  Strip strip(painter.GetTabPaintManager());
  CKTTabManagerItem* pSelected = strip.AddItem(0);
  CKTTabManagerItem* pHot = strip.AddItem(1);
  CKTTabManagerItem* pNormal = strip.AddItem(2);
  CKTTabManagerItem* pDisabled = strip.AddItem(3);
  strip.SetCurSel(0);
  strip.Hot(pHot);
  pDisabled->SetEnabled(FALSE);
  // The whole strip is made inactive, yet no row expects RGB(5, 5, 5), so a set that used the
  // inactive colour would fail.
  strip.SetActive(FALSE);  // no inactive state in the ribbon
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  struct Row {
    CKTTabManagerItem* pItem;
    COLORREF clr;
  } rows[] = {{pDisabled, RGB(1, 1, 1)}, {pSelected, RGB(2, 2, 2)}, {pHot, RGB(3, 3, 3)}, {pNormal, RGB(4, 4, 4)}};
  for (const Row& row : rows) {
    // The colour goes into the DC and is not returned, so the check reads it back from there.
    pColors->SetTextColor(&dc, row.pItem);
    EXPECT_EQ(dc.GetTextColor(), row.clr) << row.pItem->GetIndex();
  }
  pTheme->InternalRelease();
}

// ---- The painter's life with its theme

TEST_F(RibbonPaintManagerTest, TheDefaultThemeMakesTheSystemThemeOnceAndRefreshesIt) {
  CKTPaintManager* pTheme = MakeTestTheme();
  CCmdTarget* pFirst = pTheme->GetRibbonPaintManager();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CKTRibbonSystemTheme)));
  // A second request must return the same object, so the painter is made once and then kept by the
  // theme.
  EXPECT_EQ(pTheme->GetRibbonPaintManager(), pFirst);
  // GetRibbonPaintManager returns a CCmdTarget. This helper gives the same object as a ribbon
  // painter, so the ribbon's own methods can be called.
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(pTheme);
  ASSERT_EQ(pPainter, pFirst);
  // The owner's refresh reaches the painter: a font-height change shows.
  pTheme->SetFontHeight(20);
  // Nothing here calls RefreshMetrics: SetFontHeight on the theme has to bring its painter up to
  // date, and 20 × 1.5 gives 30.
  EXPECT_EQ(pPainter->GetGroupCaptionHeight(), 30);
  // Now the other way round: the painter's setter changes the option on its theme, and the caption
  // height falls back to the minimum of 17.
  pPainter->SetFontHeight(11);
  EXPECT_EQ(pTheme->GetFontHeight(), 11);
  EXPECT_EQ(pPainter->GetGroupCaptionHeight(), 17);
  // Released with the theme; the sanitizer sees a leak or a double release.
  pTheme->InternalRelease();
}

TEST_F(RibbonPaintManagerTest, TheOffice2007ThemeMakesTheImagePainterOnce) {
  CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeOffice2007);
  ASSERT_NE(pTheme, nullptr);
  CCmdTarget* pFirst = pTheme->GetRibbonPaintManager();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CKTRibbonPaintManager)));
  // The system theme is itself a kind of CKTRibbonPaintManager, so the check above would pass for
  // it too. This one tells the two apart.
  EXPECT_FALSE(pFirst->IsKindOf(RUNTIME_CLASS(CKTRibbonSystemTheme)));
  EXPECT_EQ(pTheme->GetRibbonPaintManager(), pFirst);
  pTheme->RefreshMetrics();
  // A refresh updates the painter in place, so pointers to it stay valid until the theme is
  // released.
  EXPECT_EQ(pTheme->GetRibbonPaintManager(), pFirst);
  pTheme->InternalRelease();
}

}  // namespace
}  // namespace ribbontest
