/*
 * Offers the CFile operations on a block of memory. CMemFile keeps the block's capacity apart from
 * the file's length: writing enlarges the block in whole grow steps, while the length follows the
 * furthest byte written. Memory is handled through Alloc, Realloc and Free, which CSharedFile
 * replaces with versions working on a global memory handle. A flag records whether the file owns
 * its block, and Close frees only an owned one. Detach hands the block to the caller and leaves
 * the file empty.
 */
#include "platform/afx/afx_memfile.h"

#include <cstdlib>
#include <cstring>

#include "platform/kernel/globalmem.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(FALSE) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  if (m_lpBuffer != nullptr) Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  // A null buffer is accepted with size zero, which leaves an empty file.
  if (lpBuffer == nullptr && nBufferSize != 0) AfxThrowInvalidArgException();
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_nPosition = 0;
  m_lpBuffer = lpBuffer;
  m_nBufferSize = nBufferSize;
  // Without a grow step the buffer counts as existing contents; with one it is empty space to
  // fill. For 100 bytes, step 0 gives length 100, while step 16 gives length 0 and capacity 100.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_nGrowBytes = nGrowBytes;
  // The caller keeps ownership. If a grow step is given, the buffer must still suit Realloc, which
  // GrowFile may call on it.
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* lpBuffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = 0;
  m_nBufferSize = 0;
  m_nPosition = 0;
  return lpBuffer;
}

// A request for zero bytes becomes one, because malloc may answer zero with null, which GrowFile
// would take for failure.
BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(malloc(nBytes ? nBytes : 1)); }
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) { return static_cast<BYTE*>(realloc(lpMem, nBytes ? nBytes : 1)); }
BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes) {
  if (nBytes) memcpy(lpMemTarget, lpMemSource, nBytes);
  return lpMemTarget;
}
void CMemFile::Free(BYTE* lpMem) { free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  // A fixed (attached, no grow step) buffer cannot grow.
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  // Capacity rises by whole steps: from 0 with step 1024, a need of 2500 gives 3072.
  SIZE_T dwNewBufferSize = m_nBufferSize;
  while (dwNewBufferSize < dwNewLen) dwNewBufferSize += m_nGrowBytes;
  BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(dwNewBufferSize) : Realloc(m_lpBuffer, dwNewBufferSize);
  // The members change only after this test, so a failed enlargement leaves the old buffer and
  // size in force.
  if (lpNew == nullptr) AfxThrowMemoryException();
  m_lpBuffer = lpNew;
  m_nBufferSize = dwNewBufferSize;
}

ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }
ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > m_nBufferSize) GrowFile((SIZE_T)dwNewLen);
  // Shortening the file pulls the position back to the new end; the capacity stays.
  if (dwNewLen < m_nPosition) m_nPosition = (SIZE_T)dwNewLen;
  m_nFileSize = (SIZE_T)dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (m_nPosition >= m_nFileSize) return 0;
  // At most the remaining bytes are read: length 10, position 7 and a count of 5 give 3.
  SIZE_T nRead = m_nFileSize - m_nPosition < nCount ? m_nFileSize - m_nPosition : nCount;
  Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
  m_nPosition += nRead;
  return (UINT)nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  // Growing comes first, so if it throws, position and length are unchanged.
  if (m_nPosition + nCount > m_nBufferSize) GrowFile(m_nPosition + nCount);
  // A seek past the end leaves a gap: fill it with zeros, not old bytes.
  if (m_nPosition > m_nFileSize) memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
  m_nPosition += nCount;
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base;
  switch (nFrom) {
    case begin: base = 0; break;
    case current: base = (LONGLONG)m_nPosition; break;
    case end: base = (LONGLONG)m_nFileSize; break;
    default: AfxThrowInvalidArgException();
  }
  LONGLONG lNewPos = base + lOff;
  // Only positions before the start are refused. One past the end is allowed: Read returns 0
  // there, and Write fills the gap.
  if (lNewPos < 0) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = (SIZE_T)lNewPos;
  return m_nPosition;
}

void CMemFile::Flush() {}

void CMemFile::Close() {
  m_nGrowBytes = 0;
  m_nPosition = 0;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  // A buffer that the caller still owns is merely forgotten.
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

void CMemFile::Abort() { Close(); }

BOOL CMemFile::GetStatus(CFileStatus& rStatus) const {
  rStatus.m_ctime = rStatus.m_mtime = rStatus.m_atime = CTime();
  rStatus.m_size = m_nFileSize;
  rStatus.m_attribute = normal;
  rStatus.m_szFullName[0] = '\0';
  return TRUE;
}

// Lets a caller work in the buffer directly. For writing, bufferWrite makes room without moving
// the position, and bufferCommit then advances it by the bytes used.
UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
  if (nCommand == bufferCheck) return bufferDirect;
  if (nCommand == bufferCommit) {
    // The caller wrote nCount bytes at the position.
    m_nPosition += nCount;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
    return 0;
  }
  if (ppBufStart == nullptr || ppBufMax == nullptr) AfxThrowInvalidArgException();
  if (nCommand == bufferWrite && m_nPosition + nCount > m_nBufferSize) GrowFile(m_nPosition + nCount);
  *ppBufStart = m_lpBuffer + m_nPosition;
  SIZE_T limit = nCommand == bufferRead ? m_nFileSize : m_nBufferSize;
  SIZE_T avail = limit > m_nPosition ? limit - m_nPosition : 0;
  // A count of zero asks for all that is available. With length 100 and position 40, reading 100
  // gives 60.
  SIZE_T n = nCount == 0 || nCount > avail ? avail : nCount;
  *ppBufMax = m_lpBuffer + m_nPosition + n;
  // Reading needs no commit, as the position moves at once.
  if (nCommand == bufferRead) m_nPosition += n;
  return (UINT)n;
}

CFile* CMemFile::Duplicate() const { AfxThrowNotSupportedException(); }
void CMemFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CMemFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }

// ---- CSharedFile

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE) {}

CSharedFile::~CSharedFile() {
  // Closed here because in the base destructor Free would be CMemFile's, which does not release a
  // global handle.
  if (m_lpBuffer != nullptr) Close();
}

BYTE* CSharedFile::Alloc(SIZE_T nBytes) {
  m_hGlobalMemory = GlobalAlloc(m_nAllocFlags, nBytes);
  if (m_hGlobalMemory == nullptr) return nullptr;
  return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

BYTE* CSharedFile::Realloc(BYTE*, SIZE_T nBytes) {
  // The null makes GrowFile throw a memory exception.
  if (!m_bAllowGrow) return nullptr;
  // A movable block has to be unlocked before it can be moved to a larger place.
  GlobalUnlock(m_hGlobalMemory);
  HGLOBAL hNew = GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags);
  if (hNew == nullptr) {
    // The old block is still valid: keep it locked for the file.
    GlobalLock(m_hGlobalMemory);
    return nullptr;
  }
  m_hGlobalMemory = hNew;
  return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

void CSharedFile::Free(BYTE*) {
  if (m_hGlobalMemory == nullptr) return;
  GlobalUnlock(m_hGlobalMemory);
  GlobalFree(m_hGlobalMemory);
  m_hGlobalMemory = nullptr;
}

HGLOBAL CSharedFile::Detach() {
  HGLOBAL hMem = m_hGlobalMemory;
  // The handle is given out unlocked, and the caller must free it from now on.
  if (hMem != nullptr) GlobalUnlock(hMem);
  m_hGlobalMemory = nullptr;
  m_lpBuffer = nullptr;
  m_nFileSize = 0;
  m_nBufferSize = 0;
  m_nPosition = 0;
  return hMem;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_hGlobalMemory = hGlobalMemory;
  m_lpBuffer = static_cast<BYTE*>(GlobalLock(hGlobalMemory));
  if (m_lpBuffer == nullptr) {
    // Forgetting the handle leaves the rejected block with the caller.
    m_hGlobalMemory = nullptr;
    AfxThrowInvalidArgException();
  }
  // GlobalSize may exceed the size first requested, so the length can include some extra bytes at
  // the end.
  m_nBufferSize = m_nFileSize = GlobalSize(hGlobalMemory);
  m_nPosition = 0;
  m_bAllowGrow = bAllowGrow;
  // The block belongs to the file from now on: Close frees it.
  m_bAutoDelete = TRUE;
}
