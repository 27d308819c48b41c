// The header control ("SysHeader32"): a row of column captions that the user
// resizes by dragging dividers and reorders by dragging items; the column
// header of the report list view is one.
#pragma once

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/imagelist.h"

#define WC_HEADERA "SysHeader32"
#define WC_HEADERW u"SysHeader32"
// The unsuffixed names in this header stand for the ANSI forms; wide callers must use the W names.
#define WC_HEADER WC_HEADERA

// Styles.
#define HDS_HORZ 0x0000
// Needed for HDN_ITEMCLICK. A press is followed only when this style or HDS_DRAGDROP is set.
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
// HDM_LAYOUT then gives a height of 0 and SWP_HIDEWINDOW.
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
// The new width is applied while the divider moves; without this style it is applied on release.
#define HDS_FULLDRAG 0x0080
#define HDS_FILTERBAR 0x0100
#define HDS_FLAT 0x0200

// HDITEM masks.
#define HDI_WIDTH 0x0001
// Shares the bit of HDI_WIDTH because both describe the one field `cxy`.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080
#define HDI_FILTER 0x0100

// Formats.
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// HDF_LEFT is 0 and cannot be tested as a bit: mask the format with this and compare the result.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

// Must keep the same members in the same order as HDITEMW. HDM_GETITEM fills both through the wide
// type, and only the text is treated apart.
struct HDITEMA {
  // Says which of the other fields count, both when setting and when getting.
  UINT mask;
  int cxy;
  LPSTR pszText;
  HBITMAP hbm;
  // When getting, the room in pszText including the terminator. In an ANSI notification it is the
  // number of bytes copied, without it.
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  // A display position from the left, not an item index.
  int iOrder;
  UINT type;
  void* pvFilter;
};
struct HDITEMW {
  UINT mask;
  int cxy;
  LPWSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
  UINT type;
  void* pvFilter;
};
typedef HDITEMA HDITEM;
typedef HDITEMA* LPHDITEMA;
typedef HDITEMW* LPHDITEMW;
typedef HDITEM* LPHDITEM;
typedef HDITEMA HD_ITEMA;
typedef HDITEMW HD_ITEMW;
typedef HDITEM HD_ITEM;

// Both pointers must be set or HDM_LAYOUT fails. `prc` is read and then reduced, `pwpos` is only
// written.
struct HDLAYOUT {
  RECT* prc;
  WINDOWPOS* pwpos;
};
typedef HDLAYOUT* LPHDLAYOUT;
typedef HDLAYOUT HD_LAYOUT;

// Hit tests.
#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPEN 0x0008
#define HHT_ONFILTER 0x0010
#define HHT_ONFILTERBUTTON 0x0020
// The four outside flags can be combined: above and to the left is 0x0100 | 0x0800 = 0x0900.
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

// The caller sets `pt` in client coordinates; HDM_HITTEST writes `flags` and `iItem`, the latter
// -1 when no item was hit.
struct HDHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
};
typedef HDHITTESTINFO* LPHDHITTESTINFO;
typedef HDHITTESTINFO HD_HITTESTINFO;

// Messages.
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
// The wide item messages do not follow their ANSI partners directly, so one number cannot be
// worked out from the other by adding 1.
#define HDM_INSERTITEMW (HDM_FIRST + 10)
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_SETITEMW (HDM_FIRST + 12)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_CREATEDRAGIMAGE (HDM_FIRST + 16)
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDM_SETHOTDIVIDER (HDM_FIRST + 19)
#define HDM_SETBITMAPMARGIN (HDM_FIRST + 20)
#define HDM_GETBITMAPMARGIN (HDM_FIRST + 21)
#define HDM_SETFILTERCHANGETIMEOUT (HDM_FIRST + 22)
#define HDM_EDITFILTER (HDM_FIRST + 23)
#define HDM_CLEARFILTER (HDM_FIRST + 24)
#define HDM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define HDM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define HDM_INSERTITEM HDM_INSERTITEMA
#define HDM_GETITEM HDM_GETITEMA
#define HDM_SETITEM HDM_SETITEMA

// Notifications.
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKA (HDN_FIRST - 8)
#define HDN_TRACKW (HDN_FIRST - 28)
#define HDN_GETDISPINFOA (HDN_FIRST - 9)
#define HDN_GETDISPINFOW (HDN_FIRST - 29)
// The drag notifications have a single code, which is passed to NotifyItem for both character
// sets; the record still takes the parent's form.
#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#define HDN_FILTERCHANGE (HDN_FIRST - 12)
#define HDN_FILTERBTNCLICK (HDN_FIRST - 13)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKA
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKA
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACK HDN_TRACKA
#define HDN_GETDISPINFO HDN_GETDISPINFOA

// `hdr` must stay first: SendNotify passes its address, and the parent casts that back to the
// whole record.
struct NMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;
  // Null when there is no record to pass, as with clicks and HDN_BEGINDRAG.
  HDITEMA* pitem;
};
struct NMHEADERW {
  NMHDR hdr;
  int iItem;
  int iButton;
  HDITEMW* pitem;
};
typedef NMHEADERA NMHEADER;
typedef NMHEADERA* LPNMHEADERA;
typedef NMHEADERW* LPNMHEADERW;
typedef NMHEADER* LPNMHEADER;
typedef NMHEADERA HD_NOTIFYA;
typedef NMHEADERW HD_NOTIFYW;
typedef NMHEADER HD_NOTIFY;

namespace platform {
// Registers "SysHeader32" (run by the common-controls initialisation).
void RegisterHeaderClass();
}  // namespace platform
