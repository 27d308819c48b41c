// Painting the bar through its paint manager, and the managers it paints
// with. A redraw paints at once, unless the redraw lock holds it for the
// next idle update. WM_PAINT, redraws and the fade timer go through the
// bar's painting cache (command_bar_animation.h); WM_PRINTCLIENT draws into the DC it brings.
//
// DrawCommandBar, in order: the background; the gripper when it is shown or
// the bar floats; then, in the bar's font and with a transparent
// background, every visible control of the bar in index order, a separator
// before each one that begins a group (not before the first), the control
// itself when it meets the clip box, and in customise mode two black frames
// around the manager's drag control. The customise insertion marker comes
// with the bars that take drops.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The frames around the drag control in customise mode.
constexpr COLORREF kDragFrameColor = RGB(0, 0, 0);

}  // namespace

// ---- Managers

CKTPaintManager* CKTCommandBar::GetPaintManager() const {
  if (m_pPaintManager) return m_pPaintManager;
  if (CKTCommandBars* pCommandBars = GetCommandBars()) return pCommandBars->GetPaintManager();
  CKTCommandBar* pRoot = GetRootParent();
  if (pRoot->m_pPaintManager) return pRoot->m_pPaintManager;
  return CKTPaintManager::GetCurrent();
}

void CKTCommandBar::SetPaintManager(CKTPaintManager* pPaintManager) {
  if (m_pPaintManager && m_pPaintManager != pPaintManager) m_pPaintManager->InternalRelease();
  m_pPaintManager = pPaintManager;
  if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
}

CKTImageManager* CKTCommandBar::GetImageManager() const {
  if (m_pImageManager) return m_pImageManager;
  if (CKTCommandBars* pCommandBars = GetCommandBars()) return pCommandBars->GetImageManager();
  CKTCommandBar* pRoot = GetRootParent();
  if (pRoot->m_pImageManager) return pRoot->m_pImageManager;
  return ::GetImageManager();
}

void CKTCommandBar::SetImageManager(CKTImageManager* pImageManager) {
  if (m_pImageManager && m_pImageManager != pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
}

// ---- Painting

void CKTCommandBar::Redraw(LPCRECT lpRect, BOOL bAnimate) {
  if (m_nLockRedraw > 0) {
    m_dwDelayed |= delayRedraw;
    return;
  }
  if (!lpRect) m_dwDelayed &= ~static_cast<DWORD>(delayRedraw);
  if (m_hWnd && IsVisible()) m_pAnimation->RedrawRect(lpRect, bAnimate);
}

void CKTCommandBar::EnableAnimation(BOOL bEnable) {
  m_pAnimation->SetAnimate(bEnable);
  Redraw(nullptr, TRUE);
}

BOOL CKTCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTCommandBar::OnPaint() {
  CPaintDC dc(this);
  m_pAnimation->OnPaint(&dc, dc.m_ps.rcPaint);
}

LRESULT CKTCommandBar::OnPrintClient(WPARAM wParam, LPARAM) {
  if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
    CRect rcClient;
    GetClientRect(&rcClient);
    DrawCommandBar(pDC, rcClient);
  }
  return 1;
}

void CKTCommandBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  if (!pDC) return;
  CKTPaintManager* pPaintManager = GetPaintManager();
  FillCommandBarEntry(pDC);
  if (IsGripperVisible() || m_nPosition == ktBarFloating) pPaintManager->DrawCommandBarGripper(pDC, this, TRUE);
  const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);
  CKTFontDC font(pDC, pPaintManager->GetCommandBarFont(this));
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTControl* pDragControl = pCommandBars && pCommandBars->IsCustomizeMode() ? pCommandBars->GetDragControl() : nullptr;
  BOOL bFirst = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetParent() != this || !pControl->IsVisible()) continue;
    if (pControl->GetBeginGroup() && !bFirst) pPaintManager->DrawCommandBarSeparator(pDC, this, pControl, TRUE);
    bFirst = FALSE;
    CRect rcControl = pControl->GetRect();
    CRect rcTouched;
    if (rcTouched.IntersectRect(rcClipBox, rcControl)) pControl->Draw(pDC);
    if (pControl == pDragControl) {
      pDC->Draw3dRect(rcControl, kDragFrameColor, kDragFrameColor);
      rcControl.DeflateRect(1, 1);
      pDC->Draw3dRect(rcControl, kDragFrameColor, kDragFrameColor);
    }
  }
  pDC->SetBkMode(nOldBkMode);
  DrawInsertMarker(pDC);
}

void CKTCommandBar::FillCommandBarEntry(CDC* pDC) { GetPaintManager()->FillCommandBarEntry(pDC, this); }

CRect CKTCommandBar::GetBorders() { return GetPaintManager()->GetCommandBarBorders(this); }
