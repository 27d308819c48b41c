// The picture object of the control interfaces: a bitmap, icon or metafile
// with its size in HIMETRIC (0.01 mm), drawn onto a DC by Render. Picture
// loaders (OleLoadPicturePath) hand it out.
#pragma once

#include "platform/com/stream.h"
#include "platform/com/unknown.h"

// Handles travel as 32-bit values through the control interfaces; the
// drawing layer's GDI handles fit in 32 bits.
typedef UINT OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef DWORD OLE_COLOR;

// get_Type answers.
#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

// get_Attributes bits.
#define PICTURE_SCALABLE 0x1
#define PICTURE_TRANSPARENT 0x2

// A file that exists but holds no picture format the loader knows.
#ifndef CTL_E_INVALIDPICTURE
#define CTL_E_INVALIDPICTURE ((HRESULT)0x800A01E1L)
#endif

struct IPicture : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* pHandle) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* phPal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* pType) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* pWidth) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* pHeight) = 0;
  // Draws the source rectangle (HIMETRIC; a negative height flips it, which
  // is how callers get an upright picture) into (x, y, cx, cy) of hDC.
  virtual HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                                           OLE_YSIZE_HIMETRIC cySrc, LPCRECT pRcWBounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE hPal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurDC(HDC* phDC) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectPicture(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* pKeep) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) = 0;
  virtual HRESULT STDMETHODCALLTYPE PictureChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* pDwAttr) = 0;

 protected:
  ~IPicture() = default;
};
typedef IPicture* LPPICTURE;

DECLARE_UUIDOF(IPicture, "7BF80980-BF32-101A-8BBB-00AA00300CAB");
inline constexpr IID IID_IPicture = uuidof<IPicture>();
