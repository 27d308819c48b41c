// The order and voucher print dialog: item texts and package lines, the
// page drawn from a format file (checked against text drawn alone), the
// preview's zoom and drag, and printing on the file printer.
#include "reports/print_order_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/buffer_dc.h"
#include "platform/controls/msgbox.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "records/customer_save.h"
#include "reports/tests/print_order_test_support.h"

#ifdef TAMS_HAVE_POPPLER
#include <poppler.h>
#endif

namespace {

using printordertest::PrintOrderFixture;

// The text expected when package lines are left without a place. It is compared whole with the
// recorded message box.
const char kOverflow[] = "有一部分套系内容由于打印位置不足而未被打印。";
const COLORREF kWhite = RGB(255, 255, 255);

// The pixels of a rectangle of a DC.
std::vector<COLORREF> Pixels(HDC dc, const RECT& r, int scale = 1) {
  // Row by row from the top, right and bottom edges excluded, so two lists taken from rectangles
  // of equal size can be compared index by index.
  std::vector<COLORREF> out;
  for (int y = r.top * scale; y < r.bottom * scale; ++y)
    for (int x = r.left * scale; x < r.right * scale; ++x) out.push_back(::GetPixel(dc, x, y));
  return out;
}

int Count(const std::vector<COLORREF>& pixels, bool (*match)(COLORREF)) {
  int n = 0;
  for (COLORREF c : pixels) n += match(c) ? 1 : 0;
  return n;
}

// Anything but pure white counts, blended glyph edges included, so this only tells text from paper
// on a page without a form picture.
bool IsInk(COLORREF c) { return c != kWhite; }
// Thresholds rather than one exact colour, because glyph edges blend with the paper. A pale pink
// edge has too much green and blue to count.
bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 90 && GetBValue(c) < 90; }

class PrintOrder : public PrintOrderFixture {
 protected:
  // A white page of the order size with `text` drawn alone at the position.
  std::vector<COLORREF> Reference(const char* text, const PrintPosition& at, int width, int height) {
    // This dialog gets no window. The page size and one field are set by hand before DrawPage, so
    // nothing but the given text can appear on the page.
    dlg_print_dingdan alone;
    alone.m_nPageWidth = width;
    alone.m_nPageHeight = height;
    alone.m_fields.push_back(at);
    // The item in `at` is replaced by column 0, which carries the text. The columns that the page
    // under test reads keep their values, and only the place and the font of `at` matter.
    alone.m_fields.back().item = 0;
    SetValue(0, text);
    CBufferDC page(nullptr, width, height);
    {
      // The Graphics lives in its own block so that it has let go of the DC before GetPixel reads
      // it.
      Gdiplus::Graphics g(page.GetSafeHdc());
      alone.DrawPage(&g);
    }
    SetValue(0, "");
    RECT r{at.x, at.y, at.x + at.width, at.y + at.height};
    return Pixels(page.GetSafeHdc(), r);
  }
};

TEST_F(PrintOrder, ItemTextsComeFromTheCurrentRecord) {
  g_nPaidThisTime = 1234;
  SetValue(22, "8800");
  SetValue(23, "3000");
  SetValue(17, "2012-10-01");
  SetValue(18, "未填写");
  SetValue(24, "2012-1x");
  SetValue(4, "未选择");
  SetValue(5, "未填写");
  SetValue(3, "小芳");
  // `drawn` is the return value and is separate from the text: a placeholder such as 未填写 or 未选择
  // still returns true but gives empty text, while item 60 returns false. Item -1 is the balance,
  // 8800 - 3000 = 5800, and item -2 is the amount paid this time.
  struct Case {
    int item;
    bool drawn;
    const char* text;
  } cases[] = {
      {-2, true, "1234"},           {-1, true, "5800"},  {-3, true, ""},
      {60, false, ""},              {18, true, ""},      {17, true, "2012年10月1日"},
      {24, true, "2012-1x"},  // an unreadable date prints as it stands
      {4, true, ""},                {5, true, ""},       {3, true, "小芳"},
  };
  for (const Case& c : cases) {
    // Starts with leftover text to show that ItemText overwrites it even where it returns false.
    CString text("stale");
    EXPECT_EQ(dlg_print_dingdan::ItemText(c.item, &text), c.drawn) << c.item;
    EXPECT_STREQ(text.GetString(), c.text) << c.item;
  }
}

TEST_F(PrintOrder, PackageLinesAreTheItemNamesOfThreeFieldPieces) {
  // Pieces end at "<>" and their fields are split at "|". The middle field is the line when there
  // are three. A shorter piece such as "3|x", or an empty one before a "<>", gives an empty line
  // and so still takes up a place. Nothing after the last "<>" means no further line, but "0|a|1"
  // without a closing "<>" still counts.
  struct Case {
    const char* content;
    std::vector<std::string> lines;
  } cases[] = {
      {"0|照片|30<>1|相册|2<>3|x<>", {"照片", "相册", ""}},
      {"0|照片 × 30|未填写<>1|相框|2012-01-02<>", {"照片 × 30", "相框"}},
      {"", {}},
      {"<>0|a|1", {"", "a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const CString& l : dlg_print_dingdan::PackageLines(c.content)) got.push_back(l.GetString());
    EXPECT_EQ(got, c.lines) << c.content;
  }
}

TEST_F(PrintOrder, TheFormatFileGivesTheFieldsInReverseAndThePackagesInFileOrder) {
  // The lines differ on purpose: spaces around the equals sign, a trailing comma, a comment at the
  // end, and a missing font for item 5, which is read as font 0.
  WriteFormat("DING_DAN.ini",
              "[POS]\n3 = 120,80,200,30,0, # bride\n5=10,20,100,30\n6=10,20,100,30,0,\n-1=400,600,150,40,1,\n"
              "[TAOXI]\n1=50,300,300,25,0\n2=50,330,300,25,0\n3=50,360,300,25,0\n");
  dlg_print_dingdan dlg;
  dlg.LoadFormat();
  std::vector<std::vector<int>> fields, packages;
  for (const PrintPosition& p : dlg.m_fields) fields.push_back({p.item, p.x, p.y, p.width, p.height, p.font});
  for (const PrintPosition& p : dlg.m_packages) packages.push_back({p.x, p.y, p.font});
  EXPECT_EQ(fields, (std::vector<std::vector<int>>{
                        {-1, 400, 600, 150, 40, 1}, {6, 10, 20, 100, 30, 0}, {5, 10, 20, 100, 30, 0},
                        {3, 120, 80, 200, 30, 0}}));
  EXPECT_EQ(packages, (std::vector<std::vector<int>>{{50, 300, 0}, {50, 330, 0}, {50, 360, 0}}));
  // The same object loads again, so the lists must be emptied first. Otherwise the four fields and
  // three packages of the order would still be there.
  dlg.m_nMode = dlg_print_dingdan::kModeVoucher;
  dlg.LoadFormat();  // no voucher format: nothing placed
  EXPECT_TRUE(dlg.m_fields.empty());
  EXPECT_TRUE(dlg.m_packages.empty());
}

// Package lines placed one place-height apart keep their font's leading:
// the ink of each line lies in its own place, with blank rows between the
// lines, in a place lower than the font's line spacing as in a higher one.
TEST_F(PrintOrder, PackageLinesKeepTheirFontsLeading) {
  SetValue(21, "0|照片 × 35|未填写<>1|水晶相册 × 1|未填写<>0|放大框画 × 2|未填写<>");
  for (int height : {14, 15, 24}) {
    SCOPED_TRACE(height);
    char format[160];
    // The places touch without a gap: with a height of 14 they start at 300, 314 and 328. Ink that
    // runs over the edge of one place therefore lands in the next.
    std::snprintf(format, sizeof format, "[TAOXI]\n1=50,300,300,%d,0\n2=50,%d,300,%d,0\n3=50,%d,300,%d,0\n", height,
                  300 + height, height, 300 + 2 * height, height);
    WriteFormat("DING_DAN.ini", format);
    dlg_print_dingdan dlg;
    // Create opens the dialog without a modal loop and has already drawn the page when it returns.
    // The test has to destroy the window itself.
    ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
    HDC page = dlg.m_pPage->GetSafeHdc();
    // Each place's rows with ink: its bottom row stays blank.
    for (int place = 0; place < 3; ++place) {
      const int top = 300 + place * height;
      std::vector<bool> inked;
      // One flag for each pixel row of the place, taken from a strip one pixel high and 300 wide.
      for (int y = top; y < top + height; ++y) inked.push_back(Count(Pixels(page, RECT{50, y, 350, y + 1}), IsInk) > 0);
      EXPECT_FALSE(inked.back()) << "place " << place << ": ink in its bottom row";
      // At least half the rows must hold ink, 7 of 14 or 12 of 24, so a line that is cut off or
      // missing cannot pass merely because its bottom row is blank.
      EXPECT_GE(std::count(inked.begin(), inked.end(), true), height / 2) << "place " << place;
    }
    dlg.DestroyWindow();
  }
}

TEST_F(PrintOrder, ThePageIsSizedByTheModeAndShowsTheRecordInItsFonts) {
  // Fields are drawn in the reverse of file order, so item -2, written last, is drawn first and
  // lies beneath item 3 at the same place. Font 7 does not exist.
  WriteFormat("DING_DAN.ini",
              "[POS]\n-1=400,600,150,40,1\n2=100,100,200,30,7\n"
              "# the earlier line stays on top where two overlap\n3=100,200,200,30,0\n-2=100,200,200,30,1\n");
  SetValue(22, "8800");
  SetValue(23, "3000");
  SetValue(2, "王先生");
  SetValue(3, "李小姐");
  g_nPaidThisTime = 77;
  dlg_print_dingdan dlg;
  ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
  EXPECT_EQ(dlg.m_nPageWidth, 793);
  EXPECT_EQ(dlg.m_nPageHeight, 1088);
  CString title;
  dlg.GetWindowText(title);
  EXPECT_STREQ(title.GetString(), "打印订单");
  HDC page = dlg.m_pPage->GetSafeHdc();
  // Each text as drawn alone; an unknown font index draws in font 0.
  PrintPosition balance{400, 600, 150, 40, 1, -1};
  EXPECT_EQ(Pixels(page, RECT{400, 600, 550, 640}), Reference("5800", balance, 793, 1088));
  // The comparison with the reference would also hold if both were drawn in the wrong colour. This
  // shows that font 1 really is red.
  EXPECT_GT(Count(Pixels(page, RECT{400, 600, 550, 640}), IsRed), 20);
  PrintPosition husband{100, 100, 200, 30, 0, 2};
  EXPECT_EQ(Pixels(page, RECT{100, 100, 300, 130}), Reference("王先生", husband, 793, 1088));
  // The bride's black text lies over the red paid amount.
  std::vector<COLORREF> overlap = Pixels(page, RECT{100, 200, 300, 230});
  // Red must still show between the strokes of the bride's name, or the check of the order would
  // prove nothing.
  EXPECT_GT(Count(overlap, IsRed), 0);
  PrintPosition bride{100, 200, 200, 30, 0, 3};
  std::vector<COLORREF> brideAlone = Reference("李小姐", bride, 793, 1088);
  int solid = 0;
  for (size_t i = 0; i < overlap.size(); ++i) {
    // Only solid black pixels are compared. A blended edge pixel takes in the colour beneath it,
    // which is white in the reference but may be red here.
    if (brideAlone[i] == RGB(0, 0, 0)) {
      ++solid;
      ASSERT_EQ(overlap[i], RGB(0, 0, 0)) << i;
    }
  }
  // Some of the bride's ink is solid (the rest blends with the paper), so
  // the order is seen; how much depends on the font's drawing.
  EXPECT_GT(solid, 3);
  dlg.DestroyWindow();

  dlg_print_dingdan voucher;
  // The mode has to be set before Create, which fixes the page size and the title from it. A
  // voucher page is half the height of an order page, 544 against 1088.
  voucher.m_nMode = dlg_print_dingdan::kModeVoucher;
  ASSERT_TRUE(voucher.Create(dlg_print_dingdan::IDD));
  EXPECT_EQ(voucher.m_nPageWidth, 793);
  EXPECT_EQ(voucher.m_nPageHeight, 544);
  voucher.GetWindowText(title);
  EXPECT_STREQ(title.GetString(), "打印凭证");
  voucher.DestroyWindow();
}

TEST_F(PrintOrder, TheBackgroundFillsThePageOfEitherMode) {
  LoadBackgrounds();
  for (int mode : {0, dlg_print_dingdan::kModeVoucher}) {
    dlg_print_dingdan dlg;
    dlg.m_nMode = mode;
    ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
    Gdiplus::Bitmap* picture =
        mode ? root_object_->m_pVoucherBackground : root_object_->m_pOrderBackground;
    HDC page = dlg.m_pPage->GetSafeHdc();
    // The frame's corner and a point of the title, as in the picture.
    for (POINT p : {POINT{30, 100}, POINT{400, 70}, POINT{5, 5}}) {
      Gdiplus::Color c;
      picture->GetPixel(p.x, p.y, &c);
      // A GDI+ colour and a COLORREF order their bytes differently, so the channels are put
      // together again with RGB. The same coordinates serve both sides because the picture lies on
      // the page at its own size from the top left.
      EXPECT_EQ(::GetPixel(page, p.x, p.y), RGB(c.GetR(), c.GetG(), c.GetB())) << mode << " " << p.x << "," << p.y;
    }
    dlg.DestroyWindow();
  }
}

TEST_F(PrintOrder, PackageLinesFillTheirPlacesAndLeftOversAreReported) {
  SetValue(21, "0|照片|30<>1|相册|2<>3|x<>");
  // The content gives three lines, the last of them empty. With three places, two show ink and
  // nothing is left over. With one place, two lines remain and the message is expected.
  struct Case {
    const char* format;
    int inkedPlaces;
    bool reported;
  } cases[] = {
      {"[TAOXI]\n1=50,300,300,25,0\n2=50,330,300,25,0\n3=50,360,300,25,0\n", 2, false},
      {"[TAOXI]\n1=50,300,300,25,0\n", 1, true},
  };
  for (const Case& c : cases) {
    WriteFormat("DING_DAN.ini", c.format);
    // Must stand before Create, because the message about left-over lines comes up while the
    // dialog is being created.
    platform::MessageBoxRecorder boxes;
    dlg_print_dingdan dlg;
    ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
    int inked = 0;
    // The places are 25 high and start 30 apart, at 300, 330 and 360. Each adds one if it holds
    // any ink, however much.
    for (int place = 0; place < 3; ++place)
      inked += Count(Pixels(dlg.m_pPage->GetSafeHdc(), RECT{50, 300 + 30 * place, 350, 325 + 30 * place}), IsInk) > 0;
    EXPECT_EQ(inked, c.inkedPlaces) << c.format;
    // One message for the whole page, although two lines are left over in the second case.
    ASSERT_EQ(boxes.Calls().size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(boxes.Calls()[0].text, kOverflow);
    }
    dlg.DestroyWindow();
  }
  // An empty package content: no lines and no message.
  SetValue(21, "");
  platform::MessageBoxRecorder boxes;
  dlg_print_dingdan dlg;
  ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
  EXPECT_TRUE(boxes.Calls().empty());
  dlg.DestroyWindow();
}

TEST_F(PrintOrder, TheZoomBoxScalesThePreviewAndAChangeReturnsToTheTopLeft) {
  LoadBackgrounds();
  dlg_print_dingdan dlg;
  ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
  ASSERT_EQ(dlg.m_zoom.GetCount(), 4);
  CString text;
  for (int i = 0; i < 4; ++i) {
    dlg.m_zoom.GetLBText(i, text);
    EXPECT_STREQ(text.GetString(), (std::to_string(25 * (i + 1)) + "%").c_str());
  }
  // Index 2 is 75 %, the zoom the dialog opens with.
  EXPECT_EQ(dlg.m_zoom.GetCurSel(), 2);
  // Fetched once and read again after the zoom changes, so the test relies on the preview being
  // redrawn into this same DC.
  HDC view = dlg.m_pView->GetSafeHdc();
  // At 75 % the page ends at 594 (793 x 0.75); black beyond it.
  EXPECT_NE(::GetPixel(view, 590, 10), RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(view, 600, 10), RGB(0, 0, 0));
  // Stands in for an earlier drag, so that the reset has something to undo.
  dlg.m_nOffsetX = 40;
  dlg.m_nOffsetY = 30;
  dlg.m_zoom.SetCurSel(0);
  // SetCurSel does not send CBN_SELCHANGE to the parent, so the notification is sent by hand.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DINGDAN_ZOOM, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(dlg.m_zoom.GetSafeHwnd()));
  EXPECT_EQ(dlg.m_nOffsetX, 0);
  EXPECT_EQ(dlg.m_nOffsetY, 0);
  EXPECT_NE(::GetPixel(view, 190, 10), RGB(0, 0, 0));  // 793 x 0.25 = 198
  EXPECT_EQ(::GetPixel(view, 205, 10), RGB(0, 0, 0));
  dlg.DestroyWindow();
}

TEST_F(PrintOrder, DraggingMovesThePreviewOnTheTimerUntilTheButtonIsUp) {
  SYSTEMTIME t{2012, 10, 1, 1, 9, 0, 0, 0};
  // With the fake clock the drag timer runs only when the test advances the time. The third value
  // of the SYSTEMTIME is the weekday, the fourth the day of the month.
  platform::FakeClock::Enable(t);
  dlg_print_dingdan dlg;
  ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
  dlg.ShowWindow(SW_SHOW);
  printordertest::Pump();
  CPoint start(300, 300), moved(330, 350);
  // Injected mouse events take screen coordinates. The distance between the two points stays (30,
  // 50) after the conversion.
  dlg.ClientToScreen(&start);
  dlg.ClientToScreen(&moved);
  platform::display::InjectMouseMove(start.x, start.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, start.x, start.y);
  // The press is handled before the pointer moves on. Otherwise the drag might not start from the
  // first point.
  printordertest::Pump();
  platform::display::InjectMouseMove(moved.x, moved.y);
  printordertest::Pump();
  EXPECT_EQ(dlg.m_nOffsetX, 0);  // nothing moves before the timer
  platform::FakeClock::Advance(dlg_print_dingdan::kDragPeriodMs);
  printordertest::Pump();
  EXPECT_EQ(dlg.m_nOffsetX, 30);
  EXPECT_EQ(dlg.m_nOffsetY, 50);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, moved.x, moved.y);
  printordertest::Pump();
  platform::FakeClock::Advance(dlg_print_dingdan::kDragPeriodMs);
  printordertest::Pump();
  // The pointer goes back to where the drag began. A timer still running would carry the offset
  // away from 30.
  platform::display::InjectMouseMove(start.x, start.y);
  platform::FakeClock::Advance(dlg_print_dingdan::kDragPeriodMs);
  printordertest::Pump();
  EXPECT_EQ(dlg.m_nOffsetX, 30);  // the timer is gone with the button
  dlg.DestroyWindow();
  // Gives the real clock back to later tests, whose modal scripts wait on a timer.
  platform::FakeClock::Disable();
}

// The program's own forms, a whole record on each, as the window shows them.
TEST_F(PrintOrder, TheScreenShowsTheFormsFilledIn) {
  LoadBackgrounds();
  const char* values[][2] = {{"1", "000000042"}, {"2", "王先生"},   {"3", "李小姐"},      {"14", "13800000001"},
                             {"15", "13900000002"}, {"16", "2012-10-01"}, {"17", "2012-10-20"}, {"20", "金典套系"},
                             {"21", "0|照片 × 30|未填写<>1|水晶相册|未填写<>2|放大照|未填写<>"},
                             {"22", "8800"},        {"23", "3000"},       {"7", "老陈"},       {"5", "小美"}};
  // The column numbers are kept as text so that each pair fits one string array, and atoi turns
  // them back into indexes.
  for (auto& v : values) SetValue(std::atoi(v[0]), v[1]);
  g_nPaidThisTime = 3000;
  struct Case {
    int mode;
    const char* format;
    const char* shot;
    POINT red;  // the red amount (balance or paid now) on the page
  } cases[] = {
      {0, "DING_DAN.ini", "print-order-preview.png", {170, 512}},
      {dlg_print_dingdan::kModeVoucher, "PING_ZHENG.ini", "print-voucher-preview.png", {170, 372}},
  };
  for (const Case& c : cases) {
    // The dialog reads its format from the test's program folder, so the shipped file is copied
    // there, in binary mode to keep its bytes unchanged.
    std::ifstream shipped(std::string(TAMS_DATA_DIR) + "/P_FMT/" + c.format, std::ios::binary);
    std::stringstream text;
    text << shipped.rdbuf();
    WriteFormat(c.format, text.str());
    dlg_print_dingdan dlg;
    dlg.m_nMode = c.mode;
    ASSERT_TRUE(dlg.Create(dlg_print_dingdan::IDD));
    dlg.ShowWindow(SW_SHOW);
    // Index 3 is 100 %, where a page pixel is a screen pixel. The red amount is then found by
    // adding only the strip's height and the window's position.
    dlg.m_zoom.SetCurSel(3);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DINGDAN_ZOOM, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dlg.m_zoom.GetSafeHwnd()));
    dlg.UpdateWindow();
    // The pixels below are read from the composed screen, not from the dialog's own DC, so the
    // whole screen is marked dirty and composed first.
    platform::display::InvalidateScreen(RECT{0, 0, 4096, 4096});
    platform::display::ComposeScreen();
    EXPECT_TRUE(platform::SaveScreenForInspection(c.shot));
    // The preview lies below the strip, at 100 %.
    CPoint at(c.red.x, c.red.y + dlg_print_dingdan::kStripHeight);
    dlg.ClientToScreen(&at);
    auto screen = platform::ScreenSurface();
    int red = 0;
    for (int y = at.y; y < at.y + 24; ++y)
      for (int x = at.x; x < at.x + 80; ++x) red += IsRed(screen->ToColor(screen->Get(x, y)));
    EXPECT_GT(red, 20) << c.shot;
    dlg.DestroyWindow();
  }
}

// ---- printing ----

class PrintOrderPrinting : public PrintOrderFixture {
 protected:
  void SetUp() override {
    // The base comes first: it makes the P_FMT folder and the application root that the next two
    // calls write to.
    PrintOrderFixture::SetUp();
    LoadBackgrounds();
    WriteFormat("DING_DAN.ini", "[POS]\n-1=400,600,150,40,1\n");
    SetValue(22, "8800");
    SetValue(23, "3000");
  }
  // Opens the dialog and presses 打印; `answer` handles the print dialog.
  INT_PTR PrintWith(UINT answer, std::vector<std::string>* boxes = nullptr, bool* stayedOpen = nullptr) {
    platform::MessageBoxRecorder recorder;
    dlg_print_dingdan dlg;
    // Two steps are nested. The outer one runs inside the loop of DoModal and arms the inner one
    // before sending IDOK, because SendMessage does not return until the print dialog has closed.
    // WhenModal holds one pending step but empties that slot before running it, so arming another
    // from within is allowed.
    printordertest::WhenModal([&dlg, answer, stayedOpen] {
      printordertest::WhenModal([answer] { printordertest::PressKey(answer); });
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      // Visibility is asked as well as existence, since EndDialog hides a modal dialog at once but
      // its window lasts until DoModal finishes.
      if (stayedOpen) *stayedOpen = ::IsWindow(dlg.GetSafeHwnd()) && ::IsWindowVisible(dlg.GetSafeHwnd());
      // Ends a dialog that stayed open, without which DoModal would not return. This happens only
      // if the caller passed `stayedOpen`, so a caller that leaves it out must expect the printing
      // to succeed.
      if (::IsWindow(dlg.GetSafeHwnd()) && stayedOpen && *stayedOpen) dlg.EndDialog(IDCANCEL);
    });
    INT_PTR result = dlg.DoModal();
    if (boxes)
      for (const auto& call : recorder.Calls()) boxes->push_back(call.text);
    return result;
  }
};

TEST_F(PrintOrderPrinting, PrintWritesOnePdfPageOfTheFormScaledToThePrinter) {
  ASSERT_EQ(PrintWith(VK_RETURN), IDOK);
  std::string pdf = Out("Lumora-Velvetline Print.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  auto pages = platform::print::LastJobPages();
  ASSERT_EQ(pages.size(), 1u);
  const platform::Surface& page = *pages[0];
  // A4 at 300 dpi. One hundredth of an inch is 3 pixels, so positions on the form are multiplied
  // by 3 below.
  ASSERT_EQ(page.width, 2480);
  ASSERT_EQ(page.height, 3508);
  // The form covers 793 x 1088 hundredths of an inch: 2379 x 3264 pixels.
  auto at = [&page](int x, int y) { return page.ToColor(page.Get(x, y)); };
  EXPECT_NE(at(30 * 3 + 1, 2000), kWhite);      // the frame's left line
  EXPECT_EQ(at(2379 + 5, 2000), kWhite);        // right of the form: paper
  EXPECT_EQ(at(1000, 3264 + 5), kWhite);        // below it
  int red = 0, redOutside = 0;
  // Scans a margin around the balance field as well. The field at 400,600 of 150 x 40 becomes x
  // 1200 to 1650 and y 1800 to 1920. Red outside it would mean a wrong offset or scale.
  for (int y = 1700; y < 2000; ++y)
    for (int x = 1100; x < 1750; ++x) {
      bool inside = x >= 1200 && x < 1650 && y >= 1800 && y < 1920;
      bool r = IsRed(at(x, y));
      (inside ? red : redOutside) += r ? 1 : 0;
    }
  EXPECT_GT(red, 200);
  EXPECT_EQ(redOutside, 0);
  if (const char* dir = std::getenv("TAMS_SCREENSHOT_DIR"))
    platform::SaveSurfacePng(page, (std::string(dir) + "/print-order-page.png").c_str());
#ifdef TAMS_HAVE_POPPLER
  // The PDF rendered back at 300 dpi shows the same red inside the rectangle.
  std::string uri = "file://" + pdf;
  PopplerDocument* doc = poppler_document_new_from_file(uri.c_str(), nullptr, nullptr);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(poppler_document_get_n_pages(doc), 1);
  PopplerPage* p = poppler_document_get_page(doc, 0);
  // PDF units are 72 to the inch, so this factor puts the rendered page on the same 2480 x 3508
  // grid as the printer's page.
  const double scale = 300.0 / 72.0;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2480, 3508);
  cairo_t* cr = cairo_create(img);
  // A new cairo image is black and the PDF need not paint its paper, so white goes down before the
  // page is rendered.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  poppler_page_render(p, cr);
  cairo_destroy(cr);
  // Drawing must be flushed before the image memory is read directly.
  cairo_surface_flush(img);
  const unsigned char* data = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  int back = 0;
  for (int y = 1800; y < 1920; ++y)
    for (int x = 1200; x < 1650; ++x) {
      // The stride counts bytes, so the row is found before the cast. Each RGB24 pixel is a 32-bit
      // word with red in bits 16 to 23.
      uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      back += ((v >> 16) & 0xFF) > 200 && ((v >> 8) & 0xFF) < 90 && (v & 0xFF) < 90;
    }
  // Half the count is enough, as another renderer may blend the glyph edges differently.
  EXPECT_GT(back, red / 2);
  cairo_surface_destroy(img);
  g_object_unref(p);
  g_object_unref(doc);
#endif
}

TEST_F(PrintOrderPrinting, ACancelledPrintDialogPrintsNothingAndKeepsTheDialogOpen) {
  bool open = false;
  // IDCANCEL comes from the helper's own EndDialog, so `open` is what shows that the dialog
  // survived the cancelled printing.
  EXPECT_EQ(PrintWith(VK_ESCAPE, nullptr, &open), IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/out"));
}

TEST_F(PrintOrderPrinting, APrinterThatRefusesTheDocumentIsReported) {
  // An ordinary file is given as the print folder, so no document can be created beneath it.
  std::string plain = root_ + "/plain";
  std::ofstream(plain) << "x";
  setenv("TAMS_PRINT_DIR", plain.c_str(), 1);
  std::vector<std::string> boxes;
  bool open = false;
  // The print dialog is accepted this time, and the failure comes only when the document is
  // started.
  EXPECT_EQ(PrintWith(VK_RETURN, &boxes, &open), IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_EQ(boxes, (std::vector<std::string>{"打印失败!"}));
}

}  // namespace
