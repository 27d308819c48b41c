// The manager window's messages beside the size-parent pass: system
// commands and destruction, the initial update, colour and setting changes,
// the pane menu, pane icons from a bitmap, and the manager's accessible
// object (the panes are its children).
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"

// Serves the manager's window messages and its accessible object, with m_pLayout as the state
// behind both. The initial update and setting changes walk the layout's nodes for floating frames,
// because those are windows of their own that a pass over the site does not reach. The accessible
// methods count and index the layout's pane list, and code here that reads the layout allows for
// it being null. Apart from get_accChild, the methods that take a child id answer for the manager
// itself and refuse other ids, so a client asks each pane's own object for its details.
BEGIN_INTERFACE_MAP(CKTDockingPaneManager, CWnd)
  INTERFACE_PART(CKTDockingPaneManager, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

namespace {

// The key that, with Alt, opens the active pane's menu.
constexpr WPARAM kPaneMenuKey = '-';
// The icons SetIcons cuts a bitmap into.
constexpr int kPaneIconSize = 16;
// The accessible object's fixed location.
constexpr LONG kManagerAccessibleSize = 10;

}  // namespace

// ---- Window messages ----

LRESULT CKTDockingPaneManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // After this the message still goes on to CWnd::WindowProc, which has its own work to do on
  // WM_DESTROY. A thread without a hook is passed over.
  if (message == WM_DESTROY && m_dwKeyboardNavigation) {
    // The thread's keyboard hook drops the manager with its window.
    m_dwKeyboardNavigation = 0;
    if (CKTDockingPaneKeyboardHook* pHook = CKTDockingPaneKeyboardHook::PeekThreadHook())
      pHook->SetupKeyboardHook(this, FALSE);
  }
  if (message == WM_SYSCOMMAND) {
    // The system uses the low four bits of a system command for itself, so they are masked off
    // before the comparison.
    switch (wParam & 0xFFF0) {
      case SC_NEXTWINDOW:
      case SC_PREVWINDOW:
        return ActivateNextPane(m_pActivePane, (wParam & 0xFFF0) == SC_NEXTWINDOW);
      case SC_KEYMENU:
        // For SC_KEYMENU lParam carries the character pressed with Alt. When the active pane is
        // missing, hidden or without a container, the command goes on to CWnd and the key keeps
        // its system meaning.
        if (lParam == static_cast<LPARAM>(kPaneMenuKey) && m_pActivePane && m_pActivePane->GetContainer() &&
            !m_pActivePane->IsHidden()) {
          ShowPaneMenu(m_pActivePane);
          return TRUE;
        }
        break;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CKTDockingPaneManager::OnInitialUpdate(WPARAM, LPARAM) {
  // A layout that the frame had put off until idle time is done now, so that the sizes are settled
  // before WM_INITIALUPDATE goes out below.
  if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pSite)) {
    if (pFrame->m_nIdleFlags & CFrameWnd::idleLayout) pFrame->RecalcLayout(FALSE);
  }
  SyncActivePane();
  // Floating frames are popups owned by the site and not its children, so an initial update sent
  // to the site's descendants misses them. Each frame is laid out first, then its windows get the
  // message.
  if (m_bSendInitialUpdate && m_pLayout) {
    for (CKTDockingPaneBase* p : m_pLayout->GetNodes()) {
      if (p->GetType() != KTNodeFloatingFrame) continue;
      CWnd* pWnd = static_cast<CKTDockingPaneMiniWnd*>(p)->GetWnd();
      if (!pWnd || !pWnd->GetSafeHwnd()) continue;
      static_cast<CKTDockingPaneMiniWnd*>(p)->RecalcLayout();
      pWnd->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    }
  }
  m_bInitialUpdateDone = TRUE;
  return 0;
}

// The metrics are refreshed first because the layouts that follow measure captions with them. The
// last call does the same for the docked panes.
void CKTDockingPaneManager::OnSettingChange(UINT, LPCTSTR) {
  m_pPaintManager->RefreshMetrics();
  if (m_pLayout) {
    for (CKTDockingPaneBase* p : m_pLayout->GetNodes()) {
      if (p->GetType() != KTNodeFloatingFrame) continue;
      auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(p);
      CWnd* pWnd = pFrame->GetWnd();
      if (!pWnd || !pWnd->GetSafeHwnd() || !(pWnd->GetStyle() & WS_VISIBLE)) continue;
      pFrame->RecalcLayout();
      // A popup is placed in screen coordinates, which is what GetWindowRect returns, so the
      // rectangle goes back unconverted and the frame keeps its place and size.
      CRect rc;
      pWnd->GetWindowRect(&rc);
      pWnd->MoveWindow(&rc);
    }
  }
  RecalcFrameLayout(nullptr, FALSE);
}

// ---- The pane menu ----

void CKTDockingPaneManager::ShowPaneMenu(CKTDockingPane* pPane) {
  CKTDockingPaneTabbedContainer* pContainer = pPane ? pPane->GetTabbedContainer() : nullptr;
  if (!pContainer || !m_pSite) return;
  CPoint pt(0, 0);
  // What the move command drags depends on where the pane is: a docked group moves alone, while in
  // a floating frame the whole tree moves.
  CKTDockingPaneBase* pMoved = pContainer;
  if (auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(pContainer->FindAncestorOfType(KTNodeFloatingFrame))) {
    if (CWnd* pWnd = pFrame->GetWnd()) pWnd->ClientToScreen(&pt);
    pMoved = pFrame->GetTopPane();
  } else {
    CRect rc(0, 0, 0, 0);
    if (CWnd* pWnd = pContainer->GetWnd()) {
      pWnd->GetClientRect(&rc);
      // The caption rectangle is worked out in client coordinates and has to be converted before
      // the menu can use it.
      rc = m_pPaintManager->GetCaptionRect(pContainer, rc);
      pWnd->ClientToScreen(&rc);
    }
    pt = rc.TopLeft();
  }
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // With TPM_RETURNCMD the chosen id is returned and no command message is sent. A dismissed menu
  // returns 0, which matches no item.
  menu.AppendMenu(MF_STRING, SC_MOVE, m_strMove);
  // Choosing the move command drags the node with the keys.
  UINT nCommand = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, m_pSite);
  // A floating frame without a tree gives a null top container, hence the test of pMoved.
  if (nCommand == SC_MOVE && pMoved && m_pDockingContext) m_pDockingContext->Drag(pMoved, -1, -1);
}

// ---- Icons from a bitmap ----

BOOL CKTDockingPaneManager::SetIcons(UINT nIDBitmap, const int* pPaneIds, int nCount, COLORREF clrMask) {
  CBitmap bmp;
  if (!GetResourceManager()->LoadBitmap(&bmp, nIDBitmap)) return FALSE;
  CImageList images;
  if (!images.Create(kPaneIconSize, kPaneIconSize, ILC_COLOR24 | ILC_MASK, 0, 1)) return FALSE;
  // The image list cuts the bitmap by its width and makes the pixels of clrMask transparent.
  images.Add(&bmp, clrMask);
  // The count must fit exactly before any icon is set: a bitmap 64 pixels wide gives 4 images, so
  // any nCount but 4 returns FALSE.
  if (images.GetImageCount() != nCount) return FALSE;
  for (int i = 0; i < nCount; ++i) {
    // An id of 0 or less skips its image but still uses up its place: ids 5, 0, 7 give pane 5 the
    // first image and pane 7 the third.
    if (!pPaneIds || pPaneIds[i] <= 0) continue;
    // ExtractIcon makes a new icon that this loop owns and must destroy in each round.
    HICON hIcon = images.ExtractIcon(i);
    if (!hIcon) continue;
    SetIcon(pPaneIds[i], hIcon);
    ::DestroyIcon(hIcon);
  }
  return TRUE;
}

// ---- Accessibility ----

LRESULT CKTDockingPaneManager::OnGetObject(WPARAM wParam, LPARAM lParam) {
  // OBJID_CLIENT is negative. In a 64-bit process lParam can arrive without sign extension, so
  // only its low 32 bits are compared.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) return Default();
  return LresultFromObject(IID_IAccessible, wParam, &m_xAccessible);
}

// The parent of a client object is the window object of the same window, which is why the
// manager's own handle is passed here.
HRESULT CKTDockingPaneManager::get_accParent(IDispatch** ppdispParent) {
  if (!ppdispParent) return E_INVALIDARG;
  *ppdispParent = nullptr;
  if (!m_hWnd) return E_FAIL;
  return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(ppdispParent));
}

HRESULT CKTDockingPaneManager::get_accChildCount(LONG* pcountChildren) {
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = m_pLayout ? static_cast<LONG>(m_pLayout->GetPaneList().size()) : 0;
  return S_OK;
}

// Child ids start at 1 and the pane list at 0, so child 1 is entry 0. With three panes the ids 1
// to 3 are accepted, while 0 (the manager itself) and 4 return E_INVALIDARG.
HRESULT CKTDockingPaneManager::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (!ppdispChild) return E_INVALIDARG;
  *ppdispChild = nullptr;
  LONG nChild = GetChildIndex(&varChild);
  if (!m_pLayout || nChild < 1 || nChild > static_cast<LONG>(m_pLayout->GetPaneList().size())) return E_INVALIDARG;
  *ppdispChild = DockingAccessibleDispatch(m_pLayout->GetPaneList()[static_cast<size_t>(nChild - 1)].pPane);
  return S_OK;
}

HRESULT CKTDockingPaneManager::get_accName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszName = DockingAccessibleString("KTDockingPaneManager");
  return S_OK;
}

HRESULT CKTDockingPaneManager::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  pvarRole->lVal = ROLE_SYSTEM_PROPERTYPAGE;
  return S_OK;
}

HRESULT CKTDockingPaneManager::get_accState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  pvarState->vt = VT_I4;
  // No state bits are set, which clients read as the normal state.
  pvarState->lVal = 0;
  return S_OK;
}

HRESULT CKTDockingPaneManager::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                           VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pxLeft = *pyTop = 0;
  *pcxWidth = *pcyHeight = kManagerAccessibleSize;
  return S_OK;
}

// VT_EMPTY together with S_FALSE tells the client that no object lies at the point.
HRESULT CKTDockingPaneManager::accHitTest(LONG, LONG, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  pvarChild->vt = VT_EMPTY;
  return S_FALSE;
}
