// Numbers shared by every part of the docking panes: node kinds, sides,
// pane option bits, the notification message with its codes and actions,
// and the caption-button command ids.
#pragma once

#include "platform/afx/afx_win.h"

// The one message through which the manager tells its owner about panes.
#define WM_DOCKING_NOTIFY 10925
// Asked of a pane's window for the colour of its tab (0: no answer).
#define WM_DOCKING_GETTABCOLOR 10425

// Node kinds; the numbers are stored in saved layouts.
enum KTDockingNodeType {
  KTNodePane = 0,
  KTNodeTabbedContainer = 1,
  KTNodeSplitterContainer = 2,
  KTNodeFloatingFrame = 3,
  KTNodeClientContainer = 4,
  KTNodeAutoHidePanel = 5,
  KTNodeSidePanel = 6,
};

// Sides; 4 stands for floating and -1 for none.
enum KTDockingDirection {
  KTDockLeft = 0,
  KTDockRight = 1,
  KTDockTop = 2,
  KTDockBottom = 3,
  KTDockFloating = 4,
  KTDockNone = -1,
};
constexpr int kDockingSideCount = 4;

// Pane option bits.
enum KTDockingPaneOption {
  KTPaneNoCloseable = 0x01,
  KTPaneNoHideable = 0x02,
  KTPaneNoFloatable = 0x04,
  KTPaneNoCaption = 0x08,
  KTPaneHasMenuButton = 0x10,
  KTPaneNoDockable = 0x20,
  KTPaneNoTabDoubleClick = 0x40,
  KTPaneNoCaptionDoubleClick = 0x80,
  KTPaneSlideOutOnClick = 0x400,
};

// Bits of a pane's enabled state; the full value 7 is "fully enabled".
constexpr int kPaneEnabledWindow = 0x01;
constexpr int kPaneEnabledActions = 0x02;
constexpr int kPaneEnabledFull = 7;

// Notification codes (wParam of WM_DOCKING_NOTIFY).
enum KTDockingNotifyCode {
  KTNotifyShowWindow = 1,
  KTNotifyRClick = 2,
  KTNotifyPaneClosed = 3,
  KTNotifyAction = 4,
  KTNotifyContextMenu = 5,
};
// An owner answering this to KTNotifyPaneClosed keeps the pane.
constexpr LRESULT kKeepPaneOpen = -1;

enum KTDockingPaneActionCode {
  KTActionFloating = 0,
  KTActionFloated = 1,
  KTActionClosing = 2,
  KTActionClosed = 3,
  KTActionDocking = 4,
  KTActionDocked = 5,
  KTActionAttaching = 6,
  KTActionAttached = 7,
  KTActionPinning = 8,
  KTActionPinned = 9,
  KTActionCollapsing = 10,
  KTActionCollapsed = 11,
  KTActionExpanding = 12,
  KTActionExpanded = 13,
  KTActionActivated = 14,
  KTActionDeactivated = 15,
  KTActionDetaching = 16,
  KTActionDragging = 17,
  KTActionUnpinning = 18,
  KTActionUnpinned = 19,
  KTActionSplitterResizing = 20,
  KTActionSplitterResized = 21,
};

// Caption-button commands (also their tooltip string ids).
enum KTDockingCaptionButtonId {
  KTCaptionButtonPin = 9456,
  KTCaptionButtonClose = 9457,
  KTCaptionButtonMaximize = 9458,
  KTCaptionButtonRestore = 9459,
  KTCaptionButtonMenu = 9460,
};

constexpr int kDockingMaxTrackSize = 32000;

class CKTDockingPane;
class CKTDockingPaneBase;

// The data of KTNotifyAction: the owner sets bCancel to refuse.
struct DockingPaneAction {
  int action;
  BOOL bCancel;
  CKTDockingPane* pPane;
  CKTDockingPaneBase* pContainer;
  CKTDockingPaneBase* pOther;
};

// The data of KTNotifyContextMenu.
struct DockingPaneMenuRequest {
  CKTDockingPane* pPane;
  CKTDockingPaneBase* pContainer;
  POINT pt;
  RECT rcExclude;
};
