// The rich edit module ("RICHED20.DLL"): the window classes "RichEdit20A"
// and "RichEdit20W" are plain-text edit windows with one character format
// for the whole text (colour, font, background) that accept the rich edit
// messages, stream plain text in and out and report the size they need.
#pragma once

#include "platform/controls/edit.h"

// Declares the messages, notification codes, flags and records that a program and the rich edit
// window exchange, together with the two window procedures. A message travels with its numbers in
// wParam and a pointer to one of the records in lParam, or in wParam for EM_GETTEXTLENGTHEX. The
// format records come in several sizes and carry their own size in the first field, which is how
// the receiver tells them apart. Their layouts are therefore fixed, and the static_asserts stop
// the build when one changes.
#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASSW u"RichEdit20W"
// The plain name is the ANSI class, whatever the character set of the program; wide callers must
// name RICHEDIT_CLASSW.
#define RICHEDIT_CLASS RICHEDIT_CLASSA
#define RICHEDIT_CLASS10A "RICHEDIT"

// Messages.
#define EM_CANPASTE (WM_USER + 50)
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_PASTESPECIAL (WM_USER + 64)
#define EM_REQUESTRESIZE (WM_USER + 65)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETOLECALLBACK (WM_USER + 70)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDWORDBREAK (WM_USER + 76)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_STOPGROUPTYPING (WM_USER + 88)
#define EM_SETTEXTMODE (WM_USER + 89)
#define EM_GETTEXTMODE (WM_USER + 90)
#define EM_AUTOURLDETECT (WM_USER + 91)
#define EM_GETAUTOURLDETECT (WM_USER + 92)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SHOWSCROLLBAR (WM_USER + 96)
#define EM_SETLANGOPTIONS (WM_USER + 120)
#define EM_GETLANGOPTIONS (WM_USER + 121)
#define EM_SETEDITSTYLE (WM_USER + 204)
#define EM_GETEDITSTYLE (WM_USER + 205)
#define EM_GETZOOM (WM_USER + 224)
#define EM_SETZOOM (WM_USER + 225)

// Notifications (WM_NOTIFY) and the event mask.
#define EN_MSGFILTER 0x0700
// Sent as WM_NOTIFY with a REQRESIZE, and only while ENM_REQUESTRESIZE is in the event mask.
#define EN_REQUESTRESIZE 0x0701
#define EN_SELCHANGE 0x0702
#define EN_LINK 0x070b
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_SCROLLEVENTS 0x00000008
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000
#define ENM_DROPFILES 0x00100000
#define ENM_PROTECTED 0x00200000
#define ENM_LINK 0x04000000

// Styles and options.
#define ES_SAVESEL 0x00008000
#define ES_SUNKEN 0x00004000
#define ES_DISABLENOSCROLL 0x00002000
#define ES_SELECTIONBAR 0x01000000
#define ES_NOOLEDRAGDROP 0x00000008
#define ECO_AUTOWORDSELECTION 0x00000001
#define ECO_AUTOVSCROLL 0x00000040
#define ECO_AUTOHSCROLL 0x00000080
#define ECO_NOHIDESEL 0x00000100
#define ECO_READONLY 0x00000800
#define ECO_WANTRETURN 0x00001000
#define ECO_SAVESEL 0x00008000
#define ECO_SELECTIONBAR 0x01000000
// The four operations are plain numbers, not flags: ECOOP_AND is 3, the same bits as SET and OR
// together. Compare them for equality, never with a bit test.
#define ECOOP_SET 0x0001
#define ECOOP_OR 0x0002
#define ECOOP_AND 0x0003
#define ECOOP_XOR 0x0004

// Text modes.
#define TM_PLAINTEXT 1
#define TM_RICHTEXT 2
#define TM_SINGLELEVELUNDO 4
#define TM_MULTILEVELUNDO 8
#define TM_SINGLECODEPAGE 16
#define TM_MULTICODEPAGE 32

// Character formats.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFM_BACKCOLOR 0x04000000
#define CFM_WEIGHT 0x00400000
// Leaves out CFM_BACKCOLOR and CFM_WEIGHT, whose fields exist only in the CHARFORMAT2 records;
// FillExtra adds them for those. It may name CFM_EFFECTS before that is defined because macros
// expand where they are used.
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
// CFE_PROTECTED stands here for CFM_PROTECTED; both are 0x10, so the mask is the same.
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFE_PROTECTED | CFM_LINK)
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
// Shares its bit with CFM_COLOR. In dwMask the bit says that the colour is given; in dwEffects it
// says to use the system text colour instead of crTextColor.
#define CFE_AUTOCOLOR 0x40000000
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

// Paragraph formats.
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define MAX_TAB_STOPS 32

// Streams.
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
// Equal to SF_TEXT and SF_RTF combined, so a test of the SF_TEXT bit is true for this format too.
// StreamIn compares the whole value for that reason.
#define SF_RTFNOOBJS 0x0003
#define SF_TEXTIZED 0x0004
#define SF_UNICODE 0x0010
#define SFF_PLAINRTF 0x4000
// Lies above the low byte, so it can be combined with a format and is removed again by masking
// with 0xFF.
#define SFF_SELECTION 0x8000

#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16

struct CHARFORMATA {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  char szFaceName[LF_FACESIZE];
};
struct CHARFORMATW {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[LF_FACESIZE];
};
// Derives from the short record so that code for the shared fields can take either one; the added
// fields follow at offset 60.
struct CHARFORMAT2A : CHARFORMATA {
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  LCID lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
};
struct CHARFORMAT2W : CHARFORMATW {
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  LCID lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
};
typedef CHARFORMATA CHARFORMAT;
typedef CHARFORMAT2A CHARFORMAT2;
// Six 4-byte fields make 24, two bytes follow, then the 32-character name: 58 bytes in ANSI and 90
// in wide form, each padded to a multiple of 4.
static_assert(sizeof(CHARFORMATA) == 60 && sizeof(CHARFORMATW) == 92);
// The added fields take 24 bytes: 60 + 24 and 92 + 24. The four sizes must stay different, because
// cbSize alone selects the record type.
static_assert(sizeof(CHARFORMAT2A) == 84 && sizeof(CHARFORMAT2W) == 116);

struct PARAFORMAT {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
};
struct PARAFORMAT2 : PARAFORMAT {
  LONG dySpaceBefore;
  LONG dySpaceAfter;
  LONG dyLineSpacing;
  SHORT sStyle;
  BYTE bLineSpacingRule;
  BYTE bOutlineLevel;
  WORD wShadingWeight;
  WORD wShadingStyle;
  WORD wNumberingStart;
  WORD wNumberingStyle;
  WORD wNumberingTab;
  WORD wBorderSpace;
  WORD wBorderWidth;
  WORD wBorders;
};
// The base is 28 bytes and 32 tab stops of 4; the extension adds 32 bytes.
static_assert(sizeof(PARAFORMAT) == 156 && sizeof(PARAFORMAT2) == 188);

// A half-open range of character positions. For EM_EXSETSEL and EM_GETTEXTRANGE a negative cpMax
// means the end of the text.
struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};
struct TEXTRANGEA {
  CHARRANGE chrg;
  LPSTR lpstrText;
};
struct TEXTRANGEW {
  CHARRANGE chrg;
  LPWSTR lpstrText;
};
typedef TEXTRANGEA TEXTRANGE;

// Moves up to cb bytes per call, puts the number moved in pcb and answers 0, or answers an error
// code that ends the stream. dwCookie is handed back unchanged for the caller's own use.
typedef DWORD(CALLBACK* EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
  DWORD_PTR dwCookie;
  // StreamIn and StreamOut write this only when the callback fails, so the caller should set it to
  // 0 beforehand.
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};

struct REQRESIZE {
  // Must stay first: the parent receives the address through WM_NOTIFY and reads it as an NMHDR
  // before it knows the code.
  NMHDR nmhdr;
  RECT rc;
};
struct SELCHANGE {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
};
struct GETTEXTLENGTHEX {
  DWORD flags;
  UINT codepage;
};

namespace platform {
LRESULT CALLBACK RichEditWndProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RichEditWndProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The default limit of a rich edit window, in characters.
constexpr UINT kRichEditDefaultLimit = 32767;
}  // namespace platform
