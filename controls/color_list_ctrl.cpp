#include "controls/color_list_ctrl.h"

#include <cmath>
#include <string>

#include "platform/base/codepage.h"
#include "platform/kernel/mathapi.h"

namespace {

constexpr Gdiplus::ARGB kPlainRow = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kRowText = 0xFF000000;
constexpr BYTE kOpaque = 0xFF;
// The cell texts' font: "宋体" of 9 points.
constexpr char16_t kCellFontFace[] = u"宋体";
constexpr int kCellFontPoints = 9;
constexpr int kPointsPerInch = 72;
// The space before a text, in parts of its em.
constexpr double kPadPerEm = 6.0;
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

// An opaque background is filled by GDI; a translucent one is blended over
// what lies below by GDI+.
void FillRow(HDC dc, const RECT& item, const Gdiplus::Color& back) {
  if (back.GetA() == kOpaque) {
    HBRUSH brush = ::CreateSolidBrush(back.ToCOLORREF());
    ::FillRect(dc, &item, brush);
    ::DeleteObject(brush);
    return;
  }
  Gdiplus::Graphics graphics(dc);
  Gdiplus::SolidBrush fill(back);
  graphics.FillRectangle(&fill, static_cast<INT>(item.left), static_cast<INT>(item.top),
                         static_cast<INT>(item.right - item.left), static_cast<INT>(item.bottom - item.top));
}

// Draws cell texts through GDI as the list once drew them through GDI+:
// the same font, from the cell's left after the sixth of an em GDI+ leaves
// before a text, at the cell's top, in the row's text colour over the
// background. A text wider than its cell stays on one line, cut with an
// ellipsis as a plain report view cuts it.
class CellTextPainter {
 public:
  CellTextPainter(HDC dc, HFONT font, COLORREF colour)
      : dc_(dc),
        oldFont_(::SelectObject(dc, font)),
        oldColour_(::SetTextColor(dc, colour)),
        oldMode_(::SetBkMode(dc, TRANSPARENT)) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    pad_ = static_cast<int>(std::lround((tm.tmHeight - tm.tmInternalLeading) / kPadPerEm));
  }
  ~CellTextPainter() {
    ::SetBkMode(dc_, oldMode_);
    ::SetTextColor(dc_, oldColour_);
    ::SelectObject(dc_, oldFont_);
  }
  CellTextPainter(const CellTextPainter&) = delete;
  CellTextPainter& operator=(const CellTextPainter&) = delete;

  void Draw(const RECT& cell, const std::u16string& text) {
    if (text.empty()) return;
    RECT rc{cell.left + pad_, cell.top, cell.right - pad_, cell.bottom};
    if (rc.right <= rc.left) return;
    ::DrawTextW(dc_, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), &rc,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

 private:
  HDC dc_;
  HGDIOBJ oldFont_;
  COLORREF oldColour_;
  int oldMode_;
  int pad_ = 0;
};

}  // namespace

IMPLEMENT_DYNAMIC(ColorCListCtrlCl, CListCtrl)

BEGIN_MESSAGE_MAP(ColorCListCtrlCl, CListCtrl)
ON_WM_MEASUREITEM()
ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

ColorCListCtrlCl::ColorCListCtrlCl() = default;

ColorCListCtrlCl::~ColorCListCtrlCl() {
  if (m_hCellFont) ::DeleteObject(m_hCellFont);
}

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

  Gdiplus::Color back, text;
  if (lpDrawItemStruct->itemState & ODS_SELECTED) {
    back = OpaqueSysColor(COLOR_HIGHLIGHT);
    text = OpaqueSysColor(COLOR_HIGHLIGHTTEXT);
  } else {
    back = GetRowColor(row);
    text = Gdiplus::Color(kRowText);
  }
  FillRow(lpDrawItemStruct->hDC, item, back);

  CellTextPainter painter(lpDrawItemStruct->hDC, CellFont(lpDrawItemStruct->hDC), text.ToCOLORREF());
  // The cells scrolled out of sight, or out of the part being painted, are
  // not drawn: nothing of them would show.
  RECT painted{};
  const bool clipped = ::GetClipBox(lpDrawItemStruct->hDC, &painted) != ERROR;
  for (int column = 0;; ++column) {
    LVCOLUMN info{};
    info.mask = LVCF_FMT;
    if (!GetColumn(column, &info)) break;
    CRect cell;
    if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) continue;
    // A cell without width shows nothing: a hidden (zero-wide) key column
    // must not show over its neighbour.
    if (cell.Width() <= 0 || cell.Height() <= 0) continue;
    if (clipped && (cell.right <= painted.left || cell.left >= painted.right)) continue;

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
    painter.Draw(cell, Widen(std::string(cellText).substr(0, kCellTextBuffer - 1).c_str()));
  }
}

HFONT ColorCListCtrlCl::CellFont(HDC dc) {
  const int pixels = ::MulDiv(kCellFontPoints, ::GetDeviceCaps(dc, LOGPIXELSY), kPointsPerInch);
  if (!m_hCellFont || m_nCellFontPixels != pixels) {
    if (m_hCellFont) ::DeleteObject(m_hCellFont);
    m_hCellFont = ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                reinterpret_cast<const WCHAR*>(kCellFontFace));
    m_nCellFontPixels = pixels;
  }
  return m_hCellFont;
}
