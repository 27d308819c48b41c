// The ribbon system theme's templates as test data: all of them
// build into trees whose logical children point back at their parents.
#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_grid.h"
#include "toolkit/markup/ribbon_system_templates.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

using MarkupTemplates = MarkupTest;

// Template n as parse input (25 formatted for a 120 x 20 shape).
std::string TemplateText(int n) {
  if (n != kKTQuickAccessShapeTemplate) return kKTRibbonSystemTemplates[n - 1];
  char buffer[512];
  EXPECT_GT(KTFormatQuickAccessShape(buffer, sizeof(buffer), 120, 20), 0);
  return buffer;
}

// Every logical child reports its parent; the number of objects walked.
int CheckTree(const CKTMarkupObject* pObject) {
  int nObjects = 1;
  for (int i = 0; i < pObject->GetLogicalChildrenCount(); ++i) {
    const CKTMarkupObject* pChild = pObject->GetLogicalChild(i);
    if (!pChild) continue;
    EXPECT_EQ(pChild->GetLogicalParent(), pObject) << U8(pChild->GetType()->GetClassName());
    nObjects += CheckTree(pChild);
  }
  if (const CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(pObject)) {
    for (int i = 0; i < pVisual->GetVisualChildCount(); ++i) {
      EXPECT_EQ(pVisual->GetVisualChildAt(i)->GetVisualParent(), pVisual);
    }
  }
  return nObjects;
}

TEST_F(MarkupTemplates, EveryTemplateBuildsIntoAConsistentTree) {
  for (int n = 1; n <= 27; ++n) {
    const std::string text = TemplateText(n);
    Built built = Build(text);
    ASSERT_TRUE(built) << n << ": " << built.error;
    EXPECT_GE(CheckTree(built.root), 1) << n;
    // The same text read as 8-bit input builds as well.
    EXPECT_TRUE(BuildNarrow(m_pContext, text)) << n;
  }
}

TEST_F(MarkupTemplates, TheFirstTemplatesTreeHoldsWhatItsTextSays) {
  Built built = Build(TemplateText(1));
  ASSERT_TRUE(built) << built.error;
  CKTMarkupGrid* pGrid = MarkupDynamicCast<CKTMarkupGrid>(built.root);
  ASSERT_TRUE(pGrid);
  EXPECT_TRUE(pGrid->GetClipToBounds());
  ASSERT_EQ(pGrid->GetChildren()->GetCount(), 2);
  CKTMarkupBorder* pOuter = MarkupDynamicCast<CKTMarkupBorder>(pGrid->GetChildren()->GetItem(0));
  ASSERT_TRUE(pOuter);
  const CKTMarkupThickness* pMargin = pOuter->GetMargin();
  EXPECT_EQ((std::vector<int>{pMargin->left, pMargin->top, pMargin->right, pMargin->bottom}),
            (std::vector<int>{2, 2, 2, -2}));
  EXPECT_EQ(pOuter->GetCornerRadius()->left, 3);
  EXPECT_EQ(pOuter->GetBorderBrush()->GetColor(), ::GetSysColor(COLOR_BTNSHADOW));
  CKTMarkupLinearGradientBrush* pFill =
      MarkupDynamicCast<CKTMarkupLinearGradientBrush>(pOuter->GetBackground());
  ASSERT_TRUE(pFill);
  const CKTMarkupPoint* pEnd =
      MarkupDynamicCast<CKTMarkupPoint>(pFill->GetValue(CKTMarkupLinearGradientBrush::m_pEndPointProperty));
  ASSERT_TRUE(pEnd);
  EXPECT_EQ(pEnd->GetY(), 1.0);
  CKTMarkupGradientStops* pStops = pFill->GetGradientStops();
  ASSERT_EQ(pStops->GetCount(), 2);
  const CKTMarkupGradientStop* pFirst = MarkupDynamicCast<CKTMarkupGradientStop>(pStops->GetItem(0));
  const CKTMarkupGradientStop* pSecond = MarkupDynamicCast<CKTMarkupGradientStop>(pStops->GetItem(1));
  EXPECT_EQ(pFirst->GetOffset(), 0.2);
  EXPECT_EQ(pFirst->GetColor(), 0x00FFFFFFu);  // Transparent
  EXPECT_EQ(pSecond->GetOffset(), 1.3);
  EXPECT_EQ(pSecond->GetColor(), KT_MARKUP_ARGB(255, ::GetSysColor(COLOR_BTNSHADOW)));
  CKTMarkupBorder* pInner = MarkupDynamicCast<CKTMarkupBorder>(pGrid->GetChildren()->GetItem(1));
  ASSERT_TRUE(pInner);
  EXPECT_EQ(
      MarkupDynamicCast<CKTMarkupSolidColorBrush>(pInner->GetBorderBrush())->GetColorObject()->GetValue(),
      0xA0FFFFFFu);
}

TEST(MarkupTemplateText, TheQuickAccessShapeIsFormattedWithItsFourteenIntegers) {
  char buffer[512];
  ASSERT_GT(KTFormatQuickAccessShape(buffer, sizeof(buffer), 101, 21), 0);
  EXPECT_STREQ(
      buffer,
      "<Path Data='M0 0 S 10 0 10 21 L 91 21 S 101 21 101 10 l 0 0 S  101 0 91 0 Z' Stroke='#22FFFFFF' "
      "StrokeThickness='2' Fill='#44FFFFFF' ></Path>");
  // A buffer too small is refused; its size is hidden from the compiler,
  // which would otherwise warn about the very truncation tested here.
  char small[16];
  volatile size_t smallSize = sizeof(small);
  EXPECT_EQ(KTFormatQuickAccessShape(small, smallSize, 101, 21), -1);
}

}  // namespace
}  // namespace markuptest
