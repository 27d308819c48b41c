// The gallery painter and what it reads of a gallery: the borders and
// items area, the background with its frame and the separator under items
// that other controls follow in a popup, label rows, and the up, down and
// popup buttons with their states from the hot and tracked part codes.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/commandbars/tests/memory_dc.h"
#include "toolkit/themes/default_theme.h"
#include "toolkit/themes/palette.h"

namespace cbtest {
namespace {

using painttest::MemoryDC;

// A gallery whose tracking state the test sets.
class HandGallery : public CKTControlGallery {
 public:
  // An earlier block is deleted first, so a test may call this repeatedly. The block lives on the
  // heap and stays with the gallery until EndTrack or the next call.
  void Track(BOOL bInside) {
    delete m_pTracking;
    m_pTracking = new SCROLLBARTRACKINFO;
    m_pTracking->bInside = bInside;
  }
  // The pointer is cleared as well as freed: the painter then finds no tracking, and a later Track
  // deletes null instead of a dead block.
  void EndTrack() {
    delete m_pTracking;
    m_pTracking = nullptr;
  }
};

// The default theme noting the states its rectangles are drawn in and the
// rectangle text colours asked for; glyphs come out in kGlyph.
class RecordingTheme : public CKTDefaultTheme {
 public:
  // A colour that differs from the palette entries set in SetUp, so a pixel of it can be counted
  // as part of a glyph.
  static constexpr COLORREF kGlyph = RGB(200, 30, 40);
  // The arguments of one theme call, in the order of the parameters, so that both overrides can
  // store them with a braced list.
  struct Call {
    CRect rc;
    int nSelected, nPressed;
    BOOL bEnabled;
    int nChecked;
    BOOL bPopuped;
    int nBarType, nBarPosition;
  };
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                     int nBarType, int nBarPosition) override {
    // The call is noted and then passed on to the default theme, so the bitmap still gets the real
    // rectangle under the glyphs.
    rects.push_back({rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType, nBarPosition});
    CKTDefaultTheme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                   nBarPosition);
  }
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override {
    // This request carries no rectangle, so an empty one fills the first field. The base is not
    // asked: the fixed answer makes the glyph colour independent of the button's state.
    texts.push_back({CRect(), nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType, nBarPosition});
    return kGlyph;
  }
  std::vector<Call> rects, texts;
};

// Gives each test a popup bar with one 120 x 60 gallery on a recording theme, and the painter
// taken from that theme. Bars made through MakeBar are collected in made and released in TearDown,
// so a test that needs further bars doesn't release them itself.
class GalleryPainter : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    theme = new RecordingTheme;
    theme->RefreshMetrics();
    // Colours of their own, so that each entry shows where it was used.
    const struct {
      int index;
      COLORREF clr;
    } colors[] = {{ktOfficeBarFace, RGB(10, 20, 30)},       {ktOfficeSeparator, RGB(40, 50, 60)},
                  {ktOfficePopupFace, RGB(250, 250, 240)},  {ktOfficePopupText, RGB(0, 0, 120)},
                  {ktOfficeMarkFrame, RGB(90, 100, 110)},   {ktOfficeLabelFace, RGB(220, 225, 230)}};
    for (const auto& c : colors) theme->SetCustomColor(c.index, c.clr);
    bar = MakeBar(ktBarTypePopup);
    gallery = new HandGallery;
    bar->GetControls()->Append(gallery);
    gallery->SetRect(CRect(0, 0, 120, 60));
    painter = theme->GetGalleryPaintManager();
    ASSERT_NE(painter, nullptr);
  }
  // The bars go before the theme they draw with, and both before the base fixture is torn down.
  // The theme's release here drops the reference from new; those added in MakeBar belong to the
  // bars.
  void TearDown() override {
    for (TestBar* b : made) b->InternalRelease();
    theme->InternalRelease();
    CommandBarsFixture::TearDown();
  }
  // A bar of a type on the recording theme (one reference each).
  TestBar* MakeBar(int nType) {
    auto* b = new TestBar;
    b->SetType(nType);
    theme->InternalAddRef();
    b->SetPaintManager(theme);
    made.push_back(b);
    return b;
  }
  // A gallery with a command bar of its own shows the column of up, down and popup buttons in
  // place of a scroll bar.
  void GivePopup() {
    TestBar* popup = MakeBar(ktBarTypePopup);
    gallery->SetCommandBar(popup);
  }
  COLORREF Palette(int nIndex) const { return theme->GetPaletteColor(static_cast<UINT>(nIndex)); }

  RecordingTheme* theme = nullptr;  // the bars hold it
  std::vector<TestBar*> made;
  TestBar* bar = nullptr;
  HandGallery* gallery = nullptr;  // the bar's controls hold it
  CKTControlGalleryPaintManager* painter = nullptr;
};

// The parts add up side by side. In the last row the left is 1 + 2 = 3, the top 1 + 3 = 4, the
// right 1 + 16 + 4 = 21 (frame, button column, margin) and the bottom 1 + 5 = 6. In the row with
// borders the follower adds nothing, since the frame takes the place of the 2-pixel separator.
TEST_F(GalleryPainter, BordersAddTheFrameTheButtonColumnOrScrollBarTheSeparatorAndTheMargins) {
  struct Row {
    const char* name;
    BOOL borders, scrollBar, popup, following;
    CRect margin;
    CRect expected;
  } rows[] = {
      {"plain, scroll bar", FALSE, TRUE, FALSE, FALSE, {}, {0, 0, ::GetSystemMetrics(SM_CXVSCROLL), 0}},
      {"with a popup: the button column", FALSE, TRUE, TRUE, FALSE, {}, {0, 0, 16, 0}},
      {"no scroll bar", FALSE, FALSE, TRUE, FALSE, {}, {0, 0, 0, 0}},
      {"borders", TRUE, FALSE, FALSE, TRUE, {}, {1, 1, 1, 1}},
      {"followed in the popup", FALSE, FALSE, FALSE, TRUE, {}, {0, 0, 0, 2}},
      {"margins on top", TRUE, TRUE, TRUE, FALSE, {2, 3, 4, 5}, {3, 4, 21, 6}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandGallery* g = new HandGallery;
    TestBar* parent = MakeBar(ktBarTypePopup);
    parent->GetControls()->Append(g);
    // A control after the gallery is what asks for the separator's 2 pixels at the bottom.
    if (r.following) parent->GetControls()->Append(new CKTControlButton);
    g->SetRect(CRect(10, 10, 130, 70));
    g->SetShowBorders(r.borders);
    g->SetShowScrollBar(r.scrollBar);
    g->SetMargin(r.margin.left, r.margin.top, r.margin.right, r.margin.bottom);
    if (r.popup) g->SetCommandBar(MakeBar(ktBarTypePopup));
    EXPECT_EQ(g->GetBorders(), r.expected);
    // The items area is the control's rectangle less the borders. For the last row (10, 10, 130,
    // 70) becomes (13, 14, 109, 64).
    const CRect items = g->GetItemsRect();
    EXPECT_EQ(items, CRect(10 + r.expected.left, 10 + r.expected.top, 130 - r.expected.right,
                           70 - r.expected.bottom));
  }
  // Outside a bar the scroll bar takes no room.
  auto* loose = new CKTControlGallery;
  // This gallery has no parent, and no setter was called on it, so the zero result is that of a
  // fresh object.
  EXPECT_EQ(loose->GetBorders(), CRect(0, 0, 0, 0));
  loose->InternalRelease();
}

// The separator needs three things at once: a popup as parent, no borders, and a visible control
// after the gallery. Each row without a line breaks one of them.
TEST_F(GalleryPainter, FillControlFramesWithBordersAndSeparatesItemsThatOtherControlsFollow) {
  struct Row {
    const char* name;
    int parentType;
    BOOL borders;
    int following;  // 0 none, 1 visible, 2 hidden
    bool frame, line;
  } rows[] = {
      {"alone in a popup", ktBarTypePopup, FALSE, 0, false, false},
      {"followed in a popup", ktBarTypePopup, FALSE, 1, false, true},
      {"followed by a hidden control", ktBarTypePopup, FALSE, 2, false, false},
      {"followed, with borders", ktBarTypePopup, TRUE, 1, true, false},
      {"followed on a toolbar", ktBarTypeNormal, FALSE, 1, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandGallery* g = new HandGallery;
    TestBar* parent = MakeBar(r.parentType);
    parent->GetControls()->Append(g);
    if (r.following) {
      CKTControl* next = parent->GetControls()->Append(new CKTControlButton);
      // The hidden control stays in the list, so this row shows that visibility counts and not
      // mere presence.
      if (r.following == 2) next->SetHideFlags(KT_HIDE_HIDDEN);
    }
    g->SetShowBorders(r.borders);
    // The gallery's own answer must agree with the line found in the pixels below, because the
    // border calculation and the painting have to reserve and fill the same strip.
    EXPECT_EQ(g->IsItemsInPopup(), r.line);
    MemoryDC mem(60, 40);
    painter->FillControl(mem.dc(), g, CRect(0, 0, 60, 40));
    EXPECT_EQ(mem.At(30, 20), Palette(ktOfficePopupFace));
    // One pixel on the left edge and the bottom right corner stand for the frame; without it both
    // keep the popup face.
    EXPECT_EQ(mem.At(0, 20), r.frame ? Palette(ktOfficeMarkFrame) : Palette(ktOfficePopupFace));
    EXPECT_EQ(mem.At(59, 39), r.frame ? Palette(ktOfficeMarkFrame) : Palette(ktOfficePopupFace));
    // The line is the row y = 38 of a 40-high area, the upper of the 2 separator pixels, and runs
    // the full width, hence 60 pixels.
    EXPECT_EQ(mem.CountOf(Palette(ktOfficeSeparator), CRect(0, 38, 60, 39)), r.line ? 60 : 0);
  }
}

TEST_F(GalleryPainter, ALabelRowHasItsFaceALineUnderItAndItsCaptionInsideTheInset) {
  CKTControlGalleryItem label;
  // Too long for the 140 pixels between the insets, so the empty right inset checked below shows
  // that the text is cut off there.
  label.SetCaption("婚纱摄影套系与礼服的分类标签，很长很长的一行文字");
  label.SetLabel(TRUE);
  MemoryDC mem(160, 20);
  painter->DrawLabel(mem.dc(), &label, CRect(0, 0, 160, 20));
  const COLORREF face = Palette(ktOfficeLabelFace);
  EXPECT_EQ(mem.At(2, 2), face);
  // The line takes the last of the 20 rows, y = 19. The checks of face and text therefore stop at
  // 19.
  EXPECT_EQ(mem.CountOf(Palette(ktOfficeMarkFrame), CRect(0, 19, 160, 20)), 160);
  // Text only between the 10-pixel insets, and some of it.
  EXPECT_EQ(mem.CountOther(face, CRect(0, 0, 10, 19)), 0);
  EXPECT_EQ(mem.CountOther(face, CRect(150, 0, 160, 19)), 0);
  EXPECT_GT(mem.CountOf(Palette(ktOfficePopupText), CRect(10, 0, 150, 19)), 0);
  // An empty caption: the face and the line only.
  label.SetCaption("");
  // A fresh bitmap, so that no text of the first drawing can be counted.
  MemoryDC empty(160, 20);
  painter->DrawLabel(empty.dc(), &label, CRect(0, 0, 160, 20));
  EXPECT_EQ(empty.CountOther(face, CRect(0, 0, 160, 19)), 0);
}

TEST_F(GalleryPainter, ScrollButtonsSplitTheColumnAndTakeTheirStatesFromThePartCodes) {
  GivePopup();
  // The scroll range decides which arrow is enabled: at 0 the up button is off, at 40 the down
  // button is off, and at 20 both are on.
  gallery->SetContentHeight(100);  // items area 60 high: 40 pixels to scroll
  // A reference to the gallery's live geometry, not a copy: the hot part set in the loop below has
  // to reach the painter.
  SCROLLBARPOSINFO& spi = gallery->GetGeometry();
  spi.rcBar = CRect(104, 0, 120, 60);
  // The 60 pixels split into 19 for each arrow and the remaining 22 for the popup button.
  const CRect up(104, 0, 120, 19), down(104, 19, 120, 38), popup(104, 38, 120, 60);

  // What one button is expected to be drawn as. Pressed needs both the hot part code and tracking
  // with the cursor inside; with the cursor outside the button stays selected but not pressed.
  struct State {
    int selected, pressed;
    BOOL enabled;
  };
  struct Row {
    const char* name;
    int hot;
    int tracking;  // 0 none, 1 inside the part, 2 outside it
    int scrollPos;
    BOOL controlEnabled;
    State up, down, popup;
  } rows[] = {
      {"at the top, nothing hot", 0, 0, 0, TRUE, {0, 0, FALSE}, {0, 0, TRUE}, {0, 0, TRUE}},
      {"at the bottom", 0, 0, 40, TRUE, {0, 0, TRUE}, {0, 0, FALSE}, {0, 0, TRUE}},
      {"in between, down hot", ktScrollPartSecondArrow, 0, 20, TRUE, {0, 0, TRUE}, {1, 0, TRUE}, {0, 0, TRUE}},
      {"up pressed", ktScrollPartFirstArrow, 1, 20, TRUE, {1, 1, TRUE}, {0, 0, TRUE}, {0, 0, TRUE}},
      {"popup hot", ktScrollPartPopup, 0, 20, TRUE, {0, 0, TRUE}, {0, 0, TRUE}, {1, 0, TRUE}},
      {"popup pressed", ktScrollPartPopup, 1, 20, TRUE, {0, 0, TRUE}, {0, 0, TRUE}, {1, 1, TRUE}},
      {"tracked, cursor outside", ktScrollPartSecondArrow, 2, 20, TRUE, {0, 0, TRUE}, {1, 0, TRUE}, {0, 0, TRUE}},
      {"control disabled", 0, 0, 20, FALSE, {0, 0, FALSE}, {0, 0, FALSE}, {0, 0, FALSE}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    spi.nHotPart = r.hot;
    gallery->SetScrollPos(r.scrollPos);
    gallery->SetEnabled(r.controlEnabled);
    if (r.tracking) gallery->Track(r.tracking == 1);
    // The records pile up over the rows, so they are emptied to make indexes 0 to 2 belong to this
    // drawing.
    theme->rects.clear();
    theme->texts.clear();
    MemoryDC mem(120, 60);
    painter->DrawScrollButtons(mem.dc(), gallery);
    // Fatal checks, because the loop below indexes both records. They also fix the drawing order:
    // up, down, popup.
    ASSERT_EQ(theme->rects.size(), 3u);
    ASSERT_EQ(theme->texts.size(), 3u);
    const CRect rcs[] = {up, down, popup};
    const State states[] = {r.up, r.down, r.popup};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const RecordingTheme::Call& c = theme->rects[static_cast<size_t>(i)];
      EXPECT_EQ(c.rc, rcs[i]);
      // States are compared as zero or non-zero, so the painter is free to pass a part code or
      // another non-zero value for "on".
      EXPECT_EQ(c.nSelected != 0, states[i].selected != 0);
      EXPECT_EQ(c.nPressed != 0, states[i].pressed != 0);
      EXPECT_EQ(c.bEnabled != 0, states[i].enabled != 0);
      EXPECT_EQ(c.nChecked, 0);
      EXPECT_FALSE(c.bPopuped);
      EXPECT_EQ(c.nBarType, ktBarTypeNormal);
      EXPECT_EQ(c.nBarPosition, ktBarPopup);
      // The text colour is asked with the hot state alone as "selected".
      const RecordingTheme::Call& t = theme->texts[static_cast<size_t>(i)];
      // With a hot code of 0 no button matches, so all three are asked for as not selected.
      EXPECT_EQ(t.nSelected != 0, r.hot == (i == 0 ? ktScrollPartFirstArrow
                                                    : i == 1 ? ktScrollPartSecondArrow : ktScrollPartPopup));
      EXPECT_EQ(t.bEnabled, c.bEnabled);
    }
    // Glyphs in the text colour: up and down triangles and the popup's bar.
    const CPoint cu = up.CenterPoint(), cd = down.CenterPoint(), cp = popup.CenterPoint();
    // The up button's centre is (112, 9): y = 10 lies in the triangle and y = 5 above its tip. The
    // down button mirrors this around (112, 28), with y = 27 inside and y = 32 below the tip.
    EXPECT_EQ(mem.At(cu.x, cu.y + 1), RecordingTheme::kGlyph);
    EXPECT_NE(mem.At(cu.x, cu.y - 4), RecordingTheme::kGlyph);
    EXPECT_EQ(mem.At(cd.x, cd.y - 1), RecordingTheme::kGlyph);
    EXPECT_NE(mem.At(cd.x, cd.y + 4), RecordingTheme::kGlyph);
    // Around the popup button's centre (112, 49) this is the area from (108, 45) to (117, 47), 9
    // wide and 2 high. All 18 pixels must be filled, which makes it the bar above the triangle.
    EXPECT_EQ(mem.CountOf(RecordingTheme::kGlyph, CRect(cp.x - 4, cp.y - 4, cp.x + 5, cp.y - 2)), 18);
    EXPECT_EQ(mem.At(cp.x, cp.y + 1), RecordingTheme::kGlyph);
    // Tracking ends with each row, since a row with tracking 0 doesn't call Track and would
    // otherwise inherit the pressed state.
    gallery->EndTrack();
  }
}

}  // namespace
}  // namespace cbtest
