// The program's entry. Until the application object exists it only reports
// that it has nothing to show.
#include <cstdio>

#include "platform/base/wintypes.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fputs("tams: nothing to show yet\n", stderr);
  return 0;
}
