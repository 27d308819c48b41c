// Frames, views, documents and control bars working together: the SDI
// document cycle from File New, command routing through view, document,
// frame and application, menu items disabled for want of a handler,
// control-bar layout, command prompts in the status bar, the save prompt,
// and MDI children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/controls/msgbox.h"

namespace {

constexpr UINT IDR_SDI = 900;
constexpr UINT IDR_MDI_DOC = 901;
constexpr UINT IDR_MDI_FRAME = 902;
constexpr UINT ID_NO_HANDLER = 40100;
constexpr UINT ID_VIEW_CMD = 40101;
constexpr UINT ID_DOC_CMD = 40102;
constexpr UINT ID_FRAME_CMD = 40103;
constexpr UINT ID_APP_CMD = 40104;

std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

std::string Text(HWND hWnd) {
  char sz[256] = {};
  ::GetWindowTextA(hWnd, sz, sizeof sz);
  return sz;
}

CRect PlacedIn(CWnd* pParent, CWnd* pChild) {
  CRect r;
  pChild->GetWindowRect(&r);
  pParent->ScreenToClient(&r);
  return r;
}

// ---- The document type ----

class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)
 public:
  void OnDocCmd() { Trace().push_back("doc"); }
  BOOL OnNewDocument() override {
    Trace().push_back("new-doc");
    return CDocument::OnNewDocument();
  }
  BOOL OnSaveDocument(LPCSTR) override {
    Trace().push_back("save");
    SetModifiedFlag(FALSE);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
  ON_COMMAND(ID_DOC_CMD, OnDocCmd)
  ON_COMMAND(ID_VIEW_CMD, OnDocCmd)  // the view takes it first
END_MESSAGE_MAP()

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  int m_nInitialUpdates = 0;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {
    ++m_nInitialUpdates;
    CView::OnInitialUpdate();
  }
  void OnViewCmd() { Trace().push_back("view"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
  ON_COMMAND(ID_VIEW_CMD, OnViewCmd)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)
 public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  void OnFrameCmd() { Trace().push_back("frame"); }
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !m_wndToolBar.LoadToolBar(IDR_SDI))
      return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_FRAME_CMD, OnFrameCmd)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
 public:
  // The templates go with the application (the leak checker sees any
  // left behind).
  TestApp() : CWinApp("应用") {}
  void OnAppCmd() { Trace().push_back("app"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_APP_CMD, OnAppCmd)
  ON_COMMAND(ID_VIEW_CMD, OnAppCmd)
END_MESSAGE_MAP()

// An application with an SDI template whose File New made the frame.
struct SdiFixture : ::testing::Test {
  TestApp app;
  CFrameWnd* frame = nullptr;
  void SetUp() override {
    Trace().clear();
    app.AddDocTemplate(new CSingleDocTemplate(IDR_SDI, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                              RUNTIME_CLASS(TestView)));
    app.m_nCmdShow = SW_SHOWNORMAL;
    app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    frame->SetWindowPos(nullptr, 10, 10, 400, 300, SWP_NOZORDER);
    Pump();
  }
  void TearDown() override {
    if (app.m_pMainWnd && ::IsWindow(app.m_pMainWnd->m_hWnd)) {
      CWnd* pMain = app.m_pMainWnd;
      app.m_pMainWnd = nullptr;
      pMain->DestroyWindow();
    }
    Pump();
  }
  TestDoc* Doc() { return static_cast<TestDoc*>(frame->GetActiveDocument()); }
  TestView* View() { return static_cast<TestView*>(frame->GetActiveView()); }
};

TEST_F(SdiFixture, FileNewMakesFrameDocumentAndViewAndTitlesTheFrame) {
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(Doc(), nullptr);
  EXPECT_TRUE(View()->IsKindOf(RUNTIME_CLASS(TestView)));
  EXPECT_EQ(View()->GetDlgCtrlID(), (int)AFX_IDW_PANE_FIRST);
  EXPECT_EQ(View()->m_nInitialUpdates, 1);
  EXPECT_EQ(Trace(), std::vector<std::string>{"new-doc"});
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(Text(frame->m_hWnd), "无标题 - 应用");
  EXPECT_NE(frame->m_hAccelTable, nullptr);
  EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);

  // A second File New reuses the frame and the document (SDI).
  TestDoc* pFirst = Doc();
  Trace().clear();
  app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_EQ(Doc(), pFirst);
  EXPECT_EQ(Trace(), std::vector<std::string>{"new-doc"});
  EXPECT_EQ(View()->m_nInitialUpdates, 2);
  EXPECT_EQ(app.GetOpenDocumentCount(), 1);
}

TEST_F(SdiFixture, CommandsRouteViewThenDocumentThenFrameThenApplication) {
  struct Case {
    UINT nID;
    const char* handler;  // nullptr: nobody handles it
  } cases[] = {
      {ID_VIEW_CMD, "view"},    // view, document and application all have it
      {ID_DOC_CMD, "doc"},
      {ID_FRAME_CMD, "frame"},
      {ID_APP_CMD, "app"},
      {ID_NO_HANDLER, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nID);
    Trace().clear();
    AFX_CMDHANDLERINFO info{};
    BOOL bHasHandler = frame->OnCmdMsg(c.nID, CN_COMMAND, nullptr, &info);
    EXPECT_EQ(bHasHandler, c.handler != nullptr);
    EXPECT_TRUE(Trace().empty()) << "asking ran the handler";
    frame->SendMessage(WM_COMMAND, c.nID, 0);
    if (c.handler)
      EXPECT_EQ(Trace(), std::vector<std::string>{c.handler});
    else
      EXPECT_TRUE(Trace().empty());
  }
  // While a command is routed the frame is the routing frame; afterwards not.
  EXPECT_EQ(AfxGetCurrentThreadState()->m_pRoutingFrame, nullptr);
}

TEST_F(SdiFixture, MenuItemsWithoutHandlerAreDisabledWhenTheMenuOpens) {
  HMENU hPopup = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
  ASSERT_NE(hPopup, nullptr);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0);
  auto grayed = [&](UINT nID) { return (::GetMenuState(hPopup, nID, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_TRUE(grayed(ID_NO_HANDLER));
  EXPECT_FALSE(grayed(ID_VIEW_CMD));
  EXPECT_FALSE(grayed(ID_FILE_NEW));      // the application's
  EXPECT_FALSE(grayed(ID_FILE_SAVE));     // the document's
  EXPECT_TRUE(grayed(ID_APP_EXIT) == FALSE);

  // Without auto-enabling nothing is disabled for want of a handler.
  ::EnableMenuItem(hPopup, ID_NO_HANDLER, MF_BYCOMMAND | MF_ENABLED);
  frame->m_bAutoMenuEnable = FALSE;
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0);
  EXPECT_FALSE(grayed(ID_NO_HANDLER));

  // A command of a disabled item does not run.
  frame->m_bAutoMenuEnable = TRUE;
  Trace().clear();
  frame->SendMessage(WM_COMMAND, ID_NO_HANDLER, 0);
  EXPECT_TRUE(Trace().empty());
}

TEST_F(SdiFixture, RecalcLayoutPlacesToolBarStatusBarAndView) {
  TestFrame* pFrame = static_cast<TestFrame*>(frame);
  CRect client;
  frame->GetClientRect(&client);
  CRect rcTool = PlacedIn(frame, &pFrame->m_wndToolBar);
  CRect rcStatus = PlacedIn(frame, &pFrame->m_wndStatusBar);
  CRect rcView = PlacedIn(frame, View());
  EXPECT_EQ(rcTool.top, 0);
  EXPECT_EQ(rcTool.Width(), client.Width());
  EXPECT_GT(rcTool.Height(), 22);  // buttons of 16+7 plus the borders
  EXPECT_EQ(rcStatus.bottom, client.bottom);
  EXPECT_EQ(rcStatus.Width(), client.Width());
  EXPECT_GT(rcStatus.Height(), 10);
  EXPECT_EQ(rcView, CRect(0, rcTool.bottom, client.right, rcStatus.top));

  // Hiding the toolbar through its command gives its strip to the view.
  frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
  EXPECT_FALSE(pFrame->m_wndToolBar.IsWindowVisible());
  EXPECT_EQ(PlacedIn(frame, View()).top, 0);

  // A delayed show waits for the idle layout.
  frame->ShowControlBar(&pFrame->m_wndToolBar, TRUE, TRUE);
  EXPECT_EQ(PlacedIn(frame, View()).top, 0);
  EXPECT_TRUE(pFrame->m_wndToolBar.IsVisible());
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(pFrame->m_wndToolBar.IsWindowVisible());
  EXPECT_EQ(PlacedIn(frame, View()).top, rcTool.bottom);
}

TEST_F(SdiFixture, ToolBarComesFromItsResourceAndFollowsTheHandlers) {
  CToolBar& bar = static_cast<TestFrame*>(frame)->m_wndToolBar;
  ASSERT_EQ(bar.GetCount(), 4);
  EXPECT_EQ(bar.GetItemID(0), (UINT)ID_FILE_NEW);
  EXPECT_EQ(bar.GetItemID(1), 0u);  // separator
  EXPECT_EQ(bar.CommandToIndex(ID_NO_HANDLER), 3);
  EXPECT_EQ(bar.m_sizeImage, CSize(16, 15));
  EXPECT_EQ(bar.m_sizeButton, CSize(23, 22));
  // The idle update disables the button nobody handles.
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_DISABLED);
  EXPECT_FALSE(bar.GetButtonStyle(0) & TBBS_DISABLED);
}

TEST_F(SdiFixture, MessageStringShowsTheCommandsPromptInTheStatusBar) {
  CStatusBar& bar = static_cast<TestFrame*>(frame)->m_wndStatusBar;
  EXPECT_EQ(bar.GetPaneText(1), "大写");
  frame->SendMessage(WM_SETMESSAGESTRING, ID_FILE_NEW, 0);
  EXPECT_EQ(bar.GetPaneText(0), "建立新文档");  // the part before '\n'
  EXPECT_EQ(Text(bar.m_hWnd), "建立新文档");
  // Menu tracking shows the prompt at idle time; closing the menu the idle text.
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_SAVE, MF_STRING), 0);
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(bar.GetPaneText(0), "保存活动文档");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(bar.GetPaneText(0), "就绪");
  frame->SetMessageText("文本");
  EXPECT_EQ(bar.GetPaneText(0), "文本");
}

TEST_F(SdiFixture, ClosingAModifiedDocumentAsksFirst) {
  platform::MessageBoxRecorder recorder;
  Doc()->SetModifiedFlag(TRUE);
  // Cancel keeps everything open.
  recorder.QueueAnswer(IDCANCEL);
  frame->SendMessage(WM_CLOSE);
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(recorder.Calls()[0].text, "是否保存对 无标题 的更改?");
  EXPECT_EQ(recorder.Calls()[0].type & MB_TYPEMASK, (UINT)MB_YESNOCANCEL);
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
  // File New asks too, and Yes saves before the document starts again
  // (no path yet: the save asks for a name, which nobody answers).
  recorder.QueueAnswer(IDNO);
  Trace().clear();
  app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(Trace(), std::vector<std::string>{"new-doc"});
  EXPECT_FALSE(Doc()->IsModified());
  // No closes the frame without saving; the main window going ends the loop.
  Doc()->SetModifiedFlag(TRUE);
  recorder.QueueAnswer(IDNO);
  HWND hFrame = frame->m_hWnd;
  frame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(::IsWindow(hFrame));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.GetOpenDocumentCount(), 0);
  MSG msg;
  EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// ---- MDI ----

class TestMDIFrame : public CMDIFrameWnd {
 public:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestMDIFrame, CMDIFrameWnd)
END_MESSAGE_MAP()

TEST(AfxMdi, ChildrenAreCreatedActivatedAndShowTheirDocumentMenu) {
  Trace().clear();
  TestApp app;
  CMultiDocTemplate* pTemplate = new CMultiDocTemplate(IDR_MDI_DOC, RUNTIME_CLASS(TestDoc),
                                                       RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
  app.AddDocTemplate(pTemplate);
  TestMDIFrame* pFrame = new TestMDIFrame;
  ASSERT_TRUE(pFrame->LoadFrame(IDR_MDI_FRAME));
  app.m_pMainWnd = pFrame;
  pFrame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_SHOWWINDOW);
  ASSERT_NE(pFrame->m_hWndMDIClient, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(pFrame->m_hWndMDIClient), (int)AFX_IDW_PANE_FIRST);
  EXPECT_EQ(Text(pFrame->m_hWnd), "多文档应用");

  CDocument* pDoc1 = pTemplate->OpenDocumentFile(nullptr);
  ASSERT_NE(pDoc1, nullptr);
  EXPECT_EQ(pDoc1->GetTitle(), "文档1");
  CMDIChildWnd* pChild1 = pFrame->MDIGetActive();
  ASSERT_NE(pChild1, nullptr);
  EXPECT_EQ(pChild1->GetActiveDocument(), pDoc1);
  EXPECT_EQ(::GetParent(pChild1->m_hWnd), pFrame->m_hWndMDIClient);
  // The document type's menu replaces the frame's.
  EXPECT_EQ(::GetMenu(pFrame->m_hWnd), pTemplate->m_hMenuShared);
  EXPECT_EQ(Text(pFrame->m_hWnd), "文档1 - 多文档应用");

  CDocument* pDoc2 = pTemplate->OpenDocumentFile(nullptr);
  ASSERT_NE(pDoc2, nullptr);
  CMDIChildWnd* pChild2 = pFrame->MDIGetActive();
  EXPECT_NE(pChild2, pChild1);
  EXPECT_EQ(pFrame->GetActiveDocument(), pDoc2);
  // Commands go to the active child's view first.
  Trace().clear();
  pFrame->SendMessage(WM_COMMAND, ID_VIEW_CMD, 0);
  EXPECT_EQ(Trace(), std::vector<std::string>{"view"});

  pFrame->MDIActivate(pChild1);
  EXPECT_EQ(pFrame->MDIGetActive(), pChild1);
  EXPECT_EQ(Text(pFrame->m_hWnd), "文档1 - 多文档应用");

  // Closing both documents brings the frame's own menu back.
  app.CloseAllDocuments(FALSE);
  Pump();
  EXPECT_EQ(pFrame->MDIGetActive(), nullptr);
  EXPECT_EQ(::GetMenu(pFrame->m_hWnd), pFrame->m_hMenuDefault);
  EXPECT_EQ(app.GetOpenDocumentCount(), 0);

  app.m_pMainWnd = nullptr;
  pFrame->DestroyWindow();
  Pump();
}

}  // namespace

namespace {

// A frame that refuses its creation. Frames delete themselves once their
// window is gone, so the refusal deletes the object inside CreateEx.
class RefusingFrame : public CFrameWnd {
 public:
  static int s_alive;
  RefusingFrame() { ++s_alive; }
  ~RefusingFrame() override { --s_alive; }
  int OnCreate(LPCREATESTRUCT) { return -1; }
  DECLARE_MESSAGE_MAP()
};
int RefusingFrame::s_alive = 0;

BEGIN_MESSAGE_MAP(RefusingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

}  // namespace

// The frame is deleted by its own WM_NCDESTROY while CreateEx is still on
// the stack; CreateEx must report the failure without touching the object
// (the address sanitizer reports a use after free otherwise).
TEST(AfxFrameCreation, AFrameRefusingItsCreationIsGoneAndCreateFails) {
  RefusingFrame* frame = new RefusingFrame;
  ASSERT_EQ(RefusingFrame::s_alive, 1);
  EXPECT_FALSE(frame->Create(nullptr, "refused"));
  EXPECT_EQ(RefusingFrame::s_alive, 0);
}
