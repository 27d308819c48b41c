// The print list's preview on a 72-dpi file printer (a point is a pixel of
// the page surface) with a printable area of 595 x 810 points: pagination,
// the ruled table and its column widths, the totals line, zoom, pages,
// dragging, closing without output, and the screen at 70 %, 150 % and on
// page 2.
#include "reports/print_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/columns.h"
#include "app/tests/test_list.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/print/tests/print_test_support.h"
#include "platform/user/display_port.h"
#include "reports/print_list.h"
#include "reports/tests/print_order_test_support.h"

namespace {

// Presses a key in the print dialog once its modal loop runs.
void Answer(UINT vk) {
  printordertest::WhenModal([vk] { printordertest::PressKey(vk); });
}

const char kSheet[] = "sheet";
const COLORREF kWhite = RGB(255, 255, 255);

class PrintView : public printtest::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    FillCustomerColumns();
    FillCardColumns();
    Declare(kSheet, 72, 0, "");
    DeclarePaper(kSheet, "210", "285.75");
    WriteProfileStringA("windows", "device", "sheet,winspool,FILE:");
    InitCommonControls();
    ASSERT_TRUE(list_.Create(dlg_printdata::IDD));
  }
  void TearDown() override {
    list_.DestroyWindow();
    FillCustomerColumns();
    FillCardColumns();
    PrintFixture::TearDown();
  }
  // Sends n rows of `table` to the print list; cell(row, entry) is the text
  // of a shown entry's column.
  void Send(ColumnDef* table, int count, int n, std::function<std::string(int, int)> cell) {
    int shown = 0;
    for (int e = 1; e < count; ++e) shown += table[e].bShown ? 1 : 0;
    TestList source(1 + shown);
    for (int r = 0; r < n; ++r) {
      source.InsertItem(r, std::to_string(r + 1).c_str());
      for (int e = 1, c = 1; e < count; ++e)
        if (table[e].bShown) source.SetItemText(r, c++, cell(r, e).c_str());
    }
    for (int r = 0; r < n; ++r) source.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    list_.AddSelectedRows(&source, table, count);
  }
  // Opens the preview with the default printer from the print dialog.
  void Open(PRINT_VIEW& view) {
    Answer(VK_RETURN);
    ASSERT_TRUE(view.Create(PRINT_VIEW::IDD));
    ASSERT_TRUE(view.m_dcPage.GetSafeHdc() != nullptr);
    view.UpdateWindow();
  }
  static void Close(PRINT_VIEW& view) {
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (view.GetSafeHwnd()) view.DestroyWindow();
  }
  static void Choose(PRINT_VIEW& view, CComboBox& box, int id, const char* text) {
    box.SelectString(-1, text);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
    view.UpdateWindow();
  }
  static void Click(PRINT_VIEW& view, int id) {
    view.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(view.GetDlgItem(id)->m_hWnd));
    view.UpdateWindow();
  }
  static bool Ink(PRINT_VIEW& view, int x, int y) { return view.m_dcPage.GetPixel(x, y) != kWhite; }
  // Dark pixels of the page surface in a rectangle.
  static int InkIn(PRINT_VIEW& view, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Ink(view, x, y);
    return n;
  }
  static CSize ZoomSize(PRINT_VIEW& view) {
    BITMAP bm{};
    view.m_bmpZoom.GetBitmap(&bm);
    return CSize(bm.bmWidth, bm.bmHeight);
  }
  // The screen's colour at a point of the view's client area, the screen
  // composed anew.
  static COLORREF Shown(PRINT_VIEW& view, int x, int y) {
    platform::display::InvalidateScreen(RECT{0, 0, 4096, 4096});
    platform::display::ComposeScreen();
    CPoint at(x, y);
    view.ClientToScreen(&at);
    auto screen = platform::ScreenSurface();
    return screen->ToColor(screen->Get(at.x, at.y));
  }
  bool NoOutput() { return std::filesystem::is_empty(root_ + "/out") && cups().jobs.empty(); }

  dlg_printdata list_;
};

TEST(PrintViewRows, RowsPerPageNeverFallBelowOne) {
  struct Case {
    int height;
    bool totals;
    int rows;
  } cases[] = {
      {810, false, 51}, {810, true, 50}, {842, false, 53}, {90, false, 3},
      {75, false, 2},   {75, true, 1},   {60, false, 1},   {50, false, 1}, {50, true, 1}, {0, true, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PRINT_VIEW::RowsPerPage(c.height, c.totals), c.rows) << c.height;
}

TEST_F(PrintView, PagesOfTheListAndTheGridOfAPage) {
  Send(g_ColCustomer, kColCustomerCount, 120, [](int r, int) { return std::to_string(r); });
  PRINT_VIEW view;
  Open(view);
  EXPECT_EQ(view.m_nPageWidth, 595);
  EXPECT_EQ(view.m_nPageHeight, 810);
  EXPECT_EQ(view.m_nRowsPerPage, 51);
  EXPECT_EQ(view.m_nPageCount, 3);
  ASSERT_EQ(view.m_pageBox.GetCount(), 3);
  CString text;
  view.m_pageBox.GetLBText(2, text);
  EXPECT_STREQ(text, "003");
  EXPECT_EQ(view.m_pageBox.GetCurSel(), 0);
  EXPECT_EQ(view.m_bDirty, 0);  // drawn by the first paint
  // The title above the table; the rules at 20, 35, ..., 800 from 10 to 585.
  EXPECT_GT(InkIn(view, 200, 0, 400, 20), 0);
  for (int y : {20, 35, 785, 800}) EXPECT_TRUE(Ink(view, 300, y)) << y;
  EXPECT_FALSE(Ink(view, 5, 20));
  EXPECT_FALSE(Ink(view, 590, 20));
  EXPECT_TRUE(Ink(view, 585, 400));
  EXPECT_EQ(InkIn(view, 0, 801, 595, 810), 0);
  // Page 3 holds the last 18 rows; the grid keeps its 51.
  Choose(view, view.m_pageBox, IDC_PRINTVIEW_PAGE, "003");
  EXPECT_EQ(view.m_nPageIndex, 2);
  const int firstCell = 12, cellEnd = 10 + 7 * 8;  // inside the first printed column
  EXPECT_GT(InkIn(view, firstCell, 35 + 15 * 17 + 2, cellEnd - 2, 35 + 15 * 18 - 1), 0);
  EXPECT_EQ(InkIn(view, firstCell, 35 + 15 * 18 + 2, cellEnd - 2, 35 + 15 * 19 - 1), 0);
  EXPECT_TRUE(Ink(view, 300, 800));
  // Totals: one row less a page, back to the first page.
  view.m_totalsBox.SetCheck(BST_CHECKED);
  Click(view, IDC_PRINTVIEW_TOTALS);
  EXPECT_EQ(view.m_nRowsPerPage, 50);
  EXPECT_EQ(view.m_nPageCount, 3);
  EXPECT_EQ(view.m_nPageIndex, 0);
  Close(view);
  EXPECT_TRUE(NoOutput());
}

TEST_F(PrintView, AnEmptyListGivesTheTitleAndAnEmptyGrid) {
  PRINT_VIEW view;
  Open(view);
  EXPECT_EQ(view.m_nPageCount, 0);
  EXPECT_EQ(view.m_pageBox.GetCount(), 0);
  EXPECT_GT(InkIn(view, 200, 0, 400, 20), 0);
  EXPECT_TRUE(Ink(view, 300, 800));
  EXPECT_TRUE(Ink(view, 10, 400));
  EXPECT_TRUE(Ink(view, 585, 400));
  EXPECT_EQ(InkIn(view, 12, 36, 583, 50) + InkIn(view, 12, 51, 583, 65), 0);  // no captions, no rows
  Close(view);
  EXPECT_TRUE(NoOutput());
}

// Columns are 7 points per byte of their longest text or caption; the last
// ends at the right border. A card list has no money field: no totals box.
TEST_F(PrintView, ColumnWidthsFollowTheLongestTextAndCardsHaveNoTotals) {
  Send(g_ColCard, kColCardCount, 3, [](int r, int e) { return e == 1 && r == 1 ? std::string(20, 'x') : "a"; });
  PRINT_VIEW view;
  Open(view);
  CListCtrl& list = list_.m_list;
  int x = 10;
  const int columns = list.GetHeaderCtrl()->GetItemCount();
  ASSERT_GT(columns, 3);
  for (int c = 1; c < columns; ++c) {
    EXPECT_TRUE(Ink(view, x, 400)) << c << " at " << x;
    if (x + 1 != 585) {
      EXPECT_FALSE(Ink(view, x + 1, 400)) << c;
    }
    char caption[64] = {};
    LVCOLUMN info{};
    info.mask = LVCF_TEXT;
    info.pszText = caption;
    info.cchTextMax = sizeof caption;
    list.GetColumn(c, &info);
    int longest = static_cast<int>(std::strlen(caption));
    if (c == 1) longest = std::max(longest, 20);
    x += 7 * std::max(longest, 1);
  }
  EXPECT_TRUE(Ink(view, 585, 400));
  EXPECT_FALSE(view.m_totalsBox.IsWindowVisible());
  Close(view);
}

TEST_F(PrintView, TheDepositAloneGivesOnlyThePaidTotalOfThePage) {
  for (int e = 1; e < kColCustomerCount; ++e) {
    const std::string field = g_ColCustomer[e].szField;
    // Only two columns and the deposit shown.
    g_ColCustomer[e].bShown = field == "客户编号" || field == "先生姓名" || field == "订金";
  }
  Send(g_ColCustomer, kColCustomerCount, 60, [](int r, int e) {
    return std::string(g_ColCustomer[e].szField) == "订金" ? std::to_string(10 * (r + 1)) : std::string("n");
  });
  PRINT_VIEW view;
  Open(view);
  EXPECT_TRUE(view.m_totalsBox.IsWindowVisible());
  view.m_totalsBox.SetCheck(BST_CHECKED);
  Click(view, IDC_PRINTVIEW_TOTALS);
  ASSERT_EQ(view.m_nRowsPerPage, 50);
  // The line below the table (785 to 800), only inside 10 to 110.
  EXPECT_GT(InkIn(view, 10, 786, 110, 800), 0);
  EXPECT_EQ(InkIn(view, 0, 786, 10, 800) + InkIn(view, 110, 786, 595, 800), 0);
  Close(view);
}

TEST_F(PrintView, ZoomChoicesAndButtons) {
  PRINT_VIEW view;
  Open(view);
  EXPECT_EQ(ZoomSize(view).cx, 416);  // 595 x 0.7
  Choose(view, view.m_zoomBox, IDC_PRINTVIEW_ZOOM, "150%");
  EXPECT_EQ(ZoomSize(view).cx, 892);
  EXPECT_EQ(ZoomSize(view).cy, 1215);
  Choose(view, view.m_zoomBox, IDC_PRINTVIEW_ZOOM, "070%");
  EXPECT_EQ(ZoomSize(view).cx, 416);
  for (int i = 0; i < 20; ++i) Click(view, IDC_PRINTVIEW_ZOOM_IN);
  EXPECT_NEAR(view.m_dZoom, 2.0, 1e-6);
  EXPECT_EQ(ZoomSize(view).cx, 1190);
  for (int i = 0; i < 20; ++i) Click(view, IDC_PRINTVIEW_ZOOM_OUT);
  EXPECT_NEAR(view.m_dZoom, 0.5, 1e-6);
  CString text;
  view.m_zoomBox.GetLBText(view.m_zoomBox.GetCurSel(), text);
  EXPECT_STREQ(text, "070%");
  Close(view);
}

TEST_F(PrintView, DraggingMovesThePageOnTheTimerUntilTheButtonIsUp) {
  PRINT_VIEW view;
  Open(view);
  SYSTEMTIME t{2012, 10, 1, 1, 9, 0, 0, 0};
  platform::FakeClock::Enable(t);
  CPoint start(300, 300), moved(260, 250);
  view.ClientToScreen(&start);
  view.ClientToScreen(&moved);
  platform::display::InjectMouseMove(start.x, start.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, start.x, start.y);
  printordertest::Pump();
  platform::display::InjectMouseMove(moved.x, moved.y);
  printordertest::Pump();
  EXPECT_EQ(view.m_nScrollX, 0);  // nothing moves before the timer
  platform::FakeClock::Advance(PRINT_VIEW::kDragPeriodMs);
  printordertest::Pump();
  EXPECT_EQ(view.m_nScrollX, 40);
  EXPECT_EQ(view.m_nScrollY, 50);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, moved.x, moved.y);
  printordertest::Pump();
  platform::FakeClock::Advance(PRINT_VIEW::kDragPeriodMs);
  printordertest::Pump();
  platform::display::InjectMouseMove(start.x, start.y);
  platform::FakeClock::Advance(PRINT_VIEW::kDragPeriodMs);
  printordertest::Pump();
  EXPECT_EQ(view.m_nScrollX, 40);  // the timer went with the button
  Close(view);
  platform::FakeClock::Disable();
}

TEST_F(PrintView, CancellingThePrintDialogEndsThePreviewAtOnce) {
  PRINT_VIEW view;
  Answer(VK_ESCAPE);
  EXPECT_EQ(view.DoModal(), IDCANCEL);
  EXPECT_EQ(view.m_dcPage.GetSafeHdc(), nullptr);
  EXPECT_TRUE(NoOutput());
}

// The print list's button opens the preview, modal; Esc closes it.
TEST_F(PrintView, ThePrintListsButtonOpensThePreview) {
  Send(g_ColCustomer, kColCustomerCount, 2, [](int, int) { return "v"; });
  bool seen = false;
  std::function<void()> closeWhenShown;
  closeWhenShown = [&] {
    HWND preview = ::FindWindowA(nullptr, "打印预览");
    if (!preview) {
      printordertest::WhenModal(closeWhenShown);
      return;
    }
    seen = true;
    ::SendMessageA(preview, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  printordertest::WhenModal([&] {
    printordertest::PressKey(VK_RETURN);
    printordertest::WhenModal(closeWhenShown);
  });
  list_.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(NoOutput());
}

// Without a page surface the preview shows an empty page, not a crash.
class PreviewWithoutSurface : public PRINT_VIEW {
 protected:
  // The page's size (595 x 810 pixels) cannot be made.
  BOOL MakeSurface(CDC& dc, CBitmap& bitmap, int w, int h) override {
    return w == 595 && h == 810 ? FALSE : PRINT_VIEW::MakeSurface(dc, bitmap, w, h);
  }
};

TEST_F(PrintView, AMissingPageSurfaceShowsAnEmptyPage) {
  Send(g_ColCustomer, kColCustomerCount, 5, [](int, int) { return "v"; });
  PreviewWithoutSurface view;
  Answer(VK_RETURN);
  ASSERT_TRUE(view.Create(PRINT_VIEW::IDD));
  view.UpdateWindow();
  EXPECT_EQ(view.m_dcPage.GetSafeHdc(), nullptr);
  EXPECT_EQ(view.m_printer.GetPreviewSurface(), nullptr);
  ASSERT_NE(view.m_dcZoom.GetSafeHdc(), nullptr);
  // The zoom surface is a white page; the window shows it on black.
  EXPECT_EQ(view.m_dcZoom.GetPixel(100, 100), kWhite);
  EXPECT_EQ(Shown(view, 100, PRINT_VIEW::kStripHeight + 100), kWhite);
  EXPECT_EQ(Shown(view, 500, PRINT_VIEW::kStripHeight + 100), RGB(0, 0, 0));
  Close(view);
}

// Below the strip the window shows the zoomed page where it has been
// dragged, pixel for pixel, and black wherever the page is not, with the
// page anywhere from beyond the top left to beyond the bottom right.
TEST_F(PrintView, TheWindowShowsTheZoomedPageWhereItIsDraggedOnBlack) {
  Send(g_ColCustomer, kColCustomerCount, 60, [](int r, int) { return "c" + std::to_string(r); });
  PRINT_VIEW view;
  Open(view);
  CRect client;
  view.GetClientRect(&client);
  const CSize zoom = ZoomSize(view);
  ASSERT_GT(zoom.cx, 100);
  const struct {
    int scrollX, scrollY;
  } scrolls[] = {{0, 0}, {-150, -40}, {60, 90}, {zoom.cx - 30, zoom.cy - 20}, {-client.Width(), 0}, {0, zoom.cy}};
  const int kStep = 7;  // every seventh pixel across and down
  for (const auto& s : scrolls) {
    view.m_nScrollX = s.scrollX;
    view.m_nScrollY = s.scrollY;
    view.Invalidate(FALSE);
    view.UpdateWindow();
    platform::display::InvalidateScreen(RECT{0, 0, 4096, 4096});
    platform::display::ComposeScreen();
    auto screen = platform::ScreenSurface();
    int wrong = 0, onPage = 0;
    for (int y = PRINT_VIEW::kStripHeight; y < client.bottom; y += kStep)
      for (int x = 0; x < client.right; x += kStep) {
        const int px = x + s.scrollX, py = y - PRINT_VIEW::kStripHeight + s.scrollY;
        const bool page = px >= 0 && py >= 0 && px < zoom.cx && py < zoom.cy;
        onPage += page;
        const COLORREF want = page ? view.m_dcZoom.GetPixel(px, py) : RGB(0, 0, 0);
        CPoint at(x, y);
        view.ClientToScreen(&at);
        wrong += screen->ToColor(screen->Get(at.x, at.y)) != want;
      }
    EXPECT_EQ(wrong, 0) << s.scrollX << "," << s.scrollY;
    if (s.scrollX >= 0 && s.scrollX < zoom.cx && s.scrollY < zoom.cy) {
      EXPECT_GT(onPage, 0) << s.scrollX << "," << s.scrollY;
    }
  }
  Close(view);
}

// A preview that holds every page whole, however large.
class WholePagePreview : public PRINT_VIEW {
 protected:
  bool DrawsInBands(int, int) const override { return false; }
};

// The zoom surface's pixels, row after row.
std::vector<uint32_t> ZoomPixels(PRINT_VIEW& view) {
  BITMAP bm{};
  view.m_bmpZoom.GetBitmap(&bm);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  ::GetDIBits(view.m_dcZoom.GetSafeHdc(), static_cast<HBITMAP>(view.m_bmpZoom.GetSafeHandle()), 0,
              bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
  return pixels;
}

// On a 300-dpi printer the page is drawn in bands of the page surface; the
// zoomed page is the same, pixel for pixel, as the whole page scaled at
// once, at every zoom and on every page, totals line included.
TEST_F(PrintView, APageDrawnInBandsZoomsToTheSamePixelsAsTheWholePage) {
  Declare("sheet300", 300, 0, "");
  DeclarePaper("sheet300", "210", "297");
  WriteProfileStringA("windows", "device", "sheet300,winspool,FILE:");
  Send(g_ColCustomer, kColCustomerCount, 70, [](int r, int e) {
    const std::string f = g_ColCustomer[e].szField;
    if (f == "订金") return std::to_string(100 * (r % 7));
    return std::string(g_ColCustomer[e].szCaption).substr(0, 2 + r % 5) + std::to_string(r);
  });
  PRINT_VIEW banded;
  WholePagePreview whole;
  for (PRINT_VIEW* view : {&banded, static_cast<PRINT_VIEW*>(&whole)}) {
    Open(*view);
    view->m_totalsBox.SetCheck(BST_CHECKED);
    Click(*view, IDC_PRINTVIEW_TOTALS);
  }
  ASSERT_TRUE(banded.m_bBanded);
  ASSERT_FALSE(whole.m_bBanded);
  BITMAP band{};
  banded.m_bmpPage.GetBitmap(&band);
  EXPECT_EQ(band.bmHeight, PRINT_VIEW::kBandRows);
  const struct {
    const char* zoom;
    const char* page;
  } views[] = {{"070%", "001"}, {"150%", "001"}, {"050%", "002"}, {"200%", "002"}};
  for (const auto& v : views) {
    for (PRINT_VIEW* view : {&banded, static_cast<PRINT_VIEW*>(&whole)}) {
      Choose(*view, view->m_zoomBox, IDC_PRINTVIEW_ZOOM, v.zoom);
      Choose(*view, view->m_pageBox, IDC_PRINTVIEW_PAGE, v.page);
    }
    const std::vector<uint32_t> a = ZoomPixels(banded), b = ZoomPixels(whole);
    ASSERT_EQ(a.size(), b.size()) << v.zoom;
    size_t differing = 0, ink = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      differing += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
      ink += (b[i] & 0xFFFFFF) != 0xFFFFFF;
    }
    EXPECT_EQ(differing, 0u) << v.zoom << " page " << v.page;
    EXPECT_GT(ink, a.size() / 50) << v.zoom << " page " << v.page;  // a page with its table on it
  }
  Close(banded);
  Close(whole);
  EXPECT_TRUE(NoOutput());
}

// The window at 70 %, at 150 % and on page 2, saved for inspection.
TEST_F(PrintView, TheScreenShowsTheZoomedPages) {
  Send(g_ColCustomer, kColCustomerCount, 80, [](int r, int e) {
    const std::string f = g_ColCustomer[e].szField;
    if (f == "订金") return std::to_string(100 * (r % 7));
    if (f == "客户编号") return std::to_string(1000 + r);
    return std::string(g_ColCustomer[e].szCaption).substr(0, 4);
  });
  PRINT_VIEW view;
  Open(view);
  view.m_totalsBox.SetCheck(BST_CHECKED);
  Click(view, IDC_PRINTVIEW_TOTALS);
  struct Shot {
    const char* zoom;
    const char* page;
    const char* file;
  } shots[] = {{"070%", "001", "print-view-70.png"}, {"150%", "001", "print-view-150.png"},
               {"070%", "002", "print-view-page2.png"}};
  for (const Shot& s : shots) {
    Choose(view, view.m_zoomBox, IDC_PRINTVIEW_ZOOM, s.zoom);
    Choose(view, view.m_pageBox, IDC_PRINTVIEW_PAGE, s.page);
    platform::display::InvalidateScreen(RECT{0, 0, 4096, 4096});
    platform::display::ComposeScreen();
    EXPECT_TRUE(platform::SaveScreenForInspection(s.file));
    // Below the strip: the white page from the left, black right of it.
    const int pageRight = static_cast<int>(595 * view.m_dZoom);
    CPoint inPage(pageRight / 2, PRINT_VIEW::kStripHeight + 5), beside(pageRight + 5, PRINT_VIEW::kStripHeight + 5);
    view.ClientToScreen(&inPage);
    view.ClientToScreen(&beside);
    auto screen = platform::ScreenSurface();
    EXPECT_EQ(screen->ToColor(screen->Get(inPage.x, inPage.y)), kWhite) << s.file;
    CRect client;
    view.GetClientRect(&client);
    if (pageRight + 5 < client.Width()) {
      EXPECT_EQ(screen->ToColor(screen->Get(beside.x, beside.y)), RGB(0, 0, 0)) << s.file;
    }
  }
  Close(view);
  EXPECT_TRUE(NoOutput());
}

}  // namespace
