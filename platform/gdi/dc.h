// Device contexts: the drawing state over a surface. A DC is a memory DC
// (its surface is the selected bitmap), the display DC, or a DC the window
// manager made over a surface with an origin, a visible region and an owner.
#pragma once

#include <mutex>
#include <optional>

#include "platform/gdi/gdiobj.h"

namespace platform {

class PrinterDevice;
class VectorPage;

struct PathData {
  std::vector<POINT> pts;   // device coordinates
  std::vector<BYTE> types;  // PT_x
};

struct DcState {
  std::shared_ptr<PenObj> pen;
  std::shared_ptr<BrushObj> brush;
  std::shared_ptr<FontObj> font;
  std::shared_ptr<BitmapObj> bitmap;
  std::shared_ptr<PaletteObj> palette;
  COLORREF textColor = 0;
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = 0;
  int charExtra = 0;
  int mapMode = MM_TEXT;
  POINT winOrg{0, 0}, vpOrg{0, 0};
  SIZE winExt{1, 1}, vpExt{1, 1};
  POINT cur{0, 0};  // logical
  POINT brushOrg{0, 0};
  DWORD layout = 0;
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = 0;
  int arcDirection = AD_COUNTERCLOCKWISE;
  std::optional<Region> clip;  // the application's clip region, device coordinates
  std::optional<Region> meta;
  int relAbs = 1;
};

struct DcObj : GdiObject {
  DcObj(int t) : GdiObject(t) {}
  std::recursive_mutex lock;
  DcState st;
  std::vector<DcState> saved;
  std::shared_ptr<Surface> surf;  // null for a memory DC without a bitmap beyond the stock one
  bool display = false;
  POINT origin{0, 0};
  int devWidth = 0, devHeight = 0;  // device size for capabilities and mirroring
  std::optional<Region> vis;        // device coordinates, from the owner
  DcOwner* owner = nullptr;
  // A printer DC: its device, and whether a document and a page are open.
  std::shared_ptr<PrinterDevice> printer;
  bool inDocument = false;
  bool inPage = false;
  // The open page while it is kept as vector operations; `surf` is then a
  // surface of the page's size without bits, and any call that draws on
  // pixels turns the page into a raster first.
  std::shared_ptr<VectorPage> vectorPage;
  // Surface pixels (surface coordinates) owed a zero-fill before anything
  // draws on or reads them: the area of a reused off-screen buffer. An
  // opaque fill that covers them all settles the debt without clearing.
  std::optional<RECT> owedClear;
  // Path state.
  bool pathOpen = false;
  bool pathClosed = false;  // EndPath done, path available
  PathData path;

  // The effective clip in surface coordinates (surface bounds, visible region,
  // application clip, meta region).
  Region ClipSurface() const;
  // The same when it is one rectangle or nothing, without building a
  // region (an empty `box` when nothing may be drawn); false when the clip
  // has more shapes than one rectangle.
  bool ClipSurfaceRect(RECT* box) const;
  // Logical to device and device to logical (device = before the origin).
  POINT ToDevice(POINT p) const;  // pixel position
  POINT ToDeviceEdge(POINT p) const;  // rectangle edge (mirroring maps to W - x)
  POINT ToLogical(POINT p) const;
  RECT ToDeviceRect(const RECT& r) const;  // normalised, edges
  int ScaleX(int v) const;  // a logical width to device units
  int ScaleY(int v) const;
  bool Mirrored() const { return (st.layout & LAYOUT_RTL) != 0; }
  int Width() const { return devWidth; }
};

// Locks a DC for one call: finds it, lets the owner prepare it, and after the
// call reports the touched bounds to the owner. A call that only reads or
// sets the DC's state says so; one that records on a vector page itself
// says that; an opaque fill that settles the owed clear itself (see
// SettleOwedClear) says that; any other call is taken to draw on the
// surface's pixels, and the owed clear is paid before it.
class DcLock {
 public:
  enum Use { kDraw, kState, kVector, kCover };
  explicit DcLock(HDC h, Use use = kDraw);
  ~DcLock();
  explicit operator bool() const { return dc_ != nullptr; }
  DcObj* operator->() const { return dc_.get(); }
  DcObj& operator*() const { return *dc_; }
  // Adds a surface-coordinate rectangle to what the owner is told was drawn.
  void Touch(const RECT& r);
  // A call that took the lock to read the DC's state and goes on to draw
  // on its pixels: does now what a kDraw lock does first (the owed clear
  // paid, a vector page made a raster, the owner told). Cheap when there
  // is nothing to do.
  void ReadyToDraw();
  HDC handle() const { return h_; }

 private:
  HDC h_;
  std::shared_ptr<DcObj> dc_;
  std::unique_lock<std::recursive_mutex> guard_;
  RECT touched_{0, 0, 0, 0};
};

// Memory DCs follow the bitmap selected into them.
void SetDcSurfaceFromBitmap(DcObj& dc);

// Zero-fills the DC's owed clear now, if it has one.
void PayOwedClear(DcObj& dc);
// Before an opaque fill of `filled` (surface coordinates) through `clip`:
// a fill that reaches every owed pixel settles the debt, any other pays it.
void SettleOwedClear(DcObj& dc, const RECT& filled, const Region& clip);
// The same through a clip of one rectangle (empty: nothing may be drawn).
void SettleOwedClear(DcObj& dc, const RECT& filled, const RECT& clipBox);

// The pen and brush colours that take DC_PEN/DC_BRUSH into account.
COLORREF PenColor(const DcObj& dc);
COLORREF BrushColor(const DcObj& dc);

}  // namespace platform
