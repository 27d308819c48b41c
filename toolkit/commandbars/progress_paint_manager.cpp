// Progress bars: a flat face with a highlight bar, or the visual style's
// bar with chunks.
#include <algorithm>
#include <climits>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr int kPartBar = 1;
constexpr int kPartChunk = 3;
constexpr int kPropChunkSize = 2411;
constexpr int kPropSpaceSize = 2412;
constexpr int kChunkSpace = 2;

COLORREF SysColor(int nIndex) { return ToolkitColor(static_cast<UINT>(nIndex)); }

// The part of nWidth that nPos fills between nLower and nUpper, 0 to nWidth:
// a position beyond the range fills the bar, an empty range nothing. A
// range wider than an int spans is scaled in 64 bits.
int FilledWidth(int nWidth, int nPos, int nLower, int nUpper) {
  if (nUpper == nLower || nWidth <= 0) return 0;
  const long long nDone = static_cast<long long>(nPos) - nLower;
  const long long nSpan = static_cast<long long>(nUpper) - nLower;
  long long nFilled;
  if (nDone >= INT_MIN && nDone <= INT_MAX && nSpan >= INT_MIN && nSpan <= INT_MAX)
    nFilled = ::MulDiv(nWidth, static_cast<int>(nDone), static_cast<int>(nSpan));
  else
    nFilled = nDone * nWidth / nSpan;
  return static_cast<int>(std::clamp<long long>(nFilled, 0, nWidth));
}

}  // namespace

CKTProgressPaintManager::~CKTProgressPaintManager() { m_themeProgress.CloseThemeData(); }

void CKTProgressPaintManager::RefreshMetrics() {
  m_themeProgress.CloseThemeData();
  m_themeProgress.OpenThemeData(nullptr, u"PROGRESS");
}

void CKTProgressPaintManager::DrawProgress(CDC* pDC, CKTProgressBase* pProgress) {
  const CRect rc = pProgress->GetProgressRect();
  const int nBaseTheme = m_pOwner ? m_pOwner->GetBaseTheme() : 0;
  const BOOL bThemed = nBaseTheme != 0 && nBaseTheme != 1 && m_themeProgress.IsAppThemed();
  CRect rcInner = rc;
  if (bThemed)
    rcInner.InflateRect(-4, -3);
  else
    rcInner.InflateRect(-2, -2);
  int nLower = 0, nUpper = 0;
  pProgress->GetRange(&nLower, &nUpper);
  // A position beyond the range fills the bar, an empty range nothing: the
  // fill never leaves the inner rectangle.
  const int nFilled = FilledWidth(rcInner.Width(), pProgress->GetPos(), nLower, nUpper);

  if (!bThemed) {
    pDC->FillSolidRect(rc, SysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(rc, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNSHADOW));
    if (rcInner.Width() >= 2)
      pDC->FillSolidRect(rcInner.left, rcInner.top, nFilled, rcInner.Height(), SysColor(COLOR_HIGHLIGHT));
    return;
  }

  m_themeProgress.DrawThemeBackground(pDC->m_hDC, kPartBar, 0, rc, nullptr);
  int nChunk = rcInner.Height() * 2 / 3;
  int nSpace = kChunkSpace;
  int nValue = 0;
  // A negative size (damaged style data) counts as missing; neither draws
  // differently beyond the bar's width, so both stay within it and a chunk
  // and a space always step forward.
  if (SUCCEEDED(m_themeProgress.GetThemeInt(0, 0, kPropChunkSize, &nValue)) && nValue >= 0) nChunk = nValue;
  if (SUCCEEDED(m_themeProgress.GetThemeInt(0, 0, kPropSpaceSize, &nValue)) && nValue >= 0) nSpace = nValue;
  const int nWidth = std::max(1, rcInner.Width());
  nChunk = std::clamp(nChunk, 1, nWidth);
  nSpace = std::min(nSpace, nWidth);
  const int nCount = (nFilled + nSpace + nChunk - 1) / (nChunk + nSpace);
  int x = rcInner.left;
  for (int i = 0; i < nCount && x < rcInner.right; ++i, x += nChunk + nSpace) {
    CRect rcChunk(x, rcInner.top, x + nChunk, rcInner.bottom);
    if (rcChunk.right >= rcInner.right) rcChunk.right = rcInner.right - 1;
    m_themeProgress.DrawThemeBackground(pDC->m_hDC, kPartChunk, 0, rcChunk, nullptr);
  }
}
