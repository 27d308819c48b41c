// The Office 2007 theme's gallery, slider and progress painters, drawn
// from the package and read back by pixel: each frame of the package's
// images is a colour of its own, so the pixel in a part's middle names the
// image and frame that was drawn there.
#include <gtest/gtest.h>

#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/themes/office2007_theme_painters.h"
#include "toolkit/themes/tests/office2007_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// A gallery whose selection and tracking the test sets.
class HandGallery : public CKTControlGallery {
 public:
  int GetSelected() const override { return m_nHandSelected; }
  void Track() {
    delete m_pTracking;
    m_pTracking = new SCROLLBARTRACKINFO;
    m_pTracking->bInside = TRUE;
  }
  ~HandGallery() override { EndTrack(); }
  void EndTrack() {
    delete m_pTracking;
    m_pTracking = nullptr;
  }
  int m_nHandSelected = 0;
};

// A scroll bar whose geometry, style and tracking the test sets.
class HandScrollBar : public CKTScrollBase {
 public:
  BOOL m_bEnabled = TRUE;
  BOOL IsScrollBarEnabled() const override { return m_bEnabled; }
  CWnd* GetParentWindow() const override { return nullptr; }
  void GetScrollBarRect(RECT* pRect) override { *pRect = m_spi.rcBar; }
  void GetScrollInfo(SCROLLINFO*) override {}
  void DoScroll(int, int) override {}
  void RedrawScrollBar() override {}
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override { return nullptr; }
  void Track(BOOL bInside, BOOL bDragging = FALSE) {
    delete m_pTracking;
    m_pTracking = new SCROLLBARTRACKINFO;
    m_pTracking->bInside = bInside;
    m_pTracking->bDragging = bDragging;
  }
  ~HandScrollBar() override {
    delete m_pTracking;
    m_pTracking = nullptr;
  }
};

// A vertical bar 17 x 120 at (10, 10): arrows of 17, thumb from 50 to 80.
void VerticalBar(HandScrollBar& bar) {
  SCROLLBARPOSINFO& spi = bar.GetGeometry();
  spi = {};
  spi.nMin = 0;
  spi.nMax = 99;
  spi.nPage = 10;
  spi.bVertical = TRUE;
  spi.rcBar = {10, 10, 27, 130};
  spi.nBarStart = 10;
  spi.nBarEnd = 130;
  spi.nCrossStart = 10;
  spi.nCrossEnd = 27;
  spi.nFirstArrowEdge = 27;
  spi.nSecondArrowEdge = 113;
  spi.nThumbStart = 50;
  spi.nThumbLength = 30;
  spi.nThumbEnd = 80;
}

// A slider 200 x 16 at (0, 20), buttons of 16, thumb 11 wide at 90.
void Slider(HandScrollBar& bar) {
  SCROLLBARPOSINFO& spi = bar.GetGeometry();
  spi = {};
  spi.nMin = 0;
  spi.nMax = 100;
  spi.nPage = 0;
  spi.rcBar = {0, 20, 200, 36};
  spi.nBarStart = 0;
  spi.nBarEnd = 200;
  spi.nCrossStart = 20;
  spi.nCrossEnd = 36;
  spi.nFirstArrowEdge = 16;
  spi.nSecondArrowEdge = 184;
  spi.nThumbStart = 90;
  spi.nThumbLength = 11;
  spi.nThumbEnd = 101;
}

class HandProgress : public CKTProgressBase {
 public:
  CRect GetProgressRect() override { return CRect(10, 10, 110, 22); }
  void Set(int nLower, int nUpper, int nPos) {
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_nPos = nPos;
  }
};

class Office2007Painters : public Office2007Fixture {
 protected:
  void SetUp() override {
    Office2007Fixture::SetUp();
    gallery = static_cast<CKTControlGalleryOffice2007Theme*>(office->GetGalleryPaintManager());
    slider = static_cast<CKTSliderOffice2007Theme*>(office->GetSliderPaintManager());
    progress = static_cast<CKTProgressOffice2007Theme*>(office->GetProgressPaintManager());
  }
  void TearDown() override {
    for (ThemeBar* b : looseBars) b->InternalRelease();
    looseBars.clear();
    Office2007Fixture::TearDown();
  }
  // A bar without a window holding a gallery.
  HandGallery* GalleryOn(int nType, int nPosition, BOOL bFollowed = FALSE) {
    auto* bar = new ThemeBar;
    bar->SetType(nType);
    bar->SetPositionField(nPosition);
    looseBars.push_back(bar);
    auto* g = new HandGallery;
    bar->GetControls()->Append(g);
    if (bFollowed) bar->GetControls()->Append(new CKTControlButton);
    g->SetRect(CRect(0, 0, 120, 60));
    return g;
  }

  CKTControlGalleryOffice2007Theme* gallery = nullptr;
  CKTSliderOffice2007Theme* slider = nullptr;
  CKTProgressOffice2007Theme* progress = nullptr;
  std::vector<ThemeBar*> looseBars;
};

TEST_F(Office2007Painters, TheThemeMakesItsOwnSubPaintersAndTheirMetrics) {
  ASSERT_NE(dynamic_cast<CKTControlGalleryOffice2007Theme*>(office->GetGalleryPaintManager()), nullptr);
  ASSERT_NE(dynamic_cast<CKTSliderOffice2007Theme*>(office->GetSliderPaintManager()), nullptr);
  ASSERT_NE(dynamic_cast<CKTProgressOffice2007Theme*>(office->GetProgressPaintManager()), nullptr);
  EXPECT_EQ(gallery->m_cyUpButton, 21);
  EXPECT_EQ(gallery->m_cyDownButton, 19);
  EXPECT_EQ(gallery->m_clrSelected, PackageColor("Toolbar", "ControlGallerySelected"));
  EXPECT_EQ(gallery->m_clrNormal, PackageColor("Toolbar", "ControlGalleryNormal"));
  EXPECT_EQ(gallery->m_clrBorder, PackageColor("Toolbar", "ControlGalleryBorder"));
  // One frame of "SLIDERUP" (16 x 16) gives the button width and bar height.
  EXPECT_EQ(slider->m_cxHScroll, 16);
  EXPECT_EQ(slider->m_cyHScroll, 16);
  EXPECT_EQ(slider->m_nThumbLength, 11);
  EXPECT_EQ(progress->m_cyProgress, 12);
}

TEST_F(Office2007Painters, GalleryFillByPopupSelectionAndStateWithItsFrameAndTheLineWhenItemsFollow) {
  struct Row {
    const char* name;
    int barType, barPosition;
    int selected;
    BOOL enabled, borders, followed;
    COLORREF face;
    bool line;
  } rows[] = {
      {"in a popup", ktBarTypePopup, ktBarPopup, 1, TRUE, FALSE, FALSE, Palette(41), false},
      {"selected on a toolbar", ktBarTypeNormal, ktBarTop, 1, TRUE, FALSE, FALSE, gallery->m_clrSelected, false},
      {"selected but disabled", ktBarTypeNormal, ktBarTop, 1, FALSE, FALSE, FALSE, gallery->m_clrNormal, false},
      {"normal, framed", ktBarTypeNormal, ktBarTop, 0, TRUE, TRUE, FALSE, gallery->m_clrNormal, false},
      {"items followed in a popup", ktBarTypePopup, ktBarPopup, 0, TRUE, FALSE, TRUE, Palette(41), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandGallery* g = GalleryOn(r.barType, r.barPosition, r.followed);
    g->m_nHandSelected = r.selected;
    g->SetEnabled(r.enabled);
    g->SetShowBorders(r.borders);
    Clear();
    gallery->FillControl(&dc, g, CRect(0, 0, 60, 40));
    EXPECT_EQ(At(30, 20), r.face);
    EXPECT_EQ(At(0, 20), r.borders ? gallery->m_clrBorder : r.face);
    EXPECT_EQ(At(30, 38), r.line ? RGB(0xC5, 0xC5, 0xC5) : r.face);
  }
}

TEST_F(Office2007Painters, ALabelRowHasTheLabelFaceAndALineAlongItsBottom) {
  CKTControlGalleryItem label;
  label.SetCaption("");
  gallery->DrawLabel(&dc, &label, CRect(0, 0, 100, 20));
  EXPECT_EQ(At(50, 10), Palette(56));
  EXPECT_EQ(At(50, 19), RGB(0xC5, 0xC5, 0xC5));
}

TEST_F(Office2007Painters, PopupScrollButtonFramesFollowHotPressedDisabledAndTheKeyboardSelection) {
  // Up {105,0,120,21}, down {105,21,120,40}, popup {105,40,120,60}.
  const CPoint up(112, 10), down(112, 30), popup(112, 50);
  struct Row {
    const char* name;
    int hot;
    bool tracking;
    int selected;
    BOOL enabled;
    int upFrame, downFrame, popupFrame;
  } rows[] = {
      {"at rest", 0, false, 0, TRUE, 0, 0, 0},
      {"up hot", ktScrollPartFirstArrow, false, 0, TRUE, 2, 1, 1},
      {"down pressed", ktScrollPartSecondArrow, true, 0, TRUE, 1, 3, 1},
      {"selected by the keyboard", 0, false, 2, TRUE, 1, 1, 2},
      {"selected by the mouse", 0, false, 1, TRUE, 0, 0, 0},
      {"disabled", ktScrollPartFirstArrow, false, 2, FALSE, 4, 4, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandGallery* g = GalleryOn(ktBarTypeNormal, ktBarTop);
    g->GetGeometry().nHotPart = r.hot;
    if (r.tracking) g->Track();
    g->m_nHandSelected = r.selected;
    g->SetEnabled(r.enabled);
    Clear();
    gallery->DrawScrollButtons(&dc, g);
    EXPECT_EQ(At(up.x, up.y), FrameFill("CONTROLGALLERYUP", r.upFrame, 5));
    EXPECT_EQ(At(down.x, down.y), FrameFill("CONTROLGALLERYDOWN", r.downFrame, 5));
    EXPECT_EQ(At(popup.x, popup.y), FrameFill("CONTROLGALLERYPOPUP", r.popupFrame, 5));
    // The magenta corners stay transparent; the column is 15 wide.
    EXPECT_EQ(At(105, 0), kWhite);
    EXPECT_EQ(At(104, 10), kWhite);
    g->EndTrack();
  }
}

TEST_F(Office2007Painters, GalleryScrollBarStylesFiveAndSixFromImagesOtherStylesToTheBase) {
  struct Row {
    const char* name;
    int style;
    const char* background;
    const char* thumb;
    const char* glyphs;
  } rows[] = {
      {"light", 5, "CONTROLGALLERYSCROLLVERTICALLIGHT", "CONTROLGALLERYSCROLLTHUMBVERTICAL",
       "CONTROLGALLERYSCROLLARROWGLYPHS"},
      {"dark", 6, "CONTROLGALLERYSCROLLVERTICALDARK", "CONTROLGALLERYSCROLLTHUMBVERTICALDARK",
       "CONTROLGALLERYSCROLLARROWGLYPHSDARK"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandScrollBar bar;
    VerticalBar(bar);
    bar.SetExplicitStyle(r.style);
    Clear();
    gallery->DrawScrollBar(&dc, &bar);
    // Track (background frame 0), thumb frame 0 with its gripper frame 0,
    // no face on the idle arrows: the background under the glyph's cell 1.
    EXPECT_EQ(At(18, 100), FrameFill(r.background, 0, 2));
    EXPECT_EQ(At(18, 55), FrameFill(r.thumb, 0, 3));
    EXPECT_EQ(At(18, 65), FrameFill("CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", 0, 3));
    EXPECT_EQ(At(12, 18), FrameFill(r.background, 0, 2));
    EXPECT_EQ(At(18, 18), FrameFill(r.glyphs, 0, 16));
    EXPECT_EQ(At(18, 121), FrameFill(r.glyphs, 4, 16));
  }
  // Hot second arrow: its face frame 2, the first arrow frame 1, glyph
  // cells 2 and 6; the pressed page below the thumb shows background frame 1.
  HandScrollBar bar;
  VerticalBar(bar);
  bar.SetExplicitStyle(5);
  bar.GetGeometry().nHotPart = ktScrollPartSecondArrow;
  Clear();
  gallery->DrawScrollBar(&dc, &bar);
  EXPECT_EQ(At(13, 116), FrameFill("CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 2, 4));
  EXPECT_EQ(At(13, 24), FrameFill("CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 1, 4));
  EXPECT_EQ(At(18, 18), FrameFill("CONTROLGALLERYSCROLLARROWGLYPHS", 1, 16));
  EXPECT_EQ(At(18, 121), FrameFill("CONTROLGALLERYSCROLLARROWGLYPHS", 5, 16));
  bar.GetGeometry().nHotPart = ktScrollPartTrackAfter;
  bar.Track(TRUE);
  Clear();
  gallery->DrawScrollBar(&dc, &bar);
  EXPECT_EQ(At(18, 100), FrameFill("CONTROLGALLERYSCROLLVERTICALLIGHT", 1, 2));
  EXPECT_EQ(At(18, 40), FrameFill("CONTROLGALLERYSCROLLVERTICALLIGHT", 0, 2));
  // Disabled: glyph cell 4, no thumb.
  HandScrollBar off;
  VerticalBar(off);
  off.SetExplicitStyle(5);
  off.m_bEnabled = FALSE;
  Clear();
  gallery->DrawScrollBar(&dc, &off);
  EXPECT_EQ(At(18, 18), FrameFill("CONTROLGALLERYSCROLLARROWGLYPHS", 3, 16));
  EXPECT_EQ(At(18, 55), FrameFill("CONTROLGALLERYSCROLLVERTICALLIGHT", 0, 2));
  // Style 3 is the base's: none of the package's thumbs.
  HandScrollBar visual;
  VerticalBar(visual);
  visual.SetExplicitStyle(ktScrollStyleVisual);
  Clear();
  gallery->DrawScrollBar(&dc, &visual);
  EXPECT_NE(At(18, 55), FrameFill("CONTROLGALLERYSCROLLTHUMBVERTICAL", 0, 3));
  EXPECT_NE(At(18, 100), FrameFill("CONTROLGALLERYSCROLLVERTICALLIGHT", 0, 2));
  // Without the glyph strip nothing at all is drawn.
  CKTResourceImages none;
  none.SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
  office->SetImages(&none);
  Clear();
  gallery->DrawScrollBar(&dc, &bar);
  EXPECT_EQ(At(18, 100), kWhite);
  office->SetImages(GetResourceImages());
}

TEST_F(Office2007Painters, SliderTicksAtExactlyTheBoundsAndThumbFrames) {
  HandScrollBar bar;
  Slider(bar);
  // Track 16..184 narrowed by 6: ticks at 22 and 178, less half the
  // 3-pixel tick; 150 lies outside the range.
  const double ticks[] = {0, 100, 150};
  bar.SetTicks(ticks, 3);
  const COLORREF tick = FrameFill("SLIDERTICK", 0, 1);
  Clear();
  slider->DrawScrollBar(&dc, &bar);
  EXPECT_EQ(At(22, 28), tick);
  EXPECT_EQ(At(178, 28), tick);
  // The track under everything else, the two buttons at rest.
  EXPECT_EQ(At(60, 28), FrameFill("SLIDERTRACK", 0, 1));
  EXPECT_EQ(At(8, 28), FrameFill("SLIDERUP", 0, 3));
  EXPECT_EQ(At(192, 28), FrameFill("SLIDERDOWN", 0, 3));
  EXPECT_EQ(At(95, 28), FrameFill("SLIDERTHUMB", 0, 3));
  // No tick list: one tick in the middle of the track (no thumb over it
  // on a disabled slider).
  HandScrollBar plain;
  Slider(plain);
  plain.m_bEnabled = FALSE;
  Clear();
  slider->DrawScrollBar(&dc, &plain);
  EXPECT_EQ(At(99, 27), tick);
  EXPECT_NE(At(22, 28), tick);

  struct Row {
    const char* name;
    int part;
    bool tracking;
    int thumbFrame, upFrame;
  } rows[] = {
      {"thumb hot", ktScrollPartThumb, false, 1, 0},
      {"page hot", ktScrollPartTrackAfter, false, 1, 0},
      {"page pressed", ktScrollPartTrackBefore, true, 1, 0},
      {"thumb pressed", ktScrollPartThumb, true, 2, 0},
      {"minus hot", ktScrollPartFirstArrow, false, 0, 1},
      {"minus pressed", ktScrollPartFirstArrow, true, 0, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandScrollBar s;
    Slider(s);
    s.GetGeometry().nHotPart = r.part;
    if (r.tracking) s.Track(TRUE);
    Clear();
    slider->DrawScrollBar(&dc, &s);
    EXPECT_EQ(At(95, 28), FrameFill("SLIDERTHUMB", r.thumbFrame, 3));
    EXPECT_EQ(At(8, 28), FrameFill("SLIDERUP", r.upFrame, 3));
  }
  // A tracking record with neither flag presses nothing; a disabled slider
  // has no thumb; a vertical one draws nothing.
  HandScrollBar s;
  Slider(s);
  s.GetGeometry().nHotPart = ktScrollPartFirstArrow;
  s.Track(FALSE, FALSE);
  Clear();
  slider->DrawScrollBar(&dc, &s);
  EXPECT_EQ(At(8, 28), FrameFill("SLIDERUP", 0, 3));
  s.m_bEnabled = FALSE;
  Clear();
  slider->DrawScrollBar(&dc, &s);
  EXPECT_EQ(At(95, 28), FrameFill("SLIDERTRACK", 0, 1));
  s.GetGeometry().bVertical = TRUE;
  Clear();
  slider->DrawScrollBar(&dc, &s);
  EXPECT_EQ(At(60, 28), kWhite);
}

TEST_F(Office2007Painters, ProgressTrackBodyAndTailStayInsideTheControl) {
  // The control is {10,10,110,22}; inside the 2-pixel track margins the
  // chunk runs from x = 12 over 96 pixels. The chunk image is 20 wide:
  // a body of 16 columns and a tail of 4 (tail fill in its columns 1-2).
  const COLORREF track = FrameFill("PROGRESSTRACK", 0, 1);
  const COLORREF body = FrameFill("PROGRESSCHUNK", 0, 1);
  const COLORREF tail = PackagePixel("PROGRESSCHUNK", 0, 1, 17, 4);
  ASSERT_NE(body, tail);
  HandProgress bar;
  struct Row {
    const char* name;
    int lower, upper, pos;
    int filled;  // pixels of body
  } rows[] = {
      {"half", 0, 100, 50, 48},
      {"at the lower bound", 0, 100, 0, 0},
      {"past the upper bound after SetRange", 0, 10, 50, 96},
      {"below the lower bound", 10, 20, 0, 0},
      {"a one-value range", 5, 5, 5, 0},
      {"full", 0, 100, 100, 96},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bar.Set(r.lower, r.upper, r.pos);
    EXPECT_EQ(CKTProgressOffice2007Theme::FilledWidth(96, r.lower, r.upper, r.pos), r.filled);
    Clear();
    progress->DrawProgress(&dc, &bar);
    if (r.filled > 0) {
      EXPECT_EQ(At(12 + r.filled / 2, 16), body);
    }
    // The tail follows the body unless the body reaches the end.
    if (r.filled < 95) {
      EXPECT_EQ(At(12 + r.filled + 1, 16), tail);
    }
    if (r.filled + 8 < 96) {
      EXPECT_EQ(At(12 + r.filled + 6, 16), track);
    }
    // Nothing beyond the control.
    EXPECT_EQ(At(111, 16), kWhite);
    EXPECT_EQ(At(150, 16), kWhite);
    EXPECT_EQ(At(9, 16), kWhite);
  }
}

TEST_F(Office2007Painters, ANarrowBodyTakesTheRightmostColumnsOfTheChunk) {
  // 6 pixels of body: columns 10-15 of the chunk, the last with its border.
  HandProgress bar;
  bar.Set(0, 96, 6);
  Clear();
  progress->DrawProgress(&dc, &bar);
  EXPECT_EQ(At(17, 16), PackagePixel("PROGRESSCHUNK", 0, 1, 15, 4));
  EXPECT_EQ(At(14, 16), PackagePixel("PROGRESSCHUNK", 0, 1, 12, 4));
}

}  // namespace
}  // namespace themetest
