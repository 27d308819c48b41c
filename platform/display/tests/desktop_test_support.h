// What the desktop tests need of their run: a display. ctest runs them on a
// virtual X server of their own (scripts/with-display); where it could not
// start one, TAMS_NO_DISPLAY says why and they skip, saying so. With a
// display given, one that does not open is a failure, not a skip.
#pragma once

#include <cstdlib>
#include <string>

namespace platform::display {

// Why this run has no X display, "" where it has one.
inline std::string WhyNoDisplay() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return "";
  const char* why = std::getenv("TAMS_NO_DISPLAY");
  return why && *why ? why : "DISPLAY is not set (ctest runs these tests on a virtual X server of their own)";
}

}  // namespace platform::display
