// Diagnostics of the class library: ASSERT, VERIFY, TRACE and friends.
// A failed assertion is logged and execution goes on, so tests can drive the
// error paths that assert; TRACE goes to the debug output. Both are active
// unless NDEBUG is defined, as in the library's debug build.
#pragma once

#include <cstdarg>

#include "platform/base/wintypes.h"

class CObject;

// Logs a failed assertion (file and line) through the assert hook.
void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
// Formats like printf into the trace output; the text is GBK.
void AfxTrace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));
void AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);

namespace platform {
// Where trace text and failed assertions go. Trace text goes to the debug
// output (OutputDebugString), assertions to standard error; a test can
// replace either.
// Passing null restores the default.
typedef void (*AfxTraceSink)(LPCSTR text);
typedef void (*AfxAssertSink)(LPCSTR file, int line);
AfxTraceSink SetAfxTraceSink(AfxTraceSink sink);
AfxAssertSink SetAfxAssertSink(AfxAssertSink sink);
// Number of failed assertions since the process started (for tests).
long AfxAssertFailureCount();
// Writes text unchanged to the trace sink.
void EmitTrace(LPCSTR text);
}  // namespace platform

#ifndef NDEBUG
#define ASSERT(f)                                          \
  do {                                                     \
    if (!(f)) AfxAssertFailedLine(__FILE__, __LINE__);     \
  } while (0)
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject(pOb, __FILE__, __LINE__)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define TRACE0(sz) AfxTrace("%s", sz)
#define TRACE1(sz, p1) AfxTrace(sz, p1)
#define TRACE2(sz, p1, p2) AfxTrace(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) AfxTrace(sz, p1, p2, p3)
#define DEBUG_ONLY(f) (f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)0)
#define TRACE(...) ((void)0)
#define TRACE0(sz) ((void)0)
#define TRACE1(sz, p1) ((void)0)
#define TRACE2(sz, p1, p2) ((void)0)
#define TRACE3(sz, p1, p2, p3) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#endif

#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define ASSERT_POINTER(p, type) ASSERT((p) != NULL)
#define ASSERT_NULL_OR_POINTER(p, type) ((void)0)
#define ENSURE(cond)                                \
  do {                                              \
    if (!(cond)) AfxThrowInvalidArgException();     \
  } while (0)
#define ENSURE_ARG(cond) ENSURE(cond)
#define ENSURE_VALID(pOb) ENSURE((pOb) != NULL)
#define DEBUG_NEW new
#define THIS_FILE __FILE__

[[noreturn]] void AfxThrowInvalidArgException();
