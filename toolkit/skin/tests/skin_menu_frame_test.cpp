// A class-library frame window with the skinned popups: command updating
// greys an item without a handler, and the frame's prompt follows the hot
// item and goes back to the idle message when the menu closes.
#include <gtest/gtest.h>

#include "platform/afx/afx_frame.h"
#include "toolkit/skin/tests/skin_menu_fixture.h"

using namespace skintest;

namespace {

constexpr UINT kHandled = 0x6001;
constexpr UINT kUnhandled = 0x6002;

class PromptFrame : public CFrameWnd {
 public:
  std::vector<UINT> prompts;

 protected:
  void OnHandled() {}
  // The frame shows its prompt when the menu goes idle; then the menu ends.
  void OnEnterIdle(UINT why, CWnd* who) {
    CFrameWnd::OnEnterIdle(why, who);
    if (!ended) PostKey(GetSafeHwnd(), VK_ESCAPE);
    ended = true;
  }
  bool ended = false;
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    prompts.push_back((UINT)wParam);
    return CFrameWnd::OnSetMessageString(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PromptFrame, CFrameWnd)
  ON_COMMAND(kHandled, OnHandled)
  ON_WM_ENTERIDLE()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

}  // namespace

class SkinMenuFrame : public MenuSkinTest {};

TEST_F(SkinMenuFrame, CommandUpdatingGreysAndThePromptFollowsTheHotItem) {
  Load();
  PromptFrame* frame = new PromptFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kHandled, "&Handled");
  menu.AppendMenu(MF_STRING, kUnhandled, "&Unhandled");
  PostKey(frame->GetSafeHwnd(), VK_DOWN);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 60, 60, frame), 0);
  EXPECT_FALSE(menu.GetMenuState(kHandled, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(menu.GetMenuState(kUnhandled, MF_BYCOMMAND) & MF_GRAYED);
  // The prompt of the hot item, then the idle message.
  ASSERT_GE(frame->prompts.size(), 2u);
  EXPECT_NE(std::find(frame->prompts.begin(), frame->prompts.end(), kHandled), frame->prompts.end());
  EXPECT_EQ(frame->prompts.back(), (UINT)AFX_IDS_IDLEMESSAGE);
  frame->DestroyWindow();
}
