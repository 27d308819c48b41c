// The receipt printer on file printers: its errors, its line shapes and the
// exact bytes of the .prn file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/kernel/profile.h"
#include "platform/print/tests/print_test_support.h"
#include "reports/receipt_printer.h"

namespace {

// Each test points the default-printer entry of the profile at a declared printer, drives a
// CReceiptPrinter from Open through its writes to Close, and compares the returned text or the
// bytes in the printed file. The file is read after Close.
class ReceiptPrinter : public printtest::PrintFixture {
 protected:
  std::string Printed() { return Read(Out("小票打印.prn")); }
};

TEST_F(ReceiptPrinter, OpenNamesWhyThePrinterCannotPrint) {
  // A regular file, not a folder, is given to this printer, so its document cannot be opened and
  // Open reports code 3, path not found.
  std::string plain = root_ + "/plain";
  std::ofstream(plain) << "x";
  Declare("blocked", 300, 0, plain);
  struct Case {
    const char* device;
    const char* error;
  } cases[] = {
      {",,,", "小票打印没有设置默认打印机。"},
      {"打印到文件,winspool", "小票打印没有设置默认打印机。"},
      {"nobody,winspool,FILE:", "小票打印没有安装打印机驱动程序。"},
      {"blocked,winspool,FILE:", "小票打印无法开启文档打印模式。 错误代码 3"},
  };
  for (const Case& c : cases) {
    WriteProfileStringA("windows", "device", c.device);
    CReceiptPrinter r;
    EXPECT_STREQ(r.Open(), c.error) << c.device;
    // Close after a failed Open returns 0, as a second Close does.
    EXPECT_EQ(r.Close(), 0);
  }
}

TEST_F(ReceiptPrinter, LinesAreCentredFilledAndRuledInThirtyTwoColumns) {
  CReceiptPrinter r;
  ASSERT_STREQ(r.Open(), "");  // the file printer is the default
  // Lengths at the edge of the 32 columns: 31 leaves one odd column, 32 leaves none.
  const std::string t31(31, 'x'), t32(32, 'y');
  // Left padding is half the free columns, rounded down, with nothing added on the right: (32 - 5)
  // / 2 = 13 spaces.
  EXPECT_NE(r.WriteCentered("abcde"), 0);
  r.WriteCentered(t31.c_str());
  r.WriteCentered("");
  r.WriteCentered(t32.c_str());
  r.WriteCenteredFill("欢迎您的下次光临", '=');
  r.WriteCenteredFill(t31.c_str(), '*');
  // With fill, the odd column goes to the right: 29 free columns give 14 before the text and 15
  // after.
  r.WriteCenteredFill("abc", '=');
  r.WriteRule('-');
  r.WriteLine("单号:1\t\t门市:张");
  EXPECT_NE(r.Close(), 0);
  EXPECT_EQ(r.Close(), 0);
  std::string expected = std::string(13, ' ') + "abcde\n" + t31 + "\n" + std::string(16, ' ') + "\n" + t32 + "\n" +
                         "========欢迎您的下次光临========\n" + t31 + "*\n" + std::string(14, '=') + "abc" +
                         std::string(15, '=') + "\n" + std::string(32, '-') + "\n" + "单号:1\t\t门市:张\n";
  EXPECT_EQ(Printed(), expected);
}

}  // namespace
