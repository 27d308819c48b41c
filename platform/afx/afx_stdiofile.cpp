// Compiled alone: file-local names it shares with another file of its folder.
#include "platform/afx/afx_stdiofile.h"

#include <cstring>
#include <string>

// Reading state is m_readBuf plus m_readPos: the handle stands at the end of the buffer, so the
// logical position lies behind it by the unread bytes. Each method that moves or changes the file
// has to reconcile the two first.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr size_t kReadChunk = 4096;
constexpr int kCtrlZ = 0x1A;
}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) {
    try {
      // An exception leaving a destructor would end the program, so a failed close is swallowed
      // here; call Close directly to learn of the error.
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // Text mode is the absence of typeBinary. Both mode bits are masked off below, since translation
  // is done in this class.
  m_bText = (nOpenFlags & typeBinary) == 0;
  m_bEof = false;
  m_readBuf.clear();
  m_readPos = 0;
  return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

bool CStdioFile::FillReadBuffer() {
  m_readBuf.resize(kReadChunk);
  m_readPos = 0;
  UINT n = CFile::Read(m_readBuf.data(), (UINT)kReadChunk);
  m_readBuf.resize(n);
  return n > 0;
}

// Moves the handle back to the logical position. With 4096 bytes buffered and 100 consumed, 3996
// are unread and the seek is -3996 from the current position.
void CStdioFile::DropReadBuffer() {
  size_t unread = m_readBuf.size() - m_readPos;
  m_readBuf.clear();
  m_readPos = 0;
  if (unread > 0) CFile::Seek(-(LONGLONG)unread, current);
}

int CStdioFile::GetChar() {
  if (m_bEof) return -1;
  if (m_readPos >= m_readBuf.size() && !FillReadBuffer()) return -1;
  int c = m_readBuf[m_readPos++];
  if (!m_bText) return c;
  if (c == kCtrlZ) {
    // Text ends at Ctrl+Z; the byte stays unread.
    --m_readPos;
    m_bEof = true;
    return -1;
  }
  if (c == '\r') {
    // A '\r' may be the last byte buffered, so the next chunk is fetched to look for its '\n'. A
    // '\r' without one is returned as it is, and the byte after it stays unread.
    if (m_readPos >= m_readBuf.size() && !FillReadBuffer()) return '\r';
    if (m_readBuf[m_readPos] == '\n') {
      ++m_readPos;
      return '\n';
    }
  }
  return c;
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
  if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
  UINT n = 0;
  // One byte is kept for the terminator, so nMax must be at least 2 for anything to be read; a
  // longer line continues in the next call.
  while (n + 1 < nMax) {
    int c = GetChar();
    if (c < 0) break;
    lpsz[n++] = (char)c;
    if (c == '\n') break;
  }
  lpsz[n] = '\0';
  return n == 0 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::string line;
  bool any = false;
  for (;;) {
    int c = GetChar();
    if (c < 0) break;
    // Tells an empty line (TRUE, empty string) from the end of the file (FALSE).
    any = true;
    if (c == '\n') break;
    line += (char)c;
  }
  rString.SetString(line.data(), (int)line.size());
  return any ? TRUE : FALSE;
}

void CStdioFile::WriteRaw(const void* lpBuf, UINT nCount) {
  if (!m_readBuf.empty()) DropReadBuffer();
  CFile::Write(lpBuf, nCount);
}

void CStdioFile::WriteString(LPCSTR lpsz) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  Write(lpsz, (UINT)strlen(lpsz));
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT n = 0;
  while (n < nCount) {
    int c = GetChar();
    if (c < 0) break;
    out[n++] = (BYTE)c;
  }
  return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (!m_bText) {
    WriteRaw(lpBuf, nCount);
    return;
  }
  const char* p = static_cast<const char*>(lpBuf);
  std::string out;
  out.reserve(nCount + nCount / 16 + 2);
  for (UINT i = 0; i < nCount; ++i) {
    // Each '\n' gains a '\r', even after an existing one: "a\r\n" is written as "a\r\r\n".
    if (p[i] == '\n') out += '\r';
    out += p[i];
  }
  WriteRaw(out.data(), (UINT)out.size());
}

ULONGLONG CStdioFile::GetPosition() const {
  return CFile::GetPosition() - (m_readBuf.size() - m_readPos);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  // Dropping the buffer first makes a seek relative to the current position start from the logical
  // position, not from the end of the buffered chunk.
  if (!m_readBuf.empty()) DropReadBuffer();
  m_bEof = false;
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetLength() const { return CFile::GetLength(); }

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  if (!m_readBuf.empty()) DropReadBuffer();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
  if (!m_readBuf.empty()) DropReadBuffer();
  CFile::Flush();
}

void CStdioFile::Close() {
  m_readBuf.clear();
  m_readPos = 0;
  m_bEof = false;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_readBuf.clear();
  m_readPos = 0;
  m_bEof = false;
  CFile::Abort();
}

CFile* CStdioFile::Duplicate() const { AfxThrowNotSupportedException(); }
