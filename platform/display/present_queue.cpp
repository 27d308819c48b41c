/*
 * Gathers screen changes between presents under one mutex; while all_ is set it replaces the
 * separate parts.
 */
#include "platform/display/present_queue.h"

#include <algorithm>

namespace platform::display {

void PresentQueue::Note(const RECT& changed) {
  std::lock_guard<std::mutex> g(lock_);
  if (!all_) damage_.Add(changed);
}

void PresentQueue::NoteAll() {
  std::lock_guard<std::mutex> g(lock_);
  all_ = true;
  damage_.Clear();
}

bool PresentQueue::Pending() const {
  std::lock_guard<std::mutex> g(lock_);
  return all_ || !damage_.Empty();
}

std::vector<RECT> PresentQueue::Take(SIZE screen, SIZE target) {
  // A 1024x768 screen with an 800x900 target gives 800x768.
  const RECT shown{0, 0, std::min(screen.cx, target.cx), std::min(screen.cy, target.cy)};
  std::lock_guard<std::mutex> g(lock_);
  if (all_) {
    all_ = false;
    damage_.Clear();
    // With no common area nothing is returned, yet the request counts as served.
    if (shown.right <= 0 || shown.bottom <= 0) return {};
    return {shown};
  }
  return damage_.Take(shown);
}

}  // namespace platform::display
