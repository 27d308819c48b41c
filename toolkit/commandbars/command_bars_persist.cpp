// The manager's saved state under a profile name: the options under
// "%s-Options"; the toolbars' places under "%s-Bar%d", "%s-Summary" and
// "%s-DockBar%d"; the customised bars and context menus as an archive in
// "%s-Controls" (or, when large, in a hidden file the profile names); and
// the lists of bars a save walks.
#include <cstdio>
#include <memory>

#include "platform/kernel/fileapi.h"
#include "platform/shell/shlobj.h"
#include "toolkit/commandbars/command_bars_context_menus.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dialog_bar.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/profile_exchange.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/zip_memfile.h"
#include "platform/kernel/registry.h"

namespace {

// A controls archive larger than this goes to a file of its own.
constexpr DWORD kMaxProfileBlob = 16000;
// The archive buffer of the controls blob.
constexpr UINT kArchiveBuffer = 4096;
// SetDockState's SetWindowPos flags.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

CString Section(LPCTSTR lpszProfileName, LPCTSTR lpszSuffix) {
  CString strName;
  strName.Format("%s-%s", lpszProfileName, lpszSuffix);
  return strName;
}

// Writes the bytes to the path through a temporary file in the same folder
// that replaces the old file only once it is complete. FALSE, with the old
// file untouched, when any step fails.
BOOL ReplaceFileContents(const CString& strPath, const BYTE* pData, DWORD nBytes) {
  // The temporary file sits beside the target, so the final move is a rename within one folder. A
  // leftover from an interrupted save is first made normal and then deleted, because a read-only
  // file can't be deleted.
  CString strTemp = strPath + ".new";
  ::SetFileAttributesA(strTemp, FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileA(strTemp);
  HANDLE hFile = ::CreateFileA(strTemp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  DWORD nWritten = 0;
  // WriteFile can succeed with fewer bytes than asked, so the count is checked as well. The handle
  // is closed whatever the outcome, since the temporary file can't be deleted while it is open
  // here.
  const BOOL bWritten = ::WriteFile(hFile, pData, nBytes, &nWritten, nullptr) && nWritten == nBytes;
  const BOOL bClosed = ::CloseHandle(hFile);
  if (!bWritten || !bClosed) {
    ::DeleteFileA(strTemp);
    return FALSE;
  }
  ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
  // The target's attributes were reset just before, because the move can't replace a read-only
  // file.
  if (!::MoveFileExA(strTemp, strPath, MOVEFILE_REPLACE_EXISTING)) {
    ::DeleteFileA(strTemp);
    return FALSE;
  }
  ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_HIDDEN);
  return TRUE;
}

}  // namespace

// ---- Options

void CKTCommandBars::SaveOptions(LPCTSTR lpszProfileName) {
  PropExchangePtr px(FALSE, Section(lpszProfileName, "Options"));
  // Values left from an earlier save go first. An empty command set may be left unwritten, and
  // without this the old set would come back on the next load.
  px->ClearSection();
  m_pOptions->DoPropExchange(px.Get(), TRUE);
}

void CKTCommandBars::LoadOptions(LPCTSTR lpszProfileName) {
  PropExchangePtr px(TRUE, Section(lpszProfileName, "Options"));
  m_pOptions->DoPropExchange(px.Get(), TRUE);
}

// ---- The dock state of the live bars

void CKTCommandBars::GetDockState(CKTDockState& state) const {
  // Builds one record per live bar, in list order. SetDockState later finds the bars by the stored
  // ID, not by this order.
  state.Clear();
  for (int i = 0; i < GetCount(); ++i) {
    CKTToolBar* pBar = GetAt(i);
    CKTDockState::BarInfo& info = *state.Add();
    info.nBarID = pBar->GetBarID();
    info.pBar = pBar;
    info.bVisible = pBar->IsVisible();
    // A bar without a remembered width (0 or less) stores the record's
    // "none".
    info.nMRUWidth = pBar->GetMRUWidth() > 0 ? pBar->GetMRUWidth() : CKTDockState::kNoMRUWidth;
    if (pBar->GetSafeHwnd()) {
      CRect rc;
      pBar->GetWindowRect(&rc);
      // A bar on a dock bar is stored relative to the dock bar's client area, the coordinates
      // SetWindowPos expects for a child window. With the client origin at screen (100, 50), a bar
      // at screen (130, 76) is stored as (30, 26). Without a dock bar window the point stays in
      // screen coordinates.
      if (CKTDockBar* pDock = pBar->GetDockBar(); pDock && pDock->GetSafeHwnd()) pDock->ScreenToClient(&rc);
      info.ptPos = rc.TopLeft();
    } else {
      info.ptPos = pBar->GetMRUFloatPoint();
    }
    info.bFloating = pBar->GetPosition() == ktBarFloating;
    info.nMRUDockID = pBar->GetMRUDockPosition();
    info.rcMRUDockPos = pBar->GetMRUDockRect();
    info.ptMRUFloatPos = pBar->GetMRUFloatPoint();
    info.bDialogBar = pBar->IsDialogBar();
    // Bars that are not dialog bars keep zero sizes, so no record carries undefined values.
    info.szDockingClient = info.szFloatingClient = CSize(0, 0);
    if (CKTDialogBar* pDialogBar = DYNAMIC_DOWNCAST(CKTDialogBar, pBar)) {
      info.szDockingClient = pDialogBar->GetDockingClientSize();
      info.szFloatingClient = pDialogBar->GetFloatingClientSize();
    }
  }
}

// Applies the stored places to bars that already exist, and skips records whose ID has no live
// bar. Bars restored from the profile must therefore be in the manager's list, and the dock rows
// loaded, before this runs.
void CKTCommandBars::SetDockState(const CKTDockState& state) {
  for (int i = 0; i < state.GetCount(); ++i) {
    const CKTDockState::BarInfo& info = *state.GetAt(i);
    CKTToolBar* pBar = GetToolBar(info.nBarID);
    if (!pBar) continue;
    // Turns the record's "none" back into 0, the reverse of what GetDockState does.
    pBar->SetMRUWidth(info.nMRUWidth == CKTDockState::kNoMRUWidth ? 0 : info.nMRUWidth);
    CKTDialogBar* pDialogBar = DYNAMIC_DOWNCAST(CKTDialogBar, pBar);
    if (pDialogBar && info.bDialogBar) {
      pDialogBar->SetDockingClientSize(info.szDockingClient);
      pDialogBar->SetFloatingClientSize(info.szFloatingClient);
    }
    // A bar without a dock context takes only its width and dialog sizes from the record. Its
    // place and visibility stay as they are.
    if (!pBar->HasDockContext()) continue;
    if (info.bFloating)
      FloatCommandBar(pBar);
    else
      pBar->PrepareWindow(m_pFrame, FALSE);
    // Set after the bar was floated or prepared, so that the stored values win over whatever that
    // step left in these fields.
    pBar->SetMRUDockPosition(info.nMRUDockID);
    pBar->SetMRUDockRect(info.rcMRUDockPos);
    pBar->SetMRUFloatPoint(info.ptMRUFloatPos);
    UINT nFlags = kPlaceFlags;
    // A docked bar keeps its size, and without a dock bar it also keeps its place, because the
    // stored point has no parent to relate to. A floating bar is passed a size of 0 by 0, so the
    // OnRecalcLayout call must come after SetWindowPos.
    if (!info.bFloating) {
      nFlags |= SWP_NOSIZE;
      if (!pBar->GetDockBar()) nFlags |= SWP_NOMOVE;
    }
    nFlags |= info.bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (pBar->GetSafeHwnd()) pBar->SetWindowPos(nullptr, info.ptPos.x, info.ptPos.y, 0, 0, nFlags);
    // Set separately from the window flags, so that a bar without a window also takes the stored
    // visibility.
    pBar->SetVisibleFlag(info.bVisible);
    if (info.bFloating) pBar->OnRecalcLayout();
  }
}

// ---- The dock bars' rows

void CKTCommandBars::SaveDockBars(LPCTSTR lpszProfileName) const {
  CWinApp* pApp = AfxGetApp();
  for (int d = 0; d < 4; ++d) {
    CString strSection;
    strSection.Format("%s-DockBar%d", lpszProfileName, d);
    // A null entry name deletes the whole section. Otherwise a shorter list would leave old "Bar#"
    // entries behind, and a dock bar skipped below would still load its former rows.
    pApp->WriteProfileString(strSection, nullptr, nullptr);
    CKTDockBar* pDock = m_pDocks[d];
    if (!pDock || pDock->GetRowEntryCount() <= 1) continue;
    int nWritten = 0;
    // Repeated row ends are stored once. The entries null, 10, 20, null, null, 30, null become
    // Bar#0=0, Bar#1=10, Bar#2=20, Bar#3=0, Bar#4=30, Bar#5=0 with Bars=6. The numbering follows
    // nWritten, not j, so it has no gaps.
    UINT nLast = 1;  // anything but a row end: the leading null is written
    for (int j = 0; j < pDock->GetRowEntryCount(); ++j) {
      CKTToolBar* pBar = pDock->GetDockedCommandBar(j);
      const UINT nId = pBar ? pBar->GetBarID() : 0;
      if (nId == 0 && nLast == 0) continue;
      CString strEntry;
      strEntry.Format("Bar#%d", nWritten++);
      pApp->WriteProfileInt(strSection, strEntry, static_cast<int>(nId));
      nLast = nId;
    }
    pApp->WriteProfileInt(strSection, "Bars", nWritten);
  }
}

void CKTCommandBars::LoadDockBars(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  for (int d = 0; d < 4; ++d) {
    CKTDockBar* pDock = m_pDocks[d];
    if (!pDock) continue;
    CString strSection;
    strSection.Format("%s-DockBar%d", lpszProfileName, d);
    const int nBars = static_cast<int>(pApp->GetProfileInt(strSection, "Bars", 0));
    // One entry can only be the leading null, so there is nothing to place. Negative counts also
    // stop at the first test, before the cast could turn them into huge ones.
    if (nBars <= 1 || static_cast<DWORD>(nBars) > kKTMaxStoredItems) continue;
    for (int j = 0; j < nBars; ++j) {
      CString strEntry;
      strEntry.Format("Bar#%d", j);
      const UINT nId = pApp->GetProfileInt(strSection, strEntry, 0);
      // A stored 0 and an ID without a live bar both insert null, which keeps j in step with the
      // stored numbering.
      CKTToolBar* pBar = nId ? GetToolBar(nId) : nullptr;
      // The bar leaves its old dock bar before the new entry goes in. If both are the same dock
      // bar, removing it afterwards could take out the entry just made.
      if (pBar) MoveToDockBar(pBar, pDock);
      pDock->InsertRowEntry(j, pBar);
    }
    pDock->CompactRows();
  }
}

void CKTCommandBars::MoveToDockBar(CKTToolBar* pBar, CKTDockBar* pDock) {
  // The style changes before SetParent, because Windows doesn't switch WS_POPUP and WS_CHILD
  // itself when the parent changes.
  if (pBar->GetSafeHwnd() && ::GetParent(pBar->m_hWnd) != pDock->m_hWnd) {
    pBar->ModifyStyle(WS_POPUP, WS_CHILD);
    pBar->SetParent(pDock);
  }
  if (CKTDockBar* pOld = pBar->GetDockBar()) pOld->RemoveCommandBar(pBar, -1);
  pBar->SetDockBar(pDock);
  pBar->SetPositionField(pDock->GetPosition());
}

// ---- The controls file

BOOL CKTCommandBars::GetControlsFileName(CString& strPath, LPCTSTR lpszProfileName) {
  // Three places are tried in turn: the name set on the manager, the application's folder under
  // the user's application data, and the module's own path. A name set on the manager is used as
  // it stands, so all profiles then share one file.
  if (!m_strControlsFileName.IsEmpty()) {
    strPath = m_strControlsFileName;
    return TRUE;
  }
  CString strFile(lpszProfileName);
  // Backslashes would be read as folders, so "Main\Bars" becomes the file name "Main_Bars".
  strFile.Replace("\\", "_");
  CString strFolder;
  char szAppData[MAX_PATH] = {};
  CWinApp* pApp = AfxGetApp();
  if (::SHGetSpecialFolderPathA(nullptr, szAppData, CSIDL_APPDATA, FALSE) && szAppData[0]) {
    strFolder.Format("%s\\%s", szAppData, pApp && pApp->m_pszAppName ? pApp->m_pszAppName : "");
    ::CreateDirectoryA(strFolder, nullptr);
    // The attributes decide, not the result of CreateDirectory, which also fails when the folder
    // already exists. A plain file of that name is rejected too.
    const DWORD dwAttributes = ::GetFileAttributesA(strFolder);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) strFolder.Empty();
  }
  if (!strFolder.IsEmpty()) {
    strPath = strFolder + "\\" + strFile;
    return TRUE;
  }
  char szModule[MAX_PATH] = {};
  ::GetModuleFileNameA(pApp ? pApp->m_hInstance : nullptr, szModule, MAX_PATH);
  // For a module C:\Apps\demo.exe and the profile "Main" this gives C:\Apps\demo.exe-Main.
  strPath.Format("%s-%s", szModule, strFile.GetString());
  return TRUE;
}

void CKTCommandBars::SaveControls(LPCTSTR lpszProfileName, BOOL bOnlyCustomized) {
  CWinApp* pApp = AfxGetApp();
  const CString strSection = Section(lpszProfileName, "Controls");
  CKTCommandBarsExchangeParam param;
  param.bSaveOnlyCustomized = bOnlyCustomized;
  param.pCommandBars = this;
  CKTCommandBarList list(this);
  GenerateCommandBarList(&list, &param);

  CKTZipMemFile file;
  CArchive ar(&file, CArchive::store, kArchiveBuffer);
  CKTPropExchangeArchive px(ar);
  px.m_pCallerData = &param;
  // A failed save removes the section, so the next load finds neither a file flag nor a blob and
  // leaves the bars alone. Abort detaches the archive without flushing its half-written buffer.
  if (!SaveCommandBarList(&px, &list)) {
    ar.Abort();
    pApp->WriteProfileString(strSection, nullptr, nullptr);
    return;
  }
  // Up to a buffer's worth of data may still sit in the archive, so it must be flushed before the
  // compressed bytes are taken.
  ar.Flush();
  BYTE* pData = nullptr;
  DWORD nBytes = 0;
  file.DetachCompressedBuffer(pData, nBytes);
  CString strPath;
  // Exactly 16000 bytes still go into the profile, 16001 go to the file. If the file can't be
  // replaced, the profile keeps its earlier values.
  if (nBytes > kMaxProfileBlob && GetControlsFileName(strPath, lpszProfileName)) {
    // The profile names the file only once the new file stands complete.
    if (ReplaceFileContents(strPath, pData, nBytes)) {
      pApp->WriteProfileString(strSection, "Controls", strPath);
      pApp->WriteProfileInt(strSection, "LoadFromFile", 1);
    }
  } else {
    pApp->WriteProfileBinary(strSection, "Controls", pData, nBytes);
    pApp->WriteProfileInt(strSection, "LoadFromFile", 0);
  }
  free(pData);
  ar.Abort();
}

void CKTCommandBars::LoadControlsFrom(CFile* pFile, CKTCommandBarsExchangeParam* pParam) {
  CArchive ar(pFile, CArchive::load, kArchiveBuffer);
  CKTPropExchangeArchive px(ar);
  px.m_pCallerData = pParam;
  CKTCommandBarList list(this);
  // The live bars are touched only after the whole list has loaded, so a stream damaged halfway
  // changes none of them.
  if (LoadCommandBarList(&px, &list)) RestoreCommandBarList(&list, pParam->bLoadSilent);
  ar.Abort();
}

void CKTCommandBars::LoadControls(LPCTSTR lpszProfileName, CKTCommandBarsExchangeParam* pParam) {
  CWinApp* pApp = AfxGetApp();
  const CString strSection = Section(lpszProfileName, "Controls");
  // A missing flag counts as 0, the blob form. When the flag is set but the file can't be opened,
  // there is no fallback to a blob, because "Controls" then holds a path.
  if (pApp->GetProfileInt(strSection, "LoadFromFile", 0)) {
    const CString strPath = pApp->GetProfileString(strSection, "Controls", "");
    CKTZipMemFile file;
    if (!strPath.IsEmpty() && file.OpenCompressedFile(strPath)) LoadControlsFrom(&file, pParam);
    return;
  }
  PropExchangePtr px(TRUE, strSection);
  BYTE* pData = nullptr;
  DWORD nBytes = 0;
  if (!PX_Blob(px.Get(), "Controls", pData, nBytes) || nBytes == 0) {
    free(pData);
    return;
  }
  CKTZipMemFile file;
  file.AttachCompressedBuffer(pData, nBytes, TRUE);
  LoadControlsFrom(&file, pParam);
}

// ---- The profile form

void CKTCommandBars::SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName) return;
  // Every bar's values, the dock rows, the status bar and the controls:
  // one write of the registry.
  platform::RegistryWriteBatch batch;
  // Preview mode ends before anything is read, so the saved state is not that of a preview.
  OnSetPreviewMode(FALSE);
  CKTDockState state;
  GetDockState(state);
  state.SaveProfile(lpszProfileName);
  SaveDockBars(lpszProfileName);
  // The site's status bar keeps its own state; without one its value goes.
  if (CKTStatusBar* pStatusBar = GetStatusBar())
    pStatusBar->SaveState(lpszProfileName);
  else
    pApp->WriteProfileString(lpszProfileName, "StatusBar", nullptr);
  // Without customisation the "Controls" section is neither written nor cleared.
  if (m_bCustomizeAvail) SaveControls(lpszProfileName, bOnlyCustomized);
  if (CKTMenuBar* pMenuBar = GetMenuBar()) pMenuBar->RestoreActiveMenu();
  m_pOptions->bDirty = FALSE;
}

// The order matters. The controls come first because they can add toolbars that the dock rows and
// places refer to by ID. The rows come next because SetDockState checks whether a bar has a dock
// bar. The dirty flag is cleared last, so changes made by loading don't count as the user's.
void CKTCommandBars::LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName) return;
  CKTCommandBarsExchangeParam param;
  param.bLoadSilent = bSilent;
  param.pCommandBars = this;
  if (m_bCustomizeAvail) LoadControls(lpszProfileName, &param);
  CKTDockState state;
  state.LoadProfile(lpszProfileName);
  LoadDockBars(lpszProfileName);
  SetDockState(state);
  if (CKTStatusBar* pStatusBar = GetStatusBar()) pStatusBar->LoadState(lpszProfileName);
  RecalcFrameLayout(TRUE);
  m_pOptions->bDirty = FALSE;
}

// ---- The list of bars a save walks

void CKTCommandBars::GenerateCommandBarList(CKTCommandBarList* pCommandBarList, CKTCommandBarsExchangeParam* pParam) {
  DWORD nID = KT_FIRST_SAVED_POPUP_ID;
  for (int i = 0; i < GetCount(); ++i) {
    CKTToolBar* pBar = GetAt(i);
    // Only an unchanged built-in bar may be left out. A bar that is not built in is saved even
    // when unchanged.
    if (pParam->bSaveOnlyCustomized && pBar->IsBuiltIn() && !pBar->ShouldSaveControls()) continue;
    pBar->GenerateCommandBarList(nID, pCommandBarList, pParam);
  }
  for (int i = 0; i < m_pContextMenus->GetCount(); ++i) {
    CKTCommandBar* pBar = m_pContextMenus->GetAt(i);
    if (pParam->bSaveOnlyCustomized && !pBar->GetControls()->IsChanged()) continue;
    pBar->GenerateCommandBarList(nID, pCommandBarList, pParam);
  }
}

BOOL CKTCommandBars::SaveCommandBarList(CKTPropExchange* pPX, CKTCommandBarList* pCommandBarList) {
  BOOL bResult = TRUE;
  CKTPropExchange* pSection = pPX->GetSection("CommandBars");
  std::unique_ptr<CKTPropExchangeEnumerator> pEnumHolder;
  try {
    pEnumHolder.reset(pSection->GetEnumerator("CommandBar"));
    CKTPropExchangeEnumerator* pEnum = pEnumHolder.get();
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(pCommandBarList->GetCount()));
    for (int i = 0; pos && i < pCommandBarList->GetCount(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = pCommandBarList->GetAt(i);
      // The object's class is exchanged ahead of its contents, so that loading can create the
      // right kind of bar before reading into it.
      pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTCommandBar));
      pCommandBarList->GetAt(i)->DoPropExchange(pItem.get());
    }
  } catch (CArchiveException* e) {
    e->Delete();
    bResult = FALSE;
  } catch (COleException* e) {
    e->Delete();
    bResult = FALSE;
  }
  pSection->InternalRelease();
  return bResult;
}

BOOL CKTCommandBars::LoadCommandBarList(CKTPropExchange* pPX, CKTCommandBarList* pCommandBarList) {
  BOOL bResult = TRUE;
  CKTPropExchange* pSection = pPX->GetSection("CommandBars");
  CKTPropExchangeEnumerator* pEnum = nullptr;
  try {
    pEnum = pSection->GetEnumerator("CommandBar");
    POSITION pos = pEnum->GetPosition(0);
    // An implausible count fails the load before any bar is created.
    if (pEnum->GetCount() > kKTMaxStoredItems) pos = nullptr, bResult = FALSE;
    while (pos && bResult) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = nullptr;
      if (!pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTCommandBar)) || !pObject ||
          !pObject->IsKindOf(RUNTIME_CLASS(CKTCommandBar))) {
        // The rejected object is not in the list yet, so it must be deleted here.
        delete pObject;
        bResult = FALSE;
        break;
      }
      CKTCommandBar* pBar = static_cast<CKTCommandBar*>(pObject);
      // The bar joins the list before its contents are read, so an exception halfway through
      // doesn't leave it without a holder.
      pCommandBarList->Add(pBar);
      pBar->DoPropExchange(pItem.get());
      pBar->GetControls()->RefreshIndexes();
    }
  } catch (CArchiveException* e) {
    e->Delete();
    bResult = FALSE;
  } catch (COleException* e) {
    e->Delete();
    bResult = FALSE;
  } catch (CException* e) {
    // Whatever else a damaged stream raises fails the load the same way.
    e->Delete();
    bResult = FALSE;
  }
  delete pEnum;
  pSection->InternalRelease();
  return bResult;
}

// Brings the loaded bars into the manager. A bar whose ID is already live gives its contents to
// the live one, which keeps its identity for those who point at it; an unknown one is adopted.
// Popups that are not context menus are passed over here.
void CKTCommandBars::RestoreCommandBarList(CKTCommandBarList* pCommandBarList, BOOL bSilent) {
  for (int i = 0; i < pCommandBarList->GetCount(); ++i) {
    CKTCommandBar* pBar = pCommandBarList->GetAt(i);
    if (pBar->IsKindOf(RUNTIME_CLASS(CKTToolBar))) {
      CKTToolBar* pLoaded = static_cast<CKTToolBar*>(pBar);
      pLoaded->RestoreCommandBarList(pCommandBarList);
      if (CKTToolBar* pLive = GetToolBar(pLoaded->GetBarID())) {
        pLive->MergeLoadedBar(pLoaded, bSilent);
        continue;
      }
      // The manager's array takes a reference of its own, so the bar outlives the loaded list.
      pLoaded->InternalAddRef();
      m_arrBars.Add(pLoaded);
      pLoaded->SetCommandBars(this);
      pLoaded->PrepareWindow(m_pFrame, FALSE);
      OnToolBarAdded(pLoaded);
    } else if (pBar->IsPopupBar() && pBar->IsContextMenu()) {
      pBar->RestoreCommandBarList(pCommandBarList);
      if (CKTCommandBar* pLive = m_pContextMenus->FindCommandBar(pBar->GetBarID())) {
        // The live menu takes the loaded controls and keeps its own
        // baseline.
        CKTControls* pLiveControls = pLive->GetControls();
        CKTControls* pBaseline = pLiveControls->GetOriginalControls();
        // The baseline is duplicated before Copy, which may replace the one the live controls
        // hold. A menu without a baseline passes null through and ends without one.
        pBaseline = pBaseline ? pBaseline->Duplicate(TRUE) : nullptr;
        pLiveControls->Copy(pBar->GetControls(), FALSE);
        pLiveControls->SetOriginalControls(pBaseline);
        continue;
      }
      pBar->InternalAddRef();
      pBar->SetCommandBars(this);
      m_pContextMenus->Add(pBar);
      // An adopted menu that brought no baseline gets one made from its controls as loaded.
      if (!pBar->GetControls()->GetOriginalControls()) pBar->GetControls()->CreateOriginalControls();
    }
  }
}
