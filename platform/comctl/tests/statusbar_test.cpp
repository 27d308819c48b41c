// The status bar: parts, their rectangles and texts in both character sets,
// the simple mode, its place at the parent's edge, the size grip's hit test
// and owner-drawn parts.
#include <string>

#include "platform/comctl/tests/treeview_fixture.h"

namespace {

using cctest::CcFixture;

// Exercises the status bar through its messages and checks the answers, the geometry and what
// reaches the parent. MakeBar builds a new parent and bar and keeps the bar for the messages that
// follow; loops over styles destroy the parent at the end of each pass, which takes the bar with
// it. The parent's events accumulate, so they are cleared just before a step whose notices are
// counted.
class StatusTest : public CcFixture {
 protected:
  // The text given here turns up later as part 0. The size is zero because the bar sizes and
  // places itself, so a test that forbids this makes its own child with real coordinates.
  HWND MakeBar(DWORD style, bool ansiWindow = false) {
    MakeParent(ansiWindow);
    bar = MakeChild(STATUSCLASSNAMEW, style, 0, 0, 0, 0, 1001, u"就绪");
    return bar;
  }
  HWND bar = nullptr;
};

TEST_F(StatusTest, PartsTextsAndRectangles) {
  MakeBar(0);
  // These are right edges, not widths: part 1 ends at 220 and is therefore about 120 wide.
  int edges[] = {100, 220, -1};
  ASSERT_TRUE(SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int got[4] = {};
  // The answer is the number of parts that exist, 3, even though the buffer has room for 4. With a
  // count of 0 and no buffer, as below, it is a plain query.
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
  EXPECT_EQ(got[1], 220);
  EXPECT_EQ(got[2], -1);
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 3);
  // Zero parts are refused and the three stay, as the rectangles below rely on.
  EXPECT_FALSE(SendMessageW(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));

  // In order: the horizontal border, the vertical border and the gap between parts.
  int borders[3] = {};
  ASSERT_TRUE(SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
  RECT client, r0, r1, r2;
  GetClientRect(bar, &client);
  SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1));
  SendMessageW(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2));
  EXPECT_EQ(r0.left, borders[0]);
  EXPECT_EQ(r0.right, 100);
  EXPECT_EQ(r1.left, 100 + borders[2]);
  EXPECT_EQ(r1.right, 220);
  EXPECT_EQ(r2.right, client.right);  // -1 runs to the end
  EXPECT_EQ(r0.top, borders[1]);
  // Index 3 is one past the last part.
  EXPECT_FALSE(SendMessageW(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&r0)));

  // The window text became part 0; texts carry their drawing type.
  char16_t w[32] = {};
  LRESULT r = SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(w));
  EXPECT_EQ(std::u16string(w), u"就绪");
  // The low word is the length in characters, the high word the drawing type.
  EXPECT_EQ(LOWORD(r), 2);
  // The part's index and its drawing type travel together in wParam.
  ASSERT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("会员：张三")));
  r = SendMessageA(bar, SB_GETTEXTLENGTHA, 1, 0);
  // Five characters, the full-width colon included, at two bytes each; the wide query below
  // answers 5 for the same text.
  EXPECT_EQ(LOWORD(r), 10);  // GBK bytes
  EXPECT_EQ(HIWORD(r), SBT_POPOUT);
  r = SendMessageW(bar, SB_GETTEXTLENGTHW, 1, 0);
  EXPECT_EQ(LOWORD(r), 5);
  char a[32] = {};
  SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(a));
  EXPECT_STREQ(a, "会员：张三");
  EXPECT_FALSE(SendMessageW(bar, SB_SETTEXTW, 5, reinterpret_cast<LPARAM>(u"x")));

  // Simple mode shows the text of part 255 and says so.
  events.clear();
  // The simple text can be set while the parts are still showing. It sends no notice, so the one
  // recorded below comes from the switch of mode.
  SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"正在打印…"));
  SendMessageW(bar, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(Codes(), (std::vector<UINT>{SBN_SIMPLEMODECHANGE}));
  SendMessageW(bar, SB_GETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(w));
  EXPECT_EQ(std::u16string(w), u"正在打印…");
  SendMessageW(bar, SB_SIMPLE, FALSE, 0);
  SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(w));
  // The simple text had its own place, so part 0 comes back unchanged.
  EXPECT_EQ(std::u16string(w), u"就绪");
}

TEST_F(StatusTest, SitsAtTheParentsEdgeAsTheStylesSay) {
  struct Case {
    DWORD style;
    bool atBottom, fullWidth;
  } cases[] = {{0, true, true}, {CCS_TOP, false, true}};
  for (const Case& c : cases) {
    MakeBar(c.style);
    RECT pc, br;
    GetClientRect(parent, &pc);
    GetWindowRect(bar, &br);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
    EXPECT_EQ(br.left, 0);
    EXPECT_EQ(br.right, pc.right);
    if (c.atBottom) {
      EXPECT_EQ(br.bottom, pc.bottom);
    } else {
      EXPECT_EQ(br.top, 0);
    }
    int height = br.bottom - br.top;
    EXPECT_GE(height, 18);
    // The parent passes its WM_SIZE on and the bar follows.
    SetWindowPos(parent, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    // The size in the message is zero, yet the bar follows: it takes the new width from the parent
    // itself.
    SendMessageW(bar, WM_SIZE, 0, 0);
    GetClientRect(parent, &pc);
    GetWindowRect(bar, &br);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
    EXPECT_EQ(br.right, pc.right);
    if (c.atBottom) {
      EXPECT_EQ(br.bottom, pc.bottom);
    }
    DestroyWindow(parent);
  }
  // With CCS_NOPARENTALIGN the bar keeps its place.
  MakeParent();
  // Both styles are needed here, one against moving to the edge and one against resizing.
  bar = MakeChild(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE, 30, 40, 200, 22);
  SendMessageW(bar, WM_SIZE, 0, 0);
  RECT br;
  GetWindowRect(bar, &br);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
  EXPECT_EQ(br.left, 30);
  EXPECT_EQ(br.top, 40);
  EXPECT_EQ(br.right - br.left, 200);
}

TEST_F(StatusTest, SizeGripAnswersBottomRightInTheCorner) {
  // The pass without the grip is the control: the very same corner must then answer as plain
  // client area.
  for (DWORD style : {static_cast<DWORD>(SBARS_SIZEGRIP), 0u}) {
    MakeBar(style);
    RECT br;
    GetWindowRect(bar, &br);
    // The hit test takes screen coordinates, so the window rectangle is used unmapped. Its right
    // and bottom edges lie just outside the window, hence the step inwards.
    LRESULT corner = SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(br.right - 3, br.bottom - 3));
    LRESULT left = SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(br.left + 3, br.bottom - 3));
    EXPECT_EQ(corner, style ? HTBOTTOMRIGHT : HTCLIENT);
    EXPECT_EQ(left, HTCLIENT);
    DestroyWindow(parent);
  }
}

TEST_F(StatusTest, OwnerDrawnPartsReachTheParentWithTheirData) {
  MakeBar(0);
  int edges[] = {120, -1};
  SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  // For an owner-drawn part lParam is a value for the owner, not a string, and asking for the text
  // returns that value without needing a buffer.
  SendMessageW(bar, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0x4242);
  EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, 1, 0), 0x4242);
  // The earlier paints are forgotten, and UpdateWindow then paints at once, so exactly one forced
  // repaint is recorded.
  events.clear();
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
  auto drawn = Of(0, WM_DRAWITEM);
  // Two parts are painted but only part 1 is owner-drawn, so the parent is asked once.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].pos, 1);
  EXPECT_EQ(drawn[0].spec, 0x4242u);
}

TEST_F(StatusTest, CreateStatusWindowAndDrawStatusText) {
  MakeParent();
  HWND s = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "联系人", parent, 77);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(GetDlgCtrlID(s), 77);
  char buf[16] = {};
  SendMessageA(s, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "联系人");
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 20);
  SelectObject(mem, bmp);
  RECT rc{0, 0, 100, 20};
  // Tabs divide the text into left, centred and right-aligned pieces. The check looks only at the
  // corner pixel, which belongs to the border and not to the text.
  DrawStatusTextW(mem, &rc, u"左\t中\t右", 0);
  EXPECT_EQ(GetPixel(mem, 0, 0), GetSysColor(COLOR_BTNSHADOW));  // the sunken border
  // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(mem);
  DeleteObject(bmp);
  ReleaseDC(nullptr, screen);
}

}  // namespace
