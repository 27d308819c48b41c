// The skin class: cached property queries, part sizes and themed text. The
// backgrounds themselves are the schema's drawing (skin_schema_draw.cpp).
#include "toolkit/skin/skin_class.h"

#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_schema_internal.h"
#include "toolkit/skin/skin_vocabulary.h"

using skin_schema::AddClamped;
using skin_schema::BoundedMargins;
using skin_schema::SubClamped;

namespace {

// CacheKey packs three numbers into one UINT: the property id in the bits below 0x4000, the part
// times 0x4000 and the state from bit 20 up. The fields stay apart only while property ids are
// below 0x4000 and parts below 64. Part 64 with state 0 would give 0x100000, the same as part 0
// with state 1.
constexpr UINT kPartFactor = 0x4000;
constexpr UINT kStateShift = 20;
constexpr COLORREF kNoColor = (COLORREF)-1;

}  // namespace

// The schema pointer is borrowed and never deleted here. It may be null, in which case every
// getter answers its default.
CKTSkinManagerClass::CKTSkinManagerClass(CKTSkinManagerSchema* schema, const CString& className, int classCode)
    : m_pSchema(schema), m_strClassName(className), m_nClassCode(classCode) {
  m_mapPropertyCache.reserve(199);
}

CKTSkinManagerClass::~CKTSkinManagerClass() = default;

UINT CKTSkinManagerClass::CacheKey(int part, int state, int propertyId) {
  return (UINT)propertyId + (UINT)part * kPartFactor + ((UINT)state << kStateShift);
}

// The property cache holds pointers into the schema's own values, so it has to be emptied before
// values read anew are asked for. The background image map is not touched here; GetBackgroundImage
// drops it once it sees another generation in m_images.
void CKTSkinManagerClass::ResetCaches() {
  m_mapPropertyCache.clear();
  m_images.RemoveAll();  // and with them the background images found
}

// The kind is not part of the key, so a cached entry may have been stored by a query for another
// kind. That is why a hit is checked against the kind again at the end. A property the schema does
// not have is stored as null, which spares the schema the same search at the next paint.
const CKTSkinManagerSchemaProperty* CKTSkinManagerClass::FindProperty(int part, int state, int propertyId, int kind) {
  const UINT key = CacheKey(part, state, propertyId);
  auto it = m_mapPropertyCache.find(key);
  const CKTSkinManagerSchemaProperty* p = nullptr;
  if (it != m_mapPropertyCache.end()) {
    p = it->second;
  } else {
    p = m_pSchema ? m_pSchema->GetProperty(m_nClassCode, part, state, propertyId) : nullptr;
    // A value of another kind is not remembered: the next query asks again.
    if (p && p->m_nKind != kind) return nullptr;
    m_mapPropertyCache.emplace(key, p);
  }
  return (p && p->m_nKind == kind) ? p : nullptr;
}

// A null default becomes an empty string. A value that is found but carries no text also answers
// empty, not the default.
CString CKTSkinManagerClass::GetThemeString(int part, int state, int propertyId, LPCTSTR defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValueText);
  if (!p) return CString(defaultValue ? defaultValue : "");
  return CString(p->m_value.text ? p->m_value.text : "");
}

int CKTSkinManagerClass::GetThemeInt(int part, int state, int propertyId, int defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValueInt);
  return p ? p->m_value.number : defaultValue;
}

BOOL CKTSkinManagerClass::GetThemeBool(int part, int state, int propertyId, BOOL defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValueBool);
  return p ? p->m_value.number : defaultValue;
}

COLORREF CKTSkinManagerClass::GetThemeColor(int part, int state, int propertyId, COLORREF defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValueColor);
  if (!p) return defaultValue;
  // The filter works on a local copy, so the value in the schema stays as it was read and is not
  // filtered twice by repeated queries.
  COLORREF c = (COLORREF)p->m_value.number;
  if (CKTSkinManager* manager = m_pSchema ? m_pSchema->GetManager() : nullptr) manager->ApplyColorFilter(c);
  return c;
}

RECT CKTSkinManagerClass::GetThemeRect(int part, int state, int propertyId, const RECT& defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValueRect);
  return p ? p->m_value.rect : defaultValue;
}

int CKTSkinManagerClass::GetThemeEnumValue(int part, int state, int propertyId, int defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValueEnum);
  return p ? p->m_value.number : defaultValue;
}

POINT CKTSkinManagerClass::GetThemePosition(int part, int state, int propertyId, POINT defaultValue) {
  const CKTSkinManagerSchemaProperty* p = FindProperty(part, state, propertyId, ktSkinValuePosition);
  return p ? p->m_value.position : defaultValue;
}

BOOL CKTSkinManagerClass::DrawThemeBackground(CDC* pDC, int part, int state, const RECT* pRect) {
  return m_pSchema ? m_pSchema->DrawThemeBackground(pDC, this, part, state, pRect) : FALSE;
}

// A part with a glyph takes IMAGEFILE even when it also names a selection by size. Both enum
// defaults are the "none" values, so a part that sets neither is plain.
CString CKTSkinManagerClass::GetBackgroundImageFile(int part, int state) {
  const bool plain = GetThemeEnumValue(part, state, TMT_IMAGESELECTTYPE, ktSkinSelectNone) == ktSkinSelectNone ||
                     GetThemeEnumValue(part, state, TMT_GLYPHTYPE, ktSkinGlyphNone) != ktSkinGlyphNone;
  if (plain) return GetThemeString(part, state, TMT_IMAGEFILE, "");
  CString file = GetThemeString(part, state, TMT_IMAGEFILE1, "");
  if (file.IsEmpty()) file = GetThemeString(part, state, TMT_IMAGEFILE, "");
  return file;
}

CKTSkinImage* CKTSkinManagerClass::GetImage(LPCTSTR fileName) {
  return m_images.GetImage(m_pSchema ? m_pSchema->GetResourceFile() : nullptr, fileName);
}

CKTSkinImage* CKTSkinManagerClass::GetBackgroundImage(int part, int state) {
  // The map holds image pointers handed out by m_images. This check has to come before the lookup,
  // or a pointer from an earlier generation could be returned.
  if (m_nBackgroundGeneration != m_images.GetGeneration()) {
    m_mapBackgroundImage.clear();
    m_nBackgroundGeneration = m_images.GetGeneration();
  }
  const UINT key = CacheKey(part, state, 0);
  auto it = m_mapBackgroundImage.find(key);
  if (it != m_mapBackgroundImage.end()) return it->second;
  const CString file = GetBackgroundImageFile(part, state);
  CKTSkinImage* image = file.IsEmpty() ? nullptr : GetImage(file);
  // An image that failed to load is tried again next time, as GetImage does.
  if (image || file.IsEmpty()) m_mapBackgroundImage.emplace(key, image);
  return image;
}

// A count below one is taken as one, which keeps the division valid. An image of 60 x 20 with five
// frames gives 12 x 20 in the horizontal layout and 60 x 4 in the vertical one. A remainder is
// dropped, so 62 pixels also give frames of 12.
CSize CKTSkinManagerClass::GetFrameSize(CKTSkinImage* image, int part, int state) {
  if (!image) return CSize(0, 0);
  int count = GetThemeInt(part, state, TMT_IMAGECOUNT, 1);
  if (count < 1) count = 1;
  CSize size = image->GetExtent();
  if (GetThemeEnumValue(part, state, TMT_IMAGELAYOUT, ktSkinLayoutHorizontal) == ktSkinLayoutHorizontal)
    size.cx /= count;
  else
    size.cy /= count;
  return size;
}

// Both the file name and the loaded image are needed even for the draw size, since true-size and
// uniform parts are measured by their frame.
BOOL CKTSkinManagerClass::GetThemePartSize(int part, int state, const RECT* pRect, int sizeKind, SIZE* pSize) {
  if (GetThemeEnumValue(part, state, TMT_BGTYPE, ktSkinBackgroundImage) != ktSkinBackgroundImage) return FALSE;
  const CString file = GetBackgroundImageFile(part, state);
  if (file.IsEmpty()) return FALSE;
  CKTSkinImage* image = GetImage(file);
  if (!image || !pSize) return FALSE;
  const CSize frame = GetFrameSize(image, part, state);
  if (sizeKind == ktSkinPartSizeTrue) {
    *pSize = frame;
  } else if (sizeKind == ktSkinPartSizeDraw) {
    if (GetThemeEnumValue(part, state, TMT_SIZINGTYPE, ktSkinSizingStretch) == ktSkinSizingTrueSize) {
      *pSize = frame;
    } else {
      *pSize = pRect ? SIZE{pRect->right - pRect->left, pRect->bottom - pRect->top} : SIZE{0, 0};
      // Uniform sizing keeps the height and derives the width from the frame's proportions: a
      // rectangle of 40 x 26 with a 13 x 13 frame gives 26 x 26. A wide frame of 20 x 10 gives 52
      // x 26, wider than the rectangle. A frame without height is skipped, as it has no
      // proportion.
      if (GetThemeBool(part, state, TMT_UNIFORMSIZING, FALSE) && frame.cy != 0)
        pSize->cx = MulDiv(pSize->cy, frame.cx, frame.cy);
    }
  }
  return TRUE;
}

BOOL CKTSkinManagerClass::DrawThemeText(CDC* pDC, int part, int state, const CString& text, UINT format,
                                        const RECT* pRect) {
  // The test is needed here as well as in the overload below, because the default colour is read
  // from the DC before that overload is called.
  if (!pDC || !pRect) return FALSE;
  return DrawThemeText(pDC, part, state, text, format, pRect,
                       GetThemeColor(part, state, TMT_TEXTCOLOR, pDC->GetTextColor()));
}

BOOL CKTSkinManagerClass::DrawThemeText(CDC* pDC, int part, int state, const CString& text, UINT format,
                                        const RECT* pRect, COLORREF textColor) {
  if (!pDC || !pRect) return FALSE;
  // The background mode and the text colour set here stay in the DC after the call; a caller that
  // needs the old ones has to save and restore them.
  pDC->SetBkMode(TRANSPARENT);
  // Only the left and right caption margins count.
  const RECT margins = BoundedMargins(GetThemeRect(part, state, TMT_CAPTIONMARGINS, RECT{0, 0, 0, 0}), *pRect);
  RECT rc = *pRect;
  rc.left = AddClamped(rc.left, margins.left);
  rc.right = SubClamped(rc.right, margins.right);
  // Centring is added to the caller's flags. Any other alignment value leaves the format as the
  // caller gave it.
  if (GetThemeEnumValue(part, state, TMT_CONTENTALIGNMENT, 0) == 1) format |= DT_CENTER;
  pDC->SetTextColor(textColor);
  // Margins that leave no room leave nothing to draw.
  if (rc.left >= rc.right) return TRUE;
  if (GetThemeEnumValue(part, state, TMT_TEXTSHADOWTYPE, ktSkinShadowNone) == ktSkinShadowSingle) {
    POINT offset = GetThemePosition(part, state, TMT_TEXTSHADOWOFFSET, POINT{0, 0});
    // With no offset the shadow would lie exactly under the text, so it is not drawn.
    if (offset.x != 0 || offset.y != 0) {
      // A shadow further off than the text's own size is as far as one.
      const int w = rc.right - rc.left, h = std::max(0, SubClamped(rc.bottom, rc.top));
      // std::clamp needs a low bound that is not above the high one. The width is positive after
      // the return above, and the height is held at zero or more where it is computed. For a text
      // area of 50 x 14, an offset of (80, 2) becomes (50, 2).
      offset.x = std::clamp<LONG>(offset.x, -w, w);
      offset.y = std::clamp<LONG>(offset.y, -h, h);
      pDC->SetTextColor(GetThemeColor(part, state, TMT_TEXTSHADOWCOLOR, kNoColor));
      RECT shadow = {AddClamped(rc.left, offset.x), AddClamped(rc.top, offset.y), AddClamped(rc.right, offset.x),
                     AddClamped(rc.bottom, offset.y)};
      // The shadow goes first so that the text lies over it, and the text colour is put back
      // before the second drawing.
      pDC->DrawText(text, &shadow, format);
      pDC->SetTextColor(textColor);
    }
  }
  pDC->DrawText(text, &rc, format);
  return TRUE;
}
