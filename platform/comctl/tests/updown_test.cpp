// The up-down control: the automatic buddy and the numbers written into it,
// ranges (reversed, 32-bit), UDN_DELTAPOS and its refusal before the scroll
// message, arrow keys through the buddy, alignment and acceleration.
#include <string>

#include "platform/comctl/tests/treeview_fixture.h"
#include "platform/kernel/clock.h"

namespace {

using cctest::CcFixture;

// Drives a real up-down control beside an edit box with window messages, clicks, keys and a fake
// clock, then checks the position, the buddy's text and the events recorded at the parent. Most
// tests start with Make, which fills the shared edit and ud handles; the last one builds its
// control through CreateUpDownControl instead. A test that calls Make again destroys the earlier
// parent first, since the handles are overwritten.
class UpDownTest : public CcFixture {
 protected:
  // The edit is created before the up-down because UDS_AUTOBUDDY picks the sibling that comes
  // before the control in the z-order.
  void Make(DWORD style) {
    MakeParent();
    edit = MakeChild(WC_EDITW, WS_BORDER, 20, 20, 100, 22, 1000);
    ud = MakeChild(UPDOWN_CLASSW, style, 0, 0, 16, 22, 1001);
  }
  std::u16string BuddyText() {
    char16_t buf[32] = {};
    GetWindowTextW(edit, buf, 32);
    return buf;
  }
  void ClickArrow(bool up) {
    RECT rc;
    GetClientRect(ud, &rc);
    // In a client area 22 pixels high the two clicks land at y 3 and y 19, one in each arrow.
    Click(ud, POINT{rc.right / 2, up ? 3 : rc.bottom - 3});
  }
  HWND edit = nullptr, ud = nullptr;
};

TEST_F(UpDownTest, AutoBuddyTakesThePreviousSiblingAndShowsTheNumber) {
  struct Case {
    DWORD style;
    int base;
    int pos;
    const char16_t* text;
  } cases[] = {
      {0, 10, 1234, u"1,234"},
      {UDS_NOTHOUSANDS, 10, 1234, u"1234"},
      {0, 10, -45678, u"-45,678"},
      {0, 16, 255, u"0x00FF"},
  };
  for (const Case& c : cases) {
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | c.style);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), edit);
    // The default range of 100 down to 0 would clamp values such as 1234, so the range is widened
    // before the position is set.
    SendMessageW(ud, UDM_SETRANGE32, static_cast<WPARAM>(-100000), 100000);
    SendMessageW(ud, UDM_SETBASE, static_cast<WPARAM>(c.base), 0);
    SendMessageW(ud, UDM_SETPOS32, 0, c.pos);
    EXPECT_EQ(BuddyText(), c.text);
    // And the text reads back as the position.
    BOOL err = TRUE;
    // err starts as TRUE, so the check below passes only if the control really cleared it.
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&err)), c.pos);
    EXPECT_FALSE(err);
    DestroyWindow(parent);
  }
  Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
  SetWindowTextW(edit, u"七");
  LRESULT r = SendMessageW(ud, UDM_GETPOS, 0, 0);
  EXPECT_NE(HIWORD(r), 0);  // not a number
  SetWindowTextW(edit, u"42");
  // The low word is the upper limit and the high word the lower one, so 42 lies inside 0 to 100.
  SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
  r = SendMessageW(ud, UDM_GETPOS, 0, 0);
  EXPECT_EQ(HIWORD(r), 0);
  EXPECT_EQ(LOWORD(r), 42);
}

TEST_F(UpDownTest, DeltaPosComesFirstAndMayBeRefused) {
  Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
  SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(10, 0));  // upper 10, lower 0
  SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(5, 0));
  // Dropping what the setup recorded lets the counts below cover the click alone.
  events.clear();
  ClickArrow(true);
  EXPECT_EQ(LOWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 6);
  auto codes = Codes(WM_NOTIFY);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0], UDN_DELTAPOS);
  // The notification carries the position before the step and the proposed change: 5 and +1, which
  // lead to 6.
  EXPECT_EQ(Of(UDN_DELTAPOS)[0].pos, 5);
  EXPECT_EQ(static_cast<int>(Of(UDN_DELTAPOS)[0].action), 1);
  auto scroll = Of(SB_THUMBPOSITION, WM_VSCROLL);
  ASSERT_EQ(scroll.size(), 1u);
  EXPECT_EQ(scroll[0].pos, 6);
  EXPECT_EQ(Of(SB_ENDSCROLL, WM_VSCROLL).size(), 1u);
  EXPECT_EQ(BuddyText(), u"6");

  // A nonzero answer vetoes the step, so the position stays at 6 and no thumb message follows.
  answers[UDN_DELTAPOS] = [](NMHDR*) { return TRUE; };
  events.clear();
  ClickArrow(false);
  EXPECT_EQ(LOWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 6);
  EXPECT_TRUE(Of(SB_THUMBPOSITION, WM_VSCROLL).empty());
}

TEST_F(UpDownTest, ReversedRangesWrapAndLimits) {
  Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
  // The default range runs from 100 down to 0: the up arrow counts down.
  int lo = 1, hi = 1;
  // Both outputs start at 1, a value neither check expects, so an untouched variable would fail.
  SendMessageW(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELRESULT(0, 100));
  SendMessageW(ud, UDM_SETPOS32, 0, 50);
  ClickArrow(true);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 49);
  EXPECT_EQ(Of(UDN_DELTAPOS).back().action, static_cast<UINT>(-1));
  // Clamped without UDS_WRAP.
  SendMessageW(ud, UDM_SETPOS32, 0, 0);
  // The upper limit here is 0, so a further step to -1 is held at 0.
  ClickArrow(true);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 0);
  DestroyWindow(parent);

  Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_WRAP);
  // With wrapping, one step past 3 lands on 0 and one step below 0 lands on 3.
  SendMessageW(ud, UDM_SETRANGE32, 0, 3);
  SendMessageW(ud, UDM_SETPOS32, 0, 3);
  ClickArrow(true);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 0);
  ClickArrow(false);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 3);
  EXPECT_EQ(SendMessageW(ud, UDM_SETPOS32, 0, 99), 3);  // the old position; the new is clamped
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 3);
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStepThePosition) {
  Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT);
  SendMessageW(ud, UDM_SETRANGE32, 0, 100);
  SendMessageW(ud, UDM_SETPOS32, 0, 10);
  SetFocus(edit);
  // Two steps up and one down take 10 to 11, and each key ends its own scroll, giving three end
  // messages.
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 11);
  EXPECT_EQ(BuddyText(), u"11");
  EXPECT_EQ(Of(SB_ENDSCROLL, WM_VSCROLL).size(), 3u);
  // Aligned at the buddy's right edge, which gave up the room.
  RECT er, ur;
  GetWindowRect(edit, &er);
  GetWindowRect(ud, &ur);
  // The edit loses the control's 16 pixels but keeps a 2-pixel overlap: 100 - 16 + 2 = 86.
  EXPECT_EQ(er.right - er.left, 100 - 16 + 2);
  EXPECT_EQ(ur.left, er.right - 2);
  EXPECT_EQ(ur.bottom - ur.top, er.bottom - er.top);
}

TEST_F(UpDownTest, HeldArrowAcceleratesOnTheFakeClock) {
  SYSTEMTIME st{2009, 3, 0, 14, 10, 0, 0, 0};
  // Fake time is on before the control exists, so its repeats follow Advance and not real waiting.
  platform::FakeClock::Enable(st);
  Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
  SendMessageW(ud, UDM_SETRANGE32, 0, 10000);
  // Each pair is seconds held and step size: ones from the start, tens after one second.
  UDACCEL accel[] = {{0, 1}, {1, 10}};
  EXPECT_TRUE(SendMessageW(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
  UDACCEL back[4] = {};
  EXPECT_EQ(SendMessageW(ud, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(back)), 2);
  EXPECT_EQ(back[1].nInc, 10u);
  RECT rc;
  GetClientRect(ud, &rc);
  Press(ud, POINT{rc.right / 2, 3});
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 1);
  platform::FakeClock::Advance(500);  // the first repeat
  wmtest::Pump();
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 2);
  platform::FakeClock::Advance(500);  // a second held: steps of ten
  wmtest::Pump();
  // Together with the advance before it, this brings two steps of ten: 2 + 10 + 10 = 22.
  platform::FakeClock::Advance(100);
  wmtest::Pump();
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 22);
  Release(ud, POINT{rc.right / 2, 3});
  // A full second after the release must add nothing, which shows that the repeat has stopped.
  platform::FakeClock::Advance(1000);
  wmtest::Pump();
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 22);
  platform::FakeClock::Disable();
}

TEST_F(UpDownTest, CreateUpDownControlSetsEverythingUp) {
  MakeParent();
  edit = MakeChild(WC_EDITW, WS_BORDER, 20, 20, 80, 22, 1000);
  // The last three arguments are upper limit, lower limit and position, so the range reads back as
  // 50 and 1.
  HWND h = CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 16, 0, parent, 7,
                               nullptr, edit, 50, 1, 25);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetDlgCtrlID(h), 7);
  EXPECT_EQ(SendMessageW(h, UDM_GETRANGE, 0, 0), MAKELRESULT(50, 1));
  EXPECT_EQ(BuddyText(), u"25");
}

}  // namespace
