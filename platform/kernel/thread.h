// Threads: creation (CreateThread and the run-time's _beginthreadex and
// _beginthread, all replaceable), exit codes, priorities, the current thread
// and process, and the thread-start observers.
//
// Every thread has a thread record, created on first use, also on threads the
// layer did not start (a thread library starting its own threads): its id,
// and a thread object that is signalled when the thread ends. Records are
// never freed, so they outlive static destructors.
//
// A thread created suspended is not started until ResumeThread; SuspendThread
// works only on such a thread that has not started yet (on a running thread it
// fails with ERROR_NOT_SUPPORTED). TerminateThread is refused: killing a thread
// halfway leaves locks held and the heap unsafe.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/wintypes.h"
#include "platform/kernel/wait.h"

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#define STILL_ACTIVE 259
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_ERROR_RETURN (0x7fffffff)

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId);
[[noreturn]] void ExitThread(DWORD dwExitCode);
DWORD ResumeThread(HANDLE hThread);
DWORD SuspendThread(HANDLE hThread);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
BOOL TerminateThread(HANDLE hThread, DWORD dwExitCode);
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();
DWORD GetThreadId(HANDLE hThread);
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
BOOL SwitchToThread();

// The C run-time's thread starts. _beginthreadex returns the thread handle
// (0 on failure) which the caller closes; _beginthread's handle closes itself
// when the thread ends (-1 on failure). Both start through CreateThread's slot
// of the replaceable table, as the run-time does on the platform, so a
// replacement of CreateThread sees every thread start.
uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(WINAPI* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
uintptr_t _beginthread(void(WINAPIV* start_address)(void*), unsigned stack_size, void* arglist);
[[noreturn]] void _endthreadex(unsigned retval);
[[noreturn]] void _endthread();

namespace platform::original {
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId);
uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(WINAPI* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
uintptr_t _beginthread(void(WINAPIV* start_address)(void*), unsigned stack_size, void* arglist);
}  // namespace platform::original

namespace platform {

// The kernel object of a thread: signalled when the thread has ended.
class ThreadObject;

// The calling thread's object (created on first use).
std::shared_ptr<ThreadObject> CurrentThreadObject();

// Thread-start observers: onStart runs on every thread the layer starts,
// before its procedure; onEnd on the same thread after the procedure returned
// or called ExitThread, before the thread object is signalled. Either may be
// empty. Returns an id for RemoveThreadObserver. Observers added while a
// thread runs are called for its end only if they were present at its start.
int AddThreadObserver(std::function<void()> onStart, std::function<void()> onEnd);
void RemoveThreadObserver(int id);

// First contact with a thread the layer did not start (a thread library's
// own thread): runs the start observers on it, once, as if the layer had
// started it. Does nothing on threads the layer started, on the thread that
// started the process (it was there before any observer), and on later
// calls. Callers are the places where a layer first keeps state for a
// thread; they must hold no lock of the layer, since observers may call
// back in. End observers do not run for such threads: their end is not seen
// before the run-time tears down their thread-local state.
void NoteForeignThreadContact();

}  // namespace platform
