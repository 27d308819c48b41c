// The ribbon system theme: its table of markup templates against the markup
// tests' copy, the quick-access shape's format, which template each piece
// renders in each state (a recording subclass), the pieces drawn without a
// template, the GDI glyphs' pixels, a text that does not parse, and the
// parsed trees kept from one drawing to the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/syscolor.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/ribbon_system_templates.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_markup_cache.h"
#include "toolkit/ribbon/ribbon_system_theme_templates.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"
#include "toolkit/ribbon/tests/ribbon_theme_canvas.h"

namespace ribbontest {
namespace {

// The template a text is: its number, 25 for any formatted quick-access
// shape, 0 for a text of none.
int TemplateOf(LPCSTR lpszText) {
  // Null text is recorded as 0 like any unknown text, so a rendering without a template still
  // shows in the list.
  if (!lpszText) return 0;
  for (int n = 1; n <= kKTRibbonSystemTemplateTotal; ++n)
    if (n != ktRibbonTemplateQuickAccessShape && std::strcmp(lpszText, KTGetRibbonSystemTemplate(n)) == 0)
      return n;
  // The quick-access shape's numbers change with its size, so it is recognised by its first 19
  // characters, the part before the first number that varies. The loop above leaves it out for the
  // same reason.
  return std::strncmp(lpszText, "<Path Data='M0 0 S ", 19) == 0 ? ktRibbonTemplateQuickAccessShape : 0;
}

// The system theme writing down the template of every rendering (and its
// rectangle) before rendering it.
class RecordingTheme : public CKTRibbonSystemTheme {
 public:
  // Refreshes at once, so a test can draw with a new painter without any further call.
  explicit RecordingTheme(CKTPaintManager* pOwner) : CKTRibbonSystemTheme(pOwner) { RefreshMetrics(); }
  // The base class's drawing methods reach this override through the virtual call, which is how a
  // test sees what DrawGroup or DrawRibbonTab chose. The call is noted first and then passed on,
  // so the pixels are still drawn.
  void RenderMarkup(CDC* pDC, CRect rc, LPCSTR lpszText) override {
    drawn.push_back(TemplateOf(lpszText));
    rects.push_back(rc);
    CKTRibbonSystemTheme::RenderMarkup(pDC, rc, lpszText);
  }
  // Swapping with an empty vector hands over the list and empties it, so each call returns just
  // the templates rendered since the previous one.
  std::vector<int> Take() {
    std::vector<int> out;
    out.swap(drawn);
    return out;
  }
  std::vector<int> drawn;
  // Take() does not empty this list. A test that indexes it from the front must clear it first, or
  // must not have rendered anything before; rects.back() is the latest rendering in any case.
  std::vector<CRect> rects;
};

// Protected state the tests set directly.
struct PopupAccess : CKTControlPopup {
  // Naming the member through the derived class passes the protected-access check, while the
  // pointer to member keeps the type of the class that declares it. It can therefore be applied to
  // any popup control without a cast.
  static void SetPopuped(CKTControlPopup* pControl, BOOL bPopup) {
    pControl->*(&PopupAccess::m_bPopup) = bPopup;
  }
};
struct GroupAccess : CKTRibbonGroup {
  // Works like PopupAccess above. It changes the flag alone and runs no layout.
  static void SetReduced(CKTRibbonGroup* pGroup, BOOL bReduced) {
    pGroup->*(&GroupAccess::m_bReduced) = bReduced;
  }
};

// A plain strip of ribbon tabs whose hot tab and focus a test sets.
class Strip : public CKTTabManager {
 public:
  // The paint manager is borrowed: it comes from the painter, which must outlive the strip.
  explicit Strip(CKTTabPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}
  // The strip disposes of the tabs that tests create with new and add to it. Doing so in this
  // destructor means the overrides below are still in force during the deletion.
  ~Strip() override { DeleteAllItems(); }
  // Left empty so that the rectangles a test sets on its tabs stay as they are.
  void Reposition() override {}
  CKTTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void RedrawControl(LPCRECT, BOOL) override {}
  BOOL DrawIcon(CDC*, CPoint, CKTTabManagerItem*, BOOL, CSize&) const override { return FALSE; }
  BOOL HasFocus() const override { return focus; }
  // Sets the highlighted item directly, without any mouse movement; null means that no tab is hot.
  void Hot(CKTTabManagerItem* pItem) { m_pHighlighted = pItem; }
  BOOL focus = FALSE;

 private:
  CKTTabPaintManager* m_pPaintManager;
};

class RibbonSystemThemeTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    theme = MakeTestTheme();
    // A painter separate from the one the ribbon uses itself, so layouts and repaints of the
    // ribbon add nothing to its record.
    painter = new RecordingTheme(theme);
  }
  // Undoes SetUp in reverse: the painter before the theme it was built on, and both before the
  // base fixture's own cleanup.
  void TearDown() override {
    painter->InternalRelease();
    theme->InternalRelease();
    RibbonFixture::TearDown();
  }
  // A shown ribbon frame with the tab 开始 and one group "组" holding
  // nButtons buttons 41001...; null when it cannot be made.
  CKTRibbonBar* MakeRibbon(int nButtons = 0) {
    RibbonFrame* pFrame = MakeRibbonFrame();
    CKTRibbonBar* pRibbon = pFrame ? RibbonOf(pFrame) : nullptr;
    if (!pRibbon) return nullptr;
    // Also fills the fixture's group member, which stays null in tests that do not call this
    // method.
    group = pRibbon->AddTab("开始", 1)->AddGroup("组");
    for (int i = 0; i < nButtons; ++i) group->Add(ktControlButton, 41001 + i);
    // Gives the tab, the group and its buttons their rectangles before a test reads them.
    pRibbon->RecalcLayoutNow();
    return pRibbon;
  }

  CKTPaintManager* theme = nullptr;
  RecordingTheme* painter = nullptr;
  CKTRibbonGroup* group = nullptr;
};

using Templates = std::vector<int>;

// A rectangle as text, compared so that a failure shows it.
std::string R(const CRect& rc) {
  // Four coordinates of up to 11 characters and 8 characters of punctuation make 52, which fits
  // with the final zero.
  char text[64];
  std::snprintf(text, sizeof(text), "(%ld, %ld, %ld, %ld)", static_cast<long>(rc.left),
                static_cast<long>(rc.top), static_cast<long>(rc.right), static_cast<long>(rc.bottom));
  return text;
}

// ---- The table

TEST(RibbonSystemTemplates, TheTableIsTheMarkupTestsDataByteForByte) {
  for (int n = 1; n <= kKTRibbonSystemTemplateTotal; ++n) {
    // EXPECT_STREQ accepts two null pointers as equal, so this rules out an entry absent from both
    // tables.
    ASSERT_NE(KTGetRibbonSystemTemplate(n), nullptr) << n;
    // Template numbers start at 1 and the array at 0, hence n - 1.
    EXPECT_STREQ(KTGetRibbonSystemTemplate(n), kKTRibbonSystemTemplates[n - 1]) << n;
  }
  EXPECT_EQ(kKTRibbonSystemTemplateTotal, kKTRibbonSystemTemplateCount);
  // Numbers just outside the range, 0 below and 28 above, give null instead of reading past the
  // table.
  EXPECT_EQ(KTGetRibbonSystemTemplate(0), nullptr);
  EXPECT_EQ(KTGetRibbonSystemTemplate(28), nullptr);
  // The quick-access shape formatted alike, at several sizes.
  const CSize sizes[] = {{60, 22}, {101, 21}, {1, 1}, {400, 0}};
  // The sizes include an odd height, a 1 x 1 box whose half height is 0, and a height of 0; both
  // formatters must round and lay out these cases alike.
  for (const CSize& sz : sizes) {
    char ours[512], theirs[512];
    ASSERT_GT(KTFormatRibbonQuickAccessShape(ours, sizeof(ours), sz.cx, sz.cy), 0);
    ASSERT_GT(KTFormatQuickAccessShape(theirs, sizeof(theirs), sz.cx, sz.cy), 0);
    EXPECT_STREQ(ours, theirs) << sz.cx << " x " << sz.cy;
  }
}

TEST(RibbonSystemTemplates, TheQuickAccessShapeTakesItsFourteenIntegers) {
  char text[512];
  ASSERT_GT(KTFormatRibbonQuickAccessShape(text, sizeof(text), 60, 22), 0);
  char expected[512];
  // Half the height, 11 for 60 x 22, is the width of each rounded end. The left curve ends at x =
  // 11, the right one starts at 60 - 11 = 49, and the two right-hand curves meet at y = 11.
  std::snprintf(
      expected, sizeof(expected),
      "<Path Data='M0 0 S %d %d %d %d L %d %d S %d %d %d %d l 0 0 S  %d %d %d %d Z' Stroke='#22FFFFFF' "
      "StrokeThickness='2' Fill='#44FFFFFF' ></Path>",
      11, 0, 11, 22, 49, 22, 60, 22, 60, 11, 60, 0, 49, 0);
  EXPECT_STREQ(text, expected);
  // An odd height halves downwards; a buffer too small gives -1 and an
  // empty text, never a cut one.
  ASSERT_GT(KTFormatRibbonQuickAccessShape(text, sizeof(text), 30, 13), 0);
  // 13 / 2 gives 6, so the left end reaches x = 6 and the right one starts at 30 - 6 = 24.
  EXPECT_NE(std::strstr(text, "S 6 0 6 13 L 24 13 S 30 13 30 6"), nullptr) << text;
  char small[40];
  // The result differs from snprintf, which would return the full length and leave the first 39
  // characters in the buffer. Callers can take any value above 0 as success.
  EXPECT_EQ(KTFormatRibbonQuickAccessShape(small, sizeof(small), 60, 22), -1);
  EXPECT_STREQ(small, "");
}

// ---- Rendering

TEST_F(RibbonSystemThemeTest, EveryTemplateChangesItsBox) {
  // Only asks that something is drawn for each number; the exact colours are pinned by the sheet
  // test.
  for (int n = 1; n <= kKTRibbonSystemTemplateTotal; ++n) {
    const BOOL bOrb = n >= ktRibbonTemplateOrb && n <= ktRibbonTemplateOrbPopuped;
    DibCanvas canvas(bOrb ? 46 : 60, bOrb ? 45 : 24, kGrey);
    const CRect rc(0, 0, canvas.w, canvas.h);
    // For the quick-access shape this is replaced below by a text formatted for the canvas.
    std::string text = KTGetRibbonSystemTemplate(n);
    if (n == ktRibbonTemplateQuickAccessShape) {
      char shape[512];
      ASSERT_GT(KTFormatRibbonQuickAccessShape(shape, sizeof(shape), rc.Width(), rc.Height()), 0);
      text = shape;
    }
    painter->RenderMarkup(canvas.Dc(), rc, text.c_str());
    EXPECT_GT(canvas.CountNot(kGrey), 0) << n;
  }
}

TEST_F(RibbonSystemThemeTest, ATextThatDoesNotParseDrawsNothing) {
  // In order: a tag cut off, an unknown element, text without markup, an empty text, and a
  // well-formed element with an unknown system brush followed by an unclosed one. The last must
  // not leave a part of itself drawn.
  const char* const texts[] = {"<Grid><Border Margin='1'", "<NoSuchElement Width='3'/>", "plain words", "",
                               "<Border Background='{x:Static SystemColors.NoSuchBrush}'/><Grid>"};
  for (const char* pszText : texts) {
    DibCanvas canvas(60, 24, kGrey);
    painter->RenderMarkup(canvas.Dc(), CRect(0, 0, 60, 24), pszText);
    EXPECT_EQ(canvas.CountNot(kGrey), 0) << pszText;
  }
  DibCanvas canvas(60, 24, kGrey);
  painter->RenderMarkup(canvas.Dc(), CRect(0, 0, 60, 24), nullptr);
  // With a null DC there is nowhere to draw, so this call only has to return; the canvas check
  // below speaks for the null text above.
  painter->RenderMarkup(nullptr, CRect(0, 0, 60, 24), KTGetRibbonSystemTemplate(1));
  EXPECT_EQ(canvas.CountNot(kGrey), 0);
}

// ---- Which template each piece renders

TEST_F(RibbonSystemThemeTest, TabsRenderByTheirState) {
  Strip strip(painter->GetTabPaintManager());
  CKTRibbonTab* pTab = new CKTRibbonTab;
  strip.AddItem(0, pTab);
  // Selected in the rows where pTab is not, so that the strip still has a selection.
  CKTRibbonTab* pOther = new CKTRibbonTab;
  strip.AddItem(1, pOther);
  // Placed by hand, since the strip does no layout of its own.
  pTab->SetRect(CRect(10, 0, 60, 24));
  DibCanvas canvas(80, 30, kGrey);
  // For the selected tab focus wins over hot, and hot over plain. For an unselected tab only hot
  // counts, and focus alone renders nothing.
  struct Row {
    BOOL bSelected, bHot, bFocus;
    Templates expected;
  } rows[] = {
      {TRUE, FALSE, TRUE, {ktRibbonTemplateTabSelectedFocused}},
      {TRUE, TRUE, TRUE, {ktRibbonTemplateTabSelectedFocused}},
      {TRUE, TRUE, FALSE, {ktRibbonTemplateTabSelectedHot}},
      {TRUE, FALSE, FALSE, {ktRibbonTemplateTabSelected}},
      {FALSE, TRUE, FALSE, {ktRibbonTemplateTabHot}},
      {FALSE, TRUE, TRUE, {ktRibbonTemplateTabHot}},  // focus without the selection
      {FALSE, FALSE, TRUE, {}},
      {FALSE, FALSE, FALSE, {}},
  };
  for (const Row& row : rows) {
    strip.SetSelectedItem(row.bSelected ? pTab : pOther);
    strip.Hot(row.bHot ? pTab : nullptr);
    strip.focus = row.bFocus;
    canvas.Clear(kGrey);
    painter->DrawRibbonTab(canvas.Dc(), pTab);
    EXPECT_EQ(painter->Take(), row.expected) << row.bSelected << row.bHot << row.bFocus;
    // The canvas is checked as well as the record, because a piece could be painted without going
    // through RenderMarkup.
    if (row.expected.empty()) {
      EXPECT_EQ(canvas.CountNot(kGrey), 0);
    } else {
      // Into the tab's rectangle deflated by (0, 1, -1, -1): its top a pixel
      // lower, its right and bottom a pixel further out.
      EXPECT_EQ(R(painter->rects.back()), R(CRect(10, 1, 61, 25)));
    }
  }
}

TEST_F(RibbonSystemThemeTest, AContextTabIsTheBasesDrawing) {
  Strip strip(painter->GetTabPaintManager());
  CKTRibbonTab* pTab = new CKTRibbonTab;
  strip.AddItem(0, pTab);
  pTab->SetContext(ktRibbonContextGreen, "图片工具");
  strip.SetSelectedItem(pTab);
  // Selected and hot without focus, an ordinary tab would render ktRibbonTemplateTabSelectedHot.
  // The empty record shows that the context is considered before these states.
  strip.Hot(pTab);
  DibCanvas canvas(80, 30, kGrey);
  painter->DrawRibbonTab(canvas.Dc(), pTab);
  EXPECT_EQ(painter->Take(), Templates{});
}

TEST_F(RibbonSystemThemeTest, TheReducedGroupButtonRendersByState) {
  CKTRibbonBar* pRibbon = MakeRibbon(1);
  ASSERT_TRUE(pRibbon);
  CKTRibbonGroupControlPopup* pButton = group->GetControlGroupPopup();
  // 42 x 66 is the size the button measures for itself with the test font.
  pButton->SetRect(CRect(0, 0, 42, 66));
  DibCanvas canvas(50, 70, kGrey);
  painter->DrawReducedGroupButton(canvas.Dc(), pButton, TRUE);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateReducedButton});
  pButton->SetSelected(ktSelectedHot);
  painter->DrawReducedGroupButton(canvas.Dc(), pButton, TRUE);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateReducedButtonSelected});
  // Sets the flag without opening a popup, and takes it back straight after the drawing. The
  // button is still hot from above, so this also shows that popped up wins over hot.
  PopupAccess::SetPopuped(pButton, TRUE);
  painter->DrawReducedGroupButton(canvas.Dc(), pButton, TRUE);
  PopupAccess::SetPopuped(pButton, FALSE);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateReducedButtonPopuped});
  EXPECT_EQ(R(painter->rects.back()), R(CRect(0, 0, 42, 66)));
  // Measuring renders nothing.
  painter->DrawReducedGroupButton(canvas.Dc(), pButton, FALSE);
  EXPECT_EQ(painter->Take(), Templates{});
}

TEST_F(RibbonSystemThemeTest, GroupedButtonsRenderByTheirPlaceInTheRow) {
  CKTRibbonBar* pRibbon = MakeRibbon(6);
  ASSERT_TRUE(pRibbon);
  // Grouping has to be on for any template to be rendered; the end of the test turns it off to
  // show that.
  group->SetControlsGrouping(TRUE);
  // Rows as a layout leaves them: [0 1 2 3] [4] [5]; 4 begins a group, 5
  // starts a row.
  for (int i = 0; i < 6; ++i) {
    group->GetAt(i)->SetBeginGroup(i == 4);
    group->GetAt(i)->SetWrap(i == 0 || i == 5);
  }
  DibCanvas canvas(300, 100, kGrey);
  // The place follows from the control and the next visible one. Control 0 starts a row and 1
  // continues it, so 0 is first; 3 is last because 4 begins a group; 4 stands alone between its
  // own group start and the row started by 5.
  const Templates expected[] = {{ktRibbonTemplateGroupedFirst},  {ktRibbonTemplateGroupedMiddle},
                                {ktRibbonTemplateGroupedMiddle}, {ktRibbonTemplateGroupedLast},
                                {ktRibbonTemplateButton},        {ktRibbonTemplateButton}};
  for (int i = 0; i < 6; ++i) {
    // FALSE comes back even though a template was rendered, so the result does not tell whether
    // anything was drawn.
    EXPECT_FALSE(painter->DrawGroupedButton(canvas.Dc(), group->GetAt(i)));
    EXPECT_EQ(painter->Take(), expected[i]) << i;
  }
  // A hidden control is not the next one: 3 looks past 4 to 5.
  group->GetAt(4)->SetVisible(FALSE);
  painter->DrawGroupedButton(canvas.Dc(), group->GetAt(3));
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateGroupedLast});
  // With 4 hidden and 5 no longer starting a row, 5 continues the row of 3, which turns 3 from
  // last into middle.
  group->GetAt(5)->SetWrap(FALSE);
  painter->DrawGroupedButton(canvas.Dc(), group->GetAt(3));
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateGroupedMiddle});

  // A selected control, or one of a group without grouping: nothing.
  group->GetAt(1)->SetSelected(ktSelectedHot);
  EXPECT_FALSE(painter->DrawGroupedButton(canvas.Dc(), group->GetAt(1)));
  group->GetAt(1)->SetSelected(ktSelectedNone);
  group->SetControlsGrouping(FALSE);
  // Control 2 is unselected and rendered as a middle one above, so only the grouping switch can
  // explain the empty record.
  EXPECT_FALSE(painter->DrawGroupedButton(canvas.Dc(), group->GetAt(2)));
  EXPECT_EQ(painter->Take(), Templates{});
}

TEST_F(RibbonSystemThemeTest, GroupsRenderTheirFrameAndCaptionUnlessReduced) {
  CKTRibbonBar* pRibbon = MakeRibbon(2);
  ASSERT_TRUE(pRibbon);
  DibCanvas canvas(400, 140, kGrey);
  const CRect rcGroup = group->GetRect();
  // An empty rectangle would make the caption comparison below meaningless.
  ASSERT_FALSE(rcGroup.IsRectEmpty());
  painter->DrawGroup(canvas.Dc(), group);
  // The outer parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces. The order matters: the frame goes down first and the caption over it.
  EXPECT_EQ(painter->Take(), (Templates{ktRibbonTemplateGroupFrame, ktRibbonTemplateGroupCaption}));
  // Index 1 is the caption because this painter has rendered nothing else before. The caption
  // takes the group's full width and the last GetGroupCaptionHeight() rows.
  EXPECT_EQ(R(painter->rects[1]), R(CRect(rcGroup.left, rcGroup.bottom - painter->GetGroupCaptionHeight(),
                                          rcGroup.right, rcGroup.bottom)));
  // Highlighting swaps both templates and adds a third, drawn last.
  pRibbon->HighlightGroup(group);
  painter->DrawGroup(canvas.Dc(), group);
  EXPECT_EQ(painter->Take(),
            (Templates{ktRibbonTemplateGroupFrameHighlighted, ktRibbonTemplateGroupCaptionHighlighted,
                       ktRibbonTemplateGroupHighlightInner}));
  pRibbon->HighlightGroup(nullptr);
  // A reduced group is only its popup button: no frame, no caption.
  GroupAccess::SetReduced(group, TRUE);
  canvas.Clear(kGrey);
  painter->DrawGroup(canvas.Dc(), group);
  GroupAccess::SetReduced(group, FALSE);
  EXPECT_EQ(painter->Take(), Templates{});
  EXPECT_EQ(canvas.CountNot(kGrey), 0);
}

TEST_F(RibbonSystemThemeTest, TheOrbRendersByStateInItsBox) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_TRUE(pRibbon);
  CKTControlPopup* pButton = pRibbon->AddSystemButton(42001);
  pRibbon->RecalcLayoutNow();
  const CRect rc = pButton->GetRect();
  ASSERT_FALSE(rc.IsRectEmpty());
  DibCanvas canvas(200, 120, kGrey);
  painter->DrawSystemButton(canvas.Dc(), pButton, rc);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateOrb});
  // The orb keeps its 46 x 45 size whatever the button's rectangle is, and is centred on it.
  const int nLeft = (rc.left + rc.right - 46) / 2, nTop = (rc.top + rc.bottom - 45) / 2;
  EXPECT_EQ(R(painter->rects.back()), R(CRect(nLeft, nTop, nLeft + 46, nTop + 45)));
  pButton->SetSelected(ktSelectedHot);
  painter->DrawSystemButton(canvas.Dc(), pButton, rc);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateOrbSelected});
  // The button is still hot, so the popped-up orb is shown to win over the hot one.
  PopupAccess::SetPopuped(pButton, TRUE);
  painter->DrawSystemButton(canvas.Dc(), pButton, rc);
  PopupAccess::SetPopuped(pButton, FALSE);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateOrbPopuped});
  pButton->SetSelected(ktSelectedNone);

  // Above the band: the orb keeps its place relative to the rectangle.
  painter->rects.clear();
  painter->DrawSystemButton(canvas.Dc(), pButton, CRect(0, -7, 40, 38));
  // (0 + 40 - 46) / 2 = -3 and (-7 + 38 - 45) / 2 = -7: negative coordinates are kept and not
  // moved to 0.
  EXPECT_EQ(R(painter->rects.back()), R(CRect(-3, -7, 43, 38)));
  painter->Take();
}

TEST_F(RibbonSystemThemeTest, AWideSystemButtonImageReplacesTheOrb) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_TRUE(pRibbon);
  CKTControlPopup* pButton = pRibbon->AddSystemButton(42001);
  pRibbon->RecalcLayoutNow();
  // A 48 x 32 picture in red for the button's id (its first pixel is the
  // transparent colour).
  DibCanvas picture(48, 32, 0xFF0000);
  // Keeps the transparent colour different from the red that is looked for at the end.
  picture.Set(0, 0, 0x00FF00);
  const UINT nId = 42001;
  // An image manager of the ribbon's own: the shared one keeps no picture
  // for other tests.
  pRibbon->SetImageManager(new CKTImageManager);
  // Detaching leaves the bitmap to the test, which deletes it once the image manager has been
  // given the picture.
  HBITMAP hBitmap = picture.Detach();
  ASSERT_TRUE(pRibbon->GetImageManager()->SetIconsFromBitmap(hBitmap, &nId, 1, CSize(48, 32), 0, FALSE));
  ::DeleteObject(hBitmap);
  ASSERT_TRUE(pButton->GetImage(32));
  // A size of 32 is asked for, yet the image keeps its width of 48. A width above 32 is what this
  // test relies on to have the picture take the orb's place.
  ASSERT_GT(pButton->GetImage(32)->GetWidth(), 32);
  const CRect rc = pButton->GetRect();
  DibCanvas canvas(200, 120, kGrey);
  painter->DrawSystemButton(canvas.Dc(), pButton, rc);
  EXPECT_EQ(painter->Take(), Templates{});
  const CPoint c = rc.CenterPoint();
  // The record only shows that no orb was rendered; the red centre shows that the picture was
  // drawn instead.
  EXPECT_EQ(canvas.At(c.x, c.y), 0xFF0000u);
}

// The ribbon always shows its caption (there is no switch for it), so the
// ordinary button is reached through the other half of the condition: no
// tabs.
TEST_F(RibbonSystemThemeTest, WithoutTabsTheSystemButtonIsAnOrdinaryButton) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_TRUE(pRibbon);
  CKTControlPopup* pButton = pRibbon->AddSystemButton(42001);
  pButton->SetCaption("文件");
  pRibbon->SetTabsVisible(FALSE);
  pRibbon->RecalcLayoutNow();
  // Confirms that the caption is still shown, so that the missing tabs are the only reason for the
  // ordinary button.
  ASSERT_TRUE(pRibbon->IsCaptionVisible());
  // Hot, so that an ordinary button has a visible state to draw and compare.
  pButton->SetSelected(ktSelectedHot);
  const CRect rc = pButton->GetRect();
  DibCanvas ours(200, 120, kGrey), ordinary(200, 120, kGrey);
  painter->DrawSystemButton(ours.Dc(), pButton, rc);
  EXPECT_EQ(painter->Take(), Templates{});
  // The owner theme's own drawing of the same control is the reference; the system button must
  // match it pixel for pixel.
  theme->DrawControl(ordinary.Dc(), pButton, TRUE);
  // Two blank canvases would also be equal, so something must have been drawn.
  EXPECT_GT(ours.CountNot(kGrey), 0);
  EXPECT_TRUE(ours.SameAs(ordinary));
  pButton->SetSelected(ktSelectedNone);
}

TEST_F(RibbonSystemThemeTest, CaptionBarsRenderByActivityWithTheQuickAccessShape) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_TRUE(pRibbon);
  DibCanvas canvas(700, 160, kGrey);
  // No quick-access control is visible yet: no shape.
  painter->DrawFrameCaptionBar(canvas.Dc(), pRibbon, TRUE);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateCaptionActive});
  EXPECT_EQ(R(painter->rects.back()), R(pRibbon->GetCaptionRect()));

  CKTControl* pCopy = new CKTControlButton;
  pCopy->SetID(41001);
  pRibbon->GetQuickAccessControls()->Append(pCopy);
  // The appended control has to be laid out before the quick-access rectangle is read.
  pRibbon->RecalcLayoutNow();
  const CRect rcQuickAccess = pRibbon->GetQuickAccessRect();
  painter->rects.clear();
  painter->DrawFrameCaptionBar(canvas.Dc(), pRibbon, FALSE);
  EXPECT_EQ(painter->Take(), (Templates{ktRibbonTemplateCaptionInactive, ktRibbonTemplateQuickAccessShape}));
  // The shape reaches 14 pixels to the left of the controls and ends 3 short of their right edge.
  // It starts 4 pixels below their top and ends at the quick-access height.
  EXPECT_EQ(R(painter->rects.back()),
            R(CRect(rcQuickAccess.left - 14, rcQuickAccess.top + 4, rcQuickAccess.right - 3,
                    rcQuickAccess.top + pRibbon->GetQuickAccessHeight())));
  painter->rects.clear();
  painter->DrawFrameCaptionBar(canvas.Dc(), pRibbon, TRUE);
  // The activity flag selects only the band; the shape is the same template in both cases.
  EXPECT_EQ(painter->Take(), (Templates{ktRibbonTemplateCaptionActive, ktRibbonTemplateQuickAccessShape}));

  // The ribbon's own caption band: one pixel higher, the shape inside it.
  painter->rects.clear();
  painter->DrawCaptionBar(canvas.Dc(), pRibbon);
  EXPECT_EQ(painter->Take(), (Templates{ktRibbonTemplateCaptionActive, ktRibbonTemplateQuickAccessShape}));
  CRect rcBand = pRibbon->GetCaptionRect();
  rcBand.top -= 1;
  EXPECT_EQ(R(painter->rects[0]), R(rcBand));
  // Here the top and bottom do not depend on rcQuickAccess.top: the shape runs from 2 to the
  // quick-access height less 2, while left and right are as in the frame's caption.
  EXPECT_EQ(R(painter->rects[1]), R(CRect(rcQuickAccess.left - 14, 2, rcQuickAccess.right - 3,
                                          pRibbon->GetQuickAccessHeight() - 2)));

  // Hidden, or below the ribbon: no shape.
  pRibbon->ShowQuickAccessBelowRibbon(TRUE);
  painter->DrawCaptionBar(canvas.Dc(), pRibbon);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateCaptionActive});
  // Moved back above the ribbon first, so that the next drawing tests the hidden state alone.
  pRibbon->ShowQuickAccessBelowRibbon(FALSE);
  pRibbon->ShowQuickAccess(FALSE);
  painter->DrawCaptionBar(canvas.Dc(), pRibbon);
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateCaptionActive});
}

TEST_F(RibbonSystemThemeTest, TheOtherPiecesRenderTheirTemplates) {
  CKTRibbonBar* pRibbon = MakeRibbon(1);
  ASSERT_TRUE(pRibbon);
  DibCanvas canvas(700, 200, kGrey);
  painter->FillGroupsArea(canvas.Dc(), pRibbon->GetSelectedTab(), CRect(0, 30, 600, 120));
  EXPECT_EQ(painter->Take(), Templates{ktRibbonTemplateGroupsArea});
  CKTControl* pControl = group->GetAt(0);
  pControl->SetRect(CRect(10, 10, 20, 70));
  painter->DrawGroupsScrollButton(canvas.Dc(), pControl, TRUE);
  painter->DrawGroupsScrollButton(canvas.Dc(), pControl, FALSE);
  // Both buttons are drawn before one Take(), so the record also shows that TRUE stands for left
  // and FALSE for right.
  EXPECT_EQ(painter->Take(), (Templates{ktRibbonTemplateScrollLeft, ktRibbonTemplateScrollRight}));
  pControl->SetRect(CRect(10, 10, 110, 32));
  painter->DrawSystemPopupBarButton(canvas.Dc(), pControl);
  pControl->SetSelected(ktSelectedHot);
  painter->DrawSystemPopupBarButton(canvas.Dc(), pControl);
  pControl->SetSelected(ktSelectedNone);
  EXPECT_EQ(painter->Take(), (Templates{ktRibbonTemplateButton, ktRibbonTemplateButtonSelected}));
  // These four pieces are painted without markup, which leaves the record empty; their pixels are
  // checked in the glyph tests below.
  painter->FillRibbonBar(canvas.Dc(), pRibbon);
  painter->DrawGroupOptionButton(canvas.Dc(), pControl, TRUE);
  painter->DrawQuickAccessCustomizeButton(canvas.Dc(), pControl);
  painter->DrawQuickAccessMoreButton(canvas.Dc(), pControl);
  EXPECT_EQ(painter->Take(), Templates{});
}

TEST_F(RibbonSystemThemeTest, TheSystemPopupIsItsBandsWithTheSecondColumnFilled) {
  CKTRibbonBar* pRibbon = MakeRibbon();
  ASSERT_TRUE(pRibbon);
  CKTControlPopup* pButton = pRibbon->AddSystemButton(42001);
  CKTCommandBar* pPopup = pButton->GetCommandBar();
  ASSERT_TRUE(pPopup);
  pPopup->GetControls()->AddByType(ktControlButton, 41001);
  pPopup->GetControls()->AddByType(ktControlButton, 41002);
  pRibbon->RecalcLayoutNow();
  // Opening the popup through the ribbon gives it a real window, which FillSystemPopupBar needs:
  // at the end of the test the same call without a window renders nothing.
  ASSERT_TRUE(pRibbon->SetPopupControl(pButton->GetIndex(), FALSE));
  ASSERT_TRUE(pPopup->GetSafeHwnd());
  CRect rcClient;
  pPopup->GetClientRect(&rcClient);
  // The second control starts a column: its column is filled.
  CKTControl* pSecond = pPopup->GetControls()->GetAt(1);
  // The wrap flag and the row rectangle are set by hand, so the filled column has a known place
  // whatever the popup's layout gave.
  pSecond->SetWrap(TRUE);
  const CRect rcColumn(rcClient.right - 30, 20, rcClient.right - 10, 40);
  pSecond->SetRowRect(rcColumn);
  DibCanvas canvas(rcClient.Width() + 10, rcClient.Height() + 10, kGrey);
  painter->FillSystemPopupBar(canvas.Dc(), pPopup);
  const Templates drawn = painter->Take();
  // Reading drawn[0] and rects[0] below needs at least one rendering.
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0], ktRibbonTemplateSystemPopup);
  EXPECT_EQ(R(painter->rects[0]), R(rcClient));
  // Two pixels inside the column's corner, clear of its edge.
  EXPECT_EQ(canvas.At(rcColumn.left + 2, rcColumn.top + 2), Px(ToolkitColor(30)));
  // -1 closes the popup and its window with it, which the next check confirms.
  pRibbon->SetPopupControl(-1, FALSE);
  // Without a window there is nothing to fill.
  ASSERT_FALSE(pPopup->GetSafeHwnd());
  painter->FillSystemPopupBar(canvas.Dc(), pPopup);
  painter->FillMorePopupToolBar(canvas.Dc(), pPopup);
  EXPECT_EQ(painter->Take(), Templates{});
}

// ---- Measures

TEST_F(RibbonSystemThemeTest, TheReducedButtonMeasuresFromTheControlHeight) {
  CKTRibbonBar* pRibbon = MakeRibbon(1);
  ASSERT_TRUE(pRibbon);
  CKTRibbonGroupControlPopup* pButton = group->GetControlGroupPopup();
  CClientDC dc(pRibbon);
  // The test face: a control height of 22 gives 41, raised to 42.
  ASSERT_EQ(theme->GetControlHeight(), 22);
  // The height is three control heights, 3 * 22 = 66. Measuring and drawing must return the same
  // size, or a layout would not match what is painted.
  EXPECT_EQ(painter->DrawReducedGroupButton(&dc, pButton, FALSE), CSize(42, 66));
  EXPECT_EQ(painter->DrawReducedGroupButton(&dc, pButton, TRUE), CSize(42, 66));
  // A larger face: 2 x the control height - 3.
  CKTPaintManager* pLarge = CKTPaintManager::CreateTheme(ktThemeDefault);
  LOGFONT lf{};
  // A negative height asks GDI for the character height, without the internal leading.
  lf.lfHeight = -24;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  pLarge->SetCommandBarsFont(&lf, FALSE);
  // The control height is read after this refresh, when the new font has been taken into account.
  pLarge->RefreshMetrics();
  const int nHeight = pLarge->GetControlHeight();
  // From 23 upwards 2 * nHeight - 3 is at least 43, past the minimum of 42, so the formula itself
  // is tested and not the minimum.
  ASSERT_GT(nHeight, 22);
  {
    // Lives on the stack in a block of its own, so that it is gone before the theme it was built
    // on is released.
    RecordingTheme large(pLarge);
    EXPECT_EQ(large.DrawReducedGroupButton(&dc, pButton, TRUE), CSize(2 * nHeight - 3, 3 * nHeight));
  }
  pLarge->InternalRelease();
  // A long caption widens the measure to its two lines + 5.
  group->SetCaption("一个很长很长的组标题");
  pButton->SetCaption("一个很长很长的组标题");
  const CSize sz = painter->DrawReducedGroupButton(&dc, pButton, FALSE);
  EXPECT_GT(sz.cx, 42);
  // Only the width follows the caption; the height stays at three control heights.
  EXPECT_EQ(sz.cy, 66);
  // The same 15 x 14 that the option button's glyph test uses for its rectangle.
  EXPECT_EQ(painter->DrawGroupOptionButton(&dc, pButton, FALSE), CSize(15, 14));
}

// ---- Glyph pixels

TEST_F(RibbonSystemThemeTest, QuickAccessAndScrollGlyphsAreInTheButtonColours) {
  CKTRibbonBar* pRibbon = MakeRibbon(1);
  ASSERT_TRUE(pRibbon);
  const uint32_t light = Px(::GetSysColor(COLOR_BTNHIGHLIGHT)), text = Px(::GetSysColor(COLOR_BTNTEXT));
  CKTControl* pControl = group->GetAt(0);
  pControl->SetRect(CRect(20, 20, 34, 42));
  // The rectangle's centre is (27, 31), and the glyph pixels below are given as offsets from it.
  const CPoint c = pControl->GetRect().CenterPoint();
  // Lambdas without captures convert to this plain function pointer, so one loop can run all four
  // drawings. In the customise glyph the light pixels lie one row below the dark ones; the scroll
  // arrows have their tip one pixel from the centre on the side they point to.
  struct Row {
    const char* name;
    void (*draw)(RecordingTheme*, CDC*, CKTControl*);
    std::vector<std::pair<CPoint, uint32_t>> pixels;
  } rows[] = {
      {"customise",
       [](RecordingTheme* p, CDC* pDC, CKTControl* pC) { p->DrawQuickAccessCustomizeButton(pDC, pC); },
       {{{c.x - 2, c.y - 2}, light},
        {{c.x + 2, c.y - 2}, light},
        {{c.x - 2, c.y - 3}, text},
        {{c.x + 2, c.y - 3}, text},
        {{c.x, c.y + 3}, light},
        {{c.x, c.y}, text},
        {{c.x, c.y + 2}, text}}},
      {"more",
       [](RecordingTheme* p, CDC* pDC, CKTControl* pC) { p->DrawQuickAccessMoreButton(pDC, pC); },
       {{{c.x - 3, c.y - 2}, light},
        {{c.x - 1, c.y}, light},
        {{c.x + 1, c.y - 2}, light},
        {{c.x + 3, c.y}, light},
        {{c.x - 3, c.y - 1}, text},
        {{c.x - 2, c.y}, text},
        {{c.x + 1, c.y + 1}, text},
        {{c.x + 2, c.y}, text}}},
      {"scroll left",
       [](RecordingTheme* p, CDC* pDC, CKTControl* pC) { p->DrawGroupsScrollButton(pDC, pC, TRUE); },
       {{{c.x - 1, c.y}, text}, {{c.x + 1, c.y - 2}, text}, {{c.x + 1, c.y + 2}, text}}},
      {"scroll right",
       [](RecordingTheme* p, CDC* pDC, CKTControl* pC) { p->DrawGroupsScrollButton(pDC, pC, FALSE); },
       {{{c.x - 1, c.y - 2}, text}, {{c.x + 1, c.y}, text}, {{c.x - 1, c.y + 2}, text}}},
  };
  for (const Row& row : rows) {
    // A fresh canvas for each glyph, since they are all drawn at the same place.
    DibCanvas canvas(60, 60, kGrey);
    row.draw(painter, canvas.Dc(), pControl);
    for (const auto& pixel : row.pixels)
      EXPECT_EQ(canvas.At(pixel.first.x, pixel.first.y), pixel.second)
          << row.name << " at " << pixel.first.x - c.x << ", " << pixel.first.y - c.y;
  }
}

TEST_F(RibbonSystemThemeTest, TheOptionButtonGlyphIsBlackWithAWhiteEdge) {
  CKTRibbonBar* pRibbon = MakeRibbon(1);
  ASSERT_TRUE(pRibbon);
  CKTControl* pControl = group->GetAt(0);
  pControl->SetRect(CRect(10, 10, 25, 24));
  DibCanvas canvas(40, 40, kGrey);
  painter->DrawGroupOptionButton(canvas.Dc(), pControl, TRUE);
  // A 6 x 8 box centred in the button: (35 - 6) / 2 = 14 after rounding down, and (34 - 8) / 2 =
  // 13. The offsets below count from this corner, and the white edge reaches beyond the box, as at
  // (7, 7).
  const int x = (10 + 25 - 6) / 2, y = (10 + 24 - 8) / 2;
  const struct {
    int dx, dy;
    uint32_t color;
  } pixels[] = {{0, 0, 0},        {0, 4, 0},        {5, 0, 0},        {3, 3, 0},        {6, 6, 0},
                {5, 5, 0},        {1, 1, 0xFFFFFF}, {1, 4, 0xFFFFFF}, {5, 1, 0xFFFFFF}, {4, 7, 0xFFFFFF},
                {7, 7, 0xFFFFFF}, {7, 3, 0xFFFFFF}, {4, 3, 0xFFFFFF}};
  for (const auto& pixel : pixels)
    EXPECT_EQ(canvas.At(x + pixel.dx, y + pixel.dy), pixel.color) << pixel.dx << ", " << pixel.dy;
}

TEST_F(RibbonSystemThemeTest, TheBarIsTheFaceWithTheMinimizedEdgeWhenTheGroupsAreHidden) {
  CKTRibbonBar* pRibbon = MakeRibbon(1);
  ASSERT_TRUE(pRibbon);
  CRect rc;
  pRibbon->GetClientRect(&rc);
  DibCanvas canvas(rc.Width(), rc.Height(), kGrey);
  painter->FillRibbonBar(canvas.Dc(), pRibbon);
  const uint32_t face = Px(::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(canvas.At(5, 5), face);
  // With the groups shown the face runs down to the last row, without an edge.
  EXPECT_EQ(canvas.At(5, rc.bottom - 1), face);
  pRibbon->SetGroupsVisible(FALSE);
  // Read again after the change, because the points below count from the bottom of the bar as it
  // is now.
  pRibbon->GetClientRect(&rc);
  DibCanvas minimized(rc.Width(), rc.Height(), kGrey);
  painter->FillRibbonBar(minimized.Dc(), pRibbon);
  // The edge is two rows: shadow, then highlight as the very last one. The row above them is plain
  // face again.
  EXPECT_EQ(minimized.At(5, rc.bottom - 2), Px(::GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(minimized.At(5, rc.bottom - 1), Px(::GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(minimized.At(5, rc.bottom - 3), face);
}

// ---- Kept trees

// The text of template n, the quick-access shape formatted for the size.
std::string TemplateText(int n, CSize sz) {
  if (n != ktRibbonTemplateQuickAccessShape) return KTGetRibbonSystemTemplate(n);
  char shape[512];
  // A failed format gives an empty text, which draws nothing. The returned string copies the
  // characters, so the local buffer may go.
  return KTFormatRibbonQuickAccessShape(shape, sizeof(shape), sz.cx, sz.cy) > 0 ? shape : "";
}

// A template drawn first at one size and then at another is parsed once,
// and the second drawing is the pixels of a theme that never drew before:
// the kept tree is measured and arranged again for the new rectangle.
TEST_F(RibbonSystemThemeTest, ATemplateIsParsedOnceAndDrawsAsFreshAtEverySize) {
  // The cases cover the same size again, a larger and a smaller one, and an orb below its usual
  // box. The quick-access shape is left out because its text, and so its parse, changes with the
  // size.
  const struct {
    int nTemplate;
    CSize first, second;
  } cases[] = {
      {ktRibbonTemplateTabSelected, {60, 24}, {60, 24}},    {ktRibbonTemplateTabSelected, {60, 24}, {90, 30}},
      {ktRibbonTemplateGroupsArea, {300, 90}, {120, 60}},   {ktRibbonTemplateOrb, {46, 45}, {40, 40}},
      {ktRibbonTemplateButtonSelected, {20, 20}, {64, 22}},
  };
  for (const auto& c : cases) {
    RecordingTheme* fresh = new RecordingTheme(theme);
    // The selected tab's template occurs in two cases; without clearing, the second would find the
    // tree kept by the first and count no parse.
    painter->GetMarkupCache()->Clear();
    // Read after clearing and compared as a difference, so parses from earlier cases do not count.
    const int nBefore = painter->GetMarkupCache()->GetParseCount();
    const std::string text = TemplateText(c.nTemplate, c.first);
    // The second drawing stands elsewhere in its canvas too.
    const CRect rcSecond(CPoint(7, 5), c.second);
    // Canvases 3 pixels wider and 2 higher than the rectangle's far corner, so drawing outside the
    // rectangle would show up in the comparison too.
    DibCanvas first(c.first.cx, c.first.cy, kGrey), second(rcSecond.right + 3, rcSecond.bottom + 2, kGrey),
        expected(rcSecond.right + 3, rcSecond.bottom + 2, kGrey);
    painter->RenderMarkup(first.Dc(), CRect(CPoint(0, 0), c.first), text.c_str());
    painter->RenderMarkup(second.Dc(), rcSecond, text.c_str());
    fresh->RenderMarkup(expected.Dc(), rcSecond, text.c_str());
    EXPECT_EQ(painter->GetMarkupCache()->GetParseCount() - nBefore, 1) << c.nTemplate;
    // Guards against two equal but empty pictures.
    EXPECT_GT(second.CountNot(kGrey), 0) << c.nTemplate;
    EXPECT_TRUE(second.SameAs(expected)) << c.nTemplate << " at " << c.second.cx << " x " << c.second.cy;
    fresh->InternalRelease();
  }
}

// A whole ribbon repainted by its system theme parses nothing the second
// time and draws the same pixels; a text that does not parse is not tried
// again either.
TEST_F(RibbonSystemThemeTest, ASecondRepaintParsesNothingAndDrawsTheSame) {
  CKTRibbonBar* pRibbon = MakeRibbon(6);
  ASSERT_NE(pRibbon, nullptr);
  // The ribbon paints with its own painter and not with the fixture's, so the parses must be
  // counted in that painter's cache.
  auto* pSystem = DYNAMIC_DOWNCAST(CKTRibbonSystemTheme, pRibbon->GetRibbonPaintManager());
  ASSERT_NE(pSystem, nullptr);
  CRect rc;
  pRibbon->GetClientRect(&rc);
  ASSERT_FALSE(rc.IsRectEmpty());
  DibCanvas first(rc.Width(), rc.Height(), kGrey), second(rc.Width(), rc.Height(), kGrey);
  pRibbon->DrawCommandBar(first.Dc(), rc);
  const int nParsed = pSystem->GetMarkupCache()->GetParseCount();
  // Without a parse in the first drawing the equal count below would prove nothing.
  EXPECT_GT(nParsed, 0);
  pRibbon->DrawCommandBar(second.Dc(), rc);
  EXPECT_EQ(pSystem->GetMarkupCache()->GetParseCount(), nParsed);
  EXPECT_TRUE(second.SameAs(first));

  DibCanvas canvas(60, 24, kGrey);
  const int nBefore = painter->GetMarkupCache()->GetParseCount();
  for (int i = 0; i < 3; ++i) painter->RenderMarkup(canvas.Dc(), CRect(0, 0, 60, 24), "<Grid><Border");
  // Three renderings, one attempt: the failure itself is kept, and it counts as a parse.
  EXPECT_EQ(painter->GetMarkupCache()->GetParseCount() - nBefore, 1);
  EXPECT_EQ(canvas.CountNot(kGrey), 0);
}

// The kept trees hold the colours of their parsing: a refresh after the
// system colours changed parses again and draws the new colours, as a theme
// made after the change does.
TEST_F(RibbonSystemThemeTest, RefreshingTheColoursParsesAgain) {
  const std::string text = KTGetRibbonSystemTemplate(ktRibbonTemplateTabSelected);
  const CRect rc(0, 0, 60, 24);
  DibCanvas before(60, 24, kGrey), after(60, 24, kGrey), expected(60, 24, kGrey);
  painter->RenderMarkup(before.Dc(), rc, text.c_str());
  const int nParsed = painter->GetMarkupCache()->GetParseCount();
  // Three system colours are changed to values far from the usual ones, so a tree that kept its
  // old colours would be plainly visible.
  const INT indexes[] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  const COLORREF colors[] = {RGB(30, 140, 60), RGB(250, 220, 40), RGB(120, 20, 160)};
  ASSERT_TRUE(::SetSysColors(3, indexes, colors));
  // The refresh is what drops the kept trees. Drawing the same text without it would reuse the
  // tree with the colours from before.
  painter->RefreshMetrics();
  painter->RenderMarkup(after.Dc(), rc, text.c_str());
  // Made after the change, so it has no older tree to fall back on and serves as the reference.
  RecordingTheme* fresh = new RecordingTheme(theme);
  fresh->RenderMarkup(expected.Dc(), rc, text.c_str());
  fresh->InternalRelease();
  // The system colours are shared by the whole test program, so they are put back as soon as the
  // last picture is drawn and before anything is compared.
  platform::ResetSysColors();
  EXPECT_EQ(painter->GetMarkupCache()->GetParseCount(), nParsed + 1);
  EXPECT_FALSE(after.SameAs(before));
  EXPECT_TRUE(after.SameAs(expected));
}

// The quick-access shape is a text of its own at every size: a long resize
// keeps the cache bounded, and what it draws stays right.
TEST_F(RibbonSystemThemeTest, ShapesOfManySizesKeepTheCacheBounded) {
  // Three times as many widths as the cache may hold, each one a new text. At widths 20 and 21 the
  // two ends of 11 pixels overlap (20 - 11 = 9), and the shape must still draw.
  for (int cx = 20; cx < 20 + 3 * static_cast<int>(CKTRibbonMarkupCache::kMaxEntries); ++cx) {
    const std::string text = TemplateText(ktRibbonTemplateQuickAccessShape, CSize(cx, 22));
    DibCanvas canvas(cx, 22, kGrey);
    painter->RenderMarkup(canvas.Dc(), CRect(0, 0, cx, 22), text.c_str());
    ASSERT_GT(canvas.CountNot(kGrey), 0) << cx;
    // Checked after every drawing and not only at the end, so going over the limit for a moment
    // fails too.
    ASSERT_LE(painter->GetMarkupCache()->GetCount(), CKTRibbonMarkupCache::kMaxEntries) << cx;
  }
}

}  // namespace
}  // namespace ribbontest
