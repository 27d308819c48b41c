/*
 * Copies images within and between lists: whole lists, single cells, or two images merged into
 * one. Calls that take two lists hold both locks through PairLock. New lists are filled before
 * Register gives them a handle, so no other caller can see them half done.
 */
#include <algorithm>

#include "platform/comctl/imagelist.h"
#include "platform/comctl/imagelist_store.h"

using namespace platform::imagelist;

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

// Locks one list, or two distinct ones without risk of deadlock.
struct PairLock {
  PairLock(ImageList& a, ImageList& b) : first(a.mu, std::defer_lock) {
    // When both arguments are the same list, one lock is enough and second stays empty. For two
    // lists std::lock takes both without depending on their order.
    if (&a == &b) {
      first.lock();
    } else {
      second = Lock(b.mu, std::defer_lock);
      std::lock(first, second);
    }
  }
  Lock first, second;
};

}  // namespace

HIMAGELIST ImageList_Duplicate(HIMAGELIST himl) {
  auto l = Find(himl);
  if (!l) return nullptr;
  std::lock_guard<std::recursive_mutex> g(l->mu);
  auto d = NewList(l->cx, l->cy, l->flags, l->capacity, l->grow);
  if (!d) return nullptr;
  d->grow = l->grow;
  d->count = l->count;
  d->bk = l->bk;
  for (int k = 0; k < MAX_OVERLAYIMAGE; ++k) d->overlays[k] = l->overlays[k];
  for (int i = 0; i < l->count; ++i) d->CopyImage(*l, i, i);
  return Register(d);
}

BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags) {
  auto dst = Find(himlDst), src = Find(himlSrc);
  if (!dst || !src) return FALSE;
  PairLock g(*dst, *src);
  if (iDst < 0 || iDst >= dst->count || iSrc < 0 || iSrc >= src->count) return FALSE;
  if (dst->cx != src->cx || dst->cy != src->cy) return FALSE;
  // Without ILCF_SWAP the source cell is copied over the target and stays as it was, also for
  // ILCF_MOVE.
  if (uFlags & ILCF_SWAP) {
    // Through a one-image list, so a swap within one list works too.
    auto tmp = NewList(dst->cx, dst->cy, dst->flags | ILC_MASK, 1, 1);
    if (!tmp) return FALSE;
    tmp->count = 1;
    // The target is saved first, because the next copy overwrites it. The temporary list has a
    // mask so that clear pixels survive the trip.
    tmp->CopyImage(*dst, iDst, 0);
    dst->CopyImage(*src, iSrc, iDst);
    src->CopyImage(*tmp, 0, iSrc);
  } else {
    dst->CopyImage(*src, iSrc, iDst);
  }
  return TRUE;
}

HIMAGELIST ImageList_Merge(HIMAGELIST himl1, int i1, HIMAGELIST himl2, int i2, int dx, int dy) {
  auto a = Find(himl1), b = Find(himl2);
  if (!a || !b) return nullptr;
  PairLock g(*a, *b);
  if (i1 < 0 || i1 >= a->count || i2 < 0 || i2 >= b->count) return nullptr;
  // The result holds both images: the first at its origin, the second moved
  // by (dx, dy); the area spans both.
  int x1 = dx < 0 ? -dx : 0, y1 = dy < 0 ? -dy : 0;
  // A negative offset moves the first image instead, so no coordinate falls below zero. For two 16
  // pixel images, dx = -5 puts the first at 5 and the second at 0 and gives a width of 21; dx = 10
  // gives 26.
  int x2 = dx > 0 ? dx : 0, y2 = dy > 0 ? dy : 0;
  int w = std::max(x1 + a->cx, x2 + b->cx), h = std::max(y1 + a->cy, y2 + b->cy);
  auto m = NewList(w, h, (a->flags & ~ILC_MASK & 0xFF) | ILC_MASK, 1, 1);
  if (!m) return nullptr;
  m->count = 1;
  // The area starts black and clear, so parts that neither image covers stay transparent.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      m->Put(0, x, y, 0);
      m->PutMask(0, x, y, true);
    }
  auto paint = [&](const ImageList& l, int i, int ox, int oy) {
    bool alpha = l.HasAlpha(i);
    for (int y = 0; y < l.cy; ++y)
      for (int x = 0; x < l.cx; ++x) {
        uint32_t v = l.Get(i, x, y);
        bool clear = l.HasMask() ? l.Clear(i, x, y) : (alpha && AlphaOf(v) == 0);
        // Skipped pixels keep what is there, so the first image shows through the clear parts of
        // the second.
        if (clear) continue;
        m->Put(0, ox + x, oy + y, v);
        m->PutMask(0, ox + x, oy + y, false);
      }
  };
  paint(*a, i1, x1, y1);
  // Painted last, so the second image covers the first where they overlap.
  paint(*b, i2, x2, y2);
  return Register(m);
}
