// Compiled alone: file-local names it shares with another file of its folder.
// Skin images: drawing. A draw cuts source and destination into nine
// pieces around the sizing margins (shrinking the destination margins when
// the destination is too small for them), copies the corners and stretches
// or tiles the edges and the centre; recorded single-colour pieces become
// rectangle fills, and a narrow edge of single-colour columns a fill per
// column instead of a blend per row. Keyed images are drawn into a scratch
// bitmap filled with the key and copied out without it; alpha images are
// blended.
//
// Right-to-left contexts: a context mirrors the positions of what is drawn
// into it. Plain images are copied with the context's own mirroring (or
// without it where the part forbids mirroring); alpha images are blended
// without it, so the bitmap itself is flipped and every source rectangle
// is read at its flipped place.
#include "platform/gdi/gdi.h"
#include "platform/kernel/mathapi.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

constexpr COLORREF kNoColor = (COLORREF)-1;
constexpr BYTE kOpaque = 255;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Memory DCs a thread keeps between image draws: a repaint draws many
// images, each through a memory DC that only serves as the source of its
// blits, so the DCs are made once instead of per draw. A draw inside a draw
// (a keyed image drawn into its scratch bitmap) takes the next one; beyond
// the kept ones a DC is made and deleted as before.
class KeptMemoryDCs {
 public:
  static constexpr int kKept = 2;
  KeptMemoryDCs() = default;
  KeptMemoryDCs(const KeptMemoryDCs&) = delete;
  KeptMemoryDCs& operator=(const KeptMemoryDCs&) = delete;
  ~KeptMemoryDCs() {
    for (HDC dc : dcs_)
      if (dc) DeleteDC(dc);
  }
  // A DC with its default bitmap selected, or null when every kept one is
  // in use.
  HDC Take(HDC reference) {
    for (int i = 0; i < kKept; ++i) {
      if (busy_[i]) continue;
      if (!dcs_[i]) dcs_[i] = CreateCompatibleDC(reference);
      if (!dcs_[i]) return nullptr;
      busy_[i] = true;
      return dcs_[i];
    }
    return nullptr;
  }
  // Hands back a DC from Take; false for one it did not give.
  bool Give(HDC dc) {
    for (int i = 0; i < kKept; ++i)
      if (dcs_[i] == dc && busy_[i]) return busy_[i] = false, true;
    return false;
  }

 private:
  HDC dcs_[kKept] = {};
  bool busy_[kKept] = {};
};

KeptMemoryDCs& ThreadMemoryDCs() {
  thread_local KeptMemoryDCs kept;
  return kept;
}

// A memory DC holding one bitmap for the length of a draw: a kept one when
// the draw leaves its state as it found it (`keptState`), else its own.
class BitmapDC {
 public:
  BitmapDC(HDC reference, HBITMAP bitmap, bool keptState = true)
      : dc_(keptState ? ThreadMemoryDCs().Take(reference) : nullptr) {
    if (!dc_) dc_ = CreateCompatibleDC(reference);
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  ~BitmapDC() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    if (!ThreadMemoryDCs().Give(dc_)) DeleteDC(dc_);
  }
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// A margin taken as no less than 0 and no more than the source extent, so
// that sums of margins and coordinates stay in range.
LONG Bounded(LONG margin, int extent) { return margin < 0 ? 0 : margin > extent ? extent : margin; }

}  // namespace

RECT CKTSkinImage::BitmapRect(const RECT& src) const {
  if (!m_bMirrored) return src;
  return RECT{m_nWidth - src.right, src.top, m_nWidth - src.left, src.bottom};
}

void CKTSkinImage::DrawImage(CDC* pDC, const RECT& dest, const RECT& src, const RECT& sizingMargins,
                             COLORREF transparent, int sizing, BOOL borderOnly) {
  if (!pDC || !pDC->GetSafeHdc() || !m_hBitmap || IsEmpty(dest) || IsEmpty(src)) return;
  const RECT margins = {Bounded(sizingMargins.left, Width(src)), Bounded(sizingMargins.top, Height(src)),
                        Bounded(sizingMargins.right, Width(src)), Bounded(sizingMargins.bottom, Height(src))};
  if (Height(src) < margins.top + margins.bottom) return;

  if (const SOLIDRECT* solid = FindSolidRect(src)) {
    const COLORREF c = FilteredSolidColor(*solid, transparent);
    if (!m_bAlpha) {
      if (c != transparent) pDC->FillSolidRect(&dest, c);
      return;
    }
    if (solid->clr == 0) return;
    if ((solid->clr >> 24) == kOpaque) {
      pDC->FillSolidRect(&dest, c);
      return;
    }
  }
  m_clrLastTransparent = transparent;
  if (transparent == kNoColor || m_bAlpha) {
    DrawImageSizing(pDC, dest, src, margins, sizing, borderOnly);
    return;
  }

  // Keyed: drawn into a scratch bitmap filled with the key, then copied out
  // without it. The scratch context takes the destination's direction.
  FilterImage(transparent);
  const int w = Width(dest), h = Height(dest);
  HBITMAP scratch = CreateCompatibleBitmap(pDC->GetSafeHdc(), w, h);
  if (!scratch) return;
  {
    BitmapDC scratchDC(pDC->GetSafeHdc(), scratch, /*keptState=*/false);  // its layout may change
    if (scratchDC.get()) {
      if (IsDCRightToLeft(pDC)) SetLayout(scratchDC.get(), LAYOUT_RTL);
      CDC* pScratch = CDC::FromHandle(scratchDC.get());
      const RECT local = {0, 0, w, h};
      pScratch->FillSolidRect(&local, transparent);
      DrawImageSizing(pScratch, local, src, margins, sizing, borderOnly);
      CKTImageManager::TransparentBlt(pDC->GetSafeHdc(), CRect(dest), scratchDC.get(), CRect(local), transparent);
    }
  }
  DeleteObject(scratch);
}

void CKTSkinImage::DrawImageSizing(CDC* pDC, const RECT& dest, const RECT& src, const RECT& margins, int sizing,
                                   BOOL borderOnly) {
  FilterImage(kNoColor);
  const int oldStretchMode = pDC->SetStretchBltMode(COLORONCOLOR);
  UINT tile = sizing == ktSkinSizingTile ? (ktSkinTileVert | ktSkinTileHorz) : 0;

  if (m_bAlpha) {
    const bool wantMirrored = IsDCRightToLeft(pDC) && m_bMirrorAllowed;
    if (wantMirrored != (m_bMirrored != FALSE)) Mirror();
  }
  BitmapDC mem(pDC->GetSafeHdc(), m_hBitmap);
  if (!mem.get()) {
    pDC->SetStretchBltMode(oldStretchMode);
    return;
  }

  if (!margins.left && !margins.top && !margins.right && !margins.bottom) {
    DrawImageTile(pDC, dest, mem.get(), src, tile);
    pDC->SetStretchBltMode(oldStretchMode);
    return;
  }

  // Destination margins: the sizing margins, shrunk where the destination
  // (or the source) leaves no room between them.
  RECT dm = margins;
  const int vertical = margins.top + margins.bottom, horizontal = margins.left + margins.right;
  if (vertical > 0 && (Height(dest) <= vertical || Height(src) == vertical)) {
    dm.top = MulDiv(Height(dest), margins.top, vertical);
    const int rest = Height(dest) - dm.top;
    dm.bottom = rest + ((rest > 0 && (rest & 1) != (margins.bottom & 1)) ? 1 : 0);
    tile &= ~(UINT)ktSkinTileVert;
  }
  if (horizontal > 0 && (Width(dest) <= horizontal || Width(src) == horizontal)) {
    dm.left = MulDiv(Width(dest), margins.left, horizontal);
    dm.right = Width(dest) - dm.left;
    tile &= ~(UINT)ktSkinTileHorz;
  }

  const int sx[4] = {src.left, src.left + margins.left, src.right - margins.right, src.right};
  const int sy[4] = {src.top, src.top + margins.top, src.bottom - margins.bottom, src.bottom};
  const int dx[4] = {dest.left, dest.left + dm.left, dest.right - dm.right, dest.right};
  const int dy[4] = {dest.top, dest.top + dm.top, dest.bottom - dm.bottom, dest.bottom};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const RECT d = {dx[col], dy[row], dx[col + 1], dy[row + 1]};
      const RECT s = {sx[col], sy[row], sx[col + 1], sy[row + 1]};
      const bool corner = row != 1 && col != 1;
      const bool centre = row == 1 && col == 1;
      if (centre && borderOnly) continue;
      if (corner)
        DrawImagePart(pDC, d, mem.get(), s);
      else
        DrawImageTile(pDC, d, mem.get(), s, tile);
    }
  pDC->SetStretchBltMode(oldStretchMode);
}

void CKTSkinImage::DrawImageTile(CDC* pDC, const RECT& dest, HDC memDC, const RECT& src, UINT tileFlags) {
  if (IsEmpty(dest) || IsEmpty(src)) return;
  if (const SOLIDRECT* solid = FindSolidRect(src)) {
    const COLORREF c = FilteredSolidColor(*solid, m_clrLastTransparent);
    if (!m_bAlpha) {
      pDC->FillSolidRect(&dest, c);
      return;
    }
    if (solid->clr == 0) return;
    if ((solid->clr >> 24) == kOpaque) {
      pDC->FillSolidRect(&dest, c);
      return;
    }
  }
  if (DrawSolidColumns(pDC, dest, src)) return;
  const int ws = Width(src), hs = Height(src), wd = Width(dest), hd = Height(dest);
  const bool single = tileFlags == 0 || (ws == 1 && (hs == 1 || hs == hd)) || (hs == 1 && (ws == 1 || ws == wd));
  if (single) {
    DrawImagePart(pDC, dest, memDC, src);
    return;
  }
  const bool tileX = (tileFlags & ktSkinTileHorz) != 0, tileY = (tileFlags & ktSkinTileVert) != 0;
  const int stepX = tileX ? (ws < wd ? ws : wd) : wd;
  const int stepY = tileY ? (hs < hd ? hs : hd) : hd;
  for (int y = dest.top; y < dest.bottom; y += stepY) {
    const int th = dest.bottom - y < stepY ? dest.bottom - y : stepY;
    const int sh = tileY ? hs - (stepY - th) : hs;
    for (int x = dest.left; x < dest.right; x += stepX) {
      const int tw = dest.right - x < stepX ? dest.right - x : stepX;
      const int sw = tileX ? ws - (stepX - tw) : ws;
      DrawImagePart(pDC, RECT{x, y, x + tw, y + th}, memDC, RECT{src.left, src.top, src.left + sw, src.top + sh});
    }
  }
}

BOOL CKTSkinImage::DrawSolidColumns(CDC* pDC, const RECT& dest, const RECT& src) {
  // Drawn across at its own width, in a plain left-to-right context: dest
  // column i shows source column i, whatever rows it is stretched or tiled
  // to.
  const int columns = Width(src);
  if (!m_bAlpha || m_bMirrored || m_arrSolidColumns.empty() || columns > kSolidColumnsMax ||
      Width(dest) != columns)
    return FALSE;
  HDC hDC = pDC->GetSafeHdc();
  if (IsDCRightToLeft(pDC) || GetMapMode(hDC) != MM_TEXT) return FALSE;
  const SOLIDRECT* solid[kSolidColumnsMax] = {};
  for (int i = 0; i < columns; ++i) {
    const RECT column = {src.left + i, src.top, src.left + i + 1, src.bottom};
    for (const SOLIDRECT& candidate : m_arrSolidColumns)
      if (Contains(candidate.rc, column)) solid[i] = &candidate;
    // A column neither opaque nor clear is left to the blend.
    if (!solid[i] || (solid[i]->clr != 0 && (solid[i]->clr >> 24) != kOpaque)) return FALSE;
  }
  for (int i = 0; i < columns; ++i) {
    if (solid[i]->clr == 0) continue;  // clear: the blend leaves what is there
    const RECT strip = {dest.left + i, dest.top, dest.left + i + 1, dest.bottom};
    pDC->FillSolidRect(&strip, FilteredSolidColor(*solid[i], m_clrLastTransparent));
  }
  return TRUE;
}

void CKTSkinImage::DrawImagePart(CDC* pDC, const RECT& dest, HDC memDC, const RECT& src) {
  if (IsEmpty(dest) || IsEmpty(src)) return;
  const RECT s = BitmapRect(src);
  if (m_bAlpha) {
    CKTImageManager::AlphaBlend(pDC->GetSafeHdc(), CRect(dest), memDC, CRect(s));
    return;
  }
  const DWORD rop = SRCCOPY | ((IsDCRightToLeft(pDC) && !m_bMirrorAllowed) ? NOMIRRORBITMAP : 0);
  if (Width(dest) == Width(s) && Height(dest) == Height(s))
    BitBlt(pDC->GetSafeHdc(), dest.left, dest.top, Width(dest), Height(dest), memDC, s.left, s.top, rop);
  else
    StretchBlt(pDC->GetSafeHdc(), dest.left, dest.top, Width(dest), Height(dest), memDC, s.left, s.top, Width(s),
               Height(s), rop);
}
