// Whether the message a window procedure handles now came from its
// thread's queue: the one the thread last took (GetMessage, PeekMessage
// with PM_REMOVE), as input the user made comes, rather than one a program
// sent. Only then are the message's time and place (GetMessageTime,
// GetMessagePos) those of the message handled; a control that judges input
// by them asks first.
#pragma once

#include <cstdint>

#include "platform/user/userdefs.h"

namespace platform::user {

bool HandlingQueuedMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The order of input in the calling thread's queue: each mouse or keyboard
// message queued for the thread comes after every one queued before it,
// whatever their times (many fall in one millisecond). `InputQueuedSoFar`
// is the order of the last one queued (0: none yet); `HandledInputOrder`
// that of the message a window procedure handles now when it is queued
// input taken from the queue, else 0. Input handled with an order at or
// below a mark taken earlier was waiting when the mark was taken.
uint64_t InputQueuedSoFar();
uint64_t HandledInputOrder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
