// The window messages and clipboard formats the toolkit registers by name.
// Each is registered once, on first use or by the start-up registration,
// whichever comes first, and keeps its number for the process's life.
#pragma once

#include "platform/base/wintypes.h"

// "WM_SKINFRAMEWORK_UPDATESTATE" and "WM_SKINFRAMEWORK_QUERYSTATE": sent and
// answered by skinned windows.
UINT KTGetSkinUpdateStateMessage();
UINT KTGetSkinQueryStateMessage();
// "WM_HOOKMANAGER_SINKREMOVED": a subclasser leaving a window's chain.
UINT KTGetSinkRemovedMessage();
// "KTNotificationSinkMTOnEvent": the message of the notification sinks.
UINT KTGetNotifySinkMessage();
// "Brisel ToolBar Image" and "Alpha Bitmap Image": toolbar images on the
// clipboard.
WORD KTGetToolBarImageFormat();
WORD KTGetAlphaBitmapFormat();
