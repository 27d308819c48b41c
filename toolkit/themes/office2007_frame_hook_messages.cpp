// The frame hook's message rules, tested in this order. "Default" is the
// window procedure the window had before it was hooked, with the current
// message; the caption case is a frame that draws its own caption without
// the composition frame.
#include <algorithm>

#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/office2007_frame_hook_internal.h"

namespace {

// Decides, for each message of the hooked window, whether the hook answers it or passes it on.
// OnHookMessage first lets OnLockedMessage swallow messages the hook's own style changes cause,
// then dispatches to the handlers, which mostly run the window's previous procedure first and
// correct its result. Mouse moves, the hover timer and right-button releases share the hot button,
// and a change of it redraws the frame. The cached size links the size messages: a coming change
// suppresses one system-requested paint, and the size handler then paints the new frame.
constexpr int kHandled = 1;
constexpr int kPassed = 0;

}  // namespace

BOOL CKTOffice2007FrameHook::IsCaptionCase() const { return IsFrameDrawingCaption() && !m_bCompositionFrame; }

CPoint CKTOffice2007FrameHook::ToWindowPoint(LPARAM lParam) const {
  POINT pt = KTPointFromLParam(lParam);
  ScreenToWindowPoint(CWnd::FromHandle(m_hWndFrame), &pt);
  return pt;
}

// A case that breaks still reaches the two registered messages at the end, whose numbers are known
// only at run time and so cannot be case labels. A case that returns kPassed ends the search at
// once.
int CKTOffice2007FrameHook::OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  if (!m_bAttached) return kPassed;
  if (!m_bCompositionFrame && m_nLockCount > 0 && OnLockedMessage(nMessage, lParam)) return kHandled;

  switch (nMessage) {
    case WM_WINDOWPOSCHANGING: {
      const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
      // cx and cy mean nothing under SWP_NOSIZE, so that flag is tested first. A real size change
      // of a top-level window, say 800x600 to 810x600, makes the next WM_NCPAINT draw nothing;
      // OnSizeOrStyle paints the frame once the new size is in place.
      if (!(pPos->flags & SWP_NOSIZE) && (pPos->cx != m_szCached.cx || pPos->cy != m_szCached.cy) &&
          !(GetStyle() & WS_CHILD))
        m_nSkipPaint = 1;
      return kPassed;
    }
    case WM_WINDOWPOSCHANGED:
      // Setting a window region sends position messages of its own; the busy flag keeps them from
      // starting another region update here.
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) && !m_bRegionBusy)
        UpdateFrameRegion();
      return kPassed;
    case WM_SIZE:
    case WM_STYLECHANGED:
      OnSizeOrStyle(nMessage, wParam);
      return kPassed;
    case WM_NCRBUTTONUP:
      if (!IsCaptionCase() || wParam != HTCAPTION) break;
      // The hot look is dropped before the menu opens, because the menu takes the mouse and the
      // button would stay lit beneath it.
      if (m_pHotButton) {
        m_pHotButton = nullptr;
        RedrawFrame();
      }
      ::SendMessage(m_hWndFrame, kKTPopupSystemMenu, reinterpret_cast<WPARAM>(m_hWndFrame), lParam);
      return kHandled;
    case WM_NCLBUTTONDOWN: {
      if (!IsCaptionCase()) break;
      const CPoint pt = ToWindowPoint(lParam);
      // A press on a painted button is swallowed so that the system does not start its own caption
      // tracking; a press elsewhere is passed on, which keeps dragging and sizing working.
      if (CKTControl* pButton = HitTestCaptionButton(pt.x, pt.y)) {
        TrackCaptionButton(pButton);
        return kHandled;
      }
      return kPassed;
    }
    case WM_NCMOUSEMOVE: {
      if (!IsCaptionCase()) break;
      const CPoint pt = ToWindowPoint(lParam);
      CKTControl* pButton = HitTestCaptionButton(pt.x, pt.y);
      // Redrawing only on a change avoids a repaint for each mouse move. The timer is needed
      // because no further non-client move arrives once the mouse has left the window; going
      // straight from one button to another just restarts it under the same id.
      if (pButton != m_pHotButton) {
        m_pHotButton = pButton;
        RedrawFrame();
        if (m_pHotButton)
          ::SetTimer(m_hWndFrame, KT_FRAME_HOOK_HOVER_TIMER, kKTHoverPollPeriod, nullptr);
        else
          ::KillTimer(m_hWndFrame, KT_FRAME_HOOK_HOVER_TIMER);
      }
      return kPassed;
    }
    case WM_TIMER:
      return OnTimer(wParam) ? kHandled : kPassed;
    case WM_NCHITTEST:
      // The ribbon case has to come before the composition test, since OnRibbonNcHitTest has a
      // composition branch of its own.
      if (!IsFrameDrawingCaption()) {
        OnRibbonNcHitTest(wParam, lParam, lResult);
        return kHandled;
      }
      // A frame under the composition frame: the system answers.
      if (m_bCompositionFrame) return kPassed;
      OnNcHitTest(lParam, lResult);
      return kHandled;
    case WM_SETTEXT:
      // Default runs first so that the new text is stored before the caption is drawn from it, and
      // so that the frame covers what the system painted.
      lResult = GetHookManager()->Default();
      if (IsFrameDrawingCaption())
        RedrawFrame();
      else
        RecalcFrameLayout();
      return kHandled;
    case WM_NCACTIVATE:
      if (m_bCompositionFrame) break;
      // A hidden window has nothing to repaint, so only the activity is recorded and the message
      // goes on unchanged.
      if (!(GetStyle() & WS_VISIBLE)) {
        m_bActive = ComputeActive(wParam);
        return kPassed;
      }
      OnNcActivate(wParam, lParam, lResult);
      return kHandled;
    case kKTDwmCompositionChanged: {
      const BOOL bComposition =
          s_bAllowComposition && !(GetStyle() & WS_CHILD) && CKTWinDwmWrapper::IsCompositionEnabled();
      if (bComposition != m_bCompositionFrame) {
        m_bCompositionFrame = bComposition;
        ::SetWindowRgn(m_hWndFrame, nullptr, TRUE);
        // Without composition the hook draws the frame again, so the system's caption styles must
        // go before FrameChanged. The flag is already updated by then, because the rules here read
        // it.
        if (!bComposition) StripSystemFrameStyle();
        FrameChanged();
      }
      return kPassed;
    }
    case WM_NCCALCSIZE:
      // While the lock is held the size calculation is passed on and the hook's borders are not
      // applied.
      if (m_nLockCount > 0) break;
      OnNcCalcSize(wParam, lParam, lResult);
      return kHandled;
    case WM_GETMINMAXINFO:
      if (m_bCompositionFrame) break;
      OnGetMinMaxInfo(lParam, lResult);
      return kHandled;
    case WM_SYSCOMMAND:
      if (m_bCompositionFrame || wParam != SC_MINIMIZE || !(GetStyle() & WS_CHILD)) break;
      lResult = GetHookManager()->Default();
      RedrawFrame();
      return kHandled;
    case WM_NCPAINT:
      if (m_bCompositionFrame) break;
      // Uses up the skip that WM_WINDOWPOSCHANGING set. The message still counts as handled, so
      // the system does not paint its own frame either.
      if (m_nSkipPaint > 0) {
        --m_nSkipPaint;
        return kHandled;
      }
      if (IsMDIMaximized()) return kHandled;
      RepositionCaptionButtons();
      RedrawFrame();
      return kHandled;
    case WM_PRINT:
      if (m_bCompositionFrame) break;
      // The window's own procedure paints the system's non-client parts
      // first; the frame goes over them, and the window is not asked again.
      lResult = GetHookManager()->Default();
      if (lParam & PRF_NONCLIENT) {
        if (CKTFramePaintManager* pFrame = GetFramePaintManager())
          pFrame->DrawFrame(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), this);
      }
      return kHandled;
    case WM_IDLEUPDATECMDUI:
      if (m_bRecalcPending) RecalcFrameLayout();
      return kPassed;
    default:
      break;
  }
  // The answer is the hook's own address, borrowed by the sender and of use only while the hook
  // lives.
  if (nMessage == GetFrameHookMessage()) {
    lResult = reinterpret_cast<LRESULT>(this);
    return kHandled;
  }
  if (nMessage == m_nQueryStateMessage) {
    lResult = 1;
    return kHandled;
  }
  return kPassed;
}

BOOL CKTOffice2007FrameHook::OnLockedMessage(UINT nMessage, LPARAM lParam) {
  switch (nMessage) {
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_WINDOWPOSCHANGED:
    case WM_NCPAINT:
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      // Clearing the flag in the sender's structure stops the system from recalculating the frame
      // for a style change that is only temporary.
      reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_FRAMECHANGED;
      return TRUE;
    default:
      return FALSE;
  }
}

void CKTOffice2007FrameHook::OnSizeOrStyle(UINT nMessage, WPARAM wParam) {
  CRect rc;
  ::GetWindowRect(m_hWndFrame, &rc);
  // The whole window rectangle is compared, not the client size WM_SIZE carries. A style change
  // goes through at an unchanged size too, with the region update forced, as the border and
  // buttons may differ.
  if (rc.Width() != m_szCached.cx || rc.Height() != m_szCached.cy || nMessage == WM_STYLECHANGED) {
    UpdateFrameRegion(rc.Width(), rc.Height(), nMessage == WM_STYLECHANGED);
    RepositionCaptionButtons();
    RedrawFrame();
  }
  // Dropping WS_MAXIMIZE from a minimized window sends WM_STYLECHANGED, which enters this method
  // again and lays the frame out for the new style.
  if (nMessage == WM_SIZE && wParam == SIZE_MINIMIZED && (GetStyle() & WS_MAXIMIZE))
    CWnd::FromHandle(m_hWndFrame)->ModifyStyle(WS_MAXIMIZE, 0);
}

BOOL CKTOffice2007FrameHook::OnTimer(WPARAM nIDEvent) {
  if (nIDEvent == KT_FRAME_HOOK_REPAIR_TIMER) {
    StripSystemFrameStyle();
    ::KillTimer(m_hWndFrame, KT_FRAME_HOOK_REPAIR_TIMER);
    return TRUE;
  }
  if (nIDEvent != KT_FRAME_HOOK_HOVER_TIMER || m_bCompositionFrame) return FALSE;
  // While a window of this thread holds the capture, as during a drag, the hot button is left
  // alone and polling goes on.
  if (::GetCapture()) return TRUE;
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToWindowPoint(CWnd::FromHandle(m_hWndFrame), &pt);
  if (!HitTestCaptionButton(pt.x, pt.y)) {
    if (m_pHotButton) {
      m_pHotButton = nullptr;
      RedrawFrame();
    }
    ::KillTimer(m_hWndFrame, KT_FRAME_HOOK_HOVER_TIMER);
  }
  return TRUE;
}

void CKTOffice2007FrameHook::OnNcHitTest(LPARAM lParam, LRESULT& lResult) {
  lResult = GetHookManager()->Default();
  // The system's buttons are not where the painted ones are, so its button codes become plain
  // caption before the hook's own buttons are tested.
  if (lResult == HTCLOSE || lResult == HTMINBUTTON || lResult == HTMAXBUTTON || lResult == HTHELP)
    lResult = HTCAPTION;
  const CPoint pt = ToWindowPoint(lParam);
  if (CKTControl* pButton = m_pCaptionButtons->HitTest(pt)) {
    lResult = pButton->GetHelpId();
  } else if (lResult == HTNOWHERE && pt.y < GetCaptionHeight()) {
    // With a small icon 16 wide, x from 0 to 22 gives the system menu if the window has one, and x
    // = 23 gives the caption.
    const BOOL bIcon = pt.x < ::GetSystemMetrics(SM_CXSMICON) + kKTSystemMenuExtent && (GetStyle() & WS_SYSMENU);
    lResult = bIcon ? HTSYSMENU : HTCAPTION;
  }
}

void CKTOffice2007FrameHook::OnRibbonNcHitTest(WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  lResult = GetHookManager()->Default();
  const CPoint pt = ToWindowPoint(lParam);
  if (m_bCompositionFrame) {
    // The composition manager is asked only within the caption height; its answer replaces
    // Default's, which otherwise stands.
    if (pt.y < GetCaptionHeight()) CKTWinDwmWrapper::DefWindowProc(m_hWndFrame, WM_NCHITTEST, wParam, lParam, &lResult);
    return;
  }
  // The last row of a sizable frame with a client edge sizes it downwards.
  const DWORD dwStyle = GetStyle();
  if ((GetExStyle() & WS_EX_CLIENTEDGE) && (dwStyle & WS_THICKFRAME) && !(dwStyle & WS_MINIMIZE) &&
      pt.y == m_szCached.cy - 1 && lResult == HTBORDER)
    lResult = HTBOTTOM;
}

BOOL CKTOffice2007FrameHook::ComputeActive(WPARAM wParam) const {
  BOOL bActive = wParam != 0;
  CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndFrame);
  if (pWnd && (pWnd->m_nFlags & WF_STAYACTIVE)) bActive = TRUE;
  // Tested last so that a disabled frame is inactive even with the stay-active flag.
  if (!::IsWindowEnabled(m_hWndFrame)) bActive = FALSE;
  return bActive;
}

void CKTOffice2007FrameHook::OnNcActivate(WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  const BOOL bActive = ComputeActive(wParam);
  // Taking WS_THICKFRAME off and putting it back sends style messages, and Default may ask for a
  // frame paint. The lock makes OnLockedMessage swallow them, so it must span both style changes.
  m_nLockCount = 1;
  CWnd* pWnd = CWnd::FromHandle(m_hWndFrame);
  const BOOL bThickFrame = (GetStyle() & WS_THICKFRAME) != 0;
  if (bThickFrame) pWnd->ModifyStyle(WS_THICKFRAME, 0);
  if (::IsWindowEnabled(m_hWndFrame))
    lResult = GetHookManager()->DefaultWithParams(bActive, 0);
  else
    lResult = GetHookManager()->DefaultWithParams(wParam, lParam);
  if (bThickFrame) pWnd->ModifyStyle(0, WS_THICKFRAME);
  m_nLockCount = 0;
  // The frame and ribbon are redrawn only when the activity really changes, so a stay-active frame
  // does not flicker when it loses activation.
  if (bActive != m_bActive) {
    m_bActive = bActive;
    RepositionCaptionButtons();
    RedrawFrame();
    RedrawRibbonBar();
  }
}

void CKTOffice2007FrameHook::OnNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  const RECT saved = *pRect;
  const DWORD dwStyle = GetStyle();
  if (m_bCompositionFrame) {
    lResult = GetHookManager()->Default();
    // Giving back the top edge makes the caption strip part of the client area, where the ribbon
    // draws it.
    if (!IsFrameDrawingCaption()) pRect->top = saved.top;
  } else {
    ::InflateRect(pRect, -m_nBorderWidth, -m_nBorderWidth);
    // The caption height already includes the border. With a border of 4 and a caption of 30, the
    // top moves 4 and then 26, which makes 30; when the ribbon draws the caption it moves only 4.
    if (IsFrameDrawingCaption()) pRect->top += GetCaptionHeight() - m_nBorderWidth;
    // Leaves a thinner bottom border beside the status bar: a border of 4 becomes 1, one of 8
    // becomes 5, and it never falls below 1.
    if (HasStatusBar() && !(dwStyle & WS_MAXIMIZE))
      pRect->bottom = saved.bottom - std::max<LONG>(saved.bottom - pRect->bottom - kKTStatusBarBorderReduction, 1);
  }
  // A maximized window covering the whole screen would keep an auto-hidden taskbar from sliding
  // out; one free row at the bottom lets the mouse reach it.
  if ((dwStyle & WS_MAXIMIZE) && !(dwStyle & WS_CHILD) && IsTaskbarAutoHidden()) pRect->bottom -= 1;
}

void CKTOffice2007FrameHook::OnGetMinMaxInfo(LPARAM lParam, LRESULT& lResult) {
  lResult = GetHookManager()->Default();
  MINMAXINFO* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
  // The default limits are only ever raised. With a caption of 30 and a border of 4 the height
  // limit is 34; with an edge of 2 and a button size of 22 the width limit is 3 * 34 + 4 + 22 =
  // 128.
  const int nHeight = GetCaptionHeight() + m_nBorderWidth;
  pInfo->ptMinTrackSize.x = std::max<LONG>(pInfo->ptMinTrackSize.x, 3 * nHeight + 2 * ::GetSystemMetrics(SM_CXEDGE) +
                                                                         ::GetSystemMetrics(SM_CYSIZE));
  pInfo->ptMinTrackSize.y = std::max<LONG>(pInfo->ptMinTrackSize.y, nHeight);
}
