// Where a popup bar goes and how its rows stand: the direction taken from
// the owner control, the fit against the monitor's work area, the menu-row
// and toolbar layouts, the rarely used commands behind the expand row, the
// window of rows of a cut popup, re-layout while open, and the drawing the
// popup adds to the bar's (scroll arrows, tear-off and resize grippers).
#include <algorithm>

#include "toolkit/commandbars/popup_bar_internal.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// A device context of the bar's window (the screen's without one) with the
// bar's font selected.
class LayoutDC {
 public:
  // The initialisers run in the order the members are declared, so the window is known before its
  // device context is fetched, and the font is selected last into a context that already exists.
  // Reordering the members would break this.
  explicit LayoutDC(CKTCommandBar* pBar)
      : m_hWnd(pBar->GetSafeHwnd()),
        m_hDC(::GetDC(m_hWnd)),
        m_font(CDC::FromHandle(m_hDC), pBar->GetPaintManager()->GetCommandBarFont(pBar)) {}
  ~LayoutDC() { ::ReleaseDC(m_hWnd, m_hDC); }
  // A copy would hand the same device context to ReleaseDC twice.
  LayoutDC(const LayoutDC&) = delete;
  LayoutDC& operator=(const LayoutDC&) = delete;
  CDC* operator->() const { return CDC::FromHandle(m_hDC); }
  operator CDC*() const { return CDC::FromHandle(m_hDC); }

 private:
  HWND m_hWnd;
  HDC m_hDC;
  CKTFontDC m_font;
};

// True only for a real overlap: rectangles that merely share an edge, or of which one is empty, do
// not meet.
BOOL Meets(const CRect& a, const CRect& b) {
  CRect rc;
  return rc.IntersectRect(a, b);
}

}  // namespace

// ---- Direction

void CKTPopupBar::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  if (m_pControlPopup) m_pControlPopup->AdjustExcludeRect(rc, bVertical);
}

// Gives the owner control's rectangle in screen coordinates, built by the same steps as in
// UpdatePopupDirection. A combo box on a bar that is not a popup keeps its plain rectangle; other
// owners go through AdjustExcludeRect. The owner must be set, which FitVertically checks before it
// calls.
CRect CKTPopupBar::GetOwnerExcludeRect(BOOL bVertical) const {
  CRect rc = m_pControlPopup->GetRect();
  CKTCommandBar* pParent = m_pControlPopup->GetParent();
  const BOOL bCombo = m_pControlPopup->GetType() == ktControlComboBox && !pParent->IsPopupBar();
  if (!bCombo) const_cast<CKTPopupBar*>(this)->AdjustExcludeRect(rc, bVertical);
  if (pParent->GetSafeHwnd()) pParent->ClientToScreen(&rc);
  return rc;
}

// Works out the three values that FitPopupRect starts from: the flags, the owner rectangle the
// popup must not cover, and the starting point. Without an owner or its bar the earlier values
// stay as they are.
void CKTPopupBar::UpdatePopupDirection() {
  if (!m_pControlPopup) return;
  CKTCommandBar* pParent = m_pControlPopup->GetParent();
  if (!pParent) return;
  // The || binds tighter than the ?:, so either the control's own flag or a right-to-left layout
  // is enough to start out leftwards.
  DWORD dwFlags = (m_pControlPopup->GetFlags() & kKTControlFlagPopupLeft) || IsLayoutRTL() ? KT_POPUP_LEFT : 0;
  const int nParentPosition = pParent->GetPosition();
  const BOOL bParentPopupType = pParent->GetType() == ktBarTypePopup;
  CKTPopupBar* pParentPopup = DYNAMIC_DOWNCAST(CKTPopupBar, pParent);
  if ((pParent->GetFlags() & kKTBarFlagPopupBelow) && nParentPosition == ktBarPopup) {
    dwFlags |= KT_POPUP_BELOW;
  } else if (nParentPosition == ktBarRight) {
    dwFlags = KT_POPUP_LEFT;
  } else if (nParentPosition == ktBarLeft || nParentPosition == ktBarPopup ||
             (nParentPosition == ktBarFloating && bParentPopupType)) {
    // A submenu goes on in the direction of its parent. FitHorizontally changes the parent's flags
    // when it flips the parent at a screen edge, so a chain that once turned left keeps turning
    // left and does not cover its parents.
    if (pParentPopup && (pParentPopup->GetPopupFlags() & KT_POPUP_LEFT)) dwFlags = KT_POPUP_LEFT;
  } else {
    dwFlags |= KT_POPUP_BELOW;
  }
  CRect rc = m_pControlPopup->GetRect();
  if (m_pControlPopup->GetType() == ktControlComboBox && !pParent->IsPopupBar()) {
    dwFlags |= KT_POPUP_BELOW;
  } else {
    const BOOL bVertical = nParentPosition == ktBarLeft || nParentPosition == ktBarRight ||
                           nParentPosition == ktBarPopup || (bParentPopupType && nParentPosition == ktBarFloating);
    AdjustExcludeRect(rc, bVertical);
  }
  if (pParent->GetSafeHwnd()) pParent->ClientToScreen(&rc);
  m_dwPopupFlags = dwFlags;
  m_rcExclude = rc;
  // The point is on the right even for a popup that opens to the left; FitHorizontally then works
  // out x afresh from the exclude rectangle.
  m_ptPopup = (dwFlags & KT_POPUP_BELOW) ? CPoint(rc.left, rc.bottom) : CPoint(rc.right, rc.top);
}

// ---- Fit against the work area

CRect CKTPopupBar::FitPopupRect(CPoint pt, CSize size) {
  CKTMonitorHelper* pMonitors = GetMonitorHelper();
  CRect rcWork, rcMonitor;
  // With no owner rectangle the monitor is chosen by the point, otherwise by the rectangle, so
  // that a popup stays on the monitor its owner is on.
  if (m_rcExclude.IsRectEmpty()) {
    rcWork = pMonitors->GetWorkArea(pt);
    rcMonitor = pMonitors->GetScreenArea(pt);
    // A point on the monitor but outside its work area, such as on the taskbar, would otherwise
    // push the popup away from where it was asked for; the whole monitor is used instead.
    if (rcMonitor.PtInRect(pt) && !rcWork.PtInRect(pt)) rcWork = rcMonitor;
  } else {
    rcWork = pMonitors->GetWorkArea(&m_rcExclude);
    rcMonitor = pMonitors->GetScreenArea(&m_rcExclude);
    if (!Meets(m_rcExclude, rcWork) && Meets(m_rcExclude, rcMonitor)) rcWork = rcMonitor;
  }
  int x = pt.x, y = pt.y, cx = size.cx, cy = size.cy;
  // The vertical fit comes first because it may clear KT_POPUP_BELOW and replace the exclude
  // rectangle, and the horizontal fit reads both.
  const BOOL bCut = FitVertically(rcWork, x, y, cx, cy);
  FitHorizontally(rcWork, x, cx);
  // Only a menu popup that lost height gets scroll arrows; a toolbar popup is cut without them.
  m_bScrolling = bCut && m_nType == ktBarTypePopup && m_nPosition == ktBarPopup;
  if (m_bScrolling) {
    m_nFirstVisible = 0;
    CSize szFinal(cx, cy);
    // The final size is passed in because the window has not been given it yet, so GetWindowRect
    // would still report the old one. There is nothing to redraw before the window is moved.
    AdjustScrolling(&szFinal, FALSE, FALSE);
  }
  return CRect(x, y, x + cx, y + cy);
}

// Changes the position and size in place and returns TRUE if the popup lost height and some rows
// may not fit. It may also clear KT_POPUP_BELOW and lay the popup out again in a wrapped form.
BOOL CKTPopupBar::FitVertically(const CRect& rcWork, int& x, int& y, int& cx, int& cy) {
  const int nBottom = rcWork.bottom - kKTWorkAreaBottomGap;
  CKTCommandBars* pCommandBars = GetCommandBars();
  const BOOL bWrap = (pCommandBars && pCommandBars->GetCommandBarsOptions()->bWrapLargePopups) || m_bWrappedLayout;
  BOOL bCut = FALSE;
  if (m_nMaxHeight > 0 && cy > m_nMaxHeight) {
    cy = m_nMaxHeight;
    bCut = TRUE;
  }
  const BOOL bPointPopup = m_rcExclude.Height() == 0;
  if (bPointPopup) {
    // The point marks the bottom edge here, so the popup is moved up by its own height before any
    // test.
    if (m_dwPopupFlags & KT_POPUP_BOTTOM) y -= cy;
    if (y > nBottom) {
      y -= cy;
      return bCut;
    }
  }
  if (y + cy > nBottom) {
    if (bPointPopup) {
      // From the upper half the popup is pushed up just until its bottom meets the limit; from the
      // lower half it ends at the point. With a work area from 0 to 1000 and a height of 700, a
      // point at 400 gives y 300, while a point at 600 gives -100, which the clamp below turns
      // into 0.
      if (y < (nBottom - rcWork.top) / 2) y = nBottom;
      y -= cy;
    } else if (m_dwPopupFlags & KT_POPUP_BELOW) {
      // The second choice for a drop-down is above its owner, taken only if the full height fits
      // there.
      const int yAbove = m_rcExclude.top - cy;
      if (yAbove >= rcWork.top) {
        y = yAbove;
      } else if (bWrap && m_pControlPopup) {
        // A popup that may wrap is not cut: it moves beside its owner, where it can use the full
        // height. The exclude rectangle is taken again as for a vertical bar, and x is set here
        // only for the rightward case, since FitHorizontally computes the leftward one.
        m_dwPopupFlags &= ~static_cast<DWORD>(KT_POPUP_BELOW);
        if (!(m_pControlPopup->GetType() == ktControlComboBox && !m_pControlPopup->GetParent()->IsPopupBar()))
          m_rcExclude = GetOwnerExcludeRect(TRUE);
        y = nBottom - cy;
        if (!(m_dwPopupFlags & KT_POPUP_LEFT)) x = m_rcExclude.right;
      } else {
        bCut = TRUE;
        // Neither side holds the popup, so it takes the side with more room and is cut to it. In a
        // work area from 0 to 1000, an owner at 600 to 620 has its middle at 610, past 500, and
        // leaves 600 above; an owner at 100 to 120 leaves 880 below.
        if ((m_rcExclude.top + m_rcExclude.bottom) / 2 > (nBottom - rcWork.top) / 2) {
          cy = m_rcExclude.top - rcWork.top;
          y = rcWork.top;
        } else {
          cy = nBottom - m_rcExclude.bottom;
          y = m_rcExclude.bottom;
        }
      }
    } else {
      // A popup beside its owner may slide up freely, since it does not cover the owner by doing
      // so.
      y = nBottom - cy;
    }
  }
  if (y < rcWork.top) y = rcWork.top;
  // Being at the top and still too tall means that moving cannot help any more; what is left is to
  // cut the popup or to wrap it.
  if (y + cy > nBottom && y == rcWork.top) {
    if (!bWrap) {
      cy = nBottom - y;
      bCut = TRUE;
    } else if (m_nType == ktBarTypePopup && !m_bWrappedLayout) {
      // The non-zero length asks for a layout within the available height, and both dimensions are
      // taken over because wrapping may also change the width. A popup that is already wrapped is
      // not laid out a second time.
      CSize size = CalcDynamicLayout(nBottom - rcWork.top, 0);
      cx = size.cx;
      cy = size.cy;
    }
  }
  return bCut;
}

void CKTPopupBar::FitHorizontally(const CRect& rcWork, int& x, int cx) {
  const BOOL bExcludeWidth = m_rcExclude.Width() > 0;
  // This is an exact comparison: with these two flags and no others, the right edges of popup and
  // owner are lined up. Any other leftward popup ends where its owner, or the point, begins.
  if (m_dwPopupFlags == (KT_POPUP_LEFT | KT_POPUP_BELOW) && bExcludeWidth)
    x = m_rcExclude.right - cx;
  else if (m_dwPopupFlags & KT_POPUP_LEFT)
    x = bExcludeWidth ? m_rcExclude.left - cx : x - cx;
  if (x + cx > rcWork.right) {
    if (!bExcludeWidth) {
      if (x > rcWork.right)
        x -= cx;
      else
        x = rcWork.right - cx;
    } else {
      // A drop-down only slides back to the work area's edge, but a popup beside its owner changes
      // sides. With an owner at 1700 to 1800, a width of 200 and a right limit of 1920, x goes
      // from 1800 to 1500. The flag is stored so that submenus follow.
      x = ((m_dwPopupFlags & KT_POPUP_BELOW) ? rcWork.right : m_rcExclude.left) - cx;
      m_dwPopupFlags |= KT_POPUP_LEFT;
    }
    // If the popup does not fit on the left either, its left part is kept in view. As x is then no
    // longer below the limit, the next block does not flip it back.
    x = std::max(x, static_cast<int>(rcWork.left));
  }
  if (x < rcWork.left) {
    if (bExcludeWidth) {
      // The mirror case: a popup that ran out of room on the left goes to the right of its owner,
      // and the flag is cleared so that submenus open rightwards too.
      x = (m_dwPopupFlags & KT_POPUP_BELOW) ? rcWork.left : m_rcExclude.right;
      m_dwPopupFlags &= ~static_cast<DWORD>(KT_POPUP_LEFT);
    } else if (m_dwPopupFlags & KT_POPUP_LEFT) {
      x = rcWork.left;
      m_dwPopupFlags &= ~static_cast<DWORD>(KT_POPUP_LEFT);
    }
  }
}

// ---- Layout

CRect CKTPopupBar::GetBorders() {
  if (m_nType == ktBarTypeNormal) return m_rcBorders;
  return GetPaintManager()->GetCommandBarBorders(this);
}

// Controls that belong to another bar are skipped. The layout takes the resize mode from this
// gallery and TrackResize changes the size of the same one, so both must search in the same way.
// Gives null if there is no visible gallery.
CKTControl* CKTPopupBar::FindFirstGallery() const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetParent() == this && pControl->GetType() == ktControlGallery && pControl->IsVisible())
      return pControl;
  }
  return nullptr;
}

// Adds the tear-off gripper to the top border, so rows start below it. The gripper is measured by
// a drawing call with drawing turned off. CalcDynamicLayout and AdjustScrolling share this method
// so that they agree on where the first row stands.
CRect CKTPopupBar::GetLayoutBorders(CDC* pDC, int& nTearOffHeight) {
  CRect rcBorders = GetBorders();
  nTearOffHeight = 0;
  if (m_bTearOffPopup) {
    nTearOffHeight = GetPaintManager()->DrawTearOffGripper(pDC, CRect(0, 0, 0, 0), FALSE, FALSE).cy;
    rcBorders.top += nTearOffHeight;
  }
  return rcBorders;
}

// A length of 0 is the full pass, which also refreshes the state of the controls. FitVertically
// calls again with a height limit and then relies on the state left by that first pass.
CSize CKTPopupBar::CalcDynamicLayout(int nLength, DWORD) {
  // While this is set, OnRecalcLayout and ResizeInPlace return at once, so a change of the
  // controls made during the layout cannot start another one inside it.
  m_bInLayout = TRUE;
  LayoutDC dc(this);
  CKTPaintManager* pPaintManager = GetPaintManager();
  int nTearOffHeight = 0;
  CRect rcBorders = GetLayoutBorders(dc, nTearOffHeight);
  CSize size(0, 0);
  // Cleared on each pass, since IsResizeGripperHit would otherwise go on answering for a gripper
  // that is gone.
  m_rcResizeGripper.SetRectEmpty();
  if (m_nType == ktBarTypeNormal) {
    UpdateShortcuts();
    m_pControls->CalcDynamicSize(size, dc, m_nWidthLimit, KT_LAYOUT_WRAPGROUPS | KT_LAYOUT_COMMIT | 0x02,
                                 rcBorders);
  } else {
    CKTControl* pGallery = FindFirstGallery();
    m_nResizeMode = pGallery ? pGallery->IsCustomizeResizeAllow() : 0;
    int nGripperHeight = 0;
    if (m_nResizeMode) nGripperHeight = m_nResizeMode == 2 ? kKTResizeGripperHeightOnly : kKTResizeGripperBoth;
    // The gripper and the expand row are counted as bottom border, so the rows are laid out above
    // them. With a theme border of 2, an expand row of 16 and a total height of 200, the border is
    // 18 and the row goes from 182 to 198.
    rcBorders.bottom += nGripperHeight;
    if (nLength == 0) {
      for (int i = 0; i < GetControlCount(); ++i) {
        CKTControl* pControl = GetControl(i);
        if (pControl->GetParent() == this) pControl->OnCalcDynamicSize(0);
      }
      UpdateExpandingState();
      UpdateShortcuts();
    }
    CKTControl* pExpand = FindExpandButton();
    int nRowHeight = 0;
    if (m_bShowExpandRow) {
      if (!pExpand) pExpand = m_pControls->AddControl(new CControlExpandButton, KT_ID_POPUP_EXPAND, "", -1, TRUE);
      nRowHeight = pPaintManager->DrawSpecialControl(dc, kKTSpecialExpandRow, pExpand, this, FALSE, nullptr).cy;
      rcBorders.bottom += nRowHeight;
    }
    // Hidden during the measuring so that it is not also counted as an ordinary row. It is shown
    // again below only if the expand row is wanted.
    if (pExpand) pExpand->SetHideFlags(pExpand->GetHideFlags() | KT_HIDE_HIDDEN);
    m_pControls->CalcPopupSize(size, dc, nLength, m_nWidthLimit, rcBorders);
    const int nLine = size.cy - rcBorders.bottom;
    if (m_bShowExpandRow && pExpand) {
      pExpand->SetHideFlags(pExpand->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_HIDDEN));
      pExpand->SetRect(CRect(rcBorders.left, nLine, size.cx - rcBorders.right, nLine + nRowHeight));
    }
    if (m_nResizeMode)
      m_rcResizeGripper.SetRect(rcBorders.left, nLine, size.cx - rcBorders.right, nLine + nGripperHeight);
  }
  // The top border already includes the gripper's height, so subtracting it gives the gripper's
  // own top: a border of 3 and a gripper of 8 give a strip from 3 to 11.
  if (m_bTearOffPopup)
    m_rcTearOffGripper.SetRect(rcBorders.left, rcBorders.top - nTearOffHeight, size.cx - rcBorders.right,
                               rcBorders.top);
  else
    m_rcTearOffGripper.SetRectEmpty();
  m_bInLayout = FALSE;
  return size;
}

// Decides which commands are hidden as rarely used and whether the expand row appears. It takes
// two passes, because whether anything may be hidden is known only after every control has been
// looked at.
void CKTPopupBar::UpdateExpandingState() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  if (pCommandBars->GetCommandBarsOptions()->AlwaysShowFullMenus) {
    for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->SetRarelyUsed(FALSE);
    m_bExpanded = TRUE;
    m_bShowExpandRow = FALSE;
    return;
  }
  m_bShowExpandRow = FALSE;
  // These are the two hide flags this class sets itself, here and in AdjustScrolling. They are
  // handed to IsVisible so that the result of an earlier pass does not decide this one.
  const DWORD dwIgnore = KT_HIDE_RARELY_USED | KT_HIDE_SCROLL;
  BOOL bShownCommand = FALSE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetParent() != this) continue;
    if (pCommandBars->IsControlHidden(pControl)) {
      pControl->SetRarelyUsed(pControl->IsVisible(dwIgnore));
    } else {
      pControl->SetRarelyUsed(FALSE);
      if (pControl->GetID() != KT_ID_POPUP_EXPAND && pControl->IsVisible(dwIgnore)) bShownCommand = TRUE;
    }
  }
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetParent() != this) continue;
    pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_RARELY_USED));
    // Rare commands are hidden only if some other command stays in view, or the menu would consist
    // of nothing but the expand row. With two rare commands out of five, two are hidden and the
    // row appears; with all five rare, all are shown without it.
    if (!m_bExpanded && bShownCommand && pControl->IsRarelyUsed()) {
      pControl->SetHideFlags(pControl->GetHideFlags() | KT_HIDE_RARELY_USED);
      m_bShowExpandRow = TRUE;
    }
  }
}

// ---- Scrolling

void CKTPopupBar::AdjustScrolling(LPSIZE lpSize, BOOL bFromBottom, BOOL bRedraw) {
  CSize size(0, 0);
  if (lpSize) {
    size = *lpSize;
  } else if (m_hWnd) {
    CRect rc;
    GetWindowRect(&rc);
    size = rc.Size();
  }
  // An empty rectangle means that there is no arrow: drawing and mouse handling both test for it.
  m_scrollBottom.rc.SetRectEmpty();
  m_scrollTop.rc.SetRectEmpty();
  LayoutDC dc(this);
  CKTPaintManager* pPaintManager = GetPaintManager();
  int nTearOffHeight = 0;
  CRect rcBorders = GetLayoutBorders(dc, nTearOffHeight);
  const int nGripperHeight =
      m_nResizeMode ? (m_nResizeMode == 2 ? kKTResizeGripperHeightOnly : kKTResizeGripperBoth) : 0;
  rcBorders.bottom += nGripperHeight;
  CKTControl* pExpand = nullptr;
  int nRowHeight = 0;
  if (m_bShowExpandRow) {
    pExpand = FindExpandButton();
    if (!pExpand) pExpand = m_pControls->AddControl(new CControlExpandButton, KT_ID_POPUP_EXPAND, "", -1, TRUE);
    nRowHeight = pPaintManager->DrawSpecialControl(dc, kKTSpecialExpandRow, pExpand, this, FALSE, nullptr).cy;
    rcBorders.bottom += nRowHeight;
    pExpand->SetHideFlags(pExpand->GetHideFlags() | KT_HIDE_HIDDEN);
  }
  const int nSeparator = pPaintManager->DrawCommandBarSeparator(dc, this, nullptr, FALSE).cy;
  const int nCount = GetControlCount();
  // The expand row has a fixed place under the rows, so it must neither scroll nor be given the
  // scroll flag.
  auto isOwn = [this](CKTControl* pControl) { return pControl->GetParent() == this && pControl != FindExpandButton(); };
  if (!bFromBottom) {
    // An arrow standing in for one single row would save nothing, so that row is shown instead.
    if (m_nFirstVisible == 1) m_nFirstVisible = 0;
    int y = rcBorders.top;
    if (m_nFirstVisible != 0) {
      m_scrollTop.rc.SetRect(rcBorders.left, y, size.cx - rcBorders.right, y + kKTScrollArrowHeight);
      y += kKTScrollArrowHeight;
    }
    for (int i = 0; i < m_nFirstVisible && i < nCount; ++i) {
      CKTControl* pControl = GetControl(i);
      if (isOwn(pControl)) pControl->SetHideFlags(pControl->GetHideFlags() | KT_HIDE_SCROLL);
    }
    int nStop = nCount;
    BOOL bFirstPlaced = TRUE;
    for (int i = m_nFirstVisible; i < nCount; ++i) {
      CKTControl* pControl = GetControl(i);
      if (!isOwn(pControl)) continue;
      // The flag has to go before the visibility test, or a row scrolled out earlier would never
      // come back.
      pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_SCROLL));
      if (!pControl->IsVisible()) continue;
      int yTop = y + (pControl->GetBeginGroup() && !bFirstPlaced ? nSeparator : 0);
      const int h = pControl->GetRect().Height();
      // Room for the lower arrow is kept free even when it may not be needed. With a height of
      // 200, a bottom border of 2, an arrow of 12 and rows of 20 starting at 2, the limit is 186:
      // nine rows end at 182 and the tenth is left out.
      if (!bFirstPlaced && yTop + h > size.cy - rcBorders.bottom - kKTScrollArrowHeight) {
        nStop = i;
        break;
      }
      CRect rc(rcBorders.left, yTop, size.cx - rcBorders.right, yTop + h);
      // The first row is placed in any case, so that there is something to scroll; if it is taller
      // than the room, it is cut at the bottom border.
      if (bFirstPlaced && yTop + h > size.cy - rcBorders.bottom) rc.bottom = size.cy - rcBorders.bottom;
      pControl->SetRect(rc);
      y = rc.bottom;
      bFirstPlaced = FALSE;
    }
    for (int i = nStop; i < nCount; ++i) {
      CKTControl* pControl = GetControl(i);
      if (isOwn(pControl)) pControl->SetHideFlags(pControl->GetHideFlags() | KT_HIDE_SCROLL);
    }
    m_nEndVisible = nStop;
    if (m_nEndVisible != nCount)
      m_scrollBottom.rc.SetRect(rcBorders.left, size.cy - rcBorders.bottom - kKTScrollArrowHeight,
                                size.cx - rcBorders.right, size.cy - rcBorders.bottom);
  } else {
    // The same rule as at the top: a single row left below is shown rather than replaced by an
    // arrow.
    if (m_nEndVisible == nCount - 1) m_nEndVisible = nCount;
    m_nEndVisible = std::min(m_nEndVisible, nCount);
    int nBottomEdge = size.cy - rcBorders.bottom;
    if (m_nEndVisible < nCount) {
      m_scrollBottom.rc.SetRect(rcBorders.left, nBottomEdge - kKTScrollArrowHeight, size.cx - rcBorders.right,
                                nBottomEdge);
      nBottomEdge -= kKTScrollArrowHeight;
    }
    for (int i = m_nEndVisible; i < nCount; ++i) {
      CKTControl* pControl = GetControl(i);
      if (isOwn(pControl)) pControl->SetHideFlags(pControl->GetHideFlags() | KT_HIDE_SCROLL);
    }
    // Stays -1 if the rows reach the start of the list, which makes m_nFirstVisible 0 and leaves
    // out the upper arrow.
    int nStop = -1;
    for (int i = m_nEndVisible - 1; i >= 0; --i) {
      CKTControl* pControl = GetControl(i);
      if (!isOwn(pControl)) continue;
      pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_SCROLL));
      if (!pControl->IsVisible()) continue;
      const int h = pControl->GetRect().Height();
      if (nBottomEdge - h < kKTScrollArrowHeight + rcBorders.top) {
        nStop = i;
        break;
      }
      pControl->SetRect(CRect(rcBorders.left, nBottomEdge - h, size.cx - rcBorders.right, nBottomEdge));
      nBottomEdge -= h;
      // The separator stands above the row that begins a group, so going upwards its room is taken
      // after that row has been placed.
      if (pControl->GetBeginGroup()) nBottomEdge -= nSeparator;
    }
    for (int i = nStop; i >= 0; --i) {
      CKTControl* pControl = GetControl(i);
      if (isOwn(pControl)) pControl->SetHideFlags(pControl->GetHideFlags() | KT_HIDE_SCROLL);
    }
    m_nFirstVisible = nStop + 1;
    if (nStop >= 0)
      m_scrollTop.rc.SetRect(rcBorders.left, rcBorders.top, size.cx - rcBorders.right,
                             rcBorders.top + kKTScrollArrowHeight);
  }
  const int nLine = size.cy - rcBorders.bottom;
  if (pExpand) {
    pExpand->SetHideFlags(pExpand->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_HIDDEN));
    pExpand->SetRect(CRect(rcBorders.left, nLine, size.cx - rcBorders.right, nLine + nRowHeight));
  }
  if (m_bTearOffPopup)
    m_rcTearOffGripper.SetRect(rcBorders.left, rcBorders.top - nTearOffHeight, size.cx - rcBorders.right,
                               rcBorders.top);
  if (m_nResizeMode)
    m_rcResizeGripper.SetRect(rcBorders.left, nLine, size.cx - rcBorders.right, nLine + nGripperHeight);
  if (bRedraw) Redraw(nullptr, TRUE);
}

// ---- Re-layout while open

void CKTPopupBar::OnRecalcLayout() {
  // Only a popup that is open and tracking is laid out again; one not yet shown gets its layout
  // when it opens.
  if (m_bInLayout || !m_hWnd || !m_nTrackingMode) return;
  CKTSelfReference hold(this);
  UpdateShortcuts();
  // The fit changes the flags and the exclude rectangle, so they are derived again from the owner
  // each time; otherwise a flip made for the old size would still count for the new one.
  UpdatePopupDirection();
  CSize size = CalcDynamicLayout(0, 0);
  CRect rcNew = FitPopupRect(m_ptPopup, size);
  CRect rcOld;
  GetWindowRect(&rcOld);
  if (!m_bAnimateExpansion && rcNew == rcOld) {
    Redraw(nullptr, TRUE);
    return;
  }
  CKTPaintManager* pPaintManager = GetPaintManager();
  // The shadow belongs to the old rectangle, so it is taken away before the move and set again
  // once the window has its new size and region.
  if (pPaintManager->GetShadowManager()) pPaintManager->GetShadowManager()->RemoveShadow(this);
  if (m_bAnimateExpansion) GetMenuSoundPlayer()->PlaySystemSound(KT_MENU_SOUND_POPUP);
  SetWindowPos(nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  pPaintManager->SetCommandBarRegion(this);
  SetShadows();
  if (m_pControlPopup) m_pControlPopup->UpdateShadow();
  Redraw(nullptr, TRUE);
  m_bAnimateExpansion = FALSE;
}

void CKTPopupBar::OnControlsChanged() {
  CKTCommandBar::OnControlsChanged();
  // Both are indexes into the old set of controls and could now point at a different one, so they
  // are dropped before the new layout.
  m_nSelected = -1;
  m_nPopuped = -1;
  OnRecalcLayout();
}

// Resizes the popup without choosing its place again: the top left corner stays put, or the top
// right one in a right-to-left layout, so the popup does not jump while TrackResize drags it. For
// example, a right-to-left popup at 500 to 700 that grows to 260 goes to 440 to 700.
void CKTPopupBar::ResizeInPlace() {
  if (m_bInLayout || !m_hWnd || !m_nTrackingMode) return;
  CSize size = CalcDynamicLayout(0, 0);
  CRect rcOld;
  GetWindowRect(&rcOld);
  CRect rcNew(rcOld.left, rcOld.top, rcOld.left + size.cx, rcOld.top + size.cy);
  if (IsLayoutRTL()) rcNew.SetRect(rcOld.right - size.cx, rcOld.top, rcOld.right, rcOld.top + size.cy);
  if (rcNew != rcOld) {
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    SetWindowPos(nullptr, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    CKTPaintManager* pPaintManager = GetPaintManager();
    // The old region was removed before the move, as it would have clipped the part that was
    // added; the new one can only be made for the new size.
    pPaintManager->SetCommandBarRegion(this);
    if (pPaintManager->GetShadowManager())
      pPaintManager->GetShadowManager()->GetShadowList()->OffsetShadows(this, rcNew.Width() - rcOld.Width(),
                                                       rcNew.Height() - rcOld.Height());
  }
  Redraw(nullptr, TRUE);
}

// ---- Drawing

void CKTPopupBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  // The base class draws first, so the arrows and grippers end up on top of the background.
  CKTCommandBar::DrawCommandBar(pDC, rcClipBox);
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (m_bScrolling) {
    const COLORREF clrArrow = GetColorManager()->GetColor(COLOR_BTNTEXT);
    if (!m_scrollBottom.rc.IsRectEmpty()) {
      CPoint c = m_scrollBottom.rc.CenterPoint();
      CKTPaintManager::Triangle(pDC, CPoint(c.x - 3, c.y), CPoint(c.x + 3, c.y), CPoint(c.x, c.y + 3), clrArrow);
    }
    if (!m_scrollTop.rc.IsRectEmpty()) {
      CPoint c = m_scrollTop.rc.CenterPoint();
      CKTPaintManager::Triangle(pDC, CPoint(c.x - 3, c.y), CPoint(c.x + 3, c.y), CPoint(c.x, c.y - 3), clrArrow);
    }
  }
  if (m_bTearOffPopup && GetControlCount() > 0)
    pPaintManager->DrawTearOffGripper(pDC, m_rcTearOffGripper, m_bTearOffHot, TRUE);
  if (!m_rcResizeGripper.IsRectEmpty() && m_nResizeMode)
    pPaintManager->DrawPopupResizeGripper(pDC, m_rcResizeGripper, m_nResizeMode);
}
