/*
 * Makes the frame, document and view creatable by class at run time, keeps document names out of
 * the title and paints an empty view.
 */
#include "app/startup/main_frame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(TAMSDoc, CDocument)
IMPLEMENT_DYNCREATE(TAMSView, CView)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~FWS_ADDTOTITLE;
  return TRUE;
}

void TAMSView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
}
