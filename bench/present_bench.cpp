// Handing a composed 1280 x 800 screen to the desktop through SDL, each way
// SDL offers: a streaming texture drawn by the renderer SDL picks first (on
// a machine without a GPU, OpenGL drawn by the processor), the same through
// SDL's software renderer, and the window surface updated by rectangles,
// with SDL's own texture-backed window surface switched off and on. Each is
// timed for the whole screen changed and for one list row changed.
//
// Before the present, the display thread composes: BM_Compose lays stacks
// of top-level windows as the program shows them onto the whole screen
// through the window manager's own composition, and BM_PlainCopy copies the
// same number of pixels with memcpy. Their items per second are pixels per
// second, to be read side by side.
//
// The presents need a display (DISPLAY set; `xvfb-run -s "-screen 0
// 1280x1024x24"` gives one); without it they say so and measure nothing.
// The compositions need none.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
// A list row as the customer list repaints it when its selection moves.
constexpr SDL_Rect kRowRect{200, 300, 900, 20};
constexpr SDL_Rect kWholeRect{0, 0, kWidth, kHeight};

enum Way { kRendererFirst, kRendererSoftware, kWindowSurface, kWindowSurfaceTextured };
enum Part { kWhole, kRow };

// The composed screen: 32-bit rows, changed a little before every present.
struct Screen {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xF0F0F0);
  uint32_t frame = 0;
  void Change(const SDL_Rect& r) {
    ++frame;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) pixels[size_t(y) * kWidth + x] = (x * 3 + y + frame) & 0xFFFFFF;
  }
  const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * kWidth; }
};

bool HaveVideo() {
  static bool ok = std::getenv("DISPLAY") && SDL_Init(SDL_INIT_VIDEO) == 0;
  return ok;
}

void PresentThroughRenderer(benchmark::State& state, Uint32 rendererFlags, const SDL_Rect& part) {
  SDL_Window* window = SDL_CreateWindow("present", 0, 0, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, rendererFlags) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    Screen screen;
    for (auto _ : state) {
      screen.Change(part);
      SDL_UpdateTexture(texture, &part, screen.Row(part.y) + part.x, kWidth * 4);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
}

void PresentThroughWindowSurface(benchmark::State& state, bool textured, const SDL_Rect& part) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, textured ? "1" : "0");
  SDL_Window* window = SDL_CreateWindow("present", 0, 0, kWidth, kHeight, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) {
    state.SkipWithError(surface ? "the window surface is not 32-bit" : SDL_GetError());
  } else {
    state.SetLabel(SDL_GetPixelFormatName(surface->format->format));
    Screen screen;
    for (auto _ : state) {
      screen.Change(part);
      auto* base = static_cast<uint8_t*>(surface->pixels);
      for (int y = part.y; y < part.y + part.h; ++y)
        std::memcpy(base + size_t(y) * surface->pitch + part.x * 4, screen.Row(y) + part.x,
                    size_t(part.w) * 4);
      SDL_UpdateWindowSurfaceRects(window, &part, 1);
    }
  }
  if (window) SDL_DestroyWindow(window);
  // SDL decides the window surface's kind once per video start.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
}

void BM_Present(benchmark::State& state) {
  if (!HaveVideo()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const SDL_Rect& part = state.range(1) == kWhole ? kWholeRect : kRowRect;
  switch (state.range(0)) {
    case kRendererFirst:
      PresentThroughRenderer(state, SDL_RENDERER_ACCELERATED, part);
      break;
    case kRendererSoftware:
      PresentThroughRenderer(state, SDL_RENDERER_SOFTWARE, part);
      break;
    case kWindowSurface:
      PresentThroughWindowSurface(state, false, part);
      break;
    case kWindowSurfaceTextured:
      PresentThroughWindowSurface(state, true, part);
      break;
  }
}

BENCHMARK(BM_Present)
    ->ArgNames({"way", "part"})
    ->ArgsProduct({{kRendererFirst, kRendererSoftware, kWindowSurface, kWindowSurfaceTextured},
                   {kWhole, kRow}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// ---- Composition ----

// The stacks the program shows most: its main window maximized with the
// skin (a window region of one rectangle inside the window's edges, which
// reach past the screen), a skinned dialog over it (rounded corners), and a
// window fading in (the login: constant alpha).
enum Stack { kMainWindow, kMainWindowAndDialog, kFadingIn };

constexpr int kTaskbarHeight = 30;
// A maximized skinned frame's border, which its region leaves out.
constexpr int kFrameBorder = 4;
constexpr int kDialogWidth = 560, kDialogHeight = 420;
constexpr int kCornerRadius = 9;
constexpr BYTE kFadeAlpha = 128;

HWND MakeShownWindow(DWORD exStyle, int x, int y, int cx, int cy, HRGN region) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"ComposeBenchWindow";
    return RegisterClassW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  HWND w = CreateWindowExW(exStyle, u"ComposeBenchWindow", u"", WS_POPUP, x, y, cx, cy, nullptr, nullptr,
                           nullptr, nullptr);
  if (!w) return nullptr;
  if (region) SetWindowRgn(w, region, FALSE);
  if (exStyle & WS_EX_LAYERED) SetLayeredWindowAttributes(w, 0, kFadeAlpha, LWA_ALPHA);
  ShowWindow(w, SW_SHOWNA);
  UpdateWindow(w);
  return w;
}

std::vector<HWND> MakeStack(Stack stack) {
  std::vector<HWND> made;
  const int frameW = kWidth + 2 * kFrameBorder, frameH = kHeight - kTaskbarHeight + 2 * kFrameBorder;
  if (stack == kMainWindow || stack == kMainWindowAndDialog)
    made.push_back(MakeShownWindow(0, -kFrameBorder, -kFrameBorder, frameW, frameH,
                                   CreateRectRgn(kFrameBorder, kFrameBorder, frameW - kFrameBorder,
                                                 frameH - kFrameBorder)));
  const int x = (kWidth - kDialogWidth) / 2, y = (kHeight - kDialogHeight) / 2;
  if (stack == kMainWindowAndDialog)
    made.push_back(MakeShownWindow(0, x, y, kDialogWidth, kDialogHeight,
                                   CreateRoundRectRgn(0, 0, kDialogWidth + 1, kDialogHeight + 1, kCornerRadius,
                                                      kCornerRadius)));
  if (stack == kFadingIn) made.push_back(MakeShownWindow(WS_EX_LAYERED, x, y, kDialogWidth, kDialogHeight, nullptr));
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  return made;
}

void BM_Compose(benchmark::State& state) {
  const std::vector<HWND> windows = MakeStack(static_cast<Stack>(state.range(0)));
  for (HWND w : windows)
    if (!w) state.SkipWithError("a window of the stack could not be made");
  const RECT screen{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    platform::display::InvalidateScreen(screen);
    benchmark::DoNotOptimize(platform::display::ComposeScreen());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
  for (HWND w : windows)
    if (w) DestroyWindow(w);
}

void BM_PlainCopy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0xF0F0F0), to(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(to.data() + size_t(y) * kWidth, from.data() + size_t(y) * kWidth, size_t(kWidth) * 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

BENCHMARK(BM_Compose)
    ->ArgName("stack")
    ->Arg(kMainWindow)
    ->Arg(kMainWindowAndDialog)
    ->Arg(kFadingIn)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
