// The paint manager's palette: 63 colours indexed like the colour
// manager's. 0 to 30 are the system colour indexes, 31 to 62 the toolkit's
// derived shades (their roles belong to the themes that use them). A
// colour argument of a painter from 0 to 62 is a palette index, anything
// larger an RGB value used as it is.
#pragma once

#include "toolkit/foundation/color_manager.h"

#define KT_PALETTE_COUNT KT_COLOR_COUNT
// The last palette index; colours above it are RGB values.
#define KT_PALETTE_LAST (KT_PALETTE_COUNT - 1)

// The palette entries the themes draw with, by their use: the system
// colours, then the derived entries by their roles in the Office family.
enum KTPaletteIndex {
  ktPaletteActiveCaption = 2,      // a floating caption's strip (default family)
  ktPaletteInactiveCaption = 3,
  ktPaletteMenu = 4,               // classic popup menus (native XP theme)
  ktPaletteWindow = 5,             // the inside of edit and combo fields
  ktPaletteMenuText = 7,
  ktPaletteCaptionText = 9,        // a floating caption's title (default family)
  ktPaletteAppWorkspace = 12,      // the MDI workspace
  ktPaletteHighlight = 13,         // a selected popup row
  ktPaletteHighlightText = 14,     // its text
  ktPaletteButtonFace = 15,        // bars and buttons
  ktPaletteButtonShadow = 16,      // the dark edge of 3-D frames
  ktPaletteGrayText = 17,          // disabled text
  ktPaletteButtonText = 18,        // text on bars
  ktPaletteButtonHighlight = 20,   // the light edge of 3-D frames, embossed copies
  ktPaletteDarkShadow = 21,        // the outer dark frame of floating bars and popups
  ktPaletteLight = 22,             // an expanded (rarely used) popup row
  ktPaletteInfoText = 23,
  ktPaletteInfoBackground = 24,
  ktPaletteMenuHilight = 29,       // a classic popup's hot row (native XP theme)
  ktPaletteMenuBar = 30,

  // The derived entries in the Office family of themes.
  ktOfficeBarFace = 30,            // toolbars, and a control whose popup is open
  ktOfficeHotFill = 31,            // a hot control
  ktOfficeHotFrame = 32,           // its frame; hot edit and combo fields
  ktOfficePushedFill = 33,         // hot and pushed, or hot and checked
  ktOfficePopupGrayText = 35,      // disabled text in popup bars; a disabled mark's frame
  ktOfficeCheckedFill = 36,
  ktOfficeCheckedFrame = 37,
  ktOfficeGripper = 38,            // gripper lines and dots
  ktOfficeSeparator = 39,
  ktOfficeDisabledGlyph = 40,      // disabled icons and arrows; disabled fields' frame
  ktOfficePopupFace = 41,
  ktOfficeExpandedColumn = 42,     // the icon column beside a rarely used command
  ktOfficePopupFrame = 43,         // a popup's frame, and an open popup control's
  ktOfficePopupText = 44,
  ktOfficeHotText = 45,
  ktOfficeBarText = 46,
  ktOfficePushedText = 47,
  ktOfficePushedFrame = 50,        // pushed, or hot and checked
  ktOfficeMixedFill = 51,          // checked state 2
  ktOfficeMarkFrame = 52,          // a check box or radio button at rest
  ktOfficePopupFieldFrame = 53,    // edit and combo fields in popup bars
  ktOfficeToolBarGradientEnd = 55,
  ktOfficeLabelFace = 56,          // a label row in a popup bar
  ktOfficeDisabledCheckedFrame = 58,
  ktOfficeGrayText = 60,           // disabled text on toolbars
  ktOfficeFloatingFrame = 61,
};
