// The resource manager's loaders of menus, bitmaps, cursors and icons, its
// message box and its menu texts: each looks in the resource module first
// and then in the application's own resources.
#include <vector>

#include "platform/afx/afx_bars_std.h"
#include "platform/afx/afx_state.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"

namespace {

// Also answers for an unset module. A null handle must not reach the loaders, since LoadCursorA
// and LoadBitmapA take it to mean the system's predefined images.
bool ModuleHas(HMODULE hModule, LPCSTR lpszName, LPCSTR lpszType) {
  return hModule && ::FindResourceA(hModule, lpszName, lpszType) != nullptr;
}

// A menu or bitmap the object does not take (it holds one already) is not
// left behind.
BOOL AttachMenu(CMenu* pMenu, HMENU hMenu) {
  if (!hMenu) return FALSE;
  if (pMenu->Attach(hMenu)) return TRUE;
  ::DestroyMenu(hMenu);
  return FALSE;
}

BOOL AttachBitmap(CBitmap* pBitmap, HBITMAP hBitmap) {
  if (!hBitmap) return FALSE;
  if (pBitmap->Attach(hBitmap)) return TRUE;
  ::DeleteObject(hBitmap);
  return FALSE;
}

}  // namespace

// AfxGetResourceHandle follows AfxSetResourceHandle, so while a CKTResourceHandleScope is active
// this can be the resource module itself.
HMODULE CKTResourceManager::LibraryResourceHandle() {
  if (HMODULE hModule = ::AfxGetResourceHandle()) return hModule;
  return ::GetModuleHandleA(nullptr);
}

BOOL CKTResourceManager::LoadMenu(CMenu* pMenu, UINT nIDResource) {
  if (!pMenu) return FALSE;
  HMODULE hModule = GetResourceModule();
  if (ModuleHas(hModule, MAKEINTRESOURCEA(nIDResource), RT_MENU)) {
    // A menu that fails to load is looked for in the library next. Once one has loaded, a refused
    // Attach is final, since another menu would be refused as well.
    if (HMENU hMenu = ::LoadMenuA(hModule, MAKEINTRESOURCEA(nIDResource))) return AttachMenu(pMenu, hMenu);
  }
  // AttachMenu turns a null handle into FALSE, so a menu found nowhere needs no test of its own.
  return AttachMenu(pMenu, ::LoadMenuA(LibraryResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CKTResourceManager::LoadToolBar(CToolBar* pBar, UINT nIDResource) {
  if (!pBar) return FALSE;
  // Has to be a named local: an unnamed temporary would put the old handle back before the bar
  // loads.
  CKTResourceHandleScope scope;
  return pBar->LoadToolBar(nIDResource) ? TRUE : FALSE;
}

BOOL CKTResourceManager::LoadBitmap(CBitmap* pBitmap, UINT nIDResource) {
  if (!pBitmap) return FALSE;
  HMODULE hModule = GetResourceModule();
  if (ModuleHas(hModule, MAKEINTRESOURCEA(nIDResource), RT_BITMAP)) {
    if (HBITMAP hBitmap = ::LoadBitmapA(hModule, MAKEINTRESOURCEA(nIDResource))) return AttachBitmap(pBitmap, hBitmap);
  }
  return AttachBitmap(pBitmap, ::LoadBitmapA(LibraryResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

HCURSOR CKTResourceManager::LoadCursor(UINT nIDResource) {
  HMODULE hModule = GetResourceModule();
  // A cursor is named by its group. The single images are stored as RT_CURSOR under IDs of their
  // own.
  if (ModuleHas(hModule, MAKEINTRESOURCEA(nIDResource), RT_GROUP_CURSOR)) {
    if (HCURSOR hCursor = ::LoadCursorA(hModule, MAKEINTRESOURCEA(nIDResource))) return hCursor;
  }
  return ::LoadCursorA(LibraryResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CKTResourceManager::LoadIcon(UINT nIDResource, CSize szIcon) {
  return LoadIcon(MAKEINTRESOURCEA(nIDResource), szIcon);
}

// The icon is loaded without LR_SHARED, so the caller owns it and frees it with DestroyIcon. A
// size of 0 means the size stored in the resource.
HICON CKTResourceManager::LoadIcon(LPCSTR lpszResourceName, CSize szIcon) {
  HMODULE hModule = GetResourceModule();
  if (ModuleHas(hModule, lpszResourceName, RT_GROUP_ICON)) {
    HICON hIcon =
        (HICON)::LoadImageA(hModule, lpszResourceName, IMAGE_ICON, szIcon.cx, szIcon.cy, LR_DEFAULTCOLOR);
    if (hIcon) return hIcon;
  }
  return (HICON)::LoadImageA(LibraryResourceHandle(), lpszResourceName, IMAGE_ICON, szIcon.cx, szIcon.cy,
                             LR_DEFAULTCOLOR);
}

// Searches the given module alone, with no fallback. The group is only a directory: the image that
// best suits szIcon is picked from it by ID, and that RT_ICON resource is turned into an icon
// which the caller must destroy.
HICON CKTResourceManager::CreateIconFromResource(HMODULE hModule, LPCSTR lpszResourceName, CSize szIcon) {
  HRSRC hGroup = ::FindResourceA(hModule, lpszResourceName, RT_GROUP_ICON);
  if (!hGroup) return nullptr;
  HGLOBAL hGroupData = ::LoadResource(hModule, hGroup);
  auto* pDir = hGroupData ? (PBYTE)::LockResource(hGroupData) : nullptr;
  if (!pDir) return nullptr;
  int nID = ::LookupIconIdFromDirectoryEx(pDir, TRUE, szIcon.cx, szIcon.cy, LR_DEFAULTCOLOR);
  // 0 means that the directory offered no usable image.
  if (nID <= 0) return nullptr;
  HRSRC hIconRes = ::FindResourceA(hModule, MAKEINTRESOURCEA(nID), RT_ICON);
  if (!hIconRes) return nullptr;
  HGLOBAL hIconData = ::LoadResource(hModule, hIconRes);
  auto* pBits = hIconData ? (PBYTE)::LockResource(hIconData) : nullptr;
  if (!pBits) return nullptr;
  return ::CreateIconFromResourceEx(pBits, ::SizeofResource(hModule, hIconRes), TRUE, 0x30000, szIcon.cx,
                                    szIcon.cy, LR_DEFAULTCOLOR);
}

int CKTResourceManager::ShowMessageBox(LPCSTR lpszText, UINT nType) {
  UINT nCodePage = m_pLanguageInfo ? m_pLanguageInfo->codePage : 0;
  // These are the Hebrew and Arabic code pages of the language table, whose texts read from right
  // to left. The caller's other flags are kept.
  if (nCodePage == 1255 || nCodePage == 1256) nType |= MB_RTLREADING;
  return ::AfxMessageBox(lpszText, nType, 0);
}

int CKTResourceManager::ShowMessageBox(UINT nIDPrompt, UINT nType) {
  CString text;
  // The result is not checked: a missing string leaves the text empty and the box still appears.
  LoadString(&text, nIDPrompt);
  return ShowMessageBox(text, nType);
}

int CKTResourceManager::GetMenuString(CMenu* pMenu, UINT nIDItem, CString& rString, UINT nFlags) {
  if (!pMenu || !pMenu->GetSafeHmenu()) return 0;
  if (!m_pLanguageInfo) return pMenu->GetMenuString(nIDItem, rString, nFlags);
  // With no buffer the call returns the length without the terminator. That length is also this
  // method's result, not the length of the converted text.
  int n = ::GetMenuStringA(pMenu->GetSafeHmenu(), nIDItem, nullptr, 0, nFlags);
  if (n <= 0) {
    rString.Empty();
    return n;
  }
  // Older systems get the ANSI text as it is, without the conversion through UTF-16.
  if (!GetSystemVersion()->IsWin2000OrLater()) {
    ::GetMenuStringA(pMenu->GetSafeHmenu(), nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer();
    return n;
  }
  // One unit more than the length and filled with zeros, so the conversion below, which runs to
  // the terminator, finds an end even if no text arrives.
  std::vector<WCHAR> wide(n + 1, 0);
  ::GetMenuStringW(pMenu->GetSafeHmenu(), nIDItem, wide.data(), n + 1, nFlags);
  int cb = ::WideCharToMultiByte(GetCodePage(), 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  // The result can be nonzero here although rString is empty.
  if (cb <= 0) {
    rString.Empty();
    return n;
  }
  ::WideCharToMultiByte(GetCodePage(), 0, wide.data(), -1, rString.GetBuffer(cb), cb, nullptr, nullptr);
  rString.ReleaseBuffer();
  return n;
}
