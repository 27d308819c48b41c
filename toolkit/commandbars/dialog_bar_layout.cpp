// The dialog bar's layout: the bar's size from a client size, margins and
// the caption (the paint manager's dialog-bar gripper gives its height),
// the caption controls' places, and the stretch by the dock context.
#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dialog_bar.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr int kCaptionButtonSize = 16;
// Passed as the length for the floating state, where it is large enough that the closing min() in
// CalcSize leaves ordinary sizes alone. With LM_STRETCH in the mode it would win the max() instead
// and become the size.
constexpr int kLengthUnused = 32000;

// The temporary control of an id on the bar, made by the factory when
// missing.
template <class CONTROL>
CONTROL* EnsureControl(CKTControls* pControls, UINT nID) {
  // The search goes by C++ type, not by id: nID matters only when the control has to be created,
  // so later layouts get the same object back.
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (CONTROL* pFound = dynamic_cast<CONTROL*>(pControls->GetAt(i))) return pFound;
  CONTROL* pControl = new CONTROL;
  pControls->AddControl(pControl, static_cast<int>(nID), nullptr, -1, TRUE);
  return pControl;
}

}  // namespace

// The caption's height goes to the top border only. Without a window just the margins come back,
// since there is no client DC to measure the gripper with.
CRect CKTDialogBar::GetClientBorders() {
  CRect rc = m_rcMargins;
  if (m_bCaptionVisible && m_hWnd) {
    CClientDC dc(this);
    CKTFontDC font(&dc, GetPaintManager()->GetCommandBarFont(this));
    rc.top += GetPaintManager()->DrawCommandBarGripper(&dc, this, FALSE).cy;
  }
  return rc;
}

CSize CKTDialogBar::CalcSize(int nLength, DWORD dwMode, CSize szClient) {
  int cx = szClient.cx + m_rcMargins.left + m_rcMargins.right;
  int cy = szClient.cy + m_rcMargins.top + m_rcMargins.bottom;
  CKTControls* pControls = GetControls();
  if (!m_bCaptionVisible) {
    m_nCaptionHeight = 0;
    for (int i = 0; i < pControls->GetCount(); ++i) pControls->GetAt(i)->SetRect(CRect(0, 0, 0, 0));
    if (dwMode & LM_STRETCH) {
      if ((dwMode & LM_VERTDOCK) && cy < nLength) return CSize(cx, nLength);
      cx = std::max(cx, nLength);
    }
    return CSize(cx, cy);
  }
  CSize szGripper(0, 0);
  {
    CWnd* pWnd = m_hWnd ? this : nullptr;
    CClientDC dc(pWnd);
    CKTFontDC font(&dc, GetPaintManager()->GetCommandBarFont(this));
    szGripper = GetPaintManager()->DrawCommandBarGripper(&dc, this, FALSE);
  }
  cy += szGripper.cy;
  // The band counts from the bar's top edge, so the top margin is included: a gripper 18 high
  // under a margin of 3 gives 21.
  m_nCaptionHeight = szGripper.cy + m_rcMargins.top;
  if (dwMode & LM_STRETCH) {
    if (dwMode & LM_VERTDOCK)
      cy = std::max(cy, nLength);
    else
      cx = std::max(cx, nLength);
  }
  // This clamp comes after the stretch, so a bar stretched along its dock ends up exactly nLength
  // long, while an unstretched one is only cut down to it.
  if (dwMode & LM_HORZ)
    cx = std::min(cx, nLength);
  else
    cy = std::min(cy, nLength);

  // Space is handed out from the right: the hide button takes 16 pixels if there is one, and the
  // caption gets what is left. The y below centres the controls on the gripper; margin 3 and
  // gripper 18 give 3 - 8 + 9 = 4.
  int x = cx - m_rcMargins.right;
  const int y = m_rcMargins.top - kCaptionButtonSize / 2 + szGripper.cy / 2;
  if (IsCloseable()) {
    CControlButtonHide* pHide = EnsureControl<CControlButtonHide>(pControls, KT_ID_DIALOGBAR_HIDE);
    pHide->SetHideFlags(0);
    pHide->SetRect(CRect(x - kCaptionButtonSize, y, x, y + kCaptionButtonSize));
    x -= kCaptionButtonSize;
  } else {
    // An existing hide button stays in the list with a hide flag, which the branch above clears
    // once the bar is closeable again.
    for (int i = 0; i < pControls->GetCount(); ++i)
      if (CControlButtonHide* pHide = dynamic_cast<CControlButtonHide*>(pControls->GetAt(i)))
        pHide->SetHideFlags(1);
  }
  CControlCaptionPopup* pCaption = EnsureControl<CControlCaptionPopup>(pControls, KT_ID_DIALOGBAR_CAPTION);
  if (pCaption->GetCommandBar() != m_pCaptionPopupBar) pCaption->SetCommandBar(m_pCaptionPopupBar);
  pCaption->m_bHasItems = m_bCaptionPopup && m_pCaptionPopupBar && m_pCaptionPopupBar->GetControls()->GetCount() > 0;
  pCaption->SetRect(CRect(m_rcMargins.left + szGripper.cx, y, x, y + kCaptionButtonSize));
  pCaption->SetCaption(m_strCaption.IsEmpty() ? static_cast<LPCSTR>(GetTitle()) : static_cast<LPCSTR>(m_strCaption));
  return CSize(cx, cy);
}

CSize CKTDialogBar::CalcDynamicLayout(int, DWORD dwMode) { return CalcSize(kLengthUnused, dwMode, m_szFloatingClient); }

CSize CKTDialogBar::CalcDockingLayout(int nLength, DWORD dwMode, int) {
  return CalcSize(nLength, dwMode, m_szDockingClient);
}

void CKTDialogBar::MoveResize(const CRect& rcFrame, int nHitTest) {
  if (rcFrame.Width() < m_szMin.cx || rcFrame.Height() < m_szMin.cy) return;
  const CRect rcBorders = GetClientBorders();
  const CSize szClient(rcFrame.Width() - rcBorders.left - rcBorders.right,
                       rcFrame.Height() - rcBorders.top - rcBorders.bottom);
  if (GetPosition() == ktBarFloating) {
    m_szFloatingClient = szClient;
    // Called for its side effects, the caption controls' places and m_nCaptionHeight; the size it
    // returns is dropped because the window takes rcFrame as it is.
    CalcDynamicLayout(0, 0);
    MoveWindow(rcFrame, TRUE);
    Redraw(nullptr, TRUE);
    return;
  }
  // Only the dimension across the dock changes here. With borders 3, 21, 3, 3 a frame 206 wide
  // stores a docked client width of 200 and leaves the height alone.
  if (nHitTest == HTLEFT || nHitTest == HTRIGHT)
    m_szDockingClient.cx = szClient.cx;
  else
    m_szDockingClient.cy = szClient.cy;
  OnRecalcLayout();
}
