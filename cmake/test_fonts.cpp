// Linked into every test program: before the program's first line, the
// fonts it sees are those cmake/test_fonts.conf names, whatever else the
// machine has installed (that file says which and why). Set in the
// environment, so that the programs a test starts (the program itself with
// a demo's switches, a second run of the test program) see the same faces;
// fontconfig reads it at its first use, which comes later.
#include <cstdlib>

namespace {

struct UseTestFonts {
  UseTestFonts() { setenv("FONTCONFIG_FILE", TAMS_TEST_FONTS_CONF, 1); }
} g_useTestFonts;

}  // namespace
