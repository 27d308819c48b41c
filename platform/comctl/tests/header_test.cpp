// The header control: items in both character sets, order, layout, hit
// tests, and divider tracking that the owner may refuse.
#include "platform/comctl/tests/listview_fixture.h"

using lvtest::ListFixture;

namespace {

class HeaderTest : public ListFixture {
 protected:
  HWND MakeHeader(bool ansiParent, DWORD style = HDS_BUTTONS | HDS_FULLDRAG) {
    MakeParent(ansiParent);
    hdr = CreateWindowExW(0, WC_HEADERW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 24, parent,
                          reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_NE(hdr, nullptr);
    for (int i = 0; i < 3; ++i) {
      HDITEMA it{};
      it.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
      char text[] = "栏目";
      it.pszText = text;
      it.cxy = 100;
      it.lParam = 10 + i;
      EXPECT_EQ(i, SendMessageA(hdr, HDM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
    }
    wmtest::Pump();
    return hdr;
  }
  void Drag(POINT from, POINT to) {
    ClientToScreen(hdr, &from);
    ClientToScreen(hdr, &to);
    using platform::display::MouseButton;
    platform::display::InjectMouseMove(from.x, from.y);
    platform::display::InjectMouseButton(MouseButton::Left, true, from.x, from.y);
    platform::display::InjectMouseMove((from.x + to.x) / 2, to.y);
    platform::display::InjectMouseMove(to.x, to.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, to.x, to.y);
    wmtest::Pump();
  }
  int Width(int i) {
    HDITEMW it{};
    it.mask = HDI_WIDTH;
    SendMessageW(hdr, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    return it.cxy;
  }
  HWND hdr = nullptr;
};

TEST_F(HeaderTest, ItemsReadBackInBothFormsAndFollowTheirOrder) {
  MakeHeader(false);
  EXPECT_EQ(3, SendMessageW(hdr, HDM_GETITEMCOUNT, 0, 0));
  char16_t wbuf[16] = {};
  HDITEMW w{};
  w.mask = HDI_TEXT | HDI_LPARAM | HDI_ORDER | HDI_FORMAT;
  w.pszText = wbuf;
  w.cchTextMax = 16;
  ASSERT_TRUE(SendMessageW(hdr, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&w)));
  EXPECT_EQ(std::u16string(u"栏目"), wbuf);
  EXPECT_EQ(11, w.lParam);
  EXPECT_EQ(1, w.iOrder);
  // A buffer too small for a double-byte character gets none of it.
  char abuf[4] = {};
  HDITEMA a{};
  a.mask = HDI_TEXT;
  a.pszText = abuf;
  a.cchTextMax = 4;
  ASSERT_TRUE(SendMessageA(hdr, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&a)));
  EXPECT_STREQ("栏", abuf);

  int order[3] = {2, 0, 1};
  ASSERT_TRUE(SendMessageW(hdr, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  EXPECT_EQ(2, SendMessageW(hdr, HDM_ORDERTOINDEX, 0, 0));
  RECT rc{};
  ASSERT_TRUE(SendMessageW(hdr, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc)));
  EXPECT_EQ(100, rc.left);
  int bad[3] = {0, 0, 1};
  EXPECT_FALSE(SendMessageW(hdr, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(bad)));
  ASSERT_TRUE(SendMessageW(hdr, HDM_DELETEITEM, 2, 0));
  int now[2] = {};
  ASSERT_TRUE(SendMessageW(hdr, HDM_GETORDERARRAY, 2, reinterpret_cast<LPARAM>(now)));
  EXPECT_EQ(0, now[0]);
  EXPECT_EQ(1, now[1]);

  // The layout gives the header a height from its font and takes it off the rectangle.
  RECT area{0, 0, 300, 200};
  WINDOWPOS wp{};
  HDLAYOUT hl{&area, &wp};
  ASSERT_TRUE(SendMessageW(hdr, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl)));
  EXPECT_GT(wp.cy, 12);
  EXPECT_EQ(wp.cy, area.top);
  EXPECT_EQ(300, wp.cx);
}

TEST_F(HeaderTest, HitTestsFindItemsDividersAndTheOutside) {
  MakeHeader(false);
  struct Case {
    POINT pt;
    UINT flags;
    int item;
  } cases[] = {
      {{50, 10}, HHT_ONHEADER, 0},    {{99, 10}, HHT_ONDIVIDER, 0}, {{102, 10}, HHT_ONDIVIDER, 0},
      {{150, 10}, HHT_ONHEADER, 1},   {{350, 10}, HHT_NOWHERE, -1}, {{-5, 10}, HHT_TOLEFT, -1},
      {{50, 40}, HHT_BELOW, -1},
  };
  for (const Case& c : cases) {
    HDHITTESTINFO hi{c.pt, 0, -2};
    EXPECT_EQ(c.item, SendMessageW(hdr, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi))) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(c.flags, hi.flags) << c.pt.x << "," << c.pt.y;
  }
}

TEST_F(HeaderTest, TrackingRefusedByTheOwnerLeavesTheWidth) {
  MakeHeader(false);
  answers[HDN_BEGINTRACKW] = [](NMHDR*) -> LRESULT { return TRUE; };
  Drag(POINT{100, 10}, POINT{160, 10});
  EXPECT_EQ(100, Width(0));
  EXPECT_EQ(std::vector<UINT>{HDN_BEGINTRACKW}, Codes(hdr));

  // Allowed: the width follows the mouse and the parent hears each step.
  answers.clear();
  notes.clear();
  Drag(POINT{200, 10}, POINT{260, 10});  // elsewhere: not a double click
  EXPECT_EQ(160, Width(1));
  EXPECT_EQ(100, Width(0));
  std::vector<UINT> codes = Codes(hdr);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(HDN_BEGINTRACKW, codes.front());
  EXPECT_EQ(HDN_ENDTRACKW, codes.back());
  EXPECT_FALSE(Of(HDN_TRACKW).empty());
  EXPECT_FALSE(Of(HDN_ITEMCHANGEDW).empty());
}

TEST_F(HeaderTest, AnsiParentsGetAnsiCodesAndClicks) {
  MakeHeader(true);
  Drag(POINT{100, 10}, POINT{120, 10});
  EXPECT_EQ(120, Width(0));
  EXPECT_FALSE(Of(HDN_BEGINTRACKA).empty());
  EXPECT_TRUE(Of(HDN_BEGINTRACKW).empty());
  notes.clear();
  Click(hdr, POINT{170, 10});
  ASSERT_EQ(1u, Of(HDN_ITEMCLICKA).size());
  // An item change refused by the owner is not made.
  answers[HDN_ITEMCHANGINGA] = [](NMHDR*) -> LRESULT { return TRUE; };
  HDITEMA it{};
  it.mask = HDI_WIDTH;
  it.cxy = 5;
  EXPECT_FALSE(SendMessageA(hdr, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&it)));
  EXPECT_EQ(100, Width(1));
}

// Widths set through the header's messages and through the list view's
// column messages lie in 0..32767, as a column's width in its message's low
// word does; items that wide are laid out, hit-tested and painted, and text
// drawn in a cell of any width fills only what it reaches.
TEST_F(HeaderTest, WidthsAreBoundedAsAColumnsWordHoldsThem) {
  MakeHeader(false);
  SetWindowPos(hdr, nullptr, 10, 10, 400, 24, SWP_NOZORDER);
  const int kBound = 32767;
  struct Case {
    int set;
    int stored;
  } cases[] = {{1 << 30, kBound}, {0x7FFFFFFF, kBound}, {kBound, kBound}, {-5, 0}, {250, 250}};
  for (const Case& c : cases) {
    HDITEMW it{};
    it.mask = HDI_WIDTH;
    it.cxy = c.set;
    ASSERT_TRUE(SendMessageW(hdr, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(c.stored, Width(1)) << c.set;
  }
  for (int i = 0; i < 3; ++i) {
    HDITEMW it{};
    it.mask = HDI_WIDTH;
    it.cxy = 1 << 30;
    ASSERT_TRUE(SendMessageW(hdr, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
  }
  RECT rc{};
  ASSERT_TRUE(SendMessageW(hdr, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc)));
  EXPECT_EQ(2 * kBound, rc.left);
  EXPECT_EQ(3 * kBound, rc.right);
  HDHITTESTINFO hi{{300, 10}, 0, -2};
  EXPECT_EQ(0, SendMessageW(hdr, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
  RedrawWindow(hdr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  wmtest::Pump();
  // A cell's text drawn with its opaque rectangle to an int's end.
  HDC dc = GetDC(hdr);
  RECT cell{0, 0, 0x7FFFFFFF, 20};
  EXPECT_TRUE(ExtTextOutW(dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &cell, u"栏目", 2, nullptr));
  ReleaseDC(hdr, dc);
}

TEST_F(HeaderTest, ListViewColumnWidthsAreBoundedAlike) {
  MakeList(LVS_REPORT);
  AddColumns(2, 80);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 1 << 30;
  ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&col)));
  EXPECT_EQ(32767, SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  col.cx = 0x7FFFFFFF;
  ASSERT_EQ(2, SendMessageW(list, LVM_INSERTCOLUMNW, 2, reinterpret_cast<LPARAM>(&col)));
  EXPECT_EQ(32767, SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0));
  UpdateWindow(parent);
  wmtest::Pump();
}

}  // namespace
