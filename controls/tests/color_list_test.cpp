// The colour list and the customer list as they paint: row backgrounds by
// the row-colour hook (alternating for ZV_List), the highlight for selected
// rows, and cell texts from the cell's left on one line, cut with an
// ellipsis in their cell and after 255 bytes. Painted by the list itself on a dialog, as
// on the pages, and through DrawItem into a memory bitmap.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/color_list_ctrl.h"
#include "controls/zv_list.h"
#include "platform/afx/afx_dialog_template.h"
#include "controls/tests/page_test_support.h"

namespace {

constexpr WORD kListId = 1001;
constexpr int kListW = 420, kListH = 300;

// A ZV_List that counts the rows it was asked to colour.
class CountingList : public ZV_List {
 public:
  Gdiplus::Color GetRowColor(int nRow) override {
    ++asked[nRow];
    return ZV_List::GetRowColor(nRow);
  }
  std::map<int, int> asked;
};

COLORREF ArgbToRgb(Gdiplus::ARGB c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

bool IsInk(COLORREF c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; }

// A page with a plain report list, as the templates declare it.
class ColorListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    static platform::AfxDlgTemplateBuilder* t = [] {
      auto* b = new platform::AfxDlgTemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 220, "");
      b->AddItem(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 0, 280, 200, kListId,
                 "SysListView32", "");
      return b;
    }();
    ASSERT_TRUE(page_.CreateIndirect(t->Get(), nullptr));
    page_.MoveWindow(20, 20, kListW + 20, kListH + 20);
    page_.GetDlgItem(kListId)->MoveWindow(0, 0, kListW, kListH);
  }
  void TearDown() override { page_.DestroyWindow(); }

  // Subclasses the template's list with `list`, which then draws itself.
  void Attach(ColorCListCtrlCl& list) { ASSERT_TRUE(list.SubclassDlgItem(kListId, &page_)); }

  static COLORREF At(CWnd& w, int x, int y) {
    HDC dc = ::GetDC(w.m_hWnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w.m_hWnd, dc);
    return c;
  }
  static CRect Row(CListCtrl& list, int row) {
    CRect r;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    return r;
  }

  CDialog page_;
};

// Draws one row through DrawItem into a bitmap of the list's size, over a
// blue that the row must cover.
class RowCanvas {
 public:
  explicit RowCanvas(int width = kListW) : width_(width) {
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, width, kListH);
    old_ = ::SelectObject(dc_, bitmap_);
    ::ReleaseDC(nullptr, screen);
  }
  ~RowCanvas() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  void Draw(ColorCListCtrlCl& list, int row, const RECT& item, UINT state = 0) {
    RECT all{0, 0, width_, kListH};
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(dc_, &all, blue);
    ::DeleteObject(blue);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = kListId;
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = list.m_hWnd;
    dis.hDC = dc_;
    dis.rcItem = item;
    list.DrawItem(&dis);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
  // The pixels of a rectangle, row by row.
  std::vector<COLORREF> Block(const RECT& r) const {
    std::vector<COLORREF> v;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) v.push_back(At(x, y));
    return v;
  }
  // The box of ink pixels in a rectangle (empty when none).
  CRect Ink(const RECT& r) const {
    CRect box(r.right, r.bottom, r.left, r.top);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (IsInk(At(x, y))) box |= CRect(x, y, x + 1, y + 1);
    return box;
  }

 private:
  int width_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(ColorListTest, SubclassingMakesTheListOwnerDrawn) {
  ZV_List list;
  EXPECT_EQ(page_.GetDlgItem(kListId)->GetStyle() & LVS_OWNERDRAWFIXED, 0u);
  Attach(list);
  EXPECT_EQ(list.GetStyle() & LVS_OWNERDRAWFIXED, static_cast<DWORD>(LVS_OWNERDRAWFIXED));
  EXPECT_EQ(list.m_nRowHeight, 0);
}

TEST_F(ColorListTest, RowsAlternateAndTheSelectedRowShowsTheHighlight) {
  CountingList list;
  Attach(list);
  list.InsertColumn(0, "先生姓名", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "小姐姓名", LVCFMT_LEFT, 120);
  const char* const names[] = {"张三", "李四", "王五", "赵六", "钱七"};
  for (int r = 0; r < 5; ++r) {
    list.InsertItem(r, names[r]);
    list.SetItemText(r, 1, "小红");
  }
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  list.asked.clear();
  list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  for (int r = 0; r < 5; ++r) {
    CRect row = Row(list, r);
    // At the right end of the second column no text is drawn: the
    // background alone.
    const COLORREF c = At(list, row.right - 5, (row.top + row.bottom) / 2);
    if (r == 2)
      EXPECT_EQ(c, highlight) << "row " << r;
    else
      EXPECT_EQ(c, ArgbToRgb(r % 2 ? kZvListOddRow : kZvListEvenRow)) << "row " << r;
  }
  EXPECT_EQ(list.asked.count(2), 0u);
  EXPECT_EQ(list.asked[0], 1);
  EXPECT_EQ(list.asked[3], 1);
  // The selected row's text in the highlight text colour (white), the
  // others' in black.
  const COLORREF text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  bool highlightText = false, blackText = false;
  CRect selected = Row(list, 2), plain = Row(list, 3);
  for (int x = selected.left; x < 120; ++x) {
    for (int y = selected.top; y < selected.bottom; ++y) {
      const COLORREF c = At(list, x, y);
      highlightText |= GetRValue(c) > GetRValue(text) - 48 && GetBValue(c) > GetBValue(text) - 48;
    }
    for (int y = plain.top; y < plain.bottom; ++y) blackText |= IsInk(At(list, x, y));
  }
  EXPECT_TRUE(highlightText);
  EXPECT_TRUE(blackText);
  pagetest::SaveScreen("zv_list_rows.png");
}

TEST_F(ColorListTest, WithoutColumnsOnlyTheBackgroundIsPainted) {
  ZV_List list;
  Attach(list);
  list.InsertItem(0, "看不见");
  list.InsertItem(1, "看不见");
  RowCanvas canvas;
  const RECT item{0, 20, 200, 40};
  canvas.Draw(list, 1, item);
  for (int y = item.top; y < item.bottom; ++y)
    for (int x = item.left; x < item.right; ++x) ASSERT_EQ(canvas.At(x, y), ArgbToRgb(kZvListOddRow));
  EXPECT_EQ(canvas.At(200, 30), RGB(0, 0, 255));  // nothing outside the row
}

TEST_F(ColorListTest, CellTextsStartLeftStayOnOneLineCutWithAnEllipsisAndStopAt255Bytes) {
  ZV_List list;
  list.m_nRowHeight = 200;  // room for several lines
  Attach(list);
  list.InsertColumn(0, "文字", LVCFMT_LEFT, 300);
  list.InsertColumn(1, "靠右", LVCFMT_RIGHT, 100);
  list.InsertItem(0, "");
  list.SetItemText(0, 1, "ab");
  CRect row = Row(list, 0);
  EXPECT_EQ(row.Height(), 200);  // the row height the list was told
  CRect cell, right;
  ASSERT_TRUE(list.GetSubItemRect(0, 0, LVIR_LABEL, cell));
  ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_LABEL, right));
  RowCanvas canvas;

  // A right-aligned column still shows its text from the left.
  canvas.Draw(list, 0, row);
  CRect ink = canvas.Ink(right);
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_LT(ink.left, right.left + 10);

  // 300 bytes of words: one line inside the 300-pixel cell, nothing in the
  // next column, and the line ends in the ellipsis's three low dots.
  std::string words = "x";
  for (int i = 0; i < 60; ++i) words += "abcd ";
  words.resize(300);
  list.SetItemText(0, 1, "");
  list.SetItemText(0, 0, words.c_str());
  canvas.Draw(list, 0, row);
  ink = canvas.Ink(cell);
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_LT(ink.Height(), 16);  // one line
  EXPECT_LE(ink.right, cell.right);
  EXPECT_TRUE(canvas.Ink(right).IsRectEmpty());
  const CRect tail(ink.right - 12, ink.top, ink.right, ink.bottom);
  const CRect dots = canvas.Ink(tail);
  EXPECT_LE(dots.Height(), 3);
  EXPECT_GE(dots.top, ink.bottom - 4);

  // In a cell wide enough for them all, only the first 255 bytes are
  // drawn: the rest changes nothing, the 255th does.
  constexpr int kWide = 2400;
  list.SetColumnWidth(0, kWide);
  ASSERT_TRUE(list.GetSubItemRect(0, 0, LVIR_LABEL, cell));
  row = Row(list, 0);
  RowCanvas wide(kWide + 100);
  std::string letters(280, 'x');
  letters[254] = 'w';
  const CRect line(cell.left, cell.top, cell.right, cell.top + 16);  // the one line of text
  list.SetItemText(0, 0, letters.c_str());
  wide.Draw(list, 0, row);
  const std::vector<COLORREF> full = wide.Block(line);
  list.SetItemText(0, 0, letters.substr(0, 255).c_str());
  wide.Draw(list, 0, row);
  EXPECT_EQ(wide.Block(line), full);
  list.SetItemText(0, 0, letters.substr(0, 254).c_str());
  wide.Draw(list, 0, row);
  EXPECT_NE(wide.Block(line), full);
}

TEST_F(ColorListTest, AZeroWideColumnShowsNothing) {
  ZV_List list;
  Attach(list);
  list.InsertColumn(0, "ID", LVCFMT_LEFT, 0);  // the hidden key column of the pages
  list.InsertColumn(1, "先生姓名", LVCFMT_LEFT, 100);
  list.InsertItem(0, "12345678");
  RowCanvas canvas;
  CRect row = Row(list, 0), name;
  ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_LABEL, name));
  canvas.Draw(list, 0, row);
  EXPECT_TRUE(canvas.Ink(row).IsRectEmpty());
  list.SetItemText(0, 1, "张三");
  canvas.Draw(list, 0, row);
  EXPECT_FALSE(canvas.Ink(name).IsRectEmpty());
}

TEST_F(ColorListTest, LongTextIsClippedAtTheBottomOfItsRow) {
  ZV_List list;
  Attach(list);
  list.InsertColumn(0, "文字", LVCFMT_LEFT, 60);
  std::string words;
  for (int i = 0; i < 20; ++i) words += "wxyz ";
  list.InsertItem(0, words.c_str());
  list.InsertItem(1, "");
  list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect first = Row(list, 0), second = Row(list, 1);
  bool inkInFirst = false, inkInSecond = false;
  for (int x = first.left; x < 60; ++x) {
    for (int y = first.top; y < first.bottom; ++y) inkInFirst |= IsInk(At(list, x, y));
    for (int y = second.top; y < second.bottom; ++y) inkInSecond |= IsInk(At(list, x, y));
  }
  EXPECT_TRUE(inkInFirst);
  EXPECT_FALSE(inkInSecond);
}

}  // namespace
