// The desktop back end: one SDL window that shows the composed screen and
// feeds the desktop's mouse, keyboard and input-method text to the window
// manager. SDL wants its video calls and event pump on one thread, so the
// window lives on a display thread of its own; the window manager's
// observers (any thread) only push SDL events to it.
//
// Only what changed is handed to the desktop: the parts each composition
// reports gather in a present queue until the display thread's next
// present, and go through the window surface, of which the display server
// copies just those parts. A renderer redraws the whole window at every
// present, and without a GPU it draws on the processor: under a virtual X
// server a renderer's present of one changed list row takes 9 ms, the
// window surface's 0.05 ms, and a whole screen 10 ms against 0.8 ms
// (bench/present_bench.cpp). A renderer also loads the OpenGL stack, tens
// of megabytes. Only a desktop that offers no window surface gets the
// screen through a renderer's texture, uploaded by the changed parts.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/display/display_internal.h"
#include "platform/display/keymap.h"
#include "platform/display/present_queue.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/modules.h"
#include "platform/user/display_port.h"

namespace platform::display::detail {
namespace {

// Codes of the display thread's own SDL event.
enum UserCode : Sint32 { kCompose = 1, kPresent, kCursor, kClipboard, kStop };

class Desktop : public ScreenObserver {
 public:
  bool Start(const DisplayOptions& options, std::string* error);
  void Stop();

  void OnScreenChanged() override {
    if (!composePending_.exchange(true)) Push(kCompose);
  }
  void OnCursorChanged(HCURSOR cursor) override {
    cursor_ = cursor;
    Push(kCursor);
  }
  FrameProgress Frames() const;

  void OnScreenComposed(const RECT& dirty) override {
    queue_.Note(dirty);
    // The display thread presents after its own composition.
    if (std::this_thread::get_id() != thread_.get_id() && !presentPending_.exchange(true)) Push(kPresent);
  }

 private:
  void Run(DisplayOptions options);
  bool Open(const DisplayOptions& options, std::string* error);
  static SDL_Rect FittedPlace(int width, int height);
  void FitFrameOnDisplay();
  void Close();
  void Push(UserCode code);
  void Handle(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& k);
  void HandleText(const char* utf8);
  void ReleaseHeldKeys();
  void Present();
  void PresentToWindowSurface(const Surface& s);
  void PresentThroughTexture(const Surface& s);
  void ShowCursorShape();

  std::thread thread_;
  std::mutex startLock_;
  std::condition_variable started_;
  bool startDone_ = false;
  bool startOk_ = false;
  std::string startError_;

  Uint32 eventType_ = (Uint32)-1;
  std::atomic<bool> composePending_{false};
  std::atomic<bool> presentPending_{false};
  // Set before a composition's or present's pending flag is cleared and
  // cleared after its present, so a frame reads as owed throughout.
  std::atomic<bool> framing_{false};
  std::atomic<uint64_t> framesShown_{0};
  std::atomic<bool> running_{false};
  int observerId_ = 0;

  SDL_Window* window_ = nullptr;
  // Only where the window has no surface: a renderer and the screen's
  // texture.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  // The window surface last written (a new one holds nothing yet).
  SDL_Surface* windowSurface_ = nullptr;

  PresentQueue queue_;

  std::atomic<HCURSOR> cursor_{nullptr};
  SDL_Cursor* sdlCursors_[SDL_NUM_SYSTEM_CURSORS] = {};
  int mouseX_ = 0, mouseY_ = 0;
  std::set<int> heldKeys_;  // SDL scancodes injected down and not yet up
  WCHAR expectedChar_ = 0;  // what the last key types itself on the US layout
};

Desktop& TheDesktop() {
  static Desktop* d = new Desktop;
  return *d;
}

void Desktop::Push(UserCode code) {
  if (!running_.load() || eventType_ == (Uint32)-1) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = eventType_;
  e.user.code = code;
  SDL_PushEvent(&e);
}

bool Desktop::Start(const DisplayOptions& options, std::string* error) {
  thread_ = std::thread([this, options] { Run(options); });
  std::unique_lock<std::mutex> g(startLock_);
  started_.wait(g, [this] { return startDone_; });
  if (!startOk_) {
    g.unlock();
    thread_.join();
    if (error) *error = startError_;
    return false;
  }
  return true;
}

void Desktop::Stop() {
  if (!thread_.joinable()) return;
  if (std::this_thread::get_id() == thread_.get_id()) {
    // The process ends from the display thread itself (the X library exits
    // on a fatal display error): nothing to wait for.
    thread_.detach();
    return;
  }
  Push(kStop);
  thread_.join();
}

bool Desktop::Open(const DisplayOptions& options, std::string* error) {
  // Ctrl+C in the terminal ends the program as usual rather than
  // arriving as a request to close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  std::string title = platform::GbkToUtf8(options.title);
  const SDL_Rect place = FittedPlace(options.width, options.height);
  window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE);
  bool shown = false;
  if (window_) {
    FitFrameOnDisplay();
    // The window surface as the display server's own image, never through
    // a texture of SDL's (which would be drawn whole again at each present).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    shown = SDL_GetWindowSurface(window_) != nullptr;
    if (!shown) {
      // A desktop without window surfaces: the screen as a texture.
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      shown = renderer_ != nullptr;
    }
  }
  eventType_ = SDL_RegisterEvents(1);
  if (!window_ || !shown || eventType_ == (Uint32)-1) {
    *error = std::string("cannot open the display window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

// The screen asked for, made smaller where the display's usable area (the
// desktop less its panels) is smaller, and centred on that area: the whole
// window, the program's caption and close box too, shows on the display it
// opens on.
SDL_Rect Desktop::FittedPlace(int width, int height) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), width,
                    height};
  SDL_Rect place;
  place.w = std::min(width, usable.w);
  place.h = std::min(height, usable.h);
  place.x = usable.x + (usable.w - place.w) / 2;
  place.y = usable.y + (usable.h - place.h) / 2;
  return place;
}

// The desktop's window manager adds its frame around the window once it is
// made: where window and frame no longer fit the usable area, the window
// gives up what the frame takes, and lies with its frame inside the area.
void Desktop::FitFrameOnDisplay() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowPosition(window_, &x, &y);
  const int fitW = std::min(w, usable.w - left - right);
  const int fitH = std::min(h, usable.h - top - bottom);
  if (fitW <= 0 || fitH <= 0) return;
  if (fitW != w || fitH != h) SDL_SetWindowSize(window_, fitW, fitH);
  const int fitX = std::clamp(x, usable.x + left, usable.x + usable.w - right - fitW);
  const int fitY = std::clamp(y, usable.y + top, usable.y + usable.h - bottom - fitH);
  if (fitX != x || fitY != y) SDL_SetWindowPosition(window_, fitX, fitY);
}

void Desktop::Close() {
  for (SDL_Cursor*& c : sdlCursors_) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  windowSurface_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void Desktop::Run(DisplayOptions options) {
  std::string error;
  bool ok = Open(options, &error);
  if (ok) {
    running_ = true;
    int w = options.width, h = options.height;
    SDL_GetWindowSize(window_, &w, &h);
    ResizeScreen(w, h);
    observerId_ = AddScreenObserver(this);
    StartSdlClipboard([this] { Push(kClipboard); });
    composePending_ = true;
    Push(kCompose);
  }
  {
    std::lock_guard<std::mutex> g(startLock_);
    startDone_ = true;
    startOk_ = ok;
    startError_ = error;
  }
  started_.notify_all();
  if (!ok) return;

  for (;;) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 1000)) {
      Tick();
      continue;
    }
    if (e.type == eventType_ && e.user.code == kStop) break;
    Handle(e);
  }
  StopSdlClipboard();
  RemoveScreenObserver(observerId_);
  running_ = false;
  ReleaseHeldKeys();
  Close();
}

void Desktop::Handle(const SDL_Event& e) {
  if (e.type == eventType_) {
    if (e.user.code == kCursor) {
      ShowCursorShape();
      return;
    }
    if (e.user.code == kClipboard) {
      ServeSdlClipboard();
      return;
    }
    framing_ = true;
    if (e.user.code == kCompose) {
      composePending_ = false;
      Tick();
      // What the windows committed: this thread draws on none of them.
      ComposeCommitted();
    }
    Present();
    framing_ = false;
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      BeginLogOff(UiThreadId());
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          queue_.NoteAll();
          if (e.window.data1 > 0 && e.window.data2 > 0) ResizeScreen(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          queue_.NoteAll();
          Present();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys held while the focus leaves (Alt of Alt+Tab) never see
          // their release here: let them go now.
          ReleaseHeldKeys();
          InjectAppActivation(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          InjectAppActivation(true);
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      mouseX_ = e.motion.x;
      mouseY_ = e.motion.y;
      InjectMouseMove(mouseX_, mouseY_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton b;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: b = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: b = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: b = MouseButton::Middle; break;
        case SDL_BUTTON_X1: b = MouseButton::X1; break;
        case SDL_BUTTON_X2: b = MouseButton::X2; break;
        default: return;
      }
      mouseX_ = e.button.x;
      mouseY_ = e.button.y;
      InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, mouseX_, mouseY_);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches) InjectMouseWheel(notches * 120, mouseX_, mouseY_);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(e.text.text);
      break;
  }
}

void Desktop::HandleKey(const SDL_KeyboardEvent& k) {
  bool down = k.type == SDL_KEYDOWN;
  KeyMapping m = MapSdlScancode(k.keysym.scancode, (k.keysym.mod & KMOD_NUM) != 0);
  if (!m.vk) return;
  if (down) {
    heldKeys_.insert(k.keysym.scancode);
    // The key's own character whatever modifiers are held: the server
    // gives Alt+S the text "s" too, where the key's translation makes a
    // system character alone.
    expectedChar_ = UsLayoutChar(m.vk, (k.keysym.mod & KMOD_SHIFT) != 0, (k.keysym.mod & KMOD_CAPS) != 0);
  } else {
    if (!heldKeys_.erase(k.keysym.scancode)) return;  // pressed before we had the focus
  }
  InjectKey(m.vk, m.scan, down, m.extended);
}

void Desktop::HandleText(const char* utf8) {
  std::u16string text = platform::Utf8ToUtf16(utf8);
  // A character the key just pressed types by itself reaches the program
  // through that key's translation (with Alt as a system character, which
  // a dialog takes as a mnemonic: typed again, it would be taken twice);
  // the rest (an input method's characters, another layout's) arrives as
  // committed text.
  WCHAR expected = expectedChar_;
  expectedChar_ = 0;
  if (text.size() == 1 && expected && text[0] == expected) return;
  for (WCHAR ch : text) InjectChar(ch);
}

void Desktop::ReleaseHeldKeys() {
  for (int sc : heldKeys_) {
    KeyMapping m = MapSdlScancode(sc, true);
    if (m.vk) InjectKey(m.vk, m.scan, false, m.extended);
  }
  heldKeys_.clear();
}

// The desktop shows the system cursor nearest to the program's: the system
// shapes by their shared handles, any cursor of the program's own as the
// arrow, none when it hid the cursor.
void Desktop::ShowCursorShape() {
  HCURSOR cursor = cursor_.load();
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  static const std::pair<WORD, SDL_SystemCursor> kShapes[] = {
      {32513, SDL_SYSTEM_CURSOR_IBEAM},     {32514, SDL_SYSTEM_CURSOR_WAIT},
      {32515, SDL_SYSTEM_CURSOR_CROSSHAIR}, {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
      {32643, SDL_SYSTEM_CURSOR_SIZENESW},  {32644, SDL_SYSTEM_CURSOR_SIZEWE},
      {32645, SDL_SYSTEM_CURSOR_SIZENS},    {32646, SDL_SYSTEM_CURSOR_SIZEALL},
      {32648, SDL_SYSTEM_CURSOR_NO},        {32649, SDL_SYSTEM_CURSOR_HAND},
      {32650, SDL_SYSTEM_CURSOR_WAITARROW},
  };
  SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
  for (const auto& [id, sdl] : kShapes) {
    if (LoadCursorA(nullptr, MAKEINTRESOURCEA(id)) == cursor) shape = sdl;
  }
  if (!sdlCursors_[shape]) sdlCursors_[shape] = SDL_CreateSystemCursor(shape);
  if (sdlCursors_[shape]) SDL_SetCursor(sdlCursors_[shape]);
  SDL_ShowCursor(SDL_ENABLE);
}

void Desktop::Present() {
  presentPending_ = false;
  std::shared_ptr<Surface> s = platform::ScreenSurface();
  if (!s || !s->bits || s->bpp != 32 || s->width <= 0 || s->height <= 0) return;
  if (renderer_)
    PresentThroughTexture(*s);
  else
    PresentToWindowSurface(*s);
}

// The changed parts copied into the window surface and handed to the display
// server by themselves.
void Desktop::PresentToWindowSurface(const Surface& s) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target || target->format->BytesPerPixel != 4) return;
  if (target != windowSurface_) {
    windowSurface_ = target;
    queue_.NoteAll();
  }
  const std::vector<RECT> parts = queue_.Take(SIZE{s.width, s.height}, SIZE{target->w, target->h});
  if (parts.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(parts.size());
  for (const RECT& d : parts) {
    const SDL_Rect r{d.left, d.top, d.right - d.left, d.bottom - d.top};
    rects.push_back(r);
    auto* dst = static_cast<uint8_t*>(target->pixels) + size_t(r.y) * target->pitch + size_t(r.x) * 4;
    if (target->format->format == SDL_PIXELFORMAT_RGB888 ||
        target->format->format == SDL_PIXELFORMAT_ARGB8888) {
      for (int y = d.top; y < d.bottom; ++y, dst += target->pitch)
        std::memcpy(dst, s.Row(y) + d.left * 4, size_t(r.w) * 4);
    } else {
      for (int y = d.top; y < d.bottom; ++y, dst += target->pitch)
        SDL_ConvertPixels(r.w, 1, SDL_PIXELFORMAT_RGB888, s.Row(y) + d.left * 4, s.stride,
                          target->format->format, dst, target->pitch);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  ++framesShown_;
}

// The changed parts uploaded into the screen's texture, which the renderer
// then draws whole.
void Desktop::PresentThroughTexture(const Surface& s) {
  if (!texture_ || texW_ != s.width || texH_ != s.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
    if (!texture_) return;
    texW_ = s.width;
    texH_ = s.height;
    queue_.NoteAll();
  }
  for (const RECT& d : queue_.Take(SIZE{s.width, s.height}, SIZE{texW_, texH_})) {
    if (s.topDown) {
      const SDL_Rect r{d.left, d.top, d.right - d.left, d.bottom - d.top};
      SDL_UpdateTexture(texture_, &r, s.Row(d.top) + d.left * 4, s.stride);
    } else {
      for (int y = d.top; y < d.bottom; ++y) {
        const SDL_Rect row{d.left, y, d.right - d.left, 1};
        SDL_UpdateTexture(texture_, &row, s.Row(y) + d.left * 4, s.stride);
      }
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect all{0, 0, texW_, texH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &all);
  SDL_RenderPresent(renderer_);
  ++framesShown_;
}

// The pending flags are read before framing_: a frame whose flag was just
// cleared has framing_ set already.
FrameProgress Desktop::Frames() const {
  FrameProgress p;
  p.owed = composePending_.load() || presentPending_.load();
  p.owed = p.owed || framing_.load();
  p.shown = framesShown_.load();
  return p;
}

}  // namespace

bool StartDesktop(const DisplayOptions& options, std::string* error) {
  return TheDesktop().Start(options, error);
}

void StopDesktop() { TheDesktop().Stop(); }

FrameProgress DesktopFrames() { return TheDesktop().Frames(); }

}  // namespace platform::display::detail
