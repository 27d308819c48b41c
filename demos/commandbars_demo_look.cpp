#include "demos/commandbars_demo_look.h"

#include <cstdio>

#include "platform/afx/afx_win.h"
#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/office2007_theme.h"

namespace {

constexpr char kPackageFile[] = "office2007.twstyles";
constexpr char kPackageIni[] = "OFFICE2007BLUE_INI";

}  // namespace

bool LoadDemoOffice2007Package(CKTCommandBars* pBars) {
  auto* pTheme = DYNAMIC_DOWNCAST(CKTOffice2007Theme, pBars ? pBars->GetPaintManager() : nullptr);
  if (!pTheme) return false;
  char szPath[MAX_PATH] = {};
  const DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
  if (nLength == 0 || nLength >= MAX_PATH) return false;
  char* pSlash = strrchr(szPath, '\\');
  if (!pSlash) return false;
  pSlash[1] = '\0';
  if (strlen(szPath) + sizeof(kPackageFile) > MAX_PATH) return false;
  strcat(szPath, kPackageFile);
  HMODULE hPackage = ::LoadLibraryExA(szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!hPackage) {
    std::fprintf(stderr, "tams: the Office 2007 package %s cannot be loaded\n", szPath);
    return false;
  }
  pTheme->SetImageHandle(hPackage, kPackageIni);
  pBars->RedrawCommandBars();
  return true;
}

CKTOffice2007FrameHook* AttachDemoFrameHook(CKTCommandBars* pBars) {
  if (!pBars || !pBars->GetSite()) return nullptr;
  auto* pHook = new CKTOffice2007FrameHook;
  pHook->EnableOffice2007Frame(pBars);
  return pHook;
}
