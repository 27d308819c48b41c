// Holds and commits of top-level windows' surfaces (see window_commit.h):
// when a surface is held, what was drawn on it meanwhile, and when its
// drawing counts as ended.
#include "platform/user/window_commit.h"

#include <vector>

#include "platform/user/compositor_internal.h"
#include "platform/user/core.h"

namespace platform::user {
namespace {

// Surfaces held now, in every thread: a thread that finds no message looks
// for its own only when there are any.
std::atomic<int> heldSurfaces{0};

// Commits put off on this thread: paint sequences and scrolls under way.
thread_local int commitsPutOff = 0;
// Paints under way on this thread (see PaintingBegins).
thread_local int paintingDepth = 0;
// Ends of drawing this thread made, with paints waiting, since it last
// looked for a paint.
thread_local int endsWhilePaintsWait = 0;

// Sets `held` under the hold's lock. Sequentially consistent: a hold's
// store comes before the drawer's look at `reading` (see SurfaceHold).
void SetHeld(SurfaceHold& h, bool held) {
  if (h.held.load(std::memory_order_seq_cst) == held) return;
  h.held.store(held, std::memory_order_seq_cst);
  heldSurfaces.fetch_add(held ? 1 : -1);
}

// Holds `h`, under its lock: from now on the compositor begins no piece of
// the surface. One it began before may still be under way: the drawer
// waits for it (WaitForPieceUnderWay) before it draws.
void BeginHold(SurfaceHold& h) {
  SetHeld(h, true);
  h.holder = GetCurrentThreadId();
}

// Blocks until the piece of `h`'s surface that the compositor copies now,
// if any, has ended; after BeginHold, with the hold's lock released. The
// look at `reading` comes after the store of `held` in every thread's
// view (both sequentially consistent): a compositor that set `reading`
// too late to be seen here sees `held` and copies nothing. While
// `reading` is set the compositor takes neither this hold's lock nor the
// window manager's (window_commit.h): the wait keeps no hold's lock, and
// one under the window manager's lock (HoldUntilPainted) still ends as
// soon as the piece does.
void WaitForPieceUnderWay(SurfaceHold& h) { h.reading.wait(true, std::memory_order_seq_cst); }

// Whether a paint of `w` or of a window below it is under way, or waits.
void ScanPaints(const Wnd* w, bool* open, bool* waiting) {
  if (w->inPaint) *open = true;
  if (w->countedPaint) *waiting = true;
  for (const Wnd* c : w->children) {
    if (*open) return;
    ScanPaints(c, open, waiting);
  }
}

// Puts what was drawn on `top` since it was held on the screen. Under the
// window manager's lock.
void Commit(Wnd* top) {
  SurfaceHold* h = top->hold.get();
  if (!h) return;
  std::vector<RECT> parts;
  {
    std::lock_guard<std::mutex> g(h->lock);
    if (!h->held.load()) return;
    parts = h->drawn.Take(RECT{0, 0, top->wnd.right - top->wnd.left, top->wnd.bottom - top->wnd.top});
    h->ForgetOwed();
    // The copy kept aside is laid only while the surface is held: it goes
    // with the hold, rather than stay for the run, a surface's size of
    // memory, with whichever window happened to draw while the screen
    // still owed it.
    h->kept.reset();
    h->keptValid.Clear();
    SetHeld(*h, false);
    h->commits.fetch_add(1);
    h->holder = 0;
    h->firstPaint = false;
    h->shownUnpainted.store(false);
  }
  const RECT sr = ScreenWindowRect(top);
  for (RECT r : parts) {
    OffsetRect(&r, sr.left, sr.top);
    MarkScreenDirty(r);
  }
}

// Keeps aside the pixels of `backing` that the screen still owes (dirty or
// being composed) within the window's place `screenRect`, for the
// compositor to lay while the surface is drawn on: those not kept already
// since they last changed. Under the hold's lock, the surface not yet
// held. Without the memory for it, those places wait for the next commit,
// as any other place of a held surface does.
void KeepOwedPixels(SurfaceHold& h, const Surface* backing, const RECT& screenRect) {
  h.owedParts.clear();
  if (!backing || backing->bpp != 32) return;
  std::vector<RECT> owed = ScreenOwedParts(screenRect);
  if (owed.empty()) return;
  for (RECT& r : owed) OffsetRect(&r, -screenRect.left, -screenRect.top);
  if (!h.kept || h.kept->width != backing->width || h.kept->height != backing->height ||
      h.keptReaders.load() > 0) {
    h.keptValid.Clear();
    h.kept = TryNewSurface(backing->width, backing->height, 32);
    if (!h.kept) return;
  }
  std::vector<RECT> copy;
  for (const RECT& r : owed)
    for (const RECT& piece : Region::Combine(Region(r), h.keptValid, RGN_DIFF).Rects()) copy.push_back(piece);
  CopyPartsInto(*backing, h.kept.get(), copy);
  for (const RECT& r : copy) h.keptValid = Region::Combine(h.keptValid, Region(r), RGN_OR);
  h.owedParts = std::move(owed);
}

}  // namespace

SurfaceHold::~SurfaceHold() {
  if (held.load()) heldSurfaces.fetch_sub(1);
}

const std::shared_ptr<SurfaceHold>& HoldOf(Wnd* top) {
  if (!top->hold) top->hold = std::make_shared<SurfaceHold>();
  return top->hold;
}

void HoldForDrawing(HWND hwnd) {
  std::shared_ptr<SurfaceHold> hold;
  std::shared_ptr<Surface> backing;
  RECT screenRect;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    Wnd* top = TopLevelOf(w);
    if (!top || top == Desktop()) return;
    hold = HoldOf(top);
    if (hold->held.load()) return;
    screenRect = ScreenWindowRect(top);
    backing = top->backing;
  }
  {
    std::lock_guard<std::mutex> g(hold->lock);
    if (hold->held.load()) return;
    // The last commit still shows where the screen owes it, whenever the
    // display gets round to it, though the surface changes now.
    KeepOwedPixels(*hold, backing.get(), screenRect);
    BeginHold(*hold);
  }
  WaitForPieceUnderWay(*hold);
}

void HoldUntilPainted(Wnd* top, bool shown) {
  SurfaceHold& h = *HoldOf(top);
  {
    std::lock_guard<std::mutex> g(h.lock);
    h.drawn.Add(RECT{0, 0, top->wnd.right - top->wnd.left, top->wnd.bottom - top->wnd.top});
    h.firstPaint = true;
    if (shown) h.shownUnpainted.store(true);
    // Shown anew or resized: nothing of it is to show before its paints end.
    h.ForgetOwed();
    if (h.held.load()) return;
    BeginHold(h);
  }
  // Its drawers find it held and draw without waiting: the piece under
  // way is waited for here.
  WaitForPieceUnderWay(h);
}

void NoteDrawn(Wnd* top, const RECT& drawn) {
  if (SurfaceHold* h = top->hold.get()) {
    std::lock_guard<std::mutex> g(h->lock);
    if (h->held.load()) {
      h->drawn.Add(drawn);
      return;
    }
    h->Changed(drawn);
  }
  RECT r = drawn;
  const RECT sr = ScreenWindowRect(top);
  OffsetRect(&r, sr.left, sr.top);
  MarkScreenDirty(r);
}

void DropHold(Wnd* top) {
  std::shared_ptr<SurfaceHold> h = std::move(top->hold);
  if (!h) return;
  std::lock_guard<std::mutex> g(h->lock);
  SetHeld(*h, false);
  h->drawn.Clear();
  h->ForgetOwed();
}

namespace {

// Commits `hwnd`'s top-level window when no paint of its windows is under
// way, nor waiting unless the thread is busy (see kDrawingEndsWhileBusy).
void CommitAfterDrawing(HWND hwnd, bool endOfDrawing) {
  if (commitsPutOff > 0) return;
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w) return;
  Wnd* top = TopLevelOf(w);
  if (!top || !top->hold || !top->hold->held.load()) return;
  bool open = false, waiting = false;
  ScanPaints(top, &open, &waiting);
  if (open) return;
  if (waiting) {
    // A surface nothing has painted yet waits for its paints, busy or not.
    bool firstPaint;
    {
      std::lock_guard<std::mutex> hg(top->hold->lock);
      firstPaint = top->hold->firstPaint;
    }
    if (firstPaint || !endOfDrawing || ++endsWhilePaintsWait < kDrawingEndsWhileBusy) return;
  }
  Commit(top);
}

}  // namespace

void CommitWhenPainted(HWND hwnd) { CommitAfterDrawing(hwnd, paintingDepth == 0); }

void PaintEnded(HWND hwnd) { CommitAfterDrawing(hwnd, true); }

void PaintingBegins() { ++paintingDepth; }

void PaintingEnds() {
  if (paintingDepth > 0) --paintingDepth;
}

void ThreadLooksForPaints() { endsWhilePaintsWait = 0; }

void CommitThreadDrawing(ThreadDrawingEnd end) {
  const bool waiting = end == ThreadDrawingEnd::kWaits;
  if (heldSurfaces.load() == 0 || (!waiting && commitsPutOff > 0)) return;
  const DWORD me = GetCurrentThreadId();
  UserGuard g(UserLock());
  for (Wnd* top : TopLevels()) {
    SurfaceHold* h = top->hold.get();
    if (!h || !h->held.load()) continue;
    DWORD holder;
    {
      std::lock_guard<std::mutex> hg(h->lock);
      holder = h->holder;
    }
    if (top->tid != me && holder != me) continue;
    if (!waiting) {
      bool open = false, pending = false;
      ScanPaints(top, &open, &pending);
      if (open || (pending && end == ThreadDrawingEnd::kFoundNoMessage)) continue;
    }
    Commit(top);
  }
}

PaintSequence::PaintSequence(HWND hwnd) : hwnd_(hwnd) { ++commitsPutOff; }

PaintSequence::~PaintSequence() {
  if (--commitsPutOff == 0) PaintEnded(hwnd_);
}

CommitsPutOff::CommitsPutOff() { ++commitsPutOff; }

CommitsPutOff::~CommitsPutOff() { --commitsPutOff; }

}  // namespace platform::user
