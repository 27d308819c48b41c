// A memory file whose detached buffer is compressed with zlib behind a
// "ZIP!" header when that pays, and which expands such a buffer when one is
// attached. Command-bar states are stored in this form; both the compressed
// and the plain form occur in stored data.
#pragma once

#include "platform/afx/afx.h"

class CKTZipMemFile : public CMemFile {
 public:
  CKTZipMemFile();
  CKTZipMemFile(BYTE* lpBuffer, UINT nBufferSize);
  ~CKTZipMemFile() override;

  // A damaged compressed buffer gives an empty file (and is freed when
  // bAutoDelete says the file owns it).
  void AttachCompressedBuffer(BYTE* lpBuffer, UINT nBufferSize, BOOL bAutoDelete = FALSE);
  BOOL OpenCompressedFile(LPCSTR lpszFileName);
  // The caller owns the buffer and frees it with free.
  void DetachCompressedBuffer(BYTE*& lpBuffer, DWORD& dwBufferSize);
};
