// Styles, triggers and resources: dictionary keys, lookup up the tree,
// implicit styles by type, setter validation, the order of local, trigger
// and style values, BasedOn, and the hyperlink's default style.
#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/markup_styles.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

using MarkupStyles = MarkupTest;

// The background colour of a named border, or -1.
COLORREF BackgroundOf(const Built& built, const char16_t* name) {
  // A missing brush, or a name that is not a border's, answers -1. That cannot be mistaken for a
  // colour, since RGB leaves the top byte 0 and -1 sets it.
  CKTMarkupBorder* pBorder = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(name));
  CKTMarkupBrush* pBrush = pBorder ? pBorder->GetBackground() : nullptr;
  return pBrush ? pBrush->GetColor() : (COLORREF)-1;
}

TEST_F(MarkupStyles, BuildErrors) {
  struct {
    const char* text;
    const char* error;
  } const cases[] = {
      {"<Grid><Grid.Resources><SolidColorBrush x:Key='a'/><Border x:Key='a'/></Grid.Resources></Grid>",
       "Dictionary key is already used. Key attributes must be unique."},
      {"<Grid><Grid.Resources><SolidColorBrush/></Grid.Resources></Grid>",
       "Objects added to Dictionary must have Key attribute or some other type of associated Key"},
      {"<Grid><Grid.Resources><Style TargetType='Border'/><Style "
       "TargetType='Border'/></Grid.Resources></Grid>",
       "Dictionary key is already used. Key attributes must be unique."},
      {"<Grid><Grid.Resources><Style TargetType='Border'><Setter Property='Foo' Value='1'/></Style>"
       "</Grid.Resources></Grid>",
       "Cannot find the Style Property 'Foo'"},
      {"<Grid><Grid.Resources><Style TargetType='Border'><Setter Value='1'/></Style></Grid.Resources></Grid>",
       "Must specify both Property and Value for Setter."},
      {"<Grid><Grid.Resources><Style TargetType='Border'><Setter "
       "Property='Margin'/></Style></Grid.Resources></Grid>",
       "Must specify both Property and Value for Setter."},
      {"<Grid><Grid.Resources><Style TargetType='Border'><Setter Property='Background' Value='Nope'/></Style>"
       "</Grid.Resources></Grid>",
       "Cannot convert string in attribute 'Background' to object of type 'CKTMarkupBrush'"},
      {"<Grid><Grid.Resources><Style x:Key='s'><Setter Property='Margin' "
       "Value='1'/></Style></Grid.Resources></Grid>",
       "Cannot find the Style Property 'Margin'"},
      {"<Grid><Grid.Resources><Style TargetType='Border'><Style.Triggers><Trigger Property='IsFoo' "
       "Value='True'/>"
       "</Style.Triggers></Style></Grid.Resources></Grid>",
       "Cannot find the Style Property 'IsFoo'"},
      {"<Grid><Grid.Resources><Style TargetType='Border'><Style.Triggers><Trigger Property='IsMouseOver' "
       "Value='True'><Trigger.Setters><Setter Property='Background'/></Trigger.Setters></Trigger>"
       "</Style.Triggers></Style></Grid.Resources></Grid>",
       "Must specify both Property and Value for Setter."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(ErrorOf(c.text)), c.error) << c.text;
  }
}

TEST_F(MarkupStyles, AChildsResourceWinsOverItsParentsAndLookupsClimbTheTree) {
  Built built = Build(
      "<Grid>"
      " <Grid.Resources><SolidColorBrush x:Key='b' Color='#FF0000'/></Grid.Resources>"
      " <Border x:Name='outer'>"
      "  <Border.Resources><SolidColorBrush x:Key='b' Color='#0000FF'/></Border.Resources>"
      "  <Border x:Name='inner' Background='{StaticResource b}'/>"
      " </Border>"
      " <Border x:Name='sibling' Background='{StaticResource b}'/>"
      "</Grid>");
  ASSERT_TRUE(built) << built.error;
  // The lookup stops at the first dictionary that has the key. The inner border meets its parent's
  // blue brush before it gets to the Grid, while the sibling is not below that parent and climbs
  // straight to the Grid's red one.
  EXPECT_EQ(BackgroundOf(built, u"inner"), RGB(0, 0, 255));
  EXPECT_EQ(BackgroundOf(built, u"sibling"), RGB(255, 0, 0));
  // The same walk at run time, from any element.
  CKTMarkupInputElement* pInner = MarkupDynamicCast<CKTMarkupInputElement>(built.root->FindName(u"inner"));
  CKTMarkupAutoPtr<CKTMarkupString> key(CreateString(u"b"));
  EXPECT_EQ(MarkupDynamicCast<CKTMarkupBrush>(pInner->FindResource(key))->GetColor(), RGB(0, 0, 255));
  // Keys are compared with case: "B" does not find the brush stored as "b".
  CKTMarkupAutoPtr<CKTMarkupString> missing(CreateString(u"B"));
  EXPECT_EQ(pInner->FindResource(missing), nullptr);
}

TEST_F(MarkupStyles, AKeylessStyleStylesEveryElementOfItsTypeBelowWithoutAStyleOfItsOwn) {
  Built built = Build(
      "<Grid>"
      " <Grid.Resources>"
      "  <Style TargetType='Border'><Setter Property='Background' Value='#00FF00'/>"
      "   <Setter Property='Margin' Value='3'/></Style>"
      "  <Style x:Key='own' TargetType='Border'><Setter Property='Background' Value='#0000FF'/></Style>"
      " </Grid.Resources>"
      " <StackPanel><Border x:Name='a'/><Border x:Name='b' Background='#FF0000'/>"
      "  <Border x:Name='c' Style='{StaticResource own}'/></StackPanel>"
      " <TextBlock x:Name='t'/>"
      "</Grid>");
  ASSERT_TRUE(built) << built.error;
  EXPECT_EQ(BackgroundOf(built, u"a"), RGB(0, 255, 0));
  EXPECT_EQ(BackgroundOf(built, u"b"), RGB(255, 0, 0));  // the local value wins
  EXPECT_EQ(BackgroundOf(built, u"c"), RGB(0, 0, 255));
  CKTMarkupBorder* pA = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(u"a"));
  EXPECT_EQ(pA->GetMargin()->left, 3);
  EXPECT_TRUE(pA->GetStyleInForce()->IsSealed());
  EXPECT_EQ(pA->GetStyleInForce()->GetLogicalParent(), nullptr);  // sealed styles are shared
  CKTMarkupBorder* pC = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(u"c"));
  // A style of its own takes the place of the style by type as a whole; the two are not merged.
  // The own style sets no Margin, so it is 0 here and not the 3 that the other style gives.
  EXPECT_EQ(pC->GetMargin()->left, 0);
  CKTMarkupTextBlock* pText = MarkupDynamicCast<CKTMarkupTextBlock>(built.root->FindName(u"t"));
  // The style is stored under Border, so the TextBlock in the same Grid has no style in force at
  // all.
  EXPECT_EQ(pText->GetStyleInForce(), nullptr);
}

// A type is looked up as a key only while some dictionary holds it: trees
// holding keyless styles of the same type come and go (one of them failing
// to build), and each living one still finds its own style by the type.
TEST_F(MarkupStyles, AStyleByTypeIsFoundWhileItsDictionaryLives) {
  const char* const kStyled =
      "<Grid><Grid.Resources><Style TargetType='Border'><Setter Property='Background' "
      "Value='#00FF00'/></Style>"
      "</Grid.Resources><StackPanel><Border x:Name='a'/></StackPanel></Grid>";
  // Looks the style up with the type object itself as the key, the way a keyless style is stored,
  // and starts from the border so that the search climbs to the Grid's dictionary.
  auto styleFoundFrom = [](const Built& built) {
    auto* pBorder = MarkupDynamicCast<CKTMarkupInputElement>(built.root->FindName(u"a"));
    return pBorder ? MarkupDynamicCast<CKTMarkupStyle>(pBorder->FindResource(&CKTMarkupBorder::StaticType()))
                   : nullptr;
  };
  Built first = Build(kStyled);
  Built second = Build(kStyled);
  ASSERT_TRUE(first && second);
  // This build stores its first style and then fails on the second. Whatever the first one
  // registered for the type has to be given back exactly once when the half-built tree goes, or
  // the lookups further down would go wrong.
  EXPECT_FALSE(ErrorOf("<Grid><Grid.Resources><Style TargetType='Border'/><Style TargetType='Border'/>"
                       "</Grid.Resources></Grid>")
                   .empty());
  // Assigning an empty Built lets the first tree go. The second still holds a style for the same
  // type, so the type must go on being looked up.
  first = Built();
  CKTMarkupBorder* pSecond = MarkupDynamicCast<CKTMarkupBorder>(second.root->FindName(u"a"));
  ASSERT_NE(styleFoundFrom(second), nullptr);
  EXPECT_EQ(styleFoundFrom(second), pSecond->GetStyleInForce());
  Built plain = Build("<Grid><Border x:Name='a'/></Grid>");
  ASSERT_TRUE(plain);
  // The second tree still lives, so Border is in use as a key somewhere, yet a lookup only climbs
  // its own tree and must not find another tree's style.
  EXPECT_EQ(styleFoundFrom(plain), nullptr);
  EXPECT_EQ(BackgroundOf(plain, u"a"), (COLORREF)-1);
  // With this the last tree holding a style for Border is gone. The third build shows that the
  // type becomes a key again after none was left.
  second = Built();
  Built third = Build(kStyled);
  ASSERT_TRUE(third);
  EXPECT_NE(styleFoundFrom(third), nullptr);
  EXPECT_EQ(BackgroundOf(third, u"a"), RGB(0, 255, 0));
}

// An element keeps the style in force alive: taken out of its tree and
// kept after the tree that held the style in its resources is gone, it
// still reads the style's values.
TEST_F(MarkupStyles, AnElementOutlivingTheResourcesOfItsStyleStillReadsIt) {
  Built built = Build(
      "<Grid><Grid.Resources><Style TargetType='Border'><Setter Property='Background' "
      "Value='#00FF00'/></Style>"
      "</Grid.Resources><Border/></Grid>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupPanel* pGrid = MarkupDynamicCast<CKTMarkupPanel>(built.root);
  CKTMarkupAutoPtr<CKTMarkupBorder> border(
      MarkupDynamicCast<CKTMarkupBorder>(pGrid->GetChildren()->GetItem(0)));
  // The auto pointer takes over a reference without adding one, and GetItem only lends the child.
  // This AddRef is the reference that the auto pointer gives back at the end; without it the
  // border would be released once too often.
  border->AddRef();
  // The border leaves the Grid before the root is released, so it ends up with neither a parent
  // nor a dictionary to find the style through. The green background can then come only from the
  // style that the border itself holds.
  pGrid->GetChildren()->RemoveAll();
  built.root.Release();
  ASSERT_TRUE(border->GetBackground());
  EXPECT_EQ(border->GetBackground()->GetColor(), RGB(0, 255, 0));
}

// A style with two triggers on Tag and one on IsMouseOver, based on a style
// that sets Margin and Padding.
const char kTriggerMarkup[] =
    "<Grid>"
    " <Grid.Resources>"
    "  <Style x:Key='base' TargetType='Border'>"
    "   <Setter Property='Margin' Value='1'/><Setter Property='Padding' Value='1'/>"
    "   <Setter Property='Background' Value='#010101'/>"
    "   <Style.Resources><SolidColorBrush x:Key='inBase' Color='Red'/></Style.Resources>"
    "  </Style>"
    "  <Style x:Key='derived' TargetType='Border' BasedOn='{StaticResource base}'>"
    "   <Setter Property='Margin' Value='2'/>"
    "   <Style.Triggers>"
    "    <Trigger Property='Tag' Value='x'><Trigger.Setters><Setter Property='Background' Value='#0000FF'/>"
    "    </Trigger.Setters></Trigger>"
    "    <Trigger Property='Tag' Value='x'><Trigger.Setters><Setter Property='Background' Value='#00FF00'/>"
    "     <Setter Property='BorderBrush' Value='#FF0000'/></Trigger.Setters></Trigger>"
    "    <Trigger Property='IsMouseOver' Value='True'><Trigger.Setters>"
    "     <Setter Property='Background' Value='#FFFF00'/></Trigger.Setters></Trigger>"
    "   </Style.Triggers>"
    "  </Style>"
    " </Grid.Resources>"
    " <Border x:Name='plain' Style='{StaticResource derived}'/>"
    " <Border x:Name='tagged' Style='{StaticResource derived}' Tag='x'/>"
    " <Border x:Name='local' Style='{StaticResource derived}' Tag='x' Background='#FFFFFF'/>"
    "</Grid>";

TEST_F(MarkupStyles, LocalValuesTriggersStylesAndBasedOnRankInOrder) {
  Built built = Build(kTriggerMarkup);
  ASSERT_TRUE(built) << built.error;
  CKTMarkupBorder* pPlain = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(u"plain"));
  CKTMarkupBorder* pTagged = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(u"tagged"));
  ASSERT_TRUE(pPlain && pTagged);
  // BasedOn: the derived setter replaces the base's; the others stay.
  EXPECT_EQ(pPlain->GetMargin()->left, 2);
  // The derived style does not mention Padding or Background, so both come from the base, while
  // its own Margin of 2 hides the base's 1.
  EXPECT_EQ(pPlain->GetPadding()->left, 1);
  EXPECT_EQ(BackgroundOf(built, u"plain"), RGB(1, 1, 1));
  // Two active triggers: the one written first wins, the other's further
  // setters apply.
  EXPECT_EQ(BackgroundOf(built, u"tagged"), RGB(0, 0, 255));
  // The first trigger sets no BorderBrush, so the second one's red applies although its Background
  // lost. The two triggers are ranked for each property, not as a whole.
  EXPECT_EQ(pTagged->GetBorderBrush()->GetColor(), RGB(255, 0, 0));
  // The local value beats the triggers.
  EXPECT_EQ(BackgroundOf(built, u"local"), RGB(255, 255, 255));
  // Changing the property ends the triggers: back to the style's value.
  pTagged->SetValue(CKTMarkupFrameworkElement::m_pTagProperty, CreateString(u"y"));
  EXPECT_EQ(BackgroundOf(built, u"tagged"), RGB(1, 1, 1));
  // Background has the base style to fall back on, but only a trigger ever set BorderBrush, so it
  // returns to null.
  EXPECT_EQ(pTagged->GetBorderBrush(), nullptr);
  pTagged->SetValue(CKTMarkupFrameworkElement::m_pTagProperty, CreateString(u"x"));
  EXPECT_EQ(BackgroundOf(built, u"tagged"), RGB(0, 0, 255));
  // Mouse over through the class handlers: its trigger was appended last.
  pPlain->OnMouseEnter(nullptr);
  EXPECT_TRUE(pPlain->IsMouseOver());
  // This border has no Tag, so neither of the two earlier triggers is active and the yellow of the
  // last one shows. On the tagged border their blue would come first.
  EXPECT_EQ(BackgroundOf(built, u"plain"), RGB(255, 255, 0));
  pPlain->OnMouseLeave(nullptr);
  EXPECT_FALSE(pPlain->IsMouseOver());
  EXPECT_EQ(BackgroundOf(built, u"plain"), RGB(1, 1, 1));
  // Resource lookups do not follow BasedOn.
  CKTMarkupAutoPtr<CKTMarkupString> key(CreateString(u"inBase"));
  // The brush is in the base style's own resources. The derived style takes over the base's
  // setters but does not open its dictionary to the elements that use it.
  EXPECT_EQ(pPlain->FindResource(key), nullptr);
}

TEST_F(MarkupStyles, TriggersThatSetEachOthersPropertySettle) {
  // Each trigger sets the very property that the other one waits for, so applying one can set off
  // the other. The main check is that the build and both SetValue calls return at all instead of
  // recursing without end.
  Built built = Build(
      "<Grid><Grid.Resources><Style TargetType='Border'><Style.Triggers>"
      " <Trigger Property='Tag' Value='a'><Trigger.Setters><Setter Property='Tag' "
      "Value='b'/></Trigger.Setters></Trigger>"
      " <Trigger Property='Tag' Value='b'><Trigger.Setters><Setter Property='Tag' "
      "Value='a'/></Trigger.Setters></Trigger>"
      "</Style.Triggers></Style></Grid.Resources>"
      "<Border x:Name='loop' Tag='a'/></Grid>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupBorder* pBorder = MarkupDynamicCast<CKTMarkupBorder>(built.root->FindName(u"loop"));
  ASSERT_TRUE(pBorder);
  pBorder->SetValue(CKTMarkupFrameworkElement::m_pTagProperty, CreateString(u"b"));
  pBorder->SetValue(CKTMarkupFrameworkElement::m_pTagProperty, nullptr);
  // Whatever the triggers left, it is one of their values.
  const CKTMarkupString* pTag = MarkupDynamicCast<CKTMarkupString>(pBorder->GetTag());
  // No Tag at all is accepted too, since the last call cleared the local value. What is ruled out
  // is a text that neither trigger sets.
  if (pTag) {
    EXPECT_TRUE(U8(pTag->GetText()) == "a" || U8(pTag->GetText()) == "b");
  }
}

TEST_F(MarkupStyles, TheHyperlinkIsBlueUnderlinedWithTheHandAndRedUnderTheMouse) {
  Built built = Build("<TextBlock><Hyperlink x:Name='link'>go</Hyperlink></TextBlock>");
  ASSERT_TRUE(built) << built.error;
  CKTMarkupHyperlink* pLink = MarkupDynamicCast<CKTMarkupHyperlink>(built.root->FindName(u"link"));
  ASSERT_TRUE(pLink);
  // Reads the colour through the property instead of a getter, so that one function serves the
  // hyperlink and the run inside it. -1 means that no brush was found.
  auto foreground = [&](CKTMarkupObject* pObject) {
    CKTMarkupBrush* pBrush =
        MarkupDynamicCast<CKTMarkupBrush>(pObject->GetValue(CKTMarkupTextElement::m_pForegroundProperty));
    return pBrush ? pBrush->GetColor() : (COLORREF)-1;
  };
  // The markup names no run: the plain text "go" became the hyperlink's first inline.
  CKTMarkupObject* pRun = pLink->GetInlines()->GetItem(0);
  EXPECT_EQ(foreground(pLink), RGB(0, 0, 255));
  EXPECT_EQ(foreground(pRun), RGB(0, 0, 255));  // inherited by the run
  EXPECT_EQ(KTMarkupEnumValue(pLink->GetValue(CKTMarkupTextElement::m_pTextDecorationsProperty), 0),
            kDecorationUnderline);
  // This is the number of the system's hand cursor, IDC_HAND.
  EXPECT_EQ(pLink->GetCursor(), 32649);
  pLink->OnMouseEnter(nullptr);
  EXPECT_EQ(foreground(pLink), RGB(255, 0, 0));
  // The run has no colour of its own, so it must follow the change on its parent rather than keep
  // the blue it showed before.
  EXPECT_EQ(foreground(pRun), RGB(255, 0, 0));
  pLink->OnMouseLeave(nullptr);
  EXPECT_EQ(foreground(pLink), RGB(0, 0, 255));
  // A local value still wins over the type's style.
  Built own = Build("<TextBlock><Hyperlink x:Name='link' Foreground='#00FF00'>go</Hyperlink></TextBlock>");
  ASSERT_TRUE(own) << own.error;
  EXPECT_EQ(foreground(own.root->FindName(u"link")), RGB(0, 255, 0));
}

}  // namespace
}  // namespace markuptest
