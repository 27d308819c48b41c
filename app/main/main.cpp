// The program's entry. Until the application object exists it shows a small
// demo window on the screen the display layer chose ("--dialog-demo": a
// dialog from the program's resources instead; "--sdi-demo": a frame with a
// document, a view and a dialog inside the view).
#include <cstdio>
#include <string>

#include <cstring>

#include "app/main/demo.h"
#include "app/main/dialog_demo.h"
#include "app/main/sdi_demo.h"
#include "platform/display/display.h"

int main(int argc, char** argv) {
  std::string error;
  if (!platform::display::Start(platform::display::DisplayOptions{}, &error)) {
    std::fprintf(stderr, "tams: %s\n", error.c_str());
    return 1;
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--dialog-demo") == 0) return RunDialogDemo();
    else if (std::strcmp(argv[i], "--sdi-demo") == 0) return RunSdiDemo();
  return RunDemo();
}
