// The program's entry. Until the application object exists it shows a small
// demo window on the screen the display layer chose.
#include <cstdio>
#include <string>

#include "app/main/demo.h"
#include "platform/display/display.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::string error;
  if (!platform::display::Start(platform::display::DisplayOptions{}, &error)) {
    std::fprintf(stderr, "tams: %s\n", error.c_str());
    return 1;
  }
  return RunDemo();
}
