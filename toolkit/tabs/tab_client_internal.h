// The map of the MDI tab workspace's files, and what they share.
//
// ---- Model (tab_client_wnd.cpp) ----
//   construction, Attach/Detach, RefreshWorkspaces, UpdateContents,
//   AddWorkspace, AddItem, ApplyFlags, the item data asked of children,
//   settings, queries, the idle update.
// ---- Workspaces (tab_client_workspace.cpp) ----
//   the tab-manager slots of a group; the strip window of the single
//   workspace with its painting and mouse.
// ---- Layout and painting (tab_client_layout.cpp) ----
//   CalcWindowRect grouped and single, DrawWorkspaces, FillBackground, the
//   client's paint and non-client handlers, the MDI messages, WindowProc.
// ---- Mouse (tab_client_mouse.cpp) ----
//   presses and their forwarding to the frame, ReOrder (tab drag) with the
//   drop targets and the desktop feedback, splitters, the close and
//   active-files buttons, the actions popup, OLE drag-over, tooltips.
// ---- Groups and themes (tab_client_groups.cpp) ----
//   the group commands, MoveItemToGroup, TileGroups, UpdateTheme.
// ---- Command-bar control (tab_client_control.h: tab_client_control.cpp) ----
#pragma once

#include "platform/afx/afx_mdi.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/tabs/tab_appearance_set.h"
#include "toolkit/tabs/tab_client_control.h"
#include "toolkit/tabs/tab_client_wnd.h"
#include "toolkit/tabs/tab_color_set.h"

namespace kttabclient {

constexpr char kUpdateStateMessage[] = "WM_SKINFRAMEWORK_UPDATESTATE";
constexpr char kQueryStateMessage[] = "WM_SKINFRAMEWORK_QUERYSTATE";
constexpr char kFrameHookMessage[] = "WM_GETFRAMEHOOK";

// The workspace icons: 16 pixels on a green mask.
constexpr int kIconSize = 16;
constexpr COLORREF kIconMask = RGB(0, 255, 0);
// The applied theme after an own paint manager was set.
constexpr int kOwnPaintManagerTheme = 10;
// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
constexpr DWORD kSingleWorkspaceStyle = 0x56000000;
// Tab metrics of every workspace.
constexpr int kItemNormalLength = 70;
constexpr int kItemHeight = 18;
constexpr int kItemMaxLength = 220;
// The strip button that lists the group's windows.
constexpr int kActiveFilesButtonId = 4;
// A grouped child loses its caption, thick frame and system menu.
constexpr DWORD kGroupedChildStyleRemoved = 0xC70000;
// Timer of a child after a themed arrangement.
constexpr UINT_PTR kArrangeTimer = 44241;
constexpr UINT kArrangeTimerDelay = 100;
// The band along a group's bottom or right edge that splits it.
constexpr int kSplitBand = 30;
// The popup flags of the active-files list: TPM_RETURNCMD, TPM_NONOTIFY,
// TPM_RIGHTBUTTON.
constexpr UINT kActiveFilesPopupFlags = 0x182;
// Control flags of the actions popup's cancel button.
constexpr DWORD kCancelButtonFlags = 8;
// Colour 12 of the command bars' paint manager: the MDI client's face.
constexpr UINT kWorkspaceBackgroundColor = 12;
// Workspace parts of an appearance set.
enum WorkspacePart { kPartFrame = 0, kPartNonClient = 1, kPartSplitterSideBySide = 2, kPartSplitterStacked = 3 };

// The control's workspace, and its test for being one.
CKTTabClientWnd::CWorkspace* WorkspaceOf(CKTControlTabWorkspace* pControl);
BOOL IsControl(const CKTTabClientWnd::CWorkspace* pWorkspace);
// Unlinks a control from its client and empties it; with bRemove it also
// leaves its command bar.
void UnlinkControl(CKTControlTabWorkspace* pControl, BOOL bRemove);
// Deletes a workspace, destroying its strip window first.
void DeleteWorkspace(CKTTabClientWnd::CWorkspace* pWorkspace);

// The presses the frame may take first.
inline BOOL IsForwardedPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN;
}

// Length of a rectangle along the grouping direction.
inline int GroupLength(const CRect& rc, BOOL bStacked) { return bStacked ? rc.Height() : rc.Width(); }

}  // namespace kttabclient
