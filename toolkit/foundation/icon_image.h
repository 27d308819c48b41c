// One state of a toolbar or menu icon: an icon handle, a 32-bit bitmap with
// per-pixel alpha, or a slot in a shared resource bitmap. The resource
// bitmap packs the images of many icons of one size side by side into one
// 32-bit bitmap and one monochrome mask, so that a large toolbar costs a few
// GDI objects instead of hundreds.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/sync.h"
#include "toolkit/foundation/dc_wrappers.h"

class CKTImageManager;
class CKTImageManagerResource;

// A place in a resource bitmap; owned by its resource.
struct CKTImageManagerResourceSlot {
  BOOL bAlpha = FALSE;  // premultiplied pixels; when FALSE the slot uses the mask
  CRect rc;             // in the resource bitmap; top is always 0
  CKTImageManagerResource* pResource = nullptr;
};

class CKTImageManagerIconImage {
 public:
  CKTImageManagerIconImage();
  // A view of the other image's handles: nothing of them is owned.
  CKTImageManagerIconImage(const CKTImageManagerIconImage& other);
  CKTImageManagerIconImage& operator=(const CKTImageManagerIconImage&) = delete;
  ~CKTImageManagerIconImage();

  BOOL IsEmpty() const;
  BOOL IsAlpha() const;
  HICON GetIcon() const { return m_hIcon; }
  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  HBITMAP GetBitmap() const;
  CKTImageManagerResourceSlot* GetSlot() const { return m_pSlot; }
  BOOL IsOwner() const { return m_bOwns; }
  BOOL IsResourceEligible() const { return m_bResourceEligible; }
  // Non-null once the bitmap is known to hold premultiplied colour.
  LPBYTE GetPremultipliedBits() const { return m_pBits; }

  // Views without ownership.
  void Attach(HICON hIcon, BOOL bResourceEligible);
  void AttachBitmap(HBITMAP hBitmap);
  // Owned handles.
  void SetIcon(HICON hIcon);
  void SetAlphaBitmap(HBITMAP hBitmap);
  // Marks an owned bitmap's pixels as already premultiplied.
  void SetAlphaBitmapPremultiplied(HBITMAP hBitmap, LPBYTE pBits);
  void SetBitmap(HBITMAP hBitmap);

  void Clear();
  void Detach();

  void CopyFrom(const CKTImageManagerIconImage& other);
  LPBYTE GetDrawBitmap();

  BOOL LoadFromResource(HMODULE hModule, LPCTSTR lpszName, int cx, int cy, BOOL bGroup);
  BOOL LoadFromResource(LPCTSTR lpszName, int cx, int cy, BOOL bGroup);

  void Draw(CDC* pDC, CPoint pt, CSize sz, BOOL bComposited);

  // The manager whose resources and mirror mode apply; may be null.
  CKTImageManager* m_pImageManager = nullptr;

 protected:
  friend class CKTImageManagerResource;
  void Reset();
  void UpdateExtent();

  HICON m_hIcon;
  HBITMAP m_hbmAlpha;
  LPBYTE m_pBits;
  BOOL m_bOwns;
  CKTImageManagerResourceSlot* m_pSlot;
  int m_nWidth;
  int m_nHeight;
  BOOL m_bResourceEligible;
};

class CKTImageManagerResource {
 public:
  // A memory DC that remembers the bitmap it replaced and puts it back.
  using CBitmapDC = CKTRememberingBitmapDC;

  CKTImageManagerResource(CKTImageManager* pImageManager, int cx, int cy);
  ~CKTImageManagerResource();
  CKTImageManagerResource(const CKTImageManagerResource&) = delete;
  CKTImageManagerResource& operator=(const CKTImageManagerResource&) = delete;

  CKTImageManagerResourceSlot* Add(const CKTImageManagerIconImage* pImage);
  void FreeSlot(CKTImageManagerResourceSlot* pSlot);
  void Extract(CKTImageManagerIconImage* pImage, CKTImageManagerResourceSlot* pSlot);
  void Draw(CDC* pDC, CKTImageManagerResourceSlot* pSlot, CPoint pt, CSize sz, BOOL bComposited);
  CSize GetExtent() const { return CSize(m_cx, m_cy); }
  void RemoveAll();

  HBITMAP GetColorBitmap() const { return m_hbmColor; }
  HBITMAP GetMaskBitmap() const { return m_hbmMask; }
  int GetTotalWidth() const { return m_totalWidth; }
  INT_PTR GetUsedCount() const { return m_usedSlots.GetSize(); }
  INT_PTR GetFreeCount() const { return m_freeSlots.GetSize(); }

 protected:
  CKTImageManagerResourceSlot* AllocSlot();
  void RemoveAllLocked();

  HBITMAP m_hbmColor = nullptr;
  HBITMAP m_hbmMask = nullptr;
  CBitmapDC m_dc;
  LPBYTE m_pBits = nullptr;
  CKTImageManager* m_pImageManager;
  int m_cx;
  int m_cy;
  int m_totalWidth = 0;
  CArray<CKTImageManagerResourceSlot*, CKTImageManagerResourceSlot*> m_usedSlots;
  CArray<CKTImageManagerResourceSlot*, CKTImageManagerResourceSlot*> m_freeSlots;
  CRITICAL_SECTION m_cs;
};
