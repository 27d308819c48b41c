// The builder: its error texts, content and white space, property elements,
// attached properties, markup extensions, resource references and the
// encoding declaration.
#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_grid.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

using MarkupBuilder = MarkupTest;

// ErrorTexts picks the comparison from the last character of error: a digit asks for an exact
// match, anything else for a match after the position has been stripped. An expected message that
// itself ends in a digit therefore has to be written here with its position.
struct ErrorCase {
  std::string text;
  std::string error;  // the whole text, position included, when it ends in a digit
};

// 300 start tags exceed the limit of 256 named in the expected message. None of them is closed, so
// the depth error has to win over the "Root element is missing" that unclosed markup otherwise
// gives. It must stay above kErrors, which copies it: both are initialised at run time, in the
// order they are written.
const std::string kDeep = [] {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "<Grid>";
  return s;
}();

const ErrorCase kErrors[] = {
    // At the first character, without a position.
    {"", "Data at the root level is invalid"},
    {" \r\n\t ", "Data at the root level is invalid"},
    {"Hello <Grid/>", "Data at the root level is invalid"},
    {"\xEF\xBB\xBF<Grid/>", "Data at the root level is invalid"},
    {"<SolidColorBrush Color='Red'/>", "Root element have to be 'CKTMarkupUIElement' type"},
    // With a position.
    {"<Grid>", "Root element is missing. Line 1, position 7"},
    {"<Grid><Border>", "Root element is missing"},
    {"<Grid/><Grid/>", "There are multiple root elements. Line 1, position 14"},
    {"<Grid/>x", "Data at the root level is invalid. Line 1, position 9"},
    {"</Grid>", "Unexpected end tag"},
    {"<Grid></Border>", "The 'Grid' start tag does not match the end tag of 'Border'. Line 1, position 16"},
    {"<Grid></grid>", "The 'Grid' start tag does not match the end tag of 'grid'"},
    {"<Grid>\n  <Foo/>\n</Grid>", "The tag 'Foo' does not exist in XML namespace. Line 2, position 8"},
    {"<Grid><Grid.Foo/></Grid>", "The tag 'Grid.Foo' does not exist in XML namespace"},
    {"<Grid.Row/>", "The tag 'Grid.Row' does not exist in XML namespace"},
    {"<Grid Foo='1'/>", "The property 'Foo' does not exist in XML namespace"},
    {"<Grid Nope.Row='1'/>", "The property 'Nope.Row' does not exist in XML namespace"},
    {"<Grid Visibility='Blue'/>",
     "Cannot convert string in attribute 'Visibility' to object of type 'CKTMarkupEnum'"},
    {"<Grid Background='Grey'/>",
     "Cannot convert string in attribute 'Background' to object of type 'CKTMarkupBrush'"},
    {"<Border><Border.Background></Border.Background></Border>",
     "'Background' property does not have a value"},
    {"<Grid Tag='{x:Static SystemColors.ControlColor'/>", "Markup extension expressions must end with '}'"},
    {"<Grid Tag='{x:Static SystemColors.ControlColor} '/>", "Markup extension expressions must end with '}'"},
    {"<Grid Tag='{x:Static SystemColors.Nope}'/>", "Cannot find the static member  'SystemColors.Nope'"},
    {"<Grid Tag='{x:Static Colors.ControlColor}'/>", "Cannot find the static member  'Colors.ControlColor'"},
    {"<Grid Tag='{x:Type Nope}'/>", "Cannot find type 'Nope'"},
    {"<Grid Tag='{Binding Path}'/>", "The tag 'Binding Path' does not exist in XML namespace"},
    {"<Grid Tag='{StaticResource missing}'/>",
     "Cannot find resource named 'missing'. Resource names are case sensitive"},
    {"<Grid><Grid.Resources><SolidColorBrush x:Key='b'/></Grid.Resources><Border Background='{StaticResource "
     "B}'/></Grid>",
     "Cannot find resource named 'B'. Resource names are case sensitive"},
    {"<Grid MouseEnter='OnEnter'/>", "'OnEnter' delegate not found"},
    {"<Grid>text</Grid>",
     "'CKTMarkupString' object cannot be added to 'CKTMarkupCollection'. Object cannot be converted to type "
     "'CKTMarkupUIElement'"},
    {"<Grid><SolidColorBrush/></Grid>",
     "'CKTMarkupSolidColorBrush' object cannot be added to 'CKTMarkupCollection'. Object cannot be converted "
     "to type "
     "'CKTMarkupUIElement'"},
    {"<Border>hello</Border>",
     "'CKTMarkupString' object cannot be added to 'CKTMarkupBorder'. Object cannot be converted to type "
     "'CKTMarkupUIElement'"},
    {"<Border><Grid/><Grid/></Border>",
     "'CKTMarkupBorder' already has a child and cannot add 'CKTMarkupGrid'. 'CKTMarkupBorder' can accept "
     "only one "
     "child."},
    {"<Page><Grid/><Grid/></Page>",
     "'CKTMarkupPage' already has a child and cannot add 'CKTMarkupGrid'. 'CKTMarkupPage' can accept only "
     "one child."},
    {"<Page><SolidColorBrush/></Page>",
     "'CKTMarkupSolidColorBrush' object cannot be added to 'CKTMarkupPage'. Object cannot be converted to "
     "type "
     "'CKTMarkupUIElement'"},
    {"<TextBlock><SolidColorBrush/></TextBlock>",
     "'CKTMarkupSolidColorBrush' object cannot be added to 'CKTMarkupInlineCollection'. Object cannot be "
     "converted "
     "to type 'CKTMarkupInline'"},
    {"<TextBlock><InlineUIContainer>x</InlineUIContainer></TextBlock>",
     "'CKTMarkupString' object cannot be added to 'CKTMarkupInlineUIContainer'. Object cannot be converted "
     "to type "
     "'CKTMarkupUIElement'"},
    {"<Grid><Grid.RowDefinitions><ColumnDefinition/></Grid.RowDefinitions></Grid>",
     "'CKTMarkupColumnDefinition' object cannot be added to 'CKTMarkupRowDefinitionCollection'. Object "
     "cannot be "
     "converted to type 'CKTMarkupRowDefinition'"},
    {"<Grid ColumnDefinitions='x'/>", "CKTMarkupColumnDefinitionCollection class expected"},
    {"<Grid RowDefinitions='x'/>", "CKTMarkupRowDefinitionCollection class expected"},
    {"<Grid><Grid.Resources><Color x:Key='c'>Nope</Color></Grid.Resources></Grid>",
     "Cannot convert the string 'Nope' into a 'CKTMarkupColor' object"},
    {"<Grid><Grid.Background><LinearGradientBrush><Border/></LinearGradientBrush></Grid.Background></Grid>",
     "'CKTMarkupBorder' object cannot be added to 'CKTMarkupGradientStops'. Object cannot be converted to "
     "type "
     "'CKTMarkupGradientStop'"},
    {"<Grid><Grid.Resources><Style><Border/></Style></Grid.Resources></Grid>",
     "Cannot add content to an object of type 'CKTMarkupStyle'"},
    {"<Control>x</Control>", "Cannot convert the string 'x' into a 'CKTMarkupControl' object"},
    {kDeep, "Markup is nested deeper than 256 elements"},
    // The tokenizer's messages, with the position.
    {"<Grid Width>", "'>' is an unexpected token. The expected token is '='. Line 1, position 13"},
    {"<Grid>\r\n<Grid>\r\n<Grid d>",
     "'>' is an unexpected token. The expected token is '='. Line 5, position 9"},
};

// The rows are independent and use EXPECT, so one run lists the failing rows together, with their
// markup as the label.
TEST_F(MarkupBuilder, ErrorTexts) {
  for (const ErrorCase& c : kErrors) {
    const std::string error = ErrorOf(c.text);
    // The cast matters because isdigit is undefined for negative values, which a plain char may
    // hold for bytes above 127.
    const bool bWhole = !c.error.empty() && isdigit((unsigned char)c.error.back());
    if (bWhole) {
      EXPECT_EQ(error, c.error) << c.text;
    } else {
      // Only the message is compared here. That a position was present at all is checked further
      // down, so a row without one in its expected text is still covered.
      EXPECT_EQ(MessageOf(error), c.error) << c.text;
    }
    // Every message but the two at the root gets a position.
    const bool bAtRoot = c.text.empty() || c.text[0] != '<' || c.error.rfind("Root element have", 0) == 0;
    // Both sides are truth values, so a missing position fails as well as an unwanted one. The
    // byte order mark row counts as at the root because its first byte is not '<', while "</Grid>"
    // begins with '<' and must carry a position. "Root element is missing" does not match the
    // "Root element have" prefix, so it needs one too.
    EXPECT_EQ(error.find(". Line ") == std::string::npos, bAtRoot) << c.text;
  }
}

// The wide counterpart of the byte order mark row in kErrors: here the mark is a single UTF-16
// unit instead of three bytes. The whole error is compared, so a position after it would fail the
// test.
TEST_F(MarkupBuilder, AWideByteOrderMarkFailsAtOnce) {
  EXPECT_EQ(BuildWide(m_pContext, u"\uFEFF<Grid/>").error, "Data at the root level is invalid");
}

TEST_F(MarkupBuilder, LongMessagesAreCutAt255Bytes) {
  // With 9 characters before the tag and 33 after it the message comes to 162, so it must arrive
  // whole.
  const std::string tag(120, 'T');
  const std::string error = ErrorOf("<Grid><" + tag + "/></Grid>");
  // "The tag '" + 120 + "' does not exist in XML namespace" is below 255.
  EXPECT_EQ(MessageOf(error), "The tag '" + tag + "' does not exist in XML namespace");
  // Uncut, the message would have 351 characters: 32 up to the opening quote, 13 for
  // "SystemColors.", 300 Q, 5 for "Color" and the closing quote. The cut at 255 falls among the
  // Q's, after 210 of them.
  const std::string value = "{x:Static SystemColors." + std::string(300, 'Q') + "Color}";
  const std::string cut = MessageOf(ErrorOf("<Grid Tag='" + value + "'/>"));
  EXPECT_EQ(cut.size(), 255u);
  // rfind with start position 0 can match only at the beginning, so this is a "starts with" test:
  // the cut has to take the tail and leave the front alone.
  EXPECT_EQ(cut.rfind("Cannot find the static member  'SystemColors.QQQ", 0), 0u);
}

// The inlines of a text block as "Run:<text>" and "<Class>" entries.
std::vector<std::string> Inlines(const CKTMarkupObject* pRoot) {
  // A root that is no text block gives the same empty list as a text block without inlines, so
  // callers assert that the build succeeded before they compare.
  std::vector<std::string> out;
  const CKTMarkupTextBlock* pText = MarkupDynamicCast<CKTMarkupTextBlock>(pRoot);
  if (!pText) return out;
  CKTMarkupInlineCollection* pInlines = pText->GetInlines();
  for (int i = 0; i < pInlines->GetCount(); ++i) {
    CKTMarkupObject* pItem = pInlines->GetItem(i);
    const CKTMarkupRun* pRun = MarkupDynamicCast<CKTMarkupRun>(pItem);
    // The exact type is asked for on top of the cast, so an object of a class derived from the run
    // is listed under its own class name instead of passing as plain text. Comparing addresses
    // works because a class has one static type object.
    if (pRun && pItem->GetType() == &CKTMarkupRun::StaticType())
      out.push_back("Run:" + U8(pRun->GetText()));
    else
      out.push_back(U8(pItem->GetType()->GetClassName()));
  }
  return out;
}

// White space is normalised rather than kept: "\n   Hello \n  world   \n" becomes "Hello world",
// with inner stretches reduced to one blank and the ends dropped. A blank next to an inline
// survives, as in "Hello " before the bold part, and white space between two inlines becomes a run
// of one blank, but after the last inline it vanishes.
TEST_F(MarkupBuilder, TextAndWhiteSpaceBecomeContentAsWritten) {
  using Seq = std::vector<std::string>;
  // CDATA sections and comments add nothing and do not split the text, so their row expects the
  // single run "abc". An element that is no inline, such as the border, is wrapped in a container
  // before it joins the collection.
  struct {
    const char* text;
    Seq inlines;
  } const cases[] = {
      {"<TextBlock>Hello <Bold>World</Bold> !</TextBlock>", {"Run:Hello ", "CKTMarkupBold", "Run: !"}},
      {"<TextBlock>\n   Hello \n  world   \n</TextBlock>", {"Run:Hello world"}},
      {"<TextBlock><Bold>a</Bold> <Italic>b</Italic></TextBlock>",
       {"CKTMarkupBold", "Run: ", "CKTMarkupItalic"}},
      {"<TextBlock><Bold>a</Bold>\n  <Italic>b</Italic>\n</TextBlock>",
       {"CKTMarkupBold", "Run: ", "CKTMarkupItalic"}},
      {"<TextBlock>a<![CDATA[ hidden ]]>b<!-- note -->c</TextBlock>", {"Run:abc"}},
      {"<TextBlock>a &amp; b</TextBlock>", {"Run:a & b"}},
      {"<TextBlock>x<LineBreak/>y</TextBlock>", {"Run:x", "CKTMarkupLineBreak", "Run:y"}},
      {"<TextBlock><Border/></TextBlock>", {"CKTMarkupInlineUIContainer"}},
      {"<TextBlock Text='Set'/>", {"Run:Set"}},
      {"<TextBlock></TextBlock>", {}},
  };
  for (const auto& c : cases) {
    Built built = Build(c.text);
    // ASSERT leaves the test at the first markup that does not build and prints the builder's
    // error, since there would be no root to list inlines from.
    ASSERT_TRUE(built) << c.text << ": " << built.error;
    EXPECT_EQ(Inlines(built.root), c.inlines) << c.text;
  }
}

// Text inside a panel is an error, as the "<Grid>text</Grid>" row shows, so the line breaks and
// tabs here must be dropped before they reach the children. The two xmlns attributes must also be
// accepted, although an unknown attribute name normally fails the build.
TEST_F(MarkupBuilder, IndentationBetweenPanelChildrenGivesNoContent) {
  Built built =
      Build("<StackPanel xmlns='http://example' xmlns:x='urn:x'>\n  <Border/>\n\t<Border />\n</StackPanel>");
  ASSERT_TRUE(built) << built.error;
  const CKTMarkupStackPanel* pPanel = MarkupDynamicCast<CKTMarkupStackPanel>(built.root);
  ASSERT_TRUE(pPanel);
  EXPECT_EQ(pPanel->GetChildren()->GetCount(), 2);
}

TEST_F(MarkupBuilder, NamesKeysAttachedPropertiesAndLiteralBraces) {
  // The leading "{}" marks the rest of the value as plain text; without it "{literal}" would be
  // read as a markup extension. The root uses x:Name and the border Name, and both forms have to
  // be found by FindName.
  Built built = Build(
      "<Grid x:Name='root' Tag='{}{literal}'>"
      "<Grid.RowDefinitions><RowDefinition Height='Auto'/><RowDefinition Height='2*'/></Grid.RowDefinitions>"
      "<Border Name='cell' Grid.Row='1' Grid.ColumnSpan='0' DockPanel.Dock='bottom' Canvas.Left='12'/>"
      "</Grid>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupGrid* pGrid = MarkupDynamicCast<CKTMarkupGrid>(built.root);
  ASSERT_TRUE(pGrid);
  // The search includes the element it starts from.
  EXPECT_EQ(pGrid->FindName(u"root"), pGrid);
  CKTMarkupObject* pCell = pGrid->FindName(u"cell");
  ASSERT_TRUE(pCell);
  // Names are case sensitive, like resource keys.
  EXPECT_EQ(pGrid->FindName(u"Cell"), nullptr);
  EXPECT_EQ(CKTMarkupGrid::GetRow(pCell), 1);
  // An attached property that was not set reads as its default: no Grid.Column was given, so the
  // column is 0.
  EXPECT_EQ(CKTMarkupGrid::GetColumn(pCell), 0);
  // The markup says 0, but a span covers at least one column, so it reads back as 1.
  EXPECT_EQ(CKTMarkupGrid::GetColumnSpan(pCell), 1);
  // The markup has "bottom" in lower case: enumeration values convert without regard to case,
  // unlike names.
  EXPECT_EQ(CKTMarkupDockPanel::GetDock(pCell), kDockBottom);
  EXPECT_EQ(CKTMarkupCanvas::GetLeft(pCell), 12);
  const CKTMarkupString* pTag = MarkupDynamicCast<CKTMarkupString>(pGrid->GetTag());
  ASSERT_TRUE(pTag);
  EXPECT_EQ(U8(pTag->GetText()), "{literal}");

  CKTMarkupRowDefinitionCollection* pRows = pGrid->GetRowDefinitions();
  ASSERT_EQ(pRows->GetCount(), 2);
  // The collection hangs below the grid in the logical tree, although it was filled through a
  // property element and not as content.
  EXPECT_EQ(pRows->GetLogicalParent(), pGrid);
  const CKTMarkupRowDefinition* pSecond = MarkupDynamicCast<CKTMarkupRowDefinition>(pRows->GetItem(1));
  ASSERT_TRUE(pSecond);
  // "2*" splits into the unit star and the factor 2, checked separately here.
  EXPECT_EQ(pSecond->GetHeight()->GetUnit(), CKTMarkupGridLength::unitStar);
  EXPECT_EQ(pSecond->GetHeight()->GetValue(), 2.0);
  // With no columns declared the getter still returns a collection, only an empty one, so callers
  // may use the result without a null check.
  EXPECT_EQ(pGrid->GetColumnDefinitions()->GetCount(), 0);
}

// The end of the member name decides what is created: Color, Brush, ColorKey or BrushKey. The part
// before it selects the system colour. For "ActColor" that part is "Act", which the active border
// answers first.
TEST_F(MarkupBuilder, StaticMembersGiveSystemColoursBrushesAndKeys) {
  struct {
    // The kind string picks the branch in the loop below. One that is none of the first three
    // names is treated as a brush key.
    const char* member;
    int nIndex;
    const char* kind;
  } const cases[] = {
      {"SystemColors.ScrollBarColor", COLOR_SCROLLBAR, "Color"},
      {"SystemColors.ControlDarkColor", COLOR_BTNSHADOW, "Color"},
      {"SystemColors.ControlBrush", COLOR_BTNFACE, "Brush"},
      {"SystemColors.ControlDarkDarkBrush", COLOR_3DDKSHADOW, "Brush"},
      {"SystemColors.HighlightColorKey", COLOR_HIGHLIGHT, "ColorKey"},
      {"SystemColors.InfoTextBrushKey", COLOR_INFOTEXT, "BrushKey"},
      // A leading part selects the first listed name that starts with it.
      {"SystemColors.ActColor", COLOR_ACTIVEBORDER, "Color"},
      {"SystemColors.GradientInColor", COLOR_GRADIENTINACTIVECAPTION, "Color"},
  };
  for (const auto& c : cases) {
    Built built = Build(std::string("<Grid Tag='{x:Static ") + c.member + "}'/>");
    ASSERT_TRUE(built) << c.member << ": " << built.error;
    CKTMarkupObject* pTag = MarkupDynamicCast<CKTMarkupFrameworkElement>(built.root)->GetTag();
    const COLORREF clr = ::GetSysColor(c.nIndex);
    if (!strcmp(c.kind, "Color")) {
      const CKTMarkupColor* pColor = MarkupDynamicCast<CKTMarkupColor>(pTag);
      ASSERT_TRUE(pColor) << c.member;
      // System colours carry no alpha, so the colour object must supply 255, fully opaque.
      EXPECT_EQ(pColor->GetValue(), KT_MARKUP_ARGB(255, clr)) << c.member;
    } else if (!strcmp(c.kind, "Brush")) {
      const CKTMarkupSolidColorBrush* pBrush = MarkupDynamicCast<CKTMarkupSolidColorBrush>(pTag);
      ASSERT_TRUE(pBrush) << c.member;
      // The brush returns the bare COLORREF; its alpha is only visible through the colour object,
      // hence the second check.
      EXPECT_EQ(pBrush->GetColor(), clr) << c.member;
      EXPECT_EQ(pBrush->GetColorObject()->GetAlpha(), 255) << c.member;
    } else if (!strcmp(c.kind, "ColorKey")) {
      const CKTMarkupColorKey* pKey = MarkupDynamicCast<CKTMarkupColorKey>(pTag);
      ASSERT_TRUE(pKey) << c.member;
      // A key holds the index of the system colour and not its value, so it can serve for a lookup
      // later.
      EXPECT_EQ(pKey->GetIndex(), c.nIndex);
    } else {
      const CKTMarkupBrushKey* pKey = MarkupDynamicCast<CKTMarkupBrushKey>(pTag);
      ASSERT_TRUE(pKey) << c.member;
      EXPECT_EQ(pKey->GetIndex(), c.nIndex);
    }
  }
}

TEST_F(MarkupBuilder, ResourcesAreSearchedOutwardAndKeysFallBackToTheSystem) {
  // The borders sit one level below the grid that owns the resources, so each lookup has to climb.
  // Border b has a line break and a blank before the key, which must be skipped. The stop inside
  // the gradient uses a nested extension as its key, resolved while the dictionary itself is still
  // being built.
  Built built = Build(
      "<Grid>"
      " <Grid.Resources>"
      "  <SolidColorBrush x:Key='accent' Color='#FF0000'/>"
      "  <SolidColorBrush x:Key='{x:Static SystemColors.WindowBrushKey}' Color='#00FF00'/>"
      "  <LinearGradientBrush x:Key='fade'><GradientStop Color='{StaticResource {x:Static "
      "SystemColors.InfoColorKey}}'/>"
      "  </LinearGradientBrush>"
      " </Grid.Resources>"
      " <StackPanel>"
      "  <Border x:Name='a' Background='{StaticResource accent}'/>"
      "  <Border x:Name='b' Background='{DynamicResource \r\n accent}'/>"
      "  <Border x:Name='c' Background='{StaticResource {x:Static SystemColors.WindowBrushKey}}'/>"
      "  <Border x:Name='d' Background='{StaticResource {x:Static SystemColors.HighlightBrushKey}}'/>"
      "  <Border x:Name='e' Background='{StaticResource fade}'/>"
      " </StackPanel>"
      "</Grid>");
  ASSERT_TRUE(built) << built.error;
  // Gives null both for an unknown name and for a border without a background, so the first use of
  // a result is guarded by an assertion.
  auto background = [&](const char16_t* name) {
    CKTMarkupBorder* pBorder = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(name));
    return pBorder ? pBorder->GetBackground() : nullptr;
  };
  ASSERT_TRUE(background(u"a"));
  EXPECT_EQ(background(u"a")->GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(background(u"a"), background(u"b"));  // the same resource object
  // The dictionary has its own entry under the window key, and that entry wins over the system
  // brush.
  EXPECT_EQ(background(u"c")->GetColor(), RGB(0, 255, 0));
  // No dictionary holds the highlight key, so the search falls through to the system colour.
  EXPECT_EQ(background(u"d")->GetColor(), ::GetSysColor(COLOR_HIGHLIGHT));
  CKTMarkupLinearGradientBrush* pFade = MarkupDynamicCast<CKTMarkupLinearGradientBrush>(background(u"e"));
  ASSERT_TRUE(pFade);
  // The gradient has a single stop, so its colour is that stop's, which came from the system
  // because InfoColorKey is in no dictionary.
  EXPECT_EQ(pFade->GetColor(), ::GetSysColor(COLOR_INFOBK));
}

TEST_F(MarkupBuilder, TypesConvertFromTagNames) {
  Built built = Build(
      "<Grid Tag='{x:Type Border}'><Grid.Resources><Style x:Key='s' TargetType='TextBlock'/>"
      "</Grid.Resources></Grid>");
  ASSERT_TRUE(built) << built.error;
  // The tag holds the type object itself and not a copy, so the address is compared. TargetType on
  // the style only has to convert without an error.
  EXPECT_EQ(MarkupDynamicCast<CKTMarkupGrid>(built.root)->GetTag(), &CKTMarkupBorder::StaticType());
}

TEST_F(MarkupBuilder, AnEncodingDeclarationSwitchesEightBitInputToUtf8) {
  // 中 in UTF-8 after the declaration; the same character in GBK without it.
  Built utf8 =
      BuildNarrow(m_pContext, "<?xml version='1.0' encoding='utf-8'?>\n<TextBlock>\xE4\xB8\xAD</TextBlock>");
  ASSERT_TRUE(utf8) << utf8.error;
  EXPECT_EQ(Inlines(utf8.root), (std::vector<std::string>{"Run:\xE4\xB8\xAD"}));
  Built gbk = BuildNarrow(m_pContext, "<TextBlock>\xD6\xD0</TextBlock>");
  ASSERT_TRUE(gbk) << gbk.error;
  EXPECT_EQ(Inlines(gbk.root), (std::vector<std::string>{"Run:\xE4\xB8\xAD"}));
  // Other declarations leave GBK in force.
  Built other = BuildNarrow(m_pContext, "<?xml encoding='gbk'?><TextBlock>\xD6\xD0</TextBlock>");
  ASSERT_TRUE(other) << other.error;
  EXPECT_EQ(Inlines(other.root), (std::vector<std::string>{"Run:\xE4\xB8\xAD"}));
  // A GBK character whose second byte is '<' or '&' stays one character.
  for (const char* text : {"<TextBlock>\x81<x</TextBlock>", "<TextBlock>\x81&x</TextBlock>"}) {
    // Were the second byte read on its own, "<x" would open a tag and "&x" an entity, and the
    // build would fail.
    Built joined = BuildNarrow(m_pContext, text);
    ASSERT_TRUE(joined) << joined.error;
    const std::vector<std::string> inlines = Inlines(joined.root);
    ASSERT_EQ(inlines.size(), 1u);
    // substr(4) drops the "Run:" label. Two UTF-16 units remain: the joined character and the x.
    EXPECT_EQ(U16(inlines[0].substr(4)).size(), 2u);
  }
}

// Delegates are looked up in the context, so an event attribute cannot be resolved without one.
// The message differs from the "delegate not found" that a context without the name gives.
TEST_F(MarkupBuilder, ABuilderWithoutAContextRefusesEventAttributes) {
  const std::u16string text = u"<Border MouseEnter='OnEnter'/>";
  EXPECT_EQ(MessageOf(BuildWide(nullptr, text).error), "Markup Context is NULL");
}

}  // namespace
}  // namespace markuptest
