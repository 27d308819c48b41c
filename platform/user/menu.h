// Menus (user32): menu objects and their items, loading from templates, the
// menu bar of a frame, the system menu, popup menus with their modal
// tracking loop, and the owner-drawn item records menus share with the
// controls. Each function with text has an A and a W form; the neutral name
// is the A form.
#pragma once

#include "platform/user/user.h"

// ---- Item flags (the older option words) -----------------------------------
#define MF_INSERT 0x00000000L
// The same bit as MF_HILITE and MF_END; which one is meant depends on the call or the record it
// stands in.
#define MF_CHANGE 0x00000080L
// The same bit as MF_OWNERDRAW, so passing it to AppendMenu makes the item owner-drawn.
#define MF_APPEND 0x00000100L
// Shares its bit with MF_USECHECKBITMAPS and MFT_RADIOCHECK.
#define MF_DELETE 0x00000200L
// Shares its bit with MF_DEFAULT.
#define MF_REMOVE 0x00001000L
// Zero, so it cannot be tested for: a call is by command when MF_BYPOSITION is absent. The same
// goes for the other zero flags, such as MF_ENABLED and MF_STRING.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
// Shares its bit with MFT_RIGHTORDER.
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
// In a menu template this marks the last item of a level. It has the value of MF_HILITE, so a
// loader has to take it off before the option word becomes an item state.
#define MF_END 0x00000080L

// ---- Item types and states ---------------------------------------------------
#define MFT_STRING MF_STRING
// Mostly the MF_ values under new names, which lets the older calls copy type bits straight into
// an item.
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
// Both MF_GRAYED and MF_DISABLED. A test with & is true if either bit is set, while EnableMenuItem
// can set just one of them.
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

// MENUITEMINFO masks
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
// The older mask, for type and content together; MIIM_FTYPE, MIIM_STRING and MIIM_BITMAP ask for
// the parts separately.
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

// Bitmaps the system draws in an item
#define HBMMENU_CALLBACK ((HBITMAP)(LONG_PTR)-1)
// Small numbers in place of handles: test for them before giving an hbmpItem to GDI, which knows
// no such bitmaps.
#define HBMMENU_SYSTEM ((HBITMAP)1)
#define HBMMENU_MBAR_RESTORE ((HBITMAP)2)
#define HBMMENU_MBAR_MINIMIZE ((HBITMAP)3)
#define HBMMENU_MBAR_CLOSE ((HBITMAP)5)
#define HBMMENU_MBAR_CLOSE_D ((HBITMAP)6)
#define HBMMENU_MBAR_MINIMIZE_D ((HBITMAP)7)
#define HBMMENU_POPUP_CLOSE ((HBITMAP)8)
#define HBMMENU_POPUP_RESTORE ((HBITMAP)9)
#define HBMMENU_POPUP_MAXIMIZE ((HBITMAP)10)
#define HBMMENU_POPUP_MINIMIZE ((HBITMAP)11)

// MENUINFO
#define MIM_MAXHEIGHT 0x00000001
#define MIM_BACKGROUND 0x00000002
#define MIM_HELPID 0x00000004
#define MIM_MENUDATA 0x00000008
#define MIM_STYLE 0x00000010
// Names no field but widens the call to the submenus. SetMenuInfo acts on it; GetMenuInfo takes no
// notice.
#define MIM_APPLYTOSUBMENUS 0x80000000L
#define MNS_NOCHECK 0x80000000
#define MNS_MODELESS 0x40000000
#define MNS_DRAGDROP 0x20000000
#define MNS_AUTODISMISS 0x10000000
#define MNS_NOTIFYBYPOS 0x08000000
#define MNS_CHECKORBMP 0x04000000

// GetMenuDefaultItem
#define GMDI_USEDISABLED 0x0001L
// Goes on into the popup when the default item opens one.
#define GMDI_GOINTOPOPUPS 0x0002L

// WM_MENUCHAR answers (high word)
#define MNC_IGNORE 0
#define MNC_CLOSE 1
// With this and MNC_SELECT the low word of the answer is the position of the item meant.
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// TrackPopupMenu(Ex)
#define TPM_LEFTBUTTON 0x0000L
// The left button, left and top alignment and horizontal are all 0, the defaults when the other
// flag of the group is absent.
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
// Matters together with an excluded rectangle: it says which direction gives way when the menu
// does not fit.
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
// The BOOL result is then the chosen command id, with 0 for no choice, so do not compare it with
// TRUE.
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_HORPOSANIMATION 0x0400L
#define TPM_HORNEGANIMATION 0x0800L
#define TPM_VERPOSANIMATION 0x1000L
#define TPM_VERNEGANIMATION 0x2000L
#define TPM_NOANIMATION 0x4000L
#define TPM_LAYOUTRTL 0x8000L

// Menu windows answer these
#define MN_SETHMENU 0x01E0
#define MN_GETHMENU 0x01E1

#ifndef ERROR_MENU_ITEM_NOT_FOUND
// Guarded, as are the two below, so that an error header included earlier can define them first.
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif
#ifndef ERROR_CHILD_WINDOW_MENU
#define ERROR_CHILD_WINDOW_MENU 1436L
#endif
#ifndef ERROR_POPUP_ALREADY_ACTIVE
#define ERROR_POPUP_ALREADY_ACTIVE 1446L
#endif

// ---- Owner-drawn items --------------------------------------------------------
#include "platform/user/ownerdraw.h"

// ---- Records --------------------------------------------------------------------
// cbSize is a version marker: 48 is the full record, 44 the older one
// without hbmpItem.
struct MENUITEMINFOA {
  // The caller sets this before any call, gets included, since it tells how far the record
  // reaches.
  UINT cbSize;
  // Says which of the fields below count; the others are not to be relied on.
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  // In a get call, the size of the dwTypeData buffer going in and the length of the text coming
  // out, both in characters.
  UINT cch;
  // Lies beyond the first 44 bytes, so it must not be read or written when cbSize is 44.
  HBITMAP hbmpItem;
};
// The same layout as the A record; only the type of the text pointer differs.
struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
typedef MENUITEMINFOA MENUITEMINFO;
typedef MENUITEMINFOA* LPMENUITEMINFOA;
typedef MENUITEMINFOW* LPMENUITEMINFOW;
typedef MENUITEMINFO* LPMENUITEMINFO;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;
typedef LPCMENUITEMINFOA LPCMENUITEMINFO;
// Twelve fields of four bytes, and eleven for the older record: these sizes hold for a 32-bit
// build.
#define MENUITEMINFO_SIZE_FULL 48
#define MENUITEMINFO_SIZE_OLD 44

// fMask works both ways: a set call takes the named fields, and a get call fills them and leaves
// the others alone.
struct MENUINFO {
  DWORD cbSize;
  DWORD fMask;
  DWORD dwStyle;
  UINT cyMax;
  // SetMenuInfo keeps the handle itself, so the brush has to live as long as the menus that use
  // it.
  HBRUSH hbrBack;
  DWORD dwContextHelpID;
  ULONG_PTR dwMenuData;
};
typedef MENUINFO* LPMENUINFO;
typedef const MENUINFO* LPCMENUINFO;

struct TPMPARAMS {
  UINT cbSize;
  // The area the popup should not cover, in screen coordinates.
  RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

struct MENUBARINFO {
  DWORD cbSize;
  RECT rcBar;
  HMENU hMenu;
  HWND hwndMenu;
  // A one-bit field of a signed type holds 0 or -1, so test these two for nonzero and not against
  // TRUE.
  BOOL fBarFocused : 1;
  BOOL fFocused : 1;
};
typedef MENUBARINFO* PMENUBARINFO;
typedef MENUBARINFO* LPMENUBARINFO;

// Templates in memory (the standard form's header and item)
struct MENUITEMTEMPLATEHEADER {
  WORD versionNumber;
  // Bytes from the end of this header to the first item.
  WORD offset;
};
// Items vary in length, so sizeof is no step from one to the next: the next item begins after the
// terminator of the string.
struct MENUITEMTEMPLATE {
  WORD mtOption;
  // Absent for a popup item, where the string follows mtOption directly and the items of the
  // submenu come after it.
  WORD mtID;
  WCHAR mtString[1];
};
// Void because a template is walked as bytes, not indexed as an array.
typedef void MENUTEMPLATEA;
typedef void MENUTEMPLATEW;
typedef const void* LPCMENUTEMPLATEA;
typedef const void* LPCMENUTEMPLATEW;
typedef LPCMENUTEMPLATEA LPCMENUTEMPLATE;

// ---- Menus and items ---------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Takes the submenus with it; their handles are no longer valid afterwards.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenuA(HINSTANCE inst, LPCSTR name);
HMENU LoadMenuW(HINSTANCE inst, LPCWSTR name);
HMENU LoadMenuIndirectA(LPCMENUTEMPLATEA tmpl);
HMENU LoadMenuIndirectW(LPCMENUTEMPLATEW tmpl);
// newItem is a string, a bitmap handle or an owner-draw value, as the flags say. With MF_POPUP,
// idNewItem is the submenu handle.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Leaves the submenu to the program but does not return it, so fetch it with GetSubMenu first.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int max, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int max, UINT flags);
HMENU GetSubMenu(HMENU menu, int pos);
// Not a plain BOOL: the old gray and disabled bits, or -1 if there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// byPos chooses the kind of answer, a position or a command id.
UINT GetMenuDefaultItem(HMENU menu, UINT byPos, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos);
BOOL GetMenuInfo(HMENU menu, LPMENUINFO info);
BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
LONG GetMenuCheckMarkDimensions();
DWORD GetMenuContextHelpId(HMENU menu);
BOOL SetMenuContextHelpId(HMENU menu, DWORD id);
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rc);
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT pt);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);

// ---- The menu bar and the system menu -------------------------------------------------
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
BOOL GetMenuBarInfo(HWND hwnd, LONG idObject, LONG idItem, PMENUBARINFO info);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- Tracking ------------------------------------------------------------------------------
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rc);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params);
BOOL EndMenu();

// These macros replace the bare word wherever it stands, so a member or function of the same name
// in an including file is renamed too.
#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define InsertMenuItem InsertMenuItemA
#define GetMenuItemInfo GetMenuItemInfoA
#define SetMenuItemInfo SetMenuItemInfoA
#define GetMenuString GetMenuStringA
