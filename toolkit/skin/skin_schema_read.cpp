// Reading a scheme text into the schema. Lines are read through the package
// reader; ';' starts a comment; every line is upper-cased; "[Class.Part(State)]"
// starts a section and "Name = value" lines under a recognised section store
// a value parsed by the property's kind. Nothing in the text stops the
// reading: what is not understood is left out, and numbers that do not parse
// count as 0. Every value is parsed with bounded reads.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/mbcs.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_schema_internal.h"
#include "toolkit/skin/skin_vocabulary.h"

using namespace skin_schema;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

const char* SkipBlanks(const char* p) {
  while (*p && IsBlank(*p)) ++p;
  return p;
}

// A number at p (leading blanks allowed) in `base`, clamped to int; false
// (and p unchanged) when there is none.
bool ReadNumber(const char*& p, int base, long* out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(p, &end, base);
  if (end == p) return false;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *out = (long)v;
  p = end;
  return true;
}

// At most `max` bytes of text[0, n), never splitting a double-byte
// character.
size_t BoundedLength(const char* text, size_t n, size_t max) {
  size_t i = 0;
  while (i < n) {
    const size_t step = (IsDBCSLeadByte((BYTE)text[i]) && i + 1 < n) ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

LPSTR CopyText(const char* text) {
  const size_t n = std::strlen(text);
  LPSTR copy = new (std::nothrow) char[n + 1];
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// "face, points, style": the face up to the first ',' (cut to what a
// LOGFONT holds), the size in points, and a style word of which only
// "BOLD" means anything. Whatever is missing keeps its zero.
LOGFONT* ParseFont(const char* value) {
  LOGFONT* font = new (std::nothrow) LOGFONT;
  if (!font) return nullptr;
  std::memset(font, 0, sizeof *font);
  long points = 0;
  char style[kStyleWordMax + 1] = {};
  const char* p = value;
  const size_t faceLength = std::strcspn(p, ",");
  if (faceLength > 0) {
    const size_t kept = BoundedLength(p, faceLength, kFaceNameMax);
    std::memcpy(font->lfFaceName, p, kept);
    p += faceLength;
    if (*p == ',') {
      p = SkipBlanks(p + 1);
      if (ReadNumber(p, 10, &points) && *p == ',') {
        p = SkipBlanks(p + 1);
        size_t word = 0;
        while (p[word] && !IsBlank(p[word])) ++word;
        std::memcpy(style, p, BoundedLength(p, word, kStyleWordMax));
      }
    }
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  font->lfCharSet = (BYTE)(screen ? GetTextCharset(screen) : DEFAULT_CHARSET);
  if (screen) ReleaseDC(nullptr, screen);
  font->lfWeight = SameName(style, "BOLD") ? kBoldWeight : kNormalWeight;
  font->lfHeight = -MulDiv((int)points, dpi, kPointsPerInch);
  return font;
}

}  // namespace

// ---- Values ----

void CKTSkinManagerSchemaProperty::ClearValue() {
  if (m_nKind == ktSkinValueText) delete[] m_value.text;
  if (m_nKind == ktSkinValueFont) delete m_value.font;
  std::memset(&m_value, 0, sizeof m_value);
  m_nKind = ktSkinValueNone;
}

bool CKTSkinManagerSchemaProperty::IsEqual(const CKTSkinManagerSchemaProperty& other) const {
  if (m_nKind != other.m_nKind) return false;
  switch (m_nKind) {
    case ktSkinValueText:
      return SameName(m_value.text ? m_value.text : "", other.m_value.text ? other.m_value.text : "");
    case ktSkinValueInt:
    case ktSkinValueBool:
    case ktSkinValueColor:
    case ktSkinValueEnum:
      return m_value.number == other.m_value.number;
    case ktSkinValueRect:
      return std::memcmp(&m_value.rect, &other.m_value.rect, sizeof m_value.rect) == 0;
    case ktSkinValueFont:
      if (!m_value.font || !other.m_value.font) return m_value.font == other.m_value.font;
      return std::memcmp(m_value.font, other.m_value.font, sizeof(LOGFONT)) == 0;
    case ktSkinValuePosition:
      return m_value.position.x == other.m_value.position.x && m_value.position.y == other.m_value.position.y;
    default:
      return true;
  }
}

CKTSkinManagerSchemaProperty* CKTSkinManagerSchemaProperty::Create(LPCTSTR name, int kind, LPCTSTR value) {
  if (!value) value = "";
  CKTSkinManagerSchemaProperty* prop = new (std::nothrow) CKTSkinManagerSchemaProperty;
  if (!prop) return nullptr;
  const char* p = value;
  long a = 0, b = 0, c = 0, d = 0;
  switch (kind) {
    case ktSkinValueText:
      prop->m_value.text = CopyText(value);
      if (!prop->m_value.text) {
        delete prop;
        return nullptr;
      }
      break;
    case ktSkinValueInt:
      ReadNumber(p, 10, &a);
      prop->m_value.number = (int)a;
      break;
    case ktSkinValueBool:
      prop->m_value.number = SameName(value, "TRUE") ? 1 : 0;
      break;
    case ktSkinValueColor:
      // Three numbers (any base) apart by blanks: red, green, blue.
      if (ReadNumber(p, 0, &a) && ReadNumber(p = SkipBlanks(p), 0, &b)) ReadNumber(p = SkipBlanks(p), 0, &c);
      prop->m_value.number = (int)RGB(a & 0xFF, b & 0xFF, c & 0xFF);
      break;
    case ktSkinValueRect:
      // Written left, right, top, bottom.
      if (ReadNumber(p, 10, &a) && *p == ',' && ReadNumber(++p, 10, &b) && *p == ',' && ReadNumber(++p, 10, &c) &&
          *p == ',')
        ReadNumber(++p, 10, &d);
      prop->m_value.rect = RECT{(LONG)a, (LONG)c, (LONG)b, (LONG)d};
      break;
    case ktSkinValueFont:
      prop->m_value.font = ParseFont(value);
      if (!prop->m_value.font) {
        delete prop;
        return nullptr;
      }
      break;
    case ktSkinValueEnum:
      prop->m_value.number = CKTSkinManagerSchema::GetEnumCode(name, value);
      break;
    case ktSkinValuePosition:
      if (ReadNumber(p, 0, &a) && *p == ',') ReadNumber(++p, 0, &b);
      prop->m_value.position = POINT{(LONG)a, (LONG)b};
      break;
    default:
      delete prop;
      return nullptr;
  }
  prop->m_nKind = kind;
  return prop;
}

// ---- Sections ----

UINT CKTSkinManagerSchema::GetSectionKey(LPCTSTR sectionName) {
  CString name = sectionName ? sectionName : "";
  // Application-specific sections ("App::Window") are not the skin's.
  if (!name.IsEmpty() && name.Find(':') >= 0) return 0;
  name.Remove(' ');
  CString state;
  const int open = name.Find('(');
  if (open >= 0) {
    const int stateLength = name.GetLength() - open - 2;  // up to, not including, the last character
    if (stateLength > 0) state = name.Mid(open + 1, stateLength);
    name = name.Left(open);
  }
  CString className = name, part;
  const int dot = name.Find('.');
  if (dot >= 0) {
    className = name.Left(dot);
    part = name.Mid(dot + 1);
  }
  int partCode = 0, stateCode = 0;
  if (!part.IsEmpty() && (partCode = GetPartCode(className, part)) == 0) return 0;
  if (!state.IsEmpty() && (stateCode = GetStateCode(part.IsEmpty() ? className : part, state)) == 0) return 0;
  const int classCode = GetClassCode(className);
  if (classCode == 0) return 0;
  return MakeKey(classCode, partCode, stateCode, 0);
}

// ---- Reading ----

void CKTSkinManagerSchema::RemoveAllProperties() { m_mapProperties.clear(); }

void CKTSkinManagerSchema::StoreProperty(UINT key, int propertyId, CKTSkinManagerSchemaProperty* value) {
  m_mapProperties.erase(key);
  if (!value) return;
  value->m_nPropertyId = propertyId;
  m_mapProperties[key].reset(value);
}

void CKTSkinManagerSchema::ReadLine(CString line, UINT& keyBase) {
  line.TrimLeft();
  const int comment = line.Find(';');
  if (comment == 0) return;
  if (comment > 0) line = line.Left(comment);
  if (line.IsEmpty()) return;
  line.MakeUpper();

  if (line[0] == '[') {
    const int length = line.GetLength();
    keyBase = GetSectionKey(length > 2 ? line.Mid(1, length - 2) : CString());
    return;
  }
  const int equals = line.Find('=');
  if (keyBase == 0 || equals <= 0) return;
  CString name = line.Left(equals);
  name.TrimRight();
  int kind = 0;
  const int propertyId = GetPropertyCode(name, &kind);
  if (propertyId == 0 || kind == 0) return;
  CString value = line.Mid(equals + 1);
  value.Trim();
  StoreProperty(keyBase + (UINT)propertyId, propertyId, CKTSkinManagerSchemaProperty::Create(name, kind, value));
}

HRESULT CKTSkinManagerSchema::ReadProperties() {
  RemoveAllProperties();
  // The class objects cache values and images of the previous reading.
  for (auto& entry : m_mapClasses) entry.second->ResetCaches();
  if (m_pResourceFile) {
    UINT keyBase = 0;
    CString line;
    while (m_pResourceFile->ReadString(line)) ReadLine(line, keyBase);
  }
  // ALPHALEVEL 255: the package's 32-bit images are premultiplied already.
  int alphaLevel = 0;
  m_bPremultiplyImages =
      !(GetIntProperty(ktSkinClassDocumentation, 0, 0, TMT_ALPHALEVEL, alphaLevel) == S_OK && alphaLevel == 255);
  if (m_pResourceFile) m_pResourceFile->SetPremultiplyImages(m_bPremultiplyImages);
  return S_OK;
}
