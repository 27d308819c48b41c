/*
 * Supplies the default behaviour of a window that shows one document inside a frame. Creation
 * registers the view with the document named in the creation context. After that, painting and
 * updates go through virtual functions that derived classes override, while commands go to the
 * view first and then to its document. On the way out, OnDestroy takes the view off its frame
 * while the window still exists, PostNcDestroy deletes the object, and the destructor takes it off
 * the document.
 */
#include "platform/afx/afx_view.h"

#include "platform/afx/afx_doc.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  // When PostNcDestroy leads here, m_hWnd is already null and the derived part is gone, so
  // RemoveView must not draw through this view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    AfxRegisterLibraryClasses(AFX_CLASSES_FRAME_OR_VIEW);
    cs.lpszClass = kLibraryFrameOrViewClass;
  }
  // The border of a view is the sunken edge.
  if (cs.style & WS_BORDER) {
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    // Cleared so the window does not get a plain border in addition to the sunken edge.
    cs.style &= ~(LONG)WS_BORDER;
  }
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The creation context names the document the view shows.
  CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  // The frame would otherwise keep a pointer to an object that PostNcDestroy is about to delete.
  if (pFrame && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() {
  // Views are always on the heap and go with their window.
  delete this;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (m_pDocument) {
    // Stays in force until the document's OnCmdMsg has returned or thrown.
    CPushRoutingView push(this);
    return m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  return FALSE;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

// A null sender never equals this, so the default OnUpdate invalidates the whole view.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
  if (pSender != this) Invalidate(TRUE);
}

BOOL CView::IsTopParentActive() const {
  CWnd* pTop = GetTopLevelParent();
  if (!pTop) return FALSE;
  HWND hForeground = ::GetForegroundWindow();
  // With no active popup this gives pTop's own handle; with a dialog of the frame in front it
  // gives the dialog, which counts as active too.
  HWND hLastPopup = ::GetLastActivePopup(pTop->m_hWnd);
  return hForeground && (hForeground == pTop->m_hWnd || hForeground == hLastPopup);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
  // The active view of the active frame has the focus.
  if (bActivate && IsTopParentActive()) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::IsSelected(const CObject*) const { return FALSE; }

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  // A click makes this the frame's active view (or gives it the focus back).
  CFrameWnd* pParentFrame = GetParentFrame();
  if (pParentFrame) {
    CView* pView = pParentFrame->GetActiveView();
    HWND hWndFocus = ::GetFocus();
    // The view is already active but the focus lies outside it and its children, so only the focus
    // has to come back.
    if (pView == this && m_hWnd != hWndFocus && !::IsChild(m_hWnd, hWndFocus))
      OnActivateView(TRUE, this, this);
    else
      pParentFrame->SetActiveView(this);
  }
  return nResult;
}

BOOL CView::OnPreparePrinting(CPrintInfo*) { return FALSE; }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
BOOL CView::DoPreparePrinting(CPrintInfo*) { return FALSE; }
void CView::OnFilePrint() {}
void CView::OnFilePrintPreview() {}
