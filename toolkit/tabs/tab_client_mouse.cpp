// The user's side of the tab client: presses on the groups and their
// forwarding to the frame, the tab drag (ReOrder) with its drop targets and
// the marker drawn on the desktop, the splitters between groups, the close
// and active-files buttons, the actions popup, switching tabs under an OLE
// drag, and tooltips. The drag and live-splitter loops run on GetMessage
// and hand a WM_QUIT back to the queue with its exit code.
#include <algorithm>

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/icon_image.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/splitter_tracker.h"
#include "toolkit/tabs/tab_client_internal.h"

namespace {

// The casts to short keep the sign. While the mouse is captured, a point left of or above the
// window has negative coordinates: a low word of 0xFFFB becomes -5 and not 65531.
CPoint MessagePoint(const MSG& msg) { return CPoint((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)); }

// Takes the next message of a nested loop; FALSE on WM_QUIT, which goes
// back to the queue for the outer loop.
BOOL NextLoopMessage(MSG* pMsg) {
  if (::GetMessage(pMsg, nullptr, 0, 0)) return TRUE;
  ::PostQuitMessage((int)pMsg->wParam);
  // The caller leaves its loop on FALSE and still runs the code behind it, which gives back the
  // capture and takes the drag marker away.
  return FALSE;
}

// The caption of a group command: the tooltip part of its string.
CString CommandCaption(UINT nID) {
  KTPrompt prompt;
  CString strPrompt = GetResourceManager()->LoadString(nID);
  // A string that cannot be parsed gives an empty caption.
  return KTParsePrompt(strPrompt, prompt) ? prompt.strTooltip : CString();
}

}  // namespace

// ---- Presses on the client

void CKTTabClientWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

// Without groups the client draws no tabs, so the press goes on to the MDI client procedure. With
// groups the tabs and splitters lie on the client itself, and the first splitter or group that
// contains the point takes the press.
void CKTTabClientWnd::OnLButtonDown(UINT, CPoint point) {
  if (!m_bGrouping) {
    Default();
    return;
  }
  // RefreshWorkspaces returns at once while m_bRefreshSuspended is set, so it does not delete tabs
  // that the click or a drag is still working with. OnIdleUpdateCmdUI clears both flags and
  // refreshes.
  m_bClickPending = m_bRefreshSuspended = TRUE;
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    // Splitter i lies between groups i and i + 1, so the last group has none to test.
    if (i < GetWorkspaceCount() - 1 && pWorkspace->m_rcSplitter.PtInRect(point)) {
      TrackSplitter(i, point);
      return;
    }
    if (pWorkspace->GetControlRect().PtInRect(point)) {
      // A press in another group first activates the window of that group's selected tab, and then
      // the click itself is carried out.
      if (pWorkspace != m_pActiveWorkspace && pWorkspace->GetSelectedItem())
        pWorkspace->OnItemClick(pWorkspace->GetSelectedItem());
      pWorkspace->PerformClick(m_hWnd, point);
      return;
    }
  }
}

void CKTTabClientWnd::OnMouseMove(UINT, CPoint point) {
  // All groups get the move and not just the one under the pointer, so a group that the pointer
  // has left hears of it too.
  if (m_bGrouping)
    for (int i = 0; i < GetWorkspaceCount(); ++i) m_arrWorkspaces[i]->PerformMouseMove(m_hWnd, point);
  Default();
}

void CKTTabClientWnd::OnMouseLeave() {
  // The point (-1, -1) lies outside the client area, which tells the groups that the pointer is
  // over none of them.
  if (m_bGrouping)
    for (int i = 0; i < GetWorkspaceCount(); ++i) m_arrWorkspaces[i]->PerformMouseMove(m_hWnd, CPoint(-1, -1));
  Default();
}

BOOL CKTTabClientWnd::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  if (m_bGrouping && nHitTest == HTCLIENT) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    for (int i = 0; i < GetWorkspaceCount() - 1; ++i) {
      if (m_arrWorkspaces[i]->m_rcSplitter.PtInRect(pt)) {
        ::SetCursor(m_bStacked ? m_hCursorStacked : m_hCursorSideBySide);
        // TRUE ends the handling of the message. With Default() the client procedure could set its
        // own cursor over the splitter cursor again.
        return TRUE;
      }
    }
  }
  return (BOOL)Default();
}

void CKTTabClientWnd::OnRButtonDown(UINT, CPoint) { Default(); }

BOOL CKTTabClientWnd::PreTranslateMessage(MSG* pMsg) {
  // MFC offers a message to the parents of its target window as well, so the handle is compared to
  // leave out presses inside the MDI children.
  if (m_bGrouping && m_pFrame && pMsg->hwnd == m_hWnd && kttabclient::IsForwardedPress(pMsg->message)) {
    // The frame gets the message number in wParam and the unchanged client coordinates in lParam.
    // A nonzero answer consumes the press, and OnLButtonDown is then not called for it.
    if (m_pFrame->SendMessage(WM_KT_TABMOUSEPRESS, pMsg->message, pMsg->lParam)) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

INT_PTR CKTTabClientWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  CKTMouseManager* pMouse = GetThreadMouseManager();
  // A result of -1 means that there is no tool at the point, so no tooltip comes up while the
  // mouse manager reports something tracked or while the tabs are hidden.
  if ((pMouse && pMouse->GetTopTracked()) || !m_bShowTabs) return -1;
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    if (pWorkspace->GetControlRect().PtInRect(point)) return pWorkspace->PerformToolHitTest(m_hWnd, point, pTI);
  }
  return -1;
}

// ---- Points and children

CKTTabManagerItem* CKTTabClientWnd::HitTestItem(CPoint pt) const {
  if (!m_bShowTabs) return nullptr;
  for (int i = 0; i < GetWorkspaceCount(); ++i)
    if (CKTTabManagerItem* pItem = m_arrWorkspaces[i]->HitTest(pt)) return pItem;
  return nullptr;
}

void CKTTabClientWnd::ActivateChild(HWND hWnd) {
  if (!hWnd || !m_hWnd) return;
  SendMessage(WM_MDIACTIVATE, (WPARAM)hWnd);
  // Activating a minimized child leaves it minimized, so it is restored in a separate step.
  if (::IsIconic(hWnd)) ::SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void CKTTabClientWnd::ClientToScreenPoint(CPoint& pt) const {
  // With groups the tabs lie on the client window, without them on the window of the first
  // workspace. If there is no such window, the point stays as it was. ScreenToClientPoint chooses
  // in the same way, so the two undo each other.
  HWND hWnd = m_bGrouping ? m_hWnd : (GetWorkspaceCount() ? m_arrWorkspaces[0]->GetWindow() : nullptr);
  if (hWnd) ::ClientToScreen(hWnd, &pt);
}

void CKTTabClientWnd::ScreenToClientPoint(CPoint& pt) const {
  HWND hWnd = m_bGrouping ? m_hWnd : (GetWorkspaceCount() ? m_arrWorkspaces[0]->GetWindow() : nullptr);
  if (hWnd) ::ScreenToClient(hWnd, &pt);
}

// ---- A workspace's clicks and buttons

void CKTTabClientWnd::CWorkspace::OnItemClick(CKTTabManagerItem* pItem) {
  if (!pItem || !m_pClient) return;
  // This tab stands for no child window. It sends its command to the frame, and no child is
  // activated.
  if (pItem == m_pNewWindowItem) {
    if (m_pClient->m_pFrame) m_pClient->m_pFrame->SendMessage(WM_COMMAND, m_pClient->m_nNewWindowCommand);
    return;
  }
  HWND hWnd = pItem->GetHandle();
  m_pClient->ActivateChild(hWnd);
  HWND hWndFocus = ::GetFocus();
  // Focus that is already in the child, for instance in one of its edit fields, stays where it is.
  // Setting it to the child again would take it away from that field.
  BOOL bInside = hWndFocus && (hWndFocus == hWnd || ::IsChild(hWnd, hWndFocus));
  if (!bInside && hWndFocus) {
    // A popup window is not a child of its owner, so IsChild misses it. Focus in a popup owned by
    // the child or by one of its controls also counts as inside.
    HWND hWndOwner = ::GetWindow(hWndFocus, GW_OWNER);
    bInside = hWndOwner && (hWndOwner == hWnd || ::IsChild(hWnd, hWndOwner));
  }
  // Activation sends messages, and their handlers may destroy the child, so the handle is tested
  // again here.
  if (!bInside && hWnd && ::IsWindow(hWnd)) ::SetFocus(hWnd);
}

void CKTTabClientWnd::CWorkspace::OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) {
  if (pButton->GetID() != ktNavigateButtonClose || !m_pClient) return;
  // A close button on a tab knows its item and closes that one. A button without an item closes
  // the selected tab.
  CKTTabManagerItem* pItem = pButton->GetItem() ? pButton->GetItem() : GetSelectedItem();
  if (!pItem || !pItem->GetHandle()) return;
  // The message is posted, so it is handled from the queue. OnIdleUpdateCmdUI then ends the
  // suspension begun by the press, and its refresh drops the tab if the child is gone.
  if (m_pClient->m_hWnd) ::PostMessage(m_pClient->m_hWnd, WM_IDLEUPDATECMDUI, 0, 0);
  ::SendMessage(pItem->GetHandle(), WM_CLOSE, 0, 0);
}

// ---- The tab drag

void CKTTabClientWnd::CWorkspace::ReOrder(HWND hWnd, CPoint pt, CKTTabManagerItem* pItem) {
  // The drag runs from the press to the release inside this call. Over the header the tab changes
  // places at once. Outside it, with groups, UpdateDropTarget notes a target, which is acted on
  // only after the loop. A press without movement passes through the same code and ends as a plain
  // click in OnItemClick.
  CKTTabClientWnd* pClient = m_pClient;
  if (pItem == m_pNewWindowItem) {
    pClient->SetActiveWorkspace(this);
    m_pPressed = nullptr;
    OnItemClick(pItem);
    return;
  }
  // The only tab of the only group has no other place to go, so the press is just a click.
  if (pClient->GetWorkspaceCount() == 1 && GetRealItemCount() == 1) {
    OnItemClick(pItem);
    return;
  }

  m_pSelected = pItem;
  pClient->m_bInUpdate = TRUE;
  pClient->SetActiveWorkspace(this);
  pClient->m_bInUpdate = FALSE;
  if (GetPaintManager()->m_bHotTracking) m_pPressed = pItem;
  ::SetCapture(hWnd);
  Reposition();
  // The tab places are recorded once and stay fixed during the drag. Take A at 0-40 and B at
  // 40-140, with A dragged to 45: after the swap the live rectangle of B would be 0-100 and
  // contain 45, so the next move would swap back. In the snapshot 45 still belongs to place 1,
  // where A now is, and nothing happens.
  CArray<CRect, CRect&> snapshot;
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc = GetItem(i)->GetRect();
    snapshot.Add(rc);
  }

  BOOL bReleased = FALSE;
  while (::GetCapture() == hWnd) {
    MSG msg;
    if (!NextLoopMessage(&msg)) break;
    // The capture can be lost while GetMessage waits, since sent messages are handled in it. The
    // message already taken is still dispatched, as it would otherwise be lost.
    if (::GetCapture() != hWnd) {
      ::DispatchMessage(&msg);
      break;
    }
    // Leaving here or on Escape keeps bReleased FALSE, so nothing is dropped. Swaps already made
    // in the header stay.
    if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      // Other keys are swallowed, so typing does not reach a window during the drag.
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      bReleased = TRUE;
      pt = MessagePoint(msg);
      break;
    }
    // Painting, timers and the like go on during the drag.
    if (msg.message != WM_MOUSEMOVE) {
      ::DispatchMessage(&msg);
      continue;
    }
    pt = MessagePoint(msg);
    CRect rcHeader = GetHeaderRect();
    // An empty header rectangle counts as being over the header, so no drop target is looked for
    // then.
    if (rcHeader.IsRectEmpty() || rcHeader.PtInRect(pt)) {
      // Back over the header the marker goes away. A release here then drops nothing, because the
      // code after the loop asks whether the feedback is shown.
      if (pClient->IsDragFeedbackShown()) {
        pClient->EndDragFeedback();
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      }
      for (int j = 0; j < (int)snapshot.GetSize() && j < GetItemCount(); ++j) {
        if (j == pItem->GetIndex() || !snapshot[j].PtInRect(pt)) continue;
        CKTTabManagerItem* pOther = GetItem(j);
        // The new-window tab does not change places, so the dragged tab cannot get behind it this
        // way.
        if (pOther == m_pNewWindowItem) break;
        int nIndex = pItem->GetIndex();
        // The two tabs trade places and the ones between them stay. If the pointer jumps from
        // place 0 to place 3 in A B C D, the result is D B C A.
        m_arrItems[j] = pItem;
        m_arrItems[nIndex] = pOther;
        // The next move reads the index of pItem again, so the indexes must match the new order
        // before the loop goes on.
        OnItemsChanged();
        break;
      }
    } else if (pClient->m_bGrouping) {
      if (!pClient->IsDragFeedbackShown()) pClient->BeginDragFeedback();
      pClient->UpdateDropTarget(pt, pItem);
    }
  }
  // Another window may have taken the capture and ended the loop, and its capture must not be
  // released.
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  m_pPressed = nullptr;
  PerformMouseMove(hWnd, pt);
  // This runs after a cancelled drag too, so the window of the pressed tab becomes active in any
  // case.
  OnItemClick(pItem);

  if (pClient->IsDragFeedbackShown()) {
    // The marker must be erased and the desktop unlocked before a popup opens or groups move,
    // since windows cannot draw under the lock. EndDragFeedback leaves m_nDropKind and
    // m_pDropWorkspace alone, so they can still be read below.
    pClient->EndDragFeedback();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (bReleased) {
      int nKind = pClient->m_nDropKind;
      // Inside the client but on no target, the popup offers the choice. ktDropNone, left by a
      // pointer outside the client, does nothing. The comparison below relies on ktDropNone being
      // smaller than ktDropIntoGroup and on the split kinds being larger.
      if (nKind == ktDropNowhere) {
        CPoint ptScreen = pt;
        ::ClientToScreen(hWnd, &ptScreen);
        pClient->ShowWorkspaceActionsPopup(ptScreen);
      } else if (nKind >= ktDropIntoGroup) {
        pClient->MoveItemToGroup(pItem, pClient->m_pDropWorkspace, nKind);
      }
    }
  }
  // The manager is asked for afresh, because the item may have gone to another group by now.
  if (pItem->GetTabManager()) pItem->GetTabManager()->EnsureVisible(pItem);
}

// Takes a point in client coordinates and leaves its result in m_pDropWorkspace, m_nDropKind and
// m_rcDropMarker. All three start empty on each move, so a target does not outlive the pointer's
// stay on it.
void CKTTabClientWnd::UpdateDropTarget(CPoint pt, CKTTabManagerItem* pItem) {
  CRect rcMarker(0, 0, 0, 0);
  m_pDropWorkspace = nullptr;
  m_nDropKind = ktDropNone;
  CRect rcClient;
  CWnd::GetClientRect(rcClient);
  if (rcClient.PtInRect(pt)) {
    if (m_hCursorDragClient) ::SetCursor(m_hCursorDragClient);
    m_nDropKind = ktDropNowhere;
    BOOL bOneGroup = GetWorkspaceCount() == 1;
    for (int i = 0; i < GetWorkspaceCount(); ++i) {
      CWorkspace* pWorkspace = m_arrWorkspaces[i];
      // Splitting a group must leave a tab behind. The dragged tab's own group therefore needs a
      // second real tab, while another group can be split whatever it holds.
      BOOL bSplit = pWorkspace != GetWorkspaceOf(pItem) || pWorkspace->GetRealItemCount() > 1;
      CRect rcControl = pWorkspace->GetControlRect();
      if (pWorkspace->GetHeaderRect().PtInRect(pt)) {
        rcMarker = pWorkspace->GetClientRect();
        m_pDropWorkspace = pWorkspace;
        m_nDropKind = ktDropIntoGroup;
        break;
      }
      // The band lies inside the lower edge. With a bottom of 400 and a band of 30, y from 371 to
      // 399 would hit. Stacked groups can gain one below, groups side by side one to the right,
      // and a single group either. In the corner where both bands meet, this test comes first and
      // wins.
      int nBelow = rcControl.bottom - pt.y;
      if ((bOneGroup || m_bStacked) && bSplit && nBelow > 0 && nBelow < kttabclient::kSplitBand &&
          pt.x >= rcControl.left && pt.x < rcControl.right) {
        rcMarker = rcControl;
        // The marker covers the lower half of the group, where the new one would go.
        rcMarker.top = rcControl.CenterPoint().y;
        m_pDropWorkspace = pWorkspace;
        m_nDropKind = ktDropNewBelow;
        break;
      }
      int nLeftOf = rcControl.right - pt.x;
      if ((bOneGroup || !m_bStacked) && bSplit && nLeftOf > 0 && nLeftOf < kttabclient::kSplitBand &&
          pt.y >= rcControl.top && pt.y < rcControl.bottom) {
        rcMarker = rcControl;
        rcMarker.left = rcControl.CenterPoint().x;
        m_pDropWorkspace = pWorkspace;
        m_nDropKind = ktDropNewRight;
        break;
      }
    }
  } else if (m_hCursorDragOutside) {
    ::SetCursor(m_hCursorDragOutside);
  }
  // Redrawing only on a change keeps the marker from flickering with each mouse move.
  if (rcMarker != m_rcDropMarker) {
    m_rcDropMarker = rcMarker;
    DrawDragFeedback(FALSE);
  }
}

// ---- The marker on the desktop

void CKTTabClientWnd::BeginDragFeedback() {
  // Waiting paints are worked off before the lock, because windows cannot show their drawing while
  // the desktop is locked.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
  // Nothing is on the screen yet, so the first DrawDragFeedback must find no old rectangle to
  // erase.
  m_rcFeedbackShown.SetRectEmpty();
  m_szFeedbackShown = CSize(0, 0);
  m_rcDropMarker.SetRectEmpty();
  m_pDropWorkspace = nullptr;
  m_nDropKind = ktDropNone;
  HWND hWndDesktop = ::GetDesktopWindow();
  // Just one window at a time can be locked, so the call can fail. The result is kept, and
  // EndDragFeedback gives back only a lock that was obtained here.
  m_bDesktopLocked = ::LockWindowUpdate(hWndDesktop);
  // Under the lock an ordinary device context draws nothing visible. DCX_LOCKWINDOWUPDATE lets
  // this one through.
  DWORD dwFlags = DCX_WINDOW | DCX_CACHE | (m_bDesktopLocked ? DCX_LOCKWINDOWUPDATE : 0);
  m_pDesktopDC = CDC::FromHandle(::GetDCEx(hWndDesktop, nullptr, dwFlags));
}

void CKTTabClientWnd::DrawDragFeedback(BOOL bErase) {
  if (!m_pDesktopDC) return;
  CRect rc = m_rcDropMarker;
  CSize sz(0, 0);
  if (!bErase && !rc.IsRectEmpty()) {
    ::MapWindowPoints(m_hWnd, nullptr, (LPPOINT)&rc, 2);
    sz = CSize(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
  } else {
    // Erasing and having no target come to the same thing: an empty new rectangle, so that only
    // the old one is taken away.
    rc.SetRectEmpty();
  }
  // DrawDragRect inverts pixels and erases the old frame by drawing it once more. The two fields
  // must therefore hold exactly what was drawn last, or traces stay on the desktop.
  m_pDesktopDC->DrawDragRect(rc, sz, m_rcFeedbackShown, m_szFeedbackShown);
  m_rcFeedbackShown = rc;
  m_szFeedbackShown = sz;
}

void CKTTabClientWnd::EndDragFeedback() {
  if (!m_pDesktopDC) return;
  // Erasing needs the device context and comes while the lock still holds, so both are given up
  // afterwards. The cleared pointer turns a second call into a no-op.
  DrawDragFeedback(TRUE);
  if (m_bDesktopLocked) ::LockWindowUpdate(nullptr);
  m_bDesktopLocked = FALSE;
  ::ReleaseDC(::GetDesktopWindow(), m_pDesktopDC->m_hDC);
  m_pDesktopDC = nullptr;
}

// ---- The actions popup

void CKTTabClientWnd::ShowWorkspaceActionsPopup(CPoint pt) {
  CKTCommandBars* pBars = GetCommandBars();
  if (!pBars || !m_pFrame) return;
  CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(pBars);
  auto* pPopup = pBar ? DYNAMIC_DOWNCAST(CKTPopupBar, pBar) : nullptr;
  if (!pPopup) {
    // A bar of another class cannot be used here, but it still has to be released.
    if (pBar) pBar->InternalRelease();
    return;
  }
  CKTControls* pControls = pPopup->GetControls();
  // The applicable group commands in the order the workspace-actions
  // placeholder lists them, each with its caption.
  for (UINT nID : {KT_ID_WORKSPACE_NEWHORIZONTAL, KT_ID_WORKSPACE_NEWVERTICAL, KT_ID_WORKSPACE_MOVEPREVIOUS,
                   KT_ID_WORKSPACE_MOVENEXT}) {
    // A command that does not apply now is left out of the popup and not shown disabled.
    if (!GetWorkspaceCommandState(nID)) continue;
    if (CKTControl* pControl = pControls->AddByType(ktControlButton, (int)nID)) pControl->SetCaption(CommandCaption(nID));
  }
  if (CKTControl* pCancel = pControls->AddByType(ktControlButton, KT_ID_WORKSPACE_CANCEL)) {
    pCancel->SetCaption(CommandCaption(KT_ID_WORKSPACE_CANCEL));
    pCancel->SetBeginGroup(TRUE);
    pCancel->SetFlags(kttabclient::kCancelButtonFlags);
  }
  CKTCommandBars::TrackPopupMenu(pPopup, 0, pt.x, pt.y, m_pFrame);
  pPopup->InternalRelease();
}

// ---- Splitters

void CKTTabClientWnd::TrackSplitter(int nSplitter, CPoint pt) {
  if (nSplitter < 0 || nSplitter >= GetWorkspaceCount() - 1) return;
  WeightsFromLengths();
  CWorkspace* pFirst = m_arrWorkspaces[nSplitter];
  CWorkspace* pSecond = m_arrWorkspaces[nSplitter + 1];
  CRect rcBounds;
  // The splitter can move only within its two neighbours, so the other groups keep their lengths.
  rcBounds.UnionRect(pFirst->GetControlRect(), pSecond->GetControlRect());
  CRect rcSplitter = pFirst->m_rcSplitter;
  // From here on everything is in screen coordinates, which stay valid when RecalcLayout moves the
  // client during the drag.
  ClientToScreen(rcBounds);
  ClientToScreen(rcSplitter);
  ClientToScreen(&pt);

  // With the tracker the groups change once, at the end. Without it they follow each mouse move in
  // the loop below.
  if (m_bTrackerSplitter) {
    CKTSplitterDragTracker tracker;
    if (tracker.Track(this, rcBounds, rcSplitter, pt, !m_bStacked)) {
      ResizeGroups(rcSplitter, rcBounds, pFirst, pSecond);
      if (m_pFrame) m_pFrame->RecalcLayout();
    }
    return;
  }

  // The distance from the pointer to the splitter's edge is kept. With an edge at 200 and a press
  // at 203 it is -3, so moving to 253 puts the edge at 250 and the splitter does not jump.
  int nOffset = m_bStacked ? rcSplitter.top - pt.y : rcSplitter.left - pt.x;
  ::SetCapture(m_hWnd);
  while (::GetCapture() == m_hWnd) {
    MSG msg;
    if (!NextLoopMessage(&msg)) break;
    // Escape ends the loop just as a release does, and the lengths reached so far stay.
    if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) break;
    if (msg.message != WM_MOUSEMOVE) {
      ::DispatchMessage(&msg);
      continue;
    }
    CPoint ptMove = MessagePoint(msg);
    ::ClientToScreen(msg.hwnd, &ptMove);
    if (m_bStacked) {
      int nPos = ptMove.y + nOffset;
      // The whole splitter stays inside the bounds: for bounds from 100 to 500 and a height of 4,
      // its top can be 100 to 496.
      nPos = std::max((int)rcBounds.top, std::min(nPos, (int)rcBounds.bottom - rcSplitter.Height()));
      // At the limits, or on a purely sideways move, the place is unchanged and the costly layout
      // is skipped.
      if (nPos == rcSplitter.top) continue;
      rcSplitter.OffsetRect(0, nPos - rcSplitter.top);
    } else {
      int nPos = ptMove.x + nOffset;
      nPos = std::max((int)rcBounds.left, std::min(nPos, (int)rcBounds.right - rcSplitter.Width()));
      if (nPos == rcSplitter.left) continue;
      rcSplitter.OffsetRect(nPos - rcSplitter.left, 0);
    }
    ResizeGroups(rcSplitter, rcBounds, pFirst, pSecond);
    if (m_pFrame) m_pFrame->RecalcLayout();
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Shares out the lengths of two neighbours by the splitter's place. Their sum with the splitter
// stays the same, so no other group is affected. Lengths of 300 and 200 with a splitter of 4 make
// 504. On a span of 252 with the splitter at 50, the first gets 504 * 50 / 252 = 100 and the
// second 400.
void CKTTabClientWnd::ResizeGroups(CRect rcSplitter, CRect rcBounds, CWorkspace* pFirst, CWorkspace* pSecond) {
  double dSum = pFirst->m_dHeight + pSecond->m_dHeight + m_nSplitterWidth;
  if (m_bStacked) {
    int nSpan = rcBounds.Height();
    // An empty span gives the first group 0 and avoids a division by zero.
    pFirst->m_dHeight = nSpan ? dSum * (rcSplitter.top - rcBounds.top) / nSpan : 0;
  } else {
    int nSpan = rcBounds.Width();
    pFirst->m_dHeight = nSpan ? dSum * (rcSplitter.left - rcBounds.left) / nSpan : 0;
    // In a mirrored layout the first group is on the right of the screen, so the part left of the
    // splitter is the second group's. In the example above the first then gets 504 - 100 - 4 =
    // 400.
    if (IsLayoutRTL()) pFirst->m_dHeight = dSum - pFirst->m_dHeight - m_nSplitterWidth;
  }
  pSecond->m_dHeight = dSum - pFirst->m_dHeight - m_nSplitterWidth;
}

// ---- The active-files button

CKTTabClientWnd::CNavigateButtonActiveFiles::CNavigateButtonActiveFiles(CKTTabManager* pManager,
                                                                       CKTTabClientWnd* pClient)
    : CKTTabManagerNavigateButton(pManager, kttabclient::kActiveFilesButtonId, ktNavigateButtonNone),
      m_pClient(pClient) {
  m_strToolTip = GetResourceManager()->LoadString(KT_IDS_TAB_ACTIVEFILES);
}

void CKTTabClientWnd::CNavigateButtonActiveFiles::Reposition(CRect& rcHeader) {
  CKTTabPaintManager* pPaint = m_pManager->GetPaintManager();
  CRect rcMargin = pPaint->GetAppearanceSet()->GetHeaderMargin();
  int nPosition = m_pManager->GetPosition();
  int nLength = (nPosition == ktTabPositionLeft || nPosition == ktTabPositionRight) ? rcHeader.Height()
                                                                                      : rcHeader.Width();
  // The tabs overflow if they need more than the header has left after margins and button: 300 - 2
  // - 2 - 16 leaves 280, so tabs of 290 do. This is worked out before the base class call, which
  // gets rcHeader by reference and may change it.
  m_bOverflow = nLength - rcMargin.left - rcMargin.right - GetSize().cx < m_pManager->GetItemsLength();
  CKTTabManagerNavigateButton::Reposition(rcHeader);
}

void CKTTabClientWnd::CNavigateButtonActiveFiles::DrawEntry(CDC* pDC, CRect rc) {
  CPoint c = rc.CenterPoint();
  POINT pts[] = {{c.x - 4, c.y}, {c.x - 1, c.y + 3}, {c.x, c.y + 3}, {c.x + 3, c.y}};
  pDC->Polygon(pts, 4);
  // The bar above the arrow shows that some tabs do not fit.
  if (m_bOverflow) pDC->Rectangle(c.x - 4, c.y - 4, c.x + 4, c.y - 2);
}

void CKTTabClientWnd::CNavigateButtonActiveFiles::FillPopup(CKTPopupBar* pPopup) const {
  auto* pImages = new CKTImageManager;
  pPopup->SetImageManager(pImages);
  HWND hWndActive = m_pClient->MDIGetActive();
  HICON hLastIcon = nullptr;
  int nIconId = 0;
  for (int i = 0; i < m_pManager->GetItemCount(); ++i) {
    CKTTabManagerItem* pItem = m_pManager->GetItem(i);
    // The new-window tab has no window to switch to and gets no entry.
    if (!pItem->GetHandle()) continue;
    // The id is the tab's index plus one, which keeps 0 free for nothing chosen. PerformClick
    // subtracts the one again.
    CKTControl* pControl = pPopup->GetControls()->AddByType(ktControlButton, i + 1, nullptr, i);
    if (!pControl) continue;
    CString strCaption = pItem->GetCaption();
    // A single ampersand would be taken as a shortcut mark and vanish from the caption.
    strCaption.Replace("&", "&&");
    pControl->SetCaption(strCaption);
    // Consecutive windows with the same icon share its id.
    HICON hIcon = m_pClient->GetItemIcon(pItem);
    // The test for 0 gives the first entry an image whatever its icon is. Icons A A B A get the
    // ids 1 1 2 3, since just the previous one is compared.
    if (hIcon != hLastIcon || nIconId == 0) {
      ++nIconId;
      CKTImageManagerIconImage image;
      image.SetIcon(hIcon);
      pImages->SetIcon(image, (UINT)nIconId, CSize(kttabclient::kIconSize, kttabclient::kIconSize));
      hLastIcon = hIcon;
    }
    pControl->SetIconId(nIconId);
    if (pItem->GetHandle() == hWndActive) pControl->SetChecked(TRUE);
  }
}

void CKTTabClientWnd::CNavigateButtonActiveFiles::PerformClick(HWND hWnd, CPoint) {
  CKTCommandBars* pBars = m_pClient->GetCommandBars();
  if (!pBars || pBars->IsCustomizeMode()) return;
  // The button is drawn pressed for as long as the popup is open, since TrackPopupMenu returns
  // only afterwards.
  m_bPressed = TRUE;
  m_pManager->RedrawControl(nullptr, FALSE);
  CRect rcExclude = m_rc;
  ::MapWindowPoints(hWnd, nullptr, (LPPOINT)&rcExclude, 2);
  CPoint ptPopup(rcExclude.left, rcExclude.bottom);

  CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(pBars);
  auto* pPopup = pBar ? DYNAMIC_DOWNCAST(CKTPopupBar, pBar) : nullptr;
  int nResult = 0;
  if (pPopup) {
    FillPopup(pPopup);
    nResult = CKTCommandBars::TrackPopupMenu(pPopup, kttabclient::kActiveFilesPopupFlags, ptPopup.x, ptPopup.y,
                                             m_pClient, rcExclude);
    pPopup->InternalRelease();
  }
  m_bPressed = FALSE;
  m_pManager->ClearHighlightedButton(this);
  m_pManager->RedrawControl(nullptr, FALSE);
  // The count is read again because tabs may have gone while the popup was open. A result of 0
  // means that nothing was chosen.
  if (nResult >= 1 && nResult <= m_pManager->GetItemCount())
    m_pClient->ActivateChild(m_pManager->GetItem(nResult - 1)->GetHandle());
}

// ---- Switching tabs under an OLE drag

DROPEFFECT CKTTabClientWnd::CTabClientDropTarget::OnDragOver(CWnd* pWnd, COleDataObject*, DWORD, CPoint point) {
  // Mode 0 turns switching off, 1 switches as soon as a tab is touched, and other values wait
  // until the pointer has rested. The result is DROPEFFECT_NONE throughout, as the tabs take no
  // drop themselves.
  int nMode = m_pClient->m_pPaintManager->m_nDragOverSwitching;
  if (nMode == 0) return DROPEFFECT_NONE;
  // kSwitchNow stands in m_dwHoverStart in place of a time. Once set it stays until the pointer is
  // over no tab or leaves, so after the first wait further tabs open without another one.
  if (nMode == 1 || m_dwHoverStart == kSwitchNow) {
    CPoint pt = point;
    if (pWnd && pWnd->m_hWnd != m_pClient->m_hWnd && m_pClient->m_hWnd)
      ::MapWindowPoints(pWnd->m_hWnd, m_pClient->m_bGrouping ? m_pClient->m_hWnd : pWnd->m_hWnd, &pt, 1);
    CKTTabManagerItem* pItem = m_pClient->HitTestItem(pt);
    if (!pItem) {
      m_dwHoverStart = 0;
    } else if (pItem->GetTabManager()->GetSelectedItem() != pItem) {
      m_pClient->ActivateChild(pItem->GetHandle());
    }
    return DROPEFFECT_NONE;
  }
  DWORD dwNow = ::GetTickCount();
  // Each movement starts the wait anew, so only a resting pointer counts.
  if (point != m_ptHover) {
    m_dwHoverStart = dwNow;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // it is 512.
    m_ptHover = point;
  } else if (dwNow - m_dwHoverStart > kRestTime) {
    m_dwHoverStart = kSwitchNow;
  }
  return DROPEFFECT_NONE;
}

void CKTTabClientWnd::CTabClientDropTarget::OnDragLeave(CWnd*) {
  m_dwHoverStart = 0;
  // No point over the window equals (-1, -1), so the next drag starts its wait from the beginning.
  m_ptHover = CPoint(-1, -1);
}
