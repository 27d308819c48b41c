// The smallest damaged archives known to have broken the loading side of the
// archive: a count or a length far beyond the bytes there are, and an object
// cut inside its own data. The archive tests read each one; the mutation
// driver starts from them. And the helpers both use: the bytes a storing
// routine writes, and a file without a length to read them from.
#pragma once

#include <string_view>
#include <vector>

#include "platform/afx/afx.h"

namespace damaged {

// A byte array of 0xFFFFFFFF elements with four bytes of data (10 bytes):
// 4 GB were allocated before the first element was read.
inline std::vector<BYTE> ByteArrayCountPastTheEnd() { return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'd', 'a', 't', 'a'}; }

// A wide string of 0x3FFFFFFF characters with one of them there (10 bytes):
// 2 GB. The narrow form (7 bytes) took 1 GB.
inline std::vector<BYTE> WideStringLengthPastTheEnd() { return {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}; }
inline std::vector<BYTE> NarrowStringLengthPastTheEnd() { return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}; }

// A string array object (a new class record, then the array) whose second
// string is cut short: the half-read object was never freed.
inline std::vector<BYTE> ObjectCutInsideItsData() {
  std::vector<BYTE> b = {0xFF, 0xFF, 0x00, 0x00, 12, 0x00};
  for (char c : std::string_view("CStringArray")) b.push_back((BYTE)c);
  b.insert(b.end(), {0x02, 0x00, 0x01, 'a', 0x05, 'b'});
  return b;
}

// The bytes a storing routine writes to an archive.
template <class F>
std::vector<BYTE> StoredBytes(F write) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    write(ar);
  }
  std::vector<BYTE> out((size_t)f.GetLength());
  f.SeekToBegin();
  if (!out.empty()) f.Read(out.data(), (UINT)out.size());
  return out;
}

// A memory file that, like a pipe, cannot tell its length: readers must
// then grow as the data arrive.
class CLengthlessFile : public CMemFile {
 public:
  CLengthlessFile(BYTE* p, UINT n) : CMemFile(p, n) {}
  ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
};

}  // namespace damaged
