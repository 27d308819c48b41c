// Shared parts of the MDI tab workspace tests: an MDI frame (plain, or with
// command bars and a theme), child windows that answer the tab questions as
// a test sets them, and a fixture on the fake clock that makes them in the
// fixed-metric test face.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx_mdi.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/tabs/tab_client_control.h"
#include "toolkit/tabs/tab_client_wnd.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {

// A child that answers the tab questions with what the test put in.
class TabChild : public CMDIChildWnd {
 public:
  CString caption;        // 10345; empty answers 0
  CString tooltip;        // 10347
  HICON icon = nullptr;   // 10336
  COLORREF color = 0;     // 10425
  HICON smallIcon = nullptr;  // WM_GETICON ICON_SMALL
  HICON bigIcon = nullptr;    // WM_GETICON ICON_BIG

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// An MDI frame that writes down the tabs it is told of and may take the
// presses over the tabs.
template <class BASE>
class RecordingMDIFrame : public BASE {
 public:
  std::vector<WPARAM> createdTabs;  // 10348
  std::vector<UINT> presses;        // 10344
  LRESULT pressAnswer = 0;
  std::vector<UINT> commands;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KT_TABITEMCREATED) {
      createdTabs.push_back(wParam);
      return 0;
    }
    if (message == WM_KT_TABMOUSEPRESS) {
      presses.push_back((UINT)wParam);
      return pressAnswer;
    }
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return BASE::WindowProc(message, wParam, lParam);
  }
};

using PlainFrame = RecordingMDIFrame<CMDIFrameWnd>;
using BarsFrame = RecordingMDIFrame<CKTMDIFrameWnd>;

class TabClientFixture : public TabFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible MDI frame at a screen rectangle; with command bars when asked
  // (theme: the command bars' theme).
  CMDIFrameWnd* MakeFrame(bool bCommandBars = false, int nTheme = 0, CRect rc = CRect(0, 0, 640, 480));
  // A visible child of the frame with a window text.
  TabChild* MakeChild(const char* title);
  // A tab client attached to the frame; the fixture deletes it.
  CKTTabClientWnd* AttachClient(BOOL bGroups, CMDIFrameWnd* pFrame = nullptr);
  // Captions of every workspace's tabs, groups separated by "|".
  std::string Layout() const;
  // The frame's MDI client area as the client sees it.
  CRect ClientArea() const;

  CMDIFrameWnd* frame = nullptr;
  CKTTabClientWnd* client = nullptr;
  std::vector<CKTTabClientWnd*> clients;
};

// The tab's caption as a string.
inline std::string Caption(const CKTTabManagerItem* pItem) { return pItem ? std::string(pItem->GetCaption()) : "-"; }

}  // namespace tabtest
