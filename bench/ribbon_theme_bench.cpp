// The ribbon of the ribbon demonstration (its 开始 tab 1100 pixels wide,
// with the caption band, the system button and three quick-access
// commands) repainted whole into one memory DC: drawn by the system theme,
// which parses each markup template once and draws its kept tree from then
// on, beside the picture-based ribbon painter of the Office 2007 theme over
// the package the program's demo carries. A third measure parses and
// releases, without rendering, the templates one system-theme repaint uses:
// what a repaint would spend parsing if nothing were kept.
//
// The system theme runs first, before the package is loaded, as a default
// theme runs in the program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demos/ribbon_demo_res.h"
#include "platform/afx/afx_win.h"
#include "platform/gdi/surface.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/default_theme.h"

namespace {

constexpr int kRibbonWidth = 1100;
constexpr int kFrameHeight = 700;

// The system theme, keeping the text of every template it renders while
// asked to.
class RecordingSystemTheme : public CKTRibbonSystemTheme {
 public:
  explicit RecordingSystemTheme(CKTPaintManager* pOwner) : CKTRibbonSystemTheme(pOwner) {}
  void RenderMarkup(CDC* pDC, CRect rc, LPCSTR lpszText) override {
    if (recording && lpszText) texts.push_back(lpszText);
    CKTRibbonSystemTheme::RenderMarkup(pDC, rc, lpszText);
  }
  bool recording = false;
  std::vector<std::string> texts;
};

// The default theme whose ribbon painter is the recording system theme.
class BenchDefaultTheme : public CKTDefaultTheme {
 public:
  CCmdTarget* GetRibbonPaintManager() override {
    if (!m_pRibbonPaintManager) {
      RecordingSystemTheme* pPainter = new RecordingSystemTheme(this);
      m_pRibbonPaintManager = pPainter;
      pPainter->RefreshMetrics();
    }
    return m_pRibbonPaintManager;
  }
  RecordingSystemTheme* Painter() { return static_cast<RecordingSystemTheme*>(GetRibbonPaintManager()); }
};

// The demo's 开始 tab: five groups from its toolbar resources.
void AddHomeGroups(CKTRibbonBar* pRibbon) {
  CKTRibbonTab* pHome = pRibbon->FindTab(IDS_RIBBONDEMO_HOME);
  pRibbon->GetImageManager()->SetIconsFromToolBarResource(IDR_RIBBONDEMO_LARGE);
  CKTRibbonGroups* pGroups = pHome->GetGroups();
  pGroups->AddGroup("剪贴板", IDR_RIBBONDEMO_CLIPBOARD);
  CKTRibbonGroup* pFont = pGroups->AddGroup("字体", IDR_RIBBONDEMO_FONT);
  pFont->SetControlsGrouping(TRUE);
  pFont->ShowOptionButton(TRUE);
  for (int i = 0; i < pFont->GetCount(); ++i) pFont->GetAt(i)->SetStyle(ktButtonIcon);
  if (CKTControl* pBold = pFont->GetAt(0)) pBold->SetFlags(pBold->GetFlags() | KT_CONTROLFLAG_WRAP);
  if (CKTControl* pName = pFont->Add(ktControlComboBox, ID_RIBBONDEMO_FONT_NAME, nullptr, 0))
    pName->SetWidth(110);
  if (CKTControl* pSize = pFont->Add(ktControlComboBox, ID_RIBBONDEMO_FONT_SIZE, nullptr, 1)) {
    pSize->SetWidth(50);
    pSize->SetBeginGroup(TRUE);
  }
  CKTRibbonGroup* pParagraph = pGroups->AddGroup("段落", IDR_RIBBONDEMO_PARAGRAPH);
  pParagraph->SetControlsGrouping(TRUE);
  for (int i = 0; i < pParagraph->GetCount(); ++i) pParagraph->GetAt(i)->SetStyle(ktButtonIcon);
  CKTRibbonGroup* pStyles = pGroups->AddGroup("样式", IDR_RIBBONDEMO_STYLES);
  pStyles->RemoveAll();
  if (CKTControlGalleryItems* pItems =
          CKTControlGalleryItems::CreateItems(pRibbon->GetCommandBars(), ID_RIBBONDEMO_STYLE_GALLERY)) {
    pItems->SetItemSize(CSize(56, 30));
    for (const char* pszStyle : {"正文", "标题 1", "标题 2", "标题", "副标题", "强调", "引用", "要点"})
      pItems->AddItem(pszStyle);
  }
  if (auto* pGallery =
          static_cast<CKTControlGallery*>(pStyles->Add(ktControlGallery, ID_RIBBONDEMO_STYLE_GALLERY))) {
    pGallery->SetResizable(TRUE, FALSE);
    pGallery->SetWidth(132);
    pGallery->SetHeight(64);
  }
  pGroups->AddGroup("编辑", IDR_RIBBONDEMO_EDITING);
}

// A frame whose menu bar is the demo's ribbon, in a theme the frame keeps.
struct RibbonFrame {
  explicit RibbonFrame(CKTPaintManager* pTheme) {
    CRect rc(0, 0, kRibbonWidth, kFrameHeight);
    ::AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
    frame = new CFrameWnd;
    if (!frame->Create(nullptr, "功能区演示", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                       CRect(0, 0, rc.Width(), rc.Height()))) {
      std::fprintf(stderr, "cannot make the frame\n");
      std::exit(1);
    }
    bars = static_cast<CKTCommandBars*>(RUNTIME_CLASS(CKTCommandBars)->CreateObject());
    bars->SetSite(frame);
    bars->EnableDocking();
    bars->SetPaintManager(pTheme);
    bars->EnableActions();
    CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    ribbon = KTGetRibbonBar(bars->SetMenu("Ribbon", 0));
    CKTCommandBars::m_pMenuBarClass = pOld;
    if (!ribbon) {
      std::fprintf(stderr, "cannot make the ribbon\n");
      std::exit(1);
    }
    for (UINT nId : {IDS_RIBBONDEMO_HOME, IDS_RIBBONDEMO_INSERT, IDS_RIBBONDEMO_VIEW, IDS_RIBBONDEMO_REVIEW,
                     IDS_RIBBONDEMO_FORMAT, IDS_RIBBONDEMO_ARRANGE})
      ribbon->AddTabFromResource(nId);
    ribbon->FindTab(IDS_RIBBONDEMO_FORMAT)->SetContext(ktRibbonContextGreen, "图片工具");
    ribbon->FindTab(IDS_RIBBONDEMO_ARRANGE)->SetContext(ktRibbonContextGreen, "图片工具");
    AddHomeGroups(ribbon);
    ribbon->AddSystemButton();
    for (UINT nId : {ID_RIBBONDEMO_CUT, ID_RIBBONDEMO_COPY, ID_RIBBONDEMO_PASTE}) {
      CKTControl* pControl = new CKTControlButton;
      pControl->SetID(static_cast<int>(nId));
      ribbon->GetQuickAccessControls()->Append(pControl);
    }
    bars->RecalcFrameLayout(FALSE);
    ribbon->GetClientRect(&client);
    // The ribbon's own borders take from the frame's client width.
    if (client.Width() != kRibbonWidth) {
      CRect rcFrame;
      frame->GetWindowRect(&rcFrame);
      frame->SetWindowPos(nullptr, 0, 0, rcFrame.Width() + kRibbonWidth - client.Width(), rcFrame.Height(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      bars->RecalcFrameLayout(FALSE);
      ribbon->GetClientRect(&client);
    }
    if (client.Width() != kRibbonWidth) {
      std::fprintf(stderr, "the ribbon is %d pixels wide, not %d\n", client.Width(), kRibbonWidth);
      std::exit(1);
    }
  }
  ~RibbonFrame() {
    bars->RemoveAll();
    bars->InternalRelease();
    frame->DestroyWindow();
  }
  CFrameWnd* frame;
  CKTCommandBars* bars;
  CKTRibbonBar* ribbon;
  CRect client;
};

// The one memory DC both painters draw into.
struct Target {
  Target() {
    CWindowDC screen(nullptr);
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, kRibbonWidth, 300);
    old = ::SelectObject(dc.GetSafeHdc(), bitmap.GetSafeHandle());
  }
  ~Target() { ::SelectObject(dc.GetSafeHdc(), old); }
  CDC dc;
  CBitmap bitmap;
  HGDIOBJ old;
};

Target& TheTarget() {
  static Target target;
  return target;
}

BenchDefaultTheme* g_pSystemTheme = nullptr;

RibbonFrame& SystemFrame() {
  static RibbonFrame* pFrame = [] {
    g_pSystemTheme = new BenchDefaultTheme;
    g_pSystemTheme->RefreshMetrics();
    return new RibbonFrame(g_pSystemTheme);
  }();
  return *pFrame;
}

RibbonFrame& PictureFrame() {
  static RibbonFrame* pFrame = [] {
    GetResourceImages()->SetHandle(AfxGetInstanceHandle(), "OFFICE2007BLUE_INI", FALSE);
    CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeOffice2007);
    pTheme->RefreshMetrics();
    return new RibbonFrame(pTheme);
  }();
  return *pFrame;
}

void Repaint(RibbonFrame& f) { f.ribbon->DrawCommandBar(&TheTarget().dc, f.client); }

void BM_SystemThemeRepaint(benchmark::State& state) {
  RibbonFrame& f = SystemFrame();
  RecordingSystemTheme* pPainter = g_pSystemTheme->Painter();
  pPainter->texts.clear();
  pPainter->recording = true;
  Repaint(f);
  pPainter->recording = false;
  for (auto _ : state) Repaint(f);
  state.counters["templates"] = static_cast<double>(pPainter->texts.size());
}
BENCHMARK(BM_SystemThemeRepaint)->Unit(benchmark::kMicrosecond);

// The templates of one repaint, parsed in the theme's context and released.
void BM_SystemThemeParseOnly(benchmark::State& state) {
  SystemFrame();
  RecordingSystemTheme* pPainter = g_pSystemTheme->Painter();
  if (pPainter->texts.empty()) {
    pPainter->recording = true;
    Repaint(SystemFrame());
    pPainter->recording = false;
  }
  CKTMarkupContext* pContext = pPainter->GetMarkupContext();
  for (auto _ : state) {
    for (const std::string& text : pPainter->texts) {
      CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, text.c_str());
      benchmark::DoNotOptimize(pElement);
      KTMarkupReleaseElement(&pElement);
    }
  }
  state.counters["templates"] = static_cast<double>(pPainter->texts.size());
}
BENCHMARK(BM_SystemThemeParseOnly)->Unit(benchmark::kMicrosecond);

void BM_PictureRepaint(benchmark::State& state) {
  RibbonFrame& f = PictureFrame();
  for (auto _ : state) Repaint(f);
}
BENCHMARK(BM_PictureRepaint)->Unit(benchmark::kMicrosecond);

// With TAMS_SCREENSHOT_DIR set, one repaint of each painter is written
// there, to see that both draw the same pieces.
void WriteRepaints() {
  const char* pszDir = std::getenv("TAMS_SCREENSHOT_DIR");
  if (!pszDir || !*pszDir) return;
  const struct {
    RibbonFrame& (*frame)();
    const char* name;
  } painters[] = {{&SystemFrame, "/ribbon_theme_bench_system.png"},
                  {&PictureFrame, "/ribbon_theme_bench_picture.png"}};
  for (const auto& painter : painters) {
    RibbonFrame& f = painter.frame();
    TheTarget().dc.FillSolidRect(CRect(0, 0, kRibbonWidth, 300), RGB(255, 0, 255));
    Repaint(f);
    platform::SaveSurfacePng(TheTarget().dc.GetSafeHdc(), (std::string(pszDir) + painter.name).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("功能区主题基准");
  WriteRepaints();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
