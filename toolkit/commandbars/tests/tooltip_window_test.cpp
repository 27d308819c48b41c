// The owner-drawn tooltip window: when a tip appears and goes (on the fake
// clock), its tool list, where it is placed, its region and answers, the
// text it asks of a callback tool, and the one mouse hook per process.
#include <cstring>
#include <functional>
#include <string>

#include "platform/user/test_monitors.h"
#include "toolkit/commandbars/tests/tooltip_fixture.h"
#include "toolkit/commandbars/tooltip_window.h"

namespace tiptest {
namespace {

// Drives an owner-drawn tip by hand. MakeTip builds the host and the tip, RelayAt moves the cursor
// and feeds the tip a message, Wait advances the clock, and Shown, ShownId and TipRect read the
// outcome back. These helpers dereference tip, so a test has to call MakeTip or create tip itself
// before using them.
class ToolTipWindow : public ToolTipFixture {
 protected:
  // A host with the two fixture tools and an owner-drawn tip made directly,
  // active, knowing both tools.
  void MakeTip(DWORD dwStyle = KT_TTS_RAISEDBORDER | KT_TTS_NOCLASSSHADOW) {
    host = &MakeHost();
    // With the host's own relay switched off, moves reach the tip through RelayAt, and a test
    // decides which messages it sees.
    host->relayTo = nullptr;
    tip = std::make_unique<CKTToolTipContextToolTip>(ctx.get());
    ASSERT_TRUE(tip->Create(host, dwStyle | TTS_ALWAYSTIP | TTS_NOPREFIX));
    for (const HostTool& t : host->tools) AddTool(host->m_hWnd, t.id, t.rect, t.text.c_str());
    ::SendMessage(tip->m_hWnd, TTM_ACTIVATE, TRUE, 0);
  }
  void AddTool(HWND hWnd, UINT_PTR id, CRect rc, LPCSTR text, UINT flags = 0, CKTToolTipExtension* ext = nullptr) {
    TOOLINFOA ti{};
    // The V1 size ends just before lParam, so an extension pointer is carried only when the full
    // structure size is given.
    ti.cbSize = ext ? sizeof(TOOLINFOA) : TTTOOLINFOA_V1_SIZE;
    ti.uFlags = flags;
    ti.hwnd = hWnd;
    ti.uId = id;
    ti.rect = rc;
    ti.lpszText = const_cast<LPSTR>(text);
    ti.lParam = reinterpret_cast<LPARAM>(ext);
    ::SendMessage(tip->m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // Moves the cursor to a host's client point and relays the move.
  void RelayAt(HWND hWnd, int x, int y, UINT message = WM_MOUSEMOVE) {
    // The cursor has to move first: GetCursorPos below fills msg.pt from it, and ToolFromCursor,
    // which takes no point, also depends on where it stands.
    MoveTo(hWnd, x, y);
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.lParam = MAKELPARAM(x, y);
    ::GetCursorPos(&msg.pt);
    ::SendMessage(tip->m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  bool Shown() const { return ::IsWindowVisible(tip->m_hWnd) != FALSE; }
  // A hidden tip yields -1, which matches no tool id used here, so one comparison checks both that
  // a tip is visible and which tool it is for.
  UINT_PTR ShownId() const { return Shown() ? tip->GetCurrentTool().id : static_cast<UINT_PTR>(-1); }
  CRect TipRect() const {
    CRect rc;
    ::GetWindowRect(tip->m_hWnd, &rc);
    return rc;
  }
  void TearDown() override {
    // The tip was made from the fixture's context and a host window, so it goes before the base
    // class tears down. Left to the destructor, it would outlive that teardown.
    tip.reset();
    ToolTipFixture::TearDown();
  }

  ToolHost* host = nullptr;
  std::unique_ptr<CKTToolTipContextToolTip> tip;
};

// ---- Timing, through the context as the program drives it

TEST_F(ToolTipWindow, ARestShowsAfter500AndANeighbourWithin200ShowsAtOnce) {
  // This style has to be set before the context's window is fetched, as the dynamic_cast below
  // expects the owner-drawn class. The test works on that window and leaves the fixture's own tip
  // empty.
  ctx->SetStyle(CKTToolTipContext::kindOwnerDrawn);
  ToolHost& h = MakeHost();
  MoveTo(h.m_hWnd, 20, 20);
  auto* pTip = dynamic_cast<CKTToolTipContextToolTip*>(ctx->Window());
  ASSERT_NE(pTip, nullptr);
  // Waiting 499 and then 1 pins the delay to exactly 500 ms: one tick early the tip must still be
  // hidden.
  Wait(499);
  EXPECT_FALSE(::IsWindowVisible(pTip->m_hWnd));
  Wait(1);
  ASSERT_TRUE(::IsWindowVisible(pTip->m_hWnd));
  EXPECT_EQ(pTip->GetCurrentTool().id, 1u);

  // The neighbour within 200 ms: at once.
  Wait(150);
  // The first tip appeared at 500 ms and this move comes at 650, inside the 200 ms reshow time, so
  // there is no Wait before the check.
  MoveTo(h.m_hWnd, 80, 20);
  EXPECT_TRUE(::IsWindowVisible(pTip->m_hWnd));
  EXPECT_EQ(pTip->GetCurrentTool().id, 2u);

  // Off every tool the tip goes at once.
  MoveTo(h.m_hWnd, 300, 20);
  EXPECT_FALSE(::IsWindowVisible(pTip->m_hWnd));

  // Later than 200 ms after that change, the 500 ms apply again.
  Wait(250);
  MoveTo(h.m_hWnd, 20, 20);
  // Counted from the first move, the tip went at 650 ms and this rest began at 900. It must still
  // be hidden at 1399 and show at 1400.
  Wait(499);
  EXPECT_FALSE(::IsWindowVisible(pTip->m_hWnd));
  Wait(1);
  EXPECT_TRUE(::IsWindowVisible(pTip->m_hWnd));
  EXPECT_EQ(pTip->GetCurrentTool().id, 1u);
  // A click hides it.
  Click(h.m_hWnd, 20, 20);
  EXPECT_FALSE(::IsWindowVisible(pTip->m_hWnd));
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), nullptr);
}

TEST_F(ToolTipWindow, AutopopZeroKeepsTheTipAndNHidesAfterN) {
  MakeTip();
  RelayAt(host->m_hWnd, 20, 20);
  Wait(500);
  ASSERT_TRUE(Shown());
  // Autopop starts at 0, which means no time limit, so even a minute of rest leaves the tip up.
  Wait(60000);
  EXPECT_TRUE(Shown());

  ::SendMessage(tip->m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOPOP, 1000);
  RelayAt(host->m_hWnd, 80, 20);  // within the reshow time of nothing: pending
  Wait(500);
  ASSERT_EQ(ShownId(), 2u);
  // The autopop time counts from the moment the tip shows, at the end of the 500 ms above, not
  // from the move. It is therefore still up after 999 ms and gone after 1000.
  Wait(999);
  EXPECT_TRUE(Shown());
  Wait(1);
  EXPECT_FALSE(Shown());
  // Running out of time deactivates the tip as well as hiding it, which is why the move below
  // brings nothing even after twice the initial delay.
  EXPECT_FALSE(tip->IsActive());
  // Inactive, it shows nothing until activated again.
  RelayAt(host->m_hWnd, 20, 20);
  Wait(1000);
  EXPECT_FALSE(Shown());
}

// The high words in the table are noise that has to be dropped: MAKELPARAM(700, 9) is 590524 as a
// whole, yet the initial delay must become 700.
TEST_F(ToolTipWindow, SetDelayTimeTakesTheLowWordForItsThreeTypes) {
  MakeTip();
  struct Case {
    WPARAM type;
    LPARAM value;
    int initial, reshow, autopop;
  } cases[] = {
      {TTDT_INITIAL, MAKELPARAM(700, 9), 700, 200, 0},
      {TTDT_RESHOW, MAKELPARAM(50, 1), 700, 50, 0},
      {TTDT_AUTOPOP, MAKELPARAM(4000, 0xFFFF), 700, 50, 4000},
      {TTDT_AUTOMATIC, 123, 700, 50, 4000},  // other types change nothing
      {7, 123, 700, 50, 4000},
  };
  // All rows act on the same tip, so each one expects the values left by the rows before it.
  // Reordering them would break the expected columns.
  for (const Case& c : cases) {
    ::SendMessage(tip->m_hWnd, TTM_SETDELAYTIME, c.type, c.value);
    EXPECT_EQ(tip->GetInitialDelay(), c.initial) << c.type;
    EXPECT_EQ(tip->GetReshowDelay(), c.reshow) << c.type;
    EXPECT_EQ(tip->GetAutopopDelay(), c.autopop) << c.type;
  }
}

// ---- Tools

TEST_F(ToolTipWindow, APressSuppressesItsToolUntilAnotherToolShows) {
  MakeTip();
  RelayAt(host->m_hWnd, 20, 20);
  Wait(500);
  ASSERT_EQ(ShownId(), 1u);
  RelayAt(host->m_hWnd, 20, 20, WM_LBUTTONDOWN);
  EXPECT_FALSE(Shown());
  Wait(300);
  // One pixel further is a real move but still inside the pressed tool, so neither moving nor
  // waiting twice the delay may bring its tip back.
  RelayAt(host->m_hWnd, 21, 20);
  Wait(1000);
  EXPECT_FALSE(Shown());
  // Another tool shows and lifts the suppression.
  RelayAt(host->m_hWnd, 80, 20);
  Wait(500);
  EXPECT_EQ(ShownId(), 2u);
  // 300 ms is longer than the reshow time, so going back to the first tool takes the full initial
  // delay again.
  Wait(300);
  RelayAt(host->m_hWnd, 20, 20);
  Wait(500);
  EXPECT_EQ(ShownId(), 1u);
}

TEST_F(ToolTipWindow, DeletingTheShownToolHidesIt) {
  MakeTip();
  RelayAt(host->m_hWnd, 20, 20);
  Wait(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), tip->m_hWnd);
  // A tool is identified by its window and id together, so the text and rectangle can stay zero
  // when deleting it.
  TOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = host->m_hWnd;
  ti.uId = 1;
  ::SendMessage(tip->m_hWnd, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_FALSE(Shown());
  // MakeTip registered the host's two tools, so one is left.
  EXPECT_EQ(tip->GetToolCount(), 1);
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), nullptr);
}

TEST_F(ToolTipWindow, ToolFromCursorSkipsDeadWindowsAndAsksWhoIsUnderTheCursor) {
  MakeTip();
  // A dead window's tool registered first over the same screen spot.
  ToolHost& gone = MakeChild(*host, 0, 0, 200, 60);
  HWND hGone = gone.m_hWnd;
  AddTool(hGone, 9, CRect(0, 0, 200, 60), "gone");
  gone.DestroyWindow();
  RelayAt(host->m_hWnd, 20, 20);
  CKTToolTipContextToolTip::TOOLITEM* pTool = tip->ToolFromCursor();
  ASSERT_NE(pTool, nullptr);
  EXPECT_EQ(pTool->window, host->m_hWnd);
  EXPECT_EQ(pTool->id, 1u);

  // A child over the tool covers it: the window under the cursor is not
  // the tool's, so no tool...
  ToolHost& child = MakeChild(*host, 5, 5, 30, 30);
  // Host point (20, 20) lies inside the child placed at (5, 5) with size 30 by 30, so the child is
  // now the window under the cursor.
  RelayAt(host->m_hWnd, 20, 20);
  EXPECT_EQ(tip->ToolFromCursor(), nullptr);
  // ...unless the tool names the child as a window tool.
  AddTool(host->m_hWnd, reinterpret_cast<UINT_PTR>(child.m_hWnd), CRect(), "child", TTF_IDISHWND);
  pTool = tip->ToolFromCursor();
  ASSERT_NE(pTool, nullptr);
  EXPECT_EQ(pTool->id, reinterpret_cast<UINT_PTR>(child.m_hWnd));
}

// A child window that says it is part of its parent for tooltips.
class PartOfParent : public ToolHost {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A nonzero answer makes the lookup report the parent instead of this window, so the parent's
    // tools stay reachable through the child.
    if (message == WM_KT_TOOLTIPPARENT) return 1;
    return ToolHost::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ToolTipWindow, AChildAnsweringTooltipParentCountsAsItsParent) {
  MakeTip();
  hosts.push_back(std::make_unique<PartOfParent>());
  ToolHost& child = *hosts.back();
  ASSERT_TRUE(child.Make(5, 5, 30, 30, host->m_hWnd, WS_CHILD | WS_VISIBLE));
  RelayAt(host->m_hWnd, 20, 20);
  POINT pt;
  ::GetCursorPos(&pt);
  EXPECT_EQ(tip->OnWindowFromPoint(pt), host->m_hWnd);
  // The message must give the same answer as the direct call above.
  EXPECT_EQ(reinterpret_cast<HWND>(::SendMessage(tip->m_hWnd, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt))),
            host->m_hWnd);
  ASSERT_NE(tip->ToolFromCursor(), nullptr);
  EXPECT_EQ(tip->ToolFromCursor()->id, 1u);
}

TEST_F(ToolTipWindow, UpdateTipTextAndSetTitle) {
  MakeTip();
  TOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = host->m_hWnd;
  ti.uId = 2;
  ti.lpszText = const_cast<LPSTR>("另存为");
  ::SendMessage(tip->m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  RelayAt(host->m_hWnd, 80, 20);
  ASSERT_NE(tip->ToolFromCursor(), nullptr);
  EXPECT_EQ(tip->GetToolText(tip->ToolFromCursor()), "另存为");
  // A null text empties the tool's text but keeps the tool, which ToolFromCursor still finds
  // below.
  ti.lpszText = nullptr;
  ::SendMessage(tip->m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(tip->GetToolText(tip->ToolFromCursor()), "");

  ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 1, reinterpret_cast<LPARAM>("标题"));
  EXPECT_EQ(tip->GetTitle(), "标题");
  ::SendMessage(tip->m_hWnd, TTM_SETTITLEA, 1, 0);
  EXPECT_EQ(tip->GetTitle(), "");
}

// ---- Placement

// A 32 x 32 monochrome cursor whose AND mask is opaque in rows 0 to 9,
// hot spot (0, 2): 8 visible rows below the hot spot.
HCURSOR MakeTenRowCursor() {
  BYTE andMask[32 * 4], xorMask[32 * 4];
  // One row is 32 one-bit pixels, or 4 bytes. AND bits of 1 with XOR bits of 0 leave the screen
  // unchanged, so only the rows cleared in the loop below count as visible.
  memset(andMask, 0xFF, sizeof(andMask));
  memset(xorMask, 0, sizeof(xorMask));
  for (int y = 0; y < 10; ++y) memset(andMask + y * 4, 0x00, 4);
  return ::CreateCursor(nullptr, 0, 2, 32, 32, andMask, xorMask);
}

TEST_F(ToolTipWindow, ATipGoesBelowTheCursorByItsVisibleDepth) {
  MakeTip();
  RelayAt(host->m_hWnd, 20, 20);
  HCURSOR hCursor = MakeTenRowCursor();
  ASSERT_NE(hCursor, nullptr);
  ::SetCursor(hCursor);
  EXPECT_EQ(CKTToolTipContextToolTip::GetCursorDepthBelowHotSpot(), 8);
  // The cursor was set after the move and before the delay ends, because the tip takes its
  // position from the cursor's depth when it shows.
  Wait(500);
  ASSERT_TRUE(Shown());
  POINT cursor;
  ::GetCursorPos(&cursor);
  EXPECT_EQ(TipRect().TopLeft(), CPoint(cursor.x, cursor.y + 8));

  // No cursor to read: 21 rows.
  ::SetCursor(nullptr);
  EXPECT_EQ(CKTToolTipContextToolTip::GetCursorDepthBelowHotSpot(), 21);
  // Waiting past the 200 ms reshow time keeps the next tip pending, which leaves room to clear the
  // cursor before the tip is placed.
  Wait(300);
  RelayAt(host->m_hWnd, 80, 20);
  ::SetCursor(nullptr);
  Wait(500);
  ::GetCursorPos(&cursor);
  ASSERT_EQ(ShownId(), 2u);
  EXPECT_EQ(TipRect().top, cursor.y + 21);
  ::DestroyCursor(hCursor);
}

TEST_F(ToolTipWindow, ARightToLeftToolWindowShiftsTheTipLeftByItsWidth) {
  MakeTip();
  ::SetWindowLong(host->m_hWnd, GWL_EXSTYLE, ::GetWindowLong(host->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
  RelayAt(host->m_hWnd, 20, 20);
  ::SetCursor(nullptr);
  Wait(500);
  ASSERT_TRUE(Shown());
  POINT cursor;
  ::GetCursorPos(&cursor);
  // The tip's right edge, not its left, meets the cursor when the tool's window is laid out right
  // to left.
  EXPECT_EQ(TipRect().right, cursor.x);
}

TEST_F(ToolTipWindow, AnExclusionRectanglePutsTheTipBelowItAtTheToolsLeft) {
  MakeTip();
  CKTToolTipExtension ext{};
  ext.rcExclude = CRect(150, 10, 250, 45);
  AddTool(host->m_hWnd, 5, CRect(160, 10, 240, 45), "排除", 0, &ext);
  RelayAt(host->m_hWnd, 200, 30);
  Wait(500);
  ASSERT_EQ(ShownId(), 5u);
  // The x is the tool's left edge, 160, not the exclusion's 150, and the y is the exclusion's
  // bottom, 45. Both are client coordinates, hence the conversion before comparing with the tip's
  // screen rectangle.
  POINT pt{160, 45};
  ::ClientToScreen(host->m_hWnd, &pt);
  EXPECT_EQ(TipRect().TopLeft(), CPoint(pt));
}

TEST_F(ToolTipWindow, TheWorkAreaKeepsTheTipInsideOnEachMonitor) {
  platform::user::ScopedTestMonitors monitors({
      {RECT{0, 0, 800, 600}, RECT{0, 0, 800, 560}},
      {RECT{800, 0, 1280, 800}, RECT{800, 0, 1280, 760}},
  });
  const CSize sz(120, 40);
  // The right limit is 4 short of the work area: 800 - 4 - 120 = 676. A tip that would end at 601,
  // below 560, flips above the cursor: 540 - 3 - 40 = 497. The fourth row does both on the second
  // monitor: 1280 - 4 - 120 = 1156 and 700 - 3 - 40 = 657. In the last row the cursor, not the
  // rectangle, picks the monitor, so 700 moves to 800.
  struct Case {
    POINT cursor;
    CRect placed;  // the rectangle before adjusting
    CRect expected;
  } cases[] = {
      {{300, 200}, CRect(CPoint(300, 221), sz), CRect(CPoint(300, 221), sz)},   // inside: stays
      {{750, 200}, CRect(CPoint(750, 221), sz), CRect(CPoint(676, 221), sz)},   // right edge - 4
      {{300, 540}, CRect(CPoint(300, 561), sz), CRect(CPoint(300, 497), sz)},   // flips: bottom 3 above
      {{1250, 700}, CRect(CPoint(1250, 721), sz), CRect(CPoint(1156, 657), sz)},  // the second monitor
      {{900, 100}, CRect(CPoint(700, 121), sz), CRect(CPoint(800, 121), sz)},   // left of its work area
  };
  for (const Case& c : cases) {
    CRect rc = c.placed;
    // The using-declaration makes the function callable from the test. It is called without an
    // object, so the arithmetic is checked without any tip window.
    struct Exposed : CKTToolTipContextToolTip {
      using CKTToolTipContextToolTip::AdjustToWorkArea;
    };
    Exposed::AdjustToWorkArea(rc, c.cursor);
    EXPECT_EQ(rc, c.expected) << c.cursor.x << "," << c.cursor.y;
  }
}

// ---- The window

TEST_F(ToolTipWindow, TheResourceLookCutsExactlyTheFourCornerPixels) {
  MakeTip(KT_TTS_RESOURCELOOK);
  RelayAt(host->m_hWnd, 20, 20);
  Wait(500);
  ASSERT_TRUE(Shown());
  CRect rc = TipRect();
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first and
  // deleted at the end.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(tip->m_hWnd, hRgn), ERROR);
  const int w = rc.Width(), h = rc.Height();
  const POINT corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  for (POINT p : corners) EXPECT_FALSE(::PtInRegion(hRgn, p.x, p.y)) << p.x << "," << p.y;
  // Pixels right beside the corners must survive, which shows that the cut is one pixel and not a
  // larger rounding.
  const POINT kept[] = {{1, 0}, {w - 2, 0}, {0, 1}, {w - 1, 1}, {0, h - 2}, {1, h - 1}, {w - 2, h - 1}, {w / 2, h / 2}};
  for (POINT p : kept) EXPECT_TRUE(::PtInRegion(hRgn, p.x, p.y)) << p.x << "," << p.y;
  CRect box;
  ::GetRgnBox(hRgn, &box);
  // The bounding box still spans the whole window, so no edge row or column was lost.
  EXPECT_EQ(box, CRect(0, 0, w, h));
  ::DeleteObject(hRgn);
}

TEST_F(ToolTipWindow, ShowingTellsTheToolWindowAndTheTipIsTransparentToTheMouse) {
  // The tool's window is a host whose notifications are recorded.
  MakeParent();
  tip = std::make_unique<CKTToolTipContextToolTip>(ctx.get());
  CWnd* pParent = CWnd::FromHandle(parent);
  ASSERT_TRUE(tip->Create(pParent, KT_TTS_RAISEDBORDER | KT_TTS_NOCLASSSHADOW | 3));
  AddTool(parent, 42, CRect(10, 10, 100, 40), "通知");
  ::SendMessage(tip->m_hWnd, TTM_ACTIVATE, TRUE, 0);
  RelayAt(parent, 20, 20);
  Wait(500);
  ASSERT_TRUE(Shown());
  auto shows = Of(static_cast<UINT>(TTN_SHOW));
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].from, tip->m_hWnd);
  // The notification carries the tool's id, so the owner can tell which of its tools is being
  // shown.
  EXPECT_EQ(shows[0].id, 42u);

  EXPECT_EQ(::SendMessage(tip->m_hWnd, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  EXPECT_EQ(::SendMessage(tip->m_hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(parent), 0), MA_NOACTIVATE);
  // TRUE reports the background as dealt with, so Windows does not erase it before painting.
  EXPECT_EQ(::SendMessage(tip->m_hWnd, WM_ERASEBKGND, 0, 0), TRUE);
  EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(tip->m_hWnd, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW,
            static_cast<DWORD>(WS_EX_TOOLWINDOW));
  EXPECT_EQ(::GetClassLong(tip->m_hWnd, GCL_STYLE) & 0x20000, 0u);  // no shadow with 0x2000
  CKTToolTipContextToolTip shadowed(ctx.get());
  ASSERT_TRUE(shadowed.Create(pParent, 3));
  EXPECT_EQ(::GetClassLong(shadowed.m_hWnd, GCL_STYLE), 0x0820u | 0x20000u);
}

// ---- Callback text

TEST_F(ToolTipWindow, CallbackTextIsAPointerAStringIdOrABoundedBuffer) {
  MakeParent();
  tip = std::make_unique<CKTToolTipContextToolTip>(ctx.get());
  ASSERT_TRUE(tip->Create(CWnd::FromHandle(parent), 3));
  AddTool(parent, 7, CRect(0, 0, 50, 50), LPSTR_TEXTCALLBACKA);
  // Static storage keeps the text valid after the callback returns and lets the lambdas name it
  // without a capture.
  static char pointed[] = "打印(&P)";
  // Without TTS_NOPREFIX a single ampersand is dropped and a doubled one becomes one, so "A&&B"
  // gives "A&B". The "80 bytes" row fills szText with no terminator, and the reader must stop at
  // 79 characters. An lpszText made by MAKEINTRESOURCEA is a string id to load, and an id that
  // cannot be loaded gives an empty text.
  struct Case {
    const char* name;
    std::function<void(NMTTDISPINFOA*)> answer;
    DWORD style;  // the context's style flags
    std::string expected;
  } cases[] = {
      {"pointer", [](NMTTDISPINFOA* di) { di->lpszText = pointed; }, 0, "打印(P)"},
      {"pointer, no prefix", [](NMTTDISPINFOA* di) { di->lpszText = pointed; }, TTS_NOPREFIX, "打印(&P)"},
      {"buffer", [](NMTTDISPINFOA* di) { strcpy(di->szText, "A&&B"); }, 0, "A&B"},
      {"80 bytes", [](NMTTDISPINFOA* di) { memset(di->szText, 'x', sizeof(di->szText)); }, TTS_NOPREFIX,
       std::string(79, 'x')},
      {"string id", [](NMTTDISPINFOA* di) {
         di->lpszText = MAKEINTRESOURCEA(500);
         di->hinst = ::GetModuleHandleA(nullptr);
       }, 0, "命令栏测试"},
      {"string id of no table", [](NMTTDISPINFOA* di) { di->lpszText = MAKEINTRESOURCEA(0xFFF0); }, 0, ""},
  };
  for (const Case& c : cases) {
    // The flag is removed and then added back only if the row asks for it, so no row inherits the
    // style of the one before.
    ctx->ModifyToolTipStyle(TTS_NOPREFIX, c.style);
    answer = [&c](NMHDR* nm) -> LRESULT {
      if (nm->code == static_cast<UINT>(TTN_GETDISPINFOA)) c.answer(reinterpret_cast<NMTTDISPINFOA*>(nm));
      return 0;
    };
    // Each row needs a fresh item with its callback flag set, because GetToolText clears the flag
    // once it has an answer.
    CKTToolTipContextToolTip::TOOLITEM item;
    item.window = parent;
    item.id = 7;
    item.textCallback = TRUE;
    EXPECT_EQ(std::string(tip->GetToolText(&item)), c.expected) << c.name;
    // Cached: the window is not asked again.
    EXPECT_FALSE(item.textCallback) << c.name;
  }
}

// ---- The mouse hook

TEST_F(ToolTipWindow, OneHookPerProcessFollowsTheCursorAndGoesWithTheTip) {
  MakeTip();
  RelayAt(host->m_hWnd, 20, 20);
  Wait(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), tip->m_hWnd);

  // A second tip shown meanwhile gets none.
  CKTToolTipContextToolTip second(ctx.get());
  ASSERT_TRUE(second.Create(host, KT_TTS_NOCLASSSHADOW | 3));
  TOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = host->m_hWnd;
  ti.uId = 2;
  ti.rect = host->tools[1].rect;
  ti.lpszText = const_cast<LPSTR>("第二");
  ::SendMessage(second.m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  second.Activate(TRUE);
  MoveTo(host->m_hWnd, 80, 20);
  // ShowTool is called directly to skip the delay, so both tips are up at once and compete for the
  // hook.
  second.ShowTool(second.ToolFromCursor());
  ASSERT_TRUE(::IsWindowVisible(second.m_hWnd));
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), tip->m_hWnd);
  second.ShowTool(nullptr);
  // Hiding a tip that does not own the hook must leave the owner's hook in place.
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), tip->m_hWnd);

  // Over another window the hook relays a move that hides the tip.
  MoveTo(host->m_hWnd, 20, 20);
  Wait(300);
  ASSERT_TRUE(Shown());
  ::SetWindowPos(parent = MakeParent(false, 600, 400, 100, 100), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // This is a plain MoveTo with no relay to the tip, so the move can reach it only through the
  // hook.
  MoveTo(parent, 50, 50);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), nullptr);

  // Shown again and destroyed: the hook goes with the window.
  ::SetForegroundWindow(host->m_hWnd);
  Wait(300);
  RelayAt(host->m_hWnd, 80, 20);
  Wait(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), tip->m_hWnd);
  tip->DestroyWindow();
  EXPECT_EQ(CKTToolTipContextToolTip::GetMouseHookOwner(), nullptr);
  // Destroying the window also empties the tool list. The C++ object lives on, so it can still be
  // asked.
  EXPECT_EQ(tip->GetToolCount(), 0);
}

}  // namespace
}  // namespace tiptest
