// A thin owner of a buffered run-time file stream: opens by a mode number,
// reads and writes bytes, and closes the file when it goes away.
#pragma once

#include <cstdio>

class CChunkBuffer;

class CFileStream {
 public:
  // Mode numbers: 0 "r", 1 "w", 2 "r+", 3 "rb", 4 "wb", 5 "rb+", 6 "a", 7 "ab".
  static const char kModes[8][4];

  CFileStream() = default;
  ~CFileStream() { Close(); }
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;

  // Closes any open file first; the path may be in Windows or Linux form.
  bool Open(const char* path, int mode);
  int Close();
  bool IsOpen() const { return m_file != nullptr; }
  void Flush();
  // The file's length in bytes; the position is kept.
  int Size();
  // One item of n bytes: 1 when written or read, else 0.
  int Write(const void* bytes, int n);
  int Read(void* bytes, int n);
  // The next byte (0-255), or -1 at the end.
  int GetChar();
  void PutChar(int byte);
  bool AtEof() const;
  void Seek(long offset);
  // Sets the buffer's size to the file's, goes to the file's start and
  // copies the whole file in pieces of at most 1000 bytes, written at the
  // buffer's position (a piece that does not fit is dropped). True.
  bool ReadIntoBuffer(CChunkBuffer& buffer);

 private:
  FILE* m_file = nullptr;
};
