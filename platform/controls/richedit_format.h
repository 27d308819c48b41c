// What the rich edit windows and the text services share: the one
// character format of the whole text read from and written to the 60-, 84-,
// 92- and 116-byte records, the font it makes, and streaming plain text (or
// the text of simple RTF) in and out through an EDITSTREAM callback.
#pragma once

#include <optional>
#include <string>

#include "platform/controls/richedit.h"

namespace platform::richedit {

struct TextFormat {
  DWORD effects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
  LONG yHeight = 180;  // twips: nine points
  LONG yOffset = 0;
  COLORREF color = 0;
  COLORREF back = 0xFFFFFF;
  BYTE charSet = GB2312_CHARSET;
  BYTE pitchAndFamily = 0;
  WORD weight = FW_NORMAL;
  std::u16string face = u"宋体";
};

// Applies the fields a record's mask names. False for a record of unknown size.
bool ApplyCharFormat(TextFormat& f, const void* record);
// Fills a record (by its cbSize) and answers the mask of valid fields; 0 for
// a record of unknown size.
DWORD FillCharFormat(const TextFormat& f, void* record);
// The font of a format for a device of `dpiY` pixels per inch.
HFONT CreateFormatFont(const TextFormat& f, int dpiY);
// The format a WM_SETFONT font stands for.
void FormatFromFont(TextFormat& f, HFONT font);

// Reads a whole stream. SF_TEXT: GBK bytes (UTF-16 with SF_UNICODE); SF_RTF:
// the text of an RTF document, nothing when the bytes are not RTF.
// Answers the text as UTF-16, or nothing for bytes that are not RTF.
std::optional<std::u16string> StreamIn(EDITSTREAM* es, WPARAM format);
// Writes text in the stream's form; answers the characters written.
LONG StreamOut(EDITSTREAM* es, WPARAM format, const std::u16string& text);
// The text of an RTF document; nothing when it does not start "{\rtf".
std::optional<std::u16string> RtfText(std::string_view rtf);

}  // namespace platform::richedit
