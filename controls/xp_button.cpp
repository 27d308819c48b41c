/*
 * Paints a push button and follows the mouse over it. The mouse handlers draw nothing: they set
 * m_nHover and invalidate, and the next DrawItem shows the change. DrawItem first tries
 * DrawSkinned and goes on to the flat look, through DrawFace and DrawBorder, only when that
 * returns false. Both looks read the same hover and alert flags.
 */
#include "controls/xp_button.h"

#include "platform/afx/afx_state.h"
#include "toolkit/foundation/theme_wrapper.h"

namespace {

// The visual-style part of a push button and its states, as a skin answers
// for the "BUTTON" class.
constexpr int kPushButtonPart = 1;
constexpr int kPushNormal = 1, kPushHot = 2, kPushPressed = 3, kPushDisabled = 4;
// A count above zero shows in this colour on the skinned face.
constexpr COLORREF kAlertText = RGB(200, 0, 0);

// Face colours: hover x alert.
constexpr COLORREF kFaceHover = RGB(255, 255, 255);
constexpr COLORREF kFaceHoverAlert = RGB(255, 210, 210);
constexpr COLORREF kFaceRest = RGB(240, 240, 240);
constexpr COLORREF kFaceRestAlert = RGB(255, 196, 196);

}  // namespace

BEGIN_MESSAGE_MAP(CXPButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
ON_WM_TIMER()
END_MESSAGE_MAP()

CXPButton::CXPButton() = default;
CXPButton::~CXPButton() = default;

void CXPButton::SetIcons(bool bIcons, int nDisabledIcon, int nEnabledIcon) {
  m_bIcons = bIcons;
  m_nDisabledIcon = nDisabledIcon;
  m_nEnabledIcon = nEnabledIcon;
}

// Dialog templates declare plain push buttons; the owner-draw style is
// switched on here, for subclassed and directly created buttons alike.
void CXPButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

BOOL CXPButton::PreTranslateMessage(MSG* pMsg) { return CButton::PreTranslateMessage(pMsg); }

void CXPButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const UINT state = lpDrawItemStruct->itemState;
  CRect rect(lpDrawItemStruct->rcItem);
  // False also when the skin fails to draw its background; the rectangle is then already filled,
  // and the flat look goes on top.
  if (DrawSkinned(pDC, rect, state)) return;

  // A caption longer than 259 bytes is cut to fit, with its terminator.
  char text[260] = {};
  GetWindowText(text, (int)sizeof(text));

  CPen* oldPen = pDC->SelectObject(&m_pens.outline);
  pDC->RoundRect(&rect, CPoint(5, 5));

  // Kept in a member because DrawBorder gets no item state, so it must be set before that call.
  m_nFocused = (state & ODS_FOCUS) ? 1 : 0;
  const bool pressed = (state & ODS_SELECTED) != 0;

  rect.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
  DrawFace(pDC, rect);
  if (m_nHover || m_nFocused) DrawBorder(pDC, rect);

  CFont* font = CFont::FromHandle((HFONT)SendMessage(WM_GETFONT, 0, 0));
  CFont* oldFont = font && font->GetSafeHandle() ? pDC->SelectObject(font) : nullptr;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
  const int len = (int)strnlen(text, sizeof(text) - 1);
  const CSize extent = pDC->GetTextExtent(text, len);
  // With edges from 2 to 78 and a caption 30 wide, x is 40 - 15 = 25. Icons move the caption to 40
  // and put the icon at 7.
  int x = (rect.left + rect.right) / 2 - extent.cx / 2;
  int y = (rect.top + rect.bottom) / 2 - extent.cy / 2;
  if (pressed) {
    ++x;
    ++y;
  }
  if (m_bIcons) {
    x += 15;
    const int id = (state & ODS_DISABLED) ? m_nDisabledIcon : m_nEnabledIcon;
    // LoadIcon returns a shared icon, so it is not destroyed here. If it fails, the caption still
    // keeps its shift.
    if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))) pDC->DrawIcon(x - 33, y - 10, icon);
  }
  pDC->TextOut(x, y, text, len);

  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SelectObject(oldPen);
}

bool CXPButton::DrawSkinned(CDC* pDC, const CRect& rect, UINT state) {
  CKTWinThemeWrapper theme;
  if (!theme.OpenThemeData(m_hWnd, u"BUTTON")) return false;
  const bool disabled = (state & ODS_DISABLED) != 0, pressed = (state & ODS_SELECTED) != 0;
  // Disabled wins over pressed, and pressed over hover: a button held down under the mouse gets 3,
  // not 2.
  const int look = disabled ? kPushDisabled : pressed ? kPushPressed : m_nHover ? kPushHot : kPushNormal;
  // What lies around the face's rounded corners is the parent's background.
  CWnd* parent = GetParent();
  // The parent's handler may change this DC's text settings, so the caption's colour and mode are
  // set after it. The brush is not ours to delete.
  HBRUSH back = parent ? reinterpret_cast<HBRUSH>(
                             parent->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()),
                                                 reinterpret_cast<LPARAM>(m_hWnd)))
                       : nullptr;
  ::FillRect(pDC->GetSafeHdc(), &rect, back ? back : ::GetSysColorBrush(COLOR_BTNFACE));
  if (FAILED(theme.DrawThemeBackground(pDC->GetSafeHdc(), kPushButtonPart, look, &rect, nullptr))) {
    theme.CloseThemeData();
    return false;
  }
  theme.CloseThemeData();

  CString text;
  GetWindowText(text);
  CFont* font = CFont::FromHandle((HFONT)SendMessage(WM_GETFONT, 0, 0));
  CFont* oldFont = font && font->GetSafeHandle() ? pDC->SelectObject(font) : nullptr;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  // Grey wins over the alert: a disabled button never shows the red caption.
  const COLORREF ink = disabled   ? ::GetSysColor(COLOR_GRAYTEXT)
                       : m_bAlert ? kAlertText
                                  : ::GetSysColor(COLOR_BTNTEXT);
  const COLORREF oldColor = pDC->SetTextColor(ink);
  CRect content = rect;
  content.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
  if (pressed) content.OffsetRect(1, 1);
  // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX draws an "&" as it stands.
  pDC->DrawText(text, &content, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if ((state & ODS_FOCUS) && !(state & ODS_NOFOCUSRECT)) {
    CRect focus = rect;
    focus.DeflateRect(2 * ::GetSystemMetrics(SM_CXEDGE), 2 * ::GetSystemMetrics(SM_CYEDGE));
    pDC->DrawFocusRect(&focus);
  }
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  if (oldFont) pDC->SelectObject(oldFont);
  return true;
}

void CXPButton::DrawFace(CDC* pDC, const CRect& rect) {
  COLORREF face;
  if (m_nHover)
    face = m_bAlert ? kFaceHoverAlert : kFaceHover;
  else
    face = m_bAlert ? kFaceRestAlert : kFaceRest;
  CBrush brush(face);
  pDC->FillRect(&rect, &brush);
}

// Hover wins: with both flags set the last argument is false.
void CXPButton::DrawBorder(CDC* pDC, const CRect& rect) { m_pens.DrawBorder(pDC, rect, m_nFocused && !m_nHover); }

void CXPButton::OnMouseMove(UINT nFlags, CPoint point) {
  // One request serves a whole visit: OnMouseLeave clears m_nTracking so that the next entry asks
  // again. A zero result is retried at the next move.
  if (!m_nTracking) m_nTracking = TrackHoverAndLeave(m_hWnd);
  CButton::OnMouseMove(nFlags, point);
}

void CXPButton::OnMouseHover(UINT /*nFlags*/, CPoint /*point*/) {
  // Set once the mouse has rested on the button, not as it enters.
  m_nHover = 1;
  Invalidate(TRUE);
}

void CXPButton::OnMouseLeave() {
  m_nHover = 0;
  m_nTracking = 0;
  Invalidate(FALSE);
  KillTimer(0);
}

void CXPButton::OnTimer(UINT_PTR nIDEvent) { CButton::OnTimer(nIDEvent); }
