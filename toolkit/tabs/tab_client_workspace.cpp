// A group's tab-manager slots (each asks the client), and the strip window
// that hosts the one workspace without grouping.
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/tabs/tab_client_internal.h"
#include "toolkit/themes/paint_manager.h"

namespace kttabclient {

// Deletes a workspace of either kind through its virtual destructor. A strip window is destroyed
// first, while the object is still whole, so the messages of its destruction reach a complete
// CSingleWorkspace. Null passes through harmlessly.
void DeleteWorkspace(CKTTabClientWnd::CWorkspace* pWorkspace) {
  if (auto* pSingle = dynamic_cast<CKTTabClientWnd::CSingleWorkspace*>(pWorkspace)) {
    if (pSingle->m_hWnd) pSingle->DestroyWindow();
  }
  delete pWorkspace;
}

}  // namespace kttabclient

CKTTabClientWnd::CWorkspace::~CWorkspace() = default;

// A group has no layout of its own to redo: the client places all of them together. While the
// client is updating, the request is only recorded in m_bRepositionPending, so many tab changes in
// one update don't each cause a layout.
void CKTTabClientWnd::CWorkspace::Reposition() {
  if (!m_pClient) return;
  if (m_pClient->m_bInUpdate) {
    m_pClient->m_bRepositionPending = TRUE;
    return;
  }
  m_pClient->Reposition();
}

DWORD_PTR CKTTabClientWnd::CWorkspace::GetItemIcon(const CKTTabManagerItem* pItem) const {
  return m_pClient ? (DWORD_PTR)m_pClient->GetItemIcon(pItem) : 0;
}

COLORREF CKTTabClientWnd::CWorkspace::GetItemColor(const CKTTabManagerItem* pItem) const {
  // (COLORREF)-1 means the client has no colour to give, or there is no client; the tab manager's
  // own choice then applies.
  COLORREF clr = m_pClient ? m_pClient->GetItemColor(pItem) : (COLORREF)-1;
  if (clr != (COLORREF)-1) return clr;
  return CKTTabManager::GetItemColor(pItem);
}

CString CKTTabClientWnd::CWorkspace::GetItemTooltip(const CKTTabManagerItem* pItem) const {
  return m_pClient ? m_pClient->GetItemTooltip(pItem) : CKTTabManager::GetItemTooltip(pItem);
}

// With the new-window tab at index 3, selecting it selects index 2 instead. If it is the only tab,
// at index 0, the selection becomes null.
void CKTTabClientWnd::CWorkspace::SetSelectedItem(CKTTabManagerItem* pItem) {
  // The new-window tab is never the selected one: the tab before it is.
  if (pItem && pItem == m_pNewWindowItem) pItem = pItem->GetIndex() > 0 ? GetItem(pItem->GetIndex() - 1) : nullptr;
  CKTTabManager::SetSelectedItem(pItem);
}

CKTTabPaintManager* CKTTabClientWnd::CWorkspace::GetPaintManager() const {
  ASSERT(m_pClient);  // a workspace is linked before it lays out
  return m_pClient->m_pPaintManager;
}

void CKTTabClientWnd::CWorkspace::RedrawControl(LPCRECT lpRect, BOOL) {
  // The handle test matters: InvalidateRect with a null window would redraw every window on the
  // screen. A null lpRect is fine and invalidates the whole client area.
  if (!m_pClient || m_pClient->m_bInUpdate || !m_pClient->m_hWnd) return;
  ::InvalidateRect(m_pClient->m_hWnd, lpRect, FALSE);
}

BOOL CKTTabClientWnd::CWorkspace::IsAllowReorder() const { return m_pClient && m_pClient->m_bAllowReorder; }

// The setting is stored in the client, so changing it through one group changes it for every
// group.
void CKTTabClientWnd::CWorkspace::SetAllowReorder(BOOL bAllow) {
  if (m_pClient) m_pClient->m_bAllowReorder = bAllow;
}

BOOL CKTTabClientWnd::CWorkspace::IsStaticFrame() const {
  return GetPaintManager()->m_bStaticFrame && !m_pClient->m_bGrouping;
}

// The result tells whether the tab has an icon, and with bDraw FALSE nothing is drawn. TRUE does
// not promise a picture: when no image is found the icon's place simply stays blank.
BOOL CKTTabClientWnd::CWorkspace::DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw,
                                           CSize& szIcon) const {
  // Tested before m_bShowIcons, so the new-window tab has its icon even when icons are turned off
  // for the others.
  if (pItem && pItem == m_pNewWindowItem) {
    if (!bDraw) return TRUE;
    CKTImageManagerIcon* pIcon = ::GetImageManager()->GetImage(m_pClient->m_nNewWindowCommand, kttabclient::kIconSize);
    if (pIcon) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
    return TRUE;
  }
  if (!GetPaintManager()->m_bShowIcons) return FALSE;
  if (!pItem) return TRUE;
  if (!bDraw) return TRUE;
  // Image index -1 means the tab uses its window's own HICON, got from the client; another index
  // is an id looked up in the image manager.
  if (pItem->GetImageIndex() == -1) {
    HICON hIcon = m_pClient->GetItemIcon(pItem);
    if (hIcon) ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
    return TRUE;
  }
  CKTImageManagerIcon* pIcon = ::GetImageManager()->GetImage((UINT)pItem->GetImageIndex(), kttabclient::kIconSize);
  if (pIcon) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
  return TRUE;
}

// Paints only when both the client's applied theme and the command bars' current theme are Visual
// Studio 2008; otherwise it returns FALSE with nothing drawn.
BOOL CKTTabClientWnd::CWorkspace::DrawParentBackground(CDC* pDC, CRect rc) {
  if (!m_pClient || m_pClient->m_nAppliedTheme != ktThemeVisualStudio2008) return FALSE;
  CKTCommandBars* pBars = m_pClient->GetCommandBars();
  CKTPaintManager* pPaint = pBars ? pBars->GetPaintManager() : nullptr;
  if (!pPaint || pPaint->GetCurrentTheme() != ktThemeVisualStudio2008) return FALSE;
  CRect rcFrame;
  m_pClient->m_pFrame->GetWindowRect(rcFrame);
  int nHalfScreen = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
  // The fill is at least half a screen wide. With a full-screen width of 1920, a 700 pixel frame
  // gives 960 and a 1200 pixel frame gives 1200.
  int nWidth = rcFrame.Width() > nHalfScreen ? rcFrame.Width() : nHalfScreen;
  CPoint ptLeft = rcFrame.TopLeft();
  HWND hWnd = GetWindow();
  // The fill starts at the frame's left edge, in the coordinates of the window being drawn. If the
  // frame begins 30 pixels left of that window, x is -30, and rcClip limits the painting to rc.
  if (hWnd) ::ScreenToClient(hWnd, &ptLeft);
  CRect rcFill(ptLeft.x, rc.top, ptLeft.x + nWidth, rc.bottom);
  CRect rcClip = rc;
  CKTPaintManager::GradientFill(pDC, rcFill, pPaint->GetPaletteColor(kttabclient::kWorkspaceBackgroundColor),
                                pPaint->GetPaletteColor(kttabclient::kWorkspaceBackgroundColor), TRUE, rcClip);
  return TRUE;
}

CKTMarkupContext* CKTTabClientWnd::CWorkspace::GetMarkupContext() const {
  return m_pClient ? m_pClient->m_pMarkupContext : nullptr;
}

BOOL CKTTabClientWnd::CWorkspace::OnBeforeItemClick(CKTTabManagerItem* pItem) {
  return m_pClient ? m_pClient->OnBeforeItemClick(pItem) : TRUE;
}

BOOL CKTTabClientWnd::CWorkspace::IsMouseLocked() const {
  CKTMouseManager* pMouse = GetThreadMouseManager();
  return pMouse && pMouse->GetTopTracked() != nullptr;
}

HWND CKTTabClientWnd::CWorkspace::GetWindow() const { return m_pClient ? m_pClient->m_hWnd : nullptr; }

void CKTTabClientWnd::CWorkspace::AddNewWindowItem() {
  // Calling this again is harmless: a group gets at most one new-window tab, and none while the
  // client has the option off.
  if (m_pNewWindowItem || !m_pClient || !m_pClient->m_bNewWindowTab) return;
  m_pNewWindowItem = AddItem(GetItemCount());
  m_pNewWindowItem->SetClosable(FALSE);
  m_pNewWindowItem->GetNavigateButtons().RemoveAll();
}

// With three window tabs and a new-window tab, the real count is 3, so the moved tab goes in at
// index 3 and the new-window tab shifts to 4. The colour is read before the insertion and set
// again after it.
void CKTTabClientWnd::CWorkspace::InsertMovedItem(CKTTabManagerItem* pItem) {
  COLORREF clr = pItem->GetStoredColor();
  AddItem(GetRealItemCount(), pItem);
  pItem->SetColor(clr);
}

// ---- The strip window

BEGIN_MESSAGE_MAP(CKTTabClientWnd::CSingleWorkspace, CWnd)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CKTTabClientWnd::CSingleWorkspace::~CSingleWorkspace() {
  // Covers deletion that did not go through DeleteWorkspace; after that function the handle is
  // already null.
  if (m_hWnd) DestroyWindow();
}

// The inherited version invalidates the MDI client window, but these tabs are drawn in the strip's
// own window.
void CKTTabClientWnd::CSingleWorkspace::RedrawControl(LPCRECT lpRect, BOOL) {
  if (!m_hWnd || (m_pClient && m_pClient->m_bInUpdate)) return;
  InvalidateRect(lpRect, FALSE);
}

INT_PTR CKTTabClientWnd::CSingleWorkspace::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  return const_cast<CSingleWorkspace*>(this)->PerformToolHitTest(m_hWnd, point, pTI);
}

LRESULT CKTTabClientWnd::CSingleWorkspace::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pClient && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    // The tooltip context sees each mouse message before its handler does. The message then goes
    // on as usual, whatever the context made of it.
    MSG msg = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
    m_pClient->m_pToolTipContext->FilterToolTipMessage(this, &msg);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Windows sends a double-click message in place of the second press, so without this a quick
// second click would be lost.
void CKTTabClientWnd::CSingleWorkspace::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CKTTabClientWnd::CSingleWorkspace::OnLButtonDown(UINT, CPoint point) {
  // Both flags are set before PerformClick, so code that the click runs already finds them set.
  if (m_pClient) m_pClient->m_bClickPending = m_pClient->m_bRefreshSuspended = TRUE;
  PerformClick(m_hWnd, point);
}

void CKTTabClientWnd::CSingleWorkspace::PaintInto(CDC* pDC) {
  CRect rc;
  CWnd::GetClientRect(rc);
  GetPaintManager()->DrawTabControl(this, pDC, rc);
}

// The MDI client's rectangle in this window, which the strip leaves alone.
static CRect ClientHole(HWND hWndStrip, HWND hWndClient) {
  CRect rc(0, 0, 0, 0);
  // A missing or hidden client gives an empty rectangle, which OnPaint takes to mean that nothing
  // is to be cut out.
  if (!hWndClient || !::IsWindowVisible(hWndClient)) return rc;
  ::GetWindowRect(hWndClient, rc);
  ::MapWindowPoints(nullptr, hWndStrip, (LPPOINT)&rc, 2);
  return rc;
}

void CKTTabClientWnd::CSingleWorkspace::OnPaint() {
  CPaintDC dc(this);
  CRect rcHole = ClientHole(m_hWnd, m_pClient ? m_pClient->m_hWnd : nullptr);
  if (!rcHole.IsRectEmpty()) dc.ExcludeClipRect(rcHole);
  CRect rc;
  CWnd::GetClientRect(rc);
  // The buffer is declared after dc and so is destroyed before it, while the paint DC is still
  // valid. It is a separate DC with its own clip region, hence the second exclusion of the hole.
  CKTBufferDC buffer(dc.m_hDC, rc);
  if (!rcHole.IsRectEmpty()) buffer.ExcludeClipRect(rcHole);
  PaintInto(&buffer);
}

LRESULT CKTTabClientWnd::CSingleWorkspace::OnPrintClient(WPARAM wParam, LPARAM) {
  CDC* pDC = CDC::FromHandle((HDC)wParam);
  // Draws the full strip straight into the caller's DC, without the buffer or the hole that
  // OnPaint uses.
  PaintInto(pDC);
  return TRUE;
}

// Reporting the background as erased avoids flicker, since OnPaint draws the strip through a
// buffer.
BOOL CKTTabClientWnd::CSingleWorkspace::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTTabClientWnd::CSingleWorkspace::OnMouseMove(UINT, CPoint point) { PerformMouseMove(m_hWnd, point); }

// The point (-1, -1) is outside the client area, so no tab lies under it and hover highlighting
// can end.
void CKTTabClientWnd::CSingleWorkspace::OnMouseLeave() { PerformMouseMove(m_hWnd, CPoint(-1, -1)); }

// The base handler is not called, so a right press that gets this far has no default processing.
void CKTTabClientWnd::CSingleWorkspace::OnRButtonDown(UINT, CPoint) {}

BOOL CKTTabClientWnd::CSingleWorkspace::PreTranslateMessage(MSG* pMsg) {
  // The frame is asked before the press is dispatched. A non-zero answer ends it here, so
  // OnLButtonDown never runs and no tab is clicked. The point in lParam is still in the strip's
  // client coordinates.
  if (kttabclient::IsForwardedPress(pMsg->message) && pMsg->hwnd == m_hWnd) {
    HWND hWndFrame = ::GetParent(m_hWnd);
    if (hWndFrame && ::SendMessage(hWndFrame, WM_KT_TABMOUSEPRESS, pMsg->message, pMsg->lParam)) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
