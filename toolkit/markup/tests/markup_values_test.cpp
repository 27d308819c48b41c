// Value types and converters: colours, thicknesses, numbers and number
// lists, points, grid lengths, lengths and font sizes, cursors, enumeration
// names, booleans, the shared instances and the collections.
#include <climits>

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_grid.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

using MarkupValues = MarkupTest;

// The prototype's conversion of a text, as the builder asks it.
template <class T>
CKTMarkupAutoPtr<T> Convert(const char16_t* text) {
  // The text goes through a default-made object of T, whose ConvertFrom returns a new or shared
  // object, or null when it refuses the text. The static_cast keeps null as null, so callers test
  // the returned pointer to tell refusal from success. The cast is unchecked, so a caller that
  // needs a more derived type, as the brush check does, has to use MarkupDynamicCast on the
  // result.
  CKTMarkupAutoPtr<> prototype(T::StaticType().CreateObject());
  CKTMarkupAutoPtr<CKTMarkupString> value(CreateString(text));
  return CKTMarkupAutoPtr<T>(static_cast<T*>(prototype->ConvertFrom(nullptr, value)));
}

// Each text takes three routes that must agree on both acceptance and value: ParseColor directly,
// the colour converter, and the brush converter.
TEST_F(MarkupValues, Colours) {
  struct {
    const char16_t* text;
    bool bOk;
    // The text is written alpha, red, green, blue, but the value holds alpha in the top byte and
    // then blue, green, red, as a COLORREF does. So #00FF7F becomes 0xFF7FFF00: six digits imply
    // alpha FF, and 7F moves up to the blue byte. With eight digits the first two are the alpha,
    // so #80FF0000 gives 0x800000FF. Three or seven digits are refused.
    DWORD clr;
  } const cases[] = {
      {u"#FF0000", true, 0xFF0000FF},
      {u"#80FF0000", true, 0x800000FF},
      {u"#00FF7F", true, 0xFF7FFF00},
      {u"#F00", false, 0},
      {u"#FF00000", false, 0},
      {u"#GG0000", false, 0},
      {u"Transparent", true, 0x00FFFFFF},
      {u"tRANSPARENT", true, 0x00FFFFFF},
      {u"Grey", false, 0},
      {u"Gray", true, 0xFF808080},
      {u"red", true, 0xFF0000FF},
      {u"AliceBlue", true, 0xFFFFF8F0},
      {u"YellowGreen", true, 0xFF32CD9A},
      {u"1Red", false, 0},
      {u"", false, 0},
  };
  for (const auto& c : cases) {
    DWORD clr = 0;
    EXPECT_EQ(ParseColor(c.text, &clr) != FALSE, c.bOk) << U8(c.text);
    // The output is compared only after success; what ParseColor leaves in clr on a refusal is not
    // pinned.
    if (c.bOk) {
      EXPECT_EQ(clr, c.clr) << U8(c.text);
    }
    CKTMarkupAutoPtr<CKTMarkupColor> color = Convert<CKTMarkupColor>(c.text);
    EXPECT_EQ(color.Get() != nullptr, c.bOk) << U8(c.text);
    if (color) {
      EXPECT_EQ(color->GetValue(), c.clr);
    }
    // A brush written as a colour is a solid brush of it.
    CKTMarkupAutoPtr<CKTMarkupBrush> brush = Convert<CKTMarkupBrush>(c.text);
    CKTMarkupSolidColorBrush* pSolid = MarkupDynamicCast<CKTMarkupSolidColorBrush>(brush.Get());
    EXPECT_EQ(pSolid != nullptr, c.bOk) << U8(c.text);
    if (pSolid) {
      EXPECT_EQ(pSolid->GetColorObject()->GetValue(), c.clr);
    }
  }
}

// One number sets all four sides and four set left, top, right and bottom; two or three are
// refused. Blanks may follow a comma but not precede it. Each number is read as a leading integer
// with C prefixes, so 0x10 is 16 and 010 is octal 8, trailing letters are ignored, and a text with
// no digits counts as 0 instead of failing.
TEST_F(MarkupValues, Thicknesses) {
  struct {
    const char16_t* text;
    bool bOk;
    // Refused rows leave these at zero, and the loop moves on before comparing them.
    int l, t, r, b;
  } const cases[] = {
      {u"5", true, 5, 5, 5, 5},
      {u"1,2", false},
      {u"1, 2, 3, 4", true, 1, 2, 3, 4},
      {u"1,2,3,4", true, 1, 2, 3, 4},
      {u"1,\t2,  3,4", true, 1, 2, 3, 4},
      {u"-2, 0x10, 010, 4", true, -2, 16, 8, 4},
      {u"1 ,2,3,4", false},
      {u"1,2,3", false},
      {u"abc", true, 0, 0, 0, 0},
      {u" 7px", true, 7, 7, 7, 7},
  };
  for (const auto& c : cases) {
    CKTMarkupAutoPtr<CKTMarkupThickness> thickness = Convert<CKTMarkupThickness>(c.text);
    // ASSERT ends the whole test at the first row with the wrong outcome, so the rows after it are
    // not tried.
    ASSERT_EQ(thickness.Get() != nullptr, c.bOk) << U8(c.text);
    if (!thickness) continue;
    EXPECT_EQ((std::vector<int>{thickness->left, thickness->top, thickness->right, thickness->bottom}),
              (std::vector<int>{c.l, c.t, c.r, c.b}))
        << U8(c.text);
  }
  // The sides are left 3, top 4, right 3, bottom 4. In a 5 by 5 rectangle the right edge would
  // come to 5 - 3 = 2 and the bottom to 5 - 4 = 1, both before the deflated left and top, so they
  // are held at 3 and 4 and the result is empty, not inverted.
  const CKTMarkupThickness t(3, 4, 3, 4);
  EXPECT_EQ(DeflateRect(0, 0, 5, 5, &t).right, 3);   // 5 - 3 is before 3: collapses
  EXPECT_EQ(DeflateRect(0, 0, 5, 5, &t).bottom, 4);  // likewise 4
  // Here 20 - 3 = 17 stays beyond the left edge at 3, so nothing is held back.
  EXPECT_EQ(DeflateRect(0, 0, 20, 20, &t).right, 17);
  // A null thickness deflates by nothing; the rectangle's own bottom comes back.
  EXPECT_EQ(DeflateRect(1, 2, 3, 4, nullptr).bottom, 4);
}

// A double must use up the whole text apart from blanks around it. At least one digit is needed,
// on either side of the point, and exponents are not read. The values chosen are exact in binary,
// so they can be compared with EXPECT_EQ.
TEST_F(MarkupValues, NumbersAndNumberLists) {
  struct {
    const char16_t* text;
    bool bOk;
    double value;
  } const doubles[] = {{u" -2.50 ", true, -2.5}, {u"1e3", false},  {u".", false},     {u"5.", true, 5},
                       {u".25", true, 0.25},     {u"+7", true, 7}, {u"1.2.3", false}, {u"", false},
                       {u"1 2", false},          {u"-", false}};
  for (const auto& c : doubles) {
    CKTMarkupAutoPtr<CKTMarkupDouble> value = Convert<CKTMarkupDouble>(c.text);
    ASSERT_EQ(value.Get() != nullptr, c.bOk) << U8(c.text);
    if (value) {
      EXPECT_EQ(value->GetValue(), c.value) << U8(c.text);
    }
  }
  struct {
    const char16_t* text;
    // List items are parted by a comma or by blanks, but a blank before a comma is refused, as is
    // a leading comma. A plus sign is refused here although the single double above accepts +7.
    int nCount;  // -1: refused
  } const lists[] = {{u"1, 2 3", 3}, {u"1 ,2", -1}, {u"", 0}, {u"-1.5,2", 2}, {u"+1", -1}, {u",1", -1}};
  for (const auto& c : lists) {
    CKTMarkupAutoPtr<CKTMarkupDoubleCollection> list = Convert<CKTMarkupDoubleCollection>(c.text);
    // Null is mapped to -1 so that a refused list cannot be mistaken for a valid one with no
    // items.
    EXPECT_EQ(list ? list->GetCount() : -1, c.nCount) << U8(c.text);
  }
  // The integer conversion is lenient where the double is strict: it reads the leading integer,
  // drops the rest, and gives 0 when there are no digits, so the result is used without a null
  // check.
  EXPECT_EQ(Convert<CKTMarkupInt>(u" -12abc")->GetValue(), -12);
  EXPECT_EQ(Convert<CKTMarkupInt>(u"abc")->GetValue(), 0);
  // Overflow wraps modulo 2^32 and does not saturate: 99999999999 less 23 times 2^32 leaves
  // 1215752191.
  EXPECT_EQ(ParseLeadingInt(u"99999999999"), (int)(99999999999LL & 0xFFFFFFFF));
}

// A point needs exactly two numbers, parted by a comma or a blank; one or three are refused.
TEST_F(MarkupValues, PointsAndGridLengths) {
  struct {
    const char16_t* text;
    bool bOk;
    double x, y;
  } const points[] = {{u"1,2", true, 1, 2},   {u"0.5 -1", true, 0.5, -1},
                      {u"1, 2 ", true, 1, 2}, {u"1,2,3", false},
                      {u"1", false},          {u"a,b", false}};
  for (const auto& c : points) {
    CKTMarkupAutoPtr<CKTMarkupPoint> point = Convert<CKTMarkupPoint>(c.text);
    ASSERT_EQ(point.Get() != nullptr, c.bOk) << U8(c.text);
    if (point) {
      EXPECT_EQ((std::pair<double, double>(point->GetX(), point->GetY())),
                (std::pair<double, double>(c.x, c.y)));
    }
  }
  using GL = CKTMarkupGridLength;
  struct {
    const char16_t* text;
    bool bOk;
    double value;
    // Auto carries the value 1 along with its unit, and a bare star means a weight of 1, the same
    // as 1*. A number without a star is in pixels.
    GL::Unit unit;
  } const lengths[] = {{u"Auto", true, 1, GL::unitAuto},
                       {u"auto", true, 1, GL::unitAuto},
                       {u"*", true, 1, GL::unitStar},
                       {u"2*", true, 2, GL::unitStar},
                       {u"0.5*", true, 0.5, GL::unitStar},
                       {u"40", true, 40, GL::unitPixel},
                       {u"", false},
                       {u"abc", false},
                       {u"**", false}};
  for (const auto& c : lengths) {
    CKTMarkupAutoPtr<GL> length = Convert<GL>(c.text);
    ASSERT_EQ(length.Get() != nullptr, c.bOk) << U8(c.text);
    if (!length) continue;
    EXPECT_EQ(length->GetValue(), c.value) << U8(c.text);
    EXPECT_EQ(length->GetUnit(), c.unit) << U8(c.text);
  }
}

// Units convert at 96 pixels to the inch and the result is truncated: 12pt is 12 * 96 / 72 = 16,
// and 1cm is 96 / 2.54 = 37.8, cut to 37. Only the integer part of the number counts, so 10.5pt is
// read as 10pt, 13.3, and gives 13, not 14. Auto is represented by INT_MAX, and unreadable text
// gives 0, not a refusal.
TEST_F(MarkupValues, LengthsAndFontSizes) {
  struct {
    const char16_t* text;
    int value;
  } const cases[] = {{u"12pt", 16},      {u"2in", 192}, {u"1cm", 37},    {u"2cm", 75}, {u"Auto", INT_MAX},
                     {u"auto", INT_MAX}, {u"15", 15},   {u"10.5pt", 13}, {u"abc", 0},  {u"0pt", 0},
                     {u"12PT", 16},      {u"7px", 7},   {u"pt", 0}};
  for (const auto& c : cases) {
    // The temporary smart pointer holds the source string until the end of this statement, which
    // covers the call.
    CKTMarkupAutoPtr<> converted(KTConvertLength(nullptr, CKTMarkupAutoPtr<>(CreateString(c.text))));
    ASSERT_TRUE(MarkupDynamicCast<CKTMarkupInt>(converted)) << U8(c.text);
    EXPECT_EQ(MarkupDynamicCast<CKTMarkupInt>(converted)->GetValue(), c.value) << U8(c.text);
  }
}

// The attribute values are written in mixed case on purpose: enumeration names, booleans and auto
// are matched without regard to case.
TEST_F(MarkupValues, EnumerationNamesCursorsAndBooleansThroughTheBuilder) {
  Built built = Build(
      "<StackPanel Orientation='horizontal' Cursor='SizeAll' Visibility='COLLAPSED' "
      "HorizontalAlignment='Center'>"
      "<Border Cursor='32649' Focusable='TRUE' IsEnabled='false' Width='auto' Height='1in'/>"
      "<TextBlock FontWeight='SemiBold' FontStyle='italic' TextDecorations='' FontSize='12pt' "
      "TextWrapping='WrapWithOverflow'/>"
      "<Border Cursor='Pointer'/>"
      "</StackPanel>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupStackPanel* pPanel = MarkupDynamicCast<CKTMarkupStackPanel>(built.root);
  EXPECT_EQ(pPanel->GetOrientation(), kOrientationHorizontal);
  // Cursors are kept as the system's cursor numbers: 32646 is IDC_SIZEALL and 32649, given as a
  // number in the markup, is IDC_HAND.
  EXPECT_EQ(pPanel->GetCursor(), 32646);
  EXPECT_EQ(pPanel->GetVisibility(), kVisibilityCollapsed);
  EXPECT_EQ(pPanel->GetHorizontalAlignment(), kAlignCenter);
  // The markup does not set this one, so it shows the default beside the horizontal alignment that
  // was set.
  EXPECT_EQ(pPanel->GetVerticalAlignment(), kAlignStretch);
  // Children are fetched by their position in the markup and this cast is unchecked, so reordering
  // the elements above means changing the indexes here too.
  CKTMarkupBorder* pBorder = static_cast<CKTMarkupBorder*>(pPanel->GetVisualChildAt(0));
  EXPECT_EQ(pBorder->GetCursor(), 32649);
  EXPECT_TRUE(pBorder->GetFocusable());
  EXPECT_FALSE(pBorder->IsEnabled());
  EXPECT_EQ(pBorder->GetWidth(), INT_MAX);
  EXPECT_EQ(pBorder->GetHeight(), 96);
  CKTMarkupObject* pText = pPanel->GetVisualChildAt(1);
  // The second argument of each of these calls differs from the expected value, so getting it back
  // would fail the check.
  EXPECT_EQ(KTMarkupEnumValue(pText->GetValue(CKTMarkupTextElement::m_pFontWeightProperty), 0), 600);
  EXPECT_EQ(KTMarkupEnumValue(pText->GetValue(CKTMarkupTextElement::m_pFontStyleProperty), -1), 1);
  EXPECT_EQ(KTMarkupEnumValue(pText->GetValue(CKTMarkupTextElement::m_pTextDecorationsProperty), -1), 0);
  EXPECT_EQ(KTMarkupIntValue(pText->GetValue(CKTMarkupTextElement::m_pFontSizeProperty), 0), 16);
  // An unknown cursor name falls through to the integer reading: 0.
  EXPECT_EQ(static_cast<CKTMarkupBorder*>(pPanel->GetVisualChildAt(2))->GetCursor(), 0);
  // Enumeration values 0 to 7 are shared, others are not.
  CKTMarkupAutoPtr<CKTMarkupEnum> a(CreateEnum(7)), b(CreateEnum(7)), c(CreateEnum(600)), d(CreateEnum(600));
  // Sharing is checked by pointer identity. Values outside the shared range get separate objects,
  // so code comparing enumerations must use IsEqual and not the pointers.
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_NE(c.Get(), d.Get());
  EXPECT_TRUE(c->IsEqual(d));
}

TEST_F(MarkupValues, SharedStringsAndBooleans) {
  // The optional second argument is the length to take, so a length of 0 yields the shared empty
  // string whatever the text, as a null text does. The single space and the single line feed are
  // shared too.
  CKTMarkupAutoPtr<CKTMarkupString> space1(CreateString(u" ")), space2(CreateString(u" ", 1)),
      lf1(CreateString(u"\n")), lf2(CreateString(u"\n")), empty1(CreateString(nullptr)),
      empty2(CreateString(u"abc", 0)), ab1(CreateString(u"ab")), ab2(CreateString(u"ab"));
  EXPECT_EQ(space1.Get(), space2.Get());
  EXPECT_EQ(lf1.Get(), lf2.Get());
  EXPECT_EQ(empty1.Get(), empty2.Get());
  EXPECT_EQ(empty1->GetLength(), 0);
  // Ordinary strings are not pooled: equal texts are different objects that agree in IsEqual and
  // in hash.
  EXPECT_NE(ab1.Get(), ab2.Get());
  EXPECT_TRUE(ab1->IsEqual(ab2));
  EXPECT_EQ(ab1->GetHashCode(), ab2->GetHashCode());
  // The hash multiplies by 33 and adds the next character: 97 * 33 + 98 = 3299.
  EXPECT_EQ(ab1->GetHashCode(), (UINT_PTR)('a' * 33 + 'b'));
  // A longer text that starts with a space is a new string of its length.
  CKTMarkupAutoPtr<CKTMarkupString> spaceA(CreateString(u" a"));
  EXPECT_NE(spaceA.Get(), space1.Get());

  CKTMarkupAutoPtr<CKTMarkupBool> t1 = Convert<CKTMarkupBool>(u"true");
  CKTMarkupAutoPtr<CKTMarkupBool> t2(CreateBool(TRUE));
  // The converter hands out the same shared object as CreateBool.
  EXPECT_EQ(t1.Get(), t2.Get());
  EXPECT_FALSE(Convert<CKTMarkupBool>(u"FALSE")->GetValue());
  // Other words are refused with null; they do not count as false.
  EXPECT_EQ(Convert<CKTMarkupBool>(u"yes").Get(), nullptr);
}

// Unset element properties read through GetValue give the default of the
// element table (the typed getters already did): the margin is the shared
// zero thickness, never null.
TEST_F(MarkupValues, UnsetElementPropertiesReadTheirDefaults) {
  // No attribute is set, so every value read below has to come from the defaults.
  Built built = Build("<Border/>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupObject* pBorder = built.root;
  CKTMarkupAutoPtr<CKTMarkupThickness> zero(GetZeroThickness());
  // Identity is compared, not just equal sides: the default is the shared zero object itself.
  EXPECT_EQ(pBorder->GetValue(CKTMarkupFrameworkElement::m_pMarginProperty), zero.Get());
  struct {
    CKTMarkupDependencyProperty* property;
    int value;  // as an integer, an enumeration value or a boolean
  } cases[] = {
      {CKTMarkupUIElement::m_pClipToBoundsProperty, FALSE},
      {CKTMarkupUIElement::m_pVisibilityProperty, kVisibilityVisible},
      {CKTMarkupUIElement::m_pFocusableProperty, FALSE},
      {CKTMarkupUIElement::m_pIsEnabledProperty, TRUE},
      {CKTMarkupFrameworkElement::m_pHorizontalAlignmentProperty, kAlignStretch},
      {CKTMarkupFrameworkElement::m_pVerticalAlignmentProperty, kAlignStretch},
      {CKTMarkupFrameworkElement::m_pWidthProperty, INT_MAX},
      {CKTMarkupFrameworkElement::m_pHeightProperty, INT_MAX},
      {CKTMarkupFrameworkElement::m_pMinWidthProperty, 0},
      {CKTMarkupFrameworkElement::m_pMinHeightProperty, 0},
      {CKTMarkupFrameworkElement::m_pMaxWidthProperty, INT_MAX},
      {CKTMarkupFrameworkElement::m_pMaxHeightProperty, INT_MAX},
  };
  for (const auto& c : cases) {
    const std::u16string name = c.property->GetName();
    const std::string shown(name.begin(), name.end());  // the names are ASCII
    CKTMarkupObject* pValue = pBorder->GetValue(c.property);
    ASSERT_NE(pValue, nullptr) << shown;
    // The start value matches no expected one, so a default of some other type than the three
    // tried below fails the comparison instead of passing unnoticed.
    int got = -12345;
    if (auto* pInt = MarkupDynamicCast<CKTMarkupInt>(pValue)) got = pInt->GetValue();
    if (auto* pEnum = MarkupDynamicCast<CKTMarkupEnum>(pValue)) got = pEnum->GetValue();
    if (auto* pBool = MarkupDynamicCast<CKTMarkupBool>(pValue)) got = pBool->GetValue();
    EXPECT_EQ(got, c.value) << shown;
  }
  // Tag has no default.
  EXPECT_EQ(pBorder->GetValue(CKTMarkupFrameworkElement::m_pTagProperty), nullptr);
}

TEST_F(MarkupValues, CollectionsRefuseItemsOfTheWrongTypeSilently) {
  CKTMarkupAutoPtr<CKTMarkupPanel> panel(new CKTMarkupPanel);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(new CKTMarkupSolidColorBrush(RGB(1, 2, 3)));
  CKTMarkupAutoPtr<CKTMarkupBorder> first(new CKTMarkupBorder), second(new CKTMarkupBorder);
  // This pointer is borrowed from the panel, which stays alive to the end of the test.
  CKTMarkupUIElementCollection* pChildren = panel->GetChildren();
  pChildren->Add(brush);
  pChildren->Add(nullptr);
  EXPECT_EQ(pChildren->GetCount(), 0);
  // The count is still the test's own single reference, so the refused brush was not retained.
  EXPECT_EQ(brush->GetRefCount(), 1);
  pChildren->Add(first);
  pChildren->Insert(-5, second);  // appends
  ASSERT_EQ(pChildren->GetCount(), 2);
  EXPECT_EQ(pChildren->GetItem(1), second.Get());
  // An item's logical parent is the collection, and the collection's is the panel, so walking up
  // from a child to its panel takes two steps.
  EXPECT_EQ(first->GetLogicalParent(), pChildren);
  EXPECT_EQ(pChildren->GetLogicalParent(), panel.Get());
  // One reference is the test's pointer and the other belongs to the collection.
  EXPECT_EQ(first->GetRefCount(), 2);
  // With two items, index 7 is out of range and is ignored; only the removal at 0 takes effect,
  // which leaves the second border.
  pChildren->RemoveAt(7);
  pChildren->RemoveAt(0);
  EXPECT_EQ(pChildren->GetCount(), 1);
  // Removal both clears the parent link and drops the collection's reference; a link left behind
  // would point at a collection that no longer holds the item. RemoveAll below must do the same
  // for what remains.
  EXPECT_EQ(first->GetLogicalParent(), nullptr);
  EXPECT_EQ(first->GetRefCount(), 1);
  pChildren->RemoveAll();
  EXPECT_EQ(second->GetLogicalParent(), nullptr);
  EXPECT_EQ(second->GetRefCount(), 1);
  // The builder's content path reports the same refusal (see the builder's
  // error table).
}

}  // namespace
}  // namespace markuptest
