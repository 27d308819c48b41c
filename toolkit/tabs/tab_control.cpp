// The tab control window: its construction, the tab-manager slots it fills
// (layout with a lock count, page windows, selection with the owner's veto,
// focus), and its message handlers.
#include "toolkit/tabs/tab_control.h"

#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"

namespace {

// Joins a window to the tab manager it inherits: mouse and key messages go to the manager's
// Perform methods, and the manager's slots are overridden here to act on the window and its pages.
// Reposition() is the centre, laying out the strip, moving the active page and invalidating the
// window, but it does nothing without a window or while the lock count is above zero. Selection
// changes pass through SetSelectedItem(), which asks the owner, swaps the page windows and reports
// the result. The control holds a reference to its paint manager, image manager and tooltip
// context and releases them at the end.
constexpr char kTabControlClass[] = "KTTabControl";
// The close button of the strip and of every tab.
constexpr int kCloseButtonId = 2;
// WM_QUERYUISTATE: focus cues hidden.
constexpr LRESULT kFocusCuesHidden = 0x1;
// WM_CHANGEUISTATE: clear the hide-focus flag.
constexpr WPARAM kShowFocusCues = 0x10002;

}  // namespace

BEGIN_MESSAGE_MAP(CKTTabControl, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CKTTabControl::CKTTabControl() {
  // Created first, because the next lines write through it and the inherited code reaches it
  // through GetPaintManager().
  m_pPaintManager = new CKTTabPaintManager;
  m_pPaintManager->DisableLunaColors(TRUE);
  m_pPaintManager->m_bNoPrefix = FALSE;
  SetAllowReorder(FALSE);
  m_pDropTarget = new CTabControlDropTarget(this);
  m_pImageManager = new CKTImageManager;
  m_pToolTipContext = new CKTToolTipContext;
  // Registers the fixed class name. Create() does not use it, but takes a name generated by
  // AfxRegisterWndClass().
  RegisterWndClass(AfxGetInstanceHandle(), kTabControlClass, CS_DBLCLKS);
}

CKTTabControl::~CKTTabControl() {
  // Tabs go first: their removal may ask the host to redraw.
  DeleteAllItems();
  // Released after the tabs, since DeleteAllItems() ends in Reposition(), which needs the paint
  // manager while a window exists.
  m_pPaintManager->InternalRelease();
  m_pImageManager->InternalRelease();
  m_pToolTipContext->InternalRelease();
  delete m_pDropTarget;
}

BOOL CKTTabControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CWnd::Create(lpszClass, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // Registering needs the window handle, so it waits until creation has succeeded.
  m_pDropTarget->Register(this);
  return TRUE;
}

CKTTabManagerItem* CKTTabControl::InsertItem(int nIndex, LPCTSTR lpszCaption, HWND hwndPage, int nImage,
                                             CKTTabManagerItem* pItem) {
  // With a null pItem, AddItem() makes the tab; an index outside the strip appends it.
  pItem = AddItem(nIndex, pItem);
  pItem->SetCaption(lpszCaption);
  pItem->SetHandle(hwndPage);
  if (pItem->GetImageIndex() != nImage) {
    pItem->SetImageIndex(nImage);
    Reposition();
  }
  // Pages stay hidden until selected. This must precede SetCurSel() below, or it would hide the
  // page just shown.
  if (hwndPage) ::ShowWindow(hwndPage, SW_HIDE);
  // The automatic selection happens for an index of exactly 0; a first tab added with -1 leaves
  // nothing selected. The handle must already be set, as SetSelectedItem() reads it.
  if (nIndex == 0 && !GetSelectedItem()) SetCurSel(0);
  return pItem;
}

void CKTTabControl::LockReposition(BOOL bLock) {
  // Locks nest: two locks need two unlocks, and layout runs when the count returns to 0. Calls
  // must be paired, because an extra unlock leaves -1 and the next lock then merely brings the
  // count to 0.
  m_nLockCount += bLock ? 1 : -1;
  if (m_nLockCount == 0) Reposition();
}

void CKTTabControl::SetImageManager(CKTImageManager* pImageManager) {
  if (pImageManager) {
    // The control takes over the caller's reference: it adds none of its own, yet releases the
    // manager on replacement or destruction.
    m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
  }
  Reposition();
}

void CKTTabControl::SetImageList(HIMAGELIST hImageList) {
  if (hImageList) {
    int nCount = ImageList_GetImageCount(hImageList);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(hImageList, &cx, &cy);
    CArray<UINT, UINT> ids;
    // Icon ids equal image positions, so a tab's image index serves as the id in DrawIcon(). Three
    // images get the ids 0, 1 and 2.
    for (int i = 0; i < nCount; ++i) ids.Add((UINT)i);
    m_pImageManager->SetIconsFromImageList(hImageList, ids.GetData(), nCount, CSize(cx, cy), 0);
  }
  Reposition();
}

void CKTTabControl::SetTooltipMode(int nMode) { m_pPaintManager->m_nToolTipMode = nMode; }

void CKTTabControl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
  if (!lpRect) return;
  CRect rc(lpRect);
  m_pPaintManager->AdjustClientRect(this, rc);
  if (!bLarger) {
    *lpRect = rc;
    return;
  }
  // The reverse is worked out by shrinking a copy and moving each edge outward by the same inset.
  // If (0, 0, 200, 100) shrinks to (4, 25, 196, 96), the result is (-4, -25, 204, 104). This holds
  // as long as the insets do not depend on the size.
  lpRect->left -= rc.left - lpRect->left;
  lpRect->top -= rc.top - lpRect->top;
  lpRect->right += lpRect->right - rc.right;
  lpRect->bottom += lpRect->bottom - rc.bottom;
}

// ---- Slots ----

void CKTTabControl::Reposition() {
  if (!m_hWnd || m_nLockCount >= 1) return;
  CClientDC dc(this);
  CRect rc;
  CWnd::GetClientRect(rc);
  m_pPaintManager->RepositionTabControl(this, &dc, rc);
  // The page belongs to the caller, who may have destroyed it, hence the IsWindow() test.
  if (m_hwndActivePage && ::IsWindow(m_hwndActivePage)) {
    CRect rcPage = rc;
    m_pPaintManager->AdjustClientRect(this, rcPage);
    ::MoveWindow(m_hwndActivePage, rcPage.left, rcPage.top, rcPage.Width(), rcPage.Height(), TRUE);
  }
  Invalidate(FALSE);
}

void CKTTabControl::SetPaintManager(CKTTabPaintManager* pPaintManager) {
  if (!pPaintManager) return;
  // Takes over the caller's reference, as SetImageManager() does. The metrics are refreshed before
  // the layout that relies on them.
  m_pPaintManager->InternalRelease();
  m_pPaintManager = pPaintManager;
  m_pPaintManager->RefreshMetrics();
  Reposition();
}

void CKTTabControl::RedrawControl(LPCRECT lpRect, BOOL) {
  // Requests made under a lock are dropped; the layout at the last unlock invalidates the whole
  // window.
  if (m_hWnd && m_nLockCount <= 0) InvalidateRect(lpRect, FALSE);
}

BOOL CKTTabControl::DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const {
  // A null tab asks whether icons are shown at all. With bDraw FALSE the rest just reports whether
  // this tab has an icon.
  if (!pItem) return m_pPaintManager->m_bShowIcons;
  if (pItem->GetImageIndex() == -1 || !m_pPaintManager->m_bShowIcons) return FALSE;
  CKTImageManagerIcon* pIcon = m_pImageManager->GetImage((UINT)pItem->GetImageIndex(), szIcon.cx);
  if (!pIcon) return FALSE;
  if (bDraw) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
  return TRUE;
}

BOOL CKTTabControl::DrawParentBackground(CDC* pDC, CRect rc) {
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return FALSE;
  // Asks the parent for its brush as a static control would. The brush stays the parent's, so it
  // is not deleted here; FALSE tells the caller that nothing was painted.
  HBRUSH hBrush = (HBRUSH)::SendMessage(hParent, WM_CTLCOLORSTATIC, (WPARAM)pDC->m_hDC, (LPARAM)m_hWnd);
  if (!hBrush) return FALSE;
  ::FillRect(pDC->m_hDC, rc, hBrush);
  return TRUE;
}

LRESULT CKTTabControl::Notify(int nCode) {
  CWnd* pOwner = m_hWnd ? GetOwner() : nullptr;
  // Without a window or owner the answer is 0, which SetSelectedItem() takes as consent.
  if (!pOwner) return 0;
  NMHDR nm{};
  nm.hwndFrom = m_hWnd;
  nm.idFrom = (UINT_PTR)GetDlgCtrlID();
  nm.code = (UINT)nCode;
  return pOwner->SendMessage(WM_NOTIFY, nm.idFrom, (LPARAM)&nm);
}

void CKTTabControl::SetSelectedItem(CKTTabManagerItem* pItem) {
  if (pItem == GetSelectedItem()) return;
  // Asked before anything changes, so a refusal leaves both page and selection as they were.
  if (Notify(kTabNotifySelChanging) == 1) return;
  if (m_hwndActivePage) ::ShowWindow(m_hwndActivePage, SW_HIDE);
  // Set before the base call, whose Reposition() moves m_hwndActivePage into place.
  m_hwndActivePage = pItem ? pItem->GetHandle() : nullptr;
  // Laid out first so that the page appears at its place.
  CKTTabManager::SetSelectedItem(pItem);
  if (m_hwndActivePage) ::ShowWindow(m_hwndActivePage, SW_SHOW);
  Notify(kTabNotifySelChange);
}

void CKTTabControl::OnItemClick(CKTTabManagerItem* pItem) {
  SetSelectedItem(pItem);
  if (!m_hwndActivePage) return;
  HWND hFocus = ::GetFocus();
  // Focus already on the strip or inside the page stays there. Otherwise it moves to the page's
  // first tab stop, or to the page itself if there is none.
  if (hFocus == m_hWnd || hFocus == m_hwndActivePage || ::IsChild(m_hwndActivePage, hFocus)) return;
  CWnd* pPage = CWnd::FromHandle(m_hwndActivePage);
  CWnd* pFirst = pPage->GetNextDlgTabItem(nullptr);
  if (pFirst)
    pFirst->SetFocus();
  else
    pPage->SetFocus();
}

BOOL CKTTabControl::CuesHidden() const {
  HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  return hParent && (::SendMessage(hParent, WM_QUERYUISTATE, 0, 0) & kFocusCuesHidden);
}

void CKTTabControl::OnKeyboardSelect(CKTTabManagerItem* pItem) {
  CKTTabManager::OnKeyboardSelect(pItem);
  // Selecting by key reveals the parent's focus cues; while they are hidden, HasFocus() answers
  // FALSE.
  if (CuesHidden()) ::SendMessage(::GetParent(m_hWnd), WM_CHANGEUISTATE, kShowFocusCues, 0);
}

void CKTTabControl::OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) {
  if (pButton->GetID() != kCloseButtonId) return;
  // A tab's own button closes that tab, while the strip's button has no item and closes the
  // selected one.
  CKTTabManagerItem* pItem = pButton->GetItem() ? pButton->GetItem() : GetSelectedItem();
  if (pItem && pItem->IsClosable()) DeleteItem(pItem->GetIndex());
}

BOOL CKTTabControl::HasFocus() const {
  return m_hWnd && (GetStyle() & WS_TABSTOP) && ::GetFocus() == m_hWnd && !CuesHidden();
}

// ---- Window ----

void CKTTabControl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // Gives a control attached to an existing window its first layout without waiting for a size
  // message.
  Reposition();
}

INT_PTR CKTTabControl::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  return const_cast<CKTTabControl*>(this)->PerformToolHitTest(m_hWnd, point, pTI);
}

LRESULT CKTTabControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CKTToolTipContext::RelayToolTipMessage(m_pToolTipContext, this, message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

// Claims the background is erased, since OnPaint() draws the whole client area; erasing first
// would flicker.
BOOL CKTTabControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTTabControl::OnPaint() {
  CPaintDC dcPaint(this);
  // Declared after dcPaint, so it is destroyed first, while the paint context still exists.
  CKTBufferDC dc(dcPaint);
  CRect rc;
  CWnd::GetClientRect(rc);
  m_pPaintManager->DrawTabControl(this, &dc, rc);
}

LRESULT CKTTabControl::OnPrintClient(WPARAM wParam, LPARAM) {
  CDC* pDC = CDC::FromHandle((HDC)wParam);
  CRect rc;
  CWnd::GetClientRect(rc);
  m_pPaintManager->DrawTabControl(this, pDC, rc);
  return 1;
}

void CKTTabControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Reposition();
}

void CKTTabControl::OnLButtonDown(UINT, CPoint point) {
  // Clicking the tab already selected puts the focus on the strip. It is set before PerformClick()
  // so that OnItemClick() finds it there and leaves it.
  if ((GetStyle() & WS_TABSTOP) && GetSelectedItem() && HitTest(point) == GetSelectedItem()) SetFocus();
  PerformClick(m_hWnd, point, FALSE);
}

void CKTTabControl::OnMouseMove(UINT nFlags, CPoint point) {
  PerformMouseMove(m_hWnd, point);
  CWnd::OnMouseMove(nFlags, point);
}

// A point outside the client area lies on no tab, so the move is handled as leaving them all.
void CKTTabControl::OnMouseLeave() { PerformMouseMove(m_hWnd, CPoint(-1, -1)); }

void CKTTabControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  PerformKeyDown(m_hWnd, nChar);
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Without this answer a dialog would use the arrow keys to move between controls instead of
// passing them to the strip.
UINT CKTTabControl::OnGetDlgCode() { return ::GetFocus() == m_hWnd ? DLGC_WANTARROWS : CWnd::OnGetDlgCode(); }

void CKTTabControl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CRect rc = GetHeaderRect();
  InvalidateRect(rc, FALSE);
}

void CKTTabControl::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  CRect rc = GetHeaderRect();
  InvalidateRect(rc, FALSE);
}

void CKTTabControl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  // The order matters: shared colours first, then the metrics derived from them, then layout and
  // redraw.
  GetColorManager()->RefreshColors();
  m_pPaintManager->RefreshMetrics();
  Reposition();
}
