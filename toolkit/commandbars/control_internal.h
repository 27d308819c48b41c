// What the files of CKTControl share, and which file holds what.
//
// ---- control.cpp ----
//   construction and destruction, the serial class, the effective values
//   (own, else the action's), texts, ids, the icon, visibility and the hide
//   flags, the layout and redraw requests, the paint and image managers,
//   copying, comparing and cloning, the command map's redraw code.
// ---- control_execute.cpp ----
//   OnExecute and the notification record, ExecuteTo, FromUI, selection,
//   hover, and the base answers of the mouse and keyboard operations.
// ---- control_customize.cpp ----
//   customise mode: the drag of a control and the resize of its edge.
// ---- control_access.cpp ----
//   the control's IAccessible.
// ---- control_button.cpp, control_action.cpp ----
//   the button and popup controls; the actions.
// ---- control_action_persist.cpp ----
//   the action's saved form (the controls' is in controls_persist.cpp).
// ---- control_combo_box.cpp, control_combo_list.cpp ----
//   the combo box; its drop-down list bars. Its edit window is in
//   command_bar_edit_ctrl.cpp, the shell suggestion watcher in
//   combo_auto_complete.cpp.
// ---- control_extended.cpp, control_lists.cpp ----
//   labels, check boxes, radio buttons, the link and the selector; the
//   list placeholders and the toolbars list they share with the manager.
#pragma once

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"

// The menu-command sound an executed control asks for.
#define KT_SOUND_MENU_COMMAND 1

// Customise resize: how near an edge the point must be, the frame's
// thickness on the desktop, and the cursor.
inline constexpr int kKTResizeLeftEdge = 3;   // x - left < 3
inline constexpr int kKTResizeRightEdge = 2;  // right - x <= 2
inline constexpr int kKTResizeFrame = 2;
#define KT_IDC_CUSTOMIZE_RESIZE 9972

// Accessibility helpers the bars share with the controls
// (control_access.cpp): a text as a BSTR in the thread's code page, and an
// object's IAccessible handed out as an IDispatch with a reference.
BSTR KTAllocAccessibleString(const CString& strText);
IDispatch* KTGetAccessibleDispatch(CKTAccessible* pObject);
