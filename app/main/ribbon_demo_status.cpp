// The ribbon demo's status bar and its "--theme" switch (ribbon_demo_status.h).
#include "app/main/ribbon_demo_status.h"

#include <cstdlib>
#include <cstring>

#include "app/main/commandbars_demo_look.h"
#include "app/main/ribbon_demo_res.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/cmdline.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr UINT kPagePaneId = 7680;
constexpr UINT kWordsPaneId = 7681;
constexpr UINT kSwitchPaneId = 7682;
constexpr UINT kLanguagePaneId = 7683;
// The view switches, with the paragraph group's alignment images.
const UINT kSwitchIds[] = {ID_RIBBONDEMO_ALIGN_LEFT, ID_RIBBONDEMO_ALIGN_CENTER, ID_RIBBONDEMO_ALIGN_RIGHT};
// Paired by index with kSwitchIds. The loop that adds the switches takes its bound from the ids,
// so both arrays must have the same length.
const char* const kSwitchTexts[] = {"页面视图", "阅读视图", "大纲视图"};
// The message pane and the page pane are the light part.
constexpr int kLastLightPane = 1;

// The number after "--theme", or -1.
int ThemeArgument() {
  // The bound makes sure a value follows the switch: a "--theme" as the last argument is passed
  // over and gives -1.
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], "--theme") == 0) return std::atoi(__argv[i + 1]);
  return -1;
}

void ApplyTheme(CKTCommandBars* pBars) {
  const int nTheme = ThemeArgument();
  if (nTheme < 0 || !pBars) return;
  CKTPaintManager* pPaintManager = pBars->GetPaintManager();
  // Bars that already have the wanted base theme are not switched again.
  if (!pPaintManager || pPaintManager->GetBaseTheme() != nTheme) pBars->SetTheme(nTheme);
  // The paint manager is fetched anew, since the pointer above was read before SetTheme.
  if (DYNAMIC_DOWNCAST(CKTOffice2007Theme, pBars->GetPaintManager())) LoadDemoOffice2007Package(pBars);
}

}  // namespace

bool AddRibbonDemoStatusBar(CFrameWnd* pFrame, CKTCommandBars* pBars) {
  if (!pFrame || !pBars) return false;
  // The theme comes first, so that the status bar is created and laid out under the paint manager
  // it will be drawn with.
  ApplyTheme(pBars);
  CKTStatusBar* pStatus = new CKTStatusBar;
  if (!pStatus->Create(pFrame)) {
    delete pStatus;
    return false;
  }
  // Set only after Create has succeeded; on the failure path above there is no window to end the
  // object's life, so it is deleted by hand.
  pStatus->m_bAutoDelete = TRUE;
  pStatus->SetCommandBars(pBars);
  if (CKTStatusBarPane* pMessage = pStatus->AddIndicator(0)) pMessage->SetText("就绪");
  if (CKTStatusBarPane* pPage = pStatus->AddIndicator(kPagePaneId)) pPage->SetText("第 1 页，共 1 页");
  if (CKTStatusBarPane* pWords = pStatus->AddIndicator(kWordsPaneId)) pWords->SetText("字数: 128");
  // The cast relies on AddIndicator returning the very pane it was given.
  if (auto* pSwitches = static_cast<CKTStatusBarSwitchPane*>(
          pStatus->AddIndicator(new CKTStatusBarSwitchPane, kSwitchPaneId))) {
    for (size_t i = 0; i < sizeof(kSwitchIds) / sizeof(kSwitchIds[0]); ++i)
      pSwitches->AddSwitch(kSwitchIds[i], kSwitchTexts[i]);
    pSwitches->SetChecked(kSwitchIds[0]);
  }
  if (CKTStatusBarPane* pLanguage = pStatus->AddIndicator(kLanguagePaneId)) pLanguage->SetText("中文(中国)");
  // The index follows the order of the AddIndicator calls: message is 0 and page is 1. A pane
  // inserted before them would shift the split.
  pStatus->SetLastLightPane(kLastLightPane);
  // First in the frame's layout: the bar spans the whole bottom edge.
  pStatus->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pStatus->RecalcLayout();
  pFrame->RecalcLayout();
  return true;
}
