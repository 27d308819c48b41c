// The theme-gradient, rich-text, markup and HTML tooltip kinds.
#include "toolkit/commandbars/tooltip_kinds.h"

#include "platform/afx/afx_app.h"
#include "platform/base/codepage.h"
#include "platform/com/guid.h"
#include "toolkit/commandbars/tooltip_window_internal.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/rich_text_renderer.h"
#include "toolkit/markup/markup_api.h"

using namespace tooltipwnd;

// ---- Kind 4: the gradient of the system theme

namespace {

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
constexpr DWORD kRichSizeAndFace = 0xA0000000;  // size and face
constexpr int kTwipsPerInch = 1440;

CRect ContentRect(CRect rc, const CRect& rcMargin) {
  return CRect(rc.left + rcMargin.left + kInnerMargin, rc.top + rcMargin.top + kInnerMargin,
               rc.right - rcMargin.right - kInnerMargin, rc.bottom - rcMargin.bottom - kInnerMargin);
}

}  // namespace

CKTToolTipContext::CRichEditToolTip::CRichEditToolTip(CKTToolTipContext* pContext)
    : CKTToolTipContextToolTip(pContext), m_pRenderer(new CKTRichRender) {}

CKTToolTipContext::CRichEditToolTip::~CRichEditToolTip() { delete m_pRenderer; }

CSize CKTToolTipContext::CRichEditToolTip::CalcTipSize(TOOLITEM* pTool) {
  if (!m_pRenderer->GetTextServices()) return CSize(0, 0);
  CString strText = GetToolText(pTool);
  if (strText.IsEmpty()) return CSize(0, 0);

  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(m_pContext->GetFont());
  CHARFORMATW cf;
  memset(&cf, 0, sizeof(cf));
  cf.cbSize = sizeof(cf);
  cf.dwMask = kRichMask;
  cf.crTextColor = m_pContext->GetTipTextColor();
  LOGFONT lf;
  if (m_pContext->GetFont()->GetLogFont(&lf)) {
    cf.yHeight = -::MulDiv(lf.lfHeight, kTwipsPerInch, dc.GetDeviceCaps(LOGPIXELSY));
    ::MultiByteToWideChar(CP_ACP, 0, lf.lfFaceName, -1, cf.szFaceName, LF_FACESIZE);
    cf.szFaceName[LF_FACESIZE - 1] = 0;
    cf.dwMask |= kRichSizeAndFace;
  }
  m_pRenderer->SetText(nullptr);
  m_pRenderer->SetDefaultCharFormat(&cf);
  m_pRenderer->SetText(strText);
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

CKTToolTipContext::CMarkupToolTip::~CMarkupToolTip() {
  KTMarkupReleaseElement(&m_pElement);
  KTMarkupReleaseContext(&m_pMarkupContext);
}

CSize CKTToolTipContext::CMarkupToolTip::CalcTipSize(TOOLITEM* pTool) {
  KTMarkupReleaseElement(&m_pElement);
  CString strText = GetToolText(pTool);
  if (strText.IsEmpty()) return CSize(0, 0);
  KTMarkupSetDefaultFont(m_pMarkupContext, static_cast<HFONT>(m_pContext->GetFont()->GetSafeHandle()),
                         m_pContext->GetTipTextColor());
  m_pElement = KTMarkupParseText(m_pMarkupContext, strText);
  if (!m_pElement) return CKTToolTipContextToolTip::CalcTipSize(pTool);  // shown as plain text
  SIZE sz = KTMarkupMeasureElement(m_pElement, GetMaxTipWidth() - MarginX(), 0x7FFFFFFF);
  return CSize(sz.cx + MarginX(), sz.cy + MarginY());
}

void CKTToolTipContext::CMarkupToolTip::DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc) {
  if (!m_pElement) {
    CKTToolTipContextToolTip::DrawEntry(pDC, pTool, rc);
    return;
  }
  CRect rcContent = ContentRect(rc, m_pContext->GetMargin());
  KTMarkupRenderElement(m_pElement, pDC->GetSafeHdc(), rcContent);
}

// ---- Kind 6: HTML

namespace {

constexpr CLSID kBrowserClassId = platform::com::ParseGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");
// The browser's automation interface.
constexpr IID kBrowserAutomationId = platform::com::ParseGuid("{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}");
const CRect kBrowserFirstRect(0, 0, 200, 200);

}  // namespace

CKTToolTipContext::CHTMLToolTip::CHTMLToolTip(CKTToolTipContext* pContext) : CKTToolTipContextToolTip(pContext) {
  AfxEnableControlContainer();
}

CKTToolTipContext::CHTMLToolTip::~CHTMLToolTip() {
  if (m_pBrowser) m_pBrowser->Release();
}

BOOL CKTToolTipContext::CHTMLToolTip::CreateBrowser() {
  if (m_bBrowserTried) return m_pBrowser != nullptr;
  m_bBrowserTried = TRUE;
  if (!m_wndBrowser.CreateControl(kBrowserClassId, nullptr, WS_CHILD | WS_VISIBLE, kBrowserFirstRect, this,
                                  kBrowserID))
    return FALSE;
  IUnknown* pUnknown = m_wndBrowser.GetControlUnknown();
  void* pBrowser = nullptr;
  if (!pUnknown || FAILED(pUnknown->QueryInterface(kBrowserAutomationId, &pBrowser)) || !pBrowser) {
    m_wndBrowser.DestroyWindow();
    return FALSE;
  }
  m_pBrowser = static_cast<IUnknown*>(pBrowser);
  return TRUE;
}

CSize CKTToolTipContext::CHTMLToolTip::CalcTipSize(TOOLITEM*) {
  // No browser on this platform offers the automation interface, so the
  // content steps (navigation, the body's HTML, measuring) have nothing to
  // talk to: the tip stays hidden.
  if (!CreateBrowser()) return CSize(0, 0);
  return CSize(0, 0);
}

void CKTToolTipContext::CHTMLToolTip::DrawEntry(CDC*, TOOLITEM*, CRect) {
  // The browser child paints the content over the background.
}

void CKTToolTipContext::CHTMLToolTip::OnVisibilityChanged(BOOL) {}

int CKTToolTipContext::CHTMLToolTip::SearchWidth(int nMaxWidth, int nHeight0, const Measurer& measure) {
  // Without a maximum the range would start negative and the search give
  // a negative width; the screen's width stands in, as in the other kinds.
  if (nMaxWidth < 0) nMaxWidth = ::GetSystemMetrics(SM_CXSCREEN);
  int lo = 0, hi = 2 * nMaxWidth, best = nMaxWidth;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    CSize scroll = measure(mid);
    if (mid < scroll.cx) {
      if (scroll.cy <= nHeight0) return scroll.cx;
      lo = mid + 1;
    } else if (scroll.cy > nHeight0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      best = mid;
    }
  }
  return best;
}
