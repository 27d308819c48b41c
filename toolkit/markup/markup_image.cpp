// The image element: loading the picture from its Source, sizing it by
// Stretch, and drawing it. The picture is loaded again at every measure.
#include "toolkit/markup/markup_image.h"

#include <algorithm>
#include <climits>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_shapes.h"

// Turns the Source text into an icon held through an image manager, and works out the size it is
// shown at. Measuring drives the work: MeasureContent calls LoadPicture, which replaces
// m_pImageManager and m_pIcon, and then ComputeSize, which reads the icon's dimensions.
// ArrangeContent and OnDraw use the icon the last measure left; without an icon the size is zero
// and nothing is drawn. A file or resource gets a private manager, while a command id uses the one
// from GetImageManager.
CKTMarkupDependencyProperty* CKTMarkupImage::m_pSourceProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupImage::m_pStretchProperty = nullptr;

namespace {

constexpr WCHAR kFilePrefix[] = u"file://";
constexpr WCHAR kResourcePrefix[] = u"res://";
// The lengths leave out the terminator and must change with the strings: they serve as compare
// length and as offset to the path or name.
constexpr int kFilePrefixLength = 7;
constexpr int kResourcePrefixLength = 6;
// Pixels of this colour are transparent in pictures without alpha.
constexpr COLORREF kPictureMask = RGB(0, 255, 0);
// The id a private manager keeps its one picture under.
constexpr UINT kPictureId = 0;
// A dimension above this counts as unbounded.
constexpr int kUnboundedLength = 32000;

bool StartsWith(LPCWSTR lpszText, LPCWSTR lpszPrefix, int nLength) { return wcsncmp(lpszText, lpszPrefix, nLength) == 0; }

// A decimal number after optional spaces and sign; FALSE for no digits or a
// number beyond 32 bits.
BOOL ReadDecimal(LPCWSTR p, long long* pValue) {
  while (*p == u' ' || *p == u'\t') ++p;
  const bool bNegative = *p == u'-';
  if (*p == u'-' || *p == u'+') ++p;
  if (*p < u'0' || *p > u'9') return FALSE;
  long long n = 0;
  while (*p >= u'0' && *p <= u'9') {
    n = n * 10 + (*p++ - u'0');
    // Tested after each digit, so n is at most 2147483647 before the next one and n * 10 + 9 fits
    // easily in 64 bits. Reading stops at the first other character and ignores the rest: "12abc"
    // gives 12.
    if (n > INT_MAX) return FALSE;
  }
  *pValue = bNegative ? -n : n;
  return TRUE;
}

// The file's last three characters are "ico" in any case.
bool IsIconFile(LPCWSTR lpszPath) {
  const size_t n = wcslen(lpszPath);
  return n >= 3 && KTMarkupNameEquals(lpszPath + n - 3, u"ico");
}

// Adds the whole bitmap as the manager's one picture; the bitmap is the
// caller's.
bool AddWholeBitmap(CKTImageManager* pManager, HBITMAP hBitmap, BOOL bAlpha) {
  const UINT id = kPictureId;
  // The handle is deleted below whether or not the manager took the picture, so callers must not
  // use it after this call.
  const BOOL bAdded = pManager->SetIconsFromBitmap(hBitmap, &id, 1, CSize(0, 0), 0, bAlpha);
  ::DeleteObject(hBitmap);
  return bAdded != FALSE;
}

}  // namespace

void CKTMarkupImage::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  // Source must affect measure, because the picture is loaded from MeasureContent and nowhere
  // else.
  m_pSourceProperty =
      DP::Register(u"Source", CKTMarkupString::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pStretchProperty = DP::Register(u"Stretch", CKTMarkupEnum::StaticType(), StaticType(),
                                    new MD(CreateEnum(kStretchNone), &KTConvertStretch, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupImage::~CKTMarkupImage() { ReleasePicture(); }

LPCWSTR CKTMarkupImage::GetSource() const {
  const CKTMarkupString* pSource = MarkupDynamicCast<CKTMarkupString>(GetValue(m_pSourceProperty));
  return pSource ? pSource->GetText() : nullptr;
}

void CKTMarkupImage::SetSource(LPCWSTR lpszSource) {
  SetValue(m_pSourceProperty, lpszSource ? CreateString(lpszSource) : nullptr);
}

int CKTMarkupImage::GetStretch() const { return KTMarkupEnumValue(GetValue(m_pStretchProperty), kStretchNone); }

void CKTMarkupImage::SetStretch(int nStretch) { SetValue(m_pStretchProperty, CreateEnum(nStretch)); }

// The icon is released while its manager is still referenced. Both pointers are cleared, so a
// repeated call does nothing.
void CKTMarkupImage::ReleasePicture() {
  if (m_pIcon) m_pIcon->InternalRelease();
  m_pIcon = nullptr;
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = nullptr;
}

void CKTMarkupImage::LoadPicture(int nWidth) {
  LPCWSTR lpszSource = GetSource();
  if (!lpszSource) return;
  ReleasePicture();

  CKTImageManager* pManager = nullptr;
  CKTImageManagerIcon* pIcon = nullptr;
  if (StartsWith(lpszSource, kFilePrefix, kFilePrefixLength)) {
    LPCWSTR lpszPath = lpszSource + kFilePrefixLength;
    const CKTWideToAnsi path(lpszPath);
    pManager = new CKTImageManager;
    pManager->SetMaskColor(kPictureMask);
    if (IsIconFile(lpszPath)) {
      pManager->SetIconFromIcoFile(path, kPictureId, CSize(0, 0), 0);
    } else {
      BOOL bAlpha = FALSE;
      // If loading fails the manager stays without a picture; GetImage is still asked, and its
      // result is tested for null at the end.
      if (HBITMAP hBitmap = LoadBitmapFromFile(path, &bAlpha)) AddWholeBitmap(pManager, hBitmap, bAlpha);
    }
    pIcon = pManager->GetImage(kPictureId, nWidth);
  } else if (StartsWith(lpszSource, kResourcePrefix, kResourcePrefixLength)) {
    LPCWSTR lpszName = lpszSource + kResourcePrefixLength;
    const CKTWideToAnsi name(lpszName);
    // This points into the buffer owned by name, which therefore has to live until the last load
    // call below.
    LPCTSTR lpszResource = name;
    // "#300" selects resource 300; "#0", "#70000" and "#abc" leave the pointer null, which skips
    // loading.
    if (*lpszName == u'#') {
      long long nNumber = 0;
      // A resource number is 16 bits wide; anything else names nothing.
      lpszResource = ReadDecimal(lpszName + 1, &nNumber) && nNumber > 0 && nNumber <= 0xFFFF
                         ? MAKEINTRESOURCE((WORD)nNumber)
                         : nullptr;
    }
    pManager = new CKTImageManager;
    pManager->SetMaskColor(kPictureMask);
    if (lpszResource) {
      BOOL bAlpha = FALSE;
      HBITMAP hBitmap = LoadBitmapResource(AfxGetResourceHandle(), lpszResource, &bAlpha);
      // The second attempt names no module. Only when both find no bitmap is the resource loaded
      // as an icon.
      if (!hBitmap) hBitmap = LoadBitmapResource(lpszResource, &bAlpha);
      if (hBitmap)
        AddWholeBitmap(pManager, hBitmap, bAlpha);
      else
        pManager->SetIconsFromResource(lpszResource, kPictureId, CSize(0, 0), 0);
    }
    pIcon = pManager->GetImage(kPictureId, nWidth);
  } else {
    long long nCommand = 0;
    if (ReadDecimal(lpszSource, &nCommand) && nCommand > 0) {
      pManager = GetImageManager();
      // This manager is not created here, so it needs a reference of its own to balance the
      // release in ReleasePicture.
      pManager->InternalAddRef();
      pIcon = pManager->GetImage((UINT)nCommand, nWidth);
    }
  }
  m_pImageManager = pManager;
  if (pIcon) pIcon->InternalAddRef();
  m_pIcon = pIcon;
}

SIZE CKTMarkupImage::ComputeSize(int cx, int cy) const {
  if (!m_pIcon) return {0, 0};
  const int w = m_pIcon->GetWidth(), h = m_pIcon->GetHeight();
  // An empty picture would make the scale factors below divide by zero.
  if (w == 0 || h == 0) return {w, h};
  const bool bWidthBounded = cx <= kUnboundedLength, bHeightBounded = cy <= kUnboundedLength;
  const int nStretch = GetStretch();
  if (nStretch == kStretchNone || (!bWidthBounded && !bHeightBounded)) return {w, h};
  // For a 200 x 100 picture in 100 x 100, sx is 0.5 and sy is 1. Uniform takes 0.5 and gives 100 x
  // 50, UniformToFill takes 1 and gives 200 x 100, and a stretch with separate factors gives 100 x
  // 100. With one side unbounded, the bounded side sets both factors whatever the stretch.
  double sx = (double)cx / w, sy = (double)cy / h;
  if (!bWidthBounded) {
    sx = sy;
  } else if (!bHeightBounded) {
    sy = sx;
  } else if (nStretch == kStretchUniform) {
    sx = sy = std::min(sx, sy);
  } else if (nStretch == kStretchUniformToFill) {
    sx = sy = std::max(sx, sy);
  }
  // Converting a double outside the int range is undefined in C++, so the product is clamped
  // first.
  auto toInt = [](double v) { return (int)std::clamp(v, (double)INT_MIN, (double)INT_MAX); };
  return {toInt(w * sx), toInt(h * sy)};
}

SIZE CKTMarkupImage::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  // Loading has to come first, since ComputeSize reads the new icon.
  LoadPicture(cx);
  return ComputeSize(cx, cy);
}

SIZE CKTMarkupImage::ArrangeContent(int cx, int cy) { return ComputeSize(cx, cy); }

void CKTMarkupImage::OnDraw(CKTMarkupDrawingContext* pDC) {
  if (!m_pIcon) return;
  HDC hDC = pDC->GetDC();
  // The icon is scaled here to the rendered size, with its corner at the context's origin.
  m_pIcon->DrawAtSize(CDC::FromHandle(hDC), CPoint(0, 0), CSize(m_szRender.cx, m_szRender.cy));
  pDC->ReleaseDC(hDC);
}
