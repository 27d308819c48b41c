// Window DCs: DCs over a top-level window's backing surface with the
// window's origin and visible region, kept current as windows move.
#pragma once

#include "platform/user/core.h"

namespace platform::user {

// The DC BeginPaint hands out: the client area clipped to `paint` (client
// coordinates).
HDC GetPaintDC(HWND hwnd, const Region& paint);
// Any geometry change: every open window DC recomputes its origin and clip
// before its next drawing call.
void BumpGeometry();
// Releases a window DC without committing what it drew (see
// window_commit.h): the caller's own paint commits it.
int ReleaseDCUncommitted(HWND hwnd, HDC dc);

// Tests: called on the drawing thread after each drawing call on a window
// DC, once what it drew is noted (null in the program). A test that
// composes the screen there sees every state a display could show.
using WindowDrawingHook = void (*)();
void SetWindowDrawingHook(WindowDrawingHook hook);

}  // namespace platform::user
