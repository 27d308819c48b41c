// The user32 drawing, colour and image exports this library implements,
// registered for callers that look them up at run time.
#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "platform/kernel/modules.h"

// Pairs each function's address with the name and DLL it is found under, one entry per line, with
// no logic of its own. The quoted name and the function are written separately, so a misspelt
// string still compiles and only shows up when a lookup by the right name fails. Functions that
// take text need an A and a W entry, because on Windows the plain name, such as DrawText, is a
// header macro and not an export.
PLATFORM_EXPORT("USER32.dll", "FillRect", &FillRect);
PLATFORM_EXPORT("USER32.dll", "FrameRect", &FrameRect);
PLATFORM_EXPORT("USER32.dll", "InvertRect", &InvertRect);
PLATFORM_EXPORT("USER32.dll", "DrawFocusRect", &DrawFocusRect);
// Named without a namespace, while the drawing code in edge.cpp sits in platform::original; the
// PLATFORM_REPLACEABLE line there repeats this DLL and function name, so a rename has to reach
// both places.
PLATFORM_EXPORT("USER32.dll", "DrawEdge", &DrawEdge);
PLATFORM_EXPORT("USER32.dll", "DrawFrameControl", &DrawFrameControl);
PLATFORM_EXPORT("USER32.dll", "DrawStateA", &DrawStateA);
PLATFORM_EXPORT("USER32.dll", "DrawStateW", &DrawStateW);
PLATFORM_EXPORT("USER32.dll", "GrayStringA", &GrayStringA);
PLATFORM_EXPORT("USER32.dll", "GrayStringW", &GrayStringW);
PLATFORM_EXPORT("USER32.dll", "DrawTextA", &DrawTextA);
PLATFORM_EXPORT("USER32.dll", "DrawTextW", &DrawTextW);
PLATFORM_EXPORT("USER32.dll", "DrawTextExA", &DrawTextExA);
PLATFORM_EXPORT("USER32.dll", "DrawTextExW", &DrawTextExW);
PLATFORM_EXPORT("USER32.dll", "TabbedTextOutA", &TabbedTextOutA);
PLATFORM_EXPORT("USER32.dll", "TabbedTextOutW", &TabbedTextOutW);
PLATFORM_EXPORT("USER32.dll", "GetTabbedTextExtentA", &GetTabbedTextExtentA);
PLATFORM_EXPORT("USER32.dll", "GetTabbedTextExtentW", &GetTabbedTextExtentW);
PLATFORM_EXPORT("USER32.dll", "GetSysColor", &GetSysColor);
PLATFORM_EXPORT("USER32.dll", "GetSysColorBrush", &GetSysColorBrush);
PLATFORM_EXPORT("USER32.dll", "SetSysColors", &SetSysColors);
PLATFORM_EXPORT("USER32.dll", "CreateIconIndirect", &CreateIconIndirect);
PLATFORM_EXPORT("USER32.dll", "CreateIcon", &CreateIcon);
PLATFORM_EXPORT("USER32.dll", "CreateCursor", &CreateCursor);
PLATFORM_EXPORT("USER32.dll", "CreateIconFromResource", &CreateIconFromResource);
PLATFORM_EXPORT("USER32.dll", "CreateIconFromResourceEx", &CreateIconFromResourceEx);
// Callers use the lookup entries before the CreateIconFromResource ones: the lookup picks an
// image's id from a group directory, and the bits of that resource then go to the create call.
PLATFORM_EXPORT("USER32.dll", "LookupIconIdFromDirectory", &LookupIconIdFromDirectory);
PLATFORM_EXPORT("USER32.dll", "LookupIconIdFromDirectoryEx", &LookupIconIdFromDirectoryEx);
PLATFORM_EXPORT("USER32.dll", "GetIconInfo", &GetIconInfo);
PLATFORM_EXPORT("USER32.dll", "CopyIcon", &CopyIcon);
PLATFORM_EXPORT("USER32.dll", "DestroyIcon", &DestroyIcon);
PLATFORM_EXPORT("USER32.dll", "DestroyCursor", &DestroyCursor);
PLATFORM_EXPORT("USER32.dll", "CopyImage", &CopyImage);
PLATFORM_EXPORT("USER32.dll", "LoadImageA", &LoadImageA);
PLATFORM_EXPORT("USER32.dll", "LoadImageW", &LoadImageW);
// The name argument may carry an integer resource id in place of a string pointer, so the A and W
// forms differ only when it is real text.
PLATFORM_EXPORT("USER32.dll", "LoadBitmapA", &LoadBitmapA);
PLATFORM_EXPORT("USER32.dll", "LoadBitmapW", &LoadBitmapW);
PLATFORM_EXPORT("USER32.dll", "LoadIconA", &LoadIconA);
PLATFORM_EXPORT("USER32.dll", "LoadIconW", &LoadIconW);
PLATFORM_EXPORT("USER32.dll", "LoadCursorA", &LoadCursorA);
PLATFORM_EXPORT("USER32.dll", "LoadCursorW", &LoadCursorW);
PLATFORM_EXPORT("USER32.dll", "LoadCursorFromFileA", &LoadCursorFromFileA);
PLATFORM_EXPORT("USER32.dll", "LoadCursorFromFileW", &LoadCursorFromFileW);
PLATFORM_EXPORT("USER32.dll", "DrawIcon", &DrawIcon);
PLATFORM_EXPORT("USER32.dll", "DrawIconEx", &DrawIconEx);
