// What the application's file commands do with the document templates:
// File New opens an empty document of the first template, File Open asks
// for a name and lets the template that knows the file best open it (or
// brings forward the frame already showing it), and the application's
// save-all, close-all and document count go across every template.
#include <atomic>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_doc_prompt.h"
#include "platform/afx/afx_doc_template.h"
#include "platform/afx/afx_view.h"
#include "platform/kernel/fileapi.h"

namespace {

std::atomic<platform::AfxPromptFileNameFn> g_promptHook{nullptr};

CDocTemplate* TemplateAt(POSITION& pos, CWinApp* pApp) { return pApp->GetNextDocTemplate(pos); }

void FileNew(CWinApp* pApp) {
  if (pApp->m_templateList.IsEmpty()) {
    platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return;
  }
  // The first template that offers itself for File New (a template whose
  // string has no "new" name is only for opening files).
  CDocTemplate* pTemplate = nullptr;
  for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos && !pTemplate;) {
    CDocTemplate* p = TemplateAt(pos, pApp);
    CString strNew;
    if (p->GetDocString(strNew, CDocTemplate::fileNewName) && !strNew.IsEmpty()) pTemplate = p;
  }
  if (!pTemplate) pTemplate = static_cast<CDocTemplate*>(pApp->m_templateList.GetHead());
  pTemplate->OpenDocumentFile(nullptr);
}

CDocument* OpenDocumentFile(CWinApp* pApp, LPCSTR lpszFileName) {
  if (!lpszFileName || !*lpszFileName) return nullptr;
  // The name may come quoted from a command line.
  CString strName = lpszFileName;
  strName.Trim('"');
  char szPath[MAX_PATH + 1];
  DWORD n = ::GetFullPathNameA(strName, sizeof szPath, szPath, nullptr);
  if (n == 0 || n >= sizeof szPath) {
    platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
    return nullptr;
  }
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  CDocTemplate* pBestTemplate = nullptr;
  CDocument* pOpenDocument = nullptr;
  for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;) {
    CDocTemplate* pTemplate = TemplateAt(pos, pApp);
    CDocTemplate::Confidence match = pTemplate->MatchDocType(szPath, pOpenDocument);
    if (match > bestMatch) {
      bestMatch = match;
      pBestTemplate = pTemplate;
    }
    if (match == CDocTemplate::yesAlreadyOpen) break;
  }
  if (pOpenDocument) {
    // Already open: its frame comes forward instead.
    POSITION posView = pOpenDocument->GetFirstViewPosition();
    if (posView) {
      CView* pView = pOpenDocument->GetNextView(posView);
      if (CFrameWnd* pFrame = pView->GetParentFrame()) {
        pFrame->ActivateFrame();
        if (pFrame->GetParent()) {
          CWnd* pMain = pApp->m_pMainWnd;
          if (pMain && pMain != pFrame && pMain->IsFrameWnd()) static_cast<CFrameWnd*>(pMain)->ActivateFrame();
        }
      }
    }
    return pOpenDocument;
  }
  if (!pBestTemplate) {
    platform::AfxStandardMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
    return nullptr;
  }
  return pBestTemplate->OpenDocumentFile(szPath);
}

void FileOpen(CWinApp* pApp) {
  CString newName;
  if (!platform::AfxPromptFileName(newName, AFX_IDS_OPENFILE, TRUE, nullptr)) return;
  pApp->OpenDocumentFile(newName);
}

BOOL SaveAllModified(CWinApp* pApp) {
  for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;)
    if (!TemplateAt(pos, pApp)->SaveAllModified()) return FALSE;
  return TRUE;
}

void CloseAllDocuments(CWinApp* pApp, BOOL bEndSession) {
  for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;) TemplateAt(pos, pApp)->CloseAllDocuments(bEndSession);
}

int GetOpenDocumentCount(CWinApp* pApp) {
  int nCount = 0;
  for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;) {
    CDocTemplate* pTemplate = TemplateAt(pos, pApp);
    for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc;) {
      pTemplate->GetNextDoc(posDoc);
      ++nCount;
    }
  }
  return nCount;
}

// The application owns its templates: they go with it, except those that
// their creator keeps (auto-delete cleared).
void DeleteTemplates(CWinApp* pApp) {
  while (!pApp->m_templateList.IsEmpty()) {
    CDocTemplate* pTemplate = static_cast<CDocTemplate*>(pApp->m_templateList.RemoveHead());
    if (pTemplate->m_bAutoDelete) delete pTemplate;
  }
}

[[maybe_unused]] const bool g_docLinkInstalled = [] {
  platform::AfxDocLink link{};
  link.pfnFileNew = &FileNew;
  link.pfnFileOpen = &FileOpen;
  link.pfnOpenDocumentFile = &OpenDocumentFile;
  link.pfnSaveAllModified = &SaveAllModified;
  link.pfnCloseAllDocuments = &CloseAllDocuments;
  link.pfnGetOpenDocumentCount = &GetOpenDocumentCount;
  link.pfnDeleteTemplates = &DeleteTemplates;
  platform::SetAfxDocLink(link);
  return true;
}();

}  // namespace

namespace platform {
void SetAfxPromptFileNameHook(AfxPromptFileNameFn pfn) { g_promptHook = pfn; }
BOOL AfxPromptFileName(CString& rFileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
  AfxPromptFileNameFn pfn = g_promptHook.load();
  return pfn ? pfn(rFileName, nIDSTitle, bOpenFileDialog, pTemplate) : FALSE;
}
}  // namespace platform
