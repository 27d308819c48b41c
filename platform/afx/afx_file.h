// CFile: the class library's unbuffered binary file over the platform's file
// handles. Failures of Read/Write/Seek/... throw CFileException with the
// cause, the OS error and the file name; Open reports them through an
// optional CFileException instead. Derived files (memory, text) override the
// virtual operations.
#pragma once

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_time.h"
#include "platform/base/cstring.h"

struct CFileStatus {
  CTime m_ctime;        // creation
  CTime m_mtime;        // last write
  CTime m_atime;        // last access
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // CFile::Attribute bits
  BYTE m_padding = 0;
  char m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags {
    modeRead = 0x00000,
    modeWrite = 0x00001,
    modeReadWrite = 0x00002,
    shareCompat = 0x00000,
    shareExclusive = 0x00010,
    shareDenyWrite = 0x00020,
    shareDenyRead = 0x00030,
    shareDenyNone = 0x00040,
    modeNoInherit = 0x00080,
    modeCreate = 0x01000,
    modeNoTruncate = 0x02000,
    typeText = 0x04000,
    typeBinary = 0x08000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
  enum BufferCommand { bufferRead, bufferWrite, bufferCommit, bufferCheck };
  enum BufferFlags { bufferDirect = 0x01, bufferBlocking = 0x02 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);
  // Opens or throws CFileException.
  CFile(LPCSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;

  operator HANDLE() const { return m_hFile; }

  virtual ULONGLONG GetPosition() const;
  virtual BOOL GetStatus(CFileStatus& rStatus) const;
  virtual CString GetFileName() const;   // "name.ext"
  virtual CString GetFileTitle() const;  // "name"
  virtual CString GetFilePath() const;   // full path
  virtual void SetFilePath(LPCSTR lpszNewName);

  // FALSE on failure, with pError (when given) filled in; never throws for
  // a file that cannot be opened.
  virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
  static void Remove(LPCSTR lpszFileName);
  static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
  static void SetStatus(LPCSTR lpszFileName, const CFileStatus& status);

  ULONGLONG SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }

  virtual CFile* Duplicate() const;
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual ULONGLONG GetLength() const;
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual void Abort();  // closes, ignoring errors
  virtual void Flush();
  virtual void Close();
  // Direct buffer access, for files that keep their data in memory; a
  // plain file answers 0 (no direct buffer).
  virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr, void** ppBufMax = nullptr);

  HANDLE m_hFile;

 protected:
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};

namespace platform {
// Maps the share and mode bits of CFile::OpenFlags to CreateFile arguments.
void AfxFileOpenArgs(UINT nOpenFlags, DWORD* pAccess, DWORD* pShare, DWORD* pCreate, DWORD* pFlags);
}  // namespace platform
