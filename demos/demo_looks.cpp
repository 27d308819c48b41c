/*
 * Finds the picture package in the program's own directory, maps it as data and hands it to the
 * toolkit's resource images.
 */
#include "demos/demo_looks.h"

#include <cstdio>
#include <cstring>

#include "platform/afx/afx_win.h"
#include "platform/kernel/modules.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr char kPackageFile[] = "office2007.twstyles";

}  // namespace

HMODULE LoadDemoPackageModule() {
  char szPath[MAX_PATH] = {};
  const DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
  // A return of MAX_PATH means the path was cut short.
  if (nLength == 0 || nLength >= MAX_PATH) return nullptr;
  char* pSlash = strrchr(szPath, '\\');
  if (!pSlash) return nullptr;
  pSlash[1] = '\0';
  // sizeof counts the terminator: the name takes 20 bytes, so with a MAX_PATH of 260 the directory
  // may have up to 240 characters, backslash included.
  if (strlen(szPath) + sizeof(kPackageFile) > MAX_PATH) return nullptr;
  strcat(szPath, kPackageFile);
  // Mapped for its resources alone; no code in it is run.
  HMODULE hPackage = ::LoadLibraryExA(szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!hPackage) std::fprintf(stderr, "tams: the Office 2007 package %s cannot be loaded\n", szPath);
  return hPackage;
}

bool LoadDemoPicturePackage() {
  HMODULE hPackage = LoadDemoPackageModule();
  if (!hPackage) return false;
  // The package stays loaded for the rest of the run.
  return GetResourceImages()->SetHandle(hPackage, kDemoPackageIni, FALSE) != FALSE;
}

void UseDemoColourScheme(int nTheme) {
  if (nTheme == ktThemeOffice2003 || nTheme == ktThemeWhidbey)
    GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaBlue);
}
