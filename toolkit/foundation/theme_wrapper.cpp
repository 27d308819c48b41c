/*
 * Calls the Windows theme and composition libraries through pointers looked up at run time, so
 * that the toolkit works where they or some of their functions are absent. A wrapper method names
 * a ThemeEntry and a fallback; Invoke has Bind find the pointer in the wrapper's table, calls it,
 * or returns the fallback. The table is shared by wrappers with the same check flag unless one
 * makes its own. OpenThemeData stores the handle that the drawing and property methods pass on, so
 * it comes first. Composition calls use a small table of their own.
 */
#include "toolkit/foundation/theme_wrapper.h"

#include <cstring>

#include "toolkit/foundation/version_helpers.h"

namespace {

// Bind uses the ThemeEntry value as index, so the order here must match that enumeration.
// "GetThemeAppProperties" stands here twice; dropping the second would shift the names after it,
// and "BeginBufferedPaint" would be looked up one place too early.
const char* const kEntryNames[CKTWinThemeFunctions::EntryCount] = {
    "DrawThemeBackground", "CloseThemeData", "SetWindowTheme", "SetThemeAppProperties", "OpenThemeData",
    "IsThemePartDefined", "IsThemeDialogTextureEnabled", "IsThemeBackgroundPartiallyTransparent",
    "IsThemeActive", "IsAppThemed", "HitTestThemeBackground", "GetWindowTheme", "GetThemeSysString",
    "GetThemeTextMetrics", "GetThemeTextExtent", "GetThemeSysSize", "GetThemeSysInt", "GetThemeSysFont",
    "GetThemeSysColorBrush", "GetThemeSysColor", "GetThemeSysBool", "GetThemeString", "GetThemeRect",
    "GetThemePropertyOrigin", "GetThemePosition", "GetThemePartSize", "GetThemeMetric", "GetThemeMargins",
    "GetThemeIntList", "GetThemeInt", "GetThemeFont", "GetThemeFilename", "GetThemeEnumValue",
    "GetThemeDocumentationProperty", "GetThemeColor", "GetThemeBool", "GetThemeBackgroundRegion",
    "GetThemeBackgroundExtent", "GetThemeBackgroundContentRect", "GetThemeAppProperties",
    "GetCurrentThemeName", "EnableTheming", "EnableThemeDialogTexture", "DrawThemeText",
    "DrawThemeParentBackground", "DrawThemeIcon", "DrawThemeEdge", "DrawThemeBackgroundEx",
    "GetThemeAppProperties", "BeginBufferedPaint", "EndBufferedPaint", "DrawThemeTextEx"};

// One shared record per check-module flag, never destroyed.
CKTWinThemeFunctions* SharedTable(BOOL bCheckModule) {
  // Both records are made on the first call, whichever flag is asked for. As they are never
  // deleted, a wrapper destroyed late during exit can still close its theme through them.
  static CKTWinThemeFunctions* checked = new CKTWinThemeFunctions;
  static CKTWinThemeFunctions* unchecked = new CKTWinThemeFunctions;
  return bCheckModule ? checked : unchecked;
}

}  // namespace

// A failed load leaves a null module; lookups then find nothing and the wrapper methods return
// their fallbacks. Functions are looked up later, on first use.
CKTWinThemeFunctions::CKTWinThemeFunctions() {
  m_dwCommonControlsVersion = GetComCtlVersion();
  ClearEntries();
  m_hModule = ::LoadLibraryA("UXTHEME.DLL");
}

LPCSTR CKTWinThemeFunctions::EntryName(int nIndex) {
  // An index outside the table gives null, so callers can probe without knowing the count.
  return nIndex >= 0 && nIndex < EntryCount ? kEntryNames[nIndex] : nullptr;
}

void CKTWinThemeFunctions::ClearEntries() { memset(m_entries, 0, sizeof(m_entries)); }

CKTWinThemeWrapper::CKTWinThemeWrapper(BOOL bCheckModule) : m_bCheckModule(bCheckModule) {}

// The order matters: CloseThemeData looks its function up in the private table, which therefore
// has to be alive still.
CKTWinThemeWrapper::~CKTWinThemeWrapper() {
  CloseThemeData();
  delete m_pOwnTable;
}

CKTWinThemeFunctions* CKTWinThemeWrapper::GetTable() const {
  // A private table wins over the shared one. The choice is made on each call, so
  // CreatePrivateTable takes effect at once.
  return m_pOwnTable ? m_pOwnTable : SharedTable(m_bCheckModule);
}

// Starts with an empty table, so entries set in an earlier private table are lost. Call it before
// OpenThemeData: a handle already open would later be closed through the new table.
void CKTWinThemeWrapper::CreatePrivateTable() {
  delete m_pOwnTable;
  m_pOwnTable = new CKTWinThemeFunctions;
}

// An index out of range is ignored. Without a private table the entry goes into the shared one and
// changes all wrappers that have the same check flag.
void CKTWinThemeWrapper::SetTableEntry(int nIndex, void* pfn) {
  if (nIndex >= 0 && nIndex < CKTWinThemeFunctions::EntryCount) GetTable()->m_entries[nIndex] = pfn;
}

// A library substituted at run time (a skin answering for it) takes effect
// here: every entry is bound again from the new module.
void CKTWinThemeWrapper::CheckModule() {
  // With the flag off, the wrapper keeps the module its table was made with.
  if (!m_bCheckModule) return;
  CKTWinThemeFunctions* table = GetTable();
  // Finds the library only if it is already loaded, and takes no reference to it. Null means it is
  // gone; the table is then emptied and later calls fall back.
  HMODULE hModule = ::GetModuleHandleA("UXTHEME.DLL");
  if (hModule != table->m_hModule) {
    table->m_hModule = hModule;
    // Pointers into the former module must not be called any more. This also drops entries placed
    // by SetTableEntry, which therefore last only while the module stays the same.
    table->ClearEntries();
  }
}

// Looks a function up on first use and keeps it in the table. An entry that is already set is
// returned as it is, even with no module, and that is how replaced functions take effect. A failed
// lookup stays null and is tried again next time.
void* CKTWinThemeWrapper::Bind(ThemeEntry entry) {
  int nIndex = static_cast<int>(entry);
  CKTWinThemeFunctions* table = GetTable();
  // A reference, so the assignment below fills the table itself.
  void*& bound = table->m_entries[nIndex];
  if (!bound && table->m_hModule)
    bound = reinterpret_cast<void*>(::GetProcAddress(table->m_hModule, kEntryNames[nIndex]));
  return bound;
}

// Fn is the plain function type to call, and its parameter list must match the real function, as
// the cast from void* checks nothing. R is deduced from the fallback, which is why callers cast
// it: a bare nullptr would make R the type of nullptr, not HTHEME. A missing entry and a C++
// exception both end in the fallback.
template <class Fn, class R, class... A>
R CKTWinThemeWrapper::Invoke(ThemeEntry entry, R fallback, A... args) {
  try {
    void* bound = Bind(entry);
    if (!bound) return fallback;
    return reinterpret_cast<Fn*>(bound)(args...);
  } catch (...) {
    return fallback;
  }
}

HTHEME CKTWinThemeWrapper::OpenThemeData(HWND hWnd, LPCWSTR pszClassList) {
  // Done before the open, so that the new handle comes from the library in force now.
  CheckModule();
  // The wrapper holds one handle at a time; the old one has to be closed before its value is
  // overwritten.
  CloseThemeData();
  m_hTheme = Invoke<HTHEME(HWND, LPCWSTR)>(ThemeEntry::OpenThemeData, (HTHEME) nullptr, hWnd, pszClassList);
  return m_hTheme;
}

// The handle is cleared even when the close fails, so a second call, such as the destructor's,
// does nothing.
void CKTWinThemeWrapper::CloseThemeData() {
  if (m_hTheme) Invoke<HRESULT(HTHEME)>(ThemeEntry::CloseThemeData, (HRESULT)E_FAIL, m_hTheme);
  m_hTheme = nullptr;
}

// Answers FALSE until a theme is open, whatever Windows would say, so it cannot be used to decide
// whether to open one.
BOOL CKTWinThemeWrapper::IsAppThemed() {
  if (!m_hTheme) return FALSE;
  return Invoke<BOOL()>(ThemeEntry::IsAppThemed, (BOOL)FALSE);
}

BOOL CKTWinThemeWrapper::IsThemeActive() {
  // While a handle is open the module is left alone, so the handle is not used with functions of
  // another library.
  if (!m_hTheme) CheckModule();
  return Invoke<BOOL()>(ThemeEntry::IsThemeActive, (BOOL)FALSE);
}

BOOL CKTWinThemeWrapper::IsModernThemeActive() {
  if (!IsThemeActive()) return FALSE;
  CKTWinThemeFunctions* table = GetTable();
  // Either the skin's own module marker or common controls 6 and up will do. For version 0x60000
  // the high word is 6, which passes; 5.82 gives 5 and does not.
  return table->m_hModule == KT_SKIN_THEME_MODULE || HIWORD(table->m_dwCommonControlsVersion) > 5;
}

HRESULT CKTWinThemeWrapper::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                                int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars) {
  // This call needs no theme handle and may come before any OpenThemeData, so it checks the module
  // itself.
  CheckModule();
  return Invoke<HRESULT(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(
      ThemeEntry::GetCurrentThemeName, (HRESULT)E_FAIL, pszThemeFileName, cchMaxNameChars, pszColorBuff,
      cchMaxColorChars, pszSizeBuff, cchMaxSizeChars);
}

// The cast fixes the type, so Invoke deduces HRESULT from it as its return type.
#define KT_FAIL ((HRESULT)E_FAIL)

// The pattern of the handle-based methods below: the stored handle goes in as the first argument,
// and is passed on even when null. If the function cannot be found, E_FAIL comes back and output
// parameters are not written, so callers should set them beforehand.
HRESULT CKTWinThemeWrapper::DrawThemeBackground(HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                                const RECT* pClipRect) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
      ThemeEntry::DrawThemeBackground, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pRect, pClipRect);
}

// The options go through as an untyped pointer, so the compiler cannot check that the caller
// passes the structure the library expects.
HRESULT CKTWinThemeWrapper::DrawThemeBackgroundEx(HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                                  const void* pOptions) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, const void*)>(
      ThemeEntry::DrawThemeBackgroundEx, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pRect, pOptions);
}

HRESULT CKTWinThemeWrapper::DrawThemeEdge(HDC hdc, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge,
                                          UINT uFlags, RECT* pContentRect) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*)>(
      ThemeEntry::DrawThemeEdge, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pDestRect, uEdge, uFlags,
      pContentRect);
}

HRESULT CKTWinThemeWrapper::DrawThemeIcon(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST himl,
                                          int iImageIndex) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int)>(
      ThemeEntry::DrawThemeIcon, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pRect, himl, iImageIndex);
}

// Takes a window instead of the stored handle, so it works without an open theme.
HRESULT CKTWinThemeWrapper::DrawThemeParentBackground(HWND hwnd, HDC hdc, const RECT* prc) {
  return Invoke<HRESULT(HWND, HDC, const RECT*)>(ThemeEntry::DrawThemeParentBackground, KT_FAIL, hwnd, hdc,
                                                 prc);
}

HRESULT CKTWinThemeWrapper::DrawThemeText(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                          DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*)>(
      ThemeEntry::DrawThemeText, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags,
      dwTextFlags2, pRect);
}

// Windows XP's library has no such function, so there the result is E_FAIL and a caller needs
// another way to draw. The rectangle is not const, unlike in DrawThemeText, because the function
// can write a measured size back.
HRESULT CKTWinThemeWrapper::DrawThemeTextEx(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                            DWORD dwFlags, RECT* pRect, const void* pOptions) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const void*)>(
      ThemeEntry::DrawThemeTextEx, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwFlags,
      pRect, pOptions);
}

HRESULT CKTWinThemeWrapper::EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags) {
  return Invoke<HRESULT(HWND, DWORD)>(ThemeEntry::EnableThemeDialogTexture, KT_FAIL, hwnd, dwFlags);
}

HRESULT CKTWinThemeWrapper::EnableTheming(BOOL fEnable) {
  return Invoke<HRESULT(BOOL)>(ThemeEntry::EnableTheming, KT_FAIL, fEnable);
}

// 0 can mean that no flags are set or that the function is missing; the two cannot be told apart.
DWORD CKTWinThemeWrapper::GetThemeAppProperties() {
  return Invoke<DWORD()>(ThemeEntry::GetThemeAppProperties, (DWORD)0);
}

// Does not go through Invoke, which needs a fallback value, and a function returning void has
// none. A missing function or an exception is passed over silently.
void CKTWinThemeWrapper::SetThemeAppProperties(DWORD dwFlags) {
  try {
    if (void* entry = Bind(ThemeEntry::SetThemeAppProperties))
      reinterpret_cast<void (*)(DWORD)>(entry)(dwFlags);
  } catch (...) {
  }
}

// Goes from the outer rectangle to the content inside it; GetThemeBackgroundExtent goes the other
// way. Both share one signature, so a mixed-up ThemeEntry would compile and give wrong sizes.
HRESULT CKTWinThemeWrapper::GetThemeBackgroundContentRect(HDC hdc, int iPartId, int iStateId,
                                                          const RECT* pBoundingRect, RECT* pContentRect) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, RECT*)>(ThemeEntry::GetThemeBackgroundContentRect,
                                                                    KT_FAIL, m_hTheme, hdc, iPartId, iStateId,
                                                                    pBoundingRect, pContentRect);
}

HRESULT CKTWinThemeWrapper::GetThemeBackgroundExtent(HDC hdc, int iPartId, int iStateId, const RECT* pContentRect,
                                                     RECT* pExtentRect) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, RECT*)>(ThemeEntry::GetThemeBackgroundExtent,
                                                                    KT_FAIL, m_hTheme, hdc, iPartId, iStateId,
                                                                    pContentRect, pExtentRect);
}

// On success the caller owns the region and has to delete it.
HRESULT CKTWinThemeWrapper::GetThemeBackgroundRegion(HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                                     HRGN* pRegion) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, const RECT*, HRGN*)>(
      ThemeEntry::GetThemeBackgroundRegion, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pRect, pRegion);
}

HRESULT CKTWinThemeWrapper::GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL* pfVal) {
  return Invoke<HRESULT(HTHEME, int, int, int, BOOL*)>(ThemeEntry::GetThemeBool, KT_FAIL, m_hTheme, iPartId,
                                                       iStateId, iPropId, pfVal);
}

HRESULT CKTWinThemeWrapper::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
  return Invoke<HRESULT(HTHEME, int, int, int, COLORREF*)>(ThemeEntry::GetThemeColor, KT_FAIL, m_hTheme,
                                                           iPartId, iStateId, iPropId, pColor);
}

// Works on a theme file's name, so no open theme is needed.
HRESULT CKTWinThemeWrapper::GetThemeDocumentationProperty(LPCWSTR pszThemeName, LPCWSTR pszPropertyName,
                                                          LPWSTR pszValueBuff, int cchMaxValChars) {
  return Invoke<HRESULT(LPCWSTR, LPCWSTR, LPWSTR, int)>(ThemeEntry::GetThemeDocumentationProperty, KT_FAIL,
                                                        pszThemeName, pszPropertyName, pszValueBuff,
                                                        cchMaxValChars);
}

// Has the same signature as GetThemeInt and GetThemePropertyOrigin; the ThemeEntry value alone
// decides which question is asked.
HRESULT CKTWinThemeWrapper::GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal) {
  return Invoke<HRESULT(HTHEME, int, int, int, int*)>(ThemeEntry::GetThemeEnumValue, KT_FAIL, m_hTheme,
                                                      iPartId, iStateId, iPropId, piVal);
}

HRESULT CKTWinThemeWrapper::GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName,
                                             int cchMaxBuffChars) {
  return Invoke<HRESULT(HTHEME, int, int, int, LPWSTR, int)>(ThemeEntry::GetThemeFilename, KT_FAIL, m_hTheme,
                                                             iPartId, iStateId, iPropId, pszThemeFileName,
                                                             cchMaxBuffChars);
}

HRESULT CKTWinThemeWrapper::GetThemeFont(HDC hdc, int iPartId, int iStateId, int iPropId, LOGFONTW* pFont) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, int, LOGFONTW*)>(ThemeEntry::GetThemeFont, KT_FAIL, m_hTheme,
                                                                hdc, iPartId, iStateId, iPropId, pFont);
}

HRESULT CKTWinThemeWrapper::GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal) {
  return Invoke<HRESULT(HTHEME, int, int, int, int*)>(ThemeEntry::GetThemeInt, KT_FAIL, m_hTheme, iPartId,
                                                      iStateId, iPropId, piVal);
}

// The untyped pointer has to lead to an INTLIST structure, which the library fills in.
HRESULT CKTWinThemeWrapper::GetThemeIntList(int iPartId, int iStateId, int iPropId, void* pIntList) {
  return Invoke<HRESULT(HTHEME, int, int, int, void*)>(ThemeEntry::GetThemeIntList, KT_FAIL, m_hTheme,
                                                       iPartId, iStateId, iPropId, pIntList);
}

// The untyped pointer has to lead to a MARGINS structure, whose order is left, right, top, bottom,
// not that of a RECT.
HRESULT CKTWinThemeWrapper::GetThemeMargins(HDC hdc, int iPartId, int iStateId, int iPropId, RECT* prc,
                                            void* pMargins) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, int, RECT*, void*)>(
      ThemeEntry::GetThemeMargins, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, iPropId, prc, pMargins);
}

HRESULT CKTWinThemeWrapper::GetThemeMetric(HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, int, int*)>(ThemeEntry::GetThemeMetric, KT_FAIL, m_hTheme, hdc,
                                                           iPartId, iStateId, iPropId, piVal);
}

// The size kind is a plain int here and stands for the THEMESIZE enumeration, so a wrong number is
// not caught by the compiler.
HRESULT CKTWinThemeWrapper::GetThemePartSize(HDC hdc, int iPartId, int iStateId, RECT* pRect, int eSize,
                                             SIZE* psz) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, RECT*, int, SIZE*)>(
      ThemeEntry::GetThemePartSize, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pRect, eSize, psz);
}

HRESULT CKTWinThemeWrapper::GetThemePosition(int iPartId, int iStateId, int iPropId, POINT* pPoint) {
  return Invoke<HRESULT(HTHEME, int, int, int, POINT*)>(ThemeEntry::GetThemePosition, KT_FAIL, m_hTheme,
                                                        iPartId, iStateId, iPropId, pPoint);
}

// The int receives a PROPERTYORIGIN value.
HRESULT CKTWinThemeWrapper::GetThemePropertyOrigin(int iPartId, int iStateId, int iPropId, int* pOrigin) {
  return Invoke<HRESULT(HTHEME, int, int, int, int*)>(ThemeEntry::GetThemePropertyOrigin, KT_FAIL, m_hTheme,
                                                      iPartId, iStateId, iPropId, pOrigin);
}

HRESULT CKTWinThemeWrapper::GetThemeRect(int iPartId, int iStateId, int iPropId, RECT* pRect) {
  return Invoke<HRESULT(HTHEME, int, int, int, RECT*)>(ThemeEntry::GetThemeRect, KT_FAIL, m_hTheme, iPartId,
                                                       iStateId, iPropId, pRect);
}

HRESULT CKTWinThemeWrapper::GetThemeString(int iPartId, int iStateId, int iPropId, LPWSTR pszBuff,
                                           int cchMaxBuffChars) {
  return Invoke<HRESULT(HTHEME, int, int, int, LPWSTR, int)>(
      ThemeEntry::GetThemeString, KT_FAIL, m_hTheme, iPartId, iStateId, iPropId, pszBuff, cchMaxBuffChars);
}

BOOL CKTWinThemeWrapper::GetThemeSysBool(int iBoolId) {
  return Invoke<BOOL(HTHEME, int)>(ThemeEntry::GetThemeSysBool, (BOOL)FALSE, m_hTheme, iBoolId);
}

// The fallback has all bits set. A plain RGB colour has a zero top byte, so callers can tell
// failure from a colour, even from white, 0x00FFFFFF.
COLORREF CKTWinThemeWrapper::GetThemeSysColor(int iColorId) {
  return Invoke<COLORREF(HTHEME, int)>(ThemeEntry::GetThemeSysColor, (COLORREF)0xFFFFFFFF, m_hTheme,
                                       iColorId);
}

// The brush is made for the caller, who has to delete it; null means there is none.
HBRUSH CKTWinThemeWrapper::GetThemeSysColorBrush(int iColorId) {
  return Invoke<HBRUSH(HTHEME, int)>(ThemeEntry::GetThemeSysColorBrush, (HBRUSH) nullptr, m_hTheme, iColorId);
}

HRESULT CKTWinThemeWrapper::GetThemeSysFont(int iFontId, LOGFONTW* plf) {
  return Invoke<HRESULT(HTHEME, int, LOGFONTW*)>(ThemeEntry::GetThemeSysFont, KT_FAIL, m_hTheme, iFontId,
                                                 plf);
}

HRESULT CKTWinThemeWrapper::GetThemeSysInt(int iIntId, int* piValue) {
  return Invoke<HRESULT(HTHEME, int, int*)>(ThemeEntry::GetThemeSysInt, KT_FAIL, m_hTheme, iIntId, piValue);
}

// The fallback of 0 looks like a real size, so a layout built on it should allow for that.
int CKTWinThemeWrapper::GetThemeSysSize(int iSizeId) {
  return Invoke<int(HTHEME, int)>(ThemeEntry::GetThemeSysSize, 0, m_hTheme, iSizeId);
}

HRESULT CKTWinThemeWrapper::GetThemeSysString(int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars) {
  return Invoke<HRESULT(HTHEME, int, LPWSTR, int)>(ThemeEntry::GetThemeSysString, KT_FAIL, m_hTheme,
                                                   iStringId, pszStringBuff, cchMaxStringChars);
}

HRESULT CKTWinThemeWrapper::GetThemeTextExtent(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                               DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*)>(
      ThemeEntry::GetThemeTextExtent, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, pszText, iCharCount,
      dwTextFlags, pBoundingRect, pExtentRect);
}

HRESULT CKTWinThemeWrapper::GetThemeTextMetrics(HDC hdc, int iPartId, int iStateId, TEXTMETRICW* ptm) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, TEXTMETRICW*)>(ThemeEntry::GetThemeTextMetrics, KT_FAIL,
                                                              m_hTheme, hdc, iPartId, iStateId, ptm);
}

// Returns the handle tied to the window and does not store it, so it neither replaces the
// wrapper's own theme nor gets closed by CloseThemeData.
HTHEME CKTWinThemeWrapper::GetWindowTheme(HWND hWnd) {
  return Invoke<HTHEME(HWND)>(ThemeEntry::GetWindowTheme, (HTHEME) nullptr, hWnd);
}

HRESULT CKTWinThemeWrapper::SetWindowTheme(HWND hwnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList) {
  return Invoke<HRESULT(HWND, LPCWSTR, LPCWSTR)>(ThemeEntry::SetWindowTheme, KT_FAIL, hwnd, pszSubAppName,
                                                 pszSubIdList);
}

HRESULT CKTWinThemeWrapper::HitTestThemeBackground(HDC hdc, int iPartId, int iStateId, DWORD dwOptions,
                                                   const RECT* pRect, HRGN hrgn, POINT ptTest,
                                                   WORD* pwHitTestCode) {
  return Invoke<HRESULT(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*)>(
      ThemeEntry::HitTestThemeBackground, KT_FAIL, m_hTheme, hdc, iPartId, iStateId, dwOptions, pRect, hrgn,
      ptTest, pwHitTestCode);
}

// The fallback says "opaque", so without the function a caller that asks first will not draw the
// parent's background.
BOOL CKTWinThemeWrapper::IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId) {
  return Invoke<BOOL(HTHEME, int, int)>(ThemeEntry::IsThemeBackgroundPartiallyTransparent, (BOOL)FALSE,
                                        m_hTheme, iPartId, iStateId);
}

BOOL CKTWinThemeWrapper::IsThemeDialogTextureEnabled(HWND hwnd) {
  return Invoke<BOOL(HWND)>(ThemeEntry::IsThemeDialogTextureEnabled, (BOOL)FALSE, hwnd);
}

BOOL CKTWinThemeWrapper::IsThemePartDefined(int iPartId, int iStateId) {
  return Invoke<BOOL(HTHEME, int, int)>(ThemeEntry::IsThemePartDefined, (BOOL)FALSE, m_hTheme, iPartId,
                                        iStateId);
}

// Absent from Windows XP's library. On null the device context in phdc may not have been written,
// so a caller then paints straight to the target and skips EndBufferedPaint.
HANDLE CKTWinThemeWrapper::BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, int dwFormat,
                                              void* pPaintParams, HDC* phdc) {
  return Invoke<HANDLE(HDC, const RECT*, int, void*, HDC*)>(
      ThemeEntry::BeginBufferedPaint, (HANDLE) nullptr, hdcTarget, prcTarget, dwFormat, pPaintParams, phdc);
}

// Bound by hand like SetThemeAppProperties; the HRESULT is dropped, so a failed end goes unnoticed
// by the caller.
void CKTWinThemeWrapper::EndBufferedPaint(HANDLE hBufferedPaint, BOOL fUpdateTarget) {
  try {
    if (void* entry = Bind(ThemeEntry::EndBufferedPaint))
      reinterpret_cast<HRESULT (*)(HANDLE, BOOL)>(entry)(hBufferedPaint, fUpdateTarget);
  } catch (...) {
  }
}

// ---- Desktop composition -------------------------------------------------

namespace {

// A smaller version of the theme table with three functions. They are picked by bare index, so the
// calls below depend on the order of the names: 0 for the window procedure, 1 for the composition
// query, 2 for the frame.
struct DwmFunctions {
  void* entries[3] = {};
  HMODULE hModule = nullptr;
  // On Windows XP there is no such library; the module stays null and Bind keeps returning null.
  DwmFunctions() { hModule = ::LoadLibraryA("dwmapi.dll"); }
  void* Bind(int nIndex) {
    static const char* const names[3] = {"DwmDefWindowProc", "DwmIsCompositionEnabled",
                                         "DwmExtendFrameIntoClientArea"};
    if (!entries[nIndex] && hModule)
      entries[nIndex] = reinterpret_cast<void*>(::GetProcAddress(hModule, names[nIndex]));
    return entries[nIndex];
  }
};

DwmFunctions* Dwm() {
  // Made on first use and never deleted, so the pointers stay good until the process ends.
  static DwmFunctions* dwm = new DwmFunctions;
  return dwm;
}

// Has the layout of the system's MARGINS: both widths come before both heights. The structure is
// handed over by address, so the order must not change.
struct KTMargins {
  int cxLeftWidth;
  int cxRightWidth;
  int cyTopHeight;
  int cyBottomHeight;
};

}  // namespace

BOOL CKTWinDwmWrapper::IsCompositionEnabled() {
  BOOL enabled = FALSE;
  auto fn = reinterpret_cast<HRESULT (*)(BOOL*)>(Dwm()->Bind(1));
  // A missing function and a failed query both count as composition being off.
  if (!fn || FAILED(fn(&enabled))) return FALSE;
  return enabled;
}

// The system function returns a BOOL, passed on here as an HRESULT: 1 if it handled the message, 0
// if not, and E_FAIL if it is missing. SUCCEEDED is true for both 1 and 0, so compare with TRUE
// before using plResult.
HRESULT CKTWinDwmWrapper::DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult) {
  auto fn = reinterpret_cast<BOOL (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(Dwm()->Bind(0));
  if (!fn) return E_FAIL;
  return fn(hWnd, msg, wParam, lParam, plResult);
}

HRESULT CKTWinDwmWrapper::ExtendFrameIntoClientArea(HWND hWnd, int nLeft, int nTop, int nRight, int nBottom) {
  auto fn = reinterpret_cast<HRESULT (*)(HWND, const KTMargins*)>(Dwm()->Bind(2));
  if (!fn) return E_FAIL;
  // The parameters come as left, top, right, bottom and are reordered here: a call with 1, 2, 3, 4
  // passes {1, 3, 2, 4}.
  KTMargins margins{nLeft, nRight, nTop, nBottom};
  return fn(hWnd, &margins);
}

// The function is looked up on each call, because it is missing before Windows Vista and a direct
// import would keep the program from starting there. On FALSE from a missing function the point is
// unchanged.
BOOL CKTWinDwmWrapper::LogicalToPhysicalPoint(HWND hWnd, LPPOINT lpPoint) {
  HMODULE hUser = ::GetModuleHandleA("user32.dll");
  if (!hUser) return FALSE;
  auto fn = reinterpret_cast<BOOL (*)(HWND, LPPOINT)>(reinterpret_cast<void*>(::GetProcAddress(hUser, "LogicalToPhysicalPoint")));
  return fn ? fn(hWnd, lpPoint) : FALSE;
}

// FALSE covers both a missing function and a refused request. Windows wants this set before the
// process creates windows, so call it early.
BOOL CKTWinDwmWrapper::SetProcessDPIAware() {
  HMODULE hUser = ::GetModuleHandleA("user32.dll");
  if (!hUser) return FALSE;
  auto fn = reinterpret_cast<BOOL (*)()>(reinterpret_cast<void*>(::GetProcAddress(hUser, "SetProcessDPIAware")));
  return fn ? fn() : FALSE;
}
