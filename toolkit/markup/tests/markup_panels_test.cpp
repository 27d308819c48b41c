// The panels, the grid, the border and the content elements: where each
// puts its children, as tables of element rectangles in the root's
// coordinates.
#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_controls.h"
#include "toolkit/markup/markup_grid.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

// Each call to Places loads new markup and so replaces m_root, but leaves the last tree laid out.
// Tests rely on that when they go on to measure, render or search after a table. Elements found
// earlier should not be used across calls.
class MarkupPanels : public MarkupLayoutTest {
 protected:
  // Lays the markup out in the size and lists "name=l,t,r,b" for the
  // names given.
  std::vector<std::string> Places(const std::string& markup, int cx, int cy,
                                  std::initializer_list<const char16_t*> names) {
    Load(markup);
    Layout(cx, cy);
    std::vector<std::string> out;
    for (const char16_t* name : names) out.push_back(U8(name) + "=" + PlacedText(name));
    return out;
  }
  using Rows = std::vector<std::string>;
};

TEST_F(MarkupPanels, StackPanelsStackAndKeepWiderChildren) {
  // The panel is 100 wide. Child a keeps its own 150 and sticks out, while b has no width and is
  // stretched to the panel's 100, not to the widest child. The tops add up: b starts at 10, where
  // a ends.
  EXPECT_EQ(Places("<StackPanel Width='100' HorizontalAlignment='Left'><Border x:Name='a' Width='150' Height='10'/>"
                   "<Border x:Name='b' Height='5'/></StackPanel>",
                   300, 100, {u"a", u"b"}),
            Rows({"a=0,0,150,10", "b=0,10,100,15"}));
  // Sideways the roles swap: a has no height and fills the 40 available, b keeps its 50 and
  // reaches below the panel, and b starts at 20, where a ends.
  EXPECT_EQ(Places("<StackPanel Orientation='Horizontal'><Border x:Name='a' Width='20'/><Border x:Name='b' "
                   "Width='30' Height='50'/></StackPanel>",
                   200, 40, {u"a", u"b"}),
            Rows({"a=0,0,20,40", "b=20,0,50,50"}));
}

// In the first table 50 and 50 make 100, and a third 50 would pass 120. The first line is as high
// as its tallest item, 20, so the 10-high a is centred at 5 to 15, and c starts the next line at
// 20. In the second, a is 200 wide and already alone, so the line break comes after it and b
// begins at 10.
TEST_F(MarkupPanels, WrapPanelsBreakLinesGreedily) {
  // Two items of ItemWidth 50 fit in 120; the third starts a line.
  EXPECT_EQ(Places("<WrapPanel ItemWidth='50'><Border x:Name='a' Height='10'/><Border x:Name='b' Height='20'/>"
                   "<Border x:Name='c' Height='5'/></WrapPanel>",
                   120, 100, {u"a", u"b", u"c"}),
            Rows({"a=0,5,50,15", "b=50,0,100,20", "c=0,20,50,25"}));
  // An item wider than the panel sits alone on its line, with no empty
  // line before it.
  EXPECT_EQ(Places("<WrapPanel><Border x:Name='a' Width='200' Height='10'/><Border x:Name='b' Width='10' "
                   "Height='10'/></WrapPanel>",
                   120, 100, {u"a", u"b"}),
            Rows({"a=0,0,200,10", "b=0,10,10,20"}));
  // At 200 wide in a panel of 120, a keeps its full rectangle and is marked for clipping instead
  // of being shrunk.
  EXPECT_TRUE(Find<CKTMarkupFrameworkElement>(u"a")->IsClipNeeded());
}

TEST_F(MarkupPanels, DockPanelsDockInOrderAndFillWithTheLastChild) {
  // Each child takes its strip from what the earlier ones left, so order decides the corners. The
  // top strip spans all 100, unset docks left from 10 down, right takes 70 to 100, and bottom gets
  // only 20 to 70 between them. The fill receives the remaining 20,10,70,95. Moving bottom ahead
  // of the sides would give it the full width.
  EXPECT_EQ(Places("<DockPanel><Border x:Name='top' DockPanel.Dock='Top' Height='10'/><Border x:Name='unset' "
                   "Width='20'/><Border x:Name='right' DockPanel.Dock='Right' Width='30'/><Border x:Name='bottom' "
                   "DockPanel.Dock='Bottom' Height='5'/><Border x:Name='fill'/></DockPanel>",
                   100, 100, {u"top", u"unset", u"right", u"bottom", u"fill"}),
            Rows({"top=0,0,100,10", "unset=0,10,20,100", "right=70,10,100,100", "bottom=20,95,70,100",
                  "fill=20,10,70,95"}));
  // Without the fill the last child docks too and the rest stays empty.
  EXPECT_EQ(Places("<DockPanel LastChildFill='False'><Border x:Name='a' Width='20'/><Border x:Name='b' "
                   "Width='30'/></DockPanel>",
                   100, 100, {u"a", u"b"}),
            Rows({"a=0,0,20,100", "b=20,0,50,100"}));
}

TEST_F(MarkupPanels, UniformGridsComputeTheirCellsAsTable) {
  struct Case {
    const char* attributes;
    int nChildren;
    int cx;
    // Every case has five children and a height of 90. With nothing set, 3 by 3 is the smallest
    // square that holds five, with cells of 30 by 30, and the fifth lands in the middle. With a
    // first column of 1, five children need six places, so two rows of 45, and the fifth is last
    // in the second.
    const char* fifth;  // where the fifth child (or the last) lands
  } cases[] = {
      {"", 5, 90, "30,30,60,60"},                           // 3 by 3
      {"Columns='2'", 5, 90, "0,60,45,90"},                 // 3 rows
      {"Columns='3' FirstColumn='1'", 5, 90, "60,45,90,90"},  // 2 rows, first cell at column 1
      {"Columns='4'", 5, 150, "0,45,37,90"},                // 37-pixel cells
      {"Columns='4'", 5, 11, "8,0,10,45"},                  // the fifth still fits in the first row
      // Zero and negative counts are unset, a negative first column is 0.
      {"Columns='0' Rows='-2'", 5, 90, "30,30,60,60"},
      {"Columns='-3' FirstColumn='-1'", 5, 90, "30,30,60,60"},
      {"Rows='-1' Columns='2' FirstColumn='-4'", 5, 90, "0,60,45,90"},
  };
  for (const Case& c : cases) {
    std::string markup = std::string("<UniformGrid ") + c.attributes + ">";
    // Children are named from c0, and the check below always asks for c4, so a case needs at least
    // five.
    for (int i = 0; i < c.nChildren; ++i) markup += "<Border x:Name='c" + std::to_string(i) + "'/>";
    markup += "</UniformGrid>";
    // Cell widths are whole pixels: 150 by 4 gives 37, and a fifth cell from 148 would pass 150,
    // so it wraps. In 11 pixels the cells are 2 wide; the fifth spans 8 to 10, still inside, and
    // stays in the first row. Wrapping thus depends on the width left, not on the column count.
    EXPECT_EQ(Places(markup, c.cx, 90, {u"c4"})[0], std::string("c4=") + c.fifth) << c.attributes << " in " << c.cx;
  }
}

TEST_F(MarkupPanels, CanvasPlacesByItsAttachedEdges) {
  // When both edges are given, Left wins: 5 to 55, and Right is ignored. With Right alone, 200
  // less 10 less the width of 50 gives 140; Bottom at 0 puts the lower edge on 100. A child
  // without edges sits at the origin.
  EXPECT_EQ(Places("<Canvas><Border x:Name='both' Canvas.Left='5' Canvas.Right='10' Width='50' Height='10'/>"
                   "<Border x:Name='right' Canvas.Right='10' Canvas.Bottom='0' Width='50' Height='10'/>"
                   "<Border x:Name='none' Width='5' Height='5'/></Canvas>",
                   200, 100, {u"both", u"right", u"none"}),
            Rows({"both=5,0,55,10", "right=140,90,190,100", "none=0,0,5,5"}));
  // A canvas asks for no room of its own, however far its children reach, so a parent that sizes
  // to content gives it none.
  EXPECT_EQ(Measure(200, 100).cx, 0);
}

TEST_F(MarkupPanels, GridSizesAutoPixelAndStarColumns) {
  // Auto, 1* and 2* (at least 100) in 300 with a 50-wide child in the
  // first column.
  const char* kColumns =
      "<Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='*'/>"
      "<ColumnDefinition Width='2*' MinWidth='100'/></Grid.ColumnDefinitions>";
  // The Auto column takes 50 from its child, leaving 250 for three star shares. One share is 83,
  // so b ends at 133, and c gets the remaining 167, above its minimum of 100, which therefore
  // changes nothing here.
  EXPECT_EQ(Places(std::string("<Grid>") + kColumns +
                       "<Border x:Name='a' Width='50'/><Border x:Name='b' Grid.Column='1'/>"
                       "<Border x:Name='c' Grid.Column='2'/></Grid>",
                   300, 40, {u"a", u"b", u"c"}),
            Rows({"a=0,0,50,40", "b=50,0,133,40", "c=133,0,300,40"}));
  // The first of two stars capped at 40: the other takes half, 110 stay
  // empty.
  Load("<Grid><Grid.ColumnDefinitions><ColumnDefinition MaxWidth='40'/><ColumnDefinition/>"
       "</Grid.ColumnDefinitions></Grid>");
  Layout(300, 40);
  CKTMarkupColumnDefinitionCollection* pColumns = static_cast<CKTMarkupGrid*>(m_root.Get())->GetColumnDefinitions();
  // The grid has no children whose places would show the widths, so the sizes are read from the
  // definitions, where layout leaves them. They are valid only after Layout has run.
  auto width = [&](int i) { return static_cast<CKTMarkupDefinitionBase*>(pColumns->GetItem(i))->m_dSizeCache; };
  EXPECT_EQ(width(0), 40);
  // Both stars get 150 of the 300 first, and the cap then cuts the first to 40. The 110 it gives
  // up is not shared out again, so the second stays at 150.
  EXPECT_EQ(width(1), 150);
}

TEST_F(MarkupPanels, GridCellsAreClampedAndStarsTurnAutoWhenUnbounded) {
  // Column edges at 0, 10, 30 and 60, which the expected rectangles below are made of.
  const char* kThree =
      "<Grid.ColumnDefinitions><ColumnDefinition Width='10'/><ColumnDefinition Width='20'/>"
      "<ColumnDefinition Width='30'/></Grid.ColumnDefinitions>";
  // A column past the end becomes the last one, 30 to 60, and a negative column or row becomes the
  // first. A span of 0 counts as 1, giving 10 to 30, and a span of 9 stops at the last column,
  // giving 10 to 60. Without rows there is one over the full height of 40.
  EXPECT_EQ(Places(std::string("<Grid>") + kThree +
                       "<Border x:Name='past' Grid.Column='5'/><Border x:Name='before' Grid.Column='-1' "
                       "Grid.Row='-3'/><Border x:Name='zero' Grid.ColumnSpan='0' Grid.Column='1'/>"
                       "<Border x:Name='wide' Grid.ColumnSpan='9' Grid.Column='1'/></Grid>",
                   100, 40, {u"past", u"before", u"zero", u"wide"}),
            Rows({"past=30,0,60,40", "before=0,0,10,40", "zero=10,0,30,40", "wide=10,0,60,40"}));
  // Only rows: one star column over the whole width.
  EXPECT_EQ(Places("<Grid><Grid.RowDefinitions><RowDefinition Height='10'/><RowDefinition/></Grid.RowDefinitions>"
                   "<Border x:Name='a' Grid.Row='1'/></Grid>",
                   80, 50, {u"a"}),
            Rows({"a=0,10,80,50"}));
  // Over 32000 available, stars size like Auto columns: to the content.
  Load("<Grid><Grid.ColumnDefinitions><ColumnDefinition/><ColumnDefinition Width='3*'/></Grid.ColumnDefinitions>"
       "<Border Width='25' Height='5'/><Border Grid.Column='1' Width='7' Height='5'/></Grid>");
  // Each column is as wide as its content, 25 and 7, and the 3* weight plays no part.
  EXPECT_EQ(Measure(40000, 100).cx, 32);
  // A bounded width gives the same answer: the desired size reports what the content needs, not
  // the 300 the stars could fill when arranged.
  EXPECT_EQ(Measure(300, 100).cx, 32);
}

TEST_F(MarkupPanels, GridSpansGrowAutoColumnsAndShrinkStarsFirst) {
  // Child b has no width, so both Auto columns would be empty. The spanning child needs 100, which
  // is split evenly, and b then fills the second column from 50 to 100. Left alignment keeps the
  // grid at its own 100 instead of stretching it to 300.
  EXPECT_EQ(Places("<Grid HorizontalAlignment='Left'><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/>"
                   "<ColumnDefinition Width='Auto'/></Grid.ColumnDefinitions><Border x:Name='a' Width='100' "
                   "Grid.ColumnSpan='2'/><Border x:Name='b' Grid.Column='1'/></Grid>",
                   300, 20, {u"a", u"b"}),
            Rows({"a=0,0,100,20", "b=50,0,100,20"}));
  // Arranged narrower than measured: the star gives way down to its
  // minimum, the fixed column keeps its size.
  Load("<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='60'/><ColumnDefinition MinWidth='10'/>"
       "</Grid.ColumnDefinitions><Border x:Name='a'/><Border x:Name='b' Grid.Column='1'/></Grid>");
  // Measured at 100, the fixed column has 60 and the star 40. The Arrange calls below follow
  // without a new measure, so they have to adjust sizes found for another width.
  Measure(100, 20);
  m_root->Arrange({0, 0, 80, 20});
  EXPECT_EQ(PlacedText(u"b"), "60,0,80,20");
  // At 50 the star can only go down to its minimum of 10, so the columns end at 70, beyond the
  // grid. The fixed 60 is not reduced to make them fit.
  m_root->Arrange({0, 0, 50, 20});
  EXPECT_EQ(PlacedText(u"b"), "60,0,70,20");
  EXPECT_EQ(PlacedText(u"a"), "0,0,60,20");
}

TEST_F(MarkupPanels, AGridWhoseDefinitionsWentAwayArrangesAsAPlainPanel) {
  Load("<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='10'/><ColumnDefinition/></Grid.ColumnDefinitions>"
       "<Border x:Name='a' Grid.Column='1'/></Grid>");
  Layout(100, 20);
  EXPECT_EQ(PlacedText(u"a"), "10,0,100,20");
  // The column goes after layout, and the grid is arranged again without a measure. The child
  // still carries its column number 1, so arranging has to cope with a number that matches no
  // definition; it gives the child the whole 90.
  static_cast<CKTMarkupGrid*>(m_root.Get())->GetColumnDefinitions()->RemoveAll();
  m_root->Arrange({0, 0, 90, 20});
  EXPECT_EQ(PlacedText(u"a"), "0,0,90,20");
}

TEST_F(MarkupPanels, GridLengthsReadTheirSyntax) {
  struct Case {
    const char* text;
    bool bOk;
    double dValue;
    int nUnit;
  } cases[] = {
      {"Auto", true, 1, CKTMarkupGridLength::unitAuto}, {"auto", true, 1, CKTMarkupGridLength::unitAuto},
      {"*", true, 1, CKTMarkupGridLength::unitStar},    {"2*", true, 2, CKTMarkupGridLength::unitStar},
      {"0.5*", true, 0.5, CKTMarkupGridLength::unitStar}, {"42", true, 42, CKTMarkupGridLength::unitPixel},
      {"", false, 0, 0},      {"Autos", false, 0, 0},  {"**", false, 0, 0}, {"1.2.3", false, 0, 0},
  };
  // Only the way into ConvertFrom; each successful conversion yields a separate object and leaves
  // this one out of the results.
  CKTMarkupGridLength prototype;
  for (const Case& c : cases) {
    CKTMarkupAutoPtr<CKTMarkupString> text(CreateString(U16(c.text).c_str()));
    CKTMarkupAutoPtr<> value(prototype.ConvertFrom(nullptr, text));
    // The refused texts are the empty one, a word with something after it, a doubled star and a
    // number with two points. Refusal is a null result. It is an ASSERT because the lines below
    // read through the value.
    ASSERT_EQ(value.Get() != nullptr, c.bOk) << c.text;
    // A refused text has no length to inspect, so the value and unit in those rows are not
    // compared.
    if (!c.bOk) continue;
    const CKTMarkupGridLength* pLength = MarkupDynamicCast<CKTMarkupGridLength>(value);
    EXPECT_EQ(pLength->GetValue(), c.dValue) << c.text;
    EXPECT_EQ(pLength->GetUnit(), c.nUnit) << c.text;
  }
}

TEST_F(MarkupPanels, BordersPlaceTheChildInsideAndDrawFrameThenBackground) {
  // The child's offset is the thickness of 1 plus the padding of 2, so it spans 3 to 13.
  EXPECT_EQ(Places("<Border BorderThickness='1' Padding='2' HorizontalAlignment='Left' VerticalAlignment='Top' "
                   "BorderBrush='Black' Background='Red'><Border x:Name='c' Width='10' Height='10'/></Border>",
                   100, 100, {u"c"}),
            Rows({"c=3,3,13,13"}));
  // The content's 10 plus 3 on either side makes 16. The alignments keep the border at that size
  // within the 100 available, which the rendered frame also shows.
  EXPECT_EQ(m_root->GetDesiredSize().cx, 16);
  EXPECT_EQ(m_root->GetDesiredSize().cy, 16);
  // The order of the entries counts as well: frame first, then the background, drawn inside the
  // thickness from 1 to 15.
  EXPECT_EQ(Render(100, 100), Rows({"frame 0,0,16,16 #000000 t1,1,1,1", "fill 1,1,15,15 #FF0000"}));

  // Rounded: the outline's radii as given, the background's less half the
  // pen.
  Load("<Border Width='30' Height='20' BorderThickness='2' CornerRadius='5' BorderBrush='Black' Background='Red'/>");
  // With a pen of 2, the background's radius is 5 less 1, so 4, and its rectangle is moved in by
  // the full 2.
  EXPECT_EQ(Render(30, 20), Rows({"frame 0,0,30,20 #000000 t2,2,2,2 r5,5,5,5,5,5,5,5",
                                  "fill 2,2,28,18 #FF0000 r4,4,4,4,4,4,4,4"}));
  // Narrower than its thicknesses: the frame only; a brush without a
  // thickness draws nothing.
  Load("<Border Width='3' Height='20' BorderThickness='2' BorderBrush='Black' Background='Red'/>");
  // Two sides of 2 need 4 pixels, so the frame is drawn 4 wide and clipped to the border's 3.
  // Nothing is left between the sides, so no fill follows.
  EXPECT_EQ(Render(3, 20), Rows({"save-clip", "clip 0,0,3,20", "frame 0,0,4,20 #000000 t2,2,2,2", "restore-clip"}));
  Load("<Border Width='30' Height='20' BorderBrush='Black'/>");
  EXPECT_EQ(Render(30, 20), Rows());
}

TEST_F(MarkupPanels, OnlyABackgroundCatchesHitsOnPanelsAndBorders) {
  struct Case {
    const char* markup;
    bool bHit;
  } cases[] = {
      {"<Grid/>", false},
      {"<Grid Background='#00FFFFFF'/>", true},  // even a transparent colour
      {"<StackPanel Background='Red'/>", true},
      {"<Border BorderBrush='Black' BorderThickness='3'/>", false},
      {"<Border Background='Red'/>", true},
  };
  for (const Case& c : cases) {
    Load(c.markup);
    Layout(50, 50);
    // The point lies well inside the 50 by 50 layout, so only the brushes decide. A border's frame
    // doesn't count, even though the point at 1,1 is on its 3-pixel edge.
    EXPECT_EQ(m_root->HitTestPoint(1, 1) == m_root.Get(), c.bHit) << c.markup;
  }
  // The second grid is refused while the markup is built, and the message names the classes of
  // both the holder and the refused child.
  EXPECT_EQ(MessageOf(BuildWide(m_pContext, u"<Border><Grid/><Grid/></Border>").error),
            "'CKTMarkupBorder' already has a child and cannot add 'CKTMarkupGrid'. "
            "'CKTMarkupBorder' can accept only one child.");
}

TEST_F(MarkupPanels, ContentControlsAndPagesHoldOneChild) {
  // Text content becomes a text block that fills the control.
  Load("<Page><Grid x:Name='g'><Grid.ColumnDefinitions><ColumnDefinition Width='40'/></Grid.ColumnDefinitions>"
       "</Grid></Page>");
  Layout(100, 30);
  // The page gives its child the full 100 by 30. The grid's single 40-pixel column limits the
  // cells, not the grid's own rectangle.
  EXPECT_EQ(PlacedText(u"g"), "0,0,100,30");
  EXPECT_EQ(m_root->HitTestPoint(5, 5), nullptr);  // neither the page nor the grid takes it

  CKTMarkupAutoPtr<CKTMarkupContentControl> control(new CKTMarkupContentControl);
  CKTMarkupAutoPtr<CKTMarkupString> text(CreateString(u"abc"));
  // A string as content is wrapped: GetContent gives back a text block carrying the text, not the
  // string.
  control->SetContentObject(nullptr, text);
  CKTMarkupTextBlock* pText = MarkupDynamicCast<CKTMarkupTextBlock>(control->GetContent());
  ASSERT_TRUE(pText);
  EXPECT_EQ(U8(pText->GetText()), "abc");
  // Measuring needs no device handle, so the drawing context is made from the markup context
  // alone.
  CKTMarkupDrawingContext dc(m_pContext);
  // Made without a context: the test face named on the text block.
  pText->SetValue(CKTMarkupTextElement::m_pFontFamilyProperty, CreateString(u"TamsTest"));
  pText->SetValue(CKTMarkupTextElement::m_pFontSizeProperty, new CKTMarkupInt(16));
  control->Measure(&dc, 100, 100);
  // Three letters at size 16 in the test face come to 24 pixels, the control adding nothing of its
  // own.
  EXPECT_EQ(control->GetDesiredSize().cx, 24);
  control->Arrange({0, 0, 100, 20});
  // The text block is arranged to the control's full 100, not to the 24 it asked for.
  EXPECT_EQ(pText->GetRenderSize().cx, 100);
}

TEST_F(MarkupPanels, AWindowContainerTakesItsWindowsSizeAndHidesWhenSkipped) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.lpszClassName = u"MarkupHosted";
  ::RegisterClassW(&wc);
  // The host is never shown and the child is made without WS_VISIBLE, so any visibility found
  // later on the child comes from the container.
  HWND hHost = ::CreateWindowExW(0, u"MarkupHosted", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
  HWND hChild = ::CreateWindowExW(0, u"MarkupHosted", u"", WS_CHILD, 0, 0, 40, 25, hHost, nullptr, nullptr, nullptr);
  ASSERT_TRUE(hChild);
  // The owner window is set before the markup is loaded, and it is the child's parent, so the
  // positions the container sets are relative to the host's client area.
  m_pContext->SetOwnerWindow(hHost);
  Load("<StackPanel><Border Height='10'/><WindowContainer x:Name='w' HorizontalAlignment='Left'/></StackPanel>");
  CKTMarkupWindowContainer* pContainer = Find<CKTMarkupWindowContainer>(u"w");
  pContainer->SetWindow(hChild);
  // Neither the markup nor the test gives the container a size: 40 by 25 is that of the window it
  // was handed.
  EXPECT_EQ(Measure(500, 500, pContainer).cx, 40);
  EXPECT_EQ(pContainer->GetDesiredSize().cy, 25);
  Render(300, 200);
  // GetWindowRect answers in screen coordinates. Mapping from the desktop to the host as two
  // points makes the rectangle comparable with layout coordinates.
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hHost, (POINT*)&rc, 2);
  // The border above takes 10, so the window runs from 10 to 35 at its own size.
  EXPECT_EQ(RectText(rc), "0,10,40,35");
  EXPECT_TRUE(::IsWindowVisible(hChild) || !::IsWindowVisible(hHost));
  // IsWindowVisible also asks about the parents and would be false under a hidden host. The style
  // bit tells whether the child itself was shown.
  EXPECT_TRUE(::GetWindowLong(hChild, GWL_STYLE) & WS_VISIBLE);
  // A render that leaves it out of view hides it.
  Render(300, 5);
  // In a height of 5 the container, which starts at 10, is outside the drawn area. A real window
  // would stay on screen without being hidden explicitly, as nothing paints over it.
  EXPECT_FALSE(::GetWindowLong(hChild, GWL_STYLE) & WS_VISIBLE);
  // A render carrying deferred positions moves the window when they end.
  m_root->Arrange({0, 20, 300, 200});
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, 300, 200);
  // The previous bitmap is kept so it can be selected back below; a bitmap still selected into a
  // device context can't be deleted.
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  {
    CKTMarkupDrawingContext dc(m_pContext, hDC);
    dc.SetDeferWindowPos(::BeginDeferWindowPos(1));
    m_root->Render(&dc);
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hHost, (POINT*)&rc, 2);
    // The root now starts at 20, yet the window is where it was: with a deferred batch in the
    // drawing context, Render only queues the move.
    EXPECT_EQ(RectText(rc), "0,10,40,35");  // not yet
    // The handle is read back from the drawing context, because DeferWindowPos may return a
    // different one from that BeginDeferWindowPos gave. Ending the batch with the old handle could
    // miss the move.
    ASSERT_TRUE(dc.GetDeferWindowPos());
    ::EndDeferWindowPos(dc.GetDeferWindowPos());
  }
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hHost, (POINT*)&rc, 2);
  // The root's 20 and the border's 10 put the top at 30, and the height of 25 gives 55.
  EXPECT_EQ(RectText(rc), "0,30,40,55");
  // The context outlives this test body's windows, so it is made to forget the host before that is
  // destroyed. The child goes with its parent.
  m_pContext->SetOwnerWindow(nullptr);
  ::DestroyWindow(hHost);
}

}  // namespace
}  // namespace markuptest
