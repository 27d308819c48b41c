// The image manager, its icon sets, icons and image-list stores. Icons are
// reference counted: a set releases its icons rather than deleting them, and
// clears their images first, so an icon somebody still holds never points
// into a resource bitmap that is gone.
#include "toolkit/foundation/image_manager.h"

#include <cstdlib>

#include "platform/gdi/bitmap_blend.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/generated_images.h"
#include "toolkit/foundation/version_helpers.h"

// Maps commands to pictures, held either in icon sets with one icon per width or in wrapped image
// lists, and blends them onto DCs. A lookup goes through the manager to a set or list and on to an
// icon, which picks a state's image or generates a faded, shadow or disabled look and caches it
// until Refresh. Images of a set may sit in strips shared through the manager, so sets have to be
// emptied before the strips are deleted. The global manager is created on the first call, and
// nothing here deletes it.
CKTImageManager* GetImageManager() {
  static CKTImageManager* manager = new CKTImageManager;
  return manager;
}

// ---- Icon

CKTImageManagerIcon::CKTImageManagerIcon(UINT nID, int nWidth, int nHeight, CKTImageManagerIconSet* pIconSet)
    : m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight), m_pIconSet(pIconSet) {
  // An icon without a set gives its images no manager, so their copies keep separate handles
  // instead of slots.
  CKTImageManager* pManager = pIconSet ? pIconSet->GetImageManager() : nullptr;
  for (CKTImageManagerIconImage* p :
       {&m_imageNormal, &m_imageFaded, &m_imageShadow, &m_imageHot, &m_imageChecked, &m_imagePressed,
        &m_imageDisabled, &m_imageDisabledMade})
    p->m_pImageManager = pManager;
}

CKTImageManagerIcon::~CKTImageManagerIcon() { Clear(TRUE); }

// The set pointer is null for image-list icons and for icons their set has released; both use the
// global manager.
CKTImageManager* CKTImageManagerIcon::GetImageManager() const {
  if (m_pIconSet && m_pIconSet->GetImageManager()) return m_pIconSet->GetImageManager();
  return ::GetImageManager();
}

// Falls back when a state has no picture of its own: checked and pressed go to hot, and hot goes
// to normal. Unknown states get the normal image. The reference points into this icon and lives no
// longer than it does.
CKTImageManagerIconImage& CKTImageManagerIcon::GetImage(int nState) {
  switch (nState) {
    case KT_IMAGE_DISABLED: return GetDisabledImage(TRUE);
    case KT_IMAGE_HOT: return GetHotImage();
    case KT_IMAGE_CHECKED: return GetCheckedImage();
    case KT_IMAGE_PRESSED: return GetPressedImage();
    default: return m_imageNormal;
  }
}

CKTImageManagerIconImage& CKTImageManagerIcon::GetHotImage() {
  return m_imageHot.IsEmpty() ? m_imageNormal : m_imageHot;
}

CKTImageManagerIconImage& CKTImageManagerIcon::GetCheckedImage() {
  return m_imageChecked.IsEmpty() ? GetHotImage() : m_imageChecked;
}

CKTImageManagerIconImage& CKTImageManagerIcon::GetPressedImage() {
  return m_imagePressed.IsEmpty() ? GetHotImage() : m_imagePressed;
}

// A supplied disabled picture wins over a generated one. The result can be empty, when bCreate is
// FALSE or generation fails, so callers have to be ready for that.
CKTImageManagerIconImage& CKTImageManagerIcon::GetDisabledImage(BOOL bCreate) {
  if (!m_imageDisabled.IsEmpty()) return m_imageDisabled;
  if (m_imageDisabledMade.IsEmpty() && bCreate) CreateDisabledImage();
  return m_imageDisabledMade;
}

BOOL CKTImageManagerIcon::HasDisabledImage() const {
  return !m_imageDisabled.IsEmpty() || !m_imageDisabledMade.IsEmpty();
}

// Generated on first use and kept until Refresh. If that fails the normal image is returned, and
// the next call tries again.
CKTImageManagerIconImage& CKTImageManagerIcon::GetFadedImage() {
  if (m_imageFaded.IsEmpty()) CreateFadedImage();
  return m_imageFaded.IsEmpty() ? m_imageNormal : m_imageFaded;
}

// Unlike the faded look this has no fallback, so the returned image may be empty.
CKTImageManagerIconImage& CKTImageManagerIcon::GetShadowImage() {
  if (m_imageShadow.IsEmpty()) CreateShadowImage();
  return m_imageShadow;
}

// Refresh drops the generated looks, which were made from the old picture. The icon's nominal size
// is not updated here, in contrast to SetNormalIcon.
void CKTImageManagerIcon::SetIcon(const CKTImageManagerIconImage& image) {
  Refresh();
  m_imageNormal.CopyFrom(image);
}

// The shadow is made from the hot picture when there is one, so it has to be dropped here too.
void CKTImageManagerIcon::SetHotIcon(const CKTImageManagerIconImage& image) {
  Refresh();
  m_imageHot.CopyFrom(image);
}

void CKTImageManagerIcon::SetCheckedIcon(const CKTImageManagerIconImage& image) {
  Refresh();
  m_imageChecked.CopyFrom(image);
}

void CKTImageManagerIcon::SetPressedIcon(const CKTImageManagerIconImage& image) {
  Refresh();
  m_imagePressed.CopyFrom(image);
}

// Stored apart from the generated disabled image, so a later Refresh does not remove it.
void CKTImageManagerIcon::SetDisabledIcon(const CKTImageManagerIconImage& image) {
  Refresh();
  m_imageDisabled.CopyFrom(image);
}

BOOL CKTImageManagerIcon::SetImage(const CKTImageManagerIconImage& image, int nState) {
  switch (nState) {
    case KT_IMAGE_NORMAL: SetIcon(image); return TRUE;
    case KT_IMAGE_DISABLED: SetDisabledIcon(image); return TRUE;
    case KT_IMAGE_HOT: SetHotIcon(image); return TRUE;
    case KT_IMAGE_CHECKED: SetCheckedIcon(image); return TRUE;
    case KT_IMAGE_PRESSED: SetPressedIcon(image); return TRUE;
    default: return FALSE;
  }
}

// Starts the icon over: the pictures of the other states are dropped and the size is taken from
// the new one. Since Clear runs before the copy, image must not be one of this icon's own.
void CKTImageManagerIcon::SetNormalIcon(const CKTImageManagerIconImage& image) {
  Clear(TRUE);
  m_imageNormal.CopyFrom(image);
  CSize sz = m_imageNormal.GetExtent();
  m_nWidth = sz.cx;
  m_nHeight = sz.cy;
  if (m_pIconSet) m_pIconSet->RefreshAll();
}

// With bAll FALSE only the normal picture survives.
void CKTImageManagerIcon::Clear(BOOL bAll) {
  if (bAll) m_imageNormal.Clear();
  for (CKTImageManagerIconImage* p : {&m_imageFaded, &m_imageShadow, &m_imageHot, &m_imageChecked,
                                      &m_imagePressed, &m_imageDisabled, &m_imageDisabledMade})
    p->Clear();
}

// Drops only the looks that can be made again from the supplied pictures.
void CKTImageManagerIcon::Refresh() {
  m_imageFaded.Clear();
  m_imageShadow.Clear();
  m_imageDisabledMade.Clear();
}

// Copies the five supplied pictures and the size, but neither id nor set. Whether the copies
// become slots depends on this icon's manager, not on the source's. The generated looks are
// dropped, to be made anew on demand.
void CKTImageManagerIcon::Copy(CKTImageManagerIcon* pIcon) {
  if (!pIcon || pIcon == this) return;
  m_nWidth = pIcon->m_nWidth;
  m_nHeight = pIcon->m_nHeight;
  m_imageNormal.CopyFrom(pIcon->m_imageNormal);
  m_imageDisabled.CopyFrom(pIcon->m_imageDisabled);
  m_imageHot.CopyFrom(pIcon->m_imageHot);
  m_imageChecked.CopyFrom(pIcon->m_imageChecked);
  m_imagePressed.CopyFrom(pIcon->m_imagePressed);
  Refresh();
}

BOOL CKTImageManagerIcon::LoadIcon(UINT nIDResourceIcon, int cx, int cy) {
  // The old pictures go before loading starts, so a failed load leaves the icon empty.
  Clear(TRUE);
  if (!m_imageNormal.LoadFromResource(MAKEINTRESOURCE(nIDResourceIcon), cx, cy, TRUE)) return FALSE;
  m_nWidth = cx;
  m_nHeight = cy;
  return TRUE;
}

// ---- Generated looks

namespace {

// A standalone copy of an image to work on: an owned icon, or an owned
// alpha bitmap with premultiplied pixels. FALSE when neither can be had.
bool PlainCopy(const CKTImageManagerIconImage& source, CKTImageManagerIconImage* pCopy, LPBYTE* ppBits) {
  // The copy has no manager, so it gets handles of its own and editing its pixels cannot touch a
  // shared strip.
  pCopy->CopyFrom(source);
  *ppBits = nullptr;
  if (pCopy->GetIcon()) return true;
  if (!pCopy->GetBitmap()) return false;
  *ppBits = pCopy->GetDrawBitmap();
  return *ppBits != nullptr;
}

// Gives 0 for an empty or negative extent, so the pixel loops have nothing to do; the factors are
// widened before multiplying.
size_t PixelCount(const CKTImageManagerIconImage& image) {
  CSize sz = image.GetExtent();
  return sz.cx > 0 && sz.cy > 0 ? (size_t)sz.cx * (size_t)sz.cy : 0;
}

}  // namespace

// Works on a private copy and stores the result through CopyFrom, which may place it in a strip.
// On failure m_imageFaded stays as it was and GetFadedImage falls back to the normal image.
void CKTImageManagerIcon::CreateFadedImage() {
  if (!m_imageNormal.IsResourceEligible()) return;
  CKTImageManagerIconImage copy;
  LPBYTE bits = nullptr;
  if (!PlainCopy(m_imageNormal, &copy, &bits)) return;
  if (copy.GetIcon()) {
    HICON hFaded = CreateFadedIcon(copy.GetIcon());
    if (!hFaded) return;
    // The faded icon is a new handle; SetIcon takes it over and destroys the icon it was made
    // from.
    copy.SetIcon(hFaded);
  } else {
    FadeAlphaPixels(bits, PixelCount(copy));
  }
  m_imageFaded.CopyFrom(copy);
}

void CKTImageManagerIcon::CreateShadowImage() {
  if (!m_imageNormal.IsResourceEligible()) return;
  // The top byte is masked off, leaving a plain RGB value as the base.
  const COLORREF clrShadow = ShadowColorFromBase(ToolkitColor(31) & 0xFFFFFF);
  CKTImageManagerIconImage copy;
  LPBYTE bits = nullptr;
  if (!PlainCopy(m_imageHot.IsEmpty() ? m_imageNormal : m_imageHot, &copy, &bits)) return;
  if (copy.GetIcon()) {
    HICON hShadow = CreateShadowIcon(copy.GetIcon(), clrShadow);
    if (!hShadow) return;
    copy.SetIcon(hShadow);
  } else {
    ShadowAlphaPixels(bits, PixelCount(copy), clrShadow);
  }
  m_imageShadow.CopyFrom(copy);
}

void CKTImageManagerIcon::CreateDisabledImage(COLORREF clrLight, COLORREF clrDark) {
  // An existing image is kept even if other colours are passed, so new colours take effect only
  // after a Refresh.
  if (!m_imageDisabledMade.IsEmpty()) return;
  CKTImageManagerIconImage copy;
  LPBYTE bits = nullptr;
  if (!PlainCopy(m_imageNormal, &copy, &bits)) return;
  if (copy.GetIcon()) {
    HICON hDisabled = CreateDisabledIcon(copy.GetIcon(), clrLight, clrDark);
    if (!hDisabled) return;
    copy.SetIcon(hDisabled);
  } else {
    DisableAlphaPixels(bits, PixelCount(copy), clrLight, clrDark);
  }
  m_imageDisabledMade.CopyFrom(copy);
}

// ---- Drawing

void CKTImageManagerIcon::Draw(CDC* pDC, CPoint pt, CKTImageManagerIconImage& image, CSize sz, COLORREF clrBK,
                               COLORREF clrFG, UINT uiFlags) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  if (sz.cx == 0) sz.cx = m_nWidth;
  // A missing height follows the icon's proportions: for a 32 by 24 icon drawn 16 wide it is 16 *
  // 24 / 32 = 12. The width test avoids dividing by zero.
  if (sz.cy == 0) sz.cy = m_nWidth != 0 ? sz.cx * m_nHeight / m_nWidth : 0;
  // Icons of an image list ignore the image argument and draw by index: with base command 100, id
  // 103 is picture 3. clrBK, clrFG and uiFlags matter only on this path.
  if (m_pImageList) {
    ImageList_DrawEx(m_pImageList->m_hImageList, (int)(m_nID - m_pImageList->m_nBaseCommand), pDC->GetSafeHdc(), pt.x,
                     pt.y, sz.cx, sz.cy, clrBK, clrFG, uiFlags | ILD_TRANSPARENT);
    return;
  }
  image.Draw(pDC, pt, sz, m_bCompositedDrawing);
}

void CKTImageManagerIcon::DrawAtSize(CDC* pDC, CPoint pt, CSize sz) {
  Draw(pDC, pt, m_imageNormal, sz, CLR_NONE, CLR_NONE, 0);
}

void CKTImageManagerIcon::DrawAt(CDC* pDC, CPoint pt) { Draw(pDC, pt, m_imageNormal, GetExtent()); }

// Draws the picture on white in a temporary bitmap, then lets the system render that bitmap in one
// colour. Images with alpha are not drawn.
void CKTImageManagerIcon::DrawMonochrome(CDC* pDC, CPoint pt, CKTImageManagerIconImage& image, CSize sz,
                                         COLORREF clr) {
  HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
  if (!hDC || image.IsAlpha()) return;
  if (sz.cx == 0) sz.cx = m_nWidth;
  if (sz.cy == 0) sz.cy = m_nWidth != 0 ? sz.cx * m_nHeight / m_nWidth : 0;
  if (sz.cx <= 0 || sz.cy <= 0) return;
  HBITMAP hbm = ::CreateCompatibleBitmap(hDC, sz.cx, sz.cy);
  if (!hbm) return;
  CDC mem;
  if (mem.CreateCompatibleDC(pDC)) {
    HGDIOBJ old = mem.SelectObject(hbm);
    CRect rc(0, 0, sz.cx, sz.cy);
    ::FillRect(mem.GetSafeHdc(), &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    image.Draw(&mem, CPoint(0, 0), sz, FALSE);
    // The bitmap has to leave the memory DC before DrawStateA gets it, since it can be selected
    // into only one DC at a time.
    mem.SelectObject(old);
    HBRUSH brush = ::CreateSolidBrush(clr);
    ::DrawStateA(hDC, brush, nullptr, (LPARAM)hbm, 0, pt.x, pt.y, sz.cx, sz.cy, DST_BITMAP | DSS_MONO);
    ::DeleteObject(brush);
  }
  ::DeleteObject(hbm);
}

// ---- Icon set

CKTImageManagerIconSet::CKTImageManagerIconSet(UINT nID, CKTImageManager* pImageManager)
    : m_nID(nID), m_pImageManager(pImageManager) {}

CKTImageManagerIconSet::~CKTImageManagerIconSet() { RemoveAll(); }

// Creates the icon on demand, filed by width. The set keeps the reference it was created with
// until RemoveAll. The height of 15 stands until SetIcon or SetNormalIcon puts in that of a
// picture.
CKTImageManagerIcon* CKTImageManagerIconSet::GetIcon(UINT nWidth) {
  CKTImageManagerIcon* pIcon = nullptr;
  if (m_mapIcons.Lookup(nWidth, pIcon)) return pIcon;
  pIcon = new CKTImageManagerIcon(m_nID, (int)nWidth, 15, this);
  m_mapIcons.SetAt(nWidth, pIcon);
  return pIcon;
}

// Width 0 asks for the smallest icon and 1 for the largest, whatever bScaled says. Any other width
// needs an exact match unless bScaled allows the nearest. An empty set gives null.
CKTImageManagerIcon* CKTImageManagerIconSet::FindIcon(UINT nWidth, BOOL bScaled) const {
  CKTImageManagerIcon* pIcon = nullptr;
  if (nWidth > 1) {
    if (m_mapIcons.Lookup(nWidth, pIcon)) return pIcon;
    if (!bScaled) return nullptr;
  }
  CKTImageManagerIcon* pBest = nullptr;
  long long bestScore = 0;
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT width = 0;
    m_mapIcons.GetNextAssoc(pos, width, pIcon);
    long long score;
    bool better;
    if (nWidth == 0) {
      score = width;
      better = score < bestScore;
    } else if (nWidth == 1) {
      score = width;
      better = score > bestScore;
    } else {
      // With icons 16 and 32 wide, a request for 20 scores 4 and 12 and gets the 16. The wider
      // signed type keeps the difference from wrapping below zero.
      score = std::llabs((long long)width - (long long)nWidth);
      better = score < bestScore;
    }
    // The first icon visited is taken regardless of score, so the initial 0 is never compared. On
    // a tie the one met first stays, and the map promises no order.
    if (!pBest || better) {
      pBest = pIcon;
      bestScore = score;
    }
  }
  return pBest;
}

// Files the icon under nWidth but records the picture's real size, which may differ. The earlier
// pictures of all states at this width are dropped, and generated looks are dropped at the other
// widths too.
void CKTImageManagerIconSet::SetIcon(const CKTImageManagerIconImage& image, UINT nWidth) {
  CKTImageManagerIcon* pIcon = GetIcon(nWidth);
  pIcon->Clear(TRUE);
  pIcon->m_imageNormal.CopyFrom(image);
  CSize sz = image.GetExtent();
  pIcon->m_nWidth = sz.cx;
  pIcon->m_nHeight = sz.cy;
  RefreshAll();
}

// GetIcon creates a missing width, so a state picture can be stored before the normal one of that
// width; the same holds for the three setters below.
void CKTImageManagerIconSet::SetDisabledIcon(const CKTImageManagerIconImage& image, UINT nWidth) {
  GetIcon(nWidth)->SetDisabledIcon(image);
}

void CKTImageManagerIconSet::SetHotIcon(const CKTImageManagerIconImage& image, UINT nWidth) {
  GetIcon(nWidth)->SetHotIcon(image);
}

void CKTImageManagerIconSet::SetCheckedIcon(const CKTImageManagerIconImage& image, UINT nWidth) {
  GetIcon(nWidth)->SetCheckedIcon(image);
}

void CKTImageManagerIconSet::SetPressedIcon(const CKTImageManagerIconImage& image, UINT nWidth) {
  GetIcon(nWidth)->SetPressedIcon(image);
}

void CKTImageManagerIconSet::RemoveAll() {
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT width;
    CKTImageManagerIcon* pIcon;
    m_mapIcons.GetNextAssoc(pos, width, pIcon);
    // Somebody else may still hold the icon, so its images are cleared, which gives their slots
    // back, and its set pointer is cut before the release.
    pIcon->Clear(TRUE);
    pIcon->m_pIconSet = nullptr;
    pIcon->InternalRelease();
  }
  m_mapIcons.RemoveAll();
}

void CKTImageManagerIconSet::RefreshAll() {
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT width;
    CKTImageManagerIcon* pIcon;
    m_mapIcons.GetNextAssoc(pos, width, pIcon);
    pIcon->Refresh();
  }
}

// ---- Image-list store

CKTImageManagerImageList::CKTImageManagerImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bOwnsHandle,
                                                   CKTImageManager* pManager)
    : m_hImageList(hImageList), m_bOwnsHandle(bOwnsHandle), m_nBaseCommand(nBaseCommand), m_pImageManager(pManager) {}

CKTImageManagerImageList::~CKTImageManagerImageList() {
  // The icons draw through m_hImageList, so they are cut loose before the handle can be destroyed.
  RemoveAll();
  if (m_bOwnsHandle && m_hImageList) ImageList_Destroy(m_hImageList);
}

BOOL CKTImageManagerImageList::Contains(UINT nCommand) const {
  const int count = ImageList_GetImageCount(m_hImageList);
  // Base 100 with 5 pictures covers commands 100 to 104. The sum is taken in 64 bits so that a
  // base near the top of the UINT range does not wrap.
  return count > 0 && nCommand >= m_nBaseCommand && (unsigned long long)nCommand < (unsigned long long)m_nBaseCommand + count;
}

CSize CKTImageManagerImageList::GetIconSize() const {
  int cx = 0, cy = 0;
  ImageList_GetIconSize(m_hImageList, &cx, &cy);
  return CSize(cx, cy);
}

// Creates a light icon that has no pictures of its own and draws from the list. The range is not
// checked here; the manager asks Contains first.
CKTImageManagerIcon* CKTImageManagerImageList::GetIcon(UINT nCommand) {
  CKTImageManagerIcon* pIcon = nullptr;
  if (m_mapIcons.Lookup(nCommand, pIcon)) return pIcon;
  CSize sz = GetIconSize();
  pIcon = new CKTImageManagerIcon(nCommand, sz.cx, sz.cy);
  pIcon->m_pImageList = this;
  m_mapIcons.SetAt(nCommand, pIcon);
  return pIcon;
}

void CKTImageManagerImageList::RemoveAll() {
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT id;
    CKTImageManagerIcon* pIcon;
    m_mapIcons.GetNextAssoc(pos, id, pIcon);
    // An icon still held elsewhere falls back to its own images after this, and those are empty
    // unless someone filled them.
    pIcon->m_pImageList = nullptr;
    pIcon->InternalRelease();
  }
  m_mapIcons.RemoveAll();
}

// ---- Manager

CKTImageManager::CKTImageManager() {
  // The table size has to be set before the first entry goes in.
  m_mapImages.InitHashTable(127);
}

CKTImageManager::~CKTImageManager() { RemoveAll(); }

CKTImageManagerIconSet* CKTImageManager::FindIconSet(UINT nCommand) const {
  CKTImageManagerIconSet* pSet = nullptr;
  return m_mapImages.Lookup(nCommand, pSet) ? pSet : nullptr;
}

// Where the command ranges of two lists overlap, the list added first wins.
CKTImageManagerImageList* CKTImageManager::FindImageList(UINT nCommand) const {
  for (INT_PTR i = 0; i < m_imageLists.GetSize(); ++i)
    if (m_imageLists[i]->Contains(nCommand)) return m_imageLists[i];
  return nullptr;
}

// An icon set takes precedence over the image lists, and its answer stands even when null. nWidth
// picks the nearest size within a set; lists have a single size and ignore it.
CKTImageManagerIcon* CKTImageManager::GetImage(UINT nCommand, int nWidth) const {
  if (CKTImageManagerIconSet* pSet = FindIconSet(nCommand)) return pSet->FindIcon((UINT)nWidth, TRUE);
  if (CKTImageManagerImageList* pList = FindImageList(nCommand)) return pList->GetIcon(nCommand);
  return nullptr;
}

// Asks for an exact width, where GetImage would settle for a near one. 0 accepts whatever width
// there is.
BOOL CKTImageManager::HasImage(UINT nCommand, int nWidth) const {
  CKTImageManagerIconSet* pSet = FindIconSet(nCommand);
  if (pSet && pSet->FindIcon((UINT)nWidth, FALSE)) return TRUE;
  CKTImageManagerImageList* pList = FindImageList(nCommand);
  return pList && (nWidth == 0 || nWidth == pList->GetIconSize().cx);
}

BOOL CKTImageManager::HasImageId(UINT nCommand) const {
  return FindIconSet(nCommand) != nullptr || FindImageList(nCommand) != nullptr;
}

// One strip serves each size and is created on first use. The key packs the width into the low
// word and the height into the high word, so 16 by 16 is 0x00100010. The manager owns the strip
// until RemoveAll.
CKTImageManagerResource* CKTImageManager::GetResource(int cx, int cy) {
  const DWORD key = MAKELONG((WORD)cx, (WORD)cy);
  CKTImageManagerResource* pResource = nullptr;
  if (m_mapResources.Lookup(key, pResource)) return pResource;
  pResource = new CKTImageManagerResource(this, cx, cy);
  m_mapResources.SetAt(key, pResource);
  return pResource;
}

BOOL CKTImageManager::SetIcon(const CKTImageManagerIconImage& image, UINT nCommand, CSize szIcon, int nState) {
  if (image.IsEmpty()) return FALSE;
  // Without a given size the picture is filed under its own width. A given size only chooses the
  // width to file under; the picture is not scaled.
  if (szIcon.cx == 0 && szIcon.cy == 0) szIcon = image.GetExtent();
  if (szIcon.cx <= 0) return FALSE;
  CKTImageManagerIconSet* pSet = FindIconSet(nCommand);
  if (!pSet) {
    // A command has to start with a normal picture, since the other states fall back to it. An
    // unknown state therefore leaves no empty set behind either.
    if (nState != KT_IMAGE_NORMAL) return FALSE;
    pSet = new CKTImageManagerIconSet(nCommand, this);
    m_mapImages.SetAt(nCommand, pSet);
  }
  const UINT nWidth = (UINT)szIcon.cx;
  switch (nState) {
    case KT_IMAGE_NORMAL: pSet->SetIcon(image, nWidth); return TRUE;
    case KT_IMAGE_DISABLED: pSet->SetDisabledIcon(image, nWidth); return TRUE;
    case KT_IMAGE_HOT: pSet->SetHotIcon(image, nWidth); return TRUE;
    case KT_IMAGE_CHECKED: pSet->SetCheckedIcon(image, nWidth); return TRUE;
    case KT_IMAGE_PRESSED: pSet->SetPressedIcon(image, nWidth); return TRUE;
    default: return FALSE;
  }
}

// The counter is raised before use, and the new id then works like a command in the other calls.
// Nothing checks here whether the id is already taken.
UINT CKTImageManager::AddCustomIcon(const CKTImageManagerIconImage& image) {
  const UINT nID = ++m_nextCustomId;
  CKTImageManagerIconSet* pSet = new CKTImageManagerIconSet(nID, this);
  m_mapImages.SetAt(nID, pSet);
  pSet->SetIcon(image, (UINT)image.GetExtent().cx);
  return nID;
}

void CKTImageManager::RemoveIcon(UINT nCommand) {
  CKTImageManagerIconSet* pSet = FindIconSet(nCommand);
  if (!pSet) return;
  // The set leaves the map first, so a lookup can no longer find it. It is emptied explicitly
  // because the release need not be the last one. Image lists that cover the command are not
  // touched.
  m_mapImages.RemoveKey(nCommand);
  pSet->RemoveAll();
  pSet->InternalRelease();
}

// With bOwnsHandle the list is destroyed along with its wrapper; otherwise the caller has to keep
// it alive as long as the manager uses it. After FALSE nothing has been taken over.
BOOL CKTImageManager::SetImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bOwnsHandle) {
  if (!hImageList) return FALSE;
  m_imageLists.Add(new CKTImageManagerImageList(hImageList, nBaseCommand, bOwnsHandle, this));
  return TRUE;
}

void CKTImageManager::RefreshAll() {
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    UINT id;
    CKTImageManagerIconSet* pSet;
    m_mapImages.GetNextAssoc(pos, id, pSet);
    pSet->RefreshAll();
  }
  // Icons of image lists are released rather than refreshed; the next GetIcon makes them again
  // with the list's current size.
  for (INT_PTR i = 0; i < m_imageLists.GetSize(); ++i) m_imageLists[i]->RemoveAll();
}

// The order matters: clearing the sets hands their slots back to resources that still exist, and
// only then are the resources deleted. The other way round, the images would return slots to freed
// memory.
void CKTImageManager::RemoveAll() {
  POSITION pos = m_mapImages.GetStartPosition();
  while (pos) {
    UINT id;
    CKTImageManagerIconSet* pSet;
    m_mapImages.GetNextAssoc(pos, id, pSet);
    pSet->RemoveAll();
    pSet->InternalRelease();
  }
  m_mapImages.RemoveAll();
  pos = m_mapResources.GetStartPosition();
  while (pos) {
    DWORD key;
    CKTImageManagerResource* pResource;
    m_mapResources.GetNextAssoc(pos, key, pResource);
    delete pResource;
  }
  m_mapResources.RemoveAll();
  for (INT_PTR i = 0; i < m_imageLists.GetSize(); ++i) delete m_imageLists[i];
  m_imageLists.RemoveAll();
}

// Mode 1 treats each DC as mirrored, mode 2 asks the DC's layout, and other values mean not
// mirrored.
BOOL CKTImageManager::IsMirroredDC(HDC hDC) const {
  if (m_nMirrorMode == 1) return TRUE;
  return m_nMirrorMode == 2 && hDC && (::GetLayout(hDC) & LAYOUT_RTL) != 0;
}

// ---- Blending

namespace {

// The own compositing path: where the system's blending is missing, or is
// known to go wrong (mirrored DCs on the 9x line, source offsets and
// negative destinations before Windows 2000).
bool UseOwnAlphaBlend(HDC hdcDest, const CRect& rcDest, const CRect& rcSrc) {
  CKTSystemVersion* pVersion = GetSystemVersion();
  if (pVersion->IsWin9x() && ::GetLayout(hdcDest) != 0) return true;
  if (!GetDrawHelpers()->m_alphaBlend) return true;
  // In a strip only the first slot starts at column 0, so on these older systems the pictures of
  // the later slots take the own path.
  return !pVersion->IsWin2000OrLater() && (rcSrc.left != 0 || rcSrc.top != 0 || rcDest.top < 0);
}

}  // namespace

BOOL CKTImageManager::AlphaBlend(HDC hdcDest, const CRect& rcDest, HDC hdcSrc, const CRect& rcSrc) {
  if (!hdcDest || !hdcSrc) return FALSE;
  if (UseOwnAlphaBlend(hdcDest, rcDest, rcSrc)) return AlphaBlendOwn(hdcDest, rcDest, hdcSrc, rcSrc);
  // Per-pixel alpha at full constant strength; the source colours have to be premultiplied
  // already.
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  return GetDrawHelpers()->m_alphaBlend(hdcDest, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(),
                                        hdcSrc, rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(), bf);
}

BOOL CKTImageManager::AlphaBlend(HDC hdcDest, const CRect& rcDest, HDC hdcSrc, const CRect& rcSrc,
                                 BYTE nConstantAlpha) {
  if (!hdcDest || !hdcSrc) return FALSE;
  if (UseOwnAlphaBlend(hdcDest, rcDest, rcSrc)) return AlphaBlendOwn(hdcDest, rcDest, hdcSrc, rcSrc);
  // The last field is 0, so the source's alpha bytes are ignored here and nConstantAlpha applies
  // evenly to the whole rectangle.
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, nConstantAlpha, 0};
  return GetDrawHelpers()->m_alphaBlend(hdcDest, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(),
                                        hdcSrc, rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(), bf);
}

// Blends straight from a bitmap without selecting it into a DC. FALSE is no final failure: the
// resource's Draw then selects the strip into its DC and calls AlphaBlend.
BOOL CKTImageManager::AlphaBlendBitmap(HDC hdcDest, const CRect& rcDest, HBITMAP hbmSrc, const CRect& rcSrc) {
  if (!hdcDest || !hbmSrc || UseOwnAlphaBlend(hdcDest, rcDest, rcSrc)) return FALSE;
  // Only the platform's own blending is known to read a bitmap the way it
  // reads the DC holding it.
  if (GetDrawHelpers()->m_alphaBlend != &::AlphaBlend) return FALSE;
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  return platform::AlphaBlendBitmap(hdcDest, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), hbmSrc,
                                    rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(), bf);
}

BOOL CKTImageManager::TransparentBlt(HDC hdcDest, const CRect& rcDest, HDC hdcSrc, const CRect& rcSrc,
                                     UINT clrTransparent) {
  if (!hdcDest || !hdcSrc) return FALSE;
  CKTDrawHelpers* pHelpers = GetDrawHelpers();
  // The system routine is used only from Windows 2000 on and if its pointer was found; in other
  // cases the own version does the work.
  if (GetSystemVersion()->IsWin2000OrLater() && pHelpers->m_transparentBlt)
    return pHelpers->m_transparentBlt(hdcDest, rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(),
                                      hdcSrc, rcSrc.left, rcSrc.top, rcSrc.Width(), rcSrc.Height(),
                                      clrTransparent);
  return TransparentBltOwn(hdcDest, rcDest, hdcSrc, rcSrc, clrTransparent);
}
