// One background thread fed through a ring of missions, answering through a
// ring of results. The owner (the user-interface thread) stores missions in
// the mission ring; the worker thread hands each, in order, to a listener,
// which may put results into the result ring; the owner drains those on its
// own thread. The two threads share nothing but the rings and a small
// cancellable state: no lock is taken on the rings.
//
// Each ring has one producer and one consumer. The producer stores an
// element in the free slot and then publishes it by moving the write index
// (release); the consumer sees the element only after it has read that index
// (acquire), and frees the slot by moving the read index (release) once it is
// done with it. One slot always stays free, so a ring of capacity n holds at
// most n - 1 elements; a producer that finds its ring full retries every
// millisecond on the platform's clock until the consumer frees a slot.
//
// An idle worker sleeps until there is work: each commit to the mission ring
// sets the worker's wake event, and so does a stop request; the thread takes
// no processor time while nothing is queued. Stop hands every mission queued
// before it to the listener before the thread ends, and joins the thread, so
// it never waits on time the clock has to pass. StopWithin
// begins no further mission and waits a bounded time for the one under way;
// when that one takes longer, the thread finishes it alone: the rings, the
// thread state and the element disposers are shared between the owner and
// the thread, and go with whichever of them ends last. The listener of such
// a worker must outlive its thread (a listener without state, made once).
//
// A started worker that nobody stopped is stopped (as StopWithin does) when
// the process exits, before the thread library's own exit handling, which
// would otherwise wait for the thread for good. A thread still at work then,
// its owner's stop having let it go on alone or the exit's wait having run
// out, is asked to end its mission through the listener's Interrupt, and
// waited for a bounded time: no thread of a worker is left running when the
// thread library's statics go.
//
// Elements are pointers to heap objects. The owner allocates missions, the
// listener deletes each one (and nulls its slot) inside its work call and
// allocates the results, the owner deletes those. What is left in a ring when
// the shared state goes is handed to the disposers the owner set, or dropped
// when it set none.
#pragma once

#include <zthread/Cancelable.h>
#include <zthread/Exceptions.h>
#include <zthread/Guard.h>
#include <zthread/Mutex.h>
#include <zthread/Runnable.h>
#include <zthread/Task.h>
#include <zthread/Thread.h>

#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/kernel/handles.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"

namespace ZV_Common::ThreadSafety {

// How long a producer sleeps before it looks at a full ring again.
constexpr DWORD kFullRingRetryMs = 1;
// How long an idle worker sleeps between looks at its ring when the system
// gave it no event to wait on.
constexpr DWORD kNoEventRetryMs = 50;

// A fixed ring of `capacity` slots for one producer thread and one consumer
// thread.
template <class T>
class RingBuffer {
 public:
  // The producer's side: store into Slot(), then Commit().
  class Writer {
   public:
    explicit Writer(RingBuffer* ring) : m_pRing(ring) {}
    // The slot at the write index; it is always free.
    T& Slot() { return m_pRing->m_pBuffer[m_pRing->m_nWrite.load(std::memory_order_relaxed)]; }
    // Publishes the element in the slot. Blocks while the ring is full.
    void Commit() {
      RingBuffer& r = *m_pRing;
      uint32_t next = r.Next(r.m_nWrite.load(std::memory_order_relaxed));
      while (next == r.m_nRead.load(std::memory_order_acquire)) ::Sleep(kFullRingRetryMs);
      r.m_nWrite.store(next, std::memory_order_release);
      if (r.m_hCommitted) ::SetEvent(r.m_hCommitted);
    }

   private:
    RingBuffer* m_pRing;
  };

  // The consumer's side: Peek(), use the element, then Advance().
  class Reader {
   public:
    explicit Reader(RingBuffer* ring) : m_pRing(ring) {}
    // The slot at the read index, or null when the ring is empty.
    T* Peek() {
      RingBuffer& r = *m_pRing;
      uint32_t read = r.m_nRead.load(std::memory_order_relaxed);
      m_bFound = read != r.m_nWrite.load(std::memory_order_acquire);
      return m_bFound ? &r.m_pBuffer[read] : nullptr;
    }
    // Frees the slot the last peek found; nothing when it found none. One
    // peek allows one advance, so the read index never passes the write
    // index.
    void Advance() {
      if (!m_bFound) return;
      m_bFound = false;
      RingBuffer& r = *m_pRing;
      r.m_nRead.store(r.Next(r.m_nRead.load(std::memory_order_relaxed)), std::memory_order_release);
    }

   private:
    RingBuffer* m_pRing;
    bool m_bFound = false;
  };

  explicit RingBuffer(uint32_t capacity)
      : m_pBuffer(new T[capacity]()), m_nCapacity(capacity), m_writer(this), m_reader(this) {
    assert(capacity >= 2 && "a ring holds capacity - 1 elements");
  }
  ~RingBuffer() { delete[] m_pBuffer; }
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;

  // An event (not owned) set after each commit, once the element is
  // published: what the consumer waits on while the ring is empty. None
  // unless set, before the first commit.
  void SetCommitEvent(HANDLE event) { m_hCommitted = event; }

  uint32_t Capacity() const { return m_nCapacity; }
  uint32_t ReadIndex() const { return m_nRead.load(std::memory_order_acquire); }
  uint32_t WriteIndex() const { return m_nWrite.load(std::memory_order_acquire); }

 private:
  uint32_t Next(uint32_t index) const { return index + 1 >= m_nCapacity ? 0 : index + 1; }

  T* m_pBuffer;
  uint32_t m_nCapacity;
  std::atomic<uint32_t> m_nRead{0};   // written by the consumer only
  std::atomic<uint32_t> m_nWrite{0};  // written by the producer only
  HANDLE m_hCommitted = nullptr;

 public:
  Writer m_writer;
  Reader m_reader;
};

// What the worker thread calls once per mission. The listener owns the
// mission from the call on: it deletes it and sets the slot to null before
// it returns, and may commit any number of results through `results`.
// Nobody deletes a listener through this interface.
template <class M, class R>
class WorkListener {
 public:
  virtual void Work(M& mission, typename RingBuffer<R>::Writer& results) = 0;
  // Called from another thread when the process ends while a thread of this
  // listener still carries out a mission, again and again until it ends:
  // the mission under way is to end soon (its result as for a failure).
  // Nothing by default.
  virtual void Interrupt() {}

 protected:
  ~WorkListener() = default;
};

// M and R are the element types (pointers to heap objects).
template <class M, class R>
class Worker {
 public:
  // The state the thread and its owner share: the rings' ends the thread
  // uses, the listener, and the cancellation and finished flags under their
  // mutex. A cancellation request, like a mission committed, signals the
  // event the idle thread waits on.
  class ThreadVariables : public ZThread::Cancelable {
   public:
    ThreadVariables(typename RingBuffer<M>::Reader* missions, typename RingBuffer<R>::Writer* results,
                    WorkListener<M, R>* listener)
        : m_pMissions(missions),
          m_pResults(results),
          m_pListener(listener),
          m_hWake(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~ThreadVariables() override {
      if (m_hWake) ::CloseHandle(m_hWake);
    }
    ThreadVariables(const ThreadVariables&) = delete;
    ThreadVariables& operator=(const ThreadVariables&) = delete;

    void cancel() override {
      {
        ZThread::Guard<ZThread::Mutex> g(m_mutex);
        m_bCanceled = true;
      }
      if (m_hWake) ::SetEvent(m_hWake);
    }
    bool isCanceled() override {
      ZThread::Guard<ZThread::Mutex> g(m_mutex);
      return m_bCanceled;
    }
    // A cancellation that also skips the missions not yet begun. Returns how
    // many missions the thread has begun since it started: none after them
    // will be.
    uint64_t CancelUnbegun() {
      uint64_t begun;
      {
        ZThread::Guard<ZThread::Mutex> g(m_mutex);
        m_bCanceled = true;
        m_bSkipUnbegun = true;
        begun = m_nBegun;
      }
      if (m_hWake) ::SetEvent(m_hWake);
      return begun;
    }
    // The thread's step before it hands a mission to the listener: false
    // when a stop skips the missions not yet begun.
    bool BeginMission() {
      ZThread::Guard<ZThread::Mutex> g(m_mutex);
      if (m_bSkipUnbegun) return false;
      ++m_nBegun;
      return true;
    }
    bool IsFinished() {
      ZThread::Guard<ZThread::Mutex> g(m_mutex);
      return m_bFinished;
    }
    // The event a commit to the mission ring and a cancellation request set.
    // It resets as the thread wakes on it: a commit made after the thread's
    // last look at the ring leaves it set, so no mission waits unseen.
    HANDLE WakeEvent() const { return m_hWake; }
    // Until a mission is committed or a cancellation requested (at once
    // when one came since the last wait).
    void WaitForWork() {
      if (m_hWake)
        ::WaitForSingleObject(m_hWake, INFINITE);
      else
        ::Sleep(kNoEventRetryMs);
    }
    // The thread's last act.
    void Finish() {
      ZThread::Guard<ZThread::Mutex> g(m_mutex);
      m_bFinished = true;
    }

    typename RingBuffer<M>::Reader* m_pMissions;
    typename RingBuffer<R>::Writer* m_pResults;
    WorkListener<M, R>* m_pListener;

   private:
    bool m_bCanceled = false;
    ZThread::Mutex m_mutex;
    bool m_bFinished = false;
    bool m_bSkipUnbegun = false;  // under the mutex
    uint64_t m_nBegun = 0;        // missions handed to the listener; under the mutex
    HANDLE m_hWake;
  };

  // What the owner and the thread share: the rings, the thread state, and
  // how elements left in the rings are disposed of when it goes.
  struct SharedState {
    SharedState(WorkListener<M, R>* listener, uint32_t capacity)
        : results(capacity), missions(capacity), vars(&missions.m_reader, &results.m_writer, listener) {
      missions.SetCommitEvent(vars.WakeEvent());
    }
    ~SharedState() {
      // Nobody else is left: both rings are this side's to empty.
      while (M* slot = missions.m_reader.Peek()) {
        if (dropMission && *slot) dropMission(*slot);
        missions.m_reader.Advance();
      }
      while (R* slot = results.m_reader.Peek()) {
        if (dropResult && *slot) dropResult(*slot);
        results.m_reader.Advance();
      }
    }
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;

    RingBuffer<R> results;
    RingBuffer<M> missions;
    ThreadVariables vars;
    void (*dropMission)(M) = nullptr;
    void (*dropResult)(R) = nullptr;
    // Called on the thread after each mission, once its results are in,
    // while its context is set.
    void (*missionDone)(void*) = nullptr;
    std::atomic<void*> missionDoneContext{nullptr};
  };

  // The thread body.
  class WorkThread : public ZThread::Runnable {
   public:
    explicit WorkThread(std::shared_ptr<SharedState> state) : m_pState(std::move(state)) {}
    void run() override {
      ThreadVariables& v = m_pState->vars;
      WorkListener<M, R>* listener = v.m_pListener;
      // The flag is read before the peek that decides to leave: every
      // mission committed before the request was made is seen by that peek.
      bool canceled = v.isCanceled();
      for (;;) {
        if (M* slot = v.m_pMissions->Peek()) {
          if (!v.BeginMission()) break;  // a stop that skips what is left
          listener->Work(*slot, *v.m_pResults);
          v.m_pMissions->Advance();
          if (void* context = m_pState->missionDoneContext.load(std::memory_order_acquire))
            m_pState->missionDone(context);
          continue;  // missions follow one another without a look at the flag
        }
        if (canceled) break;
        v.WaitForWork();
        canceled = v.isCanceled();
      }
      v.Finish();
    }

   private:
    std::shared_ptr<SharedState> m_pState;
  };

  // The listener may be a member of the owner built after the worker; it is
  // not called before Start.
  Worker(WorkListener<M, R>* listener, uint32_t capacity)
      : m_pState(std::make_shared<SharedState>(listener, capacity)),
        m_results(m_pState->results),
        m_missions(m_pState->missions),
        m_vars(m_pState->vars) {}
  ~Worker() {
    assert(!m_pThread && "the owner stops a started worker before it goes");
    if (m_pThread) Stop();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Starts the thread (once). False when the system refused a thread.
  bool Start() {
    assert(!m_pThread && m_vars.m_pListener && "started once, with a listener");
    try {
      m_pThread = std::make_unique<ZThread::Thread>(ZThread::Task(new WorkThread(m_pState)), false);
    } catch (const ZThread::Synchronization_Exception&) {
      return false;
    }
    // After the thread library's first thread: the exit hook runs before
    // the library's own exit handling.
    StopAtExit(this, true);
    return true;
  }

  // How elements left in the rings are disposed of when the shared state
  // goes (set before Start).
  void SetDisposers(void (*dropMission)(M), void (*dropResult)(R)) {
    m_pState->dropMission = dropMission;
    m_pState->dropResult = dropResult;
  }
  // What the thread calls after each mission, with `context` (not null):
  // a way to tell the owner that results are there. Set before Start;
  // StopSignalling ends the calls, so that a thread the owner stopped
  // waiting for calls nothing of the owner's.
  void SetMissionDoneSignal(void (*signal)(void*), void* context) {
    m_pState->missionDone = signal;
    m_pState->missionDoneContext.store(context, std::memory_order_release);
  }
  void StopSignalling() { m_pState->missionDoneContext.store(nullptr, std::memory_order_release); }

  // Asks the thread to end and waits until it has handed every queued
  // mission to the listener and left its body. Nothing for a worker that was
  // never started.
  void Stop() {
    m_vars.cancel();
    if (!m_pThread) return;
    m_pThread->wait();
    m_pThread.reset();
    StopAtExit(this, false);
    assert(m_vars.IsFinished());
  }

  // Asks the thread to end without beginning another mission and waits at
  // most `waitMs` real milliseconds for the one under way. *begun is the
  // number of missions the thread began since Start: the missions queued
  // after those were never handed to the listener. True when the thread
  // has ended: the rings are then the owner's alone. False when the time
  // ran out: the thread finishes its mission by itself and ends; the owner
  // may still drain the result ring but leaves the mission ring alone.
  bool StopWithin(unsigned long waitMs, uint64_t* begun) {
    uint64_t n = m_vars.CancelUnbegun();
    if (begun) *begun = n;
    if (!m_pThread) return true;
    bool ended = m_pThread->wait(waitMs);
    // A thread still working goes on alone; the process's end waits for it.
    if (!ended) LetGo(std::move(m_pThread), m_vars.m_pListener);
    m_pThread.reset();
    StopAtExit(this, false);
    return ended;
  }

  bool IsRunning() const { return m_pThread != nullptr; }

  // What the process's exit does for the threads of this kind that their
  // owners let go on alone, done earlier: each is interrupted and waited
  // for, kExitWaitMs at most in all. Workers still owned are left to their
  // owners. For the program's end, before it lets go of what tells another
  // start that it still runs.
  static void EndThreadsLetGo() { EndLetGoThreads(); }

  // How long the exit hook waits for a mission under way, in real
  // milliseconds, and then for the threads let go to end once interrupted.
  static constexpr unsigned long kExitWaitMs = 3000;
  // How often the exit hook asks a thread let go to end while it waits.
  static constexpr unsigned long kInterruptRetryMs = 50;

 private:
  std::shared_ptr<SharedState> m_pState;

 public:
  RingBuffer<R>& m_results;   // the owner reads, the listener writes
  RingBuffer<M>& m_missions;  // the owner writes, the thread reads
  ThreadVariables& m_vars;

 private:
  // Enters (or takes out) this worker in the list the process's exit hook
  // stops.
  static void StopAtExit(Worker* worker, bool enter) {
    RunningWorkers& running = Running();
    std::lock_guard<std::mutex> g(running.lock);
    if (enter) {
      if (!running.hooked) running.hooked = std::atexit(&StopRunningWorkers) == 0;
      running.workers.push_back(worker);
    } else {
      for (auto it = running.workers.begin(); it != running.workers.end(); ++it) {
        if (*it != worker) continue;
        running.workers.erase(it);
        break;
      }
    }
  }
  // A thread that outlasted its owner's wait, with the listener it works
  // for (which outlives it).
  struct LetGoThread {
    std::unique_ptr<ZThread::Thread> thread;
    WorkListener<M, R>* listener;
  };
  struct RunningWorkers {
    std::mutex lock;
    std::vector<Worker*> workers;
    std::vector<LetGoThread> letGo;
    bool hooked = false;
  };
  // Keeps the handle of a thread that goes on alone, for the process's end;
  // the handles of those that have ended since go.
  static void LetGo(std::unique_ptr<ZThread::Thread> thread, WorkListener<M, R>* listener) {
    RunningWorkers& running = Running();
    std::lock_guard<std::mutex> g(running.lock);
    std::vector<LetGoThread>& letGo = running.letGo;
    for (auto it = letGo.begin(); it != letGo.end();) {
      if (it->thread->wait(1))
        it = letGo.erase(it);
      else
        ++it;
    }
    letGo.push_back(LetGoThread{std::move(thread), listener});
  }
  // Never destroyed: the exit hook may run after static destructors of
  // objects made later.
  static RunningWorkers& Running() {
    static RunningWorkers* running = new RunningWorkers;
    return *running;
  }
  static void StopRunningWorkers() {
    for (;;) {
      Worker* worker = nullptr;
      {
        RunningWorkers& running = Running();
        std::lock_guard<std::mutex> g(running.lock);
        if (running.workers.empty()) break;
        worker = running.workers.back();
      }
      uint64_t begun = 0;
      worker->StopWithin(kExitWaitMs, &begun);  // takes it out of the list
    }
    EndLetGoThreads();
  }
  // Interrupts every thread let go until it ends, for kExitWaitMs at most
  // in all.
  static void EndLetGoThreads() {
    std::vector<LetGoThread> letGo;
    {
      RunningWorkers& running = Running();
      std::lock_guard<std::mutex> g(running.lock);
      letGo.swap(running.letGo);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitWaitMs);
    for (LetGoThread& t : letGo) {
      for (;;) {
        t.listener->Interrupt();
        if (t.thread->wait(kInterruptRetryMs)) break;
        if (std::chrono::steady_clock::now() >= until) break;
      }
    }
  }

  std::unique_ptr<ZThread::Thread> m_pThread;
};

}  // namespace ZV_Common::ThreadSafety
