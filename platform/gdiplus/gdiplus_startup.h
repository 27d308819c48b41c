// Starting and ending the library's use in a process.
#pragma once

#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

enum DebugEventLevel { DebugEventLevelFatal = 0, DebugEventLevelWarning = 1 };
typedef VOID(WINAPI* DebugEventProc)(DebugEventLevel level, CHAR* message);
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef VOID(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT32 GdiplusVersion;
  DebugEventProc DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;
  GdiplusStartupInput(DebugEventProc callback = nullptr, BOOL suppressBackgroundThread = FALSE,
                      BOOL suppressExternalCodecs = FALSE)
      : GdiplusVersion(1),
        DebugEventCallback(callback),
        SuppressBackgroundThread(suppressBackgroundThread),
        SuppressExternalCodecs(suppressExternalCodecs) {}
};

struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// Version 1 only. With the background thread suppressed the caller must
// take the hooks, so the output is then required.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ends one start; an unknown token is ignored.
VOID WINAPI GdiplusShutdown(ULONG_PTR token);
// Starts that have not been shut down yet (for tests and diagnostics).
int GdiplusActiveStarts();

}  // namespace Gdiplus
