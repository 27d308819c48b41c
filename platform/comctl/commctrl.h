// The common controls library: its initialisation, its version, and the
// controls it offers (image lists so far).
#pragma once

#include "platform/comctl/imagelist.h"
#include "platform/comctl/headerctl.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/monthcal.h"
#include "platform/comctl/datetime.h"
#include "platform/comctl/treeview.h"
#include "platform/comctl/tabctrl.h"
#include "platform/comctl/statusbar.h"
#include "platform/comctl/progress.h"
#include "platform/comctl/updown.h"
#include "platform/comctl/trackbar.h"
#include "platform/comctl/tooltip.h"
#include "platform/comctl/toolbar.h"
#include "platform/comctl/rebar.h"
#include "platform/comctl/propsheet.h"

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_INTERNET_CLASSES 0x00000800
#define ICC_PAGESCROLLER_CLASS 0x00001000
#define ICC_NATIVEFNTCTL_CLASS 0x00002000
#define ICC_STANDARD_CLASSES 0x00004000
#define ICC_LINK_CLASS 0x00008000

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// The version record libraries answer through their exported
// "DllGetVersion" (looked up with GetProcAddress). cbSize tells the two forms
// apart.
#ifndef PLATFORM_DLLVERSIONINFO_DEFINED
#define PLATFORM_DLLVERSIONINFO_DEFINED
#define DLLVER_PLATFORM_WINDOWS 0x00000001
#define DLLVER_PLATFORM_NT 0x00000002
#define DLLVER_MAJOR_MASK 0xFFFF000000000000ull
#define DLLVER_MINOR_MASK 0x0000FFFF00000000ull
#define DLLVER_BUILD_MASK 0x00000000FFFF0000ull
#define DLLVER_QFE_MASK 0x000000000000FFFFull
#define MAKEDLLVERULL(major, minor, build, qfe)                                               \
  (((ULONGLONG)(major) << 48) | ((ULONGLONG)(minor) << 32) | ((ULONGLONG)(build) << 16) | \
   ((ULONGLONG)(qfe) << 0))
struct DLLVERSIONINFO {
  DWORD cbSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformID;
};
struct DLLVERSIONINFO2 {
  DLLVERSIONINFO info1;
  DWORD dwFlags;
  ULONGLONG ullVersion;
};
typedef HRESULT(CALLBACK* DLLGETVERSIONPROC)(DLLVERSIONINFO*);
#endif

namespace platform {

// What the library's exported "DllGetVersion" runs.
HRESULT ComctlDllGetVersion(DLLVERSIONINFO* pdvi);

// Controls register their window classes through this: `init` runs (once)
// the first time InitCommonControls or InitCommonControlsEx asks for one of
// the `icc` classes; InitCommonControls asks for ICC_WIN95_CLASSES.
void AddCommonControlsInit(DWORD icc, void (*init)());

}  // namespace platform
