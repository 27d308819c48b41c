// CArchive: the class library's binary serialisation stream over a CFile,
// in the library's byte format. Integral values are little-endian; strings
// carry a compact length prefix; objects are written with class tags and
// back-references so a graph of objects is stored once and re-created on
// load (see WriteObject/ReadObject). The archive buffers; the buffer pointers
// are public as in the library, so a reader may look ahead without taking
// bytes (FillBuffer, then m_lpBufCur / m_lpBufMax).
#pragma once

#include <string.h>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_object.h"
#include "platform/base/cstring.h"

class CFile;
class CDocument;

namespace platform {
struct ArchiveMaps;
}

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  // nBufSize bytes of buffer (at least 128); lpBuf, when given, is used
  // instead of an allocated one and must be that large.
  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
  CFile* GetFile() const { return m_pFile; }

  // The schema of the object being loaded; one read gives it, later reads
  // (UINT)-1, so nested objects cannot see their container's.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // Raw bytes. Read returns the count read (short at the end of the file);
  // the typed operators throw CArchiveException::endOfFile instead.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  void Close();
  void Abort();  // closes without flushing; never throws

  // Text lines: WriteString writes the characters only; ReadString stops at
  // "\n" (a "\r" before it is dropped). The buffer form keeps a '\n' and
  // returns null at the end of the file; the CString form drops it and
  // returns FALSE at the end.
  void WriteString(LPCSTR lpsz);
  LPSTR ReadString(LPSTR lpsz, UINT nMax);
  BOOL ReadString(CString& rString);

  // Objects and classes.
  CObject* ReadObject(const CRuntimeClass* pClass);
  void WriteObject(const CObject* pOb);
  void MapObject(const CObject* pOb);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  void WriteClass(const CRuntimeClass* pClassRef);
  void SerializeClass(const CRuntimeClass* pClassRef);
  void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
  void SetLoadParams(UINT nGrowBy = 1024);

  // Compact counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
  DWORD_PTR ReadCount();
  void WriteCount(DWORD_PTR dwCount);

  // Makes at least nBytesNeeded more bytes than are now unread available
  // in the buffer; CArchiveException::endOfFile when the file has fewer.
  void FillBuffer(UINT nBytesNeeded);

  CArchive& operator<<(BYTE by) { return WriteValue(by); }
  CArchive& operator<<(WORD w) { return WriteValue(w); }
  CArchive& operator<<(LONG l) { return WriteValue(l); }
  CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
  CArchive& operator<<(float f) { return WriteValue(f); }
  CArchive& operator<<(double d) { return WriteValue(d); }
  CArchive& operator<<(LONGLONG n) { return WriteValue(n); }
  CArchive& operator<<(ULONGLONG n) { return WriteValue(n); }
  CArchive& operator<<(long long n) { return WriteValue((LONGLONG)n); }
  CArchive& operator<<(unsigned long long n) { return WriteValue((ULONGLONG)n); }
  CArchive& operator<<(char ch) { return WriteValue(ch); }
  CArchive& operator<<(signed char ch) { return WriteValue(ch); }
  CArchive& operator<<(short s) { return WriteValue(s); }
  CArchive& operator<<(WCHAR ch) { return WriteValue(ch); }
  CArchive& operator<<(bool b) { return WriteValue((BYTE)(b ? 1 : 0)); }

  CArchive& operator>>(BYTE& by) { return ReadValue(by); }
  CArchive& operator>>(WORD& w) { return ReadValue(w); }
  CArchive& operator>>(LONG& l) { return ReadValue(l); }
  CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
  CArchive& operator>>(float& f) { return ReadValue(f); }
  CArchive& operator>>(double& d) { return ReadValue(d); }
  CArchive& operator>>(LONGLONG& n) { return ReadValue(n); }
  CArchive& operator>>(ULONGLONG& n) { return ReadValue(n); }
  CArchive& operator>>(long long& n) { return ReadValue(n); }
  CArchive& operator>>(unsigned long long& n) { return ReadValue(n); }
  CArchive& operator>>(char& ch) { return ReadValue(ch); }
  CArchive& operator>>(signed char& ch) { return ReadValue(ch); }
  CArchive& operator>>(short& s) { return ReadValue(s); }
  CArchive& operator>>(WCHAR& ch) { return ReadValue(ch); }
  CArchive& operator>>(bool& b) {
    BYTE by = 0;
    ReadValue(by);
    b = by != 0;
    return *this;
  }

  friend CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
  }
  friend CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
  }
  friend CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
  }

  CDocument* m_pDocument = nullptr;
  CString m_strFileName;
  BOOL m_bForceFlat = TRUE;

  // Buffer: [m_lpBufStart, m_lpBufMax) is the buffer's extent when storing
  // and its valid bytes when loading; m_lpBufCur the next byte.
  BYTE* m_lpBufCur = nullptr;
  BYTE* m_lpBufMax = nullptr;
  BYTE* m_lpBufStart = nullptr;

 protected:
  template <typename T>
  CArchive& WriteValue(T v) {
    if (IsLoading()) ThrowArchive(CArchiveException::readOnly);
    if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(T)) Flush();
    memcpy(m_lpBufCur, &v, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
  }
  template <typename T>
  CArchive& ReadValue(T& v) {
    if (IsStoring()) ThrowArchive(CArchiveException::writeOnly);
    if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(T)) FillBuffer((UINT)(sizeof(T) - (m_lpBufMax - m_lpBufCur)));
    memcpy(&v, m_lpBufCur, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
  }
  [[noreturn]] void ThrowArchive(int cause) const;

  UINT m_nMode;
  CFile* m_pFile;
  int m_nBufSize;
  BOOL m_bUserBuf;
  UINT m_nObjectSchema = (UINT)-1;
  DWORD m_nMapCount = 0;
  UINT m_nGrowSize = 1024;
  UINT m_nHashSize = 2053;
  platform::ArchiveMaps* m_pMaps = nullptr;
};

// Strings: narrow text is stored as its bytes; wide text behind the marker
// 0xFF 0xFFFE and as UTF-16 units. Either form loads into either string
// class, converted through code page 936.
CArchive& operator<<(CArchive& ar, const CString& str);
CArchive& operator>>(CArchive& ar, CString& str);
CArchive& operator<<(CArchive& ar, const CStringW& str);
CArchive& operator>>(CArchive& ar, CStringW& str);
CArchive& operator<<(CArchive& ar, LPCSTR psz);
CArchive& operator<<(CArchive& ar, LPCWSTR psz);

// The string length prefix itself; ReadStringLength returns the length in
// characters and sets *pnCharSize to 1 or 2.
void AfxWriteStringLength(CArchive& ar, UINT_PTR nLength, BOOL bUnicode);
UINT_PTR AfxReadStringLength(CArchive& ar, int* pnCharSize);

namespace platform {
// Bytes the archive can still give: what its buffer holds and what its file
// has past the file's position. A stored count or length beyond them is
// damage, refused before anything is allocated for it. ~0 when the file
// cannot tell its length: a reader then grows as the data arrive.
constexpr ULONGLONG kArchiveBytesUnknown = ~0ULL;
ULONGLONG ArchiveBytesLeft(CArchive& ar);
}  // namespace platform

// Tags of the object stream.
#define AFX_NULL_TAG ((WORD)0)
#define AFX_NEW_CLASS_TAG ((WORD)0xFFFF)
#define AFX_CLASS_TAG ((WORD)0x8000)
#define AFX_BIG_CLASS_TAG ((DWORD)0x80000000)
#define AFX_BIG_OBJECT_TAG ((WORD)0x7FFF)
#define AFX_MAX_MAP_COUNT ((DWORD)0x3FFFFFFE)
