// The field controls of the command-bars demo's "编辑" toolbar: an edit
// "数量" with spin and buddy buttons and the hint "输入数量", a progress bar
// that a timer of the frame moves, and a standard combo box hosted by a
// custom control. The demo view shows a toolkit-drawn scroll bar at its
// bottom.
#pragma once

#include "platform/afx/afx_ctrl_std.h"

class CKTControlProgress;
class CKTToolBar;

// The edit's command (the view handles it, so the edit is enabled).
constexpr UINT kDemoQuantityCommand = 0xE8A0;
// The frame's timer that moves the progress bar, and its period.
constexpr UINT_PTR kDemoProgressTimer = 2;
constexpr UINT kDemoProgressPeriod = 200;

// Adds the three controls after the toolbar's buttons; the combo box is
// made as a child of the frame with the given id. Returns the progress
// control (the toolbar's).
CKTControlProgress* AddDemoFieldControls(CKTToolBar* pBar, CWnd* pFrame, CComboBox* pCombo, UINT nComboId);
// One step of the progress bar, from the end back to the start.
void StepDemoProgress(CKTControlProgress* pProgress);
