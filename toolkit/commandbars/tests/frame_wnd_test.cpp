// The frame with command bars: the dock bars InitCommandBars makes, a
// second call, a manager class that makes nothing, the Customize handler,
// the accelerator table left to the shortcut manager, the keys a focused
// command-bar edit keeps from frame and manager, and the strip each dock
// bar takes in the frame's layout pass.
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

using FrameWithCommandBars = CommandBarsFixture;

std::string TextOf(HWND hWnd) {
  char sz[64] = {};
  ::GetWindowTextA(hWnd, sz, sizeof(sz));
  return sz;
}

int CountDockBarChildren(HWND hWndParent) {
  int n = 0;
  char szClass[32];
  for (HWND h = ::GetWindow(hWndParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (::GetClassNameA(h, szClass, sizeof(szClass)) && std::string(szClass) == "KTDockBar") ++n;
  return n;
}

TEST_F(FrameWithCommandBars, InitCommandBarsMakesTheFourDockBars) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->GetSite(), frame);

  struct Row {
    int position;
    int id;
    DWORD barStyle;
    const char* text;
    BOOL vertical;
  } rows[] = {
      {0, 0xE81B, 0x2800, "ktBarTop", FALSE},
      {1, 0xE81E, 0x8200, "ktBarBottom", FALSE},
      {2, 0xE81C, 0x1400, "ktBarLeft", TRUE},
      {3, 0xE81D, 0x4100, "ktBarRight", TRUE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    CKTDockBar* dock = bars->GetDockBar(r.position);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(::IsWindow(dock->m_hWnd));
    EXPECT_EQ(::GetParent(dock->m_hWnd), frame->m_hWnd);
    EXPECT_EQ(dock->GetDlgCtrlID(), r.id);
    EXPECT_EQ(dock->GetStyle(), 0x56000000u | r.barStyle);
    EXPECT_EQ(dock->GetBarStyle(), r.barStyle);
    EXPECT_EQ(TextOf(dock->m_hWnd), r.text);
    EXPECT_EQ(dock->GetPosition(), r.position);
    EXPECT_EQ(dock->IsVerticalPosition(), r.vertical);
    EXPECT_EQ(dock->GetCommandBars(), bars);
    EXPECT_EQ(dock->GetRowEntryCount(), 1);  // the leading null only
  }
  EXPECT_EQ(bars->GetDockBar(4), nullptr);
  EXPECT_EQ(bars->GetDockBar(-1), nullptr);
  EXPECT_EQ(CountDockBarChildren(frame->m_hWnd), 4);
}

TEST_F(FrameWithCommandBars, ASecondInitCommandBarsLeavesOnlyTheSecondManager) {
  TestFrame* frame = MakeFrame(RUNTIME_CLASS(CountingCommandBars));
  ASSERT_NE(frame, nullptr);
  const int first = static_cast<CountingCommandBars*>(frame->GetCommandBars())->made;
  EXPECT_EQ(CountingCommandBars::live, 1);
  ASSERT_TRUE(frame->InitCommandBars(RUNTIME_CLASS(CountingCommandBars)));
  // The first manager is gone (its address may well be the second's: what
  // tells them apart is which one was made later).
  EXPECT_EQ(CountingCommandBars::live, 1);
  auto* second = static_cast<CountingCommandBars*>(frame->GetCommandBars());
  ASSERT_NE(second, nullptr);
  EXPECT_GT(second->made, first);
  EXPECT_EQ(CountDockBarChildren(frame->m_hWnd), 4);
  for (int position = 0; position < 4; ++position) {
    EXPECT_EQ(second->GetDockBar(position)->GetParent(), frame) << position;
    EXPECT_EQ(second->GetDockBar(position)->GetCommandBars(), second) << position;
  }
  frame->DestroyWindow();
  EXPECT_EQ(CountingCommandBars::live, 0);
}

// A frame object that outlives its window, so that a failed creation can be
// looked at afterwards.
class KeptFrame : public TestFrame {
 public:
  void PostNcDestroy() override {}
};

TEST_F(FrameWithCommandBars, AManagerClassThatMakesNoManagerFailsTheFrameCreation) {
  struct Case {
    const char* name;
    CRuntimeClass* cls;
  } cases[] = {
      {"not creatable", RUNTIME_CLASS(CCmdTarget)},
      {"another kind of object", RUNTIME_CLASS(CKTDockBar)},
      {"none", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptFrame frame;
    frame.m_pCommandBarsClass = c.cls;
    EXPECT_FALSE(frame.LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
    EXPECT_EQ(frame.m_hWnd, nullptr);
    EXPECT_EQ(frame.GetCommandBars(), nullptr);
  }
}

TEST_F(FrameWithCommandBars, AHandlerForTheCustomizeCommandMakesCustomisingAvailable) {
  TestFrame* plain = MakeFrame();
  CustomizableFrame* customizable = MakeFrame<CustomizableFrame>();
  ASSERT_TRUE(plain && customizable);
  EXPECT_FALSE(plain->GetCommandBars()->IsCustomizeAvail());
  EXPECT_TRUE(customizable->GetCommandBars()->IsCustomizeAvail());
  // Asking ran nothing.
  EXPECT_TRUE(customizable->m_commands.empty());
}

TEST_F(FrameWithCommandBars, LoadFrameDropsTheAcceleratorTableOnlyWhenShortcutsHaveDefaults) {
  TestFrame* own = MakeFrame(RUNTIME_CLASS(CKTCommandBars), false);
  TestFrame* managed = MakeFrame(RUNTIME_CLASS(CKTCommandBars), true);
  ASSERT_TRUE(own && managed);
  EXPECT_NE(own->m_hAccelTable, nullptr);
  EXPECT_EQ(own->GetCommandBars()->GetShortcutManager()->GetDefaultAccelerators(), nullptr);
  EXPECT_EQ(managed->m_hAccelTable, nullptr);
  ASSERT_NE(managed->GetCommandBars()->GetShortcutManager()->GetDefaultAccelerators(), nullptr);
  EXPECT_EQ(managed->GetCommandBars()->GetShortcutManager()->GetAccelerators()->GetCount(), 8);
}

TEST_F(FrameWithCommandBars, TheFrameReleasesItsManagerWithItsObject) {
  TestFrame* frame = MakeFrame(RUNTIME_CLASS(CountingCommandBars));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CountingCommandBars::live, 1);
  // Another holder keeps it past the frame.
  CKTCommandBars* bars = frame->GetCommandBars();
  bars->InternalAddRef();
  frame->DestroyWindow();
  EXPECT_EQ(CountingCommandBars::live, 1);
  bars->InternalRelease();
  EXPECT_EQ(CountingCommandBars::live, 0);
}

// ---- Keys while a command-bar edit has the focus

// A frame base that records which messages reached its own pre-translation.
template <class BASE>
class RecordingBase : public BASE {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override {
    seen.push_back(pMsg->message);
    return BASE::PreTranslateMessage(pMsg);
  }
  std::vector<UINT> seen;
};

template <class BASE>
class RecordingFrame : public CKTFrameWndBase<RecordingBase<BASE>> {
 public:
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (BASE::OnCreate(lpcs) == -1) return -1;
    return this->InitCommandBars() ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_TEMPLATE_MESSAGE_MAP(RecordingFrame, BASE, BASE)
  ON_WM_CREATE()
END_MESSAGE_MAP()

template <class FRAME>
void CheckEditKeys(FRAME* frame, UINT lastKeptMessage) {
  CKTCommandBarEditCtrl* barEdit = new CKTCommandBarEditCtrl;
  CEdit* plainEdit = new CEdit;
  ASSERT_TRUE(barEdit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), frame, 101));
  ASSERT_TRUE(plainEdit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 70, 110, 90), frame, 102));
  CKTCommandBars* bars = frame->GetCommandBars();

  for (bool inBarEdit : {true, false}) {
    CEdit* focus = inBarEdit ? barEdit : static_cast<CEdit*>(plainEdit);
    focus->SetFocus();
    for (UINT message = WM_KEYDOWN; message <= 0x109; ++message) {
      for (WPARAM key : {WPARAM('C'), WPARAM(VK_DELETE), WPARAM(VK_RETURN), WPARAM(VK_TAB), WPARAM(VK_ESCAPE)}) {
        SCOPED_TRACE(testing::Message() << (inBarEdit ? "bar edit" : "plain edit") << " message 0x" << std::hex
                                        << message << " key 0x" << key);
        const bool passesKey = key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE;
        const bool kept = inBarEdit && message <= lastKeptMessage && !passesKey;
        // Automatic cues, shown: a key-up reaching the manager hides them.
        bars->SetKeyboardCuesAuto(TRUE);
        bars->SetKeyboardCuesVisible(TRUE);
        frame->seen.clear();
        MSG msg{focus->m_hWnd, message, key, 0};
        frame->PreTranslateMessage(&msg);
        EXPECT_EQ(frame->seen.empty(), kept);
        if (message == WM_KEYUP || message == WM_SYSKEYUP) {
          EXPECT_EQ(bars->IsKeyboardCuesVisible(), kept);
        }
      }
    }
  }
  barEdit->DestroyWindow();
  plainEdit->DestroyWindow();
  delete barEdit;
  delete plainEdit;
}

TEST_F(FrameWithCommandBars, AFocusedCommandBarEditKeepsItsKeysFromFrameAndManager) {
  auto* frame = new RecordingFrame<CFrameWnd>;
  ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr));
  frames.push_back(frame->m_hWnd);
  CheckEditKeys(frame, 0x109);
}

TEST_F(FrameWithCommandBars, InAnMDIFrameTheEditKeepsKeysUpTo0x108) {
  auto* frame = new RecordingFrame<CMDIFrameWnd>;
  ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr));
  frames.push_back(frame->m_hWnd);
  CheckEditKeys(frame, 0x108);
}

TEST_F(FrameWithCommandBars, KeysPassTheFrameAcceleratorsOnlyOutsideACommandBarEdit) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBarEditCtrl* edit = new CKTCommandBarEditCtrl;
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), frame, 101));
  edit->SetFocus();
  struct Case {
    WPARAM key;
    UINT command;  // what the frame's table sends, 0 when the edit keeps the key
  } cases[] = {{VK_DELETE, 0}, {VK_RETURN, kReturnCommand}, {VK_TAB, kTabCommand}, {VK_ESCAPE, kEscapeCommand}};
  for (const Case& c : cases) {
    frame->m_commands.clear();
    MSG msg{edit->m_hWnd, WM_KEYDOWN, c.key, 0};
    EXPECT_EQ(frame->PreTranslateMessage(&msg), c.command != 0) << c.key;
    EXPECT_EQ(frame->m_commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{}) << c.key;
  }
  // Outside the edit, Delete is the frame's.
  frame->SetFocus();
  frame->m_commands.clear();
  MSG msg{frame->m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
  EXPECT_TRUE(frame->PreTranslateMessage(&msg));
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kDeleteCommand});
  edit->DestroyWindow();
  delete edit;
}

// ---- The MDI frame's workspace commands

// The MDI client's window object, handling one workspace command.
class WorkspaceClient : public CWnd {
 public:
  int m_nNewGroups = 0;
  void OnNewGroup() { ++m_nNewGroups; }

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WorkspaceClient, CWnd)
  ON_COMMAND(9155, OnNewGroup)
  ON_COMMAND(9160, OnNewGroup)  // outside the workspace range: never asked
END_MESSAGE_MAP()

class MDITestFrame : public CKTMDIFrameWnd {
 public:
  std::vector<UINT> m_commands;
  void OnFrameCommand(UINT nID) { m_commands.push_back(nID); }

 protected:
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MDITestFrame, CKTMDIFrameWnd)
  ON_COMMAND_RANGE(9155, 9160, OnFrameCommand)
END_MESSAGE_MAP()

TEST_F(FrameWithCommandBars, TheMDIClientTakesTheWorkspaceCommandsFirst) {
  auto* frame = new MDITestFrame;
  ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr));
  frames.push_back(frame->m_hWnd);
  ASSERT_NE(frame->m_hWndMDIClient, nullptr);
  struct Row {
    UINT id;
    bool clientSubclassed;
    int clientTakes;
    std::vector<UINT> frameTakes;
  } rows[] = {
      {9155, false, 0, {9155}},  // no window object for the client: the frame's map
      {9155, true, 1, {}},
      {9156, true, 0, {9156}},   // the client has no handler
      {9160, true, 0, {9160}},   // not a workspace command
  };
  WorkspaceClient client;
  for (const Row& r : rows) {
    if (r.clientSubclassed && !client.m_hWnd) {
      ASSERT_TRUE(client.SubclassWindow(frame->m_hWndMDIClient));
    }
    client.m_nNewGroups = 0;
    frame->m_commands.clear();
    EXPECT_TRUE(frame->OnCmdMsg(r.id, CN_COMMAND, nullptr, nullptr)) << r.id;
    EXPECT_EQ(client.m_nNewGroups, r.clientTakes) << r.id;
    EXPECT_EQ(frame->m_commands, r.frameTakes) << r.id;
  }
  client.UnsubclassWindow();
}

// ---- The strip each dock bar takes

TEST_F(FrameWithCommandBars, EmptyDockBarsTakeNoSpaceInTheLayoutPass) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  struct Row {
    int position;
    BOOL stretch;
    CRect rest;        // the available rectangle afterwards
    CSize total;       // sizeTotal afterwards
  } rows[] = {
      // Stretched, a horizontal bar is as long as the space and 0 thick; a
      // vertical one as high.
      {0, TRUE, CRect(10, 20, 300, 200), CSize(290, 0)},
      {1, TRUE, CRect(10, 20, 300, 200), CSize(290, 0)},
      {2, TRUE, CRect(10, 20, 300, 200), CSize(0, 180)},
      {3, TRUE, CRect(10, 20, 300, 200), CSize(0, 180)},
      {0, FALSE, CRect(10, 20, 300, 200), CSize(0, 0)},
      {3, FALSE, CRect(10, 20, 300, 200), CSize(0, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "position " << r.position << " stretch " << r.stretch);
    AFX_SIZEPARENTPARAMS layout{};
    layout.rect = CRect(10, 20, 300, 200);
    layout.bStretch = r.stretch;
    bars->GetDockBar(r.position)->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(CRect(layout.rect), r.rest);
    EXPECT_EQ(CSize(layout.sizeTotal), r.total);
  }

  // The frame's own pass gives each dock bar a zero-thick strip along its
  // edge of the client area.
  frame->RecalcLayout();
  CRect client;
  frame->GetClientRect(&client);
  CRect expected[] = {CRect(0, 0, client.right, 0), CRect(0, client.bottom, client.right, client.bottom),
                      CRect(0, 0, 0, client.bottom), CRect(client.right, 0, client.right, client.bottom)};
  for (int i = 0; i < 4; ++i) {
    CRect rc;
    bars->GetDockBar(i)->GetWindowRect(&rc);
    frame->ScreenToClient(&rc);
    EXPECT_EQ(rc, expected[i]) << i;
  }

  // A hidden dock bar takes nothing, not even the rectangle's length.
  bars->GetDockBar(0)->ShowWindow(SW_HIDE);
  AFX_SIZEPARENTPARAMS layout{};
  layout.rect = CRect(10, 20, 300, 200);
  layout.bStretch = TRUE;
  bars->GetDockBar(0)->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  EXPECT_EQ(CSize(layout.sizeTotal), CSize(0, 0));
}

}  // namespace
}  // namespace cbtest
