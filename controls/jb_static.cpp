/*
 * Paints a label entirely by itself, in layers: gradient, left bar, optional icon, then the
 * caption on one line. The setters store what the next paint uses, and only SetText asks for that
 * paint. The caption is kept as the window's text, which OnPaint reads back each time.
 */
#include "controls/jb_static.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(JB_CStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

JB_CStatic::JB_CStatic() {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // Unless SetColors replaces it, the gradient ends in the dialog face colour as it was at
  // construction.
  m_clrRight = Gdiplus::Color::MakeARGB(255, GetRValue(face), GetGValue(face), GetBValue(face));
}

void JB_CStatic::SetText(LPCSTR lpszText) {
  SetWindowText(lpszText);
  Invalidate(FALSE);
}

void JB_CStatic::SetIcon(HICON hIcon, int nWidth, int nHeight) {
  // Only the handle is kept, and nothing here destroys the icon, so it must stay valid as long as
  // the label paints.
  m_hIcon = hIcon;
  m_nIconWidth = nWidth;
  m_nIconHeight = nHeight;
}

void JB_CStatic::SetColors(Gdiplus::ARGB left, Gdiplus::ARGB right, COLORREF text) {
  m_clrLeft = left;
  m_clrRight = right;
  m_clrText = text;
}

// Painted off screen and copied in one step, so the text never flickers
// over a half-drawn gradient.
void JB_CStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int cx = client.Width(), cy = client.Height();
  // The paint DC above has already validated the window, so returning here does not bring the same
  // paint message back.
  if (cx <= 0 || cy <= 0) return;

  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, cx, cy);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);

  {
    // The inner block ends the GDI+ object before plain GDI calls draw on the same memory DC.
    Gdiplus::Graphics graphics(mem.GetSafeHdc());
    Gdiplus::LinearGradientBrush across(Gdiplus::Rect(client.left, client.top, cx, cy), Gdiplus::Color(m_clrLeft),
                                        Gdiplus::Color(m_clrRight), 0.0f);
    graphics.FillRectangle(&across, client.left, client.top, cx, cy);
    Gdiplus::LinearGradientBrush down(Gdiplus::Rect(0, 0, 3, cy), Gdiplus::Color(m_clrLeft),
                                      Gdiplus::Color(m_clrRight), 90.0f);
    graphics.FillRectangle(&down, 0, 0, 3, cy);
  }

  CFont* font = CFont::FromHandle((HFONT)SendMessage(WM_GETFONT, 0, 0));
  CFont* oldFont = font && font->GetSafeHandle() ? mem.SelectObject(font) : nullptr;
  mem.SetBkMode(TRANSPARENT);
  // The line starts 6 pixels above the middle, but never above the label:
  // a label as high as its font's line would lose the glyphs' top row.
  CRect text(client.left + 5, std::max(0, cy / 2 - 6), client.right, client.bottom);
  // The icon is centred on the height: 16 pixels in a label of 24 starts at 4. The caption then
  // starts at 5 + 16 + 2 = 23.
  if (m_hIcon) {
    ::DrawIconEx(mem.GetSafeHdc(), client.left + 5, cy / 2 - m_nIconHeight / 2, m_hIcon, m_nIconWidth,
                 m_nIconHeight, 0, nullptr, DI_NORMAL);
    text.left += m_nIconWidth + 2;
  }
  CString caption;
  GetWindowText(caption);
  mem.SetTextColor(m_clrText);
  // Drawn from the rectangle's top, without centring: a height of 30 gives 9, while a height of 10
  // would give -1 and is held at 0.
  mem.DrawText(caption, &text, DT_SINGLELINE);
  if (oldFont) mem.SelectObject(oldFont);

  dc.BitBlt(0, 0, cx, cy, &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory DC and cannot be deleted while still selected.
  mem.SelectObject(oldBitmap);
}
