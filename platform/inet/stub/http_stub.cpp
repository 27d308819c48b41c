// The stub's threads: one accepts connections, one per connection reads the
// request, records it and answers it. Stopping closes a pipe that every
// thread polls beside its socket, and wakes the waits for held answers and
// delays.
#include "platform/inet/stub/http_stub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <list>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/kernel/handles.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"

namespace inetstub {
namespace {

// Plays a small HTTP/1.1 server whose answers the owner scripts and whose traffic the owner then
// inspects. Each accepted socket gets a thread running Serve, which has ReadRequest parse the
// bytes, Choose record the request and pick an Answer, and Serialize turn that answer into wire
// bytes. The request log, the script and the counters live in one State behind one mutex, and one
// condition variable announces their changes to the WaitFor functions and to held answers alike.
// The destructor has to raise every stop signal before it joins a thread.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;
// Bytes per chunk of a chunked answer: small, so that a reply of a few
// bytes still comes in several chunks.
constexpr size_t kChunkBytes = 3;

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // tolower is defined only for EOF and unsigned char values, so bytes above 127 are cast before
  // they are passed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Strips blanks at both ends, but a carriage return only at the back. A value of blanks alone is
// emptied by the first loop and comes back as an empty string.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  return s.substr(b);
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

std::string Compress(const std::string& data, bool gzip) {
  z_stream z{};
  // 15 is zlib's largest window; adding 16 asks deflateInit2 for a gzip wrapper instead of the
  // zlib one.
  int windowBits = gzip ? 15 + 16 : 15;
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return data;
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room for
  // the whole stream; the string is then cut to total_out.
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  // send may accept only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL makes a
  // vanished peer an error return instead of a SIGPIPE that would end the process.
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<std::string> Request::HeaderValues(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& h : headers)
    if (SameName(h.first, name)) values.push_back(h.second);
  return values;
}

Answer Answer::Lines(std::vector<std::string> lines, int status) {
  Answer a;
  a.status = status;
  // The separator goes before each line but the first, so "ok" and "5" become "ok\r\n5" with no
  // line end after the last.
  for (size_t i = 0; i < lines.size(); ++i) a.body += (i ? "\r\n" : "") + lines[i];
  return a;
}

Answer Answer::Text(std::string body, int status) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

std::string Serialize(const Answer& a) {
  // Compression comes first because the chunk sizes and Content-Length below must count the
  // encoded bytes.
  std::string body = a.gzip ? Compress(a.body, true) : a.deflate ? Compress(a.body, false) : a.body;
  std::string out = "HTTP/1.1 " + std::to_string(a.status) + " " +
                    (a.reason.empty() ? ReasonOf(a.status) : a.reason) + "\r\nConnection: close\r\n";
  if (a.gzip) out += "Content-Encoding: gzip\r\n";
  if (a.deflate) out += "Content-Encoding: deflate\r\n";
  for (const auto& h : a.headers) out += h.first + ": " + h.second + "\r\n";
  if (a.chunked) {
    out += "Transfer-Encoding: chunked\r\n\r\n";
    char size[16];
    // An eight-byte body goes out as chunks of 3, 3 and 2 bytes, each after its size in
    // hexadecimal. An empty body skips the loop and sends only the closing zero-size chunk.
    for (size_t pos = 0; pos < body.size(); pos += kChunkBytes) {
      std::string part = body.substr(pos, kChunkBytes);
      std::snprintf(size, sizeof size, "%zx\r\n", part.size());
      out += size + part + "\r\n";
    }
    out += "0\r\n\r\n";
  } else {
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  return out;
}

// The lock guards the fields from requests to stopping, and connections too. The descriptors, port
// and event are set before the acceptor starts and keep their values afterwards, so the threads
// read them without the lock.
struct HttpStub::State {
  mutable std::mutex lock;
  mutable std::condition_variable changed;
  std::vector<Request> requests;
  std::vector<Answer> script;
  size_t scriptNext = 0;
  Responder responder = [](const Request&) { return Answer::Text("not found", 404); };
  size_t answersDone = 0;
  size_t held = 0;
  // Counts Release calls. A held answer compares it with the value it saw when its wait began, so
  // an earlier plain release does not let it go.
  uint64_t releases = 0;
  bool releaseForever = false;
  bool stopping = false;

  int listenFd = -1;
  int stopPipe[2] = {-1, -1};
  uint16_t port = 0;
  HANDLE stopEvent = nullptr;  // wakes the platform-clock delays
  std::thread acceptor;
  // One thread per connection; those that have ended are joined as new
  // connections come, the rest when the stub stops.
  struct Connection {
    std::thread thread;
    // Owned by the list entry and the thread together, so the thread can set it without touching
    // the list.
    std::shared_ptr<std::atomic<bool>> ended;
  };
  std::list<Connection> connections;
  void ReapEnded();

  void Accept(const std::shared_ptr<State>& self);
  void Serve(int fd);
  // Reads one request; false when the peer went or the stub stops.
  bool ReadRequest(int fd, Request* request);
  Answer Choose(const Request& request);
  void Finish() {
    std::lock_guard<std::mutex> g(lock);
    ++answersDone;
    changed.notify_all();
  }
};

HttpStub::HttpStub(uint16_t port) : state_(std::make_shared<State>()) {
  State& s = *state_;
  // A failure here or below leaves the port at 0 and no acceptor running; the destructor therefore
  // tests each resource before it uses it.
  if (::pipe(s.stopPipe) != 0) return;
  // Manual-reset, so a single SetEvent ends every delay, including one that begins after it.
  s.stopEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s.listenFd < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  int yes = 1;
  ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  socklen_t len = sizeof addr;
  // For port 0 the kernel picks a free port at bind, so getsockname has to be asked which one it
  // was.
  if (::bind(s.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(s.listenFd, 128) != 0 ||
      ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(s.listenFd);
    s.listenFd = -1;
    return;
  }
  s.port = ntohs(addr.sin_port);
  std::shared_ptr<State> self = state_;
  s.acceptor = std::thread([self] { self->Accept(self); });
}

HttpStub::~HttpStub() {
  State& s = *state_;
  {
    // Setting the flag under the lock keeps a thread that has just tested its wait condition from
    // missing the notification.
    std::lock_guard<std::mutex> g(s.lock);
    s.stopping = true;
    s.changed.notify_all();
  }
  if (s.stopEvent) ::SetEvent(s.stopEvent);
  // Closing the write end leaves a lasting hang-up on the read end, so one close reaches every
  // poll, present and later.
  if (s.stopPipe[1] >= 0) ::close(s.stopPipe[1]);
  // The acceptor is joined first: once it has ended nothing can be added to connections, and the
  // swap below gets them all.
  if (s.acceptor.joinable()) s.acceptor.join();
  std::list<State::Connection> threads;
  {
    std::lock_guard<std::mutex> g(s.lock);
    threads.swap(s.connections);
  }
  // Joined without the lock, because threads that are ending still need it in Serve and Finish.
  for (State::Connection& c : threads) c.thread.join();
  // The descriptors and the event are closed only now, since the threads were using them until
  // they were joined.
  if (s.listenFd >= 0) ::close(s.listenFd);
  if (s.stopPipe[0] >= 0) ::close(s.stopPipe[0]);
  if (s.stopEvent) ::CloseHandle(s.stopEvent);
}

uint16_t HttpStub::Port() const { return state_->port; }

void HttpStub::Script(Answer answer) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->script.push_back(std::move(answer));
}

void HttpStub::SetResponder(Responder responder) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->responder = std::move(responder);
}

size_t HttpStub::RequestCount() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->requests.size();
}

Request HttpStub::RequestAt(size_t index) const {
  std::lock_guard<std::mutex> g(state_->lock);
  // An index past the end gives an empty Request instead of an error.
  return index < state_->requests.size() ? state_->requests[index] : Request();
}

std::vector<Request> HttpStub::Requests() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->requests;
}

bool HttpStub::WaitForRequests(size_t count, int realLimitMs) const {
  std::unique_lock<std::mutex> g(state_->lock);
  // The condition is tested before the first sleep, so a count already reached returns at once.
  return state_->changed.wait_for(g, std::chrono::milliseconds(realLimitMs),
                                  [&] { return state_->requests.size() >= count; });
}

size_t HttpStub::AnswersDone() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->answersDone;
}

bool HttpStub::WaitForAnswers(size_t count, int realLimitMs) const {
  std::unique_lock<std::mutex> g(state_->lock);
  return state_->changed.wait_for(g, std::chrono::milliseconds(realLimitMs),
                                  [&] { return state_->answersDone >= count; });
}

void HttpStub::Release(bool forever) {
  std::lock_guard<std::mutex> g(state_->lock);
  ++state_->releases;
  if (forever) state_->releaseForever = true;
  state_->changed.notify_all();
}

size_t HttpStub::Held() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->held;
}

bool HttpStub::WaitForHeld(size_t count, int realLimitMs) const {
  std::unique_lock<std::mutex> g(state_->lock);
  return state_->changed.wait_for(g, std::chrono::milliseconds(realLimitMs),
                                  [&] { return state_->held >= count; });
}

void HttpStub::State::Accept(const std::shared_ptr<State>& self) {
  for (;;) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Has to run before the lock is taken below, since ReapEnded takes the same non-recursive
    // mutex.
    ReapEnded();
    std::lock_guard<std::mutex> g(lock);
    // The stop may have come after the poll returned; a connection accepted in that gap is closed,
    // not served.
    if (stopping) {
      ::close(fd);
      return;
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    connections.push_back(Connection{std::thread([self, fd, ended] {
                                       self->Serve(fd);
                                       ended->store(true);
                                     }),
                                     ended});
  }
}

void HttpStub::State::ReapEnded() {
  std::list<Connection> done;
  {
    std::lock_guard<std::mutex> g(lock);
    for (auto it = connections.begin(); it != connections.end();) {
      // splice carries the node, and its iterator, into the other list, so the next position is
      // fetched beforehand.
      auto next = std::next(it);
      if (it->ended->load()) done.splice(done.end(), connections, it);
      it = next;
    }
  }
  // ended is the last thing a thread sets, so these joins are short; they still happen outside the
  // lock.
  for (Connection& c : done) c.thread.join();
}

bool HttpStub::State::ReadRequest(int fd, Request* request) {
  std::string data;
  size_t headerEnd = std::string::npos;
  size_t bodyLength = 0;
  char buffer[4096];
  for (;;) {
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        request->line = head.substr(0, lineEnd);
        size_t sp1 = request->line.find(' ');
        size_t sp2 = request->line.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
        request->method = request->line.substr(0, sp1);
        // For "POST /a HTTP/1.1" sp1 is 4 and sp2 is 7, which gives 2 characters from position 5.
        // Without a second space the count becomes huge and substr takes the rest of the line.
        if (sp1 != std::string::npos) request->path = request->line.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
          size_t end = head.find("\r\n", pos);
          // head stops before the blank line, so its last header has no CR LF of its own.
          if (end == std::string::npos) end = head.size();
          std::string line = head.substr(pos, end - pos);
          size_t colon = line.find(':');
          if (colon != std::string::npos)
            request->headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
          pos = end + 2;
        }
        auto lengths = request->HeaderValues("Content-Length");
        // Without the header the body counts as empty; of several, the first one decides.
        bodyLength = lengths.empty() ? 0 : std::strtoul(lengths[0].c_str(), nullptr, 10);
        if (bodyLength > kMaxBodyBytes) return false;
      } else if (data.size() > kMaxHeaderBytes) {
        return false;
      }
    }
    // The 4 is the length of the blank-line separator. Bytes beyond the announced body are left
    // out of the request.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) {
      request->body = data.substr(headerEnd + 4, bodyLength);
      return true;
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return false;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
  }
}

Answer HttpStub::State::Choose(const Request& request) {
  std::unique_lock<std::mutex> g(lock);
  // Recording and taking the script entry share one lock, so concurrent requests get their answers
  // in the order they were recorded.
  requests.push_back(request);
  changed.notify_all();
  if (scriptNext < script.size()) return script[scriptNext++];
  Responder r = responder;
  // The responder runs as a copy without the lock, so it may call the stub itself and a slow one
  // does not hold up other connections.
  g.unlock();
  return r(request);
}

void HttpStub::State::Serve(int fd) {
  Request request;
  // A request that was not read whole is neither recorded nor counted as an answer.
  if (!ReadRequest(fd, &request)) {
    ::close(fd);
    return;
  }
  Answer answer = Choose(request);
  // Stopping sets the event and cuts the delay short. The delay precedes the hold, so a delayed
  // answer shows up in Held only afterwards.
  if (answer.delayMs && stopEvent) ::WaitForSingleObject(stopEvent, answer.delayMs);
  bool go = true;
  if (answer.hold || answer.end == Answer::End::kSilent) {
    std::unique_lock<std::mutex> g(lock);
    uint64_t seen = releases;
    ++held;
    changed.notify_all();
    // A silent answer counts as held but ignores Release; only the stop ends its wait.
    if (answer.end == Answer::End::kSilent)
      changed.wait(g, [&] { return stopping; });
    else
      changed.wait(g, [&] { return stopping || releaseForever || releases != seen; });
    --held;
    go = !stopping;
  }
  if (go && answer.end == Answer::End::kAnswer) SendAll(fd, Serialize(answer));
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  // Counted last, so whoever returns from WaitForAnswers finds those sockets already closed.
  Finish();
}

}  // namespace inetstub
