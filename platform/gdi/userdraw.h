// The drawing functions of user32: rectangles, 3-D edges, frame controls,
// focus rectangles, state drawing, formatted and tabbed text, in the classic
// look of the pinned system.
#pragma once

#include "platform/gdi/gdidefs.h"
#include "platform/gdi/syscolor.h"

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
// The outer ring uses bits 0 and 1 and the inner ring bits 2 and 3, so an edge is one bit from
// each pair: sunken outside and raised inside is 0x0002 | 0x0004 = 0x0006, which is EDGE_ETCHED.
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
// Diagonals reuse the side bits to name the corner where the line ends, so BF_DIAGONAL has to be
// tested before BF_TOP or BF_RIGHT is read as a side. This value is 0x0010 | 0x0002 | 0x0004 =
// 0x0016.
#define BF_DIAGONAL_ENDTOPRIGHT (BF_DIAGONAL | BF_TOP | BF_RIGHT)
#define BF_DIAGONAL_ENDTOPLEFT (BF_DIAGONAL | BF_TOP | BF_LEFT)
#define BF_DIAGONAL_ENDBOTTOMLEFT (BF_DIAGONAL | BF_BOTTOM | BF_LEFT)
#define BF_DIAGONAL_ENDBOTTOMRIGHT (BF_DIAGONAL | BF_BOTTOM | BF_RIGHT)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// DrawFrameControl.
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFC_POPUPMENU 5
// The low values are shared between control types and mean something only together with the DFC_
// type: 0x0001 is CAPTIONMIN, MENUCHECK, SCROLLDOWN or BUTTONRADIOIMAGE.
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
// A number, not a pair of flags: 0x0003 holds the bits of both MIN and MAX, so caption kinds must
// be compared as whole values. Close is 0 and has no bit to test.
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_MENUARROW 0x0000
#define DFCS_MENUCHECK 0x0001
#define DFCS_MENUBULLET 0x0002
#define DFCS_MENUARROWRIGHT 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_SCROLLSIZEGRIPRIGHT 0x0010
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
// From 0x0100 up the bits don't depend on the type, so state & 0x00FF leaves the kind.
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// DrawState.
#define DST_COMPLEX 0x0000
// The kind is a number in the low four bits and the DSS_ flags start at 0x0010, so both fit one
// argument: 0x0002 | 0x0020 = 0x0022 is disabled prefix text. Mask with 0x000F before comparing,
// as DST_ICON (3) holds the bits of both text kinds.
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000

// DrawText.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// With this flag DrawText reads a tab length from bits 8 to 15 of the format, where DT_NOCLIP to
// DT_END_ELLIPSIS otherwise sit. A length of 4 is 0x0400, the same bit as DT_CALCRECT.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

struct DRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};
typedef DRAWTEXTPARAMS* LPDRAWTEXTPARAMS;

typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);
typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC hdc, LPARAM lpData, int cchData);

int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr);
BOOL InvertRect(HDC hdc, const RECT* rc);
// Drawn by XOR, so a second call with the same rectangle removes it; drawing and erasing must pair
// up.
BOOL DrawFocusRect(HDC hdc, const RECT* rc);
// The rectangle isn't const because BF_ADJUST shrinks it to the interior left inside the edge.
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state);

BOOL DrawStateA(HDC hdc, HBRUSH hbr, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags);
BOOL DrawStateW(HDC hdc, HBRUSH hbr, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags);
// The macro replaces the token DrawState wherever it appears later, methods included, and doesn't
// look at UNICODE; wide text needs the W name spelt out.
#define DrawState DrawStateA
BOOL GrayStringA(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC proc, LPARAM lpData, int cch, int x, int y, int cx, int cy);
BOOL GrayStringW(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC proc, LPARAM lpData, int cch, int x, int y, int cx, int cy);
#define GrayString GrayStringA

int DrawTextA(HDC hdc, LPCSTR text, int cch, LPRECT rc, UINT format);
int DrawTextW(HDC hdc, LPCWSTR text, int cch, LPRECT rc, UINT format);
#define DrawText DrawTextA
int DrawTextExA(HDC hdc, LPSTR text, int cch, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
int DrawTextExW(HDC hdc, LPWSTR text, int cch, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
#define DrawTextEx DrawTextExA
LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int cch, int nTabs, const INT* tabs, int tabOrigin);
LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int cch, int nTabs, const INT* tabs, int tabOrigin);
#define TabbedTextOut TabbedTextOutA
// The extent is packed with the width in the low word and the height in the high word: 120 by 16
// is 0x00100078.
DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR text, int cch, int nTabs, const INT* tabs);
DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int cch, int nTabs, const INT* tabs);
#define GetTabbedTextExtent GetTabbedTextExtentA

namespace platform::original {
// These have the signatures of the global functions above, so a using-directive for this namespace
// would make unqualified calls ambiguous; qualify them.
int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr);
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state);
}  // namespace platform::original
