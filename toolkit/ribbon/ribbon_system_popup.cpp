// The system button's double click and exclude rectangle; the system
// popup's borders, fill, bottom band and hit test; the page that opens
// beside the popup's items; the buttons of the bottom band.
#include <vector>

#include "toolkit/commandbars/bar_dc.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_system_popup.h"
#include "toolkit/themes/paint_manager.h"

KT_IMPLEMENT_SERIAL(CKTRibbonSystemPopupBarPage, CKTPopupBar)
KT_IMPLEMENT_SERIAL(CKTRibbonControlSystemPopupBarButton, CKTControlButton)

namespace {

// The system popup overlaps this much of the system button.
constexpr int kSystemButtonOverlap = 18;
// The bottom band's buttons: 4 below the band's top, 3 above the popup's
// bottom, 6 apart; the first starts one pixel into the right border.
constexpr int kBandButtonTop = 4;
constexpr int kBandButtonBottom = 3;
constexpr int kBandButtonGap = 6;
// The hide flag that keeps the band's buttons out of the ordinary layout.
constexpr DWORD kHideBandButton = 0x04;

}  // namespace

CKTRibbonSystemPopupBar* KTGetSystemPopupBar(CKTCommandBar* pBar) {
  return DYNAMIC_DOWNCAST(CKTRibbonSystemPopupBar, pBar);
}

// ---- The system button

BOOL CKTRibbonControlSystemButton::OnLButtonDblClk(CPoint) {
  CKTSelfReference hold(this);
  CKTCommandBars::ClosePopups(GetCommandBars());
  CWnd* pSite = m_pParent ? m_pParent->GetSite() : nullptr;
  const BOOL bSite = pSite && ::IsWindow(pSite->GetSafeHwnd());
  const BOOL bChild = bSite && (pSite->GetStyle() & WS_CHILD);
  if (GetStyle() != ktButtonAutomatic || bChild || !m_bCloseOnDoubleClick || !bSite)
    OnExecute();
  else
    pSite->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

void CKTRibbonControlSystemButton::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  if (CKTRibbonBar* pRibbon = DYNAMIC_DOWNCAST(CKTRibbonBar, m_pParent)) {
    if (GetStyle() != ktButtonAutomatic) return;
    if (pRibbon->IsCaptionVisible() && pRibbon->IsTabsVisible() && KTGetSystemPopupBar(m_pCommandBar)) {
      rc.bottom -= kSystemButtonOverlap;
      return;
    }
  }
  CKTControlPopup::AdjustExcludeRect(rc, bVertical);
}

// ---- The system popup

BEGIN_MESSAGE_MAP(CKTRibbonSystemPopupBar, CKTPopupBar)
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CRect CKTRibbonSystemPopupBar::GetBorders() { return m_rcBorders; }

void CKTRibbonSystemPopupBar::FillCommandBarEntry(CDC* pDC) {
  // The popup's own fill first, so that a ribbon painter without the
  // system popup's pictures leaves no part of the bar unpainted.
  CKTPopupBar::FillCommandBarEntry(pDC);
  if (CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager()))
    pPainter->FillSystemPopupBar(pDC, this);
}

CSize CKTRibbonSystemPopupBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  CKTSelfReference hold(this);
  // The band's buttons stay out of the ordinary layout, which gives the size.
  std::vector<CKTControl*> buttons;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (!pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonControlSystemPopupBarButton))) continue;
    buttons.push_back(pControl);
    KTSetControlHideFlag(pControl, kHideBandButton, TRUE);
  }
  const CSize size = CKTPopupBar::CalcDynamicLayout(nLength, dwMode);
  if (buttons.empty()) return size;

  // Then they are placed right-aligned in the bottom band, in their order.
  CKTBarDC dc(this);
  const CRect rcBorders = GetBorders();
  int x = size.cx - rcBorders.right + 1;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    CKTControl* pButton = *it;
    KTSetControlHideFlag(pButton, kHideBandButton, FALSE);
    const CSize szButton = pButton->GetSize(dc);
    pButton->SetRect(CRect(x - szButton.cx, size.cy - rcBorders.bottom + kBandButtonTop, x, size.cy - kBandButtonBottom));
    x -= szButton.cx + kBandButtonGap;
  }
  return size;
}

LRESULT CKTRibbonSystemPopupBar::OnNcHitTest(CPoint point) {
  if (CKTRibbonControlSystemButton* pButton = DYNAMIC_DOWNCAST(CKTRibbonControlSystemButton, m_pControlPopup)) {
    CKTCommandBar* pParent = pButton->GetParent();
    CRect rc = pButton->GetRect();
    if (pParent && pParent->GetSafeHwnd()) {
      pParent->ClientToScreen(&rc);
      if (rc.PtInRect(point)) return HTTRANSPARENT;
    }
  }
  return CKTPopupBar::OnNcHitTest(point);
}

// ---- The page

CKTRibbonSystemPopupBar* CKTRibbonSystemPopupBarPage::GetOpeningSystemPopup() const {
  return m_pControlPopup ? KTGetSystemPopupBar(m_pControlPopup->GetParent()) : nullptr;
}

CSize CKTRibbonSystemPopupBarPage::CalcDynamicLayout(int nLength, DWORD dwMode) {
  CSize size = CKTPopupBar::CalcDynamicLayout(nLength, dwMode);
  CKTRibbonSystemPopupBar* pSystemPopup = GetOpeningSystemPopup();
  if (!pSystemPopup) return size;
  CRect rcClient(0, 0, 0, 0);
  if (pSystemPopup->GetSafeHwnd()) pSystemPopup->GetClientRect(&rcClient);
  const CRect rcBorders = pSystemPopup->GetBorders();
  m_nMinimumHeight = rcClient.Height() - rcBorders.bottom - rcBorders.top - 2;
  if (size.cy < m_nMinimumHeight) size.cy = m_nMinimumHeight;
  return size;
}

void CKTRibbonSystemPopupBarPage::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  CKTRibbonSystemPopupBar* pSystemPopup = GetOpeningSystemPopup();
  if (!pSystemPopup) {
    CKTPopupBar::AdjustExcludeRect(rc, bVertical);
    return;
  }
  rc.right += 1;
  rc.top = pSystemPopup->GetBorders().top + 1;
}

// ---- The bottom band's buttons

BOOL CKTRibbonControlSystemPopupBarButton::IsSystemPopupButton() const {
  return KTGetSystemPopupBar(m_pParent) != nullptr;
}

CSize CKTRibbonControlSystemPopupBarButton::GetSize(CDC* pDC) {
  if (!IsSystemPopupButton()) return CKTControlButton::GetSize(pDC);
  return GetPaintManager()->DrawControlPopupParent(pDC, this, FALSE);
}

void CKTRibbonControlSystemPopupBarButton::Draw(CDC* pDC) {
  if (!IsSystemPopupButton()) {
    CKTControlButton::Draw(pDC);
    return;
  }
  // A ribbon painter without the band's pictures draws nothing and answers
  // no size: the button is then drawn as a plain one.
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager());
  if (!pPainter || pPainter->DrawSystemPopupBarButton(pDC, this) == CSize(0, 0)) CKTControlButton::Draw(pDC);
}
