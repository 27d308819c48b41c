// CMenu: handle maps, creation and loading, items, popups.
#include "platform/afx/afx_menu.h"

#include "platform/afx/afx_handlemap.h"
#include "platform/afx/afx_state.h"
#include "platform/afx/afx_wnd.h"
#include "platform/resources/resources.h"

// Wraps Win32 menu calls in CMenu objects and keeps a process-wide map from HMENU to CMenu.
// Creation and loading both end in Attach, which stores the handle and enters the object in the
// map as permanent. Detach undoes both steps, and DestroyMenu goes through it before the system
// menu is destroyed. FromHandle looks a handle up in the same map and supplies a wrapper where
// needed. The item methods pass straight through to the system, while the popup methods also
// record the tracked menu in the thread state.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// Clears the handle without destroying the menu. A CMenu deleted after this leaves the system menu
// alone, because its destructor calls DestroyMenu, which does nothing for a null handle.
void DetachMenu(CObject* pObject) { static_cast<CMenu*>(pObject)->m_hMenu = nullptr; }
platform::AfxHandleMap& MenuMap() {
  // Built on first use and never deleted, so a CMenu destroyed during program exit can still reach
  // the map through Detach.
  static platform::AfxHandleMap* p = new platform::AfxHandleMap(&DetachMenu);
  return *p;
}
CObject* NewMenu() { return new CMenu; }

CMenu* LinkFromHandle(HMENU hMenu) { return CMenu::FromHandle(hMenu); }
HMENU LinkGetHandle(const CMenu* pMenu) { return pMenu ? pMenu->m_hMenu : nullptr; }

// Message handlers get CMenu objects once this library is linked in.
[[maybe_unused]] const bool g_linked = [] {
  platform::SetAfxMenuLink({&LinkFromHandle, &LinkGetHandle});
  platform::AddAfxTempMapCleaner(&CMenu::DeleteTempMap);
  return true;
}();

HBITMAP BitmapOf(const CBitmap* pBmp) {
  return pBmp ? static_cast<HBITMAP>(pBmp->GetSafeHandle()) : nullptr;
}

}  // namespace

// Call Detach first if the menu has to outlive the object.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) {
  auto* p = static_cast<CMenu*>(MenuMap().FromHandle(hMenu, RUNTIME_CLASS(CMenu), &NewMenu));
  // NewMenu makes a wrapper with a null handle, so it is filled in here; an object that already
  // holds one is left as it is.
  if (p && !p->m_hMenu) p->m_hMenu = hMenu;
  return p;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) { return static_cast<CMenu*>(MenuMap().LookupPermanent(hMenu)); }

void CMenu::DeleteTempMap() { MenuMap().DeleteTemp(); }

BOOL CMenu::Attach(HMENU hMenu) {
  // Refusing null is what turns a failed system create or load call into FALSE for the methods
  // that pass their result here.
  if (!hMenu || m_hMenu) return FALSE;
  m_hMenu = hMenu;
  MenuMap().SetPermanent(hMenu, this);
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  if (hMenu) MenuMap().RemovePermanent(hMenu, this);
  m_hMenu = nullptr;
  return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, reinterpret_cast<LPCSTR>(RT_MENU));
  return Attach(::LoadMenuA(hInst, lpszResourceName));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirectA(lpMenuTemplate)); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach runs first, so the map has no entry left for a handle value the system may reuse.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  // MF_BITMAP makes the system read the last argument as a bitmap handle, hence the cast. The menu
  // does not own the bitmap, which must outlive the item.
  return ::AppendMenuA(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, reinterpret_cast<LPCSTR>(BitmapOf(pBmp)));
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                       reinterpret_cast<LPCSTR>(BitmapOf(pBmp)));
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::ModifyMenuA(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                       reinterpret_cast<LPCSTR>(BitmapOf(pBmp)));
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // With no buffer the call returns the text length without the terminator: "Open" gives 4, so 5
  // bytes are requested below. Zero covers both a missing item and an empty text.
  int nLen = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (nLen <= 0) {
    rString.Empty();
    return 0;
  }
  LPSTR p = rString.GetBuffer(nLen + 1);
  nLen = ::GetMenuStringA(m_hMenu, nIDItem, p, nLen + 1, nFlags);
  rString.ReleaseBuffer(nLen > 0 ? nLen : 0);
  return nLen;
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                               const CBitmap* pBmpChecked) {
  return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, BitmapOf(pBmpUnchecked), BitmapOf(pBmpChecked));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  // The library remembers the menu being tracked so idle updates and the
  // frame's help prompts know which popup is up.
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  // The old values are put back afterwards because the call below runs its own message loop, in
  // which a handler may track another menu.
  HWND hOldWnd = pState->m_hMenuTrackWnd;
  HMENU hOldMenu = pState->m_hMenuTracked;
  pState->m_hMenuTrackWnd = hWnd;
  pState->m_hMenuTracked = m_hMenu;
  BOOL bResult = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, hWnd, lpRect);
  pState->m_hMenuTrackWnd = hOldWnd;
  pState->m_hMenuTracked = hOldMenu;
  return bResult;
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  HWND hOldWnd = pState->m_hMenuTrackWnd;
  HMENU hOldMenu = pState->m_hMenuTracked;
  pState->m_hMenuTrackWnd = hWnd;
  pState->m_hMenuTracked = m_hMenu;
  BOOL bResult = ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, hWnd, lptpm);
  pState->m_hMenuTrackWnd = hOldWnd;
  pState->m_hMenuTracked = hOldMenu;
  return bResult;
}

// Derived menus that own-draw their items override these.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
