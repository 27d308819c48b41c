// The numbers the command bars share with their site window and with one
// another: bar positions and kinds, the reserved command ids, and the
// messages a bar or the manager sends its site (all plain numbers in the
// WM_USER range, sent with SendMessage; the answer column says what the
// sender does with the result).
#pragma once

// Where a bar sits. Dock-bar positions 0 to 3 are also the index of the
// manager's dock bar along that edge.
enum KTBarPosition {
  ktBarTop = 0,
  ktBarBottom = 1,
  ktBarLeft = 2,
  ktBarRight = 3,
  ktBarFloating = 4,
  ktBarPopup = 5,
  ktBarListBox = 6,  // shown inside a list (the customise pages); never a drop target
  ktBarNone = 7,
};

// What kind of bar it is.
enum KTBarType {
  ktBarTypeMenuBar = 0,
  ktBarTypeNormal = 1,  // a toolbar
  ktBarTypePopup = 2,
  ktBarTypeRibbon = 3,
};

// The menu bar's bar id; GetMenuBar finds the bar with it.
#define KT_MENUBAR_ID 1
// Popup bars saved without an id are numbered from here.
#define KT_FIRST_SAVED_POPUP_ID 0x1000000
// The largest bar id a bar keeps through a save.
inline constexpr unsigned kKTLastBarId = 0xFFFFFF;
// Toolbars made by the user take bar ids from 0xE800 to 0xE8FE.
#define KT_FIRST_USER_TOOLBAR_ID 0xE800
#define KT_LAST_USER_TOOLBAR_ID 0xE8FE

// Reserved command ids.
#define KT_ID_WINDOWLIST 35000
#define KT_ID_CUSTOMIZE 35001  // a site that handles it lets the user customise its bars
#define KT_ID_TABWORKSPACE 35002
#define KT_ID_RECENTFILELIST 35003

// ---- Messages to the site window
// wParam the toolbar, lParam its new visibility; answer ignored.
#define WM_KT_TOOLBARVISIBLECHANGED 0x2855
// wParam the control selected, or 0 when deselected; lParam 0.
#define WM_KT_CONTROLSELECTED 0x2856
// The control selected in customise mode changed (to the customise dialog
// when one is open); wParam and lParam 0.
#define WM_KT_DRAGCONTROLCHANGED 0x2857
// wParam the menu bar entering or leaving tracking mode; lParam 0.
#define WM_KT_TRACKINGMODECHANGED 0x2858
// The right button went up over a popup control: wParam points to the
// point, lParam the control; 1 = handled, no default action.
#define WM_KT_CONTROLRBUTTONUP 0x2859
// A key reached a tracked bar: wParam points to the key data, lParam the
// bar; the handler may destroy the bar.
#define WM_KT_TRACKEDBARKEY 0x285A
// A popup bar is about to show (to the owner site); lParam the popup bar.
#define WM_KT_POPUPBARSHOWING 0x285B
// The toolbars context menu is about to show: wParam the toolbar clicked or
// 0, lParam the popup bar, whose controls the site may change.
#define WM_KT_TOOLBARSCONTEXTMENU 0x285C
// A popup bar closed; lParam the popup bar.
#define WM_KT_POPUPBARCLOSED 0x285D
// A control is about to be created; lParam the request; non-zero = the
// request was filled in.
#define WM_KT_CREATECONTROL 0x285E
// A control was created; lParam the request.
#define WM_KT_CONTROLCREATED 0x285F
// An MDI child is asked for the icon of its system-menu control; answer an
// HICON or 0.
#define WM_KT_MDICHILDICON 0x2860
// A bar is about to be created; lParam the request; non-zero = the site put
// a bar of its own into the request (ignored for a toolbar).
#define WM_KT_CREATECOMMANDBAR 0x2861
// A control notifies its owner site: wParam the control id, lParam the
// notification record; non-zero = handled.
#define WM_KT_CONTROLNOTIFY 0x2862
// A bar was reset to its built-in controls; lParam the bar.
#define WM_KT_BARRESET 0x2864
// A popup bar was torn off: wParam the toolbar, lParam the popup bar.
#define WM_KT_POPUPBARTORNOFF 0x2867
