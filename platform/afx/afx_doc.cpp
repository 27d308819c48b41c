/*
 * Keeps a document's contents, file and views in step, from opening through saving to closing.
 * Views register in a list, and each change to it renumbers the frames or, when the last view
 * leaves an auto-deleting document, closes the document. The file commands end in DoSave, which
 * settles the name, has OnSaveDocument write through an archive and Serialize, and then takes over
 * the new path. Closing by command asks SaveModified first; OnCloseDocument itself does not ask.
 * Since OnCloseDocument may delete the object, callers must not touch members after it or after a
 * view is removed.
 */
#include "platform/afx/afx_doc.h"

#include <cstring>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_doc_template.h"
#include "platform/afx/afx_doc_prompt.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_file.h"
#include "platform/afx/afx_view.h"
#include "platform/kernel/fileapi.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The name a document's file goes by in titles and prompts: the file name
// without its folder.
CString FileTitleOf(LPCSTR lpszPathName) {
  // For "C:\docs\a.txt" the start moves past the colon and then past each backslash, which leaves
  // "a.txt". A null path gives an empty string.
  if (!lpszPathName) return CString();
  const char* pszName = lpszPathName;
  for (const char* p = lpszPathName; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') pszName = p + 1;
    // A GBK lead byte's trail byte may look like a separator: skip it.
    else if ((unsigned char)*p >= 0x81 && p[1]) ++p;
  }
  return CString(pszName);
}

}  // namespace

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views outliving their document must not reach back to it.
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
  m_viewList.RemoveAll();
  // The template is told last, when no view points here any more.
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
  char szFullPath[MAX_PATH + 1];
  // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small, so
  // both cases throw before any member changes. A relative name is stored as a full path.
  DWORD n = lpszPathName ? ::GetFullPathNameA(lpszPathName, sizeof szFullPath, szFullPath, nullptr) : 0;
  if (n == 0 || n >= sizeof szFullPath) AfxThrowFileException(CFileException::badPath, -1, lpszPathName);
  m_strPathName = szFullPath;
  m_bEmbedded = FALSE;
  SetTitle(FileTitleOf(szFullPath));
  if (bAddToMRU) {
    if (CWinApp* pApp = AfxGetApp()) pApp->AddToRecentFileList(m_strPathName);
  }
}

// ---- Views ----

CView* CDocument::GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }

void CDocument::AddView(CView* pView) {
  if (!pView || m_viewList.Find(pView)) return;
  // A view belongs to one document at a time. Leaving the old one may close and delete that
  // document if this was its last view and it auto-deletes.
  if (pView->m_pDocument && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  POSITION pos = m_viewList.Find(pView);
  if (!pos) return;
  m_viewList.RemoveAt(pos);
  // The link is cut before OnChangedViewList, which may delete this document; nothing may follow
  // that call here.
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // The last view going takes the document with it.
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    // The document may be deleted by now, so the frame count must not run.
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    // GetNextView has already moved pos on when OnUpdate runs, so a view may remove itself there.
    // A null sender means that every view is updated.
    CView* pView = GetNextView(pos);
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::UpdateFrameCounts() {
  // Number the frames showing this document: the only one gets no number.
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* pView = GetNextView(pos);
    // -1 marks a frame as not yet counted. Views without a visible window are passed over in all
    // three passes.
    if (pView->m_hWnd && pView->IsWindowVisible())
      if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->m_nWindow = -1;
  }
  int nFrames = 0;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* pView = GetNextView(pos);
    if (pView->m_hWnd && pView->IsWindowVisible()) {
      CFrameWnd* pFrame = pView->GetParentFrame();
      // Two views in one frame count once, because the first replaces the -1. With views in frames
      // A, A and B, A gets 1 and B gets 2.
      if (pFrame && pFrame->m_nWindow == -1) pFrame->m_nWindow = ++nFrames;
    }
  }
  int iFrame = 1;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* pView = GetNextView(pos);
    if (pView->m_hWnd && pView->IsWindowVisible()) {
      CFrameWnd* pFrame = pView->GetParentFrame();
      if (pFrame && pFrame->m_nWindow == iFrame) {
        // A single frame was given 1 and drops to 0 here. CanCloseFrame relies on this: a number
        // above 0 means that several frames show the document.
        if (nFrames == 1) pFrame->m_nWindow = 0;
        pFrame->OnUpdateFrameTitle(TRUE);
        iFrame++;
      }
    }
  }
}

// ---- Life ----

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  CFile* pFile = new CFile;
  if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
    // On failure pError holds the cause and the caller gets null; otherwise the caller owns the
    // open file.
    delete pFile;
    return nullptr;
  }
  return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
  if (!pFile) return;
  if (bAbort) {
    pFile->Abort();
  } else {
    try {
      pFile->Close();
    } catch (CException* e) {
      delete pFile;
      throw e;
    }
  }
  delete pFile;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  CFileException fe;
  CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
  if (!pFile) {
    ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag();  // dirty while the contents come in
  try {
    // With bNoFlushOnDelete the archive's destructor does not flush while an exception unwinds, so
    // Close has to be called explicitly on the normal path.
    CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
    loadArchive.m_pDocument = this;
    BeginWaitCursor();
    try {
      // An empty file counts as a valid empty document: Serialize is skipped, and the contents
      // stay as DeleteContents left them.
      if (pFile->GetLength() != 0) Serialize(loadArchive);
      loadArchive.Close();
    } catch (...) {
      EndWaitCursor();
      throw;
    }
    EndWaitCursor();
    ReleaseFile(pFile, FALSE);
  } catch (CException* e) {
    ReleaseFile(pFile, TRUE);
    DeleteContents();  // nothing half-read stays
    ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  CFileException fe;
  CFile* pFile = GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
  if (!pFile) {
    ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_INVALID_FILENAME);
    return FALSE;
  }
  try {
    CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
    saveArchive.m_pDocument = this;
    BeginWaitCursor();
    try {
      Serialize(saveArchive);
      // Close writes out what the archive still buffers, so a full disk may show up only here; the
      // modified flag is therefore cleared only after it.
      saveArchive.Close();
    } catch (...) {
      EndWaitCursor();
      throw;
    }
    EndWaitCursor();
    ReleaseFile(pFile, FALSE);
  } catch (CException* e) {
    ReleaseFile(pFile, TRUE);
    ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL, UINT nIDPDefault) {
  CString prompt;
  if (e) {
    if (e->IsKindOf(RUNTIME_CLASS(CUserException))) return;  // reported already
    if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
      CFileException* pFileException = static_cast<CFileException*>(e);
      // The name is filled in before the message is built, so that the text can mention the file.
      // Other exceptions leave the prompt empty and get the default text.
      if (pFileException->m_strFileName.IsEmpty() && lpszPathName) pFileException->m_strFileName = lpszPathName;
      char szMessage[512];
      if (e->GetErrorMessage(szMessage, sizeof szMessage)) prompt = szMessage;
    }
  }
  if (prompt.IsEmpty()) AfxFormatString1(prompt, nIDPDefault, FileTitleOf(lpszPathName));
  AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument() {
  // The views go first (with their frames); the document must survive
  // them even though it auto-deletes with its last view.
  BOOL bAutoDelete = m_bAutoDelete;
  // With the flag off, RemoveView cannot start a second close from within this loop. The saved
  // value decides at the end whether the object deletes itself.
  m_bAutoDelete = FALSE;
  while (!m_viewList.IsEmpty()) {
    CView* pView = static_cast<CView*>(m_viewList.GetHead());
    // Destroying a frame can take several views at once, so the loop takes the list's head afresh
    // each time instead of holding a position.
    CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
    if (pFrame) {
      PreCloseFrame(pFrame);
      pFrame->DestroyWindow();
    } else if (pView->m_hWnd) {
      pView->DestroyWindow();
    }
    // A view that did not go with its window is let go here (no endless loop).
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

// ---- Closing ----

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
  // Another frame still shows the document: nothing to ask.
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* pView = GetNextView(pos);
    CFrameWnd* pFrame = pView->m_hWnd ? pView->GetParentFrame() : nullptr;
    if (pFrame && pFrame->m_nWindow > 0) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::SaveModified() {
  // TRUE means that closing may go on, whether the document was saved, had no changes or the user
  // gave them up.
  if (!IsModified()) return TRUE;
  CString name;
  if (m_strPathName.IsEmpty()) {
    name = m_strTitle;
    if (name.IsEmpty()) platform::AfxLoadStandardString(AFX_IDS_UNTITLED, name);
  } else {
    name = FileTitleOf(m_strPathName);
  }
  CString prompt;
  AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
      // A cancelled file prompt or a failed save returns FALSE and keeps the document open.
      return DoFileSave();
    case IDNO:
      return TRUE;
    default:
      return FALSE;  // Cancel, or the box could not be shown
  }
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoFileSave() {
  // A document never saved has no path and is treated like a vanished file, so it also goes to the
  // file prompt.
  DWORD dwAttrib = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
  // A read-only or vanished file is saved under a name the user chooses.
  if (dwAttrib == INVALID_FILE_ATTRIBUTES || (dwAttrib & FILE_ATTRIBUTE_READONLY)) return DoSave(nullptr);
  return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
  CString newName = lpszPathName ? lpszPathName : "";
  if (newName.IsEmpty()) {
    CDocTemplate* pTemplate = GetDocTemplate();
    newName = m_strPathName;
    if (bReplace && newName.IsEmpty()) {
      newName = m_strTitle;
      int iBad = newName.FindOneOf(":/\\");
      // A title such as "Report: May" is cut at the first character a file name cannot hold,
      // giving "Report".
      if (iBad != -1) newName = newName.Left(iBad);
      CString strExt;
      if (pTemplate && pTemplate->GetDocString(strExt, CDocTemplate::filterExt) && !strExt.IsEmpty()) {
        int iSemi = strExt.Find(';');
        // Only the first extension of a list is added: ".txt;.log" gives ".txt".
        newName += iSemi >= 0 ? strExt.Left(iSemi) : strExt;
      }
    }
    if (!platform::AfxPromptFileName(newName, AFX_IDS_SAVEFILE, FALSE, pTemplate))
      return FALSE;
  }
  if (!OnSaveDocument(newName)) {
    if (!lpszPathName) ::DeleteFileA(newName);  // a half-written copy is no use
    return FALSE;
  }
  // Without bReplace the file is written as a copy, and the document keeps its path and title.
  if (bReplace) SetPathName(newName);
  return TRUE;
}

HMENU CDocument::GetDefaultMenu() { return nullptr; }
HACCEL CDocument::GetDefaultAccelerator() { return nullptr; }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Commands the document does not handle go on to its template; with no template they count as
  // unhandled.
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  // This must stay the last step, as the document may be deleted when it returns.
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
