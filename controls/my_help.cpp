/*
 * Paints a tooltip in one pass: it measures the text, resizes the window if needed, composes box,
 * icon and text in a memory DC, then copies the result and clips the window to a rounded region.
 * The icon flag drives both the box size and the text position, so those numbers must change
 * together.
 */
#include "controls/my_help.h"

#include "platform/afx/afx_state.h"

namespace {
constexpr COLORREF kFill = RGB(255, 255, 231);
constexpr COLORREF kShadow = RGB(198, 198, 198);
}  // namespace

BEGIN_MESSAGE_MAP(MyHelp, CToolTipCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The box is sized by the text's bytes (a Chinese character is two), and it
// stays on the side of the cursor it was placed on, so it never covers the
// spot being pointed at.
void MyHelp::OnPaint() {
  CPaintDC dc(this);
  CString text;
  GetWindowText(text);
  const int bytes = text.GetLength();
  // Eight pixels a byte plus margins: 10 bytes give 90 by 25, or 119 by 50 with an icon.
  const int cx = 8 * bytes + (m_bIcon ? 39 : 10), cy = m_bIcon ? 50 : 25;

  CRect window;
  GetWindowRect(&window);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  CRect placed = window;
  // With a window from 100 to 200, cx 90 and the cursor at 150, the right edge stays and left
  // becomes 110.
  if (cursor.x > window.left)
    placed.left = window.right - cx;
  else
    placed.right = window.left + cx;
  if (cursor.y > window.top)
    placed.top = window.bottom - cy;
  else
    placed.bottom = window.top + cy;
  if (placed != window)
    SetWindowPos(nullptr, placed.left, placed.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);

  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, cx, cy);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, cx, cy, kFill);
  CBrush fill(kFill);
  CBrush* oldBrush = mem.SelectObject(&fill);
  mem.RoundRect(0, 0, cx, cy, 10, 10);
  mem.SelectObject(oldBrush);

  CFont* font = GetFont();
  CFont* oldFont = font ? mem.SelectObject(font) : nullptr;
  mem.SetBkMode(TRANSPARENT);
  int x = 2, y = 2;
  if (m_bIcon) {
    if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIconID))) mem.DrawIcon(3, 9, icon);
    x = 36;
    y = 23;
  }
  mem.SetTextColor(kShadow);
  mem.TextOut(x + 2, y + 2, text);
  mem.TextOut(x + 1, y + 1, text);
  mem.SetTextColor(RGB(0, 0, 0));
  mem.TextOut(x, y, text);
  if (oldFont) mem.SelectObject(oldFont);

  dc.BitBlt(0, 0, cx, cy, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
  // The system owns the region after a successful call, so it is not deleted here.
  SetWindowRgn(::CreateRoundRectRgn(0, 0, cx, cy, 9, 9), FALSE);
}
