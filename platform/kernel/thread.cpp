/*
 * Runs Win32-style threads on detached pthreads, with a ThreadObject behind each handle.
 * CreateThread fills the object, Launch passes it to Trampoline, and Trampoline runs the start
 * observers, the start routine, the end observers and FinishThread in that order. A thread started
 * elsewhere gets its object from MakeCurrent on first use, and the destructor of its thread-local
 * guard finishes it. WaitLock guards object state that threads share; the observer list has its
 * own lock and is copied so that callbacks run without it.
 */
#include "platform/kernel/thread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/kernel/replaceable.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread_object.h"

namespace platform {
namespace {

// Thrown by ExitThread on a thread the layer started, caught by its
// trampoline, so the stack unwinds with its destructors.
struct ThreadExitSignal {
  DWORD code;
};

struct Observer {
  int id;
  std::function<void()> onStart;
  std::function<void()> onEnd;
};

struct ObserverList {
  std::mutex lock;
  std::vector<Observer> list;
  int nextId = 1;
};

// Never deleted, so threads that start while static destructors run still find the list.
ObserverList& Observers() {
  static ObserverList* o = new ObserverList;
  return *o;
}

// fetch_add returns the value before the addition, so the first id is 0x104, the next 0x108, and
// two threads calling at once get different ids.
DWORD NextThreadId() {
  // Thread ids are multiples of 4, as on the platform, and never 0.
  static std::atomic<DWORD> next{0x104};
  return next.fetch_add(4);
}

// Ends a thread's record: abandons its mutexes, stores the exit code and
// signals the thread object.
void FinishThread(const std::shared_ptr<ThreadObject>& self, DWORD code) {
  AbandonMutexesOf(self->id);
  HANDLE selfClosing = nullptr;
  {
    // Exit code and finished flag change under one hold of the lock, so GetExitCodeThread reads
    // either STILL_ACTIVE or the final code.
    std::lock_guard<std::mutex> g(WaitLock());
    // A second call keeps the first exit code and does not release the self-closing handle again.
    if (self->finished) return;
    self->exitCode = code;
    self->finished = true;
    self->WakeWaiters();
    selfClosing = self->selfClosingHandle;
  }
  if (selfClosing) ReleaseHandle(selfClosing);
}

// Per-thread state. The id and the "ending" flag are plain values so they
// stay readable while the thread's other thread-locals are being destroyed.
thread_local DWORD t_id = 0;
thread_local bool t_ended = false;
thread_local bool t_layerThread = false;
thread_local bool t_startObserved = false;  // start observers ran (or need not run) here

// Its destructor is the exit hook for threads without a trampoline: one with an object is finished
// with exitCode, one that only has an id just has its mutexes abandoned.
struct ThreadGuard {
  std::shared_ptr<ThreadObject> self;
  DWORD exitCode = 0;  // ExitThread's code on a thread the layer did not start
  ~ThreadGuard() {
    // From here on MakeCurrent returns null instead of building a second object that nothing would
    // finish.
    t_ended = true;
    if (t_layerThread) return;  // its trampoline finished it
    if (self)
      FinishThread(self, exitCode);
    else if (t_id != 0)
      AbandonMutexesOf(t_id);
  }
};
thread_local ThreadGuard t_guard;

// Reuses an id that GetCurrentThreadId already gave out, so object and id agree. The object is
// marked started because its thread is running, which makes SuspendThread refuse it.
std::shared_ptr<ThreadObject> MakeCurrent() {
  if (t_ended) return nullptr;
  if (!t_guard.self) {
    if (t_id == 0) t_id = NextThreadId();
    auto obj = std::make_shared<ThreadObject>(t_id);
    obj->started = true;
    t_guard.self = std::move(obj);
  }
  return t_guard.self;
}

void* Trampoline(void* arg) {
  // Takes the reference out of the heap box made by Launch; self then keeps the object alive even
  // if every handle to it is closed.
  std::shared_ptr<ThreadObject> self(std::move(*static_cast<std::shared_ptr<ThreadObject>*>(arg)));
  delete static_cast<std::shared_ptr<ThreadObject>*>(arg);
  t_id = self->id;
  t_layerThread = true;
  t_startObserved = true;
  t_guard.self = self;
  LPTHREAD_START_ROUTINE start;
  LPVOID parameter;
  {
    std::lock_guard<std::mutex> g(WaitLock());
    start = self->start;
    parameter = self->parameter;
    self->start = nullptr;
  }
  // The copy lets an observer add or remove observers without locking the list's mutex twice, and
  // it pairs the callbacks: an observer removed while the thread runs still gets its onEnd.
  std::vector<Observer> observers;
  {
    ObserverList& o = Observers();
    std::lock_guard<std::mutex> g(o.lock);
    observers = o.list;
  }
  for (auto& ob : observers)
    if (ob.onStart) ob.onStart();
  DWORD code;
  try {
    code = start(parameter);
  } catch (const ThreadExitSignal& e) {
    code = e.code;
  }
  // Ends run in reverse: observers A and B start as A, B and end as B, A.
  for (auto it = observers.rbegin(); it != observers.rend(); ++it)
    if (it->onEnd) it->onEnd();
  FinishThread(self, code);
  return nullptr;
}

bool Launch(const std::shared_ptr<ThreadObject>& obj) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // The platform's default reservation is 1 MB; the host's default is larger
  // and is kept unless the caller asked for more.
  size_t current = 0;
  pthread_attr_getstacksize(&attr, &current);
  if (obj->stackSize > current) pthread_attr_setstacksize(&attr, obj->stackSize);
  // The new thread may run after the caller's reference is gone, so it gets its own on the heap.
  // If pthread_create fails, Trampoline never runs and the box is deleted below.
  auto* arg = new std::shared_ptr<ThreadObject>(obj);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, Trampoline, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    return false;
  }
  return true;
}

std::shared_ptr<ThreadObject> LookupThread(HANDLE h) {
  if (h == GetCurrentThread()) {
    auto self = MakeCurrent();
    if (!self) SetLastError(ERROR_INVALID_HANDLE);
    return self;
  }
  return LookupHandleAs<ThreadObject>(h);
}

}  // namespace

std::shared_ptr<ThreadObject> CurrentThreadObject() { return MakeCurrent(); }

void NoteForeignThreadContact() {
  if (t_startObserved || t_layerThread || t_ended) return;
  t_startObserved = true;  // before the observers: one of them may come back here
  if (static_cast<pid_t>(gettid()) == getpid()) return;
  MakeCurrent();
  std::vector<Observer> observers;
  {
    ObserverList& o = Observers();
    std::lock_guard<std::mutex> g(o.lock);
    observers = o.list;
  }
  for (auto& ob : observers)
    if (ob.onStart) ob.onStart();
}

int AddThreadObserver(std::function<void()> onStart, std::function<void()> onEnd) {
  ObserverList& o = Observers();
  std::lock_guard<std::mutex> g(o.lock);
  int id = o.nextId++;
  o.list.push_back({id, std::move(onStart), std::move(onEnd)});
  return id;
}

// An unknown id is ignored. Threads that already copied the list may still call the removed
// callbacks, so whatever those use must outlive such threads.
void RemoveThreadObserver(int id) {
  ObserverList& o = Observers();
  std::lock_guard<std::mutex> g(o.lock);
  for (auto it = o.list.begin(); it != o.list.end(); ++it) {
    if (it->id == id) {
      o.list.erase(it);
      return;
    }
  }
}

namespace original {

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_shared<ThreadObject>(NextThreadId());
  obj->start = lpStartAddress;
  obj->parameter = lpParameter;
  obj->stackSize = dwStackSize;
  bool suspended = (dwCreationFlags & CREATE_SUSPENDED) != 0;
  if (suspended) {
    // No pthread exists yet; ResumeThread launches it when this count falls to 0.
    obj->suspendCount = 1;
  } else {
    obj->started = true;
    if (!Launch(obj)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  if (lpThreadId) *lpThreadId = obj->id;
  return AllocHandle(std::move(obj));
}

namespace {

struct CrtStart {
  unsigned (*startEx)(void*) = nullptr;
  void (*start)(void*) = nullptr;
  void* arg = nullptr;
};

DWORD CrtThunk(LPVOID p) {
  // Owns the block from here, so it is freed on return and also when ExitThread unwinds the stack
  // with its exception.
  std::unique_ptr<CrtStart> s(static_cast<CrtStart*>(p));
  if (s->startEx) return s->startEx(s->arg);
  s->start(s->arg);
  return 0;
}

}  // namespace

uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(WINAPI* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr) {
  if (!start_address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto* s = new CrtStart;
  s->startEx = start_address;
  s->arg = arglist;
  DWORD id = 0;
  HANDLE h = ::CreateThread(static_cast<LPSECURITY_ATTRIBUTES>(security), stack_size, CrtThunk, s,
                            initflag & CREATE_SUSPENDED, &id);
  if (!h) {
    delete s;
    return 0;
  }
  if (thrdaddr) *thrdaddr = id;
  return reinterpret_cast<uintptr_t>(h);
}

uintptr_t _beginthread(void(WINAPIV* start_address)(void*), unsigned stack_size, void* arglist) {
  if (!start_address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<uintptr_t>(-1);
  }
  auto* s = new CrtStart;
  s->start = start_address;
  s->arg = arglist;
  // Starts suspended so that the handle is stored in the object first; a short thread could
  // otherwise reach FinishThread with selfClosingHandle still null, and its handle would stay
  // open.
  HANDLE h = ::CreateThread(nullptr, stack_size, CrtThunk, s, CREATE_SUSPENDED, nullptr);
  if (!h) {
    delete s;
    return static_cast<uintptr_t>(-1);
  }
  if (auto obj = LookupHandleAs<ThreadObject>(h)) {
    std::lock_guard<std::mutex> g(WaitLock());
    obj->selfClosingHandle = h;
  }
  ::ResumeThread(h);
  return reinterpret_cast<uintptr_t>(h);
}

}  // namespace original
}  // namespace platform

PLATFORM_REPLACEABLE("kernel32.dll", HANDLE, CreateThread,
                     (LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                      LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                      LPDWORD lpThreadId),
                     (lpThreadAttributes, dwStackSize, lpStartAddress, lpParameter, dwCreationFlags,
                      lpThreadId))

PLATFORM_REPLACEABLE("msvcrt.dll", uintptr_t, _beginthreadex,
                     (void* security, unsigned stack_size, unsigned(WINAPI * start_address)(void*),
                      void* arglist, unsigned initflag, unsigned* thrdaddr),
                     (security, stack_size, start_address, arglist, initflag, thrdaddr))

PLATFORM_REPLACEABLE("msvcrt.dll", uintptr_t, _beginthread,
                     (void(WINAPIV * start_address)(void*), unsigned stack_size, void* arglist),
                     (start_address, stack_size, arglist))

void ExitThread(DWORD dwExitCode) {
  if (platform::t_layerThread) throw platform::ThreadExitSignal{dwExitCode};
  // No trampoline is there to catch a throw, so the code is left in the guard, whose destructor
  // hands it to FinishThread if the thread has an object.
  platform::t_guard.exitCode = dwExitCode;
  pthread_exit(nullptr);
}

void _endthreadex(unsigned retval) { ExitThread(retval); }
void _endthread() { ExitThread(0); }

// Returns the count before the call. With a count of 2, the first call returns 2 and starts
// nothing, the second returns 1 and launches the thread.
DWORD ResumeThread(HANDLE hThread) {
  auto obj = platform::LookupThread(hThread);
  if (!obj) return static_cast<DWORD>(-1);
  DWORD previous;
  bool launch = false;
  {
    std::lock_guard<std::mutex> g(platform::WaitLock());
    previous = obj->suspendCount;
    if (obj->suspendCount > 0 && --obj->suspendCount == 0 && !obj->started) {
      obj->started = true;
      launch = true;
    }
  }
  if (launch && !platform::Launch(obj)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    // Signals the object, so waiters do not block forever on a thread that will not run.
    platform::FinishThread(obj, 0);
    return static_cast<DWORD>(-1);
  }
  return previous;
}

// Calls nest: a thread created suspended has count 1, this returns 1 and leaves 2, and two
// ResumeThread calls are then needed.
DWORD SuspendThread(HANDLE hThread) {
  auto obj = platform::LookupThread(hThread);
  if (!obj) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> g(platform::WaitLock());
  if (obj->started) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return static_cast<DWORD>(-1);
  }
  return obj->suspendCount++;
}

// Gives 259 (STILL_ACTIVE) until FinishThread runs; a thread that itself ends with 259 looks the
// same.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto obj = platform::LookupThread(hThread);
  if (!obj) return FALSE;
  if (!lpExitCode) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(platform::WaitLock());
  *lpExitCode = obj->exitCode;
  return TRUE;
}

BOOL TerminateThread(HANDLE hThread, DWORD) {
  if (!platform::LookupThread(hThread)) return FALSE;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
  switch (nPriority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  auto obj = platform::LookupThread(hThread);
  if (!obj) return FALSE;
  std::lock_guard<std::mutex> g(platform::WaitLock());
  // Only recorded for GetThreadPriority; the pthread's scheduling is left as it is.
  obj->priority = nPriority;
  return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
  auto obj = platform::LookupThread(hThread);
  if (!obj) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> g(platform::WaitLock());
  return obj->priority;
}

// A constant that means whichever thread uses it, so passing it to another thread names that other
// thread.
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

DWORD GetCurrentThreadId() {
  if (platform::t_id == 0) {
    platform::t_id = platform::NextThreadId();
    // Constructing the guard registers its clean-up at thread exit: a thread
    // with an id may own mutexes.
    (void)platform::t_guard.exitCode;
  }
  return platform::t_id;
}

DWORD GetThreadId(HANDLE hThread) {
  if (hThread == GetCurrentThread()) return GetCurrentThreadId();
  auto obj = platform::LookupThread(hThread);
  return obj ? obj->id : 0;
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

BOOL SwitchToThread() {
  sched_yield();
  return TRUE;
}
