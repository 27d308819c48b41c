// The IC card reader as the program uses it: opens the reader at start-up,
// reports each membership card laid on it once, writes a card number onto a
// card the supplier formatted, and closes the reader at exit. One object,
// g_CardReader, for the whole process; only the user-interface thread uses it.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CIcCardReader {
 public:
  CIcCardReader();
  ~CIcCardReader();
  CIcCardReader(const CIcCardReader&) = delete;
  CIcCardReader& operator=(const CIcCardReader&) = delete;

  // Closes, then opens the reader and beeps; false when no reader opened
  // (the handle keeps the failed value).
  bool Open();
  void Close();
  void Beep();
  void Halt();
  // Authenticates `sector` with the loaded key; a failure halts the card.
  bool Authenticate(int sector);
  static void MakeSectorKey(DWORD serial, BYTE key[6]);

  // Polls once: true when a membership card not reported before lies on the
  // reader. `writable` tells whether the card may take a card number,
  // `isReferrer` whether it is a referrer card; `number` receives the card
  // number (at most 14 characters). The card is halted when `halt` is true;
  // a writer passes false and calls WriteCardNumber next.
  bool ReadCard(bool* writable, bool* isReferrer, CString* number, bool halt);
  // Writes the card block of the card just read. `result` is empty on
  // success, otherwise one of the scrambled error texts (UnscrambleHex).
  void WriteCardNumber(CString* result, bool writable, bool referrer, LPCSTR cardNumber);

  // Greater than 0 while the reader is open, -1 after Close.
  int m_hDevice;
  // Serial of the last card read past selection; 1 means none. Whoever takes
  // the reader over or gives it back sets it to 1, so that the card lying on
  // the reader is read once more.
  DWORD m_nLastSerial;
};

extern CIcCardReader g_CardReader;
