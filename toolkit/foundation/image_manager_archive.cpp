// Icon sets through the settings exchange, the icon payload byte by byte,
// and the clipboard form of an icon set (the archive bytes of one set).
// Stored data may be damaged: every length read is checked against what the
// stream still holds, and a bitmap record whose header does not describe its
// own pixels becomes an empty image instead of a read past the buffer.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/afx/afx_memfile.h"
#include "platform/kernel/globalmem.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange_archive.h"

namespace {

// A fixed marker, not a sum over the data: ExchangeIconSet stores it with each set and refuses to
// load a set whose text differs, so changing it makes sets already stored unreadable.
const char kCheckSum[] = "CKTImageManagerIcons";
// Written into each icon payload. On loading, the stored number decides instead: above 7 a checked
// image follows, above 16 a pressed one, and above 24 the colour bits are taken as premultiplied.
const int kIconSchema = 38;

// The length is tested before the resize, so a damaged count throws endOfFile rather than
// allocating that much memory. The 0x7FFFFFFF limit also keeps the cast to UINT lossless. A length
// of zero leaves the vector empty.
void ReadExactly(CArchive& ar, std::vector<BYTE>* out, DWORD_PTR n) {
  if (n > KTArchiveBytesLeft(ar) || n > 0x7FFFFFFF) AfxThrowArchiveException(CArchiveException::endOfFile);
  out->resize((size_t)n);
  if (n && ar.Read(out->data(), (UINT)n) != n) AfxThrowArchiveException(CArchiveException::endOfFile);
}

// A section or enumerator handed out by an exchange, given back with the scope.
struct SectionHolder {
  CKTPropExchange* p;
  explicit SectionHolder(CKTPropExchange* s) : p(s) {}
  ~SectionHolder() {
    if (p) p->InternalRelease();
  }
  // A copy would release the same section a second time.
  SectionHolder(const SectionHolder&) = delete;
  SectionHolder& operator=(const SectionHolder&) = delete;
};

// The height comes back positive for top-down bitmaps too; a null handle or one that is not a
// bitmap gives (0, 0).
CSize BitmapSize(HBITMAP hBitmap) {
  BITMAP bm = {};
  if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
}

// Whether a stored header describes a DIB whose pixels fit in nPixels bytes
// and whose colour table lies inside the header bytes.
bool IsUsableHeader(const BITMAPINFOHEADER& bih, size_t nHeader, size_t nPixels) {
  // Only the plain BITMAPINFOHEADER is accepted; a longer header variant fails the biSize
  // comparison.
  if (nHeader < sizeof(BITMAPINFOHEADER) || bih.biSize != sizeof(BITMAPINFOHEADER)) return false;
  // A negative height is allowed and means top-down rows.
  if (bih.biWidth <= 0 || bih.biHeight == 0 || bih.biPlanes != 1) return false;
  const int bpp = bih.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  size_t table = 0;
  if (bih.biCompression == BI_BITFIELDS) {
    if (bpp != 16 && bpp != 32) return false;
    // BI_BITFIELDS puts three DWORD colour masks after the header, which take the same room as
    // three colour entries.
    table = 3;
  } else if (bih.biCompression != BI_RGB) {
    return false;
  }
  if (bpp <= 8) {
    if (bih.biClrUsed > (1u << bpp)) return false;
    // Zero in biClrUsed stands for the full table. At 8 bits that is 256 entries, so the header
    // block must hold at least 40 + 1024 = 1064 bytes.
    table = bih.biClrUsed ? bih.biClrUsed : (1u << bpp);
  }
  if (nHeader < sizeof(BITMAPINFOHEADER) + table * 4) return false;
  // The value is widened before it is negated, because the most negative LONG has no positive
  // counterpart in 32 bits.
  const unsigned long long rows = bih.biHeight < 0 ? -(long long)bih.biHeight : bih.biHeight;
  // Rows are padded to four bytes: 15 pixels at 24 bits are 360 bits, (360 + 31) / 32 = 12 DWORDs,
  // so 48 bytes.
  const unsigned long long stride = (((unsigned long long)bih.biWidth * bpp + 31) / 32) * 4;
  // Even the largest width, depth and height keep this product below 2^64, so it cannot wrap round
  // to a small number that would pass the test.
  const unsigned long long needed = stride * rows;
  return needed <= 0x7FFFFFFF && needed <= nPixels;
}

}  // namespace

// ---- Bitmap records

void CKTImageManagerIcon::WriteBitmapRecord(CArchive& ar, HBITMAP hBitmap) {
  // GetDIBits writes the palette straight behind the header, so there must be room for the 256
  // colours of an 8-bit bitmap.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info = {};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  std::vector<BYTE> pixels;
  bool ok = false;
  size_t nHeader = 0;
  if (hBitmap) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    // With no buffer and a bit count of zero, this first call only fills in the header. The second
    // call fetches the pixels along with the palette or masks.
    if (dc && ::GetDIBits(dc, hBitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS)) {
      const int bpp = info.header.biBitCount;
      // Three entries cover both the masks of a 16 or 32-bit bitmap and the two colours of a 1-bit
      // one, which satisfies the table check in IsUsableHeader.
      const size_t table = bpp == 4 ? 16 : bpp == 8 ? 256 : 3;
      nHeader = sizeof(BITMAPINFOHEADER) + table * 4;
      const LONG rows = info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight;
      // If no image size is reported, four bytes per pixel are enough for a padded row at any
      // depth up to 32 bits.
      unsigned long long nPixels = info.header.biSizeImage
                                       ? info.header.biSizeImage
                                       : (unsigned long long)info.header.biWidth * (unsigned long long)rows * 4;
      if (info.header.biWidth > 0 && rows > 0 && nPixels > 0 && nPixels <= 0x7FFFFFFF) {
        // Running out of memory leaves ok false, so an empty record is written and the archive
        // keeps its layout.
        try {
          pixels.resize((size_t)nPixels);
          ok = ::GetDIBits(dc, hBitmap, 0, (UINT)rows, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                           DIB_RGB_COLORS) == rows;
        } catch (const std::bad_alloc&) {
        }
      }
    }
    if (dc) ::DeleteDC(dc);
  }
  // Nothing has been written up to here, so a failure at any step leaves just one zero count, with
  // no pixel count after it.
  if (!ok) {
    ar.WriteCount(0);
    return;
  }
  ar.WriteCount(nHeader);
  ar.Write(&info, (UINT)nHeader);
  ar.WriteCount(pixels.size());
  ar.Write(pixels.data(), (UINT)pixels.size());
}

// The caller owns the returned bitmap. The address in ppBits points into that bitmap's own memory
// and is valid only while it exists. A truncated stream throws instead of returning null.
HBITMAP CKTImageManagerIcon::ReadBitmapRecord(CArchive& ar, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  const DWORD_PTR nHeader = ar.ReadCount();
  // An empty record ends here; reading a pixel count would eat into the next record.
  if (nHeader == 0) return nullptr;
  std::vector<BYTE> header, pixels;
  ReadExactly(ar, &header, nHeader);
  const DWORD_PTR nPixels = ar.ReadCount();
  // Both blocks are read before their content is judged, so a rejected record still leaves the
  // archive at the start of the next one.
  ReadExactly(ar, &pixels, nPixels);
  if (nPixels == 0 || nHeader < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER bih;
  memcpy(&bih, header.data(), sizeof bih);
  if (!IsUsableHeader(bih, header.size(), pixels.size())) return nullptr;
  if (bih.biSizeImage == 0) {
    bih.biSizeImage = (DWORD)nPixels;
    memcpy(header.data(), &bih, sizeof bih);
  }
  // The header bytes are copied into a block large enough for any table the
  // drawing layer may look at.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  // A longer stored header is cut to the block. The largest table IsUsableHeader asks for, 256
  // entries, still fits.
  memcpy(info.data(), header.data(), header.size() < info.size() ? header.size() : info.size());
  HDC dc = ::CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc) ::DeleteDC(dc);
  if (!hbm || !bits) {
    if (hbm) ::DeleteObject(hbm);
    return nullptr;
  }
  DIBSECTION ds = {};
  // The copy below is limited by the section's real size, since a record may carry more pixel
  // bytes than its header needs. A 16 by 16 section at 32 bits takes 1024 bytes, and the surplus
  // is dropped.
  size_t capacity = pixels.size();
  if (::GetObject(hbm, sizeof ds, &ds) == (int)sizeof ds)
    capacity = (size_t)ds.dsBm.bmWidthBytes * (size_t)(ds.dsBm.bmHeight < 0 ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight);
  memcpy(bits, pixels.data(), pixels.size() < capacity ? pixels.size() : capacity);
  if (ppBits) *ppBits = static_cast<LPBYTE>(bits);
  return hbm;
}

// ---- Icon payload

void CKTImageManagerIcon::SerializeImage(CKTImageManagerIconImage& image, CArchive& ar, int nSchema) {
  // An image is always two records, colour then mask. Each storing branch must write both, even if
  // empty, because loading reads two without asking.
  if (ar.IsStoring()) {
    CKTImageManagerIconImage copy;
    copy.CopyFrom(image);
    copy.GetDrawBitmap();
    if (copy.IsEmpty()) {
      WriteBitmapRecord(ar, nullptr);
      WriteBitmapRecord(ar, nullptr);
    } else if (copy.GetBitmap()) {
      // A bitmap goes out with an empty mask, and that is how loading tells it from an icon.
      WriteBitmapRecord(ar, copy.GetBitmap());
      WriteBitmapRecord(ar, nullptr);
    } else {
      ICONINFO ii = {};
      if (copy.GetIcon() && ::GetIconInfo(copy.GetIcon(), &ii)) {
        WriteBitmapRecord(ar, ii.hbmColor);
        WriteBitmapRecord(ar, ii.hbmMask);
        // GetIconInfo creates new bitmaps for the caller, so both are deleted here.
        if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
        if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
      } else {
        WriteBitmapRecord(ar, nullptr);
        WriteBitmapRecord(ar, nullptr);
      }
    }
    return;
  }
  LPBYTE pColorBits = nullptr, pMaskBits = nullptr;
  HBITMAP hColor = ReadBitmapRecord(ar, &pColorBits);
  HBITMAP hMask = nullptr;
  // The mask record may be truncated and throw; the colour bitmap has no other owner yet and must
  // be deleted first.
  try {
    hMask = ReadBitmapRecord(ar, &pMaskBits);
  } catch (...) {
    if (hColor) ::DeleteObject(hColor);
    throw;
  }
  CKTImageManagerIconImage loaded;
  if (hColor && hMask) {
    CSize sz = BitmapSize(hColor);
    HIMAGELIST hList = ImageList_Create(sz.cx, sz.cy, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (hList) {
      // ImageList_Add returns the index of the new image, 0 in an empty list and -1 on failure, in
      // which case loaded stays empty. The list keeps its own copy, so both bitmaps can be deleted
      // afterwards.
      if (ImageList_Add(hList, hColor, hMask) == 0) loaded.SetIcon(ImageList_GetIcon(hList, 0, ILD_NORMAL));
      ImageList_Destroy(hList);
    }
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
  } else if (hColor) {
    if (nSchema > 24)
      loaded.SetAlphaBitmapPremultiplied(hColor, pColorBits);
    else
      loaded.SetAlphaBitmap(hColor);
  } else if (hMask) {
    ::DeleteObject(hMask);
  }
  // This runs in every case, so unusable records replace the former image with an empty one.
  image.CopyFrom(loaded);
}

void CKTImageManagerIcon::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The width is not part of the payload; ExchangeIconSet stores it beside the data. The order
    // of the images must match the loading half below.
    ar << (LONG)m_nHeight << (LONG)kIconSchema;
    SerializeImage(m_imageNormal, ar, kIconSchema);
    SerializeImage(m_imageDisabled, ar, kIconSchema);
    SerializeImage(m_imageHot, ar, kIconSchema);
    SerializeImage(m_imageChecked, ar, kIconSchema);
    SerializeImage(m_imagePressed, ar, kIconSchema);
    return;
  }
  LONG nHeight = 0, nSchema = 0;
  ar >> nHeight >> nSchema;
  m_nHeight = nHeight;
  Refresh();
  SerializeImage(m_imageNormal, ar, nSchema);
  SerializeImage(m_imageDisabled, ar, nSchema);
  SerializeImage(m_imageHot, ar, nSchema);
  // Older payloads simply end earlier. One with schema 10 holds four images, and reading a fifth
  // would consume bytes that belong to whatever follows.
  if (nSchema > 7) SerializeImage(m_imageChecked, ar, nSchema);
  if (nSchema > 16) SerializeImage(m_imagePressed, ar, nSchema);
}

// ---- Icon sets

void CKTImageManager::Serialize(CArchive& ar) {
  CKTPropExchangeArchive px(ar);
  DoPropExchange(&px);
}

void CKTImageManager::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  std::unique_ptr<CKTPropExchangeEnumerator> pEnum(pPX->GetEnumerator("IconSet"));
  if (pPX->IsLoading()) {
    // The present sets go before anything is read, so an exception later in the load does not
    // bring them back.
    RemoveAll();
    POSITION pos = pEnum->GetPosition(0);
    while (pos) {
      SectionHolder section(pEnum->GetNext(pos));
      int nID = 0;
      // The id is read ahead of the icons because ExchangeIconSet needs it as the key; storing
      // keeps the same order.
      PX_Int(section.p, "Id", nID);
      ExchangeIconSet((UINT)nID, section.p);
    }
    return;
  }
  POSITION pos = pEnum->GetPosition((DWORD)m_mapImages.GetCount());
  POSITION posSet = m_mapImages.GetStartPosition();
  while (pos && posSet) {
    UINT nCommand;
    CKTImageManagerIconSet* pSet;
    m_mapImages.GetNextAssoc(posSet, nCommand, pSet);
    SectionHolder section(pEnum->GetNext(pos));
    int nID = (int)nCommand;
    PX_Int(section.p, "Id", nID);
    ExchangeIconSet(nCommand, section.p);
  }
}

void CKTImageManager::ExchangeIconSet(UINT nCommand, CKTPropExchange* pPX) {
  if (!pPX) return;
  // Keeps new custom ids clear of stored ones: with the counter at 68266, a set with id 68300
  // moves it there, and the next paste gets 68301.
  if (nCommand > m_nextCustomId) m_nextCustomId = nCommand;
  CString strCheckSum = kCheckSum;
  PX_String(pPX, "CheckSum", strCheckSum, kCheckSum);
  std::unique_ptr<CKTPropExchangeEnumerator> pEnum;
  if (pPX->IsLoading()) {
    // Checked before the set is looked up, so a mismatch leaves an existing set with this id
    // untouched.
    if (strCheckSum != kCheckSum) AfxThrowArchiveException(CArchiveException::badClass);
    CKTImageManagerIconSet* pSet = FindIconSet(nCommand);
    if (pSet) {
      pSet->RemoveAll();
    } else {
      pSet = new CKTImageManagerIconSet(nCommand, this);
      // The set is in the map before its icons are read, so it stays reachable if one of them
      // throws.
      m_mapImages.SetAt(nCommand, pSet);
    }
    pEnum.reset(pPX->GetEnumerator("Icon"));
    POSITION pos = pEnum->GetPosition(0);
    while (pos) {
      SectionHolder section(pEnum->GetNext(pos));
      int nWidth = 16;
      PX_Int(section.p, "Width", nWidth);
      // The height of 15 is provisional; CKTImageManagerIcon::Serialize overwrites it with the
      // stored one.
      CKTImageManagerIcon* pIcon = new CKTImageManagerIcon(nCommand, nWidth, 15, pSet);
      CKTImageManagerIcon* pOld = nullptr;
      // If a width occurs twice in the data, the later icon wins and the earlier one is released.
      if (pSet->GetIcons().Lookup((UINT)nWidth, pOld)) {
        pOld->Clear(TRUE);
        pOld->InternalRelease();
      }
      // Entered before its data is read, so an exception in PX_Serialize does not leave the icon
      // without an owner.
      pSet->GetIcons().SetAt((UINT)nWidth, pIcon);
      PX_Serialize(section.p, "Data", pIcon);
    }
    return;
  }
  CKTImageManagerIconSet* pSet = FindIconSet(nCommand);
  pEnum.reset(pPX->GetEnumerator("Icon"));
  // An id without a set is stored as a set of zero icons.
  POSITION pos = pEnum->GetPosition(pSet ? (DWORD)pSet->GetIcons().GetCount() : 0);
  if (!pSet) return;
  POSITION posIcon = pSet->GetIcons().GetStartPosition();
  while (pos && posIcon) {
    UINT nWidth;
    CKTImageManagerIcon* pIcon;
    pSet->GetIcons().GetNextAssoc(posIcon, nWidth, pIcon);
    SectionHolder section(pEnum->GetNext(pos));
    int nStoredWidth = (int)nWidth;
    PX_Int(section.p, "Width", nStoredWidth);
    PX_Serialize(section.p, "Data", pIcon);
  }
}

// ---- Clipboard

HGLOBAL CKTImageManager::CopyIconSetToGlobal(UINT nCommand) {
  CMemFile file(1024);
  HGLOBAL hGlobal = nullptr;
  try {
    CArchive ar(&file, CArchive::store, 4096);
    CKTPropExchangeArchive px(ar);
    ExchangeIconSet(nCommand, &px);
    // Without the flush, the tail still in the archive's buffer would be missing from the length
    // and the copy.
    ar.Flush();
    const ULONGLONG nLength = file.GetLength();
    ar.Abort();
    // The clipboard requires movable memory. At least one byte is requested, because a movable
    // block of size zero cannot be locked.
    hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)(nLength ? nLength : 1));
    if (!hGlobal) return nullptr;
    void* p = ::GlobalLock(hGlobal);
    file.SeekToBegin();
    if (nLength) file.Read(p, (UINT)nLength);
    ::GlobalUnlock(hGlobal);
  } catch (CException* e) {
    e->Delete();
    if (hGlobal) ::GlobalFree(hGlobal);
    return nullptr;
  }
  return hGlobal;
}

BOOL CKTImageManager::CopyIconToClipboard(UINT nCommand) {
  HGLOBAL hGlobal = CopyIconSetToGlobal(nCommand);
  if (!hGlobal) return FALSE;
  // On success the system owns the block, so it is freed only on failure. The caller must already
  // have opened the clipboard, as this method does not.
  if (!::SetClipboardData(KTGetToolBarImageFormat(), hGlobal)) {
    ::GlobalFree(hGlobal);
    return FALSE;
  }
  return TRUE;
}

UINT CKTImageManager::PasteIconSetFromGlobal(HGLOBAL hGlobal) {
  if (!hGlobal) return 0;
  const SIZE_T nSize = ::GlobalSize(hGlobal);
  const void* p = ::GlobalLock(hGlobal);
  if (!p) return 0;
  // Working on a copy lets the block be unlocked before parsing, which may throw. The handle
  // itself stays with the caller.
  std::vector<BYTE> bytes(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + nSize);
  ::GlobalUnlock(hGlobal);
  // The pasted set always gets a fresh id, as the clipboard form carries none; a failed paste uses
  // one up as well.
  const UINT nID = ++m_nextCustomId;
  try {
    // The file reads directly from the vector, which must therefore outlive both file and archive.
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load, 4096);
    CKTPropExchangeArchive px(ar);
    ExchangeIconSet(nID, &px);
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  return nID;
}

UINT CKTImageManager::PasteIconFromClipboard(COleDataObject* pData) {
  if (!pData) return 0;
  // GetGlobalData hands over a block that the caller must free, which happens below whether or not
  // the paste succeeds.
  HGLOBAL hGlobal = pData->GetGlobalData((CLIPFORMAT)KTGetToolBarImageFormat());
  if (!hGlobal) return 0;
  UINT nID = PasteIconSetFromGlobal(hGlobal);
  ::GlobalFree(hGlobal);
  return nID;
}
