// The program's frame, document and view as the document template creates
// them after the login. The frame carries the toolkit's command bars with
// menu 134 as its menu bar, in the Office 2003 theme, and a docking-pane
// manager that holds no pane. It asks before it closes and then keeps the
// print layout, the bars' state and the pane layout, out of sight (see
// OnClose); minimising hides it in the tray. The view holds the main panel
// and keeps it the size of its client area.
#pragma once

#include "app/singleton.h"
#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/docking/docking_manager.h"

class dlg_main;

// The menu bar's resource and title, and the profile names the frame saves
// its state under when it closes.
constexpr UINT kMainMenuId = 134;
inline constexpr const char* kMenuBarTitle = "Menu Bar";
inline constexpr const char* kCommandBarsProfile = "CommandBars";
inline constexpr const char* kPaneLayoutName = "NormalLayout";
// The close confirmation.
inline constexpr const char* kExitQuestion = "是否真想退出Rivo?";
inline constexpr const char* kExitCaption = "确认退出";
// The frame's window styles, exactly.
constexpr DWORD kMainFrameStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | FWS_ADDTOTITLE;
// A command of the frame's that does nothing, and the docking panes'
// notification, which no pane here accepts. The command bars take a frame
// with a handler for this command for one whose bars may be customised and
// offer it in their toolbars menu; the frame takes that entry out again.
constexpr UINT kIdleCommand = 35001;
constexpr UINT kDockingPaneNotify = WM_USER + 9901;
// Posted to the frame while its close waits for a running work.
constexpr UINT kMsgCloseAfterWork = WM_APP + 0x40;
// What a dialog the close waits for adds to its caption, brought forward.
inline constexpr const char* kCloseWaitsForDialogWords = "（关闭此窗口后程序退出）";
// The print commands the bars hide: print and print preview.
constexpr UINT kHiddenPrintCommands[] = {0xE107, 0xE109};

class CMainFrame : public CKTFrameWnd, public ZV_Common::Singleton<CMainFrame> {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() = default;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Minimising hides the frame without a taskbar button; maximising brings
  // it back (the tray icon and a second start send it). Then the command
  // bars' hook, then the class library.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The title is the program's own, set by start-up, never the document's:
  // a second start finds the frame by it.
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  // While a work runs (controls/running_work.h), the menu's commands that
  // work on the data or open its dialogs are greyed, and so not run when
  // they come all the same (a key, a message); the exit, the help and the
  // About box are not.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Installed while the frame is created; it holds no pane.
  CKTDockingPaneManager m_paneManager;

  // Asks; on OK reads the bars' state and the pane layout into the
  // registry's memory, leaves the screen (the frame, its popups and the
  // tray icon), then writes them in one write of the registry, stores the
  // print layout and closes as the class library does, the SMS queue's
  // writer waited for as the windows go. A close asked while one runs
  // does nothing (the exit command calls it too).
  //
  // A close asked while a work runs that takes messages meanwhile
  // (controls/running_work.h: the close came through its pump, or a
  // dialog of it): on OK it waits, the progress window saying what it
  // finishes, and the program closes once the work has ended and no
  // dialog of the frame's is open, without asking again. Asked again
  // meanwhile, it is already agreed: nothing more is asked.
  afx_msg void OnClose();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnIdleCommand();
  // The toolbars menu of a right click on the bars, before it shows: the
  // idle command's entry goes, and a menu left without entries does not
  // show at all (the menu bar is the frame's only bar, and not listed).
  afx_msg LRESULT OnToolbarsContextMenu(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
  // The desktop's log-off while a work runs: agreed, and the close waits
  // for the work as one asked and agreed to does; the close the log-off
  // posts then asks nothing. Otherwise as the class library does.
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnEndSession(BOOL bEnding);
  // A dialog of the frame's has ended: a close that waited may go now.
  afx_msg void OnEnable(BOOL bEnable);
  // kMsgCloseAfterWork: the last work has ended, or a dialog of the
  // frame's: the close that waits goes, once neither is left.
  afx_msg LRESULT OnCloseAfterWork(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Everything after the user's OK to the close.
  void CloseAgreed();
  // The close waits for the running work (RunningWork::CloseWaiting). One
  // that waits for a dialog of the work's (no progress showing) brings it
  // forward and says so in its caption.
  void WaitForWorkThenClose();
  void SayCloseWaitsForDialog();
  // A close asked through a work's pump: its question, which would stop
  // the work until answered, is asked once the work has ended; the
  // progress window says so meanwhile (RunningWork::CloseAsked).
  void AskAfterWork();
  // The bars' state and the pane layout, under their profile names.
  void SaveWindowState();
  // Hides the frame and its popups and takes the tray icon out.
  void LeaveTheScreen();

  // The user said OK to the close: the frame is on its way out.
  bool m_bClosing = false;
  // The close's question is open.
  bool m_bAsking = false;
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
