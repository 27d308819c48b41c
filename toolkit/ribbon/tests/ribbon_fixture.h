// Shared parts of the ribbon tests: a frame whose command bars make a
// ribbon the menu bar (the manager's replaceable menu-bar class), recording
// the control notifications that reach it and answering the changing one as
// a test says; and a fixture on the fake clock with the default theme in
// the fixed-metric test face "TamsTest".
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/comctl/tests/toolbar_fixture.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace ribbontest {

// Resources of tests/data/ribbon_test.rc.
constexpr UINT kFrameResource = 600;
constexpr UINT kTabPlain = 610;         // "开始"
constexpr UINT kTabOneNewline = 611;    // "\n只有提示"
constexpr UINT kTabTwoNewlines = 612;   // "描述\n提示\n插入"
constexpr UINT kTabThreeNewlines = 613; // "描述\n提示\n视图\nV"
constexpr UINT kTabEmptyCaption = 614;  // "描述\n提示\n\nR"
constexpr UINT kTabMissing = 699;
// A group's toolbar: 41001, separator, 41002, 41003 with a 16-px bitmap;
// one cut short (four ids announced, one there).
constexpr UINT kGroupToolBar = 620;
constexpr UINT kShortGroupToolBar = 621;

class RibbonFrame : public CKTFrameWnd {
 public:
  struct Note {
    int nCode;
    CKTControl* pControl;
    CKTRibbonTab* pTab;  // the tab of the changing and changed notifications
  };
  std::vector<Note> notes;
  LRESULT vetoAnswer = 0;  // the answer to -552
  // Run after each notification was written down.
  std::function<void(int nCode)> onNotify;

  // Answers the site messages that ask for a control (0x285E) and tell of
  // one added (0x285F); unset, they are not answered.
  std::function<LRESULT(UINT nMessage, KT_CONTROL_CREATE_REQUEST* pRequest)> onCreateControl;

  // The ribbon's minimised-state messages (wParam each).
  std::vector<WPARAM> minimizedMessages;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  LRESULT OnRibbonMinimized(WPARAM wParam, LPARAM lParam);
  LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
  LRESULT OnControlCreated(WPARAM wParam, LPARAM lParam);
  std::vector<int> Codes() const;

 protected:
  DECLARE_MESSAGE_MAP()
};

class RibbonFixture : public bartest::BarFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A shown frame at (100, 100, 700, 400) with a ribbon as its menu bar, in
  // the test theme; null when either cannot be made.
  RibbonFrame* MakeRibbonFrame(CRuntimeClass* pRibbonClass = nullptr);
  CKTRibbonBar* RibbonOf(RibbonFrame* pFrame) const;

 public:
  // The default theme in the test face; the caller owns its reference.
  static CKTPaintManager* MakeTestTheme();

 protected:
  std::unique_ptr<CWinApp> app;
  std::vector<HWND> frames;
};

}  // namespace ribbontest
