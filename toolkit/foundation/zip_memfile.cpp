/*
 * Holds the contents plain in memory and converts them when a buffer is attached or detached. The
 * compressed form is the four magic bytes, the plain length as a DWORD, and a zlib stream.
 * Attaching a buffer without that header takes it as it is.
 */
#include "toolkit/foundation/zip_memfile.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {
const BYTE kMagic[4] = {'Z', 'I', 'P', '!'};
// Deflate expands at most about 1032 to 1: a declared length beyond that
// cannot come from the stream and is not allocated.
const ULONGLONG kMaxRatio = 1032;
}  // namespace

CKTZipMemFile::CKTZipMemFile() : CMemFile(1024) {}

CKTZipMemFile::CKTZipMemFile(BYTE* lpBuffer, UINT nBufferSize) : CMemFile(1024) {
  AttachCompressedBuffer(lpBuffer, nBufferSize, FALSE);
}

CKTZipMemFile::~CKTZipMemFile() = default;

void CKTZipMemFile::AttachCompressedBuffer(BYTE* lpBuffer, UINT nBufferSize, BOOL bAutoDelete) {
  // Eight bytes of header and at least four of stream; anything shorter counts as plain data.
  if (nBufferSize > 11 && lpBuffer && memcmp(lpBuffer, kMagic, 4) == 0) {
    DWORD declared;
    memcpy(&declared, lpBuffer + 4, 4);
    BYTE* pData = nullptr;
    uLongf produced = declared;
    // A 12-byte buffer may declare at most 4 * 1032 + 64 = 4192 bytes.
    bool ok = static_cast<ULONGLONG>(declared) <= (nBufferSize - 8) * kMaxRatio + 64;
    if (ok && declared > 0) {
      pData = static_cast<BYTE*>(malloc(declared));
      ok = pData != nullptr && uncompress(pData, &produced, lpBuffer + 8, nBufferSize - 8) == Z_OK;
    } else if (ok) {
      // An empty state: the stream must still be a whole one.
      BYTE probe;
      produced = 1;
      ok = uncompress(&probe, &produced, lpBuffer + 8, nBufferSize - 8) == Z_OK && produced == 0;
    }
    if (!ok) {
      free(pData);
      pData = nullptr;
      produced = 0;
    }
    Attach(pData, pData ? static_cast<UINT>(produced) : 0, 0);
    // Set after Attach, which clears it. The expanded copy belongs to the file even when the
    // caller keeps the compressed buffer.
    m_bAutoDelete = TRUE;
    if (bAutoDelete) free(lpBuffer);
    return;
  }
  Attach(lpBuffer, nBufferSize, 0);
  m_bAutoDelete = bAutoDelete;
}

BOOL CKTZipMemFile::OpenCompressedFile(LPCSTR lpszFileName) {
  CFile file;
  if (!file.Open(lpszFileName, CFile::modeRead)) return FALSE;
  ULONGLONG length = file.GetLength();
  if (length > 0xFFFFFFF0ULL) return FALSE;
  // One byte is asked for when the file is empty, so that a null result can only mean a failed
  // allocation.
  BYTE* pData = static_cast<BYTE*>(malloc(length ? static_cast<size_t>(length) : 1));
  if (!pData) return FALSE;
  UINT n = file.Read(pData, static_cast<UINT>(length));
  file.Close();
  AttachCompressedBuffer(pData, n, TRUE);
  return TRUE;
}

void CKTZipMemFile::DetachCompressedBuffer(BYTE*& lpBuffer, DWORD& dwBufferSize) {
  // The length is read before Detach, which resets it.
  dwBufferSize = static_cast<DWORD>(GetLength());
  lpBuffer = Detach();
  if (dwBufferSize < 20) return;
  BYTE* pZip = static_cast<BYTE*>(malloc(dwBufferSize + 8));
  if (!pZip) return;
  // The stream gets no more room than the plain data, so compress fails when it would come out
  // longer, and the caller receives the plain buffer.
  uLongf zipped = dwBufferSize;
  if (compress(pZip + 8, &zipped, lpBuffer, dwBufferSize) != Z_OK) {
    free(pZip);
    return;
  }
  memcpy(pZip, kMagic, 4);
  memcpy(pZip + 4, &dwBufferSize, 4);
  free(lpBuffer);
  lpBuffer = pZip;
  dwBufferSize = static_cast<DWORD>(zipped + 8);
}
