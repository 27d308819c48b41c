/*
 * Keeps device contexts: selected objects and modes held in a DcState, over a surface with an
 * origin and clip parts. An API call usually turns its HDC into a DcLock, which locks the DC,
 * readies the pixels as the stated use requires and calls the owner; a few management functions
 * lock the DC directly and skip those steps. A memory DC takes its surface and size from its
 * bitmap, so code that changes the bitmap must call SetDcSurfaceFromBitmap afterwards. A zero-fill
 * may be pending in owedClear, and it has to be paid or settled before the DC moves to another
 * surface.
 */
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <utility>

#include "platform/base/codepage.h"
#include "platform/gdi/bitmap_view.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_dc.h"
#include "platform/gdi/printer_dc_internal.h"

namespace platform {

namespace {

// The one-pixel monochrome bitmap every new memory DC starts with.
std::shared_ptr<BitmapObj> DefaultBitmap() {
  // Built once, on first use, and held through a pointer that is never deleted, so the bitmap
  // still exists while other statics are destroyed at exit.
  static std::shared_ptr<BitmapObj>* b = [] {
    auto* p = new std::shared_ptr<BitmapObj>(std::make_shared<BitmapObj>());
    (*p)->surf = NewSurface(1, 1, 1, 2);
    (*p)->stock = true;
    // Registered like other objects, because SelectObject hands its handle back when a first real
    // bitmap replaces it.
    AddObject(*p);
    return p;
  }();
  return *b;
}

// Computes a * b / c in 64 bits, rounding halves away from zero: the sign is taken off, half the
// divisor added, and the sign put back. 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3.
int MulDivRound(long long a, long long b, long long c) {
  // A zero divisor returns `a` unscaled, so a zero extent in the DC's state cannot cause a
  // division by zero.
  if (c == 0) return (int)a;
  long long n = a * b;
  bool neg = (n < 0) != (c < 0);
  n = n < 0 ? -n : n;
  c = c < 0 ? -c : c;
  long long r = (n + c / 2) / c;
  return (int)(neg ? -r : r);
}

// Counts one more selection of the object; ObjectDeselected is the counterpart, and the two have
// to stay paired.
void Select(GdiObject* o) {
  if (o) o->selected.fetch_add(1);
}

}  // namespace

namespace {

// Narrows `box` to a clip part moved by the origin when the part is one
// rectangle or empty; false when it has more shapes than one rectangle.
bool NarrowToRect(RECT& box, const std::optional<Region>& part, POINT origin) {
  // An absent part puts no limit on the box, unlike a region that is present but empty, which
  // leaves nothing.
  if (!part) return true;
  switch (part->Kind()) {
    case NULLREGION:
      // Later parts can't reopen this box: max on the left and min on the right keep left >=
      // right.
      box = RECT{0, 0, 0, 0};
      return true;
    case SIMPLEREGION: {
      const RECT r = part->Bounds();
      // The part is in device coordinates and the box in surface coordinates, hence the origin.
      // Parts that don't meet leave an inverted box, which the caller has to check for.
      box.left = std::max(box.left, r.left + origin.x);
      box.top = std::max(box.top, r.top + origin.y);
      box.right = std::min(box.right, r.right + origin.x);
      box.bottom = std::min(box.bottom, r.bottom + origin.y);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Intersects the surface bounds with the three optional parts. With a surface 100 wide, an origin
// at x = 10 and a clip from 20 to 50, the box runs from 30 to 60.
bool DcObj::ClipSurfaceRect(RECT* box) const {
  *box = RECT{0, 0, 0, 0};
  // Without a surface the answer is known, nothing may be drawn, so this is true with an empty box
  // and not a failure.
  if (!surf) return true;
  RECT r{0, 0, surf->width, surf->height};
  if (!NarrowToRect(r, vis, origin) || !NarrowToRect(r, st.clip, origin) || !NarrowToRect(r, st.meta, origin))
    return false;
  // Inverted or empty results are dropped here, leaving the zero rectangle set at the start.
  if (r.left < r.right && r.top < r.bottom) *box = r;
  return true;
}

Region DcObj::ClipSurface() const {
  Region r;
  if (!surf) return r;
  // Usually every part is a rectangle: their common part, at once.
  RECT box;
  if (ClipSurfaceRect(&box)) {
    if (box.left < box.right && box.top < box.bottom) r.SetRect(box);
    return r;
  }
  // Some part has several shapes, so the full region is built, starting from the surface bounds
  // and shifting the parts by the origin.
  r.SetRect(RECT{0, 0, surf->width, surf->height});
  if (vis) r.IntersectWith(*vis, origin.x, origin.y);
  if (st.clip) r.IntersectWith(*st.clip, origin.x, origin.y);
  if (st.meta) r.IntersectWith(*st.meta, origin.x, origin.y);
  return r;
}

// Takes off the window origin, scales by viewport over window extent, adds the viewport origin and
// mirrors last. MM_TEXT skips the scaling and ignores the extents.
POINT DcObj::ToDevice(POINT p) const {
  POINT d;
  if (st.mapMode == MM_TEXT) {
    d.x = p.x - st.winOrg.x + st.vpOrg.x;
    d.y = p.y - st.winOrg.y + st.vpOrg.y;
  } else {
    d.x = MulDivRound(p.x - st.winOrg.x, st.vpExt.cx, st.winExt.cx) + st.vpOrg.x;
    d.y = MulDivRound(p.y - st.winOrg.y, st.vpExt.cy, st.winExt.cy) + st.vpOrg.y;
  }
  // Pixels are numbered 0 to devWidth - 1, so in a mirrored DC 100 wide, pixel 0 becomes 99.
  if (Mirrored()) d.x = devWidth - 1 - d.x;
  return d;
}

// An edge lies between pixels, so mirroring has to give W - x where a pixel gives W - 1 - x. At
// width 100 the edges 10 and 30 become 90 and 70, and the rectangle keeps its width of 20;
// ToDevice alone would shift it by one pixel.
POINT DcObj::ToDeviceEdge(POINT p) const {
  POINT d = ToDevice(p);
  if (Mirrored()) d.x += 1;
  return d;
}

// Undoes the steps of ToDevice in reverse order, so the mirroring comes off first. In scaled modes
// both directions round, and a round trip need not return the exact starting point.
POINT DcObj::ToLogical(POINT d) const {
  if (Mirrored()) d.x = devWidth - 1 - d.x;
  POINT p;
  if (st.mapMode == MM_TEXT) {
    p.x = d.x - st.vpOrg.x + st.winOrg.x;
    p.y = d.y - st.vpOrg.y + st.winOrg.y;
  } else {
    p.x = MulDivRound(d.x - st.vpOrg.x, st.winExt.cx, st.vpExt.cx) + st.winOrg.x;
    p.y = MulDivRound(d.y - st.vpOrg.y, st.winExt.cy, st.vpExt.cy) + st.winOrg.y;
  }
  return p;
}

// Mirroring or extents of opposite sign swap the edges, so they are sorted again to keep left <=
// right and top <= bottom.
RECT DcObj::ToDeviceRect(const RECT& r) const {
  POINT a = ToDeviceEdge(POINT{r.left, r.top}), b = ToDeviceEdge(POINT{r.right, r.bottom});
  RECT o{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return o;
}

// Scales a length, so origins and mirroring play no part and a scaled result loses its sign. In
// MM_TEXT the value comes back untouched, sign included.
int DcObj::ScaleX(int v) const {
  if (st.mapMode == MM_TEXT) return v;
  return std::abs(MulDivRound(v, st.vpExt.cx, st.winExt.cx));
}
int DcObj::ScaleY(int v) const {
  if (st.mapMode == MM_TEXT) return v;
  return std::abs(MulDivRound(v, st.vpExt.cy, st.winExt.cy));
}

// Callers must test the lock before using it: for a handle that isn't a DC the last error is set
// and dc_ stays null.
DcLock::DcLock(HDC h, Use use) : h_(h) {
  auto o = FindObject(h);
  if (!o || (o->type != OBJ_DC && o->type != OBJ_MEMDC)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return;
  }
  dc_ = std::static_pointer_cast<DcObj>(std::move(o));
  // The mutex is recursive, so a call holding the lock may call another that locks the same DC.
  // guard_ is declared after dc_ and is therefore destroyed first, unlocking the mutex while the
  // DC still exists.
  guard_ = std::unique_lock<std::recursive_mutex>(dc_->lock);
  // kState leaves the debt standing because no pixels are used, and kCover leaves it for
  // SettleOwedClear; the other uses pay it now.
  if (dc_->owedClear && use != kState && use != kCover) PayOwedClear(*dc_);
  if (dc_->vectorPage && (use == kDraw || use == kCover)) RasterizeVectorPage(*dc_);
  // Prepare runs for state-only calls too, since the owner may have to bring the DC's state up to
  // date; WillDraw runs only when pixels or vector output are about to change.
  if (dc_->owner) {
    dc_->owner->Prepare(h);
    if (use != kState) dc_->owner->WillDraw(h);
  }
}

// Runs before the members are destroyed, so the owner hears of the drawing with the DC still
// locked. An empty touched_ means nothing was reported and the owner isn't called.
DcLock::~DcLock() {
  if (dc_ && dc_->owner && touched_.left < touched_.right && touched_.top < touched_.bottom)
    dc_->owner->Drawn(h_, touched_);
}

// Prepare isn't repeated here, because the constructor has already called it whatever the use.
void DcLock::ReadyToDraw() {
  if (!dc_) return;
  if (dc_->owedClear) PayOwedClear(*dc_);
  if (dc_->vectorPage) RasterizeVectorPage(*dc_);
  if (dc_->owner) dc_->owner->WillDraw(h_);
}

void DcLock::Touch(const RECT& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  // The first rectangle replaces the empty start value. Merging it with {0, 0, 0, 0} would stretch
  // 50 to 60 into 0 to 60.
  if (touched_.left >= touched_.right) {
    touched_ = r;
    return;
  }
  touched_.left = std::min(touched_.left, r.left);
  touched_.top = std::min(touched_.top, r.top);
  touched_.right = std::max(touched_.right, r.right);
  touched_.bottom = std::max(touched_.bottom, r.bottom);
}

// Call this after st.bitmap has changed but while dc.surf still names the old surface, since the
// owed clear is paid there first. DCs of other types keep the surface they were made with.
void SetDcSurfaceFromBitmap(DcObj& dc) {
  if (dc.type != OBJ_MEMDC) return;
  // The owed pixels belong to the surface the DC leaves.
  PayOwedClear(dc);
  dc.surf = dc.st.bitmap ? dc.st.bitmap->surf : nullptr;
  dc.devWidth = dc.surf ? dc.surf->width : 0;
  dc.devHeight = dc.surf ? dc.surf->height : 0;
}

void PayOwedClear(DcObj& dc) {
  if (!dc.owedClear) return;
  const RECT owed = *dc.owedClear;
  // The debt is dropped before the surface is checked, so it is gone even when there are no 32-bit
  // pixels to clear.
  dc.owedClear.reset();
  Surface* s = dc.surf.get();
  if (!s || !s->bits || s->bpp != 32) return;
  const int x0 = std::max(0, (int)owed.left), x1 = std::min(s->width, (int)owed.right);
  const int y0 = std::max(0, (int)owed.top), y1 = std::min(s->height, (int)owed.bottom);
  // A negative width would turn into a huge size_t in memset. An empty height needs no test, as
  // the loop then doesn't run.
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) memset(s->Row(y) + (size_t)x0 * 4, 0, (size_t)(x1 - x0) * 4);
}

void SettleOwedClear(DcObj& dc, const RECT& filled, const Region& clip) {
  if (!dc.owedClear) return;
  // Only a clip of one rectangle is looked at; any other pays.
  SettleOwedClear(dc, filled, clip.Kind() == SIMPLEREGION ? clip.Bounds() : RECT{0, 0, 0, 0});
}

// Both the fill and the clip box must contain the whole owed area. With 0 to 100 owed, a fill of 0
// to 200 through a clip of 0 to 50 leaves pixels unreached, so the clear is paid.
void SettleOwedClear(DcObj& dc, const RECT& filled, const RECT& bounds) {
  if (!dc.owedClear) return;
  const RECT& owed = *dc.owedClear;
  const bool covered = bounds.left < bounds.right && bounds.top < bounds.bottom && filled.left <= owed.left &&
                       filled.top <= owed.top && filled.right >= owed.right && filled.bottom >= owed.bottom &&
                       bounds.left <= owed.left && bounds.top <= owed.top && bounds.right >= owed.right &&
                       bounds.bottom >= owed.bottom;
  if (covered)
    dc.owedClear.reset();
  else
    PayOwedClear(dc);
}

// Records a clear to be done later and returns false when this DC can't hold one: it must be a
// memory DC over 32-bit pixels. The lock is kState so that taking it doesn't pay a debt already
// there.
bool OweClear(HDC hdc, const RECT& rc) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || dc->type != OBJ_MEMDC || !dc->surf || !dc->surf->bits || dc->surf->bpp != 32) return false;
  // There is room for one rectangle, so an earlier debt is paid before the new one replaces it.
  PayOwedClear(*dc);
  const RECT owed{std::max(0, (int)rc.left), std::max(0, (int)rc.top), std::min(dc->surf->width, (int)rc.right),
                  std::min(dc->surf->height, (int)rc.bottom)};
  // An area wholly outside the surface records nothing yet still succeeds, as there is nothing to
  // clear.
  if (owed.left < owed.right && owed.top < owed.bottom) dc->owedClear = owed;
  return true;
}

// A pen flagged dcPen takes its colour from the DC's state, so SetDCPenColor changes it without a
// new selection. Without a pen, as after DeleteDC resets the state, the result is 0.
COLORREF PenColor(const DcObj& dc) {
  if (!dc.st.pen) return 0;
  return dc.st.pen->dcPen ? dc.st.dcPenColor : dc.st.pen->color;
}
COLORREF BrushColor(const DcObj& dc) {
  if (!dc.st.brush) return 0;
  return dc.st.brush->dcBrush ? dc.st.dcBrushColor : dc.st.brush->color;
}

namespace {

// Makes a DC with the stock objects but no surface, bitmap or handle; the caller supplies those.
// The pen, brush and font are counted as selected here, to match ReleaseState; palettes are not
// counted.
std::shared_ptr<DcObj> NewDc(int type) {
  auto dc = std::make_shared<DcObj>(type);
  dc->st.pen = std::static_pointer_cast<PenObj>(StockObject(BLACK_PEN));
  dc->st.brush = std::static_pointer_cast<BrushObj>(StockObject(WHITE_BRUSH));
  dc->st.font = std::static_pointer_cast<FontObj>(StockObject(SYSTEM_FONT));
  dc->st.palette = std::static_pointer_cast<PaletteObj>(StockObject(DEFAULT_PALETTE));
  Select(dc->st.pen.get());
  Select(dc->st.brush.get());
  Select(dc->st.font.get());
  return dc;
}

// Gives up the selections of a state but leaves its pointers in place, so the caller must
// overwrite the state afterwards.
void ReleaseState(DcState& st, DcObj* dc) {
  ObjectDeselected(st.pen);
  ObjectDeselected(st.brush);
  ObjectDeselected(st.font);
  // The stock bitmap is shared by many memory DCs and so is never tied to one of them.
  if (st.bitmap && !st.bitmap->stock) {
    HDC expect = reinterpret_cast<HDC>(dc->handle);
    // The tie is cut only if it still names this DC; one that names another DC is left alone.
    st.bitmap->dc.compare_exchange_strong(expect, nullptr);
    ObjectDeselected(st.bitmap);
  }
}

void AcquireState(DcState& st, DcObj* dc) {
  Select(st.pen.get());
  Select(st.brush.get());
  Select(st.font.get());
  if (st.bitmap && !st.bitmap->stock) {
    st.bitmap->dc = reinterpret_cast<HDC>(dc->handle);
    Select(st.bitmap.get());
  }
}

}  // namespace

// `owner` is kept as a plain pointer and must outlive the DC's use; null means no callbacks. The
// fields are filled in before AddObject, so nobody can find a half-built DC by its handle.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, int width, int height, DcOwner* owner) {
  auto dc = NewDc(OBJ_DC);
  dc->surf = std::move(surface);
  dc->origin = origin;
  dc->devWidth = width;
  dc->devHeight = height;
  dc->owner = owner;
  return reinterpret_cast<HDC>(AddObject(dc));
}

// Takes the mutex directly and not through DcLock, so moving the DC doesn't call its owner.
void SetDcOrigin(HDC h, POINT origin, int width, int height) {
  auto dc = FindAs<DcObj>(h);
  if (!dc) return;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  dc->origin = origin;
  dc->devWidth = width;
  dc->devHeight = height;
}

// If the handle yields no region, the limit is removed and the DC is bounded by its surface and
// its other clip parts.
void SetDcVisibleRegion(HDC h, HRGN rgn) {
  auto dc = FindAs<DcObj>(h);
  if (!dc) return;
  auto r = FindAs<RegionObj>(rgn);
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (r)
    dc->vis = r->rgn;
  else
    dc->vis.reset();
}

POINT GetDcOrigin(HDC h) {
  auto dc = FindAs<DcObj>(h);
  if (!dc) return POINT{0, 0};
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  return dc->origin;
}

}  // namespace platform

using platform::DcLock;

// The reference DC is only checked for being valid; nothing is taken from it, and null is
// accepted.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc) {
    DcLock ref(hdc, DcLock::kState);
    if (!ref) return nullptr;
  }
  auto dc = platform::NewDc(OBJ_MEMDC);
  dc->st.bitmap = platform::DefaultBitmap();
  HDC h = reinterpret_cast<HDC>(platform::AddObject(dc));
  // Gives the DC the 1 x 1 surface of the default bitmap, so drawing stays within one pixel until
  // a real bitmap is selected.
  platform::SetDcSurfaceFromBitmap(*dc);
  return h;
}

namespace {

bool IsDisplayName(const char* s) {
  if (!s) return false;
  if (!strcasecmp(s, "DISPLAY")) return true;
  // Compares the first 11 characters only, so names with a number after the prefix, such as
  // \\.\DISPLAY1, match too.
  return !strncasecmp(s, "\\\\.\\DISPLAY", 11);
}

HDC CreateDisplayDc() {
  auto surf = platform::ScreenSurface();
  HDC h = platform::CreateSurfaceDC(surf, POINT{0, 0}, surf->width, surf->height, nullptr);
  // The flag makes GetDeviceCaps ask for the current screen size and not use the one stored at
  // creation.
  if (auto dc = platform::FindAs<platform::DcObj>(h)) dc->display = true;
  return h;
}

}  // namespace

// The driver name decides; the device name is tested as a display only when the driver is null. A
// non-display driver with a display device therefore goes on to the printer look-up.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
  if (IsDisplayName(driver) || (!driver && IsDisplayName(device))) return CreateDisplayDc();
  // A printer by its name, alone or after the spooler's driver name.
  const char* name = device && *device ? device : driver;
  if (HDC printer = name ? platform::CreatePrinterDc(name) : nullptr) return printer;
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const void* dm) {
  std::string d = driver ? platform::Utf16ToGbk(driver) : std::string();
  std::string v = device ? platform::Utf16ToGbk(device) : std::string();
  (void)port;
  // Null has to stay null and not become an empty string, because CreateDCA chooses its path by
  // it.
  return CreateDCA(driver ? d.c_str() : nullptr, device ? v.c_str() : nullptr, nullptr, dm);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* dm) {
  return CreateDCA(driver, device, port, dm);
}

// The order matters: the owed clear is paid while the surface is still attached, because the
// bitmap may live on, and the selections are released before the state holding them is replaced.
BOOL DeleteDC(HDC hdc) {
  auto dc = platform::FindAs<platform::DcObj>(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::recursive_mutex> g(dc->lock);
    platform::PayOwedClear(*dc);
    platform::ReleaseState(dc->st, dc.get());
    dc->st = platform::DcState();
    dc->saved.clear();
    dc->surf.reset();
    // An open document is cancelled while the DC still holds its printer.
    if (dc->printer && dc->inDocument) dc->printer->CancelDocument();
    dc->printer.reset();
  }
  // The handle goes after the mutex is released; the local shared_ptr has kept the object, and so
  // the mutex, alive until here.
  platform::RemoveObject(hdc);
  return TRUE;
}

// Returns the new level, counted from 1, so 0 is free to mean failure. The saved copy holds its
// objects by shared_ptr without counting them as selected; RestoreDC counts them when they come
// back.
int SaveDC(HDC hdc) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int n) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  int size = (int)dc->saved.size();
  // Negative values count back from the newest level: with three saved, -1 gives 3 and -3 gives 1.
  // Zero is always refused, as it falls outside the range or lands above the top.
  int target = n < 0 ? size + n + 1 : n;  // the level to restore
  if (target < 1 || target > size) return FALSE;
  // Copied out first, because the resize below destroys this level together with the newer ones.
  platform::DcState st = dc->saved[target - 1];
  dc->saved.resize(target - 1);
  // The restored objects are counted before the current ones are released, so a pen, brush or font
  // in both states never drops to no selections in between.
  platform::AcquireState(st, dc.operator->());
  platform::ReleaseState(dc->st, dc.operator->());
  dc->st = std::move(st);
  platform::SetDcSurfaceFromBitmap(*dc);
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  using namespace platform;
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return nullptr;
  // The font, pen or brush already selected (a caption measured in the
  // font its bar painted with, a shape drawn with the pen the last one
  // left): nothing changes, and the handle needs no look-up. A selected
  // object's handle stays valid while it is selected, even when deleted
  // meanwhile.
  if (h && ((dc->st.font && dc->st.font->handle == h) || (dc->st.pen && dc->st.pen->handle == h) ||
            (dc->st.brush && dc->st.brush->handle == h)))
    return h;
  auto obj = FindObject(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto swap = [&](auto& slot, auto newObj) -> HGDIOBJ {
    // The new object is counted before the old one is let go, and the old handle is read before
    // ObjectDeselected runs.
    Select(newObj.get());
    auto old = std::exchange(slot, std::move(newObj));
    HGDIOBJ oh = old ? old->handle : nullptr;
    ObjectDeselected(old);
    return oh;
  };
  switch (obj->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return swap(dc->st.pen, std::static_pointer_cast<PenObj>(std::move(obj)));
    case OBJ_BRUSH:
      return swap(dc->st.brush, std::static_pointer_cast<BrushObj>(std::move(obj)));
    case OBJ_FONT:
      return swap(dc->st.font, std::static_pointer_cast<FontObj>(std::move(obj)));
    case OBJ_REGION: {
      auto r = std::static_pointer_cast<RegionObj>(obj);
      // A region is not held as a selected object: it becomes the clip, and the result is the kind
      // of the effective clip. A clip wholly off the surface gives NULLREGION.
      dc->st.clip = r->rgn;
      Region eff = dc->ClipSurface();
      return reinterpret_cast<HGDIOBJ>((intptr_t)eff.Kind());
    }
    case OBJ_BITMAP: {
      if (dc->type != OBJ_MEMDC) return nullptr;
      auto b = std::static_pointer_cast<BitmapObj>(std::move(obj));
      // Must come before the claim below, which succeeds only for a bitmap tied to no DC and would
      // refuse one already tied to this DC.
      if (b == dc->st.bitmap) return h;
      if (!b->stock) {
        HDC expect = nullptr;
        // Test and claim are one atomic step, so two DCs selecting the same bitmap at once can't
        // both get it.
        if (!b->dc.compare_exchange_strong(expect, hdc)) return nullptr;  // selected elsewhere
      }
      Select(b.get());
      auto old = std::exchange(dc->st.bitmap, std::move(b));
      if (old && !old->stock) {
        HDC expect = hdc;
        old->dc.compare_exchange_strong(expect, nullptr);
      }
      ObjectDeselected(old);
      SetDcSurfaceFromBitmap(*dc);
      return old ? old->handle : nullptr;
    }
    case OBJ_PAL: {
      auto p = std::static_pointer_cast<PaletteObj>(obj);
      auto old = dc->st.palette;
      dc->st.palette = p;
      return old ? old->handle : nullptr;
    }
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return dc->st.pen ? dc->st.pen->handle : nullptr;
    case OBJ_BRUSH:
      return dc->st.brush ? dc->st.brush->handle : nullptr;
    case OBJ_FONT:
      return dc->st.font ? dc->st.font->handle : nullptr;
    case OBJ_BITMAP:
      // Whoever asks for the bitmap may read its bits past this DC.
      PayOwedClear(*dc);
      return dc->st.bitmap ? dc->st.bitmap->handle : nullptr;
    case OBJ_PAL:
      return dc->st.palette ? dc->st.palette->handle : nullptr;
  }
  return nullptr;
}

// Defines a setter that returns the previous value and a getter. Values are stored unchecked,
// unlike in DC_MODE. On a new DC, SetBkColor returns white, the default of bkColor.
#define DC_ATTR(Setter, Getter, Type, field, fail)   \
  Type Setter(HDC hdc, Type v) {                      \
    DcLock dc(hdc, DcLock::kState);                                   \
    if (!dc) return fail;                             \
    Type old = (Type)dc->st.field;                    \
    dc->st.field = v;                                 \
    return old;                                       \
  }                                                   \
  Type Getter(HDC hdc) {                              \
    DcLock dc(hdc, DcLock::kState);                                   \
    if (!dc) return fail;                             \
    return (Type)dc->st.field;                        \
  }

DC_ATTR(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
DC_ATTR(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
DC_ATTR(SetDCBrushColor, GetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
DC_ATTR(SetDCPenColor, GetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
DC_ATTR(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, (int)0x80000000)
DC_ATTR(SetTextAlign, GetTextAlign, UINT, textAlign, GDI_ERROR)

#define DC_MODE(Setter, Getter, field, lo, hi)  \
  int Setter(HDC hdc, int v) {                   \
    DcLock dc(hdc, DcLock::kState);                              \
    if (!dc || v < (lo) || v > (hi)) {           \
      SetLastError(ERROR_INVALID_PARAMETER);     \
      return 0;                                  \
    }                                            \
    int old = dc->st.field;                      \
    dc->st.field = v;                            \
    return old;                                  \
  }                                              \
  int Getter(HDC hdc) {                          \
    DcLock dc(hdc, DcLock::kState);                              \
    return dc ? dc->st.field : 0;                \
  }

DC_MODE(SetBkMode, GetBkMode, bkMode, TRANSPARENT, OPAQUE)
DC_MODE(SetROP2, GetROP2, rop2, R2_BLACK, R2_WHITE)
DC_MODE(SetPolyFillMode, GetPolyFillMode, polyFill, ALTERNATE, WINDING)
DC_MODE(SetStretchBltMode, GetStretchBltMode, stretchMode, BLACKONWHITE, HALFTONE)
DC_MODE(SetArcDirection, GetArcDirection, arcDirection, AD_COUNTERCLOCKWISE, AD_CLOCKWISE)

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return FALSE;
  if (old) *old = dc->st.brushOrg;
  dc->st.brushOrg = POINT{x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !pt) return FALSE;
  *pt = dc->st.brushOrg;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !pt) return FALSE;
  *pt = dc->st.cur;
  return TRUE;
}

DWORD SetLayout(HDC hdc, DWORD layout) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return GDI_ERROR;
  DWORD old = dc->st.layout;
  // The LAYOUT_RTL bit takes effect at the next coordinate conversion; clip regions already set
  // are in device coordinates and aren't converted.
  dc->st.layout = layout;
  return old;
}

DWORD GetLayout(HDC hdc) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return GDI_ERROR;
  return dc->st.layout;
}

BOOL GetDCOrgEx(HDC hdc, LPPOINT pt) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc || !pt) return FALSE;
  *pt = dc->origin;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return 0;
  if (dc->printer) return platform::PrinterDeviceCaps(*dc->printer, index);
  auto screen = platform::ScreenSurface();
  // A memory DC reports the screen's size and not its bitmap's, which may be just 1 x 1.
  int w = dc->type == OBJ_MEMDC ? screen->width : dc->devWidth;
  int h = dc->type == OBJ_MEMDC ? screen->height : dc->devHeight;
  if (dc->display) {
    w = screen->width;
    h = screen->height;
  }
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 dots per inch: w * 25.4 / 96 in whole numbers, with half the divisor added
    // to round. 1920 pixels give 508.
    case HORZSIZE: return (w * 254 + 480) / 960;
    case VERTSIZE: return (h * 254 + 480) / 960;
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL:
      return dc->type == OBJ_MEMDC ? 32 : platform::ScreenColorDepth();
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 511;
    case LINECAPS: return 254;
    case POLYGONALCAPS: return 255;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
             RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspects above: the root of 36 * 36 + 36 * 36 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return 96;
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    // The whole screen, even for a DC that covers a smaller area and reports that through HORZRES.
    case DESKTOPHORZRES: return screen->width;
    case DESKTOPVERTRES: return screen->height;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA;
    case COLORMGMTCAPS: return 0;
  }
  return 0;
}
