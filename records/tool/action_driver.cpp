// tams_action_driver: runs one user action of the program over and over on
// a database and acknowledges every completed one with a byte on its
// standard output (see action_loop.h).
//
//   tams_action_driver points|customer|number <database file> <seed>
#include <cstdio>
#include <cstdlib>

#include "records/tool/action_loop.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s points|customer|number <database> <seed>\n", argv[0]);
    return 2;
  }
  return action_loop::RunActionLoop(argv[1], argv[2], std::atoi(argv[3]), STDOUT_FILENO);
}
