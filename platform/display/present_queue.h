// What the desktop window still has to be shown of the composed screen: the
// parts each composition (or drawing straight on the screen) reported,
// gathered between two presents (any thread adds, the display thread takes),
// and the whole screen when what the window shows can no longer be trusted
// (a new or resized window surface, an exposure).
#pragma once

#include <mutex>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/screen_damage.h"

namespace platform::display {

class PresentQueue {
 public:
  // A part of the screen changed.
  void Note(const RECT& changed);
  // Everything is to be shown again at the next present.
  void NoteAll();
  bool Pending() const;
  // The parts to hand the display now, within both the screen and the
  // window's picture of it (either may have just changed size), leaving
  // nothing pending.
  std::vector<RECT> Take(SIZE screen, SIZE target);

 private:
  mutable std::mutex lock_;
  platform::user::ScreenDamage damage_;
  bool all_ = false;
};

}  // namespace platform::display
