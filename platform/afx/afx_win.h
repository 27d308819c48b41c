// The class library's window half in one include: the non-window base,
// drawing objects and device contexts, command targets and message maps,
// windows, threads and the application.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afxwin_gdi.h"
#include "platform/afx/afx_state.h"
#include "platform/afx/afx_msgmap.h"
#include "platform/afx/afx_cmdtarget.h"
#include "platform/afx/afx_cmdui.h"
#include "platform/afx/afx_wnd.h"
#include "platform/afx/afx_thread.h"
#include "platform/afx/afx_app.h"
#include "platform/afx/afx_app_mru.h"
