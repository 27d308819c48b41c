/*
 * Keeps one theme number for the ribbon demonstration and applies it to a set of command bars.
 * SetRibbonDemoTheme has to run before ApplyRibbonDemoTheme, which reads the number, switches the
 * paint theme and, for two of the themes, loads a style package from the program's folder into the
 * resource images before the bars are redrawn. The system button's caption is set apart from the
 * theme.
 */
#include "app/main/ribbon_demo_look.h"

#include <cstdio>
#include <cstring>

#include "platform/afx/afx_win.h"
#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr char kPackageFile[] = "office2007.twstyles";
constexpr char kPackageIni[] = "OFFICE2007BLUE_INI";

int g_nRibbonDemoTheme = -1;

// The package's module beside the program, or null.
HMODULE LoadPackageModule() {
  char szPath[MAX_PATH] = {};
  const DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
  // A path that does not fit makes the call return the full buffer size, so that counts as a
  // failure just like 0.
  if (nLength == 0 || nLength >= MAX_PATH) return nullptr;
  char* pSlash = strrchr(szPath, '\\');
  if (!pSlash) return nullptr;
  pSlash[1] = '\0';
  // sizeof includes the terminating NUL, so the sum is exactly what strcat will need: the name
  // takes 20 bytes, which leaves 240 for the folder.
  if (strlen(szPath) + sizeof(kPackageFile) > MAX_PATH) return nullptr;
  strcat(szPath, kPackageFile);
  HMODULE hPackage = ::LoadLibraryExA(szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!hPackage) std::fprintf(stderr, "tams: the Office 2007 package %s cannot be loaded\n", szPath);
  return hPackage;
}

}  // namespace

void SetRibbonDemoTheme(int nTheme) { g_nRibbonDemoTheme = nTheme; }
int GetRibbonDemoTheme() { return g_nRibbonDemoTheme; }

bool ApplyRibbonDemoTheme(CKTCommandBars* pBars) {
  // No chosen theme is a success with nothing to do; false is kept for a package that cannot be
  // loaded.
  if (g_nRibbonDemoTheme < 0 || !pBars) return true;
  CKTPaintManager::SetTheme(g_nRibbonDemoTheme);
  if (g_nRibbonDemoTheme != ktThemeOffice2007 && g_nRibbonDemoTheme != ktThemeRibbon) return true;
  HMODULE hPackage = LoadPackageModule();
  if (!hPackage) return false;
  // The resource images free the module when another one takes its place.
  GetResourceImages()->SetHandle(hPackage, kPackageIni, TRUE);
  if (CKTPaintManager* pPaintManager = pBars->GetPaintManager()) pPaintManager->RefreshMetrics();
  pBars->RedrawCommandBars();
  return true;
}

void AddRibbonDemoSystemButton(CKTRibbonBar* pRibbon) {
  if (!pRibbon) return;
  if (CKTControlPopup* pButton = pRibbon->AddSystemButton()) pButton->SetCaption("文件(&F)");
}
