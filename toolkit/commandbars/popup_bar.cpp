// The popup bar's life: its window, opening and closing, selection, the
// keys it adds, the expand row, default items, animation and copies.
#include "toolkit/commandbars/popup_bar_internal.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/themes/paint_manager.h"

// The runtime class data made here is what the DYNAMIC_DOWNCAST calls in Copy and OnExecute and
// the IsKindOf test in FindExpandButton work on.
KT_IMPLEMENT_SERIAL(CKTPopupBar, CKTCommandBar)
KT_IMPLEMENT_SERIAL(CKTPopupToolBar, CKTPopupBar)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTPopupBar, CControlExpandButton, CKTControlButton)

BEGIN_MESSAGE_MAP(CKTPopupBar, CKTCommandBar)
  ON_WM_MOUSEACTIVATE()
  ON_WM_NCACTIVATE()
  ON_WM_NCCREATE()
  ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CKTPopupBar::CKTPopupBar() {
  m_nType = ktBarTypePopup;
  m_nPosition = ktBarPopup;
  m_nWidthLimit = 0;
  m_rcExclude.SetRectEmpty();
  m_rcTearOffGripper.SetRectEmpty();
  m_rcResizeGripper.SetRectEmpty();
  // Each scroll area carries its own timer id, so the same ScrollArea code can run both arrows
  // without one stopping the other's timer.
  m_scrollBottom.nTimerId = KT_TIMER_SCROLL_DOWN;
  m_scrollTop.nTimerId = KT_TIMER_SCROLL_UP;
}

CKTPopupBar::~CKTPopupBar() = default;

// The base constructor has already set the popup type; only the type changes here, and the
// position stays ktBarPopup, which SetShadows tests.
CKTPopupToolBar::CKTPopupToolBar() { m_nType = ktBarTypeNormal; }

CSize CKTPopupToolBar::CalcDynamicLayout(int, DWORD) { return CKTPopupBar::CalcDynamicLayout(0, 0); }

CKTCommandBar* CKTPopupToolBar::Clone(BOOL bRecursive) { return CKTPopupBar::Clone(bRecursive); }

// ---- The window

BOOL CKTPopupBar::Create() {
  // Popup calls this on every opening, so an existing window counts as success and is reused.
  if (m_hWnd) return TRUE;
  CKTCommandBars* pCommandBars = GetCommandBars();
  UINT nClassStyle = CS_DBLCLKS;
  if (!pCommandBars || pCommandBars->GetCommandBarsOptions()->bUseSystemSaveBitsStyle) nClassStyle |= CS_SAVEBITS;
  WNDCLASSA wcRegistered;
  // The class is registered once under its name, so the first popup bar to get here fixes the
  // save-bits style for the later ones, whatever their manager's options say.
  if (!::GetClassInfoA(AfxGetInstanceHandle(), kKTPopupBarClass, &wcRegistered))
    RegisterWndClass(AfxGetInstanceHandle(), kKTPopupBarClass, nClassStyle);
  DWORD dwExStyle = WS_EX_TOOLWINDOW;
  CWnd* pSite = GetSite();
  BOOL bRTL;
  if (pCommandBars)
    bRTL = pCommandBars->IsLayoutRTL();
  else
    bRTL = GetImageManager()->m_nMirrorMode == 1 || (pSite && pSite->GetSafeHwnd() &&
                                                     (pSite->GetExStyle() & WS_EX_LAYOUTRTL));
  if (bRTL) dwExStyle |= WS_EX_LAYOUTRTL;
  HWND hWndParent = pSite ? pSite->GetSafeHwnd() : nullptr;
  // The window starts hidden and with no size; Popup gives it its rectangle and shows it once the
  // layout is known.
  return CreateEx(dwExStyle, kKTPopupBarClass, m_strTitle, kKTPopupBarStyle, 0, 0, 0, 0, hWndParent, nullptr);
}

BOOL CKTPopupBar::DestroyWindow() {
  if (m_hWnd) {
    CWnd* pSite = GetSite();
    HWND hWndSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild;) {
      // The next sibling is read before SetParent, which takes the child out of this window's
      // chain and would end the walk early.
      HWND hWndNext = ::GetWindow(hWndChild, GW_HWNDNEXT);
      ::ShowWindow(hWndChild, SW_HIDE);
      ::SetParent(hWndChild, hWndSite);
      hWndChild = hWndNext;
    }
  }
  return CKTCommandBar::DestroyWindow();
}

void CKTPopupBar::DelayRedraw() { Redraw(nullptr, TRUE); }

BOOL CKTPopupBar::IsVisible() const { return m_hWnd && IsWindowVisible(); }

CKTCommandBar* CKTPopupBar::GetParentCommandBar() const {
  return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}

// ---- Opening

BOOL CKTPopupBar::Popup(CKTControlPopup* pControlPopup, BOOL bSelectFirst) {
  // The messages, layout and tracking below can run code that closes this popup. The reference is
  // held for the whole call, and m_hWnd is tested again after such steps.
  CKTSelfReference hold(this);
  m_pControlPopup = pControlPopup;
  if (!Create()) return FALSE;
  if (m_pToolTipContext) m_pToolTipContext->CancelToolTips();
  LockRedraw();
  // Every exit after LockRedraw has to call this, or the bar stays locked. A redraw asked for
  // meanwhile is done once the lock count is back to 0; under a caller's own lock it stays
  // pending.
  auto unlock = [this]() {
    UnlockRedraw();
    if (GetRedrawLock() == 0 && (m_dwDelayed & delayRedraw)) Redraw(nullptr, TRUE);
  };
  CWnd* pOwnerSite = GetOwnerSite();
  // The message is sent before the size is calculated, so items the site changes in its handler
  // are part of the layout.
  if (pOwnerSite && pOwnerSite->GetSafeHwnd())
    pOwnerSite->SendMessage(WM_KT_POPUPBARSHOWING, 0, reinterpret_cast<LPARAM>(this));
  m_bTearOffHot = FALSE;
  m_bShowExpandRow = FALSE;
  // ExpandBar sets the mouse manager's force flag, so after one popup was expanded the next ones
  // open expanded for as long as the flag stays set.
  m_bExpanded = IsCustomizeMode() || CKTCommandBars::GetMouseManager(GetCommandBars())->IsForceExpanded();

  // The order matters: the direction step can move m_ptPopup and the exclude rectangle, and
  // FitPopupRect needs both of them and the finished size.
  UpdatePopupDirection();
  CSize size = CalcDynamicLayout(0, 0);
  CRect rc = FitPopupRect(m_ptPopup, size);
  if (m_hWnd) {
    // A popup that is already showing keeps its place in the z-order; a new one goes topmost.
    // Neither is activated, so the focus stays where it was.
    const BOOL bVisible = IsWindowVisible();
    SetWindowPos(bVisible ? nullptr : &CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | (bVisible ? SWP_NOZORDER : 0));
  }
  if (!m_hWnd) {
    unlock();
    return FALSE;
  }
  if (m_pControlPopup) {
    CKTCommandBar* pParent = m_pControlPopup->GetParent();
    // Showing the window may have taken the parent bar's window away; a popup with an owner but no
    // parent window is closed again.
    if (!pParent || !pParent->GetSafeHwnd()) {
      unlock();
      DestroyWindow();
      return FALSE;
    }
  }
  SetTrackingMode(TRUE, bSelectFirst, bSelectFirst);
  // The delayed-layout bit is off while OnIdleUpdate runs and set again after the animation, which
  // leaves one layout pending for after the opening.
  m_dwDelayed &= ~static_cast<DWORD>(delayLayout);
  OnIdleUpdate(TRUE, 0);
  if (!m_hWnd) {
    unlock();
    return FALSE;
  }
  PlayPopupAnimation();
  GetMenuSoundPlayer()->PlaySystemSound(KT_MENU_SOUND_POPUP);
  SetShadows();
  m_dwDelayed |= delayLayout;
  unlock();
  return TRUE;
}

BOOL CKTPopupBar::Popup(int x, int y, LPCRECT lpExclude) {
  m_ptPopup = CPoint(x, y);
  if (lpExclude)
    m_rcExclude = *lpExclude;
  else
    m_rcExclude.SetRectEmpty();
  return Popup(static_cast<CKTControlPopup*>(nullptr), FALSE);
}

void CKTPopupBar::SetShadows() {
  if (!m_hWnd || m_nPosition != ktBarPopup || !m_bShowShadow || IsCustomizeMode()) return;
  CKTPaintManager* pPaintManager = GetPaintManager();
  CKTShadowManager* pShadows = pPaintManager->GetShadowManager();
  if (!pPaintManager->m_bPopupShadows || !pShadows) return;
  // Removing first keeps a repeated call from giving the bar a second shadow.
  pShadows->RemoveShadow(this);
  pShadows->SetShadow(this, m_rcExclude, m_bRecursePopup);
}

// ---- Closing

BOOL CKTPopupBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  CKTSelfReference hold(this);
  if (!CKTCommandBar::SetTrackingMode(bMode, bSelection, bKeyboard)) return FALSE;
  CWnd* pSite = GetSite();
  // The handle is taken before closing starts. The steps below can destroy the site, hence the
  // IsWindow test before each later use.
  const HWND hWndSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  if (bMode) {
    CKTAccessible::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, m_hWnd, OBJID_MENU, 0);
  } else {
    // The end event and the timer stops need a live window handle, so they come before
    // DestroyWindow.
    CKTAccessible::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, m_hWnd, OBJID_MENU, 0);
    if (CKTPaintManager* pPaintManager = GetPaintManager())
      if (pPaintManager->GetShadowManager()) pPaintManager->GetShadowManager()->RemoveShadow(this);
    m_scrollBottom.Stop(this);
    m_scrollTop.Stop(this);
    DestroyWindow();
    if (CKTCommandBar* pParent = GetParentCommandBar()) pParent->SetPopupControl(-1, FALSE);
    if (hWndSite && ::IsWindow(hWndSite))
      ::SendMessage(hWndSite, WM_KT_POPUPBARCLOSED, 0, reinterpret_cast<LPARAM>(this));
    // The owner is cleared last: GetParentCommandBar reads it above, and the site can still ask
    // for it while handling WM_KT_POPUPBARCLOSED.
    m_pControlPopup = nullptr;
  }
  if (hWndSite && ::IsWindow(hWndSite)) ::UpdateWindow(hWndSite);
  return TRUE;
}

// ---- Selection and keys

BOOL CKTPopupBar::SetSelected(int nIndex, int nSelectMode) {
  if (CKTControl* pControl = GetControl(nIndex)) {
    // The end index is exclusive. With controls 3 to 9 showing (first 3, end 10), selecting 12
    // sets the end to 13 and lays out from the bottom; selecting 1 makes 1 the first and lays out
    // from the top.
    if (m_bScrolling && (pControl->GetHideFlags() & KT_HIDE_SCROLL)) {
      if (nIndex >= m_nEndVisible) {
        m_nEndVisible = nIndex + 1;
        AdjustScrolling(nullptr, TRUE, TRUE);
      } else {
        m_nFirstVisible = nIndex;
        AdjustScrolling(nullptr, FALSE, TRUE);
      }
    }
  }
  const BOOL bChanged = CKTCommandBar::SetSelected(nIndex, nSelectMode);
  if (bChanged && m_hWnd) {
    CKTControl* pSelected = GetControl(m_nSelected);
    CKTCommandBars* pCommandBars = GetCommandBars();
    // Only a mode 0 selection of the expand row starts the delay; any other change of selection
    // kills the timer, so passing over the row briefly does not expand the popup.
    if (nSelectMode == 0 && pSelected && pSelected->GetID() == KT_ID_POPUP_EXPAND && pCommandBars &&
        pCommandBars->GetCommandBarsOptions()->ShowFullAfterDelay)
      SetTimer(KT_TIMER_EXPAND_ROW, kKTExpandRowDelay, nullptr);
    else
      KillTimer(KT_TIMER_EXPAND_ROW);
  }
  return bChanged;
}

int CKTPopupBar::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  if (nChar == VK_DOWN && m_bShowExpandRow && !m_bExpanded && !IsCustomizeMode()) {
    const int nNext = m_pControls->GetNext(m_nSelected, +1);
    // A next index not above the current one means a wrap: from 7, the last, GetNext gives 0, and
    // the popup expands. With nothing selected a plain Down does not expand. The key still goes to
    // the base class afterwards, by then with the selection cleared by ExpandBar.
    if (::GetKeyState(VK_CONTROL) < 0 || (m_nSelected != -1 && nNext <= m_nSelected)) {
      CKTSelfReference hold(this);
      ExpandBar();
    }
  }
  return CKTCommandBar::OnKeyboardHookKeyDown(nChar, lParam);
}

// ---- The expand row and expansion

CKTPopupBar::CControlExpandButton::CControlExpandButton() {
  m_nId = KT_ID_POPUP_EXPAND;
  m_dwFlags = kKTExpandButtonFlags;
}

void CKTPopupBar::CControlExpandButton::OnExecute() {
  if (CKTPopupBar* pBar = DYNAMIC_DOWNCAST(CKTPopupBar, m_pParent)) pBar->ExpandBar();
}

void CKTPopupBar::CControlExpandButton::Draw(CDC* pDC) {
  if (m_pParent) GetPaintManager()->DrawSpecialControl(pDC, kKTSpecialExpandRow, this, m_pParent, TRUE, nullptr);
}

CKTControl* CKTPopupBar::FindExpandButton() const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->IsKindOf(RUNTIME_CLASS(CControlExpandButton))) return pControl;
  }
  return nullptr;
}

void CKTPopupBar::ExpandBar() {
  // A repeated request, or one for a popup that hides nothing, does nothing.
  if (m_bExpanded || !m_bShowExpandRow) return;
  CKTSelfReference hold(this);
  if (m_pToolTipContext) m_pToolTipContext->CancelToolTips();
  m_bAnimateExpansion = TRUE;
  m_bExpanded = TRUE;
  // An open sub-menu and the selection are dropped before the new layout, which can move the
  // controls they refer to.
  SetPopupControl(-1, FALSE);
  SetSelected(-1, 0);
  OnRecalcLayout();
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(GetCommandBars());
  pMouseManager->SetForceExpanded(TRUE);
  pMouseManager->IgnoreNextButtonUp(FALSE);
}

// ---- Default items

int CKTPopupBar::GetDefaultItem(UINT, BOOL bByPosition) const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    // Controls whose parent is another bar are passed over, as are hidden ones, even when they are
    // marked default.
    if (pControl->GetParent() != this || !pControl->IsVisible() || !pControl->IsDefaultItem()) continue;
    return bByPosition ? i : pControl->GetID();
  }
  return -1;
}

void CKTPopupBar::SetDefaultItem(UINT uItem, BOOL bByPosition) {
  CKTControl* pControl = bByPosition ? GetControl(static_cast<int>(uItem))
                                     : m_pControls->FindControlEx(0, static_cast<int>(uItem), TRUE, FALSE);
  if (pControl) pControl->SetDefaultItem(TRUE);
}

// ---- Tear-off, toolbar type

void CKTPopupBar::SetPopupToolBar(BOOL bToolBarType) { m_nType = bToolBarType ? ktBarTypeNormal : ktBarTypePopup; }

void CKTPopupBar::SetTearOffPopup(LPCTSTR lpszCaption, UINT nID, int nWidth) {
  m_bTearOffPopup = nID != 0;
  // With id 0 the earlier caption, id and width stay stored. GetTearOffInfo still hands them out,
  // so its result has to be checked before they are used.
  if (!m_bTearOffPopup) return;
  m_strTearOffCaption = lpszCaption ? lpszCaption : "";
  m_nTearOffId = nID;
  m_nTearOffWidth = nWidth;
}

BOOL CKTPopupBar::GetTearOffInfo(CString& strCaption, UINT& nID, int& nWidth) const {
  strCaption = m_strTearOffCaption;
  nID = m_nTearOffId;
  nWidth = m_nTearOffWidth;
  return m_bTearOffPopup;
}

// ---- Animation

int CKTPopupBar::GetAnimationType() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || (m_hWnd && ::GetWindow(m_hWnd, GW_CHILD))) return ktAnimateNone;
  const int nAnimation = pCommandBars->GetCommandBarsOptions()->Animation;
  switch (nAnimation) {
    // Setting 0 follows the system: no menu animation, or a failed query, gives none; otherwise
    // fade if menu fading is on, else slide.
    case 0: {
      BOOL bAnimation = FALSE;
      if (!::SystemParametersInfo(SPI_GETMENUANIMATION, 0, &bAnimation, 0) || !bAnimation) return ktAnimateNone;
      BOOL bFade = FALSE;
      return ::SystemParametersInfo(SPI_GETMENUFADE, 0, &bFade, 0) && bFade ? ktAnimateFade : ktAnimateSlide;
    }
    case 1: {
      static const int kRandomKinds[3] = {ktAnimateFade, ktAnimateSlide, ktAnimateUnfold};
      return kRandomKinds[rand() % 3];
    }
    default:
      // Settings 2 to 5 are the kinds themselves, so 3 gives slide; anything else, such as 9,
      // gives none.
      return nAnimation >= ktAnimateUnfold && nAnimation <= ktAnimateNone ? nAnimation : ktAnimateNone;
  }
}

void CKTPopupBar::PlayPopupAnimation() {
  if (!m_hWnd) return;
  CKTCommandBar* pParent = GetParentCommandBar();
  CKTPaintManager* pPaintManager = GetPaintManager();
  // Only the first popup opened from a bar tracked by mouse is animated, because the parent's flag
  // is cleared below. A popup without a parent bar qualifies each time. The paths that skip the
  // animation still set the window region.
  const BOOL bFirstOfMouseLoop = !pParent || pParent->IsTrackingByMouse();
  if (!bFirstOfMouseLoop || IsCustomizeMode() || ::GetWindow(m_hWnd, GW_CHILD)) {
    pPaintManager->SetCommandBarRegion(this);
    return;
  }
  if (pParent) pParent->SetTrackingByMouse(FALSE);
  const int nKind = GetAnimationType();
  m_nLastAnimation = nKind;
  if (nKind < ktAnimateUnfold || nKind > ktAnimateFade) {
    pPaintManager->SetCommandBarRegion(this);
    return;
  }
  // The pending painting of the owner, its bar and the site is finished now, because the screen is
  // copied below and stale areas would show up in the animation's first picture.
  if (m_pControlPopup) m_pControlPopup->RedrawParent(FALSE);
  if (pParent && pParent->GetSafeHwnd()) pParent->UpdateWindow();
  if (CWnd* pSite = GetSite())
    if (pSite->GetSafeHwnd()) pSite->UpdateWindow();
  CRect rcClient;
  GetClientRect(&rcClient);
  CClientDC dcWindow(this);
  CKTBufferDC dcBuffer(dcWindow, rcClient);
  DrawCommandBar(&dcBuffer, rcClient);
  // The screen under the window first, so that the animation starts from
  // what was there.
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  HDC hDesktop = ::GetDC(nullptr);
  // The copy is made with layout 0, since a right-to-left DC counts x from the right and would
  // mirror the picture. The old layout is put back before the animation draws.
  const DWORD dwLayout = ::GetLayout(dcWindow.m_hDC);
  ::SetLayout(dcWindow.m_hDC, 0);
  ::BitBlt(dcWindow.m_hDC, 0, 0, rcWindow.Width(), rcWindow.Height(), hDesktop, rcWindow.left, rcWindow.top,
           SRCCOPY);
  ::SetLayout(dcWindow.m_hDC, dwLayout);
  ::ReleaseDC(nullptr, hDesktop);
  pPaintManager->SetCommandBarRegion(this);
  pPaintManager->AnimatePopupBar(&dcWindow, &dcBuffer, rcClient, nKind);
}

// ---- Copies

void CKTPopupBar::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  CKTCommandBar::Copy(pCommandBar, bRecursive);
  // A source that is not a popup bar gives null here and only the base part is copied. The owner,
  // anchor, expansion and scroll state are not taken over, as they belong to one opening.
  CKTPopupBar* pSource = DYNAMIC_DOWNCAST(CKTPopupBar, pCommandBar);
  if (!pSource || pSource == this) return;
  m_bTearOffPopup = pSource->m_bTearOffPopup;
  m_strTearOffCaption = pSource->m_strTearOffCaption;
  m_nTearOffId = pSource->m_nTearOffId;
  m_nTearOffWidth = pSource->m_nTearOffWidth;
  m_bShowShadow = pSource->m_bShowShadow;
  m_rcBorders = pSource->m_rcBorders;
  m_bContextMenu = pSource->m_bContextMenu;
}

CKTCommandBar* CKTPopupBar::Clone(BOOL bRecursive) { return CKTCommandBar::Clone(bRecursive); }
