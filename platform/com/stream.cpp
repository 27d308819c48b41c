/*
 * Serves IStream over a movable global memory block. A stream has its own position, while the
 * block, its logical size and a mutex sit in one record that clones hold jointly, so bytes written
 * through one are seen by the others. Reads, writes, seeks and size changes run under that mutex,
 * and the block itself is locked just for a copy or a fill. CreateStreamOnHGlobal builds the
 * record around a caller's block or a new one; GetHGlobalFromStream lends the handle back without
 * passing ownership.
 */
#include "platform/com/stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/com/object.h"

namespace {

// The memory block shared by a stream and its clones.
struct Shared {
  // Not recursive: reserve and zeroGap run with it already held and must not take it again.
  std::mutex mu;
  HGLOBAL h = nullptr;
  // Logical length in bytes: it ends reads and anchors STREAM_SEEK_END. reserve leaves it alone,
  // so callers set it once the block has been resized.
  ULONGLONG size = 0;
  bool deleteOnRelease = false;
  ~Shared() {
    if (deleteOnRelease && h) GlobalFree(h);
  }
  // Sizes the block to n bytes; the memory table keeps spare capacity, so a
  // run of small writes does not copy the block each time.
  HRESULT reserve(ULONGLONG n) {
    // Tested on the 64-bit value, before the cast to SIZE_T could drop high bits where that type
    // is 32 bits wide.
    if (n > 0xFFFFFFFFull) return E_OUTOFMEMORY;
    HGLOBAL nh = GlobalReAlloc(h, static_cast<SIZE_T>(n), GMEM_MOVEABLE);
    if (!nh) return E_OUTOFMEMORY;
    // Replaced on success alone, so a failed resize leaves the record with its old handle.
    h = nh;
    return S_OK;
  }
};

class HGlobalStream final : public platform::com::ComObject<IStream> {
 public:
  explicit HGlobalStream(std::shared_ptr<Shared> s, ULONGLONG pos = 0) : m_shared(std::move(s)), m_pos(pos) {}

  HGLOBAL handle() const { return m_shared->h; }

  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> lock(m_shared->mu);
    ULONG n = 0;
    // At or past the end n stays 0, a successful read of nothing, and the unsigned subtraction
    // cannot wrap. With size 5, position 3 and cb 8, n is min(8, 2) = 2.
    if (m_pos < m_shared->size) n = static_cast<ULONG>(std::min<ULONGLONG>(cb, m_shared->size - m_pos));
    if (n) {
      void* p = GlobalLock(m_shared->h);
      if (!p) return E_OUTOFMEMORY;
      std::memcpy(pv, static_cast<char*>(p) + m_pos, n);
      GlobalUnlock(m_shared->h);
    }
    m_pos += n;
    if (pcbRead) *pcbRead = n;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten) *pcbWritten = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    if (!cb) return S_OK;
    std::lock_guard<std::mutex> lock(m_shared->mu);
    ULONGLONG end = m_pos + cb;
    if (end > m_shared->size) {
      HRESULT hr = m_shared->reserve(end);
      if (FAILED(hr)) return STG_E_MEDIUMFULL;
      // size must still hold the old end here. With size 4, position 10 and cb 1, bytes 4 to 9 are
      // zeroed and size then becomes 11.
      zeroGap(m_shared->size, m_pos);
      m_shared->size = end;
    }
    void* p = GlobalLock(m_shared->h);
    if (!p) return STG_E_MEDIUMFULL;
    std::memcpy(static_cast<char*>(p) + m_pos, pv, cb);
    GlobalUnlock(m_shared->h);
    m_pos = end;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
    std::lock_guard<std::mutex> lock(m_shared->mu);
    long long base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<long long>(m_pos); break;
      case STREAM_SEEK_END: base = static_cast<long long>(m_shared->size); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    long long target = base + move.QuadPart;
    // Seeking beyond the end is allowed and leaves the block alone; it grows on a later write. A
    // refused seek keeps the old position.
    if (target < 0) return STG_E_INVALIDFUNCTION;
    m_pos = static_cast<ULONGLONG>(target);
    if (newPos) newPos->QuadPart = m_pos;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override {
    std::lock_guard<std::mutex> lock(m_shared->mu);
    ULONGLONG n = newSize.QuadPart;
    if (n > 0xFFFFFFFFull) return STG_E_MEDIUMFULL;
    if (n != m_shared->size) {
      if (FAILED(m_shared->reserve(n))) return STG_E_MEDIUMFULL;
      // Does nothing when shrinking, as n is then below the old size. Stream positions are not
      // moved, so one may now stand past the end.
      zeroGap(m_shared->size, n);
    }
    m_shared->size = n;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                   ULARGE_INTEGER* pcbWritten) override {
    if (!pstm) return STG_E_INVALIDPOINTER;
    ULONGLONG left = cb.QuadPart, read = 0, written = 0;
    char buf[8192];
    HRESULT hr = S_OK;
    // The mutex is free during pstm->Write, so the target may be a clone sharing it. A count
    // larger than the source just ends at the first empty read.
    while (left) {
      ULONG got = 0;
      hr = Read(buf, static_cast<ULONG>(std::min<ULONGLONG>(left, sizeof buf)), &got);
      if (FAILED(hr) || !got) break;
      read += got;
      ULONG put = 0;
      hr = pstm->Write(buf, got, &put);
      // Added before the result is tested, so a failing write still reports the bytes it took.
      written += put;
      if (FAILED(hr)) break;
      left -= got;
    }
    if (pcbRead) pcbRead->QuadPart = read;
    if (pcbWritten) pcbWritten->QuadPart = written;
    return hr;
  }

  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }

  HRESULT STDMETHODCALLTYPE Stat(STATSTG* st, DWORD) override {
    if (!st) return STG_E_INVALIDPOINTER;
    std::memset(st, 0, sizeof *st);
    st->type = STGTY_STREAM;
    std::lock_guard<std::mutex> lock(m_shared->mu);
    st->cbSize.QuadPart = m_shared->size;
    st->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = new HGlobalStream(m_shared, m_pos);
    return S_OK;
  }

 protected:
  bool QueryOther(REFIID riid, void** ppv) override {
    if (riid != IID_ISequentialStream) return false;
    *ppv = static_cast<ISequentialStream*>(this);
    return true;
  }

 private:
  // Bytes between the old end and a write beyond it read as zeros.
  void zeroGap(ULONGLONG from, ULONGLONG to) {
    if (to <= from) return;
    void* p = GlobalLock(m_shared->h);
    if (!p) return;
    std::memset(static_cast<char*>(p) + from, 0, static_cast<size_t>(to - from));
    GlobalUnlock(m_shared->h);
  }

  std::shared_ptr<Shared> m_shared;
  ULONGLONG m_pos;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
  if (!ppstm) return E_INVALIDARG;
  *ppstm = nullptr;
  auto shared = std::make_shared<Shared>();
  if (hGlobal) {
    SIZE_T size = GlobalSize(hGlobal);
    // A size of zero is also what an empty block has, so the flags decide whether the handle is
    // bad.
    if (!size && GlobalFlags(hGlobal) == GMEM_INVALID_HANDLE) return E_INVALIDARG;
    shared->size = size;
  } else {
    hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, 0);
    if (!hGlobal) return E_OUTOFMEMORY;
  }
  // Handle and flag are set after the last failing return, so a refused call does not free the
  // caller's block.
  shared->h = hGlobal;
  shared->deleteOnRelease = fDeleteOnRelease != FALSE;
  *ppstm = new HGlobalStream(std::move(shared));
  return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
  if (!pstm || !phglobal) return E_INVALIDARG;
  *phglobal = nullptr;
  // Another implementation of IStream has no block to hand out and is refused.
  auto* s = dynamic_cast<HGlobalStream*>(pstm);
  if (!s) return E_INVALIDARG;
  *phglobal = s->handle();
  return S_OK;
}
