/*
 * Wraps a Windows-style file handle in an object that opens, reads, writes, positions and closes
 * it, and turns failed calls into CFileException. A successful Open sets the handle, the full path
 * and the ownership flag together, and Close and Abort reset all three. Read, Write and Seek share
 * the file position kept with the handle, so the order of calls decides which bytes are touched.
 * The static methods work on a file name and need no open object.
 */
#include "platform/afx/afx_file.h"

#include <cstring>

#include "platform/base/error.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/paths.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace platform {

// The flag word packs small fields that are decoded one by one. For example, modeCreate |
// modeWrite | shareDenyWrite is 0x1021 and gives GENERIC_WRITE, FILE_SHARE_READ and CREATE_ALWAYS.
void AfxFileOpenArgs(UINT nOpenFlags, DWORD* pAccess, DWORD* pShare, DWORD* pCreate, DWORD* pFlags) {
  // The low two bits are a number, not separate flags. modeRead is 0, so it can't be tested with a
  // single AND.
  switch (nOpenFlags & 3) {
    case CFile::modeRead: *pAccess = GENERIC_READ; break;
    case CFile::modeWrite: *pAccess = GENERIC_WRITE; break;
    default: *pAccess = GENERIC_READ | GENERIC_WRITE; break;
  }
  // The share mode is also a number: shareDenyRead (0x30) contains the bits of shareExclusive and
  // shareDenyWrite, so the whole field has to be compared. CreateFile takes what is permitted,
  // hence denying writes becomes FILE_SHARE_READ.
  switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite: *pShare = FILE_SHARE_READ; break;
    case CFile::shareDenyRead: *pShare = FILE_SHARE_WRITE; break;
    case CFile::shareDenyNone: *pShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: *pShare = 0; break;  // compatibility mode counts as exclusive
  }
  // modeNoTruncate matters only together with modeCreate, where it keeps the contents of an
  // existing file. Without modeCreate the file must already exist.
  if (nOpenFlags & CFile::modeCreate)
    *pCreate = (nOpenFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  else
    *pCreate = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & CFile::osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & CFile::osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & CFile::osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & CFile::osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
  *pFlags = flags;
}

}  // namespace platform

namespace {

CString FullPathOf(LPCSTR lpszFileName) {
  char buf[MAX_PATH * 4];
  DWORD n = GetFullPathNameA(lpszFileName, sizeof(buf), buf, nullptr);
  // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small. Both
  // cases fall back to the name as given.
  if (n == 0 || n >= sizeof(buf)) return CString(lpszFileName);
  return CString(buf);
}

// Start of the last component, skipping GBK trail bytes that look like '\'.
const char* LastComponent(const char* path) {
  const char* last = path;
  for (const char* p = path; *p; ++p) {
    // The second byte of a GBK pair can be 0x5C, the code of a backslash, so both bytes are
    // skipped together. The p[1] test keeps a lone lead byte at the end from carrying the loop
    // past the terminator.
    if (platform::IsGbkLeadByte((unsigned char)*p) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
  }
  return last;
}

CTime TimeFromFileTime(const FILETIME& ft) {
  // A zero or invalid file time becomes an empty CTime. FileTimeFromTime refuses time 0 in turn,
  // so a time that was absent when read is not written back as a real date.
  if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return CTime();
  if (!CTime::IsValidFILETIME(ft)) return CTime();
  return CTime(ft);
}

bool FileTimeFromTime(const CTime& t, FILETIME* ft) {
  if (t.GetTime() == 0) return false;
  // FILETIME counts 100-nanosecond units, ten million per second, and the added constant is the
  // FILETIME value of CTime 0. Time 1 therefore gives 116444736010000000, which is then split into
  // two 32-bit halves.
  ULONGLONG units = (ULONGLONG)t.GetTime() * 10000000ULL + 116444736000000000ULL;
  ft->dwLowDateTime = (DWORD)units;
  ft->dwHighDateTime = (DWORD)(units >> 32);
  return true;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without owning it: the destructor leaves it open, although an explicit Close() or
// Abort() still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
  CFileException e;
  // Called from a constructor, Open resolves to CFile's version even when a derived class
  // overrides it. The details are copied into a new exception because e is a local object.
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) {
    // An exception must not leave a destructor, so a failed close is dropped here; callers who
    // need to know must call Close() themselves. The call also reaches only CFile::Close, because
    // the derived part is already destroyed.
    try {
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pException) {
  // The text/binary bits mean nothing to a plain file.
  nOpenFlags &= ~(UINT)(typeBinary | typeText);
  m_bCloseOnDelete = FALSE;
  m_hFile = hFileNull;
  m_strFileName.Empty();
  if (lpszFileName == nullptr || *lpszFileName == '\0') {
    // Rejected without asking the system, using the same pair that OsErrorToException gives for
    // ERROR_INVALID_NAME.
    if (pException != nullptr) pException->Init(CFileException::badPath, ERROR_INVALID_NAME, lpszFileName);
    return FALSE;
  }
  // The full path is stored so that later lookups by name, as in GetStatus, still find the file
  // after the current directory changes.
  m_strFileName = FullPathOf(lpszFileName);

  DWORD access, share, create, flags;
  platform::AfxFileOpenArgs(nOpenFlags, &access, &share, &create, &flags);
  // The third field makes the handle inheritable by child processes unless modeNoInherit is set.
  SECURITY_ATTRIBUTES sa = {(DWORD)sizeof(SECURITY_ATTRIBUTES), nullptr, (nOpenFlags & modeNoInherit) == 0};
  HANDLE h = CreateFileA(lpszFileName, access, share, &sa, create, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    if (pException != nullptr)
      pException->Init(CFileException::OsErrorToException((LONG)err), (LONG)err, lpszFileName);
    m_strFileName.Empty();
    return FALSE;
  }
  m_hFile = h;
  // Set only after success, so the destructor closes just the handles that this object opened.
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD dwRead = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  // May be less than nCount, and is 0 at the end of the file. That is not an error, so callers
  // must check the count.
  return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD nWritten = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  // The system reported success but took fewer bytes, which is treated as a full disk. There is no
  // OS error to pass on, hence -1.
  if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  if (nFrom > end) AfxThrowInvalidArgException();
  LARGE_INTEGER dist, pos;
  dist.QuadPart = lOff;
  pos.QuadPart = 0;
  // The SeekPosition values 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so nFrom is
  // passed on as it is. The range check above relies on end being the largest.
  if (!SetFilePointerEx(m_hFile, dist, &pos, nFrom))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = 0;
  pos.QuadPart = 0;
  // A move by 0 from the current position changes nothing and returns where the position is.
  if (!SetFilePointerEx(m_hFile, dist, &pos, FILE_CURRENT))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  size.QuadPart = 0;
  if (!GetFileSizeEx(m_hFile, &size)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  // SetEndOfFile cuts or extends the file at the current position, so the seek must come first.
  // The position is left at the new end, not where it was before.
  Seek((LONGLONG)dwNewLen, begin);
  if (!SetEndOfFile(m_hFile)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Close() {
  BOOL bError = FALSE;
  DWORD err = 0;
  if (m_hFile != hFileNull) {
    bError = !CloseHandle(m_hFile);
    // Read at once, before other calls can replace the thread's last error.
    if (bError) err = GetLastError();
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  // The name is saved for the exception before the member is cleared. Throwing comes last, so the
  // object is already in its closed state even when Close fails, and a second Close does nothing.
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (bError) CFileException::ThrowOsError((LONG)err, name);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CFile* CFile::Duplicate() const {
  if (m_hFile == hFileNull) AfxThrowInvalidArgException();
  HANDLE h = platform::DuplicateHandleOf(m_hFile);
  // DuplicateHandleOf signals failure with null, unlike CreateFileA, which returns
  // INVALID_HANDLE_VALUE.
  if (h == nullptr) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  CFile* pFile = new CFile(h);
  pFile->m_bCloseOnDelete = m_bCloseOnDelete;
  pFile->m_strFileName = m_strFileName;
  return pFile;
}

void CFile::LockRange(ULONGLONG, ULONGLONG) {
  // Byte-range locks are not kept between the opens of one process here;
  // nothing in the program relies on them.
}

void CFile::UnlockRange(ULONGLONG, ULONGLONG) {}

UINT CFile::GetBufferPtr(UINT, UINT, void** ppBufStart, void** ppBufMax) {
  if (ppBufStart) *ppBufStart = nullptr;
  if (ppBufMax) *ppBufMax = nullptr;
  return 0;
}

CString CFile::GetFileName() const { return CString(LastComponent(m_strFileName)); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // Only the last extension goes: "a.tar.gz" gives "a.tar". A dot at index 0 is kept, so
  // ".profile" stays whole instead of becoming empty.
  if (dot > 0) name.Truncate(dot);
  return name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName ? lpszNewName : ""; }

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  memset(&rStatus.m_szFullName, 0, sizeof(rStatus.m_szFullName));
  snprintf(rStatus.m_szFullName, sizeof(rStatus.m_szFullName), "%s", m_strFileName.GetString());
  // The fields get neutral values first, so a FALSE return leaves no data from an earlier call in
  // the record.
  rStatus.m_size = 0;
  rStatus.m_attribute = 0;
  rStatus.m_ctime = rStatus.m_atime = rStatus.m_mtime = CTime();
  if (m_hFile == hFileNull) return FALSE;
  FILETIME c, a, w;
  if (!GetFileTime(m_hFile, &c, &a, &w)) return FALSE;
  rStatus.m_ctime = TimeFromFileTime(c);
  rStatus.m_atime = TimeFromFileTime(a);
  rStatus.m_mtime = TimeFromFileTime(w);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) return FALSE;
  rStatus.m_size = (ULONGLONG)size.QuadPart;
  if (!m_strFileName.IsEmpty()) {
    DWORD attr = GetFileAttributesA(m_strFileName);
    // Only the low byte is kept, which holds the CFile::Attribute bits; 0x2020 is stored as 0x20.
    // A failed lookup leaves 0 and does not make the whole call fail.
    if (attr != INVALID_FILE_ATTRIBUTES) rStatus.m_attribute = (BYTE)attr;
  }
  return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
  if (lpszFileName == nullptr) return FALSE;
  CString full = FullPathOf(lpszFileName);
  snprintf(rStatus.m_szFullName, sizeof(rStatus.m_szFullName), "%s", full.GetString());
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
  rStatus.m_attribute = (BYTE)data.dwFileAttributes;
  // Joins the two 32-bit halves. The cast must come before the shift, since shifting a 32-bit
  // value by 32 is undefined: high 1 and low 5 give 4294967301.
  rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  rStatus.m_ctime = TimeFromFileTime(data.ftCreationTime);
  rStatus.m_atime = TimeFromFileTime(data.ftLastAccessTime);
  rStatus.m_mtime = TimeFromFileTime(data.ftLastWriteTime);
  return TRUE;
}

void CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status) {
  DWORD wAttr = GetFileAttributesA(lpszFileName);
  if (wAttr == INVALID_FILE_ATTRIBUTES) CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
  // A read-only file must become writable before its times can change.
  if ((wAttr & readOnly) && !SetFileAttributesA(lpszFileName, wAttr & ~(DWORD)readOnly))
    CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);

  FILETIME c, a, m;
  bool hasC = FileTimeFromTime(status.m_ctime, &c);
  bool hasA = FileTimeFromTime(status.m_atime, &a);
  bool hasM = FileTimeFromTime(status.m_mtime, &m);
  // The file is opened only when there is a time to set, so a status with empty times changes
  // attributes alone.
  if (hasC || hasA || hasM) {
    HANDLE h = CreateFileA(lpszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
    // A null pointer tells SetFileTime to leave that time as it is.
    BOOL ok = SetFileTime(h, hasC ? &c : nullptr, hasA ? &a : nullptr, hasM ? &m : nullptr);
    // Saved before CloseHandle, which may overwrite the last error.
    DWORD err = GetLastError();
    CloseHandle(h);
    if (!ok) CFileException::ThrowOsError((LONG)err, lpszFileName);
  }
  if ((DWORD)status.m_attribute != wAttr && !SetFileAttributesA(lpszFileName, status.m_attribute))
    CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  // The exception carries the old name, even when the new name caused the failure.
  if (!MoveFileA(lpszOldName, lpszNewName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName) {
  if (!DeleteFileA(lpszFileName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}
