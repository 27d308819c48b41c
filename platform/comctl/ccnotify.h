// What every common control shares: the WM_NOTIFY codes common to all of
// them, the ranges of each control's codes, custom draw, the owner-draw
// control types of the library, text and image callbacks, and the CCM_
// messages. Each block is guarded so that any control's header may bring it.
#pragma once

#include "platform/user/user.h"
// The owner-draw records come from the standard controls, unless the menu
// header brought its copy first.
#ifndef ODT_MENU
#include "platform/user/ownerdraw.h"
#endif

#ifndef PLATFORM_CC_NOTIFY_DEFINED
#define PLATFORM_CC_NOTIFY_DEFINED

// ---- Code ranges -------------------------------------------------------------
#define NM_FIRST (0U - 0U)
// Codes are negative numbers wrapped into UINT, so each range runs downwards and its LAST is
// numerically below its FIRST. A range test is therefore code <= FIRST && code >= LAST.
#define NM_LAST (0U - 99U)
// 0U - 100U is 0xFFFFFF9C. Comparing such a code with a signed or wider type needs care, since the
// wrapped value is a large positive number.
#define LVN_FIRST (0U - 100U)
#define LVN_LAST (0U - 199U)
#define HDN_FIRST (0U - 300U)
#define HDN_LAST (0U - 399U)
#define TVN_FIRST (0U - 400U)
#define TVN_LAST (0U - 499U)
#define TTN_FIRST (0U - 520U)
#define TTN_LAST (0U - 549U)
#define TCN_FIRST (0U - 550U)
#define TCN_LAST (0U - 580U)
#define CDN_FIRST (0U - 601U)
#define CDN_LAST (0U - 699U)
#define TBN_FIRST (0U - 700U)
#define TBN_LAST (0U - 720U)
#define UDN_FIRST (0U - 721U)
#define UDN_LAST (0U - 740U)
#define MCN_FIRST (0U - 750U)
#define MCN_LAST (0U - 759U)
#define DTN_FIRST (0U - 760U)
#define DTN_LAST (0U - 799U)
#define CBEN_FIRST (0U - 800U)
#define CBEN_LAST (0U - 830U)
#define RBN_FIRST (0U - 831U)
#define RBN_LAST (0U - 859U)
#define IPN_FIRST (0U - 860U)
#define IPN_LAST (0U - 879U)
#define SBN_FIRST (0U - 880U)
#define SBN_LAST (0U - 899U)
#define PGN_FIRST (0U - 900U)
#define PGN_LAST (0U - 950U)

// ---- Codes every control may send ---------------------------------------------
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
// Sent with an NMCUSTOMDRAW or a larger record that begins with one. The handler's return value is
// made of the CDRF_ flags below.
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)
#define NM_NCHITTEST (NM_FIRST - 14)
#define NM_KEYDOWN (NM_FIRST - 15)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)
#define NM_SETCURSOR (NM_FIRST - 17)
#define NM_CHAR (NM_FIRST - 18)
#define NM_TOOLTIPSCREATED (NM_FIRST - 19)
#define NM_LDOWN (NM_FIRST - 20)
#define NM_RDOWN (NM_FIRST - 21)
#define NM_THEMECHANGED (NM_FIRST - 22)

// The NMHDR comes first here and in the other records, because WM_NOTIFY passes one pointer: the
// receiver reads it as an NMHDR, looks at the code, and only then casts to the full record.
struct NMMOUSE {
  NMHDR hdr;
  DWORD_PTR dwItemSpec;
  DWORD_PTR dwItemData;
  POINT pt;
  LPARAM dwHitInfo;
};
typedef NMMOUSE* LPNMMOUSE;
// The same type under another name, so a click handler may use either.
typedef NMMOUSE NMCLICK;
typedef NMMOUSE* LPNMCLICK;

struct NMKEY {
  NMHDR hdr;
  UINT nVKey;
  UINT uFlags;
};
typedef NMKEY* LPNMKEY;

struct NMCHAR {
  NMHDR hdr;
  UINT ch;
  DWORD dwItemPrev;
  DWORD dwItemNext;
};
typedef NMCHAR* LPNMCHAR;

// ---- Custom draw -------------------------------------------------------------------
#define CDRF_DODEFAULT 0x00000000
// The CDRF_ values are bits of the handler's answer and may be combined. CDRF_NEWFONT tells the
// control that the handler selected another font into the device context.
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
// Item stages arrive only if the handler asks for them with this flag in its answer to
// CDDS_PREPAINT.
#define CDRF_NOTIFYITEMDRAW 0x00000020
// Equal to CDRF_NOTIFYITEMDRAW on purpose: the stage being answered tells them apart. Returned for
// an item's prepaint, the bit asks for its subitems.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040

// The four basic stages are numbers, not bits: CDDS_PREERASE is 3, which contains both 1 and 2.
// Compare the whole stage with == instead of testing it with &.
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
// The item bit joined to a basic stage, here 0x00010001.
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_ITEMPREERASE (CDDS_ITEM | CDDS_PREERASE)
#define CDDS_ITEMPOSTERASE (CDDS_ITEM | CDDS_POSTERASE)
// Added on top of an item stage, so a subitem's prepaint is CDDS_SUBITEM | CDDS_ITEMPREPAINT, or
// 0x00030001.
#define CDDS_SUBITEM 0x00020000

// Unlike the draw stages, these are independent bits of uItemState, and several may be set at
// once.
#define CDIS_SELECTED 0x0001
#define CDIS_GRAYED 0x0002
#define CDIS_DISABLED 0x0004
#define CDIS_CHECKED 0x0008
#define CDIS_FOCUS 0x0010
#define CDIS_DEFAULT 0x0020
#define CDIS_HOT 0x0040
#define CDIS_MARKED 0x0080
#define CDIS_INDETERMINATE 0x0100
#define CDIS_SHOWKEYBOARDCUES 0x0200

// Controls with more to tell extend this record by placing it first in their own, so its fields
// must keep their order and types.
struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

// ---- Callbacks and owner-draw types --------------------------------------------
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1)))
#define LPSTR_TEXTCALLBACKA (reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1)))
// The unsuffixed name is the narrow form, so wide item records need LPSTR_TEXTCALLBACKW spelled
// out.
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
// Shares -1 with I_IMAGECALLBACK without conflict, since one belongs in a child count and the
// other in an image index.
#define I_CHILDRENCALLBACK (-1)

#define ODT_HEADER 100
#define ODT_TAB 101
#define ODT_LISTVIEW 102

// ---- Messages every control answers ---------------------------------------------
#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#define CCM_SETCOLORSCHEME (CCM_FIRST + 2)
#define CCM_GETCOLORSCHEME (CCM_FIRST + 3)
#define CCM_GETDROPTARGET (CCM_FIRST + 4)
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)
#define CCM_SETVERSION (CCM_FIRST + 7)
#define CCM_GETVERSION (CCM_FIRST + 8)
#define CCM_SETNOTIFYWINDOW (CCM_FIRST + 9)
#define CCM_SETWINDOWTHEME (CCM_FIRST + 0xb)
#define CCM_DPISCALE (CCM_FIRST + 0xc)

// Styles shared by the bar-like controls.
#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
// Contains the bits of both CCS_TOP and CCS_NOMOVEY. Mask with 3 and compare the result, because
// testing for CCS_TOP alone also matches a bottom bar.
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_ADJUSTABLE 0x00000020L
#define CCS_NODIVIDER 0x00000040L
#define CCS_VERT 0x00000080L
// CCS_VERT turns the horizontal placements into vertical ones: left is 0x81, right 0x83 and
// CCS_NOMOVEX 0x82.
#define CCS_LEFT (CCS_VERT | CCS_TOP)
#define CCS_RIGHT (CCS_VERT | CCS_BOTTOM)
#define CCS_NOMOVEX (CCS_VERT | CCS_NOMOVEY)

#endif  // PLATFORM_CC_NOTIFY_DEFINED
