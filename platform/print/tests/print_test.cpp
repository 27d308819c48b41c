// Printers, the default printer, raw spooler jobs and page jobs through
// printer DCs, on file printers and a recorded CUPS server.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/base/error.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdi/printer_dc.h"
#include "platform/gdi/surface.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/print/tests/print_test_support.h"

#ifdef TAMS_HAVE_POPPLER
#include <poppler.h>
#endif

namespace {

using printtest::PrintFixture;

#ifdef TAMS_HAVE_POPPLER
// The text of a PDF's first page, as a reader searching it finds it.
void FirstPageText(const std::string& path, std::string* text) {
  // The ASSERT macros can only be used in a function returning void, so the text leaves through
  // the pointer. When one fails, the caller carries on with its string still empty.
  std::string uri = "file://" + path;
  PopplerDocument* doc = poppler_document_new_from_file(uri.c_str(), nullptr, nullptr);
  ASSERT_NE(doc, nullptr);
  // Poppler counts pages from 0.
  PopplerPage* p = poppler_document_get_page(doc, 0);
  char* found = poppler_page_get_text(p);
  ASSERT_NE(found, nullptr);
  *text = found;
  // The text is a newly allocated string, while the page and the document are GObjects whose
  // references belong to the caller.
  g_free(found);
  g_object_unref(p);
  g_object_unref(doc);
}
#endif

std::string DefaultDevice() {
  char buf[256] = {};
  // The ",,," would come back if no default were found, which makes a missing default easy to tell
  // from a wrong one.
  GetProfileStringA("windows", "device", ",,,", buf, sizeof buf);
  return buf;
}

// Goes from the weakest source to the strongest within one fixture. This works because the
// destinations are asked for again on each read.
TEST_F(PrintFixture, TheDefaultIsTheProfileEntryElseTheCupsDefaultElseTheFilePrinter) {
  EXPECT_EQ(DefaultDevice(), "打印到文件,winspool,FILE:");
  // The default is the second in the list, so picking simply the first destination would fail
  // here.
  cups().dests = {{"lobby", false}, {"前台", true}};
  EXPECT_EQ(DefaultDevice(), "前台,winspool,CUPS:");
  // No printer called "receipts" exists in this test: a written entry is returned as it stands,
  // without a look at the list.
  WriteProfileStringA("windows", "device", "receipts,winspool,USB001");
  EXPECT_EQ(DefaultDevice(), "receipts,winspool,USB001");
  EXPECT_EQ(platform::print::DefaultPrinterName(), "receipts");
}

TEST_F(PrintFixture, DeviceCapsOfTheFilePrinterAndADeclared600DpiPrinter) {
  // The 5 is the margin in millimetres: 500 * 600 / 2540 = 118.1, so 118 pixels on each side.
  Declare("fine", 600, 5, "");
  struct Case {
    const char* name;
    int dpi, width, height, physW, physH, offset;
  } cases[] = {
      {"打印到文件", 300, 2480, 3508, 2480, 3508, 0},
      {"fine", 600, 4961 - 2 * 118, 7016 - 2 * 118, 4961, 7016, 118},
  };
  // The printable size is the paper less two margins, so "fine" is 4961 - 236 = 4725 pixels wide.
  // Both printers have square pixels and equal left and top offsets, which lets one dpi and one
  // offset serve both axes.
  for (const Case& c : cases) {
    HDC dc = CreateDCA("WINSPOOL", c.name, nullptr, nullptr);
    ASSERT_NE(dc, nullptr) << c.name;
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width) << c.name;
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height) << c.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physW);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physH);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offset);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offset);
    // Width in millimetres, rounded to nearest by adding half the divisor. For 2480 pixels at 300
    // dpi that is (629920 + 1500) / 3000, which gives 210.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), (c.width * 254 + c.dpi * 5) / (c.dpi * 10));
    DeleteDC(dc);
  }
  // A name that FindPrinter does not know yields no device, and so no DC.
  EXPECT_EQ(CreateDCA(nullptr, "nobody", nullptr, nullptr), nullptr);
}

TEST_F(PrintFixture, RawJobsWriteExactBytesIntoNumberedPrnFiles) {
  HANDLE h = nullptr;
  char name[] = "打印到文件";
  ASSERT_TRUE(OpenPrinterA(name, &h, nullptr));
  // The explicit length keeps the zero byte and the byte after it, which a plain C string would
  // lose. The line breaks would show any newline translation on the way to the file.
  const std::string bytes("\xd0\xa1\xc6\xb1\n\r\n\x00\xff", 9);
  char docName[] = "小票打印";
  DOC_INFO_1A info{docName, nullptr, nullptr};
  // Both documents use one handle and one name. The second start works only if EndDocPrinter has
  // let go of the first job, and its file must take the next free number.
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<BYTE*>(&info)), 0u);
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(h, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written));
    EXPECT_EQ(written, bytes.size());
    ASSERT_TRUE(EndDocPrinter(h));
  }
  EXPECT_TRUE(ClosePrinter(h));
  // The files are read after EndDocPrinter, since closing the stream is what flushes the bytes to
  // disk.
  EXPECT_EQ(Read(Out("小票打印.prn")), bytes);
  EXPECT_EQ(Read(Out("小票打印 (2).prn")), bytes);
}

TEST_F(PrintFixture, SpoolerErrorsCarryWin32Codes) {
  HANDLE h = nullptr;
  char unknown[] = "nobody";
  EXPECT_FALSE(OpenPrinterA(unknown, &h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(h, nullptr);
  // A folder that is a plain file.
  std::string plain = root_ + "/plain";
  // The temporary stream closes at the end of the statement, so the file is in place before the
  // printer that points at it is used.
  std::ofstream(plain) << "x";
  Declare("blocked", 300, 0, plain);
  char name[] = "blocked";
  // Opening succeeds because the folder is not looked at until a document begins.
  ASSERT_TRUE(OpenPrinterA(name, &h, nullptr));
  char docName[] = "d";
  DOC_INFO_1A info{docName, nullptr, nullptr};
  EXPECT_EQ(StartDocPrinterA(h, 1, reinterpret_cast<BYTE*>(&info)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  DWORD written = 0;
  // The failed start left no job on the handle, so writing and ending must fail as well.
  EXPECT_FALSE(WritePrinter(h, docName, 1, &written));
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_TRUE(ClosePrinter(h));
  // The first close released the handle, so a second one finds nothing.
  EXPECT_FALSE(ClosePrinter(h));
  // The same for a page job.
  HDC dc = CreateDCA(nullptr, "blocked", nullptr, nullptr);
  DOCINFOA di{20, "d", nullptr, nullptr, 0};
  // The error of Job::Begin has to pass through the printer DC unchanged.
  EXPECT_EQ(StartDocA(dc, &di), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  DeleteDC(dc);
}

TEST_F(PrintFixture, ThroughCupsARawJobCarriesTheRawFormatAndAPageJobAPdf) {
  // This destination gives neither paper nor resolution, so the fallback values apply.
  cups().dests = {{"studio", true}};
  HANDLE h = nullptr;
  char name[] = "studio";
  ASSERT_TRUE(OpenPrinterA(name, &h, nullptr));
  char docName[] = "小票打印";
  DOC_INFO_1A info{docName, nullptr, nullptr};
  ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<BYTE*>(&info)), 0u);
  const std::string bytes = "\xbb\xb6\xd3\xad\n";
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(h, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written));
  ASSERT_TRUE(EndDocPrinter(h));
  ClosePrinter(h);
  // The bytes must arrive as one job in one document, although the queue's job is created at the
  // start and its content is sent at the end.
  ASSERT_EQ(cups().jobs.size(), 1u);
  EXPECT_EQ(cups().jobs[0].dest, "studio");
  EXPECT_EQ(cups().jobs[0].format, platform::print::kRawFormat);
  EXPECT_EQ(cups().jobs[0].bytes, bytes);

  HDC dc = CreateDCA(nullptr, "studio", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);  // A4 at 300 dpi without a known paper
  DOCINFOA di{20, "page", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  ASSERT_EQ(cups().jobs.size(), 2u);
  EXPECT_EQ(cups().jobs[1].format, platform::print::kPdfFormat);
  // Compares just the signature at the start of a PDF, since the rest depends on the cairo
  // version.
  EXPECT_EQ(cups().jobs[1].bytes.compare(0, 5, "%PDF-"), 0);

  // A raw job is created on the queue when the document starts, so the refusal shows up there and
  // not at EndDocPrinter.
  cups().refuseJobs = true;
  ASSERT_TRUE(OpenPrinterA(name, &h, nullptr));
  EXPECT_EQ(StartDocPrinterA(h, 1, reinterpret_cast<BYTE*>(&info)), 0u);
  ClosePrinter(h);
}

TEST_F(PrintFixture, APageJobWritesAPdfOfItsPagesAndKeepsTheBitmaps) {
  HDC dc = CreateDCA(nullptr, "打印到文件", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{20, "two pages", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    // The rectangle covers x from 100 to 299 and y from 200 to 399; the two pixel checks below
    // take one point inside it and one outside.
    RECT r{100, 200, 300, 400};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  auto pages = platform::print::LastJobPages();
  ASSERT_EQ(pages.size(), 2u);
  // The file printer has no margin, so the bitmap is as wide as the paper.
  EXPECT_EQ(pages[0]->width, 2480);
  EXPECT_EQ(pages[0]->ToColor(pages[0]->Get(150, 250)), RGB(255, 0, 0));
  // A pixel that nothing was drawn on must read as white paper.
  EXPECT_EQ(pages[0]->ToColor(pages[0]->Get(50, 50)), RGB(255, 255, 255));
  EXPECT_EQ(platform::print::LastJobFile(), Out("two pages.pdf"));
#ifdef TAMS_HAVE_POPPLER
  std::string uri = "file://" + Out("two pages.pdf");
  PopplerDocument* doc = poppler_document_new_from_file(uri.c_str(), nullptr, nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(poppler_document_get_n_pages(doc), 2);
  double w = 0, h = 0;
  PopplerPage* p = poppler_document_get_page(doc, 0);
  poppler_page_get_size(p, &w, &h);
  // A4 is 595.28 by 841.89 points, while whole pixels at 300 dpi give 595.2 by 841.92. The
  // tolerance covers that rounding.
  EXPECT_NEAR(w, 595.3, 0.5);
  EXPECT_NEAR(h, 841.9, 0.5);
  g_object_unref(p);
  g_object_unref(doc);
#endif
}

// A page drawn with GDI+ goes into the PDF as vectors: its text can be found
// in the document, and the page still reads back as the drawn pixels.
TEST_F(PrintFixture, APageDrawnWithGdiPlusKeepsItsTextSearchableInThePdf) {
  Gdiplus::GdiplusStartupInput in;
  ULONG_PTR token = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  HDC dc = CreateDCA(nullptr, "打印到文件", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{20, "order", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  {
    // The inner block ends the Graphics, brushes and font before the page is ended and before
    // GdiplusShutdown, after which GDI+ objects must no longer be used.
    Gdiplus::Graphics g(dc);
    g.SetPageUnit(Gdiplus::UnitDisplay);  // hundredths of an inch on a printer
    g.Clear(Gdiplus::Color(0xFFFFFFFFu));
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0)), black(Gdiplus::Color(255, 0, 0, 0));
    // In hundredths of an inch, so at 300 dpi the rectangle runs from 300 to 900 pixels across and
    // from 300 to 450 down.
    EXPECT_EQ(g.FillRectangle(&red, 100, 100, 200, 50), Gdiplus::Ok);
    Gdiplus::Font font(u"\u5B8B\u4F53", 14, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    // A length of -1 means the text ends at its zero character, and a layout rectangle of zero
    // size sets no wrapping or clipping bounds. The text starts at pixel (300, 900).
    EXPECT_EQ(g.DrawString(u"\u738B\u5148\u751F 8800", -1, &font, Gdiplus::RectF(100, 300, 0, 0), nullptr, &black),
              Gdiplus::Ok);
  }
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  Gdiplus::GdiplusShutdown(token);
  // Reading the pages turns the recording into pixels, which happens after EndDoc has written the
  // PDF and so cannot affect the search below.
  auto pages = platform::print::LastJobPages();
  ASSERT_EQ(pages.size(), 1u);
  const platform::Surface& page = *pages[0];
  auto at = [&page](int x, int y) { return page.ToColor(page.Get(x, y)); };
  EXPECT_EQ(at(600, 400), RGB(255, 0, 0));  // 2 inches in, at 300 dpi
  EXPECT_EQ(at(250, 250), RGB(255, 255, 255));
  // Counts pixels in the band where the text lies, as 14 points are about 58 pixels at 300 dpi.
  // White and red both have a full red channel, so only the black text counts, and the low bound
  // leaves room for different fonts.
  int dark = 0;
  for (int y = 900; y < 1000; ++y)
    for (int x = 300; x < 1000; ++x) dark += GetRValue(at(x, y)) < 128;
  EXPECT_GT(dark, 100);
#ifdef TAMS_HAVE_POPPLER
  std::string text;
  FirstPageText(Out("order.pdf"), &text);
  // Poppler returns UTF-8, so the literal is converted before the comparison.
  EXPECT_NE(text.find(platform::GbkToUtf8("王先生")), std::string::npos) << text;
  EXPECT_NE(text.find("8800"), std::string::npos) << text;
#endif
}

// Measuring text on a page kept as vectors (a layout sizing its columns)
// reads the DC's font and draws nothing: the page stays vectors, and text
// drawn after it stays searchable.
TEST_F(PrintFixture, MeasuringTextOnAVectorPageKeepsTheTextDrawnAfterSearchable) {
  Gdiplus::GdiplusStartupInput in;
  ULONG_PTR token = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  HDC dc = CreateDCA(nullptr, "打印到文件", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{20, "measured", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  {
    // This first Graphics starts the page as GDI+ drawing, so the GDI calls that follow meet a
    // page that already has vector content.
    Gdiplus::Graphics g(dc);
    g.SetPageUnit(Gdiplus::UnitDisplay);
    g.Clear(Gdiplus::Color(0xFFFFFFFFu));
  }
  // A negative height asks for a character height of 50 pixels instead of a cell height.
  HFONT font = CreateFontA(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  // The length counts bytes: four characters of two bytes each in GBK.
  EXPECT_TRUE(GetTextExtentPoint32A(dc, "客户姓名", 8, &size));
  EXPECT_GT(size.cx, 0);
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  // The extent's height is that of the font, not of the particular characters, so both calls must
  // agree.
  EXPECT_EQ(tm.tmHeight, size.cy);
  // The old font goes back first, because a font should not be deleted while a DC still has it
  // selected.
  SelectObject(dc, old);
  DeleteObject(font);
  {
    // A second Graphics on the same page. Had measuring turned the page into a bitmap, this text
    // would end up as pixels and the search would not find it.
    Gdiplus::Graphics g(dc);
    g.SetPageUnit(Gdiplus::UnitDisplay);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::Font text(u"\u5B8B\u4F53", 14, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    EXPECT_EQ(g.DrawString(u"\u738B\u5148\u751F 8800", -1, &text, Gdiplus::RectF(100, 300, 0, 0), nullptr, &black),
              Gdiplus::Ok);
  }
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  Gdiplus::GdiplusShutdown(token);
#ifdef TAMS_HAVE_POPPLER
  std::string found;
  FirstPageText(Out("measured.pdf"), &found);
  EXPECT_NE(found.find("8800"), std::string::npos) << found;
#endif
}

TEST_F(PrintFixture, AbortDocDropsTheFile) {
  HDC dc = CreateDCA(nullptr, "打印到文件", nullptr, nullptr);
  DOCINFOA di{20, "dropped", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &di), 0);
  // The file is there as soon as the document starts, since Job::Begin creates it to claim the
  // name.
  EXPECT_TRUE(std::filesystem::exists(Out("dropped.pdf")));
  AbortDoc(dc);
  // Aborting destroys the unfinished job, whose destructor closes and removes the file.
  EXPECT_FALSE(std::filesystem::exists(Out("dropped.pdf")));
  // No page is left to end after the abort.
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  DeleteDC(dc);
}

// A document opened and ended without a page (a preview does that) leaves
// no file on a file printer and sends no job to a CUPS queue.
TEST_F(PrintFixture, ADocumentWithoutAPageSendsNothing) {
  cups().dests = {{"studio", true}};
  // The two backends get there differently: the file printer has to remove a file it has already
  // created, while the queue must not be asked for a job at all.
  for (const char* printer : {"打印到文件", "studio"}) {
    HDC dc = CreateDCA(nullptr, printer, nullptr, nullptr);
    ASSERT_NE(dc, nullptr) << printer;
    DOCINFOA di{20, "empty", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &di), 0) << printer;
    // Ending without pages counts as success, not as an error.
    EXPECT_GT(EndDoc(dc), 0) << printer;
    DeleteDC(dc);
  }
  EXPECT_FALSE(std::filesystem::exists(Out("empty.pdf")));
  EXPECT_TRUE(cups().jobs.empty());
  // A document without pages still resets the remembered file name to an empty string.
  EXPECT_TRUE(platform::print::LastJobFile().empty());
  // A CUPS queue that refuses the job fails the end of a document with pages.
  cups().refuseJobs = true;
  HDC dc = CreateDCA(nullptr, "studio", nullptr, nullptr);
  DOCINFOA di{20, "refused", nullptr, nullptr, 0};
  // Starting succeeds even though the queue refuses jobs, because a page job asks for its queue
  // job only in Finish.
  ASSERT_GT(StartDocA(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  // EndPage is left out, yet the error can arise only when the job has a page, so EndDoc is
  // expected to hand over the page still open.
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  DeleteDC(dc);
}

// Paper sizes in millimetres with decimals: 203.2 by 285.75 mm at 600 dpi is
// a printable area of 4800 by 6750 pixels (576 by 810 points).
TEST_F(PrintFixture, ADeclaredPaperSizeMayHaveDecimals) {
  Declare("sheet", 600, 0, "");
  DeclarePaper("sheet", "203.2", "285.75");
  HDC dc = CreateDCA(nullptr, "sheet", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4800);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 6750);
  DeleteDC(dc);
}

}  // namespace
