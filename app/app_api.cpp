/*
 * Looks up the layered-window functions in User32 at run time, starts GDI+ and creates two fonts,
 * all kept in process-wide globals. FadeInStep depends on the pointer LoadLayeredWindowApi stores:
 * before that call or after FreeUser32 it returns false. FreeUser32 and ShutdownGdiplus each undo
 * one half of the load.
 */
#include "app/app_api.h"

#include <algorithm>

#include "platform/gdiplus/gdiplus.h"

HMODULE g_hUser32 = nullptr;
PFN_SetLayeredWindowAttributes g_pfnSetLayeredWindowAttributes = nullptr;
PFN_UpdateLayeredWindow g_pfnUpdateLayeredWindow = nullptr;
ULONG_PTR g_gdiplusToken = 0;
CFont g_Font12;
CFont g_Font14;

bool LoadLayeredWindowApi() {
  g_hUser32 = LoadLibraryA("User32.DLL");
  if (g_hUser32) {
    // Through void*: the looked-up address has the generic function type.
    g_pfnSetLayeredWindowAttributes = reinterpret_cast<PFN_SetLayeredWindowAttributes>(
        reinterpret_cast<void*>(GetProcAddress(g_hUser32, "SetLayeredWindowAttributes")));
    g_pfnUpdateLayeredWindow = reinterpret_cast<PFN_UpdateLayeredWindow>(
        reinterpret_cast<void*>(GetProcAddress(g_hUser32, "UpdateLayeredWindow")));
  }
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);
  return true;
}

void FreeUser32() {
  if (g_hUser32) FreeLibrary(g_hUser32);
  g_hUser32 = nullptr;
  // These addresses point into the library just released, so they must not outlive it.
  g_pfnSetLayeredWindowAttributes = nullptr;
  g_pfnUpdateLayeredWindow = nullptr;
}

void ShutdownGdiplus() {
  if (g_gdiplusToken) Gdiplus::GdiplusShutdown(g_gdiplusToken);
  g_gdiplusToken = 0;
}

bool CreateSharedFonts() {
  if (!g_Font12.GetSafeHandle()) g_Font12.CreateFont(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
  if (!g_Font14.GetSafeHandle()) g_Font14.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
  return true;
}

bool FadeInStep(HWND window, BYTE* alpha) {
  if (!g_pfnSetLayeredWindowAttributes) return false;
  // From 0 the alpha runs 50, 100, 150, 200, 250, 255: the last step is cut to 5, as 300 would
  // wrap to 44 in a byte.
  if (!alpha || *alpha >= 255) return true;
  *alpha = static_cast<BYTE>(*alpha + std::min(50, 255 - *alpha));
  return g_pfnSetLayeredWindowAttributes(window, 0, *alpha, LWA_ALPHA) != FALSE;
}
