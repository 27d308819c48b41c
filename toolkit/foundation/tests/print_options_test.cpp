// Print options, page headers and footers, the default printer's names, the
// printed window's title, the format codes' menu, the printing dialog and
// the abort procedure.
#include "toolkit/foundation/print_options.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/afx/afx_print_info.h"
#include "platform/kernel/clock.h"
#include "platform/locale/locale.h"
#include "platform/print/tests/print_test_support.h"
#include "platform/user/display_port.h"
#include "toolkit/foundation/toolkit_exit.h"

namespace {

// Handles the messages already waiting and returns when the queue is empty, without blocking.
void Pump() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// Injects a press and a release, as a real key stroke has both. The last scan code is for the keys
// that are neither Enter nor Esc, here the down arrow.
void Key(UINT vk) {
  UINT scan = vk == VK_RETURN ? 0x1C : vk == VK_ESCAPE ? 0x01 : 0x50;
  platform::display::InjectKey(vk, scan, true);
  platform::display::InjectKey(vk, scan, false);
}

// Overrides the locale with US English, which measures in inches, so the test needs no change to
// the system's settings.
class InchOptions : public CKTPrintOptions {
 public:
  LCID GetActiveLCID() override { return 0x0409; }
};

TEST(PrintOptions, MarginsInTheLocalesUnits) {
  CKTPrintOptions metric;
  EXPECT_FALSE(metric.IsMarginsMeasureInches());
  // Metric margins count hundredths of a millimetre, so 1000 is 10 mm.
  EXPECT_EQ(metric.m_rcMargins, CRect(1000, 1000, 1000, 1000));
  EXPECT_EQ(metric.GetMarginsHimetric(), CRect(1000, 1000, 1000, 1000));
  // Without a DC there is no resolution to convert with, and the margins come back as zeros.
  EXPECT_EQ(metric.GetMarginsLP(nullptr), CRect(0, 0, 0, 0));
  // On a 96-dpi screen DC in pixels: 10 mm is 38 pixels.
  CClientDC screen(nullptr);
  // 1000 * 96 / 2540 is 37.8, rounded to 38.
  EXPECT_EQ(metric.GetMarginsLP(&screen), CRect(38, 38, 38, 38));

  InchOptions inch;
  EXPECT_TRUE(inch.IsMarginsMeasureInches());
  inch.m_rcMargins.SetRect(500, 500, 500, 500);
  // In inches the margins count thousandths: 500 is half an inch, which is 1270 hundredths of a
  // millimetre.
  EXPECT_EQ(inch.GetMarginsHimetric(), CRect(1270, 1270, 1270, 1270));

  // Set copies margins, flags, header and footer.
  inch.m_bSecondFlag = TRUE;
  inch.GetPageHeader()->m_strFormatString = "&p";
  inch.GetPageFooter()->m_clrColor = RGB(1, 2, 3);
  metric.Set(&inch);
  // A null source must leave everything just copied as it is; the checks below run after both
  // calls.
  metric.Set(nullptr);
  EXPECT_EQ(metric.m_rcMargins, CRect(500, 500, 500, 500));
  EXPECT_TRUE(metric.m_bSecondFlag);
  EXPECT_STREQ(metric.GetPageHeader()->m_strFormatString, "&p");
  EXPECT_EQ(metric.GetPageFooter()->m_clrColor, RGB(1, 2, 3));
  EXPECT_TRUE(metric.GetPageHeader()->m_bHeader);
  EXPECT_FALSE(metric.GetPageFooter()->m_bHeader);
}

// Formatting as one table: the format, the page, the sub-page and the
// largest page, and the three texts that result.
TEST(PrintHeaderFooter, FormatCodesAndSeparators) {
  // The fields are year, month, weekday, day, hour, minute, second and millisecond: Monday, 1
  // October 2012, 09:05.
  SYSTEMTIME t{2012, 10, 1, 1, 9, 5, 0, 0};
  // Fixes the current time, so the date and time codes can be compared with texts made from the
  // same t. It has to be disabled at the end, or later tests would see this time too.
  platform::FakeClock::Enable(t);
  char shortDate[64] = {}, time24[64] = {};
  ::GetDateFormatA(1024, DATE_SHORTDATE, &t, nullptr, shortDate, sizeof shortDate);
  ::GetTimeFormatA(1024, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, &t, nullptr, time24, sizeof time24);
  struct Case {
    const char* format;
    UINT page;
    int subPage;
    UINT maxPage;
    // The first &b ends the left text and the second the centre; a third stays in the right text
    // as it is, so "a&bb&bc&bd" ends in "c&bd". A doubled && is taken first and gives one &, which
    // is why "x&&by" is not split. A sub-page is added as "3-2", and a largest page of 0xFFFF
    // prints as *.
    std::string left, centre, right;
  } cases[] = {
      {"Page &p of &P&b&w&b&d", 3, 0, 12, "Page 3 of 12", "客户列表", shortDate},
      {"A&&B", 1, 0, 1, "A&B", "", ""},
      {"x&&by", 1, 0, 1, "x&by", "", ""},  // not a separator
      {"&p/&P", 3, 2, 0xFFFF, "3-2/*", "", ""},
      {"one\\ntwo", 1, 0, 1, "one\ntwo", "", ""},
      {"&T", 1, 0, 1, time24, "", ""},
      {"a", 1, 0, 1, "a", "", ""},
      {"a&bb", 1, 0, 1, "a", "b", ""},
      {"a&bb&bc", 1, 0, 1, "a", "b", "c"},
      {"a&bb&bc&bd", 1, 0, 1, "a", "b", "c&bd"},
      {"&b&bright", 1, 0, 1, "", "", "right"},
  };
  CKTPrintOptions options;
  CKTPrintPageHeaderFooter* header = options.GetPageHeader();
  // The same header object is used for every row, so an empty expected text also shows that the
  // previous row's text was replaced.
  for (const Case& c : cases) {
    CPrintInfo info;
    info.m_nCurPage = c.page;
    info.SetMaxPage(c.maxPage);
    header->m_strFormatString = c.format;
    header->FormatTexts(&info, "客户列表", c.subPage);
    EXPECT_EQ(std::string(header->m_strLeft), c.left) << c.format;
    EXPECT_EQ(std::string(header->m_strCenter), c.centre) << c.format;
    EXPECT_EQ(std::string(header->m_strRight), c.right) << c.format;
  }
  // Without print information or a format nothing changes.
  header->FormatTexts(nullptr, "x", 0);
  // "right" is the text left by the last row of the table, so this check depends on which row
  // comes last.
  EXPECT_EQ(std::string(header->m_strRight), "right");
  header->Clear();
  EXPECT_TRUE(header->IsEmpty());
  platform::FakeClock::Disable();
}

// Column widths on the fixed-metric test font (20 pixels high, 10 wide a
// character) for a width of 900 (m = 100).
TEST(PrintHeaderFooter, ColumnWidthsNeedTheFewestLines) {
  CClientDC screen(nullptr);
  CFont font;
  font.CreateFont(-20, 10, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "TamsTest");
  CFont* old = screen.SelectObject(&font);
  // 60 characters take 600 pixels. From m = 100 the second column grows in steps of 15 to 190,
  // which leaves 900 - 100 - 190 = 610 for the third; one more step would leave 595 and force a
  // second line.
  const std::string longRight(60, 'c');
  struct Case {
    const char *left, *centre, *right;
    int width;
    int w1, w2, w3, height;
  } cases[] = {
      {"", "Title", "", 900, 0, 900, 0, 20},                    // alone: the whole width
      {"  ", "Title", "", 900, 0, 900, 0, 20},                  // blank does not count
      {"aaaa", "bbbb", "cccc", 900, 295, 295, 310, 20},         // a tie: nearest to thirds
      {"a", "b", longRight.c_str(), 900, 100, 190, 610, 20},  // steps of 15 from m
      {"a", "b", "c", 2, 1, 1, 1, 20},                          // no room to choose
      {"a", "b", "c", 0, 1, 1, 1, 0},
      {"", "", "", 900, 1, 1, 1, 0},
  };
  CKTPrintPageHeaderFooter hf(nullptr, TRUE);
  for (const Case& c : cases) {
    hf.m_strLeft = c.left;
    hf.m_strCenter = c.centre;
    hf.m_strRight = c.right;
    // Start at -1, a width that no row expects, so an output left unset is noticed.
    int w1 = -1, w2 = -1, w3 = -1;
    int height = hf.Calc3ColSizes(&screen, c.width, w1, w2, w3);
    EXPECT_EQ(w1, c.w1) << c.left << "|" << c.centre << " " << c.width;
    EXPECT_EQ(w2, c.w2) << c.left << "|" << c.centre << " " << c.width;
    EXPECT_EQ(w3, c.w3) << c.left << "|" << c.centre << " " << c.width;
    // Widths of 2 and 0 are narrower than one character, so only the split is checked for them and
    // not the height.
    if (c.width > 2) {
      EXPECT_EQ(height, c.height) << c.left << "|" << c.centre;
    }
  }
  // font is destroyed before screen, and a font still selected into a DC must not be deleted, so
  // the old one goes back first.
  screen.SelectObject(old);
}

TEST(PrintHeaderFooter, DrawingMovesTheAreasInnerEdgeAndCalculatingDrawsNothing) {
  CClientDC screen(nullptr);
  CDC dc;
  CBitmap bitmap;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 900, 400));
  dc.SelectObject(&bitmap);
  // The white ground is what the pixel counts below compare with.
  dc.FillSolidRect(0, 0, 900, 400, RGB(255, 255, 255));
  CKTPrintOptions options;
  for (CKTPrintPageHeaderFooter* hf : {options.GetPageHeader(), options.GetPageFooter()}) {
    hf->m_lfFont = LOGFONTA{};
    hf->m_lfFont.lfHeight = -20;
    hf->m_lfFont.lfWidth = 10;
    std::strcpy(hf->m_lfFont.lfFaceName, "TamsTest");
    hf->m_strLeft = "left";
    hf->m_strRight = "right";
  }
  CRect header(0, 100, 900, 400), footer(0, 100, 900, 400);
  // TRUE asks for the calculation only. The result is the text height, 20, while the area keeps 3
  // more pixels: the header's bottom moves to 100 + 23 = 123 and the footer's top to 400 - 23 =
  // 377.
  EXPECT_EQ(options.GetPageHeader()->Draw(&dc, header, TRUE), 20);
  EXPECT_EQ(header, CRect(0, 100, 900, 123));
  EXPECT_EQ(options.GetPageFooter()->Draw(&dc, footer, TRUE), 20);
  EXPECT_EQ(footer, CRect(0, 377, 900, 400));
  int ink = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 900; x += 3) ink += dc.GetPixel(x, y) != RGB(255, 255, 255);
  EXPECT_EQ(ink, 0);
  // Drawn: the left text from the left edge, the right text ending at the right.
  header = CRect(0, 100, 900, 400);
  options.GetPageHeader()->Draw(&dc, header);
  int leftInk = 0, rightInk = 0;
  // Covers the header's 23 rows. At 10 pixels a character "left" fills x from 0 to 39, and "right"
  // the last 50 pixels, from 850.
  for (int y = 100; y < 123; ++y) {
    for (int x = 0; x < 40; ++x) leftInk += dc.GetPixel(x, y) != RGB(255, 255, 255);
    for (int x = 850; x < 900; ++x) rightInk += dc.GetPixel(x, y) != RGB(255, 255, 255);
  }
  EXPECT_GT(leftInk, 0);
  EXPECT_GT(rightInk, 0);
  // An empty footer takes no room.
  options.GetPageFooter()->Clear();
  footer = CRect(0, 100, 900, 400);
  EXPECT_EQ(options.GetPageFooter()->Draw(&dc, footer, TRUE), 0);
  // The top moves down to the bottom edge, so the area left for the footer has no height.
  EXPECT_EQ(footer.top, 400);
}

class PrinterInfo : public printtest::PrintFixture {};

TEST_F(PrinterInfo, TheDefaultPrintersNamesAndNoneWithoutOne) {
  // Created before the application object and used again after it, which shows that the names are
  // looked up on each call and not kept from construction.
  CKTPrinterInfo info;
  EXPECT_STREQ(info.GetName(CKTPrinterInfo::kDevice), "");  // no application
  CWinApp app("printer info");
  EXPECT_STREQ(info.GetName(CKTPrinterInfo::kDriver), "winspool");
  EXPECT_STREQ(info.GetName(CKTPrinterInfo::kDevice), "打印到文件");
  EXPECT_STREQ(info.GetName(CKTPrinterInfo::kPort), "FILE:");
  // An index that stands for none of the names gives an empty text.
  EXPECT_STREQ(info.GetName(3), "");
  // The entry reads device, driver, port. It now names a printer that does not exist, so the
  // lookup gives nothing although the entry itself is complete.
  WriteProfileStringA("windows", "device", "gone,winspool,FILE:");
  EXPECT_STREQ(info.GetName(CKTPrinterInfo::kDevice), "");
}

TEST(PrintWindowTitle, FrameTextElseParentFrameElseTopLevelOwner) {
  // On the heap because a CFrameWnd deletes itself when its window is destroyed; the DestroyWindow
  // at the end is therefore its last use, with no delete after it.
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "客户列表"));
  CWnd child;
  ASSERT_TRUE(child.Create("STATIC", "child text", WS_CHILD, CRect(0, 0, 10, 10), frame, 1));
  EXPECT_STREQ(GetPrintWindowTitle(frame), "客户列表");
  // The child has a text of its own, but the title of the frame around it is preferred.
  EXPECT_STREQ(GetPrintWindowTitle(&child), "客户列表");

  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // An owned pop-up that is no frame: its owner's text.
  CWnd inner;
  ASSERT_TRUE(inner.CreateEx(0, "STATIC", "inner", WS_POPUP, CRect(0, 0, 5, 5), &owner, 0));
  EXPECT_STREQ(GetPrintWindowTitle(&inner), "owner");
  EXPECT_STREQ(GetPrintWindowTitle(nullptr), "");
  // Owned and child windows go before the windows they belong to, since destroying an owner or a
  // parent destroys them as well.
  inner.DestroyWindow();
  owner.DestroyWindow();
  child.DestroyWindow();
  frame->DestroyWindow();
}

TEST(InsertPrintFormatCode, TheChosenCodeReplacesTheSelectionUndoably) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &host, 1));
  CButton button;
  ASSERT_TRUE(button.Create(">", WS_CHILD | WS_VISIBLE, CRect(210, 10, 240, 30), &host, 2));
  edit.SetWindowText("Page X");
  // Selects the X at position 5, which the chosen code is to replace.
  edit.SetSel(5, 6);
  // Once the menu shows: where it is, then the fourth command (104), the
  // 24-hour time.
  static RECT s_menu;
  // Static because the timer callback has to be a lambda without captures to pass as a function
  // pointer. The assignment clears it on each run, as the static's own initialisation happens just
  // once.
  s_menu = RECT{};
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // The menu is measured before the keys are sent, because Enter closes it and its window is
    // gone afterwards.
    if (HWND menu = ::FindWindowA("#32768", nullptr)) ::GetWindowRect(menu, &s_menu);
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) Key(vk);
  });
  // Returns only after the menu closes. The timer therefore has to be set beforehand, so that it
  // fires in the menu's own message loop and sends the keys from there.
  InsertPrintFormatCode(&host, &edit, &button);
  CRect buttonRect;
  button.GetWindowRect(&buttonRect);
  EXPECT_EQ(s_menu.left, buttonRect.left);
  EXPECT_EQ(s_menu.top, buttonRect.bottom + 1);
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "Page &T");
  EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
  // A single Undo brings the X back, so the replacement went into the edit control as one step
  // that can be undone.
  edit.Undo();
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "Page X");
  // Esc: nothing inserted.
  Key(VK_ESCAPE);
  InsertPrintFormatCode(&host, &edit, &button);
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "Page X");
  host.DestroyWindow();
}

int g_pumped = 0;
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Counts only WM_APP, so other messages the window receives do not disturb the number.
  if (msg == WM_APP) ++g_pumped;
  return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(PrintingDialog, CancelSetsTheFlagThatEndsTheAbortProcedure) {
  Pump();
  HWND counter = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ::SetWindowLongPtrA(counter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
  // Set beforehand so that the FALSE checked below can only come from the dialog's construction.
  KTGetPrintState()->m_bUserCancelled = TRUE;
  {
    CKTPrintingDialog dlg(nullptr);
    ASSERT_NE(dlg.GetSafeHwnd(), nullptr);
    EXPECT_NE(dlg.GetDlgItem(CKTPrintingDialog::kIdDocument), nullptr);
    EXPECT_FALSE(KTGetPrintState()->m_bUserCancelled);  // cleared by the dialog
    // Clears what creating the dialog has queued; the counter is reset after that, so the count
    // covers just the message posted next.
    Pump();
    g_pumped = 0;
    ::PostMessageA(counter, WM_APP, 0, 0);
    // TRUE lets printing go on. The procedure first handles the waiting messages, which is how a
    // click on Cancel can reach the dialog while a job is running.
    EXPECT_TRUE(PrintAbortProc(nullptr, 0));
    EXPECT_EQ(g_pumped, 1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(KTGetPrintState()->m_bUserCancelled);
    ::PostMessageA(counter, WM_APP, 0, 0);
    // With the flag set it returns FALSE without handling messages, so the count stays at 1.
    EXPECT_FALSE(PrintAbortProc(nullptr, 0));
    EXPECT_EQ(g_pumped, 1);  // left waiting
  }
  // Handles the message left waiting while its window still exists.
  Pump();
  ::DestroyWindow(counter);
  // Freed through its exit slot; a later use makes a fresh state.
  KTEXITHANDLER release = KTGetExitSlotHandler(KTExitPrintState);
  ASSERT_NE(release, nullptr);
  release();
  // The flag was TRUE before the release, so FALSE shows that this is a new state. Pointers taken
  // before the release must not be used any more.
  EXPECT_FALSE(KTGetPrintState()->m_bUserCancelled);
}

}  // namespace
