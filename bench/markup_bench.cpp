// The markup engine's parser and builder beside libxml2 reading the same
// texts: the 21 ribbon system templates that build with the tags registered
// so far, and a page of about 2 KB of panels and text. The markup side
// tokenizes, builds the element tree (properties converted, resources
// resolved, styles applied) and releases it; libxml2 parses into a DOM and
// frees it. Bytes per second are reported for both.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/ribbon_system_templates.h"

namespace {

// Templates with shapes (ellipses, rectangles, the path) do not build yet.
bool UsesShapes(int n) { return n == 12 || n == 13 || n == 14 || n == 17 || n == 19 || n == 25; }

std::vector<std::string> BuildableTemplates() {
  std::vector<std::string> out;
  for (int n = 1; n <= kKTRibbonSystemTemplateCount; ++n)
    if (!UsesShapes(n)) out.push_back(kKTRibbonSystemTemplates[n - 1]);
  return out;
}

// About 2 KB of panels and text.
std::string Page() {
  std::string page =
      "<Grid Margin='4'>\n"
      " <Grid.Resources>\n"
      "  <SolidColorBrush x:Key='accent' Color='#FF3366CC'/>\n"
      "  <Style TargetType='Border'><Setter Property='Padding' Value='2'/>"
      "<Setter Property='BorderThickness' Value='1'/></Style>\n"
      " </Grid.Resources>\n"
      " <Grid.RowDefinitions><RowDefinition Height='Auto'/><RowDefinition "
      "Height='*'/></Grid.RowDefinitions>\n"
      " <Border Background='{StaticResource accent}'><TextBlock FontWeight='Bold' "
      "FontSize='12pt'>Orders</TextBlock>"
      "</Border>\n"
      " <StackPanel Grid.Row='1' Orientation='Vertical'>\n";
  for (int i = 0; i < 6; ++i) {
    page +=
        "  <DockPanel Margin='0, 2, 0, 2'><Border DockPanel.Dock='Left' Width='60' "
        "BorderBrush='{x:Static SystemColors.ControlDarkBrush}'><TextBlock>Row ";
    page += std::to_string(i);
    page +=
        "</TextBlock></Border>\n   <TextBlock TextWrapping='Wrap'>Couple <Bold>name</Bold>, shooting "
        "<Italic>date</Italic> &amp; package</TextBlock></DockPanel>\n";
  }
  page += " </StackPanel>\n</Grid>\n";
  return page;
}

void MarkupBuild(benchmark::State& state, const std::vector<std::string>& texts) {
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  size_t nBytes = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, text.c_str());
      if (!pElement) state.SkipWithError("a text did not build");
      KTMarkupReleaseElement(&pElement);
      nBytes += text.size();
    }
  }
  state.SetBytesProcessed((int64_t)nBytes);
  KTMarkupReleaseContext(&pContext);
}

void LibXmlRead(benchmark::State& state, const std::vector<std::string>& texts) {
  size_t nBytes = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      xmlDocPtr doc = xmlReadMemory(text.data(), (int)text.size(), "markup.xml", nullptr,
                                    XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
      if (!doc) state.SkipWithError("libxml2 refused a text");
      xmlFreeDoc(doc);
      nBytes += text.size();
    }
  }
  state.SetBytesProcessed((int64_t)nBytes);
}

void BM_MarkupTemplates(benchmark::State& state) { MarkupBuild(state, BuildableTemplates()); }
void BM_LibXmlTemplates(benchmark::State& state) { LibXmlRead(state, BuildableTemplates()); }
void BM_MarkupPage(benchmark::State& state) {
  MarkupBuild(state, {Page()});
  state.counters["page_bytes"] = (double)Page().size();
}
void BM_LibXmlPage(benchmark::State& state) { LibXmlRead(state, {Page()}); }

BENCHMARK(BM_MarkupTemplates);
BENCHMARK(BM_LibXmlTemplates);
BENCHMARK(BM_MarkupPage);
BENCHMARK(BM_LibXmlPage);

}  // namespace

BENCHMARK_MAIN();
