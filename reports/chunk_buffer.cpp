// The chunk buffer.
#include "reports/chunk_buffer.h"

#include <cstring>

CChunkBuffer::~CChunkBuffer() { SetSize(0); }

// Kept blocks keep their bytes, and added ones are not zeroed. A negative size counts as 0, which
// frees every block.
void CChunkBuffer::SetSize(int n) {
  if (n < 0) n = 0;
  // Rounds up: kBlockSize bytes need one block, kBlockSize + 1 need two.
  size_t blocks = static_cast<size_t>((n + kBlockSize - 1) / kBlockSize);
  while (m_blocks.size() > blocks) {
    delete[] m_blocks.back();
    m_blocks.pop_back();
  }
  while (m_blocks.size() < blocks) m_blocks.push_back(new unsigned char[kBlockSize]);
  m_size = n;
  if (m_position > n) m_position = n;
}

// Never grows the buffer: a write that does not fit whole is refused before anything is copied or
// the position moves.
bool CChunkBuffer::Write(const void* bytes, int n) {
  if (n < 0 || m_position + n > m_size) return false;
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  while (n > 0) {
    // At a block boundary this is a full block, never 0, so each pass makes progress.
    int room = kBlockSize - m_position % kBlockSize;
    int piece = n < room ? n : room;
    std::memcpy(At(m_position), from, static_cast<size_t>(piece));
    from += piece;
    m_position += piece;
    n -= piece;
  }
  return true;
}

bool CChunkBuffer::Read(void* bytes, int n) {
  if (n < 0 || m_position + n > m_size) return false;
  unsigned char* to = static_cast<unsigned char*>(bytes);
  while (n > 0) {
    int room = kBlockSize - m_position % kBlockSize;
    int piece = n < room ? n : room;
    std::memcpy(to, At(m_position), static_cast<size_t>(piece));
    to += piece;
    m_position += piece;
    n -= piece;
  }
  return true;
}

// At the end the result is 0, which a stored zero byte also gives; only AtEnd() tells them apart.
unsigned char CChunkBuffer::GetByte() {
  if (AtEnd()) return 0;
  return *At(m_position++);
}

void CChunkBuffer::PutByte(unsigned char byte) {
  if (AtEnd()) return;
  *At(m_position++) = byte;
}

void CChunkBuffer::Seek(int p) {
  // Clamped to the last byte first, then to 0, so an empty buffer's -1 becomes 0.
  if (p > m_size - 1) p = m_size - 1;
  if (p < 0) p = 0;
  m_position = p;
}

bool CChunkBuffer::SkipPast(const char* text) {
  size_t len = text ? std::strlen(text) : 0;
  if (len == 0) return true;
  // The match may start at any byte, so a failed partial match is retried
  // from the byte after its start ("ab" is found in "aab").
  for (int start = m_position; start + static_cast<int>(len) <= m_size; ++start) {
    size_t i = 0;
    while (i < len && *At(start + static_cast<int>(i)) == static_cast<unsigned char>(text[i])) ++i;
    if (i == len) {
      m_position = start + static_cast<int>(len);
      return true;
    }
  }
  // A failed search leaves the position at the end, not where it began.
  m_position = m_size;
  return false;
}
