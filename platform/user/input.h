// Hardware input inside the window manager: routing injected events to a
// window and thread, and turning a routed event into the message a thread
// retrieves (hit-testing, activation by click, cursor, double clicks, hooks).
#pragma once

#include "platform/user/core.h"
#include "platform/user/queue.h"

namespace platform::user {

// Called when `q` (from the thread's input queue) is about to be returned by
// GetMessage/PeekMessage. Fills `out`; false when the message is eaten (a
// hook, MA_*ANDEAT, a window that went away) and the caller moves on.
bool CookInputMessage(ThreadInfo* ti, const QMsg& q, bool remove, MSG* out);

// The window a queued mouse message goes to when it is retrieved: its
// capture window, else the window under its point that does not let the
// point through (hit-testing, so called on the message's own thread).
// `hit` receives the hit-test answer (HTCLIENT for a captured message).
HWND MouseTarget(ThreadInfo* ti, const MSG& m, LRESULT* hit = nullptr);

// The key state as the thread sees it (updated when key messages are
// retrieved) and as the hardware has it (updated on injection).
void UpdateKeyStateFromMessage(const MSG& m);
BYTE* SyncKeyState();
BYTE* AsyncKeyState();
POINT CursorPos();
void SetCursorPosInternal(POINT p);

// Called by the timers' clock check: hover tracking.
void CheckMouseHover(ThreadInfo* ti);

}  // namespace platform::user
