// The manager's life, its site, the bar classes, the managers it hands out,
// and the hidden and used commands.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_context_menus.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/rebar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// How deep IsControlHidden follows popup bars: beyond any real menu, and a
// bound for a bar that contains itself.
constexpr int kMaxHiddenPopupDepth = 32;
// A toolbar's band in the site's rebar starts a row and always shows a
// gripper.
constexpr DWORD kReBarBandStyle = RBBS_BREAK | RBBS_GRIPPERALWAYS;

}  // namespace

IMPLEMENT_DYNCREATE(CKTCommandBars, CCmdTarget)

// Constant-initialised, so that the bar classes may replace them from their
// own static initialisers.
CRuntimeClass* CKTCommandBars::m_pToolBarClass = RUNTIME_CLASS(CKTToolBar);
CRuntimeClass* CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTMenuBar);
CRuntimeClass* CKTCommandBars::m_pPopupBarClass = RUNTIME_CLASS(CKTPopupBar);
CRuntimeClass* CKTCommandBars::m_pPopupToolBarClass = RUNTIME_CLASS(CKTPopupToolBar);
CRuntimeClass* CKTCommandBars::m_pDockBarClass = RUNTIME_CLASS(CKTDockBar);

// The helpers built with this receive a manager that is still incomplete: the drag tracker, for
// one, is made before the options, while m_pOptions is null. Their constructors must not reach for
// members that are set further down.
CKTCommandBars::CKTCommandBars() {
  m_pDropSource = new CommandBarDragTracker(this);
  m_pOptions = new CKTCommandBarsOptions(this);
  EnableAutomation();
  m_pToolTipContext = new CKTToolTipContext;
  // The first argument is the style to remove. Without TTS_NOPREFIX a tooltip strips the ampersand
  // from its text, so "&Save" shows as "Save".
  m_pToolTipContext->ModifyToolTipStyle(TTS_NOPREFIX, 0);
  m_pShortcutManager = new CKTShortcutManager(this);
  m_pActions = new CKTControlActions(this);
  m_pContextMenus = new CKTCommandBarsContextMenus(this);
  GetMenuSoundPlayer();
  m_pOptions->SetKeyboardCuesMode(kKTKeyboardCuesFollowSystem);
}

// The order matters: the context menus, bars and dock bars go while the options, actions and
// managers still exist. IsCommandHidden, for example, reads m_pOptions without a null test, so
// nothing may ask it once the options are released.
CKTCommandBars::~CKTCommandBars() {
  // Tips point at controls and bars as their owners, so they go before either does.
  HideKeyboardTips();
  if (m_pDragControl) m_pDragControl->InternalRelease();
  m_pDragControl = nullptr;
  if (m_pDesignerControls) m_pDesignerControls->InternalRelease();
  m_pDesignerControls = nullptr;
  m_pContextMenus->RemoveAll();
  m_pContextMenus->InternalRelease();
  RemoveAll();
  // A slot stays null until docking is enabled. Dock bars are deleted outright rather than
  // released, after RemoveAll has taken the toolbars away and after their own window is destroyed.
  for (CKTDockBar*& pDock : m_pDocks) {
    if (!pDock) continue;
    if (pDock->GetSafeHwnd()) pDock->DestroyWindow();
    delete pDock;
    pDock = nullptr;
  }
  delete m_pDropSource;
  if (m_pPaintManager) m_pPaintManager->InternalRelease();
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pToolTipContext->InternalRelease();
  // May be null, since SetShortcutManager accepts null.
  if (m_pShortcutManager) m_pShortcutManager->InternalRelease();
  m_pOptions->InternalRelease();
  GetMenuSoundPlayer()->StopThread();
  m_pActions->RemoveAll();
  m_pActions->InternalRelease();
}

// CreateObject gives null for a class that cannot be created dynamically, and deleting null is
// harmless, so each failure ends in the same null answer.
CKTCommandBar* CKTCommandBars::CreateCommandBar(CRuntimeClass* pClass) {
  CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
  if (pObject && pObject->IsKindOf(RUNTIME_CLASS(CKTCommandBar))) return static_cast<CKTCommandBar*>(pObject);
  delete pObject;
  return nullptr;
}

// Dynamic creation passes no constructor arguments, so the manager is set afterwards; until then
// the new bar has none.
CKTCommandBar* CKTCommandBars::CreatePopupBar(CKTCommandBars* pCommandBars) {
  CKTCommandBar* pBar = CreateCommandBar(m_pPopupBarClass);
  if (pBar) pBar->SetCommandBars(pCommandBars);
  return pBar;
}

CKTCommandBar* CKTCommandBars::CreatePopupToolBar(CKTCommandBars* pCommandBars) {
  CKTCommandBar* pBar = CreateCommandBar(m_pPopupToolBarClass);
  if (pBar) pBar->SetCommandBars(pCommandBars);
  return pBar;
}

// ---- Site and bars

void CKTCommandBars::SetSite(CWnd* pFrame) {
  // The pointer is stored even when it is null or has no window yet; in that case the two flags
  // below keep their earlier values.
  m_pFrame = pFrame;
  if (!pFrame || !pFrame->GetSafeHwnd()) return;
  // Only the site's own command map is asked, and nothing runs.
  AFX_CMDHANDLERINFO info{};
  // The qualified call bypasses the frame's own override, which would route on to views and the
  // application. Passing a handler-info structure makes OnCmdMsg report a handler instead of
  // calling it.
  m_bCustomizeAvail = pFrame->CCmdTarget::OnCmdMsg(KT_ID_CUSTOMIZE, CN_COMMAND, nullptr, &info);
  m_bRightToLeft = (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

CKTToolBar* CKTCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrBars[nIndex] : nullptr;
}

CWnd* CKTCommandBars::GetReBar() const {
  if (!m_pFrame || !m_pFrame->GetSafeHwnd()) return nullptr;
  // FromHandlePermanent finds only windows that already have a C++ object and makes no temporary
  // wrapper, so a foreign window with this id gives null.
  return DYNAMIC_DOWNCAST(CKTReBar, CWnd::FromHandlePermanent(::GetDlgItem(m_pFrame->GetSafeHwnd(), AFX_IDW_REBAR)));
}

CKTStatusBar* CKTCommandBars::GetStatusBar() const {
  if (!m_pFrame || !m_pFrame->GetSafeHwnd()) return nullptr;
  return DYNAMIC_DOWNCAST(CKTStatusBar,
                          CWnd::FromHandlePermanent(::GetDlgItem(m_pFrame->GetSafeHwnd(), AFX_IDW_STATUS_BAR)));
}

void CKTCommandBars::OnToolBarAdded(CKTToolBar* pToolBar) {
  // GetReBar has already checked the class, which is what makes the static cast valid; without a
  // rebar nothing happens.
  if (CKTReBar* pReBar = static_cast<CKTReBar*>(GetReBar())) pReBar->AddToolBar(pToolBar, kReBarBandStyle);
}

void CKTCommandBars::OnToolBarRemoved(CKTToolBar* pToolBar) {
  if (CKTReBar* pReBar = static_cast<CKTReBar*>(GetReBar())) pReBar->DeleteToolBar(pToolBar);
}

// UpdateDocTemplateControls uses the answer as its key into the controls' template maps and takes
// 0 to mean that no visibility should change.
UINT CKTCommandBars::GetActiveMenuResourceId() {
  CMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pFrame);
  if (!pMDIFrame || !pMDIFrame->GetSafeHwnd()) return 0;
  CMDIChildWnd* pChild = pMDIFrame->MDIGetActive();
  if (!pChild) return m_nIDMenu;
  CDocument* pDocument = pChild->GetActiveDocument();
  // MFC stores the resource id a frame was loaded with in m_nIDHelp, so it stands in for the
  // template's id when there is no document.
  if (!pDocument) return pChild->m_nIDHelp;
  HMENU hMenuShared = pChild->m_hMenuShared;
  CMultiDocTemplate* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pDocument->GetDocTemplate());
  // The document's template counts only if the child has no shared menu or shows that template's
  // menu; otherwise the menu handle decides, and the application's templates are searched for its
  // owner.
  if (pTemplate && (!hMenuShared || pTemplate->m_hMenuShared == hMenuShared)) return pTemplate->m_nIDResource;
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return 0;
  // GetNextDocTemplate advances pos itself, so templates that are not multi-document ones are
  // passed over without stalling the loop.
  for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;) {
    CMultiDocTemplate* pOther = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
    if (pOther && pOther->m_hMenuShared == hMenuShared) return pOther->m_nIDResource;
  }
  return 0;
}

// ---- Managers

CKTImageManager* CKTCommandBars::GetImageManager() const {
  return m_pImageManager ? m_pImageManager : ::GetImageManager();
}

void CKTCommandBars::SetImageManager(CKTImageManager* pImageManager) {
  // Setting the manager already held must not release it, as that could destroy the object about
  // to be stored. Null returns to the process-wide manager.
  if (m_pImageManager && m_pImageManager != pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
  if (m_pImageManager) m_pImageManager->RefreshAll();
}

void CKTCommandBars::SetShortcutManager(CKTShortcutManager* pShortcutManager) {
  // The same guard as in SetImageManager, but null has no fallback here: the shortcut manager is
  // then simply absent, and callers such as UpdateShortcuts test for that.
  if (m_pShortcutManager && m_pShortcutManager != pShortcutManager) m_pShortcutManager->InternalRelease();
  m_pShortcutManager = pShortcutManager;
}

CKTKeyboardManager* CKTCommandBars::GetKeyboardManager() {
  // The thread is asked only once, so the thread that calls first decides which manager is kept.
  if (!m_pKeyboardManager) m_pKeyboardManager = GetThreadKeyboardManager();
  return m_pKeyboardManager;
}

CKTMouseManager* CKTCommandBars::GetMouseManager() {
  if (!m_pMouseManager) m_pMouseManager = GetThreadMouseManager();
  return m_pMouseManager;
}

CKTKeyboardManager* CKTCommandBars::GetKeyboardManager(CKTCommandBars* pCommandBars) {
  return pCommandBars ? pCommandBars->GetKeyboardManager() : GetThreadKeyboardManager();
}

CKTMouseManager* CKTCommandBars::GetMouseManager(CKTCommandBars* pCommandBars) {
  return pCommandBars ? pCommandBars->GetMouseManager() : GetThreadMouseManager();
}

// ---- Hidden and used commands

void CKTCommandBars::HideCommand(UINT nID) { m_pOptions->HiddenCommands.SetAt(nID, TRUE); }

void CKTCommandBars::HideCommands(const UINT* pCommands, int nCount) {
  if (!pCommands) return;
  for (int i = 0; i < nCount; ++i) HideCommand(pCommands[i]);
}

BOOL CKTCommandBars::IsCommandHidden(UINT nID) {
  BOOL bValue;
  // Only the presence of the id counts; the value looked up is ignored. A hidden id 500 gives
  // TRUE, FALSE once SetCommandUsed has recorded it, and TRUE again after ResetUsageData.
  return m_pOptions->HiddenCommands.Lookup(nID, bValue) && !m_pOptions->UsedCommands.Lookup(nID, bValue);
}

BOOL CKTCommandBars::IsControlHidden(CKTControl* pControl) { return IsControlHidden(pControl, 0); }

// At the depth limit a popup counts as shown, and so do the popups that lead to it, so a bar that
// contains itself ends the recursion instead of overflowing the stack.
BOOL CKTCommandBars::IsControlHidden(CKTControl* pControl, int nDepth) {
  if (!pControl) return FALSE;
  if (IsCommandHidden(static_cast<UINT>(pControl->GetID()))) return TRUE;
  // A popup whose items are all hidden hides too, while the options say so.
  if (!m_pOptions->AutoHideUnusedPopups || nDepth >= kMaxHiddenPopupDepth) return FALSE;
  const int nType = pControl->GetType();
  if (nType != ktControlPopup && nType != ktControlButtonPopup && nType != ktControlSplitButtonPopup) return FALSE;
  CKTCommandBar* pBar = pControl->GetCommandBar();
  // A popup with no bar or no items stays visible; without this test the loop below would find
  // nothing shown and hide it.
  if (!pBar || pBar->GetControlCount() == 0) return FALSE;
  // One visible item is enough to keep the popup. The recursion calls this overload directly, so
  // an override of the one-argument form is not asked about nested items.
  for (int i = 0; i < pBar->GetControlCount(); ++i)
    if (!IsControlHidden(pBar->GetControl(i), nDepth + 1)) return FALSE;
  return TRUE;
}

void CKTCommandBars::SetCommandUsed(UINT nID) {
  // Also false for a command already marked as used, so repeated use does not set the dirty flag
  // again.
  if (!IsCommandHidden(nID)) return;
  m_pOptions->UsedCommands.SetAt(nID, TRUE);
  m_pOptions->bDirty = TRUE;
}

// HiddenCommands is left alone, so hidden commands that had reappeared through use are hidden
// again.
void CKTCommandBars::ResetUsageData() {
  m_pOptions->UsedCommands.RemoveAll();
  m_pOptions->bDirty = TRUE;
}
