/*
 * Opens a document template's frame at a given place and takes its picture on a scripted run.
 */
#include "demos/demo_document_app.h"

// "shots/a.png" becomes "shots/a-menu.png". A dot before the last slash belongs to a directory, so
// "out.d/shot" becomes "out.d/shot-menu".
std::string DemoMenuScreenshotPath() {
  std::string path = DemoScreenshotPath();
  const size_t nDot = path.rfind('.');
  const size_t nSlash = path.find_last_of("/\\");
  if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash)) return path + "-menu";
  return path.substr(0, nDot) + "-menu" + path.substr(nDot);
}

void DemoScreenshot(CWnd* pFrame, const std::string& path) {
  pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
  WriteDemoScreen(path);
}

void DemoScreenshotAndClose(CWnd* pFrame) {
  DemoScreenshot(pFrame, DemoScreenshotPath());
  // Posted, not sent, so the frame is not destroyed while the handler that called this is still
  // running.
  pFrame->PostMessage(WM_CLOSE);
}

DemoDocumentApp::~DemoDocumentApp() {
  while (!m_templateList.IsEmpty()) delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
}

BOOL DemoDocumentApp::OpenDemoDocument(CDocTemplate* pTemplate, const CRect& rcWindow, UINT nScreenshotMessage) {
  AddDocTemplate(pTemplate);
  m_nCmdShow = SW_SHOWNORMAL;
  OnFileNew();
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->SetWindowPos(nullptr, rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height(), SWP_NOZORDER);
  m_pMainWnd->UpdateWindow();
  if (!DemoScreenshotPath().empty()) {
    // The message loop is not running yet, so the idle pass is made by hand; the posted message
    // waits for the loop.
    OnIdle(0);
    m_pMainWnd->PostMessage(nScreenshotMessage);
  }
  return TRUE;
}
