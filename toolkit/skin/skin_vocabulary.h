// The words a skin is written in: the value kinds of a scheme property, the
// schema's own class codes, and the part, state and property numbers of the
// platform's visual-style schema that the skin code reads. The full name
// tables (every class, part, state, property and enumeration value a scheme
// may name) live in skin_schema_names.cpp; this header names only the
// numbers code refers to.
#pragma once

// ---- Value kinds of a scheme property ----
enum KTSkinValueKind {
  ktSkinValueNone = 0,
  ktSkinValueText = 1,
  ktSkinValueInt = 2,
  ktSkinValueBool = 3,
  ktSkinValueColor = 4,
  ktSkinValueRect = 5,  // margins: left, right, top, bottom as written
  ktSkinValueFont = 6,
  ktSkinValueIntList = 7,  // recognised, never stored
  ktSkinValueEnum = 8,
  ktSkinValuePosition = 9,
};

// ---- Class codes (the schema's own numbering) ----
enum KTSkinClassCode {
  ktSkinClassGlobals = 1,
  ktSkinClassDocumentation = 2,
  ktSkinClassSysMetrics = 3,
  ktSkinClassListBox = 4,
  ktSkinClassDialog = 5,
  ktSkinClassWindow = 6,
  ktSkinClassButton = 7,
  ktSkinClassRebar = 8,
  ktSkinClassToolbar = 9,
  ktSkinClassStatus = 10,
  ktSkinClassMenu = 11,
  ktSkinClassListView = 12,
  ktSkinClassHeader = 13,
  ktSkinClassProgress = 14,
  ktSkinClassTab = 15,
  ktSkinClassTrackBar = 16,
  ktSkinClassToolTip = 17,
  ktSkinClassTreeView = 18,
  ktSkinClassSpin = 19,
  ktSkinClassPage = 20,
  ktSkinClassScrollBar = 21,
  ktSkinClassEdit = 22,
  ktSkinClassComboBox = 23,
  ktSkinClassClock = 24,
  ktSkinClassTrayNotify = 25,
  ktSkinClassTaskBar = 26,
  ktSkinClassTaskBand = 27,
  ktSkinClassStartPanel = 28,
  ktSkinClassExplorerBar = 29,
  ktSkinClassMenuBand = 30,
};
inline constexpr int kSkinClassCount = 30;

// ---- Property ids ----
enum KTSkinPropertyId {
  TMT_COLOR = 204,
  TMT_CAPTIONFONT = 801,
  TMT_SMALLCAPTIONFONT = 802,
  TMT_MENUFONT = 803,
  TMT_STATUSFONT = 804,
  TMT_ICONTITLEFONT = 806,
  TMT_SCROLLBARWIDTH = 1202,
  TMT_SCROLLBARHEIGHT = 1203,
  TMT_CAPTIONBARHEIGHT = 1205,
  TMT_SMCAPTIONBARHEIGHT = 1207,
  TMT_TRANSPARENT = 2201,
  TMT_BORDERONLY = 2203,
  TMT_GLYPHTRANSPARENT = 2206,
  TMT_MIRRORIMAGE = 2209,
  TMT_UNIFORMSIZING = 2210,
  TMT_IMAGECOUNT = 2401,
  TMT_ALPHALEVEL = 2402,
  TMT_BORDERSIZE = 2403,
  TMT_PROGRESSCHUNKSIZE = 2411,
  TMT_PROGRESSSPACESIZE = 2412,
  TMT_TRUESIZESTRETCHMARK = 2419,
  TMT_IMAGEFILE = 3001,
  TMT_IMAGEFILE1 = 3002,
  TMT_IMAGEFILE2 = 3003,
  TMT_IMAGEFILE3 = 3004,
  TMT_IMAGEFILE4 = 3005,
  TMT_IMAGEFILE5 = 3006,
  TMT_GLYPHIMAGEFILE = 3008,
  TMT_TEXTSHADOWOFFSET = 3402,
  TMT_SIZINGMARGINS = 3601,
  TMT_CONTENTMARGINS = 3602,
  TMT_CAPTIONMARGINS = 3603,
  TMT_BORDERCOLOR = 3801,
  TMT_FILLCOLOR = 3802,
  TMT_TEXTCOLOR = 3803,
  TMT_TRANSPARENTCOLOR = 3809,
  TMT_TEXTSHADOWCOLOR = 3818,
  TMT_BGTYPE = 4001,
  TMT_SIZINGTYPE = 4004,
  TMT_CONTENTALIGNMENT = 4006,
  TMT_VALIGN = 4007,
  TMT_TEXTSHADOWTYPE = 4010,
  TMT_IMAGELAYOUT = 4011,
  TMT_GLYPHTYPE = 4012,
  TMT_IMAGESELECTTYPE = 4013,
};
// The 31 system colours are properties 1601 + the platform's colour index.
inline constexpr int kSkinSysColorFirst = 1601;
inline constexpr int kSkinSysColorCount = 31;

// ---- Enumeration values ----
enum KTSkinBackgroundType { ktSkinBackgroundImage = 0, ktSkinBackgroundBorderFill = 1, ktSkinBackgroundNone = 2 };
enum KTSkinImageLayout { ktSkinLayoutVertical = 0, ktSkinLayoutHorizontal = 1 };
enum KTSkinSizingType { ktSkinSizingTrueSize = 0, ktSkinSizingStretch = 1, ktSkinSizingTile = 2 };
enum KTSkinGlyphType { ktSkinGlyphNone = 0, ktSkinGlyphImage = 1, ktSkinGlyphFont = 2 };
enum KTSkinImageSelect { ktSkinSelectNone = 0, ktSkinSelectBySize = 1, ktSkinSelectByDpi = 2 };
enum KTSkinVerticalAlign { ktSkinAlignTop = 0, ktSkinAlignCenter = 1, ktSkinAlignBottom = 2 };
enum KTSkinTextShadow { ktSkinShadowNone = 0, ktSkinShadowSingle = 1, ktSkinShadowContinuous = 2 };

// ---- Parts ----
enum KTSkinWindowPart {
  WP_CAPTION = 1,
  WP_SMALLCAPTION = 2,
  WP_MINCAPTION = 3,
  WP_SMALLMINCAPTION = 4,
  WP_MAXCAPTION = 5,
  WP_SMALLMAXCAPTION = 6,
  WP_FRAMELEFT = 7,
  WP_FRAMERIGHT = 8,
  WP_FRAMEBOTTOM = 9,
  WP_SMALLFRAMELEFT = 10,
  WP_SMALLFRAMERIGHT = 11,
  WP_SMALLFRAMEBOTTOM = 12,
  WP_SYSBUTTON = 13,
  WP_MDISYSBUTTON = 14,
  WP_MINBUTTON = 15,
  WP_MDIMINBUTTON = 16,
  WP_MAXBUTTON = 17,
  WP_CLOSEBUTTON = 18,
  WP_SMALLCLOSEBUTTON = 19,
  WP_MDICLOSEBUTTON = 20,
  WP_RESTOREBUTTON = 21,
  WP_MDIRESTOREBUTTON = 22,
  WP_HELPBUTTON = 23,
  WP_MDIHELPBUTTON = 24,
};
enum KTSkinButtonPart { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4, BP_USERBUTTON = 5 };
enum KTSkinScrollBarPart {
  SBP_ARROWBTN = 1,
  SBP_THUMBBTNHORZ = 2,
  SBP_THUMBBTNVERT = 3,
  SBP_LOWERTRACKHORZ = 4,
  SBP_UPPERTRACKHORZ = 5,
  SBP_LOWERTRACKVERT = 6,
  SBP_UPPERTRACKVERT = 7,
  SBP_GRIPPERHORZ = 8,
  SBP_GRIPPERVERT = 9,
  SBP_SIZEBOX = 10,
};
enum KTSkinMenuPart {
  MENU_POPUPBACKGROUND = 9,
  MENU_POPUPBORDERS = 10,
  MENU_POPUPCHECK = 11,
  MENU_POPUPCHECKBACKGROUND = 12,
  MENU_POPUPGUTTER = 13,
  MENU_POPUPITEM = 14,
  MENU_POPUPSEPARATOR = 15,
  MENU_POPUPSUBMENU = 16,
  MENU_SYSTEMCLOSE = 17,
  MENU_SYSTEMMAXIMIZE = 18,
  MENU_SYSTEMMINIMIZE = 19,
  MENU_SYSTEMRESTORE = 20,
};
enum KTSkinTabPart {
  TABP_TABITEM = 1,
  TABP_TABITEMLEFTEDGE = 2,
  TABP_TABITEMRIGHTEDGE = 3,
  TABP_TABITEMBOTHEDGE = 4,
  TABP_TOPTABITEM = 5,
  TABP_TOPTABITEMLEFTEDGE = 6,
  TABP_TOPTABITEMRIGHTEDGE = 7,
  TABP_TOPTABITEMBOTHEDGE = 8,
  TABP_PANE = 9,
  TABP_BODY = 10,
};
enum KTSkinProgressPart { PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4 };
enum KTSkinHeaderPart { HP_HEADERITEM = 1 };
enum KTSkinComboBoxPart { CP_DROPDOWNBUTTON = 1 };
enum KTSkinEditPart { EP_EDITTEXT = 1 };
enum KTSkinToolbarPart {
  TP_BUTTON = 1,
  TP_DROPDOWNBUTTON = 2,
  TP_SPLITBUTTON = 3,
  TP_SPLITBUTTONDROPDOWN = 4,
  TP_SEPARATOR = 5,
  TP_SEPARATORVERT = 6,
};
enum KTSkinSpinPart { SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4 };
enum KTSkinTrackBarPart {
  TKP_TRACK = 1,
  TKP_TRACKVERT = 2,
  TKP_THUMB = 3,
  TKP_THUMBBOTTOM = 4,
  TKP_THUMBTOP = 5,
  TKP_THUMBVERT = 6,
  TKP_THUMBLEFT = 7,
  TKP_THUMBRIGHT = 8,
  TKP_TICS = 9,
  TKP_TICSVERT = 10,
};

// ---- States the skin code picks by number ----
// Scroll-bar arrow buttons: four directions of four states, then the four
// hover states a 20-frame arrow image adds.
enum KTSkinArrowState {
  ktSkinArrowUpNormal = 1,
  ktSkinArrowDownNormal = 5,
  ktSkinArrowLeftNormal = 9,
  ktSkinArrowRightNormal = 13,
  ktSkinArrowUpHover = 17,
  ktSkinArrowDownHover = 18,
  ktSkinArrowLeftHover = 19,
  ktSkinArrowRightHover = 20,
};
inline constexpr int kSkinArrowStatesPerDirection = 4;
inline constexpr int kSkinArrowFramesPlain = 16;
inline constexpr int kSkinArrowFramesWithHover = 20;
// Size box: the grip on the right (state 1) or on the left (state 2).
enum KTSkinSizeBoxState { ktSkinSizeBoxRightAlign = 1, ktSkinSizeBoxLeftAlign = 2 };
