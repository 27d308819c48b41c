// The tab control: selection notices and their refusal, the keyboard, the
// display area both ways for every placement, extra item bytes, rows and
// the scroll arrows of a single line, hit tests and owner draw.
#include <cstring>
#include <functional>
#include <string>

#include "platform/comctl/tests/treeview_fixture.h"

namespace {

using cctest::CcFixture;

class TabTest : public CcFixture {
 protected:
  HWND MakeTab(DWORD style, int cx = 400, int cy = 200) {
    MakeParent();
    tab = MakeChild(WC_TABCONTROLW, style, 10, 10, cx, cy);
    return tab;
  }
  int Add(const std::u16string& text, int at = 1000) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPWSTR>(text.c_str());
    return static_cast<int>(SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&it)));
  }
  RECT ItemRect(int i) {
    RECT rc{};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  int Cur() { return static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)); }
  HWND tab = nullptr;
};

TEST_F(TabTest, ClickingATabAsksThenTellsAndTheParentMayRefuse) {
  MakeTab(0);
  Add(u"基本资料");
  Add(u"订单");
  Add(u"回访");
  EXPECT_EQ(Cur(), 0);  // the first tab inserted is selected
  events.clear();
  RECT r = ItemRect(1);
  Click(tab, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  EXPECT_EQ(Cur(), 1);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  EXPECT_EQ(GetFocus(), tab);

  answers[TCN_SELCHANGING] = [](NMHDR*) { return TRUE; };
  events.clear();
  r = ItemRect(2);
  Click(tab, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  EXPECT_EQ(Cur(), 1);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));

  // The caller's own selection is silent and answers the old one.
  answers.clear();
  events.clear();
  EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 2, 0), 1);
  EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(Cur(), 2);
  EXPECT_TRUE(Codes().empty());

  // Arrows move the selection after TCN_KEYDOWN.
  Key(VK_LEFT);
  EXPECT_EQ(Cur(), 1);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));

  // Deleting the selected tab leaves none selected; later ones shift.
  EXPECT_TRUE(SendMessageW(tab, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(Cur(), -1);
  EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
}

// Focus, hot tab and selection changes repaint the tabs, never the display
// area: pages a dialog lays there, as siblings below the control, would be
// painted over.
TEST_F(TabTest, StateChangesLeaveTheDisplayAreaUnpainted) {
  MakeTab(TCS_HOTTRACK);
  Add(u"客户资料");
  Add(u"会员卡");
  Add(u"电话回访记录");
  RECT inside{};
  GetClientRect(tab, &inside);
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
  const POINT body{(inside.left + inside.right) / 2, (inside.top + inside.bottom) / 2};
  const RECT second = ItemRect(1), third = ItemRect(2);
  const LPARAM onSecond = MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  // The pointer rests on the third tab, whatever an earlier test left it
  // on: hot tracking asks to hear when it leaves, and a pointer outside the
  // control would end the hot state at once. The moves below then make the
  // second tab hot.
  POINT pointer{(third.left + third.right) / 2, (third.top + third.bottom) / 2};
  ClientToScreen(tab, &pointer);
  SetCursorPos(pointer.x, pointer.y);
  struct Change {
    const char* name;
    std::function<void()> make;
  } const changes[] = {
      {"focus", [&] { SetFocus(tab); }},
      {"focus lost", [&] { SetFocus(parent); }},
      {"hot tab", [&] { SendMessageW(tab, WM_MOUSEMOVE, 0, onSecond); }},
      {"mouse gone", [&] { SendMessageW(tab, WM_MOUSELEAVE, 0, 0); }},
      {"click on a tab", [&] { SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, onSecond); }},
      {"selection set", [&] { SendMessageW(tab, TCM_SETCURSEL, 2, 0); }},
  };
  for (const Change& change : changes) {
    wmtest::Pump();
    ValidateRect(tab, nullptr);
    change.make();
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(tab, update, FALSE);
    EXPECT_FALSE(PtInRegion(update, body.x, body.y)) << change.name;
    const bool tabsRepainted = PtInRegion(update, second.left + 2, second.top + 2) ||
                               PtInRegion(update, third.left + 2, third.top + 2);
    EXPECT_TRUE(tabsRepainted) << change.name;
    DeleteObject(update);
  }
}

TEST_F(TabTest, AdjustRectRoundTripsForEveryPlacement) {
  const DWORD styles[] = {0, TCS_BOTTOM, TCS_VERTICAL | TCS_MULTILINE, TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE,
                          TCS_BUTTONS, TCS_MULTILINE};
  for (DWORD style : styles) {
    MakeTab(style, 400, 240);
    Add(u"客户");
    Add(u"会员卡");
    RECT window{0, 0, 400, 240};
    RECT display = window;
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_LT((display.right - display.left) * (display.bottom - display.top), 400 * 240) << std::hex << style;
    RECT back = display;
    SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(EqualRect(&back, &window)) << std::hex << style;
    // The display area never covers a tab.
    RECT tabRect = ItemRect(0), overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &tabRect, &display)) << std::hex << style;
    DestroyWindow(parent);
  }
}

TEST_F(TabTest, ItemExtraBytesReplaceTheParameter) {
  MakeTab(0);
  EXPECT_TRUE(SendMessageW(tab, TCM_SETITEMEXTRA, 12, 0));
  struct Rec {
    TCITEMHEADERW h;
    char extra[12];
  } rec{};
  rec.h.mask = TCIF_TEXT | TCIF_PARAM;
  rec.h.pszText = const_cast<LPWSTR>(u"积分");
  std::memcpy(rec.extra, "0123456789A", 12);
  ASSERT_EQ(SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&rec)), 0);
  EXPECT_FALSE(SendMessageW(tab, TCM_SETITEMEXTRA, 4, 0));  // too late once items exist
  Rec out{};
  out.h.mask = TCIF_PARAM;
  ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_EQ(std::memcmp(out.extra, "0123456789A", 12), 0);

  char text[16] = {};
  TCITEMA a{};
  a.mask = TCIF_TEXT;
  a.pszText = text;
  a.cchTextMax = 16;
  ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&a)));
  EXPECT_STREQ(text, "积分");
}

TEST_F(TabTest, RowsWrapWhenMultilineAndScrollArrowsOtherwise) {
  MakeTab(TCS_MULTILINE, 200, 200);
  for (int i = 0; i < 8; ++i) Add(u"客户资料" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  int rows = static_cast<int>(SendMessageW(tab, TCM_GETROWCOUNT, 0, 0));
  EXPECT_GT(rows, 1);
  // Rows are stretched to the full width.
  RECT first = ItemRect(0);
  EXPECT_EQ(first.left, 2);
  // The selected row sits next to the pane.
  SendMessageW(tab, TCM_SETCURSEL, 0, 0);
  RECT sel = ItemRect(0), last = ItemRect(7);
  EXPECT_GT(sel.top, last.top);
  DestroyWindow(parent);

  MakeTab(0, 200, 120);
  for (int i = 0; i < 8; ++i) Add(u"客户资料" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  EXPECT_EQ(SendMessageW(tab, TCM_GETROWCOUNT, 0, 0), 1);
  HWND arrows = FindWindowExW(tab, nullptr, UPDOWN_CLASSW, nullptr);
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(IsWindowVisible(arrows));
  RECT before = ItemRect(1);
  // The arrows scroll the line by whole tabs.
  SendMessageW(tab, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(arrows));
  RECT after = ItemRect(1);
  EXPECT_EQ(after.left, 2);
  EXPECT_LT(after.left, before.left);
  // Selecting a tab off the end brings it into view.
  SendMessageW(tab, TCM_SETCURSEL, 7, 0);
  RECT seven = ItemRect(7), ar;
  GetWindowRect(arrows, &ar);
  MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&ar), 2);
  EXPECT_LE(seven.right, ar.left);
}

// Only the tabs take the mouse: a page laid over the display area (below
// the tab control in z-order, created after it) gets its clicks, and a
// point of the display area with no page goes to the parent.
TEST_F(TabTest, ThePageOverTheDisplayAreaTakesItsClicks) {
  MakeTab(0);
  Add(u"客户资料");
  Add(u"会员卡");
  RECT area{};
  GetClientRect(tab, &area);
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  MapWindowPoints(tab, parent, reinterpret_cast<POINT*>(&area), 2);
  HWND page = MakeChild(u"Edit", WS_BORDER, area.left + 10, area.top + 10, 120, 24, 2001);
  ASSERT_EQ(GetWindow(parent, GW_CHILD), tab);  // the tab control is on top

  POINT inPage{20, 12};
  ClientToScreen(page, &inPage);
  EXPECT_EQ(WindowFromPoint(inPage), page);
  events.clear();
  Click(page, POINT{20, 12});
  EXPECT_EQ(GetFocus(), page);
  EXPECT_TRUE(Codes().empty());  // the tab control heard nothing

  POINT empty{area.right - 10, area.bottom - 10};
  ClientToScreen(parent, &empty);
  EXPECT_EQ(WindowFromPoint(empty), parent);
  // A tab itself still takes the click.
  RECT r = ItemRect(1);
  POINT onTab{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(tab, &onTab);
  EXPECT_EQ(WindowFromPoint(onTab), tab);
  Click(tab, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  EXPECT_EQ(Cur(), 1);
}

TEST_F(TabTest, HitTestAndOwnerDraw) {
  MakeTab(TCS_OWNERDRAWFIXED);
  Add(u"一");
  Add(u"二");
  TCITEMW it{};
  it.mask = TCIF_PARAM;
  it.lParam = 0x5150;
  SendMessageW(tab, TCM_SETITEMW, 1, reinterpret_cast<LPARAM>(&it));
  RECT r = ItemRect(1);
  TCHITTESTINFO ht{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 0};
  EXPECT_EQ(SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 1);
  EXPECT_EQ(ht.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
  TCHITTESTINFO miss{{5, 150}, 0};
  EXPECT_EQ(SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&miss)), -1);
  EXPECT_EQ(miss.flags, static_cast<UINT>(TCHT_NOWHERE));

  events.clear();
  UpdateWindow(tab);
  InvalidateRect(tab, nullptr, TRUE);
  UpdateWindow(tab);
  auto drawn = Of(ODT_TAB, WM_DRAWITEM);
  ASSERT_GE(drawn.size(), 2u);
  bool sawData = false;
  for (const auto& e : drawn) sawData |= e.pos == 1 && e.spec == 0x5150;
  EXPECT_TRUE(sawData);
}

}  // namespace
