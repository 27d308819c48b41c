// The HTTP client functions against the scripted stub: what goes on the
// wire, how replies are decoded, and how failures and time-outs end a
// request.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>

#include "platform/base/error.h"
#include "platform/inet/cancel.h"
#include "platform/inet/stub/http_stub.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"

namespace {

using inetstub::Answer;
using inetstub::HttpStub;

// Drives the HTTP client functions against small local servers and checks both ends of an
// exchange: what the server received and what the caller got back. Most tests go through Post,
// which takes one request from opening the session to closing the handles and gathers the result
// in one struct. The time-out tests freeze the platform clock and run Post through std::async,
// because the test thread has to advance the clock or cancel while the request blocks. They let
// the server receive the request first, so that the exchange is under way when they act.
struct Outcome {
  bool ok = false;
  DWORD error = 0;
  DWORD status = 0;
  std::string body;
};

// One POST through the functions as the class library calls them: the
// body announced at the start and written in two parts.
Outcome Post(const char* host, INTERNET_PORT port, const std::string& headers, const std::string& body,
             const char* path = "/sms/user_getBalance.asp") {
  Outcome out;
  HINTERNET session =
      InternetOpenA("session", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_DONT_CACHE);
  HINTERNET connection = InternetConnectA(session, host, port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "POST", path, nullptr, nullptr, nullptr,
                                       INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_DONT_CACHE, 1);
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
  // compile in a function that returns an Outcome.
  EXPECT_TRUE(session && connection && request);
  // With an empty block the call is left out, so a test can see which headers the client sends of
  // its own accord.
  if (!headers.empty()) {
    EXPECT_TRUE(HttpAddRequestHeadersA(request, headers.c_str(), static_cast<DWORD>(headers.size()),
                                       HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  }
  INTERNET_BUFFERSA buffers{};
  buffers.dwStructSize = sizeof buffers;
  // Announces the full length before a byte is written; the two writes below have to add up to
  // exactly this.
  buffers.dwBufferTotal = static_cast<DWORD>(body.size());
  EXPECT_TRUE(HttpSendRequestExA(request, &buffers, nullptr, HSR_INITIATE, 1));
  // The halves may differ: the three bytes of "x\r\n" go out as one and then two.
  size_t half = body.size() / 2;
  DWORD written = 0;
  EXPECT_TRUE(InternetWriteFile(request, body.data(), static_cast<DWORD>(half), &written));
  EXPECT_TRUE(
      InternetWriteFile(request, body.data() + half, static_cast<DWORD>(body.size() - half), &written));
  // The calls before this one are expected to succeed even for a dead port or an unknown host, so
  // a failed exchange is looked for here.
  out.ok = HttpEndRequestA(request, nullptr, 0, 1) != FALSE;
  if (!out.ok) {
    // Fetched at once, before the closing calls below can change the thread's last error.
    out.error = GetLastError();
  } else {
    // The number flag asks for the status as a DWORD instead of text, so the buffer is the field
    // itself and len its size.
    DWORD len = sizeof out.status;
    EXPECT_TRUE(
        HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &out.status, &len, nullptr));
    // Seven bytes are fewer than several of the test bodies, so those need more than one read:
    // "ok987654" takes at least two. A successful read of zero bytes marks the end of the body.
    char buffer[7];
    DWORD n = 0;
    while (InternetReadFile(request, buffer, sizeof buffer, &n) && n) out.body.append(buffer, n);
  }
  // Handles are closed from the innermost outwards: the request, its connection, then the session.
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(session);
  return out;
}

// The last header has no CR LF after it, so each test using this block also covers one that ends
// without a line end.
const char kBlock[] =
    "Accept: */*\r\nReferer: http://127.0.0.1/\r\nAccept-Language: zh-cn\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";

TEST(InternetWire, OneRequestLineHostLengthAndTheCallersHeadersEachOnce) {
  HttpStub stub;
  stub.Script(Answer::Text("ok"));
  // Long enough that a client of its own accord would ask to continue.
  std::string body = "u=qzj&p=qzj&t=123" + std::string(2000, 'x') + "\r\n";
  Outcome o = Post("127.0.0.1", stub.Port(), kBlock, body);
  ASSERT_TRUE(o.ok) << o.error;
  ASSERT_EQ(stub.RequestCount(), 1u);
  inetstub::Request r = stub.RequestAt(0);
  EXPECT_EQ(r.line, "POST /sms/user_getBalance.asp HTTP/1.1");
  EXPECT_EQ(r.body, body);
  std::vector<std::pair<std::string, std::string>> want = {
      {"Host", "127.0.0.1:" + std::to_string(stub.Port())},
      {"Accept", "*/*"},
      {"Referer", "http://127.0.0.1/"},
      {"Accept-Language", "zh-cn"},
      {"Content-Type", "application/x-www-form-urlencoded"},
      {"Accept-Encoding", "gzip, deflate"},
      {"User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)"},
      {"Content-Length", std::to_string(body.size())},
  };
  // The total is eight and each of the eight names is found exactly once below, which leaves no
  // room for an extra or doubled header.
  EXPECT_EQ(r.headers.size(), want.size());
  for (const auto& [name, value] : want) {
    auto values = r.HeaderValues(name);
    ASSERT_EQ(values.size(), 1u) << name;
    EXPECT_EQ(values[0], value) << name;
  }
}

TEST(InternetWire, WithoutAUserAgentTheSessionsAgentNameIsSentAndNothingElseIsAdded) {
  HttpStub stub;
  stub.Script(Answer::Text("ok"));
  ASSERT_TRUE(Post("127.0.0.1", stub.Port(), "", "a=1\r\n").ok);
  inetstub::Request r = stub.RequestAt(0);
  // Post opens its session under the name "session", which is what has to appear here.
  EXPECT_EQ(r.HeaderValues("User-Agent"), std::vector<std::string>{"session"});
  EXPECT_TRUE(r.HeaderValues("Accept").empty());
  EXPECT_TRUE(r.HeaderValues("Content-Type").empty());
  EXPECT_TRUE(r.HeaderValues("Expect").empty());
  EXPECT_EQ(r.headers.size(), 3u);  // Host, User-Agent, Content-Length
}

TEST(InternetWire, AddIfNewKeepsTheFirstValueAndSaysSo) {
  HINTERNET session = InternetOpenA("s", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  // No request is sent in this test, so nothing has to listen on port 1.
  HINTERNET connection =
      InternetConnectA(session, "127.0.0.1", 1, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "POST", "/", nullptr, nullptr, nullptr, 0, 1);
  // A length of -1 has the function measure the zero-terminated text itself.
  EXPECT_TRUE(
      HttpAddRequestHeadersA(request, "Accept: a\r\n", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  // "accept" matches the "Accept" added before, whatever its case. X-New is a new name, yet one
  // header that already exists is enough for the call to report failure.
  EXPECT_FALSE(HttpAddRequestHeadersA(request, "accept: b\r\nX-New: c", static_cast<DWORD>(-1),
                                      HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_ALREADY_EXISTS));
  // A line without a colon is refused with a code of its own, different from that for a duplicate.
  EXPECT_FALSE(
      HttpAddRequestHeadersA(request, "no colon here", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(session);
}

// Replies as the stub sends them, and what the caller reads.
TEST(InternetReplies, AreDecodedBeforeTheyAreRead) {
  struct Case {
    const char* name;
    Answer answer;
    DWORD status;
    std::string body;
  };
  // These helpers take the answer by value and return the changed copy, so they nest: ch(gz(...))
  // sets both flags.
  auto gz = [](Answer a) {
    a.gzip = true;
    return a;
  };
  auto df = [](Answer a) {
    a.deflate = true;
    return a;
  };
  auto ch = [](Answer a) {
    a.chunked = true;
    return a;
  };
  Answer redirect = Answer::Text("moved", 302);
  redirect.headers.push_back({"Location", "/elsewhere"});
  // For "chunked gzip" the stub compresses first and cuts the result into chunks afterwards, so
  // the client has to join the chunks before it can decompress.
  const Case cases[] = {
      {"plain", Answer::Text("ok57"), 200, "ok57"},
      {"two lines", Answer::Lines({"ok", "5"}), 200, "ok\r\n5"},
      {"gzip", gz(Answer::Text("ok12345")), 200, "ok12345"},
      {"deflate", df(Answer::Text("ok")), 200, "ok"},
      {"chunked", ch(Answer::Text("ok987654")), 200, "ok987654"},
      {"chunked gzip", ch(gz(Answer::Text("-900"))), 200, "-900"},
      {"server error", Answer::Text("boom", 500), 500, "boom"},
      {"redirect not followed", redirect, 302, "moved"},
      {"empty", Answer::Text(""), 200, ""},
  };
  for (const Case& c : cases) {
    // A new stub for each case starts with an empty script and no recorded requests, so the count
    // below belongs to this case alone.
    HttpStub stub;
    stub.Script(c.answer);
    Outcome o = Post("127.0.0.1", stub.Port(), kBlock, "u=1\r\n");
    ASSERT_TRUE(o.ok) << c.name << " " << o.error;
    EXPECT_EQ(o.status, c.status) << c.name;
    EXPECT_EQ(o.body, c.body) << c.name;
    // A second request would show up here; in the redirect case it would mean that the Location
    // header had been followed.
    EXPECT_EQ(stub.RequestCount(), 1u) << c.name;
  }
}

// The decoded body is bounded: a small gzip body of zeros that decodes past
// 64 KB is refused as an invalid reply at once, and reading stops there;
// one of exactly 64 KB is read whole.
TEST(InternetReplies, AreRefusedWhenTheyDecodeBeyondTheLimit) {
  struct Case {
    size_t zeros;
    bool ok;
  } cases[] = {{64 * 1024, true}, {64 * 1024 + 1, false}, {16 * 1024 * 1024, false}};
  for (const Case& c : cases) {
    HttpStub stub;
    // Zeros shrink to about a thousandth, so even the 16 MB body travels as far less than 64 KB.
    // The length on the wire gives nothing away; only counting the decoded bytes finds the excess.
    Answer a = Answer::Text(std::string(c.zeros, '\0'));
    a.gzip = true;
    stub.Script(a);
    Outcome o = Post("127.0.0.1", stub.Port(), kBlock, "u=1\r\n");
    EXPECT_EQ(o.ok, c.ok) << c.zeros;
    if (c.ok) {
      EXPECT_EQ(o.body.size(), c.zeros);
    } else {
      EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE)) << c.zeros;
    }
  }
}

// A port where nothing listens: bound, never listening.
struct DeadPort {
  // The zeroed address asks for port 0, so the kernel picks a free one. Staying bound keeps other
  // programs from taking that port, and without a listen call connection attempts are refused.
  DeadPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~DeadPort() { ::close(fd); }
  int fd;
  INTERNET_PORT port;
};

TEST(InternetFailures, EndTheRequestWithTheirCode) {
  {
    DeadPort dead;
    Outcome o = Post("127.0.0.1", dead.port, kBlock, "x\r\n");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
  }
  {
    HttpStub stub;
    // The stub still reads and records this request and then closes. The client sees the
    // connection end before any status line, which counts as an invalid response and not as a
    // failed connection.
    Answer close;
    close.end = Answer::End::kClose;
    stub.Script(close);
    Outcome o = Post("127.0.0.1", stub.Port(), kBlock, "x\r\n");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE));
    // One recorded request shows both that it arrived and that the client did not send it again
    // after the close.
    EXPECT_EQ(stub.RequestCount(), 1u);
  }
  {
    // The top-level domain "invalid" is reserved and never resolves, so the request ends at the
    // name lookup and port 80 is not reached.
    Outcome o = Post("no-such-host.invalid", 80, kBlock, "x\r\n");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_INTERNET_NAME_NOT_RESOLVED));
  }
}

// Each test starts with the platform clock frozen at the same moment, so a time-out passes only
// when the test advances it. TearDown also runs after a failed assertion, so the fake clock does
// not leak into other tests.
class InternetTimeouts : public ::testing::Test {
 protected:
  // SYSTEMTIME holds the weekday in third place, before the day of the month: 1 is Monday and 6 is
  // the day.
  void SetUp() override { platform::FakeClock::Enable(SYSTEMTIME{2024, 5, 1, 6, 9, 30, 0, 0}); }
  void TearDown() override { platform::FakeClock::Disable(); }
};

TEST_F(InternetTimeouts, NoAnswerEndsWhenTheFakeClockPassesTheReceiveTimeout) {
  HttpStub stub;
  Answer silent;
  silent.end = Answer::End::kSilent;
  stub.Script(silent);
  auto outcome =
      std::async(std::launch::async, [&] { return Post("127.0.0.1", stub.Port(), kBlock, "x\r\n"); });
  // Without this wait the clock could move before the request has reached its receive wait, and
  // the advance would not count towards the time-out.
  ASSERT_TRUE(stub.WaitForRequests(1));
  // Short of the time-out the request still waits.
  platform::FakeClock::Advance(INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS - 1000);
  // These 50 ms are real time, a chance for a request that ended too early to be noticed.
  EXPECT_EQ(outcome.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Together the two steps come to 1000 ms past the time-out: 1000 short of it, then 2000 more.
  platform::FakeClock::Advance(2000);
  Outcome o = outcome.get();
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  // The time-out must not make the client send the request a second time.
  EXPECT_EQ(stub.RequestCount(), 1u);
}

// On the held fake clock no time-out ever passes: only the cancellation
// ends the exchanges that wait for their server, every one under way (a
// silent answer, one held back), whatever part of the exchange it waits
// in; one begun later goes on as usual.
TEST_F(InternetTimeouts, ACancellationEndsEveryExchangeUnderWayAndNoLaterOne) {
  HttpStub stub;
  Answer silent;
  silent.end = Answer::End::kSilent;
  Answer held = Answer::Text("ok");
  held.hold = true;
  stub.Script(silent);
  stub.Script(held);
  auto first = std::async(std::launch::async, [&] { return Post("127.0.0.1", stub.Port(), kBlock, "x\r\n"); });
  // The second request starts only once the first is recorded, so the first surely takes the
  // silent answer and the second the held one.
  ASSERT_TRUE(stub.WaitForRequests(1));
  auto second = std::async(std::launch::async, [&] { return Post("127.0.0.1", stub.Port(), kBlock, "y\r\n"); });
  ASSERT_TRUE(stub.WaitForHeld(2));  // a silent answer counts as held
  platform::inet::CancelExchangesUnderWay();
  // Real-time limits, since the frozen clock cannot end these waits.
  const bool ended = first.wait_for(std::chrono::seconds(20)) == std::future_status::ready &&
                     second.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  if (!ended) platform::FakeClock::Advance(4 * INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS);  // not to hang here
  ASSERT_TRUE(ended) << "an exchange went on after the cancellation";
  for (Outcome o : {first.get(), second.get()}) {
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
  }
  // Lets the stub's held thread go, while the silent one stays until the stub is destroyed. Both
  // script entries are used up, so the answer added next goes to the later request.
  stub.Release(true);
  stub.Script(Answer::Text("ok"));
  Outcome later = Post("127.0.0.1", stub.Port(), kBlock, "z\r\n");
  EXPECT_TRUE(later.ok);
  EXPECT_EQ(later.body, "ok");
}

// A server of its own for replies paced byte by byte: it takes one
// connection, reads the request, and the test writes the reply.
struct PacedServer {
  PacedServer() {
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd, 1);
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~PacedServer() {
    if (fd >= 0) ::close(fd);
    ::close(listenFd);
  }
  // Accepts the connection and reads up to the end of the request's body.
  void TakeRequest(size_t bodyBytes) {
    // Blocks until the client connects, so the test must have started its request before it calls
    // this.
    fd = ::accept(listenFd, nullptr, nullptr);
    std::string in;
    char buffer[1024];
    size_t end;
    // end is assigned in the left half of the condition, so the right half uses it only once the
    // blank line has been found. With bodyBytes 3, reading goes on until three bytes follow the
    // separator.
    while ((end = in.find("\r\n\r\n")) == std::string::npos || in.size() < end + 4 + bodyBytes) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      in.append(buffer, static_cast<size_t>(n));
    }
  }
  // The client may have given up and closed by now. MSG_NOSIGNAL makes that a failed send instead
  // of a signal that would end the test program.
  void Send(const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  int listenFd = -1;
  // Stays -1 until a connection is accepted, which is how the destructor knows whether there is
  // one to close.
  int fd = -1;
  INTERNET_PORT port = 0;
};

// A reply that trickles in, a byte every half second, each well inside the
// receive time-out: the request still ends when connect, send and receive
// time-outs together have passed since it started.
TEST_F(InternetTimeouts, AReplyPacedUnderTheReceiveTimeoutEndsAtTheOverallDeadline) {
  PacedServer server;
  auto outcome = std::async(std::launch::async, [&] { return Post("127.0.0.1", server.port, kBlock, "x\r\n"); });
  // 3 is the length of the body "x\r\n" that Post sends.
  server.TakeRequest(3);
  // The headers arrive complete and announce a long body, so the client is left reading a body
  // that only trickles in.
  server.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
  // The send time-out enters with the same value as the receive time-out, hence the factor of 2.
  const DWORD overall = INTERNET_DEFAULT_CONNECT_TIMEOUT_MS + 2 * INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
  DWORD passed = 0;
  // The bound of twice the deadline ends the loop even if the request never does, so the test
  // fails instead of hanging.
  while (outcome.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && passed < 2 * overall) {
    server.Send("x");
    platform::FakeClock::Advance(500);
    passed += 500;
    // From the deadline on, the client's thread gets real time to wake and finish. Without this
    // pause the loop could run several more steps first, and passed would exceed the upper limit
    // checked below.
    if (passed >= overall) outcome.wait_for(std::chrono::seconds(5));  // the wait wakes on the clock
  }
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  Outcome o = outcome.get();
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  // The end must fall in the step that reaches the deadline: no earlier, and at most one step of
  // 500 ms later.
  EXPECT_GE(passed, overall);
  EXPECT_LE(passed, overall + 500);
}

TEST_F(InternetTimeouts, AreSetForTheProcessOnNoHandleAndInheritedByNewSessions) {
  DWORD original = 0, size = sizeof original;
  ASSERT_TRUE(InternetQueryOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &original, &size));
  EXPECT_EQ(original, static_cast<DWORD>(INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS));
  DWORD shorter = 500;
  // A null handle addresses the default of the whole process. Post opens its session after this
  // call, so that session starts with the shorter value.
  ASSERT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &shorter, sizeof shorter));

  HttpStub stub;
  Answer late = Answer::Text("ok");
  late.delayMs = 1000;  // on the platform clock
  stub.Script(late);
  auto outcome =
      std::async(std::launch::async, [&] { return Post("127.0.0.1", stub.Port(), kBlock, "x\r\n"); });
  ASSERT_TRUE(stub.WaitForRequests(1));
  // 600 ms lie beyond the shortened time-out of 500 but before the answer due at 1000, so only the
  // new value can end this request.
  platform::FakeClock::Advance(600);
  Outcome o = outcome.get();
  EXPECT_EQ(o.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  // The setting belongs to the process, so it is put back; otherwise later tests would run with
  // 500 ms.
  ASSERT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &original, sizeof original));
}

TEST(InternetHandles, StaleForeignAndWrongKindsAreRefused) {
  HINTERNET session = InternetOpenA("s", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  DWORD n = 0;
  char byte;
  // A live handle of the wrong kind has its own error code, distinct from the one for a handle
  // that is closed or unknown.
  EXPECT_FALSE(InternetReadFile(session, &byte, 1, &n));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
  ASSERT_TRUE(InternetCloseHandle(session));
  // The second close of the same handle has to fail, since the first one ended its validity.
  EXPECT_FALSE(InternetCloseHandle(session));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The address of a local variable stands for a pointer that the library never handed out.
  int foreign = 0;
  EXPECT_FALSE(InternetConnectA(&foreign, "h", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(InternetHandles, ABodyLongerOrShorterThanAnnouncedIsNotSent) {
  HttpStub stub;
  HINTERNET session = InternetOpenA("s", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET connection =
      InternetConnectA(session, "127.0.0.1", stub.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "POST", "/", nullptr, nullptr, nullptr, 0, 1);
  INTERNET_BUFFERSA buffers{};
  // Four bytes are announced. The write of five is refused and does not count, as the write of
  // three after it is accepted; the body then stands at 3 of 4, and ending the request fails.
  buffers.dwBufferTotal = 4;
  ASSERT_TRUE(HttpSendRequestExA(request, &buffers, nullptr, HSR_INITIATE, 1));
  DWORD written = 0;
  EXPECT_FALSE(InternetWriteFile(request, "12345", 5, &written));
  EXPECT_TRUE(InternetWriteFile(request, "123", 3, &written));
  EXPECT_FALSE(HttpEndRequestA(request, nullptr, 0, 1));
  // The stub records a request only once its whole body is in, so 0 shows that no complete request
  // reached it.
  EXPECT_EQ(stub.RequestCount(), 0u);
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(session);
}

TEST(InternetModule, IsReachedThroughTheLoader) {
  HMODULE module = LoadLibraryA("wininet.dll");
  ASSERT_NE(module, nullptr);
  // The other tests call these functions directly, so only this one notices a name that
  // GetProcAddress cannot find in the module.
  for (const char* name : {"InternetOpenA", "InternetConnectA", "HttpOpenRequestA", "HttpAddRequestHeadersA",
                           "HttpSendRequestExA", "InternetWriteFile", "HttpEndRequestA", "HttpQueryInfoA",
                           "InternetReadFile", "InternetCloseHandle", "InternetSetOptionA"})
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
}

}  // namespace
