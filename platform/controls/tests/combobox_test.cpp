// The combo box: sorted inserts, the drop-down list opened and closed by
// mouse and keyboard with its notifications in order, a click outside, the
// edit of the drop-down kind, and the layout queries.
#include "platform/controls/controls.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectChar;
using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

namespace {

// Drives combo boxes with messages and injected input, then checks their state and the
// notifications they send. Each test makes its combo as a child of one popup parent, acts on it
// and pumps messages, so that the parent's WM_COMMANDs land in the shared log, from which the CBN_
// codes are picked out in order. The log keeps growing until it is cleared, so a test clears it
// just before the step whose notifications it compares. Screen positions derive from the parent's
// place at (100, 100).
class ComboBoxTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // A popup without border or caption has its client area at its window corner, so a child at
    // (20, 20) starts at screen (120, 120).
    parent_ = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 100, 100, 400, 400);
    SetForegroundWindow(parent_);
    Pump();
  }
  // Combos are registered in made_, so a test that destroys one itself must also take it out of
  // that list.
  HWND MakeCombo(DWORD style, std::initializer_list<const char*> items = {}) {
    // For a child window the menu argument is the control id; 9 is the id Notes() filters on. The
    // height of 150 includes the list, so a drop-down kind does not show it as its closed height.
    HWND cb = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 20, 20, 200, 150, parent_,
                              reinterpret_cast<HMENU>(9), nullptr, nullptr);
    made_.push_back(cb);
    for (const char* s : items) SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Drops what creation and the inserts logged, so a test starts with an empty record.
    Log().clear();
    return cb;
  }
  // The CBN_ codes the parent heard, in order.
  std::vector<int> Notes() {
    std::vector<int> out;
    // The notification code is the high word of wParam. The cast to short keeps negative codes
    // negative: 0xFFFF becomes -1, not 65535.
    for (const Rec& r : Log())
      if (r.hwnd == parent_ && r.msg == WM_COMMAND && LOWORD(r.wp) == 9) out.push_back(static_cast<short>(HIWORD(r.wp)));
    return out;
  }
  // Both strokes are injected before the pump runs. The arrow keys are passed as extended, which
  // tells them from the numeric keypad's.
  void Key(UINT vk, bool extended = false) {
    InjectKey(vk, 0, true, extended);
    InjectKey(vk, 0, false, extended);
    Pump();
  }
  // Takes screen coordinates, so callers convert client points with ClientToScreen first.
  void Click(POINT p) {
    InjectMouseButton(MouseButton::Left, true, p.x, p.y);
    InjectMouseButton(MouseButton::Left, false, p.x, p.y);
    Pump();
  }
  HWND parent_ = nullptr;
};

TEST_F(ComboBoxTest, SortedInsertsAndSearches) {
  // Inserted out of order on purpose. The expected order is not that of code points: 阿 (U+963F) is
  // higher than 李 (U+674E) and 王 (U+738B), yet comes first, as it does by pronunciation.
  HWND cb = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT, {"王五", "banana", "阿明", "Apple", "李四"});
  const char* want[] = {"Apple", "banana", "阿明", "李四", "王五"};
  ASSERT_EQ(SendMessageA(cb, CB_GETCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) {
    char buf[32] = {};
    EXPECT_EQ(SendMessageA(cb, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf)), static_cast<LRESULT>(strlen(want[i])));
    EXPECT_STREQ(buf, want[i]);
  }
  // A start index of -1 searches from the first item. The exact search needs the whole string but
  // ignores case; CB_FINDSTRING and CB_SELECTSTRING accept a prefix, and the latter also moves the
  // selection.
  EXPECT_EQ(SendMessageA(cb, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("apple")), 0);
  EXPECT_EQ(SendMessageA(cb, CB_FINDSTRING, -1, reinterpret_cast<LPARAM>("李")), 3);
  EXPECT_EQ(SendMessageA(cb, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>("ban")), 1);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
  char text[32] = {};
  GetWindowTextA(cb, text, sizeof(text));
  EXPECT_STREQ(text, "banana");
  // An index out of range returns CB_ERR and also clears the selection, so the item chosen above
  // is no longer current.
  EXPECT_EQ(SendMessageA(cb, CB_SETCURSEL, 77, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(Notes().empty());  // messages never notify
}

TEST_F(ComboBoxTest, ClickingOpensAndAClickOnAnItemChoosesIt) {
  HWND cb = MakeCombo(CBS_DROPDOWNLIST, {"zero", "one", "two", "three"});
  // The structure's size must be filled in before the call; the remaining members start as zero.
  COMBOBOXINFO info{sizeof(info)};
  ASSERT_TRUE(GetComboBoxInfo(cb, &info));
  EXPECT_EQ(info.hwndItem, cb);  // a drop-down list has no edit
  // Comparing with the full mask requires both styles; a plain truth test would pass with one.
  EXPECT_EQ(GetWindowLongA(info.hwndList, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
            WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  char cls[16] = {};
  GetClassNameA(info.hwndList, cls, sizeof(cls));
  EXPECT_STREQ(cls, "ComboLBox");
  // rcButton is in the combo's client coordinates, hence the conversion before the click.
  POINT button{(info.rcButton.left + info.rcButton.right) / 2, (info.rcButton.top + info.rcButton.bottom) / 2};
  ClientToScreen(cb, &button);
  Click(button);
  EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  // With the capture, the list also receives clicks made outside it, which is how it can close on
  // them.
  EXPECT_EQ(GetCapture(), info.hwndList);
  // The combo did not have the focus yet, so the click reports the focus first and the drop
  // second.
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
  RECT dropped;
  SendMessageA(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  RECT lr;
  GetWindowRect(info.hwndList, &lr);
  EXPECT_EQ(dropped.bottom, lr.bottom);

  Log().clear();
  RECT item;
  // Item indexes count from zero, so 2 is "two".
  SendMessageA(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT p{item.left + 10, (item.top + item.bottom) / 2};
  ClientToScreen(info.hwndList, &p);
  InjectMouseMove(p.x, p.y);
  Click(p);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 2);
  // A mouse choice reports CBN_SELCHANGE after the list has closed. With the arrow keys in an open
  // list it comes before CBN_SELENDOK.
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(GetActiveWindow(), parent_);  // the list never takes activation
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, AClickOutsideClosesWithoutChoosing) {
  HWND cb = MakeCombo(CBS_DROPDOWNLIST, {"zero", "one", "two"});
  // Gives the cancelled drop a known selection to keep.
  SendMessageA(cb, CB_SETCURSEL, 0, 0);
  SetFocus(cb);
  Key(VK_F4);
  ASSERT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  COMBOBOXINFO info{sizeof(info)};
  GetComboBoxInfo(cb, &info);
  // The mouse points at another item, then clicks elsewhere.
  RECT item;
  SendMessageA(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT p{item.left + 10, (item.top + item.bottom) / 2};
  ClientToScreen(info.hwndList, &p);
  InjectMouseMove(p.x, p.y);
  Pump();
  // Cleared after the hover, so what is compared below comes from the outside click alone.
  Log().clear();
  // Still inside the parent, which spans 100 to 500, but to the right of the combo, which ends at
  // x = 320.
  Click(POINT{450, 450});
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // Pointing at item 2 moved nothing for good: the selection is still item 0.
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ComboBoxTest, TheKeyboardDropsMovesAndCloses) {
  HWND cb = MakeCombo(CBS_DROPDOWNLIST, {"apple", "banana", "cherry", "date"});
  SetFocus(cb);
  // Discards the notification that taking the focus caused.
  Log().clear();
  // Nothing is selected yet, so the first Down lands on item 0.
  Key(VK_DOWN, true);  // closed: the selection moves at once
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 0);
  InjectChar(u'c');  // type-ahead
  Pump();
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));

  Log().clear();
  // Alt must stay down around the arrow key: Alt+Down opens the list, where Down alone would move
  // the selection.
  InjectKey(VK_MENU, 0, true);
  InjectKey(VK_DOWN, 0, true, true);
  InjectKey(VK_DOWN, 0, false, true);
  InjectKey(VK_MENU, 0, false);
  Pump();
  EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  // Moves from "cherry" (2) to "date" (3) in the open list, and Enter then accepts it. That is why
  // CBN_SELCHANGE precedes CBN_SELENDOK below.
  Key(VK_DOWN, true);
  Key(VK_RETURN);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  Log().clear();
  Key(VK_F4);
  Key(VK_ESCAPE);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  // No CBN_SELCHANGE here, because no key moved the selection between opening and Escape.
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, TheDropDownKindKeepsItsTextInAnEdit) {
  HWND cb = MakeCombo(CBS_DROPDOWN, {"alpha", "beta"});
  COMBOBOXINFO info{sizeof(info)};
  ASSERT_TRUE(GetComboBoxInfo(cb, &info));
  ASSERT_NE(info.hwndItem, cb);
  char cls[16] = {};
  GetClassNameA(info.hwndItem, cls, sizeof(cls));
  EXPECT_STREQ(cls, "Edit");
  SendMessageA(cb, CB_SETCURSEL, 1, 0);
  char text[32] = {};
  GetWindowTextA(cb, text, sizeof(text));
  EXPECT_STREQ(text, "beta");
  SetWindowTextA(cb, "free text");
  // The combo's text is the edit's text and need not match an item.
  EXPECT_EQ(GetWindowTextLengthA(cb), 9);
  EXPECT_EQ(SendMessageA(cb, CB_LIMITTEXT, 4, 0), TRUE);
  SetFocus(cb);
  // The combo hands the focus on to its edit, which is where the typed character goes.
  EXPECT_EQ(GetFocus(), info.hwndItem);
  Log().clear();
  // The low word is the start and the high word the end; 0 and -1 select all the text, so the
  // typed character replaces all nine.
  SendMessageA(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  InjectChar(u'x');
  Pump();
  GetWindowTextA(cb, text, sizeof(text));
  EXPECT_STREQ(text, "x");
  std::vector<int> notes = Notes();
  // Checks that both codes arrived, not their order or what else was sent.
  EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_EDITUPDATE), notes.end());
  EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_EDITCHANGE), notes.end());
  // Starting at 9 shows that the message wrote both values; after one typed character the caret
  // stands at 1 with nothing selected.
  DWORD s = 9, e = 9;
  SendMessageA(cb, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  EXPECT_EQ(s, 1u);
  EXPECT_EQ(e, 1u);
}

TEST_F(ComboBoxTest, FieldHeightAndDroppedWidth) {
  HWND cb = MakeCombo(CBS_DROPDOWNLIST, {"a"});
  // Index -1 addresses the field instead of a list item.
  int field = static_cast<int>(SendMessageA(cb, CB_GETITEMHEIGHT, -1, 0));
  RECT wr;
  GetWindowRect(cb, &wr);
  int before = wr.bottom - wr.top;
  EXPECT_EQ(SendMessageA(cb, CB_SETITEMHEIGHT, -1, field + 10), CB_OKAY);
  GetWindowRect(cb, &wr);
  EXPECT_EQ(wr.bottom - wr.top, before + 10);
  EXPECT_EQ(SendMessageA(cb, CB_SETITEMHEIGHT, -1, 300), CB_ERR);
  // Until a width is set, the list is as wide as the 200-pixel combo. The setter returns the width
  // now in force.
  EXPECT_EQ(SendMessageA(cb, CB_GETDROPPEDWIDTH, 0, 0), 200);
  EXPECT_EQ(SendMessageA(cb, CB_SETDROPPEDWIDTH, 260, 0), 260);
  SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{sizeof(info)};
  GetComboBoxInfo(cb, &info);
  RECT lr;
  GetWindowRect(info.hwndList, &lr);
  EXPECT_EQ(lr.right - lr.left, 260);
  SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(info.hwndList));
}

TEST_F(ComboBoxTest, TheSimpleKindShowsWholeItemsUnlessItKeepsItsSize) {
  // The box is made 150 pixels high; its list loses what would show only
  // part of an item, for the font's item height and for one set later.
  struct Case {
    DWORD style;
    int fontPx, itemHeight;  // itemHeight 0: the font's
    bool whole;
  } cases[] = {{0, 12, 0, true}, {0, 14, 0, true}, {0, 12, 17, true}, {CBS_NOINTEGRALHEIGHT, 12, 0, false}};
  for (const Case& c : cases) {
    HWND cb = MakeCombo(CBS_SIMPLE | c.style, {"婚纱照", "艺术照", "全家福", "儿童照", "写真", "证件照", "毕业照", "情侣照",
                                               "孕妇照", "老年照", "宠物照"});
    // A negative height asks for the character height, without internal leading, so 12 here gives
    // the 12-pixel items expected below.
    HFONT font = CreateFontA(-c.fontPx, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    SendMessageA(cb, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (c.itemHeight) {
      ASSERT_EQ(SendMessageA(cb, CB_SETITEMHEIGHT, 0, c.itemHeight), CB_OKAY);
    }
    const int item = static_cast<int>(SendMessageA(cb, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_EQ(item, c.itemHeight ? c.itemHeight : c.fontPx);
    COMBOBOXINFO info{sizeof(info)};
    ASSERT_TRUE(GetComboBoxInfo(cb, &info));
    RECT box, list, client;
    GetWindowRect(cb, &box);
    GetWindowRect(info.hwndList, &list);
    GetClientRect(info.hwndList, &client);
    EXPECT_EQ(list.bottom, box.bottom) << "the list fills the box below the field";
    if (c.whole) {
      // The client area starts at 0, so its bottom is its height. With 17-pixel items 102 passes
      // (6 × 17), while 110 would leave 8 pixels of a cut item.
      EXPECT_EQ(client.bottom % item, 0) << c.fontPx << "px, item " << item << ": list client " << client.bottom;
      // With 12-pixel items the box must be higher than 138, so at most 11 pixels are lost.
      EXPECT_GT(box.bottom - box.top, 150 - item) << "no more than part of an item is given up";
    } else {
      EXPECT_EQ(box.bottom - box.top, 150);
    }
    // The combo was the last one registered, so pop_back removes its now dead handle. The font
    // goes last because the window was using it.
    DestroyWindow(cb);
    made_.pop_back();
    DeleteObject(font);
  }
}

TEST_F(ComboBoxTest, ADropDownKeepsItsFieldHeightAndDropsToTheHeightItWasGiven) {
  // Made 150 pixels high, then moved and sized to 200 as a table places it
  // in a cell: the window stays as high as its field, the list opens right
  // under the field and the rest of the 200 pixels is the list's.
  struct Case {
    DWORD kind;
    const char* how;  // how the 200 pixels are asked for
  } const cases[] = {{CBS_DROPDOWNLIST, "MoveWindow"}, {CBS_DROPDOWNLIST, "SetWindowPos"}, {CBS_DROPDOWN, "MoveWindow"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.how);
    // Twenty items are more than 200 pixels can hold at the sizes used here, so the dropped height
    // limits the list, not the item count.
    HWND cb = MakeCombo(c.kind, {"未到件", "已到件", "反工中", "已取件", "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛",
                                 "壬", "癸", "子", "丑", "寅", "卯", "辰", "巳"});
    const int field = static_cast<int>(SendMessageA(cb, CB_GETITEMHEIGHT, -1, 0));
    const int closed = field + 6;  // the field with its sunken edge
    RECT wr;
    GetWindowRect(cb, &wr);
    EXPECT_EQ(wr.bottom - wr.top, closed) << "at creation";
    if (std::string(c.how) == "MoveWindow")
      MoveWindow(cb, 30, 40, 120, 200, TRUE);
    else
      SetWindowPos(cb, nullptr, 30, 40, 120, 200, SWP_NOZORDER);
    GetWindowRect(cb, &wr);
    EXPECT_EQ(wr.right - wr.left, 120);
    EXPECT_EQ(wr.bottom - wr.top, closed) << "after sizing";
    // A new font changes the field's height, not the dropped height.
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    SendMessageA(cb, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Read again because the new font changed the field; wr is refreshed too, and the positions
    // below are measured from it.
    const int closedBig = static_cast<int>(SendMessageA(cb, CB_GETITEMHEIGHT, -1, 0)) + 6;
    GetWindowRect(cb, &wr);
    EXPECT_EQ(wr.bottom - wr.top, closedBig);
    EXPECT_GT(closedBig, closed);

    // Below the field lies the parent, for the mouse too.
    POINT below{wr.left + 10, wr.bottom + 5};
    // This point lies within the 200 pixels asked for, so a window that had really taken that
    // height would be found here instead of the parent.
    EXPECT_EQ(WindowFromPoint(below), parent_);
    POINT inField{wr.left + 10, (wr.top + wr.bottom) / 2};
    // In the drop-down kind the edit child covers the field; a drop-down list has no such child
    // and is hit itself.
    EXPECT_EQ(WindowFromPoint(inField), c.kind == CBS_DROPDOWN ? GetWindow(cb, GW_CHILD) : cb);

    SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{sizeof(info)};
    ASSERT_TRUE(GetComboBoxInfo(cb, &info));
    RECT lr;
    GetWindowRect(info.hwndList, &lr);
    EXPECT_EQ(lr.top, wr.bottom) << "the list opens under the field";
    EXPECT_EQ(lr.left, wr.left);
    EXPECT_LE(lr.bottom, wr.top + 200);
    const int item = static_cast<int>(SendMessageA(cb, CB_GETITEMHEIGHT, 0, 0));
    // Together with the check above this leaves less than one item unused: with 20-pixel items the
    // list ends 181 to 200 pixels below the combo's top.
    EXPECT_GT(lr.bottom, wr.top + 200 - item) << "whole items fill the dropped height";
    RECT dropped;
    SendMessageA(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.top, wr.top);
    EXPECT_EQ(dropped.bottom, lr.bottom);
    SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
    // Sized to its own closed height again, the dropped height stays.
    SetWindowPos(cb, nullptr, 0, 0, 140, closedBig, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
    RECT again;
    GetWindowRect(info.hwndList, &again);
    // Had the closed height been taken as a new dropped height, no room would remain for the list.
    // Heights are compared because the width did change, from 120 to 140.
    EXPECT_EQ(again.bottom - again.top, lr.bottom - lr.top);
    SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(cb);
    made_.pop_back();
    DeleteObject(font);
  }
}

TEST_F(ComboBoxTest, TheSimpleKindKeepsTheHeightItIsGiven) {
  // Without CBS_NOINTEGRALHEIGHT the box could shrink to whole items, and the exact 180 could not
  // be expected.
  HWND cb = MakeCombo(CBS_SIMPLE | CBS_NOINTEGRALHEIGHT, {"a", "b"});
  MoveWindow(cb, 20, 20, 200, 180, TRUE);
  RECT wr;
  GetWindowRect(cb, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 180);
}

}  // namespace
