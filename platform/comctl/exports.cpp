// The library's exports, as the pinned system's COMCTL32.dll (version 6)
// names them, for callers that look functions up at run time.
#include "platform/comctl/commctrl.h"

// The # operator makes the exported name from the function's own spelling, so the name and the
// address can't drift apart.
#define COMCTL_EXPORT(fn) PLATFORM_EXPORT("COMCTL32.dll", #fn, &fn)

// Registered with the number 17 as well, for callers that ask for this function by ordinal and not
// by name.
PLATFORM_EXPORT_ORDINAL("COMCTL32.dll", "InitCommonControls", 17, &InitCommonControls);
COMCTL_EXPORT(InitCommonControlsEx);
// Written out in full because the exported name differs from the function's; the macro would
// export the qualified C++ name.
PLATFORM_EXPORT("COMCTL32.dll", "DllGetVersion", &platform::ComctlDllGetVersion);

COMCTL_EXPORT(ImageList_Add);
COMCTL_EXPORT(ImageList_AddMasked);
COMCTL_EXPORT(ImageList_BeginDrag);
COMCTL_EXPORT(ImageList_Copy);
COMCTL_EXPORT(ImageList_Create);
COMCTL_EXPORT(CreateToolbarEx);
COMCTL_EXPORT(ImageList_Destroy);
COMCTL_EXPORT(ImageList_DragEnter);
COMCTL_EXPORT(ImageList_DragLeave);
COMCTL_EXPORT(ImageList_DragMove);
COMCTL_EXPORT(ImageList_DragShowNolock);
COMCTL_EXPORT(ImageList_Draw);
COMCTL_EXPORT(ImageList_DrawEx);
COMCTL_EXPORT(ImageList_DrawIndirect);
COMCTL_EXPORT(ImageList_Duplicate);
COMCTL_EXPORT(ImageList_EndDrag);
COMCTL_EXPORT(ImageList_GetBkColor);
COMCTL_EXPORT(ImageList_GetDragImage);
COMCTL_EXPORT(ImageList_GetIcon);
COMCTL_EXPORT(ImageList_GetIconSize);
COMCTL_EXPORT(ImageList_GetImageCount);
COMCTL_EXPORT(ImageList_GetImageInfo);
// The A and W forms are separate exports, since a run-time lookup uses the suffixed name.
COMCTL_EXPORT(ImageList_LoadImageA);
COMCTL_EXPORT(ImageList_LoadImageW);
COMCTL_EXPORT(ImageList_Merge);
COMCTL_EXPORT(ImageList_Read);
COMCTL_EXPORT(ImageList_Remove);
COMCTL_EXPORT(ImageList_Replace);
COMCTL_EXPORT(ImageList_ReplaceIcon);
COMCTL_EXPORT(ImageList_SetBkColor);
COMCTL_EXPORT(ImageList_SetDragCursorImage);
COMCTL_EXPORT(ImageList_SetIconSize);
COMCTL_EXPORT(ImageList_SetImageCount);
COMCTL_EXPORT(ImageList_SetOverlayImage);
COMCTL_EXPORT(ImageList_Write);
