// Fonts and text layout options. Faces are the platform's own (the same
// faces GDI text uses), so a string looks alike drawn either way.
#pragma once

#include <string>

#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

class Graphics;

enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

enum StringTrimming {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};

enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x00000001,
  StringFormatFlagsDirectionVertical = 0x00000002,
  StringFormatFlagsNoFitBlackBox = 0x00000004,
  StringFormatFlagsDisplayFormatControl = 0x00000020,
  StringFormatFlagsNoFontFallback = 0x00000400,
  StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
  StringFormatFlagsNoWrap = 0x00001000,
  StringFormatFlagsLineLimit = 0x00002000,
  StringFormatFlagsNoClip = 0x00004000,
};

enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };

// The installed faces; only the system collection exists.
class FontCollection : public GdiplusBase {
 public:
  FontCollection() = default;
  virtual ~FontCollection() = default;
  INT GetFamilyCount() const;
};

// A face by name. A name that is not installed gives an unavailable family.
class FontFamily : public GdiplusBase {
 public:
  FontFamily() = default;
  explicit FontFamily(const WCHAR* name, const FontCollection* collection = nullptr);
  FontFamily(const FontFamily&) = delete;
  FontFamily& operator=(const FontFamily&) = delete;
  // The family that takes the place of a missing one.
  static const FontFamily* GenericSansSerif();
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();

  FontFamily* Clone() const;
  Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const;
  BOOL IsAvailable() const { return available_; }
  BOOL IsStyleAvailable(INT style) const;
  // Design metrics, in units of an em of GetEmHeight.
  UINT16 GetEmHeight(INT style) const;
  UINT16 GetCellAscent(INT style) const;
  UINT16 GetCellDescent(INT style) const;
  UINT16 GetLineSpacing(INT style) const;
  Status GetLastStatus() const;

  const std::u16string& name() const { return name_; }

 private:
  friend class Font;
  std::u16string name_;
  bool available_ = false;
  mutable Status last_ = Ok;
};

// A face at an em size in a unit, with a style.
class Font : public GdiplusBase {
 public:
  // The font selected into the DC.
  explicit Font(HDC hdc);
  Font(HDC hdc, const LOGFONTA* lf);
  Font(HDC hdc, const LOGFONTW* lf);
  Font(HDC hdc, const HFONT hfont);
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  // A family that is not installed is replaced by the generic sans-serif one.
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* collection = nullptr);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  Font* Clone() const;
  Status GetLogFontA(const Graphics* g, LOGFONTA* lf) const;
  Status GetLogFontW(const Graphics* g, LOGFONTW* lf) const;
  BOOL IsAvailable() const { return valid_; }
  INT GetStyle() const { return style_; }
  REAL GetSize() const { return size_; }
  Unit GetUnit() const { return unit_; }
  Status GetFamily(FontFamily* family) const;
  // Line spacing in the graphics' page units, or in pixels at a resolution.
  REAL GetHeight(const Graphics* g) const;
  REAL GetHeight(REAL dpi) const;
  Status GetLastStatus() const;

  // Read by the drawing code.
  const std::u16string& face() const { return face_; }
  BYTE quality() const { return quality_; }
  // The em size in pixels at a resolution.
  REAL EmPixels(REAL dpi) const;

 private:
  Font() = default;
  void FromLogFont(HDC hdc, const LOGFONTW& lf);
  std::u16string face_;
  REAL size_ = 0;
  INT style_ = FontStyleRegular;
  Unit unit_ = UnitPoint;
  BYTE quality_ = 0;  // from a LOGFONT: how GDI would smooth it
  bool valid_ = false;
  mutable Status last_ = Ok;
};

// Alignment, wrapping and clipping of DrawString and MeasureString.
class StringFormat : public GdiplusBase {
 public:
  explicit StringFormat(INT formatFlags = 0, LANGID language = 0);
  explicit StringFormat(const StringFormat* format);
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;
  static const StringFormat* GenericDefault();
  // No padding around the text, no clipping, whole lines only.
  static const StringFormat* GenericTypographic();

  StringFormat* Clone() const { return new StringFormat(this); }
  Status SetFormatFlags(INT flags);
  INT GetFormatFlags() const { return flags_; }
  Status SetAlignment(StringAlignment a);
  StringAlignment GetAlignment() const { return align_; }
  Status SetLineAlignment(StringAlignment a);
  StringAlignment GetLineAlignment() const { return lineAlign_; }
  Status SetTrimming(StringTrimming t);
  StringTrimming GetTrimming() const { return trimming_; }
  Status SetHotkeyPrefix(INT prefix);
  INT GetHotkeyPrefix() const { return hotkey_; }
  Status GetLastStatus() const;

  bool typographic() const { return typographic_; }

 private:
  INT flags_ = 0;
  StringAlignment align_ = StringAlignmentNear;
  StringAlignment lineAlign_ = StringAlignmentNear;
  StringTrimming trimming_ = StringTrimmingCharacter;
  INT hotkey_ = HotkeyPrefixNone;
  bool typographic_ = false;
  mutable Status last_ = Ok;
};

}  // namespace Gdiplus
