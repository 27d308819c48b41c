// What a drag shows: the inverted outline on the screen (only the
// difference between the old and the new shape is inverted), the
// translucent preview and tab-marker windows, and live floating, where the
// node floats at once and its frame follows the cursor. Also the loop's
// set-up and tear-down of the screen lock.
#include "toolkit/docking/docking_context.h"

#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_sticker_wnd.h"

namespace {

constexpr int kOutlineWidth = 4;
// The tab of an attach outline: its inset from the left, its largest
// depth and width.
constexpr int kTabInset = 5;
constexpr int kTabMaxDepth = 20;
constexpr int kTabMaxWidth = 50;
// The preview windows' constant alpha.
constexpr BYTE kPreviewAlpha = 100;
// The caption of a group lies this much deeper than the theme's caption
// height.
constexpr int kCaptionExtra = 3;

const char kAlphaWndClass[] = "KTDockingPaneContextAlphaWnd";

// The class is registered once per module: later calls find it by name and return. It has no
// background brush, since OnPaint covers the whole client area.
void RegisterAlphaClass() {
  WNDCLASSA wc{};
  HINSTANCE hInstance = AfxGetInstanceHandle();
  if (::GetClassInfoA(hInstance, kAlphaWndClass, &wc)) return;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kAlphaWndClass;
  AfxRegisterClass(&wc);
}

// Every paint message the thread has waiting, so that the screen is
// current before it is locked.
void DispatchPendingPaints() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    // GetMessage hands over WM_QUIT whatever the filter, so a quit is posted again for the outer
    // loop instead of being lost here.
    if (!::GetMessageA(&msg, nullptr, WM_PAINT, WM_PAINT)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

// ---- The translucent windows ----

BEGIN_MESSAGE_MAP(CKTDockingPaneContextAlphaWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CKTDockingPaneContextAlphaWnd::CreateAlphaWnd(CWnd* pParent, const CRect& rc, CKTDockingPaneContext* pContext) {
  if (GetSafeHwnd()) return TRUE;
  RegisterAlphaClass();
  if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kAlphaWndClass, "", WS_POPUP, rc, pParent, 0))
    return FALSE;
  // A layered window stays invisible until its attributes are set. The colour key of 0 has no
  // effect because only LWA_ALPHA is passed; an alpha of 100 out of 255 is about 39 percent
  // opaque.
  if (CKTDockingPaneContext::LayeredAttributesProc pfn = pContext ? pContext->GetLayeredAttributesProc() : nullptr)
    pfn(GetSafeHwnd(), 0, kPreviewAlpha, LWA_ALPHA);
  return TRUE;
}

BOOL CKTDockingPaneContextAlphaWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTDockingPaneContextAlphaWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, ::GetSysColor(COLOR_HIGHLIGHT));
}

// ---- Shapes ----

void CKTDockingPaneContext::OutlineRegion(CRgn& rgn, const CRect& rc) {
  // The region passed in must not hold a handle yet, as it is created here. The frame is the
  // rectangle less its inside; one that is 8 pixels or less in either direction has no inside and
  // stays solid.
  rgn.CreateRectRgnIndirect(rc);
  CRect rcInner = rc;
  rcInner.DeflateRect(kOutlineWidth, kOutlineWidth);
  if (rcInner.IsRectEmpty()) return;
  CRgn inner;
  inner.CreateRectRgnIndirect(rcInner);
  rgn.CombineRgn(&rgn, &inner, RGN_DIFF);
}

void CKTDockingPaneContext::TabOutlineRegion(CRgn& rgn, const CRect& rc) {
  // For a rectangle (0, 0, 200, 100), h is 20 and w is 50: the body is (0, 0, 200, 80) and the tab
  // (5, 76, 55, 100). The tab starts one outline width above the body's bottom, so that the two
  // frames share a strip.
  const int h = std::min(rc.Height() / 2, kTabMaxDepth);
  const int w = std::min(rc.Width() - kTabInset, kTabMaxWidth);
  const CRect rcBody(rc.left, rc.top, rc.right, rc.bottom - h);
  const CRect rcTab(rc.left + kTabInset, rc.bottom - h - kOutlineWidth, rc.left + kTabInset + w, rc.bottom);
  OutlineRegion(rgn, rcBody);
  CRgn tab;
  OutlineRegion(tab, rcTab);
  rgn.CombineRgn(&rgn, &tab, RGN_OR);
  CRect rcJoint;
  if (!rcJoint.IntersectRect(rcBody, rcTab)) return;
  // In the shared strip the body's bottom border and the tab's top border coincide. Removing it
  // without the tab's side borders, (9, 76, 51, 80) in the example above, opens the body into the
  // tab and leaves one continuous outline.
  rcJoint.DeflateRect(kOutlineWidth, 0);
  if (rcJoint.IsRectEmpty()) return;
  CRgn joint;
  joint.CreateRectRgnIndirect(rcJoint);
  rgn.CombineRgn(&rgn, &joint, RGN_XOR);
}

// ---- The screen lock ----

void CKTDockingPaneContext::LockDesktop() {
  DispatchPendingPaints();
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  DWORD dwFlags = DCX_WINDOW | DCX_CACHE;
  // Only a DC with this flag can draw while the desktop is locked, so it is asked for just when
  // the lock succeeded.
  if (pDesktop->LockWindowUpdate()) dwFlags |= DCX_LOCKWINDOWUPDATE;
  m_pDC = pDesktop->GetDCEx(nullptr, dwFlags);
}

void CKTDockingPaneContext::UnlockDesktop() {
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  pDesktop->UnlockWindowUpdate();
  if (m_pDC) pDesktop->ReleaseDC(m_pDC);
  m_pDC = nullptr;
}

void CKTDockingPaneContext::InitLoop() {
  m_rcLast.SetRectEmpty();
  m_bLastAttach = FALSE;
  m_pStickerTarget = nullptr;
  m_rcStickerTarget.SetRectEmpty();
  m_bLive = FALSE;
  // The alpha windows need a screen that still updates, so only the outline takes the lock.
  // m_bUseAlpha must therefore be settled before this call.
  if (m_bUseAlpha) return;
  LockDesktop();
}

void CKTDockingPaneContext::CancelLoop() {
  if (CWnd* pSite = GetSiteFrame(); pSite && ::GetCapture() == pSite->GetSafeHwnd()) ::ReleaseCapture();
  if (m_bUseAlpha) {
    if (m_wndPreview.GetSafeHwnd()) m_wndPreview.DestroyWindow();
    if (m_wndTabMarker.GetSafeHwnd()) m_wndTabMarker.DestroyWindow();
    DestroyStickers();
    for (auto& entry : m_regions) delete entry.second;
    m_regions.clear();
    return;
  }
  if (m_bLive) return;  // live floating let go of the screen already
  // The outline has to be inverted back while the DC still exists. This call may itself switch to
  // live floating and unlock; the second UnlockDesktop then finds m_pDC null and releases nothing.
  DrawFocusRect(TRUE);
  UnlockDesktop();
}

// ---- Showing the drop ----

void CKTDockingPaneContext::DrawFocusRect(BOOL bRemove) {
  // The node floats live only while there is no target and floating is allowed; otherwise the drop
  // is merely previewed.
  const BOOL bLiveMove = m_pManager->m_bLiveFloatingDrag && !m_pTarget && m_bCanFloat && !m_bAttach &&
                         !m_rcDrag.IsRectEmpty();
  if (bLiveMove) {
    if (m_wndPreview.GetSafeHwnd()) m_wndPreview.DestroyWindow();
    if (m_wndTabMarker.GetSafeHwnd()) m_wndTabMarker.DestroyWindow();
    // First step of live floating: the outline is erased and the screen unlocked, because a
    // floating frame could not show its moves on a locked desktop.
    if (!m_bUseAlpha && !m_bLive) {
      DrawOutline(CRect(0, 0, 0, 0), TRUE);
      UnlockDesktop();
    }
    m_bLive = TRUE;
    if (!bRemove) MoveLive();
    // Set after MoveLive, which compares the old value with m_rcDrag to skip a move that changes
    // nothing.
    m_rcLast = m_rcDrag;
    m_bLastAttach = FALSE;
    return;
  }
  if (m_bLive) {
    if (!m_bUseAlpha) LockDesktop();
    m_bLive = FALSE;
    // Nothing is inverted on the screen after live floating. With the old rectangle kept,
    // DrawOutline would "erase" an outline that is not there and so leave one behind.
    m_rcLast.SetRectEmpty();
    m_bLastAttach = FALSE;
  }
  CRect rcShow = m_pTarget ? m_rcPreview : m_rcDrag;
  if (!m_pTarget && !m_bCanFloat) rcShow.SetRectEmpty();
  if (m_bUseAlpha)
    DrawAlphaPreview(rcShow);
  else
    DrawOutline(rcShow, bRemove);
}

void CKTDockingPaneContext::DrawAlphaPreview(CRect rcShow) {
  CWnd* pSite = GetSiteFrame();
  m_rcLast = rcShow;
  // The marker is made or destroyed only when the attach state changes. It starts hidden and empty
  // and gets its place below.
  if (m_bAttach != m_bLastAttach) {
    if (m_bAttach)
      m_wndTabMarker.CreateAlphaWnd(pSite, CRect(0, 0, 0, 0), this);
    else if (m_wndTabMarker.GetSafeHwnd())
      m_wndTabMarker.DestroyWindow();
    m_bLastAttach = m_bAttach;
  }
  const UINT nShow = SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
  if (m_bAttach) {
    const int h = std::min(rcShow.Height() / 2, kTabMaxDepth);
    const int w = std::min(rcShow.Width() - kTabInset, kTabMaxWidth);
    CRect rcMarker;
    CKTDockingPanePaintManager* pTheme = m_pManager->GetPaintManager();
    const BOOL bTabsOnTop = pTheme->GetPanelPaintManager() && pTheme->GetPanelPaintManager()->GetPosition() == 0;
    if (bTabsOnTop && m_pTarget && m_pTarget->GetType() == KTNodeTabbedContainer) {
      int y = rcShow.top;
      if (static_cast<CKTDockingPaneTabbedContainer*>(m_pTarget)->HasCaption())
        y += pTheme->GetCaptionHeight() + kCaptionExtra;
      // The marker goes under the caption and the preview starts below the marker. With rcShow.top
      // at 100 and a theme caption height of 17, y is 120 and, for h of 20, the preview begins at
      // 140.
      rcMarker = CRect(rcShow.left + kTabInset, y, rcShow.left + kTabInset + w, y + h);
      rcShow.top = rcMarker.bottom;
    } else {
      rcMarker = CRect(rcShow.left + kTabInset, rcShow.bottom - h, rcShow.left + kTabInset + w, rcShow.bottom);
      rcShow.bottom -= h;
    }
    if (m_wndTabMarker.GetSafeHwnd())
      m_wndTabMarker.SetWindowPos(nullptr, rcMarker.left, rcMarker.top, rcMarker.Width(), rcMarker.Height(), nShow);
  }
  if (m_wndPreview.GetSafeHwnd()) {
    CRect rcWnd;
    m_wndPreview.GetWindowRect(&rcWnd);
    // A preview of another size is made anew; one that only moved keeps its window.
    if (rcWnd.Size() != rcShow.Size()) m_wndPreview.DestroyWindow();
  }
  if (!m_wndPreview.GetSafeHwnd()) m_wndPreview.CreateAlphaWnd(pSite, rcShow, this);
  if (m_wndPreview.GetSafeHwnd()) {
    m_wndPreview.SetWindowPos(nullptr, rcShow.left, rcShow.top, rcShow.Width(), rcShow.Height(), nShow);
    m_wndPreview.UpdateWindow();
  }
  if (m_wndTabMarker.GetSafeHwnd()) m_wndTabMarker.UpdateWindow();
}

void CKTDockingPaneContext::DrawOutline(CRect rcShow, BOOL bRemove) {
  if (!m_pDC) return;
  CRgn rgnNew, rgnOld;
  if (bRemove || rcShow.IsRectEmpty())
    rgnNew.CreateRectRgn(0, 0, 0, 0);
  else if (m_bAttach)
    TabOutlineRegion(rgnNew, rcShow);
  else
    OutlineRegion(rgnNew, rcShow);
  if (m_rcLast.IsRectEmpty())
    rgnOld.CreateRectRgn(0, 0, 0, 0);
  else if (m_bLastAttach)
    TabOutlineRegion(rgnOld, m_rcLast);
  else
    OutlineRegion(rgnOld, m_rcLast);
  CRgn rgnChange;
  rgnChange.CreateRectRgn(0, 0, 0, 0);
  // Inverting a pixel twice restores it, so only pixels in exactly one of the two shapes are
  // touched. When a 100 by 100 outline moves from x 0 to x 10, most of its top border stays as it
  // is, while the old left border is inverted back and the new one inverted.
  rgnChange.CombineRgn(&rgnNew, &rgnOld, RGN_XOR);
  m_pDC->SelectClipRgn(&rgnChange);
  CRect rcBox;
  m_pDC->GetClipBox(&rcBox);
  if (!rcBox.IsRectEmpty()) {
    // The halftone brush belongs to MFC: it is selected out again but not deleted.
    CBrush* pOld = m_pDC->SelectObject(CDC::GetHalftoneBrush());
    m_pDC->PatBlt(rcBox.left, rcBox.top, rcBox.Width(), rcBox.Height(), PATINVERT);
    m_pDC->SelectObject(pOld);
  }
  m_pDC->SelectClipRgn(nullptr);
  if (bRemove || rcShow.IsRectEmpty()) {
    m_rcLast.SetRectEmpty();
    m_bLastAttach = FALSE;
  } else {
    // Rectangle and shape together record what is inverted on the screen, so the next call can
    // rebuild exactly that region.
    m_rcLast = rcShow;
    m_bLastAttach = m_bAttach;
  }
}

// ---- Live floating ----

void CKTDockingPaneContext::MoveLive() {
  if (!m_pNode) return;
  // Once FloatPane has made a frame, m_pNode is its top pane. When that is a splitter container,
  // later steps come here and just move the existing window.
  if (m_pNode->GetType() == KTNodeSplitterContainer) {
    auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(m_pNode->FindAncestorOfType(KTNodeFloatingFrame));
    if (pFrame && m_rcDrag != m_rcLast) {
      pFrame->SetFrameRect(m_rcDrag);
      if (CWnd* pWnd = pFrame->GetWnd()) pWnd->MoveWindow(m_rcDrag, TRUE);
    }
    return;
  }
  std::vector<CKTDockingPaneBase*> nodes;
  m_pNode->FindNodes(KTNodePane, nodes);
  std::vector<CKTDockingPane*> panes;
  for (CKTDockingPaneBase* p : nodes) {
    panes.push_back(static_cast<CKTDockingPane*>(p));
    // The references keep the panes alive while floating rearranges the nodes; each is released
    // after its own notification.
    panes.back()->InternalAddRef();
  }
  CRect rc = m_rcDrag;
  // A top of -15 moves the rectangle down by 15, to 0, with its height unchanged.
  if (rc.top < 0) rc.OffsetRect(0, -rc.top);
  CKTDockingPaneBase* pOld = m_pNode;
  CKTDockingPaneMiniWnd* pFrame = m_pManager->FloatPane(pOld, rc);
  m_pManager->RecalcFrameLayout(nullptr, FALSE);
  if (pFrame) {
    pFrame->RecalcLayout();
    m_pNode = pFrame->GetTopPane();
  }
  for (CKTDockingPane* pPane : panes) {
    m_pManager->NotifyAction(KTActionFloated, pPane, pFrame);
    pPane->InternalRelease();
  }
  // Let the frames paint before the next step; mouse and keys stay queued
  // for the loop.
  MSG msg;
  if (::PeekMessageA(&msg, nullptr, 0, WM_KEYFIRST - 1, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  // The drag runs its own loop, so the thread's idle work is run by hand here.
  if (CWinThread* pThread = AfxGetThread()) pThread->OnIdle(0);
}
