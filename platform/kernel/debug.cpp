#include "platform/kernel/debug.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/base/codepage.h"

namespace {

// One write per message, so lines of several threads do not interleave.
void Emit(const std::string& utf8) {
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
