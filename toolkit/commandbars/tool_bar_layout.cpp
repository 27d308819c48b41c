// The toolbar's sizes: its borders, the docked layout with the expand
// button, the floating layout under its caption strip, and its strip of a
// frame's client area when it sits directly in a frame (WM_SIZEPARENT).
#include <algorithm>

#include "toolkit/commandbars/bar_dc.h"
#include "toolkit/commandbars/tool_bar_internal.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The toolbar's own buttons sit out the controls' layout; shown again, they
// keep no mark the layout gave the controls that did not fit.
void SetHidden(CKTControl* pControl, BOOL bHidden) {
  // Callers pass the result of FindControlById, which is null when the bar lacks the button.
  if (!pControl) return;
  DWORD dwFlags = pControl->GetHideFlags();
  // A leftover KT_HIDE_WRAP standing alone on a button would make HasWrappedControl count it as a
  // control that did not fit.
  pControl->SetHideFlags(bHidden ? dwFlags | KT_HIDE_HIDDEN
                                 : dwFlags & ~static_cast<DWORD>(KT_HIDE_HIDDEN | KT_HIDE_WRAP));
}

}  // namespace

CRect CKTToolBar::GetBorders() {
  if (m_nPosition == ktBarFloating)
    return CRect(kKTFloatingBorder, kKTFloatingBorder, kKTFloatingBorder, kKTFloatingBorder);
  CKTPaintManager* pPaintManager = GetPaintManager();
  CRect rc = pPaintManager->GetCommandBarBorders(this);
  // The gripper's size is added on both axes, so the controls start behind it however the bar is
  // docked.
  if (IsGripperVisible()) {
    CKTBarDC dc(this);
    CSize szGripper = pPaintManager->DrawCommandBarGripper(dc, this, FALSE);
    rc.left += szGripper.cx;
    rc.top += szGripper.cy;
  }
  return rc;
}

CKTControl* CKTToolBar::EnsureButton(int nId) {
  // Looking first keeps the layouts, which call this on each pass, from adding a second button.
  if (CKTControl* pControl = FindControlById(nId)) return pControl;
  // An id other than the expand button's gives a close button.
  CKTControl* pButton = nId == KT_ID_TOOLBAR_EXPAND ? static_cast<CKTControl*>(new CControlExpandButton)
                                                    : static_cast<CKTControl*>(new CControlCloseButton);
  return m_pControls->AddControl(pButton, nId, "", -1, TRUE);
}

BOOL CKTToolBar::HasWrappedControl() const {
  for (int i = 0; i < GetControlCount(); ++i)
    if (GetControl(i)->GetHideFlags() == KT_HIDE_WRAP) return TRUE;
  return FALSE;
}

CSize CKTToolBar::CalcDockingLayout(int nLength, DWORD dwMode, int nWidth) {
  CKTBarDC dc(this);
  CRect rcBorders = GetBorders();
  // The close button belongs to the floating caption, so a docked layout hides it.
  SetHidden(FindControlById(KT_ID_TOOLBAR_CLOSE), TRUE);
  CSize size(0, 0);
  if (m_bShowExpandButton) {
    CKTControl* pExpand = EnsureButton(KT_ID_TOOLBAR_EXPAND);
    // Both buttons are hidden while measuring, so the controls are arranged as if the buttons were
    // not there.
    SetHidden(pExpand, TRUE);
    const BOOL bHorz = (dwMode & LM_HORZDOCK) != 0;
    // The room goes at the end of the bar: with a right border of 2, a horizontal bar reserves 13.
    CRect rcReserved = rcBorders;
    if (bHorz)
      rcReserved.right += kKTExpandButtonRoom;
    else
      rcReserved.bottom += kKTExpandButtonRoom;
    CKTCommandBars* pCommandBars = GetCommandBars();
    const BOOL bAlways = pCommandBars && pCommandBars->GetCommandBarsOptions()->ShowExpandButtonAlways;
    BOOL bShow = TRUE;
    if (bAlways) {
      m_pControls->CalcDynamicSize(size, dc, nLength, dwMode, rcReserved, nWidth);
    } else if (dwMode & LM_COMMIT) {
      // The first pass uses the full length. Only when it leaves a control out is the layout
      // repeated with the button's room taken off, so a bar that fits loses nothing.
      m_pControls->CalcDynamicSize(size, dc, nLength, dwMode, rcBorders, nWidth);
      // Without the option the button stands only for controls that did not fit.
      bShow = HasWrappedControl();
      if (bShow) m_pControls->CalcDynamicSize(size, dc, nLength, dwMode, rcReserved, nWidth);
    } else {
      m_pControls->CalcDynamicSize(size, dc, nLength, dwMode, rcBorders, nWidth);
      CSize szNarrow(0, 0);
      // A measuring pass also asks for the size at length 1, and the answer is never less than
      // that plus the button's room. With a width of 30 and a narrow width of 25 the result is 36;
      // a width of 120 stays 120.
      m_pControls->CalcDynamicSize(szNarrow, dc, 1, dwMode, rcBorders, nWidth);
      if (m_pControls->GetVisibleCount() > 1) {
        if (bHorz)
          size.cx = std::max<LONG>(size.cx, szNarrow.cx + kKTExpandButtonRoom);
        else
          size.cy = std::max<LONG>(size.cy, szNarrow.cy + kKTExpandButtonRoom);
      }
    }
    SetHidden(pExpand, !bShow);
    GetPaintManager()->DrawSpecialControl(dc, ktSpecialExpandButton, pExpand, this, FALSE, &size);
  } else {
    m_pControls->CalcDynamicSize(size, dc, nLength, dwMode, rcBorders, nWidth);
  }
  // The pending layout is cleared only by a pass that commits; a measuring pass has placed nothing
  // and must leave it set.
  if ((m_dwDelayed & delayLayout) && (dwMode & LM_COMMIT)) {
    m_dwDelayed &= ~static_cast<DWORD>(delayLayout);
    Redraw(nullptr, TRUE);
  }
  return size;
}

CSize CKTToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  // A bar that has no width of its own yet floats in one row.
  if ((dwMode & LM_MRUWIDTH) && m_nMRUWidth <= 0) {
    dwMode &= ~static_cast<DWORD>(LM_MRUWIDTH);
    // The width limit then serves as the length, since there is no remembered width to use.
    nLength = m_nWidthLimit;
  }
  CKTBarDC dc(this);
  CKTPaintManager* pPaintManager = GetPaintManager();
  // The gripper's height is used as the height of the caption strip and as the side of its square
  // buttons.
  const int h = pPaintManager->DrawCommandBarGripper(dc, this, FALSE).cy;
  CRect rcBorders = GetBorders();
  // The controls start below the strip: a border of 3 and a height of 12 give a top of 16.
  rcBorders.top += h + 1;
  // When the bar may not be closed, no button is created, but one left from before is still found
  // so that it can be hidden.
  CKTControl* pClose = m_bCloseable ? EnsureButton(KT_ID_TOOLBAR_CLOSE) : FindControlById(KT_ID_TOOLBAR_CLOSE);
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTControl* pExpand = m_bShowExpandButton && pCommandBars ? EnsureButton(KT_ID_TOOLBAR_EXPAND)
                                                            : FindControlById(KT_ID_TOOLBAR_EXPAND);
  SetHidden(pClose, TRUE);
  SetHidden(pExpand, TRUE);
  CSize size(0, 0);
  if (m_nType == ktBarTypePopup) {
    UpdateShortcuts();
    m_pControls->CalcPopupSize(size, dc, 0, m_nWidthLimit, rcBorders);
  } else {
    m_pControls->CalcDynamicSize(size, dc, nLength, dwMode, rcBorders);
  }
  // x is the right edge of the next caption button, moving left. With a width of 100 and h of 12,
  // the close button covers 85 to 97 and the expand button 73 to 85.
  int x = size.cx - kKTFloatingBorder;
  if (pClose && m_bCloseable) {
    SetHidden(pClose, FALSE);
    pClose->SetRect(CRect(x - h, kKTFloatingBorder, x, kKTFloatingBorder + h));
    x -= h;
  }
  const BOOL bAlways = !pCommandBars || pCommandBars->GetCommandBarsOptions()->ShowExpandButtonAlways;
  // The button is left out when it would reach the left edge of a very narrow bar.
  if (pExpand && bAlways && x - h > 0) {
    SetHidden(pExpand, FALSE);
    pExpand->SetRect(CRect(x - h, kKTFloatingBorder, x, kKTFloatingBorder + h));
  }
  if ((m_dwDelayed & delayLayout) && (dwMode & LM_COMMIT)) {
    m_dwDelayed &= ~static_cast<DWORD>(delayLayout);
    Redraw(nullptr, TRUE);
  }
  return size;
}

LRESULT CKTToolBar::OnSizeParent(WPARAM, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // The window's own style decides: a hidden bar takes no strip and leaves the rectangle to the
  // next one.
  if (!pLayout || !(GetStyle() & WS_VISIBLE)) return 0;
  DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
  if (m_dwFlags & kKTBarFlagStretch) dwMode |= LM_STRETCH;
  if (m_dwFlags & kKTBarFlagHideWrap) dwMode |= KT_LAYOUT_HIDEWRAP;
  // Without a deferred-position handle the frame is only asking for sizes, so nothing may be
  // committed.
  if (!pLayout->hDWP) dwMode &= ~static_cast<DWORD>(LM_COMMIT);
  CRect rcAvail(pLayout->rect);
  CSize size = CalcDockingLayout(rcAvail.Width(), dwMode);
  size.cx = std::min<LONG>(size.cx, rcAvail.Width());
  size.cy = std::min<LONG>(size.cy, rcAvail.Height());
  // The strip is cut from the top of what is left: a bar 26 high in a rectangle starting at 0 lets
  // the next bar start at 26. The total grows in height, while its width is that of the widest
  // bar.
  pLayout->rect.top += size.cy;
  pLayout->sizeTotal.cy += size.cy;
  pLayout->sizeTotal.cx = std::max<LONG>(pLayout->sizeTotal.cx, size.cx);
  if (pLayout->hDWP) {
    CRect rc(rcAvail.left, rcAvail.top, rcAvail.left + size.cx, rcAvail.top + size.cy);
    // The move joins the frame's deferred batch, so the bars change place together.
    AfxRepositionWindow(pLayout, m_hWnd, &rc);
  }
  Redraw(nullptr, TRUE);
  return 0;
}
