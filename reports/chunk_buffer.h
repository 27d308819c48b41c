// A growable byte buffer kept in blocks of 1000 bytes, with one position for
// reading and writing. Byte n lies in block n / 1000 at offset n % 1000; new
// blocks are not cleared.
#pragma once

#include <vector>

class CChunkBuffer {
 public:
  static const int kBlockSize = 1000;

  CChunkBuffer() = default;
  ~CChunkBuffer();
  CChunkBuffer(const CChunkBuffer&) = delete;
  CChunkBuffer& operator=(const CChunkBuffer&) = delete;

  // Holds n bytes: blocks beyond ceil(n / 1000) are freed, missing ones
  // allocated; bytes below the old size keep their values. The position is
  // pulled back to n when it lay beyond.
  void SetSize(int n);
  // False, with nothing copied, when position + n passes the size.
  bool Write(const void* bytes, int n);
  bool Read(void* bytes, int n);
  // The byte at the position (the position advances); 0 at the end.
  unsigned char GetByte();
  // Stores at the position and advances; nothing at the end.
  void PutByte(unsigned char byte);
  bool AtEnd() const { return m_position >= m_size; }
  // Position p, limited to 0 ... size - 1 (0 for an empty buffer).
  void Seek(int p);
  int GetPosition() const { return m_position; }
  int GetSize() const { return m_size; }
  int BlockCount() const { return static_cast<int>(m_blocks.size()); }
  // Reads on from the position until the bytes just read end with `text`:
  // true with the position just behind the match, false at the end.
  bool SkipPast(const char* text);

 private:
  unsigned char* At(int n) const { return m_blocks[n / kBlockSize] + n % kBlockSize; }

  int m_position = 0;
  int m_size = 0;
  std::vector<unsigned char*> m_blocks;
};
