// A frame grabber for tests: the screen is composed after every drawing
// call on a window DC, as a display that composed at the worst moments
// would show it, and every composition is handed to the test's look at it.
// The grabber lives on the thread that draws; the look runs there, with
// the composed pixels in the screen surface.
#pragma once

#include <functional>

#include "platform/user/dce.h"
#include "platform/user/display_port.h"

namespace wmtest {

class FrameGrabber : public platform::display::ScreenObserver {
 public:
  // `look` gets the part of the screen each composition redid.
  explicit FrameGrabber(std::function<void(const RECT& part)> look) : look_(std::move(look)) {
    id_ = platform::display::AddScreenObserver(this);
    platform::user::SetWindowDrawingHook(&ComposeAfterDrawing);
  }
  ~FrameGrabber() override {
    platform::user::SetWindowDrawingHook(nullptr);
    platform::display::RemoveScreenObserver(id_);
  }
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  void OnScreenComposed(const RECT& part) override {
    ++frames_;
    look_(part);
  }
  // Compositions seen so far.
  int Frames() const { return frames_; }

 private:
  // As a display composes: what the windows committed.
  static void ComposeAfterDrawing() { platform::display::ComposeCommitted(); }

  std::function<void(const RECT&)> look_;
  int id_ = 0;
  int frames_ = 0;
};

}  // namespace wmtest
