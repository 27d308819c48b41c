// The rebar: bands in rows, the band record of each size, the height and
// child-size notifications, dragging a gripper; and a screenshot of a rebar
// holding a toolbar with its tooltip showing.
#include <sys/stat.h>

#include <cstring>

#include "platform/comctl/tests/toolbar_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/user/tests/screen_pixels.h"

using bartest::BarFixture;

namespace {

// Drives the rebar control purely through its messages: each test builds a parent and a bar,
// inserts bands, then compares the rectangles, records or notifications that come back with
// worked-out numbers. The helpers share rb and the fixture's parent, so a bar has to exist before
// a child or a band is made. Notifications pile up over a test, so later counts include earlier
// ones unless notes is cleared. The screenshot test goes further and counts pixels of the composed
// screen.
class RebarTest : public BarFixture {
 protected:
  // The zero position and size are enough, because the bar takes its width from the parent and its
  // height from its rows. Creation is checked with EXPECT, so a failure is reported but the test
  // carries on with a null rb.
  HWND MakeRebar(DWORD style = RBS_VARHEIGHT) {
    MakeParent();
    rb = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(400), nullptr, nullptr);
    EXPECT_NE(rb, nullptr);
    return rb;
  }
  // The window starts as a child of the main parent, not of the rebar; inserting its band moves it
  // under the bar.
  HWND Child(int cy) { return Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 50, cy, parent); }
  // Index -1 appends the band. RBBIM_TEXT is set only when a text is given, so the null lpText is
  // not offered as a title. cx is the width of the whole band, header included, while cxMin and
  // cyMin concern the child alone.
  bool AddBand(UINT id, UINT style, HWND child, UINT cxMin, UINT cyMin, UINT cx, const char16_t* text = nullptr) {
    REBARBANDINFOW b{};
    b.cbSize = REBARBANDINFO_V6_SIZE;
    b.fMask = RBBIM_STYLE | RBBIM_ID | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | (text ? RBBIM_TEXT : 0);
    b.fStyle = style;
    b.wID = id;
    b.hwndChild = child;
    b.cxMinChild = cxMin;
    b.cyMinChild = cyMin;
    b.cx = cx;
    b.lpText = const_cast<LPWSTR>(text);
    return SendMessageW(rb, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&b)) != 0;
  }
  // The result of the message is dropped, so a failed query shows only as wrong numbers in the
  // caller; the rectangle starts out zeroed.
  RECT BandRect(int i) {
    RECT rc{};
    SendMessageW(rb, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  HWND rb = nullptr;
};

TEST_F(RebarTest, BandsLayOutInRowsAndTheBarFitsThem) {
  MakeRebar();
  // Three different heights tell the row's height from the child's: the first row must be max(20,
  // 30) = 30 and the second 24.
  HWND a = Child(20), b = Child(30), c = Child(24);
  ASSERT_TRUE(AddBand(1, 0, a, 100, 20, 200, u"地址"));
  ASSERT_TRUE(AddBand(2, 0, b, 80, 30, 150));
  // Only the break style puts this band on a second row: 200 + 150 + 100 = 450 would still fit the
  // 600 pixels of the first.
  ASSERT_TRUE(AddBand(3, RBBS_BREAK, c, 60, 24, 100));
  EXPECT_EQ(3, SendMessageW(rb, RB_GETBANDCOUNT, 0, 0));
  EXPECT_EQ(2, SendMessageW(rb, RB_GETROWCOUNT, 0, 0));
  RECT r0 = BandRect(0), r1 = BandRect(1), r2 = BandRect(2);
  EXPECT_EQ(0, r0.left);
  EXPECT_EQ(200, r0.right - r0.left);
  EXPECT_EQ(r0.right, r1.left);
  // Band 1 asked for 150 but gets 600 - 200 = 400.
  EXPECT_EQ(600, r1.right);  // the last band of a row takes the rest
  EXPECT_EQ(0, r0.top);
  EXPECT_EQ(30, r0.bottom);  // the row is as tall as its tallest band
  EXPECT_EQ(30, SendMessageW(rb, RB_GETROWHEIGHT, 0, 0));
  EXPECT_EQ(r0.bottom, r2.top);
  EXPECT_EQ(600, r2.right);
  // The parameter is a band's index, not a row's: band 2 stands in the second of two rows.
  EXPECT_EQ(24, SendMessageW(rb, RB_GETROWHEIGHT, 2, 0));
  // 30 + 24, with nothing added between the rows because RBS_BANDBORDERS is not set.
  EXPECT_EQ(54, SendMessageW(rb, RB_GETBARHEIGHT, 0, 0));
  RECT win;
  GetClientRect(rb, &win);
  EXPECT_EQ(54, win.bottom);
  EXPECT_EQ(600, win.right);
  // Children sit right of the band's header, centred in the row.
  RECT ca;
  GetWindowRect(a, &ca);
  // GetWindowRect answers in screen coordinates; mapping two points converts both corners of the
  // rectangle to the bar's own.
  MapWindowPoints(nullptr, rb, reinterpret_cast<POINT*>(&ca), 2);
  EXPECT_EQ(rb, GetParent(a));
  EXPECT_GT(ca.left, r0.left + 10);  // gripper and text
  // Centred: (30 - 20) / 2 = 5.
  EXPECT_EQ(5, ca.top);
  EXPECT_EQ(20, ca.bottom - ca.top);
  // Hit tests.
  RBHITTESTINFO hit{};
  // Three pixels from the left edge of band 0 is on its gripper; the message returns the band's
  // index and fills in the flags.
  hit.pt = POINT{3, 10};
  EXPECT_EQ(0, SendMessageW(rb, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(static_cast<UINT>(RBHT_GRABBER), hit.flags);
  hit.pt = POINT{ca.left + 2, 10};
  SendMessageW(rb, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(static_cast<UINT>(RBHT_CLIENT), hit.flags);
  // Without RBS_VARHEIGHT every row is as tall as the tallest band.
  SetWindowLongW(rb, GWL_STYLE, GetWindowLongW(rb, GWL_STYLE) & ~RBS_VARHEIGHT);
  // Changing the style on the live bar is enough to change the answers. Band 2 needs only 24 but
  // now gets 30, and two such rows make 60.
  EXPECT_EQ(30, SendMessageW(rb, RB_GETROWHEIGHT, 2, 0));
  EXPECT_EQ(60, SendMessageW(rb, RB_GETBARHEIGHT, 0, 0));
  // Moving and hiding bands.
  EXPECT_EQ(2, SendMessageW(rb, RB_IDTOINDEX, 3, 0));
  // The move shifts the indexes while the IDs stay: the order becomes 3, 1, 2, so index 0 below
  // means the band that holds c.
  ASSERT_TRUE(SendMessageW(rb, RB_MOVEBAND, 2, 0));
  EXPECT_EQ(0, SendMessageW(rb, RB_IDTOINDEX, 3, 0));
  ASSERT_TRUE(SendMessageW(rb, RB_SHOWBAND, 0, FALSE));
  EXPECT_FALSE(IsWindowVisible(c));
  // With the only band that starts a new row out of sight, the other two share one row.
  EXPECT_EQ(1, SendMessageW(rb, RB_GETROWCOUNT, 0, 0));
  // Index 1 is now the band with ID 1 and child a. A hidden band still counts, so 3 - 1 leaves 2.
  ASSERT_TRUE(SendMessageW(rb, RB_DELETEBAND, 1, 0));
  EXPECT_EQ(2, SendMessageW(rb, RB_GETBANDCOUNT, 0, 0));
  EXPECT_FALSE(IsWindowVisible(a));
  EXPECT_EQ(1u, Of(RBN_DELETINGBAND).size());
  EXPECT_EQ(1u, Of(RBN_DELETEDBAND).size());
}

TEST_F(RebarTest, BandRecordsReadBackByTheirSize) {
  MakeRebar();
  HWND a = Child(22);
  // Nearly every field gets a value of its own, so that a field read from the wrong place shows up
  // as a mismatch.
  REBARBANDINFOW in{};
  in.cbSize = REBARBANDINFO_V6_SIZE;
  in.fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_TEXT | RBBIM_IMAGE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE |
             RBBIM_ID | RBBIM_IDEALSIZE | RBBIM_LPARAM | RBBIM_HEADERSIZE;
  in.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
  in.clrFore = RGB(1, 2, 3);
  in.clrBack = RGB(4, 5, 6);
  in.lpText = const_cast<LPWSTR>(u"工具栏");
  in.iImage = 2;
  in.hwndChild = a;
  in.cxMinChild = 120;
  in.cyMinChild = 22;
  in.cyChild = 30;
  in.cyMaxChild = 40;
  in.cyIntegral = 2;
  in.cx = 250;
  in.wID = 0x1234;
  in.cxIdeal = 300;
  in.lParam = 99;
  in.cxHeader = 33;
  ASSERT_TRUE(SendMessageW(rb, RB_INSERTBANDW, 0, reinterpret_cast<LPARAM>(&in)));

  char text[32] = {};
  // The band went in through the wide record and is read through the ANSI one, which also covers
  // the conversion of the text. The caller supplies the buffer and its size in cch.
  REBARBANDINFOA out{};
  out.cbSize = REBARBANDINFO_V6_SIZE;
  out.fMask = in.fMask;
  out.lpText = text;
  out.cch = sizeof(text);
  ASSERT_TRUE(SendMessageA(rb, RB_GETBANDINFOA, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_EQ(in.fStyle, out.fStyle);
  EXPECT_EQ(in.clrFore, out.clrFore);
  EXPECT_EQ(in.clrBack, out.clrBack);
  EXPECT_STREQ("工具栏", text);
  EXPECT_EQ(2, out.iImage);
  EXPECT_EQ(a, out.hwndChild);
  EXPECT_EQ(120u, out.cxMinChild);
  EXPECT_EQ(22u, out.cyMinChild);
  EXPECT_EQ(30u, out.cyChild);
  EXPECT_EQ(40u, out.cyMaxChild);
  EXPECT_EQ(2u, out.cyIntegral);
  // The 250 given at insertion is not what comes back, since cx reports the laid-out width.
  EXPECT_EQ(600u, out.cx);  // the only band fills its row
  EXPECT_EQ(0x1234u, out.wID);
  EXPECT_EQ(300u, out.cxIdeal);
  EXPECT_EQ(99, out.lParam);
  EXPECT_EQ(33u, out.cxHeader);
  // The older records carry less; what they lack is neither read nor written.
  struct Case {
    UINT size;
    bool id, lParam, header;
  } cases[] = {{REBARBANDINFO_IE3_SIZE, false, false, false},
               {REBARBANDINFO_V3_SIZE, true, false, false},
               {REBARBANDINFO_IE4_SIZE, true, true, false},
               {REBARBANDINFO_V6_SIZE, true, true, true}};
  // Every pass asks for all three fields but declares a different record size. The 7s are markers:
  // a field beyond the declared size must keep its 7. With the IE4 size, for example, wID becomes
  // 0x1234 and lParam 99, while cxHeader stays 7.
  for (const Case& c : cases) {
    REBARBANDINFOW o{};
    o.cbSize = c.size;
    o.fMask = RBBIM_ID | RBBIM_LPARAM | RBBIM_HEADERSIZE;
    o.wID = 7;
    o.lParam = 7;
    o.cxHeader = 7;
    ASSERT_TRUE(SendMessageW(rb, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&o))) << c.size;
    EXPECT_EQ(c.id ? 0x1234u : 7u, o.wID) << c.size;
    EXPECT_EQ(c.lParam ? 99 : 7, o.lParam) << c.size;
    EXPECT_EQ(c.header ? 33u : 7u, o.cxHeader) << c.size;
  }
  REBARBANDINFOW tiny{};
  // 40 matches none of the accepted sizes, so both reading and inserting are refused whatever the
  // mask says.
  tiny.cbSize = 40;
  tiny.fMask = RBBIM_ID;
  EXPECT_FALSE(SendMessageW(rb, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&tiny)));
  EXPECT_FALSE(SendMessageW(rb, RB_INSERTBANDW, 0, reinterpret_cast<LPARAM>(&tiny)));
  // The record itself is valid here, so the refusal comes from the index: only band 0 exists.
  EXPECT_FALSE(SendMessageW(rb, RB_GETBANDINFOW, 5, reinterpret_cast<LPARAM>(&in)));
}

TEST_F(RebarTest, HeightChangesAndChildSizesAreNotified) {
  MakeRebar(RBS_VARHEIGHT | RBS_BANDBORDERS);
  HWND a = Child(20), b = Child(26);
  // Drops whatever the creation of the windows sent, so that the counts below start from zero.
  notes.clear();
  ASSERT_TRUE(AddBand(1, 0, a, 100, 20, 200));
  EXPECT_EQ(1u, Of(RBN_HEIGHTCHANGE).size());
  // The owner moves the second child down by 2 pixels.
  answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code == RBN_CHILDSIZE) {
      // The notification carries the rectangle planned for the child, and the handler may edit it
      // in place; the bar then uses the edited one. The ID check leaves the first band's child
      // alone.
      auto* cs = reinterpret_cast<NMREBARCHILDSIZE*>(nm);
      if (cs->wID == 2) OffsetRect(&cs->rcChild, 0, 2);
    }
    return 0;
  };
  ASSERT_TRUE(AddBand(2, RBBS_BREAK, b, 100, 26, 200));
  EXPECT_EQ(2u, Of(RBN_HEIGHTCHANGE).size());
  // The owner's shift of 2 moves the child inside its band but does not make the row taller; the 2
  // in this sum is the border.
  EXPECT_EQ(20 + 2 + 26, SendMessageW(rb, RB_GETBARHEIGHT, 0, 0));  // a border between the rows
  auto sizes = Of(RBN_CHILDSIZE);
  ASSERT_FALSE(sizes.empty());
  RECT r1 = BandRect(1);
  RECT cb;
  GetWindowRect(b, &cb);
  MapWindowPoints(nullptr, rb, reinterpret_cast<POINT*>(&cb), 2);
  // The child is as tall as its row, 26, so centring adds nothing and the whole offset comes from
  // the owner's handler.
  EXPECT_EQ(r1.top + 2, cb.top);
  // The same height again: no notification.
  size_t before = Of(RBN_HEIGHTCHANGE).size();
  // Only the title is in the mask, so the band's sizes stay as they were and the bar remains 48
  // tall.
  REBARBANDINFOW t{};
  t.cbSize = REBARBANDINFO_V6_SIZE;
  t.fMask = RBBIM_TEXT;
  t.lpText = const_cast<LPWSTR>(u"标题");
  SendMessageW(rb, RB_SETBANDINFOW, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(before, Of(RBN_HEIGHTCHANGE).size());
  SendMessageW(rb, RB_SHOWBAND, 1, FALSE);
  // Hiding the second row takes its 26 pixels and the border away, 48 to 20, which is one change
  // and one notification.
  EXPECT_EQ(before + 1, Of(RBN_HEIGHTCHANGE).size());
  EXPECT_EQ(20, SendMessageW(rb, RB_GETBARHEIGHT, 0, 0));
}

TEST_F(RebarTest, DraggingAGripperSizesTheBandBeforeIt) {
  MakeRebar();
  ASSERT_TRUE(AddBand(1, 0, Child(20), 50, 20, 200));
  ASSERT_TRUE(AddBand(2, 0, Child(20), 50, 20, 200));
  RECT r1 = BandRect(1);
  // The gripper of band 1 moves by 60 pixels, from 203 to 263, so the edge between the bands must
  // go from 200 to 260. The 10 is half the height of the row.
  POINT from{r1.left + 3, 10}, to{r1.left + 63, 10};
  // Injected mouse input is in screen coordinates.
  ClientToScreen(rb, &from);
  ClientToScreen(rb, &to);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(from.x, from.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, from.x, from.y);
  // Pumping after each step lets the press be handled, and the drag begin, before the move
  // arrives.
  wmtest::Pump();
  platform::display::InjectMouseMove(to.x, to.y);
  wmtest::Pump();
  platform::display::InjectMouseButton(MouseButton::Left, false, to.x, to.y);
  wmtest::Pump();
  EXPECT_EQ(1u, Of(RBN_BEGINDRAG).size());
  EXPECT_EQ(1u, Of(RBN_ENDDRAG).size());
  EXPECT_EQ(1u, Of(RBN_LAYOUTCHANGED).size());
  EXPECT_EQ(260, BandRect(0).right);
  EXPECT_EQ(260, BandRect(1).left);
  // An owner that refuses the drag keeps the bands where they are.
  answer = [](NMHDR* nm) -> LRESULT { return nm->code == RBN_BEGINDRAG ? 1 : 0; };
  // Puts a second between the two presses, longer than the default double-click time, so that they
  // do not pair up as a double click.
  platform::FakeClock::Advance(1000);
  // Read again because the first drag moved the band: the gripper is now at 260 + 3.
  POINT grip{BandRect(1).left + 3, 10};
  ClientToScreen(rb, &grip);
  platform::display::InjectMouseMove(grip.x, grip.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, grip.x, grip.y);
  wmtest::Pump();
  platform::display::InjectMouseMove(grip.x + 40, grip.y);
  wmtest::Pump();
  platform::display::InjectMouseButton(MouseButton::Left, false, grip.x + 40, grip.y);
  wmtest::Pump();
  // The counts run on from the first drag. The second one asks its question, making 2, but the
  // nonzero answer stops it there, so no further end is sent and the edge stays at 260.
  EXPECT_EQ(2u, Of(RBN_BEGINDRAG).size());
  EXPECT_EQ(1u, Of(RBN_ENDDRAG).size());
  EXPECT_EQ(260, BandRect(0).right);
  // Maximising takes the row; minimising gives it back.
  SendMessageW(rb, RB_MAXIMIZEBAND, 0, FALSE);
  // The neighbour keeps its minimum, a 50-pixel child plus its header, so the band cannot reach
  // 600 and only a bound is checked. Minimised, band 0 shrinks to the same kind of minimum, below
  // 100.
  EXPECT_GT(BandRect(0).right, 500);
  SendMessageW(rb, RB_MINIMIZEBAND, 0, 0);
  EXPECT_LT(BandRect(0).right, 100);
}

TEST_F(RebarTest, ScreenshotOfARebarWithAToolbarAndItsTooltip) {
  MakeParent(false, 40, 40, 520, 200);
  SetWindowTextW(parent, u"影楼客户管理");
  // Created directly because MakeRebar would make a second parent with the default size.
  rb = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | RBS_VARHEIGHT | RBS_BANDBORDERS, 0, 0,
                       0, 0, parent, reinterpret_cast<HMENU>(400), nullptr, nullptr);
  // The CCS styles stop the toolbar from placing and sizing itself along its parent's edge, which
  // would work against the band that decides its rectangle.
  HWND tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                            WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | TBSTYLE_LIST | CCS_NODIVIDER |
                                CCS_NORESIZE | CCS_NOPARENTALIGN,
                            0, 0, 400, 24, rb, reinterpret_cast<HMENU>(300), nullptr, nullptr);
  // With mixed buttons in list style, only a button marked BTNS_SHOWTEXT shows its text beside the
  // image. The arrow style gives BTNS_DROPDOWN its separate arrow part.
  SendMessageW(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
  // The control's built-in images are added first, so they start at index 0 and the STD_ constants
  // work directly as image indexes.
  TBADDBITMAP ab{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  SendMessageW(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab));
  // The save button has index 2 and command 3; the code below uses the index for its rectangle and
  // the command to recognise its tooltip request. The list also covers checked, disabled and both
  // drop-down kinds for the picture.
  TBBUTTON buttons[] = {
      {STD_FILENEW, 1, TBSTATE_ENABLED, BTNS_BUTTON | BTNS_SHOWTEXT | BTNS_AUTOSIZE, {}, 0,
       reinterpret_cast<INT_PTR>(u"新建")},
      {STD_FILEOPEN, 2, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1},
      {STD_FILESAVE, 3, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
      {0, 0, 0, BTNS_SEP, {}, 0, -1},
      {STD_CUT, 4, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, -1},
      {STD_COPY, 5, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
      {STD_PASTE, 6, 0, BTNS_BUTTON, {}, 0, -1},
      {STD_UNDO, 7, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
      {0, 0, 0, BTNS_SEP, {}, 0, -1},
      {STD_FIND, 8, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN, {}, 0, -1},
      {STD_PRINT, 9, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
      {STD_HELP, 10, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
  };
  SendMessageW(tb, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  LRESULT size = SendMessageW(tb, TB_GETBUTTONSIZE, 0, 0);
  SIZE max{};
  SendMessageW(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
  REBARBANDINFOW band{};
  band.cbSize = REBARBANDINFO_V6_SIZE;
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_TEXT | RBBIM_IDEALSIZE;
  band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
  band.lpText = const_cast<LPWSTR>(u"工具");
  band.hwndChild = tb;
  // The measured width becomes the child's minimum, so the band cannot be made too narrow for its
  // buttons; the 60 added to cx leaves room for the gripper and the title.
  band.cxMinChild = static_cast<UINT>(max.cx);
  band.cyMinChild = HIWORD(size);
  band.cx = static_cast<UINT>(max.cx + 60);
  band.cxIdeal = static_cast<UINT>(max.cx);
  SendMessageW(rb, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  HWND edit = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 100, 20, parent);
  // The record is used again for the second band. The smaller mask leaves out the width and the
  // ideal width, whose fields still hold the toolbar's numbers.
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_TEXT;
  band.fStyle = RBBS_BREAK;
  band.lpText = const_cast<LPWSTR>(u"会员号");
  band.hwndChild = edit;
  band.cxMinChild = 120;
  band.cyMinChild = 20;
  SendMessageW(rb, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code == TTN_GETDISPINFOW && nm->idFrom == 3) {
      // Static, because the tooltip reads the text through this pointer after the handler has
      // returned.
      static char16_t text[] = u"保存客户资料 (Ctrl+S)";
      reinterpret_cast<NMTTDISPINFOW*>(nm)->lpszText = text;
    }
    return 0;
  };
  wmtest::Pump();
  HWND tip = reinterpret_cast<HWND>(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0));
  RECT save{};
  SendMessageW(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&save));
  MoveTo(tb, save.left + 8, save.top + 6);
  // A tooltip's default initial delay equals the double-click time, so the pointer has to rest
  // that long before the tip appears.
  Wait(GetDoubleClickTime());
  ASSERT_TRUE(IsWindowVisible(tip));
  screentest::Compose();

  // The tip: its text on its own background.
  RECT tipRect;
  GetClientRect(tip, &tipRect);
  COLORREF tipBack = static_cast<COLORREF>(SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0));
  // Bounds instead of exact counts, since the number of text pixels depends on the font: mostly
  // background, yet enough other pixels to prove that something was written.
  EXPECT_GT(screentest::ClientCount(tip, tipRect, tipBack), tipRect.right * tipRect.bottom / 2);
  EXPECT_GT(screentest::ClientCountOther(tip, tipRect, tipBack), 40);
  // The etched border under the first row, left of where the tip covers it.
  RECT first = BandRect(0), second = BandRect(1);
  RECT tipOnBar;
  GetWindowRect(tip, &tipOnBar);
  MapWindowPoints(nullptr, rb, reinterpret_cast<POINT*>(&tipOnBar), 2);
  const int lineEnd = static_cast<int>(tipOnBar.left);
  // Without this guard a tip far to the left would leave almost no line to measure, and the two
  // counts below would prove little.
  ASSERT_GT(lineEnd, 100);
  // Each rectangle is one pixel high and its count must equal its width, so a single gap in the
  // line fails: shadow on the first row of pixels, highlight on the next.
  RECT under{0, first.bottom, lineEnd, first.bottom + 1};
  EXPECT_EQ(screentest::ClientCount(rb, under, GetSysColor(COLOR_3DSHADOW)), lineEnd);
  RECT underNext{0, first.bottom + 1, lineEnd, first.bottom + 2};
  EXPECT_EQ(screentest::ClientCount(rb, underNext, GetSysColor(COLOR_3DHILIGHT)), lineEnd);
  // Each band's gripper: a raised bar of highlight over shadow, left of the
  // band's title.
  for (RECT band : {first, second}) {
    // A strip three pixels wide near the band's left edge, inset so that the borders above and
    // below are not counted as part of the gripper.
    RECT grip{band.left + 2, band.top + 2, band.left + 5, band.bottom - 2};
    EXPECT_GT(screentest::ClientCount(rb, grip, GetSysColor(COLOR_3DHILIGHT)), 5);
    EXPECT_GT(screentest::ClientCount(rb, grip, GetSysColor(COLOR_3DSHADOW)), 5);
  }
  // The hot button under the mouse is raised: a highlight edge on its top.
  RECT hotTop{save.left + 2, save.top, save.right - 2, save.top + 1};
  // The corners are left out and more than half of the edge suffices.
  EXPECT_GT(screentest::ClientCount(tb, hotTop, GetSysColor(COLOR_3DHILIGHT)), (save.right - save.left) / 2);
  EXPECT_TRUE(platform::SaveScreenForInspection("tipbar.png"));
}

}  // namespace
