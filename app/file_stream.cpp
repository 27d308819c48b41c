// The file stream.
#include "app/file_stream.h"

#include <string>

#include "platform/base/codepage.h"
#include "reports/chunk_buffer.h"

const char CFileStream::kModes[8][4] = {"r", "w", "r+", "rb", "wb", "rb+", "a", "ab"};

namespace {
// A Windows-form or relative path (GBK) as a Linux path (UTF-8).
std::string LinuxPath(const char* path) {
  std::string p = platform::GbkToUtf8(path ? path : "");
  // Only a Z: drive followed by a slash is cut: "Z:\data\a.txt" becomes "/data/a.txt", while
  // "C:\a.txt" keeps its letter and ends as "C:/a.txt".
  if (p.size() >= 3 && (p[0] == 'Z' || p[0] == 'z') && p[1] == ':' && (p[2] == '\\' || p[2] == '/'))
    p = p.substr(2);
  // This comes after the conversion because a GBK character's second byte may equal a backslash;
  // in UTF-8 no byte of a multi-byte character can.
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}
}  // namespace

bool CFileStream::Open(const char* path, int mode) {
  // Closing comes before the checks, so a refused mode or null path also leaves the stream closed.
  Close();
  if (mode < 0 || mode > 7 || !path) return false;
  m_file = std::fopen(LinuxPath(path).c_str(), kModes[mode]);
  return m_file != nullptr;
}

int CFileStream::Close() {
  if (!m_file) return 0;
  int r = std::fclose(m_file);
  m_file = nullptr;
  return r;
}

void CFileStream::Flush() {
  if (m_file) std::fflush(m_file);
}

int CFileStream::Size() {
  if (!m_file) return 0;
  long at = std::ftell(m_file);
  // A successful seek also clears the end-of-file mark, so AtEof is false after Size.
  std::fseek(m_file, 0, SEEK_END);
  long end = std::ftell(m_file);
  std::fseek(m_file, at, SEEK_SET);
  return static_cast<int>(end);
}

int CFileStream::Write(const void* bytes, int n) {
  if (!m_file || n <= 0) return 0;
  // The n bytes count as one item, so a partial write returns 0 even if some bytes went out.
  return static_cast<int>(std::fwrite(bytes, static_cast<size_t>(n), 1, m_file));
}

int CFileStream::Read(void* bytes, int n) {
  if (!m_file || n <= 0) return 0;
  return static_cast<int>(std::fread(bytes, static_cast<size_t>(n), 1, m_file));
}

int CFileStream::GetChar() { return m_file ? std::fgetc(m_file) : -1; }

void CFileStream::PutChar(int byte) {
  if (m_file) std::fputc(byte, m_file);
}

bool CFileStream::AtEof() const { return m_file && std::feof(m_file); }

void CFileStream::Seek(long offset) {
  if (m_file) std::fseek(m_file, offset, SEEK_SET);
}

bool CFileStream::ReadIntoBuffer(CChunkBuffer& buffer) {
  const int size = Size();
  buffer.SetSize(size);
  Seek(0);
  unsigned char piece[CChunkBuffer::kBlockSize];
  for (int left = size; left > 0;) {
    // Read gives 0 for a short item, so the last piece asks for exactly what is left: 2500 bytes
    // in blocks of 1000 go as 1000, 1000 and 500.
    const int n = left < CChunkBuffer::kBlockSize ? left : CChunkBuffer::kBlockSize;
    // A file that shrank meanwhile ends the copy.
    if (Read(piece, n) != 1) break;
    buffer.Write(piece, n);
    left -= n;
  }
  return true;
}
