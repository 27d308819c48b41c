/*
 * Joins a document object, a frame window and a view class when a document is created or opened,
 * and tracks the open documents. OpenDocumentFile takes the same path in both concrete templates:
 * obtain a document, obtain a frame, fill the document through OnNewDocument or OnOpenDocument,
 * then run InitialUpdateFrame. Matching, saving and closing live in the base class and reach
 * documents only through GetFirstDocPosition and GetNextDoc, so they serve a single pointer and a
 * list alike. AddDocument and RemoveDocument keep two links in step: the document's m_pDocTemplate
 * and the template's own record.
 */
#include "platform/afx/afx_doc_template.h"

#include <strings.h>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_view.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// Compares without regard to ASCII case. An empty path matches nothing, so two documents that have
// no file yet are not taken for the same one.
BOOL SamePath(LPCSTR a, LPCSTR b) { return a && b && *a && strcasecmp(a, b) == 0; }

// The extension of a path (".ext") or an empty string.
LPCSTR ExtensionOf(LPCSTR lpszPath) {
  LPCSTR lpszDot = nullptr;
  // A separator discards any dot seen so far, so "C:\v1.2\readme" yields "" and not ".2\readme".
  for (LPCSTR p = lpszPath; *p; ++p) {
    if (*p == '\\' || *p == '/')
      lpszDot = nullptr;
    else if (*p == '.')
      lpszDot = p;
    else if ((unsigned char)*p >= 0x81 && p[1])
      ++p;  // a GBK character's trail byte
  }
  return lpszDot ? lpszDot : "";
}

}  // namespace

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
  // Loads only while the string is empty, so repeated calls are harmless; resource id 0 means
  // there is no string to load.
  if (m_strDocStrings.IsEmpty() && m_nIDResource != 0) m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
  return AfxExtractSubString(rString, m_strDocStrings, (int)index);
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  // Clears the back pointer only if it is still ours, so a document that has since been added to
  // another template keeps that link.
  if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

// An open document with the same path wins over any extension match. Otherwise the answer is
// native for a listed extension and foreign for anything else, so a file of unknown type is still
// accepted. rpDocMatch is reset on each call, so a caller asking several templates must stop at
// yesAlreadyOpen or lose the document found.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
  rpDocMatch = nullptr;
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* pDoc = GetNextDoc(pos);
    if (SamePath(pDoc->GetPathName(), lpszPathName)) {
      rpDocMatch = pDoc;
      return yesAlreadyOpen;
    }
  }
  CString strFilterExt;
  if (GetDocString(strFilterExt, filterExt) && !strFilterExt.IsEmpty()) {
    // The filter may list several extensions separated by ';'.
    LPCSTR lpszDot = ExtensionOf(lpszPathName);
    CString strOne;
    // For the filter "*.txt;*.log" and the path "C:\a\b.LOG", lpszDot is ".LOG"; the entries are
    // cut to ".txt", which fails, and ".log", which matches. A path without an extension matches
    // no entry.
    for (int i = 0; AfxExtractSubString(strOne, strFilterExt, i, ';'); ++i) {
      strOne.Trim();
      if (strOne.GetLength() > 0 && strOne[0] == '*') strOne = strOne.Mid(1);
      if (*lpszDot && strcasecmp(lpszDot, strOne) == 0) return yesAttemptNative;
    }
  }
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* pObject = m_pDocClass->CreateObject();
  if (!pObject) return nullptr;
  // The class comes in as run-time data, so the object's type is checked before the cast.
  if (!pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
    delete pObject;
    return nullptr;
  }
  CDocument* pDocument = static_cast<CDocument*>(pObject);
  // The document is recorded before it has a frame, so a caller that gives up on it must call
  // RemoveDocument before deleting it.
  AddDocument(pDocument);
  return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  if (!m_pFrameClass) return nullptr;
  CObject* pObject = m_pFrameClass->CreateObject();
  if (!pObject) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete pObject;
    return nullptr;
  }
  CFrameWnd* pFrame = static_cast<CFrameWnd*>(pObject);
  // A frame that fails deletes itself (PostNcDestroy).
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses; those handled before it stay as SaveModified left
// them.
BOOL CDocTemplate::SaveAllModified() {
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* pDoc = GetNextDoc(pos);
    if (!pDoc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Closing a document removes it from the list: start again each time.
  for (POSITION pos = GetFirstDocPosition(); pos; pos = GetFirstDocPosition()) {
    CDocument* pDoc = GetNextDoc(pos);
    // Read beforehand, because OnCloseDocument may delete the document. One that is not
    // auto-deleted has to be taken off here, or the loop would keep finding it and not end.
    BOOL bAutoDelete = pDoc->m_bAutoDelete;
    pDoc->OnCloseDocument();
    if (!bAutoDelete) RemoveDocument(pDoc);  // kept alive by its owner, no longer ours
  }
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CSingleDocTemplate ----

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  // A virtual call in a constructor runs this class's version, so an override in a further derived
  // class is not reached from here.
  LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate() {
  // The document is not deleted here; it only stops pointing at a template that is going away.
  if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

// BEFORE_START_POSITION is just a non-null marker for "one document ahead"; GetNextDoc turns it
// into null, so a loop runs once at most.
POSITION CSingleDocTemplate::GetFirstDocPosition() const { return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr; }

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return pDoc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString strDocName;
  if (!GetDocString(strDocName, docName) || strDocName.IsEmpty())
    platform::AfxLoadStandardString(AFX_IDS_UNTITLED, strDocName);
  pDocument->SetTitle(strDocName);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = nullptr;
  CFrameWnd* pFrame = nullptr;
  BOOL bCreated = FALSE;
  if (m_pOnlyDoc) {
    // One document at a time: the current one is reused once it may go.
    pDocument = m_pOnlyDoc;
    // Asked before anything is touched, so a refusal leaves the current document and its frame as
    // they were.
    if (!pDocument->SaveModified()) return nullptr;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->IsFrameWnd()) pFrame = static_cast<CFrameWnd*>(pMain);
    // Its frame is the one showing it when the main window is something else.
    if (!pFrame || pFrame->GetActiveDocument() != pDocument) {
      POSITION pos = pDocument->GetFirstViewPosition();
      if (pos) pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    }
  } else {
    pDocument = CreateNewDocument();
    bCreated = TRUE;
  }
  if (!pDocument) {
    platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  if (!pFrame) {
    // The document would otherwise be deleted along with the last view of a failed frame, and the
    // clean-up below would then use a freed object.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;  // survives a frame that fails half-way
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
      platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      if (bCreated) {
        RemoveDocument(pDocument);
        delete pDocument;
      }
      return nullptr;
    }
  }
  if (!lpszPathName) {
    SetDefaultTitle(pDocument);
    if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
    if (!pDocument->OnNewDocument()) {
      if (bCreated) pFrame->DestroyWindow();  // takes the document with it
      return nullptr;
    }
  } else {
    // The flag is cleared before loading so that, after a failure, a set flag shows that the load
    // changed the document. The old value is kept for the case where it did not.
    BOOL bWasModified = pDocument->IsModified();
    pDocument->SetModifiedFlag(FALSE);
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      if (bCreated) {
        pFrame->DestroyWindow();
      } else if (!pDocument->IsModified()) {
        pDocument->SetModifiedFlag(bWasModified);  // untouched
      } else {
        // The failed read damaged the open document: it starts afresh
        // rather than showing half of each.
        SetDefaultTitle(pDocument);
        pDocument->OnNewDocument();
      }
      return nullptr;
    }
    // Set only after a successful load, so a failed one does not give the document the new path.
    pDocument->SetPathName(lpszPathName);
  }
  CWinThread* pThread = AfxGetThread();
  // Only a newly created document's frame can become the main window, and only when the thread has
  // none yet.
  if (bCreated && pThread && !pThread->m_pMainWnd) pThread->m_pMainWnd = pFrame;
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

// ---- CMultiDocTemplate ----

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
  // The documents outlive this loop and only lose their back pointer; the shared menu and
  // accelerator table belong to the template and are destroyed with it.
  for (POSITION pos = m_docList.GetHeadPosition(); pos;)
    static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
  if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  if (m_nIDResource != 0 && !m_hMenuShared) {
    // The accelerators are loaded from the module found for the menu, so both resources must sit
    // in the same one.
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), reinterpret_cast<LPCSTR>(RT_MENU));
    m_hMenuShared = ::LoadMenuA(hInst, MAKEINTRESOURCE(m_nIDResource));
    m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCE(m_nIDResource));
  }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  // Keeps a document on the list once; RemoveDocument takes off a single entry, so a duplicate
  // would leave a stale pointer behind.
  if (!m_docList.Find(pDoc)) m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString strDocName;
  if (GetDocString(strDocName, docName) && !strDocName.IsEmpty()) {
    char szNum[16];
    // With the name "Doc" and a count of 0 the title is "Doc1". The count moves on only after
    // OnNewDocument succeeds, so a failed attempt does not use up a number. The fallback title
    // below carries no number.
    snprintf(szNum, sizeof szNum, "%u", m_nUntitledCount + 1);
    strDocName += szNum;
  } else {
    platform::AfxLoadStandardString(AFX_IDS_UNTITLED, strDocName);
  }
  pDocument->SetTitle(strDocName);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = CreateNewDocument();
  if (!pDocument) {
    platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  BOOL bAutoDelete = pDocument->m_bAutoDelete;
  // Same guard as in the single-document case: the document must survive a failed frame so that it
  // can be removed and deleted below exactly once.
  pDocument->m_bAutoDelete = FALSE;
  CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
  pDocument->m_bAutoDelete = bAutoDelete;
  if (!pFrame) {
    platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    RemoveDocument(pDocument);
    delete pDocument;
    return nullptr;
  }
  if (!lpszPathName) {
    SetDefaultTitle(pDocument);
    if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
    if (!pDocument->OnNewDocument()) {
      // m_bAutoDelete has its own value again, so destroying the frame also disposes of an
      // auto-delete document.
      pFrame->DestroyWindow();
      return nullptr;
    }
    // Never decreased here, so closing "Doc1" does not make its number available again.
    m_nUntitledCount++;
  } else {
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    pDocument->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}
