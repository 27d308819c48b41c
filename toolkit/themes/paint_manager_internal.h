// What the files of the paint manager and its themes share, and which file
// holds what.
//
// ---- paint_manager.cpp ----
//   construction, the theme factory and the current paint manager, the
//   palette, RefreshMetrics, the fonts (RefreshFonts, SetCommandBarsFont,
//   the fonts by control and bar), the metrics derived from the text height.
// ---- paint_manager_layout.cpp ----
//   measuring and drawing controls: DrawControl, the toolbar control, the
//   popup row's text, the state background and text colour, the sizes of
//   icons, images, grippers and split parts.
// ---- paint_manager_text.cpp ----
//   caption text: beside and below icons, two-line captions, mnemonics and
//   embossed disabled text, composited text, popup-row text.
// ---- paint_manager_draw.cpp ----
//   bar elements: the floating caption, the special controls, MDI buttons,
//   check and radio marks and glyphs, dock bar and workspace fills, and the
//   slots that draw nothing yet.
// ---- paint_manager_status.cpp ----
//   the status bar (background, pane entries, button faces, switches,
//   borders, separators, the gripper) and the message bar (background and
//   buttons).
// ---- paint_manager_primitives.cpp ----
//   triangles, lines, 3-D frames, rectangles, pixels, gradients, the
//   antialiased circle.
// ---- default_theme.cpp, default_theme_controls.cpp ----
//   the default theme (0) and its Visual Studio 6 variant (8): bars,
//   grippers, separators and text colours; then the controls, popup rows,
//   icons, split buttons, fields and list-box items.
// ---- paint_manager_animation.cpp ----
//   the popup animations (unfold, slide, fade, expanding), the keyboard
//   tip's face, SetRectAlphaOpaque.
// ---- office_theme.cpp, office_theme_controls.cpp ----
//   the Office theme (1): text colours, the state rectangle, bar fills and
//   the popup joint, grippers, separators, tear-off and resize grippers,
//   marks; then popup rows, split buttons, icons, fields on rectangles and
//   list-box items.
// ---- office2003_theme.cpp, office2003_theme_draw.cpp,
//      office2003_theme_bitmaps.cpp ----
//   the Office 2003 theme (2): the neutral and scheme colour sets and the
//   expand bubble; dock-bar and bar fills, gradient highlights, dotted
//   grippers, separators, the expand button and row, tear-off strips, the
//   icon column; toolbar bitmaps in its colours.
// ---- whidbey_theme.cpp, visual_studio_theme_draw.cpp ----
//   the Whidbey (4), Visual Studio 2008 (7) and 2010 (9) themes: their
//   colour sets; the rounded highlight frame, hot rows and menu-bar items,
//   separators, borders, the icon column and the 2010 bar bodies.
// ---- office2007_theme.cpp, office2007_theme_painters.cpp,
//      office2007_theme_status.cpp ----
//   the Office 2007 theme (5) from the resource images: its colours, text
//   colour, workspace and frame painter; its gallery, slider and progress
//   painters; its status-bar and message-bar drawing.
// ---- frame_paint_manager.cpp, frame_paint_manager_system.cpp ----
//   the frame painters: from images, and from system colours and markup.
// ---- office2007_frame_hook.cpp, office2007_frame_hook_messages.cpp ----
//   the frame hook that hands a frame's non-client area to a frame painter.
// ---- native_xp_theme.cpp, native_xp_theme_parts.cpp ----
//   the native XP theme (3): the visual-style classes and their refresh,
//   the rebar background, text colours, state rectangles, bar and dock-bar
//   fills; grippers, separators, split buttons, fields, spin buttons, MDI
//   buttons, marks and exclude rectangles.
#pragma once

#include "toolkit/themes/paint_manager.h"

// ---- Metrics
inline constexpr int kKTMinControlHeight = 22;       // a control is at least this high
inline constexpr int kKTSplitDropDownReduction = 17; // the split drop-down height: 2 x height - 17
inline const CSize kKTSmallIconSize(16, 16);
inline const CSize kKTLargeIconSize(32, 32);
inline constexpr int kKTIconMargin = 4;              // automatic icons: control height less this
inline constexpr int kKTIconStep = 8;                // automatic icons: multiples of this
inline constexpr int kKTTextHeightPadding = 6;       // text height: a space's height plus this
inline constexpr int kKTMinFontHeightSetting = 13;   // font-height settings below it give 11
inline constexpr int kKTSmallestFontSize = 11;       // the least character height
inline constexpr int kKTFontCellNumerator = 120;     // a font-height setting becomes a cell height
inline constexpr int kKTFontCellDenominator = 96;
inline constexpr LONG kKTVerticalEscapement = 2700;  // vertical fonts run downwards
inline constexpr LONG kKTVerticalOrientation = 900;
inline constexpr float kKTDisabledIconFactor = 0.5f;

// ---- Visual styles
inline constexpr int kKTStatusPartPane = 1;          // "STATUS": a pane
inline constexpr int kKTThemeTextColorProperty = 3803;  // TMT_TEXTCOLOR
inline constexpr int kKTButtonPartRadio = 2;         // "BUTTON": radio button, check box
inline constexpr int kKTButtonPartCheckBox = 3;

// ---- Controls
inline const CSize kKTMarkSize(13, 13);          // check and radio marks
inline constexpr int kKTMarkGap = 5;                 // between a mark and its caption
inline constexpr int kKTMarkInset = 3;               // a mark's distance from the control's edge
inline constexpr int kKTImageInset = 3;              // an icon's distance from the control's edge
inline constexpr int kKTTextBelowImageInset = 4;     // an icon above its caption
inline constexpr int kKTTriangleWidth = 8;           // what a popup triangle adds to a caption
inline constexpr int kKTTriangleGap = 2;             // and the gap before it
inline constexpr int kKTTriangleDrawWidth = 5;       // the triangle's place when drawing
inline constexpr int kKTCaptionPadding = 6;          // around a caption (button thickness)
inline constexpr int kKTCaptionOnlyPadding = 8;      // a caption-only button's extra width
inline constexpr int kKTButtonCaptionExtra = 3;      // after a caption beside an icon
inline constexpr int kKTTextBelowExtra = 10;         // a caption below an icon: width + 10
inline constexpr int kKTPopupGlyphInset = 7;         // the drop-down glyph from the right edge
inline constexpr int kKTLargeButtonMinWidth = 42;    // a caption-below button's least width
inline constexpr int kKTLargeButtonImageTop = 3;
inline constexpr int kKTLargeButtonHeightExtra = 7;  // icon + split drop-down height + 7
inline constexpr int kKTTwoLineHeight = 24;          // a two-line caption measures this high
inline constexpr int kKTTwoLineTriangle = 9;         // the second line's triangle when drawing
inline constexpr int kKTDefaultButtonWidth = 22;     // a button without an icon
inline constexpr int kKTPopupRowExtraWidth = 32;     // a popup row's width beyond its texts
inline constexpr int kKTShortcutGap = 19;            // between caption and shortcut, and at the right
inline constexpr int kKTShortcutLeft = 8;            // the shortcut rectangle starts after the gripper
inline constexpr int kKTDescriptionExtra = 10;       // style 5: caption band = a space's height + 10
inline constexpr int kKTDescriptionRowExtra = 19;    // style 5: the row's height beyond its texts
inline constexpr int kKTDescriptionMargin = 20;      // style 5: wrapping width (d + 20) / 2

// ---- Bar elements
inline constexpr int kKTFloatingCaptionInset = 3;    // the caption strip inside the client area
inline constexpr int kKTFloatingCaptionHeight = 18;  // the strip for small caption fonts
inline constexpr int kKTFloatingCaptionLargeFont = 15;  // from this space height on: space + 3
inline constexpr int kKTFloatingCaptionTextLeft = 5;
inline constexpr int kKTMarlettPointSize = 80;       // tenths of a point at 96 dpi
inline constexpr int kKTScreenDpi = 96;
inline constexpr int kKTExpandRowHeight = 12;        // the expand row of a popup menu
inline constexpr int kKTExpandButtonSize = 13;       // a toolbar's expand button

// ---- Fields (edits and combo boxes)
inline constexpr int kKTFieldPadding = 7;            // a field: a space's height plus 7
inline constexpr int kKTEditLabelPadding = 5;        // an edit's label: its caption plus 5
inline constexpr int kKTEditIconLabelGap = 4;        // an edit's icon before its label
inline constexpr int kKTEditIconInset = 3;           // an edit's icon from the left
inline constexpr int kKTEditCaptionInset = 2;        // an edit's caption without an icon
inline constexpr int kKTEditIconCaptionGap = 6;      // its caption after the icon
inline constexpr int kKTEditBuddyIconSize = 16;      // the image of an edit's buddy button
inline constexpr int kKTComboSmallSpaceHeight = 13;  // below it a combo box is 20 high
inline constexpr int kKTComboSmallHeight = 20;
inline constexpr int kKTComboButtonNumerator = 9;    // drop-down button: MulDiv(height, 9, 14) + 1
inline constexpr int kKTComboButtonDenominator = 14;
inline constexpr int kKTComboButtonMinimum = 14;     // and at least 15

// ---- Composited text (text on glass through the visual styles)
inline constexpr int kKTBufferTopDownDib = 2;            // a buffered paint's top-down DIB
inline constexpr DWORD kKTThemeTextColor = 0x0001;       // the options carry the text colour
inline constexpr DWORD kKTThemeTextComposited = 0x2000;  // the text is drawn for composition
// The options of composited theme text.
struct KTThemeTextOptions {
  DWORD dwSize;
  DWORD dwFlags;
  COLORREF crText;
  COLORREF crBorder;
  COLORREF crShadow;
  int iTextShadowType;
  POINT ptShadowOffset;
  int iBorderSize;
  int iFontPropId;
  int iColorPropId;
  int iStateId;
  BOOL fApplyOverlay;
  int iGlowSize;
  void* pfnDrawTextCallback;
  LPARAM lParam;
};

// ---- Theme parts
inline constexpr int kKTPaletteGripper = 38;          // the derived colour of resize-gripper dots
inline constexpr int kKTResizeGripperBottomBar = 2;   // a popup's resize gripper across its bottom
inline constexpr int kKTSplitPartWidth = 12;          // a toolbar split button's arrow part

// A colour a painter is to read as an RGB value: near-black reds would read
// as palette indexes, so they move one step of blue.
inline COLORREF KTColorValue(COLORREF clr) { return clr <= KT_PALETTE_LAST ? clr | RGB(0, 0, 1) : clr; }

// A window's client rectangle; empty for no window or one not yet created.
inline CRect KTClientRectOf(CWnd* pWnd) {
  CRect rc(0, 0, 0, 0);
  if (pWnd && pWnd->GetSafeHwnd()) pWnd->GetClientRect(&rc);
  return rc;
}

// ---- The visual-style parts, states and properties of the native XP theme
inline constexpr int kKTRebarBackground = 0;
inline constexpr int kKTRebarGripper = 1;
inline constexpr int kKTRebarGripperVert = 2;
inline constexpr int kKTRebarBand = 3;
inline constexpr int kKTToolbarBackground = 0;
inline constexpr int kKTToolbarButton = 1;
inline constexpr int kKTToolbarSplitButton = 3;
inline constexpr int kKTToolbarSplitDropDown = 4;
inline constexpr int kKTToolbarSeparator = 5;
inline constexpr int kKTToolbarSeparatorVert = 6;
inline constexpr int kKTComboDropDownButton = 1;
inline constexpr int kKTSpinUp = 1;
inline constexpr int kKTSpinDown = 2;
inline constexpr int kKTWindowSmallCaption = 2;
inline constexpr int kKTWindowSmallFrameLeft = 10;
inline constexpr int kKTWindowSmallFrameRight = 11;
inline constexpr int kKTWindowSmallFrameBottom = 12;
inline constexpr int kKTWindowMdiMinButton = 16;
inline constexpr int kKTWindowMdiCloseButton = 20;
inline constexpr int kKTWindowMdiRestoreButton = 22;
inline constexpr int kKTMenuPopupBackground = 9;
inline constexpr int kKTMenuPopupBorders = 10;
inline constexpr int kKTMenuPopupCheck = 11;
inline constexpr int kKTMenuPopupCheckBackground = 12;
inline constexpr int kKTMenuPopupGutter = 13;
inline constexpr int kKTMenuPopupItem = 14;
inline constexpr int kKTMenuPopupSeparator = 15;
// States: toolbar buttons (and the MDI and drop-down buttons by the same
// numbers), popup items, check backgrounds, marks.
inline constexpr int kKTStateNormal = 1;
inline constexpr int kKTStateHot = 2;
inline constexpr int kKTStatePressed = 3;
inline constexpr int kKTStateDisabled = 4;
inline constexpr int kKTStateChecked = 5;
inline constexpr int kKTStateHotChecked = 6;
inline constexpr int kKTMenuItemHot = 2;
inline constexpr int kKTCheckBackgroundDisabled = 1;
inline constexpr int kKTCheckBackgroundNormal = 2;
inline constexpr int kKTCheckMarkNormal = 1;
inline constexpr int kKTCheckMarkDisabled = 2;
inline constexpr int kKTBulletNormal = 3;
inline constexpr int kKTBulletDisabled = 4;
inline constexpr int kKTFrameActive = 1;
// Properties.
inline constexpr int kKTThemeFlatMenus = 1001;
inline constexpr int kKTThemeBorderColor = 3801;
inline constexpr int kKTThemeEdgeHighlightColor = 3805;
inline constexpr int kKTThemeEdgeShadowColor = 3806;
inline constexpr int kKTThemeBorderSize = 2403;

class CKTControlEdit;
// An edit control's buddy button: its state face and its 16-pixel image.
void KTDrawEditBuddyButton(CKTPaintManager* pPaintManager, CDC* pDC, CKTControlEdit* pEdit);
