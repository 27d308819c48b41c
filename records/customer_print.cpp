// The printing after a customer record's save.
#include "records/customer_print.h"

#include <list>

#include "app/columns.h"
#include "app/page_globals.h"
#include "app/text_utils.h"
#include "platform/afx/afx_win.h"
#include "reports/print_order_dlg.h"
#include "reports/receipt_printer.h"

namespace {

const int kOrderMode = 0;
const int kVoucherMode = dlg_print_dingdan::kModeVoucher;
const int kTrailingBlankLines = 4;
const int kPackageFieldCount = 3;
const int kPackageNameField = 1;

// Columns of the customer record the receipt shows.
enum ReceiptColumn {
  // These are positions in g_ColCustomer, so they must change together with that table's order.
  kNumber = 1,
  kHusband = 2,
  kWife = 3,
  kShop = 4,
  kOrderDate = 16,
  kShootingDate = 17,
  kPackage = 20,
  kPackageContent = 21,
  kPackageAmount = 22,
  kWeddingDate = 24,
};

// The pointer looks into the live column value, so use it before that value is next assigned.
const char* Value(int column) { return g_ColCustomer[column].strValue.GetString(); }

void RunDialog(int mode) {
  dlg_print_dingdan dlg;
  // The mode has to be set before DoModal, which returns only once the dialog is closed.
  dlg.m_nMode = mode;
  dlg.DoModal();
}

// The first call installs RunDialog; later calls return the same object by reference, so assigning
// through it changes what RunPrintDialog calls.
PrintDialogRunner& Runner() {
  static PrintDialogRunner runner = RunDialog;
  return runner;
}

}  // namespace

void WriteCustomerReceipt(CReceiptPrinter& printer) {
  CString line;
  printer.WriteCentered("Lumora");
  printer.WriteCentered("");
  line.Format("单号:%s\t\t门市:%s", Value(kNumber), Value(kShop));
  printer.WriteLine(line);
  line.Format("先生:%s\t\t小姐:%s", Value(kHusband), Value(kWife));
  printer.WriteLine(line);
  line.Format("套系金:%s", Value(kPackageAmount));
  printer.WriteLine(line);
  line.Format("订单日期:%s", Value(kOrderDate));
  printer.WriteLine(line);
  line.Format("(%s 套系内容)", Value(kPackage));
  printer.WriteCentered(line);
  printer.WriteRule('-');
  // The package content is stored as "status|product|date<>" for each row, the form
  // SerializePackageRows writes. A row "1|Album|2020-05-01" splits into three fields and prints
  // just "Album"; a row with any other number of fields prints as an empty line.
  std::list<CString> rows;
  SplitString(g_ColCustomer[kPackageContent].strValue, "<>", rows);
  for (const CString& row : rows) {
    std::list<CString> fields;
    SplitString(row, "|", fields);
    printer.WriteLine(static_cast<int>(fields.size()) == kPackageFieldCount
                          ? std::next(fields.begin(), kPackageNameField)->GetString()
                          : "");
  }
  printer.WriteLine("");
  printer.WriteCentered("(预约)");
  printer.WriteRule('-');
  line.Format("拍摄日期:%s", Value(kShootingDate));
  printer.WriteLine(line);
  line.Format("结婚日期:%s", Value(kWeddingDate));
  printer.WriteLine(line);
  line.Format("地址:%s", "");
  printer.WriteLine(line);
  line.Format("电话:%s", "");
  printer.WriteLine(line);
  printer.WriteCenteredFill("欢迎您的下次光临", '=');
  for (int i = 0; i < kTrailingBlankLines; ++i) printer.WriteLine("");
}

PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner) {
  // Copied before the assignment below, so the caller can hand it back later to restore it. An
  // empty runner brings back the real dialog.
  PrintDialogRunner previous = Runner();
  Runner() = runner ? std::move(runner) : PrintDialogRunner(RunDialog);
  return previous;
}

void RunPrintDialog(int mode) { Runner()(mode); }

void PrintNewCustomerRecord(CWnd* owner) {
  if (g_bPrintReceipt) {
    CReceiptPrinter printer;
    // An empty text means the printer opened; only then are lines written and the printer closed.
    CString error = printer.Open();
    if (!error.IsEmpty()) {
      if (owner)
        owner->MessageBox(error.GetString());
      else
        AfxMessageBox(error.GetString());
    } else {
      WriteCustomerReceipt(printer);
      printer.Close();
    }
  }
  // With both options on, the order dialog opens only after the voucher dialog has been closed,
  // since the default runner is modal.
  if (g_bPrintVoucher) RunPrintDialog(kVoucherMode);
  if (g_bPrintOrder) RunPrintDialog(kOrderMode);
}
