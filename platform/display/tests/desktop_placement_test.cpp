// The desktop window on a display smaller than the screen asked for: the
// window and the program's screen are made to fit the display, and the
// window lies wholly on it, read back from the display server ctest gives
// these tests (skipped, saying why, where none could be had).
// Compiled alone: the display server's headers define None, Bool and Status as macros.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/display/tests/desktop_test_support.h"
#include "platform/user/user.h"
// After the platform's headers: the display server's define None, Bool and
// Status as macros.
#include "platform/display/tests/desktop_server_view.h"

namespace platform::display {
namespace {

constexpr char kPlacementChildVariable[] = "TAMS_DESKTOP_PLACEMENT_CHILD";
constexpr char kPlacementTitle[] = "tams-placement-test";
// Far more than any display the tests run on.
constexpr int kAskedWidth = 4000, kAskedHeight = 3000;

// The program: asks for the large screen, then says the size it got.
TEST(DesktopPlacementChild, TellTheScreenSize) {
  if (!std::getenv(kPlacementChildVariable)) GTEST_SKIP() << "runs as the program of DesktopPlacement";
  std::string error;
  if (!StartChildDesktop(kPlacementTitle, kAskedWidth, kAskedHeight, &error)) GTEST_SKIP() << error;
  std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  std::fflush(stdout);
  char line[64];
  while (std::fgets(line, sizeof line, stdin) && std::string(line).rfind("quit", 0) != 0) {
  }
  Stop();
}

bool PlacementChildLine(const std::string& line) {
  return line == "nodisplay" || line.rfind("screen ", 0) == 0;
}

TEST(DesktopPlacement, AScreenLargerThanTheDisplayIsMadeToFitIt) {
  if (const std::string why = WhyNoDisplay(); !why.empty()) GTEST_SKIP() << "no display: " << why;
  ServerView server;
  ASSERT_TRUE(server.Open()) << "the display " << std::getenv("DISPLAY") << " does not open";
  const SIZE display = server.DisplaySize();
  ASSERT_LT(display.cx, kAskedWidth);
  ASSERT_LT(display.cy, kAskedHeight);
  DesktopChild child(PlacementChildLine);
  ASSERT_TRUE(child.Spawn(kPlacementChildVariable, "DesktopPlacementChild.TellTheScreenSize"));
  const std::string said = child.Line();
  int cx = 0, cy = 0;
  ASSERT_EQ(std::sscanf(said.c_str(), "screen %d %d", &cx, &cy), 2) << said;
  ASSERT_TRUE(server.Find(kPlacementTitle));
  const RECT placed = server.Placement();
  EXPECT_GE(placed.left, 0);
  EXPECT_GE(placed.top, 0);
  EXPECT_LE(placed.right, display.cx);
  EXPECT_LE(placed.bottom, display.cy);
  // The program's screen is the window.
  EXPECT_EQ(cx, placed.right - placed.left);
  EXPECT_EQ(cy, placed.bottom - placed.top);
  child.Say("quit\n");
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace platform::display
