// The theme-gradient, rich-text and markup tooltip kinds.
#include "toolkit/commandbars/tooltip_kinds.h"

#include "platform/base/codepage.h"
#include "toolkit/commandbars/tooltip_window_internal.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/rich_text_renderer.h"
#include "toolkit/markup/markup_api.h"

using namespace tooltipwnd;

// ---- Kind 4: the gradient of the system theme

namespace {

// One row of the theme table. Only the frame colour varies by theme; the gradient's two colours
// are shared by all the rows.
struct ThemeLook {
  int nTheme;
  COLORREF clrFrame;
};
constexpr COLORREF kThemeGradientFrom = RGB(255, 212, 151);
constexpr COLORREF kThemeGradientTo = RGB(255, 242, 200);
constexpr ThemeLook kThemeLooks[] = {
    {1, RGB(0, 0, 128)},    // blue
    {4, RGB(0, 0, 128)},    // royale
    {5, RGB(0, 0, 128)},    // aero
    {2, RGB(63, 93, 56)},   // olive
    {3, RGB(75, 75, 111)},  // silver
};

}  // namespace

// Starts from fallback colours, the tip's own background running to white in a black frame, and
// replaces all three when the current theme has a row in the table. Theme 3, for example, gets the
// shared gradient and the RGB(75, 75, 111) frame, while a number without a row keeps the fallback.
// Theme numbers in the table are unique, so the loop needs no early exit.
void CKTToolTipContext::CLunaToolTip::DrawBackground(CDC* pDC, TOOLITEM*, CRect rc) {
  int nTheme = GetColorManager()->GetCurrentSystemTheme();
  COLORREF clrFrom = m_pContext->GetTipBkColor(), clrTo = RGB(255, 255, 255), clrFrame = RGB(0, 0, 0);
  for (const ThemeLook& look : kThemeLooks) {
    if (look.nTheme != nTheme) continue;
    clrFrom = kThemeGradientFrom;
    clrTo = kThemeGradientTo;
    clrFrame = look.clrFrame;
  }
  GetDrawHelpers()->GradientFill(pDC, rc, clrFrom, clrTo, FALSE);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

// ---- Kind 3: rich text

namespace {

constexpr DWORD kRichMask = 0x4000001F;      // bold, italic, underline, strike-out, protected, colour
// Kept apart from kRichMask because these bits may be set only once the tip's font has been read.
constexpr DWORD kRichSizeAndFace = 0xA0000000;  // size and face
constexpr int kTwipsPerInch = 1440;

// Nothing is clamped here: a rectangle smaller than its margins comes out inverted.
CRect ContentRect(CRect rc, const CRect& rcMargin) {
  return CRect(rc.left + rcMargin.left + kInnerMargin, rc.top + rcMargin.top + kInnerMargin,
               rc.right - rcMargin.right - kInnerMargin, rc.bottom - rcMargin.bottom - kInnerMargin);
}

}  // namespace

CKTToolTipContext::CRichEditToolTip::CRichEditToolTip(CKTToolTipContext* pContext)
    : CKTToolTipContextToolTip(pContext), m_pRenderer(new CKTRichRender) {}

CKTToolTipContext::CRichEditToolTip::~CRichEditToolTip() { delete m_pRenderer; }

// Loads the tool's text into the renderer and measures it there. DrawEntry draws whatever this
// call left behind, so the size must be asked for a tool before that tool is drawn.
CSize CKTToolTipContext::CRichEditToolTip::CalcTipSize(TOOLITEM* pTool) {
  if (!m_pRenderer->GetTextServices()) return CSize(0, 0);
  CString strText = GetToolText(pTool);
  if (strText.IsEmpty()) return CSize(0, 0);

  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(m_pContext->GetFont());
  CHARFORMATW cf;
  // The zeroed effects matter: with their bits in the mask, bold, italic, underline and the rest
  // are switched off, and crTextColor is used instead of the automatic colour.
  memset(&cf, 0, sizeof(cf));
  cf.cbSize = sizeof(cf);
  cf.dwMask = kRichMask;
  cf.crTextColor = m_pContext->GetTipTextColor();
  LOGFONT lf;
  if (m_pContext->GetFont()->GetLogFont(&lf)) {
    // Converts pixels to twips. A height of -12 at 96 dpi gives -(-12 * 1440 / 96) = 180 twips,
    // which is 9 points.
    cf.yHeight = -::MulDiv(lf.lfHeight, kTwipsPerInch, dc.GetDeviceCaps(LOGPIXELSY));
    ::MultiByteToWideChar(CP_ACP, 0, lf.lfFaceName, -1, cf.szFaceName, LF_FACESIZE);
    // A conversion that runs out of room writes no terminator, so the last slot is always closed.
    cf.szFaceName[LF_FACESIZE - 1] = 0;
    cf.dwMask |= kRichSizeAndFace;
  }
  m_pRenderer->SetText(nullptr);
  m_pRenderer->SetDefaultCharFormat(&cf);
  m_pRenderer->SetText(strText);
  // The margins come off the width limit here and are added back to the result: with a limit of
  // 300 and margins of 10, the text is laid out in 290.
  CSize sz = m_pRenderer->GetTextExtent(&dc, GetMaxTipWidth() - MarginX());
  dc.SelectObject(pOldFont);
  return CSize(sz.cx + MarginX(), sz.cy + MarginY());
}

void CKTToolTipContext::CRichEditToolTip::DrawEntry(CDC* pDC, TOOLITEM*, CRect rc) {
  CRect rcContent = ContentRect(rc, m_pContext->GetMargin());
  m_pRenderer->DrawText(pDC, rcContent);
}

// ---- Kind 7: markup

CKTToolTipContext::CMarkupToolTip::CMarkupToolTip(CKTToolTipContext* pContext)
    : CKTToolTipContextToolTip(pContext), m_pMarkupContext(KTMarkupCreateContext(nullptr)) {}

// The element goes before the context it was parsed with.
CKTToolTipContext::CMarkupToolTip::~CMarkupToolTip() {
  KTMarkupReleaseElement(&m_pElement);
  KTMarkupReleaseContext(&m_pMarkupContext);
}

// Parses the text anew on each call and keeps the element for DrawEntry, which does no parsing
// itself.
CSize CKTToolTipContext::CMarkupToolTip::CalcTipSize(TOOLITEM* pTool) {
  KTMarkupReleaseElement(&m_pElement);
  CString strText = GetToolText(pTool);
  if (strText.IsEmpty()) return CSize(0, 0);
  KTMarkupSetDefaultFont(m_pMarkupContext, static_cast<HFONT>(m_pContext->GetFont()->GetSafeHandle()),
                         m_pContext->GetTipTextColor());
  m_pElement = KTMarkupParseText(m_pMarkupContext, strText);
  if (!m_pElement) return CKTToolTipContextToolTip::CalcTipSize(pTool);  // shown as plain text
  // The height is left practically unlimited, so only the width constrains the layout.
  SIZE sz = KTMarkupMeasureElement(m_pElement, GetMaxTipWidth() - MarginX(), 0x7FFFFFFF);
  return CSize(sz.cx + MarginX(), sz.cy + MarginY());
}

// Without an element the base class draws, matching the base size CalcTipSize returned when
// parsing failed.
void CKTToolTipContext::CMarkupToolTip::DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc) {
  if (!m_pElement) {
    CKTToolTipContextToolTip::DrawEntry(pDC, pTool, rc);
    return;
  }
  CRect rcContent = ContentRect(rc, m_pContext->GetMargin());
  KTMarkupRenderElement(m_pElement, pDC->GetSafeHdc(), rcContent);
}
