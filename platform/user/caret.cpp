// The caret: one per thread, owned by a window, drawn by inverting its
// rectangle on the window while shown (steady, not blinking).
#include "platform/kernel/modules.h"
#include "platform/user/core.h"

namespace platform::user {
namespace {

// Inverting the same rectangle twice restores the pixels, so one call draws the caret and the next
// erases it. This holds only while pos, width and height stay unchanged between the two.
void Invert(CaretState& c) {
  if (!c.hwnd || !IsWindow(c.hwnd)) return;
  HDC dc = GetDCEx(c.hwnd, nullptr, DCX_CACHE | DCX_USESTYLE);
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  InvertRect(dc, &r);
  ReleaseDC(c.hwnd, dc);
}

void Draw(CaretState& c, bool on) {
  // A second inversion would undo the first, so a call that asks for the present state must do
  // nothing.
  if (c.on == on) return;
  c.on = on;
  Invert(c);
}

}  // namespace

void CaretWindowDestroyed(HWND hwnd) {
  ThreadInfo* ti = CurrentThread();
  // Nothing is erased, as the window is going; the reset keeps later calls from using its handle.
  if (ti->caret.hwnd == hwnd) ti->caret = CaretState{};
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd)) return FALSE;
  ThreadInfo* ti = CurrentThread();
  if (ti->caret.hwnd) DestroyCaret();
  CaretState& c = ti->caret;
  c.hwnd = hwnd;
  c.bitmap = bitmap;
  c.width = width ? width : Metric(SM_CXBORDER);
  c.height = height ? height : Metric(SM_CYBORDER);
  // Null and 1 are not taken as bitmap handles; a real bitmap's size replaces the width and height
  // passed in.
  if (bitmap && reinterpret_cast<ULONG_PTR>(bitmap) > 1) {
    BITMAP bm;
    if (GetObjectA(bitmap, sizeof(bm), &bm)) {
      c.width = bm.bmWidth;
      c.height = bm.bmHeight;
    }
  }
  c.pos = POINT{0, 0};
  // A new caret starts hidden once, so it takes one ShowCaret to draw it.
  c.hidden = 1;
  c.on = false;
  return TRUE;
}

BOOL DestroyCaret() {
  ThreadInfo* ti = CurrentThread();
  if (!ti->caret.hwnd) return FALSE;
  Draw(ti->caret, false);
  ti->caret = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  ThreadInfo* ti = CurrentThread();
  CaretState& c = ti->caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  // Hides add up, shows do not: after two HideCaret calls on a shown caret, hidden is 2, and
  // ShowCaret takes it to 1, then to 0, where it is drawn.
  if (c.hidden > 0) --c.hidden;
  if (c.hidden == 0) Draw(c, true);
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  ThreadInfo* ti = CurrentThread();
  CaretState& c = ti->caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  Draw(c, false);
  ++c.hidden;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  ThreadInfo* ti = CurrentThread();
  CaretState& c = ti->caret;
  if (!c.hwnd) return FALSE;
  bool was = c.on;
  // Erased at the old place before pos changes, since Invert works from pos; a hidden caret just
  // moves.
  Draw(c, false);
  c.pos = POINT{x, y};
  if (was) Draw(c, true);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  ThreadInfo* ti = CurrentThread();
  if (!pt || !ti->caret.hwnd) return FALSE;
  *pt = ti->caret.pos;
  return TRUE;
}

namespace {
UINT blinkTime = 530;
}
UINT GetCaretBlinkTime() { return blinkTime; }
BOOL SetCaretBlinkTime(UINT ms) {
  blinkTime = ms;
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "CreateCaret", &CreateCaret);
PLATFORM_EXPORT("USER32.dll", "DestroyCaret", &DestroyCaret);
PLATFORM_EXPORT("USER32.dll", "ShowCaret", &ShowCaret);
PLATFORM_EXPORT("USER32.dll", "HideCaret", &HideCaret);
PLATFORM_EXPORT("USER32.dll", "SetCaretPos", &SetCaretPos);
PLATFORM_EXPORT("USER32.dll", "GetCaretPos", &GetCaretPos);
PLATFORM_EXPORT("USER32.dll", "GetCaretBlinkTime", &GetCaretBlinkTime);
PLATFORM_EXPORT("USER32.dll", "SetCaretBlinkTime", &SetCaretBlinkTime);
