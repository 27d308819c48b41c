// The ribbon bar and the frame it paints: switching the frame hook on and
// off, the values the hook reads, the caption buttons and the title's
// place, and the caption's non-client answers.
//
// With a frame hook the ribbon's caption band is the window caption: a
// click on it is handed to the frame as the non-client action of its hit
// code (HTCAPTION moves or maximises, HTSYSMENU opens the system menu,
// HTTOP sizes). The caption buttons are controls of the bar
// (CKTRibbonBarControlCaptionButton) that post their system command.
//
// A handler here may run a site message or system command that removes the
// ribbon: the bar holds itself until the handler returns.
#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/paint_manager.h"

IMPLEMENT_DYNAMIC(CKTRibbonBarControlCaptionButton, CKTControlButton)

namespace {

// The caption buttons' ids, in the order the caption places them.
constexpr int kCaptionButtonIds[] = {SC_CLOSE, SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE};
// Flags of a caption button: skipped by the keyboard (2), usable while the
// backstage view is open (8), not customisable (0x10).
constexpr DWORD kCaptionButtonFlags = 0x1A;
// The system draws its own buttons under composition: this much is kept.
constexpr int kComposedButtonsRoom = 100;
// The header rectangle past the quick access: 70 after a system button, 30
// without; 3 less at the bottom.
constexpr int kHeaderLeftWithButton = 70;
constexpr int kHeaderLeftWithoutButton = 30;
constexpr int kHeaderBottomInset = 3;
// The quick access reaches this much past a customise button.
constexpr int kCustomizeReach = 2;
// The title's padding.
constexpr int kTitlePadding = 20;
// A sizable frame's caption sizes it this far from the top.
constexpr int kSizingEdge = 5;
// The system menu is this far past the small icon.
constexpr int kSystemMenuExtent = 7;
// The system's request for the system menu at a screen point.
constexpr UINT kShowSystemMenu = 0x0313;

}  // namespace

// ---- The caption button

CKTRibbonBarControlCaptionButton::CKTRibbonBarControlCaptionButton(CKTOffice2007FrameHook* pFrameHook)
    : m_pFrameHook(pFrameHook) {
  m_bTemporary = TRUE;
  m_dwFlags = kCaptionButtonFlags;
}

void CKTRibbonBarControlCaptionButton::OnExecute() {
  CWnd* pSite = m_pParent ? m_pParent->GetSite() : nullptr;
  if (pSite && pSite->GetSafeHwnd()) pSite->PostMessage(WM_SYSCOMMAND, static_cast<WPARAM>(m_nId), 0);
}

void CKTRibbonBarControlCaptionButton::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  CKTFramePaintManager* pFrame = pPaintManager ? pPaintManager->GetFramePaintManager() : nullptr;
  if (!pFrame) return;
  const BOOL bActive = GetEnabled() && m_pFrameHook && m_pFrameHook->IsActive();
  pFrame->DrawFrameCaptionButton(pDC, m_rcControl, m_nId, GetSelected() != ktSelectedNone, GetPressed(), bActive);
}

// ---- The frame hook

void CKTRibbonBar::EnableFrameTheme(BOOL bEnable) {
  CKTSelfReference hold(this);
  if (bEnable) {
    if (m_pFrameHook) return;
    m_pFrameHook = new CKTOffice2007FrameHook;
    m_pFrameHook->EnableOffice2007Frame(GetCommandBars());
    RecalcLayoutNow();
    return;
  }
  if (!m_pFrameHook) return;
  for (int nId : kCaptionButtonIds)
    if (CKTControl* pButton = FindCaptionButton(nId)) m_pControls->Remove(pButton);
  CKTOffice2007FrameHook* pHook = m_pFrameHook;
  m_pFrameHook = nullptr;
  delete pHook;
  RecalcLayoutNow();
}

CKTControl* CKTRibbonBar::FindCaptionButton(int nId) const {
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTControl* pControl = m_pControls->GetAt(i);
    if (pControl->GetID() == nId && pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonBarControlCaptionButton)))
      return pControl;
  }
  return nullptr;
}

BOOL CKTRibbonBar::IsDwmEnabled() const { return m_pFrameHook && m_pFrameHook->IsCompositionFrame(); }

int CKTRibbonBar::GetFrameBorderTop() const { return IsDwmEnabled() ? m_pFrameHook->GetBorderWidth() : 0; }

void CKTRibbonBar::SetFontHeight(int nFontHeight) {
  CKTSelfReference hold(this);
  if (CKTRibbonPaintManager* pPainter = GetRibbonPaintManager()) pPainter->SetFontHeight(nFontHeight);
  RecalcLayoutNow();
  if (!m_pFrameHook) return;
  if (IsDwmEnabled()) {
    if (m_hWnd) UpdateWindow();
    m_pFrameHook->UpdateFrameRegion();
  }
  m_pFrameHook->RedrawFrame();
}

void CKTRibbonBar::SetVisible(BOOL bVisible) {
  const BOOL bWasVisible = IsVisible();
  CKTMenuBar::SetVisible(bVisible);
  if (m_pFrameHook && bWasVisible != IsVisible()) m_pFrameHook->RecalcFrameLayout();
}

void CKTRibbonBar::OnShowWindow(BOOL bShow, UINT nStatus) {
  CKTMenuBar::OnShowWindow(bShow, nStatus);
  if (!m_pFrameHook || !bShow == !m_bRibbonShown) return;
  m_bRibbonShown = bShow;
  m_pFrameHook->RecalcFrameLayout();
}

void CKTRibbonBar::RefreshSysButtons() {
  CKTMenuBar::RefreshSysButtons();
  if (!m_pFrameHook) return;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  CString strText;
  pSite->GetWindowText(strText);
  if (strText != m_strCaptionText) DelayLayout();
}

// ---- Caption buttons and the title

void CKTRibbonBar::RepositionCaptionButtons() {
  if (!m_pFrameHook) return;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;

  // 1: the reference area A and the header's left edge.
  CRect rcReference = m_rcQuickAccess;
  if (m_bQuickAccessVisible && !m_bQuickAccessBelow) {
    const BOOL bCustomize = m_pQuickAccessPopup && m_pQuickAccessPopup->IsVisible();
    rcReference.right += bCustomize ? m_pQuickAccessPopup->GetRect().Width() + kCustomizeReach
                                    : kKTRibbonQuickAccessGap;
    m_rcHeader.left = rcReference.right;
  } else {
    m_rcHeader.left += m_pSystemButton ? kHeaderLeftWithButton : kHeaderLeftWithoutButton;
    rcReference = m_pSystemButton ? m_pSystemButton->GetRect() : CRect(0, 0, 0, 0);
  }

  // 2 to 4: the frame's state.
  const DWORD dwStyle = pSite->GetStyle();
  const BOOL bToolWindow = (pSite->GetExStyle() & WS_EX_TOOLWINDOW) != 0;
  const BOOL bSysMenu = (dwStyle & WS_SYSMENU) != 0;
  const BOOL bMaximized = (dwStyle & WS_MAXIMIZE) != 0;
  const BOOL bComposition = m_pFrameHook->IsCompositionFrame();
  m_rcHeader.top += GetFrameBorderTop();
  m_rcHeader.bottom -= kHeaderBottomInset;
  BOOL bMinMax = !bToolWindow && bSysMenu && (dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  BOOL bClose = bSysMenu;
  BOOL bCloseEnabled = TRUE;
  if (bSysMenu && !bToolWindow) {
    HMENU hMenu = ::GetSystemMenu(pSite->GetSafeHwnd(), FALSE);
    const UINT nState = hMenu ? ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) : static_cast<UINT>(-1);
    if (nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED))) bCloseEnabled = FALSE;
  }
  if ((dwStyle & WS_CHILD) && bMaximized) bClose = bMinMax = FALSE;

  // 5 and 6: the buttons from the right.
  const int nRight = m_rcHeader.right;
  AddCaptionButton(SC_CLOSE, !bComposition && bClose, bCloseEnabled, m_rcHeader);
  AddCaptionButton(SC_RESTORE, !bComposition && bMinMax && bMaximized, (dwStyle & WS_MAXIMIZEBOX) != 0, m_rcHeader);
  AddCaptionButton(SC_MAXIMIZE, !bComposition && bMinMax && !bMaximized, (dwStyle & WS_MAXIMIZEBOX) != 0,
                   m_rcHeader);
  AddCaptionButton(SC_MINIMIZE, !bComposition && bMinMax, (dwStyle & WS_MINIMIZEBOX) != 0, m_rcHeader);
  if (bComposition) m_rcHeader.right -= kComposedButtonsRoom;
  const int nButtonsWidth = nRight - m_rcHeader.right;
  m_rcCaptionText.SetRect(nButtonsWidth, m_rcHeader.top, m_rcHeader.right, m_rcHeader.bottom);

  // 7: the title, centred; over the header when it would meet A.
  pSite->GetWindowText(m_strCaptionText);
  CKTFramePaintManager* pFrame = GetPaintManager()->GetFramePaintManager();
  int nTextWidth = 0;
  if (pFrame && m_hWnd) {
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(pFrame->GetCaptionFont());
    nTextWidth = dc.GetTextExtent(m_strCaptionText).cx;
    dc.SelectObject(pOldFont);
  }
  int w = std::min(nTextWidth + kTitlePadding, static_cast<int>(m_rcCaptionText.Width()));
  CRect rcTitle = m_rcCaptionText;
  rcTitle.left = m_rcCaptionText.CenterPoint().x - w / 2;
  rcTitle.right = rcTitle.left + w;
  // The centred title meeting A (before it is kept right of the header's
  // left) goes over the header's middle instead.
  CRect rcMeet;
  const BOOL bMeetsReference =
      rcMeet.IntersectRect(rcTitle, CRect(rcReference.left, m_rcHeader.top, rcReference.right, m_rcHeader.bottom));
  rcTitle.left = std::max(rcTitle.left, m_rcHeader.left);
  rcTitle.right = rcTitle.left + w;
  if (bMeetsReference) {
    w = std::min(w, static_cast<int>(m_rcHeader.Width()));
    rcTitle.left = std::max(static_cast<int>(m_rcHeader.left), static_cast<int>(m_rcHeader.CenterPoint().x) - w / 2);
    rcTitle.right = rcTitle.left + w;
  }
  rcTitle.right = std::min(rcTitle.right, m_rcHeader.right);
  m_rcCaptionText = rcTitle;
}

void CKTRibbonBar::AddCaptionButton(int nId, BOOL bShown, BOOL bEnabled, CRect& rcHeader) {
  CKTControl* pButton = FindCaptionButton(nId);
  if (!pButton) {
    if (!bShown) return;
    pButton = m_pControls->AddControl(new CKTRibbonBarControlCaptionButton(m_pFrameHook), nId, nullptr, -1, TRUE);
    if (!pButton) return;
    CString strTip;
    if (CWnd* pSite = GetSite()) {
      if (HMENU hMenu = ::GetSystemMenu(pSite->GetSafeHwnd(), FALSE)) {
        char szText[256] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(nId), szText, sizeof(szText), MF_BYCOMMAND);
        strTip = szText;
        const int nTab = strTip.Find('\t');
        if (nTab != -1) strTip = strTip.Left(nTab);
      }
    }
    pButton->SetTooltip(strTip);
    pButton->SetCaption("");
    pButton->SetDescription("");
  } else if (!bShown) {
    m_pControls->Remove(pButton);
    return;
  }
  const int nSide = rcHeader.Height();
  pButton->SetRect(CRect(rcHeader.right - nSide, rcHeader.top, rcHeader.right, rcHeader.bottom));
  rcHeader.right -= nSide;
  pButton->SetEnabled(bEnabled);
}

// ---- Non-client answers

int CKTRibbonBar::HitTestCaption(CPoint point) const {
  if (!m_pFrameHook || IsCustomizeMode()) return HTNOWHERE;
  CWnd* pSite = GetSite();
  const DWORD dwStyle = pSite && pSite->GetSafeHwnd() ? pSite->GetStyle() : 0;
  if (m_rcCaption.PtInRect(point) && !m_pControls->HitTest(point)) {
    if (m_pContextHeaders->HitTest(point)) return HTNOWHERE;
    if ((dwStyle & WS_THICKFRAME) && !(dwStyle & WS_MAXIMIZE) && point.y < m_rcCaption.top + kSizingEdge)
      return HTTOP;
    const BOOL bPlainButton = !m_pSystemButton || m_pSystemButton->GetStyle() != ktButtonAutomatic;
    if ((dwStyle & WS_SYSMENU) && point.x < ::GetSystemMetrics(SM_CXSMICON) + kSystemMenuExtent && bPlainButton)
      return HTSYSMENU;
    return HTCAPTION;
  }
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  if (m_bTabsVisible && m_pControlTab && pPainter && pPainter->IsFlatFrame() && m_rcTabControl.PtInRect(point) &&
      !m_pControlTab->HitTest(point) && !m_pControlTab->HitTestNavigateButton(point, FALSE))
    return HTCAPTION;
  return HTNOWHERE;
}

BOOL CKTRibbonBar::OnCaptionLButtonDown(int nHit, CPoint point) {
  if (nHit == HTNOWHERE) return FALSE;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return TRUE;
  CKTSelfReference hold(this);
  const HWND hWndSite = pSite->GetSafeHwnd();
  CKTCommandBars::ClosePopups(GetCommandBars());
  Redraw(nullptr, FALSE);
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  if (nHit == HTSYSMENU) {
    CPoint ptMenu(m_rcCaption.left, m_rcCaption.bottom);
    ClientToScreen(&ptMenu);
    ::SendMessage(hWndSite, kShowSystemMenu, reinterpret_cast<WPARAM>(hWndSite), MAKELPARAM(ptMenu.x, ptMenu.y));
  } else if (nHit == HTCAPTION) {
    ::DefWindowProc(hWndSite, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
  } else if (nHit >= HTSIZEFIRST && nHit <= HTSIZELAST && !(::GetWindowLong(hWndSite, GWL_STYLE) & WS_MAXIMIZE)) {
    ::DefWindowProc(hWndSite, WM_NCLBUTTONDOWN, static_cast<WPARAM>(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
  }
  return TRUE;
}

BOOL CKTRibbonBar::OnCaptionLButtonDblClk(int nHit, CPoint point) {
  if (nHit == HTNOWHERE && m_pFrameHook && !IsCustomizeMode() && m_pContextHeaders->HitTest(point)) nHit = HTCAPTION;
  if (nHit != HTCAPTION && nHit != HTSYSMENU) return FALSE;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return TRUE;
  CKTSelfReference hold(this);
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  ::DefWindowProc(pSite->GetSafeHwnd(), WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(nHit),
                  MAKELPARAM(ptScreen.x, ptScreen.y));
  return TRUE;
}

BOOL CKTRibbonBar::OnCaptionRButtonUp(int nHit, CPoint point) {
  if (nHit != HTCAPTION && nHit != HTSYSMENU) return FALSE;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return TRUE;
  CKTSelfReference hold(this);
  const HWND hWndSite = pSite->GetSafeHwnd();
  CKTCommandBars::ClosePopups(GetCommandBars());
  Redraw(nullptr, FALSE);
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  ::SendMessage(hWndSite, kShowSystemMenu, reinterpret_cast<WPARAM>(hWndSite), MAKELPARAM(ptScreen.x, ptScreen.y));
  return TRUE;
}

BOOL CKTRibbonBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  const int nHit = HitTestCaption(pt);
  CWnd* pSite = GetSite();
  if (nHit >= HTSIZEFIRST && nHit <= HTSIZELAST && pSite && pSite->GetSafeHwnd()) {
    pSite->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pSite->GetSafeHwnd()), MAKELPARAM(nHit, message));
    return TRUE;
  }
  return CKTMenuBar::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CKTRibbonBar::OnNcHitTest(CPoint point) {
  if (IsDwmEnabled()) {
    CWnd* pSite = GetSite();
    LRESULT lResult = HTNOWHERE;
    if (pSite && pSite->GetSafeHwnd())
      CKTWinDwmWrapper::DefWindowProc(pSite->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y), &lResult);
    if (lResult == HTMINBUTTON || lResult == HTMAXBUTTON || lResult == HTCLOSE || lResult == HTHELP)
      return HTTRANSPARENT;
  }
  return CKTMenuBar::OnNcHitTest(point);
}
