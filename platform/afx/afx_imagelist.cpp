// CImageList over the common controls' image lists.
#include "platform/afx/afx_imagelist.h"

#include <string.h>

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_handlemap.h"
#include "platform/resources/resources.h"

// Wraps a common-controls image list handle in an object that destroys it on destruction, and
// forwards editing, drawing and dragging to the ImageList_ functions. A successful Create or Read
// goes through Attach, which stores the handle and enters the object in a shared handle map;
// Detach undoes both, and DeleteImageList destroys what Detach returns. FromHandle uses the same
// map to give an object for a bare handle. Read and Write hand the image-list code a stream that
// draws on the archive. An object must be empty before it can take another list.
IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace platform {
namespace {

// Callback for the handle map. With the handle cleared, the destructor finds nothing to destroy,
// so the list outlives a wrapper treated this way.
void DetachImageList(CObject* p) { static_cast<CImageList*>(p)->m_hImageList = nullptr; }
AfxHandleMap g_imageListMap(&DetachImageList);

// Factory for the map. The new object starts with a null handle, which FromHandle then fills in.
CObject* NewImageList() { return new CImageList; }

// Turns a null bitmap object into a null handle, so callers of Add and Replace may leave out the
// mask.
HBITMAP Bitmap(const CBitmap* p) { return p ? (HBITMAP)p->m_hObject : nullptr; }

// A stream over an archive, for the image-list stream functions. A library
// exception raised by the archive is held, reported to the image list as a
// failure, and thrown again once the image list call has returned, so the
// caller sees it as from any other archive operation.
class ArchiveStream final : public IStream {
 public:
  explicit ArchiveStream(CArchive* pArchive) : m_pArchive(pArchive) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
      *ppv = static_cast<IStream*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the caller's stack: counting is not needed.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // The count is zeroed first so that it is defined on every failure path. A short read still
  // returns S_OK, and the shortfall shows only in the count.
  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead) *pcbRead = 0;
    // After one failure no further archive access is made, so m_pPending is never overwritten and
    // the first exception is the one rethrown.
    if (m_pPending) return E_FAIL;
    try {
      UINT n = m_pArchive->Read(pv, (UINT)cb);
      if (pcbRead) *pcbRead = n;
      return S_OK;
    } catch (CException* e) {
      m_pPending = e;
      return E_FAIL;
    }
  }
  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten) *pcbWritten = 0;
    if (m_pPending) return E_FAIL;
    try {
      m_pArchive->Write(pv, (UINT)cb);
      // The archive's Write gives no count here; returning without an exception is taken to mean
      // that all cb bytes were accepted.
      if (pcbWritten) *pcbWritten = cb;
      return S_OK;
    } catch (CException* e) {
      m_pPending = e;
      return E_FAIL;
    }
  }
  // Data moves strictly forward through Read and Write; positioning and the remaining stream
  // operations are refused.
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

  // Call this only after the image-list function has returned. The member is cleared before the
  // throw because the exception now belongs to whoever catches it, and a second call then does
  // nothing.
  void ThrowPending() {
    if (CException* e = m_pPending) {
      m_pPending = nullptr;
      throw e;
    }
  }

 private:
  // Not owned; the archive must outlive the stream.
  CArchive* m_pArchive;
  CException* m_pPending = nullptr;
};

}  // namespace
}  // namespace platform

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  auto* p = static_cast<CImageList*>(
      platform::g_imageListMap.FromHandle(hImageList, RUNTIME_CLASS(CImageList), &platform::NewImageList));
  // An object fresh from NewImageList has no handle yet, while one that was attached already holds
  // it and is left alone.
  if (p && !p->m_hImageList) p->m_hImageList = hImageList;
  return p;
}

CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList) {
  return static_cast<CImageList*>(platform::g_imageListMap.LookupPermanent(hImageList));
}

void CImageList::DeleteTempMap() { platform::g_imageListMap.DeleteTemp(); }

// A null handle gives FALSE, which is how the Create overloads report a failed library call. An
// object that already holds a list refuses a new one, so call Detach or DeleteImageList first.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
  ASSERT(m_hImageList == nullptr);
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  platform::g_imageListMap.SetPermanent(hImageList, this);
  return TRUE;
}

// Passes ownership to the caller, who must destroy the list or attach it elsewhere. Returns null
// when the object is empty.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) platform::g_imageListMap.RemovePermanent(h, this);
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

// Packs the number into a resource name pointer for the overload below. An ID of 0 becomes a null
// pointer and so returns FALSE.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  if (!lpszBitmapID) return FALSE;
  HINSTANCE hInst = platform::AfxFindGdiResourceHandle(lpszBitmapID, RT_BITMAP);
  // The bitmap is a strip of images: one 64 pixels wide with cx 16 gives four. nGrow sets how many
  // images the list grows by when it needs room.
  return Attach(ImageList_LoadImageA(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, 0));
}

BOOL CImageList::Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2, int dx, int dy) {
  return Attach(ImageList_Merge(imagelist1.m_hImageList, nImage1, imagelist2.m_hImageList, nImage2, dx, dy));
}

BOOL CImageList::Create(CImageList* pImageList) {
  if (!pImageList || !pImageList->m_hImageList) return FALSE;
  return Attach(ImageList_Duplicate(pImageList->m_hImageList));
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detaching first takes the object out of the map before the handle dies, so a later list that
  // gets the same handle value cannot be mistaken for this one.
  return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, platform::Bitmap(pbmImage), platform::Bitmap(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, platform::Bitmap(pbmImage), crMask);
}

// Index -1 tells the library to append the icon instead of replacing an image.
int CImageList::Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
// Later images move down: after removing 1 from images 0 to 3, the old image 2 is at index 1.
// Index -1 removes every image.
BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Replace(m_hImageList, nImage, platform::Bitmap(pbmImage), platform::Bitmap(pbmMask));
}

int CImageList::Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
// The icon is a new one that the caller must release with DestroyIcon.
HICON CImageList::ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay) {
  return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay);
}

// Source and destination are the same list, so this moves or swaps images within it according to
// uFlags.
BOOL CImageList::Copy(int iDst, int iSrc, UINT uFlags) {
  return ImageList_Copy(m_hImageList, iDst, m_hImageList, iSrc, uFlags);
}

BOOL CImageList::Copy(int iDst, CImageList* pSrc, int iSrc, UINT uFlags) {
  if (!pSrc) return FALSE;
  return ImageList_Copy(m_hImageList, iDst, pSrc->m_hImageList, iSrc, uFlags);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  if (!pDC) return FALSE;
  return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
  if (!pDC) return FALSE;
  return ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}

// Overwrites himl in the caller's structure with this list. The other fields, cbSize among them,
// must already be filled in.
BOOL CImageList::DrawIndirect(IMAGELISTDRAWPARAMS* pimldp) {
  if (!pimldp) return FALSE;
  pimldp->himl = m_hImageList;
  return ImageList_DrawIndirect(pimldp);
}

BOOL CImageList::DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin, UINT fStyle, DWORD dwRop,
                              COLORREF rgbBack, COLORREF rgbFore, DWORD fState, DWORD Frame, COLORREF crEffect) {
  if (!pDC) return FALSE;
  IMAGELISTDRAWPARAMS drawing;
  memset(&drawing, 0, sizeof(drawing));
  // The V3 size ends after dwRop; three more DWORDs, 12 bytes, take in fState, Frame and crEffect,
  // which the library would otherwise not expect to find.
  drawing.cbSize = IMAGELISTDRAWPARAMS_V3_SIZE + 3 * sizeof(DWORD);
  drawing.himl = m_hImageList;
  drawing.i = nImage;
  drawing.hdcDst = pDC->m_hDC;
  drawing.x = pt.x;
  drawing.y = pt.y;
  drawing.cx = sz.cx;
  drawing.cy = sz.cy;
  drawing.xBitmap = ptOrigin.x;
  drawing.yBitmap = ptOrigin.y;
  drawing.rgbBk = rgbBack;
  drawing.rgbFg = rgbFore;
  drawing.fStyle = fStyle;
  drawing.dwRop = dwRop;
  drawing.fState = fState;
  drawing.Frame = Frame;
  drawing.crEffect = crEffect;
  return ImageList_DrawIndirect(&drawing);
}

BOOL CImageList::Read(CArchive* pArchive) {
  if (!pArchive) return FALSE;
  // The old list goes before anything is read, because Attach accepts only an empty object. A
  // failed read therefore leaves the object without a list.
  DeleteImageList();
  platform::ArchiveStream stream(pArchive);
  HIMAGELIST hImageList = ImageList_Read(&stream);
  if (!hImageList) {
    // An archive failure leaves as its own exception; FALSE is left for data the library could not
    // turn into a list.
    stream.ThrowPending();
    return FALSE;
  }
  return Attach(hImageList);
}

BOOL CImageList::Write(CArchive* pArchive) {
  if (!pArchive || !m_hImageList) return FALSE;
  platform::ArchiveStream stream(pArchive);
  BOOL ok = ImageList_Write(m_hImageList, &stream);
  // Checked whatever the library returned, so ok reaches the caller only when the archive raised
  // nothing.
  stream.ThrowPending();
  return ok;
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot) {
  return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

// Static, like the other calls that name no list: the library keeps one current drag, not one for
// each object.
void CImageList::EndDrag() { ImageList_EndDrag(); }
BOOL CImageList::DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }

BOOL CImageList::SetDragCursorImage(int nDrag, CPoint ptHotSpot) {
  return ImageList_SetDragCursorImage(m_hImageList, nDrag, ptHotSpot.x, ptHotSpot.y);
}

BOOL CImageList::DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }

// The result comes from the handle map and may be a temporary object, so the caller should neither
// delete it nor keep it.
CImageList* CImageList::GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot) {
  return FromHandle(ImageList_GetDragImage(lpPoint, lpPointHotSpot));
}

// The point is measured from the window's upper-left corner, not its client area. Updates to the
// window stay locked during the drag until DragLeave.
BOOL CImageList::DragEnter(HWND hWndLock, CPoint point) { return ImageList_DragEnter(hWndLock, point.x, point.y); }
BOOL CImageList::DragLeave(HWND hWndLock) { return ImageList_DragLeave(hWndLock); }
