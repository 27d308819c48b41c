// Shared pieces of the command-bars tests: a frame with command bars made
// as the program makes one (its creation handler calls InitCommandBars),
// recording what reaches it; a manager class that counts its live objects;
// a bar the tests can look into; a bar the thread's mouse manager tracks;
// and a fixture on the fake clock that makes frames and cleans them up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/comctl/tests/toolbar_fixture.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace cbtest {

// The shell's auto-complete export as the tests provide it: registered once
// for the process, its calls recorded, its answer chosen (S_OK unless a
// test says otherwise).
struct AutoCompleteStandIn {
  static void Install();
  static std::vector<std::pair<HWND, DWORD>>& Calls();
  static HRESULT& Answer();
};

// Resources of tests/data/commandbars_test.rc.
constexpr UINT kFrameResource = 500;        // menu, accelerators, title
constexpr UINT kContextMenuResource = 510;  // one popup "客户(&K)" of two items
constexpr UINT kShortcutResource = 520;     // Ctrl+Shift+K and F5
constexpr UINT kCommandMenuResource = 530;  // commands only the tests send
constexpr UINT kLargeToolBarResource = 540; // a toolbar of 24-pixel images
constexpr UINT kFirstCommand = 41001;       // the first item of menu 530
constexpr UINT kFirstListCommand = 41101;   // the first item of its long list
constexpr UINT kReturnCommand = 40001;      // frame accelerators: Return, Tab, Escape, Delete
constexpr UINT kTabCommand = 40002;
constexpr UINT kEscapeCommand = 40003;
constexpr UINT kDeleteCommand = 40004;
constexpr UINT kCopyCommand = 0xE122;      // the class library's Edit Copy

// A manager that counts the live ones.
class CountingCommandBars : public CKTCommandBars {
  DECLARE_DYNCREATE(CountingCommandBars)

 public:
  CountingCommandBars() : made(++everMade) { ++live; }
  ~CountingCommandBars() override { --live; }
  static int live;
  static int everMade;
  const int made;  // this manager's place among all made: which one a frame holds
};

// A frame as the program has one: its creation handler makes the command
// bars, of the class given before LoadFrame.
class TestFrame : public CKTFrameWnd {
 public:
  CRuntimeClass* m_pCommandBarsClass = RUNTIME_CLASS(CKTCommandBars);
  bool m_bLoadShortcuts = false;  // the shortcut manager loads the frame's accelerators
  std::vector<UINT> m_commands;   // WM_COMMAND ids the frame handled
  std::vector<LPARAM> m_commandHelp;  // WM_COMMANDHELP lParams
  std::vector<UINT> m_siteMessages;   // command-bar messages to the site
  // Run inside WM_COMMANDHELP.
  std::function<void()> m_onCommandHelp;
  // Run after each WM_COMMAND the frame handled.
  std::function<void(UINT)> m_onCommand;
  // Status texts: the WM_SETMESSAGESTRING texts, and "pop" for each
  // WM_POPMESSAGESTRING.
  std::vector<CString> m_statusTexts;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  LRESULT OnDragControlChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnToolBarVisibleChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  void OnCustomize() {}

 protected:
  DECLARE_MESSAGE_MAP()
};

// The same frame with a handler for the Customize command.
class CustomizableFrame : public TestFrame {
 protected:
  DECLARE_MESSAGE_MAP()
};

// A bar whose fields the tests read and whose painting they count.
class TestBar : public CKTCommandBar {
  DECLARE_DYNCREATE(TestBar)

 public:
  TestBar() { ++live; }
  ~TestBar() override { --live; }
  static int live;

  // A window at a client rectangle of the parent (a popup when the parent
  // is null).
  BOOL Make(CWnd* pParent, int nPosition, const CRect& rc = CRect(0, 0, 200, 26), int nType = ktBarTypeNormal);
  BOOL IsVisible() const override { return m_bShowing; }
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override {
    ++m_nPaints;
    CKTCommandBar::DrawCommandBar(pDC, rcClipBox);
  }
  // Redraws that got past the lock to a shown bar.
  void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = TRUE) override {
    if (!GetRedrawLock() && m_hWnd && IsVisible()) ++m_nRedraws;
    CKTCommandBar::Redraw(lpRect, bAnimate);
  }
  void OnRecalcLayout() override { ++m_nLayouts; }
  CKTCommandBar* GetParentCommandBar() const override { return m_pParentBar; }

  void SetType(int nType) { m_nType = nType; }
  void SetPositionField(int nPosition) { m_nPosition = nPosition; }
  void ClearDelayedWork() { m_dwDelayed = 0; }

  BOOL m_bShowing = TRUE;
  int m_nPaints = 0;
  int m_nRedraws = 0;
  int m_nLayouts = 0;
  CKTCommandBar* m_pParentBar = nullptr;
};

// A command-bar edit that counts the copies the Copy command makes.
class TestEdit : public CKTCommandBarEditCtrl {
 public:
  int m_nCopies = 0;
  LRESULT OnCopy(WPARAM, LPARAM) {
    ++m_nCopies;
    return 0;
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

// A popup window the thread's mouse manager tracks until it is closed.
class TrackedPopup : public CKTTrackedBar {
 public:
  TrackedPopup();
  ~TrackedPopup() override;
  void Track();
  HWND GetTrackedHwnd() const override { return m_hWnd; }
  void OnTrackLost() override;
  void OnTrackedDeselect() override {}
  void OnTrackedMouseMove(UINT, POINT) override {}

  HWND m_hWnd = nullptr;
  bool m_bTracked = false;
  int m_nLost = 0;
};

class CommandBarsFixture : public bartest::BarFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame loaded from the test resources at (100, 100, 600, 400); null
  // when LoadFrame fails (the frame is then gone).
  template <class FRAME = TestFrame>
  FRAME* MakeFrame(CRuntimeClass* pCommandBarsClass = RUNTIME_CLASS(CKTCommandBars), bool bLoadShortcuts = false) {
    FRAME* pFrame = new FRAME;
    pFrame->m_pCommandBarsClass = pCommandBarsClass;
    pFrame->m_bLoadShortcuts = bLoadShortcuts;
    if (!pFrame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return nullptr;
    pFrame->SetWindowPos(nullptr, 100, 100, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->ShowWindow(SW_SHOW);
    frames.push_back(pFrame->m_hWnd);
    return pFrame;
  }


 public:
  // A default theme in the fixed-metric test face for a bar of its own.
  static void UseTestTheme(CKTCommandBar* pBar);
  // The same for every bar of a manager.
  static void UseTestTheme(CKTCommandBars* pBars);
  // A frame whose manager has the menu bar of the frame's menu, in the test
  // face; null when either cannot be made.
  TestFrame* MakeMenuFrame(UINT nIDMenu = kCommandMenuResource);
  // The screen rectangle of a bar's control.
  static CRect ControlScreenRect(CKTCommandBar* pBar, int nIndex);
  // A click at the centre of a bar's control.
  void ClickControl(CKTCommandBar* pBar, int nIndex);
  // The popup bar open on a bar's control, null when none is open.
  static CKTPopupBar* OpenPopup(CKTCommandBar* pBar, int nIndex);
  // A test bar of a frame's manager, a child window docked at the top of
  // the frame; null when its window cannot be made. The caller holds its
  // one reference.
  static TestBar* MakeManagedBar(CFrameWnd* pFrame, const CRect& rc = CRect(0, 0, 200, 26));
  // A 16-pixel icon of one colour for a command id.
  static void AddTestIcon(CKTImageManager* pImages, UINT nId);

 protected:
  std::unique_ptr<CWinApp> app;
  std::vector<HWND> frames;
};

}  // namespace cbtest
