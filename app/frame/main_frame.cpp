#include "app/frame/main_frame.h"

#include "app/frame/main_panel.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(TAMSDoc, CDocument)
IMPLEMENT_DYNCREATE(TAMSView, CView)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_paneManager.InstallDockingPanes(this);
  return 0;
}

void CMainFrame::OnClose() {
  if (m_paneManager.GetSite()) {
    CKTDockingPaneLayout* pLayout = m_paneManager.CreateLayout();
    m_paneManager.GetLayout(pLayout);
    pLayout->Save("NormalLayout");
    pLayout->InternalRelease();
  }
  CFrameWnd::OnClose();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~FWS_ADDTOTITLE;
  return TRUE;
}

// Printing and its preview go to the class library, whose handlers do
// nothing; the command bars hide both commands.
BEGIN_MESSAGE_MAP(TAMSView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_WM_SIZE()
END_MESSAGE_MAP()

TAMSView::~TAMSView() {
  delete m_pPanel;
  m_pPanel = nullptr;
}

BOOL TAMSView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

BOOL TAMSView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
  if (!m_pPanel) {
    m_pPanel = new dlg_main(this);
    m_pPanel->Create(dlg_main::IDD, this);
    m_pPanel->ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void TAMSView::OnDraw(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
}

void TAMSView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_pPanel && m_pPanel->GetSafeHwnd()) m_pPanel->MoveWindow(0, 0, cx, cy, TRUE);
}
