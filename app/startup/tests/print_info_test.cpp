#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/columns.h"
#include "app/frame/main_panel.h"
#include "app/frame/print_info.h"
#include "app/startup/tests/startup_fixture.h"
#include "platform/kernel/tests/store_testutil.h"

namespace {

class PrintInfoTest : public startuptest::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(FillCustomerColumns());
    ASSERT_TRUE(FillCardColumns());
  }
  void TearDown() override {
    FillCustomerColumns();
    FillCardColumns();
    ProgramFolderTest::TearDown();
  }
  std::vector<unsigned char> Bytes() {
    std::ifstream f(File(kPrintInfoFile), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
};

TEST_F(PrintInfoTest, WrittenOnlyWithTheMainPanelAndReadBack) {
  EXPECT_EQ(ReadWritePrintInfo(false), 0);  // no file yet
  EXPECT_EQ(ReadWritePrintInfo(true), 0);   // no main panel
  EXPECT_FALSE(std::filesystem::exists(File(kPrintInfoFile)));

  dlg_main panel(nullptr);
  g_ColCustomer[5].bShown = 0;
  g_ColCustomer[5].nPrintWidth = 123;
  g_ColCard[12].nPrintWidth = 77;
  ASSERT_EQ(ReadWritePrintInfo(true), 1);
  auto bytes = Bytes();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kPrintInfoFileSize));
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "7.0.2.2");
  EXPECT_EQ(bytes[8], 0);
  EXPECT_EQ(bytes[10 + 5 * 8], 123);  // little-endian width of entry 5
  EXPECT_EQ(bytes[490 + 12 * 8], 77);

  FillCustomerColumns();
  FillCardColumns();
  ASSERT_EQ(ReadWritePrintInfo(false), 1);
  EXPECT_EQ(g_ColCustomer[5].bShown, 0);
  EXPECT_EQ(g_ColCustomer[5].nPrintWidth, 123);
  EXPECT_EQ(g_ColCard[12].nPrintWidth, 77);
}

TEST_F(PrintInfoTest, OtherVersionAndShortFilesKeepTheDefaults) {
  int defaultWidth = g_ColCustomer[0].nPrintWidth;
  {
    std::ofstream f(File(kPrintInfoFile), std::ios::binary);
    f.write("6.7.1\0\0\0\0\0", 10);
    std::vector<char> rest(584, 9);
    f.write(rest.data(), rest.size());
  }
  EXPECT_EQ(ReadWritePrintInfo(false), 3);
  EXPECT_EQ(g_ColCustomer[0].nPrintWidth, defaultWidth);

  // The first record and half of the second: what is there is taken.
  {
    std::ofstream f(File(kPrintInfoFile), std::ios::binary);
    f.write("7.0.2.2\0\0\0", 10);
    const char rec[] = {55, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0};
    f.write(rec, sizeof rec);
  }
  int second = g_ColCustomer[1].bShown;
  EXPECT_EQ(ReadWritePrintInfo(false), 1);
  EXPECT_EQ(g_ColCustomer[0].nPrintWidth, 55);
  EXPECT_EQ(g_ColCustomer[0].bShown, 1);  // the key column stays shown
  EXPECT_EQ(g_ColCustomer[1].nPrintWidth, 66);
  EXPECT_EQ(g_ColCustomer[1].bShown, second);
}

// Widths stored as any 32-bit number come back within what a column can
// be: two of 0x7FFFFFFF once summed past an int in the print list.
TEST_F(PrintInfoTest, StoredWidthsAreClampedToWhatAColumnCanBe) {
  {
    std::ofstream f(File(kPrintInfoFile), std::ios::binary);
    f.write("7.0.2.2\0\0\0", 10);
    const unsigned char recs[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0,   // INT_MAX
                                  0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0,   // INT_MAX
                                  0x00, 0x00, 0x00, 0x80, 1, 0, 0, 0,   // INT_MIN
                                  0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0,   // -1
                                  0x78, 0x00, 0x00, 0x00, 1, 0, 0, 0};  // 120
    f.write(reinterpret_cast<const char*>(recs), sizeof recs);
  }
  ASSERT_EQ(ReadWritePrintInfo(false), 1);
  const int want[] = {32767, 32767, 0, 0, 120};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_ColCustomer[i].nPrintWidth, want[i]) << i;
}

// A damaged or foreign file must not hide the columns the pages find a
// record by: the key, 客户编号 and both names, and the card key.
TEST_F(PrintInfoTest, TheKeyColumnsAreShownWhateverTheFileSays) {
  {
    std::ofstream f(File(kPrintInfoFile), std::ios::binary);
    f.write("7.0.2.2\0\0\0", 10);
    std::vector<char> rest(kPrintInfoFileSize - 10, 0);  // every width and flag 0
    f.write(rest.data(), rest.size());
  }
  ASSERT_EQ(ReadWritePrintInfo(false), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_ColCustomer[i].bShown, 1) << i;
  EXPECT_EQ(g_ColCustomer[4].bShown, 0);
  EXPECT_EQ(g_ColCard[0].bShown, 1);
  EXPECT_EQ(g_ColCard[1].bShown, 0);
}

// The file is replaced whole: a write that fails (here, on a full disk)
// reports 0 and leaves the previous file; the next write removes what a
// killed one left.
TEST_F(PrintInfoTest, AFailedWriteKeepsThePreviousFile) {
  dlg_main panel(nullptr);
  ASSERT_EQ(ReadWritePrintInfo(true), 1);
  auto before = Bytes();
  g_ColCustomer[0].nPrintWidth = 999;
  {
    storetest::FileSizeLimit full(100);
    if (!full.Active()) GTEST_SKIP() << "the file size cannot be limited here";
    EXPECT_EQ(ReadWritePrintInfo(true), 0);
  }
  EXPECT_EQ(Bytes(), before);

  std::string dead = File(kPrintInfoFile) + ".tmp." + std::to_string(storetest::DeadPid());
  std::string live = File(kPrintInfoFile) + ".tmp." + std::to_string(getppid());
  std::ofstream(dead) << "half";
  std::ofstream(live) << "busy";
  ASSERT_EQ(ReadWritePrintInfo(true), 1);
  EXPECT_EQ(Bytes()[10], 999 & 0xFF);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(live));
}

}  // namespace
