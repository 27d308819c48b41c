// What a tip shows and how: the tool's text (asked of its window for a
// callback tool), the tip's size with title and icon, and the drawing of
// background, title, icon and text. The rich-text, markup and HTML kinds
// replace the size and the content; the theme-gradient kind the background.
#include <string.h>

#include <algorithm>

#include "toolkit/commandbars/tooltip_window_internal.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"

using namespace tooltipwnd;

// ---- Text

CString CKTToolTipContextToolTip::GetToolText(TOOLITEM* pTool) {
  if (!pTool) return CString();
  if (!pTool->textCallback) return pTool->text;

  // Asks the tool's window for the text by notification. The reply can come in three forms:
  // written into szText, as a pointer to the window's own string, or as a string resource id with
  // its module in hinst.
  NMTTDISPINFOA di;
  memset(&di, 0, sizeof(di));
  di.hdr.hwndFrom = m_hWnd;
  di.hdr.idFrom = pTool->id;
  di.hdr.code = static_cast<UINT>(TTN_GETDISPINFOA);
  di.lpszText = di.szText;
  di.uFlags = pTool->flags;
  ::SendMessage(pTool->window, WM_NOTIFY, pTool->id, reinterpret_cast<LPARAM>(&di));

  CString strText;
  // An unchanged pointer means the buffer was used. At most 79 of its 80 characters are taken, so
  // a completely filled buffer loses its last one.
  if (di.lpszText == di.szText) {
    // The window may fill the whole buffer without a terminator.
    strText = CString(di.szText, static_cast<int>(strnlen(di.szText, kCallbackTextSize - 1)));
  } else if (!IS_INTRESOURCE(di.lpszText)) {
    strText = di.lpszText;
  } else if (di.lpszText) {
    GetResourceManager()->LoadStringFromTable(di.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(di.lpszText)),
                                              &strText);
  }
  // Text is drawn with DT_NOPREFIX, which would show ampersands literally, so they are removed
  // here unless the style keeps them. Only callback text passes this step.
  if (!(m_pContext->GetToolTipStyle() & TTS_NOPREFIX)) StripAmpersands(strText);
  // Caching turns the record into a plain text tool. ShowTool measures before it copies the record
  // to m_currentTool, so the copy already holds the text and painting sends no second request.
  pTool->text = strText;
  pTool->textCallback = FALSE;
  return strText;
}

// ---- Size

int CKTToolTipContextToolTip::GetMaxTipWidth() const {
  int nWidth = m_pContext->GetMaxTipWidth();
  return nWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : nWidth;
}

int CKTToolTipContextToolTip::MarginX() const {
  CRect rcMargin = m_pContext->GetMargin();
  return rcMargin.left + rcMargin.right + kInnerMargins;
}

int CKTToolTipContextToolTip::MarginY() const {
  CRect rcMargin = m_pContext->GetMargin();
  return rcMargin.top + rcMargin.bottom + kInnerMargins;
}

CSize CKTToolTipContextToolTip::CalcTipSize(TOOLITEM* pTool) {
  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(m_pContext->GetFont());
  CString strText = GetToolText(pTool);
  // Empty text gives 0 x 0 even when a title or icon is set, and ShowTool treats that as a hide.
  // The old font goes back before the device context is released.
  if (strText.IsEmpty()) {
    dc.SelectObject(pOldFont);
    return CSize(0, 0);
  }
  const int nMaxWidth = GetMaxTipWidth();
  const BOOL bTitle = !m_strTitle.IsEmpty();

  int nTitleWidth = 0, nTitleExtra = 0;
  if (bTitle) {
    dc.SelectObject(m_pContext->GetBoldFont());
    CRect rcTitle(0, 0, 0, 0);
    dc.DrawText(m_strTitle, &rcTitle, kTitleFormat | DT_CALCRECT);
    nTitleWidth = rcTitle.Width() + kTitleExtraWidth;
    nTitleExtra = rcTitle.Height() + kTitleExtraHeight;
    dc.SelectObject(m_pContext->GetFont());
  }

  int nIconShift = 0, nIconHeight = 0;
  if (m_pIcon) {
    const int w = m_pIcon->GetWidth();
    nIconHeight = m_pIcon->GetHeight();
    // A height of 16 is small, 17 is large. A large icon stands beside the body text and a small
    // one beside the title, or beside the text if there is no title. DrawEntry must make the same
    // choice.
    const BOOL bLarge = nIconHeight > kSmallIconMax;
    if (bLarge)
      nIconShift = w + kLargeIconGap;
    else if (!bTitle)
      nIconShift = w + kSmallIconGap;
    else
      nTitleWidth += w + kSmallIconTitleGap;
  }

  int nWrap = nMaxWidth - MarginX();
  // With zero context margins and a maximum of 300, the wrap width is 294, or 269 under a title
  // 100 wide. A title 400 wide raises it to 375, so a long title can widen the tip beyond the
  // maximum.
  if (bTitle) nWrap = std::max(nWrap, nTitleWidth) - kTitleIndent;
  CRect rcText(0, 0, nWrap, 0);
  dc.DrawText(strText, &rcText, kTextFormat | DT_CALCRECT);
  dc.SelectObject(pOldFont);

  int cx = rcText.Width() + nIconShift;
  int cy = std::max(static_cast<int>(rcText.Height()), nIconHeight);
  if (bTitle) {
    // The 25 added here is what DrawEntry takes off again as 10 leading and 15 trailing. Body text
    // 120 wide under a title of 104 gives 145, which leaves exactly 120 for the text when drawn.
    cx = std::max(cx + kTitleIndent, nTitleWidth);
    cy += nTitleExtra;
  }
  return CSize(cx + MarginX(), cy + MarginY());
}

// ---- Drawing

void CKTToolTipContextToolTip::DrawBackground(CDC* pDC, TOOLITEM*, CRect rc) { m_pContext->DrawBackground(pDC, rc); }

void CKTToolTipContextToolTip::OnVisibilityChanged(BOOL) {}

void CKTToolTipContextToolTip::DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc) {
  CRect rcMargin = m_pContext->GetMargin();
  CRect R(rc.left + rcMargin.left + kInnerMargin, rc.top + rcMargin.top + kInnerMargin,
          rc.right - rcMargin.right - kInnerMargin, rc.bottom - rcMargin.bottom - kInnerMargin);
  UINT nFormat = kTextFormat;
  // Reading direction comes from the tool's window, not from the tip. It mirrors the indents, the
  // icon corner and the text alignment.
  const BOOL bRtl = pTool && (::GetWindowLong(pTool->window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  if (bRtl) nFormat |= DT_RTLREADING | DT_RIGHT;
  // Moves the leading (left, or right to left: right) and trailing edges.
  auto indent = [bRtl](CRect& r, int nLead, int nTrail) {
    if (bRtl) {
      r.right -= nLead;
      r.left += nTrail;
    } else {
      r.left += nLead;
      r.right -= nTrail;
    }
  };
  auto corner = [bRtl](const CRect& r, int w) { return bRtl ? CPoint(r.right - w, r.top) : r.TopLeft(); };

  const BOOL bTitle = !m_strTitle.IsEmpty();
  // Taken before any indent, so a small icon beside the title moves only the title and the body
  // keeps its full width. The 2 on each side make up the 4 that CalcTipSize adds to the title's
  // width.
  CRect T(R.left + kTitleInset, R.top + kTitleInset, R.right - kTitleInset, R.bottom);

  if (m_pIcon && m_pIcon->GetHeight() <= kSmallIconMax) {
    const int w = m_pIcon->GetWidth();
    m_pIcon->DrawAt(pDC, corner(R, w));
    if (bTitle)
      indent(T, w + kSmallIconTitleGap, 0);
    else
      indent(R, w + kSmallIconGap, 0);
  }
  if (bTitle) {
    CFont* pOld = pDC->SelectObject(m_pContext->GetBoldFont());
    int nTitleHeight = pDC->DrawText(m_strTitle, &T, kTitleFormat | (bRtl ? DT_RTLREADING | DT_RIGHT : 0));
    pDC->SelectObject(pOld);
    // The large icon is drawn after this step because it belongs below the title, next to the
    // body.
    R.top += nTitleHeight + kTitleGap;
    indent(R, kBodyIndentNear, kBodyIndentFar);
  }
  if (m_pIcon && m_pIcon->GetHeight() > kSmallIconMax) {
    const int w = m_pIcon->GetWidth();
    m_pIcon->DrawAt(pDC, corner(R, w));
    indent(R, w + kLargeIconGap, 0);
  }
  CString strText = GetToolText(pTool);
  pDC->DrawText(strText, &R, nFormat);
}

void CKTToolTipContextToolTip::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The background comes first, and the transparent mode set next keeps the text from painting
  // boxes over it. The font selected here is the one CalcTipSize measured the body with; another
  // would break lines differently.
  DrawBackground(&dc, &m_currentTool, rc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_pContext->GetTipTextColor());
  CFont* pOld = dc.SelectObject(m_pContext->GetFont());
  DrawEntry(&dc, &m_currentTool, rc);
  dc.SelectObject(pOld);
}
