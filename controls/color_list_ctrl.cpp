#include "controls/color_list_ctrl.h"

#include <string>

#include "platform/base/codepage.h"

namespace {

constexpr Gdiplus::ARGB kPlainRow = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kRowText = 0xFF000000;
// The cell text is read into a buffer of this size, so at most 255 bytes
// of a longer text are drawn.
constexpr int kCellTextBuffer = 256;

Gdiplus::Color OpaqueSysColor(int index) {
  Gdiplus::Color c;
  c.SetFromCOLORREF(::GetSysColor(index));
  return c;
}

std::u16string Widen(const char* text) {
  int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return std::u16string();
  std::u16string wide(static_cast<size_t>(n), u'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(static_cast<size_t>(n - 1));
  return wide;
}

// A cell holds one line: a text wider than the cell loses its end to "...".
std::u16string FitCellText(Gdiplus::Graphics& graphics, const Gdiplus::Font* font, const Gdiplus::StringFormat& format,
                           const std::u16string& text, Gdiplus::REAL width) {
  auto widthOf = [&](const std::u16string& s) {
    Gdiplus::RectF box;
    graphics.MeasureString(reinterpret_cast<const WCHAR*>(s.c_str()), static_cast<INT>(s.size()), font,
                           Gdiplus::PointF(0, 0), &format, &box);
    return box.Width;
  };
  if (text.empty() || widthOf(text) <= width) return text;
  // The longest start that fits with the dots, whole characters only.
  size_t lo = 0, hi = text.size();
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (widthOf(text.substr(0, mid) + u"...") <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo > 0 && lo < text.size() && text[lo] >= 0xDC00 && text[lo] <= 0xDFFF) --lo;
  return text.substr(0, lo) + u"...";
}

}  // namespace

IMPLEMENT_DYNAMIC(ColorCListCtrlCl, CListCtrl)

BEGIN_MESSAGE_MAP(ColorCListCtrlCl, CListCtrl)
ON_WM_MEASUREITEM()
ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

ColorCListCtrlCl::ColorCListCtrlCl()
    : m_pFont(new Gdiplus::Font(u"宋体", 9.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint)) {}

ColorCListCtrlCl::~ColorCListCtrlCl() { delete m_pFont; }

void ColorCListCtrlCl::PreSubclassWindow() {
  ModifyStyle(0, LVS_OWNERDRAWFIXED);
  CListCtrl::PreSubclassWindow();
}

Gdiplus::Color ColorCListCtrlCl::GetRowColor(int) { return Gdiplus::Color(kPlainRow); }

void ColorCListCtrlCl::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  CListCtrl::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void ColorCListCtrlCl::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (m_nRowHeight > 0) lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nRowHeight);
}

void ColorCListCtrlCl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const int row = static_cast<int>(lpDrawItemStruct->itemID);
  const RECT& item = lpDrawItemStruct->rcItem;
  Gdiplus::Graphics graphics(lpDrawItemStruct->hDC);

  Gdiplus::Color back, text;
  if (lpDrawItemStruct->itemState & ODS_SELECTED) {
    back = OpaqueSysColor(COLOR_HIGHLIGHT);
    text = OpaqueSysColor(COLOR_HIGHLIGHTTEXT);
  } else {
    back = GetRowColor(row);
    text = Gdiplus::Color(kRowText);
  }
  {
    Gdiplus::SolidBrush fill(back);
    graphics.FillRectangle(&fill, static_cast<INT>(item.left), static_cast<INT>(item.top),
                           static_cast<INT>(item.right - item.left), static_cast<INT>(item.bottom - item.top));
  }

  for (int column = 0;; ++column) {
    LVCOLUMN info{};
    info.mask = LVCF_FMT;
    if (!GetColumn(column, &info)) break;
    CRect cell;
    if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) continue;
    // A layout rectangle without width would not hold the text in: the
    // drawing takes it as unbounded, and a hidden (zero-wide) key column
    // would show over its neighbour.
    if (cell.Width() <= 0 || cell.Height() <= 0) continue;

    char buffer[kCellTextBuffer] = {};
    LVITEM cellItem{};
    cellItem.mask = LVIF_TEXT;
    cellItem.iItem = row;
    cellItem.iSubItem = column;
    cellItem.pszText = buffer;
    cellItem.cchTextMax = kCellTextBuffer;
    GetItem(&cellItem);
    // The list may answer with a pointer of its own.
    const char* cellText = cellItem.pszText ? cellItem.pszText : buffer;
    std::u16string wide = Widen(std::string(cellText).substr(0, kCellTextBuffer - 1).c_str());

    Gdiplus::SolidBrush brush(text);
    const Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    wide = FitCellText(graphics, m_pFont, format, wide, static_cast<Gdiplus::REAL>(cell.Width()));
    Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(cell.left), static_cast<Gdiplus::REAL>(cell.top),
                          static_cast<Gdiplus::REAL>(cell.Width()), static_cast<Gdiplus::REAL>(cell.Height()));
    graphics.DrawString(reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<INT>(wide.size()), m_pFont, layout,
                        &format, &brush);
  }
}
