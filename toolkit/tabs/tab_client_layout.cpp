// Placing the workspaces and the MDI children in them (CalcWindowRect, which
// the frame's layout calls for the MDI client), painting the client and its
// frame, the MDI messages, and the client's window procedure.
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/tabs/tab_client_internal.h"
#include "toolkit/themes/paint_manager.h"

// Places the tab groups and MDI children, paints the client area and frame, and follows the MDI
// messages. The frame's layout enters through CalcWindowRect, which either divides the client
// among groups or puts a single strip beside it. Grouped layout stores the splitter rectangles
// that DrawWorkspaces later paints, so layout must come before painting. The MDI handlers let the
// default procedure act and then call RefreshWorkspaces, so the tabs match the windows. Without
// grouping, much of the painting and non-client work is left to the default procedure.
BEGIN_MESSAGE_MAP(CKTTabClientWnd, CWnd)
  ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
  ON_MESSAGE(WM_MDINEXT, OnMDINext)
  ON_MESSAGE(WM_MDICREATE, OnMDICreate)
  ON_MESSAGE(WM_MDIDESTROY, OnMDIDestroy)
  ON_WM_SIZE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_ERASEBKGND()
  ON_WM_NCPAINT()
  ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
  ON_WM_NCACTIVATE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETCURSOR()
  ON_WM_RBUTTONDOWN()
  ON_COMMAND_RANGE(KT_ID_WORKSPACE_MOVEPREVIOUS, KT_ID_WORKSPACE_NEWVERTICAL, OnWorkspaceCommand)
  ON_UPDATE_COMMAND_UI_RANGE(KT_ID_WORKSPACE_MOVEPREVIOUS, KT_ID_WORKSPACE_NEWVERTICAL, OnUpdateWorkspaceCommand)
END_MESSAGE_MAP()

// ---- Placement

void CKTTabClientWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  if (GetWorkspaceCount() > 0 && m_bShowTabs && !m_bHosted) {
    // The grouped layout takes its rectangle by value, so the client keeps its full size; the
    // single layout takes it by reference and cuts off the strip.
    CRect rc(lpClientRect);
    if (m_bGrouping)
      CalcGroupsRect(rc);
    else
      CalcSingleRect(rc);
    *lpClientRect = rc;
  }
  CWnd::CalcWindowRect(lpClientRect, nAdjustType);
}

void CKTTabClientWnd::CalcGroupsRect(CRect rc) {
  // The call with a null device context serves to measure: the appearance set can alter these
  // insets. Left as they are, a width of 800 becomes 800 - 2 - 2 = 796.
  CRect rcInsets(2, 2, -2, -2);
  m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(nullptr, rcInsets, kttabclient::kPartNonClient);
  int cx = rc.Width() - rcInsets.left + rcInsets.right;
  int cy = rc.Height() - rcInsets.top + rcInsets.bottom;
  CRect rcArea(0, 0, cx, cy);

  double dTotal = 0;
  for (int i = 0; i < GetWorkspaceCount(); ++i) dTotal += m_arrWorkspaces[i]->m_dHeight;
  // Keeps the division below from dividing by zero when the weights add up to nothing.
  if ((int)dTotal == 0) dTotal = 1;
  int nCount = GetWorkspaceCount();
  // The splitters are taken out first, so the weights share only the length the groups can use.
  int nLength = (m_bStacked ? cy : cx) - m_nSplitterWidth * (nCount - 1);

  CArray<CRect, CRect&> areas;
  double dCumulative = 0;
  for (int i = 0; i < nCount; ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    CRect rcGroup = rcArea;
    if (i == nCount - 1) {
      // An empty rectangle marks the last group, which has no splitter after it; DrawWorkspaces
      // tests for this.
      pWorkspace->m_rcSplitter.SetRectEmpty();
    } else {
      dCumulative += pWorkspace->m_dHeight;
      // Working from the running total keeps rounding errors from adding up. Two groups of weight
      // 100 in a width of 804 with a splitter of 4 share 800: the first ends at 100 * 800 / 200 =
      // 400, the splitter covers 400 to 404 and the second group takes the rest.
      int nPos = (int)(dCumulative * nLength / dTotal) + m_nSplitterWidth * i;
      if (m_bStacked) {
        rcGroup.bottom = nPos;
        pWorkspace->m_rcSplitter.SetRect(rcArea.left, nPos, rcArea.right, nPos + m_nSplitterWidth);
        rcArea.top = nPos + m_nSplitterWidth;
      } else {
        rcGroup.right = nPos;
        pWorkspace->m_rcSplitter.SetRect(nPos, rcArea.top, nPos + m_nSplitterWidth, rcArea.bottom);
        rcArea.left = nPos + m_nSplitterWidth;
      }
    }
    areas.Add(rcGroup);
  }

  CClientDC dc(this);
  for (int i = 0; i < nCount; ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    // Must come before GetClientRect, which then gives the area left for the children in this
    // group.
    m_pPaintManager->RepositionTabControl(pWorkspace, &dc, areas[i]);
    CRect rcChild = pWorkspace->GetClientRect();
    // All windows of the group are moved, not just the selected one, so a change of tab needs no
    // new layout. Items without a window are skipped.
    for (int j = 0; j < pWorkspace->GetItemCount(); ++j) {
      HWND hWndChild = pWorkspace->GetItem(j)->GetHandle();
      if (hWndChild && ::IsWindow(hWndChild))
        ::MoveWindow(hWndChild, rcChild.left, rcChild.top, rcChild.Width(), rcChild.Height(), TRUE);
    }
  }
  Invalidate(FALSE);
}

void CKTTabClientWnd::CalcSingleRect(CRect& rc) {
  // Room for two windows, the strip and the client, which then move together in one step.
  HDWP hdwp = ::BeginDeferWindowPos(2);
  // Null when the only workspace is not a strip window, such as a command-bar control; the client
  // then takes the whole rectangle.
  auto* pSingle = dynamic_cast<CSingleWorkspace*>(m_arrWorkspaces[0]);
  if (pSingle && pSingle->m_hWnd && (pSingle->GetStyle() & WS_VISIBLE)) {
    hdwp = ::DeferWindowPos(hdwp, pSingle->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
    // The strip lays out its tabs in its own coordinates, starting at 0, 0, while rc stays in
    // those of the parent.
    CRect rcLocal(0, 0, rc.Width(), rc.Height());
    {
      CClientDC dc(pSingle);
      m_pPaintManager->RepositionTabControl(pSingle, &dc, rcLocal);
    }
    // Shrinks rc to what the tabs leave over; the client window is placed there below.
    m_pPaintManager->AdjustClientRect(pSingle, rc);
    pSingle->Invalidate(FALSE);
    // When the strip uses up all the space, the client gets an empty rectangle rather than an
    // inverted one.
    if (rc.left >= rc.right || rc.top >= rc.bottom) rc.SetRectEmpty();
    pSingle->ShowWindow(SW_SHOWNA);
  }
  if (m_hWnd)
    hdwp = ::DeferWindowPos(hdwp, m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
  ::EndDeferWindowPos(hdwp);
}

// ---- Painting

void CKTTabClientWnd::DrawWorkspaces(CDC* pDC, CRect rc) {
  if (GetWorkspaceCount() == 0 || !m_bGrouping) {
    FillBackground(pDC, rc);
    return;
  }
  CRect rcClip;
  pDC->GetClipBox(rcClip);
  for (int i = GetWorkspaceCount() - 1; i >= 0; --i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    CRect rcControl = pWorkspace->GetControlRect();
    CRect rcMeet;
    // Groups outside the clip box are skipped, which saves work when a small part is repainted.
    if (rcMeet.IntersectRect(rcControl, rcClip)) m_pPaintManager->DrawTabControl(pWorkspace, pDC, rcControl);
    if (!pWorkspace->m_rcSplitter.IsRectEmpty()) {
      // A copy, because the drawing call takes a rectangle it could change, and the stored one
      // must last until the next layout.
      CRect rcSplitter = pWorkspace->m_rcSplitter;
      m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(
          pDC, rcSplitter, m_bStacked ? kttabclient::kPartSplitterStacked : kttabclient::kPartSplitterSideBySide);
    }
  }
}

void CKTTabClientWnd::FillBackground(CDC* pDC, CRect rc) {
  CKTCommandBars* pBars = GetCommandBars();
  if (!pBars) {
    pDC->FillSolidRect(rc, ::GetSysColor(COLOR_APPWORKSPACE));
  } else if (m_bOwnBackground) {
    pDC->FillSolidRect(rc, pBars->GetPaintManager()->GetPaletteColor(kttabclient::kWorkspaceBackgroundColor));
  } else {
    // Passes the device context in wParam, so the default MDI client procedure paints its own
    // background into it.
    DefWindowProc(WM_PAINT, (WPARAM)pDC->m_hDC, 0);
  }
}

void CKTTabClientWnd::PaintInto(CDC* pDC) {
  CRect rc;
  CWnd::GetClientRect(rc);
  DrawWorkspaces(pDC, rc);
}

void CKTTabClientWnd::OnPaint() {
  if (!m_bOwnBackground && !m_bGrouping) {
    Default();
    return;
  }
  CPaintDC dc(this);
  CRect rc;
  CWnd::GetClientRect(rc);
  // Declared after the paint context and so destroyed before it, which leaves that context valid
  // while the buffer finishes.
  CKTBufferDC buffer(dc.m_hDC, rc);
  DrawWorkspaces(&buffer, rc);
}

LRESULT CKTTabClientWnd::OnPrintClient(WPARAM wParam, LPARAM) {
  if (!m_bOwnBackground && !m_bGrouping) return Default();
  PaintInto(CDC::FromHandle((HDC)wParam));
  return TRUE;
}

BOOL CKTTabClientWnd::OnEraseBkgnd(CDC*) {
  // Reports the background as erased, because painting covers the whole client area and erasing
  // first would flicker.
  if (m_bOwnBackground || m_bGrouping) return TRUE;
  return (BOOL)Default();
}

LRESULT CKTTabClientWnd::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
  if (m_bGrouping && lParam) {
    auto* pParams = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    // Shrinks the proposed window rectangle in place, using the same workspace part that
    // CalcGroupsRect measures; the two must agree or the groups will not fit the client area.
    m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(nullptr, &pParams->rgrc[0], kttabclient::kPartNonClient);
  }
  (void)wParam;
  return Default();
}

void CKTTabClientWnd::OnNcPaint() {
  if (!m_bGrouping) {
    Default();
    return;
  }
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(rc);
  // A window device context starts at the window's corner, so the screen rectangle is shifted:
  // 100, 50, 900, 650 becomes 0, 0, 800, 600.
  rc.OffsetRect(-rc.left, -rc.top);
  m_pPaintManager->GetAppearanceSet()->DrawWorkspacePart(&dc, rc, kttabclient::kPartFrame);
}

BOOL CKTTabClientWnd::OnNcActivate(BOOL) {
  // TRUE lets the activation go on, while skipping the default procedure keeps it from drawing a
  // standard frame over the grouped one.
  if (m_bGrouping) return TRUE;
  return (BOOL)Default();
}

// ---- MDI messages

LRESULT CKTTabClientWnd::OnMDICreate(WPARAM, LPARAM) {
  // The default procedure creates the child and returns its handle, so it must run first; a null
  // handle means that creation failed.
  LRESULT lResult = Default();
  HWND hWndChild = (HWND)lResult;
  if (m_bGrouping && hWndChild) {
    // Changing the style bits does not redraw the frame, so the SetWindowPos call below passes
    // SWP_FRAMECHANGED to have it computed again.
    CWnd::ModifyStyle(hWndChild, kttabclient::kGroupedChildStyleRemoved, 0, 0);
    CWnd::ModifyStyleEx(hWndChild, WS_EX_CLIENTEDGE, 0, 0);
    ::SetWindowPos(hWndChild, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  RefreshWorkspaces();
  return lResult;
}

LRESULT CKTTabClientWnd::OnMDIActivate(WPARAM, LPARAM) {
  if (m_bGrouping || m_bFlickerMode || !m_bShowTabs) {
    LRESULT lResult = Default();
    RefreshWorkspaces();
    return lResult;
  }
  // Painting is off while the default procedure switches children, which hides the steps in
  // between. Turning it on again repaints nothing by itself, so a full redraw follows.
  SetRedraw(FALSE);
  LRESULT lResult = Default();
  SetRedraw(TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  RefreshWorkspaces();
  return lResult;
}

LRESULT CKTTabClientWnd::OnMDINext(WPARAM, LPARAM) {
  LRESULT lResult = Default();
  RefreshWorkspaces();
  return lResult;
}

LRESULT CKTTabClientWnd::OnMDIDestroy(WPARAM wParam, LPARAM) {
  if (!m_bKeepActivationOnClose) {
    // The neighbour has to be found before the default procedure runs, while the closing window
    // still has its tab.
    CKTTabManagerItem* pItem = FindItem((HWND)wParam);
    if (pItem) {
      CKTTabManager* pManager = pItem->GetTabManager();
      CKTTabManagerItem* pNeighbour = pManager->GetItem(pItem->GetIndex() + 1);
      auto* pWorkspace = static_cast<CWorkspace*>(pManager);
      // The right neighbour comes first, then the left; the new-window item does not count. With
      // tabs A, B, C, closing B raises C and closing C raises B.
      if (!pNeighbour || pNeighbour == pWorkspace->m_pNewWindowItem) pNeighbour = pManager->GetItem(pItem->GetIndex() - 1);
      if (pNeighbour && pNeighbour->GetHandle()) ::BringWindowToTop(pNeighbour->GetHandle());
    }
  }
  LRESULT lResult = Default();
  RefreshWorkspaces();
  return lResult;
}

// A size change starts no layout here; placement comes through CalcWindowRect.
void CKTTabClientWnd::OnSize(UINT, int, int) { Default(); }

// ---- The window procedure

LRESULT CKTTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_bGrouping && m_pFrame && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    // The tooltip filter expects a full message, so one is put together with time and cursor
    // position left at zero.
    MSG msg = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
    m_pToolTipContext->FilterToolTipMessage(this, &msg);
  }
  // Answered before normal dispatch: 1 while grouping is on and a frame is attached, otherwise 0.
  if (message == m_nMsgQueryState) return (m_bGrouping && m_pFrame) ? 1 : 0;
  if (!m_bGrouping && (message == WM_MDITILE || message == WM_MDICASCADE || message == WM_MDIICONARRANGE)) {
    LRESULT lResult = 0;
    if (ArrangeWithFrameHooks(message, wParam, lParam, &lResult)) return lResult;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Under the Office 2007 and ribbon themes, children framed by the frame hook
// of those themes are measured again around the arrangement and redrawn
// after it. No child answers the hook's message until that hook exists, and
// the default arrangement runs.
BOOL CKTTabClientWnd::ArrangeWithFrameHooks(UINT, WPARAM, LPARAM, LRESULT*) {
  CKTCommandBars* pBars = GetCommandBars();
  if (!pBars || !pBars->GetPaintManager()) return FALSE;
  // Other themes leave here, before any child window is queried.
  int nTheme = pBars->GetPaintManager()->GetCurrentTheme();
  if (nTheme != ktThemeOffice2007 && nTheme != ktThemeRibbon) return FALSE;
  UINT nMsgFrameHook = ::RegisterWindowMessageA(kttabclient::kFrameHookMessage);
  for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    // Skips children of the client that are not MDI child windows.
    if (!(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD)) continue;
    if (::SendMessage(hWnd, nMsgFrameHook, 0, 0)) {
      // A frame-hooked child: its hook is not part of this toolkit yet.
      ::SetTimer(hWnd, kttabclient::kArrangeTimer, kttabclient::kArrangeTimerDelay, nullptr);
    }
  }
  return FALSE;
}
