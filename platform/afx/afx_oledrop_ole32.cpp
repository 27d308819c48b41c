// In-process drag and drop and the OLE clipboard over the window manager:
// drop targets registered per window, the modal drag loop with mouse
// capture, and data objects put on (and read from) the clipboard.
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/com/ole_dragdrop.h"
#include "platform/com/object.h"
#include "platform/com/runtime.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/modules.h"
#include "platform/user/user.h"

namespace {

// Keeps two process-wide tables, the drop targets by window and the current clipboard object, and
// builds drag and drop and the OLE clipboard on them. RegisterDragDrop fills the target table;
// DoDragDrop runs its own message loop, looks up the target under the pointer and takes it through
// DragEnter, DragOver, and DragLeave or Drop. OleSetClipboard renders the data into the window
// manager's clipboard and also keeps the object, so OleGetClipboard can return that same object
// while the sequence number is unchanged, and a ClipboardReader otherwise. Each table has its own
// lock, and references removed from a table are released after the lock is dropped.
struct DropTargets {
  std::mutex lock;
  std::map<HWND, IDropTarget*> targets;  // one reference each
};

// Allocated once and never deleted, so the table stays usable for code that runs during static
// destruction.
DropTargets& Targets() {
  static DropTargets* p = new DropTargets;
  return *p;
}

// The registered target for a window or its nearest registered ancestor,
// with a reference for the caller.
IDropTarget* TargetAt(HWND hwnd, HWND* found) {
  DropTargets& t = Targets();
  std::lock_guard<std::mutex> guard(t.lock);
  for (HWND h = hwnd; h; h = ::GetParent(h)) {
    auto it = t.targets.find(h);
    if (it != t.targets.end()) {
      *found = h;
      // The reference is added under the lock; otherwise a RevokeDragDrop on another thread could
      // release the target before the caller uses it.
      it->second->AddRef();
      return it->second;
    }
  }
  *found = nullptr;
  return nullptr;
}

DWORD KeyStateOf(WPARAM wp) {
  return static_cast<DWORD>(wp) & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
}

// GetKeyState is negative while a key is down, so the sign test reads the high bit and ignores the
// toggle bit.
DWORD CurrentKeyState() {
  DWORD k = 0;
  if (::GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
  if (::GetKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
  if (::GetKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
  if (::GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (::GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  return k;
}

// The window that holds the capture during a drag.
HWND CreateTracker() {
  // The initializer of a function static runs once, so the class is registered on the first drag
  // only.
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.lpszClassName = u"TamsDragTracker";
    return ::RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  // A zero-sized popup that is never shown; it only gives the mouse capture an owner.
  return ::CreateWindowExW(0, u"TamsDragTracker", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// ---- The clipboard's data object ----

struct ClipboardState {
  std::mutex lock;
  IDataObject* current = nullptr;  // the object OleSetClipboard put there (one reference)
  DWORD sequence = 0;              // the clipboard's sequence number just after we set it
};

ClipboardState& Clip() {
  static ClipboardState* p = new ClipboardState;
  return *p;
}

// Walks its own copy of a format list, so later changes at the source do not disturb an
// enumeration. m_pos is the index of the next item to return.
class FormatEnum : public platform::com::ComObject<IEnumFORMATETC> {
 public:
  explicit FormatEnum(std::vector<FORMATETC> formats) : m_formats(std::move(formats)) {}
  HRESULT STDMETHODCALLTYPE Next(ULONG celt, FORMATETC* rgelt, ULONG* fetched) override {
    ULONG n = 0;
    while (n < celt && m_pos < m_formats.size()) rgelt[n++] = m_formats[m_pos++];
    if (fetched) *fetched = n;
    // S_FALSE means that fewer than celt were left: with 3 formats and m_pos at 2, Next(5) stores
    // one, reports 1 and returns S_FALSE.
    return n == celt ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override {
    // The position may pass the end: with 3 formats, Skip(5) from the start leaves 5 and returns
    // S_FALSE, and Next then stores nothing until Reset.
    m_pos += celt;
    return m_pos <= m_formats.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_pos = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    auto* e = new FormatEnum(m_formats);
    // The clone goes on from the same place, not from the start.
    e->m_pos = m_pos;
    *out = e;
    return S_OK;
  }

 private:
  std::vector<FORMATETC> m_formats;
  size_t m_pos = 0;
};

// What OleGetClipboard answers when another program's (or plain) data is on
// the clipboard: each format read from the window manager's clipboard.
class ClipboardReader : public platform::com::ComObject<IDataObject> {
 public:
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* fmt, STGMEDIUM* medium) override {
    if (!fmt || !medium) return E_INVALIDARG;
    // tymed is a mask of the media the caller accepts, so the HGLOBAL bit may stand among others.
    if (!(fmt->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    if (!::OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    HANDLE h = ::GetClipboardData(fmt->cfFormat);
    // The handle from GetClipboardData belongs to the clipboard, so the bytes are copied before it
    // is closed and the caller gets memory of its own.
    HGLOBAL copy = h ? OleDuplicateData(h, fmt->cfFormat, 0) : nullptr;
    ::CloseClipboard();
    if (!copy) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    // With no release object, ReleaseStgMedium frees the handle itself.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* fmt) override {
    if (!fmt) return E_INVALIDARG;
    if (!(fmt->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    return ::IsClipboardFormatAvailable(fmt->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dir, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    if (dir != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    // Formats can be listed only while the clipboard is open. If it can't be opened the list stays
    // empty and the caller still gets a valid enumerator.
    if (::OpenClipboard(nullptr)) {
      for (UINT f = ::EnumClipboardFormats(0); f; f = ::EnumClipboardFormats(f))
        formats.push_back({static_cast<CLIPFORMAT>(f), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
      ::CloseClipboard();
    }
    *out = new FormatEnum(std::move(formats));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

}  // namespace

namespace platform {
// For the class library's data objects: an enumerator over a fixed list.
IEnumFORMATETC* AfxNewFormatEnumerator(std::vector<FORMATETC> formats) { return new FormatEnum(std::move(formats)); }
}  // namespace platform

void ReleaseStgMedium(LPSTGMEDIUM m) {
  if (!m) return;
  // A release object means the provider decides how the data is freed, so the handle must not be
  // freed here as well.
  if (m->pUnkForRelease) {
    m->pUnkForRelease->Release();
  } else {
    switch (m->tymed) {
      case TYMED_HGLOBAL:
        if (m->hGlobal) ::GlobalFree(m->hGlobal);
        break;
      case TYMED_GDI:
        if (m->hBitmap) ::DeleteObject(m->hBitmap);
        break;
      case TYMED_FILE:
        if (m->lpszFileName) ::CoTaskMemFree(m->lpszFileName);
        break;
      case TYMED_ISTREAM:
      case TYMED_ISTORAGE:
        if (m->pstm) m->pstm->Release();
        break;
      default: break;
    }
  }
  // With the fields reset, a second call on the same medium does nothing.
  m->tymed = TYMED_NULL;
  m->hGlobal = nullptr;
  m->pUnkForRelease = nullptr;
}

HGLOBAL OleDuplicateData(HANDLE hSrc, CLIPFORMAT, UINT uiFlags) {
  if (!hSrc) return nullptr;
  SIZE_T size = ::GlobalSize(hSrc);
  // Zero flags mean movable memory, the kind SetClipboardData takes.
  HGLOBAL copy = ::GlobalAlloc(uiFlags ? uiFlags : GMEM_MOVEABLE, size);
  if (!copy) return nullptr;
  void* from = ::GlobalLock(hSrc);
  void* to = ::GlobalLock(copy);
  if (from && to && size) std::memcpy(to, from, size);
  ::GlobalUnlock(copy);
  ::GlobalUnlock(hSrc);
  return copy;
}

HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET target) {
  if (!target) return E_INVALIDARG;
  if (!::IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  DropTargets& t = Targets();
  std::lock_guard<std::mutex> guard(t.lock);
  // A second registration is refused, not swapped in, so the table's reference to the first target
  // is not lost.
  if (t.targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  t.targets[hwnd] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  IDropTarget* target = nullptr;
  {
    DropTargets& t = Targets();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.targets.find(hwnd);
    if (it == t.targets.end()) return DRAGDROP_E_NOTREGISTERED;
    target = it->second;
    t.targets.erase(it);
  }
  // Released outside the lock because this may destroy the target, and a destructor that called
  // back into these functions would wait on a mutex its own thread holds.
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(LPDATAOBJECT data, LPDROPSOURCE source, DWORD okEffects, LPDWORD pEffect) {
  if (!data || !source || !pEffect) return E_INVALIDARG;
  *pEffect = DROPEFFECT_NONE;
  HWND tracker = CreateTracker();
  if (!tracker) return E_OUTOFMEMORY;
  ::SetCapture(tracker);

  // While a target is entered, target holds the reference TargetAt added and targetWnd is the
  // window it was found for. Each way out of the loop gives the reference back, through leave or
  // after Drop.
  IDropTarget* target = nullptr;
  HWND targetWnd = nullptr;
  DWORD effect = DROPEFFECT_NONE;
  DWORD keys = CurrentKeyState();
  bool escape = false;
  HRESULT result = S_OK;
  // The drag starts where the message that began it happened; later
  // positions come from the queue in order.
  DWORD start = ::GetMessagePos();
  // The casts keep the sign for monitors left of or above the primary one: a low word of 0xFFF6
  // becomes -10, not 65526.
  POINT pt{static_cast<SHORT>(LOWORD(start)), static_cast<SHORT>(HIWORD(start))};

  auto leave = [&] {
    if (target) {
      target->DragLeave();
      target->Release();
      target = nullptr;
    }
    targetWnd = nullptr;
  };
  // Finds the target under the pointer and tells it where the drag is.
  auto track = [&] {
    HWND over = ::WindowFromPoint(pt);
    HWND found = nullptr;
    IDropTarget* next = over ? TargetAt(over, &found) : nullptr;
    POINTL p{pt.x, pt.y};
    // The target is already entered, so the extra reference is dropped and it gets DragOver.
    // Windows are compared, not interfaces: one object registered for two windows gets DragLeave
    // and DragEnter when the pointer crosses between them.
    if (next && found == targetWnd) {
      next->Release();
      effect = okEffects;
      if (FAILED(target->DragOver(keys, p, &effect))) effect = DROPEFFECT_NONE;
    } else {
      // The old target hears DragLeave before the new one hears DragEnter. This also runs when
      // there is no new target.
      leave();
      target = next;
      targetWnd = found;
      effect = DROPEFFECT_NONE;
      if (target) {
        effect = okEffects;
        if (FAILED(target->DragEnter(data, keys, p, &effect))) {
          // A target that fails DragEnter is dropped without DragLeave. As targetWnd is null
          // again, the next move over the same window tries DragEnter once more.
          target->Release();
          target = nullptr;
          targetWnd = nullptr;
          effect = DROPEFFECT_NONE;
        }
      }
    }
    // A target may answer more than the source allows: with okEffects 1 (copy), an answer of 3
    // (copy and move) becomes 1. The scroll bit is kept because it is a state, not an operation.
    effect &= okEffects | DROPEFFECT_SCROLL;
    source->GiveFeedback(effect);
  };

  // Run before any message, so that a button released without a mouse move still finds a target
  // and an effect.
  track();
  for (;;) {
    HRESULT go = source->QueryContinueDrag(escape, keys);
    if (go == DRAGDROP_S_DROP) {
      // The scroll bit alone is no operation, so letting go over a target that accepts nothing
      // ends as a cancel, with DragLeave in place of Drop.
      if (target && (effect & ~DROPEFFECT_SCROLL)) {
        POINTL p{pt.x, pt.y};
        // The target chooses again from the full allowed set; its last DragOver answer only
        // decided whether Drop is called.
        effect = okEffects;
        HRESULT hr = target->Drop(data, keys, p, &effect);
        target->Release();
        target = nullptr;
        *pEffect = SUCCEEDED(hr) ? (effect & okEffects) : DROPEFFECT_NONE;
        result = DRAGDROP_S_DROP;
      } else {
        leave();
        result = DRAGDROP_S_CANCEL;
      }
      break;
    }
    if (go != S_OK) {
      leave();
      result = go == DRAGDROP_S_CANCEL ? DRAGDROP_S_CANCEL : go;
      break;
    }
    MSG msg;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      // WM_QUIT has been taken off the queue here, so it is posted again for the outer message
      // loop, which would otherwise never end.
      if (msg.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(msg.wParam));
      leave();
      result = DRAGDROP_S_CANCEL;
      break;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      keys = KeyStateOf(msg.wParam) | (keys & ~(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL));
      POINT client{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
      ::ClientToScreen(msg.hwnd, &client);
      pt = client;
      // Button messages only update keys and pt; the next QueryContinueDrag acts on them, with the
      // effect from the last track.
      if (msg.message == WM_MOUSEMOVE) track();
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) escape = true;
      // Key messages carry no modifier state in wParam, so Shift and Ctrl are read afresh and the
      // button bits kept. Tracking again lets a target switch from move to copy when Ctrl goes
      // down, without a mouse move.
      keys = (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) | (CurrentKeyState() & (MK_SHIFT | MK_CONTROL));
      if (target) track();
    } else if (msg.message == WM_CANCELMODE) {
      escape = true;
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  ::ReleaseCapture();
  ::DestroyWindow(tracker);
  return result;
}

HRESULT OleSetClipboard(LPDATAOBJECT data) {
  if (!::OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
  ::EmptyClipboard();
  // Null data just leaves the clipboard empty. A format that can't be set is remembered here, but
  // the remaining ones are still tried.
  HRESULT hr = S_OK;
  if (data) {
    // Rendered at once: the window manager's clipboard holds plain memory.
    IEnumFORMATETC* formats = nullptr;
    if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats)) && formats) {
      FORMATETC f;
      while (formats->Next(1, &f, nullptr) == S_OK) {
        if (!(f.tymed & TYMED_HGLOBAL)) continue;
        FORMATETC ask = f;
        // A format may offer several media; the request is narrowed to the one the clipboard can
        // hold.
        ask.tymed = TYMED_HGLOBAL;
        STGMEDIUM m{};
        if (FAILED(data->GetData(&ask, &m))) continue;
        if (m.tymed == TYMED_HGLOBAL) {
          // The clipboard takes over the handle it is given, so it must be memory nobody else
          // frees: a duplicate if the provider keeps ownership, otherwise the handle itself.
          HGLOBAL owned = m.pUnkForRelease ? OleDuplicateData(m.hGlobal, f.cfFormat, 0) : m.hGlobal;
          if (owned && !::SetClipboardData(f.cfFormat, owned)) {
            ::GlobalFree(owned);
            hr = CLIPBRD_E_CANT_SET;
          }
          // Without a release object the handle now belongs to the clipboard or was freed above,
          // and releasing the medium would free it twice.
          if (m.pUnkForRelease) ReleaseStgMedium(&m);
        } else {
          ReleaseStgMedium(&m);
        }
      }
      formats->Release();
    }
  }
  ::CloseClipboard();
  ClipboardState& c = Clip();
  IDataObject* old = nullptr;
  {
    std::lock_guard<std::mutex> guard(c.lock);
    old = c.current;
    c.current = data;
    if (data) data->AddRef();
    // Read after CloseClipboard, so that the changes made above are already counted.
    c.sequence = ::GetClipboardSequenceNumber();
  }
  // Released after data got its reference, since both may be the same object.
  if (old) old->Release();
  return hr;
}

HRESULT OleGetClipboard(LPDATAOBJECT* out) {
  if (!out) return E_INVALIDARG;
  ClipboardState& c = Clip();
  {
    std::lock_guard<std::mutex> guard(c.lock);
    // Our own object stays current until someone else empties the clipboard.
    if (c.current && ::GetClipboardSequenceNumber() == c.sequence) {
      c.current->AddRef();
      *out = c.current;
      return S_OK;
    }
  }
  *out = new ClipboardReader;
  return S_OK;
}

HRESULT OleFlushClipboard() {
  // The data is already rendered into the clipboard; only the object goes.
  ClipboardState& c = Clip();
  // From here on OleGetClipboard answers with a ClipboardReader over the rendered memory.
  IDataObject* old = nullptr;
  {
    std::lock_guard<std::mutex> guard(c.lock);
    old = c.current;
    c.current = nullptr;
  }
  if (old) old->Release();
  return S_OK;
}

HRESULT OleIsCurrentClipboard(LPDATAOBJECT data) {
  ClipboardState& c = Clip();
  std::lock_guard<std::mutex> guard(c.lock);
  // The pointer alone proves nothing: the object stays in current after another program changes
  // the clipboard, but the number then differs.
  return data && data == c.current && ::GetClipboardSequenceNumber() == c.sequence ? S_OK : S_FALSE;
}

PLATFORM_EXPORT("ole32.dll", "RegisterDragDrop", &RegisterDragDrop);
PLATFORM_EXPORT("ole32.dll", "RevokeDragDrop", &RevokeDragDrop);
PLATFORM_EXPORT("ole32.dll", "DoDragDrop", &DoDragDrop);
PLATFORM_EXPORT("ole32.dll", "OleSetClipboard", &OleSetClipboard);
PLATFORM_EXPORT("ole32.dll", "OleGetClipboard", &OleGetClipboard);
PLATFORM_EXPORT("ole32.dll", "OleFlushClipboard", &OleFlushClipboard);
PLATFORM_EXPORT("ole32.dll", "OleIsCurrentClipboard", &OleIsCurrentClipboard);
PLATFORM_EXPORT("ole32.dll", "ReleaseStgMedium", &ReleaseStgMedium);
PLATFORM_EXPORT("ole32.dll", "OleDuplicateData", &OleDuplicateData);
