// Skin images: one bitmap of a skin package holding all state frames of a
// part, side by side or one above the other, and the per-class cache of
// them. An image draws any source rectangle of itself into any destination,
// stretched or tiled, in nine pieces around sizing margins, with a
// transparent key colour or with per-pixel alpha, mirrored in right-to-left
// device contexts, after passing its pixels through the skin manager's
// colour filters. Its single-colour areas are found once, so most edge and
// centre pieces become rectangle fills.
//
//   skin_image.cpp           loading, frames, the cache
//   skin_image_analysis.cpp  solid areas, colour filtering, mirroring
//   skin_image_draw.cpp      nine-part drawing, tiling, blending
//
// Margins here are a RECT whose fields are the four margin widths: left,
// top, right and bottom.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_types.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CKTSkinManager;
class CKTSkinManagerResourceFile;

// A single-colour area of an image, in bitmap coordinates; for alpha images
// the colour carries the pixel's alpha in its top byte.
struct SOLIDRECT {
  RECT rc;
  COLORREF clr;
};

// Tile flags of the sizing drawing.
enum KTSkinTileFlags : UINT { ktSkinTileVert = 1, ktSkinTileHorz = 2 };

class CKTSkinImage {
 public:
  // The colour filters come from `manager` (the process-wide one when
  // none is given); 32-bit images are premultiplied on loading unless
  // `premultiply` is FALSE (the package says they already are).
  explicit CKTSkinImage(CKTSkinManager* manager = nullptr, BOOL premultiply = TRUE);
  virtual ~CKTSkinImage();
  CKTSkinImage(const CKTSkinImage&) = delete;
  CKTSkinImage& operator=(const CKTSkinImage&) = delete;

  // PNG, bitmap and other picture files.
  BOOL LoadFile(LPCTSTR path);
  // A "PNG" resource, else a bitmap resource, of the module.
  BOOL LoadResource(HMODULE module, LPCTSTR name);
  // Takes the bitmap over; forgets any analysis.
  void SetBitmap(HBITMAP bitmap, BOOL alpha);

  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  BOOL IsAlphaImage() const { return m_bAlpha; }
  HBITMAP GetBitmap() const { return m_hBitmap; }
  BOOL IsMirrored() const { return m_bMirrored; }
  void SetMirrorAllowed(BOOL allowed) { m_bMirrorAllowed = allowed; }
  const std::vector<SOLIDRECT>& GetSolidRects() const { return m_arrSolidRects; }
  const std::vector<SOLIDRECT>& GetSolidColumns() const { return m_arrSolidColumns; }
  COLORREF GetLastTransparentColor() const { return m_clrLastTransparent; }

  // Frame `index` of `count` frames stacked vertically.
  CRect GetFrameRect(int index, int count) const;

  // Finds the single-colour areas of every frame once, before any colour
  // filtering; images with several frames side by side are not analysed.
  void CreateSolidRectArray(int frameCount, BOOL horizontalLayout, const RECT& margins);

  // Draws `src` into `dest` around `margins` (see the header's note);
  // `transparent` is the key colour or (COLORREF)-1, `sizing` the scheme's
  // sizing type; `borderOnly` leaves the centre piece out.
  void DrawImage(CDC* pDC, const RECT& dest, const RECT& src, const RECT& margins, COLORREF transparent, int sizing,
                 BOOL borderOnly);

  // A "PNG" resource (recognised by its signature), else an RT_BITMAP
  // resource checked against its size; *pIs32 tells whether the image has
  // 32 bits per pixel. Null when neither loads.
  static HBITMAP LoadBitmapResource(HMODULE module, LPCTSTR name, BOOL* pIs32);
  // True when the path names an existing file that is not a folder.
  static BOOL FileExists(LPCTSTR path);
  // The icon's size from its mask (halved without a colour bitmap); 32 by
  // 32 when the icon cannot be inspected.
  static CSize GetIconSize(HICON icon);

 protected:
  // ---- Analysis, filtering, mirroring (skin_image_analysis.cpp) ----
  void CheckSolidRect(const BYTE* pixels, BOOL topDown, const RECT& area);
  const SOLIDRECT* FindSolidRect(const RECT& src) const;
  // The widest edge whose columns are recorded one by one: a fill per
  // column beats a blend per row only for a few columns.
  static constexpr int kSolidColumnsMax = 4;
  // The single-colour columns of narrow left and right edges that are not
  // one colour as a whole.
  void CheckSolidColumns(const BYTE* pixels, BOOL topDown, const RECT& edge);
  void FilterImage(COLORREF protectedColor);
  void Mirror();
  // The colour of a recorded area after the colour filters (unless it is
  // the transparent colour).
  COLORREF FilteredSolidColor(const SOLIDRECT& solid, COLORREF transparent) const;

  // ---- Drawing (skin_image_draw.cpp) ----
  void DrawImageSizing(CDC* pDC, const RECT& dest, const RECT& src, const RECT& margins, int sizing, BOOL borderOnly);
  void DrawImageTile(CDC* pDC, const RECT& dest, HDC memDC, const RECT& src, UINT tileFlags);
  void DrawImagePart(CDC* pDC, const RECT& dest, HDC memDC, const RECT& src);
  // A narrow edge of single-colour columns as a fill per column; FALSE
  // when the piece is not one.
  BOOL DrawSolidColumns(CDC* pDC, const RECT& dest, const RECT& src);
  // Where a source rectangle lies in the bitmap as it is now (flipped while
  // the image is mirrored).
  RECT BitmapRect(const RECT& src) const;

  BOOL TakeLoaded(HBITMAP bitmap, BOOL is32);
  void ReplaceBitmap(HBITMAP bitmap);

  CKTSkinManager* m_pManager;
  BOOL m_bPremultiply;
  BOOL m_bMirrorAllowed = TRUE;
  HBITMAP m_hBitmap = nullptr;
  BOOL m_bAlpha = FALSE;
  BOOL m_bFiltered = FALSE;
  BOOL m_bMirrored = FALSE;
  BOOL m_bAnalysed = FALSE;
  int m_nWidth = 0;
  int m_nHeight = 0;
  COLORREF m_clrLastTransparent = (COLORREF)-1;
  std::vector<SOLIDRECT> m_arrSolidRects;
  std::vector<SOLIDRECT> m_arrSolidColumns;
  // Set while a draw goes to a right-to-left context with mirroring not
  // allowed: copies keep the bitmap's orientation.
  BOOL m_bKeepOrientation = FALSE;
};

// The images of one visual-style class, by file name as the scheme writes
// it (upper-cased by the schema).
class CKTSkinImages {
 public:
  CKTSkinImages() = default;
  ~CKTSkinImages() { RemoveAll(); }
  CKTSkinImages(const CKTSkinImages&) = delete;
  CKTSkinImages& operator=(const CKTSkinImages&) = delete;

  // The cached image, else one loaded through the reader and cached; null
  // when either argument is missing or loading fails (retried next time).
  CKTSkinImage* GetImage(CKTSkinManagerResourceFile* reader, LPCTSTR fileName);
  // The image's size, or (0, 0) when it cannot be had.
  CSize GetExtent(CKTSkinManagerResourceFile* reader, LPCTSTR fileName);
  void RemoveAll() {
    m_images.clear();
    ++m_nGeneration;
  }
  size_t GetCount() const { return m_images.size(); }
  // Changes whenever images are let go: pointers kept from an earlier
  // generation are no longer valid.
  unsigned GetGeneration() const { return m_nGeneration; }

 private:
  std::map<CString, std::unique_ptr<CKTSkinImage>> m_images;
  unsigned m_nGeneration = 0;
};
