// The taskbar as the shell reports it: never hidden, a strip along the
// bottom of the screen.
#include <atomic>

#include "platform/kernel/modules.h"
#include "platform/shell/shellapi.h"

namespace platform::shell {
namespace {

struct Geometry {
  std::atomic<int> width{0}, height{0}, strip{0};  // strip 0: not set
};

Geometry& Override() {
  static Geometry* g = new Geometry;
  return *g;
}

// The window manager's screen and work area, looked up by name so the shell
// does not sit above the window manager.
bool FromWindowManager(RECT* screen, RECT* work) {
  HMODULE user = GetModuleHandleA("USER32.dll");
  if (!user) return false;
  using Metrics = int (*)(int);
  using Spi = BOOL (*)(UINT, UINT, PVOID, UINT);
  auto metrics = reinterpret_cast<Metrics>(reinterpret_cast<void (*)()>(GetProcAddress(user, "GetSystemMetrics")));
  auto spi = reinterpret_cast<Spi>(reinterpret_cast<void (*)()>(GetProcAddress(user, "SystemParametersInfoA")));
  if (!metrics || !spi) return false;
  const UINT kGetWorkArea = 0x0030;
  *screen = {0, 0, metrics(0 /* SM_CXSCREEN */), metrics(1 /* SM_CYSCREEN */)};
  if (screen->right <= 0 || screen->bottom <= 0 || !spi(kGetWorkArea, 0, work, 0)) return false;
  return true;
}

RECT TaskbarRect() {
  Geometry& g = Override();
  if (g.strip.load() > 0) {
    int w = g.width.load(), h = g.height.load();
    return {0, h - g.strip.load(), w, h};
  }
  RECT screen, work;
  if (FromWindowManager(&screen, &work) && work.bottom < screen.bottom)
    return {screen.left, work.bottom, screen.right, screen.bottom};
  return {0, 800 - 30, 1280, 800};
}

}  // namespace

void SetTaskbarGeometry(int screenWidth, int screenHeight, int stripHeight) {
  Geometry& g = Override();
  g.width = screenWidth;
  g.height = screenHeight;
  g.strip = stripHeight > 0 ? stripHeight : 0;
}

}  // namespace platform::shell

UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData) {
  switch (dwMessage) {
    case ABM_GETSTATE:
      return 0;
    case ABM_GETTASKBARPOS:
      if (!pData) return FALSE;
      pData->rc = platform::shell::TaskbarRect();
      pData->uEdge = ABE_BOTTOM;
      return TRUE;
    case ABM_GETAUTOHIDEBAR:
      return 0;
    case ABM_NEW:
      // The program cannot register bars of its own.
      return FALSE;
    default:
      return pData ? TRUE : FALSE;
  }
}

PLATFORM_EXPORT("SHELL32.dll", "SHAppBarMessage", &SHAppBarMessage);
