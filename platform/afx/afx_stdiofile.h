// CStdioFile: a buffered file with line reading and writing. In text mode
// (the default; typeBinary turns it off) it behaves like the platform's C
// run time: "\r\n" reads as "\n", "\n" is written as "\r\n", and a Ctrl+Z
// ends the text on reading.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/afx/afx_file.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
  ~CStdioFile() override;

  // Reads one line, at most nMax-1 bytes, keeping its '\n'; null at the end
  // of the file.
  virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
  // Reads one line without its '\n'; FALSE at the end of the file.
  virtual BOOL ReadString(CString& rString);
  virtual void WriteString(LPCSTR lpsz);

  BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Flush() override;
  void Close() override;
  void Abort() override;
  CFile* Duplicate() const override;  // not supported

  // Always null: the stream is this object's own buffer, not a C FILE.
  FILE* m_pStream = nullptr;

 private:
  // Next byte of the (translated) stream, or -1 at its end.
  int GetChar();
  bool FillReadBuffer();
  void DropReadBuffer();  // gives unread bytes back to the handle
  void WriteRaw(const void* lpBuf, UINT nCount);

  BOOL m_bText = TRUE;
  bool m_bEof = false;  // Ctrl+Z seen in text mode
  std::vector<BYTE> m_readBuf;
  size_t m_readPos = 0;
};
