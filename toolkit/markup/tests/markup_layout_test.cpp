// The layout core: visibility, explicit sizes and limits, margins and
// alignment, the clip, the measure and arrange caches, printing, and how
// invalidation climbs the tree.
#include <climits>

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

// A framework element that wants a fixed content size and counts its
// content steps.
class CountingElement : public CKTMarkupFrameworkElement {
 public:
  explicit CountingElement(SIZE content) : m_content(content) {}
  SIZE MeasureContent(CKTMarkupDrawingContext*, int, int) override {
    ++m_nMeasures;
    return m_content;
  }
  SIZE ArrangeContent(int cx, int cy) override {
    ++m_nArranges;
    return {cx, cy};
  }
  SIZE m_content;
  int m_nMeasures = 0;
  int m_nArranges = 0;
};

class MarkupLayout : public MarkupLayoutTest {
 protected:
  // A counting element as the one child of the named decorator, joined to
  // the context.
  CountingElement* AddCounting(const char16_t* name, SIZE content) {
    CKTMarkupAutoPtr<CountingElement> element(new CountingElement(content));
    element->SetMarkupContext(m_pContext);
    m_pContext->AddRef();
    Find<CKTMarkupBorder>(name)->SetChild(element);
    return element;
  }
};

TEST_F(MarkupLayout, ACollapsedElementWantsNothingKeepsItsRenderSizeAndMeasuresAgainWhenShown) {
  Load("<StackPanel><Border x:Name='b' Width='30' Height='20'/></StackPanel>");
  CKTMarkupBorder* pBorder = Find<CKTMarkupBorder>(u"b");
  Layout(100, 100);
  EXPECT_EQ(pBorder->GetDesiredSize().cx, 30);
  pBorder->SetValue(CKTMarkupUIElement::m_pVisibilityProperty, CreateEnum(kVisibilityCollapsed));
  Layout(100, 100);
  EXPECT_EQ(pBorder->GetDesiredSize().cx, 0);
  EXPECT_EQ(pBorder->GetDesiredSize().cy, 0);
  EXPECT_EQ(Measure(100, 100).cy, 0);
  EXPECT_EQ(pBorder->GetRenderSize().cx, 30);  // kept
  EXPECT_EQ(pBorder->GetRenderSize().cy, 20);
  // Shown again with the same available size: measured in full, not
  // answered from the cache.
  pBorder->SetValue(CKTMarkupUIElement::m_pVisibilityProperty, CreateEnum(kVisibilityVisible));
  Layout(100, 100);
  EXPECT_EQ(pBorder->GetDesiredSize().cx, 30);
  EXPECT_EQ(pBorder->GetDesiredSize().cy, 20);
}

TEST_F(MarkupLayout, AHiddenElementIsLaidOutButDrawsAndHitsNothing) {
  Load("<Grid Background='White'><Border x:Name='b' Width='30' Height='20' Background='Red' "
       "Visibility='Hidden'/></Grid>");
  CKTMarkupBorder* pBorder = Find<CKTMarkupBorder>(u"b");
  const std::vector<std::string> ops = Render(100, 100);
  EXPECT_EQ(pBorder->GetDesiredSize().cx, 30);
  EXPECT_EQ(PlacedText(u"b"), "35,40,65,60");
  EXPECT_EQ(ops, std::vector<std::string>({"fill 0,0,100,100 #FFFFFF"}));
  EXPECT_EQ(m_root->HitTestPoint(50, 50), m_root.Get());  // the grid behind it
}

TEST_F(MarkupLayout, SizesLimitsAndMarginsMeasureAsTable) {
  struct Case {
    const char* markup;
    int cx, cy;
    SIZE desired;
    bool bClip;
  } cases[] = {
      // Auto is no Width: the content decides.
      {"<Border Width='Auto'><Border Width='12' Height='7'/></Border>", 100, 100, {12, 7}, false},
      // A minimum wins over the width.
      {"<Border Width='50' MinWidth='80' Height='5'/>", 200, 200, {80, 5}, false},
      // A maximum cuts the content and asks for a clip; margins come on top.
      {"<TextBlock MaxWidth='40' Margin='5' Text='abcdefghijkl'/>", 200, 200, {50, 26}, true},
      // An unbounded size stays unbounded less a margin.
      {"<Border Margin='10'><Border Width='30' Height='10'/></Border>", INT_MAX, INT_MAX, {50, 30}, false},
      // Less room than the content: the available size, clipped.
      {"<TextBlock Margin='10' Text='abcd'/>", 40, 100, {40, 36}, true},
  };
  for (const Case& c : cases) {
    Load(c.markup);
    const SIZE size = Measure(c.cx, c.cy);
    EXPECT_EQ(size.cx, c.desired.cx) << c.markup;
    EXPECT_EQ(size.cy, c.desired.cy) << c.markup;
    EXPECT_EQ(static_cast<CKTMarkupFrameworkElement*>(m_root.Get())->IsClipNeeded(), c.bClip) << c.markup;
  }
  EXPECT_EQ(KTMarkupSaturatingAdd(INT_MAX, -10), INT_MAX);
  EXPECT_EQ(KTMarkupSaturatingAdd((1 << 30) - 1, -10), (1 << 30) - 11);
  EXPECT_EQ(KTMarkupSaturatingAdd(1 << 30, -10), INT_MAX);
}

TEST_F(MarkupLayout, TheMaximumClipsTheContentToIt) {
  Load("<StackPanel><Border x:Name='b' MaxWidth='40' HorizontalAlignment='Left' Background='Red'>"
       "<Border Width='100' Height='10' Background='Blue'/></Border></StackPanel>");
  const std::vector<std::string> ops = Render(200, 50);
  // The content measured within 40 is clipped to its slot.
  EXPECT_EQ(ops, std::vector<std::string>({"fill 0,0,40,10 #FF0000", "save-clip", "clip 0,0,40,10",
                                           "fill 0,0,100,10 #0000FF", "restore-clip"}));
}

TEST_F(MarkupLayout, AlignmentPlacesTheInkAsTable) {
  struct Case {
    const char* attributes;
    int cx;
    POINT offset;
  } cases[] = {
      // Margin 10 in 100: a 30 by 20 box centred.
      {"Margin='10' HorizontalAlignment='Center' VerticalAlignment='Center'", 100, {35, 40}},
      // An odd surplus of 31 leaves the extra pixel on the right.
      {"HorizontalAlignment='Center' VerticalAlignment='Top'", 61, {15, 0}},
      {"HorizontalAlignment='Right' VerticalAlignment='Bottom'", 100, {70, 80}},
      // Stretch centres a smaller box ...
      {"", 100, {35, 40}},
      // ... but a larger one starts at the left, where Center would not.
      {"VerticalAlignment='Top'", 20, {0, 0}},
      {"HorizontalAlignment='Center' VerticalAlignment='Top'", 20, {-5, 0}},
  };
  for (const Case& c : cases) {
    Load(std::string("<FrameworkElement Width='30' Height='20' ") + c.attributes + "/>");
    Measure(c.cx, 100);
    m_root->Arrange({0, 0, c.cx, 100});
    EXPECT_EQ(m_root->GetVisualOffset().x, c.offset.x) << c.attributes;
    EXPECT_EQ(m_root->GetVisualOffset().y, c.offset.y) << c.attributes;
  }
}

TEST_F(MarkupLayout, TheCachesAnswerRepeatedRequestsAndAPrintAlwaysMeasures) {
  Load("<Border x:Name='b'/>");
  CountingElement* pLeaf = AddCounting(u"b", {10, 10});
  Measure(100, 100);
  Measure(100, 100);
  EXPECT_EQ(pLeaf->m_nMeasures, 1);
  Measure(90, 100);
  EXPECT_EQ(pLeaf->m_nMeasures, 2);
  m_root->Arrange({0, 0, 90, 100});
  m_root->Arrange({0, 0, 90, 100});
  EXPECT_EQ(pLeaf->m_nArranges, 1);
  m_root->Arrange({0, 0, 80, 100});  // the child's slot changes
  EXPECT_EQ(pLeaf->m_nArranges, 2);

  // A print measures every time and leaves the element dirty for the
  // screen's next measure.
  HDC hDC = ::CreateCompatibleDC(nullptr);
  {
    CKTMarkupPrintingContext print(m_pContext, hDC, hDC);
    EXPECT_TRUE(m_root->Measure(&print, 90, 100));
    EXPECT_TRUE(m_root->Measure(&print, 90, 100));
  }
  ::DeleteDC(hDC);
  EXPECT_EQ(pLeaf->m_nMeasures, 4);
  EXPECT_TRUE(pLeaf->IsMeasureDirty());
  Measure(90, 100);
  EXPECT_EQ(pLeaf->m_nMeasures, 5);
}

TEST_F(MarkupLayout, InvalidationClimbsWhileTheDesiredSizeChanges) {
  // The middle border has a fixed size: a change inside it stops there.
  Load("<Border x:Name='root'><Border x:Name='fixed' Width='50' Height='50'><Border x:Name='b'/></Border>"
       "</Border>");
  CountingElement* pLeaf = AddCounting(u"b", {10, 10});
  Layout(100, 100);
  m_pContext->m_arrange.clear();
  Find<CKTMarkupFrameworkElement>(u"b")->SetWidth(20);
  EXPECT_EQ(Find<CKTMarkupUIElement>(u"b")->GetDesiredSize().cx, 20);
  EXPECT_EQ(Find<CKTMarkupUIElement>(u"fixed")->GetDesiredSize().cx, 50);
  EXPECT_TRUE(m_pContext->m_arrange.empty());
  EXPECT_FALSE(m_root->IsMeasureDirty());
  EXPECT_EQ(pLeaf->m_nMeasures, 2);

  // Without the fixed size the change reaches the root, whose context is
  // asked to repaint the whole host.
  Find<CKTMarkupFrameworkElement>(u"fixed")->SetWidth(kKTMarkupUnbounded);
  Find<CKTMarkupFrameworkElement>(u"b")->SetWidth(kKTMarkupUnbounded);
  Layout(100, 100);
  m_pContext->m_arrange.clear();
  pLeaf->m_content = {33, 10};
  pLeaf->InvalidateMeasure();
  EXPECT_EQ(m_root->GetDesiredSize().cx, 33);
  ASSERT_EQ(m_pContext->m_arrange.size(), 1u);
  EXPECT_EQ(m_pContext->m_arrange[0], m_root.Get());
}

TEST_F(MarkupLayout, HitTestingFindsTheTopmostElementThatTakesThePoint) {
  Load("<Grid><Border x:Name='under' Background='Red'/><Border x:Name='frame' BorderBrush='Blue' "
       "BorderThickness='5'/><Border x:Name='over' Width='20' Height='20' Background='Green' "
       "HorizontalAlignment='Left' VerticalAlignment='Top'/></Grid>");
  Layout(100, 100);
  EXPECT_EQ(m_root->HitTestPoint(10, 10), Find(u"over"));
  // The frame has no background: its area goes to the border below.
  EXPECT_EQ(m_root->HitTestPoint(2, 50), Find(u"under"));
  EXPECT_EQ(m_root->HitTestPoint(50, 50), Find(u"under"));
  EXPECT_EQ(m_root->HitTestPoint(150, 50), nullptr);
}

}  // namespace
}  // namespace markuptest
