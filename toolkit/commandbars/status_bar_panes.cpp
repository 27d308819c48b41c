// The status bar's switch, scroll-bar, slider and progress panes
// (status_bar_panes.h).
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/press_loop.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/themes/paint_manager.h"

// Puts four kinds of content into status bar panes, leaving the drawing to the paint managers of
// the bar or, for a pane without a bar, mostly to the current global one. The switch pane owns a
// row of switches laid end to end; measuring it must come before hit testing, because the painter
// stores the switch widths then. The scroll-bar pane answers the scroll base's questions from its
// own range, page and position, and reports a scroll to the bar's parent as a notification. The
// slider pane is the same pane with another painter, and the progress pane only supplies a
// rectangle and a painter.
IMPLEMENT_DYNAMIC(CKTStatusBarSwitchPane, CKTStatusBarPane)
IMPLEMENT_DYNAMIC(CKTStatusBarScrollBarPane, CKTStatusBarPane)
IMPLEMENT_DYNAMIC(CKTStatusBarSliderPane, CKTStatusBarScrollBarPane)
IMPLEMENT_DYNAMIC(CKTStatusBarProgressPane, CKTStatusBarPane)

namespace {

// A pane that hosts a control of its own: no border, no padding, no
// margins.
void MakeBare(CKTStatusBarPane* pPane) {
  pPane->SetPadding(0, 0, 0, 0);
  pPane->SetMargins(0, 0, 0, 0);
}

// A rectangle less the padding, centred vertically at a height when that
// is smaller.
CRect CentredAt(CRect rc, const CRect& rcPadding, int nHeight) {
  rc.DeflateRect(rcPadding.left, rcPadding.top, rcPadding.right, rcPadding.bottom);
  // A height of 0, which callers pass when there is no painter, keeps the whole padded height.
  // Otherwise a padded rectangle from 0 to 20 with height 10 gets top (0 + 20 - 10) / 2 = 5 and
  // bottom 15.
  if (nHeight > 0 && nHeight < rc.Height()) {
    rc.top = (rc.top + rc.bottom - nHeight) / 2;
    rc.bottom = rc.top + nHeight;
  }
  return rc;
}

}  // namespace

// ---- Switches

CKTStatusBarSwitchPane::CKTStatusBarSwitchPane() {
  m_nStyle = SBPS_NOBORDERS;
  m_bButton = TRUE;
  MakeBare(this);
}

CKTStatusBarSwitchPane::~CKTStatusBarSwitchPane() {
  for (int i = 0; i < GetSwitchCount(); ++i) delete m_arrSwitches[i];
}

int CKTStatusBarSwitchPane::GetWidth() {
  CKTPaintManager* pPaintManager = m_pStatusBar ? m_pStatusBar->GetPaintManager() : CKTPaintManager::GetCurrent();
  // The null device context makes this a measuring call: it returns the total width and leaves
  // each switch's nWidth set for HitTest. A switch added later has width 0 and cannot be hit until
  // the next measurement.
  m_nWidth = pPaintManager->DrawStatusBarSwitches(nullptr, CRect(0, 0, 0, 0), this);
  return m_nWidth;
}

void CKTStatusBarSwitchPane::Draw(CDC* pDC, CRect rcItem) {
  if (m_pStatusBar) m_pStatusBar->GetPaintManager()->DrawStatusBarSwitches(pDC, rcItem, this);
}

CKTStatusBarSwitchPane::SWITCH* CKTStatusBarSwitchPane::HitTest(CPoint point, CRect* pRect) const {
  int x = m_rcPane.left;
  for (int i = 0; i < GetSwitchCount(); ++i) {
    SWITCH* pSwitch = m_arrSwitches[i];
    // PtInRect leaves out the right and bottom edges, so neighbours never both match. With the
    // pane's left at 100 and widths 20 and 30, x = 119 hits the first switch and x = 120 the
    // second.
    const CRect rc(x, m_rcPane.top, x + pSwitch->nWidth, m_rcPane.bottom);
    x = rc.right;
    if (rc.PtInRect(point)) {
      if (pRect) *pRect = rc;
      return pSwitch;
    }
  }
  return nullptr;
}

void CKTStatusBarSwitchPane::OnMouseMove(CPoint point) {
  // The point (-1, -1) stands for no position and clears the hot switch.
  SWITCH* pHot = point.x == -1 && point.y == -1 ? nullptr : HitTest(point);
  // Mouse moves within one switch end here, which avoids a redraw for each of them.
  if (pHot == m_pHotSwitch) return;
  if (m_pHotSwitch) m_pHotSwitch->bHot = FALSE;
  if (pHot) pHot->bHot = TRUE;
  m_pHotSwitch = pHot;
  Redraw();
}

void CKTStatusBarSwitchPane::OnLButtonDown(CPoint point) {
  CKTStatusBar* pBar = m_pStatusBar;
  CRect rc;
  SWITCH* pSwitch = HitTest(point, &rc);
  if (!pBar || !pBar->GetSafeHwnd() || !pSwitch || !pSwitch->bEnabled || !IsEnabled()) return;
  // The pane must outlive the press tracking and the command, since the lambda and the lines after
  // it still use its members.
  CKTSelfReference holdPane(this);
  // Only the id is kept across the tracking. The switch may be removed meanwhile, so later steps
  // look it up again instead of using pSwitch.
  const UINT nID = pSwitch->nID;
  pSwitch->bPressed = TRUE;
  Redraw();
  const BOOL bClick = KTTrackButtonPress(pBar->GetSafeHwnd(), rc, [this, nID](BOOL bPressed) {
    if (SWITCH* p = FindSwitch(nID)) p->bPressed = bPressed;
    Redraw();
  });
  if (SWITCH* p = FindSwitch(nID)) p->bPressed = FALSE;
  Redraw();
  // m_pStatusBar is read afresh rather than through pBar, as the pane may have left the bar during
  // the press. A switch that is gone by now sends no command.
  if (bClick && m_pStatusBar && FindSwitch(nID)) m_pStatusBar->OnSwitchCommand(this, nID);
}

INT_PTR CKTStatusBarSwitchPane::OnToolHitTest(CPoint point, TOOLINFO* pTI) {
  CRect rc;
  SWITCH* pSwitch = HitTest(point, &rc);
  if (!pSwitch || pSwitch->strText.IsEmpty() || !m_pStatusBar) return -1;
  // The tool covers the one switch, not the pane, so each switch with text has a tooltip of its
  // own.
  CKTToolTipContext::FillInToolInfo(pTI, m_pStatusBar->GetSafeHwnd(), rc, pSwitch->nID, pSwitch->strText);
  return pSwitch->nID;
}

CKTStatusBarSwitchPane::SWITCH* CKTStatusBarSwitchPane::AddSwitch(UINT nID, LPCTSTR lpszText) {
  SWITCH* pSwitch = new SWITCH;
  pSwitch->nID = nID;
  pSwitch->strText = lpszText ? lpszText : "";
  m_arrSwitches.Add(pSwitch);
  // The pane keeps ownership; the pointer is valid until the switch is removed or the pane
  // destroyed.
  return pSwitch;
}

CKTStatusBarSwitchPane::SWITCH* CKTStatusBarSwitchPane::AddSwitch(UINT nID) {
  CString strText;
  if (!strText.LoadString(nID)) strText.Empty();
  return AddSwitch(nID, strText);
}

BOOL CKTStatusBarSwitchPane::SetSwitches(const UINT* lpIDArray, int nIDCount) {
  // Adds to the switches already there; a null array adds none.
  for (int i = 0; lpIDArray && i < nIDCount; ++i) AddSwitch(lpIDArray[i]);
  // One layout serves the whole batch, as AddSwitch does not start one itself.
  if (m_pStatusBar) m_pStatusBar->RecalcLayout();
  return TRUE;
}

void CKTStatusBarSwitchPane::RemoveSwitch(UINT nID) {
  for (int i = 0; i < GetSwitchCount(); ++i) {
    SWITCH* pSwitch = m_arrSwitches[i];
    if (pSwitch->nID != nID) continue;
    // Cleared before the delete, or the next OnMouseMove would write bHot through a dangling
    // pointer.
    if (m_pHotSwitch == pSwitch) m_pHotSwitch = nullptr;
    m_arrSwitches.RemoveAt(i);
    delete pSwitch;
    // Only the first switch with the id goes; a duplicate further on stays.
    return;
  }
}

void CKTStatusBarSwitchPane::RemoveAll() {
  for (int i = 0; i < GetSwitchCount(); ++i) delete m_arrSwitches[i];
  m_arrSwitches.RemoveAll();
  m_pHotSwitch = nullptr;
}

void CKTStatusBarSwitchPane::SetChecked(UINT nID) {
  BOOL bChanged = FALSE;
  for (int i = 0; i < GetSwitchCount(); ++i) {
    SWITCH* pSwitch = m_arrSwitches[i];
    const BOOL bChecked = pSwitch->nID == nID;
    // The negations compare truth values, so a bChecked of 2 and one of 1 count as equal and cause
    // no redraw.
    if (!pSwitch->bChecked != !bChecked) bChanged = TRUE;
    pSwitch->bChecked = bChecked;
  }
  if (bChanged) Redraw();
}

void CKTStatusBarSwitchPane::EnableSwitch(UINT nID, BOOL bEnabled) {
  if (SWITCH* pSwitch = FindSwitch(nID)) pSwitch->bEnabled = bEnabled;
}

CKTStatusBarSwitchPane::SWITCH* CKTStatusBarSwitchPane::FindSwitch(UINT nID) const {
  for (int i = 0; i < GetSwitchCount(); ++i)
    if (m_arrSwitches[i]->nID == nID) return m_arrSwitches[i];
  return nullptr;
}

CKTStatusBarSwitchPane::SWITCH* CKTStatusBarSwitchPane::GetSwitch(int nIndex) const {
  return nIndex >= 0 && nIndex < GetSwitchCount() ? m_arrSwitches[nIndex] : nullptr;
}

// ---- Scroll bar and slider

CKTStatusBarScrollBarPane::CKTStatusBarScrollBarPane() {
  m_nStyle = SBPS_NOBORDERS;
  m_bButton = TRUE;
  MakeBare(this);
  // A status bar scrolls along its length.
  GetGeometry().bVertical = FALSE;
}

BOOL CKTStatusBarScrollBarPane::IsScrollBarEnabled() const { return IsEnabled(); }

CWnd* CKTStatusBarScrollBarPane::GetParentWindow() const { return m_pStatusBar; }

void CKTStatusBarScrollBarPane::GetScrollBarRect(RECT* pRect) {
  CKTScrollBarPaintManager* pPainter = GetScrollBarPaintManager();
  *pRect = CentredAt(m_rcPane, m_rcPadding, pPainter ? pPainter->m_cyHScroll : 0);
}

void CKTStatusBarScrollBarPane::GetScrollInfo(SCROLLINFO* pSI) {
  pSI->cbSize = sizeof(SCROLLINFO);
  // The mask is set here whatever the caller asked for: range, page and position are always filled
  // in.
  pSI->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  pSI->nMin = m_nMin;
  pSI->nMax = m_nMax;
  pSI->nPage = static_cast<UINT>(m_nPage);
  pSI->nPos = m_nPos;
}

void CKTStatusBarScrollBarPane::DoScroll(int nCommand, int nPos) {
  if (!m_pStatusBar || !m_pStatusBar->GetSafeHwnd()) return;
  CWnd* pParent = m_pStatusBar->GetParent();
  if (!pParent) return;
  // The receiver runs inside OnCmdMsg and may drop the pane, so a reference is held until the call
  // returns.
  CKTSelfReference hold(this);
  NMKTSCROLL nm = {};
  nm.hdr.hwndFrom = m_pStatusBar->GetSafeHwnd();
  nm.hdr.idFrom = m_nID;
  nm.hdr.code = KT_SBN_SCROLL;
  nm.pPane = this;
  nm.nCommand = nCommand;
  nm.nPos = nPos;
  AFX_NOTIFY notify;
  LRESULT lResult = 0;
  notify.pResult = &lResult;
  notify.pNMHDR = &nm.hdr;
  // Routed like a WM_NOTIFY, so command targets on the parent's route can handle it by pane id and
  // code. The call is synchronous and nm lives on the stack, so a receiver must not keep its
  // address. The result is not used.
  pParent->OnCmdMsg(m_nID, MAKELONG(KT_SBN_SCROLL, WM_NOTIFY), &notify, nullptr);
}

void CKTStatusBarScrollBarPane::RedrawScrollBar() { Redraw(); }

CKTScrollBarPaintManager* CKTStatusBarScrollBarPane::GetScrollBarPaintManager() const {
  CKTPaintManager* pPaintManager = m_pStatusBar ? m_pStatusBar->GetPaintManager() : CKTPaintManager::GetCurrent();
  return pPaintManager->GetGalleryPaintManager();
}

// This override is all that sets a slider apart; Draw and GetScrollBarRect reach it through the
// virtual call.
CKTScrollBarPaintManager* CKTStatusBarSliderPane::GetScrollBarPaintManager() const {
  CKTPaintManager* pPaintManager = m_pStatusBar ? m_pStatusBar->GetPaintManager() : CKTPaintManager::GetCurrent();
  return pPaintManager->GetSliderPaintManager();
}

void CKTStatusBarScrollBarPane::SetPos(int nPos) {
  // An unchanged position costs no redraw. No notification is sent from here, so a scroll handler
  // can call this without starting another scroll.
  if (m_nPos == nPos) return;
  m_nPos = nPos;
  Redraw();
}

void CKTStatusBarScrollBarPane::Draw(CDC* pDC, CRect) {
  // Refreshes the geometry before painting, except during a thumb drag, when the tracking's own
  // state must stay as it is.
  if (!GetTracking() || !GetTracking()->bDragging) UpdateScrollBar();
  if (CKTScrollBarPaintManager* pPainter = GetScrollBarPaintManager()) pPainter->DrawScrollBar(pDC, this);
}

void CKTStatusBarScrollBarPane::OnLButtonDown(CPoint point) {
  if (!m_pStatusBar || !m_pStatusBar->GetSafeHwnd()) return;
  CKTSelfReference hold(this);
  // The geometry of the current layout, even when no paint has come since.
  if (!GetTracking()) UpdateScrollBar();
  // The high bit of GetKeyState tells whether Shift is down at the time of the click.
  PerformTrackInit(m_pStatusBar->GetSafeHwnd(), point.x, point.y, &GetGeometry(),
                   (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
}

void CKTStatusBarScrollBarPane::OnMouseMove(CPoint point) {
  const int nHot = HitTestScrollBar(point.x, point.y);
  if (nHot == GetGeometry().nHotPart) return;
  GetGeometry().nHotPart = nHot;
  Redraw();
}

namespace {

// The tooltip slot of a part code, -1 for none.
int TipSlot(int nPart) {
  // Two numberings share the five slots, so a tip set with part 5 is found again under
  // ktScrollPartThumb, both being slot 4. Part 4 has no slot.
  switch (nPart) {
    case 0: case ktScrollPartFirstArrow: return 0;
    case 1: case ktScrollPartSecondArrow: return 1;
    case 2: case ktScrollPartTrackBefore: return 2;
    case 3: case ktScrollPartTrackAfter: return 3;
    case 5: case ktScrollPartThumb: return 4;
    default: return -1;
  }
}

}  // namespace

void CKTStatusBarScrollBarPane::SetTooltipPart(int nPart, LPCTSTR lpszTooltip) {
  const int nSlot = TipSlot(nPart);
  // A null text clears the tip, and OnToolHitTest then reports no tool for that part.
  if (nSlot >= 0) m_strPartTips[nSlot] = lpszTooltip ? lpszTooltip : "";
}

CString CKTStatusBarScrollBarPane::GetTooltipPart(int nPart) const {
  const int nSlot = TipSlot(nPart);
  return nSlot >= 0 ? m_strPartTips[nSlot] : CString();
}

INT_PTR CKTStatusBarScrollBarPane::OnToolHitTest(CPoint point, TOOLINFO* pTI) {
  const int nPart = HitTestScrollBar(point.x, point.y);
  // The comparison relies on the part codes from first arrow to thumb being consecutive.
  if (nPart < ktScrollPartFirstArrow || nPart > ktScrollPartThumb || !m_pStatusBar) return -1;
  const CString strTip = GetTooltipPart(nPart);
  if (strTip.IsEmpty()) return -1;
  RECT rc;
  GetPartRect(&rc, nPart);
  CKTToolTipContext::FillInToolInfo(pTI, m_pStatusBar->GetSafeHwnd(), CRect(rc), static_cast<UINT_PTR>(nPart), strTip);
  // The part code doubles as the tool id, which tells the parts of one pane apart.
  return nPart;
}

// ---- Progress

CKTStatusBarProgressPane::CKTStatusBarProgressPane() {
  m_nStyle = SBPS_NOBORDERS;
  m_nWidth = 100;
  MakeBare(this);
}

CRect CKTStatusBarProgressPane::GetProgressRect() {
  CKTProgressPaintManager* pPainter = GetProgressPaintManager();
  // The bar is as tall as the painter's m_cyProgress, centred in the pane, or fills the padded
  // pane when that is no taller.
  return CentredAt(m_rcPane, m_rcPadding, pPainter ? pPainter->m_cyProgress : 0);
}

CKTProgressPaintManager* CKTStatusBarProgressPane::GetProgressPaintManager() {
  CKTPaintManager* pPaintManager = m_pStatusBar ? m_pStatusBar->GetPaintManager() : CKTPaintManager::GetCurrent();
  return pPaintManager->GetProgressPaintManager();
}

void CKTStatusBarProgressPane::Draw(CDC* pDC, CRect) {
  // The item rectangle is ignored; the painter is handed the pane itself. Without a progress
  // painter nothing is drawn.
  if (CKTProgressPaintManager* pPainter = GetProgressPaintManager()) pPainter->DrawProgress(pDC, this);
}
