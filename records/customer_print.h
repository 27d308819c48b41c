// What follows the save of a customer record on paper: for a new record, as
// the option boxes say, the receipt on the default printer, then the
// payment voucher, then the order (each previewed in the print dialog); and
// the edit dialog's two buttons, which print an edited record once saved.
// All of it reads the record from the current values of g_ColCustomer.
#pragma once

#include <functional>

class CReceiptPrinter;
class CWnd;

// The receipt's lines, from the record's current values.
void WriteCustomerReceipt(CReceiptPrinter& printer);

// Opens the order and voucher print dialog (mode 1: voucher, 0: order) and
// waits for it. Tests replace it; the previous runner comes back.
using PrintDialogRunner = std::function<void(int mode)>;
PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner);
void RunPrintDialog(int mode);

// The receipt, voucher and order of a new record, each when its option is
// on. A receipt printer that cannot print says why in a message box (owned
// by `owner`); the voucher and the order still follow.
void PrintNewCustomerRecord(CWnd* owner);
