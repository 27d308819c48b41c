// Families, fonts and string formats.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/render.h"

namespace Gdiplus {

namespace {

// The face that stands for any face that is not installed, as in GDI.
const char16_t kFallbackFace[] = u"\u5B8B\u4F53";

// Folds only the ASCII letters A to Z; other characters must match exactly when Installed compares
// two names.
std::u16string Lower(std::u16string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = (char16_t)(c - 'A' + 'a');
  return s;
}

bool Installed(const std::u16string& name) {
  // Refuses the empty name before the alias test, so a family without a name stays unavailable.
  if (name.empty()) return false;
  if (platform::IsAliasFace(name)) return true;
  std::u16string l = Lower(name);
  for (const auto& f : platform::FontFamilies())
    if (Lower(f) == l) return true;
  return false;
}

// Stops at the terminator or after max units, whichever comes first, so a fixed array that is
// completely full is not read past its end. A null pointer gives an empty name.
std::u16string FaceOf(const WCHAR* s, size_t max) {
  std::u16string f;
  for (size_t i = 0; s && i < max && s[i]; ++i) f += s[i];
  return f;
}

// Carries bold and italic only; underline and strikeout stay 0, and GetLogFontW adds them
// afterwards.
LOGFONTW MakeLogFont(const std::u16string& face, int style, double emPixels, BYTE quality) {
  LOGFONTW lf{};
  // A negative height asks GDI for an em height, a positive one for a cell height, and zero for a
  // default size. Hence the floor of 1: an em of 12.4 gives -12, and 0.3 rounds to 0 but gives -1.
  lf.lfHeight = -std::max(1L, std::lround(emPixels));
  lf.lfWeight = (style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & FontStyleItalic) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = quality;
  // Copies at most 31 units; the zeroed record supplies the terminator.
  for (size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

// Design metrics are read from the face realised at this em.
constexpr int kDesignEm = 2048;

}  // namespace

INT FontCollection::GetFamilyCount() const { return (INT)platform::FontFamilies().size(); }

// The name is cut to 31 units before the lookup, and it is kept even when the face is not
// installed.
FontFamily::FontFamily(const WCHAR* name, const FontCollection*) {
  name_ = FaceOf(name, LF_FACESIZE - 1);
  available_ = Installed(name_);
  if (!available_) last_ = name_.empty() ? InvalidParameter : FontFamilyNotFound;
}

// One object is shared by every caller and lives until the process ends, so callers must not
// delete it.
const FontFamily* FontFamily::GenericSansSerif() {
  static const FontFamily* f = new FontFamily(kFallbackFace);
  return f;
}
const FontFamily* FontFamily::GenericSerif() { return GenericSansSerif(); }
const FontFamily* FontFamily::GenericMonospace() { return GenericSansSerif(); }

// The pending status is not copied: a clone starts at Ok even if the source holds an error.
FontFamily* FontFamily::Clone() const {
  auto* f = new FontFamily();
  if (!f) return nullptr;
  f->name_ = name_;
  f->available_ = available_;
  return f;
}

// The buffer must hold LF_FACESIZE units. The name of an unavailable family is still written,
// although the result is then FontFamilyNotFound.
Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID) const {
  if (!name) return last_ = InvalidParameter;
  size_t n = std::min<size_t>(name_.size(), LF_FACESIZE - 1);
  std::copy(name_.begin(), name_.begin() + n, name);
  name[n] = 0;
  return available_ ? Ok : (last_ = FontFamilyNotFound);
}

BOOL FontFamily::IsStyleAvailable(INT) const { return available_; }

// The same em at which the ascent, descent and line spacing are measured, so callers can scale by
// the ratio: an ascent of 1760 at a 16 pixel em is 1760 * 16 / 2048 = 13.75 pixels.
UINT16 FontFamily::GetEmHeight(INT) const { return kDesignEm; }

UINT16 FontFamily::GetCellAscent(INT style) const {
  auto f = platform::GetFontInstance(MakeLogFont(name_, style, kDesignEm, 0));
  return (UINT16)f->m.ascent;
}

UINT16 FontFamily::GetCellDescent(INT style) const {
  auto f = platform::GetFontInstance(MakeLogFont(name_, style, kDesignEm, 0));
  return (UINT16)f->m.descent;
}

UINT16 FontFamily::GetLineSpacing(INT style) const {
  auto f = platform::GetFontInstance(MakeLogFont(name_, style, kDesignEm, 0));
  // Capped because a larger sum would wrap round in the 16-bit result.
  return (UINT16)std::min(65535, f->m.height + f->m.externalLeading);
}

// Reading clears the status, so a second call answers Ok. Successful calls leave an earlier error
// in place until it is read here.
Status FontFamily::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

// Fonts.

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit) {
  // Written as !(emSize > 0) so that NaN is refused along with zero and negative sizes; isfinite
  // then stops infinity. A refused font keeps valid_ false, which the later getters test.
  if (!family || !(emSize > 0) || !std::isfinite(emSize) || unit == UnitDisplay || unit < UnitWorld ||
      unit > UnitMillimeter) {
    last_ = InvalidParameter;
    return;
  }
  // A missing face is not an error here: the font takes the fallback face and is valid.
  face_ = family->available_ ? family->name_ : std::u16string(kFallbackFace);
  size_ = emSize;
  style_ = style;
  unit_ = unit;
  valid_ = true;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection*) {
  FontFamily fam(familyName);
  // May point at the local family, which is fine because only its name is copied before the
  // constructor returns.
  const FontFamily* use = fam.IsAvailable() ? &fam : FontFamily::GenericSansSerif();
  if (!(emSize > 0) || !std::isfinite(emSize) || unit == UnitDisplay || unit < UnitWorld || unit > UnitMillimeter) {
    last_ = InvalidParameter;
    return;
  }
  face_ = use->name_;
  size_ = emSize;
  style_ = style;
  unit_ = unit;
  valid_ = true;
}

void Font::FromLogFont(HDC, const LOGFONTW& lf) {
  face_ = FaceOf(lf.lfFaceName, LF_FACESIZE);
  if (face_.empty() || !Installed(face_)) face_ = kFallbackFace;
  // The weight is reduced to a flag at 600: a record of 600 comes back from GetLogFontW as 700,
  // and one of 500 as 400.
  style_ = (lf.lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (lf.lfItalic ? FontStyleItalic : 0) |
           (lf.lfUnderline ? FontStyleUnderline : 0) | (lf.lfStrikeOut ? FontStyleStrikeout : 0);
  quality_ = lf.lfQuality;
  double em;
  if (lf.lfHeight < 0) {
    em = -(double)lf.lfHeight;
  } else {
    // A positive height is the cell height; zero the default font height.
    auto f = platform::GetFontInstance(lf);
    // Cell height less internal leading is the em: a cell of 20 with a leading of 4 gives 16.
    em = std::max(1, f->m.height - f->m.internalLeading);
  }
  size_ = (REAL)em;
  unit_ = UnitPixel;
  valid_ = true;
}

Font::Font(HDC hdc, const LOGFONTA* lf) {
  if (!lf) {
    last_ = InvalidParameter;
    return;
  }
  LOGFONTW w;
  // The two record types have the same layout up to the face name, so that part is copied as bytes
  // and only the name needs converting.
  memcpy(&w, lf, offsetof(LOGFONTA, lfFaceName));
  memset(w.lfFaceName, 0, sizeof w.lfFaceName);
  // The length is bounded because a name may fill the array without a terminator.
  std::u16string face = platform::GbkToUtf16(std::string_view(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)));
  for (size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) w.lfFaceName[i] = face[i];
  FromLogFont(hdc, w);
}

Font::Font(HDC hdc, const LOGFONTW* lf) {
  if (!lf) {
    last_ = InvalidParameter;
    return;
  }
  FromLogFont(hdc, *lf);
}

Font::Font(HDC hdc, const HFONT hfont) {
  LOGFONTW lf{};
  if (!hfont || GetObjectW(hfont, sizeof lf, &lf) == 0) {
    last_ = InvalidParameter;
    return;
  }
  FromLogFont(hdc, lf);
}

Font::Font(HDC hdc) {
  HFONT f = static_cast<HFONT>(GetCurrentObject(hdc, OBJ_FONT));
  LOGFONTW lf{};
  if (!f || GetObjectW(f, sizeof lf, &lf) == 0) {
    last_ = InvalidParameter;
    return;
  }
  FromLogFont(hdc, lf);
}

Font* Font::Clone() const {
  auto* f = new Font();
  if (!f) return nullptr;
  f->face_ = face_;
  f->size_ = size_;
  f->style_ = style_;
  f->unit_ = unit_;
  f->quality_ = quality_;
  f->valid_ = valid_;
  return f;
}

// A world unit counts as one pixel here, whatever the resolution.
REAL Font::EmPixels(REAL dpi) const { return (REAL)(size_ * (unit_ == UnitWorld ? 1 : UnitPixels(unit_, dpi, 1))); }

Status Font::GetLogFontW(const Graphics* g, LOGFONTW* lf) const {
  if (!g || !lf || !valid_) return last_ = InvalidParameter;
  *lf = MakeLogFont(face_, style_, EmPixels(g->GetDpiY()), quality_);
  lf->lfUnderline = (style_ & FontStyleUnderline) ? 1 : 0;
  lf->lfStrikeOut = (style_ & FontStyleStrikeout) ? 1 : 0;
  return Ok;
}

Status Font::GetLogFontA(const Graphics* g, LOGFONTA* lf) const {
  LOGFONTW w;
  Status s = GetLogFontW(g, &w);
  if (s != Ok) return s;
  memcpy(lf, &w, offsetof(LOGFONTA, lfFaceName));
  memset(lf->lfFaceName, 0, sizeof lf->lfFaceName);
  std::string face = platform::Utf16ToGbk(face_);
  // Cut on a whole character.
  size_t n = 0;
  while (n < face.size()) {
    // A byte from 0x81 up leads a two-byte GBK character. With sixteen such characters (32 bytes),
    // n reaches 30, the next step would make 32, over the limit of 31, and 30 bytes are copied.
    size_t step = ((unsigned char)face[n] >= 0x81 && n + 1 < face.size()) ? 2 : 1;
    if (n + step > LF_FACESIZE - 1) break;
    n += step;
  }
  memcpy(lf->lfFaceName, face.data(), n);
  return Ok;
}

Status Font::GetFamily(FontFamily* family) const {
  if (!family || !valid_) return last_ = InvalidParameter;
  family->name_ = face_;
  // No lookup is needed: the constructors have already replaced a missing face by the fallback.
  family->available_ = true;
  return Ok;
}

REAL Font::GetHeight(REAL dpi) const {
  if (!valid_ || !(dpi > 0)) return 0;
  auto f = platform::GetFontInstance(MakeLogFont(face_, style_, EmPixels(dpi), quality_));
  return (REAL)(f->m.height + f->m.externalLeading);
}

REAL Font::GetHeight(const Graphics* g) const {
  if (!g) {
    last_ = InvalidParameter;
    return 0;
  }
  const auto& st = GraphicsAccess::State(*g);
  Canvas* c = GraphicsAccess::GetCanvas(*g);
  // Pixels in one page unit, scale included. If a unit is 2 pixels and the scale is 2, a line of
  // 32 pixels measures 32 / 4 = 8.
  double unit = UnitPixels(st.pageUnit, g->GetDpiY(), c ? c->DisplayUnit() : 1) * st.pageScale;
  return (REAL)(GetHeight(g->GetDpiY()) / unit);
}

Status Font::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

// String formats.

StringFormat::StringFormat(INT formatFlags, LANGID) : flags_(formatFlags) {}

// Clone relies on this copy. It includes typographic_, which has no setter, so a clone of the
// typographic format keeps that behaviour. A null source leaves the defaults and records
// InvalidParameter.
StringFormat::StringFormat(const StringFormat* f) {
  if (!f) {
    last_ = InvalidParameter;
    return;
  }
  flags_ = f->flags_;
  align_ = f->align_;
  lineAlign_ = f->lineAlign_;
  trimming_ = f->trimming_;
  hotkey_ = f->hotkey_;
  typographic_ = f->typographic_;
}

const StringFormat* StringFormat::GenericDefault() {
  static const StringFormat* f = new StringFormat();
  return f;
}

const StringFormat* StringFormat::GenericTypographic() {
  // Built once and then shared; a caller who wants different settings should change a clone.
  static const StringFormat* f = [] {
    auto* s = new StringFormat(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
    s->trimming_ = StringTrimmingNone;
    s->typographic_ = true;
    return s;
  }();
  return f;
}

// Replaces the whole set of flags, so to add one, combine it with GetFormatFlags first.
Status StringFormat::SetFormatFlags(INT flags) {
  flags_ = flags;
  return Ok;
}

Status StringFormat::SetAlignment(StringAlignment a) {
  // A value out of range leaves the old alignment in force.
  if (a < StringAlignmentNear || a > StringAlignmentFar) return last_ = InvalidParameter;
  align_ = a;
  return Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment a) {
  if (a < StringAlignmentNear || a > StringAlignmentFar) return last_ = InvalidParameter;
  lineAlign_ = a;
  return Ok;
}

Status StringFormat::SetTrimming(StringTrimming t) {
  if (t < StringTrimmingNone || t > StringTrimmingEllipsisPath) return last_ = InvalidParameter;
  trimming_ = t;
  return Ok;
}

Status StringFormat::SetHotkeyPrefix(INT prefix) {
  if (prefix < HotkeyPrefixNone || prefix > HotkeyPrefixHide) return last_ = InvalidParameter;
  hotkey_ = prefix;
  return Ok;
}

Status StringFormat::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

}  // namespace Gdiplus
