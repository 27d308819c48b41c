// The toolbar's life: its window docked or floating, showing and hiding,
// its position, re-layout, print preview, reset to its snapshot or
// resource, and copies. Also its close button.
#include "toolkit/commandbars/tool_bar_internal.h"
#include "toolkit/commandbars/dock_context.h"

#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The toolkit's reset confirmation text.
constexpr UINT kIdsResetToolBar = 9173;
// The question before a loaded toolbar replaces one whose built-in
// buttons changed.
constexpr UINT kIdsMergeToolBar = 9177;

}  // namespace

// The toolbar class is serial, so a stored state can name and create it; the nested buttons need
// only creation through their runtime class.
KT_IMPLEMENT_SERIAL(CKTToolBar, CKTCommandBar)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTToolBar, CControlExpandButton, CKTControlPopup)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTToolBar, CControlCloseButton, CKTControlButton)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTToolBar, CControlButtonCustomize, CKTControlButton)

CKTToolBar::CKTToolBar() {
  m_bCloseable = TRUE;
  m_dwFlags = kKTToolBarFlags;
  m_rcMRUDock.SetRectEmpty();
  // The context is made here for each toolbar; CreateToolBar takes it away again for a plain child
  // bar.
  m_pDockContext = new CKTDockContext(this);
  // The class has to exist before PrepareWindow or CreateToolBar passes its name to CreateEx.
  // CS_DBLCLKS is what makes Windows send the double-click messages.
  RegisterWndClass(AfxGetInstanceHandle(), kKTToolBarClass, CS_DBLCLKS);
}

CKTToolBar::~CKTToolBar() { delete m_pDockContext; }

CKTControl* CKTToolBar::FindControlById(int nId) const {
  // The first match wins when several controls share the id; the result is null when there is
  // none.
  for (int i = 0; i < GetControlCount(); ++i)
    if (GetControl(i)->GetID() == nId) return GetControl(i);
  return nullptr;
}

// ---- The window

BOOL CKTToolBar::PrepareWindow(CWnd* pSite, BOOL bFloating) {
  // The window is created once. Later calls skip this block and only switch the style and the
  // owner, so docking and floating keep the same handle.
  if (!m_hWnd) {
    CKTCommandBars* pCommandBars = GetCommandBars();
    const DWORD dwExStyle = pCommandBars && pCommandBars->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
    const DWORD dwStyle = bFloating ? kKTToolBarFloatingStyle : kKTToolBarDockedStyle;
    HWND hWndParent = pSite ? pSite->GetSafeHwnd() : nullptr;
    // Created with no size and without WS_VISIBLE at the remembered floating point; the layout
    // gives it its real size later.
    if (!CreateEx(dwExStyle, kKTToolBarClass, m_strTitle, dwStyle & ~WS_VISIBLE, m_ptMRUFloat.x, m_ptMRUFloat.y, 0,
                  0, hWndParent, nullptr))
      return FALSE;
    // SW_SHOWNA shows the bar without activating it, so the focus stays where the user was
    // working.
    ShowWindow(SW_SHOWNA);
  }
  if (bFloating) {
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, 0);
    // A floating bar is a popup, not a child: the style changes first, then SetParent(nullptr)
    // makes it top-level. Only then does writing GWLP_HWNDPARENT set the owner, which keeps the
    // bar above its site and hides it when the site is minimised.
    ModifyStyle(WS_CHILD, WS_POPUP | MFS_SYNCACTIVE);
    SetParent(nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite ? pSite->GetSafeHwnd() : nullptr));
    // A bar that floats over a topmost site becomes topmost too; its place, size and the
    // activation stay as they are.
    if (pSite && pSite->GetSafeHwnd() && (pSite->GetExStyle() & WS_EX_TOPMOST))
      SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    // Only the style changes here. This branch does not reparent the window, so a bar that was
    // floating still has to be given its dock bar as parent.
    ModifyStyle(WS_POPUP, WS_CHILD);
  }
  return TRUE;
}

BOOL CKTToolBar::CreateToolBar(DWORD dwStyle, CWnd* pParent, UINT nID) {
  // Of the caller's style only WS_CHILD and WS_VISIBLE reach the window; the CBRS bits are kept
  // apart in m_dwStyle below.
  const DWORD dwWindowStyle = (dwStyle & (WS_CHILD | WS_VISIBLE)) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!CreateEx(0, kKTToolBarClass, m_strTitle, dwWindowStyle, 0, 0, 0, 0, pParent ? pParent->GetSafeHwnd() : nullptr,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
    return FALSE;
  m_dwStyle = dwStyle & CBRS_ALL;
  m_nPosition = ktBarTop;
  // Without a context the bar cannot be dragged or floated, and HasDockContext sends the expand
  // button to its simpler popup. The pointer must be cleared, since the destructor deletes it
  // again.
  delete m_pDockContext;
  m_pDockContext = nullptr;
  // Clearing 0x3F drops the drag bits 0x1F and also 0x20, so OnSizeParent lets the controls of
  // such a bar wrap instead of hiding what does not fit.
  m_dwFlags &= ~kKTToolBarFlags;
  if ((dwStyle & CBRS_TOOLTIPS) && !GetCommandBars()) EnableToolTips(TRUE);
  return TRUE;
}

// ---- Showing and hiding

void CKTToolBar::SetVisible(BOOL bVisible) {
  // The negations compare truth, not value: a flag of 1 and an argument of 2 both count as
  // visible, and nothing happens.
  if (!bVisible == !m_bVisible) return;
  // Hiding a torn-off toolbar removes it from the manager, which may
  // release its last reference.
  CKTSelfReference hold(this);
  if (!bVisible && m_nTrackingMode) SetTrackingMode(0, TRUE, FALSE);
  // The flag must change before the layout calls below, because OnRecalcLayout returns at once for
  // a bar that is not visible.
  m_bVisible = bVisible;
  if (m_hWnd) ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
  if (bVisible) OnRecalcLayout();
  CKTCommandBars* pCommandBars = GetCommandBars();
  // A docked bar that goes away leaves its room behind, and OnRecalcLayout no longer acts on it,
  // so the frame is laid out from here.
  if (!bVisible && m_nPosition >= ktBarTop && m_nPosition <= ktBarRight) {
    if (pCommandBars) {
      pCommandBars->RecalcFrameLayout(FALSE);
    } else {
      CWnd* pSite = GetSite();
      if (pSite && pSite->GetSafeHwnd()) {
        CRect rc;
        pSite->GetClientRect(&rc);
        // Without a manager, the site gets a WM_SIZE with its present client size, which makes it
        // arrange its bars again although nothing was resized.
        pSite->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
      }
      return;
    }
  }
  if (!pCommandBars) return;
  // The site is told after the layout and before a torn-off bar is removed, so its handler still
  // finds the bar in the manager.
  if (CWnd* pSite = pCommandBars->GetSite())
    if (pSite->GetSafeHwnd())
      pSite->SendMessage(WM_KT_TOOLBARVISIBLECHANGED, reinterpret_cast<WPARAM>(this), bVisible);
  if (m_bTearOff && !bVisible) pCommandBars->Remove(this);
  pCommandBars->GetCommandBarsOptions()->bDirty = TRUE;
}

BOOL CKTToolBar::SetPosition(int nPosition) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return FALSE;
  // Positions other than 0 to 4, and a bar without a manager, give FALSE and change nothing.
  if (nPosition >= ktBarTop && nPosition <= ktBarRight) return pCommandBars->DockCommandBar(this, nPosition);
  if (nPosition == ktBarFloating) return pCommandBars->FloatCommandBar(this);
  return FALSE;
}

void CKTToolBar::OnRecalcLayout() {
  // The flag m_bInRecalcLayout stops a nested pass, should the frame layout or the WM_SIZE sent
  // below lead back to this method.
  if (!m_hWnd || !m_bVisible || m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  CKTSelfReference hold(this);
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (m_nPosition >= ktBarTop && m_nPosition <= ktBarRight) {
    if (pCommandBars) {
      pCommandBars->RecalcFrameLayout(FALSE);
    } else if (CWnd* pSite = GetSite()) {
      if (pSite->GetSafeHwnd()) {
        CRect rc;
        pSite->GetClientRect(&rc);
        pSite->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
      }
    }
  } else if (m_nPosition == ktBarFloating) {
    // A length of -1 with kKTFloatingMode asks for the layout at the bar's remembered width. The
    // window then takes that size with its top left corner unmoved.
    CSize size = CalcDynamicLayout(-1, kKTFloatingMode);
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, rc.left, rc.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The handle is tested again because the messages sent above may have destroyed the window.
  if (m_hWnd) Redraw(nullptr, TRUE);
  m_bInRecalcLayout = FALSE;
}

void CKTToolBar::SetPreviewMode(BOOL bPreview) {
  if (bPreview) {
    // The real state of the window is recorded, not m_bVisible, which keeps its value during the
    // preview. Calls must come in pairs: a second TRUE would record the hidden state.
    m_bVisibleBeforePreview = m_hWnd && IsWindowVisible();
    if (m_hWnd) ShowWindow(SW_HIDE);
  } else {
    if (m_bVisibleBeforePreview && m_hWnd) ShowWindow(SW_SHOWNA);
    if (m_nType == ktBarTypeMenuBar)
      if (CFrameWnd* pFrame = GetFrameSite()) pFrame->OnUpdateFrameMenu(nullptr);
  }
  m_bInPreview = bPreview;
}

void CKTToolBar::OnPaintManagerChanged() {}
void CKTToolBar::MergeLoadedBar(CKTToolBar* pLoaded, BOOL bSilent) {
  if (!pLoaded || pLoaded == this) return;
  CKTControls* pLoadedControls = pLoaded->GetControls();
  CKTControls* pLoadedBaseline = pLoadedControls->GetOriginalControls();
  CKTControls* pLiveBaseline = m_pControls->GetOriginalControls();
  // With two snapshots that differ, the live bar stays or takes over the saved controls alone. In
  // the other cases the whole saved bar is copied at the end.
  if (pLoadedBaseline && pLiveBaseline && !pLoadedBaseline->Compare(pLiveBaseline)) {
    // The bar's resource changed since the state was saved: the live bar
    // stays unless the user gives up the built-in change for a customised
    // saved bar.
    if (bSilent || !pLoadedControls->IsChanged()) return;
    CString strFormat = GetResourceManager()->LoadString(kIdsMergeToolBar);
    CString strText;
    strText.Format(strFormat.IsEmpty() ? "%s" : strFormat.GetString(), m_strTitle.GetString());
    CFrameWnd* pFrame = GetFrameSite();
    // Only No replaces the live controls.
    if (::MessageBoxA(pFrame ? pFrame->GetSafeHwnd() : nullptr, strText, m_strTitle, MB_YESNO | MB_ICONQUESTION) !=
        IDNO)
      return;
    // The live snapshot is duplicated before the copy and put back after it, so a later Reset
    // returns to the present resource and not to the one the state was saved with.
    CKTControls* pKeep = pLiveBaseline->Duplicate(TRUE);
    m_pControls->Copy(pLoadedControls, FALSE);
    m_pControls->SetOriginalControls(pKeep);
    OnControlsChanged();
    return;
  }
  // A saved bar without a snapshot must not cost the live bar its own, which is carried over the
  // copy in the same way.
  CKTControls* pKeep = !pLoadedBaseline && pLiveBaseline ? pLiveBaseline->Duplicate(TRUE) : nullptr;
  Copy(pLoaded, FALSE);
  if (pKeep) m_pControls->SetOriginalControls(pKeep);
}
void CKTToolBar::PrepareCustomizeEntry(CKTControl*) {}
void CKTToolBar::MoveResize(const CRect&, int) {}

BOOL CKTToolBar::ShouldSaveControls() {
  if (!IsCustomizable()) return FALSE;
  return m_pControls->IsChanged();
}

// ---- The resource and reset

BOOL CKTToolBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  // The id is stored before loading and stays set even when loading fails.
  m_nBarID = nIDResource;
  if (!CKTCommandBar::LoadToolBar(nIDResource, bLoadIcons)) return FALSE;
  // The snapshot is taken once the resource is loaded and before the user can change anything;
  // ShouldSaveControls and Reset both measure against it.
  m_pControls->CreateOriginalControls();
  return TRUE;
}

void CKTToolBar::Reset(BOOL bShowWarning) {
  // Resetting needs a built-in bar with a resource id that the user may customise; otherwise the
  // call does nothing, not even ask.
  if (!m_bBuiltIn || m_nBarID == 0 || !IsCustomizable()) return;
  CKTSelfReference hold(this);
  if (bShowWarning) {
    CString strFormat = GetResourceManager()->LoadString(kIdsResetToolBar);
    CString strText;
    strText.Format(strFormat.IsEmpty() ? "%s" : strFormat.GetString(), m_strTitle.GetString());
    CFrameWnd* pFrame = GetFrameSite();
    HWND hWndOwner = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    if (::MessageBoxA(hWndOwner, strText, m_strTitle, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  }
  // The snapshot is a list of its own, so emptying the live controls leaves it whole. Copies are
  // added, which lets the same snapshot serve the next reset; temporary controls are left out.
  if (CKTControls* pOriginal = m_pControls->GetOriginalControls()) {
    m_pControls->RemoveAll();
    for (int i = 0; i < pOriginal->GetCount(); ++i) {
      CKTControl* pControl = pOriginal->GetAt(i);
      if (!pControl->IsTemporary()) m_pControls->AddCopy(pControl);
    }
  } else {
    // The base class's loader is called, not this class's, so no new snapshot is made.
    CKTCommandBar::LoadToolBar(m_nBarID, FALSE);
  }
  // The site may adjust the restored controls in its handler, so the idle update and the layout
  // come after it.
  if (CWnd* pSite = GetSite())
    if (pSite->GetSafeHwnd()) pSite->SendMessage(WM_KT_BARRESET, 0, reinterpret_cast<LPARAM>(this));
  OnIdleUpdate(TRUE, 0);
  OnRecalcLayout();
}

// ---- Copies

void CKTToolBar::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  CKTCommandBar::Copy(pCommandBar, bRecursive);
  // The base copy runs for whatever bar is given, but these flags exist only on a toolbar. The
  // dock context stays with its own bar.
  CKTToolBar* pSource = DYNAMIC_DOWNCAST(CKTToolBar, pCommandBar);
  if (!pSource || pSource == this) return;
  m_bBuiltIn = pSource->m_bBuiltIn;
  m_bTearOff = pSource->m_bTearOff;
  m_bCloseable = pSource->m_bCloseable;
}

CKTCommandBar* CKTToolBar::Clone(BOOL bRecursive) { return CKTCommandBar::Clone(bRecursive); }

// ---- The close button

CKTToolBar::CControlCloseButton::CControlCloseButton() {
  m_nId = KT_ID_TOOLBAR_CLOSE;
  m_dwFlags = KT_CONTROLFLAG_SKIP_FOCUS | KT_CONTROLFLAG_MANUAL_UPDATE | KT_CONTROLFLAG_NO_MOVABLE;
}

void CKTToolBar::CControlCloseButton::OnExecute() {
  // Going through SetVisible ends tracking, tells the site and removes a torn-off bar from the
  // manager.
  if (CKTCommandBar* pBar = m_pParent) pBar->SetVisible(FALSE);
}

void CKTToolBar::CControlCloseButton::Draw(CDC* pDC) {
  if (m_pParent) GetPaintManager()->DrawSpecialControl(pDC, ktSpecialCloseButton, this, m_pParent, TRUE, nullptr);
}
