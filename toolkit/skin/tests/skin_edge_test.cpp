// The skin's DrawEdge and DrawFrameControl, drawn with the current schema
// of the process-wide manager: each system colour the edges use is given a
// colour of its own.
#include <gtest/gtest.h>

#include "platform/gdi/syscolor.h"
#include "platform/gdi/userdraw.h"
#include "toolkit/skin/skin_edge.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

using namespace skintest;

namespace {

// Each grey is different, so a pixel read back tells which system colour drew it. The first seven
// repeat the [SysMetrics] values in SetUp and have to change together with them. kPaper is in no
// entry of that scheme, so a kPaper pixel means that nothing was drawn there.
constexpr COLORREF kFace = RGB(10, 10, 10), kShadow = RGB(20, 20, 20), kHighlight = RGB(30, 30, 30);
constexpr COLORREF kDark = RGB(40, 40, 40), kLight = RGB(50, 50, 50), kWindow = RGB(60, 60, 60);
constexpr COLORREF kFrame = RGB(70, 70, 70), kPaper = RGB(255, 255, 255);

// Puts the state number into the red channel, so the pixel alone names the frame used: state 9
// gives RGB(90, 0, 100), and the last state, 16, gives red 160, still within a byte.
DWORD ArrowColor(int state) { return Opaque(RGB(10 * state, 0, 100)); }

class SkinEdge : public SkinFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first because ReadSchema writes its package into the scratch folder.
    SkinFixture::SetUp();
    manager_ = new TestSkinManager;
    // The manager is process-wide, so the one it replaces is kept for TearDown to put back.
    previous_ = CKTSkinManager::SetSkinManager(manager_, FALSE);
    // ReadSchema leaves the release to its caller, which schema_ does when the fixture object is
    // destroyed, after TearDown. UseSchema takes a reference of its own.
    schema_.p = ReadSchema(manager_,
                           "[SysMetrics]\nBtnFace = 10 10 10\nBtnShadow = 20 20 20\nBtnHighlight = 30 30 30\n"
                           "DkShadow3D = 40 40 40\nLight3D = 50 50 50\nWindow = 60 60 60\nWindowFrame = 70 70 70\n"
                           "[ScrollBar.ArrowBtn]\nImageFile = Arrow.png\nImageCount = 16\nImageLayout = Vertical\n"
                           "[ScrollBar.SizeBox]\nImageFile = Grip.png\nSizingType = TrueSize\n",
                           {{u"ARROW_PNG", StateStrip(16, 4, 4, ArrowColor)},
                            {u"GRIP_PNG", Rgba(2, 2, Opaque(RGB(1, 2, 3)))}});
    manager_->UseSchema(schema_.get());
    schema_->RefreshMetrics();
  }
  void TearDown() override {
    // The schema is taken away while the manager still exists; the reference in schema_ keeps the
    // schema itself alive beyond this point.
    manager_->UseSchema(nullptr);
    // A null previous_ means there was no manager before this test, so the test's own is destroyed
    // and nothing is put back.
    if (previous_)
      CKTSkinManager::SetSkinManager(previous_, TRUE);
    else
      CKTSkinManager::DestroySkinManager();
    SkinFixture::TearDown();
  }
  TestSkinManager* manager_ = nullptr;
  CKTSkinManager* previous_ = nullptr;
  Released<CKTSkinManagerSchema> schema_;
};

TEST_F(SkinEdge, ASunkenEdgeTakesTwoPixelsInTheSkinsColours) {
  Canvas canvas(10, 10, kPaper);
  RECT r = {0, 0, 10, 10};
  // EDGE_SUNKEN has an outer and an inner bit, hence two passes of one pixel each. BF_ADJUST moves
  // every side in by one per pass, so 0..10 becomes 2..8.
  EXPECT_TRUE(KTSkinDrawEdge(canvas.hdc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(CRect(r), CRect(2, 2, 8, 8));
  // The samples at 5 lie in the middle of a side, away from the corners. The top-right and
  // bottom-left corners take the bottom-right colour; only (0, 0) keeps the top-left one.
  struct Pixel {
    int x, y;
    COLORREF color;
  } pixels[] = {
      {0, 5, kShadow},     {5, 0, kShadow},     {9, 5, kHighlight}, {5, 9, kHighlight},  // outer pass
      {9, 0, kHighlight},  {0, 9, kHighlight},  {0, 0, kShadow},                         // corners
      {1, 5, kDark},       {5, 1, kDark},       {8, 5, kLight},     {5, 8, kLight},      // inner pass
      {5, 5, kPaper},                                                                    // no middle
  };
  for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(SkinEdge, EdgeKindsAndFlagsPickTheirColours) {
  // Only the outer ring and the centre are sampled. BF_SOFT changes the outer top-left colour,
  // from kLight to kHighlight when raised and from kShadow to kDark when sunken. The middle stays
  // kPaper unless BF_MIDDLE is given, and BF_MONO fills it with the window colour instead of the
  // face.
  struct Case {
    const char* name;
    UINT edge, flags;
    COLORREF outerTopLeft, outerBottomRight, middle;
  } cases[] = {
      {"raised", EDGE_RAISED, BF_RECT | BF_MIDDLE, kLight, kDark, kFace},
      {"raised, soft", EDGE_RAISED, BF_RECT | BF_SOFT, kHighlight, kDark, kPaper},
      {"sunken, soft", EDGE_SUNKEN, BF_RECT | BF_SOFT, kDark, kHighlight, kPaper},
      {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_MIDDLE, kShadow, kShadow, kFace},
      {"mono", EDGE_RAISED, BF_RECT | BF_MONO | BF_MIDDLE, kFrame, kFrame, kWindow},
      {"etched", EDGE_ETCHED, BF_RECT, kShadow, kHighlight, kPaper},
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10, kPaper);
    RECT r = {0, 0, 10, 10};
    EXPECT_TRUE(KTSkinDrawEdge(canvas.hdc(), &r, c.edge, c.flags)) << c.name;
    EXPECT_EQ(CRect(r), CRect(0, 0, 10, 10)) << c.name;  // no BF_ADJUST
    EXPECT_EQ(canvas.At(0, 5), c.outerTopLeft) << c.name;
    EXPECT_EQ(canvas.At(9, 5), c.outerBottomRight) << c.name;
    EXPECT_EQ(canvas.At(5, 5), c.middle) << c.name;
  }
  // Only some sides.
  Canvas canvas(10, 10, kPaper);
  RECT r = {0, 0, 10, 10};
  // An inner bit alone is a single pass, so its line lies on the outermost row, y = 9. Only the
  // side that was drawn is adjusted: the bottom goes from 10 to 9 and the other three stay.
  EXPECT_TRUE(KTSkinDrawEdge(canvas.hdc(), &r, BDR_RAISEDINNER, BF_BOTTOM | BF_ADJUST));
  EXPECT_EQ(CRect(r), CRect(0, 0, 10, 9));
  EXPECT_EQ(canvas.At(5, 9), kShadow);
  EXPECT_EQ(canvas.At(0, 5), kPaper);
}

TEST_F(SkinEdge, BothOuterBitsAreRefusedAndLeaveTheRectangle) {
  Canvas canvas(10, 10, kPaper);
  RECT r = {0, 0, 10, 10};
  // Raised and sunken contradict each other within one pass. The refusal must come before any
  // drawing or adjusting, which the untouched rectangle and pixel show.
  EXPECT_FALSE(KTSkinDrawEdge(canvas.hdc(), &r, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT | BF_ADJUST));
  EXPECT_EQ(CRect(r), CRect(0, 0, 10, 10));
  EXPECT_EQ(canvas.At(0, 5), kPaper);
  EXPECT_FALSE(KTSkinDrawEdge(canvas.hdc(), &r, BDR_RAISEDINNER | BDR_SUNKENINNER, BF_RECT | BF_ADJUST));
  // A null rectangle is reported as a failure, too.
  EXPECT_FALSE(KTSkinDrawEdge(canvas.hdc(), nullptr, EDGE_RAISED, BF_RECT));
}

TEST_F(SkinEdge, DiagonalEdgesDrawStepsAndRefuseAMiddle) {
  Canvas canvas(8, 8, kPaper);
  RECT r = {0, 0, 8, 8};
  // From bottom-left to top-right, in the top-left colour of the pass.
  EXPECT_FALSE(KTSkinDrawEdge(canvas.hdc(), &r, BDR_RAISEDOUTER, BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE | BF_ADJUST));
  EXPECT_EQ(canvas.At(0, 7), kLight);
  EXPECT_EQ(canvas.At(7, 0), kLight);
  EXPECT_EQ(canvas.At(0, 0), kPaper);
  EXPECT_EQ(canvas.At(4, 4), kPaper);  // no middle
  EXPECT_EQ(CRect(r), CRect(1, 1, 8, 8));

  Canvas down(8, 8, kPaper);
  RECT d = {0, 0, 8, 8};
  EXPECT_TRUE(KTSkinDrawEdge(down.hdc(), &d, BDR_RAISEDOUTER, BF_DIAGONAL_ENDBOTTOMRIGHT));
  EXPECT_EQ(down.At(0, 0), kDark);  // BF_BOTTOM: the bottom-right colour
  EXPECT_EQ(down.At(7, 7), kDark);
  EXPECT_EQ(down.At(7, 0), kPaper);
  // Left equals right, so there is no width to draw in. The call still succeeds, and BF_ADJUST
  // must not push the sides past each other.
  RECT empty = {3, 3, 3, 8};
  EXPECT_TRUE(KTSkinDrawEdge(down.hdc(), &empty, BDR_RAISEDOUTER, BF_DIAGONAL_ENDTOPLEFT | BF_ADJUST));
  EXPECT_EQ(CRect(empty), CRect(3, 3, 3, 8));
}

TEST_F(SkinEdge, FrameControlsDrawPushButtonsAndScrollPartsOnly) {
  // Each of these must return FALSE and leave the canvas alone. The checked push button is here
  // because the same button without DFCS_CHECKED is drawn, as the end of this test shows.
  struct Declined {
    const char* name;
    UINT type, state;
  } declined[] = {
      {"check box", DFC_BUTTON, DFCS_BUTTONCHECK},
      {"checked push button", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED},
      {"radio button", DFC_BUTTON, DFCS_BUTTONRADIO},
      {"combo-box arrow", DFC_SCROLL, DFCS_SCROLLCOMBOBOX},
      {"caption close", DFC_CAPTION, DFCS_CAPTIONCLOSE},
      {"menu check", DFC_MENU, DFCS_MENUCHECK},
      {"popup-menu arrow", DFC_POPUPMENU, DFCS_MENUARROW},
  };
  for (const Declined& d : declined) {
    Canvas canvas(16, 16, kPaper);
    RECT r = {0, 0, 16, 16};
    EXPECT_FALSE(KTSkinDrawFrameControl(canvas.hdc(), &r, d.type, d.state)) << d.name;
    EXPECT_EQ(canvas.At(8, 8), kPaper) << d.name;
  }

  // Scroll arrows: ARROWBTN state base + 4 x direction.
  struct Arrow {
    const char* name;
    UINT state;
    int arrowState;
  } arrows[] = {
      {"up", DFCS_SCROLLUP, 1},
      {"up, pushed", DFCS_SCROLLUP | DFCS_PUSHED, 3},
      {"down, inactive", DFCS_SCROLLDOWN | DFCS_INACTIVE, 8},
      {"left", DFCS_SCROLLLEFT, 9},
      {"right, inactive and pushed", DFCS_SCROLLRIGHT | DFCS_INACTIVE | DFCS_PUSHED, 16},
  };
  for (const Arrow& a : arrows) {
    Canvas canvas(16, 16, kPaper);
    RECT r = {0, 0, 16, 16};
    EXPECT_TRUE(KTSkinDrawFrameControl(canvas.hdc(), &r, DFC_SCROLL, a.state)) << a.name;
    // Every frame of the strip is one flat colour, so the centre pixel identifies the state
    // however the 4 x 4 frame is stretched.
    EXPECT_EQ(canvas.At(8, 8), RGB(10 * a.arrowState, 0, 100)) << a.name;
  }

  // The size grip: the face, then the grip centred at its true size.
  Canvas grip(16, 16, kPaper);
  RECT g = {0, 0, 16, 16};
  EXPECT_TRUE(KTSkinDrawFrameControl(grip.hdc(), &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));
  EXPECT_EQ(grip.At(0, 0), kFace);
  // The grip image is 2 x 2, so centring it in 16 pixels starts it at (16 - 2) / 2 = 7.
  EXPECT_EQ(grip.At(7, 7), RGB(1, 2, 3));

  // A push button: a raised edge (sunken when pushed) round the face.
  for (UINT pushed : {0u, (UINT)DFCS_PUSHED}) {
    Canvas canvas(12, 12, kPaper);
    RECT r = {0, 0, 12, 12};
    EXPECT_TRUE(KTSkinDrawFrameControl(canvas.hdc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | pushed | DFCS_ADJUSTRECT));
    EXPECT_EQ(CRect(r), CRect(2, 2, 10, 10));
    // The outer left pixel tells the two edges apart: kLight for raised, kShadow for sunken.
    EXPECT_EQ(canvas.At(0, 6), pushed ? kShadow : kLight);
    EXPECT_EQ(canvas.At(6, 6), kFace);
    // Without DFCS_ADJUSTRECT the same drawing must not shrink the caller's rectangle by the two
    // edge pixels.
    RECT unchanged = {0, 0, 12, 12};
    EXPECT_TRUE(KTSkinDrawFrameControl(canvas.hdc(), &unchanged, DFC_BUTTON, DFCS_BUTTONPUSH | pushed));
    EXPECT_EQ(CRect(unchanged), CRect(0, 0, 12, 12));
  }
}

TEST_F(SkinEdge, FillsKeepTheBackgroundColourAndClipBoxesTellWhatIsLeft) {
  Canvas canvas(10, 10, kPaper);
  // A colour used nowhere else here, so a fill that left its own background colour in the DC would
  // show up below.
  SetBkColor(canvas.hdc(), RGB(1, 1, 1));
  // The arguments are position and size: 3 pixels from 2 cover 2 to 4, so (5, 5) is the first
  // pixel outside.
  FillSolidRectDC(canvas.hdc(), 2, 2, 3, 3, kShadow);
  EXPECT_EQ(canvas.At(3, 3), kShadow);
  EXPECT_EQ(canvas.At(5, 5), kPaper);
  EXPECT_EQ(GetBkColor(canvas.hdc()), RGB(1, 1, 1));
  HBRUSH brush = CreateSolidBrush(kDark);
  FillRectBrush(canvas.hdc(), 6, 6, 2, 2, brush);
  DeleteObject(brush);
  EXPECT_EQ(canvas.At(7, 7), kDark);

  RECT box = {};
  // With no clip region set, the box is the whole bitmap.
  EXPECT_TRUE(GetPaintClipBox(nullptr, canvas.hdc(), &box));
  EXPECT_EQ(CRect(box), CRect(0, 0, 10, 10));
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  // SelectClipRgn works on a copy of the region, so the handle can be deleted at once. The empty
  // clip leaves nothing to paint, which is reported as FALSE.
  SelectClipRgn(canvas.hdc(), none);
  DeleteObject(none);
  EXPECT_FALSE(GetPaintClipBox(nullptr, canvas.hdc(), &box));
}

}  // namespace
