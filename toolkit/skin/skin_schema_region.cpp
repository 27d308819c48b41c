// Window regions cut from the frame images: the transparent pixels of the
// caption and the left, right and bottom frame pieces are found once per
// border geometry (top border, border width, tool window) and cached in
// the schema until its metrics are refreshed; each window's region is the
// window rectangle less those pixels, placed for its size.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// These values index FRAMEREGION::pieces, and the scan also uses them to choose its direction and
// outer edge.
enum PieceKind { kLeftPiece = 0, kCaptionPiece = 1, kRightPiece = 2, kBottomPiece = 3 };
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Adds a rectangle to a region made on first use.
void AddRect(HRGN& region, int l, int t, int r, int b) {
  // Empty spans are dropped here, so a piece with no transparent pixels keeps a null region, which
  // CutAway and the destructor both skip.
  if (r <= l || b <= t) return;
  HRGN piece = CreateRectRgn(l, t, r, b);
  if (!region) {
    // The first rectangle's handle becomes the region itself, so it must not be deleted here;
    // later ones are merged in and then freed.
    region = piece;
    return;
  }
  CombineRgn(region, region, piece, RGN_OR);
  DeleteObject(piece);
}

// The 32-bit pixels of a bottom-up DIB of width w and height h.
class Pixels {
 public:
  Pixels(const BYTE* bits, int w, int h) : bits_(bits), w_(w), h_(h) {}
  COLORREF At(int x, int y) const {
    DWORD v;
    // Row 0 is the top of the picture but is stored last, so y is flipped. With w = 10 and h = 4,
    // At(3, 0) reads pixel 3 * 10 + 3 = 33, at byte offset 132.
    std::memcpy(&v, bits_ + ((size_t)(h_ - 1 - y) * w_ + x) * 4, 4);
    // The stored value has red above blue, the reverse of a COLORREF, so the channels are swapped.
    // Alpha is dropped, which lets the result be compared directly with the key colour.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  // Borrowed, not owned: the bitmap behind these bits must stay alive until the scan is over.
  const BYTE* bits_;
  int w_, h_;
};

// Scans a piece: `along` is the direction of the margins (x for the
// caption and the bottom piece, y for the side pieces), `across` the rows
// or columns counted from the window's outer edge.
void ScanTransparentPixels(const Pixels& px, int kind, KTSkinFramePiece& piece, COLORREF key) {
  const bool rows = kind == kCaptionPiece || kind == kBottomPiece;
  const int alongLength = rows ? px.width() : px.height();
  const int acrossLength = rows ? px.height() : px.width();
  // Clamping keeps both margins inside the bitmap, so a margin larger than the picture cannot make
  // the scan read outside the pixels.
  const int nearMargin = std::clamp<int>(rows ? piece.margins.left : piece.margins.top, 0, alongLength);
  const int farMargin = std::clamp<int>(rows ? piece.margins.right : piece.margins.bottom, 0, alongLength);
  const int farStart = alongLength - farMargin;
  bool allTransparent = true;
  for (int i = 0; i < acrossLength; ++i) {
    // Line i counted from the outer edge: top rows for the caption, bottom
    // rows for the bottom piece, left columns for the left piece, right
    // columns for the right piece.
    const int line = (kind == kBottomPiece || kind == kRightPiece) ? acrossLength - 1 - i : i;
    auto at = [&](int a) { return rows ? px.At(a, line) : px.At(line, a); };
    auto add = [&](HRGN& region, int from, int to) {
      if (rows)
        AddRect(region, from, line, to, line + 1);
      else
        AddRect(region, line, from, line + 1, to);
    };
    // In the near margin just the run touching the end of the line is taken; the first opaque
    // pixel stops it, and key-coloured pixels further in stay part of the window.
    int run = 0;
    while (run < nearMargin && at(run) == key) ++run;
    add(piece.nearRegion, 0, run);
    // The far margin collects every run of key pixels, not just the outermost. Positions are
    // stored relative to farStart so they can be placed for any window size: with length 100 and
    // margin 35, a run at 90 to 100 is kept as 25 to 35, and a 400 wide window puts it at 365 + 25
    // = 390.
    for (int a = farStart; a < alongLength;) {
      if (at(a) != key) {
        ++a;
        continue;
      }
      int end = a;
      while (end < alongLength && at(end) == key) ++end;
      add(piece.farRegion, a - farStart, end - farStart);
      a = end;
    }
    // Counts the unbroken series of lines, from the outer edge inwards, whose stretch between the
    // margins is entirely key colour. The first line with another colour there ends the count for
    // good, so a single rectangle can later cut the whole strip.
    if (allTransparent) {
      for (int a = nearMargin; a < farStart && allTransparent; ++a)
        if (at(a) != key) allTransparent = false;
      if (allTransparent) ++piece.transparentCount;
    }
  }
}

// Adds a copy of `region` moved by (dx, dy) to `out`.
void CutAway(HRGN out, HRGN region, int dx, int dy) {
  if (!region) return;
  // The stored region may serve other windows through the cache, so a copy is moved instead.
  // CombineRgn needs an existing destination, hence the empty region made first.
  HRGN moved = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(moved, region, nullptr, RGN_COPY);
  OffsetRgn(moved, dx, dy);
  CombineRgn(out, out, moved, RGN_DIFF);
  DeleteObject(moved);
}

void CutRect(HRGN out, int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  HRGN rect = CreateRectRgn(l, t, r, b);
  CombineRgn(out, out, rect, RGN_DIFF);
  DeleteObject(rect);
}

}  // namespace

// The record owns its region handles, so dropping it from the cache or deleting an uncached one
// releases them.
FRAMEREGION::~FRAMEREGION() {
  for (KTSkinFramePiece& piece : pieces) {
    if (piece.nearRegion) DeleteObject(piece.nearRegion);
    if (piece.farRegion) DeleteObject(piece.farRegion);
  }
}

// Draws the first frame of a part's image, stretched to the wanted size, into a new 32-bit bitmap
// that the caller must delete. On entry extent.cx may force the width of a horizontal part, with 0
// meaning the image's own; on success extent holds the bitmap's size. Null means there is nothing
// to scan.
HBITMAP CKTSkinManagerSchema::RenderFramePart(CKTSkinObjectFrame* frame, int part, BOOL vertical, int size,
                                              RECT& margins, COLORREF& key, SIZE& extent) {
  CKTSkinManagerClass* window = m_pManager ? m_pManager->GetSkinClass(frame, "WINDOW") : GetSkinClass("WINDOW");
  if (!window || size <= 0) return nullptr;
  const CString file = window->GetThemeString(part, 1, TMT_IMAGEFILE, "");
  CKTSkinImage* image = file.IsEmpty() ? nullptr : window->GetImage(file);
  const int count = window->GetThemeInt(part, 1, TMT_IMAGECOUNT, 1);
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0 || count < 1) return nullptr;
  // The image holds its state frames stacked vertically, so one frame is the height divided by the
  // count.
  const int frameHeight = image->GetHeight() / count;
  if (frameHeight <= 0) return nullptr;
  const int w = vertical ? size : (extent.cx > 0 ? extent.cx : image->GetWidth());
  const int h = vertical ? frameHeight : size;
  key = kMagenta;
  if (window->GetThemeBool(part, 1, TMT_TRANSPARENT, FALSE) && !image->IsAlphaImage())
    key = window->GetThemeColor(part, 1, TMT_TRANSPARENTCOLOR, kMagenta);
  margins = window->GetThemeRect(part, 1, TMT_SIZINGMARGINS, RECT{0, 0, 0, 0});
  // Top and bottom margins may not overlap within a frame: with a frame of 30, a top of 20 and a
  // bottom of 15, the bottom becomes 10.
  margins.bottom = std::min<LONG>(margins.bottom, std::max<LONG>(0, frameHeight - margins.top));
  LPBYTE bits = nullptr;
  HBITMAP bitmap = CreateBitmap32(nullptr, w, h, &bits);
  if (!bitmap) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  CDC* pDC = CDC::FromHandle(dc);
  // The background is filled with the same key the scan looks for, so pixels the image leaves
  // undrawn count as transparent.
  pDC->FillSolidRect(0, 0, w, h, key);
  const RECT dest = {0, 0, w, h};
  const RECT src = {0, 0, image->GetWidth(), frameHeight};
  image->DrawImage(pDC, dest, src, margins, key == kMagenta ? (COLORREF)-1 : key, ktSkinSizingStretch, FALSE);
  // GDI may batch drawing calls; the flush makes sure the pixels are complete before the caller
  // reads them straight from memory.
  GdiFlush();
  SelectObject(dc, old);
  DeleteDC(dc);
  extent = SIZE{w, h};
  return bitmap;
}

// Returns the cached record for this border geometry or builds one. Height plays no part, as the
// far regions are placed later. The cache owns a kept record; one marked uncached belongs to the
// caller. Null means the caption could not be rendered.
FRAMEREGION* CKTSkinManagerSchema::GetFrameRegion(CKTSkinObjectFrame* frame, int W, int H) {
  (void)H;
  const CRect& B = frame->GetBorders();
  const BOOL tool = (GetWindowLongA(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  for (const auto& cached : m_arrFrameRegions) {
    if (cached->topBorder != B.top || cached->borderWidth != B.left || cached->toolWindow != tool) continue;
    const RECT& m = cached->pieces[kCaptionPiece].margins;
    // A matching record still fails a window too narrow for both caption margins; that window gets
    // its own uncached record below.
    if (W >= m.left + m.right) return cached.get();
  }
  auto record = std::make_unique<FRAMEREGION>();
  record->topBorder = B.top;
  record->borderWidth = B.left;
  record->toolWindow = tool;

  auto scan = [&](int kind, int part, BOOL vertical, int size, LONG forcedWidth) -> bool {
    KTSkinFramePiece& piece = record->pieces[kind];
    COLORREF key = kMagenta;
    SIZE extent = {forcedWidth, 0};
    HBITMAP bitmap = RenderFramePart(frame, part, vertical, size, piece.margins, key, extent);
    if (!bitmap) return false;
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof bm, &bm);
    if (bm.bmBits) ScanTransparentPixels(Pixels((const BYTE*)bm.bmBits, extent.cx, extent.cy), kind, piece, key);
    DeleteObject(bitmap);
    return true;
  };

  // The caption decides whether the record can be kept.
  RECT captionMargins = {};
  {
    COLORREF key;
    SIZE extent = {0, 0};
    HBITMAP probe = RenderFramePart(frame, tool ? WP_SMALLCAPTION : WP_CAPTION, FALSE, B.top, captionMargins, key,
                                    extent);
    if (!probe) return nullptr;
    DeleteObject(probe);
  }
  LONG captionWidth = 0;
  if (W < captionMargins.left + captionMargins.right) {
    record->uncached = TRUE;
    captionWidth = W;
  }
  scan(kCaptionPiece, tool ? WP_SMALLCAPTION : WP_CAPTION, FALSE, B.top, captionWidth);
  if (record->uncached) {
    RECT& m = record->pieces[kCaptionPiece].margins;
    // Both margins shrink in proportion and add up to exactly W: margins 40 and 60 in a width of
    // 50 become 20 and 30.
    const int left = MulDiv(W, captionMargins.left, captionMargins.left + captionMargins.right);
    m.left = left;
    m.right = W - left;
    // Scan again with the scaled margins over the window's width.
    KTSkinFramePiece& piece = record->pieces[kCaptionPiece];
    // The scan adds to whatever the piece holds, so the regions and count of the first pass must
    // be cleared before the second.
    if (piece.nearRegion) DeleteObject(piece.nearRegion);
    if (piece.farRegion) DeleteObject(piece.farRegion);
    piece.nearRegion = piece.farRegion = nullptr;
    piece.transparentCount = 0;
    COLORREF key = kMagenta;
    SIZE extent = {W, 0};
    RECT ignored;
    // The part's own margins go to a throwaway variable, because writing them to the piece would
    // undo the scaling.
    HBITMAP bitmap = RenderFramePart(frame, tool ? WP_SMALLCAPTION : WP_CAPTION, FALSE, B.top, ignored, key, extent);
    if (bitmap) {
      BITMAP bm = {};
      GetObjectA(bitmap, sizeof bm, &bm);
      if (bm.bmBits) ScanTransparentPixels(Pixels((const BYTE*)bm.bmBits, extent.cx, extent.cy), kCaptionPiece, piece, key);
      DeleteObject(bitmap);
    }
  }
  scan(kLeftPiece, tool ? WP_SMALLFRAMELEFT : WP_FRAMELEFT, TRUE, B.left, 0);
  scan(kRightPiece, tool ? WP_SMALLFRAMERIGHT : WP_FRAMERIGHT, TRUE, B.left, 0);
  scan(kBottomPiece, tool ? WP_SMALLFRAMEBOTTOM : WP_FRAMEBOTTOM, FALSE, B.left, 0);

  FRAMEREGION* result = record.get();
  if (!record->uncached) {
    m_arrFrameRegions.push_back(std::move(record));
  } else {
    record.release();  // CalcFrameRegion deletes it
  }
  return result;
}

// Builds a new region on each call: the full window rectangle less the transparent pixels of the
// four pieces. Without a frame record the plain rectangle is returned.
HRGN CKTSkinManagerSchema::CalcFrameRegion(CKTSkinObjectFrame* frame, int W, int H) {
  const HWND hwnd = frame->m_hWnd;
  const DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE), ex = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
  if ((style & WS_MAXIMIZE) && !(style & WS_CHILD)) {
    int b = frame->GetBorders().left;
    if (ex & WS_EX_CLIENTEDGE) b -= 2;
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    // A maximized window whose width differs from the work area is trimmed by its border on each
    // side: W = 1928 and b = 4 keep 4 to 1924.
    if (W != mi.rcWork.right - mi.rcWork.left) return CreateRectRgn(b, b, W - b, H - b);
    return CreateRectRgn(b, b, W + 2 * b, H + 2 * b);
  }
  HRGN region = CreateRectRgn(0, 0, W, H);
  FRAMEREGION* p = GetFrameRegion(frame, W, H);
  if (!p) return region;
  const int t = p->topBorder, w = p->borderWidth;
  const KTSkinFramePiece& caption = p->pieces[kCaptionPiece];
  CutAway(region, caption.nearRegion, 0, 0);
  CutAway(region, caption.farRegion, W - caption.margins.right, 0);
  // For a scaled narrow caption the margins meet, so this rectangle is empty and is skipped.
  CutRect(region, caption.margins.left, 0, W - caption.margins.right, caption.transparentCount);
  const KTSkinFramePiece& bottom = p->pieces[kBottomPiece];
  CutAway(region, bottom.nearRegion, 0, H - w);
  CutAway(region, bottom.farRegion, W - bottom.margins.right, H - w);
  CutRect(region, bottom.margins.left, H - bottom.transparentCount, W - bottom.margins.right, H);
  const KTSkinFramePiece& left = p->pieces[kLeftPiece];
  CutAway(region, left.nearRegion, 0, t);
  CutAway(region, left.farRegion, 0, H - left.margins.bottom - w);
  // Side pieces run from below the caption to above the bottom piece. With t = 30, w = 4, H = 300
  // and margins of 10, the middle strip spans 40 to 286.
  CutRect(region, 0, left.margins.top + t, left.transparentCount, H - left.margins.bottom - w);
  const KTSkinFramePiece& right = p->pieces[kRightPiece];
  CutAway(region, right.nearRegion, W - w, t);
  CutAway(region, right.farRegion, W - w, H - right.margins.bottom - w);
  CutRect(region, W - right.transparentCount, right.margins.top + t, W, H - right.margins.bottom - w);
  // An uncached record has no other owner, and it can go now because the result holds none of its
  // handles.
  if (p->uncached) delete p;
  return region;
}
