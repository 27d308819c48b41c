#include "platform/kernel/debug.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/codepage.h"

namespace {

// One write per message, so lines of several threads do not interleave.
// Nobody listens on the debugger channel unless TAMS_DEBUG_OUTPUT asks for
// it: a program's traces are not for the user's terminal.
void Emit(const std::string& utf8) {
  const char* listen = std::getenv("TAMS_DEBUG_OUTPUT");
  if (!listen || !*listen) return;
  std::string line = utf8;
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (!lpOutputString) return;
  Emit(platform::GbkToUtf8(lpOutputString));
}

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (!lpOutputString) return;
  Emit(platform::Utf16ToUtf8(lpOutputString));
}

BOOL IsDebuggerPresent() { return FALSE; }

void DebugBreak() { std::raise(SIGTRAP); }
