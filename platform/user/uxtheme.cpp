// The visual-style module answering as a system without themes. Each entry
// is replaceable, so a skin can answer in its place.
#include "platform/user/uxtheme.h"

#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"


namespace platform::original {
// Answers the visual-style calls with fixed results that describe an unthemed system: the yes/no
// questions say no, handles come back null, and drawing and measuring calls return E_FAIL without
// touching their output arguments. Nothing is stored, so a setter has no effect on a later query
// and no order of calls is needed. The one answer with real content is the system colour, which is
// passed on from GetSysColor. The functions sit in platform::original, and the UX list at the end
// hands each of them to the replacement and export macros.
BOOL IsThemeActive() { return FALSE; }
BOOL IsAppThemed() { return FALSE; }
// The window and class list are ignored. A caller sees the null handle and can read
// ERROR_NOT_FOUND as the reason.
HTHEME OpenThemeData(HWND, LPCWSTR) {
  SetLastError(ERROR_NOT_FOUND);
  return nullptr;
}
// Succeeds for any value, null included, because OpenThemeData hands out nothing that would need
// freeing.
HRESULT CloseThemeData(HTHEME) { return S_OK; }
HRESULT DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) { return E_FAIL; }
HRESULT DrawThemeText(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) { return E_FAIL; }
HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return E_FAIL; }
HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_FAIL; }
HRESULT GetThemePartSize(HTHEME, HDC, int, int, const RECT*, int, SIZE*) { return E_FAIL; }
HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT*, RECT*) { return E_FAIL; }
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return FALSE; }
// Reports success although nothing is recorded; a caller that switches theming off for a window
// gets the state it asked for.
HRESULT SetWindowTheme(HWND, LPCWSTR, LPCWSTR) { return S_OK; }
// The file buffer is ended at its first character, so a caller that ignores E_FAIL still reads a
// valid empty string. The colour and size buffers are left untouched.
HRESULT GetCurrentThemeName(LPWSTR file, int maxFile, LPWSTR, int, LPWSTR, int) {
  if (file && maxFile > 0) file[0] = 0;
  return E_FAIL;
}
HRESULT EnableThemeDialogTexture(HWND, DWORD) { return S_OK; }
BOOL IsThemeDialogTextureEnabled(HWND) { return FALSE; }
HTHEME GetWindowTheme(HWND) { return nullptr; }
DWORD GetThemeAppProperties() { return 0; }
// The flags are dropped, so GetThemeAppProperties still answers 0 afterwards.
void SetThemeAppProperties(DWORD) {}
// Works without a theme handle: the id goes to GetSysColor unchanged, so this call gives a usable
// colour where GetThemeColor fails.
COLORREF GetThemeSysColor(HTHEME, int colorId) { return GetSysColor(colorId); }
// A system without visual styles has no visual-style flags set.
BOOL GetThemeSysBool(HTHEME, int) { return FALSE; }
HRESULT GetThemeFont(HTHEME, HDC, int, int, int, LOGFONTW*) { return E_FAIL; }
HRESULT GetThemeInt(HTHEME, int, int, int, int*) { return E_FAIL; }
HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, RECT*, void*) { return E_FAIL; }
HRESULT DrawThemeEdge(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*) { return E_FAIL; }
HRESULT DrawThemeIcon(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int) { return E_FAIL; }
HRESULT GetThemeTextExtent(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*) { return E_FAIL; }
BOOL IsThemePartDefined(HTHEME, int, int) { return FALSE; }
HRESULT HitTestThemeBackground(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*) { return E_FAIL; }
}  // namespace platform::original

// Takes the parameter list twice, once with types for the declaration and once as bare names for
// forwarding, and both must be in the same order. The export takes the address of the unqualified
// name at global scope, not of the function in platform::original.
#define UX(ret, name, params, args)                      \
  PLATFORM_REPLACEABLE("uxtheme.dll", ret, name, params, args) \
  PLATFORM_EXPORT("UxTheme.dll", #name, &name);

// A new entry needs a function of the same name and signature in platform::original and a
// declaration in the header as well as its line here.
UX(BOOL, IsThemeActive, (), ())
UX(BOOL, IsAppThemed, (), ())
UX(HTHEME, OpenThemeData, (HWND h, LPCWSTR c), (h, c))
UX(HRESULT, CloseThemeData, (HTHEME t), (t))
UX(HRESULT, DrawThemeBackground, (HTHEME t, HDC d, int p, int s, const RECT* r, const RECT* c), (t, d, p, s, r, c))
UX(HRESULT, DrawThemeText,
   (HTHEME t, HDC d, int p, int s, LPCWSTR x, int n, DWORD f, DWORD f2, const RECT* r), (t, d, p, s, x, n, f, f2, r))
UX(HRESULT, DrawThemeParentBackground, (HWND h, HDC d, const RECT* r), (h, d, r))
UX(HRESULT, GetThemeColor, (HTHEME t, int p, int s, int q, COLORREF* c), (t, p, s, q, c))
UX(HRESULT, GetThemePartSize, (HTHEME t, HDC d, int p, int s, const RECT* r, int z, SIZE* o), (t, d, p, s, r, z, o))
UX(HRESULT, GetThemeBackgroundContentRect, (HTHEME t, HDC d, int p, int s, const RECT* b, RECT* c),
   (t, d, p, s, b, c))
UX(BOOL, IsThemeBackgroundPartiallyTransparent, (HTHEME t, int p, int s), (t, p, s))
UX(HRESULT, SetWindowTheme, (HWND h, LPCWSTR a, LPCWSTR b), (h, a, b))
UX(HRESULT, GetCurrentThemeName, (LPWSTR f, int mf, LPWSTR c, int mc, LPWSTR s, int ms), (f, mf, c, mc, s, ms))
UX(HRESULT, EnableThemeDialogTexture, (HWND h, DWORD f), (h, f))
UX(BOOL, IsThemeDialogTextureEnabled, (HWND h), (h))
UX(HTHEME, GetWindowTheme, (HWND h), (h))
UX(DWORD, GetThemeAppProperties, (), ())
UX(void, SetThemeAppProperties, (DWORD f), (f))
UX(COLORREF, GetThemeSysColor, (HTHEME t, int c), (t, c))
UX(BOOL, GetThemeSysBool, (HTHEME t, int b), (t, b))
UX(HRESULT, GetThemeFont, (HTHEME t, HDC d, int p, int s, int q, LOGFONTW* f), (t, d, p, s, q, f))
UX(HRESULT, GetThemeInt, (HTHEME t, int p, int s, int q, int* v), (t, p, s, q, v))
UX(HRESULT, GetThemeMargins, (HTHEME t, HDC d, int p, int s, int q, RECT* r, void* m), (t, d, p, s, q, r, m))
UX(HRESULT, DrawThemeEdge, (HTHEME t, HDC d, int p, int s, const RECT* r, UINT e, UINT f, RECT* c),
   (t, d, p, s, r, e, f, c))
UX(HRESULT, DrawThemeIcon, (HTHEME t, HDC d, int p, int s, const RECT* r, HIMAGELIST l, int i), (t, d, p, s, r, l, i))
UX(HRESULT, GetThemeTextExtent,
   (HTHEME t, HDC d, int p, int s, LPCWSTR x, int n, DWORD f, const RECT* b, RECT* e), (t, d, p, s, x, n, f, b, e))
UX(BOOL, IsThemePartDefined, (HTHEME t, int p, int s), (t, p, s))
UX(HRESULT, HitTestThemeBackground,
   (HTHEME t, HDC d, int p, int s, DWORD o, const RECT* r, HRGN g, POINT pt, WORD* h), (t, d, p, s, o, r, g, pt, h))
