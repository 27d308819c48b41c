// The receipt printer.
#include "reports/receipt_printer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/error.h"
#include "platform/kernel/profile.h"
#include "platform/print/print.h"

namespace {
const DWORD kDeviceEntrySize = 80;
const DWORD kDocInfoLevel = 1;
// Not const, because DOC_INFO_1A takes its document name as a pointer to writable characters.
char kDocumentName[] = "小票打印";
}  // namespace

CString CReceiptPrinter::Open() {
  // A document left over from an earlier call is ended first; otherwise OpenPrinterA would
  // overwrite its handle and nothing could close it.
  Close();
  char device[kDeviceEntrySize] = {};
  ::GetProfileStringA("windows", "device", ",,,", device, kDeviceEntrySize);
  // Printer name, driver and port, empty pieces skipped.
  std::string tokens[3];
  int count = 0;
  // strtok treats adjacent commas as one separator, so "P,winspool,LPT1:" gives three tokens,
  // while the fallback ",,," gives none and ends in the message below.
  for (char* p = std::strtok(device, ","); p && count < 3; p = std::strtok(nullptr, ",")) tokens[count++] = p;
  if (count < 3) {
    Close();
    return CString("小票打印没有设置默认打印机。");
  }
  if (!::OpenPrinterA(tokens[0].data(), &m_hPrinter, nullptr)) {
    // Close and the destructor take a non-null handle for a started document, so a failed open
    // must leave null.
    m_hPrinter = nullptr;
    Close();
    return CString("小票打印没有安装打印机驱动程序。");
  }
  DOC_INFO_1A info{kDocumentName, nullptr, nullptr};
  if (!::StartDocPrinterA(m_hPrinter, kDocInfoLevel, reinterpret_cast<BYTE*>(&info))) {
    // Read before ClosePrinter, which may replace the thread's last error.
    DWORD code = ::GetLastError();
    // Nothing was started: the printer is closed without ending a document.
    ::ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
    CString text;
    text.Format("小票打印无法开启文档打印模式。 错误代码 %d", static_cast<int>(code));
    return text;
  }
  return CString();
}

int CReceiptPrinter::Close() {
  if (!m_hPrinter) return 0;
  ::EndDocPrinter(m_hPrinter);
  int result = ::ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  return result;
}

int CReceiptPrinter::WriteLine(const char* text) {
  // Null prints as an empty line: just the line feed.
  std::string line = text ? text : "";
  line.push_back('\n');
  DWORD written = 0;
  return ::WritePrinter(m_hPrinter, line.data(), static_cast<DWORD>(line.size()), &written);
}

int CReceiptPrinter::WriteCentered(const char* text) {
  std::string t = text ? text : "";
  int len = static_cast<int>(t.size());
  // Bytes stand for columns, as a GBK Chinese character takes two of each: six of them make 12, so
  // (32 - 12) / 2 = 10 blanks go in front.
  if (len < kLineWidth) t.insert(0, static_cast<size_t>((kLineWidth - len) / 2), ' ');
  return WriteLine(t.c_str());
}

int CReceiptPrinter::WriteRule(char ch) { return WriteLine(std::string(kLineWidth, ch).c_str()); }

int CReceiptPrinter::WriteCenteredFill(const char* text, char fill) {
  std::string t = text ? text : "";
  int len = static_cast<int>(t.size());
  if (len < kLineWidth) {
    int left = (kLineWidth - len) / 2;
    // The right side takes whatever is left: 5 bytes get 13 fill characters before and 14 after,
    // 32 in all.
    t = std::string(static_cast<size_t>(left), fill) + t + std::string(static_cast<size_t>(kLineWidth - len - left), fill);
  }
  return WriteLine(t.c_str());
}
