// The bar's window messages: the message map, creation and destruction
// (the drag tracker's list, the shared tooltip context), relaying to the
// tooltip context, the reference held while a message is handled, and the
// removal from a manager (which removes the controls).
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/tooltip_context.h"

BEGIN_MESSAGE_MAP(CKTCommandBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
  ON_MESSAGE(WM_INITIALUPDATE, OnIdleUpdate)
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_MESSAGE(WM_GETOBJECT, OnGetObject)
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_NCMOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_NCHITTEST()
  ON_WM_NCLBUTTONDOWN()
  ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

LRESULT CKTCommandBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CKTSelfReference hold(this);
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CKTCommandBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  FilterToolTipMessage(message, wParam, lParam);
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CKTCommandBar::FilterToolTipMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pToolTipContext) m_pToolTipContext->RelayToolTipMessage(this, message, wParam, lParam);
}

int CKTCommandBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (CKTCommandBars* pCommandBars = GetCommandBars()) {
    if (m_nPosition != ktBarListBox) pCommandBars->GetDragTracker()->Register(this);
    if (m_pToolTipContext) m_pToolTipContext->InternalRelease();
    m_pToolTipContext = pCommandBars->GetToolTipContext();
    if (m_pToolTipContext) m_pToolTipContext->InternalAddRef();
  } else if (m_nType != ktBarTypePopup) {
    EnableToolTips(TRUE);
  }
  return 0;
}

void CKTCommandBar::OnDestroy() {
  // Unregistering a bar that never registered (list-box position) does
  // nothing; a bar moved there since its creation still leaves the list.
  if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->GetDragTracker()->Unregister(this);
  if (m_nTrackingMode) SetTrackingMode(0, TRUE, FALSE);
  CKTControlGallery::StopBarAnimations(this);
  m_pAnimation->OnDestroy();
  CWnd::OnDestroy();
}

void CKTCommandBar::OnRemoved() {
  CKTSelfReference hold(this);
  DetachFromInput();
  m_pControls->RemoveAll();
  if (m_hWnd) DestroyWindow();
}
