// The paint manager's options, factories, fonts and hosts, and the set-up
// the docking panes make on their two paint managers.
#include <gtest/gtest.h>

#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using TabPaintManager = TabFixture;
using PM = CKTTabPaintManager;

TEST_F(TabPaintManager, OptionsStartAtTheirDefaults) {
  // A newly made manager, so nothing set on pm can show among the defaults.
  CKTTabPaintManager* p = MakePaintManager();
  EXPECT_EQ(p->m_rcItemContentMargin, CRect(6, 0, 6, 0));
  EXPECT_EQ(p->m_nFixedTabLength, 70);
  EXPECT_EQ(p->m_nToolTipMode, ktTabToolTipTruncated);
  EXPECT_EQ(p->m_nDragOverSwitching, 2);
  EXPECT_EQ(p->m_szNavigateButton, CSize(14, 15));
  EXPECT_EQ(p->m_szIcon, CSize(16, 16));
  EXPECT_EQ(p->m_nTextFormat, (UINT)DT_VCENTER);
  // The flags are joined in one expression: it fails if one of them is off, but does not say
  // which.
  EXPECT_TRUE(p->m_bShowIcons && p->m_bEndEllipsis && p->m_bNoPrefix && p->m_bJustifyRows && p->m_bFocusRect &&
              p->m_bSelectOnButtonDown && p->m_bClipHeader && p->m_bShowTabs && p->m_bFillBackground);
  EXPECT_FALSE(p->m_bHotTracking || p->m_bBoldSelected || p->m_bStaticFrame || p->m_bCentreEllipsis ||
               p->m_bKeepSelectedRow || p->m_bInvertGradient);
  EXPECT_EQ(p->GetAppearance(), 0);
  EXPECT_EQ(p->GetColor(), ktTabColorDefault);
  EXPECT_NE(dynamic_cast<PM::CAppearanceSetPropertyPage*>(p->GetAppearanceSet()), nullptr);
  EXPECT_NE(dynamic_cast<PM::CColorSetDefault*>(p->GetColorSet()), nullptr);
}

// Compares the exact dynamic type, where dynamic_cast would also accept a derived set. The pointer
// must not be null. As a plain function it can stand in the table of cases below.
template <class T>
bool Is(PM::CAppearanceSet* s) {
  return typeid(*s) == typeid(T);
}

// Runs the factory over its styles and one unknown number. Style 42 gets the property-page set,
// yet GetAppearance still returns 42, so the number alone does not tell which set is installed.
TEST_F(TabPaintManager, AppearanceFactoryGivesEachStyleItsSetMarginsAndColours) {
  struct Case {
    int style;
    bool (*is)(PM::CAppearanceSet*);
    int colour;  // the default colour style it installs
    CRect margin;  // header margin, before any growth
    int spacing;
    // A mask of colour styles. The default colour of a row is one of its bits: 13 is 1 | 4 | 8 and
    // holds 1, 263 is 256 | 4 | 2 | 1 and holds 2. A new row has to keep to this.
    int supported;
  };
  const int base = 95;
  const Case cases[] = {
      {0, Is<PM::CAppearanceSetPropertyPage>, 1, CRect(2, 3, 6, 0), -2, 13},
      {1, Is<PM::CAppearanceSetPropertyPageSelected>, 1, CRect(2, 3, 6, 0), -2, 13},
      {2, Is<PM::CAppearanceSetPropertyPageFlat>, 1, CRect(2, 2, 4, 0), -2, 263},
      {3, Is<PM::CAppearanceSetPropertyPage2003>, 4, CRect(2, 3, 6, 0), -2, 1 | 4 | 16 | 64},
      {4, Is<PM::CAppearanceSetStateButtons>, 2, CRect(2, 2, 4, 2), 0, base},
      {5, Is<PM::CAppearanceSetVisualStudio>, 2, CRect(4, 2, 4, 0), -2, 7},
      {6, Is<PM::CAppearanceSetFlat>, 2, CRect(2, 2, 4, 0), -2, 263},
      {7, Is<PM::CAppearanceSetExcel>, 2, CRect(2, 3, 2, 0), -2, 263},
      {8, Is<PM::CAppearanceSetVisio>, 1, CRect(0, 0, 0, 0), -2, 5},
      {9, Is<PM::CAppearanceSetVisualStudio2005>, 4, CRect(2, 3, 6, 0), -2, 1 | 4 | 16 | 64},
      {10, Is<PM::CAppearanceSetPropertyPage2007>, 32, CRect(4, 1, 0, 0), -2, 32},
      {11, Is<PM::CAppearanceSetPropertyPageAccess2007>, 128, CRect(4, 1, 0, 0), -2, 128},
      {42, Is<PM::CAppearanceSetPropertyPage>, 1, CRect(2, 3, 6, 0), -2, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // A colour that no case installs, set anew each time round, so that a factory leaving the
    // colour alone would be noticed.
    pm->SetColor(ktTabColorVisualStudio2010);
    pm->SetAppearance(c.style);
    EXPECT_EQ(pm->GetAppearance(), c.style);
    PM::CAppearanceSet* pSet = pm->GetAppearanceSet();
    EXPECT_TRUE(c.is(pSet));
    // Installing an appearance replaces the colour set chosen before.
    EXPECT_EQ(pm->GetColor(), c.colour);
    EXPECT_EQ(pSet->m_pPaintManager, pm);
    // The field holds the fixed margin; GetHeaderMargin may add to it, as the sheet tabs show
    // below.
    EXPECT_EQ(pSet->m_rcHeaderMargin, c.margin);
    EXPECT_EQ(pSet->GetRowSpacing(), c.spacing);
    EXPECT_EQ(pSet->GetSupportedColorSets(), c.supported);
  }
  // The sheet tabs' margin grows by half the button height at both ends.
  pm->SetAppearance(ktTabAppearanceExcel);
  // The height is read from the set, since the growth depends on it. The halving drops a
  // remainder: a height of 17 would give 2 + 8 = 10 at both ends.
  int h = pm->GetAppearanceSet()->GetButtonHeightField();
  EXPECT_EQ(pm->GetAppearanceSet()->GetHeaderMargin(), CRect(2 + h / 2, 3, 2 + h / 2, 0));
}

TEST_F(TabPaintManager, ColourFactoryFallsBackToTheDefaultSet) {
  // The powers of two name sets; 3 and 0 do not. 3 is not taken as 1 and 2 together but falls back
  // to the default set, while GetColor still reports 3.
  const int styles[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 3, 0};
  for (int style : styles) {
    SCOPED_TRACE(style);
    PM::CColorSet* pSet = pm->SetColor(style);
    EXPECT_EQ(pm->GetColor(), style);
    EXPECT_EQ(pSet, pm->GetColorSet());
    EXPECT_EQ(pSet->m_pPaintManager, pm);
    // The exact type is compared, so a set derived from the default one would not count as the
    // fallback.
    bool isDefault = typeid(*pSet) == typeid(PM::CColorSetDefault);
    EXPECT_EQ(isDefault, style == 1 || style == 3 || style == 0);
  }
  EXPECT_NE(dynamic_cast<PM::CColorSetVisualStudio2010*>(pm->SetColor(256)), nullptr);
  EXPECT_NE(dynamic_cast<PM::CColorSetOffice2007Access*>(pm->SetColor(128)), nullptr);
  // A null set keeps the current one.
  PM::CColorSet* pCurrent = pm->GetColorSet();
  // Null is no way to clear a set: the call hands back the one in use, so a manager is not left
  // without one.
  EXPECT_EQ(pm->SetColorSet(nullptr), pCurrent);
  EXPECT_EQ(pm->SetAppearanceSet(nullptr), pm->GetAppearanceSet());
}

// A negative lfHeight is a character height, so "smaller" is meant by size: -9 becomes -11 for the
// vertical fonts, while -14 stays. Angles are in tenths of a degree: 2700 is 270 degrees, 900 is
// 90. The normal font keeps the -9 it was given.
TEST_F(TabPaintManager, VerticalFontsAreNeverSmallerThanElevenAndTheLogFontChangesInPlace) {
  LOGFONT lf = TestFont(-9);
  pm->SetFontIndirect(&lf, FALSE);
  LOGFONT normal{}, bold{}, vertical{}, verticalBold{};
  pm->GetFont()->GetLogFont(&normal);
  pm->GetBoldFont()->GetLogFont(&bold);
  pm->GetFont(TRUE)->GetLogFont(&vertical);
  pm->GetBoldFont(TRUE)->GetLogFont(&verticalBold);
  EXPECT_EQ(normal.lfHeight, -9);
  EXPECT_EQ(normal.lfWeight, FW_NORMAL);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  EXPECT_EQ(vertical.lfHeight, -11);
  EXPECT_EQ(vertical.lfEscapement, 2700);
  EXPECT_EQ(vertical.lfOrientation, 900);
  EXPECT_EQ(verticalBold.lfWeight, FW_BOLD);
  // The caller's LOGFONT now describes the vertical bold font.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // Bold captions make the normal fonts bold too.
  pm->m_bBoldNormal = TRUE;
  // The structure must be filled again, because the first call left it bold, turned and 11 high.
  lf = TestFont(-14);
  pm->SetFontIndirect(&lf, FALSE);
  pm->GetFont()->GetLogFont(&normal);
  pm->GetFont(TRUE)->GetLogFont(&vertical);
  EXPECT_EQ(normal.lfWeight, FW_BOLD);
  EXPECT_EQ(vertical.lfHeight, -14);
}

// The inset is added first, then the minimum applies, then the maximum; 0 means no limit. 30 with
// an inset of 2 + 3 is 35, which a minimum of 36 raises to 36. Had the minimum come first, the
// result would be 41.
TEST_F(TabPaintManager, ClampItemLengthAddsTheInsetAndTheMaximumWins) {
  struct Case {
    int length, min, max, insetLeft, insetRight, expected;
  };
  const Case cases[] = {
      {30, 50, 40, 0, 0, 40},  // both apply: the maximum wins
      {30, 50, 0, 0, 0, 50},   {30, 0, 20, 0, 0, 20},
      {30, 0, 0, 2, 3, 35},    {30, 36, 0, 2, 3, 36},
  };
  for (const Case& c : cases) {
    pm->m_rcItemInset = CRect(c.insetLeft, 0, c.insetRight, 0);
    EXPECT_EQ(pm->ClampItemLength(c.length, c.min, c.max), c.expected) << c.length << "," << c.min << "," << c.max;
  }
}

TEST_F(TabPaintManager, TextWidthStripsMnemonicsUnlessNoPrefix) {
  // The width is measured with the font selected in the device context, so the manager's font goes
  // in first. The old one is put back because a font should not be deleted while still selected.
  CFont* pOld = dc.SelectObject(pm->GetFont());
  // The ampersand marks the mnemonic and is not counted, leaving four characters; with DT_NOPREFIX
  // it is ordinary text and makes five.
  EXPECT_EQ(pm->GetTextWidth(&dc, "&File", 0), 4 * kCharWidth);
  EXPECT_EQ(pm->GetTextWidth(&dc, "&File", DT_NOPREFIX), 5 * kCharWidth);
  dc.SelectObject(pOld);
}

// Writes its number to a shared log when told to lay out, so the log shows who was refreshed and
// in what order. The log is not owned and must outlive the atom.
struct RecordingAtom : CKTTabManagerAtom {
  RecordingAtom(std::vector<int>* pLog, int n) : log(pLog), id(n) {}
  void Reposition() override { log->push_back(id); }
  std::vector<int>* log;
  int id;
};

TEST_F(TabPaintManager, PropertyChangesRefreshTheRegisteredHostsInOrder) {
  std::vector<int> log;
  RecordingAtom first(&log, 1), second(&log, 2), third(&log, 3);
  // Registered out of numerical order, so that 2, 1, 3 in the log can come from the order of
  // registration alone. The repeated call neither adds a second entry nor moves the first one.
  pm->AddAtom(&second);
  pm->AddAtom(&first);
  pm->AddAtom(&second);  // once only
  pm->AddAtom(&third);
  pm->SetLayout(ktTabLayoutFixed);
  EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
  log.clear();
  pm->RemoveAtom(&first);
  pm->SetPosition(ktTabPositionBottom);
  EXPECT_EQ(log, (std::vector<int>{2, 3}));
  EXPECT_EQ(pm->GetPosition(), ktTabPositionBottom);
  // The atoms are locals, so the last two are taken off before they go out of scope; pm would
  // otherwise keep pointers to them.
  pm->RemoveAtom(&second);
  pm->RemoveAtom(&third);
}

TEST_F(TabPaintManager, TheDockingSetUpOfTheTwoPaintManagers) {
  CKTTabPaintManager* containers = MakePaintManager();
  CKTTabPaintManager* autoHide = MakePaintManager();
  // Both managers are first moved off their defaults, one by appearance and one by colour, so the
  // loop at the end can tell a reset from a value that was never changed.
  containers->SetAppearance(ktTabAppearancePropertyPage2003);
  autoHide->SetColor(ktTabColorOffice2003);
  // The order of the arguments matters: the first gets the bottom, size-to-fit set-up, the second
  // the compressed one at the top without a client frame.
  CKTTabPaintManager::SetUpForDockingPanes(containers, autoHide);

  EXPECT_EQ(containers->GetLayout(), ktTabLayoutSizeToFit);
  EXPECT_EQ(containers->GetPosition(), ktTabPositionBottom);
  EXPECT_EQ(containers->m_nClientFrame, ktTabClientFrameSingleLine);
  EXPECT_FALSE(containers->m_bBoldSelected);
  EXPECT_EQ(containers->m_nToolTipMode, ktTabToolTipAlways);

  EXPECT_EQ(autoHide->GetLayout(), ktTabLayoutCompressed);
  EXPECT_EQ(autoHide->GetPosition(), ktTabPositionTop);
  EXPECT_EQ(autoHide->m_nClientFrame, ktTabClientFrameNone);
  EXPECT_FALSE(autoHide->m_bBoldSelected);
  EXPECT_TRUE(autoHide->m_bInvertGradient);
  EXPECT_FALSE(autoHide->m_bFillBackground);
  EXPECT_EQ(autoHide->m_nToolTipMode, ktTabToolTipTruncated);

  for (CKTTabPaintManager* p : {containers, autoHide}) {
    EXPECT_EQ(p->GetAppearance(), ktTabAppearancePropertyPage);
    EXPECT_EQ(typeid(*p->GetAppearanceSet()), typeid(PM::CAppearanceSetPropertyPage));
    EXPECT_EQ(p->GetColor(), ktTabColorDefault);
    EXPECT_EQ(typeid(*p->GetColorSet()), typeid(PM::CColorSetDefault));
  }
}

}  // namespace
}  // namespace tabtest
