// Compiled alone: file-local names it shares with another file of its folder.
// The schema's drawing of part backgrounds: an image frame (stretched,
// tiled or at its true size, keyed or blended, with an image glyph on top),
// a border fill, or nothing. Every value comes from the class object's
// cached look-ups, with the defaults listed in kDefault* below.
#include <algorithm>

#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_schema_internal.h"
#include "toolkit/skin/skin_vocabulary.h"

using skin_schema::AddClamped;
using skin_schema::BoundedMargins;
using skin_schema::Clamped;
using skin_schema::Deflated;

namespace {

constexpr COLORREF kNoColor = (COLORREF)-1;
constexpr COLORREF kDefaultTransparentColor = RGB(255, 0, 255);
constexpr int kDefaultImageCount = 1;
constexpr int kDefaultBorderSize = 1;
constexpr RECT kNoMargins = {0, 0, 0, 0};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The WINDOW frame pieces draw their centre even when BORDERONLY is set.
bool IsWindowFramePiece(const CKTSkinManagerClass* skinClass, int part) {
  return skinClass->GetClassCode() == ktSkinClassWindow && part >= WP_FRAMELEFT && part <= WP_SMALLFRAMEBOTTOM;
}

int ImageCount(CKTSkinManagerClass* skinClass, int part, int state) {
  return std::max(1, skinClass->GetThemeInt(part, state, TMT_IMAGECOUNT, kDefaultImageCount));
}

bool IsHorizontalLayout(CKTSkinManagerClass* skinClass, int part, int state) {
  return skinClass->GetThemeEnumValue(part, state, TMT_IMAGELAYOUT, ktSkinLayoutHorizontal) == ktSkinLayoutHorizontal;
}

// The source rectangle of the frame a state shows: frame state - 1 along
// the layout; states below 1 or beyond the count show the first frame.
RECT FrameSource(CSize frame, int state, int count, bool horizontal) {
  const int index = (state >= 1 && state <= count) ? state - 1 : 0;
  if (horizontal) return RECT{index * frame.cx, 0, (index + 1) * frame.cx, frame.cy};
  return RECT{0, index * frame.cy, frame.cx, (index + 1) * frame.cy};
}

// A part's image, with how its frames lie.
struct PartImage {
  CKTSkinImage* image = nullptr;
  int count = 1;
  bool horizontal = true;
  CSize frame;
  RECT FrameOf(int state) const { return FrameSource(frame, state, count, horizontal); }
};

PartImage PartImageOf(CKTSkinManagerClass* skinClass, int part, int state, CKTSkinImage* image) {
  PartImage p;
  p.image = image;
  if (!p.image) return p;
  p.count = ImageCount(skinClass, part, state);
  p.horizontal = IsHorizontalLayout(skinClass, part, state);
  p.frame = skinClass->GetFrameSize(p.image, part, state);
  return p;
}

// The key colour of a plain image whose part asks for transparency through
// `flag` (TRANSPARENT or GLYPHTRANSPARENT); none for alpha images.
COLORREF KeyColor(CKTSkinManagerClass* skinClass, int part, int state, const CKTSkinImage* image, int flag) {
  if (image->IsAlphaImage() || !skinClass->GetThemeBool(part, state, flag, FALSE)) return kNoColor;
  return skinClass->GetThemeColor(part, state, TMT_TRANSPARENTCOLOR, kDefaultTransparentColor);
}

void FillBand(CDC* pDC, int left, int top, int right, int bottom, COLORREF color) {
  const RECT band = {left, top, right, bottom};
  if (band.right > band.left && band.bottom > band.top) pDC->FillSolidRect(&band, color);
}

void DrawBorderFill(CDC* pDC, CKTSkinManagerClass* skinClass, int part, int state, RECT r) {
  // A border wider than the rectangle is as good as one as wide.
  const int b = std::min(skinClass->GetThemeInt(part, state, TMT_BORDERSIZE, kDefaultBorderSize),
                         std::max(Width(r), Height(r)));
  const COLORREF border = skinClass->GetThemeColor(part, state, TMT_BORDERCOLOR, kNoColor);
  const COLORREF fill = skinClass->GetThemeColor(part, state, TMT_FILLCOLOR, kNoColor);
  if (b > 0 && border != kNoColor) {
    FillBand(pDC, r.left, r.top, r.right, r.top + b, border);
    FillBand(pDC, r.left, r.bottom - b, r.right, r.bottom, border);
    FillBand(pDC, r.left, r.top + b, r.left + b, r.bottom - b, border);
    FillBand(pDC, r.right - b, r.top + b, r.right, r.bottom - b, border);
    r.left += b;
    r.top += b;
    r.right -= b;
    r.bottom -= b;
  }
  if (fill != kNoColor && !skinClass->GetThemeBool(part, state, TMT_BORDERONLY, FALSE)) FillBand(pDC, r.left, r.top, r.right, r.bottom, fill);
}

// The glyph image chosen by size: the largest of IMAGEFILE5 .. IMAGEFILE2
// whose frame fits the glyph rectangle, else IMAGEFILE1 (else IMAGEFILE).
// Empty when a named candidate cannot be loaded.
CString ChooseImageBySize(CKTSkinManagerClass* skinClass, int part, int state, const RECT& glyph) {
  static const int kCandidates[] = {TMT_IMAGEFILE5, TMT_IMAGEFILE4, TMT_IMAGEFILE3, TMT_IMAGEFILE2, TMT_IMAGEFILE1};
  for (int property : kCandidates) {
    const CString name = skinClass->GetThemeString(part, state, property, "");
    if (name.IsEmpty()) continue;
    const CSize frame = skinClass->GetFrameSize(skinClass->GetImage(name), part, state);
    if (frame.cx == 0 && frame.cy == 0) return CString();
    if (property == TMT_IMAGEFILE1 || (frame.cx <= Width(glyph) && frame.cy <= Height(glyph))) return name;
  }
  return skinClass->GetThemeString(part, state, TMT_IMAGEFILE, "");
}

// An image glyph at its true size, centred in the rectangle less the
// content margins (never above its top).
BOOL DrawGlyph(CDC* pDC, CKTSkinManagerClass* skinClass, int part, int state, const RECT& rect) {
  const RECT content = BoundedMargins(skinClass->GetThemeRect(part, state, TMT_CONTENTMARGINS, kNoMargins), rect);
  const RECT glyph = Deflated(rect, content);
  const CString file = skinClass->GetThemeEnumValue(part, state, TMT_IMAGESELECTTYPE, ktSkinSelectNone) ==
                               ktSkinSelectBySize
                           ? ChooseImageBySize(skinClass, part, state, glyph)
                           : skinClass->GetThemeString(part, state, TMT_GLYPHIMAGEFILE, "");
  const PartImage glyphImage = PartImageOf(skinClass, part, state, file.IsEmpty() ? nullptr : skinClass->GetImage(file));
  if (!glyphImage.image) return FALSE;
  const CSize frame = glyphImage.frame;
  const int x = Clamped(glyph.left + ((long long)glyph.right - glyph.left - frame.cx) / 2);
  const int y = Clamped(glyph.top + std::max(0LL, ((long long)glyph.bottom - glyph.top - frame.cy) / 2));
  const COLORREF key = KeyColor(skinClass, part, state, glyphImage.image, TMT_GLYPHTRANSPARENT);
  glyphImage.image->SetMirrorAllowed(skinClass->GetThemeBool(part, state, TMT_MIRRORIMAGE, TRUE));
  glyphImage.image->DrawImage(pDC, RECT{x, y, AddClamped(x, frame.cx), AddClamped(y, frame.cy)},
                              glyphImage.FrameOf(state), kNoMargins, key, ktSkinSizingTrueSize, FALSE);
  return TRUE;
}

}  // namespace

BOOL CKTSkinManagerSchema::DrawThemeBackground(CDC* pDC, CKTSkinManagerClass* skinClass, int part, int state,
                                               const RECT* pRect) {
  if (!pDC || !skinClass || !pRect) return FALSE;
  const int kind = skinClass->GetThemeEnumValue(part, state, TMT_BGTYPE, ktSkinBackgroundImage);
  if (kind == ktSkinBackgroundBorderFill) {
    DrawBorderFill(pDC, skinClass, part, state, *pRect);
    return TRUE;
  }
  if (kind != ktSkinBackgroundImage) return TRUE;

  const PartImage background = PartImageOf(skinClass, part, state, skinClass->GetBackgroundImage(part, state));
  CKTSkinImage* image = background.image;
  if (!image) return FALSE;
  const CSize frame = background.frame;
  const int sizing = skinClass->GetThemeEnumValue(part, state, TMT_SIZINGTYPE, ktSkinSizingStretch);

  RECT dest = *pRect;
  RECT margins = kNoMargins;
  if (sizing == ktSkinSizingTrueSize) {
    int w = frame.cx, h = frame.cy;
    if (skinClass->GetThemeInt(part, state, TMT_TRUESIZESTRETCHMARK, 0) > 0) {
      w = std::min(w, Width(*pRect));
      h = std::min(h, Height(*pRect));
    }
    dest.left = pRect->left + std::max(0, (Width(*pRect) - w) / 2);
    dest.top = pRect->top + std::max(0, (Height(*pRect) - h) / 2);
    if (skinClass->GetThemeEnumValue(part, state, TMT_VALIGN, ktSkinAlignTop) == ktSkinAlignBottom)
      dest.top = pRect->bottom - h;
    dest.right = dest.left + w;
    dest.bottom = dest.top + h;
  } else {
    margins = skinClass->GetThemeRect(part, state, TMT_SIZINGMARGINS, kNoMargins);
  }
  const COLORREF key = KeyColor(skinClass, part, state, image, TMT_TRANSPARENT);
  const BOOL borderOnly =
      !IsWindowFramePiece(skinClass, part) && skinClass->GetThemeBool(part, state, TMT_BORDERONLY, FALSE);

  image->SetMirrorAllowed(skinClass->GetThemeBool(part, state, TMT_MIRRORIMAGE, TRUE));
  image->CreateSolidRectArray(background.count, background.horizontal, margins);
  image->DrawImage(pDC, dest, background.FrameOf(state), margins, key, sizing, borderOnly);
  if (skinClass->GetThemeEnumValue(part, state, TMT_GLYPHTYPE, ktSkinGlyphNone) == ktSkinGlyphImage)
    DrawGlyph(pDC, skinClass, part, state, *pRect);
  return TRUE;
}
