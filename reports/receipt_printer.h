// Prints a receipt as plain text lines on the default printer: one raw
// spooler document per receipt, bytes sent unchanged (GBK, a Chinese
// character two columns), lines of 32 columns ended by a line feed.
#pragma once

#include "platform/afx/afx.h"

class CReceiptPrinter {
 public:
  static const int kLineWidth = 32;

  CReceiptPrinter() = default;
  ~CReceiptPrinter() { Close(); }
  CReceiptPrinter(const CReceiptPrinter&) = delete;
  CReceiptPrinter& operator=(const CReceiptPrinter&) = delete;

  // Opens the default printer and starts the document: empty on success,
  // else the reason (the printer is then closed).
  CString Open();
  // Ends the document and closes the printer: ClosePrinter's result, 0 when
  // nothing was open.
  int Close();
  // The text and a line feed; WritePrinter's result.
  int WriteLine(const char* text);
  // Blanks in front centre a text shorter than a line.
  int WriteCentered(const char* text);
  // A line of 32 copies of the character.
  int WriteRule(char ch);
  // The text centred between fill characters to exactly a line (an odd
  // remainder goes right); a text of a line or more goes unchanged.
  int WriteCenteredFill(const char* text, char fill);

 private:
  HANDLE m_hPrinter = nullptr;
};
