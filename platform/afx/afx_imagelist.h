// CImageList: the class library's owner of an image list handle (destroyed
// with the object unless detached), with the image-list calls as members
// taking the library's types, and storage in archives.
#pragma once

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"
#include "platform/afx/afx_object.h"
#include "platform/comctl/imagelist.h"

class CArchive;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  CImageList() = default;
  ~CImageList() override;

  HIMAGELIST m_hImageList = nullptr;

  operator HIMAGELIST() const { return platform::AfxIsNullThis(this) ? nullptr : m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return platform::AfxIsNullThis(this) ? nullptr : m_hImageList; }

  static CImageList* FromHandle(HIMAGELIST hImageList);
  // The object that attached the handle, or null (never a temporary).
  static CImageList* FromHandlePermanent(HIMAGELIST hImageList);
  static void DeleteTempMap();
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // From a bitmap resource cut into images cx wide; crMask (not CLR_NONE)
  // makes a masked list.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  // Image nImage1 of the first list with image nImage2 of the second drawn
  // over it, offset by (dx, dy).
  BOOL Create(CImageList& imagelist1, int nImage1, CImageList& imagelist2, int nImage2, int dx, int dy);
  // A copy of another list.
  BOOL Create(CImageList* pImageList);
  BOOL DeleteImageList();

  int GetImageCount() const;
  BOOL SetImageCount(UINT uNewCount);
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;

  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  BOOL Remove(int nImage);
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  int Replace(int nImage, HICON hIcon);
  HICON ExtractIcon(int nImage);
  BOOL SetOverlayImage(int nImage, int nOverlay);
  BOOL Copy(int iDst, int iSrc, UINT uFlags = ILCF_MOVE);
  BOOL Copy(int iDst, CImageList* pSrc, int iSrc, UINT uFlags = ILCF_MOVE);

  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
  BOOL DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);
  BOOL DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin, UINT fStyle = ILD_NORMAL,
                    DWORD dwRop = SRCCOPY, COLORREF rgbBack = CLR_DEFAULT, COLORREF rgbFore = CLR_DEFAULT,
                    DWORD fState = ILS_NORMAL, DWORD Frame = 0, COLORREF crEffect = CLR_DEFAULT);

  // The list in the image-list stream format, read from or written to the
  // archive's file at its current position.
  BOOL Read(CArchive* pArchive);
  BOOL Write(CArchive* pArchive);

  // Dragging.
  BOOL BeginDrag(int nImage, CPoint ptHotSpot);
  static void EndDrag();
  static BOOL DragMove(CPoint pt);
  BOOL SetDragCursorImage(int nDrag, CPoint ptHotSpot);
  static BOOL DragShowNolock(BOOL bShow);
  static CImageList* GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot);
  template <class W>
  static BOOL DragEnter(W* pWndLock, CPoint point) {
    return DragEnter(platform::AfxHwndOf(pWndLock), point);
  }
  template <class W>
  static BOOL DragLeave(W* pWndLock) {
    return DragLeave(platform::AfxHwndOf(pWndLock));
  }
  static BOOL DragEnter(HWND hWndLock, CPoint point);
  static BOOL DragLeave(HWND hWndLock);
};
