// A line of text turned a quarter clockwise, so that it runs downwards,
// drawn with the spacing, weight and colour the same text has upright: it
// is drawn upright into a bitmap that holds the destination's background
// turned the other way, and the bitmap is turned into place. A turned font
// (escapement 2700) names the face; its upright twin draws and measures.
#pragma once

#include "platform/afx/afx_win.h"

// The turned font's LOGFONT with its escapement and orientation cleared.
BOOL KTUprightLogFont(CFont* pTurnedFont, LOGFONT* pLogFont);

// The length along the text of the turned line (the upright width) and its
// thickness across (the upright height), as a CSize(along, across).
CSize KTTurnedTextExtent(CDC* pDC, CFont* pTurnedFont, const CString& strText);

// Draws the text downwards from the top of rcCell, centred across it, in
// the DC's text colour; the DC's background stays under the glyphs. The
// cell clips the text.
void KTDrawTurnedText(CDC* pDC, CRect rcCell, CFont* pTurnedFont, const CString& strText);
