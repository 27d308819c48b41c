/*
 * Gets text to run downwards without asking GDI for turned glyphs. The cell is copied out of the
 * destination and turned back into an upright canvas, the text is drawn there with an upright copy
 * of the font, and the canvas is turned into place and copied back. Measuring and drawing both
 * take that copy from KTUprightLogFont, so their sizes agree. The turning works on top-down rows,
 * converted from and to the bottom-up bitmaps.
 */
#include "toolkit/foundation/turned_text.h"

#include <cstring>
#include <vector>

#include "toolkit/foundation/bitmap_utils.h"

namespace {

// The pixels of a bottom-up 32-bit DIB, as top-down rows.
std::vector<DWORD> TopDown(const BYTE* pBits, int cx, int cy) {
  std::vector<DWORD> rows(static_cast<size_t>(cx) * static_cast<size_t>(cy));
  // A 32-bit row needs no padding, so cx * 4 is the exact stride. With cy = 3, row 0 is read from
  // stored row 2.
  for (int y = 0; y < cy; ++y)
    std::memcpy(&rows[static_cast<size_t>(y) * cx], pBits + static_cast<size_t>(cy - 1 - y) * cx * 4,
                static_cast<size_t>(cx) * 4);
  return rows;
}

void StoreTopDown(const std::vector<DWORD>& rows, BYTE* pBits, int cx, int cy) {
  for (int y = 0; y < cy; ++y)
    std::memcpy(pBits + static_cast<size_t>(cy - 1 - y) * cx * 4, &rows[static_cast<size_t>(y) * cx],
                static_cast<size_t>(cx) * 4);
}

}  // namespace

BOOL KTUprightLogFont(CFont* pTurnedFont, LOGFONT* pLogFont) {
  if (!pTurnedFont || !pTurnedFont->GetSafeHandle() || !pLogFont) return FALSE;
  if (!pTurnedFont->GetLogFont(pLogFont)) return FALSE;
  pLogFont->lfEscapement = 0;
  pLogFont->lfOrientation = 0;
  return TRUE;
}

CSize KTTurnedTextExtent(CDC* pDC, CFont* pTurnedFont, const CString& strText) {
  LOGFONT lf{};
  if (!pDC || !KTUprightLogFont(pTurnedFont, &lf)) return CSize(0, 0);
  CFont upright;
  upright.CreateFontIndirect(&lf);
  CFont* pOld = pDC->SelectObject(&upright);
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  const CSize size(pDC->GetTextExtent(strText, strText.GetLength()).cx, tm.tmHeight);
  // The old font goes back before upright is destroyed, because GDI does not delete a font that is
  // still selected.
  pDC->SelectObject(pOld);
  return size;
}

void KTDrawTurnedText(CDC* pDC, CRect rcCell, CFont* pTurnedFont, const CString& strText) {
  LOGFONT lf{};
  const int W = rcCell.Width(), H = rcCell.Height();
  if (!pDC || W <= 0 || H <= 0 || strText.IsEmpty() || !KTUprightLogFont(pTurnedFont, &lf)) return;
  // The upright canvas is the cell turned back: as long as the cell is
  // tall, as high as it is wide. Canvas (u, v) lies at cell (W - 1 - v, u).
  BYTE* pCellBits = nullptr;
  BYTE* pCanvasBits = nullptr;
  HBITMAP hCell = CreateBitmap32(nullptr, W, H, &pCellBits);
  HBITMAP hCanvas = CreateBitmap32(nullptr, H, W, &pCanvasBits);
  if (!hCell || !hCanvas || !pCellBits || !pCanvasBits) {
    if (hCell) ::DeleteObject(hCell);
    if (hCanvas) ::DeleteObject(hCanvas);
    return;
  }
  CDC dc;
  dc.CreateCompatibleDC(pDC);
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hCell);
  dc.BitBlt(0, 0, W, H, pDC, rcCell.left, rcCell.top, SRCCOPY);
  ::GdiFlush();
  {
    // GDI batches its calls, so the flush above must come before the pixels are read directly.
    const std::vector<DWORD> cell = TopDown(pCellBits, W, H);
    std::vector<DWORD> canvas(static_cast<size_t>(W) * H);
    // With W = 20 and H = 100 the canvas is 100 by 20, and its top left pixel comes from cell (19,
    // 0): the tops of the turned letters face right.
    for (int v = 0; v < W; ++v)
      for (int u = 0; u < H; ++u)
        canvas[static_cast<size_t>(v) * H + u] = cell[static_cast<size_t>(u) * W + (W - 1 - v)];
    StoreTopDown(canvas, pCanvasBits, H, W);
  }

  // The text upright on the canvas, centred across it.
  ::SelectObject(dc.m_hDC, hCanvas);
  CFont upright;
  upright.CreateFontIndirect(&lf);
  CFont* pOldFont = dc.SelectObject(&upright);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(pDC->GetTextColor());
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  // With W = 20 and a height of 16 the text starts 2 rows down; a font higher than W gives a
  // negative start and loses rows on both sides.
  dc.TextOut(0, (W - tm.tmHeight) / 2, strText);
  dc.SelectObject(pOldFont);
  ::GdiFlush();

  {
    const std::vector<DWORD> canvas = TopDown(pCanvasBits, H, W);
    std::vector<DWORD> cell(static_cast<size_t>(W) * H);
    // The inverse of the first turn: cell (x, y) comes from canvas (y, W - 1 - x), so background
    // pixels return to where they were.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        cell[static_cast<size_t>(y) * W + x] = canvas[static_cast<size_t>(W - 1 - x) * H + y];
    StoreTopDown(cell, pCellBits, W, H);
  }
  ::SelectObject(dc.m_hDC, hCell);
  pDC->BitBlt(rcCell.left, rcCell.top, W, H, &dc, 0, 0, SRCCOPY);
  ::SelectObject(dc.m_hDC, hOld);
  dc.DeleteDC();
  ::DeleteObject(hCanvas);
  ::DeleteObject(hCell);
}
