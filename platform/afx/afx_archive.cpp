/*
 * Moves numbers, strings and whole object graphs between memory and a CFile through one buffer, in
 * a direction fixed at construction. The cursor m_lpBufCur runs up to m_lpBufMax, which bounds the
 * free room when storing and the unread bytes when loading. Classes and objects are numbered as
 * they are met, so loading has to make its calls in the order storing did, or the indices no
 * longer agree. Errors leave as exceptions, and a caller that needs to see a failed last write
 * must call Close itself.
 */
#include "platform/afx/afx_archive.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afx/afx_file.h"
#include "platform/base/codepage.h"

namespace platform {
// Objects and classes share one index space (0 is the null object). The
// store map gives the index of what was written; the load array what an
// index read back stands for, with the stored schema of each loaded class.
struct ArchiveMaps {
  // Keyed by address, so a stored object must stay alive until the archive is finished: another
  // object at a reused address would be written as a reference to the first.
  std::unordered_map<const void*, DWORD> store;
  // Slot 0 holds null, so index 0 reads back as the null object. The slots are untyped; loadSchema
  // tells which of them are classes.
  std::vector<void*> load{nullptr};
  std::unordered_map<const CRuntimeClass*, UINT> loadSchema;
};
}  // namespace platform

namespace {
constexpr int kMinBuffer = 128;
}

// A caller's buffer below 128 bytes is not used: given 64 bytes, the archive allocates 128 of its
// own. A buffer that is used stays the caller's to free.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_nMode(nMode), m_pFile(pFile), m_nBufSize(nBufSize < kMinBuffer ? kMinBuffer : nBufSize),
      m_bUserBuf(lpBuf != nullptr && nBufSize >= kMinBuffer) {
  if (pFile != nullptr) m_strFileName = pFile->GetFilePath();
  m_lpBufStart = m_bUserBuf ? static_cast<BYTE*>(lpBuf) : static_cast<BYTE*>(malloc(m_nBufSize));
  if (m_lpBufStart == nullptr) AfxThrowMemoryException();
  m_lpBufCur = m_lpBufStart;
  // Storing: free room up to the end; loading: nothing read yet.
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// Abort runs in either case to release the buffer and maps; bNoFlushOnDelete only skips the
// writing or seeking back.
CArchive::~CArchive() {
  if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      // A destructor cannot report; the bytes that did not reach the file are lost.
      e->Delete();
    }
  }
  Abort();
}

void CArchive::ThrowArchive(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

// The schema can be taken once per object: reading it resets it, and a second call gets (UINT)-1.
UINT CArchive::GetObjectSchema() {
  UINT nResult = m_nObjectSchema;
  m_nObjectSchema = (UINT)-1;
  return nResult;
}

// Drops whatever is still buffered without touching the file. A second call does no harm, as the
// pointers are null and m_bUserBuf blocks the free.
void CArchive::Abort() {
  delete m_pMaps;
  m_pMaps = nullptr;
  if (!m_bUserBuf) free(m_lpBufStart);
  m_lpBufStart = m_lpBufCur = m_lpBufMax = nullptr;
  m_bUserBuf = TRUE;  // nothing left to free
  m_pFile = nullptr;
}

// Detaches the file but does not close it. If Flush throws, the file stays attached.
void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

// When loading, this moves the file position back: with 4096 bytes read ahead and 100 taken, it
// seeks by -3996.
void CArchive::Flush() {
  if (m_lpBufStart == nullptr) return;
  if (IsLoading()) {
    // Give the read-ahead back so the file stands right after the last byte taken.
    if (m_lpBufMax != m_lpBufCur && m_pFile != nullptr)
      m_pFile->Seek(-(LONGLONG)(m_lpBufMax - m_lpBufCur), CFile::current);
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    return;
  }
  if (m_lpBufCur != m_lpBufStart && m_pFile != nullptr) {
    UINT n = (UINT)(m_lpBufCur - m_lpBufStart);
    // Reset before the write, so that if Write throws, the flush from the destructor does not send
    // the same bytes again.
    m_lpBufCur = m_lpBufStart;
    m_pFile->Write(m_lpBufStart, n);
  }
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + m_nBufSize;
}

// Makes nBytesNeeded bytes available beyond those still unread. With 3 unread and 1 needed, the 3
// move to the front and at least 4 must be there afterwards, else endOfFile is thrown. The total
// must fit the buffer.
void CArchive::FillBuffer(UINT nBytesNeeded) {
  if (IsStoring()) ThrowArchive(CArchiveException::writeOnly);
  UINT unread = (UINT)(m_lpBufMax - m_lpBufCur);
  UINT total = unread + nBytesNeeded;
  if (total > (UINT)m_nBufSize) ThrowArchive(CArchiveException::bufferFull);
  // The two ranges can overlap, which memcpy does not allow.
  if (unread > 0 && m_lpBufCur != m_lpBufStart) memmove(m_lpBufStart, m_lpBufCur, unread);
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + unread;
  // Read until the buffer is full or the file ends, so short reads of
  // pipes or devices do not look like the end.
  while (m_pFile != nullptr && (UINT)(m_lpBufMax - m_lpBufStart) < (UINT)m_nBufSize) {
    UINT n = m_pFile->Read(m_lpBufMax, (UINT)(m_nBufSize - (m_lpBufMax - m_lpBufStart)));
    if (n == 0) break;
    m_lpBufMax += n;
  }
  if ((UINT)(m_lpBufMax - m_lpBufCur) < total) ThrowArchive(CArchiveException::endOfFile);
}

// Returns fewer bytes than asked at the end of the file instead of throwing, so callers compare
// the result with their request.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  if (nMax == 0) return 0;
  if (IsStoring()) ThrowArchive(CArchiveException::writeOnly);
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  UINT avail = (UINT)(m_lpBufMax - m_lpBufCur);
  UINT n = avail < nMax ? avail : nMax;
  memcpy(out, m_lpBufCur, n);
  m_lpBufCur += n;
  done += n;
  if (done == nMax || m_pFile == nullptr) return done;
  // Large remainders go straight to the file; small ones refill the buffer.
  UINT rest = nMax - done;
  // With a 4096-byte buffer, a remainder of 5000 is read directly into the caller's memory, while
  // one of 90 goes through the buffer.
  if (rest >= (UINT)m_nBufSize) {
    while (done < nMax) {
      UINT got = m_pFile->Read(out + done, nMax - done);
      if (got == 0) break;
      done += got;
    }
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    return done;
  }
  m_lpBufCur = m_lpBufMax = m_lpBufStart;
  while ((UINT)(m_lpBufMax - m_lpBufStart) < (UINT)m_nBufSize) {
    UINT got = m_pFile->Read(m_lpBufMax, (UINT)(m_nBufSize - (m_lpBufMax - m_lpBufStart)));
    if (got == 0) break;
    m_lpBufMax += got;
    // Stops once the request is covered, so a slow source is not waited on for a full buffer as it
    // is in FillBuffer.
    if ((UINT)(m_lpBufMax - m_lpBufStart) >= rest) break;
  }
  avail = (UINT)(m_lpBufMax - m_lpBufCur);
  n = avail < rest ? avail : rest;
  memcpy(out + done, m_lpBufCur, n);
  m_lpBufCur += n;
  return done + n;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  if (nMax == 0) return;
  if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  UINT room = (UINT)(m_lpBufMax - m_lpBufCur);
  if (nMax <= room) {
    memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
    return;
  }
  // Earlier bytes must reach the file before a large block is written past the buffer, or the two
  // would change places.
  Flush();
  if (nMax >= (UINT)m_nBufSize) {
    if (m_pFile != nullptr) m_pFile->Write(in, nMax);
    return;
  }
  // It fits now: the buffer is empty and nMax is below its size.
  memcpy(m_lpBufCur, in, nMax);
  m_lpBufCur += nMax;
}

// ---- Counts and strings

DWORD_PTR CArchive::ReadCount() {
  // Reads the short form, or the long one after the escape word 0xFFFF.
  WORD w = 0;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD dw = 0;
  *this >> dw;
  return dw;
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
  // 65534 takes one word. 65535 equals the escape, so it takes the long form of six bytes.
  if (dwCount < 0xFFFF) {
    *this << (WORD)dwCount;
  } else {
    *this << (WORD)0xFFFF;
    *this << (DWORD)dwCount;
  }
}

// Writes the shortest prefix that fits: 254 takes one byte, 300 takes 0xFF and a word, and 0xFFFE
// or more takes 0xFF, 0xFFFF and a DWORD. The word form stops short of 0xFFFE because that value
// marks a wide string. The length counts characters, not bytes.
void AfxWriteStringLength(CArchive& ar, UINT_PTR nLength, BOOL bUnicode) {
  if (bUnicode) {
    ar << (BYTE)0xFF;
    ar << (WORD)0xFFFE;
  }
  if (nLength < 255) {
    ar << (BYTE)nLength;
  } else if (nLength < 0xFFFE) {
    ar << (BYTE)0xFF;
    ar << (WORD)nLength;
  } else {
    ar << (BYTE)0xFF;
    ar << (WORD)0xFFFF;
    ar << (DWORD)nLength;
  }
}

UINT_PTR AfxReadStringLength(CArchive& ar, int* pnCharSize) {
  *pnCharSize = 1;
  // Runs again after a wide marker, since an ordinary prefix follows it. A wide string of two
  // units starts with 0xFF, 0xFFFE and then the byte 2.
  for (;;) {
    BYTE b = 0;
    ar >> b;
    if (b < 0xFF) return b;
    WORD w = 0;
    ar >> w;
    if (w == 0xFFFE) {
      // The wide marker: the real length follows.
      *pnCharSize = 2;
      continue;
    }
    if (w < 0xFFFF) return w;
    DWORD dw = 0;
    ar >> dw;
    return dw;
  }
}

// Adds what is buffered to what the file still holds, so a stored length can be checked before
// memory is given to it.
ULONGLONG platform::ArchiveBytesLeft(CArchive& ar) {
  ULONGLONG buffered = static_cast<ULONGLONG>(ar.m_lpBufMax - ar.m_lpBufCur);
  CFile* pFile = ar.GetFile();
  if (pFile == nullptr) return buffered;
  try {
    ULONGLONG len = pFile->GetLength();
    ULONGLONG pos = pFile->GetPosition();
    // A position past the end counts as nothing left; the unsigned subtraction would otherwise
    // wrap to a huge number.
    return buffered + (len > pos ? len - pos : 0);
  } catch (CException* e) {
    e->Delete();
    return kArchiveBytesUnknown;
  }
}

namespace {

// Text arrives in steps of this many units when the archive cannot tell how
// many bytes it still holds, so a damaged length costs no more memory than
// the text really read.
constexpr size_t kStringStep = 1 << 20;

// Reads `count` units of a string after its length prefix.
template <class S>
void ReadUnits(CArchive& ar, UINT_PTR count, S* out) {
  using Unit = typename S::value_type;
  // Widened to 64 bits before multiplying, so a large count cannot wrap and pass the test.
  if ((ULONGLONG)count * sizeof(Unit) > platform::ArchiveBytesLeft(ar))
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  out->clear();
  for (size_t done = 0; done < count;) {
    size_t n = count - done < kStringStep ? count - done : kStringStep;
    // For 2,500,000 units the string grows to 1,048,576, then 2,097,152, then the full length,
    // each step only after the one before was read.
    out->resize(done + n);
    UINT bytes = (UINT)(n * sizeof(Unit));
    if (ar.Read(out->data() + done, bytes) != bytes)
      AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    done += n;
  }
}

// Reads a stored string's units after its length prefix.
void ReadStringBody(CArchive& ar, UINT_PTR nLength, int nCharSize, std::string* narrow, std::u16string* wide) {
  // At most 0x3FFFFFFF units, so that even a wide string's byte count, 0x7FFFFFFE, fits an int.
  if (nLength > 0x7FFFFFFF / 2) AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
  if (nCharSize == 1) {
    std::string s;
    ReadUnits(ar, nLength, &s);
    // Converted before the move below, which empties s.
    if (wide) *wide = platform::GbkToUtf16(s);
    if (narrow) *narrow = std::move(s);
  } else {
    std::u16string w;
    ReadUnits(ar, nLength, &w);
    if (narrow) *narrow = platform::Utf16ToGbk(w);
    if (wide) *wide = std::move(w);
  }
}

}  // namespace

CArchive& operator<<(CArchive& ar, const CString& str) {
  AfxWriteStringLength(ar, (UINT_PTR)str.GetLength(), FALSE);
  ar.Write(str.GetString(), (UINT)str.GetLength());
  return ar;
}

// Accepts both stored widths: a wide string is converted to GBK, just as the CStringW overload
// converts a narrow one to UTF-16.
CArchive& operator>>(CArchive& ar, CString& str) {
  int nCharSize = 1;
  UINT_PTR nLength = AfxReadStringLength(ar, &nCharSize);
  std::string s;
  ReadStringBody(ar, nLength, nCharSize, &s, nullptr);
  str.SetString(s.data(), (int)s.size());
  return ar;
}

CArchive& operator<<(CArchive& ar, const CStringW& str) {
  AfxWriteStringLength(ar, (UINT_PTR)str.GetLength(), TRUE);
  // The length is in 16-bit units, so the byte count is twice that.
  ar.Write(str.GetString(), (UINT)str.GetLength() * 2);
  return ar;
}

CArchive& operator>>(CArchive& ar, CStringW& str) {
  int nCharSize = 1;
  UINT_PTR nLength = AfxReadStringLength(ar, &nCharSize);
  std::u16string w;
  ReadStringBody(ar, nLength, nCharSize, nullptr, &w);
  str.SetString(w.data(), (int)w.size());
  return ar;
}

CArchive& operator<<(CArchive& ar, LPCSTR psz) { return ar << CString(psz ? psz : ""); }
CArchive& operator<<(CArchive& ar, LPCWSTR psz) { return ar << CStringW(psz ? psz : u""); }

// Writes the bare text with no length or terminator. The caller has to include the line ends that
// ReadString looks for.
void CArchive::WriteString(LPCSTR lpsz) {
  if (lpsz != nullptr) Write(lpsz, (UINT)strlen(lpsz));
}

// The buffer needs nMax + 1 bytes, as the terminator comes after up to nMax characters. Every line
// end is stored as a single '\n'; a line longer than nMax continues on the next call.
LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax) {
  if (lpsz == nullptr) return nullptr;
  UINT nRead = 0;
  try {
    while (nRead < nMax) {
      char ch;
      *this >> ch;
      if (ch == '\n' || ch == '\r') {
        if (ch == '\r') {
          // Take the '\n' of a "\r\n"; a lone '\r' at the end is a line end too.
          if (m_lpBufCur == m_lpBufMax) {
            // The '\r' was the last buffered byte, so more is fetched to see whether a '\n'
            // follows.
            try {
              FillBuffer(1);
            } catch (CArchiveException* e) {
              e->Delete();
            }
          }
          if (m_lpBufCur < m_lpBufMax && *m_lpBufCur == '\n') ++m_lpBufCur;
        }
        lpsz[nRead++] = '\n';
        break;
      }
      lpsz[nRead++] = ch;
    }
  } catch (CArchiveException* e) {
    // A last line without a line end is still returned; null means the end came before any
    // character.
    if (e->m_cause != CArchiveException::endOfFile) throw;
    e->Delete();
    if (nRead == 0) return nullptr;
  }
  lpsz[nRead] = '\0';
  return lpsz;
}

// Unlike the other overload, this one drops the line end. An empty line gives TRUE with an empty
// string, and only the end of the data gives FALSE.
BOOL CArchive::ReadString(CString& rString) {
  rString.Empty();
  std::string line;
  bool any = false;
  try {
    for (;;) {
      char ch;
      *this >> ch;
      any = true;
      if (ch == '\n') break;
      if (ch == '\r') {
        if (m_lpBufCur == m_lpBufMax) {
          try {
            FillBuffer(1);
          } catch (CArchiveException* e) {
            e->Delete();
          }
        }
        if (m_lpBufCur < m_lpBufMax && *m_lpBufCur == '\n') ++m_lpBufCur;
        break;
      }
      line += ch;
    }
  } catch (CArchiveException* e) {
    if (e->m_cause != CArchiveException::endOfFile) throw;
    e->Delete();
  }
  rString.SetString(line.data(), (int)line.size());
  return any ? TRUE : FALSE;
}

// ---- Classes and objects

void CArchive::SetStoreParams(UINT nHashSize, UINT) { m_nHashSize = nHashSize; }
void CArchive::SetLoadParams(UINT nGrowBy) { m_nGrowSize = nGrowBy; }

// The first use writes the schema and name and takes the next index; later uses write just that
// index with the class bit set. In a new archive the first class gets 1 and its first object 2, so
// a second object of that class starts with AFX_CLASS_TAG | 1.
void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  if (pClassRef == nullptr) AfxThrowInvalidArgException();
  if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
  if (pClassRef->m_wSchema == 0xFFFF) {
    TRACE("Cannot call WriteClass/WriteObject for %s.\n", pClassRef->m_lpszClassName);
    AfxThrowNotSupportedException();
  }
  if (m_pMaps == nullptr) m_pMaps = new platform::ArchiveMaps;
  auto it = m_pMaps->store.find(pClassRef);
  if (it != m_pMaps->store.end()) {
    DWORD nClassIndex = it->second;
    if (nClassIndex < AFX_BIG_OBJECT_TAG) {
      *this << (WORD)(AFX_CLASS_TAG | nClassIndex);
    } else {
      *this << AFX_BIG_OBJECT_TAG;
      *this << (DWORD)(AFX_BIG_CLASS_TAG | nClassIndex);
    }
    return;
  }
  *this << AFX_NEW_CLASS_TAG;
  pClassRef->Store(*this);
  // Index 0 stays reserved for the null object.
  if (m_nMapCount == 0) m_nMapCount = 1;
  if (m_nMapCount >= AFX_MAX_MAP_COUNT) ThrowArchive(CArchiveException::badIndex);
  m_pMaps->store[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
  if (pOb == nullptr) {
    *this << AFX_NULL_TAG;
    return;
  }
  if (m_pMaps == nullptr) m_pMaps = new platform::ArchiveMaps;
  auto it = m_pMaps->store.find(pOb);
  if (it != m_pMaps->store.end()) {
    DWORD nObIndex = it->second;
    if (nObIndex < AFX_BIG_OBJECT_TAG) {
      *this << (WORD)nObIndex;
    } else {
      *this << AFX_BIG_OBJECT_TAG;
      *this << nObIndex;
    }
    return;
  }
  // The class takes its index before the object does, which is the order ReadObject follows.
  WriteClass(pOb->GetRuntimeClass());
  if (m_nMapCount >= AFX_MAX_MAP_COUNT) ThrowArchive(CArchiveException::badIndex);
  // Mapped before its contents, so a reference back to it from inside is
  // written as a reference.
  m_pMaps->store[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

// Gives an index to an object that is serialized without WriteObject, so that references to it
// resolve. Storing and loading must call it at the same point in the sequence.
void CArchive::MapObject(const CObject* pOb) {
  if (m_pMaps == nullptr) m_pMaps = new platform::ArchiveMaps;
  if (m_nMapCount == 0) m_nMapCount = 1;
  if (IsStoring()) {
    if (pOb != nullptr) m_pMaps->store[pOb] = m_nMapCount++;
  } else {
    m_pMaps->load.resize(m_nMapCount + 1);
    m_pMaps->load[m_nMapCount++] = const_cast<CObject*>(pOb);
  }
}

// Returns the class that starts a new object, or null with *pObTag set when the tag refers to an
// earlier object or to null.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  if (IsStoring()) ThrowArchive(CArchiveException::writeOnly);
  if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFF) {
    TRACE("Cannot call ReadClass/ReadObject for %s.\n", pClassRefRequested->m_lpszClassName);
    AfxThrowNotSupportedException();
  }
  if (m_pMaps == nullptr) m_pMaps = new platform::ArchiveMaps;
  if (m_nMapCount == 0) m_nMapCount = 1;

  WORD wTag = 0;
  *this >> wTag;
  DWORD obTag;
  // The short form has its class bit moved up 16 places, so both forms can be tested against
  // AFX_BIG_CLASS_TAG.
  if (wTag == AFX_BIG_OBJECT_TAG)
    *this >> obTag;
  else
    obTag = ((DWORD)(wTag & AFX_CLASS_TAG) << 16) | (wTag & ~AFX_CLASS_TAG);

  if (!(obTag & AFX_BIG_CLASS_TAG)) {
    // An object reference (or null): no class here.
    if (pObTag == nullptr) ThrowArchive(CArchiveException::badIndex);
    *pObTag = obTag;
    return nullptr;
  }

  CRuntimeClass* pClassRef;
  UINT nSchema;
  if (wTag == AFX_NEW_CLASS_TAG) {
    pClassRef = CRuntimeClass::Load(*this, &nSchema);
    if (pClassRef == nullptr) ThrowArchive(CArchiveException::badClass);
    // A differing schema passes only for a class marked VERSIONABLE_SCHEMA. Such a class at schema
    // 2 can load data of schema 1 and learns the stored number from GetObjectSchema.
    if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
      ThrowArchive(CArchiveException::badSchema);
    if (m_nMapCount >= AFX_MAX_MAP_COUNT) ThrowArchive(CArchiveException::badIndex);
    m_pMaps->load.resize(m_nMapCount + 1);
    m_pMaps->load[m_nMapCount++] = pClassRef;
    m_pMaps->loadSchema[pClassRef] = nSchema;
  } else {
    DWORD nClassIndex = obTag & ~AFX_BIG_CLASS_TAG;
    if (nClassIndex == 0 || nClassIndex >= m_nMapCount || nClassIndex >= m_pMaps->load.size())
      ThrowArchive(CArchiveException::badIndex);
    pClassRef = static_cast<CRuntimeClass*>(m_pMaps->load[nClassIndex]);
    // Finding the pointer in loadSchema proves that the slot holds a class; an object's index is
    // rejected here.
    auto it = m_pMaps->loadSchema.find(pClassRef);
    if (pClassRef == nullptr || it == m_pMaps->loadSchema.end()) ThrowArchive(CArchiveException::badIndex);
    nSchema = it->second;
  }

  if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
    ThrowArchive(CArchiveException::badClass);

  // ReadObject takes the schema through pSchema and sets the member itself; without pSchema it is
  // left for the next GetObjectSchema call.
  if (pSchema != nullptr)
    *pSchema = nSchema;
  else
    m_nObjectSchema = nSchema;
  if (pObTag != nullptr) *pObTag = obTag;
  return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring())
    WriteClass(pClassRef);
  else
    ReadClass(pClassRef);
}

// A reference returns the pointer made by an earlier call, so the same object can come back
// several times and must not be deleted once per call.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

  if (pClassRef == nullptr) {
    if (obTag >= m_nMapCount || obTag >= m_pMaps->load.size()) ThrowArchive(CArchiveException::badIndex);
    void* p = m_pMaps->load[obTag];
    // A reference must name an object, not a class record.
    if (p != nullptr && m_pMaps->loadSchema.count(static_cast<CRuntimeClass*>(p)))
      ThrowArchive(CArchiveException::badIndex);
    CObject* pOb = static_cast<CObject*>(p);
    if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
      ThrowArchive(CArchiveException::badClass);
    return pOb;
  }

  CObject* pOb = pClassRef->CreateObject();
  if (pOb == nullptr) AfxThrowMemoryException();
  if (m_nMapCount >= AFX_MAX_MAP_COUNT) {
    delete pOb;
    ThrowArchive(CArchiveException::badIndex);
  }
  // Mapped before Serialize, as in WriteObject, so a reference from inside the object back to
  // itself finds it.
  DWORD nIndex = m_nMapCount++;
  m_pMaps->load.resize(m_nMapCount);
  m_pMaps->load[nIndex] = pOb;
  // Serialize may read nested objects, each with its own schema, so the outer value is saved and
  // put back on both ways out.
  UINT nSchemaSave = m_nObjectSchema;
  m_nObjectSchema = nSchema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    m_nObjectSchema = nSchemaSave;
    // The object never reaches the caller: it goes, and the map forgets it,
    // so that no later reference hands it out.
    m_pMaps->load[nIndex] = nullptr;
    delete pOb;
    throw;
  }
  m_nObjectSchema = nSchemaSave;
  return pOb;
}

CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* pClassRefRequested) {
  return ar.ReadObject(pClassRefRequested);
}

// ---- Class tags

void CRuntimeClass::Store(CArchive& ar) const {
  // The name is stored without a terminator, after words for the schema and its length.
  WORD nLen = (WORD)strlen(m_lpszClassName);
  ar << (WORD)m_wSchema << nLen;
  ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD wSchema = 0, nLen = 0;
  ar >> wSchema >> nLen;
  *pwSchemaNum = wSchema;
  char szClassName[64];
  // Names of up to 63 characters fit with the terminator added below. A longer or cut name gives
  // null, which ReadClass turns into badClass.
  if (nLen >= sizeof(szClassName) || ar.Read(szClassName, nLen) != nLen) return nullptr;
  szClassName[nLen] = '\0';
  return FromName(szClassName);
}
