// The scroll-bar control: its state through the SB_CTL functions and SBM_
// messages, alignment styles, a thumb drag reported to the parent with the
// control's handle, and the arrow keys when focused.
#include "platform/controls/controls.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

namespace {

struct Note {
  WORD code;
  int pos;
  HWND from;
};

TEST_F(WmTest, ScrollBarControlReportsToItsParent) {
  std::vector<Note> notes;
  HWND parent = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, nullptr,
                     [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
                       if (m != WM_VSCROLL) return false;
                       notes.push_back({LOWORD(wp), static_cast<short>(HIWORD(wp)), reinterpret_cast<HWND>(lp)});
                       *r = 0;
                       return true;
                     });
  SetForegroundWindow(parent);
  HWND sb = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT | SBS_RIGHTALIGN, 10, 10,
                            100, 200, parent, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  made_.push_back(sb);
  RECT wr;
  GetWindowRect(sb, &wr);
  EXPECT_EQ(wr.right - wr.left, GetSystemMetrics(SM_CXVSCROLL));  // the right edge of the given box
  EXPECT_EQ(wr.right, 100 + 10 + 100);

  // A new control has an empty range; the SB_CTL calls reach it through its messages.
  int lo = 1, hi = 1;
  SendMessageA(sb, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 10, 60, 0};
  EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 41);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 41);
  EXPECT_EQ(SendMessageA(sb, SBM_SETPOS, 5, TRUE), 41);
  SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(sb, SB_CTL, &got));
  EXPECT_EQ(got.nMax, 50);
  EXPECT_EQ(got.nPos, 5);
  EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_BOTH));
  SCROLLBARINFO sbi{sizeof(sbi)};
  ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &sbi));
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_ENABLE_BOTH));
  Pump();

  ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &sbi));
  int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  int y = sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  InjectMouseButton(MouseButton::Left, true, x, y);
  InjectMouseMove(x, y + 30);
  InjectMouseButton(MouseButton::Left, false, x, y + 30);
  Pump();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].code, SB_THUMBTRACK);
  EXPECT_GT(notes[0].pos, 5);
  EXPECT_EQ(notes[0].from, sb);
  EXPECT_EQ(notes[1].code, SB_THUMBPOSITION);
  EXPECT_EQ(notes[1].pos, notes[0].pos);
  EXPECT_EQ(notes[2].code, SB_ENDSCROLL);
  EXPECT_EQ(GetFocus(), sb);  // a tab stop takes the focus when pressed

  notes.clear();
  InjectKey(VK_DOWN, 0x50, true, true);
  InjectKey(VK_DOWN, 0x50, false, true);
  Pump();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].code, SB_LINEDOWN);
  EXPECT_EQ(notes[1].code, SB_ENDSCROLL);
}

}  // namespace
