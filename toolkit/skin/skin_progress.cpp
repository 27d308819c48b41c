// The progress bar's skin object: the bar, its chunks or smooth block, and
// the marquee that runs on timer 102.
//
// Chunk and space sizes come from the skin. A value below 0 (a damaged
// package) counts as missing, so that the chunk count and the marquee
// step never divide or step by zero or less.
#include <algorithm>
#include <climits>

#include "platform/comctl/progress.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_spin.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Without skin values: chunks of two thirds of the bar's thickness, spaces
// of two pixels.
constexpr int kDefaultSpace = 2;
// A smooth marquee's block, and its step.
constexpr int kMarqueeBlock = 40;
constexpr int kMarqueeSmoothStep = 8;
constexpr int kMarqueeChunks = 5;

bool IsVertical(HWND hwnd) { return ((DWORD)::GetWindowLongA(hwnd, GWL_STYLE) & PBS_VERTICAL) != 0; }
bool IsMarquee(HWND hwnd) { return ((DWORD)::GetWindowLongA(hwnd, GWL_STYLE) & PBS_MARQUEE) != 0; }
// A chunk of at most one pixel with no space would merge into a solid block anyway, so it is drawn
// as one.
bool IsSmooth(int chunk, int space) { return chunk <= 1 && space == 0; }

// The part of `length` that `pos` fills in `range` (not empty), 0 to length.
// A range wider than an int spans is scaled in 64 bits.
int FilledLength(int length, int pos, const PBRANGE& range) {
  const long long done = static_cast<long long>(pos) - range.iLow;
  const long long span = static_cast<long long>(range.iHigh) - range.iLow;
  long long filled;
  // MulDiv takes ints and rounds to the nearest; the 64-bit branch truncates. With length 200 and
  // range 0 to 100, position 25 fills 50. The span must not be 0, which DrawProgress checks before
  // calling.
  if (done >= INT_MIN && done <= INT_MAX && span >= INT_MIN && span <= INT_MAX)
    filled = MulDiv(length, static_cast<int>(done), static_cast<int>(span));
  else
    filled = done * length / span;
  // A position below the low end gives a negative length, which becomes 0; one above the high end
  // is cut to the full length.
  return static_cast<int>(std::clamp<long long>(filled, 0, length));
}

}  // namespace

CKTSkinObjectProgress::CKTSkinObjectProgress() { m_strClassName = "PROGRESS"; }

void CKTSkinObjectProgress::ApplyStaticEdge(bool wanted) {
  const DWORD ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  const bool has = (ex & WS_EX_STATICEDGE) != 0;
  // Nothing to do when the style already matches, which spares a frame recalculation. After a
  // change, SWP_FRAMECHANGED is needed because the window keeps its old frame until then.
  if (has == wanted) return;
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, (LONG)(wanted ? (ex | WS_EX_STATICEDGE) : (ex & ~WS_EX_STATICEDGE)));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CKTSkinObjectProgress::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  CKTSkinObjectFrame::OnSkinChanged(prevEnabled, newEnabled);
  // Only a bar whose static edge was taken off at creation is touched here; others never gain one.
  if (!m_bHadStaticEdge) return;
  bool remove = m_pManager && m_pManager->IsEnabled();
  if (!remove) {
    // With the skin off, visual styles are asked next. The edge returns only when neither of the
    // two is active.
    CKTWinThemeWrapper themes;
    remove = themes.IsAppThemed() != FALSE;
  }
  ApplyStaticEdge(!remove);
}

BOOL CKTSkinObjectProgress::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  const int nPainted =
      KTSkinPaintWholeWindow(this, message, wParam, lParam, pResult, [this](CDC* pDC) { Paint(pDC); });
  // A result of 0 or more is the final answer; a negative one lets the switch below see the
  // message.
  if (nPainted >= 0) return nPainted;
  switch (message) {
    case WM_CREATE:
      r = CKTSkinObjectFrame::OnCreate(wParam, lParam);
      if ((::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_STATICEDGE) && m_pManager && m_pManager->IsEnabled()) {
        // ApplyStaticEdge clears the style bit, so this flag is the only record that the edge was
        // there and lets OnSkinChanged bring it back.
        m_bHadStaticEdge = TRUE;
        ApplyStaticEdge(false);
      }
      return TRUE;
    case PBM_SETPOS:
      // The control stores the new position first, because painting reads it back with PBM_GETPOS.
      r = DefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    case PBM_SETMARQUEE:
      // Each PBM_SETMARQUEE starts again from the left with no period, and the old timer is killed
      // before a new one is considered.
      m_nMarqueeOffset = 0;
      m_nMarqueePeriod = 0;
      if (!IsMarquee(m_hWnd)) return FALSE;
      ::KillTimer(m_hWnd, kSkinMarqueeTimer);
      // A stop request, or a period that is zero or negative as an int, leaves the marquee
      // standing without a timer.
      if (wParam && (int)lParam > 0) {
        m_nMarqueePeriod = (UINT)lParam;
        ::SetTimer(m_hWnd, kSkinMarqueeTimer, m_nMarqueePeriod, nullptr);
      }
      r = 1;
      return TRUE;
    case WM_TIMER:
      if (wParam != kSkinMarqueeTimer || !IsMarquee(m_hWnd)) return FALSE;
      // At short periods each tick moves two steps; PBM_STEPIT moves one.
      AdvanceMarquee(m_nMarqueePeriod <= kSkinMarqueeFastPeriod ? 2 : 1);
      r = 0;
      return TRUE;
    case PBM_STEPIT:
      if (!IsMarquee(m_hWnd)) return FALSE;
      AdvanceMarquee(1);
      r = 1;
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

// The area for chunks is the client area less the skin's content margins, or the whole client area
// without a skin class. Painting and the marquee step both use it, so they agree on where the bar
// ends.
CRect CKTSkinObjectProgress::GetFillRect() {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  CKTSkinManagerClass* skinClass = GetSkinClass();
  if (!skinClass) return rc;
  const RECT m = skinClass->GetThemeRect(IsVertical(m_hWnd) ? PP_BARVERT : PP_BAR, 0, TMT_CONTENTMARGINS, RECT{});
  // Margins count up to the bar's own size: a damaged package's huge ones
  // leave an empty fill at the bar, not one far outside it.
  const LONG width = rc.Width(), height = rc.Height();
  rc.left += std::clamp<LONG>(m.left, 0, width);
  rc.right -= std::clamp<LONG>(m.right, 0, width);
  rc.top += std::clamp<LONG>(m.top, 0, height);
  rc.bottom -= std::clamp<LONG>(m.bottom, 0, height);
  // Two margins that each fit can still cross: in a width of 100, left 80 and right 60 give edges
  // 80 and 40. The right edge is then moved to 80 and the fill is empty.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

void CKTSkinObjectProgress::GetChunkSizes(const CRect& fill, int* chunk, int* space) {
  // Thickness is measured across the bar, so a 15-pixel bar has a default chunk of 10.
  const int thickness = IsVertical(m_hWnd) ? fill.Width() : fill.Height();
  const int defaultChunk = thickness * 2 / 3;
  CKTSkinManagerClass* skinClass = GetSkinClass();
  *chunk = skinClass ? skinClass->GetThemeInt(0, 0, TMT_PROGRESSCHUNKSIZE, defaultChunk) : defaultChunk;
  *space = skinClass ? skinClass->GetThemeInt(0, 0, TMT_PROGRESSSPACESIZE, kDefaultSpace) : kDefaultSpace;
  if (*chunk < 0) *chunk = defaultChunk;
  if (*space < 0) *space = kDefaultSpace;
  // Neither draws differently beyond the bar's length; kept within it, a
  // chunk and a space add up without overflow.
  const int length = std::max(1, IsVertical(m_hWnd) ? fill.Height() : fill.Width());
  *chunk = std::min(*chunk, length);
  *space = std::min(*space, length);
}

// Moves the offset that DrawMarquee reads and asks for a repaint. A step of one chunk plus one
// space, say 10 + 2 = 12, puts each chunk where its neighbour was.
void CKTSkinObjectProgress::AdvanceMarquee(int steps) {
  const CRect fill = GetFillRect();
  int chunk = 0, space = 0;
  GetChunkSizes(fill, &chunk, &space);
  const int step = IsSmooth(chunk, space) ? kMarqueeSmoothStep : chunk + space;
  m_nMarqueeOffset += steps * step;
  // The offset wraps by the fill's width: in a fill from 0 to 100, 96 + 12 = 108 becomes 8. An
  // empty fill must be skipped, as subtracting 0 would loop forever.
  if (fill.Width() > 0)
    while (fill.left + m_nMarqueeOffset > fill.right) m_nMarqueeOffset += fill.left - fill.right;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Draws into a buffer: face colour, the skin's bar, then the chunks inside the fill. Since the
// whole client area is covered, the InvalidateRect calls need not erase it first.
void CKTSkinObjectProgress::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  buffer.FillSolidRect(&client, GetColor(COLOR_BTNFACE));
  CKTSkinManagerClass* skinClass = GetSkinClass();
  // Without a skin class only the face colour is left in the buffer.
  if (!skinClass) return;
  const bool vertical = IsVertical(m_hWnd);
  skinClass->DrawThemeBackground(&buffer, vertical ? PP_BARVERT : PP_BAR, 0, &client);
  const CRect fill = GetFillRect();
  int chunk = 0, space = 0;
  GetChunkSizes(fill, &chunk, &space);
  const int part = vertical ? PP_CHUNKVERT : PP_CHUNK;
  if (IsMarquee(m_hWnd))
    DrawMarquee(&buffer, fill, part, chunk, space);
  else
    DrawProgress(&buffer, fill, part, chunk, space);
}

void CKTSkinObjectProgress::DrawMarquee(CDC* pDC, const CRect& fill, int part, int chunk, int space) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  const int x = fill.left + m_nMarqueeOffset;
  auto draw = [&](int from, int to) {
    // Pieces are cut at the fill's right edge, and those with nothing left are skipped.
    to = std::min(to, (int)fill.right);
    if (to <= from) return;
    const CRect r(from, fill.top, to, fill.bottom);
    skinClass->DrawThemeBackground(pDC, part, 0, &r);
  };
  if (!IsSmooth(chunk, space)) {
    // A chunk of 0 with a space above 0 is not smooth, so it needs a width of at least one pixel
    // to be seen.
    const int width = std::max(1, chunk);
    for (int i = 0; i < kMarqueeChunks; ++i) {
      int start = x + i * (width + space);
      // A chunk starting past the right edge comes in again on the left. In a fill from 0 to 100
      // with offset 60, width 10 and space 2, the starts are 60, 72, 84, 96 and 8; the one at 96
      // is cut to 4 pixels.
      if (start >= fill.right) start = fill.left + (start - fill.right);
      draw(start, start + width);
    }
    return;
  }
  draw(x, x + kMarqueeBlock);
  // The part of the block beyond the right edge reappears on the left: at x = 80 in a fill from 0
  // to 100, it covers 80 to 100 and 0 to 20.
  if (x + kMarqueeBlock > fill.right) draw(fill.left, fill.left + (x + kMarqueeBlock - fill.right));
}

// Range and position are asked from the control on each paint, so no copy of them is kept here
// that could go stale.
void CKTSkinObjectProgress::DrawProgress(CDC* pDC, const CRect& fill, int part, int chunk, int space) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  PBRANGE range = {0, 0};
  ::SendMessageA(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const int pos = (int)::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0);
  const bool vertical = IsVertical(m_hWnd);
  const int length = vertical ? fill.Height() : fill.Width();
  // Equal range ends would make FilledLength divide by zero.
  if (range.iHigh == range.iLow || length <= 0) return;
  const int filled = FilledLength(length, pos, range);
  // The span from `from` to `to` along the bar, from the left or from the
  // bottom.
  auto span = [&](int from, int to) {
    // A vertical bar grows upwards: with the fill's bottom at 100, the span from 0 to 30 covers y
    // = 70 to 100.
    return vertical ? CRect(fill.left, fill.bottom - to, fill.right, fill.bottom - from)
                    : CRect(fill.left + from, fill.top, fill.left + to, fill.bottom);
  };
  if (IsSmooth(chunk, space)) {
    if (filled > 0) {
      const CRect r = span(0, filled);
      skinClass->DrawThemeBackground(pDC, part, 0, &r);
    }
    return;
  }
  const int width = std::max(1, chunk);
  // The width is at least 1 and the space is not negative, so the stride can be divided by.
  const int stride = width + space;
  // Rounds up, so a chunk that is only partly reached is drawn whole: 50 filled pixels with a
  // stride of 12 give 61 / 12 = 5 chunks, and 0 filled pixels give none.
  const int count = (filled + stride - 1) / stride;
  for (int i = 0; i < count; ++i) {
    const int from = i * stride;
    if (from >= length) break;
    // The last chunk is cut at the bar's end: with length 100, width 10 and stride 12, the ninth
    // runs from 96 to 100.
    const CRect r = span(from, std::min(from + width, length));
    skinClass->DrawThemeBackground(pDC, part, 0, &r);
  }
}
