// Painting the strip: off screen, background first, every tab but the
// current one from left to right, the current tab last over its
// neighbours, then the part under the update region copied to the window.
#include "controls/down_tab.h"

namespace {

constexpr Gdiplus::ARGB kCaptionColor = 0xFF000000;
constexpr Gdiplus::ARGB kHotCaptionColor = 0xFF9E004E;
// The tab under the mouse shows its icon and caption one pixel higher.
constexpr int kHotLift = 1;
// Between the icon and the caption.
constexpr int kIconGap = 2;

}  // namespace

void DownTab::OnPaint() {
  CPaintDC dc(this);
  if (!m_pFace) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;

  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&bitmap);
  {
    Gdiplus::Graphics graphics(memory.GetSafeHdc());
    PaintStrip(graphics, client);
  }
  memory.SelectObject(old);

  const CRect update(dc.m_ps.rcPaint);
  Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromHBITMAP(static_cast<HBITMAP>(bitmap.GetSafeHandle()), nullptr);
  if (picture) {
    Gdiplus::Graphics window(dc.GetSafeHdc());
    window.DrawImage(picture, Gdiplus::Rect(update.left, update.top, update.Width(), update.Height()), update.left,
                     update.top, update.Width(), update.Height(), Gdiplus::UnitPixel);
    delete picture;
  }
}

void DownTab::PaintStrip(Gdiplus::Graphics& graphics, const CRect& client) {
  {
    Gdiplus::TextureBrush background(m_pFace, Gdiplus::WrapModeTile, m_layout.rcBackground);
    graphics.FillRectangle(&background, client.left, client.top, client.Width(), client.Height());
  }
  for (int i = 0; i < GetItemCount(); ++i) {
    if (i == m_nCurrent) continue;
    const bool hot = i == m_nHot;
    PaintTab(graphics, i, hot ? HotPieces() : NormalPieces(), hot);
  }
  if (m_nCurrent >= 0 && m_nCurrent < GetItemCount()) PaintTab(graphics, m_nCurrent, CurrentPieces(), false);
}

void DownTab::PaintTab(Gdiplus::Graphics& graphics, int i, const Pieces& pieces, bool hot) {
  const DownTabItem& item = m_items[static_cast<size_t>(i)];
  const int x = TabLeft(i);
  const Gdiplus::Rect& left = *pieces.left;
  const Gdiplus::Rect& middle = *pieces.middle;
  const Gdiplus::Rect& right = *pieces.right;

  graphics.DrawImage(m_pFace, x, 0, left.X, left.Y, left.Width, left.Height, Gdiplus::UnitPixel);
  const int middleWidth = item.nWidth - left.Width - right.Width;
  if (middleWidth > 0 && middle.Width > 0 && middle.Height > 0) {
    Gdiplus::TextureBrush tile(m_pFace, Gdiplus::WrapModeTile, middle);
    graphics.FillRectangle(&tile, x + left.Width, 0, middleWidth, left.Height);
  }
  graphics.DrawImage(m_pFace, x + item.nWidth - right.Width, 0, right.X, right.Y, right.Width, right.Height,
                     Gdiplus::UnitPixel);

  int tx = x + m_layout.nTextX;
  const int ty = m_layout.nTextY - (hot ? kHotLift : 0);
  if (m_pIcons && item.nIcon >= 0) {
    graphics.DrawImage(m_pIcons, tx, ty, item.nIcon * m_layout.nIconWidth, 0, m_layout.nIconWidth,
                       m_layout.nIconHeight, Gdiplus::UnitPixel);
    tx += m_layout.nIconWidth + kIconGap;
  }
  Gdiplus::SolidBrush brush(Gdiplus::Color(hot ? kHotCaptionColor : kCaptionColor));
  graphics.DrawString(item.strCaption.c_str(), static_cast<INT>(item.strCaption.size()), m_pFont,
                      Gdiplus::PointF(static_cast<Gdiplus::REAL>(tx), static_cast<Gdiplus::REAL>(ty)), &brush);
}
