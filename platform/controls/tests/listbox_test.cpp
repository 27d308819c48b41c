// The list box: sorted inserts, searching, hit-testing, extended selection
// by injected Shift and Ctrl clicks, the keyboard, owner drawing and
// painting into a given DC.
#include "platform/controls/controls.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectChar;
using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::MouseButton;

namespace {

// These tests drive list boxes by message and by injected mouse and key input, then query the
// control for the outcome. ListBoxTest supplies a popup parent that hands its messages to owner_
// when a test has set it, which is how owner drawing is answered. Notifications are read back from
// the fixture's log through Notes. Injected input is followed by Pump before any state is queried,
// since the control has to process it first.
std::vector<std::string> Texts(HWND lb) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[256] = {};
    SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// Picks the WM_COMMAND records sent to the parent with this notification code and returns the
// control id of each, in log order. Nothing here clears the log, so the counts add up over a test:
// a later check sees the earlier notifications too.
std::vector<int> Notes(HWND parent, UINT code) {
  std::vector<int> out;
  for (const Rec& r : Log())
    if (r.hwnd == parent && r.msg == WM_COMMAND && HIWORD(r.wp) == code) out.push_back(LOWORD(r.wp));
  return out;
}

// The parent's handler captures the fixture and looks at owner_ on each message, so a test can set
// or clear owner_ long after the window was made.
class ListBoxTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    parent_ = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 100, 100, 400, 400, nullptr, [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      // The test for an empty owner_ must come first, because calling an empty std::function
      // throws.
      return owner_ && owner_(m, l, r);
    });
    // Injected keys go to the foreground window's focus, so the parent is brought forward before a
    // test starts.
    SetForegroundWindow(parent_);
    Pump();
  }
  // The list is a child with id 7, the id that Notes returns and that WM_MEASUREITEM carries.
  // Without LBS_NOINTEGRALHEIGHT in the style, the list may end up shorter than the height asked
  // for.
  HWND MakeList(DWORD style, int height = 200) {
    HWND lb = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, height, parent_,
                              reinterpret_cast<HMENU>(7), nullptr, nullptr);
    made_.push_back(lb);
    return lb;
  }
  // Goes through LB_ADDSTRING, so the given order is the index order only in lists without
  // LBS_SORT.
  void Fill(HWND lb, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // Screen point of an item's middle.
  POINT ItemPoint(HWND lb, int i) {
    // The rectangle is relative to the list's client area and moves with scrolling, so the item
    // must be in view for the point to hit it. For a borderless list, x is 100 for the parent, 10
    // for the list and 20 within it: 130 on the screen.
    RECT rc;
    SendMessageA(lb, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
    POINT p{20, (rc.top + rc.bottom) / 2};
    ClientToScreen(lb, &p);
    return p;
  }
  // Press and release land on the same point, so no drag comes of it. Modifier keys are not
  // touched: a Shift or Ctrl injected earlier and not yet released applies to this click.
  void ClickItem(HWND lb, int i) {
    POINT p = ItemPoint(lb, i);
    InjectMouseButton(MouseButton::Left, true, p.x, p.y);
    InjectMouseButton(MouseButton::Left, false, p.x, p.y);
    Pump();
  }
  HWND parent_ = nullptr;
  // Returns true once it has answered a message, with the reply stored through the LRESULT
  // pointer, and false for messages it leaves alone.
  std::function<bool(UINT, LPARAM, LRESULT*)> owner_;
};

// The first case tells locale order from byte order: by bytes "APPLE" would come before "Apple",
// while here case only breaks the tie and the small letters go first. "apple2" follows both
// because it is longer.
TEST_F(ListBoxTest, SortedInsertsFollowTheLocaleOrder) {
  struct Case {
    std::vector<const char*> in;
    std::vector<std::string> out;
  } cases[] = {
      {{"banana", "Apple", "cherry", "apple2", "APPLE"}, {"Apple", "APPLE", "apple2", "banana", "cherry"}},
      {{"张三", "李四", "王五", "阿明"}, {"阿明", "李四", "王五", "张三"}},  // pinyin order
      {{"张三", "zoe", "1号", "Abc"}, {"1号", "Abc", "zoe", "张三"}},     // digits, letters, then hanzi
  };
  for (const Case& c : cases) {
    HWND lb = MakeList(LBS_SORT | LBS_NOTIFY);
    for (const char* s : c.in) {
      // In a sorted list the result is the place found, not the end: "banana" goes in at 0, then
      // "Apple" also at 0, which pushes "banana" to 1.
      LRESULT at = SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      char buf[64] = {};
      SendMessageA(lb, LB_GETTEXT, at, reinterpret_cast<LPARAM>(buf));
      EXPECT_STREQ(buf, s);  // the returned index is where it went
    }
    EXPECT_EQ(Texts(lb), c.out);
    // An explicit insert goes where it is told, sorted or not.
    EXPECT_EQ(SendMessageA(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0);
    // The list holds five or six items by now. An index past the end is refused, not taken as an
    // append.
    EXPECT_EQ(SendMessageA(lb, LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);
    DestroyWindow(lb);
  }
}

TEST_F(ListBoxTest, FindingSelectingAndItemData) {
  // LBS_NOTIFY is needed for the last check of this test: without it no LBN_SELCHANGE would be
  // sent in any case, and an empty result would prove nothing.
  HWND lb = MakeList(LBS_NOTIFY);
  Fill(lb, {"alpha", "Beta", "beta gamma", "delta"});
  // A start of -1 searches from the first item. The match is on the prefix and ignores case, so
  // "BE" finds "Beta" at 1 before "beta gamma" at 2.
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, -1, reinterpret_cast<LPARAM>("BE")), 1);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("be")), 2);  // after the start
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("al")), 0);  // wraps
  // The exact search also ignores case but needs the whole string, so "beta" finds item 1 and
  // "bet" finds nothing.
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("beta")), 1);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("bet")), LB_ERR);
  EXPECT_EQ(SendMessageA(lb, LB_SELECTSTRING, -1, reinterpret_cast<LPARAM>("del")), 3);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 3);
  // The length of "beta gamma", without the terminating null.
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 2, 0), 10);
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 9, 0), LB_ERR);
  EXPECT_TRUE(SendMessageA(lb, LB_SETITEMDATA, 2, 0x1234));
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 2, 0), 0x1234);
  // Deleting shifts the selection and data with the items.
  EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 0, 0), 3);
  // With "alpha" gone, "delta" has moved from 3 to 2, and the data set on item 2 is now found at
  // 1.
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 1, 0), 0x1234);
  // Single-selection lists refuse the multiple-selection messages.
  EXPECT_EQ(SendMessageA(lb, LB_SETSEL, TRUE, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
  // LB_ERR is the normal reply when -1 clears the selection, so it does not mean failure here. The
  // next query confirms that nothing is selected.
  EXPECT_EQ(SendMessageA(lb, LB_SETCURSEL, -1, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  // Messages never notify.
  EXPECT_TRUE(Notes(parent_, LBN_SELCHANGE).empty());
}

// An owner-drawn list without strings holds item data: finding compares the
// data and never reads it as text (a small number is not a pointer).
TEST_F(ListBoxTest, FindingInAListWithoutStringsComparesItemData) {
  // Owner-drawn without LBS_HASSTRINGS: the lParam of LB_ADDSTRING is stored as the item's data.
  // As LBS_SORT is absent too, the values keep their order and 0x1234 sits at index 1.
  HWND lb = MakeList(LBS_OWNERDRAWFIXED);
  for (LPARAM data : {LPARAM(7), LPARAM(0x1234), LPARAM(42)}) SendMessageA(lb, LB_ADDSTRING, 0, data);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, -1, 0x1234), 1);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, -1, 42), 2);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, -1, 99), LB_ERR);
}

TEST_F(ListBoxTest, ItemFromPointMarksPointsOutsideTheItems) {
  // LBS_NOINTEGRALHEIGHT keeps the client at 100 pixels. Twenty items do not fit in that, so there
  // is something to scroll.
  HWND lb = MakeList(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 100);
  for (int i = 0; i < 20; ++i) {
    char s[8];
    snprintf(s, sizeof(s), "%d", i);
    SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  int h = static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(h, 0);
  // The low word is the item and the high word is 1 for a point outside. One pixel past two full
  // rows is in the third row, hence item 2 and 0.
  EXPECT_EQ(SendMessageA(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 2 * h + 1)), MAKELONG(2, 0));
  EXPECT_EQ(HIWORD(SendMessageA(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(500, 1))), 1);  // right of the client
  // The reply 0 means success; it is not the former top index.
  EXPECT_EQ(SendMessageA(lb, LB_SETTOPINDEX, 5, 0), 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 5);
  // Points are taken in client coordinates, so after scrolling the first row on view is item 5.
  EXPECT_EQ(SendMessageA(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 1)), MAKELONG(5, 0));
  RECT rc;
  SendMessageA(lb, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.top, 0);
  // The window's scroll bar follows the top index.
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 5);

  HWND few = MakeList(LBS_NOINTEGRALHEIGHT, 100);
  Fill(few, {"a", "b"});
  LRESULT below = SendMessageA(few, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 90));
  EXPECT_EQ(LOWORD(below), 1);  // the last item, marked outside
  EXPECT_EQ(HIWORD(below), 1);
}

// Traced through: the click on 1 selects it and sets the anchor, Shift with 4 selects 1 to 4, and
// Ctrl with 2 takes that one out, leaving 1, 3 and 4.
TEST_F(ListBoxTest, ShiftAndCtrlClicksExtendTheSelection) {
  HWND lb = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY);
  Fill(lb, {"0", "1", "2", "3", "4", "5"});
  ClickItem(lb, 1);
  InjectKey(VK_SHIFT, 0x2A, true);
  ClickItem(lb, 4);
  InjectKey(VK_SHIFT, 0x2A, false);
  InjectKey(VK_CONTROL, 0x1D, true);
  ClickItem(lb, 2);  // off again
  InjectKey(VK_CONTROL, 0x1D, false);
  Pump();
  // Eight slots are more than the six items, so LB_GETSELITEMS can never be cut short by the size
  // passed.
  int sel[8] = {};
  ASSERT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 3);
  ASSERT_EQ(SendMessageA(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(sel)), 3);
  EXPECT_EQ(sel[0], 1);
  EXPECT_EQ(sel[1], 3);
  EXPECT_EQ(sel[2], 4);
  // A Ctrl click moves both caret and anchor to its item, even when it turns that item off.
  EXPECT_EQ(SendMessageA(lb, LB_GETCARETINDEX, 0, 0), 2);
  EXPECT_EQ(SendMessageA(lb, LB_GETANCHORINDEX, 0, 0), 2);
  EXPECT_EQ(GetFocus(), lb);
  // One change for each of the three clicks, but a single focus notification, since only the first
  // click brought the focus.
  EXPECT_EQ(Notes(parent_, LBN_SELCHANGE).size(), 3u);
  EXPECT_EQ(Notes(parent_, LBN_SETFOCUS).size(), 1u);

  // A plain click starts over; Shift+Down extends from the new anchor.
  ClickItem(lb, 0);
  // The anchor stays at 0 while the caret goes to 1 and then 2, so two presses select three items.
  InjectKey(VK_SHIFT, 0x2A, true);
  InjectKey(VK_DOWN, 0x50, true, true);
  InjectKey(VK_DOWN, 0x50, false, true);
  InjectKey(VK_DOWN, 0x50, true, true);
  InjectKey(VK_DOWN, 0x50, false, true);
  InjectKey(VK_SHIFT, 0x2A, false);
  Pump();
  ASSERT_EQ(SendMessageA(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(sel)), 3);
  EXPECT_EQ(sel[0], 0);
  EXPECT_EQ(sel[2], 2);

  // Range messages, both directions.
  SendMessageA(lb, LB_SELITEMRANGEEX, 5, 0);  // reversed: clears 0..5
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 0);
  // The low word is the first item and the high word the last, both included: 2 and 3 make two.
  SendMessageA(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(2, 3));
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 2);
  // An index of -1 means every item. The reply is 0 for success, so the count of six has to be
  // asked for separately.
  EXPECT_EQ(SendMessageA(lb, LB_SETSEL, TRUE, -1), 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 6);
}

TEST_F(ListBoxTest, KeyboardMovesAndTypesAhead) {
  HWND lb = MakeList(LBS_NOTIFY);
  Fill(lb, {"apple", "banana", "blueberry", "cherry", "张三"});
  // Characters go to the window with the focus, and nothing has clicked the list to give it that.
  SetFocus(lb);
  InjectChar(u'c');
  Pump();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 3);
  InjectChar(u'b');  // within the type-ahead time: "cb" matches nothing
  Pump();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 3);
  InjectKey(VK_UP, 0x48, true, true);
  InjectKey(VK_UP, 0x48, false, true);
  Pump();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
  InjectKey(VK_END, 0x4F, true, true);
  InjectKey(VK_END, 0x4F, false, true);
  Pump();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 4);
  // The three are the 'c', the Up and the End. The failed "cb" search changed nothing and so sent
  // nothing.
  EXPECT_EQ(Notes(parent_, LBN_SELCHANGE).size(), 3u);
  EXPECT_EQ(SendMessageA(lb, WM_GETDLGCODE, 0, 0) & 0x81, 0x81);  // arrows and characters
}

// The handler copies each structure into a record while the message is being handled, because the
// pointer in lParam is good only for that time. The checks then run on the copies.
TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredDrawnComparedAndDeleted) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<std::string> measuredText;  // has-strings lists pass the string as item data
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<DELETEITEMSTRUCT> deleted;
  int compares = 0;
  owner_ = [&](UINT m, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      // The count is read before this item is recorded, so successive items get 20, 25 and 30
      // pixels. Different heights show whether each item keeps its own.
      mis->itemHeight = 20 + 5 * static_cast<UINT>(measured.size());
      measured.push_back(*mis);
      measuredText.push_back(mis->itemData ? reinterpret_cast<const char*>(mis->itemData) : "");
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
      *r = TRUE;
      return true;
    }
    if (m == WM_DELETEITEM) {
      deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(l));
      *r = TRUE;
      return true;
    }
    if (m == WM_COMPAREITEM) {
      auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
      ++compares;
      *r = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
      return true;
    }
    return false;
  };
  HWND lb = MakeList(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT);
  // Measuring done while the list was being created is dropped, so that "one" starts again at 20
  // pixels.
  measured.clear();
  measuredText.clear();
  Fill(lb, {"one", "two", "three"});
  ASSERT_EQ(measured.size(), 3u);
  EXPECT_EQ(measured[1].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(measured[1].CtlID, 7u);
  EXPECT_EQ(measured[1].itemID, 1u);
  EXPECT_EQ(measuredText[1], "two");
  // "three" was measured third and got 30; its top below is the sum of the two heights before it,
  // 45.
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMHEIGHT, 2, 0), 30);
  RECT rc;
  SendMessageA(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.top, 20 + 25);
  SendMessageA(lb, LB_SETCURSEL, 1, 0);
  drawn.clear();
  UpdateWindow(lb);
  // The first UpdateWindow only paints what is pending. Invalidating the whole client makes sure
  // that all three items are drawn at least once, which is why the count is checked as a minimum.
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].itemID, 0u);
  EXPECT_EQ(drawn[0].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
  EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
  // Item 1 starts where the 20 pixels of item 0 end.
  EXPECT_EQ(drawn[1].rcItem.top, 20);
  EXPECT_EQ(drawn[1].hwndItem, lb);
  // The value 99 marks the item, so the delete message can be seen to carry the data as last set.
  SendMessageA(lb, LB_SETITEMDATA, 0, 99);
  SendMessageA(lb, LB_DELETESTRING, 0, 0);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].itemData, 99u);
  EXPECT_EQ(deleted[0].itemID, 0u);

  // Sorted without strings: the owner compares the item data.
  HWND sorted = MakeList(LBS_OWNERDRAWFIXED | LBS_SORT);
  for (LPARAM v : {30, 10, 20}) SendMessageA(sorted, LB_ADDSTRING, 0, v);
  EXPECT_GT(compares, 0);
  EXPECT_EQ(SendMessageA(sorted, LB_GETITEMDATA, 0, 0), 10);
  EXPECT_EQ(SendMessageA(sorted, LB_GETITEMDATA, 2, 0), 30);
  ULONG_PTR data = 0;
  // Without strings LB_GETTEXT writes the item's data into the buffer and returns its size, so the
  // buffer must hold a pointer-sized value. The sorted order is 10, 20, 30, which puts 20 at index
  // 1.
  EXPECT_EQ(SendMessageA(sorted, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&data)), static_cast<LRESULT>(sizeof(data)));
  EXPECT_EQ(data, 20u);
  // Drops the record left by the first list, so that the three counted below are all from this
  // one.
  deleted.clear();
  DestroyWindow(sorted);
  EXPECT_EQ(deleted.size(), 3u);  // every item goes with the list
  owner_ = nullptr;                // the records above go out of scope
}

TEST_F(ListBoxTest, PaintsIntoTheDcOfPrintClient) {
  HWND lb = MakeList(0);
  Fill(lb, {"first", "second"});
  SendMessageA(lb, LB_SETCURSEL, 1, 0);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one compatible
  // with it would lose the colours checked below.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 200);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  SendMessageA(lb, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  RECT rc;
  SendMessageA(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
  // At x 150 the sample is past the short text "second" but within the 200 pixel list, so it is
  // the bare highlight.
  EXPECT_EQ(GetPixel(mem, 150, (rc.top + rc.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  // Twenty pixels below the last item nothing is listed; the window colour there shows that the
  // background was painted into the DC too.
  EXPECT_EQ(GetPixel(mem, 150, rc.bottom + 20), GetSysColor(COLOR_WINDOW));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

}  // namespace
