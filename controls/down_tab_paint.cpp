// Painting the strip: off screen, background first, every tab but the
// current one from left to right, the current tab last over its
// neighbours, then the part under the update region copied to the window.
// Without a readable face the same order in the plain look: tabs of the
// system's colours hanging from a dark line, the current one joined to the
// pane above it.
#include "controls/down_tab.h"

namespace {

constexpr Gdiplus::ARGB kCaptionColor = 0xFF000000;
constexpr Gdiplus::ARGB kHotCaptionColor = 0xFF9E004E;
// The tab under the mouse shows its icon and caption one pixel higher.
constexpr int kHotLift = 1;
// Between the icon and the caption.
constexpr int kIconGap = 2;
// The plain look: the current tab reaches this far past its neighbours'
// sides and bottom.
constexpr int kPlainCurrentGrowth = 2;

Gdiplus::Color SystemColor(int index) {
  const COLORREF c = ::GetSysColor(index);
  return Gdiplus::Color(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FillPixels(Gdiplus::Graphics& graphics, int index, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  Gdiplus::SolidBrush brush(SystemColor(index));
  graphics.FillRectangle(&brush, x, y, w, h);
}

}  // namespace

void DownTab::OnPaint() {
  CPaintDC dc(this);
  if (!m_pFace) return;  // no SetSkin yet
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
    if (m_bSkinned)
      PaintStrip(graphics, client);
    else
      PaintPlainStrip(graphics, client);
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

  PaintCaption(graphics, i, x + m_layout.nTextX, m_layout.nTextY, hot);
}

void DownTab::PaintCaption(Gdiplus::Graphics& graphics, int i, int x, int y, bool hot) {
  const DownTabItem& item = m_items[static_cast<size_t>(i)];
  int tx = x;
  const int ty = y - (hot ? kHotLift : 0);
  if (m_bHasIcons && item.nIcon >= 0) {
    graphics.DrawImage(m_pIcons, tx, ty, item.nIcon * m_layout.nIconWidth, 0, m_layout.nIconWidth,
                       m_layout.nIconHeight, Gdiplus::UnitPixel);
    tx += m_layout.nIconWidth + kIconGap;
  }
  Gdiplus::SolidBrush brush(Gdiplus::Color(hot ? kHotCaptionColor : kCaptionColor));
  graphics.DrawString(item.strCaption.c_str(), static_cast<INT>(item.strCaption.size()), m_pFont,
                      Gdiplus::PointF(static_cast<Gdiplus::REAL>(tx), static_cast<Gdiplus::REAL>(ty)), &brush);
}

// ---- the plain look ----

void DownTab::PaintPlainStrip(Gdiplus::Graphics& graphics, const CRect& client) {
  FillPixels(graphics, COLOR_3DFACE, client.left, client.top, client.Width(), client.Height());
  // The line the tabs hang from: the lower edge of the pane above.
  FillPixels(graphics, COLOR_3DDKSHADOW, client.left, client.top, client.Width(), 1);
  for (int i = 0; i < GetItemCount(); ++i)
    if (i != m_nCurrent) PaintPlainTab(graphics, i, false, i == m_nHot);
  if (m_nCurrent >= 0 && m_nCurrent < GetItemCount()) PaintPlainTab(graphics, m_nCurrent, true, false);
}

// A tab raised like a button: light on its left, dark on its right and
// bottom. The current one is wider and lower, and covers the line above it.
void DownTab::PaintPlainTab(Gdiplus::Graphics& graphics, int i, bool current, bool hot) {
  const int grow = current ? kPlainCurrentGrowth : 0;
  const int x = TabLeft(i) - grow;
  const int w = m_items[static_cast<size_t>(i)].nWidth + 2 * grow;
  const int top = current ? 0 : 1;
  const int h = TabHeight() + grow - top;
  if (w <= 2 || h <= 2) return;
  FillPixels(graphics, COLOR_3DFACE, x, top, w, h);
  FillPixels(graphics, COLOR_3DHILIGHT, x, top, 1, h - 1);
  FillPixels(graphics, COLOR_3DSHADOW, x + w - 2, top, 1, h - 1);
  FillPixels(graphics, COLOR_3DDKSHADOW, x + w - 1, top, 1, h);
  FillPixels(graphics, COLOR_3DSHADOW, x + 1, top + h - 2, w - 3, 1);
  FillPixels(graphics, COLOR_3DDKSHADOW, x, top + h - 1, w, 1);
  PaintCaption(graphics, i, TabLeft(i) + m_layout.nTextX, m_layout.nTextY, hot);
}
