/*
 * Paints the header itself and scales the height the control works out for its layout. A paint
 * walks the items in index order, shading each and drawing its caption on top, then shades the
 * strip to the right of them. The layout handler runs apart from painting, which simply follows
 * whatever rectangles result.
 */
#include "controls/header_ctrl_cl.h"

#include <algorithm>

namespace {
constexpr int kStartR = 171, kStartG = 199, kStartB = 235, kStep = 8;
}

BEGIN_MESSAGE_MAP(CHeaderCtrlCl, CHeaderCtrl)
ON_WM_PAINT()
ON_MESSAGE(HDM_LAYOUT, OnLayout)
END_MESSAGE_MAP()

void CHeaderCtrlCl::FillShading(CDC* pDC, const CRect& rect) {
  for (int y = rect.top, i = 0; y < rect.bottom; ++y, ++i) {
    // Red runs out first: row 21 has 171 - 168 = 3, row 22 would be -5. Without the clamp a
    // negative value would wrap to a bright one in RGB.
    const int r = std::max(0, kStartR - kStep * i), g = std::max(0, kStartG - kStep * i),
              b = std::max(0, kStartB - kStep * i);
    pDC->FillSolidRect(rect.left, y, rect.Width(), 1, RGB(r, g, b));
  }
}

void CHeaderCtrlCl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CFont font;
  font.CreateFont(m_nFontHeight, m_nFontWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrText);

  int right = client.left;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    CRect item;
    if (!GetItemRect(i, &item)) continue;
    FillShading(&dc, item);
    // The furthest edge is kept, not the last item's, because index order need not be screen order
    // once columns are reordered.
    right = std::max<int>(right, item.right);

    char text[260] = {};
    HDITEMA hdi{};
    hdi.mask = HDI_TEXT;
    hdi.pszText = text;
    hdi.cchTextMax = (int)sizeof(text) - 1;
    GetItem(i, &hdi);
    UINT align = DT_CENTER;
    CRect textRect = item;
    const char f = i < m_strFormat.GetLength() ? m_strFormat[i] : '1';
    if (f == '0') {
      align = DT_LEFT;
      textRect.left += 3;
    } else if (f == '2') {
      align = DT_RIGHT;
      textRect.right -= 3;
    }
    dc.DrawText(text, -1, &textRect, align | DT_SINGLELINE | DT_VCENTER);
  }
  if (right < client.right) FillShading(&dc, CRect(right, client.top, client.right, client.bottom));
  // The font is destroyed before the device context, so it must be out of it by then.
  dc.SelectObject(oldFont);
}

LRESULT CHeaderCtrlCl::OnLayout(WPARAM wParam, LPARAM lParam) {
  // The default handling comes first because it fills in the position and rectangle changed below.
  // With a factor of 1.5 a height of 20 becomes 30, and the list's area starts below that.
  LRESULT result = CHeaderCtrl::DefWindowProc(HDM_LAYOUT, wParam, lParam);
  auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  if (layout && layout->pwpos && layout->prc) {
    layout->pwpos->cy = (int)(layout->pwpos->cy * m_dHeightFactor);
    layout->prc->top = layout->pwpos->y + layout->pwpos->cy;
  }
  return result;
}
