// CKTStatusBarPane: a cell of the status bar, its setters, its redraw and
// its best width (status_bar.h).
#include <cstring>

#include "toolkit/commandbars/press_loop.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/paint_manager.h"

IMPLEMENT_DYNAMIC(CKTStatusBarPane, CCmdTarget)

CKTStatusBarPane::CKTStatusBarPane() = default;

CKTStatusBarPane::~CKTStatusBarPane() {
  if (m_hWndChild && ::IsWindow(m_hWndChild)) {
    // The permanent CWnd must be looked up before DestroyWindow, which removes the handle from the
    // class library's map. The object is deleted only if the pane owns it.
    CWnd* pChild = CWnd::FromHandlePermanent(m_hWndChild);
    ::DestroyWindow(m_hWndChild);
    if (m_bOwnsChild && pChild) delete pChild;
  } else if (m_bOwnsChild && m_hWndChild) {
    // The window went before the pane; its object, if any, is no longer
    // reachable through the handle.
  }
  m_hWndChild = nullptr;
  ReleaseMarkup();
}

void CKTStatusBarPane::ReleaseMarkup() { KTMarkupReleaseElement(&m_pMarkupElement); }

// ---- Virtual operations

int CKTStatusBarPane::GetWidth() { return m_nWidth > 0 ? m_nWidth : CalcBestWidth(); }

// The pane's own font wins, then the bar's. The paint manager's status font serves a pane that
// belongs to no bar.
CFont* CKTStatusBarPane::GetTextFont() {
  if (m_fontOwn.GetSafeHandle()) return &m_fontOwn;
  return m_pStatusBar ? m_pStatusBar->GetFont() : CKTPaintManager::GetCurrent()->GetStatusFont();
}

CKTImageManagerIcon* CKTStatusBarPane::GetIcon() {
  if (m_nIconIndex == -1 || !m_pStatusBar) return nullptr;
  return m_pStatusBar->GetImageManager()->GetImage(static_cast<UINT>(m_nIconIndex), 0);
}

void CKTStatusBarPane::Draw(CDC* pDC, CRect rcItem) {
  if (m_pStatusBar) m_pStatusBar->GetPaintManager()->DrawStatusBarPaneEntry(pDC, rcItem, this);
}

void CKTStatusBarPane::OnLButtonDown(CPoint) {
  CKTStatusBar* pBar = m_pStatusBar;
  if (!m_bButton || !pBar || !pBar->GetSafeHwnd()) return;
  // Tracking and the click handler can run code that removes this pane, so it is held until the
  // method returns.
  CKTSelfReference holdPane(this);
  m_bPressed = TRUE;
  Redraw();
  // The callback repaints the pane whenever its pressed look changes during tracking. The result
  // tells whether the press ended as a click.
  const BOOL bClick = KTTrackButtonPress(pBar->GetSafeHwnd(), m_rcPane, [this](BOOL bPressed) {
    m_bPressed = bPressed;
    Redraw();
  });
  m_bPressed = FALSE;
  Redraw();
  // m_pStatusBar is read again here because the pane may have been detached during tracking.
  if (bClick && m_pStatusBar) m_pStatusBar->OnPaneClick(this);
}

void CKTStatusBarPane::OnMouseMove(CPoint) {}

INT_PTR CKTStatusBarPane::OnToolHitTest(CPoint, TOOLINFO*) { return -1; }

// ---- Text and style

void CKTStatusBarPane::SetText(LPCTSTR lpszText) {
  const CString strText(lpszText ? lpszText : "");
  // Setting the same text again returns early, so repeated updates cost no parsing, repaint or
  // layout.
  if (strText.GetLength() == m_strText.GetLength() &&
      std::memcmp(static_cast<LPCSTR>(strText), static_cast<LPCSTR>(m_strText), strText.GetLength()) == 0)
    return;
  // The old element belongs to the old text and must go before m_strText changes. Without a markup
  // context none replaces it, and the text is measured as plain.
  ReleaseMarkup();
  m_strText = strText;
  if (m_pStatusBar && m_pStatusBar->GetMarkupContext())
    m_pMarkupElement = KTMarkupParseText(m_pStatusBar->GetMarkupContext(), m_strText);
  if (!IsVisible() || !m_pStatusBar) return;
  // A fixed width never depends on the text. Otherwise a layout is needed only if the best width
  // differs from the last one: at 60 pixels, new text that also needs 60 is just redrawn, while 72
  // moves the other panes.
  if (m_nWidth > 0 || CalcBestWidth() == m_nLastWidth)
    Redraw();
  else
    m_pStatusBar->RecalcLayout();
}

BOOL CKTStatusBarPane::ChangeStyle(UINT nStyle) {
  // TRUE only if SBPS_STRETCH flipped; SetStyle runs the layout again in that case, since the free
  // space is then shared differently.
  const BOOL bStretchFlipped = ((m_nStyle ^ nStyle) & SBPS_STRETCH) != 0;
  m_nStyle = nStyle;
  return bStretchFlipped;
}

void CKTStatusBarPane::SetStyle(UINT nStyle) {
  if (m_nStyle == nStyle) return;
  if (ChangeStyle(nStyle) && m_pStatusBar) m_pStatusBar->RecalcLayout();
  Redraw();
}

void CKTStatusBarPane::SetEnabled(BOOL bEnabled) {
  SetStyle(bEnabled ? (m_nStyle & ~SBPS_DISABLED) : (m_nStyle | SBPS_DISABLED));
}

void CKTStatusBarPane::SetChecked(BOOL bChecked) {
  // The checked state has no field of its own; it is the SBPS_POPOUT bit of the style.
  SetStyle(bChecked ? (m_nStyle | SBPS_POPOUT) : (m_nStyle & ~SBPS_POPOUT));
}

void CKTStatusBarPane::ShowBorders(BOOL bShow) {
  SetStyle(bShow ? (m_nStyle & ~SBPS_NOBORDERS) : (m_nStyle | SBPS_NOBORDERS));
}

void CKTStatusBarPane::SetButton(BOOL bButton) {
  m_bButton = bButton;
  SetStyle(m_nStyle | SBPS_NOBORDERS);
}

// ---- Size and visibility

void CKTStatusBarPane::SetWidth(int nWidth) {
  // A width of 0 or less makes GetWidth measure the content on every layout.
  if (m_nWidth == nWidth) return;
  m_nWidth = nWidth;
  if (m_pStatusBar) m_pStatusBar->RecalcLayout();
}

// Fixes the present best width, so later text changes no longer resize the pane unless that width
// was 0.
void CKTStatusBarPane::BestFit() { SetWidth(CalcBestWidth()); }

void CKTStatusBarPane::SetVisible(BOOL bVisible, BOOL bRecalcLayout) {
  // Each reason for hiding has its own bit. Showing the pane here leaves the bits for the user's
  // choice and for lack of room as they are. A caller passing FALSE for bRecalcLayout must run the
  // layout itself.
  const UINT nFlags = bVisible ? (m_nHideFlags & ~ktPaneHiddenByApplication) : (m_nHideFlags | ktPaneHiddenByApplication);
  if (nFlags == m_nHideFlags) return;
  m_nHideFlags = nFlags;
  if (bRecalcLayout && m_pStatusBar) m_pStatusBar->RecalcLayout();
}

void CKTStatusBarPane::SetCustomizationVisible(BOOL bVisible) {
  const UINT nFlags = bVisible ? (m_nHideFlags & ~ktPaneHiddenByUser) : (m_nHideFlags | ktPaneHiddenByUser);
  if (nFlags == m_nHideFlags) return;
  m_nHideFlags = nFlags;
  if (m_pStatusBar) m_pStatusBar->RecalcLayout();
}

void CKTStatusBarPane::SetBeginGroup(BOOL bBeginGroup) {
  // The negations reduce both values to 0 or 1, so any two nonzero values count as equal.
  if (!m_bBeginGroup == !bBeginGroup) return;
  m_bBeginGroup = bBeginGroup;
  if (m_pStatusBar) m_pStatusBar->RecalcLayout();
}

// ---- Look

void CKTStatusBarPane::SetTextColor(COLORREF clr) {
  m_clrText = clr;
  Redraw();
}

void CKTStatusBarPane::SetBackgroundColor(COLORREF clr) {
  m_clrBackground = clr;
  Redraw();
}

void CKTStatusBarPane::SetTextFont(const LOGFONT* pLogFont) {
  // The old font must be deleted first, because a CFont that still has a handle cannot take a new
  // one. With a null pLogFont it stays empty, and GetTextFont falls back to the bar's font.
  m_fontOwn.DeleteObject();
  if (pLogFont) m_fontOwn.CreateFontIndirect(pLogFont);
  Redraw();
}

void CKTStatusBarPane::SetTextFont(CFont* pFont) {
  LOGFONT lf;
  // Only the description is copied, so the caller keeps ownership of its font. A null or
  // unreadable font returns the pane to the bar's.
  if (pFont && pFont->GetSafeHandle() && pFont->GetLogFont(&lf))
    SetTextFont(&lf);
  else
    SetTextFont(static_cast<const LOGFONT*>(nullptr));
}

void CKTStatusBarPane::SetTextAlignment(int nAlign) {
  if (m_nAlign == nAlign) return;
  m_nAlign = nAlign;
  Redraw();
}

void CKTStatusBarPane::SetIconIndex(int nIconIndex) {
  if (m_nIconIndex == nIconIndex) return;
  m_nIconIndex = nIconIndex;
  if (m_pStatusBar) m_pStatusBar->RecalcLayout();
}

void CKTStatusBarPane::Redraw() {
  // m_rcPane dates from the last layout, so this repaints the pane where it was last placed.
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd() && IsVisible()) m_pStatusBar->InvalidateRect(m_rcPane, TRUE);
}

int CKTStatusBarPane::CalcBestWidth() {
  int nText = 0;
  CKTMarkupContext* pContext = m_pStatusBar ? m_pStatusBar->GetMarkupContext() : nullptr;
  if (m_pMarkupElement && pContext) {
    CFont* pFont = GetTextFont();
    // The context belongs to the bar and serves all its panes, so this pane's font is set just
    // before measuring.
    KTMarkupSetDefaultFont(pContext, pFont ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr, (COLORREF)-1);
    nText = KTMarkupMeasureElement(m_pMarkupElement, kKTMeasureUnlimited, kKTMeasureUnlimited).cx;
  } else if (!m_strText.IsEmpty()) {
    // A null window gives the screen's DC, which lets a pane be measured before the bar has a
    // window.
    CWnd* pWnd = m_pStatusBar && m_pStatusBar->GetSafeHwnd() ? m_pStatusBar : nullptr;
    CClientDC dc(pWnd);
    CKTFontDC font(&dc, GetTextFont());
    nText = dc.GetTextExtent(m_strText).cx;
  }
  // With padding of 4 on each side, 50 pixels of text and a 16-pixel icon, the width is 4 + 50 + 4
  // + 16 + 2 = 76. Without text the icon gap is dropped too, leaving 24. Margins and border are
  // added by RecalcLayout.
  int nWidth = m_rcPadding.left + nText + m_rcPadding.right;
  if (CKTImageManagerIcon* pIcon = GetIcon())
    nWidth += m_strText.IsEmpty() ? pIcon->GetWidth() : pIcon->GetWidth() + kKTIconTextGap;
  return nWidth;
}
