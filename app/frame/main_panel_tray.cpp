// The main panel's tray icon: added at the panel's initialisation with the
// program's icon and tip (the product and the program's version, as the
// frame's caption names them), removed when the program leaves the screen
// at its close or when the panel's window goes. A double click brings the
// frame back maximised and in front; the right button offers exit and
// maximise (menu 152).
#include <cstdio>

#include "app/app_globals.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_panel.h"
#include "app/frame/main_panel_internal.h"
#include "app/page_globals.h"

using namespace main_panel;

namespace {

// The frame the tray brings back and closes: the program's frame, or the
// application's main window when another frame stands in for it.
CWnd* MainFrame() {
  if (CMainFrame* frame = ZV_Common::Singleton<CMainFrame>::Instance()) return frame;
  return AfxGetMainWnd();
}

}  // namespace

void dlg_main::AddTrayIcon() {
  m_nid = NOTIFYICONDATAA{};
  m_nid.cbSize = kTrayRecordSize;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = kTrayIconId;
  m_nid.uFlags = kTrayFlags;
  m_nid.uCallbackMessage = kTrayCallback;
  m_nid.hIcon = m_hIcon;
  std::snprintf(m_nid.szTip, sizeof m_nid.szTip, "%sV%s", kTrayProductTitle, g_strVersion.GetString());
  ::Shell_NotifyIconA(NIM_ADD, &m_nid);
}

void dlg_main::RemoveTrayIcon() {
  if (m_nid.hWnd) ::Shell_NotifyIconA(NIM_DELETE, &m_nid);
  m_nid.hWnd = nullptr;
}

LRESULT dlg_main::OnTrayNotify(WPARAM, LPARAM lParam) {
  if (lParam == WM_LBUTTONDBLCLK)
    RestoreFrame();
  else if (lParam == WM_RBUTTONUP)
    TrackTrayMenu();
  return 1;
}

void dlg_main::RestoreFrame() {
  CWnd* frame = MainFrame();
  if (!frame || !frame->GetSafeHwnd()) return;
  frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  frame->SetActiveWindow();
  frame->SetForegroundWindow();
}

void dlg_main::TrackTrayMenu() {
  CMenu menu;
  if (!menu.LoadMenu(IDR_TRAY_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  SetForegroundWindow();
  const UINT command = static_cast<UINT>(
      popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, this));
  menu.DestroyMenu();
  // The menu closes properly only once the owner sees a message after it.
  PostMessage(WM_NULL);
  if (command == ID_TRAY_MAXIMIZE) {
    RestoreFrame();
  } else if (command == ID_TRAY_EXIT) {
    // Posted: closing the frame deletes this panel, which must not happen
    // under its own handler.
    CWnd* frame = MainFrame();
    if (frame && frame->GetSafeHwnd()) frame->PostMessage(WM_CLOSE);
  }
}
