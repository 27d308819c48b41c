// Command routing through a chain of targets, handler look-up without
// running, and CCmdUI updates with disable-if-no-handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_win.h"

namespace {

// Sends command ids through a hand-linked chain of targets and checks which handlers run and in
// what order. The frame asks its view first, which tries its own map and then the document; after
// that come the frame's own map and the application. Handlers add their names to one trace shared
// by the whole program, so tests that compare it clear it first. Update requests travel the same
// OnCmdMsg path, first against a recording CCmdUI and then against a real window, button and popup
// menu. The last tests cover the reference count and IDispatch of a plain CCmdTarget.
std::vector<std::string>& RoutingTrace() {
  static std::vector<std::string> t;
  return t;
}

constexpr UINT ID_CMD_APP = 40001;
constexpr UINT ID_CMD_DOC = 40002;
constexpr UINT ID_CMD_VIEW = 40003;
// No message map here names this id, so it stands for a command nobody handles.
constexpr UINT ID_CMD_NONE = 40004;
constexpr UINT ID_RANGE_FIRST = 40010;
// The range includes both ends, 40010 to 40019, and one handler receives the actual id.
constexpr UINT ID_RANGE_LAST = 40019;
constexpr UINT ID_CMD_EX = 40020;

// The frame -> view -> document -> application order a frame window routes
// commands in, built from plain targets.
class RoutingApp : public CCmdTarget {
 public:
  void OnAppCmd() { RoutingTrace().push_back("app"); }
  // Disables without condition, so an item for ID_CMD_APP that ends up disabled shows the request
  // got as far as the application.
  void OnUpdateApp(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  BOOL OnExCmd(UINT) {
    RoutingTrace().push_back("app-ex");
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RoutingApp, CCmdTarget)
  ON_COMMAND(ID_CMD_APP, OnAppCmd)
  ON_UPDATE_COMMAND_UI(ID_CMD_APP, OnUpdateApp)
  ON_COMMAND_EX(ID_CMD_EX, OnExCmd)
END_MESSAGE_MAP()

class RoutingDoc : public CCmdTarget {
 public:
  void OnDocCmd() { RoutingTrace().push_back("doc"); }
  void OnRange(UINT nID) { RoutingTrace().push_back("range " + std::to_string(nID)); }
  // Checks 40011 and unchecks the rest of the range. It never calls Enable, so DoUpdate settles
  // that by looking for a command handler.
  void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->SetCheck(pCmdUI->m_nID == ID_RANGE_FIRST + 1); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RoutingDoc, CCmdTarget)
  ON_COMMAND(ID_CMD_DOC, OnDocCmd)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
  ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnUpdateRange)
END_MESSAGE_MAP()

class RoutingView : public CCmdTarget {
 public:
  RoutingDoc* m_pDoc = nullptr;
  void OnViewCmd() { RoutingTrace().push_back("view"); }
  // Declines: the command goes on to the next target.
  BOOL OnExCmd(UINT) {
    RoutingTrace().push_back("view-ex");
    return FALSE;
  }
  // Makes the update count as not handled here, so it travels on to the document and the
  // application.
  void OnUpdatePassOn(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    // The view's own map comes before the document, and TRUE ends the search. With no document the
    // answer is FALSE and the caller goes on.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo)) return TRUE;
    return m_pDoc && m_pDoc->OnCmdMsg(nID, nCode, pExtra, pInfo);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RoutingView, CCmdTarget)
  ON_COMMAND(ID_CMD_VIEW, OnViewCmd)
  ON_COMMAND_EX(ID_CMD_EX, OnExCmd)
  ON_UPDATE_COMMAND_UI(ID_CMD_APP, OnUpdatePassOn)
END_MESSAGE_MAP()

class RoutingFrame : public CCmdTarget {
 public:
  RoutingView* m_pView = nullptr;
  RoutingApp* m_pApp = nullptr;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    // The view, with its document behind it, comes before the frame and the application. This
    // order is why "view-ex" precedes "app-ex" in the trace. The arguments go on unchanged, so
    // updates and look-ups follow the same path as commands.
    if (m_pView && m_pView->OnCmdMsg(nID, nCode, pExtra, pInfo)) return TRUE;
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo)) return TRUE;
    return m_pApp && m_pApp->OnCmdMsg(nID, nCode, pExtra, pInfo);
  }
};

class CmdRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    // The targets are new for each test, but the trace outlives them and would still hold entries
    // from an earlier one.
    RoutingTrace().clear();
    view.m_pDoc = &doc;
    frame.m_pView = &view;
    frame.m_pApp = &app;
  }
  RoutingApp app;
  RoutingDoc doc;
  RoutingView view;
  RoutingFrame frame;
};

TEST_F(CmdRouting, CommandsReachTheFirstTargetWithAHandler) {
  struct Case {
    UINT nID;
    BOOL handled;
    std::vector<std::string> trace;
  } cases[] = {
      {ID_CMD_VIEW, TRUE, {"view"}},
      {ID_CMD_DOC, TRUE, {"doc"}},
      {ID_CMD_APP, TRUE, {"app"}},
      {ID_CMD_NONE, FALSE, {}},
      {ID_RANGE_FIRST + 3, TRUE, {"range 40013"}},
      // ON_COMMAND_EX returning FALSE passes the command on.
      {ID_CMD_EX, TRUE, {"view-ex", "app-ex"}},
  };
  for (const Case& c : cases) {
    RoutingTrace().clear();
    EXPECT_EQ(frame.OnCmdMsg(c.nID, CN_COMMAND, nullptr, nullptr), c.handled) << c.nID;
    // Comparing the whole trace also shows that no further handler ran after the one that accepted
    // the command.
    EXPECT_EQ(RoutingTrace(), c.trace) << c.nID;
  }
}

TEST_F(CmdRouting, HandlerInfoFindsTheHandlerWithoutRunningIt) {
  // Zeroed, so that a null pTarget afterwards means no handler filled it in. Passing the structure
  // turns the call into a look-up: the handler is reported, not called.
  AFX_CMDHANDLERINFO info{};
  EXPECT_TRUE(frame.OnCmdMsg(ID_CMD_DOC, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &doc);
  EXPECT_NE(info.pmf, nullptr);
  info = {};
  EXPECT_FALSE(frame.OnCmdMsg(ID_CMD_NONE, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, nullptr);
  EXPECT_TRUE(RoutingTrace().empty());
}

TEST_F(CmdRouting, UpdatesDisableItemsWithoutAHandler) {
  // An update that records instead of touching a window.
  struct RecordingCmdUI : CCmdUI {
    // -1 means the method was never called, which sets an untouched item apart from one that was
    // disabled or unchecked with 0.
    int enabled = -1, checked = -1;
    void Enable(BOOL bOn) override {
      enabled = bOn;
      // Tells DoUpdate that the state has been decided. Without it DoUpdate would go on to look
      // for a command handler and call Enable again, turning the expected 0 for ID_CMD_APP into 1.
      m_bEnableChanged = TRUE;
    }
    void SetCheck(int n) override { checked = n; }
  };
  struct Case {
    UINT nID;
    BOOL bDisable;
    int enabled;
    int checked;
  } cases[] = {
      {ID_CMD_VIEW, TRUE, 1, -1},        // a handler and no update handler: enabled
      {ID_CMD_NONE, TRUE, 0, -1},        // nobody handles it: disabled
      {ID_CMD_NONE, FALSE, -1, -1},      // not asked to disable: untouched
      {ID_CMD_APP, TRUE, 0, -1},         // the view passes on, the app disables it
      {ID_RANGE_FIRST + 1, TRUE, 1, 1},  // range update handler checks, the command enables
      {ID_RANGE_FIRST + 2, TRUE, 1, 0},
  };
  for (const Case& c : cases) {
    RecordingCmdUI ui;
    ui.m_nID = c.nID;
    ui.DoUpdate(&frame, c.bDisable);
    EXPECT_EQ(ui.enabled, c.enabled) << c.nID;
    EXPECT_EQ(ui.checked, c.checked) << c.nID;
  }
  EXPECT_TRUE(RoutingTrace().empty());  // updates never run commands
}

// A window's menu and accelerator commands are refused while their update
// handler disables them.
class CmdWnd : public CWnd {
 public:
  BOOL m_bEnabled = TRUE;
  void OnCmd() { RoutingTrace().push_back("cmd"); }
  // Lets the test switch the command off between two otherwise identical messages.
  void OnUpdateCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnabled); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CmdWnd, CWnd)
  ON_COMMAND(ID_CMD_VIEW, OnCmd)
  ON_UPDATE_COMMAND_UI(ID_CMD_VIEW, OnUpdateCmd)
END_MESSAGE_MAP()

TEST(CmdWindow, DisabledCommandsAreNotRun) {
  RoutingTrace().clear();
  CmdWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cmd", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  // A zero high word and a zero lParam mark a menu command. SendMessage returns after the handling
  // is done, so the trace can be compared without pumping messages.
  wnd.SendMessage(WM_COMMAND, ID_CMD_VIEW, 0);
  wnd.m_bEnabled = FALSE;
  wnd.SendMessage(WM_COMMAND, ID_CMD_VIEW, 0);
  EXPECT_EQ(RoutingTrace(), std::vector<std::string>{"cmd"});
  wnd.DestroyWindow();
}

TEST(CmdUI, ControlFormEnablesAndChecksTheWindow) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  HWND hButton = ::CreateWindowExA(0, "Button", "b", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 50, 20,
                                   parent.m_hWnd, reinterpret_cast<HMENU>(ID_CMD_NONE), nullptr, nullptr);
  ASSERT_NE(hButton, nullptr) << "the system's Button class is missing";
  CWnd other;
  // `other` only borrows the button's handle, which belongs to the parent window.
  other.m_hWnd = hButton;
  CCmdUI ui;
  ui.m_nID = ID_CMD_NONE;
  ui.m_pOther = &other;
  CCmdTarget target;
  // m_pMenu is not set, so the update acts on the window in m_pOther. The plain target has no
  // handler for the id, and the button is disabled.
  ui.DoUpdate(&target, TRUE);  // no handler anywhere
  EXPECT_FALSE(::IsWindowEnabled(hButton));
  ui.Enable(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(hButton));
  ui.SetCheck(1);
  EXPECT_EQ(::SendMessageA(hButton, BM_GETCHECK, 0, 0), BST_CHECKED);
  ui.SetText("新文字");
  char sz[32] = {};
  ::GetWindowTextA(hButton, sz, sizeof sz);
  EXPECT_STREQ(sz, "新文字");
  // Detached before the parent destroys the button, so the destructor of `other` finds no handle
  // to act on.
  other.m_hWnd = nullptr;
  parent.DestroyWindow();
}

// A stand-in for the menu wrapper: the link needs only the handle.
struct FakeMenu {
  HMENU h;
};

TEST(CmdUI, MenuFormWorksOnItemsByPosition) {
  // The link is a pair of functions, handle to CMenu and CMenu to handle. The second casts back to
  // FakeMenu, which is what lets a FakeMenu pose as a CMenu below. The previous link is kept and
  // put back at the end for other users.
  platform::AfxMenuLink saved = platform::SetAfxMenuLink({[](HMENU) -> CMenu* { return nullptr; },
                            [](const CMenu* p) { return reinterpret_cast<const FakeMenu*>(p)->h; }});
  FakeMenu menu{::CreatePopupMenu()};
  ASSERT_TRUE(menu.h);
  ::AppendMenuA(menu.h, MF_STRING, ID_CMD_VIEW, "有");
  ::AppendMenuA(menu.h, MF_STRING, ID_CMD_NONE, "无");
  RoutingFrame frame;
  RoutingView view;
  // The view has no document and the frame no application, so only the view's own map can enable
  // an item.
  frame.m_pView = &view;

  CCmdUI ui;
  ui.m_pMenu = reinterpret_cast<CMenu*>(&menu);
  ui.m_nIndexMax = (UINT)::GetMenuItemCount(menu.h);
  for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ui.m_nIndex++) {
    // Items are addressed by position, so the id must be fetched afresh for each index before the
    // update is routed.
    ui.m_nID = ::GetMenuItemID(menu.h, (int)ui.m_nIndex);
    ui.DoUpdate(&frame, TRUE);
  }
  EXPECT_EQ(::GetMenuState(menu.h, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_NE(::GetMenuState(menu.h, 1, MF_BYPOSITION) & MF_GRAYED, 0u);

  // The loop ended with the index one past the last item, so both index and id are set back to the
  // first.
  ui.m_nIndex = 0;
  ui.m_nID = ID_CMD_VIEW;
  ui.SetCheck(1);
  EXPECT_NE(::GetMenuState(menu.h, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
  ui.SetText("改名");
  char sz[32] = {};
  ::GetMenuStringA(menu.h, 0, sz, sizeof sz, MF_BYPOSITION);
  EXPECT_STREQ(sz, "改名");
  EXPECT_NE(::GetMenuState(menu.h, 0, MF_BYPOSITION) & MF_CHECKED, 0u);  // the text change keeps the check
  ::DestroyMenu(menu.h);
  platform::SetAfxMenuLink(saved);
}

TEST(CmdTargetRefCount, FinalReleaseDeletesTheObject) {
  // Static because a local class cannot use an automatic variable of its function; the reset below
  // keeps a repeated run correct.
  static int deleted;
  deleted = 0;
  struct Counted : CCmdTarget {
    ~Counted() override { ++deleted; }
  };
  Counted* p = new Counted;
  // A new target starts with one reference, its creator's. Internal and external calls share the
  // count, which goes 1, 2, 1, 0, and reaching 0 deletes the object, so p is dead after the last
  // release.
  EXPECT_EQ(p->InternalAddRef(), 2u);
  EXPECT_EQ(p->ExternalRelease(), 1u);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(p->InternalRelease(), 0u);
  EXPECT_EQ(deleted, 1);
}

TEST(CmdTargetRefCount, AutomationAnswersIDispatch) {
  CCmdTarget target;
  EXPECT_EQ(target.GetIDispatch(FALSE), nullptr);
  target.EnableAutomation();
  // TRUE adds a reference for the caller, taking the count from 1 to 2.
  LPDISPATCH pDisp = target.GetIDispatch(TRUE);
  ASSERT_NE(pDisp, nullptr);
  EXPECT_EQ(target.m_dwRef, 2);
  EXPECT_EQ(CCmdTarget::FromIDispatch(pDisp), &target);
  void* pUnk = nullptr;
  EXPECT_EQ(pDisp->QueryInterface(IID_IDispatch, &pUnk), S_OK);
  EXPECT_EQ(pUnk, pDisp);
  // QueryInterface added a third reference, so two releases bring the count back to 1. It must not
  // reach 0, since the target lives on the stack and the last release would delete it.
  pDisp->Release();
  pDisp->Release();
  EXPECT_EQ(target.m_dwRef, 1);
}

}  // namespace
