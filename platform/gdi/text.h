// Text on a DC: decoding the A and W forms, measuring with the selected
// font, and drawing glyph runs.
#pragma once

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

namespace platform {

// UTF-32 code points of a GBK or UTF-16 string (c < 0: up to the NUL).
std::u32string DecodeGbk(const char* s, int c);
std::u32string DecodeUtf16(const char16_t* s, int c);
// Bytes of the GBK character at s[i] (c bytes in all).
int GbkUnitAt(const char* s, int i, int c);
// For each code point, the number of units (bytes or UTF-16 units) it took.
std::vector<int> GbkUnits(const char* s, int c);
std::vector<int> Utf16Units(const char16_t* s, int c);

// The DC's realised font at its device size.
std::shared_ptr<FontInstance> DcFont(DcObj& dc);
// The same without taking a count where the selected font's handle keeps
// it; otherwise `keep` holds it. Good while the DC stays locked.
FontInstance& DcFontRef(DcObj& dc, std::shared_ptr<FontInstance>& keep);
// What GetTextMetricsW reports for a DC already locked.
void TextMetricsOf(DcObj& dc, TEXTMETRICW* tm);
// Advance widths (device units) including the character extra, and the
// glyph of each character, into vectors the caller keeps: drawing the run
// places the glyphs found here without looking them up again.
void Advances(DcObj& dc, FontInstance& f, const std::u32string& text, std::vector<int>& adv,
              std::vector<const Glyph*>& glyphs);

// Draws a run of glyphs of `f` at a device position (the pen's start on the
// baseline, in surface coordinates) with per-glyph advances.
void DrawGlyphRun(DcLock& dc, FontInstance& f, const std::vector<const Glyph*>& glyphs, const std::vector<int>& adv,
                  int x, int baseline, const Region& clip, COLORREF color);
// The same within one rectangle of the surface.
void DrawGlyphRun(DcLock& dc, FontInstance& f, const std::vector<const Glyph*>& glyphs, const std::vector<int>& adv,
                  int x, int baseline, const RECT& clip, COLORREF color);

// For a caller that keeps the DC locked over several measurements and
// draws (DrawText):
// The extent of c UTF-16 units in the DC's font, in logical units, as
// GetTextExtentExPointW measures it; `dx` (when given) receives the extent
// after each unit.
int TextExtentLocked(DcObj& dc, const char16_t* s, int c, int* dx);
// ExtTextOutW on a DC the caller has locked and readied for drawing (see
// DcLock::ReadyToDraw), placed by `align` instead of the DC's alignment.
BOOL TextOutLocked(DcLock& dc, int x, int y, UINT opts, const RECT* rc, const char16_t* s, int c, UINT align);

}  // namespace platform
