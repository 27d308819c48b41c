// The map of the frame skin object, and what its files share.
//
//   skin_object_frame.h / .cpp   the object: life, the base's overrides,
//                                message dispatch, background colours,
//                                timers, region and metric adjustment
//   skin_object_frame_msg.cpp    the message handlers
//   skin_object_frame_caption.cpp  caption buttons: building, hit-testing,
//                                hover and the press loop; the Alt key and
//                                system commands
//
// The schema paints the frame (skin_schema_frame.cpp) and cuts its region
// (skin_schema_region.cpp).
#pragma once

#include "platform/base/wintypes.h"
#include "toolkit/skin/skin_manager.h"

class CKTSkinObjectFrame;

namespace skin_frame {

// Style bits whose change needs a new region.
inline constexpr DWORD kRegionStyleMask = 0xC40080;
// Any of these styles lets the reorder event recompute the frame.
inline constexpr DWORD kReorderStyleMask = 0xF00000;
// Caption buttons reach 2 pixels further up on a maximised window.
inline constexpr int kMaximizedButtonReach = 2;

inline bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The manager's option bits as the frame object's manager has them.
bool FrameOption(const CKTSkinObjectFrame* frame, UINT bits);

}  // namespace skin_frame
