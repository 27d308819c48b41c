// The lists' right-button menus (menu 250): on the sending list cancel
// (popup 0), on the failed list resend and delete (popup 1). The commands
// are greyed when the list has no selection (the sending list: no waiting
// message chosen) or the user may not edit customer data. The menu is
// gone, and an empty message posted so that its loop ends cleanly, before
// the chosen command runs.
//
// A command acts on the rows chosen as its menu opened, whatever the table
// holds by the time the user confirms it: while the menu and its question
// are open the window's steps wait (GoOn), so that the rows asked about
// stay where they were, selected; what the other desk took meanwhile is
// told (sms_queue_window_rows.cpp).
#include "app/user_rights.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "platform/afx/afx_menu.h"

using namespace sms_queue;

UINT dlg_ShortMsgDengDai::TrackListMenu(int popupIndex, bool chosen) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_SMSQUEUE_MENU)) return 0;
  CMenu* popup = menu.GetSubMenu(popupIndex);
  if (!popup) {
    menu.DestroyMenu();
    return 0;
  }
  SetForegroundWindow();
  // While a resend is stored nothing else is changed.
  bool allowed = chosen && !m_resend && CanEditCustomers(&g_dwRights);
  if (!allowed)
    for (int i = static_cast<int>(popup->GetMenuItemCount()) - 1; i >= 0; --i)
      popup->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  UINT command = static_cast<UINT>(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, this));
  menu.DestroyMenu();
  PostMessage(WM_NULL, 0, 0);
  return allowed ? command : 0;
}

bool dlg_ShortMsgDengDai::Confirm(const char* question) {
  return MessageBox(question, kConfirmCaption, MB_OKCANCEL) == IDOK;
}

bool dlg_ShortMsgDengDai::ConfirmResend(bool unconfirmed) {
  // An unconfirmed row may have been delivered already: the question says
  // so, and a hasty Enter keeps it from going out twice.
  if (!unconfirmed) return Confirm(kAskResend);
  return MessageBox(kAskResendUnconfirmed, kConfirmCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void dlg_ShortMsgDengDai::OnSendingRightClick(NMHDR*, LRESULT* result) {
  *result = 1;
  // Only waiting messages can be cancelled: those being sent are the
  // gateway's.
  const std::vector<long> chosen = m_sending.SelectedIds(kSmsWaiting);
  if (TrackListMenu(kPopupSending, !chosen.empty()) != ID_SMSQUEUE_CANCEL) return;
  if (m_pDb && Confirm(kAskCancel)) RemoveRows(kTabSending, chosen);
}

void dlg_ShortMsgDengDai::OnFailedRightClick(NMHDR*, LRESULT* result) {
  *result = 1;
  const std::vector<long> chosen = m_failed.SelectedIds();
  const bool unconfirmed = !m_failed.SelectedIds(kSmsUnconfirmed).empty();
  switch (TrackListMenu(kPopupFailed, !chosen.empty())) {
    case ID_SMSQUEUE_RESEND:
      if (m_pDb && ConfirmResend(unconfirmed)) StartResend(chosen);
      break;
    case ID_SMSQUEUE_DELETE:
      if (m_pDb && Confirm(kAskDelete)) RemoveRows(kTabFailed, chosen);
      break;
    default:
      break;
  }
}
