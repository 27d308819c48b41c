// The group commands on the active child's tab, moving a tab into another
// group or a new one, tiling every tab into a group of its own, and the
// following of the command bars' theme.
#include "toolkit/tabs/tab_client_internal.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/themes/paint_manager.h"

// Changes how tabs are spread over groups and matches the tab look to the command bars' theme.
// GetWorkspaceCommandState is the one test behind both enabling and running a group command, and
// OnWorkspaceCommand turns the command into a MoveItemToGroup call. Moving and tiling hold
// m_bInUpdate and m_bRefreshSuspended while tabs are between groups, then clear both and call
// RefreshWorkspaces. Group sizes are relative weights in m_dHeight. UpdateTheme needs the bars,
// which are found only when the frame is a command-bar site; otherwise the result here is null.
CKTCommandBars* CKTTabClientWnd::GetCommandBars() const {
  auto* pSite = dynamic_cast<CKTCommandBarsSiteBase<CMDIFrameWnd>*>(m_pFrame);
  return pSite ? pSite->GetCommandBars() : nullptr;
}

// Replaces the weights with current pixel lengths, so that splitter widths can be subtracted from
// them. Despite its name, m_dHeight holds widths when the groups stand side by side.
void CKTTabClientWnd::WeightsFromLengths() {
  for (int i = 0; i < GetWorkspaceCount(); ++i)
    m_arrWorkspaces[i]->m_dHeight = kttabclient::GroupLength(m_arrWorkspaces[i]->GetControlRect(), m_bStacked);
}

// ---- The group commands

BOOL CKTTabClientWnd::GetWorkspaceCommandState(UINT nID, CKTTabManagerItem** ppItem) const {
  // Cleared first, so a caller sees null on the early returns. Once a tab is found it is handed
  // out even if the command itself turns out to be disabled.
  if (ppItem) *ppItem = nullptr;
  if (!m_bGrouping) return FALSE;
  HWND hWndActive = MDIGetActive();
  CKTTabManagerItem* pItem = hWndActive ? FindItem(hWndActive) : nullptr;
  if (!pItem) return FALSE;
  if (ppItem) *ppItem = pItem;
  CWorkspace* pWorkspace = GetWorkspaceOf(pItem);
  int nIndex = FindWorkspace(pWorkspace);
  BOOL bOneGroup = GetWorkspaceCount() == 1;
  // Splitting needs a second tab, since moving the only one would leave its group empty.
  BOOL bSplittable = pWorkspace->GetRealItemCount() > 1;
  switch (nID) {
    case KT_ID_WORKSPACE_MOVEPREVIOUS:
      return nIndex > 0;
    case KT_ID_WORKSPACE_MOVENEXT:
      return nIndex < GetWorkspaceCount() - 1;
    case KT_ID_WORKSPACE_NEWHORIZONTAL:
      // A single group may be split either way; with more, the split must follow the present
      // direction. Two groups side by side therefore refuse this command but allow the vertical
      // one.
      return (bOneGroup || m_bStacked) && bSplittable;
    case KT_ID_WORKSPACE_NEWVERTICAL:
      return (bOneGroup || !m_bStacked) && bSplittable;
    default:
      return TRUE;
  }
}

void CKTTabClientWnd::OnWorkspaceCommand(UINT nID) {
  CKTTabManagerItem* pItem = nullptr;
  // Running the same test again guarantees that the neighbour at nIndex - 1 or nIndex + 1 exists
  // below.
  if (!GetWorkspaceCommandState(nID, &pItem) || !pItem) return;
  CWorkspace* pWorkspace = GetWorkspaceOf(pItem);
  int nIndex = FindWorkspace(pWorkspace);
  switch (nID) {
    case KT_ID_WORKSPACE_MOVEPREVIOUS:
      MoveItemToGroup(pItem, GetWorkspace(nIndex - 1), ktDropIntoGroup);
      break;
    case KT_ID_WORKSPACE_MOVENEXT:
      MoveItemToGroup(pItem, GetWorkspace(nIndex + 1), ktDropIntoGroup);
      break;
    case KT_ID_WORKSPACE_NEWHORIZONTAL:
      MoveItemToGroup(pItem, pWorkspace, ktDropNewBelow);
      break;
    case KT_ID_WORKSPACE_NEWVERTICAL:
      MoveItemToGroup(pItem, pWorkspace, ktDropNewRight);
      break;
    default:
      break;
  }
}

void CKTTabClientWnd::OnUpdateWorkspaceCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetWorkspaceCommandState(pCmdUI->m_nID));
}

// ---- Moving tabs

void CKTTabClientWnd::MoveItemToGroup(CKTTabManagerItem* pItem, CWorkspace* pTarget, int nKind) {
  if (!pItem) return;
  // Taken before the move, because afterwards the tab answers with its new group.
  CWorkspace* pSource = GetWorkspaceOf(pItem);
  m_bInUpdate = TRUE;
  m_bRefreshSuspended = TRUE;

  if (nKind == ktDropIntoGroup) {
    if (pTarget == pSource) {
      pTarget->SetSelectedItem(pItem);
    } else if (pTarget) {
      // The reference taken here passes to the target.
      pItem->InternalAddRef();
      pSource->DeleteItem(pItem->GetIndex());
      pTarget->InsertMovedItem(pItem);
      pTarget->SetSelectedItem(pItem);
    }
  } else if (nKind == ktDropNewBelow || nKind == ktDropNewRight) {
    // Must precede the halving below, which mixes m_dHeight with the splitter width in pixels.
    WeightsFromLengths();
    if (pTarget) {
      // Keeps the tab alive through DeleteItem; the reference then goes to whichever group takes
      // the tab.
      pItem->InternalAddRef();
      pSource->DeleteItem(pItem->GetIndex());
      CWorkspace* pNew = AddWorkspace(FindWorkspace(pTarget) + 1);
      if (pNew) {
        pNew->AddNewWindowItem();
        pNew->InsertMovedItem(pItem);
        pNew->SetSelectedItem(pItem);
        // The new group gets half of what is left after the splitter. With a target of 404 and a
        // splitter of 4 the new group gets 200, and the target keeps 404 - 200 - 4 = 200.
        pNew->m_dHeight = (pTarget->m_dHeight - m_nSplitterWidth) * 0.5;
        pTarget->m_dHeight = pTarget->m_dHeight - pNew->m_dHeight - m_nSplitterWidth;
        m_bStacked = nKind == ktDropNewBelow;
      } else {
        // No group could be made, so the tab and its reference go back to where they came from.
        pSource->InsertMovedItem(pItem);
      }
    }
  }

  // The former group shows the topmost of its remaining windows.
  if (pSource && pSource != GetWorkspaceOf(pItem) && pSource->GetRealItemCount() > 1) {
    // GW_CHILD starts at the top of the z-order, so the first window found in the former group is
    // its topmost.
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
      CKTTabManagerItem* pTop = FindItem(hWnd);
      if (pTop && pTop->GetTabManager() == pSource) {
        pSource->SetSelectedItem(pTop);
        break;
      }
    }
  }

  m_bInUpdate = FALSE;
  m_bRefreshSuspended = FALSE;
  m_bRepositionPending = TRUE;
  RefreshWorkspaces();
}

void CKTTabClientWnd::TileGroups(BOOL bStacked) {
  if (!m_bGrouping || m_bHosted) return;
  int nReal = 0;
  for (int i = 0; i < GetWorkspaceCount(); ++i) nReal += m_arrWorkspaces[i]->GetRealItemCount();
  // With one tab or none there is nothing to tile, and the groups stay untouched.
  if (nReal <= 1) return;
  m_bRefreshSuspended = TRUE;
  m_bInUpdate = TRUE;

  CArray<CKTTabManagerItem*, CKTTabManagerItem*> items;
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    CWorkspace* pWorkspace = m_arrWorkspaces[i];
    while (pWorkspace->GetRealItemCount() > 0) {
      // Steps over the new-window item when it stands first. In a strip of new, A, B the index is
      // 1 on both passes, because B moves up once A is deleted.
      int nIndex = pWorkspace->m_pNewWindowItem && pWorkspace->m_pNewWindowItem->GetIndex() == 0 ? 1 : 0;
      CKTTabManagerItem* pItem = pWorkspace->GetItem(nIndex);
      pItem->InternalAddRef();
      items.Add(pItem);
      pWorkspace->DeleteItem(nIndex);
    }
  }
  // Safe for the tabs only because the loop above took a reference to each of them.
  DeleteWorkspaces();
  for (int i = 0; i < (int)items.GetSize(); ++i) {
    CWorkspace* pWorkspace = AddWorkspace(i);
    if (pWorkspace) {
      pWorkspace->AddNewWindowItem();
      pWorkspace->InsertMovedItem(items[i]);
      pWorkspace->SetSelectedItem(items[i]);
      // Equal weights give equal shares: three groups at 100 each get a third of the length.
      pWorkspace->m_dHeight = 100.0;
    } else {
      // Without a group to take it, the reference collected above is dropped here.
      items[i]->InternalRelease();
    }
  }
  // The workspace this pointed to may have been deleted with the others.
  m_pActiveWorkspace = nullptr;
  m_bStacked = bStacked;
  m_bInUpdate = FALSE;
  m_bRefreshSuspended = FALSE;
  m_bRepositionPending = TRUE;
  RefreshWorkspaces();
  WeightsFromLengths();
}

// ---- Theme following

namespace {

// What a theme asks of the tab paint manager besides the reset.
struct ThemeSetUp {
  int nAppearance;
  int nColor;  // 0: the appearance's own
  int nStaticFrame;  // -1: left at the reset value
  int nClientFrame;
  int nItemColors;
  int nHotTracking;
  int nLunaDisabled;
};

// Gives one row per theme; -1 skips that setting in UpdateTheme. The ktThemeOffice row, for
// example, sets both frames to 1 and leaves item colours and hot tracking at their reset value.
ThemeSetUp SetUpOf(int nTheme) {
  switch (nTheme) {
    case ktThemeOffice: return {ktTabAppearanceVisualStudio, 0, 1, 1, -1, -1, -1};
    case ktThemeOffice2003: return {ktTabAppearancePropertyPage2003, 0, -1, -1, 1, 1, 0};
    case ktThemeNativeXP: return {ktTabAppearancePropertyPage, ktTabColorWinNative, -1, -1, -1, 1, -1};
    case ktThemeWhidbey: return {ktTabAppearancePropertyPage2003, ktTabColorVisualStudio2005, 1, 1, -1, -1, 1};
    case ktThemeOffice2007: return {ktTabAppearancePropertyPage2003, ktTabColorOffice2007, -1, -1, 1, 1, 0};
    case ktThemeRibbon: return {ktTabAppearancePropertyPage2007, 0, -1, -1, 0, 1, 0};
    case ktThemeVisualStudio2008: return {ktTabAppearancePropertyPage2003, ktTabColorVisualStudio2008, 0, 0, -1, 1, 1};
    case ktThemeVisualStudio2010: return {ktTabAppearancePropertyPageFlat, ktTabColorVisualStudio2010, 0, 0, -1, 1, 1};
    default: return {ktTabAppearancePropertyPage, 0, -1, -1, -1, -1, -1};
  }
}

}  // namespace

void CKTTabClientWnd::UpdateTheme() {
  if (!m_bAutoTheme) return;
  CKTCommandBars* pBars = GetCommandBars();
  CKTPaintManager* pBarsPaint = pBars ? pBars->GetPaintManager() : nullptr;
  if (!pBarsPaint) return;
  int nTheme = pBarsPaint->GetCurrentTheme();
  // The theme last applied is remembered, so repeated calls cost nothing until the bars change
  // theme.
  if (nTheme == m_nAppliedTheme) return;

  CKTTabPaintManager* pm = m_pPaintManager;
  // These resets keep one theme's settings from carrying over into the next, as the table may
  // leave them alone.
  pm->m_bStaticFrame = FALSE;
  pm->m_nClientFrame = ktTabClientFrameBorder;
  pm->m_bItemColors = FALSE;
  pm->m_bHotTracking = FALSE;
  pm->m_rcItemInset.SetRect(0, 0, 0, 0);
  pm->m_bClearType = pBarsPaint->m_bClearTypeText;

  ThemeSetUp s = SetUpOf(nTheme);
  if (nTheme == ktThemeRibbon) {
    CKTMenuBar* pMenuBar = pBars->GetMenuBar();
    BOOL bRibbon = pMenuBar && pMenuBar->GetType() == ktBarTypeRibbon;
    // Replaces the table's appearance, because the ribbon theme looks different when the menu bar
    // is a ribbon.
    s.nAppearance = bRibbon ? ktTabAppearancePropertyPageAccess2007 : ktTabAppearancePropertyPage2007;
    if (bRibbon)
      pm->m_rcItemInset.SetRect(3, 0, 3, 0);
    else
      pm->m_rcItemInset.SetRect(2, 2, 2, 2);
  }
  if (nTheme == ktThemeVisualStudio2010) {
    // Built by hand rather than through SetAppearance, because its margins and shape flag are
    // changed on the object itself.
    auto* pFlat = new CKTTabPaintManager::CAppearanceSetPropertyPageFlat;
    pm->SetAppearanceSet(pFlat);
    pFlat->m_rcHeaderMargin.left = 0;
    pFlat->m_rcHeaderMargin.top = 0;
    pFlat->m_bShapeOnEveryTab = FALSE;
  } else {
    pm->SetAppearance(s.nAppearance);
  }
  // Has to follow the choice of appearance: a colour of 0 asks the appearance set just installed
  // for its default.
  pm->SetColor(s.nColor ? s.nColor : pm->GetAppearanceSet()->GetDefaultColorSet());
  if (s.nStaticFrame >= 0) pm->m_bStaticFrame = s.nStaticFrame;
  if (s.nClientFrame >= 0) pm->m_nClientFrame = s.nClientFrame;
  if (s.nItemColors >= 0) pm->m_bItemColors = s.nItemColors;
  if (s.nHotTracking >= 0) pm->m_bHotTracking = s.nHotTracking;
  if (s.nLunaDisabled >= 0) pm->DisableLunaColors(s.nLunaDisabled);

  // Runs after the appearance, colours and flags are set, so the metrics are computed from the new
  // values.
  pm->RefreshMetrics();
  m_nAppliedTheme = nTheme;
  UpdateContents(TRUE);
}
