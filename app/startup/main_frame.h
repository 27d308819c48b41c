// The program's frame, document and view as the document template creates
// them after the login. They carry no content yet: the frame's command bars
// and the main panel in the view come with their own work.
#pragma once

#include "app/singleton.h"
#include "platform/afx/afx_win.h"

class CMainFrame : public CFrameWnd, public ZV_Common::Singleton<CMainFrame> {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() = default;
  // The title is the program's own (set by start-up), never the document's:
  // a second start finds the frame by it.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

class TAMSDoc : public CDocument {
  DECLARE_DYNCREATE(TAMSDoc)
};

class TAMSView : public CView {
  DECLARE_DYNCREATE(TAMSView)
 public:
  void OnDraw(CDC* pDC) override;
};
