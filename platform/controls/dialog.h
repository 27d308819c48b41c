// The dialog manager (user32): dialogs created from templates, the "#32770"
// class and its default procedure, modal loops, keyboard navigation, the
// default push button and the helpers that reach a dialog's controls by id.
#pragma once

#include <vector>

#include "platform/resources/template_dialog.h"
#include "platform/resources/template_dlginit.h"
#include "platform/user/user.h"

// ---- Dialog styles -----------------------------------------------------------------
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// ---- Dialog messages and answers -----------------------------------------------------
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Command ids of the standard buttons.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// The dialog's window extra bytes: DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER
// and the manager's own.
#define DLGWINDOWEXTRA 48

// ---- Templates -----------------------------------------------------------------------
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef DLGTEMPLATE* LPDLGTEMPLATEW;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATE;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATE;

// ---- Creation and modal loops --------------------------------------------------------
HWND CreateDialogParamA(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE inst, LPCDLGTEMPLATEA tmpl, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamW(HINSTANCE inst, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE inst, LPCDLGTEMPLATEA tmpl, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dlg, INT_PTR result);
#define CreateDialogA(i, n, p, f) CreateDialogParamA(i, n, p, f, 0)
#define CreateDialogW(i, n, p, f) CreateDialogParamW(i, n, p, f, 0)
#define CreateDialogIndirectA(i, t, p, f) CreateDialogIndirectParamA(i, t, p, f, 0)
#define CreateDialogIndirectW(i, t, p, f) CreateDialogIndirectParamW(i, t, p, f, 0)
#define DialogBoxA(i, n, p, f) DialogBoxParamA(i, n, p, f, 0)
#define DialogBoxW(i, n, p, f) DialogBoxParamW(i, n, p, f, 0)
#define DialogBoxIndirectA(i, t, p, f) DialogBoxIndirectParamA(i, t, p, f, 0)
#define DialogBoxIndirectW(i, t, p, f) DialogBoxIndirectParamW(i, t, p, f, 0)

// The class procedure of "#32770" (replaceable: a skin may take it over).
LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProcW(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Navigation and keyboard ------------------------------------------------------------
BOOL IsDialogMessageA(HWND dlg, LPMSG msg);
BOOL IsDialogMessageW(HWND dlg, LPMSG msg);
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);

// ---- Units ---------------------------------------------------------------------------------
BOOL MapDialogRect(HWND dlg, LPRECT rc);

// ---- Controls by id --------------------------------------------------------------------------
UINT GetDlgItemTextA(HWND dlg, int id, LPSTR text, int max);
UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR text, int max);
BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text);
BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text);
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);

#define CreateDialogParam CreateDialogParamA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define CreateDialog CreateDialogA
#define CreateDialogIndirect CreateDialogIndirectA
#define DialogBoxParam DialogBoxParamA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
#define DialogBox DialogBoxA
#define DialogBoxIndirect DialogBoxIndirectA
#define DefDlgProc DefDlgProcA
#define IsDialogMessage IsDialogMessageA
#define GetDlgItemText GetDlgItemTextA
#define SetDlgItemText SetDlgItemTextA
#define SendDlgItemMessage SendDlgItemMessageA

namespace platform::original {
LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProcW(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
}  // namespace platform::original

namespace platform {

// A template control whose class is an ActiveX class id in braces
// ("{8856F961-...}"). The dialog manager hands it to the installed factory,
// which creates the control's window as a child of `dialog` and returns it,
// or null to fail; with no factory installed such a control fails, as on a
// system without the control registered (and so the dialog unless it has
// DS_NOFAILCREATE).
struct DialogControlRequest {
  HWND dialog;
  HINSTANCE instance;
  LPCWSTR classId;  // with its braces
  LPCWSTR title;    // may be empty
  DWORD style;      // WS_CHILD added
  DWORD exStyle;
  RECT rect;  // pixels in the dialog's client area
  int id;
  const BYTE* creationData;  // the template's creation data (without its size word), or null
  WORD creationDataSize;
};
using DialogControlFactory = HWND (*)(const DialogControlRequest& request);
// Installs the factory (null removes it) and returns the previous one.
DialogControlFactory SetDialogControlFactory(DialogControlFactory factory);

// The dialog base units of a dialog (its template font's average character
// width and height), or the system font's when `dlg` is not a dialog.
SIZE DialogBaseUnits(HWND dlg);

// The average character width and height of a font as the dialog manager
// measures them (the system font when null).
SIZE FontBaseUnits(HFONT font);

// The size of a parsed template's dialog in pixels, measured in the dialog
// units of its own font (the system font when it names none), as the dialog
// manager sizes the window it creates from it.
SIZE TemplateSizeInPixels(const res::DialogTemplate& t);

// Fills the dialog's list and combo boxes from DLGINIT records (the dialog
// manager does this itself for dialogs created from a named template; code
// that creates a dialog from an in-memory copy of one calls it from its
// initialisation). Records for other messages are left alone. Returns false
// when a record names a control that does not exist.
bool ApplyDlgInit(HWND dlg, const std::vector<res::DlgInitRecord>& records);

}  // namespace platform
