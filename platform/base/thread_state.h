// State a thread keeps from one call to the next: a record made on first
// use and freed at the thread's exit, and working buffers that a call
// borrows and gives back.
#pragma once

#include <cstdint>

namespace platform {

// The calling thread's T, made on first use and freed at the thread's exit.
// The thread's pointer is a plain value, so a call later in the exit (a
// static destructor's) finds the record gone and gets null, never a freed
// or a new one.
template <class T>
T* ThreadState() {
  static constexpr uintptr_t kGone = 1;
  thread_local T* state = nullptr;
  if (reinterpret_cast<uintptr_t>(state) == kGone) return nullptr;
  if (!state) {
    struct FreedAtExit {
      ~FreedAtExit() {
        delete state;
        state = reinterpret_cast<T*>(kGone);
      }
    };
    thread_local FreedAtExit freedAtExit;
    (void)freedAtExit;
    state = new T;
  }
  return state;
}

// One call's working buffers: the thread's own, kept grown from earlier
// calls, or, for a call made while those are in use (a nested call), a set
// of its own.
template <class T>
class ThreadScratch {
 public:
  ThreadScratch() {
    thread_local Kept kept;
    if (kept.busy) {
      b_ = &own_;
      return;
    }
    kept.busy = true;
    busy_ = &kept.busy;
    b_ = &kept.buffers;
  }
  ~ThreadScratch() {
    if (busy_) *busy_ = false;
  }
  ThreadScratch(const ThreadScratch&) = delete;
  ThreadScratch& operator=(const ThreadScratch&) = delete;
  T* operator->() { return b_; }
  T& operator*() { return *b_; }

 private:
  struct Kept {
    T buffers;
    bool busy = false;
  };
  T own_;
  T* b_;
  bool* busy_ = nullptr;
};

}  // namespace platform
