// Late binding of the visual-styles library ("UXTHEME.DLL") and of the
// desktop-composition library: every method binds its export by name on first
// use and answers a fixed fallback when the library or the export is absent,
// so callers fall back to classic drawing without errors. A skin can give a
// wrapper a private table and replace chosen entries with its own functions.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/user/uxtheme.h"

// The entries of a binding record, by index: each is named after the
// library export bound there. The numbers are part of the interface, since a
// skin replaces entries by index. Entry 39 binds the same export as entry 48
// and is never read; it keeps its place so that the later indexes stay.
enum class ThemeEntry : int {
  // The values are positions in CKTWinThemeFunctions::m_entries, so inserting or reordering one
  // would send a skin's replacement to another function.
  DrawThemeBackground = 0,
  CloseThemeData = 1,
  SetWindowTheme = 2,
  SetThemeAppProperties = 3,
  OpenThemeData = 4,
  IsThemePartDefined = 5,
  IsThemeDialogTextureEnabled = 6,
  IsThemeBackgroundPartiallyTransparent = 7,
  IsThemeActive = 8,
  IsAppThemed = 9,
  HitTestThemeBackground = 10,
  GetWindowTheme = 11,
  GetThemeSysString = 12,
  GetThemeTextMetrics = 13,
  GetThemeTextExtent = 14,
  GetThemeSysSize = 15,
  GetThemeSysInt = 16,
  GetThemeSysFont = 17,
  GetThemeSysColorBrush = 18,
  GetThemeSysColor = 19,
  GetThemeSysBool = 20,
  GetThemeString = 21,
  GetThemeRect = 22,
  GetThemePropertyOrigin = 23,
  GetThemePosition = 24,
  GetThemePartSize = 25,
  GetThemeMetric = 26,
  GetThemeMargins = 27,
  GetThemeIntList = 28,
  GetThemeInt = 29,
  GetThemeFont = 30,
  GetThemeFilename = 31,
  GetThemeEnumValue = 32,
  GetThemeDocumentationProperty = 33,
  GetThemeColor = 34,
  GetThemeBool = 35,
  GetThemeBackgroundRegion = 36,
  GetThemeBackgroundExtent = 37,
  GetThemeBackgroundContentRect = 38,
  GetThemeAppPropertiesUnused = 39,
  GetCurrentThemeName = 40,
  EnableTheming = 41,
  EnableThemeDialogTexture = 42,
  DrawThemeText = 43,
  DrawThemeParentBackground = 44,
  DrawThemeIcon = 45,
  DrawThemeEdge = 46,
  DrawThemeBackgroundEx = 47,
  GetThemeAppProperties = 48,
  // The Windows library has this entry and the two after it only from Vista on; on older systems
  // their callers get the fallback.
  BeginBufferedPaint = 49,
  EndBufferedPaint = 50,
  DrawThemeTextEx = 51
};

// One binding record of the visual-styles exports; entries are replaced by
// index, so the order is fixed.
class CKTWinThemeFunctions {
 public:
  // One more than the highest index, DrawThemeTextEx = 51. An entry added at 52 needs 53 here, or
  // writing it would run past m_entries.
  enum { EntryCount = 52 };
  CKTWinThemeFunctions();

  // Narrow text even in Unicode builds, because GetProcAddress takes export names only in that
  // form.
  static LPCSTR EntryName(int nIndex);
  void ClearEntries();

  // Untyped because the exports have different signatures; a pointer must be cast back to the
  // exact type of its export before the call.
  void* m_entries[EntryCount];
  // KT_SKIN_THEME_MODULE can't be mistaken for a loaded library, since modules load at 64 KB
  // boundaries and 0x021FFFF1 is not on one. For the same reason it must not be passed to
  // GetProcAddress or FreeLibrary.
  HMODULE m_hModule = nullptr;
  DWORD m_dwCommonControlsVersion = 0;
};

// The pseudo module handle under which a skin answers for the library.
#define KT_SKIN_THEME_MODULE ((HMODULE)(ULONG_PTR)0x021FFFF1)

// Keeps one theme handle, so the part and state methods take no HTHEME, and OpenThemeData has to
// come before them. Copying is deleted because a copy would hold the same handle and private table
// pointer as its source.
class CKTWinThemeWrapper {
 public:
  // Explicit because BOOL is an integer type: otherwise a plain number could silently turn into a
  // wrapper.
  explicit CKTWinThemeWrapper(BOOL bCheckModule = TRUE);
  virtual ~CKTWinThemeWrapper();
  CKTWinThemeWrapper(const CKTWinThemeWrapper&) = delete;
  CKTWinThemeWrapper& operator=(const CKTWinThemeWrapper&) = delete;

  HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
  HTHEME OpenTheme(HWND hWnd, LPCWSTR pszClassList) { return OpenThemeData(hWnd, pszClassList); }
  void CloseThemeData();
  // Looks only at the stored handle and doesn't ask the library, so it can't notice a theme
  // change; after WM_THEMECHANGED the owner has to close and reopen the theme.
  BOOL HasTheme() const { return m_hTheme != nullptr; }
  // The handle is lent. Closing it directly would leave HasTheme answering TRUE for a dead handle,
  // so use CloseThemeData.
  HTHEME GetThemeHandle() const { return m_hTheme; }

  BOOL IsAppThemed();
  // Asks about the system, while IsAppThemed asks about this application: a style can be active
  // while the program itself is drawn unthemed.
  BOOL IsThemeActive();
  BOOL IsModernThemeActive();
  // The sizes count characters, not bytes: a WCHAR buffer of 260 elements is passed as 260, not
  // 520.
  HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                              int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars);

  HRESULT DrawThemeBackground(HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);
  // pOptions stands for the library's DTBGOPTS. As it is untyped here, the compiler can't catch a
  // wrong structure, and the caller must fill in its dwSize.
  HRESULT DrawThemeBackgroundEx(HDC hdc, int iPartId, int iStateId, const RECT* pRect, const void* pOptions);
  HRESULT DrawThemeEdge(HDC hdc, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge, UINT uFlags,
                        RECT* pContentRect);
  HRESULT DrawThemeIcon(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST himl, int iImageIndex);
  HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const RECT* prc);
  HRESULT DrawThemeText(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount, DWORD dwTextFlags,
                        DWORD dwTextFlags2, const RECT* pRect);
  // pRect is writable, unlike in DrawThemeText, because with DTT_CALCRECT in the DTTOPTS options
  // the library returns the measured rectangle through it.
  HRESULT DrawThemeTextEx(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount, DWORD dwFlags,
                          RECT* pRect, const void* pOptions);
  HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags);
  HRESULT EnableTheming(BOOL fEnable);
  DWORD GetThemeAppProperties();
  // Applies to the whole process, not to this wrapper's theme; windows already open need
  // WM_THEMECHANGED to pick it up.
  void SetThemeAppProperties(DWORD dwFlags);
  HRESULT GetThemeBackgroundContentRect(HDC hdc, int iPartId, int iStateId, const RECT* pBoundingRect,
                                        RECT* pContentRect);
  // The inverse of GetThemeBackgroundContentRect: it starts from the content and yields the outer
  // rectangle that surrounds it.
  HRESULT GetThemeBackgroundExtent(HDC hdc, int iPartId, int iStateId, const RECT* pContentRect,
                                   RECT* pExtentRect);
  HRESULT GetThemeBackgroundRegion(HDC hdc, int iPartId, int iStateId, const RECT* pRect, HRGN* pRegion);
  HRESULT GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL* pfVal);
  HRESULT GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor);
  HRESULT GetThemeDocumentationProperty(LPCWSTR pszThemeName, LPCWSTR pszPropertyName, LPWSTR pszValueBuff,
                                        int cchMaxValChars);
  HRESULT GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int* piVal);
  HRESULT GetThemeFilename(int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName, int cchMaxBuffChars);
  HRESULT GetThemeFont(HDC hdc, int iPartId, int iStateId, int iPropId, LOGFONTW* pFont);
  HRESULT GetThemeInt(int iPartId, int iStateId, int iPropId, int* piVal);
  HRESULT GetThemeIntList(int iPartId, int iStateId, int iPropId, void* pIntList);
  HRESULT GetThemeMargins(HDC hdc, int iPartId, int iStateId, int iPropId, RECT* prc, void* pMargins);
  HRESULT GetThemeMetric(HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal);
  HRESULT GetThemePartSize(HDC hdc, int iPartId, int iStateId, RECT* pRect, int eSize, SIZE* psz);
  HRESULT GetThemePosition(int iPartId, int iStateId, int iPropId, POINT* pPoint);
  HRESULT GetThemePropertyOrigin(int iPartId, int iStateId, int iPropId, int* pOrigin);
  HRESULT GetThemeRect(int iPartId, int iStateId, int iPropId, RECT* pRect);
  HRESULT GetThemeString(int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars);
  BOOL GetThemeSysBool(int iBoolId);
  COLORREF GetThemeSysColor(int iColorId);
  HBRUSH GetThemeSysColorBrush(int iColorId);
  HRESULT GetThemeSysFont(int iFontId, LOGFONTW* plf);
  HRESULT GetThemeSysInt(int iIntId, int* piValue);
  // Returns the size itself, so a failure can't be told apart by an HRESULT as it can with
  // GetThemeSysInt.
  int GetThemeSysSize(int iSizeId);
  HRESULT GetThemeSysString(int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars);
  HRESULT GetThemeTextExtent(HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                             DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect);
  HRESULT GetThemeTextMetrics(HDC hdc, int iPartId, int iStateId, TEXTMETRICW* ptm);
  HTHEME GetWindowTheme(HWND hWnd);
  HRESULT SetWindowTheme(HWND hwnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList);
  HRESULT HitTestThemeBackground(HDC hdc, int iPartId, int iStateId, DWORD dwOptions, const RECT* pRect,
                                 HRGN hrgn, POINT ptTest, WORD* pwHitTestCode);
  BOOL IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId);
  BOOL IsThemeDialogTextureEnabled(HWND hwnd);
  BOOL IsThemePartDefined(int iPartId, int iStateId);
  // Draw into *phdc, not hdcTarget, and pass the returned handle to EndBufferedPaint, whose
  // fUpdateTarget decides whether the buffer is copied to the target.
  HANDLE BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, int dwFormat, void* pPaintParams, HDC* phdc);
  void EndBufferedPaint(HANDLE hBufferedPaint, BOOL fUpdateTarget);

  void CreatePrivateTable();
  // The void pointer hides the signature: a function with other parameters or another calling
  // convention than the export still compiles and goes wrong only when called.
  void SetTableEntry(int nIndex, void* pfn);
  // A scoped enum doesn't convert to int by itself, hence the cast; ThemeEntry::DrawThemeTextEx
  // arrives as 51.
  void SetTableEntry(ThemeEntry entry, void* pfn) { SetTableEntry(static_cast<int>(entry), pfn); }
  CKTWinThemeFunctions* GetTable() const;

 private:
  void CheckModule();
  void* Bind(ThemeEntry entry);
  // Fn appears in no parameter, so a call must name it, while R can be deduced from fallback; the
  // fallback therefore needs the export's exact return type.
  template <class Fn, class R, class... A>
  R Invoke(ThemeEntry entry, R fallback, A... args);

  HTHEME m_hTheme = nullptr;
  // Has no initialiser, unlike its neighbours, so a constructor must set it.
  BOOL m_bCheckModule;
  CKTWinThemeFunctions* m_pOwnTable = nullptr;
};

// Desktop composition and two per-monitor functions, bound late.
class CKTWinDwmWrapper {
 public:
  static BOOL IsCompositionEnabled();
  // Where the Windows headers define DefWindowProc as a macro, this member is really named
  // DefWindowProcW or DefWindowProcA, so units sharing it need the same UNICODE setting.
  static HRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
  // The order differs from the MARGINS structure, which goes left, right, top, bottom: arguments
  // 1, 2, 3, 4 belong there as 1, 3, 2, 4.
  static HRESULT ExtendFrameIntoClientArea(HWND hWnd, int nLeft, int nTop, int nRight, int nBottom);
  static BOOL LogicalToPhysicalPoint(HWND hWnd, LPPOINT lpPoint);
  // Affects the whole process and has to come before the first window is created.
  static BOOL SetProcessDPIAware();
};
