// The markup documents the ribbon system theme draws its pieces with: 27
// small templates whose colours are system colours. Each text is parsed
// once and its tree kept (CKTRibbonMarkupCache) until the colours change.
// The quick-access shape is a format of fourteen integers, filled by
// KTFormatRibbonQuickAccessShape.
#pragma once

#include <cstddef>

#include "platform/afx/afx_win.h"

// The templates by the piece they draw, numbered 1 to 27 in the table.
enum KTRibbonSystemTemplate {
  ktRibbonTemplateTabHot = 1,
  ktRibbonTemplateTabSelected = 2,
  ktRibbonTemplateTabSelectedHot = 3,
  ktRibbonTemplateTabSelectedFocused = 4,
  ktRibbonTemplateGroupsArea = 5,
  ktRibbonTemplateReducedButton = 6,
  ktRibbonTemplateReducedButtonSelected = 7,
  ktRibbonTemplateReducedButtonPopuped = 8,
  ktRibbonTemplateSystemPopup = 9,
  ktRibbonTemplateButton = 10,          // system popup button; a grouped button alone
  ktRibbonTemplateButtonSelected = 11,  // system popup button, selected
  ktRibbonTemplateOrb = 12,
  ktRibbonTemplateOrbSelected = 13,
  ktRibbonTemplateOrbPopuped = 14,
  ktRibbonTemplateScrollRight = 15,
  ktRibbonTemplateScrollLeft = 16,
  ktRibbonTemplateGroupedMiddle = 17,
  ktRibbonTemplateGroupedLast = 18,
  ktRibbonTemplateGroupedFirst = 19,
  ktRibbonTemplateGroupCaption = 20,
  ktRibbonTemplateGroupFrame = 21,
  ktRibbonTemplateGroupHighlightInner = 22,
  ktRibbonTemplateGroupCaptionHighlighted = 23,
  ktRibbonTemplateGroupFrameHighlighted = 24,
  ktRibbonTemplateQuickAccessShape = 25,
  ktRibbonTemplateCaptionInactive = 26,
  ktRibbonTemplateCaptionActive = 27,
};
constexpr int kKTRibbonSystemTemplateTotal = 27;

// The text of template n (1 to 27); null for any other number. The
// quick-access shape comes unformatted.
LPCSTR KTGetRibbonSystemTemplate(int nTemplate);

// The quick-access shape for a shape of the size, with h = height and
// w = width (halves truncated): h/2, 0, h/2, h, w - h/2, h, w, h, w, h/2,
// w, 0, w - h/2, 0, a bar whose ends are curves. The length written, or
// -1 (and an empty text) when the buffer is too small.
int KTFormatRibbonQuickAccessShape(char* lpszBuffer, size_t nSize, int nWidth, int nHeight);
