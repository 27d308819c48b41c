// Screens kept for a person to look at: tests that lay out windows save the
// composed screen when TAMS_SCREENSHOT_DIR names a folder, and leave no file
// behind otherwise.
#include <cstdlib>
#include <string>

#include "platform/gdi/surface.h"

namespace platform {

bool SaveScreenForInspection(const char* name) {
  const char* dir = std::getenv("TAMS_SCREENSHOT_DIR");
  if (!dir || !*dir) return true;
  std::string path = std::string(dir) + "/" + name;
  return SaveSurfacePng(*ScreenSurface(), path.c_str());
}

}  // namespace platform
