// Drag images. The state of a drag is kept (the image, its hot spot, the
// window it is locked to, where it is and whether it shows); painting it over
// the windows, and restoring what it covered, belongs to the window manager
// and is not done here yet.
#include <mutex>

#include "platform/comctl/imagelist.h"

namespace {

struct DragState {
  std::mutex mu;
  HIMAGELIST image = nullptr;  // our copy of the dragged image (and cursor)
  POINT hotSpot{0, 0};
  HWND window = nullptr;
  POINT pos{0, 0};
  bool entered = false;
  bool shown = false;
};

DragState& Drag() {
  static DragState* d = new DragState;
  return *d;
}

// One image of a list as a list of its own.
HIMAGELIST CopyOne(HIMAGELIST himl, int i) {
  int cx = 0, cy = 0;
  if (i < 0 || i >= ImageList_GetImageCount(himl) || !ImageList_GetIconSize(himl, &cx, &cy)) return nullptr;
  HIMAGELIST dup = ImageList_Duplicate(himl);
  if (!dup) return nullptr;
  // Keep image i alone: move it to the front, then drop the rest.
  if (i != 0) ImageList_Copy(dup, 0, dup, i, ILCF_MOVE);
  ImageList_SetImageCount(dup, 1);
  return dup;
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot) {
  HIMAGELIST copy = CopyOne(himlTrack, iTrack);
  if (!copy) return FALSE;
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (d.image) ImageList_Destroy(d.image);
  d.image = copy;
  d.hotSpot = POINT{dxHotspot, dyHotspot};
  d.window = nullptr;
  d.entered = false;
  d.shown = false;
  return TRUE;
}

void ImageList_EndDrag() {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (d.image) ImageList_Destroy(d.image);
  d.image = nullptr;
  d.window = nullptr;
  d.entered = false;
  d.shown = false;
}

BOOL ImageList_DragEnter(HWND hwndLock, int x, int y) {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (!d.image) return FALSE;
  d.window = hwndLock;
  d.pos = POINT{x, y};
  d.entered = true;
  d.shown = true;
  return TRUE;
}

BOOL ImageList_DragLeave(HWND hwndLock) {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  (void)hwndLock;
  d.entered = false;
  d.shown = false;
  d.window = nullptr;
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (!d.image) return FALSE;
  d.pos = POINT{x, y};
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL fShow) {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (!d.image) return FALSE;
  d.shown = fShow != FALSE;
  return TRUE;
}

BOOL ImageList_SetDragCursorImage(HIMAGELIST himlDrag, int iDrag, int dxHotspot, int dyHotspot) {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (!d.image) return FALSE;
  // The cursor image goes over the drag image, offset so both hot spots meet.
  int dx = d.hotSpot.x - dxHotspot, dy = d.hotSpot.y - dyHotspot;
  HIMAGELIST merged = ImageList_Merge(d.image, 0, himlDrag, iDrag, dx, dy);
  if (!merged) return FALSE;
  ImageList_Destroy(d.image);
  d.image = merged;
  if (dx < 0) d.hotSpot.x -= dx;
  if (dy < 0) d.hotSpot.y -= dy;
  return TRUE;
}

HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot) {
  DragState& d = Drag();
  std::lock_guard<std::mutex> g(d.mu);
  if (!d.image) return nullptr;
  if (ppt) *ppt = d.pos;
  if (pptHotspot) *pptHotspot = d.hotSpot;
  return d.image;
}
