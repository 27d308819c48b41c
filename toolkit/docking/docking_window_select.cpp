// The window selector: its run (focus, capture, the site disabled, the
// choice shown afterwards), its entries in columns, its keys and mouse, its
// painting and the texts of its entries.
#include "toolkit/docking/docking_window_select.h"

#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// The layout, in pixels (h is the row height).
constexpr int kColumnPitch = 175;
// Twelve pixels less than the pitch, which leaves the gap between columns: the first spans x 9 to
// 172, the second starts at 9 + 175 = 184.
constexpr int kItemWidth = 163;
constexpr int kFirstX = 9;
constexpr int kFirstRowExtra = 13;  // the first row at h + 13
constexpr int kMaxDocumentRows = 15;
constexpr int kExtraHeight = 123;   // headers, gaps and the information box
// Measured up from the client's bottom edge to the top of the box. The box ends 10 pixels above
// that edge, so it is 90 pixels high.
constexpr int kInfoBoxDepth = 100;
// The selector's headers and its fallback hand cursor.
constexpr UINT kPanesHeaderId = 9461;
constexpr UINT kDocumentsHeaderId = 9462;
constexpr UINT kHandCursorId = 9973;
// Colours of the toolkit table: text, selection, frames.
constexpr UINT kColorText = 18;
constexpr UINT kColorSelection = 31;
constexpr UINT kColorFrame = 32;
// Modal results: choose, cancel.
constexpr int kChoose = 1;
constexpr int kCancel = 2;
constexpr UINT kDropShadow = 0x00020000;

// GetKeyState gives the state as of the message being handled, so a handler sees the modifiers as
// they were when its key arrived.
BOOL IsKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

// Row height and painting both take the icon size from here, so they agree. Without a manager or
// its tab paint manager it is 16 by 16.
CSize IconSize(CKTDockingPaneManager* pManager) {
  CKTTabPaintManager* pTabs = pManager ? pManager->GetPaintManager()->GetPanelPaintManager() : nullptr;
  return pTabs ? pTabs->m_szIcon : CSize(16, 16);
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTDockingPaneWindowSelect, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CKTDockingPaneWindowSelect, CMiniFrameWnd)
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_KEYUP()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CKTDockingPaneWindowSelect::CKTDockingPaneWindowSelect() {
  m_hHandCursor = ::LoadCursorA(nullptr, IDC_HAND);
  if (!m_hHandCursor) m_hHandCursor = GetResourceManager()->LoadCursor(kHandCursorId);
  m_hArrowCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  GetResourceManager()->LoadString(&m_strPanes, kPanesHeaderId);
  GetResourceManager()->LoadString(&m_strDocuments, kDocumentsHeaderId);
  // Both fonts come from the icon title font and differ only in weight.
  LOGFONT lf{};
  GetIconTitleLogFont(&lf);
  lf.lfWeight = FW_NORMAL;
  m_fntNormal.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fntBold.CreateFontIndirect(&lf);
}

CKTDockingPaneWindowSelect::~CKTDockingPaneWindowSelect() { ClearItems(); }

// The entries belong to this window, but the panes and window handles they point to do not.
// m_pSelected points into m_items, so it has to be cleared along with them.
void CKTDockingPaneWindowSelect::ClearItems() {
  for (CItem* p : m_items) delete p;
  m_items.clear();
  m_columns.clear();
  m_pSelected = nullptr;
}

// ---- The run ----

BOOL CKTDockingPaneWindowSelect::DoModal() {
  // m_pManager and m_bPanesFirst must be set before the run. Without a manager whose site has a
  // window, nothing is created.
  CWnd* pSite = m_pManager ? m_pManager->GetSite() : nullptr;
  if (!pSite || !pSite->GetSafeHwnd()) return FALSE;
  HWND hSite = pSite->GetSafeHwnd();
  // Taken before the selector grabs the focus, so that a cancelled run can give it back.
  HWND hFocus = ::GetFocus();
  const BOOL bRightToLeft = (pSite->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  UINT nClassStyle = bRightToLeft ? 0 : (CS_SAVEBITS | CS_OWNDC);
  if (GetSystemVersion()->IsWinXPOrLater()) nClassStyle |= kDropShadow;
  LPCSTR lpszClass = AfxRegisterWndClass(nClassStyle, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
  // Created empty and hidden. BuildItems needs the window for its device context, then sizes,
  // places and shows it.
  if (!CreateEx(WS_EX_TOOLWINDOW | (bRightToLeft ? WS_EX_LAYOUTRTL : 0), lpszClass, "", WS_POPUP | MFS_SYNCACTIVE,
                CRect(0, 0, 0, 0), pSite, 0))
    return FALSE;
  if (!BuildItems()) {
    DestroyWindow();
    return FALSE;
  }
  // Both calls come before RunModalLoop, while ContinueModal is still false, so focus or capture
  // messages they cause cannot cancel the run. The capture also brings presses outside the popup
  // to OnLButtonDown.
  SetFocus();
  SetCapture();
  // The disabled bit is written straight into the style, so the site gets none of the messages
  // EnableWindow would send. bDisabled remembers that this run set the bit; a site that was
  // already disabled stays so afterwards.
  BOOL bDisabled = FALSE;
  if (::IsWindowEnabled(hSite)) {
    ::SetWindowLongPtrA(hSite, GWL_STYLE, ::GetWindowLongPtrA(hSite, GWL_STYLE) | WS_DISABLED);
    bDisabled = TRUE;
  }
  RunModalLoop(MLF_SHOWONIDLE);
  // The loop is over, so ContinueModal is false and the focus lost by hiding cannot turn a choice
  // into a cancel.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (bDisabled && ::IsWindow(hSite))
    ::SetWindowLongPtrA(hSite, GWL_STYLE, ::GetWindowLongPtrA(hSite, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_DISABLED));
  // Comes after the site is enabled again and before DestroyWindow, so the activation goes to the
  // site and is not left for the system to hand on.
  if (::GetActiveWindow() == m_hWnd && ::IsWindow(hSite)) ::SetActiveWindow(hSite);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();

  if (m_nModalResult == kChoose && m_pSelected) {
    if (m_pSelected->nKind == kItemPane) {
      m_pManager->ShowPane(static_cast<CKTDockingPane*>(m_pSelected->pObject), TRUE);
    } else if (m_pSelected->nKind == kItemChild) {
      HWND hChild = static_cast<HWND>(m_pSelected->pObject);
      if (auto* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hSite)))
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
      // Activating the child may already have put the focus on the child, on a window inside it,
      // or on a popup owned by such a window. Only when none of these holds it does the child
      // itself get the focus, so a view's own choice of control survives.
      HWND hNow = ::GetFocus();
      HWND hOwner = hNow ? ::GetWindow(hNow, GW_OWNER) : nullptr;
      BOOL bInside = hNow && (hNow == hChild || ::IsChild(hChild, hNow) || (hOwner && ::IsChild(hChild, hOwner)));
      if (!bInside && ::IsWindow(hChild)) ::SetFocus(hChild);
    }
  } else if (hFocus && ::IsWindow(hFocus)) {
    ::SetFocus(hFocus);
  }
  DestroyWindow();
  // TRUE also after a cancel; GetModalResult tells the two apart.
  return TRUE;
}

// ---- The entries ----

int CKTDockingPaneWindowSelect::GetRowHeight(CDC* pDC) {
  // The taller of text and icon, each with 4 pixels added: a 13-pixel font and a 16-pixel icon
  // give max(17, 20) = 20. The caller's font is put back.
  CFont* pOld = pDC->SelectObject(&m_fntNormal);
  const int nText = pDC->GetTextExtent(" ", 1).cy + 4;
  pDC->SelectObject(pOld);
  return std::max(nText, static_cast<int>(IconSize(m_pManager).cy) + 4);
}

// Both ends are inclusive. At least one entry must have been added since nColumnStart, or nLast
// falls below nFirst.
void CKTDockingPaneWindowSelect::CloseColumn(int nColumnStart) {
  CColumn column;
  column.nFirst = nColumnStart;
  column.nLast = static_cast<int>(m_items.size()) - 1;
  m_columns.push_back(column);
}

// Closes the running column, then moves the caller's cursor to the top of the next. nMostRows has
// to take nRow before it is reset, because the window's height depends on the longest column.
void CKTDockingPaneWindowSelect::StartColumn(int& x, int& y, int& nColumn, int& nRow, int& nMostRows,
                                             int& nColumnStart, int h) {
  CloseColumn(nColumnStart);
  nMostRows = std::max(nMostRows, nRow);
  ++nColumn;
  x += kColumnPitch;
  nColumnStart = static_cast<int>(m_items.size());
  nRow = 0;
  y = h + kFirstRowExtra;
}

// Lists the panes first and the documents, or the site, after them. An entry's nIndex is its
// position in m_items, which the key handling relies on. The starting selection is set
// provisionally on the way and may be replaced further down.
BOOL CKTDockingPaneWindowSelect::BuildItems() {
  ClearItems();
  CWnd* pSite = m_pManager->GetSite();
  CClientDC dc(this);
  const int h = GetRowHeight(&dc);
  int x = kFirstX, y = h + kFirstRowExtra, nColumn = 0, nRow = 0, nMostRows = 0, nColumnStart = 0;
  const BOOL bShift = IsKeyDown(VK_SHIFT);
  const BOOL bHideClient = m_pManager->IsClientHidden();
  // Places an entry at the cursor and moves down one row, leaving one pixel between rows: with h =
  // 20 the first row covers y 33 to 53 and the next starts at 54. The captures are by reference,
  // so a change made by StartColumn takes effect here.
  auto addItem = [&](void* pObject, int nKind) {
    auto* pItem = new CItem;
    pItem->rc = CRect(x, y, x + kItemWidth, y + h);
    pItem->pObject = pObject;
    pItem->nKind = nKind;
    pItem->nIndex = static_cast<int>(m_items.size());
    pItem->nColumn = nColumn;
    pItem->nRow = nRow;
    m_items.push_back(pItem);
    ++nRow;
    y += h + 1;
    return pItem;
  };

  // 1. The panes; with the view hidden, a long list takes two columns.
  CItem* pActiveItem = nullptr;
  const int nRecords = m_pManager->GetLayout() ? static_cast<int>(m_pManager->GetPaneList().size()) : 0;
  BOOL bSplit = FALSE;
  if (m_pManager->GetLayout()) {
    for (const KT_DOCKINGPANE_INFO& info : m_pManager->GetPaneList()) {
      if (!(info.pPane->GetEnabled() & kPaneEnabledWindow)) continue;
      // With 10 records the split comes when nRow reaches 6, giving columns of 6 and 4. nRecords
      // also counts panes skipped as not enabled, which delays the split. bSplit keeps it to one.
      if (bHideClient && !bSplit && nColumn == 0 && nRow > nRecords / 2) {
        StartColumn(x, y, nColumn, nRow, nMostRows, nColumnStart, h);
        bSplit = TRUE;
      }
      CItem* pItem = addItem(info.pPane, kItemPane);
      if (info.pPane == m_pManager->GetActivePane()) {
        m_pSelected = pItem;
        pActiveItem = pItem;
      }
    }
  }
  // 2. Panes first: the pane after the active one (before, with Shift).
  m_nPaneItems = static_cast<int>(m_items.size());
  // Wraps round the panes: of four, index 3 is followed by (3 + 1) % 4 = 0, and with Shift index 0
  // by (0 + 3) % 4 = 3. Adding the count less one avoids a negative remainder. If the active pane
  // is not listed, the first is taken, or the last with Shift.
  if (m_bPanesFirst && m_nPaneItems > 0) {
    int nIndex;
    if (pActiveItem)
      nIndex = (pActiveItem->nIndex + (bShift ? m_nPaneItems - 1 : 1)) % m_nPaneItems;
    else
      nIndex = bShift ? m_nPaneItems - 1 : 0;
    m_pSelected = m_items[static_cast<size_t>(nIndex)];
  }
  // 3, 4. The documents' column.
  nMostRows = std::max(nMostRows, nRow);
  // Without panes there is nothing to put first, so the flag is dropped and the document rules
  // below pick the selection.
  if (m_nPaneItems == 0)
    m_bPanesFirst = FALSE;
  else
    CloseColumn(nColumnStart);
  // Marks where the panes end and the documents begin; HandleKeyDown uses it to keep Tab within
  // one group.
  m_nFirstDocument = nColumnStart = static_cast<int>(m_items.size());
  nRow = 0;
  if (m_nPaneItems > 0 && !bHideClient) {
    ++nColumn;
    x += kColumnPitch;
    y = h + kFirstRowExtra;
  }
  // 5, 6. The document windows, from the active child on; or the frame.
  auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite);
  HWND hActiveChild = nullptr;
  if (pMDIFrame && pMDIFrame->m_hWndMDIClient)
    hActiveChild = reinterpret_cast<HWND>(::SendMessageA(pMDIFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
  if (!bHideClient) {
    if (hActiveChild) {
      // Starts at the active child and follows the window order, passing over hidden and disabled
      // windows. The sixteenth document opens a new column.
      for (HWND hWnd = hActiveChild; hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd)) continue;
        if (nRow >= kMaxDocumentRows) StartColumn(x, y, nColumn, nRow, nMostRows, nColumnStart, h);
        CItem* pItem = addItem(hWnd, kItemChild);
        if (hWnd == hActiveChild && !m_bPanesFirst) m_pSelected = pItem;
      }
    } else if (!pMDIFrame) {
      nRow = 0;
      CItem* pItem = addItem(pSite->GetSafeHwnd(), kItemSite);
      if (!m_pSelected) m_pSelected = pItem;
      // Moves the boundary past the site entry, so Tab treats panes and site as one ring: with two
      // panes the site has index 2 and the boundary becomes 3.
      ++m_nFirstDocument;
    }
  }
  // 7, 8.
  if (static_cast<int>(m_items.size()) > nColumnStart) CloseColumn(nColumnStart);
  const int nCount = static_cast<int>(m_items.size());
  // Needs at least two documents. With three panes and four documents the boundary is 3 and the
  // count 7, so index 4 is selected, the document after the active one, or index 6 with Shift. A
  // single document keeps the selection made above.
  if (m_nFirstDocument < nCount - 1 && !m_bPanesFirst)
    m_pSelected = m_items[static_cast<size_t>(bShift ? nCount - 1 : m_nFirstDocument + 1)];
  // 9. Size and place.
  nMostRows = std::max(nMostRows, nRow);
  // At least two columns wide, 354 pixels, even when there is only one. For the height, h = 20 and
  // five rows give 21 * 5 + 20 + 123 = 248.
  const int cx = std::max(static_cast<int>(m_columns.size()), 2) * kColumnPitch + 4;
  const int cy = (h + 1) * nMostRows + h + kExtraHeight;
  CRect rcSite;
  pSite->GetWindowRect(&rcSite);
  const int left = (rcSite.left + rcSite.right) / 2 - cx / 2, top = (rcSite.top + rcSite.bottom) / 2 - cy / 2;
  SetWindowPos(&CWnd::wndTopMost, left, top, cx, cy, SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return TRUE;
}

// Null in the gaps between rows and columns, on the headers and in the information box.
CKTDockingPaneWindowSelect::CItem* CKTDockingPaneWindowSelect::HitTestItem(CPoint pt) const {
  for (CItem* p : m_items)
    if (p->rc.PtInRect(pt)) return p;
  return nullptr;
}

// An index out of range clears the selection.
void CKTDockingPaneWindowSelect::SelectItem(int nIndex) {
  SetSelectedItem(nIndex >= 0 && nIndex < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(nIndex)]
                                                                           : nullptr);
}

// No erase is needed, because DrawSelector fills the whole client area itself.
void CKTDockingPaneWindowSelect::SetSelectedItem(CItem* pItem) {
  if (pItem == m_pSelected) return;
  m_pSelected = pItem;
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Keys and mouse ----

void CKTDockingPaneWindowSelect::HandleKeyDown(UINT nChar) {
  // May change the key, so it has to run before the switch.
  MirrorArrowKey(this, &nChar);
  const int nCount = static_cast<int>(m_items.size());
  const int nSel = m_pSelected ? m_pSelected->nIndex : -1;
  const int nLastPane = m_nFirstDocument - 1;
  switch (nChar) {
    // Tab stays within its group: with panes 0 to 2 and documents 3 to 6, it goes from 2 to 0 and
    // from 6 to 3, and Shift+Tab from 0 to 2 and from 3 to 6. The test for no selection must come
    // first, since nLastPane is also -1 when there are no panes.
    case VK_TAB:
      if (nCount == 0) return;
      if (!IsKeyDown(VK_SHIFT)) {
        if (nSel < 0)
          SelectItem(0);
        else if (nSel == nLastPane)
          SelectItem(0);
        else if (nSel == nCount - 1)
          SelectItem(m_nFirstDocument < nCount ? m_nFirstDocument : 0);
        else
          SelectItem(nSel + 1);
      } else {
        if (nSel < 0)
          SelectItem(nCount - 1);
        else if (nSel == 0)
          SelectItem(nLastPane >= 0 ? nLastPane : nCount - 1);
        else if (nSel == m_nFirstDocument)
          SelectItem(nCount - 1);
        else
          SelectItem(nSel - 1);
      }
      return;
    case VK_UP:
      // Unlike Tab, the up and down arrows run through the whole list and wrap at its ends.
      if (nCount) SelectItem(nSel <= 0 ? nCount - 1 : nSel - 1);
      return;
    case VK_DOWN:
      if (nCount) SelectItem(nSel < 0 || nSel >= nCount - 1 ? 0 : nSel + 1);
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      const int nColumns = static_cast<int>(m_columns.size());
      if (nColumns < 2 || !m_pSelected) return;
      // Adding nColumns - 1 steps one column left without going negative. The row is kept where
      // the new column has it; otherwise its last entry is taken: from row 5 into entries 3 to 4,
      // min(3 + 5, 4) = 4.
      const int nColumn = (m_pSelected->nColumn + (nChar == VK_RIGHT ? 1 : nColumns - 1)) % nColumns;
      const CColumn& c = m_columns[static_cast<size_t>(nColumn)];
      SelectItem(std::min(c.nFirst + m_pSelected->nRow, c.nLast));
      return;
    }
    // Shift only reverses Tab, so pressing it must not end the run.
    case VK_SHIFT:
      return;
  }
  // Any key not handled above chooses the current entry, Escape included.
  EndModalLoop(kChoose);
}

void CKTDockingPaneWindowSelect::OnKeyDown(UINT nChar, UINT, UINT) { HandleKeyDown(nChar); }

// Keys pressed with Alt held arrive as system keys. The base handler is not called for them.
void CKTDockingPaneWindowSelect::OnSysKeyDown(UINT nChar, UINT, UINT) { HandleKeyDown(nChar); }

void CKTDockingPaneWindowSelect::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Tests Ctrl itself, not the released key, so letting go of Tab while Ctrl is held keeps the
  // selector open.
  if (!IsKeyDown(VK_CONTROL)) EndModalLoop(kChoose);
  CMiniFrameWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CKTDockingPaneWindowSelect::OnKillFocus(CWnd* pNewWnd) {
  CMiniFrameWnd::OnKillFocus(pNewWnd);
  // The guard keeps a result already set by EndModalLoop from being overwritten when the window
  // loses the focus on closing. OnCaptureChanged does the same.
  if (ContinueModal()) EndModalLoop(kCancel);
}

void CKTDockingPaneWindowSelect::OnCaptureChanged(CWnd* pWnd) {
  if (ContinueModal()) EndModalLoop(kCancel);
  CMiniFrameWnd::OnCaptureChanged(pWnd);
}

void CKTDockingPaneWindowSelect::OnLButtonDown(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  // A press outside the popup gets here only through the capture, with a point beyond the client
  // rectangle.
  if (!rc.PtInRect(point)) {
    EndModalLoop(kCancel);
    return;
  }
  // A press only selects; the release chooses, so the button can be let go over a different entry.
  if (CItem* pItem = HitTestItem(point)) SetSelectedItem(pItem);
  CMiniFrameWnd::OnLButtonDown(nFlags, point);
}

void CKTDockingPaneWindowSelect::OnLButtonUp(UINT nFlags, CPoint point) {
  if (CItem* pItem = HitTestItem(point)) {
    SetSelectedItem(pItem);
    EndModalLoop(kChoose);
    return;
  }
  CMiniFrameWnd::OnLButtonUp(nFlags, point);
}

// While the mouse is captured the system sends no WM_SETCURSOR, so the cursor is set on each move.
void CKTDockingPaneWindowSelect::OnMouseMove(UINT, CPoint point) {
  ::SetCursor(HitTestItem(point) ? m_hHandCursor : m_hArrowCursor);
}

// ---- Painting ----

void CKTDockingPaneWindowSelect::OnPaint() {
  CPaintDC paintDC(this);
  CRect rc;
  GetClientRect(&rc);
  // Declared after paintDC and so destroyed first, while the paint DC is still valid.
  CKTBufferDC dc(paintDC.GetSafeHdc(), rc);
  DrawSelector(&dc);
}

void CKTDockingPaneWindowSelect::DrawSelector(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  const COLORREF clrFrame = ToolkitColor(kColorFrame);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(ToolkitColor(kColorText));
  const int h = GetRowHeight(pDC);
  const UINT nLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  // The device context's own font is kept, to be put back at the end.
  CFont* pOld = pDC->SelectObject(&m_fntBold);
  if (m_nPaneItems == 0) {
    CRect rcHeader(9, 0, 335, h + 12);
    pDC->DrawText(m_strDocuments, rcHeader, nLine);
  } else {
    // The headers are h + 12 high and the first row starts at h + 13, so they do not overlap.
    CRect rcPanes(9, 0, 172, h + 12);
    pDC->DrawText(m_strPanes, rcPanes, nLine);
    if (!m_pManager->IsClientHidden()) {
      CRect rcDocuments(185, 0, 348, h + 12);
      pDC->DrawText(m_strDocuments, rcDocuments, nLine);
    }
  }
  pDC->SelectObject(&m_fntNormal);
  const CSize szIcon = IconSize(m_pManager);
  const BOOL bRightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  for (CItem* pItem : m_items) {
    if (pItem == m_pSelected) {
      pDC->FillSolidRect(pItem->rc, ToolkitColor(kColorSelection));
      pDC->Draw3dRect(pItem->rc, clrFrame, clrFrame);
    }
    const CPoint ptIcon(pItem->rc.left + 2, (pItem->rc.top + pItem->rc.bottom) / 2 - szIcon.cy / 2);
    if (pItem->nKind == kItemPane) {
      if (CKTImageManagerIcon* pIcon = static_cast<CKTDockingPane*>(pItem->pObject)->GetIcon(szIcon.cx))
        pIcon->DrawAtSize(pDC, ptIcon, szIcon);
    } else {
      HWND hWnd = static_cast<HWND>(pItem->pObject);
      // Tries the window's small icon, its big one, then the small icon of its class. If none is
      // found, the entry shows text alone.
      auto hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
      if (!hIcon) hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0));
      if (!hIcon) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM));
      if (hIcon) {
        // A mirrored context would draw the icon reversed; starting at its right edge with a
        // negative width turns it back.
        if (bRightToLeft)
          ::DrawIconEx(pDC->GetSafeHdc(), ptIcon.x + szIcon.cx, ptIcon.y, hIcon, -szIcon.cx, szIcon.cy, 0, nullptr,
                       DI_NORMAL);
        else
          ::DrawIconEx(pDC->GetSafeHdc(), ptIcon.x, ptIcon.y, hIcon, szIcon.cx, szIcon.cy, 0, nullptr, DI_NORMAL);
      }
    }
    CRect rcText(pItem->rc.left + szIcon.cx + 5, pItem->rc.top, pItem->rc.right, pItem->rc.bottom);
    pDC->DrawText(GetItemCaption(pItem), rcText, nLine | DT_END_ELLIPSIS);
  }
  // The information box.
  CRect rcBox(11, rc.bottom - kInfoBoxDepth, rc.right - 11, rc.bottom - 10);
  pDC->Draw3dRect(rcBox, clrFrame, clrFrame);
  if (m_pSelected) {
    CRect rcInside(26, rc.bottom - 87, rc.right - 26, rc.bottom - 23);
    // The inside is 87 - 23 = 64 pixels high, so caption and description get 21 each and the path
    // line the remaining 22.
    const int nBand = rcInside.Height() / 3;
    CRect rcCaption(rcInside.left, rcInside.top, rcInside.right, rcInside.top + nBand);
    CRect rcDescription(rcInside.left, rcCaption.bottom, rcInside.right, rcCaption.bottom + nBand);
    CRect rcPath(rcInside.left, rcDescription.bottom, rcInside.right, rcInside.bottom);
    pDC->SelectObject(&m_fntBold);
    pDC->DrawText(GetItemCaption(m_pSelected), rcCaption, nLine | DT_END_ELLIPSIS);
    pDC->SelectObject(&m_fntNormal);
    pDC->DrawText(GetItemDescription(m_pSelected), rcDescription, nLine | DT_END_ELLIPSIS);
    pDC->DrawText(GetItemPath(m_pSelected), rcPath, nLine | DT_PATH_ELLIPSIS);
  }
  pDC->SelectObject(pOld);
}

// ---- Texts ----

namespace {

// Null when the handle has no permanent window object, when that object is no frame, or when the
// frame has no active document.
CDocument* ActiveDocumentOf(HWND hWnd) {
  auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWnd));
  return pFrame ? pFrame->GetActiveDocument() : nullptr;
}

}  // namespace

// A document's title is preferred to the text of its window, which serves when there is no
// document.
CString CKTDockingPaneWindowSelect::GetItemCaption(CItem* pItem) {
  if (!pItem) return CString();
  if (pItem->nKind == kItemPane) return static_cast<CKTDockingPane*>(pItem->pObject)->GetTitle();
  HWND hWnd = static_cast<HWND>(pItem->pObject);
  if (CDocument* pDoc = ActiveDocumentOf(hWnd)) return pDoc->GetTitle();
  CString strText;
  if (CWnd* pWnd = CWnd::FromHandle(hWnd)) pWnd->GetWindowText(strText);
  return strText;
}

// Empty for panes and for windows without a document template, which leaves that line of the box
// blank.
CString CKTDockingPaneWindowSelect::GetItemDescription(CItem* pItem) {
  if (!pItem || pItem->nKind == kItemPane) return CString();
  CDocument* pDoc = ActiveDocumentOf(static_cast<HWND>(pItem->pObject));
  CString strName;
  if (pDoc && pDoc->GetDocTemplate()) pDoc->GetDocTemplate()->GetDocString(strName, CDocTemplate::regFileTypeName);
  return strName;
}

// Also empty for a document that has no path yet.
CString CKTDockingPaneWindowSelect::GetItemPath(CItem* pItem) {
  if (!pItem || pItem->nKind == kItemPane) return CString();
  CDocument* pDoc = ActiveDocumentOf(static_cast<HWND>(pItem->pObject));
  return pDoc ? pDoc->GetPathName() : CString();
}
