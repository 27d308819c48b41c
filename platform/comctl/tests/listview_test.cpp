// The list view's items, selection under the mouse and the keyboard, its
// notifications in both character sets, sorting, hit tests and columns.
#include "platform/comctl/tests/listview_fixture.h"

using lvtest::ListFixture;
using lvtest::Note;

namespace {

// Drives a list view with window messages and with injected mouse and keyboard input, then
// compares what the list reports about itself with what its parent was told. Most tests make a
// list, fill it, act on it and read the recorded notes; `notes` and `answers` belong to the
// fixture, so a test that goes through several stages clears the notes between them. Expected
// numbers follow from the fill: row i carries 100 + i as its data and a text ending in the i-th
// letter.
class ListViewTest : public ListFixture {
 protected:
  // Letters start again after 26 rows, so row 28 has the same text as row 2. The sub-item digit is
  // one character, which holds for up to ten columns. Clearing the notes at the end lets a test
  // count only what its own actions cause. A failed ASSERT leaves this method but not the test
  // that called it.
  void Fill(int rows, int cols = 3) {
    AddColumns(cols);
    for (int i = 0; i < rows; ++i) {
      std::u16string t = u"项" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
      ASSERT_EQ(i, AddItem(t, 100 + i));
      for (int c = 1; c < cols; ++c) SetText(i, c, u"子" + std::u16string(1, static_cast<char16_t>(u'0' + c)));
    }
    notes.clear();
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    // The search starts after the index given, so -1 begins at row 0 and each hit is the next
    // start. With rows 1 and 3 selected it goes -1, 1, 3, and the closing -1 ends the loop; the
    // result is in ascending order.
    for (int i = -1; (i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
      out.push_back(i);
    return out;
  }
  int Mark() { return static_cast<int>(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0)); }
};

TEST_F(ListViewTest, ItemsAndSubItemsReadBack) {
  MakeList(LVS_REPORT);
  Fill(3);
  EXPECT_EQ(3, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  EXPECT_EQ(u"项b", Text(1));
  EXPECT_EQ(u"子2", Text(1, 2));
  // Sub-item texts of a row stay apart when one in the middle grows and shrinks.
  SetText(1, 1, u"一段更长的文字");
  SetText(1, 2, u"尾");
  // The middle text has now grown and then shrunk to nothing with a neighbour behind it; an empty
  // text must read back as empty, not as the one that follows.
  SetText(1, 1, u"");
  EXPECT_EQ(u"", Text(1, 1));
  EXPECT_EQ(u"尾", Text(1, 2));
  EXPECT_EQ(u"项b", Text(1, 0));

  // The ANSI forms convert the texts both ways.
  char buf[32] = {};
  LVITEMA a{};
  a.mask = LVIF_TEXT | LVIF_PARAM;
  a.iItem = 2;
  a.pszText = buf;
  a.cchTextMax = 32;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&a)));
  // The narrow literal has to be in the same encoding as the list's ANSI conversion for this to
  // match.
  EXPECT_STREQ("项c", buf);
  EXPECT_EQ(102, a.lParam);

  // Insertion in the middle moves the later items; deletion notifies first.
  LVITEMA ins{};
  ins.mask = LVIF_TEXT;
  ins.iItem = 1;
  char t[] = "新";
  ins.pszText = t;
  EXPECT_EQ(1, SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  // The rows are now a, the new one, b, c, so the text that stood at 1 is found at 2.
  EXPECT_EQ(u"项b", Text(2));
  ASSERT_EQ(1u, Of(LVN_INSERTITEM).size());
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
  ASSERT_EQ(1u, Of(LVN_DELETEITEM).size());
  EXPECT_EQ(0, Of(LVN_DELETEITEM)[0].item);
  // An index past the end is refused and changes nothing; the searches below count on three rows
  // being left.
  EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 99, 0));

  // Finding by data, by whole text and by its beginning.
  LVFINDINFOW fi{};
  fi.flags = LVFI_PARAM;
  fi.lParam = 102;
  // After the delete the rows are the new one, b and c. Data 102 belongs to c, now at 2; a start
  // of -1 includes row 0 in the search.
  EXPECT_EQ(2, SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)));
  fi.flags = LVFI_STRING;
  // The capital letter is deliberate: the text in the list has a small b, and the search must
  // ignore case.
  fi.psz = reinterpret_cast<LPCWSTR>(u"项B");
  EXPECT_EQ(1, SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)));
  fi.flags = LVFI_PARTIAL | LVFI_WRAP;
  fi.psz = reinterpret_cast<LPCWSTR>(u"项");
  // Starts after row 2, the last one, so only wrapping can find anything. Row 0 holds the inserted
  // text and does not match, which leaves row 1.
  EXPECT_EQ(1, SendMessageW(list, LVM_FINDITEMW, 2, reinterpret_cast<LPARAM>(&fi)));

  notes.clear();
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(0, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  EXPECT_EQ(1u, Of(LVN_DELETEALLITEMS).size());
  // The parent did not answer LVN_DELETEALLITEMS, so each of the three rows is still told on its
  // own; a nonzero answer would have held those notes back.
  EXPECT_EQ(3u, Of(LVN_DELETEITEM).size());
}

// Loaders insert every row at the top and then fill its cells; the rows must
// come out in reverse order with their own cells, and later inserts and
// deletes anywhere must keep the order, the data and the focus in step.
TEST_F(ListViewTest, ManyInsertsAtTheTopKeepOrderAndCells) {
  MakeList(LVS_REPORT);
  AddColumns(3);
  // Writes a number in decimal, putting each digit in front of the last. The loop body runs before
  // its test, so 0 gives "0" and not an empty text.
  auto name = [](int k) {
    std::u16string s;
    do s.insert(s.begin(), static_cast<char16_t>(u'0' + k % 10)); while (k /= 10);
    return s;
  };
  // Inserts a row with data k and returns the index the list gave it. The text lives in a local
  // string, which lasts until SendMessageW has returned.
  auto insertAt = [&](int at, int k) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = at;
    std::u16string t = u"行" + name(k);
    it.pszText = t.data();
    it.lParam = k;
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  };
  auto data = [&](int i) {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = i;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<int>(it.lParam);
  };
  std::vector<int> model;  // the lParam of each row, in the list's order
  const int kRows = 1500;
  for (int k = 0; k < kRows; ++k) {
    ASSERT_EQ(0, insertAt(0, k));
    SetText(0, 1, u"甲" + name(k));
    SetText(0, 2, u"乙" + name(k));
    model.insert(model.begin(), k);
    // Row 0 is item 10 at this moment. The 1489 inserts that follow push it down to row 1489, and
    // the focus must travel with it.
    if (k == 10) {
      LVITEMW st{};
      st.stateMask = st.state = LVIS_FOCUSED;
      SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));
    }
  }
  // Taken before the mixed inserts below, whose indexes differ, so each note here must name row 0.
  auto inserted = Of(LVN_INSERTITEM);
  ASSERT_EQ(static_cast<size_t>(kRows), inserted.size());
  for (const Note& n : inserted) ASSERT_EQ(0, n.item);
  // Inserts and deletes in the middle and at both ends.
  int next = kRows;
  // Every third step deletes, so 300 steps make 200 inserts and 100 deletes, and 1500 rows become
  // 1600. The vector gets the same changes as the list and serves as the expected order.
  for (int step = 0; step < 300; ++step) {
    int n = static_cast<int>(model.size());
    if (step % 3 == 2) {
      // The remainder by n stays within the existing rows, while the insert below uses n + 1
      // because the place after the last row is valid there.
      int at = (step * 37) % n;
      ASSERT_TRUE(SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(at), 0));
      model.erase(model.begin() + at);
    } else {
      int at = step % 5 == 0 ? n : (step * 53) % (n + 1);
      ASSERT_EQ(at, insertAt(at, next));
      SetText(at, 1, u"甲" + name(next));
      SetText(at, 2, u"乙" + name(next));
      // The number goes up only after the row and both cells have used it. No number is given
      // twice, so each row can be told by its data.
      model.insert(model.begin() + at, next++);
    }
  }
  ASSERT_EQ(static_cast<LRESULT>(model.size()), SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  // Stays -1 if item 10 was deleted, which is also what LVM_GETNEXTITEM returns when no row has
  // the focus, so one comparison covers both outcomes.
  int focusAt = -1;
  for (int i = 0; i < static_cast<int>(model.size()); ++i) {
    int k = model[static_cast<size_t>(i)];
    ASSERT_EQ(k, data(i)) << i;
    ASSERT_EQ(u"行" + name(k), Text(i, 0)) << i;
    ASSERT_EQ(u"甲" + name(k), Text(i, 1)) << i;
    ASSERT_EQ(u"乙" + name(k), Text(i, 2)) << i;
    if (k == 10) focusAt = i;
  }
  // The focused row followed its item (unless a delete took it).
  EXPECT_EQ(focusAt, SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

TEST_F(ListViewTest, ClicksWithCtrlAndShiftSelectFromTheMark) {
  MakeList(LVS_REPORT | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
  Fill(8);
  ClickItem(1);
  EXPECT_EQ(std::vector<int>{1}, Selected());
  EXPECT_EQ(1, Mark());
  // One change for the item, then the click.
  std::vector<UINT> want{NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK};
  // Order counts here: the list takes the focus first, the change is asked about before it is
  // told, and the click comes last.
  EXPECT_EQ(want, Codes(list));
  auto changed = Of(LVN_ITEMCHANGED);
  ASSERT_EQ(1u, changed.size());
  EXPECT_EQ(1, changed[0].item);
  // Selection and focus arrive in one change with both bits set, not in two.
  EXPECT_EQ(UINT(LVIS_SELECTED | LVIS_FOCUSED), changed[0].newState);
  EXPECT_EQ(UINT(LVIF_STATE), changed[0].changed);
  EXPECT_EQ(1, Of(NM_CLICK)[0].item);

  notes.clear();
  ClickItem(3, /*ctrl=*/true);
  EXPECT_EQ((std::vector<int>{1, 3}), Selected());
  EXPECT_EQ(3, Mark());
  EXPECT_EQ(UINT(LVIS_FOCUSED), State(3, LVIS_FOCUSED));
  // The focus moved to row 3 although row 1 is still selected: Ctrl adds to the selection, but
  // only one row has the focus.
  EXPECT_EQ(0u, State(1, LVIS_FOCUSED));

  ClickItem(5, false, /*shift=*/true);
  // The range runs from the mark at 3 to the clicked row and replaces what was selected, so row 1
  // drops out.
  EXPECT_EQ((std::vector<int>{3, 4, 5}), Selected());
  EXPECT_EQ(3, Mark());  // the mark stays where the range began
  EXPECT_EQ(3, SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));

  ClickItem(3, /*ctrl=*/true);  // Ctrl+click toggles off
  EXPECT_EQ((std::vector<int>{4, 5}), Selected());

  notes.clear();
  Click(list, POINT{200, 280});  // below the items: everything deselected
  EXPECT_TRUE(Selected().empty());
  ASSERT_EQ(1u, Of(NM_CLICK).size());
  // A click on no row is still told to the parent, with -1 for the item.
  EXPECT_EQ(-1, Of(NM_CLICK)[0].item);
}

TEST_F(ListViewTest, RefusedChangesAreNotMade) {
  MakeList(LVS_REPORT, LVS_EX_FULLROWSELECT);
  Fill(4);
  // A nonzero answer to LVN_ITEMCHANGING refuses the change. Only selecting row 2 is refused, so
  // row 1 can show that other changes still pass.
  answers[LVN_ITEMCHANGING] = [](NMHDR* nm) -> LRESULT {
    auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    return lv->iItem == 2 && (lv->uNewState & LVIS_SELECTED);
  };
  ClickItem(2);
  EXPECT_TRUE(Selected().empty());
  // The click's change carried selection and focus together; refused as a whole, it leaves nothing
  // to tell.
  EXPECT_TRUE(Of(LVN_ITEMCHANGED).empty());
  ClickItem(1);
  EXPECT_EQ(std::vector<int>{1}, Selected());
  LVITEMW st{};
  st.stateMask = LVIS_SELECTED;
  st.state = LVIS_SELECTED;
  // The parent is asked about a change made by message as well, so its refusal holds there too.
  SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&st));
  EXPECT_EQ(0u, State(2, LVIS_SELECTED));
}

TEST_F(ListViewTest, KeysMoveTheFocusAndExtendFromTheMark) {
  MakeList(LVS_REPORT, LVS_EX_FULLROWSELECT);
  Fill(30);
  ClickItem(2);
  Key(VK_DOWN);
  EXPECT_EQ(std::vector<int>{3}, Selected());
  Key(VK_DOWN, /*shift=*/true);
  Key(VK_DOWN, /*shift=*/true);
  EXPECT_EQ((std::vector<int>{3, 4, 5}), Selected());
  // Plain Down moved the mark along to 3; Down with Shift extends from it and leaves it in place.
  EXPECT_EQ(3, Mark());
  Key(VK_END);
  EXPECT_EQ(std::vector<int>{29}, Selected());
  EXPECT_GT(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);  // scrolled to it
  Key(VK_HOME);
  EXPECT_EQ(std::vector<int>{0}, Selected());
  EXPECT_EQ(0, SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  Key(VK_NEXT);
  int per = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // From the top row, Page Down goes to the last row that is wholly in view, one less than the
  // count per page because rows start at 0.
  EXPECT_EQ(std::vector<int>{per - 1}, Selected());
  // Ctrl moves the focus alone; Ctrl+Space selects it.
  Key(VK_DOWN, false, /*ctrl=*/true);
  EXPECT_EQ(std::vector<int>{per - 1}, Selected());
  Key(VK_SPACE, false, true);
  EXPECT_EQ((std::vector<int>{per - 1, per}), Selected());
  EXPECT_FALSE(Of(LVN_KEYDOWN).empty());
  // Type-ahead finds the next item beginning with the letters typed.
  Key(VK_HOME);
  // Both characters are queued before the pump and must count as one beginning. Taken alone, the
  // second would match nothing, as every text starts with the first. From row 0 the match is row
  // 2, ahead of row 28 with the same text.
  platform::display::InjectChar(u'项');
  platform::display::InjectChar(u'c');
  wmtest::Pump();
  EXPECT_EQ(std::vector<int>{2}, Selected());
}

TEST_F(ListViewTest, SingleSelectionKeepsOneItem) {
  MakeList(LVS_REPORT | LVS_SINGLESEL, LVS_EX_FULLROWSELECT);
  Fill(5);
  ClickItem(1);
  // Ctrl and then Shift would give two rows and a range in a list with multiple selection; here
  // each click just moves the one selection.
  ClickItem(3, true);
  ClickItem(4, false, true);
  EXPECT_EQ(std::vector<int>{4}, Selected());
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpace) {
  MakeList(LVS_REPORT, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  Fill(3);
  EXPECT_EQ(UINT(INDEXTOSTATEIMAGEMASK(1)), State(1, LVIS_STATEIMAGEMASK));
  RECT icon = ItemRect(1, LVIR_ICON);
  // The box stands to the left of the icon's place, so the point is measured back from that edge.
  Click(list, POINT{icon.left - 8, (icon.top + icon.bottom) / 2});
  EXPECT_EQ(UINT(INDEXTOSTATEIMAGEMASK(2)), State(1, LVIS_STATEIMAGEMASK));
  auto changed = Of(LVN_ITEMCHANGED);
  // Exactly one change is told for the click on the box, with the old and new state images in it.
  ASSERT_EQ(1u, changed.size());
  EXPECT_EQ(UINT(INDEXTOSTATEIMAGEMASK(2)), changed[0].newState & LVIS_STATEIMAGEMASK);
  EXPECT_EQ(UINT(INDEXTOSTATEIMAGEMASK(1)), changed[0].oldState & LVIS_STATEIMAGEMASK);
  // A click on the label gives the row the focus without turning its box; Space then acts on the
  // focused row and takes the box from 2 back to 1.
  ClickItem(1);
  Key(VK_SPACE);
  EXPECT_EQ(UINT(INDEXTOSTATEIMAGEMASK(1)), State(1, LVIS_STATEIMAGEMASK));
}

// Compares instead of subtracting, since the difference of two LPARAM values need not fit in the
// int returned.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : (a > b ? -1 : 0); }

// The compare function gets no window, and its one spare argument already carries the sub-item, so
// the list to read is kept here and must be set before the sort begins.
HWND g_sorted = nullptr;
// For LVM_SORTITEMSEX `a` and `b` are row indexes, not the rows' data. The texts are fetched from
// the list in the middle of the sort, so the indexes must go on meaning the rows as they stood
// before it. One LVITEMW serves both reads, with only the buffer exchanged.
int CALLBACK ByText(LPARAM a, LPARAM b, LPARAM sub) {
  char16_t x[64] = {}, y[64] = {};
  LVITEMW it{};
  it.iSubItem = static_cast<int>(sub);
  it.cchTextMax = 64;
  it.pszText = x;
  SendMessageW(g_sorted, LVM_GETITEMTEXTW, static_cast<WPARAM>(a), reinterpret_cast<LPARAM>(&it));
  it.pszText = y;
  SendMessageW(g_sorted, LVM_GETITEMTEXTW, static_cast<WPARAM>(b), reinterpret_cast<LPARAM>(&it));
  return std::u16string(x).compare(y);
}

TEST_F(ListViewTest, SortingMovesItemsWithTheirStates) {
  MakeList(LVS_REPORT);
  Fill(5);
  LVITEMW st{};
  st.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  st.state = st.stateMask;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&st));
  ASSERT_TRUE(SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByDataDescending)));
  EXPECT_EQ(u"项e", Text(0));
  EXPECT_EQ(u"项a", Text(4));
  // The data now runs 104, 103, 102, 101, 100; the focused row had 101 and so stands at 3.
  EXPECT_EQ(3, SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  // By index, reading the texts while sorting.
  g_sorted = list;
  // The argument 0 reaches the compare function as the sub-item, so the rows are ordered by their
  // labels.
  ASSERT_TRUE(SendMessageW(list, LVM_SORTITEMSEX, 0, reinterpret_cast<LPARAM>(&ByText)));
  EXPECT_EQ(u"项a", Text(0));
  EXPECT_EQ(u"项e", Text(4));
  EXPECT_EQ(1, SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

TEST_F(ListViewTest, HitTestsTellTheParts) {
  MakeList(LVS_REPORT);
  Fill(3);
  RECT label = ItemRect(1, LVIR_LABEL);
  int y = (label.top + label.bottom) / 2;
  // Columns are 80 wide: x 120 is in the second and x 300 is past the third, which ends at 240.
  // The last two points are both under the rows, but y 400 is also below the client area, which
  // has a flag of its own.
  struct Case {
    POINT pt;
    int item;
    UINT flags;
    bool sub;
    int subItem;
  } cases[] = {
      {{label.left + 3, y}, 1, LVHT_ONITEMLABEL, false, 0},
      {{120, y}, -1, LVHT_NOWHERE, false, 0},  // a sub-item without full-row select
      {{120, y}, 1, LVHT_ONITEMLABEL, true, 1},
      {{300, y}, -1, LVHT_NOWHERE, false, 0},  // right of the last column
      {{10, 250}, -1, LVHT_NOWHERE, false, 0},
      {{10, 400}, -1, LVHT_BELOW, false, 0},
  };
  for (const Case& c : cases) {
    // Neither a valid index nor the -1 that means none, -2 cannot pass for an answer, so a
    // matching sub-item was written by the list.
    LVHITTESTINFO hi{c.pt, 0, -2, -2};
    EXPECT_EQ(c.item, SendMessageW(list, c.sub ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)))
        << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(c.flags, hi.flags) << c.pt.x << "," << c.pt.y;
    if (c.sub) {
      EXPECT_EQ(c.subItem, hi.iSubItem);
    }
  }
  // The first argument says which style bits may change and the second gives their values; other
  // extended styles stay. The point that hit nothing before now belongs to row 1.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  LVHITTESTINFO hi{{120, y}, 0, -2, 0};
  EXPECT_EQ(1, SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
  // Sub-item rectangles line up with the columns.
  RECT sub{LVIR_BOUNDS, 2, 0, 0};
  ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub)));
  EXPECT_EQ(160, sub.left);
  EXPECT_EQ(240, sub.right);
}

TEST_F(ListViewTest, ColumnsAutosizeToTheirTexts) {
  MakeList(LVS_REPORT);
  Fill(3);
  SetText(2, 1, u"一段相当长的子项文字");
  ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE));
  int auto1 = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
  int textW = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"一段相当长的子项文字")));
  EXPECT_GE(auto1, textW);
  // Some room is added around the text, but less than 20 pixels, so the width comes from this text
  // and not from a fixed size.
  EXPECT_LT(auto1, textW + 20);
  // With the header: the header's caption counts, and the last column reaches the edge.
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(u"一个非常非常长的栏目标题"));
  SendMessageW(list, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER));
  int w0 = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_GT(w0, static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"一个非常非常长的栏目标题"))));
  ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE_USEHEADER));
  RECT client;
  GetClientRect(list, &client);
  RECT last{LVIR_BOUNDS, 2, 0, 0};
  SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&last));
  EXPECT_EQ(client.right, last.right);
  // The header's divider double-click autosizes unless the owner refuses it.
  HWND hdr = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(nullptr, hdr);
  // Set far below the width its texts need, so an autosize that went ahead in spite of the refusal
  // would show at the end.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 30);
  answers[HDN_DIVIDERDBLCLICKW] = [](NMHDR*) -> LRESULT { return TRUE; };
  RECT hr{};
  SendMessageW(hdr, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&hr));
  // One pixel inside the column's right edge, where the header takes a press as aimed at the
  // divider. Injected input is in screen coordinates, hence the conversion that follows.
  POINT pt{hr.right - 1, 5};
  ClientToScreen(hdr, &pt);
  for (int k = 0; k < 2; ++k) {
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
  }
  wmtest::Pump();
  EXPECT_EQ(1u, Of(HDN_DIVIDERDBLCLICKW).size());
  EXPECT_EQ(30, SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
}

TEST_F(ListViewTest, HeaderClicksBecomeColumnClicks) {
  MakeList(LVS_REPORT);
  Fill(2);
  HWND hdr = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  Click(hdr, POINT{120, 5});
  auto cc = Of(LVN_COLUMNCLICK);
  ASSERT_EQ(1u, cc.size());
  // With columns 80 wide, x 120 falls in column 1. The column is told as the sub-item; no row is
  // involved, so the item is -1.
  EXPECT_EQ(1, cc[0].sub);
  EXPECT_EQ(-1, cc[0].item);
}

TEST_F(ListViewTest, NotificationTextsFollowTheParentsCharacterSet) {
  for (bool ansi : {false, true}) {
    MakeList(LVS_REPORT, 0, ansi);
    AddColumns(2);
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    // Stores no text for the row, so the list has to ask the parent each time the text is wanted.
    it.pszText = LPSTR_TEXTCALLBACKW;
    ASSERT_EQ(0, SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    // Both forms are answered in each round, so the text that comes back and the notes show which
    // one the list chose to send.
    answers[LVN_GETDISPINFOW] = [](NMHDR* nm) -> LRESULT {
      auto* d = reinterpret_cast<NMLVDISPINFOW*>(nm);
      lstrcpynW(d->item.pszText, reinterpret_cast<LPCWSTR>(u"回调W"), d->item.cchTextMax);
      return 0;
    };
    answers[LVN_GETDISPINFOA] = [](NMHDR* nm) -> LRESULT {
      auto* d = reinterpret_cast<NMLVDISPINFOA*>(nm);
      // Points the structure at another text instead of filling the list's buffer, so the list
      // must read through the pointer as the parent leaves it.
      d->item.pszText = const_cast<LPSTR>("回调A");  // the parent's own buffer
      return 0;
    };
    EXPECT_EQ(ansi ? u"回调A" : u"回调W", Text(0));
    EXPECT_EQ(1u, Of(ansi ? LVN_GETDISPINFOA : LVN_GETDISPINFOW).size());
    EXPECT_TRUE(Of(ansi ? LVN_GETDISPINFOW : LVN_GETDISPINFOA).empty());
    // The header's notifications reach the parent in its form too.
    HWND hdr = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    Click(hdr, POINT{40, 5});
    EXPECT_EQ(1u, Of(ansi ? HDN_ITEMCLICKA : HDN_ITEMCLICKW).size());
    // The second round makes a new parent and list. Notes and answers are shared by both rounds,
    // and old notes would spoil the counts of one and none.
    DestroyWindow(parent);
    notes.clear();
    answers.clear();
  }
}

TEST_F(ListViewTest, DoubleAndRightClicksNotify) {
  MakeList(LVS_REPORT, LVS_EX_FULLROWSELECT);
  Fill(3);
  RECT rc = ItemRect(2, LVIR_LABEL);
  POINT pt{rc.left + 4, (rc.top + rc.bottom) / 2};
  Click(list, pt);
  Click(list, pt);  // within the double-click time: the second is a double click
  EXPECT_EQ(1u, Of(NM_DBLCLK).size());
  EXPECT_EQ(2, Of(NM_DBLCLK)[0].item);
  EXPECT_EQ(1u, Of(LVN_ITEMACTIVATE).size());
  notes.clear();
  // The point is on row 0, away from the double click on row 2, so the selection has to move.
  // NM_RCLICK is not answered, and WM_CONTEXTMENU follows it.
  Click(list, POINT{pt.x, ItemRect(0).top + 3}, false, false, /*right=*/true);
  ASSERT_EQ(1u, Of(NM_RCLICK).size());
  EXPECT_EQ(0, Of(NM_RCLICK)[0].item);
  EXPECT_EQ(std::vector<int>{0}, Selected());
  EXPECT_EQ(1, wmtest::Count(parent, WM_CONTEXTMENU));
}

}  // namespace

namespace {

// Report columns as wide as an int allows: their sum is taken in 64 bits,
// so scrolling, hit tests and painting see a bounded width instead of an
// overflowed (negative) one.
TEST_F(ListViewTest, ColumnsOfTheWidestWidthsDoNotOverflowTheLayout) {
  MakeList(LVS_REPORT);
  AddColumns(3, 80);
  // Added in 32 bits, the two widths would wrap to -2, and the third column would start left of
  // the first.
  for (int c = 0; c < 2; ++c) SendMessageW(list, LVM_SETCOLUMNWIDTH, c, 0x7FFFFFFF);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPWSTR>(u"一");
  ASSERT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  RECT r{};
  r.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
  EXPECT_GT(r.right, r.left);
  RECT sub{};
  sub.top = 2;  // the third column
  sub.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&sub));
  // The third column starts at the sum of the two wide ones, so a wrapped sum would show here as a
  // negative edge.
  EXPECT_GE(sub.left, 0);
  SCROLLINFO si{sizeof si, SIF_ALL};
  GetScrollInfo(list, SB_HORZ, &si);
  EXPECT_GE(si.nMax, 0);
  // Scrolls about a million pixels to the right and paints there. No value is compared afterwards;
  // the layout only has to come through the drawing at such an offset.
  SendMessageW(list, LVM_SCROLL, 1 << 20, 0);
  UpdateWindow(parent);
  wmtest::Pump();
}

}  // namespace
