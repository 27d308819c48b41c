// The print preview's pages: how many rows a page holds, the page box, and
// one page drawn in points into the page surface (the title, the ruled
// table with its captions and rows, the totals line).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/columns.h"
#include "platform/kernel/mathapi.h"
#include "reports/print_list.h"
#include "reports/print_view.h"

namespace {

const char kTitle[] = "Lumora";
const char kTitleFace[] = "隶书";
const int kTitlePoints = 16;
const char kBodyFace[] = "宋体";
const int kBodyPoints = 12;
const char kPageNumberFormat[] = "%.3d";
// A cell's text is read up to this many bytes.
const int kCellBytes = 3000;
const int kCentred = CPrintRX::kAlignCentre | CPrintRX::kAlignMiddle;

// The money fields a totals line adds up, in the order it shows them, with
// the text of each sum and how far the next one starts to its right.
struct TotalsField {
  const char* field;
  const char* format;
  int advance;  // points
};
const TotalsField kTotalsFields[] = {
    {"订金", "已付款总额:%d", 100},
    {"套系金额", "套系金总额:%d", 120},
    {"后期经额", "后期总额:%d", 80},
    {"前后期总额", "前后期总额:%d", 100},
};
const int kTotalsCount = static_cast<int>(sizeof kTotalsFields / sizeof kTotalsFields[0]);
// The first totals text's rectangle starts here and is this wide.
const int kTotalsLeft = 10;
const int kTotalsWidth = 100;

CString CellText(CListCtrl& list, int row, int column) {
  char text[kCellBytes] = {};
  list.GetItemText(row, column, text, kCellBytes);
  return CString(text);
}

CString Caption(CListCtrl& list, int column) {
  char text[kCellBytes] = {};
  LVCOLUMN info{};
  info.mask = LVCF_TEXT;
  info.pszText = text;
  info.cchTextMax = kCellBytes;
  list.GetColumn(column, &info);
  return CString(text);
}

int ColumnCount(CListCtrl& list) {
  CHeaderCtrl* header = list.GetHeaderCtrl();
  return header ? header->GetItemCount() : 0;
}

}  // namespace

int PRINT_VIEW::RowsPerPage(int pageHeight, bool totals) {
  int rows = (pageHeight - kPageFrame) / kRowHeight - 1;
  if (totals) --rows;
  // A page too short for the frame still holds one row.
  return rows < 1 ? 1 : rows;
}

void PRINT_VIEW::Paginate() {
  m_nPageWidth = m_printer.GetPageWidth(false);
  m_nPageHeight = m_printer.GetPageHeight(false);
  m_nScrollX = m_nScrollY = 0;
  m_nPageIndex = 0;
  m_nRowsPerPage = RowsPerPage(m_nPageHeight, TotalsTicked());
  const int rows = g_pPrintDataDlg ? g_pPrintDataDlg->m_list.GetItemCount() : 0;
  m_nPageCount = rows / m_nRowsPerPage + (rows % m_nRowsPerPage ? 1 : 0);
  if (m_pageBox.GetSafeHwnd()) {
    m_pageBox.ResetContent();
    for (int page = 1; page <= m_nPageCount; ++page) {
      char number[16];
      std::snprintf(number, sizeof number, kPageNumberFormat, page);
      m_pageBox.AddString(number);
    }
    m_pageBox.SetCurSel(m_nPageCount > 0 ? 0 : -1);
  }
  m_bDirty = 1;
}

void PRINT_VIEW::RenderPage() {
  // A band is drawn as the zoomed page is made.
  if (!m_bBanded) {
    MeasureColumns();
    DrawPage(0);
  }
  RebuildZoomSurface();
  m_bDirty = 0;
}

void PRINT_VIEW::DrawPage(int top) {
  const int bandHeight = m_bBanded ? kBandRows : m_printer.GetPageHeight(true);
  m_dcPage.SetViewportOrg(0, -top);
  m_printer.ClearPreview();
  m_printer.SetFont(kTitlePoints, kTitleFace, true);
  RECT title{0, 0, m_nPageWidth, kTitleHeight};
  m_printer.DrawTextInRect(kTitle, title, 0, 0, kCentred, true);
  m_printer.SetFont(kBodyPoints, kBodyFace, true);
  if (g_pPrintDataDlg && g_pPrintDataDlg->m_list.GetSafeHwnd()) {
    CListCtrl& list = g_pPrintDataDlg->m_list;
    const int rows = list.GetItemCount();
    const int first = std::min(m_nPageIndex * m_nRowsPerPage, rows);
    const int end = std::min((m_nPageIndex + 1) * m_nRowsPerPage, rows);
    DrawTable(list, first, end, top, top + bandHeight);
    DrawTotals(list, g_pPrintDataDlg->m_pColumns, g_pPrintDataDlg->m_nColumnCount, first, end);
  } else {
    CListCtrl none;
    DrawTable(none, 0, 0, top, top + bandHeight);
  }
  m_dcPage.SetViewportOrg(0, 0);
}

void PRINT_VIEW::ZoomByBands(int w, int h) {
  const int pageW = m_printer.GetPageWidth(true), pageH = m_printer.GetPageHeight(true);
  // The rows of the page that zoomed row y averages, as the halftone
  // stretch of the whole page takes them: [from(y), to(y)).
  auto from = [&](int y) { return static_cast<int>(static_cast<long long>(y) * pageH / h); };
  auto to = [&](int y) { return std::min(std::max(from(y + 1), from(y) + 1), pageH); };
  MeasureColumns();  // once for all the bands
  for (int y = 0; y < h;) {
    const int top = from(y);
    DrawPage(top);
    // The zoomed rows whose page rows all lie in the band.
    const int done = y;
    while (y < h && to(y) <= top + kBandRows) ++y;
    if (y == done) break;  // a row taller than a band: never with the zooms offered
    // The whole page stretched onto the whole zoom surface, clipped to those
    // rows: each takes the page rows it takes from the whole page, and all
    // of them lie in the band.
    m_dcPage.SetViewportOrg(0, -top);
    m_dcZoom.IntersectClipRect(0, done, w, y);
    m_dcZoom.StretchBlt(0, 0, w, h, &m_dcPage, 0, 0, pageW, pageH, SRCCOPY);
    m_dcZoom.SelectClipRgn(nullptr);
    m_dcPage.SetViewportOrg(0, 0);
  }
}

void PRINT_VIEW::MeasureColumns() {
  CListCtrl none;
  CListCtrl& list = g_pPrintDataDlg && g_pPrintDataDlg->m_list.GetSafeHwnd() ? g_pPrintDataDlg->m_list : none;
  // 7 points per byte of the longest text or caption of all the list's rows.
  const int columns = list.GetSafeHwnd() ? ColumnCount(list) : 0;
  const int rows = list.GetSafeHwnd() ? list.GetItemCount() : 0;
  m_columnLeft.assign(static_cast<size_t>(std::max(columns, 1)) + 1, kTableInset);
  for (int c = 1; c < columns; ++c) {
    int longest = Caption(list, c).GetLength();
    for (int r = 0; r < rows; ++r) longest = std::max(longest, CellText(list, r, c).GetLength());
    m_columnLeft[c + 1] = m_columnLeft[c] + kBytePoints * longest;
  }
}

void PRINT_VIEW::DrawTable(CListCtrl& list, int firstRow, int endRow, int top, int bottom) {
  const int right = m_nPageWidth - kTableInset;
  const int tableBottom = kTableTop + kRowHeight * (m_nRowsPerPage + 1);
  // The surface's rows in points, with two points to spare on each side: a
  // rule is drawn only where it may land there, and a rule cut short ends
  // outside them, so the rows in them get the same pixels.
  const int pixels = m_printer.GetPageHeight(true), points = std::max(1, m_nPageHeight);
  const int seenTop = ::MulDiv(top, points, pixels) - 2, seenBottom = ::MulDiv(bottom, points, pixels) + 2;
  // Horizontal rules: the caption row's top, then below every row.
  for (int line = 0; line < m_nRowsPerPage + 2; ++line) {
    const int y = kTableTop + kRowHeight * line;
    if (y >= seenTop && y <= seenBottom) m_printer.DrawLine(kTableInset, y, right, y, true);
  }
  const std::vector<int>& left = m_columnLeft;
  const int columns = std::min(list.GetSafeHwnd() ? ColumnCount(list) : 0, static_cast<int>(left.size()) - 1);
  // Vertical rules: one before each printed column, the right border last.
  const int ruleTop = std::max(kTableTop, seenTop), ruleBottom = std::min(tableBottom, seenBottom);
  if (ruleTop < ruleBottom) {
    for (int c = 1; c < columns; ++c) m_printer.DrawLine(left[c], ruleTop, left[c], ruleBottom, true);
    if (columns <= 1) m_printer.DrawLine(kTableInset, ruleTop, kTableInset, ruleBottom, true);
    m_printer.DrawLine(right, ruleTop, right, ruleBottom, true);
  }
  auto cellRight = [&](int c) { return c == columns - 1 ? right : left[c + 1]; };
  // A row's text stays within a row's height of its cell.
  auto mayLand = [&](int rowTop) {
    return rowTop + 2 * kRowHeight >= seenTop && rowTop - kRowHeight <= seenBottom;
  };
  if (mayLand(kTableTop)) {
    for (int c = 1; c < columns; ++c) {
      RECT cell{left[c], kTableTop, cellRight(c), kTableTop + kRowHeight};
      m_printer.DrawTextInRect(Caption(list, c), cell, 0, 0, kCentred, true);
    }
  }
  for (int r = firstRow; r < endRow; ++r) {
    const int rowTop = kTableTop + kRowHeight * (r - firstRow + 1);
    if (!mayLand(rowTop)) continue;
    for (int c = 1; c < columns; ++c) {
      RECT cell{left[c], rowTop, cellRight(c), rowTop + kRowHeight};
      m_printer.DrawTextInRect(CellText(list, r, c), cell, 0, 0, kCentred, true);
    }
  }
}

void PRINT_VIEW::DrawTotals(CListCtrl& list, ColumnDef* table, int count, int firstRow, int endRow) {
  // The list column of each money field the table shows (-1: not shown).
  int column[kTotalsCount];
  std::fill(column, column + kTotalsCount, -1);
  bool any = false;
  for (int e = 0, shown = 0; table && e < count; ++e) {
    if (!table[e].bShown) continue;
    for (int f = 0; f < kTotalsCount; ++f)
      if (std::strcmp(table[e].szField, kTotalsFields[f].field) == 0) {
        column[f] = shown;
        any = true;
      }
    ++shown;
  }
  if (!any) {
    m_bTotalsHidden = true;
    if (m_totalsBox.GetSafeHwnd()) m_totalsBox.ShowWindow(SW_HIDE);
    return;
  }
  if (!TotalsTicked()) return;
  const int top = kRowHeight * m_nRowsPerPage + kTableTop + kRowHeight;
  RECT box{kTotalsLeft, top, kTotalsLeft + kTotalsWidth, top + kRowHeight};
  for (int f = 0; f < kTotalsCount; ++f) {
    if (column[f] < 0) continue;
    long sum = 0;
    for (int r = firstRow; r < endRow; ++r) sum += std::strtol(CellText(list, r, column[f]), nullptr, 10);
    char text[64];
    std::snprintf(text, sizeof text, kTotalsFields[f].format, static_cast<int>(sum));
    m_printer.DrawTextInRect(text, box, 0, 0, CPrintRX::kAlignMiddle, true);
    box.left += kTotalsFields[f].advance;
    box.right += kTotalsFields[f].advance;
  }
}
