// CFrameWnd: the window that frames a document's views, carries the menu,
// the accelerators and the control bars, lays them out (each bar takes its
// strip through WM_SIZEPARENT, the view gets the rest), shows command
// prompts in the status bar, keeps menu items and bars up to date at idle
// time and routes commands view -> frame -> application. CMiniFrameWnd is
// the small tool-window frame of floating palettes.
#pragma once

#include <vector>

#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_frame_ids.h"
#include "platform/afx/afx_wnd.h"
#include "platform/resources/resources.h"
#include "platform/user/accel.h"

class CView;
class CDocument;
class CDocTemplate;
class CControlBar;
class CFrameWnd;
class CMDIChildWnd;
struct CPrintInfo;

// What a frame and its views are created from: the view class to make, the
// document it shows, the template that made them, and the frame.
class CCreateContext {
 public:
  CCreateContext() = default;
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Makes a frame the thread's routing frame while a command is routed
// through it (message boxes and dialogs opened by the handler find their
// owner through it); the previous one comes back at the end of the scope.
class CPushRoutingFrame {
 public:
  explicit CPushRoutingFrame(CFrameWnd* pNewRoutingFrame);
  ~CPushRoutingFrame();
  CPushRoutingFrame(const CPushRoutingFrame&) = delete;
  CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

 private:
  void* m_pOldRoutingFrame;
  CAfxThreadState* m_pThreadState;
};

// The same for the view a command is routed through.
class CPushRoutingView {
 public:
  explicit CPushRoutingView(CView* pNewRoutingView);
  ~CPushRoutingView();
  CPushRoutingView(const CPushRoutingView&) = delete;
  CPushRoutingView& operator=(const CPushRoutingView&) = delete;

 private:
  void* m_pOldRoutingView;
  CAfxThreadState* m_pThreadState;
};

// What a frame saves when print preview takes it over, to restore after.
struct CPrintPreviewState {
  UINT nIDMainPane = AFX_IDW_PANE_FIRST;
  HMENU hMenu = nullptr;
  DWORD dwStates = 0;  // visibility of the standard control bars (bit per id)
  HWND hWndFocus = nullptr;
  HACCEL hAccelTable = nullptr;
  void (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;

  // The idle work OnIdleUpdateCmdUI does (m_nIdleFlags).
  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  enum BorderCmd { borderGet = 1, borderRequest = 2, borderSet = 3 };

  // ---- Creation ----
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // Creates the frame from the resources with that id: the menu, the
  // accelerators, the icon and the title (the first '\n'-separated part of
  // the string).
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  BOOL LoadAccelTable(LPCSTR lpszResourceName);

  // ---- Layout ----
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= (idleLayout | (bNotify ? idleNotify : 0)); }
  virtual BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder);
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  void BringToTop(int nCmdShow);

  // ---- Control bars ----
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  CControlBar* GetControlBar(UINT nID);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // Docking as far as the program's bars use it: the frame accepts bars at
  // the given sides; a bar docked is simply laid out along its side.
  void EnableDocking(DWORD dwDockStyle);
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  void NotifyFloatingWindows(DWORD dwFlags);
  void ShowOwnedWindows(BOOL bShow);
  DWORD m_dwDockStyle = 0;  // CBRS_ALIGN_ bits EnableDocking accepted

  // ---- Views and documents ----
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual HACCEL GetDefaultAccelerator();

  // ---- Titles, menus and messages ----
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
  virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
  void DelayUpdateFrameMenu(HMENU hMenuAlt) {
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
  }
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
  CString GetTitle() const { return m_strTitle; }
  HMENU GetMenuBarHandle() const { return ::GetMenu(m_hWnd); }
  // The prompt of a command: its string resource up to the first '\n'.
  virtual void GetMessageString(UINT nID, CString& rMessage) const;
  void SetMessageText(LPCSTR lpszText);
  void SetMessageText(UINT nID);
  virtual CWnd* GetMessageBar();
  BOOL IsTracking() const {
    return m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE && m_nIDTracking != AFX_IDS_IDLEMESSAGE;
  }

  // ---- Modes ----
  virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
  BOOL IsInPreviewMode() const { return m_lpfnCloseProc != nullptr; }
  virtual void BeginModalState();
  virtual void EndModalState();
  BOOL InModalState() const { return m_cModalStack != 0; }
  void ExitHelpMode();
  virtual void OnContextHelpMode();

  // ---- Routing and translation ----
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL IsFrameWnd() const override { return TRUE; }
  virtual BOOL IsFrameActive() const;

  // ---- State ----
  BOOL m_bAutoMenuEnable = TRUE;  // disable menu items without a handler
  int m_nWindow = -1;             // ":n" when a document has several frames
  HMENU m_hMenuDefault = nullptr;
  HACCEL m_hAccelTable = nullptr;
  DWORD m_dwPromptContext = 0;
  BOOL m_bHelpMode = FALSE;
  CRect m_rectBorder;             // border space taken by in-place tools
  CPtrList m_listControlBars;     // CControlBar*
  int m_nShowDelay = -1;          // SW_ command for the next idle time
  UINT m_nIDHelp = 0;             // the resource id it was loaded from
  UINT m_nIDTracking = 0;         // the command whose prompt should show
  UINT m_nIDLastMessage = 0;      // the prompt showing
  CView* m_pViewActive = nullptr;
  int m_cModalStack = 0;
  HMENU m_hMenuAlt = nullptr;
  CString m_strTitle;
  BOOL m_bInRecalcLayout = FALSE;
  UINT m_nIdleFlags = 0;
  void (*m_lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
  CRuntimeClass* m_pFloatingFrameClass = nullptr;

  // ---- Handlers ----
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpPromptAddr(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnExitHelpMode(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  afx_msg BOOL OnBarCheck(UINT nID);
  afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
  afx_msg void OnContextHelp();
  afx_msg void OnHelp();
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  LPCSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

 private:
  friend class CMDIChildWnd;
  std::vector<HWND> m_disabledByModal;

  DECLARE_MESSAGE_MAP()
};

// Mini-frame styles.
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  CMiniFrameWnd();
  ~CMiniFrameWnd() override;

  virtual BOOL Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd = nullptr, UINT nID = 0);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd = nullptr, UINT nID = 0);
  using CWnd::CreateEx;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnNcActivate(BOOL bActive);

  CString m_strCaption;

 protected:
  DECLARE_MESSAGE_MAP()
};

namespace platform {
// The class library's own strings (prompts, titles, questions), in the
// pinned system's language; the program's string table wins when it holds
// the id. FALSE when neither has it.
BOOL AfxLoadStandardString(UINT nID, CString& rString);
// The nth '\n'-separated part of a string (FALSE past the last part).
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
// A string resource with "%1" replaced.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
// AfxMessageBox with one of those strings.
int AfxStandardMessageBox(UINT nIDPrompt, UINT nType = 0);
}  // namespace platform
using platform::AfxExtractSubString;
using platform::AfxFormatString1;
