// Progress bars: a flat face with a highlight bar, or the visual style's
// bar with chunks.
#include <algorithm>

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

}  // namespace

CKTProgressPaintManager::~CKTProgressPaintManager() { m_themeProgress.CloseThemeData(); }

void CKTProgressPaintManager::RefreshMetrics() {
  // The old handle is closed first because it belongs to the visual style that was active when it
  // was opened.
  m_themeProgress.CloseThemeData();
  m_themeProgress.OpenThemeData(nullptr, u"PROGRESS");
}

void CKTProgressPaintManager::DrawProgress(CDC* pDC, CKTProgressBase* pProgress) {
  const CRect rc = pProgress->GetProgressRect();
  const int nBaseTheme = m_pOwner ? m_pOwner->GetBaseTheme() : 0;
  // Without an owner the base theme counts as 0, so the flat look is drawn.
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
  int nFilled = nUpper != nLower ? ::MulDiv(rcInner.Width(), pProgress->GetPos() - nLower, nUpper - nLower) : 0;
  // A flat bar 200 wide has an inner width of 196, so position 50 of 0 to 100 fills 98. The inner
  // max keeps the upper bound at 0 or more, as std::clamp needs, when the bar is narrower than its
  // margins.
  nFilled = std::clamp(nFilled, 0, std::max(0, rcInner.Width()));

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
  if (SUCCEEDED(m_themeProgress.GetThemeInt(0, 0, kPropChunkSize, &nValue))) nChunk = nValue;
  if (SUCCEEDED(m_themeProgress.GetThemeInt(0, 0, kPropSpaceSize, &nValue))) nSpace = nValue;
  // An inner height of 1 gives 1 * 2 / 3 = 0; with a space of 0 too, the division below would
  // fail.
  if (nChunk == 0) nChunk = 1;
  // Rounds up to whole chunks: with chunks of 8 and spaces of 2, a fill of 50 gives 59 / 10 = 5
  // and a fill of 51 gives 60 / 10 = 6, while 0 gives none.
  const int nCount = (nFilled + nSpace + nChunk - 1) / (nChunk + nSpace);
  int x = rcInner.left;
  for (int i = 0; i < nCount && x < rcInner.right; ++i, x += nChunk + nSpace) {
    CRect rcChunk(x, rcInner.top, x + nChunk, rcInner.bottom);
    if (rcChunk.right >= rcInner.right) rcChunk.right = rcInner.right - 1;
    m_themeProgress.DrawThemeBackground(pDC->m_hDC, kPartChunk, 0, rcChunk, nullptr);
  }
}
