// Property sheets: a dialog holding a tab control, the pages (child dialogs
// created when first shown) and OK, Cancel, Apply and Help buttons. Pages
// learn of activation, deactivation, apply and cancel through PSN_
// notifications and talk to the sheet with PSM_ messages.
#pragma once

#include "platform/comctl/ccnotify.h"
#include "platform/controls/dialog.h"

#define WC_PROPSHEET_ENGINE "#32770"

// ---- Page records ----
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000

#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

struct PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, PROPSHEETPAGEA* ppsp);
// dwSize is a version marker: 40 the first form, 48 with the header texts,
// 52 with an activation context.
struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCSTR pszTemplate;
    LPCDLGTEMPLATE pResource;
  };
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
  LPCSTR pszHeaderTitle;
  LPCSTR pszHeaderSubTitle;
};
typedef PROPSHEETPAGEA PROPSHEETPAGE;
typedef PROPSHEETPAGEA* LPPROPSHEETPAGEA;
typedef PROPSHEETPAGEA* LPPROPSHEETPAGE;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGE;
#define PROPSHEETPAGEA_V1_SIZE 40
#define PROPSHEETPAGEA_V2_SIZE 48
#define PROPSHEETPAGE_V1_SIZE PROPSHEETPAGEA_V1_SIZE

struct _PSP;
typedef _PSP* HPROPSHEETPAGE;

// ---- Sheet header ----
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000
#define PSH_WIZARD97_OLD 0x00002000
#define PSH_WIZARD97 0x01000000
#define PSH_NOCONTEXTHELP 0x02000000
#define PSH_WIZARD_ANY (PSH_WIZARD | PSH_WIZARD97_OLD | PSH_WIZARD97)

#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);
// dwSize: 40 the first form, 52 with the wizard's bitmaps.
struct PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEA ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
  union {
    HBITMAP hbmWatermark;
    LPCSTR pszbmWatermark;
  };
  HPALETTE hplWatermark;
  union {
    HBITMAP hbmHeader;
    LPCSTR pszbmHeader;
  };
};
typedef PROPSHEETHEADERA PROPSHEETHEADER;
typedef PROPSHEETHEADERA* LPPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADER;
#define PROPSHEETHEADERA_V1_SIZE 40
#define PROPSHEETHEADERA_V2_SIZE 52

// ---- Notifications to pages (WM_NOTIFY with a PSHNOTIFY) ----
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSN_GETOBJECT (PSN_FIRST - 10)
#define PSN_TRANSLATEACCELERATOR (PSN_FIRST - 12)
#define PSN_QUERYINITIALFOCUS (PSN_FIRST - 13)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};
typedef PSHNOTIFY* LPPSHNOTIFY;

// ---- Messages to the sheet ----
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_INSERTPAGE (WM_USER + 119)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
#define PSM_GETRESULT (WM_USER + 135)
#define PSM_RECALCPAGESIZES (WM_USER + 136)
#define PSM_SETTITLE PSM_SETTITLEA

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// Control ids inside the sheet.
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define AFX_IDC_TAB_CONTROL 0x3020

HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA constPropSheetPagePointer);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPage);
// Modal: the button that ended the sheet (1 OK, 0 Cancel), -1 on failure.
// With PSH_MODELESS: the sheet's window, or -1 / 0 on failure.
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA lppsph);
#define CreatePropertySheetPage CreatePropertySheetPageA
#define PropertySheet PropertySheetA

namespace platform {
// What a sheet's DWLP_USER points to: the sheet window first and its
// PSH_ flags third, so code looking at a dialog's parent can tell a
// property sheet (and a wizard) from other dialogs.
struct PropSheetRecord {
  HWND hwndSheet;
  void* engine;  // the sheet's private state
  DWORD dwFlags;
};
}  // namespace platform
