// The library's data transfer classes: a reader over any data object or the
// clipboard (COleDataObject), a data object filled with cached or delayed
// data that can be dragged or put on the clipboard (COleDataSource), and a
// window's drop target with overridable handlers (COleDropTarget).
#pragma once

#include <vector>

#include "platform/afx/afx_wnd.h"
#include "platform/com/ole_dragdrop.h"

class CFile;

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();
  BOOL AttachClipboard();

  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  // A copy of the data in global memory the caller frees, or null.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  // A memory file over a copy of the data (the caller deletes it), or null.
  CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  LPDATAOBJECT GetIDataObject(BOOL bAddRef);

 protected:
  LPDATAOBJECT m_lpDataObject = nullptr;
  IEnumFORMATETC* m_lpEnumerator = nullptr;
  BOOL m_bAutoRelease = TRUE;
  BOOL m_bClipboard = FALSE;
};

class COleDataSource : public CCmdTarget {
 public:
  COleDataSource();
  ~COleDataSource() override;

  // Takes ownership of hGlobal.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  // Takes ownership of the medium.
  void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  // The data is asked for later through OnRenderGlobalData/OnRenderData.
  void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  void Empty();

  // Runs the modal drag loop; the effect the target took, DROPEFFECT_NONE
  // when the drag was cancelled.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = nullptr, void* pDropSource = nullptr);
  // Puts the data on the clipboard; the clipboard owns this object after
  // the call (it must have been created with new).
  void SetClipboard();
  static void PASCAL FlushClipboard();
  static COleDataSource* PASCAL GetClipboardOwner();

  virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
  virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);

  // The data object this source answers as (no reference added).
  LPDATAOBJECT GetDataObject();

 private:
  struct Entry {
    FORMATETC format;
    STGMEDIUM medium;  // TYMED_NULL for delayed data
  };
  friend class AfxDataSourceObject;
  HRESULT GetDataFor(FORMATETC* fmt, STGMEDIUM* medium);
  std::vector<Entry> m_entries;
  LPDATAOBJECT m_pObject = nullptr;  // the data object (one reference)
};

class COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget();
  ~COleDropTarget() override;

  BOOL Register(CWnd* pWnd);
  virtual void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // (DROPEFFECT)-1 asks for OnDrop.
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                              DROPEFFECT dropList, CPoint point);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  HWND m_hWnd = nullptr;

 private:
  friend class AfxDropTargetObject;
  COleDataObject m_dataObject;
  IDropTarget* m_pObject = nullptr;  // the registered interface (one reference)
};
