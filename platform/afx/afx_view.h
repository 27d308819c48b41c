// CView: the child window of a frame that shows one document. It draws
// through OnDraw, learns of document changes through OnUpdate, becomes the
// frame's active view when clicked, and passes the commands it does not
// handle on to its document. Views delete themselves with their window.
#pragma once

#include "platform/afx/afx_frame.h"

// Printing's record; the print layer fills it in.
struct CPrintInfo;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  virtual BOOL IsSelected(const CObject* pDocItem) const;

  // Printing: the print layer builds on these; until then nothing prints.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  BOOL DoPreparePrinting(CPrintInfo* pInfo);

  // TRUE when the top-level window holding the view is the active one.
  BOOL IsTopParentActive() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnInitialUpdateMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFilePrint();
  afx_msg void OnFilePrintPreview();

  CDocument* m_pDocument = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};
