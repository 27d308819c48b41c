// The manager: construction and installation, notifications, the active
// pane, whole-layout operations, themes, icons and the size-parent pass.
#include "toolkit/docking/docking_internal.h"
#include "platform/com/runtime.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/toolkit_exit.h"

namespace {

// The slide animation of auto-hide windows, process-wide.
double g_dAnimationDelay = -1.0;
int g_nAnimationDuration = 128;
int g_nAnimationInterval = 16;

struct DockingWindowClass {
  const char* name;
  UINT style;
};
const DockingWindowClass kWindowClasses[] = {
    {"KTDockingPaneSplitter", 0},           {"KTDockingPaneTabbedContainer", CS_DBLCLKS},
    {"KTDockingPaneManager", 0},            {"KTDockingPaneAutoHidePanel", 0},
    {"KTDockingPaneMiniWnd", CS_DBLCLKS},   {"KTDockingPaneSidePanel", CS_DBLCLKS},
};

// The exit handler of the docking panes' per-thread state: the keyboard
// hook of this thread.
void ReleaseDockingThreadState() {
  if (CKTDockingPaneKeyboardHook* pHook = CKTDockingPaneKeyboardHook::PeekThreadHook()) pHook->RemoveHook();
}

// Runs for each manager constructed, so both steps skip what an earlier run did: an exit slot
// already filled and a class already registered. MFC puts its own window procedure in place when a
// window is created, so DefWindowProc is enough here.
void RegisterWindowClasses() {
  if (!KTGetExitSlotHandler(KTExitDockingThreadState))
    KTSetExitSlotHandler(KTExitDockingThreadState, &ReleaseDockingThreadState);
  HINSTANCE hInstance = AfxGetInstanceHandle();
  for (const DockingWindowClass& c : kWindowClasses) {
    WNDCLASSA wc{};
    if (::GetClassInfoA(hInstance, c.name, &wc)) continue;
    wc.style = c.style;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = c.name;
    AfxRegisterClass(&wc);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTDockingPaneManager, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
ON_MESSAGE(WM_GETOBJECT, OnGetObject)
ON_WM_SYSCOLORCHANGE()
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CKTDockingPaneManager::CKTDockingPaneManager() {
  m_pPaintManager = new CKTDockingPaneDefaultTheme;
  m_pPaintManager->RefreshMetrics();
  m_pImageManager = new CKTImageManager;
  m_pToolTipContext = new CKTToolTipContext;
  m_pWindowSelectClass = RUNTIME_CLASS(CKTDockingPaneWindowSelect);
  m_pDockingContext = new CKTDockingPaneContext;
  m_pDockingContext->m_pManager = this;
  RegisterWindowClasses();
  // The containers' drop targets need OLE on this thread.
  m_bOleInitialized = SUCCEEDED(::OleInitialize(nullptr));
}

CKTDockingPaneManager::~CKTDockingPaneManager() {
  // The layouts go first, while the paint manager that their margin bars draw with still exists.
  // The active pane is released without a deactivation notice.
  if (m_pSavedLayout) m_pSavedLayout->InternalRelease();
  if (m_pLayout) m_pLayout->InternalRelease();
  if (m_pActivePane) m_pActivePane->InternalRelease();
  m_pPaintManager->InternalRelease();
  m_pImageManager->InternalRelease();
  delete m_pToolTipContext;
  delete m_pDockingContext;
  if (CKTDockingPaneKeyboardHook* pHook = CKTDockingPaneKeyboardHook::PeekThreadHook())
    pHook->SetupKeyboardHook(this, FALSE);
  // OleInitialize() also succeeds, with S_FALSE, on a thread that already has OLE, and each
  // success needs its own OleUninitialize(). It comes last, after the layouts are released.
  if (m_bOleInitialized) ::OleUninitialize();
}

void CKTDockingPaneManager::EnableKeyboardNavigation(DWORD dwFlags) {
  CKTDockingPaneKeyboardHook::GetThreadHook()->SetupKeyboardHook(this, dwFlags != 0);
  m_dwKeyboardNavigation = dwFlags;
}

// The manager owns the context and deletes the old one, so pass one made with new. Setting the
// present one again returns early, or it would be deleted while still in use. Null is accepted and
// leaves the manager without a context.
void CKTDockingPaneManager::SetDockingContext(CKTDockingPaneContext* pContext) {
  if (pContext == m_pDockingContext) return;
  delete m_pDockingContext;
  m_pDockingContext = pContext;
  if (m_pDockingContext) m_pDockingContext->m_pManager = this;
}

// A manager serves one site: while m_pSite is set, a further call returns FALSE. If the window
// cannot be created, m_pSite stays null and the call can be repeated.
BOOL CKTDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL bClipChildren) {
  if (!pSite || !::IsWindow(pSite->GetSafeHwnd()) || m_pSite) return FALSE;
  if (bClipChildren) {
    DWORD dwStyle = pSite->GetStyle();
    if ((dwStyle & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) != (WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
      pSite->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  }
  // The window is invisible and of size zero. It exists to be a child of the site, and so to
  // receive the WM_SIZEPARENT and idle messages that MFC passes to child windows.
  if (!CreateEx(0, "KTDockingPaneManager", "", WS_CHILD, CRect(0, 0, 0, 0), pSite, kDockingManagerId)) return FALSE;
  // This must come before CreateLayout(), because the layout's constructor reads the site through
  // GetSite() for its root splitter.
  m_pSite = pSite;
  m_pLayout = CreateLayout();
  m_pLayout->SetLive();

  m_strMove = "&Move";
  if (CMenu* pMenu = pSite->GetSystemMenu(FALSE)) {
    CString str;
    if (pMenu->GetMenuString(SC_MOVE, str, MF_BYCOMMAND) > 0) m_strMove = str;
  }
  return TRUE;
}

CKTDockingPaneLayout* CKTDockingPaneManager::CreateLayout() { return new CKTDockingPaneLayout(this); }

// Turns a type number into a node, for fresh layouts and for LoadFrom(), which passes numbers out
// of a stored record. An unknown number, such as the -1 used for a record without a type, gives
// null, and the load fails. The node belongs to pLayout, which deletes it in Free().
CKTDockingPaneBase* CKTDockingPaneManager::CreateNode(int nType, CKTDockingPaneLayout* pLayout) {
  switch (nType) {
    case KTNodePane:
      return new CKTDockingPane(pLayout);
    case KTNodeTabbedContainer:
      return new CKTDockingPaneTabbedContainer(pLayout);
    case KTNodeSplitterContainer:
      return new CKTDockingPaneSplitterContainer(pLayout);
    case KTNodeFloatingFrame:
      return new CKTDockingPaneMiniWnd(pLayout);
    case KTNodeClientContainer:
      return new CKTDockingPaneClientContainer(pLayout);
    case KTNodeAutoHidePanel:
      return new CKTDockingPaneAutoHidePanel(pLayout);
    case KTNodeSidePanel:
      return new CKTDockingPaneSidePanel(pLayout);
  }
  return nullptr;
}

CKTDockingPaneBaseContainer* CKTDockingPaneManager::GetTopPane() const {
  return m_pLayout ? m_pLayout->GetTopContainer() : nullptr;
}

CKTDockingPaneBase* CKTDockingPaneManager::GetClientPane() const {
  return m_pLayout ? m_pLayout->GetClientContainer() : nullptr;
}

// ---- Notifications ----

LRESULT CKTDockingPaneManager::NotifyOwner(WPARAM nCode, LPARAM lParam) {
  // Without an owner window the site is told. SendMessage returns only after the handler has run,
  // so lParam may point at a local variable, as it does in NotifyAction().
  HWND hOwner = m_hWnd ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
  if (!hOwner && m_pSite) hOwner = m_pSite->GetSafeHwnd();
  return hOwner ? ::SendMessageA(hOwner, WM_DOCKING_NOTIFY, nCode, lParam) : 0;
}

// TRUE means the action is cancelled. For a pane without kPaneEnabledActions bCancel starts out
// set, but the owner is still notified and can change it, since the field is read after the
// message.
BOOL CKTDockingPaneManager::NotifyAction(int nAction, CKTDockingPane* pPane, CKTDockingPaneBase* pContainer,
                                         CKTDockingPaneBase* pOther) {
  DockingPaneAction action{nAction, FALSE, pPane, pContainer, pOther};
  if (pPane && !(pPane->GetEnabled() & kPaneEnabledActions)) action.bCancel = TRUE;
  NotifyOwner(KTNotifyAction, reinterpret_cast<LPARAM>(&action));
  return action.bCancel;
}

// The manager holds a reference on the active pane. Going from A to B, m_pActivePane is null while
// A's deactivation is sent; then A is released, and B is referenced and stored before its
// activation is sent. With bActive TRUE a null pane only deactivates; with FALSE nothing happens
// unless pPane is the active one.
void CKTDockingPaneManager::SetActivePane(BOOL bActive, CKTDockingPane* pPane) {
  if (bActive) {
    if (pPane == m_pActivePane) return;
    if (CKTDockingPane* pOld = m_pActivePane) {
      m_pActivePane = nullptr;
      NotifyAction(KTActionDeactivated, pOld);
      pOld->InternalRelease();
    }
    if (pPane) {
      pPane->InternalAddRef();
      m_pActivePane = pPane;
      NotifyAction(KTActionActivated, pPane);
    }
  } else if (pPane && pPane == m_pActivePane) {
    m_pActivePane = nullptr;
    NotifyAction(KTActionDeactivated, pPane);
    pPane->InternalRelease();
  }
}

// Does work only when the focus window differs from the one seen last. The loop runs over a copy,
// so a change to the layout's node list does not upset it.
void CKTDockingPaneManager::SyncActivePane() {
  HWND hFocus = ::GetFocus();
  if (hFocus == m_hwndLastFocus) return;
  m_hwndLastFocus = hFocus;
  if (!m_pLayout) return;
  std::vector<CKTDockingPaneBase*> nodes = m_pLayout->GetNodes();
  for (CKTDockingPaneBase* p : nodes)
    if (p->GetType() == KTNodeTabbedContainer || p->GetType() == KTNodeFloatingFrame) p->OnFocusChanged();
}

// ---- Whole layouts ----

void CKTDockingPaneManager::GetLayout(CKTDockingPaneLayout* pLayout) const {
  if (pLayout && m_pLayout) pLayout->CopyFrom(m_pLayout);
}

// Copies pLayout into the live layout; the caller keeps its own. The panes are detached and the
// active one given up before CopyFrom(), which deletes the live nodes; otherwise m_pActivePane
// would go on naming a pane of the old tree.
void CKTDockingPaneManager::SetLayout(const CKTDockingPaneLayout* pLayout) {
  if (!pLayout || !pLayout->IsValid() || !m_pLayout) return;
  for (KT_DOCKINGPANE_INFO& info : m_pLayout->GetPaneList()) info.pPane->Detach();
  if (m_pActivePane) SetActivePane(FALSE, m_pActivePane);
  m_pLayout->CopyFrom(pLayout);
  RedrawPanes();
}

void CKTDockingPaneManager::HideAllPanes(BOOL bHide) {
  if (!m_pLayout) return;
  if (bHide) {
    if (m_pSavedLayout) m_pSavedLayout->InternalRelease();
    m_pSavedLayout = CreateLayout();
    GetLayout(m_pSavedLayout);
    // The snapshot is complete before the first pane closes. The loop uses a copy of the records,
    // so it does not depend on what closing does to the live list.
    std::vector<KT_DOCKINGPANE_INFO> panes = m_pLayout->GetPaneList();
    for (KT_DOCKINGPANE_INFO& info : panes) ClosePane(info.pPane);
  } else if (m_pSavedLayout) {
    SetLayout(m_pSavedLayout);
    m_pSavedLayout->InternalRelease();
    m_pSavedLayout = nullptr;
  }
}

// Replaces the layout instead of emptying it, which leaves just a root and a client. SetLive() has
// to come before the recalculation, or Reposition() would treat the new layout as a snapshot and
// place no margin bars or side panels.
void CKTDockingPaneManager::ResetLayout() {
  if (!m_pSite) return;
  if (m_pActivePane) SetActivePane(FALSE, m_pActivePane);
  if (m_pLayout) m_pLayout->InternalRelease();
  m_pLayout = CreateLayout();
  m_pLayout->SetLive();
  RecalcFrameLayout(nullptr, FALSE);
}

// Both directions go through a temporary layout. On loading, a failure leaves the live layout
// untouched; on storing, Store() removes empty containers and renumbers the nodes, and this way it
// does so to the copy only.
BOOL CKTDockingPaneManager::ExchangeLayout(CKTPropExchange* pPX) {
  CKTDockingPaneLayout* pLayout = CreateLayout();
  BOOL bResult = TRUE;
  if (pPX->IsLoading()) {
    bResult = pLayout->DoPropExchange(pPX);
    if (bResult) SetLayout(pLayout);
  } else {
    GetLayout(pLayout);
    pLayout->DoPropExchange(pPX);
  }
  pLayout->InternalRelease();
  return bResult;
}

// ---- Themes and icons ----

void CKTDockingPaneManager::SetTheme(int nTheme) {
  m_pPaintManager->InternalRelease();
  // 0 and the numbers without a theme give the default one.
  switch (nTheme) {
    case 1:
      m_pPaintManager = new CKTDockingPaneVisualStudio2003Theme;
      break;
    case 4:
      m_pPaintManager = new CKTDockingPaneGripperedTheme;
      break;
    case 13:
      m_pPaintManager = new CKTDockingPaneVisualStudio6Theme;
      break;
    case 5:
      m_pPaintManager = new CKTDockingPaneOffice2002VisioTheme;
      break;
    case 17:
      m_pPaintManager = new CKTDockingPaneOffice2003VisioTheme;
      break;
    case 18:
      m_pPaintManager = new CKTDockingPaneOffice2007VisioTheme;
      break;
    case 2:
      m_pPaintManager = new CKTDockingPaneOffice2003Theme;
      break;
    case 7:
      m_pPaintManager = new CKTDockingPaneOffice2003OutlookTheme;
      break;
    case 10:
      m_pPaintManager = new CKTDockingPaneOffice2007Theme;
      break;
    case 12:
      m_pPaintManager = new CKTDockingPaneOffice2007OutlookTheme;
      break;
    case 11:
      m_pPaintManager = new CKTDockingPaneOffice2007WordTheme;
      break;
    case 6:
      m_pPaintManager = new CKTDockingPaneVisualStudio2005Beta1Theme;
      break;
    case 14:
      m_pPaintManager = new CKTDockingPaneVisualStudio2005Beta2Theme;
      break;
    case 9:
      m_pPaintManager = new CKTDockingPaneVisualStudio2005Theme;
      break;
    case 15:
      m_pPaintManager = new CKTDockingPaneVisualStudio2008Theme;
      break;
    case 16:
      m_pPaintManager = new CKTDockingPaneVisualStudio2010Theme;
      break;
    case 3:
      m_pPaintManager = new CKTDockingPaneWinNativeTheme;
      break;
    case 8:
      m_pPaintManager = new CKTDockingPaneWinExplorerTheme;
      break;
    default:
      m_pPaintManager = new CKTDockingPaneDefaultTheme;
      break;
  }
  // The number is kept as given: SetTheme(40) draws with the default theme, yet GetCurrentTheme()
  // returns 40.
  m_pPaintManager->m_nTheme = nTheme;
  m_pPaintManager->RefreshMetrics();
  RedrawPanes();
}

// Takes over the caller's reference without adding one, so the caller must not release it
// afterwards. Null is ignored. GetCurrentTheme() then returns kDockingCustomTheme.
void CKTDockingPaneManager::SetCustomTheme(CKTDockingPanePaintManager* pPaintManager) {
  if (!pPaintManager) return;
  m_pPaintManager->InternalRelease();
  m_pPaintManager = pPaintManager;
  m_pPaintManager->m_nTheme = kDockingCustomTheme;
  m_pPaintManager->RefreshMetrics();
  RedrawPanes();
}

int CKTDockingPaneManager::GetCurrentTheme() const { return m_pPaintManager->m_nTheme; }

// The reference passes over as in SetCustomTheme(), but nothing is redrawn here.
void CKTDockingPaneManager::SetImageManager(CKTImageManager* pImageManager) {
  if (!pImageManager) return;
  m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
}

void CKTDockingPaneManager::SetIcon(int nPaneId, HICON hIcon) {
  CKTImageManagerIconImage image;
  image.SetIcon(hIcon);
  m_pImageManager->SetIcon(image, static_cast<UINT>(nPaneId));
}

CKTImageManagerIcon* CKTDockingPaneManager::GetIcon(int nIconId, int nWidth) const {
  return m_pImageManager->GetImage(static_cast<UINT>(nIconId), nWidth);
}

void CKTDockingPaneManager::ClearIcons() { m_pImageManager->RemoveAll(); }

// ---- Options ----

void CKTDockingPaneManager::SetHideClient(BOOL bHide) {
  m_bHideClient = bHide;
  RecalcFrameLayout(nullptr, FALSE);
  RedrawPanes();
}

void CKTDockingPaneManager::SetLockSplitters(BOOL bLock) {
  m_bLockSplitters = bLock;
  RedrawPanes();
}

// The floating frames of the live layout that have a window.
static std::vector<CKTDockingPaneMiniWnd*> FloatingFrames(CKTDockingPaneLayout* pLayout) {
  // Only frames with a window are returned, so callers use GetWnd() unchecked. A null layout gives
  // an empty list, so options set before InstallDockingPanes() are just stored.
  std::vector<CKTDockingPaneMiniWnd*> frames;
  if (!pLayout) return frames;
  for (CKTDockingPaneBase* p : pLayout->GetNodes()) {
    if (p->GetType() != KTNodeFloatingFrame) continue;
    auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(p);
    if (pFrame->GetWnd() && pFrame->GetWnd()->GetSafeHwnd()) frames.push_back(pFrame);
  }
  return frames;
}

void CKTDockingPaneManager::SetFloatingFramesOpacity(int nOpacity) {
  // Limits the value to 0 to 255: 300 becomes 255 and -5 becomes 0.
  m_nFloatingFramesOpacity = std::max(0, std::min(nOpacity, 255));
  for (CKTDockingPaneMiniWnd* pFrame : FloatingFrames(m_pLayout)) pFrame->UpdateAlpha();
}

void CKTDockingPaneManager::SetSyncActiveFloatingFrames(BOOL bSync) {
  if (bSync == m_bSyncActiveFloatingFrames) return;
  m_bSyncActiveFloatingFrames = bSync;
  // The style bits the class library's mini frames read.
  constexpr DWORD kSyncActivation = 0x100;
  constexpr DWORD kNoSyncActivation = 0x20;
  for (CKTDockingPaneMiniWnd* pFrame : FloatingFrames(m_pLayout)) {
    if (bSync)
      pFrame->GetWnd()->ModifyStyle(0, kSyncActivation);
    else
      pFrame->GetWnd()->ModifyStyle(kSyncActivation, kNoSyncActivation);
  }
}

void CKTDockingPaneManager::SetThemedFloatingFrames(BOOL bThemed) {
  m_bThemedFloatingFrames = bThemed;
  for (CKTDockingPaneMiniWnd* pFrame : FloatingFrames(m_pLayout)) pFrame->UpdateThemedStyle();
}

void CKTDockingPaneManager::SetAnimationDelay(double dDelay, int nDuration, int nInterval) {
  g_dAnimationDelay = dDelay;
  g_nAnimationDuration = nDuration;
  g_nAnimationInterval = nInterval;
}

// Either pointer may be null. Until SetAnimationDelay() is called, the result is -1.0, with 128
// for the duration and 16 for the interval.
double CKTDockingPaneManager::GetAnimationDelay(int* pDuration, int* pInterval) {
  if (pDuration) *pDuration = g_nAnimationDuration;
  if (pInterval) *pInterval = g_nAnimationInterval;
  return g_dAnimationDelay;
}

// ---- Layout passes ----

void CKTDockingPaneManager::RecalcFrameLayout(const CKTDockingPaneBase* pNode, BOOL bDelay) {
  if (m_pLayout && pNode && pNode->GetLayout() != m_pLayout) return;  // snapshots lay out nothing
  CWnd* pWnd = pNode ? pNode->GetDockingSite() : m_pSite;
  if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return;
  if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd)) {
    if (bDelay) {
      // DelayRecalcLayout() only marks the frame; the posted idle message makes it do the layout
      // without waiting for the next idle time.
      pFrame->DelayRecalcLayout(FALSE);
      pFrame->PostMessage(WM_IDLEUPDATECMDUI);
    } else {
      pFrame->RecalcLayout(FALSE);
    }
    return;
  }
  CRect rc;
  pWnd->GetClientRect(&rc);
  // A site that is not a frame window is laid out by handing it a WM_SIZE with its present client
  // size, as if it had just been resized.
  LPARAM lSize = MAKELPARAM(rc.Width(), rc.Height());
  if (!bDelay) {
    pWnd->SendMessage(WM_SIZE, SIZE_RESTORED, lSize);
    return;
  }
  MSG msg;
  // A WM_SIZE already waiting will do the same work, so no second one is posted. RedrawPanes()
  // asks once for each pane, and ten panes on one such site can thus share one message.
  if (!::PeekMessageA(&msg, pWnd->GetSafeHwnd(), WM_SIZE, WM_SIZE, PM_NOREMOVE))
    pWnd->PostMessage(WM_SIZE, SIZE_RESTORED, lSize);
}

void CKTDockingPaneManager::RedrawPanes() {
  // Before the manager has a window this does nothing, which lets themes be chosen ahead of
  // InstallDockingPanes().
  if (!m_hWnd || !m_pLayout) return;
  // Floating frames take the theme's look (or leave it).
  for (CKTDockingPaneMiniWnd* pFrame : FloatingFrames(m_pLayout)) pFrame->UpdateThemedStyle();
  for (KT_DOCKINGPANE_INFO& info : m_pLayout->GetPaneList()) {
    RecalcFrameLayout(info.pPane, TRUE);
    if (CKTDockingPaneBaseContainer* pContainer = info.pPane->GetContainer()) pContainer->OnChildChanged(FALSE);
  }
}

void CKTDockingPaneManager::NormalizeSplitters() {
  if (!m_pLayout) return;
  for (CKTDockingPaneBase* p : m_pLayout->GetNodes())
    if (p->GetType() == KTNodeSplitterContainer) static_cast<CKTDockingPaneSplitterContainer*>(p)->TakeCurrentSizes();
}

LRESULT CKTDockingPaneManager::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* pParams = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (m_pLayout && m_pLayout->GetTopContainer()) {
    // This is a copy, and Reposition() takes it by value too, so cutting off panels and margin
    // there does not alter pParams->rect. pParams goes along because its hDWP decides between
    // measuring and placing.
    CRect rect = pParams->rect;
    m_pLayout->Reposition(m_pSite, rect, pParams);
    UpdateHolders();
    m_bLayoutDone = TRUE;
  }
  return 0;
}

LRESULT CKTDockingPaneManager::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // MFC sends this message at idle time, so a focus change is picked up then and not at the moment
  // it happens.
  SyncActivePane();
  return 0;
}

void CKTDockingPaneManager::OnSysColorChange() {
  // Colours come before metrics and metrics before the redraw, so nothing is redrawn with the old
  // values.
  GetColorManager()->RefreshColors();
  m_pPaintManager->RefreshMetrics();
  RedrawPanes();
}
