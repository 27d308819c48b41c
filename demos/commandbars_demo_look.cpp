/*
 * Loads packaged images into the command bars' theme and hooks their frame, each function
 * returning false or null when what it needs is absent.
 */
#include "demos/commandbars_demo_look.h"

#include "demos/demo_looks.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/office2007_theme.h"

bool LoadDemoOffice2007Package(CKTCommandBars* pBars) {
  // Null command bars and a paint manager of another class both leave pTheme null, so one test
  // covers them.
  auto* pTheme = DYNAMIC_DOWNCAST(CKTOffice2007Theme, pBars ? pBars->GetPaintManager() : nullptr);
  if (!pTheme) return false;
  HMODULE hPackage = LoadDemoPackageModule();
  if (!hPackage) return false;
  pTheme->SetImageHandle(hPackage, kDemoPackageIni);
  pBars->RedrawCommandBars();
  return true;
}

CKTOffice2007FrameHook* AttachDemoFrameHook(CKTCommandBars* pBars) {
  if (!pBars || !pBars->GetSite()) return nullptr;
  auto* pHook = new CKTOffice2007FrameHook;
  pHook->EnableOffice2007Frame(pBars);
  return pHook;
}
