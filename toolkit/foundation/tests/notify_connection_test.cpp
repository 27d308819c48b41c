/*
 * Exercises notification connections: sinks register on a connection for numeric event codes, and
 * SendEvent calls those registered for the code sent. The logging sink appends "name:code" to a
 * vector shared by a test's sinks, so one comparison checks who was called, how often and in what
 * order. The tests also cover handlers that change registrations during a send, lifetime through
 * InternalRelease, and forwarding to an owner's member function.
 */
#include "toolkit/foundation/notify_connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

namespace {

struct Sink : CKTNotifySink {
  std::string name;
  std::vector<std::string>* log;
  // Runs after the log entry is written, so events sent from inside it are logged after the one
  // that caused them.
  std::function<void(DWORD)> onEvent;
  Sink(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void OnEvent(DWORD dwEvent, DWORD, DWORD, DWORD) override {
    log->push_back(name + ":" + std::to_string(dwEvent));
    if (onEvent) onEvent(dwEvent);
  }
};

// A connection that reports its own deletion.
struct Conn : CKTNotifyConnection {
  // Written by the destructor, so the flag must outlive the connection.
  bool* deleted;
  explicit Conn(bool* d) : deleted(d) {}
  ~Conn() override { *deleted = true; }
};

TEST(NotifyConnection, SendsInAdvisingOrderAndOnlyToTheCode) {
  std::vector<std::string> log;
  CKTNotifyConnection* c = new CKTNotifyConnection;
  Sink a("a", &log), b("b", &log);
  EXPECT_FALSE(c->SendEvent(5));
  // b registers first although a was constructed first, which tells advising order from
  // construction order.
  b.Advise(c, 5);
  a.Advise(c, 5);
  a.Advise(c, 5);  // twice: called twice
  a.Advise(c, 6);
  EXPECT_TRUE(c->SendEvent(5));
  EXPECT_EQ(log, (std::vector<std::string>{"b:5", "a:5", "a:5"}));
  log.clear();
  EXPECT_FALSE(c->SendEvent(7));
  EXPECT_TRUE(log.empty());
  a.UnadviseAll();
  b.UnadviseAll();
  c->InternalRelease();
}

TEST(NotifyConnection, HandlersMayUnadviseAdviseAndSendAgain) {
  std::vector<std::string> log;
  CKTNotifyConnection* c = new CKTNotifyConnection;
  Sink a("a", &log), b("b", &log), late("late", &log);
  KTNOTIFY_CONNECTION_ID idB = 0;
  a.Advise(c, 1);
  idB = b.Advise(c, 1);
  b.Advise(c, 2);
  a.onEvent = [&](DWORD e) {
    if (e != 1) return;
    b.Unadvise(idB);     // the next sink of this send
    late.Advise(c, 1);   // not part of this send
    EXPECT_TRUE(c->SendEvent(2));  // delivered completely first
  };
  EXPECT_TRUE(c->SendEvent(1));
  // b lost its registration for 1 but kept the one for 2, so the nested send still reaches it.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:2"}));
  a.onEvent = nullptr;
  log.clear();
  c->SendEvent(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "late:1"}));
  c->InternalRelease();
}

TEST(NotifyConnection, DestroyingTheLastSinkDeletesAReleasedConnection) {
  bool deleted = false;
  std::vector<std::string> log;
  Conn* c = new Conn(&deleted);
  {
    Sink a("a", &log);
    EXPECT_NE(a.Advise(c, 3), 0u);
    EXPECT_EQ(a.Advise(nullptr, 3), 0u);
    c->InternalRelease();  // the owner lets go; the sink still holds it
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(c->SendEvent(3));
  }
  EXPECT_TRUE(deleted);
}

TEST(NotifyConnection, ThreadSafeConnectionLeavesItsLockFree) {
  std::vector<std::string> log;
  CKTNotifyConnectionMT* c = new CKTNotifyConnectionMT;
  Sink a("a", &log), b("b", &log);
  KTNOTIFY_CONNECTION_ID idB = 0;
  // idB is captured by reference because it gets its value only after this handler is set.
  a.onEvent = [&](DWORD) { b.Unadvise(idB); };
  a.Advise(c, 9);
  idB = b.Advise(c, 9);
  EXPECT_TRUE(c->SendEvent(9));
  EXPECT_EQ(log, std::vector<std::string>{"a:9"});
  // Another thread can take the lock now.
  bool locked = false;
  HANDLE t = ::CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* conn = static_cast<CKTNotifyConnectionMT*>(p);
        conn->GetSyncObject()->Lock();
        conn->GetSyncObject()->Unlock();
        return 0;
      },
      c, 0, nullptr);
  ASSERT_NE(t, nullptr);
  // The limited wait turns a lock still held into a failed check instead of a hung test.
  locked = ::WaitForSingleObject(t, 5000) == WAIT_OBJECT_0;
  ::CloseHandle(t);
  EXPECT_TRUE(locked);
  a.UnadviseAll();
  c->InternalRelease();
}

struct Owner {
  std::vector<DWORD> got;
  // Takes three of the four values sent: SendEvent(10575, 1, 2, 3) leaves 10575, 1, 2.
  void OnStyle(DWORD e, DWORD p1, DWORD p2) { got.insert(got.end(), {e, p1, p2}); }
};

TEST(NotifyConnection, SinkImplCallsTheOwnersHandler) {
  Owner owner;
  CKTNotifyConnection* c = new CKTNotifyConnection;
  {
    CKTNotifySinkImpl<Owner> sink(&owner);
    sink.Advise(c, 10575, &Owner::OnStyle);
    c->SendEvent(10575, 1, 2, 3);
    c->SendEvent(10576, 1, 2, 3);
  }
  EXPECT_EQ(owner.got, (std::vector<DWORD>{10575, 1, 2}));
  // The sink's destructor removed its registration when the inner scope ended.
  EXPECT_EQ(c->GetConnectionCount(), 0);
  c->InternalRelease();
}

}  // namespace
