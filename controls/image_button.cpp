/*
 * Draws a push button from the bitmap of its state, or from a rounded outline filled with grey
 * bands when no bitmap can be loaded; the border and caption go on top of either. The mouse
 * handlers draw nothing: they keep the hover and tracking flags and invalidate, and DrawItem reads
 * the hover flag at the next paint. A move starts tracking, the hover message lights the button,
 * and leaving clears both flags.
 */
#include "controls/image_button.h"

#include "platform/afx/afx_state.h"

namespace {
constexpr int kBands = 64;
}

BEGIN_MESSAGE_MAP(ImageButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

void ImageButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Without this style the button would paint itself and DrawItem would not be called.
  ModifyStyle(0, BS_OWNERDRAW);
}

void ImageButton::SetBitmaps(UINT nNormal, UINT nHover, UINT nPressed, UINT nDisabled) {
  m_nNormal = nNormal;
  m_nHoverBitmap = nHover;
  m_nPressed = nPressed;
  m_nDisabled = nDisabled;
  // The ids are stored in any case, but sizing needs an existing window and a normal bitmap.
  if (!m_hWnd || !nNormal) return;
  CBitmap bitmap;
  BITMAP bm{};
  if (bitmap.LoadBitmap(nNormal) && bitmap.GetBitmap(&bm))
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ImageButton::DrawBitmap(CDC* pDC, const CRect& rect, UINT state) {
  UINT id = m_nNormal;
  // Disabled goes before pressed, pressed before hover. A state without a bitmap falls through, so
  // a pressed button with no pressed bitmap shows the hover one while hovered, else the normal
  // one.
  if ((state & ODS_DISABLED) && m_nDisabled)
    id = m_nDisabled;
  else if ((state & ODS_SELECTED) && m_nPressed)
    id = m_nPressed;
  else if (m_nHover && m_nHoverBitmap)
    id = m_nHoverBitmap;
  CBitmap bitmap;
  BITMAP bm{};
  if (!id || !bitmap.LoadBitmap(id) || !bitmap.GetBitmap(&bm)) return false;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(&bitmap);
  // Copied at its own size without stretching, cut to whichever is smaller, bitmap or face.
  pDC->BitBlt(rect.left, rect.top, std::min<int>(bm.bmWidth, rect.Width()), std::min<int>(bm.bmHeight, rect.Height()),
              &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  return true;
}

// A soft shading from top to bottom, one solid band per step.
void ImageButton::DrawBands(CDC* pDC, const CRect& rect) {
  const int h = rect.Height();
  for (int i = 0; i < kBands; ++i) {
    // Multiplying before dividing makes each band start where the previous one ended, so rounding
    // leaves no gaps. On a face 20 pixels high, bands 0 to 2 are empty and band 3 fills the first
    // row.
    const int top = rect.top + h * i / kBands, bottom = rect.top + h * (i + 1) / kBands;
    if (bottom <= top) continue;
    // Grey goes from 252 at the top to 216 at the bottom; blue is 6 higher, held at 255.
    const int grey = 252 - i * 36 / (kBands - 1);
    pDC->FillSolidRect(rect.left, top, rect.Width(), bottom - top, RGB(grey, grey, std::min(255, grey + 6)));
  }
}

void ImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const UINT state = lpDrawItemStruct->itemState;
  CRect rect(lpDrawItemStruct->rcItem);
  char text[260] = {};
  GetWindowText(text, (int)sizeof(text));

  // FillSolidRect changes the background colour, so it is saved before the bands are drawn.
  const COLORREF oldBk = pDC->GetBkColor();
  CPen* oldPen = pDC->SelectObject(&m_pens.outline);
  if (!DrawBitmap(pDC, rect, state)) {
    pDC->RoundRect(&rect, CPoint(5, 5));
    rect.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    DrawBands(pDC, rect);
  }
  m_nFocused = (state & ODS_FOCUS) ? 1 : 0;
  // The last argument is true only for focus without hover, so hover wins when both hold.
  if (m_nHover || m_nFocused) m_pens.DrawBorder(pDC, rect, m_nFocused && !m_nHover);

  CFont* font = CFont::FromHandle((HFONT)SendMessage(WM_GETFONT, 0, 0));
  CFont* oldFont = font && font->GetSafeHandle() ? pDC->SelectObject(font) : nullptr;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
  const int len = (int)strnlen(text, sizeof(text) - 1);
  const CSize extent = pDC->GetTextExtent(text, len);
  const int shift = (state & ODS_SELECTED) ? 1 : 0;
  pDC->TextOut((rect.left + rect.right) / 2 - extent.cx / 2 + shift, (rect.top + rect.bottom) / 2 - extent.cy / 2 + shift,
               text, len);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  pDC->SetBkColor(oldBk);
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SelectObject(oldPen);
}

void ImageButton::OnMouseMove(UINT nFlags, CPoint point) {
  // A zero result leaves the flag clear, and the next move tries again.
  if (!m_nTracking) m_nTracking = TrackHoverAndLeave(m_hWnd);
  CButton::OnMouseMove(nFlags, point);
}

void ImageButton::OnMouseHover(UINT /*nFlags*/, CPoint /*point*/) {
  m_nHover = 1;
  Invalidate(TRUE);
}

void ImageButton::OnMouseLeave() {
  m_nHover = 0;
  // Tracking ends once the mouse has left, so the next move has to ask for it anew.
  m_nTracking = 0;
  Invalidate(FALSE);
}
