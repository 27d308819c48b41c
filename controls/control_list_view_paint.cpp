// Painting the grid: the whole client area is drawn off screen, then the
// part the update region covers is copied in one step. Cell controls are
// asked to repaint themselves above the rows. Also the band outline, drawn
// by inverting pixels so that drawing it again takes it away.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "controls/buffer_dc.h"
#include "controls/control_list_view_internal.h"

using namespace control_list_view;

namespace {

Gdiplus::Rect ToRect(const CRect& rc) { return Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()); }

Gdiplus::RectF ToRectF(const CRect& rc) {
  return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                        static_cast<Gdiplus::REAL>(rc.Width()), static_cast<Gdiplus::REAL>(rc.Height()));
}

void InvertPixel(CDC* dc, int x, int y) {
  const COLORREF colour = dc->GetPixel(x, y);
  if (colour == CLR_INVALID) return;  // outside the DC's reach
  dc->SetPixel(x, y, colour ^ 0xFFFFFF);
}

// Walks from one end point to the other, the ends ordered so that the
// coordinates grow, inverting the pixels after the start up to the end.
void InvertLine(CDC* dc, POINT from, POINT to) {
  if (to.x < from.x || (to.x == from.x && to.y < from.y)) std::swap(from, to);
  const int dx = to.x - from.x, dy = to.y - from.y;
  const int n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) return;
  const int stepX = dx / n, stepY = dy / n;
  int x = from.x, y = from.y;
  for (int i = 0; i < n; ++i) {
    x += stepX;
    y += stepY;
    InvertPixel(dc, x, y);
  }
}

}  // namespace

namespace control_list_view {

void InvertBandOutline(CDC* dc, const RECT& band) {
  const POINT corners[4] = {
      {band.left, band.top}, {band.right - 1, band.top}, {band.right - 1, band.bottom - 1}, {band.left, band.bottom - 1}};
  for (int i = 0; i < 4; ++i) InvertLine(dc, corners[i], corners[(i + 1) % 4]);
}

}  // namespace control_list_view

void ControlListView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CBufferDC buffer(&dc, client.Width(), client.Height());
  if (!buffer.GetSafeHdc() || !buffer.Bitmap().GetSafeHandle()) return;
  PaintBuffer(buffer, client);

  const CRect box(dc.m_ps.rcPaint);
  std::unique_ptr<Gdiplus::Bitmap> image(
      Gdiplus::Bitmap::FromHBITMAP(static_cast<HBITMAP>(buffer.Bitmap().GetSafeHandle()), nullptr));
  if (!image) return;
  Gdiplus::Graphics screen(dc.GetSafeHdc());
  screen.DrawImage(image.get(), ToRect(box), box.left, box.top, box.Width(), box.Height(), Gdiplus::UnitPixel);
}

void ControlListView::PaintBuffer(CDC& buffer, const CRect& client) {
  Gdiplus::Graphics g(buffer.GetSafeHdc());
  g.Clear(Gdiplus::Color(kBackground));
  const Gdiplus::Pen frame{Gdiplus::Color(kFrame), 1.0f};
  g.DrawRectangle(&frame, 0, 0, client.Width() - 1, client.Height() - 1);

  const Gdiplus::SolidBrush text{Gdiplus::Color(kText)};
  const Gdiplus::SolidBrush selectedText{Gdiplus::Color(kSelectedText)};
  const Gdiplus::SolidBrush selectedFill{Gdiplus::Color(kSelectedFill)};
  const Gdiplus::SolidBrush evenFill{Gdiplus::Color(kEvenRowFill)};
  const Gdiplus::Font font(kFontFace, kFontPoints, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
  const Gdiplus::StringFormat format(0);

  const int last = GetLastPaintedRow();
  for (int r = m_nTopRow; r <= last; ++r) {
    const Row& row = m_rows[static_cast<size_t>(r)];
    // Even rows by their index, so the stripes travel with the rows.
    if (row.selected)
      g.FillRectangle(&selectedFill, ToRect(GetRowRect(r)));
    else if (r % 2 == 0)
      g.FillRectangle(&evenFill, ToRect(GetRowRect(r)));
    for (const auto& [column, cell] : row.cells) {
      if (!cell.text.IsEmpty())
        g.DrawString(cell.text.GetString(), cell.text.GetLength(), &font, ToRectF(GetCellRect(r, column)), &format,
                     row.selected ? &selectedText : &text);
      if (cell.control) cell.control->InvalidateRect(nullptr, FALSE);
    }
  }
}
