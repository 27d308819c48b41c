/*
 * Stores a theme id in one process-wide variable that a later apply call reads, so the id must be
 * set before applying; separately adds the captioned system button.
 */
#include "demos/ribbon_demo_look.h"

#include "demos/commandbars_demo_look.h"
#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/themes/paint_manager.h"

namespace {

int g_nRibbonDemoTheme = -1;

}  // namespace

void SetRibbonDemoTheme(int nTheme) { g_nRibbonDemoTheme = nTheme; }
int GetRibbonDemoTheme() { return g_nRibbonDemoTheme; }

bool ApplyRibbonDemoTheme(CKTCommandBars* pBars) {
  // Nothing to apply counts as success, so false can only come from the package load below.
  if (g_nRibbonDemoTheme < 0 || !pBars) return true;
  CKTPaintManager::SetTheme(g_nRibbonDemoTheme);
  if (g_nRibbonDemoTheme != ktThemeOffice2007 && g_nRibbonDemoTheme != ktThemeRibbon) return true;
  // On failure the theme selected above stays in force.
  return LoadDemoOffice2007Package(pBars);
}

void AddRibbonDemoSystemButton(CKTRibbonBar* pRibbon) {
  if (!pRibbon) return;
  if (CKTControlPopup* pButton = pRibbon->AddSystemButton()) pButton->SetCaption("文件(&F)");
}
