// The worker thread and its rings, on the fake clock: the ring's capacity,
// indexes and full-ring wait, the order in which elements cross between two
// threads, and how the worker starts, idles and stops. Where a test needs
// "the other thread is waiting now" it waits for that condition (a flag, the
// thread's state), never for a stretch of real time.
#include "app/worker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/tests/child_environment.h"

namespace {

using ZV_Common::ThreadSafety::RingBuffer;
using ZV_Common::ThreadSafety::WorkListener;
using ZV_Common::ThreadSafety::Worker;

// Spins (yielding) until `done` holds; false after a generous bound of real
// time, so that a fault fails the test instead of hanging it. The bound is a
// guard, not the thing waited for.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step = nullptr) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    if (step) step();
    std::this_thread::yield();
  }
  return true;
}

long ThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// True while the thread sleeps in the kernel (state S): for a thread that
// does nothing else, it is waiting for the clock.
bool IsAsleep(long tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'S';
}

class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::FakeClock::Enable({2024, 5, 5, 6, 9, 0, 0, 0}); }
  void TearDown() override { platform::FakeClock::Disable(); }
};

// ---- rings ----

using RingTest = FakeClockTest;

// One step on a ring of capacity 3: commit a value, or peek (expecting a
// value, or 0 for an empty ring) and advance; then the two indexes.
TEST_F(RingTest, IndexesMoveOnlyOverHeldElementsAndWrapOnBothSides) {
  enum Op { kCommit, kPeek, kAdvance };
  struct Step {
    Op op;
    int value;  // committed, or expected from the peek (0: empty)
    uint32_t read, write;
  } steps[] = {
      {kPeek, 0, 0, 0},     {kAdvance, 0, 0, 0},  // an empty peek allows no advance
      {kCommit, 1, 0, 1},   {kCommit, 2, 0, 2},   // full: capacity 3 holds 2
      {kPeek, 1, 0, 2},     {kAdvance, 0, 1, 2},
      {kAdvance, 0, 1, 2},                        // one peek, one advance
      {kCommit, 3, 1, 0},                         // the write index wraps
      {kPeek, 2, 1, 0},     {kAdvance, 0, 2, 0},
      {kPeek, 3, 2, 0},     {kAdvance, 0, 0, 0},  // the read index wraps
      {kPeek, 0, 0, 0},     {kAdvance, 0, 0, 0},
  };
  RingBuffer<int> ring(3);
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    if (s.op == kCommit) {
      ring.m_writer.Slot() = s.value;
      ring.m_writer.Commit();
    } else if (s.op == kPeek) {
      int* slot = ring.m_reader.Peek();
      EXPECT_EQ(slot ? *slot : 0, s.value);
    } else {
      ring.m_reader.Advance();
    }
    EXPECT_EQ(ring.ReadIndex(), s.read);
    EXPECT_EQ(ring.WriteIndex(), s.write);
  }
}

TEST_F(RingTest, AFullRingBlocksTheProducerUntilTheConsumerAdvances) {
  constexpr uint32_t kCapacity = 10000;
  RingBuffer<int> ring(kCapacity);
  for (int i = 1; i < static_cast<int>(kCapacity); ++i) {
    ring.m_writer.Slot() = i;
    ring.m_writer.Commit();
  }
  ASSERT_EQ(ring.WriteIndex(), kCapacity - 1);

  std::atomic<long> producer{0};
  std::atomic<bool> committed{false};
  std::thread t([&] {
    ring.m_writer.Slot() = 10000;
    producer = ThreadId();
    ring.m_writer.Commit();
    committed = true;
  });
  ASSERT_TRUE(WaitFor([&] { return producer != 0 && IsAsleep(producer); }));
  // Its looks a millisecond apart find the ring still full.
  for (int look = 0; look < 5; ++look) {
    platform::FakeClock::Advance(1);
    ASSERT_TRUE(WaitFor([&] { return committed || IsAsleep(producer); }));
  }
  EXPECT_FALSE(committed);
  EXPECT_EQ(ring.WriteIndex(), kCapacity - 1);

  // One element taken frees one slot; the producer sees it on its next look,
  // a millisecond later on the clock.
  int* first = ring.m_reader.Peek();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 1);
  ring.m_reader.Advance();
  platform::FakeClock::Advance(1);
  t.join();
  EXPECT_TRUE(committed);
  EXPECT_EQ(ring.WriteIndex(), 0u);
  EXPECT_EQ(ring.ReadIndex(), 1u);
  // The ring holds 2..10000 in order.
  for (int expected = 2; expected <= 10000; ++expected) {
    int* slot = ring.m_reader.Peek();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(*slot, expected);
    ring.m_reader.Advance();
  }
  EXPECT_EQ(ring.m_reader.Peek(), nullptr);
}

TEST_F(RingTest, ElementsCrossBetweenTwoThreadsInOrder) {
  // Over six hundred times round the ring, each time through the producer's
  // wait on a full ring: enough for an element out of order to show, and
  // few enough hand-overs between the threads for a loaded machine.
  constexpr uint32_t kCount = 5000;
  RingBuffer<uint32_t> ring(8);
  std::thread producer([&] {
    for (uint32_t v = 1; v <= kCount; ++v) {
      ring.m_writer.Slot() = v;
      ring.m_writer.Commit();
    }
  });
  uint32_t received = 0, outOfOrder = 0;
  // An empty ring means the producer may be asleep on a full one: move the
  // clock on for its next look.
  bool done = WaitFor([&] { return received == kCount; },
                      [&] {
                        while (uint32_t* v = ring.m_reader.Peek()) {
                          outOfOrder += *v != ++received;
                          ring.m_reader.Advance();
                        }
                        platform::FakeClock::Advance(ZV_Common::ThreadSafety::kFullRingRetryMs);
                      });
  ASSERT_TRUE(done) << received << " received";  // the producer may hang: stop here
  producer.join();
  EXPECT_EQ(outOfOrder, 0u);
  EXPECT_EQ(ring.m_reader.Peek(), nullptr);
}

// ---- the worker ----

// Missions are heap numbers. For each the listener notes the number, answers
// with a result of ten times it, deletes the mission and nulls its slot.
// While its gate is closed, a mission's work waits inside the call.
class RecordingListener : public WorkListener<int*, int*> {
 public:
  void Work(int*& mission, RingBuffer<int*>::Writer& results) override {
    int value = *mission;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      worked_.push_back(value);
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
    }
    results.Slot() = new int(value * 10);
    results.Commit();
    delete mission;
    mission = nullptr;
  }
  void SetGate(bool open) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = open;
    changed_.notify_all();
  }
  std::vector<int> Worked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return worked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  std::vector<int> worked_;
};

using TestWorker = Worker<int*, int*>;

class WorkerTest : public FakeClockTest {
 protected:
  void Queue(int value) {
    worker_.m_missions.m_writer.Slot() = new int(value);
    worker_.m_missions.m_writer.Commit();
  }
  // The results delivered so far, deleted as the owner does.
  std::vector<int> DrainResults() {
    std::vector<int> values;
    while (int** slot = worker_.m_results.m_reader.Peek()) {
      values.push_back(**slot);
      delete *slot;
      *slot = nullptr;
      worker_.m_results.m_reader.Advance();
    }
    return values;
  }

  RecordingListener listener_;
  TestWorker worker_{&listener_, 16};
};

TEST_F(WorkerTest, StopRightAfterStartReturnsWithoutTheClockMoving) {
  uint64_t before = platform::TickNow();
  ASSERT_TRUE(worker_.Start());
  worker_.Stop();
  EXPECT_EQ(platform::TickNow(), before);
  EXPECT_TRUE(worker_.m_vars.IsFinished());
  EXPECT_FALSE(worker_.IsRunning());
  EXPECT_TRUE(listener_.Worked().empty());
}

TEST_F(WorkerTest, StopHandsEveryQueuedMissionToTheListenerFirst) {
  ASSERT_TRUE(worker_.Start());
  Queue(1);
  Queue(2);
  Queue(3);
  worker_.Stop();
  EXPECT_EQ(listener_.Worked(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(DrainResults(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(worker_.m_missions.m_reader.Peek(), nullptr);
}

TEST_F(WorkerTest, StopReturnsOnlyAfterTheListenerHasWorkedEveryMission) {
  listener_.SetGate(false);
  Queue(1);
  Queue(2);
  Queue(3);
  ASSERT_TRUE(worker_.Start());
  ASSERT_TRUE(WaitFor([&] { return listener_.Worked().size() == 1; }));
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    worker_.Stop();
    stopped = true;
  });
  // The request is made while the first mission's work is still running.
  ASSERT_TRUE(WaitFor([&] { return worker_.m_vars.isCanceled(); }));
  EXPECT_FALSE(stopped);
  EXPECT_FALSE(worker_.m_vars.IsFinished());
  listener_.SetGate(true);
  stopper.join();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(listener_.Worked(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(DrainResults(), (std::vector<int>{10, 20, 30}));
}

// The idle thread is woken by the commit itself: the clock does not move.
TEST_F(WorkerTest, AnIdleWorkerTakesEachMissionAsSoonAsItIsQueued) {
  ASSERT_TRUE(worker_.Start());
  const uint64_t before = platform::TickNow();
  for (int value : {7, 8}) {
    Queue(value);
    // Waits for the result itself: the work is noted before its result is
    // handed over.
    std::vector<int> results;
    EXPECT_TRUE(WaitFor([&] {
      for (int v : DrainResults()) results.push_back(v);
      return !results.empty();
    }));
    EXPECT_EQ(results, (std::vector<int>{value * 10}));
  }
  EXPECT_EQ(listener_.Worked(), (std::vector<int>{7, 8}));
  EXPECT_EQ(platform::TickNow(), before);
  worker_.Stop();
}

// How often the thread has given up the processor of its own accord: each
// wake from a wait or a sleep counts one.
long VoluntarySwitches(long tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// On the real clock: a thread that looked at its ring now and then would
// wake several times a second while nothing is queued, and cost the
// program processor time for nothing.
TEST(WorkerIdle, AnIdleWorkerStaysAsleepUntilAMissionComes) {
  struct ThreadNoting : WorkListener<int*, int*> {
    std::atomic<long> tid{0};
    void Work(int*& mission, RingBuffer<int*>::Writer& results) override {
      tid = ThreadId();
      results.Slot() = mission;
      results.Commit();
      mission = nullptr;
    }
  } listener;
  Worker<int*, int*> worker(&listener, 4);
  ASSERT_TRUE(worker.Start());
  auto roundTrip = [&](int value) {
    worker.m_missions.m_writer.Slot() = new int(value);
    worker.m_missions.m_writer.Commit();
    int** slot = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (slot = worker.m_results.m_reader.Peek()) != nullptr; }));
    if (!slot) return;
    EXPECT_EQ(**slot, value);
    delete *slot;
    worker.m_results.m_reader.Advance();
  };
  roundTrip(1);
  const long tid = listener.tid;
  ASSERT_TRUE(WaitFor([&] { return IsAsleep(tid); }));
  const long before = VoluntarySwitches(tid);
  ASSERT_GE(before, 0);
  // A stretch of real time to count wakes in, not a wait for the thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // At most the one wake left from the commit the thread had already seen.
  EXPECT_LE(VoluntarySwitches(tid) - before, 1);
  roundTrip(2);
  worker.Stop();
}

// A request made before the thread first looks at its state: the thread
// does not idle; it hands over what was already queued and ends by itself.
TEST_F(WorkerTest, ACancellationBeforeTheThreadLooksEndsItAtOnce) {
  struct Case {
    std::vector<int> queued;
  } cases[] = {{{}}, {{4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queued.size());
    RecordingListener listener;
    TestWorker worker(&listener, 16);
    for (int v : c.queued) {
      worker.m_missions.m_writer.Slot() = new int(v);
      worker.m_missions.m_writer.Commit();
    }
    worker.m_vars.cancel();
    uint64_t before = platform::TickNow();
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(WaitFor([&] { return worker.m_vars.IsFinished(); }));
    EXPECT_EQ(listener.Worked(), c.queued);
    worker.Stop();
    EXPECT_EQ(platform::TickNow(), before);
    while (int** slot = worker.m_results.m_reader.Peek()) {
      delete *slot;
      worker.m_results.m_reader.Advance();
    }
  }
}

// ---- a stop that begins nothing more ----

// What the disposers received, in order.
std::mutex g_droppedLock;
std::vector<int> g_dropped;
void Drop(int* element) {
  std::lock_guard<std::mutex> g(g_droppedLock);
  g_dropped.push_back(*element);
  delete element;
}
std::vector<int> Dropped() {
  std::lock_guard<std::mutex> g(g_droppedLock);
  std::vector<int> d = g_dropped;
  std::sort(d.begin(), d.end());
  return d;
}

TEST_F(WorkerTest, StopWithinBeginsNoQueuedMissionAndEndsWhenTheOneUnderWayEnds) {
  listener_.SetGate(false);
  Queue(1);
  Queue(2);
  Queue(3);
  ASSERT_TRUE(worker_.Start());
  ASSERT_TRUE(WaitFor([&] { return listener_.Worked().size() == 1; }));
  // The first mission ends while the stop waits for it.
  std::thread gate([&] {
    WaitFor([&] { return worker_.m_vars.isCanceled(); });
    listener_.SetGate(true);
  });
  uint64_t begun = 0;
  EXPECT_TRUE(worker_.StopWithin(60000, &begun));
  gate.join();
  EXPECT_EQ(begun, 1u);
  EXPECT_FALSE(worker_.IsRunning());
  EXPECT_EQ(listener_.Worked(), std::vector<int>{1});
  EXPECT_EQ(DrainResults(), std::vector<int>{10});
  // The rings are the owner's: what is left was never begun.
  std::vector<int> left;
  while (int** slot = worker_.m_missions.m_reader.Peek()) {
    left.push_back(**slot);
    delete *slot;
    worker_.m_missions.m_reader.Advance();
  }
  EXPECT_EQ(left, (std::vector<int>{2, 3}));
}

// The mission under way outlasts the wait: the owner goes, the thread
// finishes alone, and what is left in the rings reaches the disposers.
TEST_F(WorkerTest, AMissionThatOutlastsTheWaitIsFinishedByTheThreadAlone) {
  {
    std::lock_guard<std::mutex> g(g_droppedLock);
    g_dropped.clear();
  }
  // The listener outlives the owner, as a listener of such a worker must:
  // one of its own for every run of the test, kept to the process's end.
  static auto* kept = new std::vector<RecordingListener*>;
  RecordingListener* listener = new RecordingListener;
  kept->push_back(listener);
  listener->SetGate(false);
  {
    TestWorker worker(listener, 16);
    worker.SetDisposers(&Drop, &Drop);
    for (int v : {4, 5, 6}) {
      worker.m_missions.m_writer.Slot() = new int(v);
      worker.m_missions.m_writer.Commit();
    }
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitFor([&] { return listener->Worked().size() == 1; }));
    uint64_t begun = 0;
    auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.StopWithin(200, &begun));
    auto waited = std::chrono::steady_clock::now() - before;
    // The wait is timed in whole milliseconds of the platform's clock, so
    // it may end up to a few of them early on this one.
    EXPECT_GE(waited, std::chrono::milliseconds(195));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_EQ(begun, 1u);
    EXPECT_FALSE(worker.IsRunning());
  }
  listener->SetGate(true);
  EXPECT_TRUE(WaitFor([] { return Dropped().size() == 3; }));
  EXPECT_EQ(Dropped(), (std::vector<int>{5, 6, 40}));
  EXPECT_EQ(listener->Worked(), std::vector<int>{4});
}

// ---- the process's end ----

// A process ends all the same, and by itself, when it started a worker and
// never stopped it, or when its worker's mission outlasted the owner's
// wait and waits for an answer that never comes: this test program runs
// again as that process (the child tests below).
TEST(WorkerAtExit, AProcessWithAWorkerStillAtWorkEnds) {
  struct Case {
    const char* filter;
    const char* variable;
  } cases[] = {
      {"--gtest_filter=WorkerLeftRunningChild.*", "TAMS_WORKER_LEFT_RUNNING"},
      {"--gtest_filter=WorkerOutlastingChild.*", "TAMS_WORKER_OUTLASTING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = c.filter;
    char* argv[] = {self.data(), filter.data(), nullptr};
    testchild::ChildEnvironment env;
    env.Set(c.variable, "1");
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.Block()), 0);
    int status = 0;
    bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the process did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// A listener whose mission waits until it is interrupted, as a request to
// a server that never answers does.
class WaitingListener : public WorkListener<int*, int*> {
 public:
  void Work(int*& mission, RingBuffer<int*>::Writer& results) override {
    begun_ = true;
    {
      std::unique_lock<std::mutex> lock(lock_);
      interrupted_.wait(lock, [this] { return interrupt_; });
    }
    results.Slot() = mission;
    results.Commit();
    mission = nullptr;
  }
  void Interrupt() override {
    std::lock_guard<std::mutex> g(lock_);
    interrupt_ = true;
    interrupted_.notify_all();
  }
  bool Begun() const { return begun_; }

 private:
  std::atomic<bool> begun_{false};
  std::mutex lock_;
  std::condition_variable interrupted_;
  bool interrupt_ = false;
};

TEST(WorkerOutlastingChild, LetsAMissionGoOnAloneThatNeverEndsByItself) {
  if (!std::getenv("TAMS_WORKER_OUTLASTING")) GTEST_SKIP() << "runs as the process of WorkerAtExit";
  // Outlives the thread, as the listener of such a worker must.
  static WaitingListener* listener = new WaitingListener;
  {
    Worker<int*, int*> worker(listener, 4);
    worker.SetDisposers(&Drop, &Drop);
    ASSERT_TRUE(worker.Start());
    worker.m_missions.m_writer.Slot() = new int(1);
    worker.m_missions.m_writer.Commit();
    ASSERT_TRUE(WaitFor([&] { return listener->Begun(); }));
    uint64_t begun = 0;
    EXPECT_FALSE(worker.StopWithin(10, &begun));
  }
}

TEST(WorkerLeftRunningChild, StartsAWorkerAndLeavesItRunning) {
  if (!std::getenv("TAMS_WORKER_LEFT_RUNNING")) GTEST_SKIP() << "runs as the process of WorkerAtExit";
  static RecordingListener* listener = new RecordingListener;
  // Never deleted, never stopped: the process's end stops its thread.
  static TestWorker* worker = new TestWorker(listener, 16);
  ASSERT_TRUE(worker->Start());
  worker->m_missions.m_writer.Slot() = new int(1);
  worker->m_missions.m_writer.Commit();
  ASSERT_TRUE(WaitFor([&] { return listener->Worked().size() == 1; }));
}

}  // namespace
