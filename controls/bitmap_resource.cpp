#include "controls/bitmap_resource.h"

#include <cstring>

#include "platform/afx/afx_state.h"
#include "platform/com/stream.h"
#include "platform/kernel/globalmem.h"
#include "platform/resources/resources.h"

BOOL LoadBitmapFromResource(UINT nID, LPCSTR lpszType, Gdiplus::Bitmap*& pBitmap) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC info = ::FindResourceA(module, MAKEINTRESOURCEA(LOWORD(nID)), lpszType);
  if (!info) return FALSE;
  HGLOBAL res = ::LoadResource(module, info);
  if (!res) return FALSE;
  const void* bytes = ::LockResource(res);
  const DWORD size = ::SizeofResource(module, info);
  if (!bytes && size) {
    ::FreeResource(res);
    return FALSE;
  }

  // The decoder reads through a stream over its own copy of the bytes.
  HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, size);
  if (!block) {
    ::FreeResource(res);
    return FALSE;
  }
  if (void* p = ::GlobalLock(block)) {
    if (size) memcpy(p, bytes, size);
    ::GlobalUnlock(block);
  }
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(block, FALSE, &stream)) || !stream) {
    ::GlobalFree(block);
    ::FreeResource(res);
    return FALSE;
  }
  pBitmap = Gdiplus::Bitmap::FromStream(stream);
  stream->Release();
  // Our bitmaps decode the stream whole when they are made and never read it
  // again, so the block can go now instead of staying for the bitmap's life.
  ::GlobalFree(block);
  ::FreeResource(res);
  return TRUE;
}
