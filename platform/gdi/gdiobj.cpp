/*
 * Hands out GDI handles, finds the objects behind them and retires them. AddObject puts an object
 * in a slot and encodes slot and generation as the handle; FindObject decodes it, tries the
 * calling thread's recent look-ups and then the locked table. Entry points reach the table through
 * Ready, which fills in the stock objects before anyone sees it. DeleteObject either removes the
 * handle at once or marks the object, and ObjectDeselected then finishes the removal when the last
 * selection ends.
 */
#include "platform/gdi/gdiobj.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/base/thread_state.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/replaceable.h"

namespace platform {
namespace {

// Handles carry a slot index and a generation, so a stale handle to a reused
// slot is refused. Values stay within 32 bits, as the program may keep them
// in a LONG.
struct Slot {
  std::shared_ptr<GdiObject> obj;
  uint32_t gen = 1;
};

// `lock` guards `slots` and `freeSlots`. The stock arrays are written once, before Ready first
// returns, and are read without it. `slots` never shrinks, so an index in `freeSlots` stays valid;
// the slot it names holds no object.
struct ObjectTable {
  std::mutex lock;
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  HGDIOBJ stock[STOCK_LAST + 1] = {};
  // Stock objects never leave the table: a new DC takes its defaults from
  // here without a look-up.
  std::shared_ptr<GdiObject> stockObj[STOCK_LAST + 1];
};

constexpr uintptr_t kHandleBase = 0x01000000;

// The table is never deleted, so static destructors can still look up and remove handles while the
// process exits.
ObjectTable& Table() {
  static ObjectTable* t = new ObjectTable;
  return *t;
}

// Bit 24 marks a handle, bits 25 to 30 hold the generation and bits 2 to 23 the slot plus one.
// Slot 0 in generation 1 gives 0x01000000 | 0x02000000 | 4 = 0x03000004. Bit 31 stays clear, so
// the value is positive in a LONG.
HGDIOBJ Encode(uint32_t slot, uint32_t gen) {
  return reinterpret_cast<HGDIOBJ>(kHandleBase | ((uintptr_t)(gen & 0x3F) << 25) | ((uintptr_t)(slot + 1) << 2));
}
bool Decode(HGDIOBJ h, uint32_t* slot, uint32_t* gen) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (!(v & kHandleBase) || (v & 3) || v > 0xFFFFFFFFu) return false;
  uintptr_t s = (v & 0x00FFFFFF) >> 2;
  // Encode stores the slot plus one, so a zero here was never issued, and subtracting one from it
  // would wrap.
  if (s == 0) return false;
  *slot = (uint32_t)(s - 1);
  *gen = (uint32_t)((v >> 25) & 0x3F);
  return true;
}

// The caller holds the table's lock. The slot freed last is reused first, and its generation was
// already moved on by RemoveObject. The object learns its own handle here, which ObjectDeselected
// later needs to remove it.
HGDIOBJ AddLocked(ObjectTable& t, std::shared_ptr<GdiObject> obj) {
  uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = (uint32_t)t.slots.size();
    t.slots.emplace_back();
  }
  Slot& s = t.slots[slot];
  HGDIOBJ h = Encode(slot, s.gen);
  obj->handle = h;
  s.obj = std::move(obj);
  return h;
}

std::shared_ptr<PenObj> StockPen(DWORD style, COLORREF c) {
  auto p = std::make_shared<PenObj>();
  p->style = style;
  p->width = 0;
  p->color = c;
  p->stock = true;
  return p;
}
std::shared_ptr<BrushObj> StockBrush(UINT style, COLORREF c) {
  auto b = std::make_shared<BrushObj>();
  b->style = style;
  b->color = c;
  b->stock = true;
  return b;
}
std::shared_ptr<FontObj> StockFont(const char16_t* face, int height, int weight, int pitch, int charset) {
  auto f = std::make_shared<FontObj>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = (BYTE)charset;
  f->lf.lfPitchAndFamily = (BYTE)pitch;
  // Stops one short of the array, so the zero that `lf{}` left in the last place ends even the
  // longest name.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) f->lf.lfFaceName[i] = face[i];
  f->stock = true;
  return f;
}

void CreateStock(ObjectTable& t) {
  std::shared_ptr<GdiObject> o[STOCK_LAST + 1];
  o[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
  o[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
  o[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
  o[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
  o[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
  o[NULL_BRUSH] = StockBrush(BS_NULL, 0);
  o[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
  o[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
  o[NULL_PEN] = StockPen(PS_NULL, 0);
  o[OEM_FIXED_FONT] = StockFont(u"Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET);
  o[ANSI_FIXED_FONT] = StockFont(u"Courier", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
  o[ANSI_VAR_FONT] = StockFont(u"MS Sans Serif", 12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
  o[SYSTEM_FONT] = StockFont(u"System", 16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, GB2312_CHARSET);
  o[DEVICE_DEFAULT_FONT] = StockFont(u"System", 16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, GB2312_CHARSET);
  o[SYSTEM_FIXED_FONT] = StockFont(u"Fixedsys", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN, GB2312_CHARSET);
  // In a LOGFONT a negative height is that of the characters and a positive one, as in the fonts
  // above, that of the cell.
  o[DEFAULT_GUI_FONT] = StockFont(u"\u5B8B\u4F53", -12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, GB2312_CHARSET);
  auto pal = std::make_shared<PaletteObj>();
  static const BYTE sys[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  for (auto& c : sys) pal->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  pal->stock = true;
  o[DEFAULT_PALETTE] = pal;
  auto dcb = StockBrush(BS_SOLID, RGB(255, 255, 255));
  dcb->dcBrush = true;
  o[DC_BRUSH] = dcb;
  auto dcp = StockPen(PS_SOLID, 0);
  dcp->dcPen = true;
  o[DC_PEN] = dcp;
  // An index given no object above takes no slot and stays null in both arrays, which is what
  // GetStockObject and StockObject then return for it.
  for (int i = 0; i <= STOCK_LAST; ++i)
    if (o[i]) {
      t.stock[i] = AddLocked(t, o[i]);
      t.stockObj[i] = o[i];
    }
}

// The static's initialiser runs once, and other threads arriving meanwhile wait for it. Code run
// from CreateStock must use AddLocked: AddObject would enter this initialiser again and take a
// lock already held.
ObjectTable& Ready() {
  static ObjectTable* t = [] {
    ObjectTable& tab = Table();
    std::lock_guard<std::mutex> g(tab.lock);
    CreateStock(tab);
    return &tab;
  }();
  return *t;
}

// A thread's recent look-ups, one entry per slot number modulo the size:
// a handle is found at its own entry or not at all, without a search.
// Painting asks for the same handles over and over (the DC's own for every
// call, the fonts, pens and bitmaps it selects); one found here costs a
// reference count instead of the table's lock. Entries are weak, so they
// keep nothing alive; the whole handle (slot and generation) must match, and
// an object whose handle has left the table is never handed out from here:
// its handle may already name a newer object.
constexpr uint32_t kRecentLookups = 256;
static_assert((kRecentLookups & (kRecentLookups - 1)) == 0, "the entry is the slot's low bits");

struct RecentLookups {
  HGDIOBJ handles[kRecentLookups] = {};
  std::weak_ptr<GdiObject> objects[kRecentLookups];
};

// Made on first use and freed at the thread's exit; a look-up later in the
// exit (a static destructor's) finds it gone and goes to the table.
RecentLookups* ThreadRecent() { return platform::ThreadState<RecentLookups>(); }

std::shared_ptr<GdiObject> FindInTable(uint32_t slot, uint32_t gen) {
  ObjectTable& t = Ready();
  std::lock_guard<std::mutex> g(t.lock);
  if (slot >= t.slots.size()) return nullptr;
  Slot& s = t.slots[slot];
  // A freed slot already carries its next generation, so a handle that was never issued could
  // match it; the test for an empty pointer refuses that one.
  if ((s.gen & 0x3F) != gen || !s.obj) return nullptr;
  // The reference is taken while the lock is held, so a removal right afterwards cannot destroy
  // the object under the caller.
  return s.obj;
}

}  // namespace

HGDIOBJ AddObject(std::shared_ptr<GdiObject> obj) {
  ObjectTable& t = Ready();
  std::lock_guard<std::mutex> g(t.lock);
  return AddLocked(t, std::move(obj));
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ h) {
  uint32_t slot, gen;
  if (!Decode(h, &slot, &gen)) return nullptr;
  RecentLookups* recent = ThreadRecent();
  if (!recent) return FindInTable(slot, gen);
  // Slots 44 and 300 both land on entry 44 and displace each other, which costs a table look-up
  // but never gives a wrong object, since the whole handle is compared.
  const uint32_t entry = slot & (kRecentLookups - 1);
  if (recent->handles[entry] == h) {
    std::shared_ptr<GdiObject> obj = recent->objects[entry].lock();
    // An object that a DC still holds survives its removal, so a successful lock() alone does not
    // prove that the handle is still good.
    if (obj && !obj->removed.load(std::memory_order_acquire)) return obj;
  }
  std::shared_ptr<GdiObject> obj = FindInTable(slot, gen);
  // Failed look-ups are not remembered, so a bad handle does not push out a useful entry.
  if (!obj) return nullptr;
  recent->handles[entry] = h;
  recent->objects[entry] = obj;
  return obj;
}

std::shared_ptr<GdiObject> StockObject(int i) {
  if (i < 0 || i > STOCK_LAST) return nullptr;
  return Ready().stockObj[i];
}

void RemoveObject(HGDIOBJ h) {
  uint32_t slot, gen;
  if (!Decode(h, &slot, &gen)) return;
  // Declared outside the locked block so that, if this is the last reference, the destructor runs
  // after the lock is released. The mutex is not recursive, and a destructor that came back to the
  // table would otherwise hang.
  std::shared_ptr<GdiObject> dying;
  ObjectTable& t = Ready();
  {
    std::lock_guard<std::mutex> g(t.lock);
    if (slot >= t.slots.size()) return;
    Slot& s = t.slots[slot];
    if ((s.gen & 0x3F) != gen || !s.obj) return;
    dying = std::move(s.obj);
    s.obj.reset();
    dying->removed.store(true, std::memory_order_release);
    // Generation 0 never occurs, so handles never become null-like.
    s.gen = (s.gen % 0x3F) + 1;
    t.freeSlots.push_back(slot);
  }
}

void ObjectDeselected(GdiObject* obj) {
  if (!obj) return;
  // fetch_sub returns the count before the subtraction, so 1 means that this was the last
  // selection.
  if (obj->selected.fetch_sub(1) == 1 && obj->deletePending.load()) RemoveObject(obj->handle);
}

namespace original {

BOOL DeleteObject(HGDIOBJ h) {
  auto obj = FindObject(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (obj->stock) return TRUE;
  if (obj->type == kObjIcon) return FALSE;
  if (obj->type == OBJ_DC || obj->type == OBJ_MEMDC) return FALSE;
  if (obj->type == OBJ_BITMAP) {
    // A selected bitmap is refused outright, whereas the selected objects further down are
    // accepted and deleted later.
    if (static_cast<BitmapObj&>(*obj).dc.load() != nullptr) return FALSE;
  }
  if (obj->selected.load() > 0) {
    // Deleted once the last DC lets go of it.
    obj->deletePending = true;
    // The count is read again because the last DC may have let go between the first test and the
    // store; ObjectDeselected then saw no pending deletion and left the handle in place. If both
    // sides reach RemoveObject, the second call finds nothing to remove.
    if (obj->selected.load() > 0) return TRUE;
  }
  RemoveObject(h);
  return TRUE;
}

}  // namespace original
}  // namespace platform

PLATFORM_REPLACEABLE("gdi32.dll", BOOL, DeleteObject, (HGDIOBJ h), (h))

HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i > STOCK_LAST) return nullptr;
  return platform::Ready().stock[i];
}

DWORD GetObjectType(HGDIOBJ h) {
  auto obj = platform::FindObject(h);
  if (!obj || obj->type == platform::kObjIcon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return (DWORD)obj->type;
}

namespace {

// A null `pv` asks for the size needed. Otherwise at most `c` bytes are written and their number
// returned: a 16-byte LOGPEN with `c` of 8 gives its first 8 bytes and returns 8.
int CopyOut(const void* src, int size, int c, LPVOID pv) {
  if (!pv) return size;
  int n = c < size ? c : size;
  if (n <= 0) return 0;
  memcpy(pv, src, (size_t)n);
  return n;
}

int GetObjectCommon(HGDIOBJ h, int c, LPVOID pv, bool wide) {
  using namespace platform;
  auto obj = FindObject(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (obj->type) {
    case OBJ_PEN: {
      auto& p = static_cast<PenObj&>(*obj);
      LOGPEN lp{p.style, POINT{p.width, 0}, p.color};
      return CopyOut(&lp, sizeof lp, c, pv);
    }
    case OBJ_EXTPEN: {
      auto& p = static_cast<PenObj&>(*obj);
      // Room for at least one style entry, because EXTLOGPEN declares one. The size is worked out
      // again below from the real count, so three entries report 12 bytes past the fixed part and
      // none report the fixed part alone.
      size_t size = offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * std::max<size_t>(p.user.size(), 1);
      std::vector<uint8_t> buf(size, 0);
      auto* e = reinterpret_cast<EXTLOGPEN*>(buf.data());
      e->elpPenStyle = p.style;
      e->elpWidth = (DWORD)p.width;
      e->elpBrushStyle = p.brushStyle;
      e->elpColor = p.color;
      e->elpHatch = p.hatch;
      e->elpNumEntries = (DWORD)p.user.size();
      for (size_t i = 0; i < p.user.size(); ++i) e->elpStyleEntry[i] = p.user[i];
      size = offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * p.user.size();
      if (size < sizeof(EXTLOGPEN) && p.user.empty()) size = offsetof(EXTLOGPEN, elpStyleEntry);
      return CopyOut(buf.data(), (int)size, c, pv);
    }
    case OBJ_BRUSH: {
      auto& b = static_cast<BrushObj&>(*obj);
      LOGBRUSH lb{b.style, b.color, b.lbHatch};
      if (b.style == BS_HATCHED) lb.lbHatch = (ULONG_PTR)b.hatch;
      return CopyOut(&lb, sizeof lb, c, pv);
    }
    case OBJ_BITMAP: {
      auto& b = static_cast<BitmapObj&>(*obj);
      const Surface& s = *b.surf;
      DIBSECTION ds{};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = s.width;
      ds.dsBm.bmHeight = s.height;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = (WORD)s.bpp;
      if (b.dib) {
        ds.dsBm.bmWidthBytes = s.stride;
        ds.dsBm.bmBits = s.bits;
        ds.dsBmih = b.bih;
        ds.dsBmih.biSize = 40;
        ds.dsBmih.biSizeImage = (DWORD)(s.stride * s.height);
        ds.dsBitfields[0] = s.masks[0];
        ds.dsBitfields[1] = s.masks[1];
        ds.dsBitfields[2] = s.masks[2];
        ds.dshSection = b.section;
        ds.dsOffset = b.offset;
        // The full DIBSECTION goes only to a buffer that can hold it. A smaller buffer gets the
        // BITMAP part, and a null one is told the size of a BITMAP, even for a DIB section.
        if (pv && c >= (int)sizeof(DIBSECTION)) return CopyOut(&ds, sizeof ds, c, pv);
      } else {
        // Rows are reported as padded to 16 bits, whatever the surface's own stride: 17 pixels at
        // 1 bpp give (17 + 15) / 16 * 2 = 4 bytes. `bmBits` stays null here.
        ds.dsBm.bmWidthBytes = ((s.width * s.bpp + 15) / 16) * 2;
      }
      if (!pv) return sizeof(BITMAP);
      return CopyOut(&ds.dsBm, sizeof(BITMAP), c, pv);
    }
    case OBJ_FONT: {
      auto& f = static_cast<FontObj&>(*obj);
      if (wide) return CopyOut(&f.lf, sizeof(LOGFONTW), c, pv);
      LOGFONTA a;
      // Both LOGFONT forms have the same fields up to the face name, so only the name needs
      // converting.
      memcpy(&a, &f.lf, offsetof(LOGFONTA, lfFaceName));
      memset(a.lfFaceName, 0, sizeof a.lfFaceName);
      std::u16string face;
      for (int i = 0; i < LF_FACESIZE && f.lf.lfFaceName[i]; ++i) face += f.lf.lfFaceName[i];
      std::string g = Utf16ToGbk(face);
      // The limit counts GBK bytes, not characters; the last byte keeps the zero from the memset
      // and ends a name that is cut.
      strncpy(a.lfFaceName, g.c_str(), LF_FACESIZE - 1);
      return CopyOut(&a, sizeof a, c, pv);
    }
    case OBJ_PAL: {
      auto& p = static_cast<PaletteObj&>(*obj);
      // A palette reports only its number of entries, as a WORD, and not the colours.
      WORD n = (WORD)p.entries.size();
      return CopyOut(&n, sizeof n, c, pv);
    }
  }
  // Regions, DCs and icons end here: 0 is returned without setting an error.
  return 0;
}

}  // namespace

int GetObjectA(HGDIOBJ h, int c, LPVOID pv) { return GetObjectCommon(h, c, pv, false); }
int GetObjectW(HGDIOBJ h, int c, LPVOID pv) { return GetObjectCommon(h, c, pv, true); }

// Only checks that the handle is known; nothing is changed in the object.
BOOL UnrealizeObject(HGDIOBJ h) { return platform::FindObject(h) ? TRUE : FALSE; }
