// The strip's state: skin and items, where each tab lies, which tab the
// cursor is over (by the face's pixels, or in the plain look by the tabs'
// rectangles), hovering on a 50 ms timer and clicks.
#include "controls/down_tab.h"

#include <algorithm>

#include "controls/bitmap_resource.h"

namespace {

constexpr UINT_PTR kHoverTimer = 0;
constexpr UINT kHoverMs = 50;
// A face pixel at or below this alpha is a hole of the tab's shape.
constexpr BYTE kHitAlpha = 10;

}  // namespace

BEGIN_MESSAGE_MAP(DownTab, CButton)
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

DownTab::DownTab() : m_pFont(new Gdiplus::Font(u"宋体", 9.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint)) {}

DownTab::~DownTab() {
  FreeImages();
  delete m_pFont;
}

void DownTab::FreeImages() {
  delete m_pFace;
  delete m_pIcons;
  m_pFace = nullptr;
  m_pIcons = nullptr;
  m_bSkinned = m_bHasIcons = false;
}

void DownTab::NoteLoadedImages() {
  m_bSkinned = m_pFace && m_pFace->GetWidth() > 0 && m_pFace->GetHeight() > 0;
  m_bHasIcons = m_pIcons && m_pIcons->GetWidth() > 0 && m_pIcons->GetHeight() > 0;
}

void DownTab::SetSkin(const WCHAR* faceFile, const DownTabLayout& layout, const WCHAR* iconFile) {
  FreeImages();
  m_pFace = new Gdiplus::Bitmap(faceFile ? faceFile : u"");
  if (iconFile && *iconFile) m_pIcons = new Gdiplus::Bitmap(iconFile);
  m_layout = layout;
  NoteLoadedImages();
}

void DownTab::SetSkin(UINT faceId, const DownTabLayout& layout, UINT iconId) {
  FreeImages();
  LoadBitmapFromResource(faceId, "PNG", m_pFace);
  if (iconId) LoadBitmapFromResource(iconId, "PNG", m_pIcons);
  m_layout = layout;
  // A resource form that found no image still counts as given: the strip
  // draws itself plainly.
  if (!m_pFace) m_pFace = new Gdiplus::Bitmap(u"");
  NoteLoadedImages();
}

void DownTab::AddItem(const WCHAR* caption, int width, int value, int icon) {
  DownTabItem item;
  item.strCaption = caption ? caption : u"";
  item.nWidth = width;
  item.nValue = value;
  item.nIcon = icon;
  m_items.push_back(std::move(item));
}

void DownTab::DrawItem(LPDRAWITEMSTRUCT) {}

// ---- geometry ----

int DownTab::TabLeft(int i) const {
  int x = m_layout.nFirstX;
  for (int k = 0; k < i && k < GetItemCount(); ++k) x += m_items[static_cast<size_t>(k)].nWidth - m_layout.nOverlap;
  return x;
}

DownTab::Pieces DownTab::NormalPieces() const {
  return {&m_layout.rcNormalLeft, &m_layout.rcNormalMiddle, &m_layout.rcNormalRight};
}
DownTab::Pieces DownTab::CurrentPieces() const {
  return {&m_layout.rcCurrentLeft, &m_layout.rcCurrentMiddle, &m_layout.rcCurrentRight};
}
DownTab::Pieces DownTab::HotPieces() const {
  return {&m_layout.rcHotLeft, &m_layout.rcHotMiddle, &m_layout.rcHotRight};
}

// The hover look never decides a hit: tabs are tested with their normal or
// current shape. The right piece is looked at first, so where the pieces'
// ranges meet the right piece answers.
bool DownTab::HitsTab(int i, CPoint point) {
  if (!m_pFace || i < 0 || i >= GetItemCount()) return false;
  if (!m_bSkinned) return HitsPlainTab(i, point);
  const Pieces p = i == m_nCurrent ? CurrentPieces() : NormalPieces();
  const int w = m_items[static_cast<size_t>(i)].nWidth;
  const int dx = point.x - TabLeft(i), dy = point.y;
  // The strip is as high as the normal left piece.
  if (dy < 0 || dy >= m_layout.rcNormalLeft.Height) return false;

  int sx, sy;
  if (w - p.right->Width <= dx && dx <= w) {
    sx = p.right->X + dx - (w - p.right->Width);
    sy = p.right->Y + dy;
  } else if (0 <= dx && dx <= p.left->Width) {
    sx = p.left->X + dx;
    sy = p.left->Y + dy;
  } else if (p.left->Width <= dx && dx <= w - p.right->Width && p.middle->Width > 0) {
    sx = p.middle->X + (dx - p.left->Width) % p.middle->Width;
    sy = p.middle->Y + dy;
  } else {
    return false;
  }
  Gdiplus::Color pixel;
  if (m_pFace->GetPixel(sx, sy, &pixel) != Gdiplus::Ok) return false;
  return pixel.GetAlpha() > kHitAlpha;
}

int DownTab::TabHeight() const {
  if (m_layout.rcNormalLeft.Height > 0) return m_layout.rcNormalLeft.Height;
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  return std::max(0, static_cast<int>(client.Height()) - 2);
}

bool DownTab::HitsPlainTab(int i, CPoint point) const {
  const int left = TabLeft(i);
  const int width = m_items[static_cast<size_t>(i)].nWidth;
  return point.x >= left && point.x < left + width && point.y >= 0 && point.y < TabHeight();
}

int DownTab::HitTest(CPoint point) {
  if (HitsTab(m_nCurrent, point)) return m_nCurrent;
  for (int i = GetItemCount() - 1; i >= 0; --i)
    if (i != m_nCurrent && HitsTab(i, point)) return i;
  return -1;
}

// ---- mouse ----

void DownTab::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    SetTimer(kHoverTimer, kHoverMs, nullptr);
    m_bTracking = true;
  }
  CButton::OnMouseMove(nFlags, point);
}

void DownTab::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHoverTimer) return;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(cursor)) {
    const int hot = HitTest(cursor);
    if (hot != m_nHot) {
      m_nHot = hot;
      Invalidate(FALSE);
    }
    return;
  }
  KillTimer(kHoverTimer);
  m_nHot = -1;
  Invalidate(FALSE);
  m_bTracking = false;
}

// The button's own press (pushed look, focus, click notification) is left
// out on purpose: the strip only changes its current tab.
void DownTab::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTest(point);
  if (hit < 0 || hit == m_nCurrent) return;
  m_nCurrent = hit;
  Invalidate(FALSE);
  if (CWnd* parent = GetParent()) parent->SendMessage(kDownTabChanged, static_cast<WPARAM>(hit), 0);
}
