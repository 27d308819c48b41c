// Shared pieces of the customise-sheet tests: a frame that handles the
// Customize command, with a menu bar, two toolbars and a view; a sheet that
// runs a script inside its customise mode and closes itself afterwards;
// and a command-UI probe.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/user/tests/wm_fixture.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/customize_sheet.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {

// Runs its script once customise mode has started (inside the modal
// loop); the sheet is closed afterwards if the script left it open.
class ScriptedSheet : public CKTCustomizeSheet {
 public:
  using CKTCustomizeSheet::CKTCustomizeSheet;
  std::function<void(ScriptedSheet*)> script;
  // Run from a message posted when a popup of the sheet is about to show,
  // so inside that popup's loop.
  std::function<void(ScriptedSheet*)> onPopupShown;
  static constexpr UINT kRunScript = WM_APP + 40;
  static constexpr UINT kPopupShown = WM_APP + 41;
  static constexpr UINT kClose = WM_APP + 42;

  void Close() {
    if (CWnd* pCancel = GetDlgItem(IDCANCEL)) pCancel->SendMessage(BM_CLICK);
  }

 protected:
  BOOL OnInitDialog() override {
    const BOOL bResult = CKTCustomizeSheet::OnInitDialog();
    PostMessage(kRunScript);
    return bResult;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KT_POPUPBARSHOWING && onPopupShown) PostMessage(kPopupShown);
    if (message == kClose) {
      Close();
      return 0;
    }
    if (message == kPopupShown) {
      if (onPopupShown) onPopupShown(this);
      return 0;
    }
    if (message != kRunScript) return CKTCustomizeSheet::WindowProc(message, wParam, lParam);
    if (script) script(this);
    if (m_hWnd && ::IsWindow(m_hWnd)) PostMessage(kClose);
    return 0;
  }
};

// Records what a command-state update sets.
struct ProbeCmdUI : CCmdUI {
  int enabled = -1;  // -1 untouched
  int checked = -1;
  void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
  void SetCheck(int nCheck) override { checked = nCheck; }
};

// A left-button drag in screen coordinates through the points.
inline void DragThrough(std::initializer_list<CPoint> points) {
  using platform::display::MouseButton;
  const CPoint start = *points.begin();
  platform::display::InjectMouseMove(start.x, start.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, start.x, start.y);
  CPoint last = start;
  for (CPoint pt : points) {
    platform::display::InjectMouseMove(pt.x, pt.y);
    last = pt;
  }
  platform::display::InjectMouseButton(MouseButton::Left, false, last.x, last.y);
  wmtest::Pump();
  platform::FakeClock::Advance(GetDoubleClickTime() + 1);
  wmtest::Pump();
}

// Resources of tests/data/commandbars_test.rc for the commands page.
constexpr UINT kCategoryMenuResource = 560;
constexpr UINT kCategoryToolBarResource = 570;
constexpr UINT kShortToolBarResource = 571;

// The frame, recording the toolbar notices of the toolbars page.
class SheetFrame : public CustomizableFrame {
 public:
  std::vector<std::pair<UINT, LPARAM>> m_toolbarNotices;
  std::vector<LPARAM> m_popupsShown;  // the bars of WM_KT_POPUPBARSHOWING

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x2865 || message == 0x2866) m_toolbarNotices.emplace_back(message, lParam);
    if (message == WM_KT_POPUPBARSHOWING) m_popupsShown.push_back(lParam);
    return CustomizableFrame::WindowProc(message, wParam, lParam);
  }
};

class CustomizeFixture : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame<SheetFrame>();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    ASSERT_NE(bars->SetMenu("Menu Bar", kFrameResource), nullptr);
    first = AddBar("工具一", 0xE850, kFirstCommand);
    second = AddBar("工具二", 0xE851, kFirstCommand + 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (UINT id = kFirstCommand; id < kFirstCommand + 6; ++id) AddTestIcon(bars->GetImageManager(), id);
    view = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->m_hWnd,
                [this](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
                  if (m == WM_LBUTTONDOWN) ++viewClicks;
                  if (m == WM_MOUSEMOVE) ++viewMoves;
                  return false;
                });
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    CRect rc;
    frame->GetClientRect(&rc);
    ::SetWindowPos(view, nullptr, 0, rc.bottom - 120, rc.Width(), 100, SWP_NOZORDER | SWP_NOACTIVATE);
    wmtest::Pump();
  }

  CKTToolBar* AddBar(const char* title, UINT id, UINT firstCommand) {
    CKTToolBar* bar = bars->Add(title, id);
    if (!bar) return nullptr;
    UINT ids[3] = {firstCommand, firstCommand + 1, firstCommand + 2};
    bar->SetButtons(ids, 3);
    return bar;
  }
  CPoint Centre(CKTCommandBar* bar, int index) { return ControlScreenRect(bar, index).CenterPoint(); }
  CPoint ViewPoint() {
    CRect rc;
    ::GetWindowRect(view, &rc);
    return rc.CenterPoint();
  }
  void Drag(std::initializer_list<CPoint> points) { DragThrough(points); }
  void ClickAt(CPoint pt, bool right = false) {
    using platform::display::MouseButton;
    const MouseButton b = right ? MouseButton::Right : MouseButton::Left;
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(b, true, pt.x, pt.y);
    platform::display::InjectMouseButton(b, false, pt.x, pt.y);
    wmtest::Pump();
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    wmtest::Pump();
  }
  ProbeCmdUI Update(CKTCustomizeSheet& sheet, UINT nID) {
    ProbeCmdUI ui;
    ui.m_nID = nID;
    static_cast<CCmdTarget&>(sheet).OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  }

  SheetFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* first = nullptr;
  CKTToolBar* second = nullptr;
  HWND view = nullptr;
  int viewClicks = 0;
  int viewMoves = 0;
};

}  // namespace cbtest
