// What the contact tests do to a modal dialog their scripts are handed.
#pragma once

#include "platform/afx/afx_win.h"

// A click on the dialog's button `id`.
inline void Press(CWnd* dlg, int id) { dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
// Whether the dialog is still running its modal loop.
inline bool StillOpen(CWnd* dlg) { return ::IsWindow(dlg->GetSafeHwnd()) && (dlg->m_nFlags & WF_CONTINUEMODAL); }
