// Markup texts: the ribbon system theme's templates and the kinds of text
// the markup tests build, damaged as text and read as 8-bit and as UTF-16
// input (converted, and as raw 16-bit units) into trees. A failed build
// answers null with an error text, a successful one a UI element whose
// logical children point back at their parents; every element of every
// build is released.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mutation/mutation.h"
#include "toolkit/markup/ribbon_system_templates.h"
#include "toolkit/markup/tests/markup_fixture.h"

namespace {

using markuptest::Built;
using mutation::Bytes;

// Some samples have effects that reach beyond their own text. In the fourth, one trigger turns Tag
// a into b and another turns b into a, so a reader that followed them blindly would go round for
// ever. The keys b and s defined there are the ones the fragments refer to. One sample declares
// utf-8 and holds valid UTF-8 bytes; another declares nothing and holds bytes that are not valid
// UTF-8.
const char* const kSamples[] = {
    "<TextBlock>Hello <Bold>World</Bold> !</TextBlock>",
    "<StackPanel Orientation='Horizontal'>\n  <Border Width='10pt' Margin='1, 2, 3, 4'/>\n  <TextBlock "
    "FontSize='12pt' FontWeight='Bold'>a &lt;b&gt; &#65;&#x41; &nbsp;</TextBlock>\n</StackPanel>",
    "<Grid><Grid.RowDefinitions><RowDefinition Height='Auto'/><RowDefinition "
    "Height='2*'/></Grid.RowDefinitions>"
    "<Grid.ColumnDefinitions><ColumnDefinition Width='40'/></Grid.ColumnDefinitions>"
    "<Border Grid.Row='1' Grid.Column='0' Background='{x:Static SystemColors.ControlBrush}'/></Grid>",
    "<Grid><Grid.Resources><SolidColorBrush x:Key='b' Color='#80FF0000'/>"
    "<Style TargetType='Border'><Setter Property='Background' Value='{StaticResource b}'/>"
    "<Style.Triggers><Trigger Property='Tag' Value='a'><Trigger.Setters><Setter Property='Tag' Value='b'/>"
    "</Trigger.Setters></Trigger><Trigger Property='Tag' Value='b'><Trigger.Setters><Setter Property='Tag' "
    "Value='a'/></Trigger.Setters></Trigger></Style.Triggers></Style>"
    "<Style x:Key='s' BasedOn='{StaticResource {x:Type Border}}' TargetType='Border'/></Grid.Resources>"
    "<Border Tag='a' Style='{StaticResource s}'/><Border x:Name='n' Tag='b'/></Grid>",
    "<DockPanel LastChildFill='False'><Border DockPanel.Dock='Top'/><WrapPanel ItemWidth='50'/>"
    "<UniformGrid Columns='3' FirstColumn='1'/><Canvas><Border Canvas.Left='5'/></Canvas></DockPanel>",
    "<TextBlock TextWrapping='Wrap'><Hyperlink Click='OnClick' MouseEnter='OnClick'>link</Hyperlink>"
    "<LineBreak/><Italic><Underline>u</Underline></Italic><InlineUIContainer><Border/></InlineUIContainer>"
    "<Span><Run Text='r'/></Span><!-- a -- comment --><![CDATA[<Grid>]]></TextBlock>",
    "<?xml version='1.0' encoding='utf-8'?>\r\n<Page><TextBlock Text='\xE4\xB8\xAD\xC3\xA9'/></Page>",
    "<Border Padding='2' CornerRadius='3'><TextBlock>\xD6\xD0\xCE\xC4</TextBlock></Border>",
    "<Control Padding='1' Foreground='Red'/>",
    "<FrameworkElement Width='Auto' MinWidth='1cm' MaxHeight='2in' Visibility='Hidden' Cursor='Hand' "
    "ToolTip='tip' Tag='{}{x}'/>",
    "<Grid><Grid.Background><LinearGradientBrush StartPoint='0,0' EndPoint='1,1'><GradientStop Offset='0' "
    "Color='{StaticResource {x:Static "
    "SystemColors.HighlightColorKey}}'/></LinearGradientBrush></Grid.Background>"
    "</Grid>",
};

// Whole tags, halves of tags and single delimiters are mixed so that insertions both extend and
// break the structure. Among the byte fragments are a byte order mark, a four-byte character that
// becomes a surrogate pair in UTF-16, and a three-byte character cut after two. The null character
// needs the constructor with a length, since a plain literal would end before it. The last
// fragment opens eight grids and closes none; repeated 600 times, the most MutateText does, it
// nests 4800 deep.
const std::vector<std::string> kFragments = {"<",
                                             ">",
                                             "</",
                                             "/>",
                                             "<Grid>",
                                             "</Grid>",
                                             "<Border>",
                                             "</Border>",
                                             "<TextBlock>",
                                             "<Bold>",
                                             "</Bold>",
                                             "<Grid.Resources>",
                                             "</Grid.Resources>",
                                             "<Style TargetType='Border'>",
                                             "<Setter Property='Tag' Value='x'/>",
                                             "&lt;",
                                             "&amp;",
                                             "&#65;",
                                             "&#x41;",
                                             "&#xFFFF;",
                                             "&#0;",
                                             "&",
                                             ";",
                                             "'",
                                             "\"",
                                             "=",
                                             " ",
                                             "\r\n",
                                             "\t",
                                             "{",
                                             "}",
                                             "{}",
                                             "{x:Static SystemColors.ControlBrush}",
                                             "{x:Static SystemColors.ABrushKey}",
                                             "{StaticResource b}",
                                             "{DynamicResource {x:Static SystemColors.WindowBrushKey}}",
                                             "{x:Type Border}",
                                             "{x:Type Nope}",
                                             "<!--",
                                             "-->",
                                             "<![CDATA[",
                                             "]]>",
                                             "<?",
                                             "?>",
                                             "<?xml encoding='utf-8'?>",
                                             "\xEF\xBB\xBF",
                                             "\xF0\x9F\x98\x80",
                                             "\xE4\xB8",
                                             "\xD6\xD0",
                                             "\x81",
                                             "\x81<",
                                             "Grid.Row='1'",
                                             "Grid.RowDefinitions",
                                             "x:Key='k'",
                                             "x:Name='n'",
                                             " Style='{StaticResource s}'",
                                             " Margin='1,2,3,4'",
                                             " Width='99999999999in'",
                                             " FontSize='2147483647cm'",
                                             std::string(140, 'N'),
                                             std::string("\0", 1),
                                             "<Grid><Grid><Grid><Grid><Grid><Grid><Grid><Grid>"};

// Walks the tree: parents point back.
void CheckTree(const CKTMarkupObject* pObject) {
  // Children may be null and are skipped. The recursion goes as deep as the tree. A failed ASSERT
  // returns from this call alone, so the callers above still check their remaining children.
  for (int i = 0; i < pObject->GetLogicalChildrenCount(); ++i) {
    const CKTMarkupObject* pChild = pObject->GetLogicalChild(i);
    if (!pChild) continue;
    ASSERT_EQ(pChild->GetLogicalParent(), pObject);
    CheckTree(pChild);
  }
}

void CheckBuilt(const Built& built) {
  // A result must be one of two things: no root and an error text, or a root and no error text. A
  // root with a leftover message fails, and so does a silent null.
  if (!built) {
    ASSERT_FALSE(built.error.empty());
    return;
  }
  ASSERT_TRUE(built.error.empty()) << built.error;
  // A root of another kind, such as a bare style or brush, counts as a failure here; the reader is
  // expected to report it as an error instead.
  ASSERT_TRUE(MarkupDynamicCast<CKTMarkupUIElement>(built.root.Get()));
  CheckTree(built.root);
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (const char* sample : kSamples) seeds.push_back(mutation::FromText(sample));
  // Templates are numbered from 1 but stored from 0, hence the n - 1 below. With the numbering
  // kept this way, n can be compared directly with the constant for the quick-access shape.
  for (int n = 1; n <= kKTRibbonSystemTemplateCount; ++n) {
    char buffer[512];
    if (n == kKTQuickAccessShapeTemplate) {
      // This template is filled in with numbers first, so that the seed is finished markup; the
      // others go in as they stand.
      KTFormatQuickAccessShape(buffer, sizeof(buffer), 80, 22);
      seeds.push_back(mutation::FromText(buffer));
    } else {
      seeds.push_back(mutation::FromText(kKTRibbonSystemTemplates[n - 1]));
    }
  }
  return seeds;
}

TEST(Mutation, MarkupTexts) {
  CKTMarkupContext* pContext = new CKTMarkupContext(nullptr);
  // The hyperlink sample names OnClick for both Click and MouseEnter, so the name has to be
  // registered before the first build.
  pContext->SetDelegate(u"OnClick", new CKTMarkupDelegate);
  mutation::Target t;
  t.name = "markup texts";
  t.seeds = Seeds();
  // The seeds are copied into the lambda, which can then be called without reaching back into t.
  t.mutate = [seeds = t.seeds](mutation::Random& r) { return mutation::MutateText(seeds, kFragments, r); };
  // Each input is built three times on the same context. CheckBuilt's assertions leave CheckBuilt
  // alone, so a failure in one reading does not keep the others from running. Each result is a
  // temporary and is gone before the next build starts, which is what the reference count at the
  // end relies on.
  t.feed = [pContext](const Bytes& bytes) {
    const std::string input(bytes.begin(), bytes.end());
    CheckBuilt(markuptest::BuildNarrow(pContext, input));
    CheckBuilt(markuptest::BuildWide(pContext, markuptest::U16(input)));
    // Here pairs of bytes are taken directly as 16-bit units, which gives unpaired surrogates and
    // characters that no conversion would produce. An odd last byte is dropped: 7 bytes make 3
    // units. On a little-endian machine the bytes 3C 47 become the single unit 0x473C, not the two
    // characters of "<G".
    std::u16string raw(input.size() / 2, u'\0');
    // Copying the bytes avoids reading the text through a char16_t pointer, which its alignment
    // and type would not allow.
    if (!raw.empty()) memcpy(raw.data(), input.data(), raw.size() * sizeof(char16_t));
    CheckBuilt(markuptest::BuildWide(pContext, raw));
  };
  t.mutants = 3000;
  t.seed = 0x12;
  mutation::Run(t);
  // The count must be back at the one reference taken at the top. It has to be read before the
  // Release below, after which the pointer may no longer be valid.
  EXPECT_EQ(pContext->GetRefCount(), 1);  // every element of every build released
  pContext->Release();
}

}  // namespace
