/*
 * Passes trace text and failed assertions to replaceable sinks and counts the failures. A null
 * sink means the default, which is chosen at each call. Sinks and counter are atomics, so threads
 * can swap and read them without a lock. A failure is counted before its sink runs, and execution
 * then continues.
 */
#include "platform/afx/afx_debug.h"

#include <atomic>
#include <cstdio>

#include "platform/afx/afx_object.h"
#include "platform/base/codepage.h"
#include "platform/kernel/debug.h"

namespace platform {
namespace {

void DefaultTrace(LPCSTR text) { OutputDebugStringA(text); }

void DefaultAssert(LPCSTR file, int line) {
  fprintf(stderr, "ASSERT failed: %s(%d)\n", file ? file : "?", line);
}

std::atomic<AfxTraceSink> g_traceSink{nullptr};
std::atomic<AfxAssertSink> g_assertSink{nullptr};
std::atomic<long> g_assertFailures{0};

}  // namespace

AfxTraceSink SetAfxTraceSink(AfxTraceSink sink) { return g_traceSink.exchange(sink); }
AfxAssertSink SetAfxAssertSink(AfxAssertSink sink) { return g_assertSink.exchange(sink); }
long AfxAssertFailureCount() { return g_assertFailures.load(); }

void EmitTrace(LPCSTR text) {
  // Loaded once, so a swap between the test and the call cannot lead to calling null.
  AfxTraceSink sink = g_traceSink.load();
  (sink ? sink : DefaultTrace)(text);
}

}  // namespace platform

void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
  ++platform::g_assertFailures;
  platform::AfxAssertSink sink = platform::g_assertSink.load();
  (sink ? sink : platform::DefaultAssert)(lpszFileName, nLine);
}

void AfxTrace(LPCSTR lpszFormat, ...) {
  char buf[1024];
  va_list args;
  va_start(args, lpszFormat);
  int n = vsnprintf(buf, sizeof(buf), lpszFormat, args);
  va_end(args);
  // Text beyond 1023 bytes is cut but still sent; only a formatting error sends nothing.
  if (n < 0) return;
  platform::EmitTrace(buf);
}

void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine) {
  if (pOb == nullptr) {
    AfxAssertFailedLine(lpszFileName, nLine);
    // Needed because a failed assertion returns, and AssertValid would then be called on null.
    return;
  }
  pOb->AssertValid();
}
