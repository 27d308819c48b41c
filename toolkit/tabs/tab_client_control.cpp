// The tab workspace as a command-bar control: size along its bar, layout of
// the strip in the bar's rectangle, drawing, clicks, moves, tooltips and the
// unlinking when the bar drops it.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/tabs/tab_client_internal.h"

// Lets one object act as both a command-bar control and a group of MDI tabs. Size, layout and
// drawing calls from the bar go to the client's tab paint manager, and clicks and moves go to the
// workspace's mouse methods. With no client linked, sizing, drawing and clicks fall back to the
// plain button. The link is m_pClient, which UnlinkControl cuts directly and OnRemoved cuts when
// the bar drops the control. A new layout starts in RepositionControl, which marks the strip
// stale, and is done in SetRect.
KT_IMPLEMENT_SERIAL(CKTControlTabWorkspace, CKTControlButton)

namespace kttabclient {

// The control has two base classes, so this implicit conversion may shift the pointer; a
// reinterpreting cast would not.
CKTTabClientWnd::CWorkspace* WorkspaceOf(CKTControlTabWorkspace* pControl) { return pControl; }

BOOL IsControl(const CKTTabClientWnd::CWorkspace* pWorkspace) {
  return dynamic_cast<const CKTControlTabWorkspace*>(pWorkspace) != nullptr;
}

void UnlinkControl(CKTControlTabWorkspace* pControl, BOOL bRemove) {
  pControl->DeleteAllItems();
  // This pointed to one of the items just deleted, so it must go with them.
  pControl->m_pNewWindowItem = nullptr;
  pControl->m_pClient = nullptr;
  // The client pointer is already null here, so if the removal below leads to OnRemoved, that
  // method skips its own unlinking block.
  CKTCommandBar* pBar = bRemove ? pControl->GetParent() : nullptr;
  if (pBar) {
    CKTControls* pControls = pBar->GetControls();
    for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
      if (pControls->GetAt(i) == pControl) {
        pControls->RemoveAt(i);
        break;
      }
    }
  }
}

}  // namespace kttabclient

namespace {

// Bar positions that lay the control across: left, right and popup.
BOOL IsAcrossBar(int nBarPosition) { return nBarPosition == 2 || nBarPosition == 3 || nBarPosition == 5; }

}  // namespace

CKTControlTabWorkspace::CKTControlTabWorkspace() { m_dwFlags = kControlFlags; }

CKTTabPaintManager* CKTControlTabWorkspace::GetPaintManager() const {
  return m_pClient ? m_pClient->GetPaintManager() : nullptr;
}

CSize CKTControlTabWorkspace::GetSize(CDC* pDC) {
  CKTTabPaintManager* pPaint = GetPaintManager();
  if (!pPaint) return CKTControlButton::GetSize(pDC);
  // The header height is the thickness and m_nLength the extent along the bar. A height of 24 with
  // a static frame gives 26, so a bar at position 2 gets 26 by 220 at the default length and one
  // at position 0 gets 220 by 26.
  int nThickness = pPaint->GetAppearanceSet()->GetHeaderHeight(this);
  if (pPaint->m_bStaticFrame) nThickness += 2;
  int nBarPosition = m_pParent ? m_pParent->GetPosition() : 0;
  return IsAcrossBar(nBarPosition) ? CSize(nThickness, m_nLength) : CSize(m_nLength, nThickness);
}

void CKTControlTabWorkspace::SetRect(CRect rcControl) {
  // An unchanged rectangle is skipped unless RepositionControl has asked for a new layout.
  if (rcControl == CKTControl::m_rcControl && !m_bRelayout) return;
  CKTControl::m_rcControl = rcControl;
  m_bRelayout = FALSE;
  CKTTabPaintManager* pPaint = GetPaintManager();
  if (!pPaint || !m_pParent || !m_pParent->m_hWnd) return;
  CClientDC dc(m_pParent);
  pPaint->RepositionTabControl(this, &dc, rcControl);
}

void CKTControlTabWorkspace::Draw(CDC* pDC) {
  CKTTabPaintManager* pPaint = GetPaintManager();
  if (!pPaint) {
    CKTControlButton::Draw(pDC);
    return;
  }
  pPaint->DrawTabControl(this, pDC, CKTControl::m_rcControl);
}

void CKTControlTabWorkspace::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!m_pClient) {
    CKTControlButton::OnClick(bKeyboard, pt);
    return;
  }
  // A linked control ignores keyboard clicks; an unlinked one has already passed them to the
  // button.
  if (bKeyboard) return;
  // Both flags are set before PerformClick, so code reached from the click already sees them.
  m_pClient->m_bClickPending = m_pClient->m_bRefreshSuspended = TRUE;
  PerformClick(m_pParent ? m_pParent->m_hWnd : nullptr, pt);
}

void CKTControlTabWorkspace::OnMouseMove(CPoint point) {
  if (m_pClient && m_pParent) PerformMouseMove(m_pParent->m_hWnd, point);
}

void CKTControlTabWorkspace::OnRemoved() {
  // A control already unlinked by UnlinkControl has no client and goes straight to the base class.
  // The second test keeps a control the client no longer names from emptying the client's lists.
  if (m_pClient && m_pClient->m_pControlWorkspace == this) {
    m_pClient->m_pControlWorkspace = nullptr;
    m_pClient->m_arrWorkspaces.RemoveAll();
    m_pClient->m_pActiveWorkspace = nullptr;
    DeleteAllItems();
    m_pNewWindowItem = nullptr;
    m_pClient = nullptr;
  }
  CKTControlButton::OnRemoved();
}

INT_PTR CKTControlTabWorkspace::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  if (!m_pClient) return -1;
  CKTTabPaintManager* pPaint = GetPaintManager();
  CKTTabManagerItem* pItem = HitTest(point);
  if (!pItem || pPaint->m_nToolTipMode == ktTabToolTipNever) return 0;
  // In truncated mode a tip appears only when the text does not fit: a button of 120 with content
  // of 150 gets one, a button of 150 does not.
  if (pPaint->m_nToolTipMode == ktTabToolTipTruncated &&
      pItem->GetButtonLength() >= pItem->GetContentLength())
    return 0;
  CString strTip = GetItemTooltip(pItem);
  if (strTip.IsEmpty()) return 0;
  CKTToolTipContext::FillInToolInfo(pTI, m_pParent ? m_pParent->m_hWnd : nullptr, pItem->GetRect(),
                                    pItem->GetIndex(), strTip);
  return pItem->GetIndex();
}

void CKTControlTabWorkspace::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControlButton::Copy(pControl, bRecursive);
  // The length is copied but not the client link, so a copy has to be linked on its own.
  if (auto* pOther = dynamic_cast<CKTControlTabWorkspace*>(pControl)) m_nLength = pOther->m_nLength;
}

CKTControl* CKTControlTabWorkspace::Clone(BOOL bRecursive) { return CKTControl::Clone(bRecursive); }

void CKTControlTabWorkspace::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << (LONG)m_nLength;
  } else {
    // Read as a LONG to match what was stored. A stored 300 is kept, while 0, -5 and 40000 all
    // give 220.
    LONG nLength = 0;
    ar >> nLength;
    // A stored length that no bar could hold falls back to the default.
    m_nLength = nLength > 0 && nLength <= SHRT_MAX ? (int)nLength : kDefaultLength;
  }
}

void CKTControlTabWorkspace::RedrawControl(LPCRECT lpRect, BOOL bAnimate) {
  if (m_pParent) m_pParent->Redraw(lpRect, bAnimate);
}

int CKTControlTabWorkspace::GetPosition() const {
  // A control without a parent counts as position 0 and, like the positions not listed, gets its
  // tabs at the top.
  switch (m_pParent ? m_pParent->GetPosition() : 0) {
    case 1: return ktTabPositionBottom;
    case 2: return ktTabPositionLeft;
    case 3: return ktTabPositionRight;
    default: return ktTabPositionTop;
  }
}

HWND CKTControlTabWorkspace::GetWindow() const { return m_pParent ? m_pParent->m_hWnd : nullptr; }

void CKTControlTabWorkspace::RepositionControl() {
  // Set before the layout is requested, because the bar may hand back the same rectangle and
  // SetRect would then return early.
  m_bRelayout = TRUE;
  if (m_pParent) m_pParent->DelayLayout();
  RedrawControl(CKTControl::m_rcControl, FALSE);
}
