// A sample page laid out and rendered through a recording device context:
// every element's type and rectangle, and the drawing operations in order
// with the clip saved and restored around the elements that clip.
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

// A card with a rounded, gradient-filled border around a wrapped text with
// bold and a link, above a clipped list of two lines.
constexpr char kSamplePage[] =
    "<Grid Background='White'>"
    "<Grid.RowDefinitions><RowDefinition Height='Auto'/><RowDefinition/></Grid.RowDefinitions>"
    "<Border x:Name='card' Margin='4' Padding='4' BorderThickness='1' BorderBrush='Gray' CornerRadius='6'>"
    "<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>"
    "<GradientStop Color='#FFFFFF' Offset='0'/><GradientStop Color='#C0C0C0' Offset='1'/>"
    "</LinearGradientBrush></Border.Background>"
    "<TextBlock x:Name='text' TextWrapping='Wrap'>Order <Bold>1024</Bold> is ready, see "
    "<Hyperlink>details</Hyperlink></TextBlock>"
    "</Border>"
    "<StackPanel x:Name='list' Grid.Row='1' Margin='4' ClipToBounds='True'>"
    "<TextBlock Text='first'/><TextBlock Text='second' Background='Yellow'/>"
    "</StackPanel>"
    "</Grid>";

// Each visual with its class and rectangle in the page, depth first.
void Dump(const CKTMarkupVisual* pVisual, int nDepth, std::vector<std::string>* pOut) {
  POINT pt = {0, 0};
  for (const CKTMarkupObject* p = pVisual; p; p = p->GetLogicalParent())
    if (const CKTMarkupVisual* pAncestor = MarkupDynamicCast<CKTMarkupVisual>(p)) {
      pt.x += pAncestor->GetVisualOffset().x;
      pt.y += pAncestor->GetVisualOffset().y;
    }
  const SIZE size = pVisual->GetRenderSize();
  pOut->push_back(std::string(nDepth * 2, ' ') + U8(pVisual->GetType()->GetClassName()) + " " +
                  RectText({pt.x, pt.y, pt.x + size.cx, pt.y + size.cy}));
  for (int i = 0; i < pVisual->GetVisualChildCount(); ++i)
    if (const CKTMarkupVisual* pChild = pVisual->GetVisualChildAt(i)) Dump(pChild, nDepth + 1, pOut);
}

TEST_F(MarkupLayoutTest, ASamplePageIsLaidOutAndDrawnInOrder) {
  Load(kSamplePage);
  const std::vector<std::string> ops = Render(160, 120);
  std::vector<std::string> layout;
  Dump(m_root, 0, &layout);
  // The card takes its content's height (three wrapped lines, padding,
  // border, margin); the list takes the rest of the page.
  EXPECT_EQ(layout, std::vector<std::string>({
                        "CKTMarkupGrid 0,0,160,120",
                        "  CKTMarkupBorder 4,4,156,62",
                        "    CKTMarkupTextBlock 9,9,151,57",
                        "  CKTMarkupStackPanel 4,70,156,116",
                        "    CKTMarkupTextBlock 4,70,156,86",
                        "    CKTMarkupTextBlock 4,86,156,102",
                    }));
  EXPECT_EQ(ops, std::vector<std::string>({
                     "fill 0,0,160,120 #FFFFFF",
                     // The rounded frame, then the gradient inside it (its
                     // first stop stands for it here).
                     "frame 4,4,156,62 #808080 t1,1,1,1 r6,6,6,6,6,6,6,6",
                     "fill 5,5,155,61 #FFFFFF r5.5,5.5,5.5,5.5,5.5,5.5,5.5,5.5",
                     // 142 pixels of text: the words wrap after "is" and
                     // after "see"; the link is underlined in its blue.
                     "text 9,9,57,25 Order ",
                     "text 57,9,89,25 1024",
                     "text 89,9,113,25  is",
                     "text 9,25,89,41 ready, see",
                     "text 9,41,65,57 details",
                     "fill 9,54,65,55 #0000FF",
                     // The list clips to its bounds.
                     "save-clip",
                     "clip 4,70,156,116",
                     "text 4,70,44,86 first",
                     "fill 4,86,156,102 #FFFF00",
                     "text 4,86,52,102 second",
                     "restore-clip",
                 }));
  // Rendered again into a clip box that misses the card: only the page's
  // background and the list are drawn.
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 160, 120);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  std::vector<std::string> clipped;
  {
    CKTMarkupDrawingContext dc(new RecordingDeviceContext(hDC, &clipped));
    dc.IntersectClipRect({0, 66, 160, 120});
    clipped.clear();
    m_root->Render(&dc);
  }
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  EXPECT_EQ(clipped, std::vector<std::string>({"fill 0,0,160,120 #FFFFFF", "save-clip", "clip 4,70,156,116",
                                               "text 4,70,44,86 first", "fill 4,86,156,102 #FFFF00",
                                               "text 4,86,52,102 second", "restore-clip"}));
}

}  // namespace
}  // namespace markuptest
