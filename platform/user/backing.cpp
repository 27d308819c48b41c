// The backing surfaces of top-level windows: made when a window gets its
// size (an overlapped window made hidden: when it is shown or first drawn
// on), kept across moves, replaced (with the old content at the top left)
// when the size changes, and given up when the window is destroyed or
// becomes a child.
//
// A thread that opens and closes popups (menus, drop-downs, tooltips) would
// otherwise allocate, fault in and free a surface of the same size at every
// open. The last surface a thread gave up is therefore kept as its one
// spare: a later window of that thread whose size fits in it takes its
// memory. The spare is bounded in size, never taken by a window far smaller
// than it (the tiny backing a window has before its first sizing makes its
// own), neither kept when small (the heap serves those well) nor when
// large, dropped when it has waited longer than kSpareIdleMs by the time the
// thread next makes or gives up a backing, and freed at the thread's exit.
// A surface anything else still holds (a DC not yet released, a composition
// under way) is never kept. Whatever memory it comes from, a new backing
// starts zero-filled, as a fresh one does.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/thread_state.h"
#include "platform/kernel/clock.h"
#include "platform/user/core.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

// The most a top-level window's backing surface holds: a window larger than
// this shows its top-left part (what lies beyond is never drawn on the
// screen), so a window sized from damaged data cannot ask for gigabytes.
constexpr int64_t kBackingPixelsMax = int64_t(4096) * 3072;  // a 4K screen and more, 48 MB
// The spares a thread keeps: from what the heap no longer serves from its
// own free lists to a popup of a tall screen and more.
constexpr size_t kSpareBytesMin = size_t(64) << 10;
constexpr size_t kSpareBytesMax = size_t(4) << 20;
// A window takes the spare only when it needs at least this share of it.
constexpr size_t kSpareFitDivisor = 4;
// How long a spare may wait for a window before it is let go.
constexpr uint64_t kSpareIdleMs = 10000;

// The spare is the bytes of a surface from the heap, or a whole surface
// over a mapping of its own (one near the screen's size, see TryNewSurface),
// which goes with it.
struct SpareBacking {
  SurfaceBytes storage;
  std::shared_ptr<Surface> mapped;
  size_t mappedBytes = 0;
  uint64_t keptAt = 0;
  size_t Bytes() const { return mapped ? mappedBytes : storage.size(); }
  void Drop() {
    SurfaceBytes().swap(storage);
    mapped.reset();
    mappedBytes = 0;
  }
};

// A backing's bytes are its own mapping's when it has no storage of its own.
bool OverItsOwnMapping(const Surface& s) { return s.storage.empty() && s.external && s.external == s.bits; }

// The thread's spare, made on first use and freed at the thread's exit; a
// window given up later in the exit (a static destructor's) finds the spare
// gone and keeps nothing.
SpareBacking* ThreadSpare() { return platform::ThreadState<SpareBacking>(); }

void DropStaleSpare(SpareBacking* spare) {
  if (!spare->Bytes()) return;
  const uint64_t now = TickNow();
  // A clock set back (a test's fake clock ending) counts as a long wait.
  if (now < spare->keptAt || now - spare->keptAt > kSpareIdleMs) spare->Drop();
}

// A 32-bit surface of cx x cy over the thread's spare, zero-filled; null
// when there is no spare it fits well.
std::shared_ptr<Surface> SurfaceFromSpare(int cx, int cy) {
  SpareBacking* spare = ThreadSpare();
  if (!spare) return nullptr;
  DropStaleSpare(spare);
  const size_t stride = static_cast<size_t>(cx) * 4;
  const size_t bytes = stride * static_cast<size_t>(cy) + 4;
  if (spare->Bytes() < bytes || bytes < spare->Bytes() / kSpareFitDivisor) return nullptr;
  std::shared_ptr<Surface> s;
  if (spare->mapped) {
    s = std::move(spare->mapped);
    spare->Drop();
  } else {
    s = std::make_shared<Surface>();
    s->storage = std::move(spare->storage);
    spare->storage.clear();
    s->bits = s->storage.data();
  }
  s->width = cx;
  s->height = cy;
  s->bpp = 32;
  s->stride = static_cast<int>(stride);
  std::memset(s->bits, 0, bytes);
  return s;
}

}  // namespace

namespace {

// An overlapped window made hidden has no backing until it is shown or
// drawn on: its first show sizes it, as a rule to another size (the
// program's main window opens maximized), and a surface of the creation
// size would be filled and copied only to be replaced.
bool BackingPutOff(const Wnd* w) {
  const bool overlapped = !(w->style & (WS_CHILD | WS_POPUP));
  return overlapped && !(w->style & WS_VISIBLE) && !w->backing;
}

void MakeBacking(Wnd* w) {
  int cx = std::max<int>(0, w->wnd.right - w->wnd.left), cy = std::max<int>(0, w->wnd.bottom - w->wnd.top);
  cx = std::max(cx, 1);
  cy = std::max(cy, 1);
  if (int64_t(cx) * cy > kBackingPixelsMax)
    cy = static_cast<int>(std::max<int64_t>(1, kBackingPixelsMax / cx));
  if (w->backing && w->backing->width == cx && w->backing->height == cy) return;
  auto s = SurfaceFromSpare(cx, cy);
  if (!s) s = TryNewSurface(cx, cy, 32);
  if (!s) s = NewSurface(1, 1, 32);  // memory refused: the window shows nothing
  // Zeros need no copying: a backing nothing drew on leaves the new one as
  // it came, and its pages untouched.
  const bool keepContent = w->backing && w->backingDrawnOn;
  if (keepContent) {
    int mw = std::min(s->width, w->backing->width), mh = std::min(s->height, w->backing->height);
    for (int y = 0; y < mh; ++y) memcpy(s->Row(y), w->backing->Row(y), static_cast<size_t>(mw) * 4);
  }
  w->backing = s;
  w->backingDrawnOn = keepContent;
  RefreshWindowDCs(w);
}

}  // namespace

void SizeBacking(Wnd* w) {
  if (!w->IsTopLevel() || BackingPutOff(w)) return;
  MakeBacking(w);
}

const std::shared_ptr<Surface>& BackingOf(Wnd* top) {
  // Made at its present size, zero-filled: what it would hold had it been
  // made with the window and sized along with it, nothing having drawn on it.
  if (!top->backing && top->IsTopLevel() && !top->destroying && !top->dead) MakeBacking(top);
  return top->backing;
}

void DropBacking(Wnd* w) {
  DropHold(w);
  std::shared_ptr<Surface> s = std::move(w->backing);
  w->backing.reset();
  w->backingDrawnOn = false;
  SpareBacking* spare = ThreadSpare();
  if (!spare) return;
  DropStaleSpare(spare);
  // Only a surface nothing else holds, of the layout SurfaceFromSpare
  // makes, and within the bound.
  if (!s || s.use_count() != 1 || s->bpp != 32) return;
  const bool mapped = OverItsOwnMapping(*s);
  if (s->external && !mapped) return;
  const size_t bytes = mapped ? static_cast<size_t>(s->stride) * s->height + 4 : s->storage.size();
  if (bytes > kSpareBytesMax || bytes < kSpareBytesMin) return;
  if (bytes < spare->Bytes()) return;  // the larger one stays
  spare->Drop();
  if (mapped) {
    spare->mapped = std::move(s);
    spare->mappedBytes = bytes;
  } else {
    spare->storage = std::move(s->storage);
    s->bits = nullptr;
  }
  spare->keptAt = TickNow();
}

size_t SpareBackingBytes() {
  SpareBacking* spare = ThreadSpare();
  return spare ? spare->Bytes() : 0;
}

}  // namespace platform::user
