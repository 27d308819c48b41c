// The property page's background and border: the navigator's brush behind
// the page and its controls (lined up with the page, so a texture shows no
// seams), the sheet's border style in the non-client area, and the caption
// band window.
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/shared_fonts.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {

// The theme's border colour property.
constexpr int kThemeBorderColor = 3801;
// Width of the frame and of the bottom line pair.
constexpr int kFrameWidth = 2;
// Both widths must match CKTPropertySheet::GetPageBorderExtent, which adds 4 by 4 pixels for the
// frame (2 on each side) and 2 pixels of height for the bottom lines.
constexpr int kBottomLines = 2;
// The caption band.
constexpr COLORREF kCaptionBack = RGB(221, 231, 238);
constexpr COLORREF kCaptionLine = RGB(197, 197, 197);
constexpr COLORREF kCaptionText = RGB(0, 21, 110);
constexpr int kCaptionIndent = 7;

}  // namespace

BEGIN_MESSAGE_MAP(CKTPropertyPage, CPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_NCPAINT()
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

HBRUSH CKTPropertyPage::GetPageBrush(CDC* pDC) {
  CKTPropertyPageNavigator* pNavigator = m_pSheet ? m_pSheet->GetNavigator() : nullptr;
  // Null, for a page without a sheet or navigator, makes each caller fall back to its ordinary
  // background.
  return pNavigator ? pNavigator->GetPageBrush(pDC, this) : nullptr;
}

BOOL CKTPropertyPage::OnEraseBkgnd(CDC* pDC) {
  if (HBRUSH hBrush = GetPageBrush(pDC)) {
    CRect rc;
    GetClientRect(rc);
    ::FillRect(pDC->m_hDC, rc, hBrush);
    return TRUE;
  }
  return CPropertyPage::OnEraseBkgnd(pDC);
}

HBRUSH CKTPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // Other control types, such as edit fields and list boxes, keep the colours the base class gives
  // them.
  if (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
    if (HBRUSH hBrush = GetPageBrush(pDC)) {
      CRect rcPage, rcControl;
      GetWindowRect(rcPage);
      ::GetWindowRect(pWnd ? pWnd->m_hWnd : m_hWnd, rcControl);
      // The origin is the page's corner as seen from the control. With the page at (100, 200) and
      // the control at (130, 250) on the screen it is (-30, -50), so the pattern runs on from the
      // page.
      pDC->SetBrushOrg(rcPage.left - rcControl.left, rcPage.top - rcControl.top);
      // An opaque text background would cover the texture behind each label.
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
      return hBrush;
    }
  }
  return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CKTPropertyPage::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  // The border is cut off before the base class takes out the scroll bars, so the bars end up
  // inside it.
  const int nStyle = SheetBorderStyle();
  if (nStyle == ktPageBorderFrame)
    ::InflateRect(&lpncsp->rgrc[0], -kFrameWidth, -kFrameWidth);
  else if (nStyle == ktPageBorderBottomLine)
    lpncsp->rgrc[0].bottom -= kBottomLines;
  CPropertyPage::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CKTPropertyPage::OnNcPaint() {
  // The default painting draws the scroll bars and must come first, as the border and corner go on
  // top of it.
  Default();
  if (!m_pSheet) return;
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(rc);
  // A window DC has its origin at the window's top left corner, not at that of the screen.
  rc.OffsetRect(-rc.left, -rc.top);
  const int nStyle = SheetBorderStyle();
  if (nStyle == ktPageBorderFrame) {
    CKTWinThemeWrapper theme;
    COLORREF clrBorder = 0;
    theme.OpenThemeData(nullptr, u"LISTBOX");
    // A failure at any of these steps leads to the classic sunken edge, which is also two pixels
    // wide.
    if (theme.IsAppThemed() && theme.HasTheme() &&
        SUCCEEDED(theme.GetThemeColor(0, 0, kThemeBorderColor, &clrBorder))) {
      dc.Draw3dRect(rc, clrBorder, clrBorder);
      CRect rcInner = rc;
      rcInner.DeflateRect(1, 1);
      dc.Draw3dRect(rcInner, ToolkitColor(COLOR_WINDOW), ToolkitColor(COLOR_WINDOW));
    } else {
      dc.DrawEdge(rc, EDGE_SUNKEN, BF_RECT);
    }
    // From here the rectangle excludes the border, so its lower right corner is where the two bars
    // meet.
    rc.DeflateRect(kFrameWidth, kFrameWidth);
  } else if (nStyle == ktPageBorderBottomLine) {
    dc.FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, ToolkitColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, ToolkitColor(COLOR_BTNHIGHLIGHT));
    rc.bottom -= kBottomLines;
  }
  const DWORD dwStyle = GetStyle();
  // Only with both bars is there a square that belongs to neither. If the rectangle ends at (200,
  // 100) and the bars are 17 wide, it spans 183 to 200 and 83 to 100.
  if ((dwStyle & WS_HSCROLL) && (dwStyle & WS_VSCROLL)) {
    CRect rcCorner(rc.right - ::GetSystemMetrics(SM_CXVSCROLL), rc.bottom - ::GetSystemMetrics(SM_CYHSCROLL),
                   rc.right, rc.bottom);
    if (HBRUSH hBrush = GetPageBrush(&dc))
      ::FillRect(dc.m_hDC, rcCorner, hBrush);
    else
      dc.FillSolidRect(rcCorner, ToolkitColor(COLOR_BTNFACE));
  }
}

// ---- CKTPropertyPageStaticCaption ----

BEGIN_MESSAGE_MAP(CKTPropertyPageStaticCaption, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CKTPropertyPageStaticCaption::OnEraseBkgnd(CDC*) { return TRUE; }

// The band is filled completely here, which is why OnEraseBkgnd can report success without
// drawing.
void CKTPropertyPageStaticCaption::OnPaint() {
  CPaintDC dcPaint(this);
  CRect rc;
  GetClientRect(rc);
  CKTBufferDC dc(dcPaint.m_hDC, rc);
  dc.FillSolidRect(rc, kCaptionBack);
  dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kCaptionLine);
  // Indented only now, so that the fill and the line keep the full width.
  rc.DeflateRect(kCaptionIndent, 0);
  CString strText;
  GetWindowText(strText);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kCaptionText);
  CFont* pOld = dc.SelectObject(&GetAuxData()->fontBold);
  dc.DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER);
  // The bold font is shared, so it must not stay selected in this DC.
  dc.SelectObject(pOld);
}
