// COleDataObject, COleDataSource and COleDropTarget over the platform's data
// objects, drag loop and clipboard.
#include "platform/afx/afx_oledrop.h"

#include <cstring>

#include "platform/afx/afx_memfile.h"
#include "platform/com/object.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/user.h"

namespace platform {
IEnumFORMATETC* AfxNewFormatEnumerator(std::vector<FORMATETC> formats);
}

namespace {

// cf replaces the format inside given, so callers may pass a template for the other members.
// Without one, the request is for the content in global memory.
FORMATETC FormatFor(CLIPFORMAT cf, LPFORMATETC given) {
  if (given) {
    FORMATETC f = *given;
    f.cfFormat = cf;
    return f;
  }
  return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool SameFormat(const FORMATETC& a, const FORMATETC& b) {
  // tymed is a set of bits, so one shared medium is enough: an entry offering TYMED_HGLOBAL
  // matches a request for TYMED_HGLOBAL | TYMED_ISTREAM. The device and page index are not
  // compared.
  return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && (a.tymed & b.tymed) != 0;
}

}  // namespace

// ---- COleDataObject ----------------------------------------------------------------------------

COleDataObject::~COleDataObject() { Release(); }

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
  // The old object must go first, while m_bAutoRelease still describes it. No reference is added
  // here: with bAutoRelease set, this object takes over the one the caller holds.
  Release();
  m_lpDataObject = lpDataObject;
  m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach() {
  // The enumerator belongs to the object being given up, so it goes too. The data object's count
  // is unchanged and its reference passes to the caller.
  if (m_lpEnumerator) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  LPDATAOBJECT p = m_lpDataObject;
  m_lpDataObject = nullptr;
  m_bClipboard = FALSE;
  return p;
}

void COleDataObject::Release() {
  LPDATAOBJECT p = Detach();
  // Detach leaves m_bAutoRelease alone, so it can still be read here to decide whether the
  // reference was ours to drop.
  if (p && m_bAutoRelease) p->Release();
}

BOOL COleDataObject::AttachClipboard() {
  LPDATAOBJECT p = nullptr;
  if (FAILED(::OleGetClipboard(&p)) || !p) return FALSE;
  // OleGetClipboard returns a counted reference, which TRUE hands over for release. The clipboard
  // flag is set afterwards because Attach clears it through Detach.
  Attach(p, TRUE);
  m_bClipboard = TRUE;
  return TRUE;
}

// Must run before GetNextFormat, and starts the list again if one was in progress. With no object
// or a failed call the enumerator stays null, and GetNextFormat then returns FALSE at once.
void COleDataObject::BeginEnumFormats() {
  if (m_lpEnumerator) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  if (m_lpDataObject && FAILED(m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator)))
    m_lpEnumerator = nullptr;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  if (!m_lpEnumerator || !lpFormatEtc) return FALSE;
  ULONG got = 0;
  return m_lpEnumerator->Next(1, lpFormatEtc, &got) == S_OK && got == 1;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return FALSE;
  FORMATETC f = FormatFor(cfFormat, lpFormatEtc);
  // The default from FormatFor names only global memory. Without a caller's format the question is
  // whether the data exists in any of these media, so the set is widened.
  if (!lpFormatEtc) f.tymed = TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE | TYMED_GDI;
  return m_lpDataObject->QueryGetData(&f) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject || !lpStgMedium) return FALSE;
  FORMATETC f = FormatFor(cfFormat, lpFormatEtc);
  if (!lpFormatEtc) f.tymed = TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE | TYMED_GDI;
  // Clearing the medium gives it type TYMED_NULL, so it holds no stray handle if the source fails
  // without writing to it. After success the caller must release it.
  std::memset(lpStgMedium, 0, sizeof(*lpStgMedium));
  return SUCCEEDED(m_lpDataObject->GetData(&f, lpStgMedium));
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return nullptr;
  FORMATETC f = FormatFor(cfFormat, lpFormatEtc);
  // Overrides even a caller's format, since the method can return only a global handle.
  f.tymed = TYMED_HGLOBAL;
  STGMEDIUM m{};
  if (FAILED(m_lpDataObject->GetData(&f, &m))) return nullptr;
  if (m.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&m);
    return nullptr;
  }
  // A null pUnkForRelease means the receiver owns the handle. Otherwise the provider still owns
  // it, so the data is copied before ReleaseStgMedium gives it back; the caller frees the result
  // in both cases.
  if (!m.pUnkForRelease) return m.hGlobal;  // already the caller's
  HGLOBAL copy = OleDuplicateData(m.hGlobal, cfFormat, 0);
  ReleaseStgMedium(&m);
  return copy;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  HGLOBAL h = GetGlobalData(cfFormat, lpFormatEtc);
  if (!h) return nullptr;
  // The data is copied into a memory file that the caller must delete, so the global block can be
  // freed before returning.
  auto* file = new CMemFile;
  SIZE_T size = ::GlobalSize(h);
  if (const void* p = ::GlobalLock(h)) {
    file->Write(p, static_cast<UINT>(size));
    ::GlobalUnlock(h);
  }
  ::GlobalFree(h);
  // Writing left the position at the end, where a reader would find nothing.
  file->SeekToBegin();
  return file;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef) {
  // Without bAddRef the pointer is only borrowed and lasts as long as this object stays attached.
  if (m_lpDataObject && bAddRef) m_lpDataObject->AddRef();
  return m_lpDataObject;
}

// ---- COleDataSource ----------------------------------------------------------------------------

// The IDataObject of a COleDataSource. The source owns it; once the
// clipboard owns the source, the last release of this object deletes it.
class AfxDataSourceObject : public platform::com::ComObject<IDataObject> {
 public:
  explicit AfxDataSourceObject(COleDataSource* owner) : m_owner(owner) {}
  // Null once the source is destroyed. Others may still hold this object then, so the methods that
  // use the owner check it first.
  COleDataSource* m_owner;
  bool m_ownsSource = false;

  ULONG STDMETHODCALLTYPE Release() override {
    COleDataSource* owner = m_owner;
    bool owns = m_ownsSource;
    // At a count of 2, this call drops the clipboard's reference. The flag is cleared first so
    // that the release made by the source's destructor takes the plain path. That release destroys
    // this object, so only locals may be used after the delete; with n = 1 the result is 0.
    if (owns && RefCount() == 2) {  // the clipboard's and the source's own reference remain
      m_ownsSource = false;
      ULONG n = ComObject::Release();
      delete owner;  // releases the last reference
      return n - 1;
    }
    return ComObject::Release();
  }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* fmt, STGMEDIUM* medium) override {
    if (!m_owner) return E_UNEXPECTED;
    return m_owner->GetDataFor(fmt, medium);
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* fmt) override {
    if (!fmt) return E_INVALIDARG;
    if (!m_owner) return E_UNEXPECTED;
    // Entries for delayed rendering match as well, so S_OK promises only that the format is
    // offered, not that rendering will succeed.
    for (const auto& e : m_owner->m_entries)
      if (SameFormat(e.format, *fmt)) return S_OK;
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dir, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    if (dir != DATADIR_GET || !m_owner) return E_NOTIMPL;
    // The formats are copied out, so later changes to the source do not disturb an enumeration
    // under way.
    std::vector<FORMATETC> formats;
    for (const auto& e : m_owner->m_entries) formats.push_back(e.format);
    *out = platform::AfxNewFormatEnumerator(std::move(formats));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

namespace {

// The drop source a drag uses unless the caller gives its own: drop on
// button release, cancel on Escape.
class DefaultDropSource : public platform::com::ComObject<IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Escape is tested first and wins even if the buttons are already up. The drop comes only when
    // both buttons are released; while either is held, S_OK continues the drag.
    if (escape) return DRAGDROP_S_CANCEL;
    if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

// The new object's first reference belongs to the source and is dropped in the destructor.
COleDataSource::COleDataSource() { m_pObject = new AfxDataSourceObject(this); }

COleDataSource::~COleDataSource() {
  auto* object = static_cast<AfxDataSourceObject*>(m_pObject);
  // The link is cut before anything else: a holder that outlives the source gets E_UNEXPECTED
  // instead of reaching freed memory, and the cleared flag keeps Release from deleting the source
  // a second time.
  object->m_owner = nullptr;
  object->m_ownsSource = false;
  if (::OleIsCurrentClipboard(object) == S_OK) ::OleFlushClipboard();
  Empty();
  object->Release();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
  STGMEDIUM m{};
  m.tymed = TYMED_HGLOBAL;
  m.hGlobal = hGlobal;
  FORMATETC f = FormatFor(cfFormat, lpFormatEtc);
  // The medium is known here, so it replaces whatever a caller's format says. The handle passes to
  // the source, which frees it when the entry is replaced or emptied.
  f.tymed = TYMED_HGLOBAL;
  CacheData(cfFormat, &m, &f);
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  FORMATETC f = FormatFor(cfFormat, lpFormatEtc);
  if (lpStgMedium) f.tymed = lpStgMedium->tymed;
  for (auto& e : m_entries) {
    // There is one entry for each pair of format and aspect. Caching the same pair again frees the
    // old medium and takes the new one in its place, so the order of the formats offered stays the
    // same.
    if (e.format.cfFormat == cfFormat && e.format.dwAspect == f.dwAspect) {
      ReleaseStgMedium(&e.medium);
      e.format = f;
      e.medium = *lpStgMedium;
      return;
    }
  }
  m_entries.push_back({f, *lpStgMedium});
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  // A medium of type TYMED_NULL marks the entry as delayed; GetDataFor recognises it and asks
  // OnRenderData when the data is wanted.
  STGMEDIUM none{};
  FORMATETC f = FormatFor(cfFormat, lpFormatEtc);
  for (auto& e : m_entries) {
    if (e.format.cfFormat == cfFormat && e.format.dwAspect == f.dwAspect) {
      ReleaseStgMedium(&e.medium);
      e.format = f;
      e.medium = none;
      return;
    }
  }
  m_entries.push_back({f, none});
}

void COleDataSource::Empty() {
  for (auto& e : m_entries) ReleaseStgMedium(&e.medium);
  m_entries.clear();
}

// The default declines. A derived class that delays rendering supplies the handle here, or
// overrides OnRenderData for other media.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) {
  if (!(lpFormatEtc->tymed & TYMED_HGLOBAL)) return FALSE;
  HGLOBAL h = nullptr;
  if (!OnRenderGlobalData(lpFormatEtc, &h) || !h) return FALSE;
  lpStgMedium->tymed = TYMED_HGLOBAL;
  lpStgMedium->hGlobal = h;
  // Null hands the rendered block to the receiver, which must free it.
  lpStgMedium->pUnkForRelease = nullptr;
  return TRUE;
}

HRESULT COleDataSource::GetDataFor(FORMATETC* fmt, STGMEDIUM* medium) {
  if (!fmt || !medium) return E_INVALIDARG;
  for (auto& e : m_entries) {
    if (!SameFormat(e.format, *fmt)) continue;
    if (e.medium.tymed == TYMED_NULL) {
      FORMATETC ask = e.format;
      // Leaves only the media that both sides accept: an entry with HGLOBAL | ISTREAM asked for
      // HGLOBAL is rendered as HGLOBAL.
      ask.tymed &= fmt->tymed;
      STGMEDIUM m{};
      // The rendered data is not stored in the entry, so each request calls the hook again. A
      // refusal ends the search without trying later entries.
      if (!OnRenderData(&ask, &m)) return DV_E_FORMATETC;
      *medium = m;
      return S_OK;
    }
    if (e.medium.tymed == TYMED_HGLOBAL) {
      // Each caller gets its own copy, as data may be read more than once.
      HGLOBAL copy = OleDuplicateData(e.medium.hGlobal, e.format.cfFormat, 0);
      if (!copy) return E_OUTOFMEMORY;
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = copy;
      medium->pUnkForRelease = nullptr;
      return S_OK;
    }
    // Other media are lent: the source keeps them alive.
    *medium = e.medium;
    // The receiver's ReleaseStgMedium will release this object instead of freeing the medium. The
    // matching AddRef keeps the object alive until then.
    medium->pUnkForRelease = m_pObject;
    m_pObject->AddRef();
    return S_OK;
  }
  return DV_E_FORMATETC;
}

// No reference is added, so a caller that keeps the pointer must call AddRef itself.
LPDATAOBJECT COleDataSource::GetDataObject() { return m_pObject; }

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, void* pDropSource) {
  // The cast from void* does no adjustment, so the caller must pass a pointer that was an
  // IDropSource* when it was converted.
  IDropSource* source = static_cast<IDropSource*>(pDropSource);
  DefaultDropSource* own = nullptr;
  if (!source) source = own = new DefaultDropSource;
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr = ::DoDragDrop(m_pObject, source, dwEffects, &effect);
  // Only the default source made here is released; one passed in stays the caller's.
  if (own) own->Release();
  // A cancelled drag may leave a value in effect, so it is reported only after a real drop.
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void COleDataSource::SetClipboard() {
  auto* object = static_cast<AfxDataSourceObject*>(m_pObject);
  // The source must have been created with new, and the caller must not delete it after this call:
  // failure deletes it here, and success leaves that to the clipboard's last release. The flag is
  // set only after success, so releases during the call cannot delete it.
  if (FAILED(::OleSetClipboard(object))) {
    delete this;
    return;
  }
  object->m_ownsSource = true;
}

void PASCAL COleDataSource::FlushClipboard() { ::OleFlushClipboard(); }

COleDataSource* PASCAL COleDataSource::GetClipboardOwner() {
  LPDATAOBJECT p = nullptr;
  if (FAILED(::OleGetClipboard(&p)) || !p) return nullptr;
  COleDataSource* owner = nullptr;
  if (::OleIsCurrentClipboard(p) == S_OK) {
    // Only our own objects can be current; the vtable tells them apart.
    if (auto* ours = dynamic_cast<AfxDataSourceObject*>(p)) owner = ours->m_owner;
  }
  // Balances the reference from OleGetClipboard. The returned source is borrowed and lives only
  // while the clipboard keeps it.
  p->Release();
  return owner;
}

// ---- COleDropTarget ----------------------------------------------------------------------------

class AfxDropTargetObject : public platform::com::ComObject<IDropTarget> {
 public:
  explicit AfxDropTargetObject(COleDropTarget* owner) : m_owner(owner) {}
  COleDropTarget* m_owner;
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;

  CPoint ClientPoint(POINTL pt) {
    POINT p{pt.x, pt.y};
    ::ScreenToClient(m_owner->m_hWnd, &p);
    return CPoint(p.x, p.y);
  }
  CWnd* Window() { return CWnd::FromHandle(m_owner->m_hWnd); }
  DROPEFFECT Filter(DROPEFFECT e, DWORD allowed) {
    // A scrolling answer passes whole, as the scroll bit need not be among the allowed effects.
    // Others are masked: a move where only copying is allowed becomes DROPEFFECT_NONE.
    return e & DROPEFFECT_SCROLL ? e : (e & allowed);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
    if (!m_owner || !effect) return E_UNEXPECTED;
    // effect carries the allowed effects in and the answer out, so the input is saved before it is
    // overwritten.
    DWORD allowed = *effect;
    // Attach with TRUE will later release one reference, and the caller's is not ours to give
    // away, so one is added first.
    data->AddRef();
    m_owner->m_dataObject.Attach(data, TRUE);
    CWnd* wnd = Window();
    CPoint p = ClientPoint(pt);
    // Scrolling is asked first; while it answers with the scroll bit, the ordinary handler is not
    // called.
    DROPEFFECT e = m_owner->OnDragScroll(wnd, keys, p);
    if (!(e & DROPEFFECT_SCROLL)) e = m_owner->OnDragEnter(wnd, &m_owner->m_dataObject, keys, p);
    *effect = m_lastEffect = Filter(e, allowed);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
    if (!m_owner || !effect) return E_UNEXPECTED;
    DWORD allowed = *effect;
    CWnd* wnd = Window();
    CPoint p = ClientPoint(pt);
    DROPEFFECT e = m_owner->OnDragScroll(wnd, keys, p);
    // Uses the data object attached in DragEnter, as the system does not pass it again here.
    if (!(e & DROPEFFECT_SCROLL)) e = m_owner->OnDragOver(wnd, &m_owner->m_dataObject, keys, p);
    *effect = m_lastEffect = Filter(e, allowed);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    if (!m_owner) return E_UNEXPECTED;
    // The handler runs before the release, so the data is still attached while it cleans up.
    m_owner->OnDragLeave(Window());
    m_owner->m_dataObject.Release();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
    if (!m_owner || !effect) return E_UNEXPECTED;
    DWORD allowed = *effect;
    CWnd* wnd = Window();
    CPoint p = ClientPoint(pt);
    data->AddRef();
    // Replaces the reference from DragEnter, which Attach releases. It is dropped again once the
    // handlers are done, so they must not keep the pointer to m_dataObject's data.
    m_owner->m_dataObject.Attach(data, TRUE);
    // The target's last answer over the point is what the drop defaults to.
    DROPEFFECT e = m_owner->OnDragOver(wnd, &m_owner->m_dataObject, keys, p);
    // Scrolling makes no sense as the result of a drop, so its bit is removed.
    e = Filter(e, allowed) & ~DROPEFFECT_SCROLL;
    DROPEFFECT result = DROPEFFECT_NONE;
    if (e) {
      // OnDropEx is tried first, and -1 means it did not handle the drop. OnDrop then decides:
      // TRUE reports e as the result, FALSE reports no effect.
      result = m_owner->OnDropEx(wnd, &m_owner->m_dataObject, e, allowed, p);
      if (result == static_cast<DROPEFFECT>(-1))
        result = m_owner->OnDrop(wnd, &m_owner->m_dataObject, e, p) ? e : DROPEFFECT_NONE;
    } else {
      // With no permitted effect the drop ends like a departure, so the target can remove its drag
      // feedback.
      m_owner->OnDragLeave(wnd);
    }
    m_owner->m_dataObject.Release();
    *effect = result;
    return S_OK;
  }
};

COleDropTarget::COleDropTarget() { m_pObject = new AfxDropTargetObject(this); }

COleDropTarget::~COleDropTarget() {
  // The window is unregistered first so that no new drags arrive. The owner is then cleared for
  // any holder that outlives this target, and our reference goes last.
  Revoke();
  static_cast<AfxDropTargetObject*>(m_pObject)->m_owner = nullptr;
  m_pObject->Release();
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
  // A target serves one window at a time, so a second Register fails until Revoke is called.
  if (!pWnd || !pWnd->m_hWnd || m_hWnd) return FALSE;
  if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, m_pObject))) return FALSE;
  // Recorded only after registration succeeds, so Revoke does not undo one that was never made.
  m_hWnd = pWnd->m_hWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  // Makes repeated calls harmless, including the one from the destructor after an explicit Revoke.
  if (!m_hWnd) return;
  ::RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
}

// The defaults refuse everything; a derived class overrides the handlers it needs.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  // Not an effect but the signal that makes Drop fall back to OnDrop.
  return static_cast<DROPEFFECT>(-1);
}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
