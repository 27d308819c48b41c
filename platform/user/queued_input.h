// Whether the message a window procedure handles now came from its
// thread's queue: the one the thread last took (GetMessage, PeekMessage
// with PM_REMOVE), as input the user made comes, rather than one a program
// sent. Only then are the message's time and place (GetMessageTime,
// GetMessagePos) those of the message handled; a control that judges input
// by them asks first.
#pragma once

#include "platform/user/userdefs.h"

namespace platform::user {

bool HandlingQueuedMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
