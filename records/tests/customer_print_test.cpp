// Printing after a customer record's save: the receipt's bytes, the order
// of receipt, voucher and order, and the edit dialog's print buttons.
#include "records/customer_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/columns.h"
#include "app/page_globals.h"
#include "platform/controls/msgbox.h"
#include "platform/kernel/profile.h"
#include "platform/print/tests/print_test_support.h"
#include "records/customer_edit_dlg.h"
#include "records/customer_save.h"
#include "records/tests/customer_page_fixture.h"
#include "reports/print_order_dlg.h"

namespace {

using recordtest::ModalScript;

// Records which print dialogs ran, and the paid amount each would print.
struct DialogLog {
  // The paid amount is read while the runner is called, so the log holds what the dialog would
  // have printed at that moment. The runner keeps this object's address, so the object must stay
  // in place while it is installed.
  DialogLog() {
    previous = SetPrintDialogRunner([this](int mode) {
      CString paid;
      dlg_print_dingdan::ItemText(-2, &paid);
      runs.push_back((mode == dlg_print_dingdan::kModeVoucher ? "voucher " : "order ") + std::string(paid.GetString()));
    });
  }
  // Puts the earlier runner back, since the installed one points into this object.
  ~DialogLog() { SetPrintDialogRunner(previous); }
  std::vector<std::string> runs;
  PrintDialogRunner previous;
};

// These options are globals that outlive a test, so both fixtures switch them off again in
// TearDown.
void SetOptions(int receipt, int voucher, int order) {
  g_bPrintReceipt = receipt;
  g_bPrintVoucher = voucher;
  g_bPrintOrder = order;
}

// Fills the record's fields directly in g_ColCustomer, from which the printing takes them; no
// database or dialog takes part.
class CustomerPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    FillCustomerColumns();
    // Each pair is an entry's index, written as text, and its value. Entry 21 holds the package as
    // status|product|date pieces, each ended by <>; its last piece has no separators at all.
    const char* values[][2] = {{"1", "000000042"},  {"2", "王"},        {"3", "李"},       {"4", "小张"},
                               {"16", "2012-10-01"}, {"17", "未填写"},   {"20", "金典"},    {"22", "8800"},
                               {"24", "2012-12-12"}, {"21", "0|照片 × 30|未填写<>1|相册|未填写<>x<>"}};
    for (auto& v : values) g_ColCustomer[std::atoi(v[0])].strValue = v[1];
  }
  void TearDown() override {
    SetOptions(0, 0, 0);
    FillCustomerColumns();
  }
  printtest::PrintEnvironment print_;
  platform::MessageBoxRecorder boxes_;
  DialogLog dialogs_;
};

TEST_F(CustomerPrint, ANewRecordPrintsTheReceiptThenTheVoucherThenTheOrder) {
  SetOptions(1, 1, 1);
  // The amount the two forms report. The receipt's expected text does not contain it.
  g_nPaidThisTime = 3000;
  PrintNewCustomerRecord(nullptr);
  // Address and phone are not among the values SetUp fills in, so their lines end after the label.
  const std::string expected =
      std::string(13, ' ') + "Lumora\n" + std::string(16, ' ') + "\n" +
      "单号:000000042\t\t门市:小张\n"
      "先生:王\t\t小姐:李\n"
      "套系金:8800\n"
      "订单日期:2012-10-01\n" +
      std::string(8, ' ') + "(金典 套系内容)\n" + std::string(32, '-') + "\n" +
      "照片 × 30\n相册\n\n"  // a piece without three fields prints an empty line
      "\n" +
      std::string(13, ' ') + "(预约)\n" + std::string(32, '-') + "\n" +
      "拍摄日期:未填写\n"
      "结婚日期:2012-12-12\n"
      "地址:\n"
      "电话:\n"
      "========欢迎您的下次光临========\n"
      "\n\n\n\n";
  EXPECT_EQ(print_.Read(print_.Out("小票打印.prn")), expected);
  EXPECT_EQ(dialogs_.runs, (std::vector<std::string>{"voucher 3000", "order 3000"}));
  EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(CustomerPrint, AReceiptPrinterThatCannotPrintIsToldAndTheFormsFollow) {
  SetOptions(1, 1, 1);
  // The entry names the default printer as device, driver and port; with nothing between the
  // commas there is none.
  WriteProfileStringA("windows", "device", ",,,");
  PrintNewCustomerRecord(nullptr);
  ASSERT_EQ(boxes_.Calls().size(), 1u);
  EXPECT_EQ(boxes_.Calls()[0].text, "小票打印没有设置默认打印机。");
  // A receipt that could not be printed costs one message and does not hold back the voucher or
  // the order.
  EXPECT_EQ(dialogs_.runs.size(), 2u);
}

TEST_F(CustomerPrint, OnlyTheOptionsThatAreOnPrint) {
  SetOptions(0, 0, 1);
  PrintNewCustomerRecord(nullptr);
  EXPECT_FALSE(std::filesystem::exists(print_.Out("小票打印.prn")));
  // This test sets no amount of its own, so the expected text takes whatever the global holds.
  EXPECT_EQ(dialogs_.runs, (std::vector<std::string>{"order " + std::to_string(g_nPaidThisTime)}));
}

// ---- through the edit dialog ----

class CustomerPrintButtons : public recordtest::PageTest {
 protected:
  void TearDown() override {
    SetOptions(0, 0, 0);
    // The options go off first, while the page and the database of the base fixture are still
    // there.
    PageTest::TearDown();
  }
  printtest::PrintEnvironment print_;
  DialogLog dialogs_;
};

TEST_F(CustomerPrintButtons, TheVoucherButtonPrintsOnlyAfterASaveThatWentThrough) {
  SetOptions(1, 1, 1);  // an edit prints no receipt and no forms of its own
  recordtest::AddCustomer({{"客户编号", "000000005"}, {"咨询日期", "2026-05-01"}, {"订金", "1000"},
                           {"套系金额", "3000"}});
  Open();
  Select({0});
  ModalScript script;
  // Queued before EditSelected, which runs the modal dialog and returns only after the script is
  // through with it.
  script.Queue([](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "");
    ModalScript::Press(d, IDC_EDITLIST_PRINT_VOUCHER);  // refused: no number
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "5");
    // The payment made now, as opposed to the 1000 already stored with the record; it is the
    // amount the voucher must carry.
    d->SetDlgItemText(IDC_EDITLIST_PAYMENT, "500");
    ModalScript::Press(d, IDC_EDITLIST_PRINT_VOUCHER);
  });
  page_->EditSelected();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"客户编号不能为空！"});
  // A single run for two presses: the refused save printed nothing and left the dialog open for
  // the second try.
  EXPECT_EQ(dialogs_.runs, std::vector<std::string>{"voucher 500"});
  EXPECT_FALSE(std::filesystem::exists(print_.Out("小票打印.prn")));
}

TEST_F(CustomerPrintButtons, SavingANewRecordPrintsWhatTheOptionsSay) {
  SetOptions(1, 1, 1);
  Open();
  ModalScript script;
  script.Queue([](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_ORDER_DATE, "2026-05-01");
    // Typed short; the save pads it to nine digits, and the receipt shows the padded form.
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "42");
    d->SetDlgItemText(IDC_EDITLIST_PACKAGE_AMOUNT, "3000");
    // For a new record the paid field itself is this time's payment, so both forms show 1000.
    d->SetDlgItemText(IDC_EDITLIST_PAID, "1000");
    ModalScript::Press(d, IDOK);
  });
  // Returns after the script's OK has saved and printed, so the receipt can be read straight away.
  page_->AddNewRecord();
  std::string receipt = print_.Read(print_.Out("小票打印.prn"));
  // The tabs after the number make sure that it ends there.
  EXPECT_NE(receipt.find("单号:000000042\t\t"), std::string::npos) << receipt;
  EXPECT_NE(receipt.find("订单日期:2026-05-01\n"), std::string::npos) << receipt;
  EXPECT_EQ(dialogs_.runs, (std::vector<std::string>{"voucher 1000", "order 1000"}));
}

TEST_F(CustomerPrintButtons, TheOrderButtonOpensTheOrder) {
  recordtest::AddCustomer({{"客户编号", "000000006"}, {"咨询日期", "2026-05-01"}});
  Open();
  Select({0});
  ModalScript script;
  script.Queue([](CWnd* d) { ModalScript::Press(d, IDC_EDITLIST_PRINT_ORDER); });
  page_->EditSelected();
  // No payment was typed in this edit, so the amount paid this time is 0.
  EXPECT_EQ(dialogs_.runs, std::vector<std::string>{"order 0"});
}

}  // namespace
