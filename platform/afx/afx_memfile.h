// CMemFile: a file in a growing heap buffer (malloc/realloc/free, so a
// buffer may be handed over to or taken from C code), and CSharedFile, the
// same over global memory, whose Detach hands out the HGLOBAL (clipboard
// data, for one).
#pragma once

#include "platform/afx/afx_file.h"

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // Uses the caller's buffer; nGrowBytes 0 makes it a fixed-size file of
  // nBufferSize bytes of content, otherwise an empty one that may grow (the
  // buffer must then come from malloc, since growing reallocates it).
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  // Gives up the buffer (the caller frees it with free); the file is empty.
  BYTE* Detach();

  ULONGLONG GetPosition() const override;
  BOOL GetStatus(CFileStatus& rStatus) const override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  void SetLength(ULONGLONG dwNewLen) override;
  ULONGLONG GetLength() const override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Abort() override;
  void Flush() override;
  void Close() override;
  UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr, void** ppBufMax = nullptr) override;
  CFile* Duplicate() const override;            // not supported
  void LockRange(ULONGLONG, ULONGLONG) override;    // not supported
  void UnlockRange(ULONGLONG, ULONGLONG) override;  // not supported

 protected:
  virtual BYTE* Alloc(SIZE_T nBytes);
  virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
  virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes);
  virtual void Free(BYTE* lpMem);
  virtual void GrowFile(SIZE_T dwNewLen);

  SIZE_T m_nGrowBytes;
  SIZE_T m_nPosition;
  SIZE_T m_nBufferSize;
  SIZE_T m_nFileSize;
  BYTE* m_lpBuffer;
  BOOL m_bAutoDelete;  // free the buffer on Close
};

class CSharedFile : public CMemFile {
  DECLARE_DYNAMIC(CSharedFile)
 public:
  explicit CSharedFile(UINT nAllocFlags = 0x2002 /* GMEM_DDESHARE | GMEM_MOVEABLE */, UINT nGrowBytes = 4096);
  ~CSharedFile() override;

  // Hands out the global memory block (unlocked); the file is then empty.
  HGLOBAL Detach();
  // Takes over a block: its whole size is the file's content.
  void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

 protected:
  BYTE* Alloc(SIZE_T nBytes) override;
  BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override;
  void Free(BYTE* lpMem) override;

  UINT m_nAllocFlags;
  HGLOBAL m_hGlobalMemory;
  BOOL m_bAllowGrow;
};
