// What the files of the gallery share, and which file holds what.
//
// ---- control_gallery_items.cpp ----
//   the item collection of an action and its items.
// ---- control_gallery.cpp ----
//   construction, the serial class, the items of the action, the scroll
//   base's slots, the saved keys, copying and cloning.
// ---- control_gallery_layout.cpp ----
//   borders, the layout of items into rows, sizes, scrolling at once and
//   animated, keeping an item in view.
// ---- control_gallery_input.cpp ----
//   hot tracking, press, release and drag, selection, preview
//   notifications, clicks, hover, popups, the bar's selection states.
// ---- control_gallery_keyboard.cpp ----
//   keys, the wheel, the next-item searches and FindItem.
// ---- control_gallery_access.cpp ----
//   tooltips, the exclusion rectangle and the accessible children.
// ---- control_gallery_paint.cpp ----
//   the control's drawing and the items' drawing by style.
// ---- control_gallery_popup.cpp ----
//   the combo box's gallery drop-down.
#pragma once

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/self_reference.h"

// A label row's height and the step to the next row.
inline constexpr int kKTGalleryLabelHeight = 19;
inline constexpr int kKTGalleryLabelStep = 20;
// The shown frame, and the room under items that other controls follow.
inline constexpr int kKTGalleryBorder = 1;
inline constexpr int kKTGalleryFollowedBottom = 2;
// The scroll animation: a tick every 40 ms; a step of a third of the way
// while the arrows repeat fast (at most 200 ms), else an eighth.
inline constexpr UINT kKTGalleryAnimationInterval = 40;
inline constexpr int kKTGalleryFastRepeat = 200;
inline constexpr double kKTGalleryFastDivisor = 3.0;
inline constexpr double kKTGallerySlowDivisor = 8.0;
// The hover that starts a preview.
inline constexpr UINT kKTGalleryHoverDelay = 200;
// How far a pressed item must be dragged.
inline constexpr int kKTGalleryDragDistance = 5;
// Item heights one wheel notch scrolls.
inline constexpr int kKTGalleryWheelItems = 3;
// The narrowest and lowest a resizable gallery becomes.
inline constexpr int kKTGalleryMinWidth = 16;
inline constexpr int kKTGalleryMinHeight = 32;
