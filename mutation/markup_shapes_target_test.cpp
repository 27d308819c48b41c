// Path data, point lists and pages of shapes and scroll viewers, damaged as
// text. Each path and point text converts with and without a builder: a
// failure answers no value, or the builder's position message. Each page
// is built, measured, arranged and drawn into a small memory DC.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mutation/mutation.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/markup_shapes.h"
#include "toolkit/markup/ribbon_system_templates.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace {

using mutation::Bytes;

// The quick-access outline's path data, as the ribbon formats it.
std::string QuickAccessPathData() {
  char buffer[512];
  KTFormatQuickAccessShape(buffer, sizeof(buffer), 80, 22);
  const std::string text = buffer;
  // Six is the length of the searched text, so the start falls on the first character after the
  // quote. The formatted text must contain it, since a failed search is not checked for.
  const size_t start = text.find("Data='") + 6;
  return text.substr(start, text.find('\'', start) - start);
}

// Command letters, separators and numbers at the edges of their types: 3.4e38 is close to the
// largest float, 1.17549435e-38 is the smallest normal one, and 2147483648 and -2147483649 lie one
// step outside a 32-bit int.
const std::vector<std::string> kPathWords = {"M", "m", "L", "l", "H", "h", "V", "v", "C", "c", "S", "s",
                                             "Z", "z", "F0", "F1", "Q", "A", ",", ",,", " ", "\t", "\r\n",
                                             "-", "+", ".", "1e3", "0", "-0.5", "3.4e38", "99999999999999999999999999999999999999999",
                                             "2147483648", "-2147483649", "1.17549435e-38"};

// Both ends of the 32-bit range are here, along with 2147483648, the first value past the upper
// one.
const std::vector<std::string> kPointWords = {"0", "-", ",", " ", ",,", "1.5", "+1", "2147483647",
                                              "-2147483648", "2147483648", "99999999999", "a"};

// The attribute words begin with a space, so one that lands after a tag's name or another
// attribute still parses. Opening and closing tags are separate words, which lets a mutant nest or
// unbalance them.
const std::vector<std::string> kPageWords = {
    "<Path Data='M0,0 L10,0 10,10 Z' Fill='Red'/>",
    "<Polygon Points='0,0 10,0 10,10' Stroke='Blue' Stretch='Fill'/>",
    "<Polyline Points='-2147483648,0 2147483647,5' Stroke='Black' StrokeThickness='2147483647'/>",
    "<ScrollViewer HorizontalScrollBarVisibility='Auto'>",
    "</ScrollViewer>",
    "<Line X1='-2147483648' Y1='2147483647' X2='5' Y2='5' Stroke='Red' Stretch='Fill'/>",
    "<Rectangle RadiusX='2147483647' RadiusY='-5' Fill='Red' Stroke='Blue' StrokeThickness='9999'/>",
    "<Ellipse Stretch='UniformToFill' Fill='Red'/>",
    " Stretch='Fill'",
    " Width='2147483647'",
    " Height='0'",
    " Data='M3.4e38,-3.4e38 L-3.4e38,3.4e38'",
    " Points='2147483647,2147483647 -2147483648,-2147483648'",
    " StrokeDashArray='0 0'",
    "<Button>",
    "</Button>",
    "<CheckBox IsChecked=''/>",
    "<Image Source='res://#1' Stretch='Uniform'/>",
    "<",
    ">",
    "/>",
    "'",
};

const char* const kPages[] = {
    "<Canvas><Path Data='M0,0 C10,0 10,10 0,10 S-5,5 0,0 z' Fill='Red' Stroke='Blue' StrokeThickness='3'/>"
    "<Polygon Points='0,0 20,0 10,15' Fill='Green' Stroke='Black'/>"
    "<Polyline Points='0,0 5,5 10,0' Stroke='Black' StrokeLineJoin='Round' StrokeStartLineCap='Triangle'/>"
    "</Canvas>",
    "<ScrollViewer VerticalScrollBarVisibility='Auto' HorizontalScrollBarVisibility='Visible' Width='40' "
    "Height='30'><StackPanel><Rectangle Width='100' Height='100' Fill='Red' RadiusX='4' RadiusY='4'/>"
    "<Line X1='0' Y1='0' X2='50' Y2='0' Stroke='Blue' StrokeThickness='2'/></StackPanel></ScrollViewer>",
    "<StackPanel><Path Data='F1 M 1,1 h 10 v 10 H 1 Z' Stretch='Fill' Height='5' Stroke='Red'/>"
    "<Ellipse Width='10' Height='5' Stroke='Red'/></StackPanel>",
};

// A geometry drawn filled and stroked into a small memory DC.
void DrawGeometry(CKTMarkupPathGeometry* pGeometry) {
  // The cast settles which constructor is meant, as a bare nullptr could match more than one
  // pointer type.
  CKTMarkupDrawingContext dc((CKTMarkupContext*)nullptr);
  CKTMarkupAutoPtr<CKTMarkupBrush> brush(new CKTMarkupSolidColorBrush(RGB(255, 0, 0)));
  MARKUP_STROKE_STYLE stroke = {2, brush, nullptr, 0, 0, 0};
  dc.DrawPath(pGeometry, &stroke, brush);
  // ScaleToSize hands back a new geometry that the auto pointer releases. Drawing it as well sends
  // extreme coordinates through the scaling arithmetic, not just through the drawing.
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> scaled(pGeometry->ScaleToSize(16, 16));
  dc.DrawPath(scaled, &stroke, brush);
}

template <class T>
CKTMarkupObject* Convert(CKTMarkupContext* pContext, const std::u16string& text, bool bWithBuilder,
                         std::string* pError) {
  // The prototype serves only to reach T's ConvertFrom. The converted object belongs to the
  // caller, who must release it; null means failure.
  T prototype;
  CKTMarkupAutoPtr<CKTMarkupString> value(CreateString(text.c_str(), (int)text.size()));
  CKTMarkupBuilder builder(pContext);
  try {
    return prototype.ConvertFrom(bWithBuilder ? &builder : nullptr, value);
  } catch (CKTMarkupBuilderException* e) {
    *pError = e->GetMessageText();
    e->Delete();
    return nullptr;
  }
}

TEST(Mutation, MarkupPathAndPointTexts) {
  CKTMarkupContext* pContext = new CKTMarkupContext(nullptr);
  mutation::Target paths;
  paths.name = "markup path data";
  for (const char* text : {"M0,0 L10,0 10,10 Z", "m10,10 l5,0 v5", "M0,0 C1,2 3,4 5,5 S9,9 10,10",
                           "F1 M 1.5,-2 H 4 V 8 h -2 c 1,1 2,2 3,3 s 1,1 2,2 z"})
    paths.seeds.push_back(mutation::FromText(text));
  paths.seeds.push_back(mutation::FromText(QuickAccessPathData()));
  // The lambda keeps its own copy of the seeds, so it does not depend on the target it is stored
  // in.
  paths.mutate = [seeds = paths.seeds](mutation::Random& r) { return mutation::MutateText(seeds, kPathWords, r); };
  paths.feed = [pContext](const Bytes& bytes) {
    const std::u16string text = markuptest::U16(std::string(bytes.begin(), bytes.end()));
    std::string error;
    CKTMarkupAutoPtr<> plain(Convert<CKTMarkupPathGeometry>(pContext, text, false, &error));
    // Without a builder a failure has to be a plain null; text here would mean that a builder
    // exception was thrown. The check also guarantees that the string is empty before the second
    // conversion uses it.
    ASSERT_TRUE(error.empty());
    CKTMarkupAutoPtr<> built(Convert<CKTMarkupPathGeometry>(pContext, text, true, &error));
    // Both ways must agree on whether the text is valid. A failed ASSERT leaves just this lambda,
    // and the run goes on with the next input.
    ASSERT_EQ(!plain, !built);
    if (!built) {
      // Searching backwards from position 0 can match at the start alone, so this is a prefix
      // test; the token and position that follow vary with the input.
      ASSERT_EQ(error.rfind("Unexpected token encountered at position '", 0), 0u) << error;
      return;
    }
    DrawGeometry(static_cast<CKTMarkupPathGeometry*>(built.Get()));
  };
  paths.mutants = 3000;
  paths.seed = 0x143;
  mutation::Run(paths);

  mutation::Target points;
  points.name = "markup point lists";
  for (const char* text : {"0,0 10,0 10,10", "0 0 10 0 10 10", "-5,3,7,-8", ""})
    points.seeds.push_back(mutation::FromText(text));
  points.mutate = [seeds = points.seeds](mutation::Random& r) {
    return mutation::MutateText(seeds, kPointWords, r);
  };
  points.feed = [pContext](const Bytes& bytes) {
    const std::u16string text = markuptest::U16(std::string(bytes.begin(), bytes.end()));
    // Unlike path data, a point list must not throw even when it has a builder, so the error stays
    // empty in both rounds.
    for (bool bWithBuilder : {false, true}) {
      std::string error;
      CKTMarkupAutoPtr<> value(Convert<CKTMarkupPointCollection>(pContext, text, bWithBuilder, &error));
      ASSERT_TRUE(error.empty());
      if (CKTMarkupPointCollection* pPoints = MarkupDynamicCast<CKTMarkupPointCollection>(value)) {
        // Scaling to the largest int strains the arithmetic, and the result must still hold one
        // point for each point of the collection.
        ASSERT_EQ(pPoints->ScaleToSize(2147483647, 16).size(), (size_t)pPoints->GetCount());
      }
    }
  };
  points.mutants = 2000;
  points.seed = 0x142;
  mutation::Run(points);
  pContext->Release();
}

TEST(Mutation, MarkupShapePages) {
  CKTMarkupContext* pContext = new CKTMarkupContext(nullptr);
  mutation::Target pages;
  pages.name = "markup shape pages";
  for (const char* page : kPages) pages.seeds.push_back(mutation::FromText(page));
  // The bare path data becomes a whole element here: the opening tag goes in front, and the
  // closing quote and bracket go behind.
  pages.seeds.push_back(mutation::FromText(QuickAccessPathData().insert(0, "<Path Stroke='Red' Data='") + "'/>"));
  pages.mutate = [seeds = pages.seeds](mutation::Random& r) { return mutation::MutateText(seeds, kPageWords, r); };
  pages.feed = [pContext](const Bytes& bytes) {
    const std::string input(bytes.begin(), bytes.end());
    markuptest::Built built = markuptest::BuildNarrow(pContext, input);
    CKTMarkupUIElement* pElement = MarkupDynamicCast<CKTMarkupUIElement>(built.root.Get());
    // Failed builds and roots that are not UI elements end here, as there is nothing to lay out.
    // The element pointer is borrowed; built keeps the tree alive until the lambda returns.
    if (!pElement) return;
    KTMarkupMeasureElement(pElement, 48, 32);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, 48, 32);
    // The old bitmap is kept so that it can be selected back before the new one is deleted,
    // because GDI does not delete a bitmap while a DC holds it.
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    RECT rc = {0, 0, 48, 32};
    KTMarkupRenderElement(pElement, hDC, &rc);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
  };
  pages.mutants = 1500;
  pages.seed = 0x144;
  mutation::Run(pages);
  // One reference left is the test's own. A higher count would mean that some build kept an
  // element or builder holding on to the context.
  EXPECT_EQ(pContext->GetRefCount(), 1);
  pContext->Release();
}

}  // namespace
