// The manager's look at every message of its site before the site's own
// handling (OnFrameWndMsg), closing the thread's popups, and customise mode
// with its drag control.
//
// OnFrameWndMsg, one row per message; only WM_CLOSE and two WM_COMMAND cases
// are consumed:
//   WM_IDLEUPDATECMDUI  floating bars run their idle update
//   WM_SYSCOLORCHANGE   the colours, the paint manager's metrics and the
//                       images are refreshed, then every bar redrawn
//   WM_SETTINGCHANGE    the paint manager's metrics, then every bar redrawn
//   WM_CLOSE            consumed while the customise dialog is open
//   WM_COMMAND          a focused command-bar edit that takes the command
//                       answers 1; ID_HELP with a control's help id becomes
//                       WM_COMMANDHELP to the site
//   WM_CANCELMODE       popups close
//   WM_ACTIVATEAPP      popups close when the application is deactivated
//   WM_SYSCOMMAND       popups close, except for SC_KEYMENU, a wParam with a
//                       zero low word, and in customise mode
#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/themes/paint_manager.h"

BOOL CKTCommandBars::OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // A handler reached from here may replace the site's manager.
  CKTSelfReference hold(this);
  switch (message) {
    case WM_IDLEUPDATECMDUI:
      for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->GetPosition() == ktBarFloating) GetAt(i)->OnIdleUpdate(1, 1);
      return FALSE;
    case WM_SYSCOLORCHANGE:
      RefreshToolkitColors();
      GetPaintManager()->RefreshMetrics();
      GetImageManager()->RefreshAll();
      RedrawCommandBars();
      return FALSE;
    case WM_SETTINGCHANGE:
      GetPaintManager()->RefreshMetrics();
      RedrawCommandBars();
      return FALSE;
    case WM_CLOSE:
      return m_pDropSource->GetCustomizeWindow() != nullptr;
    case WM_COMMAND:
      return OnFrameCommand(wParam, lParam, pResult);
    case WM_CANCELMODE:
      ClosePopups();
      return FALSE;
    case WM_ACTIVATEAPP:
      if (!wParam) ClosePopups();
      return FALSE;
    case WM_SYSCOMMAND:
      return OnFrameSysCommand(wParam);
    default:
      return FALSE;
  }
}

BOOL CKTCommandBars::OnFrameCommand(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CKTCommandBarEditCtrl* pEdit = CKTCommandBarEditCtrl::GetFocusedEdit()) {
    if (pEdit->OnCommand(wParam, lParam)) {
      if (pResult) *pResult = 1;
      return TRUE;
    }
  }
  if (LOWORD(wParam) != ID_HELP || m_nHelpId == 0 || !m_pFrame || !m_pFrame->GetSafeHwnd()) return FALSE;
  AFX_CMDHANDLERINFO info{};
  if (!m_pFrame->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, &info)) return FALSE;
  m_pFrame->SendMessage(WM_COMMANDHELP, 0, kKTHelpIdBase + m_nHelpId);
  return TRUE;
}

BOOL CKTCommandBars::OnFrameSysCommand(WPARAM wParam) {
  const bool bKeyMenu = wParam == SC_KEYMENU;
  const bool bNoCommand = wParam != 0 && LOWORD(wParam) == 0;
  if (!bKeyMenu && !bNoCommand && !m_bCustomizeMode) ClosePopups();
  return FALSE;
}

void CKTCommandBars::ClosePopups() { GetMouseManager()->SendTrackLost(); }

void CKTCommandBars::ClosePopups(CKTCommandBars* pCommandBars) { GetMouseManager(pCommandBars)->SendTrackLost(); }

// ---- Customise mode

void CKTCommandBars::SetCustomizeMode(BOOL bMode) {
  CKTSelfReference hold(this);
  m_pOptions->bDirty = TRUE;
  m_bCustomizeMode = bMode;
  SetDragControl(nullptr);
  for (int i = 0; i < GetCount(); ++i) {
    GetAt(i)->DelayRedraw();
    GetAt(i)->OnIdleUpdate(1, 1);
  }
  RecalcFrameLayout(FALSE);
  ShowKeyboardCues(bMode);
}

void CKTCommandBars::SetQuickCustomizeMode(BOOL bMode) {
  CKTSelfReference hold(this);
  m_pOptions->bDirty = TRUE;
  m_bQuickCustomizeMode = m_bCustomizeMode = bMode;
  SetDragControl(nullptr);
  ShowKeyboardCues(bMode);
}

void CKTCommandBars::SetDragControl(CKTControl* pControl) {
  if (pControl == m_pDragControl) return;
  CKTSelfReference hold(this);
  if (CKTControl* pOld = m_pDragControl) {
    m_pDragControl = nullptr;
    pOld->OnCmdMsg(KT_CONTROL_REDRAW_ID, KT_CONTROL_REDRAW_CODE, nullptr, nullptr);
    pOld->InternalRelease();
  }
  m_pDragControl = pControl;
  if (pControl) {
    pControl->InternalAddRef();
    pControl->OnCmdMsg(KT_CONTROL_REDRAW_ID, KT_CONTROL_REDRAW_CODE, nullptr, nullptr);
  }
  CWnd* pTarget = m_pDropSource->GetCustomizeWindow();
  if (!pTarget) pTarget = m_pFrame;
  if (pTarget && pTarget->GetSafeHwnd()) pTarget->SendMessage(WM_KT_DRAGCONTROLCHANGED, 0, 0);
}
