/*
 * Holds the current system colours in one process-wide table, built on first use from the classic
 * scheme. A colour is kept twice: as an atomic value that GetSysColor reads without the lock, and
 * in a brush object reached by handle or, through ResolveBrush, by index + 1. SetSysColors and
 * ResetSysColors change both through Store under the table's lock. SetSysColors gives the lock up
 * before it calls the installed hook.
 */
#include "platform/gdi/syscolor.h"

#include <atomic>
#include <mutex>

#include "platform/gdi/gdiobj.h"
#include "platform/kernel/replaceable.h"

namespace platform {
namespace {

// The Windows Classic scheme as the pinned system ships it. Index 25 has no
// colour of its own.
constexpr COLORREF kClassic[kSysColorCount] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

// The brush pointers and handles are filled in once by Table() and then stay; later changes touch
// only the colours and the hook.
struct SysColors {
  std::mutex lock;
  std::atomic<COLORREF> colors[kSysColorCount];
  std::shared_ptr<BrushObj> brushes[kSysColorCount];
  HBRUSH handles[kSysColorCount] = {};
  std::atomic<void (*)()> hook{nullptr};
};

SysColors& Table() {
  // Made once even when threads race to it, and never deleted, so brushes can still be resolved
  // while the process exits.
  static SysColors* t = [] {
    auto* s = new SysColors;
    for (int i = 0; i < kSysColorCount; ++i) {
      s->colors[i] = kClassic[i];
      // Brushes that DeleteObject leaves alone, like stock objects.
      auto b = std::make_shared<BrushObj>();
      b->style = BS_SOLID;
      b->color = kClassic[i];
      b->stock = true;
      b->sysColor = i;
      s->brushes[i] = b;
      s->handles[i] = reinterpret_cast<HBRUSH>(AddObject(b));
    }
    return s;
  }();
  return *t;
}

}  // namespace

namespace original {

DWORD GetSysColor(int index) {
  if (index < 0 || index >= kSysColorCount) return 0;
  // Relaxed is enough for a single value, but a reader running beside SetSysColors may see some
  // colours new and others still old.
  return Table().colors[index].load(std::memory_order_relaxed);
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  return Table().handles[index];
}

}  // namespace original

std::shared_ptr<BrushObj> ResolveBrush(HBRUSH hbr) {
  uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
  // Tested before the handle lookup: COLOR_WINDOW + 1 is 6 and gives brushes[5]. Zero falls
  // through to the lookup.
  if (v >= 1 && v <= (uintptr_t)kSysColorCount) {
    SysColors& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    return t.brushes[v - 1];
  }
  auto o = FindAs<BrushObj>(hbr);
  return o;
}

void SetSysColorChangeHook(void (*hook)()) { Table().hook = hook; }

namespace {
// The caller holds t.lock. The mask drops the COLORREF's top byte, so 0x02FF0000 is stored as
// 0xFF0000.
void Store(SysColors& t, int i, COLORREF c) {
  t.colors[i] = c & 0xFFFFFF;
  // The brush handles stay the same: callers that cached one see the change.
  t.brushes[i]->color = c & 0xFFFFFF;
}
}  // namespace

// Does not call the change hook, unlike SetSysColors.
void ResetSysColors() {
  SysColors& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  for (int i = 0; i < kSysColorCount; ++i) Store(t, i, kClassic[i]);
}

}  // namespace platform

PLATFORM_REPLACEABLE("USER32.dll", DWORD, GetSysColor, (int index), (index))
PLATFORM_REPLACEABLE("USER32.dll", HBRUSH, GetSysColorBrush, (int index), (index))

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors) {
  using namespace platform;
  // A count of 0 passes even with null arrays; it changes nothing, yet the hook still runs.
  if (count < 0 || (count > 0 && (!indexes || !colors))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SysColors& t = Table();
  {
    std::lock_guard<std::mutex> g(t.lock);
    // Indexes out of range are skipped without an error, and of a repeated index the last colour
    // stays.
    for (int i = 0; i < count; ++i)
      if (indexes[i] >= 0 && indexes[i] < kSysColorCount) Store(t, indexes[i], colors[i]);
  }
  // Called with the lock released: std::mutex is not recursive, so a hook that resolved a system
  // brush would otherwise deadlock.
  if (auto hook = t.hook.load()) hook();
  return TRUE;
}
