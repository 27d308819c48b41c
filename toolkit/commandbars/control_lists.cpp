// The list placeholders: each removes the items it generated last time and
// generates them again before its bar is laid out.
#include "toolkit/commandbars/control_lists.h"

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_app_mru.h"
#include "platform/afx/afx_mdi.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/fileapi.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/tabs/tab_client_wnd.h"

// Expands placeholder controls into real menu items each time their bar is measured.
// OnCalcDynamicSize first removes the followers it recognises as its own, by id range or
// parameter, then inserts new ones from m_nIndex + 1 on and hides the placeholder. In customise
// mode the placeholders based on CKTControlListBase show themselves instead. The removal test and
// the ids or parameters given to new items must agree, or old items would pile up with each
// layout. The window lists also share one first child id.
IMPLEMENT_DYNAMIC(CKTControlListBase, CKTControlButton)
KT_IMPLEMENT_SERIAL(CKTControlWindowList, CKTControlListBase)
KT_IMPLEMENT_SERIAL(CKTControlToolbars, CKTControlListBase)
KT_IMPLEMENT_SERIAL(CKTControlOleItems, CKTControlListBase)
KT_IMPLEMENT_SERIAL(CKTControlRecentFileList, CKTControlListBase)
KT_IMPLEMENT_SERIAL(CKTControlWorkspaceActions, CKTControlButton)

// The toolbar entry is nested: its run-time class is written out.
CObject* CKTControlToolbars::CKTControlToolbar::CreateObject() { return new CKTControlToolbar; }
// The schema 0xFFFF is the one MFC gives to classes that can be created by name but are not
// serialised.
CRuntimeClass CKTControlToolbars::CKTControlToolbar::classCKTControlToolbar = {
    "CKTControlToolbar", static_cast<int>(sizeof(CKTControlToolbars::CKTControlToolbar)), 0xFFFF,
    CKTControlToolbars::CKTControlToolbar::CreateObject, RUNTIME_CLASS(CKTControlButton), nullptr};
CRuntimeClass* CKTControlToolbars::CKTControlToolbar::GetRuntimeClass() const { return &classCKTControlToolbar; }

namespace {

// Generated items are left out of the bar's update pass.
constexpr DWORD kItemFlags = KT_CONTROLFLAG_MANUAL_UPDATE;
// The most MDI children the window list shows.
constexpr int kMaxWindows = 9;
// The active child's id ranges that move the first listed id.
constexpr UINT kAltFirstChildId = 0x8000;
// Both ends count, so this range holds 47 ids, while the low one from 1 to 46 holds 46.
constexpr UINT kAltLastChildId = 0x802E;
constexpr UINT kLowLastChildId = 46;
// The workspace commands a placeholder's items may carry.
constexpr int kFirstWorkspaceCommand = 9155;
// The removal loop takes the whole range from 9155 to 9158, so an id added to the order below must
// lie within it.
constexpr int kLastWorkspaceCommand = 9158;
// The order the workspace's commands are offered in: the two new groups,
// then the moves to the previous and next group.
constexpr int kWorkspaceCommandOrder[] = {9157, 9158, 9155, 9156};

// One value for all window lists; it keeps the last base found until an active child with an id in
// the other range, or a reset, changes it.
UINT g_nFirstChildId = KT_ID_FIRST_MDICHILD;

// Creates the copy through the run-time class, so a derived control is cloned as its own class.
// That class must therefore support CreateObject.
CKTControl* CloneOf(CKTControl* pSource, BOOL bRecursive) {
  CKTControl* pClone = static_cast<CKTControl*>(pSource->GetRuntimeClass()->CreateObject());
  pClone->Copy(pSource, bRecursive);
  return pClone;
}

// The MDI client of the site of a control's bar, or null.
HWND MDIClientOf(const CKTControl* pControl) {
  CKTCommandBars* pCommandBars = pControl->GetCommandBars();
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  // A control without command bars, or whose command bars have no site, falls back on the site of
  // its parent bar.
  if (!pSite && pControl->GetParent()) pSite = pControl->GetParent()->GetSite();
  CMDIFrameWnd* pFrame = pSite ? DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite) : nullptr;
  return pFrame && ::IsWindow(pFrame->m_hWndMDIClient) ? pFrame->m_hWndMDIClient : nullptr;
}

// Description and tooltip from a string resource "description\ntooltip".
void SetPromptFromString(CKTControl* pControl, UINT nId) {
  CString strPrompt;
  if (!GetResourceManager()->LoadString(&strPrompt, nId) || strPrompt.IsEmpty()) return;
  // "Opens a file\nOpen" gives the description "Opens a file" and the tooltip "Open"; without a
  // break both get the whole text.
  const int nBreak = strPrompt.Find('\n');
  pControl->SetDescription(nBreak < 0 ? strPrompt : strPrompt.Left(nBreak));
  pControl->SetTooltip(nBreak < 0 ? strPrompt : strPrompt.Mid(nBreak + 1));
}

}  // namespace

// Makes a caption in which ampersands of the text show as such and the number supplies the access
// key. "R&D" becomes "R&&D" for 0, "&3 R&&D" for 3, "1&0 R&&D" for 10 and "11 R&&D" for 11, which
// has no access key.
CString DoubleAmpersands(const CString& strText, int nNumber) {
  CString strDoubled;
  const int nLength = strText.GetLength();
  for (int i = 0; i < nLength; ++i) {
    const char ch = strText[i];
    // Both bytes of a double-byte character are copied together, so the second is never tested as
    // an ampersand or a lead byte. A lead byte at the very end is copied alone.
    if (::IsDBCSLeadByte(static_cast<BYTE>(ch)) && i + 1 < nLength) {
      strDoubled += ch;
      strDoubled += strText[++i];
      continue;
    }
    if (ch == '&') strDoubled += '&';
    strDoubled += ch;
  }
  CString strResult;
  if (nNumber == 0)
    return strDoubled;
  else if (nNumber >= 1 && nNumber <= 9)
    strResult.Format("&%i %s", nNumber, static_cast<LPCSTR>(strDoubled));
  else if (nNumber == 10)
    strResult.Format("1&0 %s", static_cast<LPCSTR>(strDoubled));
  else
    strResult.Format("%i %s", nNumber, static_cast<LPCSTR>(strDoubled));
  return strResult;
}

void FillToolbarsList(CKTCommandBar* pBar, int nIndex, int nId, BOOL bAddCustomize, BOOL bBeginGroup) {
  if (!pBar) return;
  CKTCommandBars* pCommandBars = pBar->GetCommandBars();
  if (!pCommandBars) return;
  CKTControls* pControls = pBar->GetControls();
  BOOL bFirst = TRUE;
  for (int i = 0; i < pCommandBars->GetCount(); ++i) {
    CKTToolBar* pToolBar = pCommandBars->GetAt(i);
    // Only bars the user may both see in the context menu and close are listed.
    if (!pToolBar->IsContextMenuPresent() || !pToolBar->IsCloseable()) continue;
    CKTControl* pEntry = pControls->AddControl(new CKTControlToolbars::CKTControlToolbar, nId,
                                               KT_TOOLBAR_ENTRY_PARAMETER, nIndex++, TRUE);
    if (!pEntry) continue;
    // The tag is the index among all toolbars, not among the listed ones: if bar 1 is skipped, the
    // entries carry 0 and 2. OnExecute of the entry hands it to ToggleVisible.
    pEntry->SetTag(static_cast<DWORD_PTR>(i));
    pEntry->SetCaption(DoubleAmpersands(pToolBar->GetTitle()));
    pEntry->SetFlags(kItemFlags);
    pEntry->SetChecked(pToolBar->IsVisible());
    pEntry->SetBeginGroup(bFirst && bBeginGroup);
    bFirst = FALSE;
  }
  if (bAddCustomize && pCommandBars->IsCustomizeAvail()) {
    if (CKTControl* pCustomize = pControls->AddByType(ktControlButton, KT_ID_CUSTOMIZE)) pCustomize->SetBeginGroup(TRUE);
  }
}

// ---- What the placeholders share

template <class TEST>
void CKTControlListBase::RemoveFollowing(TEST test) {
  if (!m_pControls) return;
  CKTSelfReference hold(this);
  // Each removal moves the next control up to the same index, so the loop keeps looking at
  // m_nIndex + 1. It ends at the first control that fails the test, which is why generated items
  // must follow the placeholder without a gap.
  CKTControl* pNext = nullptr;
  while ((pNext = m_pControls->GetAt(m_nIndex + 1)) != nullptr && test(pNext)) m_pControls->Remove(pNext);
}

// A list placeholder may be dropped only on a popup bar. When the drop is allowed, the caller's
// drop effect is left as it was.
BOOL CKTControlListBase::IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint, DROPEFFECT* pDropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktBarTypePopup) return TRUE;
  if (pDropEffect) *pDropEffect = DROPEFFECT_NONE;
  return FALSE;
}

// ---- Window list

UINT CKTControlWindowList::GetFirstChildId() { return g_nFirstChildId; }
void CKTControlWindowList::ResetFirstChildId() { g_nFirstChildId = KT_ID_FIRST_MDICHILD; }

void CKTControlWindowList::OnCalcDynamicSize(DWORD) {
  // Has to run before the base id is changed below: items numbered from 1 would fail a test
  // against 0x8000 and stay. The test has no upper limit, so a fixed command with a higher id must
  // not directly follow the placeholder.
  RemoveFollowing([](CKTControl* p) { return static_cast<UINT>(p->GetID()) >= g_nFirstChildId; });
  const HWND hWndClient = MDIClientOf(this);
  // Without an MDI client, or in customise mode, all hide flags are cleared and the placeholder
  // itself stands in the menu.
  if (!hWndClient || (m_pParent && m_pParent->IsCustomizeMode())) {
    m_dwHideFlags = 0;
    return;
  }
  m_dwHideFlags |= KT_HIDE_HIDDEN;
  const HWND hWndActive = reinterpret_cast<HWND>(::SendMessageA(hWndClient, WM_MDIGETACTIVE, 0, 0));
  if (hWndActive) {
    // The active child shows which numbering is in use: id 0x8003 sets the base to 0x8000, id 5
    // sets it to 1, and an id outside both ranges leaves it alone.
    const UINT nActiveId = static_cast<UINT>(::GetDlgCtrlID(hWndActive));
    if (nActiveId >= kAltFirstChildId && nActiveId <= kAltLastChildId)
      g_nFirstChildId = kAltFirstChildId;
    else if (nActiveId >= 1 && nActiveId <= kLowLastChildId)
      g_nFirstChildId = 1;
  }
  int nListed = 0;
  int nInsert = m_nIndex + 1;
  // Child ids are taken as consecutive, so the first missing one ends the list. Hidden children
  // are passed over without using up a number: if the second of three is hidden, the others are
  // captioned 1 and 2.
  for (UINT nId = g_nFirstChildId; nListed < kMaxWindows; ++nId) {
    const HWND hWndChild = ::GetDlgItem(hWndClient, static_cast<int>(nId));
    if (!hWndChild) break;
    if (!::IsWindowVisible(hWndChild)) continue;
    CKTControl* pItem = m_pControls->AddByType(ktControlButton, static_cast<int>(nId), "", nInsert++, TRUE);
    if (!pItem) break;
    CString strTitle;
    CWnd::FromHandle(hWndChild)->GetWindowText(strTitle);
    ++nListed;
    pItem->SetCaption(DoubleAmpersands(strTitle, nListed));
    pItem->SetBeginGroup(nListed == 1);
    pItem->SetChecked(hWndChild == hWndActive);
    // The first item takes over the wrap flag, since the hidden placeholder can no longer break
    // the row itself.
    pItem->SetFlags(kItemFlags | (nListed == 1 ? (m_dwFlags & KT_CONTROLFLAG_WRAP) : 0));
    pItem->SetHelpId(KT_HELPID_WINDOW_LIST_ITEM);
    SetPromptFromString(pItem, KT_HELPID_WINDOW_LIST_ITEM);
  }
}

CKTControl* CKTControlWindowList::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

// ---- Toolbars list

void CKTControlToolbars::CKTControlToolbar::OnExecute() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTCommandBars::ClosePopups(pCommandBars);
  if (!pCommandBars) return;
  pCommandBars->ToggleVisible(static_cast<int>(GetTag()));
}

CKTControl* CKTControlToolbars::CKTControlToolbar::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

void CKTControlToolbars::OnCalcDynamicSize(DWORD) {
  // The entries carry the placeholder's own id, so only the parameter tells them from it and from
  // other controls.
  RemoveFollowing([](CKTControl* p) { return p->GetParameter() == KT_TOOLBAR_ENTRY_PARAMETER; });
  if (m_pParent && m_pParent->IsCustomizeMode()) {
    m_dwHideFlags = 0;
    return;
  }
  m_dwHideFlags |= KT_HIDE_HIDDEN;
  FillToolbarsList(m_pParent, m_nIndex + 1, m_nId, FALSE, m_bBeginGroup);
}

CKTControl* CKTControlToolbars::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

// ---- OLE verbs

void CKTControlOleItems::OnCalcDynamicSize(DWORD) {
  BOOL bFirst = TRUE;
  // The flag drops after the first call, so at most one following control is removed, even if the
  // next has the same parameter.
  RemoveFollowing([&bFirst](CKTControl* p) {
    const BOOL bOurs = bFirst && p->GetParameter() == KT_OLE_POPUP_PARAMETER;
    bFirst = FALSE;
    return bOurs;
  });
  if (m_pParent && m_pParent->IsCustomizeMode()) {
    m_dwHideFlags = 0;
    return;
  }
  // No OLE container document exists to ask for the selected item's verbs:
  // nothing is generated and the placeholder stays as it is.
}

CKTControl* CKTControlOleItems::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

// ---- Recent files

CRecentFileList* CKTControlRecentFileList::GetRecentFileList() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->m_pRecentFileList : nullptr;
}

void CKTControlRecentFileList::OnCalcDynamicSize(DWORD) {
  CRecentFileList* pList = GetRecentFileList();
  const int nFirst = GetFirstCommand();
  const int nSize = pList ? pList->GetSize() : 0;
  // Covers the ids from nFirst to nFirst + nSize - 1, the same ones given out below. Without a
  // list nSize is 0 and nothing matches.
  RemoveFollowing([nFirst, nSize](CKTControl* p) { return p->GetID() >= nFirst && p->GetID() < nFirst + nSize; });
  if (!pList) return;
  if (m_pParent && m_pParent->IsCustomizeMode()) {
    m_dwHideFlags = 0;
    SetEnabled(TRUE);
    return;
  }
  // The size is tested first because entry 0 may be read only in a list that has one. An empty
  // first entry counts as an empty list, and the placeholder is then shown disabled.
  if (nSize == 0 || (*pList)[0].IsEmpty()) {
    m_dwHideFlags = 0;
    SetEnabled(FALSE);
    return;
  }
  m_dwHideFlags |= KT_HIDE_HIDDEN;
  char szDirectory[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, szDirectory);
  CString strDirectory(szDirectory);
  // The directory must end in a backslash to be compared with the start of a path: "C:\Work" gets
  // one added, while the root "C:\" already has it.
  if (strDirectory.IsEmpty() || strDirectory[strDirectory.GetLength() - 1] != '\\') strDirectory += '\\';
  int nInsert = m_nIndex + 1;
  for (int i = 0; i < nSize; ++i) {
    CString strName;
    // An empty entry has no display name and ends the list, so the numbers run without gaps.
    if (!pList->GetDisplayName(strName, i, strDirectory, strDirectory.GetLength(), TRUE)) break;
    CKTControl* pItem = m_pControls->AddByType(ktControlButton, nFirst + i, "", nInsert++, TRUE);
    if (!pItem) break;
    pItem->SetCaption(DoubleAmpersands(strName, i + 1));
    pItem->SetFlags(kItemFlags | (i == 0 ? (m_dwFlags & KT_CONTROLFLAG_WRAP) : 0));
    // No separator is wanted when the placeholder is the first control of its bar, as nothing
    // would stand above it.
    pItem->SetBeginGroup(i == 0 && m_nIndex != 0);
    // The caption may be shortened, so the parameter keeps the entry as the list holds it.
    pItem->SetParameter((*pList)[i]);
  }
}

CKTControl* CKTControlRecentFileList::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

// ---- Workspace actions

void CKTControlWorkspaceActions::OnCalcDynamicSize(DWORD) {
  if (!m_pControls) return;
  // Repeats the loop of RemoveFollowing, since this class derives from CKTControlButton and not
  // from CKTControlListBase.
  CKTSelfReference hold(this);
  CKTControl* pNext = nullptr;
  while ((pNext = m_pControls->GetAt(m_nIndex + 1)) != nullptr && pNext->GetID() >= kFirstWorkspaceCommand &&
         pNext->GetID() <= kLastWorkspaceCommand)
    m_pControls->Remove(pNext);
  // Only a tab workspace on the site's MDI client has commands to offer;
  // while it exists the placeholder itself is hidden, otherwise its hide
  // flags stay as they are.
  CKTCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  if (!pSite && m_pParent) pSite = m_pParent->GetSite();
  CKTTabClientWnd* pClient = CKTTabClientWnd::FindTabClient(pSite);
  // The old items are already gone by now, so none are left behind once the tab workspace has
  // disappeared.
  if (!pClient) return;
  m_dwHideFlags |= KT_HIDE_HIDDEN;
  int nInsert = m_nIndex + 1;
  BOOL bFirst = TRUE;
  for (int nId : kWorkspaceCommandOrder) {
    // Commands the workspace does not offer now are left out rather than shown disabled. If it
    // offers none, the placeholder stays hidden with nothing in its place.
    if (!pClient->GetWorkspaceCommandState(static_cast<UINT>(nId))) continue;
    CKTControl* pItem = m_pControls->AddByType(ktControlButton, nId, "", nInsert++, TRUE);
    if (!pItem) break;
    // The group start passes from the hidden placeholder to the first item added, whichever
    // command that is.
    if (bFirst) pItem->SetBeginGroup(GetBeginGroup());
    bFirst = FALSE;
  }
}

CKTControl* CKTControlWorkspaceActions::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }
