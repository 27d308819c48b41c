// The program's frame, document and view as the document template creates
// them after the login. The frame is the class library's plain frame with
// menu 134 as its menu bar; the view holds the main panel and keeps it the
// size of its client area. The frame's command bars, theme, docking panes,
// close confirmation and hiding to the tray come with the command bars.
#pragma once

#include "app/singleton.h"
#include "platform/afx/afx_win.h"
#include "toolkit/docking/docking_manager.h"

class dlg_main;

class CMainFrame : public CFrameWnd, public ZV_Common::Singleton<CMainFrame> {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() = default;
  // The title is the program's own (set by start-up), never the document's:
  // a second start finds the frame by it.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // Installed while the frame is created; it holds no pane. Its layout is
  // saved as "NormalLayout" under "DockingPaneLayouts" when the frame closes.
  CKTDockingPaneManager m_paneManager;

  // Saves the docking layout, then closes as the class library does (the
  // exit command calls it too).
  afx_msg void OnClose();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};

class TAMSDoc : public CDocument {
  DECLARE_DYNCREATE(TAMSDoc)
};

class TAMSView : public CView {
  DECLARE_DYNCREATE(TAMSView)
 public:
  ~TAMSView() override;

  // The panel covers the view: the view's own painting stays off it.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // The class library's creation, then the main panel as a visible child.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  void OnDraw(CDC* pDC) override;

  // Owned; null until the view's window exists.
  dlg_main* m_pPanel = nullptr;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
