// The schema's drawing: part backgrounds (image frames, true size, keys,
// border fills, glyphs) and whole scroll bars, checked by the colours of
// the frames each state shows.
#include <gtest/gtest.h>

#include <climits>

#include "platform/user/scroll.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

using namespace skintest;

namespace {

// Builds small schemas from scheme text and images made in memory, draws with them into canvases
// and compares single pixels. The first tests fetch a class by name and draw its parts in given
// states; the later ones draw whole scroll bars from a laid-out position record and a record of
// pressed, hot and hovered parts. A canvas starts white unless another fill is given, so white
// means that nothing was drawn there. Fills of another colour are used where a test has to see the
// background through a key or beside a glyph.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Frame colours that name their state: red for arrows, green for the
// track before the thumb, blue for the track after it, yellow for the
// thumb and cyan for the gripper, each at 10 x the state.
DWORD ArrowColor(int state) { return Opaque(RGB(10 * state, 0, 0)); }
// The tracks have four states, so green ends at 40. The arrows go up to state 20 and red 200,
// which still fits a colour byte.
DWORD LowerColor(int state) { return Opaque(RGB(0, 10 * state, 0)); }
DWORD UpperColor(int state) { return Opaque(RGB(0, 0, 10 * state)); }
// Equal red and green keep the thumb apart from the arrows and the track before it, whatever the
// state.
DWORD ThumbColor(int state) { return Opaque(RGB(10 * state, 10 * state, 0)); }
DWORD GripperColor(int state) { return Opaque(RGB(0, 10 * state, 10 * state)); }

// COLORREF of an opaque 0xAARRGGBB value.
COLORREF Ref(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

class SkinDrawing : public SkinFixture {
 protected:
  // Lives in the base fixture, so it outlasts both the schemas local to a test and the schema_
  // member of the derived scroll bar fixture.
  TestSkinManager manager_;
};

TEST_F(SkinDrawing, FramesAreChosenByStateAlongTheLayout) {
  // Four frames of 10 x 10 side by side: IMAGELAYOUT defaults to horizontal.
  Rgba strip(40, 10, 0);
  // Frame i, counted from 0, belongs to state i + 1 and gets blue 50 * (i + 1): 50, 100, 150 and
  // 200.
  for (int i = 0; i < 4; ++i) strip.Fill(i * 10, 0, (i + 1) * 10, 10, Opaque(RGB(0, 0, 50 * (i + 1))));
  Released<CKTSkinManagerSchema> schema(
      ReadSchema(&manager_, "[Button.PushButton]\nImageFile = Strip.png\nImageCount = 4\n", {{u"STRIP_PNG", strip}}));
  // The scheme writes "Button" and the lookup asks for "BUTTON"; the case of a class name does not
  // matter.
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  struct Case {
    int state;
    COLORREF color;
  } cases[] = {{1, RGB(0, 0, 50)}, {2, RGB(0, 0, 100)}, {4, RGB(0, 0, 200)},
               {0, RGB(0, 0, 50)},   // state 0: the first frame
               {5, RGB(0, 0, 50)}};  // beyond the count: the first frame
  for (const Case& c : cases) {
    Canvas canvas(20, 20);
    const RECT r = {0, 0, 20, 20};
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_PUSHBUTTON, c.state, &r));
    EXPECT_EQ(canvas.At(10, 10), c.color) << c.state;
  }
}

TEST_F(SkinDrawing, BackgroundKindsAndWhatTheyDraw) {
  Rgba keyed(6, 6, Opaque(RGB(255, 0, 255)));
  // A blue centre in a magenta field. Drawn at 12 x 12 the image doubles, so blue covers 4 to 7
  // and magenta the rest.
  keyed.Fill(2, 2, 4, 4, Opaque(RGB(0, 0, 200)));
  // One section for each kind of background, so that a single schema serves all the blocks below.
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[Button.PushButton]\nBgType = None\n"
                                                   "[Button.CheckBox]\nBgType = BorderFill\nBorderSize = 2\n"
                                                   "BorderColor = 200 0 0\nFillColor = 0 200 0\n"
                                                   "[Button.RadioButton]\nBgType = BorderFill\nBorderColor = 200 0 0\n"
                                                   "FillColor = 0 200 0\nBorderOnly = True\n"
                                                   "[Button.GroupBox]\nImageFile = Missing.png\n"
                                                   "[Button.UserButton]\nImageFile = Keyed.png\nTransparent = True\n"
                                                   "[Edit]\nBgType = ImageFile\n",
                                                   {{u"KEYED_PNG", keyed}}));
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  const RECT r = {0, 0, 12, 12};
  {
    Canvas canvas(12, 12);
    // A background of kind None counts as success although it leaves the canvas untouched; callers
    // cannot take TRUE as proof that pixels changed.
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_PUSHBUTTON, 1, &r));
    EXPECT_EQ(canvas.At(6, 6), kWhite);
  }
  {
    Canvas canvas(12, 12);
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_CHECKBOX, 1, &r));
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 0, 0));
    // With a border size of 2 on 12 pixels, columns 0 and 1 are border, 2 to 9 fill, and 10 and 11
    // border again; the points sit on both sides of these limits.
    EXPECT_EQ(canvas.At(1, 6), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(2, 6), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(9, 9), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(10, 11), RGB(200, 0, 0));
  }
  {
    Canvas canvas(12, 12);
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_RADIOBUTTON, 1, &r));
    EXPECT_EQ(canvas.At(0, 6), RGB(200, 0, 0));  // BORDERSIZE defaults to 1
    EXPECT_EQ(canvas.At(1, 6), kWhite);          // border only
  }
  {
    Canvas canvas(12, 12);
    // A missing image and an image kind without a file both report FALSE, unlike the None kind
    // above.
    EXPECT_FALSE(button->DrawThemeBackground(canvas.dc(), BP_GROUPBOX, 1, &r));  // the image is missing
    EXPECT_FALSE(schema->GetSkinClass("EDIT")->DrawThemeBackground(canvas.dc(), 0, 0, &r));  // no image named
  }
  {
    // Filled with a colour found nowhere in the image, so that a pixel left out by the key can be
    // told from one drawn.
    Canvas canvas(12, 12, RGB(0, 100, 0));
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_USERBUTTON, 1, &r));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 100, 0));  // magenta is the default key
    EXPECT_EQ(canvas.At(6, 6), RGB(0, 0, 200));
  }
}

// The image is 8 x 8. In a 20 x 20 rectangle it starts at (20 - 8) / 2 = 6 and ends at 13; aligned
// to the bottom it takes rows 12 to 19. In the 4 x 4 rectangle it starts at 4 and reaches 11,
// unless the stretch mark cuts it at 7.
TEST_F(SkinDrawing, TrueSizePartsAreCentredFromTheOrigin) {
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_,
                                                   "[Button.PushButton]\nImageFile = Big.png\nSizingType = TrueSize\n"
                                                   "[Button.CheckBox]\nImageFile = Big.png\nSizingType = TrueSize\n"
                                                   "TrueSizeStretchMark = 1\n"
                                                   "[Button.RadioButton]\nImageFile = Big.png\nSizingType = TrueSize\n"
                                                   "VAlign = Bottom\n",
                                                   {{u"BIG_PNG", Rgba(8, 8, Opaque(RGB(0, 0, 200)))}}));
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  struct Case {
    const char* name;
    int part;
    RECT rect;
    // One point the image must cover and one it must leave white, chosen next to the edge in
    // question.
    POINT inside, outside;
  } cases[] = {
      {"smaller than the rectangle: centred", BP_PUSHBUTTON, {0, 0, 20, 20}, {6, 6}, {5, 5}},
      {"larger: from the origin, overhanging", BP_PUSHBUTTON, {4, 4, 8, 8}, {11, 11}, {3, 3}},
      {"stretch mark: cut to the rectangle", BP_CHECKBOX, {4, 4, 8, 8}, {7, 7}, {8, 8}},
      {"bottom-aligned", BP_RADIOBUTTON, {0, 0, 20, 20}, {6, 19}, {6, 11}},
  };
  for (const Case& c : cases) {
    // Larger than the rectangles, so that an image overhanging its rectangle still lands on the
    // canvas and can be seen.
    Canvas canvas(24, 24);
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), c.part, 1, &c.rect)) << c.name;
    EXPECT_EQ(canvas.At(c.inside.x, c.inside.y), RGB(0, 0, 200)) << c.name;
    EXPECT_EQ(canvas.At(c.outside.x, c.outside.y), kWhite) << c.name;
  }
}

TEST_F(SkinDrawing, BorderOnlyLeavesTheCentreOutExceptOnWindowFrames) {
  Rgba framed(6, 6, Opaque(RGB(200, 0, 0)));
  // Red edge, green centre. The edge is as wide as the sizing margins, so it stays 2 pixels wide
  // while the centre grows to 2 to 9 on the 12 x 12 target.
  framed.Fill(2, 2, 4, 4, Opaque(RGB(0, 200, 0)));
  const char* ini =
      "[Window]\nImageFile = Framed.png\nSizingMargins = 2, 2, 2, 2\nBorderOnly = True\n";
  Released<CKTSkinManagerSchema> schema(ReadSchema(&manager_, ini, {{u"FRAMED_PNG", framed}}));
  CKTSkinManagerClass* window = schema->GetSkinClass("WINDOW");
  const RECT r = {0, 0, 12, 12};
  // None of these parts has a section of its own; they are all drawn from the settings of
  // [Window].
  for (int part : {WP_FRAMELEFT, WP_SMALLFRAMEBOTTOM, WP_CAPTION, WP_CLOSEBUTTON}) {
    Canvas canvas(12, 12);
    EXPECT_TRUE(window->DrawThemeBackground(canvas.dc(), part, 1, &r));
    // Depends on the frame parts being numbered in one run from WP_FRAMELEFT to
    // WP_SMALLFRAMEBOTTOM. They keep their centre in spite of BorderOnly, while the caption and
    // the close button lose it.
    const bool framePiece = part >= WP_FRAMELEFT && part <= WP_SMALLFRAMEBOTTOM;
    EXPECT_EQ(canvas.At(6, 6), framePiece ? RGB(0, 200, 0) : kWhite) << part;
    EXPECT_EQ(canvas.At(0, 6), RGB(200, 0, 0)) << part;
  }
}

// An image glyph over the background: its frame follows the state, and a
// state below 1 shows the first frame (never a frame above the image).
TEST_F(SkinDrawing, GlyphsAreDrawnAtTrueSizeInTheContent) {
  // ImageCount and ImageLayout of a section hold for its background and its glyph alike, which is
  // why the 2 x 6 background image is also cut into three frames.
  Released<CKTSkinManagerSchema> schema(
      ReadSchema(&manager_,
                 "[Button.PushButton]\nImageFile = Back.png\nGlyphType = ImageGlyph\n"
                 "GlyphImageFile = Glyph.png\nImageCount = 3\nImageLayout = Vertical\nContentMargins = 0, 4, 0, 0\n"
                 "[Button.CheckBox]\nGlyphType = ImageGlyph\nImageFile = Back.png\nImageSelectType = Size\n"
                 "ImageFile1 = Glyph1.png\nImageFile2 = Glyph2.png\nImageFile3 = Glyph3.png\n",
                 {{u"GLYPH_PNG", StateStrip(3, 4, 4, ThumbColor)},
                  {u"BACK_PNG", Rgba(2, 6, Opaque(RGB(9, 9, 9)))},  // three frames, as the glyph
                  {u"GLYPH1_PNG", Rgba(30, 30, Opaque(RGB(1, 0, 0)))},
                  {u"GLYPH2_PNG", Rgba(6, 6, Opaque(RGB(2, 0, 0)))},
                  {u"GLYPH3_PNG", Rgba(10, 10, Opaque(RGB(3, 0, 0)))}}));
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  const RECT r = {0, 0, 20, 10};
  // State 0 has no frame of its own and must look like state 1; state 3 is the last frame of the
  // strip.
  for (int state : {0, 1, 3}) {
    Canvas canvas(20, 10, RGB(0, 0, 0));
    EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_PUSHBUTTON, state, &r));
    // Content: x from 0 to 16 (right margin 4); the glyph at x 6..10, y 3..7.
    EXPECT_EQ(canvas.At(6, 3), RGB(10 * std::max(state, 1), 10 * std::max(state, 1), 0)) << state;
    // The glyph is 4 wide and starts at (16 - 4) / 2 = 6, so column 10 is the first one past it,
    // just as row 2 is the last one above it.
    EXPECT_EQ(canvas.At(10, 3), RGB(9, 9, 9)) << state;
    EXPECT_EQ(canvas.At(6, 2), RGB(9, 9, 9)) << state;
  }
  // Chosen by size: the largest candidate that fits the 8 x 8 content
  // (IMAGEFILE2), drawn centred. A part with a glyph takes IMAGEFILE for
  // its background.
  Canvas canvas(8, 8);
  const RECT small = {0, 0, 8, 8};
  EXPECT_TRUE(button->DrawThemeBackground(canvas.dc(), BP_CHECKBOX, 1, &small));
  // The 6 x 6 candidate is centred at (8 - 6) / 2 = 1 and covers 1 to 6, which leaves the corner
  // to the background.
  EXPECT_EQ(canvas.At(4, 4), RGB(2, 0, 0));
  EXPECT_EQ(canvas.At(0, 0), RGB(9, 9, 9));
}

// Numbers a scheme gives may be anything: margins, border sizes, offsets
// and counts at the ends of the range draw something sane or nothing, and
// never overflow (the sanitizer build checks the arithmetic).
TEST_F(SkinDrawing, ExtremeSchemeNumbersAreHandledSafely) {
  // Each part takes the extremes along another path: stretched margins, tiled margins, the border
  // fill, and the glyph with its content margins, frame count and text shadow.
  Released<CKTSkinManagerSchema> schema(ReadSchema(
      &manager_,
      "[Button.PushButton]\nImageFile = Face.png\nSizingMargins = 2147483647, 1, 2147483647, 3\n"
      "[Button.CheckBox]\nImageFile = Face.png\nSizingMargins = -2147483648, -5, -1, -2147483648\n"
      "SizingType = Tile\n"
      "[Button.RadioButton]\nBgType = BorderFill\nBorderSize = 2147483647\nBorderColor = 1 2 3\n"
      "FillColor = 4 5 6\n"
      "[Button.GroupBox]\nImageFile = Face.png\nGlyphType = ImageGlyph\nGlyphImageFile = Face.png\n"
      "ContentMargins = 2147483647, -2147483648, 2147483647, -2147483648\nImageCount = 2147483647\n"
      "TextShadowType = Single\nTextShadowOffset = 2147483647, -2147483648\n"
      "CaptionMargins = -2147483648, 2147483647, 0, 0\n"
      "[SysMetrics]\nCaptionBarHeight = 2147483647\nSmCaptionBarHeight = -2147483648\n"
      "CaptionFont = X, 2147483647, Bold\n",
      {{u"FACE_PNG", Rgba(8, 8, Opaque(RGB(0, 0, 200)))}}));
  CKTSkinManagerClass* button = schema->GetSkinClass("BUTTON");
  const RECT r = {0, 0, 12, 12};
  // Counts on the four button parts being numbered one after another. The results are ignored on
  // purpose, because drawing nothing is as good an outcome here as drawing something.
  for (int part = BP_PUSHBUTTON; part <= BP_GROUPBOX; ++part) {
    Canvas canvas(12, 12);
    button->DrawThemeBackground(canvas.dc(), part, 1, &r);
    button->DrawThemeText(canvas.dc(), part, 1, "x", DT_SINGLELINE, &r);
    SIZE size;
    button->GetThemePartSize(part, 1, &r, ktSkinPartSizeDraw, &size);
  }
  Canvas border(12, 12);
  button->DrawThemeBackground(border.dc(), BP_RADIOBUTTON, 1, &r);
  // A border far thicker than the 12 pixel rectangle must cover its centre too, instead of
  // wrapping round and letting the fill colour through.
  EXPECT_EQ(border.At(6, 6), RGB(1, 2, 3));  // all border
  schema->RefreshMetrics();
  // The metrics are read from the scheme by RefreshMetrics, so it has to run first. The height
  // must stay at the top of the range and not wrap to a negative number.
  EXPECT_EQ(schema->GetMetrics()->m_cyCaption, INT_MAX);
}

// ---- Scroll bars ----

class SkinScrollBar : public SkinDrawing {
 protected:
  void SetUp() override {
    SkinDrawing::SetUp();
    // Twenty arrow frames include the four for a hovered bar, 17 to 20; another test builds its
    // own schema with 16 to do without them.
    schema_.p = ReadSchema(&manager_, Scheme(20), Images(20));
  }
  // The count goes into the text alone; Images must be called with the same number or the strip is
  // cut at the wrong places.
  static std::string Scheme(int arrowFrames) {
    std::string ini = "[ScrollBar.ArrowBtn]\nImageFile = Arrow.png\nImageLayout = Vertical\nImageCount = " +
                      std::to_string(arrowFrames) + "\n";
    // Both directions share one image per piece, so a colour names the piece and its state but not
    // the direction. Only the arrows tell the direction, by their frame number.
    const char* pieces[][2] = {{"LowerTrackVert", "Lower"}, {"LowerTrackHorz", "Lower"}, {"UpperTrackVert", "Upper"},
                               {"UpperTrackHorz", "Upper"}, {"ThumbBtnVert", "Thumb"},   {"ThumbBtnHorz", "Thumb"},
                               {"GripperVert", "Gripper"}, {"GripperHorz", "Gripper"}};
    for (auto& piece : pieces)
      ini += std::string("[ScrollBar.") + piece[0] + "]\nImageFile = " + piece[1] +
             ".png\nImageCount = 4\nImageLayout = Vertical\n";
    // Opens the two gripper sections a second time. The settings are added to those already given,
    // so the image named in the loop still holds.
    ini += "[ScrollBar.GripperVert]\nSizingType = TrueSize\n[ScrollBar.GripperHorz]\nSizingType = TrueSize\n";
    return ini;
  }
  // The frames are squares of one colour, which makes stretching harmless to the checks. The
  // gripper is 2 x 2 and is drawn at that size, so it covers only the middle of the thumb.
  static std::vector<std::pair<std::u16string, Rgba>> Images(int arrowFrames) {
    return {{u"ARROW_PNG", StateStrip(arrowFrames, 4, 4, ArrowColor)},
            {u"LOWER_PNG", StateStrip(4, 4, 4, LowerColor)},
            {u"UPPER_PNG", StateStrip(4, 4, 4, UpperColor)},
            {u"THUMB_PNG", StateStrip(4, 4, 4, ThumbColor)},
            {u"GRIPPER_PNG", StateStrip(4, 2, 2, GripperColor)}};
  }
  // A bar 16 across and 100 along: arrows of 16, the thumb from 30.
  static SCROLLBARPOSINFO Bar(bool vertical, int thumbLength) {
    // With a thumb of 20 the bar divides into first arrow 0 to 15, track 16 to 29, thumb 30 to 49,
    // track 50 to 83 and second arrow 84 to 99. The sampling points in the tests rely on these
    // limits.
    return LaidOutBar(vertical, 0, 16, 0, 100, 16, 30, 30 + thumbLength);
  }
  // The colour at a point `along` the bar, in its middle across it.
  static COLORREF At(const Canvas& canvas, const SCROLLBARPOSINFO& bar, int along) {
    return bar.vertical ? canvas.At(8, along) : canvas.At(along, 8);
  }
  // One pixel in from the side, where the thumb shows its own colour even when a gripper lies in
  // its middle.
  static COLORREF AtEdge(const Canvas& canvas, const SCROLLBARPOSINFO& bar, int along) {
    return bar.vertical ? canvas.At(1, along) : canvas.At(along, 1);
  }
  void Draw(Canvas& canvas, const SCROLLBARPOSINFO& bar, KTSkinScrollBarDrawState state) {
    schema_->DrawThemeScrollBar(canvas.dc(), state, &bar);
  }
  // Filled in SetUp and released with the fixture, before the manager it was read with, since
  // members of the derived class are destroyed first.
  Released<CKTSkinManagerSchema> schema_;
};

TEST_F(SkinScrollBar, PartsShowTheStatesOfThePressedAndHotParts) {
  struct Case {
    const char* name;
    bool vertical;
    int pressed, hot;
    BOOL hovered;
    // Arrow frames come in fours of normal, hot, pressed and disabled: from 1 and 5 for the
    // vertical arrows, from 9 and 13 for the horizontal ones. A hovered bar shows 17 to 20 on
    // arrows that are neither hot nor pressed. A hot second vertical arrow is thus 5 + 1 = 6, a
    // pressed second horizontal one 13 + 2 = 15.
    int firstArrow, secondArrow, lower, thumb, upper;
  } cases[] = {
      {"vertical, nothing", true, 0, 0, FALSE, 1, 5, 1, 1, 1},
      {"vertical, first arrow pressed", true, ktSkinScrollHitFirstArrow, 0, TRUE, 3, 18, 1, 1, 1},
      {"vertical, second arrow hot", true, 0, ktSkinScrollHitSecondArrow, TRUE, 17, 6, 1, 1, 1},
      {"vertical, thumb pressed", true, ktSkinScrollHitThumb, 0, TRUE, 17, 18, 1, 3, 1},
      {"vertical, tracks", true, ktSkinScrollHitTrackBefore, ktSkinScrollHitTrackAfter, TRUE, 17, 18, 3, 1, 2},
      {"horizontal, nothing", false, 0, 0, FALSE, 9, 13, 1, 1, 1},
      {"horizontal, hovered", false, 0, 0, TRUE, 19, 20, 1, 1, 1},
      {"horizontal, second arrow pressed", false, ktSkinScrollHitSecondArrow, 0, TRUE, 19, 15, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const SCROLLBARPOSINFO bar = Bar(c.vertical, 20);
    Canvas canvas(100, 100);
    KTSkinScrollBarDrawState state;
    state.pressedPart = c.pressed;
    state.hotPart = c.hot;
    state.hovered = c.hovered;
    Draw(canvas, bar, state);
    EXPECT_EQ(At(canvas, bar, 8), Ref(ArrowColor(c.firstArrow))) << c.name;
    EXPECT_EQ(At(canvas, bar, 92), Ref(ArrowColor(c.secondArrow))) << c.name;
    EXPECT_EQ(At(canvas, bar, 20), Ref(LowerColor(c.lower))) << c.name;
    // Taken at the edge because a thumb of 20 is long enough to carry a gripper in its middle.
    EXPECT_EQ(AtEdge(canvas, bar, 32), Ref(ThumbColor(c.thumb))) << c.name;
    EXPECT_EQ(At(canvas, bar, 70), Ref(UpperColor(c.upper))) << c.name;
  }
}

// The rows sit on both sides of the two limits: 13 against 14 for a vertical thumb, 9 against 10
// for a horizontal one.
TEST_F(SkinScrollBar, GrippersNeedAThumbLongerThan13PixelsUpright9Across) {
  struct Case {
    bool vertical;
    int thumb;
    bool gripper;
  } cases[] = {{true, 12, false}, {true, 13, false}, {true, 14, true}, {false, 9, false}, {false, 10, true},
               {false, 12, true}};
  for (const Case& c : cases) {
    const SCROLLBARPOSINFO bar = Bar(c.vertical, c.thumb);
    Canvas canvas(100, 100);
    Draw(canvas, bar, KTSkinScrollBarDrawState());
    // A thumb of 14 has its gripper at 30 + (14 - 2) / 2 = 36, covering 36 and 37; the middle, 30
    // + 7 = 37, falls on it. Across the bar the gripper covers 7 and 8, hence the 8 below.
    const int middle = 30 + c.thumb / 2;
    const COLORREF centre = c.vertical ? canvas.At(8, middle) : canvas.At(middle, 8);
    EXPECT_EQ(centre, Ref(c.gripper ? GripperColor(1) : ThumbColor(1))) << c.vertical << " " << c.thumb;
  }
}

TEST_F(SkinScrollBar, ADisabledBarShowsArrowsAndTrackOnly) {
  SCROLLBARPOSINFO bar = Bar(true, 20);
  bar.page = 101;  // the page covers the range
  Canvas canvas(100, 100);
  Draw(canvas, bar, KTSkinScrollBarDrawState());
  // Disabled is the fourth frame of each arrow's group, so 4 for the first vertical arrow and 8
  // for the second.
  EXPECT_EQ(At(canvas, bar, 8), Ref(ArrowColor(4)));
  EXPECT_EQ(At(canvas, bar, 92), Ref(ArrowColor(8)));
  EXPECT_EQ(At(canvas, bar, 20), Ref(UpperColor(4)));  // the upper track spans the bar
  // Position 35 would lie on the thumb of an enabled bar; the track colour here shows that the
  // thumb was left out.
  EXPECT_EQ(At(canvas, bar, 35), Ref(UpperColor(4)));

  KTSkinScrollBarDrawState control;
  // The second way to a disabled bar: its page does not cover the range, but the window is
  // disabled. The first horizontal arrow then shows 9 + 3 = 12.
  control.windowDisabled = TRUE;
  Canvas disabled(100, 100);
  Draw(disabled, Bar(false, 20), control);
  EXPECT_EQ(disabled.At(8, 8), Ref(ArrowColor(12)));
}

TEST_F(SkinScrollBar, TheBackgroundIsFilledAndAnEmptyBarDrawsNothing) {
  // The draw state carries just the handle, so the brush must live until the last draw that uses
  // the state; it is deleted at the end of the test.
  HBRUSH brush = CreateSolidBrush(RGB(7, 7, 7));
  SCROLLBARPOSINFO bar = Bar(true, 20);
  bar.rcBar = RECT{0, 0, 20, 100};  // wider than the parts
  KTSkinScrollBarDrawState state;
  state.background = brush;
  Canvas canvas(100, 100);
  Draw(canvas, bar, state);
  // The parts end at column 15 and the bar's rectangle at 19, so column 18 can get its colour from
  // the background brush alone.
  EXPECT_EQ(canvas.At(18, 50), RGB(7, 7, 7));
  // Leaves the bar without any width. Not even the background is filled then, although rcBar and
  // the brush are unchanged.
  bar.pxRight = 0;
  Canvas empty(100, 100);
  Draw(empty, bar, state);
  EXPECT_EQ(empty.At(18, 50), kWhite);
  // Arrows only when the bar is too short for a track.
  SCROLLBARPOSINFO shortBar = Bar(true, 20);
  shortBar.pxBottom = 30;
  // Two arrows of 15 use up the whole length of 30. Points 5 and 25 fall in the first arrow (0 to
  // 14) and the second (15 to 29).
  shortBar.pxUpArrow = shortBar.pxDownArrow = 15;
  Canvas arrows(100, 100);
  Draw(arrows, shortBar, KTSkinScrollBarDrawState());
  EXPECT_EQ(arrows.At(8, 5), Ref(ArrowColor(1)));
  EXPECT_EQ(arrows.At(8, 25), Ref(ArrowColor(5)));
  DeleteObject(brush);
}

TEST_F(SkinScrollBar, WithoutHoverFramesAHoveredBarLooksNormal) {
  // Text and images are both made for 16 arrow frames, so frame 17, which a hovered vertical bar
  // would ask for, does not exist.
  Released<CKTSkinManagerSchema> plain(ReadSchema(&manager_, Scheme(16), Images(16)));
  const SCROLLBARPOSINFO bar = Bar(true, 20);
  KTSkinScrollBarDrawState state;
  state.hovered = TRUE;
  Canvas canvas(100, 100);
  // Calls the local schema directly, because the Draw helper uses schema_ with its 20 frames. The
  // arrow falls back to its normal frame 1.
  plain->DrawThemeScrollBar(canvas.dc(), state, &bar);
  EXPECT_EQ(canvas.At(8, 8), Ref(ArrowColor(1)));
}

TEST_F(SkinScrollBar, TrackingDecidesThePressedPart) {
  SCROLLBARPOSINFO bar = Bar(true, 20);
  bar.hotPart = ktSkinScrollHitFirstArrow;
  // Without tracking information the part under the cursor is merely hot, and having a hot part
  // makes the bar hovered.
  KTSkinScrollBarDrawState idle = KTSkinScrollBarStateOf(bar, nullptr);
  EXPECT_EQ(idle.pressedPart, 0);
  EXPECT_EQ(idle.hotPart, ktSkinScrollHitFirstArrow);
  EXPECT_TRUE(idle.hovered);

  SCROLLBARTRACKINFO tracking = {};
  // Tracking is tied to a bar by this pointer, so the same object has to be passed as the bar
  // below.
  tracking.bar = &bar;
  tracking.hitInside = TRUE;
  // While a bar is tracked with the cursor inside, its hot part is reported as the pressed one and
  // no longer as hot, so a part does not show both states at once.
  KTSkinScrollBarDrawState pressed = KTSkinScrollBarStateOf(bar, &tracking);
  EXPECT_EQ(pressed.pressedPart, ktSkinScrollHitFirstArrow);
  EXPECT_EQ(pressed.hotPart, 0);
  EXPECT_TRUE(pressed.hovered);
  // Changes just this flag: the tracking goes on, but the part must no longer look pressed.
  tracking.hitInside = FALSE;
  EXPECT_EQ(KTSkinScrollBarStateOf(bar, &tracking).pressedPart, 0);  // the cursor left the part
  SCROLLBARPOSINFO other = Bar(false, 20);
  EXPECT_EQ(KTSkinScrollBarStateOf(other, &tracking).hotPart, 0);  // tracking another bar
}

}  // namespace
