// Icon images and the shared resource bitmaps. Pixel rows are always
// addressed from the top of the picture (KTDibRow), because the images come
// both from top-down sections (PNG strips) and bottom-up ones (resources,
// icon parts), and the resource bitmap is bottom-up.
#include "toolkit/foundation/icon_image.h"

#include <cstring>

#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "platform/resources/resources.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"

namespace {

// A memory DC with one bitmap selected, undone with the scope.
class ScopedMemDC {
 public:
  explicit ScopedMemDC(HBITMAP hbm) : dc_(::CreateCompatibleDC(nullptr)) {
    // The bitmap that was in the DC is kept for the destructor to put back, because GDI will not
    // delete a bitmap that is still selected in a DC.
    if (dc_ && hbm) old_ = ::SelectObject(dc_, hbm);
  }
  ~ScopedMemDC() {
    if (!dc_) return;
    if (old_) ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
  }
  ScopedMemDC(const ScopedMemDC&) = delete;
  ScopedMemDC& operator=(const ScopedMemDC&) = delete;
  HDC get() const { return dc_; }
  // Only the first displaced bitmap is remembered, so after several calls the destructor still
  // restores the DC's original one and thereby releases the last bitmap selected here.
  void Select(HBITMAP hbm) {
    HGDIOBJ prev = ::SelectObject(dc_, hbm);
    if (!old_) old_ = prev;
  }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// Holds a critical section for the scope, so the early returns in the resource methods still leave
// it.
class ScopedLock {
 public:
  explicit ScopedLock(CRITICAL_SECTION* cs) : cs_(cs) { ::EnterCriticalSection(cs_); }
  ~ScopedLock() { ::LeaveCriticalSection(cs_); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};

CKTImageManager* ManagerOrGlobal(CKTImageManager* p) { return p ? p : GetImageManager(); }

// Hands back a pointer into the module's own data, which needs no freeing and stays good while the
// module is loaded. On failure data and size are left untouched.
bool ResourceData(HMODULE hModule, LPCSTR name, LPCSTR type, const BYTE** data, DWORD* size) {
  HRSRC hRes = ::FindResourceA(hModule, name, type);
  if (!hRes) return false;
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const BYTE* p = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  if (!p) return false;
  *data = p;
  *size = ::SizeofResource(hModule, hRes);
  return true;
}

}  // namespace

// ---- Image

CKTImageManagerIconImage::CKTImageManagerIconImage() {
  // Reset does not touch m_bResourceEligible, so the flag needs its first value separately.
  Reset();
  m_bResourceEligible = TRUE;
}

// Shares the handles with m_bOwns off, so clearing or destroying this view frees nothing. It is
// usable only as long as the source keeps those handles.
CKTImageManagerIconImage::CKTImageManagerIconImage(const CKTImageManagerIconImage& other)
    : m_pImageManager(other.m_pImageManager),
      m_hIcon(other.m_hIcon),
      m_hbmAlpha(other.m_hbmAlpha),
      m_pBits(other.m_pBits),
      m_bOwns(FALSE),
      m_pSlot(other.m_pSlot),
      m_nWidth(other.m_nWidth),
      m_nHeight(other.m_nHeight),
      m_bResourceEligible(other.m_bResourceEligible) {}

CKTImageManagerIconImage::~CKTImageManagerIconImage() { Clear(); }

void CKTImageManagerIconImage::Reset() {
  m_hIcon = nullptr;
  m_hbmAlpha = nullptr;
  m_pBits = nullptr;
  m_bOwns = FALSE;
  m_pSlot = nullptr;
  m_nWidth = m_nHeight = 0;
}

// A handle whose extent reads as 0 by 0 counts as empty too; a single zero side does not.
BOOL CKTImageManagerIconImage::IsEmpty() const {
  return (!m_hIcon && !m_hbmAlpha && !m_pSlot) || (m_nWidth == 0 && m_nHeight == 0);
}

BOOL CKTImageManagerIconImage::IsAlpha() const { return m_hbmAlpha != nullptr || (m_pSlot && m_pSlot->bAlpha); }

// For a slot this is the whole shared strip, not the one picture; the slot's rc tells which
// columns belong to it.
HBITMAP CKTImageManagerIconImage::GetBitmap() const {
  if (m_hbmAlpha) return m_hbmAlpha;
  if (m_pSlot && m_pSlot->pResource) return m_pSlot->pResource->GetColorBitmap();
  return nullptr;
}

// Measures the single picture: a slot takes the cell size of its resource, not the width of the
// strip. Where nothing can be measured the extent becomes 0 by 0, which IsEmpty reads as no image.
void CKTImageManagerIconImage::UpdateExtent() {
  CSize sz(0, 0);
  if (m_pSlot && m_pSlot->pResource) {
    sz = m_pSlot->pResource->GetExtent();
  } else if (m_hIcon) {
    sz = GetIconSize(m_hIcon);
  } else if (m_hbmAlpha) {
    BITMAP bm = {};
    if (::GetObject(m_hbmAlpha, sizeof bm, &bm)) sz = CSize(bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
  }
  m_nWidth = sz.cx;
  m_nHeight = sz.cy;
}

// Earlier handles are forgotten, not freed, so an image that owns something has to be cleared
// first.
void CKTImageManagerIconImage::Attach(HICON hIcon, BOOL bResourceEligible) {
  Reset();
  m_hIcon = hIcon;
  m_bResourceEligible = bResourceEligible;
  UpdateExtent();
}

void CKTImageManagerIconImage::AttachBitmap(HBITMAP hBitmap) {
  Reset();
  m_hbmAlpha = hBitmap;
  UpdateExtent();
}

// Clear frees the earlier content before the new handle is stored. An icon derived from the
// present one may be passed, as CreateFadedImage does, but not the present handle itself, which
// would be destroyed here.
void CKTImageManagerIconImage::SetIcon(HICON hIcon) {
  Clear();
  m_hIcon = hIcon;
  m_bOwns = TRUE;
  UpdateExtent();
}

void CKTImageManagerIconImage::SetAlphaBitmap(HBITMAP hBitmap) {
  Clear();
  m_hbmAlpha = hBitmap;
  m_bOwns = TRUE;
  UpdateExtent();
}

void CKTImageManagerIconImage::SetAlphaBitmapPremultiplied(HBITMAP hBitmap, LPBYTE pBits) {
  SetAlphaBitmap(hBitmap);
  // Stored after SetAlphaBitmap, whose Clear would wipe it. A non-null m_pBits is what keeps
  // GetDrawBitmap and the resource's Add from multiplying the colours by alpha a second time.
  m_pBits = hBitmap ? pBits : nullptr;
}

void CKTImageManagerIconImage::SetBitmap(HBITMAP hBitmap) {
  Clear();
  // The image owns a copy and the caller keeps its handle. m_pBits stays null, so the multiplying
  // is left to the first GetDrawBitmap.
  m_hbmAlpha = CopyAlphaBitmap(hBitmap);
  m_bOwns = TRUE;
  UpdateExtent();
}

// Frees only what the image owns. A slot is handed back to its resource, which therefore still has
// to exist; this is why the manager empties its icon sets before it deletes the resources.
void CKTImageManagerIconImage::Clear() {
  if (m_bOwns) {
    if (m_hIcon) ::DestroyIcon(m_hIcon);
    if (m_hbmAlpha) ::DeleteObject(m_hbmAlpha);
    if (m_pSlot && m_pSlot->pResource) m_pSlot->pResource->FreeSlot(m_pSlot);
  }
  Reset();
}

// Forgets the handles without freeing them, so whoever fetched them beforehand is now responsible
// for them.
void CKTImageManagerIconImage::Detach() { Reset(); }

// Makes an owned copy in one of two forms: separate handles, or a slot in the manager's strip for
// this size. If the copy fails, the image stays empty.
void CKTImageManagerIconImage::CopyFrom(const CKTImageManagerIconImage& other) {
  // With source and target the same object, the Clear below would destroy what is to be copied.
  if (&other == this) return;
  Clear();
  // An image without a manager always gets separate handles. PlainCopy and the temporary below
  // rely on this to get a picture out of a strip.
  if (!m_pImageManager || other.IsEmpty() || !m_pImageManager->m_bUseResources || !other.m_bResourceEligible) {
    if (other.m_hIcon) {
      m_hIcon = ::CopyIcon(other.m_hIcon);
    } else if (other.m_hbmAlpha) {
      LPBYTE bits = nullptr;
      m_hbmAlpha = CopyAlphaBitmap(other.m_hbmAlpha, &bits);
      // The copied pixels are premultiplied only if the source's were, so the pointer is kept only
      // in that case.
      if (m_hbmAlpha && other.m_pBits) m_pBits = bits;
    } else if (other.m_pSlot && other.m_pSlot->pResource) {
      other.m_pSlot->pResource->Extract(this, other.m_pSlot);
    }
  } else {
    CKTImageManagerResource* pResource = m_pImageManager->GetResource(other.m_nWidth, other.m_nHeight);
    if (pResource) {
      if (other.m_pSlot) {
        // Add takes an icon or a bitmap but no slot, so a picture from a strip is first extracted
        // into a temporary without a manager.
        CKTImageManagerIconImage plain;
        plain.CopyFrom(other);
        m_pSlot = pResource->Add(&plain);
      } else {
        m_pSlot = pResource->Add(&other);
      }
    }
  }
  m_bResourceEligible = other.m_bResourceEligible;
  m_bOwns = TRUE;
  // The extent is set only when a copy was really made; otherwise it stays 0 by 0.
  if (m_hIcon || m_hbmAlpha || m_pSlot) {
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
  }
}

// Returns premultiplied pixels for blending, converting once and then answering from m_pBits.
// Icons and slots yield null. The result replaces the bitmap held so far, so handles fetched
// earlier from GetBitmap may be gone; for a view, the foreign bitmap is left alone and the image
// becomes owner of its copy.
LPBYTE CKTImageManagerIconImage::GetDrawBitmap() {
  if (m_pBits) return m_pBits;
  if (!m_hbmAlpha) return nullptr;
  LPBYTE bits = nullptr;
  HBITMAP copy = CreatePremultipliedBitmap(m_hbmAlpha, nullptr, &bits);
  if (!copy || !bits) {
    if (copy) ::DeleteObject(copy);
    return nullptr;
  }
  // Clear comes only after the copy exists, since it may delete the bitmap the copy is made from;
  // a failed conversion thus keeps the image intact.
  Clear();
  m_hbmAlpha = copy;
  m_pBits = bits;
  m_bOwns = TRUE;
  UpdateExtent();
  return bits;
}

BOOL CKTImageManagerIconImage::LoadFromResource(LPCTSTR lpszName, int cx, int cy, BOOL bGroup) {
  return LoadFromResource(AfxGetResourceHandle(), lpszName, cx, cy, bGroup);
}

// Looks the name up as an icon group, picks the entry of the wanted size and calls itself with
// that entry's id; without such a group the name is taken as a single icon. The present content is
// replaced only once a new handle has been made.
BOOL CKTImageManagerIconImage::LoadFromResource(HMODULE hModule, LPCTSTR lpszName, int cx, int cy, BOOL bGroup) {
  if (!lpszName) return FALSE;
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (bGroup && ResourceData(hModule, lpszName, RT_GROUP_ICON, &data, &size)) {
    if (size < 6) return FALSE;
    // A group starts with 6 bytes, the last two being the entry count, low byte first. Entries of
    // 14 bytes follow, so entry 2 starts at 6 + 2 * 14 = 34.
    WORD count = (WORD)(data[4] | data[5] << 8);
    for (int i = (int)count - 1; i >= 0; --i) {
      const size_t at = 6 + (size_t)i * 14;
      // The scan runs downwards, so an entry beyond the data is skipped and lower ones may still
      // fit.
      if (at + 14 > size) continue;
      const BYTE* e = data + at;
      // The directory stores sizes in one byte, with 0 for 256. The cast turns a requested 256
      // into 0 as well, so the two match.
      if (e[0] != (BYTE)cx || e[1] != (BYTE)cy) continue;
      WORD id = (WORD)(e[12] | e[13] << 8);
      if (LoadFromResource(hModule, MAKEINTRESOURCE(id), cx, cy, FALSE)) return TRUE;
    }
    return FALSE;
  }
  if (!ResourceData(hModule, lpszName, RT_ICON, &data, &size) || size < sizeof(BITMAPINFOHEADER)) return FALSE;
  BITMAPINFOHEADER bih;
  memcpy(&bih, data, sizeof bih);
  // Other depths are left to the system, which builds an icon with its mask; only 32-bit pictures
  // become an alpha bitmap.
  if (bih.biBitCount != 32) {
    HICON hIcon = ::CreateIconFromResourceEx(const_cast<PBYTE>(data), size, TRUE, 0x00030000, cx, cy, 0);
    if (!hIcon) return FALSE;
    SetIcon(hIcon);
    return !IsEmpty();
  }
  // The AND mask after the colour rows is not needed: alpha says it all.
  const int w = bih.biWidth, h = bih.biHeight / 2;
  // The header's height counts the colour rows and the mask rows together, so a 16 by 16 icon says
  // 32 and h is 16.
  if (w <= 0 || h <= 0) return FALSE;
  const unsigned long long image = (unsigned long long)w * (unsigned long long)h * 4;
  // size was checked against the header above, so the subtraction cannot wrap. A 16 by 16 picture
  // needs 16 * 16 * 4 = 1024 bytes after it.
  if (image > 0x7FFFFFFF || size - sizeof(BITMAPINFOHEADER) < image) return FALSE;
  bih.biHeight = h;
  bih.biSizeImage = (DWORD)image;
  BITMAPINFO bmi = {};
  bmi.bmiHeader = bih;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hbm || !bits) {
    if (hbm) ::DeleteObject(hbm);
    return FALSE;
  }
  // Rows of 32-bit pixels have no padding, and the positive height gives the section the same
  // bottom-up order as the resource, so one block copy is enough.
  memcpy(bits, data + sizeof(BITMAPINFOHEADER), (size_t)image);
  SetAlphaBitmap(hbm);
  return !IsEmpty();
}

void CKTImageManagerIconImage::Draw(CDC* pDC, CPoint pt, CSize sz, BOOL bComposited) {
  HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
  if (!hDC || IsEmpty()) return;
  if (m_pSlot) {
    if (m_pSlot->pResource) m_pSlot->pResource->Draw(pDC, m_pSlot, pt, sz, bComposited);
    return;
  }
  int x = pt.x, y = pt.y, cx = sz.cx, cy = sz.cy;
  if (m_hIcon) {
    // Mirroring is undone by a negative width from the other edge: x 10 and cx 16 become x 26 and
    // cx -16, which covers the same span in reverse.
    if (ManagerOrGlobal(m_pImageManager)->IsMirroredDC(hDC)) {
      x += cx;
      cx = -cx;
    }
    if (bComposited)
      DrawIconScaled(hDC, x, y, cx, cy, m_hIcon);
    else
      ::DrawIconEx(hDC, x, y, m_hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    return;
  }
  if (!m_hbmAlpha || !GetDrawBitmap()) return;
  int ySrc = 0, cySrc = m_nHeight;
  // Done only without vertical scaling, where source and target rows match one to one. With y = -4
  // and a height of 16, rows 4 to 15 are drawn at y = 0, 12 rows high.
  if (y < 0 && cy == m_nHeight) {
    // Only the part below the DC's top edge: some targets cannot take a
    // blend that starts above it.
    const int visible = y + m_nHeight;
    if (visible <= 0) return;
    ySrc = -y;
    y = 0;
    cy = cySrc = visible;
  }
  DrawAlphaBitmap(hDC, m_hbmAlpha, x, y, cx, cy, 0, ySrc, m_nWidth, cySrc);
}

// ---- Resource


CKTImageManagerResource::CKTImageManagerResource(CKTImageManager* pImageManager, int cx, int cy)
    : m_pImageManager(pImageManager), m_cx(cx), m_cy(cy) {
  m_dc.CreateCompatibleDC(nullptr);
  ::InitializeCriticalSection(&m_cs);
}

CKTImageManagerResource::~CKTImageManagerResource() {
  // Has to run before the critical section is deleted, because RemoveAll enters it. Slots still
  // held by images are invalid afterwards.
  RemoveAll();
  ::DeleteCriticalSection(&m_cs);
}

void CKTImageManagerResource::RemoveAll() {
  ScopedLock lock(&m_cs);
  RemoveAllLocked();
}

// Expects the caller to hold m_cs. Used slots are deleted along with the free ones, so no image
// may use a slot of this resource after this.
void CKTImageManagerResource::RemoveAllLocked() {
  for (INT_PTR i = 0; i < m_usedSlots.GetSize(); ++i) delete m_usedSlots[i];
  for (INT_PTR i = 0; i < m_freeSlots.GetSize(); ++i) delete m_freeSlots[i];
  m_usedSlots.RemoveAll();
  m_freeSlots.RemoveAll();
  m_dc.SelectBitmap(nullptr);
  if (m_hbmColor) ::DeleteObject(m_hbmColor);
  if (m_hbmMask) ::DeleteObject(m_hbmMask);
  m_hbmColor = m_hbmMask = nullptr;
  m_pBits = nullptr;
  m_totalWidth = 0;
}

// Hands out a freed slot if there is one, otherwise widens the strip by one cell. Expects m_cs to
// be held. A reused slot keeps its rc and its old pixels, which Add has to overwrite.
CKTImageManagerResourceSlot* CKTImageManagerResource::AllocSlot() {
  if (m_freeSlots.GetSize() > 0) {
    CKTImageManagerResourceSlot* pSlot = m_freeSlots[m_freeSlots.GetSize() - 1];
    m_freeSlots.RemoveAt(m_freeSlots.GetSize() - 1);
    pSlot->bAlpha = FALSE;
    m_usedSlots.Add(pSlot);
    return pSlot;
  }
  if (m_cx <= 0 || m_cy <= 0) return nullptr;
  CRect rc;
  if (!m_hbmColor) {
    LPBYTE bits = nullptr;
    HBITMAP hColor = CreateBitmap32(nullptr, m_cx, m_cy, &bits);
    HBITMAP hMask = ::CreateBitmap(m_cx, m_cy, 1, 1, nullptr);
    if (!hColor || !hMask) {
      if (hColor) ::DeleteObject(hColor);
      if (hMask) ::DeleteObject(hMask);
      return nullptr;
    }
    m_hbmColor = hColor;
    m_hbmMask = hMask;
    m_pBits = bits;
    m_totalWidth = m_cx;
    rc.SetRect(0, 0, m_cx, m_cy);
  } else {
    // With cells 16 wide and three in use, the width goes from 48 to 64 and the new slot covers
    // columns 48 to 63. Existing slots keep their rc, but m_pBits and both bitmap handles change.
    const int nOld = m_totalWidth, nNew = m_totalWidth + m_cx;
    LPBYTE bits = nullptr;
    HBITMAP hColor = CreateBitmap32(nullptr, nNew, m_cy, &bits);
    HBITMAP hMask = ::CreateBitmap(nNew, m_cy, 1, 1, nullptr);
    if (!hColor || !hMask) {
      if (hColor) ::DeleteObject(hColor);
      if (hMask) ::DeleteObject(hMask);
      return nullptr;
    }
    ::GdiFlush();
    // The row length differs between the two bitmaps, so the pixels have to be moved row by row.
    for (int y = 0; y < m_cy; ++y)
      memcpy(bits + (size_t)y * nNew * 4, m_pBits + (size_t)y * nOld * 4, (size_t)nOld * 4);
    {
      // The inner scope ends both DCs before the old mask is deleted below.
      ScopedMemDC from(m_hbmMask), to(hMask);
      if (from.get() && to.get()) ::BitBlt(to.get(), 0, 0, nOld, m_cy, from.get(), 0, 0, SRCCOPY);
    }
    ::DeleteObject(m_hbmColor);
    ::DeleteObject(m_hbmMask);
    m_hbmColor = hColor;
    m_hbmMask = hMask;
    m_pBits = bits;
    m_totalWidth = nNew;
    rc.SetRect(nOld, 0, nNew, m_cy);
  }
  CKTImageManagerResourceSlot* pSlot = new CKTImageManagerResourceSlot;
  pSlot->rc = rc;
  pSlot->pResource = this;
  m_usedSlots.Add(pSlot);
  return pSlot;
}

namespace {

// Copies a 32-bit section of the slot's size into the slot's columns.
bool CopyIntoSlot(HBITMAP hSource, LPBYTE pResourceBits, int nTotalWidth, const CRect& rcSlot) {
  int w = 0, h = 0;
  BOOL topDown = FALSE;
  LPBYTE src = nullptr;
  if (!GetDibSection32(hSource, &w, &h, &topDown, &src)) return false;
  // The size has to match exactly, or the rows would run into a neighbouring slot. Nothing has
  // been written when this fails.
  if (w != rcSlot.Width() || h != rcSlot.Height()) return false;
  for (int y = 0; y < h; ++y)
    memcpy(KTDibRow(pResourceBits, nTotalWidth, h, FALSE, y) + (size_t)rcSlot.left * 4, KTDibRow(src, w, h, topDown, y),
           (size_t)w * 4);
  return true;
}

}  // namespace

// Stores a picture as premultiplied pixels or, for an icon without usable alpha, as colour plus
// mask. The lock covers both the allocation and the filling, since another allocation could
// replace m_pBits in between.
CKTImageManagerResourceSlot* CKTImageManagerResource::Add(const CKTImageManagerIconImage* pImage) {
  if (!pImage || pImage->IsEmpty() || pImage->GetExtent() != CSize(m_cx, m_cy)) return nullptr;
  if (!pImage->m_hIcon && !pImage->m_hbmAlpha) return nullptr;
  ScopedLock lock(&m_cs);
  CKTImageManagerResourceSlot* pSlot = AllocSlot();
  if (!pSlot) return nullptr;
  const CRect rc = pSlot->rc;
  if (pImage->m_hIcon) {
    ICONINFO ii = {};
    // GetIconInfo creates new bitmaps, which are deleted below whatever the outcome. An icon
    // counts as alpha only if detect comes back as 1 and its pixels reach the slot; otherwise the
    // mask form follows.
    if (IsComCtl6() && ::GetIconInfo(pImage->m_hIcon, &ii)) {
      bool alpha = false;
      if (ii.hbmColor) {
        int detect = -1;
        LPBYTE bits = nullptr;
        HBITMAP pm = CreatePremultipliedBitmap(ii.hbmColor, &detect, &bits);
        alpha = pm && bits && detect == 1 && CopyIntoSlot(pm, m_pBits, m_totalWidth, rc);
        if (pm) ::DeleteObject(pm);
      }
      if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
      if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
      if (alpha) {
        pSlot->bAlpha = TRUE;
        return pSlot;
      }
    }
    ScopedMemDC dc(m_hbmColor);
    if (dc.get()) {
      // Black under the icon leaves 0 in the see-through parts, which the XOR step in Draw needs
      // to keep the target unchanged. It also wipes what a reused slot held.
      HBRUSH black = (HBRUSH)::GetStockObject(BLACK_BRUSH);
      ::FillRect(dc.get(), &rc, black);
      ::DrawIconEx(dc.get(), rc.left, 0, pImage->m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
      dc.Select(m_hbmMask);
      ::FillRect(dc.get(), &rc, black);
      ::DrawIconEx(dc.get(), rc.left, 0, pImage->m_hIcon, 0, 0, 0, nullptr, DI_MASK);
    }
    pSlot->bAlpha = FALSE;
    return pSlot;
  }
  // An alpha bitmap goes in premultiplied; the source image is left as it is.
  if (pImage->m_pBits) {
    CopyIntoSlot(pImage->m_hbmAlpha, m_pBits, m_totalWidth, rc);
  } else {
    HBITMAP pm = CreatePremultipliedBitmap(pImage->m_hbmAlpha);
    if (pm) {
      CopyIntoSlot(pm, m_pBits, m_totalWidth, rc);
      ::DeleteObject(pm);
    }
  }
  pSlot->bAlpha = TRUE;
  return pSlot;
}

// Keeps the column for reuse, because removing it would shift the rc of the other slots. pSlot may
// be deleted before this returns, so the caller must not use it again.
void CKTImageManagerResource::FreeSlot(CKTImageManagerResourceSlot* pSlot) {
  ScopedLock lock(&m_cs);
  for (INT_PTR i = 0; i < m_usedSlots.GetSize(); ++i) {
    if (m_usedSlots[i] != pSlot) continue;
    m_usedSlots.RemoveAt(i);
    m_freeSlots.Add(pSlot);
    break;
  }
  // Once the free cells fill the whole width, as 3 * 16 = 48 does, nobody uses the strip and it is
  // dropped.
  if ((INT_PTR)m_cx * m_freeSlots.GetSize() == m_totalWidth) RemoveAllLocked();
}

void CKTImageManagerResource::Extract(CKTImageManagerIconImage* pImage, CKTImageManagerResourceSlot* pSlot) {
  if (!pImage || !pSlot) return;
  ScopedLock lock(&m_cs);
  pImage->Clear();
  if (!m_pBits) return;
  LPBYTE bits = nullptr;
  HBITMAP dib = CreateBitmap32(nullptr, m_cx, m_cy, &bits);
  if (!dib) return;
  ::GdiFlush();
  // Source rows are m_totalWidth long: in a strip 48 wide, row 2 of the slot at column 16 starts
  // at (2 * 48 + 16) * 4 = 448 bytes.
  for (int y = 0; y < m_cy; ++y)
    memcpy(bits + (size_t)y * m_cx * 4, m_pBits + ((size_t)y * m_totalWidth + pSlot->rc.left) * 4,
           (size_t)m_cx * 4);
  if (pSlot->bAlpha) {
    pImage->m_hbmAlpha = dib;
    pImage->m_pBits = bits;
  } else {
    HBITMAP mono = ::CreateBitmap(m_cx, m_cy, 1, 1, nullptr);
    if (mono) {
      ScopedMemDC from(m_hbmMask), to(mono);
      if (from.get() && to.get()) ::BitBlt(to.get(), 0, 0, m_cx, m_cy, from.get(), pSlot->rc.left, 0, SRCCOPY);
    }
    // The DCs above are gone here, so mono is no longer selected. CreateIconIndirect copies both
    // bitmaps, so they are deleted afterwards.
    if (mono) {
      ICONINFO ii = {TRUE, 0, 0, mono, dib};
      pImage->m_hIcon = ::CreateIconIndirect(&ii);
      ::DeleteObject(mono);
    }
    ::DeleteObject(dib);
  }
  pImage->m_bOwns = TRUE;
  pImage->UpdateExtent();
}

void CKTImageManagerResource::Draw(CDC* pDC, CKTImageManagerResourceSlot* pSlot, CPoint pt, CSize sz, BOOL bComposited) {
  HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
  if (!hDC || !pSlot) return;
  ScopedLock lock(&m_cs);
  if (!m_hbmColor || !m_dc.GetSafeHdc()) return;
  const CRect rc = pSlot->rc;
  int x = pt.x, y = pt.y, cx = sz.cx, cy = sz.cy;
  if (pSlot->bAlpha) {
    const CRect rcDest(x, y, x + cx, y + cy), rcSource(rc.left, rc.top, rc.left + m_cx, rc.top + m_cy);
    // The direct blend can decline, in which case the same rectangles go through m_dc. The strip
    // is deselected again at once, since a bitmap fits in one DC at a time and has to be free when
    // the strip grows.
    if (CKTImageManager::AlphaBlendBitmap(hDC, rcDest, m_hbmColor, rcSource)) return;
    m_dc.SelectBitmap(m_hbmColor);
    CKTImageManager::AlphaBlend(hDC, rcDest, m_dc.GetSafeHdc(), rcSource);
    m_dc.SelectBitmap(nullptr);
    return;
  }
  if (bComposited) {
    if (cx <= 0 || cy <= 0) return;
    // Mask and colour carry no usable alpha, so both are stretched into temporary 32-bit sections
    // and merged into one picture with alpha.
    LPBYTE maskBits = nullptr, colourBits = nullptr;
    HBITMAP hMaskDib = CreateBitmap32(hDC, cx, cy, &maskBits);
    HBITMAP hColourDib = CreateBitmap32(hDC, cx, cy, &colourBits);
    if (hMaskDib && hColourDib) {
      ScopedMemDC mem(hMaskDib);
      if (mem.get()) {
        ::SetStretchBltMode(mem.get(), COLORONCOLOR);
        ::SetBkColor(mem.get(), RGB(255, 255, 255));
        ::SetTextColor(mem.get(), RGB(0, 0, 0));
        m_dc.SelectBitmap(m_hbmMask);
        ::StretchBlt(mem.get(), 0, 0, cx, cy, m_dc.GetSafeHdc(), rc.left, 0, m_cx, m_cy, SRCCOPY);
        m_dc.SelectBitmap(nullptr);
        mem.Select(hColourDib);
        m_dc.SelectBitmap(m_hbmColor);
        ::StretchBlt(mem.get(), 0, 0, cx, cy, m_dc.GetSafeHdc(), rc.left, 0, m_cx, m_cy, SRCCOPY);
        m_dc.SelectBitmap(nullptr);
        ::GdiFlush();
        // Opaque where the mask is black: the colour at full alpha; the rest
        // fully transparent.
        DWORD* m = reinterpret_cast<DWORD*>(maskBits);
        const DWORD* c = reinterpret_cast<const DWORD*>(colourBits);
        // Only the low 24 bits of the mask count. A black mask pixel over colour 0x00FF8000 gives
        // 0xFFFF8000; a white one gives 0. The merged picture ends up in the mask section, which
        // is then selected for blending.
        for (size_t i = 0, n = (size_t)cx * cy; i < n; ++i) m[i] = (m[i] & 0xFFFFFF) == 0 ? (c[i] | 0xFF000000) : 0;
        mem.Select(hMaskDib);
        CKTImageManager::AlphaBlend(hDC, CRect(x, y, x + cx, y + cy), mem.get(), CRect(0, 0, cx, cy));
      }
    }
    if (hMaskDib) ::DeleteObject(hMaskDib);
    if (hColourDib) ::DeleteObject(hColourDib);
    return;
  }
  ::SetStretchBltMode(hDC, COLORONCOLOR);
  if (ManagerOrGlobal(m_pImageManager)->IsMirroredDC(hDC)) {
    x += cx;
    cx = -cx;
  }
  // A monochrome source takes its 0 bits from the target's text colour and its 1 bits from the
  // background colour, so black and white are needed for the AND step. The old colours return at
  // the end.
  COLORREF oldText = ::SetTextColor(hDC, RGB(0, 0, 0));
  COLORREF oldBk = ::SetBkColor(hDC, RGB(255, 255, 255));
  ::SetTextColor(m_dc.GetSafeHdc(), RGB(0, 0, 0));
  ::SetBkColor(m_dc.GetSafeHdc(), RGB(255, 255, 255));
  // AND has to come before XOR. For a target byte 0xC0, a white mask gives 0xC0 and XOR with 0
  // keeps it; a black mask gives 0, and XOR with 0x40 puts in the icon's 0x40.
  m_dc.SelectBitmap(m_hbmMask);
  ::StretchBlt(hDC, x, y, cx, cy, m_dc.GetSafeHdc(), rc.left, 0, m_cx, m_cy, SRCAND);
  m_dc.SelectBitmap(nullptr);
  m_dc.SelectBitmap(m_hbmColor);
  ::StretchBlt(hDC, x, y, cx, cy, m_dc.GetSafeHdc(), rc.left, 0, m_cx, m_cy, SRCINVERT);
  m_dc.SelectBitmap(nullptr);
  ::SetTextColor(hDC, oldText);
  ::SetBkColor(hDC, oldBk);
}
