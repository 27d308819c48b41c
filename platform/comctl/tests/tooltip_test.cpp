// The tooltip control: tool records of each size, text callbacks in both
// character sets, the timing of showing and hiding on the fake clock, tool
// windows subclassed to relay their mouse messages, and tracking tips.
#include <cstring>

#include "platform/comctl/tests/toolbar_fixture.h"

using bartest::BarFixture;

namespace {

// Creates a tooltip owned by the fixture's parent, registers tools through records and then either
// reads the records back or lets the mouse, the fake clock or tracking messages bring the tip up.
// MakeParent has to run before MakeTip, which passes parent as the owner, and Shown reads the tip
// made last. Tool windows from MakeToolWindow hand their messages to OnParent as the parent does,
// so notifications from both land in notes. Time moves when a test advances the clock, so delays
// can be checked to the millisecond.
class ToolTipTest : public BarFixture {
 protected:
  HWND MakeTip(DWORD style = 0) {
    tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(tip, nullptr);
    made_.push_back(tip);
    return tip;
  }
  // A child of the parent that is the tool's window.
  HWND MakeToolWindow() {
    // It receives the tooltip's notifications, recorded like the parent's.
    return Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 50, 50, 200, 100, parent,
                [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) { return OnParent(h, m, w, l, r); });
  }
  TOOLINFOW Tool(HWND w, UINT_PTR id, const char16_t* text, UINT flags = 0) {
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = flags;
    ti.hwnd = w;
    ti.uId = id;
    // In client coordinates of the tool's window. In the 200 by 100 window of MakeToolWindow it
    // leaves room around it, where a point is in the window but not in this tool.
    ti.rect = RECT{10, 10, 110, 60};
    ti.lpszText = const_cast<LPWSTR>(text);
    return ti;
  }
  std::u16string Shown() {
    char16_t buf[256] = {};
    GetWindowTextW(tip, buf, 256);
    return buf;
  }
  HWND tip = nullptr;
};

TEST_F(ToolTipTest, DelaysDefaultFromTheDoubleClickTimeAndFollowTheAutomaticSetting) {
  MakeParent();
  MakeTip();
  int dbl = static_cast<int>(GetDoubleClickTime());
  // The three delays are tied to the double-click time: at 500 ms they are 500, 5000 and 100.
  EXPECT_EQ(dbl, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  EXPECT_EQ(dbl * 10, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
  EXPECT_EQ(dbl / 5, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0));
  // Sets the three together in the same proportions: 200, 200 * 10 and 200 / 5.
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 200);
  EXPECT_EQ(200, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  EXPECT_EQ(2000, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
  EXPECT_EQ(40, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0));
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 700);
  EXPECT_EQ(700, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
  // A negative automatic value restores the defaults, also over the 700 set separately.
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, -1);
  EXPECT_EQ(dbl * 10, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
}

TEST_F(ToolTipTest, RecordsOfFortyAndFortyFourBytesCarryLParamOnlyWhenLargeEnough) {
  MakeParent();
  MakeTip();
  // expect is what the lParam field holds after the tool is read back: 77 went in, 0 means nothing
  // was stored, and -5 is the value put in the output record beforehand.
  struct Case {
    UINT addSize;
    UINT getSize;
    LPARAM expect;
  } cases[] = {
      {TTTOOLINFOA_V1_SIZE, TTTOOLINFOA_V2_SIZE, 0},   // added without lParam
      {TTTOOLINFOA_V2_SIZE, TTTOOLINFOA_V2_SIZE, 77},  // with it
      {TTTOOLINFOA_V3_SIZE, TTTOOLINFOA_V3_SIZE, 77},
      {TTTOOLINFOA_V2_SIZE, TTTOOLINFOA_V1_SIZE, -5},  // a small record is not written past its size
  };
  UINT_PTR id = 1;
  for (const Case& c : cases) {
    char text[] = "会员卡";
    TOOLINFOA ti{};
    // lParam is set to 77 in each case, so the size alone tells the control whether to read it.
    ti.cbSize = c.addSize;
    ti.hwnd = parent;
    ti.uId = id;
    ti.rect = RECT{1, 2, 3, 4};
    ti.lpszText = text;
    ti.lParam = 77;
    ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    char buf[80] = {};
    TOOLINFOA out{};
    out.cbSize = c.getSize;
    out.hwnd = parent;
    out.uId = id;
    out.lpszText = buf;
    out.lParam = -5;
    ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&out))) << c.addSize;
    EXPECT_EQ(c.expect, out.lParam) << c.addSize << "/" << c.getSize;
    EXPECT_STREQ("会员卡", buf);
    EXPECT_EQ(3, out.rect.right);
    ++id;
  }
  EXPECT_EQ(4, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
  // A record that is too small is refused.
  TOOLINFOW bad = Tool(parent, 99, u"x");
  bad.cbSize = 20;
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&bad)));
  // The wide form reads the same tool; ENUMTOOLS walks them; DELTOOL removes.
  char16_t wbuf[80] = {};
  TOOLINFOW w{};
  w.cbSize = TTTOOLINFOW_V2_SIZE;
  w.lpszText = wbuf;
  // The index counts from 0, so 1 finds the tool with id 2, and 4 lies past the four tools.
  ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 1, reinterpret_cast<LPARAM>(&w)));
  EXPECT_EQ(2u, w.uId);
  EXPECT_EQ(std::u16string(u"会员卡"), wbuf);
  EXPECT_FALSE(SendMessageW(tip, TTM_ENUMTOOLSW, 4, reinterpret_cast<LPARAM>(&w)));
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&w));
  EXPECT_EQ(3, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
  // Hit test by point.
  TTHITTESTINFOW hit{};
  hit.hwnd = parent;
  // The three tools left share the rectangle 1, 2, 3, 4, and the first of them answers. Right and
  // bottom edges lie outside, so x can be 1 or 2 and y 2 or 3.
  hit.pt = POINT{2, 3};
  hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
  EXPECT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(1u, hit.ti.uId);
  hit.pt = POINT{30, 30};
  EXPECT_FALSE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
}

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayBelowTheCursorAndPopsAfterAutopop) {
  MakeParent();
  MakeTip();
  HWND tool = MakeToolWindow();
  // TTF_SUBCLASS lets the tip hook the window's procedure and see its mouse messages without the
  // test relaying them.
  TOOLINFOW ti = Tool(tool, 5, u"客户资料", TTF_SUBCLASS);
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  int initial = static_cast<int>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  int autopop = static_cast<int>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));

  // The arrow, whatever shape an earlier test left the cursor in: the tool
  // window's class names no cursor of its own.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  MoveTo(tool, 40, 30);  // relayed by the subclass
  // One millisecond short of the delay, then that last one: the tip has to appear exactly on time.
  Wait(initial - 1);
  EXPECT_FALSE(IsWindowVisible(tip));
  Wait(1);
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(std::u16string(u"客户资料"), Shown());
  ASSERT_EQ(1u, Of(TTN_SHOW).size());
  EXPECT_EQ(5u, Of(TTN_SHOW)[0].id);
  // Below the cursor by the cursor's visible height: the arrow's is about 20.
  POINT cursor;
  GetCursorPos(&cursor);
  RECT rc;
  GetWindowRect(tip, &rc);
  EXPECT_EQ(cursor.x, rc.left);
  EXPECT_GE(rc.top - cursor.y, 16);
  EXPECT_LE(rc.top - cursor.y, 24);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_NE(GetActiveWindow(), tip);
  TOOLINFOW cur{};
  cur.cbSize = TTTOOLINFOW_V1_SIZE;
  EXPECT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&cur)));
  EXPECT_EQ(5u, cur.uId);

  Wait(autopop);
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(1u, Of(TTN_POP).size());
  // It stays away while the mouse rests on the same tool...
  MoveTo(tool, 42, 31);
  Wait(initial * 2);
  EXPECT_FALSE(IsWindowVisible(tip));
  // ...and comes back once the mouse left the tool and returned.
  MoveTo(tool, 150, 90);
  // The point (150, 90) is outside the rectangle 10, 10, 110, 60 but inside the window, so the
  // move is still relayed and the tip learns that the tool was left.
  Wait(initial * 2);
  EXPECT_FALSE(IsWindowVisible(tip));
  MoveTo(tool, 40, 30);
  Wait(initial);
  EXPECT_TRUE(IsWindowVisible(tip));
  // A button press puts it away.
  Click(tool, 40, 30);
  // Click also advances the clock by the double-click time plus 1, more than the default initial
  // delay, so the tip has stayed away that long.
  EXPECT_FALSE(IsWindowVisible(tip));

  // Deleting the tool gives the window its own procedure back.
  WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tool, GWLP_WNDPROC));
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  WNDPROC after = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tool, GWLP_WNDPROC));
  // The procedure differs while the tool is subclassed, then goes back to the recording one of the
  // test window.
  EXPECT_NE(before, after);
  EXPECT_EQ(after, &wmtest::RecordW);
}

TEST_F(ToolTipTest, LeavingTheToolHidesTheTipAndMovingToAnotherUsesTheReshowDelay) {
  MakeParent();
  MakeTip();
  HWND tool = MakeToolWindow();
  TOOLINFOW a = Tool(tool, 1, u"甲", TTF_SUBCLASS);
  TOOLINFOW b = Tool(tool, 2, u"乙", TTF_SUBCLASS);
  // Touches the first tool at x = 110. A right edge does not belong to its rectangle, so the two
  // do not overlap.
  b.rect = RECT{110, 10, 190, 60};
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&a));
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&b));
  int initial = static_cast<int>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  int reshow = static_cast<int>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0));
  MoveTo(tool, 40, 30);
  Wait(initial);
  ASSERT_TRUE(IsWindowVisible(tip));
  MoveTo(tool, 150, 30);
  EXPECT_FALSE(IsWindowVisible(tip));
  // By default a fifth of the initial delay, so a tip that used the initial one would still be
  // hidden here.
  Wait(reshow);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(std::u16string(u"乙"), Shown());
  // Out of the tool window altogether: no more relayed messages, the tip
  // notices by itself.
  platform::display::InjectMouseMove(1000, 700);
  Wait(200);
  EXPECT_FALSE(IsWindowVisible(tip));
  // Inactive, it does not show.
  SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  MoveTo(tool, 40, 30);
  Wait(initial * 2);
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTipTest, CallbackTextIsAskedInTheToolWindowsCharacterSet) {
  for (bool ansi : {false, true}) {
    SCOPED_TRACE(ansi ? "ANSI window" : "Unicode window");
    notes.clear();
    // The tool sits on the parent, so the parent's character set decides which form of the
    // notification is sent.
    MakeParent(ansi);
    MakeTip();
    answer = [](NMHDR* nm) -> LRESULT {
      if (nm->code == TTN_GETDISPINFOA) {
        auto* d = reinterpret_cast<NMTTDISPINFOA*>(nm);
        std::strcpy(d->szText, "婚纱照订单");
      } else if (nm->code == TTN_GETDISPINFOW) {
        auto* d = reinterpret_cast<NMTTDISPINFOW*>(nm);
        // Static, because the tip reads the text through this pointer after the handler has
        // returned. The ANSI branch writes into the record's own buffer instead.
        static char16_t text[] = u"婚纱照订单";
        d->lpszText = text;
      }
      return 0;
    };
    // A marker instead of a text: the tip asks the tool's window when it needs one. Tracking shows
    // it at once, without mouse or clock.
    TOOLINFOW ti = Tool(parent, 9, LPSTR_TEXTCALLBACKW, TTF_TRACK | TTF_ABSOLUTE);
    ti.lParam = 1234;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(std::u16string(u"婚纱照订单"), Shown());
    auto asked = Of(ansi ? TTN_GETDISPINFOA : TTN_GETDISPINFOW);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(tip, asked[0].from);
    EXPECT_EQ(9u, asked[0].id);
    EXPECT_TRUE(Of(ansi ? TTN_GETDISPINFOW : TTN_GETDISPINFOA).empty());
    // The record reads back as a callback.
    TOOLINFOA a{};
    a.cbSize = TTTOOLINFOA_V2_SIZE;
    a.hwnd = parent;
    a.uId = 9;
    // No buffer is given: for such a tool the marker itself comes back in lpszText.
    ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&a)));
    EXPECT_EQ(LPSTR_TEXTCALLBACKA, a.lpszText);
    EXPECT_EQ(1234, a.lParam);
    DestroyWindow(tip);
    DestroyWindow(parent);
  }
}

TEST_F(ToolTipTest, TrackingTipsGoWhereTheirOwnerPutsThem) {
  MakeParent();
  MakeTip();
  TOOLINFOW abs = Tool(parent, 1, u"绝对位置", TTF_TRACK | TTF_ABSOLUTE);
  TOOLINFOW rel = Tool(parent, 2, u"靠近屏幕边缘的提示", TTF_TRACK);
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&abs));
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&rel));
  // Set before activating, so the tip appears there from the start. The two halves are screen
  // coordinates.
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 200));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&abs));
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT rc;
  GetWindowRect(tip, &rc);
  EXPECT_EQ(300, rc.left);
  EXPECT_EQ(200, rc.top);
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(320, 240));
  GetWindowRect(tip, &rc);
  EXPECT_EQ(320, rc.left);
  EXPECT_EQ(240, rc.top);
  // The tracking tip ignores the autopop and the mouse.
  Wait(60000);
  EXPECT_TRUE(IsWindowVisible(tip));
  SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&abs));
  EXPECT_FALSE(IsWindowVisible(tip));

  // Without TTF_ABSOLUTE it stays on the work area.
  RECT work = platform::display::WorkArea();
  // Five pixels from the corner, too little for the tip, so it has to be moved back in.
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(work.right - 5, work.bottom - 5));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&rel));
  GetWindowRect(tip, &rc);
  EXPECT_LE(rc.right, work.right);
  EXPECT_LE(rc.bottom, work.bottom);
  EXPECT_GT(rc.right - rc.left, 20);
  SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&rel));

  // An owner that places the tip in TTN_SHOW keeps its place.
  answer = [this](NMHDR* nm) -> LRESULT {
    if (nm->code != TTN_SHOW) return 0;
    // The last tracked point was near the corner of the work area, so a tip at 11, 22 can have got
    // there through this call alone.
    SetWindowPos(tip, nullptr, 11, 22, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A non-zero answer tells the tip that the owner has placed it.
    return TRUE;
  };
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&abs));
  GetWindowRect(tip, &rc);
  EXPECT_EQ(11, rc.left);
  EXPECT_EQ(22, rc.top);
}

TEST_F(ToolTipTest, WrapsAtTheMaximumWidthAndAdjustsRectsByItsMargins) {
  MakeParent();
  MakeTip();
  TOOLINFOW ti = Tool(parent, 1, u"第一行\r\n第二行的文字比较长一些", TTF_TRACK | TTF_ABSOLUTE);
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  // Without a maximum width the text stays on one line and the line break in it is not followed.
  LRESULT one = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  // Answers the previous width; -1 means none was set.
  EXPECT_EQ(-1, SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 300));
  LRESULT two = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_GT(HIWORD(two), HIWORD(one) + 8);  // two lines now
  EXPECT_LT(LOWORD(two), LOWORD(one));
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 60);
  LRESULT narrow = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_LE(LOWORD(narrow), 60 + 14);  // a single character wider than the limit may overhang
  EXPECT_GT(HIWORD(narrow), HIWORD(two));

  RECT margin{3, 4, 5, 6};
  SendMessageW(tip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
  RECT back{};
  SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&back));
  EXPECT_TRUE(EqualRect(&margin, &back));
  RECT text{100, 100, 200, 120};
  RECT win = text;
  // TRUE goes from text to window rectangle, FALSE goes back. The left edge has to pass 100 - 3 =
  // 97, so there is a border beyond the margin.
  ASSERT_TRUE(SendMessageW(tip, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&win)));
  EXPECT_LT(win.left, text.left - 3);
  ASSERT_TRUE(SendMessageW(tip, TTM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&win)));
  EXPECT_TRUE(EqualRect(&win, &text));

  SendMessageW(tip, TTM_SETTIPBKCOLOR, RGB(1, 2, 3), 0);
  EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0)));
  EXPECT_EQ(GetSysColor(COLOR_INFOTEXT), static_cast<COLORREF>(SendMessageW(tip, TTM_GETTIPTEXTCOLOR, 0, 0)));
  ASSERT_TRUE(SendMessageW(tip, TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(u"提示")));
  LRESULT titled = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_GT(HIWORD(titled), HIWORD(narrow));
}

TEST_F(ToolTipTest, BalloonTipsHaveAShapeWithAStem) {
  MakeParent();
  MakeTip(TTS_BALLOON);
  TOOLINFOW ti = Tool(parent, 1, u"气球提示", TTF_TRACK);
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(400, 300));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT box{};
  // ERROR would mean the window has no region at all. The box is relative to the window, so 0 is
  // its top edge.
  ASSERT_NE(ERROR, GetWindowRgnBox(tip, &box));
  RECT rc;
  GetWindowRect(tip, &rc);
  EXPECT_EQ(0, box.top);  // the stem reaches the top edge, at the tracked point
  // The window starts at the tracked y of 300, with the body of the balloon below the stem.
  EXPECT_EQ(300, rc.top);
  // GetWindowRgn copies into a region that has to exist already, and the copy is the test's to
  // delete.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(tip, rgn);
  EXPECT_FALSE(PtInRegion(rgn, 1, 1));  // a rounded corner
  EXPECT_TRUE(PtInRegion(rgn, (rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2));
  DeleteObject(rgn);
}

}  // namespace
