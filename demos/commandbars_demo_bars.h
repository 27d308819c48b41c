// The command-bars demo's other bars ("--commandbars-demo --bars"): a
// status bar with a message pane, a caps-lock pane, a switch pane, a
// progress pane and a slider pane (and the sizing gripper of the frame); a
// message bar with two buttons and a close button; the standard toolbar
// inside a rebar; and a dialog bar docked left hosting a list box. The
// status bar is customisable (a right click hides and shows panes) and,
// like the dialog bar's sizes, is kept with the bars' saved state.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/dialog_bar.h"
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/rebar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"

class CKTCommandBars;

// The panes and buttons the frame routes.
constexpr UINT kDemoSliderPaneId = 0xE8B1;
constexpr UINT kDemoProgressPaneId = 0xE8B2;
constexpr UINT kDemoSwitchPaneId = 0xE8B3;
constexpr UINT kDemoCapsPaneId = 0xE8B4;
constexpr UINT kDemoDialogBarId = 0xE8B5;
constexpr UINT kDemoMessageBarId = 0xE8B6;
constexpr UINT kDemoMessageShowCommand = 0xE8B7;  // "立即备份" on the message bar
// The switches' commands (their images copied from New, Open and Save).
constexpr UINT kDemoFirstSwitch = 0xE8C1;
constexpr UINT kDemoLastSwitch = 0xE8C3;

struct DemoBars {
  CKTStatusBar statusBar;
  CKTMessageBar messageBar;
  CKTReBar rebar;
  CListBox list;
  CKTDialogBar* pDialogBar = nullptr;               // the manager's
  CKTStatusBarProgressPane* pProgress = nullptr;    // the status bar's
  CKTStatusBarSliderPane* pSlider = nullptr;        // the status bar's
};

// Makes the status bar, the message bar and the dialog bar; FALSE when one
// of their windows cannot be made. Runs before a saved state is loaded.
BOOL CreateDemoBars(CFrameWnd* pFrame, CKTCommandBars* pBars, DemoBars& bars);
// Puts the toolbar of an id into a rebar made at the top of the frame.
void EmbedDemoToolBar(CFrameWnd* pFrame, CKTCommandBars* pBars, DemoBars& bars, UINT nToolBarId);
// The slider pane's notification: it takes the new position.
void OnDemoSliderScroll(DemoBars& bars, const NMKTSCROLL* pScroll);
