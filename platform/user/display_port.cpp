// The window manager's side of the display port: observers of the screen,
// the overlay, the work-area reservation, screen resizing and the
// cross-process provider. Input injection lives with the input code.
#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/user/core.h"
#include "platform/user/dce.h"
#include "platform/user/port_internal.h"
#include "platform/user/window_commit.h"

namespace platform::user {
// Keeps the registered observers, overlay, remote provider and work-area strips in one
// mutex-guarded state, and links them to the window manager. Drawing flows from MarkScreenDirty
// through ComposeNow to the observers, who are told of each rectangle redone. Observers are called
// from a copy of the list, after the mutex is released, so a callback may register or remove
// observers. The Remote functions pass a request to the provider, and most do so only for handles
// in its range.
std::vector<RECT> ComposeNow();
}

namespace platform::display {
namespace {

// The mutex guards every field. The pointers are borrowed: nothing here deletes them.
struct PortState {
  std::mutex lock;
  std::vector<std::pair<int, ScreenObserver*>> observers;
  int nextId = 1;
  ScreenOverlay* overlay = nullptr;
  RemoteWindowProvider* provider = nullptr;
  RECT reserve{0, 0, 0, 0};
};

// Allocated once and never freed, so calls made while the process is shutting down still find a
// live mutex and list.
PortState& State() {
  static PortState* s = new PortState;
  return *s;
}

std::vector<ScreenObserver*> Observers() {
  std::lock_guard<std::mutex> g(State().lock);
  std::vector<ScreenObserver*> out;
  for (auto& [id, o] : State().observers) out.push_back(o);
  return out;
}

RemoteWindowProvider* Provider() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().provider;
}

}  // namespace

SIZE ScreenSize() {
  auto s = platform::ScreenSurface();
  return SIZE{s->width, s->height};
}

// The order matters: the surface and the desktop window take the new size first, so that refitting
// maximised windows and the WM_DISPLAYCHANGE handlers work from it. The 32 sent along is the
// colour depth in bits per pixel. A size of zero or less is ignored.
void ResizeScreen(int width, int height) {
  if (width <= 0 || height <= 0) return;
  platform::SetScreenSize(width, height);
  {
    platform::user::UserGuard g(platform::user::UserLock());
    platform::user::Wnd* d = platform::user::Desktop();
    d->wnd = RECT{0, 0, width, height};
    d->client = d->wnd;
  }
  platform::user::BumpGeometry();
  platform::user::MarkScreenDirty(RECT{0, 0, width, height});
  platform::user::RefitMaximisedWindows();
  platform::user::SendW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
}

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
// newer observer.
int AddScreenObserver(ScreenObserver* o) {
  std::lock_guard<std::mutex> g(State().lock);
  int id = State().nextId++;
  State().observers.emplace_back(id, o);
  return id;
}

void RemoveScreenObserver(int id) {
  std::lock_guard<std::mutex> g(State().lock);
  auto& v = State().observers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.first == id; }), v.end());
}

RECT ComposeScreen() {
  platform::user::CommitThreadDrawing(platform::user::ThreadDrawingEnd::kReadsTheScreen);
  return ComposeCommitted();
}

// For parts (0,0,10,10) and (50,40,60,60), observers hear of both separately, while the caller
// gets their bounding box (0,0,60,60).
RECT ComposeCommitted() {
  const std::vector<RECT> parts = platform::user::ComposeNow();
  RECT all{0, 0, 0, 0};
  if (parts.empty()) return all;
  const std::vector<ScreenObserver*> observers = Observers();
  for (const RECT& part : parts) {
    UnionRect(&all, &all, &part);
    for (ScreenObserver* o : observers) o->OnScreenComposed(part);
  }
  return all;
}

void InvalidateScreen(const RECT& rc) { platform::user::MarkScreenDirty(rc); }

// Negative widths count as 0. The guard ends before the broadcast because Reservation takes the
// same non-recursive mutex, and a handler asking for it on this thread would deadlock.
void SetWorkAreaReservation(int left, int top, int right, int bottom) {
  {
    std::lock_guard<std::mutex> g(State().lock);
    State().reserve = RECT{std::max(0, left), std::max(0, top), std::max(0, right), std::max(0, bottom)};
  }
  platform::user::SendW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

RECT WorkArea() { return platform::user::WorkAreaRect(); }

void SetScreenOverlay(ScreenOverlay* overlay) {
  RECT old{0, 0, 0, 0};
  {
    std::lock_guard<std::mutex> g(State().lock);
    // The old bounds are read before the pointer is replaced, so the area the former overlay
    // covered is recomposed as well as the new one's.
    if (State().overlay) old = State().overlay->Bounds();
    State().overlay = overlay;
  }
  platform::user::MarkScreenDirty(old);
  if (overlay) platform::user::MarkScreenDirty(overlay->Bounds());
}

void SetRemoteWindowProvider(RemoteWindowProvider* provider) {
  std::lock_guard<std::mutex> g(State().lock);
  State().provider = provider;
}

HCURSOR CurrentCursor() {
  // A declaration inside a function names a member of the enclosing namespace, here
  // platform::display::ShownCursor.
  extern HCURSOR ShownCursor();
  return ShownCursor();
}

namespace internal {

// Reports drawing made straight on the screen, which does not pass through ComposeNow. The
// rectangle is clipped to the screen, and one wholly outside is not reported.
void ScreenDrawn(const RECT& rc) {
  const SIZE size = ScreenSize();
  RECT r;
  const RECT full{0, 0, size.cx, size.cy};
  if (!IntersectRect(&r, &rc, &full)) return;
  for (ScreenObserver* o : Observers()) o->OnScreenComposed(r);
}

HWND RemoteFind(const std::u16string* cls, const std::u16string* title) {
  RemoteWindowProvider* p = Provider();
  if (!p) return nullptr;
  return p->FindRemoteWindow(cls ? cls->c_str() : nullptr, title ? title->c_str() : nullptr);
}

bool RemoteIsWindow(HWND hwnd) {
  RemoteWindowProvider* p = Provider();
  // The range test comes first, so the provider is not asked about a handle it cannot have issued.
  return p && reinterpret_cast<uintptr_t>(hwnd) >= 0x40000000 && p->IsWindow(hwnd);
}

bool RemotePost(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  RemoteWindowProvider* p = Provider();
  return p && reinterpret_cast<uintptr_t>(hwnd) >= 0x40000000 && p->PostRemoteMessage(hwnd, msg, wp, lp);
}

bool RemoteSetForeground(HWND hwnd) {
  RemoteWindowProvider* p = Provider();
  return p && reinterpret_cast<uintptr_t>(hwnd) >= 0x40000000 && p->SetForegroundWindow(hwnd);
}

bool RemoteSetActive(HWND hwnd) {
  RemoteWindowProvider* p = Provider();
  return p && reinterpret_cast<uintptr_t>(hwnd) >= 0x40000000 && p->SetActiveWindow(hwnd);
}

// False means the handle is not the provider's and *result is untouched. True means the request
// was passed on, and the outcome is in *result.
bool RemoteShow(HWND hwnd, int cmd, BOOL* result) {
  RemoteWindowProvider* p = Provider();
  if (!p || reinterpret_cast<uintptr_t>(hwnd) < 0x40000000 || !p->IsWindow(hwnd)) return false;
  *result = p->ShowWindow(hwnd, cmd);
  return true;
}

ScreenOverlay* Overlay() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().overlay;
}

RECT Reservation() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().reserve;
}

}  // namespace internal
}  // namespace platform::display

namespace platform::user {

void NotifyTopLevelChanged() {
  for (auto* o : platform::display::Observers()) o->OnTopLevelWindowsChanged();
}

void NotifyScreenChanged() {
  for (auto* o : platform::display::Observers()) o->OnScreenChanged();
}

void NotifyCursorChanged(HCURSOR c) {
  for (auto* o : platform::display::Observers()) o->OnCursorChanged(c);
}

}  // namespace platform::user
