// What the desktop window is handed at a present: the parts noted since the
// last one, cut to the screen and to the window's picture of it, or all of
// it after the picture was lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/present_queue.h"

namespace platform::display {
namespace {

std::string PresentedText(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects)
    s += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
  return s;
}

struct PresentCase {
  const char* what;
  std::vector<RECT> noted;
  bool all;  // NoteAll after the parts
  SIZE screen, target;
  std::vector<RECT> presented;
};

TEST(PresentQueue, HandsOverWhatChangedWithinScreenAndWindow) {
  const SIZE screen{1280, 800};
  const PresentCase cases[] = {
      {"nothing changed", {}, false, screen, screen, {}},
      {"a row and the clock",
       {{200, 300, 1100, 320}, {1200, 770, 1270, 790}},
       false,
       screen,
       screen,
       {{200, 300, 1100, 320}, {1200, 770, 1270, 790}}},
      {"a lost picture is shown whole", {{200, 300, 1100, 320}}, true, screen, screen, {{0, 0, 1280, 800}}},
      {"a window shrunk before the screen followed",
       {{1000, 700, 1280, 800}, {10, 10, 20, 20}},
       false,
       screen,
       {1024, 768},
       {{1000, 700, 1024, 768}, {10, 10, 20, 20}}},
      {"a screen grown before the window's picture did", {}, true, {1600, 900}, screen, {{0, 0, 1280, 800}}},
      {"parts beyond both are dropped", {{1300, 10, 1400, 20}}, false, screen, screen, {}},
  };
  for (const PresentCase& c : cases) {
    PresentQueue queue;
    for (const RECT& r : c.noted) queue.Note(r);
    if (c.all) queue.NoteAll();
    EXPECT_EQ(queue.Pending(), c.all || !c.noted.empty()) << c.what;
    EXPECT_EQ(PresentedText(queue.Take(c.screen, c.target)), PresentedText(c.presented)) << c.what;
    EXPECT_FALSE(queue.Pending()) << c.what;
    EXPECT_TRUE(queue.Take(c.screen, c.target).empty()) << c.what << ": handed over twice";
  }
}

// A part noted after everything was asked for does not cut the whole down.
TEST(PresentQueue, PartsNotedAfterAllStillShowAll) {
  PresentQueue queue;
  queue.NoteAll();
  queue.Note(RECT{5, 5, 10, 10});
  EXPECT_EQ(PresentedText(queue.Take(SIZE{640, 480}, SIZE{640, 480})), PresentedText({RECT{0, 0, 640, 480}}));
}

}  // namespace
}  // namespace platform::display
