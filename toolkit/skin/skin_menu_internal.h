// The map of the skinned menus, and what their files share.
//
//   skin_application_frame.h / .cpp   the application frame object: the
//                                     classic menu bar in the non-client
//                                     area, system commands, the caption's
//                                     context menu
//   skin_application_frame_bar.cpp    the bar's layout, painting and hover
//   skin_popup_menu.h / .cpp          a menu level: items, the popup
//                                     window, measurement, placement
//   skin_popup_menu_paint.cpp         painting a popup, themed and classic
//   skin_menu_tracking.h / .cpp       the tracking run: loop, mouse, timers,
//                                     notifications, commands
//   skin_menu_tracking_keys.cpp       keys and mnemonics
//   skin_menu_track_popup.cpp         KTSkinTrackPopupMenu
#pragma once

#include "platform/base/wintypes.h"

class CKTSkinPopupMenu;

namespace skin_menu {

// The popup's class style: CS_SAVEBITS | CS_DBLCLKS.
inline constexpr UINT kSkinMenuClassStyle = 0x808;
inline constexpr int kMaxCaption = 256;

// Measurement.
inline constexpr int kPopupMargin = 3;
inline constexpr int kColumnGap = 4;
inline constexpr int kOwnerDrawExtra = 12;
inline constexpr int kThemedSeparatorHeight = 6;
inline constexpr int kClassicSeparatorHeight = 9;
inline constexpr int kThemedTextExtra = 88;
inline constexpr int kClassicTextExtra = 61;
inline constexpr int kThemedMinItemHeight = 22;
inline constexpr int kClassicMinItemHeight = 17;

// Painting.
inline constexpr int kGutterWidth = 28;
inline constexpr int kThemedTextLeft = 33;
inline constexpr int kClassicTextLeft = 17;
inline constexpr int kAcceleratorRight = 20;
inline constexpr int kThemedCheckWidth = 22;
inline constexpr int kThemedCheckCentre = 16;
inline constexpr int kClassicCheckCentre = 11;
inline constexpr int kGlyphSize = 20;

// Placement: a submenu overlaps its parent item by this much.
inline constexpr int kSubMenuOverlap = 3;

// The menu bar.
inline constexpr int kBarSystemIconWidth = 20;
inline constexpr int kBarSeparatorWidth = 6;
inline constexpr UINT kBarHoverPeriod = 50;

// TPM_SYSMENU and the caption's context menu flags.
inline constexpr UINT kTrackSysMenu = 0x200;
inline constexpr UINT kTrackCaptionMenu = 0x202;

// A menu-bar level standing for a window's system menu.
bool IsSystemBarLevel(const CKTSkinPopupMenu* level);

}  // namespace skin_menu
