// The message bar: creation, content, layout, drawing and input
// (message_bar.h).
//
// Paint order: the paint manager's fill, the message, then every button
// (the paint manager draws its face, the bar its caption). The layout runs
// at every paint in the paint's device context.
#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/press_loop.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Draws and drives a message line whose buttons are plain objects rather than child windows, so
// hit testing, hot tracking and pressing are all done here. Changing the message or the buttons
// stores the new content and invalidates; the next paint measures it and sets the rectangles that
// drawing, ButtonFromPoint and the tooltips read. Mouse moves choose the hot button, a left click
// presses whichever button is hot, and a completed press ends in OnButtonClick. Markup has to be
// enabled before the message and buttons are set, because text is parsed only at the moment it is
// stored.
constexpr int kMinButtonWidth = 89;
constexpr int kMinButtonHeight = 23;
constexpr int kButtonTextPaddingX = 10;
constexpr int kButtonTextPaddingY = 2;
constexpr int kUnlimited = 0x7FFFFFFF;
// One line, no prefix, ellipsis at the end.
constexpr UINT kMessageFormat = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER;
// One line, centred both ways, no prefix.
constexpr UINT kButtonFormat = DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER;

}  // namespace

BEGIN_MESSAGE_MAP(CKTMessageBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CKTMessageBar::CKTMessageBar() = default;

CKTMessageBar::~CKTMessageBar() {
  for (int i = 0; i < GetButtonCount(); ++i) {
    // Elements are released before the context they were parsed with.
    KTMarkupReleaseElement(&m_arrButtons[i]->m_pCaptionElement);
    delete m_arrButtons[i];
  }
  m_arrButtons.RemoveAll();
  KTMarkupReleaseElement(&m_pMessageElement);
  KTMarkupReleaseContext(&m_pMarkupContext);
  // Done here while the object is still a CKTMessageBar. PressButton relies on it: once the window
  // handle is dead, the bar must not be touched.
  DestroyWindow();
}

BOOL CKTMessageBar::Create(CKTCommandBars* pCommandBars, DWORD dwStyle, UINT nID) {
  m_pCommandBars = pCommandBars;
  // The mask splits the style so that each bit goes to one place: CBRS_ALIGN_TOP (0x2000) stays in
  // m_dwStyle for the control-bar code, while WS_CHILD (0x40000000) goes to the window created
  // below.
  m_dwStyle = dwStyle & 0x0040FFFF;
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  // The site becomes the parent, so it must already have a window. Past this test pCommandBars is
  // known to be non-null.
  if (!pSite || !pSite->GetSafeHwnd()) return FALSE;
  LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  CRect rc(0, 0, 0, 0);
  if (!CWnd::Create(lpszClass, nullptr, dwStyle & ~0x0040FFFF, rc, pSite, nID)) return FALSE;
  // Mirroring is left to the window style; the layout and hit testing keep computing from the left
  // in client coordinates.
  if (pCommandBars->IsLayoutRTL()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  return TRUE;
}

// ---- Content

void CKTMessageBar::SetMessage(LPCTSTR lpszMessage) {
  // The plain text is kept even with markup on, because measuring and drawing fall back to it when
  // there is no element or no context.
  m_strMessage = lpszMessage ? lpszMessage : "";
  KTMarkupReleaseElement(&m_pMessageElement);
  if (m_pMarkupContext) m_pMessageElement = KTMarkupParseText(m_pMarkupContext, m_strMessage);
  if (GetSafeHwnd()) Invalidate();
}

// Buttons appear from left to right in the order they are added, except SC_CLOSE, which the layout
// pins to the right. Ids should be unique, since FindButton returns the first match and a press
// finds its button again by id. The new button has an empty rectangle, and so cannot be hit, until
// the next paint.
void CKTMessageBar::AddButton(UINT nID, LPCTSTR lpszCaption, LPCTSTR lpszTooltip) {
  CKTMessageBarButton* pButton = new CKTMessageBarButton;
  pButton->m_nID = nID;
  pButton->m_strCaption = lpszCaption ? lpszCaption : "";
  pButton->m_strTooltip = lpszTooltip ? lpszTooltip : "";
  if (m_pMarkupContext) pButton->m_pCaptionElement = KTMarkupParseText(m_pMarkupContext, pButton->m_strCaption);
  m_arrButtons.Add(pButton);
  if (GetSafeHwnd()) Invalidate();
}

void CKTMessageBar::RemoveButtons() {
  for (int i = 0; i < GetButtonCount(); ++i) {
    KTMarkupReleaseElement(&m_arrButtons[i]->m_pCaptionElement);
    delete m_arrButtons[i];
  }
  m_arrButtons.RemoveAll();
  // The hot pointer refers into the array just emptied, so it must be cleared before another mouse
  // message or tooltip query uses it.
  m_pHotButton = nullptr;
  if (GetSafeHwnd()) Invalidate();
}

CKTMessageBarButton* CKTMessageBar::GetButton(int nIndex) const {
  return nIndex >= 0 && nIndex < GetButtonCount() ? m_arrButtons[nIndex] : nullptr;
}

CKTMessageBarButton* CKTMessageBar::FindButton(UINT nID) const {
  for (int i = 0; i < GetButtonCount(); ++i)
    if (m_arrButtons[i]->m_nID == nID) return m_arrButtons[i];
  return nullptr;
}

CKTMessageBarButton* CKTMessageBar::ButtonFromPoint(CPoint pt) const {
  for (int i = 0; i < GetButtonCount(); ++i)
    if (m_arrButtons[i]->m_rc.PtInRect(pt)) return m_arrButtons[i];
  return nullptr;
}

// For a 400 by 40 client area with a close button this gives (3, 3, 379, 37). It is the field
// available, not the text's own rectangle, which RecalcLayout computes.
CRect CKTMessageBar::GetMessageRect() const {
  CRect rc(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rc);
  rc.DeflateRect(m_rcMargins.left, m_rcMargins.top, m_rcMargins.right, m_rcMargins.bottom);
  if (FindButton(SC_CLOSE)) rc.right -= kCloseSize;
  return rc;
}

// Affects only text set afterwards: neither the stored message nor existing captions are parsed
// again here.
void CKTMessageBar::EnableMarkup(BOOL bEnable) {
  KTMarkupReleaseContext(&m_pMarkupContext);
  if (bEnable) m_pMarkupContext = KTMarkupCreateContext(GetSafeHwnd());
}

CKTPaintManager* CKTMessageBar::GetPaintManager() const {
  return m_pCommandBars ? m_pCommandBars->GetPaintManager() : CKTPaintManager::GetCurrent();
}

CFont* CKTMessageBar::GetTextFont() const {
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager) return pPaintManager->GetRegularFont();
  // FromHandle gives a temporary wrapper that MFC may discard at idle time, so callers use the
  // font at once and do not store it.
  return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

// ---- Control-bar slots

CSize CKTMessageBar::CalcFixedLayout(BOOL, BOOL) { return CSize(32767, kHeight); }

void CKTMessageBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- Layout

CSize CKTMessageBar::MeasureMessage(CDC* pDC) {
  if (m_pMessageElement && m_pMarkupContext) {
    // Measuring needs only the font, so the colour is passed as -1; drawing sets the real text
    // colour before it renders.
    KTMarkupSetDefaultFont(m_pMarkupContext, static_cast<HFONT>(GetTextFont()->GetSafeHandle()), (COLORREF)-1);
    return KTMarkupMeasureElement(m_pMessageElement, kUnlimited, kUnlimited);
  }
  // The extent depends on the font selected in pDC, which OnPaint sets up before it runs the
  // layout.
  return pDC->GetTextExtent(m_strMessage);
}

CSize CKTMessageBar::MeasureButton(CDC* pDC, CKTMessageBarButton* pButton) {
  if (pButton->m_nID == SC_CLOSE) return CSize(kCloseSize, kCloseSize);
  CSize sz;
  if (pButton->m_pCaptionElement && m_pMarkupContext) {
    KTMarkupSetDefaultFont(m_pMarkupContext, static_cast<HFONT>(GetTextFont()->GetSafeHandle()), (COLORREF)-1);
    sz = KTMarkupMeasureElement(pButton->m_pCaptionElement, kUnlimited, kUnlimited);
  } else {
    sz = pDC->GetTextExtent(pButton->m_strCaption);
  }
  // A 60 by 13 caption pads to 70 by 15 and is raised to 89 by 23; a 100 by 13 caption gives 110
  // by 23.
  return CSize(std::max(static_cast<int>(sz.cx) + kButtonTextPaddingX, kMinButtonWidth),
               std::max(static_cast<int>(sz.cy) + kButtonTextPaddingY, kMinButtonHeight));
}

// Places everything from left to right, then reflows from the right on overflow. Example: client
// 400 by 40, a 200 by 13 message, two 89 by 23 buttons and a close button. The message spans 8 to
// 208 and the buttons 213 to 302 and 307 to 396. The limit is 400 - 18 - 3 - 5 = 374, so the
// buttons move to 285 to 374 and 191 to 280, and the message is cut at 186.
void CKTMessageBar::RecalcLayout(CDC* pDC) {
  CRect C(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&C);
  const CSize szMessage = MeasureMessage(pDC);
  const int nLeftLimit = m_rcMargins.left + m_rcPadding.left;
  m_rcMessage.SetRect(nLeftLimit, (C.Height() - szMessage.cy) / 2, nLeftLimit + szMessage.cx,
                      (C.Height() - szMessage.cy) / 2 + szMessage.cy);
  int x = m_rcMessage.right;
  CKTMessageBarButton* pClose = nullptr;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CKTMessageBarButton* pButton = m_arrButtons[i];
    if (pButton->m_nID == SC_CLOSE) {
      pClose = pButton;
      continue;
    }
    const CSize sz = MeasureButton(pDC, pButton);
    x += m_rcPadding.right;
    const int y = (C.Height() - sz.cy) / 2;
    pButton->m_rc.SetRect(x, y, x + sz.cx, y + sz.cy);
    x += sz.cx;
  }
  int nLimit = C.right - (pClose ? kCloseSize : 0) - m_rcMargins.right - m_rcPadding.right;
  // With no buttons x is still the message's right edge, so an overlong message alone also comes
  // here and is cut at the limit.
  if (x > nLimit) {
    for (int i = GetButtonCount() - 1; i >= 0; --i) {
      CKTMessageBarButton* pButton = m_arrButtons[i];
      if (pButton == pClose) continue;
      const int bw = pButton->m_rc.Width();
      if (nLimit - bw < nLeftLimit) {
        // An empty rectangle takes the button out of use: DrawButton skips it and PtInRect never
        // matches it. The first pass sets it afresh at the next layout, so the button returns when
        // there is room.
        pButton->m_rc.SetRectEmpty();
        continue;
      }
      // Only the horizontal edges move; the vertical centring from the first pass stays valid.
      pButton->m_rc.left = nLimit - bw;
      pButton->m_rc.right = nLimit;
      nLimit -= bw + m_rcPadding.right;
    }
    m_rcMessage.right = nLimit;
  }
  if (pClose)
    pClose->m_rc.SetRect(C.right - kCloseSize - 1, m_rcMargins.top, C.right - 1, m_rcMargins.top + kCloseSize);
}

// ---- Drawing

void CKTMessageBar::FillMessageBar(CDC* pDC) {
  if (CKTPaintManager* pPaintManager = GetPaintManager()) pPaintManager->FillMessageBar(pDC, this);
}

void CKTMessageBar::DrawMessage(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  const COLORREF clrText = pPaintManager ? pPaintManager->m_clrInfoText : ::GetSysColor(COLOR_INFOTEXT);
  if (m_pMessageElement && m_pMarkupContext) {
    KTMarkupSetDefaultFont(m_pMarkupContext, static_cast<HFONT>(GetTextFont()->GetSafeHandle()), clrText);
    KTMarkupRenderElement(m_pMessageElement, pDC->GetSafeHdc(), m_rcMessage);
    return;
  }
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  CRect rc = m_rcMessage;
  pDC->DrawText(m_strMessage, rc, kMessageFormat);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

void CKTMessageBar::DrawButton(CDC* pDC, CKTMessageBarButton* pButton) {
  if (pButton->m_rc.IsRectEmpty()) return;
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager) pPaintManager->DrawMessageBarButton(pDC, pButton);
  // The close button has no caption; its whole look comes from the paint manager.
  if (pButton->m_nID == SC_CLOSE) return;
  const COLORREF clrText = pPaintManager ? pPaintManager->m_clrInfoText : ::GetSysColor(COLOR_INFOTEXT);
  if (pButton->m_pCaptionElement && m_pMarkupContext) {
    KTMarkupSetDefaultFont(m_pMarkupContext, static_cast<HFONT>(GetTextFont()->GetSafeHandle()), clrText);
    const CSize sz = KTMarkupMeasureElement(pButton->m_pCaptionElement, kUnlimited, kUnlimited);
    const CRect& b = pButton->m_rc;
    // Centres the caption at its measured size. A button from 213 to 302 with a caption 60 wide
    // gives 227 to 287.
    const CRect rc((b.left + b.right - sz.cx) / 2, (b.top + b.bottom - sz.cy) / 2, (b.left + b.right + sz.cx) / 2,
                   (b.top + b.bottom + sz.cy) / 2);
    KTMarkupRenderElement(pButton->m_pCaptionElement, pDC->GetSafeHdc(), rc);
    return;
  }
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  CRect rc = pButton->m_rc;
  pDC->DrawText(pButton->m_strCaption, rc, kButtonFormat);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

void CKTMessageBar::OnPaint() {
  CPaintDC dc(this);
  CKTBufferDC buffer(dc);
  // The font must be in the buffer before RecalcLayout measures. The three objects are destroyed
  // in reverse order, so the font object goes before the buffer, and the buffer before the paint
  // DC.
  CKTFontDC font(&buffer, GetTextFont());
  RecalcLayout(&buffer);
  FillMessageBar(&buffer);
  DrawMessage(&buffer);
  for (int i = 0; i < GetButtonCount(); ++i) DrawButton(&buffer, m_arrButtons[i]);
}

// Reports the background as erased, since OnPaint fills the bar itself and a separate erase would
// flicker.
BOOL CKTMessageBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTMessageBar::OnSize(UINT, int, int) {
  Default();
  // The layout is computed only while painting, so a new size needs a full repaint to move the
  // buttons.
  Invalidate();
}

// ---- Input

void CKTMessageBar::UpdateHotButton(CPoint point) {
  CKTMessageBarButton* pHot = point.x == -1 && point.y == -1 ? nullptr : ButtonFromPoint(point);
  // Most moves stay on the same button; leaving here avoids a repaint for each of them.
  if (pHot == m_pHotButton) return;
  if (m_pHotButton) m_pHotButton->m_bHot = FALSE;
  if (pHot) {
    pHot->m_bHot = TRUE;
    // Windows drops a leave request once it has delivered WM_MOUSELEAVE, so it is made again
    // whenever a button becomes hot. Without it the last button would stay hot after the pointer
    // left the bar.
    TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
  m_pHotButton = pHot;
  Invalidate(FALSE);
}

void CKTMessageBar::OnMouseMove(UINT, CPoint point) {
  UpdateHotButton(point);
  Default();
}

void CKTMessageBar::OnMouseLeave() {
  UpdateHotButton(CPoint(-1, -1));
  Default();
}

void CKTMessageBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // Uses the button found by the last mouse move rather than testing the click point again.
  if (m_pHotButton) {
    PressButton(m_pHotButton);
    return;
  }
  CControlBar::OnLButtonDown(nFlags, point);
}

void CKTMessageBar::PressButton(CKTMessageBarButton* pButton) {
  // A window of this thread already has the mouse captured, so no second press is started.
  if (::GetCapture()) return;
  const UINT nID = pButton->m_nID;
  const HWND hWnd = m_hWnd;
  // The bar is no reference-counted object: the press holds on to the
  // window and finds the button again by its id after every dispatch.
  auto find = [this, hWnd, nID]() -> CKTMessageBarButton* { return ::IsWindow(hWnd) ? FindButton(nID) : nullptr; };
  pButton->m_bPressed = TRUE;
  InvalidateRect(pButton->m_rc, FALSE);
  const CRect rc = pButton->m_rc;
  // Messages are dispatched during the press, so the site may remove the buttons or destroy the
  // bar. The callback therefore looks the button up each time instead of using pButton, which may
  // be gone.
  const BOOL bClick = KTTrackButtonPress(hWnd, rc, [&](BOOL bPressed) {
    if (CKTMessageBarButton* p = find()) {
      p->m_bPressed = bPressed;
      InvalidateRect(p->m_rc, FALSE);
    }
  });
  CKTMessageBarButton* pAfter = find();
  if (!pAfter) return;
  pAfter->m_bPressed = FALSE;
  InvalidateRect(pAfter->m_rc, FALSE);
  // Comes last because the command may destroy the bar; nothing of it is touched afterwards.
  if (bClick) OnButtonClick(pAfter);
}

void CKTMessageBar::OnButtonClick(CKTMessageBarButton* pButton) {
  if (pButton->m_nID != SC_CLOSE) {
    CWnd* pSite = m_pCommandBars ? m_pCommandBars->GetSite() : nullptr;
    // Sent, not posted, so the site's handler has finished when this returns. The zero high word
    // and lParam make it look like a menu command.
    if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(WM_COMMAND, pButton->m_nID, 0);
    return;
  }
  // The bar is hidden before the frame layout runs, so that the layout can give its space away.
  // The window and its content remain, and the bar can be shown again.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout(FALSE);
}

BOOL CKTMessageBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The message's markup sees every window message first, and one it handles reaches neither the
  // tooltips nor the message map. Button captions are not offered messages.
  if (m_pMessageElement && KTMarkupRelayMessage(m_pMessageElement, message, wParam, lParam, pResult)) return TRUE;
  if (m_pCommandBars)
    CKTToolTipContext::RelayToolTipMessage(m_pCommandBars->GetToolTipContext(), this, message, wParam, lParam);
  return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
}

INT_PTR CKTMessageBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  // Child controls on the bar take precedence; only when none is hit is the hot button's tooltip
  // offered. The button's id serves as the hit code, which lets MFC notice a change from one
  // button to another.
  const INT_PTR nHit = CWnd::OnToolHitTest(point, pTI);
  if (nHit != -1) return nHit;
  CKTMessageBarButton* pButton = m_pHotButton;
  if (!pButton || pButton->m_strTooltip.IsEmpty()) return -1;
  CKTToolTipContext::FillInToolInfoEx(pTI, m_hWnd, pButton->m_rc, pButton->m_nID, pButton->m_strTooltip,
                                      pButton->m_strTooltip, "",
                                      m_pCommandBars ? m_pCommandBars->GetImageManager() : nullptr);
  return pButton->m_nID;
}
