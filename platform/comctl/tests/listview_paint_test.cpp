// Painting the list view: custom-draw stages, rows drawn by an owner that
// turned the style on after creation, thousands of rows, and a screenshot.

#include "platform/comctl/tests/listview_fixture.h"
#include "platform/gdi/surface.h"

using lvtest::ListFixture;

namespace {

// Makes a real list view, has it painted and judges the result from three sides: the notifications
// its parent recorded, pixels read back from the window, and the area still waiting to be drawn.
// Tests steer the parent through the fixture's hooks, `answers` for a notification code and
// `extra` for whole messages, which must be in place before the paint they are meant to shape.
// Where notes are counted they are cleared just before that paint, so filling the list adds
// nothing to the count.
class ListPaintTest : public ListFixture {
 protected:
  // Marks the whole client area as waiting; UpdateWindow then sends WM_PAINT directly, so the
  // drawing is done on return and no message loop has to run.
  void Paint() {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
  }
  // Takes client coordinates of the list. GetPixel gives CLR_INVALID for a point outside the
  // visible area, so callers pick points that are on the screen.
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(list);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(list, dc);
    return c;
  }
};

TEST_F(ListPaintTest, CustomDrawVisitsEveryStageAndSubItem) {
  MakeList(LVS_REPORT);
  AddColumns(3);
  for (int i = 0; i < 2; ++i) {
    AddItem(u"行");
    SetText(i, 1, u"甲");
    SetText(i, 2, u"乙");
  }
  recordCustomDraw = true;
  answers[NM_CUSTOMDRAW] = [](NMHDR* nm) -> LRESULT {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        // Later stages come only when asked for: without the first flag no row would be told,
        // without the second the closing CDDS_POSTPAINT would be missing.
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      case CDDS_SUBITEM | CDDS_ITEMPREPAINT:
        // Sub-item 1 of row 1 on a red background; the others as they are.
        cd->clrTextBk = (cd->nmcd.dwItemSpec == 1 && cd->iSubItem == 1) ? RGB(255, 0, 0) : CLR_DEFAULT;
        // Skipping the default drawing of sub-item 2 must not remove its stage from the record:
        // three sub-item stages are still expected for each row.
        return cd->iSubItem == 2 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
      default:
        return CDRF_DODEFAULT;
    }
  };
  notes.clear();
  Paint();
  std::vector<std::pair<DWORD, int>> got;
  // The second number is the sub-item in sub-item stages and the row in the others. The test on
  // `from` keeps out custom draw sent for another window, such as the header.
  for (const auto& n : notes)
    if (n.code == NM_CUSTOMDRAW && n.from == list) got.emplace_back(n.stage, n.stage & CDDS_SUBITEM ? n.sub : n.item);
  std::vector<std::pair<DWORD, int>> want{{CDDS_PREPAINT, 0}};
  // Each row gives five entries, its prepaint, sub-items 0, 1 and 2, and its postpaint; with the
  // list's own first and last stage that makes 2 * 5 + 2 = 12 in this exact order.
  for (int i = 0; i < 2; ++i) {
    want.emplace_back(CDDS_ITEMPREPAINT, i);
    for (int s = 0; s < 3; ++s) want.emplace_back(CDDS_SUBITEM | CDDS_ITEMPREPAINT, s);
    want.emplace_back(CDDS_ITEMPOSTPAINT, i);
  }
  want.emplace_back(CDDS_POSTPAINT, 0);
  EXPECT_EQ(want, got);
  // The message reads its question from the rectangle it fills: `left` holds the LVIR_ code and
  // `top` the sub-item, so both must be set anew before each call.
  RECT cell{LVIR_BOUNDS, 1, 0, 0};
  SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(RGB(255, 0, 0), Pixel(cell.right - 3, cell.top + 2));
  RECT other{LVIR_BOUNDS, 1, 0, 0};
  SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&other));
  // The same column one row higher keeps the window colour, so the red given for one cell did not
  // carry over to another row.
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), Pixel(cell.right - 3, other.top + 2));
}

TEST_F(ListPaintTest, OwnerDrawTurnedOnAfterCreationAsksTheHeightOnce) {
  MakeList(LVS_REPORT | LVS_SHOWSELALWAYS);
  AddColumns(2);
  for (int i = 0; i < 4; ++i) AddItem(u"行", 50 + i);
  int measured = 0;
  std::vector<UINT> drawn;
  extra = [&](UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      EXPECT_EQ(UINT(ODT_LISTVIEW), mi->CtlType);
      EXPECT_EQ(1001u, mi->CtlID);
      mi->itemHeight = 30;
      ++measured;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      EXPECT_EQ(UINT(ODT_LISTVIEW), di->CtlType);
      EXPECT_EQ(30, di->rcItem.bottom - di->rcItem.top);
      // Rows were added with 50 + i as their data, so row 2 must arrive here with 52.
      EXPECT_EQ(static_cast<ULONG_PTR>(50 + di->itemID), di->itemData);
      if (di->itemID == 1) {
        EXPECT_TRUE(di->itemState & ODS_SELECTED);
      }
      HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
      FillRect(di->hDC, &di->rcItem, b);
      DeleteObject(b);
      drawn.push_back(di->itemID);
      *r = TRUE;
      return true;
    }
    return false;
  };
  // As a subclass does after a dialog template made the control.
  SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LVS_OWNERDRAWFIXED);
  // Only the selected bit is in the mask, so the row's other states stay as they were. The drawing
  // code above expects ODS_SELECTED on this row.
  LVITEMW st{};
  st.stateMask = st.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&st));
  Paint();
  // A second full paint shows that the height is kept: every row is drawn again, but
  // WM_MEASUREITEM has still come only once.
  Paint();
  EXPECT_EQ(1, measured);
  EXPECT_EQ((std::vector<UINT>{0, 1, 2, 3, 0, 1, 2, 3}), drawn);
  RECT rc = ItemRect(2);
  EXPECT_EQ(30, rc.bottom - rc.top);
  EXPECT_EQ(RGB(0, 128, 0), Pixel(5, rc.top + 5));
  // The high word of the spacing is the vertical step, which must follow the measured height too.
  EXPECT_EQ(30, HIWORD(SendMessageW(list, LVM_GETITEMSPACING, TRUE, 0)));
  // WM_PRINTCLIENT paints into the DC given.
  drawn.clear();
  HDC mem = CreateCompatibleDC(nullptr);
  // Made to match the screen, because a new memory DC holds a monochrome bitmap and one matching
  // that could not give the green back.
  HBITMAP bm = CreateCompatibleBitmap(GetDC(nullptr), 400, 300);
  HGDIOBJ old = SelectObject(mem, bm);
  SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  EXPECT_EQ(4u, drawn.size());
  EXPECT_EQ(RGB(0, 128, 0), GetPixel(mem, 5, rc.top + 5));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
}

// Filling and painting times are measured by the benchmarks (listview_bench).
TEST_F(ListPaintTest, FiveThousandRowsFillAndOnlyTheRowsOnScreenAreDrawn) {
  MakeList(LVS_REPORT, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  AddColumns(26, 60);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(i, AddItem(u"客户" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), i));
    for (int c = 1; c < 26; ++c) SetText(i, c, u"数据");
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  recordCustomDraw = true;
  answers[NM_CUSTOMDRAW] = [](NMHDR* nm) -> LRESULT {
    // Asks for row stages but not for sub-items, so each row drawn leaves exactly one
    // CDDS_ITEMPREPAINT note to count.
    return reinterpret_cast<NMCUSTOMDRAW*>(nm)->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
  };
  notes.clear();
  Paint();
  EXPECT_EQ(5000, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  EXPECT_EQ(u"数据", Text(4999, 25));
  // Only the rows on the screen are drawn.
  int per = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  int items = 0;
  for (const auto& n : notes)
    if (n.code == NM_CUSTOMDRAW && n.stage == CDDS_ITEMPREPAINT) ++items;
  EXPECT_GE(items, per);
  // One row more than fit whole is allowed, for the row cut off at the bottom edge.
  EXPECT_LE(items, per + 1);
  SCROLLINFO si{sizeof(si), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  // The range counts from 0 and includes its end, so 5000 rows give 4999. With the page set to the
  // whole rows in view, the last position is 4999 - per + 1, the top index expected after
  // scrolling to the end.
  EXPECT_EQ(4999, si.nMax);
  EXPECT_EQ(static_cast<UINT>(per), si.nPage);
  // Scrolling to the end shows the last rows.
  SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(5000 - per, SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
}

// Rows filled while redrawing is off leave the scroll bar and the screen
// alone; turning it on again sets the bar once and redraws the whole list.
TEST_F(ListPaintTest, WhileRedrawIsOffTheScrollBarWaitsForItToComeOn) {
  MakeList(LVS_REPORT);
  AddColumns(2);
  // Empties the update area first, so anything found waiting later was caused by the fill.
  Paint();
  SCROLLINFO before{sizeof(before), SIF_ALL};
  GetScrollInfo(list, SB_VERT, &before);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 100; ++i) {
    AddItem(u"行");
    SetText(i, 1, u"格");
  }
  SCROLLINFO during{sizeof(during), SIF_ALL};
  GetScrollInfo(list, SB_VERT, &during);
  EXPECT_EQ(before.nMax, during.nMax);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(list, &update, FALSE));
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  SCROLLINFO after{sizeof(after), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &after));
  EXPECT_EQ(99, after.nMax);
  RECT client{};
  GetClientRect(list, &client);
  ASSERT_TRUE(GetUpdateRect(list, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &client));
}

// A cell changed in a list that waits to be drawn is redrawn: whether the
// rows of a fill already wait (the change needs no area of its own), or two
// rows around it wait after a paint (it does).
TEST_F(ListPaintTest, AChangedCellIsAlwaysInTheAreaToDraw) {
  MakeList(LVS_REPORT);
  AddColumns(2);
  for (int i = 0; i < 10; ++i) AddItem(u"行");
  // Tells whether the middle of a row is waiting to be drawn. It asks for the region and not the
  // bounding rectangle: with rows 1 and 7 waiting, the rectangle would cover row 4 as well.
  // GetUpdateRgn copies into a region that must already exist.
  auto waits = [&](int row) {
    RECT rc = ItemRect(row);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(list, rgn, FALSE);
    const bool in = PtInRegion(rgn, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    DeleteObject(rgn);
    return in;
  };
  for (int i = 0; i < 10; ++i) SetText(i, 1, u"格");
  EXPECT_TRUE(waits(4));
  UpdateWindow(list);
  EXPECT_FALSE(waits(4));
  LVITEMW st{};
  st.stateMask = LVIS_SELECTED;
  st.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&st));
  SendMessageW(list, LVM_SETITEMSTATE, 7, reinterpret_cast<LPARAM>(&st));
  EXPECT_TRUE(waits(1));
  // Row 4 lies between two waiting rows without waiting itself. A list that looked only at the
  // outer bounds would think the next change already covered and leave the old text on the screen.
  EXPECT_FALSE(waits(4));
  SetText(4, 1, u"新");
  EXPECT_TRUE(waits(4));
  // A hidden list is drawn whole when it shows.
  UpdateWindow(list);
  ShowWindow(list, SW_HIDE);
  for (int i = 0; i < 10; ++i) SetText(i, 1, u"变");
  ShowWindow(list, SW_SHOW);
  EXPECT_TRUE(waits(4));
  EXPECT_TRUE(waits(9));
}

TEST_F(ListPaintTest, Screenshot) {
  MakeList(LVS_REPORT | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES, false, 560,
           300);
  const char16_t* heads[] = {u"姓名", u"电话", u"套系", u"金额"};
  for (int c = 0; c < 4; ++c) {
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.cx = c == 0 ? 150 : 120;
    col.fmt = c == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    col.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(heads[c]));
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  const char16_t* rows[][4] = {{u"张伟 王芳", u"13800138000", u"经典婚纱照", u"3,280.00"},
                               {u"李强 刘洋", u"13912345678", u"海景套系", u"5,680.00"},
                               {u"陈杰 杨静", u"13698765432", u"宫廷写真", u"8,880.00"},
                               {u"赵磊 黄敏", u"13566667777", u"儿童摄影", u"1,280.00"}};
  // Four records repeated six times, more rows than fit in the height given, so the vertical bar
  // checked at the end is needed.
  for (int i = 0; i < 24; ++i) {
    AddItem(rows[i % 4][0]);
    for (int c = 1; c < 4; ++c) SetText(i, c, rows[i % 4][c]);
  }
  HWND hdr = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  HDITEMW hi{};
  hi.mask = HDI_FORMAT;
  SendMessageW(hdr, HDM_GETITEMW, 3, reinterpret_cast<LPARAM>(&hi));
  // The format is read first and the arrow added to it; writing the flag alone would drop the
  // column's alignment.
  hi.fmt |= HDF_SORTDOWN;
  SendMessageW(hdr, HDM_SETITEMW, 3, reinterpret_cast<LPARAM>(&hi));
  // Selects the row and also gives the list the focus, on which the highlight colour of a selected
  // row depends.
  ClickItem(1);
  LVITEMW st{};
  st.stateMask = LVIS_STATEIMAGEMASK;
  // The check box is a state image: 1 is the empty box, 2 the ticked one.
  st.state = INDEXTOSTATEIMAGEMASK(2);
  SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&st));
  wmtest::Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("listview.png"));
  // The selected row is in the highlight colour; the rows around it are not.
  RECT sel = ItemRect(1);
  // The first three columns end at 150 + 120 + 120 = 390, so x 400 is in the fourth. Finding the
  // highlight there shows that the whole row is coloured, not just its label.
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Pixel(400, sel.top + 3));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), Pixel(400, ItemRect(3).top + 3));
  // The vertical bar is there and was painted with the frame.
  SCROLLBARINFO sbi{sizeof(sbi)};
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

}  // namespace
