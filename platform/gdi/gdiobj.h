// The GDI object table: every pen, brush, font, bitmap, region, palette and
// DC lives behind a handle in one process-wide table. Objects are shared
// pointers, so a DC drawing with an object keeps it alive while another
// thread deletes its handle.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/error.h"
#include "platform/gdi/gdidefs.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform {

// Icons and cursors live in the same table under a type of their own that
// GetObjectType does not report and DeleteObject refuses.
constexpr int kObjIcon = 0x4001;

struct GdiObject {
  explicit GdiObject(int t) : type(t) {}
  virtual ~GdiObject() = default;
  const int type;  // OBJ_x
  bool stock = false;
  std::atomic<int> selected{0};         // DCs that have it selected
  std::atomic<bool> deletePending{false};
  // Set once the handle has left the table; a thread's recent look-ups
  // check it before handing the object out again.
  std::atomic<bool> removed{false};
  HGDIOBJ handle = nullptr;
};

struct PenObj : GdiObject {
  explicit PenObj(int t = OBJ_PEN) : GdiObject(t) {}
  DWORD style = PS_SOLID;  // full style word, incl. type, caps and joins
  int width = 0;
  COLORREF color = 0;
  UINT brushStyle = BS_SOLID;
  ULONG_PTR hatch = 0;
  std::vector<DWORD> user;  // PS_USERSTYLE entries
  bool dcPen = false;       // the DC_PEN stock object
  int Style() const { return style & PS_STYLE_MASK; }
};

struct BrushObj : GdiObject {
  BrushObj() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  ULONG_PTR lbHatch = 0;              // what GetObject reports
  std::shared_ptr<Surface> pattern;   // BS_PATTERN / BS_DIBPATTERN
  bool monoPattern = false;           // 1 bpp device bitmap: text/background colours
  bool dcBrush = false;               // the DC_BRUSH stock object
  int sysColor = -1;                  // a system colour brush
};

struct BitmapObj : GdiObject {
  BitmapObj() : GdiObject(OBJ_BITMAP) {}
  std::shared_ptr<Surface> surf;
  bool dib = false;
  BITMAPINFOHEADER bih{};  // the section's header as created
  HANDLE section = nullptr;
  DWORD offset = 0;
  std::atomic<HDC> dc{nullptr};  // the memory DC it is selected into
  SIZE dimension{0, 0};          // SetBitmapDimensionEx
};

struct RegionObj : GdiObject {
  RegionObj() : GdiObject(OBJ_REGION) {}
  Region rgn;
};

struct FontInstance;
struct FontObj : GdiObject {
  FontObj() : GdiObject(OBJ_FONT) {}
  LOGFONTW lf{};  // as created; never changed once the handle is out
  // The realised font of `lf` where device units are logical units: found
  // on first use and kept with the handle, so a DC drawing or measuring in
  // the font does not look it up again.
  std::shared_ptr<FontInstance> Realised();
  // The same without a count of its own: the handle keeps it as long as the
  // handle lives. Once found it is read without the lock.
  FontInstance& RealisedRef();

 private:
  std::mutex realisedLock_;
  std::shared_ptr<FontInstance> realised_;
  std::atomic<FontInstance*> known_{nullptr};  // realised_, published once set
};

struct PaletteObj : GdiObject {
  PaletteObj() : GdiObject(OBJ_PAL) {}
  std::vector<PALETTEENTRY> entries;
};

// Registers an object and returns its new handle.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> obj);
// The object behind a handle (any type), or null.
std::shared_ptr<GdiObject> FindObject(HGDIOBJ h);
template <class T>
std::shared_ptr<T> FindAs(HGDIOBJ h) {
  std::shared_ptr<GdiObject> obj = FindObject(h);
  T* typed = dynamic_cast<T*>(obj.get());
  if (!typed) return nullptr;
  return std::shared_ptr<T>(std::move(obj), typed);
}
// A stock object (GetStockObject's index), or null for an index without one.
std::shared_ptr<GdiObject> StockObject(int i);
// Removes a handle from the table (the object lives on while referenced).
void RemoveObject(HGDIOBJ h);
// Called when a DC deselects an object: completes a deferred deletion. The
// caller holds the object.
void ObjectDeselected(GdiObject* obj);
template <class T>
void ObjectDeselected(const std::shared_ptr<T>& obj) {
  ObjectDeselected(static_cast<GdiObject*>(obj.get()));
}

}  // namespace platform
