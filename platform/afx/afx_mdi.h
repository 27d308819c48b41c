// The multiple-document frames: CMDIFrameWnd owns the "MDIClient" window
// that holds the document windows and passes its default processing to
// DefFrameProc; CMDIChildWnd is one document window inside it, created
// through the client, with its default processing in DefMDIChildProc and
// the menu of its document type shown in the frame while it is active.
#pragma once

#include "platform/afx/afx_frame.h"
#include "platform/controls/mdi.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  HWND m_hWndMDIClient = nullptr;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  // Creates the client; hWindowMenu is the popup the client lists the
  // document windows in.
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, HMENU hWindowMenu);
  BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
    return CreateClient(lpCreateStruct, platform::AfxMenuHandle(pWindowMenu));
  }
  // The popup of a menu bar holding the window commands, or null.
  virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

  // ---- The client's operations ----
  void MDIActivate(CWnd* pWndActivate);
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIIconArrange();
  void MDIMaximize(CWnd* pWnd);
  void MDINext();
  void MDIPrev();
  void MDIRestore(CWnd* pWnd);
  HMENU MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu);
  void MDITile();
  void MDITile(int nType);
  void MDICascade();
  void MDICascade(int nType);
  CMDIChildWnd* CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu = nullptr,
                               HACCEL hAccel = nullptr);

  // ---- Overrides ----
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateFrameMenu(HMENU hMenuAlt) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
  afx_msg BOOL OnMDIWindowCmd(UINT nID);
  afx_msg void OnWindowNew();
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  // The document type's menu and accelerators (the template's, shared).
  HMENU m_hMenuShared = nullptr;
  BOOL m_bPseudoInactive = FALSE;  // hidden while still the client's active child

  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  void SetHandles(HMENU hMenu, HACCEL hAccel) {
    m_hMenuShared = hMenu;
    m_hAccelTable = hAccel;
  }
  CMDIFrameWnd* GetMDIFrame() const;

  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  // ---- Overrides ----
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  virtual void OnUpdateFrameMenu(BOOL bActive, CWnd* pActiveWnd, HMENU hMenuAlt);
  using CFrameWnd::OnUpdateFrameMenu;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
  afx_msg BOOL OnNcActivate(BOOL bActive);

 protected:
  DECLARE_MESSAGE_MAP()
};
