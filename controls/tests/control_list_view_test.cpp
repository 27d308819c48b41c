// The grid with controls in cells: its windows and geometry, rows and cells,
// the scroll bar and scrolling, where the cell controls go, deleting rows
// with their controls, and what reaches the parent.
#include "controls/tests/control_list_view_fixture.h"

namespace grid_test {
namespace {

// Gives the window rectangle of one window in the client coordinates of another, so tests can
// compare a child's place with the grid's own cell rectangles. MapWindowPoints, told to map two
// points, treats the RECT as its top-left and bottom-right corners; a null source window means
// screen coordinates, which is what GetWindowRect returns.
CRect RectIn(HWND of, HWND in) {
  CRect rc;
  GetWindowRect(of, &rc);
  MapWindowPoints(nullptr, in, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// Reads the state of the vertical bar as a whole: rgstate[0] stands for the bar itself, the later
// entries for its arrows, page areas and thumb. cbSize has to be filled in first, or the query is
// refused.
bool ArrowsDisabled(HWND grid) {
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof(sbi);
  if (!GetScrollBarInfo(grid, OBJID_VSCROLL, &sbi)) return false;
  return (sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
}

// ---- Windows and geometry ----

DWORD g_createdStyle = 0;
// Kept global because the hook procedure gets no context pointer and has to pass the handle on to
// CallNextHookEx.
HHOOK g_cbt = nullptr;

// Catches the style the grid asks for at creation, before the grid can change it; GetStyle
// afterwards shows only the result. For a child window hMenu carries the control id, which is how
// the grid is told from its header and any other window created meanwhile.
LRESULT CALLBACK RecordGridCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    if (cs->hMenu == reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kGridId))) g_createdStyle = static_cast<DWORD>(cs->style);
  }
  // Passing the call on lets creation proceed; a nonzero result for HCBT_CREATEWND would cancel
  // the window.
  return CallNextHookEx(g_cbt, code, wParam, lParam);
}

TEST_F(GridTest, CreatesItsWindowAndHeaderInPlace) {
  // Cleared first, so that a hook that never sees the grid fails the style check below instead of
  // passing on an older value.
  g_createdStyle = 0;
  // The hook covers this thread only, so its procedure may live in the program itself and no
  // module handle is needed. It must be in place before MakeGrid and goes away right after it.
  g_cbt = SetWindowsHookExA(WH_CBT, &RecordGridCreation, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_cbt, nullptr);
  MakeGrid(true);
  UnhookWindowsHookEx(g_cbt);
  EXPECT_EQ(g_createdStyle, 0x50300080u);
  // The horizontal bar is hidden again at once; the vertical one stays.
  EXPECT_EQ(grid_->GetStyle(), 0x50200080u);
  // Without CS_DBLCLKS Windows sends a second button press in place of WM_LBUTTONDBLCLK, and the
  // parent would never hear of double clicks.
  EXPECT_TRUE(GetClassLongA(grid_->m_hWnd, GCL_STYLE) & CS_DBLCLKS);
  EXPECT_EQ(grid_->GetWindowTextLength(), 0);
  EXPECT_EQ(grid_->GetDlgCtrlID(), static_cast<int>(kGridId));

  CRect client;
  grid_->GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, kClientWidth, kClientHeight));
  HWND header = GetDlgItem(grid_->m_hWnd, 1000);
  ASSERT_NE(header, nullptr);
  // The header is a plain visible child, with neither a border nor any header style bit; the grid
  // leaves it a frame of 1 pixel at the left, top and right.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(header, GWL_STYLE)), 0x50000000u);
  EXPECT_EQ(RectIn(header, grid_->m_hWnd), CRect(1, 1, kClientWidth - 1, 19));
  EXPECT_EQ(grid_->GetHeaderRect(), CRect(1, 1, kClientWidth - 1, 19));
  // The parent's font goes to the header.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(header, WM_GETFONT, 0, 0)), ParentFont());

  // The body starts at the header's bottom edge and includes the frame's left column, x 0, which
  // the rows themselves leave out by starting at x 1.
  EXPECT_EQ(grid_->GetBodyRect(), CRect(0, 19, kClientWidth - 1, kClientHeight - 1));
  EXPECT_EQ(grid_->GetVisibleRowCount(), 8);  // (199 - 19) / 22
  EXPECT_EQ(grid_->GetRowHeight(), kRowHeight);
  EXPECT_EQ(grid_->GetTopRow(), 0);
  EXPECT_EQ(grid_->GetAnchorRow(), -1);
  EXPECT_EQ(grid_->GetLastPaintedRow(), -1) << "no rows";
}

// A row's top is 19 + (row - top row) * 22, so row 3 lies at 85 with top row 0 and at 41 with top
// row 2. Cells are 2 pixels narrower than their columns: the second column starts at 101 and its
// cell ends at 199, while the third starts at 201. Rows scrolled out still get a rectangle, with
// negative coordinates where they lie above the client area.
TEST_F(GridTest, RowAndCellRectanglesFollowTheHeaderAndTheTopRow) {
  AddTextRows(12);
  struct Case {
    int top, row, column;  // column -1: the row rectangle
    CRect rect;
  } const cases[] = {
      {0, 0, -1, CRect(1, 19, kRowsRight, 41)},
      {0, 0, 0, CRect(1, 19, 99, 41)},
      {0, 0, 1, CRect(101, 19, 199, 41)},
      {0, 0, 2, CRect(201, 19, 279, 41)},
      {0, 3, -1, CRect(1, 85, kRowsRight, 107)},
      {0, 3, 2, CRect(201, 85, 279, 107)},
      {2, 3, -1, CRect(1, 41, kRowsRight, 63)},
      {2, 3, 1, CRect(101, 41, 199, 63)},
      {2, 0, -1, CRect(1, -25, kRowsRight, -3)},  // above the body
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.top << " row " << c.row << " column " << c.column);
    // The high word of wParam carries the thumb position, which becomes the top row directly, so
    // each case sets its own start whatever the one before it left.
    grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.top), 0);
    ASSERT_EQ(grid_->GetTopRow(), c.top);
    EXPECT_EQ(c.column < 0 ? grid_->GetRowRect(c.row) : grid_->GetCellRect(c.row, c.column), c.rect);
  }
  // Columns wider than the grid: the rows end 1 pixel inside the body.
  grid_->InsertColumn(3, "备注", 100);
  // Row 2 is also the top row here, left so by the last case, but only the right edge matters: it
  // is cut to the body instead of following the sum of the column widths.
  EXPECT_EQ(grid_->GetRowRect(2).right, kClientWidth - 2);
}

// A point counts for a row only inside the rectangle that the row is painted in. With top row 0, y
// 194 gives (194 - 19) / 22 = 7, while 195 would give 8, one more than the body shows, and so
// gives -1. The 4 pixels left at the foot of the body belong to no row.
TEST_F(GridTest, HitTestCountsLeftAndTopEdgesInsideAndRightAndBottomOutside) {
  AddTextRows(12);
  struct Case {
    CPoint point;
    int row;
  } const cases[] = {
      {{1, 19}, 0},   {{0, 19}, -1},  {{kRowsRight - 1, 19}, 0}, {{kRowsRight, 19}, -1},
      {{50, 40}, 0},  {{50, 41}, 1},  {{50, 18}, -1},
      {{50, 194}, 7},                  // the last painted row
      {{50, 195}, -1},                 // row 8 has no place on screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(grid_->HitTestRow(c.point), c.row);
  }
  // Below the last of three rows.
  grid_->DeleteAllRows();
  AddTextRows(3);
  // Three rows end at 19 + 3 * 22 = 85. From there down the body is empty, and the last painted
  // row follows the row count instead of the eight places.
  EXPECT_EQ(grid_->GetLastPaintedRow(), 2);
  EXPECT_EQ(grid_->HitTestRow(CPoint(50, 84)), 2);
  EXPECT_EQ(grid_->HitTestRow(CPoint(50, 85)), -1);
}

// ---- Rows and cells ----

TEST_F(GridTest, RowsGoBeforeTheirIndexOrAtTheEnd) {
  // The order grows step by step: 乙, then 甲 乙, then 丁 at the end because index 5 is past two rows,
  // then 丙 put before 丁 at index 2, and 戊 at the end for -1. Each insertion shifts the later rows
  // by one.
  grid_->InsertRow(0, u"乙");
  grid_->InsertRow(0, u"甲");
  grid_->InsertRow(5, u"丁");   // past the end: appended
  grid_->InsertRow(2, u"丙");
  grid_->InsertRow(-1, u"戊");  // no such place: appended
  ASSERT_EQ(grid_->GetRowCount(), 5);
  const char16_t* const expected[] = {u"甲", u"乙", u"丙", u"丁", u"戊"};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(grid_->GetCellText(r, 0), CStringW(expected[r])) << r;
    EXPECT_TRUE(grid_->GetCellText(r, 1).IsEmpty()) << "never set";
    EXPECT_EQ(grid_->GetCellControl(r, 0), nullptr);
    EXPECT_FALSE(grid_->IsRowSelected(r));
  }
  grid_->SetCellText(3, 2, u"已取");
  EXPECT_EQ(grid_->GetCellText(3, 2), CStringW(u"已取"));
}

// The cases try one below and one past the end for both rows and columns: with three of each,
// index 3 is the first bad one. Row 1 holds a text, a control and a selection beforehand, so a
// stray write or a wrapped index would show in the checks at the end.
TEST_F(GridTest, IndexesOutOfRangeChangeNothingAndGiveEmptyValues) {
  AddTextRows(3);
  CountedButton* held = AddButton(1, 1);
  grid_->SetCellText(1, 2, u"在");
  grid_->SetRowSelected(1, true);
  struct Case {
    int row, column;
  } const cases[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 3}, {100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    grid_->SetCellText(c.row, c.column, u"外");
    EXPECT_TRUE(grid_->GetCellText(c.row, c.column).IsEmpty());
    EXPECT_EQ(grid_->GetCellControl(c.row, c.column), nullptr);
    // A control handed to no cell stays the caller's.
    CButton stray;
    // The button lives on the stack for one round of the loop only. Had the grid taken it over, it
    // would later delete an object it must not, or keep a pointer to one that is gone.
    ASSERT_TRUE(stray.Create("外", WS_CHILD, CRect(0, 0, 5, 5), grid_.get(), 9));
    grid_->SetCellControl(c.row, c.column, &stray, 0);
    EXPECT_EQ(grid_->GetCellControl(c.row, c.column), nullptr);
  }
  for (int row : {-1, 3, 7}) {
    grid_->SetRowSelected(row, true);
    EXPECT_FALSE(grid_->IsRowSelected(row));
  }
  // The refused calls leave the valid cells as they were: same control, same text, and row 1 still
  // the only selected row.
  EXPECT_EQ(grid_->GetCellControl(1, 1), held);
  EXPECT_EQ(grid_->GetCellText(1, 2), CStringW(u"在"));
  EXPECT_EQ(grid_->GetSelectedCount(), 1);
  EXPECT_EQ(grid_->GetFirstSelectedRow(), 1);
}

// The anchor and the selection flags are separate state. A click sets the anchor; SetRowSelected
// touches flags only, even when it clears the flag of the anchor row itself; ClearSelection resets
// both.
TEST_F(GridTest, SelectionFlagsAndTheAnchor) {
  AddTextRows(6);
  EXPECT_EQ(grid_->GetFirstSelectedRow(), -1);
  EXPECT_EQ(grid_->GetSelectedCount(), 0);
  Click(RowPoint(1));
  ASSERT_EQ(grid_->GetAnchorRow(), 1);
  grid_->SetRowSelected(4, true);
  grid_->SetRowSelected(3, true);
  grid_->SetRowSelected(1, false);
  // The first selected row is the lowest index, 3, not the row selected first, 4.
  EXPECT_EQ(grid_->GetFirstSelectedRow(), 3);
  EXPECT_EQ(grid_->GetSelectedCount(), 2);
  EXPECT_EQ(grid_->GetAnchorRow(), 1) << "setting flags keeps the anchor";
  grid_->ClearSelection();
  EXPECT_EQ(grid_->GetSelectedCount(), 0);
  EXPECT_EQ(grid_->GetAnchorRow(), -1);
}

// Cell controls are created with these ids, and the parent tells their notifications apart by
// them, so the numbers must not repeat within one grid. The counter belongs to the grid object: a
// new grid starts again at 10000.
TEST_F(GridTest, ControlIdsCountUpFromTenThousand) {
  EXPECT_EQ(grid_->GetNextControlId(), 10000);
  EXPECT_EQ(grid_->GetNextControlId(), 10001);
  EXPECT_EQ(grid_->GetNextControlId(), 10002);
  MakeGrid(true);
  EXPECT_EQ(grid_->GetNextControlId(), 10000) << "each grid counts for itself";
}

// ---- Scroll bar and scrolling ----

TEST_F(GridTest, TheScrollBarIsEnabledOnceRowsPassTheVisibleCount) {
  AddTextRows(8);
  EXPECT_TRUE(ArrowsDisabled(grid_->m_hWnd)) << "all rows fit";
  EXPECT_TRUE(grid_->GetStyle() & WS_VSCROLL) << "the bar stays, greyed";
  grid_->InsertRow(8, u"第九行");
  EXPECT_TRUE(ArrowsDisabled(grid_->m_hWnd)) << "not before UpdateLayout";
  grid_->UpdateLayout();
  EXPECT_FALSE(ArrowsDisabled(grid_->m_hWnd));
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range runs over row indexes, 0 to 8 for nine rows, with a page of 8. The furthest position
  // a scroll bar then allows is 8 - 8 + 1 = 1, which equals rows minus visible rows.
  ASSERT_TRUE(GetScrollInfo(grid_->m_hWnd, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 8);
  EXPECT_EQ(si.nPage, 8u);
  EXPECT_EQ(si.nPos, 0);
}

// The steps build on each other, each starting from the top row the last one left. The codes that
// are ignored are sent at top row 4 with position 0, so that a page up, a jump to the top or a
// final thumb position would show as a move if it were acted on.
TEST_F(GridTest, ScrollRequestsMoveTheTopRowByLinesAndByTheThumbOnly) {
  AddTextRows(12);  // the top row goes from 0 to 4
  struct Step {
    int code, pos;
    int top;
  } const steps[] = {
      {SB_LINEUP, 0, 0},        // already at the top
      {SB_LINEDOWN, 0, 1},      {SB_THUMBTRACK, 4, 4},
      {SB_LINEDOWN, 0, 4},      // already at the end
      {SB_PAGEUP, 0, 4},        {SB_PAGEDOWN, 0, 4},      {SB_TOP, 0, 4},       {SB_BOTTOM, 0, 4},
      {SB_THUMBPOSITION, 0, 4}, {SB_ENDSCROLL, 0, 4},     {SB_LINEUP, 0, 3},    {SB_THUMBTRACK, 3, 3},
      {SB_THUMBTRACK, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "code " << s.code << " pos " << s.pos);
    // The position counts for thumb tracking only; the line codes carry 0 here, and the bar's own
    // position must agree with the top row after every step.
    grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, s.pos), 0);
    EXPECT_EQ(grid_->GetTopRow(), s.top);
    EXPECT_EQ(GetScrollPos(grid_->m_hWnd, SB_VERT), s.top);
  }
  // The wheel does not scroll the grid.
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
  const CPoint s = ScreenOf(RowPoint(2));
  // One notch down and two up do not cancel out, and top row 2 leaves room both ways, so a grid
  // that scrolled by the wheel would end on another row.
  platform::display::InjectMouseWheel(-WHEEL_DELTA, s.x, s.y);
  platform::display::InjectMouseWheel(WHEEL_DELTA * 2, s.x, s.y);
  Pump();
  EXPECT_EQ(grid_->GetTopRow(), 2);
}

// Goes through the bar with injected mouse input instead of sent messages, so it also covers the
// way from a press on the arrow to the WM_VSCROLL request. Each click moves one row.
TEST_F(GridTest, TheScrollBarScrollsTheRowsUnderTheMouse) {
  AddTextRows(12);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof(sbi);
  // The bar's rectangle comes in screen coordinates, which is what the injected mouse events take,
  // so nothing is converted.
  ASSERT_TRUE(GetScrollBarInfo(grid_->m_hWnd, OBJID_VSCROLL, &sbi));
  const int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  const int y = sbi.rcScrollBar.bottom - 3;  // the down arrow
  for (int i = 0; i < 2; ++i) {
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, x, y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, x, y);
    Pump();
    Settle();
  }
  EXPECT_EQ(grid_->GetTopRow(), 2);
}

// ---- Placing the cell controls ----

TEST_F(GridTest, ControlsShowOnlyInRowsWhollyInsideTheBody) {
  AddTextRows(12);
  CountedButton* buttons[12];
  for (int r = 0; r < 12; ++r) buttons[r] = AddButton(r, 2);
  CComboBox* combo = AddCombo(1, 1, 200);
  // UpdateLayout is what moves and shows the controls; putting them in cells does not place them
  // yet.
  grid_->UpdateLayout();
  Pump();
  // 180 body pixels: rows 0 to 7 fit whole (row 7 ends at 195 < 199).
  for (int r = 0; r < 12; ++r) EXPECT_EQ(buttons[r]->IsWindowVisible() != 0, r < 8) << r;
  EXPECT_EQ(RectIn(buttons[0]->m_hWnd, grid_->m_hWnd), CRect(201, 19, 279, 41)) << "the row height";
  EXPECT_EQ(RectIn(buttons[7]->m_hWnd, grid_->m_hWnd), CRect(201, 173, 279, 195));
  // The drop-down is given its open height.
  EXPECT_TRUE(combo->IsWindowVisible());
  CRect dropped;
  // This rectangle covers the field together with the open list. Its top, 41, is row 1's top edge,
  // and its width, 98, is the cell's, from 101 to 199.
  combo->GetDroppedControlRect(&dropped);
  grid_->ScreenToClient(&dropped);
  EXPECT_EQ(dropped.left, 101);
  EXPECT_EQ(dropped.top, 41);
  EXPECT_EQ(dropped.Width(), 98);

  // One line down takes row 0 out and brings row 8 into the last place, at 19 + 7 * 22 = 173. The
  // drop-down in row 1 comes to the first place; only its corner is compared, since its closed
  // height is its own.
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  Pump();
  EXPECT_FALSE(buttons[0]->IsWindowVisible()) << "scrolled above the body";
  EXPECT_TRUE(buttons[8]->IsWindowVisible());
  EXPECT_EQ(RectIn(buttons[8]->m_hWnd, grid_->m_hWnd), CRect(201, 173, 279, 195));
  EXPECT_EQ(RectIn(combo->m_hWnd, grid_->m_hWnd).TopLeft(), CPoint(101, 19));
}

// Each row's drop-down, given the drop-down height of 200 as the customer
// dialog gives it, stays within its row: a click on a row's field opens
// that row's list under its own cell, and Tab goes from row to row.
TEST_F(GridTest, DropDownsLieInTheirRowsAndOpenUnderTheirOwnCells) {
  AddTextRows(4);
  std::vector<CComboBox*> combos;
  for (int r = 0; r < 4; ++r) {
    // Allocated with new because the grid takes ownership once the control is in a cell. The empty
    // rectangle is enough at creation: UpdateLayout gives it its place and size.
    auto* combo = new CComboBox;
    ASSERT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0),
                              grid_.get(), static_cast<UINT>(grid_->GetNextControlId())));
    for (const char* item : {"未到件", "已到件", "反工中", "已取件"}) combo->AddString(item);
    combo->SetCurSel(0);
    combo->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ParentFont()), FALSE);
    grid_->SetCellControl(r, 0, combo, 200);
    combos.push_back(combo);
  }
  grid_->UpdateLayout();
  Pump();
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const CRect cell = grid_->GetCellRect(r, 0);
    const CRect field = RectIn(combos[r]->m_hWnd, grid_->m_hWnd);
    EXPECT_EQ(field.TopLeft(), cell.TopLeft());
    EXPECT_EQ(field.Width(), cell.Width());
    EXPECT_LE(field.bottom, cell.bottom) << "within its row";
    CPoint middle = ScreenOf(cell.CenterPoint());
    // The middle of each cell must belong to that row's own drop-down. If a window were as tall as
    // its open height, about nine rows of 22 pixels, it would lie over the cells below, and the
    // point would find a neighbour.
    EXPECT_EQ(::WindowFromPoint(middle), combos[r]->m_hWnd);
  }

  // A click on the third row's field drops its own list under the field.
  const CRect third = RectIn(combos[2]->m_hWnd, grid_->m_hWnd);
  MoveTo(third.CenterPoint());
  Button(third.CenterPoint(), true);
  Button(third.CenterPoint(), false);
  ASSERT_TRUE(combos[2]->GetDroppedState());
  EXPECT_FALSE(combos[0]->GetDroppedState());
  // GetComboBoxInfo needs the size in the first member. It is asked for the list's window, which
  // is a window apart from the field, so that the list's real place can be compared with the
  // field's edges.
  COMBOBOXINFO info{sizeof(info)};
  ASSERT_TRUE(::GetComboBoxInfo(combos[2]->m_hWnd, &info));
  const CRect list = RectIn(info.hwndList, grid_->m_hWnd);
  EXPECT_EQ(list.top, third.bottom);
  EXPECT_EQ(list.left, third.left);
  const int item = combos[2]->GetItemHeight(0);
  // Inside the list's border of 1 pixel the items lie one under another; three whole items and
  // half of the next lead to the middle of index 3.
  const CPoint fourthItem(list.left + 10, list.top + 1 + 3 * item + item / 2);
  MoveTo(fourthItem);
  Button(fourthItem, true);
  Button(fourthItem, false);
  Settle();
  EXPECT_EQ(combos[2]->GetCurSel(), 3);
  EXPECT_EQ(combos[0]->GetCurSel(), 0);
  // Focus returns to, or stays on, the drop-down that was used; the popup list does not keep it.
  EXPECT_EQ(::GetFocus(), combos[2]->m_hWnd);

  // The cell controls are in the tab order in the grid's place.
  EXPECT_EQ(::GetNextDlgTabItem(parent_, combos[2]->m_hWnd, FALSE), combos[3]->m_hWnd);
  // The order wraps round: forward from the last row comes the first, and backward from the first
  // comes the last. The search starts at the parent window, so it has to look inside the grid to
  // find them.
  EXPECT_EQ(::GetNextDlgTabItem(parent_, combos[3]->m_hWnd, FALSE), combos[0]->m_hWnd);
  EXPECT_EQ(::GetNextDlgTabItem(parent_, combos[0]->m_hWnd, TRUE), combos[3]->m_hWnd);
}

// A height of 0 means the row height; any other value is used as it is, even when it is taller or
// shorter than the row. A button shows this directly, while a drop-down takes the value as its
// open height.
TEST_F(GridTest, CellHeightsGiveTheControlsTheirWindowHeights) {
  AddTextRows(3);
  struct Case {
    int height, expected;
  } const cases[] = {{0, kRowHeight}, {200, 200}, {15, 15}};
  for (int i = 0; i < 3; ++i) {
    AddButton(i, 0, cases[i].height);
    grid_->UpdateLayout();
    EXPECT_EQ(RectIn(grid_->GetCellControl(i, 0)->m_hWnd, grid_->m_hWnd).Height(), cases[i].expected)
        << cases[i].height;
  }
}

TEST_F(GridTest, AnExactlyFilledBodyHidesTheLastRowsControlsButPaintsItsText) {
  // The height gives a body from 19 to 195, the last pixel being the frame. Row 7 then ends at
  // 195, exactly on the body's edge: painting accepts that, but a control is shown only if its row
  // ends before the edge.
  MakeGrid(true, 19 + 8 * kRowHeight + 1);  // body 176 pixels: 8 rows exactly
  AddTextRows(10);
  CountedButton* sixth = AddButton(6, 2);
  CountedButton* last = AddButton(7, 2);
  grid_->UpdateLayout();
  Pump();
  EXPECT_EQ(grid_->GetLastPaintedRow(), 7);
  EXPECT_TRUE(sixth->IsWindowVisible());
  EXPECT_FALSE(last->IsWindowVisible());
  // Row 7's text "行7" is there, dark on the row's white.
  HDC dc = GetDC(grid_->m_hWnd);
  int dark = 0;
  // Scans cell 0 of row 7, y 173 to 194 and x 1 to 98, in the window itself, so it proves that the
  // text was painted and not merely that the row counts as painted.
  for (int y = 173; y < 195; ++y)
    for (int x = 1; x < 99; ++x) dark += IsInk(GetPixel(dc, x, y));
  ReleaseDC(grid_->m_hWnd, dc);
  EXPECT_GT(dark, 30);
}

// ---- Deleting rows and their controls ----

TEST_F(GridTest, SetCellControlDestroysTheControlItReplacesButKeepsItsOwn) {
  AddTextRows(2);
  const int before = CountedButton::Live();
  CountedButton* first = AddButton(0, 1);
  // The handle is saved now, because the replacement deletes the object and the pointer may not be
  // used afterwards.
  HWND firstWindow = first->m_hWnd;
  CountedButton* second = AddButton(0, 1);  // replaces the first
  EXPECT_FALSE(IsWindow(firstWindow));
  EXPECT_EQ(CountedButton::Live(), before + 1);
  EXPECT_EQ(grid_->GetCellControl(0, 1), second);

  // The same control again: kept, only its height changes.
  grid_->SetCellControl(0, 1, second, 30);
  grid_->UpdateLayout();
  ASSERT_EQ(CountedButton::Live(), before + 1);
  ASSERT_TRUE(IsWindow(second->m_hWnd));
  EXPECT_EQ(grid_->GetCellControl(0, 1), second);
  EXPECT_EQ(RectIn(second->m_hWnd, grid_->m_hWnd).Height(), 30);

  // Null takes the control out of the cell and destroys it.
  grid_->SetCellControl(0, 1, nullptr, 0);
  EXPECT_EQ(CountedButton::Live(), before);
  EXPECT_EQ(grid_->GetCellControl(0, 1), nullptr);
}

// Rows 5, 9, 10 and 11 go, the click having selected row 9. Eight of twelve remain, so old row 6
// becomes row 5, and old row 8, with only row 5 removed before it, becomes row 7. With as many
// rows as places the furthest top row is 0, down from 4.
TEST_F(GridTest, DeletingSelectedRowsAtTheEndMovesTheTableDown) {
  AddTextRows(12);
  for (int r = 0; r < 12; ++r) AddButton(r, 2);
  grid_->UpdateLayout();
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
  Click(RowPoint(9));
  ASSERT_EQ(grid_->GetAnchorRow(), 9);
  grid_->SetRowSelected(10, true);
  grid_->SetRowSelected(11, true);
  grid_->SetRowSelected(5, true);
  // The handle and the count are taken before the deletion: the object in row 10 is gone after it,
  // while the one in row 8 has to survive with the same address.
  HWND doomed = grid_->GetCellControl(10, 2)->m_hWnd;
  CWnd* kept = grid_->GetCellControl(8, 2);
  const int live = CountedButton::Live();

  grid_->DeleteSelectedRows();
  Pump();
  ASSERT_EQ(grid_->GetRowCount(), 8);
  EXPECT_EQ(CountedButton::Live(), live - 4);
  EXPECT_FALSE(IsWindow(doomed));
  EXPECT_EQ(grid_->GetCellText(5, 0), CStringW(u"行6"));
  EXPECT_EQ(grid_->GetCellControl(7, 2), kept) << "later rows move up";
  EXPECT_EQ(grid_->GetTopRow(), 0) << "eight rows fit from the top";
  EXPECT_EQ(grid_->GetAnchorRow(), -1);
  EXPECT_TRUE(ArrowsDisabled(grid_->m_hWnd));
  // No UpdateLayout is called here; DeleteSelectedRows lays out the controls that are left and
  // updates the bar by itself.
  EXPECT_EQ(RectIn(kept->m_hWnd, grid_->m_hWnd).top, 19 + 7 * kRowHeight) << "placed again";
  EXPECT_TRUE(kept->IsWindowVisible());

  // Nothing selected: nothing happens.
  grid_->DeleteSelectedRows();
  EXPECT_EQ(grid_->GetRowCount(), 8);
}

// The top row is an index that is only cut to the new end, rows minus eight. With 20 rows 10 is
// allowed; with 16 the end is 8, so 10 becomes 8. With 15 the end is 7 and 3 stays, though the row
// shown there is now the one that used to be row 4.
TEST_F(GridTest, DeletingSomeRowsKeepsATopRowThatStillFits) {
  AddTextRows(20);
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
  ASSERT_EQ(grid_->GetTopRow(), 10);
  // Rows 0 to 3 go: 16 rows, the end now at top row 8.
  for (int r = 0; r < 4; ++r) grid_->SetRowSelected(r, true);
  grid_->DeleteSelectedRows();
  EXPECT_EQ(grid_->GetTopRow(), 8);
  EXPECT_EQ(GetScrollPos(grid_->m_hWnd, SB_VERT), 8);
  // Rows above the top go without moving it when the end is still far.
  grid_->SetRowSelected(0, true);
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
  // The selected row 0 is out of sight above the top row when it is deleted; deletion goes by the
  // flags, not by what is on screen.
  grid_->DeleteSelectedRows();
  EXPECT_EQ(grid_->GetTopRow(), 3);
}

TEST_F(GridTest, DeletingAllRowsResetsTheTopRowAndTheAnchor) {
  AddTextRows(12);
  // Buttons go to rows 0, 3, 6 and 9 only, which gives the four that must be gone later and leaves
  // rows without a control in between, so deletion also meets empty cells.
  for (int r = 0; r < 12; r += 3) AddButton(r, 1);
  grid_->UpdateLayout();
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
  Click(RowPoint(5));
  ASSERT_EQ(grid_->GetAnchorRow(), 5);
  const int live = CountedButton::Live();
  grid_->DeleteAllRows();
  EXPECT_EQ(grid_->GetRowCount(), 0);
  EXPECT_EQ(grid_->GetTopRow(), 0);
  EXPECT_EQ(grid_->GetAnchorRow(), -1);
  EXPECT_EQ(CountedButton::Live(), live - 4);
  EXPECT_TRUE(ArrowsDisabled(grid_->m_hWnd));
}

TEST_F(GridTest, DestroyingTheGridDestroysEveryCellControl) {
  AddTextRows(4);
  const int before = CountedButton::Live();
  std::vector<HWND> windows;
  // The columns run 0, 1, 2, 0, so no two buttons share a cell, and the drop-down takes the free
  // second cell of row 0. The handles are kept because the button objects die with the grid.
  for (int r = 0; r < 4; ++r) windows.push_back(AddButton(r, r % 3)->m_hWnd);
  AddCombo(0, 1, 200);
  grid_->UpdateLayout();
  const HWND grid = grid_->m_hWnd;
  grid_.reset();
  EXPECT_EQ(CountedButton::Live(), before);
  EXPECT_FALSE(IsWindow(grid));
  for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
}

TEST_F(GridTest, AGridWhoseWindowWentWithItsParentStillDeletesItsControls) {
  AddTextRows(2);
  const int before = CountedButton::Live();
  AddButton(0, 0);
  AddButton(1, 2);
  grid_->UpdateLayout();
  // A dialog is destroyed before its member objects.
  parentWnd_.Detach();
  DestroyWindow(parent_);
  Pump();
  // The windows are gone by now, yet the grid object still owns the control objects. Deleting the
  // grid has to free them without relying on a live window.
  EXPECT_EQ(grid_->m_hWnd, nullptr);
  grid_.reset();
  EXPECT_EQ(CountedButton::Live(), before);
}

// ---- What reaches the parent ----

TEST_F(GridTest, CellControlNotificationsReachTheParentUnchanged) {
  AddTextRows(3);
  CountedButton* button = AddButton(0, 2);
  CComboBox* combo = AddCombo(1, 1, 200);
  grid_->UpdateLayout();
  Pump();
  // Emptied after the setup, so that only what the clicks cause is counted.
  ParentLog().clear();

  // The button clicked.
  const CRect face = RectIn(button->m_hWnd, grid_->m_hWnd);
  MoveTo(face.CenterPoint());
  Button(face.CenterPoint(), true);
  Button(face.CenterPoint(), false);
  Settle();
  ASSERT_EQ(ParentLog().size(), 1u);
  EXPECT_EQ(ParentLog()[0].msg, static_cast<UINT>(WM_COMMAND));
  // The grid is the real parent of its cell controls and gets their WM_COMMAND first. The outer
  // window must receive it with the control's own id and handle, not the grid's, exactly once per
  // click.
  EXPECT_EQ(ParentLog()[0].wp, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED));
  EXPECT_EQ(ParentLog()[0].lp, reinterpret_cast<LPARAM>(button->m_hWnd));

  // The drop-down opened and its second item picked.
  ParentLog().clear();
  const CRect field = RectIn(combo->m_hWnd, grid_->m_hWnd);
  MoveTo(field.CenterPoint());
  Button(field.CenterPoint(), true);
  Button(field.CenterPoint(), false);
  ASSERT_TRUE(combo->GetDroppedState());
  CRect list;
  combo->GetDroppedControlRect(&list);
  grid_->ScreenToClient(&list);
  const int item = combo->GetItemHeight(0);
  // Only the left edge comes from the dropped rectangle, since its top is the field's. The list
  // starts under the field: its border of 1 pixel, one whole item and half of the next give the
  // middle of index 1.
  const CPoint second(list.left + 10, field.bottom + 1 + item + item / 2);
  MoveTo(second);
  Button(second, true);
  Button(second, false);
  Settle();
  EXPECT_EQ(combo->GetCurSel(), 1);
  bool changed = false;
  // Opening, choosing and closing send several notifications, and their number is left open. Each
  // must come from this drop-down, and one of them must report the changed selection.
  for (const ParentMessage& m : ParentLog()) {
    EXPECT_EQ(m.msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(m.wp), combo->GetDlgCtrlID());
    EXPECT_EQ(m.lp, reinterpret_cast<LPARAM>(combo->m_hWnd));
    changed |= HIWORD(m.wp) == CBN_SELCHANGE;
  }
  EXPECT_TRUE(changed);
}

// These two messages keep their numbers on the way to the parent, but wParam holds the grid's id
// in place of the mouse key flags. lParam stays in the grid's client coordinates, so (60, 50)
// arrives as such, and the right click, 10 and 5 pixels further, as (70, 55).
TEST_F(GridTest, DoubleClicksAndRightButtonReleasesReachTheParentWithTheGridsId) {
  AddTextRows(3);
  const CPoint at(60, 50);
  const CPoint s = ScreenOf(at);
  ParentLog().clear();
  platform::display::DoubleClickAt(s.x, s.y);
  Pump();
  Tick();
  platform::display::ClickAt(s.x + 10, s.y + 5, true);
  Pump();
  ASSERT_EQ(ParentLog().size(), 2u);
  EXPECT_EQ(ParentLog()[0].msg, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(ParentLog()[0].wp, static_cast<WPARAM>(kGridId));
  EXPECT_EQ(ParentLog()[0].lp, MAKELPARAM(60, 50));
  EXPECT_EQ(ParentLog()[1].msg, static_cast<UINT>(WM_RBUTTONUP));
  EXPECT_EQ(ParentLog()[1].wp, static_cast<WPARAM>(kGridId));
  EXPECT_EQ(ParentLog()[1].lp, MAKELPARAM(70, 55));
}

// The grid answers 1 to refuse a header action. Both the ANSI and the Unicode code of each
// notification are covered, since the header may send either form; other notifications get 0 and
// go on as usual.
TEST_F(GridTest, HeaderDividersCanNeitherBeDraggedNorAutoSized) {
  HWND header = GetDlgItem(grid_->m_hWnd, 1000);
  struct Case {
    UINT code;
    LRESULT result;
  } const cases[] = {
      {static_cast<UINT>(-306), 1}, {static_cast<UINT>(-326), 1},  // begin tracking
      {static_cast<UINT>(-305), 1}, {static_cast<UINT>(-325), 1},  // divider double click
      {HDN_ITEMCLICKA, 0},          {HDN_ENDTRACKA, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    NMHEADERA nm{};
    nm.hdr.hwndFrom = header;
    nm.hdr.idFrom = 1000;
    nm.hdr.code = c.code;
    // Sent straight to the grid, the place where the header's notifications arrive, so the answer
    // itself can be checked before the mouse is tried.
    EXPECT_EQ(grid_->SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&nm)), c.result);
  }

  // A user dragging the first divider, then double-clicking it.
  CRect item;
  // The item's right edge is the divider, given in the header's coordinates; it is mapped to the
  // grid's because the mouse helpers take points there. A height of 9 is the middle of the
  // 18-pixel header.
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  CPoint divider(item.right, 9);
  ::MapWindowPoints(header, grid_->m_hWnd, &divider, 1);
  MoveTo(divider);
  Button(divider, true);
  // A drag of 40 pixels would widen the first column by as much if tracking were allowed.
  MoveTo(CPoint(divider.x + 40, divider.y));
  Button(CPoint(divider.x + 40, divider.y), false);
  Settle();
  const CPoint s = ScreenOf(divider);
  platform::display::DoubleClickAt(s.x, s.y);
  Pump();
  Settle();
  // All three widths are compared after both the drag and the double click, so a change to a
  // neighbouring column would be noticed too.
  for (int i = 0; i < 3; ++i) {
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.Width(), kColumnWidths[i]) << i;
  }
}

}  // namespace
}  // namespace grid_test
