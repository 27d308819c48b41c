// The background the owner-drawn tooltip windows ask of their context: the
// plain look (the tip colour in a black frame, lit at the top and left with
// the raised border) or the resource-image look (a vertical gradient in the
// resource images' colours with their frame image or a grey frame).
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_images.h"

namespace {

// The resource-image look when the resource images do not say otherwise.
constexpr COLORREF kDefaultLight = RGB(255, 255, 255);
constexpr COLORREF kDefaultDark = RGB(201, 217, 239);
constexpr COLORREF kDefaultBorder = RGB(118, 118, 118);
// The frame image is one frame with 3-pixel sizing margins; magenta is
// transparent.
const CRect kFrameSizingMargins(3, 3, 3, 3);
constexpr COLORREF kFrameColorKey = RGB(255, 0, 255);

void DrawResourceLook(CDC* pDC, const CRect& rc) {
  CKTResourceImages* pImages = GetResourceImages();
  COLORREF clrLight = pImages->GetImageColor("Window", "TooltipLight", kDefaultLight);
  COLORREF clrDark = pImages->GetImageColor("Window", "TooltipDark", kDefaultDark);
  GetDrawHelpers()->GradientFill(pDC, rc, clrLight, clrDark, FALSE);
  if (CKTResourceImage* pFrame = pImages->LoadImage("TOOLTIPFRAME")) {
    pFrame->DrawImageTransparentBlt(pDC, rc, pFrame->GetSource(0, 1), kFrameSizingMargins, kFrameColorKey);
  } else {
    COLORREF clrBorder = pImages->GetImageColor("Window", "TooltipBorder", kDefaultBorder);
    pDC->Draw3dRect(rc, clrBorder, clrBorder);
  }
}

}  // namespace

void CKTToolTipContext::DrawBackground(CDC* pDC, CRect rc) {
  if (m_dwToolTipStyle & KT_TTS_RESOURCELOOK) {
    DrawResourceLook(pDC, rc);
  } else {
    pDC->FillSolidRect(rc, GetTipBkColor());
    COLORREF clrTopLeft = (m_dwToolTipStyle & KT_TTS_RAISEDBORDER) ? ::GetSysColor(COLOR_BTNFACE) : RGB(0, 0, 0);
    pDC->Draw3dRect(rc, clrTopLeft, RGB(0, 0, 0));
  }
  pDC->SetTextColor(GetTipTextColor());
}
