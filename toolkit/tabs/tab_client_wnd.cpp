// The tab client's model: construction, attaching to a frame, keeping the
// tabs in step with the MDI children (RefreshWorkspaces), making workspaces
// and tabs, the item data asked of each child, and the settings.
#include "toolkit/tabs/tab_client_internal.h"

// FindTabClient recognizes the client with DYNAMIC_DOWNCAST, which needs this run-time class
// information.
IMPLEMENT_DYNAMIC(CKTTabClientWnd, CWnd)

CKTTabClientWnd::CKTTabClientWnd() {
  m_pPaintManager = new CKTTabPaintManager;
  m_pPaintManager->m_bBoldSelected = TRUE;
  // This entry and the reference from new are both given back in the destructor, or in
  // SetPaintManager when another manager takes over.
  m_pPaintManager->AddAtom(this);
  m_pToolTipContext = new CKTToolTipContext;
  m_pDropTarget = new CTabClientDropTarget(this);
  CKTResourceManager* pResources = GetResourceManager();
  m_hCursorSideBySide = pResources->LoadCursor(KT_CURSOR_SPLITTER_BETWEEN_COLUMNS);
  m_hCursorStacked = pResources->LoadCursor(KT_CURSOR_SPLITTER_BETWEEN_ROWS);
  m_hCursorDragClient = pResources->LoadCursor(KT_CURSOR_TAB_OVER_CLIENT);
  m_hCursorDragOutside = pResources->LoadCursor(KT_CURSOR_TAB_OUTSIDE_CLIENT);
  // Registering a name yields the same message number in every program that registers it, so both
  // sides need to share only the name.
  m_nMsgUpdateState = ::RegisterWindowMessageA(kttabclient::kUpdateStateMessage);
  m_nMsgQueryState = ::RegisterWindowMessageA(kttabclient::kQueryStateMessage);
  ::GetImageManager()->SetImageListFromResource(KT_IDB_WORKSPACE_ICONS, kttabclient::kIconSize,
                                                KT_ID_WORKSPACE_NEWHORIZONTAL, kttabclient::kIconMask);
}

CKTTabClientWnd::~CKTTabClientWnd() {
  // Detaching comes first, while the drop target and the paint manager it may need still exist.
  // The DeleteWorkspaces call below then finds nothing, and does its work for a client that is not
  // attached.
  if (m_pFrame) Detach();
  DeleteWorkspaces();
  m_pPaintManager->RemoveAtom(this);
  m_pPaintManager->InternalRelease();
  delete m_pDropTarget;
  m_pToolTipContext->InternalRelease();
  if (m_pMarkupContext) KTMarkupReleaseContext(&m_pMarkupContext);
}

void CKTTabClientWnd::DeleteWorkspaces() {
  // A control belongs to its command bar: it is unlinked and leaves the bar.
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    if (kttabclient::IsControl(pWorkspace))
      kttabclient::UnlinkControl(static_cast<CKTControlTabWorkspace*>(pWorkspace), TRUE);
    else
      kttabclient::DeleteWorkspace(pWorkspace);
  }
  // A control that is not in the array was missed by the loop and is unlinked here. The search
  // needs the array as it was, so RemoveAll has to come after it.
  if (m_pControlWorkspace && FindWorkspace(kttabclient::WorkspaceOf(m_pControlWorkspace)) < 0)
    kttabclient::UnlinkControl(m_pControlWorkspace, TRUE);
  m_arrWorkspaces.RemoveAll();
  // Both pointers refer to workspaces that are gone now.
  m_pActiveWorkspace = nullptr;
  m_pDropWorkspace = nullptr;
}

// ---- Attaching

CKTTabClientWnd* CKTTabClientWnd::FindTabClient(CWnd* pSite) {
  auto* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite);
  if (!pFrame || !pFrame->m_hWndMDIClient) return nullptr;
  // FromHandlePermanent returns only an existing window object and makes no temporary one, so a
  // plain MDI client gives null.
  return DYNAMIC_DOWNCAST(CKTTabClientWnd, CWnd::FromHandlePermanent(pFrame->m_hWndMDIClient));
}

BOOL CKTTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups) {
  m_bGrouping = bEnableGroups;
  // A client serves one frame at a time, and Detach must come before another Attach.
  if (m_pFrame || !pFrame || !pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return FALSE;
  // A client that has a window object already (another tab client) cannot
  // be subclassed a second time.
  HWND hWndClient = pFrame->m_hWndMDIClient;
  if (!hWndClient || CWnd::FromHandlePermanent(hWndClient) || !SubclassWindow(hWndClient)) return FALSE;

  SendMessage(m_nMsgUpdateState);
  // The frame must be set before the calls below, because RefreshWorkspaces and UpdateContents
  // return at once without one.
  m_pFrame = pFrame;
  UpdateTheme();
  m_pPaintManager->RefreshMetrics();
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  Reposition();
  // Without CS_DBLCLKS Windows sends no double-click messages to the client. The style belongs to
  // the window class and so affects its other windows too.
  if (m_bGrouping) {
    ::SetClassLongA(m_hWnd, GCL_STYLE, ::GetClassLongA(m_hWnd, GCL_STYLE) | CS_DBLCLKS);
  }
  // The children that are open already get their tabs here.
  RefreshWorkspaces();
  return TRUE;
}

BOOL CKTTabClientWnd::Detach() {
  if (!m_pFrame) return FALSE;
  // The drop target is registered on a window, so it is revoked while that window is still there.
  m_pDropTarget->Revoke();
  DeleteWorkspaces();
  m_pControlWorkspace = nullptr;
  // Unsubclassing clears m_hWnd, but the state message at the end still has to reach the window,
  // so the handle is kept.
  HWND hWndClient = m_hWnd;
  if (m_hWnd) UnsubclassWindow();
  // The layout runs once the tabs are gone, so the frame can use their space again. It needs
  // m_pFrame, which is cleared afterwards.
  if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->RecalcLayout();
  m_pFrame = nullptr;
  if (hWndClient && ::IsWindow(hWndClient)) ::SendMessage(hWndClient, m_nMsgUpdateState, 0, 0);
  return TRUE;
}

void CKTTabClientWnd::Reposition() {
  // The flag is cleared first, since whichever case follows settles the request.
  m_bRepositionPending = FALSE;
  if (m_pControlWorkspace) {
    kttabclient::WorkspaceOf(m_pControlWorkspace)->RepositionControl();
    return;
  }
  if (m_bHosted) return;
  if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->RecalcLayout();
}

// ---- Keeping the tabs in step with the children

void CKTTabClientWnd::RefreshWorkspaces() {
  // Brings the tabs in line with the children in three passes: give visible children a tab and
  // note it in found, delete the tabs that were not noted, then select the active child's tab.
  // Layout changes are only flagged on the way and carried out once at the end.
  if (!m_hWnd || !m_bShowTabs || m_bRefreshSuspended) return;
  // The refresh sends messages to the children and the frame, and their handlers may call it
  // again. The flag keeps such a call from changing the lists in the middle of a pass.
  if (!m_pFrame || m_bInRefresh) return;
  m_bInRefresh = TRUE;
  UpdateTheme();
  m_bInUpdate = TRUE;
  HWND hWndActive = MDIGetActive();
  CKTTabManagerItem* pActiveItem = nullptr;
  m_pLastCreated = nullptr;

  CMap<CKTTabManagerItem*, CKTTabManagerItem*, BOOL, BOOL> found;
  for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    // The style bit is read because IsWindowVisible would also be FALSE for each child while the
    // client or the frame is hidden, and all tabs would be lost.
    BOOL bVisible = (::GetWindowLongA(hWndChild, GWL_STYLE) & WS_VISIBLE) != 0;
    CKTTabManagerItem* pItem = FindItem(hWndChild);
    if (pItem) {
      if (!bVisible) {
        pItem->Remove();
        // A hidden child is not put into found, as its tab has just been removed.
        continue;
      }
      if (m_bUpdateCaptions) pItem->SetCaption(GetItemText(hWndChild));
    } else {
      if (!bVisible) continue;
      pItem = AddItem(hWndChild);
      // AddItem refuses windows that are not MDI children, such as the caption windows of
      // minimized ones.
      if (!pItem) continue;
      // The handle is set before the frame is told, so its handler can already ask the new tab for
      // its window.
      pItem->SetHandle(hWndChild);
      m_pFrame->SendMessage(WM_KT_TABITEMCREATED, (WPARAM)pItem);
      pItem->GetTabManager()->SetSelectedItem(pItem);
      m_pLastCreated = pItem;
    }
    found[pItem] = TRUE;
    if (hWndChild == hWndActive) pActiveItem = pItem;
  }

  // Both loops run backwards, because a deletion moves the later entries down and a forward loop
  // would skip one.
  for (int i = GetWorkspaceCount() - 1; i >= 0; --i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    for (int j = pWorkspace->GetItemCount() - 1; j >= 0; --j) {
      CKTTabManagerItem* pItem = pWorkspace->GetItem(j);
      BOOL bFound = FALSE;
      // The new-window tab has no child and is not in found, so it must be left out here or each
      // refresh would delete it.
      if (pItem != pWorkspace->m_pNewWindowItem && !found.Lookup(pItem, bFound)) {
        // The pointer is used again at the end and must not refer to a deleted tab.
        if (m_pLastCreated == pItem) m_pLastCreated = nullptr;
        pWorkspace->DeleteItem(j);
      }
    }
    // This counts real tabs, so a group left with nothing but its new-window tab goes too.
    if (pWorkspace->GetRealItemCount() == 0) RemoveEmptyWorkspace(i);
  }

  if (pActiveItem) {
    CWorkspace* pWorkspace = GetWorkspaceOf(pActiveItem);
    if (pWorkspace->GetSelectedItem() != pActiveItem) pWorkspace->SetSelectedItem(pActiveItem);
    // A tab selected in one group does not make that group active, so the group of the active
    // child is set separately.
    SetActiveWorkspace(pWorkspace);
  }

  m_bInUpdate = FALSE;
  if (m_bRepositionPending) {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) Reposition();
    // Scrolling to the new tab needs its place, which exists only after the layout.
    if (m_pLastCreated) m_pLastCreated->GetTabManager()->EnsureVisible(m_pLastCreated);
    m_bRepositionPending = FALSE;
  }
  m_bInRefresh = FALSE;
}

void CKTTabClientWnd::RemoveEmptyWorkspace(int nIndex) {
  CWorkspace* pWorkspace = m_arrWorkspaces[nIndex];
  if (m_pActiveWorkspace == pWorkspace) m_pActiveWorkspace = nullptr;
  if (m_pDropWorkspace == pWorkspace) m_pDropWorkspace = nullptr;
  // The group's length goes to its neighbour: the one before it, for the
  // first group the one after it; an only group gives it to nobody.
  int nHeir = nIndex > 0 ? nIndex - 1 : nIndex + 1;
  // Lengths of 200, 100 and 150 with splitters of 4: removing the middle group gives the first 200
  // + 100 + 4 = 304, so the total is unchanged. This has to happen before the workspace is
  // deleted.
  if (nHeir < GetWorkspaceCount()) m_arrWorkspaces[nHeir]->m_dHeight += pWorkspace->m_dHeight + m_nSplitterWidth;
  // A workspace that is a control belongs to its command bar and is only taken out of the array.
  if (!kttabclient::IsControl(pWorkspace)) kttabclient::DeleteWorkspace(pWorkspace);
  m_arrWorkspaces.RemoveAt(nIndex);
  m_bRepositionPending = TRUE;
  if (m_bGrouping && m_hWnd) Invalidate(FALSE);
}

void CKTTabClientWnd::UpdateContents(BOOL bRecalcFrame) {
  // The layout below can lead back here, and the flag stops the nested call.
  if (!m_pFrame || m_bInContents) return;
  m_bInContents = TRUE;
  RefreshWorkspaces();
  // Tabs may have moved under a resting pointer, which sends no mouse message. The groups are
  // given the current position so that their highlight matches the new places.
  if (GetWorkspaceCount() > 0) {
    CPoint pt;
    ::GetCursorPos(&pt);
    if (m_bGrouping) {
      CPoint ptClient = pt;
      ::ScreenToClient(m_hWnd, &ptClient);
      for (int i = 0; i < GetWorkspaceCount(); ++i) m_arrWorkspaces[i]->PerformMouseMove(m_hWnd, ptClient);
    } else if (HWND hWndStrip = m_arrWorkspaces[0]->GetWindow()) {
      CPoint ptClient = pt;
      ::ScreenToClient(hWndStrip, &ptClient);
      m_arrWorkspaces[0]->PerformMouseMove(hWndStrip, ptClient);
    }
  }
  if (m_hWnd) Invalidate(FALSE);
  if (bRecalcFrame) {
    // Position and size stay the same. SWP_FRAMECHANGED alone makes the window work out its frame
    // area again.
    if (m_bGrouping && m_hWnd)
      SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (CKTCommandBars* pBars = GetCommandBars()) pBars->RecalcFrameLayout(FALSE);
  }
  m_bInContents = FALSE;
}

// ---- Workspaces and tabs

CKTTabClientWnd::CWorkspace* CKTTabClientWnd::NewWorkspace() {
  // The order of the tests matters: a control comes first, as it brings its own workspace. Hosted
  // without a control there is nothing to create, and the caller must expect null.
  if (m_pControlWorkspace) return kttabclient::WorkspaceOf(m_pControlWorkspace);
  if (m_bHosted) return nullptr;
  if (!m_bGrouping) return new CSingleWorkspace;
  return new CWorkspace;
}

CKTTabClientWnd::CWorkspace* CKTTabClientWnd::AddWorkspace(int nIndex) {
  // The drop target can be registered on one window at a time, so it is freed before it goes to
  // the client or to the new strip window.
  m_pDropTarget->Revoke();
  CWorkspace* pWorkspace = NewWorkspace();
  if (!pWorkspace) return nullptr;
  pWorkspace->m_pClient = this;
  if (m_bGrouping) {
    m_pDropTarget->Register(this);
  } else if (!m_bHosted && !m_pControlWorkspace) {
    // The cast holds because this condition matches the case in which NewWorkspace makes a
    // CSingleWorkspace.
    auto* pSingle = static_cast<CSingleWorkspace*>(pWorkspace);
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    pSingle->CreateEx(0, lpszClass, nullptr, kttabclient::kSingleWorkspaceStyle, CRect(0, 0, 0, 0), m_pFrame, 0);
    m_pDropTarget->Register(pSingle);
    if (m_bRightToLeft) pSingle->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  }
  // An index out of range, such as the -1 from AddItem, means at the end.
  if (nIndex < 0 || nIndex > GetWorkspaceCount()) nIndex = GetWorkspaceCount();
  m_arrWorkspaces.InsertAt(nIndex, pWorkspace);
  pWorkspace->SetActive(FALSE);
  pWorkspace->SetItemMetrics(CSize(kttabclient::kItemNormalLength, kttabclient::kItemHeight), CSize(0, 0),
                             CSize(kttabclient::kItemMaxLength, 0));
  // The active-files button goes after the two arrows.
  pWorkspace->InsertNavigateButton(2, new CNavigateButtonActiveFiles(pWorkspace, this));
  // The flags are applied after the button has been inserted, since ApplyFlags goes through the
  // buttons present.
  ApplyFlags(pWorkspace);
  m_bRepositionPending = TRUE;
  return pWorkspace;
}

CKTTabManagerItem* CKTTabClientWnd::AddItem(HWND hWnd) {
  if (GetWorkspaceCount() == 0) AddWorkspace(-1);
  if (GetWorkspaceCount() == 0) return nullptr;
  // New tabs go to the active group or, if there is none, to the last one.
  CWorkspace* pTarget = m_pActiveWorkspace ? m_pActiveWorkspace : m_arrWorkspaces[GetWorkspaceCount() - 1];
  if (!(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD)) return nullptr;
  // The new-window tab goes into the empty group first. Real tabs are then inserted at an index no
  // higher than their count, which keeps it at the end.
  if (pTarget->GetItemCount() == 0) pTarget->AddNewWindowItem();
  int nIndex = pTarget->GetRealItemCount();
  if (m_nNewItemPosition == ktNewItemFirst) {
    nIndex = 0;
  } else if (m_nNewItemPosition == ktNewItemAfterSelected && pTarget->GetSelectedItem()) {
    nIndex = pTarget->GetCurSel() + 1;
    // If the new-window tab is selected behind three real ones, the index would be 3 + 1 = 4. The
    // limit puts the tab at 3, still in front of it.
    if (nIndex > pTarget->GetRealItemCount()) nIndex = pTarget->GetRealItemCount();
  }
  CKTTabManagerItem* pItem = pTarget->AddItem(nIndex);
  pItem->SetCaption(GetItemText(hWnd));
  return pItem;
}

void CKTTabClientWnd::ApplyFlags(CWorkspace* pWorkspace) {
  DWORD dw = m_dwFlags;
  for (int i = 0; i < pWorkspace->GetNavigateButtonCount(); ++i) {
    CKTTabManagerNavigateButton* pButton = pWorkspace->GetNavigateButton(i);
    switch (pButton->GetID()) {
      case ktNavigateButtonClose:
        pButton->SetDisplayMode((dw & ktWorkspaceNoCloseButton) ? ktNavigateButtonNone
                                                                : ktNavigateButtonAutomatic);
        break;
      case kttabclient::kActiveFilesButtonId:
        pButton->SetDisplayMode((dw & ktWorkspaceActiveFilesButton) ? ktNavigateButtonAlways
                                                                    : ktNavigateButtonNone);
        break;
      case ktNavigateButtonLeft:
      case ktNavigateButtonRight:
        // The arrows are hidden when both flags are set, automatic with
        // ktWorkspaceArrowsWhenNeeded alone, and shown constantly in the other cases.
        if ((dw & ktWorkspaceArrowsWhenNeeded) && (dw & ktWorkspaceNoArrows))
          pButton->SetDisplayMode(ktNavigateButtonNone);
        else
          pButton->SetDisplayMode((dw & ktWorkspaceArrowsWhenNeeded) ? ktNavigateButtonAutomatic
                                                                     : ktNavigateButtonAlways);
        break;
      default:
        break;
    }
  }
  // If both flags are set, the selected tab wins. With neither, the mode stays as it was.
  if (dw & (ktWorkspaceCloseButtonOnEveryTab | ktWorkspaceCloseButtonOnSelectedTab))
    pWorkspace->SetCloseButtonMode((dw & ktWorkspaceCloseButtonOnSelectedTab) ? ktNavigateButtonAutomatic
                                                                              : ktNavigateButtonAlways);
}

// ---- Item data, asked of the child

CDocument* CKTTabClientWnd::GetActiveDocument() const {
  return m_pFrame ? m_pFrame->GetActiveDocument() : nullptr;
}

CString CKTTabClientWnd::GetItemText(HWND hWnd) const {
  if (!hWnd) return CString();
  // The child answers with a pointer to its text, which is copied at once and so need not live
  // longer than this statement. A window that does not know the message returns 0, which gives an
  // empty string and leads on to the document title and then the window text.
  CString str = reinterpret_cast<LPCTSTR>(::SendMessage(hWnd, WM_KT_GETTABCAPTION, 0, 0));
  if (str.IsEmpty()) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // The cast to CFrameWnd below is valid only for a frame window.
    if (pWnd && pWnd->IsFrameWnd()) {
      if (CDocument* pDocument = static_cast<CFrameWnd*>(pWnd)->GetActiveDocument()) str = pDocument->GetTitle();
    }
  }
  if (str.IsEmpty()) {
    // The buffer holds 255 characters and the end mark, so a longer window text is cut.
    char sz[256] = {};
    ::GetWindowTextA(hWnd, sz, (int)sizeof(sz));
    str = sz;
  }
  return str;
}

CString CKTTabClientWnd::GetItemTooltip(const CKTTabManagerItem* pItem) const {
  // A tooltip stored in the item wins. Then come the child's answer, the path of its document and
  // last the caption, so a document not yet saved shows its caption.
  CString str = pItem->GetStoredTooltip();
  if (!str.IsEmpty()) return str;
  HWND hWnd = pItem->GetHandle();
  CWnd* pWnd = hWnd ? CWnd::FromHandlePermanent(hWnd) : nullptr;
  if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
    str = reinterpret_cast<LPCTSTR>(::SendMessage(hWnd, WM_KT_GETTABTOOLTIP, (WPARAM)pItem, 0));
    if (str.IsEmpty()) {
      if (CDocument* pDocument = static_cast<CFrameWnd*>(pWnd)->GetActiveDocument()) str = pDocument->GetPathName();
    }
  }
  if (str.IsEmpty()) str = pItem->GetCaption();
  return str;
}

HICON CKTTabClientWnd::GetItemIcon(const CKTTabManagerItem* pItem) const {
  HWND hWnd = pItem->GetHandle();
  if (!hWnd) return nullptr;
  // The child's own answer comes first, then its small and large icon, those of its window class
  // and finally a system icon. The small one is preferred because tabs show icons in a small size.
  HICON hIcon = (HICON)::SendMessage(hWnd, WM_KT_GETTABICON, 0, 0);
  if (!hIcon) hIcon = (HICON)::SendMessage(hWnd, WM_GETICON, ICON_SMALL, 0);
  if (!hIcon) hIcon = (HICON)::SendMessage(hWnd, WM_GETICON, ICON_BIG, 0);
  if (!hIcon) hIcon = (HICON)::GetClassLongPtrA(hWnd, GCLP_HICONSM);
  if (!hIcon) hIcon = (HICON)::GetClassLongPtrA(hWnd, GCLP_HICON);
  if (!hIcon) hIcon = ::LoadIcon(nullptr, IDI_WINLOGO);
  return hIcon;
}

COLORREF CKTTabClientWnd::GetItemColor(const CKTTabManagerItem* pItem) const {
  HWND hWnd = pItem->GetHandle();
  COLORREF clr = hWnd ? (COLORREF)::SendMessage(hWnd, WM_KT_GETTABCOLOR, 0, 0) : 0;
  // A window that does not know the message answers 0, so 0 counts as no colour of its own and is
  // passed on as -1.
  return clr ? clr : (COLORREF)-1;
}

// ---- Settings

void CKTTabClientWnd::SetFlags(DWORD dwFlags) {
  m_dwFlags = dwFlags;
  for (int i = 0; i < GetWorkspaceCount(); ++i) ApplyFlags(m_arrWorkspaces[i]);
  Reposition();
}

void CKTTabClientWnd::ShowWorkspace(BOOL bShow) {
  // With groups or a host the tabs have no strip window of their own that could be shown or
  // hidden.
  if (bShow == m_bShowTabs || m_bGrouping || m_bHosted) return;
  for (int i = 0; i < GetWorkspaceCount(); ++i)
    if (HWND hWnd = m_arrWorkspaces[i]->GetWindow()) ::ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
  // The flag is set before the refresh, which does nothing while the tabs are off. When they come
  // back, it catches up with children opened or closed meanwhile.
  m_bShowTabs = bShow;
  RefreshWorkspaces();
  Reposition();
}

void CKTTabClientWnd::SetLayoutRTL(BOOL bRightToLeft) {
  if (!GetSystemVersion()->IsRightToLeftSupported() || m_bHosted) return;
  m_bRightToLeft = bRightToLeft;
  // This is the window the tabs lie on: the client with groups, otherwise the first workspace's
  // own window.
  HWND hWnd = m_bGrouping ? m_hWnd : (GetWorkspaceCount() ? m_arrWorkspaces[0]->GetWindow() : nullptr);
  if (hWnd) CWnd::ModifyStyleEx(hWnd, bRightToLeft ? 0 : WS_EX_LAYOUTRTL, bRightToLeft ? WS_EX_LAYOUTRTL : 0, 0);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (m_pFrame) m_pFrame->DelayRecalcLayout();
}

BOOL CKTTabClientWnd::IsLayoutRTL() const {
  // The client's own setting or a mirrored frame is enough, and ResizeGroups relies on this for
  // the side of the first group.
  if (m_bRightToLeft) return TRUE;
  return m_pFrame && m_pFrame->m_hWnd && (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL);
}

void CKTTabClientWnd::SetPaintManager(CKTTabPaintManager* pPaintManager) {
  if (!pPaintManager) return;
  // The client gives up its entry and its reference on the old manager. For the new one it adds
  // just the entry and later releases a reference as well, so the caller hands its own over.
  m_pPaintManager->RemoveAtom(this);
  m_pPaintManager->InternalRelease();
  m_pPaintManager = pPaintManager;
  m_pPaintManager->AddAtom(this);
  m_pPaintManager->RefreshMetrics();
  m_nAppliedTheme = kttabclient::kOwnPaintManagerTheme;
  m_bAutoTheme = FALSE;
  UpdateContents(TRUE);
}

void CKTTabClientWnd::EnableMarkup(BOOL bEnable) {
  // An existing context is released first, so enabling twice replaces it and does not leak.
  if (m_pMarkupContext) KTMarkupReleaseContext(&m_pMarkupContext);
  if (bEnable) m_pMarkupContext = KTMarkupCreateContext(m_hWnd);
}

void CKTTabClientWnd::ShowNewWindowTab(BOOL bShow, UINT nCommand) {
  // The values are only stored. AddItem asks for the new-window tab when a group is empty, so
  // groups that already have tabs are not changed here.
  m_bNewWindowTab = bShow;
  m_nNewWindowCommand = nCommand;
}

void CKTTabClientWnd::AttachControlWorkspace(CKTControlTabWorkspace* pControl) {
  if (m_pControlWorkspace && m_pControlWorkspace != pControl) {
    // The control in use until now stays in its bar, without tabs.
    int nIndex = FindWorkspace(kttabclient::WorkspaceOf(m_pControlWorkspace));
    // The workspace only leaves the array and is not deleted, as its control lives on in the bar.
    // The active pointer is cleared as well, or it would refer to a workspace no longer in use.
    if (nIndex >= 0) m_arrWorkspaces.RemoveAt(nIndex);
    if (m_pActiveWorkspace == kttabclient::WorkspaceOf(m_pControlWorkspace)) m_pActiveWorkspace = nullptr;
    kttabclient::UnlinkControl(m_pControlWorkspace, FALSE);
  }
  m_pControlWorkspace = pControl;
  // Passing null ends the hosting, and NewWorkspace makes workspaces of its own again.
  m_bHosted = pControl != nullptr;
  if (pControl) kttabclient::WorkspaceOf(pControl)->m_pClient = this;
}

// ---- Queries

CKTTabManagerItem* CKTTabClientWnd::GetSelectedItem() const {
  return m_pActiveWorkspace ? m_pActiveWorkspace->GetSelectedItem() : nullptr;
}

HWND CKTTabClientWnd::MDIGetActive() const {
  return m_hWnd ? (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0) : nullptr;
}

CKTTabManagerItem* CKTTabClientWnd::FindItem(HWND hWnd) const {
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    for (int j = 0; j < pWorkspace->GetItemCount(); ++j) {
      CKTTabManagerItem* pItem = pWorkspace->GetItem(j);
      // The new-window tab stands for no child, so it is not a match even when a null handle is
      // searched for.
      if (pItem != pWorkspace->m_pNewWindowItem && pItem->GetHandle() == hWnd) return pItem;
    }
  }
  return nullptr;
}

int CKTTabClientWnd::FindWorkspace(const CWorkspace* pWorkspace) const {
  for (int i = 0; i < GetWorkspaceCount(); ++i)
    if (m_arrWorkspaces[i] == pWorkspace) return i;
  return -1;
}

CKTTabClientWnd::CWorkspace* CKTTabClientWnd::GetWorkspaceOf(const CKTTabManagerItem* pItem) const {
  // The cast relies on the client's tabs being created by its workspaces, each of which is their
  // tab manager.
  return pItem ? static_cast<CWorkspace*>(pItem->GetTabManager()) : nullptr;
}

int CKTTabClientWnd::GetItemCount() const {
  int n = 0;
  // New-window tabs are counted too, in keeping with the index that GetItem takes.
  for (int i = 0; i < GetWorkspaceCount(); ++i) n += m_arrWorkspaces[i]->GetItemCount();
  return n;
}

CKTTabManagerItem* CKTTabClientWnd::GetItem(int nIndex) const {
  for (int i = 0; i < GetWorkspaceCount() && nIndex >= 0; ++i) {
    int n = m_arrWorkspaces[i]->GetItemCount();
    if (nIndex < n) return m_arrWorkspaces[i]->GetItem(nIndex);
    // The index runs on through the groups. With 3 and 2 tabs, index 4 becomes 4 - 3 = 1, the
    // second tab of the second group, while 5 finds nothing and gives null.
    nIndex -= n;
  }
  return nullptr;
}

void CKTTabClientWnd::SetActiveWorkspace(CWorkspace* pWorkspace) {
  if (m_pActiveWorkspace == pWorkspace) return;
  // The old group is switched off before the new one is switched on, so two are not active
  // together.
  if (m_pActiveWorkspace) m_pActiveWorkspace->SetActive(FALSE);
  m_pActiveWorkspace = pWorkspace;
  if (pWorkspace) pWorkspace->SetActive(TRUE);
}

// ---- Idle update and colours

LRESULT CKTTabClientWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // The press is over, so the suspension set in OnLButtonDown is lifted before the refresh, which
  // would otherwise return at once.
  if (m_bClickPending) {
    m_bClickPending = FALSE;
    m_bRefreshSuspended = FALSE;
  }
  RefreshWorkspaces();
  return 0;
}

void CKTTabClientWnd::OnSysColorChange() {
  // The client procedure gets the message first. Then the metrics are read again before the tabs
  // are redrawn with them.
  Default();
  m_pPaintManager->RefreshMetrics();
  UpdateContents(TRUE);
}
