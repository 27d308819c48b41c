/*
 * Counts the live starts of the library. A successful start hands out a fresh token and records
 * it, a shutdown erases that token, and the active count is the size of the set. All three take
 * the same mutex around one shared table.
 */
#include <mutex>
#include <set>

#include "platform/gdiplus/gdiplus_startup.h"

namespace Gdiplus {

namespace {

struct Starts {
  std::mutex lock;
  std::set<ULONG_PTR> tokens;
  ULONG_PTR next = 1;
};
Starts& Table() {
  // Allocated on first use and left undeleted, so it still works for a shutdown that runs during
  // static destruction.
  static Starts* s = new Starts;
  return *s;
}

Status WINAPI Hook(ULONG_PTR* token) {
  if (token) *token = 0;
  return Ok;
}
VOID WINAPI Unhook(ULONG_PTR) {}

}  // namespace

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (output) {
    output->NotificationHook = Hook;
    output->NotificationUnhook = Unhook;
  }
  Starts& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  *token = t.next++;
  t.tokens.insert(*token);
  return Ok;
}

VOID WINAPI GdiplusShutdown(ULONG_PTR token) {
  Starts& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  t.tokens.erase(token);
}

int GdiplusActiveStarts() {
  Starts& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  return (int)t.tokens.size();
}

}  // namespace Gdiplus
