// The bar's life, its place among bars and sites, copying, and the bar list.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Provides the base of a command bar, which always has a collection of controls and finds its
// command bars, site and owner by climbing GetParentCommandBar. The base has no parent, so the
// climb reaches further only in a class that overrides that method. At most one control's popup is
// recorded as open, by its index. Menu loading, copying and the gathering of bars for a save work
// through the controls. The bar list owns one reference for each entry, taken by whoever adds the
// bar and given back on removal.
KT_IMPLEMENT_SERIAL(CKTCommandBar, CWnd)

BEGIN_INTERFACE_MAP(CKTCommandBar, CWnd)
  INTERFACE_PART(CKTCommandBar, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

CKTCommandBar::CKTCommandBar() {
  m_rcMarker.SetRectEmpty();
  // The reference the new collection comes with belongs to the bar, which gives it back in
  // SetControls or the destructor.
  m_pControls = static_cast<CKTControls*>(RUNTIME_CLASS(CKTControls)->CreateObject());
  m_pControls->SetParent(this);
  m_pAnimation = new CKTCommandBarAnimation(this);
}

CKTCommandBar::~CKTCommandBar() {
  DetachFromInput();
  // The controls go while the bar is still their parent. The link is then cut before the release,
  // since another holder may keep the collection alive after the bar.
  m_pControls->RemoveAll();
  m_pControls->SetParent(nullptr);
  m_pControls->InternalRelease();
  if (m_pPaintManager) m_pPaintManager->InternalRelease();
  if (m_pImageManager) m_pImageManager->InternalRelease();
  if (m_pToolTipContext) m_pToolTipContext->InternalRelease();
  delete m_pAnimation;
}

void CKTCommandBar::OnFinalRelease() {
  // The window is destroyed while the object is still whole; the base call then deletes the bar.
  if (m_hWnd) DestroyWindow();
  CCmdTarget::OnFinalRelease();
}

// ---- Hierarchy

CKTCommandBars* CKTCommandBar::GetCommandBars() const {
  // The nearest bar with command bars of its own answers, so a child bar without them uses those
  // of its parent.
  for (const CKTCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar())
    if (pBar->m_pCommandBars) return pBar->m_pCommandBars;
  return nullptr;
}

CKTCommandBar* CKTCommandBar::GetRootParent() const {
  // A bar without a parent is its own root, so the result is never null.
  const CKTCommandBar* pBar = this;
  while (CKTCommandBar* pParent = pBar->GetParentCommandBar()) pBar = pParent;
  return const_cast<CKTCommandBar*>(pBar);
}

BOOL CKTCommandBar::IsCustomizeMode() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars && pCommandBars->IsCustomizeMode();
}

CWnd* CKTCommandBar::GetSite() const {
  // The sources are tried in order: the command bars' site, the root's m_pSite, the owner of the
  // root's window, then the application's main window. Callers must still allow for null.
  if (CKTCommandBars* pCommandBars = GetCommandBars()) return pCommandBars->GetSite();
  CKTCommandBar* pRoot = GetRootParent();
  if (pRoot->m_pSite) return pRoot->m_pSite;
  if (pRoot->m_hWnd) {
    if (CWnd* pOwner = pRoot->GetOwner()) return pOwner;
  }
  return AfxGetMainWnd();
}

CWnd* CKTCommandBar::GetOwnerSite() const {
  // Each level is asked for m_pOwnerSite and then m_hWndOwner before the climb goes on, so a
  // setting on the bar itself wins over its parent's. With none set, the topmost bar's site
  // answers.
  const CKTCommandBar* pLast = this;
  for (const CKTCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar()) {
    if (pBar->m_pOwnerSite) return pBar->m_pOwnerSite;
    if (pBar->m_hWndOwner) return CWnd::FromHandle(pBar->m_hWndOwner);
    pLast = pBar;
  }
  return pLast->GetSite();
}

CFrameWnd* CKTCommandBar::GetFrameSite() const {
  CWnd* pSite = GetSite();
  // The cast holds only because IsFrameWnd was asked first.
  return pSite && pSite->IsFrameWnd() ? static_cast<CFrameWnd*>(pSite) : nullptr;
}

BOOL CKTCommandBar::IsSiteHelpMode() const {
  CFrameWnd* pFrame = GetFrameSite();
  return pFrame && pFrame->m_bHelpMode;
}

CKTCommandBar* CKTCommandBar::GetParentCommandBar() const { return nullptr; }

void CKTCommandBar::RedrawParentBars() {
  for (CKTCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar()) pBar->Redraw(nullptr, TRUE);
}

// ---- Fields that act

void CKTCommandBar::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  Redraw(nullptr, TRUE);
}

void CKTCommandBar::ShowGripper(BOOL bShow) {
  if (bShow)
    m_dwStyle |= CBRS_GRIPPER;
  else
    m_dwStyle &= ~CBRS_GRIPPER;
}

BOOL CKTCommandBar::IsLayoutRTL() const {
  return m_hWnd && (GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0;
}

BOOL CKTCommandBar::IsKeyboardCuesVisible() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  return !pCommandBars || pCommandBars->IsKeyboardCuesVisible();
}

// ---- Menus

BOOL CKTCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls) {
  if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return FALSE;
  // The site may do anything with the bar while it hears of the controls.
  CKTSelfReference hold(this);
  // The old controls are gone even when the menu then fails to load.
  if (bRemoveControls) m_pControls->RemoveAll();
  if (!m_pControls->LoadMenu(pMenu)) return FALSE;
  // The frame is only flagged, so its layout is redone in idle time and not once per menu loaded.
  if (CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr)
    pFrame->m_nIdleFlags |= CFrameWnd::idleNotify | CFrameWnd::idleLayout;
  return TRUE;
}

// ---- Controls

void CKTCommandBar::SetControls(CKTControls* pControls) {
  if (!pControls || pControls == m_pControls) return;
  CKTControls* pOld = m_pControls;
  // The new collection is in place before the old one is emptied, so code that reaches the bar
  // meanwhile finds the new one. No reference is added: the bar takes over the caller's.
  m_pControls = pControls;
  pOld->RemoveAll();
  pOld->SetParent(nullptr);
  pOld->InternalRelease();
  m_pControls->SetParent(this);
}

int CKTCommandBar::GetControlCount() const { return m_pControls->GetCount(); }

CKTControl* CKTCommandBar::GetControl(int nIndex) const { return m_pControls->GetAt(nIndex); }

BOOL CKTCommandBar::SetPopupControl(int nIndex, BOOL bKeyboard) {
  // Index -1 closes the open popup and answers TRUE. FALSE means that the index was already
  // current or that the new popup did not open; in the second case the previous one has been
  // closed all the same.
  if (nIndex == m_nPopuped) return FALSE;
  CKTSelfReference hold(this);
  if (CKTControl* pOpen = GetControl(m_nPopuped)) {
    // Cleared before the control is told, so a call back into the bar sees no open popup.
    m_nPopuped = -1;
    pOpen->OnSetPopup(FALSE);
  }
  m_nPopuped = -1;
  if (nIndex == -1) return TRUE;
  CKTControl* pControl = GetControl(nIndex);
  if (!pControl || !pControl->GetEnabled()) return FALSE;
  // Set before tracking starts, so the calls below already see the new index; each failure after
  // this point has to put it back to -1.
  m_nPopuped = nIndex;
  SetTrackingMode(2, FALSE, bKeyboard);
  SetSelected(nIndex, bKeyboard ? ktSelectedKeyForward : 0);
  // Tracking may not have started, or may have ended during the selection; then both selection and
  // index are undone.
  if (!m_nTrackingMode) {
    SetSelected(-1, 0);
    m_nPopuped = -1;
    return FALSE;
  }
  // A control that refuses to open clears the index only; the tracking mode and selection stay as
  // they are.
  if (!pControl->OnSetPopup(TRUE)) {
    m_nPopuped = -1;
    return FALSE;
  }
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->GetCommandBarsOptions()->ShowFullAfterDelay && m_hWnd)
    SetTimer(KT_TIMER_EXPAND, KT_EXPAND_DELAY, nullptr);
  return TRUE;
}

// ---- Base answers of a bar without controls

BOOL CKTCommandBar::Popup(CKTControlPopup*, BOOL) { return FALSE; }
void CKTCommandBar::SetVisible(BOOL) {}
BOOL CKTCommandBar::IsVisible() const { return FALSE; }
BOOL CKTCommandBar::SetPosition(int) { return FALSE; }
BOOL CKTCommandBar::IsDialogBar() const { return FALSE; }
BOOL CKTCommandBar::IsRibbonBar() const { return FALSE; }
BOOL CKTCommandBar::IsPopupBar() const { return FALSE; }
void CKTCommandBar::EnsureVisible(CKTControl*) {}
int CKTCommandBar::GetResizeMode() const { return 0; }
// Keyboard tips, the bars' saved form and the lists of bars a save walks
// join with the state's persistence.

void CKTCommandBar::GenerateCommandBarList(DWORD& nID, CKTCommandBarList* pCommandBarList,
                                           CKTCommandBarsExchangeParam* pParam) {
  // A bar already listed ends the recursion, so one reached through several controls is listed
  // once, and bars that lead back to each other do not loop. This needs the bar to be added before
  // its controls are walked.
  if (!pCommandBarList || pCommandBarList->Lookup(this)) return;
  // This reference is the list's own: Add takes none, while Remove and RemoveAll give one back.
  InternalAddRef();
  pCommandBarList->Add(this);
  // Bars other than toolbars are found again by an id of the save's own.
  if (m_nType != ktBarTypeNormal && m_nType != ktBarTypeMenuBar && (m_nBarID == 0 || m_nBarID > kKTLastBarId))
    m_nBarID = nID++;
  // Without a parameter the original controls are walked too, as if the save had asked for them.
  const BOOL bBaselines = !pParam || pParam->bSaveOriginalControls;
  for (CKTControls* pControls = m_pControls; pControls;
       pControls = bBaselines ? pControls->GetOriginalControls() : nullptr) {
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTControl* pControl = pControls->GetAt(i);
      if (!pControl->IsTemporary()) pControl->GenerateCommandBarList(nID, pCommandBarList, pParam);
    }
  }
}

void CKTCommandBar::RestoreCommandBarList(CKTCommandBarList* pCommandBarList) {
  // The whole chain of original controls is walked here, and temporary controls are included,
  // unlike in GenerateCommandBarList.
  for (CKTControls* pControls = m_pControls; pControls; pControls = pControls->GetOriginalControls())
    for (int i = 0; i < pControls->GetCount(); ++i) pControls->GetAt(i)->RestoreCommandBarList(pCommandBarList);
}
int CKTCommandBar::IsControlEnabled(const CKTControl*) const { return -1; }
BOOL CKTCommandBar::PreviewMnemonicKey(UINT) { return FALSE; }
void CKTCommandBar::OnPopupRButtonUp(CKTCommandBar*, CPoint) {}

void CKTCommandBar::OnControlsChanged() {
  // The selected and open items are kept as indexes, which may point at other controls after a
  // change, so both are dropped. The layout is only marked as due.
  m_dwDelayed |= delayLayout;
  m_nSelected = -1;
  m_nPopuped = -1;
}

// ---- Copies

void CKTCommandBar::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  // Sites, owner, window, paint and image managers and tooltip context are not taken over; the
  // target keeps its own.
  if (!pCommandBar || pCommandBar == this) return;
  m_nType = pCommandBar->m_nType;
  m_nPosition = pCommandBar->m_nPosition;
  m_nBarID = pCommandBar->m_nBarID;
  m_dwFlags = pCommandBar->m_dwFlags;
  m_dwStyle = pCommandBar->m_dwStyle;
  m_strTitle = pCommandBar->m_strTitle;
  m_bCustomizable = pCommandBar->m_bCustomizable;
  m_nWidthLimit = pCommandBar->m_nWidthLimit;
  m_szIcons = pCommandBar->m_szIcons;
  m_szButtons = pCommandBar->m_szButtons;
  m_pCommandBars = pCommandBar->m_pCommandBars;
  m_nDefaultButtonStyle = pCommandBar->m_nDefaultButtonStyle;
  // Copied last, when the bar already has its type, style and command bars.
  m_pControls->Copy(pCommandBar->m_pControls, bRecursive);
}

CKTCommandBar* CKTCommandBar::Clone(BOOL bRecursive) {
  // Created from the runtime class, so a derived bar yields a clone of its own class. The caller
  // owns the result, which is null when creation fails.
  CKTCommandBar* pClone = CKTCommandBars::CreateCommandBar(GetRuntimeClass());
  if (pClone) pClone->Copy(this, bRecursive);
  return pClone;
}

// ---- The bar list

CKTCommandBarList::~CKTCommandBarList() { RemoveAll(); }

void CKTCommandBarList::Add(CKTCommandBar* pCommandBar) {
  // Duplicates are not looked for, and the caller must already hold the reference that the list
  // takes over.
  if (pCommandBar) m_arrBars.Add(pCommandBar);
}

CKTCommandBar* CKTCommandBarList::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrBars[nIndex] : nullptr;
}

BOOL CKTCommandBarList::Lookup(const CKTCommandBar* pCommandBar) const {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (m_arrBars[i] == pCommandBar) return TRUE;
  return FALSE;
}

void CKTCommandBarList::Remove(CKTCommandBar* pCommandBar) {
  // Walks backwards so that RemoveAt does not shift entries still to be visited. Each entry of the
  // bar gives back its own reference.
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i) {
    if (m_arrBars[i] != pCommandBar) continue;
    m_arrBars.RemoveAt(i);
    pCommandBar->InternalRelease();
  }
}

CKTCommandBar* CKTCommandBarList::FindCommandBar(UINT nBarID) const {
  // The first match wins, and the bar is returned without a new reference.
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (m_arrBars[i]->GetBarID() == nBarID) return m_arrBars[i];
  return nullptr;
}

void CKTCommandBarList::RemoveAll() {
  // A bar's last release destroys its window, which may reach the list.
  CArray<CKTCommandBar*, CKTCommandBar*> arrBars;
  arrBars.Copy(m_arrBars);
  // Emptied before the first release, so a Remove that arrives meanwhile finds nothing and cannot
  // release a bar twice.
  m_arrBars.RemoveAll();
  for (INT_PTR i = 0; i < arrBars.GetSize(); ++i) arrBars[i]->InternalRelease();
}
