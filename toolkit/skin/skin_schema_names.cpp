// The skin schema's name tables: which classes, parts, states, properties
// and enumeration values a scheme text may name, and their numbers. Parts
// and states are numbered from 1 in the order listed; a name that is not
// here is not recognised.
#include <cstring>

#include "platform/base/crt.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_schema_internal.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

using skin_schema::SameName;

// ---- Classes (code = position + 1) ----
const char* const kClasses[] = {
    "GLOBALS",  "DOCUMENTATION", "SYSMETRICS", "LISTBOX",    "DIALOG",     "WINDOW",      "BUTTON",
    "REBAR",    "TOOLBAR",       "STATUS",     "MENU",       "LISTVIEW",   "HEADER",      "PROGRESS",
    "TAB",      "TRACKBAR",      "TOOLTIP",    "TREEVIEW",   "SPIN",       "PAGE",        "SCROLLBAR",
    "EDIT",     "COMBOBOX",      "CLOCK",      "TRAYNOTIFY", "TASKBAR",    "TASKBAND",    "STARTPANEL",
    "EXPLORERBAR", "MENUBAND",
};
// The class look-up loops up to kSkinClassCount, so a name added to the list without raising that
// constant stops the build here instead of reading past the array or leaving a name unreachable.
// The key holds a class in six bits, so codes can go no higher than 63; the last one now is
// MENUBAND, 30.
static_assert(sizeof kClasses / sizeof kClasses[0] == kSkinClassCount);

// ---- Parts of each class ----
struct NameList {
  // The name the list is looked up by: a class name in kParts; in kStates a part name, a class
  // name, or a group name such as FRAME that is neither.
  const char* owner;
  // Points at one of the static arrays in this file; the row does not own it, and two rows may
  // share one array.
  const char* const* names;
  // The arrays have no end marker, so this count is what stops the search.
  int count;
};
// Codes follow position, so a new name belongs at the end: putting one in the middle renumbers
// those after it and changes the keys built from them. There are 37 names here, and the key's six
// part bits leave room up to 63. DIALOG is part 29 of this class and also class 5 in kClasses; the
// tables are searched separately, so the two do not clash.
const char* const kWindowParts[] = {
    "CAPTION", "SMALLCAPTION", "MINCAPTION", "SMALLMINCAPTION", "MAXCAPTION", "SMALLMAXCAPTION", "FRAMELEFT",
    "FRAMERIGHT", "FRAMEBOTTOM", "SMALLFRAMELEFT", "SMALLFRAMERIGHT", "SMALLFRAMEBOTTOM", "SYSBUTTON",
    "MDISYSBUTTON", "MINBUTTON", "MDIMINBUTTON", "MAXBUTTON", "CLOSEBUTTON", "SMALLCLOSEBUTTON", "MDICLOSEBUTTON",
    "RESTOREBUTTON", "MDIRESTOREBUTTON", "HELPBUTTON", "MDIHELPBUTTON", "HORZSCROLL", "HORZTHUMB", "VERTSCROLL",
    "VERTTHUMB", "DIALOG", "CAPTIONSIZINGTEMPLATE", "SMALLCAPTIONSIZINGTEMPLATE", "FRAMELEFTSIZINGTEMPLATE",
    "SMALLFRAMELEFTSIZINGTEMPLATE", "FRAMERIGHTSIZINGTEMPLATE", "SMALLFRAMERIGHTSIZINGTEMPLATE",
    "FRAMEBOTTOMSIZINGTEMPLATE", "SMALLFRAMEBOTTOMSIZINGTEMPLATE"};
// A part code means nothing without its class: 1 is PUSHBUTTON here, CAPTION in WINDOW and GRIPPER
// in REBAR.
const char* const kButtonParts[] = {"PUSHBUTTON", "RADIOBUTTON", "CHECKBOX", "GROUPBOX", "USERBUTTON"};
// A name can recur in other classes with another number. GRIPPER is 1 here and 3 in STATUS, and
// CHEVRON is 4 here and 5 in MENU, which is why GetPartCode needs the class name as well.
const char* const kRebarParts[] = {"GRIPPER", "GRIPPERVERT", "BAND", "CHEVRON", "CHEVRONVERT"};
// DROPDOWNBUTTON is 2 in this list but 1 in COMBOBOX, so the lists cannot be merged.
const char* const kToolbarParts[] = {"BUTTON",    "DROPDOWNBUTTON", "SPLITBUTTON", "SPLITBUTTONDROPDOWN",
                                     "SEPARATOR", "SEPARATORVERT"};
const char* const kStatusParts[] = {"PANE", "GRIPPERPANE", "GRIPPER"};
// CHEVRON (5) and SEPARATOR (6) stand between the MENUBAR and the BAR and POPUP names; sorting or
// regrouping the list would shift the codes from there on.
const char* const kMenuParts[] = {"MENUITEM",      "MENUDROPDOWN",   "MENUBARITEM",     "MENUBARDROPDOWN",
                                  "CHEVRON",       "SEPARATOR",      "BARBACKGROUND",   "BARITEM",
                                  "POPUPBACKGROUND", "POPUPBORDERS", "POPUPCHECK",      "POPUPCHECKBACKGROUND",
                                  "POPUPGUTTER",   "POPUPITEM",      "POPUPSEPARATOR",  "POPUPSUBMENU",
                                  "SYSTEMCLOSE",   "SYSTEMMAXIMIZE", "SYSTEMMINIMIZE",  "SYSTEMRESTORE"};
const char* const kListViewParts[] = {"LISTITEM", "LISTGROUP", "LISTDETAIL", "LISTSORTEDDETAIL", "EMPTYTEXT"};
const char* const kHeaderParts[] = {"HEADERITEM", "HEADERITEMLEFT", "HEADERITEMRIGHT", "HEADERSORTARROW"};
const char* const kProgressParts[] = {"BAR", "BARVERT", "CHUNK", "CHUNKVERT"};
// The four TOPTABITEM names repeat the order of the four TABITEM names, so a top variant is the
// plain code plus 4: TABITEMLEFTEDGE is 2 and TOPTABITEMLEFTEDGE is 6. PANE and BODY follow as 9
// and 10.
const char* const kTabParts[] = {"TABITEM",    "TABITEMLEFTEDGE",    "TABITEMRIGHTEDGE",    "TABITEMBOTHEDGE",
                                 "TOPTABITEM", "TOPTABITEMLEFTEDGE", "TOPTABITEMRIGHTEDGE", "TOPTABITEMBOTHEDGE",
                                 "PANE",       "BODY"};
// The horizontal thumb names take 3 to 5 and the vertical ones 6 to 8, with the tics after them,
// so THUMBVERT is 6 although TRACKVERT directly follows TRACK as 2.
const char* const kTrackBarParts[] = {"TRACK",     "TRACKVERT", "THUMB",      "THUMBBOTTOM", "THUMBTOP",
                                      "THUMBVERT", "THUMBLEFT", "THUMBRIGHT", "TICS",        "TICSVERT"};
const char* const kToolTipParts[] = {"STANDARD", "STANDARDTITLE", "BALLOON", "BALLOONTITLE", "CLOSE"};
const char* const kTreeViewParts[] = {"TREEITEM", "GLYPH", "BRANCH"};
// Two classes use this list, SPIN and PAGE, so a change here renumbers the parts of both.
const char* const kSpinParts[] = {"UP", "DOWN", "UPHORZ", "DOWNHORZ"};
// ARROWBTN is a single part for the four arrows; the direction is carried by its state, as
// kArrowButtonStates lists them.
const char* const kScrollBarParts[] = {"ARROWBTN",       "THUMBBTNHORZ",   "THUMBBTNVERT", "LOWERTRACKHORZ",
                                       "UPPERTRACKHORZ", "LOWERTRACKVERT", "UPPERTRACKVERT", "GRIPPERHORZ",
                                       "GRIPPERVERT",    "SIZEBOX"};
const char* const kEditParts[] = {"EDITTEXT", "CARET"};
const char* const kComboBoxParts[] = {"DROPDOWNBUTTON"};
const char* const kClockParts[] = {"TIME"};
const char* const kTrayNotifyParts[] = {"BACKGROUND", "ANIMBACKGROUND"};
// Both halves name the sides in the same order (bottom, right, top, left), so a sizing bar is the
// background of its side plus 4: BACKGROUNDTOP is 3 and SIZINGBARTOP is 7.
const char* const kTaskBarParts[] = {"BACKGROUNDBOTTOM", "BACKGROUNDRIGHT", "BACKGROUNDTOP", "BACKGROUNDLEFT",
                                     "SIZINGBARBOTTOM",  "SIZINGBARRIGHT",  "SIZINGBARTOP",  "SIZINGBARLEFT"};
const char* const kTaskBandParts[] = {"GROUPCOUNT", "FLASHBUTTON", "FLASHBUTTONGROUPMENU"};
// USERPICTURE is part 10 here and also the name of a boolean property, 5001; which one is meant
// depends on the look-up that is called.
const char* const kStartPanelParts[] = {"USERPANE",    "MOREPROGRAMS", "MOREPROGRAMSARROW",   "PROGLIST",
                                        "PROGLISTSEPARATOR", "PLACESLIST", "PLACESLISTSEPARATOR", "LOGOFF",
                                        "LOGOFFBUTTONS", "USERPICTURE", "PREVIEW"};
// The normal group's four parts are 5 to 8 and the special group's 9 to 12 in the same order, so
// NORMALGROUPEXPAND is 7 and SPECIALGROUPEXPAND is 11.
const char* const kExplorerBarParts[] = {"HEADERBACKGROUND",       "HEADERCLOSE",           "HEADERPIN",
                                         "IEBARMENU",              "NORMALGROUPBACKGROUND", "NORMALGROUPCOLLAPSE",
                                         "NORMALGROUPEXPAND",      "NORMALGROUPHEAD",       "SPECIALGROUPBACKGROUND",
                                         "SPECIALGROUPCOLLAPSE",   "SPECIALGROUPEXPAND",    "SPECIALGROUPHEAD"};
// Spelled SEPERATOR, as the schema has it.
const char* const kMenuBandParts[] = {"NEWAPPBUTTON", "SEPERATOR"};

// Takes the length from the array itself, so a list can grow without a count to update elsewhere.
// It needs the array's own name: with a pointer, sizeof would measure the pointer and give a wrong
// count.
#define KT_LIST(owner, array) NameList{owner, array, (int)(sizeof array / sizeof array[0])}

// The rows are found by owner name, so their order does not matter, but an owner must appear once:
// PositionIn stops at the first match and would never reach a second row. GLOBALS, DOCUMENTATION,
// SYSMETRICS, LISTBOX and DIALOG have no row, so any part name asked for under them gives 0.
const NameList kParts[] = {
    KT_LIST("WINDOW", kWindowParts),       KT_LIST("BUTTON", kButtonParts),
    KT_LIST("REBAR", kRebarParts),         KT_LIST("TOOLBAR", kToolbarParts),
    KT_LIST("STATUS", kStatusParts),       KT_LIST("MENU", kMenuParts),
    KT_LIST("LISTVIEW", kListViewParts),   KT_LIST("HEADER", kHeaderParts),
    KT_LIST("PROGRESS", kProgressParts),   KT_LIST("TAB", kTabParts),
    KT_LIST("TRACKBAR", kTrackBarParts),   KT_LIST("TOOLTIP", kToolTipParts),
    KT_LIST("TREEVIEW", kTreeViewParts),   KT_LIST("SPIN", kSpinParts),
    KT_LIST("PAGE", kSpinParts),           KT_LIST("SCROLLBAR", kScrollBarParts),
    KT_LIST("EDIT", kEditParts),           KT_LIST("COMBOBOX", kComboBoxParts),
    KT_LIST("CLOCK", kClockParts),         KT_LIST("TRAYNOTIFY", kTrayNotifyParts),
    KT_LIST("TASKBAR", kTaskBarParts),     KT_LIST("TASKBAND", kTaskBandParts),
    KT_LIST("STARTPANEL", kStartPanelParts), KT_LIST("EXPLORERBAR", kExplorerBarParts),
    KT_LIST("MENUBAND", kMenuBandParts),
};

// ---- States, grouped by the part or class they belong to ----
const char* const kFrameStates[] = {"ACTIVE", "INACTIVE"};
// The first two entries match kFrameStates, so ACTIVE is 1 and INACTIVE 2 for captions and frames
// alike; DISABLED as 3 exists for captions but not for frames.
const char* const kCaptionStates[] = {"ACTIVE", "INACTIVE", "DISABLED"};
// The third state is spelled PUSHED here, while kFourStates has PRESSED in the same place. The
// numbers agree but the names do not: PRESSED under CLOSEBUTTON is unknown and gives 0, so one
// list cannot stand in for the other.
const char* const kCaptionButtonStates[] = {"NORMAL", "HOT", "PUSHED", "DISABLED"};
// The first four agree with kFourStates; DEFAULTED comes after them as 5, which keeps the common
// numbers unchanged.
const char* const kPushButtonStates[] = {"NORMAL", "HOT", "PRESSED", "DISABLED", "DEFAULTED"};
// Two blocks of four in the same order, so a checked state is its unchecked one plus 4:
// UNCHECKEDPRESSED is 3 and CHECKEDPRESSED is 7.
const char* const kRadioButtonStates[] = {"UNCHECKEDNORMAL", "UNCHECKEDHOT",  "UNCHECKEDPRESSED", "UNCHECKEDDISABLED",
                                          "CHECKEDNORMAL",   "CHECKEDHOT",    "CHECKEDPRESSED",   "CHECKEDDISABLED"};
// Continues the radio button's numbering with a third block of four, so MIXEDHOT is 8 + 2 = 10.
// The first eight must stay equal to kRadioButtonStates if code is to treat the two alike.
const char* const kCheckBoxStates[] = {"UNCHECKEDNORMAL", "UNCHECKEDHOT",    "UNCHECKEDPRESSED", "UNCHECKEDDISABLED",
                                       "CHECKEDNORMAL",   "CHECKEDHOT",      "CHECKEDPRESSED",   "CHECKEDDISABLED",
                                       "MIXEDNORMAL",     "MIXEDHOT",        "MIXEDPRESSED",     "MIXEDDISABLED"};
// DISABLED is 2 here but 4 in the button lists, so a state number must not be carried over from
// one group to another.
const char* const kGroupBoxStates[] = {"NORMAL", "DISABLED"};
// Has no DISABLED: a scheme text naming that state for one of these parts gets 0. HEADERITEM,
// CHEVRON and CLOSE are among the groups that share this list.
const char* const kPressableStates[] = {"NORMAL", "HOT", "PRESSED"};
// Serves the groups TOOLBAR and MENUBAND, both of them class names, so the states are looked up by
// class and not by part. CHECKED is 5 and HOTCHECKED 6.
const char* const kToolbarStates[] = {"NORMAL", "HOT", "PRESSED", "DISABLED", "CHECKED", "HOTCHECKED"};
const char* const kMenuStates[] = {"NORMAL", "SELECTED", "DEMOTED"};
// Two marks with two states apiece: the check mark takes 1 and 2, the bullet 3 and 4, so
// BULLETDISABLED is 2 + 2 = 4.
const char* const kPopupCheckStates[] = {"CHECKMARKNORMAL", "CHECKMARKDISABLED", "BULLETNORMAL", "BULLETDISABLED"};
// DISABLED comes before NORMAL in this list, so NORMAL is 2 and not the 1 it is in the other lists
// that have it.
const char* const kPopupCheckBackgroundStates[] = {"DISABLED", "NORMAL", "BITMAP"};
// DISABLED is 3 here, not 4, because there is no pressed state; DISABLEDHOT takes 4, the number
// that means DISABLED in kFourStates.
const char* const kPopupItemStates[] = {"NORMAL", "HOT", "DISABLED", "DISABLEDHOT"};
const char* const kPopupSubmenuStates[] = {"NORMAL", "DISABLED"};
// Shared by LISTITEM and TREEITEM, so list and tree rows use the same numbers, SELECTEDNOTFOCUS
// being 5 in both.
const char* const kItemStates[] = {"NORMAL", "HOT", "SELECTED", "DISABLED", "SELECTEDNOTFOCUS"};
const char* const kSortArrowStates[] = {"SORTEDUP", "SORTEDDOWN"};
// DISABLED is 4 and FOCUSED 5 here, the reverse of kThumbStates, so the two five-name lists are
// not interchangeable.
const char* const kTabItemStates[] = {"NORMAL", "HOT", "SELECTED", "DISABLED", "FOCUSED"};
const char* const kNormalOnly[] = {"NORMAL"};
// FOCUSED is 4 and DISABLED 5: code that takes 4 for disabled, as it is for buttons and tabs,
// would pick the focused look for a thumb.
const char* const kThumbStates[] = {"NORMAL", "HOT", "PRESSED", "FOCUSED", "DISABLED"};
const char* const kToolTipStates[] = {"NORMAL", "LINK"};
const char* const kGlyphStates[] = {"CLOSED", "OPENED"};
const char* const kFourStates[] = {"NORMAL", "HOT", "PRESSED", "DISABLED"};
// Four directions of four states, so a code is direction * 4 + state, with up, down, left and
// right counted from 0 and normal, hot, pressed and disabled from 1. LEFTPRESSED is 2 * 4 + 3 = 11
// and RIGHTDISABLED 3 * 4 + 4 = 16. Swapping two directions breaks that sum for both.
const char* const kArrowButtonStates[] = {
    "UPNORMAL",   "UPHOT",   "UPPRESSED",   "UPDISABLED",   "DOWNNORMAL",  "DOWNHOT",  "DOWNPRESSED",  "DOWNDISABLED",
    "LEFTNORMAL", "LEFTHOT", "LEFTPRESSED", "LEFTDISABLED", "RIGHTNORMAL", "RIGHTHOT", "RIGHTPRESSED", "RIGHTDISABLED"};
// The same first four as kFourStates, with ACTIVE added as 5. The group is the class name
// SCROLLBAR; ARROWBTN and SIZEBOX have groups of their own.
const char* const kScrollBarStates[] = {"NORMAL", "HOT", "PRESSED", "DISABLED", "ACTIVE"};
const char* const kSizeBoxStates[] = {"RIGHTALIGN", "LEFTALIGN"};
// With seven names this list goes beyond the usual five: FOCUSED is 5, READONLY 6 and ASSIST 7.
const char* const kEditTextStates[] = {"NORMAL", "HOT", "SELECTED", "DISABLED", "FOCUSED", "READONLY", "ASSIST"};
// Two blocks of three, so a selected state is the plain one plus 3: HOT is 2 and SELECTEDHOT is 5.
const char* const kHeaderPinStates[] = {"NORMAL",         "HOT",         "PRESSED",
                                        "SELECTEDNORMAL", "SELECTEDHOT", "SELECTEDPRESSED"};

// A state is looked up by group name alone, without a class. CHEVRON therefore has one row for
// both the REBAR and the MENU part of that name. The caller must pass the name that stands here:
// FRAME has a row, while FRAMELEFT has none and gives 0. As in kParts, an owner must not appear
// twice, since the second row would never be reached.
const NameList kStates[] = {
    KT_LIST("FRAME", kFrameStates),
    KT_LIST("CAPTION", kCaptionStates),
    KT_LIST("MAXCAPTION", kCaptionStates),
    KT_LIST("MINCAPTION", kCaptionStates),
    KT_LIST("HORZSCROLL", kCaptionButtonStates),
    KT_LIST("HORZTHUMB", kCaptionButtonStates),
    KT_LIST("VERTSCROLL", kCaptionButtonStates),
    KT_LIST("VERTTHUMB", kCaptionButtonStates),
    KT_LIST("SYSBUTTON", kCaptionButtonStates),
    KT_LIST("MINBUTTON", kCaptionButtonStates),
    KT_LIST("MAXBUTTON", kCaptionButtonStates),
    KT_LIST("RESTOREBUTTON", kCaptionButtonStates),
    KT_LIST("HELPBUTTON", kCaptionButtonStates),
    KT_LIST("CLOSEBUTTON", kCaptionButtonStates),
    KT_LIST("PUSHBUTTON", kPushButtonStates),
    KT_LIST("RADIOBUTTON", kRadioButtonStates),
    KT_LIST("CHECKBOX", kCheckBoxStates),
    KT_LIST("GROUPBOX", kGroupBoxStates),
    KT_LIST("CHEVRON", kPressableStates),
    KT_LIST("TOOLBAR", kToolbarStates),
    KT_LIST("MENU", kMenuStates),
    KT_LIST("BARBACKGROUND", kFrameStates),
    KT_LIST("POPUPCHECK", kPopupCheckStates),
    KT_LIST("POPUPCHECKBACKGROUND", kPopupCheckBackgroundStates),
    KT_LIST("POPUPITEM", kPopupItemStates),
    KT_LIST("POPUPSUBMENU", kPopupSubmenuStates),
    KT_LIST("LISTITEM", kItemStates),
    KT_LIST("TREEITEM", kItemStates),
    KT_LIST("HEADERITEM", kPressableStates),
    KT_LIST("HEADERITEMLEFT", kPressableStates),
    KT_LIST("HEADERITEMRIGHT", kPressableStates),
    KT_LIST("HEADERSORTARROW", kSortArrowStates),
    KT_LIST("TABITEM", kTabItemStates),
    KT_LIST("TABITEMLEFTEDGE", kTabItemStates),
    KT_LIST("TABITEMRIGHTEDGE", kTabItemStates),
    KT_LIST("TABITEMBOTHEDGES", kTabItemStates),
    KT_LIST("TOPTABITEM", kTabItemStates),
    KT_LIST("TOPTABITEMLEFTEDGE", kTabItemStates),
    KT_LIST("TOPTABITEMRIGHTEDGE", kTabItemStates),
    KT_LIST("TOPTABITEMBOTHEDGES", kTabItemStates),
    KT_LIST("TRACKBAR", kNormalOnly),
    KT_LIST("TRACK", kNormalOnly),
    KT_LIST("TRACKVERT", kNormalOnly),
    KT_LIST("TICS", kNormalOnly),
    KT_LIST("TICSVERT", kNormalOnly),
    KT_LIST("CLOCK", kNormalOnly),
    KT_LIST("THUMB", kThumbStates),
    KT_LIST("THUMBBOTTOM", kThumbStates),
    KT_LIST("THUMBTOP", kThumbStates),
    KT_LIST("THUMBVERT", kThumbStates),
    KT_LIST("THUMBLEFT", kThumbStates),
    KT_LIST("THUMBRIGHT", kThumbStates),
    KT_LIST("CLOSE", kPressableStates),
    KT_LIST("MOREPROGRAMSARROW", kPressableStates),
    KT_LIST("LOGOFFBUTTONS", kPressableStates),
    KT_LIST("HEADERCLOSE", kPressableStates),
    KT_LIST("IEBARMENU", kPressableStates),
    KT_LIST("NORMALGROUPCOLLAPSE", kPressableStates),
    KT_LIST("NORMALGROUPEXPAND", kPressableStates),
    KT_LIST("SPECIALGROUPCOLLAPSE", kPressableStates),
    KT_LIST("SPECIALGROUPEXPAND", kPressableStates),
    KT_LIST("STANDARD", kToolTipStates),
    KT_LIST("BALLOON", kToolTipStates),
    KT_LIST("GLYPH", kGlyphStates),
    KT_LIST("UP", kFourStates),
    KT_LIST("DOWN", kFourStates),
    KT_LIST("UPHORZ", kFourStates),
    KT_LIST("DOWNHORZ", kFourStates),
    KT_LIST("COMBOBOX", kFourStates),
    KT_LIST("ARROWBTN", kArrowButtonStates),
    KT_LIST("SCROLLBAR", kScrollBarStates),
    KT_LIST("SIZEBOX", kSizeBoxStates),
    KT_LIST("EDITTEXT", kEditTextStates),
    KT_LIST("HEADERPIN", kHeaderPinStates),
    KT_LIST("MENUBAND", kToolbarStates),
};

// ---- Properties ----
struct PropertyName {
  const char* name;
  // Written out by hand, not taken from the position, so rows can be moved without changing keys.
  // It must be above 0, which means not found, and below 16384, since the key gives it 14 bits.
  int id;
  // One of the ktSkinValue constants, handed back through pKind by GetPropertyCode.
  int kind;
};

// Rows are grouped by kind for reading, and the first row with a matching name wins, so a repeated
// name would hide the later row. The highest number is 5003, well inside the 14 bits of the key;
// one of 16384 or more would run into the class bits. A property added as ktSkinValueEnum also
// needs rows in kEnums, or its values are all reported as unknown.
const PropertyName kProperties[] = {
    // Texts.
    {"STRING", 201, ktSkinValueText},
    {"FILENAME", 206, ktSkinValueText},
    {"COLORSCHEMES", 401, ktSkinValueText},
    {"SIZES", 402, ktSkinValueText},
    {"DISPLAYNAME", 601, ktSkinValueText},
    {"TOOLTIP", 602, ktSkinValueText},
    {"COMPANY", 603, ktSkinValueText},
    {"AUTHOR", 604, ktSkinValueText},
    {"COPYRIGHT", 605, ktSkinValueText},
    {"URL", 606, ktSkinValueText},
    {"VERSION", 607, ktSkinValueText},
    {"DESCRIPTION", 608, ktSkinValueText},
    {"CSSNAME", 1401, ktSkinValueText},
    {"XMLNAME", 1402, ktSkinValueText},
    {"IMAGEFILE", 3001, ktSkinValueText},
    {"IMAGEFILE1", 3002, ktSkinValueText},
    {"IMAGEFILE2", 3003, ktSkinValueText},
    {"IMAGEFILE3", 3004, ktSkinValueText},
    {"IMAGEFILE4", 3005, ktSkinValueText},
    {"IMAGEFILE5", 3006, ktSkinValueText},
    {"STOCKIMAGEFILE", 3007, ktSkinValueText},
    {"GLYPHIMAGEFILE", 3008, ktSkinValueText},
    {"TEXT", 3201, ktSkinValueText},
    // Integers.
    {"INT", 202, ktSkinValueInt},
    {"SIZE", 207, ktSkinValueInt},
    {"CHARSET", 403, ktSkinValueInt},
    {"SIZINGBORDERWIDTH", 1201, ktSkinValueInt},
    {"SCROLLBARWIDTH", 1202, ktSkinValueInt},
    {"SCROLLBARHEIGHT", 1203, ktSkinValueInt},
    {"CAPTIONBARWIDTH", 1204, ktSkinValueInt},
    {"CAPTIONBARHEIGHT", 1205, ktSkinValueInt},
    {"SMCAPTIONBARWIDTH", 1206, ktSkinValueInt},
    {"SMCAPTIONBARHEIGHT", 1207, ktSkinValueInt},
    {"MENUBARWIDTH", 1208, ktSkinValueInt},
    {"MENUBARHEIGHT", 1209, ktSkinValueInt},
    {"MINCOLORDEPTH", 1301, ktSkinValueInt},
    {"FROMHUE1", 1801, ktSkinValueInt},
    {"FROMHUE2", 1802, ktSkinValueInt},
    {"FROMHUE3", 1803, ktSkinValueInt},
    {"FROMHUE4", 1804, ktSkinValueInt},
    {"FROMHUE5", 1805, ktSkinValueInt},
    {"TOHUE1", 1806, ktSkinValueInt},
    {"TOHUE2", 1807, ktSkinValueInt},
    {"TOHUE3", 1808, ktSkinValueInt},
    {"TOHUE4", 1809, ktSkinValueInt},
    {"TOHUE5", 1810, ktSkinValueInt},
    {"IMAGECOUNT", 2401, ktSkinValueInt},
    {"ALPHALEVEL", 2402, ktSkinValueInt},
    {"BORDERSIZE", 2403, ktSkinValueInt},
    {"ROUNDCORNERWIDTH", 2404, ktSkinValueInt},
    {"ROUNDCORNERHEIGHT", 2405, ktSkinValueInt},
    {"GRADIENTRATIO1", 2406, ktSkinValueInt},
    {"GRADIENTRATIO2", 2407, ktSkinValueInt},
    {"GRADIENTRATIO3", 2408, ktSkinValueInt},
    {"GRADIENTRATIO4", 2409, ktSkinValueInt},
    {"GRADIENTRATIO5", 2410, ktSkinValueInt},
    {"PROGRESSCHUNKSIZE", 2411, ktSkinValueInt},
    {"PROGRESSSPACESIZE", 2412, ktSkinValueInt},
    {"SATURATION", 2413, ktSkinValueInt},
    {"TEXTBORDERSIZE", 2414, ktSkinValueInt},
    {"ALPHATHRESHOLD", 2415, ktSkinValueInt},
    {"WIDTH", 2416, ktSkinValueInt},
    {"HEIGHT", 2417, ktSkinValueInt},
    {"GLYPHINDEX", 2418, ktSkinValueInt},
    {"TRUESIZESTRETCHMARK", 2419, ktSkinValueInt},
    {"MINDPI1", 2420, ktSkinValueInt},
    {"MINDPI2", 2421, ktSkinValueInt},
    {"MINDPI3", 2422, ktSkinValueInt},
    {"MINDPI4", 2423, ktSkinValueInt},
    {"MINDPI5", 2424, ktSkinValueInt},
    // Booleans.
    {"BOOL", 203, ktSkinValueBool},
    {"FLATMENUS", 1001, ktSkinValueBool},
    {"TRANSPARENT", 2201, ktSkinValueBool},
    {"AUTOSIZE", 2202, ktSkinValueBool},
    {"BORDERONLY", 2203, ktSkinValueBool},
    {"COMPOSITED", 2204, ktSkinValueBool},
    {"BGFILL", 2205, ktSkinValueBool},
    {"GLYPHTRANSPARENT", 2206, ktSkinValueBool},
    {"GLYPHONLY", 2207, ktSkinValueBool},
    {"ALWAYSSHOWSIZINGBAR", 2208, ktSkinValueBool},
    {"MIRRORIMAGE", 2209, ktSkinValueBool},
    {"UNIFORMSIZING", 2210, ktSkinValueBool},
    {"INTEGRALSIZING", 2211, ktSkinValueBool},
    {"SOURCEGROW", 2212, ktSkinValueBool},
    {"SOURCESHRINK", 2213, ktSkinValueBool},
    {"USERPICTURE", 5001, ktSkinValueBool},
    // Colours; the 31 system colours are 1601 + the system colour index.
    {"COLOR", 204, ktSkinValueColor},
    {"SCROLLBAR", 1601, ktSkinValueColor},
    {"BACKGROUND", 1602, ktSkinValueColor},
    {"ACTIVECAPTION", 1603, ktSkinValueColor},
    {"INACTIVECAPTION", 1604, ktSkinValueColor},
    {"MENU", 1605, ktSkinValueColor},
    {"WINDOW", 1606, ktSkinValueColor},
    {"WINDOWFRAME", 1607, ktSkinValueColor},
    {"MENUTEXT", 1608, ktSkinValueColor},
    {"WINDOWTEXT", 1609, ktSkinValueColor},
    {"CAPTIONTEXT", 1610, ktSkinValueColor},
    {"ACTIVEBORDER", 1611, ktSkinValueColor},
    {"INACTIVEBORDER", 1612, ktSkinValueColor},
    {"APPWORKSPACE", 1613, ktSkinValueColor},
    {"HIGHLIGHT", 1614, ktSkinValueColor},
    {"HIGHLIGHTTEXT", 1615, ktSkinValueColor},
    {"BTNFACE", 1616, ktSkinValueColor},
    {"BTNSHADOW", 1617, ktSkinValueColor},
    {"GRAYTEXT", 1618, ktSkinValueColor},
    {"BTNTEXT", 1619, ktSkinValueColor},
    {"INACTIVECAPTIONTEXT", 1620, ktSkinValueColor},
    {"BTNHIGHLIGHT", 1621, ktSkinValueColor},
    {"DKSHADOW3D", 1622, ktSkinValueColor},
    {"LIGHT3D", 1623, ktSkinValueColor},
    {"INFOTEXT", 1624, ktSkinValueColor},
    {"INFOBK", 1625, ktSkinValueColor},
    {"BUTTONALTERNATEFACE", 1626, ktSkinValueColor},
    {"HOTTRACKING", 1627, ktSkinValueColor},
    {"GRADIENTACTIVECAPTION", 1628, ktSkinValueColor},
    {"GRADIENTINACTIVECAPTION", 1629, ktSkinValueColor},
    {"MENUHILIGHT", 1630, ktSkinValueColor},
    {"MENUBAR", 1631, ktSkinValueColor},
    {"FROMCOLOR1", 2001, ktSkinValueColor},
    {"FROMCOLOR2", 2002, ktSkinValueColor},
    {"FROMCOLOR3", 2003, ktSkinValueColor},
    {"FROMCOLOR4", 2004, ktSkinValueColor},
    {"FROMCOLOR5", 2005, ktSkinValueColor},
    {"TOCOLOR1", 2006, ktSkinValueColor},
    {"TOCOLOR2", 2007, ktSkinValueColor},
    {"TOCOLOR3", 2008, ktSkinValueColor},
    {"TOCOLOR4", 2009, ktSkinValueColor},
    {"TOCOLOR5", 2010, ktSkinValueColor},
    {"BORDERCOLOR", 3801, ktSkinValueColor},
    {"FILLCOLOR", 3802, ktSkinValueColor},
    {"TEXTCOLOR", 3803, ktSkinValueColor},
    {"EDGELIGHTCOLOR", 3804, ktSkinValueColor},
    {"EDGEHIGHLIGHTCOLOR", 3805, ktSkinValueColor},
    {"EDGESHADOWCOLOR", 3806, ktSkinValueColor},
    {"EDGEDKSHADOWCOLOR", 3807, ktSkinValueColor},
    {"EDGEFILLCOLOR", 3808, ktSkinValueColor},
    {"TRANSPARENTCOLOR", 3809, ktSkinValueColor},
    {"GRADIENTCOLOR1", 3810, ktSkinValueColor},
    {"GRADIENTCOLOR2", 3811, ktSkinValueColor},
    {"GRADIENTCOLOR3", 3812, ktSkinValueColor},
    {"GRADIENTCOLOR4", 3813, ktSkinValueColor},
    {"GRADIENTCOLOR5", 3814, ktSkinValueColor},
    {"SHADOWCOLOR", 3815, ktSkinValueColor},
    {"GLOWCOLOR", 3816, ktSkinValueColor},
    {"TEXTBORDERCOLOR", 3817, ktSkinValueColor},
    {"TEXTSHADOWCOLOR", 3818, ktSkinValueColor},
    {"GLYPHTEXTCOLOR", 3819, ktSkinValueColor},
    {"GLYPHTRANSPARENTCOLOR", 3820, ktSkinValueColor},
    {"FILLCOLORHINT", 3821, ktSkinValueColor},
    {"BORDERCOLORHINT", 3822, ktSkinValueColor},
    {"ACCENTCOLORHINT", 3823, ktSkinValueColor},
    {"BLENDCOLOR", 5003, ktSkinValueColor},
    // Rectangles and margins.
    {"MARGINS", 205, ktSkinValueRect},
    {"RECT", 209, ktSkinValueRect},
    {"SIZINGMARGINS", 3601, ktSkinValueRect},
    {"CONTENTMARGINS", 3602, ktSkinValueRect},
    {"CAPTIONMARGINS", 3603, ktSkinValueRect},
    {"DEFAULTPANESIZE", 5002, ktSkinValueRect},
    // Fonts.
    {"FONT", 210, ktSkinValueFont},
    {"CAPTIONFONT", 801, ktSkinValueFont},
    {"SMALLCAPTIONFONT", 802, ktSkinValueFont},
    {"MENUFONT", 803, ktSkinValueFont},
    {"STATUSFONT", 804, ktSkinValueFont},
    {"MSGBOXFONT", 805, ktSkinValueFont},
    {"ICONTITLEFONT", 806, ktSkinValueFont},
    {"GLYPHFONT", 2601, ktSkinValueFont},
    // Integer lists: recognised, never stored.
    {"INTLIST", 211, ktSkinValueIntList},
    // Enumerations.
    {"BGTYPE", 4001, ktSkinValueEnum},
    {"BORDERTYPE", 4002, ktSkinValueEnum},
    {"FILLTYPE", 4003, ktSkinValueEnum},
    {"SIZINGTYPE", 4004, ktSkinValueEnum},
    {"HALIGN", 4005, ktSkinValueEnum},
    {"CONTENTALIGNMENT", 4006, ktSkinValueEnum},
    {"VALIGN", 4007, ktSkinValueEnum},
    {"OFFSETTYPE", 4008, ktSkinValueEnum},
    {"ICONEFFECT", 4009, ktSkinValueEnum},
    {"TEXTSHADOWTYPE", 4010, ktSkinValueEnum},
    {"IMAGELAYOUT", 4011, ktSkinValueEnum},
    {"GLYPHTYPE", 4012, ktSkinValueEnum},
    {"IMAGESELECTTYPE", 4013, ktSkinValueEnum},
    {"GLYPHFONTSIZINGTYPE", 4014, ktSkinValueEnum},
    {"TRUESIZESCALINGTYPE", 4015, ktSkinValueEnum},
    // Positions.
    {"POSITION", 208, ktSkinValuePosition},
    {"OFFSET", 3401, ktSkinValuePosition},
    {"TEXTSHADOWOFFSET", 3402, ktSkinValuePosition},
    {"MINSIZE", 3403, ktSkinValuePosition},
    {"MINSIZE1", 3404, ktSkinValuePosition},
    {"MINSIZE2", 3405, ktSkinValuePosition},
    {"MINSIZE3", 3406, ktSkinValuePosition},
    {"MINSIZE4", 3407, ktSkinValuePosition},
    {"MINSIZE5", 3408, ktSkinValuePosition},
    {"NORMALSIZE", 3409, ktSkinValuePosition},
};
// Checks the number of rows and nothing more: a duplicate name or a reused number still compiles.
// The count must be changed together with the table.
static_assert(sizeof kProperties / sizeof kProperties[0] == 192, "the schema knows 192 property names");

// ---- Enumeration values ----
struct EnumValue {
  // Has to match a name in kProperties, apart from case, for a value read under that property to
  // be found.
  const char* property;
  const char* value;
  // Counted from 0 within a property, so 0 is a real value and cannot also mean not found.
  int number;
};

// The same word can have different numbers: NONE is 2 for BGTYPE but 0 for ICONEFFECT, and CENTER
// is 1 for HALIGN and VALIGN alike. A value is therefore matched together with its property, never
// by itself.
const EnumValue kEnums[] = {
    {"BGTYPE", "IMAGEFILE", 0},        {"BGTYPE", "BORDERFILL", 1},          {"BGTYPE", "NONE", 2},
    {"IMAGELAYOUT", "VERTICAL", 0},    {"IMAGELAYOUT", "HORIZONTAL", 1},     {"BORDERTYPE", "RECT", 0},
    {"BORDERTYPE", "ROUNDRECT", 1},    {"BORDERTYPE", "ELLIPSE", 2},         {"FILLTYPE", "SOLID", 0},
    {"FILLTYPE", "VERTGRADIENT", 1},   {"FILLTYPE", "HORZGRADIENT", 2},      {"FILLTYPE", "RADIALGRADIENT", 3},
    {"FILLTYPE", "TILEIMAGE", 4},      {"SIZINGTYPE", "TRUESIZE", 0},        {"SIZINGTYPE", "STRETCH", 1},
    {"SIZINGTYPE", "TILE", 2},         {"HALIGN", "LEFT", 0},                {"HALIGN", "CENTER", 1},
    {"HALIGN", "RIGHT", 2},            {"CONTENTALIGNMENT", "LEFT", 0},      {"CONTENTALIGNMENT", "CENTER", 1},
    {"CONTENTALIGNMENT", "RIGHT", 2},  {"VALIGN", "TOP", 0},                 {"VALIGN", "CENTER", 1},
    {"VALIGN", "BOTTOM", 2},           {"OFFSETTYPE", "TOPLEFT", 0},         {"OFFSETTYPE", "TOPRIGHT", 1},
    {"OFFSETTYPE", "TOPMIDDLE", 2},    {"OFFSETTYPE", "BOTTOMLEFT", 3},      {"OFFSETTYPE", "BOTTOMRIGHT", 4},
    {"OFFSETTYPE", "BOTTOMMIDDLE", 5}, {"OFFSETTYPE", "MIDDLELEFT", 6},      {"OFFSETTYPE", "MIDDLERIGHT", 7},
    {"OFFSETTYPE", "LEFTOFCAPTION", 8}, {"OFFSETTYPE", "RIGHTOFCAPTION", 9}, {"OFFSETTYPE", "LEFTOFLASTBUTTON", 10},
    {"OFFSETTYPE", "RIGHTOFLASTBUTTON", 11}, {"OFFSETTYPE", "ABOVELASTBUTTON", 12},
    {"OFFSETTYPE", "BELOWLASTBUTTON", 13},   {"ICONEFFECT", "NONE", 0},     {"ICONEFFECT", "GLOW", 1},
    {"ICONEFFECT", "SHADOW", 2},       {"ICONEFFECT", "PULSE", 3},           {"ICONEFFECT", "ALPHA", 4},
    {"TEXTSHADOWTYPE", "NONE", 0},     {"TEXTSHADOWTYPE", "SINGLE", 1},      {"TEXTSHADOWTYPE", "CONTINUOUS", 2},
    {"GLYPHTYPE", "NONE", 0},          {"GLYPHTYPE", "IMAGEGLYPH", 1},       {"GLYPHTYPE", "FONTGLYPH", 2},
    {"IMAGESELECTTYPE", "NONE", 0},    {"IMAGESELECTTYPE", "SIZE", 1},       {"IMAGESELECTTYPE", "DPI", 2},
    {"TRUESIZESCALINGTYPE", "NONE", 0}, {"TRUESIZESCALINGTYPE", "SIZE", 1},  {"TRUESIZESCALINGTYPE", "DPI", 2},
    {"GLYPHFONTSIZINGTYPE", "NONE", 0}, {"GLYPHFONTSIZINGTYPE", "SIZE", 1},  {"GLYPHFONTSIZINGTYPE", "DPI", 2},
};

// Finds the owner's row and then the name's place in it, counted from 1, so that 0 can stand for a
// null argument, an unknown owner and an unknown name alike. For owner BUTTON and name CHECKBOX in
// kParts it passes over WINDOW, stops at the second row and finds the name at index 2, which gives
// 3.
int PositionIn(const NameList* lists, size_t listCount, const char* owner, const char* name) {
  // SameName already refuses nulls; testing here saves walking the table for a result known to be
  // 0.
  if (!owner || !name) return 0;
  for (size_t i = 0; i < listCount; ++i) {
    if (!SameName(lists[i].owner, owner)) continue;
    for (int j = 0; j < lists[i].count; ++j)
      if (SameName(lists[i].names[j], name)) return j + 1;
    // The owner is settled, so the search ends here without trying later rows.
    return 0;
  }
  return 0;
}

}  // namespace

namespace skin_schema {

// A null on either side counts as different, even against another null, so _stricmp is not called
// with a null pointer and a missing name cannot match anything. It is visible outside this file
// through the internal header, unlike the tables.
bool SameName(const char* a, const char* b) { return a && b && _stricmp(a, b) == 0; }

}  // namespace skin_schema

// Gives the position in kClasses plus 1, or 0 for null or an unknown name: BUTTON is at index 6
// and gives 7. The name goes directly to a const char* comparison, so LPCTSTR has to be a narrow
// string type in this build.
int CKTSkinManagerSchema::GetClassCode(LPCTSTR className) {
  if (!className) return 0;
  for (int i = 0; i < kSkinClassCount; ++i)
    if (SameName(kClasses[i], className)) return i + 1;
  return 0;
}

// Searches the lists of the named class alone. The result fits bits 20-25 of a key, with 0 for a
// class without parts, a name not listed or a null.
int CKTSkinManagerSchema::GetPartCode(LPCTSTR className, LPCTSTR partName) {
  return PositionIn(kParts, sizeof kParts / sizeof kParts[0], className, partName);
}

// Takes a group from kStates, which need not be a class. Worked through the key formula with
// BUTTON 7, PUSHBUTTON 1, PRESSED 3 and TEXTCOLOR 3803: ((3 * 64 + 1) * 64 + 7) * 16384 + 3803 =
// 202493659. An unknown state gives 0, the same as no state, so a caller that must tell a misspelt
// state from an absent one has to check for it before building a key.
int CKTSkinManagerSchema::GetStateCode(LPCTSTR groupName, LPCTSTR stateName) {
  return PositionIn(kStates, sizeof kStates / sizeof kStates[0], groupName, stateName);
}

// Returns the property's number and, if pKind is given, the kind of its value. Test the returned
// number for failure: 0 is not used by any row, while a kind of 0 is merely what the output is
// reset to.
int CKTSkinManagerSchema::GetPropertyCode(LPCTSTR propertyName, int* pKind) {
  // Cleared before the null test, so the caller's variable is set on each way out and cannot keep
  // the kind of an earlier look-up.
  if (pKind) *pKind = 0;
  if (!propertyName) return 0;
  for (const PropertyName& p : kProperties)
    if (SameName(p.name, propertyName)) {
      if (pKind) *pKind = p.kind;
      return p.id;
    }
  return 0;
}

// Fails with -1 where the other look-ups give 0, because 0 is the first value of each enumeration:
// BGTYPE with IMAGEFILE gives 0 and BGTYPE with TILE gives -1. Callers must compare with -1 or
// test for a negative result, not for zero.
int CKTSkinManagerSchema::GetEnumCode(LPCTSTR propertyName, LPCTSTR valueName) {
  if (!propertyName || !valueName) return -1;
  // Both names must match in the same row; TILE exists for SIZINGTYPE, but that does not make it a
  // value of BGTYPE.
  for (const EnumValue& e : kEnums)
    if (SameName(e.property, propertyName) && SameName(e.value, valueName)) return e.number;
  return -1;
}
