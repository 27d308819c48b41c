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
// Advance widths (device units) including the character extra, into a
// vector the caller keeps.
void Advances(DcObj& dc, FontInstance& f, const std::u32string& text, std::vector<int>& adv);

// Draws a run at a device position (the pen's start on the baseline, in
// surface coordinates) with per-character advances.
void DrawGlyphRun(DcLock& dc, FontInstance& f, const std::u32string& text, const std::vector<int>& adv, int x,
                  int baseline, const Region& clip, COLORREF color);
// The same within one rectangle of the surface.
void DrawGlyphRun(DcLock& dc, FontInstance& f, const std::u32string& text, const std::vector<int>& adv, int x,
                  int baseline, const RECT& clip, COLORREF color);

}  // namespace platform
