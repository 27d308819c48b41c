// The progress control: size, drawing, its saved keys and copying.
#include "toolkit/commandbars/control_progress.h"

#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Shows a progress bar as an ordinary control of a command bar. The range and position live in the
// progress base, while height and drawing come from the paint manager's progress painter, looked
// up again on each call. Saving and copying first run the base control's version, then carry the
// three progress values over.
KT_IMPLEMENT_SERIAL(CKTControlProgress, CKTControl)

namespace {
constexpr int kDefaultWidth = 100;
constexpr int kDefaultLower = 0;
constexpr int kDefaultUpper = 100;
}  // namespace

CKTControlProgress::CKTControlProgress() { m_nWidth = kDefaultWidth; }

CKTProgressPaintManager* CKTControlProgress::GetProgressPaintManager() {
  CKTPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetProgressPaintManager() : nullptr;
}

CSize CKTControlProgress::GetSize(CDC*) {
  // A height set on the control wins over the painter's; with neither, the height is 0.
  if (m_nHeight > 0) return CSize(m_nWidth, m_nHeight);
  CKTProgressPaintManager* pPainter = GetProgressPaintManager();
  return CSize(m_nWidth, pPainter ? pPainter->m_cyProgress : 0);
}

void CKTControlProgress::Draw(CDC* pDC) {
  if (CKTProgressPaintManager* pPainter = GetProgressPaintManager()) pPainter->DrawProgress(pDC, this);
}

void CKTControlProgress::DoPropExchange(CKTPropExchange* pPX) {
  CKTControl::DoPropExchange(pPX);
  LONG nLower = m_nLower, nUpper = m_nUpper, nPos = m_nPos;
  PX_Long(pPX, "Min", nLower, kDefaultLower);
  PX_Long(pPX, "Max", nUpper, kDefaultUpper);
  PX_Long(pPX, "Pos", nPos, 0);
  // The members change only when loading, so saving leaves the control untouched.
  if (pPX->IsLoading()) {
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_nPos = nPos;
  }
}

void CKTControlProgress::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControl::Copy(pControl, bRecursive);
  // The cast below relies on this test. A source of another class has had the base copy only, and
  // range and position stay as they were.
  if (!pControl || pControl == this || !pControl->IsKindOf(RUNTIME_CLASS(CKTControlProgress))) return;
  const CKTControlProgress* pSource = static_cast<CKTControlProgress*>(pControl);
  // The range goes first, so the position is never set against the old range.
  SetRange(pSource->m_nLower, pSource->m_nUpper);
  SetPos(pSource->m_nPos);
}

void CKTControlProgress::OnClick(BOOL, CPoint pt) {
  if (IsCustomizeMode() && IsCustomizeMovable()) CustomizeStartDrag(pt);
}
