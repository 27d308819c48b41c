// Under LeakSanitizer: fontconfig and FreeType keep caches for the life of
// the process, SDL's use of D-Bus leaves its connection at exit, and the
// crypto library behind the database cipher and the gateway's client keeps
// state of its own that a loaded machine sometimes sees reported at exit.
// None of it is ours to free, so the checker is told about it here rather
// than in every environment that runs a test or the program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libfreetype.so\n"
         "leak:libdbus-1.so\n"
         "leak:libcrypto.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
