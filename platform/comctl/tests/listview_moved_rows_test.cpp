// A click aimed at rows the program moved before the click was handled:
// the press was queued while the list showed other rows under the mouse,
// so it acts on nothing (no selection changes, no click is told, its
// release goes with it); a press under way when rows move loses its row.
// Clicks after the move, and rows moved elsewhere, act as always.
#include <functional>
#include <string>

#include "platform/comctl/tests/listview_fixture.h"
#include "platform/kernel/clock.h"

using lvtest::ListFixture;

namespace {

// On the fake clock: a click queued and the rows moved in one
// millisecond, as a fast machine does it, and later input a millisecond on.
class ListViewMovedRowsTest : public ListFixture {
 protected:
  void SetUp() override {
    platform::FakeClock::Enable(SYSTEMTIME{2024, 5, 1, 6, 9, 30, 0, 0});
    ListFixture::SetUp();
  }
  void TearDown() override {
    ListFixture::TearDown();
    platform::FakeClock::Disable();
  }
  // Input made a millisecond after what came before.
  static void Later() { platform::FakeClock::Advance(1); }
  // A report list of `rows` rows "行0".. (or a virtual list of as many),
  // row 1 selected and the mark there.
  void MakeRows(int rows, bool owner = false) {
    MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | (owner ? LVS_OWNERDATA : 0), LVS_EX_FULLROWSELECT);
    AddColumns(2);
    if (owner) {
      SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    } else {
      for (int i = 0; i < rows; ++i) AddItem(u"行" + Number(i), i);
    }
    SetSelected(1);
    SendMessageW(list, LVM_SETSELECTIONMARK, 0, 1);
    wmtest::Pump();
    notes.clear();
  }
  static std::u16string Number(int i) {
    std::u16string s;
    for (char c : std::to_string(i)) s.push_back(static_cast<char16_t>(c));
    return s;
  }
  void SetSelected(int row) {
    LVITEMW it{};
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
  }
  void InsertAt(int at) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = at;
    it.pszText = const_cast<LPWSTR>(u"新");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
  }
  // The point of a row's label, in the list's client coordinates.
  POINT RowPoint(int row) {
    RECT rc = ItemRect(row, LVIR_LABEL);
    return POINT{rc.left + 4, (rc.top + rc.bottom) / 2};
  }
  // A click on `row` as the user makes it, waiting in the input queue.
  void QueueClick(int row, bool right = false, bool down = true, bool up = true) {
    POINT pt = RowPoint(row);
    ClientToScreen(list, &pt);
    auto button = right ? platform::display::MouseButton::Right : platform::display::MouseButton::Left;
    platform::display::InjectMouseMove(pt.x, pt.y);
    if (down) platform::display::InjectMouseButton(button, true, pt.x, pt.y);
    if (up) platform::display::InjectMouseButton(button, false, pt.x, pt.y);
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = -1; (i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
      out.push_back(i);
    return out;
  }
  int Mark() { return static_cast<int>(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0)); }
  void Close() {
    DestroyWindow(parent);
    wmtest::Pump();
    notes.clear();
  }
};

// A left click on row 3, queued; then the program changes the list, and
// the click is handled: on a row that moved it selects nothing and tells
// nothing (row 1's selection follows its row, the mark stays); else it
// selects row 3 as always.
TEST_F(ListViewMovedRowsTest, AClickQueuedBeforeRowsMovedUnderItActsOnNothing) {
  struct Case {
    const char* change;
    bool owner;
    std::function<void()> make;
    bool acts;                  // the click selects row 3
    std::vector<int> selected;  // else what stays selected
    int mark;
  };
  const Case cases[] = {
      {"a row inserted above", false, [this] { InsertAt(0); }, false, {2}, 2},
      {"a row inserted at the clicked row", false, [this] { InsertAt(3); }, false, {1}, 1},
      {"a row deleted above", false, [this] { SendMessageW(list, LVM_DELETEITEM, 2, 0); },
       false, {1}, 1},
      {"every row deleted and the list filled again", false,
       [this] {
         SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
         for (int i = 0; i < 40; ++i) AddItem(u"又" + Number(i), i);
       },
       false, {}, -1},
      {"the list scrolled by the program", false,
       [this] { SendMessageW(list, LVM_SCROLL, 0, 40); }, false, {1}, 1},
      {"a row brought into view", false, [this] { SendMessageW(list, LVM_ENSUREVISIBLE, 39, FALSE); },
       false, {1}, 1},
      {"the owner's rows counted anew", true,
       [this] { SendMessageW(list, LVM_SETITEMCOUNT, 41, LVSICF_NOSCROLL); }, false, {1}, 1},
      // Nothing moved under the click.
      {"a row inserted below", false, [this] { InsertAt(6); }, true, {3}, 3},
      {"a row visible brought into view", false,
       [this] { SendMessageW(list, LVM_ENSUREVISIBLE, 2, FALSE); }, true, {3}, 3},
      {"another row selected", false, [this] { SetSelected(5); }, true, {3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    MakeRows(40, c.owner);
    QueueClick(3);
    c.make();
    wmtest::Pump();
    if (c.acts) {
      EXPECT_EQ(Selected(), std::vector<int>{3});
      EXPECT_EQ(Of(NM_CLICK).size(), 1u);
      EXPECT_EQ(Mark(), 3);
    } else {
      EXPECT_EQ(Selected(), c.selected);
      EXPECT_TRUE(Of(NM_CLICK).empty());
      EXPECT_EQ(Mark(), c.mark);
    }
    // The next click, made after the change, acts.
    notes.clear();
    Later();
    const int shown = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)) + 1;
    QueueClick(shown);
    wmtest::Pump();
    EXPECT_EQ(Selected(), std::vector<int>{shown});
    EXPECT_EQ(Of(NM_CLICK).size(), 1u);
    Close();
  }
}

// A right click queued before rows moved opens no menu (neither the
// parent's NM_RCLICK nor WM_CONTEXTMENU), and a double click whose first
// press came too early is one click.
TEST_F(ListViewMovedRowsTest, ARightOrDoubleClickQueuedBeforeRowsMovedIsNotTold) {
  MakeRows(10);
  QueueClick(3, /*right=*/true);
  InsertAt(0);
  wmtest::Pump();
  EXPECT_TRUE(Of(NM_RCLICK).empty());
  EXPECT_EQ(wmtest::Count(parent, WM_CONTEXTMENU), 0);
  EXPECT_EQ(Selected(), std::vector<int>{2});

  Later();
  QueueClick(3);
  InsertAt(0);
  Later();
  QueueClick(3);  // within the double-click time: a double click
  wmtest::Pump();
  EXPECT_TRUE(Of(NM_DBLCLK).empty());
  EXPECT_TRUE(Of(LVN_ITEMACTIVATE).empty());
  EXPECT_EQ(Selected(), std::vector<int>{3});
  EXPECT_EQ(Of(NM_CLICK).size(), 1u);
}

// Three rows selected; the button goes down on one of them (the others
// stay until it comes up, as for a drag) and the program inserts a row
// above before it comes up: the release selects no row in place of the
// three, which keep their selection where they moved.
TEST_F(ListViewMovedRowsTest, APressUnderWayWhenRowsMoveLosesItsRow) {
  MakeRows(10);
  for (int row : {2, 3, 4}) SetSelected(row);
  notes.clear();
  QueueClick(3, false, true, false);
  wmtest::Pump();
  InsertAt(0);
  QueueClick(4, false, false, true);
  wmtest::Pump();
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
  ASSERT_EQ(Of(NM_CLICK).size(), 1u);
  EXPECT_EQ(Of(NM_CLICK)[0].item, -1);
}

// The button goes down on row 3 and is still down, its press the last
// input queued, when the program moves the rows; the release comes after.
// The press was aimed at the row that moved away: it acts on nothing, no
// click is told, and its release goes with it.
TEST_F(ListViewMovedRowsTest, APressQueuedAloneBeforeRowsMovedActsOnNothing) {
  struct Case {
    const char* change;
    bool owner;
    std::function<void()> make;
    std::vector<int> selected;  // row 1's selection, where it went
  };
  const Case cases[] = {
      {"a row inserted above", false, [this] { InsertAt(0); }, {2}},
      {"a row deleted above", false, [this] { SendMessageW(list, LVM_DELETEITEM, 2, 0); }, {1}},
      {"the owner's rows counted anew", true, [this] { SendMessageW(list, LVM_SETITEMCOUNT, 41, LVSICF_NOSCROLL); },
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    MakeRows(40, c.owner);
    QueueClick(3, false, /*down=*/true, /*up=*/false);
    c.make();
    Later();
    QueueClick(3, false, /*down=*/false, /*up=*/true);
    wmtest::Pump();
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Mark(), c.selected.front());
    EXPECT_TRUE(Of(NM_CLICK).empty());
    Close();
  }
}

// In one millisecond, as a fast machine does it: input still waiting from
// before (a press elsewhere), the rows moved, then the user's click queued:
// the click came after the move and acts; the press that waited does not.
TEST_F(ListViewMovedRowsTest, AClickQueuedAfterTheMoveOfTheSameMillisecondActs) {
  MakeRows(10);
  QueueClick(5);
  InsertAt(0);
  QueueClick(3);
  wmtest::Pump();
  EXPECT_EQ(Selected(), std::vector<int>{3});
  EXPECT_EQ(Mark(), 3);
  EXPECT_EQ(Of(NM_CLICK).size(), 1u);
}

// A press the program sends itself acts on the rows there now, whenever
// they moved.
TEST_F(ListViewMovedRowsTest, APressSentByTheProgramActsOnTheRowsThere) {
  MakeRows(10);
  InsertAt(0);
  const POINT pt = RowPoint(3);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(Selected(), std::vector<int>{3});
  EXPECT_EQ(Of(NM_CLICK).size(), 1u);
}

}  // namespace
